// The configuration protocol's layout on a canvas with fixed metrics: the
// line positions, the Set Range table, the note wrap, and which lines a
// configuration prints.

#include "model/Definice.h"
#include "model/ModelTables.h"
#include "model/OutputCalibration.h"
#include "platform/NumberFormat.h"
#include "shell/ConfigProtocol.h"
#include "shell/ProgramState.h"
#include "support/ModelIndexes.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from reset globals, with the tables built and one configuration loaded into the
// shared ConfigRecord. Tests that print several configurations call UseConfiguration again before
// each print, so one case's changes do not carry into the next.
class ConfigProtocolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramState();
        BuildModelTables();
        UseConfiguration(kQ7842L20, kFw195);
    }

    // The default configuration of a type with the Pt100 range, four-wire
    // connection and comparator 1 on.
    void UseConfiguration(int type, int firmware)
    {
        page.TypeIndex = type;
        page.FirmwareIndex = firmware;
        // SetDefaultConfig fills the record first. The fields below then overwrite it, so every
        // print starts from range code 11, connection code 8 and unit 32, whatever the type's
        // defaults hold for them.
        SetDefaultConfig(type, 0, firmware);
        // A reference, so these writes go straight into the global ConfigRecord that
        // PrintConfigProtocol prints from.
        TConfigRecord& r = ConfigRecord;
        r.RangeCode = 11;
        r.ConnCode = 8;
        r.Flags = 0x51;
        r.UnitCode = 32;
        r.DisplayScale = 10;
        r.CompFlags = 0x51;
        r.Damping = 4;
        r.AddrParity = 192;
        r.BaudCode = 15;
        r.SerialNumber = NoSerialNumber;
    }

    // An A4 page at 300 dpi; Arial texts 40 px high, Times texts 80 px.
    RecordingCanvas Print(int width = 2480, int height = 3508)
    {
        RecordingCanvas canvas(width, height, 300);
        // Heights are given per font family. Label lines use Arial at 40 px, and centred cell
        // texts sit half of that above their row centre.
        canvas.Heights = {{"Arial CE", 40}, {"Times New Roman CE", 80}};
        PrintConfigProtocol(canvas, page);
        return canvas;
    }

    // The text printed right after `label` on its line; "(none)" when the
    // label has no value, "(no label)" when the label is not printed.
    static QString ValueOf(const RecordingCanvas& canvas, const QString& label)
    {
        // Scans in print order and stops at the first text equal to the label, so a label printed
        // twice is judged by its first occurrence. The value must be the very next text and share
        // the label's y; otherwise the label counts as having no value.
        for (size_t i = 0; i < canvas.Texts.size(); ++i) {
            if (canvas.Texts[i].text != label)
                continue;
            if (i + 1 < canvas.Texts.size() && canvas.Texts[i + 1].y == canvas.Texts[i].y)
                return canvas.Texts[i + 1].text;
            return QStringLiteral("(none)");
        }
        return QStringLiteral("(no label)");
    }

    // Where a text was printed; a text not printed fails the test.
    static RecordingCanvas::Text At(const RecordingCanvas& canvas, const QString& text)
    {
        // A missing text adds a non-fatal failure and returns a placeholder with no string. The
        // caller's EXPECTs then still run and fail on the compared field, instead of dereferencing
        // null.
        if (const RecordingCanvas::Text* found = canvas.Find(text))
            return *found;
        ADD_FAILURE() << "not printed: " << text.toStdString();
        return {-1, -1, QString(), {}, 0};
    }

    // Page data passed to PrintConfigProtocol. UseConfiguration sets its type and firmware
    // indexes, and the note test sets Note and SignName.
    TProtocolPage page;
};

TEST_F(ConfigProtocolTest, LinesFollowEachOtherByTheirGaps)
{
    const RecordingCanvas canvas = Print();
    // Expected y of each label on page 1. Lines of a group are 44 px apart (364, 408, 452). A new
    // group starts 68 px down (540 to 608). The Set Range table takes 324 px, from 720 to the next
    // label at 1044.
    const std::pair<const char*, int> lines[] = {
        {"Transmitter Type:", 364}, {"Serial Number:", 408}, {"Date of Manufacturing:", 452},
        {"Date of Last Change:", 496}, {"Working Time:", 540}, {"Input Range:", 608},
        {"Sensor Connection:", 652}, {"Set Range:", 720}, {"Output Saturation:", 1044},
        {"Damping:", 1088}, {"Linearization:", 1132}, {"Lead Resistance 1:", 1176},
        {"Lead Resistance 2::", 1220}, {"Error Indication:", 1264}, {"Limit Comparator 1:", 1332},
        {"Switch Level:", 1376}, {"Hysteresis:", 1420}, {"Switching Mode:", 1464},
        {"Indicate by Error Output:", 1508}, {"State on Error:", 1552}, {"Limit Comparator 2:", 1620},
        {"Communication Parameters:", 1688}, {"Text Note:", 1756}, {"Configuration Security:", 1800},
        {"Configured by", 1884},
    };
    for (const auto& [label, y] : lines) {
        const RecordingCanvas::Text* text = canvas.Find(label);
        ASSERT_TRUE(text) << label;
        EXPECT_EQ(text->y, y) << label;
        EXPECT_EQ(text->page, 1) << label;
    }
    // Labels start at 10 % of 2480 (248). Comparator sub-lines such as Switch Level are indented
    // 50 px to 298 and printed in italic. Firmware Version sits at 60 % (1488) and the range
    // description at 30 % (744).
    EXPECT_EQ(At(canvas, "Transmitter Type:").x, 248);
    EXPECT_EQ(At(canvas, "Switch Level:").x, 298);
    EXPECT_TRUE(At(canvas, "Switch Level:").font.Italic);
    EXPECT_EQ(At(canvas, "Firmware Version:").x, 1488);
    EXPECT_EQ(At(canvas, "1.95").x, 1934);
    EXPECT_EQ(At(canvas, "-00000100").x, 942);
    EXPECT_EQ(At(canvas, "4.0 s").x, 1141);
    EXPECT_EQ(At(canvas, InputRange(InputRangeIndexByCode(11))->Description.Text()).x, 744);

    // The date ends at 90 %; the title is centred below it.
    const RecordingCanvas::Text& date = canvas.Texts[0];
    EXPECT_TRUE(date.text.startsWith("Date: "));
    EXPECT_EQ(date.y, 172);
    // The canvas gives each character 20 px, so x plus 20 per character is the text's right edge:
    // 90 % of 2480 is 2232.
    EXPECT_EQ(date.x + 20 * date.text.size(), 2232);
    const RecordingCanvas::Text* title = canvas.Find(" Transmitter Configuration Protocol ");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->y, 240);
    // Centred on the half width 1240: the title has 36 characters, 720 px at 20 px each, so it
    // starts at 1240 − 360 = 880.
    EXPECT_EQ(title->x, 1240 - 20 * 36 / 2);
    EXPECT_TRUE(title->font.Underline && title->font.Bold);
    EXPECT_EQ(title->font.Family, "Times New Roman CE");
    EXPECT_EQ(title->font.Size, 22);
    EXPECT_EQ(At(canvas, "Transmitter Type:").font.Size, 11);
    EXPECT_FALSE(At(canvas, "Transmitter Type:").font.Underline);
}

TEST_F(ConfigProtocolTest, SetRangeTableFrameLinesAndCells)
{
    const RecordingCanvas canvas = Print();
    // Seven strokes in drawing order: the frame rectangle with pen 7, the line under the units
    // row, then five vertical lines from left to right, all with pen 3.
    ASSERT_EQ(canvas.Strokes.size(), 7u);
    const RecordingCanvas::Stroke& frame = canvas.Strokes[0];
    EXPECT_TRUE(frame.rectangle);
    // The frame spans 17.5 % to 82.5 % of 2480 (434 to 2046) and four rows of 48 px (776 to 968).
    // The line under the units is two rows down, at 872.
    EXPECT_EQ(std::tie(frame.x1, frame.y1, frame.x2, frame.y2, frame.pen), std::make_tuple(434, 776, 2046, 968, 7));
    const RecordingCanvas::Stroke& underUnits = canvas.Strokes[1];
    EXPECT_EQ(std::tie(underUnits.x1, underUnits.y1, underUnits.x2, underUnits.y2, underUnits.pen),
              std::make_tuple(434, 872, 2046, 872, 3));
    // The first column is 347 px wide (434 to 781). The other three take about 422 px each, up to
    // the frame's right side at 2046.
    const int columnsAt[] = {434, 781, 1202, 1624, 2046};
    for (int k = 0; k < 5; ++k) {
        const RecordingCanvas::Stroke& line = canvas.Strokes[size_t(k) + 2];
        EXPECT_FALSE(line.rectangle);
        EXPECT_EQ(std::tie(line.x1, line.y1, line.x2, line.y2, line.pen),
                  std::make_tuple(columnsAt[k], 776, columnsAt[k], 968, 3));
    }

    // Cells centred on their column and row; the first row bold.
    const QString unit = "[" + UnitName(32) + "]";
    const struct {
        QString text;
        int centreX, centreY;
        bool bold;
    } cells[] = {
        {"Input", 992, 800, true},  {"Correction", 1414, 800, true}, {"Output", 1835, 800, true},
        {"[mA]", 1835, 848, false}, {"Start", 608, 896, false},        {"End", 608, 944, false},
        {"4", 1835, 896, false},    {"20", 1835, 944, false},
    };
    for (const auto& cell : cells) {
        const RecordingCanvas::Text* text = canvas.Find(cell.text);
        ASSERT_TRUE(text) << cell.text.toStdString();
        EXPECT_EQ(text->x, cell.centreX - 10 * int(cell.text.size())) << cell.text.toStdString();
        EXPECT_EQ(text->y, cell.centreY - 20) << cell.text.toStdString();
        EXPECT_EQ(text->font.Bold, cell.bold) << cell.text.toStdString();
    }
    // The bracketed unit appears twice in row 2 (centre 848, text y 828), under two of the
    // columns. The output column holds [mA] there instead.
    int unitCells = 0;
    for (const RecordingCanvas::Text& text : canvas.Texts)
        unitCells += text.text == unit && text.y == 828;
    EXPECT_EQ(unitCells, 2);
}

TEST_F(ConfigProtocolTest, TableOnAWidePageKeepsFrameAndTextsTogether)
{
    // Landscape: the page is wider than A4, and 100 % is the A4 width.
    const RecordingCanvas canvas = Print(3508, 2480);
    const RecordingCanvas::Stroke& frame = canvas.Strokes[0];
    EXPECT_EQ(frame.x1, 434);
    EXPECT_EQ(frame.x2, 2046);
    // 608 − 50 is the same x as on A4: "Start" has five characters, 50 px of half width, centred
    // on the first column. The table does not stretch with the wider page.
    EXPECT_EQ(At(canvas, "Start").x, 608 - 50);
}

TEST_F(ConfigProtocolTest, TableThatWouldNotFitStartsOnTheNextPage)
{
    // On a page 900 px high the table's last row comes below the page-break
    // line; the whole table goes to page 2, with its frame.
    const RecordingCanvas canvas = Print(2480, 900);
    // Only the table moves, so the Set Range label stays on page 1 while the frame and cells go to
    // page 2.
    EXPECT_EQ(At(canvas, "Set Range:").page, 1);
    for (const RecordingCanvas::Stroke& stroke : canvas.Strokes)
        EXPECT_EQ(stroke.page, 2);
    const RecordingCanvas::Text* input = canvas.Find("Input");
    const RecordingCanvas::Text* end = canvas.Find("End");
    EXPECT_EQ(input->page, 2);
    EXPECT_EQ(end->page, 2);
    // Row 1 centred at 2 % of the page (18) plus a row height.
    EXPECT_EQ(input->y, 18 + 48 - 20);
    EXPECT_EQ(canvas.Strokes[0].y1, 18 + 48 - 24);
    // End is row 4, three rows of 48 below Input.
    EXPECT_EQ(end->y, input->y + 3 * 48);
}

TEST_F(ConfigProtocolTest, NoteWrapsAtSeventyPercentFinishingShortWords)
{
    const QString a64(64, 'a');
    // After the 7-character "Note.: " prefix, the first line holds 64 characters. If the word's
    // rest is one or two letters ("b", "bc"), it is finished on that line. A longer rest ("bcd")
    // goes down together with the words after it. A note of exactly 64 characters still gives a
    // second, empty line. Surrounding spaces are trimmed, so a short note takes one line.
    const struct {
        QString note;
        QStringList lines;
    } cases[] = {
        {a64 + "bc defg", {"Note.: " + a64 + "bc", "defg"}},
        {a64 + "b defg", {"Note.: " + a64 + "b", "defg"}},
        {a64 + "bcd efg", {"Note.: " + a64, "bcd efg"}},
        {a64, {"Note.: " + a64, ""}},
        {"  short  ", {"Note.: short"}},
    };
    for (const auto& c : cases) {
        page.Note = c.note;
        page.SignName = "  J. Novak ";
        // 1000 px wide with 10 px per character, so 10 % is x 100, where note lines start, and 70
        // % is 700.
        RecordingCanvas canvas(1000, 100000, 300);
        canvas.CharWidth = 10;
        PrintConfigProtocol(canvas, page);
        const int security = At(canvas, "Configuration Security:").y;
        QStringList lines;
        std::vector<int> ys;
        // Texts below the security line that start at x 100 are taken as the note lines.
        // "Configured by" and the name stand elsewhere and are checked separately.
        for (const RecordingCanvas::Text& text : canvas.Texts)
            if (text.y > security && text.x == 100) {
                lines << text.text;
                ys.push_back(text.y);
            }
        EXPECT_EQ(lines, c.lines) << c.note.toStdString();
        ASSERT_FALSE(ys.empty());
        // The first note line is 128 px below the security line (84 + 44), and further lines
        // follow every 44 px. "Configured by" comes 84 px after the last note line.
        EXPECT_EQ(ys[0], security + 84 + 44);
        for (size_t i = 1; i < ys.size(); ++i)
            EXPECT_EQ(ys[i], ys[i - 1] + 44);
        const RecordingCanvas::Text* signedBy = canvas.Find("Configured by");
        EXPECT_EQ(signedBy->y, ys.back() + 84);
        // Centred at 70 % of 1000: "Configured by" has 13 characters, 130 px wide, so it starts at
        // 700 − 65.
        EXPECT_EQ(signedBy->x, 700 - 65);
        // The name is the last text printed, one 44 px line lower, with its surrounding spaces
        // trimmed.
        const RecordingCanvas::Text& name = canvas.Texts.back();
        EXPECT_EQ(name.text, "J. Novak");
        EXPECT_EQ(name.y, signedBy->y + 44);
        EXPECT_FALSE(name.font.Bold);
    }
}

TEST_F(ConfigProtocolTest, EmptyNotePrintsNoNoteAndAnEmptyName)
{
    const RecordingCanvas canvas = Print();
    for (const QString& text : canvas.AllTexts())
        EXPECT_FALSE(text.startsWith("Note.: "));
    // With no note, the sign-off still ends with a name line, here an empty text one line below
    // "Configured by".
    EXPECT_EQ(canvas.Texts.back().text, "");
    EXPECT_EQ(canvas.Texts.back().y, At(canvas, "Configured by").y + 44);
}

TEST_F(ConfigProtocolTest, ValuesOfTheRecord)
{
    // Each case changes one field and reads the text printed after a label. Serial −100 keeps its
    // sign before eight zero-padded digits. 90061 s is 86400 + 3600 + 60 + 1, one day, hour,
    // minute and second. A change date's .5 fraction prints as 12:00:00.
    const struct {
        const char* what;
        std::function<void(TConfigRecord&)> set;
        QString label;
        QString value;
    } cases[] = {
        {"negative serial", [](TConfigRecord& r) { r.SerialNumber = -100; }, "Serial Number:", "-00000100"},
        {"serial", [](TConfigRecord& r) { r.SerialNumber = 12345; }, "Serial Number:", "00012345"},
        {"change before March 1999", [](TConfigRecord& r) { r.ChangeDate = 36219.5; }, "Date of Last Change:", "(none)"},
        {"change", [](TConfigRecord& r) { r.ChangeDate = 45000.5; }, "Date of Last Change:", "15.3.2023 12:00:00"},
        {"working time", [](TConfigRecord& r) { r.WorkingTime = 90061; }, "Working Time:",
         "1 day, 1 hour, 1 minute, 1 seconds"},
        {"address, even parity, unknown baud code",
         [](TConfigRecord& r) {
             // The printed address is the low five bits: 0x9F & 0x1F is 31. Baud code 20 is
             // expected to print 2400 Bd.
             r.AddrParity = 0x9F;
             r.BaudCode = 20;
         },
         "Communication Parameters:", "Address: 31, BaudRate: 2400 Bd, Parity: even"},
        {"no parity",
         [](TConfigRecord& r) {
             // 0x45 & 0x1F gives address 5; baud code 1 prints 19200 Bd.
             r.AddrParity = 0x45;
             r.BaudCode = 1;
         },
         "Communication Parameters:", "Address: 5, BaudRate: 19200 Bd, Parity: none"},
        {"user note", [](TConfigRecord& r) { r.UserNote.SetText("Boiler 2   "); }, "Text Note:", "Boiler 2"},
        {"security", [](TConfigRecord& r) { r.Flags |= 0x80; }, "Configuration Security:",
         "Change of the Configuration by the Set-up Unit is disallowed"},
        {"no linearisation", [](TConfigRecord& r) { r.Flags &= ~0x40; }, "Linearization:", "No"},
        {"reverse comparator", [](TConfigRecord& r) { r.Comp1Hyst = -20; }, "Switching Mode:", "Reverse"},
        {"hysteresis as magnitude", [](TConfigRecord& r) { r.Comp1Hyst = -20; }, "Hysteresis:", "20 " + UnitName(32)},
        {"comparator 2 on alone counts for comparator 1",
         [](TConfigRecord& r) { r.CompFlags = 0x02; }, "Limit Comparator 1:", "Enabled"},
        {"state on error off", [](TConfigRecord& r) { r.CompFlags = 0x01; }, "State on Error:", "Switch Off"},
        {"two-wire: one lead resistance", [](TConfigRecord& r) { r.ConnCode = 1; }, "Lead Resistance:", "0.000 Ohm"},
        {"three-wire: none", [](TConfigRecord& r) { r.ConnCode = 3; }, "Lead Resistance:", "(no label)"},
    };
    // The record is restored before each case, so a change such as Flags |= 0x80 does not reach
    // the next one.
    for (const auto& c : cases) {
        UseConfiguration(kQ7842L20, kFw195);
        c.set(ConfigRecord);
        const RecordingCanvas canvas = Print();
        EXPECT_EQ(ValueOf(canvas, c.label).toStdString(), c.value.toStdString()) << c.what;
    }
}

TEST_F(ConfigProtocolTest, LinesThatDependOnTypeFirmwareRangeAndFlags)
{
    // Each case prints with its own type and firmware, then checks texts that must and must not
    // appear anywhere. In these cases CompFlags 0x04 brings the relay 1 error line and 0x08 the
    // relay 2 line. Switch Level appears with 0x09 but not with 0x04.
    const struct {
        const char* what;
        int type, firmware;
        std::function<void(TConfigRecord&)> set;
        QStringList present, absent;
    } cases[] = {
        {"relay 1 signals errors", kQ7842L20, kFw195, [](TConfigRecord& r) { r.CompFlags = 0x04; },
         {" and by Switching Relay 1"}, {" and by Switching Relay 2", "Switch Level:"}},
        {"both relays", kQ7842L20, kFw195, [](TConfigRecord& r) { r.CompFlags = 0x0C; },
         {" and by Switching Relay 1", " and by Switching Relay 2"}, {}},
        {"comparator 1 on, relay 2", kQ7842L20, kFw195, [](TConfigRecord& r) { r.CompFlags = 0x09; },
         {" and by Switching Relay 2", "Switch Level:"}, {" and by Switching Relay 1"}},
        {"comparator 2 on", kQ7842L20, kFw195, [](TConfigRecord& r) { r.CompFlags = 0x03; }, {}, {" and by Switching Relay 2"}},
        {"firmware 1.60: no relay errors, no error state", kQ7842L20, kFw160,
         [](TConfigRecord& r) { r.CompFlags = 0x07; }, {"Limit Comparator 2:"},
         {" and by Switching Relay 1", "State on Error:"}},
        {"no comparators", kQ7731L20, kFw195, [](TConfigRecord&) {}, {"Error Indication:"},
         {"Limit Comparator 1:", "Limit Comparator 2:", "Switch Level:"}},
        {"four-wire before 1.90", kQ7842L20, kFw185, [](TConfigRecord&) {}, {"Lead Resistance:"},
         {"Lead Resistance 1:", "Lead Resistance 2::"}},
        {"customer range: no connection line, no cold junction", kQ7842L20, kFw195,
         [](TConfigRecord& r) {
             // Range 81 with connection 6 prints neither the connection line nor the cold junction
             // line. Range 85 in the next case keeps its connection line.
             r.RangeCode = 81;
             r.ConnCode = 6;
         },
         {}, {"Sensor Connection:", "Cold Junction Temperature:"}},
        {"potentiometer range keeps its connection line", kQ7842L20, kFw195,
         [](TConfigRecord& r) {
             r.RangeCode = 85;
             r.ConnCode = 4;
         },
         {"Sensor Connection:"}, {}},
        // Printed although the Input page hides this entry for range 5.
        {"constant cold junction", kQ7842L20, kFw195,
         [](TConfigRecord& r) {
             // With range 5, connection 6 and a set temperature, the cold junction line appears
             // and neither kind of lead resistance line does.
             r.RangeCode = 5;
             r.ConnCode = 6;
             r.CjTemp = 21;
         },
         {"Cold Junction Temperature:"}, {"Lead Resistance:", "Lead Resistance 1:"}},
    };
    for (const auto& c : cases) {
        UseConfiguration(c.type, c.firmware);
        c.set(ConfigRecord);
        const QStringList texts = Print().AllTexts();
        for (const QString& text : c.present)
            EXPECT_TRUE(texts.contains(text)) << c.what << ": " << text.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(texts.contains(text)) << c.what << ": " << text.toStdString();
    }
    // Repeats the cold junction case with a comma as decimal separator: 21 prints with one decimal
    // as "21,0". The separator is global, so it is set back to '.' afterwards. EXPECT_EQ does not
    // abort, so the reset still runs when the check fails.
    UseConfiguration(kQ7842L20, kFw195);
    ConfigRecord.RangeCode = 5;
    ConfigRecord.ConnCode = 6;
    ConfigRecord.CjTemp = 21;
    SetLocaleDecimalSeparator(QChar(','));
    EXPECT_EQ(ValueOf(Print(), "Cold Junction Temperature:"), QString::fromUtf8("21,0 °C - constant"));
    SetLocaleDecimalSeparator(QChar('.'));
}

} // namespace

// Reading and writing whole configurations of simulated transmitters through
// the Read and Write commands, the real request engine and the simulator.

#include "SimDevice.h"
#include "SimLine.h"
#include "comm/Transfer.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/ModelTables.h"
#include "model/OutputCalibration.h"
#include "platform/Clock.h"
#include "platform/CommPortDriver.h"
#include "shell/MainForm.h"
#include "shell/Program.h"
#include "shell/PrubehForm.h"
#include "shell/SettingsForm.h"
#include "support/GaugePaints.h"
#include "support/MessageBoxScript.h"
#include "support/NoSerialPorts.h"

#include "support/ProgramOnSimulator.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

// The texts MessageBoxScript records from the boxes the engine shows: the read and write repeat
// questions, the warning after a write is given up, and the success message.
const QString kReadQuestion = "Error during reading the data from transmitter, repeat?";
const QString kWriteQuestion = "Error during writing the data to transmitter, repeat?";
const QString kWriteWarning = "Error during transmitter configuration writing. Incorrect configuration settings may "
                              "cause undefined errors. Configuration should be stored again.";
const QString kWritten = "Configuration was written to transmitter without any errors.";
// The read the engine sends before repeating a request whose sends went
// unanswered: their answers may still come.
const QString kProbe = "r110";

// "r50/3": a read of element 3 of parameter 50; "w111": a write.
QStringList Expand(const QString& spec)
{
    // Items without ".." pass through unchanged. A range item needs a slash before its dots:
    // "r50/0..8" keeps the head "r50/" and gives r50/0 to r50/8, nine names with both ends
    // included.
    QStringList out;
    for (const QString& item : spec.split(' ', Qt::SkipEmptyParts)) {
        const int dots = item.indexOf("..");
        if (dots < 0) {
            out << item;
            continue;
        }
        const int slash = item.indexOf('/');
        const QString head = item.left(slash + 1);
        for (int i = item.mid(slash + 1, dots - slash - 1).toInt(); i <= item.mid(dots + 2).toInt(); ++i)
            out << head + QString::number(i);
    }
    return out;
}

// The relative tolerance has 1e-12 added, so an expected 0 still accepts values within 1e-12. The
// 2.5e-7 of EXPECT_WIRE is a few times the 2^-24 rounding of a single.
bool Near(double a, double b, double relative)
{
    return std::fabs(a - b) <= std::fabs(b) * relative + 1e-12;
}
// What a single-precision wire float gives back.
#define EXPECT_WIRE(a, b) EXPECT_PRED3(Near, a, b, 2.5e-7)

// Bytes below 32, such as NUL padding in the simulator's texts, become spaces, which is how the
// record holds them.
QByteArray Blanked(QByteArray text)
{
    for (char& c : text)
        if (uint8_t(c) < 32)
            c = ' ';
    return text;
}

// Runs the program's Read and Write commands on the simulator and records, for each request name,
// the progress gauge at the moment that request went out.
class TransferEndToEnd : public ProgramOnSimulator {
protected:
    void Start(const TSimProfile& profile)
    {
        // After the base Start, the maps and the paint recorder are renewed, so each round of a
        // generation loop starts empty.
        ProgramOnSimulator::Start(profile);
        gauges.clear();
        painted.clear();
        paints = std::make_unique<GaugePaints>(PrubehForm->PrubehG);
        // Each decoded request overwrites the entry for its name, so a request sent more than once
        // keeps the gauge of its last send.
        QObject::connect(device.get(), &TSimDevice::RequestDecoded, [this](const TSimRequest& r) {
            gauges[Name(r)] = PrubehForm->PrubehG->value();
            painted[Name(r)] = paints->Last().value_or(0); // unpainted, the gauge is empty
        });
    }
    TSimTransmitter& Sim() { return device->Transmitter(); }
    static QString Name(const TSimRequest& r)
    {
        // Kind 3 is a write and every other kind a read. Parameters 50, 120 and 121 also get
        // element Header[0], so a read of row 3 of parameter 50 is "r50/3".
        QString name = (r.Kind == 3 ? "w" : "r") + QString::number(r.Param);
        if (r.Param == 50 || r.Param == 120 || r.Param == 121)
            name += "/" + QString::number(r.Header[0]);
        return name;
    }
    QStringList Requests() const
    {
        // Names in log order, including identification reads, probes and repeats.
        QStringList names;
        for (const TSimRequest& r : device->Log())
            names << Name(r);
        return names;
    }
    void RunUntilIdle()
    {
        // At most 6000 steps of 10 virtual ms (60 s) while a process runs, then one more step in
        // any case.
        for (int i = 0; i < 6000 && ProcessRecord.Process != 0; ++i)
            VirtualTime::Advance(10);
        VirtualTime::Advance(10);
    }
    void Read()
    {
        // The button starts the read; RunUntilIdle then drives the clock until it ends.
        MainForm->PrevodnikLoadBtn->click();
        RunUntilIdle();
    }
    void Write()
    {
        // The range list is filled when a configuration is shown.
        if (MainForm->ZaklRozsahCB->currentIndex() < 0) {
            // With no current index the write refuses before sending anything, as the no-range
            // case further down shows.
            MainForm->ZaklRozsahCB->addItem("range");
            MainForm->ZaklRozsahCB->setCurrentIndex(0);
        }
        MainForm->PrevodnikSaveBtn->click();
        RunUntilIdle();
    }

    std::map<QString, int> gauges; // progress shown when each request went out
    // The gauge as last painted when each request went out: its paint comes
    // through the event loop, yet before the next request.
    std::map<QString, int> painted;
    // Recreated by every Start, on that start's progress gauge.
    std::unique_ptr<GaugePaints> paints;
};

// The five reads that open every transfer, before the configuration. The trailing space lets Order
// append to it.
const QString kIdent = "r101 r110 r111 r120/2 r120/3 ";

// One firmware generation and what its transfer sends.
struct Generation {
    TSimProfile (*profile)();
    int firmware;
    bool comparators;
    QString outputPart; // after the lead resistance, before the change date
    QString dacPart;    // after the change date
    // For fw160: 1 (111) + 1 (112) + 1 (55) + 9 rows + 4 + 1 (113) + 7 + 1 (100) + 2 note halves +
    // 6 final reads = 33.
    int readRequests;   // without the identification
};

// Each count follows from Order. Comparators add four requests, each output part name adds one,
// and the DAC part adds three: 33, 37, 40, 41, 42, and 33 + 5 = 38 for fw191, which has no
// comparators and is the entry the repeat case uses.
const Generation kGenerations[] = {
    {SimProfileFw160, 160, false, "", "", 33},
    {SimProfileFw174, 174, true, "", "", 37},
    {SimProfileFw185, 185, true, "", "r160 r161 r162", 40},
    {SimProfileFw190, 190, true, "73 163 164 165", "", 41},
    {SimProfileFw195, 195, true, "73 163 164 165 114", "", 42},
    {SimProfileFw191, 191, false, "73 163 164 165 114", "", 38},
};

// The request order of a transfer; `k` is the kind letter of the
// parameters a write writes.
QStringList Order(const Generation& g, bool writing, bool fixedRange = false)
{
    // In a write k is "w", so every configuration parameter is written. The five identification
    // reads and the read-back at the end stay reads.
    const QString k = writing ? "w" : "r";
    QString spec = kIdent + k + "111 ";
    // A write sends the range code unless the transmitter has a fixed range.
    if (writing && !fixedRange)
        spec += "w110 ";
    // In a write, the k111 just before this is the write that sets the mark.
    for (const char* p : {"112", "55", "50/0..8", "1", "2", "3", "4", "113"})
        spec += k + p + " ";
    if (g.comparators)
        for (const char* p : {"90", "91", "95", "96"})
            spec += k + p + " ";
    for (const char* p : {"5", "150", "151", "72", "51", "70", "71"})
        spec += k + p + " ";
    for (const QString& p : g.outputPart.split(' ', Qt::SkipEmptyParts))
        spec += k + p + " ";
    // An empty dacPart leaves a double space, which Expand skips. The DAC part's names carry their
    // own "r", so even a write reads the codes first.
    spec += k + "100 " + g.dacPart + " ";
    // After reading the codes, a write sends parameters 161 and 162.
    if (writing && !g.dacPart.isEmpty())
        spec += "w161 w162 ";
    spec += k + "121/0 " + k + "121/1 ";
    // The last write of 111, which clears the mark.
    if (writing)
        spec += "w111 ";
    // The read-back that ends a read and follows a write alike.
    spec += "r101 r200 r120/0 r120/1 r120/4 r120/5";
    return Expand(spec);
}

// Checks the record field by field against the simulator's store, following each generation's own
// rules.
void ExpectRecordIsTheSimulators(TSimTransmitter& t, int fw)
{
    const TSimParameters& p = t.Params();
    const TConfigRecord& r = ConfigRecord;
    // Below 170 the connection code is one above the stored one, the corrections are fixed at
    // zero, the damping is 4, and the working time counts tens of seconds.
    const bool old = fw < 170;
    EXPECT_EQ(r.Flags, p.Int(111));
    EXPECT_EQ(r.RangeCode, p.Int(110));
    EXPECT_EQ(r.ConnCode, p.Int(112) + (old ? 1 : 0));
    EXPECT_WIRE(r.DisplayScale, p.Float(55));
    for (int row = 0; row < 9; ++row)
        for (int k = 0; k < 4; ++k)
            EXPECT_WIRE(r.LinCoef[k][row], p.Floats(50, row)[k]) << "row " << row << " degree " << k;
    EXPECT_WIRE(r.RangeLow, p.Float(1));
    // The record's high end is the stored low end plus parameter 2.
    EXPECT_WIRE(r.RangeHigh, p.Float(1) + p.Float(2));
    if (old) {
        EXPECT_NEAR(r.CorrLow, 0.0, 1e-9); // gain 1, offset 0
        EXPECT_NEAR(r.CorrHigh, 0.0, 1e-9);
        EXPECT_NEAR(r.Damping, 4.0, 1e-6);
    } else {
        EXPECT_WIRE(r.CorrLow, p.Float(3));
        EXPECT_WIRE(r.CorrHigh, p.Float(4));
        EXPECT_WIRE(r.Damping, p.Float(5));
    }
    EXPECT_EQ(r.CompFlags, p.Int(113));
    if (p.Has(90)) {
        EXPECT_WIRE(r.Comp1Level, p.Float(90));
        EXPECT_WIRE(r.Comp2Level, p.Float(95));
    }
    EXPECT_EQ(r.AddrParity, p.Int(150));
    EXPECT_EQ(r.BaudCode, p.Int(151));
    // The record holds a temperature, so parameter 72 goes through Pt1000Temperature.
    EXPECT_NEAR(r.CjTemp, Pt1000Temperature(p.Float(72)), 1e-9);
    EXPECT_EQ(r.UnitCode, p.Int(51));
    for (int k = 0; k < 4; ++k)
        EXPECT_WIRE(r.CjPoly[k], p.Floats(70)[k]);
    EXPECT_WIRE(r.LeadRes1, p.Float(71));
    EXPECT_WIRE(r.ChangeDate, p.Float(100));
    EXPECT_EQ(r.UserNote.Bytes(), Blanked(p.LongText(121, 0)));
    EXPECT_EQ(r.SerialNumber, p.Int(101));
    EXPECT_EQ(r.WorkingTime, p.Int(200) * (old ? 10 : 1));
    EXPECT_EQ(r.Manufacturer.Bytes(), Blanked(p.LongText(120, 0)));
    EXPECT_EQ(r.ManufDate.Bytes(), Blanked(p.LongText(120, 4)));
    EXPECT_EQ(r.IdentText.Bytes(), Blanked(p.LongText(120, 2)));
    if (fw >= 190) {
        EXPECT_WIRE(r.OutGain, p.Float(163));
        for (int k = 0; k < 4; ++k)
            EXPECT_WIRE(r.OutValues[k], p.Floats(165)[k]);
    } else {
        // Older firmware keeps unit gain; 181 to 189 derive the limits
        // from the codes.
        EXPECT_EQ(r.OutGain, 1.0);
        // From 181 to 189 the limits come from the codes, within 3e-5 of the profile's values.
        if (fw >= 181) {
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(r.OutValues[k], t.Profile().OutValues[k], 3e-5) << k;
        }
    }
    // The input filter exists only from 191 on.
    EXPECT_EQ(r.InputFilter, fw >= 191 ? p.Int(114) : 0);
    if (fw < 190) {
        EXPECT_EQ(r.LeadRes2, 0.0);
    }
}

TEST_F(TransferEndToEnd, EachGenerationIsReadFieldByFieldInItsOrder)
{
    for (const Generation& g : kGenerations) {
        SCOPED_TRACE(g.firmware);
        // Start runs once per generation and TearDown at the end of each round, since the
        // fixture's own set-up and tear-down happen only once per TEST_F.
        Start(g.profile());
        // Nonzero counts let the read prove that it empties both tables.
        PoleLnTb.Count = 5;
        PoleKPoln.Count = 3;
        MessageBoxScript boxes;
        Read();
        EXPECT_TRUE(boxes.ShownBoxes().empty());
        EXPECT_EQ(Requests(), Order(g, false));
        // The log size without the five identification reads.
        EXPECT_EQ(device->Log().size() - 5, size_t(g.readRequests));
        EXPECT_EQ(device->MissingParameterCount(), 0);
        ExpectRecordIsTheSimulators(Sim(), g.firmware);

        EXPECT_EQ(ProcessRecord.Process, 0);
        EXPECT_EQ(NoConfiguration, 0);
        EXPECT_EQ(UnsavedChanges, 0);
        EXPECT_EQ(ConfigSource, csTransmitter);
        EXPECT_EQ(ConfigUndoCount, 0); // there was no configuration to go back to
        EXPECT_EQ(PoleLnTb.Count, 0);
        EXPECT_EQ(PoleKPoln.Count, 0);
        EXPECT_EQ(FirmwareVersionTable[RVCVar.FirmwareIndex], g.firmware);
        EXPECT_FALSE(PrubehForm->isVisible());
        EXPECT_TRUE(MainForm->PrevodnikLoadBtn->isEnabled());
        EXPECT_TRUE(MainForm->PrevodnikSaveBtn->isEnabled());
        // The serial number is shown with eight digits, zero padded.
        EXPECT_EQ(MainForm->VyrCislo11Lbl->text(), QString("01234567"));
        EXPECT_EQ(MainForm->ProCas2Lbl->text(), FormatWorkingTime(360000));
        EXPECT_EQ(MainForm->HodDatZmenLbl->text(), DateTimeText(true, 45000.5));
        // Progress as each request went out: the range step shows 20 without
        // a request, the rows 50 + 10 x row, the texts their own marks.
        EXPECT_EQ(gauges["r112"], 20);
        EXPECT_EQ(gauges["r50/1"], 50);
        EXPECT_EQ(gauges["r1"], 130);
        EXPECT_EQ(gauges["r2"], 141);
        EXPECT_EQ(gauges["r121/1"], 355);
        EXPECT_EQ(gauges["r101"], 355);
        EXPECT_EQ(gauges["r120/1"], 380);
        EXPECT_EQ(gauges["r120/5"], 420);
        // Every gauge value was painted before the next request went out.
        EXPECT_EQ(painted, gauges);
        EXPECT_EQ(PrubehForm->PrubehG->value(), 440);
        TearDown();
    }
}

// Values a write sends, different from the simulator's.
void EditRecord()
{
    TConfigRecord& r = ConfigRecord;
    const TInputRangeRecord* range = InputRange(RVCPomVar.RangeIndex);
    // Connection 2 is set only when the range allows it, so the write is not refused.
    if (range && range->AllowedConnections.Contains(2))
        r.ConnCode = 2;
    r.RangeLow = -50.0;
    r.RangeHigh = 250.25;
    r.CorrLow = 1.0;
    r.CorrHigh = -2.0;
    r.Damping = 2.7;
    r.Comp1Level = 101.1;
    r.Comp1Hyst = 2.5;
    r.Comp2Level = -20.3;
    r.Comp2Hyst = 1.25;
    r.AddrParity = 0xC5;
    r.BaudCode = 7;
    r.CjTemp = 22.5;
    r.UnitCode = 33;
    r.LeadRes1 = 1.75;
    r.LeadRes2 = 2.25;
    r.OutGain = 1.01;
    r.OutOffset = 0.002; // within every output range
    r.OutValues[ovSatHigh] = 1.02;
    r.OutValues[ovSatLow] = 0.0; // codes move only by more than 1 % of the range
    r.CompFlags = 3;
    r.InputFilter = 1;
    r.UserNote.SetText("Tank 3");
}

TEST_F(TransferEndToEnd, AWriteReadBackGivesWhatWasWritten)
{
    for (const Generation& g : kGenerations) {
        SCOPED_TRACE(g.firmware);
        Start(g.profile());
        {
            MessageBoxScript boxes;
            Read();
        }
        // Taken after the read: with a fixed range, w110 is left out of the expected order.
        const bool fixedRange = FixedRangeTransmitter;
        EditRecord();
        const bool comparators = Sim().Params().Has(90);
        if (!comparators) {
            ConfigRecord.CompFlags = 3; // a type without comparators gets 0
            ConfigRecord.Comp1Level = ConfigRecord.Comp2Level = 0;
            ConfigRecord.Comp1Hyst = ConfigRecord.Comp2Hyst = 0;
        }
        // Write collects the form: the pages show what is to be written.
        MainForm->ShowConfigOnForm();
        // Marks the record as changed, as an edit on the pages would.
        UnsavedChanges = 1;
        // The flags before the write, used to check mark bit 0x20 on the first and last writes of
        // 111.
        const uint8_t flags = ConfigRecord.Flags;
        // Clearing the log leaves only the write's requests for Requests().
        device->ClearLog();
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        Write();
        EXPECT_EQ(boxes.Texts(), QStringList{kWritten});
        QStringList order = Order(g, true, fixedRange);
        EXPECT_EQ(Requests(), order);
        EXPECT_EQ(device->MissingParameterCount(), 0);
        // The mark is set first and taken away by the last write.
        const TSimRequest* first = nullptr;
        const TSimRequest* last = nullptr;
        // The first write of 111 fills first and each later one overwrites last, so last ends as
        // the final write.
        for (const TSimRequest& r : device->Log())
            if (r.Kind == 3 && r.Param == 111)
                (first ? last : first) = &r;
        ASSERT_TRUE(first && last);
        EXPECT_EQ(uint8_t(first->Value.at(0)), flags | 0x20);
        EXPECT_EQ(uint8_t(last->Value.at(0)), flags & ~0x20);
        EXPECT_EQ(Sim().Params().Int(111), flags & ~0x20);
        // Both comparators on; a comparator without a relay of its own is
        // indicated by the error current.
        EXPECT_EQ(Sim().Params().Int(113), ConfigRecord.CompFlags);
        // For a type without comparators the write cleared both comparator bits.
        EXPECT_EQ(ConfigRecord.CompFlags & 0x03, comparators ? 3 : 0);
        // The tables are the factory ones of the range (the pages would put
        // them back otherwise): what the transmitter holds is what was sent.
        for (int row = 0; row < 9; ++row)
            for (int k = 0; k < 4; ++k)
                EXPECT_WIRE(Sim().Params().Floats(50, row)[k], ConfigRecord.LinCoef[k][row]);
        for (int k = 0; k < 4; ++k)
            EXPECT_WIRE(Sim().Params().Floats(70)[k], ConfigRecord.CjPoly[k]);
        EXPECT_EQ(UnsavedChanges, 0);
        EXPECT_EQ(ConfigSource, csTransmitter);
        EXPECT_EQ(ProcessRecord.Process, 0);
        EXPECT_GT(ConfigRecord.ChangeDate, 40000.0);

        // beforeRead is what the read must push onto the undo stack. Written is what the read must
        // give back, with CompFlags 0 where the type has no comparators.
        const TConfigRecord beforeRead = ConfigRecord;
        TConfigRecord written = ConfigRecord;
        if (!comparators)
            written.CompFlags = 0;
        device->ClearLog();
        Read();
        EXPECT_EQ(ConfigUndoCount, 1);
        EXPECT_EQ(ConfigUndoStack[0], beforeRead); // the configuration before the read
        const TConfigRecord& r = ConfigRecord;
        EXPECT_EQ(r.ConnCode, written.ConnCode);
        EXPECT_WIRE(r.RangeLow, written.RangeLow);
        EXPECT_NEAR(r.RangeHigh, written.RangeHigh, 1e-4);
        // Below 170 the corrections read back only to within 1e-3.
        const double corrTolerance = g.firmware < 170 ? 1e-3 : 1e-6;
        EXPECT_NEAR(r.CorrLow, written.CorrLow, corrTolerance);
        EXPECT_NEAR(r.CorrHigh, written.CorrHigh, corrTolerance);
        EXPECT_NEAR(r.Damping, written.Damping, 1e-5);
        EXPECT_EQ(r.CompFlags, written.CompFlags);
        EXPECT_WIRE(r.Comp1Level, written.Comp1Level);
        EXPECT_WIRE(r.Comp2Hyst, written.Comp2Hyst);
        EXPECT_EQ(r.AddrParity, written.AddrParity);
        EXPECT_EQ(r.BaudCode, written.BaudCode);
        EXPECT_NEAR(r.CjTemp, written.CjTemp, 0.01);
        EXPECT_EQ(r.UnitCode, written.UnitCode);
        EXPECT_WIRE(r.LeadRes1, written.LeadRes1);
        // The change date comes back within 1/512 of a day.
        EXPECT_LE(std::fabs(r.ChangeDate - written.ChangeDate), 1.0 / 512 + 1e-9);
        // The note comes back padded with spaces to 32 characters.
        EXPECT_EQ(r.UserNote.Text(), QString("Tank 3").leftJustified(32));
        if (g.firmware >= 190) {
            EXPECT_WIRE(r.LeadRes2, written.LeadRes2);
            EXPECT_WIRE(r.OutGain, written.OutGain);
            EXPECT_WIRE(r.OutOffset, written.OutOffset);
        }
        if (g.firmware >= 181) {
            EXPECT_NEAR(r.OutValues[ovSatHigh], 1.02, 3e-5);
            EXPECT_NEAR(r.OutValues[ovSatLow], 0.0, 3e-5);
        }
        EXPECT_EQ(r.InputFilter, g.firmware >= 191 ? 1 : 0);
        TearDown();
    }
}

TEST_F(TransferEndToEnd, AWriteThatChangesTheRangeLeavesThePagesOnTheWrittenRange)
{
    Start(SimProfileFw191()); // holds range 11
    {
        MessageBoxScript boxes;
        Read();
    }
    // Replaces the record with the default of range 71 while the transmitter still holds 11.
    SetDefaultConfig(RVCVar.TypeIndex, InputRangeIndexByCode(71), RVCVar.FirmwareIndex);
    ASSERT_EQ(ConfigRecord.RangeCode, 71);
    // Write collects the pages: they show the customer range as a loaded file
    // of it would.
    RVCVar.RangeIndex = InputRangeIndexByCode(71);
    {
        MessageBoxScript none;
        // ShowConfigOnForm returns false without showing any box, and the pages are on range 71.
        ASSERT_FALSE(MainForm->ShowConfigOnForm());
    }
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    Write();
    ASSERT_EQ(boxes.Texts(), QStringList{kWritten});
    // The write moved the transmitter to range 71, and the program kept its range index there.
    EXPECT_EQ(Sim().Params().Int(110), 71);
    EXPECT_EQ(RVCVar.RangeIndex, InputRangeIndexByCode(71));
    EXPECT_FALSE(MainForm->ShowConfigOnForm()); // no corrupt box
    EXPECT_EQ(ConfigRecord.RangeCode, 71);
    // The success message is the only box of the whole write.
    EXPECT_EQ(boxes.ShownBoxes().size(), 1u);
}

TEST_F(TransferEndToEnd, ADefaultPutInPlaceOfWhatWasReadIsAChangeOfTheDefault)
{
    const QString corrupt = "Transmitter configuration corrupt. Last writing probably not successful. Default "
                            "configuration will be pre-set!";
    const QString unfinished = "Transmitter configuration corrupt. Last writing probably not successful. Do you "
                               "want to pre-set default configuration?";
    for (bool writeMark : {false, true}) {
        SCOPED_TRACE(writeMark ? "unfinished write" : "record the display refuses");
        Start(SimProfileWriteMark());
        const qint64 flags = Sim().Params().Int(111);
        // With the mark cleared, the first read loads normally and becomes the undo entry.
        Sim().Params().SetInt(111, flags & ~0x20);
        {
            MessageBoxScript boxes;
            Read();
        }
        ASSERT_EQ(ConfigSource, csTransmitter);
        const TConfigRecord before = ConfigRecord;
        MessageBoxScript boxes;
        if (writeMark) {
            // Setting the mark back makes it look like a write that never finished. The read asks,
            // and Yes pre-sets the default.
            Sim().Params().SetInt(111, flags);
            boxes.Answer(mrYes);
        } else {
            Sim().Params().SetInt(151, 2); // a baud code the transmitter cannot have
            boxes.Answer(mrOk);
        }
        Read();
        EXPECT_EQ(boxes.Texts(), QStringList{writeMark ? unfinished : corrupt});
        EXPECT_EQ(ConfigSource, csDefault);
        // Both paths end on the default configuration, whose baud code is 15.
        EXPECT_EQ(ConfigRecord.BaudCode, 15);
        if (!writeMark) {
            // Only the refused record counts the default as an unsaved change.
            EXPECT_EQ(UnsavedChanges, 1);
        }
        ASSERT_EQ(ConfigUndoCount, 1);
        // The read that was replaced is the single undo entry.
        EXPECT_EQ(ConfigUndoStack[0], before);
        TearDown();
    }
}

TEST_F(TransferEndToEnd, ACodeWriteReadsTheCalibrationFirstAndWritesTheNewCodes)
{
    Start(SimProfileFw185());
    {
        MessageBoxScript boxes;
        Read();
    }
    // Raising the high error output changes the codes, so the write has to send them.
    ConfigRecord.OutValues[ovErrHigh] = 1.1;
    MainForm->ShowConfigOnForm();
    device->ClearLog();
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    Write();
    QStringList kinds;
    for (const TSimRequest& r : device->Log())
        if (r.Param >= 160 && r.Param <= 162)
            kinds << Name(r);
    // The codes are read before they are written, and only 161 and 162 are written.
    EXPECT_EQ(kinds, (QStringList{"r160", "r161", "r162", "w161", "w162"}));
    // The upper 16 bits of 162 are compared with 8000 + 40000 x 1.1 = 52000.
    const quint32 code = quint32(Sim().Params().Int(162)) >> 16;
    EXPECT_NEAR(code, 8000 + 40000 * 1.1, 1.0);
}

// Limits beyond the type's default error outputs (3.5 and 22 mA), but within
// what the Output page accepts, come back as written; writing the record that
// was read back then leaves the transmitter's codes alone.
TEST_F(TransferEndToEnd, CodeLimitsBeyondTheDefaultErrorOutputsReadBackAsWritten)
{
    Start(SimProfileFw185()); // 4 to 20 mA, code = 8000 + 40000 x relative value
    {
        MessageBoxScript boxes;
        Read();
    }
    // Maps milliamperes to the relative output: 24 mA gives (0.024 - 0.004) / 0.016 = 1.25, and
    // 3.2 mA gives -0.05.
    const auto relative = [](double mA) { return (mA / 1000 - 0.004) / 0.016; };
    const std::pair<TOutValue, double> limits[] = {
        {ovErrHigh, 24}, {ovErrLow, 3.2}, {ovSatHigh, 23.5}, {ovSatLow, 3.4}};
    for (auto [which, mA] : limits)
        ConfigRecord.OutValues[which] = relative(mA);
    MainForm->ShowConfigOnForm(); // Write collects the pages
    UnsavedChanges = 1;
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    Write();
    ASSERT_EQ(boxes.Texts(), QStringList{kWritten});
    // The codes the first write left in the transmitter.
    const qint64 satCodes = Sim().Params().Int(161);
    const qint64 errCodes = Sim().Params().Int(162);

    Read();
    // One code is 1/40000 of the relative range, which is the read-back tolerance.
    const double oneCode = 1.0 / 40000;
    for (auto [which, mA] : limits)
        EXPECT_NEAR(ConfigRecord.OutValues[which], relative(mA), oneCode) << mA << " mA";

    // Writing back what was read sends codes equal to the stored ones, so neither parameter
    // changes.
    UnsavedChanges = 1;
    boxes.Answer(mrOk);
    Write();
    EXPECT_EQ(Sim().Params().Int(161), satCodes);
    EXPECT_EQ(Sim().Params().Int(162), errCodes);
}

TEST_F(TransferEndToEnd, AFixedRangeReadCorrectsAConnectionTheRangeDoesNotAllow)
{
    Start(SimProfileFw195());
    const TInputRangeRecord* range = InputRange(InputRangeIndexByCode(11));
    int forbidden = 0;
    // The first connection code from 1 to 8 that range 11 does not allow.
    for (int c = 1; c <= 8 && !forbidden; ++c)
        if (!range->AllowedConnections.Contains(c))
            forbidden = c;
    ASSERT_NE(forbidden, 0);
    Sim().Params().SetInt(112, forbidden);
    MessageBoxScript boxes;
    Read();
    EXPECT_TRUE(FixedRangeTransmitter);
    // The fixed-range read puts in the range's default connection.
    EXPECT_EQ(ConfigRecord.ConnCode, range->DefaultConnection);
}

TEST_F(TransferEndToEnd, AFailedReadStepIsRepeatedOnYesAndRestoresTheBackupOnNo)
{
    for (int answer : {mrYes, mrNo}) {
        Start(SimProfileFw191());
        ConfigRecord.RangeLow = -1234;
        const TConfigRecord before = ConfigRecord;
        // Three reads of parameter 5 go unanswered, which is enough to make the engine ask.
        device->AddFault(TSimFault::Silent(3).OnParam(5));
        MessageBoxScript boxes;
        boxes.Answer(answer);
        Read();
        EXPECT_EQ(boxes.Texts(), QStringList{kReadQuestion});
        // Yes adds one more r5; No adds none.
        EXPECT_EQ(Requests().count("r5"), answer == mrYes ? 4 : 3);
        EXPECT_EQ(ProcessRecord.Process, 0);
        EXPECT_TRUE(MainForm->PrevodnikLoadBtn->isEnabled());
        if (answer == mrYes) {
            // The repeat goes after a probe: the three unanswered reads of
            // a float may still be answered.
            QStringList order = Order(kGenerations[5], false);
            // Inserting kProbe at the r5 position, then three r5 in front of it, gives r5 r5 r5
            // r110 r5 in the expected order.
            const qsizetype repeat = order.indexOf("r5");
            order.insert(repeat, kProbe);
            order.insert(repeat, 3, "r5");
            EXPECT_EQ(Requests(), order);
            EXPECT_WIRE(ConfigRecord.Damping, 4.0);
            EXPECT_EQ(ConfigSource, csTransmitter);
        } else {
            // No restores the record from before the read and leaves no configuration and no undo
            // entry.
            EXPECT_EQ(ConfigRecord, before);
            EXPECT_EQ(NoConfiguration, 1);
            EXPECT_EQ(ConfigUndoCount, 0);
        }
        TearDown();
    }
}

TEST_F(TransferEndToEnd, AFailedWriteStepAsksAndNoWarnsThatTheConfigurationIsIncomplete)
{
    Start(SimProfileFw174());
    {
        MessageBoxScript boxes;
        Read();
    }
    // Every write of parameter 5 is answered with short status 0x02, which the box reports as 'Bad
    // Parameters'.
    device->AddFault(TSimFault::ShortAnswer(0x02).OnParam(5));
    device->ClearLog();
    MessageBoxScript boxes;
    // No to the repeat, then Ok to the warning.
    boxes.Answer(mrNo).Answer(mrOk);
    Write();
    ASSERT_EQ(boxes.Texts().size(), 2);
    EXPECT_TRUE(boxes.Texts()[0].startsWith("Error ('Bad Parameters') during writing"));
    EXPECT_EQ(boxes.Texts()[1], kWriteWarning);
    // The write stops at the refused parameter.
    EXPECT_EQ(Requests().last(), QString("w5"));
    // The final w111 is never sent, so the mark stays set.
    EXPECT_EQ(Sim().Params().Int(111) & 0x20, 0x20); // the mark stays in the transmitter
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_TRUE(MainForm->PrevodnikSaveBtn->isEnabled());
}

TEST_F(TransferEndToEnd, AWriteEndedAfterItIsCompleteEndsAsAWrite)
{
    enum TEnd { FailureDeclined, FailureRepeated, Esc };
    for (TEnd end : {FailureDeclined, FailureRepeated, Esc}) {
        SCOPED_TRACE(int(end));
        Start(SimProfileFw191());
        {
            MessageBoxScript boxes;
            Read();
        }
        RVCVar.RangeIndex = 0; // differs from the connected transmitter until the write ends
        UnsavedChanges = 1;
        ConfigSource = csFile;
        MessageBoxScript boxes;
        QStringList expected;
        if (end == Esc) {
            MainForm->PrevodnikSaveBtn->click();
            // Steps 1 ms at a time until the transfer reports the configuration written, so the
            // Esc lands in the read-back.
            for (int i = 0; i < 20000 && !MainForm->Transfer->Written(); ++i)
                VirtualTime::Advance(1);
            ASSERT_EQ(ProcessRecord.Process, prWriteConfig); // reading back the serial number
            boxes.Answer(mrYes);
            int key = Qt::Key_Escape;
            MainForm->FormKeyDown(MainForm, key, {});
            RunUntilIdle();
            expected = QStringList{"Do you really want to break operation?"};
        } else {
            // The read-back of the working time fails: asked as a read.
            device->AddFault(TSimFault::Silent(3).OnParam(200));
            boxes.Answer(end == FailureRepeated ? mrYes : mrNo).Answer(mrOk);
            Write();
            // Repeated or not, the write ends with its message.
            expected = QStringList{kReadQuestion, kWritten};
        }
        EXPECT_EQ(boxes.Texts(), expected);
        EXPECT_EQ(ProcessRecord.Process, 0);
        EXPECT_EQ(UnsavedChanges, 0);
        EXPECT_EQ(ConfigSource, csTransmitter);
        // The program's range index is taken from the connected transmitter again.
        EXPECT_EQ(RVCVar.RangeIndex, RVCPomVar.RangeIndex);
        EXPECT_NE(RVCVar.RangeIndex, 0);
        // The link is free again.
        EXPECT_EQ(LinkState.LinkBusy, 0);
        EXPECT_TRUE(MainForm->PrevodnikSaveBtn->isEnabled());
        TearDown();
    }
}

// Once the last write has cleared the mark, the configuration is in the
// transmitter: a read-back that fails asks as a read, No ends the write as
// complete with its message, Yes repeats the read-back.
TEST_F(TransferEndToEnd, AFailedReadBackOfACompleteWriteEndsWithTheWritesMessage)
{
    const QStringList readBack = Expand("r101 r200 r120/0 r120/1 r120/4 r120/5");
    for (int answer : {mrNo, mrYes}) {
        for (int failing = 0; failing < readBack.size(); ++failing) {
            SCOPED_TRACE(QString("%1 at %2").arg(answer == mrYes ? "Yes" : "No", readBack[failing]).toStdString());
            Start(SimProfileFw191());
            {
                MessageBoxScript boxes;
                Read();
            }
            EditRecord();
            MainForm->ShowConfigOnForm();
            UnsavedChanges = 1;
            ConfigSource = csFile;
            device->ClearLog();
            // Silent to the failing request, from its first send on.
            int readsBack = -1; // counted from the write that clears the mark
            // The counter is 0 at the write that clears the mark and rises with each request after
            // it. The fault is added while the request before the failing read is decoded, and the
            // expected order shows that request answered. All three silent sends therefore belong
            // to the failing read.
            QObject::connect(device.get(), &TSimDevice::RequestDecoded, [&](const TSimRequest& r) {
                if (r.Kind == 3 && r.Param == 111 && !(r.Value.at(0) & 0x20))
                    readsBack = 0;
                else if (readsBack >= 0)
                    ++readsBack;
                if (readsBack == failing)
                    device->AddFault(TSimFault::Silent(3));
            });
            MessageBoxScript boxes;
            boxes.Answer(answer).Answer(mrOk);
            Write();

            // Either answer ends the write with its own message, because the configuration is
            // already in the transmitter.
            EXPECT_EQ(boxes.Texts(), (QStringList{kReadQuestion, kWritten}));
            // Three silent sends, then the repeat on Yes, after a probe; No
            // sends nothing more.
            QStringList sent = readBack.mid(0, failing);
            for (int i = 0; i < 3; ++i)
                sent << readBack[failing];
            if (answer == mrYes)
                sent << kProbe << readBack.mid(failing);
            const QStringList requests = Requests();
            // Only the requests after the last w111 are compared.
            EXPECT_EQ(requests.mid(requests.lastIndexOf("w111") + 1), sent);
            EXPECT_EQ(ProcessRecord.Process, 0);
            EXPECT_EQ(UnsavedChanges, 0);
            EXPECT_EQ(ConfigSource, csTransmitter);
            const TSimParameters& p = Sim().Params();
            // The mark is cleared and the edited values are stored.
            EXPECT_EQ(p.Int(111) & 0x20, 0);
            EXPECT_WIRE(p.Float(1), ConfigRecord.RangeLow);
            EXPECT_WIRE(p.Float(5), ConfigRecord.Damping);
            EXPECT_EQ(p.Int(150), ConfigRecord.AddrParity);
            EXPECT_TRUE(MainForm->PrevodnikSaveBtn->isEnabled());
            TearDown();
        }
    }
}

TEST_F(TransferEndToEnd, AnOutcomeHeldWhileTheCompleteWriteAskedEndsWithTheWrite)
{
    Start(SimProfileFw191());
    {
        MessageBoxScript boxes;
        Read();
    }
    device->AddFault(TSimFault::Silent(3).OnParam(200));
    MessageBoxScript boxes;
    // An outcome arrives while the question is open; No ends the write.
    boxes.Answer(mrNo, [] { MainForm->VyberProces(); }).Answer(mrOk);
    Write();
    ASSERT_EQ(boxes.Texts(), (QStringList{kReadQuestion, kWritten}));

    // The next operation's question must not dispatch that outcome.
    boxes.Answer(mrNo);
    MainForm->PrevodnikLoadBtn->click();
    int key = Qt::Key_Escape;
    MainForm->FormKeyDown(MainForm, key, {});
    RunUntilIdle();
    EXPECT_EQ(boxes.Texts(), (QStringList{kReadQuestion, kWritten, "Do you really want to break operation?"}));
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_EQ(ConfigSource, csTransmitter);
    EXPECT_TRUE(MainForm->PrevodnikLoadBtn->isEnabled());
}

TEST_F(TransferEndToEnd, AReadBrokenOffWithEscKeepsTheRecordOfThePages)
{
    for (bool fromProgressWindow : {false, true}) {
        Start(SimProfileFw191());
        ConfigRecord.RangeLow = -1234;
        ConfigRecord.UserNote.SetText("kept");
        const TConfigRecord before = ConfigRecord;
        MainForm->PrevodnikLoadBtn->click();
        // Steps 1 ms at a time until 40 requests are logged, well into the configuration.
        for (int i = 0; i < 1000 && Requests().size() < 40; ++i)
            VirtualTime::Advance(1);
        ASSERT_EQ(ProcessRecord.Process, prReadConfig);
        ASSERT_NE(ConfigRecord.RangeLow, -1234); // read so far
        MessageBoxScript boxes;
        boxes.Answer(mrYes);
        int key = Qt::Key_Escape;
        // Esc from the progress window and Esc from the main form take the same path.
        if (fromProgressWindow)
            PrubehForm->FormKeyPress(PrubehForm, key);
        else
            MainForm->FormKeyDown(MainForm, key, {});
        RunUntilIdle();
        EXPECT_EQ(boxes.Texts(), QStringList{"Do you really want to break operation?"});
        // Breaking off restores the record of the pages, including the note.
        EXPECT_EQ(ConfigRecord, before);
        EXPECT_EQ(MainForm->HodDatZmenLbl->text(), QString()); // not the date read
        EXPECT_EQ(ProcessRecord.Process, 0);
        EXPECT_EQ(LinkState.LinkBusy, 0);
        TearDown();
    }
}

TEST_F(TransferEndToEnd, AReadAskedForByAToolTakesAFreshBackup)
{
    Start(SimProfileFw191());
    // A do-nothing routine for the pending working-time process, so only the read is observed.
    MainForm->StepRoutines[prWorkingTime] = [] {};
    ConfigBackup.RangeLow = -999; // left from an earlier command
    ConfigRecord.RangeLow = -111;
    const TConfigRecord before = ConfigRecord;
    ConfigSource = csFile;
    // Every read of parameter 1 goes unanswered three times, so the read fails.
    device->AddFault(TSimFault::Silent(3).OnParam(1));
    MessageBoxScript boxes;
    boxes.Answer(mrYes).Answer(mrNo); // read it first; then give the failed step up
    MainForm->EnableControls(false);
    ProcessRecord.PendingProcess = prWorkingTime;
    ProcessRecord.PendingState = 10;
    MainForm->ReadVyrCislo();
    RunUntilIdle();
    ASSERT_EQ(boxes.Texts().size(), 2);
    EXPECT_EQ(boxes.Texts()[1], kReadQuestion);
    // The record comes back from a backup taken at this read, not from the stale -999 one.
    EXPECT_EQ(ConfigRecord, before);
}

TEST_F(TransferEndToEnd, AWriteThatNeverStartsKeepsItsChangeDate)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QList<int> answers;
        QString firstText;
    } cases[] = {
        {"another type", [] { RVCVar.TypeIndex = TypeIndexByCode("Q7842L20"); }, {mrOk},
         "Different type of transmitter is connected, cannot continue."},
        {"another transmitter declined", [] { ConfigRecord.SerialNumber = 42; }, {mrNo},
         "Another transmitter was connected, do you really want to continue?"},
        {"identification given up", [this] { device->AddFault(TSimFault::Silent(3).OnParam(101)); }, {mrNo},
         kReadQuestion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(SimProfileFw191());
        {
            MessageBoxScript boxes;
            Read();
        }
        // A date the write would replace if it had started.
        ConfigRecord.ChangeDate = 44000.25;
        c.arrange();
        device->ClearLog();
        MessageBoxScript boxes;
        for (int a : c.answers)
            boxes.Answer(a);
        Write();
        ASSERT_FALSE(boxes.Texts().isEmpty());
        EXPECT_EQ(boxes.Texts()[0], c.firstText);
        EXPECT_EQ(ConfigRecord.ChangeDate, 44000.25);
        // No request of the write kind reached the device.
        for (const TSimRequest& r : device->Log())
            EXPECT_NE(r.Kind, 3);
        EXPECT_EQ(ProcessRecord.Process, 0);
        TearDown();
    }
}

TEST_F(TransferEndToEnd, CommandsAskOrRefuseBeforeAnythingIsSent)
{
    Start(SimProfileFw191());
    // Write without a chosen input range.
    MainForm->ZaklRozsahCB->setCurrentIndex(-1);
    {
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        // The menu item is disabled, so its handler is called directly.
        MainForm->WriteConfMnuClick(MainForm->WriteConfMnu); // disabled until a configuration exists
        RunUntilIdle();
        EXPECT_EQ(boxes.Texts(), QStringList{"There has not been set any configuration of transmitter."});
        EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Plain);
    }
    // Unsaved changes: No keeps everything; the menu item asks the same.
    NoConfiguration = 0;
    UnsavedChanges = 1;
    {
        MessageBoxScript boxes;
        boxes.Answer(mrNo).Answer(mrNo);
        MainForm->PrevodnikLoadBtn->click();
        MainForm->ReadConfMnu->trigger();
        RunUntilIdle();
        // Both the button and the menu item ask; No keeps the changes and sends nothing.
        EXPECT_EQ(boxes.Texts(), QStringList(2, "Changes were not saved. Continue?"));
    }
    EXPECT_TRUE(device->Log().isEmpty());
    EXPECT_EQ(UnsavedChanges, 1);
    EXPECT_TRUE(MainForm->PrevodnikLoadBtn->isEnabled());
}

} // namespace

TEST_F(TransferEndToEnd, AThermocoupleTableSetUpElsewhereIsKeptWhileItFollowsTheStandard)
{
    // Not our coefficients, as in a transmitter the maker set up: each
    // segment above the first 0.01 degC higher (ours spends the first
    // segment's whole limit, so there a maker's table has to be as good as
    // ours); then one segment 2 degC off.
    for (const double offset : {0.01, 2.0}) {
        TSimProfile profile = SimProfileFw191();
        profile.RangeCode = 51; // thermocouple J
        profile.ConnCode = 6;
        Start(profile);
        Sim().Params().SetFloat(55, 1.0); // the range's display scale
        // Rows 2 to 8 go up 0.01 in their first coefficient, except row 5, which goes up by offset
        // instead.
        for (int row = 2; row <= 8; ++row) {
            std::array<double, 4> segment = Sim().Params().Floats(50, row);
            segment[0] += row == 5 ? offset : 0.01;
            Sim().Params().SetFloats(50, row, segment);
        }
        MessageBoxScript boxes;
        // Only the 2-degree case expects a box, answered with Ok.
        if (offset > 1)
            boxes.Answer(mrOk);
        Read();
        ASSERT_EQ(ConfigRecord.RangeCode, 51);
        const std::array<double, 4> held = Sim().Params().Floats(50, 5);
        if (offset < 1) {
            EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("\n").toStdString();
            // With a 0.01 offset, the row is kept as read.
            EXPECT_WIRE(ConfigRecord.LinCoef[0][5], held[0]);
        } else {
            ASSERT_EQ(boxes.Texts().size(), 1);
            EXPECT_TRUE(boxes.Texts()[0].startsWith("Attention! Linearization table")) << boxes.Texts()[0].toStdString();
            // The 2-degree row is replaced by the program's own, about 2 below what the
            // transmitter holds.
            EXPECT_NEAR(ConfigRecord.LinCoef[0][5], held[0] - 2, 0.02); // ours put in its place
        }
    }
}

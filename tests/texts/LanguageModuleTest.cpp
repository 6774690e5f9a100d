// Language modules without windows: the program texts they give and the
// files they refuse; the transliteration to plain letters.

#include "platform/Cp1250.h"
#include "texts/LanguageModule.h"
#include "texts/Retezce.h"
#include "texts/Transl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

// gtest's printer uses this PrintTo for QString values, so a failed EXPECT_EQ shows the text in
// quotes rather than raw bytes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {
class LanguageModuleTest : public ::testing::Test {
protected:
    // A test may install a module; uninstalling it here puts the next test back on the built-in
    // texts.
    void TearDown() override { InstallLanguageModule(nullptr); }

    // Writes the bytes as a file in the test's own folder, by default with a module file's name,
    // and returns the path for LoadLanguageModule or TLanguageModule::Load.
    QString Write(const QByteArray& bytes, const QString& name = "Tavro02.DE") const
    {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir dir_;
};
} // namespace

// Each entry of one module probes a rule of ProgramText: the module's text wins unless the entry
// is empty, absent, outside the program-text section, or its %n placeholders differ as a set from
// the built-in text's, in which case the built-in text is given.
TEST_F(LanguageModuleTest, TextsComeFromTheModuleUnlessMissingEmptyOrWithOtherPlaceholders)
{
    // The file also shows that blanks around a value are dropped unless quoted, a repeated key
    // keeps its first value, the section name matches whatever its case, and a second section of
    // the same name is ignored.
    ASSERT_TRUE(LoadLanguageModule(Write("; a small module\n"
                                         "[stringtable]\n"
                                         "65241 = Kundenprogramm \n"
                                         "65241=the second key of a name counts for nothing\n"
                                         "65240=\"Version  \"\n"
                                         "65027=\n"
                                         "65207=Die Datei '%1' fehlt.\n"
                                         "65208=Die Datei fehlt.\n"
                                         "65209=Die Datei '%2' fehlt.\n"
                                         "64886=ca. %3: %2 bis %1\n"
                                         "64998=Mehr als %1 % des Bereichs.\n"
                                         "64990=Wert von %1 ist ausserhalb %2 %3.\n"
                                         "65015=Achtung!\\nWirklich?\n"
                                         "[TMAINFORM]\n"
                                         "65062=not a program text\n"
                                         "[STRINGTABLE]\n"
                                         "65061=a second section of a name counts for nothing\n")));
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {65241, "Kundenprogramm"},
        {65240, "Version  "},                                    // quotes keep the blanks
        {65027, "Not Connected"},                                // empty
        {65060, "Read"},                                         // missing
        {65062, "Use"},                                          // in another section
        {65061, "Stop"},                                         // in a later section
        {65207, "Die Datei '%1' fehlt."},                        // same placeholder
        {65208, "Data was not loaded, cannot open file: '%1'."}, // one less
        {65209, "Data were not saved, cannot open file: '%1'."}, // another one
        {64886, "ca. %3: %2 bis %1"},                            // in another order
        {64998, "Mehr als %1 % des Bereichs."},                  // a percent sign is no placeholder
        {64990, "Value of %1 is out of the range: %2."},         // one more
        {65015, "Achtung!\nWirklich?"},                          // \n breaks the line
    };
    // The id goes into the failure message so that a failed case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(ProgramText(c.id), QString::fromUtf8(c.text)) << c.id;
    // BuiltInText ignores the installed module; ProgramText falls back to the same text once the
    // module is uninstalled below.
    EXPECT_EQ(BuiltInText(65241), "Customer Setup Program for Q7731 and Q7842 Transmitters");

    InstallLanguageModule(nullptr);
    EXPECT_EQ(ProgramText(65241), "Customer Setup Program for Q7731 and Q7842 Transmitters");
    // This built-in text holds the same single %1 as the module's entry for 65207, which is why
    // the module's entry won above.
    EXPECT_EQ(ProgramText(65207), "Configuration was not loaded, file: '%1' not found.");
}

// Each file below fails to load, and a failed load leaves the module installed before it in place.
TEST_F(LanguageModuleTest, AModuleThatCannotBeReadIsNotInstalled)
{
    // A good module goes in first, so each failed load can be seen not to replace it.
    ASSERT_TRUE(LoadLanguageModule(Write("[STRINGTABLE]\n65241=Kundenprogramm\n")));
    // A folder with a module file's name: a path that exists but cannot be read as a file.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("Tavro02.FR"));
    const QString cases[] = {
        dir_.filePath("Tavro02.SKY"), // missing
        dir_.filePath("Tavro02.FR"),  // a folder
        Write("[STRINGTABLE]\n65241=Z\x8Elu\x9D"
              "ou\xE8k\xFD k\xF9\xF2\n",
              "Tavro02.CSY"), // Windows-1250, not UTF-8
        // UTF-8 whose last character is cut short: two bytes of three, one of two.
        Write("[STRINGTABLE]\n65241=Kundenprogramm \xE2\x82", "Tavro02.ESP"),
        Write("[STRINGTABLE]\n65241=Z\xC5\xBDlu\xC5", "Tavro02.PLK"),
    };
    // Both ways in are checked for every case: Load gives no module and LoadLanguageModule reports
    // false.
    for (const QString& fileName : cases) {
        EXPECT_EQ(TLanguageModule::Load(fileName), nullptr) << fileName.toStdString();
        EXPECT_FALSE(LoadLanguageModule(fileName)) << fileName.toStdString();
        EXPECT_EQ(ProgramText(65241), "Kundenprogramm") << "the installed module stays";
    }
    // UTF-8 with a byte-order mark, as some editors write it, is read.
    ASSERT_TRUE(LoadLanguageModule(Write("\xEF\xBB\xBF[STRINGTABLE]\n65241=\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD\n")));
    // The section header right after the byte-order mark is still found, so the mark does not
    // spoil the first line.
    EXPECT_EQ(ProgramText(65241), QString::fromUtf8("Žluťoučký"));
}

// Window texts are grouped by section and keyed in lower case, both the section name and each
// Component.Property key; a key repeated in another case keeps its first value, an empty value is
// left out, quotes keep a leading blank and \n becomes a line break.
TEST_F(LanguageModuleTest, WindowTextsByCaseFoldedKey)
{
    std::unique_ptr<TLanguageModule> module = TLanguageModule::Load(Write("[TSettingsForm]\n"
                                                                          "Caption=\" Optionen\"\n"
                                                                          "AdvComParCBx.Caption=Experten\n"
                                                                          "advcomparcbx.caption=second\n"
                                                                          "PortConnectCmBx.Hint=Zwei\\nZeilen\n"
                                                                          "DisconnectBtn.Hint=\n"));
    ASSERT_NE(module, nullptr);
    const QHash<QString, QString> expected = {
        {"caption", " Optionen"},
        {"advcomparcbx.caption", "Experten"},
        {"portconnectcmbx.hint", "Zwei\nZeilen"},
    };
    // The section is asked for in upper case while the file names it in mixed case: the lookup
    // folds case.
    EXPECT_EQ(module->WindowTexts("TSETTINGSFORM"), expected);
    // A section the file lacks gives an empty table, not an error.
    EXPECT_TRUE(module->WindowTexts("TMAINFORM").isEmpty());
}

// Every byte of the Windows-1250 code page: the 80 letters with a diacritic
// become their plain letter, everything else stays.
TEST(RemoveDiacritics, TheEightyLettersOfTheCodePageBecomePlain)
{
    const std::map<unsigned char, char> plain = {
        {0xA5, 'A'}, {0xC1, 'A'}, {0xC2, 'A'}, {0xC3, 'A'}, {0xC4, 'A'}, {0xB9, 'a'}, {0xE1, 'a'}, {0xE2, 'a'},
        {0xE3, 'a'}, {0xE4, 'a'}, {0xC6, 'C'}, {0xC7, 'C'}, {0xC8, 'C'}, {0xE6, 'c'}, {0xE7, 'c'}, {0xE8, 'c'},
        {0xCF, 'D'}, {0xD0, 'D'}, {0xEF, 'd'}, {0xF0, 'd'}, {0xC9, 'E'}, {0xCA, 'E'}, {0xCB, 'E'}, {0xCC, 'E'},
        {0xE9, 'e'}, {0xEA, 'e'}, {0xEB, 'e'}, {0xEC, 'e'}, {0xCD, 'I'}, {0xCE, 'I'}, {0xED, 'i'}, {0xEE, 'i'},
        {0xA3, 'L'}, {0xBC, 'L'}, {0xC5, 'L'}, {0xB3, 'l'}, {0xBE, 'l'}, {0xE5, 'l'}, {0xD1, 'N'}, {0xD2, 'N'},
        {0xF1, 'n'}, {0xF2, 'n'}, {0xD3, 'O'}, {0xD4, 'O'}, {0xD5, 'O'}, {0xD6, 'O'}, {0xF3, 'o'}, {0xF4, 'o'},
        {0xF5, 'o'}, {0xF6, 'o'}, {0xC0, 'R'}, {0xD8, 'R'}, {0xE0, 'r'}, {0xF8, 'r'}, {0x8A, 'S'}, {0x8C, 'S'},
        {0xAA, 'S'}, {0x9A, 's'}, {0x9C, 's'}, {0xBA, 's'}, {0x8D, 'T'}, {0xDE, 'T'}, {0x9D, 't'}, {0xFE, 't'},
        {0xD9, 'U'}, {0xDA, 'U'}, {0xDB, 'U'}, {0xDC, 'U'}, {0xF9, 'u'}, {0xFA, 'u'}, {0xFB, 'u'}, {0xFC, 'u'},
        {0xDD, 'Y'}, {0xFD, 'y'}, {0x8E, 'Z'}, {0x8F, 'Z'}, {0xAF, 'Z'}, {0x9E, 'z'}, {0x9F, 'z'}, {0xBF, 'z'},
    };
    // Guards the table itself: a byte listed twice would collapse into one map entry and leave
    // fewer than 80.
    ASSERT_EQ(plain.size(), 80u);
    // Bytes 1 to 255 are each decoded as a one-character Windows-1250 string and passed through
    // RemoveDiacritics on their own.
    for (int byte = 1; byte < 256; ++byte) {
        const QString letter = DecodeCp1250(QByteArray(1, char(byte)));
        const auto found = plain.find((unsigned char)byte);
        // A byte outside the table must come out exactly as its decoded character, so the loop
        // also catches a character changed that the table leaves alone.
        const QString expected = found == plain.end() ? letter : QString(QChar(found->second));
        EXPECT_EQ(RemoveDiacritics(letter), expected) << "byte 0x" << std::hex << byte;
    }

    // Whole words mix changed and unchanged characters; digits, blanks and the last three
    // characters come through as they are.
    EXPECT_EQ(RemoveDiacritics(QString::fromUtf8("Žluťoučký kůň ÝÁ Łódź 12 ß×÷")),
              QString::fromUtf8("Zlutoucky kun YA Lodz 12 ß×÷"));
    // A long input of one repeated letter must become as many plain letters: 300 in, 300 out.
    const QString longText = QString::fromUtf8("ř").repeated(300);
    EXPECT_EQ(RemoveDiacritics(longText), QString("r").repeated(300));
}

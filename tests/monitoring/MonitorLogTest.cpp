/*
 * Checks the monitoring log. Open's append flag either keeps or empties an existing file, and
 * either setting creates a missing one. WriteLine turns each line into Windows-1250 bytes ended by
 * CR LF, and they are in the file at once, not held back until Close. After Close, or after a
 * failed Open, lines are dropped. MonitorLogFileName is checked on its own: it trims the
 * operator's text and strips a quote at either end.
 */
#include "monitoring/MonitorLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads the whole file. An absent file gives a marker, so a comparison fails with a readable
// value.
QByteArray Contents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Write(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class MonitorLogTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, removed with the fixture.
    QString Name(const QString& file) const { return folder_.filePath(file); }
    QTemporaryDir folder_;
    TMonitorLog log_;
};

TEST_F(MonitorLogTest, LinesAreWindows1250BytesWithCrLfAndReachTheFileAsWritten)
{
    ASSERT_TRUE(log_.Open(Name("a.log"), false));
    // U+00B0, the degree sign, becomes the single byte B0 in Windows-1250.
    log_.WriteLine(QStringLiteral("    Input Range: < -50 ; 150 > \u00B0C"));
    // Read while the log is still open: nothing waits in a buffer.
    EXPECT_EQ(Contents(Name("a.log")), QByteArray("    Input Range: < -50 ; 150 > \xB0" "C\r\n"));
    // These letters and the micro sign become EC, F8, ED and B5; a line of one blank is kept as
    // written.
    log_.WriteLine(QStringLiteral("m\u011B\u0159en\u00ED \u00B5A"));
    log_.WriteLine(QStringLiteral(" "));
    log_.Close();
    EXPECT_EQ(Contents(Name("a.log")), QByteArray("    Input Range: < -50 ; 150 > \xB0" "C\r\n"
                                                  "m\xEC\xF8" "en\xED \xB5" "A\r\n"
                                                  " \r\n"));
}

TEST_F(MonitorLogTest, AppendKeepsAnExistingFileRewriteEmptiesItAndEitherCreatesAMissingOne)
{
    Write(Name("old.log"), "run 1\r\n");
    ASSERT_TRUE(log_.Open(Name("old.log"), true));
    log_.WriteLine("run 2");
    log_.Close();
    EXPECT_EQ(Contents(Name("old.log")), QByteArray("run 1\r\nrun 2\r\n"));

    ASSERT_TRUE(log_.Open(Name("old.log"), false));
    log_.WriteLine("run 3");
    log_.Close();
    EXPECT_EQ(Contents(Name("old.log")), QByteArray("run 3\r\n"));

    for (bool append : {true, false}) {
        const QString name = Name(append ? "new-append.log" : "new-rewrite.log");
        ASSERT_TRUE(log_.Open(name, append));
        log_.WriteLine("first");
        log_.Close();
        EXPECT_EQ(Contents(name), QByteArray("first\r\n"));
    }
}

TEST_F(MonitorLogTest, ALogThatCannotBeOpenedStaysClosedAndTakesNoLines)
{
    // An empty name, a folder, and a file in a missing folder; the last must not create the
    // folder.
    const QString names[] = {QString(), folder_.path(), Name("no-such-folder/x.log")};
    for (const QString& name : names) {
        for (bool append : {true, false}) {
            EXPECT_FALSE(log_.Open(name, append)) << name.toStdString();
            EXPECT_FALSE(log_.IsOpen());
            log_.WriteLine("lost"); // ignored
        }
    }
    EXPECT_FALSE(QDir(Name("no-such-folder")).exists());

    // Closed after a run: later lines go nowhere.
    ASSERT_TRUE(log_.Open(Name("b.log"), false));
    log_.WriteLine("in");
    log_.Close();
    log_.WriteLine("out");
    EXPECT_EQ(Contents(Name("b.log")), QByteArray("in\r\n"));
}

TEST(MonitorLogFileName, TrimmedWithTheEnclosingQuotesRemoved)
{
    // A quote is stripped only at an end, so one inside the name stays. Blanks inside the quotes
    // are trimmed as well, and an empty or blank entry gives an empty name.
    const std::pair<QString, QString> cases[] = {
        {" /tmp/default.log ", "/tmp/default.log"},
        {" \"/tmp/a b.log\" ", "/tmp/a b.log"},
        {"\"/tmp/x.log", "/tmp/x.log"},
        {"/tmp/x.log\"", "/tmp/x.log"},
        {"\" /tmp/x.log \"", "/tmp/x.log"},
        {"\"\"", ""},
        {"\"", ""},
        {"   ", ""},
        {"/tmp/a\"b.log", "/tmp/a\"b.log"},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(MonitorLogFileName(text), name) << text.toStdString();
}

} // namespace

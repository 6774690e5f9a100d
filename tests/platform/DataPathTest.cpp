/*
 * Tests where data files and the settings file go. Each goes in the program's folder when that
 * folder is writable. Otherwise it goes in a `tavro02` folder under the XDG data or config home,
 * which is created on demand. The fixture points both XDG variables at temporary folders and
 * restores them afterwards.
 */
#include "platform/ProgramPath.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DataPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old values are kept so `TearDown` can put them back, so the temporary folders do not
        // leak into later tests.
        previousXdg_ = qgetenv("XDG_DATA_HOME");
        previousXdgConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", userData_.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", userConfig_.path().toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", previousXdg_);
        qputenv("XDG_CONFIG_HOME", previousXdgConfig_);
        // Clearing both overrides makes the next test derive its paths afresh.
        SetProgramPath(std::nullopt);
        SetDataPath(std::nullopt);
    }
    QTemporaryDir program_;
    QTemporaryDir userData_;
    QTemporaryDir userConfig_;
    QByteArray previousXdg_;
    QByteArray previousXdgConfig_;
};

TEST_F(DataPathTest, TheProgramsFolderWhenItIsWritable)
{
    SetProgramPath(program_.path());
    EXPECT_EQ(DataPath(), program_.path() + "/");
    EXPECT_FALSE(QDir(userData_.filePath("tavro02")).exists());
}

TEST_F(DataPathTest, ElseTheUsersDataFolderMadeWhenMissing)
{
    // A folder that does not exist can take no files, whoever runs the test.
    SetProgramPath(program_.filePath("installed/bin"));
    EXPECT_EQ(DataPath(), userData_.path() + "/tavro02/");
    EXPECT_TRUE(QDir(userData_.filePath("tavro02")).exists());
    // A second call, with the folder now present, gives the same path.
    EXPECT_EQ(DataPath(), userData_.path() + "/tavro02/");
}

TEST_F(DataPathTest, ATestFixesItWithAFinalSeparator)
{
    // The data-path override wins over the program path and gains a final `/`. Clearing it brings
    // back the usual rule.
    SetDataPath(program_.path());
    EXPECT_EQ(DataPath(), program_.path() + "/");
    SetDataPath(std::nullopt);
    SetProgramPath(program_.filePath("installed/bin"));
    EXPECT_EQ(DataPath(), userData_.path() + "/tavro02/");
}

TEST_F(DataPathTest, TheSettingsFileLiesBesideTheProgramWhenItsFolderIsWritableElseInTheConfigFolder)
{
    SetProgramPath(program_.path());
    EXPECT_EQ(SettingsFileName(), program_.path() + "/Tavro02.INI");
    EXPECT_FALSE(QDir(userConfig_.filePath("tavro02")).exists());

    SetProgramPath(program_.filePath("installed/bin"));
    EXPECT_EQ(SettingsFileName(), userConfig_.path() + "/tavro02/Tavro02.INI");
    EXPECT_TRUE(QDir(userConfig_.filePath("tavro02")).exists()) << "made, so that the close can write it";
}

} // namespace

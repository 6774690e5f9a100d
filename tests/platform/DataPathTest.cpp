#include "platform/ProgramPath.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DataPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousXdg_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", userData_.path().toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", previousXdg_);
        SetProgramPath(std::nullopt);
        SetDataPath(std::nullopt);
    }
    QTemporaryDir program_;
    QTemporaryDir userData_;
    QByteArray previousXdg_;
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
    EXPECT_EQ(DataPath(), userData_.path() + "/tavro02/");
}

TEST_F(DataPathTest, ATestFixesItWithAFinalSeparator)
{
    SetDataPath(program_.path());
    EXPECT_EQ(DataPath(), program_.path() + "/");
    SetDataPath(std::nullopt);
    SetProgramPath(program_.filePath("installed/bin"));
    EXPECT_EQ(DataPath(), userData_.path() + "/tavro02/");
}

} // namespace

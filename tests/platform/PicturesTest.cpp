#include "platform/JpegImage.h"
#include "platform/Pictures.h"
#include "shell/MainForm.h"
#include "shell/SplForm.h"
#include "support/StartedProgram.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A small JPEG: a red and a blue half, 24 x 16 pixels unless told.
QByteArray SmallJpeg(int width = 24, int height = 16)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

TEST(Jpeg, DecodesAGoodFileAndRefusesABrokenOneWithoutEndingTheProgram)
{
    const QByteArray good = SmallJpeg();
    ASSERT_GT(good.size(), 100) << "this Qt cannot write JPEG files";
    const QImage image = DecodeJpeg(good);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(24, 16));
    EXPECT_GT(qRed(image.pixel(2, 8)), 200);
    EXPECT_GT(qBlue(image.pixel(21, 8)), 200);

    const struct {
        const char* what;
        QByteArray bytes;
    } broken[] = {
        {"empty", QByteArray()},
        {"garbage", QByteArray("this is not a picture at all, only text")},
        {"header only", good.left(20)},
        {"truncated in its header", good.left(good.size() / 4)},
        {"truncated in its data", good.left(good.size() - 40)},
    };
    for (const auto& file : broken) {
        SCOPED_TRACE(file.what);
        EXPECT_TRUE(DecodeJpeg(file.bytes).isNull());
    }
}

class ModelPictures : public StartedProgram {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(programFolder_.path()).mkdir("pictures"));
        const QByteArray good = SmallJpeg();
        Put("Q7731H1_Img.jpg", good);
        Put("Q7842S2_Img.jpg", good.left(good.size() - 40));
        Put("Q7731L1_Img.jpg", "garbage");
        Put("q7731l2_img.jpg", good); // not the label's name
        StartedProgram::SetUp();
    }
    void Put(const QString& name, const QByteArray& bytes)
    {
        QFile file(programFolder_.path() + "/pictures/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(ModelPictures, EachPictureTakesItsFileOrStaysEmpty)
{
    EXPECT_EQ(PicturesFolder(), programFolder_.path() + "/pictures/");
    ASSERT_TRUE(HasPicture(MainForm->Q7731H1_Img));
    EXPECT_EQ(MainForm->Q7731H1_Img->pixmap().size(), QSize(24, 16));
    EXPECT_FALSE(MainForm->Q7731H1_Img->isVisible());
    for (QLabel* label : {MainForm->Q7842S2_Img, MainForm->Q7731L1_Img, MainForm->Q7731L2_Img, MainForm->Q7842L3_Img}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_FALSE(HasPicture(label));
    }
}

struct TLogoCase {
    const char* name;       // of the test
    QSize jpeg;             // pictures/LogoImg.jpg is a JPEG of this size,
    int cut;                // less this many bytes at its end,
    const char* otherBytes; // or else holds these bytes; neither: no file
    QSize picture;          // the logo's size; empty: the program's name instead
};

void PrintTo(const TLogoCase& c, std::ostream* out)
{
    *out << c.name;
}

class Logo : public StartedProgram, public ::testing::WithParamInterface<TLogoCase> {
protected:
    void SetUp() override
    {
        const TLogoCase& c = GetParam();
        if (!c.jpeg.isEmpty() || c.otherBytes) {
            ASSERT_TRUE(QDir(programFolder_.path()).mkdir("pictures"));
            QFile file(programFolder_.path() + "/pictures/LogoImg.jpg");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.otherBytes ? QByteArray(c.otherBytes) : SmallJpeg(c.jpeg.width(), c.jpeg.height()).chopped(c.cut));
        }
        StartedProgram::SetUp();
    }

    // The logo (or the name) sits in the middle of the panel's client area,
    // each offset rounded toward zero.
    static void ExpectCentred(const QLabel* logo, const QWidget* panel)
    {
        const QRect client = panel->contentsRect();
        EXPECT_EQ(logo->x(), client.left() + int(std::trunc((client.width() - logo->width()) / 2.0)));
        EXPECT_EQ(logo->y(), client.top() + int(std::trunc((client.height() - logo->height()) / 2.0)));
    }
};

TEST_P(Logo, ShowsTheDistributorsPictureOrTheProgramsNameCentredInBothWindows)
{
    const TLogoCase& c = GetParam();
    for (auto [logo, panel] : {std::pair{MainForm->LogoImg, MainForm->LogoPnl}, {SplForm->LogoImg, SplForm->LogoPnl}}) {
        SCOPED_TRACE(panel->window()->objectName().toStdString());
        if (c.picture.isEmpty()) {
            EXPECT_FALSE(HasPicture(logo));
            EXPECT_EQ(logo->text(), QString("Tavro-02"));
            EXPECT_EQ(logo->size(), logo->sizeHint()); // the name's own size, not an empty frame's
        } else {
            ASSERT_TRUE(HasPicture(logo));
            EXPECT_EQ(logo->pixmap().size(), c.picture);
            EXPECT_EQ(logo->size(), c.picture);
        }
        ExpectCentred(logo, panel);
    }

    // Shown, the main window keeps it there; a click on the logo or on the
    // name opens the about box, and the panel holds the hint.
    MainForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm));
    ExpectCentred(MainForm->LogoImg, MainForm->LogoPnl);
    EXPECT_EQ(MainForm->LogoPnl->toolTip(), QString(" View Window About Application "));
    EXPECT_TRUE(MainForm->LogoImg->toolTip().isEmpty()) << "the panel's hint shows over it";
    bool opened = false;
    QTimer::singleShot(0, [&] {
        opened = SplForm->isVisible();
        ExpectCentred(SplForm->LogoImg, SplForm->LogoPnl);
        SplForm->reject();
    });
    QTest::mouseClick(MainForm->LogoImg, Qt::LeftButton);
    EXPECT_TRUE(opened);
}

// 51 x 31 leaves odd margins in both panels; 175 x 97 is wider and higher
// than either, so its offsets are negative and rounded toward zero.
INSTANTIATE_TEST_SUITE_P(
    Files, Logo,
    ::testing::Values(TLogoCase{"Small", QSize(51, 31), 0, nullptr, QSize(51, 31)},
                      TLogoCase{"Large", QSize(175, 97), 0, nullptr, QSize(175, 97)},
                      TLogoCase{"Missing", {}, 0, nullptr, {}},
                      TLogoCase{"Truncated", QSize(51, 31), 40, nullptr, {}},
                      TLogoCase{"NotAPicture", {}, 0, "garbage", {}}),
    [](const ::testing::TestParamInfo<TLogoCase>& info) { return std::string(info.param.name); });

} // namespace

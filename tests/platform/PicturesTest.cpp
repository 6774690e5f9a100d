#include "platform/JpegImage.h"
#include "platform/Pictures.h"
#include "shell/MainForm.h"
#include "support/StartedProgram.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// A small JPEG: a red and a blue half, 24 x 16 pixels.
QByteArray SmallJpeg()
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < 16; ++y)
        for (int x = 12; x < 24; ++x)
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

} // namespace

/*
 * Gives each listed label the JPEG named after its objectName in the program's pictures folder, or
 * clears a label whose file gives no image.
 */
#include "platform/Pictures.h"
#include "platform/JpegImage.h"
#include "platform/ProgramPath.h"

#include <QLabel>
#include <QPixmap>

QString PicturesFolder()
{
    return ProgramPath() + QStringLiteral("pictures/");
}

void LoadPictures(const QList<QLabel*>& labels)
{
    const QString folder = PicturesFolder();
    for (QLabel* label : labels) {
        const QImage image = ReadJpegFile(folder + label->objectName() + QStringLiteral(".jpg"));
        if (image.isNull()) {
            // Clearing drops any pixmap from an earlier load, so HasPicture then reports false for
            // this label.
            label->clear();
            continue;
        }
        label->setPixmap(QPixmap::fromImage(image));
        label->resize(image.size());
    }
}

bool HasPicture(const QLabel* label)
{
    return !label->pixmap().isNull();
}

#pragma once
// The pictures that come with the program beside it, not inside it: each
// picture label of a window takes its image from the JPEG file of its own
// objectName in the "pictures" folder of the program's folder
// (pictures/Q7731H1_Img.jpg for the label Q7731H1_Img). Without a readable
// file the label stays without a picture.

#include <QList>
#include <QString>

class QLabel;

// ProgramPath() followed by "pictures/".
QString PicturesFolder();
// Gives each label the image of its file, or none.
void LoadPictures(const QList<QLabel*>& labels);
// Whether the label has an image to show.
bool HasPicture(const QLabel* label);

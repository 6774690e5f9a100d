#pragma once
// The distributor's logo at the top right of the main window and at the top
// of the about box: the label LogoImg in its panel LogoPnl takes the picture
// pictures/LogoImg.jpg beside the program (as the model pictures do, with the
// same refusals). Without a readable picture the label shows the program's
// name instead, so that the panel is never an empty frame. Either is centred
// in the panel's client area, each offset rounded toward zero.

class QLabel;
class QWidget;

void ShowLogo(QLabel* logo, QWidget* panel);

#pragma once
// A printer canvas with fixed metrics that records what is drawn: every text
// of a family is the same height, every character the same width, so the
// positions of a printout can be checked to the pixel without fonts.

#include "shell/Printing.h"

#include <QMap>
#include <QString>
#include <vector>

class RecordingCanvas : public TPrintCanvas {
public:
    RecordingCanvas(int pageWidth, int pageHeight, int resolutionX, int resolutionY = 0)
        : width_(pageWidth), height_(pageHeight), resolutionX_(resolutionX),
          resolutionY_(resolutionY ? resolutionY : resolutionX)
    {
    }

    // Height of the texts of a family (others: DefaultHeight) and width of
    // one character.
    QMap<QString, int> Heights;
    int DefaultHeight = 40;
    int CharWidth = 20;

    struct Text {
        int x, y;
        QString text;
        TPrintFont font;
        int page;
    };
    struct Stroke {
        bool rectangle;
        int x1, y1, x2, y2;
        int pen;
        int page;
    };
    std::vector<Text> Texts;
    std::vector<Stroke> Strokes;
    int Page = 1;

    // The first recorded text equal to `text`, or nullptr.
    const Text* Find(const QString& text) const
    {
        for (const Text& t : Texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
    QStringList AllTexts() const
    {
        QStringList all;
        for (const Text& t : Texts)
            all << t.text;
        return all;
    }

    int PageWidth() const override { return width_; }
    int PageHeight() const override { return height_; }
    int ResolutionX() const override { return resolutionX_; }
    int ResolutionY() const override { return resolutionY_; }
    int TextWidth(const QString& text) override { return CharWidth * int(text.size()); }
    int TextHeight(const QString&) override { return Heights.value(Font.Family, DefaultHeight); }
    void TextOut(int x, int y, const QString& text) override { Texts.push_back({x, y, text, Font, Page}); }
    void NewPage() override { ++Page; }
    void Rectangle(int x1, int y1, int x2, int y2) override { Strokes.push_back({true, x1, y1, x2, y2, PenWidth, Page}); }
    void Line(int x1, int y1, int x2, int y2) override { Strokes.push_back({false, x1, y1, x2, y2, PenWidth, Page}); }

private:
    int width_, height_, resolutionX_, resolutionY_;
};

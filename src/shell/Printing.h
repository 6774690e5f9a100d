#pragma once
// Placing the texts of the printouts on the printer page: TextPrint writes one
// text at a horizontal position in percent of the printable width, with one of
// seven alignments, and starts a new page when the text would come too close
// to the bottom; UpravFontSize scales a font size down on pages narrower than
// an A4 sheet. Both draw on a TPrintCanvas: the printer (TPrinterCanvas) or,
// in tests, a canvas that records what is drawn.

#include <QFont>
#include <QString>
#include <cstdint>

class QPainter;
class QPrinter;

// The font of the canvas: a family, a size in points and a style.
struct TPrintFont {
    QString Family;
    int Size = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

// A printer page in device pixels, with its origin at the top-left corner of
// the printable area. Texts are placed by their top-left corner and measured
// in the current Font; lines and rectangle outlines use PenWidth.
class TPrintCanvas {
public:
    virtual ~TPrintCanvas() = default;

    virtual int PageWidth() const = 0;   // printable width in pixels
    virtual int PageHeight() const = 0;  // printable height in pixels
    virtual int ResolutionX() const = 0; // pixels per inch, horizontally
    virtual int ResolutionY() const = 0; // pixels per inch, vertically

    virtual int TextWidth(const QString& text) = 0;
    virtual int TextHeight(const QString& text) = 0;
    virtual void TextOut(int x, int y, const QString& text) = 0;
    virtual void NewPage() = 0;
    // Outline only; the inside stays as it is.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void Line(int x1, int y1, int x2, int y2) = 0;

    TPrintFont Font;
    int PenWidth = 1;
};

// The width that 100 % stands for: the page width, at most that of an A4
// sheet (8.268 inch) at the horizontal resolution.
double PrintableWidth(TPrintCanvas& canvas);

// The space a text needs below y before the page's bottom, by alignment:
// alignments 0-2 place the top at y, 3-5 the bottom, 6 the middle.
int PageBreakReserve(TPrintCanvas& canvas, const QString& text, uint8_t alignment);

// Alignment 0 starts the text at x, 1 ends it there, 2 centres it; each with
// its top at y. 3, 4 and 5 do the same with the bottom at y; 6 centres the
// text on (x, y). y is in pixels from the top and is left as it is unless a
// new page begins (then it is the new page's first line); x is in percent of
// PrintableWidth. An alignment above 6 draws nothing.
void TextPrint(TPrintCanvas& canvas, double& y, const QString& text, double x, uint8_t alignment);

// Sets the canvas font's size to `size` and returns the size to use: `size`
// scaled by the page's width to that of an A4 sheet when the page is
// narrower.
int UpravFontSize(TPrintCanvas& canvas, int size);

// Round to the nearest integer, halves to even.
int RoundHalfEven(double value);

// The printouts' faces: a sans for the text, a serif for the titles.
inline const QString PrintSans = QStringLiteral("Arial CE");
inline const QString PrintSerif = QStringLiteral("Times New Roman CE");

// The printouts' font names stand for faces of the same metrics where those
// fonts are missing.
void RegisterPrintFontSubstitutes();

// The head of a printout. The date line stands in bold sans of 11 points,
// right-aligned at 90 %, its top DateLines line heights below the first
// line of the page (TopMargin of the page height down); the title follows
// 1.7 line heights lower, centred, in underlined bold serif of TitleSize
// points.
struct TPrintHeading {
    QString DateLine;
    QString Title;
    int TitleSize = 20;
    double TopMargin = 0.02;
    double DateLines = 0;
};

// Prints the head and leaves the canvas in sans of 11 points for the text
// (each line sets its own style), with y below the title. Returns the
// text's line height, that of the date line.
int PrintHeading(TPrintCanvas& canvas, double& y, const TPrintHeading& heading);

// A printer document drawn with QPainter.
class TPrinterCanvas : public TPrintCanvas {
public:
    explicit TPrinterCanvas(QPrinter& printer);
    ~TPrinterCanvas() override;

    // Begins the document; false when the printer cannot take it (gone, or an
    // output file that cannot be written).
    bool Begin();
    void End();

    int PageWidth() const override;
    int PageHeight() const override;
    int ResolutionX() const override;
    int ResolutionY() const override;
    int TextWidth(const QString& text) override;
    int TextHeight(const QString& text) override;
    void TextOut(int x, int y, const QString& text) override;
    void NewPage() override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Line(int x1, int y1, int x2, int y2) override;

private:
    QFont CurrentFont() const;
    void UseFont();
    void UsePen();

    QPrinter& printer_;
    QPainter* painter_;
};

/*
 * Layout functions (PrintableWidth, PageBreakReserve, TextPrint, UpravFontSize, PrintHeading) only
 * talk to the abstract TPrintCanvas: they read its page size, resolution and Font and call TextOut
 * or NewPage. TPrinterCanvas turns those calls into QPainter drawing on a QPrinter. The state they
 * share is the canvas's Font. Every measurement and every TextOut reads it at the moment of the
 * call, so a font change must come before measuring the text it is meant for. Begin must succeed
 * before anything is drawn, and End or the destructor closes the document.
 */
#include "shell/Printing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <cmath>

namespace {
constexpr double kA4WidthInches = 8.268; // 210 mm
} // namespace

int RoundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which by default is to nearest with ties to
    // even: 2.5 gives 2, 3.5 gives 4, -0.5 gives 0.
    return int(std::nearbyint(value));
}

double PrintableWidth(TPrintCanvas& canvas)
{
    // At 600 dpi the A4 width is 8.268 × 600 = 4960.8 pixels; on a 4800-pixel page the result is
    // 4800, and on a 5000-pixel page it is 4960.8.
    const double a4 = kA4WidthInches * canvas.ResolutionX();
    return a4 < canvas.PageWidth() ? a4 : double(canvas.PageWidth());
}

int PageBreakReserve(TPrintCanvas& canvas, const QString& text, uint8_t alignment)
{
    if (alignment <= 2)
        return canvas.TextHeight(text);
    if (alignment == 6)
        return canvas.TextHeight(text) / 2;
    return 0; // bottom-aligned texts end at y; above 6 nothing is drawn
}

void TextPrint(TPrintCanvas& canvas, double& y, const QString& text, double x, uint8_t alignment)
{
    const double width = PrintableWidth(canvas);
    const int reserve = PageBreakReserve(canvas, text, alignment);
    // The test comes before drawing, so the text goes to the top of the new
    // page.
    if (y > canvas.PageHeight() - RoundHalfEven(2.0 * reserve)) {
        y = RoundHalfEven(0.02 * canvas.PageHeight());
        canvas.NewPage();
    }
    // The page break above happens even for an alignment that draws nothing.
    if (alignment > 6)
        return;
    const int textWidth = canvas.TextWidth(text);
    const int textHeight = canvas.TextHeight(text);
    int dx = 0;
    if (alignment == 1 || alignment == 4)
        dx = textWidth;
    else if (alignment == 2 || alignment == 5 || alignment == 6)
        dx = textWidth / 2;
    int dy = 0;
    if (alignment >= 3 && alignment <= 5)
        dy = textHeight;
    else if (alignment == 6)
        dy = textHeight / 2;
    // x is a percentage: 50 % of 4800 pixels gives px = 2400, and a centred text 600 wide then
    // starts at 2100.
    const int px = RoundHalfEven(x * width / 100.0);
    canvas.TextOut(px - dx, RoundHalfEven(y - dy), text);
}

int UpravFontSize(TPrintCanvas& canvas, int size)
{
    // The canvas keeps the unscaled size; the scaled one only takes effect when the caller stores
    // the return value in Font.Size, as PrintHeading does.
    canvas.Font.Size = size;
    const double pageWidth = canvas.PageWidth();
    const double resolution = canvas.ResolutionX();
    // A 3000-pixel page at 600 dpi is 5 inches wide, so 11 points become round(11 × 5 / 8.268) =
    // round(6.65) = 7.
    if (pageWidth / resolution < kA4WidthInches)
        return RoundHalfEven(size * pageWidth / (resolution * kA4WidthInches));
    return size;
}

void RegisterPrintFontSubstitutes()
{
    // Registering a substitute only affects fonts looked up afterwards, so this must run before
    // the first printout.
    QFont::insertSubstitutions(PrintSans, {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(PrintSerif, {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
}

int PrintHeading(TPrintCanvas& canvas, double& y, const TPrintHeading& heading)
{
    TPrintFont& font = canvas.Font;
    font.Family = PrintSans;
    font.Bold = true;
    font.Italic = false;
    font.Underline = false;
    font.Size = UpravFontSize(canvas, 11);
    // The line height is measured in bold 11-point sans, already scaled, before the date is
    // printed. All the head's spacing is counted in this height.
    const int lineHeight = canvas.TextHeight(QStringLiteral("HkjiL"));
    // Example: with TopMargin 0.02 on a 7000-pixel page and a line height of 50, y = 140 + 50 =
    // 190 before the DateLines lines are added.
    y = RoundHalfEven(heading.TopMargin * canvas.PageHeight()) + lineHeight;
    y += RoundHalfEven(heading.DateLines * lineHeight);
    TextPrint(canvas, y, heading.DateLine, 90, 1);

    font.Family = PrintSerif;
    font.Size = UpravFontSize(canvas, heading.TitleSize);
    font.Underline = true;
    y += RoundHalfEven(1.7 * lineHeight);
    TextPrint(canvas, y, heading.Title, 50, 2);
    // The title's height is measured in its own serif at TitleSize, so y ends just below the title
    // whatever its size.
    y += canvas.TextHeight(heading.Title);

    font.Family = PrintSans;
    font.Size = UpravFontSize(canvas, 11);
    return lineHeight;
}

// The painter is owned through a raw pointer and is deleted only in the destructor; it stays
// inactive until Begin.
TPrinterCanvas::TPrinterCanvas(QPrinter& printer) : printer_(printer), painter_(new QPainter) {}

TPrinterCanvas::~TPrinterCanvas()
{
    // Ends a document that was begun but never given End, so the printer still receives it before
    // the painter goes.
    if (painter_->isActive())
        painter_->end();
    delete painter_;
}

bool TPrinterCanvas::Begin()
{
    if (!painter_->begin(&printer_))
        return false;
    // Rectangle draws outlines only, so no brush is set from the start.
    painter_->setBrush(Qt::NoBrush);
    return true;
}

void TPrinterCanvas::End()
{
    painter_->end();
}

int TPrinterCanvas::PageWidth() const
{
    return printer_.width();
}

int TPrinterCanvas::PageHeight() const
{
    return printer_.height();
}

int TPrinterCanvas::ResolutionX() const
{
    return printer_.logicalDpiX();
}

int TPrinterCanvas::ResolutionY() const
{
    return printer_.logicalDpiY();
}

QFont TPrinterCanvas::CurrentFont() const
{
    QFont font(Font.Family);
    // A size of zero or below is raised to 1 point, so UpravFontSize rounding down on a very
    // narrow page still yields a usable font.
    font.setPointSize(Font.Size > 0 ? Font.Size : 1);
    font.setBold(Font.Bold);
    font.setItalic(Font.Italic);
    font.setUnderline(Font.Underline);
    return font;
}

// Widths and heights on the printer come from the printer's own metrics,
// never from the screen's.
int TPrinterCanvas::TextWidth(const QString& text)
{
    return QFontMetrics(CurrentFont(), &printer_).horizontalAdvance(text);
}

int TPrinterCanvas::TextHeight(const QString&)
{
    // The text is not used: every string in a given font gets the same height, the font's full
    // line height.
    return QFontMetrics(CurrentFont(), &printer_).height();
}

void TPrinterCanvas::UseFont()
{
    const QFont font = CurrentFont();
    // The font is applied only when it differs from the painter's current one, avoiding a font
    // change on each TextOut.
    if (painter_->font() != font)
        painter_->setFont(font);
}

void TPrinterCanvas::UsePen()
{
    QPen pen(Qt::black);
    // The width is in the painter's units; no transform is set, so these are printer pixels, and 1
    // is very thin at high resolution.
    pen.setWidth(PenWidth);
    pen.setCosmetic(false);
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
}

void TPrinterCanvas::TextOut(int x, int y, const QString& text)
{
    UseFont();
    // UsePen may have left a wider pen; text is always drawn with a plain black pen.
    painter_->setPen(Qt::black);
    // QPainter draws a text on its baseline; the callers place its top.
    painter_->drawText(x, y + QFontMetrics(CurrentFont(), &printer_).ascent(), text);
}

void TPrinterCanvas::NewPage()
{
    printer_.newPage();
}

void TPrinterCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    UsePen();
    painter_->drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)));
}

void TPrinterCanvas::Line(int x1, int y1, int x2, int y2)
{
    UsePen();
    painter_->drawLine(x1, y1, x2, y2);
}

// Placing texts on the printer page: the printable width, the seven
// alignments with their page breaks, and the font scaling of narrow pages.

#include "shell/Printing.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace {

TEST(TextPrintTest, PercentOfTheA4LimitedWidthAtTheHorizontalResolution)
{
    struct Case {
        int pageWidth, resolutionX, resolutionY;
        double x;
        int expectedLeft;
    } cases[] = {
        {2400, 300, 300, 50, 1200}, // narrower than A4: 100 % is the page
        {2550, 300, 300, 50, 1240}, // wider: 100 % is 8.268 in = 2480.4 px
        {2550, 300, 600, 50, 1240}, // the width is horizontal, whatever the vertical resolution
        {2401, 600, 600, 50, 1200}, // 1200.5 rounds to even
        {2400, 300, 300, 0, 0},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas(c.pageWidth, 3000, c.resolutionX, c.resolutionY);
        double y = 100;
        TextPrint(canvas, y, QString(), c.x, 0);
        ASSERT_EQ(canvas.Texts.size(), 1u);
        EXPECT_EQ(canvas.Texts[0].x, c.expectedLeft) << c.pageWidth << " px at " << c.resolutionX << " dpi";
    }
}

TEST(TextPrintTest, AlignmentsPlaceTheTextAndBreakThePageBeforeDrawing)
{
    // A 2400 px page at 300 dpi, 3000 px high; "abcd" is 80 px wide, x is
    // 50 % = pixel 1200.
    struct Case {
        uint8_t alignment;
        int height;
        double y;
        int x, top, page;
        double yAfter;
    } cases[] = {
        {0, 50, 2900, 1200, 2900, 1, 2900}, // two text heights above the bottom: this page
        {0, 50, 2901, 1200, 60, 2, 60},     // less: a new page, at 2 % of its height
        {1, 50, 100, 1120, 100, 1, 100},
        {2, 50, 100, 1160, 100, 1, 100},
        {3, 50, 3000, 1200, 2950, 1, 3000}, // bottom at y: breaks only past the page
        {3, 50, 3001, 1200, 10, 2, 60},
        {4, 50, 100, 1120, 50, 1, 100},
        {5, 50, 100, 1160, 50, 1, 100},
        {6, 51, 2950, 1160, 2925, 1, 2950}, // half a text height of 51 is 25
        {6, 51, 2951, 1160, 35, 2, 60},
        {6, 51, 100.5, 1160, 76, 1, 100.5}, // 75.5 rounds to even
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas(2400, 3000, 300);
        canvas.DefaultHeight = c.height;
        double y = c.y;
        TextPrint(canvas, y, QStringLiteral("abcd"), 50, c.alignment);
        SCOPED_TRACE(testing::Message() << "alignment " << int(c.alignment) << " at y " << c.y);
        ASSERT_EQ(canvas.Texts.size(), 1u);
        EXPECT_EQ(canvas.Texts[0].x, c.x);
        EXPECT_EQ(canvas.Texts[0].y, c.top);
        EXPECT_EQ(canvas.Texts[0].page, c.page);
        EXPECT_EQ(y, c.yAfter);
    }
}

TEST(TextPrintTest, AlignmentAboveSixDrawsNothingAndBreaksOnlyPastThePage)
{
    RecordingCanvas canvas(2400, 3000, 300);
    canvas.DefaultHeight = 50;
    double y = 3000;
    TextPrint(canvas, y, QStringLiteral("abcd"), 50, 7);
    EXPECT_EQ(canvas.Page, 1);
    EXPECT_EQ(y, 3000);
    y = 3001;
    TextPrint(canvas, y, QStringLiteral("abcd"), 50, 7);
    EXPECT_EQ(canvas.Page, 2);
    EXPECT_EQ(y, 60);
    EXPECT_TRUE(canvas.Texts.empty());
}

TEST(UpravFontSizeTest, ScalesSizesOnPagesNarrowerThanA4)
{
    struct Case {
        int pageWidth, resolutionX, resolutionY, size, expected;
    } cases[] = {
        {2400, 300, 300, 11, 11}, // 8.0 in: 10.64 rounds to 11
        {2400, 300, 300, 20, 19},
        {2400, 300, 600, 20, 19}, // the page's width is measured horizontally
        {2550, 300, 300, 20, 20}, // wider than A4: unchanged
        {2481, 300, 300, 22, 22},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas(c.pageWidth, 3000, c.resolutionX, c.resolutionY);
        EXPECT_EQ(UpravFontSize(canvas, c.size), c.expected) << c.pageWidth << " px, size " << c.size;
        EXPECT_EQ(canvas.Font.Size, c.size);
    }
}

} // namespace

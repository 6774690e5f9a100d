/*
 * Checks that FormatC formats printf-style with a point whatever separator is set, and that
 * LocalizeDecimal swaps the point for the separator set through SetLocaleDecimalSeparator.
 */
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

TEST(NumberFormat, FormatsInTheCLocaleAndLocalizesOnRequest)
{
    EXPECT_EQ(FormatC(" %.*g", 5, 1234.5678), QString(" 1234.6"));
    EXPECT_EQ(FormatC("%.8d.qdf", 1234), QString("00001234.qdf"));
    EXPECT_EQ(FormatC("%s", std::string(300, 'x').c_str()).size(), 300);
    SetLocaleDecimalSeparator(QChar(','));
    EXPECT_EQ(LocaleDecimalSeparator(), QChar(','));
    EXPECT_EQ(LocalizeDecimal(FormatC("%.1f", -0.25)), QString("-0,2"));
    SetLocaleDecimalSeparator(QChar('.'));
    EXPECT_EQ(LocalizeDecimal("1.5"), QString("1.5"));
}

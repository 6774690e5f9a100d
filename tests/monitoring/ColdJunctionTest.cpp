// The connection code of the cold-junction reading, from parameter 112's
// answer, and the texts of its label.

#include "model/Konverze.h"
#include "monitoring/ColdJunction.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

TEST(ColdJunction, ConnectionCodeIsTheLowWordAndZeroBasedBeforeFirmware170)
{
    struct Case {
        int32_t wire;
        int firmware;
        int code;
    } cases[] = {
        {6, 160, 7},       {6, 169, 7},      {6, 170, 6},         {7, 190, 7},
        {0x7A0006, 190, 6}, // the bits above the 16 the answer filled are left over
        {-65530, 174, 6},   // 0xFFFF0006
        {0x10005, 160, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CjConnectionCode(c.wire, c.firmware), c.code) << c.wire << " on " << c.firmware;
}

TEST(ColdJunction, LabelsUseTheSystemsDecimalSeparator)
{
    SetLocaleDecimalSeparator(QChar(','));
    EXPECT_EQ(CjMeasuredText(Pt1000Resistance(23.4)), QString::fromUtf8("23,4 °C"));
    EXPECT_EQ(CjConstantText(1077.935), QString::fromUtf8("20,0 °C - constant"));
    EXPECT_EQ(CjMeasuredText(std::nullopt), QString::fromUtf8("°C"));
    SetLocaleDecimalSeparator(std::nullopt);
}

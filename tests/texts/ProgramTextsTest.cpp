#include "texts/Retezce.h"

#include <gtest/gtest.h>

#include <set>

// Texts are numbered by hand in several places of the program; a number
// given twice would silently lose one of the texts.
TEST(ProgramTexts, EveryIdIsGivenOnceAndNoneIsOneThePlatformKeeps)
{
    std::set<int> seen;
    for (int id : BuiltInTextIds()) {
        EXPECT_TRUE(seen.insert(id).second) << "id " << id << " is given twice";
        EXPECT_NE(id, 64975);
        EXPECT_NE(id, 65280);
        EXPECT_FALSE(ProgramText(id).isEmpty()) << id;
    }
}

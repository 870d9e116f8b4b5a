#include <engine/stepping.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace kalvora;

struct StepCase
{
    int value;
    bool up;
    int expected;
};

TEST(SecondsSettings, StepsKeepTheValueAtLeastOne)
{
    const StepCase cases[] = {
        {5, true, 6},   {5, false, 4},  {2, false, 1},
        {1, false, 1},  {1, true, 2},   {INT_MAX - 1, true, INT_MAX},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + (c.up ? " +" : " -"));
        EXPECT_EQ(c.up ? stepUp(c.value) : stepDown(c.value), c.expected);
    }
}

TEST(SecondsSettings, PlusPastTheIntegerRangeIsAnOverflow)
{
    try {
        stepUp(INT_MAX);
        FAIL() << "no overflow raised";
    } catch (const IntegerOverflowError &e) {
        EXPECT_STREQ(e.what(), "Dépassement de capacité d'un entier");
    }
    EXPECT_THROW(stepDown(INT_MIN), IntegerOverflowError);
}

TEST(SecondsSettings, DecimalConversion)
{
    const std::pair<std::string, int> good[] = {
        {"5", 5}, {"0", 0}, {"+7", 7}, {"-3", -3}, {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
    };
    for (const auto &[text, value] : good) {
        SCOPED_TRACE(text);
        EXPECT_EQ(toInteger(text), value);
    }
    for (const std::string bad : {"", " 5", "5 ", "5a", "abc", "2147483648", "+", "-", "1.5", "+-5", "-+5", "++5", "--5"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(toInteger(bad), ConversionError);
    }
}

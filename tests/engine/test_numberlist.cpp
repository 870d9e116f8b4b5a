#include <engine/numberlist.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using kalvora::NumberList;
using kalvora::ListIndexError;

namespace {

NumberList listOf(const std::vector<int> &numbers)
{
    NumberList list;
    for (int number : numbers)
        list.append(number);
    return list;
}

} // namespace

TEST(NumberList, appendedNumbersKeepTheirOrderAndAreReadByZeroBasedIndex)
{
    const NumberList list = listOf({42, 7, 90});
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.at(0), 42);
    EXPECT_EQ(list.at(1), 7);
    EXPECT_EQ(list.at(2), 90);
}

TEST(NumberList, deleteMovesTheLaterNumbersUpByOne)
{
    struct Case {
        int index;
        std::vector<int> left;
    };
    const Case cases[] = {
        {0, {20, 30, 40}},
        {1, {10, 30, 40}},
        {3, {10, 20, 30}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("delete at " + std::to_string(c.index));
        NumberList list = listOf({10, 20, 30, 40});
        list.removeAt(c.index);
        EXPECT_EQ(list.numbers(), c.left);
    }
}

TEST(NumberList, clearEmptiesAndTheListCanBeRefilled)
{
    NumberList list = listOf({1, 2});
    list.clear();
    EXPECT_TRUE(list.isEmpty());
    list.append(3);
    EXPECT_EQ(list.numbers(), std::vector<int>{3});
}

// The message is what the operator reads in the error box, so it is pinned
// byte for byte, the index included as given (negative ones too).
TEST(NumberList, readOrDeleteOutsideTheNumbersThrowsTheIndexErrorAndChangesNothing)
{
    struct Case {
        std::vector<int> numbers;
        int index;
        const char *message;
    };
    const Case cases[] = {
        {{}, 0, "Index de liste hors limites (0)"},
        {{}, -1, "Index de liste hors limites (-1)"},
        {{1, 2, 3}, 3, "Index de liste hors limites (3)"},
        {{1, 2, 3}, 90, "Index de liste hors limites (90)"},
        {{1, 2, 3}, -1, "Index de liste hors limites (-1)"},
        {{1}, INT_MIN, "Index de liste hors limites (-2147483648)"},
        {{1}, INT_MAX, "Index de liste hors limites (2147483647)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        NumberList list = listOf(c.numbers);
        for (const bool remove : {false, true}) {
            SCOPED_TRACE(remove ? "delete" : "read");
            try {
                if (remove)
                    list.removeAt(c.index);
                else
                    static_cast<void>(list.at(c.index));
                ADD_FAILURE() << "no error raised";
            } catch (const ListIndexError &error) {
                EXPECT_STREQ(error.what(), c.message);
                EXPECT_EQ(error.index(), c.index);
            }
            EXPECT_EQ(list.numbers(), c.numbers);
        }
    }
}

/*
 * Checks that a LineList behaves as a zero-based sequence of text lines through appending,
 * reading, deleting and clearing, and that an index outside it raises an error. The tests build
 * their lists with listOf and compare single lines or the whole contents from lines(). Indexes
 * outside the list come from a table, and each is tried as a read and then as a delete.
 */
#include "linelist.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using kalvora::LineList;
using kalvora::ListIndexError;

namespace {

LineList listOf(const std::vector<std::string> &lines)
{
    LineList list;
    for (const auto &line : lines)
        list.append(line);
    return list;
}

} // namespace

TEST(LineList, appendedLinesKeepTheirOrderAndAreReadByZeroBasedIndex)
{
    const LineList list = listOf({"42", "7", "90"});
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.at(0), "42");
    EXPECT_EQ(list.at(1), "7");
    EXPECT_EQ(list.at(2), "90");
}

TEST(LineList, deleteMovesTheLaterLinesUpByOne)
{
    struct Case {
        int index;
        std::vector<std::string> left;
    };
    // First, inner and last index: deleting at 1 from a, b, c, d leaves a, c, d, while deleting at
    // 3 leaves no later line to move.
    const Case cases[] = {
        {0, {"b", "c", "d"}},
        {1, {"a", "c", "d"}},
        {3, {"a", "b", "c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("delete at " + std::to_string(c.index));
        LineList list = listOf({"a", "b", "c", "d"});
        list.removeAt(c.index);
        EXPECT_EQ(list.lines(), c.left);
    }
}

TEST(LineList, clearEmptiesAndTheListCanBeRefilled)
{
    LineList list = listOf({"1", "2"});
    list.clear();
    EXPECT_TRUE(list.isEmpty());
    list.append("3");
    EXPECT_EQ(list.lines(), std::vector<std::string>{"3"});
}

// The message is what the operator reads in the error box, so it is pinned
// byte for byte, the index included as given (negative ones too).
TEST(LineList, readOrDeleteOutsideTheLinesThrowsTheIndexErrorAndChangesNothing)
{
    struct Case {
        std::vector<std::string> lines;
        int index;
        const char *message;
    };
    // An index equal to the count is already outside: 3 for three lines, and 0 for an empty list.
    // INT_MIN and INT_MAX show that the extremes are reported unaltered.
    const Case cases[] = {
        {{}, 0, "Index de liste hors limites (0)"},
        {{}, -1, "Index de liste hors limites (-1)"},
        {{"1", "2", "3"}, 3, "Index de liste hors limites (3)"},
        {{"1", "2", "3"}, 90, "Index de liste hors limites (90)"},
        {{"1", "2", "3"}, -1, "Index de liste hors limites (-1)"},
        {{"1"}, INT_MIN, "Index de liste hors limites (-2147483648)"},
        {{"1"}, INT_MAX, "Index de liste hors limites (2147483647)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        LineList list = listOf(c.lines);
        // Both passes share one list, so the delete starts from lines the failed read has just
        // been shown to leave alone.
        for (const bool remove : {false, true}) {
            SCOPED_TRACE(remove ? "delete" : "read");
            try {
                if (remove)
                    list.removeAt(c.index);
                else
                    static_cast<void>(list.at(c.index));
                // ADD_FAILURE records the failure without leaving the test, so the contents are
                // still compared below.
                ADD_FAILURE() << "no error raised";
            } catch (const ListIndexError &error) {
                EXPECT_STREQ(error.what(), c.message);
                EXPECT_EQ(error.index(), c.index);
            }
            EXPECT_EQ(list.lines(), c.lines);
        }
    }
}

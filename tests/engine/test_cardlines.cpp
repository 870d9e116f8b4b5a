#include <engine/cardlines.h>
#include <engine/series.h>
#include "scriptedrandom.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using kalvora::CardLine;
using kalvora::ClaimEntry;
using kalvora::DrawBasket;
using kalvora::LineRefusal;
using kalvora::Phase;
using Kind = LineRefusal::Kind;

namespace {

using kalvora::test::drawnList;

LineRefusal refusal(Kind kind, std::vector<int> numbers, std::vector<int> lines, int count = 0, std::string word = {})
{
    return {.kind = kind, .numbers = std::move(numbers), .lines = std::move(lines), .count = count, .word = std::move(word)};
}

} // namespace

// Every column on a carton holds its decade; 90 joins 80–89 in the last.
TEST(CardColumns, holdTheirDecadeAndNinetyIsInTheLast)
{
    const std::pair<int, int> cases[] = {{1, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {79, 7}, {80, 8}, {89, 8}, {90, 8}};
    for (const auto &[number, column] : cases)
        EXPECT_EQ(kalvora::columnOf(number), column) << number;
}

// What the card check's entry reads as, with a partie applied: lines when
// they are lines a carton can have, else the first fault with what it is
// about; without "/", five words are a line and any other count a set.
TEST(ClaimEntry, readsLinesAndRefusesThoseNoCartonCanHave)
{
    struct Case {
        const char *text;
        std::vector<CardLine> lines;          // read as these lines
        std::optional<LineRefusal> refusal;   // or refused so
        std::vector<int> set = {};            // or, with neither, read as this set
    };
    const Case cases[] = {
        // Lines a carton can have, in any order, blanks and commas anywhere.
        {"3 13 24 35 46", {{3, 13, 24, 35, 46}}, {}},
        {"46 3 35 13 24", {{3, 13, 24, 35, 46}}, {}},
        {" 3,13 ,, 24\t35 46 / ,1,12,23,34,45, ", {{3, 13, 24, 35, 46}, {1, 12, 23, 34, 45}}, {}},
        {"1 12 23 34 45/6 17 28 39 50/9 19 29 71 90",
         {{1, 12, 23, 34, 45}, {6, 17, 28, 39, 50}, {9, 19, 29, 71, 90}},
         {}},
        {"9 10 20 30 40", {{9, 10, 20, 30, 40}}, {}},
        {"1 12 23 34 90", {{1, 12, 23, 34, 90}}, {}},
        {"07 12 23 34 45", {{7, 12, 23, 34, 45}}, {}},
        // Two numbers in one column, named; 90 shares the last with 80–89.
        {"3 5 13 24 35", {}, refusal(Kind::SameColumn, {3, 5}, {1})},
        {"1 12 23 80 90", {}, refusal(Kind::SameColumn, {80, 90}, {1})},
        {"1 12 23 89 90", {}, refusal(Kind::SameColumn, {89, 90}, {1})},
        {"3 13 24 35 46 / 1 2 3 4 5", {}, refusal(Kind::SameColumn, {1, 2}, {2})},
        // A line without its 5 numbers.
        {"3 13 / 24 35 46", {}, refusal(Kind::WrongCount, {}, {1}, 2)},
        {"3 13 24 35 / 1 12 23 34 45", {}, refusal(Kind::WrongCount, {}, {1}, 4)},
        {"1 12 23 34 45 / 3 13 24 35 46 57", {}, refusal(Kind::WrongCount, {}, {2}, 6)},
        // "/" at either end or doubled leaves a line empty.
        {"3 13 24 35 46 /", {}, refusal(Kind::EmptyLine, {}, {2})},
        {"/ 3 13 24 35 46", {}, refusal(Kind::EmptyLine, {}, {1})},
        {"3 13 24 35 46 // 1 12 23 34 45", {}, refusal(Kind::EmptyLine, {}, {2})},
        {" / ", {}, refusal(Kind::EmptyLine, {}, {1})},
        // Repeats, on one line or on two.
        {"3 13 24 35 35", {}, refusal(Kind::Repeated, {35}, {1})},
        {"3 13 24 35 46 / 3 14 25 36 47", {}, refusal(Kind::OnTwoLines, {3}, {1, 2})},
        {"1 12 23 34 45 / 2 13 24 35 46 / 6 17 28 39 46", {}, refusal(Kind::OnTwoLines, {46}, {2, 3})},
        // Numbers out of 1–90 and words that are no numbers, named as typed.
        {"3 13 24 35 91", {}, refusal(Kind::OutOfRange, {91}, {})},
        {"0 13 24 35 46", {}, refusal(Kind::OutOfRange, {0}, {})},
        {"3 13 24 35 46 / 1 12 23 34 100", {}, refusal(Kind::OutOfRange, {100}, {})},
        {"3 13 x 35 46", {}, refusal(Kind::NotANumber, {}, {}, 0, "x")},
        {"3 13 24 35 -5", {}, refusal(Kind::NotANumber, {}, {}, 0, "-5")},
        {"3 13 / 24 99999999999999999999", {}, refusal(Kind::NotANumber, {}, {}, 0, "99999999999999999999")},
        // Too many lines: a carton has 3.
        {"1 12 23 34 45/2 13 24 35 46/6 17 28 39 50/7 18 29 60 70", {}, refusal(Kind::TooManyLines, {}, {}, 4)},
        // No "/" and not five words: a set, as without a partie.
        {"3 13 24 35", {}, {}, {3, 13, 24, 35}},
        {"3 13 24 35 46 57", {}, {}, {3, 13, 24, 35, 46, 57}},
        {"5", {}, {}, {5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("entry: \"") + c.text + "\"");
        const ClaimEntry entry = kalvora::parseClaim(c.text, true);
        if (c.refusal) {
            ASSERT_EQ(entry.kind, ClaimEntry::Kind::Refused);
            EXPECT_EQ(entry.refusal, *c.refusal);
        } else if (!c.lines.empty()) {
            ASSERT_EQ(entry.kind, ClaimEntry::Kind::Lines);
            EXPECT_EQ(entry.lines, c.lines);
        } else {
            ASSERT_EQ(entry.kind, ClaimEntry::Kind::Set);
            EXPECT_TRUE(entry.set.valid());
            EXPECT_EQ(entry.set.numbers, c.set);
        }
    }
}

// With no partie applied the entry is parseCard's set of numbers, five
// numbers included, and "/" is refused as a word that is no number.
TEST(ClaimEntry, withNoPartieIsParseCardsSetOfNumbers)
{
    for (const char *text : {"3 13 24 35 46", "3 5 13 24 35", "3 13 24 35 35", "3 13 / 24 35 46", ""}) {
        SCOPED_TRACE(text);
        const ClaimEntry entry = kalvora::parseClaim(text, false);
        ASSERT_EQ(entry.kind, ClaimEntry::Kind::Set);
        const kalvora::CardEntry today = kalvora::parseCard(text);
        EXPECT_EQ(entry.set.numbers, today.numbers);
        EXPECT_EQ(entry.set.refusal, today.refusal);
    }
    EXPECT_FALSE(kalvora::parseClaim("3 13 / 24 35 46", false).set.valid());
}

// Typed lines against the draw for each phase: won or not, what each line
// lacks, and whether the latest number is on a complete line.
TEST(PhaseVerdict, judgesEachPhaseOnTheTypedLines)
{
    const CardLine first = {3, 13, 24, 35, 46};
    const CardLine second = {1, 12, 23, 34, 45};
    const CardLine third = {6, 17, 28, 39, 50};
    const CardLine shortOne = {3, 13, 24, 35, 47}; // 47 never out
    const std::vector<int> firstOut = {3, 13, 24, 35, 46};
    const std::vector<int> twoOut = {1, 12, 23, 34, 45, 3, 13, 24, 35, 46};
    const std::vector<int> allOut = {6, 17, 28, 39, 50, 1, 12, 23, 34, 45, 3, 13, 24, 35, 46};
    struct Case {
        const char *name;
        Phase phase;
        std::vector<CardLine> lines;
        std::vector<int> drawn; // in the order drawn
        bool enoughLines;
        bool won;
        std::vector<int> completeLines;
        bool latestOnCompleteLine;
    };
    const Case cases[] = {
        {"quine won on the latest", Phase::Quine, {first}, firstOut, true, true, {1}, true},
        {"quine one number short", Phase::Quine, {shortOne}, firstOut, true, false, {}, false},
        {"quine won, the latest elsewhere", Phase::Quine, {first}, {3, 13, 24, 35, 46, 90}, true, true, {1}, false},
        {"quine won on the second line typed", Phase::Quine, {shortOne, first}, firstOut, true, true, {2}, true},
        {"quine, nothing out", Phase::Quine, {first}, {}, true, false, {}, false},
        {"double quine on one line typed", Phase::DoubleQuine, {first}, firstOut, false, false, {1}, true},
        {"double quine won", Phase::DoubleQuine, {second, first}, twoOut, true, true, {1, 2}, true},
        {"double quine, one line complete", Phase::DoubleQuine, {shortOne, second}, twoOut, true, false, {2}, false},
        {"carton plein won", Phase::CartonPlein, {first, second, third}, allOut, true, true, {1, 2, 3}, true},
        {"carton plein won, the latest elsewhere", Phase::CartonPlein, {first, second, third},
         {3, 13, 24, 35, 46, 1, 12, 23, 34, 45, 6, 17, 28, 39, 50, 90}, true, true, {1, 2, 3}, false},
        {"carton plein one number short", Phase::CartonPlein, {shortOne, second, third}, allOut, true, false, {2, 3},
         false},
        {"carton plein on two lines typed", Phase::CartonPlein, {first, second}, twoOut, false, false, {1, 2}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DrawBasket draw = drawnList(c.drawn);
        const kalvora::PhaseVerdict verdict = kalvora::judgeLines(c.phase, c.lines, draw);
        EXPECT_EQ(verdict.phase, c.phase);
        EXPECT_EQ(verdict.linesNeeded, kalvora::linesToWin(c.phase));
        EXPECT_EQ(verdict.enoughLines, c.enoughLines);
        EXPECT_EQ(verdict.won, c.won);
        EXPECT_EQ(verdict.completeLines, c.completeLines);
        EXPECT_EQ(verdict.latestOnCompleteLine, c.latestOnCompleteLine);
        EXPECT_EQ(verdict.latest, draw.latest());
        ASSERT_EQ(verdict.lines.size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const kalvora::LineVerdict &line = verdict.lines[i];
            EXPECT_EQ(line.numbers, c.lines[i]);
            std::vector<int> drawn, missing;
            for (const int number : c.lines[i])
                (draw.drawn().contains(number) ? drawn : missing).push_back(number);
            EXPECT_EQ(line.drawn, drawn) << "line " << i + 1;
            EXPECT_EQ(line.missing, missing) << "line " << i + 1;
        }
    }
}

// The lines the entry reads are judged as typed: "3 13 24 35 47" is no
// quine with 3 13 24 35 46 out, 47 missing.
TEST(PhaseVerdict, ofAnEntryNamesTheMissingNumber)
{
    const DrawBasket draw = drawnList({3, 13, 24, 35, 46});
    const ClaimEntry entry = kalvora::parseClaim("3 13 24 35 47", true);
    ASSERT_EQ(entry.kind, ClaimEntry::Kind::Lines);
    const kalvora::PhaseVerdict verdict = kalvora::judgeLines(Phase::Quine, entry.lines, draw);
    EXPECT_FALSE(verdict.won);
    EXPECT_EQ(verdict.lines.at(0).missing, std::vector<int>{47});
    EXPECT_EQ(verdict.latest, 46);
}

// "*" or "n" before a card's number names that card, partie or not: its
// number when it checks, else why it names none, with the number as typed.
TEST(ClaimEntry, readsACardsNumberAfterAStarOrAnN)
{
    using Problem = kalvora::CardNumberProblem;
    struct Case {
        const char *text;
        std::optional<int> place; // the card named
        std::optional<Problem> problem;
        const char *typed;
    };
    const Case cases[] = {
        {"*356", 35, {}, "356"},
        {"n356", 35, {}, "356"},
        {"N356", 35, {}, "356"},
        {"  * 356 ", 35, {}, "356"},
        {"*37", 3, {}, "37"},
        {"*1234", 123, {}, "1234"},
        {"*1235", {}, Problem::CheckDigit, "1235"},
        {"*1243", {}, Problem::CheckDigit, "1243"},
        {"*", {}, Problem::NotDigits, ""},
        {"*12 34", {}, Problem::NotDigits, "12 34"},
        {"n3 13", {}, Problem::NotDigits, "3 13"},
        {"*0", {}, Problem::OutOfSeries, "0"},
        // Past the last card a series holds.
        {"*60012", {}, Problem::OutOfSeries, "60012"},
    };
    ASSERT_EQ(kalvora::CardNumber(6001).text(), "60012");
    for (const bool partie : {true, false})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string("entry: \"") + c.text + "\"" + (partie ? " in a partie" : ""));
            const ClaimEntry entry = kalvora::parseClaim(c.text, partie);
            ASSERT_EQ(entry.kind, ClaimEntry::Kind::CardNumber);
            EXPECT_EQ(entry.cardTyped, c.typed);
            EXPECT_EQ(entry.card.valid(), c.place.has_value());
            if (c.place) {
                EXPECT_EQ(entry.card.number->place(), *c.place);
            }
            EXPECT_EQ(entry.card.problem, c.problem);
        }
    // A number anywhere but first is no card's number.
    EXPECT_EQ(kalvora::parseClaim("3 *356", true).kind, ClaimEntry::Kind::Set);
}

// A card by number gives judgeLines the series' card, its 3 lines as the
// series deals them.
TEST(PhaseVerdict, judgesACardByNumberOnTheSeriesCard)
{
    const std::string seven = "ABCDEFG";
    const kalvora::SeriesCode code = *kalvora::parseSeriesCode(seven + kalvora::seriesCheckCharacter(seven)).code;
    const kalvora::CardNumber number(3);
    const auto dealt = kalvora::seriesCardLines(code, number);
    const std::vector<CardLine> lines = kalvora::cardLines(code, number);
    ASSERT_EQ(lines, std::vector<CardLine>(dealt.begin(), dealt.end()));
    const std::vector<int> firstLine(lines[0].begin(), lines[0].end());
    const kalvora::PhaseVerdict quine = kalvora::judgeLines(Phase::Quine, lines, drawnList(firstLine));
    EXPECT_TRUE(quine.won);
    EXPECT_TRUE(quine.latestOnCompleteLine);
    EXPECT_FALSE(kalvora::judgeLines(Phase::DoubleQuine, lines, drawnList(firstLine)).won);
}

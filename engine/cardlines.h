#pragma once

// A claimed card typed by its lines and judged for the phase being played.
//
// A carton has 3 lines and 9 columns, 5 numbers in each line, and column c
// (0 to 8) holds its decade: 1–9, 10–19, …, 70–79, and 80–90 in the last.
// The operator types the claimed lines separated by "/": one line for a
// quine, two for a double quine, all three for a carton plein. A line that
// no carton can have is refused with its reason, as a kind and the numbers
// it is about; the window writes the words.
//
// The same verdict judges the lines of a card found by its number ("*356"
// or "n356") in the evening's series of numbered cards.

#include "basket.h"
#include "cardcheck.h"
#include "partie.h"
#include "planche.h"
#include "seriescode.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kalvora {

// One line of a carton (CardColumns, CardLines, LineLength and columnOf in
// planche.h): 5 numbers from 1 to 90, each in its own column, ascending (and
// so from the left column to the right).
using CardLine = Card::Line;

// Why typed lines are no lines of a carton.
struct LineRefusal
{
    enum class Kind {
        NotANumber,   // `word` is not a number at all ("x", "-5", "3;4")
        OutOfRange,   // numbers {n}: a number not from 1 to 90
        TooManyLines, // count: more than 3 lines were typed
        EmptyLine,    // lines {k}: line k holds nothing ("/" at an end, or doubled)
        Repeated,     // numbers {n}, lines {k}: n typed twice on line k
        WrongCount,   // lines {k}, count: line k has `count` numbers, not 5
        SameColumn,   // numbers {a, b}, lines {k}: a and b share a column on line k
        OnTwoLines,   // numbers {n}, lines {j, k}: n typed on lines j and k
    };
    Kind kind = Kind::NotANumber;
    std::vector<int> numbers; // ascending
    std::vector<int> lines;   // 1 for the first line typed; ascending
    int count = 0;
    std::string word; // the word as typed, for NotANumber only

    bool operator==(const LineRefusal &) const = default;
};

// What the card check's entry holds, read for the window.
struct ClaimEntry
{
    enum class Kind {
        Set,     // a set of numbers, checked as a set (`set`, which may carry its own refusal)
        Lines,   // 1 to 3 lines of a carton (`lines`)
        Refused, // lines that cannot exist (`refusal`)
        // A card named by its number ("*1234", "n1234"): `card`, its number
        // or why it is no card's, and `cardTyped`, the number as typed.
        CardNumber,
    };
    Kind kind = Kind::Set;
    CardEntry set;
    std::vector<CardLine> lines;
    LineRefusal refusal;
    CardNumberEntry card;
    std::string cardTyped;
};

// The card check's one entry point. Numbers are separated by blanks or
// commas, any number of them, at either end too.
//
// An entry that starts with "*" or "n" (blanks before it aside) names a card
// by its number, partie or not: the rest is its number (parseCardNumber, up
// to the last card of a series).
//
// Otherwise, with no partie applied, the entry is a set of numbers (parseCard:
// a "/" is no number and is refused). With a partie applied, an entry with
// "/" is lines; one without "/" is a line when it holds exactly five words,
// and a set otherwise. Lines are refused, with the first fault found, in
// this order: a word that is no number from 1 to 90 (in the order typed),
// more than 3 lines, then each line in turn (empty, a number repeated, not
// 5 numbers, two numbers in one column: the two smallest of the leftmost
// such column), then a number on two lines.
ClaimEntry parseClaim(const std::string &text, bool partieApplied);

// One typed line against the draw.
struct LineVerdict
{
    CardLine numbers{};
    std::vector<int> drawn;   // of them, already out, ascending
    std::vector<int> missing; // not out yet, ascending

    bool complete() const { return missing.empty(); }
    bool operator==(const LineVerdict &) const = default;
};

// Typed lines judged for a phase.
struct PhaseVerdict
{
    Phase phase = Phase::Quine;
    // Lines the phase needs, typed and complete: 1, 2 or 3.
    int linesNeeded = 1;
    // At least as many lines typed as the phase needs complete; when not,
    // the phase cannot be won on these lines, whatever is out.
    bool enoughLines = false;
    bool won = false;
    std::vector<LineVerdict> lines; // in the order typed
    std::vector<int> completeLines; // 1 for the first line typed; ascending
    std::optional<int> latest;      // the latest number drawn; none before the first
    // The latest number drawn is on a complete line: the card won on it.
    bool latestOnCompleteLine = false;

    bool operator==(const PhaseVerdict &) const = default;
};

// `lines` as parseClaim gives them (no number on two lines) against the draw
// as it is now: a quine is won by one complete line, a double quine by two,
// a carton plein by three (its 15 numbers out).
PhaseVerdict judgeLines(Phase phase, const std::vector<CardLine> &lines, const DrawBasket &draw);

// The lines of card `number` of the series of `code`, as judgeLines takes
// them: a card by number is judged exactly as typed lines are.
std::vector<CardLine> cardLines(const SeriesCode &code, const CardNumber &number);

} // namespace kalvora

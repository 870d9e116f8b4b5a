#include "cardlines.h"

#include "ballnumber.h"
#include "series.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace kalvora {

namespace {

constexpr char LineSeparator = '/';
// Digits that still make an int, so that an out-of-range number is named.
constexpr std::size_t NamedDigits = 9;


std::vector<std::string> segmentsOf(const std::string &text)
{
    std::vector<std::string> segments;
    std::size_t from = 0;
    for (;;) {
        const std::size_t slash = text.find(LineSeparator, from);
        segments.push_back(text.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos)
            return segments;
        from = slash + 1;
    }
}

// A word that is no ball's number: out of range when it is digits only and
// short enough to name, otherwise not a number.
LineRefusal badWord(const std::string &word)
{
    const bool digits =
        std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    const std::size_t significant = word.find_first_not_of('0');
    if (digits && (significant == std::string::npos || word.size() - significant <= NamedDigits)) {
        const int number = significant == std::string::npos ? 0 : std::stoi(word.substr(significant));
        return {.kind = LineRefusal::Kind::OutOfRange, .numbers = {number}, .lines = {}, .count = 0, .word = {}};
    }
    return {.kind = LineRefusal::Kind::NotANumber, .numbers = {}, .lines = {}, .count = 0, .word = word};
}

ClaimEntry refused(LineRefusal refusal)
{
    ClaimEntry entry;
    entry.kind = ClaimEntry::Kind::Refused;
    entry.refusal = std::move(refusal);
    return entry;
}

// Line `line` (1 for the first) as typed, its words all numbers: the
// refusal of the first fault found, if any.
std::optional<LineRefusal> lineFault(std::vector<int> numbers, int line)
{
    using Kind = LineRefusal::Kind;
    if (numbers.empty())
        return LineRefusal{.kind = Kind::EmptyLine, .numbers = {}, .lines = {line}, .count = 0, .word = {}};
    std::sort(numbers.begin(), numbers.end());
    if (const auto twice = std::adjacent_find(numbers.begin(), numbers.end()); twice != numbers.end())
        return LineRefusal{.kind = Kind::Repeated, .numbers = {*twice}, .lines = {line}, .count = 0, .word = {}};
    if (numbers.size() != static_cast<std::size_t>(LineLength))
        return LineRefusal{
            .kind = Kind::WrongCount, .numbers = {}, .lines = {line}, .count = static_cast<int>(numbers.size()), .word = {}};
    // Ascending numbers have ascending columns: two in one column are neighbours.
    const auto shared =
        std::adjacent_find(numbers.begin(), numbers.end(), [](int a, int b) { return columnOf(a) == columnOf(b); });
    if (shared != numbers.end())
        return LineRefusal{
            .kind = Kind::SameColumn, .numbers = {shared[0], shared[1]}, .lines = {line}, .count = 0, .word = {}};
    return std::nullopt;
}

ClaimEntry readLines(const std::vector<std::string> &segments)
{
    using Kind = LineRefusal::Kind;
    std::vector<std::vector<int>> typed;
    for (const std::string &segment : segments) {
        std::vector<int> &numbers = typed.emplace_back();
        for (const std::string &word : cardWords(segment)) {
            const std::optional<int> number = ballNumber(word);
            if (!number)
                return refused(badWord(word));
            numbers.push_back(*number);
        }
    }
    if (typed.size() > static_cast<std::size_t>(CardLines))
        return refused(
            {.kind = Kind::TooManyLines, .numbers = {}, .lines = {}, .count = static_cast<int>(typed.size()), .word = {}});

    ClaimEntry entry;
    entry.kind = ClaimEntry::Kind::Lines;
    std::array<int, BallCount + 1> seenOn{}; // the line each number was first seen on
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        if (std::optional<LineRefusal> fault = lineFault(typed[i], line))
            return refused(std::move(*fault));
        CardLine &numbers = entry.lines.emplace_back();
        std::copy(typed[i].begin(), typed[i].end(), numbers.begin());
        std::sort(numbers.begin(), numbers.end());
    }
    for (std::size_t i = 0; i < entry.lines.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        for (const int number : entry.lines[i]) {
            int &first = seenOn[static_cast<std::size_t>(number)];
            if (first != 0)
                return refused(
                    {.kind = Kind::OnTwoLines, .numbers = {number}, .lines = {first, line}, .count = 0, .word = {}});
            first = line;
        }
    }
    return entry;
}

} // namespace

ClaimEntry parseClaim(const std::string &text, bool partieApplied)
{
    const std::size_t first = text.find_first_not_of(" \t,");
    if (first != std::string::npos && (text[first] == '*' || text[first] == 'n' || text[first] == 'N')) {
        ClaimEntry entry;
        entry.kind = ClaimEntry::Kind::CardNumber;
        entry.cardTyped = text.substr(first + 1);
        const std::size_t from = entry.cardTyped.find_first_not_of(" \t");
        const std::size_t to = entry.cardTyped.find_last_not_of(" \t");
        entry.cardTyped = from == std::string::npos ? std::string() : entry.cardTyped.substr(from, to - from + 1);
        entry.card = parseCardNumber(entry.cardTyped, SeriesMaxCards);
        return entry;
    }
    const bool hasLines = text.find(LineSeparator) != std::string::npos;
    if (partieApplied && (hasLines || cardWords(text).size() == static_cast<std::size_t>(LineLength)))
        return readLines(segmentsOf(text));
    ClaimEntry entry;
    entry.kind = ClaimEntry::Kind::Set;
    entry.set = parseCard(text);
    return entry;
}

PhaseVerdict judgeLines(Phase phase, const std::vector<CardLine> &lines, const DrawBasket &draw)
{
    PhaseVerdict verdict;
    verdict.phase = phase;
    verdict.linesNeeded = linesToWin(phase);
    verdict.enoughLines = static_cast<int>(lines.size()) >= verdict.linesNeeded;
    verdict.latest = draw.latest();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        LineVerdict &judged = verdict.lines.emplace_back();
        judged.numbers = lines[i];
        std::sort(judged.numbers.begin(), judged.numbers.end());
        for (const int number : judged.numbers)
            (draw.drawn().contains(number) ? judged.drawn : judged.missing).push_back(number);
        if (!judged.complete())
            continue;
        verdict.completeLines.push_back(static_cast<int>(i) + 1);
        if (verdict.latest
            && std::find(judged.numbers.begin(), judged.numbers.end(), *verdict.latest) != judged.numbers.end())
            verdict.latestOnCompleteLine = true;
    }
    verdict.won = static_cast<int>(verdict.completeLines.size()) >= verdict.linesNeeded;
    return verdict;
}

std::vector<CardLine> cardLines(const SeriesCode &code, const CardNumber &number)
{
    const auto lines = seriesCardLines(code, number);
    return {lines.begin(), lines.end()};
}

} // namespace kalvora

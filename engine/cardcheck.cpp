#include "cardcheck.h"

#include "ballnumber.h"

#include <algorithm>
#include <cctype>

namespace kalvora {

namespace {

bool isSeparator(char c)
{
    return c == ',' || std::isspace(static_cast<unsigned char>(c));
}

} // namespace

std::vector<std::string> cardWords(const std::string &text)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        if (isSeparator(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

CardEntry parseCard(const std::string &text)
{
    CardEntry entry;
    for (const std::string &word : cardWords(text)) {
        const std::optional<int> number = ballNumber(word);
        if (!number) {
            entry.numbers.clear();
            entry.refusal = {.kind = CardRefusal::Kind::NotABallNumber, .word = word};
            return entry;
        }
        if (std::find(entry.numbers.begin(), entry.numbers.end(), *number) == entry.numbers.end())
            entry.numbers.push_back(*number);
    }
    if (entry.numbers.empty()) {
        entry.refusal = {.kind = CardRefusal::Kind::NoNumber};
    } else if (static_cast<int>(entry.numbers.size()) > CardMaxNumbers) {
        entry.refusal = {.kind = CardRefusal::Kind::TooMany, .count = static_cast<int>(entry.numbers.size())};
        entry.numbers.clear();
    }
    std::sort(entry.numbers.begin(), entry.numbers.end());
    return entry;
}

CardVerdict checkCard(const std::vector<int> &numbers, const DrawBasket &draw)
{
    CardVerdict verdict;
    verdict.total = static_cast<int>(numbers.size());
    for (int number : numbers) {
        if (draw.drawn().contains(number))
            ++verdict.drawnCount;
        else
            verdict.missing.push_back(number);
    }
    std::sort(verdict.missing.begin(), verdict.missing.end());
    verdict.latest = draw.latest();
    verdict.latestOnCard =
        verdict.latest && std::find(numbers.begin(), numbers.end(), *verdict.latest) != numbers.end();
    return verdict;
}

} // namespace kalvora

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

std::string joined(const std::vector<int> &numbers)
{
    std::string text;
    for (int number : numbers) {
        if (!text.empty())
            text += ", ";
        text += std::to_string(number);
    }
    return text;
}

} // namespace

CardEntry parseCard(const std::string &text)
{
    CardEntry entry;
    std::size_t at = 0;
    while (at < text.size()) {
        if (isSeparator(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        const std::string word = text.substr(at, end - at);
        at = end;
        const std::optional<int> number = ballNumber(word);
        if (!number) {
            entry.numbers.clear();
            entry.error = notABallNumber(word);
            return entry;
        }
        if (std::find(entry.numbers.begin(), entry.numbers.end(), *number) == entry.numbers.end())
            entry.numbers.push_back(*number);
    }
    if (entry.numbers.empty()) {
        entry.error = "Tapez de 1 à 15 numéros, séparés par des espaces ou des virgules.";
    } else if (static_cast<int>(entry.numbers.size()) > CardMaxNumbers) {
        entry.error = std::to_string(entry.numbers.size()) + " numéros : un carton en porte 15 au plus.";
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

std::string CardVerdict::text() const
{
    std::string text = std::to_string(drawnCount) + (drawnCount > 1 ? " numéros sur " : " numéro sur ")
                       + std::to_string(total) + (drawnCount > 1 ? " sont sortis" : " est sorti");
    text += missing.empty() ? "\nAucun numéro ne manque" : "\nManquent : " + joined(missing);
    if (!latest)
        text += "\nAucun numéro n'est encore sorti";
    else if (latestOnCard)
        text += "\nLe dernier numéro, " + std::to_string(*latest) + ", est sur le carton";
    else
        text += "\nLe dernier numéro, " + std::to_string(*latest) + ", n'est pas sur le carton";
    return text;
}

} // namespace kalvora

#include "cardcheck.h"

#include <algorithm>
#include <cctype>

namespace kalvora {

namespace {

bool isSeparator(char c)
{
    return c == ',' || std::isspace(static_cast<unsigned char>(c));
}

bool allDigits(const std::string &entry)
{
    return std::all_of(entry.begin(), entry.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string quoted(const std::string &entry)
{
    return "\u00AB\u00A0" + entry + "\u00A0\u00BB";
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
        // At most two digits after leading zeros keeps stoi in range.
        const std::size_t firstNonZero = word.find_first_not_of('0');
        const bool inRange = allDigits(word)
                             && (firstNonZero == std::string::npos || word.size() - firstNonZero <= 2)
                             && std::stoi(word) >= 1 && std::stoi(word) <= BallCount;
        if (!inRange) {
            entry.numbers.clear();
            entry.error = quoted(word) + " n'est pas un numéro de 1 à 90.";
            return entry;
        }
        const int number = std::stoi(word);
        if (std::find(entry.numbers.begin(), entry.numbers.end(), number) == entry.numbers.end())
            entry.numbers.push_back(number);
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

CardVerdict checkCard(const std::vector<int> &numbers, const LineList &drawn)
{
    CardVerdict verdict;
    verdict.total = static_cast<int>(numbers.size());
    for (int number : numbers) {
        if (drawn.contains(std::to_string(number)))
            ++verdict.drawnCount;
        else
            verdict.missing.push_back(number);
    }
    std::sort(verdict.missing.begin(), verdict.missing.end());
    if (!drawn.isEmpty()) {
        const std::string &latest = drawn.at(drawn.count() - 1);
        verdict.latestOnCard = std::any_of(numbers.begin(), numbers.end(),
                                           [&latest](int number) { return std::to_string(number) == latest; });
    }
    return verdict;
}

std::string CardVerdict::text(const LineList &drawn) const
{
    std::string text = std::to_string(drawnCount) + (drawnCount > 1 ? " numéros sur " : " numéro sur ")
                       + std::to_string(total) + (drawnCount > 1 ? " sont sortis" : " est sorti");
    text += missing.empty() ? "\nAucun numéro ne manque" : "\nManquent : " + joined(missing);
    if (drawn.isEmpty())
        text += "\nAucun numéro n'est encore sorti";
    else if (latestOnCard)
        text += "\nLe dernier numéro, " + drawn.at(drawn.count() - 1) + ", est sur le carton";
    else
        text += "\nLe dernier numéro, " + drawn.at(drawn.count() - 1) + ", n'est pas sur le carton";
    return text;
}

} // namespace kalvora

#pragma once

// Every rule of a planche, checked from its cells alone; the first broken
// rule, in words, or "" for a valid planche. Shared by the engine's tests
// and the printer's.

#include <engine/planche.h>

#include <array>
#include <string>

namespace kalvora::test {

inline std::string cardFault(const Card &card)
{
    for (int line = 0; line < CardLines; ++line) {
        int count = 0;
        for (int column = 0; column < CardColumns; ++column)
            count += card.cells[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)] != 0;
        if (count != LineLength)
            return "line " + std::to_string(line + 1) + " holds " + std::to_string(count) + " numbers";
    }
    for (int column = 0; column < CardColumns; ++column) {
        int count = 0;
        int above = 0;
        for (int line = 0; line < CardLines; ++line) {
            const int number = card.cells[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)];
            if (number == 0)
                continue;
            if (number < columnFirst(column) || number > columnLast(column))
                return std::to_string(number) + " in column " + std::to_string(column + 1);
            if (number <= above)
                return "column " + std::to_string(column + 1) + " does not go up: " + std::to_string(above)
                    + " above " + std::to_string(number);
            above = number;
            ++count;
        }
        if (count < 1 || count > 3)
            return "column " + std::to_string(column + 1) + " holds " + std::to_string(count) + " numbers";
    }
    return "";
}

inline std::string plancheFault(const Planche &planche)
{
    std::array<int, 91> seen{};
    for (std::size_t k = 0; k < planche.size(); ++k) {
        if (const std::string fault = cardFault(planche[k]); !fault.empty())
            return "card " + std::to_string(k + 1) + ": " + fault;
        for (const auto &line : planche[k].cells)
            for (int number : line)
                if (number != 0)
                    ++seen[static_cast<std::size_t>(number)];
    }
    for (int number = 1; number <= 90; ++number)
        if (seen[static_cast<std::size_t>(number)] != 1)
            return std::to_string(number) + " is on " + std::to_string(seen[static_cast<std::size_t>(number)])
                + " cards";
    return "";
}

} // namespace kalvora::test

#include "series.h"

#include "errors.h"

#include <stdexcept>

namespace kalvora {

namespace {

std::pair<std::uint64_t, std::uint64_t> numberSet(const Card &card)
{
    std::pair<std::uint64_t, std::uint64_t> set{0, 0};
    for (int number : card.numbers()) {
        if (number < 64)
            set.first |= std::uint64_t{1} << number;
        else
            set.second |= std::uint64_t{1} << (number - 64);
    }
    return set;
}

// The label of planche p's stream at an attempt: what it draws and its
// numbers, so that no two streams of a series share a block.
std::string plancheLabel(int planche, int attempt)
{
    return "kalvora90 planche " + std::to_string(planche) + " " + std::to_string(attempt) + ":";
}

} // namespace

Series::Series(const SeriesCode &code)
    : m_code(code), m_key(std::make_unique<SeriesKey>(code.text()))
{
    m_draw = [key = m_key.get()](int planche, int attempt) {
        KeyedStream stream(*key, plancheLabel(planche, attempt));
        return drawPlanche(stream);
    };
}

Series::Series(const SeriesCode &code, Draw draw) : m_code(code), m_draw(std::move(draw))
{
}

Series::~Series() = default;

const Planche &Series::planche(int number)
{
    if (number < 1 || number > SeriesMaxPlanches)
        throw std::out_of_range(plancheOutsideSeriesText(number));
    while (static_cast<int>(m_planches.size()) < number) {
        const int next = static_cast<int>(m_planches.size()) + 1;
        for (int attempt = 0;; ++attempt) {
            Planche drawn = m_draw(next, attempt);
            bool repeats = false;
            for (const Card &card : drawn)
                repeats = repeats || m_cardsDealt.count(numberSet(card)) > 0;
            if (repeats)
                continue;
            for (const Card &card : drawn)
                m_cardsDealt.insert(numberSet(card));
            m_planches.push_back(drawn);
            break;
        }
    }
    return m_planches[static_cast<std::size_t>(number - 1)];
}

const Card &Series::card(const CardNumber &number)
{
    return planche(number.planche())[static_cast<std::size_t>(number.onPlanche())];
}

std::array<Card::Line, CardLines> seriesCardLines(const SeriesCode &code, const CardNumber &number)
{
    if (number.place() > SeriesMaxCards)
        throw std::out_of_range(cardOutsideSeriesText(number.place()));
    Series series(code);
    return series.card(number).lines();
}

} // namespace kalvora

#include "numberlist.h"

#include "errors.h"

#include <algorithm>
#include <string>

namespace kalvora {

ListIndexError::ListIndexError(int index)
    : std::out_of_range(listIndexText(index))
    , m_index(index)
{
}

void NumberList::append(int number)
{
    m_numbers.push_back(number);
}

int NumberList::at(int index) const
{
    check(index);
    return m_numbers[static_cast<std::size_t>(index)];
}

void NumberList::removeAt(int index)
{
    check(index);
    m_numbers.erase(m_numbers.begin() + index);
}

void NumberList::insertAt(int index, int number)
{
    if (index != count())
        check(index);
    m_numbers.insert(m_numbers.begin() + index, number);
}

void NumberList::clear()
{
    m_numbers.clear();
}

int NumberList::count() const
{
    return static_cast<int>(m_numbers.size());
}

bool NumberList::contains(int number) const
{
    return indexOf(number) >= 0;
}

int NumberList::indexOf(int number) const
{
    const auto found = std::find(m_numbers.begin(), m_numbers.end(), number);
    return found == m_numbers.end() ? -1 : static_cast<int>(found - m_numbers.begin());
}

void NumberList::check(int index) const
{
    if (index < 0 || index >= count())
        throw ListIndexError(index);
}

} // namespace kalvora

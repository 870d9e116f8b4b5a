/*
 * Holds lines in a vector in caller-given order; an index that fails the shared check throws
 * before the vector is touched.
 */
#include "linelist.h"

#include <algorithm>

namespace kalvora {

ListIndexError::ListIndexError(int index)
    : std::out_of_range("Index de liste hors limites (" + std::to_string(index) + ")")
    , m_index(index)
{
}

void LineList::append(std::string line)
{
    m_lines.push_back(std::move(line));
}

// The reference points into the vector, so appending, inserting or deleting lines can invalidate
// it.
const std::string &LineList::at(int index) const
{
    check(index);
    return m_lines[static_cast<std::size_t>(index)];
}

void LineList::removeAt(int index)
{
    check(index);
    m_lines.erase(m_lines.begin() + index);
}

void LineList::insertAt(int index, std::string line)
{
    // The end position is valid here though check refuses it: with 3 lines, 3 appends and 4
    // throws.
    if (index != count())
        check(index);
    m_lines.insert(m_lines.begin() + index, std::move(line));
}

void LineList::clear()
{
    m_lines.clear();
}

int LineList::count() const
{
    return static_cast<int>(m_lines.size());
}

bool LineList::contains(const std::string &line) const
{
    return indexOf(line) >= 0;
}

int LineList::indexOf(const std::string &line) const
{
    // The scan stops at the first match, so duplicates yield the lowest index.
    const auto found = std::find(m_lines.begin(), m_lines.end(), line);
    return found == m_lines.end() ? -1 : static_cast<int>(found - m_lines.begin());
}

void LineList::check(int index) const
{
    if (index < 0 || index >= count())
        throw ListIndexError(index);
}

} // namespace kalvora

#pragma once

#include <stdexcept>
#include <vector>

namespace kalvora {

// Raised by a read or a delete outside 0 .. count - 1.
// Its message is the one the operator sees in the error box.
class ListIndexError : public std::out_of_range
{
public:
    explicit ListIndexError(int index);
    int index() const { return m_index; }

private:
    int m_index;
};

// An ordered list of ball numbers, never sorted: a number stays where it was
// appended until it is deleted. The draw keeps its three lists (drawn
// numbers, shuffle pool, basket) in it.
class NumberList
{
public:
    void append(int number);
    int at(int index) const;                // throws ListIndexError
    void removeAt(int index);               // throws ListIndexError; later numbers move up
    void insertAt(int index, int number);   // 0 .. count(), else ListIndexError; later numbers move down
    void clear();
    int count() const;
    bool isEmpty() const { return m_numbers.empty(); }
    bool contains(int number) const;
    int indexOf(int number) const; // -1 when absent
    const std::vector<int> &numbers() const { return m_numbers; }

private:
    void check(int index) const;
    std::vector<int> m_numbers;
};

} // namespace kalvora

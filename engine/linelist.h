#pragma once

#include <stdexcept>
#include <string>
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

// An ordered list of text lines, never sorted: a line stays where it was
// appended until it is deleted. The draw keeps its three lists (drawn numbers,
// shuffle pool, basket) in it.
class LineList
{
public:
    void append(std::string line);
    const std::string &at(int index) const;   // throws ListIndexError
    void removeAt(int index);                 // throws ListIndexError; later lines move up
    void insertAt(int index, std::string line); // 0 .. count(), else ListIndexError; later lines move down
    void clear();
    int count() const;
    bool isEmpty() const { return m_lines.empty(); }
    bool contains(const std::string &line) const;
    int indexOf(const std::string &line) const; // -1 when absent
    const std::vector<std::string> &lines() const { return m_lines; }

private:
    void check(int index) const;
    std::vector<std::string> m_lines;
};

} // namespace kalvora

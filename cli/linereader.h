#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The longest line worked out; a longer one is refused, so that endless input without line
// breaks (/dev/zero) cannot take all memory.
inline constexpr std::size_t kMaxLineLength = 10'000'000;

// Reads standard input (or another descriptor) line by line. LF and CR LF end a line; a last
// line without terminator counts. The rest of an overlong line is skipped without keeping it.
class LineReader
{
public:
    enum class Result { Line, TooLong, End, ReadError };

    explicit LineReader(int fd, std::size_t maxLength = kMaxLineLength);

    // The next line into line, without its terminator.
    Result next(std::string &line);

    // The number of the line next() gave last, from 1.
    std::size_t lineNumber() const { return m_lineNumber; }
    // The errno of a ReadError.
    int error() const { return m_error; }

private:
    bool fill();

    int m_fd;
    std::size_t m_maxLength;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::size_t m_lineNumber = 0;
    int m_error = 0;
};

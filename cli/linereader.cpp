/*
 * Splits what read() delivers into lines through one buffer of fixed size. next() uses up the
 * bytes between m_begin and m_end, calls fill() when none are left, and gathers a line across as
 * many refills as it takes.
 */
#include "cli/linereader.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

LineReader::LineReader(int fd, std::size_t maxLength)
    : m_fd(fd), m_maxLength(maxLength), m_buffer(1 << 16)
{}

LineReader::Result LineReader::next(std::string &line)
{
    line.clear();
    // Tells a last line without terminator from the end of input; line cannot, being empty for an
    // overlong one.
    bool started = false;
    bool tooLong = false;
    for (;;) {
        if (m_begin == m_end && !fill()) {
            if (m_error != 0)
                return Result::ReadError;
            if (!started)
                return Result::End;
            break; // a last line without terminator
        }
        started = true;
        const char *begin = m_buffer.data() + m_begin;
        const std::size_t available = m_end - m_begin;
        const auto *newline = static_cast<const char *>(std::memchr(begin, '\n', available));
        const std::size_t taken = newline ? static_cast<std::size_t>(newline - begin) : available;
        // One byte more than the limit is kept, for the CR of a CR LF.
        if (!tooLong && line.size() + taken > m_maxLength + 1) {
            tooLong = true;
            line.clear();
        }
        if (!tooLong)
            line.append(begin, taken);
        m_begin += taken;
        if (newline) {
            ++m_begin;
            break;
        }
    }
    ++m_lineNumber;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // With a limit of 5, six bytes pass the check in the loop, but make a line only if the sixth
    // was the CR just removed.
    if (tooLong || line.size() > m_maxLength) {
        line.clear();
        return Result::TooLong;
    }
    return Result::Line;
}

bool LineReader::fill()
{
    // Overwrites the buffer from its start, so it may only be called once every byte is used up.
    m_begin = m_end = 0;
    for (;;) {
        const ssize_t count = read(m_fd, m_buffer.data(), m_buffer.size());
        if (count > 0) {
            m_end = static_cast<std::size_t>(count);
            return true;
        }
        if (count == 0)
            return false;
        if (errno != EINTR) {
            m_error = errno;
            return false;
        }
    }
}

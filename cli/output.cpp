/*
 * Sends text to standard output until a call fails, after which write() and flush() do nothing but
 * return false.
 */
#include "cli/output.h"

#include "cli/console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool Output::write(std::string_view text)
{
    if (failed())
        return false;
    // Cleared so that check() does not blame an older error; a failure that sets none becomes EIO.
    errno = 0;
    return check(writeText(stdout, text));
}

bool Output::writeLine(std::string_view line)
{
    return write(line) && write("\n");
}

bool Output::flush()
{
    if (failed())
        return false;
    errno = 0;
    return check(flushText(stdout));
}

bool Output::check(bool written)
{
    if (!written || std::ferror(stdout))
        m_error = errno != 0 ? errno : EIO;
    return !failed();
}

bool Output::readerGone() const
{
    return m_error == EPIPE;
}

const char *Output::reason() const
{
    return std::strerror(m_error);
}

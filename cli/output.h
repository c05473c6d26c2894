#pragma once

#include <string_view>

// Standard output, with its first failure kept: a full disk or a closed output must not pass
// for a run that printed its answers.
class Output
{
public:
    // Appends text; false once anything written has failed.
    bool write(std::string_view text);
    // Appends line and a newline.
    bool writeLine(std::string_view line);
    // Sends what is buffered; false once anything written has failed.
    bool flush();

    bool failed() const { return m_error != 0; }
    // A reader that went away (the pipe to `head` closed) is no fault of ours.
    bool readerGone() const;
    // The reason of the failure, for the message.
    const char *reason() const;

private:
    bool check(bool written);

    int m_error = 0;
};

#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The title every message of the calculator carries.
inline constexpr const char *kMessageTitle = "Quorvane";

// Where the engine's messages go. The windows show a modal box with one OK button and the
// title above; tests record; the console front end prints. show() returns once the user has
// seen the message, so the calculation waits for it.
class Reporter
{
public:
    virtual ~Reporter() = default;
    virtual void show(const std::string &text, bool informationIcon) = 0;

    // A calculation error that has a number (1 to 7): shown as its message, without icon. A
    // front end that can explain the code may say so after the message.
    virtual void showNumberedError(int16_t code, const std::string &text)
    {
        (void)code;
        show(text, false);
    }
};

} // namespace engine

// Conversions that follow the locale, planted for the check to refuse.
#include <QLocale>
#include <cctype>
#include <cstdio>
#include <cstdlib>

void planted(char *buffer, const char *text, double value, QString box)
{
    std::snprintf(buffer, 32, "%.3f", value);
    value = std::strtod(text, nullptr);
    value = box.toDouble();
    buffer[0] = char(std::toupper(buffer[0]));
    // std::strtod in a comment is no fault.
}

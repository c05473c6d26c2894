/*
 * Turns the arguments into an Options value or the text of a usage error. One index runs through
 * two loops in parseOptions(): parseOption() takes options until "--" or the first argument that
 * is none, then the rest become formulas. Which options go together is checked last, when all of
 * them and the number of formulas are known.
 */
#include "cli/options.h"

#include "engine/textreplace.h"

#include <charconv>
#include <string_view>

namespace {

// The value of an option given as "--name VALUE" or "--name=VALUE"; advances i past it.
std::optional<std::string_view> optionValue(std::string_view name, int argc, char **argv, int &i)
{
    // Relies on isOption() having matched: what is longer than name then has "=" after it, so
    // "--table=0:1:1" gives "0:1:1".
    std::string_view arg = argv[i];
    // Leaves i on the value, and the loop in parseOptions() steps past it. A name that comes last
    // has no value.
    if (arg == name)
        return i + 1 < argc ? std::optional<std::string_view>(argv[++i]) : std::nullopt;
    return arg.substr(name.size() + 1);
}

bool isOption(std::string_view arg, std::string_view name)
{
    // The "=" must follow at once, so "--tablex" is not taken for --table.
    return arg == name ||
           (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=');
}

// "--" and a letter: never a formula, as no formula starts so and means anything but a
// mistyped option.
bool looksLikeOption(std::string_view arg)
{
    // A single dash is let through, so "-x" is a formula.
    return arg.size() > 2 && arg.starts_with("--") && engine::isAsciiLetter(arg[2]);
}

std::optional<int> wholeNumber(std::string_view text)
{
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must take up the whole text: "3x" stops before the x and gives nothing, as does a
    // number too large for int.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

// Returns the usage error of an option, if any; false in handled when arg is no option.
std::optional<std::string> parseOption(int argc, char **argv, int &i, Options &options,
                                       bool &handled)
{
    std::string_view arg = argv[i];
    // Set first, as every branch but the last has recognised the argument, even when it returns an
    // error.
    handled = true;
    if (arg == "--help" || arg == "-h") {
        options.help = true;
    } else if (arg == "--version" || arg == "-V") {
        options.version = true;
    } else if (isOption(arg, "--formulas")) {
        std::optional<std::string_view> file = optionValue("--formulas", argc, argv, i);
        if (!file || file->empty())
            return "--formulas needs a FILE";
        // The argument is UTF-8 (on Linux, the bytes of the name as given).
        options.formulaFile = std::filesystem::path(std::u8string(file->begin(), file->end()));
    } else if (isOption(arg, "--explain")) {
        std::optional<std::string_view> code = optionValue("--explain", argc, argv, i);
        // A missing value and one that is no number both end up empty here and share one message.
        options.explainCode = code ? wholeNumber(*code) : std::nullopt;
        if (!options.explainCode)
            return "--explain needs an error code, a whole number such as 3";
    } else if (isOption(arg, "--table")) {
        std::optional<std::string_view> range = optionValue("--table", argc, argv, i);
        if (!range || range->empty())
            return "--table needs a range FROM:TO:STEP";
        std::string error;
        options.tableRange = plot::parseTableRange(*range, error);
        if (!options.tableRange)
            return error;
    } else if (isOption(arg, "--points")) {
        std::optional<std::string_view> range = optionValue("--points", argc, argv, i);
        if (!range || range->empty())
            return "--points needs a range FROM:TO";
        std::string error;
        options.pointsRange = parsePointsRange(*range, error);
        if (!options.pointsRange)
            return error;
    } else if (arg == "--no-history") {
        options.noHistory = true;
    } else if (looksLikeOption(arg)) {
        // Tested after the known options, which look the same to looksLikeOption() and would be
        // refused too.
        return "unknown option '" + std::string(arg) + "'";
    } else {
        handled = false;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> parseOptions(int argc, char **argv, Options &options)
{
    int i = 1;
    for (; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--") {
            // Steps over the "--" itself, so that it does not become a formula; a second one
            // would.
            ++i;
            break;
        }
        bool handled = false;
        if (auto error = parseOption(argc, argv, i, options, handled))
            return error;
        // i stays on this argument, which the next loop keeps as the first formula. Options are no
        // longer recognised after it.
        if (!handled)
            break;
    }
    for (; i < argc; ++i)
        options.formulas.emplace_back(argv[i]);
    if (options.explainCode) {
        // Whatever else was asked for would be silently dropped.
        if (options.tableRange)
            return "--explain cannot be used with --table";
        if (options.pointsRange)
            return "--explain cannot be used with --points";
        if (!options.formulas.empty())
            return "--explain takes one CODE and nothing after it, not '" +
                   options.formulas.front() + "'";
    }
    // Also catches a formula left unquoted: 1 + 2 arrives as three arguments and is refused.
    if (options.tableRange && options.formulas.size() != 1)
        return "--table needs exactly one FORMULA";
    if (options.pointsRange && options.tableRange)
        return "--points and --table cannot be used together";
    if (options.pointsRange && options.formulas.size() != 1)
        return "--points needs exactly one FORMULA";
    return std::nullopt;
}

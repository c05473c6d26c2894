#include "cli/options.h"

#include <string_view>

std::optional<std::string> parseOptions(int argc, char **argv, Options &options)
{
    int i = 1;
    for (; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--formulas") {
            if (i + 1 >= argc)
                return "quorvane-cli: --formulas needs a FILE";
            options.formulaFile = argv[++i];
        } else if (arg.starts_with("--formulas=")) {
            options.formulaFile = std::string(arg.substr(11));
        } else {
            break;
        }
    }
    for (; i < argc; ++i)
        options.formulas.emplace_back(argv[i]);
    return std::nullopt;
}

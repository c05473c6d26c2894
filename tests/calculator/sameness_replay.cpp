// Replays inputs through both ways of working out a formula, as the sameness fuzz target does
// (fuzz/sameness.h), each with every Ans that target starts from. Each file named is one
// input, a folder each file in it, and "-" one input per line of standard input.
// Prints each difference and exits 1 when there is one, 2 when an input cannot be read.
// Usage: sameness_replay PATH|- ...
#include "sameness.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool readInputs(const std::string &path, std::vector<std::string> &inputs)
{
    if (path == "-") {
        for (std::string line; std::getline(std::cin, line);)
            inputs.push_back(line);
        return true;
    }
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        for (const auto &entry : std::filesystem::directory_iterator(path, error))
            files.push_back(entry.path());
        std::sort(files.begin(), files.end());
    } else {
        files.emplace_back(path);
    }
    for (const std::filesystem::path &file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << "cannot read " << file << "\n";
            return false;
        }
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return !error;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i)
        if (!readInputs(argv[i], inputs))
            return 2;
    if (inputs.empty()) {
        std::cerr << "no inputs\n";
        return 2;
    }
    long differences = 0;
    for (const std::string &formula : inputs) {
        for (const char *ans : sameness::kAnsBefore) {
            if (std::optional<std::string> difference = sameness::difference(formula, ans)) {
                ++differences;
                std::cout << "formula '" << formula << "': " << *difference << "\n";
            }
        }
    }
    std::cout << inputs.size() << " inputs, " << differences << " differences\n";
    return differences == 0 ? 0 : 1;
}

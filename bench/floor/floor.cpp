// The floor as a console filter: one formula a line on standard input, one answer a line out
// (an empty line for a formula it does not read), as quorvane-cli does.
#include "floorparser.h"

#include <cstdio>
#include <iostream>
#include <string>

int main()
{
    std::ios::sync_with_stdio(false);
    std::string line;
    std::string out;
    while (std::getline(std::cin, line)) {
        out = FloorParser::answer(line).value_or("");
        out += '\n';
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    return 0;
}

// What the data file code of both systems shares: lines, reasons and the path as users read it.
#include "files/datafiletext.h"

namespace files {

// The lines are views into bytes, which must outlive them. "a\r\n\nb" gives "a", "" and "b".
std::vector<std::string_view> splitLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // A terminator at the very end leaves start at the size, so no empty line follows it.
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        // The bound is tested before the next byte is looked at, since a CR may be the last one.
        const bool crLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
        start = end + (crLf ? 2 : 1);
    }
    return lines;
}

FileContents unreadableFile(std::string reason)
{
    return {FileContents::Status::Unreadable, {}, std::move(reason)};
}

std::string tooLargeReason()
{
    // Shifting right by 20 turns bytes into MB: 64 << 20 is shown as 64.
    return "it is larger than " + std::to_string(kLargestDataFile >> 20) +
           " MB, far more than 100 formulas need";
}

std::string grewTooLargeReason()
{
    return "it grew larger than " + std::to_string(kLargestDataFile >> 20) + " MB while being read";
}

std::string systemFailure(std::string_view what, int error)
{
    return std::string(what) + ": " + systemReason(error);
}

std::string displayPath(const std::filesystem::path &path)
{
    // u8string holds char8_t, which std::string does not take directly, so the bytes are copied
    // over unchanged.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace files

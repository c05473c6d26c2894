/*
 * Reads a file whole, splits its bytes into lines and replaces a file by way of a temporary one. A
 * replacement is written, flushed and closed under the temporary name before the rename, and a
 * failure at either stage removes what was written. Reasons for stream failures come from errno,
 * so each operation clears it first; the rename reports through its own error_code.
 */
#include "formulas/datafile.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace formulas {

namespace {

// The system's reason for the last failed file operation; streams leave it in errno.
std::string systemReason()
{
    if (errno == 0)
        return "unknown error";
    return std::generic_category().message(errno);
}

bool writeAndClose(std::ofstream &out, std::string_view bytes, std::string &reason)
{
    errno = 0;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // Buffered bytes may fail only on their way to the system, so the stream is tested after the
    // flush and again after close(), which sets the fail state itself.
    if (out)
        out.close();
    if (!out) {
        reason = "writing failed: " + systemReason();
        return false;
    }
    return true;
}

// Writes the complete new file; false (with reason) when any part of it may be missing. A
// file this call created but could not finish is removed again.
bool writeNewFile(const std::filesystem::path &file, std::string_view bytes, std::string &reason)
{
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        reason =
            "a new file cannot be created beside it (" + displayPath(file) + "): " + systemReason();
        return false;
    }
    if (!writeAndClose(out, bytes, reason)) {
        // Closed before removal, because Windows can refuse to delete a file that is still open.
        out.close();
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return false;
    }
    return true;
}

} // namespace

std::vector<std::string_view> splitLines(std::string_view bytes)
{
    // The views point into bytes, which must outlive them. "a\r\n\nb" gives "a", an empty line and
    // "b": the pair is skipped as one ending, the lone LF as another.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        const bool crLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
        start = end + (crLf ? 2 : 1);
    }
    return lines;
}

std::optional<std::string> readWholeFile(const std::filesystem::path &file, std::string &reason)
{
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        reason = "it cannot be opened: " + systemReason();
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    // A short last read fails yet still delivers bytes, so gcount() is checked too: 40000 bytes
    // arrive as 16384, 16384 and 7232.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Reaching the end sets only the eof and fail bits; bad() singles out a real read error.
    if (in.bad()) {
        reason = "it cannot be read: " + systemReason();
        return std::nullopt;
    }
    return bytes;
}

bool replaceWholeFile(const std::filesystem::path &file, std::string_view bytes,
                      std::string &reason)
{
    const std::filesystem::path temporary = temporaryFileFor(file);
    if (!writeNewFile(temporary, bytes, reason))
        return false;
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        reason = "the new file cannot be put in its place: " + error.message();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

std::filesystem::path temporaryFileFor(const std::filesystem::path &file)
{
    std::filesystem::path temporary = file;
    // Appends to the name without a separator, so "a.txt" becomes "a.txt.new" in the same folder.
    temporary += ".new";
    return temporary;
}

std::string displayPath(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace formulas

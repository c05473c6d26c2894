#include "calculator/historyfile.h"

#include "formulas/datafile.h"
#include "formulas/datalocation.h"
#include "formulas/filelock.h"
#include "formulas/filereplacement.h"
#include "formulas/formulastore.h"
#include "formulas/uniquefd.h"

#include <cerrno>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace calculator {

namespace {

using formulas::FileContents;
using formulas::UniqueFd;

std::string failure(const std::string &what)
{
    return what + ": " + formulas::systemReason(errno);
}

bool sameFile(int descriptor, const std::filesystem::path &file)
{
    struct stat opened
    {
    };
    struct stat named
    {
    };
    return ::fstat(descriptor, &opened) == 0 && ::stat(file.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Opens and locks the file. Another program may have renamed a new file into place while this
// one waited for the lock; the lock then holds the old file, so the path is opened again.
// Non-blocking, so that a pipe planted at the name cannot hold the program at the open.
UniqueFd openLocked(const std::filesystem::path &file, int flags, std::string &reason)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        UniqueFd opened(::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666));
        if (!opened.valid()) {
            reason = failure("it cannot be opened");
            return {};
        }
        if (!formulas::lockExclusively(opened.get(), "another program's change to it", reason))
            return {};
        if (sameFile(opened.get(), file))
            return opened;
    }
    reason = "other programs keep replacing it";
    return {};
}

bool isPlainFile(int descriptor, std::string &reason)
{
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0) {
        reason = failure("it cannot be examined");
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        reason = "it is not a plain file";
        return false;
    }
    return true;
}

void appendEscaped(std::string &line, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
        }
    }
}

// A backslash before any other character, or at the end, stands for itself.
std::string unescaped(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        switch (text[i + 1]) {
        case '\\':
            plain += '\\';
            break;
        case 't':
            plain += '\t';
            break;
        case 'n':
            plain += '\n';
            break;
        case 'r':
            plain += '\r';
            break;
        default:
            plain += text[i];
            continue;
        }
        ++i;
    }
    return plain;
}

std::string encodeAll(const std::vector<HistoryEntry> &entries)
{
    std::string bytes;
    for (const HistoryEntry &entry : entries)
        bytes += encodeHistoryEntry(entry) + '\n';
    return bytes;
}

bool writeAll(int descriptor, std::string_view bytes, std::string &reason)
{
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written != static_cast<ssize_t>(bytes.size())) {
        reason = written < 0 ? failure("writing failed") : "the disk is full";
        return false;
    }
    if (::fsync(descriptor) != 0) {
        reason = failure("writing failed");
        return false;
    }
    return true;
}

// A file whose last line has no line end (edited by hand, say) gets one first, so that the new
// entry starts a line of its own.
bool endsOpenLine(int descriptor)
{
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0 || status.st_size == 0)
        return false;
    char last = '\n';
    return ::pread(descriptor, &last, 1, status.st_size - 1) == 1 && last != '\n';
}

// Under the lock of the file's folder (held by every save) and of the file itself (held by
// every append), reads the entries, lets change alter them and puts the result in place as a
// whole new file. No file means nothing to change.
bool rewrite(const std::filesystem::path &file,
             const std::function<bool(std::vector<HistoryEntry> &)> &change, std::string &reason)
{
    if (!formulas::dataFileExists(file))
        return true;
    std::unique_ptr<formulas::FileReplacement> replacement =
        formulas::FileReplacement::begin(file, reason);
    if (!replacement)
        return false;
    const UniqueFd locked = openLocked(file, O_RDONLY, reason);
    if (!locked.valid())
        return false;
    const FileContents contents = replacement->readCurrent();
    if (contents.status != FileContents::Status::Read) {
        reason = contents.reason;
        return contents.status == FileContents::Status::Missing;
    }
    std::vector<HistoryEntry> entries = decodeHistory(contents.bytes);
    if (!change(entries))
        return true;
    return replacement->replace(encodeAll(entries), reason);
}

} // namespace

std::filesystem::path historyFileBeside(const std::filesystem::path &dataFile)
{
    return dataFile.parent_path() / kHistoryFileName;
}

std::string encodeHistoryEntry(const HistoryEntry &entry)
{
    std::string line;
    appendEscaped(line, entry.formula);
    line += '\t';
    appendEscaped(line, entry.answer);
    return line;
}

HistoryEntry decodeHistoryLine(std::string_view line)
{
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
        return {unescaped(line), {}};
    return {unescaped(line.substr(0, tab)), unescaped(line.substr(tab + 1))};
}

std::vector<HistoryEntry> decodeHistory(std::string_view bytes)
{
    std::vector<HistoryEntry> entries;
    for (const std::string_view line : formulas::splitLines(bytes)) {
        if (line.find_first_not_of(" \t") != std::string_view::npos)
            entries.push_back(decodeHistoryLine(line));
    }
    return entries;
}

std::optional<std::vector<HistoryEntry>> HistoryFile::load(std::string &reason) const
{
    const bool fromCopy = m_earlierCopy && !formulas::dataFileExists(m_file);
    const FileContents contents = formulas::readDataFile(fromCopy ? *m_earlierCopy : m_file);
    switch (contents.status) {
    case FileContents::Status::Missing:
        return std::vector<HistoryEntry>{};
    case FileContents::Status::Read:
        return decodeHistory(contents.bytes);
    case FileContents::Status::Unreadable:
        break;
    }
    reason = contents.reason;
    return std::nullopt;
}

// The entries read from the earlier copy are the history as the user knows it: the first
// change writes them into the file before it changes anything. The copy is left as it is.
bool HistoryFile::startFromEarlierCopy(std::string &reason) const
{
    if (!m_earlierCopy || formulas::dataFileExists(m_file))
        return true;
    formulas::prepareDataFolder(m_file);
    std::unique_ptr<formulas::FileReplacement> replacement =
        formulas::FileReplacement::begin(m_file, reason);
    if (!replacement)
        return false;
    const FileContents current = replacement->readCurrent();
    if (current.status == FileContents::Status::Read)
        return true; // another program started it meanwhile
    if (current.status == FileContents::Status::Unreadable) {
        reason = current.reason;
        return false;
    }
    const FileContents copy = formulas::readDataFile(*m_earlierCopy);
    if (copy.status == FileContents::Status::Unreadable) {
        reason = "its earlier copy " + formulas::displayPath(*m_earlierCopy) +
                 " cannot be read: " + copy.reason;
        return false;
    }
    return copy.status == FileContents::Status::Missing || replacement->replace(copy.bytes, reason);
}

bool HistoryFile::append(const HistoryEntry &entry, std::string &reason) const
{
    if (!startFromEarlierCopy(reason))
        return false;
    formulas::prepareDataFolder(m_file);
    const UniqueFd locked = openLocked(m_file, O_RDWR | O_APPEND | O_CREAT, reason);
    if (!locked.valid() || !isPlainFile(locked.get(), reason))
        return false;
    std::string line = endsOpenLine(locked.get()) ? "\n" : "";
    line += encodeHistoryEntry(entry) + '\n';
    return writeAll(locked.get(), line, reason);
}

bool HistoryFile::remove(const HistoryEntry &entry, std::size_t occurrence,
                         std::string &reason) const
{
    if (!startFromEarlierCopy(reason))
        return false;
    return rewrite(
        m_file,
        [&](std::vector<HistoryEntry> &entries) {
            std::size_t seen = 0;
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (*it == entry && seen++ == occurrence) {
                    entries.erase(it);
                    return true;
                }
            }
            return false;
        },
        reason);
}

bool HistoryFile::trim(std::size_t keep, std::string &reason) const
{
    if (!startFromEarlierCopy(reason))
        return false;
    return rewrite(
        m_file,
        [keep](std::vector<HistoryEntry> &entries) {
            if (entries.size() <= keep)
                return false;
            entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(keep));
            return true;
        },
        reason);
}

bool HistoryFile::clear(std::string &reason) const
{
    if (!startFromEarlierCopy(reason))
        return false;
    return rewrite(
        m_file,
        [](std::vector<HistoryEntry> &entries) {
            const bool hadEntries = !entries.empty();
            entries.clear();
            return hadEntries;
        },
        reason);
}

bool HistoryFile::removeFile(std::string &reason) const
{
    // Without the file its earlier copy would be read again: the file is emptied instead.
    if (m_earlierCopy && formulas::dataFileExists(*m_earlierCopy))
        return clear(reason);
    std::error_code error;
    std::filesystem::remove(m_file, error);
    if (error) {
        reason = "it cannot be removed: " + error.message();
        return false;
    }
    return true;
}

} // namespace calculator

#include "history/historyfile.h"

#include "files/datafile.h"
#include "files/datalocation.h"
#include "files/filelock.h"
#include "files/filereplacement.h"
#include "files/openfile.h"
#include "files/uniquefd.h"

#include <algorithm>
#include <functional>

namespace history {

namespace {

using files::FileAccess;
using files::FileContents;
using files::FileStatus;
using files::SystemError;
using files::UniqueFd;

std::string failure(const std::string &what, SystemError error)
{
    return what + ": " + files::reasonOf(error);
}

bool sameFile(int descriptor, const std::filesystem::path &file)
{
    SystemError error;
    const std::optional<FileStatus> opened = files::statusOf(descriptor, error);
    const std::optional<FileStatus> named = files::statusAt(file, true, error);
    return opened && named && opened->device == named->device && opened->inode == named->inode;
}

// Opens and locks the file. Another program may have renamed a new file into place while this
// one waited for the lock; the lock then holds the old file, so the path is opened again.
UniqueFd openLocked(const std::filesystem::path &file, FileAccess access, std::string &reason)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        SystemError error;
        UniqueFd opened = files::openFile(file, access, error);
        if (!opened.valid()) {
            reason = failure("it cannot be opened", error);
            return {};
        }
        if (!files::lockExclusively(opened.get(), "another program's change to it", reason))
            return {};
        if (sameFile(opened.get(), file))
            return opened;
    }
    reason = "other programs keep replacing it";
    return {};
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

// Writes every byte or none: a write cut short (a full disk, a file size limit) is cut back
// off again, so that no half line becomes an entry nobody typed.
bool appendAll(int descriptor, std::string_view bytes, std::string &reason)
{
    SystemError error;
    const std::optional<FileStatus> before = files::statusOf(descriptor, error);
    if (!before) {
        reason = failure("it cannot be examined", error);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long long written =
            files::appendSome(descriptor, bytes.data() + done, bytes.size() - done, error);
        if (written > 0) {
            done += std::size_t(written);
            continue;
        }
        const std::string why = written < 0 ? files::reasonOf(error) : "No space left on device";
        if (!files::truncateFile(descriptor, before->size, error)) {
            reason = failure("writing failed, and the part written could not be taken back", error);
            return false;
        }
        reason = "writing failed: " + why;
        return false;
    }
    return true;
}

// A file whose last line has no line end (edited by hand, say) gets one first, so that the new
// entry starts a line of its own.
bool endsOpenLine(int descriptor, std::uint64_t size)
{
    char last = '\n';
    SystemError error;
    return size > 0 && files::readAt(descriptor, &last, 1, size - 1, error) == 1 && last != '\n';
}

bool readRange(int descriptor, std::uint64_t from, std::uint64_t to, std::string &bytes,
               std::string &reason)
{
    bytes.resize(std::size_t(to - from));
    std::size_t done = 0;
    while (done < bytes.size()) {
        SystemError error;
        const long long got =
            files::readAt(descriptor, bytes.data() + done, bytes.size() - done, from + done, error);
        if (got < 0) {
            reason = failure("it cannot be read", error);
            return false;
        }
        if (got == 0)
            break; // cut shorter meanwhile; a rewrite shows at the next read
        done += std::size_t(got);
    }
    bytes.resize(done);
    return true;
}

// The last bytes of text, as a mark keeps them.
std::string lastBytes(std::string_view text)
{
    const std::size_t kept = std::min(text.size(), HistoryFileMark::kComparedBytes);
    return std::string(text.substr(text.size() - kept));
}

// The mark at the first size bytes of the open file.
bool markAt(int descriptor, const FileStatus &status, std::uint64_t size, std::size_t entries,
            HistoryFileMark &mark, std::string &reason)
{
    std::string before;
    const std::uint64_t from =
        size > HistoryFileMark::kComparedBytes ? size - HistoryFileMark::kComparedBytes : 0;
    if (!readRange(descriptor, from, size, before, reason))
        return false;
    mark = {status.device, status.inode, size, entries, std::move(before)};
    return true;
}

// The whole file, or its newest kLargestHistoryFile bytes from the first line that starts in
// them. A last line without line end counts: a person may have written the file.
bool readWhole(int descriptor, const FileStatus &status, HistoryFileMark &mark, HistoryRead &read,
               std::string &reason)
{
    const std::uint64_t size = status.size;
    const std::uint64_t from = size > kLargestHistoryFile ? size - kLargestHistoryFile : 0;
    // From the byte before, so that a line starting right at from is not taken for a part.
    const std::uint64_t start = from == 0 ? 0 : from - 1;
    std::string bytes;
    if (!readRange(descriptor, start, size, bytes, reason))
        return false;
    std::string_view text = bytes;
    if (from > 0) {
        const std::size_t lineStart = text.find('\n');
        text.remove_prefix(lineStart == std::string_view::npos ? text.size() : lineStart + 1);
    }
    read.entries = decodeHistory(text);
    read.replaced = true;
    read.cutShort = from > 0;
    mark = {status.device, status.inode, start + bytes.size(), read.entries.size(),
            lastBytes(bytes)};
    return true;
}

// What lies past the mark, when the bytes before it are still the ones it kept: only then was
// the file appended to rather than rewritten in place. Only whole lines are taken: a line
// another program is still writing is read next time.
bool readAppended(int descriptor, std::uint64_t size, HistoryFileMark &mark, HistoryRead &read,
                  bool &appended, std::string &reason)
{
    std::string bytes;
    const std::uint64_t from = mark.size - mark.before.size();
    if (!readRange(descriptor, from, size, bytes, reason))
        return false;
    appended = std::string_view(bytes).starts_with(mark.before);
    if (!appended)
        return true;
    const std::size_t lineEnd = bytes.rfind('\n');
    if (lineEnd == std::string::npos || lineEnd < mark.before.size())
        return true;
    bytes.resize(lineEnd + 1);
    read.entries = decodeHistory(std::string_view(bytes).substr(mark.before.size()));
    mark.size = from + bytes.size();
    mark.entries += read.entries.size();
    mark.before = lastBytes(bytes);
    return true;
}

// mostRead: past this many bytes to read, nothing is read and read.unread is set.
bool readSinceMark(int descriptor, HistoryFileMark &mark, HistoryRead &read, std::string &reason,
                   std::uint64_t mostRead = kLargestHistoryFile)
{
    SystemError error;
    const std::optional<FileStatus> status = files::statusOf(descriptor, error);
    if (!status) {
        reason = failure("it cannot be examined", error);
        return false;
    }
    if (status->kind != FileStatus::Kind::File) {
        reason = status->kind == FileStatus::Kind::Folder ? "it is a folder, not a file"
                                                          : "it is not a plain file";
        return false;
    }
    const std::uint64_t size = status->size;
    const bool sameAsMarked =
        status->device == mark.device && status->inode == mark.inode && size >= mark.size;
    bool appended = false;
    if (sameAsMarked && size - mark.size <= mostRead &&
        !readAppended(descriptor, size, mark, read, appended, reason))
        return false;
    if (appended)
        return true;
    if (std::min(size, kLargestHistoryFile) > mostRead) {
        read.unread = true;
        return true;
    }
    return readWhole(descriptor, *status, mark, read, reason);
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
    for (const std::string_view line : files::splitLines(bytes)) {
        if (line.find_first_not_of(" \t") != std::string_view::npos)
            entries.push_back(decodeHistoryLine(line));
    }
    return entries;
}

bool keepNewest(std::vector<HistoryEntry> &entries, std::size_t maxEntries, std::uint64_t maxBytes)
{
    std::size_t first = entries.size() > maxEntries ? entries.size() - maxEntries : 0;
    std::uint64_t size = 0;
    for (std::size_t i = first; i < entries.size(); ++i)
        size += encodeHistoryEntry(entries[i]).size() + 1;
    while (first < entries.size() && size > maxBytes)
        size -= encodeHistoryEntry(entries[first++]).size() + 1;
    entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(first));
    return first > 0;
}

std::optional<std::vector<HistoryEntry>> HistoryFile::load(std::string &reason) const
{
    HistoryFileMark mark;
    std::optional<HistoryRead> read = readSince(mark, reason);
    if (!read)
        return std::nullopt;
    return std::move(read->entries);
}

std::optional<HistoryRead> HistoryFile::readSince(HistoryFileMark &mark, std::string &reason) const
{
    // While the file is missing its earlier copy is the history; once the file is there, the
    // mark no longer matches and the file is read whole.
    const std::filesystem::path &source =
        m_earlierCopy && !files::dataFileExists(m_file) ? *m_earlierCopy : m_file;
    SystemError error;
    const UniqueFd opened = files::openFile(source, FileAccess::Read, error);
    if (!opened.valid()) {
        // A folder cannot be opened as a file on Windows; it is told as on Linux.
        const std::optional<FileStatus> there = files::statusAt(source, true, error);
        if (there && there->kind == FileStatus::Kind::Folder) {
            reason = "it is a folder, not a file";
            return std::nullopt;
        }
        if (!files::isMissing(error)) {
            reason = failure("it cannot be opened", error);
            return std::nullopt;
        }
        HistoryRead none;
        none.replaced = mark.inode != 0;
        mark = {};
        return none;
    }
    HistoryRead read;
    if (!readSinceMark(opened.get(), mark, read, reason))
        return std::nullopt;
    return read;
}

// The entries read from the earlier copy are the history as the user knows it: the first
// change writes them into the file before it changes anything. The copy is left as it is.
bool HistoryFile::startFromEarlierCopy(std::string &reason) const
{
    if (!m_earlierCopy || files::dataFileExists(m_file))
        return true;
    files::prepareDataFolder(m_file);
    std::unique_ptr<files::FileReplacement> replacement =
        files::FileReplacement::begin(m_file, reason);
    if (!replacement)
        return false;
    const FileContents current = replacement->readCurrent();
    if (current.status == FileContents::Status::Read)
        return true; // another program started it meanwhile
    if (current.status == FileContents::Status::Unreadable) {
        reason = current.reason;
        return false;
    }
    const FileContents copy = files::readDataFile(*m_earlierCopy);
    if (copy.status == FileContents::Status::Unreadable) {
        reason = "its earlier copy " + files::displayPath(*m_earlierCopy) +
                 " cannot be read: " + copy.reason;
        return false;
    }
    return copy.status == FileContents::Status::Missing || replacement->replace(copy.bytes, reason);
}

bool HistoryFile::append(const HistoryEntry &entry, std::string &reason) const
{
    HistoryFileMark mark;
    HistoryRead ignored;
    return append(entry, mark, ignored, reason) == Appended::Yes;
}

HistoryFile::Appended HistoryFile::append(const HistoryEntry &entry, HistoryFileMark &mark,
                                          HistoryRead &news, std::string &reason,
                                          std::uint64_t mostRead) const
{
    if (!startFromEarlierCopy(reason))
        return Appended::Failed;
    files::prepareDataFolder(m_file);
    const UniqueFd locked = openLocked(m_file, FileAccess::Append, reason);
    if (!locked.valid() || !readSinceMark(locked.get(), mark, news, reason, mostRead))
        return Appended::Failed;
    SystemError error;
    const std::optional<FileStatus> status = files::statusOf(locked.get(), error);
    if (!status) {
        reason = failure("it cannot be examined", error);
        return Appended::Failed;
    }
    const std::uint64_t size = status->size;
    std::string line = endsOpenLine(locked.get(), size) ? "\n" : "";
    line += encodeHistoryEntry(entry) + '\n';
    if (size + line.size() > kLargestHistoryFile)
        return Appended::TooLarge;
    if (news.unread) {
        // What others did is left to a whole read, which starts from no mark.
        if (!appendAll(locked.get(), line, reason))
            return Appended::Failed;
        mark = {};
        return Appended::Yes;
    }
    // Under the lock nobody else appends, so all that lies past the mark is a last line
    // without its end (a program stopped while writing it): the new line closes it, and it
    // counts as an entry from now on.
    std::string open;
    if (!readRange(locked.get(), mark.size, size, open, reason))
        return Appended::Failed;
    if (!appendAll(locked.get(), line, reason))
        return Appended::Failed;
    std::vector<HistoryEntry> closed = decodeHistory(open);
    news.entries.insert(news.entries.end(), std::make_move_iterator(closed.begin()),
                        std::make_move_iterator(closed.end()));
    if (!markAt(locked.get(), *status, size + line.size(), mark.entries + closed.size() + 1, mark,
                reason))
        mark = {}; // read whole next time
    return Appended::Yes;
}

// Under the lock of the file's folder (held by every save) and of the file itself (held by
// every append), reads the entries, lets change alter them and puts the result in place as a
// whole new file. No file means nothing to change.
bool HistoryFile::rewrite(const Change &change, HistoryFileMark &mark,
                          std::vector<HistoryEntry> &entries, std::string &reason) const
{
    if (!startFromEarlierCopy(reason))
        return false;
    if (!files::dataFileExists(m_file)) {
        mark = {};
        entries.clear();
        return true;
    }
    std::unique_ptr<files::FileReplacement> replacement =
        files::FileReplacement::begin(m_file, reason);
    if (!replacement)
        return false;
    const UniqueFd locked = openLocked(m_file, FileAccess::Read, reason);
    if (!locked.valid())
        return false;
    HistoryFileMark read;
    HistoryRead current;
    if (!readSinceMark(locked.get(), read, current, reason))
        return false;
    entries = std::move(current.entries);
    // A file past the limit is never written back as it was.
    const bool changed = change(entries) || current.cutShort;
    if (!changed) {
        mark = read;
        return true;
    }
    std::string bytes = encodeAll(entries);
    if (!replacement->replace(bytes, reason))
        return false;
    SystemError error;
    const std::optional<FileStatus> status = files::statusAt(m_file, true, error);
    if (!status) {
        mark = {};
        return true; // the next read finds whatever is there now
    }
    mark = {status->device, status->inode, bytes.size(), entries.size(), lastBytes(bytes)};
    return true;
}

namespace {

bool rewriteOnce(const HistoryFile &file, const HistoryFile::Change &change, std::string &reason)
{
    HistoryFileMark mark;
    std::vector<HistoryEntry> entries;
    return file.rewrite(change, mark, entries, reason);
}

} // namespace

HistoryFile::Change HistoryFile::removing(const HistoryEntry &entry, std::size_t occurrence)
{
    return [entry, occurrence](std::vector<HistoryEntry> &entries) {
        std::size_t seen = 0;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (*it == entry && seen++ == occurrence) {
                entries.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    };
}

// A tenth below the byte limit, so that the appends after a trim do not each rewrite.
HistoryFile::Change HistoryFile::trimming(std::size_t keep)
{
    return [keep](std::vector<HistoryEntry> &entries) {
        return keepNewest(entries, keep, kLargestHistoryFile - kLargestHistoryFile / 10);
    };
}

bool HistoryFile::remove(const HistoryEntry &entry, std::size_t occurrence,
                         std::string &reason) const
{
    return rewriteOnce(*this, removing(entry, occurrence), reason);
}

bool HistoryFile::trim(std::size_t keep, std::string &reason) const
{
    return rewriteOnce(*this, trimming(keep), reason);
}

bool HistoryFile::clear(std::string &reason) const
{
    return rewriteOnce(
        *this,
        [](std::vector<HistoryEntry> &entries) {
            const bool hadEntries = !entries.empty();
            entries.clear();
            return hadEntries;
        },
        reason);
}

// Only a plain file is removed. A link is the user's arrangement: what it leads to is the
// history, and it is emptied in place. A folder, a pipe or a device is nothing this program
// wrote and stays.
bool HistoryFile::removeFile(std::string &reason) const
{
    // Without the file its earlier copy would be read again: the file is emptied instead.
    if (m_earlierCopy && files::dataFileExists(*m_earlierCopy))
        return clear(reason);
    SystemError error;
    const std::optional<FileStatus> status = files::statusAt(m_file, false, error);
    if (!status) {
        if (files::isMissing(error))
            return true;
        reason = failure("it cannot be examined", error);
        return false;
    }
    if (status->kind == FileStatus::Kind::Link) {
        const std::optional<FileStatus> target = files::statusAt(m_file, true, error);
        if (!target)
            return files::isMissing(error); // a link to nothing holds no history
        if (target->kind != FileStatus::Kind::File) {
            reason = "it leads to something that is not a plain file";
            return false;
        }
        return clear(reason);
    }
    if (status->kind != FileStatus::Kind::File) {
        reason = status->kind == FileStatus::Kind::Folder ? "it is a folder, not a file"
                                                          : "it is not a plain file";
        return false;
    }
    if (!files::removeFile(m_file, error)) {
        reason = failure("it cannot be removed", error);
        return false;
    }
    return true;
}

} // namespace history

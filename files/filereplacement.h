#pragma once

#include "files/datafile.h"
#include "files/uniquefd.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace files {

// One save of a file, from finding where it really lives to putting the new one in place.
//
// A symbolic link at the file's name is the user's own arrangement and is kept: the save
// replaces the file it leads to, in that file's folder. The folder is held open and locked
// (an advisory lock, which every save by this program takes) from begin() to the end of the
// replacement, so that two programs saving at once take turns and each reads what the other
// wrote. The new file is created under a fresh name that nothing else can hold, exclusively
// and without following links, so nothing planted in the folder is ever opened, followed or
// removed; it gets the old file's owner, group, permission bits, access list and extended
// attributes (as copyExtendedAttributes says), is flushed to disk and renamed over the old one,
// and the folder is flushed after. A save never goes further than the user could: an old file
// the user may not write, or whose owner, access list or user attributes the new one could not
// keep, is refused and left as it is. New files left by an earlier save of the same file that
// was killed are removed from its folder (see removeStaleNewFiles). A hard-linked file is
// replaced at this name only: its other names keep the old contents.
class FileReplacement
{
public:
    // Finds the file behind any links and opens and locks its folder; nothing when that
    // fails, with why in reason. A stop set while it waits for another save's lock ends the
    // wait (reason: kStoppedReason).
    static std::unique_ptr<FileReplacement> begin(const std::filesystem::path &file,
                                                  std::string &reason,
                                                  const std::atomic<bool> *stop = nullptr);

    // The file as it is now, links not followed: it was found by following them.
    FileContents readCurrent() const;

    // Puts a file holding exactly bytes in place of the old one. On failure the old file is
    // untouched, the file this call created is removed again, and reason says why.
    bool replace(std::string_view bytes, std::string &reason);

private:
#ifdef _WIN32
    // filereplacement_windows.cpp: the file behind any links, and the old file held locked.
    FileReplacement(std::filesystem::path target, UniqueFd lock);

    std::filesystem::path m_target;
    UniqueFd m_lock;
#else
    FileReplacement(UniqueFd folder, std::string name);

    UniqueFd m_folder;
    std::string m_name;
#endif
};

} // namespace files

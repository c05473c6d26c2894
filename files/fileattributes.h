#pragma once

#include <string>

#include <sys/stat.h>

// What a save must know of the file it replaces besides its bytes: whether the user may write
// it at all, and the access list and extended attributes the new file takes over.
namespace formulas {

// Why the file name in folder, whose status is info, may not be replaced by this process; empty
// when it may. A file whose mode lets no one write it is protected on purpose and refused to
// root as well (root may write any file, but editors refuse such a file to root too); for
// everyone else the system decides as it would for a write, access lists included.
std::string whyNotWritable(int folder, const std::string &name, const struct stat &info);

// Gives the new file to the old one's owner and group. Only a privileged process may give a
// file away, so an ordinary user's save of another user's file is refused rather than leaving
// a file that silently changed hands; a group that cannot be kept is refused only where its
// rights would then go to another group (the mode gives the group more than everyone else).
bool keepOwner(int newFile, const struct stat &old, std::string &reason);

// Copies the old file's access list to the new one. Where the old file has none beyond its
// mode, an access list the new file inherited from its folder is taken away again, so that
// nobody gains a right the old file did not give. False, with why, when it cannot be done.
bool copyAccessList(int oldFile, int newFile, mode_t oldMode, std::string &reason);

// Copies the extended attributes of the old file (but the access list, copied on its own) to
// the new one. The user's own (user.*) and the system's access lists (system.*) are kept, or
// false is returned, with why; those of the administrator and the security modules (trusted.*,
// security.*), which a user can neither set nor always see, are copied where they may be set
// and otherwise left behind.
bool copyExtendedAttributes(int oldFile, int newFile, std::string &reason);

// The permission bits as ls shows them ("rw-r--r--").
std::string permissionText(mode_t mode);

} // namespace formulas

// Rights of files and folders written as POSIX ownership, modes and access control lists: the
// policy a security descriptor stands for (PolitiquePosix.h) put on a file, and the full control
// of a group over a data folder. Results are 0 or the errno of the failed call; every list read
// from the system is freed on every path.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/PolitiquePosix.h"

namespace orv {

// Gives the file (a socket, a key file…) the owner and group of the policy when it names them,
// then exactly its mode and named entries (the mask lets the named entries through; entries the
// file had before are removed; a folder's default list is left as it is). A symbolic link is
// refused (ELOOP) rather than followed. Changing the owner needs root.
int AppliquerPolitiquePosix(const std::string& AChemin, const TypePolitiquePosix& APolitique);

// Gives the group full control (a named group entry rwx) of a file or folder, and on a folder the
// same entry in its default list so that what is created inside inherits it (a default list is
// started from the folder's own owner, group and other entries when it has none). The entries of
// the owner, the owning group and others are not changed. Unless AForcer, a file whose entry
// already gives rwx through the mask (and, on a folder, whose default list does the same) is left
// untouched; an entry with fewer rights is rewritten.
int AccorderControleTotalAuGroupe(const std::string& AChemin, uint32_t AGid, bool AForcer);

// Gives a folder the group AGid and exactly the mode AMode (07777 at most, the set-group-id bit
// kept); with AGid below 0, or a group the system refuses, the group keeps its owner and the
// group's bits are taken out of the mode. A symbolic link is refused (ELOOP).
int DonnerModeEtGroupeDossier(const std::string& AChemin, uint32_t AMode, int64_t AGid);

}  // namespace orv

// The file systems under the console's paths: of which kind the one holding a path is (a local
// disk, a network share, a disc), its serial number and its mount point, and a first look into
// a folder to tell whether it can be read at all.
#pragma once

#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

// Drive types as Windows numbers them.
constexpr int DRIVE_UNKNOWN = 0;
constexpr int DRIVE_NO_ROOT_DIR = 1;
constexpr int DRIVE_REMOVABLE = 2;
constexpr int DRIVE_FIXED = 3;
constexpr int DRIVE_REMOTE = 4;
constexpr int DRIVE_CDROM = 5;

// The type of the file system holding the path (or its nearest existing parent): remote for
// network file systems (NFS, SMB/CIFS, AFS, Coda, NCP, 9P, Ceph, FUSE mounts such as sshfs),
// CD-ROM for discs, fixed for the rest; no root dir when nothing of the path exists.
int TypeLecteur(StringView AChemin);
// The volume serial number (the file system's identifier folded to 32 bits); 0 on failure.
uint32_t NumeroSerieVolume(StringView AChemin);
// The mount point of the file system holding the path (or its nearest existing parent).
String PointDeMontage(StringView AChemin);

// Opens the folder and reads its first entry besides "." and "..": 0 with AContientEntree, or
// the errno of the failure.
int ExplorerDossier(StringView ADossier, bool& AContientEntree);

}  // namespace orv

// The file system calls that the upper layers need beyond std::filesystem:
// whether a file is there, the last write time of an open file, the creation
// of a new empty file that can never land on an existing one (nor follow a
// link planted under its name), the removal of an empty folder, the closing
// of a descriptor, syncing a file to disk and asking whether an open file can
// still be reached. Results follow the system's: errno values, not exceptions,
// where callers tell the reasons apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/rtl/String.h"

namespace orv {

// Whether the path names a regular file (through links), readable or not.
bool FichierExiste(StringView AChemin);
// Whether the path names a folder (through links).
bool DossierExiste(StringView AChemin);
// Whether the file (through links) is there and nobody may write it: none of
// its mode bits grants writing. Read from the mode, not asked of access(),
// which says yes to root whatever the mode.
bool FichierEnLectureSeule(StringView AChemin);
// Whether the system refuses this process the reading of the file (EACCES or EPERM when it is
// opened), as opposed to a file that is missing or that reads but holds nonsense.
bool LectureRefusee(StringView AChemin, int& ACode);
// Whether anything (file, folder, device…) is there, through links; false for
// an empty path and for a dangling link.
bool CheminExiste(StringView AChemin);

// Whether the path is absolute, holds no empty, "." or ".." part, and none of its parts that
// exist is a symbolic link (the parts after the first missing one are not looked at): a path
// that names what it spells, whatever anybody planted on the way.
bool CheminSansLienSymbolique(StringView AChemin);

// The last write time of the open file, in seconds since 1970-01-01 UTC;
// false when it cannot be read.
bool DateModificationFichier(int AHandle, int64_t& ASecondes);

// Creates the file, empty, readable and writable by its owner only. 0, or
// the errno of the failure: EEXIST when the name is taken, even by a link.
int CreerFichierVide(StringView AChemin);

// Creates a folder named APrefixe followed by six unpredictable characters in
// ADossierParent, that only its owner may enter, read or write (mode 0700),
// and answers its path: a name nobody can foresee, so that nobody can plant a
// link there first. 0, or the errno of the failure (AChemin then empty).
int CreerDossierPrive(StringView ADossierParent, StringView APrefixe, String& AChemin);

// The folder APrefixe followed by the user's number in ADossierParent, that only the user may enter
// (mode 0700): made when missing; one already there must be a real folder (not a link) of the
// user's that nobody else may enter, else EPERM. 0, or the errno of the failure (AChemin then
// empty). Where a program keeps the files it names itself (traces) out of others' reach.
int DossierPriveUtilisateur(StringView ADossierParent, StringView APrefixe, String& AChemin);

// Creates the file or empties it, readable and writable by its owner only (mode 0600), never
// through a link: a link planted at the name is removed (the link alone) and the file made in its
// place. 0, or the errno of the failure (EPERM when the name is not a regular file).
int ViderFichierPrive(StringView AChemin);

// Creates a new file named APrefixe, six unpredictable characters and
// ASuffixe in ADossier, that only its owner may read or write (mode 0600),
// never over an existing name nor through a link planted there, writes
// AContenu into it and answers its path. 0, or the errno of the failure: no
// file is left then and AChemin is empty.
int CreerFichierPriveUnique(StringView ADossier, StringView APrefixe, StringView ASuffixe, std::string_view AContenu,
                            String& AChemin);

// Removes a folder that is empty (never a file, nor a link to a folder). 0
// or errno.
int SupprimerDossierVide(StringView AChemin);

// Removes a regular file (never a link, nor a folder or a device). 0 or
// errno (ENOENT when absent, EPERM for anything that is not a regular file).
int SupprimerFichierOrdinaire(StringView AChemin);

// Puts what was written to the open file on disk (fsync); false on failure.
bool SynchroniserFichier(int AHandle);
// Puts the file's content and size on disk, without its times (fdatasync); false on failure.
bool SynchroniserDonneesFichier(int AHandle);
// Puts a folder's entries on disk (a file created, renamed or removed in it); false on failure.
bool SynchroniserDossier(StringView AChemin);

// Whether the file behind the descriptor can still be reached: its status and
// that of its file system can be read (fails once a network share is gone).
bool FichierAccessible(int AHandle);

// What tells one version of a file from another: its last write time to the
// nanosecond and its inode (a file replaced by a rename is a new inode even
// when written within the same clock tick). Zero when unknown.
struct TEmpreinteFichier {
  int64_t ModificationNs = 0;
  uint64_t Inode = 0;
  bool operator==(const TEmpreinteFichier&) const = default;
};
// False, and a zero stamp, when the path cannot be read.
bool EmpreinteFichier(StringView AChemin, TEmpreinteFichier& AEmpreinte);

// Reads the whole of a file that only its owner or root can have written: a
// regular file (a link is refused, not followed), owned by root or by the
// user running the process, that neither its group nor others may write, of
// at most ATailleMax bytes. The checks are made on the opened file, so the
// name cannot be swapped between check and read. 0 and the bytes, or: ENOENT
// (missing), ELOOP (a link), EPERM (owner or mode not trusted, or not a
// regular file), EFBIG (larger than ATailleMax), or the errno of the read.
int LireFichierProtege(StringView AChemin, size_t ATailleMax, TBytes& AContenu);

// Closes a descriptor; false when the system reports a failure (the
// descriptor is released all the same).
bool CloseHandle(int AHandle);

}  // namespace orv

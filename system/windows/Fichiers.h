// File-system helpers that the rest of the console uses instead of raw system calls: file times
// and sizes, readable sizes, temporary files, the real right to write in a folder, folder
// creation, emptying and listing, new GUID texts, and questions about the drive under a path
// (network or local, serial number, ready or not and why). None keeps any state.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_TailleOctets = u"o.";
inline constexpr StringView RS_TailleKilo = u"Ko";
inline constexpr StringView RS_TailleMega = u"Mo";
inline constexpr StringView RS_TailleGiga = u"Go";
inline constexpr StringView RS_TailleTera = u"To";
inline constexpr StringView RS_CreationFichierTemporaireImpossible = u"Création fichier temporaire impossible";
inline constexpr StringView RS_DisqueInaccessible = u"Le disque est inaccessible.";

class TFile {
public:
  // The last write time in local time; 0 when the file is absent.
  static TDateTime LastWriteTime(StringView AChemin);
  // 0 when absent.
  static int64_t GetSize(StringView AChemin);
  // "1,50Ko": up to "To", 2 decimals below 10, 1 below 100, none above.
  static String TailleEnChaine(int64_t ATaille);
  // Unchanged when it has a folder part; else the bare name in the current folder.
  static String ExpandName(StringView AChemin);
  // True when a file can really be created and deleted in the folder.
  static bool DroitReelDEcrireDansRepertoire(StringView ADossier);
  // A name that does not exist yet: prefix, "_", a new GUID text and the extension, in the
  // folder (the temporary folder when empty). Raises "Création fichier temporaire impossible"
  // after five names taken. The name may be taken by someone else before the caller creates it:
  // callers that want the file use CreerFichierTemporaire.
  static String GetNomFichierTemporaire(StringView ADossier, StringView APrefixe, StringView AExtension);
  // Creates the empty file under such a name, atomically (a name taken meanwhile is never
  // reused), readable by its owner only; returns its full name.
  static String CreerFichierTemporaire(StringView ADossier, StringView APrefixe, StringView AExtension);
};

class TDirectory {
public:
  // Creates the folder with its missing parents; false for an empty path or on failure.
  static bool CreateDirectory(StringView APath);
  // Deletes the entries matching the mask ("*" and "?", case ignored, "*.*" for all), folders
  // with their content; a symbolic link is removed, never followed. False when one failed (the
  // others are still deleted).
  static bool DeleteContent(StringView ADirectory, StringView AFiltre);
  static bool Delete(StringView APath, bool ARecursif);
  // The folder exists (links followed).
  static bool Exists(StringView AChemin);
  // Names (not paths) of the entries matching the mask; folders too unless
  // AUniquementLesFichiers, never "." or "..".
  static std::vector<String> GetFiles(StringView APath, StringView AMasque, bool AUniquementLesFichiers);
};

class TKBFactoryGUID {
public:
  // A new GUID in braces, upper-case hexadecimal.
  static String CreateGUID();
};

class TKBPartition {
public:
  // The serial number of the volume holding the path when it is a local disk, else 0.
  static uint32_t GetVolumeInformation(StringView AChemin);
  // True when the path is not on a local disk (network shares, discs...); false for an empty path.
  static bool EstDisqueDistant(StringView AChemin);
};

enum EDiskStatus {
  DS_UnKnown,
  DS_Success,
  DS_FileNotFound,
  DS_PathNotFound,
  DS_DriveIsInvalid,
  DS_DiskHasFiles,
  DS_DiskIsEmpty,
  DS_NoDiskInDrive,
  DS_DiskIsUnAccessible,
  DS_DiskIsFull,
  DS_DiskIsCorrupted,
  DS_DiskIsUnFormatted,
  DS_DiskIsWriteProtected,
  DS_NetworkUnReachable,
};

class TDisqueInfos {
public:
  // Looks into the drive (the mount point holding the path, or the path itself when
  // AEstUnLecteur). When AMessage is given and the look failed, it says why, followed by the
  // drive in brackets.
  static EDiskStatus GetStatutDisque(StringView AStrLecteur, String* AMessage, bool AEstUnLecteur);
  static bool LeDisqueEstPret(StringView AStrLecteur, String* AMessage, bool AEstUnLecteur);
  // The status of an errno value met while looking into a drive (ENODATA for an empty one).
  static EDiskStatus StatutDeErreur(int ACode);
};

}  // namespace orv

// Zip archives: reading and writing the standard format (stored and deflated
// entries, Zip64 sizes and offsets, UTF-8 names) over any stream. Backups,
// base archives and support attachments are packed and unpacked through it.
// A derived class keeps its own index of the entries through the protected
// hooks on the header list, and may keep the archive from being rewritten
// when nothing changed (BeforeClose).
//
// Everything read from an archive is checked before use: sizes and offsets
// against the stream, inflated data against the declared size and CRC-32,
// entry names against the destination folder when extracting.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/rtl/Compression.h"  // Crc32, the entries' checksum
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/String.h"

namespace orv {

inline constexpr char16_t RS_ZipNonOuvertEnEcriture[] = u"Le fichier doit être ouvert en écriture";
inline constexpr char16_t RS_ZipNonOuvertEnLecture[] = u"Le fichier doit être ouvert en lecture";
inline constexpr char16_t RS_ZipErreurLecture[] = u"Erreur de lecture du fichier zip";
inline constexpr char16_t RS_ZipErreurEcriture[] = u"Erreur d'écriture du fichier zip";
inline constexpr char16_t RS_ZipMethodeNonGeree_D[] =
    u"Méthode de compression non prise en charge : %d";
inline constexpr char16_t RS_ZipIndiceHorsLimites_D[] = u"Indice d'entrée hors limites (%d)";
inline constexpr char16_t RS_ZipEntreeHorsDestination_S[] =
    u"Extraction refusée : l'entrée %s sort du dossier de destination";
inline constexpr char16_t RS_ZipEntreeLienSymbolique_S[] =
    u"Extraction refusée : l'entrée %s est un lien symbolique";
inline constexpr char16_t RS_ZipTailleExtraction_D[] =
    u"Extraction refusée : le contenu décompressé dépasse %d octets";

ORV_EXCEPTION(EZipException, Exception);

enum TZipMode : uint8_t { zmClosed, zmRead, zmReadWrite, zmWrite };

enum TZipCompression : uint16_t { zcStored = 0, zcDeflate = 8 };

inline constexpr uint32_t kSignatureEnteteLocale = 0x04034B50;
inline constexpr uint16_t kExtraZip64 = 0x0001;
inline constexpr uint16_t kExtraNomUnicode = 0x7075;  // Info-ZIP Unicode path
inline constexpr uint16_t kDrapeauNomUtf8 = 0x0800;
inline constexpr uint16_t kVersionZip64 = 45;

// One entry as the central directory describes it. The 32-bit sizes and
// offset are the fields as stored: 0xFFFFFFFF means the value is in the
// Zip64 extra record, which the 64-bit accessors read and write.
struct TZipHeader {
  uint16_t MadeByVersion = 0;
  uint16_t RequiredVersion = 0;
  uint16_t Flag = 0;
  uint16_t CompressionMethod = 0;
  uint32_t ModifiedDateTime = 0;  // MS-DOS date (high word) and time (low word)
  uint32_t CRC32 = 0;
  uint32_t CompressedSize = 0;
  uint32_t UncompressedSize = 0;
  uint16_t FileNameLength = 0;
  uint16_t ExtraFieldLength = 0;
  uint16_t FileCommentLength = 0;
  uint16_t DiskNumberStart = 0;
  uint16_t InternalAttributes = 0;
  uint32_t ExternalAttributes = 0;
  uint32_t LocalHeaderOffset = 0;
  TBytes FileName;
  TBytes ExtraField;
  TBytes FileComment;
  // Link of a derived class's name index; -1 at the end of a chain.
  int32_t NextItemIndex = -1;

  uint64_t CompressedSize64() const;
  uint64_t UncompressedSize64() const;
  uint64_t LocalHeaderOffset64() const;
  // A value that does not fit 32 bits goes into the Zip64 extra record (which
  // is rebuilt, first in the extra field) and raises the needed version to 45.
  void SetCompressedSize64(uint64_t AValue);
  void SetUncompressedSize64(uint64_t AValue);
  void SetLocalHeaderOffset64(uint64_t AValue);

  bool operator==(const TZipHeader&) const = default;

private:
  void SetZip64(uint64_t AUncompressed, uint64_t ACompressed, uint64_t AOffset);
};

class TZipFile {
public:
  // Called while an entry is written or read: Position bytes of the entry's
  // uncompressed data are done.
  using TOnProgress = std::function<void(TZipFile& ASender, const TZipHeader& AHeader, int64_t APosition)>;

  TZipFile();
  TZipFile(const TZipFile&) = delete;
  TZipFile& operator=(const TZipFile&) = delete;
  // Closes the archive; an error while closing is lost.
  virtual ~TZipFile();

  // zmRead and zmReadWrite read the central directory (EZipException on a
  // malformed archive); zmWrite creates the file or starts a new archive at
  // the stream's position. Entries added in zmReadWrite go where the central
  // directory was; it is written again on Close.
  void Open(const String& AFileName, TZipMode AMode);
  // The stream is borrowed and must outlive the archive's use of it.
  void Open(TStream* AStream, TZipMode AMode);
  void Close();

  // Adds the data from the stream's position to its end. The date is the
  // current time. Names are stored with '/' separators, as the format wants.
  void Add(TStream& AData, const String& AArchiveFileName, TZipCompression ACompression = zcDeflate);
  void Add(const TBytes& AData, const String& AArchiveFileName, TZipCompression ACompression = zcDeflate);
  // Adds a file under its modification date; nothing when an entry of that
  // name is present (IsFilePresent).
  void Add(const String& AFileName, const String& AArchiveFileName, TZipCompression ACompression = zcDeflate);

  // Writes the entry's uncompressed data into Destination, checking its size
  // and CRC-32 (EZipException "Erreur de lecture du fichier zip").
  void Read(int AIndex, TStream& ADestination);

  // Extracts entry Index under the folder Path: under its own name (or
  // ImposedName when given), with its folders when CreateSubdirs, else under
  // its file name only. Returns the path written. Names that would leave Path
  // (".." parts, absolute names, drive letters, "\\server"), symbolic links
  // and entries larger than MaxExtractSize are refused. A file is written
  // beside its destination and renamed once complete and checked.
  String Extract(int AIndex, const String& APath, bool ACreateSubdirs, const String& AImposedName = {});
  // Checks a set of entries before extracting them together: each one as
  // Extract does, and the sum of their sizes against MaxExtractSize.
  void CheckExtract(std::span<const int> AIndexes);

  virtual int IndexOf(const String& AFileName);
  int FileCount() const { return static_cast<int>(FFiles.size()); }
  const TZipHeader& FileInfo(int AIndex) const;
  // The entry's name as stored ('/' separators).
  String FileName(int AIndex) const { return HeaderFileName(FileInfo(AIndex)); }
  // A name's text: UTF-8 when flagged, else from a valid Info-ZIP Unicode path
  // record, else UTF-8 when the bytes are valid UTF-8, else code page 437.
  String HeaderFileName(const TZipHeader& AHeader) const;
  // A name's bytes for a header: UTF-8 when the header is flagged so, else
  // code page 437.
  TBytes EncodeFileName(const TZipHeader& AHeader, StringView AName) const;

  TZipMode Mode() const { return FMode; }
  TStream* Stream() const { return FStream; }

  // Entry names are written in UTF-8 (flag 0x0800).
  bool UTF8Support = true;
  TOnProgress OnProgress;
  // Largest total of uncompressed bytes one extraction may write.
  int64_t MaxExtractSize = int64_t(64) << 30;

  // An entry name that stays inside the folder it is joined to.
  static bool IsSafeEntryName(StringView AName);
  // A symbolic link stored by a Unix archiver.
  static bool IsSymLink(const TZipHeader& AHeader);

protected:
  // Empties the header list (when the central directory is read, and when the
  // archive is closed).
  virtual void ClearFiles();
  // Stores a header at Index (appends when Index is the count): each header
  // read with Changed false, each header appended with Changed true.
  virtual void SetFileHeader(int AIndex, const TZipHeader& AHeader, bool AChanged);
  // Whether an entry of that name exists; Add of a file adds nothing then.
  virtual bool IsFilePresent(const String& AFileName);
  // Called first by Close, while the archive is still open.
  virtual void BeforeClose();

  // Appends a header to the central directory.
  void AppendHeader(const TZipHeader& AHeader) { SetFileHeader(FileCount(), AHeader, true); }
  TZipHeader& HeaderAt(int AIndex);
  // Raises "Le fichier doit être ouvert en écriture" unless zmWrite or zmReadWrite.
  void CheckWritable() const;
  // Position in the stream of an entry's stored data, after checking its local
  // header and that the data lies within the archive.
  int64_t DataPosition(const TZipHeader& AHeader);
  void ReadExact(void* ABuffer, int64_t ACount);
  void WriteExact(const void* ABuffer, int64_t ACount);

  TStream* FStream = nullptr;
  std::unique_ptr<TStream> FFichier;  // the stream when opened by file name
  int64_t FStartFileData = 0;         // position of the archive's first byte
  int64_t FEndFileData = 0;           // where the next local header or the directory goes
  TZipMode FMode = zmClosed;
  std::vector<TZipHeader> FFiles;
  TBytes FComment;

private:
  void CheckReadable() const;
  void ReadCentralDirectory();
  void WriteCentralDirectory();
  void AddData(TZipHeader& AHeader, TStream& AData);
  void Progress(const TZipHeader& AHeader, int64_t APosition);
};

// ---- Helpers shared with the archive classes built on TZipFile

// The name with every '\' replaced by '/'.
String AvecSeparateursSlash(StringView ANom);

// The data of the first extra record of that id, or empty when none (a record
// running past the end is cut at the end).
std::span<const uint8_t> ChercherChampExtra(std::span<const uint8_t> AExtra, uint16_t AId);
// Removes the first record of that id (its 4 header bytes and its data) among
// the records that start at least 5 bytes before the end. Returns whether one
// was removed.
bool RetirerChampExtra(TBytes& AExtra, uint16_t AId);
// Checks the data of an Info-ZIP Unicode path record against the header's
// name: version 1, the stored CRC-32 equal to that of the name's bytes, the
// name valid UTF-8. Gives the name when asked.
bool ValiderNomUnicode(const TZipHeader& AHeader, std::span<const uint8_t> ADonnees, String* ANom = nullptr);

// The header fields from MadeByVersion to ExternalAttributes (38 bytes), as
// the central directory and the compressed-entry stream lay them out after
// their signature; the three lengths written are those of the byte arrays.
void AjouterChampsEntete(TBytes& AB, const TZipHeader& AH);
void LireChampsEntete(const uint8_t* AP, TZipHeader& AH);
// A local header: signature, RequiredVersion to UncompressedSize, lengths,
// name and extra bytes.
void AjouterEnteteLocale(TBytes& AB, const TZipHeader& AH);

// Local time packed as an MS-DOS date and time (2-second steps, years 1980
// to 2107); -1 outside that range. And back.
int32_t DateHeureDos(int64_t ATempsUnix);
int64_t DateHeureDosEnUnix(uint32_t ADateDos);
// Sets a file's modification date from an MS-DOS date; false when it fails.
bool DefinirDateFichierDos(const String& AChemin, uint32_t ADateDos);

inline uint16_t LireLE16(const uint8_t* AP) { return uint16_t(AP[0] | (AP[1] << 8)); }
inline uint32_t LireLE32(const uint8_t* AP) {
  return uint32_t(AP[0]) | uint32_t(AP[1]) << 8 | uint32_t(AP[2]) << 16 | uint32_t(AP[3]) << 24;
}
inline uint64_t LireLE64(const uint8_t* AP) { return LireLE32(AP) | uint64_t(LireLE32(AP + 4)) << 32; }
inline void AjouterLE16(TBytes& AB, uint16_t AV) {
  AB.push_back(uint8_t(AV));
  AB.push_back(uint8_t(AV >> 8));
}
inline void AjouterLE32(TBytes& AB, uint32_t AV) {
  for (int i = 0; i < 4; ++i) AB.push_back(uint8_t(AV >> (8 * i)));
}
inline void AjouterLE64(TBytes& AB, uint64_t AV) {
  for (int i = 0; i < 8; ++i) AB.push_back(uint8_t(AV >> (8 * i)));
}
inline void AjouterOctets(TBytes& AB, std::span<const uint8_t> AO) { AB.insert(AB.end(), AO.begin(), AO.end()); }

}  // namespace orv

// The zip archive of the console (backups, base archives, support
// attachments): the platform archive plus a hashed index of entry names,
// change tracking so that an archive left unchanged is never rewritten, the
// copy of an entry between archives without recompressing it (through the
// compressed-entry stream below), and changes of an entry's date and
// attributes.
//
// Compressed-entry stream (little-endian): the local header signature, the
// central header fields from MadeByVersion to ExternalAttributes (38 bytes,
// sizes as their 32-bit fields), the name, extra and comment bytes, then the
// entry's data exactly as stored.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/rtl/Stream.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Zip.h"

namespace orv {

class TKBZipFile : public TZipFile {
public:
  static constexpr int kTailleTableHachage = 1021;

  TKBZipFile();
  // Closes the archive here, so that an unchanged archive is not rewritten.
  // A destructor cannot report a failed Close: it goes to the debugger's
  // trace (OutputDebugString); a caller that must know calls Close itself.
  ~TKBZipFile() override;

  // The entry of that name ('\' and '/' alike, ASCII letters in any case);
  // the most recently added when several have it; -1 when none.
  int IndexOf(const String& AFileName) override;
  int64_t Size() const { return FEndFileData; }

  // Change the central header only (the local header keeps its values).
  // "Le fichier doit être ouvert en écriture" unless open for writing.
  void ChangerDateDerniereModification(int AIndex, int32_t ADerniereModification);
  void ChangerExternalAttributes(int AIndex, uint32_t AValeur);

  // Whether every Info-ZIP Unicode path record of the header still describes
  // its name (version 1, CRC-32 of the name bytes, valid UTF-8).
  static bool TesterExtraFields(const TZipHeader& AHeader);

  // The compressed-entry stream of entry AIndex, position 0.
  std::unique_ptr<TMemoryStream> RecupererFluxCompresse(int AIndex);
  // Appends the entry of a compressed-entry stream, under ANomFichier ('/'
  // separators) when it is not empty, without recompressing its data. A stream too short
  // raises "Erreur de lecture du fichier zip".
  void AjouterFluxCompresse(const String& ANomFichier, TStream& AStream);
  // Makes room in the archive stream for about that many more bytes.
  void GererPreAllocation(int64_t ATailleMajoreeProchainementAjoutee);

  // Bucket key of an entry name (before the modulo).
  static uint32_t HacherNomArchive(StringView ANom);

protected:
  void ClearFiles() override;
  void SetFileHeader(int AIndex, const TZipHeader& AHeader, bool AChanged) override;
  bool IsFilePresent(const String& AFileName) override;
  void BeforeClose() override;

private:
  String NomAvecSlash(const TZipHeader& AHeader) const;

  std::array<int32_t, kTailleTableHachage> FHashTable;
  bool FIsDirty = false;
};

}  // namespace orv

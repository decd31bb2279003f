// The zip archive: opening, closing, the list of entries and their names.
// Reading, writing and extraction are in ZipLecture.cpp, ZipEcriture.cpp and
// ZipExtraction.cpp, the records' layout in ZipFormat.cpp.
#include "platform/rtl/Zip.h"

#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ZipInterne.h"

namespace orv {

using namespace zip_interne;

// ---- TZipFile

TZipFile::TZipFile() = default;

// An exception leaving a destructor would end the program, so a failure of the final write stops
// here; call Close beforehand to see it. The derived part is already gone at this point, so Close
// reaches the base hooks: a subclass that relies on its own BeforeClose must close in its own
// destructor.
TZipFile::~TZipFile() {
  try {
    Close();
  } catch (...) {
  }
}

void TZipFile::Open(const String& AFileName, TZipMode AMode) {
  // Comes before the mode is looked at, so zmClosed amounts to a plain close.
  Close();
  uint16_t mode;
  switch (AMode) {
    case zmRead: mode = fmOpenRead | fmShareDenyWrite; break;
    case zmReadWrite: mode = fmOpenReadWrite | fmShareExclusive; break;
    case zmWrite: mode = fmCreate | fmShareExclusive; break;
    default: return;
  }
  FFichier = std::make_unique<TFileStream>(AFileName, mode);
  Open(FFichier.get(), AMode);
}

void TZipFile::Open(TStream* AStream, TZipMode AMode) {
  // Opening by name has set FFichier: keep it.
  if (AStream != FFichier.get()) {
    Close();
    FFichier.reset();
  }
  if (AMode == zmClosed || !AStream) return;
  try {
    FStream = AStream;
    FStartFileData = AStream->Position();
    FEndFileData = FStartFileData;
    FMode = AMode;
    if (AMode == zmWrite)
      ClearFiles();
    else ReadCentralDirectory();
  } catch (...) {
    // A failed opening leaves the object closed, with no entries and no owned stream, ready for
    // another Open.
    FMode = zmClosed;
    FStream = nullptr;
    FFichier.reset();
    ClearFiles();
    throw;
  }
}

void TZipFile::Close() {
  if (FMode == zmClosed) {
    FFichier.reset();
    return;
  }
  // Both exits share this reset. FStream is cleared before FFichier is released, since it may
  // point to that same stream.
  auto fin = [this] {
    FMode = zmClosed;
    ClearFiles();
    FComment.clear();
    FStream = nullptr;
    FFichier.reset();
    FStartFileData = FEndFileData = 0;
  };
  try {
    // The mode is read after the hook, so a subclass that sets FMode to zmRead there prevents the
    // directory from being written.
    BeforeClose();
    if (FMode == zmWrite || FMode == zmReadWrite) WriteCentralDirectory();
  } catch (...) {
    // The archive ends up closed even when writing the directory fails; the error still reaches
    // the caller.
    fin();
    throw;
  }
  fin();
}

void TZipFile::CheckWritable() const {
  if (FMode != zmWrite && FMode != zmReadWrite) throw EZipException(RS_ZipNonOuvertEnEcriture);
}

void TZipFile::CheckReadable() const {
  if (FMode != zmRead && FMode != zmReadWrite) throw EZipException(RS_ZipNonOuvertEnLecture);
}

const TZipHeader& TZipFile::FileInfo(int AIndex) const {
  if (AIndex < 0 || AIndex >= FileCount()) throw EZipException(Format(RS_ZipIndiceHorsLimites_D, {AIndex}));
  return FFiles[static_cast<size_t>(AIndex)];
}

// Reuses FileInfo's bounds check. Removing const is valid because this method is itself called on
// a non-const object.
TZipHeader& TZipFile::HeaderAt(int AIndex) { return const_cast<TZipHeader&>(FileInfo(AIndex)); }

void TZipFile::ReadExact(void* ABuffer, int64_t ACount) {
  // A count of zero or less touches nothing; a partial read is an error, not a shorter result.
  if (ACount > 0 && FStream->Read(ABuffer, ACount) != ACount) ErreurLecture();
}

void TZipFile::WriteExact(const void* ABuffer, int64_t ACount) {
  if (ACount > 0 && FStream->Write(ABuffer, ACount) != ACount) throw EZipException(RS_ZipErreurEcriture);
}

void TZipFile::Progress(const TZipHeader& AHeader, int64_t APosition) {
  if (OnProgress) OnProgress(*this, AHeader, APosition);
}

// ---- Hooks

void TZipFile::ClearFiles() { FFiles.clear(); }

void TZipFile::SetFileHeader(int AIndex, const TZipHeader& AHeader, bool) {
  // With 3 entries, index 3 appends and index 4 raises through HeaderAt.
  if (AIndex == FileCount())
    FFiles.push_back(AHeader);
  else
    HeaderAt(AIndex) = AHeader;
}

bool TZipFile::IsFilePresent(const String& AFileName) { return IndexOf(AFileName) >= 0; }

void TZipFile::BeforeClose() {}

// Compares decoded names exactly, case included, in list order: of two entries with one name, the
// first is found.
int TZipFile::IndexOf(const String& AFileName) {
  for (int i = 0; i < FileCount(); ++i)
    if (HeaderFileName(FFiles[static_cast<size_t>(i)]) == AFileName) return i;
  return -1;
}

// ---- Names

String TZipFile::HeaderFileName(const TZipHeader& AHeader) const {
  const TBytes& octets = AHeader.FileName;
  if (AHeader.Flag & kDrapeauNomUtf8) return UTF8ToString(CommeTexte(octets));
  // The record must match the CRC-32 of the stored name, so one left over from a rename is passed
  // over.
  const auto unicode = ChercherChampExtra(AHeader.ExtraField, kExtraNomUnicode);
  String nom;
  if (!unicode.empty() && ValiderNomUnicode(AHeader, unicode, &nom)) return nom;
  if (EstUtf8Valide(octets)) return UTF8ToString(CommeTexte(octets));
  return DepuisCp437(octets);
}

TBytes TZipFile::EncodeFileName(const TZipHeader& AHeader, StringView AName) const {
  if (AHeader.Flag & kDrapeauNomUtf8) {
    const std::string utf8 = UTF8Encode(AName);
    return TBytes(utf8.begin(), utf8.end());
  }
  return VersCp437(AName);
}

bool TZipFile::IsSafeEntryName(StringView AName) {
  // Converting first lets the checks below catch "..\x" as well as "../x".
  const String nom = AvecSeparateursSlash(AName);
  if (nom.empty() || nom[0] == u'/' || nom.find(u'\0') != String::npos) return false;
  // Setting bit 0x20 folds ASCII capitals: 'C' (0x43) becomes 'c' (0x63), so "C:x" and "c:x" are
  // both refused.
  if (nom.size() >= 2 && nom[1] == u':' && ((nom[0] | 0x20) >= u'a' && (nom[0] | 0x20) <= u'z'))
    return false;
  // Only a whole part equal to ".." is refused: "a/../b" fails, "a..b" passes. After the last part
  // debut becomes size + 1, which ends the loop.
  for (size_t debut = 0; debut <= nom.size();) {
    size_t fin = nom.find(u'/', debut);
    if (fin == String::npos) fin = nom.size();
    if (StringView(nom).substr(debut, fin - debut) == u"..") return false;
    debut = fin + 1;
  }
  return true;
}

bool TZipFile::IsSymLink(const TZipHeader& AHeader) {
  // The high byte names the system that made the entry: 0x031E gives 3.
  const int systeme = AHeader.MadeByVersion >> 8;
  const bool modeUnix = systeme == 3 || systeme == 19;  // Unix, OS X
  // The Unix mode sits in the upper 16 bits and its top four give the file type: 0xA1FF gives
  // 0xA000, a link, while 0x81A4 gives 0x8000, a regular file.
  return modeUnix && ((AHeader.ExternalAttributes >> 16) & 0xF000) == 0xA000;
}

}  // namespace orv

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

TZipFile::~TZipFile() {
  try {
    Close();
  } catch (...) {
  }
}

void TZipFile::Open(const String& FileName, TZipMode Mode) {
  Close();
  uint16_t mode;
  switch (Mode) {
    case zmRead: mode = fmOpenRead | fmShareDenyWrite; break;
    case zmReadWrite: mode = fmOpenReadWrite | fmShareExclusive; break;
    case zmWrite: mode = fmCreate | fmShareExclusive; break;
    default: return;
  }
  FFichier = std::make_unique<TFileStream>(FileName, mode);
  Open(FFichier.get(), Mode);
}

void TZipFile::Open(TStream* Stream, TZipMode Mode) {
  // Opening by name has set FFichier: keep it.
  if (Stream != FFichier.get()) {
    Close();
    FFichier.reset();
  }
  if (Mode == zmClosed || !Stream) return;
  try {
    FStream = Stream;
    FStartFileData = Stream->Position();
    FEndFileData = FStartFileData;
    FMode = Mode;
    if (Mode == zmWrite) ClearFiles();
    else ReadCentralDirectory();
  } catch (...) {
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
  auto fin = [this] {
    FMode = zmClosed;
    ClearFiles();
    FComment.clear();
    FStream = nullptr;
    FFichier.reset();
    FStartFileData = FEndFileData = 0;
  };
  try {
    BeforeClose();
    if (FMode == zmWrite || FMode == zmReadWrite) WriteCentralDirectory();
  } catch (...) {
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

const TZipHeader& TZipFile::FileInfo(int Index) const {
  if (Index < 0 || Index >= FileCount())
    throw EZipException(Format(RS_ZipIndiceHorsLimites_D, {Index}));
  return FFiles[static_cast<size_t>(Index)];
}

TZipHeader& TZipFile::HeaderAt(int Index) { return const_cast<TZipHeader&>(FileInfo(Index)); }

void TZipFile::ReadExact(void* Buffer, int64_t Count) {
  if (Count > 0 && FStream->Read(Buffer, Count) != Count) ErreurLecture();
}

void TZipFile::WriteExact(const void* Buffer, int64_t Count) {
  if (Count > 0 && FStream->Write(Buffer, Count) != Count)
    throw EZipException(RS_ZipErreurEcriture);
}

void TZipFile::Progress(const TZipHeader& Header, int64_t Position) {
  if (OnProgress) OnProgress(*this, Header, Position);
}

// ---- Hooks

void TZipFile::ClearFiles() { FFiles.clear(); }

void TZipFile::SetFileHeader(int Index, const TZipHeader& Header, bool) {
  if (Index == FileCount()) FFiles.push_back(Header);
  else HeaderAt(Index) = Header;
}

bool TZipFile::IsFilePresent(const String& FileName) { return IndexOf(FileName) >= 0; }

void TZipFile::BeforeClose() {}

int TZipFile::IndexOf(const String& FileName) {
  for (int i = 0; i < FileCount(); ++i)
    if (HeaderFileName(FFiles[static_cast<size_t>(i)]) == FileName) return i;
  return -1;
}

// ---- Names

String TZipFile::HeaderFileName(const TZipHeader& Header) const {
  const TBytes& octets = Header.FileName;
  if (Header.Flag & kDrapeauNomUtf8) return UTF8ToString(CommeTexte(octets));
  const auto unicode = ChercherChampExtra(Header.ExtraField, kExtraNomUnicode);
  String nom;
  if (!unicode.empty() && ValiderNomUnicode(Header, unicode, &nom)) return nom;
  if (EstUtf8Valide(octets)) return UTF8ToString(CommeTexte(octets));
  return DepuisCp437(octets);
}

TBytes TZipFile::EncodeFileName(const TZipHeader& Header, StringView Name) const {
  if (Header.Flag & kDrapeauNomUtf8) {
    const std::string utf8 = UTF8Encode(Name);
    return TBytes(utf8.begin(), utf8.end());
  }
  return VersCp437(Name);
}

bool TZipFile::IsSafeEntryName(StringView Name) {
  const String nom = AvecSeparateursSlash(Name);
  if (nom.empty() || nom[0] == u'/' || nom.find(u'\0') != String::npos) return false;
  if (nom.size() >= 2 && nom[1] == u':' && ((nom[0] | 0x20) >= u'a' && (nom[0] | 0x20) <= u'z'))
    return false;
  for (size_t debut = 0; debut <= nom.size();) {
    size_t fin = nom.find(u'/', debut);
    if (fin == String::npos) fin = nom.size();
    if (StringView(nom).substr(debut, fin - debut) == u"..") return false;
    debut = fin + 1;
  }
  return true;
}

bool TZipFile::IsSymLink(const TZipHeader& Header) {
  const int systeme = Header.MadeByVersion >> 8;
  const bool modeUnix = systeme == 3 || systeme == 19;  // Unix, OS X
  return modeUnix && ((Header.ExternalAttributes >> 16) & 0xF000) == 0xA000;
}

}  // namespace orv

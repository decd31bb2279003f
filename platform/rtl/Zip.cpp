#include "platform/rtl/Zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <filesystem>
#include <random>

#include "platform/rtl/Compression.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

constexpr uint32_t kMax32 = 0xFFFFFFFF;
constexpr uint32_t kSignatureEnteteCentrale = 0x02014B50;
constexpr uint32_t kSignatureFinRepertoire = 0x06054B50;
constexpr uint32_t kSignatureFinRepertoire64 = 0x06064B50;
constexpr uint32_t kSignatureLocalisateur64 = 0x07064B50;
constexpr int64_t kTailleEnteteLocale = 30;
constexpr int64_t kTailleEnteteCentrale = 46;
constexpr int64_t kTailleFinRepertoire = 22;
constexpr int64_t kTailleFinRepertoire64 = 56;
constexpr int64_t kTailleLocalisateur64 = 20;
constexpr int64_t kTampon = 1 << 20;
constexpr uint16_t kVersionStandard = 20;
// Deflate cannot expand data more than about 1032 times.
constexpr uint64_t kRapportDeflateMax = 1032;

[[noreturn]] void ErreurLecture() { throw EZipException(RS_ZipErreurLecture); }

// Code page 437 (the zip format's default for names), upper half.
constexpr char16_t kCp437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

String DepuisCp437(std::span<const uint8_t> octets) {
  String s;
  s.reserve(octets.size());
  for (uint8_t o : octets) s.push_back(o < 0x80 ? char16_t(o) : kCp437[o - 0x80]);
  return s;
}

TBytes VersCp437(StringView s) {
  TBytes b;
  b.reserve(s.size());
  for (char16_t c : s) {
    if (c < 0x80) {
      b.push_back(uint8_t(c));
      continue;
    }
    const auto trouve = std::find(std::begin(kCp437), std::end(kCp437), c);
    b.push_back(trouve == std::end(kCp437) ? uint8_t('?')
                                           : uint8_t(0x80 + (trouve - std::begin(kCp437))));
  }
  return b;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool EstUtf8Valide(std::span<const uint8_t> o) {
  for (size_t i = 0; i < o.size();) {
    const uint8_t c = o[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t n;
    uint32_t min;
    uint32_t v;
    if ((c & 0xE0) == 0xC0) n = 1, min = 0x80, v = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) n = 2, min = 0x800, v = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) n = 3, min = 0x10000, v = c & 0x07;
    else return false;
    if (o.size() - i <= n) return false;
    for (size_t k = 1; k <= n; ++k) {
      if ((o[i + k] & 0xC0) != 0x80) return false;
      v = (v << 6) | (o[i + k] & 0x3F);
    }
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

std::string_view CommeTexte(std::span<const uint8_t> o) {
  return {reinterpret_cast<const char*>(o.data()), o.size()};
}

std::filesystem::path CheminSysteme(StringView s) { return std::filesystem::path(UTF8Encode(s)); }

std::unique_ptr<uint8_t[]> Tampon(int64_t taille) {
  return std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(std::max<int64_t>(taille, 1)));
}

// Largest raw deflate output for n bytes (zlib's bound with default settings).
uint64_t BorneDeflate(uint64_t n) { return n + (n >> 12) + (n >> 14) + (n >> 25) + 13; }

// An entry's date: the time's DOS date, or the nearest the format can hold.
uint32_t DateEntree(int64_t tempsUnix) {
  const int32_t date = DateHeureDos(tempsUnix);
  if (date != -1) return static_cast<uint32_t>(date);
  return tempsUnix < 946684800 ? 0x00210000u   // before 1980: 1980-01-01 00:00
                               : 0xFF9FBF7Du;  // after 2107: 2107-12-31 23:59:58
}

}  // namespace

String AvecSeparateursSlash(StringView nom) {
  String s(nom);
  std::replace(s.begin(), s.end(), u'\\', u'/');
  return s;
}

// ---- Helpers

std::span<const uint8_t> ChercherChampExtra(std::span<const uint8_t> extra, uint16_t id) {
  for (size_t pos = 0; extra.size() - pos >= 4;) {
    const uint16_t champ = LireLE16(&extra[pos]);
    const size_t taille = LireLE16(&extra[pos + 2]);
    const size_t debut = pos + 4;
    const size_t fin = std::min(debut + taille, extra.size());
    if (champ == id) return extra.subspan(debut, fin - debut);
    pos = fin;
  }
  return {};
}

bool RetirerChampExtra(TBytes& extra, uint16_t id) {
  for (size_t pos = 0; extra.size() >= pos + 5;) {
    const size_t fin = std::min(pos + 4 + LireLE16(&extra[pos + 2]), extra.size());
    if (LireLE16(&extra[pos]) == id) {
      extra.erase(extra.begin() + static_cast<ptrdiff_t>(pos),
                  extra.begin() + static_cast<ptrdiff_t>(fin));
      return true;
    }
    pos = fin;
  }
  return false;
}

bool ValiderNomUnicode(const TZipHeader& header, std::span<const uint8_t> donnees, String* nom) {
  if (donnees.size() < 5 || donnees[0] != 1) return false;
  if (LireLE32(&donnees[1]) != Crc32(header.FileName)) return false;
  const auto utf8 = donnees.subspan(5);
  if (!EstUtf8Valide(utf8)) return false;
  if (nom) *nom = UTF8ToString(CommeTexte(utf8));
  return true;
}

namespace {
// From RequiredVersion to the extra field's length: what local and central
// headers share.
void AjouterChampsCommuns(TBytes& b, const TZipHeader& h) {
  AjouterLE16(b, h.RequiredVersion);
  AjouterLE16(b, h.Flag);
  AjouterLE16(b, h.CompressionMethod);
  AjouterLE32(b, h.ModifiedDateTime);
  AjouterLE32(b, h.CRC32);
  AjouterLE32(b, h.CompressedSize);
  AjouterLE32(b, h.UncompressedSize);
  AjouterLE16(b, static_cast<uint16_t>(h.FileName.size()));
  AjouterLE16(b, static_cast<uint16_t>(h.ExtraField.size()));
}
}  // namespace

void AjouterChampsEntete(TBytes& b, const TZipHeader& h) {
  AjouterLE16(b, h.MadeByVersion);
  AjouterChampsCommuns(b, h);
  AjouterLE16(b, static_cast<uint16_t>(h.FileComment.size()));
  AjouterLE16(b, h.DiskNumberStart);
  AjouterLE16(b, h.InternalAttributes);
  AjouterLE32(b, h.ExternalAttributes);
}

void LireChampsEntete(const uint8_t* p, TZipHeader& h) {
  h.MadeByVersion = LireLE16(p);
  h.RequiredVersion = LireLE16(p + 2);
  h.Flag = LireLE16(p + 4);
  h.CompressionMethod = LireLE16(p + 6);
  h.ModifiedDateTime = LireLE32(p + 8);
  h.CRC32 = LireLE32(p + 12);
  h.CompressedSize = LireLE32(p + 16);
  h.UncompressedSize = LireLE32(p + 20);
  h.FileNameLength = LireLE16(p + 24);
  h.ExtraFieldLength = LireLE16(p + 26);
  h.FileCommentLength = LireLE16(p + 28);
  h.DiskNumberStart = LireLE16(p + 30);
  h.InternalAttributes = LireLE16(p + 32);
  h.ExternalAttributes = LireLE32(p + 34);
}

void AjouterEnteteLocale(TBytes& b, const TZipHeader& h) {
  AjouterLE32(b, kSignatureEnteteLocale);
  AjouterChampsCommuns(b, h);
  AjouterOctets(b, h.FileName);
  AjouterOctets(b, h.ExtraField);
}

int32_t DateHeureDos(int64_t tempsUnix) {
  const time_t t = static_cast<time_t>(tempsUnix);
  struct tm tm {};
  if (!localtime_r(&t, &tm) || tm.tm_year < 80 || tm.tm_year > 80 + 127) return -1;
  const uint32_t date = uint32_t((tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  const uint32_t heure = uint32_t(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
  return static_cast<int32_t>(date << 16 | heure);
}

int64_t DateHeureDosEnUnix(uint32_t dateDos) {
  struct tm tm {};
  tm.tm_year = int((dateDos >> 25) & 0x7F) + 80;
  tm.tm_mon = int((dateDos >> 21) & 0x0F) - 1;
  tm.tm_mday = int((dateDos >> 16) & 0x1F);
  tm.tm_hour = int((dateDos >> 11) & 0x1F);
  tm.tm_min = int((dateDos >> 5) & 0x3F);
  tm.tm_sec = int(dateDos & 0x1F) * 2;
  tm.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&tm));
}

bool DefinirDateFichierDos(const String& chemin, uint32_t dateDos) {
  struct timespec temps[2];
  temps[0].tv_sec = 0;
  temps[0].tv_nsec = UTIME_OMIT;
  temps[1].tv_sec = static_cast<time_t>(DateHeureDosEnUnix(dateDos));
  temps[1].tv_nsec = 0;
  return utimensat(AT_FDCWD, UTF8Encode(chemin).c_str(), temps, 0) == 0;
}

// ---- TZipHeader: Zip64 accessors

namespace {
struct ValeursZip64 {
  uint64_t nonCompresse, compresse, position;
};

// In the record, only the values whose 32-bit field is 0xFFFFFFFF appear, in
// this order.
ValeursZip64 LireZip64(const TZipHeader& h) {
  ValeursZip64 v{h.UncompressedSize, h.CompressedSize, h.LocalHeaderOffset};
  if (h.UncompressedSize != kMax32 && h.CompressedSize != kMax32 && h.LocalHeaderOffset != kMax32)
    return v;
  const auto donnees = ChercherChampExtra(h.ExtraField, kExtraZip64);
  size_t pos = 0;
  for (uint64_t* champ : {&v.nonCompresse, &v.compresse, &v.position}) {
    if (*champ != kMax32) continue;
    if (donnees.size() - pos < 8) break;
    *champ = LireLE64(&donnees[pos]);
    pos += 8;
  }
  return v;
}
}  // namespace

uint64_t TZipHeader::CompressedSize64() const { return LireZip64(*this).compresse; }
uint64_t TZipHeader::UncompressedSize64() const { return LireZip64(*this).nonCompresse; }
uint64_t TZipHeader::LocalHeaderOffset64() const { return LireZip64(*this).position; }

void TZipHeader::SetCompressedSize64(uint64_t value) {
  const auto v = LireZip64(*this);
  SetZip64(v.nonCompresse, value, v.position);
}

void TZipHeader::SetUncompressedSize64(uint64_t value) {
  const auto v = LireZip64(*this);
  SetZip64(value, v.compresse, v.position);
}

void TZipHeader::SetLocalHeaderOffset64(uint64_t value) {
  const auto v = LireZip64(*this);
  SetZip64(v.nonCompresse, v.compresse, value);
}

void TZipHeader::SetZip64(uint64_t nonCompresse, uint64_t compresse, uint64_t position) {
  TBytes valeurs;
  auto ranger = [&valeurs](uint32_t& champ, uint64_t valeur) {
    if (valeur >= kMax32) {
      champ = kMax32;
      AjouterLE64(valeurs, valeur);
    } else {
      champ = static_cast<uint32_t>(valeur);
    }
  };
  ranger(UncompressedSize, nonCompresse);
  ranger(CompressedSize, compresse);
  ranger(LocalHeaderOffset, position);
  const bool avaitZip64 = !ChercherChampExtra(ExtraField, kExtraZip64).empty();
  if (valeurs.empty() && !avaitZip64) return;
  RetirerChampExtra(ExtraField, kExtraZip64);
  if (!valeurs.empty()) {
    TBytes champ;
    AjouterLE16(champ, kExtraZip64);
    AjouterLE16(champ, static_cast<uint16_t>(valeurs.size()));
    AjouterOctets(champ, valeurs);
    ExtraField.insert(ExtraField.begin(), champ.begin(), champ.end());
    RequiredVersion = std::max(RequiredVersion, kVersionZip64);
    if ((MadeByVersion & 0xFF) < kVersionZip64)
      MadeByVersion = uint16_t((MadeByVersion & 0xFF00) | kVersionZip64);
  }
  ExtraFieldLength = static_cast<uint16_t>(ExtraField.size());
}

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

// ---- Central directory

void TZipFile::ReadCentralDirectory() {
  const int64_t fin = FStream->Size();
  const int64_t longueur = fin - FStartFileData;
  if (longueur < kTailleFinRepertoire) ErreurLecture();

  // The end record is the last one whose comment reaches no further than the end.
  const int64_t queue = std::min<int64_t>(longueur, kTailleFinRepertoire + 0xFFFF);
  const auto tampon = Tampon(queue);
  FStream->SetPosition(fin - queue);
  ReadExact(tampon.get(), queue);
  int64_t i = queue - kTailleFinRepertoire;
  for (; i >= 0; --i)
    if (LireLE32(&tampon[i]) == kSignatureFinRepertoire &&
        i + kTailleFinRepertoire + LireLE16(&tampon[i + 20]) <= queue)
      break;
  if (i < 0) ErreurLecture();
  const uint8_t* fr = &tampon[i];
  const int64_t positionFin = fin - queue + i - FStartFileData;  // relative to the archive
  FComment.assign(fr + kTailleFinRepertoire, fr + kTailleFinRepertoire + LireLE16(fr + 20));

  uint64_t nombre = LireLE16(fr + 10);
  uint64_t taille = LireLE32(fr + 12);
  uint64_t position = LireLE32(fr + 16);
  bool autreDisque = LireLE16(fr + 4) != 0 || LireLE16(fr + 6) != 0;
  int64_t limite = positionFin;  // the directory ends before this

  if (positionFin >= kTailleLocalisateur64) {
    uint8_t loc[kTailleLocalisateur64];
    FStream->SetPosition(FStartFileData + positionFin - kTailleLocalisateur64);
    ReadExact(loc, kTailleLocalisateur64);
    if (LireLE32(loc) == kSignatureLocalisateur64) {
      const uint64_t position64 = LireLE64(loc + 8);
      const int64_t avantLocalisateur = positionFin - kTailleLocalisateur64;
      if (position64 > uint64_t(avantLocalisateur - std::min(avantLocalisateur, kTailleFinRepertoire64)))
        ErreurLecture();
      uint8_t fr64[kTailleFinRepertoire64];
      FStream->SetPosition(FStartFileData + static_cast<int64_t>(position64));
      ReadExact(fr64, kTailleFinRepertoire64);
      if (LireLE32(fr64) != kSignatureFinRepertoire64) ErreurLecture();
      autreDisque = LireLE32(fr64 + 16) != 0 || LireLE32(fr64 + 20) != 0;
      nombre = LireLE64(fr64 + 32);
      taille = LireLE64(fr64 + 40);
      position = LireLE64(fr64 + 48);
      limite = static_cast<int64_t>(position64);
    }
  }
  if (autreDisque || position > uint64_t(limite) || taille > uint64_t(limite) - position ||
      nombre > taille / kTailleEnteteCentrale || nombre > uint64_t(INT32_MAX))
    ErreurLecture();

  TBytes repertoire(static_cast<size_t>(taille));
  FStream->SetPosition(FStartFileData + static_cast<int64_t>(position));
  ReadExact(repertoire.data(), static_cast<int64_t>(taille));

  ClearFiles();
  size_t p = 0;
  for (int index = 0; uint64_t(index) < nombre; ++index) {
    if (repertoire.size() - p < kTailleEnteteCentrale) ErreurLecture();
    const uint8_t* e = &repertoire[p];
    if (LireLE32(e) != kSignatureEnteteCentrale) ErreurLecture();
    TZipHeader h;
    LireChampsEntete(e + 4, h);
    h.LocalHeaderOffset = LireLE32(e + 42);
    p += kTailleEnteteCentrale;
    const size_t variable = size_t(h.FileNameLength) + h.ExtraFieldLength + h.FileCommentLength;
    if (repertoire.size() - p < variable) ErreurLecture();
    const auto debut = repertoire.begin() + static_cast<ptrdiff_t>(p);
    h.FileName.assign(debut, debut + h.FileNameLength);
    h.ExtraField.assign(debut + h.FileNameLength, debut + h.FileNameLength + h.ExtraFieldLength);
    h.FileComment.assign(debut + h.FileNameLength + h.ExtraFieldLength,
                         debut + static_cast<ptrdiff_t>(variable));
    p += variable;
    SetFileHeader(index, h, false);
  }
  FEndFileData = FStartFileData + static_cast<int64_t>(position);
}

void TZipFile::WriteCentralDirectory() {
  FStream->SetPosition(FEndFileData);
  TBytes b;
  b.reserve(64 * 1024);
  uint64_t taille = 0;
  auto vider = [&] {
    WriteExact(b.data(), static_cast<int64_t>(b.size()));
    taille += b.size();
    b.clear();
  };
  for (const TZipHeader& h : FFiles) {
    AjouterLE32(b, kSignatureEnteteCentrale);
    AjouterChampsEntete(b, h);
    AjouterLE32(b, h.LocalHeaderOffset);
    AjouterOctets(b, h.FileName);
    AjouterOctets(b, h.ExtraField);
    AjouterOctets(b, h.FileComment);
    if (b.size() >= kTampon) vider();
  }
  taille += b.size();
  const uint64_t position = uint64_t(FEndFileData - FStartFileData);
  const uint64_t nombre = FFiles.size();
  if (nombre >= 0xFFFF || taille >= kMax32 || position >= kMax32) {
    const uint64_t position64 = position + taille;
    AjouterLE32(b, kSignatureFinRepertoire64);
    AjouterLE64(b, kTailleFinRepertoire64 - 12);
    AjouterLE16(b, kVersionZip64);
    AjouterLE16(b, kVersionZip64);
    AjouterLE32(b, 0);
    AjouterLE32(b, 0);
    AjouterLE64(b, nombre);
    AjouterLE64(b, nombre);
    AjouterLE64(b, taille);
    AjouterLE64(b, position);
    AjouterLE32(b, kSignatureLocalisateur64);
    AjouterLE32(b, 0);
    AjouterLE64(b, position64);
    AjouterLE32(b, 1);
  }
  AjouterLE32(b, kSignatureFinRepertoire);
  AjouterLE16(b, 0);
  AjouterLE16(b, 0);
  AjouterLE16(b, static_cast<uint16_t>(std::min<uint64_t>(nombre, 0xFFFF)));
  AjouterLE16(b, static_cast<uint16_t>(std::min<uint64_t>(nombre, 0xFFFF)));
  AjouterLE32(b, static_cast<uint32_t>(std::min<uint64_t>(taille, kMax32)));
  AjouterLE32(b, static_cast<uint32_t>(std::min<uint64_t>(position, kMax32)));
  AjouterLE16(b, static_cast<uint16_t>(FComment.size()));
  AjouterOctets(b, FComment);
  WriteExact(b.data(), static_cast<int64_t>(b.size()));
  FStream->SetSize(FStream->Position());
}

// ---- Adding

void TZipFile::Add(TStream& Data, const String& ArchiveFileName, TZipCompression Compression) {
  CheckWritable();
  TZipHeader h;
  h.CompressionMethod = Compression;
  h.ModifiedDateTime = DateEntree(time(nullptr));
  h.Flag = UTF8Support ? kDrapeauNomUtf8 : 0;
  h.FileName = EncodeFileName(h, AvecSeparateursSlash(ArchiveFileName));
  AddData(h, Data);
}

void TZipFile::Add(const TBytes& Data, const String& ArchiveFileName, TZipCompression Compression) {
  TBytesStream flux(Data);
  Add(flux, ArchiveFileName, Compression);
}

void TZipFile::Add(const String& FileName, const String& ArchiveFileName,
                   TZipCompression Compression) {
  CheckWritable();
  if (IsFilePresent(ArchiveFileName)) return;
  TFileStream fichier(FileName, fmOpenRead | fmShareDenyWrite);
  struct stat etat;
  const int64_t date = fstat(fichier.Handle(), &etat) == 0 ? etat.st_mtime : time(nullptr);
  TZipHeader h;
  h.CompressionMethod = Compression;
  h.ModifiedDateTime = DateEntree(date);
  h.Flag = UTF8Support ? kDrapeauNomUtf8 : 0;
  h.FileName = EncodeFileName(h, AvecSeparateursSlash(ArchiveFileName));
  AddData(h, fichier);
}

// Writes the local header, then the data (CRC-32 computed on the way), then
// comes back to fill in the CRC and sizes. The local header carries a Zip64
// record from the start when the data might not fit 32 bits.
void TZipFile::AddData(TZipHeader& Header, TStream& Data) {
  if (Header.CompressionMethod != zcStored && Header.CompressionMethod != zcDeflate)
    throw EZipException(Format(RS_ZipMethodeNonGeree_D, {Header.CompressionMethod}));
  if (Header.FileName.size() > 0xFFFF) throw EZipException(RS_ZipErreurEcriture);
  const bool deflate = Header.CompressionMethod == zcDeflate;
  const int64_t total = std::max<int64_t>(Data.Size() - Data.Position(), 0);
  const bool zip64Local = (deflate ? BorneDeflate(uint64_t(total)) : uint64_t(total)) >= kMax32;
  const uint64_t position = uint64_t(FEndFileData - FStartFileData);
  Header.MadeByVersion = kVersionStandard;
  Header.RequiredVersion = zip64Local ? kVersionZip64 : kVersionStandard;
  Header.FileNameLength = static_cast<uint16_t>(Header.FileName.size());

  // The CRC and sizes are filled in once the data is written.
  TZipHeader locale = Header;
  locale.CRC32 = 0;
  locale.CompressedSize = locale.UncompressedSize = zip64Local ? kMax32 : 0;
  if (zip64Local) {
    AjouterLE16(locale.ExtraField, kExtraZip64);
    AjouterLE16(locale.ExtraField, 16);
    AjouterLE64(locale.ExtraField, 0);
    AjouterLE64(locale.ExtraField, 0);
  }
  TBytes octetsLocale;
  AjouterEnteteLocale(octetsLocale, locale);
  FStream->SetPosition(FEndFileData);
  WriteExact(octetsLocale.data(), static_cast<int64_t>(octetsLocale.size()));
  Header.SetUncompressedSize64(uint64_t(total));  // for the progress hook

  const int64_t morceau = std::min<int64_t>(std::max<int64_t>(total, 1), kTampon);
  const auto entree = Tampon(morceau);
  const auto sortie = deflate ? Tampon(kTampon) : nullptr;
  std::unique_ptr<TDeflateur> deflateur = deflate ? std::make_unique<TDeflateur>() : nullptr;
  uint32_t crc = 0;
  uint64_t compresse = 0;
  int64_t lu = 0;
  Progress(Header, 0);
  for (bool fini = false; !fini;) {
    const int64_t n = lu < total ? Data.Read(entree.get(), std::min(morceau, total - lu)) : 0;
    lu += n;
    fini = n == 0 || lu >= total;
    crc = Crc32({entree.get(), size_t(n)}, crc);
    if (!deflate) {
      WriteExact(entree.get(), n);
      compresse += uint64_t(n);
    } else {
      deflateur->Entree(entree.get(), size_t(n));
      TEtapeCompression etape;
      do {
        etape = deflateur->Compresser(sortie.get(), kTampon, fini);
        if (etape.Erreur) throw EZipException(RS_ZipErreurEcriture);
        WriteExact(sortie.get(), int64_t(etape.Produit));
        compresse += etape.Produit;
      } while (etape.Produit == size_t(kTampon) || (fini && !etape.Termine));
    }
    if (n > 0) Progress(Header, lu);
  }
  const int64_t finDonnees = FStream->Position();

  Header.CRC32 = crc;
  TBytes champs;
  AjouterLE32(champs, crc);
  AjouterLE32(champs, zip64Local ? kMax32 : static_cast<uint32_t>(compresse));
  AjouterLE32(champs, zip64Local ? kMax32 : static_cast<uint32_t>(lu));
  FStream->SetPosition(FEndFileData + 14);
  WriteExact(champs.data(), 12);
  if (zip64Local) {
    champs.clear();
    AjouterLE64(champs, uint64_t(lu));
    AjouterLE64(champs, compresse);
    FStream->SetPosition(FEndFileData + kTailleEnteteLocale + Header.FileNameLength + 4);
    WriteExact(champs.data(), 16);
  }
  FStream->SetPosition(finDonnees);
  FEndFileData = finDonnees;

  Header.SetUncompressedSize64(uint64_t(lu));
  Header.SetCompressedSize64(compresse);
  Header.SetLocalHeaderOffset64(position);
  AppendHeader(Header);
}

// ---- Reading

int64_t TZipFile::DataPosition(const TZipHeader& Header) {
  const uint64_t position = Header.LocalHeaderOffset64();
  const int64_t place = FEndFileData - FStartFileData;
  if (place < kTailleEnteteLocale || position > uint64_t(place - kTailleEnteteLocale))
    ErreurLecture();
  const int64_t debut = FStartFileData + static_cast<int64_t>(position);
  uint8_t locale[kTailleEnteteLocale];
  FStream->SetPosition(debut);
  ReadExact(locale, kTailleEnteteLocale);
  if (LireLE32(locale) != kSignatureEnteteLocale) ErreurLecture();
  const int64_t donnees = debut + kTailleEnteteLocale + LireLE16(locale + 26) + LireLE16(locale + 28);
  const uint64_t compresse = Header.CompressedSize64();
  if (donnees > FEndFileData || compresse > uint64_t(FEndFileData - donnees)) ErreurLecture();
  return donnees;
}

void TZipFile::Read(int Index, TStream& Destination) {
  CheckReadable();
  const TZipHeader& h = FileInfo(Index);
  if (h.CompressionMethod != zcStored && h.CompressionMethod != zcDeflate)
    throw EZipException(Format(RS_ZipMethodeNonGeree_D, {h.CompressionMethod}));
  if (h.Flag & 1) ErreurLecture();  // encrypted
  const int64_t debut = DataPosition(h);
  const uint64_t compresse = h.CompressedSize64();
  const uint64_t attendu = h.UncompressedSize64();
  const bool deflate = h.CompressionMethod == zcDeflate;
  if (!deflate && compresse != attendu) ErreurLecture();
  if (deflate && attendu > 1024 && (attendu - 1024) / kRapportDeflateMax > compresse) ErreurLecture();

  FStream->SetPosition(debut);
  const auto entree = Tampon(std::min<int64_t>(int64_t(compresse), kTampon));
  const auto sortie = deflate ? Tampon(kTampon) : nullptr;
  std::unique_ptr<TInflateur> inflateur = deflate ? std::make_unique<TInflateur>() : nullptr;
  uint64_t resteEntree = compresse;
  uint64_t produit = 0;
  uint32_t crc = 0;
  // Some writers store an empty entry as deflated with no data at all.
  bool fin = !deflate || (compresse == 0 && attendu == 0);
  Progress(h, 0);
  auto livrer = [&](const uint8_t* p, uint64_t n) {
    if (n == 0) return;
    if (n > attendu - produit) ErreurLecture();
    crc = Crc32({p, size_t(n)}, crc);
    Destination.WriteBuffer(p, int64_t(n));
    produit += n;
    Progress(h, int64_t(produit));
  };
  if (!deflate) {
    while (resteEntree > 0) {
      const int64_t n = std::min<int64_t>(int64_t(resteEntree), kTampon);
      ReadExact(entree.get(), n);
      resteEntree -= uint64_t(n);
      livrer(entree.get(), uint64_t(n));
    }
  } else {
    while (!fin) {
      if (inflateur->EntreeRestante() == 0 && resteEntree > 0) {
        const int64_t n = std::min<int64_t>(int64_t(resteEntree), kTampon);
        ReadExact(entree.get(), n);
        resteEntree -= uint64_t(n);
        inflateur->Entree(entree.get(), size_t(n));
      }
      const TEtapeCompression etape = inflateur->Decompresser(sortie.get(), kTampon);
      if (etape.Erreur) ErreurLecture();
      livrer(sortie.get(), etape.Produit);
      fin = etape.Termine;
      // No progress possible: the data ends before the deflate stream does.
      if (!fin && etape.Produit == 0 && inflateur->EntreeRestante() == 0 && resteEntree == 0) ErreurLecture();
    }
  }
  if (produit != attendu || crc != h.CRC32) ErreurLecture();
}

// ---- Extraction

namespace {
// The name checked is the one the file is written under.
void VerifierEntree(const TZipFile& zip, const TZipHeader& h, const String& imposee) {
  const String nom = imposee.empty() ? zip.HeaderFileName(h) : imposee;
  if (!TZipFile::IsSafeEntryName(nom))
    throw EZipException(Format(RS_ZipEntreeHorsDestination_S, {nom}));
  if (TZipFile::IsSymLink(h)) throw EZipException(Format(RS_ZipEntreeLienSymbolique_S, {nom}));
  if (h.UncompressedSize64() > uint64_t(zip.MaxExtractSize))
    throw EZipException(Format(RS_ZipTailleExtraction_D, {zip.MaxExtractSize}));
}

// A new file beside `cible`, created exclusively (never through a link).
int CreerFichierTemporaire(const std::filesystem::path& cible, std::filesystem::path& temporaire) {
  std::random_device alea;
  for (int essai = 0; essai < 100; ++essai) {
    char suffixe[32];
    snprintf(suffixe, sizeof suffixe, ".%08x.tmp", static_cast<unsigned>(alea()));
    temporaire = cible;
    temporaire += suffixe;
    const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

[[noreturn]] void EchecCreation(const std::filesystem::path& chemin, int code) {
  String message = Format(RS_ImpossibleCreerFichier, {UTF8ToString(chemin.string())});
  message += u" : ";
  message += SysErrorMessage(code);
  throw EFCreateError(std::move(message));
}
}  // namespace

void TZipFile::CheckExtract(std::span<const int> Indexes) {
  CheckReadable();
  uint64_t total = 0;
  for (int index : Indexes) {
    const TZipHeader& h = FileInfo(index);
    VerifierEntree(*this, h, {});
    total += h.UncompressedSize64();
    if (total > uint64_t(MaxExtractSize))
      throw EZipException(Format(RS_ZipTailleExtraction_D, {MaxExtractSize}));
  }
}

String TZipFile::Extract(int Index, const String& Path, bool CreateSubdirs, const String& ImposedName) {
  namespace fs = std::filesystem;
  CheckReadable();
  const TZipHeader& h = FileInfo(Index);
  VerifierEntree(*this, h, ImposedName);
  String relatif = AvecSeparateursSlash(ImposedName.empty() ? HeaderFileName(h) : ImposedName);
  const bool repertoire = relatif.ends_with(u'/');
  if (!CreateSubdirs) {
    if (repertoire) return Path;
    relatif.erase(0, relatif.rfind(u'/') + 1);
  }
  const fs::path cible = (CheminSysteme(Path) / CheminSysteme(relatif)).lexically_normal();
  std::error_code erreur;
  if (repertoire) {
    fs::create_directories(cible, erreur);
    if (erreur) EchecCreation(cible, erreur.value());
    return UTF8ToString(cible.string());
  }
  fs::create_directories(cible.parent_path(), erreur);
  if (erreur) EchecCreation(cible.parent_path(), erreur.value());

  fs::path temporaire;
  const int fd = CreerFichierTemporaire(cible, temporaire);
  if (fd < 0) EchecCreation(cible, errno);
  bool ferme = false;
  try {
    THandleStream sortie(fd);
    Read(Index, sortie);
    ferme = true;
    if (::close(fd) != 0) EchecCreation(cible, errno);
  } catch (...) {
    if (!ferme) ::close(fd);
    ::unlink(temporaire.c_str());
    throw;
  }
  if (::rename(temporaire.c_str(), cible.c_str()) != 0) {
    const int code = errno;
    ::unlink(temporaire.c_str());
    EchecCreation(cible, code);
  }
  return UTF8ToString(cible.string());
}

}  // namespace orv

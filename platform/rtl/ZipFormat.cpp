// The records of the zip format: header fields, extra fields and Zip64 values,
// DOS dates and the encodings of entry names.
#include "platform/rtl/Zip.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "platform/rtl/ZipInterne.h"

namespace orv {

using namespace zip_interne;

namespace {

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

}  // namespace

// ---- Entry names

String zip_interne::DepuisCp437(std::span<const uint8_t> AOctets) {
  String s;
  s.reserve(AOctets.size());
  // Each byte gives exactly one character. For example 0x82 is item 2 of the table, U+00E9.
  for (uint8_t o : AOctets) s.push_back(o < 0x80 ? char16_t(o) : kCp437[o - 0x80]);
  return s;
}

TBytes zip_interne::VersCp437(StringView AS) {
  TBytes b;
  b.reserve(AS.size());
  for (char16_t c : AS) {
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

// Decodes each sequence in full, as the form of the bytes alone would let overlong and surrogate
// values through. Empty input is valid.
bool zip_interne::EstUtf8Valide(std::span<const uint8_t> AO) {
  for (size_t i = 0; i < AO.size();) {
    const uint8_t c = AO[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t n;
    uint32_t min;
    uint32_t v;
    // n is the number of continuation bytes expected, and min the smallest value that really needs
    // that length.
    if ((c & 0xE0) == 0xC0) n = 1, min = 0x80, v = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) n = 2, min = 0x800, v = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) n = 3, min = 0x10000, v = c & 0x07;
    else return false;
    // The sequence is cut short by the end of the input. This must be tested before the loop below
    // reads n more bytes.
    if (AO.size() - i <= n) return false;
    for (size_t k = 1; k <= n; ++k) {
      if ((AO[i + k] & 0xC0) != 0x80) return false;
      v = (v << 6) | (AO[i + k] & 0x3F);
    }
    // Bytes C0 AF decode to 0x2F, below the minimum 0x80, and are refused as overlong; ED A0 80
    // decodes to 0xD800, a surrogate.
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

// Turns backslashes into the slashes zip names use; nothing else in the name is changed or
// checked.
String AvecSeparateursSlash(StringView ANom) {
  String s(ANom);
  std::replace(s.begin(), s.end(), u'\\', u'/');
  return s;
}

// ---- Helpers

std::span<const uint8_t> ChercherChampExtra(std::span<const uint8_t> AExtra, uint16_t AId) {
  // Walks the fields, each made of a 2-byte identifier, a 2-byte length and its data. pos never
  // passes the end, so the subtraction cannot wrap; fewer than 4 bytes left end the search.
  for (size_t pos = 0; AExtra.size() - pos >= 4;) {
    const uint16_t champ = LireLE16(&AExtra[pos]);
    const size_t taille = LireLE16(&AExtra[pos + 2]);
    const size_t debut = pos + 4;
    // A declared length that runs past the end is cut to the bytes there are, so callers must
    // check the size of what they get.
    const size_t fin = std::min(debut + taille, AExtra.size());
    if (champ == AId) return AExtra.subspan(debut, fin - debut);
    pos = fin;
  }
  // An empty span is also what a field without data gives; callers cannot tell the two apart.
  return {};
}

bool RetirerChampExtra(TBytes& AExtra, uint16_t AId) {
  for (size_t pos = 0; AExtra.size() >= pos + 5;) {
    // The same cut as in ChercherChampExtra, here so that the erase stays within the vector.
    const size_t fin = std::min(pos + 4 + LireLE16(&AExtra[pos + 2]), AExtra.size());
    if (LireLE16(&AExtra[pos]) == AId) {
      // Removes the first match only, its 4-byte header included, and closes the gap, so spans
      // previously taken on AExtra are no longer usable.
      AExtra.erase(AExtra.begin() + static_cast<ptrdiff_t>(pos), AExtra.begin() + static_cast<ptrdiff_t>(fin));
      return true;
    }
    pos = fin;
  }
  return false;
}

// The field holds a version byte, the CRC-32 of the header's ordinary name, then the name in
// UTF-8. ANom may be null for a mere check, and is written only on success.
bool ValiderNomUnicode(const TZipHeader& AHeader, std::span<const uint8_t> ADonnees, String* ANom) {
  if (ADonnees.size() < 5 || ADonnees[0] != 1) return false;
  // The CRC ties the Unicode name to the raw FileName bytes. If an entry was renamed without
  // updating this field, the outdated name is refused.
  if (LireLE32(&ADonnees[1]) != Crc32(AHeader.FileName)) return false;
  const auto utf8 = ADonnees.subspan(5);
  if (!EstUtf8Valide(utf8)) return false;
  if (ANom) *ANom = UTF8ToString(CommeTexte(utf8));
  return true;
}

namespace {
// From RequiredVersion to the extra field's length: what local and central
// headers share.
void AjouterChampsCommuns(TBytes& AB, const TZipHeader& AH) {
  AjouterLE16(AB, AH.RequiredVersion);
  AjouterLE16(AB, AH.Flag);
  AjouterLE16(AB, AH.CompressionMethod);
  AjouterLE32(AB, AH.ModifiedDateTime);
  AjouterLE32(AB, AH.CRC32);
  AjouterLE32(AB, AH.CompressedSize);
  AjouterLE32(AB, AH.UncompressedSize);
  // The lengths come from the vectors, not from FileNameLength and ExtraFieldLength, so they match
  // the bytes appended afterwards even if those members lag behind.
  AjouterLE16(AB, static_cast<uint16_t>(AH.FileName.size()));
  AjouterLE16(AB, static_cast<uint16_t>(AH.ExtraField.size()));
}
}  // namespace

// Appends 38 bytes in the order LireChampsEntete reads them. The caller puts the signature before
// them and the local header offset after, which completes the 46 fixed bytes; a change here must
// be mirrored in the reader.
void AjouterChampsEntete(TBytes& AB, const TZipHeader& AH) {
  AjouterLE16(AB, AH.MadeByVersion);
  AjouterChampsCommuns(AB, AH);
  AjouterLE16(AB, static_cast<uint16_t>(AH.FileComment.size()));
  AjouterLE16(AB, AH.DiskNumberStart);
  AjouterLE16(AB, AH.InternalAttributes);
  AjouterLE32(AB, AH.ExternalAttributes);
}

// AP points just after the signature and must have 38 readable bytes. The three lengths are only
// stored: the caller uses them to cut out the name, extra field and comment, and reads
// LocalHeaderOffset itself.
void LireChampsEntete(const uint8_t* AP, TZipHeader& AH) {
  AH.MadeByVersion = LireLE16(AP);
  AH.RequiredVersion = LireLE16(AP + 2);
  AH.Flag = LireLE16(AP + 4);
  AH.CompressionMethod = LireLE16(AP + 6);
  AH.ModifiedDateTime = LireLE32(AP + 8);
  AH.CRC32 = LireLE32(AP + 12);
  AH.CompressedSize = LireLE32(AP + 16);
  AH.UncompressedSize = LireLE32(AP + 20);
  AH.FileNameLength = LireLE16(AP + 24);
  AH.ExtraFieldLength = LireLE16(AP + 26);
  AH.FileCommentLength = LireLE16(AP + 28);
  AH.DiskNumberStart = LireLE16(AP + 30);
  AH.InternalAttributes = LireLE16(AP + 32);
  AH.ExternalAttributes = LireLE32(AP + 34);
}

// Signature and shared fields make the 30 bytes of kTailleEnteteLocale. AddData counts on this
// layout when it returns to fill in the CRC and sizes.
void AjouterEnteteLocale(TBytes& AB, const TZipHeader& AH) {
  AjouterLE32(AB, kSignatureEnteteLocale);
  AjouterChampsCommuns(AB, AH);
  AjouterOctets(AB, AH.FileName);
  AjouterOctets(AB, AH.ExtraField);
}

int32_t DateHeureDos(int64_t ATempsUnix) {
  const time_t t = static_cast<time_t>(ATempsUnix);
  struct tm tm {};
  // The year has 7 bits counted from 1980, hence the range 1980 to 2107, judged in local time.
  if (!localtime_r(&t, &tm) || tm.tm_year < 80 || tm.tm_year > 80 + 127) return -1;
  // Year, month and day take 7, 4 and 5 bits: 2024-03-15 gives 44 << 9 | 3 << 5 | 15 = 0x586F.
  const uint32_t date = uint32_t((tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  // Seconds are halved to fit 5 bits, so odd ones are lost: 14:30:45 gives 0x73D6, which reads
  // back as 14:30:44.
  const uint32_t heure = uint32_t(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
  return static_cast<int32_t>(date << 16 | heure);
}

// The inverse of DateHeureDos, in local time too. Fields are not checked but normalised by mktime:
// a date of 0 has month 0 and day 0, and becomes 1979-11-30.
int64_t DateHeureDosEnUnix(uint32_t ADateDos) {
  struct tm tm {};
  tm.tm_year = int((ADateDos >> 25) & 0x7F) + 80;
  tm.tm_mon = int((ADateDos >> 21) & 0x0F) - 1;
  tm.tm_mday = int((ADateDos >> 16) & 0x1F);
  tm.tm_hour = int((ADateDos >> 11) & 0x1F);
  tm.tm_min = int((ADateDos >> 5) & 0x3F);
  tm.tm_sec = int(ADateDos & 0x1F) * 2;
  // Lets mktime work out whether summer time applied on that date; 0 would shift summer dates by
  // the summer-time offset.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&tm));
}

bool DefinirDateFichierDos(const String& AChemin, uint32_t ADateDos) {
  struct timespec temps[2];
  temps[0].tv_sec = 0;
  // The access time is left as it is; only the modification time is set.
  temps[0].tv_nsec = UTIME_OMIT;
  temps[1].tv_sec = static_cast<time_t>(DateHeureDosEnUnix(ADateDos));
  temps[1].tv_nsec = 0;
  return utimensat(AT_FDCWD, UTF8Encode(AChemin).c_str(), temps, 0) == 0;
}

// ---- TZipHeader: Zip64 accessors

namespace {
struct ValeursZip64 {
  uint64_t nonCompresse, compresse, position;
};

// In the record, only the values whose 32-bit field is 0xFFFFFFFF appear, in
// this order.
ValeursZip64 LireZip64(const TZipHeader& AH) {
  ValeursZip64 v{AH.UncompressedSize, AH.CompressedSize, AH.LocalHeaderOffset};
  // Without a marker in any of the three fields, the 32-bit values are the real ones and a Zip64
  // record, even if present, is not consulted.
  if (AH.UncompressedSize != kMax32 && AH.CompressedSize != kMax32 && AH.LocalHeaderOffset != kMax32) return v;
  const auto donnees = ChercherChampExtra(AH.ExtraField, kExtraZip64);
  size_t pos = 0;
  // pos advances only for values that are present. If the offset alone is 0xFFFFFFFF, it is the
  // first 8 bytes of the record, not the third value.
  for (uint64_t* champ : {&v.nonCompresse, &v.compresse, &v.position}) {
    if (*champ != kMax32) continue;
    // A record that is missing or too short leaves the remaining values at 0xFFFFFFFF.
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

// All three values are read before any is rewritten: one value entering or leaving the record
// shifts the others, so SetZip64 rebuilds it whole. The two setters below work alike.
void TZipHeader::SetCompressedSize64(uint64_t AValue) {
  const auto v = LireZip64(*this);
  SetZip64(v.nonCompresse, AValue, v.position);
}

void TZipHeader::SetUncompressedSize64(uint64_t AValue) {
  const auto v = LireZip64(*this);
  SetZip64(AValue, v.compresse, v.position);
}

void TZipHeader::SetLocalHeaderOffset64(uint64_t AValue) {
  const auto v = LireZip64(*this);
  SetZip64(v.nonCompresse, v.compresse, AValue);
}

void TZipHeader::SetZip64(uint64_t ANonCompresse, uint64_t ACompresse, uint64_t APosition) {
  TBytes valeurs;
  auto ranger = [&valeurs](uint32_t& AChamp, uint64_t AValeur) {
    // 0xFFFFFFFF itself goes to the record as well, since the 32-bit field could not tell it from
    // the marker.
    if (AValeur >= kMax32) {
      AChamp = kMax32;
      AjouterLE64(valeurs, AValeur);
    } else {
      AChamp = static_cast<uint32_t>(AValeur);
    }
  };
  // The order of these calls is the order of the record, which LireZip64 relies on. A 5 GiB entry
  // compressed to 1 GiB at offset 0 puts only its uncompressed size there: 8 bytes of data.
  ranger(UncompressedSize, ANonCompresse);
  ranger(CompressedSize, ACompresse);
  ranger(LocalHeaderOffset, APosition);
  const bool avaitZip64 = !ChercherChampExtra(ExtraField, kExtraZip64).empty();
  if (valeurs.empty() && !avaitZip64) return;
  // The old record goes first, whether it is replaced or no longer needed; a stale one in front
  // would be the one ChercherChampExtra finds.
  RetirerChampExtra(ExtraField, kExtraZip64);
  if (!valeurs.empty()) {
    TBytes champ;
    AjouterLE16(champ, kExtraZip64);
    AjouterLE16(champ, static_cast<uint16_t>(valeurs.size()));
    AjouterOctets(champ, valeurs);
    ExtraField.insert(ExtraField.begin(), champ.begin(), champ.end());
    // Both versions are only ever raised, and stay so if the values shrink again. MadeByVersion
    // keeps its high byte, which names the host system.
    RequiredVersion = std::max(RequiredVersion, kVersionZip64);
    if ((MadeByVersion & 0xFF) < kVersionZip64)
      MadeByVersion = uint16_t((MadeByVersion & 0xFF00) | kVersionZip64);
  }
  ExtraFieldLength = static_cast<uint16_t>(ExtraField.size());
}

}  // namespace orv

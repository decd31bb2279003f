// Writing a zip archive: entries added (stored or deflated, with their CRC-32
// and sizes filled in afterwards) and the central directory written on closing.
#include "platform/rtl/Zip.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "platform/rtl/Compression.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ZipInterne.h"

namespace orv {

using namespace zip_interne;

namespace {

// Largest raw deflate output for n bytes (zlib's bound with default settings).
uint64_t BorneDeflate(uint64_t AN) { return AN + (AN >> 12) + (AN >> 14) + (AN >> 25) + 13; }

// An entry's date: the time's DOS date, or the nearest the format can hold.
uint32_t DateEntree(int64_t ATempsUnix) {
  // Only -1 means out of range, so the test is for equality and not for a negative value: packed
  // dates from 2044 on have their top bit set and come back negative, yet they are valid.
  const int32_t date = DateHeureDos(ATempsUnix);
  if (date != -1) return static_cast<uint32_t>(date);
  // A time that reaches this line lies before 1980 or after 2107, so any cut between those years
  // picks the right end.
  return ATempsUnix < 946684800 ? 0x00210000u   // before 1980: 1980-01-01 00:00
                                : 0xFF9FBF7Du;  // after 2107: 2107-12-31 23:59:58
}

}  // namespace

// ---- Central directory

void TZipFile::WriteCentralDirectory() {
  // New directory bytes start where the entry data ends. In an archive opened with entries, that
  // is where its old directory stood, so the old one is overwritten.
  FStream->SetPosition(FEndFileData);
  TBytes b;
  b.reserve(64 * 1024);
  uint64_t taille = 0;
  // Flushes the buffer and counts what left it, so that taille ends up as the size of the whole
  // directory even when it is written in several pieces.
  auto vider = [&] {
    WriteExact(b.data(), static_cast<int64_t>(b.size()));
    taille += b.size();
    b.clear();
  };
  for (const TZipHeader& h : FFiles) {
    AjouterLE32(b, kSignatureEnteteCentrale);
    AjouterChampsEntete(b, h);
    // This is the raw 32-bit field. For an offset too large for it, SetZip64 has left 0xFFFFFFFF
    // here and put the real offset in ExtraField, which is written just below.
    AjouterLE32(b, h.LocalHeaderOffset);
    AjouterOctets(b, h.FileName);
    AjouterOctets(b, h.ExtraField);
    AjouterOctets(b, h.FileComment);
    if (b.size() >= kTampon) vider();
  }
  // Counts the part still in the buffer. This has to come before the end records are appended,
  // since taille covers the directory alone, and vider must not be called after it or these bytes
  // would count twice.
  taille += b.size();
  // Offsets in the archive are relative to FStartFileData, so the archive may begin after other
  // bytes in the stream.
  const uint64_t position = uint64_t(FEndFileData - FStartFileData);
  const uint64_t nombre = FFiles.size();
  // The limits themselves need the 64-bit record, because 0xFFFF and 0xFFFFFFFF in the classic
  // record mean "look in the 64-bit one". An archive with exactly 65535 entries therefore takes
  // this branch.
  if (nombre >= 0xFFFF || taille >= kMax32 || position >= kMax32) {
    const uint64_t position64 = position + taille;
    AjouterLE32(b, kSignatureFinRepertoire64);
    // The record's length leaves out its signature and this length field: 56 - 12 = 44.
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
    // The locator points to the 64-bit end record, which directly follows the directory; the
    // reader finds the locator just before the classic end record.
    AjouterLE64(b, position64);
    AjouterLE32(b, 1);
  }
  AjouterLE32(b, kSignatureFinRepertoire);
  AjouterLE16(b, 0);
  AjouterLE16(b, 0);
  // Values too large are capped to the marker: with 70000 entries, both counts read 0xFFFF here
  // and the true number is in the 64-bit record.
  AjouterLE16(b, static_cast<uint16_t>(std::min<uint64_t>(nombre, 0xFFFF)));
  AjouterLE16(b, static_cast<uint16_t>(std::min<uint64_t>(nombre, 0xFFFF)));
  AjouterLE32(b, static_cast<uint32_t>(std::min<uint64_t>(taille, kMax32)));
  AjouterLE32(b, static_cast<uint32_t>(std::min<uint64_t>(position, kMax32)));
  AjouterLE16(b, static_cast<uint16_t>(FComment.size()));
  AjouterOctets(b, FComment);
  WriteExact(b.data(), static_cast<int64_t>(b.size()));
  // Cuts off what remains of a longer previous directory. ReadCentralDirectory searches backwards
  // from the end of the stream, so old bytes left there could hide the new end record.
  FStream->SetSize(FStream->Position());
}

// ---- Adding

void TZipFile::Add(TStream& AData, const String& AArchiveFileName, TZipCompression ACompression) {
  CheckWritable();
  TZipHeader h;
  h.CompressionMethod = ACompression;
  // A stream carries no date of its own, so the entry gets the current time.
  h.ModifiedDateTime = DateEntree(time(nullptr));
  h.Flag = UTF8Support ? kDrapeauNomUtf8 : 0;
  h.FileName = EncodeFileName(h, AvecSeparateursSlash(AArchiveFileName));
  AddData(h, AData);
}

void TZipFile::Add(const TBytes& AData, const String& AArchiveFileName, TZipCompression ACompression) {
  TBytesStream flux(AData);
  Add(flux, AArchiveFileName, ACompression);
}

void TZipFile::Add(const String& AFileName, const String& AArchiveFileName, TZipCompression ACompression) {
  CheckWritable();
  // A name already present makes the call return without an error, before the source file is even
  // opened.
  if (IsFilePresent(AArchiveFileName)) return;
  TFileStream fichier(AFileName, fmOpenRead | fmShareDenyWrite);
  struct stat etat;
  // The date is asked of the open handle, not of the path, so it belongs to the very file being
  // read. If that fails, the current time is used.
  const int64_t date = fstat(fichier.Handle(), &etat) == 0 ? etat.st_mtime : time(nullptr);
  TZipHeader h;
  h.CompressionMethod = ACompression;
  h.ModifiedDateTime = DateEntree(date);
  h.Flag = UTF8Support ? kDrapeauNomUtf8 : 0;
  h.FileName = EncodeFileName(h, AvecSeparateursSlash(AArchiveFileName));
  AddData(h, fichier);
}

// Writes the local header, then the data (CRC-32 computed on the way), then
// comes back to fill in the CRC and sizes. The local header carries a Zip64
// record from the start when the data might not fit 32 bits.
void TZipFile::AddData(TZipHeader& AHeader, TStream& AData) {
  // Method and name length are checked before the first write, so a refused entry leaves the
  // archive's bytes as they were.
  if (AHeader.CompressionMethod != zcStored && AHeader.CompressionMethod != zcDeflate)
    throw EZipException(Format(RS_ZipMethodeNonGeree_D, {AHeader.CompressionMethod}));
  if (AHeader.FileName.size() > 0xFFFF) throw EZipException(RS_ZipErreurEcriture);
  const bool deflate = AHeader.CompressionMethod == zcDeflate;
  // Only what follows the source's current position is added; a position past the end counts as no
  // data.
  const int64_t total = std::max<int64_t>(AData.Size() - AData.Position(), 0);
  // The choice is made before the data is compressed, because a record cannot be inserted in the
  // local header once data follows it. Deflate can enlarge its input, so its bound is compared:
  // 4293918720 bytes would fit 32 bits when stored, but their bound is 4295229260 and they get the
  // Zip64 record.
  const bool zip64Local = (deflate ? BorneDeflate(uint64_t(total)) : uint64_t(total)) >= kMax32;
  const uint64_t position = uint64_t(FEndFileData - FStartFileData);
  AHeader.MadeByVersion = kVersionStandard;
  AHeader.RequiredVersion = zip64Local ? kVersionZip64 : kVersionStandard;
  AHeader.FileNameLength = static_cast<uint16_t>(AHeader.FileName.size());

  // The CRC and sizes are filled in once the data is written.
  TZipHeader locale = AHeader;
  locale.CRC32 = 0;
  locale.CompressedSize = locale.UncompressedSize = zip64Local ? kMax32 : 0;
  // Reserves 20 bytes: identifier, length 16, then the uncompressed and compressed sizes, filled
  // in later. The record goes in the local copy only; the central header gets its own through
  // SetZip64.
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
  AHeader.SetUncompressedSize64(uint64_t(total));  // for the progress hook

  const int64_t morceau = std::min<int64_t>(std::max<int64_t>(total, 1), kTampon);
  const auto entree = Tampon(morceau);
  const auto sortie = deflate ? Tampon(kTampon) : nullptr;
  std::unique_ptr<TDeflateur> deflateur = deflate ? std::make_unique<TDeflateur>() : nullptr;
  uint32_t crc = 0;
  uint64_t compresse = 0;
  int64_t lu = 0;
  Progress(AHeader, 0);
  for (bool fini = false; !fini;) {
    // At most total bytes are read, even if the source grows meanwhile. A read of 0 bytes ends the
    // entry early, and the sizes recorded are those really read. An empty source still makes one
    // pass, which lets the deflater write its end.
    const int64_t n = lu < total ? AData.Read(entree.get(), std::min(morceau, total - lu)) : 0;
    lu += n;
    fini = n == 0 || lu >= total;
    crc = Crc32({entree.get(), size_t(n)}, crc);
    if (!deflate) {
      WriteExact(entree.get(), n);
      compresse += uint64_t(n);
    } else {
      deflateur->Entree(entree.get(), size_t(n));
      TEtapeCompression etape;
      // A full output buffer may mean that more is waiting, so it is emptied again before new
      // input is given. On the last piece, the loop also goes on until the deflater reports its
      // end.
      do {
        etape = deflateur->Compresser(sortie.get(), kTampon, fini);
        if (etape.Erreur) throw EZipException(RS_ZipErreurEcriture);
        WriteExact(sortie.get(), int64_t(etape.Produit));
        compresse += etape.Produit;
      } while (etape.Produit == size_t(kTampon) || (fini && !etape.Termine));
    }
    if (n > 0) Progress(AHeader, lu);
  }
  const int64_t finDonnees = FStream->Position();

  AHeader.CRC32 = crc;
  TBytes champs;
  AjouterLE32(champs, crc);
  AjouterLE32(champs, zip64Local ? kMax32 : static_cast<uint32_t>(compresse));
  AjouterLE32(champs, zip64Local ? kMax32 : static_cast<uint32_t>(lu));
  // The CRC is 14 bytes into the local header: signature 4, version 2, flag 2, method 2, date 4.
  // The two 32-bit sizes follow it, hence 12 bytes written.
  FStream->SetPosition(FEndFileData + 14);
  WriteExact(champs.data(), 12);
  if (zip64Local) {
    champs.clear();
    AjouterLE64(champs, uint64_t(lu));
    AjouterLE64(champs, compresse);
    // The reserved record must come first in the extra field for this position to hold; the 4
    // skips its identifier and length. With a 10-byte name, the sizes start 30 + 10 + 4 = 44 bytes
    // into the entry.
    FStream->SetPosition(FEndFileData + kTailleEnteteLocale + AHeader.FileNameLength + 4);
    WriteExact(champs.data(), 16);
  }
  FStream->SetPosition(finDonnees);
  // The end moves only once the entry is complete. After an exception above, it still marks the
  // previous end, and the next write covers the partial entry.
  FEndFileData = finDonnees;

  AHeader.SetUncompressedSize64(uint64_t(lu));
  AHeader.SetCompressedSize64(compresse);
  AHeader.SetLocalHeaderOffset64(position);
  // The header is listed last, with its final sizes and offset, so an entry that failed on the way
  // does not reach the central directory.
  AppendHeader(AHeader);
}

}  // namespace orv

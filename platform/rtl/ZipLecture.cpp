// Reading a zip archive: its central directory and the data of its entries,
// inflated and checked against their CRC-32 and sizes.
#include "platform/rtl/Zip.h"

#include <algorithm>
#include <climits>

#include "platform/rtl/Compression.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ZipInterne.h"

namespace orv {

using namespace zip_interne;

// ---- Central directory

void TZipFile::ReadCentralDirectory() {
  const int64_t fin = FStream->Size();
  const int64_t longueur = fin - FStartFileData;
  // Even an empty archive has the 22 bytes of an end record.
  if (longueur < kTailleFinRepertoire) ErreurLecture();

  // The end record is the last one whose comment reaches no further than the end.
  const int64_t queue = std::min<int64_t>(longueur, kTailleFinRepertoire + 0xFFFF);
  const auto tampon = Tampon(queue);
  FStream->SetPosition(fin - queue);
  ReadExact(tampon.get(), queue);
  // Starts where the record would be without a comment and moves back. Checking the comment length
  // too rules out many chance signatures, while bytes after the comment are tolerated.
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

  // The 64-bit locator, if there is one, takes the 20 bytes just before the classic end record.
  if (positionFin >= kTailleLocalisateur64) {
    uint8_t loc[kTailleLocalisateur64];
    FStream->SetPosition(FStartFileData + positionFin - kTailleLocalisateur64);
    ReadExact(loc, kTailleLocalisateur64);
    if (LireLE32(loc) == kSignatureLocalisateur64) {
      const uint64_t position64 = LireLE64(loc + 8);
      const int64_t avantLocalisateur = positionFin - kTailleLocalisateur64;
      uint8_t fr64[kTailleFinRepertoire64];
      // The 64-bit end record must fit whole before the locator. The min keeps the subtraction
      // from going below zero when fewer than 56 bytes precede it.
      bool valide =
          position64 <= uint64_t(avantLocalisateur - std::min(avantLocalisateur, kTailleFinRepertoire64));
      if (valide) {
        FStream->SetPosition(FStartFileData + static_cast<int64_t>(position64));
        ReadExact(fr64, kTailleFinRepertoire64);
        valide = LireLE32(fr64) == kSignatureFinRepertoire64;
      }
      // The last bytes of the directory (an entry's attributes, name or comment) may look like a
      // locator: when it leads to no 64-bit end record, the classic record holds if it needs no
      // 64-bit values.
      const bool classiqueSuffisant = nombre != 0xFFFF && taille != 0xFFFFFFFF && position != 0xFFFFFFFF;
      if (!valide && !classiqueSuffisant) ErreurLecture();
      if (valide) {
        autreDisque = LireLE32(fr64 + 16) != 0 || LireLE32(fr64 + 20) != 0;
        nombre = LireLE64(fr64 + 32);
        taille = LireLE64(fr64 + 40);
        position = LireLE64(fr64 + 48);
        // With a 64-bit end record, the directory has to end before that record, which comes
        // earlier than the classic one.
        limite = static_cast<int64_t>(position64);
      }
    }
  }
  // The order matters: position is checked against limite first, so that limite - position cannot
  // wrap. These tests also bound the allocation below by the archive's own size, and the count by
  // what 46-byte entries can fill; a directory of 460 bytes cannot claim more than 10 entries.
  if (autreDisque || position > uint64_t(limite) || taille > uint64_t(limite) - position ||
      nombre > taille / kTailleEnteteCentrale || nombre > uint64_t(INT32_MAX))
    ErreurLecture();

  TBytes repertoire(static_cast<size_t>(taille));
  FStream->SetPosition(FStartFileData + static_cast<int64_t>(position));
  ReadExact(repertoire.data(), static_cast<int64_t>(taille));

  // The previous entries are dropped only once the new directory's bytes have been read, so a
  // failure before this point does not touch the list.
  ClearFiles();
  size_t p = 0;
  for (int index = 0; uint64_t(index) < nombre; ++index) {
    // p never exceeds the size, so the subtraction cannot wrap. Each entry is checked twice: for
    // its fixed part here, then for its variable part once the lengths are known.
    if (repertoire.size() - p < kTailleEnteteCentrale) ErreurLecture();
    const uint8_t* e = &repertoire[p];
    if (LireLE32(e) != kSignatureEnteteCentrale) ErreurLecture();
    TZipHeader h;
    LireChampsEntete(e + 4, h);
    // The offset follows the signature and the 38 bytes of LireChampsEntete: 4 + 38 = 42.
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
  // Entry data ends where the directory starts. DataPosition uses this as its limit, and AddData
  // writes the next entry there, over the old directory.
  FEndFileData = FStartFileData + static_cast<int64_t>(position);
}

// ---- Reading

int64_t TZipFile::DataPosition(const TZipHeader& AHeader) {
  const uint64_t position = AHeader.LocalHeaderOffset64();
  const int64_t place = FEndFileData - FStartFileData;
  // place is tested first, because a negative difference would turn into a huge unsigned limit.
  if (place < kTailleEnteteLocale || position > uint64_t(place - kTailleEnteteLocale))
    ErreurLecture();
  const int64_t debut = FStartFileData + static_cast<int64_t>(position);
  uint8_t locale[kTailleEnteteLocale];
  FStream->SetPosition(debut);
  ReadExact(locale, kTailleEnteteLocale);
  if (LireLE32(locale) != kSignatureEnteteLocale) ErreurLecture();
  // The name and extra lengths are those of the local header, which may differ from the central
  // ones: AddData, for instance, puts a Zip64 record in the local header that the central one may
  // not need.
  const int64_t donnees = debut + kTailleEnteteLocale + LireLE16(locale + 26) + LireLE16(locale + 28);
  const uint64_t compresse = AHeader.CompressedSize64();
  // The data must end before the directory. The first test keeps the subtraction in the second
  // from going negative.
  if (donnees > FEndFileData || compresse > uint64_t(FEndFileData - donnees)) ErreurLecture();
  return donnees;
}

void TZipFile::Read(int AIndex, TStream& ADestination) {
  CheckReadable();
  const TZipHeader& h = FileInfo(AIndex);
  if (h.CompressionMethod != zcStored && h.CompressionMethod != zcDeflate)
    throw EZipException(Format(RS_ZipMethodeNonGeree_D, {h.CompressionMethod}));
  if (h.Flag & 1) ErreurLecture();  // encrypted
  const int64_t debut = DataPosition(h);
  const uint64_t compresse = h.CompressedSize64();
  const uint64_t attendu = h.UncompressedSize64();
  const bool deflate = h.CompressionMethod == zcDeflate;
  // Stored data is copied as it is, so two different sizes mean a damaged header.
  if (!deflate && compresse != attendu) ErreurLecture();
  // Refuses an impossible size before anything is inflated. For 1 GiB announced from 1000
  // compressed bytes, (1073741824 - 1024) / 1032 = 1040446, far above 1000. The 1024 bytes leave
  // some slack for tiny entries.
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
  auto livrer = [&](const uint8_t* AP, uint64_t AN) {
    if (AN == 0) return;
    // Tested before the write, so the destination never receives more than the announced size,
    // whatever the compressed data expands to. As produit stays at or below attendu, the
    // subtraction cannot wrap.
    if (AN > attendu - produit) ErreurLecture();
    crc = Crc32({AP, size_t(AN)}, crc);
    ADestination.WriteBuffer(AP, int64_t(AN));
    produit += AN;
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
      // The input buffer is refilled only when the inflater has used all of it, since the same
      // memory is reused. Until then, the loop only collects more output.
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
  // This verdict comes after the bytes were delivered: when it throws, the destination already
  // holds them, and the caller must discard them. Extract does so by validating its replacement
  // file only after Read has returned.
  if (produit != attendu || crc != h.CRC32) ErreurLecture();
}

}  // namespace orv

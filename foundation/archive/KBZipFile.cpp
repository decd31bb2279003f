#include "foundation/archive/KBZipFile.h"

#include <algorithm>

#include "platform/rtl/Debogueur.h"

namespace orv {

namespace {

constexpr uint16_t kDrapeauDescripteur = 0x0008;  // sizes in a record after the data
constexpr size_t kTailleEnteteFlux = 42;
// The debugger's line of a Close failed in the destructor, before the reason.
constexpr StringView kEchecFermeture = u"TKBZipFile : échec de la fermeture de l'archive : ";

char16_t MajusculeAscii(char16_t AC) { return AC >= u'a' && AC <= u'z' ? char16_t(AC - 32) : AC; }

bool EgauxSansCasseAscii(StringView AA, StringView AB) {
  return AA.size() == AB.size() && std::equal(AA.begin(), AA.end(), AB.begin(), [](char16_t AX, char16_t AY) {
           return MajusculeAscii(AX) == MajusculeAscii(AY);
         });
}

[[noreturn]] void ErreurLecture() { throw EZipException(RS_ZipErreurLecture); }

}  // namespace

TKBZipFile::TKBZipFile() { FHashTable.fill(-1); }

TKBZipFile::~TKBZipFile() {
  try {
    Close();
  } catch (const Exception& e) {
    OutputDebugString(String(kEchecFermeture) + e.Message());
  } catch (const std::exception& e) {
    OutputDebugString(String(kEchecFermeture) + UTF8ToString(e.what()));
  } catch (...) {
    OutputDebugString(kEchecFermeture);
  }
}

uint32_t TKBZipFile::HacherNomArchive(StringView ANom) {
  uint32_t h = 0;
  for (char16_t c : ANom) {
    h = (h << 4) + MajusculeAscii(c);
    if (const uint32_t haut = h & 0xF0000000u; haut != 0) h ^= haut >> 28;
    h &= 0x0FFFFFFFu;
  }
  return h;
}

String TKBZipFile::NomAvecSlash(const TZipHeader& AHeader) const {
  return AvecSeparateursSlash(HeaderFileName(AHeader));
}

// ---- Index and change tracking

void TKBZipFile::ClearFiles() {
  FIsDirty = false;
  TZipFile::ClearFiles();
  FHashTable.fill(-1);
}

// Each stored header goes first in its bucket's chain.
void TKBZipFile::SetFileHeader(int AIndex, const TZipHeader& AHeader, bool AChanged) {
  TZipHeader h = AHeader;
  const uint32_t seau = HacherNomArchive(NomAvecSlash(h)) % kTailleTableHachage;
  h.NextItemIndex = FHashTable[seau];
  TZipFile::SetFileHeader(AIndex, h, AChanged);
  FHashTable[seau] = AIndex;
  FIsDirty = AChanged;
}

int TKBZipFile::IndexOf(const String& AFileName) {
  const String nom = AvecSeparateursSlash(AFileName);
  for (int i = FHashTable[HacherNomArchive(nom) % kTailleTableHachage]; i != -1;
       i = FFiles[static_cast<size_t>(i)].NextItemIndex)
    if (EgauxSansCasseAscii(NomAvecSlash(FFiles[static_cast<size_t>(i)]), nom)) return i;
  return -1;
}

bool TKBZipFile::IsFilePresent(const String& AFileName) { return IndexOf(AFileName) >= 0; }

// An archive opened for update and left unchanged is closed as if read only,
// so its file stays as it was. A new archive (zmWrite) always gets its
// directory, even empty, so that it can be opened again.
void TKBZipFile::BeforeClose() {
  if (!FIsDirty && FMode == zmReadWrite) FMode = zmRead;
}

// ---- Entry changes

void TKBZipFile::ChangerDateDerniereModification(int AIndex, int32_t ADerniereModification) {
  CheckWritable();
  HeaderAt(AIndex).ModifiedDateTime = static_cast<uint32_t>(ADerniereModification);
  FIsDirty = true;
}

void TKBZipFile::ChangerExternalAttributes(int AIndex, uint32_t AValeur) {
  CheckWritable();
  HeaderAt(AIndex).ExternalAttributes = AValeur;
  FIsDirty = true;
}

void TKBZipFile::GererPreAllocation(int64_t ATailleMajoreeProchainementAjoutee) {
  if (FStream) FStream->AjusterCapacite(FEndFileData + ATailleMajoreeProchainementAjoutee);
}

// A record whose declared size runs past the extra bytes ends the walk and
// counts as invalid.
bool TKBZipFile::TesterExtraFields(const TZipHeader& AHeader) {
  const std::span<const uint8_t> extra(
      AHeader.ExtraField.data(), std::min<size_t>(AHeader.ExtraFieldLength, AHeader.ExtraField.size()));
  for (size_t pos = 0; pos < extra.size();) {
    if (extra.size() - pos < 4) break;
    const uint16_t id = LireLE16(&extra[pos]);
    const size_t taille = LireLE16(&extra[pos + 2]);
    if (id == kExtraNomUnicode) {
      if (extra.size() - pos - 4 < taille) return false;
      if (!ValiderNomUnicode(AHeader, extra.subspan(pos + 4, taille))) return false;
    }
    pos += 4 + taille;
  }
  return true;
}

// ---- Compressed-entry stream

std::unique_ptr<TMemoryStream> TKBZipFile::RecupererFluxCompresse(int AIndex) {
  if (FMode == zmClosed) throw EZipException(RS_ZipNonOuvertEnLecture);
  const TZipHeader& h = FileInfo(AIndex);
  TBytes entete;
  entete.reserve(kTailleEnteteFlux + h.FileName.size() + h.ExtraField.size() + h.FileComment.size());
  AjouterLE32(entete, kSignatureEnteteLocale);
  AjouterChampsEntete(entete, h);
  AjouterOctets(entete, h.FileName);
  AjouterOctets(entete, h.ExtraField);
  AjouterOctets(entete, h.FileComment);

  const int64_t donnees = DataPosition(h);
  const int64_t compresse = static_cast<int64_t>(h.CompressedSize64());
  // The data is read straight into the stream's memory.
  auto flux = std::make_unique<TMemoryStream>();
  flux->SetSize(static_cast<int64_t>(entete.size()) + compresse);
  std::copy(entete.begin(), entete.end(), flux->Memory());
  FStream->SetPosition(donnees);
  ReadExact(flux->Memory() + entete.size(), compresse);
  return flux;
}

void TKBZipFile::AjouterFluxCompresse(const String& ANomFichier, TStream& AStream) {
  CheckWritable();
  AStream.SetPosition(0);
  auto lire = [&AStream](TBytes& AOctets, size_t AN) {
    AOctets.resize(AN);
    if (AN > 0 && AStream.Read(AOctets.data(), static_cast<int64_t>(AN)) != static_cast<int64_t>(AN)) ErreurLecture();
  };
  TBytes e;
  lire(e, kTailleEnteteFlux);
  const uint8_t* p = e.data();
  if (LireLE32(p) != kSignatureEnteteLocale) ErreurLecture();
  TZipHeader h;
  LireChampsEntete(p + 4, h);
  lire(h.FileName, h.FileNameLength);
  lire(h.ExtraField, h.ExtraFieldLength);
  lire(h.FileComment, h.FileCommentLength);

  if (!ANomFichier.empty()) {
    if (UTF8Support) h.Flag |= kDrapeauNomUtf8;
    h.FileName = EncodeFileName(h, AvecSeparateursSlash(ANomFichier));
  } else if (UTF8Support && !(h.Flag & kDrapeauNomUtf8)) {
    // The entry keeps the name it showed, now written in UTF-8.
    const String nom = HeaderFileName(h);
    h.Flag |= kDrapeauNomUtf8;
    h.FileName = EncodeFileName(h, nom);
  }
  if (h.FileName.size() > 0xFFFF) throw EZipException(RS_ZipErreurEcriture);
  h.FileNameLength = static_cast<uint16_t>(h.FileName.size());
  // A renamed entry's Unicode path record no longer describes it.
  if (!TesterExtraFields(h)) RetirerChampExtra(h.ExtraField, kExtraNomUnicode);

  // No data descriptor follows the copied data: the local header holds the
  // CRC and sizes.
  h.Flag &= uint16_t(~kDrapeauDescripteur);
  h.SetLocalHeaderOffset64(static_cast<uint64_t>(FEndFileData - FStartFileData));
  if (h.ExtraField.size() > 0xFFFF) throw EZipException(RS_ZipErreurEcriture);
  h.ExtraFieldLength = static_cast<uint16_t>(h.ExtraField.size());
  const uint64_t compresse = h.CompressedSize64();
  if (compresse > static_cast<uint64_t>(std::max<int64_t>(AStream.Size() - AStream.Position(), 0)))
    ErreurLecture();

  TBytes locale;
  AjouterEnteteLocale(locale, h);
  FStream->SetPosition(FEndFileData);
  WriteExact(locale.data(), static_cast<int64_t>(locale.size()));
  if (auto* memoire = dynamic_cast<TMemoryStream*>(&AStream)) {
    WriteExact(memoire->Memory() + memoire->Position(), static_cast<int64_t>(compresse));
    memoire->Seek(static_cast<int64_t>(compresse), soCurrent);
  } else if (compresse > 0) {
    FStream->CopyFrom(AStream, static_cast<int64_t>(compresse));
  }
  FEndFileData = FStream->Position();
  AppendHeader(h);
  FIsDirty = true;
}

}  // namespace orv

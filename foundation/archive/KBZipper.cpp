/*
 * Matches entry names against wildcard filters and wraps TKBZipFile in two classes, one that reads
 * archives and one that writes them. A filter is split at ';', each pattern loses its drive or
 * share, and folder and file parts are then compared separately, ignoring case. The reader uses
 * this matching to extract entries or to build a selection that lasts until it is cleared. Both
 * classes address entries by their index in the archive, so an archive has to be opened before
 * entries are used.
 */
#include "foundation/archive/KBZipper.h"

#include <algorithm>

#include "platform/rtl/Casse.h"
#include "platform/rtl/FichiersSysteme.h"

namespace orv {

namespace {

String Remplacer(StringView AS, char16_t ADe, char16_t APar) {
  String r(AS);
  std::replace(r.begin(), r.end(), ADe, APar);
  return r;
}

// Control characters are trimmed along with spaces. The result is a view into AS and lives no
// longer than the text behind it.
StringView Rogner(StringView AS) {
  while (!AS.empty() && AS.front() <= u' ') AS.remove_prefix(1);
  while (!AS.empty() && AS.back() <= u' ') AS.remove_suffix(1);
  return AS;
}

// Folder part (up to the last '\' or ':', included) and file part.
void SeparerChemin(StringView AChemin, StringView& ADossier, StringView& AFichier) {
  // '/' does not count as a separator, so callers convert it to '\' first. A text without
  // separator is cut at 0 and has an empty folder part.
  const size_t fin = AChemin.find_last_of(u"\\:");
  const size_t coupe = fin == StringView::npos ? 0 : fin + 1;
  ADossier = AChemin.substr(0, coupe);
  AFichier = AChemin.substr(coupe);
}

// A '?' stands for exactly one character. There is no bounds test: the caller must ensure that
// APosition plus the segment's length stays within the text.
bool SegmentEgal(StringView ATexte, size_t APosition, StringView ASegment) {
  for (size_t k = 0; k < ASegment.size(); ++k)
    if (ASegment[k] != u'?' && ASegment[k] != ATexte[APosition + k]) return false;
  return true;
}

size_t ChercherSegment(StringView ATexte, size_t ADepuis, StringView ASegment) {
  // Adding on the left avoids a size_t subtraction that would wrap when the segment is longer than
  // the text.
  for (size_t p = ADepuis; p + ASegment.size() <= ATexte.size(); ++p)
    if (SegmentEgal(ATexte, p, ASegment)) return p;
  return StringView::npos;
}

bool EstOuvertEnLecture(TZipMode AMode) { return AMode == zmRead || AMode == zmReadWrite; }

}  // namespace

// ---- Filters

bool EstRepertoireArchive(const TZipHeader& AHeader, StringView ANom) {
  // Either sign is enough, since an entry may carry the attribute without a trailing separator or
  // the reverse.
  return (AHeader.ExternalAttributes & 0x10) != 0 || ANom.ends_with(u'/') || ANom.ends_with(u'\\');
}

bool FiltreCorrespond(StringView AFiltre, StringView ANomEntree, bool AEstRepertoire) {
  // Without this test the loop would run once and try an empty pattern.
  if (AFiltre.empty()) return false;
  for (size_t debut = 0; debut <= AFiltre.size();) {
    size_t fin = AFiltre.find(u';', debut);
    if (fin == StringView::npos) fin = AFiltre.size();
    if (MotifCorrespond(Rogner(AFiltre.substr(debut, fin - debut)), ANomEntree, AEstRepertoire))
      return true;
    // For "a;b" the patterns start at 0 and 2, then debut becomes 4, past the size of 3, and the
    // loop ends.
    debut = fin + 1;
  }
  return false;
}

bool MotifCorrespond(StringView AMotif, StringView ANomEntree, bool AEstRepertoire) {
  String prefixe, dossier, fichier;
  // The prefix is cut off but not compared, because it is not expected in entry names:
  // "C:\data\*.txt" is matched as "data\*.txt".
  DecouperCheminFiltre(Remplacer(AMotif, u'/', u'\\'), prefixe, dossier, fichier);
  String nom = Remplacer(ANomEntree, u'/', u'\\');
  // "docs/" becomes "docs", so a folder is matched by its own name; with the separator kept, its
  // file part would be empty.
  if (AEstRepertoire && nom.ends_with(u'\\')) nom.pop_back();
  return CorrespondChemin(nom, dossier + fichier);
}

void DecouperCheminFiltre(StringView AMotif, String& APrefixe, String& ADossier, String& AFichier) {
  StringView dossier, fichier;
  SeparerChemin(AMotif, dossier, fichier);
  AFichier = String(fichier);
  APrefixe.clear();
  if (dossier.find(u"\\\\") != StringView::npos) {
    // A share: "\\serveur\partage" up to the fourth '\'.
    size_t position = StringView::npos;
    // For "\\srv\part\dir\*.txt" the fourth '\' follows "part": the prefix is "\\srv\part", the
    // folder "dir\" and the file "*.txt".
    for (int compte = 0, i = 0; i < int(dossier.size()); ++i)
      if (dossier[size_t(i)] == u'\\' && ++compte == 4) {
        position = size_t(i);
        break;
      }
    if (position == StringView::npos) {
      // With fewer than four, as in "\\srv\*.txt", the whole folder part is the prefix and no
      // folder is left to match.
      APrefixe = String(dossier);
      dossier = {};
    } else {
      APrefixe = String(dossier.substr(0, position));
      dossier.remove_prefix(position + 1);
    }
  } else if (const size_t deuxPoints = dossier.find(u':'); deuxPoints != StringView::npos) {
    // "C:\x" gives the prefix "C:\" and "C:x" gives "C:", so a root separator never stays at the
    // head of the folder.
    size_t fin = deuxPoints + 1;
    if (fin < dossier.size() && dossier[fin] == u'\\') ++fin;
    APrefixe = String(dossier.substr(0, fin));
    dossier.remove_prefix(fin);
  }
  ADossier = String(dossier);
}

bool CorrespondChemin(StringView ANom, StringView AMotif) {
  // These strings must outlive the four views cut from them below.
  const String nom = MajusculesInvariant(ANom);
  const String motif = MajusculesInvariant(AMotif);
  StringView dossierNom, fichierNom, dossierMotif, fichierMotif;
  SeparerChemin(nom, dossierNom, fichierNom);
  SeparerChemin(motif, dossierMotif, fichierMotif);
  // A pattern without folder applies at any depth: "*.txt" accepts "a\b.txt". When there is a
  // folder pattern, its stars may cross separators, so "a*\" accepts "a\b\".
  if (!dossierMotif.empty() && !CorrespondJoker(dossierNom, dossierMotif)) return false;
  return CorrespondJoker(fichierNom, fichierMotif);
}

// The pattern is cut at its stars into segments. The first segment must start
// the text and, when the pattern does not end with a star, the last one must
// end it; each segment in between is placed at its first occurrence, which
// leaves the most room to the rest. As with trying every position after a
// star, a star that is not the last one must leave some text after it, and a
// remaining pattern "*.*" after a star matches whatever text is left.
bool CorrespondJoker(StringView ATexte, StringView AMotif) {
  // An empty text matches only an empty pattern, so even "*" refuses it. A folder pattern
  // therefore rejects entries at the archive's root.
  if (ATexte.empty()) return AMotif.empty();
  // "*.*" also accepts names without a dot.
  if (AMotif == u"*" || AMotif == u"*.*") return true;
  std::vector<StringView> segments;
  for (size_t debut = 0;;) {
    const size_t etoile = AMotif.find(u'*', debut);
    // "a*b*" gives "a", "b" and "", so there is always one segment more than there are stars.
    segments.push_back(AMotif.substr(debut, etoile == StringView::npos ? StringView::npos : etoile - debut));
    if (etoile == StringView::npos) break;
    debut = etoile + 1;
  }
  const size_t etoiles = segments.size() - 1;
  const StringView premier = segments.front();
  if (etoiles == 0) return ATexte.size() == premier.size() && SegmentEgal(ATexte, 0, premier);
  if (premier.size() > ATexte.size() || !SegmentEgal(ATexte, 0, premier)) return false;
  size_t position = premier.size();
  for (size_t i = 1; i < etoiles; ++i) {
    // With "a**.*" on "abc", the segments are "a", "", "." and "", and position is 1: the
    // remaining "*.*" accepts "bc" although it has no dot.
    if (i + 2 == etoiles && segments[i].empty() && segments[i + 1] == u"." && segments[i + 2].empty())
      return position < ATexte.size();
    // Two stars in a row give an empty segment, which needs some text left but consumes none of
    // it.
    if (segments[i].empty()) {
      if (position >= ATexte.size()) return false;
      continue;
    }
    const size_t trouve = ChercherSegment(ATexte, position, segments[i]);
    if (trouve == StringView::npos) return false;
    position = trouve + segments[i].size();
  }
  const StringView dernier = segments.back();
  if (dernier.empty()) return true;
  // The last segment may not reuse text already matched: "ab*b" refuses "ab", because position is
  // 2 and nothing is left. Position never exceeds the text's size, so the subtraction cannot wrap.
  if (ATexte.size() - position < dernier.size()) return false;
  return SegmentEgal(ATexte, ATexte.size() - dernier.size(), dernier);
}

int32_t PourcentageProgression(int64_t APosition, int64_t ATaille) {
  if (APosition <= 0 || ATaille <= 0) return 0;
  // Multiplying first keeps the fraction that integer division would lose: 1 of 3 gives 33.
  // Rounding down means 999 of 1000 gives 99, and 100 appears only once the position reaches the
  // size.
  if (APosition < ATaille) return static_cast<int32_t>(APosition * 100 / ATaille);
  return 100;
}

// ---- TKBUnZipper

TKBUnZipper::TKBUnZipper(bool AAutoLiberation)
    : TObjetInterfacable(AAutoLiberation), FZipFile(std::make_unique<TKBZipFile>()) {}

TKBUnZipper::~TKBUnZipper() = default;

void TKBUnZipper::OuvrirFichier(const String& AZipFileName) {
  // Fermer relies on this flag to know which kind of source was opened last.
  FOuvertSurFlux = false;
  FZipFile->Open(AZipFileName, zmRead);
}

void TKBUnZipper::OuvrirFlux(TStream* AZipFileStream) {
  FOuvertSurFlux = true;
  // The archive is read from the stream's start, wherever the caller left the position.
  AZipFileStream->SetPosition(0);
  FZipFile->Open(AZipFileStream, zmRead);
}

void TKBUnZipper::ChargerFlux(TStream* AZipFileStream) { OuvrirFlux(AZipFileStream); }

void TKBUnZipper::Fermer() {
  // An archive opened on a stream stays open here, so EstOuvert still answers true; it is closed
  // when FZipFile is destroyed.
  if (!FOuvertSurFlux) FZipFile->Close();
}

void TKBUnZipper::ExtraireEntrees(const std::vector<int>& AIndex) {
  // The whole list is checked before the first entry is extracted.
  FZipFile->CheckExtract(AIndex);
  for (int i : AIndex)
    FZipFile->Extract(i, FRepertoireDestination, FOptionsExtraction & kGarderSousDossiers);
}

void TKBUnZipper::ExtraireTout() {
  if (!EstOuvertEnLecture(FZipFile->Mode())) throw EZipException(RS_ZipNonOuvertEnLecture);
  std::vector<int> index;
  // NomFichier has already turned '/' into '\', so one test covers both forms. Only the name is
  // examined here, not the directory attribute.
  for (int i = 0; i < FZipFile->FileCount(); ++i)
    if (!NomFichier(i).ends_with(u'\\')) index.push_back(i);
  ExtraireEntrees(index);
}

void TKBUnZipper::ExtraireFiltre(const String& AFiltre) {
  std::vector<int> index;
  for (int i = 0; i < FZipFile->FileCount(); ++i) {
    const String nom = FZipFile->FileName(i);
    const bool repertoire = EstRepertoireArchive(FZipFile->FileInfo(i), nom);
    // A matching folder entry is kept only when the options ask for folders too; matching files
    // are always kept.
    if (FiltreCorrespond(AFiltre, nom, repertoire) &&
        (!repertoire || (FOptionsExtraction & kExtraireAussiRepertoires)))
      index.push_back(i);
  }
  ExtraireEntrees(index);
}

void TKBUnZipper::ExtraireFichier(const String& AFileName) { ExtraireIndex(IndexOf(AFileName)); }

void TKBUnZipper::ExtraireIndex(int32_t AIndex) {
  const String chemin =
      FZipFile->Extract(AIndex, FRepertoireDestination, FOptionsExtraction & kGarderSousDossiers);
  // The date can only be set once the file is on disk. It is taken from the entry's header, in the
  // DOS format that header stores.
  if (FichierExiste(chemin))
    DefinirDateFichierDos(chemin, FZipFile->FileInfo(AIndex).ModifiedDateTime);
}

void TKBUnZipper::LireFichierDansFlux(const String& AFileName, TStream& AStream) {
  LireIndexDansFlux(IndexOf(AFileName), AStream);
}

void TKBUnZipper::LireIndexDansFlux(int32_t AIndex, TStream& AStream) { FZipFile->Read(AIndex, AStream); }

void TKBUnZipper::ExtraireIndexSous(int32_t AIndex, const String& ANomFichierRelatifImpose) {
  FZipFile->Extract(AIndex, FRepertoireDestination, FOptionsExtraction & kGarderSousDossiers,
                    ANomFichierRelatifImpose);
}

std::unique_ptr<TMemoryStream> TKBUnZipper::RecupererFluxCompresse(int32_t AIndex) {
  return FZipFile->RecupererFluxCompresse(AIndex);
}

// With AMotifUnique the filter is one pattern, so ';' is an ordinary character and outer spaces
// count. Results are added to the current selection: two calls matching the same entry list it
// twice unless ViderSelection comes between them.
void TKBUnZipper::Selectionner(const String& AFiltre, bool AMotifUnique) {
  for (int i = 0; i < FZipFile->FileCount(); ++i) {
    const TZipHeader& entete = FZipFile->FileInfo(i);
    const String nom = FZipFile->FileName(i);
    const bool repertoire = EstRepertoireArchive(entete, nom);
    if (AMotifUnique ? MotifCorrespond(AFiltre, nom, repertoire)
                     : FiltreCorrespond(AFiltre, nom, repertoire)) {
      // Both lists grow together, so a given position refers to the same entry in each.
      FSelectionEntetes.push_back(entete);
      FSelectionIndex.push_back(i);
    }
  }
}

void TKBUnZipper::ViderSelection() {
  FSelectionEntetes.clear();
  FSelectionIndex.clear();
}

int32_t TKBUnZipper::NombreFichiers() { return FZipFile->FileCount(); }

int32_t TKBUnZipper::IndexOf(const String& AFileName) { return FZipFile->IndexOf(AFileName); }

// IndexOf treats both separators alike, so the converted name can still be used to look up the
// entry.
String TKBUnZipper::NomFichier(int32_t AIndex) {
  return Remplacer(FZipFile->FileName(AIndex), u'/', u'\\');
}

int32_t TKBUnZipper::IndexDansSelection(int32_t AIndex) {
  // The search compares headers rather than indexes and returns a position in the selection, not
  // in the archive; with equal headers the first one wins.
  const auto trouve =
      std::find(FSelectionEntetes.begin(), FSelectionEntetes.end(), FZipFile->FileInfo(AIndex));
  return trouve == FSelectionEntetes.end() ? -1 : int32_t(trouve - FSelectionEntetes.begin());
}

bool TKBUnZipper::EstOuvert() { return FZipFile->Mode() != zmClosed; }

std::vector<int32_t> TKBUnZipper::IndexSelectionnes() { return FSelectionIndex; }

String TKBUnZipper::GetRepertoireDestination() { return FRepertoireDestination; }

void TKBUnZipper::SetRepertoireDestination(const String& AValeur) { FRepertoireDestination = AValeur; }

void TKBUnZipper::SetOptions(uint8_t AOptions) { FOptionsExtraction = AOptions; }

TEvenementProgression TKBUnZipper::GetOnProgression() { return FOnProgression; }

void TKBUnZipper::SetOnProgression(const TEvenementProgression& AValeur) {
  FOnProgression = AValeur;
  if (!AValeur) {
    // Removing the inner callback keeps the lambda from calling an empty FOnProgression.
    FZipFile->OnProgress = nullptr;
    return;
  }
  // The lambda holds this and reads FOnProgression at each call, so it depends on this object
  // staying alive while FZipFile reports progress.
  FZipFile->OnProgress = [this](TZipFile&, const TZipHeader& AHeader, int64_t APosition) {
    FOnProgression(this, PourcentageProgression(APosition, int64_t(AHeader.UncompressedSize64())));
  };
}

TNotifyEventArchive TKBUnZipper::GetEvenementReserve1() { return FEvenementReserve1; }
void TKBUnZipper::SetEvenementReserve1(const TNotifyEventArchive&) {}
TNotifyEventArchive TKBUnZipper::GetEvenementReserve2() { return FEvenementReserve2; }
void TKBUnZipper::SetEvenementReserve2(const TNotifyEventArchive&) {}

// ---- TKBZipper

TKBZipper::TKBZipper(bool AAutoLiberation)
    : TObjetInterfacable(AAutoLiberation), FZipFile(std::make_unique<TKBZipFile>()) {}

TKBZipper::~TKBZipper() = default;

void TKBZipper::OuvrirFichier(const String& AZipFileName) {
  // An existing file is opened for update and keeps its entries; otherwise a new archive is
  // created. The test has to come before Open, which may create the file.
  const bool existe = FichierExiste(AZipFileName);
  FZipFile->Open(AZipFileName, existe ? zmReadWrite : zmWrite);
}

// A stream is opened in zmWrite, as a new archive, without the update mode used for existing
// files.
void TKBZipper::OuvrirFlux(TStream* AStream) { FZipFile->Open(AStream, zmWrite); }

void TKBZipper::ChargerFlux(TStream* AStream) { OuvrirFlux(AStream); }

void TKBZipper::Fermer() { FZipFile->Close(); }

void TKBZipper::AjouterOctets(const String& ANomDansArchive, const TBytes& AOctets) {
  FZipFile->Add(AOctets, ANomDansArchive, zcDeflate);
}

void TKBZipper::AjouterFlux(const String& ANomDansArchive, TStream& AStream) {
  // The entry receives the stream from its start, even if the caller has just finished writing to
  // it.
  AStream.SetPosition(0);
  FZipFile->Add(AStream, ANomDansArchive, zcDeflate);
}

void TKBZipper::AjouterFichier(const String& ANomFichier, const String& ANomDansArchive) {
  FZipFile->Add(ANomFichier, ANomDansArchive, zcDeflate);
}

void TKBZipper::GererPreAllocation(int64_t ATailleMajoreeProchainementAjoutee) {
  FZipFile->GererPreAllocation(ATailleMajoreeProchainementAjoutee);
}

// Together with RecupererFluxCompresse of either class, this copies an entry from one archive to
// another without inflating it.
void TKBZipper::AjouterFluxCompresse(const String& ANomFichier, TStream& AStream) {
  FZipFile->AjouterFluxCompresse(ANomFichier, AStream);
}

std::unique_ptr<TMemoryStream> TKBZipper::RecupererFluxCompresse(int32_t AIndex) {
  return FZipFile->RecupererFluxCompresse(AIndex);
}

int64_t TKBZipper::Size() { return FZipFile->Size(); }

int32_t TKBZipper::NombreFichiers() { return FZipFile->FileCount(); }

int32_t TKBZipper::IndexOf(const String& AFileName) { return FZipFile->IndexOf(AFileName); }

// This is the value recorded in the header; the data is not read again to compute it.
uint32_t TKBZipper::Crc32Fichier(int32_t AIndex) { return FZipFile->FileInfo(AIndex).CRC32; }

uint32_t TKBZipper::PositionEnteteLocale(int32_t AIndex) {
  return FZipFile->FileInfo(AIndex).LocalHeaderOffset;
}

bool TKBZipper::EstOuvert() { return FZipFile->Mode() != zmClosed; }

void TKBZipper::ChangerDateDerniereModification(int32_t AIndex, int32_t ADerniereModification) {
  FZipFile->ChangerDateDerniereModification(AIndex, ADerniereModification);
}

void TKBZipper::ChangerExternalAttributes(int32_t AIndex, uint32_t AValeur) {
  FZipFile->ChangerExternalAttributes(AIndex, AValeur);
}

}  // namespace orv

/*
 * Reads delimited text, from a stream or the clipboard, and hands each line's values to the fields
 * mapped to its columns. Construction checks the size and decodes the text;
 * InitialiserCorrespondance then finds the columns and names them "1", "2" and so on. A run calls
 * Ouvrir, then LigneSuivante and LireLigne in turn. All of them share the reader's position, so
 * finding the columns moves it and Ouvrir has to rewind before the lines are read.
 */
#include "import_export/sources/ImportExportTxt.h"

#include <algorithm>

#include "foundation/serialisation/Progression.h"
#include "foundation/text/StreamReader.h"
#include "import_export/moteur/OptionsFormatImportExport.h"
#include "import_export/sources/Chaines_ImportExportTxt.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Stream.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/win/Ressources.h"

namespace orv {

// Cuts a line into values, quotes protecting separators. With a semicolon, a;"b;c"; gives three
// values: a, then b;c, then an empty one. The strings of AValeurs are reused from line to line, so
// only the first ANombre are valid; those beyond keep the text of earlier lines.
void DecouperLigneStricte(StringView ALigne, char16_t ASeparateur, std::vector<String>& AValeurs, size_t& ANombre) {
  // The text stops at the first null character. A line that begins with one gives no value.
  if (const size_t nul = ALigne.find(char16_t(0)); nul != StringView::npos) ALigne = ALigne.substr(0, nul);
  ANombre = 0;
  const auto suivante = [&]() -> String& {
    // Growing the vector may move its strings, so a reference returned here must not be used after
    // the next call.
    if (ANombre == AValeurs.size()) AValeurs.emplace_back();
    String& valeur = AValeurs[ANombre++];
    valeur.clear();
    return valeur;
  };
  const size_t n = ALigne.size();
  size_t p = 0;
  while (p < n) {
    String& valeur = suivante();
    if (ALigne[p] == u'"') {
      ++p;
      while (p < n) {
        const size_t guillemet = ALigne.find(u'"', p);
        // A quote that is never closed takes the rest of the line, separators included.
        if (guillemet == StringView::npos) {
          valeur.append(ALigne.substr(p));
          p = n;
          break;
        }
        valeur.append(ALigne.substr(p, guillemet - p));
        // Two quotes in a row stand for one: "a""b" gives a"b.
        if (guillemet + 1 < n && ALigne[guillemet + 1] == u'"') {
          valeur += u'"';
          p = guillemet + 2;
          continue;
        }
        // Text that follows the closing quote directly starts a value of its own: "a"b;c gives a,
        // b and c.
        p = guillemet + 1;
        break;
      }
    } else {
      const size_t fin = std::min(ALigne.find(ASeparateur, p), n);
      valeur.assign(ALigne.substr(p, fin - p));
      p = fin;
    }
    if (p < n && ALigne[p] == ASeparateur) {
      // A separator that ends the line is followed by one more value, empty: "a;" gives two.
      if (p + 1 == n) suivante();
      ++p;
    }
  }
}

TSourceImportTxt::TSourceImportTxt(TStream& AStream, char16_t ASeparateur, int32_t ANbLignesEntete,
                                   TOptionsFormatImportExport* AOptions, const TEncoding* AEncodingSiPasBOM,
                                   StringView ANomFichier)
    : FSeparateur(ASeparateur), FNbLignesEntete(0), FLimites(TLimitesSourceTexte::Lire()), FStream(AStream) {
  FOptions = AOptions;
  Preparer(ANbLignesEntete, AEncodingSiPasBOM, ANomFichier);
}

// FStream is bound to the stream just moved into FFluxPossede, so FFluxPossede must be declared
// before FStream in the class.
TSourceImportTxt::TSourceImportTxt(std::unique_ptr<TStream> AStream, char16_t ASeparateur, int32_t ANbLignesEntete,
                                   TOptionsFormatImportExport* AOptions, const TEncoding* AEncodingSiPasBOM)
    : FSeparateur(ASeparateur),
      FNbLignesEntete(0),
      FLimites(TLimitesSourceTexte::Lire()),
      FFluxPossede(std::move(AStream)),
      FStream(*FFluxPossede) {
  FOptions = AOptions;
  Preparer(ANbLignesEntete, AEncodingSiPasBOM, {});
}

TSourceImportTxt::~TSourceImportTxt() = default;

void TSourceImportTxt::Preparer(int32_t ANbLignesEntete, const TEncoding* AEncodingSiPasBOM, StringView ANomFichier) {
  // The size is checked before the reader is made, so a file over the limit is refused without
  // being decoded. A size equal to the limit is accepted.
  const int64_t taille = FStream.Size();
  if (taille > FLimites.TailleMaxFichier)
    throw EExceptionImportExport(
        Format(LoadResString(RS_FichierImportTropVolumineux), {ANomFichier, FLimites.TailleMaxFichier}));
  if (!FOptions) {
    FOptionsPropres = std::make_unique<TOptionsFormatImportExport>();
    FOptions = FOptionsPropres.get();
  }
  // The caller's encoding wins; the stream is examined for one only when none is given.
  const TEncoding& encodage = AEncodingSiPasBOM ? *AEncodingSiPasBOM : EncodageSansMarque(FStream);
  FLecteur = std::make_unique<TTextStreamReader>(FStream, &encodage);
  // Asking for 10 header lines of a 3-line text gives 3, so SauterEntete cannot run past the end.
  FNbLignesEntete = std::clamp(ANbLignesEntete, 0, FLecteur->GetNbLignes());
}

// Counts lines of the text, empty ones included, and expects the reader to be at the start.
void TSourceImportTxt::SauterEntete() {
  for (int32_t i = 0; i < FNbLignesEntete; ++i) FLecteur->SauterLigne();
}

// Reads the next line that gives values. False means a line over the length limit, its length left
// in FLongueurLigneLue; true with FNombreValeurs at 0 means that the text ended first.
bool TSourceImportTxt::LireValeurs() {
  FNombreValeurs = 0;
  FLigneCourante.clear();
  FLongueurLigneLue = 0;
  while (!FLecteur->Eof()) {
    const String* ligne = FLecteur->LigneChargee(FLecteur->NumeroLigneCourante());
    // Moves on before the line is examined, so a refused line is not met again and the next call
    // reads the one after it.
    FLecteur->SauterLigne();
    if (!ligne || ligne->empty()) continue;
    if (static_cast<int64_t>(ligne->size()) > FLimites.LongueurMaxLigne) {
      FLongueurLigneLue = static_cast<int32_t>(std::min<size_t>(ligne->size(), INT32_MAX));
      return false;
    }
    FLigneCourante.assign(*ligne);
    DecouperLigneStricte(*ligne, FSeparateur, FValeurs, FNombreValeurs);
    if (FNombreValeurs > 0) break;
  }
  return true;
}

void TSourceImportTxt::Ouvrir() {
  TChampImportExport::SetLocaleMode(1024);
  // The stream stays as it was given: its text, decoded once, is read again from its start.
  FLecteur->RevenirAuDebut();
  const int32_t lignes = FLecteur->GetNbLignes();
  if (FProgression) {
    FProgression->SetMax(lignes);
    FProgression->SetValeur(0);
  }
  SauterEntete();
  FNbLignesLues = 0;
  // Forces LireLigne to look the fields up again, since the mapping may have changed since the
  // last run.
  FCorrespCache = nullptr;
}

// Moves past empty lines but leaves the reader on the line found, so calling it again before
// LireLigne loses nothing. A limit of -1 means none.
bool TSourceImportTxt::LigneSuivante() {
  // Empty lines are skipped when read: those at the end make no line.
  while (!FLecteur->Eof()) {
    const String* ligne = FLecteur->LigneChargee(FLecteur->NumeroLigneCourante());
    if (ligne && !ligne->empty()) break;
    FLecteur->SauterLigne();
  }
  return !FLecteur->Eof() && (FLimite == -1 || FNbLignesLues <= FLimite);
}

void TSourceImportTxt::LireLigne(TCorrespondanceImport& ACorresp) {
  if (!LigneSuivante()) throw EExceptionImportExport(LoadResString(RS_ImportApresFinDonnees));
  // Done after a success and after a failure alike: a line that raised still counts as read and
  // moves the progress.
  const auto apres = [this] {
    if (FProgression) FProgression->SetValeur(FLecteur->NumeroLigneCourante());
    ++FNbLignesLues;
  };
  try {
    if (!LireValeurs())
      throw EExceptionImportExport(
          Format(LoadResString(RS_LigneImportTropLongue),
                 {FLecteur->NumeroLigneCourante(), FLongueurLigneLue, FLimites.LongueurMaxLigne}));
    // The fields are found once per correspondence, known by its address and its number of
    // columns. Changing a field in place alters neither, so such a change during a run is not seen
    // until the cache is reset.
    if (FCorrespCache != &ACorresp || FChampsParColonne.size() != static_cast<size_t>(ACorresp.GetNombre())) {
      FCorrespCache = &ACorresp;
      FChampsParColonne.clear();
      for (int32_t i = 0; i < ACorresp.GetNombre(); ++i)
        FChampsParColonne.push_back(ACorresp.GetChamp(GetChampSource(i)));
    }
    // What the correspondence's AffecterValeur does for each column, its fields found once.
    for (size_t i = 0; i < FChampsParColonne.size(); ++i) {
      if (!FChampsParColonne[i]) continue;
      // A line shorter than the columns gives empty values for the missing ones. The index must be
      // tested against FNombreValeurs, as FValeurs may still hold text from a longer line.
      const StringView valeur = i < FNombreValeurs ? StringView(FValeurs[i]) : StringView();
      FChampsParColonne[i]->AffecterValeurSource(valeur, *FOptions, ACorresp.FCorriger);
    }
  } catch (...) {
    apres();
    throw;
  }
  apres();
}

void TSourceImportTxt::InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& ACorresp) {
  FLecteur->GetNbLignes();
  FLecteur->RevenirAuDebut();
  SauterEntete();
  // A line over the length limit gives no columns (the import reports it): the columns come from
  // the first line that can be read.
  bool lue = false;
  while (!FLecteur->Eof() && !(lue = LireValeurs())) {
  }
  // Without a readable line the correspondence is left as it was, possibly null.
  if (!lue || FNombreValeurs == 0) return;
  int32_t colonnes = static_cast<int32_t>(std::min<size_t>(FNombreValeurs, kMaxColonnes));
  if (!FPremiereLigneSeule) {
    // The first line may be shorter than others, so the widest one decides. Separators are counted
    // without cutting the line: two of them make three columns, and those inside quotes count too.
    for (int32_t n = FLecteur->NumeroLigneCourante(); const String* ligne = FLecteur->LigneChargee(n); ++n) {
      if (ligne->empty() || static_cast<int64_t>(ligne->size()) > FLimites.LongueurMaxLigne) continue;
      const auto separateurs = std::count(ligne->begin(), ligne->end(), FSeparateur);
      colonnes = static_cast<int32_t>(std::max<int64_t>(colonnes, std::min<int64_t>(separateurs + 1, kMaxColonnes)));
    }
  }
  colonnes = std::min(colonnes, kMaxColonnes);
  // An existing correspondence is emptied and filled again in place, so pointers to it stay valid.
  if (ACorresp)
    ACorresp->Vider();
  else
    ACorresp = std::make_unique<TCorrespondanceImport>(true);
  FChampsSources->Clear();
  FCorrespCache = nullptr;
  // Names start at 1 while LireLigne's index starts at 0: the first value of a line goes to column
  // "1". Each column begins without a field.
  for (int32_t n = 1; n <= colonnes; ++n) {
    const String nom = IntToStr(n);
    FChampsSources->Add(nom);
    ACorresp->Associer(nom, nullptr);
  }
}

// Looks ahead from the reader's position without moving it, and stops at the first line that gives
// values. Empty and overlong lines are passed over, as in the import.
void TSourceImportTxt::GetLigneCourante(TStrings& AListe) const {
  AListe.SetStrictDelimiter(true);
  AListe.SetDelimiter(FSeparateur);
  for (int32_t n = FLecteur->NumeroLigneCourante(); const String* ligne = FLecteur->LigneChargee(n); ++n) {
    if (ligne->empty() || static_cast<int64_t>(ligne->size()) > FLimites.LongueurMaxLigne) continue;
    AListe.SetDelimitedText(*ligne);
    if (AListe.Count() > 0) return;
  }
}

int32_t TSourceImportTxt::GetNumeroLigne() const { return FLecteur->NumeroLigneCourante(); }

// --- Clipboard ---

std::unique_ptr<TStream> TSourceImportClipboard::FluxPressePapiers() {
  const TLimitesSourceTexte limites = TLimitesSourceTexte::Lire();
  // The limit is in bytes and a UTF-16 unit takes two: 1000 bytes allow 500 characters.
  const String texte = Clipboard().TexteBorne(static_cast<size_t>(limites.TailleMaxFichier / 2));
  auto flux = std::make_unique<TMemoryStream>();
  if (!texte.empty()) {
    const TBytes octets = TEncoding::Unicode().GetBytes(texte);
    flux->WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
    // Writing left the position at the end. An empty clipboard gives an empty stream.
    flux->SetPosition(0);
  }
  return flux;
}

// The stream is made before the base class exists, so FluxPressePapiers must not use the object.
// The encoding is given because the bytes are written without a mark.
TSourceImportClipboard::TSourceImportClipboard(char16_t ASeparateur, int32_t ANbLignesEntete,
                                               TOptionsFormatImportExport* AOptions)
    : TSourceImportTxt(FluxPressePapiers(), ASeparateur, ANbLignesEntete, AOptions, &TEncoding::Unicode()) {}

// --- View ---

TViewSourceImportTxt::TViewSourceImportTxt() {
  // By default one header line is skipped, so the first line of a file is not imported unless the
  // user says otherwise.
  FAvecEntete = true;
  FNePasImporterXPremieresLignes = 1;
}

}  // namespace orv

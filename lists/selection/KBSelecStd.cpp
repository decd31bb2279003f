/*
 * Offers two ready-made contents for the choice window, and the dialogs that run it on a fixed set
 * of labels. One content reads parallel vectors of labels, hints, images and glyphs, the other the
 * strings of a list at each call. Both answer the general check box from the list's current
 * selection. Each dialog builds a content, opens a window next to a rectangle, sets it up, runs it
 * and returns the rows chosen. The window refers to the content during the run, so the content is
 * declared first and destroyed last.
 */
#include "lists/selection/KBSelecStd.h"

#include <algorithm>

#include "foundation/text/Chaine.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/Dpi.h"

namespace orv {

namespace {

// In design pixels: each use passes it through AdapterAuDPIEcran.
constexpr int32_t kMargeImage = 10;

// Ascending, 0 to ANombre - 1; a count of zero or less gives an empty list.
TypeLignesSelec ToutesLesLignes(int32_t ANombre) {
  TypeLignesSelec lignes;
  for (int32_t ligne = 0; ligne < ANombre; ++ligne) lignes.push_back(ligne);
  return lignes;
}

// The general check box of a simple content of ANombre values: checking all from unchecked or
// mixed, unchecking all from checked.
void LignesCocheGeneraleSimple(int32_t ANombre, TypeEtatCoche AEtatCourant, TypeLignesSelec& ALignes) {
  // Any other state leaves ALignes as the caller passed it.
  if (AEtatCourant == cEtatDecoche || AEtatCourant == cEtatMixte)
    ALignes = ToutesLesLignes(ANombre);
  else if (AEtatCourant == cEtatCoche)
    ALignes.clear();
}

// Frees the window whatever leaves the block.
struct TLiberationFenetre {
  // Declared after the content in both dialogs: locals are destroyed in reverse order, so the
  // window goes while its content still exists, on a return as on an exception.
  TKBSelec& Fenetre;
  ~TLiberationFenetre() { Liberer(&Fenetre); }
};

// The main form's monitor comes first, even when the window stands on another one; without a main
// form, the window's own, then the primary. The result can be null, which the caller tests.
TMonitor* MoniteurFichePrincipale(TKBSelec& AFenetre) {
  if (Application() != nullptr && Application()->MainForm() != nullptr) return Application()->MainForm()->Monitor();
  if (TMonitor* moniteur = AFenetre.Monitor()) return moniteur;
  return Screen().PrimaryMonitor();
}

}  // namespace

// ---------------------------------------------------------------------------
// The values of an enumeration

TContenuSelecEnum::TContenuSelecEnum(bool AAutoLiberation, std::vector<String> ALibelles, std::vector<String> AHints,
                                     std::vector<TGraphic*> AImages, std::vector<TypeInfoChar> AGlyphes,
                                     StringView ATitre)
    : TContenuSelecSimple(AAutoLiberation),
      FLibelles(std::move(ALibelles)),
      FHints(std::move(AHints)),
      FImages(std::move(AImages)),
      FGlyphes(std::move(AGlyphes)),
      FTitre(ATitre) {
  // Stops at the first label with neither image nor glyph, which sets FSansImage. With three
  // labels, two images and no glyph, row 2 sets it. The vectors may be shorter than the labels,
  // hence the size tests.
  for (size_t i = 0; i < FLibelles.size() && !FSansImage; ++i) {
    const bool image = i < FImages.size() && FImages[i] != nullptr;
    const bool glyphe = i < FGlyphes.size() && FGlyphes[i].CodeChar() != 0;
    FSansImage = !image && !glyphe;
  }
}

// The widest line of the labels, each label being split at its line breaks. Without DPI scaling, a
// text of 80 beside an image of 16 counts 80 + 16 + 10 = 106; the final margin makes 116, to which
// the list adds what it needs outside its columns.
int32_t TContenuSelecEnum::GetLargeurNecessaire(TListeSelec& AListe) {
  int32_t largeur = 0;
  for (size_t i = 0; i < FLibelles.size(); ++i) {
    const TGraphic* image = i < FImages.size() ? FImages[i] : nullptr;
    const int32_t supplement = image != nullptr ? image->Width() + AdapterAuDPIEcran(kMargeImage) : 0;
    for (const String& ligne : DecouperChaine(FLibelles[i], u"\r\n"))
      largeur = std::max(largeur, AListe.GetLargeurTexte(ligne) + supplement);
  }
  return largeur + AdapterAuDPIEcran(kMargeImage) + AListe.GetLargeurHorsColonnes();
}

String TContenuSelecEnum::GetTexteCellule(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t ALigne) {
  if (ALigne < 0 || ALigne >= NombreValeurs()) return {};
  return FLibelles[static_cast<size_t>(ALigne)];
}

TGraphic* TContenuSelecEnum::GetImageCellule(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t ALigne,
                                             TypeOptionsAffichageImageCellule& AOptions) {
  // A row without an image leaves AOptions untouched.
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FImages.size() || FImages[static_cast<size_t>(ALigne)] == nullptr)
    return nullptr;
  // The flag belongs to the whole content: a row with an image gets the same value as the others.
  AOptions.TextePourExportCSVUniquement = FSansImage;
  return FImages[static_cast<size_t>(ALigne)];
}

TypeInfoChar TContenuSelecEnum::GetInfoCharCellule(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t ALigne,
                                                   TypeOptionsAffichageImageCellule& AOptions) {
  // Only the range is tested: an entry whose code is 0 is returned as it is, with the option set.
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FGlyphes.size()) return {};
  AOptions.TextePourExportCSVUniquement = FSansImage;
  return FGlyphes[static_cast<size_t>(ALigne)];
}

String TContenuSelecEnum::GetHintCellule(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t ALigne, bool& AForcer) {
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FHints.size()) return {};
  // Set for a row that has an entry, even an empty one; a row beyond the hints leaves AForcer
  // alone.
  AForcer = true;
  return FHints[static_cast<size_t>(ALigne)];
}

String TContenuSelecEnum::GetTitreColonne(TListeSelec& /*AListe*/, int32_t /*AColonne*/,
                                          TypeLigneTitre /*ALigneTitre*/) {
  return FTitre;
}

// With four rows and 0, 1 and 3 chosen, the box is checked if row 2 is read-only and mixed
// otherwise. The binary search needs the selection in ascending order.
TypeEtatCoche TContenuSelecEnum::GetEtatCocheGeneral(TListeSelec& AListe) {
  const TypeLignesSelec choisies = AListe.GetLignesSelectionnees();
  // Tested before the count, so that a content without values reads unchecked: 0 chosen of 0 would
  // otherwise read checked.
  if (choisies.empty()) return cEtatDecoche;
  if (static_cast<int32_t>(choisies.size()) == NombreValeurs()) return cEtatCoche;
  // Rows whose check the user cannot change do not keep the box mixed.
  for (int32_t ligne = 0; ligne < NombreValeurs(); ++ligne)
    if (!std::binary_search(choisies.begin(), choisies.end(), ligne) && !EstCocheLectureSeule(ligne)) return cEtatMixte;
  return cEtatCoche;
}

bool TContenuSelecEnum::GetLignesCocheGenerale(TListeSelec& /*AListe*/, TypeEtatCoche AEtatCourant,
                                               TypeLignesSelec& ALignes) {
  LignesCocheGeneraleSimple(NombreValeurs(), AEtatCourant, ALignes);
  return true;
}

// ---------------------------------------------------------------------------
// The strings of a list

TContenuSelecStrings::TContenuSelecStrings(bool AAutoLiberation, TStrings* AStrings, StringView ATitre)
    : TContenuSelecSimple(AAutoLiberation), FStrings(AStrings), FTitre(ATitre) {}

// ALigne goes to the list without a range test, unlike in the enumeration content: the caller
// keeps it between 0 and Count() - 1.
String TContenuSelecStrings::GetTexteCellule(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t ALigne) {
  return FStrings->Strings(ALigne);
}

String TContenuSelecStrings::GetTitreColonne(TListeSelec& /*AListe*/, int32_t /*AColonne*/,
                                             TypeLigneTitre /*ALigneTitre*/) {
  return FTitre;
}

// Compares counts only, so a single row left out makes the box mixed, whatever the row.
TypeEtatCoche TContenuSelecStrings::GetEtatCocheGeneral(TListeSelec& AListe) {
  const size_t choisies = AListe.GetLignesSelectionnees().size();
  if (choisies == 0) return cEtatDecoche;
  return static_cast<int>(choisies) == FStrings->Count() ? cEtatCoche : cEtatMixte;
}

bool TContenuSelecStrings::GetLignesCocheGenerale(TListeSelec& /*AListe*/, TypeEtatCoche AEtatCourant,
                                                  TypeLignesSelec& ALignes) {
  LignesCocheGeneraleSimple(FStrings->Count(), AEtatCourant, ALignes);
  return true;
}

// ---------------------------------------------------------------------------
// The dialogs

int32_t TSaisieStd::SaisirEnumerationAvecRetourPosition(StringView ATitre, const std::vector<String>& ALabels,
                                                        const std::vector<String>& AHints,
                                                        const std::vector<TGraphic*>& AGraphics,
                                                        const std::vector<TypeInfoChar>& APiktFonts, int32_t ADefaut,
                                                        int32_t AAnnulation, TypeOptionsSelec AOptionsFiche,
                                                        TypeOptionsListeSelec AOptionsListe, TRect& ARectProtege,
                                                        TControl* AControleParallele) {
  // Built without automatic release, because the unique_ptr owns it. The empty title leaves the
  // column without a heading.
  const std::unique_ptr<TContenuSelecEnum> contenu =
      CreerPossede<TContenuSelecEnum>(false, ALabels, AHints, AGraphics, APiktFonts, StringView());
  TKBSelec& fenetre = TKBSelec::CreateAuRect(ATitre, ARectProtege);
  const TLiberationFenetre liberation{fenetre};
  if (AControleParallele != nullptr) fenetre.SetControleParallele(AControleParallele, alTop, true);
  // The window would otherwise free the content that the unique_ptr frees again.
  AOptionsFiche.Exclure(cSelecDetruireContenu);
  // ADefaut is the row selected at the opening, negative for none; AAnnulation is what comes back
  // on a cancel or without a selected row.
  const int32_t resultat =
      fenetre.SaisirChoixUnique(contenu.get(), contenu->NombreValeurs(), ADefaut, AAnnulation,
                                contenu->GetLargeurNecessaire(fenetre.Liste()), AOptionsFiche, AOptionsListe);
  // The next window given this rectangle opens where this one stood.
  const TMonitor* moniteur = MoniteurFichePrincipale(fenetre);
  const TPoint origine = moniteur != nullptr ? TPoint{moniteur->Left(), moniteur->Top()} : TPoint{0, 0};
  // Only the bottom-right corner carries the position. A window at 305, 205 leaves a rectangle
  // ending at 300, 200, and the placement adds the 5 pixels back. The caller's rectangle is
  // replaced on a cancel too, and the window must still exist here.
  ARectProtege = Rect(origine.X, origine.Y, fenetre.Left() - TKBSelec::kDecalagePlacement,
                      fenetre.Top() - TKBSelec::kDecalagePlacement);
  return resultat;
}

std::vector<int32_t> TSaisieStd::SaisirEnumerationsAvecRetourModalResult(
    StringView ATitre, const std::vector<String>& ALabels, const std::vector<String>& AHints,
    const std::vector<TGraphic*>& AGraphics, const std::vector<TypeInfoChar>& APiktFonts,
    const std::vector<int32_t>& ASelection, const TRect& ARectProtege, TypeOptionsSelec AOptionsFiche,
    TypeOptionsListeSelec AOptionsListe, StringView ATitreCol, TControl* AControleParallele,
    TModalResult& AModalResult) {
  const std::unique_ptr<TContenuSelecEnum> contenu =
      CreerPossede<TContenuSelecEnum>(false, ALabels, AHints, AGraphics, APiktFonts, ATitreCol);
  TKBSelec& fenetre = TKBSelec::CreateAuRect(ATitre, ARectProtege);
  const TLiberationFenetre liberation{fenetre};
  TListeSelec& liste = fenetre.Liste();
  // The fixed row holds the column title, so there is none without a title.
  if (!ATitreCol.empty()) liste.SetNombreLignesFixes(1);
  // Forced whatever the caller's options, since the result is a set of rows.
  AOptionsListe.Inclure(cSelecAvecMultiSelection);
  // This operation frees the content itself.
  AOptionsFiche.Exclure(cSelecDetruireContenu);
  // The multiple choice takes no minimum width, unlike the single one, so the width is given to
  // the list's only column before the run, then to the list itself.
  liste.SetColonnes({0}, {contenu->GetLargeurNecessaire(liste)}, {}, {});
  liste.SetWidth(liste.GetLargeurColonne(0));
  fenetre.SetControleParallele(AControleParallele, alTop, true);
  // An empty result can be a cancel or a validation with no row chosen: AModalResult tells them
  // apart.
  return fenetre.SaisirChoixMultipleAvecModalResult(contenu.get(), contenu->NombreValeurs(), ASelection, AModalResult,
                                                    AOptionsFiche, AOptionsListe);
}

}  // namespace orv

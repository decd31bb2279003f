/*
 * Connects the statistics engine to a live grid through FListe: it supplies displayed columns,
 * sort names, level names and cell names, and carries highlights and selections back to the grid.
 * Columns are identified by pointer or by display index, and ColonneAffichee converts the first
 * into the second. The panel is optional, and without it sort names are empty and levels keep
 * their default names.
 */
#include "lists/grid/GenStatsObjectListe.h"

#include "lists/grid/KerbelListe.h"
#include "lists/grid/SkinListeBoutonImage.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// The displayed column that is ABase, nil when the grid does not display it.
TAbstractInfoColonne* ColonneAffichee(const TKerbelListe& AListe, const TAbstractInfoColonneBase* ABase,
                                      int32_t* AIndex = nullptr) {
  // ABase is only compared, not dereferenced, so a null or no longer displayed column simply gives
  // nil. AIndex is written only on a match.
  const int32_t nombre = AListe.ColonnesAffichees().Count();
  for (int32_t i = 0; i < nombre; ++i) {
    TAbstractInfoColonne* colonne = AListe.GetInfoColonneAffichee(i);
    if (colonne && colonne == ABase) {
      if (AIndex) *AIndex = i;
      return colonne;
    }
  }
  return nullptr;
}

String NomColonneTri(TKerbelListe& AListe, int32_t ANiveau) {
  IPanneauListe* panneau = AListe.Panneau();
  // With a single sort, level 2 exceeds NombreTris and gives an empty name.
  if (!panneau || ANiveau > panneau->NombreTris()) return String();
  const int32_t numero = panneau->NumeroColonneTri(ANiveau);
  return numero > 0 ? AListe.GetNomColonne(numero) : String();
}

}  // namespace

bool TGenStatsObjectListe::PreparerColonne(TAbstractInfoColonneBase* AColonne) {
  TAbstractInfoColonne* colonne = ColonneAffichee(*FListe, AColonne);
  return colonne && FListe->ValeursColonneStatistiques(*colonne);
}

std::vector<TAbstractInfoColonneBase*> TGenStatsObjectListe::GetColonnes(String& ANomTri1, String& ANomTri2) {
  ANomTri1 = NomColonneTri(*FListe, 1);
  ANomTri2 = NomColonneTri(*FListe, 2);
  std::vector<TAbstractInfoColonneBase*> colonnes;
  const int32_t nombre = FListe->ColonnesAffichees().Count();
  // Display order is kept, so position i here matches GetColonne(i).
  for (int32_t i = 0; i < nombre; ++i) colonnes.push_back(FListe->GetInfoColonneAffichee(i));
  return colonnes;
}

TNomsNiveaux TGenStatsObjectListe::GetNomsNiveaux() {
  TNomsNiveaux noms;
  // Every level gets a numbered default first; a button's caption then replaces it where one
  // exists.
  for (size_t i = 0; i < noms.size(); ++i) noms[i] = Format(RS_LibelleNiveau, {static_cast<int32_t>(i + 1)});
  IPanneauListe* panneau = FListe->Panneau();
  if (!panneau) return noms;
  const int32_t niveaux = panneau->NombreNiveaux();
  for (int32_t entree = 0; entree < 10; ++entree) {
    const TKBSkinListeBoutonImage* bouton = panneau->BoutonNiveau(entree);
    if (!bouton) continue;
    // The button of entry Tag holds level NombreNiveaux - Tag: its caption
    // goes to that level's index. The no-grouping button (Tag 9) has none.
    const int32_t indice = niveaux - 1 - bouton->Tag();
    // With 3 levels, Tag 0 gives index 2 and Tag 2 gives index 0, while Tag 9 gives -7 and is
    // skipped.
    if (indice < 0 || indice >= static_cast<int32_t>(noms.size())) continue;
    noms[static_cast<size_t>(indice)] = bouton->Libelle();
  }
  return noms;
}

TAbstractInfoColonneBase* TGenStatsObjectListe::GetColonne(int32_t AIndex) {
  return FListe->GetInfoColonneAffichee(AIndex);
}

String TGenStatsObjectListe::TexteCoordonnees(const TListCoord& ACoord) {
  return FListe->NomCellule(ACoord.X, ACoord.Y);
}

void TGenStatsObjectListe::MarquerColonnes(TAbstractInfoColonneBase* AColonne,
                                           TAbstractInfoColonneBase* AColonneSurlignee) {
  // Old highlights are cleared before the new one is set, otherwise earlier columns would stay
  // marked.
  const int32_t nombre = FListe->ColonnesAffichees().Count();
  for (int32_t i = 0; i < nombre; ++i)
    if (TAbstractInfoColonne* colonne = FListe->GetInfoColonneAffichee(i)) colonne->Highlighted = false;
  if (AColonneSurlignee) AColonneSurlignee->Highlighted = true;
  int32_t indice = -1;
  // A column already selected leaves the current selection alone. ColonneAffichee fills indice and
  // must succeed before it is used.
  if (AColonne && !AColonne->Selected && ColonneAffichee(*FListe, AColonne, &indice))
    FListe->SelectionnerColonneSeule(indice);
  FListe->Invalidate();
}

void TGenStatsObjectListe::SelectionnerCellules(const std::vector<TListCoord>& ACellules) {
  // The rows and cells selected before go.
  FListe->DefinirSelection(TypeEnsemble<uint32_t>());
  // This has to follow the clearing above, which would otherwise discard the new cells.
  FListe->SelectionCellules().Remplacer(ACellules);
  // An empty list just clears the selection; otherwise the first cell given becomes the current
  // one.
  if (!ACellules.empty()) {
    FListe->SetCurrent(ACellules.front().X, ACellules.front().Y);
    FListe->ClampInView(ACellules.front());
  }
  FListe->Invalidate();
}

}  // namespace orv

#include "lists/grid/GenStatsObjectListe.h"

#include "lists/grid/KerbelListe.h"
#include "lists/grid/SkinListeBoutonImage.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// The displayed column that is ABase, nil when the grid does not display it.
TAbstractInfoColonne* ColonneAffichee(const TKerbelListe& AListe, const TAbstractInfoColonneBase* ABase,
                                      int32_t* AIndex = nullptr) {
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
  if (!panneau || ANiveau > panneau->NombreTris()) return String();
  const int32_t numero = panneau->NumeroColonneTri(ANiveau);
  return numero > 0 ? AListe.GetNomColonne(numero) : String();
}

}  // namespace

bool TGenStatsObjectListe::PreparerColonne(TAbstractInfoColonneBase* AColonne) {
  TAbstractInfoColonne* colonne = ColonneAffichee(*FListe, AColonne);
  return colonne && FListe->ValeursColonneStatistiques(*colonne);
}

void TGenStatsObjectListe::GetColonnes(std::vector<TAbstractInfoColonneBase*>& AColonnes, String& ANomTri1,
                                       String& ANomTri2) {
  ANomTri1 = NomColonneTri(*FListe, 1);
  ANomTri2 = NomColonneTri(*FListe, 2);
  AColonnes.clear();
  const int32_t nombre = FListe->ColonnesAffichees().Count();
  for (int32_t i = 0; i < nombre; ++i) AColonnes.push_back(FListe->GetInfoColonneAffichee(i));
}

void TGenStatsObjectListe::GetLibellesNiveaux(TLibellesNiveaux& ALibelles) {
  for (size_t i = 0; i < ALibelles.size(); ++i) ALibelles[i] = Format(RS_LibelleNiveau, {static_cast<int32_t>(i + 1)});
  IPanneauListe* panneau = FListe->Panneau();
  if (!panneau) return;
  const int32_t niveaux = panneau->NombreNiveaux();
  for (int32_t entree = 0; entree < 10; ++entree) {
    const TKBSkinListeBoutonImage* bouton = panneau->BoutonNiveau(entree);
    if (!bouton) continue;
    // The button of entry Tag holds level NombreNiveaux - Tag: its caption
    // goes to that level's index. The no-grouping button (Tag 9) has none.
    const int32_t indice = niveaux - 1 - bouton->Tag();
    if (indice < 0 || indice >= static_cast<int32_t>(ALibelles.size())) continue;
    ALibelles[static_cast<size_t>(indice)] = bouton->Libelle();
  }
}

TAbstractInfoColonneBase* TGenStatsObjectListe::GetColonne(int32_t AIndex) {
  return FListe->GetInfoColonneAffichee(AIndex);
}

void TGenStatsObjectListe::GetLibelleCellule(String& ALibelle, const TListCoord& ACellule) {
  ALibelle = FListe->NomCellule(ACellule.X, ACellule.Y);
}

void TGenStatsObjectListe::MettreEnEvidenceColonne(TAbstractInfoColonneBase* AColonne,
                                                   TAbstractInfoColonneBase* AColonneSurlignee) {
  const int32_t nombre = FListe->ColonnesAffichees().Count();
  for (int32_t i = 0; i < nombre; ++i)
    if (TAbstractInfoColonne* colonne = FListe->GetInfoColonneAffichee(i)) colonne->Highlighted = false;
  if (AColonneSurlignee) AColonneSurlignee->Highlighted = true;
  int32_t indice = -1;
  if (AColonne && !AColonne->Selected && ColonneAffichee(*FListe, AColonne, &indice))
    FListe->SelectionnerColonneSeule(indice);
  FListe->Invalidate();
}

void TGenStatsObjectListe::MontrerCellules(const std::vector<TListCoord>& ACellules) {
  FListe->Repaint();
  if (ACellules.empty()) return;
  FListe->ClampInView(ACellules.front());
  TCanvas& canvas = FListe->GetCanvasDessin();
  for (const TListCoord& cellule : ACellules)
    FListe->CadreSurbrillance(canvas, FListe->CellRect(cellule.X, cellule.Y, true));
  if (FListe->HandleAllocated()) FListe->GetCanvasControle().Draw(0, 0, FListe->BitmapPeinture());
}

}  // namespace orv

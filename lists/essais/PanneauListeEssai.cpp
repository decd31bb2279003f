/*
 * Holds the panel's answers that need more than a line. The calls that log do so before they
 * change a state or run a test's handler, so the entry is there even if the handler raises, and
 * whatever the handler logs comes after it. Closing the search or leaving the spreadsheet mode
 * also clears the matching flag, which the grid's next query reads.
 */
#include "lists/essais/PanneauListeEssai.h"

#include <algorithm>

#include "lists/grid/InfoColonne.h"
#include "ui/controls/KBDrawControls.h"

namespace orv {

namespace {
std::string Texte(const TListCoord& AC) { return "(" + std::to_string(AC.X) + "," + std::to_string(AC.Y) + ")"; }
}  // namespace

void TPanneauListeEssai::SurClicControleDessine(TDrawControl& AControle, uint32_t AArticle,
                                                TAbstractInfoColonne* AColonne, TypeDrawCtrlKind AGenre) {
  // A click outside a column has no column to name and logs "-" in its place, which keeps the
  // number of fields constant.
  Journal.push_back("SurClicControleDessine " + UTF8Encode(AControle.FName) + " " + std::to_string(AArticle) + " " +
                    (AColonne ? UTF8Encode(AColonne->Nom) : std::string("-")) + " " + std::to_string(AGenre));
}

std::vector<std::string> TPanneauListeEssai::Entrees(const std::string& APrefixe) const {
  std::vector<std::string> entrees;
  for (const std::string& e : Journal)
    if (e.starts_with(APrefixe)) entrees.push_back(e);
  return entrees;
}

bool TPanneauListeEssai::Requete(const char* AEvenement, const TListCoord& ACellule) {
  // A creation request at column 3, row 4 is logged as "SurRequeteCreation(3,4)", whatever the
  // answer.
  Journal.push_back(AEvenement + Texte(ACellule));
  return !SurRequete || SurRequete(ACellule);
}

bool TPanneauListeEssai::SurCreation() {
  Journal.push_back("SurCreation");
  return SurCreer && SurCreer();
}

void TPanneauListeEssai::SurModification() {
  Journal.push_back("SurModification");
  if (SurModifier) SurModifier();
}

void TPanneauListeEssai::SurSuppression() {
  Journal.push_back("SurSuppression");
  if (SurSupprimer) SurSupprimer();
}

void TPanneauListeEssai::FermerRechercheIncrementale() {
  Journal.push_back("FermerRechercheIncrementale");
  RechercheAffichee = false;
}

void TPanneauListeEssai::QuitterModeTableur() {
  Journal.push_back("QuitterModeTableur");
  Tableur = false;
}

void TPanneauListeEssai::Redisposer() {
  Journal.push_back("Redisposer");
  if (SurRedisposer) SurRedisposer();
}

void TPanneauListeEssai::GrillePreTopLeftChanged(TListCoord AAncien, TListCoord ANouveau) {
  Journal.push_back("PreTopLeftChanged" + Texte(AAncien) + Texte(ANouveau));
}

void TPanneauListeEssai::ActiverBouton(StringView ANom, bool AActif) {
  Journal.push_back(UTF8Encode(ANom) + (AActif ? " actif" : " inactif"));
}

int32_t TPanneauListeEssai::NumeroColonneTri(int32_t ANiveau) {
  // Levels count from 1; one outside the list answers 0 instead of reading past the vector.
  if (ANiveau < 1 || ANiveau > NombreTris()) return 0;
  return ColonnesTri[static_cast<size_t>(ANiveau) - 1];
}

bool TPanneauListeEssai::LigneFiltreeParRecherche(int32_t ARow) {
  return std::find(LignesFiltrees.begin(), LignesFiltrees.end(), ARow) != LignesFiltrees.end();
}

void TPanneauListeEssai::AppuiSouris(TMouseButton AButton, TShiftState, int32_t AX, int32_t AY) {
  Journal.push_back("AppuiSouris " + std::to_string(AButton) + " " + std::to_string(AX) + " " + std::to_string(AY));
  if (SurAppui) SurAppui();
}

void TPanneauListeEssai::RelacheSouris(TMouseButton AButton, TShiftState, int32_t AX, int32_t AY) {
  Journal.push_back("RelacheSouris " + std::to_string(AButton) + " " + std::to_string(AX) + " " + std::to_string(AY));
}

bool TPanneauListeEssai::SurAutoriserTri(int32_t, int32_t, StringView ANomColonne) {
  Journal.push_back("SurAutoriserTri " + UTF8Encode(ANomColonne));
  // A refused sort has still been logged, so a test can tell a refusal from a click that never
  // asked.
  return !RefuserTri;
}

void TPanneauListeEssai::PlacerCurseurTri(int32_t ANiveau, int32_t ANumero, int8_t ASens) {
  Journal.push_back("PlacerCurseurTri " + std::to_string(ANiveau) + " " + std::to_string(ANumero) + " " +
                    std::to_string(ASens));
  // Level 0 wraps to the largest size_t and fails both tests below, so nothing is stored. The two
  // vectors are tested apart because their sizes are independent: by default there are two
  // directions and no column.
  const auto i = static_cast<size_t>(ANiveau) - 1;
  if (i < ColonnesTri.size()) ColonnesTri[i] = ANumero;
  if (i < SensTris.size()) SensTris[i] = ASens;
}

}  // namespace orv

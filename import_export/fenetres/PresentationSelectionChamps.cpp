/*
 * Translates the outcome of a line into what a cell displays: ApparenceResultat picks a look,
 * CouleurApparence turns that look into a colour, and TitreResultat and BulleResultat make the
 * texts. Looks and titles group the outcomes differently, so a new outcome needs a case in both
 * switches. Only TLargeursColonnesImport keeps state, a map of widths by column name.
 */
#include "import_export/fenetres/PresentationSelectionChamps.h"

#include <algorithm>

#include "import_export/fenetres/Chaines_ImportSelectionChamps.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"

namespace orv {

namespace {

// A TColor holds red in its low byte, then green, then blue: 42495 is 0x00A5FF, that is red 255,
// green 165 and no blue.
constexpr TColor kOrangeConseil = 42495;
constexpr TColor kRougeErreur = 255;

}  // namespace

TypeApparenceCellule ApparenceResultat(TypeSolutionErreurImportation ASolution) {
  switch (ASolution) {
    case SEI_OK: return ACI_Normale;
    case SEI_Conseil: return ACI_Conseil;
    case SEI_Modification:
    case SEI_AIgnorer:
    case SEI_ValeurDefaut: return ACI_Modifiee;
    case SEI_PasDeSolution:
    case SEI_ImportImpossible: return ACI_Refusee;
    case SEI_NonTraite: return ACI_Inactive;
  }
  // Reached only by a value outside the cases above. The switch has no default, so a compiler can
  // warn about an outcome added without a case.
  return ACI_Normale;
}

TColor CouleurApparence(TypeApparenceCellule AApparence, TColor ADefaut) {
  switch (AApparence) {
    case ACI_Conseil: return kOrangeConseil;
    case ACI_Modifiee:
    case ACI_Refusee: return kRougeErreur;
    case ACI_Normale:
    case ACI_Inactive: break;
  }
  return ADefaut;
}

String TitreResultat(TypeSolutionErreurImportation ASolution) {
  switch (ASolution) {
    case SEI_Modification: return LoadResString(RS_ChampSeraModifie);
    // These two share the look of SEI_Modification but not its title, so the hint is what tells
    // them apart from a changed field.
    case SEI_AIgnorer:
    case SEI_ValeurDefaut: return LoadResString(RS_ChampNonImporte);
    case SEI_PasDeSolution: return LoadResString(RS_LigneNonImportee);
    case SEI_ImportImpossible: return LoadResString(RS_ImportImpossible);
    case SEI_NonTraite: return LoadResString(RS_LigneNonTraitee);
    case SEI_Conseil: return LoadResString(RS_TitreConseil);
    case SEI_OK: break;
  }
  return {};
}

String BulleResultat(TypeSolutionErreurImportation ASolution, StringView AMessage) {
  if (ASolution == SEI_OK) return String(AMessage);
  return TitreResultat(ASolution) + u"\n" + String(AMessage);
}

String TexteCellule(StringView AValeur) { return AValeur.empty() ? LoadResString(RS_ValeurVide) : String(AValeur); }

String TexteEnteteChamp(bool AAvecChamp, bool AObligatoire, StringView ALibelle) {
  if (!AAvecChamp) return LoadResString(RS_AAssocier);
  return AObligatoire ? u"* " + String(ALibelle) : String(ALibelle);
}

String MessageChampsManquants(int32_t ANombre) {
  return ANombre > 0 ? Format(LoadResString(RS_ChampsManquants_D), {ANombre}) : String();
}

int32_t TLargeursColonnesImport::Largeur(StringView ANom) const {
  const auto trouve = FLargeurs.find(String(ANom));
  // A width of 0 can also have been stored by Definir; Connue is what separates that from an
  // unknown column.
  return trouve == FLargeurs.end() ? 0 : trouve->second;
}

int32_t TLargeursColonnesImport::Calculer(const std::vector<int32_t>& ALargeursEntetes,
                                          const std::vector<int32_t>& ALargeursValeurs, int32_t ALargeurGrille) {
  int32_t largeur = 0;
  // Header texts of 80 and 120 give 170, values of 200 and 90 give 215, so the column takes 215;
  // in a grid of 300 it is held to 200.
  for (int32_t l : ALargeursEntetes) largeur = std::max(largeur, l + 50);
  for (int32_t l : ALargeursValeurs) largeur = std::max(largeur, l + 15);
  return std::min(largeur, ALargeurGrille - 100);
}

}  // namespace orv

/*
 * Describes the columns of the backups and archives list through one constant table indexed by the
 * enumeration: title, default visibility and the identity card field to show. The static methods
 * look a column up there, apart from the widths and the columns that cannot be hidden, which are
 * coded by enumerator. There is no state, and out-of-range columns get an empty text, false, 0 or
 * the default width. A new column needs its enumerator and its table row at the same rank, or
 * titles and counts shift against each other.
 */
#include "screens/serveurs/Type_ColonneSauvegardesEtArchives.h"

#include "administration/extensions/Type_Identite.h"
#include "platform/rtl/Casse.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_SauvegardesEtArchives.h"

namespace orv {

namespace {

// Compte is a pointer to a member of TypeIdentite, which lets one expression read any count; it is
// null for the kind and the date, which are not counts.
struct TypeDescriptionColonne {
  StringView Libelle;
  bool Visible;
  int32_t TypeIdentite::*Compte;
};

// In the enumeration's order.
constexpr TypeDescriptionColonne kColonnes[kNombreColonnesSauvegardesEtArchives] = {
    {RS_SA_ColType, true, nullptr},
    {RS_SA_ColDate, true, nullptr},
    {RS_SA_ColMatieres, true, &TypeIdentite::NbMatieres},
    {RS_SA_ColModules, false, &TypeIdentite::NbModules},
    {RS_SA_ColCursus, false, &TypeIdentite::NbCursus},
    {RS_SA_ColEnseignants, true, &TypeIdentite::NbProfs},
    {RS_SA_ColPromotions, true, &TypeIdentite::NbClasses},
    {RS_SA_ColTD, true, &TypeIdentite::NbTDs},
    {RS_SA_ColOptions, true, &TypeIdentite::NbOptions},
    {RS_SA_ColRegroupements, true, &TypeIdentite::NbGroupes},
    {RS_SA_ColSalles, true, &TypeIdentite::NbSalles},
    {RS_SA_ColSites, false, &TypeIdentite::NbSites},
    {RS_SA_ColEtudiants, false, &TypeIdentite::NbEleves},
    {RS_SA_ColParents, false, &TypeIdentite::NbResponsables},
    {RS_SA_ColAppariteurs, false, &TypeIdentite::NbAppariteurs},
    {RS_SA_ColCours, false, &TypeIdentite::NbCours},
    {RS_SA_ColDemandes, false, &TypeIdentite::NbDemandes},
    {RS_SA_ColOraux, false, &TypeIdentite::NbOraux},
    {RS_SA_ColCalendriers, false, &TypeIdentite::NbCalendriers},
    {RS_SA_ColFamilles, false, &TypeIdentite::NbFamilles},
    {RS_SA_ColServicesEnseignement, false, &TypeIdentite::NbServicesEnseignement},
    {RS_SA_ColProgressions, false, &TypeIdentite::NbProgrammes},
    {RS_SA_ColQCM, false, &TypeIdentite::NbQCM},
    {RS_SA_ColEvaluations, false, &TypeIdentite::NbEvalutaionsDesCours},
    {RS_SA_ColDevoirs, true, &TypeIdentite::NbDevoirs},
    {RS_SA_ColNotes, true, &TypeIdentite::NbNotes},
    {RS_SA_ColAppreciations, false, &TypeIdentite::NbAppreciations},
    {RS_SA_ColCalendriersNotation, false, &TypeIdentite::NbCalendriersNotation},
    {RS_SA_ColAbsences, true, &TypeIdentite::NbAbsencesEleves},
    {RS_SA_ColRetards, false, &TypeIdentite::NbRetards},
    {RS_SA_ColDispenses, false, &TypeIdentite::NbDispenses},
    {RS_SA_ColStages, false, &TypeIdentite::NbStages},
    {RS_SA_ColEntreprises, false, &TypeIdentite::NbEntreprises},
    {RS_SA_ColContacts, false, &TypeIdentite::NbContacts},
    {RS_SA_ColModelesDocuments, false, &TypeIdentite::NbModelesDocuments},
    {RS_SA_ColModelesSMS, false, &TypeIdentite::NbSMSTypes},
    {RS_SA_ColPanneauxLumineux, false, &TypeIdentite::NbPanneauxLumineux},
};

// No column from this rank on is shown by default.
constexpr int32_t kPremiereColonneJamaisVisible = 32;

// The enumeration's base type is unsigned, so only the upper bound needs a test: ranks 0 to 36
// pass and 37 is the first refused.
bool DansBornes(TypeColonneSauvegardesEtArchives AColonne) {
  return static_cast<int32_t>(AColonne) < kNombreColonnesSauvegardesEtArchives;
}

}  // namespace

String TUtilitaireColonneSauvegardesEtArchives::NomColonne(TypeColonneSauvegardesEtArchives AColonne) {
  if (!DansBornes(AColonne)) return {};
  // The text is the enumerator's own identifier: renaming an enumerator changes the key under
  // which layouts are saved.
  return GetEnumName(TypeInfo<TypeColonneSauvegardesEtArchives>(), AColonne);
}

String TUtilitaireColonneSauvegardesEtArchives::LibelleColonne(TypeColonneSauvegardesEtArchives AColonne) {
  if (!DansBornes(AColonne)) return {};
  String libelle = LoadResString(kColonnes[AColonne].Libelle);
  // The split below needs a first character.
  if (libelle.empty()) return libelle;
  // Only the first character changes, so "matières" would give "Matières" and capitals further on
  // are kept.
  return MajusculesLocale(StringView(libelle).substr(0, 1)) + libelle.substr(1);
}

bool TUtilitaireColonneSauvegardesEtArchives::EstToujoursVisible(TypeColonneSauvegardesEtArchives AColonne) {
  return AColonne == ColSA_Type || AColonne == ColSA_Date;
}

int32_t TUtilitaireColonneSauvegardesEtArchives::LargeurParDefaut(TypeColonneSauvegardesEtArchives AColonne) {
  switch (AColonne) {
    case ColSA_Type: return 80;
    case ColSA_Date: return 120;
    default: return 70;
  }
}

bool TUtilitaireColonneSauvegardesEtArchives::VisibleParDefaut(TypeColonneSauvegardesEtArchives AColonne) {
  // This also serves as the bounds check, since 32 is below the 37 rows of the table. The Visible
  // value of rows 32 to 36 is never read: showing one of them by default means raising the
  // constant too.
  if (static_cast<int32_t>(AColonne) >= kPremiereColonneJamaisVisible) return false;
  return kColonnes[AColonne].Visible;
}

bool TUtilitaireColonneSauvegardesEtArchives::EstColonneCompte(TypeColonneSauvegardesEtArchives AColonne) {
  // The bounds test must come first, as it protects the table access after it.
  return DansBornes(AColonne) && kColonnes[AColonne].Compte != nullptr;
}

int32_t TUtilitaireColonneSauvegardesEtArchives::Compte(TypeColonneSauvegardesEtArchives AColonne,
                                                        const TypeIdentite& AIdentite) {
  // For ColSA_Matiere this reads AIdentite.NbMatieres. The kind, the date and an out-of-range
  // column give 0, the same as a real count of zero; EstColonneCompte tells them apart.
  return EstColonneCompte(AColonne) ? AIdentite.*(kColonnes[AColonne].Compte) : 0;
}

}  // namespace orv

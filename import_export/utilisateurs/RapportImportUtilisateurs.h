// What the users import reports and chooses by country: the four entities it counts (users, CAS
// identifier conflicts, families and sub-families added), the first being the main one, and the
// default dialling code of imported mobiles.
#pragma once

#include <vector>

#include "foundation/properties/EnumerationsPartagees.h"
#include "import_export/moteur/ImportAvecRapport.h"

namespace orv {

inline constexpr StringView kEntiteUtilisateurs = u"Utilisateurs";
inline constexpr StringView kEntiteIdCAS = u"IdCAS";
inline constexpr StringView kEntiteFamille = u"Famille utilisateur";
inline constexpr StringView kEntiteRubrique = u"Rubrique utilisateur";

// In the order the import declares them.
std::vector<TypeMessageRapportImport> MessagesRapportImportUtilisateurs();

// FRANCE "33", ITALIE "39", ANGLETERRE "44", any other country "33".
String IndicatifPortableParDefaut(TypePaysDistribution APays);

}  // namespace orv

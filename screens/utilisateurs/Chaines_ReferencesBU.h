// The texts of the choice windows of the countries, regions and towns of the users base.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The column headings are common to the reference windows; "Code" and "Nationalité" concern the
// countries.
inline constexpr StringView RS_ColonneCodePays = u"Code";
inline constexpr StringView RS_ColonneNomReference = u"Nom";
inline constexpr StringView RS_ColonneNationalite = u"Nationalité";
// Common to countries, regions and towns, hence a wording that names none of them.
inline constexpr StringView RS_ConfirmezCetteSuppression = u"Confirmez-vous cette suppression ?";
inline constexpr StringView RS_TitreSuppressionImpossibleReference = u"Suppression impossible !";
inline constexpr StringView RS_TitreModificationImpossibleReference = u"Modification impossible !";
inline constexpr StringView RS_TitreCreationImpossibleReference = u"Création impossible !";

inline constexpr StringView RS_TitrePays = u"Pays";
// "Aucun" agrees with "pays", while regions and towns have the feminine "Aucune": a single shared
// constant would be wrong for one of them.
inline constexpr StringView RS_AucunPays = u"Aucun";
inline constexpr StringView RS_PaysDejaDansListe = u"Ce pays est déjà dans la liste";
// Without placeholder, unlike the matching texts of the regions and towns, which list the names in
// brackets.
inline constexpr StringView RS_PaysUtilises = u"Le(s) pays sélectionné(s) est (sont) utilisé(s).";
// The %0:s is an indexed placeholder: argument 0, as text. With "Italie, Malte" it gives "Seuls
// les pays inutilisés (Italie, Malte) seront supprimés.", then the question on a second line.
inline constexpr StringView RS_SeulsPaysInutilises =
    u"Seuls les pays inutilisés (%0:s) seront supprimés.\r\nConfirmez-vous la suppression ?";
// Complete sentence for one country kept; it is used without a number.
inline constexpr StringView RS_PaysConserve = u"Le pays n'a pas pu être supprimé car il est utilisé.";
// Follows a count that the text does not contain, hence the lower case at its start: "3" and a
// space in front give "3 pays n'ont pas pu être supprimés...".
inline constexpr StringView RS_PaysConserves = u"pays n'ont pas pu être supprimés car ils sont utilisés.";

inline constexpr StringView RS_TitreRegions = u"Régions";
inline constexpr StringView RS_AucuneRegion = u"Aucune";
inline constexpr StringView RS_RegionDejaDansListe = u"Cette région est déjà dans la liste";
// Argument 0 is the list of the used regions, already joined into one text.
inline constexpr StringView RS_RegionsUtilisees = u"Les régions sélectionnées (%0:s) sont utilisées.";
inline constexpr StringView RS_SeulesRegionsInutilisees =
    u"Seules les régions inutilisées (%0:s) seront supprimées.\r\nConfirmez-vous la suppression ?";
inline constexpr StringView RS_RegionConservee = u"La province n'a pas pu être supprimée car elle est utilisée.";
// As for the countries, the count has to be put in front, while the singular above stands alone.
inline constexpr StringView RS_RegionsConservees = u"provinces n'ont pas pu être supprimées car elles sont utilisées.";

inline constexpr StringView RS_TitreVilles = u"Villes";
inline constexpr StringView RS_AucuneVille = u"Aucune";
inline constexpr StringView RS_VilleDejaDansListe = u"Cette ville est déjà dans la liste";
inline constexpr StringView RS_VillesUtilisees = u"Les villes sélectionnées (%0:s) sont utilisées.";
// The bracketed names are those that will be deleted, the opposite of RS_VillesUtilisees, whose
// names are the ones in use. The two lists must not be exchanged.
inline constexpr StringView RS_SeulesVillesInutilisees =
    u"Seules les villes inutilisées (%0:s) seront supprimées.\r\nConfirmez-vous la suppression ?";
inline constexpr StringView RS_VilleConservee = u"La ville n'a pas pu être supprimée car elle est utilisée.";
// Needs its count in front, like RS_PaysConserves.
inline constexpr StringView RS_VillesConservees = u"villes n'ont pas pu être supprimées car elles sont utilisées.";

}  // namespace orv

// The texts of the families window of the users base: its lists of families and sub-families
// ("rubriques"), their questions and refusals.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Same wording as RS_Familles of the users list, but a constant of its own: changing one leaves
// the other as it is.
inline constexpr StringView RS_TitreFamilles = u"Familles";
inline constexpr StringView RS_FermerFamilles = u"Fermer";
inline constexpr StringView RS_ColonneLibelleFamille = u"Libellé";
inline constexpr StringView RS_ColonneGenresFamille = u"Genres";
inline constexpr StringView RS_ColonneRubriques = u"Rubriques";
inline constexpr StringView RS_SelectionnezUneFamille = u"Sélectionnez une seule famille pour voir ses rubriques.";
inline constexpr StringView RS_ToutSelectionnerFamilles = u"Tout sélectionner";
inline constexpr StringView RS_SupprimerSelectionFamilles = u"Supprimer la sélection";

// Deletions.
inline constexpr StringView RS_ConfirmezSuppressionSelection = u"Confirmez-vous la suppression de la sélection ?";
// The beginning of a sentence, without placeholder or closing space: the total, the spaces and
// RS_EstUtilisee have to be added. With 4 families selected and one used, the pieces give "1
// famille sur 4 est utilisée".
inline constexpr StringView RS_UneFamilleSur = u"1 famille sur";
inline constexpr StringView RS_EstUtilisee = u"est utilisée";
// A complete question, able to stand after the sentence made from the two pieces above; "sa"
// refers to the single family named there.
inline constexpr StringView RS_ConfirmezSuppressionFamille =
    u"Confirmez-vous sa suppression ainsi que celle de toutes les références à ses rubriques ?";
// Plural counterpart of RS_UneFamilleSur. It begins without a number, so the count of used
// families has to be put in front as well as the total behind, as in "2 familles sur 5".
inline constexpr StringView RS_FamillesSur = u"familles sur";
inline constexpr StringView RS_SontUtilises = u"sont utilisés";
// Plural of the question above, to go with a count above one.
inline constexpr StringView RS_ConfirmezSuppressionFamilles =
    u"Confirmez-vous leurs suppressions ainsi que celles de toutes les références à leurs rubriques ?";
inline constexpr StringView RS_TitreSuppressionImpossibleFamilles = u"Suppression impossible !";
// Singular and plural are two whole sentences, with no count to format in either.
inline constexpr StringView RS_RubriqueUtilisee = u"La rubrique sélectionnée est utilisée";
inline constexpr StringView RS_RubriquesUtilisees = u"Les rubriques sélectionnées sont utilisées";
// Takes two integers in this order: the used sub-families, then the total. 2 and 5 give "2
// rubriques sur 5 sont utilisées...". Swapping them would still format, with a wrong meaning.
inline constexpr StringView RS_RubriquesSurUtilisees =
    u"%d rubriques sur %d sont utilisées et ne peuvent pas être supprimées.";
inline constexpr StringView RS_ConfirmezSuppressionAutresRubriques =
    u"Confirmez vous la suppression des autres rubriques sélectionnées ?";

// The families selection window.
inline constexpr StringView RS_FamillesUtilisateurs = u"Familles d'utilisateurs";
inline constexpr StringView RS_FamillesProfilsUtilisation = u"Familles de profils d'utilisation";
// One integer is expected. The "(s)" lets the same text serve for 1 as for several, and the
// closing colon calls for the details to follow.
inline constexpr StringView RS_RubriquesNonEnregistrees_D =
    u"%d modification(s) des rubriques n'ont pas pu être enregistrées :";

// Refusals of the server.
inline constexpr StringView RS_DonneeExisteDeja = u"Cette donnée existe déjà !";
// The title only says which action failed; the reason is a separate text, such as
// RS_DonneeExisteDeja.
inline constexpr StringView RS_TitreCreationImpossibleFamilles = u"Création impossible !";
inline constexpr StringView RS_TitreModificationImpossibleFamilles = u"Modification impossible !";

}  // namespace orv

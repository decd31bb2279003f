// The texts of the field mapping frame of the import windows and of its attribute selection window.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Holds French literals as compile-time views, so including the header in several sources costs no
// start-up code and the inline constants stay one definition across the program.
inline constexpr StringView RS_AAssocier = u"A associer";
inline constexpr StringView RS_ValeurVide = u"<vide>";
inline constexpr StringView RS_ChampsObligatoires = u"* Au moins un de ces champs est obligatoire";
// Takes one integer through its %d; a text without that marker would lose the count.
inline constexpr StringView RS_ChampsManquants_D = u"%d champ(s) manquant(s).";
// Takes one string through its %s, so a format call must pass text here, not a number.
inline constexpr StringView RS_AjouterCategorie_S = u"Ajouter %s";
inline constexpr StringView RS_ChampSeraModifie = u"Ce champ sera modifié !";
inline constexpr StringView RS_ChampNonImporte = u"Ce champ ne sera pas importé !";
inline constexpr StringView RS_LigneNonImportee = u"Cette ligne ne sera pas importée !";
inline constexpr StringView RS_ImportImpossible = u"Import impossible";
inline constexpr StringView RS_LigneNonTraitee = u"Cette ligne ne sera pas traitée.";
inline constexpr StringView RS_TitreConseil = u"Attention :";

inline constexpr StringView RS_TitreSelectionChamps = u"Sélection des champs à importer";
inline constexpr StringView RS_ChampsAImporter = u"Champs à importer";
inline constexpr StringView RS_AnnulerSelectionChamps = u"Annuler";
inline constexpr StringView RS_ValiderSelectionChamps = u"Valider";

}  // namespace orv

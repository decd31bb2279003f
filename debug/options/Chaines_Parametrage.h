// Texts of the developers' options editor and of its value dialog.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The options editor.
inline constexpr StringView RS_TitreParametrage = u"Configuration";
// These titles are placed in the column table in the order of the column enumeration; the
// identifier number column has an empty title.
inline constexpr StringView RS_ColIdentifiant = u"Identifiant";
inline constexpr StringView RS_ColDescription = u"Description";
inline constexpr StringView RS_ColType = u"Type";
inline constexpr StringView RS_ColValeur = u"Valeur";
inline constexpr StringView RS_ColDefaut = u"Défaut";
// The reset covers the rows currently listed, so options under a collapsed wrapper keep their
// values.
inline constexpr StringView RS_ValeursParDefautDeployes = u"Réinitialiser les valeurs par defaut [DEPLOYES]";
inline constexpr StringView RS_Sauvegarder = u"Sauvegarder";
inline constexpr StringView RS_SauvegarderOptions = u"Sauvegarder les options";
inline constexpr StringView RS_SupprimerSauvegarde = u"Supprimer sauvegarde";
inline constexpr StringView RS_Ok = u"Ok";
// Takes the place of "Ok" in the live editor, where there is nothing left to confirm.
inline constexpr StringView RS_FermerParametrage = u"Fermer";
inline constexpr StringView RS_AnnulerParametrage = u"Annuler";
inline constexpr StringView RS_Exemple = u"Exemple";
inline constexpr StringView RS_ValeurParDefaut = u"Valeur par défaut";
// Has two %s places, so formatting it takes two texts.
inline constexpr StringView RS_ModificationDe = u"Modification de %s (%s)";
inline constexpr StringView RS_JeuxDeTests = u"Jeux de tests";

}  // namespace orv

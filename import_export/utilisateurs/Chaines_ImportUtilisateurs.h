// The texts of the users import: its report, the rules a password must follow, and what the
// simulation says of a user whose values cannot be changed.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_UtilisateurAjoute = u"Un utilisateur a été ajouté";
inline constexpr StringView RS_UtilisateursAjoutes = u"%d utilisateurs ont été ajoutés";
inline constexpr StringView RS_UtilisateurModifie = u"Un utilisateur a été modifié";
inline constexpr StringView RS_UtilisateursModifies = u"%d utilisateurs ont été modifiés";
inline constexpr StringView RS_ErreurCreationIdCAS = u"Une erreur pendant la création : Id CAS existe déjà";
inline constexpr StringView RS_ErreursCreationIdCAS = u"%d erreurs pendant la création : Id CAS existe déjà";
inline constexpr StringView RS_ErreurModificationIdCAS = u"Une erreur en modification : Id CAS existe déjà";
inline constexpr StringView RS_ErreursModificationIdCAS = u"%d erreurs en modification : Id CAS existe déjà";
inline constexpr StringView RS_FamilleAjoutee = u"Une famille a été ajouté";
inline constexpr StringView RS_FamillesAjoutees = u"%d familles ont été ajouté";
inline constexpr StringView RS_RubriqueAjoutee = u"Une rubrique a été ajouté";
inline constexpr StringView RS_RubriquesAjoutees = u"%d rubriques ont été ajouté";

inline constexpr StringView RS_MotDePasseDoit = u"Le mot de passe doit :";
// The minimum length.
inline constexpr StringView RS_MdpAuMoinsCaracteres = u"- contenir au moins %d caractères";
inline constexpr StringView RS_MdpNumerique = u"- contenir au moins un caractère numérique";
inline constexpr StringView RS_MdpLettre = u"- contenir au moins une lettre";
inline constexpr StringView RS_MdpSpecial = u"- contenir au moins un caractère spécial";
inline constexpr StringView RS_MdpCasse = u"- mélanger des minuscules et des majuscules";
inline constexpr StringView RS_MdpDifferent = u"- être différent du nom et de l'identifiant";

// The user's display label.
inline constexpr StringView RS_ValeurNonModifiable =
    u"La valeur actuelle n'est pas modifiable pour cet utilisateur (identifié en tant que %s)";

// A line whose values the server did not all store: the names of the columns' fields.
inline constexpr StringView RS_ValeursNonEnregistrees = u"Valeurs non enregistrées : %s";
inline constexpr StringView RS_ServiceBaseUtilisateursAbsent = u"Le service de la base des utilisateurs est absent";

// The saved formats of the import windows.
inline constexpr StringView RS_FiltreFormatsImport = u"Fichiers de format d'import";
inline constexpr StringView RS_OuvrirFormat = u"Ouvrir le format";
inline constexpr StringView RS_EnregistrerFormatSous = u"Enregistrer le format sous";
inline constexpr StringView RS_FormatNonModifiable = u"Le fichier doit être accessible en écriture";
inline constexpr StringView RS_SauvegardeImpossible = u"Sauvegarde impossible";
// The file's path.
inline constexpr StringView RS_EcritureFormatImpossible = u"Le format n'a pas pu être enregistré dans \"%s\"";

}  // namespace orv

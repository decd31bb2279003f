// The texts of the connected user's rights: the refusals of the right objects, the names of the
// profiles the console creates in a new users base, and the labels of the functional
// authorisations shown by the profile screens.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// --- Right objects ---

inline constexpr StringView RS_TestNonPertinent = u"Test non pertinent";
// The business right code, in hexadecimal.
inline constexpr StringView RS_DroitNonGere_X = u"Droit non géré (%x)";

// --- Profiles of a new users base ---

inline constexpr StringView RS_NomGroupeModification = u"Modification";
inline constexpr StringView RS_NomGroupeConsultation = u"Consultation";

// --- Functional authorisations: teachers and staff ---

inline constexpr StringView RS_UAMEns_Enseignants = u"Enseignants";
inline constexpr StringView RS_UAMEns_Creer = u"Créer des enseignants";
inline constexpr StringView RS_UAMEns_Modifier = u"Modifier des enseignants";
inline constexpr StringView RS_UAMEns_Supprimer = u"Supprimer des enseignants";
inline constexpr StringView RS_UAMEns_RazMotDePasse = u"Réinitialiser les mots de passe des enseignants";
inline constexpr StringView RS_UAMEns_ApportDepassable = u"Autoriser le dépassement de l'apport d'un professeur";
inline constexpr StringView RS_UAMEns_Personnels = u"Personnels";
inline constexpr StringView RS_UAMEns_VoirGererPersonnel = u"Afficher l'onglet Personnels";

// --- Functional authorisations: students, organisations and financings, parents ---

inline constexpr StringView RS_UAMEtu_Etudiants = u"Étudiants";
inline constexpr StringView RS_UAMEtu_Creer = u"Créer des étudiants";
inline constexpr StringView RS_UAMEtu_Modifier = u"Modifier des étudiants";
inline constexpr StringView RS_UAMEtu_Supprimer = u"Supprimer des étudiants";
inline constexpr StringView RS_UAMEtu_RazMotDePasse = u"Réinitialiser les mots de passe des étudiants";
inline constexpr StringView RS_UAMEtu_Organismes = u"Organismes et financements";
inline constexpr StringView RS_UAMEtu_FinConsulter = u"Consulter les organismes et les financements";
inline constexpr StringView RS_UAMEtu_FinEditer = u"Saisir les organismes et financements";
inline constexpr StringView RS_UAMEtu_Parents = u"Parents";
inline constexpr StringView RS_UAMEtu_ParCreer = u"Créer des parents";
inline constexpr StringView RS_UAMEtu_ParModifier = u"Modifier des parents";
inline constexpr StringView RS_UAMEtu_ParSupprimer = u"Supprimer des parents";
inline constexpr StringView RS_UAMEtu_ParRazMotDePasse = u"Réinitialiser les mots de passe des parents";

}  // namespace orv

// The texts the executable writes on its error output before any window exists, those of the
// checks of the machine that every application of the product makes at start-up, and those of the
// console lock's button and delay menu.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_RoleNonDisponible = u"Rôle non disponible";
inline constexpr StringView RS_ExceptionInconnue = u"Exception inconnue";
inline constexpr StringView RS_InstanceUniqueUneFois =
    u"Cette application ne peut être lancée qu'une seule fois sur ce poste.";
inline constexpr StringView RS_InstanceUniquePlusieursFois =
    u"Cette application ne peut être lancée que %d fois sur ce poste.";

// The Windows-version and Wine checks have no counterpart here; their texts are kept with the others.
inline constexpr StringView RS_WineReconfigure =
    u"Wine a été reconfiguré et l'application va s'arrêter.\r\nVeuillez ensuite patienter quelques secondes puis "
    u"la relancer.";
inline constexpr StringView RS_VersionWindowsMinimum =
    u"Ce programme nécessite au minimum Windows 10 / Windows Serveur 2016";
inline constexpr StringView RS_EnteteXmlManquant = u"Entête XML manquant";
inline constexpr StringView RS_ErreurIDOMNodeSelect = u"Erreur IDOMNodeSelect";
inline constexpr StringView RS_ServicesXmlIntrouvables_S =
    u"Microsoft XML Core Services (MSXML) est introuvable ou trop ancien.\r\nVeuillez effectuer les mises à jour "
    u"Windows, y compris les mises à jour facultatives, ou téléchargez une version plus récente de MSXML depuis %s.";
inline constexpr StringView RS_CodeEtape_D = u"Code = %d";
inline constexpr StringView RS_IcuNonChargee =
    u"La bibliothèque ICU (International Components for Unicode) n'est pas chargée.";

// The lock button's hints: while pressed (unlocked), while released (locked), and their second line.
inline constexpr StringView RS_IndicationVerrouiller = u"Verrouiller l'accès à l'application.";
inline constexpr StringView RS_IndicationDeverrouiller = u"Déverrouiller l'accès à l'application.";
inline constexpr StringView RS_IndicationDelaiVerrouillage =
    u"Clic droit pour paramétrer le délais de verrouillage automatique.";
// The delays of the automatic lock the menu offers.
inline constexpr StringView RS_Delai3Min = u"3 min";
inline constexpr StringView RS_Delai5Min = u"5 min";
inline constexpr StringView RS_Delai10Min = u"10 min";
inline constexpr StringView RS_Delai20Min = u"20 min";
inline constexpr StringView RS_Delai30Min = u"30 min";
inline constexpr StringView RS_Delai60Min = u"60 min";

// The console object: the removal confirmations of its servers, the product's own confirmations,
// the entity of the remote servers' list, and what the console says when a data server cannot be
// shown because the windows that make its entity are not part of this program.
inline constexpr StringView RS_ConfirmationSuppressionServeurSansSWinConsole =
    u"Confirmez-vous la suppression de ce serveur ?";
inline constexpr StringView RS_ConfirmationSuppressionServeurAvecSWinConsole =
    u"Confirmez-vous la suppression de ce serveur ainsi que le service windows associé ?";
inline constexpr StringView RS_ConfirmationAjoutServeurOV = u"Confirmez-vous l'ajout de ce nouveau serveur ?";
inline constexpr StringView RS_ConfirmationSuppressionServeurSansSWinOV =
    u"Confirmez-vous la suppression du serveur de ce planning ?";
inline constexpr StringView RS_ConfirmationSuppressionServeurAvecSWinOV =
    u"Confirmez-vous la suppression du serveur et du service windows de ce planning ?";
inline constexpr StringView RS_GestionServeursDistants = u"Gestion des serveurs distants";
inline constexpr StringView RS_ServeursDonneesNonGeres =
    u"Les serveurs de données ne peuvent pas être administrés par cette console.";
inline constexpr StringView RS_ClassesNonDeclarees_S = u"Classes non déclarées : %s";
// The name of the remote-servers list in the server bar.
inline constexpr StringView RS_GestionServeurDistants = u"Gestion des serveurs distants";

}  // namespace orv

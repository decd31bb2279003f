// The texts of the console's client of the network controller: its state trace, the refusals of
// a peer that is not a usable controller, the suspension of the console's address, the captions of
// the entity's action and status, refused logins, and the entity's tabs.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_TracesChangementsEtat = u"Traces des changements d'état :";
// Takes two texts in the order of the sentence, the state being left and then the state being
// entered. Swapping them would still format, but the trace would read backwards.
inline constexpr StringView RS_PassageEtat = u"Passage de %s à %s";
inline constexpr StringView RS_ConnexionPortAdministrationADistance =
    u"Connexion impossible sur le port d'administration à distance.";
inline constexpr StringView RS_TitreParametresConnexionIncorrects = u"Paramètres de connexion incorrects";
inline constexpr StringView RS_ParametresConnexionIncorrects =
    u"%s est paramétré pour se connecter au contrôleur mais l'adresse IP et le n° de port renseignés correspondent au "
    u"serveur.";
inline constexpr StringView RS_TitreTelechargerVersionCompatible = u"Télécharger la version compatible";
inline constexpr StringView RS_TitreAccesControleurSuspendu = u"Accès au serveur suspendu !";
// Appended by the interlocutor's error subscriber after the error text and a blank line, so it
// must read as a sentence of its own.
inline constexpr StringView RS_VerifiezParametresCommunication =
    u"Vérifiez les paramètres de communication et l'état des applications.";
// One text serves four login results (unknown login, wrong password, insufficient rights, unknown
// group), so it lists the possible causes instead of naming the one that occurred.
inline constexpr StringView RS_CausesEchecIdentification =
    u"Causes possibles : \r\n- identifiant invalide\r\n- mot de passe incorrect\r\n- autorisations insuffisantes";
inline constexpr StringView RS_TitreEchecIdentification = u"Échec lors de l'identification";
// Shown with an empty title, unlike the text for the other refused logins, so the sentence has to
// be clear without one.
inline constexpr StringView RS_CompteDesactive = u"Votre compte a été désactivé.";
inline constexpr StringView RS_TitreEchecLoginControleur = u"Échec de la connexion au contrôleur";
inline constexpr StringView RS_LienControleurPerdu = u"La connexion au contrôleur a été perdue pendant le login.";
// The first %s is the step and the second the reason, so both arguments must be texts given in
// that order.
inline constexpr StringView RS_EchecEtape_SS = u"Échec à l'étape %s : %s";
inline constexpr StringView RS_SeConnecter = u"Se connecter";
inline constexpr StringView RS_InterrompreControleur = u"Interrompre";
inline constexpr StringView RS_SeDeconnecter = u"Se déconnecter";
// Shown at connection levels 3 and 4 alike, that is as soon as the link is up, even before anyone
// has logged in.
inline constexpr StringView RS_ConnecteAuControleur = u"Connecté au contrôleur";
inline constexpr StringView RS_DeconnecteDuControleur = u"Déconnecté du contrôleur";
inline constexpr StringView RS_AdresseBlacklistee =
    u"Votre adresse IP est actuellement blacklistée.\r\nVeuillez patienter ...";
inline constexpr StringView RS_NomGestionPlannings = u"Gestion des plannings";
inline constexpr StringView RS_OngletConnexionControleur = u"Connexion au contrôleur";
inline constexpr StringView RS_OngletListePlannings = u"Liste des plannings";
inline constexpr StringView RS_OngletUtilisateursReseau = u"Utilisateurs du réseau";

}  // namespace orv

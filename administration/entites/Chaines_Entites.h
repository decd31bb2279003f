// The texts of the administration exceptions the console knows: fixed messages of some exceptions
// and the question asked before a planning server with connected users is taken out of service; the
// words and texts of a server entity and the titles of the windows it opens.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_LaBaseDoitEtreChargee = u"La base doit être chargée !";
inline constexpr StringView RS_ErreurAuthentification = u"Identifiant ou mot de passe incorrect";
inline constexpr StringView RS_DroitsUtilisateurInsuffisants = u"Vos droits sont insuffisants.";

inline constexpr StringView RS_ArretPlanning_S = u"Arrêt du planning %s";
inline constexpr StringView RS_UnUtilisateurConnectePlanning = u"Un utilisateur est connecté au planning";
inline constexpr StringView RS_UtilisateursConnectesPlanning_D = u"%d utilisateurs sont connectés au planning";
inline constexpr StringView RS_PlanningPublieParOrvalisNet = u"Le planning est publié par Orvalis.net";
inline constexpr StringView RS_PlanningPublieParServiceWeb = u"Le planning est publié par le service web";
inline constexpr StringView RS_OrvalisDataConnecte = u"Orvalis.Data est connecté";
inline constexpr StringView RS_ConfirmezArretMiseEnService = u"Confirmez-vous l'arrêt de la mise en service ?";

// A server's state words, why it cannot be reached, the stop of its application, and why the console
// cannot administer it.
inline constexpr StringView RS_EtatEnService = u"En service";
inline constexpr StringView RS_EtatArrete = u"Arrêté";
inline constexpr StringView RS_EtatInaccessible = u"Inaccessible";
inline constexpr StringView RS_EtatEteint = u"Eteint";
inline constexpr StringView RS_ServiceLocalArrete =
    u"Le service Windows associé à ce serveur est arrêté, vous devez le redémarrer pour pouvoir piloter votre "
    u"serveur";
inline constexpr StringView RS_ListeVerificationsServeurInaccessible =
    u"Veuillez vérifier :\r\nque le serveur est démarré,\r\nque le serveur est administrable à distance,\r\nque "
    u"votre adresse IP est autorisée sur le serveur,\r\nque cet applicatif est compatible avec le serveur,\r\nles "
    u"paramètres de connexion\r\nVoir la dernière erreur";
inline constexpr StringView RS_ServeurInaccessible = u"Le serveur est inaccessible.";
inline constexpr StringView RS_ArreterApplication_S = u"Arrêter l'application %s";
inline constexpr StringView RS_ApplicationsIncompatibles_SS =
    u"%s ne peut pas administrer à distance %s.\r\nLes deux applications sont incompatibles.";
inline constexpr StringView RS_PaysDistributionDifferents_SS =
    u"Les deux applications ne sont pas du même pays de distribution (%s - %s).";

inline constexpr StringView RS_SaisieLibellesServeur = u"Saisie des libellés du serveur";
inline constexpr StringView RS_OptionsDynamiquesServeur = u"Options dynamique du serveur";

// The console's login on a server.
inline constexpr StringView RS_DemandeAuthentificationRejetee =
    u"Vous n'êtes temporairement plus autorisé à vous authentifier, veuillez réessayer plus tard.";
inline constexpr StringView RS_ServeurCompromis =
    u"Ce serveur n'est pas authentique, veuillez contacter votre administrateur.";
inline constexpr StringView RS_TitreNouvelUser = u"Création d'un superadministrateur";
inline constexpr StringView RS_Explication =
    u"La mise en service de la base nécessite la création d'au moins un superadministrateur qui aura tous les "
    u"droits sur la base et ses données.\r\nMerci de renseigner tous les champs ci-dessous afin de créer le premier "
    u"superadministrateur.";
inline constexpr StringView RS_QuestionDeverrouillerIU = u"Voulez-vous déverrouiller l'interface utilisateur ?";
inline constexpr StringView RS_TitreSpecialHebergement = u"SPECIAL HEBERGEMENT !!!";

}  // namespace orv

// The texts of the plannings list of the network controller client: its columns and groups, its
// frame, its commands and the questions of a planning's launch from this workstation. The column
// "Nom", the name already used and the refused creation share the remote-servers list's texts.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Title of column 2 of the plannings list; the three texts after it head columns 3, 4 and 5.
// TitreColonne picks them by number, so the order of the columns is decided there and not by the
// order of these constants.
inline constexpr StringView RS_NomPublic = u"Nom de publication";
inline constexpr StringView RS_Base = u"Base de données";
inline constexpr StringView RS_Localisation = u"Localisation";
inline constexpr StringView RS_Administrateur = u"Administrateur";
// Hint on the title of column 4. GetHintTitre gives it for that column and RS_HintAdministrateur
// for column 5; the other titles have no hint.
inline constexpr StringView RS_HintLocalisation =
    u"Adresse du poste sur lequel le serveur a été lancé la dernière fois";
inline constexpr StringView RS_HintAdministrateur = u"Nom des administrateurs de ce serveur";

inline constexpr StringView RS_CreerUnPlanning = u"Créer un planning";
inline constexpr StringView RS_PlanningsDe = u"Plannings de";
inline constexpr StringView RS_Plannings = u"Plannings";
inline constexpr StringView RS_DroitsInsuffisants = u"Vos droits d'accès sont insuffisants.";
inline constexpr StringView RS_PasAutorisationAdministrerPlanning =
    u"Vous n'avez pas les autorisations pour administrer un planning";
inline constexpr StringView RS_Installer = u"Installer";
inline constexpr StringView RS_Demarrer = u"Démarrer";

inline constexpr StringView RS_AdministrerLePlanning = u"Administrer le planning";
inline constexpr StringView RS_Dupliquer = u"Dupliquer";
inline constexpr StringView RS_SupprimerPlanning = u"Supprimer le planning sélectionné";
inline constexpr StringView RS_ExecuterServiceWindows = u"Installer en tant que service windows";
inline constexpr StringView RS_DemarrerServiceWindows = u"Démarrer le service windows associé";
inline constexpr StringView RS_VoirGUID = u"Voir le GUID";
inline constexpr StringView RS_TitreGUID = u"GUID";

// Question of the duplication dialog; RS_RecupererUtilisateurs labels the check box shown with it,
// whose state goes to the controller along with the planning's number.
inline constexpr StringView RS_ConfirmezDuplication = u"Confirmez-vous la duplication ?";
inline constexpr StringView RS_RecupererUtilisateurs = u"Récupérer aussi tous les utilisateurs associés au planning";
// Message shown when the controller raises or gives back no number for the copy;
// RS_DuplicationImpossible is the title of that same message.
inline constexpr StringView RS_DuplicationEchouee = u"Le planning n'a pas pu être dupliqué.";
inline constexpr StringView RS_DuplicationImpossible = u"Duplication impossible !";
// Refusal shown, under the title RS_SuppressionPlanningImpossible, while the planning's state is
// ESA_Arrete or ESA_EnService. None of the confirmations below is asked in that case.
inline constexpr StringView RS_ArreterServiceAvantSuppression =
    u"Vous devez arrêter le service windows de ce planning pour pouvoir le supprimer.";
inline constexpr StringView RS_SuppressionPlanningImpossible = u"Suppression impossible !";
// First of three confirmations, from the widest deletion to the narrowest. An installed service
// selects this one, a server merely known to the register the next, and neither of them the last.
// Each names what will go, so its wording must follow what SupprimerPlanning really removes.
inline constexpr StringView RS_ConfirmezSuppressionPlanningServeurService =
    u"Confirmez-vous la suppression de ce planning, de son serveur et de son service windows associé ?";
inline constexpr StringView RS_ConfirmezSuppressionPlanningServeur =
    u"Confirmez-vous la suppression de ce planning et de son serveur ?";
inline constexpr StringView RS_ConfirmezSuppressionPlanning = u"Confirmez-vous la suppression de ce planning ?";

inline constexpr StringView RS_PublicationEnCoursUtilisation = u"Cette publication est en cours d'utilisation.";
// The four %s stand for the old name, the new name, the old IP and the new IP, in that order. A
// rewording has to keep their number and order, or the values land under the wrong labels.
inline constexpr StringView RS_ReinitialiserNomEtIP =
    u"Le lancement depuis ce poste aura pour effet de réinitialiser le nom et l'adresse IP du poste associé (ancien "
    u"nom = \"%s\", nouveau nom = \"%s\" et ancienne IP = \"%s\", nouvelle IP = \"%s\").";
// Variant for a change of name alone, with two values: the old name, then the new one.
inline constexpr StringView RS_ReinitialiserNom =
    u"Le lancement depuis ce poste aura pour effet de réinitialiser le nom du poste associé (ancien nom = \"%s\", "
    u"nouveau nom = \"%s\").";
// Variant for a change of address alone, again with the old value before the new one.
inline constexpr StringView RS_ReinitialiserIP =
    u"Le lancement depuis ce poste aura pour effet de réinitialiser l'adresse IP du poste associé (ancienne valeur = "
    u"\"%s\", nouvelle valeur = \"%s\").";
inline constexpr StringView RS_AssocieAUnAutrePoste =
    u"Lors de son dernier lancement ce planning était associé à un autre poste.";
inline constexpr StringView RS_ConfirmezLancementPlanning = u"Confirmez-vous le lancement ?";
// The %s takes the IP address that does not belong to this workstation.
inline constexpr StringView RS_EcouteImpossible =
    u"Impossible d'écouter sur l'adresse IP %s (elle ne correspond pas à ce poste).";
inline constexpr StringView RS_ConfirmezReinitialisationEcoute =
    u"Confirmez-vous le lancement en réinitialisant cette adresse ?";
inline constexpr StringView RS_ConfigurerAdresseEcoute =
    u"Vous pourrez ensuite configurer votre adresse d'écoute parmi celles disponibles dans les paramètres de "
    u"publication.";
inline constexpr StringView RS_ServiceServeurDonneesAbsent = u"Le contrôleur ne propose pas la gestion des plannings.";
// Raised as an EOperationImpossibleCS after a duplication, when the copy has to be given to the
// connected user and the controller lacks the assignment service.
inline constexpr StringView RS_AffectationPlanningAbsente =
    u"Le contrôleur ne propose pas l'affectation des utilisateurs aux plannings.";

}  // namespace orv

// The texts of the data-server entity: its actions, its state, its title and its tabs. The
// connection action's captions and the controller tab's caption are the controller client's.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The service action starts with this caption and switches to the next one while the banner state
// is 6 or 7; each refresh of the action picks between the two again.
inline constexpr StringView RS_MettreEnServicePlanning = u"Mettre en service ce planning";
inline constexpr StringView RS_ArreterMiseEnService = u"Arrêter la mise en service";
inline constexpr StringView RS_SupprimerServeurPlanning = u"Supprimer le serveur de ce planning";
inline constexpr StringView RS_Indisponible = u"Indisponible";
inline constexpr StringView RS_Connecte = u"connecté";
// The %s takes the server's name (FNom) through Format, so a reworded text must keep exactly one
// string placeholder.
inline constexpr StringView RS_PlanningNExistePlus = u"Le planning %s n'existe plus.";
// These three captions follow the step given to GetLibelleActionServiceWindows: 0 installs, 1
// starts, and any other value stops.
inline constexpr StringView RS_InstallerServiceServeur = u"Installer le service Windows de ce serveur";
inline constexpr StringView RS_DemarrerServiceServeur = u"Démarrer le service Windows de ce serveur";
inline constexpr StringView RS_ArreterServiceServeur = u"Arrêter le service Windows de ce serveur";

// Captions of nine of the ten tabs, loaded when the entity builds its tab collection.
inline constexpr StringView RS_OngletParametresPublication = u"Paramètres de publication";
inline constexpr StringView RS_OngletAffectationUtilisateurs = u"Affectation des utilisateurs";
inline constexpr StringView RS_OngletUtilisateursConnectes = u"Utilisateurs connectés";
inline constexpr StringView RS_OngletSauvegardesArchives = u"Sauvegardes et archives";
inline constexpr StringView RS_OngletParametresSecurite = u"Paramètres de sécurité";
inline constexpr StringView RS_OngletEnvoiEmails = u"Paramètres d'envoi des e-mails";
inline constexpr StringView RS_OngletMiseAJour = u"Mise à jour automatique";
inline constexpr StringView RS_OngletJournalOperations = u"Journal des opérations";
inline constexpr StringView RS_OngletAdministrationADistance = u"Administration à distance";

// Text of the EInvalidOperation that CreerGestionServeur throws while the context holds no global
// event manager.
inline constexpr StringView RS_InstanciateurServeursSansServices =
    u"Le créateur des serveurs de données n'a pas reçu les services de la console.";

}  // namespace orv

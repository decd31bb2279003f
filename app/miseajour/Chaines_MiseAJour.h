// The texts of the update client's side of the update service: the messages of the service's
// errors as the console shows them.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_SvcMajVersionInexistante_S = u"La version %s n'est pas disponible.";
inline constexpr StringView RS_SvcMajVersionEnCours_S = u"La version %s est déjà en cours de téléchargement.";
// Shared with the journal's event of a failed internet connection, which says the same.
inline constexpr StringView RS_ErrConnecWinHttp_D = u"Connexion internet impossible. Erreur http %d.";
inline constexpr StringView RS_SvcMajPlaceDisqueInsuffisante_SD =
    u"Le téléchargement a été annulé. La place disponible sur le lecteur %s est insuffisante (%d Mo restants).";
inline constexpr StringView RS_SvcMajTypeMimeNonValide_S = u"Le Type Mime n'est pas valide : %s";
inline constexpr StringView RS_SvcMajFichierNonSigne_S =
    u"Le fichier reçu n'est pas correctement signé. Code Erreur : %s";
inline constexpr StringView RS_SvcMajInstallation_S =
    u"Au moins un processus en exécution empêche le lancement de l'installation. %s";
inline constexpr StringView RS_SvcMajSignature =
    u"Le service de mise à jour ne peut pas vérifier les signatures numériques des exécutables qu'il télécharge sur "
    u"ce poste. Veuillez effectuer les mises à jour Windows.";

inline constexpr StringView RS_ValeurBooleenneIncorrecte_S = u"'%s' n'est pas une valeur booléenne";

}  // namespace orv

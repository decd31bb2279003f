// The texts of the configuration menu's commands.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_GestionProfilMessagerie = u"Gérer les profils d'envoi d'e-mails";
inline constexpr StringView RS_ConfigClientsHttp = u"Configuration HTTP...";
inline constexpr StringView RS_TesterPerformancesConnexion = u"Diagnostiquer la connexion réseau ...";
inline constexpr StringView RS_MettreAJourFichierVacances = u"Mettre à jour le fichier vacances";
// The dots announce a window; RS_TitreConfigAdminWindows has the same words without them, for use
// as a title. A change of wording concerns both.
inline constexpr StringView RS_AdministrerParametresWindows = u"Administration des paramètres Windows ...";
inline constexpr StringView RS_AccederFichiersConfiguration =
    u"Accéder aux fichiers de configuration de l'application ...";
inline constexpr StringView RS_APropos = u"A propos ...";
// Separate from RS_APropos, which is about the application and not about the open base.
inline constexpr StringView RS_AProposDeLaBase = u"A propos de la base ...";
inline constexpr StringView RS_ChoixLangues = u"Langues ...";
inline constexpr StringView RS_CategorieAssistance = u"Assistance";
inline constexpr StringView RS_TitreConfigAdminWindows = u"Administration des paramètres Windows";
// A full sentence with its full stop, since it is a message to the user and not a caption.
inline constexpr StringView RS_ActionMenuNonRealisable = u"Cette action n'est pas réalisable pour le moment.";

}  // namespace orv

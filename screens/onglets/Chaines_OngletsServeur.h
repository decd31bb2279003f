// The texts of a data server's settings tabs: its remote administration, and the error reports of
// its journal.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Holds the French captions, hints and messages of the remote administration and error report
// settings, as UTF-16 views on literals that last for the whole run and are shared by every unit
// including them.
inline constexpr StringView RS_AutoriserAdministrationDistance = u"Autoriser l'administration à distance";
inline constexpr StringView RS_PortAdministrationTCP = u"Port d'administration TCP";
inline constexpr StringView RS_PolitiqueAdministrationDistance = u"Paramètres de sécurité";
inline constexpr StringView RS_ValeursParDefautAdministration = u"Valeurs par défaut";
inline constexpr StringView RS_InfoSecuriteAdministration =
    u"Définissez les blocs d'adresses IP autorisées à se connecter au serveur à distance :";
// Quotes an option by its caption, so the two texts have to change together.
inline constexpr StringView RS_HintConfigurerAdministration =
    u"Pour modifier cette valeur, veuillez cocher l'option \"Configurer l'administration\"";
// An empty list of blocks means that nobody may connect, not that everybody may.
inline constexpr StringView RS_AucuneAdresseDefinie =
    u"Vous n'avez défini aucun bloc d'adresses IP : personne n'est autorisé à se connecter au serveur à distance";
// Enabling and disabling each have their own failure message.
inline constexpr StringView RS_ImpossibleActiverAdministration = u"Impossible d'activer l'administration à distance";
inline constexpr StringView RS_ImpossibleDesactiverAdministration =
    u"Impossible de désactiver l'administration à distance";

inline constexpr StringView RS_EnvoyerRapportsErreurService =
    u"Envoyer automatiquement les rapports d'erreurs du service à Kerbel";
inline constexpr StringView RS_ConnexionInterrompueJournal = u"Connexion interrompue";

}  // namespace orv

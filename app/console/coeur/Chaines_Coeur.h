// The texts the executable writes on its error output before any window exists, and those of
// the checks of the machine that every application of the product makes at start-up.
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

}  // namespace orv

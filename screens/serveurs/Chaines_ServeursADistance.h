// The texts of the remote-servers list: its columns, its frame and its commands.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// This title and the commands after it are StringView constants over UTF-16 literals, so holding
// or passing one copies no text.
inline constexpr StringView RS_TitreListe = u"Liste des serveurs administrés à distance";
inline constexpr StringView RS_Cliquez = u"Administrer un nouveau serveur";
inline constexpr StringView RS_Administrer = u"Administrer";
inline constexpr StringView RS_SupprimerServeurAdministre = u"Supprimer l'administration à distance";
inline constexpr StringView RS_Nom = u"Nom";
inline constexpr StringView RS_NomDomaine = u"Nom domaine";
inline constexpr StringView RS_Port = u"Port";
inline constexpr StringView RS_Description = u"Description";
inline constexpr StringView RS_ConfirmezSuppressionDuServeurAdministreADistance =
    u"Confirmez-vous la suppression de l'administration à distance de ce serveur ?";
// The plannings list uses it as the message of two cases: a rename onto a name held by another
// planning, and a refused creation, where RS_CreationServeurImpossible is its title.
inline constexpr StringView RS_NomDejaUtilise = u"Ce nom est déjà utilisé dans la liste !";
inline constexpr StringView RS_CreationServeurImpossible = u"Création impossible !";

}  // namespace orv

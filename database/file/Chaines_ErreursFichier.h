// The texts of the extraction of hosted archives.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ArchiveIdentIncorrect = u"Le contenu de l'archive ne correspond pas à la base courante";
inline constexpr StringView RS_ArchiveNumeroHebergementIncorrect =
    u"Le numéro saisi lors de la génération des fichiers  n'est pas compatible avec votre n° d'hébergement.";
// The first %s takes the file's version and the second the hosted one, the order in which
// TErreurExtracteurVersionNonSupportee::GetMessage passes them; swapping them in the text would
// tell the user the opposite.
inline constexpr StringView RS_ArchiveVersionNonSupportee_SS =
    u"Le fichier a été généré avec une version supérieure (%s) à celle qui est hébergée (%s).\r\nDemandez à ce "
    u"que l'on vous installe la dernière version dans « Mon compte > Changement de version »";

}  // namespace orv

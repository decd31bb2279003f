// The texts of the users-base manager: reading and replacing the users-base file, and the reasons a
// lock on it was refused.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_LectureBaseUtilisateursImpossible_SS =
    u"Lecture de la base utilisateurs %s impossible (%s)";
inline constexpr StringView RS_ErreurRelectureFichierProfils = u"Erreur relecture fichier profils suite à remplacement";
inline constexpr StringView RS_FichierEnLectureSeule_S = u"Le fichier %s est en lecture seule.";
inline constexpr StringView RS_FichierEnCoursUtilisation_S = u"Le fichier %s est en cours d'utilisation.";
inline constexpr StringView RS_DroitsEcritureFichierInsuffisants_S =
    u"Vous ne possédez pas les droits permettant d'écrire le fichier %s";
inline constexpr StringView RS_FichierProfilsConserve_S =
    u"La copie de sauvegarde du fichier %s n'a pas pu être faite : le fichier est conservé tel quel.";

}  // namespace orv

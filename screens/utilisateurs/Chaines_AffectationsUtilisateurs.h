// The texts of the users' assignments to the usage profiles of the plannings.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ColonneNomPlanningAffectations = u"Nom";
inline constexpr StringView RS_ColonneLoginAffectables = u"Id. de connexion";
inline constexpr StringView RS_ColonneNomAffectables = u"Nom";
inline constexpr StringView RS_TitreChoixUtilisateursAffectables = u"Utilisateurs";
inline constexpr StringView RS_PasAdministrateurDisponible = u"Pas d'administrateur disponible.";
inline constexpr StringView RS_PasUtilisateurDisponible = u"Pas d'utilisateur disponible.";
inline constexpr StringView RS_TitreAffectationImpossible = u"Affectation impossible !";
inline constexpr StringView RS_AdministrateurNePeutSeDesaffecter =
    u"Un administrateur ne peut pas se désaffecter du planning sur lequel il est connecté.";

}  // namespace orv

// The texts of the client login that reach the user or the traces: the refusals of a login, and
// the notice shown when the server suspends the console's access after too many failed
// identifications.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_AuthentificationTemporairementInterdite =
    u"Vous n'êtes temporairement plus autorisé à vous authentifier, veuillez réessayer plus tard.";
// The class name of the login information.
inline constexpr StringView RS_PasDeGestionnaireLogin = u"Pas de gestionnaire login pour \"%s\"";
// Logout, token search or reload asked before any login.
inline constexpr StringView RS_AucunGestionnaireLoginCourant = u"Aucune connexion n'a été faite au serveur.";
// Relogin asked before any login that obtained an authorised status.
inline constexpr StringView RS_AucuneInformationRelogin =
    u"Aucune connexion autorisée n'a été faite : la reconnexion est impossible.";
// The notice of the controller client's handler when the server suspends the access.
inline constexpr StringView RS_AccesServeurSuspendu =
    u"Vous avez dépassé le nombre de mauvaises identifications autorisées. Votre accès au serveur est momentanément "
    u"suspendu.\r\nVeuillez patienter avant de vous reconnecter.";
inline constexpr StringView RS_TitreAccesServeurSuspendu = u"Accès au serveur suspendu !";

}  // namespace orv

// The texts of the directory source of an import.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_LdapVrai = u"VRAI";
inline constexpr StringView RS_LdapFaux = u"FAUX";
inline constexpr StringView RS_LdapChaineOctets = u"Chaine d'octets.";
inline constexpr StringView RS_LdapDescripteurSecurite = u"Security Descriptor";
inline constexpr StringView RS_LdapRechercheInterrompue = u"Execution de la recherche interrompue.";
inline constexpr StringView RS_LdapConnexionImpossible = u"Connexion impossible, vérifier les informations saisies.";
// A failure's text and its code.
inline constexpr StringView RS_LdapErreurCode = u"%s (%X)";

}  // namespace orv

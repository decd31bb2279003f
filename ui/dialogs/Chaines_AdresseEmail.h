// The texts of the e-mail address entry, of the colouring of ill-formed addresses and of the list of
// the invalid addresses a server met.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_SaisieAdressePourTest =
    u"Veuillez saisir une adresse e-mail pour pouvoir tester l'envoi.";
inline constexpr StringView RS_TitreTesterEnvoi = u"Tester l'envoi d'e-mails";
inline constexpr StringView RS_AdressesMalFormees = u"Au moins une des adresses e-mail est mal formée.";
inline constexpr StringView RS_AdresseMalFormee = u"Adresse e-mail est mal formée.";
inline constexpr StringView RS_TitreAdressesIncorrectes = u"Liste des adresses e-mails incorrectes";
inline constexpr StringView RS_ColonneAdresseEMail = u"Adresse e-mail";
inline constexpr StringView RS_ColonneMessageErreur = u"Message d'erreur";

}  // namespace orv

// The texts of the window in which the connected administrator changes his own password.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_TitreEditionMotDePasse = u"Édition du mot de passe";
inline constexpr StringView RS_TCodeUtilisateur = u"Code utilisateur";
inline constexpr StringView RS_OldMotDePasse = u"Ancien mot de passe";
inline constexpr StringView RS_NewMotDePasse = u"Nouveau mot de passe";
inline constexpr StringView RS_ConfirmationNouveauMotDePasse = u"Confirmation du nouveau";
inline constexpr StringView RS_ActuelIncorrect = u"Mot de passe actuel incorrect !";
inline constexpr StringView RS_ConfirmationIncorrecte = u"La confirmation ne correspond pas au nouveau mot de passe !";
inline constexpr StringView RS_EditionMotDePasseImpossible = u"Modification impossible !";

}  // namespace orv

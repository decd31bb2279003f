// The texts of the password policy window of the users base.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// French captions and messages for the options of a password policy, from the complexity criteria
// to the maximum lifetime and the recovery by e-mail. Each constant is a view over a UTF-16
// literal, which lives as long as the program, so it can be kept or passed on without a copy.
inline constexpr StringView RS_TitreReglesSecuriteMotsDePasse = u"Règles de sécurité des mots de passe";
inline constexpr StringView RS_TailleMinimum = u"Nombre minimum de caractères";
inline constexpr StringView RS_OptionCaractereNumerique = u"Inclure au moins un caractère numérique";
inline constexpr StringView RS_OptionCaractereLettre = u"Inclure au moins une lettre";
inline constexpr StringView RS_OptionCaractereSpecial =
    u"Inclure au moins un caractère spécial (ni lettre, ni chiffre)";
inline constexpr StringView RS_MelangerLettresMinMaj = u"Mélanger des minuscules et des majuscules";
inline constexpr StringView RS_PolitiqueExpirationMotDePasse = u"Politique d'expiration";
// Ends with a colon because the value follows it, with RS_UniteDureeVieMotDePasse as the unit
// after the number.
inline constexpr StringView RS_DureeVieMaxMotDePasse = u"Durée de vie maximale des mots de passe :";
inline constexpr StringView RS_UniteDureeVieMotDePasse = u"mois";
inline constexpr StringView RS_AutoriserRecupMail = u"Autoriser la récupération par e-mail des mots de passe oubliés";
inline constexpr StringView RS_ConditionsPourRecuperationMDP =
    u"Attention vous devez définir l'adresse d'un serveur SMTP";
// States the same threshold of 3 criteria as RS_CriteresComplexiteInsuffisants, which cites the
// state of the art instead of the CNIL. A change of threshold concerns both texts.
inline constexpr StringView RS_CriteresComplexiteInsuffisants_CNIL =
    u"Afin d'être conforme aux préconisations de la CNIL, vous devez conserver au moins 3 critères de complexité.";
inline constexpr StringView RS_CriteresComplexiteInsuffisants =
    u"Afin d'être conforme aux préconisations de l'état de l'art, vous devez conserver au moins 3 critères de "
    u"complexité.";
inline constexpr StringView RS_PolitiqueServiceAbsent =
    u"Le serveur ne propose pas la modification des règles de sécurité des mots de passe.";
inline constexpr StringView RS_ModificationDuree = u"La durée de vie maximale des mots de passe n'a pu être modifiées";

}  // namespace orv

// The texts of the users list's in-place entries: the supervisor's cells, the refused logins and
// names, the status and password refusals, the server's refusals.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// These constants are inline constexpr views on literals, so the header can be included from
// several sources without duplicate definitions, and the characters viewed live as long as the
// program.
inline constexpr StringView RS_ImpossibleModifierIdentifiant = u"Impossible de modifier l'identifiant de connexion";
inline constexpr StringView RS_ImpossibleModifierNom = u"Impossible de modifier le nom de l'utilisateur";
// The accents stand directly in the literal, so the source must be compiled with the encoding it
// is saved in; read otherwise, the text would be displayed with wrong characters.
inline constexpr StringView RS_ImpossibleModifierPrenom = u"Impossible de modifier le prénom de l'utilisateur";
inline constexpr StringView RS_ImpossibleModifierCivilite = u"Impossible de modifier la civilité de l'utilisateur";
inline constexpr StringView RS_IdentifiantDejaExistant = u"Identifiant déjà existant";
// The minimum length is written out in the text itself rather than passed as an argument: a change
// of the limit has to be carried here by hand.
inline constexpr StringView RS_LoginDeuxCaracteres = u"Le login doit avoir 2 caractères minimum";
inline constexpr StringView RS_NomDifferentMotDePasse = u"Le nouveau nom doit être différent du mot de passe";
inline constexpr StringView RS_SaisieNomObligatoire = u"La saisie du nom est obligatoire";
inline constexpr StringView RS_IdentifiantAffecteAutre = u"L'identifiant est déjà affecté à un autre utilisateur.";
inline constexpr StringView RS_UtilisateurNonModifie = u"L'utilisateur n'a pas pu être modifié.";
inline constexpr StringView RS_UtilisateurMemeNomPrenom = u"Il existe déjà un utilisateur avec ce nom et ce prénom.";
// The titles name their subject because the texts of these screens share the namespace orv: two
// constants of the same name would clash in a source including both headers.
inline constexpr StringView RS_TitreCreationUtilisateurImpossible = u"Création impossible !";
inline constexpr StringView RS_TitreModificationUtilisateurImpossible = u"Modification impossible !";
inline constexpr StringView RS_SuperviseurToujoursSPR = u"Le superviseur est toujours superadministrateur !";
// The escaped quotes belong to the displayed text.
inline constexpr StringView RS_SeulSPRPeutAffecterAdminPotentiel =
    u"Seul un superadministrateur peut permettre à un utilisateur de devenir \"Administrateur de planning\".";
// The adjacent literals are joined into one at compile time. The space closing the first piece is
// needed, otherwise "autre" and "superadministrateur" would run together.
inline constexpr StringView RS_QuestionPerteDroitsSPR =
    u"Attention, vous avez demandé de vous supprimer les droits de superadministrateur. Seul un autre "
    u"superadministrateur pourra vous restituer ces droits. Etes vous certain de vouloir modifier votre statut ?";
inline constexpr StringView RS_DroitsInsuffisantsMotDePasse = u"Vos droits sont insuffisants.";

}  // namespace orv

// The texts the users screens share: the status choice, the controller guard, the new PIN
// confirmation, the password rules and the password entry, the first super-administrator and the
// login dialogs.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The status choice.
inline constexpr StringView RS_StatutSuperAdministrateur = u"Superadministrateur";
// The three names and the three hints are matched by position in
// TContenuSelecEnumStatutUtilisateur, so a new status needs one of each.
inline constexpr StringView RS_StatutAdministrateurDeBase = u"Administrateur de base";
inline constexpr StringView RS_StatutUtilisateur = u"Utilisateur";
// Adjacent literals are joined with nothing between them, so the space before the first closing
// quote keeps the words apart: "toutes les " and "bases" give "toutes les bases".
inline constexpr StringView RS_AideStatutSuperAdministrateur =
    u"Utilisateur qui a des droits sur le contrôleur notamment celui d'administrer les utilisateurs et toutes les "
    u"bases de données dont il est administrateur.";
inline constexpr StringView RS_AideStatutAdministrateurDeBase =
    u"Utilisateur qui a des droits d'administration sur les bases de données pour lesquelles il appartient au groupe "
    u"« Administration »";
inline constexpr StringView RS_AideStatutUtilisateur =
    u"Utilisateur qui a des droits en consultation et/ou en modification en fonction des droits de son groupe";
inline constexpr StringView RS_TitreStatutUtilisateur = u"Statut de l'utilisateur";

// The new PIN confirmation.
inline constexpr StringView RS_SupprimerAppareilsEnregistres =
    u"Supprimer également tous les appareils ou navigateurs enregistrés";
// Set in brackets after the check box's label by HtmlConfirmationNouveauCodePIN, hence the small
// first letter and no full stop.
inline constexpr StringView RS_SaisirANouveauCodePIN =
    u"l'utilisateur devra saisir à nouveau le nouveau code PIN sur tous ses appareils";

// The password rules.
inline constexpr StringView RS_TitreContraintesMDP = u"Le mot de passe doit :";
inline constexpr StringView RS_TitreTopContraintesMDP = u"Modification impossible";
// Each rule down to RS_MotDePasseDifferent completes the sentence begun by RS_TitreContraintesMDP,
// so it starts with an infinitive in lower case. %d is the minimum length: 8 gives "contenir au
// moins 8 caractères".
inline constexpr StringView RS_TailleMDP_D = u"contenir au moins %d caractères";
inline constexpr StringView RS_ChiffreMDP = u"contenir au moins un caractère numérique";
inline constexpr StringView RS_LettreMDP = u"contenir au moins une lettre";
// The line break inside the text makes this rule two lines high where breaks are honoured; the
// other rules have none.
inline constexpr StringView RS_SpecialMDP = u"contenir au moins un caractère spécial \r\n(ni lettre, ni chiffre)";
inline constexpr StringView RS_MajMinMDP = u"mélanger des minuscules et des majuscules";
inline constexpr StringView RS_LoginMDP = u"être différent du nom et de l'identifiant";
inline constexpr StringView RS_MotDePasseDifferent = u"être différent du mot de passe actuel";

// The password entry.
inline constexpr StringView RS_TitreSaisieMotDePasse = u"Mot de passe";
inline constexpr StringView RS_SaisieMotDePasse = u"Saisissez le mot de passe";
inline constexpr StringView RS_AfficherMotDePasse = u"Afficher le mot de passe";
inline constexpr StringView RS_ValiderSaisie = u"Valider";
inline constexpr StringView RS_AnnulerSaisie = u"Annuler";

// The first super-administrator.
inline constexpr StringView RS_TitreCreationPremierSuperAdministrateur = u"Création du premier superadministrateur";
inline constexpr StringView RS_NomUtilisateur = u"Nom :";
inline constexpr StringView RS_PrenomUtilisateur = u"Prénom :";
// FormShow of TDlgVerificationMDP adds " :" to this text and to RS_LibelleMotDePasse, so neither
// carries a colon of its own, unlike the two labels above.
inline constexpr StringView RS_IdentifiantDeConnexion = u"Identifiant de connexion";
inline constexpr StringView RS_SaisieDuMotDePasse_D = u"Saisie du mot de passe (au moins %d caractères ) :";
inline constexpr StringView RS_ConfirmationDuMotDePasse = u"Confirmation du mot de passe :";

// The login dialog.
inline constexpr StringView RS_TitreConnexion = u"Connexion";
// The caption DemanderLoginEtMotDePasse uses when its caller gives none.
inline constexpr StringView RS_TitreIdentification = u"Identification";
inline constexpr StringView RS_LibelleMotDePasse = u"Mot de passe";
// Shown by BtnOKClick when the login holds nothing but blanks; the next text does the same for the
// password.
inline constexpr StringView RS_IdentifiantObligatoire = u"La saisie de votre idenfiant est obligatoire";
inline constexpr StringView RS_MotDePasseObligatoire = u"La saisie du mot de passe est obligatoire";

}  // namespace orv

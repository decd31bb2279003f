// The texts of the account secrets and of the users list that reach the user: the password column
// and its hint, the refusals of a new login, the double-authentication modes, the users-list
// columns, the family genres and the postage kinds of the postal mail service.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// --- Password column of the users list ---

inline constexpr StringView RS_MotDePasseInitialMasque = u"●●●●●";
// Five characters like the initial mask, so only the glyph tells the two apart; being a fixed
// text, its length reveals nothing about the real password.
inline constexpr StringView RS_MotDePassePersonnaliseMasque = u"◌◌◌◌◌";
inline constexpr StringView RS_HintMotDePassePersonnalise = u"L'utilisateur a personnalisé son mot de passe";
// The number of days since the last change.
inline constexpr StringView RS_HintMotDePasseAncien = u"Le mot de passe n'a pas été modifié depuis %d jours.";
// The clear initial password.
inline constexpr StringView RS_HintMotDePasseInitial = u"Mot de passe : %s";
// Complete as it stands, unlike the two hints just above, which need a value formatted in.
inline constexpr StringView RS_HintMotDePasseTemporaire =
    u"L'utilisateur devra impérativement personnaliser son mot de passe à la prochaine connexion";

inline constexpr StringView RS_NormalisationImpossible = u"La normalisation Unicode du texte a échoué.";

// --- New login ---

inline constexpr StringView RS_MemeIdentifiant = u"Vous avez spécifié le même identifiant !";
// The minimum number of characters.
inline constexpr StringView RS_IdentifiantTropCourt = u"Le nouvel identifiant doit avoir au minimum %d caractères.";
inline constexpr StringView RS_IdentifiantEgalMotDePasse =
    u"Le nouvel identifiant doit être différent du mot de passe.";

// --- Double authentication ---

inline constexpr StringView RS_MGDA_PasEncoreChoisi =
    u"L'utilisateur n'a pas encore choisi sa stratégie de sécurisation de compte.";
// Reports a choice the user has made, whereas the text above means that no choice exists yet; the
// two states must stay distinct.
inline constexpr StringView RS_MGDA_Inactive = u"L'utilisateur a choisi de n'appliquer aucune sécurité supplémentaire.";
inline constexpr StringView RS_MGDA_NotificationSeulement =
    u"L'utilisateur a choisi de sécuriser son compte via l'envoi de notifications.";
inline constexpr StringView RS_MGDA_SaisieCodePIN =
    u"L'utilisateur a choisi de sécuriser son compte via la saisie d'un code PIN.";

// --- Users-list columns: short titles, long titles, hints ---

inline constexpr StringView RS_ColActifCourt = u"Actif";
// Long title only: this column has a hint of its own, so rewording the title leaves the hint
// unchanged.
inline constexpr StringView RS_ColActifLong = u"Utilisateur actif";
inline constexpr StringView RS_ColActifHint =
    u"Permet de désactiver un utilisateur et ainsi lui interdire de se connecter";
inline constexpr StringView RS_ColIdConnexionCourt = u"Id. connexion";
// Serves twice, as the long title and, through the marker in the column table, as the hint, so a
// new wording changes both.
inline constexpr StringView RS_ColIdConnexionLong = u"Identifiant de connexion";
// Both the short and the long title, as with the first name, email, city and country; the table
// gives these five columns no hint.
inline constexpr StringView RS_ColNom = u"Nom";
inline constexpr StringView RS_ColPrenom = u"Prénom";
inline constexpr StringView RS_ColCiviliteCourt = u"Civ.";
inline constexpr StringView RS_ColCiviliteLong = u"Civilité";
inline constexpr StringView RS_ColStatutCourt = u"Statut";
inline constexpr StringView RS_ColStatutLong = u"Statut de l'utilisateur";
// The table points to this text directly, so the hint explains the column instead of repeating its
// long title.
inline constexpr StringView RS_ColStatutHint =
    u"Indique si l'utilisateur peut être superadministrateur ou Administrateur de base";
inline constexpr StringView RS_ColMotDePasseCourt = u"MdP";
inline constexpr StringView RS_ColMotDePasseLong = u"Mot de passe";
inline constexpr StringView RS_ColEmail = u"Email";
// Dialling code and number are separate columns, 30 and 80 wide by default, so this title has to
// stay very brief; the long one also feeds the hint.
inline constexpr StringView RS_ColIndicatifTelFixeCourt = u"I. Fixe";
inline constexpr StringView RS_ColIndicatifTelFixeLong = u"Indicatif de téléphone fixe";
inline constexpr StringView RS_ColTelFixeCourt = u"Tél. Fixe";
inline constexpr StringView RS_ColTelFixeLong = u"Téléphone fixe";
inline constexpr StringView RS_ColIndicatifTelPortableCourt = u"I. Port";
inline constexpr StringView RS_ColIndicatifTelPortableLong = u"Indicatif de téléphone portable";
inline constexpr StringView RS_ColTelPortableCourt = u"Tél. port.";
inline constexpr StringView RS_ColTelPortableLong = u"Téléphone portable";
// The LDAP, CAS, WsFed and SAML identifiers follow one pattern: a short title for a column 90 wide
// and a long title that is also the hint.
inline constexpr StringView RS_ColIdentLDAPCourt = u"Ident. LDAP";
inline constexpr StringView RS_ColIdentLDAPLong = u"Identifiant LDAP";
inline constexpr StringView RS_ColIdentCASCourt = u"Ident. CAS";
inline constexpr StringView RS_ColIdentCASLong = u"Identifiant CAS";
inline constexpr StringView RS_ColIdentWsFedCourt = u"Ident. WsFed";
inline constexpr StringView RS_ColIdentWsFedLong = u"Identifiant Ws-Federation";
inline constexpr StringView RS_ColIdentSamlCourt = u"Ident. SAML";
inline constexpr StringView RS_ColIdentSamlLong = u"Identifiant Saml";
// Has no short counterpart: the table holds a null short title for the family column, which comes
// out as empty text.
inline constexpr StringView RS_ColFamillesLong = u"Familles";
// From here to the country the columns have no hint, so a long title is not shown a second time as
// one.
inline constexpr StringView RS_ColAdresse1Court = u"Adr.1";
inline constexpr StringView RS_ColAdresse1Long = u"Adresse1";
inline constexpr StringView RS_ColAdresse2Court = u"Adr.2";
inline constexpr StringView RS_ColAdresse2Long = u"Adresse2";
inline constexpr StringView RS_ColAdresse3Court = u"Adr.3";
inline constexpr StringView RS_ColAdresse3Long = u"Adresse3";
inline constexpr StringView RS_ColAdresse4Court = u"Adr.4";
inline constexpr StringView RS_ColAdresse4Long = u"Adresse4";
// Kept to two letters for a column 40 wide, the narrowest of the address group.
inline constexpr StringView RS_ColCodePostalCourt = u"CP";
inline constexpr StringView RS_ColCodePostalLong = u"Code postal";
inline constexpr StringView RS_ColVille = u"Ville";
inline constexpr StringView RS_ColRegionCourt = u"Prov.";
inline constexpr StringView RS_ColRegionLong = u"Etat/Province/Région";
inline constexpr StringView RS_ColPays = u"Pays";

// --- Family genres ---

inline constexpr StringView RS_GFBU_Utilisateur = u"Utilisateurs";
inline constexpr StringView RS_GFBU_GroupeUtilisateurs = u"Profils d'utilisation";

// --- Postage kinds of the postal mail service ---

inline constexpr StringView RS_AMKB_LettreGrandCompte = u"Envoi Courant J+3";
// Close to the Ecopli text below, but it belongs to AMKB_ECOPLI_GRAND_COMPTE and the other to
// AMKB_ECOPLI_ECONOMIQUE, so the two cannot be merged.
inline constexpr StringView RS_AMKB_EcopliGrandCompte = u"Envoi Economique J+4";
// Shared by AMKB_LETTRE_VERTE and AMKB_STD_LETTRE_PRIORITAIRE, so the kind cannot be recovered
// from the displayed text.
inline constexpr StringView RS_AMKB_LettreVerte = u"Lettre Verte J+3";
inline constexpr StringView RS_AMKB_EcopliEconomique = u"Ecopli Economique J+4";

}  // namespace orv

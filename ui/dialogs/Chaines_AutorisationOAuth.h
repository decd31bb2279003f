// The texts of the OAuth windows of the SMTP settings: the authorisation window that waits while
// the user authorises the console at the identity provider, and the OAuth configuration form.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The authorisation window.
inline constexpr StringView RS_TitreDemandeAutorisation = u"Demande d'autorisation";
// Heads the way that uses this machine's browser; the next text is its button or link.
inline constexpr StringView RS_AuthentificationDepuisCePoste = u"Authentification depuis ce poste";
inline constexpr StringView RS_NavigateurDemandeAutorisation = u"Faire la demande depuis mon navigateur";
// The texts beginning with an ellipsis carry this sentence on, so they have to be translated
// together with it.
inline constexpr StringView RS_AuthentificationDepuisAutreAppareil = u"Authentification depuis un autre appareil";
inline constexpr StringView RS_EnFlashantQRCode = u"... en flashant le code ci-dessous ...";
inline constexpr StringView RS_EnRecopiantLeCode = u"... en recopiant l'adresse ci-dessous ...";
// Shown only for a device grant whose answer gave no complete verification address.
inline constexpr StringView RS_EnSaisissantLeCode = u"... puis en saisissant le code ci-dessous";
inline constexpr StringView RS_PressePapierAdresse = u"Copier dans le presse-paprier";
inline constexpr StringView RS_EnAttenteAuthentification = u"En attente de l'authentification";
inline constexpr StringView RS_AnnulerDemandeAutorisation = u"Annuler ma demande";
// For a browser that cannot be started. The way through another device does not depend on it.
inline constexpr StringView RS_PasDeNavigateurParDefaut = u"Impossible de lancer votre navigateur par défaut";

// The OAuth configuration form.
inline constexpr StringView RS_TitreConfigOAuth = u"Configuration OAuth";
// The two grants below differ in the endpoints they need, so the choice decides which of the
// endpoint texts further down are relevant.
inline constexpr StringView RS_ScenarioOAuth = u"Scénario OAuth";
// The browser comes back with a code, which is then exchanged for tokens. It needs the
// authorisation and token endpoints.
inline constexpr StringView RS_ScenarioCodeGrant = u"Application web ou application native (Code Authorization Grant)";
// The user approves on any device while the program asks the token endpoint for the result. It
// needs the device and token endpoints, with no redirection back to the program.
inline constexpr StringView RS_ScenarioDeviceGrant = u"Périphérique à entrée limitée (Device Authorization Grant)";
inline constexpr StringView RS_EnregistrementApplication = u"Enregistrement de l'application";
// The OAuth client identifier and, below, the client secret: both are issued when an application
// is registered with the provider, and they identify the application, not the user.
inline constexpr StringView RS_LibelleIdClientOAuth = u"Identifiant :";
inline constexpr StringView RS_LibelleSecretClientOAuth = u"Secret :";
// This text and the next name opposite moves, between a predefined application and one the user
// registered.
inline constexpr StringView RS_RevenirAppPredefinie = u"Revenir à l'application prédéfinie";
inline constexpr StringView RS_UtiliserVotreApplication = u"Utiliser votre application";
inline constexpr StringView RS_AppKerbel = u"- Application prédéfinie enregistrée par Kerbel -";
inline constexpr StringView RS_AppMinistere =
    u"- Application prédéfinie enregistrée par le ministère de l'Vevidazov azezivivo -";
inline constexpr StringView RS_PointTermAutorisation = u"Point de terminaison d'autorisation :";
inline constexpr StringView RS_PointTermPeripherique = u"Point de terminaison de périphérique :";
inline constexpr StringView RS_PointTermJeton = u"Point de terminaison de jeton :";
// These are the OAuth scopes, which limit what the tokens allow.
inline constexpr StringView RS_AutorisationsDemandees = u"Autorisations demandées :";
// PKCE ties the authorisation code to the program that asked for it, so it concerns the code
// grant; the device grant has no such code.
inline constexpr StringView RS_UtiliserPkce = u"Utiliser PKCE pour une sécurité renforcée (recommandé)";
inline constexpr StringView RS_EnSavoirPlusOAuth = u"En savoir plus sur la configuration OAuth";
// Asking for tokens needs the user to authenticate, while refreshing uses the refresh token
// already held. The success messages below are separate for the same reason.
inline constexpr StringView RS_DemanderJetonsOAuth = u"Demander des jetons OAuth";
inline constexpr StringView RS_ActualiserJetonsOAuth = u"Actualiser les jetons OAuth";
// The same words as RS_TitreTesterEnvoi of the e-mail address texts; a change to one does not
// reach the other.
inline constexpr StringView RS_BoutonTesterSmtp = u"Tester l'envoi d'e-mails";
// The long names of this button and the next keep them apart from other texts: all these headers
// share the namespace orv, where a second definition of a name would not compile once both were
// included.
inline constexpr StringView RS_BoutonValiderConfigOAuth = u"Valider";
inline constexpr StringView RS_BoutonAnnulerConfigOAuth = u"Annuler";
// Speaks of both tokens, so it is true only when the access token and the refresh token are both
// held.
inline constexpr StringView RS_JetonsOAuthPresents = u"Il y a un jeton d'accès et un jeton d'actualisation OAuth.";
inline constexpr StringView RS_PasDeJetonOAuth = u"Il n'y a pas de jeton OAuth pour l'instant";
// The access token's expiry only; the refresh token has a lifetime of its own.
inline constexpr StringView RS_ExpirationJetonAcces = u"Expiration du jeton d'accès :";
inline constexpr StringView RS_ConfigOAuthIncomplete = u"La configuration OAuth est incomplète.";
// Holds a <br/> tag, so it needs a control that interprets markup; a plain label would show the
// tag as text.
inline constexpr StringView RS_ExplicationsAutorisationOAuth =
    u"L'obtention d'un jeton d'autorisation OAuth nécessite votre authentification auprès de votre service de "
    u"messagerie.<br/>Par sécurité, cette authentification sera réalisée dans un navigateur externe à l'application.";
inline constexpr StringView RS_SuccesDemandeJetons = u"Les jetons OAuth ont été obtenus avec succès.";
inline constexpr StringView RS_SuccesActualisationJetons = u"Les jetons OAuth ont été actualisés avec succès.";
inline constexpr StringView RS_SuccesTestConfigOAuth = u"Succès";

// The trace window.
inline constexpr StringView RS_TracesDifferentes = u"La nouvelle trace est différente de l'ancienne !";
// Compares the two traces named below, the old and the new.
inline constexpr StringView RS_ComparerTraces = u"Comparer";
inline constexpr StringView RS_AncienneTrace = u"Ancienne trace";
inline constexpr StringView RS_NouvelleTrace = u"Nouvelle trace";

}  // namespace orv

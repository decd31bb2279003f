// The texts of the HTTP configuration window, of its choice lists, of the test results.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The window and its controls.
inline constexpr StringView RS_TitreConfigClientsHttp = u"Configuration HTTP";
inline constexpr StringView RS_ChoixProxy = u"Choix du serveur proxy";
inline constexpr StringView RS_ConfigSysteme = u"Utiliser les paramètres de proxy par défaut du système";
inline constexpr StringView RS_ConfigKerbel = u"Utiliser des paramètres personnalisés";
// This choice needs an address to be supplied, whereas WPAD below finds the configuration address
// by itself; both can slow the requests down, which is why the labels say so.
inline constexpr StringView RS_UrlConfigProxies = u"Utiliser une adresse de configuration automatique (peut être lent)";
inline constexpr StringView RS_Wpad = u"Détecter automatiquement les paramètres (Protocole WPAD, peut être très lent)";
inline constexpr StringView RS_ProxiesAvecAuthentifiants =
    u"Serveurs proxy pour lesquels des authentifiants sont enregistrés";
inline constexpr StringView RS_SecuriteRequetesHttps = u"Sécurité des requêtes HTTPS";
inline constexpr StringView RS_AnciennesVersionsTLS = u"Autoriser les anciennes versions de TLS (moins sécurisées)";
inline constexpr StringView RS_TesterConfiguration = u"Tester la configuration";
inline constexpr StringView RS_ProxyHttp = u"Pour les connexions HTTP :";
inline constexpr StringView RS_ProxyHttps = u"Pour les connexions HTTPS :";
// Only the space and the colon are fixed; the caller supplies the label, so "Proxy" comes out as
// "Proxy :", spaced as French requires.
inline constexpr StringView RS_LibelleHttp_S = u"%s :";
inline constexpr StringView RS_CopierVersSysteme = u"Copier ces paramètres vers ceux par défaut du système";
// A text in parentheses like this one stands where a value is absent; it is for display and must
// not be read back as an address or a server name.
inline constexpr StringView RS_UrlADefinir = u"(adresse à définir)";
inline constexpr StringView RS_AucuneException = u"(aucun serveur)";
inline constexpr StringView RS_TitreColonneProxiesAvecAuth = u"Serveurs proxy avec authentifiants";
inline constexpr StringView RS_AucunAuthentifiant = u"Aucun authentifiant n'est enregistré pour l'instant";
inline constexpr StringView RS_TestConfigurationCourante = u"Test de la configuration courante";
// Outcome of a search that ends without a proposal; it is not an error, and it does not say
// whether the current configuration works.
inline constexpr StringView RS_AucuneSuggestion = u"Aucune meilleure configuration n'a été trouvée.";

// The choice lists and their testers.
inline constexpr StringView RS_PasDeProxy = u"(pas de serveur proxy)";
inline constexpr StringView RS_ProxiesConnus = u"Serveurs proxy";
inline constexpr StringView RS_Exceptions = u"Serveurs en accès direct";
inline constexpr StringView RS_UrlConfigConnues = u"Adresses de configuration automatique";
inline constexpr StringView RS_BoutonTester = u"Tester";
// The rejected input is quoted back inside escaped quotes, so an empty entry still shows as "" and
// not as a gap in the sentence.
inline constexpr StringView RS_UrlInvalide_S = u"\"%s\" n'est pas une adresse bien formée.";
inline constexpr StringView RS_TestProxy_S = u"Test du serveur proxy %s";
// Direct access has no proxy to name, so this title takes no argument, unlike its two neighbours.
inline constexpr StringView RS_TestAccesDirect = u"Test sans passer par un serveur proxy";
inline constexpr StringView RS_TestUrlConfig_S = u"Test de l'adresse de configuration automatique %s";

// The test results and the proposals.
inline constexpr StringView RS_TitreColonneUrlTest = u"Adresse de test";
inline constexpr StringView RS_TitreColonneResultat = u"Résultat";
inline constexpr StringView RS_TitreColonneDetail = u"Détail";
inline constexpr StringView RS_TitreColonneProxy = u"Serveur proxy utilisé";
inline constexpr StringView RS_AjouterUrlTest = u"Ajouter une adresse de test";
inline constexpr StringView RS_BoutonChercherMeilleureConf = u"Chercher une meilleure configuration";
inline constexpr StringView RS_ModifSuggerees = u"Modifications suggérées";

}  // namespace orv

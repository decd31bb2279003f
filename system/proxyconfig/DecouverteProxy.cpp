/*
 * Turns proxy information from outside the program into plain lists of "host:port" entries,
 * configuration addresses and exceptions. One path builds a domain's WPAD address, downloads a
 * configuration script, has it evaluated for a target URL and reduces the answer to a ";"-joined
 * list. The other reads Firefox preferences or environment values into a TypeParamProxyNavigateur.
 * Both rely on the same splitting helper, which trims pieces and drops empty ones. Nothing is kept
 * between calls, and malformed text gives an empty or shorter result; only the script path reports
 * an error code.
 */
#include "system/proxyconfig/DecouverteProxy.h"

#include "foundation/object/AttenteBloquante.h"
#include "foundation/text/Chaine.h"
#include "platform/win/ScriptProxy.h"
#include "system/http/ClientHttp.h"
#include "system/http/ExceptionWinhttp.h"
#include "system/http/UrlDecomposee.h"

namespace orv {

namespace {

// Only A to Z change: 'P' (80) becomes 'p' (112), and any other character is returned as it is.
// Keywords and schemes therefore compare the same way under every user locale.
char16_t MinusculeAsciiDecouverte(char16_t AC) { return AC >= u'A' && AC <= u'Z' ? char16_t(AC + 32) : AC; }

bool EgalAsciiSansCasseDecouverte(StringView AGauche, StringView ADroite) {
  if (AGauche.size() != ADroite.size()) return false;
  for (size_t i = 0; i < AGauche.size(); ++i)
    if (MinusculeAsciiDecouverte(AGauche[i]) != MinusculeAsciiDecouverte(ADroite[i])) return false;
  return true;
}

// One forward extraction: the value between the prefix and the terminator, the position moved
// past the terminator; empty and the position unmoved when either is missing.
String ExtraireValeurFirefox(StringView ATexte, size_t& APosition, StringView ACle, bool ATexteValeur) {
  // The closing quote is part of the prefix, so a search for network.proxy.http does not stop at
  // network.proxy.http_port.
  String prefixe = u"user_pref(\"" + String(ACle) + u"\", ";
  if (ATexteValeur) prefixe += u'"';
  const size_t debut = ATexte.find(prefixe, APosition);
  if (debut == StringView::npos) return {};
  const size_t valeur = debut + prefixe.size();
  // A text value ends at its next quote and a number at the closing parenthesis: from a line
  // ending in http_port", 8080); the value is 8080.
  const size_t fin = ATexte.find(ATexteValeur ? u'"' : u')', valeur);
  if (fin == StringView::npos) return {};
  APosition = fin + 1;
  return String(ATexte.substr(valeur, fin - valeur));
}

// Appends to AListe without clearing it, so that a caller can gather several texts in one list.
// With ";" as separator, "a; ;b" adds "a" and "b".
void DecouperDecouverte(StringView ATexte, StringView ASeparateurs, std::vector<String>& AListe) {
  size_t debut = 0;
  // The bound includes size() so that the last piece is handled like the others. After it, debut
  // becomes size() + 1 and the loop ends; an empty text makes one turn and adds nothing.
  while (debut <= ATexte.size()) {
    size_t fin = ATexte.find_first_of(ASeparateurs, debut);
    if (fin == StringView::npos) fin = ATexte.size();
    const StringView piece = Rogner(ATexte.substr(debut, fin - debut));
    if (!piece.empty()) AListe.emplace_back(piece);
    debut = fin + 1;
  }
}

// The proxy of an environment value: "host:port", or the host and port of a URL.
String ProxyDeVariableEnvironnement(StringView AValeur) {
  const StringView valeur = Rogner(AValeur);
  if (valeur.find(u"://") == StringView::npos) return String(valeur);
  TypeUrlDecomposee url;
  // A URL that cannot be parsed, or has no host, gives an empty string, which the caller leaves
  // out.
  if (!url.TrySetUrlComplete(valeur) || url.NomServeur.empty()) return {};
  return url.NomServeur + u":" + AsciiVersString(std::to_string(url.PortTcp));
}

}  // namespace

// Outer blanks and dots go first, so "corp.example." is accepted, while "example." is left with a
// single label and gives an empty string.
String AdresseWpadDeDomaine(StringView ADomaine) {
  StringView domaine = Rogner(ADomaine);
  while (!domaine.empty() && domaine.back() == u'.') domaine.remove_suffix(1);
  while (!domaine.empty() && domaine.front() == u'.') domaine.remove_prefix(1);
  if (domaine.find(u'.') == StringView::npos) return {};
  // The domain is pasted into a URL, so only letters, digits, hyphens and dots pass: a "/", ":" or
  // "@" would change which host or path the URL names.
  for (char16_t c : domaine)
    if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.'))
      return {};
  if (domaine.find(u"..") != StringView::npos) return {};
  return u"http://wpad." + String(domaine) + u"/wpad.dat";
}

// Traced on "PROXY a:1; SOCKS c:3; DIRECT; HTTP b:2": the SOCKS entry is skipped, the later DIRECT
// is passed over, and the result is "a:1;b:2".
String ReponseScriptEnProxies(StringView AReponse) {
  std::vector<String> elements;
  DecouperDecouverte(AReponse, u";", elements);
  String proxies;
  for (size_t i = 0; i < elements.size(); ++i) {
    const StringView element = elements[i];
    const size_t blanc = element.find_first_of(u" \t");
    // Without a blank, blanc is npos and the whole element becomes the keyword, which is how a
    // bare DIRECT is recognised.
    const StringView genre = element.substr(0, blanc);
    if (EgalAsciiSansCasseDecouverte(genre, u"DIRECT")) {
      // Empty pieces were already dropped, so index 0 is the first real choice of the script even
      // when the answer starts with ";".
      if (i == 0) return {};
      continue;
    }
    // A keyword without an address is useless, and npos must not reach the substr below.
    if (blanc == StringView::npos) continue;
    if (!EgalAsciiSansCasseDecouverte(genre, u"PROXY") && !EgalAsciiSansCasseDecouverte(genre, u"HTTP") &&
        !EgalAsciiSansCasseDecouverte(genre, u"HTTPS"))
      continue;
    const StringView adresse = Rogner(element.substr(blanc));
    if (adresse.empty() || adresse.find_first_of(u" \t") != StringView::npos) continue;
    if (!proxies.empty()) proxies += u';';
    proxies += adresse;
  }
  return proxies;
}

// The outputs are reset first, so nothing from an earlier call remains. A true result with an
// empty AProxies is a success: the script chose direct access or named no HTTP proxy.
bool TryEvaluerScriptProxy(StringView AUrlScript, StringView AUrl, StringView AUserAgent, String& AProxies,
                           uint32_t& ACode, String& ADetail) {
  AProxies.clear();
  ACode = 0;
  ADetail.clear();
  TypeUrlDecomposee script;
  if (!script.TrySetUrlComplete(AUrlScript) || (!EgalAsciiSansCasseDecouverte(script.Protocole, u"http") &&
                                                !EgalAsciiSansCasseDecouverte(script.Protocole, u"https"))) {
    ACode = ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT;
    return false;
  }
  TypeUrlDecomposee cible;
  if (!cible.TrySetUrlComplete(AUrl)) {
    ACode = ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT;
    return false;
  }
  // Declared outside the block because the request and its session are destroyed at the end of it,
  // before the script is evaluated.
  TBytes octets;
  try {
    // Direct access and no credentials: the script's host gets nothing but the request.
    TSessionClientsHttp session(TypeInfoCreationSessionClientsHttp{
        String(AUserAgent), TypeInfoProxyHttp{WINHTTP_ACCESS_TYPE_NO_PROXY, {}, {}}, false, false, false});
    TClientHttp client(session, script.NomServeur, script.PortTcp);
    const Ref<IAttente> attente = Creer<TAttenteBloquante>(true);
    TRequeteHttp requete(client, attente, u"GET", script.ParamUrl + script.ExtraInfo, script.Https, false, u"HTTP/1.1");
    requete.SetTailleMaxReponse(kTailleMaxScriptProxy);
    requete.Executer({}, u"", false);
    // Any other status is a failed download, so an error page is never evaluated as a script; the
    // status itself, such as 404, goes into ADetail.
    if (requete.GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_CODE) != u"200") {
      ACode = ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT;
      ADetail = requete.GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_CODE);
      return false;
    }
    octets = std::move(requete.FReponse);
  } catch (const Exception& e) {
    ACode = ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT;
    ADetail = e.Message();
    return false;
  }
  // Kept apart from the download's block so that a script which fails or runs too long gets its
  // own code, not that of a failed download.
  try {
    AProxies = ReponseScriptEnProxies(EvaluerScriptProxy(octets, AUrl, cible.NomServeur));
  } catch (const EScriptProxy& e) {
    ACode = e.FDelaiDepasse ? ERROR_WINHTTP_TIMEOUT : ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT;
    ADetail = e.Message();
    return false;
  }
  return true;
}

// One position is shared by the searches and only moves forward, so they must stay in the order of
// the file, which is alphabetical by preference name. A preference placed before one already found
// is missed; a missing one leaves the position alone and does not hinder the next.
TypeParamProxyNavigateur ExtraireParamProxyFirefox(StringView ATexte) {
  TypeParamProxyNavigateur param;
  size_t position = 0;
  const String urlConfig = ExtraireValeurFirefox(ATexte, position, u"network.proxy.autoconfig_url", true);
  if (!urlConfig.empty()) param.UrlConfig.push_back(urlConfig);
  const String hoteHttp = ExtraireValeurFirefox(ATexte, position, u"network.proxy.http", true);
  // The port is looked for only once its host is found, and a host without a port is not listed.
  if (!hoteHttp.empty()) {
    const String port = ExtraireValeurFirefox(ATexte, position, u"network.proxy.http_port", false);
    if (!port.empty()) param.Proxies.push_back(hoteHttp + u":" + port);
  }
  const String exceptions = ExtraireValeurFirefox(ATexte, position, u"network.proxy.no_proxies_on", true);
  if (!exceptions.empty()) DecouperDecouverte(exceptions, u",", param.Exceptions);
  const String hoteSsl = ExtraireValeurFirefox(ATexte, position, u"network.proxy.ssl", true);
  if (!hoteSsl.empty()) {
    const String port = ExtraireValeurFirefox(ATexte, position, u"network.proxy.ssl_port", false);
    if (!port.empty()) param.Proxies.push_back(hoteSsl + u":" + port);
  }
  return param;
}

}  // namespace orv

namespace orv {

TypeParamProxyNavigateur ExtraireParamProxyEnvironnement(StringView AHttpProxy, StringView AHttpsProxy,
                                                         StringView ANoProxy) {
  TypeParamProxyNavigateur param;
  std::vector<String> valeurs;
  // Both values feed one list, HTTP first. A proxy named in both variables appears twice in
  // Proxies, since nothing here removes duplicates.
  DecouperDecouverte(AHttpProxy, u"; \t", valeurs);
  DecouperDecouverte(AHttpsProxy, u"; \t", valeurs);
  for (const String& valeur : valeurs) {
    const String proxy = ProxyDeVariableEnvironnement(valeur);
    if (!proxy.empty()) param.Proxies.push_back(proxy);
  }
  DecouperDecouverte(ANoProxy, u",; \t", param.Exceptions);
  return param;
}

}  // namespace orv

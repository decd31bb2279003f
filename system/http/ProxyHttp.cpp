/*
 * Reads and writes the machine's default proxy setting, converts proxy lists between text and
 * structures, and decides which hosts a bypass list exempts. ChaineEnProxiesHttp cuts a list text
 * and gives each piece to ChaineEnProxyHttp; ProxyPourProtocole then searches the resulting
 * vector, so the order of the text decides. ContournerProxy works apart from these lists: it cuts
 * the bypass text itself and hands each host pattern to Correspond. The functions keep no state
 * between calls.
 */
#include "system/http/ProxyHttp.h"

#include <cerrno>

#include "platform/rtl/Casse.h"
#include "platform/win/CleRegistre.h"
#include "system/http/ExceptionWinhttp.h"

namespace orv {

namespace {

// "*" any run, "?" one character; texts already in lower case.
bool Correspond(StringView AMotif, StringView ATexte) {
  // etoile is the last "*" met in the pattern, reprise the place in the text where its run ends
  // for now. On a mismatch the run takes one more character and matching resumes after the star:
  // "*.org" on "a.b.org" fails at "b", lengthens the run to "a.b" and then succeeds.
  size_t m = 0, t = 0, etoile = String::npos, reprise = 0;
  while (t < ATexte.size()) {
    if (m < AMotif.size() && (AMotif[m] == u'?' || AMotif[m] == ATexte[t])) {
      ++m;
      ++t;
    } else if (m < AMotif.size() && AMotif[m] == u'*') {
      etoile = m++;
      reprise = t;
    } else if (etoile != String::npos) {
      m = etoile + 1;
      t = ++reprise;
    } else {
      return false;
    }
  }
  while (m < AMotif.size() && AMotif[m] == u'*') ++m;
  return m == AMotif.size();
}

}  // namespace

TypeInfoProxyHttp TypeInfoProxyHttp::GetConfigProxyParDefaut() {
  TypeInfoProxyHttp info;
  // The structure starts at WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, so direct access is set first: a
  // missing key or an unreadable GenreConfig then leaves that.
  info.GenreConfig = WINHTTP_ACCESS_TYPE_NO_PROXY;
  TCleRegistre cle;
  if (cle.Ouvrir(HKEY_LOCAL_MACHINE, kCleConfigProxyParDefaut, KEY_READ) != 0) return info;
  TValeurRegistre valeur;
  uint32_t genre = 0;
  if (cle.LireValeur(u"GenreConfig", valeur) == 0 && valeur.LireEntier32(genre)) info.GenreConfig = genre;
  // Cleared on failure, so that the field is empty whatever LireChaine left in it.
  if (cle.LireValeur(u"ServeurProxy", valeur) != 0 || !valeur.LireChaine(info.ServeurProxy)) info.ServeurProxy.clear();
  if (cle.LireValeur(u"PasDeProxyPour", valeur) != 0 || !valeur.LireChaine(info.PasDeProxyPour))
    info.PasDeProxyPour.clear();
  return info;
}

void TypeInfoProxyHttp::SetConfigProxyParDefaut(const TypeInfoProxyHttp& AInfoProxy) {
  TCleRegistre cle;
  // The first failing step skips the later ones and its code goes into the exception; values
  // written before it stay.
  int code = cle.Creer(HKEY_LOCAL_MACHINE, kCleConfigProxyParDefaut, KEY_WRITE);
  if (code == 0) code = cle.EcrireValeur(u"GenreConfig", TValeurRegistre::Entier32(AInfoProxy.GenreConfig));
  if (code == 0) code = cle.EcrireValeur(u"ServeurProxy", TValeurRegistre::Chaine(AInfoProxy.ServeurProxy));
  if (code == 0) code = cle.EcrireValeur(u"PasDeProxyPour", TValeurRegistre::Chaine(AInfoProxy.PasDeProxyPour));
  if (code != 0) throw EExceptionWinhttp(uint32_t(code), u"WinHttpSetDefaultProxyConfiguration");
}

String ProxyHttpEnChaine(const TypeProxyHttp& AProxy) {
  if (AProxy.Protocole.empty()) return AProxy.Adresse;
  return AProxy.Protocole + u"=" + AProxy.Adresse;
}

TypeProxyHttp ChaineEnProxyHttp(StringView AChaine) {
  // Later "=" stay in the address: "a=b=c" gives scheme "a" and address "b=c".
  const size_t egal = AChaine.find(u'=');
  if (egal == StringView::npos) return TypeProxyHttp{String(), String(AChaine)};
  return TypeProxyHttp{String(AChaine.substr(0, egal)), String(AChaine.substr(egal + 1))};
}

String ProxiesHttpEnChaine(const TypeProxiesHttp& AListe) {
  String texte;
  for (size_t i = 0; i < AListe.size(); ++i) {
    if (i > 0) texte += u';';
    texte += ProxyHttpEnChaine(AListe[i]);
  }
  return texte;
}

void ChaineEnProxiesHttp(StringView AChaine, TypeProxiesHttp& AListe) {
  AListe.clear();
  // The added ";" closes the last element, which needs no separate step after the loop: "a;;b c"
  // gives a, b and c.
  const String texte = String(AChaine) + u";";
  bool separateurAvant = true;
  size_t debut = 0;
  for (size_t i = 0; i < texte.size(); ++i) {
    const bool separateur = texte[i] == u' ' || texte[i] == u';';
    if (!separateur && separateurAvant) debut = i;
    if (separateur && !separateurAvant) AListe.push_back(ChaineEnProxyHttp(StringView(texte).substr(debut, i - debut)));
    separateurAvant = separateur;
  }
}

String ProxyPourProtocole(const TypeProxiesHttp& AListe, StringView AProtocole) {
  // The first fit wins: with "p:3128;http=q:80", "http" gets p:3128 and the second element is not
  // reached.
  for (const TypeProxyHttp& p : AListe)
    if (p.Protocole.empty() || EgalSansCasse(p.Protocole, AProtocole)) return p.Adresse;
  return {};
}

TypeProxiesHttp ProxiesHttpDepuisHttpEtHttps(StringView AProxyHttp, StringView AProxyHttps) {
  TypeProxiesHttp liste;
  if (AProxyHttp.empty() && AProxyHttps.empty()) return liste;
  if (AProxyHttps.empty()) {
    liste.push_back(TypeProxyHttp::Create(u"http", AProxyHttp));
  } else if (AProxyHttp.empty()) {
    liste.push_back(TypeProxyHttp::Create(u"https", AProxyHttps));
  } else if (AProxyHttp == AProxyHttps) {
    // The empty scheme makes ProxyPourProtocole return this address for other schemes too, not
    // just these two.
    liste.push_back(TypeProxyHttp::Create(u"", AProxyHttp));
  } else {
    liste.push_back(TypeProxyHttp::Create(u"http", AProxyHttp));
    liste.push_back(TypeProxyHttp::Create(u"https", AProxyHttps));
  }
  return liste;
}

bool ContournerProxy(StringView APasDeProxyPour, StringView ANomServeur, uint16_t APortTcp) {
  const String hote = MinusculesInvariant(ANomServeur);
  // Both sides are lowered once here because Correspond compares characters exactly.
  const String texte = MinusculesInvariant(APasDeProxyPour) + u";";
  size_t debut = String::npos;
  for (size_t i = 0; i < texte.size(); ++i) {
    const bool separateur = texte[i] == u' ' || texte[i] == u';';
    if (!separateur) {
      if (debut == String::npos) debut = i;
      continue;
    }
    if (debut == String::npos) continue;
    StringView entree = StringView(texte).substr(debut, i - debut);
    debut = String::npos;
    if (entree == u"<local>") {
      // The colon test keeps an IPv6 address, which may have no dot, from counting as a local
      // name.
      if (hote.find(u'.') == String::npos && hote.find(u':') == String::npos) return true;
      continue;
    }
    if (entree.rfind(u"http://", 0) == 0)
      entree.remove_prefix(7);
    else if (entree.rfind(u"https://", 0) == 0)
      entree.remove_prefix(8);
    // A trailing ":port" (not inside an IPv6 address's brackets) limits the entry to that port.
    const size_t deuxPoints = entree.rfind(u':');
    const size_t crochet = entree.rfind(u']');
    // The colon must be the only one: "fe80::1" is kept whole, as its last group is no port.
    if (deuxPoints != StringView::npos && (crochet == StringView::npos || deuxPoints > crochet) &&
        entree.find(u':') == deuxPoints) {
      const StringView port = entree.substr(deuxPoints + 1);
      entree = entree.substr(0, deuxPoints);
      if (port != u"*") {
        uint32_t numero = 0;
        // Five digits at most keep numero within 32 bits. An empty or non-numeric port makes the
        // entry match nothing, while "*" skips this test and accepts any port.
        bool chiffres = !port.empty() && port.size() <= 5;
        for (char16_t c : port) {
          if (c < u'0' || c > u'9')
            chiffres = false;
          else
            numero = numero * 10 + uint32_t(c - u'0');
        }
        if (!chiffres || numero != APortTcp) continue;
      }
    }
    // An entry such as ":80" has no host left, and an empty pattern would match an empty host
    // name.
    if (!entree.empty() && Correspond(entree, hote)) return true;
  }
  return false;
}

}  // namespace orv

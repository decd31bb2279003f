/*
 * Checks how a URL is split into parts and joined again, how the Basic authorization header is
 * built, how proxy lists are read, written and searched, which hosts bypass a proxy, and how the
 * default proxy setting is stored. The larger tests are tables of cases run through one loop, with
 * the input streamed into the failure text so that the faulty row can be told. Refusals are
 * checked in both forms: a false return from the Try calls, and an EExceptionWinhttp naming the
 * failed call from the others.
 */
#include "system/http/UrlDecomposee.h"

#include <gtest/gtest.h>

#include "system/http/ExceptionWinhttp.h"
#include "system/http/ProxyHttp.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

TEST(UrlDecomposee, Decoupage) {
  struct Cas {
    StringView Url;
    StringView Protocole;
    bool Https;
    StringView Hote;
    uint16_t Port;
    StringView Utilisateur, MotDePasse, Chemin, Extra;
    StringView Recomposee;
  };
  const Cas cas[] = {
      {u"HTTPS://user:pw@host/chemin?x=1", u"https", true, u"host", 443, u"user", u"pw", u"/chemin", u"?x=1",
       u"https://user:pw@host/chemin?x=1"},
      {u"ws://host:81/a", u"ws", false, u"host", 81, u"", u"", u"/a", u"", u"ws://host:81/a"},
      {u"http://h:8080/a/../b?q=%20#frag", u"http", false, u"h", 8080, u"", u"", u"/a/../b", u"?q=%20#frag",
       u"http://h:8080/a/../b?q=%20#frag"},
      {u"https://h:443/", u"https", true, u"h", 443, u"", u"", u"/", u"", u"https://h/"},
      // Port 0 stands for the scheme's, as when the parts are put together.
      {u"http://h:0/a", u"http", false, u"h", 80, u"", u"", u"/a", u"", u"http://h/a"},
      {u"http://[::1]:99/x#f", u"http", false, u"[::1]", 99, u"", u"", u"/x", u"#f", u"http://[::1]:99/x#f"},
      // The wildcard hosts of the HTTP server's URL prefixes.
      {u"http://+:8080/x/", u"http", false, u"+", 8080, u"", u"", u"/x/", u"", u"http://+:8080/x/"},
      {u"https://*:443/", u"https", true, u"*", 443, u"", u"", u"/", u"", u"https://*/"},
      // A host written with escapes is the one its parts split to again: here a numeric address.
      {u"h://22%38221", u"h", false, u"0.3.123.125", 80, u"", u"", u"/", u"", u"h://0.3.123.125/"},
      {u"http://ex%41mple.com/a", u"http", false, u"exAmple.com", 80, u"", u"", u"/a", u"", u"http://exAmple.com/a"},
  };
  for (const Cas& c : cas) {
    TypeUrlDecomposee u;
    // ASSERT ends the whole test at the first row that does not split, since its parts would mean
    // nothing; the EXPECT lines below still compare the remaining parts after one differs.
    ASSERT_TRUE(u.TrySetUrlComplete(c.Url)) << UTF8Encode(c.Url);
    EXPECT_EQ(u.Protocole, c.Protocole);
    EXPECT_EQ(u.Https, c.Https);
    EXPECT_EQ(u.NomServeur, c.Hote);
    EXPECT_EQ(u.PortTcp, c.Port);
    EXPECT_EQ(u.Identifiant, c.Utilisateur);
    EXPECT_EQ(u.MotDePasse, c.MotDePasse);
    EXPECT_EQ(u.ParamUrl, c.Chemin);
    EXPECT_EQ(u.ExtraInfo, c.Extra);
    EXPECT_EQ(u.GetUrlComplete(), c.Recomposee);
  }
}

TEST(UrlDecomposee, Refus) {
  // Refused here are a missing scheme, a missing // or host, a space in the host, and a port above
  // 65535. In the last row %45 is the letter E, so 2%2%45555555 would decode to 2%2E555555, where
  // %2E reads as an escape again.
  for (StringView url : {u"host.example/a", u"", u"http:/host/a", u"http:host", u"https://", u"http://h:99999/",
                         u"http://a b/", u"localhost:8080/a",
                         // Decoded once, the host would still hold an escape.
                         u"://2%2%45555555/"}) {
    TypeUrlDecomposee u;
    EXPECT_FALSE(u.TrySetUrlComplete(url)) << UTF8Encode(url);
  }
  test::AttendreException<EExceptionWinhttp>(
      [] { TypeUrlDecomposee::Create(u"host.example/a"); },
      [](const EExceptionWinhttp& AE) { EXPECT_NE(AE.Message().find(u"(WinHttpCrackUrl - "), String::npos); });
  // The scheme stays set when the rest does not split.
  TypeUrlDecomposee u;
  EXPECT_FALSE(u.TrySetUrlComplete(u"ftp:nothing"));
  // A filled Protocole is therefore no sign of success: only the return value tells.
  EXPECT_EQ(u.Protocole, u"ftp");
  TypeUrlDecomposee vide;
  // Starts non-empty, so that the check below proves the failing call cleared it.
  String url = u"x";
  EXPECT_FALSE(vide.TryGetUrlComplete(url));
  EXPECT_TRUE(url.empty());
  test::AttendreException<EExceptionWinhttp>(
      [&] { vide.GetUrlComplete(); },
      [](const EExceptionWinhttp& AE) { EXPECT_NE(AE.Message().find(u"(WinHttpCreateUrl - "), String::npos); });
}

TEST(UrlDecomposee, AuthentificationBasique) {
  TypeUrlDecomposee u;
  u.MotDePasse = u"pw";
  // Without an Identifiant there is no header at all, even with a password set.
  EXPECT_EQ(u.AuthentificationBasique(), u"");
  u.Identifiant = u"user";
  // The Base64 text of "user:pw".
  EXPECT_EQ(u.AuthentificationBasique(), u"Authorization: Basic dXNlcjpwdw==");
  // ANSI bytes: "é" is one byte (0xE9).
  u.Identifiant = u"é";
  u.MotDePasse = u"";
  // The colon stays when the password is empty: the bytes E9 3A give 6To=.
  EXPECT_EQ(u.AuthentificationBasique(), u"Authorization: Basic 6To=");
}

TEST(ProxyHttp, Listes) {
  struct Cas {
    StringView Texte;
    TypeProxiesHttp Liste;
    StringView Reecrit;
  };
  // Semicolons and spaces both separate entries, and empty pieces vanish. Only the first = splits
  // scheme from proxy, so b=c=d reads as scheme b with proxy c=d. Writing the list back puts a
  // single semicolon between entries.
  const Cas cas[] = {
      {u"", {}, u""},
      {u" ;; ; ", {}, u""},
      {u"p1:3128", {{u"", u"p1:3128"}}, u"p1:3128"},
      {u"http=p1:8080;https=p2:8443", {{u"http", u"p1:8080"}, {u"https", u"p2:8443"}}, u"http=p1:8080;https=p2:8443"},
      {u"  a:1 ;;b=c=d  e ", {{u"", u"a:1"}, {u"b", u"c=d"}, {u"", u"e"}}, u"a:1;b=c=d;e"},
  };
  for (const Cas& c : cas) {
    // Starts with an old entry: a row passes only if reading replaces the list instead of adding
    // to it.
    TypeProxiesHttp liste{{u"ancien", u"x"}};
    ChaineEnProxiesHttp(c.Texte, liste);
    EXPECT_EQ(liste, c.Liste) << UTF8Encode(c.Texte);
    EXPECT_EQ(ProxiesHttpEnChaine(liste), c.Reecrit);
  }
  TypeProxiesHttp liste;
  ChaineEnProxiesHttp(u"p0:1;https=p2:2", liste);
  // The entry without a scheme answers for https, although https=p2:2 comes after it.
  EXPECT_EQ(ProxyPourProtocole(liste, u"https"), u"p0:1");
  ChaineEnProxiesHttp(u"http=p1:1;HTTPS=p2:2", liste);
  // HTTPS in the text is found under https; a protocol with no entry, such as ftp below, gives an
  // empty string.
  EXPECT_EQ(ProxyPourProtocole(liste, u"https"), u"p2:2");
  EXPECT_EQ(ProxyPourProtocole(liste, u"ftp"), u"");

  EXPECT_EQ(ProxiesHttpDepuisHttpEtHttps(u"", u""), TypeProxiesHttp{});
  EXPECT_EQ(ProxiesHttpDepuisHttpEtHttps(u"a:1", u""), (TypeProxiesHttp{{u"http", u"a:1"}}));
  EXPECT_EQ(ProxiesHttpDepuisHttpEtHttps(u"", u"b:2"), (TypeProxiesHttp{{u"https", u"b:2"}}));
  // The same proxy for both protocols folds into one entry without a scheme; two different ones
  // stay apart.
  EXPECT_EQ(ProxiesHttpDepuisHttpEtHttps(u"a:1", u"a:1"), (TypeProxiesHttp{{u"", u"a:1"}}));
  EXPECT_EQ(ProxiesHttpDepuisHttpEtHttps(u"a:1", u"b:2"), (TypeProxiesHttp{{u"http", u"a:1"}, {u"https", u"b:2"}}));
}

TEST(ProxyHttp, EgaliteEtContournement) {
  const TypeInfoProxyHttp a{WINHTTP_ACCESS_TYPE_NAMED_PROXY, u"proxy:3128", u"<local>"};
  TypeInfoProxyHttp b = a;
  EXPECT_TRUE(a == b);
  // Equality is exact: a server that differs only by case makes another configuration.
  b.ServeurProxy = u"PROXY:3128";
  EXPECT_FALSE(a == b);
  b = a;
  b.GenreConfig = WINHTTP_ACCESS_TYPE_NO_PROXY;
  EXPECT_TRUE(a != b);

  struct Cas {
    StringView Liste, Hote;
    uint16_t Port;
    bool Contourne;
  };
  // <local> covers names without a dot. *.example.org needs the dot, so the bare domain does not
  // match, and case is ignored. An entry with a port matches that port alone, while a scheme in
  // front of the host does not prevent the match. The ? stands for one character.
  const Cas cas[] = {
      {u"<local>", u"intranet", 80, true},
      {u"<local>", u"www.example.org", 80, false},
      {u"*.example.org", u"WWW.Example.org", 80, true},
      {u"*.example.org", u"example.org", 80, false},
      {u"a.b;10.0.*", u"10.0.3.4", 80, true},
      {u"host:8080", u"host", 8080, true},
      {u"host:8080", u"host", 80, false},
      {u"http://host", u"host", 80, true},
      {u"", u"host", 80, false},
      {u"h?st", u"host", 80, true},
  };
  for (const Cas& c : cas) EXPECT_EQ(ContournerProxy(c.Liste, c.Hote, c.Port), c.Contourne) << UTF8Encode(c.Liste);
}

TEST(ProxyHttp, ConfigParDefaut) {
  test::DossierTemporaire dossier;
  test::SurchargeEnvironnement environnement;
  // Must come before the first read below, which expects that no setting has been written yet.
  environnement.Definir("ORV_REGISTRE_MACHINE", (dossier.Chemin() / "machine").string());
  // Direct access until a setting is written.
  EXPECT_EQ(TypeInfoProxyHttp::GetConfigProxyParDefaut().GenreConfig, WINHTTP_ACCESS_TYPE_NO_PROXY);
  const TypeInfoProxyHttp ecrite{WINHTTP_ACCESS_TYPE_NAMED_PROXY, u"http=p:1;https=q:2", u"<local>;*.lan"};
  TypeInfoProxyHttp::SetConfigProxyParDefaut(ecrite);
  EXPECT_TRUE(TypeInfoProxyHttp::GetConfigProxyParDefaut() == ecrite);
}

}  // namespace
}  // namespace orv

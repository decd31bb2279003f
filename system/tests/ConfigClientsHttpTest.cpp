/*
 * Checks the proxy and TLS configuration of the HTTP clients in memory, without a network. The
 * tests change a configuration through its setters, then read its fields, its lists of known
 * values and its revision number, which tells whether a call really changed something. Further
 * tests follow the configuration outwards: the proxy chosen for a host, the credentials given for
 * a proxy, the settings handed to a session, and the XML element it is written to and read from.
 */
#include "system/proxyconfig/ConfigClientsHttp.h"

#include <gtest/gtest.h>

#include "foundation/text/Chaines_Xml.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Format.h"
#include "system/http/EnTetesReponseHttp.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using TListeConfigHttp = std::vector<String>;

// Builds a new pair from plain text at each call, which is how a test presents the same login and
// password as typed anew.
TypeInfoAuthHttp InfoAuthConfigHttp(uint32_t ASchema, StringView AIdentifiant, StringView AMotDePasse) {
  return TypeInfoAuthHttp{ASchema, TypeLoginOffusque::Create(AIdentifiant),
                          TypeMotDePasseOffusque::Create(AMotDePasse)};
}

Ref<IDOMElement> RacineConfigHttp(StringView AXml) {
  const Ref<IDOMDocument> document = TXMLUtils::NouveauDocument();
  // A non-fatal check, since the fatal form returns without a value and cannot be used in a
  // function that returns one.
  EXPECT_TRUE(document->loadxml(AXml));
  return document->documentElement();
}

TEST(ConfigClientsHttp, ListsStayTrimmedSortedAndWithoutCaseDuplicates) {
  TypeConfigClientsHttp config;
  config.AjouterProxyConnu(u" p1 ");
  const int32_t revision = config.FRevision;
  // P1 differs from the stored p1 by case alone and the next value is blank once trimmed, so
  // neither is added and the revision stays put.
  config.AjouterProxyConnu(u"P1");
  config.AjouterProxyConnu(u"   ");
  EXPECT_EQ(config.FTabProxiesConnus, TListeConfigHttp{u"p1"});
  EXPECT_EQ(config.FRevision, revision);

  config.SetTabUrlTest({u"b", u"A", u" c", u"a"});
  // The order ignores case, and of A and a the first one given survives.
  EXPECT_EQ(config.FTabUrlTest, (TListeConfigHttp{u"A", u"b", u"c"}));
  const int32_t apres = config.FRevision;
  // Setting the list to its present content changes nothing, nor does removing an absent value, so
  // neither moves the revision.
  config.SetTabUrlTest(config.FTabUrlTest);
  config.SupprimerUrlTest(u"absente");
  EXPECT_EQ(config.FRevision, apres);
  // The value to remove is trimmed and compared without case too, so this finds b.
  config.SupprimerUrlTest(u" B ");
  EXPECT_EQ(config.FTabUrlTest, (TListeConfigHttp{u"A", u"c"}));
  EXPECT_EQ(config.FRevision, apres + 1);
}

TEST(ConfigClientsHttp, PropertiesMoveTheRevisionOnceAndFeedTheKnownLists) {
  TypeConfigClientsHttp config;
  config.SetProxyHttpsKerbel(u" proxy:3128 ");
  EXPECT_EQ(config.FProxyHttpsKerbel, u"proxy:3128");
  EXPECT_EQ(config.FTabProxiesConnus, TListeConfigHttp{u"proxy:3128"});
  // The revision stays at 2 after the next two calls: one sets the same value again, the other the
  // kind that a new configuration already has.
  EXPECT_EQ(config.FRevision, 2);
  config.SetProxyHttpsKerbel(u"proxy:3128");
  config.SetGenreConfigProxy(gcpConfigSysteme);
  EXPECT_EQ(config.FRevision, 2);
  config.SetTabExceptionsProxiesKerbel({u"intranet", u"<local>"});
  EXPECT_EQ(config.FTabExceptionsProxiesKerbel, (TListeConfigHttp{u"<local>", u"intranet"}));
  // Setting the program's exceptions also fills the list of known ones, in the same sorted order.
  EXPECT_EQ(config.FTabExceptionsProxiesConnues, config.FTabExceptionsProxiesKerbel);
  config.SetUrlConfigProxies(u"http://wpad/proxy.pac");
  EXPECT_EQ(config.FTabUrlConfigProxiesConnues, TListeConfigHttp{u"http://wpad/proxy.pac"});
}

TEST(ConfigClientsHttp, RemovalsProtectTheSystemValuesAndFollowTheProgramsOnes) {
  TypeConfigClientsHttp config;
  config.SetProxyHttpSysteme(u"sys:8080");
  config.SetProxyHttpsKerbel(u"prog:3128");
  config.SetInfoAuthProxy(u"prog:3128", InfoAuthConfigHttp(WINHTTP_AUTH_SCHEME_BASIC, u"moi", u"secret"));
  config.SetTabExceptionsProxiesSysteme({u"localhost"});
  // localhost is in both the system's and the program's exceptions, so its removal below meets the
  // protection; intranet belongs to the program alone.
  config.SetTabExceptionsProxiesKerbel({u"localhost", u"intranet"});
  config.SetUrlConfigProxies(u"http://pac");

  const int32_t revision = config.FRevision;
  // A value the system uses cannot be removed from the known lists, whatever its case: the call
  // changes nothing and raises no error.
  config.SupprimerProxyConnu(u"SYS:8080");
  config.SupprimerExceptionProxiesConnue(u"localhost");
  EXPECT_EQ(config.FRevision, revision);
  EXPECT_EQ(config.FTabProxiesConnus, (TListeConfigHttp{u"prog:3128", u"sys:8080"}));

  // Removing a proxy the program uses goes further than the known list: the property that held it
  // is emptied and its stored credentials are dropped.
  config.SupprimerProxyConnu(u"Prog:3128");
  EXPECT_EQ(config.FTabProxiesConnus, TListeConfigHttp{u"sys:8080"});
  EXPECT_EQ(config.FProxyHttpsKerbel, u"");
  EXPECT_TRUE(config.GetTabProxiesAvecInfoAuth().empty());
  config.SupprimerExceptionProxiesConnue(u"intranet");
  // The removed exception also leaves the program's own list, while localhost remains there.
  EXPECT_EQ(config.FTabExceptionsProxiesKerbel, TListeConfigHttp{u"localhost"});
  config.SupprimerUrlConfigProxiesConnue(u"HTTP://PAC");
  EXPECT_EQ(config.FUrlConfigProxies, u"");
  EXPECT_TRUE(config.FTabUrlConfigProxiesConnues.empty());
}

TEST(ConfigClientsHttp, EffectiveProxyHonoursExceptionsWithoutWildcards) {
  TypeConfigClientsHttp config;
  config.SetGenreConfigProxy(gcpConfigKerbel);
  config.SetProxyHttpKerbel(u"p:80");
  config.SetProxyHttpsKerbel(u"ps:443");
  config.SetTabExceptionsProxiesKerbel({u"<local>", u"*.example.org", u"Serveur.Example.Com"});
  struct {
    StringView Serveur;
    bool Https;
    StringView Proxy;
  } const cas[] = {
      {u"intranet", false, u""},           {u"www.example.net", false, u"p:80"}, {u"www.example.net", true, u"ps:443"},
      {u"a.example.org", true, u"ps:443"}, {u"*.example.org", true, u""},        {u"serveur.example.com", false, u""},
  };
  for (const auto& c : cas) {
    String proxy, url;
    // True means that the choice is settled, an empty proxy standing for a direct connection;
    // false means that a configuration script must still be consulted.
    EXPECT_TRUE(config.TryGetProxyEffectif(c.Serveur, c.Https, proxy, url));
    EXPECT_EQ(proxy, c.Proxy) << UTF8Encode(c.Serveur);
    EXPECT_EQ(url, u"");
  }

  // The filled values show that the call empties both outputs instead of leaving them alone.
  String proxy = u"x", url = u"x";
  config.SetGenreConfigProxy(gcpUrlConfig);
  // The script kind without an address counts as settled, with no proxy; once the address is set,
  // the call returns false and gives it in url.
  EXPECT_TRUE(config.TryGetProxyEffectif(u"h", false, proxy, url));
  EXPECT_EQ(proxy + url, u"");
  config.SetUrlConfigProxies(u"http://pac/p.pac");
  EXPECT_FALSE(config.TryGetProxyEffectif(u"h", false, proxy, url));
  EXPECT_EQ(url, u"http://pac/p.pac");
  config.SetGenreConfigProxy(gcpWpad);
  // Automatic discovery also returns false but with an empty url, as the address is not known yet.
  EXPECT_FALSE(config.TryGetProxyEffectif(u"h", false, proxy, url));
  EXPECT_EQ(url, u"");
}

TEST(ConfigClientsHttp, StoredCredentialsAnswerByScheme) {
  TypeConfigClientsHttp config;
  config.SetInfoAuthProxy(u"p:3128", InfoAuthConfigHttp(WINHTTP_AUTH_SCHEME_BASIC, u"moi", u"secret"));
  const int32_t revision = config.FRevision;

  // A value different from the expected scheme, so that the check below proves the call wrote it.
  uint32_t schema = 99;
  TypeInfoAuthHttp infoAuth;
  // The offer is NTLM alone while the stored pair is Basic: the pair is given all the same, with
  // its stored scheme. infoAuth starts empty, so nothing counts as refused.
  EXPECT_TRUE(
      config.TryGetInfoAuthProxy(u"p:3128", WINHTTP_AUTH_SCHEME_NTLM, WINHTTP_AUTH_SCHEME_NTLM, schema, infoAuth));
  EXPECT_EQ(schema, WINHTTP_AUTH_SCHEME_BASIC);
  EXPECT_EQ(infoAuth.Identifiant.ValeurEnClair(), u"moi");

  // The copy just given is the pair the proxy refused; the same text typed anew is tried.
  EXPECT_FALSE(config.TryGetInfoAuthProxy(u"P:3128", WINHTTP_AUTH_SCHEME_BASIC, 0, schema, infoAuth));
  TypeInfoAuthHttp retape = InfoAuthConfigHttp(WINHTTP_AUTH_SCHEME_BASIC, u"moi", u"secret");
  EXPECT_TRUE(config.TryGetInfoAuthProxy(u"p:3128", WINHTTP_AUTH_SCHEME_BASIC, 0, schema, retape));
  // Giving credentials out, or refusing to, leaves the configuration as it was.
  EXPECT_EQ(config.FRevision, revision);

  // An offer of Digest moves the stored scheme.
  TypeInfoAuthHttp vide;
  // The stored scheme goes from Basic to Digest when both are offered, and this change of the
  // configuration moves the revision by one.
  EXPECT_TRUE(
      config.TryGetInfoAuthProxy(u"p:3128", WINHTTP_AUTH_SCHEME_DIGEST | WINHTTP_AUTH_SCHEME_BASIC, 0, schema, vide));
  EXPECT_EQ(schema, WINHTTP_AUTH_SCHEME_DIGEST);
  EXPECT_EQ(vide.Schema, WINHTTP_AUTH_SCHEME_DIGEST);
  EXPECT_EQ(config.FRevision, revision + 1);
  EXPECT_FALSE(config.TryGetInfoAuthProxy(u"autre:80", WINHTTP_AUTH_SCHEME_BASIC, 0, schema, vide));
}

TEST(ConfigClientsHttp, CopiesCarryNoCredentials) {
  TypeConfigClientsHttp config;
  config.SetProxyHttpKerbel(u"p:3128");
  config.SetInfoAuthProxy(u"p:3128", InfoAuthConfigHttp(WINHTTP_AUTH_SCHEME_BASIC, u"moi", u"secret"));
  const TypeConfigClientsHttp copie = config.Dupliquer();
  // The copy keeps the revision number even though its credentials are gone, so equal revisions do
  // not mean equal credentials.
  EXPECT_EQ(copie.FRevision, config.FRevision);
  EXPECT_EQ(copie.FProxyHttpKerbel, u"p:3128");
  EXPECT_TRUE(copie.GetTabProxiesAvecInfoAuth().empty());
  EXPECT_TRUE(copie.FTabInfoAuth.empty());

  // The argument turns the old TLS versions on in the result alone; the configuration keeps its
  // own setting.
  const TypeInfoCreationSessionClientsHttp creation = config.ConstruireInfoCreation(true);
  EXPECT_TRUE(creation.AnciennesVersionsTLS);
  EXPECT_FALSE(config.FAnciennesVersionsTLS);
}

TEST(ConfigClientsHttp, ProxySettingsBothWays) {
  TypeConfigClientsHttp config;
  // The proxy text is split by scheme, and the exceptions at the semicolons and then trimmed: the
  // space before intranet is gone when the text is rebuilt below.
  config.AffecterInfoProxySysteme({WINHTTP_ACCESS_TYPE_NAMED_PROXY, u"http=h:80;https=s:443", u"<local>; intranet"});
  EXPECT_EQ(config.FProxyHttpSysteme, u"h:80");
  EXPECT_EQ(config.FProxyHttpsSysteme, u"s:443");
  EXPECT_EQ(config.FTabExceptionsProxiesSysteme, (TListeConfigHttp{u"<local>", u"intranet"}));
  EXPECT_EQ(config.FTabProxiesConnus, (TListeConfigHttp{u"h:80", u"s:443"}));
  EXPECT_EQ(config.ConstruireInfoProxyDeGenre(gcpConfigSysteme),
            (TypeInfoProxyHttp{WINHTTP_ACCESS_TYPE_NAMED_PROXY, u"http=h:80;https=s:443", u"<local>;intranet"}));
  // Discovery has no fixed proxy to name, so its setting comes out as no proxy.
  EXPECT_EQ(config.ConstruireInfoProxyDeGenre(gcpWpad), (TypeInfoProxyHttp{WINHTTP_ACCESS_TYPE_NO_PROXY, u"", u""}));
  // Without a kind given, the current one is used, here the system's, which has just received its
  // proxies.
  EXPECT_EQ(config.ConstruireInfoProxy().GenreConfig, WINHTTP_ACCESS_TYPE_NAMED_PROXY);

  // A setting without proxy clears the previous system values instead of leaving them in place.
  config.AffecterInfoProxySysteme({WINHTTP_ACCESS_TYPE_NO_PROXY, u"", u""});
  EXPECT_EQ(config.FProxyHttpSysteme + config.FProxyHttpsSysteme, u"");
  EXPECT_TRUE(config.FTabExceptionsProxiesSysteme.empty());

  // The proposal also carries a script address, but its kind does not use one, so
  // FUrlConfigProxies stays empty.
  config.AppliquerPropositionModif({gcpConfigKerbel, u"k:80", u"k:443", {u"x"}, u"http://ignoree"});
  EXPECT_EQ(config.FGenreConfigProxy, gcpConfigKerbel);
  EXPECT_EQ(config.FProxyHttpsKerbel, u"k:443");
  EXPECT_EQ(config.FUrlConfigProxies, u"");
}

// The element as written, credentials aside (their obfuscation differs at every run).
constexpr char16_t kVersion1ConfigHttp[] =
    u"<Version1><UtiliserVersionsTLSDuSysteme>false</UtiliserVersionsTLSDuSysteme>"
    u"<GenreConfigProxy>gcpConfigKerbel</GenreConfigProxy><ProxyHttpKerbel>p:80</ProxyHttpKerbel>"
    u"<ProxyHttpsKerbel/><ExceptionsProxiesKerbel><Exception>&lt;local&gt;</Exception></ExceptionsProxiesKerbel>"
    u"<UrlConfigProxies/><ProxiesConnus><Proxy>p:80</Proxy></ProxiesConnus>"
    u"<ExceptionsProxiesConnues><Exception>&lt;local&gt;</Exception></ExceptionsProxiesConnues>"
    u"<UrlConfigProxiesConnues/><UrlTest><Url>http://127.0.0.1:1/</Url></UrlTest><InfoAuthProxies/></Version1>";

TEST(ConfigClientsHttp, FileElementWrittenInItsOrderAndReadBack) {
  TypeConfigClientsHttp config;
  config.SetUserAgent(u"Agent");
  config.SetUtiliserVersionsTLSDuSysteme(true);  // not written: the element of that name holds the next one
  config.SetGenreConfigProxy(gcpConfigKerbel);
  config.SetProxyHttpKerbel(u"p:80");
  config.SetTabExceptionsProxiesKerbel({u"<local>"});
  config.AjouterUrlTest(u"http://127.0.0.1:1/");
  // Writing replaces an existing Version1 with its old content and leaves its neighbour Autre
  // alone.
  const Ref<IDOMElement> racine = RacineConfigHttp(u"<ROOT><Autre/><Version1><Ancienne/></Version1></ROOT>");
  config.EcrireXml(racine);
  EXPECT_EQ(racine->xml(), String(u"<ROOT><Autre/>") + kVersion1ConfigHttp + u"</ROOT>");

  config.SetInfoAuthProxy(u"p:80", InfoAuthConfigHttp(WINHTTP_AUTH_SCHEME_DIGEST, u"Moi", u"sécret"));
  // An empty password must survive the round trip, as a credential with no password element is
  // skipped when read.
  config.SetInfoAuthProxy(u"autre:1", InfoAuthConfigHttp(WINHTTP_AUTH_SCHEME_BASIC, u"lui", u""));
  config.AjouterUrlConfigProxiesConnue(u"http://pac");
  config.SetAnciennesVersionsTLS(true);
  // The second write replaces the first one; a Version1 left over from before could otherwise be
  // the one read back.
  config.EcrireXml(racine);

  TypeConfigClientsHttp relue;
  relue.SetUserAgent(u"Le mien");
  relue.LireXml(racine);
  // The user agent is not part of the element, so reading leaves the one set beforehand.
  EXPECT_EQ(relue.FUserAgent, u"Le mien");
  // The source had this set to true, but the element of that name carries FAnciennesVersionsTLS,
  // which is where the value true arrives.
  EXPECT_FALSE(relue.FUtiliserVersionsTLSDuSysteme);
  EXPECT_TRUE(relue.FAnciennesVersionsTLS);
  EXPECT_EQ(relue.FGenreConfigProxy, gcpConfigKerbel);
  EXPECT_EQ(relue.FProxyHttpKerbel, u"p:80");
  // Pointers to members let one loop compare the same six lists in both configurations.
  for (auto champ :
       {&TypeConfigClientsHttp::FTabExceptionsProxiesKerbel, &TypeConfigClientsHttp::FTabProxiesConnus,
        &TypeConfigClientsHttp::FTabExceptionsProxiesConnues, &TypeConfigClientsHttp::FTabUrlConfigProxiesConnues,
        &TypeConfigClientsHttp::FTabUrlTest, &TypeConfigClientsHttp::FTabProxiesAvecInfoAuth})
    EXPECT_EQ(relue.*champ, config.*champ);
  // A fatal check, because the loop below indexes two entries.
  ASSERT_EQ(relue.FTabInfoAuth.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(relue.FTabInfoAuth[i].Schema, config.FTabInfoAuth[i].Schema);
    EXPECT_EQ(relue.FTabInfoAuth[i].Identifiant.ValeurEnClair(), config.FTabInfoAuth[i].Identifiant.ValeurEnClair());
    EXPECT_EQ(relue.FTabInfoAuth[i].MotDePasse.ValeurEnClair(), config.FTabInfoAuth[i].MotDePasse.ValeurEnClair());
  }
  // A reading moves the revision even when nothing differs (and once per credential stored again).
  const int32_t revision = relue.FRevision;
  relue.LireXml(racine);
  // One step for the reading itself and one for each of the two stored credentials, p:80 and
  // autre:1.
  EXPECT_EQ(relue.FRevision, revision + 1 + 2);
}

TEST(ConfigClientsHttp, ReadingsOfUnusualElements) {
  TypeConfigClientsHttp config;
  config.SetProxyHttpKerbel(u"p:80");
  const int32_t revision = config.FRevision;
  // Without a Version1 element the reading does nothing: no value is reset and the revision stays.
  config.LireXml(RacineConfigHttp(u"<ROOT><Version2/></ROOT>"));
  EXPECT_EQ(config.FRevision, revision);
  EXPECT_EQ(config.FProxyHttpKerbel, u"p:80");

  // Set to another kind first, so that the fallback to gcpConfigSysteme for an unknown name can be
  // seen.
  config.SetGenreConfigProxy(gcpWpad);
  // The first credential lacks its password and the second its proxy name; both are skipped
  // without an error. The absent ProxyHttpKerbel empties the earlier p:80, since a missing element
  // resets its value.
  config.LireXml(RacineConfigHttp(
      u"<ROOT><Version1><GenreConfigProxy>gcpInconnu</GenreConfigProxy><InfoAuthProxies>"
      u"<InfoAuthProxy Proxy='a:1'><Schema>1</Schema><Identifiant>00</Identifiant></InfoAuthProxy>"
      u"<InfoAuthProxy><Schema>1</Schema><Identifiant>00</Identifiant><MotDePasse>00</MotDePasse></InfoAuthProxy>"
      u"</InfoAuthProxies></Version1></ROOT>"));
  EXPECT_EQ(config.FGenreConfigProxy, gcpConfigSysteme);
  EXPECT_EQ(config.FProxyHttpKerbel, u"");
  EXPECT_TRUE(config.FTabInfoAuth.empty());

  // The reading stops at the bad Boolean, what came before staying applied.
  test::AttendreException<EConvertError>(
      [&] {
        // The known proxies come after the bad Boolean in the text and are still applied, while
        // gcpWpad is not: the reader follows an order of its own, not that of the elements.
        config.LireXml(RacineConfigHttp(
            u"<ROOT><Version1><UtiliserVersionsTLSDuSysteme>peut-être</UtiliserVersionsTLSDuSysteme>"
            u"<GenreConfigProxy>gcpWpad</GenreConfigProxy><ProxiesConnus><Proxy>lu:1</Proxy></ProxiesConnus>"
            u"</Version1></ROOT>"));
      },
      Format(RS_XsdBooleanIncorrect_S, {u"peut-être"}));
  EXPECT_EQ(config.FTabProxiesConnus, TListeConfigHttp{u"lu:1"});
  EXPECT_EQ(config.FGenreConfigProxy, gcpConfigSysteme);
}

// A credential's scheme is read within the cardinals it is written as, so that what is read is
// written back as it reads again: 4294967295 is read, a negative or larger one refused.
TEST(ConfigClientsHttp, SchemesWithinTheCardinals) {
  TypeConfigClientsHttp config;
  // 4294967295 is 2^32 - 1, the largest value an unsigned 32-bit scheme can hold.
  config.SetInfoAuthProxy(u"a:1", InfoAuthConfigHttp(4294967295u, u"jean", u"secret"));
  const Ref<IDOMElement> element = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT")->documentElement();
  config.EcrireXml(element);
  const String xml = element->xml();
  // A fatal check, because the replacement below searches for the same digits and would throw if
  // they were absent.
  ASSERT_NE(xml.find(u"<Schema>4294967295</Schema>"), String::npos) << UTF8Encode(xml);
  TypeConfigClientsHttp relue;
  relue.LireXml(RacineConfigHttp(xml));
  ASSERT_EQ(relue.FTabInfoAuth.size(), 1u);
  EXPECT_EQ(relue.FTabInfoAuth[0].Schema, 4294967295u);
  // One value below the range, one just above it at 2^32, and one with a character after the
  // digits.
  for (const StringView refuse : {u"-1", u"4294967296", u"1x"}) {
    String autre = xml;
    // The 10 is the length of 4294967295, so the whole number is replaced and the rest of the
    // element stays valid.
    autre.replace(autre.find(u"4294967295"), 10, refuse);
    test::AttendreException<EConvertError>([&] { TypeConfigClientsHttp().LireXml(RacineConfigHttp(autre)); },
                                           u"'" + String(refuse) + u"' n'est pas une valeur entière correcte");
  }
}

TEST(ConfigClientsHttp, InsertionIntoAnExceptionListKeepsTheValueAsGiven) {
  TListeConfigHttp exceptions{u"b"};
  // The spaces are kept here, unlike in AjouterProxyConnu, so a caller that wants a trimmed value
  // must trim it first. The list is the caller's own, kept sorted as values go in.
  TypeConfigClientsHttp::InsererDansTabExceptions(u" a ", exceptions);
  // B matches the b already there without regard to case, so the list does not grow and keeps the
  // first spelling.
  TypeConfigClientsHttp::InsererDansTabExceptions(u"B", exceptions);
  EXPECT_EQ(exceptions, (TListeConfigHttp{u" a ", u"b"}));
}

}  // namespace
}  // namespace orv

// The element "Version1" of "ConfigClientsHttp.xcfg". Its first child keeps the name
// "UtiliserVersionsTLSDuSysteme" although it holds FAnciennesVersionsTLS: the other programs of
// the machine share the file and read it so.
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Format.h"
#include "system/proxyconfig/ConfigClientsHttp.h"

namespace orv {

namespace {

// EcrireXml and LireXml share this name, as both the tag to create and the path to select; if the
// two ever differed, a saved configuration would not be found again.
constexpr StringView kNoeudVersionConfigHttp = u"Version1";

// The container element is created even for an empty ATab, so an empty list is written as ANom
// without children and reads back as an empty list.
void EcrireListeXmlConfigHttp(const Ref<IDOMNode>& AParent, StringView ANom, StringView ANomElement,
                              const std::vector<String>& ATab) {
  const Ref<IDOMElement> liste = TXMLUtils::AjouterNoeudFils(AParent, ANom);
  for (const String& valeur : ATab) TXMLUtils::AjouterNoeudTexte(liste, ANomElement, valeur);
}

// AXPath has to end in text(): nodeValue() of an element does not hold its text, only that of the
// text node below it does. Values come back in document order, and no match gives an empty list.
std::vector<String> LireListeXmlConfigHttp(const Ref<IDOMNode>& AVersion, StringView AXPath) {
  std::vector<String> tab;
  for (const Ref<IDOMNode>& texte : SelectionnerNoeuds(AVersion, AXPath)) tab.push_back(texte->nodeValue());
  return tab;
}

// The text of the first node selected, false when there is none.
bool LireTexteXmlConfigHttp(const Ref<IDOMNode>& AVersion, StringView AXPath, String& ATexte) {
  const Ref<IDOMNode> noeud = SelectionnerNoeud(AVersion, AXPath);
  // ATexte is overwritten in both cases, so a caller's earlier value does not survive a missing
  // node.
  ATexte = noeud ? noeud->nodeValue() : String();
  return static_cast<bool>(noeud);
}

// Drops the difference between a missing node and an empty one. It suits settings whose absence
// means an empty string; where absence must be told apart, call LireTexteXmlConfigHttp and test
// its result.
String TexteXmlConfigHttp(const Ref<IDOMNode>& AVersion, StringView AXPath) {
  String texte;
  LireTexteXmlConfigHttp(AVersion, AXPath, texte);
  return texte;
}

}  // namespace

// Replaces only the Version1 child of the root, so other children of the shared file stay as they
// are. The element names written here are the ones LireXml selects, so a change to one side needs
// the same change on the other.
void TypeConfigClientsHttp::EcrireXml(const Ref<IDOMNode>& ANoeudRacine) const {
  // Without this removal each save would add another Version1, and the reader, which takes the
  // first one, would keep returning the oldest settings.
  if (const Ref<IDOMNode> ancienne = ANoeudRacine->selectNode(kNoeudVersionConfigHttp))
    ANoeudRacine->removeChild(ancienne);
  const Ref<IDOMElement> version = TXMLUtils::AjouterNoeudFils(ANoeudRacine, kNoeudVersionConfigHttp);
  TXMLUtils::AjouterNoeudBool(version, u"UtiliserVersionsTLSDuSysteme", FAnciennesVersionsTLS);
  // The kind is stored by its enumerator's name, not its number. Reordering the enumeration leaves
  // existing files readable, but renaming an enumerator makes LireXml fall back to
  // gcpConfigSysteme for files holding the old name.
  TXMLUtils::AjouterNoeudTexte(version, u"GenreConfigProxy",
                               GetEnumName(TypeInfo<TypeGenreConfigProxyClientsHttp>(), FGenreConfigProxy));
  TXMLUtils::AjouterNoeudTexte(version, u"ProxyHttpKerbel", FProxyHttpKerbel);
  TXMLUtils::AjouterNoeudTexte(version, u"ProxyHttpsKerbel", FProxyHttpsKerbel);
  EcrireListeXmlConfigHttp(version, u"ExceptionsProxiesKerbel", u"Exception", FTabExceptionsProxiesKerbel);
  TXMLUtils::AjouterNoeudTexte(version, u"UrlConfigProxies", FUrlConfigProxies);
  EcrireListeXmlConfigHttp(version, u"ProxiesConnus", u"Proxy", FTabProxiesConnus);
  EcrireListeXmlConfigHttp(version, u"ExceptionsProxiesConnues", u"Exception", FTabExceptionsProxiesConnues);
  EcrireListeXmlConfigHttp(version, u"UrlConfigProxiesConnues", u"Url", FTabUrlConfigProxiesConnues);
  EcrireListeXmlConfigHttp(version, u"UrlTest", u"Url", FTabUrlTest);
  const Ref<IDOMElement> infosAuth = TXMLUtils::AjouterNoeudFils(version, u"InfoAuthProxies");
  // FTabProxiesAvecInfoAuth and FTabInfoAuth run in parallel: entry i of the second belongs to
  // proxy i of the first. The bound comes from the first alone, so the second must never be
  // shorter.
  for (size_t i = 0; i < FTabProxiesAvecInfoAuth.size(); ++i) {
    const Ref<IDOMElement> infoAuth = TXMLUtils::AjouterNoeudFils(infosAuth, u"InfoAuthProxy");
    infoAuth->setAttribute(u"Proxy", FTabProxiesAvecInfoAuth[i]);
    TXMLUtils::AjouterNoeudCard(infoAuth, u"Schema", FTabInfoAuth[i].Schema);
    // The identifier and the password are written as the hexadecimal text that InitHexa takes back
    // in LireXml.
    TXMLUtils::AjouterNoeudTexte(infoAuth, u"Identifiant", FTabInfoAuth[i].Identifiant.ValeurHexa());
    TXMLUtils::AjouterNoeudTexte(infoAuth, u"MotDePasse", FTabInfoAuth[i].MotDePasse.ValeurHexa());
  }
}

void TypeConfigClientsHttp::LireXml(const Ref<IDOMNode>& ANoeudRacine) {
  const Ref<IDOMNode> version = SelectionnerNoeud(ANoeudRacine, kNoeudVersionConfigHttp);
  // A root without Version1 leaves the whole object as it was, revision included.
  if (!version) return;
  SetTabProxiesConnus(LireListeXmlConfigHttp(version, u"ProxiesConnus/Proxy/text()"));
  SetTabExceptionsProxiesConnues(LireListeXmlConfigHttp(version, u"ExceptionsProxiesConnues/Exception/text()"));
  SetTabUrlConfigProxiesConnues(LireListeXmlConfigHttp(version, u"UrlConfigProxiesConnues/Url/text()"));
  String texte;
  // A missing flag keeps the current value, unlike the texts and lists around it, which become
  // empty when their element is missing.
  if (LireTexteXmlConfigHttp(version, u"UtiliserVersionsTLSDuSysteme/text()", texte))
    SetAnciennesVersionsTLS(BooleenDepuisXsd(texte));
  // A missing kind, or a name of none, is the system's configuration.
  const int64_t genre = GetEnumValue(TypeInfo<TypeGenreConfigProxyClientsHttp>(),
                                     TexteXmlConfigHttp(version, u"GenreConfigProxy/text()"));
  // GetEnumValue gives a negative number for an unknown name, and that must not be cast to the
  // enumeration.
  SetGenreConfigProxy(genre < 0 ? gcpConfigSysteme : static_cast<TypeGenreConfigProxyClientsHttp>(genre));
  SetProxyHttpKerbel(TexteXmlConfigHttp(version, u"ProxyHttpKerbel/text()"));
  SetProxyHttpsKerbel(TexteXmlConfigHttp(version, u"ProxyHttpsKerbel/text()"));
  SetTabExceptionsProxiesKerbel(LireListeXmlConfigHttp(version, u"ExceptionsProxiesKerbel/Exception/text()"));
  SetUrlConfigProxies(TexteXmlConfigHttp(version, u"UrlConfigProxies/text()"));
  SetTabUrlTest(LireListeXmlConfigHttp(version, u"UrlTest/Url/text()"));

  // Both parallel arrays are emptied together so that no proxy keeps another's credentials. They
  // are changed directly here, so the revision is advanced here too, even when no entry follows.
  FTabProxiesAvecInfoAuth.clear();
  FTabInfoAuth.clear();
  ++FRevision;
  for (const Ref<IDOMNode>& noeud : SelectionnerNoeuds(version, u"InfoAuthProxies/InfoAuthProxy")) {
    const Ref<IDOMElement> element = Interroger<IDOMElement>(noeud);
    String schema, identifiant, motDePasse;
    // The writer never leaves a part out; an entry that lacks one is skipped.
    if (!element || !element->hasAttribute(u"Proxy") || !LireTexteXmlConfigHttp(noeud, u"Schema/text()", schema) ||
        !LireTexteXmlConfigHttp(noeud, u"Identifiant/text()", identifiant) ||
        !LireTexteXmlConfigHttp(noeud, u"MotDePasse/text()", motDePasse))
      continue;
    TypeInfoAuthHttp infoAuth;
    // The scheme is written as a cardinal and read as one: read as a signed number, a negative one
    // came back as 4294967295, which the next reading refused, and the whole file with it.
    infoAuth.Schema = StrToUInt32(schema);
    infoAuth.Identifiant.InitHexa(identifiant);
    infoAuth.MotDePasse.InitHexa(motDePasse);
    // Going through the setter keeps the two arrays paired, which separate insertions here would
    // leave to this loop.
    SetInfoAuthProxy(element->getAttribute(u"Proxy"), infoAuth);
  }
}

}  // namespace orv

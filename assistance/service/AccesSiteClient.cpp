/*
 * Asks the forum for a signed-in page and passes the outcome to a consumer. DemanderAcces builds
 * the XML document, chooses the address and starts a service around the request thread that
 * PreparerEnvoi has made from the document's bytes and their signature. When the answer arrives,
 * TraiterReponse passes it to ExploiterReponseAccesSiteClient, which decides between opening an
 * address and showing a message. The signing key and the hosts come from the shared settings, read
 * while the request is being prepared.
 */
#include "assistance/service/AccesSiteClient.h"

#include "assistance/modele/LiensKerbel.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/properties/Chaines_EnumerationsPartagees.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "foundation/text/Hexa.h"
#include "foundation/text/XMLUtils.h"
#include "foundation/text/XmlDom.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "system/crypto/Hachage.h"
#include "system/crypto/Offuscation.h"
#include "ui/drawing/Liens.h"

namespace orv {

namespace {

constexpr StringView kCheminJeton = u"/token/";
constexpr StringView kEnteteContenu = u"Content-Type: application/xml; charset=\"utf-8\"";
// In milliseconds: one minute to connect, and thirty seconds for each of the two exchange delays
// given to the thread.
constexpr int32_t kDelaiConnexionAccesMs = 60000;
constexpr int32_t kDelaiEchangeAccesMs = 30000;

// An address the browser may be given: "https://", then no blank nor control character.
bool AdresseSecurisee(StringView AAdresse) {
  if (AAdresse.size() <= 8 || AAdresse.substr(0, 8) != u"https://") return false;
  for (char16_t c : AAdresse)
    if (c <= u' ' || c == 0x7F) return false;
  return true;
}

// A missing node and an empty one both give an empty string, so callers cannot tell them apart.
String TexteNoeud(const Ref<IDOMNode>& ARacine, StringView AXPath) {
  const Ref<IDOMNode> noeud = ARacine->selectNode(AXPath);
  return noeud ? noeud->text() : String();
}

// The decimal integer of a code; false for anything else (sign allowed, at most 9 digits).
bool CodeEntier(StringView ATexte, int64_t& ACode) {
  // Skips one sign. A sign alone, or an empty text, is then caught by the length test, which also
  // makes reading the first character at the end valid. Nine digits give at most 999999999, so the
  // sum cannot overflow. ACode is written only on success.
  size_t i = 0;
  if (!ATexte.empty() && (ATexte[0] == u'-' || ATexte[0] == u'+')) i = 1;
  if (i >= ATexte.size() || ATexte.size() - i > 9) return false;
  int64_t valeur = 0;
  for (; i < ATexte.size(); ++i) {
    if (ATexte[i] < u'0' || ATexte[i] > u'9') return false;
    // For "-150" the value goes 1, 15, 150, and the sign is applied once at the end.
    valeur = valeur * 10 + (ATexte[i] - u'0');
  }
  ACode = ATexte[0] == u'-' ? -valeur : valeur;
  return true;
}

}  // namespace

TSerialisateurXML::TSerialisateurXML(TDateTime ADate, StringView AIdClient, StringView ADistribution,
                                     StringView ALangue, StringView AProduit, const TypeVersion& ARelease,
                                     bool AAvecEstAdmin, bool AEstAdmin, StringView APageCible, bool ANominatif,
                                     StringView ANom, StringView APrenom, StringView AEmail)
    : FDocument(NouveauDocumentDOM()) {
  const Ref<IDOMElement> racine = FDocument->createElement(u"connection");
  FDocument->appendChild(Ref<IDOMNode>(racine.get()));
  racine->setAttribute(u"version", u"1.0");
  // The same root element seen as a node, the form the helpers below take.
  const Ref<IDOMNode> r(racine.get());
  TXMLUtils::AjouterNoeudDatetime(r, u"date", ADate, false);
  TXMLUtils::AjouterNoeudTexte(r, u"idclient", AIdClient);
  TXMLUtils::AjouterNoeudTexte(r, u"distribution", ADistribution);
  TXMLUtils::AjouterNoeudTexte(r, u"langue", ALangue);
  TXMLUtils::AjouterNoeudTexte(r, u"produit", AProduit);
  // The version is written by TypeVersion itself into an element already attached under the root.
  const Ref<IDOMElement> release = FDocument->createElement(u"release");
  r->appendChild(Ref<IDOMNode>(release.get()));
  ARelease.SerialiserDansXml(Ref<IDOMNode>(release.get()));
  // Optional elements are left out altogether, not written empty.
  if (AAvecEstAdmin) TXMLUtils::AjouterNoeudTexte(r, u"estadmin", AEstAdmin ? u"true" : u"false");
  if (!APageCible.empty()) TXMLUtils::AjouterNoeudTexte(r, u"pagecible", APageCible);
  if (ANominatif) {
    TXMLUtils::AjouterNoeudTexte(r, u"nom", ANom);
    TXMLUtils::AjouterNoeudTexte(r, u"prenom", APrenom);
    TXMLUtils::AjouterNoeudTexte(r, u"email", AEmail);
  }
}

// Serialises from the root element and writes the declaration by hand, so that the encoding it
// names is the one UTF8Encode really produces.
TBytes TSerialisateurXML::Contenu() const {
  const std::string texte =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + UTF8Encode(FDocument->documentElement()->xml());
  return TBytes(texte.begin(), texte.end());
}

String JetonAccesSiteClient(const TBytes& ACorps, StringView ACle) {
  // A copy, because the key must follow the body in one buffer: a body of 300 bytes and a key of
  // 32 make 332 bytes to hash. The body that is sent stays without the key.
  TBytes signe = ACorps;
  TBytes cle = DesoffusquerOctets(OffusquerChaine(ACle));
  const TEffaceurOctets effaceur{cle};
  signe.insert(signe.end(), cle.begin(), cle.end());
  // Declared after the insertion, when the buffer has reached its final size.
  const TEffaceurOctets effaceurSigne{signe};
  return ConvertirOctetsEnHexa(CalculerSha256(signe), false);
}

// Works in three steps: a failed request is reported with its own text, then the body is parsed,
// then the name of the root element selects the handling. Calls to the consumer are made directly
// from here, before returning.
void ExploiterReponseAccesSiteClient(const TBytes& AReponse, std::exception_ptr AException, const String& ATitre,
                                     IExploitantReponseAccesSiteClient& AExploitant) {
  if (AException) {
    String message;
    // An exception_ptr can only be examined by rethrowing it. The two handlers differ in the text
    // they get: Message() is used as it is, what() is converted from UTF-8.
    try {
      std::rethrow_exception(AException);
    } catch (const Exception& e) {
      message = e.Message();
    } catch (const std::exception& e) {
      message = UTF8ToString(e.what());
    }
    AExploitant.AfficherMessage(ATitre, LoadResString(RS_ASC_ServiceIndisponible) + u"\r\n\r\n" + message);
    return;
  }
  const Ref<IDOMDocument> document = NouveauDocumentDOM();
  TBytesStream flux(AReponse);
  if (!document->loadFromStream(flux)) AExploitant.AfficherMessage(ATitre, LoadResString(RS_ASC_ServiceIndisponible));
  const Ref<IDOMElement> racine = document->documentElement();
  // Everything below dereferences the root, so a document without one stops here.
  if (!racine) return;
  const Ref<IDOMNode> r(racine.get());
  if (racine->nodeName() == u"login") {
    const String adresse = TexteNoeud(r, u"./url/text()");
    if (AdresseSecurisee(adresse))
      AExploitant.OuvrirAdresse(adresse);
    else
      AExploitant.AfficherMessage(ATitre, Format(LoadResString(RS_ASC_AdresseRefusee), {adresse}));
  } else if (racine->nodeName() == u"erreur") {
    const String code = TexteNoeud(r, u"./code/text()");
    const String message = TexteNoeud(r, u"./message/text()");
    // Zero stands for an unreadable code and falls in the range that shows the code alone. The
    // messages insert the received text, not this number: "abc" is shown as "abc".
    int64_t valeur = 0;
    // A code that is no number is an unexpected answer: the generic text, rather than a conversion
    // failure escaping to the console's error handler.
    if (!CodeEntier(code, valeur)) valeur = 0;
    // Above 200 the server's message and code are both shown, as for 404. Up to 100, and for
    // exactly 200, only the code is shown. From 101 to 199 the server's message appears alone, as
    // for 150.
    if (valeur > 200)
      AExploitant.AfficherMessage(ATitre, Format(LoadResString(RS_ASC_ErreurServeurMessage), {message, code}));
    else if (valeur <= 100 || valeur == 200)
      AExploitant.AfficherMessage(ATitre, Format(LoadResString(RS_ASC_ErreurServeurCode), {code}));
    else
      AExploitant.AfficherMessage(ATitre, message);
  }
}

void TExploitationReponseAccesSiteClientGraphique::OuvrirAdresse(const String& AAdresse) { OuvrirLienFiltre(AAdresse); }

// The title and the text change places: AfficherInformation takes the text first.
void TExploitationReponseAccesSiteClientGraphique::AfficherMessage(const String& ATitre, const String& ATexte) {
  AfficherInformation(ATexte, ATitre);
}

std::unique_ptr<TThreadRequeteHttp> TServiceAccesSiteClient_Base::PreparerEnvoi(ISessionsClientsHttp& ASessionsHttp,
                                                                                const String& AAdresse,
                                                                                const TSerialisateurXML& ADocument) {
  // Serialised once, so the bytes that are signed are exactly the bytes that are posted. A second
  // call could not be allowed to differ by even one byte, or the token would no longer match.
  const TBytes corps = ADocument.Contenu();
  // The two headers are separated by a line break, with none after the last.
  const String entetes =
      String(kEnteteContenu) + u"\r\n" +
      Format(u"%s: %s", {u"X-Token", JetonAccesSiteClient(corps, ParametresKerbel().CleSignatureForum)});
  return std::make_unique<TThreadRequeteHttp>(ASessionsHttp, AAdresse, u"POST", entetes, corps, std::vector<String>{},
                                              0, kDelaiConnexionAccesMs, kDelaiEchangeAccesMs, kDelaiEchangeAccesMs);
}

void TServiceAccesSiteClient_Base::TraiterReponse(const TBytes& AReponse, StringView, const TypeTabEntetesReponse&,
                                                  std::exception_ptr AException) {
  // Without a consumer the answer is dropped. The title comes from the derived service through
  // Titre().
  if (FExploitant) ExploiterReponseAccesSiteClient(AReponse, AException, Titre(), *FExploitant);
}

String AdresseDemandeAccesForum(StringView ADistribution) {
  const TypeOptionAcces& option = OptionsCommunProduits().DemandeAccesForum;
  // An active option wins over the country and is used as it stands: the token path is not added,
  // so it must be the complete address.
  if (option.urlactive) return option.url;
  const TypeParametresKerbel& parametres = ParametresKerbel();
  // Exactly "IT" selects the Italian host; any other text, "it" included, gets the general one.
  // The token path is added to both.
  return (ADistribution == u"IT" ? parametres.HoteForumItalie : parametres.HoteForum) + String(kCheminJeton);
}

Ref<TServiceDemandeAccesForum> TServiceDemandeAccesForum::DemanderAcces(
    ISessionsClientsHttp& ASessionsHttp, const Ref<IExploitantReponseAccesSiteClient>& AExploitant,
    StringView AIdClient, StringView ADistribution, StringView AProduit, const TypeVersion& AVersion, bool AEstAdmin) {
  // The document need not outlive this function: PreparerEnvoi turns it into bytes before the
  // service is created. The empty page and the false before the last three arguments leave out the
  // page, names and e-mail elements.
  const TSerialisateurXML document(Now(), AIdClient, ADistribution, LoadResString(RS_SP_CodeLangueIetf), AProduit,
                                   AVersion, true, AEstAdmin, u"", false, u"", u"", u"");
  // The idle loop's registration keeps the service alive until its thread has ended.
  Ref<TServiceDemandeAccesForum> service = Creer<TServiceDemandeAccesForum>(
      true, PreparerEnvoi(ASessionsHttp, AdresseDemandeAccesForum(ADistribution), document), AExploitant);
  service->Lancer();
  return service;
}

}  // namespace orv

/*
 * Turns an error report into an XML document and posts it from a secondary thread.
 * TEnvoiRapportErreurHttp obtains the HTTP sessions from the emitter and hands over to
 * TServiceRapportErreur::Envoyer. That method chooses the address, refuses one that is not https
 * outside debug mode, and builds the document completely before the thread starts, so the thread
 * works on finished bytes. The caller learns nothing about delivery.
 */
#include "assistance/service/ServiceRapportErreur.h"

#include "assistance/modele/LiensKerbel.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "foundation/serialisation/Version.h"
#include "foundation/text/FragmentSgml.h"
#include "foundation/text/XmlDom.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Stream.h"

namespace orv {

namespace {

constexpr StringView kCheminRapportErreur = u"/rapport-erreur.php";
constexpr StringView kEnteteRapportErreur = u"Content-Type: application/xml; charset=\"utf-8\"";
constexpr int32_t kDelaiConnexionMs = 60000;
constexpr int32_t kDelaiEchangeMs = 30000;

// Capitalised words, not the lower-case true and false of XML Schema: the Debug, DisqueDistant and
// Admin elements carry this spelling.
StringView Booleen(bool AValeur) { return AValeur ? u"True" : u"False"; }

}  // namespace

String NettoyerCommentaireRapport(StringView ACommentaire) {
  String texte(ACommentaire);
  // Works on the copy, one character for one: "l'écran <noir>" becomes "l écran  noir "; "&" is
  // left as it is.
  for (char16_t& c : texte)
    if (c == u'<' || c == u'>' || c == u'\'') c = u' ';
  return texte;
}

String AdresseRapportErreur() {
  const TypeOptionUrl& test = OptionsCommunProduits().RapportErreurTest;
  // The test address is taken whole, whereas the normal one is the host followed by the path; the
  // path brings its own slash, so the host is to have none at its end.
  if (test.urlactive) return test.url;
  return ParametresKerbel().HoteServiceSAV + String(kCheminRapportErreur);
}

TBytes DocumentRapportErreur(const TypeEmetteurRapportErreur& AEmetteur, const TypeContenuRapportErreur& AContenu,
                             bool ADebug) {
  const Ref<IDOMDocument> document = NouveauDocumentDOM();
  // Appended first because XML allows the declaration nowhere but at the very start of a document.
  document->appendChild(document->createProcessingInstruction(u"xml", u"version=\"1.0\" encoding=\"UTF-8\""));
  // Attaches the new element to its parent at once, so the order of the calls below is the order
  // of the elements in the report.
  const auto element = [&](const Ref<IDOMNode>& AParent, StringView ANom) {
    Ref<IDOMElement> e = document->createElement(ANom);
    AParent->appendChild(Ref<IDOMNode>(e.get()));
    return e;
  };
  const auto texte = [&](const Ref<IDOMNode>& AParent, StringView ANom, StringView ATexte) {
    Ref<IDOMElement> e = element(AParent, ANom);
    e->appendChild(document->createTextNode(ATexte));
  };
  const Ref<IDOMElement> racine = element(Ref<IDOMNode>(document.get()), u"RapportErreur");
  racine->setAttribute(u"version", u"1.0");
  const Ref<IDOMElement> identification = element(Ref<IDOMNode>(racine.get()), u"IdentificationErreur");
  const Ref<IDOMElement> produit = element(Ref<IDOMNode>(identification.get()), u"Produit");
  produit->setAttribute(u"NomProduit", AEmetteur.NomProduit);
  produit->setAttribute(u"NomComposant", AEmetteur.NomComposant);
  produit->setAttribute(u"PaysDistrib", AEmetteur.CodePays);
  TypeVersion version;
  // The result is not tested: a version text that cannot be read does not hold the report back.
  TypeVersion::TryDepuisChaine(AEmetteur.Version, version);
  version.SerialiserDansXml(Ref<IDOMNode>(produit.get()));
  produit->setAttribute(u"Plateforme", AEmetteur.Plateforme ? u"64bit" : u"32bit");
  texte(Ref<IDOMNode>(produit.get()), u"AdresseErreur", AEmetteur.AdresseErreur);
  const Ref<IDOMElement> client = element(Ref<IDOMNode>(racine.get()), u"IdentificationClient");
  texte(Ref<IDOMNode>(client.get()), u"IdClient", u"");
  texte(Ref<IDOMNode>(client.get()), u"IdMachine", AContenu.NomDns);
  texte(Ref<IDOMNode>(client.get()), u"Os", AContenu.SystemeExploitation);
  const Ref<IDOMNode> r(racine.get());
  texte(r, u"ClassName", AContenu.NomClasse);
  texte(r, u"CauseTechnique", AContenu.Message);
  texte(r, u"Commentaire", NettoyerCommentaireRapport(AContenu.Commentaire));
  // Keeps the first character at most; an empty separator gives an empty text, as substr(0, 1) is
  // valid on an empty string.
  texte(r, u"FormatDecimal", AContenu.SeparateurDecimal.substr(0, 1));
  texte(r, u"DateMachine", DateHeureIso8601(AContenu.DateErreur, true));
  texte(r, u"AffichageCourant", AContenu.AffichageCourant);
  texte(r, u"FichesOuvertes", EchapperCaracteresHtml(AContenu.FichesOuvertes, false));
  texte(r, u"Moniteurs", EchapperCaracteresHtml(AContenu.Moniteurs, false));
  texte(r, u"TQui", AContenu.ClasseQui);
  texte(r, u"ModeConnexion", EchapperCaracteresHtml(AContenu.ModeConnexion, false));
  texte(r, u"Debug", Booleen(ADebug));
  texte(r, u"DisqueDistant", Booleen(AContenu.DisqueDistant));
  texte(r, u"Admin", Booleen(AContenu.Administrateur));
  TBytesStream flux;
  document->saveToStream(flux);
  return flux.Bytes();
}

Ref<TServiceRapportErreur> TServiceRapportErreur::Envoyer(ISessionsClientsHttp& ASessions,
                                                          const TypeEmetteurRapportErreur& AEmetteur,
                                                          const TypeContenuRapportErreur& AContenu) {
  const bool debug = OptionsCommunProduits().debug;
  // Read once, so that the address tested below is the very one the request is made for.
  const String adresse = AdresseRapportErreur();
  // A report tells of the user's machine and screens: it goes out in clear only for a developer.
  if (!debug && adresse.rfind(u"https://", 0) != 0) return nullptr;
  const TBytes document = DocumentRapportErreur(AEmetteur, AContenu, debug);
  auto thread = std::make_unique<TThreadRequeteHttp>(ASessions, adresse, u"POST", kEnteteRapportErreur, document,
                                                     std::vector<String>{}, 0, kDelaiConnexionMs, kDelaiEchangeMs,
                                                     kDelaiEchangeMs);
  // The loop's registration keeps it alive until its thread has ended.
  Ref<TServiceRapportErreur> service = Creer<TServiceRapportErreur>(true, std::move(thread));
  service->Lancer();
  return service;
}

void TEnvoiRapportErreurHttp::Envoyer(const TypeEmetteurRapportErreur& AEmetteur,
                                      const TypeContenuRapportErreur& AContenu) {
  // The service returned by Envoyer is not kept here, which its registration in the idle loop
  // allows.
  if (const Ref<ISessionsClientsHttp> sessions = Interroger<ISessionsClientsHttp>(AEmetteur.SessionsHttp))
    TServiceRapportErreur::Envoyer(*sessions, AEmetteur, AContenu);
}

}  // namespace orv

/*
 * Exercises the SAML parameter set from metadata file to published descriptor, along with the
 * interpreter that reads an identity provider's metadata. A recording download manager takes the
 * place of the real one: tests compare its call log with the expected sequence, choose the local
 * file it reports, and fire notifications through the subscriber it kept. Metadata is generated as
 * text around a certificate made by openssl, so the expected DER does not come from the code under
 * test. The openssl, xmlsec1 and xmllint programs must be installed, with the SAML schemas at the
 * paths used below.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/text/Base64Ansi.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Stream.h"
#include "system/crypto/Certificat.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "users/delegation/InterpreteurMetadataSaml.h"
#include "users/delegation/ParametresDelegationSaml.h"

namespace orv {

namespace {

// The second GUID serves as the source of a set, and also as a foreign file Id or the Id of
// another set where a test needs one that must not match.
constexpr Guid kSamlIdEssai = Guid::Litteral("{0C6C9A4E-2B1D-4E57-8F4A-1D2E3F405162}");
constexpr Guid kSamlSourceEssai = Guid::Litteral("{5A6B7C8D-9E0F-4A1B-8C2D-3E4F50617283}");

// A download manager that records the calls it receives and answers with a chosen local file.
class TGestionnaireSamlEssai : public TObjetInterfacable, public IGestionnaireMiseAjourFichiers {
  // The log is the whole point of the class: its text is compared literally, so a change of
  // wording or spacing in one method breaks the sequences expected further down.
  ORV_CLASSE(TGestionnaireSamlEssai, TObjetInterfacable, IGestionnaireMiseAjourFichiers)
public:
  TGestionnaireSamlEssai() : TObjetInterfacable(true) {}
  void RecenserFichier(const Guid& AGuid, StringView ANomFichier, StringView ADossier, int32_t AValeur1,
                       int32_t AValeur2, bool AOption1, bool AOption2) override {
    // The two options are written as adjacent digits: false then true gives the "01" that ends the
    // expected RecenserFichier lines.
    Noter("RecenserFichier " + UTF8Encode(AGuid.ToString()) + " " + UTF8Encode(ANomFichier) + " " +
          UTF8Encode(ADossier) + " " + std::to_string(AValeur1) + " " + std::to_string(AValeur2) + " " +
          (AOption1 ? "1" : "0") + (AOption2 ? "1" : "0"));
  }
  void OublierFichier(const Guid& AGuid) override { Noter("OublierFichier " + UTF8Encode(AGuid.ToString())); }
  void AffecterUrl(const Guid& AGuid, StringView AUrl) override {
    Noter("AffecterUrl " + UTF8Encode(AGuid.ToString()) + " " + UTF8Encode(AUrl));
  }
  void AffecterUrls(const Guid& AGuid, const std::vector<String>& AUrls) override {
    // An empty list is logged as "nil" and a list holding one empty string as "[]", so clearing
    // the URLs cannot be mistaken for setting a blank one.
    std::string urls = AUrls.empty() ? "nil" : "";
    for (const String& url : AUrls) urls += "[" + UTF8Encode(url) + "]";
    Noter("AffecterUrls " + UTF8Encode(AGuid.ToString()) + " " + urls);
  }
  String GetNomFichierLocal(const Guid& AGuid) override {
    Noter("GetNomFichierLocal " + UTF8Encode(AGuid.ToString()));
    // The same path is returned whatever the GUID, and it is empty until a test sets it, which
    // stands for a file not yet downloaded.
    return FFichierLocal;
  }
  void DemanderMiseAJour(const Guid& AGuid) override { Noter("DemanderMiseAJour " + UTF8Encode(AGuid.ToString())); }
  void Abonner(const Ref<INotifMiseAJourFichier>& AAbonne) override {
    Noter("Abonner");
    // Holds one subscriber, the latest, so a test that fires notifications should have a single
    // set bound to this manager.
    FAbonne = AAbonne;
  }
  void Desabonner(const Ref<INotifMiseAJourFichier>& AAbonne) override {
    // A set that unsubscribes with an object other than the one it subscribed is logged
    // differently and fails the comparison.
    Noter(AAbonne == FAbonne ? "Desabonner" : "Desabonner autre");
  }

  // Tests clear this between steps, so that each comparison covers the calls of one step.
  std::vector<std::string> FAppels;
  String FFichierLocal;
  // Kept after Desabonner, as a manager late to forget it would.
  Ref<INotifMiseAJourFichier> FAbonne;

private:
  void Noter(std::string AAppel) { FAppels.push_back(std::move(AAppel)); }
};

class TRepertoireSamlEssai : public TObjetInterfacable, public IFournisseurRepertoireMetadata {
  ORV_CLASSE(TRepertoireSamlEssai, TObjetInterfacable, IFournisseurRepertoireMetadata)
public:
  TRepertoireSamlEssai() : TObjetInterfacable(true) {}
  // This folder appears in the logged calls and nothing is written to it; the files that get read
  // lie in temporary folders.
  String GetRepertoire() override { return u"/srv/metadata"; }
};

class TUrlsSamlEssai : public TObjetInterfacable, public IFournisseurUrlsSupplementaires {
  ORV_CLASSE(TUrlsSamlEssai, TObjetInterfacable, IFournisseurUrlsSupplementaires)
public:
  TUrlsSamlEssai() : TObjetInterfacable(true) {}
  std::vector<String> GetUrls() override { return {u"https://sec.exemple/sp"}; }
};

// The host's main-URL extension, attached to a set.
class TUrlPrincipaleSamlEssai : public TObjetInterfacable, public IUrlServicePrincipale {
  ORV_CLASSE(TUrlPrincipaleSamlEssai, TObjetInterfacable, IUrlServicePrincipale)
public:
  TUrlPrincipaleSamlEssai() : TObjetInterfacable(true) {}
  String GetUrl() override { return u"https://ppal.exemple/sp"; }
};

const std::string kSamlIdTexte = UTF8Encode(kSamlIdEssai.ToString());

// A self-signed certificate minted once for the whole program, its DER and its Base64 lines.
struct TCertificatSamlEssai {
  std::filesystem::path FCle, FCertificat;
  TBytes FDer;
  std::string FBase64;
};

const TCertificatSamlEssai& SamlCertificat() {
  static test::DossierTemporaire* dossier = new test::DossierTemporaire();  // lives as long as the program
  // The lambda runs once, on the first call, and the result is shared by the later tests. It uses
  // EXPECT_EQ because the ASSERT macros return without a value and cannot be used in a lambda that
  // returns one; an openssl failure is therefore reported in the first test that asks for the
  // certificate.
  static const TCertificatSamlEssai certificat = [] {
    TCertificatSamlEssai c;
    c.FCle = *dossier / "cle.pem";
    c.FCertificat = *dossier / "certificat.pem";
    const std::filesystem::path der = *dossier / "certificat.der";
    std::string sortie;
    EXPECT_EQ(test::Executer({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", c.FCle.string(),
                              "-out", c.FCertificat.string(), "-subj", "/CN=idp.exemple", "-days", "2"},
                             &sortie),
              0)
        << sortie;
    // openssl itself converts the certificate to DER, which gives a reference independent of the
    // Base64 and certificate code being tested.
    EXPECT_EQ(test::Executer(
                  {"openssl", "x509", "-in", c.FCertificat.string(), "-outform", "DER", "-out", der.string()}, &sortie),
              0)
        << sortie;
    c.FDer = test::LireFichier(der);
    // In lines, as metadata usually holds it.
    c.FBase64 = UTF8Encode(EncoderBase64(c.FDer, 64));
    return c;
  }();
  return certificat;
}

// An identity provider's metadata: a first descriptor of SAML 1.1 only, then the SAML 2.0 one with
// a signing certificate, a POST then a redirect sign-on service and the given attributes.
std::string SamlMetadata(const std::string& ACertificat, const std::string& AAttributs,
                         const std::string& ASignature = "") {
  // The layout sets several traps. The first descriptor has a redirect service at /ancien that
  // must be ignored, the encryption key holds "AAAA", which fails if read as a certificate, and
  // POST stands before redirect so that the service must be chosen by its binding and not by its
  // rank. ASignature becomes the first child of the root.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<md:EntityDescriptor xmlns:md=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
         "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:saml=\"urn:oasis:names:tc:SAML:2.0:assertion\" "
         "entityID=\"https://idp.exemple\">" +
         ASignature +
         "\n<md:IDPSSODescriptor protocolSupportEnumeration=\"urn:oasis:names:tc:SAML:1.1:protocol\">"
         "<md:SingleSignOnService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\" "
         "Location=\"https://idp.exemple/ancien\"/></md:IDPSSODescriptor>\n"
         "<md:IDPSSODescriptor protocolSupportEnumeration=\"urn:oasis:names:tc:SAML:1.1:protocol "
         "urn:oasis:names:tc:SAML:2.0:protocol\">\n"
         "<md:KeyDescriptor use=\"encryption\"><ds:KeyInfo><ds:X509Data><ds:X509Certificate>AAAA"
         "</ds:X509Certificate></ds:X509Data></ds:KeyInfo></md:KeyDescriptor>\n"
         "<md:KeyDescriptor use=\"signing\"><ds:KeyInfo><ds:X509Data><ds:X509Certificate>\n" +
         ACertificat +
         "\n</ds:X509Certificate></ds:X509Data></ds:KeyInfo></md:KeyDescriptor>\n"
         "<md:SingleSignOnService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-POST\" "
         "Location=\"https://idp.exemple/post\"/>\n"
         "<md:SingleSignOnService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\" "
         "Location=\"https://idp.exemple/sso\"/>\n" +
         AAttributs + "\n</md:IDPSSODescriptor>\n</md:EntityDescriptor>\n";
}

// The file order is b, a, Z and the expected order is Z, a, b. The upper-case Z sorts before the
// lower-case letters, so a sort that ignored case would give a, b, Z and fail.
const std::string kSamlAttributsEssai =
    "<saml:Attribute Name=\"urn:b\" FriendlyName=\"b\"/><saml:Attribute Name=\"urn:a\" FriendlyName=\"a\"/>"
    "<saml:Attribute Name=\"urn:Z\" FriendlyName=\"Z\"/>";

std::vector<TypeClaim> SamlClaimsTries() { return {{u"urn:Z", u"Z"}, {u"urn:a", u"a"}, {u"urn:b", u"b"}}; }

// Builds the set as a host would, with this file's collaborators. A null manager or ARepertoire
// set to false removes one of them, which changes whether the set subscribes or declares its file.
// The concrete type is returned so that tests can reach members outside the interfaces.
Ref<TParametresDelegationSaml> SamlNouveau(const Ref<TGestionnaireSamlEssai>& AGestionnaire,
                                           const Guid& AId = kSamlIdEssai, bool ARepertoire = true) {
  return Creer<TParametresDelegationSaml>(
      AId, u"IdP", kSamlSourceEssai, nullptr,
      ARepertoire ? Ref<IFournisseurRepertoireMetadata>(Creer<TRepertoireSamlEssai>()) : nullptr, AGestionnaire,
      Creer<TUrlsSamlEssai>());
}

}  // namespace

// Runs the interpreter over a table of files, one result per row. The partial results fix the
// reading order: login URL, then signing certificates, then claims. A failure at one stage keeps
// what the earlier stages found.
TEST(InterpreteurMetadataSaml, ReadsTheFirstSaml2DescriptorAndStopsAtTheFirstFailure) {
  const TCertificatSamlEssai& certificat = SamlCertificat();
  test::DossierTemporaire dossier;
  struct Cas {
    const char* nom;
    // An empty string is a third case: no path at all is passed to the interpreter.
    const char* fichier;  // nullptr: no file of that name
    std::string contenu;
    const char16_t* url;
    // A file that parses but offers nothing usable still counts as scs_Contacte; scs_Erreur is for
    // a file that is absent or malformed, or a URL with no file.
    TypeStatutContactServeur statut;
    const char16_t* urlLogin;
    std::vector<TypeClaim> claims;
    size_t certificats;
  };
  // In the row with the nameless claim, "urn:b" was read before the failure and is kept. In the
  // aggregate row, substr(39) drops the XML declaration, 38 characters and its line break, because
  // a declaration is not allowed inside another element.
  const Cas cas[] = {
      {"nothing to read", "", "", u"", scs_Inconnu, u"", {}, 0},
      {"a URL without file", "", "", u"https://idp.exemple/md", scs_Erreur, u"", {}, 0},
      {"a missing file", nullptr, "", u"https://idp.exemple/md", scs_Erreur, u"", {}, 0},
      {"not XML", "casse.xml", "<md:EntityDescriptor", u"", scs_Erreur, u"", {}, 0},
      {"complete: the second descriptor, claims by description", "complet.xml",
       SamlMetadata(certificat.FBase64, kSamlAttributsEssai), u"", scs_Contacte, u"https://idp.exemple/sso",
       SamlClaimsTries(), 1},
      {"a claim without FriendlyName: what came before",
       "sans_nom.xml",
       SamlMetadata(certificat.FBase64,
                    "<saml:Attribute Name=\"urn:b\" FriendlyName=\"b\"/>"
                    "<saml:Attribute Name=\"urn:a\"/>"),
       u"",
       scs_Erreur,
       u"https://idp.exemple/sso",
       {{u"urn:b", u"b"}},
       1},
      {"a broken Base64: the login URL only",
       "base64.xml",
       SamlMetadata("MIIB*", kSamlAttributsEssai),
       u"",
       scs_Erreur,
       u"https://idp.exemple/sso",
       {},
       0},
      {"Base64 of no certificate",
       "pas_certificat.xml",
       SamlMetadata("AAAA", kSamlAttributsEssai),
       u"",
       scs_Erreur,
       u"https://idp.exemple/sso",
       {},
       0},
      {"an aggregate: nothing under its root",
       "agregat.xml",
       "<md:EntitiesDescriptor xmlns:md=\"urn:oasis:names:tc:SAML:2.0:metadata\">" +
           SamlMetadata(certificat.FBase64, kSamlAttributsEssai).substr(39) + "</md:EntitiesDescriptor>",
       u"",
       scs_Contacte,
       u"",
       {},
       0},
      {"no SAML 2.0 descriptor",
       "saml1.xml",
       "<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\"><IDPSSODescriptor "
       "protocolSupportEnumeration=\"urn:oasis:names:tc:SAML:1.1:protocol\"/></EntityDescriptor>",
       u"",
       scs_Contacte,
       u"",
       {},
       0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    String fichier;
    // The null test must come before the dereference. An empty name falls through both branches
    // and leaves the path empty.
    if (!c.fichier)
      fichier = dossier.Sous("absent.xml");
    else if (*c.fichier) {
      test::EcrireFichier(dossier / c.fichier, c.contenu);
      fichier = dossier.Sous(c.fichier);
    }
    const auto r = TInterpreteurMetadataSaml::Interpreter(fichier, c.url);
    EXPECT_EQ(r.ServeurWsFedContacte, c.statut);
    EXPECT_EQ(r.UrlLogin, c.urlLogin);
    EXPECT_EQ(r.Claims, c.claims);
    ASSERT_EQ(r.CertificatsSignature.size(), c.certificats);
    // Every row that yields a certificate embeds the same one, so a single DER serves as reference
    // for them all.
    for (const Ref<ICertificat>& lu : r.CertificatsSignature)
      EXPECT_EQ(lu->Contexte(false)->EncoderDer(), certificat.FDer) << "the DER openssl wrote";
  }
}

// Two files that could mislead the reader about keys: one whose signature carries a certificate of
// its own, and one whose certificate text is an external entity.
TEST(InterpreteurMetadataSaml, ASignedFileReadsAsTheSameAndEntitiesAreNotExpanded) {
  const TCertificatSamlEssai& certificat = SamlCertificat();
  test::DossierTemporaire dossier;
  // A template for xmlsec1, which fills in the empty digest, signature value and X509Data. The
  // empty URI designates the whole document, and the enveloped-signature transform leaves the
  // signature itself out of the digest, without which the value could not be stable.
  const std::string gabarit =
      "<ds:Signature><ds:SignedInfo>"
      "<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>"
      "<ds:SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
      "<ds:Reference URI=\"\"><ds:Transforms>"
      "<ds:Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/></ds:Transforms>"
      "<ds:DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><ds:DigestValue/></ds:Reference>"
      "</ds:SignedInfo><ds:SignatureValue/><ds:KeyInfo><ds:X509Data/></ds:KeyInfo></ds:Signature>";
  test::EcrireFichier(dossier / "gabarit.xml", SamlMetadata(certificat.FBase64, kSamlAttributsEssai, gabarit));
  std::string sortie;
  // Stops the test here on failure, since everything that follows reads the signed file.
  ASSERT_EQ(test::Executer(
                {"xmlsec1", "--sign", "--privkey-pem", certificat.FCle.string() + "," + certificat.FCertificat.string(),
                 "--output", (dossier / "signe.xml").string(), (dossier / "gabarit.xml").string()},
                &sortie),
            0)
      << sortie;
  ASSERT_NE(dossier.Lire("signe.xml").find("<ds:X509Certificate>"), std::string::npos);
  const auto r = TInterpreteurMetadataSaml::Interpreter(dossier.Sous("signe.xml"), u"");
  EXPECT_EQ(r.ServeurWsFedContacte, scs_Contacte);
  EXPECT_EQ(r.UrlLogin, u"https://idp.exemple/sso");
  EXPECT_EQ(r.Claims, SamlClaimsTries());
  ASSERT_EQ(r.CertificatsSignature.size(), 1u) << "the signature's own KeyInfo is not a signing key";

  // An external entity whose text would be a certificate: never read.
  test::EcrireFichier(dossier / "secret.txt", certificat.FBase64);
  std::string entite = SamlMetadata("&secret;", kSamlAttributsEssai);
  // The DOCTYPE has to stand after the XML declaration and before the root, hence the insertion
  // just past the first line break.
  entite.insert(entite.find('\n') + 1, "<!DOCTYPE md:EntityDescriptor [<!ENTITY secret SYSTEM \"file://" +
                                           (dossier / "secret.txt").string() + "\">]>\n");
  test::EcrireFichier(dossier / "entite.xml", entite);
  const auto e = TInterpreteurMetadataSaml::Interpreter(dossier.Sous("entite.xml"), u"");
  // The unexpanded reference is treated as an absent certificate and not as an error, unlike the
  // "AAAA" row above: the status stays good and the claims are still read.
  EXPECT_EQ(e.ServeurWsFedContacte, scs_Contacte);
  EXPECT_EQ(e.Claims, SamlClaimsTries());
  EXPECT_TRUE(e.CertificatsSignature.empty());
}

// Compares the descriptor published for the service provider with its exact text, then submits
// that text to the metadata schema. The set adds its part to an entity element that the caller has
// already created and named.
TEST(ParametresDelegationSaml, ServiceProviderDescriptorIsWrittenOnceAndValidates) {
  const TCertificatSamlEssai& certificat = SamlCertificat();
  Ref<TGestionnaireSamlEssai> gestionnaire = Creer<TGestionnaireSamlEssai>();
  auto p = SamlNouveau(gestionnaire);
  // Attached before Alimenter is called, because the main URL is expected ahead of the
  // supplementary one, at indexes 0 and 1.
  p->AjouterExtension(IUrlServicePrincipale::IID, Creer<TUrlPrincipaleSamlEssai>());

  Ref<IDOMDocument> document = NouveauDocumentDOM();
  Ref<IDOMElement> entite = document->createElementNS(TOutilsMetadata::EspaceMetadata, u"EntityDescriptor");
  document->appendChild(entite);
  entite->setAttribute(u"entityID", u"https://sp.exemple");
  Ref<IAlimentationMetadata> alimentation = Interroger<IAlimentationMetadata>(p);
  ASSERT_TRUE(alimentation);
  alimentation->Alimenter(entite, ChargerCertificat(certificat.FDer));

  const std::string redirection = "urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect";
  const std::string post = "urn:oasis:names:tc:SAML:2.0:bindings:HTTP-POST";
  // Each URL gives two services, redirect then POST, and the index runs on across URLs: the second
  // URL gets 2 and 3. Index 0 alone is the default.
  const auto service = [](const std::string& ALiaison, const char* AUrl, int AIndex) {
    return "<AssertionConsumerService Binding=\"" + ALiaison + "\" Location=\"" + AUrl + "\" index=\"" +
           std::to_string(AIndex) + "\" isDefault=\"" + (AIndex == 0 ? "true" : "false") + "\"/>";
  };
  // The descriptor repeats no xmlns since it shares its parent's namespace, whereas KeyInfo
  // switches to the signature namespace. The certificate is expected without the 64-character line
  // length used for the metadata files.
  const std::string attendu =
      "<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" entityID=\"https://sp.exemple\">"
      "<SPSSODescriptor protocolSupportEnumeration=\"urn:oasis:names:tc:SAML:2.0:protocol\" "
      "WantAssertionsSigned=\"true\">"
      "<KeyDescriptor use=\"encryption\"><KeyInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><X509Data>"
      "<X509Certificate>" +
      UTF8Encode(EncoderBase64(certificat.FDer)) + "</X509Certificate></X509Data></KeyInfo></KeyDescriptor>" +
      service(redirection, "https://ppal.exemple/sp", 0) + service(post, "https://ppal.exemple/sp", 1) +
      service(redirection, "https://sec.exemple/sp", 2) + service(post, "https://sec.exemple/sp", 3) +
      "</SPSSODescriptor></EntityDescriptor>";
  EXPECT_EQ(UTF8Encode(entite->xml()), attendu);

  // The key comes before the services, where the metadata schema expects it.
  // Under a parent outside the namespace the descriptor carries the one declaration.
  Ref<IDOMDocument> autre = TXMLUtils::NouveauDocumentAvecRacine(u"Publication");
  // A null certificate is accepted: the descriptor is written with no KeyDescriptor, as the last
  // check on this document shows.
  alimentation->Alimenter(autre->documentElement(), nullptr);
  const std::string debut = "<Publication><SPSSODescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" ";
  EXPECT_EQ(UTF8Encode(autre->documentElement()->xml()).substr(0, debut.size()), debut);
  EXPECT_EQ(autre->documentElement()->xml().find(u"KeyDescriptor"), String::npos);

  // Valid against the metadata schema (its imports resolved to the local copies, no network).
  test::DossierTemporaire dossier;
  // The expected text is validated rather than the DOM output; the comparison above has already
  // tied the two together.
  test::EcrireFichier(dossier / "sp.xml", attendu);
  // The catalogue maps the addresses imported by the schema to installed files. With --nonet, an
  // import without its entry here could not be fetched.
  test::EcrireFichier(
      dossier / "catalogue.xml",
      "<?xml version=\"1.0\"?>\n<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n"
      "<system systemId=\"http://www.w3.org/TR/2002/REC-xmldsig-core-20020212/xmldsig-core-schema.xsd\" "
      "uri=\"file:///usr/share/xml/xmltooling/xmldsig-core-schema.xsd\"/>\n"
      "<system systemId=\"http://www.w3.org/TR/2002/REC-xmlenc-core-20021210/xenc-schema.xsd\" "
      "uri=\"file:///usr/share/xml/xmltooling/xenc-schema.xsd\"/>\n"
      "<system systemId=\"http://www.w3.org/2001/xml.xsd\" uri=\"file:///usr/share/xml/xmltooling/xml.xsd\"/>\n"
      "</catalog>\n");
  test::SurchargeEnvironnement environnement;
  // Must be set before xmllint starts, since the child process takes the variable from the
  // environment it inherits.
  environnement.Definir("XML_CATALOG_FILES", (dossier / "catalogue.xml").string());
  std::string sortie;
  EXPECT_EQ(test::Executer({"xmllint", "--nonet", "--noout", "--schema",
                            "/usr/share/xml/opensaml/saml-schema-metadata-2.0.xsd", (dossier / "sp.xml").string()},
                           &sortie),
            0)
      << sortie;
}

// Follows one set through its life with the manager: subscription, URL change, answers, clearing
// and release. The steps depend on each other, as each starts from the status left by the previous
// one.
TEST(ParametresDelegationSaml, FollowsTheMetadataFileThroughTheManager) {
  const TCertificatSamlEssai& certificat = SamlCertificat();
  test::DossierTemporaire dossier;
  test::EcrireFichier(dossier / "md.xml", SamlMetadata(certificat.FBase64, kSamlAttributsEssai));
  Ref<TGestionnaireSamlEssai> gestionnaire = Creer<TGestionnaireSamlEssai>();
  auto p = SamlNouveau(gestionnaire);
  EXPECT_EQ(p->GetProtocole(), daSAML);
  // The constructor subscribes before it declares its file, so no answer about that file could
  // come before the set listens. The local name is built from the set's Id.
  EXPECT_EQ(gestionnaire->FAppels,
            (std::vector<std::string>{
                "Abonner", "RecenserFichier " + kSamlIdTexte + " saml_" + kSamlIdTexte + ".xml /srv/metadata 0 0 01"}));
  EXPECT_EQ(p->GetStatutContactServeur(), scs_Inconnu);

  gestionnaire->FAppels.clear();
  p->SetUrlMetadataServeur(u"");
  EXPECT_TRUE(gestionnaire->FAppels.empty()) << "the current URL: nothing";
  // A new URL is assigned first and the update requested next; the status turns to scs_EnCours
  // without waiting for an answer.
  p->SetUrlMetadataServeur(u"https://idp.exemple/md");
  EXPECT_EQ(gestionnaire->FAppels,
            (std::vector<std::string>{"AffecterUrls " + kSamlIdTexte + " [https://idp.exemple/md]",
                                      "DemanderMiseAJour " + kSamlIdTexte}));
  EXPECT_EQ(p->GetStatutContactServeur(), scs_EnCours);

  // Answers: another GUID, then the first download (read), then one without change (not read).
  gestionnaire->FAppels.clear();
  gestionnaire->FFichierLocal = dossier.Sous("md.xml");
  // An answer for a foreign GUID is dropped before the manager is even asked for the local file,
  // so the log stays empty.
  gestionnaire->FAbonne->SurReponse(kSamlSourceEssai, true);
  EXPECT_TRUE(gestionnaire->FAppels.empty());
  // A download error leaves the status as it was, still in progress.
  gestionnaire->FAbonne->SurErreur(kSamlIdEssai, u"refusé");
  EXPECT_EQ(p->GetStatutContactServeur(), scs_EnCours);
  // The flag says whether the file changed. Although it is false here, the file is read because
  // this set has not read it yet; the next false answer is ignored, and a true one forces a new
  // reading.
  gestionnaire->FAbonne->SurReponse(kSamlIdEssai, false);
  EXPECT_EQ(p->GetStatutContactServeur(), scs_Contacte);
  EXPECT_EQ(p->GetUrlLogin(), u"https://idp.exemple/sso");
  EXPECT_EQ(p->GetClaims(), SamlClaimsTries());
  EXPECT_EQ(p->GetCertificatsSignature().size(), 1u);
  gestionnaire->FFichierLocal = dossier.Sous("absent.xml");
  gestionnaire->FAbonne->SurReponse(kSamlIdEssai, false);
  EXPECT_EQ(p->GetStatutContactServeur(), scs_Contacte) << "not read again: the missing file is not seen";
  gestionnaire->FAbonne->SurReponse(kSamlIdEssai, true);
  EXPECT_EQ(p->GetStatutContactServeur(), scs_Erreur);

  gestionnaire->FAppels.clear();
  // Clearing the URL sends an empty list and requests no update. What came from the old file is
  // dropped with it: local name, status and claims.
  p->SetUrlMetadataServeur(u"");
  EXPECT_EQ(gestionnaire->FAppels, (std::vector<std::string>{"AffecterUrls " + kSamlIdTexte + " nil"}));
  EXPECT_EQ(p->Suivi().NomFichierLocal(), u"");
  EXPECT_EQ(p->GetStatutContactServeur(), scs_Inconnu);
  EXPECT_TRUE(p->GetClaims().empty());

  // Released: unsubscribed, and a late notification reaches nothing.
  gestionnaire->FAppels.clear();
  // This drops the last reference to the set although the manager still holds the subscriber, so
  // the subscriber must not own the set, or "Desabonner" would not be logged here.
  p = nullptr;
  EXPECT_EQ(gestionnaire->FAppels, (std::vector<std::string>{"Desabonner"}));
  // There is no expectation after this call: the test passes if it returns without touching the
  // destroyed set.
  gestionnaire->FAbonne->SurReponse(kSamlIdEssai, true);

  // No file declared without a folder provider or with a null Id; no manager: the URL alone gives
  // an error when read.
  gestionnaire->FAppels.clear();
  // The returned set is a temporary, destroyed at the end of the statement, hence an Abonner and
  // Desabonner pair for each line and no RecenserFichier between them.
  SamlNouveau(gestionnaire, kSamlIdEssai, false);
  SamlNouveau(gestionnaire, Guid());
  EXPECT_EQ(gestionnaire->FAppels, (std::vector<std::string>{"Abonner", "Desabonner", "Abonner", "Desabonner"}));
  auto seul = SamlNouveau(nullptr);
  seul->SetUrlMetadataServeur(u"https://idp.exemple/md");
  EXPECT_EQ(seul->GetStatutContactServeur(), scs_Inconnu);
  // Setting the URL alone triggers no reading when there is no manager. Copying does, even from
  // itself, and a URL with no file gives scs_Erreur as in the interpreter's table.
  seul->CopierDepuis(Interroger<IParametresDelegationAuthentification>(seul));
  EXPECT_EQ(seul->GetStatutContactServeur(), scs_Erreur);
}

// Passes a fully loaded set through XML and then through the binary form. The settings must
// survive both; claims, certificates and status are found again by reading the metadata file, not
// taken from the saved form.
TEST(ParametresDelegationSaml, XmlAndSerialisedFormsCarryTheSettingsOnly) {
  const TCertificatSamlEssai& certificat = SamlCertificat();
  test::DossierTemporaire dossier;
  test::EcrireFichier(dossier / "md.xml", SamlMetadata(certificat.FBase64, kSamlAttributsEssai));
  Ref<TGestionnaireSamlEssai> gestionnaire = Creer<TGestionnaireSamlEssai>();
  gestionnaire->FFichierLocal = dossier.Sous("md.xml");
  auto p = SamlNouveau(gestionnaire);
  p->SetUrlMetadataServeur(u"https://idp.exemple/md");
  // The file is read before saving so that p really has claims and certificates, which makes their
  // absence after the binary round trip meaningful.
  gestionnaire->FAbonne->SurReponse(kSamlIdEssai, true);
  p->SetLoginDirect(true);
  p->SetLoginDirectPasDeReponse(true);
  p->SetIdentifiantUnique(u"urn:oid:uid");
  p->SetAccesInvite(true);

  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"Parametres");
  p->EcrireXML(document->documentElement(), false);
  EXPECT_EQ(document->documentElement()->xml().find(u"URLMetadataServeur"), String::npos) << "summary";
  document = TXMLUtils::NouveauDocumentAvecRacine(u"Parametres");
  p->EcrireXML(document->documentElement(), true);
  const String xml = document->documentElement()->xml();
  // The fragment runs up to the closing root tag, so it fixes the order of the elements and also
  // that nothing is written after AccesInvite.
  EXPECT_NE(xml.find(u"<URLMetadataServeur>https://idp.exemple/md</URLMetadataServeur><LoginDirect>true</LoginDirect>"
                     u"<LoginDirectToutLeTemps>false</LoginDirectToutLeTemps><LoginDirectPasDeReponse>true"
                     u"</LoginDirectPasDeReponse><IdentifiantUnique>urn:oid:uid</IdentifiantUnique>"
                     u"<AccesInvite>true</AccesInvite></Parametres>"),
            String::npos)
      << UTF8Encode(xml);

  // Read back into a set whose manager already has the file: pointed at the URL, then read.
  Ref<TGestionnaireSamlEssai> second = Creer<TGestionnaireSamlEssai>();
  second->FFichierLocal = dossier.Sous("md.xml");
  auto lu = SamlNouveau(second);
  // Removes the subscription and declaration logged by the constructor, leaving the calls made by
  // LireXML.
  second->FAppels.clear();
  lu->LireXML(TLectureXmlDelegation::ChargerTexte(xml)->documentElement(), 3);
  // Reading goes through AffecterUrl, with a single URL, and requests no update, unlike
  // SetUrlMetadataServeur. The local file is then looked up and read at once.
  EXPECT_EQ(second->FAppels, (std::vector<std::string>{"AffecterUrl " + kSamlIdTexte + " https://idp.exemple/md",
                                                       "GetNomFichierLocal " + kSamlIdTexte}));
  // Compares the saved settings alone. Login URL, claims and status are checked separately because
  // they differ between the XML and binary paths.
  const auto memes = [](TParametresDelegationSaml& AUn, TParametresDelegationSaml& AAutre) {
    EXPECT_EQ(AUn.GetNom(), AAutre.GetNom());
    EXPECT_EQ(AUn.GetUrlMetadataServeur(), AAutre.GetUrlMetadataServeur());
    EXPECT_EQ(AUn.GetIdentifiantUnique(), AAutre.GetIdentifiantUnique());
    EXPECT_EQ(AUn.GetLoginDirect(), AAutre.GetLoginDirect());
    EXPECT_EQ(AUn.GetLoginDirectToutLeTemps(), AAutre.GetLoginDirectToutLeTemps());
    EXPECT_EQ(AUn.GetLoginDirectPasDeReponse(), AAutre.GetLoginDirectPasDeReponse());
    EXPECT_EQ(AUn.GetAccesInvite(), AAutre.GetAccesInvite());
  };
  memes(*p, *lu);
  EXPECT_EQ(lu->GetStatutContactServeur(), scs_Contacte);
  EXPECT_EQ(lu->GetClaims(), SamlClaimsTries());

  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  p->Serialiser(f, TFSTout::Classe());
  flux.SetPosition(0);
  auto reconstruit = Creer<TParametresDelegationSaml>(true);
  reconstruit->Deserialiser(f, TFSTout::Classe());
  // The reader must consume exactly what the writer produced; a field added on one side only would
  // leave bytes over or run short.
  EXPECT_EQ(flux.Position(), flux.Size());
  memes(*p, *reconstruit);
  // The login URL does travel in the binary form, although it came from the metadata file. The set
  // can therefore give it while its status is still scs_Inconnu.
  EXPECT_EQ(reconstruit->GetUrlLogin(), u"https://idp.exemple/sso");
  EXPECT_EQ(reconstruit->GetStatutContactServeur(), scs_Inconnu);
  EXPECT_TRUE(reconstruit->GetClaims().empty());
  EXPECT_TRUE(reconstruit->GetCertificatsSignature().empty());
}

// A copy takes over the settings of another SAML set but keeps the receiver's Id, and refuses a
// set of another kind before doing anything.
TEST(ParametresDelegationSaml, CopiesFromASamlSetOnly) {
  const TCertificatSamlEssai& certificat = SamlCertificat();
  test::DossierTemporaire dossier;
  test::EcrireFichier(dossier / "md.xml", SamlMetadata(certificat.FBase64, kSamlAttributsEssai));
  // Built without a manager, so the calls logged later can come from the receiving set alone, and
  // with another Id so that a copied Id would be noticed.
  auto source = SamlNouveau(nullptr, kSamlSourceEssai);
  source->SetUrlMetadataServeur(u"https://idp.exemple/md");
  source->SetLoginDirectToutLeTemps(true);
  source->SetIdentifiantUnique(u"urn:oid:mail");
  source->SetAccesInvite(true);

  Ref<TGestionnaireSamlEssai> gestionnaire = Creer<TGestionnaireSamlEssai>();
  gestionnaire->FFichierLocal = dossier.Sous("md.xml");
  auto p = SamlNouveau(gestionnaire);
  gestionnaire->FAppels.clear();
  auto cas = Creer<TParametresDelegationAuthentification>(true);
  cas->SetProtocole(daCAS);
  // The refusal comes before the manager is called; the empty log that follows would show a copy
  // abandoned halfway.
  test::AttendreException<EIntfCastError>([&] { p->CopierDepuis(cas); }, u"Interface non supportée");
  EXPECT_TRUE(gestionnaire->FAppels.empty());

  p->CopierDepuis(Interroger<IParametresDelegationAuthentification>(source));
  // The copy declares the file again, under the receiver's own Id, before giving it a URL. It then
  // reads the local file without waiting for an answer, which is why the status is already
  // scs_Contacte below.
  EXPECT_EQ(gestionnaire->FAppels,
            (std::vector<std::string>{
                "RecenserFichier " + kSamlIdTexte + " saml_" + kSamlIdTexte + ".xml /srv/metadata 0 0 01",
                "AffecterUrls " + kSamlIdTexte + " [https://idp.exemple/md]", "DemanderMiseAJour " + kSamlIdTexte,
                "GetNomFichierLocal " + kSamlIdTexte}));
  EXPECT_EQ(p->GetId(), kSamlIdEssai);
  EXPECT_EQ(p->GetUrlMetadataServeur(), u"https://idp.exemple/md");
  EXPECT_TRUE(p->GetLoginDirectToutLeTemps());
  // The three direct-login flags are independent: copying the "all the time" one does not switch
  // this one on.
  EXPECT_FALSE(p->GetLoginDirect());
  EXPECT_EQ(p->GetIdentifiantUnique(), u"urn:oid:mail");
  EXPECT_TRUE(p->GetAccesInvite());
  EXPECT_EQ(p->GetStatutContactServeur(), scs_Contacte);
  EXPECT_EQ(p->GetUrlLogin(), u"https://idp.exemple/sso");
}

// The manager and folder provider are static settings of the instanciator, handed to the sets it
// builds. They must be in place before Instancier, since the set subscribes and declares its file
// while being built.
TEST(ParametresDelegationSaml, TheInstanciatorHandsTheHostsCollaborators) {
  Ref<TGestionnaireSamlEssai> gestionnaire = Creer<TGestionnaireSamlEssai>();
  TInstanciateurParametresDelegationSaml::SetGestionnaireMiseAJour(gestionnaire);
  TInstanciateurParametresDelegationSaml::SetFournisseurRepertoire(Creer<TRepertoireSamlEssai>());
  Ref<IInstanciateurParametresDelegationAuthentification> instanciateur =
      Creer<TInstanciateurParametresDelegationSaml>(TParametresDelegationSaml::StaticClassType());
  Ref<IParametresDelegationAuthentification> p = instanciateur->Instancier(kSamlIdEssai, u"", kSamlSourceEssai);
  // Reset at once so that later tests do not inherit these collaborators. The set already built is
  // unaffected and the manager's log is kept by the local reference.
  TInstanciateurParametresDelegationSaml::SetGestionnaireMiseAJour(nullptr);
  TInstanciateurParametresDelegationSaml::SetFournisseurRepertoire(nullptr);
  EXPECT_EQ(p->GetProtocole(), daSAML);
  EXPECT_TRUE(Supports<IParametresDelegationAuthentificationSaml>(p));
  EXPECT_EQ(gestionnaire->FAppels,
            (std::vector<std::string>{
                "Abonner", "RecenserFichier " + kSamlIdTexte + " saml_" + kSamlIdTexte + ".xml /srv/metadata 0 0 01"}));
  // Rebuilding a serialised set: the class's own instanciator builds it empty, without collaborators.
  Ref<IMetaInfoClasse> meta = TParametresDelegationAuthentification::GetMetaInfoClasseDe<TParametresDelegationSaml>();
  ASSERT_TRUE(Supports<IInstanciateur>(meta));
  // This Instancier takes no argument and gives ownership to the caller, which is what a reader
  // needs before filling the object from a stream.
  std::unique_ptr<TObject> vide = Interroger<IInstanciateur>(meta)->Instancier();
  ASSERT_TRUE(dynamic_cast<TParametresDelegationSaml*>(vide.get()));
  // Still the two calls of the first set: the empty one neither subscribed nor declared a file,
  // and p is alive, so nothing has unsubscribed.
  EXPECT_EQ(gestionnaire->FAppels.size(), 2u);
}

}  // namespace orv

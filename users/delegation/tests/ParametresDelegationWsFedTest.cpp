/*
 * Exercises the WS-Federation delegation settings at four levels: the parameter record as XML, the
 * reading of a token service's metadata file, the operations of the settings object, and the
 * descriptor it publishes. Small in-memory classes take the place of the download manager, the
 * metadata folder and the URL sources, and WsFedNouveau wires them into the object under test. To
 * imitate a download, a test chooses the manager's local file, then calls SurReponse on the
 * subscriber the manager kept. One certificate serves both the metadata read and the metadata
 * published. The openssl and xmllint programs must be installed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/text/Base64Ansi.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"
#include "system/crypto/Certificat.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"
#include "users/delegation/InterpreteurMetadataWsFed.h"
#include "users/delegation/ParametresDelegationWsFed.h"

namespace orv {

namespace {

// Shared by all the objects WsFedNouveau makes. The replies sent through SurReponse, the Id
// attribute read from XML and the expected file name all use it, so they must keep agreeing.
constexpr Guid kWsFedIdEssai = Guid::Litteral("{1D7D0B5F-3C2E-4F68-9A5B-2E3F40516273}");

// A download manager that records the calls it receives and answers with a chosen local file.
class TGestionnaireWsFedEssai : public TObjetInterfacable, public IGestionnaireMiseAjourFichiers {
  ORV_CLASSE(TGestionnaireWsFedEssai, TObjetInterfacable, IGestionnaireMiseAjourFichiers)
public:
  TGestionnaireWsFedEssai() : TObjetInterfacable(true) {}
  // Only the file name goes into the log; the other arguments are dropped, so a test comparing
  // FAppels proves nothing about them.
  void RecenserFichier(const Guid&, StringView ANomFichier, StringView, int32_t, int32_t, bool, bool) override {
    FAppels.push_back("RecenserFichier " + UTF8Encode(ANomFichier));
  }
  void OublierFichier(const Guid&) override { FAppels.push_back("OublierFichier"); }
  void AffecterUrl(const Guid&, StringView AUrl) override { FAppels.push_back("AffecterUrl " + UTF8Encode(AUrl)); }
  // Logs the number of URLs, not their text: a list of one gives "AffecterUrls 1".
  void AffecterUrls(const Guid&, const std::vector<String>& AUrls) override {
    FAppels.push_back("AffecterUrls " + std::to_string(AUrls.size()));
  }
  String GetNomFichierLocal(const Guid&) override { return FFichierLocal; }
  void DemanderMiseAJour(const Guid&) override { FAppels.push_back("DemanderMiseAJour"); }
  // Keeps a single subscriber; a later subscription replaces it. Tests reach the object under test
  // through it to deliver a reply.
  void Abonner(const Ref<INotifMiseAJourFichier>& AAbonne) override { FAbonne = AAbonne; }
  // Neither logged nor applied: FAbonne stays set after an unsubscription.
  void Desabonner(const Ref<INotifMiseAJourFichier>&) override {}

  // In call order. Tests clear it between steps, so that each comparison covers one step only.
  std::vector<std::string> FAppels;
  // Path answered for whatever id is asked; empty until a test sets it.
  String FFichierLocal;
  Ref<INotifMiseAJourFichier> FAbonne;
};

class TRepertoireWsFedEssai : public TObjetInterfacable, public IFournisseurRepertoireMetadata {
  ORV_CLASSE(TRepertoireWsFedEssai, TObjetInterfacable, IFournisseurRepertoireMetadata)
public:
  explicit TRepertoireWsFedEssai(String ADossier) : TObjetInterfacable(true), FDossier(std::move(ADossier)) {}
  String GetRepertoire() override { return FDossier; }

private:
  String FDossier;
};

// Gives one additional URL, expected in the published descriptor after the main one.
class TUrlsWsFedEssai : public TObjetInterfacable, public IFournisseurUrlsSupplementaires {
  ORV_CLASSE(TUrlsWsFedEssai, TObjetInterfacable, IFournisseurUrlsSupplementaires)
public:
  TUrlsWsFedEssai() : TObjetInterfacable(true) {}
  std::vector<String> GetUrls() override { return {u"https://sec.exemple/rp"}; }
};

// Not passed to the constructor like the other sources: the publishing test attaches it with
// AjouterExtension, and the other tests do without a main URL.
class TUrlPrincipaleWsFedEssai : public TObjetInterfacable, public IUrlServicePrincipale {
  ORV_CLASSE(TUrlPrincipaleWsFedEssai, TObjetInterfacable, IUrlServicePrincipale)
public:
  TUrlPrincipaleWsFedEssai() : TObjetInterfacable(true) {}
  String GetUrl() override { return u"https://ppal.exemple/rp"; }
};

// Builds the object under test. With a null AGestionnaire there is no file to download or delete.
// The default folder is just a path: the tests that keep it pass no manager, and the one with a
// manager gives a real temporary folder.
Ref<TParametresDelegationWsFed> WsFedNouveau(const Ref<TGestionnaireWsFedEssai>& AGestionnaire,
                                             const String& ADossier = u"/srv/metadata") {
  return Creer<TParametresDelegationWsFed>(kWsFedIdEssai, u"ADFS", Guid(), nullptr,
                                           Creer<TRepertoireWsFedEssai>(ADossier), AGestionnaire,
                                           Creer<TUrlsWsFedEssai>());
}

// Parses the text and hands back the root element alone, which is what the reading functions take.
Ref<IDOMElement> WsFedElement(const std::string& AXml) {
  return TLectureXmlDelegation::ChargerTexte(UTF8ToString(AXml))->documentElement();
}

// Serialises the record under a root named WsFed. With AComplet the output also carries the login
// URL and the claims; without it, it is the summary form.
std::string WsFedEcrit(const TypeParamAuthWsFed& AParam, bool AComplet) {
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"WsFed");
  EcrireParamAuthWsFed(AParam, document->documentElement(), AComplet);
  return UTF8Encode(document->documentElement()->xml());
}

// A self-signed certificate minted once for the whole program, with its DER.
struct TCertificatWsFedEssai {
  TBytes FDer;
  // Encoded with the argument 64, whereas the published descriptor is compared with the default
  // encoding of the same bytes. The two texts are not meant to be interchangeable.
  std::string FBase64;
};

// The statics are initialised on the first call, so openssl runs once however many tests ask for
// the certificate. A failure of the command is therefore reported in whichever test came first.
const TCertificatWsFedEssai& WsFedCertificat() {
  static test::DossierTemporaire* dossier = new test::DossierTemporaire();  // lives as long as the program
  static const TCertificatWsFedEssai certificat = [] {
    TCertificatWsFedEssai c;
    const std::filesystem::path der = *dossier / "sts.der";
    std::string sortie;
    // The -nodes option leaves the key without a passphrase, which openssl would otherwise ask for
    // and block the run. Two days of validity are enough since each run mints its own certificate.
    // The program's output is kept only to be shown on failure.
    EXPECT_EQ(test::Executer({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                              (*dossier / "cle.pem").string(), "-outform", "DER", "-out", der.string(), "-subj",
                              "/CN=sts.exemple", "-days", "2"},
                             &sortie),
              0)
        << sortie;
    c.FDer = test::LireFichier(der);
    c.FBase64 = UTF8Encode(EncoderBase64(c.FDer, 64));
    return c;
  }();
  return certificat;
}

// Metadata with decoys around the right answer. The first RoleDescriptor is an application service
// whose address must be ignored; the second is the token service. It offers claims in two lists,
// of which only the first is expected back, and one of its claims has no description. The
// certificate stands between line breaks, so the reader has to tolerate white space around it.
std::string WsFedMetadataSts(const std::string& ACertificat) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" entityID=\"http://sts.exemple/adfs\">\n"
         "<RoleDescriptor xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:fed=\"http://docs.oasis-open.org/wsfed/federation/200706\" xsi:type=\"fed:ApplicationServiceType\" "
         "protocolSupportEnumeration=\"http://docs.oasis-open.org/wsfed/federation/200706\">"
         "<fed:PassiveRequestorEndpoint><EndpointReference xmlns=\"http://www.w3.org/2005/08/addressing\">"
         "<Address>https://sts.exemple/pas-celle-ci</Address></EndpointReference></fed:PassiveRequestorEndpoint>"
         "</RoleDescriptor>\n"
         "<RoleDescriptor xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:fed=\"http://docs.oasis-open.org/wsfed/federation/200706\" "
         "xsi:type=\"fed:SecurityTokenServiceType\" "
         "protocolSupportEnumeration=\"http://docs.oasis-open.org/wsfed/federation/200706\">\n"
         "<KeyDescriptor use=\"signing\"><KeyInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><X509Data>"
         "<X509Certificate>\n" +
         ACertificat +
         "\n</X509Certificate></X509Data></KeyInfo></KeyDescriptor>\n"
         "<fed:ClaimTypesOffered>"
         "<auth:ClaimType xmlns:auth=\"http://docs.oasis-open.org/wsfed/authorization/200706\" "
         "Uri=\"urn:nom\"><auth:DisplayName>Nom</auth:DisplayName><auth:Description>nom</auth:Description>"
         "</auth:ClaimType>"
         "<auth:ClaimType xmlns:auth=\"http://docs.oasis-open.org/wsfed/authorization/200706\" Uri=\"urn:upn\"/>"
         "</fed:ClaimTypesOffered>\n"
         "<fed:ClaimTypesOffered><auth:ClaimType "
         "xmlns:auth=\"http://docs.oasis-open.org/wsfed/authorization/200706\" Uri=\"urn:second\"/>"
         "</fed:ClaimTypesOffered>\n"
         "<fed:PassiveRequestorEndpoint><EndpointReference xmlns=\"http://www.w3.org/2005/08/addressing\">"
         "<Address>https://sts.exemple/adfs/ls/</Address></EndpointReference></fed:PassiveRequestorEndpoint>\n"
         "</RoleDescriptor>\n</EntityDescriptor>\n";
}

}  // namespace

// Compares the exact text, so the order of the elements is part of what is checked.
TEST(ParamAuthWsFed, WritesOnlyWhatHasValuesAndNeverTheReadOnlyFields) {
  TypeParamAuthWsFed vide;
  // These two fields are filled in and yet must not appear in the text below: they are read from
  // XML but never written.
  vide.FEntityId = u"urn:entite";
  vide.FEmpreinteSHA1Chiffrement = u"AB12";
  // Booleans are written even when false, and an empty Correspondances element stays, whereas
  // filters without values leave no element at all.
  EXPECT_EQ(WsFedEcrit(vide, false),
            "<WsFed><Version>1</Version><URLMetadataServeur/><RechercheParIdentite>false</RechercheParIdentite>"
            "<LoginDirect>false</LoginDirect><AccesInvite>false</AccesInvite>"
            "<LoginDirectToutLeTemps>false</LoginDirectToutLeTemps>"
            "<LoginDirectPasDeReponse>false</LoginDirectPasDeReponse><Correspondances/></WsFed>");

  TypeParamAuthWsFed p;
  p.URLMetadataServeur = u"https://sts.exemple/md.xml";
  p.AccesInviteSansWsFed = true;
  // The Type attribute is the numeric value of the enumerator: auwfNom is written as 1 and
  // auwfGroupe as 5. Renumbering the enumeration would change the meaning of stored XML.
  p.NamespacesAttributs[auwfNom] = u"urn:nom";
  p.NamespacesAttributs[auwfGroupe] = u"urn:groupe";
  p.FiltresGroupes[pucEleves].Valeurs = {u"e1", u"e2"};
  p.FiltresGroupes[pucPersonnelsTechniques].Valeurs = {u"t"};
  p.UrlLogin = u"https://sts.exemple/ls";
  p.Claims = {{u"urn:a", u"A"}};
  const std::string resume = WsFedEcrit(p, false);
  EXPECT_NE(resume.find("<AccesInvite>true</AccesInvite>"), std::string::npos);
  EXPECT_NE(resume.find("<Correspondances><Attribut Type=\"1\">urn:nom</Attribut>"
                        "<Attribut Type=\"5\">urn:groupe</Attribut></Correspondances>"
                        "<FiltresEleves><Valeur>e1</Valeur><Valeur>e2</Valeur></FiltresEleves>"
                        "<FiltresPersonnelsTechinques><Valeur>t</Valeur></FiltresPersonnelsTechinques></WsFed>"),
            std::string::npos)
      << resume;
  // The complete form adds to the summary at its end: UrlLogin comes after the last filter, then
  // one Claim element per claim.
  EXPECT_NE(WsFedEcrit(p, true).find("</FiltresPersonnelsTechinques><UrlLogin>https://sts.exemple/ls</UrlLogin>"
                                     "<Claim><Uri>urn:a</Uri><Description>A</Description></Claim></WsFed>"),
            std::string::npos);

  // Round trip through the complete form, the only one that carries UrlLogin and the claims.
  TypeParamAuthWsFed lu;
  LireParamAuthWsFed(lu, WsFedElement(WsFedEcrit(p, true)));
  EXPECT_EQ(lu.URLMetadataServeur, p.URLMetadataServeur);
  EXPECT_TRUE(lu.AccesInviteSansWsFed);
  EXPECT_EQ(lu.NamespacesAttributs.Elements, p.NamespacesAttributs.Elements);
  EXPECT_EQ(lu.FiltresGroupes.Elements, p.FiltresGroupes.Elements);
  // No filter was written for this kind, so reading must not create values for it.
  EXPECT_TRUE(lu.FiltresGroupes[pucInconnu].Valeurs.empty());
  EXPECT_EQ(lu.UrlLogin, p.UrlLogin);
  EXPECT_EQ(lu.Claims, p.Claims);
}

// Starts from a record already filled, to show that reading updates it: an element missing from
// the XML leaves the earlier value in place.
TEST(ParamAuthWsFed, ReadsTheReadOnlyFieldsAndKeepsWhatIsAbsent) {
  TypeParamAuthWsFed p;
  p.UrlLogin = u"https://avant";
  p.Claims = {{u"urn:avant", u"avant"}};
  std::vector<String> journal;
  LireParamAuthWsFed(p,
                     WsFedElement("<P><EmpreinteSHA1>AB12</EmpreinteSHA1><EntityId>urn:e</EntityId>"
                                  "<Correspondances><Attribut Type=\"0\">urn:id</Attribut>"
                                  "<Attribut Type=\"9\">urn:neuf</Attribut></Correspondances></P>"),
                     &journal);
  EXPECT_EQ(p.FEmpreinteSHA1Chiffrement, u"AB12");
  EXPECT_EQ(p.FEntityId, u"urn:e");
  EXPECT_EQ(p.NamespacesAttributs[auwfIdentifiantUnique], u"urn:id");
  // Type 0 fills the unique identifier, checked above. Type 9 lies beyond auwfGroupe, so its URI
  // must land in none of the slots from 1 to 5 and is only mentioned in the journal.
  for (int a = auwfNom; a <= auwfGroupe; ++a) EXPECT_EQ(p.NamespacesAttributs.Elements[a], u"");
  EXPECT_EQ(journal.size(), 1u) << "the unknown type traced once";
  EXPECT_EQ(p.UrlLogin, u"https://avant") << "no UrlLogin element";
  EXPECT_EQ(p.Claims.size(), 1u) << "no Claim element";

  // A number out of range is traced and skipped, but a Type that is not a number at all stops the
  // reading with an exception.
  EXPECT_THROW(LireParamAuthWsFed(p, WsFedElement("<P><Correspondances><Attribut Type=\"x\">u</Attribut>"
                                                  "</Correspondances></P>")),
               EConvertError);
}

TEST(InterpreteurMetadataWsFed, ReadsTheFirstTokenServiceDescriptor) {
  const TCertificatWsFedEssai& certificat = WsFedCertificat();
  test::DossierTemporaire dossier;
  test::EcrireFichier(dossier / "sts.xml", WsFedMetadataSts(certificat.FBase64));
  const auto r = TInterpreteurMetadataWsFed::Interpreter(dossier.Sous("sts.xml"), u"");
  EXPECT_EQ(r.ServeurWsFedContacte, scs_Contacte);
  EXPECT_EQ(r.ParamAuthWsFed.UrlLogin, u"https://sts.exemple/adfs/ls/");
  // The expected order is the reverse of the file's, where urn:nom comes first. The text kept is
  // the Description "nom", not the DisplayName "Nom", and a claim with neither gets an empty one.
  // The absence of urn:second shows that the second list is not read.
  EXPECT_EQ(r.ParamAuthWsFed.Claims, (std::vector<TypeClaim>{{u"urn:upn", u""}, {u"urn:nom", u"nom"}}));
  ASSERT_EQ(r.CertificatsSignature.size(), 1u);
  // Comparing the DER bytes proves that the certificate went through the metadata unchanged, which
  // a comparison of its subject would not.
  EXPECT_EQ(r.CertificatsSignature[0]->Contexte(false)->EncoderDer(), certificat.FDer);

  // A well-formed document without a token service still counts as contact made; only content that
  // cannot be used is an error. "AAAA" is valid Base64, but its three zero bytes are no
  // certificate.
  struct Cas {
    const char* nom;
    std::string contenu;
    TypeStatutContactServeur statut;
  };
  const Cas cas[] = {
      {"no token service", "<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\"/>", scs_Contacte},
      {"not XML", "<EntityDescriptor", scs_Erreur},
      {"a certificate that does not decode", WsFedMetadataSts("AAAA"), scs_Erreur},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    test::EcrireFichier(dossier / "cas.xml", c.contenu);
    const auto e = TInterpreteurMetadataWsFed::Interpreter(dossier.Sous("cas.xml"), u"");
    EXPECT_EQ(e.ServeurWsFedContacte, c.statut);
    // Matters most for the bad certificate: that document does offer claims, yet the failed
    // reading must not return part of them.
    EXPECT_TRUE(e.ParamAuthWsFed.Claims.empty());
  }
  // An empty path means that nothing has been obtained yet, hence the unknown status; a path to a
  // file that does not exist is an error.
  EXPECT_EQ(TInterpreteurMetadataWsFed::Interpreter(u"", u"").ServeurWsFedContacte, scs_Inconnu);
  EXPECT_EQ(TInterpreteurMetadataWsFed::Interpreter(dossier.Sous("absent.xml"), u"x").ServeurWsFedContacte, scs_Erreur);
}

// Covers the operations that callers use on the settings without knowing the protocol behind them.
TEST(ParametresDelegationWsFed, CommonOperationsAsTheSetAnswersThem) {
  auto p = WsFedNouveau(nullptr);
  EXPECT_EQ(p->GetProtocole(), daWsFed);
  TypeParamAuthWsFed r = p->GetParamAuthWsFed();
  // The record is obtained as a copy: changing r has no effect on the object until
  // SetParamAuthWsFed puts it back.
  r.LoginDirect = true;
  p->SetParamAuthWsFed(r);
  // Direct login is reported only when both LoginDirect and DirectToutLeTemps are set; the first
  // flag by itself is not enough.
  EXPECT_FALSE(p->EstLoginDirect()) << "LoginDirect alone";
  r.DirectToutLeTemps = true;
  p->SetParamAuthWsFed(r);
  EXPECT_TRUE(p->EstLoginDirect());
  // This setter and the next one write into the same record, which is why the result is checked
  // through GetParamAuthWsFed.
  p->SetAccesInvite(true);
  EXPECT_TRUE(p->GetParamAuthWsFed().AccesInviteSansWsFed);
  p->SetNamespaceIdentifiantUnique(u"urn:upn");
  EXPECT_EQ(p->GetParamAuthWsFed().NamespacesAttributs[auwfIdentifiantUnique], u"urn:upn");

  // A second object with the same id, given another name and the same metadata URL, but none of
  // the flags set on p.
  auto autre = WsFedNouveau(nullptr);
  autre->SetNom(u"autre nom");
  TypeParamAuthWsFed a = autre->GetParamAuthWsFed();
  a.URLMetadataServeur = u"https://sts.exemple/md";
  autre->SetParamAuthWsFed(a);
  TypeParamAuthWsFed b = p->GetParamAuthWsFed();
  b.URLMetadataServeur = u"https://sts.exemple/md";
  p->SetParamAuthWsFed(b);
  const Ref<IParametresDelegationAuthentification> iautre = Interroger<IParametresDelegationAuthentification>(autre);
  // The same metadata URL is enough to designate the same provider, while EstIdentique also takes
  // the other settings into account. After the copy from p, nothing is left to tell them apart.
  EXPECT_TRUE(p->ConcerneLeMemeFournisseur(iautre));
  EXPECT_FALSE(p->EstIdentique(iautre));
  autre->CopierDepuis(Interroger<IParametresDelegationAuthentification>(p));
  EXPECT_TRUE(p->EstIdentique(iautre));

  // An object of the general class that merely announces daWsFed. The copy must rely on the
  // interface the source really offers, not on the protocol it declares, and so fails on the cast.
  auto cas = Creer<TParametresDelegationAuthentification>(true);
  cas->SetProtocole(daWsFed);
  EXPECT_THROW(p->CopierDepuis(cas), EIntfCastError);
}

TEST(ParametresDelegationWsFed, XmlAndSerialisedForms) {
  auto p = WsFedNouveau(nullptr);
  // Reads the same XML into the same object each time; only the version number changes from one
  // call to the next.
  const auto lire = [&](int32_t AVersion) {
    p->LireXML(WsFedElement("<P Protocole=\"daWsFed\" Id=\"" + UTF8Encode(kWsFedIdEssai.ToString()) +
                            "\"><EntityId>urn:entite</EntityId><Actif>true</Actif>"
                            "<URLMetadataServeur>https://sts.exemple/md</URLMetadataServeur></P>"),
               AVersion);
  };
  lire(2);
  EXPECT_TRUE(p->GetActif());
  // The EntityId element does not end up as a plain setting: it becomes a decoration, found again
  // through its interface.
  EXPECT_EQ(p->Decorations(), std::vector<Guid>{IDecorationParametresAvecEntityId::IID});
  lire(1);
  EXPECT_EQ(p->Decorations().size(), 2u) << "one decoration per reading";
  ASSERT_TRUE(Supports<IDecorationParametresAvecEntityId>(p));
  EXPECT_EQ(Interroger<IDecorationParametresAvecEntityId>(p)->GetEntityId(), u"urn:entite");

  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"P");
  TypeParamAuthWsFed r = p->GetParamAuthWsFed();
  // Claims and a login URL are filled in on purpose, so that their absence from the two stored
  // forms below means something.
  r.Claims = {{u"urn:c", u"c"}};
  r.UrlLogin = u"https://ls";
  p->SetParamAuthWsFed(r);
  p->EcrireXML(document->documentElement(), true);
  const String ecrit = document->documentElement()->xml();
  EXPECT_NE(ecrit.find(u"<URLMetadataServeur>https://sts.exemple/md</URLMetadataServeur>"), String::npos);
  // The pattern without its opening bracket matches both the opening and the closing tag.
  EXPECT_EQ(ecrit.find(u"EntityId>"), String::npos);
  EXPECT_EQ(ecrit.find(u"UrlLogin"), String::npos) << "summary form";

  // Declared before the formatter, which is given its address: locals are destroyed in reverse
  // order, so the stream outlives its user.
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  p->Serialiser(f, TFSTout::Classe());
  // The same stream serves for writing and reading; without this rewind the reading would start at
  // the end of the data.
  flux.SetPosition(0);
  auto lu = Creer<TParametresDelegationWsFed>(true);
  lu->Deserialiser(f, TFSTout::Classe());
  EXPECT_EQ(lu->GetParamAuthWsFed().URLMetadataServeur, u"https://sts.exemple/md");
  EXPECT_TRUE(lu->GetParamAuthWsFed().Claims.empty()) << "summary form";
}

// Follows one object from its creation through a change of URL and a reply to its deletion,
// checking at each step what the manager is asked.
TEST(ParametresDelegationWsFed, FollowsItsMetadataAndDeletesOnlyItsOwnFile) {
  const TCertificatWsFedEssai& certificat = WsFedCertificat();
  test::DossierTemporaire dossier;
  test::EcrireFichier(dossier / "federationmetadata.xml", WsFedMetadataSts(certificat.FBase64));
  test::EcrireFichier(dossier / "ailleurs.xml", "x");
  Ref<TGestionnaireWsFedEssai> gestionnaire = Creer<TGestionnaireWsFedEssai>();
  gestionnaire->FFichierLocal = dossier.Sous("federationmetadata.xml");
  // The folder of metadata files given to the object is the subfolder md, while the manager's
  // first local file lies one level above. The refusal to delete further down depends on that
  // difference.
  const String sousDossier = dossier.Sous("md");
  std::filesystem::create_directory(dossier / "md");

  auto p = WsFedNouveau(gestionnaire, sousDossier);
  // The constructor declares the file to the manager at once, under a name built from the id, so
  // two settings objects with different ids do not share a file.
  EXPECT_EQ(gestionnaire->FAppels, std::vector<std::string>{"RecenserFichier federationmetadata_" +
                                                            UTF8Encode(kWsFedIdEssai.ToString()) + ".xml"});
  gestionnaire->FAppels.clear();
  TypeParamAuthWsFed r = p->GetParamAuthWsFed();
  r.URLMetadataServeur = u"https://sts.exemple/md";
  p->SetParamAuthWsFed(r);
  // A new URL starts the download by itself: the URLs are assigned before the update is requested,
  // and the status remains "in progress" until the reply arrives.
  EXPECT_EQ(p->GetStatutContactServeur(), scs_EnCours);
  EXPECT_EQ(gestionnaire->FAppels, (std::vector<std::string>{"AffecterUrls 1", "DemanderMiseAJour"}));
  // Delivers the reply in the manager's place. The file must have been interpreted by the time the
  // call returns, since the next checks read its results.
  gestionnaire->FAbonne->SurReponse(kWsFedIdEssai, true);
  EXPECT_EQ(p->GetStatutContactServeur(), scs_Contacte);
  EXPECT_EQ(p->GetParamAuthWsFed().UrlLogin, u"https://sts.exemple/adfs/ls/");
  EXPECT_EQ(p->GetCertificatsSignature().size(), 1u);

  // The local file lies outside the folder of metadata files: not deleted.
  EXPECT_FALSE(p->Supprimer());
  EXPECT_TRUE(std::filesystem::exists(dossier / "federationmetadata.xml"));
  EXPECT_FALSE(WsFedNouveau(nullptr)->Supprimer()) << "no local file";

  // Its own file, in the folder: forgotten by the manager and deleted.
  test::EcrireFichier(dossier / "md" / "propre.xml", "x");
  // The manager now answers with a file inside md. A second reply follows before the deletion, and
  // the log is cleared after it so that only the calls made by Supprimer remain.
  gestionnaire->FFichierLocal = dossier.Sous("md/propre.xml");
  gestionnaire->FAbonne->SurReponse(kWsFedIdEssai, false);
  gestionnaire->FAppels.clear();
  EXPECT_TRUE(p->Supprimer());
  EXPECT_FALSE(std::filesystem::exists(dossier / "md" / "propre.xml"));
  EXPECT_EQ(gestionnaire->FAppels, std::vector<std::string>{"OublierFichier"});
}

TEST(ParametresDelegationWsFed, PublishedDescriptorDeclaresEachNamespaceOnce) {
  const TCertificatWsFedEssai& certificat = WsFedCertificat();
  auto p = WsFedNouveau(nullptr);
  // Must come before Alimenter, which is where the main URL is written out.
  p->AjouterExtension(IUrlServicePrincipale::IID, Creer<TUrlPrincipaleWsFedEssai>());
  TypeParamAuthWsFed r = p->GetParamAuthWsFed();
  // Two of the six attributes get a URI, so exactly two claim types are requested, in the order of
  // the enumeration; the empty ones produce nothing.
  r.NamespacesAttributs[auwfIdentifiantUnique] = u"urn:upn";
  r.NamespacesAttributs[auwfGroupe] = u"urn:groupe";
  p->SetParamAuthWsFed(r);

  Ref<IDOMDocument> document = NouveauDocumentDOM();
  // The root is created in the metadata namespace, so the RoleDescriptor and KeyDescriptor added
  // beneath it need no xmlns of their own.
  Ref<IDOMElement> entite = document->createElementNS(TOutilsMetadata::EspaceMetadata, u"EntityDescriptor");
  document->appendChild(entite);
  entite->setAttribute(u"entityID", u"https://rp.exemple");
  Interroger<IAlimentationMetadata>(p)->Alimenter(entite, ChargerCertificat(certificat.FDer));
  // Stops right after the opening Address tag, so that each use continues with its URL and the
  // closing tags.
  const std::string point =
      "<fed:PassiveRequestorEndpoint><a:EndpointReference "
      "xmlns:a=\"http://www.w3.org/2005/08/addressing\"><a:Address>";
  // The DOM writes an element's namespace declarations ahead of its attributes.
  const std::string type =
      "<auth:ClaimType xmlns:auth=\"http://docs.oasis-open.org/wsfed/authorization/200706\" Uri=\"";
  // The fed prefix is declared on RoleDescriptor because it also occurs inside the value of
  // xsi:type, where it is plain text to the DOM: without a declaration in scope, that value would
  // refer to nothing.
  const std::string attendu =
      "<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" entityID=\"https://rp.exemple\">"
      "<RoleDescriptor xmlns:fed=\"http://docs.oasis-open.org/wsfed/federation/200706\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:type=\"fed:ApplicationServiceType\" "
      "protocolSupportEnumeration=\"http://docs.oasis-open.org/wsfed/federation/200706\">"
      "<KeyDescriptor use=\"encryption\"><KeyInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><X509Data>"
      "<X509Certificate>" +
      UTF8Encode(EncoderBase64(certificat.FDer)) +
      "</X509Certificate></X509Data></KeyInfo></KeyDescriptor>"
      "<fed:ClaimTypesRequested>" +
      type + "urn:upn\" Optional=\"true\"/>" + type + "urn:groupe\" Optional=\"true\"/></fed:ClaimTypesRequested>" +
      point + "https://ppal.exemple/rp</a:Address></a:EndpointReference></fed:PassiveRequestorEndpoint>" + point +
      "https://sec.exemple/rp</a:Address></a:EndpointReference></fed:PassiveRequestorEndpoint>"
      "</RoleDescriptor></EntityDescriptor>";
  EXPECT_EQ(UTF8Encode(entite->xml()), attendu);

  test::DossierTemporaire dossier;
  test::EcrireFichier(dossier / "rp.xml", attendu);
  std::string sortie;
  // A second opinion from another parser, on well-formedness and namespace prefixes only: no
  // schema is given, and --nonet keeps it from fetching anything.
  EXPECT_EQ(test::Executer({"xmllint", "--nonet", "--noout", (dossier / "rp.xml").string()}, &sortie), 0) << sortie;

  // Without any claim URI, the requested claim types stay, empty.
  auto vide = WsFedNouveau(nullptr);
  Ref<IDOMDocument> autre = TXMLUtils::NouveauDocumentAvecRacine(u"Publication");
  // A null certificate is accepted and simply leaves out the KeyDescriptor.
  Interroger<IAlimentationMetadata>(vide)->Alimenter(autre->documentElement(), nullptr);
  const String publie = autre->documentElement()->xml();
  EXPECT_NE(publie.find(u"<fed:ClaimTypesRequested/>"), String::npos) << UTF8Encode(publie);
  EXPECT_EQ(publie.find(u"KeyDescriptor"), String::npos);
}

}  // namespace orv

/*
 * Exercises the XML descriptions that hosts give of themselves, and the verdict drawn from them. A
 * description is filled field by field, serialised under a format version, then read into a fresh
 * object, so a field that fails to travel shows up as a difference. Further cases feed
 * hand-written documents to see which are refused and what missing elements become. The last test
 * compares a local identity with remote ones, directly or through a server description, against
 * tolerance criteria.
 */
#include "comm/tcp/EnvoiHost.h"

#include <gtest/gtest.h>

#include <fstream>

#include "comm/tcp/CompatibiliteApplications.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/Stream.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

// The span only views the string's bytes, so the text must outlive the call; a temporary built in
// the argument lasts until the end of that full expression.
std::span<const uint8_t> EnvoiHostOctets(const std::string& ATexte) {
  return {reinterpret_cast<const uint8_t*>(ATexte.data()), ATexte.size()};
}

// The names of the root's elements, in order.
std::vector<String> EnvoiHostElements(const TBytes& ADocument) {
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  TBytesStream flux(ADocument);
  EXPECT_TRUE(document->loadFromStream(flux));
  EXPECT_EQ(document->documentElement()->nodeName(), u"Root");
  std::vector<String> noms;
  for (const Ref<IDOMNode>& noeud : document->documentElement()->childNodes()) noms.push_back(noeud->nodeName());
  return noms;
}

TEST(EnvoiHost, UnHostClientSeRelitCommeIlAEteEcrit) {
  TEnvoiHostClient client;
  client.FGenreProduit = PKB_OV;
  client.FGenreApplication = GAI_AdminServeurDonnees;
  client.FVersion = {2026, 4, 6};
  client.FStrVersion = u"2026.4.6";
  client.FPaysDeDistribution = BELGIQUE;
  client.FVersionWindows = u"Linux 6.1";
  client.FIdSession = u"DOMAINE\\utilisateur";
  client.FTailleBufferReception = 1000;
  client.FTailleBufferEmission = 2000;
  client.FHost = u"poste-é";
  client.FAdresseServeurDistant = u"10.0.0.1";
  client.FPortServeurDistant = 21201;
  client.FConnexionInterne = false;
  client.FProcessId = 4242;
  TBytes octets;
  client.Serialiser(VHC_HostClient, octets);
  ASSERT_GT(octets.size(), 2u);
  EXPECT_EQ(octets[0], '<');
  EXPECT_EQ(octets[1], '?');
  // Order is part of the check. FVersion has one element for each number, so {2026, 4, 6} gives
  // NumeroVersion three times.
  EXPECT_EQ(EnvoiHostElements(octets),
            (std::vector<String>{u"GenreProduit", u"GenreApplication", u"GenreProcess", u"NumeroVersion",
                                 u"NumeroVersion", u"NumeroVersion", u"StrVersion", u"PaysDistribution",
                                 u"VersionWindows", u"Host", u"IdPoste", u"IdSession", u"TailleBufferReception",
                                 u"TailleBufferEmission", u"AdresseDistant", u"PortDistant", u"ConnexionInterne",
                                 u"ProcessId"}));
  const std::string texte(octets.begin(), octets.end());
  // Enumerations travel by name, not number. The angle brackets around each value make it match an
  // element's whole text; {} is the IdPoste this test never set and false is FConnexionInterne.
  for (const char* valeur : {">PKB_OV<", ">GAI_AdminServeurDonnees<", ">GP_AdminClientControleur<", ">BELGIQUE<",
                             ">{}<", ">false<"})
    EXPECT_NE(texte.find(valeur), std::string::npos) << valeur;

  TEnvoiHostClient relu;
  relu.FVersionDeserialisation = VHC_HostClientOldVAQ;
  ASSERT_TRUE(relu.Deserialiser(octets));
  EXPECT_EQ(relu.FVersionDeserialisation, VHC_HostClient);
  EXPECT_EQ(relu.FGenreProduit, PKB_OV);
  EXPECT_EQ(relu.FGenreApplication, GAI_AdminServeurDonnees);
  EXPECT_EQ(relu.FVersion, (TypeVersion{2026, 4, 6}));
  EXPECT_EQ(relu.FStrVersion, client.FStrVersion);
  EXPECT_EQ(relu.FPaysDeDistribution, BELGIQUE);
  EXPECT_EQ(relu.FVersionWindows, client.FVersionWindows);
  EXPECT_EQ(relu.FIdSession, client.FIdSession);
  EXPECT_EQ(relu.FTailleBufferReception, 1000);
  EXPECT_EQ(relu.FTailleBufferEmission, 2000);
  EXPECT_EQ(relu.FHost, client.FHost);
  EXPECT_EQ(relu.FIdPoste, u"{}");
  EXPECT_EQ(relu.FAdresseServeurDistant, client.FAdresseServeurDistant);
  EXPECT_EQ(relu.FPortServeurDistant, 21201);
  EXPECT_FALSE(relu.FConnexionInterne);
  EXPECT_EQ(relu.FProcessId, 4242u);

  // Only the current format is written.
  client.Serialiser(VHC_HostClientAvant2013, octets);
  // The buffer still held the previous document, so a format that is not written must empty it
  // rather than leave stale bytes behind.
  EXPECT_TRUE(octets.empty());
}

TEST(EnvoiHost, ValeursParDefautDUnHostClient) {
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><GenreProduit>PKB_OV</GenreProduit>"
      "<GenreProcess>GP_Serveur</GenreProcess><NumeroVersion>2025</NumeroVersion><Host>h</Host></Root>";
  TEnvoiHostClient client;
  ASSERT_TRUE(client.Deserialiser(EnvoiHostOctets(xml)));
  // GenreApplication is absent here. GP_Serveur in GenreProcess is enough for the document to be
  // accepted and yields GAI_ServeurDonnees; with neither element the description is refused, as
  // the next test shows.
  EXPECT_EQ(client.FGenreApplication, GAI_ServeurDonnees);
  Guid guid;
  // With no IdSession element the field receives a text that parses as a GUID, not an empty
  // string, unlike FIdPoste and FVersionWindows below.
  EXPECT_TRUE(Guid::TryParse(client.FIdSession, guid)) << UTF8Encode(client.FIdSession);
  EXPECT_TRUE(client.FConnexionInterne);
  EXPECT_EQ(client.FTailleBufferReception, 65536);
  EXPECT_EQ(client.FTailleBufferEmission, 65536);
  EXPECT_EQ(client.FIdPoste, u"");
  EXPECT_EQ(client.FPortServeurDistant, 0);
  EXPECT_EQ(client.FVersionWindows, u"");
}

TEST(EnvoiHost, DescriptionsRefusees) {
  const std::string debut = "<?xml version=\"1.0\"?><Root><GenreProduit>PKB_OV</GenreProduit>";
  struct Cas {
    const char* Nom;
    std::string Xml;
  };
  // A description needs a known product, a host and either an application or a process kind. The
  // "sans genre" case has the host but no kind, "sans host" the reverse, and the last case has all
  // three elements with a product name that is not recognised.
  const Cas cas[] = {
      {"deux octets", "<?"},
      {"pas de déclaration", "<Root><GenreProduit>PKB_OV</GenreProduit></Root>"},
      {"mal formé", debut + "<Host>"},
      {"sans genre", debut + "<Host>h</Host></Root>"},
      {"sans host", debut + "<GenreApplication>GAI_Client</GenreApplication></Root>"},
      {"produit inconnu", "<?xml version=\"1.0\"?><Root><GenreProduit>PKB_X</GenreProduit>"
                          "<GenreApplication>GAI_Client</GenreApplication><Host>h</Host></Root>"},
  };
  for (const Cas& c : cas) {
    TEnvoiHostClient client;
    EXPECT_FALSE(client.Deserialiser(EnvoiHostOctets(c.Xml))) << c.Nom;
  }
  // A number that is not one: invalid, and read as 0.
  TEnvoiHostClient client;
  EXPECT_FALSE(client.Deserialiser(EnvoiHostOctets(
      debut + "<GenreApplication>GAI_Client</GenreApplication><NumeroVersion>2025</NumeroVersion>"
              "<NumeroVersion>0</NumeroVersion><NumeroVersion>x</NumeroVersion><Host>h</Host></Root>")));
  // Refusal does not roll back: the fields already read stay filled, and x keeps its place as 0 in
  // 2025, 0, x. Callers must go by the returned value, not by the fields.
  EXPECT_EQ(client.FVersion, (TypeVersion{2025, 0, 0}));
}

TEST(EnvoiHost, UneEntiteExterneNEstPasDeveloppee) {
  test::DossierTemporaire dossier;
  std::ofstream(dossier / "secret") << "MARQUEUR-SECRET";
  const std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE Root [<!ENTITY e SYSTEM \"file://" +
                          (dossier / "secret").string() +
                          "\">]><Root><GenreProduit>PKB_OV</GenreProduit>"
                          "<GenreApplication>GAI_Client</GenreApplication><Host>&e;</Host></Root>";
  TEnvoiHostClient client;
  // Either outcome is accepted, a refusal or a host without the entity's text; what matters is
  // that the file's content does not reach FHost.
  client.Deserialiser(EnvoiHostOctets(xml));
  EXPECT_EQ(client.FHost.find(u"MARQUEUR"), String::npos);
}

TEST(EnvoiHost, HostServeurMinimalEtAncien) {
  TEnvoiHostServeurMinimal minimal;
  minimal.FGenreProduit = PKB_VARDEX;
  minimal.FGenreApplication = GAI_Controleur;
  minimal.FVersion = {2025, 1};
  // This country and the kind above differ from FRANCE and GAI_Indefini, which the reread object
  // ends with, so a value carried over would show.
  minimal.FPaysDeDistribution = SUISSE;
  TBytes octets;
  minimal.Serialiser(VHS_HostServeur2, octets);
  EXPECT_TRUE(octets.empty());
  minimal.Serialiser(VHS_HostServeur4, octets);
  EXPECT_EQ(EnvoiHostElements(octets), (std::vector<String>{u"GenreProduit", u"GenreApplication", u"NumeroVersion",
                                                            u"NumeroVersion", u"PaysDistribution"}));
  TEnvoiHostServeurMinimal relu;
  ASSERT_TRUE(relu.Deserialiser(octets));
  EXPECT_EQ(relu.FGenreProduit, PKB_VARDEX);
  EXPECT_EQ(relu.FVersion, (TypeVersion{2025, 1}));
  // The kind and the country are not read back.
  EXPECT_EQ(relu.FGenreApplication, GAI_Indefini);
  EXPECT_EQ(relu.FPaysDeDistribution, FRANCE);
  EXPECT_EQ(TEnvoiHostServeurMinimal::GetVersionDepuisClient(VHC_HostClientOldVAQ), VHS_HostServeurOldVAQ);
  // Two client formats share one server format: the answer to both is VHS_HostServeur2, for which
  // Serialiser above produces nothing.
  EXPECT_EQ(TEnvoiHostServeurMinimal::GetVersionDepuisClient(VHC_HostClientAvant2012), VHS_HostServeur2);
  EXPECT_EQ(TEnvoiHostServeurMinimal::GetVersionDepuisClient(VHC_HostClientAvant2013), VHS_HostServeur2);
  EXPECT_EQ(TEnvoiHostServeurMinimal::GetVersionDepuisClient(VHC_HostClient), VHS_HostServeurDer);

  TEnvoiHostServeurAncien serveur;
  serveur.FGenreProduit = PKB_OV;
  serveur.FGenreApplication = GAI_ServeurDonnees;
  serveur.FVersion = {2026, 4};
  serveur.FNomFichier = u"base.orv";
  serveur.FHost = u"serveur";
  serveur.FPortTCP = 49300;
  serveur.FIdentServeurDonnees = 17;
  serveur.FIdentifiantBase = u"ID";
  serveur.FEstUneBaseClient = true;
  serveur.FUrlsEspaces = {u"https://a/", u"https://b/"};
  octets = DocumentDescription([&](const Ref<IDOMNode>& ARacine) { serveur.EcrireXml(ARacine); });
  TEnvoiHostServeurAncien lu;
  ASSERT_TRUE(lu.Deserialiser(octets));
  EXPECT_EQ(lu.FVersionDeserialisation, VHS_HostServeur4);
  EXPECT_EQ(lu.FNomFichier, u"base.orv");
  EXPECT_EQ(lu.FPortTCP, 49300);
  EXPECT_EQ(lu.FIdentServeurDonnees, 17u);
  EXPECT_EQ(lu.FNomPlanning, u"???");  // written empty: an empty element has no text
  EXPECT_TRUE(lu.FEstUneBaseClient);
  EXPECT_EQ(lu.FUrlsEspaces, serveur.FUrlsEspaces);
}

TEST(EnvoiHost, CompatibiliteDesApplications) {
  const TypeIdentiteApplication locale{PKB_OV, GAI_AdminServeurDonnees, FRANCE, {2025, 0, 5}};
  auto distante = [](TypeVersion AVersion, TypeGenreApplicationKerbel AGenre = GAI_ServeurDonnees,
                     TypePaysDistribution APays = FRANCE, TypeProduitKerbel AProduit = PKB_OV) {
    return TypeIdentiteApplication{AProduit, AGenre, APays, std::move(AVersion)};
  };
  auto criteres = [](int32_t APlus, int32_t AMoins, bool APays = false) {
    TypeCriteresCompatibilite c;
    c.NombreNumeros = 3;
    c.EcartPlus = APlus;
    c.EcartMoins = AMoins;
    // Accepted products and kinds are bit masks indexed by the enumeration value. GAI_Client has
    // its bit set below, yet the "client" row still expects a refusal with reason 2, so the mask
    // alone does not admit a kind.
    c.ProduitsAcceptes = 1u << PKB_OV;
    c.GenresAcceptes = 1u << GAI_ServeurDonnees | 1u << GAI_Client;
    c.ControlerPays = APays;
    return c;
  };
  struct Cas {
    const char* Nom;
    TypeIdentiteApplication Distante;
    TypeCriteresCompatibilite Criteres;
    TypeCompatibiliteApplications Verdict;
    // The rows show 1 for the product, 2 for the kind, 3 for the country and 4 for the version.
    uint8_t Raison;  // 99: left as it was
  };
  // The local version is 2025.0.5. Against 2025.0.7 the gap is 2: an EcartPlus of 2 makes the
  // update possible, 1 or 0 makes it mandatory. Against 2025.0.3 an EcartMoins of 2 keeps the
  // versions compatible, 1 does not. A different first number is outside both tolerances: 2024.9.9
  // fails even with 9 and 9.
  const Cas cas[] = {
      {"écart 2 suffit", distante({2025, 0, 7}), criteres(2, 0), CA_MiseAJourPossible, 99},
      {"écart 1 ne suffit pas", distante({2025, 0, 7}), criteres(1, 0), CA_MiseAJourObligatoire, 4},
      {"sans écart", distante({2025, 0, 7}), criteres(0, 0), CA_MiseAJourObligatoire, 4},
      {"égales", distante({2025, 0, 5}), criteres(0, 0), CA_MiseAJourInutile, 99},
      {"locale plus récente, écart moins", distante({2025, 0, 3}), criteres(0, 2), CA_VersionsCompatibles, 99},
      {"locale plus récente", distante({2025, 0, 3}), criteres(0, 1), CA_VersionsIncompatibles, 4},
      {"autre millésime", distante({2024, 9, 9}), criteres(9, 9), CA_InstallationMillesimeObligatoire, 4},
      {"client", distante({2025, 0, 5}, GAI_Client), criteres(0, 0), CA_ApplicationsIncompatibles, 2},
      {"produit", distante({2025, 0, 5}, GAI_ServeurDonnees, FRANCE, PKB_VARDEX), criteres(0, 0),
       CA_ApplicationsIncompatibles, 1},
      {"pays contrôlé", distante({2025, 0, 5}, GAI_ServeurDonnees, ITALIE), criteres(0, 0, true),
       CA_ApplicationsIncompatibles, 3},
      {"pays non contrôlé", distante({2025, 0, 5}, GAI_ServeurDonnees, ITALIE), criteres(0, 0),
       CA_MiseAJourInutile, 99},
  };
  for (const Cas& c : cas) {
    // Reset for each row: the function writes a reason only with a refusal or a mandatory step,
    // and 99 surviving shows it left the variable alone.
    uint8_t raison = 99;
    EXPECT_EQ(CompatibiliteApplications(locale, c.Distante, c.Criteres, raison), c.Verdict) << c.Nom;
    EXPECT_EQ(raison, c.Raison) << c.Nom;
  }
  TEnvoiHostServeurAncien serveur;
  serveur.FGenreProduit = PKB_OV;
  serveur.FGenreApplication = GAI_ServeurDonnees;
  serveur.FVersion = {2025, 0, 6};
  uint8_t raison = 0;
  // 2025.0.6 against the local 2025.0.5 is a gap of 1, which an EcartPlus of 1 allows. The
  // server's country is not set here, and these criteria do not control it.
  EXPECT_EQ(ComparerAvecApplication(locale, serveur, criteres(1, 0), raison), CA_MiseAJourPossible);

  // The kind selects the label of the second item, Contrôleur or Serveur; both versions are
  // inserted as given.
  EXPECT_EQ(DetailsIncompatibiliteVieuxServeur(u"2026-4", GAI_Controleur, u"2024"),
            u"<ul><li>Client : 2026-4</li>\r\n<li>Contrôleur : 2024</li></ul>");
  EXPECT_EQ(DetailsIncompatibiliteVieuxServeur(u"a", GAI_ServeurDonnees, u"b"),
            u"<ul><li>Client : a</li>\r\n<li>Serveur : b</li></ul>");
}

}  // namespace
}  // namespace orv

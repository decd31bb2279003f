// The discovery of servers: datagrams and check value, the search parameters in a real parameter
// file, and the search against real responders (tests/peers/repondeur_decouverte_udp.py). The
// searches send to a multicast group and to the broadcast address: they run in a network
// namespace of their own (loopback only, with the multicast and broadcast routes on it), never on
// the machine's network, and are skipped when one cannot be made.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <fstream>

#include "comm/channels/AdresseSocket.h"
#include "comm/discovery/ParametresRechercheUDP.h"
#include "comm/discovery/RechercheServeursUDP.h"
#include "comm/tcp/EnvoiHost.h"
#include "foundation/text/XMLUtils.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/Encodages.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

// Copies the characters as they are, so escapes such as \xc3 in a literal become single bytes. A
// literal passed directly ends at its first zero byte, whereas a std::string keeps its zeros.
TBytes OctetsRechercheUDP(std::string_view ATexte) { return TBytes(ATexte.begin(), ATexte.end()); }

// An answer is 8 signature bytes, 4 check bytes, then the payload. The 28-byte payload here makes
// 40 bytes in all, and opening it gives back the payload alone.
TEST(DatagrammesRechercheUDP, ReponseOuverteSeulementEntiereEtIntacte) {
  const std::string charge = R"(<?xml version="1.0"?><Root/>)";
  // Check bytes computed apart with Python's zlib.
  const std::string juste = std::string("\x50KerbNet\x3b\xf2\xeb\x60", 12) + charge;
  EXPECT_EQ(OuvrirReponsePresence(OctetsRechercheUDP(juste)), OctetsRechercheUDP(charge));
  std::string modifiee = juste;
  // Index 20 is payload byte 8, the 'r' of "version". Flipping its low bit makes it 's', so the
  // check bytes no longer match.
  modifiee[20] ^= 1;
  std::string signature = juste;
  signature[0] = 0x51;
  // The signature and four zero bytes: the length of a bare header, with nothing after it.
  const std::string seizeOctets = std::string("\x50KerbNet", 8) + std::string(4, '\0');
  // A refusal is reported as an empty array, not as an exception, and a header without payload
  // gives the same result.
  for (const std::string& refusee : {juste.substr(0, 12), modifiee, signature, seizeOctets, std::string()})
    EXPECT_TRUE(OuvrirReponsePresence(OctetsRechercheUDP(refusee)).empty()) << refusee.size();
}

TEST(DatagrammesRechercheUDP, DemandeSignatureEtTexteUTF8SansZero) {
  // Unlike an answer, a request carries no check bytes: the text follows the signature directly.
  // The whole-array comparison also rules out a terminating zero at the end, and é has to take the
  // two bytes c3 a9.
  const TBytes demande = ConstruireDemandePresence(u"Orvalis 2026.1.0.7");
  EXPECT_EQ(demande, OctetsRechercheUDP("\x50KerbNet"
                                        "Demande pr\xc3\xa9sence serveur depuis Orvalis 2026.1.0.7"));
}

// The fixture keeps no persistence object. The helpers and the parameters under test meet only
// through console.xcfg in the temporary folder, which is how a test can tell what was really
// written.
class ParametresRechercheUDPEssai : public ::testing::Test {
protected:
  Ref<TPersistanceParametresApplicatif> Persistance() {
    return TPersistanceParametresApplicatif::Create(FDossier.Sous("console.xcfg"), nullptr, u"1");
  }
  // ASSERT_TRUE needs a void function and, when it fails, leaves this helper only: the calling
  // test goes on.
  void EcrireSection(StringView APort, StringView AGroupe) {
    auto persistance = Persistance();
    const Ref<IDOMNode> section = persistance->AjouterNoeud(kSectionParametresRechercheUDP, 0, true);
    TXMLUtils::AjouterNoeudTexte(section, kNoeudPortRechercheUDP, APort);
    TXMLUtils::AjouterNoeudTexte(section, kNoeudGroupeRechercheUDP, AGroupe);
    ASSERT_TRUE(persistance->EcrireFichier());
  }
  String Section() {
    const Ref<IDOMNode> section = Persistance()->GetNodeRoot()->selectNode(kSectionParametresRechercheUDP);
    return section ? TXMLUtils::ValeurTexte(section, kNoeudPortRechercheUDP, u"?") + u" " +
                         TXMLUtils::ValeurTexte(section, kNoeudGroupeRechercheUDP, u"?")
                   : String(u"absente");
  }

  test::DossierTemporaire FDossier;
};

TEST_F(ParametresRechercheUDPEssai, ValeursLuesOuDefautsReecrits) {
  struct Cas {
    const char16_t* Port;
    const char16_t* Groupe;
    uint16_t PortLu;
    const char16_t* GroupeLu;
    const char16_t* SectionApres;
  };
  for (const Cas& cas : {Cas{u"21300", u"239.1.2.3", 21300, u"239.1.2.3", u"21300 239.1.2.3"},
                         Cas{u"abc", u"239.1.2.3", 21200, u"239.192.0.48", u"21200 239.192.0.48"},
                         Cas{u"70000", u"239.1.2.3", 21200, u"239.192.0.48", u"21200 239.192.0.48"},
                         Cas{u"21300", u"239.1.2", 21200, u"239.192.0.48", u"21200 239.192.0.48"}}) {
    SCOPED_TRACE(UTF8Encode(String(cas.Port) + u" " + cas.Groupe));
    EcrireSection(cas.Port, cas.Groupe);
    // Construction alone reads the section and rewrites rejected values; no later call saves
    // anything.
    auto parametres = Creer<TParametresRechercheUDP>(true, Persistance(), ParametresRechercheUDPParDefaut());
    EXPECT_EQ(parametres->Parametres().Port, cas.PortLu);
    EXPECT_EQ(AdresseSocketVersTexte(parametres->Parametres().AdresseGroupe), cas.GroupeLu);
    EXPECT_EQ(Section(), cas.SectionApres);
  }
}

TEST_F(ParametresRechercheUDPEssai, UnChangementSeulEstEcrit) {
  auto parametres = Creer<TParametresRechercheUDP>(true, Persistance(), ParametresRechercheUDPParDefaut());
  // Nothing was read, so nothing was written.
  EXPECT_EQ(Section(), u"absente");
  // 21200 and the default group are the values already held, so neither setter creates the
  // section.
  parametres->DefinirPort(21200);
  parametres->DefinirAdresseGroupe(ParametresRechercheUDPParDefaut().AdresseGroupe);
  EXPECT_EQ(Section(), u"absente");
  // The first real change writes the complete section, the unchanged group included.
  parametres->DefinirPort(21201);
  EXPECT_EQ(Section(), u"21201 239.192.0.48");
  sockaddr_storage autre = AdresseSocketDeTexte(kFamilleIPv4, u"239.5.5.5");
  parametres->DefinirAdresseGroupe(autre);
  EXPECT_EQ(Section(), u"21201 239.5.5.5");
  // Read back by a new object.
  auto relus = Creer<TParametresRechercheUDP>(true, Persistance(), ParametresRechercheUDPParDefaut());
  EXPECT_EQ(relus->Parametres().Port, 21201);
  EXPECT_EQ(AdresseSocketVersTexte(relus->Parametres().AdresseGroupe), u"239.5.5.5");
}

// ---- The search, in a network namespace

uint64_t gHorlogeRechercheUDP = 1000000;
// The search takes a plain function pointer as its clock, hence the global variable. Time moves
// only when a test moves it, and the value carries over from one test to the next, so tests must
// work with differences, not absolute values.
uint64_t HorlogeRechercheUDP() { return gHorlogeRechercheUDP; }

constexpr uint16_t kPortRechercheEssai = 21200;

// Two clocks are at work: the loop runs on the real monotonic clock to wait for sockets and
// processes, while the search measures its periods and line lifetimes on the simulated one. A test
// can thus let a lifetime pass without waiting for it.
class RechercheServeursUDPEssai : public ::testing::Test {
protected:
  // A skip or a failure here still leads to TearDown, which therefore has to cope with a fixture
  // that is only partly set up.
  void SetUp() override {
    if (!test::CommandeDisponible("ip") || !test::CommandeDisponible("/usr/bin/python3"))
      GTEST_SKIP() << "ip (iproute2) ou python3 absent : recherche UDP non essayée";
    // This descriptor is the way back to the initial network in TearDown. O_CLOEXEC keeps it out
    // of the responders.
    FEspaceInitial = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    // This thread, and the processes it starts, move to a network of their own.
    if (FEspaceInitial < 0 || ::unshare(CLONE_NEWNET) != 0)
      GTEST_SKIP() << "pas de droit de créer un espace réseau : recherche UDP non essayée";
    FDansEspace = true;
    for (const std::vector<std::string>& commande :
         {std::vector<std::string>{"ip", "link", "set", "lo", "up"},
          std::vector<std::string>{"ip", "route", "add", "224.0.0.0/4", "dev", "lo", "src", "127.0.0.1"},
          std::vector<std::string>{"ip", "route", "add", "broadcast", "255.255.255.255", "dev", "lo", "table", "local",
                                   "src", "127.0.0.1"}}) {
      std::string sortie;
      ASSERT_EQ(test::Executer(commande, &sortie), 0) << sortie;
    }
    FLocale = {PKB_VARDEX, GAI_Client, FRANCE, TypeVersion{2026, 1, 0, 7}};
    // With three numbers, a server in 2026.1.0.3 stays selectable for this 2026.1.0.7 client: they
    // differ only in the fourth.
    FCriteres.NombreNumeros = 3;
    // Products and kinds are bit masks in which the enumeration value is the bit's position.
    FCriteres.ProduitsAcceptes = 1u << PKB_VARDEX;
    FCriteres.GenresAcceptes = 1u << GAI_ServeurDonnees;
    FRecherche.SurChangementListe = [this] { ++FChangements; };
  }

  // The responders and the search end while the thread is still in the test network. The thread
  // must then go back, or the tests that follow in this process would run without the machine's
  // network.
  void TearDown() override {
    FRepondeurs.clear();
    FRecherche.Terminer();
    if (FDansEspace) {
      EXPECT_EQ(::setns(FEspaceInitial, CLONE_NEWNET), 0);
    }
    if (FEspaceInitial >= 0) ::close(FEspaceInitial);
  }

  // A description file of a data server of the given base and version.
  std::string Description(const std::string& ANomBase, const TypeVersion& AVersion) {
    // The base name also names the file, so the descriptions of one test need distinct base names
    // or the later one overwrites the earlier.
    TEnvoiHostServeurAncien host;
    host.FGenreProduit = PKB_VARDEX;
    host.FGenreApplication = GAI_ServeurDonnees;
    host.FVersion = AVersion;
    host.FStrVersion = AVersion.EnChaine();
    host.FNomFichier = UTF8ToString(ANomBase);
    host.FHost = u"serveur-essai";
    host.FPortTCP = 4100;
    host.FIdentifiantBase = u"{0}";
    const TBytes octets = DocumentDescription([&](const Ref<IDOMNode>& ARacine) { host.EcrireXml(ARacine); });
    const std::string chemin = (FDossier / (ANomBase + ".xml")).string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a responder receives its path.
    std::ofstream(chemin, std::ios::binary)
        .write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
    return chemin;
  }

  // Call this before Initialiser, which already sends the first request: waiting for "pret" keeps
  // that request from leaving before the process has announced itself. The process inherits the
  // test network because it is started after unshare.
  void Repondeur(const std::string& AMode, const std::vector<std::string>& AReponses) {
    std::vector<std::string> arguments{
        "/usr/bin/python3", test::CheminDonneesEssai("/../tests/peers/repondeur_decouverte_udp.py"),
        "--port",           std::to_string(kPortRechercheEssai),
        "--mode",           AMode};
    for (const std::string& reponse : AReponses) {
      arguments.push_back("--reponse");
      arguments.push_back(reponse);
    }
    FRepondeurs.push_back(std::make_unique<test::ProcessusExterne>(arguments));
    ASSERT_EQ(FRepondeurs.back()->LireLigne(10000), "pret");
  }

  void Initialiser() {
    TypeParametresRechercheUDP parametres = ParametresRechercheUDPParDefaut();
    parametres.Port = kPortRechercheEssai;
    FRecherche.Initialiser(ConstruireDemandePresence(u"Orvalis 2026.1.0.7"), FLocale, FCriteres, parametres,
                           ParametresRechercheUDPParDefaut());
  }

  // Returns the final state of the condition, so a timeout gives false unless the condition holds
  // by then. The delay is in real time. The timer must be removed before returning because its
  // callback refers to a local variable.
  bool Tourner(const std::function<bool()>& AFin, uint64_t ADelaiMs = 5000) {
    bool delaiEcoule = false;
    const auto minuterie = FBoucle.AjouterMinuterie(ADelaiMs, [&] { delaiEcoule = true; });
    FBoucle.ExecuterJusqua([&] { return delaiEcoule || AFin(); });
    FBoucle.SupprimerMinuterie(minuterie);
    return AFin();
  }

  // Copies the line into FLigne, so the result survives later changes of the table but is
  // overwritten by the next successful lookup. A failed lookup returns null and leaves the
  // previous copy in place.
  const TypeAffichageServeurUDP* Ligne(const char16_t* ANomBase) {
    for (const TypeAffichageServeurUDP& ligne : FRecherche.Table().Lignes())
      if (ligne.NomBase == ANomBase) {
        FLigne = ligne;
        return &FLigne;
      }
    return nullptr;
  }

  int FEspaceInitial = -1;
  bool FDansEspace = false;
  test::DossierTemporaire FDossier;
  // Declared before the search, which holds on to it from construction, and therefore destroyed
  // after it.
  TBoucleMessages FBoucle{&HorlogeMonotoneMs};
  TRechercheServeursUDP FRecherche{FBoucle, &HorlogeRechercheUDP};
  TypeIdentiteApplication FLocale;
  TypeCriteresCompatibilite FCriteres;
  std::vector<std::unique_ptr<test::ProcessusExterne>> FRepondeurs;
  TypeAffichageServeurUDP FLigne;
  int FChangements = 0;
};

TEST_F(RechercheServeursUDPEssai, SansReponseGroupeEtDiffusionAlternent) {
  Initialiser();
  // The first target is read before any call to Etape: Initialiser has already performed the first
  // step.
  std::vector<TypeCibleRechercheUDP> cibles{FRecherche.DerniereCible()};
  for (int i = 0; i < 3; ++i) {
    gHorlogeRechercheUDP += kPeriodeRechercheUDPMs;
    FRecherche.Etape();
    cibles.push_back(FRecherche.DerniereCible());
  }
  EXPECT_EQ(cibles, (std::vector<TypeCibleRechercheUDP>{crGroupe, crDiffusion, crGroupe, crDiffusion}));
  EXPECT_EQ(AdresseSocketVersTexte(FRecherche.Destination(crDiffusion)), u"255.255.255.255:21200");
  EXPECT_EQ(AdresseSocketVersTexte(FRecherche.Destination(crGroupe)), u"239.192.0.48:21200");
  EXPECT_EQ(FRecherche.Table().Nombre(), 0u);
}

TEST_F(RechercheServeursUDPEssai, RepondeurDuGroupeUneLigneMiseAJourPuisExpiree) {
  Repondeur("groupe", {Description("base1", {2026, 1, 0, 7}), Description("base2", {2026, 1, 0, 9})});
  Initialiser();
  ASSERT_TRUE(Tourner([&] { return Ligne(u"base1") != nullptr; }));
  EXPECT_FALSE(FLigne.AdresseLocale);  // loopback
  EXPECT_EQ(FLigne.Hote, u"serveur-essai");
  EXPECT_EQ(FLigne.PortTCP, 4100);
  EXPECT_TRUE(ServeurUDPSelectionnable(FLigne));
  // The group answered: the group only from now on; the second answer replaces the line.
  gHorlogeRechercheUDP += kPeriodeRechercheUDPMs;
  FRecherche.Etape();
  EXPECT_EQ(FRecherche.DerniereCible(), crGroupe);
  ASSERT_TRUE(Tourner([&] { return Ligne(u"base2") != nullptr; }));
  // Both answers come from one responder, so base2 takes the place of base1 instead of adding a
  // line.
  EXPECT_EQ(FRecherche.Table().Nombre(), 1u);
  EXPECT_EQ(FLigne.StrVersion, u"2026.1.0.9");
  // The simulated clock has not moved since the base2 answer, so this is the time its lifetime
  // counts from.
  const uint64_t derniere = gHorlogeRechercheUDP;
  // Without a responder, the steps below get no answer that would renew the line. It is kept at
  // exactly the full lifetime and removed one millisecond later.
  FRepondeurs.clear();
  gHorlogeRechercheUDP = derniere + kDureeVieServeurUDPMs;
  FRecherche.Etape();
  EXPECT_EQ(FRecherche.DerniereCible(), crGroupe);
  EXPECT_EQ(FRecherche.Table().Nombre(), 1u);
  gHorlogeRechercheUDP = derniere + kDureeVieServeurUDPMs + 1;
  FRecherche.Etape();
  EXPECT_EQ(FRecherche.Table().Nombre(), 0u);
}

TEST_F(RechercheServeursUDPEssai, RepondeurDeDiffusionTrouveApresLaPremiereEtape) {
  Repondeur("diffusion", {Description("diffusee", {2026, 1, 0, 7})});
  Initialiser();
  // The condition is never true: this simply lets 300 ms pass, to show that the request to the
  // group brings no answer from a broadcast responder.
  Tourner([] { return false; }, 300);
  EXPECT_EQ(FRecherche.Table().Nombre(), 0u);
  gHorlogeRechercheUDP += kPeriodeRechercheUDPMs;
  FRecherche.Etape();
  EXPECT_EQ(FRecherche.DerniereCible(), crDiffusion);
  ASSERT_TRUE(Tourner([&] { return Ligne(u"diffusee") != nullptr; }));
  // Answered on a broadcast only: the next step tries the group again.
  gHorlogeRechercheUDP += kPeriodeRechercheUDPMs;
  FRecherche.Etape();
  EXPECT_EQ(FRecherche.DerniereCible(), crGroupe);
}

TEST_F(RechercheServeursUDPEssai, VersionIncompatibleListeeMaisPasSelectionnable) {
  Repondeur("groupe", {Description("compatible", {2026, 1, 0, 3})});
  Repondeur("groupe", {Description("ancienne", {2025, 4, 0, 1})});
  Initialiser();
  ASSERT_TRUE(Tourner([&] { return FRecherche.Table().Nombre() == 2; }));
  // Each lookup refills FLigne, so it has to come just before the checks on that line.
  ASSERT_NE(Ligne(u"compatible"), nullptr);
  EXPECT_TRUE(ServeurUDPSelectionnable(FLigne));
  ASSERT_NE(Ligne(u"ancienne"), nullptr);
  EXPECT_EQ(FLigne.VersionCompatible, CA_InstallationMillesimeObligatoire);
  EXPECT_FALSE(ServeurUDPSelectionnable(FLigne));
  // A new port: the list emptied and the search started again there.
  FRecherche.ChangerPort(kPortRechercheEssai + 1);
  // The list is empty at once, without waiting for the lines to expire; the group address is kept
  // and only the port changes.
  EXPECT_EQ(FRecherche.Table().Nombre(), 0u);
  EXPECT_EQ(AdresseSocketVersTexte(FRecherche.Destination(crGroupe)), u"239.192.0.48:21201");
}

TEST(TableServeursSignalesUDP, OrdreAffichageLocalesPuisAdressePuisBase) {
  TXiServeurSignaleUDP table;
  auto ligne = [](const char16_t* AAdresse, bool ALocale, const char16_t* ABase) {
    TypeAffichageServeurUDP l;
    l.Adresse = AdresseSocketDeTexte(kFamilleIPv4, AAdresse);
    l.AdresseLocale = ALocale;
    l.NomBase = ABase;
    l.TickcountMax = 10;
    return l;
  };
  table.Placer(ligne(u"10.0.0.9:1", false, u"b"));
  table.Placer(ligne(u"10.0.0.2:1", false, u"c"));
  table.Placer(ligne(u"192.168.1.1:1", true, u"d"));
  table.Placer(ligne(u"10.0.0.9:1", false, u"a"));  // same address: replaced
  std::vector<String> bases;
  for (const TypeAffichageServeurUDP& l : table.Lignes()) bases.push_back(l.NomBase);
  EXPECT_EQ(bases, (std::vector<String>{u"d", u"c", u"a"}));
  // A line whose limit is 10 is still valid at 10 and expires only at 11.
  table.SupprimerExpirees(10);
  EXPECT_EQ(table.Nombre(), 3u);
  table.SupprimerExpirees(11);
  EXPECT_EQ(table.Nombre(), 0u);
}

}  // namespace
}  // namespace orv

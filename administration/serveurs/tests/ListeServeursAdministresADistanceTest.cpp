/*
 * The tests drive the list of remotely administered servers through real XML settings files in a
 * temporary folder and check what it holds, what it writes back and whom it tells. A test first
 * writes or removes console.xcfg, then has the fixture build a list on it, then acts on the list
 * and compares three traces: the file's text, a count of writes and a log of subscriber notices.
 * Changes of address or port pass through a deferred task manager that the tests run by hand, so
 * the state before and after the deferred step can both be observed.
 */
#include "administration/serveurs/ListeServeursAdministresADistance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "administration/serveurs/Chaines_Serveurs.h"
#include "comm/channels/AdresseSocket.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/RucheRegistre.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "shell/traitements/tests/EssaiTraitements.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"

namespace orv {

namespace {

// Counts the writes of the file.
class TCompteurEcrituresDistants : public TObjetInterfacable, public IFournisseurModeleParametresApplicatif {
  ORV_CLASSE(TCompteurEcrituresDistants, TObjetInterfacable, IFournisseurModeleParametresApplicatif)
public:
  TCompteurEcrituresDistants() : TObjetInterfacable(true) {}
  Ref<IDOMDocument> GetDocumentModele() override { return nullptr; }
  // The count tells a single write from several with the same final content, which reading the
  // file alone could not show.
  void DocumentEcrit(const Ref<IDOMDocument>&) override { ++FEcritures; }
  int FEcritures = 0;
};

// Logs each notice as one sign plus the identifier: + for added, ~ for modified, - for removed.
// Keeping them in arrival order lets a test check the sequence as well as the content.
class TAbonneDistantsEssai : public TObjetInterfacable, public IAbonneListeServeursAdministresADistance {
  ORV_CLASSE(TAbonneDistantsEssai, TObjetInterfacable, IAbonneListeServeursAdministresADistance)
public:
  TAbonneDistantsEssai() : TObjetInterfacable(true) {}
  void SurAjoutServeurAdministreADistance(const String& AIdentifiant) override { Avis.push_back(u"+" + AIdentifiant); }
  void SurModificationServeurAdministreADistance(const String& AIdentifiant) override {
    Avis.push_back(u"~" + AIdentifiant);
  }
  void SurSuppressionServeurAdministreADistance(const String& AIdentifiant) override {
    Avis.push_back(u"-" + AIdentifiant);
  }
  std::vector<String> Avis;
};

// Port and family are text, not numbers, so that a test can also store values that do not parse,
// such as "abc". The domain name derives from the name: "a" gives "a.exemple".
std::string ServeurDistant(const std::string& ANom, const std::string& APort, const std::string& AFamille = "0",
                           const std::string& AAdresse = "") {
  return "<SERVEUR><NOMDOMAINE>" + ANom + ".exemple</NOMDOMAINE><PORTTCP>" + APort + "</PORTTCP><NOM>" + ANom +
         "</NOM><DESCRIPTION>d</DESCRIPTION><FAMILLEADRESSERETENUE>" + AFamille +
         "</FAMILLEADRESSERETENUE><ADRESSERETENUE>" + AAdresse + "</ADRESSERETENUE></SERVEUR>";
}

size_t Occurrences(const std::string& ATexte, const std::string& AMotif) {
  size_t n = 0;
  // The search resumes one character after the last match, so overlapping matches would count too.
  // The motif must not be empty, since an empty one matches at every position.
  for (size_t i = ATexte.find(AMotif); i != std::string::npos; i = ATexte.find(AMotif, i + 1)) ++n;
  return n;
}

class ListeServeursDistantsTest : public test::TBoucleTraitementsEssai {
protected:
  // The lock folder setting is written before any list exists, and points inside the temporary
  // folder. The key is under HKEY_LOCAL_MACHINE, so the account running the tests needs write
  // access there; otherwise the assertion ends the test before its body.
  void SetUp() override {
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE), 0);
    ASSERT_EQ(cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(FDossier.Sous("verrous"))), 0);
  }
  // The destructor body runs before the members are destroyed, so the manager stops while the
  // folder and the test doubles still exist. A test may already have stopped it, in which case
  // this is a second call.
  ~ListeServeursDistantsTest() override { FGestion->Terminer(); }

  // AActive is a whole element rather than a value, so an empty string leaves the element out
  // altogether. Each call replaces the complete file.
  void EcrireSection(const std::string& AActive, const std::string& AServeurs) {
    test::EcrireFichier(FDossier / "console.xcfg",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><LISTESERVEURSADMINADISTANCE VERSION=\"1\">" +
                            AActive + "<SERVEURS>" + AServeurs + "</SERVEURS></LISTESERVEURSADMINADISTANCE></ROOT>");
  }
  // Every call reads the file afresh with a new counter and a new subscriber, so counts and
  // notices restart from zero. Check FCompteur and FAbonne before calling it again, because they
  // then refer to the newer list. The task manager is shared by all lists of one test.
  Ref<TListeServeursAdministresADistance> Liste() {
    FCompteur = Creer<TCompteurEcrituresDistants>();
    auto persistance = TPersistanceParametresApplicatif::Create(
        FDossier.Sous("console.xcfg"), Ref<IFournisseurModeleParametresApplicatif>(FCompteur), u"2026.0.1");
    auto liste = Creer<TListeServeursAdministresADistance>(true, Ref<IPersistanceParametresApplicatif>(persistance),
                                                           Ref<IGestionTraitementDiffere>(FGestion),
                                                           std::vector<uint16_t>{21200, 21201});
    FAbonne = Creer<TAbonneDistantsEssai>();
    // The subscriber joins after construction, so it cannot record anything sent while the list is
    // being built. The counter is in place earlier and does see writes made at that stage.
    liste->GetInvocateurAbonnes()->Ajouter(Ref<IInterface>(FAbonne->CommeIInterface()), false);
    return liste;
  }
  std::string Contenu() { return FDossier.Lire("console.xcfg"); }

  // Declared first and therefore destroyed last, after the members that may still refer to files
  // in it.
  test::DossierTemporaire FDossier;
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<TCompteurEcrituresDistants> FCompteur;
  Ref<TAbonneDistantsEssai> FAbonne;
};

TEST_F(ListeServeursDistantsTest, TheActiveSwitchIsTrueOnlyForTheExactText) {
  struct Cas {
    std::string Active;
    bool Attendu;
  };
  // Case matters and a numeric 1 does not count; an empty or absent element reads as false.
  const Cas cas[] = {{"<ACTIVE>true</ACTIVE>", true},
                     {"<ACTIVE>True</ACTIVE>", false},
                     {"<ACTIVE>1</ACTIVE>", false},
                     {"<ACTIVE></ACTIVE>", false},
                     {"", false}};
  for (const Cas& c : cas) {
    EcrireSection(c.Active, ServeurDistant("a", "21300"));
    auto liste = Liste();
    EXPECT_EQ(liste->GetActive(), c.Attendu) << c.Active;
    EXPECT_EQ(liste->GetServeurs().size(), 1u);
    // Reading a valid file must not write it, even when ACTIVE holds an unexpected text or is
    // missing.
    EXPECT_EQ(FCompteur->FEcritures, 0);
  }
  // With no file at all the list starts inactive and empty, while the forbidden ports still come
  // from the constructor.
  std::filesystem::remove(FDossier / "console.xcfg");
  auto vide = Liste();
  EXPECT_FALSE(vide->GetActive());
  EXPECT_TRUE(vide->GetServeurs().empty());
  EXPECT_EQ(vide->GetPortsInterdits(), (std::vector<uint16_t>{21200, 21201}));
}

// An entry that does not read is dropped and the file written again without it; the others keep
// their order.
TEST_F(ListeServeursDistantsTest, AnUnreadableEntryIsDroppedAndTheFileRepaired) {
  // In turn: a port that is not a number, one above 65535, port zero, a family that is not a
  // number, a family 2 with text that is no address, a family 10 that is not one of the stored
  // values even though ::1 is valid IPv6, and an entry with no port element.
  const std::string mauvais[] = {ServeurDistant("b", "abc"),
                                 ServeurDistant("b", "70000"),
                                 ServeurDistant("b", "0"),
                                 ServeurDistant("b", "21300", "x", "1.2.3.4"),
                                 ServeurDistant("b", "21300", "2", "pas-une-adresse"),
                                 ServeurDistant("b", "21300", "10", "::1"),
                                 "<SERVEUR><NOMDOMAINE>b</NOMDOMAINE><NOM>b</NOM></SERVEUR>"};
  for (const std::string& entree : mauvais) {
    // The bad entry sits between two good ones, so the checks cover what comes before and after
    // it.
    EcrireSection("<ACTIVE>true</ACTIVE>", ServeurDistant("a", "21300") + entree + ServeurDistant("c", "21302"));
    auto liste = Liste();
    const auto serveurs = liste->GetServeurs();
    ASSERT_EQ(serveurs.size(), 2u) << entree;
    EXPECT_EQ(serveurs[0].Nom, u"a");
    EXPECT_EQ(serveurs[1].Nom, u"c");
    EXPECT_EQ(serveurs[1].PortServeur, 21302);
    EXPECT_EQ(FCompteur->FEcritures, 1);
    EXPECT_EQ(Occurrences(Contenu(), "<SERVEUR>"), 2u) << entree;
    EXPECT_EQ(Contenu().find("<NOM>b</NOM>"), std::string::npos);
    EXPECT_TRUE(liste->GetActive());
  }
}

// Families are stored in their original numbering (2 and 23), which files written elsewhere hold.
TEST_F(ListeServeursDistantsTest, RetainedAddressesKeepTheirStoredFamily) {
  // The third entry has an address but family 0: the family decides, and the address is not
  // retained.
  EcrireSection("", ServeurDistant("six", "21300", "23", "::1") + ServeurDistant("quatre", "21300", "2", "192.0.2.7") +
                        ServeurDistant("aucune", "21300", "0", "192.0.2.8"));
  auto liste = Liste();
  const auto serveurs = liste->GetServeurs();
  ASSERT_EQ(serveurs.size(), 3u);
  EXPECT_EQ(serveurs[0].AdresseIPRetenue.ss_family, kFamilleIPv6);
  EXPECT_EQ(AdresseSocketVersTexte(serveurs[0].AdresseIPRetenue), u"::1");
  EXPECT_EQ(serveurs[1].AdresseIPRetenue.ss_family, kFamilleIPv4);
  EXPECT_EQ(AdresseSocketVersTexte(serveurs[1].AdresseIPRetenue), u"192.0.2.7");
  EXPECT_EQ(serveurs[2].AdresseIPRetenue.ss_family, kFamilleNonPrecisee);
  EXPECT_NE(serveurs[0].Identifiant, serveurs[1].Identifiant);

  // The section has no ACTIVE element, so the list reads as inactive and this is a real change,
  // which forces the write examined below.
  liste->SetActive(true);
  const std::string contenu = Contenu();
  EXPECT_NE(contenu.find("<FAMILLEADRESSERETENUE>23</FAMILLEADRESSERETENUE>"), std::string::npos) << contenu;
  EXPECT_NE(contenu.find("<ADRESSERETENUE>::1</ADRESSERETENUE>"), std::string::npos);
  EXPECT_NE(contenu.find("<FAMILLEADRESSERETENUE>2</FAMILLEADRESSERETENUE>"), std::string::npos);
  EXPECT_NE(contenu.find("<ADRESSERETENUE>192.0.2.7</ADRESSERETENUE>"), std::string::npos);
  EXPECT_NE(contenu.find("<FAMILLEADRESSERETENUE>0</FAMILLEADRESSERETENUE>"), std::string::npos);
  EXPECT_NE(contenu.find("<ADRESSERETENUE></ADRESSERETENUE>"), std::string::npos);
  // Identifiers are never written: a new reading draws new ones.
  EXPECT_EQ(contenu.find(UTF8Encode(serveurs[0].Identifiant)), std::string::npos);
  EXPECT_NE(Liste()->GetServeurs()[0].Identifiant, serveurs[0].Identifiant);
}

TEST_F(ListeServeursDistantsTest, AddingWritesEveryElementAndTellsTheSubscribers) {
  std::filesystem::remove(FDossier / "console.xcfg");
  auto liste = Liste();
  TypeServeurAdministreADistance serveur;
  // The caller's identifier is replaced by one the list draws, so only the returned value can be
  // used for later calls.
  serveur.Identifiant = u"ignoré";
  serveur.AdresseServeur = u"planning.exemple";
  serveur.PortServeur = 21300;
  serveur.Nom = u"Planning";
  const String identifiant = liste->AjouterServeur(serveur);
  EXPECT_NE(identifiant, u"ignoré");
  EXPECT_EQ(FAbonne->Avis, std::vector<String>{u"+" + identifiant});
  EXPECT_EQ(FCompteur->FEcritures, 1);
  const std::string contenu = Contenu();
  // The switch was never set, yet it is written explicitly, as is the empty description.
  EXPECT_NE(contenu.find("<ACTIVE>false</ACTIVE>"), std::string::npos) << contenu;
  EXPECT_NE(contenu.find("<DESCRIPTION></DESCRIPTION>"), std::string::npos) << contenu;
  EXPECT_NE(contenu.find("<PORTTCP>21300</PORTTCP>"), std::string::npos);
  EXPECT_EQ(liste->GetServeur(identifiant).AdresseServeur, u"planning.exemple");
  test::AttendreException([&] { liste->GetServeur(u"{inconnu}"); }, RS_ServeurAdministreADistanceIntrouvable);
}

TEST_F(ListeServeursDistantsTest, ChangesWriteAndNotifyOnlyWhatChanged) {
  EcrireSection("<ACTIVE>false</ACTIVE>", ServeurDistant("a", "21300") + ServeurDistant("b", "21301"));
  auto liste = Liste();
  const auto serveurs = liste->GetServeurs();

  // None of these three calls changes anything: two name an unknown identifier and one sets the
  // value already held. They must neither throw, write nor notify.
  liste->SupprimerServeur(u"{inconnu}");
  liste->SetActive(false);
  TypeServeurAdministreADistance inconnu = serveurs[0];
  liste->ModifierServeur(u"{inconnu}", inconnu);
  EXPECT_EQ(FCompteur->FEcritures, 0);
  EXPECT_TRUE(FAbonne->Avis.empty());

  // A new name only: same entry, one notice.
  TypeServeurAdministreADistance renomme = serveurs[0];
  renomme.Nom = u"Planning A";
  // Emptying the description here leaves "d" in the other entry, hence exactly one empty
  // DESCRIPTION element further down.
  renomme.Description = u"";
  liste->ModifierServeur(serveurs[0].Identifiant, renomme);
  EXPECT_EQ(FCompteur->FEcritures, 1);
  EXPECT_EQ(FAbonne->Avis, std::vector<String>{u"~" + serveurs[0].Identifiant});
  EXPECT_EQ(liste->GetServeur(serveurs[0].Identifiant).Nom, u"Planning A");
  EXPECT_NE(Contenu().find("<NOM>Planning A</NOM>"), std::string::npos);
  EXPECT_EQ(Occurrences(Contenu(), "<DESCRIPTION></DESCRIPTION>"), 1u) << Contenu();

  liste->SetActive(true);
  EXPECT_EQ(FCompteur->FEcritures, 2);
  liste->SupprimerServeur(serveurs[1].Identifiant);
  EXPECT_EQ(FCompteur->FEcritures, 3);
  EXPECT_EQ(FAbonne->Avis.back(), u"-" + serveurs[1].Identifiant);
  EXPECT_EQ(Occurrences(Contenu(), "<SERVEUR>"), 1u);
}

// A new port: the server leaves and comes back under a new identifier, after the current input,
// with one writing; until then the file keeps the entry as it was.
TEST_F(ListeServeursDistantsTest, ANewPortReplacesTheEntryInOneDeferredStep) {
  EcrireSection("", ServeurDistant("a", "21300") + ServeurDistant("b", "21301"));
  auto liste = Liste();
  const auto serveurs = liste->GetServeurs();
  TypeServeurAdministreADistance deplace = serveurs[0];
  deplace.PortServeur = 21400;
  liste->ModifierServeur(serveurs[0].Identifiant, deplace);
  // Nothing is visible yet: the change exists only as a pending task.
  EXPECT_EQ(FCompteur->FEcritures, 0);
  EXPECT_TRUE(FAbonne->Avis.empty());
  EXPECT_TRUE(FGestion->ExisteTraitementsEnAttente());

  EXPECT_TRUE(FGestion->ExecuterTraitement(true));
  EXPECT_EQ(FCompteur->FEcritures, 1);
  const auto apres = liste->GetServeurs();
  ASSERT_EQ(apres.size(), 2u);
  // The replacement keeps the place of the old entry, first of two, although subscribers see a
  // removal followed by an addition.
  EXPECT_EQ(apres[0].PortServeur, 21400);
  EXPECT_EQ(apres[1].Identifiant, serveurs[1].Identifiant);
  EXPECT_EQ(FAbonne->Avis, (std::vector<String>{u"-" + serveurs[0].Identifiant, u"+" + apres[0].Identifiant}));
  EXPECT_NE(Contenu().find("<PORTTCP>21400</PORTTCP>"), std::string::npos);

  // The manager stopped right after the call (the console quit): the entry is still in the file.
  TypeServeurAdministreADistance encore = apres[0];
  // A new address is deferred just as a new port is.
  encore.AdresseServeur = u"ailleurs.exemple";
  liste->ModifierServeur(apres[0].Identifiant, encore);
  FGestion->Terminer();
  // The count is still the one from the first replacement, and must be read before Liste()
  // installs a new counter.
  EXPECT_EQ(FCompteur->FEcritures, 1);
  const auto relue = Liste()->GetServeurs();
  ASSERT_EQ(relue.size(), 2u);
  // The reread entry combines the old address with port 21400, which the completed first
  // replacement had saved.
  EXPECT_EQ(relue[0].AdresseServeur, u"a.exemple");
  EXPECT_EQ(relue[0].PortServeur, 21400);
}

// An entry removed before its replacement runs stays removed.
TEST_F(ListeServeursDistantsTest, AReplacementOfARemovedEntryDoesNothing) {
  EcrireSection("", ServeurDistant("a", "21300"));
  auto liste = Liste();
  const auto serveur = liste->GetServeurs()[0];
  TypeServeurAdministreADistance deplace = serveur;
  deplace.PortServeur = 21400;
  liste->ModifierServeur(serveur.Identifiant, deplace);
  // The removal takes effect at once, while the replacement of the same entry is still waiting.
  liste->SupprimerServeur(serveur.Identifiant);
  // The task still runs, but must not add the server back once its entry is gone; the single
  // removal notice below confirms it.
  EXPECT_TRUE(FGestion->ExecuterTraitement(true));
  EXPECT_TRUE(liste->GetServeurs().empty());
  EXPECT_EQ(FAbonne->Avis, std::vector<String>{u"-" + serveur.Identifiant});
}

}  // namespace

}  // namespace orv

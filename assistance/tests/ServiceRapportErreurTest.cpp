/*
 * Checks the error report twice: as an XML document built in memory and compared whole, then as a
 * request sent to a loopback peer. The sending service works in the background and is driven by
 * the application's idle calls, so the HTTP fixture has to turn that loop itself. The fixture
 * changes the shared options to aim at the peer and restores them when it is destroyed.
 */
#include "assistance/service/ServiceRapportErreur.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "foundation/object/ServicesApplication.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "platform/rtl/DateTimeFormat.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/http/SessionsClientsHttp.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

// The version is split at its dots into four Numero elements, and Plateforme selects "64bit" when
// true and "32bit" when false.
TypeEmetteurRapportErreur EmetteurEssai() {
  TypeEmetteurRapportErreur e;
  e.NomProduit = u"Orvalis";
  e.NomComposant = u"AdminServeur";
  e.CodePays = u"FR";
  e.Version = u"2026.1.0.7";
  e.Plateforme = true;
  e.AdresseErreur = u"orvalis-console+1A2B";
  return e;
}

// Some values are chosen for their characters: the comment has tags and quotes to be cleaned, the
// open forms have an ampersand to be escaped, and the message has accents to be written in UTF-8.
TypeContenuRapportErreur ContenuEssai() {
  TypeContenuRapportErreur c;
  c.DateErreur = EncodeDateTime(2026, 3, 14, 9, 26, 53, 0);
  c.NomDns = u"poste.lycee.example";
  c.SystemeExploitation = u"Debian 12";
  c.NomClasse = u"EAccessViolation";
  c.Message = u"Accès refusé";
  c.AffichageCourant = u"Utilisateurs";
  c.FichesOuvertes = u"Bases & sauvegardes";
  c.Moniteurs = u"1920x1080";
  c.ClasseQui = u"TQuiAdministrateur";
  c.ModeConnexion = u"Exclusif";
  c.SeparateurDecimal = u",";
  c.Commentaire = u"a<b>'c'";
  c.Administrateur = true;
  return c;
}

std::string Texte(const TBytes& AOctets) { return std::string(AOctets.begin(), AOctets.end()); }

TEST(DocumentRapportErreur, TheElementsInOrderWithTheCommentCleanedAndTheFormsEscapedTwice) {
  // Formatted with the same function as the document's date, so this test checks where the date
  // goes and not how it is written.
  const std::string date = UTF8Encode(DateHeureIso8601(ContenuEssai().DateErreur, true));
  // The ampersand of the forms is escaped twice, from & to &amp; and then to &amp;amp;. In the
  // comment each of < > ' becomes one space, so a<b>'c' has two spaces before the c and one after
  // it.
  const std::string attendu = R"(<?xml version="1.0" encoding="UTF-8"?>
<RapportErreur version="1.0">
  <IdentificationErreur>
    <Produit NomProduit="Orvalis" NomComposant="AdminServeur" PaysDistrib="FR" Plateforme="64bit">
      <TypeVersion>
        <Numero>2026</Numero>
        <Numero>1</Numero>
        <Numero>0</Numero>
        <Numero>7</Numero>
      </TypeVersion>
      <AdresseErreur>orvalis-console+1A2B</AdresseErreur>
    </Produit>
  </IdentificationErreur>
  <IdentificationClient>
    <IdClient></IdClient>
    <IdMachine>poste.lycee.example</IdMachine>
    <Os>Debian 12</Os>
  </IdentificationClient>
  <ClassName>EAccessViolation</ClassName>
  <CauseTechnique>Accès refusé</CauseTechnique>
  <Commentaire>a b  c </Commentaire>
  <FormatDecimal>,</FormatDecimal>
  <DateMachine>)" + date + R"(</DateMachine>
  <AffichageCourant>Utilisateurs</AffichageCourant>
  <FichesOuvertes>Bases &amp;amp; sauvegardes</FichesOuvertes>
  <Moniteurs>1920x1080</Moniteurs>
  <TQui>TQuiAdministrateur</TQui>
  <ModeConnexion>Exclusif</ModeConnexion>
  <Debug>False</Debug>
  <DisqueDistant>False</DisqueDistant>
  <Admin>True</Admin>
</RapportErreur>
)";
  EXPECT_EQ(Texte(DocumentRapportErreur(EmetteurEssai(), ContenuEssai(), false)), attendu);
  TypeEmetteurRapportErreur trente2 = EmetteurEssai();
  trente2.Plateforme = false;
  EXPECT_NE(Texte(DocumentRapportErreur(trente2, ContenuEssai(), true)).find("Plateforme=\"32bit\""),
            std::string::npos);
  EXPECT_EQ(NettoyerCommentaireRapport(u"a<b>'c'"), u"a b  c ");
}

// The loopback error-report page; every request lands in the recording file.
class RapportErreurHttpEssai : public testing::Test {
protected:
  // This peer is given a recording file but no script. The folder is declared before the process
  // because its path is part of the arguments.
  RapportErreurHttpEssai()
      : FPair({"/usr/bin/python3", test::CheminDonneesEssai("/../tests/peers/assistance/serveur_assistance.py"),
               (FDossier.Chemin() / "requetes").string()}) {
    const std::string ligne = FPair.LireLigne(20000);
    if (ligne.rfind("PORT ", 0) == 0) FPort = std::stoi(ligne.substr(5));
    FAvant = OptionsCommunProduits();
  }
  ~RapportErreurHttpEssai() override { OptionsCommunProduits() = FAvant; }

  // ADebug decides whether a report may leave in plain HTTP, and it also shows in the report's
  // Debug element.
  void Viser(StringView AChemin, bool ADebug) {
    OptionsCommunProduits().debug = ADebug;
    OptionsCommunProduits().RapportErreurTest.urlactive = true;
    OptionsCommunProduits().RapportErreurTest.url =
        u"http://127.0.0.1:" + UTF8ToString(std::to_string(FPort)) + String(AChemin);
  }
  Ref<ISessionsClientsHttp> Sessions() {
    return Creer<TSessionsClientsHttp>(true, String(FDossier.Sous("config")), u"Essai/1.0", [](const String& AFichier) {
      return Ref<IPersistanceParametresApplicatifPartages>(
          TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"1"));
    });
  }
  // Sends one report, then turns the idle loop until its service has ended (the peer answers at
  // once; the bound only keeps a fault from hanging the test).
  void Envoyer() {
    TypeEmetteurRapportErreur emetteur = EmetteurEssai();
    const Ref<ISessionsClientsHttp> sessions = Sessions();
    // The service is kept in a member so that the test can look at it after the sessions, local to
    // this method, are gone. It is null when the sending was refused.
    FService = TServiceRapportErreur::Envoyer(*sessions, emetteur, ContenuEssai());
    // At least 6000 times 5 ms, so a bound of 30 seconds or more. A null service ends the loop at
    // once.
    for (int tour = 0; tour < 6000 && FService && !FService->Termine(); ++tour) {
      TServicesApplication::Invoquer(dsiIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // Returns the raw text of the recording, not parsed JSON, so the searches in the test have to
  // match the peer's spacing and escaped quotes.
  std::string Requetes() {
    std::ifstream f(FDossier.Chemin() / "requetes");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  test::DossierTemporaire FDossier;
  test::ProcessusExterne FPair;
  int FPort = 0;
  TypeOptionsCommunProduits FAvant;
  Ref<TServiceRapportErreur> FService;
};

// Three sendings in a fixed order: one refused without the debug option, one accepted, and one
// answered with an error. The recording is read after the second.
TEST_F(RapportErreurHttpEssai, TheReportIsPostedAsXmlAndAFailureIsSilent) {
  if (FPort == 0) {
    if (std::getenv("CI")) FAIL() << "the assistance peer did not start";
    GTEST_SKIP() << "python3 did not start the assistance peer";
  }
  Viser(u"/rapport-erreur.php", false);
  Envoyer();
  // Nothing was sent, so whatever the recording holds further down comes from the second sending.
  EXPECT_FALSE(FService) << "no report in clear without the debug option";
  Viser(u"/rapport-erreur.php", true);
  Envoyer();
  const std::string requetes = Requetes();
  EXPECT_NE(requetes.find("\"chemin\": \"/rapport-erreur.php\""), std::string::npos) << requetes;
  EXPECT_NE(requetes.find("[\"Content-Type\", \"application/xml; charset=\\\"utf-8\\\"\"]"), std::string::npos)
      << requetes;
  EXPECT_NE(requetes.find("<Commentaire>a b  c </Commentaire>"), std::string::npos) << requetes;
  EXPECT_NE(requetes.find("<Debug>True</Debug>"), std::string::npos);
  // ASSERT and not EXPECT, because the test goes on to rely on a service that has ended.
  ASSERT_TRUE(FService && FService->Termine());
  Viser(u"/rapport-500.php", true);
  EXPECT_NO_THROW(Envoyer());
  ASSERT_TRUE(FService && FService->Termine()) << "a 500 ends the service silently";
  // The only reference left is the fixture's own, so the idle loop no longer holds a service that
  // has ended, even after an error.
  EXPECT_EQ(FService->RefCount(), 1) << "the loop let it go";
}

}  // namespace
}  // namespace orv

// The network search window and its settings window, driven as the administrator drives them: rows
// that answers bring (fed to the search as datagrams from their sources, or sent by the responder
// peer in a network namespace of the test's own), clicks, double clicks and Enter on the rows, the
// port typed and left, the settings changed. Time goes through the search's injected clock.
#include "screens/communs/FicheRechercheServeurParUDP.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/channels/AdresseSocket.h"
#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/Encodages.h"
#include "platform/vcl/essais/Reference.h"
#include "screens/communs/FicheParametrageRechercheUDP.h"
#include "screens/tests/EcransEssai.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/EspaceReseauPrive.h"
#include "tests/support/ProgrammeExterne.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// The window gets this clock through HorlogeFiche as a plain function pointer, so the value lives
// at namespace scope. It is not reset between tests, so a test may rely on differences from its
// current value but not on an absolute time.
uint64_t gHorlogeFiche = 5000000;
uint64_t HorlogeFiche() { return gHorlogeFiche; }

// The same number as the default search port, which the reset test of the settings window checks.
// The responder peer is started on it too, and several expectations spell 21200 out, so a change
// here must reach them as well.
constexpr uint16_t kPortEssai = 21200;
// The identity each answer is weighed against. With version 2026.1.0.7 here, a server of the same
// product and version is usable, 2026.1.1.0 asks for an update, and PKB_OV is another product.
const TypeIdentiteApplication kConsole{PKB_VARDEX, GAI_Client, FRANCE, TypeVersion{2026, 1, 0, 7}};

// The accepted products and kinds are bit sets with one bit per enumerator value: 1u << PKB_VARDEX
// lets that product alone through, which is why the PKB_OV row of QuatreLignes comes out
// incompatible.
TypeCriteresCompatibilite CriteresEssai() {
  TypeCriteresCompatibilite criteres;
  criteres.NombreNumeros = 3;
  criteres.ProduitsAcceptes = 1u << PKB_VARDEX;
  criteres.GenresAcceptes = 1u << GAI_ServeurDonnees;
  return criteres;
}

TypeParametresRechercheUDP ParametresEssai(uint16_t APort = kPortEssai) {
  TypeParametresRechercheUDP parametres = ParametresRechercheUDPParDefaut();
  parametres.Port = APort;
  return parametres;
}

// FEspace is built with the fixture, before SetUp, so the responder processes and the window's
// sockets are both created inside the private network. Each test opens its window through Ouvrir,
// and the helpers below it need FFiche to be set.
class FicheRechercheEssai : public test::EcransEssai {
protected:
  void SetUp() override {
    // GTEST_SKIP leaves SetUp and the test body is not run, so a machine without the needed rights
    // reports a skip and not a failure.
    if (!FEspace.Pret()) GTEST_SKIP() << "pas d'espace réseau privé (ip, droits) : recherche UDP non essayée";
    AvancerTemps(0);
  }
  void TearDown() override {
    // TearDown runs even after a skip in SetUp, and then no window was ever opened.
    if (FFiche) {
      FFiche->Hide();
      FFiche.reset();
    }
  }

  // Everything the search needs is given before Show, since showing the window starts it: once
  // this returns, the first request has already gone to the group. The two parameter sets are
  // those in force and the defaults. A second call in one test would replace the first window and
  // make references to it dangle.
  TFicheRechercheServeurParUDP& Ouvrir(bool AAvecNomBase = true, uint16_t APort = kPortEssai) {
    FFiche = std::make_unique<TFicheRechercheServeurParUDP>(nullptr, &HorlogeFiche);
    FFiche->SetLeft(0);
    FFiche->SetTop(0);
    FFiche->Initialiser(ConstruireDemandePresence(u"Orvalis 2026.1.0.7"), kConsole, CriteresEssai(),
                        ParametresEssai(APort), ParametresRechercheUDPParDefaut(), AAvecNomBase, u"Sélectionner");
    FFiche->Show();
    TraiterEvenements();
    return *FFiche;
  }

  // The four rows of the reference: a usable server, an update required, an incompatible product
  // and an unknown one.
  void QuatreLignes() {
    // The datagrams go straight into the search, so no socket or responder takes part. Each has
    // its own source address, and the rows follow the order of those addresses.
    TRechercheServeursUDP& r = FFiche->Recherche();
    r.TraiterDatagramme(test::ReponseDecouverte(PKB_VARDEX, {2026, 1, 0, 7}, u"serveur-a", 4100, u"Lycee.kbd"),
                        test::AdresseEssai(u"10.0.0.1:40001"));
    // The third version number, 1 against the console's 0, makes this the row that needs an
    // update. Its host name holds tag characters so that the picture test also covers how such a
    // text is drawn.
    r.TraiterDatagramme(test::ReponseDecouverte(PKB_VARDEX, {2026, 1, 1, 0}, u"<b>x</b>", 4200, u"College.kbd"),
                        test::AdresseEssai(u"10.0.0.2:40002"));
    // The empty host name covers a server that gives none, and the product lies outside the
    // accepted bits.
    r.TraiterDatagramme(test::ReponseDecouverte(PKB_OV, {2026, 1, 0, 7}, u"", 4300, u"Autre.kbd"),
                        test::AdresseEssai(u"10.0.0.3:40003"));
    r.TraiterDatagramme(test::ReponseDecouverte(PKB_NONASSIGNE, {2026, 1, 0, 7}, u"inconnu", 4400, u"Inconnu.kbd"),
                        test::AdresseEssai(u"10.0.0.4:40004"));
    TraiterEvenements();
  }

  TKerbelListe& Liste() { return FFiche->ListeServeursUDP->Liste(); }
  // Grid row 0 is the header, so Lignes()[i] is drawn at row i + 1: CentreLigne(3) points at
  // Lignes()[2], the incompatible product.
  TPoint CentreLigne(int32_t ARow) {
    const TRect r = Liste().CellRect(0, ARow, false);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // Focus on the port field, the text typed, then the focus to the list.
  void TaperPort(StringView ATexte) {
    FFiche->EditPortUDP->SetFocus();
    TraiterEvenements();
    // With the old port selected, the typed characters replace it. Without this they would be
    // added to the digits already there.
    FFiche->EditPortUDP->SelectAll();
    SimulerCaracteres(ATexte);
    // The port is checked when its field loses the focus, so this move, and not the typing, brings
    // the refusal or the new search.
    Liste().SetFocus();
    TraiterEvenements();
  }

  // Declared before FFiche because members are destroyed in reverse order: the window has to go
  // while its network still exists.
  test::EspaceReseauPrive FEspace;
  std::unique_ptr<TFicheRechercheServeurParUDP> FFiche;
};

TEST_F(FicheRechercheEssai, TheWindowItsTextsAndTheFieldsPlacedAfterTheInstruction) {
  TFicheRechercheServeurParUDP& f = Ouvrir(false);
  EXPECT_EQ(UTF8Encode(f.Caption()), "Rechercher un serveur sur le réseau");
  EXPECT_EQ(UTF8Encode(f.LabelConsigne->Caption()), "Serveurs du réseau accessible au numéro de port UDP");
  EXPECT_EQ(UTF8Encode(f.BoutonFermer->Caption()), "Fermer");
  EXPECT_EQ(UTF8Encode(f.BoutonCreer->Caption()), "Sélectionner");
  EXPECT_FALSE(f.BoutonCreer->Enabled());
  EXPECT_EQ(UTF8Encode(f.EditPortUDP->Text()), "21200");
  // The label's width depends on its text and font, so the field's place is computed from it, with
  // a gap of 5, and not compared with a fixed number.
  EXPECT_EQ(f.EditPortUDP->Left(), f.LabelConsigne->Left() + f.LabelConsigne->Width() + 5);
  EXPECT_EQ(f.BoutonParametrage->Left(), f.EditPortUDP->Left() + f.EditPortUDP->Width() + 5);
  // Without the base name, two columns; the host's takes the width the others leave.
  ASSERT_EQ(Liste().ColCount(), 2);
  EXPECT_EQ(Liste().GetInfoColonneAffichee(0)->Nom, u"NomPoste");
  EXPECT_EQ(Liste().GetInfoColonneAffichee(1)->Nom, u"Version");
  EXPECT_GT(Liste().GetLargeurColonneAffichee(0), 162);
  // The first send went to the group on the search port.
  EXPECT_EQ(f.Recherche().DerniereCible(), crGroupe);
  // Both destinations take their port from the parameters. The group address comes from the
  // parameters too, while the broadcast address is the general one.
  EXPECT_EQ(AdresseSocketVersTexte(f.Recherche().Destination(crGroupe)), u"239.192.0.48:21200");
  EXPECT_EQ(AdresseSocketVersTexte(f.Recherche().Destination(crDiffusion)), u"255.255.255.255:21200");
}

TEST_F(FicheRechercheEssai, FourRowsAsDrawn) {
  // The comparison with the stored picture means something only with the expected fonts, so a font
  // problem stops the test here with its own message.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TFicheRechercheServeurParUDP& f = Ouvrir(true);
  QuatreLignes();
  ASSERT_EQ(f.Lignes().size(), 4u);
  ASSERT_EQ(Liste().ColCount(), 3);
  // The base name goes between the host and the version, so the version moves from index 1 to
  // index 2 when it is shown.
  EXPECT_EQ(Liste().GetInfoColonneAffichee(1)->Nom, u"NomBase");
  // No caret in the picture.
  f.BoutonFermer->SetFocus();
  f.Repaint();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(f), "recherche-serveurs-udp"));
}

TEST_F(FicheRechercheEssai, OnlyAUsableRowMayBeChosenAndADoubleClickChoosesIt) {
  TFicheRechercheServeurParUDP& f = Ouvrir(true);
  QuatreLignes();
  // Rows in address order: the usable server first, the incompatible product third.
  ASSERT_EQ(f.Lignes()[2].VersionCompatible, CA_ApplicationsIncompatibles);
  // Selecting and choosing are separate: this row becomes the selection and ServeurSelectionne
  // returns it, yet the button stays disabled.
  SimulerClic(Liste(), CentreLigne(3));
  TraiterEvenements();
  TypeAffichageServeurUDP choisie;
  ASSERT_TRUE(f.ServeurSelectionne(choisie));
  EXPECT_EQ(choisie.NomBase, u"Autre.kbd");
  EXPECT_FALSE(f.BoutonCreer->Enabled());
  // Enter follows the same rule as the button. On a row that may not be chosen it leaves the
  // window open, with mrNone.
  SimulerTouche(VK_RETURN);
  TraiterEvenements();
  EXPECT_EQ(f.ModalResult(), mrNone);
  // The update required may be chosen.
  SimulerClic(Liste(), CentreLigne(2));
  TraiterEvenements();
  EXPECT_TRUE(f.BoutonCreer->Enabled());
  // A new answer of the selected server keeps it selected.
  f.Recherche().TraiterDatagramme(
      test::ReponseDecouverte(PKB_VARDEX, {2026, 1, 1, 2}, u"<b>x</b>", 4200, u"College.kbd"),
      test::AdresseEssai(u"10.0.0.2:40002"));
  TraiterEvenements();
  ASSERT_TRUE(f.ServeurSelectionne(choisie));
  EXPECT_EQ(choisie.StrVersion, u"2026.1.1.2");
  EXPECT_EQ(f.Lignes().size(), 4u);
  // Puts the click on row 2 well in the past, so that it cannot be paired with the first of the
  // two clicks that follow.
  AvancerTemps(2000);
  SimulerClic(Liste(), CentreLigne(1));
  // No time passes on the injected clock between these two clicks at one point, which makes them a
  // double click.
  SimulerClic(Liste(), CentreLigne(1));
  TraiterEvenements();
  EXPECT_EQ(f.ModalResult(), mrOk);
  ASSERT_TRUE(f.ServeurSelectionne(choisie));
  EXPECT_EQ(choisie.Hote, u"serveur-a");
}

TEST_F(FicheRechercheEssai, AWrongPortIsRefusedAndANewOneStartsTheSearchAgain) {
  TFicheRechercheServeurParUDP& f = Ouvrir(true);
  QuatreLignes();
  TaperPort(u"0");
  // A refused port costs nothing: the message is shown, the focus returns to the field, the text
  // goes back to 21200, and the rows stay because the search was not started again.
  EXPECT_EQ(TextesMessages(), std::vector<String>{u"0 n'est pas un numéro de port valide."});
  EXPECT_TRUE(f.EditPortUDP->Focused());
  EXPECT_EQ(UTF8Encode(f.EditPortUDP->Text()), "21200");
  EXPECT_EQ(f.Lignes().size(), 4u);
  TaperPort(u"21300");
  EXPECT_EQ(f.Parametres().Port, 21300);
  // The rows answered on the old port, so they are dropped at once without waiting for their
  // lifetime to end, and the new search begins with the group as the first one did.
  EXPECT_TRUE(f.Lignes().empty());
  EXPECT_EQ(f.Recherche().DerniereCible(), crGroupe);
  EXPECT_EQ(AdresseSocketVersTexte(f.Recherche().Destination(crGroupe)), u"239.192.0.48:21300");
  // The messages add up over the test. A count still at 1 shows that the accepted port said
  // nothing.
  EXPECT_EQ(TextesMessages().size(), 1u);
}

TEST_F(FicheRechercheEssai, AnExpiredRowGoesAtTheNextStepAndABadCheckValueNeverShows) {
  TFicheRechercheServeurParUDP& f = Ouvrir(true);
  QuatreLignes();
  TBytes abime = test::ReponseDecouverte(PKB_VARDEX, {2026, 1, 0, 7}, u"serveur-z", 4100, u"Z.kbd");
  // Flips one bit and leaves the rest of the datagram as a good answer would have it, so the check
  // value is the one reason to refuse it.
  abime[9] ^= 0x01;
  // The source address is not among the four rows, so a datagram accepted by mistake would show up
  // as a fifth.
  f.Recherche().TraiterDatagramme(abime, test::AdresseEssai(u"10.0.0.9:40009"));
  EXPECT_EQ(f.Lignes().size(), 4u);
  // Two clocks are at work. This one gives the rows their age, and one millisecond past the
  // lifetime makes all four too old; AvancerTemps then fires the periodic step that removes them.
  // Moving just one of the two would leave the rows in place.
  gHorlogeFiche += kDureeVieServeurUDPMs + 1;
  AvancerTemps(kPeriodeRechercheUDPMs);
  EXPECT_TRUE(f.Lignes().empty());
  // The header alone is left in the grid.
  EXPECT_EQ(Liste().RowCount(), 1);
}

// The search against the responder peer, in both modes.
std::unique_ptr<test::ProcessusExterne> Repondeur(const std::string& AMode, const std::string& AFichier) {
  // The process inherits the network namespace of the test that starts it, so this must be called
  // from a test whose fixture holds FEspace. It listens on the port the window uses by default.
  auto repondeur = std::make_unique<test::ProcessusExterne>(
      std::vector<std::string>{"/usr/bin/python3", test::ScriptRepondeurDecouverte(), "--port",
                               std::to_string(kPortEssai), "--mode", AMode, "--reponse", AFichier});
  // Waiting for this line makes sure the peer is ready before the window sends its first request;
  // otherwise that request could be lost and the server be found a step late. EXPECT is used
  // because ASSERT does not compile in a function that returns a value.
  EXPECT_EQ(repondeur->LireLigne(10000), "pret");
  return repondeur;
}

std::string FichierDescription(const test::DossierTemporaire& ADossier, StringView AHote) {
  // The description goes through the same kind of data server and version as the usable row, so
  // the found server passes the criteria of CriteresEssai.
  const TBytes octets =
      test::DescriptionServeur(PKB_VARDEX, {2026, 1, 0, 7}, AHote, 4100, u"Base.kbd", GAI_ServeurDonnees);
  const std::string chemin = (ADossier / (UTF8Encode(AHote) + ".xml")).string();
  // The stream is a temporary, closed at the end of this statement, so the bytes are on the disk
  // before the path is handed to the responder.
  std::ofstream(chemin, std::ios::binary)
      .write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
  return chemin;
}

// Runs the loop until AFin holds or about five seconds of real time passed.
bool Attendre(const std::function<bool()>& AFin) {
  // 500 passes with a sleep of 10 ms make the five seconds. Real time is needed here because the
  // answers come from another process, which the injected clock does not drive.
  for (int i = 0; i < 500 && !AFin(); ++i) {
    // The condition holds from the start, so the loop handles what is ready and does not stay
    // waiting.
    BoucleEssais().ExecuterJusqua([] { return true; });
    TraiterEvenements();
    if (!AFin()) ::usleep(10000);
  }
  return AFin();
}

TEST_F(FicheRechercheEssai, AGroupResponderIsFoundAtOnceThenAskedOnTheGroupOnly) {
  test::DossierTemporaire dossier;
  // Started before the window so that the request sent on opening already finds it. The folder is
  // declared first and so outlives the process that was given its file.
  auto repondeur = Repondeur("groupe", FichierDescription(dossier, u"serveur-groupe"));
  TFicheRechercheServeurParUDP& f = Ouvrir(true);
  // No step was made with AvancerTemps yet, so the row can come from the opening request alone.
  ASSERT_TRUE(Attendre([&] { return f.Lignes().size() == 1; }));
  EXPECT_EQ(f.Lignes()[0].Hote, u"serveur-groupe");
  std::vector<TypeCibleRechercheUDP> cibles;
  for (int i = 0; i < 3; ++i) {
    AvancerTemps(kPeriodeRechercheUDPMs);
    cibles.push_back(f.Recherche().DerniereCible());
  }
  // Once a server has answered on the group, the following steps no longer try the broadcast.
  EXPECT_EQ(cibles, (std::vector<TypeCibleRechercheUDP>{crGroupe, crGroupe, crGroupe}));
}

TEST_F(FicheRechercheEssai, ABroadcastResponderIsFoundAfterTheFirstStepAndTheTargetsAlternate) {
  test::DossierTemporaire dossier;
  auto repondeur = Repondeur("diffusion", FichierDescription(dossier, u"serveur-diffusion"));
  TFicheRechercheServeurParUDP& f = Ouvrir(true);
  // The list begins with the target of the opening request, so the three steps add the second to
  // the fourth target.
  std::vector<TypeCibleRechercheUDP> cibles{f.Recherche().DerniereCible()};
  for (int i = 0; i < 3; ++i) {
    AvancerTemps(kPeriodeRechercheUDPMs);
    cibles.push_back(f.Recherche().DerniereCible());
  }
  // While no server has answered on the group, every other request goes to the broadcast. The
  // first of those leaves with the first step, and a responder that listens to broadcasts alone
  // cannot be found before it.
  EXPECT_EQ(cibles, (std::vector<TypeCibleRechercheUDP>{crGroupe, crDiffusion, crGroupe, crDiffusion}));
  ASSERT_TRUE(Attendre([&] { return f.Lignes().size() == 1; }));
  EXPECT_EQ(f.Lignes()[0].Hote, u"serveur-diffusion");
}

TEST_F(FicheRechercheEssai, ParametersChangedInTheSettingsComeBackAfterACancel) {
  auto information =
      Creer<test::TInformationApplicationEssai>(true, TypeVersion{2026, 1, 0, 7}, PKB_VARDEX, GAI_Client);
  TypeParametresRechercheUDP parametres = ParametresEssai();
  TypeAffichageServeurUDP serveur;
  // The checks inside a handler say nothing if the handler is never called. This flag shows that
  // the settings window really opened.
  bool reglageVu = false;
  // Registered before the call that opens the window, since that call does not return until the
  // window closes. The inner handler is registered from within this one, so it meets the settings
  // window and not the search window.
  test::QuandModale([&](TCustomForm& AFiche) {
    auto& fiche = dynamic_cast<TFicheRechercheServeurParUDP&>(AFiche);
    test::QuandModale([&](TCustomForm& AReglage) {
      auto& reglage = dynamic_cast<TFicheParametrageRechercheUDP&>(AReglage);
      reglageVu = true;
      reglage.EditPort->SetText(u"21250");
      reglage.EditAdresseMulticastIPV4->SetText(u"239.1.2.3");
      SimulerClic(*reglage.BoutonValider, TPoint{10, 10});
    });
    SimulerClic(*fiche.BoutonParametrage, TPoint{10, 10});
    TraiterEvenements();
    // The validated settings are back in the search window's own port field before it is closed.
    EXPECT_EQ(UTF8Encode(fiche.EditPortUDP->Text()), "21250");
    SimulerClic(*fiche.BoutonFermer, TPoint{10, 10});
  });
  // False means that no server was chosen. The parameters are written back all the same, so port
  // 21250 and the new group reach the caller although the window was left through its close
  // button.
  EXPECT_FALSE(RechercherServeurParUDP(parametres, ParametresRechercheUDPParDefaut(), *information, true, 3,
                                       1u << PKB_VARDEX, 1u << GAI_ServeurDonnees, u"Sélectionner", serveur));
  EXPECT_TRUE(reglageVu);
  EXPECT_EQ(parametres.Port, 21250);
  EXPECT_EQ(AdresseSocketVersTexte(parametres.AdresseGroupe), u"239.1.2.3");
}

// ---- The settings window

class FicheParametrageEssai : public test::EcransEssai {};

TEST_F(FicheParametrageEssai, ResetThenValidateGivesTheDefaults) {
  // This instance serves to read the texts. The window driven below is another one, opened by
  // ParametrerRechercheUDP.
  TFicheParametrageRechercheUDP fiche(nullptr);
  EXPECT_EQ(UTF8Encode(fiche.Caption()), "Paramétrage avancé recherche UDP");
  EXPECT_EQ(UTF8Encode(fiche.LabelPort->Caption()), "Port :");
  EXPECT_EQ(UTF8Encode(fiche.LabelGroupeMulticastIPV4->Caption()), "Adresse groupe multicast :");
  EXPECT_EQ(UTF8Encode(fiche.BoutonReInitialiser->Caption()), "Réinitialiser");
  TypeParametresRechercheUDP parametres;
  // Both values differ from the defaults, so the expectations at the end cannot hold unless the
  // reset button did its work.
  parametres.Port = 30000;
  parametres.AdresseGroupe = test::AdresseEssai(u"239.9.9.9");
  test::QuandModale([](TCustomForm& AFiche) {
    auto& f = dynamic_cast<TFicheParametrageRechercheUDP&>(AFiche);
    EXPECT_EQ(UTF8Encode(f.EditPort->Text()), "30000");
    SimulerClic(*f.BoutonReInitialiser, TPoint{10, 10});
    TraiterEvenements();
    // Resetting puts the focus in the port field. It does not close the window: validating is
    // still needed for the values to reach the caller.
    EXPECT_TRUE(f.EditPort->Focused());
    SimulerClic(*f.BoutonValider, TPoint{10, 10});
  });
  ASSERT_TRUE(ParametrerRechercheUDP(parametres, ParametresRechercheUDPParDefaut()));
  EXPECT_EQ(parametres.Port, 21200);
  EXPECT_EQ(AdresseSocketVersTexte(parametres.AdresseGroupe), u"239.192.0.48");
  EXPECT_TRUE(TextesMessages().empty());
}

TEST_F(FicheParametrageEssai, AGroupThatIsNoIPv4AddressIsRefusedOnLeavingTheFieldButNotForCancel) {
  TFicheParametrageRechercheUDP fiche(nullptr);
  fiche.Preparer(ParametresRechercheUDPParDefaut(), ParametresRechercheUDPParDefaut());
  fiche.Show();
  TraiterEvenements();
  fiche.EditAdresseMulticastIPV4->SetFocus();
  // 300 does not fit in the 0 to 255 of an IPv4 number, so the text has the right form and still
  // is no address.
  fiche.EditAdresseMulticastIPV4->SetText(u"239.300.0.1");
  // The check runs on leaving the field, so the focus is moved to provoke it. The focus is then
  // brought back to the wrong text.
  fiche.EditPort->SetFocus();
  TraiterEvenements();
  EXPECT_EQ(TextesMessages(), std::vector<String>{u"Adresse de type IPV4 invalide : 239.300.0.1"});
  EXPECT_TRUE(fiche.EditAdresseMulticastIPV4->Focused());
  // Towards "&Annuler" nothing is said.
  fiche.BoutonAnnuler->SetFocus();
  TraiterEvenements();
  EXPECT_EQ(TextesMessages().size(), 1u);
  fiche.Hide();
}

}  // namespace
}  // namespace orv

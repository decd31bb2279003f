/*
 * Checks how the printer helpers and the target's margin calculation behave with no print server,
 * with a private one, and after a queue has been removed. The printer list is shared through
 * Printer() and follows the server only when Rafraichir is called, so each change of server or
 * queue is followed by a refresh. The fixture replaces the message display with a recorder, which
 * lets the tests tell silent checks from those that speak to the user.
 */
#include "printing/dessin/Utilitaire_GestionImprimante.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "printing/dessin/ConvertisseurUnitesImp.h"
#include "printing/options/OptionsCible.h"
#include "printing/tests/CupsEssai.h"

namespace orv {
namespace {

class GestionImprimanteEssai : public testing::Test {
protected:
  GestionImprimanteEssai() {
    // FMessages, though declared last, is already built here because members are initialised
    // before the constructor's body.
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get())));
  }
  ~GestionImprimanteEssai() override {
    // The body of the destructor runs before FMessages is released, so the recorder is
    // unregistered while it still exists. The locals of the test are already destroyed, and the
    // refresh no longer sees its private server.
    RetirerPileGestionMessageSimple();
    Printer().Rafraichir();
  }

  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
};

TEST_F(GestionImprimanteEssai, WithoutAnyPrinterTheUserIsToldAndNothingElseAsks) {
  test::SurchargeEnvironnement environnement;
  // Nothing listens on a free port, so the connection fails and the list is empty whatever
  // printers the machine has.
  environnement.Definir("CUPS_SERVER", "127.0.0.1:" + std::to_string(test::PortTcpLibre()));
  Printer().Rafraichir();
  EXPECT_TRUE(Printer().Printers().empty());

  // This query stays silent, whereas ImprimanteDisponible below shows a message. The order lets
  // the empty journal prove it.
  EXPECT_FALSE(TUtilitaireGestionImprimante::ImprimanteParDefautExiste());
  EXPECT_TRUE(FMessages->Appels().empty());

  EXPECT_FALSE(TUtilitaireGestionImprimante::ImprimanteDisponible());
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(UTF8Encode(FMessages->Appels()[0].Texte), "Aucune imprimante n'est disponible");
  EXPECT_EQ(UTF8Encode(FMessages->Appels()[0].Titre), "Impression impossible !");
  EXPECT_EQ(FMessages->Appels()[0].Genre, GM_Information);
}

TEST_F(GestionImprimanteEssai, APrivateCupsQueueIsAvailableAsTheDefaultPrinter) {
  test::DemonCupsEssai cups;
  ORV_EXIGER_CUPS(cups);
  Printer().Rafraichir();
  const std::vector<String>& noms = Printer().Printers();
  EXPECT_NE(std::find(noms.begin(), noms.end(), u"orv-essai"), noms.end());
  EXPECT_TRUE(TUtilitaireGestionImprimante::ImprimanteParDefautExiste());
  EXPECT_TRUE(TUtilitaireGestionImprimante::ImprimanteDisponible());
  EXPECT_TRUE(FMessages->Appels().empty());

  TParametresImprimante parametres;
  ASSERT_TRUE(TUtilitaireGestionImprimante::GetPrinterHandle(parametres));
  EXPECT_EQ(parametres.Imprimante, u"orv-essai");
  EXPECT_EQ(parametres.FormatPapier, kPapierA4);
  EXPECT_EQ(parametres.Copies, 1);

  // The queue's driver says 600 dpi and an imageable area 14.17 points in from every edge.
  EXPECT_EQ(TConvertisseurUnitesImp(ghcImprimante).PixelsPerInchPrinter(), (TSize{600, 600}));
  const TRect page = Printer().RectPage(parametres);
  EXPECT_EQ(page.Left, 0);
  // 595 * 600 / 72 gives 4958 pixels in integer arithmetic, and the height 7016. The tolerance of
  // 2 absorbs rounding.
  EXPECT_NEAR(page.Width(), 595 * 600 / 72, 2);  // the driver's A4 in points
  EXPECT_NEAR(page.Height(), 842 * 600 / 72, 2);
  const TRect imprimable = Printer().RectImprimable(parametres);
  // 14.17 * 600 / 72 = 118.08, measured from the page's own corner, whose left is 0.
  EXPECT_NEAR(imprimable.Left, 118, 2);
  EXPECT_NEAR(imprimable.Top, 118, 2);
  EXPECT_NEAR(page.Width() - imprimable.Right, 118, 2);
}

TEST_F(GestionImprimanteEssai, ACurrentPrinterThatWasRemovedGivesWayToTheDefaultOne) {
  test::DemonCupsEssai cups;
  ORV_EXIGER_CUPS(cups);
  ASSERT_TRUE(cups.AjouterFile("orv-zeta"));
  Printer().Rafraichir();
  // The server lists its queues by name.
  ASSERT_EQ(Printer().Printers(), (std::vector<String>{u"orv-essai", u"orv-zeta"}));

  // Removed while it was current, past the end of the new list.
  Printer().SetPrinterIndex(1);
  ASSERT_TRUE(cups.RetirerFile("orv-zeta"));
  Printer().Rafraichir();
  ASSERT_EQ(Printer().Printers().size(), 1u);
  EXPECT_TRUE(TUtilitaireGestionImprimante::ImprimanteParDefautExiste());
  EXPECT_EQ(Printer().PrinterIndex(), 0);

  // GetPrinterHandle on such a number takes the first printer and answers False.
  ASSERT_TRUE(cups.AjouterFile("orv-zeta"));
  Printer().Rafraichir();
  Printer().SetPrinterIndex(1);
  ASSERT_TRUE(cups.RetirerFile("orv-zeta"));
  Printer().Rafraichir();
  TParametresImprimante parametres;
  EXPECT_FALSE(TUtilitaireGestionImprimante::GetPrinterHandle(parametres));
  EXPECT_EQ(Printer().PrinterIndex(), 0);
  EXPECT_TRUE(FMessages->Appels().empty());
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(MargesNonImprimable, TheDefaultPrintersOffsetsGiveTheFourMargins) {
  {
    test::SurchargeEnvironnement environnement;
    environnement.Definir("CUPS_SERVER", "127.0.0.1:" + std::to_string(test::PortTcpLibre()));
    Printer().Rafraichir();
    TOptionsCibleImprimante options;
    // A non-zero start shows that the calculation overwrites old margins with 0 when no printer
    // answers, rather than leaving them.
    options.MargesNonImprimable().SetGauche(3);
    options.CalculerMargesNonImprimable();
    for (int rang = 0; rang < 4; ++rang) EXPECT_EQ(options.MargesNonImprimable().Valeur(rang), 0) << rang;
  }
  // Started after the block above has closed, so the override of CUPS_SERVER is out of scope
  // before the private server comes up.
  test::DemonCupsEssai cups;
  ORV_EXIGER_CUPS(cups);
  Printer().Rafraichir();
  TOptionsCibleImprimante options;
  options.CalculerMargesNonImprimable();
  // 14.17 points in at 600 dpi: 118 pixels, 49.95 tenths of a millimetre rounded up, 0.5 cm.
  const TMarges& marges = options.MargesNonImprimable();
  EXPECT_EQ(marges.Unite(), impCentimetre);
  EXPECT_DOUBLE_EQ(marges.Gauche(), 0.5);
  EXPECT_DOUBLE_EQ(marges.Droite(), 0.5);
  EXPECT_DOUBLE_EQ(marges.Haut(), 0.5);
  EXPECT_DOUBLE_EQ(marges.Bas(), 0.5);
  Printer().Rafraichir();
}

}  // namespace
}  // namespace orv

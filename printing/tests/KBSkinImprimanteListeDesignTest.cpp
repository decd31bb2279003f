/*
 * Builds the print settings panel inside a real window, sets its switches, and checks what it
 * shows, how high it becomes and which events it raises. The fixture applies the settings while
 * the panel loads, then shows the window and lets it adjust, so a test starts from a settled
 * layout. Simulated clicks and keys, or direct calls to the transfer list's events, then drive the
 * panel. Tests that change the printer environment refresh the process-wide printer list before
 * building a panel and again afterwards. The last tests compare captures of the panel with stored
 * reference pictures.
 */
#include "printing/fenetres/KBSkinImprimanteListeDesign.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lists/colonnes/KBSkinTransfert.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "printing/fenetres/KBSkinFormImpression.h"
#include "printing/fenetres/KBSkinListeParametrable.h"
#include "printing/tests/CupsEssai.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// A print settings window holding one design panel, whose switches AReglages sets while the
// panel loads, as an owner's properties are read.
struct FicheDesign {
  // AReglages may be empty. AListe is a plain function pointer, so a lambda passed for it cannot
  // capture anything; it receives the window as the owner of the list it creates.
  explicit FicheDesign(const std::function<void(TKBSkinImprimanteListeDesign&)>& AReglages = {},
                       TKBSkinListeParametrable* (*AListe)(TComponent&) = nullptr) {
    Fiche.SetBounds(0, 0, 640, 700);
    Panneau = &Creer<TKBSkinImprimanteListeDesign>(Fiche);
    // The settings and the list must come between BeginLoading and EndLoading, so that the panel
    // receives them as loaded properties rather than as changes made at run time.
    Panneau->BeginLoading();
    Panneau->SetParent(&Fiche);
    Panneau->SetAlign(alTop);
    if (AReglages) AReglages(*Panneau);
    if (AListe) Panneau->SetListeParametrable(AListe(Fiche));
    Panneau->EndLoading();
    Fiche.Show();
    TraiterEvenements();
    // The adjustment is asked for once the window is shown and its events are handled; the second
    // pass lets the new sizes take effect before a test reads them.
    Fiche.DemanderAjustement();
    TraiterEvenements();
  }
  ~FicheDesign() { Fiche.Hide(); }

  TKBSkinFormImpression Fiche{nullptr, u"", Ref<IInterface>()};
  // Created with the window as its owner, so this pointer is borrowed and must not be deleted or
  // used after Fiche.
  TKBSkinImprimanteListeDesign* Panneau = nullptr;
};

std::vector<std::string> Entrees(const TKBComboBox& AListe) {
  std::vector<std::string> entrees;
  for (int i = 0; i < AListe.Items().Count(); ++i) entrees.push_back(UTF8Encode(AListe.Items().Strings(i)));
  return entrees;
}

// A negative index means that nothing is chosen and gives an empty text, which no entry is read
// for.
std::string Choix(const TKBComboBox& AListe) {
  return AListe.ItemIndex() < 0 ? std::string() : UTF8Encode(AListe.Items().Strings(AListe.ItemIndex()));
}

TPoint Centre(const TControl& AControle) { return TPoint{AControle.Width() / 2, AControle.Height() / 2}; }

// Where a control lies in the panel's client coordinates.
TRect DansPanneau(const TControl& AControle, const TControl& APanneau) {
  // Going through screen coordinates works whatever number of parents lies between the control and
  // the panel.
  const TPoint haut = APanneau.ScreenToClient(AControle.ClientToScreen(TPoint{0, 0}));
  return TRect{haut.X, haut.Y, haut.X + AControle.Width(), haut.Y + AControle.Height()};
}

TEST(TKBSkinImprimanteListeDesign, FontSizesFollowTheirRangeAndPreferEight) {
  struct Cas {
    int Min, Max;
    std::vector<std::string> Attendues;  // empty: not checked entry by entry
    std::string Choisie;
  };
  const Cas cas[] = {
      {10, 12, {"10", "11", "12"}, "10"},
      {6, 20, {}, "8"},
      {9, 9, {"9"}, "9"},
  };
  for (const Cas& c : cas) {
    FicheDesign d([&c](TKBSkinImprimanteListeDesign& APanneau) {
      APanneau.SetTailleFontMax(c.Max);
      APanneau.SetTailleFontMin(c.Min);
    });
    SCOPED_TRACE(c.Min);
    if (!c.Attendues.empty()) EXPECT_EQ(Entrees(*d.Panneau->ETailleFont), c.Attendues);
    // Both bounds are included: 6 to 20 gives 15 entries. "8" is chosen when the range holds it,
    // otherwise the expected choice is the smallest size, as with 10 to 12.
    EXPECT_EQ(d.Panneau->ETailleFont->Items().Count(), c.Max - c.Min + 1);
    EXPECT_EQ(Choix(*d.Panneau->ETailleFont), c.Choisie);
  }
  // The defaults: 1 to 40, "8" chosen.
  FicheDesign d;
  EXPECT_EQ(d.Panneau->ETailleFont->Items().Count(), 40);
  EXPECT_EQ(Choix(*d.Panneau->ETailleFont), "8");
}

TEST(TKBSkinImprimanteListeDesign, FontSizeBoundsRefuseWhatTheyCannotHold) {
  FicheDesign d;
  TKBSkinImprimanteListeDesign& p = *d.Panneau;
  p.SetTailleFontMax(20);
  // A refused value leaves the bound as it was; 39, tried at the end, is accepted.
  for (int refusee : {40, 0, -3}) {
    p.SetTailleFontMax(refusee);
    EXPECT_EQ(p.TailleFontMax(), 20) << refusee;
  }
  p.SetTailleFontMin(12);
  // Neither bound crosses the other.
  p.SetTailleFontMin(30);
  EXPECT_EQ(p.TailleFontMin(), 20);
  p.SetTailleFontMax(5);
  EXPECT_EQ(p.TailleFontMax(), 20);
  p.SetTailleFontMax(39);
  EXPECT_EQ(p.TailleFontMax(), 39);
}

TEST(TKBSkinImprimanteListeDesign, WithoutPrintersTheNameIsAucuneAndNoFontIsListed) {
  test::SurchargeEnvironnement environnement;
  // Directs the print client to a local port picked as free, where no print server is expected to
  // answer, so the refreshed list is empty even on a machine that has printers.
  environnement.Definir("CUPS_SERVER", "127.0.0.1:" + std::to_string(test::PortTcpLibre()));
  Printer().Rafraichir();
  {
    // The panel lives in its own block, so it is gone before the environment and the printer list
    // change back.
    FicheDesign d;
    EXPECT_EQ(UTF8Encode(d.Panneau->LabelImp2->Caption()), "Aucune");
    EXPECT_EQ(UTF8Encode(d.Panneau->LabelImp2->Hint()), "Aucune");
    EXPECT_EQ(d.Panneau->EFont->Items().Count(), 0);
  }
  environnement.Restaurer();
  // The printer list is shared by the process: without this refresh the following tests would
  // still see it empty.
  Printer().Rafraichir();
}

TEST(TKBSkinImprimanteListeDesign, APrinterGivesItsNameAndTheFontsItPrints) {
  // The test server must outlive the panel, which reads the printer's name and fonts from it.
  test::DemonCupsEssai cups;
  ORV_EXIGER_CUPS(cups);
  Printer().Rafraichir();
  {
    FicheDesign d;
    EXPECT_EQ(UTF8Encode(d.Panneau->LabelImp2->Caption()), "orv-essai");
    const std::vector<std::string> polices = Entrees(*d.Panneau->EFont);
    ASSERT_FALSE(polices.empty());
    EXPECT_NE(std::find(polices.begin(), polices.end(), "DejaVu Sans"), polices.end());
    // No face is called Arial among the test fonts: the first entry is chosen.
    EXPECT_EQ(d.Panneau->EFont->ItemIndex(), 0);
  }
  Printer().Rafraichir();
}

TEST(TKBSkinImprimanteListeDesign, TheButtonBarShowsTheButtonsAsked) {
  struct Cas {
    TypeBoutons Boutons;
    bool Barre, Imprimer, Apercu, Fermer, Format;
  };
  // An empty set hides the bar itself and not just its buttons, while a single button is enough to
  // keep it.
  const Cas cas[] = {
      {TypeBoutons{TypeBouton::BoutonFermer, TypeBouton::BoutonApercu, TypeBouton::BoutonImprimer}, true, true, true,
       true, false},
      {TypeBoutons{}, false, false, false, false, false},
      {TypeBoutons{TypeBouton::BoutonFormatImpression}, true, false, false, false, true},
  };
  for (const Cas& c : cas) {
    FicheDesign d([&c](TKBSkinImprimanteListeDesign& APanneau) { APanneau.SetBoutonsVisible(c.Boutons); });
    const TKBSkinImprimanteListeDesign& p = *d.Panneau;
    EXPECT_EQ(p.PanelBoutons->Visible(), c.Barre);
    EXPECT_EQ(p.BoutonPrint->Visible(), c.Imprimer);
    EXPECT_EQ(p.BoutonPreview->Visible(), c.Apercu);
    EXPECT_EQ(p.BoutonQuitter->Visible(), c.Fermer);
    EXPECT_EQ(p.BoutonFormatImpression->Visible(), c.Format);
  }
  FicheDesign d;
  EXPECT_EQ(UTF8Encode(d.Panneau->BoutonFormatImpression->Caption()), "Gestion des paramètres d'impression");
  // Closing with this button ends a modal window as cancelled.
  EXPECT_EQ(d.Panneau->BoutonQuitter->ModalResult(), mrCancel);
  // Stacked from the right edge: print, preview, close.
  EXPECT_GT(d.Panneau->BoutonPrint->Left(), d.Panneau->BoutonPreview->Left());
  EXPECT_GT(d.Panneau->BoutonPreview->Left(), d.Panneau->BoutonQuitter->Left());
}

TEST(TKBSkinImprimanteListeDesign, HidingEveryPageSetUpGroupHidesTheirFrame) {
  // The frame holds three groups; it disappears when the last one is hidden, and showing a single
  // group again is enough to bring it back, as the next lines check.
  FicheDesign d([](TKBSkinImprimanteListeDesign& APanneau) {
    APanneau.SetAvecChoixPolice(false);
    APanneau.SetAvecChoixOrientation(false);
    APanneau.SetAvecChoixMarges(false);
  });
  TKBSkinImprimanteListeDesign& p = *d.Panneau;
  EXPECT_FALSE(p.CadreMMP->Visible());
  EXPECT_TRUE(p.GBTitrePage->Visible());
  p.SetAvecChoixOrientation(true);
  EXPECT_TRUE(p.CadreMMP->Visible());
  // Without the font group, the orientation group starts at the frame's edge.
  EXPECT_EQ(p.GBOrientation->Margins().Left(), 0);
  // The 3 pixels separate the orientation group from the font group on its left, so they return
  // with it.
  p.SetAvecChoixPolice(true);
  EXPECT_EQ(p.GBOrientation->Margins().Left(), 3);
  // The header and footer group goes with its three lines.
  p.SetAvecChoixInfosPageEntete(false);
  p.SetAvecChoixInfosPageTitreDePage(false);
  // Two of the three lines are hidden by now; the group stays until the third one goes.
  EXPECT_TRUE(p.GBTitrePage->Visible());
  p.SetAvecChoixInfosPagePiedDePage(false);
  EXPECT_FALSE(p.GBTitrePage->Visible());
}

TEST(TKBSkinImprimanteListeDesign, TheWindowTakesTheHeightItsPanelNeeds) {
  struct Cas {
    const char* Nom;
    std::function<void(TKBSkinImprimanteListeDesign&)> Reglages;
  };
  const Cas cas[] = {
      {"tout", {}},
      {"sans onglets", [](TKBSkinImprimanteListeDesign& APanneau) { APanneau.SetAvecOnglets(false); }},
      {"contenu",
       [](TKBSkinImprimanteListeDesign& APanneau) {
         APanneau.SetContenu_Affichage(true);
         APanneau.SetHauteurPanelSurChoixDonnees(12);
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FicheDesign d(c.Reglages);
    const TKBSkinImprimanteListeDesign& p = *d.Panneau;
    // Every part shows whole, the button bar last, and nothing more is left below it than the
    // panel's margin.
    EXPECT_LE(p.GBSortieImpression->Top() + p.GBSortieImpression->Height(), p.PanelBoutons->Top());
    EXPECT_EQ(p.PanelBoutons->Top() + p.PanelBoutons->Height(), p.ClientHeight());
    // The window's height is worked out from the panel: where it starts, what its parts need, and
    // its bottom margin. A part left out of HauteurNecessaire would be cut off in the window.
    EXPECT_EQ(d.Fiche.ClientHeight(), p.Top() + d.Panneau->HauteurNecessaire() + p.Margins().Bottom());
    // The fixture asked for alTop, so alClient shows that the adjustment changed it: once the
    // window has its height, the panel fills it.
    EXPECT_EQ(p.Align(), alClient);
    // Without tabs the header and footer group is not on show, so its place is checked just when
    // the page control is visible.
    if (p.PageControle->Visible()) {
      const TRect titres = DansPanneau(*p.GBTitrePage, p);
      EXPECT_LE(titres.Bottom, p.PanelBoutons->Top());
      EXPECT_GE(titres.Top, p.GBSortieImpression->Top() + p.GBSortieImpression->Height());
    }
  }
  // The column layout panel stands right above the button bar, and the window makes room for it.
  FicheDesign l({}, [](TComponent& AProprietaire) -> TKBSkinListeParametrable* {
    auto& liste = Creer<TKBSkinListeParametrable>(AProprietaire);
    liste.SetLargeurZoneMM(180);
    return &liste;
  });
  const TKBSkinImprimanteListeDesign& pl = *l.Panneau;
  // Stops here if the list was not attached, since the lines below dereference it.
  ASSERT_NE(pl.ListeParametrable(), nullptr);
  EXPECT_EQ(pl.ListeParametrable()->Parent(), &pl);
  EXPECT_EQ(pl.ListeParametrable()->Align(), alBottom);
  EXPECT_EQ(pl.ListeParametrable()->Top() + pl.ListeParametrable()->Height(), pl.PanelBoutons->Top());
  // The list gets the height it needs itself, rather than what would be left by the other parts.
  EXPECT_EQ(pl.ListeParametrable()->Height(), pl.ListeParametrable()->HauteurNecessaire());
  EXPECT_LE(DansPanneau(*pl.GBTitrePage, pl).Bottom, pl.ListeParametrable()->Top());
  EXPECT_EQ(pl.PanelBoutons->Top() + pl.PanelBoutons->Height(), pl.ClientHeight());

  // Without tabs, the sum of the parts stacked with their margins.
  FicheDesign d([](TKBSkinImprimanteListeDesign& APanneau) {
    APanneau.SetAvecOnglets(false);
    APanneau.SetAvecChoixCible(false);
  });
  const TKBSkinImprimanteListeDesign& p = *d.Panneau;
  // With a group 100 pixels high and a bar of 40, this gives 3 + 3 + (3 + 100 + 8) + 40 = 157. The
  // group for the output target is hidden and must add nothing.
  EXPECT_EQ(d.Panneau->HauteurNecessaire(), 3 + 3 + (3 + p.GBRessAImprimer->Height() + 8) + p.PanelBoutons->Height());
}

TEST(TKBSkinImprimanteListeDesign, ReadabilityFollowsBlackAndWhiteAndSortedCopiesFollowTheCount) {
  FicheDesign d(
      [](TKBSkinImprimanteListeDesign& APanneau) { APanneau.SetAffichageAdapterLisibiliteNoirEtBlanc(true); });
  TKBSkinImprimanteListeDesign& p = *d.Panneau;
  int noirEtBlanc = 0;
  p.NoirEtBlancOnClickButton = [&noirEtBlanc](TComponent&) { ++noirEtBlanc; };
  // The readability switch is shown but cannot be used until black and white is checked, and it is
  // disabled again as soon as that is unchecked.
  EXPECT_FALSE(p.AdapterLisibiliteNoirEtBlanc->Enabled());
  SimulerClic(*p.ImpressionNoirEtBlanc, TPoint{6, 9});
  EXPECT_TRUE(p.ImpressionNoirEtBlanc->Checked());
  EXPECT_TRUE(p.AdapterLisibiliteNoirEtBlanc->Enabled());
  SimulerClic(*p.ImpressionNoirEtBlanc, TPoint{6, 9});
  EXPECT_FALSE(p.AdapterLisibiliteNoirEtBlanc->Enabled());
  // One notice for each click, when the box is checked as well as when it is unchecked.
  EXPECT_EQ(noirEtBlanc, 2);

  EXPECT_EQ(Choix(*p.ELabelCopies), "1");
  EXPECT_EQ(p.ELabelCopies->Items().Count(), 50);
  EXPECT_FALSE(p.CopiesTriees->Enabled());
  // The simulated keys name no control and go to the one with the focus, so the list must have it
  // first. Two presses lead from 1 to 3.
  p.ELabelCopies->SetFocus();
  SimulerTouche(VK_DOWN);
  SimulerTouche(VK_DOWN);
  EXPECT_EQ(Choix(*p.ELabelCopies), "3");
  // Sorting has a meaning from two copies on, so the switch that was disabled at 1 is now enabled.
  EXPECT_TRUE(p.CopiesTriees->Enabled());
}

TEST(TKBSkinImprimanteListeDesign, ClicksReachTheOwnerThroughThePanelsEvents) {
  FicheDesign d;
  TKBSkinImprimanteListeDesign& p = *d.Panneau;
  std::vector<uint32_t> boutons;
  // One event serves the buttons, and the number passed tells which one was clicked; the vector
  // also checks the order.
  p.OnClickButton = [&boutons](TComponent&, uint32_t ANumero) { boutons.push_back(ANumero); };
  int cibles = 0, pdf = 0;
  p.ChangeCibleOnClick = [&cibles](TComponent&) { ++cibles; };
  // Adds 10 instead of 1, so that a single call reads as 10 and cannot be confused with the other
  // counter.
  p.OnChkToutClick = [&pdf](TComponent&) { pdf += 10; };
  SimulerClic(*p.BoutonPrint, Centre(*p.BoutonPrint));
  SimulerClic(*p.BoutonPreview, Centre(*p.BoutonPreview));
  EXPECT_EQ(boutons, (std::vector<uint32_t>{TypeBouton::BoutonImprimer, TypeBouton::BoutonApercu}));

  // The printer is the target at the start. Choosing the PDF output must swap the two panels and
  // tell the owner once.
  EXPECT_TRUE(p.PanelImprimante->Visible());
  SimulerClic(*p.RBSortiePDF, TPoint{6, 9});
  EXPECT_EQ(cibles, 1);
  EXPECT_TRUE(p.PanelPDF->Visible());
  EXPECT_FALSE(p.PanelImprimante->Visible());
  SimulerClic(*p.RBTout, TPoint{6, 9});
  EXPECT_EQ(pdf, 10);
  EXPECT_TRUE(p.RBTout->Checked());
  EXPECT_FALSE(p.RBSelection->Checked());
}

// An owner that answers the column questions through the interface.
class ContenuEssai : public TObjetInterfacable, public IContenuColonnesImpression {
  ORV_CLASSE(ContenuEssai, TObjetInterfacable, IContenuColonnesImpression)
public:
  ContenuEssai() : TObjetInterfacable(true) {}
  void ListeChange(TKBSkinTransfert&) override { Journal.push_back("change"); }
  bool RequetePassage(TKBSkinTransfert&, uint32_t AElement) override { return AElement != 2; }
  bool AutoriserBoutonBas(TKBSkinTransfert&) override { return false; }
  bool AutoriserBoutonHaut(TKBSkinTransfert&) override { return true; }
  void ClickBoutonBas(TKBSkinTransfert&, uint32_t, uint32_t) override { Journal.push_back("bas"); }
  void ClickBoutonHaut(TKBSkinTransfert&, uint32_t, uint32_t) override { Journal.push_back("haut"); }
  std::vector<std::string> Journal;
};

TEST(TKBSkinImprimanteListeDesign, TransferNoticesGoToTheEventElseTheOwnersInterfaceElseTheDefault) {
  FicheDesign d;
  TKBSkinImprimanteListeDesign& p = *d.Panneau;
  TKBSkinTransfert& ziz = *p.ZizSelection;
  // Nobody answers: allowed.
  EXPECT_TRUE(ziz.SurRequetePassage(ziz, 2, TypeRequete{}));
  EXPECT_TRUE(ziz.SurAutoriserBoutonBas(ziz));

  Ref<ContenuEssai> contenu = Creer<ContenuEssai>();
  p.SetContenuColonnes(Ref<IContenuColonnesImpression>(contenu.get()));
  // Element 2 alone is refused by the owner, so the pair of calls shows that the element number
  // reaches it unchanged.
  EXPECT_FALSE(ziz.SurRequetePassage(ziz, 2, TypeRequete{}));
  EXPECT_TRUE(ziz.SurRequetePassage(ziz, 3, TypeRequete{}));
  EXPECT_FALSE(ziz.SurAutoriserBoutonBas(ziz));
  ziz.OnListeChange(ziz);
  // The moves below concern elements of the destination, so it must first hold 1, 2 and 3, in that
  // order.
  for (uint32_t element : {1u, 2u, 3u}) ziz.AjouterDestination(element);
  // From 1 to 2 is a move down and is reported as "bas"; from 3 to 2 is a move up and is reported
  // as "haut".
  ziz.OnMoveItem(ziz, 1, 2);
  ziz.OnMoveItem(ziz, 3, 2);
  EXPECT_EQ(contenu->Journal, (std::vector<std::string>{"change", "bas", "haut"}));

  TKBSkinTransfert* vu = nullptr;
  p.OnZizSelectionSurRequetePassage = [&vu](TComponent&, TKBSkinTransfert& AZiz, uint32_t) {
    vu = &AZiz;
    return false;
  };
  // The owner would allow element 3, as checked above, so false can come from the event alone:
  // once set, it goes before the interface.
  EXPECT_FALSE(ziz.SurRequetePassage(ziz, 3, TypeRequete{}));
  EXPECT_EQ(vu, &ziz);
}

TEST(TKBSkinImprimanteListeDesign, CaptionsAreTheConsolesTexts) {
  FicheDesign d;
  const TKBSkinImprimanteListeDesign& p = *d.Panneau;
  EXPECT_EQ(UTF8Encode(p.GBRessAImprimer->Caption()), " Données à imprimer ");
  EXPECT_EQ(UTF8Encode(p.GBMarges->Caption()), " Marges (cm) ");
  EXPECT_EQ(UTF8Encode(p.LabelEntete->Caption()), "En-tête :");
  EXPECT_EQ(UTF8Encode(p.EmailCBProtegerPDF->Hint()), "Empêche toutes modifications du *.pdf");
  EXPECT_EQ(UTF8Encode(p.PDFCBPDFImprimable->Hint()), "Empêche l'impression du *.pdf");
  EXPECT_EQ(Entrees(*p.PDFComboH), (std::vector<std::string>{"mm", "px"}));
  EXPECT_EQ(p.ETitre->MaxLength(), 250);
  EXPECT_EQ(p.PageControle->ActivePage(), p.OngletMiseEnPage);
  // These two tabs exist from the start but stay hidden until a setting asks for them.
  EXPECT_FALSE(p.OngletContenu->TabVisible());
  EXPECT_FALSE(p.OngletParametresEmail->TabVisible());
}

TEST(TKBSkinImprimanteListeDesign, TabCaptionsMayComeFromTheProcessProviders) {
  // The providers are shared by the whole process. They are read while the panel is built, so they
  // can be removed right after it, which keeps them out of the following tests. A null provider
  // leaves the default caption.
  DefinirFournisseursLibellesOnglets([] { return String(u"Groupes"); }, nullptr);
  FicheDesign d;
  DefinirFournisseursLibellesOnglets(nullptr, nullptr);
  EXPECT_EQ(UTF8Encode(d.Panneau->OngletOptions->Caption()), "Groupes");
  EXPECT_EQ(UTF8Encode(d.Panneau->OngletAutresOptions->Caption()), "Autres options");
}

// Takes the picture in fixed conditions: no printer, so that the name shown does not depend on the
// machine, and a known focus. AReglages acts during loading and AApres on the finished panel. The
// caller owns the picture.
std::unique_ptr<TBitmap> CaptureDesign(const std::function<void(TKBSkinImprimanteListeDesign&)>& AReglages,
                                       const std::function<void(TKBSkinImprimanteListeDesign&)>& AApres = {}) {
  test::SurchargeEnvironnement environnement;
  environnement.Definir("CUPS_SERVER", "127.0.0.1:" + std::to_string(test::PortTcpLibre()));
  Printer().Rafraichir();
  FicheDesign d(AReglages);
  // Under an X server a window becomes active some time after it is shown, and a capture taken too
  // early could show it inactive.
  if (SessionXvfb::EstSousXvfb()) EXPECT_TRUE(AttendreFenetreActive(d.Fiche));
  if (AApres) AApres(*d.Panneau);
  // Puts the focus on the same control for each capture, since it changes how a control is drawn;
  // the events are then handled so that the drawing is up to date.
  d.Panneau->BoutonQuitter->SetFocus();
  TraiterEvenements();
  std::unique_ptr<TBitmap> image = CaptureControle(*d.Panneau);
  environnement.Restaurer();
  Printer().Rafraichir();
  return image;
}

void ComparerDesigns() {
  // With other fonts the pictures would differ for no reason of the panel's, so nothing is
  // compared then. The assertion leaves this function only, not the test that calls it.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  EXPECT_TRUE(ComparerAvecReference(*CaptureDesign([](TKBSkinImprimanteListeDesign& APanneau) {
    APanneau.SetAffichageUnDocumentParRessource(true);
    APanneau.SetAffichageAdapterLisibiliteNoirEtBlanc(true);
    APanneau.SetB_DetailRessources(true);
  }),
                                    "design-liste-complet"));
  EXPECT_TRUE(ComparerAvecReference(*CaptureDesign([](TKBSkinImprimanteListeDesign& APanneau) {
    APanneau.SetAvecChoixPolice(false);
    APanneau.SetAvecChoixOrientation(false);
    APanneau.SetAvecChoixMarges(false);
  }),
                                    "design-liste-sans-mise-en-page"));
}

TEST(TKBSkinImprimanteListeDesignReference, ThePanelAsShown) {
  // One glyph fewer in a caption is seen (checked first: a rewrite of the references ends with
  // the right pictures).
  EXPECT_FALSE(
      ComparerAvecReference(*CaptureDesign(
                                [](TKBSkinImprimanteListeDesign& APanneau) {
                                  APanneau.SetAvecChoixPolice(false);
                                  APanneau.SetAvecChoixOrientation(false);
                                  APanneau.SetAvecChoixMarges(false);
                                },
                                [](TKBSkinImprimanteListeDesign& APanneau) { APanneau.RBTout->SetCaption(u"Tou"); }),
                            "design-liste-sans-mise-en-page"));
  // Comes after the altered caption, which is applied once the panel is built so that the settings
  // stay those of the second reference.
  ComparerDesigns();
}

// The same comparison under a suite name of its own, which lets the next test select it alone in
// the session it starts.
TEST(TKBSkinImprimanteListeDesignReferenceSousXvfb, ThePanelAsShown) { ComparerDesigns(); }

TEST(TKBSkinImprimanteListeDesignReference, TheSamePicturesUnderARealXServer) {
  SessionXvfb session;
  // The filter names the other suite, so the run started here does not start this test again.
  const SessionXvfb::Resultat r = session.ExecuterEssai("TKBSkinImprimanteListeDesignReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // An exit code of 0 is not enough: a filter that matches no test can also end with 0. The text
  // proves that one test did run and pass.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv

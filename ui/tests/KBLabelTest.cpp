/*
 * Checks the label's looks, hover, hints and sizing, the text measuring beside it, and the
 * security link that opens a web page. Label tests mostly put their labels on a shown form, then
 * change properties or simulate the mouse and read the result back. In the link tests a service
 * registered in the process-wide extension dictionary supplies the address, a click starts the
 * opener found first in PATH, and a fake opener writes what it received to a journal that the
 * tests read. The service must be registered before the link is built and used, and is removed
 * after each of these tests. The last tests compare a form holding the six looks with a reference
 * picture.
 */
#include "ui/controls/KBLabel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/I_InformationApplication.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "system/windows/ProcessusExternes.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/controls/ActionAssistance.h"
#include "ui/controls/KBUtilitairesAffichage.h"
#include "ui/controls/LabelLienPolitiqueMdP.h"
#include "ui/controls/ServiceLiensAssistance.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {
namespace {

// A shown form holding labels.
struct FenetreLibelles {
  FenetreLibelles() {
    Forme.SetBounds(40, 40, 320, 240);
    Forme.Show();
    TraiterEvenements();
  }
  // The style and caption come before SetBounds because the width and height passed there are read
  // back from the label: it keeps the size it gave itself and only moves to (10, ATop). The form
  // owns the label, so the reference is good as long as the fixture lives.
  TKBLabel& Ajouter(StringView ACaption, TypeLblStyle AStyle, int ATop) {
    auto* l = new TKBLabel(&Forme);
    l->SetParent(&Forme);
    l->SetLblStyle(AStyle);
    l->SetCaption(ACaption);
    l->SetBounds(10, ATop, l->Width(), l->Height());
    TraiterEvenements();
    return *l;
  }
  TForm Forme{nullptr};
};

TEST(TKBLabel, EachLookGivesItsFontColoursAndCursor) {
  struct Cas {
    TypeLblStyle Style;
    TFontStyles Styles;
    TColor Couleur;
    bool Transparent;
    TCursor Curseur;
  };
  // Expected values for each look. The two link looks share the link colour and cursor 25,
  // registered as CurseurClic, and differ at rest by the underline. lDark is the one look that is
  // not transparent, hence the extra check of its background in the loop.
  const Cas cas[] = {
      {lDefault, {}, GetCouleurTexte(true), true, crDefault},
      {lHyperText, {}, GetCouleurLien(), true, 25},
      {lBaseConnaissance, {fsUnderline}, GetCouleurLien(), true, 25},
      {LMainInformation, {fsBold}, GetCouleurTexte(true), true, crDefault},
      {lDark, {}, GetCouleurTexte(true), false, crDefault},
      {lWarning, {fsBold, fsItalic}, GetCouleurRouge(false), true, crDefault},
  };
  for (const Cas& c : cas) {
    // A new label for each case, so nothing set by the previous look can carry over.
    TKBLabel l(nullptr);
    l.SetLblStyle(c.Style);
    SCOPED_TRACE(static_cast<int>(c.Style));
    EXPECT_EQ(l.Font().Name(), u"Arial");
    EXPECT_EQ(l.Font().Size(), 8);
    EXPECT_EQ(l.Font().Style(), c.Styles);
    EXPECT_EQ(l.Font().Color(), c.Couleur);
    EXPECT_EQ(l.Transparent(), c.Transparent);
    EXPECT_EQ(l.Cursor(), c.Curseur);
    if (c.Style == lDark) EXPECT_EQ(l.Color(), GetCouleurFondGris());
  }
  // A label whose look was never set, to check what the constructor alone gives.
  TKBLabel l(nullptr);
  EXPECT_FALSE(l.ShowAccelChar());
  EXPECT_FALSE(l.ParentFont());
  EXPECT_FALSE(l.ParentColor());
  EXPECT_FALSE(l.ParentShowHint());
  EXPECT_EQ(l.StyleElements(), TStyleElements{seBorder});
  EXPECT_TRUE(l.HintSuitCaption());
}

TEST(TKBLabel, ALinkKeepsACustomColourAndANewFontGetsTheLinkLookBack) {
  TKBLabel l(nullptr);
  // Set before the look, since applying the look is what decides whether the colour is replaced.
  l.Font().SetColor(clGreen);
  l.SetLblStyle(lHyperText);
  EXPECT_EQ(l.Font().Color(), clGreen) << "only the default window text becomes the link colour";

  TKBLabel base(nullptr);
  base.SetLblStyle(lBaseConnaissance);
  TFont autre;
  autre.SetName(u"Courier New");
  autre.SetColor(clRed);
  autre.SetSize(12);
  // The look takes back the name, colour and underline, but the size is kept: Courier New 12 in
  // red becomes Arial 12 in the link colour, underlined.
  base.SetFont(autre);
  EXPECT_EQ(base.Font().Name(), u"Arial");
  EXPECT_EQ(base.Font().Color(), GetCouleurLien());
  EXPECT_EQ(base.Font().Size(), 12);
  EXPECT_TRUE(base.Font().Style().Contient(fsUnderline));
}

TEST(TKBLabel, HoveringALinkUnderlinesOrFillsItUnlessDisabled) {
  for (bool actif : {true, false}) {
    SCOPED_TRACE(actif);
    FenetreLibelles f;
    TKBLabel& lien = f.Ajouter(u"Ouvrir la page", lHyperText, 10);
    TKBLabel& base = f.Ajouter(u"Base de connaissance", lBaseConnaissance, 40);
    lien.SetEnabled(actif);
    base.SetEnabled(actif);
    SimulerEntree(lien);
    // The plain link gains the underline while the mouse is over it, and only when enabled, so the
    // expected value is actif itself.
    EXPECT_EQ(lien.Font().Style().Contient(fsUnderline), actif);
    SimulerSortie(lien);
    EXPECT_FALSE(lien.Font().Style().Contient(fsUnderline));
    SimulerEntree(base);
    // This look is underlined already, so hovering shows by filling: the label stops being
    // transparent. Disabled, it stays transparent.
    EXPECT_EQ(base.Transparent(), !actif);
    if (actif) EXPECT_EQ(base.Color(), GetCouleurFondGris());
    EXPECT_TRUE(base.Font().Style().Contient(fsUnderline));
    SimulerSortie(base);
    EXPECT_TRUE(base.Transparent());
  }
}

TEST(TKBLabel, TheCaptionShowsAsHintOnlyWhenItIsCut) {
  FenetreLibelles f;
  TKBLabel& l = f.Ajouter(u"Nom de l'établissement", lDefault, 10);
  l.SetShowHint(true);
  EXPECT_EQ(l.Hint(), u"Nom de l'établissement");
  // The size that fits the caption exactly; the cases below are cut from it, so they hold whatever
  // the font measures.
  const int largeur = l.Width(), hauteur = l.Height();
  EXPECT_FALSE(SimulerInfoBulle(l, TPoint{2, 2})) << "the caption fits";

  // Turned off first, otherwise the label would go back to its caption's size instead of keeping
  // the bounds that cut it.
  l.SetAutoSize(false);
  l.SetBounds(10, 10, largeur / 2, hauteur);
  std::optional<InfoBulleEssai> bulle = SimulerInfoBulle(l, TPoint{2, 2});
  ASSERT_TRUE(bulle) << "too narrow: cut across";
  EXPECT_EQ(bulle->Texte, u"Nom de l'établissement");

  l.SetBounds(10, 10, largeur + 10, hauteur / 2);
  EXPECT_FALSE(SimulerInfoBulle(l, TPoint{2, 2})) << "one line only too short: nothing hidden";

  l.SetCaption(u"Ligne un\r\nLigne deux");
  // Wider than before but with the height of a single line, so only the second line can be what is
  // hidden.
  l.SetBounds(10, 10, largeur + 40, hauteur);
  bulle = SimulerInfoBulle(l, TPoint{2, 2});
  ASSERT_TRUE(bulle) << "a second line below the label";
  EXPECT_EQ(bulle->Texte, u"Ligne un\r\nLigne deux");
}

TEST(TKBLabel, AnExplicitHintStopsFollowingTheCaptionAndAlwaysShows) {
  FenetreLibelles f;
  // A caption that fits, so a hint shown below cannot be due to a cut.
  TKBLabel& l = f.Ajouter(u"Court", lDefault, 10);
  l.SetShowHint(true);
  l.SetHint(u"Le nom affiché");
  EXPECT_FALSE(l.HintSuitCaption());
  l.SetCaption(u"Autre");
  EXPECT_EQ(l.Hint(), u"Le nom affiché");
  int vus = 0;
  // The handler receives the hint before it is shown, so the text it appends appears in the hint;
  // vus checks that it runs once for one hint.
  l.OnHint = [&](TComponent&, THintInfo& AInfo) {
    ++vus;
    AInfo.HintStr += u" !";
  };
  const std::optional<InfoBulleEssai> bulle = SimulerInfoBulle(l, TPoint{2, 2});
  ASSERT_TRUE(bulle);
  EXPECT_EQ(bulle->Texte, u"Le nom affiché !");
  EXPECT_EQ(vus, 1);
}

TEST(TKBLabel, CalculerTailleAutoFitsToAWidthOrKeepsItsOwn) {
  FenetreLibelles f;
  TKBLabel& l = f.Ajouter(u"un deux trois quatre cinq six sept huit", lDefault, 10);
  l.SetAutoSize(false);
  l.SetWordWrap(true);
  // A height of 5 is too small for a line, so the height checked below has to come from the
  // calculation.
  l.SetBounds(10, 10, 90, 5);
  TRect r;
  l.CalculerTailleAuto(r, 0, false);
  // Width 0 wraps in the width the label has: the lines it gives are no wider.
  EXPECT_GT(l.Width(), 40);
  EXPECT_LE(l.Width(), 90);
  EXPECT_EQ(r, Rect(0, 0, l.Width(), l.Height()));
  EXPECT_GT(l.Height(), 2 * l.Canvas().TextHeight(u"0")) << "wrapped over several lines";
  EXPECT_FALSE(l.AutoSize()) << "put back";
  TRect r90;
  // The call above may have narrowed the label to its longest line, so the 90 pixels are put back
  // before comparing with an explicit width of 90.
  l.SetWidth(90);
  l.CalculerTailleAuto(r90, 90, false);
  EXPECT_EQ(r90, r) << "the same as that width given";

  l.CalculerTailleAuto(r, 400, false);
  EXPECT_EQ(l.Height(), l.Canvas().TextHeight(u"0")) << "one line in 400 pixels";

  l.SetAlign(alTop);
  TraiterEvenements();
  // Read after the events are handled, once the alignment has given the label its width. The 60
  // pixels asked for next must not replace it.
  const int largeurAlignee = l.Width();
  l.CalculerTailleAuto(r, 60, false);
  TraiterEvenements();
  EXPECT_EQ(l.Width(), largeurAlignee) << "a top-aligned label keeps its width";
  EXPECT_EQ(l.Align(), alTop);
}

TEST(TKBRetaillageObjet, MeasuresInTheFontAndGivesTheScreenCanvasItsFontBack) {
  TFont police;
  police.SetName(u"Arial");
  police.SetSize(14);
  police.SetStyle({fsBold});
  // A reference to the canvas used for measuring, not a canvas of its own: a font left there would
  // change later measurements, so name and size are noted before the call.
  TCanvas& ecran = CanevasMesureEcran();
  const String avant = ecran.Font().Name();
  const int avantTaille = ecran.Font().Size();
  const int largeur = TKBRetaillageObjet::LargeurTexteSelonPolice(police, u"Emploi du temps");
  EXPECT_EQ(ecran.Font().Name(), avant);
  EXPECT_EQ(ecran.Font().Size(), avantTaille);
  TBitmap b;
  // One pixel is enough, as only the canvas is used: it measures the same text in the same font as
  // a second opinion.
  b.SetSize(1, 1);
  b.Canvas().SetFont(police);
  EXPECT_EQ(largeur, b.Canvas().TextWidth(u"Emploi du temps"));
  EXPECT_GT(largeur, TKBRetaillageObjet::LargeurTexteSelonPolice(police, u"Emploi"));
  EXPECT_EQ(TKBRetaillageObjet::LargeurTexteSelonPolice(police, u""), 0);
}

TEST(RectangleEcranControle, ScreenCoordinatesThroughTheParent) {
  FenetreLibelles f;
  TKBLabel& l = f.Ajouter(u"Texte", lDefault, 30);
  const TRect r = RectangleEcranControle(l);
  const TPoint origine = f.Forme.ClientToScreen(TPoint{0, 0});
  // The label sits at (10, 30) in the form, so those offsets are added to the screen position of
  // the form's client origin.
  EXPECT_EQ(r, Rect(origine.X + 10, origine.Y + 30, origine.X + 10 + l.Width(), origine.Y + 30 + l.Height()));
  TKBLabel seul(nullptr);
  seul.SetAutoSize(false);
  seul.SetBounds(5, 6, 70, 8);
  // Without a parent the label's own bounds are taken as they are: 5 + 70 = 75 and 6 + 8 = 14.
  EXPECT_EQ(RectangleEcranControle(seul), Rect(5, 6, 75, 14));
}

// --- The security link ---

// The assistance service as the password screens find it.
class LiensAssistanceEssai : public TObjetInterfacable, public IServiceLiensAssistance {
  ORV_CLASSE(LiensAssistanceEssai, TObjetInterfacable, IServiceLiensAssistance)
public:
  using TObjetInterfacable::TObjetInterfacable;
  // Joins the address, language and client into one query string and leaves the application
  // information unused. The values passed in thus show up in the link, where a test can compare
  // them.
  String LienPageRenforcerSecurite(const Ref<IInformationApplication>&, StringView ALangue,
                                   StringView AClient) override {
    String lien(Adresse);
    lien += u"?lg=";
    lien += ALangue;
    lien += u"&client=";
    lien += AClient;
    lien += u"&type=LienDocProduit";
    return lien;
  }
  // Public so that a test can change the address after the service is registered.
  String Adresse = u"https://doc.exemple.fr/comment-renforcer-securite";
};

// A fake desktop opener first in PATH that logs its target; it fails for
// addresses holding "introuvable".
class LienPolitiqueOuvreur : public testing::Test {
protected:
  void SetUp() override {
    const std::filesystem::path script = FTemporaire / "xdg-open";
    // The stream is a temporary, closed at the end of the statement, so the script is fully
    // written before it is made executable and run. It appends each argument on its own line, and
    // exits with 2 to imitate a failed start.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" << (FTemporaire / "journal").string()
                          << "\"\ncase \"$1\" in *introuvable*) exit 2;; esac\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    // The folder goes in front of the existing PATH, so the fake is found before a real opener
    // while other programs stay reachable.
    FEnvironnement.Definir("PATH", FTemporaire.Chemin().string() + ":" + (path ? path : ""));
  }
  void TearDown() override {
    // The dictionary outlives the test, and the test without a service relies on finding none
    // there.
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().SupprimerExtension(IServiceLiensAssistance::IID);
  }
  std::string Journal() const { return FTemporaire.Lire("journal"); }

  // Declared before FEnvironnement and so destroyed after it: the folder outlives the object that
  // put it in PATH.
  test::DossierTemporaire FTemporaire;
  test::SurchargeEnvironnement FEnvironnement;
};

TEST_F(LienPolitiqueOuvreur, WithoutTheAssistanceServiceThereIsNoLink) {
  TForm forme(nullptr);
  auto* l = new TLabelLienPolitiqueMdP(&forme, nullptr);
  EXPECT_EQ(l->Caption(), u"Comment renforcer la sécurité de mon compte ?");
  EXPECT_EQ(l->LblStyle(), lHyperText);
  EXPECT_EQ(l->Layout(), tlCenter);
  EXPECT_TRUE(l->AutoSize());
  EXPECT_EQ(l->Owner(), &forme);
  // With no service the link is empty, and the click below must then start nothing and raise
  // nothing.
  EXPECT_EQ(l->Lien(), u"");
  l->SetParent(&forme);
  forme.Show();
  TraiterEvenements();
  SimulerClic(*l, TPoint{2, 2});
  EXPECT_EQ(Journal(), "");
}

TEST_F(LienPolitiqueOuvreur, AClickOpensThePageWithoutOnClick) {
  Ref<LiensAssistanceEssai> service = Creer<LiensAssistanceEssai>(true);
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
      IServiceLiensAssistance::IID, Ref<IServiceLiensAssistance>(service.get()));
  TForm forme(nullptr);
  forme.SetBounds(40, 40, 400, 100);
  auto* l = new TLabelLienPolitiqueMdP(&forme, nullptr);
  l->SetParent(&forme);
  int clics = 0;
  l->OnClick = [&](TComponent&) { ++clics; };
  forme.Show();
  TraiterEvenements();
  // The label supplies "fr" and "clientlourd"; the rest comes from the fake service.
  EXPECT_EQ(l->Lien(),
            u"https://doc.exemple.fr/comment-renforcer-securite?lg=fr&client=clientlourd&type=LienDocProduit");
  SimulerClic(*l, TPoint{2, 2});
  EXPECT_EQ(Journal(),
            "https://doc.exemple.fr/comment-renforcer-securite?lg=fr&client=clientlourd&type=LienDocProduit\n");
  // The click opens the page instead of calling the handler, so the count stays at zero.
  EXPECT_EQ(clics, 0);

  // The dictionary was given this same object, so the label built next gets the new address, the
  // one for which the fake opener fails.
  service->Adresse = u"https://introuvable.exemple.fr/page";
  TLabelLienPolitiqueMdP echec(&forme, nullptr);
  try {
    echec.Click();
    ADD_FAILURE() << "a failing start raises";
  } catch (const Exception& e) {
    // rfind from position 0 tests for a prefix: the message must start with this text, and what
    // follows, such as the query string, is left open.
    EXPECT_EQ(e.Message().rfind(u"Impossible de lancer https://introuvable.exemple.fr/page", 0), 0u)
        << UTF8Encode(e.Message());
  }
}

TEST_F(LienPolitiqueOuvreur, OnlyAWebPageIsOpened) {
  Ref<LiensAssistanceEssai> service = Creer<LiensAssistanceEssai>(true);
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
      IServiceLiensAssistance::IID, Ref<IServiceLiensAssistance>(service.get()));
  TForm forme(nullptr);
  // A local file and an unknown scheme, each refused with its own label.
  for (const char16_t* adresse : {u"file:///usr/share/applications/xterm.desktop", u"x-lanceur://ouvrir"}) {
    service->Adresse = adresse;
    TLabelLienPolitiqueMdP lien(&forme, nullptr);
    EXPECT_THROW(lien.Click(), EAdresseAssistanceRefusee) << UTF8Encode(adresse);
  }
  // The exception alone would not show that nothing was started first; the empty journal does.
  EXPECT_EQ(Journal(), "");
}

// --- Reference picture ---

void DessinerLibelles() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TForm forme(nullptr);
  forme.SetBounds(40, 40, 260, 190);
  forme.SetColor(clWhite);
  // The six looks, then a second plain link to be drawn hovered, so both states of that look are
  // in one picture.
  const struct {
    const char16_t* Texte;
    TypeLblStyle Style;
  } libelles[] = {{u"Texte ordinaire", lDefault},
                  {u"Lien hypertexte", lHyperText},
                  {u"Base de connaissance", lBaseConnaissance},
                  {u"Information principale", LMainInformation},
                  {u"Bandeau sombre", lDark},
                  {u"Attention !", lWarning},
                  {u"Lien survolé", lHyperText}};
  TKBLabel* dernier = nullptr;
  int top = 6;
  for (const auto& l : libelles) {
    auto* libelle = new TKBLabel(&forme);
    libelle->SetParent(&forme);
    libelle->SetLblStyle(l.Style);
    libelle->SetCaption(l.Texte);
    libelle->SetLeft(8);
    libelle->SetTop(top);
    // Steps of 24 from 6 put the seventh label at 150, inside the form's 190 pixels.
    top += 24;
    dernier = libelle;
  }
  forme.Show();
  // On a real X server the window appears some time after Show, so the hover and the capture wait
  // until it is active.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  // dernier is the last label of the table, the one meant to look hovered.
  SimulerEntree(*dernier);
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(forme), "libelles-styles"));
}

TEST(TKBLabelReference, TheSixLooksAndAHoveredLink) { DessinerLibelles(); }
// The same drawing under a second suite name, so it can be picked by a filter, and compared with
// the same picture.
TEST(TKBLabelReferenceSousXvfb, TheSixLooksAndAHoveredLink) { DessinerLibelles(); }

}  // namespace
}  // namespace orv

/*
 * Places controls, separators and standard buttons in title panels and checks the resulting
 * geometry, colours, events and tab order. The panel does its layout when it paints, so after
 * changing the contents or the width a test calls MettreEnPage() before it reads positions.
 * Expected positions are worked out from the spacing, the natural widths and the edges of
 * neighbouring controls. The light or dark mode and the extension dictionary are global, so tests
 * that touch them must put them back. The closing tests compare two drawings with reference
 * images, here and under Xvfb.
 */
#include "ui/controls/KBPanelTitre.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/JeuxCouleurs.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/html/TexteHtml.h"
#include "ui/pictograms/KBPiktFontImage.h"
#include "ui/skin/InterfacesFiches.h"
#include "ui/skin/KBSkinData.h"

namespace orv {
namespace {

// A shown form with a title panel of the given width along its top.
struct FenetreTitre {
  explicit FenetreTitre(int ALargeur = 300, TypeTitre ANiveau = TT_Principal) {
    Forme.SetBounds(30, 30, ALargeur + 40, 120);
    Panneau = new TKBPanelTitre(&Forme);
    Panneau->SetParent(&Forme);
    Panneau->SetNiveauTitre(ANiveau);
    // The bounds come after the level because, except on the command band, the level decides the
    // height: the 26 asked for here becomes 22 on a secondary title.
    Panneau->SetBounds(0, 0, ALargeur, 26);
    Forme.Show();
    TraiterEvenements();
  }
  // Owned by the form but without a parent; AjouterControle() makes the panel its parent. The same
  // goes for the two helpers below.
  TEdit* Edit(int ALargeur) {
    auto* e = new TEdit(&Forme);
    e->SetBounds(0, 0, ALargeur, 20);
    return e;
  }
  TLabel* Libelle(int ALargeur, StringView ATexte = u"Salle") {
    auto* l = new TLabel(&Forme);
    // Switched off before the bounds are set, so that the caption cannot replace the width that
    // the layout figures rely on.
    l->SetAutoSize(false);
    l->SetCaption(ATexte);
    l->SetBounds(0, 0, ALargeur, 14);
    return l;
  }
  TKBFlatBoutonImage* BoutonPlat(int ALargeur) {
    auto* b = new TKBFlatBoutonImage(&Forme);
    b->SetAutosize(false);
    b->SetBounds(0, 0, ALargeur, 20);
    return b;
  }
  // Lays the panel out as its next paint would.
  void MettreEnPage() {
    Panneau->Repaint();
    TraiterEvenements();
  }

  TForm Forme{nullptr};
  TKBPanelTitre* Panneau;
};

// The separators of a zone that show, by their left edges.
std::vector<int> SeparateursVisibles(const TKBCustomPanelTitre& APanneau, int AZone) {
  std::vector<int> x;
  // Hidden separators stay in the zone's list, so visibility has to be tested as well as the kind.
  for (const auto& e : APanneau.Zone(AZone))
    if (e->TitleSep && e->FCtrl->Visible()) x.push_back(e->FCtrl->Left());
  return x;
}

TEST(TKBPanelTitre, EachLevelHasItsColourStyleAndHeight) {
  struct Cas {
    TypeTitre Niveau;
    TColor Clair, Sombre;
    bool Gras;
    int Hauteur96, Hauteur108;
  };
  // The background colour depends on the mode, so light mode is set before asking for it; the
  // immediately called lambda lets the result be const.
  const TColor fondClair = [] {
    OptionsLibrairies().GestionThemesVCL.ModeSombre = false;
    return GetCouleurFond();
  }();
  const bool avant = OptionsLibrairies().GestionThemesVCL.ModeSombre;
  const Cas cas[] = {
      {TT_Principal, 0xDCDBD9, 0x4B4B4B, true, 26, 28},
      {TT_Secondaire, fondClair, clBlack, true, 22, 24},
      {TT_SecondaireSkin, 0x00D7FF, 0x00D7FF, true, 22, 24},
      {TT_PiedDePage, 0xE2E2E2, 0x808080, false, 22, 24},
      {TT_CommandesApplication, fondClair, clBlack, true, 22, 24},
  };
  for (const Cas& c : cas) {
    for (const bool sombre : {false, true}) {
      OptionsLibrairies().GestionThemesVCL.ModeSombre = sombre;
      // A new form and panel for each mode and level, so the colours checked are those chosen
      // under the mode just set.
      TForm forme(nullptr);
      auto* p = new TKBPanelTitre(&forme);
      p->SetParent(&forme);
      p->SetNiveauTitre(c.Niveau);
      EXPECT_EQ(p->Color(), sombre ? c.Sombre : c.Clair) << c.Niveau << (sombre ? " dark" : " light");
      EXPECT_EQ(p->Font().Color(), GetCouleurTexte(true)) << c.Niveau;
      EXPECT_EQ(p->CouleurTitre(), GetCouleurTexte(true)) << c.Niveau;
      EXPECT_EQ(p->StyleTitre().Contient(fsBold), c.Gras) << c.Niveau;
      EXPECT_EQ(p->Height(), c.Hauteur96) << c.Niveau;
      if (sombre) continue;
      forme.ChangeScale(108, 96);
      // The scaled height is not the plain product: 26 x 108 / 96 is 29.25 where 28 is expected,
      // and 22 gives 24.75 where 24 is expected. A new level needs its figure added to the table.
      EXPECT_EQ(p->Height(), c.Hauteur108) << c.Niveau;
      EXPECT_EQ(p->Espacement(), 5) << "trunc(5 x 108 / 96)";
    }
  }
  OptionsLibrairies().GestionThemesVCL.ModeSombre = avant;
}

TEST(TKBPanelTitre, TheSkinLevelTakesTheSkinColourAgainAtEachChange) {
  const bool avant = OptionsLibrairies().GestionThemesVCL.ModeSombre;
  OptionsLibrairies().GestionThemesVCL.ModeSombre = false;
  TForm forme(nullptr);
  auto* p = new TKBPanelTitre(&forme);
  p->SetParent(&forme);
  // The level is chosen before the panel has a skin, so the colour checked next can come only from
  // the assignment of the skin.
  p->SetNiveauTitre(TT_SecondaireSkin);
  TKBSkinData skin(nullptr);
  skin.SetJeuCouleurs(JeuxCouleurs()[1]);
  p->SetKBSkinData(&skin);
  EXPECT_EQ(p->Color(), JeuxCouleurs()[1].CouleurClaire);
  TKBSkinData autre(nullptr);
  autre.SetJeuCouleurs(JeuxCouleurs()[2]);
  // The mode changes before the second skin is assigned, so that assignment must pick the dark
  // colour of the new set, not the light one.
  OptionsLibrairies().GestionThemesVCL.ModeSombre = true;
  p->SetKBSkinData(&autre);
  EXPECT_EQ(p->Color(), JeuxCouleurs()[2].CouleurFoncee);
  // Another level keeps its own colour when the skin changes.
  p->SetNiveauTitre(TT_PiedDePage);
  p->SetKBSkinData(&skin);
  // Dark mode is still on, so this is the footer's dark colour; the light one would be 0xE2E2E2.
  EXPECT_EQ(p->Color(), TColor{0x808080});
  // Both skins were declared after the form and are destroyed before it, so the panel has to let
  // go of them here.
  p->SetKBSkinData(nullptr);
  OptionsLibrairies().GestionThemesVCL.ModeSombre = avant;
}

// The square bullet of a secondary title is seen in both themes.
TEST(TKBPanelTitre, TheSecondaryBulletShowsInBothThemes) {
  const bool avant = OptionsLibrairies().GestionThemesVCL.ModeSombre;
  for (const bool sombre : {false, true}) {
    OptionsLibrairies().GestionThemesVCL.ModeSombre = sombre;
    TForm forme(nullptr);
    forme.SetBounds(0, 0, 220, 60);
    auto* p = new TKBPanelTitre(&forme);
    p->SetParent(&forme);
    p->SetNiveauTitre(TT_Secondaire);
    p->SetCaption(u"Titre");
    p->SetBounds(0, 0, 200, p->Height());
    forme.Show();
    TraiterEvenements();
    const std::unique_ptr<TBitmap> image = CaptureControle(*p);
    const int cote = 3;  // at 96 DPI
    // Aims at the middle of the 3 pixel bullet. With a spacing of 5 and a height of 22 it starts
    // at x = 5, y = (22 - 3) / 2 = 9, so the pixel read is (6, 10).
    const TColor puce = image->Canvas().Pixels(p->Espacement() + 1, (p->Height() - cote) / 2 + 1);
    EXPECT_GE(GetRapportContraste(puce, p->Color()), kContrasteTexteLisible) << (sombre ? "dark" : "light");
  }
  OptionsLibrairies().GestionThemesVCL.ModeSombre = avant;
}

TEST(TKBPanelTitre, TheHeightIsLockedExceptOnTheCommandBand) {
  for (const TypeTitre niveau : {TT_Principal, TT_Secondaire, TT_PiedDePage, TT_CommandesApplication}) {
    TForm forme(nullptr);
    auto* p = new TKBPanelTitre(&forme);
    p->SetParent(&forme);
    p->SetNiveauTitre(niveau);
    const int bande = p->Height();
    // Asks for a new width and a new height in one call: the width must be taken even where the
    // height is refused.
    p->SetBounds(0, 0, 200, 40);
    EXPECT_EQ(p->Width(), 200);
    EXPECT_EQ(p->Height(), niveau == TT_CommandesApplication ? 40 : bande) << niveau;
    // Aligned at the top, the same lock holds.
    p->SetAlign(alTop);
    p->SetHeight(60);
    EXPECT_EQ(p->Height(), niveau == TT_CommandesApplication ? 60 : bande) << niveau;
  }
}

TEST(TKBPanelTitre, SeparatorsShowOnlyBetweenTwoVisibleControls) {
  FenetreTitre f(400);
  TKBPanelTitre& p = *f.Panneau;
  TLabel* libelle = f.Libelle(60);
  TEdit* edit = f.Edit(80);
  p.AjouterSeparateur(0);
  // The number returned is the position within the zone, and separators count: the one added
  // before makes this label number 1, and two more make the edit number 4.
  EXPECT_EQ(p.AjouterControle(libelle, 0, 5), 1);
  p.AjouterSeparateur(0);
  p.AjouterSeparateur(0);
  EXPECT_EQ(p.AjouterControle(edit, 0, 5), 4);
  EXPECT_EQ(p.AjouterSeparateur(0), 5);
  EXPECT_EQ(p.Zone(0)[5]->FCtrl->Name(), u"Sep5");
  EXPECT_EQ(p.Zone(0)[5]->FCtrl->Height(), 24) << "created one pixel down, the band's height less two";
  f.MettreEnPage();
  const std::vector<int> seps = SeparateursVisibles(p, 0);
  // Of the four separators one is left: the first has nothing before it, the last has nothing
  // after it, and the doubled pair shows a single line.
  ASSERT_EQ(seps.size(), 1u);
  EXPECT_GT(seps[0], libelle->Left() + libelle->Width() - 1);
  EXPECT_LT(seps[0], edit->Left());
  // The separator's room (8) stands before what follows it.
  EXPECT_EQ(seps[0], libelle->Left() + libelle->Width() + 8);
  // The line is 1 pixel wide and is followed by the separator's room of 8, which takes the place
  // of the edit's own spacing of 5.
  EXPECT_EQ(edit->Left(), seps[0] + 1 + 8);
  EXPECT_EQ(p.Zone(0)[2]->FCtrl->Top(), 1);
  EXPECT_EQ(p.Zone(0)[2]->FCtrl->Height(), 24);
  // The label hidden: no separator is left, the edit moves to the left edge.
  libelle->Hide();
  f.MettreEnPage();
  EXPECT_TRUE(SeparateursVisibles(p, 0).empty());
  // With no separator showing, the edit is back to its own spacing of 5 from the panel's edge.
  EXPECT_EQ(edit->Left(), 5);
}

TEST(TKBPanelTitre, ZoneControlsShrinkInProportionAndTheCaptionGoes) {
  // 200 pixels free, 300 asked (100 + 30 + 170, no spacing).
  FenetreTitre f(200);
  TKBPanelTitre& p = *f.Panneau;
  p.SetCaption(u"Emploi du temps");
  TEdit* edit = f.Edit(100);
  TKBFlatBoutonImage* bouton = f.BoutonPlat(30);
  TLabel* libelle = f.Libelle(170);
  p.AjouterControle(edit, 0, 0);
  p.AjouterControle(bouton, 0, 0);
  p.AjouterControle(libelle, 1, 0);
  f.MettreEnPage();
  // Natural widths are scaled by the room over the demand: 100 x 200 / 300 = 66.7, cut to 66. The
  // button's 30 counts in the demand although the button itself does not shrink.
  EXPECT_EQ(edit->Width(), 66);
  EXPECT_EQ(bouton->Width(), 30) << "flat buttons keep their width";
  EXPECT_EQ(p.RectTitre(), TRect{}) << "no caption while the controls shrink";
  EXPECT_EQ(edit->Left(), 0);
  EXPECT_EQ(bouton->Left(), 66);
  // At its scaled width of 113 the label would start at 200 - 113 = 87, inside the left zone,
  // which ends at 66 + 30 = 96. It is pushed to 96, and 200 - 96 leaves it 104.
  EXPECT_EQ(libelle->Left(), 96) << "never over the left zone";
  EXPECT_EQ(libelle->Width(), 104) << "trunc(170 x 2/3) = 113 cut at the panel's right edge";

  // With room again the natural widths come back (the shrunk ones are not
  // taken for the owner's), and the caption shows.
  p.SetWidth(500);
  f.MettreEnPage();
  EXPECT_EQ(edit->Width(), 100);
  EXPECT_EQ(libelle->Width(), 170);
  // The right zone is laid out from the panel's right edge: 500 - 170 = 330.
  EXPECT_EQ(libelle->Left(), 330);
  EXPECT_EQ(p.RectTitre().Left, 5) << "a caption at the left edge gets the spacing before it";
  EXPECT_EQ(edit->Left(), p.RectTitre().Right);

  // A width the owner sets while the control shows is its new natural width.
  edit->SetWidth(140);
  f.MettreEnPage();
  EXPECT_EQ(p.Zone(0)[0]->FDefaultWidth, 140);
  EXPECT_EQ(edit->Width(), 140);
  p.SetWidth(200);
  f.MettreEnPage();
  // The new natural width enters the demand as well: 140 + 30 + 170 = 340. Had the panel gone on
  // using the old 100, the edit would get 66.
  EXPECT_EQ(edit->Width(), 82) << "trunc(140 x 200 / 340)";
}

TEST(TKBPanelTitre, WithoutRoomTheSideZonesCloseUpExceptOnTheCommandBand) {
  for (const TypeTitre niveau : {TT_Principal, TT_CommandesApplication}) {
    FenetreTitre f(24, niveau);
    TKBPanelTitre& p = *f.Panneau;
    // In a panel 24 wide the quit button leaves the zones no room, which is the case under test.
    p.SetBouton(9, true);
    p.SetCaption(u"Titre");
    TEdit* gauche = f.Edit(50);
    TEdit* droite = f.Edit(40);
    TEdit* centre = f.Edit(30);
    p.AjouterControle(gauche, 0, 5);
    p.AjouterControle(droite, 1, 5);
    p.AjouterControle(centre, 2, 5);
    f.MettreEnPage();
    const bool bande = niveau == TT_CommandesApplication;
    // The command band keeps natural widths even when they do not fit; other title levels close
    // their side zones to zero. The centre edit keeps its 30 in both cases because the layout
    // passes it over.
    EXPECT_EQ(gauche->Width(), bande ? 50 : 0) << niveau;
    EXPECT_EQ(droite->Width(), bande ? 40 : 0) << niveau;
    EXPECT_EQ(centre->Width(), 30) << "the centre zone is not placed";
    EXPECT_EQ(p.RectTitre(), TRect{});
  }
}

TEST(TKBPanelTitre, TheCentreZoneSharesWhatIsLeft) {
  FenetreTitre f(300);
  TKBPanelTitre& p = *f.Panneau;
  p.SetBouton(8, true);
  TEdit* a = f.Edit(10);
  TEdit* b = f.Edit(10);
  TEdit* cache = f.Edit(10);
  // Hidden before it is added, to show how an invisible control counts in the zone's sharing.
  cache->Hide();
  p.AjouterControle(a, 2, 4);
  p.AjouterControle(cache, 2, 3);
  p.AjouterControle(b, 2, 4);
  f.MettreEnPage();
  TKBBoutonTitre* config = p.GetBouton(8);
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->Left(), 300 - 5 - config->Width());
  // The button's left edge is the limit for the centre zone. If R were 270, the two visible edits
  // would get (270 - 22) / 2 = 124 each; the width of 10 they were created with plays no part.
  const int R = config->Left();
  // S = 2 x (4 + 3 + 4), shared by the two visible controls.
  const int w = (R - 22) / 2;
  EXPECT_EQ(a->Left(), 4);
  EXPECT_EQ(a->Width(), w);
  // The hidden control's spacing of 3 on either side was taken off the width to share but leaves
  // no gap here: b follows a by their own two spacings of 4.
  EXPECT_EQ(b->Left(), 4 + w + 4 + 4);
  EXPECT_EQ(b->Width(), w);
}

// A caption too long for the band is cut: the centre zone keeps its room
// between the side zones, the right zone stays inside the panel.
TEST(TKBPanelTitre, ALongCaptionLeavesTheCentreZoneItsRoom) {
  FenetreTitre f(400);
  TKBPanelTitre& p = *f.Panneau;
  p.SetCaption(u"Emploi du temps des salles de sciences physiques et de chimie du deuxième étage");
  TEdit* gauche = f.Edit(50);
  TEdit* centre = f.Edit(60);
  TEdit* droite = f.Edit(40);
  p.AjouterControle(gauche, 0, 5);
  p.AjouterControle(centre, 2, 4);
  p.AjouterControle(droite, 1, 5);
  f.MettreEnPage();
  const TRect titre = p.RectTitre();
  EXPECT_GT(titre.Width(), 100);
  EXPECT_EQ(gauche->Left(), titre.Right + 5);
  EXPECT_EQ(centre->Left(), gauche->Left() + 50 + 4);
  // The long caption is cut far enough for the centre edit to keep at least the width it was
  // created with; the next checks keep it clear of the right zone, which ends 5 pixels before the
  // panel's edge.
  EXPECT_GE(centre->Width(), 60);
  EXPECT_LE(centre->Left() + centre->Width() + 4, droite->Left());
  EXPECT_EQ(droite->Left() + droite->Width() + 5, 400);
}

TEST(TKBPanelTitre, WrongUsesAreRefusedQuietly) {
  FenetreTitre f;
  TKBPanelTitre& p = *f.Panneau;
  TEdit* edit = f.Edit(40);
  EXPECT_EQ(p.AjouterControle(nullptr, 0, 0), -1);
  EXPECT_EQ(p.AjouterControle(edit, 3, 0), -1);
  EXPECT_EQ(p.AjouterControle(edit, -1, 0), -1);
  EXPECT_EQ(p.AjouterControle(edit, 2, 0), 0);
  // A control belongs to one zone at a time: asking for a second zone is refused and does not move
  // it.
  EXPECT_EQ(p.AjouterControle(edit, 0, 0), -1) << "already in the panel";
  p.SetBouton(3, true);
  EXPECT_TRUE(p.ContientControle(p.GetBouton(3)));
  EXPECT_EQ(p.AjouterControle(p.GetBouton(3), 0, 0), -1);
  p.SetBouton(0, true);
  p.SetBouton(10, true);
  // Buttons are numbered from 1 to 9. Asking for one outside that range creates nothing and raises
  // no error.
  EXPECT_EQ(p.GetBouton(0), nullptr);
  EXPECT_EQ(p.GetBouton(10), nullptr);
  // The edit took the panel's font and stays in its own colour.
  EXPECT_TRUE(edit->ParentFont());
  EXPECT_EQ(edit->Parent(), &p);
  TLabel* libelle = f.Libelle(30);
  p.AjouterControle(libelle, 0, 0);
  EXPECT_TRUE(libelle->ParentColor());
  EXPECT_TRUE(libelle->ControlStyle().Contient(csOpaque));
  // A zone control freed by its owner leaves its zone.
  Liberer(edit);
  EXPECT_TRUE(p.Zone(2).empty());
  // One more layout after the release: it would reach the freed edit if the panel still kept a
  // pointer to it somewhere.
  f.MettreEnPage();
}

TEST(TKBPanelTitre, TheStandardButtonsFollowTheirTable) {
  FenetreTitre f;
  TKBPanelTitre& p = *f.Panneau;
  struct Cas {
    int Index;
    int GroupIndex;
    const char16_t* Hint;
    TypeCodeChar Code, CodeEnfonce;
    TypePiktFontSuperposition Signe;
  };
  const Cas cas[] = {
      {1, 1, u"", 0xE9D0, 0xE9D0, fsAjouter},
      {2, 2, u"Photo", 0xE9DA, 0xE9DA, fsNone},
      {3, 3, u"Fiche contact", 0xF2BC, 0xF2BC, fsNone},
      {4, 4, u"", 0xF040, 0xF040, fsEtoile},
      {5, 0, u"Aide", 0xF128, 0xF128, fsNone},
      {6, 6, u"", 0xF08D, 0xF08D, fsNone},
      {7, 7, u"", 0xF2D0, 0xF2D2, fsNone},
      {8, 0, u"Paramètres de l'affichage", 0xF013, 0xF013, fsNone},
      {9, 0, u"", 0xE98A, 0xE98A, fsNone},
  };
  for (const Cas& c : cas) {
    p.SetBouton(c.Index, true);
    TKBBoutonTitre* b = p.GetBouton(c.Index);
    ASSERT_NE(b, nullptr) << c.Index;
    EXPECT_EQ(b->Owner(), &p);
    // A group of its own together with AllowAllUp makes a button a switch that stays down and can
    // be released again. Group 0 (buttons 5, 8 and 9) is for plain clicks that leave nothing
    // pressed.
    EXPECT_EQ(b->GroupIndex(), c.GroupIndex) << c.Index;
    EXPECT_TRUE(b->AllowAllUp());
    EXPECT_FALSE(b->TabStop());
    EXPECT_EQ(b->Hint(), c.Hint) << c.Index;
    EXPECT_EQ(b->PictoPrincipal().CodeChar(), c.Code) << c.Index;
    // In the table button 7 alone changes its pictogram when pressed; the others repeat the same
    // code, so a new entry must fill in both columns.
    EXPECT_EQ(b->PictoEnfonce().CodeChar(), c.CodeEnfonce) << c.Index;
    EXPECT_EQ(b->PictoPrincipal().InfoSuperposition.Superposition, c.Signe) << c.Index;
  }
  f.MettreEnPage();
  // From the right, 9 first, one spacing apart.
  for (int i = 8; i >= 1; --i)
    EXPECT_EQ(p.GetBouton(i)->Left() + p.GetBouton(i)->Width() + 5, p.GetBouton(i + 1)->Left()) << i;
  p.SetBouton(4, false);
  EXPECT_EQ(p.GetBouton(4), nullptr);
}

// The form pages service, recording the pages asked for.
class FichesEssai : public TObjetInterfacable, public IMonsieurFiche {
  ORV_CLASSE(FichesEssai, TObjetInterfacable, IMonsieurFiche)
public:
  using TObjetInterfacable::TObjetInterfacable;
  int32_t AfficherFiche(StringView ANom) override {
    Pages.emplace_back(ANom);
    return 1;
  }
  String TitreFiche(StringView ANom) override { return u"Aide sur " + String(ANom); }
  int32_t AfficherFiche2(StringView ANom) override { return AfficherFiche(ANom); }
  String TitreFiche2(StringView ANom) override { return TitreFiche(ANom); }
  std::vector<String> Pages;
};

// Clicks the title button of that index in its middle.
void CliquerBouton(TKBPanelTitre& APanneau, int AIndex) {
  // A missing button ends this helper but not the test that called it, so the caller's own checks
  // still run.
  TKBBoutonTitre* b = APanneau.GetBouton(AIndex);
  ASSERT_NE(b, nullptr);
  SimulerClic(*b, TPoint{b->Width() / 2, b->Height() / 2});
}

TEST(TKBPanelTitre, ClicksOnTheCourseSwitchAndTheHelpButton) {
  FenetreTitre f;
  TKBPanelTitre& p = *f.Panneau;
  std::vector<bool> bascules;
  p.OnBasculeCoursClick = [&](TComponent& ASender) {
    EXPECT_EQ(&ASender, p.GetBouton(1));
    bascules.push_back(p.AfficherCoursSelection());
  };
  int aides = 0;
  p.OnAideClick = [&](TComponent&) { ++aides; };
  p.SetBouton(1, true);
  p.SetBouton(5, true);
  f.MettreEnPage();
  CliquerBouton(p, 1);
  // Pressed means that the courses are not shown: the property starts as true, the first click
  // makes it false and puts the button down.
  EXPECT_TRUE(p.GetBouton(1)->EstEnfonce());
  CliquerBouton(p, 1);
  EXPECT_EQ(bascules, (std::vector<bool>{false, true})) << "switched before the event";
  EXPECT_TRUE(p.AfficherCoursSelection());
  EXPECT_FALSE(p.GetBouton(1)->EstEnfonce());
  // Set from outside, the switch shows the state.
  p.SetAfficherCoursSelection(false);
  EXPECT_TRUE(p.GetBouton(1)->EstEnfonce());
  // Still two entries: setting the property from code moves the button but does not raise the
  // click event.
  EXPECT_EQ(bascules.size(), 2u);

  // Without the service the owner's event answers.
  p.SetIdentifiantAide(u"FicheSalles");
  CliquerBouton(p, 5);
  // The identifier alone does not answer the click; with no service registered the panel falls
  // back on the owner's event.
  EXPECT_EQ(aides, 1);

  Ref<FichesEssai> fiches = Creer<FichesEssai>(true);
  TSingletonDictionnaireExtensions::AjouterExtensions({IMonsieurFiche::IID},
                                                      Ref<IInterface>(static_cast<IMonsieurFiche*>(fiches.get())));
  // Withdraws the service at the end of the test, also when an ASSERT ends it early, so that later
  // panels do not find it.
  struct Retrait {
    ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID); }
  } retrait;
  // The same identifier again, but this time the service is registered, so the button can take its
  // hint from the page's title.
  p.SetIdentifiantAide(u"FicheSalles");
  EXPECT_EQ(p.GetBouton(5)->Hint(), u"Aide sur FicheSalles");
  CliquerBouton(p, 5);
  EXPECT_EQ(fiches->Pages, (std::vector<String>{u"FicheSalles"}));
  // The count has not moved: once the service handles the page, the owner's event is not raised.
  EXPECT_EQ(aides, 1);

  // Another panel gets its help button from the identifier alone.
  auto* autre = new TKBPanelTitre(&f.Forme);
  autre->SetParent(&f.Forme);
  EXPECT_FALSE(autre->Bouton(5));
  autre->SetIdentifiantAide(u"FicheProfs");
  ASSERT_TRUE(autre->Bouton(5));
  EXPECT_EQ(autre->GetBouton(5)->Hint(), u"Aide sur FicheProfs");
}

TEST(TKBPanelTitre, TheQuitButtonFiresWhateverItsState) {
  FenetreTitre f;
  TKBPanelTitre& p = *f.Panneau;
  int quitter = 0;
  p.OnQuitterClick = [&](TComponent&) { ++quitter; };
  p.SetBouton(9, true);
  f.MettreEnPage();
  CliquerBouton(p, 9);
  CliquerBouton(p, 9);
  EXPECT_EQ(quitter, 2);
  EXPECT_FALSE(p.GetBouton(9)->EstEnfonce());
}

TEST(TKBPanelTitre, ACutCaptionShowsWhollyAsABoldHintOverItself) {
  FenetreTitre f(140);
  TKBPanelTitre& p = *f.Panneau;
  p.SetCaption(u"Salles & équipements du bâtiment principal");
  p.SetBouton(9, true);
  f.MettreEnPage();
  const TRect titre = p.RectTitre();
  ASSERT_NE(titre, TRect{});
  // Shows that the caption is cut by the panel's width, which the hint needs: it has to take the
  // whole room up to the button and still not be enough.
  EXPECT_EQ(titre.Right, p.GetBouton(9)->Left()) << "the caption takes the room up to the buttons";
  const std::optional<InfoBulleEssai> bulle = SimulerInfoBulle(p, TPoint{titre.Left + 10, 13});
  ASSERT_TRUE(bulle.has_value());
  // The hint is HTML, so the ampersand of the plain caption has to arrive as &amp; or it would be
  // read as markup. The same wrapping is applied here so that the two strings can be compared
  // whole.
  EXPECT_EQ(bulle->Texte, MarquerTexteHtml(u"<div style=\"font-weight: bold\">Salles &amp; équipements du "
                                           u"bâtiment principal</div>",
                                           0));
  // Two pixels beyond the caption's right edge, over the button's area, where the caption's hint
  // must not appear.
  EXPECT_FALSE(SimulerInfoBulle(p, TPoint{titre.Right + 2, 3}).has_value()) << "outside the caption";

  // A caption that fits has no hint.
  p.SetCaption(u"Salles");
  f.MettreEnPage();
  EXPECT_FALSE(SimulerInfoBulle(p, TPoint{p.RectTitre().Left + 2, 13}).has_value());
}

TEST(TKBPanelTitre, TheExpandButtonShowsAndHidesItsCompanion) {
  FenetreTitre f(300);
  TKBPanelTitre& p = *f.Panneau;
  // As on the screens: the band and its companion stacked at the top.
  p.SetAlign(alTop);
  auto* volet = new TPanel(&f.Forme);
  // Same parent as the panel, a condition for being accepted as its companion. No alignment is
  // set, so the one found later comes from the panel.
  volet->SetParent(&f.Forme);
  volet->SetBounds(0, 60, 300, 40);
  int deploiements = 0, replis = 0;
  p.OnExpand = [&](TComponent& ASender) {
    EXPECT_EQ(&ASender, &p);
    ++deploiements;
  };
  p.OnCollapse = [&](TComponent&) { ++replis; };
  // A control of another parent is refused.
  TPanel ailleurs(nullptr);
  auto* etranger = new TPanel(&ailleurs);
  etranger->SetParent(&ailleurs);
  p.SetExpandControl(etranger);
  // The refusal leaves nothing behind: no companion is kept and no button is created for it.
  EXPECT_EQ(p.ExpandControl(), nullptr);
  EXPECT_EQ(p.BoutonDeploiement(), nullptr);

  p.SetExpandControl(volet);
  ASSERT_NE(p.BoutonDeploiement(), nullptr);
  EXPECT_TRUE(p.Expanded());
  EXPECT_EQ(volet->Align(), alTop) << "corrected at run time";
  EXPECT_EQ(p.BoutonDeploiement()->GroupIndex(), -2);
  EXPECT_EQ(p.BoutonDeploiement()->Hint(), u"Cliquer ici pour déployer le volet");
  f.MettreEnPage();
  TKBFlatBoutonImage& bouton = *p.BoutonDeploiement();
  EXPECT_EQ(bouton.Left(), 5);

  SimulerClic(bouton, TPoint{bouton.Width() / 2, bouton.Height() / 2});
  EXPECT_FALSE(volet->Visible());
  EXPECT_FALSE(p.Expanded());
  EXPECT_EQ(replis, 1);
  SimulerClic(bouton, TPoint{bouton.Width() / 2, bouton.Height() / 2});
  EXPECT_TRUE(volet->Visible());
  EXPECT_EQ(deploiements, 1);
  // Shown again, the companion must return directly below the band. Controls aligned to the top
  // are ordered by position, so it could otherwise come back above it.
  EXPECT_EQ(volet->Top(), p.Top() + p.Height());

  // A sibling panel cannot take a companion already taken.
  auto* autre = new TKBPanelTitre(&f.Forme);
  autre->SetParent(&f.Forme);
  autre->SetExpandControl(volet);
  // This panel has the right parent, so the refusal here comes from the companion already being
  // held by p.
  EXPECT_EQ(autre->ExpandControl(), nullptr);
  // The companion freed, the panel forgets it.
  Liberer(volet);
  EXPECT_EQ(p.ExpandControl(), nullptr);
  // Expanding and laying out with the companion gone must not touch the freed panel; clearing the
  // companion afterwards takes the button away.
  p.SetExpanded(true);
  f.MettreEnPage();
  p.SetExpandControl(nullptr);
  EXPECT_EQ(p.BoutonDeploiement(), nullptr);
}

TEST(TKBPanelTitre, TabRunsThroughTheZonesFromLeftToRight) {
  FenetreTitre f(400);
  TKBPanelTitre& p = *f.Panneau;
  // Added in an order unlike the screen's: the right zone first, from the right.
  TEdit* droiteExterieur = f.Edit(40);
  TEdit* droiteInterieur = f.Edit(40);
  TEdit* centre = f.Edit(40);
  TEdit* gauche1 = f.Edit(40);
  TEdit* gauche2 = f.Edit(40);
  p.AjouterControle(droiteExterieur, 1, 5);
  p.AjouterControle(droiteInterieur, 1, 5);
  p.AjouterControle(centre, 2, 5);
  p.AjouterControle(gauche1, 0, 5);
  p.AjouterControle(gauche2, 0, 5);
  // Tab stops are set after the controls are in their zones and on the five edits alike, so the
  // order found below is decided by the layout, not by which edits take part.
  for (TEdit* e : {droiteExterieur, droiteInterieur, centre, gauche1, gauche2}) e->SetTabStop(true);
  // An edit of the form under the panel, where the Tab key comes from.
  auto* dessous = new TEdit(&f.Forme);
  dessous->SetParent(&f.Forme);
  dessous->SetBounds(0, 40, 60, 20);
  dessous->SetTabStop(true);
  // First in the form's tab order, so that five Tab presses from here run through the five edits
  // in the panel.
  dessous->SetTabOrder(0);
  f.MettreEnPage();
  ActiverFenetre(f.Forme);
  dessous->SetFocus();
  TraiterEvenements();
  std::vector<TWinControl*> ordre;
  for (int i = 0; i < 5; ++i) {
    SimulerTouche(VK_TAB);
    TraiterEvenements();
    ordre.push_back(f.Forme.ActiveControl());
  }
  const std::vector<TWinControl*> attendu{gauche1, gauche2, centre, droiteInterieur, droiteExterieur};
  EXPECT_EQ(ordre, attendu);
  // Ties the expected list to the screen: the right zone fills from the edge inwards, so the edit
  // added first is the outermost and comes last under Tab.
  for (size_t i = 1; i < attendu.size(); ++i) EXPECT_LT(attendu[i - 1]->Left(), attendu[i]->Left()) << i;
}

TEST(TKBPanelTitre, TheNeededWidthShowsEverythingUnshrunk) {
  FenetreTitre f(120);
  TKBPanelTitre& p = *f.Panneau;
  p.SetCaption(u"Enseignants");
  p.SetBouton(5, true);
  p.SetPictogramme(TypeInfoChar::CreateBasic(C_icon_user, clNone, efsNormal, rNormal));
  TEdit* edit = f.Edit(90);
  p.AjouterControle(edit, 0, 5);
  p.AjouterSeparateur(0);
  p.AjouterControle(f.Edit(60), 1, 5);
  f.MettreEnPage();
  // Shows that 120 pixels really are too few; otherwise the widening that follows would prove
  // nothing.
  EXPECT_LT(edit->Width(), 90);
  // Asked while the edit is shrunk, so the answer must be built from natural widths. Adding up the
  // current widths would give a panel that is still too narrow.
  p.SetWidth(p.LargeurNecessaire(true));
  f.MettreEnPage();
  EXPECT_EQ(edit->Width(), 90);
  EXPECT_NE(p.RectTitre(), TRect{});
  // The pictogram takes a square as wide as the band is high, 26 for the main level.
  EXPECT_EQ(p.Pictogramme()->Width(), 26);
  EXPECT_EQ(p.Pictogramme()->Left(), 5);
  // The caption follows the pictogram with one spacing on either side of it: 5 + 26 + 5 = 36.
  EXPECT_EQ(p.RectTitre().Left, 5 + 26 + 5);
}

// --- Reference images ---

void DessinerNiveaux() {
  TForm forme(nullptr);
  forme.SetBorderStyle(bsNone);
  forme.SetBounds(0, 0, 320, 5 * 30);
  const TypeTitre niveaux[] = {TT_Principal, TT_Secondaire, TT_SecondaireSkin, TT_PiedDePage, TT_CommandesApplication};
  int y = 0;
  for (const TypeTitre niveau : niveaux) {
    auto* p = new TKBPanelTitre(&forme);
    p->SetParent(&forme);
    p->SetNiveauTitre(niveau);
    // Passes the height the level has just set, as another one would be refused. At 96 DPI the
    // bands take 26 + 4 x 22 = 114 pixels and the gaps 5 x 4 = 20, so the 134 fit in the form's
    // 150.
    p->SetBounds(0, y, 320, p->Height());
    p->SetCaption(Format(u"Niveau %d : Emploi du temps", {static_cast<int>(niveau)}));
    // The buttons chosen, 5, 8 and 9, are the plain click ones, which have no pressed state to
    // vary the picture.
    for (const int bouton : {5, 8, 9}) p->SetBouton(bouton, true);
    y += p->Height() + 4;
  }
  forme.Show();
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(forme), "titre-niveaux"));
}

void DessinerZones() {
  TForm forme(nullptr);
  forme.SetBorderStyle(bsNone);
  forme.SetBounds(0, 0, 360, 90);
  // The three helpers create controls owned by forme, which frees them; a label or edit gets its
  // parent when it is added to a panel.
  const auto libelle = [&forme](StringView ATexte, int ALargeur) {
    auto* l = new TLabel(&forme);
    l->SetAutoSize(false);
    l->SetCaption(ATexte);
    l->SetBounds(0, 0, ALargeur, 14);
    return l;
  };
  // Edits that never take the focus, whose look would change the picture.
  const auto edit = [&forme](StringView ATexte, int ALargeur) {
    auto* e = new TEdit(&forme);
    e->SetTabStop(false);
    e->SetText(ATexte);
    e->SetBounds(0, 0, ALargeur, 20);
    return e;
  };
  const auto panneau = [&forme](int AY, int ALargeur, TypeTitre ANiveau) {
    auto* p = new TKBPanelTitre(&forme);
    p->SetParent(&forme);
    p->SetNiveauTitre(ANiveau);
    // 22 is what most levels have anyway. The main level used for the last panel stays at 26, so
    // it ends at 60 + 26 = 86, within the form's 90.
    p->SetBounds(0, AY, ALargeur, 22);
    return p;
  };
  // The three zones, a separator in the left and in the right one.
  TKBPanelTitre* zones = panneau(0, 360, TT_PiedDePage);
  zones->AjouterControle(libelle(u"Semaine", 50), 0, 5);
  zones->AjouterSeparateur(0);
  zones->AjouterControle(edit(u"12", 30), 0, 5);
  zones->AjouterControle(edit(u"au centre", 60), 2, 5);
  zones->AjouterControle(libelle(u"Droite", 40), 1, 5);
  zones->AjouterSeparateur(1);
  // Added last to the right zone, so it stands furthest from the edge, with the separator between
  // it and the label.
  zones->AjouterControle(edit(u"B", 20), 1, 5);
  zones->SetBouton(9, true);
  // Too narrow: the controls shrink and the caption goes.
  TKBPanelTitre* etroit = panneau(30, 150, TT_Secondaire);
  etroit->SetCaption(u"Sans place");
  etroit->AjouterControle(libelle(u"Salle de sciences", 100), 0, 5);
  etroit->AjouterControle(edit(u"B204", 60), 0, 5);
  // The natural widths come to 100 + 60 + 50 = 210 before spacing, against a panel of 150, so
  // shrinking is certain.
  etroit->AjouterControle(libelle(u"Étage", 50), 1, 5);
  // A caption longer than the room left, cut with an ellipsis.
  TKBPanelTitre* coupe = panneau(60, 300, TT_Principal);
  coupe->SetCaption(u"Emploi du temps de la semaine complète des enseignants");
  coupe->AjouterControle(libelle(u"Semaine", 50), 0, 5);
  coupe->AjouterSeparateur(0);
  coupe->AjouterControle(edit(u"12", 30), 0, 5);
  coupe->SetBouton(5, true);
  forme.Show();
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
  // Checked before the pictures are compared, so that a layout fault is reported by name and not
  // just as a difference between images.
  EXPECT_EQ(etroit->RectTitre(), TRect{});
  EXPECT_NE(coupe->RectTitre(), TRect{});
  EXPECT_EQ(SeparateursVisibles(*zones, 0).size(), 1u);
  EXPECT_EQ(SeparateursVisibles(*zones, 1).size(), 1u);
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(forme), "titre-zones"));
}

TEST(KBPanelTitreReference, FiveLevels) { DessinerNiveaux(); }
TEST(KBPanelTitreReference, ZonesSeparatorsAndCutCaption) { DessinerZones(); }
// The two drawings again under the suite name that the session below filters on.
TEST(KBPanelTitreReferenceSousXvfb, FiveLevels) { DessinerNiveaux(); }
TEST(KBPanelTitreReferenceSousXvfb, ZonesSeparatorsAndCutCaption) { DessinerZones(); }

TEST(KBPanelTitreReference, TheSamePicturesUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("KBPanelTitreReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // Two tests must be reported as passed. The figure goes with the number of tests in the filtered
  // suite and has to change with it.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 2 tests"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv

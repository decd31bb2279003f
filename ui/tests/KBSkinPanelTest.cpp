/*
 * Tests the skinned panel: its caption and repaints, debug texts and commands, skin and enabled
 * state, resize announcements, toasts and files dropped from the desktop. Most tests start from a
 * small shown form that counts the panel's paints. The drop tests extend it with real files and
 * handlers that note what the panel shows while the files hover. Toasts go through a recording
 * factory registered globally, and AvancerTemps moves time so that delays can be checked to the
 * unit. The caption and the veil are finally compared with a reference picture.
 */
#include "ui/controls/KBSkinPanel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/JeuxCouleurs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "tests/support/DossierTemporaire.h"
#include "ui/skin/InterfacesFiches.h"
#include "ui/skin/KBSkinData.h"

namespace orv {
namespace {

// A skinned panel of 200 x 60 on a shown form.
struct FenetrePanneau {
  FenetrePanneau() {
    Forme.SetBounds(20, 20, 240, 100);
    Panneau = new TKBSkinPanel(&Forme);
    Panneau->SetParent(&Forme);
    Panneau->SetBounds(0, 0, 200, 60);
    // The handler keeps the address of this object, so a FenetrePanneau must not be copied or
    // moved once built.
    Panneau->OnPaint = [this](TComponent&) { ++Peintures; };
    Forme.Show();
    // The paints caused by showing the form are done before the constructor returns. Tests compare
    // with the count found at their start, not with zero.
    TraiterEvenements();
  }
  TForm Forme{nullptr};
  // Owned by Forme, which frees it. Nothing here deletes it.
  TKBSkinPanel* Panneau;
  int Peintures = 0;
};

TEST(TKBSkinPanel, CreatedPlainWithTheParentsColourAndNoCaption) {
  TForm forme(nullptr);
  // An unusual colour, so that finding it on the panel shows it was taken from the parent. The
  // font, in contrast, is the panel's own.
  forme.SetColor(clYellow);
  auto* p = new TKBSkinPanel(&forme);
  p->SetParent(&forme);
  EXPECT_EQ(p->Color(), clYellow);
  EXPECT_TRUE(p->ParentColor());
  EXPECT_FALSE(p->ParentFont());
  EXPECT_FALSE(p->ShowCaption());
  EXPECT_EQ(p->BevelOuter(), bvNone);
  EXPECT_EQ(p->CaptionFormat(), pcfDefault);
  EXPECT_FALSE(p->GestionActivation());
  EXPECT_EQ(p->Font().Size(), 8);
}

TEST(TKBSkinPanel, TheOwnNameIsNoCaptionAndTheSameCaptionRepaintsOnce) {
  FenetrePanneau f;
  f.Panneau->SetName(u"PanneauBas");
  // The VCL gives a control its name as default caption. A caption equal to the name is therefore
  // taken as none, and the panel stays without text.
  f.Panneau->SetCaption(u"PanneauBas");
  EXPECT_TRUE(f.Panneau->Caption().empty());
  const int avant = f.Peintures;
  f.Panneau->SetCaption(u"Horaires");
  TraiterEvenements();
  EXPECT_EQ(f.Peintures, avant + 1);
  // Setting the text it already has must not invalidate the panel, so the count stays where the
  // first change left it.
  f.Panneau->SetCaption(u"Horaires");
  TraiterEvenements();
  EXPECT_EQ(f.Peintures, avant + 1);
  EXPECT_EQ(f.Panneau->Caption(), u"Horaires");
}

TEST(TKBSkinPanel, AFontChangeDrawsTheCaptionInThatFont) {
  FenetrePanneau f;
  // Changing the font is enough to turn the caption format from pcfDefault to pcfCustomized. No
  // call sets the format itself.
  f.Panneau->Font().SetSize(12);
  EXPECT_EQ(f.Panneau->CaptionFormat(), pcfCustomized);
}

TEST(TKBSkinPanel, DebugTextsSayWhatIsMissingAndWhereTheCaptionWent) {
  FenetrePanneau f;
  IInfoDebug& infos = *f.Panneau;
  // Both kinds are asked for, but without skin data there is just the error text. Once a skin is
  // set the reverse holds: the information is there and the error is not.
  auto dico = infos.InfosDebug({dgErreur, dgInfos});
  ASSERT_NE(dico, nullptr);
  EXPECT_EQ(dico->Texte(dgErreur),
            u"<div style=\"color: red; font-weight: bold;\">KBSkinInformations.KBSkinData NIL</div>");
  EXPECT_FALSE(dico->Contient(dgInfos));

  TKBSkinData skin(nullptr);
  skin.SetJeuCouleurs(JeuxCouleurs()[1]);
  f.Panneau->SetKBSkinData(&skin);
  f.Panneau->SetCaption(u"Titre");
  ICommandesDebug& commandes = *f.Panneau;
  auto liste = commandes.CommandesDebug();
  ASSERT_EQ(liste->Count(), 2);
  EXPECT_EQ(liste->Items(0).Name, u"ShowCaption := True");
  EXPECT_EQ(liste->Items(0).Tag, 1);
  EXPECT_EQ(liste->Items(1).Name, u"ShowCaption := False");
  EXPECT_EQ(liste->Items(1).Tag, 0);
  // The command receives its own entry as argument. The entries differ by their Tag, 1 for showing
  // the caption and 0 for hiding it.
  liste->Items(0).Execute(liste->Items(0));
  // Repaint draws at once, so LabelRect is read after a drawing with the caption shown. After the
  // one without it, further down, the rectangle must be empty again.
  f.Panneau->Repaint();
  const TRect libelle = f.Panneau->LabelRect();
  EXPECT_GT(libelle.Width(), 0);
  dico = infos.InfosDebug({dgInfos});
  EXPECT_EQ(dico->Texte(dgInfos),
            u"<div>JeuCouleur: " + String(JeuxCouleurs()[1].Nom) + u"</div><br>LabelRect: " + RectEnChaine(libelle));
  EXPECT_FALSE(dico->Contient(dgErreur));

  liste->Items(1).Execute(liste->Items(1));
  f.Panneau->Repaint();
  EXPECT_FALSE(f.Panneau->ShowCaption());
  EXPECT_EQ(f.Panneau->LabelRect(), TRect{});
  // The skin was declared after the window and is destroyed first, so the panel must let go of it
  // here.
  f.Panneau->SetKBSkinData(nullptr);
}

TEST(TKBSkinPanel, TakesTheSkinOfItsParentWhenPlaced) {
  TForm forme(nullptr);
  auto* haut = new TKBSkinPanel(&forme);
  haut->SetParent(&forme);
  TKBSkinData skin(nullptr);
  haut->SetKBSkinData(&skin);
  auto* bas = new TKBSkinPanel(&forme);
  TComponent* expediteur = nullptr;
  bas->OnPostInitSkinData = [&](TComponent& ASender) { expediteur = &ASender; };
  EXPECT_FALSE(bas->IsInitialized());
  // Being owned by the form gave bas no skin. Being placed in a skinned panel does, and the sender
  // of the announcement is the skin data, not a panel.
  bas->SetParent(haut);
  EXPECT_EQ(bas->GetKBSkinData(), &skin);
  EXPECT_EQ(expediteur, &skin);
  haut->SetKBSkinData(nullptr);
}

TEST(TKBSkinPanel, ResizesAreAnnouncedEachAndTheirEndOnceAfterTheBurst) {
  FenetrePanneau f;
  int avant = 0, apres = 0;
  f.Panneau->OnPreResize = [&](TComponent&) { ++avant; };
  f.Panneau->OnPostResize = [&](TComponent&) { ++apres; };
  AvancerTemps(0);
  // Three widths, none equal to the one before, starting from 200. OnPreResize comes at once for
  // each, OnPostResize a single time after the next step of time.
  for (int largeur : {150, 160, 170}) f.Panneau->SetWidth(largeur);
  EXPECT_EQ(avant, 3);
  EXPECT_EQ(apres, 0);
  AvancerTemps(1);
  EXPECT_EQ(apres, 1);
  AvancerTemps(50);
  EXPECT_EQ(apres, 1);
}

// A toast that records what it is asked, and the factory that makes it.
class ToastPanneauEssai : public TObjetInterfacable, public IToast {
  ORV_CLASSE(ToastPanneauEssai, TObjetInterfacable, IToast)
public:
  using TObjetInterfacable::TObjetInterfacable;
  void Afficher(uint8_t, StringView ATexte, bool) override {
    Texte = String(ATexte);
    Visible = true;
  }
  void Masquer() override { Visible = false; }
  // The panel times temporary toasts itself, with Afficher and a later Masquer. A call arriving
  // here is a failure.
  void AfficherToastTemporaire(uint8_t, StringView, bool, int32_t) override { ADD_FAILURE() << "not the panel's road"; }
  bool EstVisible() override { return Visible; }
  String Texte;
  bool Visible = false;
};

class FabriqueToastPanneauEssai : public TObjetInterfacable, public IInstanciateurToast {
  ORV_CLASSE(FabriqueToastPanneauEssai, TObjetInterfacable, IInstanciateurToast)
public:
  using TObjetInterfacable::TObjetInterfacable;
  // Hands out the same toast at each call and counts the calls, so a panel that asked twice would
  // show in Creations and not in the toast.
  Ref<IToast> CreerToast(TControl* AControle) override {
    ++Creations;
    Controle = AControle;
    return Ref<IToast>(Toast.get());
  }
  // The factory keeps its own reference, which lets the test look at the toast whatever the panel
  // does with it.
  Ref<ToastPanneauEssai> Toast = Creer<ToastPanneauEssai>(true);
  int Creations = 0;
  TControl* Controle = nullptr;
};

TEST(TKBSkinPanel, TheToastIsMadeOnceAndATemporaryOneHidesAfterItsDelay) {
  FenetrePanneau f;
  // No factory is registered yet. The call must do nothing, and must not keep the panel from
  // finding a factory set later.
  f.Panneau->AfficherToast(0, u"rien", false);
  EXPECT_FALSE(f.Panneau->ToastVisible()) << "no factory, no toast";
  Ref<FabriqueToastPanneauEssai> fabrique = Creer<FabriqueToastPanneauEssai>(true);
  TFabriqueToastGlobale::Definir(Ref<IInstanciateurToast>(fabrique.get()));
  AvancerTemps(0);
  f.Panneau->AfficherToastTemporaire(1, u"Enregistré", true, 500);
  // Asked again before the delay is over, the panel changes the text of the toast it has instead
  // of having a second one made.
  f.Panneau->AfficherToastTemporaire(1, u"Enregistré encore", true, 500);
  EXPECT_EQ(fabrique->Creations, 1);
  EXPECT_EQ(fabrique->Controle, f.Panneau);
  EXPECT_TRUE(f.Panneau->ToastVisible());
  EXPECT_EQ(fabrique->Toast->Texte, u"Enregistré encore");
  // The delay is 500: the toast is still there at 499 and gone one step later.
  AvancerTemps(499);
  EXPECT_TRUE(f.Panneau->ToastVisible());
  AvancerTemps(1);
  EXPECT_FALSE(f.Panneau->ToastVisible());
  f.Panneau->AfficherToast(0, u"Fixe", false);
  // Far beyond the 500 of the earlier toasts, so no leftover delay may hide the plain one.
  AvancerTemps(2000);
  EXPECT_TRUE(f.Panneau->ToastVisible()) << "a plain toast stays";
  f.Panneau->MasquerToast();
  EXPECT_FALSE(f.Panneau->ToastVisible());
  // The factory is global, so it is taken away again and later panels find none.
  TFabriqueToastGlobale::Definir(Ref<IInstanciateurToast>());
}

// A panel holding a relaying skinned panel and a plain panel, each with a
// panel inside.
TEST(TKBSkinPanel, TheEnabledStateReachesTheDescendantsOnlyWithGestionActivation) {
  for (bool gestion : {true, false}) {
    TForm forme(nullptr);
    auto* p = new TKBSkinPanel(&forme);
    p->SetParent(&forme);
    p->SetGestionActivation(gestion);
    auto* relais = new TKBSkinPanel(&forme);
    relais->SetParent(p);
    auto* dansRelais = new TPanel(&forme);
    dansRelais->SetParent(relais);
    auto* simple = new TPanel(&forme);
    simple->SetParent(p);
    auto* dansSimple = new TPanel(&forme);
    dansSimple->SetParent(simple);
    // With GestionActivation the panel disables its children and goes down through plain panels. A
    // TKBSkinPanel child is disabled too, but its own content is left to its own
    // GestionActivation, which is off here. Without the option the panel changes itself alone.
    p->SetEnabled(false);
    EXPECT_FALSE(p->Enabled());
    EXPECT_EQ(relais->Enabled(), !gestion) << gestion;
    EXPECT_TRUE(dansRelais->Enabled()) << "the relaying child is set, not entered";
    EXPECT_EQ(simple->Enabled(), !gestion);
    EXPECT_EQ(dansSimple->Enabled(), !gestion);
  }
}

// --- Files dropped from the desktop ---

struct DepotEssai : FenetrePanneau {
  DepotEssai() {
    for (const char* nom : {"a.txt", "b.txt"}) std::ofstream(Dossier / nom) << "x";
    // The middle path is not created, so the list sent has a gap and the handlers must see the
    // first and third paths only.
    Chemins = {Dossier.Sous("a.txt"), Dossier.Sous("absent.txt"), Dossier.Sous("b.txt")};
    Panneau->AccepterFichiersDeposes(true);
    Panneau->OnFileDrop = [this](TComponent&, TShiftState, const TPoint&, TKBCustomSkinPanel::TDragCursor& ACurseur) {
      ++Depots;
      // Read inside the handler, because the test checks what the panel offers at that moment.
      VusAuDepot = Panneau->FichiersDeposesPanneau();
      ACurseur = dcLink;
      return true;
    };
    // While the files hover: the veil as the user sees it.
    Panneau->OnFileDragLeave = [this](TComponent&) {
      // The veil is cleared once the leave is over, so its rectangle, its state and a picture are
      // kept from inside the handler.
      VoileAuDepart = Panneau->RectVoile();
      AccepteAuDepart = Panneau->DepotAccepte();
      Image = CaptureControle(*Panneau);
      return true;
    };
  }
  test::DossierTemporaire Dossier;
  std::vector<String> Chemins;
  int Depots = 0;
  std::vector<String> VusAuDepot;
  TRect VoileAuDepart;
  bool AccepteAuDepart = false;
  std::unique_ptr<TBitmap> Image;
};

TEST(TKBSkinPanelDepot, OnlyTheExistingFilesReachTheHandlers) {
  DepotEssai d;
  std::vector<String> vusALEntree;
  d.Panneau->OnFileDragEnter = [&](TComponent&, TShiftState AEtat, const TPoint& APoint,
                                   TKBCustomSkinPanel::TDragCursor&) {
    vusALEntree = d.Panneau->FichiersDeposesPanneau();
    EXPECT_TRUE(AEtat.Contient(ssCtrl));
    EXPECT_EQ(APoint, (TPoint{30, 20}));
    return true;
  };
  EXPECT_TRUE(SimulerDepotFichiers(*d.Panneau, d.Chemins, TPoint{30, 20}, {ssLeft, ssCtrl}));
  // The missing file is left out and the order of the others is kept.
  const std::vector<String> attendus{d.Chemins[0], d.Chemins[2]};
  EXPECT_EQ(vusALEntree, attendus);
  EXPECT_EQ(d.VusAuDepot, attendus);
  EXPECT_EQ(d.Depots, 1);
  EXPECT_EQ(d.Panneau->RectVoile(), TRect{}) << "no veil is left after a drop";
  // Only missing files: refused before any handler.
  EXPECT_FALSE(SimulerDepotFichiers(*d.Panneau, {d.Chemins[1]}, TPoint{5, 5}));
  EXPECT_EQ(d.Depots, 1);
}

TEST(TKBSkinPanelDepot, WithoutHandlersTheVeilIsGreenOverTheWholePanelUntilTheLeave) {
  DepotEssai d;
  d.Panneau->OnFileDrop = nullptr;
  // The last argument false makes the files hover and leave without being dropped, so nothing is
  // accepted and the leave handler runs.
  EXPECT_FALSE(SimulerDepotFichiers(*d.Panneau, d.Chemins, TPoint{10, 10}, {ssLeft}, false));
  EXPECT_EQ(d.VoileAuDepart, Rect(0, 0, 200, 60));
  EXPECT_TRUE(d.AccepteAuDepart);
  ASSERT_NE(d.Image, nullptr);
  // The middle of the 200 x 60 panel. Green must exceed red by more than 20, which proves a green
  // veil without fixing its exact shade.
  const TColor voile = d.Image->Canvas().Pixels(100, 30);
  EXPECT_GT(GetGValue(voile), GetRValue(voile) + 20);
  EXPECT_EQ(d.Panneau->RectVoile(), TRect{});
  EXPECT_FALSE(d.Panneau->DepotAccepte());
  const TColor apres = CaptureControle(*d.Panneau)->Canvas().Pixels(100, 30);
  EXPECT_EQ(apres, ColorToRGB(d.Panneau->Color()));
  // Without OnFileDrop the drop is taken as a copy.
  EXPECT_TRUE(SimulerDepotFichiers(*d.Panneau, d.Chemins, TPoint{10, 10}));
  // These are the values of the Windows DROPEFFECT flags: copy 1, move 2, link 4.
  EXPECT_EQ(TKBCustomSkinPanel::CodeEffet(dcCopy), 1u);
  EXPECT_EQ(TKBCustomSkinPanel::CodeEffet(dcLink), 4u);
  EXPECT_EQ(TKBCustomSkinPanel::CodeEffet(dcMove), 2u);
}

TEST(TKBSkinPanelDepot, ARefusedEntryShowsARedVeilAndNeverDrops) {
  DepotEssai d;
  d.Panneau->OnFileDragEnter = [](TComponent&, TShiftState, const TPoint&, TKBCustomSkinPanel::TDragCursor&) {
    return false;
  };
  TRect demande;
  // The handler is offered the whole panel and may replace the rectangle. Here it keeps the left
  // half, and the veil must follow.
  d.Panneau->OnFileCustomDrag = [&](TComponent&, const TPoint&, TRect& ARect) {
    demande = ARect;
    ARect = Rect(0, 0, 100, 60);
  };
  // The drop is attempted, but the refused entry stops it: OnFileDrop is not called, and the files
  // depart through the leave handler, which records the red veil.
  EXPECT_FALSE(SimulerDepotFichiers(*d.Panneau, d.Chemins, TPoint{10, 10}));
  EXPECT_EQ(d.Depots, 0);
  EXPECT_EQ(demande, Rect(0, 0, 200, 60));
  EXPECT_EQ(d.VoileAuDepart, Rect(0, 0, 100, 60));
  EXPECT_FALSE(d.AccepteAuDepart);
  ASSERT_NE(d.Image, nullptr);
  // At x 50 the point lies under the 100 wide veil, at x 150 beside it, where the panel's own
  // colour must show.
  const TColor rouge = d.Image->Canvas().Pixels(50, 30);
  EXPECT_GT(GetRValue(rouge), GetGValue(rouge) + 20);
  EXPECT_EQ(d.Image->Canvas().Pixels(150, 30), ColorToRGB(d.Panneau->Color())) << "outside the veil asked";
}

// A captioned panel, then the same panel under the green veil of files
// hovering, side by side.
void DessinerLegendeVoile() {
  // Without the expected fonts the comparison would fail for a reason that has nothing to do with
  // the panel, so the drawing stops here.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  DepotEssai d;
  d.Panneau->SetColor(clWhite);
  d.Panneau->SetShowCaption(true);
  d.Panneau->SetCaption(u"Déposez les fichiers ici");
  // Under a real X server the window is drawn once the server has shown it.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(d.Forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  d.Panneau->Repaint();
  TraiterEvenements();
  const std::unique_ptr<TBitmap> legende = CaptureControle(*d.Panneau);
  // Hovering without a drop is what fills Image. The caption alone was captured before, so the two
  // pictures differ by the veil.
  SimulerDepotFichiers(*d.Panneau, d.Chemins, TPoint{10, 10}, {ssLeft}, false);
  ASSERT_NE(d.Image, nullptr);
  TBitmap planche;
  // Two panels of 200 and a gap of 10 make 410. The grey fill shows in the gap, and the second
  // picture starts at 210.
  planche.SetSize(410, 60);
  planche.Canvas().Brush().SetColor(clGray);
  planche.Canvas().FillRect(Rect(0, 0, 410, 60));
  planche.Canvas().Draw(0, 0, *legende);
  planche.Canvas().Draw(210, 0, *d.Image);
  EXPECT_TRUE(ComparerAvecReference(planche, "panneau-legende-voile"));
}

TEST(TKBSkinPanelReference, CaptionThenGreenVeil) { DessinerLegendeVoile(); }

TEST(TKBSkinPanelReference, OneGlyphLessIsSeen) {
  TForm forme(nullptr);
  auto* p = new TKBSkinPanel(&forme);
  p->SetParent(&forme);
  p->SetBounds(0, 0, 200, 60);
  p->SetColor(clWhite);
  p->SetShowCaption(true);
  p->SetCaption(u"Déposez les fichiers ic");
  forme.Show();
  TraiterEvenements();
  TBitmap planche;
  planche.SetSize(410, 60);
  planche.Canvas().Brush().SetColor(clGray);
  planche.Canvas().FillRect(Rect(0, 0, 410, 60));
  planche.Canvas().Draw(0, 0, *CaptureControle(*p));
  EXPECT_FALSE(ComparerAvecReference(planche, "panneau-legende-voile"));
}

// Repeats the drawing under a separate suite name, which the filter of the X server test picks
// out.
TEST(TKBSkinPanelReferenceSousXvfb, CaptionThenGreenVeil) { DessinerLegendeVoile(); }

TEST(TKBSkinPanelReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("TKBSkinPanelReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code alone could also be 0 when the filter finds nothing, so the output must say that
  // one test passed.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv

/*
 * Tests the plain frame and its skinned descendant: default look, delayed resize announcements,
 * scroll bars, creation and destruction order, and the skin passed down from the parent. Time is
 * moved by hand with AvancerTemps, so a delayed announcement can be counted before and after its
 * delay. A journaling frame records when its events fire, and a small skinned form stands in as
 * the parent that gives the skin. The last tests compare a centred caption with a reference
 * picture, here and again under a real X server.
 */
#include "ui/forms/KBSkinFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/forms/KBForm.h"
#include "ui/skin/KBSkinData.h"

namespace orv {
namespace {

TEST(TKBFrame, CreatedInTheThemesColourAndFontWithItsCaptionCentred) {
  TForm forme(nullptr);
  // A colour the frame would show if it took its parent's, so the comparison with GetCouleurFond
  // tells the two apart.
  forme.SetColor(clYellow);
  // The form owns the frame and frees it, here as in the tests below that use new.
  auto* cadre = new TKBFrame(&forme);
  cadre->SetParent(&forme);
  EXPECT_EQ(cadre->Color(), GetCouleurFond());
  EXPECT_FALSE(cadre->ParentColor());
  EXPECT_FALSE(cadre->ParentBackground());
  EXPECT_EQ(cadre->Font().Size(), 8);
  EXPECT_EQ(cadre->ShowCaptionHAlign(), taCenter);
  EXPECT_EQ(cadre->ShowCaptionVAlign(), taVerticalCenter);
  EXPECT_EQ(cadre->ShowCaptionFormat(), pcfDefault);
  EXPECT_TRUE(cadre->ShowCaption().empty());
}

TEST(TKBFrame, ResizesWhileHiddenAreAnnouncedOnceWhenShownAndABurstOnceAfterIt) {
  TForm forme(nullptr);
  forme.SetBounds(10, 10, 400, 300);
  auto* cadre = new TKBFrame(&forme);
  cadre->SetParent(&forme);
  int annonces = 0;
  cadre->OnPostResize = [&](TComponent&) { ++annonces; };
  cadre->SetVisible(false);
  forme.Show();
  TraiterEvenements();
  AvancerTemps(0);
  // Ten different sizes, from 100 x 50 to 109 x 59, are set while the frame is hidden. They stay
  // pending, and showing it brings a single announcement after one step of time.
  for (int i = 0; i < 10; ++i) cadre->SetBounds(0, 0, 100 + i, 50 + i);
  EXPECT_EQ(annonces, 0);
  cadre->Show();
  AvancerTemps(1);
  EXPECT_EQ(annonces, 1);
  // For a visible frame the burst is still open after five widths. The next step of 1 closes it
  // with one announcement, and ten more steps add nothing.
  for (int i = 0; i < 5; ++i) cadre->SetWidth(150 + i);
  EXPECT_EQ(annonces, 1);
  AvancerTemps(1);
  EXPECT_EQ(annonces, 2);
  AvancerTemps(10);
  EXPECT_EQ(annonces, 2);
}

TEST(TKBFrame, ABarShowsExactlyWhenTheOuterSizeIsBelowItsRange) {
  TForm forme(nullptr);
  forme.SetBounds(10, 10, 400, 300);
  auto* cadre = new TKBFrame(&forme);
  cadre->SetParent(&forme);
  cadre->SetBounds(0, 0, 100, 100);
  auto* large = new TPanel(&forme);
  large->SetParent(cadre);
  // The panel is 150 x 60 in a frame of 100 x 100: too wide, so the horizontal bar shows, but not
  // too high. At width 200 the 150 fit and the bar goes.
  large->SetBounds(0, 0, 150, 60);
  forme.Show();
  TraiterEvenements();
  EXPECT_TRUE(cadre->HorzScrollBar().Visible());
  EXPECT_FALSE(cadre->VertScrollBar().Visible());
  cadre->SetWidth(200);
  TraiterEvenements();
  EXPECT_FALSE(cadre->HorzScrollBar().Visible());
}

// A frame of the console that writes down its lifecycle, its events set
// in its constructor as a descendant sets them.
class CadreJournalEssai : public TKBSkinFrame {
public:
  CadreJournalEssai(TComponent* AOwner, std::vector<std::string>& AJournal, TKBSkinData* ASkinData = nullptr)
      : TKBSkinFrame(AOwner, ASkinData), FJournal(AJournal) {
    OnCreate = [this] { FJournal.push_back("OnCreate"); };
    // Reads a member of the descendant and the skin. Were the event fired from a base destructor,
    // FEtiquette would already be gone, so the journal shows that it comes while the frame is
    // whole.
    OnDestroy = [this] { FJournal.push_back("OnDestroy " + FEtiquette + (GetKBSkinData() ? " skin" : " sans skin")); };
  }

protected:
  // In C++ a call made from the base constructor would not reach this override. An entry in the
  // journal therefore means that the call came once the object was complete.
  void ApresCreation() override {
    FJournal.push_back(std::string("ApresCreation") + (GetKBSkinData() ? " skin" : " sans skin"));
  }

private:
  // A reference: the journal must outlive the frame, which still writes to it while being
  // destroyed.
  std::vector<std::string>& FJournal;
  std::string FEtiquette = "entier";
};

TEST(TKBSkinFrame, ApresCreationThenOnCreateAndOnDestroySeesTheFrameWhole) {
  TKBSkinData skin(nullptr);
  std::vector<std::string> journal;
  {
    // The block ends the form and with it the frame it owns. The skin and the journal are declared
    // outside, so both are still there when OnDestroy runs.
    TForm forme(nullptr);
    Creer<CadreJournalEssai>(forme, journal, &skin);
    EXPECT_EQ(journal, (std::vector<std::string>{"ApresCreation skin", "OnCreate"}));
  }
  EXPECT_EQ(journal.back(), "OnDestroy entier skin");
}

TEST(TKBSkinFrame, TwoFramesOfOneClassLiveOnOneForm) {
  std::vector<std::string> journal;
  TForm forme(nullptr);
  auto& premier = Creer<CadreJournalEssai>(forme, journal);
  auto& second = Creer<CadreJournalEssai>(forme, journal);
  // Within one owner the VCL accepts no two components of the same name. Both frames stay
  // nameless, so the second does not clash with the first.
  EXPECT_TRUE(premier.Name().empty());
  EXPECT_TRUE(second.Name().empty());
  EXPECT_EQ(forme.ComponentCount(), 2);
}

// A form of the console with a skin, as the skinned form has one.
class FicheSkinneeEssai : public TKBCustomForm, public ISkinnable {
public:
  explicit FicheSkinneeEssai(TComponent* AOwner) : TKBCustomForm(AOwner) {}
  TKBSkinData* GetKBSkinData() override { return FMixin.GetKBSkinData(); }
  void SetKBSkinData(TKBSkinData* ASkinData) override { FMixin.SetKBSkinData(ASkinData); }
  bool IsInitialized() override { return FMixin.IsInitialized(); }
  TEventInitSkinData GetOnInitialiseSkinData() override { return FMixin.GetOnInitialiseSkinData(); }
  void SetOnInitialiseSkinData(TEventInitSkinData AEvent) override { FMixin.SetOnInitialiseSkinData(AEvent); }
  bool GetUseSkinFont() override { return FMixin.GetUseSkinFont(); }
  void SetUseSkinFont(bool AValue) override { FMixin.SetUseSkinFont(AValue); }
  void ResetSkinData(bool ATraiteControleFils) override { FMixin.ResetSkinData(ATraiteControleFils); }

private:
  // The overrides above forward to this mixin, so the form keeps no skin state of its own that
  // could differ from it.
  TKBCustomSkinnable FMixin{this};
};

TEST(TKBSkinFrame, PlacedInASkinnedFormItTakesTheFormsSkinAndGivesItToItsChildren) {
  FicheSkinneeEssai fiche(nullptr);
  TKBSkinData skin(nullptr);
  fiche.SetKBSkinData(&skin);
  auto& cadre = Creer<TKBSkinFrame>(fiche);
  TComponent* annonce = nullptr;
  cadre.OnPostInitSkinData = [&](TComponent& ASender) { annonce = &ASender; };
  auto* panneau = new TKBSkinPanel(&fiche);
  panneau->SetParent(&cadre);
  // The form owns both controls and already has its skin, yet neither has taken it. The skin
  // follows the parent, not the owner.
  EXPECT_FALSE(cadre.IsInitialized());
  EXPECT_FALSE(panneau->IsInitialized());
  int changements = 0;
  cadre.OnShowingChanged = [&] { ++changements; };
  // Placing the frame is enough: it takes the form's skin, passes it on to the panel already
  // inside it, and the announcement carries the skin data as sender.
  cadre.SetParent(&fiche);
  EXPECT_EQ(cadre.GetKBSkinData(), &skin);
  EXPECT_EQ(panneau->GetKBSkinData(), &skin);
  EXPECT_EQ(annonce, &skin);
  fiche.Show();
  TraiterEvenements();
  EXPECT_EQ(changements, 1);
  fiche.Hide();
  TraiterEvenements();
  EXPECT_EQ(changements, 2);
  // The skin is declared after the form and so destroyed before it. The form has to let go of it
  // first.
  fiche.SetKBSkinData(nullptr);
}

TEST(TKBSkinFrame, WhileLoadingNeitherResizesNorAParentCountAndOnLoadedEndsIt) {
  FicheSkinneeEssai fiche(nullptr);
  TKBSkinData skin(nullptr);
  fiche.SetKBSkinData(&skin);
  fiche.Show();
  TraiterEvenements();
  auto& cadre = Creer<TKBSkinFrame>(fiche);
  int annonces = 0, chargements = 0;
  cadre.OnPostResize = [&](TComponent&) { ++annonces; };
  cadre.OnLoaded = [&] { ++chargements; };
  AvancerTemps(0);
  // Loading begins before the parent is set, so the parent's skin is not taken at that moment and
  // the three widths are not noted.
  cadre.BeginLoading();
  cadre.SetParent(&fiche);
  for (int i = 0; i < 3; ++i) cadre.SetWidth(100 + i);
  EXPECT_FALSE(cadre.IsInitialized()) << "no skin taken while loading";
  cadre.EndLoading();
  EXPECT_EQ(chargements, 1);
  // Resizes made while loading are dropped, not postponed as those of a hidden frame are: five
  // steps later there is still no announcement.
  AvancerTemps(5);
  EXPECT_EQ(annonces, 0);
  fiche.SetKBSkinData(nullptr);
}

// A frame whose caption is centred both ways.
void DessinerCadreLegende() {
  // The picture is compared with a stored one, so other fonts would make it differ. A text
  // returned here names what is wrong and stops the drawing.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TForm forme(nullptr);
  forme.SetBounds(40, 40, 240, 100);
  auto* cadre = new TKBFrame(&forme);
  cadre->SetParent(&forme);
  cadre->SetBounds(0, 0, 220, 80);
  cadre->SetColor(clWhite);
  cadre->SetShowCaption(u"Aucun élément à afficher");
  forme.Show();
  TraiterEvenements();
  // A real server shows a window in its own time. Capturing before it is exposed could give an
  // empty picture, so the wait is needed there and nowhere else.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  cadre->Repaint();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*cadre), "cadre-legende"));
  // The left margin must equal the right one, and the top the bottom. One pixel of play is for odd
  // remainders: a text 121 wide in 220 leaves 99, that is 49 and 50.
  const TRect r = cadre->ShowCaptionRect();
  EXPECT_NEAR(r.Left, 220 - r.Right, 1) << "centred across";
  EXPECT_NEAR(r.Top, 80 - r.Bottom, 1) << "centred down";
}

TEST(TKBFrameReference, CaptionCentredBothWays) { DessinerCadreLegende(); }

// Checks the comparison itself: the same frame with the last letter missing must not match the
// reference, or the test above would prove little.
TEST(TKBFrameReference, OneGlyphLessIsSeen) {
  TForm forme(nullptr);
  forme.SetBounds(40, 40, 240, 100);
  auto* cadre = new TKBFrame(&forme);
  cadre->SetParent(&forme);
  cadre->SetBounds(0, 0, 220, 80);
  cadre->SetColor(clWhite);
  cadre->SetShowCaption(u"Aucun élément à affiche");
  forme.Show();
  TraiterEvenements();
  EXPECT_FALSE(ComparerAvecReference(*CaptureControle(*cadre), "cadre-legende"));
}

// The same drawing under a suite name of its own, so that the filter in the test below can select
// it alone.
TEST(TKBFrameReferenceSousXvfb, CaptionCentredBothWays) { DessinerCadreLegende(); }

TEST(TKBFrameReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("TKBFrameReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // A filter that matches no test normally ends with code 0 as well. The count in the output
  // proves that the drawing test really ran.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv

#include <gmock/gmock.h>
#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <memory>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A form with a raised, a lowered and a flat panel, their captions centred
// both ways, and below them a white panel with both bevels two pixels wide,
// a border of three and a sunken frame.
struct FormeBiseaux {
  FormeBiseaux() : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(30, 30, 330, 150);
    struct Ligne {
      int Gauche;
      TBevelCut Coupe;
      const char16_t* Titre;
    };
    for (const Ligne& l : {Ligne{10, bvRaised, u"Haut"}, Ligne{115, bvLowered, u"Creux"}, Ligne{220, bvNone, u"Plat"}})
      Panneaux.push_back(Nouveau(Rect(l.Gauche, 10, l.Gauche + 100, 70), l.Coupe, l.Titre));
    TPanel* large = Nouveau(Rect(10, 80, 320, 140), bvRaised, u"Orvalis");
    large->SetBevelInner(bvLowered);
    large->SetBevelWidth(2);
    large->SetBorderWidth(3);
    large->SetBorderStyle(bsSingle);
    large->SetColor(clWhite);
    Panneaux.push_back(large);
    Forme->Show();
    TraiterEvenements();
  }
  TPanel* Nouveau(const TRect& ABords, TBevelCut ACoupe, const char16_t* ATitre) {
    auto* p = new TPanel(Forme.get());
    p->SetParent(Forme.get());
    p->SetBoundsRect(ABords);
    p->SetBevelOuter(ACoupe);
    p->SetCaption(ATitre);
    p->SetParentBackground(false);
    p->Font().SetName(u"Arial");
    p->Font().SetHeight(-15);
    p->Font().SetColor(clBlack);
    return p;
  }
  std::unique_ptr<TForm> Forme;
  std::vector<TPanel*> Panneaux;
};

TEST(TPanel, BevelsFrameAndCentredCaptionsMatchTheReference) {
  FormeBiseaux f;
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Forme), "panneau-biseaux"));
  // One glyph less is a different picture (not while the references are
  // being rewritten: this one would replace the good one).
  if (std::getenv("ORV_MAJ_REFERENCES")) return;
  f.Panneaux[1]->SetCaption(u"Creu");
  TraiterEvenements();
  EXPECT_FALSE(ComparerAvecReference(*CaptureControle(*f.Forme), "panneau-biseaux"));
}

TEST(TPanel, AlignedChildrenStayInsideTheFrameBevelsAndBorder) {
  TForm forme(nullptr);
  auto& panneau = Creer<TPanel>(forme);
  panneau.SetParent(&forme);
  panneau.SetBounds(0, 0, 100, 80);
  auto& client = Creer<TGraphicControl>(forme);
  client.SetParent(&panneau);
  client.SetAlign(alClient);
  struct Cas {
    TBevelCut Exterieur, Interieur;
    int Largeur, Bord;
    TBorderStyle Cadre;
    int Retrait;
  };
  for (const Cas& c : {Cas{bvRaised, bvNone, 1, 0, bsNone, 1}, Cas{bvNone, bvNone, 1, 0, bsNone, 0},
                       Cas{bvRaised, bvLowered, 2, 3, bsNone, 7}, Cas{bvLowered, bvNone, 1, 2, bsSingle, 5}}) {
    panneau.SetBevelOuter(c.Exterieur);
    panneau.SetBevelInner(c.Interieur);
    panneau.SetBevelWidth(c.Largeur);
    panneau.SetBorderWidth(c.Bord);
    panneau.SetBorderStyle(c.Cadre);
    EXPECT_EQ(client.BoundsRect(), Rect(c.Retrait, c.Retrait, 100 - c.Retrait, 80 - c.Retrait)) << c.Retrait;
  }
  // The edges of a bevel kind take room on their side only.
  panneau.SetBorderStyle(bsNone);
  panneau.SetBorderWidth(0);
  panneau.SetBevelInner(bvNone);
  panneau.SetBevelOuter(bvNone);
  panneau.SetBevelKind(bkFlat);
  panneau.SetBevelOuter(bvRaised);
  panneau.SetBevelEdges({beTop});
  EXPECT_EQ(client.BoundsRect(), Rect(1, 2, 99, 79));
}

// Run by the next test, in a program of its own under Xvfb.
TEST(TPanelSousXvfb, BevelsFrameAndCentredCaptionsMatchTheReference) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  FormeBiseaux f;
  ASSERT_TRUE(AttendreFenetreActive(*f.Forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Forme), "panneau-biseaux"));
}

TEST(TPanelXvfb, TheScreenShowsThePanelsAsTheReference) {
  SessionXvfb session;
  SessionXvfb::Resultat r = session.ExecuterEssai("TPanelSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 1 test")) << r.Sortie;
}

}  // namespace
}  // namespace orv

#include <gmock/gmock.h>
#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <memory>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Bevel.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// The console's label font: "Arial" 8, which the pinned fonts resolve to Liberation Sans.
void PoliceLibelle(TFont& AFont) {
  AFont.SetName(u"Arial");
  AFont.SetSize(8);
  AFont.SetColor(clBlack);
}

// The rectangle DrawTextW measures for ATexte from (0, 0, ALargeur, 0).
TRect MesureLibelle(StringView ATexte, unsigned AFormat, int ALargeur = 0) {
  TBitmap surface;
  PoliceLibelle(surface.Canvas().Font());
  TRect r = Rect(0, 0, ALargeur, 0);
  DrawTextW(surface.Canvas(), ATexte, r, AFormat | DT_CALCRECT);
  return r;
}

TLabel& NouveauLibelle(TWinControl& AParent, StringView ACaption) {
  auto& libelle = Creer<TLabel>(AParent);
  libelle.SetParent(&AParent);
  PoliceLibelle(libelle.Font());
  libelle.SetCaption(ACaption);
  return libelle;
}

TEST(TLabel, AutoSizeTakesTheSizeDrawTextMeasuresWrappedInItsWidthWithWordWrap) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TForm forme(nullptr);
  TLabel& libelle = NouveauLibelle(forme, u"Bonjour");
  const TRect attendu = MesureLibelle(u"Bonjour", 0);
  ASSERT_GT(attendu.Right, 20);
  EXPECT_EQ(libelle.Width(), attendu.Right);
  EXPECT_EQ(libelle.Height(), attendu.Bottom);
  const int ligne = libelle.Height();

  // Wrapped in 40 pixels: one word a line, the label as wide as the widest.
  libelle.SetCaption(u"Bonjour le monde");
  libelle.SetWordWrap(true);
  libelle.SetWidth(40);
  EXPECT_GE(libelle.Height(), 2 * ligne);
  EXPECT_EQ(libelle.Width(), MesureLibelle(u"Bonjour le monde", DT_WORDBREAK, 40).Right);
  EXPECT_EQ(libelle.Height(), MesureLibelle(u"Bonjour le monde", DT_WORDBREAK, 40).Bottom);

  // An empty caption keeps a line's height; a new font resizes the label.
  libelle.SetWordWrap(false);
  libelle.SetCaption(u"");
  EXPECT_EQ(libelle.Height(), ligne);
  libelle.SetCaption(u"Bonjour");
  libelle.Font().SetSize(16);
  EXPECT_GT(libelle.Height(), ligne);
  EXPECT_GT(libelle.Width(), attendu.Right);

  // A right-aligned label grows to the left; without AutoSize it keeps its size.
  libelle.Font().SetSize(8);
  libelle.SetAlignment(taRightJustify);
  libelle.SetLeft(200);
  const int droite = libelle.Left() + libelle.Width();
  libelle.SetCaption(u"Bonjour tout le monde");
  EXPECT_EQ(libelle.Left() + libelle.Width(), droite);
  EXPECT_LT(libelle.Left(), 200);
  libelle.SetAutoSize(false);
  libelle.SetBounds(0, 0, 30, 40);
  libelle.SetCaption(u"Au revoir tout le monde");
  EXPECT_EQ(libelle.BoundsRect(), Rect(0, 0, 30, 40));
}

TEST(TLabel, WithoutShowAccelCharTheAmpersandIsMeasuredAndDrawnAsItIs) {
  TForm forme(nullptr);
  forme.SetBounds(20, 20, 200, 80);
  forme.SetColor(clWhite);
  TLabel& litteral = NouveauLibelle(forme, u"A&B");
  litteral.SetShowAccelChar(false);
  EXPECT_EQ(litteral.Width(), MesureLibelle(u"A&B", DT_NOPREFIX).Right);
  EXPECT_GT(litteral.Width(), MesureLibelle(u"A&B", 0).Right);
  // Drawn as the escaped "A&&B" is with access keys: the same pixels, and some of them ink.
  TLabel& echappe = NouveauLibelle(forme, u"A&&B");
  echappe.SetTop(30);
  forme.Show();
  TraiterEvenements();
  const auto imageLitteral = CaptureControle(litteral);
  const QImage& pixels = ImageQt(*imageLitteral);
  EXPECT_TRUE(pixels == ImageQt(*CaptureControle(echappe)));
  int encre = 0;
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x) encre += qGray(pixels.pixel(x, y)) < 128;
  EXPECT_GT(encre, 10);
}

// Labels on white, each on a pale band of its own colour so that its box shows: left,
// centred and right captions laid out at the top, the middle and the bottom of a band
// taller than a line; a caption wrapped in 90 pixels; one cut with an ellipsis; a
// disabled one.
struct FormeLibelles {
  FormeLibelles() : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(40, 40, 320, 150);
    Forme->SetColor(clWhite);
    struct Ligne {
      TAlignment Alignement;
      TTextLayout Disposition;
      const char16_t* Titre;
    };
    int haut = 8;
    for (const Ligne& l : {Ligne{taLeftJustify, tlTop, u"Gauche"}, Ligne{taCenter, tlCenter, u"Centré"},
                           Ligne{taRightJustify, tlBottom, u"&Droite"}}) {
      TLabel& libelle = Nouveau(l.Titre, Rect(8, haut, 148, haut + 26));
      libelle.SetAlignment(l.Alignement);
      libelle.SetLayout(l.Disposition);
      haut += 32;
    }
    TLabel& coupe = Nouveau(u"Un libellé coupé en plusieurs lignes", Rect(164, 8, 254, 8));
    coupe.SetWordWrap(true);
    coupe.SetAutoSize(true);
    TLabel& ellipse = Nouveau(u"Un texte bien trop long pour sa place", Rect(164, 72, 294, 90));
    ellipse.SetEllipsisPosition(epEndEllipsis);
    Desactive = &Nouveau(u"Désactivé", Rect(164, 104, 294, 122));
    Desactive->SetEnabled(false);
    Forme->Show();
    TraiterEvenements();
  }
  TLabel& Nouveau(StringView ATitre, const TRect& ABords) {
    TLabel& libelle = NouveauLibelle(*Forme, ATitre);
    libelle.SetAutoSize(false);
    libelle.SetBoundsRect(ABords);
    libelle.SetColor(0xF0E8E0);
    return libelle;
  }
  std::unique_ptr<TForm> Forme;
  TLabel* Desactive = nullptr;
};

TEST(TLabel, AlignmentsLayoutsWrapAndEllipsisMatchTheReference) {
  FormeLibelles f;
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Forme), "libelles"));
  // One glyph less is another picture (not while the references are rewritten).
  if (std::getenv("ORV_MAJ_REFERENCES")) return;
  f.Desactive->SetCaption(u"Désactiv");
  TraiterEvenements();
  EXPECT_FALSE(ComparerAvecReference(*CaptureControle(*f.Forme), "libelles"));
}

TEST(TLabelSousXvfb, TheScreenShowsTheLabelsAsTheReference) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  FormeLibelles f;
  ASSERT_TRUE(AttendreFenetreActive(*f.Forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Forme), "libelles"));
}

// A group box that shows no caption band when it has no caption, as the
// console's skinned group box does.
class GroupeSansBande : public TGroupBox {
public:
  using TGroupBox::TGroupBox;

protected:
  void AdjustClientRect(TRect& ARect) override {
    TGroupBox::AdjustClientRect(ARect);
    if (Caption().empty()) ARect.Top -= Canvas().TextHeight(u"0");
  }
};

TEST(TGroupBox, AlignedChildrenStartBelowTheCaptionBandInsideTheFrameAndPadding) {
  TForm forme(nullptr);
  auto& groupe = Creer<TGroupBox>(forme);
  groupe.SetParent(&forme);
  PoliceLibelle(groupe.Font());
  groupe.SetBounds(10, 10, 200, 120);
  groupe.SetCaption(u"Options");
  groupe.Padding().SetBounds(5, 5, 5, 5);
  auto& enfant = Creer<TBevel>(forme);
  enfant.SetParent(&groupe);
  enfant.SetHeight(20);
  enfant.SetAlign(alTop);
  const int bande = MesureLibelle(u"0", 0).Bottom;
  ASSERT_GT(bande, 8);
  EXPECT_EQ(enfant.BoundsRect(), Rect(7, 5 + bande + 2, 193, 5 + bande + 2 + 20));
  // A bigger font takes a taller band.
  groupe.Font().SetSize(16);
  EXPECT_GT(enfant.Top(), 5 + bande + 2);

  // Without a caption, a descendant gives the band back: the child sits at the padding, inside the frame.
  auto& sansBande = Creer<GroupeSansBande>(forme);
  sansBande.SetParent(&forme);
  PoliceLibelle(sansBande.Font());
  sansBande.SetBounds(10, 140, 200, 120);
  sansBande.Padding().SetBounds(5, 5, 5, 5);
  auto& haut = Creer<TBevel>(forme);
  haut.SetParent(&sansBande);
  haut.SetAlign(alTop);
  EXPECT_EQ(haut.Top(), 5 + 2);
  sansBande.SetCaption(u"Titre");
  EXPECT_EQ(haut.Top(), 5 + bande + 2);
}

// Two group boxes, with and without a caption, a disabled one, and the bevel's
// shapes in both styles: the lines, a box and an etched frame.
struct FormeCadres {
  FormeCadres() : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(40, 40, 330, 170);
    Forme->SetColor(clBtnFace);
    Groupes.push_back(&Groupe(Rect(8, 8, 118, 78), u"&Options"));
    Groupes.push_back(&Groupe(Rect(126, 8, 236, 78), u""));
    Groupe(Rect(244, 8, 322, 78), u"Inactif").SetEnabled(false);
    struct PlaceBiseau {
      TBevelShape Contour;
      TRect Bords;
    };
    for (TBevelStyle style : {bsLowered, bsRaised}) {
      const int dy = style == bsLowered ? 0 : 44;
      for (const PlaceBiseau& p :
           {PlaceBiseau{bsTopLine, Rect(8, 88, 78, 98)}, PlaceBiseau{bsBottomLine, Rect(86, 88, 156, 98)},
            PlaceBiseau{bsLeftLine, Rect(164, 88, 174, 124)}, PlaceBiseau{bsRightLine, Rect(182, 88, 192, 124)},
            PlaceBiseau{bsBox, Rect(200, 88, 250, 124)}, PlaceBiseau{bsFrame, Rect(258, 88, 308, 124)}}) {
        auto& biseau = Creer<TBevel>(*Forme);
        biseau.SetParent(Forme.get());
        biseau.SetBoundsRect(Rect(p.Bords.Left, p.Bords.Top + dy, p.Bords.Right, p.Bords.Bottom + dy));
        biseau.SetShape(p.Contour);
        biseau.SetStyle(style);
      }
    }
    Forme->Show();
    TraiterEvenements();
  }
  TGroupBox& Groupe(const TRect& ABords, StringView ATitre) {
    auto& groupe = Creer<TGroupBox>(*Forme);
    groupe.SetParent(Forme.get());
    PoliceLibelle(groupe.Font());
    groupe.SetBoundsRect(ABords);
    groupe.SetCaption(ATitre);
    return groupe;
  }
  std::unique_ptr<TForm> Forme;
  std::vector<TGroupBox*> Groupes;
};

TEST(TGroupBox, FramesCaptionsAndBevelLinesMatchTheReference) {
  FormeCadres f;
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Forme), "cadre-groupe"));
  if (std::getenv("ORV_MAJ_REFERENCES")) return;
  f.Groupes[0]->SetCaption(u"&Option");
  TraiterEvenements();
  EXPECT_FALSE(ComparerAvecReference(*CaptureControle(*f.Forme), "cadre-groupe"));
}

TEST(TGroupBoxSousXvfb, TheScreenShowsTheGroupBoxesAndBevelsAsTheReference) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  FormeCadres f;
  ASSERT_TRUE(AttendreFenetreActive(*f.Forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Forme), "cadre-groupe"));
}

// Runs the tests named ...SousXvfb, in a program of its own under Xvfb.
TEST(TLabelXvfb, LabelsGroupBoxesAndBevelsOnTheScreenMatchTheReferences) {
  SessionXvfb session;
  SessionXvfb::Resultat r = session.ExecuterEssai("TLabelSousXvfb.*:TGroupBoxSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 2 tests")) << r.Sortie;
}

}  // namespace
}  // namespace orv

/*
 * Tests a strip of coloured zones in its four layout modes, together with a number formatter. The
 * fixture creates a 96-DPI form, gives the strip its mode, values and colours, then shows it and
 * pumps events. The strip tests set further fields and call Redessiner, which lays the zones out
 * again, before they read rectangles or send simulated mouse input to the host. Drawn results are
 * checked by counting pixels near a colour or by comparison with a reference picture.
 */
#include "ui/controls/DrawZoneRects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/ListeControlesDessines.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/KBDoubleBufferedCtrl.h"

namespace orv {
namespace {

// A host showing one zone strip at its rectangle.
class HoteBande : public TKBDoubleBufferedCtrl {
public:
  HoteBande(TComponent* AOwner, const TRect& ARect)
      : TKBDoubleBufferedCtrl(AOwner), Liste(*this), Bande(Liste.Creer<TDrawZoneRects>()), FRect(ARect) {
    SetColor(clWhite);
  }
  // Comes before Bande in declaration order because Bande is bound to the control this list
  // creates.
  TListeControlesDessines Liste;
  TDrawZoneRects& Bande;

protected:
  void DessinerContenu() override {
    Bande.SetBoundsRect(FRect);
    Bande.SetVisible(true);
  }

private:
  TRect FRect;
};

struct BandeSurForme {
  // AMode and AValeurs are in place before the form is shown, so the first paint already lays out
  // real zones. Fields a test sets afterwards need a call to Redessiner to show up.
  explicit BandeSurForme(const TRect& ARect, uint8_t AMode, std::vector<double> AValeurs)
      : Dpi(Screen().PixelsPerInch()),
        Forme((DeclarerRessourcesDessin(), Screen().SetPixelsPerInch(96), std::make_unique<TForm>(nullptr))) {
    Forme->SetBounds(20, 20, 340, 80);
    Hote = new HoteBande(Forme.get(), ARect);
    Hote->SetParent(Forme.get());
    Hote->SetBounds(0, 0, 320, 40);
    B().FMode = AMode;
    const TColor couleurs[] = {0x3C14DC, 0x32CD32, 0xE16941, 0x00A5FF};
    for (size_t i = 0; i < AValeurs.size(); ++i) {
      TDrawZoneRects::TZoneRect z;
      z.FValue = AValeurs[i];
      // The four colours repeat, so a fifth zone has the colour of the first.
      z.FColor = couleurs[i % 4];
      z.FNumeroAffiche = static_cast<int>(i + 1);
      B().FZones.push_back(z);
    }
    Forme->Show();
    TraiterEvenements();
  }
  ~BandeSurForme() {
    // The form and its host are destroyed before the DPI is restored, so no control lives through
    // the change.
    Forme.reset();
    Screen().SetPixelsPerInch(Dpi);
  }
  TDrawZoneRects& B() { return Hote->Bande; }
  // Uses the rectangle of the last layout. A zone that was not placed has an empty one, so its
  // centre would be no use for a click.
  TPoint Centre(int AI) {
    const TRect r = B().FZones[static_cast<size_t>(AI)].FRect;
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void Redessiner() {
    Hote->Repaint();
    TraiterEvenements();
  }
  // The pixels within 40 of the colour on each channel (glyphs are smoothed).
  int Pixels(TColor ACouleur, const TRect& AZone) {
    // One capture serves the whole count; AZone is in the host's coordinates, with its right and
    // bottom edges excluded.
    const auto image = CaptureControle(*Hote);
    // The shifts 0, 8 and 16 pick the three colour channels. A difference of exactly 40 still
    // matches, and one channel further off rejects the pixel.
    auto proche = [ACouleur](TColor AP) {
      for (int d = 0; d < 24; d += 8)
        if (std::abs(static_cast<int>((AP >> d) & 0xFF) - static_cast<int>((ACouleur >> d) & 0xFF)) > 40) return false;
      return true;
    };
    int n = 0;
    for (int y = AZone.Top; y < AZone.Bottom; ++y)
      for (int x = AZone.Left; x < AZone.Right; ++x)
        if (proche(image->Canvas().Pixels(x, y))) ++n;
    return n;
  }
  // Initialised ahead of Forme, and so before the screen is switched to 96 DPI.
  const int Dpi;
  std::unique_ptr<TForm> Forme;
  HoteBande* Hote;
};

TEST(FormaterNombre, GivesTheDecimalsAfterTheIntegerPartOnlyWhenThereIsAFraction) {
  struct Cas {
    double X;
    int Decimales;
    const char16_t* Attendu;
  };
  // The decimal separator is a comma and thousands are not grouped. A whole number ignores
  // Decimales, so 4 with 3 gives "4", while 66.666666 with 1 is rounded to "66,7".
  for (const Cas& c : {Cas{33.3333, 3, u"33,333"}, Cas{4, 3, u"4"}, Cas{25, 1, u"25"}, Cas{66.666666, 1, u"66,7"},
                       Cas{0.5, 3, u"0,5"}, Cas{-2.25, 1, u"-2,25"}, Cas{1234.5678, 3, u"1234,568"}})
    EXPECT_EQ(FormaterNombre(c.X, c.Decimales), String(c.Attendu)) << c.X;
}

// Shares 1, 1, 2 in 100 pixels: borders shared by neighbours, the last zone
// to the edge, and each share's hint.
TEST(TDrawZoneRects, ProportionalZonesAndTheirShareHints) {
  BandeSurForme f(Rect(10, 5, 110, 25), 0, {1, 1, 2});
  const char16_t* captions[] = {u"A", u"B", u"C"};
  for (size_t i = 0; i < 3; ++i) f.B().FZones[i].FCaption = captions[i];
  f.Redessiner();
  const auto& z = f.B().FZones;
  // The values add up to 4 over 100 pixels, so the lefts are 10, 10 + 25 and 10 + 50.
  EXPECT_EQ(z[0].FRect.Left, 10);
  EXPECT_EQ(z[1].FRect.Left, 35);
  EXPECT_EQ(z[2].FRect.Left, 60);
  // Each right edge is one past the next zone's left, 36 against 35, so neighbours overlap by one
  // pixel and draw a single border between them. The last zone has no neighbour and stops at 110.
  EXPECT_EQ(z[0].FRect.Right, 36);
  EXPECT_EQ(z[1].FRect.Right, 61);
  EXPECT_EQ(z[2].FRect.Right, 110);
  // The zones sit one pixel inside the strip at the top and bottom: the strip starts at 5, the
  // zones at 6.
  EXPECT_EQ(z[0].FRect.Top, 6);
  EXPECT_EQ(z[0].FRect.Bottom, f.B().GetBoundsRect().Bottom - 1);
  // The percentage comes first, then the value over the total: 1/4 gives 25 and 2/4 gives 50. The
  // one-letter captions fit in their zones, so they are left out.
  const char16_t* hints[] = {u" 25 (1/4)", u" 25 (1/4)", u" 50 (2/4)"};
  for (int i = 0; i < 3; ++i) {
    const TPoint p = f.Centre(i);
    EXPECT_EQ(f.B().HintAt(p.X, p.Y), String(hints[i])) << i;
  }
  // A caption wider than its zone comes first, on its own line; a zone's own hint replaces all.
  f.B().FZones[0].FCaption = u"Mathématiques";
  // There is no repaint after the caption changes, so the hint must take the new text into account
  // when it is asked for. The zone itself does not move, as its width comes from its value.
  const TPoint p0 = f.Centre(0);
  EXPECT_EQ(f.B().HintAt(p0.X, p0.Y), u"Mathématiques\r\n 25 (1/4)");
  f.B().FZones[0].FHint = u"Cours";
  EXPECT_EQ(f.B().HintAt(p0.X, p0.Y), u"Cours");
}

TEST(TDrawZoneRects, AFixedWidthStripTooNarrowStopsAtTheEdgeAndDrawsTheRedTriangle) {
  struct Cas {
    int Largeur;
    bool Triangle;
  };
  for (const Cas& c : {Cas{70, true}, Cas{300, false}}) {
    BandeSurForme f(Rect(0, 5, c.Largeur, 25), 1, {1, 1, 1, 1, 1});
    // In this mode the zone width is worked out from the model text, so it is set before the
    // redraw that fills FLargeurZone.
    f.B().FTexteModele = u"Lun.";
    f.Redessiner();
    const int l = f.B().FLargeurZone;
    // Five zones wider than 14 pixels cannot fit in 70. The check also stops the test early if no
    // usable width was computed.
    ASSERT_GT(l, 10);
    // The search runs from 20 pixels before the strip's right edge to 10 past it, x = 50 to 79 for
    // the narrow strip, so red drawn beyond the edge is counted too.
    const TRect zoneTriangle = Rect(c.Largeur - 20, 5, c.Largeur + 10, 25);
    const int rouges = f.Pixels(GetCouleurRouge(), zoneTriangle);
    if (c.Triangle) {
      EXPECT_GT(rouges, 20) << c.Largeur;
      const auto& z = f.B().FZones;
      // Zones that found no room keep an empty rectangle. They come after the placed ones, so
      // posees - 1 is the index of the last zone drawn.
      int posees = 0;
      for (const auto& zone : z)
        if (zone.FRect.Width() > 0) ++posees;
      EXPECT_LT(posees, 5);
      EXPECT_EQ(z[static_cast<size_t>(posees - 1)].FRect.Right, c.Largeur) << "the last zone is cut at the edge";
    } else {
      EXPECT_EQ(rouges, 0);
    }
  }
}

// A drag from zone 5 to zone 2 selects 2 to 5 over the press's snapshot.
TEST(TDrawZoneRects, ADraggedRangeIsReportedFromItsSmallerEnd) {
  // Eight equal zones share 240 pixels, about 30 each; the zone numbers used below are indexes
  // from 0.
  BandeSurForme f(Rect(0, 5, 240, 25), 2, {1, 1, 1, 1, 1, 1, 1, 1});
  f.B().FModeSelection = 2;
  // Selected before the drag and outside its range; the final loop expects it to end up
  // deselected.
  f.B().FZones[7].FStates.Inclure(zsSelected);
  f.Redessiner();
  std::vector<std::tuple<int, int, bool>> selections;
  std::vector<int> clics;
  f.B().FOnSelection = [&](TDrawZoneRects&, int ADebut, int AFin, bool ASel) {
    selections.emplace_back(ADebut, AFin, ASel);
  };
  f.B().FOnClicZone = [&](TDrawZoneRects&, int AI) { clics.push_back(AI); };
  // Press, moves and release are sent separately because the range follows each move. The pointer
  // passes over zone 3 before it reaches zone 2.
  SimulerSouris(*f.Hote, ActionSouris::Appui, mbLeft, f.Centre(5));
  SimulerSouris(*f.Hote, ActionSouris::Deplacement, mbLeft, f.Centre(3));
  SimulerSouris(*f.Hote, ActionSouris::Deplacement, mbLeft, f.Centre(2));
  SimulerSouris(*f.Hote, ActionSouris::Relache, mbLeft, f.Centre(2));
  TraiterEvenements();
  // front() and back() are undefined on an empty vector, so the test must stop here if nothing was
  // reported.
  ASSERT_FALSE(selections.empty());
  // The press alone already reports a range of one zone. The last report runs from 2 to 5, smaller
  // index first, although the drag went downwards.
  EXPECT_EQ(selections.front(), std::make_tuple(5, 5, true));
  EXPECT_EQ(selections.back(), std::make_tuple(2, 5, true));
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(f.B().FZones[static_cast<size_t>(i)].FStates.Contient(zsSelected), i >= 2 && i <= 5) << i;
  // The click is reported once, for the zone pressed, even though the button was released over
  // zone 2.
  EXPECT_EQ(clics, std::vector<int>{5});
  // The value -1 means that no zone is held down any more.
  EXPECT_EQ(f.B().FZoneAppuyee, -1);
}

// Days: a holiday shows "F" and can be chosen; a disabled day cannot; in the
// toggling mode a second click takes the day off again and says so.
TEST(TDrawZoneRects, DayStripHolidaysAndDisabledDays) {
  // All the values are 0, so the days cannot be sized by share; this mode still gives each one a
  // rectangle that can be clicked.
  BandeSurForme f(Rect(0, 5, 210, 25), 3, {0, 0, 0, 0, 0, 0, 0});
  f.B().FModeSelection = 3;
  f.B().FAfficherNumCaption = true;
  f.B().FRecalculerNumCaption = true;
  f.B().FCouleurPaire = 0xE0E0E0;
  f.B().FCouleurImpaire = 0xC0C0C0;
  f.B().FCouleurInactive = 0xF0F0F0;
  f.B().FZones[5].FStates.Inclure(zsFerie);
  f.B().FZones[6].FStates.Inclure(zsDisabled);
  std::vector<std::tuple<int, int, bool>> selections;
  f.B().FOnSelection = [&](TDrawZoneRects&, int ADebut, int AFin, bool ASel) {
    selections.emplace_back(ADebut, AFin, ASel);
  };
  f.Redessiner();
  // The threshold is low because smoothed strokes leave few pixels close to the full colour.
  EXPECT_GT(f.Pixels(0x000080, f.B().FZones[5].FRect), 3) << "the holiday's F";
  // An ordinary day serves as the control: it has no pixel near that colour, so the count above
  // comes from the holiday's letter.
  EXPECT_EQ(f.Pixels(0x000080, f.B().FZones[4].FRect), 0);
  SimulerClic(*f.Hote, f.Centre(5));
  TraiterEvenements();
  EXPECT_TRUE(f.B().FZones[5].FStates.Contient(zsSelected));
  SimulerClic(*f.Hote, f.Centre(6));
  TraiterEvenements();
  EXPECT_FALSE(f.B().FZones[6].FStates.Contient(zsSelected));
  SimulerClic(*f.Hote, f.Centre(5));
  TraiterEvenements();
  EXPECT_FALSE(f.B().FZones[5].FStates.Contient(zsSelected));
  // Only two reports are expected: the click on the disabled day, made between the other two, adds
  // none.
  EXPECT_EQ(selections, (std::vector<std::tuple<int, int, bool>>{{5, 5, true}, {5, 5, false}}));
  const TPoint p = f.Centre(3);
  // A day that can be chosen shows the hand, while the disabled one leaves the caller's cursor as
  // it was.
  EXPECT_EQ(f.B().CursorAt(p.X, p.Y, crDefault), crHandPoint);
  const TPoint q = f.Centre(6);
  EXPECT_EQ(f.B().CursorAt(q.X, q.Y, crDefault), crDefault);
}

// Rows: shares with percentages, a fixed-width strip that overflows, a day
// strip (alternating colours, chosen days, a holiday, a disabled day), equal
// zones with a hatched one.
TEST(TDrawZoneRectsReference, FourModes) {
  // Stops before any drawing when the font check returns a message, since the picture comparison
  // depends on the fonts.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TBitmap planche;
  planche.SetSize(260, 100);
  for (int ligne = 0; ligne < 4; ++ligne) {
    // Declared inside the loop so that each form is destroyed, and the DPI restored, before the
    // next row builds its own.
    std::unique_ptr<BandeSurForme> f;
    switch (ligne) {
      case 0:
        f = std::make_unique<BandeSurForme>(Rect(4, 2, 254, 22), 0, std::vector<double>{1, 3, 2, 4});
        f->B().FAfficherNumCaption = true;
        f->B().FRecalculerNumCaption = true;
        f->B().FZones[0].FCaption = u"Lettres";
        break;
      case 1:
        // The strip is 130 pixels wide, too little for five zones sized for the model text, so
        // this row shows the overflow.
        f = std::make_unique<BandeSurForme>(Rect(4, 2, 134, 22), 1, std::vector<double>{1, 1, 1, 1, 1});
        f->B().FTexteModele = u"Sem. 0";
        f->B().FZones[1].FCaption = u"S2";
        break;
      case 2:
        f = std::make_unique<BandeSurForme>(Rect(4, 2, 214, 22), 3, std::vector<double>{0, 0, 0, 0, 0, 0, 0});
        f->B().FAfficherNumCaption = true;
        f->B().FRecalculerNumCaption = true;
        f->B().FCouleurPaire = 0x32CD32;
        f->B().FCouleurImpaire = 0xE16941;
        f->B().FCouleurInactive = 0xD3D3D3;
        f->B().FZones[0].FStates.Inclure(zsSelected);
        f->B().FZones[1].FStates.Inclure(zsSelected);
        f->B().FZones[5].FStates.Inclure(zsFerie);
        f->B().FZones[6].FStates.Inclure(zsDisabled);
        break;
      default:
        // 153 pixels over four zones make 38.25 each, so this row also shows how uneven widths are
        // rounded.
        f = std::make_unique<BandeSurForme>(Rect(4, 2, 157, 22), 2, std::vector<double>{1, 1, 1, 1});
        f->B().FZones[2].FBrushStyle = bsBDiagonal;
        f->B().FZones[2].FHatchColor = clWhite;
        f->B().FZones[3].FStates.Inclure(zsInvisible);
        break;
    }
    // The fields above were set after the constructor's first paint, so the strip is redrawn
    // before the capture.
    f->Redessiner();
    // Each strip ends at y = 22 and fits in a 25-pixel band; row 2 lands at y = 50 to 74 of the
    // sheet.
    planche.Canvas().CopyRect(Rect(0, ligne * 25, 260, ligne * 25 + 25), CaptureControle(*f->Hote)->Canvas(),
                              Rect(0, 0, 260, 25));
  }
  EXPECT_TRUE(ComparerAvecReference(planche, "bandes-zones"));
}

}  // namespace
}  // namespace orv

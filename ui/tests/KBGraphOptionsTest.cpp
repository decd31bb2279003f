/*
 * Tests the groups of chart settings: bar sizes, colours, texts, axis and drawing options. A group
 * reports to a host interface, which it asks to repaint, to recompute the ordinate range, to scale
 * pixel values and to say whether properties are being read in. A counting host stands in for the
 * chart, so the tests can check both the stored value and the requests it caused. Two behaviours
 * need care when changing a setter: limits are not enforced while reading, and Assign copies a
 * chosen set of fields without notifying the target's host.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/Exceptions.h"
#include "ui/charts/KBGraphOptions.h"

namespace orv {
namespace {

// Counts what the settings ask of their chart.
class HoteOptionsCompteur : public TGraphOptionsHost {
public:
  void RepaintGraph() override { ++Repeints; }
  void ComputeOrdinateRange() override { ++Calculs; }
  // Scales from 96 DPI with rounding: 8 at 144 DPI gives 8 * 144 / 96 = 12.
  int ValeurAuDPI(int AValeur) const override { return MulDiv(AValeur, Dpi, 96); }
  bool EnLecture() const override { return Lecture; }

  int Repeints = 0;
  int Calculs = 0;
  int Dpi = 96;
  bool Lecture = false;
};

TEST(KBGraphOptions, SettersKeepTheirLimitsExceptWhileReading) {
  HoteOptionsCompteur hote;
  TBarSizes tailles(hote);
  tailles.SetMinSize(10);
  EXPECT_EQ(tailles.MinSize(), 0);  // not above MaxSize 0
  // From 0 and 0, raising the minimum alone is refused, so both limits have to move in one call.
  tailles.SetMinMaxSize(10, 10);
  tailles.SetMaxSize(3);
  EXPECT_EQ(tailles.MaxSize(), 10);
  // While reading, properties arrive one by one and may conflict for a moment, so 3 is accepted
  // below the minimum of 10.
  hote.Lecture = true;
  tailles.SetMaxSize(3);
  EXPECT_EQ(tailles.MaxSize(), 3);
  hote.Lecture = false;

  TGraphAxisOptions axe(hote);
  // The rows run in order on one object and build on each other. MinOrd 50 is brought down to
  // MaxOrd, 10; MaxOrd -20 is then brought up to MinOrd, which is now 10; finally -3 is valid and
  // stored as it is. Reordering the rows changes the expected values.
  struct Cas {
    std::function<void()> affecter;
    std::function<double()> lire;
    double attendu;
  } cas[] = {
      {[&] { axe.SetNbMinOrdLines(1); }, [&] { return axe.NbMinOrdLines(); }, 2},
      {[&] { axe.SetNbMinOrdLines(51); }, [&] { return axe.NbMinOrdLines(); }, 50},
      {[&] { axe.SetPenWidth(12); }, [&] { return axe.PenWidth(); }, 8},
      {[&] { axe.SetPenWidth(0); }, [&] { return axe.PenWidth(); }, 1},
      {[&] { axe.SetMinOrd(50); }, [&] { return axe.MinOrd(); }, 10},
      {[&] { axe.SetMaxOrd(-20); }, [&] { return axe.MaxOrd(); }, 10},
      {[&] { axe.SetMinOrd(-3); }, [&] { return axe.MinOrd(); }, -3},
  };
  for (size_t i = 0; i < std::size(cas); ++i) {
    cas[i].affecter();
    EXPECT_EQ(cas[i].lire(), cas[i].attendu) << i;
  }
  hote.Lecture = true;
  axe.SetMinOrd(50);
  EXPECT_EQ(axe.MinOrd(), 50);
}

// An inverted pair such as 20 and 10 is refused as a whole, with no repaint. A valid change of one
// or both limits costs one repaint, and setting the current pair again costs none.
TEST(KBGraphOptions, BothBarLimitsAtOnce) {
  HoteOptionsCompteur hote;
  TBarSizes tailles(hote);
  struct Cas {
    int avantMin, avantMax, min, max, apresMin, apresMax, repeints;
  } cas[] = {{0, 0, 20, 10, 0, 0, 0}, {5, 5, 0, 0, 0, 0, 1}, {20, 20, 20, 100, 20, 100, 1}, {7, 9, 7, 9, 7, 9, 0}};
  for (const Cas& c : cas) {
    // Reading mode lets the starting limits be set one at a time, such as a minimum of 5 while the
    // maximum is still 0. The counter is reset afterwards so that this setup does not count.
    hote.Lecture = true;
    tailles.SetMinSize(c.avantMin);
    tailles.SetMaxSize(c.avantMax);
    hote.Lecture = false;
    hote.Repeints = 0;
    tailles.SetMinMaxSize(c.min, c.max);
    EXPECT_EQ(tailles.MinSize(), c.apresMin);
    EXPECT_EQ(tailles.MaxSize(), c.apresMax);
    EXPECT_EQ(hote.Repeints, c.repeints);
  }
}

// The request must come even when the value does not change: SetMinSize(1) is held at 0 by the
// maximum and SetAutoOrds(true) repeats the current state, yet both repaint once. The setters
// share their objects, so their order matters: raising the maximum to 1 first would let the
// minimum through.
TEST(KBGraphOptions, EverySetterRepaintsOnce) {
  HoteOptionsCompteur hote;
  TBarSizes tailles(hote);
  TGraphColors couleurs(hote);
  TGraphStrings textes(hote);
  TGraphAxisOptions axe(hote);
  TGraphDrawOptions dessin(hote);
  const std::function<void()> setters[] = {
      [&] { tailles.SetMinSize(1); },
      [&] { tailles.SetMaxSize(1); },
      [&] { tailles.SetBarSpace(1); },
      [&] { tailles.SetBarValueSpace(1); },
      [&] { couleurs.SetTitleBkgColor(1); },
      [&] { couleurs.SetTitleTxtColor(1); },
      [&] { couleurs.SetSelectedColor(1); },
      [&] { couleurs.SetSelectedTxtColor(1); },
      [&] { couleurs.SetAbsColor(1); },
      [&] { couleurs.SetOrdsColor(1); },
      [&] { couleurs.SetGraphTxtColor(1); },
      [&] { couleurs.SetAxisColor(1); },
      [&] { couleurs.SetSelectedFrameColor(1); },
      [&] { couleurs.SetGraphBkgClr(1); },
      [&] { textes.SetTitle(u"t"); },
      [&] { textes.SetAbsString(u"a"); },
      [&] { textes.SetOrdString(u"o"); },
      [&] { textes.SetAbs0String(u"0"); },
      [&] { axe.SetAutoOrds(true); },
      [&] { axe.SetDrawAbsLines(false); },
      [&] { axe.SetDrawOrdsLines(false); },
      [&] { axe.SetAbsLabelOnAbsLine(true); },
      [&] { axe.SetForceFullLabels(true); },
      [&] { axe.SetNbMinOrdLines(7); },
      [&] { axe.SetPenWidth(2); },
      [&] { axe.SetMinOrd(-1); },
      [&] { axe.SetMaxOrd(1); },
      [&] { axe.SetAbsLabelVAlignment(taAlignTop); },
      [&] { dessin.SetDrawAbsValues(false); },
      [&] { dessin.SetContrastedTxt(false); },
      [&] { dessin.SetDrawLabels(false); },
      [&] { dessin.SetShowLegend(false); },
      [&] { dessin.SetShowTarget(false); },
      [&] { dessin.SetSelectionAbscisse(false); },
      [&] { dessin.SetDrawDotLines(false); },
      [&] { dessin.SetBarGradientColor(false); },
      [&] { dessin.SetBarVerticalGradient(true); },
      [&] { dessin.SetBarDarkPerimeterColor(false); },
      [&] { dessin.SetDotSize(6); },
      [&] { dessin.SetDrawValueBarStyle(TGraphDrawOptions::dvsNot); },
      [&] { dessin.SetDrawValueDotStyle(TGraphDrawOptions::dvsNot); },
      [&] { dessin.SetDrawBarStyle(TGraphDrawOptions::bsRepartition); },
  };
  for (size_t i = 0; i < std::size(setters); ++i) {
    hote.Repeints = 0;
    setters[i]();
    EXPECT_EQ(hote.Repeints, 1) << i;
  }
  EXPECT_EQ(hote.Calculs, 0);  // AutoOrds was already true
  axe.SetAutoOrds(false);
  axe.SetAutoOrds(false);
  // Only the first of the two calls changes the state, so the range is computed once, while both
  // repaint. The loop left the repaint counter at 1, hence 3 below.
  EXPECT_EQ(hote.Calculs, 1);
  EXPECT_EQ(hote.Repeints, 3);
}

TEST(KBGraphOptions, InitialValuesAreTheStoredDefaults) {
  HoteOptionsCompteur hote;
  TGraphColors couleurs(hote);
  EXPECT_EQ(couleurs.TitleBkgColor(), RGB(197, 197, 197));
  EXPECT_EQ(couleurs.SelectedColor(), RGB(1, 117, 228));
  EXPECT_EQ(couleurs.SelectedTxtColor(), clHighlightText);
  EXPECT_EQ(couleurs.GraphTxtColor(), RGB(75, 75, 75));
  EXPECT_EQ(couleurs.GraphBkgClr(), RGB(237, 237, 237));
  EXPECT_EQ(couleurs.AbsColor(), clWhite);
  TGraphStrings textes(hote);
  EXPECT_EQ(textes.Title(), u"TITRE");
  EXPECT_EQ(textes.AbsString(), u"ABSCISSES");
  EXPECT_EQ(textes.OrdString(), u"ORDONNEES");
  TGraphAxisOptions axe(hote);
  EXPECT_EQ(axe.NbMinOrdLines(), 5);
  // These two limits are the starting point of the clamping cases above, where 50 is brought down
  // to 10.
  EXPECT_EQ(axe.MinOrd(), -10);
  EXPECT_EQ(axe.MaxOrd(), 10);
  EXPECT_EQ(axe.AbsLabelVAlignment(), taAlignBottom);
  TGraphDrawOptions dessin(hote);
  EXPECT_EQ(dessin.DrawValueBarStyle(), TGraphDrawOptions::dvsVertical);
  EXPECT_EQ(dessin.DrawValueDotStyle(), TGraphDrawOptions::dvsHorizontal);
  EXPECT_FALSE(dessin.BarVerticalGradient());
}

TEST(KBGraphOptions, DotSizeIsReadAtTheChartsResolution) {
  HoteOptionsCompteur hote;
  TGraphDrawOptions dessin(hote);
  dessin.SetDotSize(8);
  // The resolution changes after the size was set, so the scaling must happen on reading and not
  // in the setter.
  hote.Dpi = 144;
  EXPECT_EQ(dessin.DotSize(), 12);
  // The copy takes the 96 DPI value.
  HoteOptionsCompteur autreHote;
  TGraphDrawOptions copie(autreHote);
  copie.Assign(dessin);
  // This host stays at 96 DPI, so copying the scaled value would read as 12 here.
  EXPECT_EQ(copie.DotSize(), 8);
}

// The dot lines, both gradient settings, the dark perimeter and the bar spacing are left out of
// the copy, so the target keeps its defaults for them. A field added to one of these groups needs
// a decision in its Assign.
TEST(KBGraphOptions, AssignCopiesTheListedFieldsWithoutRepainting) {
  HoteOptionsCompteur source, cible;
  TGraphDrawOptions de(source), vers(cible);
  de.SetDrawDotLines(false);
  de.SetBarGradientColor(false);
  de.SetBarVerticalGradient(true);
  de.SetBarDarkPerimeterColor(false);
  de.SetShowLegend(false);
  de.SetDrawBarStyle(TGraphDrawOptions::bsRepartition);
  vers.Assign(de);
  EXPECT_TRUE(vers.DrawDotLines());
  EXPECT_TRUE(vers.BarGradientColor());
  EXPECT_FALSE(vers.BarVerticalGradient());
  EXPECT_TRUE(vers.BarDarkPerimeterColor());
  EXPECT_FALSE(vers.ShowLegend());
  EXPECT_EQ(vers.DrawBarStyle(), TGraphDrawOptions::bsRepartition);

  TBarSizes taillesDe(source), taillesVers(cible);
  taillesDe.SetMinMaxSize(4, 9);
  taillesDe.SetBarSpace(3);
  taillesVers.Assign(taillesDe);
  EXPECT_EQ(taillesVers.MinSize(), 4);
  EXPECT_EQ(taillesVers.MaxSize(), 9);
  EXPECT_EQ(taillesVers.BarSpace(), 0);

  TGraphAxisOptions axeDe(source), axeVers(cible);
  axeDe.SetAutoOrds(false);
  axeDe.SetMinOrd(-2);
  axeDe.SetPenWidth(3);
  axeVers.Assign(axeDe);
  EXPECT_FALSE(axeVers.AutoOrds());
  EXPECT_EQ(axeVers.MinOrd(), -2);
  EXPECT_EQ(axeVers.PenWidth(), 3);

  TGraphStrings textesDe(source), textesVers(cible);
  textesDe.SetTitle(u"Élèves");
  textesVers.Assign(textesDe);
  EXPECT_EQ(textesVers.Title(), u"Élèves");
  TGraphColors couleursDe(source), couleursVers(cible);
  couleursDe.SetSelectedFrameColor(clBlack);
  couleursVers.Assign(couleursDe);
  EXPECT_EQ(couleursVers.SelectedFrameColor(), clBlack);
  // None of the copies notified the target's host, so whoever calls Assign has to ask for the
  // repaint and the new range.
  EXPECT_EQ(cible.Repeints, 0);
  EXPECT_EQ(cible.Calculs, 0);
}

TEST(KBGraphOptions, AnotherClassIsRefused) {
  HoteOptionsCompteur hote;
  TBarSizes tailles(hote);
  TGraphColors couleurs(hote);
  try {
    tailles.Assign(couleurs);
    // Reached only if nothing was thrown. FAIL records the failure and leaves the test, so the
    // refusal cannot pass unnoticed.
    FAIL() << "assigned";
  } catch (const EConvertError& e) {
    // The message names the source class first, then the target.
    EXPECT_EQ(e.Message(), u"Impossible d'affecter un TGraphColors à un TBarSizes.");
  }
}

}  // namespace
}  // namespace orv

/*
 * Runs the debug drawing of a zone and of a plain rectangle on a canvas that records its
 * operations, then reads back what was drawn and with which pen and font. The recording is emptied
 * between the calls, so the indexes count from the latest one. The tools set at the start are the
 * values the later checks expect to find again.
 */
#include "printing/dessin/ImpressionDebug.h"

#include <gtest/gtest.h>

#include "platform/vcl/CanvasEnregistreur.h"

namespace orv {
namespace {

TEST(TraceDebug, AZoneIsADashDotFrameWithItsLabelAndLeavesPenAndFont) {
  TCanvasEnregistreur canvas(600);
  canvas.Pen().SetColor(clBlack);
  canvas.Font().SetName(u"DejaVu Sans");
  canvas.Font().SetHeight(-50);
  canvas.Font().SetColor(clNavy);
  const TRect zone{100, 100, 2100, 400};

  TTraceDebug::TraceZone(canvas, zone, 0xFF0000, u"");
  ASSERT_EQ(canvas.Enregistrements().size(), 1u);
  const TEnregistrementCanvas& cadre = canvas.Enregistrements()[0];
  EXPECT_EQ(cadre.Operation, TOperationCanvas::Rectangle);
  EXPECT_EQ(cadre.Rect, zone);
  EXPECT_EQ(cadre.Outils.StylePlume, psDashDot);
  EXPECT_EQ(cadre.Outils.CouleurPlume, 0xFF0000);

  canvas.Vider();
  TTraceDebug::TraceZone(canvas, zone, 0x008000, u"debug no page");
  ASSERT_EQ(canvas.Enregistrements().size(), 2u);
  const TEnregistrementCanvas& etiquette = canvas.Enregistrements()[1];
  EXPECT_EQ(etiquette.Operation, TOperationCanvas::TextOut);
  EXPECT_EQ(etiquette.Texte, u"debug no page");
  EXPECT_EQ(etiquette.Outils.CouleurPolice, 0x008000);
  // Fitted to the zone's height from 60 points: far above the 50 pixels of the canvas font.
  EXPECT_LT(etiquette.Outils.HauteurPolice, -200);

  // The frame was drawn with a dash-dot pen and the label in a taller font of another colour, so
  // these four values hold because the helper puts both tools back.
  EXPECT_EQ(canvas.Pen().Style(), psSolid);
  EXPECT_EQ(canvas.Pen().Color(), clBlack);
  EXPECT_EQ(canvas.Font().Height(), -50);
  EXPECT_EQ(canvas.Font().Color(), clNavy);

  canvas.Vider();
  TTraceDebug::TracerRectangleDebug(canvas, 1, 2, 3, 4, 0x00FF00);
  ASSERT_EQ(canvas.Enregistrements().size(), 1u);
  EXPECT_EQ(canvas.Enregistrements()[0].Rect, (TRect{1, 2, 3, 4}));
}

}  // namespace
}  // namespace orv

/*
 * Lays out a panel's visible children in wrapping rows or columns, and measures the area they
 * cover for automatic sizing. AlignControls reduces the eight styles to three choices (rows or
 * columns, direction along, side of the next row), so one loop serves them all. CanAutoSize reads
 * the children's current bounds instead of computing a layout, so its result reflects the last
 * placement.
 */
#include "platform/vcl/FlowPanel.h"

#include <algorithm>

namespace orv {

TCustomFlowPanel::TCustomFlowPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}

void TCustomFlowPanel::SetFlowStyle(TFlowStyle AValue) {
  if (AValue == FFlowStyle) return;
  FFlowStyle = AValue;
  Realign();
}

void TCustomFlowPanel::SetAutoWrap(bool AValue) {
  if (AValue == FAutoWrap) return;
  FAutoWrap = AValue;
  Realign();
}

void TCustomFlowPanel::AlignControls(TControl*, TRect& ARect) {
  // Relies on the enum's order: the four row styles come before the column ones. CanAutoSize makes
  // the same test.
  const bool enLignes = FFlowStyle <= fsRightLeftBottomTop;
  // Along: the direction inside a row (or column); across: where the next one goes.
  bool versAvant = true, suiteVersAvant = true;
  switch (FFlowStyle) {
    case fsLeftRightTopBottom: break;
    case fsRightLeftTopBottom: versAvant = false; break;
    case fsLeftRightBottomTop: suiteVersAvant = false; break;
    case fsRightLeftBottomTop: versAvant = suiteVersAvant = false; break;
    case fsTopBottomLeftRight: break;
    case fsBottomTopLeftRight: versAvant = false; break;
    case fsTopBottomRightLeft: suiteVersAvant = false; break;
    case fsBottomTopRightLeft: versAvant = suiteVersAvant = false; break;
  }
  // Start and end swap when the direction is reversed, so the room left below is measured the same
  // way in both directions.
  const int debutLong = enLignes ? (versAvant ? ARect.Left : ARect.Right) : (versAvant ? ARect.Top : ARect.Bottom);
  const int finLong = enLignes ? (versAvant ? ARect.Right : ARect.Left) : (versAvant ? ARect.Bottom : ARect.Top);
  int position = debutLong;
  int rangee = enLignes ? (suiteVersAvant ? ARect.Top : ARect.Bottom) : (suiteVersAvant ? ARect.Left : ARect.Right);
  int epaisseur = 0;  // of the row (or column) being filled
  for (int i = 0; i < ControlCount(); ++i) {
    TControl& c = *Controls(i);
    if (!c.Visible()) continue;
    const bool m = c.AlignWithMargins();
    const int ml = m ? c.Margins().Left() : 0, mt = m ? c.Margins().Top() : 0;
    const int mr = m ? c.Margins().Right() : 0, mb = m ? c.Margins().Bottom() : 0;
    const int w = c.Width(), h = c.Height();
    const int longueur = enLignes ? w + ml + mr : h + mt + mb;
    const int largeur = enLignes ? h + mt + mb : w + ml + mr;
    const int reste = versAvant ? finLong - position : position - finLong;
    // An exact fit stays in the row. The last test keeps a child longer than the panel from
    // leaving an empty row before it. With 100 of room, children of 60 and 50 wrap: 40 is left for
    // the second.
    if (FAutoWrap && longueur > reste && position != debutLong) {
      rangee += suiteVersAvant ? epaisseur : -epaisseur;
      position = debutLong;
      epaisseur = 0;
    }
    // The cell's top-left corner, margins included.
    const int debut = versAvant ? position : position - longueur;
    // Going up or left, rangee is the far edge of the row: from a bottom of 200, a cell 30 high
    // starts at 170.
    const int bord = suiteVersAvant ? rangee : rangee - largeur;
    if (enLignes)
      c.SetBounds(debut + ml, bord + mt, w, h);
    else
      c.SetBounds(bord + ml, debut + mt, w, h);
    position += versAvant ? longueur : -longueur;
    epaisseur = std::max(epaisseur, largeur);
  }
}

bool TCustomFlowPanel::CanAutoSize(int& AWidth, int& AHeight) {
  TRect client = ClientRect();
  AdjustClientRect(client);
  int droite = 0, bas = 0, gauche = 0, haut = 0;
  bool aucun = true;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl& c = *Controls(i);
    if (!c.Visible()) continue;
    const bool m = c.AlignWithMargins();
    // Starting from the first visible child rather than 0 keeps the empty space before right- or
    // bottom-aligned children out of the size.
    if (aucun) {
      gauche = droite = c.Left();
      haut = bas = c.Top();
      aucun = false;
    }
    gauche = std::min(gauche, c.Left() - (m ? c.Margins().Left() : 0));
    haut = std::min(haut, c.Top() - (m ? c.Margins().Top() : 0));
    droite = std::max(droite, c.Left() + c.Width() + (m ? c.Margins().Right() : 0));
    bas = std::max(bas, c.Top() + c.Height() + (m ? c.Margins().Bottom() : 0));
  }
  // With no visible child, both sizes are left as the caller gave them.
  if (aucun) return false;
  // The frame and padding around the client rectangle stay.
  const int autourX = Width() - client.Width(), autourY = Height() - client.Height();
  const bool enLignes = FFlowStyle <= fsRightLeftBottomTop;
  // Wrapping rows change only the height, wrapping columns only the width. Children covering 10 to
  // 110 with 4 of frame give 104.
  if (!FAutoWrap || !enLignes) AWidth = droite - gauche + autourX;
  if (!FAutoWrap || enLignes) AHeight = bas - haut + autourY;
  return true;
}

}  // namespace orv

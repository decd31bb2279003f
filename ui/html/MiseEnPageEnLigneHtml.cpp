// The layout of the inline nodes: containers (span, a, b ...) with their sides, text runs cut into
// chunks that wrap, clip, take an ellipsis or spread over a justified line, turned text, line
// breaks, rules, pictures and pictograms.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/logging/DebuggerListeImage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/JpegImage.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "platform/vcl/WicImage.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// Where a text may break: after a word and the run of these that follows it.
bool EstSeparateur(char16_t AC) {
  switch (AC) {
    case u' ':
    case u'!':
    case u')':
    case u',':
    case u'-':
    case u'.':
    case u':':
    case u'?':
    case u']':
    case u'}':
    case u'\u00A1':  // ¡
    case u'\u00BB':  // »
    case u'\u00BF':  // ¿
    // A carriage return ends a word like the others, but LayoutText stops on it and turns it into
    // a forced line end, so it never belongs to a chunk.
    case u'\r': return true;
    default: return false;
  }
}

// Also true for an empty view; PlaceChunk, its caller, is only handed chunks with at least one
// character.
bool EstBlanc(StringView AChunk) {
  return std::all_of(AChunk.begin(), AChunk.end(), [](char16_t AC) { return AC == u' '; });
}

int32_t Arrondir(double AValeur) { return static_cast<int32_t>(std::lround(AValeur)); }

}  // namespace

// Moves the pen over one side (margin, padding, border) of a container. A side that does not fit
// goes to a new line, except at the left edge, where a new line would offer no more room. In an
// area from 0 to 100, a side of 10 at pen 95 would reach 105, so it wraps first. False means that
// no line could be opened.
bool THtmlDocument::AvancerCote(int32_t AWidth, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  if (APos.X > ARect.Left && APos.X + AWidth > ARect.Right && !NewLine(ARect, APos, AMaxX)) return false;
  SetPenX(APos, APos.X + AWidth, AMaxX);
  return true;
}

// Only the horizontal sides take room here. The children share the caller's area and pen, so their
// text continues the current line and may wrap across it.
bool THtmlDocument::LayoutInlineContainer(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  const int32_t base = ARect.Width();
  const int32_t bordure = ANode.GetMaxBorderWidth();
  if (!AvancerCote(ANode.GetMarginLeft(base) + ANode.GetPaddingLeft(base) + bordure, ARect, APos, AMaxX)) return false;
  // The rectangle opens with no width, after the left side has been passed. LayoutNode calls
  // DrawNodeBorders once the content is placed.
  if (ANode.HasBorders()) ANode.FDrawBorderRect = TRect{APos.X, APos.Y, APos.X, APos.Y + CurrentLineHeight()};
  // The children's result is held back so that the right side is still passed when they fail.
  const bool place = LayoutChildren(ANode, ARect, APos, AMaxX);
  if (!AvancerCote(ANode.GetMarginRight(base) + ANode.GetPaddingRight(base) + bordure, ARect, APos, AMaxX))
    return false;
  return place;
}

// Cuts the text into words, each with the separators that follow it, and lets PlaceChunk put them
// on the lines one by one: "un, deux" gives "un, " and "deux". False means that the area has no
// room left for the text.
bool THtmlDocument::LayoutText(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  TCanvas& canvas = *FCanvas;
  if (!canvas.HandleAllocated()) {
    // A recording canvas keeps the text, not its place.
    if (!Mesure()) canvas.TextOut(0, 0, ANode.FClearText);
    return true;
  }
  // PlaceChunk appends one rectangle per chunk, and the same node can be laid out once to measure
  // and again to paint, so the lists must start empty.
  ANode.FRects.clear();
  ANode.FTextArray.clear();
  // The text takes its parent's style. This also makes the parent FCurrContent, so NewLine and
  // PlaceChunk ask the parent for the line height.
  if (ANode.FParent != nullptr) ApplyNodeStyle(*ANode.FParent);
  // FCurrTxtSize caches the height and blank width of the font in use, so it has to be measured
  // again after the size changes, and the line raised to match.
  if (ANode.FCumulDeltaFtSize) {
    canvas.Font().SetSize(NodeFontSize(ANode));
    FCurrTxtSize = canvas.TextExtent(u" ");
    FLineSize = std::max(FLineSize, FCurrTxtSize.cy);
  }
  // A solid brush would make PlaceChunk fill the background after the shadow is drawn and cover
  // it.
  if (ANode.FShadowText == SetOn) canvas.Brush().SetStyle(bsClear);
  if (ANode.FTextAngle != 0) return LayoutRotatedText(ANode, ARect, APos, AMaxX);

  // Clipping replaces the flags, which drops DT_NOCLIP so that the text is cut at its rectangle;
  // the ellipsis is added to the flags and keeps it.
  unsigned format = DT_NOPREFIX | DT_NOCLIP;
  if (ANode.FWhiteSpace != whsNoWrap || ANode.FOverflowAttribute == oaHidden) {
    if (ANode.FTxtOverflowAttribute == toaClip)
      format = DT_NOPREFIX | DT_WORDBREAK;
    else if (ANode.FTxtOverflowAttribute == toaEllipsis)
      format |= DT_WORD_ELLIPSIS;
  }

  const String& texte = ANode.FClearText;
  const size_t n = texte.size();
  // Set by PlaceChunk when a chunk has used up its line. The new line is opened only once another
  // chunk follows, so the text does not end on an empty line.
  bool nouvelleLigne = false;
  // Each pass consumes at least one character: a word, a separator or the carriage return skipped
  // through fin + 1.
  for (size_t debut = 0; debut < n;) {
    size_t fin = debut;
    while (fin < n && !EstSeparateur(texte[fin])) ++fin;
    bool retour = false;
    while (fin < n && EstSeparateur(texte[fin])) {
      if (texte[fin] == u'\r') {
        retour = true;
        break;
      }
      ++fin;
    }
    StringView morceau = StringView(texte).substr(debut, fin - debut);
    debut = retour ? fin + 1 : fin;
    if (nouvelleLigne) {
      if (!NewLine(ARect, APos, AMaxX)) return false;
      nouvelleLigne = false;
    }
    // A chunk can open with a blank only at the start of the text or after a carriage return,
    // since other blanks are attached to the word before them. Such blanks are dropped at a line
    // start or after a chunk that already ended with one.
    if (FIgnoreSpace && !ANode.FPreStyle) {
      if (morceau == u" ") morceau = StringView();
      while (!morceau.empty() && morceau.front() == u' ') morceau.remove_prefix(1);
    }
    // PlaceChunk reads the chunk's last character, so a chunk emptied by the trimming above must
    // not reach it.
    if (!morceau.empty()) {
      switch (PlaceChunk(ANode, morceau, format, ARect, APos, AMaxX, nouvelleLigne)) {
        case TPlacementMorceau::Echec: return false;
        case TPlacementMorceau::FinDuRun: return true;
        case TPlacementMorceau::Place: break;
      }
    }
    // One line end serves both the carriage return and a line already requested by PlaceChunk,
    // hence the flag is cleared.
    if (retour) {
      if (!NewLine(ARect, APos, AMaxX)) return false;
      nouvelleLigne = false;
    }
  }
  return true;
}

// Chooses the line for one chunk, paints it unless measuring, records its rectangle and advances
// the pen. Echec stops the layout, FinDuRun drops the rest of this text without failing, and Place
// asks for the next chunk.
THtmlDocument::TPlacementMorceau THtmlDocument::PlaceChunk(THtmlInLine& ANode, StringView AChunk, unsigned AFormat,
                                                           const TRect& ARect, TPoint& APos, int32_t& AMaxX,
                                                           bool& ANouvelleLigne) {
  TCanvas& canvas = *FCanvas;
  const TSize taille = canvas.TextExtent(AChunk);
  const int32_t w = taille.cx;
  const int32_t h = taille.cy;
  const bool coupe = ANode.FWhiteSpace != whsNoWrap;
  const bool cache = ANode.FOverflowAttribute == oaHidden;
  const bool tropLarge = w > ARect.Width();

  // In an area from 0 to 100 with the pen at 80, a chunk of 30 would end at 110 and has to move. A
  // chunk of 150 fits no line, so it moves only if the pen is not already at the left edge.
  if ((tropLarge && APos.X > ARect.Left) || (!tropLarge && APos.X + w > ARect.Right)) {
    const int32_t basLigne = APos.Y + CurrentLineHeight();
    // Uses the same step as NewLine, to look ahead without moving the pen. With the bottom at 50,
    // the pen at 20, a line of 18 and a step of 24, a chunk 16 high would end at 60, so it stays
    // on the current line.
    const int32_t ligneSuivante =
        APos.Y + (FCurrContent != nullptr ? FCurrContent->GetLineHeight(CurrentLineHeight(), FLineSpacingPx)
                                          : FLineSize + FLineSpacingPx);
    if (basLigne <= ARect.Bottom && ligneSuivante + h > ARect.Bottom) {
      // The area's last line: the chunk stays on it, cut, rather than go where nothing shows.
      ANouvelleLigne = true;
    } else if (coupe) {
      // With hidden overflow outside multi-page drawing, a refused line is not a failure: the
      // chunk goes on to be placed.
      if (!NewLine(ARect, APos, AMaxX) && (FDrawOptions.Contient(doMultiPages) || !cache))
        return TPlacementMorceau::Echec;
    }
  }

  // An unwrapped, hidden chunk starting beyond the right edge is neither painted nor recorded; the
  // node and its ancestors are only marked as cut.
  if (!coupe && cache && APos.X > ARect.Right) {
    MarkNotFullyVisible(ANode);
  } else {
    if (CheckOverflow(APos.Y, APos.Y + FCurrTxtSize.cy, ARect)) return TPlacementMorceau::Echec;
    // A wrapping chunk is drawn in a rectangle one blank wider than its text, limited to the area.
    // With the pen at 10, a width of 40 and a blank of 4, it is drawn from 10 to 54 and recorded
    // below as 10 to 50.
    const int32_t blanc = FCurrTxtSize.cx;
    int32_t droite;
    if (!coupe)
      droite = cache ? ARect.Right : FDestRect.Right;
    else
      droite = std::min(APos.X + w + blanc, ARect.Right);
    TRect rect{APos.X, APos.Y, droite, APos.Y + FCurrTxtSize.cy};
    if (droite < APos.X + w) MarkNotFullyVisible(ANode);
    // Blanks alone do not count as text placed.
    if (!EstBlanc(AChunk)) FTextHappened = true;
    // Sub and sup move by the font's internal leading.
    const int32_t interligne = std::abs(FCurrTxtSize.cy + canvas.Font().Height());
    // With a cell of 16 and a font height of -13 the leading is 3: top alignment raises the text
    // by 1, bottom lowers it by 3. Lowered text reaches 19 below the pen, so the line grows to
    // hold it.
    if (ANode.FVAlign == vaAlignTop) {
      rect.Top -= interligne / 2;
      rect.Bottom -= interligne / 2;
    } else if (ANode.FVAlign == vaAlignBottom) {
      rect.Top += interligne;
      rect.Bottom += interligne;
      FLineSize = std::max(FLineSize, rect.Bottom - APos.Y);
    }
    if (FamilleRealisee(canvas.Font().Name()) == kFamillePictogrammes) TDebuggerListeImage::TracePiktFontChar(AChunk);
    if (!Mesure()) {
      // The shadow goes first so that the text is painted over it.
      if (ANode.FShadowText == SetOn) {
        const TColor couleur = canvas.Font().Color();
        canvas.Font().SetColor(ANode.FShadowClr);
        const int32_t dx = RealDPISize(ANode.FShadowSize.cx);
        const int32_t dy = RealDPISize(ANode.FShadowSize.cy);
        TRect ombre{rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
        DrawTextW(canvas, AChunk, ombre, AFormat);
        canvas.Font().SetColor(couleur);
      }
      if (canvas.Brush().Style() == bsClear) {
        TRect zone = rect;
        DrawTextW(canvas, AChunk, zone, AFormat);
      } else {
        // DT_CALCRECT only measures and changes the rectangle it is given, hence the copy. The
        // background is filled to that measured size, and the text is then drawn with a clear
        // brush over it.
        TRect fond = rect;
        DrawTextW(canvas, AChunk, fond, AFormat | DT_CALCRECT);
        fond.Right = std::min(fond.Right, ARect.Right);
        canvas.FillRect(fond);
        const TColor couleurFond = canvas.Brush().Color();
        canvas.Brush().SetStyle(bsClear);
        TRect zone = rect;
        DrawTextW(canvas, AChunk, zone, AFormat);
        canvas.Brush().SetColor(couleurFond);
      }
    }
    TRect place = rect;
    if (coupe) place.Right -= blanc;
    ANode.FRects.push_back(place);
    if (FDrawOptions.Contient(doViewerMode)) ANode.FTextArray.emplace_back(AChunk);
  }

  int32_t espacement = 0;
  // Justified text needs both passes: measuring counts the chunks, painting widens them.
  // FLinesIndex counts from 1, and the 0 set before the first line gives no spacing. With
  // WordSpacingX at 3 and TmpLineModulo at 2, successive chunks get 4, 4, 3, 3. The remainder is
  // used up here, which is why LayoutNode calls ResetLinesModulo before drawing the same lines
  // again.
  if (THtmlBlock* bloc = ANode.ParentBlock(); bloc != nullptr && bloc->FHAlign == haJustify) {
    if (Mesure()) {
      ++bloc->FWordsCount;
    } else if (bloc->FLinesInfo != nullptr && bloc->FLinesIndex >= 1 && bloc->FLinesIndex <= bloc->FLinesInfo->size()) {
      TypeLineInfo& ligne = (*bloc->FLinesInfo)[bloc->FLinesIndex - 1];
      espacement = ligne.WordSpacingX;
      if (ligne.TmpLineModulo > 0) {
        ++espacement;
        --ligne.TmpLineModulo;
      }
    }
  }

  // Blanks collapse across elements: after a chunk ending with one, a blank opening the next text
  // ("<span>un </span><span> deux</span>") adds no second one.
  FIgnoreSpace = !ANode.FPreStyle && AChunk.back() == u' ';
  // Nothing further on this line could show, so the pen stops at the area's edge rather than at
  // the text's end.
  if (!coupe && cache && APos.X + w > ARect.Right) {
    SetPenX(APos, ARect.Right, AMaxX);
    return TPlacementMorceau::FinDuRun;
  }
  if (tropLarge) {
    SetPenX(APos, ARect.Right, AMaxX);
    ANouvelleLigne = true;
  } else {
    SetPenX(APos, APos.X + w + espacement, AMaxX);
  }
  return TPlacementMorceau::Place;
}

// Turned text is never cut into chunks: it is placed whole, in one box computed from its length,
// its height and the angle.
bool THtmlDocument::LayoutRotatedText(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  TCanvas& canvas = *FCanvas;
  const String& texte = ANode.FClearText;
  const TSize taille = canvas.TextExtent(texte);
  const int32_t cx = taille.cx;
  const int32_t cy = taille.cy;
  // The C++ remainder keeps the sign, so a turn is added before the second one: -90 becomes 270
  // and 450 becomes 90.
  const int32_t angle = ((ANode.FTextAngle % 360) + 360) % 360;
  const double radians = angle * std::numbers::pi / 180;
  // For a text of 100 by 20 at 30 degrees, the box is 107 wide (86.6 + 20) and 70 high (50 + 20).
  int32_t w = Arrondir(std::abs(std::cos(radians)) * cx + cy);
  int32_t h = Arrondir(std::abs(std::sin(radians)) * cx + cy);
  if (APos.X + w > ARect.Right && APos.X > ARect.Left && !NewLine(ARect, APos, AMaxX)) return false;
  // The turned text's starting point inside its box, by quadrant; straight angles leave the box
  // without the text height they do not need.
  int32_t x = APos.X;
  int32_t y = APos.Y;
  // The same 100 by 20 text at 90 degrees starts 20 right of the box's left edge, in a height cut
  // from 120 to 100. At 180 it starts at the bottom right corner of a box 100 wide, and at 270 at
  // the bottom left corner.
  if (angle < 45) {
    x += cy / 2;
  } else if (angle == 45) {
    x += cy / 2;
    w -= cy / 2;
  } else if (angle < 90) {
    x += cy;
  } else if (angle == 90) {
    x += cy;
    h -= cy;
  } else if (angle < 180) {
    x += w;
    y += cy;
  } else if (angle == 180) {
    w -= cy;
    x += w;
    y += cy;
  } else if (angle < 270) {
    x += w - cy;
    y += h;
  } else if (angle == 270) {
    h -= cy;
    x += w - cy;
    y += h;
  } else {
    y += h - cy;
  }
  const TRect boite{APos.X, APos.Y, APos.X + w, APos.Y + h};
  // The box's full width has to be noted here because the pen then advances by one text height
  // only, so what follows may start above or below the slanted text.
  AMaxX = std::max(AMaxX, boite.Left + w);
  SetPenX(APos, boite.Left + cy, AMaxX);
  FLineSize = std::max(FLineSize, h);
  FTextHappened = true;
  if (!Mesure()) {
    ANode.FRects = {boite};
    TFont& police = canvas.Font();
    // ApplyNodeStyle does not set orientation or quality, so both must be put back or the next
    // texts would be turned too. Orientation is in tenths of a degree: 90 is given as -900.
    const int orientation = police.Orientation();
    const TFontQuality qualite = police.Quality();
    // Positive angles turn clockwise on the screen.
    police.SetOrientation(-angle * 10);
    police.SetQuality(fqAntialiased);
    canvas.TextOut(x, y, texte);
    police.SetOrientation(orientation);
    police.SetQuality(qualite);
  }
  return true;
}

// LayoutNode does not apply the style of a break beforehand, so the line is closed with the height
// of the content before it. The rectangle recorded is a strip as high as the line spacing, at the
// pen's height after the move.
bool THtmlDocument::LayoutBreak(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  const bool place = NewLine(ARect, APos, AMaxX);
  ANode.FRects = {TRect{ARect.Left, APos.Y, ARect.Right, APos.Y + FLineSpacingPx}};
  return place;
}

bool THtmlDocument::LayoutRule(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  // The first call ends a line already begun; the second passes over a line for the rule itself.
  if (!EnsureLineStart(ARect, APos, AMaxX) || !NewLine(ARect, APos, AMaxX)) return false;
  // NewLine has just reset the line, so this call also sets FLineSize again, which the height
  // below relies on. With the pen at 48 and a line of 16, no margins and no box height, the rule
  // occupies 32 to 48 and is drawn at 40.
  const int32_t haut = APos.Y - CurrentLineHeight();
  const int32_t margeHaut = ANode.GetMarginTop();
  if (CheckOverflow(APos.Y, APos.Y + margeHaut + ANode.LostBottom(), ARect)) return false;
  const TSize boite = ANode.GetBoxSize(ARect, false);
  const int32_t hauteur = (boite.cy > 0 ? boite.cy : FLineSize) + margeHaut + ANode.LostBottom();
  const TRect rect{ARect.Left, haut, ARect.Right, haut + hauteur};
  if (!Mesure()) {
    ANode.FRects = {rect};
    const int32_t base = ARect.Width();
    const int32_t gaucheMarge = ANode.GetMarginLeft(base);
    const int32_t droiteMarge = ANode.GetMarginRight(base);
    const int32_t largeur = boite.cx;
    int32_t gauche = ARect.Left;
    int32_t droite = ARect.Right;
    // In an area from 0 to 200 with a width of 50, a right margin of 10 alone gives 140 to 190, a
    // left margin of 20 gives 20 to 70, and no margin centres the rule at 75 to 125. Without a
    // width the rule stretches between the margins.
    if (gaucheMarge != 0 || droiteMarge != 0) {
      if (gaucheMarge == 0 && largeur > 0) {
        gauche = ARect.Right - droiteMarge - largeur;
        droite = gauche + largeur;
      } else {
        gauche = ARect.Left + gaucheMarge;
        droite = largeur > 0 ? gauche + largeur : ARect.Right - droiteMarge;
      }
    } else if (largeur > 0) {
      gauche = ARect.Left + (ARect.Width() - largeur) / 2;
      droite = gauche + largeur;
    }
    TCanvas& canvas = *FCanvas;
    const TColor plume = canvas.Pen().Color();
    const int32_t epaisseur = RealDPISize(1);
    const int32_t y = (rect.Top + rect.Bottom) / 2;
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(epaisseur);
    canvas.Pen().SetColor(ANode.ColorFrame());
    canvas.MoveTo(gauche, y);
    canvas.LineTo(droite, y);
    // Etched: the light line under the dark one, its first pixel dark.
    canvas.MoveTo(gauche, y + epaisseur);
    canvas.LineTo(gauche + epaisseur, y + epaisseur);
    canvas.Pen().SetColor(cl3DLight);
    canvas.LineTo(droite, y + epaisseur);
    canvas.Pen().SetColor(plume);
  }
  APos.Y = rect.Bottom;
  return true;
}

// A picture is never split or reduced to fit: it wraps whole or makes the layout fail. A node with
// no usable picture takes no room and succeeds.
bool THtmlDocument::LayoutImage(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  const TGraphic* image = ANode.FPng;
  if (image == nullptr) image = ANode.FJpg.get();
  if (image == nullptr) image = ANode.FBmp.get();
  if (image == nullptr) image = ANode.FWicImg.get();
  // A zero width or height would be a divisor in the proportional sizes below.
  if (image == nullptr || image->Width() <= 0 || image->Height() <= 0) return true;
  const int32_t propreL = image->Width();
  const int32_t propreH = image->Height();
  int32_t w;
  int32_t h;
  // Both sizes given are taken as they are, even if they distort the picture. With one, the other
  // follows the proportions: 400 by 200 shown 100 wide becomes 50 high. The product is computed on
  // 64 bits so that it cannot overflow.
  if (ANode.FWidth > 0 && ANode.FHeight > 0) {
    w = ANode.RealSize(ANode.FWidth);
    h = ANode.RealSize(ANode.FHeight);
  } else if (ANode.FWidth > 0) {
    w = ANode.RealSize(ANode.FWidth);
    h = static_cast<int32_t>(int64_t{propreH} * w / propreL);
  } else if (ANode.FHeight > 0) {
    h = ANode.RealSize(ANode.FHeight);
    w = static_cast<int32_t>(int64_t{propreL} * h / propreH);
  } else if (ANode.FPng != nullptr && ANode.FPng->FUpscaled) {
    // Already enlarged to the screen's resolution.
    w = ANode.RealSize(propreL);
    h = ANode.RealSize(propreH);
  } else {
    w = ANode.RealDPISize(propreL);
    h = ANode.RealDPISize(propreH);
  }
  const int32_t base = ARect.Width();
  const int32_t gauche = ANode.GetMarginLeft(base);
  const int32_t haut = ANode.GetMarginTop();
  const int32_t largeur = w + gauche + ANode.GetMarginRight(base);
  const int32_t hauteur = h + haut + ANode.GetMarginBottom();
  // Compared with the whole area, not the room left on the line: a picture larger than that would
  // fit on no new line either.
  if (largeur > ARect.Width() || hauteur > ARect.Height()) return false;
  if (APos.X + largeur > ARect.Right && !NewLine(ARect, APos, AMaxX)) return false;
  if (CheckOverflow(APos.Y, APos.Y + hauteur, ARect)) return false;
  if (!Mesure()) {
    const TRect rect{APos.X + gauche, APos.Y + haut, APos.X + gauche + w, APos.Y + haut + h};
    ANode.FRects = {rect};
    try {
      if (w == propreL && h == propreH)
        FCanvas->Draw(rect.Left, rect.Top, *image);
      else
        FCanvas->StretchDraw(rect, *image);
    } catch (const std::exception&) {
      // A picture that cannot be drawn leaves its room empty.
    }
  }
  // The pen and the line take the margins into account, while the recorded rectangle holds the
  // picture alone. A blank opening the text that follows is kept, since a picture separates it
  // from any earlier blank.
  SetPenX(APos, APos.X + largeur, AMaxX);
  FLineSize = std::max(FLineSize, hauteur);
  FTextHappened = true;
  FIgnoreSpace = false;
  return true;
}

bool THtmlDocument::LayoutPictogram(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  if (!FCanvas->HandleAllocated()) return true;
  // The pictogram is a square as high as the current text. LayoutNode applies the node's style
  // before and after this routine, which raises the line to that height, so FLineSize is not
  // touched here.
  const int32_t cote = FCurrTxtSize.cy;
  const int32_t base = ARect.Width();
  const int32_t bordure = ANode.GetMaxBorderWidth();
  const int32_t gauche = ANode.GetMarginLeft(base) + ANode.GetPaddingLeft(base) + bordure;
  const int32_t total = gauche + cote + ANode.GetMarginRight(base) + ANode.GetPaddingRight(base) + bordure;
  // The sides count too: a square of 16 with 5 on each side needs an area at least 26 wide,
  // otherwise no line could take it.
  if (ARect.Width() < total) return false;
  if (APos.X + total > ARect.Right && !NewLine(ARect, APos, AMaxX)) return false;
  if (CheckOverflow(APos.Y, APos.Y + cote, ARect)) return false;
  FTextHappened = true;
  FIgnoreSpace = false;
  const TRect carre{APos.X + gauche, APos.Y, APos.X + gauche + cote, APos.Y + cote};
  ANode.FRects = {carre};
  if (!Mesure())
    DessinerPictogramme(*FCanvas, carre, ANode.GetInfoChar(false), taLeftJustify, taAlignTop, ANode.ColorBack());
  SetPenX(APos, APos.X + total, AMaxX);
  return true;
}

}  // namespace orv

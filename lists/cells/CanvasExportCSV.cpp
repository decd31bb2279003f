/*
 * Records what a column draws into one cell and turns it into a joined text, an extent and a cell
 * record. The drawing overrides first let the recording base class act, then pass texts to
 * AjouterTexte and pictures to UpdateRect and AjouterImage. PrepareNextCellExportCSV has to run
 * before each cell is drawn, since texts, extent and HTML state accumulate until it clears them.
 * The export mode decides which of these results are filled.
 */
#include "lists/cells/CanvasExportCSV.h"

#include <algorithm>

#include "foundation/text/Chaine.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/html/EchappementHtml.h"
#include "ui/html/TexteHtml.h"

namespace orv {

namespace {

// Edges that merely touch count as empty: 0..10 and 10..20 meet in 10..10, so UpdateRect treats
// such neighbours as separate.
bool RectVide(const TRect& AR) { return AR.Right <= AR.Left || AR.Bottom <= AR.Top; }

}  // namespace

std::unique_ptr<TCanvasExportCSV> TCanvasExportCSV::CreateCanvas(TCanvas& AReference, int32_t AMargeCellule,
                                                                 int32_t AEspacementImage, TModeExport AMode) {
  return std::unique_ptr<TCanvasExportCSV>(new TCanvasExportCSV(AReference, AMargeCellule, AEspacementImage, AMode));
}

TCanvasExportCSV::TCanvasExportCSV(TCanvas& AReference, int32_t AMargeCellule, int32_t AEspacementImage,
                                   TModeExport AMode)
    : TCanvasEnregistreur(AReference.PixelsPerInch()),
      FModeExport(AMode),
      FReference(AReference),
      FMargeCellule(AMargeCellule),
      FEspacementImage(AEspacementImage) {}

TCanvasExportCSV::~TCanvasExportCSV() = default;

void TCanvasExportCSV::PrepareNextCellExportCSV(const TRect& ARect) {
  FRectCellule = ARect;
  // An empty extent is what tells UpdateRect that the next rectangle is the cell's first, so this
  // reset must go with that of FMinOffset.
  FRect = TRect{};
  FMinOffset = 0;
  FEncodeHtml = false;
  FTexteJoint.clear();
  FTextes.clear();
  FHtml.clear();
  FGraphic.reset();
  FInfoCell = TypeInfosCell();
}

TSize TCanvasExportCSV::AjouterTexte(int32_t AX, int32_t AY, StringView AText) {
  const StringView texte = Rogner(AText);
  if (texte.empty()) return TSize{0, 0};
  TSize taille{0, 0};
  // Once the cell holds HTML, a text is listed with a zero size and leaves the extent unchanged.
  const bool encode = FModeExport == meCalcInfoCell && FEncodeHtml;
  if (!encode) {
    // Measured in this canvas's font, on the reference canvas, whose own font
    // is left as it was.
    TFont garde;
    // The reference canvas is borrowed, so its font is copied aside and put back after the
    // measure.
    garde.Assign(FReference.Font());
    FReference.Font().Assign(Font());
    taille = FReference.TextExtent(texte);
    FReference.Font().Assign(garde);
    if (taille.cx > 0) UpdateRect(TRect{AX, AY, AX + taille.cx, AY + taille.cy});
  }
  // Every text drawn is listed; measuring keeps none for the cell's text.
  FTextes.push_back(TTexteExporte{TPoint{AX, AY}, String(texte), taille});
  if (FModeExport == meCalcSize) return taille;
  if (!FTexteJoint.empty()) FTexteJoint += u' ';
  FTexteJoint += encode ? EncoderEnHtml(texte) : String(texte);
  return taille;
}

void TCanvasExportCSV::AjouterHtml(StringView AHtml) {
  if (FModeExport != meCalcInfoCell) return;
  FInfoCell.CreateHtmlStd(AHtml);
  // The switch happens once per cell. Encoding the joined text again would escape the fragments
  // already in it and double the escapes of earlier texts.
  if (!FEncodeHtml) {
    FTexteJoint = EncoderEnHtml(FTexteJoint);
    FEncodeHtml = true;
  }
  if (!FTexteJoint.empty()) FTexteJoint += u' ';
  FTexteJoint += AHtml;
  FHtml += AHtml;
}

void TCanvasExportCSV::UpdateRect(const TRect& ARect) {
  if (RectVide(FRect)) {
    FRect = ARect;
    FMinOffset = ARect.Left;
    return;
  }
  const TRect inter{std::max(FRect.Left, ARect.Left), std::max(FRect.Top, ARect.Top),
                    std::min(FRect.Right, ARect.Right), std::min(FRect.Bottom, ARect.Bottom)};
  // With FRect 0..30, ARect 10..30 and a "0" 13 high, the right edge becomes 30 + 20 + 13 = 63.
  // The left edge stays where it was.
  if (!RectVide(inter)) {
    // What is drawn over what the cell holds was drawn beside it.
    const int32_t h = FReference.TextHeight(u"0");
    FRect.Right += ARect.Width() + h;
    FRect.Bottom += ARect.Height() - inter.Height();
  } else {
    FRect = TRect{std::min(FRect.Left, ARect.Left), std::min(FRect.Top, ARect.Top), std::max(FRect.Right, ARect.Right),
                  std::max(FRect.Bottom, ARect.Bottom)};
  }
  // Kept apart from FRect.Left, which the overlap case does not move even when ARect starts
  // further left.
  FMinOffset = std::min(FMinOffset, ARect.Left);
}

int32_t TCanvasExportCSV::GetWidth() const {
  if (RectVide(FRect)) return 0;
  // A text 30 wide drawn at 104 in a cell starting at 100, with a margin of 2, gives 30 + 104 -
  // 100 + 2 = 36.
  return FRect.Width() + FMinOffset - FRectCellule.Left + FMargeCellule;
}

String TCanvasExportCSV::GetTexte() const {
  if (FModeExport == meCalcInfoCell && FEncodeHtml) return MarquerTexteHtml(FTexteJoint, FRect.Width());
  return FTexteJoint;
}

void TCanvasExportCSV::FaireTextOut(int AX, int AY, StringView AText) {
  TCanvasEnregistreur::FaireTextOut(AX, AY, AText);
  AjouterTexte(AX, AY, AText);
}

void TCanvasExportCSV::FaireTextRect(const TRect& AR, int AX, int AY, StringView AText) {
  TCanvasEnregistreur::FaireTextRect(AR, AX, AY, AText);
  AjouterTexte(AX, AY, AText);
}

void TCanvasExportCSV::FaireDraw(const TRect& AR, const TGraphic& AGraphic, bool AEtire) {
  TCanvasEnregistreur::FaireDraw(AR, AGraphic, AEtire);
  // The grid hints a drawn picture alone in every mode: it is always kept.
  FGraphic = AGraphic.Cloner();
  // A stretched picture takes the whole of AR. Otherwise its own size counts, plus the spacing on
  // its right: 16 wide at 2 with a spacing of 4 covers 2..22.
  if (AEtire)
    UpdateRect(AR);
  else
    UpdateRect(TRect{AR.Left, AR.Top, AR.Left + AGraphic.Width() + FEspacementImage, AR.Top + AGraphic.Height()});
  if (FModeExport == meCalcSize || FModeExport == meCalcInfoCell) AjouterImage(AGraphic);
}

void TCanvasExportCSV::AjouterImage(const TGraphic& AGraphic) {
  const auto* png = dynamic_cast<const TKBPngImage*>(&AGraphic);
  // Other kinds of picture still count in the extent and in FGraphic, but add no element to the
  // cell record.
  if (!png) return;
  // A picture before any text stands at the cell's left, after one at its right.
  const bool apresTexte = !FTextes.empty();
  FInfoCell.AddElementsToCell({TElementInfo::CreatePng(png->FNomRessource, u"", taVerticalCenter)},
                              apresTexte ? taRightJustify : taLeftJustify);
}

}  // namespace orv

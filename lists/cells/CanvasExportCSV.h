// The canvas a grid draws on when it copies, exports, searches or measures
// cells that their columns draw themselves: it has no device, and per cell
// it keeps the texts written into it (trimmed, with the size they take in
// the font they were written with, measured on a reference canvas), the HTML
// fragments, the last picture drawn, how wide all of it is from the cell's
// left edge (what is drawn over something already drawn counts as drawn
// beside it), and a cell record made of what was drawn. Every call is also
// recorded, as on any recording canvas. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lists/cells/InfosCell.h"
#include "platform/vcl/CanvasEnregistreur.h"

namespace orv {

// meCSV and meInfosCell: the texts only; meCalcSize: the extents only;
// meCalcInfoCell: texts, HTML, pictures and extents, and the cell record.
enum TModeExport : uint8_t { meCSV, meCalcSize, meCalcInfoCell, meInfosCell };

// A text written in the current cell.
struct TTexteExporte {
  TPoint Position;
  String Texte;
  TSize Taille;
};

class TCanvasExportCSV : public TCanvasEnregistreur {
public:
  // AReference (borrowed, outlives the canvas) measures the texts; the
  // margin is added to the width of a cell that holds anything, the spacing
  // after a picture.
  static std::unique_ptr<TCanvasExportCSV> CreateCanvas(TCanvas& AReference, int32_t AMargeCellule,
                                                        int32_t AEspacementImage, TModeExport AMode);
  ~TCanvasExportCSV() override;

  bool HandleAllocated() const override { return false; }

  // Starts the cell of ARect: what the previous cell held is forgotten.
  void PrepareNextCellExportCSV(const TRect& ARect);
  // Keeps AText, trimmed, at (AX, AY) in the current cell (listed in Textes,
  // but no part of the cell's text in meCalcSize; kept HTML-encoded and not
  // measured once the cell holds HTML); its size.
  TSize AjouterTexte(int32_t AX, int32_t AY, StringView AText);
  // Keeps an HTML fragment (meCalcInfoCell only): the cell becomes an HTML
  // cell and the texts before it are HTML-encoded.
  void AjouterHtml(StringView AHtml);
  // Widens the cell's recorded extent by ARect: beside what it holds when
  // ARect overlaps it (plus the height of "0"), around both otherwise.
  void UpdateRect(const TRect& ARect);
  // How wide what the cell holds is from its left edge, with the cell's
  // margin; 0 when it holds nothing.
  int32_t GetWidth() const;
  // The cell's text: its texts in the order written, joined by one blank;
  // marked as HTML when the cell holds HTML; empty in meCalcSize.
  String GetTexte() const;
  const std::vector<TTexteExporte>& Textes() const { return FTextes; }
  const String& Html() const { return FHtml; }
  // The cell record made of what was drawn (meCalcInfoCell).
  const TypeInfosCell& InfoCell() const { return FInfoCell; }
  // The recorded extent of the current cell.
  const TRect& RectEnregistre() const { return FRect; }

  TModeExport FModeExport;
  // The last picture drawn in the current cell; nil when none.
  std::shared_ptr<const TGraphic> FGraphic;

protected:
  void FaireTextOut(int AX, int AY, StringView AText) override;
  void FaireTextRect(const TRect& AR, int AX, int AY, StringView AText) override;
  void FaireDraw(const TRect& AR, const TGraphic& AGraphic, bool AEtire) override;

private:
  TCanvasExportCSV(TCanvas& AReference, int32_t AMargeCellule, int32_t AEspacementImage, TModeExport AMode);

  void AjouterImage(const TGraphic& AGraphic);

  TCanvas& FReference;
  int32_t FMargeCellule;
  int32_t FEspacementImage;
  TRect FRectCellule;
  TRect FRect;  // what the cell holds; empty at the start of a cell
  int32_t FMinOffset = 0;
  bool FEncodeHtml = false;
  String FTexteJoint;
  std::vector<TTexteExporte> FTextes;
  String FHtml;
  TypeInfosCell FInfoCell;
};

}  // namespace orv

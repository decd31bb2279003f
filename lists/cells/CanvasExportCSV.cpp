#include "lists/cells/CanvasExportCSV.h"

#include <algorithm>

#include "foundation/text/Chaine.h"

namespace orv {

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
  FDroite = ARect.Left;
  FContenu = false;
  FTextes.clear();
  FHtml.clear();
  FGraphic.reset();
}

TSize TCanvasExportCSV::AjouterTexte(int32_t AX, int32_t AY, StringView AText) {
  const StringView texte = Rogner(AText);
  if (texte.empty()) return TSize{0, 0};
  // Measured in this canvas's font, on the reference canvas, whose own font
  // is left as it was.
  TFont garde;
  garde.Assign(FReference.Font());
  FReference.Font().Assign(Font());
  const TSize taille = FReference.TextExtent(texte);
  FReference.Font().Assign(garde);
  FTextes.push_back(TTexteExporte{TPoint{AX, AY}, String(texte), taille});
  FDroite = std::max(FDroite, AX + taille.cx);
  FContenu = true;
  return taille;
}

void TCanvasExportCSV::AjouterHtml(StringView AHtml) {
  if (FModeExport != meCalcInfoCell && FModeExport != meInfosCell) return;
  FHtml += AHtml;
  FContenu = true;
}

void TCanvasExportCSV::UpdateRect(const TRect& ARect) {
  FDroite = std::max(FDroite, ARect.Right);
  FContenu = true;
}

int32_t TCanvasExportCSV::GetWidth() const { return FContenu ? FDroite - FRectCellule.Left + FMargeCellule : 0; }

String TCanvasExportCSV::GetTexte() const {
  String texte;
  for (const TTexteExporte& t : FTextes) {
    if (!texte.empty()) texte += u' ';
    texte += t.Texte;
  }
  return texte;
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
  FGraphic = AGraphic.Cloner();
  FDroite = std::max(FDroite, AR.Right + FEspacementImage);
  FContenu = true;
}

}  // namespace orv

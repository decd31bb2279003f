/*
 * Sizes and records report pages that go to no printer. The pixel size comes from the document
 * format of the options, scaled from the screen's resolution to that of the pages, and
 * NouvellePage opens a recording of that size. Whether the report had a printer is noted once at
 * construction and decides which resolution is used for pages and fonts.
 */
#include "printing/cibles/CibleRapportImage.h"

#include <utility>

#include "platform/vcl/CanvasEnregistreur.h"
#include "printing/rapport/Rapport.h"

namespace orv {

// Returns a reference to the one shared value: assigning through it changes the pages that all
// image targets make afterwards.
TSize& ResolutionImage() {
  static TSize resolution{600, 600};
  return resolution;
}

bool& PolicesImageA600() {
  static bool a600 = false;
  return a600;
}

TCibleRapportImage::TCibleRapportImage(TRapport& ARapport)
    : TCibleRapport(ARapport),
      FRapportImage(ARapport),
      FAvecReferenceImprimante(ARapport.PrinterHandle().has_value()) {}

TSize TCibleRapportImage::GetResolution() {
  if (FAvecReferenceImprimante) {
    // The printer is asked again at each call; if it has gone since construction, the shared image
    // resolution takes over.
    if (const std::optional<TSize> imprimante = FRapportImage.PrinterHandle()) return *imprimante;
  }
  return ResolutionImage();
}

TSize TCibleRapportImage::GetTaillePage() {
  const TRenduImage& rendu = OptionsImage().RenduImage();
  TSize taille = rendu.TailleDocumentPixel();
  // A custom format already states its own width and height, so landscape leaves it as it is.
  if (FRapportImage.Options().Orientation == poLandscape && rendu.FormatDocument() != impPersonnalise) {
    std::swap(taille.cx, taille.cy);
  }
  const TSize ecran = TConvertisseurUnitesImp::PixelsPerInchScreen();
  const TSize resolution = GetResolution();
  // Example: 960 pixels on a 96 dots per inch screen are 10 inches, hence 6000 pixels at 600.
  return TSize{MulDiv(taille.cx, resolution.cx, ecran.cx), MulDiv(taille.cy, resolution.cy, ecran.cy)};
}

void TCibleRapportImage::GetTaillePapier(TSize& ATaille) {
  ATaille = GetTaillePage();
  Rapport().SetTaillePage(ATaille);
}

void TCibleRapportImage::PreparerImpression() {
  Rapport().SetTaillePapier(OptionsImage().RenduImage().TailleDocumentMM());
}

void TCibleRapportImage::LireParametresPeripherique(bool& AFormatChange) {
  // There is no device whose paper could differ from the options, so no change is reported.
  AFormatChange = false;
  PreparerImpression();
}

TSize TCibleRapportImage::TaillePapierOrientee(TPrinterOrientation AOrientation) const {
  TSize taille = static_cast<const TOptionsCibleImage&>(Options()).RenduImage().TailleDocumentMM();
  if (AOrientation == poLandscape) std::swap(taille.cx, taille.cy);
  return taille;
}

void TCibleRapportImage::ChangerOrientation(TPrinterOrientation AOrientation) {
  Rapport().SetTaillePapier(TaillePapierOrientee(AOrientation));
}

int TCibleRapportImage::ResolutionPolicesEcran() {
  return PolicesImageA600() ? 600 : TConvertisseurUnitesImp::PixelsPerInchScreen().cy;
}

void TCibleRapportImage::NouvellePage(std::unique_ptr<TMetafile>& AMetafile, std::unique_ptr<TCanvas>& ACanvas) {
  // The page keeps its pixels at the pages' resolution; its fonts are measured against the
  // printer, or against the screen.
  const TSize taille = GetTaillePage();
  AMetafile = std::make_unique<TMetafile>();
  AMetafile->SetWidth(taille.cx);
  AMetafile->SetHeight(taille.cy);
  const int resolution = FAvecReferenceImprimante ? GetResolution().cy : ResolutionPolicesEcran();
  ACanvas = std::make_unique<TMetafileCanvas>(*AMetafile, resolution);
}

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapportImage::CreerConvertisseur() {
  return std::make_unique<TConvertisseurUnitesImp>(ghcImprimante);
}

}  // namespace orv

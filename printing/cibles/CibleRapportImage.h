// The target of pages that are not printed: recorded pages sized from a document format (A5, A4,
// A3 or a custom size) and measured against the printer when the report had one, else against the
// screen. It is the base of the PDF targets and serves as is where pages are only shown.
#pragma once

#include <memory>

#include "printing/options/CibleRapport.h"
#include "printing/options/OptionsCible.h"

namespace orv {

class TRapport;

// The resolution of image pages (600 x 600 at start) and whether pages measured against the
// screen get fonts at 600 dots per inch (off at start); shared by the image targets.
TSize& ResolutionImage();
bool& PolicesImageA600();

class TCibleRapportImage : public TCibleRapport {
  ORV_CLASSE(TCibleRapportImage, TCibleRapport)
public:
  explicit TCibleRapportImage(TRapport& ARapport);

  // The report had a printer when the target was made.
  bool AvecReferenceImprimante() const { return FAvecReferenceImprimante; }
  TOptionsCibleImage& OptionsImage() { return static_cast<TOptionsCibleImage&>(Options()); }
  TRapport& RapportImage() const { return FRapportImage; }

  // Dots per inch of the pages.
  virtual TSize GetResolution();
  // The document format in pixels of GetResolution (landscape turns the fixed formats).
  TSize GetTaillePage() override;
  void GetTaillePapier(TSize& ATaille) override;
  void PreparerImpression() override;
  void LireParametresPeripherique(bool& AFormatChange) override;
  void ChangerOrientation(TPrinterOrientation AOrientation) override;
  void NouvellePage(std::unique_ptr<TMetafile>& AMetafile, std::unique_ptr<TCanvas>& ACanvas) override;
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur() override;
  // Nothing to output.
  bool Lancer() override { return false; }

protected:
  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCibleImage>(); }
  // The font resolution of a page measured against the screen.
  virtual int ResolutionPolicesEcran();
  // The paper of the format in tenths of a millimetre, turned for landscape.
  TSize TaillePapierOrientee(TPrinterOrientation AOrientation) const;

private:
  TRapport& FRapportImage;
  bool FAvecReferenceImprimante;
};

}  // namespace orv

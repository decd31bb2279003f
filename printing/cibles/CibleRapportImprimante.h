// The printer target: prints a report's pages on the current printer, one print job per document
// (or one for all), within the page range, asking first when the page count passes the alert
// limit. The job's settings (copies, collate, colour, paper, orientation) are a record of the
// target prepared from the options before the pages are made; nothing of the printer itself is
// changed, so releasing the printout has nothing to put back.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/Printers.h"
#include "printing/options/CibleRapport.h"
#include "printing/options/OptionsCible.h"

namespace orv {

class TRapport;

class TCibleRapportImprimante : public TCibleRapport {
  ORV_CLASSE(TCibleRapportImprimante, TCibleRapport)
public:
  explicit TCibleRapportImprimante(TRapport& ARapport);

  TOptionsCibleImprimante& OptionsImprimante() { return static_cast<TOptionsCibleImprimante&>(Options()); }
  // The settings of the next job.
  TParametresImprimante& Parametres() { return FParametres; }

  // The printable part of the page in the printer's pixels; (0, 0) when the printer cannot say.
  TSize GetTaillePage() override;
  void GetTaillePapier(TSize& ATaille) override;
  void NouvellePage(std::unique_ptr<TMetafile>& AMetafile, std::unique_ptr<TCanvas>& ACanvas) override;
  void PreparerImpression() override;
  void LibererImpression() override;
  void ChangerOrientation(TPrinterOrientation AOrientation) override;
  void LireParametresPeripherique(bool& AFormatChange) override;
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur() override;
  bool EstNoirEtBlanc() override { return OptionsImprimante().NoirEtBlanc(); }
  bool EstLisibiliteNoirEtBlanc() override { return OptionsImprimante().LisibiliteNoirEtBlanc(); }
  // Prints the documents; False when the range holds no page.
  bool Lancer() override;
  // Whether a document is printed (one per resource).
  virtual bool AccepteDocument(const TDocument&) { return true; }

  // The paper kept for a choice: the choice when the list is empty or holds it, else A4 when
  // listed, else the first paper.
  static int16_t PapierRetenu(int16_t AChoix, const std::vector<TOptionsCibleImprimante::TypePapier>& APapiers);

protected:
  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCibleImprimante>(); }
  void ApresCreation() override;

private:
  bool ImprimerDocument(const TDocument& ADocument, int APremiere, int ADerniere, StringView ATitre);
  int ResolutionPages();

  TParametresImprimante FParametres;
  bool FPrepare = false;
};

}  // namespace orv

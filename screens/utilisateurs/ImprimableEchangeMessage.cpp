/*
 * Lays out an HTML letter through a report and saves the result as a PDF. GenererPdf sets up a
 * local report with a PDF target, adds the printable that draws the letter, generates the pages,
 * then fetches the document as bytes and writes them to the given file. The printable draws the
 * letter in one block, after which its done flag is set.
 */
#include "screens/utilisateurs/ImprimableEchangeMessage.h"

#include <memory>

#include "platform/rtl/FileStream.h"
#include "printing/cibles/CibleRapportPDF.h"
#include "printing/rapport/Rapport.h"
#include "system/windows/ProcessusExternes.h"
#include "ui/html/DocumentHtml.h"

namespace orv {

namespace {

constexpr double kMargeLateraleCm = 2.0;

}  // namespace

void TImprimableEchangeMessage::Executer() {
  // Cleared before the base run, or a printable already drawn once would still answer EstTermine
  // with true.
  FImprime = false;
  TImprimable::Executer();
}

bool TImprimableEchangeMessage::ImprimerBloc(TBlocImpression& ABloc, bool) {
  if (ABloc.Canvas() == nullptr) return false;
  THtmlDocument document;
  document.SetHTMLString(FHtml);
  TypeDrawErrors erreurs;
  document.Draw(*ABloc.Canvas(), ABloc.GetLignes(0, ABloc.NbLignesLibres()), {}, erreurs);
  return erreurs.EstVide();
}

void TGenerateurPdfHtmlRapport::GenererPdf(StringView ANomDuJob, StringView AHtml, StringView AFichier) {
  TRapport rapport;
  auto cible = CreerCibleRapport<TCibleRapportPDF>(rapport);
  TCibleRapportPDF& pdf = *cible;
  rapport.ListeCibles().AjouterCible(std::move(cible), impCiblePDF);
  rapport.SetCibleRapport(&pdf, impCiblePDF);
  pdf.GetOptionsPDF().SetConfirmationRepertoire(false);
  pdf.GetOptionsPDF().SetOuvertureFichier(true);
  TOptionsRapport& options = rapport.Options();
  options.Orientation = poPortrait;
  options.AvecNomEtab = true;
  options.AvecPage = false;
  options.MargesPage.SetGauche(kMargeLateraleCm);
  options.MargesPage.SetDroite(kMargeLateraleCm);
  options.NomDuJob = String(ANomDuJob);
  CreerImprimable<TImprimableEchangeMessage>(rapport, AHtml);

  // The pages of the report's PDF target, written into the file prepared for them rather than
  // into one named after the job: that file's folder and mode keep the letter private.
  struct Liberation {
    TRapport& Rapport;
    // Declared after rapport, so it is destroyed first and the pages are released while the report
    // still exists, even when a later step throws.
    ~Liberation() { Rapport.LibererPages(); }
  } liberation{rapport};
  rapport.GenererPages();
  rapport.ValiderGenerationPage();
  const std::unique_ptr<TBytesStream> flux = GenererStreamPDFDocument(rapport, pdf.Documents().DocumentUnique(), false);
  {
    TFileStream fichier{String(AFichier), fmOpenWrite};
    const TBytes octets = flux->Bytes();
    fichier.WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
    // Opening for writing keeps the old length: 3000 bytes written over a 5000-byte file would
    // leave 2000 stale ones without this cut.
    fichier.SetSize(static_cast<int64_t>(octets.size()));
  }
  if (pdf.GetOptionsPDF().OuvertureFichier())
    LancerProcessusExterne(AFichier, u"", u"", u"open", false, AffichageFenetreNormale, true);
}

}  // namespace orv

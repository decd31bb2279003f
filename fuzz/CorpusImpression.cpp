/*
 * Produces the starting XML of the print options by filling four option objects and serialising
 * each through its own property writer, so the seeds follow the format as the options change.
 */
#include "fuzz/CorpusImpression.h"

#include "foundation/properties/SauvegardeurXML.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Stream.h"
#include "printing/options/OptionsCible.h"
#include "printing/options/OptionsRapport.h"

namespace orv::fuzz {

namespace {

template <class T>
std::pair<std::string, std::string> Graine(const std::string& ANom, const T& AOptions) {
  // The options pass through a property tree first, as EcrireXML takes the tree and not the
  // options.
  TProprietes arbre;
  AOptions.EcrireProps(arbre);
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"Options");
  TSauvegardeurXML::EcrireXML(&arbre, document->documentElement());
  TBytesStream flux;
  document->saveToStream(flux);
  const TBytes& octets = flux.Bytes();
  // The bytes belong to the local stream, so they are copied out by range, which also keeps their
  // exact length.
  return {ANom, std::string(octets.begin(), octets.end())};
}

}  // namespace

std::vector<std::pair<std::string, std::string>> GrainesOptionsImpression() {
  TOptionsRapport rapport;
  rapport.Pied = {u"Établissement", u"Ligne 2"};
  TOptionsImprimable imprimable;
  imprimable.IdentModelePied = 3;
  TOptionsCibleImprimante imprimante;
  imprimante.SetFormatPapier(256);
  TOptionsCiblePDF pdf;
  pdf.SetPDFMotDePasse(u"ancien");
  return {Graine("rapport", rapport), Graine("imprimable", imprimable), Graine("imprimante", imprimante),
          Graine("pdf", pdf)};
}

}  // namespace orv::fuzz

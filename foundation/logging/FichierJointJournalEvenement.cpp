/*
 * Writes the attachment by asking the source for its journal document and saving it; a missing
 * source, a missing document or an exception gives false.
 */
#include "foundation/logging/FichierJointJournalEvenement.h"

#include "foundation/text/XMLUtils.h"

namespace orv {

bool TPieceJointeJournalEvenement::EcrireContenu(TStream& AFlux) {
  try {
    Ref<IDOMDocument> document = FSource ? FSource->GetDocumentJournal({}, 0) : nullptr;
    if (!document) return false;
    TXMLUtils::SauverDocument(document, AFlux, true);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace orv

/*
 * Turns the text answers of a server's journal service into XML documents, asking the security
 * cache for the service at each request rather than keeping it.
 */
#include "screens/parametres/SourceJournalSecurite.h"

namespace orv {

namespace {

Ref<IDOMDocument> DocumentDeTexte(const String& ATexte) {
  if (ATexte.empty()) return nullptr;
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  // A text that fails to parse gives null, like an empty one, so callers have a single case to
  // test.
  return document->loadxml(ATexte) ? document : nullptr;
}

}  // namespace

Ref<IDOMDocument> TSourceJournalSecurite::GetDocumentJournal(const TypeCategories& ACategories, int AIndiceJournal) {
  Ref<IServiceFournisseurJournalEvenements> service;
  if (!FCache->GetServiceJournal(service)) return nullptr;
  return DocumentDeTexte(service->GetJournal(ACategories, AIndiceJournal));
}

Ref<IDOMDocument> TSourceJournalSecurite::GetDocumentExtraction(const std::vector<String>& ADescripteur) {
  Ref<IServiceFournisseurJournalEvenements> service;
  if (!FCache->GetServiceJournal(service)) return nullptr;
  return DocumentDeTexte(service->GetExtractionJournal(ADescripteur));
}

}  // namespace orv

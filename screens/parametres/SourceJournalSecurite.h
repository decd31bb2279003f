// The journal source of a server's security settings: the pages of the server's event journal,
// asked of its journal service over the connection of the server's security cache. Without that
// connection or service, or for a text that is no XML document, there is no page (the viewer then
// shows nothing). GUI thread only (the calls block).
#pragma once

#include "administration/extensions/GestionCacheParametresSecurite.h"
#include "foundation/logging/AdminServeurJournalEvenement.h"

namespace orv {

class TSourceJournalSecurite : public TObjetInterfacable, public ISourceJournalEvenements {
  ORV_CLASSE(TSourceJournalSecurite, TObjetInterfacable, ISourceJournalEvenements)
public:
  // ACache must outlive the source.
  explicit TSourceJournalSecurite(TGestionCacheParametresSecurite& ACache)
      : TObjetInterfacable(true), FCache(&ACache) {}

  Ref<IDOMDocument> GetDocumentJournal(const TypeCategories& ACategories, int AIndiceJournal) override;
  Ref<IDOMDocument> GetDocumentExtraction(const std::vector<String>& ADescripteur) override;

private:
  TGestionCacheParametresSecurite* FCache;
};

}  // namespace orv

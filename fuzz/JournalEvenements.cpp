// A page of a server's event journal as the journal viewer reads it: whatever the text, loading
// either gives rows or raises the viewer's error for a page of too many events (never a crash),
// each row's category is one the viewer knows or empty, and a second loading of the same page adds
// nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/DeclarerClasses.h"
#include "platform/rtl/String.h"
#include "screens/parametres/TableAffEvenement.h"

namespace {

using namespace orv;

class TSourcePageFuzz : public TObjetInterfacable, public ISourceJournalEvenements {
  ORV_CLASSE(TSourcePageFuzz, TObjetInterfacable, ISourceJournalEvenements)
public:
  explicit TSourcePageFuzz(Ref<IDOMDocument> ADocument) : TObjetInterfacable(true), FDocument(std::move(ADocument)) {}
  Ref<IDOMDocument> GetDocumentJournal(const TypeCategories&, int) override { return FDocument; }
  Ref<IDOMDocument> GetDocumentExtraction(const std::vector<String>&) override { return nullptr; }

private:
  Ref<IDOMDocument> FDocument;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  static const bool declare = [] {
    DeclarerClassesFondation();
    return true;
  }();
  (void)declare;
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  if (!document->loadxml(UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille)))) return 0;
  TTableAffEvenement table(Ref<ISourceJournalEvenements>(Creer<TSourcePageFuzz>(document).get()), {}, {}, nullptr,
                           [] { return 46083.0; });
  try {
    table.AfficherLesPremiersEvenements();
  } catch (const Exception&) {
    return 0;
  }
  const int32_t nombre = table.NombreEvenementsVisibles();
  for (const String& categorie : table.GetCategories()) {
    bool connue = categorie.empty();
    for (const StringView code : {u"HIST", u"TRACE", u"RlBC", u"ANTIVIRUS", u"APPLICATION", u"ARCHIVAGE", u"BASE",
                                  u"EXPORT", u"IMPORT", u"SAUVEGARDE", u"SECURITE", u"SNAPSHOT"})
      connue = connue || categorie == TTableAffEvenement::LibelleCategorie(code);
    if (!connue) std::abort();
  }
  table.Raffraichir();
  if (table.NombreEvenementsVisibles() != nombre) std::abort();
  return 0;
}

/*
 * Serves journal pages straight from a folder, holding only the folder's path. The files are
 * opened at each call, so a page added or changed while the server runs is seen by the next
 * request. The categories asked for are logged but do not filter the text.
 */
#include "tests/peers/ServiceFournisseurJournalEvenementsFaux.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "administration/extensions/ServiceFournisseurJournalEvenements.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {

namespace {

class TServiceFournisseurJournalEvenementsFaux : public TServiceInvocable, public IServiceFournisseurJournalEvenements {
  ORV_CLASSE(TServiceFournisseurJournalEvenementsFaux, TServiceInvocable, IServiceFournisseurJournalEvenements)
public:
  TServiceFournisseurJournalEvenementsFaux(TListeProxiesServicesInvocables& AListe, std::string ADossier)
      : TServiceInvocable(true, AListe), FDossier(std::move(ADossier)) {}

  String GetJournal(const std::vector<String>& ACategories, int32_t AIndiceJournal) override {
    std::string categories;
    // The comma goes in only once the text is non-empty: "A" and "B" give "A,B". An empty list is
    // logged as "-" so the page number stays the third word.
    for (const String& categorie : ACategories) categories += (categories.empty() ? "" : ",") + UTF8Encode(categorie);
    std::printf("journal GetJournal %s %d\n", categories.empty() ? "-" : categories.c_str(), AIndiceJournal);
    std::fflush(stdout);
    // A negative index is answered with an empty text and no file is tried.
    if (AIndiceJournal < 0) return {};
    // Index 0 reads "page0.xml". Binary mode keeps the line ends as they are in the file. A
    // missing or unreadable page gives an empty text, not an error.
    std::ifstream fichier(FDossier + "/page" + std::to_string(AIndiceJournal) + ".xml", std::ios::binary);
    if (!fichier) return {};
    std::ostringstream texte;
    texte << fichier.rdbuf();
    return UTF8ToString(texte.str());
  }
  String GetExtractionJournal(const std::vector<String>&) override {
    std::printf("journal GetExtractionJournal\n");
    std::fflush(stdout);
    return {};
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(
        true, InfoServiceInvocable<IServiceFournisseurJournalEvenements>(), kTypeClientTous, false));
  }

private:
  std::string FDossier;
};

}  // namespace

void PublierServiceFournisseurJournalEvenementsFaux(TListeProxiesServicesInvocables& AListe,
                                                    const std::string& ADossier) {
  DeclarerInterfacesFournisseurJournalEvenements();
  Creer<TServiceFournisseurJournalEvenementsFaux>(AListe, ADossier);
}

}  // namespace orv

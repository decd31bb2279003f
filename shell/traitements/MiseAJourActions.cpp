#include "shell/traitements/MiseAJourActions.h"

#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/InstanceGlobale.h"
#include "platform/vcl/ActnList.h"

namespace orv {

void TServiceMiseAJourActions::Ajouter(TActionList& AListe) {
  if (!Contient(AListe)) FListes.push_back(&AListe);
}

void TServiceMiseAJourActions::Enlever(TActionList& AListe) {
  const auto trouve = std::find(FListes.begin(), FListes.end(), &AListe);
  if (trouve != FListes.end()) FListes.erase(trouve);
}

bool TServiceMiseAJourActions::Contient(const TActionList& AListe) const {
  return std::find(FListes.begin(), FListes.end(), &AListe) != FListes.end();
}

bool TServiceMiseAJourActions::Executer() {
  const std::vector<TActionList*> instantane = FListes;
  for (TActionList* liste : instantane) {
    // An update may free a window, and its list with it (which leaves first): only lists still
    // registered are touched.
    if (!Contient(*liste)) continue;
    try {
      liste->UpdateActions();
    } catch (const Exception&) {
      // The next list still shows its state.
    }
  }
  return true;
}

namespace {

struct TMiseAJourActions {
  Ref<TServiceMiseAJourActions> Service = Creer<TServiceMiseAJourActions>(true);
  TMiseAJourActions() { TServicesApplication::Ajouter(Service, dsiIdle, psiIndifferent, true); }
  ~TMiseAJourActions() { TServicesApplication::Enlever(Service); }
  TMiseAJourActions(const TMiseAJourActions&) = delete;
  TMiseAJourActions& operator=(const TMiseAJourActions&) = delete;
};

TInstanceGlobale<TMiseAJourActions> gMiseAJourActions;

}  // namespace

void TSingletonMiseAJourActions::Ajouter(TActionList& AListe) {
  gMiseAJourActions
      .Obtenir([] {
        EnregistrerFinaliseur<TSingletonMiseAJourActions>(cfFinalisationPrecoce);
        return std::make_unique<TMiseAJourActions>();
      })
      .Service->Ajouter(AListe);
}

void TSingletonMiseAJourActions::Enlever(TActionList& AListe) {
  if (TMiseAJourActions* miseAJour = gMiseAJourActions.Existante()) miseAJour->Service->Enlever(AListe);
}

void TSingletonMiseAJourActions::Finaliser() { gMiseAJourActions.Liberer(); }

}  // namespace orv

#include "shell/traitements/MiseAJourActions.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/InstanceGlobale.h"
#include "platform/vcl/ActnList.h"

namespace orv {

void TServiceMiseAJourActions::Ajouter(TActionList& AListe) { FListes.Ajouter(AListe); }

void TServiceMiseAJourActions::Enlever(TActionList& AListe) { FListes.Retirer(AListe); }

bool TServiceMiseAJourActions::Contient(const TActionList& AListe) const { return FListes.Contient(AListe); }

bool TServiceMiseAJourActions::Executer() {
  // An update may free a window, and its list with it (which leaves first), and make another: only
  // the lists registered before the pass and still registered are touched.
  FListes.Parcourir([](TActionList& AListe) {
    try {
      AListe.UpdateActions();
    } catch (const Exception&) {
      // The next list still shows its state.
    }
  });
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

#include "comm/channels/ThreadCommunication.h"

namespace orv {

void TParamCommandeTraiterActions::TraiterFinOperation(int, uint32_t) { FThread.TraiterActions(); }

void TDelegueAvecPileActions::EmpilerAction(std::unique_ptr<TObjetEmpilable> AAction) {
  FThread.EmpilerAction(std::move(AAction));
}

TThreadCommunication::TThreadCommunication(const Ref<IReveilThread>& AReveilThreadService,
                                           Ref<IPointDAttacheCanauxCommunication> APointDAttache,
                                           Ref<IAbonneCommunication> AAbonneCommunication,
                                           bool AEncapsulerMessagesEnModeFlux)
    : TKBThread(AReveilThreadService, false), FAbonneCommunication(AAbonneCommunication) {
  FSequenceur = std::make_unique<TSequenceurCommunication>(std::move(APointDAttache), std::move(AAbonneCommunication),
                                                           AEncapsulerMessagesEnModeFlux);
  FSequenceur->SetParamCommandes(std::make_unique<TParamCommandeTraiterActions>(*this));
  FProxySequenceur = std::make_unique<TProxySequenceurCommunication>(
      Ref<IAvecPileActionsSequenceurCommunication>(Creer<TDelegueAvecPileActions>(*this)));
}

TThreadCommunication::~TThreadCommunication() {
  // The thread uses the fields below: it must be over before they go.
  if (!Finished()) EmpilerAction(std::make_unique<TActionDemanderArret>(true));
  WaitFor();
  if (FAbonneCommunication) {
    {
      std::lock_guard verrou(FSectionCritique);
      FPileInterne.TransfererDepuis(FPileExterne);
    }
    std::unique_ptr<TObjetEmpilable> action;
    while (FPileInterne.TryDepiler(action)) {
      static_cast<TActionSequenceurCommunication&>(*action).Annuler(*FAbonneCommunication);
      action.reset();
    }
  }
  FProxySequenceur.reset();
  FSequenceur->DetruireParamCommandes();
  FSequenceur.reset();
}

void TThreadCommunication::EmpilerAction(std::unique_ptr<TObjetEmpilable> AAction) {
  bool etaitVide;
  {
    std::lock_guard verrou(FSectionCritique);
    etaitVide = FPileExterne.EstVide();
    FPileExterne.Empiler(std::move(AAction));
  }
  if (etaitVide) {
    FNombreReveils.fetch_add(1, std::memory_order_relaxed);
    FSequenceur->SignalerCommandes();
  }
}

void TThreadCommunication::TraiterActions() {
  {
    std::lock_guard verrou(FSectionCritique);
    FPileInterne.TransfererDepuis(FPileExterne);
  }
  std::unique_ptr<TObjetEmpilable> action;
  while (FPileInterne.TryDepiler(action)) {
    // Freed also when it raises; the exception then ends the sequencer's loop.
    std::unique_ptr<TObjetEmpilable> courante = std::move(action);
    static_cast<TActionSequenceurCommunication&>(*courante).Executer(*FSequenceur);
  }
}

void TThreadCommunication::Execute() { FSequenceur->Derouler(); }

}  // namespace orv

/*
 * Holds two lists of borrowed message boxes, those waiting and those whose modal loop is running.
 * Each box is paired with a weak life token, so that a freed one is noticed before it is touched.
 * Executer drains the waiting list through Depiler and AfficherMaintenant, unless a listed box is
 * still visible. The singleton creates the queue on first use and registers it for idle time, and
 * Finaliser undoes both.
 */
#include "ui/messages/PileMessagesEnAttente.h"

#include "platform/rtl/Exceptions.h"
#include "ui/forms/ServicesFichesConsole.h"
#include "ui/messages/KBMessages.h"

namespace orv {

void TPileMessagesEnAttente::Empiler(TKBCustomMessage& ABoite) { FFile.push_back({&ABoite, ABoite.JetonVie()}); }

TKBCustomMessage* TPileMessagesEnAttente::Depiler() {
  while (!FFile.empty()) {
    const Entree entree = FFile.front();
    FFile.pop_front();
    if (entree.Vivante()) return entree.Boite;
  }
  return nullptr;
}

void TPileMessagesEnAttente::AfficherMaintenant(TKBCustomMessage& ABoite) {
  FAffiches.push_back({&ABoite, ABoite.JetonVie()});
  struct Retrait {
    // Popping in a destructor keeps the list of shown boxes balanced even when ShowModal throws.
    // Modal calls nest, so the last entry is the one this call pushed.
    std::vector<Entree>& Affiches;
    ~Retrait() { Affiches.pop_back(); }
  } retrait{FAffiches};
  ABoite.ShowModal();
}

void TPileMessagesEnAttente::AfficherTout() {
  while (TKBCustomMessage* boite = Depiler()) AfficherMaintenant(*boite);
}

TKBCustomMessage* TPileMessagesEnAttente::DernierAfficheVisible() const {
  // Life is tested before Visible because a box can be freed while its entry is still listed;
  // reading the pointer first would touch freed memory.
  for (auto it = FAffiches.rbegin(); it != FAffiches.rend(); ++it)
    if (it->Vivante() && it->Boite->Visible()) return it->Boite;
  return nullptr;
}

bool TPileMessagesEnAttente::Executer() {
  if (!DernierAfficheVisible()) AfficherTout();
  return true;
}

TPileMessagesEnAttente& TSingletonPileMessagesEnAttente::Pile() {
  return *FPile.Obtenir([] {
    EnregistrerFinaliseur<TSingletonPileMessagesEnAttente>(cfFinalisationPrecoce);
    auto pile = std::make_unique<Ref<TPileMessagesEnAttente>>(Creer<TPileMessagesEnAttente>(true));
    try {
      TServicesApplication::Ajouter(Ref<IServiceKerbel>(*pile), dsiIdle, psiEnPremier, true);
    } catch (const Exception&) {
      // The application is stopping: the boxes asked for now still open
      // through Afficher, only the idle step is gone.
    }
    return pile;
  });
}

TPileMessagesEnAttente* TSingletonPileMessagesEnAttente::PileExistante() {
  const Ref<TPileMessagesEnAttente>* pile = FPile.Existante();
  return pile ? pile->get() : nullptr;
}

void TSingletonPileMessagesEnAttente::Finaliser() {
  std::unique_ptr<Ref<TPileMessagesEnAttente>> pile = FPile.Retirer();
  if (pile && *pile) TServicesApplication::Enlever(Ref<IServiceKerbel>(*pile));
}

bool EstMessageAffiche() {
  const TPileMessagesEnAttente* pile = TSingletonPileMessagesEnAttente::PileExistante();
  return pile && pile->ContientAffiche();
}

void InstallerQuestionMessageEnAttente(TServicesFichesConsole& AServices) {
  AServices.DefinirQuestionMessageEnAttente(&EstMessageAffiche);
}

}  // namespace orv

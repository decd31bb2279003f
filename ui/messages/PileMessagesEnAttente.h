// The pending-message queue: the stackable message boxes asked for while
// another message is on screen wait here, first in first out, and an idle
// application service shows them one after the other as soon as none is
// visible. The controller client's state machine asks EstMessageAffiche
// before it opens anything. GUI thread only; the idle step is not re-entered
// by the modal loops of the boxes it shows.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/ServicesApplication.h"
#include "platform/rtl/InstanceGlobale.h"

namespace orv {

class TKBCustomMessage;
class TServicesFichesConsole;

class TPileMessagesEnAttente : public TServiceKerbelNonReentrant {
  ORV_CLASSE(TPileMessagesEnAttente, TServiceKerbelNonReentrant)
public:
  explicit TPileMessagesEnAttente(bool AAutoLiberation) : TServiceKerbelNonReentrant(AAutoLiberation) {}

  // The boxes are borrowed: one freed while it waits is skipped.
  void Empiler(TKBCustomMessage& ABoite);
  // The oldest box still alive, or nullptr.
  TKBCustomMessage* Depiler();
  // Shows the box modally while it is listed as shown.
  void AfficherMaintenant(TKBCustomMessage& ABoite);
  // Every waiting box in turn, oldest first.
  void AfficherTout();
  // The most recently listed shown box still visible, or nullptr.
  TKBCustomMessage* DernierAfficheVisible() const;
  bool ContientEnAttente() const { return !FFile.empty(); }
  // Whether a box is being shown.
  bool ContientAffiche() const { return !FAffiches.empty(); }

  // The idle step: nothing while a shown box is visible, else the waiting
  // boxes. Always done.
  bool Executer() override;

private:
  struct Entree {
    TKBCustomMessage* Boite = nullptr;
    std::weak_ptr<const bool> Vie;
    bool Vivante() const { return !Vie.expired(); }
  };
  std::deque<Entree> FFile;
  std::vector<Entree> FAffiches;
};

// The one queue of the process, made on first use and registered then as an
// idle service (first priority, active); its finaliser takes it out of the
// services and frees it.
class TSingletonPileMessagesEnAttente : public TClasseFinalisable {
public:
  static TPileMessagesEnAttente& Pile();
  // nullptr until the first use.
  static TPileMessagesEnAttente* PileExistante();
  static void Finaliser();

private:
  static inline TInstanceGlobale<Ref<TPileMessagesEnAttente>> FPile;
};

// Whether a message box is being shown by the queue; false when the queue
// was never made.
bool EstMessageAffiche();

// Makes EstMessageAffiche the answer of the console's window services to
// the layers below the windows (MessageEnAttenteAffiche). Called by the
// shell at start-up, once the services are registered.
void InstallerQuestionMessageEnAttente(TServicesFichesConsole& AServices);

}  // namespace orv

#pragma once

// The console lock of tests of signalled servers: it holds no lock and no delay, passes an
// entity's lock on to the entity, and a test's lock overrides what its test watches.

#include "administration/entites/VerrouillageAdministrationAuthentification.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv::test {

class TVerrouConsoleEssai : public TObjetInterfacable,
                            public IVerrouillageAdministrationAuthentification,
                            public IVerrouillageAdminAS {
  ORV_CLASSE(TVerrouConsoleEssai, TObjetInterfacable, IVerrouillageAdministrationAuthentification, IVerrouillageAdminAS)
public:
  TVerrouConsoleEssai() : TObjetInterfacable(true) {}
  bool GetVerrouille() override { return false; }
  void SetVerrouille(bool) override {}
  void VerrouillerTout() override {}
  void AppliquerVerrouillage(bool) override {}
  int32_t GetDelai() override { return 0; }
  void SetDelai(int32_t) override {}
  void ActiverControle(bool) override {}
  TDateTime GetFinDelai() override { return 0; }
  // The button shows the console's lock pictograms (closed, open when pressed), as the console's lock sets it.
  void InitialiserBouton(IModeleBoutonVerrou& ABouton) override {
    ABouton.SetVisible(true);
    ABouton.SetPictogramme(0xF023, 0xF09C);
    ABouton.SetGroupIndex(1);
    ABouton.SetAllowAllUp(true);
    ABouton.SetDrawButtonFace(false);
    ABouton.SetTabStop(false);
    ABouton.SetEnfonce(true);
  }
  void ActualiserBouton(IModeleBoutonVerrou&) override {}
  TInvocateurNotificationChangementVerrouillageIU& GetNotifications() override { return FNotifications; }
  void VerrouillerEntite(TEntiteAdministrable* AEntite, bool AVerrouille) override {
    AEntite->SetVerrouille(AVerrouille);
  }

  TInvocateurNotificationChangementVerrouillageIU FNotifications;
};

}  // namespace orv::test

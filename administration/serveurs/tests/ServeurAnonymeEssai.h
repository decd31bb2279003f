// A data-server entity for the tests that talk to a server through it (the fake data server, the
// registry, the remote files): no display tabs, the anonymous administrator's sessions, reachable
// while it is not off, unlocked without asking, no service parameters. A test that needs more
// (a state it sets, a service of its own, a login it counts) derives and overrides that one hook.
#pragma once

#include <cstdint>
#include <memory>

#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "foundation/affichage/GroupesOngletsAffichages.h"
#include "platform/rtl/Format.h"
#include "users/sessions/AdminServeurAnonyme.h"

namespace orv::test {

class TServeurAnonymeEssai : public TGestionServeurAdministreSignale {
  ORV_CLASSE(TServeurAnonymeEssai, TGestionServeurAdministreSignale)
public:
  using TGestionServeurAdministreSignale::TGestionServeurAdministreSignale;

  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
    return std::make_unique<TCollectionAffichage>(nullptr);
  }
  // The anonymous administrator's sessions, as a server without users base declares them.
  void DeclarerFabriquesSessions() override {
    FGestionSessions->AjouterInstanciateurQui(orv::Creer<TInstanciateurQuiAdminServeurAnonyme>(true));
    FGestionSessions->AjouterRemplisseur(orv::Creer<TRemplisseurSessionAdminServeurAnonyme>(true));
  }
  bool EstAccessible() override { return !EstEteint(); }
  bool Deverrouiller() override { return true; }
  // The step is in the label, so that a test sees which of the service's actions is offered.
  String GetLibelleActionServiceWindows(uint8_t AEtape) override { return u"etape " + IntToStr(AEtape); }
  Ref<IParametresServicesNT> GetParametresServiceWindows() override { return nullptr; }
  // The state while connected: stopped until a test puts the server in service.
  TypeEtatServeurAdministre GetEtatEnLigne() override { return EtatEnLigne; }

  TypeEtatServeurAdministre EtatEnLigne = ESA_Arrete;
};

}  // namespace orv::test

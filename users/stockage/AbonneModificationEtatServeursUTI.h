// Keeps the run state of the servers in a client's copy of the users base: the users-base server
// tells its clients when a data server or a secondary server changes state or host, and the
// subscriber writes the new state into the article of that number. The client instanciator
// gives one to each base of tables it makes; the base owns it through its object dictionary.
//
// Used on the thread that owns the base; no lock.
#pragma once

#include <cstdint>

#include "comm/services/InvocateursMultiples.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "users/schema/TableUTI_ServeurDonnees.h"

namespace orv {

class TBaseXiUTI;

// AUtilisePar: the host's GUID as its 16 bytes in memory; extra bytes are ignored.
// The server gives this interface no identity the console knows: this one is the console's own.
ORV_INTERFACE_INVOCABLE(INotifieurCSModificationDonneesRAMUTI, IInterface, "{D40DFDCD-7EF6-44F2-810F-13B4F53728BE}",
                        (void, SurModificationEtatServeurDonnees, (valeur, uint32_t, ANumeroServeurDonnees),
                         (valeur, TypeEtatServeur, AEtat), (const, TBytes, AUtilisePar)),
                        (void, SurModificationEtatServeurSecondaire, (valeur, uint32_t, ANumeroServeurSecondaire),
                         (valeur, TypeEtatServeur, AEtat), (const, TBytes, AUtilisePar)));

// Declares the interface (the folder's start-up declarations).
void DeclarerNotifieurModificationDonneesRAMUTI();

class TAbonneModificationEtatServeursUTI : public TObjetInterfacable, public INotifieurCSModificationDonneesRAMUTI {
  ORV_CLASSE(TAbonneModificationEtatServeursUTI, TObjetInterfacable, INotifieurCSModificationDonneesRAMUTI)
public:
  // Registers in ABase's object dictionary, which owns it from then on, and joins the invoker of
  // the notification in the base's invoker manager when the base has one.
  static TAbonneModificationEtatServeursUTI* Creer(TBaseXiUTI& ABase);
  // Built owned (not auto-free) by Creer.
  explicit TAbonneModificationEtatServeursUTI(TBaseXiUTI& ABase);
  // Leaves the invoker it joined.
  ~TAbonneModificationEtatServeursUTI() override;

  // The article of that number, when there is one, takes the state and the host, and is written
  // back through the table's delegate when it has one; for an existing article,
  // EArgumentException when AUtilisePar holds fewer than 16 bytes.
  void SurModificationEtatServeurDonnees(uint32_t ANumeroServeurDonnees, TypeEtatServeur AEtat,
                                         const TBytes& AUtilisePar) override;
  void SurModificationEtatServeurSecondaire(uint32_t ANumeroServeurSecondaire, TypeEtatServeur AEtat,
                                            const TBytes& AUtilisePar) override;

private:
  TBaseXiUTI& FBase;
  // Kept, rather than the manager, so that leaving does not depend on the manager's lifetime.
  Ref<IInvocateurMultiple> FInvocateur;
};

}  // namespace orv

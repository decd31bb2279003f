// The column layout of one list as a user customisation: kept by a customisations registry under
// the list's key, made on demand by its instanciator, and read or changed through the layout
// operations (TImplPersistanceColonnes). The list screens and the display settings they save work
// on it; it is kept in memory, its owner writes it where it belongs.
#pragma once

#include <memory>

#include "foundation/object/PersonnalisationsUtilisateur.h"
#include "foundation/properties/ImplPersistanceColonnes.h"
#include "foundation/properties/Proprietes.h"

namespace orv {

class TPUSerialisationColonnes : public TPersonnalisationUtilisateur {
  ORV_CLASSE(TPUSerialisationColonnes, TPersonnalisationUtilisateur)
public:
  // ANom: the list's key.
  explicit TPUSerialisationColonnes(String ANom = {});

  // Forgets every value: the list's defaults hold again.
  void Initialiser() override;

  TImplPersistanceColonnes& Colonnes() { return FColonnes; }
  const TImplPersistanceColonnes& Colonnes() const { return FColonnes; }

private:
  std::unique_ptr<TProprietes> FProprietes;
  TImplPersistanceColonnes FColonnes;
};

class TInstanciateurPUSerialisationColonnes : public TObjetInterfacable, public IInstanciateurPU {
  ORV_CLASSE(TInstanciateurPUSerialisationColonnes, TObjetInterfacable, IInstanciateurPU)
public:
  TInstanciateurPUSerialisationColonnes() : TObjetInterfacable(true) {}
  std::unique_ptr<TPersonnalisationUtilisateur> InstancierPU(const String& ANom) override;
};

// The column layout stored under the list key ACleListe in APersonnalisations, made when missing.
// APersonnalisations must have declared TPUSerialisationColonnes with an instanciator.
TPUSerialisationColonnes& GetColonnes(TPersonnalisationsUtilisateur_& APersonnalisations, StringView ACleListe);

}  // namespace orv

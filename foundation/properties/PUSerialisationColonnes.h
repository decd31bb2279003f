// The column layout of one list as a user customisation: kept by a customisations registry under
// the list's key, made on demand by its instanciator, written to and read from a stream in the
// property tree's TLV form. Asked for IPersistanceColonnes it answers with its inner layout
// (TImplPersistanceColonnes), which the list screens and the display settings work on.
#pragma once

#include <memory>

#include "foundation/object/PersonnalisationsUtilisateur.h"
#include "foundation/properties/ImplPersistanceColonnes.h"

namespace orv {

class TPUSerialisationColonnes : public TPersonnalisationUtilisateur {
  ORV_CLASSE(TPUSerialisationColonnes, TPersonnalisationUtilisateur)
public:
  // ANom: the list's key.
  explicit TPUSerialisationColonnes(String ANom = {});
  ~TPUSerialisationColonnes() override;

  // Forgets every value: the list's defaults hold again.
  void Initialiser() override;
  // The layout in the TLV form, to the stream the store gives.
  void EcrireFlux(const Ref<IFournisseurFluxPU>& AFournisseur) override;
  // The layout read back from the store's stream (the tree's reader checks every length and
  // depth against what remains; its errors pass on unchanged).
  bool LireFlux(const Ref<IFournisseurFluxPU>& AFournisseur) override;

  TImplPersistanceColonnes& Colonnes() { return *FImpl; }
  const TImplPersistanceColonnes& Colonnes() const { return *FImpl; }
  Ref<IPersistanceColonnes> Persistance() const { return FPersistance; }

  bool ObtenirInterface(const Guid& AIid, void** AObj) override;

private:
  Ref<IPersistanceColonnes> FPersistance;
  TImplPersistanceColonnes* FImpl;  // held by FPersistance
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

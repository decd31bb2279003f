// The treatment the hosting-files window of a data server runs: it asks the server to write the
// files dedicated to the hosting provider (photos, mail archives, attached documents) for a hosting
// number into a folder. The base's file name is taken when the treatment is made, from what the
// entity's base-file client last read. A server without the hosting service raises the entity's
// "Service non recensé"; the server's failures come back as its exceptions. Made with automatic
// freeing; the entity is borrowed. GUI thread only.
#pragma once

#include "foundation/object/ObjetInterfacable.h"
#include "users/schema/ServiceASGestionHebergement.h"

namespace orv {

class TGestionServeurAdministre;

class ITraitementGenerationFichiersHebergement : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E71A4C36-0B58-4D92-8F3E-6C25B9D0A147}");
  virtual String GetNomFichierBase() = 0;
  virtual TypeStatutRetourGeneration GenererFichiers(const String& AChemin, const String& ANumeroHebergement,
                                                     bool AEcraseFichiersExistants,
                                                     TArrayDetailFichierGenereH& AArrayDetailFichiersGeneres) = 0;

protected:
  ~ITraitementGenerationFichiersHebergement() = default;
};

class TTraitementGenerationFichiersHebergementAS : public TObjetInterfacable,
                                                   public ITraitementGenerationFichiersHebergement {
  ORV_CLASSE(TTraitementGenerationFichiersHebergementAS, TObjetInterfacable, ITraitementGenerationFichiersHebergement)
public:
  explicit TTraitementGenerationFichiersHebergementAS(TGestionServeurAdministre& AGestionServeurAdministre);

  String GetNomFichierBase() override { return FNomFichierBase; }
  TypeStatutRetourGeneration GenererFichiers(const String& AChemin, const String& ANumeroHebergement,
                                             bool AEcraseFichiersExistants,
                                             TArrayDetailFichierGenereH& AArrayDetailFichiersGeneres) override;

private:
  TGestionServeurAdministre* FGestionServeurAdministre;
  String FNomFichierBase;
};

}  // namespace orv

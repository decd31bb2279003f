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

class IProgression;
class TGestionServeurAdministre;

// The generation as the hosting-files window drives it.
class ITraitementGenerationFichiersHebergement : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6B0E4D27-93A1-4C58-8E2F-1D7A5C9B3E60}");
  // The full path of the base file the server holds (the server's path).
  virtual String GetCheminBase() = 0;
  // The files of AChemin for the hosting number; existing ones replaced only with AEcraser. The
  // progress only shows while the call lasts: the server is not told of it.
  virtual TypeStatutRetourGeneration Generer(StringView AChemin, StringView ANumeroHebergement, bool AEcraser,
                                             const Ref<IProgression>& AProgression,
                                             TArrayDetailFichierGenereH& ADetails) = 0;

protected:
  ~ITraitementGenerationFichiersHebergement() = default;
};

class TTraitementGenerationFichiersHebergementAS : public TObjetInterfacable,
                                                   public ITraitementGenerationFichiersHebergement {
  ORV_CLASSE(TTraitementGenerationFichiersHebergementAS, TObjetInterfacable, ITraitementGenerationFichiersHebergement)
public:
  explicit TTraitementGenerationFichiersHebergementAS(TGestionServeurAdministre& AGestionServeurAdministre);

  String GetNomFichierBase() const { return FNomFichierBase; }
  TypeStatutRetourGeneration GenererFichiers(const String& AChemin, const String& ANumeroHebergement,
                                             bool AEcraseFichiersExistants,
                                             TArrayDetailFichierGenereH& AArrayDetailFichiersGeneres);

  String GetCheminBase() override { return FNomFichierBase; }
  // Starts from empty details, then the server's answer.
  TypeStatutRetourGeneration Generer(StringView AChemin, StringView ANumeroHebergement, bool AEcraser,
                                     const Ref<IProgression>& AProgression,
                                     TArrayDetailFichierGenereH& ADetails) override;

private:
  TGestionServeurAdministre* FGestionServeurAdministre;
  String FNomFichierBase;
};

}  // namespace orv

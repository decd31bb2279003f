#include "foundation/properties/PUSerialisationColonnes.h"

#include "foundation/object/Chaines_Objet.h"
#include "platform/rtl/Format.h"

namespace orv {

TPUSerialisationColonnes::TPUSerialisationColonnes(String ANom)
    : TPersonnalisationUtilisateur(0, 0, NP_Memoire, std::move(ANom)),
      FProprietes(CreerPossede<TProprietes>()),
      FColonnes(*FProprietes) {}

void TPUSerialisationColonnes::Initialiser() { FProprietes->Vider(); }

std::unique_ptr<TPersonnalisationUtilisateur> TInstanciateurPUSerialisationColonnes::InstancierPU(const String& ANom) {
  return CreerPossede<TPUSerialisationColonnes>(ANom);
}

TPUSerialisationColonnes& GetColonnes(TPersonnalisationsUtilisateur_& APersonnalisations, StringView ACleListe) {
  const ClassInfo* classe = TPUSerialisationColonnes::StaticClassType();
  const String nom[] = {String(ACleListe)};
  // Nil only for a registry that never declared the layouts: a programming error, said as the
  // registry says a missing customisation.
  TPersonnalisationUtilisateur* colonnes = APersonnalisations.GetPUMultiple(classe, nom, false, true);
  if (!colonnes) throw Exception(Format(RS_ObjetIntrouvable_SS, {classe->ClassName(), nom[0]}));
  return static_cast<TPUSerialisationColonnes&>(*colonnes);
}

}  // namespace orv

/*
 * Passes a request to generate hosting files on to the server's hosting service and hands back its
 * status and file details. The base's file name is read once, at construction, and does not follow
 * a later change of base.
 */
#include "administration/extensions/GenerationFichiersHebergementAS.h"

#include "administration/entites/ServeurAdministre.h"
#include "administration/extensions/GestionASFichierBase.h"

namespace orv {

TTraitementGenerationFichiersHebergementAS::TTraitementGenerationFichiersHebergementAS(
    TGestionServeurAdministre& AGestionServeurAdministre)
    : TObjetInterfacable(true), FGestionServeurAdministre(&AGestionServeurAdministre) {
  // An entity without a base-file client is accepted: the name then stays empty.
  if (const TGestionASFichierBase* fichierBase = AGestionServeurAdministre.Get<TGestionASFichierBase>())
    FNomFichierBase = fichierBase->InfosBaseChargee().NomFichier;
}

TypeStatutRetourGeneration TTraitementGenerationFichiersHebergementAS::GenererFichiers(
    const String& AChemin, const String& ANumeroHebergement, bool AEcraseFichiersExistants,
    TArrayDetailFichierGenereH& AArrayDetailFichiersGeneres) {
  return FGestionServeurAdministre->GetService<IServiceASGestionHebergement>()->GenererFichiers(
      AChemin, ANumeroHebergement, AEcraseFichiersExistants, AArrayDetailFichiersGeneres);
}

TypeStatutRetourGeneration TTraitementGenerationFichiersHebergementAS::Generer(
    StringView AChemin, StringView ANumeroHebergement, bool AEcraser, const Ref<IProgression>& /*AProgression*/,
    TArrayDetailFichierGenereH& ADetails) {
  // Cleared before the service is looked up, so a call that raises there leaves no details from an
  // earlier run.
  ADetails = {};
  return GenererFichiers(String(AChemin), String(ANumeroHebergement), AEcraser, ADetails);
}

}  // namespace orv

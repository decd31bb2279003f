/*
 * Builds the service parameters of a data server from its identifier and executable, and fills the
 * default time grid of a new base. The maker object keeps the shared services and the executable
 * path, so its callers supply only an identifier; it goes through the same free function as direct
 * callers, which sets the prefixes and the description. The grid code is independent of this and
 * works from the values it is given.
 */
#include "administration/serveurs/ParametresServiceNTServeurOV.h"

#include "administration/serveurs/Chaines_Serveurs.h"

namespace orv {

Ref<TParametresServicesNTServeurDonnees> CreerParametresServiceNTServeurOV(
    const Ref<IInformationApplication>& AInformationApplication, const Ref<IDelegueParametresServicesNT>& ADelegue,
    const Ref<IGestionBaseUtilisateurs>& AGestionBase, StringView AIdentifiantServeur, StringView AExecutable,
    StringView ANom) {
  // Several neighbouring arguments are texts, so swapping two of them can still compile: the order
  // is identifier, identifier prefix, title prefix, description, executable.
  return Creer<TParametresServicesNTServeurDonnees>(
      AInformationApplication, ADelegue, String(AIdentifiantServeur), RS_PrefixeIdentifiantServeurDonnees,
      String(RS_PrefixeTitreServeurDonnees), String(RS_DescriptionServiceServeurOV), String(AExecutable),
      std::vector<String>{}, TypeLoginOffusque::Create(u""), TypeMotDePasseOffusque::Create(u""), AGestionBase,
      String(ANom));
}

TInstanciateurParametresServiceNTServeurOV::TInstanciateurParametresServiceNTServeurOV(
    bool AAutoLiberation, const Ref<IInformationApplication>& AInformationApplication,
    const Ref<IDelegueParametresServicesNT>& ADelegue, const Ref<IGestionBaseUtilisateurs>& AGestionBase,
    StringView AExecutable)
    : TObjetInterfacable(AAutoLiberation),
      FInformationApplication(AInformationApplication),
      FDelegue(ADelegue),
      FGestionBase(AGestionBase),
      FExecutable(AExecutable) {}

Ref<IParametresServicesNT> TInstanciateurParametresServiceNTServeurOV::GetParametresServiceNT(
    StringView AIdentifiantServeur) {
  return Ref<IParametresServicesNT>(CreerParametresServiceNTServeurOV(FInformationApplication, FDelegue, FGestionBase,
                                                                      AIdentifiantServeur, FExecutable, u""));
}

void TypeParametresGrilleNouvelleBase::Init(TDateTime ADatePremierLundi, TypeEnsembleJoursOV AJoursOuvres,
                                            uint32_t APlacesParHeure, uint32_t AHeuresParJour, uint32_t ANombreSemaines,
                                            TDateTime ADureeSequence) {
  FDatePremierLundi = ADatePremierLundi;
  FJoursOuvres = AJoursOuvres;
  FPlacesParHeure = APlacesParHeure;
  FHeuresParJour = AHeuresParJour;
  FNombreSemaines = ANombreSemaines;
  FDureeSequence = ADureeSequence;
}

void TypeParametresGrilleNouvelleBase::InitSelonPays(TDateTime AAujourdhui) {
  // Only the first Monday depends on the argument. The grid has 2 x 10 = 20 places a day, and the
  // sequence length is written 1.0 / 24 because the integer division 1 / 24 would give 0.
  Init(TMethodesCalendrier::LundiLePlusProche(AAujourdhui),
       TypeEnsembleJoursOV{OV_Lundi, OV_Mardi, OV_Mercredi, OV_Jeudi, OV_Vendredi, OV_Samedi}, 2, 10, 52, 1.0 / 24);
}

}  // namespace orv

// A data server's machine-level settings as the console prepares them: the parameters of its
// system service (named "SERVEUROV…", shown as "Serveur Orvalis …"), the object through which the
// network-controller client has them built for a server identifier, and the default time grid of
// a new base. The service layer installs, starts, stops and deletes the service from them.
#pragma once

#include <cstdint>

#include "foundation/object/KbSet.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/time/MethodesCalendrier.h"
#include "platform/rtl/DateTime.h"
#include "users/gestion/ParametresServicesNTServeurDonnees.h"

namespace orv {

// The service parameters of the data server AIdentifiantServeur (its GUID text): no dependency,
// the service's own account (empty login and password), ANom shown when not empty.
// ADelegue and AGestionBase are handed to the service-parameter class unchanged (either may be nil).
Ref<TParametresServicesNTServeurDonnees> CreerParametresServiceNTServeurOV(
    const Ref<IInformationApplication>& AInformationApplication, const Ref<IDelegueParametresServicesNT>& ADelegue,
    const Ref<IGestionBaseUtilisateurs>& AGestionBase, StringView AIdentifiantServeur, StringView AExecutable,
    StringView ANom);

class IInstanciateurParametresServiceNT : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{27CCD0D5-9A0E-43D9-A738-F61AE710DCFC}");
  // The parameters of the service of the data server AIdentifiantServeur, without a name.
  virtual Ref<IParametresServicesNT> GetParametresServiceNT(StringView AIdentifiantServeur) = 0;

protected:
  ~IInstanciateurParametresServiceNT() = default;
};

class TInstanciateurParametresServiceNTServeurOV : public TObjetInterfacable, public IInstanciateurParametresServiceNT {
  ORV_CLASSE(TInstanciateurParametresServiceNTServeurOV, TObjetInterfacable, IInstanciateurParametresServiceNT)
public:
  TInstanciateurParametresServiceNTServeurOV(bool AAutoLiberation,
                                             const Ref<IInformationApplication>& AInformationApplication,
                                             const Ref<IDelegueParametresServicesNT>& ADelegue,
                                             const Ref<IGestionBaseUtilisateurs>& AGestionBase, StringView AExecutable);

  Ref<IParametresServicesNT> GetParametresServiceNT(StringView AIdentifiantServeur) override;

private:
  Ref<IInformationApplication> FInformationApplication;
  Ref<IDelegueParametresServicesNT> FDelegue;
  Ref<IGestionBaseUtilisateurs> FGestionBase;
  String FExecutable;
};

using TypeEnsembleJoursOV = KbSet<TypeJourOV, OV_Lundi, OV_Dimanche>;

// The time grid a new base starts with.
struct TypeParametresGrilleNouvelleBase {
  TDateTime FDatePremierLundi = 0;
  TypeEnsembleJoursOV FJoursOuvres;
  uint32_t FPlacesParHeure = 0;
  uint32_t FHeuresParJour = 0;
  uint32_t FNombreSemaines = 0;
  TDateTime FDureeSequence = 0;  // a fraction of a day

  void Init(TDateTime ADatePremierLundi, TypeEnsembleJoursOV AJoursOuvres, uint32_t APlacesParHeure,
            uint32_t AHeuresParJour, uint32_t ANombreSemaines, TDateTime ADureeSequence);
  // The Monday nearest to AAujourdhui, Monday to Saturday, 2 places an hour, 10 hours a day,
  // 52 weeks, one-hour sequences.
  void InitSelonPays(TDateTime AAujourdhui = Date());
};
// Described: the base-file service sends and receives it.
ORV_ENREGISTREMENT(TypeParametresGrilleNouvelleBase, FDatePremierLundi, FJoursOuvres, FPlacesParHeure, FHeuresParJour,
                   FNombreSemaines, FDureeSequence);

}  // namespace orv

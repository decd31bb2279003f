#include "administration/controleur/InformationsMachineAEtats.h"

#include "comm/services/InvocateursMultiples.h"
#include "foundation/text/MethodesMathematique.h"

namespace orv {
namespace {

// Minutes to milliseconds, halves to the even neighbour. Only called on positive durations; a
// duration beyond 64 bits counts as never reached.
uint64_t MinutesEnMs(double AMinutes) {
  const int64_t ms = TMethodesMathematique::ArrondirAvecMode(AMinutes * 60000.0, rmNearest);
  return ms < 0 ? UINT64_MAX : static_cast<uint64_t>(ms);
}

// Saturates instead of wrapping: a limit that cannot be counted is never passed.
uint64_t Ajouter(uint64_t ATick, uint64_t ADuree) { return ADuree > UINT64_MAX - ATick ? UINT64_MAX : ATick + ADuree; }

}  // namespace

TInformationsMachineAEtats::TInformationsMachineAEtats(bool AAvecAbonnes, SourceTickCount AHorloge)
    : TObjetInterfacable(true), FHorloge(AHorloge) {
  // A subscriber's failure ends the notification and reaches the caller, who still empties the bag.
  if (AAvecAbonnes)
    FAbonnesRetablissement = Interroger<IInvocateurMultiple>(TInvocateurMultiple::CreerPour(
        InfoServiceInvocable<IAbonneGestionRetablissementConnexion_>(), geiAbandonner, nullptr));
}

TInformationsMachineAEtats::~TInformationsMachineAEtats() {
  if (const Ref<IPriveeInfosRetablissementConnexion> prive =
          Interroger<IPriveeInfosRetablissementConnexion>(FInfosRetablissement))
    prive->Vider();
}

void TInformationsMachineAEtats::DemarrerSerie() {
  FDebutTentatives = Maintenant();
  FDerniereTentative = FDebutTentatives;
  FTentativeNotee = false;
}

void TInformationsMachineAEtats::SetTentativesActives(bool AValeur) {
  FTentativesActives = AValeur;
  if (AValeur) DemarrerSerie();
}

void TInformationsMachineAEtats::NoterTentative() {
  if (!GetTentativesPossibles()) return;
  FDerniereTentative = Maintenant();
  FTentativeNotee = true;
}

bool TInformationsMachineAEtats::EstTempsDeTenter(double AIntervalleMinutes, double ADureeMaxMinutes,
                                                  bool ADoublement) {
  if (!GetTentativesPossibles()) return false;
  const uint64_t maintenant = Maintenant();
  if (ADureeMaxMinutes > 0 && maintenant > Ajouter(FDebutTentatives, MinutesEnMs(ADureeMaxMinutes))) {
    SortirModeRetablissement(RSMRC_ReconnexionImpossible);
    return false;
  }
  // An attempt noted in the millisecond the series started counts as an attempt all the same.
  if (!FTentativeNotee) return true;
  // Each wait as long as everything before it.
  if (ADoublement) return maintenant > Ajouter(FDerniereTentative, FDerniereTentative - FDebutTentatives);
  return AIntervalleMinutes > 0 && maintenant > Ajouter(FDerniereTentative, MinutesEnMs(AIntervalleMinutes));
}

void TInformationsMachineAEtats::EntrerModeRetablissement(int32_t ANbMaxSecondes, bool AOption) {
  if (EnModeRetablissement()) return;
  FInfosRetablissement = Ref<IInfosRetablissementConnexion>(Creer<TInfosRetablissementConnexion>().get());
  DemarrerSerie();
  if (FAbonnesRetablissement)
    Interroger<IAbonneGestionRetablissementConnexion_>(FAbonnesRetablissement->GetDiffuseur())
        ->SurEntreeModeRetablissementConnexion(FInfosRetablissement, ANbMaxSecondes);
  FOptionRetablissement = AOption;
}

void TInformationsMachineAEtats::SortirModeRetablissement(TypeRaisonSortieModeRetablissementConnexion ARaison) {
  if (!EnModeRetablissement()) return;
  // Whatever the subscribers do, the bag is emptied and the mode left afterwards.
  struct TFinMode {
    Ref<IInfosRetablissementConnexion>& Infos;
    ~TFinMode() {
      const Ref<IInfosRetablissementConnexion> infos = std::move(Infos);
      Infos = nullptr;
      if (const Ref<IPriveeInfosRetablissementConnexion> prive = Interroger<IPriveeInfosRetablissementConnexion>(infos))
        prive->Vider();
    }
  } fin{FInfosRetablissement};
  if (FAbonnesRetablissement)
    Interroger<IAbonneGestionRetablissementConnexion_>(FAbonnesRetablissement->GetDiffuseur())
        ->SurSortieModeRetablissementConnexion(ARaison, FInfosRetablissement);
}

}  // namespace orv

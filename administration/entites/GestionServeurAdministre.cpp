/*
 * Runs the life of an administered entity and the refreshes forced on it. A refresh request
 * becomes a treatment in the deferred queue, which later drives the entity's refresh service and
 * queues a successor while a repetition lasts. Such a treatment holds plain pointers to the entity
 * and its service, so it subscribes to the entity's destruction through a small relay and forgets
 * the entity when told. The destructor therefore tells the subscribers before it takes anything
 * apart.
 */
#include "administration/entites/GestionServeurAdministre.h"

#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {

void DeclarerInterfacesEntiteAdministrable() {
  DeclarerInterfaceInvocable<IAbonneAvantDestructionEntiteAdministrable>();
  DeclarerInterfaceInvocable<IAbonneDemandeActionSurEntiteAdministrable>();
}

// The refresh period of every entity, in seconds.
static constexpr int32_t kIntervalleActualisationEntite = 10;

TEntiteAdministrable::TEntiteAdministrable(const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                                           const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                           StringView AIcone, StringView AIcone64, SourceTickCount AHorloge)
    : TObjetInterfacable(false),
      FGestionTraitementDiffere(AGestionTraitementDiffere),
      FIcone(AIcone),
      FIcone64(AIcone64),
      FExtensions(CreerPossede<TDictionnaireObjetParClasse>(true)),
      FVerrouillage(AVerrouillage),
      // The subscribers told of the destruction are called from the destructor: a failing one must
      // not keep the others uninformed.
      FInvocateurDemandesAction(Interroger<IInvocateurMultiple>(TInvocateurMultiple::CreerPour(
          InfoServiceInvocable<IAbonneDemandeActionSurEntiteAdministrable>(), geiAbandonner, nullptr))),
      FInvocateurAvantDestruction(Interroger<IInvocateurMultiple>(TInvocateurMultiple::CreerPour(
          InfoServiceInvocable<IAbonneAvantDestructionEntiteAdministrable>(), geiPoursuivre, nullptr))),
      FHorloge(AHorloge ? AHorloge : LireTickCount) {
  // Built in the body because FHorloge is declared after the service: in the initialiser list the
  // service would be made before the clock is set. Both then read the same tick source.
  FServiceActualisation = CreerPossede<TServiceKerbelActualisation>(kIntervalleActualisationEntite, FHorloge);
}

TEntiteAdministrable::~TEntiteAdministrable() {
  // One call on the diffuser reaches the subscribers. The queued treatments clear their entity
  // pointer here, while the service they also point to still exists.
  Interroger<IAbonneAvantDestructionEntiteAdministrable>(FInvocateurAvantDestruction->GetDiffuseur())
      ->AvantDestruction();
  // Lets go of the subscribers that did not leave by themselves when told.
  FInvocateurAvantDestruction->Vider();
  FInvocateurDemandesAction->Vider();
  // The views leave the service before the extensions they may be go.
  FServiceActualisation->Arreter();
  FExtensions->Vider();
  // An owner that skipped LibererEntite: the tabs still go, only later than they should.
  FCollectionAffichage.reset();
  FServiceActualisation.reset();
}

void TEntiteAdministrable::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  // This operation is pure virtual and needs the subclass in place: it cannot be called from the
  // constructor, where the subclass's part does not exist yet.
  FCollectionAffichage = CreerCollectionAffichage();
}

void TEntiteAdministrable::BeforeDestruction() {
  TObjetInterfacable::BeforeDestruction();
  FCollectionAffichage.reset();
}

String TEntiteAdministrable::GetTexteInfo() {
  if (FDescriptif.empty()) return FNom;
  return FNom + u"\r\n\r\n" + FDescriptif;
}

String TEntiteAdministrable::GetTitre() {
  return FInformationApplication ? FInformationApplication->LibelleVersion(4, 2) : String();
}

// Only queues the refresh: the views have not been refreshed yet when this returns.
void TEntiteAdministrable::Actualiser() { DemanderActualisation(true, 0, 0); }

void TEntiteAdministrable::AjouterExtension(const ClassInfo* AClasse, TObject* AObjet, bool AAbonnerActualisation,
                                            bool AActualisationComplete, bool ATenirObjet) {
  // Guards an owned object until the dictionary has it: if the registration raises, the object is
  // freed here. For an object that is not owned the guard is empty and the caller keeps the charge
  // of it.
  std::unique_ptr<TObject> possede(ATenirObjet ? AObjet : nullptr);
  FExtensions->EnregistrerObjet(AClasse, AObjet, ATenirObjet);
  possede.release();  // the dictionary owns it now
  if (!AAbonnerActualisation) return;
  // An object that is not a TObjetInterfacable, or does not implement IActualisable, stays
  // registered but is not subscribed, and no error tells the caller.
  auto* interfacable = dynamic_cast<TObjetInterfacable*>(AObjet);
  if (interfacable == nullptr) return;
  Ref<IActualisable> vue = Interroger<IActualisable>(interfacable->CommeIInterface());
  if (vue) FServiceActualisation->Abonner(vue, AActualisationComplete);
}

void TEntiteAdministrable::AbonnerActualisation(const Ref<IActualisable>& AVue, bool AComplete) {
  FServiceActualisation->Abonner(AVue, AComplete);
}

void TEntiteAdministrable::DesabonnerActualisation(const Ref<IActualisable>& AVue, bool AComplete) {
  FServiceActualisation->Desabonner(AVue, AComplete);
}

void TEntiteAdministrable::SetActualisationActive(bool AActive) { FServiceActualisation->SetActif(AActive); }

void TEntiteAdministrable::DemanderActualisation(bool AComplete, int64_t AFinRepetition, int64_t ADelaiMs) {
  // A role without deferred treatments has nobody to run the refresh.
  if (!FGestionTraitementDiffere) return;
  // The treatment receives this entity and its service as plain pointers; its subscription to the
  // entity's destruction is what keeps it from using them too late.
  FGestionTraitementDiffere->Ajouter(Creer<TTraitementDiffereForcerActualisation>(this, FServiceActualisation.get(),
                                                                                  AComplete, AFinRepetition, ADelaiMs),
                                     true);
}

void TEntiteAdministrable::DemanderActualisationPendant(int64_t ADureeMs, int64_t ADelaiMs) {
  // The end is an absolute tick, the delay stays relative. At tick 5000, with a duration of 3000
  // and a delay of 500, the first run comes at 5500 at the earliest; a run at 7500 is still before
  // 8000 and queues one more, which may run at 8000 and queues none.
  DemanderActualisation(true, static_cast<int64_t>(FHorloge()) + ADureeMs, ADelaiMs);
}

void LibererEntite(std::unique_ptr<TEntiteAdministrable> AEntite) {
  if (!AEntite) return;
  // The parameter owns the entity, so the destructors follow once this call has reached the
  // subclass's own steps.
  AEntite->BeforeDestruction();
}

// ---- Treatments bound to an entity

// Stands for its treatment among the entity's destruction subscribers (plain pointer, cleared when
// the treatment goes first). Built auto-free.
class TLienAvantDestructionEntite : public TObjetInterfacable, public IAbonneAvantDestructionEntiteAdministrable {
  ORV_CLASSE(TLienAvantDestructionEntite, TObjetInterfacable, IAbonneAvantDestructionEntiteAdministrable)
public:
  explicit TLienAvantDestructionEntite(TTraitementDiffereAbonneEntiteAdministrable* ATraitement)
      : TObjetInterfacable(true), FTraitement(ATraitement) {}
  void AvantDestruction() override {
    if (FTraitement) FTraitement->AvantDestruction();
  }
  // Called from the treatment's destructor, so that a relay still referenced elsewhere ignores a
  // later notification instead of calling a freed treatment.
  void Detacher() { FTraitement = nullptr; }

private:
  TTraitementDiffereAbonneEntiteAdministrable* FTraitement;
};

TTraitementDiffereAbonneEntiteAdministrable::TTraitementDiffereAbonneEntiteAdministrable(TEntiteAdministrable* AEntite)
    : TTraitementDiffere(true), FEntite(AEntite) {
  // Without an entity there is no relay either, and Executer answers false from the start.
  if (FEntite == nullptr) return;
  FLien = Creer<TLienAvantDestructionEntite>(this);
  FEntite->InvocateurAvantDestruction()->Ajouter(Ref<IInterface>(FLien->CommeIInterface()), false);
}

TTraitementDiffereAbonneEntiteAdministrable::~TTraitementDiffereAbonneEntiteAdministrable() {
  // A nil entity was either never given or has already gone, and its invoker must not be reached;
  // the relay is detached in both cases.
  if (FEntite) Desabonner();
  if (FLien) FLien->Detacher();
}

void TTraitementDiffereAbonneEntiteAdministrable::Desabonner() {
  if (FLien) FEntite->InvocateurAvantDestruction()->Retirer(Ref<IInterface>(FLien->CommeIInterface()));
}

void TTraitementDiffereAbonneEntiteAdministrable::AvantDestruction() {
  if (FEntite == nullptr) return;
  // Leaving needs the entity's invoker, so it comes before the pointer is cleared. A second
  // notification stops at the test above.
  Desabonner();
  FEntite = nullptr;
}

bool TTraitementDiffereAbonneEntiteAdministrable::Executer() { return FEntite != nullptr; }

TTraitementDiffereForcerActualisation::TTraitementDiffereForcerActualisation(
    TEntiteAdministrable* AEntite, TServiceKerbelActualisation* AServiceActualisation, bool AComplete,
    int64_t AFinRepetition, int64_t ADelai)
    : TTraitementDiffereAbonneEntiteAdministrable(AEntite),
      FServiceActualisation(AServiceActualisation),
      FComplete(AComplete),
      FFinRepetition(AFinRepetition),
      FDelai(ADelai),
      FHorloge(AEntite ? AEntite->Horloge() : LireTickCount) {
  // Zero in FDebut means no start date, so without a delay the treatment can run at once.
  if (ADelai != 0) FDebut = static_cast<int64_t>(Maintenant()) + ADelai;
}

uint64_t TTraitementDiffereForcerActualisation::Maintenant() const { return FHorloge(); }

TypeEtatTraitementDiffere TTraitementDiffereForcerActualisation::GetEtatExecution(bool AApplicationTerminee) {
  if (AApplicationTerminee) return ETD_AAbandonner;
  // The entity first: once it is gone, so is its service.
  if (FEntite == nullptr || !FServiceActualisation->GetActif()) return ETD_AAbandonner;
  // The start tick itself counts as reached: queued at tick 1000 with a delay of 250, it waits at
  // 1249 and runs at 1250.
  if (FDebut != 0 && static_cast<int64_t>(Maintenant()) < FDebut) return ETD_EnAttente;
  return ETD_AExecuter;
}

bool TTraitementDiffereForcerActualisation::Executer() {
  // The base answers false once the entity is gone; the result here is still true, with nothing
  // refreshed and nothing queued again.
  if (!TTraitementDiffereAbonneEntiteAdministrable::Executer()) return true;
  // When a refresh is already under way this run is skipped, but the repetition below goes on.
  if (FServiceActualisation->Entrer()) {
    // Released whatever happens, unless a view freed the entity, and its service with it.
    struct Sortie {
      TTraitementDiffereForcerActualisation& Traitement;
      ~Sortie() {
        if (Traitement.FEntite) Traitement.FServiceActualisation->Sortir();
      }
    } sortie{*this};
    try {
      FServiceActualisation->Rafraichir(FComplete);
    } catch (const Exception&) {
      // A view that fails does not stop the repetition.
    }
  }
  // A view may have freed the entity while it refreshed.
  if (FEntite != nullptr && FFinRepetition != 0 && static_cast<int64_t>(Maintenant()) < FFinRepetition &&
      FEntite->GestionTraitementDiffere()) {
    // A new treatment counts its delay from now, after the refresh, so slow views space the runs
    // further apart. The end tick is handed on unchanged, which is what finally stops the chain.
    FEntite->GestionTraitementDiffere()->Ajouter(
        Creer<TTraitementDiffereForcerActualisation>(FEntite, FServiceActualisation, FComplete, FFinRepetition, FDelai),
        true);
  }
  return true;
}

}  // namespace orv

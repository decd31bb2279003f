/*
 * Queues pieces of work on one thread and runs at most one of them per pass, each pass being
 * triggered by one of two services. A pass copies its queue into a snapshot, asks the treatments
 * in turn for their state, and takes the first ready one out before running it. Treatments removed
 * meanwhile are parked until the outermost pass ends, since a nested loop may start further
 * passes. The execution counter decides whether such a nested pass may start, and the timer
 * follows whether either queue still holds something. Terminer cuts the services off before it
 * empties the queues.
 */
#include "shell/traitements/ImplGestionTraitementDiffere.h"

#include <algorithm>

#include "platform/loop/BouclePrincipale.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "shell/traitements/Chaines_Traitements.h"

namespace orv {

namespace {

constexpr unsigned kIntervalleReveilMs = 500;

// The application has been told to end once its loop is: from then on every base treatment is dropped.
bool ApplicationTerminee() {
  // Without a registered loop the answer is false, so treatments still count as runnable.
  const TBoucleMessages* boucle = BouclePrincipale();
  return boucle && boucle->EstTermine();
}

// An item is registered before its children. With siblings A, B and C where B's name is taken, A
// and its submenus are registered, B's submenus and C are skipped, and the level above carries on.
void EnregistrerNiveau(TGestionTraitementDiffere& AGestion, const TMenuItem& AParent) {
  try {
    for (int i = 0; i < AParent.Count(); ++i) {
      TMenuItem& element = *AParent.Items(i);
      AGestion.EnregistrerElementMenu(element);
      EnregistrerNiveau(AGestion, element);
    }
  } catch (const Exception&) {
    // A name registered twice ends this level only; the menu's other levels still register.
  }
}

}  // namespace

TGestionTraitementDiffere::TGestionTraitementDiffere(bool AAutoLiberation)
    : TObjetLiberableApresPasse(AAutoLiberation), FThread(std::this_thread::get_id()) {
  // The timer comes before the services: if it raises for want of a main loop, no service has yet
  // been registered with a pointer to this manager.
  FTimer = std::make_unique<TTimer>(nullptr);
  FTimer->SetInterval(kIntervalleReveilMs);
  // The tick only wakes the loop, which then runs the triggers again.
  FTimer->OnTimer = [](TComponent&) {};
  FTimer->SetEnabled(false);
  FServiceIdle = Creer<TServiceTraitementDiffere>(this, false);
  TServicesApplication::Ajouter(FServiceIdle, dsiIdle, psiEnPremier, true);
  FServiceBouclePrincipale = Creer<TServiceTraitementDiffere>(this, true);
  TServicesApplication::Ajouter(FServiceBouclePrincipale, dsiBouclePrincApp, psiEnPremier, true);
}

TGestionTraitementDiffere::~TGestionTraitementDiffere() { Terminer(); }

void TGestionTraitementDiffere::EnregistrerMenu(TMenu& AMenu) { EnregistrerNiveau(*this, AMenu.Items()); }

void TGestionTraitementDiffere::EnregistrerElementMenu(TMenuItem& AElement) {
  // try_emplace leaves an existing entry alone, so the first item keeps the name.
  if (!FElementsMenu.try_emplace(AElement.Name(), &AElement).second) throw EListError(String(SGenericDuplicateItem));
}

bool TGestionTraitementDiffere::AjouterNotifyEvent(TNotifyEvent AEvenement, TComponent* ASender, bool ALibererSender,
                                                   bool ABouclePrincipale) {
  // Given away by the call: freed on every path, a refusal included.
  std::unique_ptr<TComponent> possede(ALibererSender ? ASender : nullptr);
  VerifierThread();
  if (!ASender) throw EArgumentException(String(RS_TraitementDiffereSansSender));
  // Ownership passes to the treatment, whose FSenderPossede frees the sender; keeping it here as
  // well would free it twice.
  possede.release();
  return Ajouter(Creer<TTraitementDiffereNotifyEvent>(std::move(AEvenement), *ASender, ALibererSender),
                 ABouclePrincipale);
}

bool TGestionTraitementDiffere::ExecuterElementMenu(StringView ANom, TComponent* ASender, bool AImmediat,
                                                    bool ABouclePrincipale) {
  VerifierThread();
  const auto trouve = FElementsMenu.find(String(ANom));
  if (trouve == FElementsMenu.end() || !trouve->second->OnClick) return false;
  TMenuItem& element = *trouve->second;
  // Enabled is tested at the call; a queued command rereads OnClick when it runs, but not Enabled.
  if (!element.Enabled()) return false;
  TComponent& sender = ASender ? *ASender : element;
  if (!AImmediat) return Ajouter(Creer<TTraitementDiffereMenu>(element, sender), ABouclePrincipale);
  try {
    const TNotifyEvent gestionnaire = element.OnClick;  // the handler may free the item
    gestionnaire(sender);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TGestionTraitementDiffere::Ajouter(const Ref<ITraitementDiffere>& ATraitement, bool ABouclePrincipale) {
  VerifierThread();
  if (!ATraitement) throw EArgumentException(String(RS_TraitementDiffereAbsent));
  (ABouclePrincipale ? FFileBouclePrincipale : FFileIdle).push_back(ATraitement);
  if (FTimer) FTimer->SetEnabled(true);
  return true;
}

bool TGestionTraitementDiffere::AjouterCallback(TypeMethodeSansParametre AMethode, bool ABouclePrincipale) {
  VerifierThread();
  return Ajouter(Creer<TTraitementDiffereCallback>(std::move(AMethode)), ABouclePrincipale);
}

bool TGestionTraitementDiffere::ExisteTraitementsEnAttente() { return FilesNonVides(); }

// A treatment leaves its queue before it runs, so one that is running is not found here and may
// queue its like again.
bool TGestionTraitementDiffere::ExisteTraitement(StringView AIdentifiant) {
  for (const TypeFile* file : {&FFileBouclePrincipale, &FFileIdle})
    for (const auto& traitement : *file)
      if (traitement->GetIdentifiant() == AIdentifiant) return true;
  return false;
}

void TGestionTraitementDiffere::Terminer() {
  for (Ref<TServiceTraitementDiffere>* service : {&FServiceIdle, &FServiceBouclePrincipale}) {
    if (!*service) continue;
    // Moving the reference out empties the member, which makes a second call skip this service,
    // and keeps the service alive until Detacher below.
    Ref<TServiceTraitementDiffere> retenu = std::move(*service);
    retenu->SetActif(false);
    TServicesApplication::Enlever(retenu);
    // A pass under way may still reach the service: it finds nothing to do.
    retenu->Detacher();
  }
  // Released once the queues are consistent: a treatment's destructor may ask the manager. During a
  // pass, whose snapshot may still reach them, when the outermost pass ends.
  TypeFile idle = std::move(FFileIdle);
  TypeFile principale = std::move(FFileBouclePrincipale);
  FFileIdle.clear();
  FFileBouclePrincipale.clear();
  if (FProfondeurPasses > 0) {
    for (TypeFile* file : {&idle, &principale})
      for (auto& traitement : *file) FALiberer.push_back(std::move(traitement));
  }
  if (FTimer) FTimer->SetEnabled(false);
}

// One level of passes: its snapshot buffer; the outermost one releases what left the queues.
struct TGestionTraitementDiffere::Passe {
  // The depth before the increment selects the buffer: the outermost pass uses buffer 0, a pass
  // nested in it buffer 1, so the inner one cannot overwrite the snapshot the outer one is
  // walking.
  explicit Passe(TGestionTraitementDiffere& AGestion) : Gestion(AGestion) {
    const auto niveau = static_cast<size_t>(Gestion.FProfondeurPasses++);
    if (Gestion.FInstantanes.size() <= niveau) [[unlikely]]
      AjouterNiveau();
    Instantane = Gestion.FInstantanes[niveau].get();
    Instantane->clear();
  }
  // Each buffer has its own heap allocation, so growing FInstantanes leaves the Instantane
  // pointers of outer passes valid.
  void AjouterNiveau() { Gestion.FInstantanes.push_back(std::make_unique<std::vector<ITraitementDiffere*>>()); }
  ~Passe() {
    if (--Gestion.FProfondeurPasses != 0 || Gestion.FALiberer.empty()) return;
    TypeFile liberes;
    liberes.swap(Gestion.FALiberer);
    liberes.clear();  // released once the member is consistent: a destructor may reach the manager
    // The buffer is kept for the next pass.
    if (Gestion.FALiberer.empty()) Gestion.FALiberer.swap(liberes);
  }
  Passe(const Passe&) = delete;
  Passe& operator=(const Passe&) = delete;

  TGestionTraitementDiffere& Gestion;
  std::vector<ITraitementDiffere*>* Instantane;
};

int32_t TObjetLiberableApresPasse::_Release() {
  // With a count of 1 during a pass, 0 is returned as if the object were gone, but the count stays
  // at 1 and FinPasse does the real release.
  if (FPassesEnCours > 0 && RefCount() == 1) {
    // The last reference stays counted until the outermost pass ends.
    FLiberationDifferee = true;
    return 0;
  }
  return TObjetInterfacable::_Release();
}

void TObjetLiberableApresPasse::FinPasse() {
  if (--FPassesEnCours != 0 || !FLiberationDifferee) return;
  // Cleared before the release, which may destroy the object. If someone took a new reference
  // meanwhile, the release just drops the one kept back.
  FLiberationDifferee = false;
  TObjetInterfacable::_Release();
}

bool TGestionTraitementDiffere::ExecuterTraitement(bool ABouclePrincipale) {
  DebutPasse();
  // Declared first so that it is destroyed last, after the snapshot, the timer update and the
  // result: FinPasse may free the manager.
  struct Fin {
    TGestionTraitementDiffere& Gestion;
    ~Fin() { Gestion.FinPasse(); }
  } fin{*this};
  TypeFile& file = ABouclePrincipale ? FFileBouclePrincipale : FFileIdle;
  bool resultat = true;
  if (!file.empty()) {
    const bool terminee = ApplicationTerminee();
    const Passe passe(*this);
    std::vector<ITraitementDiffere*>& copie = *passe.Instantane;
    // GetEtatExecution may add or remove treatments, which would invalidate iterators into the
    // queue. The plain pointers stay valid because Retirer and Terminer park what they remove
    // while a pass is open.
    for (const auto& traitement : file) copie.push_back(traitement.get());
    ITraitementDiffere* choisi = nullptr;
    size_t rang = 0;  // where the chosen one stands in the queue unless the walk changed it
    for (ITraitementDiffere* traitement : copie) {
      TypeEtatTraitementDiffere etat;
      try {
        etat = traitement->GetEtatExecution(terminee);
      } catch (const Exception& e) {
        Retirer(file, traitement);
        // Unhandled, it leaves the pass (the trigger's invoker drops it); the timer keeps its state.
        if (!traitement->TraiterException(false, e)) throw;
        continue;
      }
      // The first ready treatment wins; those before it that answered ETD_EnAttente keep their
      // places for a later pass.
      if (etat == ETD_AExecuter) {
        choisi = traitement;
        break;
      }
      if (etat == ETD_AAbandonner) Retirer(file, traitement);
      ++rang;
    }
    if (choisi) {
      // Taken out before it runs, so a pass started by a loop nested inside it cannot pick it
      // again.
      Retirer(file, choisi, rang);
      ExecuterChoisi(*choisi);
      // With two queued and one run, this gives false and the loop calls again at once. When none
      // was ready the result stays true, and the timer brings the loop back instead.
      resultat = file.empty();
    }
  }
  // Comes after the snapshot's release, so a treatment queued by a destructor there is counted
  // too.
  MettreAJourTimer();
  return resultat;
}

void TGestionTraitementDiffere::ExecuterChoisi(ITraitementDiffere& ATraitement) {
  try {
    if (ATraitement.ExecutionNonBloquante()) {
      // Entered with the counter at 1, it drops to 0 so that nested passes may enter, then returns
      // to 1 even on an exception, which lets the outer SortirExecution bring it back to 0.
      struct Restauration {
        int32_t& Compteur;
        int32_t Sauve;
        ~Restauration() { Compteur = Sauve; }
      } restauration{FCompteurExecution, FCompteurExecution};
      FCompteurExecution = 0;
      ATraitement.Executer();
    } else {
      ATraitement.Executer();
    }
  } catch (const EAbort&) {
    // Silent by definition.
  } catch (const Exception& e) {
    // The answer is not used: the treatment has already left its queue and is not retried.
    ATraitement.TraiterException(true, e);
  }
}

bool TGestionTraitementDiffere::EntrerExecution() {
  // Refuses without touching the counter, so SortirExecution must follow a successful entry and
  // nothing else.
  if (FCompteurExecution != 0) return false;
  FCompteurExecution = 1;
  return true;
}

void TGestionTraitementDiffere::SortirExecution() { --FCompteurExecution; }

bool TGestionTraitementDiffere::TimerActif() const { return FTimer && FTimer->Enabled(); }

void TGestionTraitementDiffere::VerifierThread() const {
  if (std::this_thread::get_id() != FThread) throw EInvalidOperation(String(RS_TraitementDiffereHorsThread));
}

void TGestionTraitementDiffere::Retirer(TypeFile& AFile, ITraitementDiffere* ATraitement, size_t ARang) {
  // ARang is a hint, checked against the pointer. If A is abandoned and B is ready in a queue of A
  // and B, the hint for B is 1 while the queue has shrunk to one entry; the search then finds B at
  // 0.
  auto trouve = AFile.begin() + static_cast<std::ptrdiff_t>(std::min(ARang, AFile.size()));
  if (trouve == AFile.end() || trouve->get() != ATraitement)
    trouve = std::find_if(AFile.begin(), AFile.end(),
                          [ATraitement](const auto& AEnFile) { return AEnFile.get() == ATraitement; });
  if (trouve == AFile.end()) return;
  // Parked before the erase, which would otherwise drop the queue's reference while a snapshot
  // still points at the treatment.
  if (FProfondeurPasses > 0) FALiberer.push_back(std::move(*trouve));
  AFile.erase(trouve);
}

void TGestionTraitementDiffere::MettreAJourTimer() {
  // Looks at both queues, so emptying one does not stop the timer while the other still waits.
  if (FTimer) FTimer->SetEnabled(FilesNonVides());
}

// Once detached it answers true, as for an empty queue, so the loop is not asked to call again.
bool TServiceTraitementDiffere::Executer() { return !FGestion || FGestion->ExecuterTraitement(FBouclePrincipale); }

bool TServiceTraitementDiffere::Entrer() { return FGestion && FGestion->EntrerExecution(); }

void TServiceTraitementDiffere::Sortir() {
  if (FGestion) FGestion->SortirExecution();
}

bool TTraitementDiffereMenu::Executer() {
  try {
    // The copy keeps the handler alive while it runs, even if it frees the item or replaces
    // OnClick.
    const TNotifyEvent gestionnaire = FElement.OnClick;
    if (!gestionnaire) return false;
    gestionnaire(FSender);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// FSender is set in both cases and used for the call; FSenderPossede stays null when the caller
// keeps the sender.
TTraitementDiffereNotifyEvent::TTraitementDiffereNotifyEvent(TNotifyEvent AEvenement, TComponent& ASender,
                                                             bool ALibererSender)
    : TTraitementDiffere(true),
      FEvenement(std::move(AEvenement)),
      FSender(&ASender),
      FSenderPossede(ALibererSender ? &ASender : nullptr) {}

TTraitementDiffereNotifyEvent::~TTraitementDiffereNotifyEvent() = default;

bool TTraitementDiffereNotifyEvent::Executer() {
  // Frees an owned sender as soon as the event is over, rather than when the treatment itself is
  // released at the end of the outermost pass.
  struct Liberation {
    std::unique_ptr<TComponent>& Sender;
    ~Liberation() { Sender.reset(); }
  } liberation{FSenderPossede};
  try {
    if (FEvenement) FEvenement(*FSender);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TTraitementDiffereCallback::Executer() {
  try {
    // An empty method counts as success. Standard exceptions are swallowed here, so they do not
    // reach the manager's TraiterException call.
    if (FMethode) FMethode();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace orv

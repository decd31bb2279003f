/*
 * Broadcasts one interface call to a list of subscribers. The concentrator receives the call and
 * hands it to the invoker, which makes or queues one call per subscriber; the pile then runs the
 * queued ones. These hold references to the caller's frame and perhaps to an exception slot, so
 * they must have run before the broadcast returns. The slot also carries the failure policy: with
 * one, the first failure stops the remaining calls; without one, failures are dropped. The
 * managers keep invokers by interface GUID, so that users of one interface share its subscribers.
 */
#include "comm/services/InvocateursMultiples.h"

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Format.h"

namespace orv {

// ---- Pile

void TInvocationMultiple::Traiter() {
  // A failure already in the shared slot cancels this call. With no slot, each call runs whatever
  // happened to the earlier ones.
  if (FPtrException && *FPtrException) return;
  try {
    Appeler();
  } catch (...) {
    // With a null slot the exception ends here, so it never escapes into the loop that empties the
    // pile.
    if (FPtrException) *FPtrException = std::current_exception();
  }
}

// Calls still queued are made, not discarded, so whatever they refer to must still exist when the
// pile is destroyed.
TPileInvocationsMultiples::~TPileInvocationsMultiples() { Traiter(); }

void TPileInvocationsMultiples::Traiter() {
  std::unique_ptr<TObjetEmpilable> objet;
  // Each call is taken off before it runs, so a call that queues more, or empties the pile itself,
  // does not meet itself again. The cast below requires that nothing but TInvocationMultiple
  // objects be queued here.
  while (TryDepiler(objet)) {
    static_cast<TInvocationMultiple&>(*objet).Traiter();
    // Lets go of the finished call, and of the references it holds, before the next one is taken.
    objet.reset();
  }
}

// Without a pile from outside, the invoker creates and owns one. FPile is not counted, so a pile
// passed in has to outlive the invoker. FPilePossedee must stay declared before FPile, which is
// initialised from it.
TBaseInvocateurMultiple::TBaseInvocateurMultiple(TypeGestionExceptionInvocationMultiple AGestionException,
                                                 TPileInvocationsMultiples* APile)
    : FGestionException(AGestionException),
      FPilePossedee(APile ? nullptr : std::make_unique<TPileInvocationsMultiples>()),
      FPile(APile ? APile : FPilePossedee.get()) {}

// ---- Interfaces

namespace {

// One subscriber's call of a broadcast: the frame belongs to the broadcast, which runs the pile
// before it returns.
class TInvocationMultipleInterface : public TInvocationMultiple {
public:
  TInvocationMultipleInterface(TConcentrateurDInterface& AConcentrateur, IInterface* AAbonne, int32_t AIndiceMethode,
                               TypePileAppel& APile, std::exception_ptr* AException)
      : TInvocationMultiple(AException),
        FConcentrateur(AConcentrateur),
        FGarde(AConcentrateur.CommeIInterface()),
        FAbonne(AAbonne),
        FIndiceMethode(AIndiceMethode),
        FPtrPile(APile) {}

protected:
  void Appeler() override { FConcentrateur.TransmettreAppel(FAbonne.get(), FIndiceMethode, FPtrPile); }

private:
  // A plain reference, valid because FGarde holds the invoker for as long as this call exists.
  TConcentrateurDInterface& FConcentrateur;
  Ref<IInterface> FGarde;  // keeps the invoker that owns the concentrator
  Ref<IInterface> FAbonne;
  int32_t FIndiceMethode;
  // The caller's own frame, not a copy: it is gone once the broadcast has returned.
  TypePileAppel& FPtrPile;
};

}  // namespace

int32_t TConcentrateurInvocateurMultiple::TraiterAppel(int32_t AIndiceMethode, TypePileAppel& APile) {
  // A subscriber may drop the last other reference to the invoker during the broadcast.
  const Ref<IInterface> garde(FInvocateur->CommeIInterface());
  FInvocateur->Diffuser(AIndiceMethode, APile);
  // Read after the broadcast, which is safe only through the reference held above: the invoker's
  // destructor releases this concentrator.
  return InfoService()->GetMethode(AIndiceMethode)->TaillePile;
}

// Queues the subscribers from index APremier on: with three subscribers and APremier 1, those at 1
// and 2. The exception slot goes through FExceptionCourante because InvoquerAbonne has no
// parameter for it.
void TConcentrateurInvocateurMultiple::EmpilerAppels(int32_t AIndiceMethode, TypePileAppel& APile,
                                                     std::exception_ptr* AException, size_t APremier) {
  FExceptionCourante = AException;
  // Only queued here, the calls run no subscriber's code: the list cannot change meanwhile.
  const std::vector<Ref<IInterface>>& abonnes = Abonnes();
  for (size_t i = APremier; i < abonnes.size(); ++i) InvoquerAbonne(abonnes[i].get(), AIndiceMethode, APile);
}

// Queues the call where one might expect it to be made; the subscriber runs when the pile is
// emptied.
void TConcentrateurInvocateurMultiple::InvoquerAbonne(IInterface* AAbonne, int32_t AIndiceMethode,
                                                      TypePileAppel& APile) {
  FInvocateur->Pile().Empiler(
      std::make_unique<TInvocationMultipleInterface>(*this, AAbonne, AIndiceMethode, APile, FExceptionCourante));
}

TObjInvocateurMultipleInterface::TObjInvocateurMultipleInterface(
    bool AAutoLiberation, const Ref<IInfoServiceInvocable>& AInfo,
    TypeGestionExceptionInvocationMultiple AGestionException, TPileInvocationsMultiples* APile)
    : TObjetInterfacable(AAutoLiberation),
      TBaseInvocateurMultiple(AGestionException, APile),
      FInfoService(AInfo),
      FConcentrateur(new TConcentrateurInvocateurMultiple(true, this)) {
  FConcentrateur->AfterConstruction();
  FConcentrateur->AttacherAuConteneur(CommeIInterface(), false);
  try {
    FConcentrateur->DefinirInfoService(AInfo);
  } catch (...) {
    // When a constructor throws, the destructor of its object does not run, so the concentrator
    // has to be released here.
    LibererPartie(FConcentrateur);
    throw;
  }
}

TObjInvocateurMultipleInterface::~TObjInvocateurMultipleInterface() {
  // The subscribers go before the concentrator that holds them.
  FConcentrateur->Vider();
  LibererPartie(FConcentrateur);
}

// A null subscriber is refused with false and never reaches the list.
bool TObjInvocateurMultipleInterface::Ajouter(const Ref<IInterface>& AAbonne, bool AEnTete) {
  return AAbonne && FConcentrateur->Abonner(AAbonne, AEnTete);
}

bool TObjInvocateurMultipleInterface::Retirer(const Ref<IInterface>& AAbonne) {
  return AAbonne && FConcentrateur->Desabonner(AAbonne);
}

// While suspended, a call is dropped and not kept for later. Otherwise calls already waiting on
// the pile, which may be shared, send this one through the queue as well; an empty pile allows the
// shorter path below.
void TObjInvocateurMultipleInterface::Diffuser(int32_t AIndiceMethode, TypePileAppel& APile) {
  if (EstSuspendu()) return;
  const std::vector<Ref<IInterface>>& abonnes = FConcentrateur->Abonnes();
  if (abonnes.empty() || !Pile().EstVide()) {
    TBaseInvocateurMultiple::Diffuser(
        [&](std::exception_ptr* AException) { FConcentrateur->EmpilerAppels(AIndiceMethode, APile, AException); });
    return;
  }
  // Nothing waits on the pile: queued, the first subscriber's call would be taken out at once and
  // made while the others' wait. It is made at once, the others' queued behind, with the same
  // handling of failures.
  std::exception_ptr echec;
  // Take subscribers A, B and C, with A throwing. Under geiAbandonner the slot is filled, B and C
  // are taken off the pile without running, and A's exception is raised at the end. Under another
  // setting the slot is null, A's exception is dropped, and B and C run.
  std::exception_ptr* emplacement = GestionException() == geiAbandonner ? &echec : nullptr;
  // Kept: the subscriber may unsubscribe during its call.
  const Ref<IInterface> premier = abonnes.front();
  // Queued before the first call is made, since that call may change the list and shift the
  // indexes.
  FConcentrateur->EmpilerAppels(AIndiceMethode, APile, emplacement, 1);
  try {
    FConcentrateur->TransmettreAppel(premier.get(), AIndiceMethode, APile);
  } catch (...) {
    if (emplacement) echec = std::current_exception();
  }
  // Has to empty the pile before this frame ends, because the queued calls point to echec and
  // APile. For the same reason the failure is raised only afterwards.
  Pile().Traiter();
  if (echec) std::rethrow_exception(echec);
}

// ---- Creation and managers

Ref<IInterface> TInvocateurMultiple::CreerPour(const Ref<IInfoServiceInvocable>& AInfo,
                                               TypeGestionExceptionInvocationMultiple AGestionException,
                                               TPileInvocationsMultiples* APile) {
  return Ref<IInterface>(
      Creer<TObjInvocateurMultipleInterface>(true, AInfo, AGestionException, APile)->CommeIInterface());
}

// A type that is not an interface, or has no IID, gives null; an interface with an IID but no
// declaration raises an exception.
Ref<IInterface> TInvocateurMultiple::CreerPourType(PTypeInfo ATypeInfo,
                                                   TypeGestionExceptionInvocationMultiple AGestionException,
                                                   TPileInvocationsMultiples* APile) {
  if (!ATypeInfo || ATypeInfo->Kind != tkInterface || !ATypeInfo->IID) return nullptr;
  const TDeclarationInterfaceInvocable* declaration = TSingletonInterfacesInvocables::Chercher(*ATypeInfo->IID);
  if (!declaration) throw Exception(Format(RS_InterfaceNonDeclaree_S, {ATypeInfo->IID->ToString()}));
  return CreerPour(Creer<TInfoServiceInvocableAuto>(*declaration, 0u), AGestionException, APile);
}

TGestionnaireInvocateursMultiples::TGestionnaireInvocateursMultiples(
    bool AAutoLiberation, TypeGestionExceptionInvocationMultiple AGestionException)
    : TObjetInterfacable(AAutoLiberation), FGestionException(AGestionException) {}

// Looks up the type pointer first, then the GUID, so two type descriptions with the same GUID get
// the same invoker. A null result for a type that is not an interface is remembered too. If
// creation throws, nothing is stored and the next request tries again.
Ref<IInterface> TGestionnaireInvocateursMultiples::GetInvocateur(PTypeInfo ATypeInfo) {
  if (auto i = FDictParTypeInfo.find(ATypeInfo); i != FDictParTypeInfo.end()) return i->second;
  Ref<IInterface> resultat;
  if (ATypeInfo && ATypeInfo->Kind == tkInterface && ATypeInfo->IID) {
    const Guid guid = *ATypeInfo->IID;
    if (auto i = FDictParGuid.find(guid); i != FDictParGuid.end()) {
      resultat = i->second;
    } else {
      resultat = TInvocateurMultiple::CreerPourType(ATypeInfo, FGestionException, nullptr);
      if (!guid.IsNull()) FDictParGuid[guid] = resultat;
    }
  } else {
    resultat = TInvocateurMultiple::CreerPourType(ATypeInfo, FGestionException, nullptr);
  }
  FDictParTypeInfo[ATypeInfo] = resultat;
  return resultat;
}

Ref<IInvocateurMultiple> TGestionnaireInvocateursMultiples::GetInvocateur(const Guid& AIID) {
  // The stored reference is a plain IInterface, so the subscription interface is queried from it
  // at each request.
  if (auto i = FDictParGuid.find(AIID); i != FDictParGuid.end()) return Interroger<IInvocateurMultiple>(i->second);
  const TDeclarationInterfaceInvocable* declaration = TSingletonInterfacesInvocables::Chercher(AIID);
  if (!declaration) throw Exception(Format(RS_InterfaceNonDeclaree_S, {AIID.ToString()}));
  return Interroger<IInvocateurMultiple>(GetInvocateurPourInfo(Creer<TInfoServiceInvocableAuto>(*declaration, 0u)));
}

// The first description given for a GUID wins: a later AInfo with the same GUID gets the existing
// invoker and is otherwise unused.
Ref<IInterface> TGestionnaireInvocateursMultiples::GetInvocateurPourInfo(const Ref<IInfoServiceInvocable>& AInfo) {
  const Guid guid = AInfo->GetGuidService();
  if (auto i = FDictParGuid.find(guid); i != FDictParGuid.end()) return i->second;
  Ref<IInterface> resultat = TInvocateurMultiple::CreerPour(AInfo, FGestionException, nullptr);
  FDictParGuid[guid] = resultat;
  return resultat;
}

}  // namespace orv

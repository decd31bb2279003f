/*
 * Runs asynchronous operations on one thread by turning descriptor readiness into completion
 * packets. Demarrer tries an operation's call; one that would block waits in FAttentes under its
 * descriptor until TraiterPret calls it again. What ends becomes a packet in FPaquets, and Boucler
 * takes the packets one by one and runs the handlers, so no handler runs inside Demarrer or
 * TraiterPret. FDicParamOperations owns the operations, and the loop lasts until it is empty.
 * SignalerPtrOverlapped goes through a separately locked list and a wake-up, so another thread can
 * post to the loop.
 */
#include "comm/channels/SequenceurOperationsOverlapped.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>

#include "foundation/text/ChainesStd.h"
#include "system/windows/ErreursWindows.h"

namespace orv {

namespace {

std::atomic<TIdOperation> GDernierIdOperation{0};

// The sequencer whose loop runs on this thread (Boucler), if any.
thread_local TSequenceurOperationsOverlapped* GBoucleDuThread = nullptr;

}  // namespace

// The operation is known by a number counted over all sequencers, not by its address, so a late
// packet does not reach a newer operation allocated at the same place.
TParamOperationOverlapped::TParamOperationOverlapped() : FPtrOverlapped(++GDernierIdOperation) {}

void TParamOperationOverlapped::PreparerAppel(int ADescripteur, uint32_t AEvenements, Appel AAppel) {
  FDescripteur = ADescripteur;
  FEvenements = AEvenements;
  FAppel = std::move(AAppel);
}

TSequenceurOperationsOverlapped::TSequenceurOperationsOverlapped() {
  if (int code = FPortTerminaison.Creer())
    throw CreerExceptionErreurWindowsRes(RS_ErreurInterne_DSS, code, u"CreateIoCompletionPort");
}

TSequenceurOperationsOverlapped::~TSequenceurOperationsOverlapped() = default;

TParamOperationOverlapped* TSequenceurOperationsOverlapped::AjouterParamOperation(
    std::unique_ptr<TParamOperationOverlapped> AParam) {
  TParamOperationOverlapped* param = AParam.get();
  FDicParamOperations.emplace(param->PtrOverlapped(), std::move(AParam));
  return param;
}

// The caller becomes the owner: dropping the result destroys the operation. Its wait ends first
// because FAttentes holds plain pointers. The result is null when the operation is not in the
// dictionary.
std::unique_ptr<TParamOperationOverlapped> TSequenceurOperationsOverlapped::EnleverParamOperation(
    TParamOperationOverlapped* AParam) {
  auto it = FDicParamOperations.find(AParam->PtrOverlapped());
  if (it == FDicParamOperations.end()) return nullptr;
  CesserAttente(AParam);
  std::unique_ptr<TParamOperationOverlapped> param = std::move(it->second);
  FDicParamOperations.erase(it);
  return param;
}

std::vector<TParamOperationOverlapped*>* TSequenceurOperationsOverlapped::AttentesDe(int ADescripteur) {
  if (ADescripteur < 0 || static_cast<size_t>(ADescripteur) >= FAttentes.size()) return nullptr;
  std::vector<TParamOperationOverlapped*>& attentes = FAttentes[static_cast<size_t>(ADescripteur)];
  return attentes.empty() ? nullptr : &attentes;
}

std::vector<TParamOperationOverlapped*>& TSequenceurOperationsOverlapped::AjouterAttentes(int ADescripteur) {
  if (static_cast<size_t>(ADescripteur) >= FAttentes.size()) FAttentes.resize(static_cast<size_t>(ADescripteur) + 1);
  return FAttentes[static_cast<size_t>(ADescripteur)];
}

std::vector<std::pair<int, uint32_t>>::iterator TSequenceurOperationsOverlapped::RetraitDiffere(int ADescripteur) {
  return std::find_if(FRetraitsDifferes.begin(), FRetraitsDifferes.end(),
                      [ADescripteur](const std::pair<int, uint32_t>& AR) { return AR.first == ADescripteur; });
}

// Returns kErreurIoEnCours when the operation waits, 0 when it ended at once, else a failure code.
// Only success queues a packet; a failure is completed by the loop from the start code, so the
// caller must store the result with SetCodeDebut.
int TSequenceurOperationsOverlapped::Demarrer(TParamOperationOverlapped* AParam, bool AEssayer) {
  int code = 0;
  uint32_t octets = 0;
  if (AParam->FAppel && (!AEssayer || !AParam->FAppel(code, octets))) {
    // No descriptor: the port cannot watch it and says why.
    if (AParam->FDescripteur < 0) {
      const int erreur = FPortTerminaison.Surveiller(AParam->FDescripteur, AParam->FEvenements, true);
      return erreur != 0 ? erreur : EBADF;
    }
    auto& attente = AjouterAttentes(AParam->FDescripteur);
    attente.push_back(AParam);
    if (int erreur = MettreAJourSurveillance(AParam->FDescripteur)) {
      attente.pop_back();
      MettreAJourSurveillance(AParam->FDescripteur);
      return erreur;
    }
    return kErreurIoEnCours;
  }
  if (code == 0) FPaquets.push_back({AParam->PtrOverlapped(), 0, octets});
  return code;
}

// The operation is not destroyed here: the ECANCELED packet, or the one already queued, brings it
// to TerminerParamOperation, which skips the handler. One that failed at its start gets there
// through its start code.
void TSequenceurOperationsOverlapped::AnnulerParamOperation(TParamOperationOverlapped* AParam) {
  AParam->FOperationAnnulee = true;
  auto* liste = AttentesDe(AParam->FDescripteur);
  if (!liste) return;
  for (size_t i = 0; i < liste->size(); ++i)
    if ((*liste)[i] == AParam) {
      liste->erase(liste->begin() + static_cast<ptrdiff_t>(i));
      MettreAJourSurveillance(AParam->FDescripteur);
      FPaquets.push_back({AParam->PtrOverlapped(), ECANCELED, 0});
      return;
    }
}

void TSequenceurOperationsOverlapped::CesserAttente(TParamOperationOverlapped* AParam) {
  auto* liste = AttentesDe(AParam->FDescripteur);
  // An operation that was not waiting (done at once) leaves the descriptor's watch as it is.
  if (!liste || std::erase(*liste, AParam) == 0) return;
  MettreAJourSurveillance(AParam->FDescripteur);
}

// The watch is the union of the events the waits ask for. When none is left, a non-zero
// AMasqueDiffere only notes the removal, and the descriptor stays in the set. If a read ends and
// the next one waits for the same kPretLecture, the masks are equal and the port is not called at
// all.
int TSequenceurOperationsOverlapped::MettreAJourSurveillance(int ADescripteur, uint32_t AMasqueDiffere) {
  uint32_t evenements = 0;
  auto* liste = AttentesDe(ADescripteur);
  if (liste)
    for (auto* param : *liste) evenements |= param->FEvenements;
  auto differe = RetraitDiffere(ADescripteur);
  if (evenements == 0) {
    if (liste) liste->clear();
    if (AMasqueDiffere != 0) {
      if (differe != FRetraitsDifferes.end())
        differe->second = AMasqueDiffere;
      else
        FRetraitsDifferes.emplace_back(ADescripteur, AMasqueDiffere);
      return 0;
    }
    if (differe != FRetraitsDifferes.end()) FRetraitsDifferes.erase(differe);
    return FPortTerminaison.Surveiller(ADescripteur, 0, true);
  }
  // A descriptor whose removal was deferred is still in the set with the mask it had.
  if (differe != FRetraitsDifferes.end()) {
    const uint32_t masque = differe->second;
    FRetraitsDifferes.erase(differe);
    if (masque == evenements) return 0;
  }
  return FPortTerminaison.Surveiller(ADescripteur, evenements, true);
}

void TSequenceurOperationsOverlapped::RetirerSurveillanceDifferee(int ADescripteur) {
  auto differe = RetraitDiffere(ADescripteur);
  if (differe == FRetraitsDifferes.end()) return;
  FRetraitsDifferes.erase(differe);
  if (!Attendu(ADescripteur)) FPortTerminaison.Surveiller(ADescripteur, 0, true);
}

void TSequenceurOperationsOverlapped::RetirerSurveillancesDifferees() {
  for (const auto& [descripteur, masque] : FRetraitsDifferes)
    if (!Attendu(descripteur)) FPortTerminaison.Surveiller(descripteur, 0, true);
  FRetraitsDifferes.clear();
}

// The identifier is in the list before the wake-up, so the awakened loop finds it. The flag lets
// the loop skip the lock when nothing was posted.
void TSequenceurOperationsOverlapped::SignalerPtrOverlapped(TIdOperation APtrOverlapped) {
  {
    std::lock_guard verrou(FVerrouPostes);
    FPostes.push_back(APtrOverlapped);
    FAvecPostes.store(true, std::memory_order_release);
  }
  FPortTerminaison.Reveiller();
}

bool TSequenceurOperationsOverlapped::DiffererReveil(const Ref<IReveilThread>& AReveil) {
  TSequenceurOperationsOverlapped* boucle = GBoucleDuThread;
  if (!boucle) return false;
  // One entry for each thread to wake is enough: several requests for the same one before the loop
  // next sleeps cost a single wake-up.
  for (const Ref<IReveilThread>& reveil : boucle->FReveilsDifferes)
    if (reveil.get() == AReveil.get()) return true;
  boucle->FReveilsDifferes.push_back(AReveil);
  return true;
}

void TSequenceurOperationsOverlapped::ReveillerDifferes() {
  for (const Ref<IReveilThread>& reveil : FReveilsDifferes) reveil->Reveiller();
  FReveilsDifferes.clear();
}

void TSequenceurOperationsOverlapped::TraiterOverlappedInconnu(TIdOperation, int, uint32_t) {}

void TSequenceurOperationsOverlapped::TraiterPret(int ADescripteur, uint32_t AEvenements) {
  auto* liste = AttentesDe(ADescripteur);
  if (!liste) {
    FPortTerminaison.Surveiller(ADescripteur, 0, true);
    return;
  }
  // An error or a hang-up ends every kind of wait: the calls report it.
  bool tous = (AEvenements & (kPretErreur | kPretFermeture)) != 0;
  uint32_t masque = 0;
  for (auto* param : *liste) masque |= param->FEvenements;
  // The list keeps its storage for the next waits on the descriptor (the calls do not touch it).
  std::erase_if(*liste, [&](TParamOperationOverlapped* AParam) {
    int code = 0;
    uint32_t octets = 0;
    // The call's answer, not the event, decides: an operation that would still block keeps its
    // place in the list.
    if (!(tous || (AParam->FEvenements & AEvenements)) || !AParam->FAppel(code, octets)) return false;
    FPaquets.push_back({AParam->PtrOverlapped(), code, octets});
    return true;
  });
  // The handlers of the completions often wait on the descriptor again at once (the next read):
  // a descriptor left without waits is taken out of the set only before the next wait.
  MettreAJourSurveillance(ADescripteur, masque);
}

bool TSequenceurOperationsOverlapped::ProchainPaquet(int64_t AAttenteMs, TPaquet& APaquet) {
  using Horloge = std::chrono::steady_clock;
  // A wait without limit needs no clock.
  const auto fin = AAttenteMs < 0 ? Horloge::time_point() : Horloge::now() + std::chrono::milliseconds(AAttenteMs);
  std::vector<TEvenementPret>& evenements = FEvenements;
  for (;;) {
    if (FAvecPostes.load(std::memory_order_acquire)) {
      std::lock_guard verrou(FVerrouPostes);
      for (TIdOperation id : FPostes) FPaquets.push_back({id, 0, 0});
      FPostes.clear();
      FAvecPostes.store(false, std::memory_order_relaxed);
    }
    if (!FPaquets.empty()) {
      APaquet = FPaquets.front();
      FPaquets.pop_front();
      return true;
    }
    int attente = -1;
    if (AAttenteMs >= 0) {
      // Rounded up: with 0.4 ms left the wait is 1 ms, where 0 would make the method give up
      // before the limit.
      auto reste = std::chrono::ceil<std::chrono::milliseconds>(fin - Horloge::now()).count();
      attente = reste > 0 ? static_cast<int>(std::min<int64_t>(reste, INT32_MAX)) : 0;
    }
    bool reveil = false;
    // No descriptor may stay in the set without a wait during the sleep, or its events could wake
    // the loop for nobody. The lock is given back only for the sleep and taken again before the
    // lists are touched.
    RetirerSurveillancesDifferees();
    if (FVerrou) FVerrou->Rendre();
    // Only the loop's thread reaches these: a thread that takes the lock meanwhile does not.
    ReveillerDifferes();
    int code = FPortTerminaison.Attendre(attente, evenements, reveil);
    if (FVerrou) FVerrou->Prendre();
    if (code == EINTR) continue;
    if (code != 0) throw CreerExceptionErreurWindowsRes(RS_ErreurInterne_DSS, code, u"GetQueuedCompletionStatus");
    for (const auto& ev : evenements) TraiterPret(ev.Descripteur, ev.Evenements);
    if (!FPaquets.empty() || reveil) continue;
    // False means that the time ran out without a packet. Events whose calls still block lead to
    // another turn with the time that is left; a wait without limit never returns false.
    if (attente == 0 || (evenements.empty() && attente > 0)) return false;
  }
}

void TSequenceurOperationsOverlapped::TerminerParamOperation(TParamOperationOverlapped* AParam, int ACode,
                                                             uint32_t ANbOctets) {
  // Ownership leaves the dictionary before the handler runs, so the handler can add or remove
  // operations while this one lives until the end of the method. AParam must be in the dictionary.
  std::unique_ptr<TParamOperationOverlapped> param = EnleverParamOperation(AParam);
  if (!param->OperationAnnulee()) param->TraiterFinOperation(ACode, ANbOctets);
  // A descriptor its handler did not wait on again leaves the set before the operation goes (it
  // may close it).
  RetirerSurveillanceDifferee(param->FDescripteur);
}

void TSequenceurOperationsOverlapped::TraiterPaquet(const TPaquet& APaquet) {
  auto it = FDicParamOperations.find(APaquet.Id);
  if (it != FDicParamOperations.end())
    TerminerParamOperation(it->second.get(), APaquet.Code, APaquet.NbOctets);
  else if (FParamCommandes && APaquet.Id == FParamCommandes->PtrOverlapped())
    FParamCommandes->TraiterFinOperation(APaquet.Code, APaquet.NbOctets);
  else
    TraiterOverlappedInconnu(APaquet.Id, APaquet.Code, APaquet.NbOctets);
}

// Handles the queued packets without waiting. True tells that Boucler has something to do at once:
// complete a failed start, or end because no operation is left.
bool TSequenceurOperationsOverlapped::TraiterPaquetsHorsBoucle() {
  while (!FPaquets.empty()) {
    const TPaquet paquet = FPaquets.front();
    FPaquets.pop_front();
    TraiterPaquet(paquet);
  }
  // Failures at start have no packet: the loop completes them.
  for (const auto& [id, param] : FDicParamOperations)
    if (param->CodeDebut() != kErreurIoEnCours) return true;
  return FDicParamOperations.empty();
}

void TSequenceurOperationsOverlapped::Boucler() {
  struct TFinBoucle {
    TSequenceurOperationsOverlapped& Sequenceur;
    TSequenceurOperationsOverlapped* Precedente;
    ~TFinBoucle() {
      Sequenceur.FEnBoucle = false;
      // The loop found on entry is put back, so that after a loop run from a handler of another
      // sequencer, DiffererReveil serves the outer loop again.
      GBoucleDuThread = Precedente;
      // Also when a handler raised: what was told before must not wait for another wake-up.
      Sequenceur.ReveillerDifferes();
    }
  } finBoucle{*this, GBoucleDuThread};
  GBoucleDuThread = this;
  FEnBoucle = true;
  while (!FDicParamOperations.empty()) {
    int64_t attente = FAttenteMax > 0 ? FAttenteMax : -1;
    TParamOperationOverlapped* pret = nullptr;
    // An operation whose start code is not pending must not wait, so the limit becomes 0. Queued
    // packets still go first: an operation that has one is completed by it, with its byte count,
    // and one that has none is completed below from its start code.
    for (auto& [id, param] : FDicParamOperations)
      if (param->CodeDebut() != kErreurIoEnCours) {
        pret = param.get();
        attente = 0;
        break;
      }
    TPaquet paquet{};
    if (ProchainPaquet(attente, paquet)) {
      TraiterPaquet(paquet);
    } else if (pret) {
      TerminerParamOperation(pret, pret->CodeDebut(), pret->NbOctetsDebut());
    } else if (FParamCommandes) {
      FParamCommandes->TraiterFinOperation(kAttenteExpiree, 0);
    }
  }
}

}  // namespace orv

// The single-threaded engine under every channel of the communication layer: it keeps the table of
// the operations under way, waits for them on the completion port (an epoll set, PortTerminaison.h)
// and hands each completion to the object that describes the operation. Other threads wake it
// through the commands parameter; the owner also gets a periodic tick there.
//
// An operation starts by trying its non-blocking call (Demarrer): done gives 0 and a completion
// packet, "would block" registers the descriptor and gives kErreurIoEnCours, any other code is a
// failure at start (no packet: the loop completes it on its next turn with that code and 0 bytes).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/object/Attente.h"
#include "platform/win/PortTerminaison.h"

namespace orv {

// Values of the completion contract, not errors: an operation under way, and a wait that ended
// with nothing to do. They keep the numbers the layers above know them by.
inline constexpr int kErreurIoEnCours = 997;
inline constexpr int kAttenteExpiree = 258;

// Identifies an operation in the sequencer's table; never reused in the process.
using TIdOperation = uint64_t;

// One operation under way. Plain object, owned by the sequencer's table once added and freed after
// its completion.
class TParamOperationOverlapped {
public:
  // The non-blocking call of an operation: true when it is done (ACode 0 or the errno of the
  // failure, ANbOctets the bytes moved), false when it would block.
  using Appel = std::function<bool(int& ACode, uint32_t& ANbOctets)>;

  TParamOperationOverlapped();
  virtual ~TParamOperationOverlapped() = default;
  TParamOperationOverlapped(const TParamOperationOverlapped&) = delete;
  TParamOperationOverlapped& operator=(const TParamOperationOverlapped&) = delete;

  TIdOperation PtrOverlapped() const { return FPtrOverlapped; }
  int CodeDebut() const { return FCodeDebut; }
  void SetCodeDebut(int AValeur) { FCodeDebut = AValeur; }
  uint32_t NbOctetsDebut() const { return FNbOctetsDebut; }
  void SetNbOctetsDebut(uint32_t AValeur) { FNbOctetsDebut = AValeur; }
  bool OperationAnnulee() const { return FOperationAnnulee; }
  void SetOperationAnnulee(bool AValeur) { FOperationAnnulee = AValeur; }

  // What Demarrer performs: the call, and the descriptor and readiness kinds (kPretLecture,
  // kPretEcriture) to wait for when it would block. An operation without a call completes at once
  // with 0.
  void PreparerAppel(int ADescripteur, uint32_t AEvenements, Appel AAppel);

  // The completion handler: ACode 0 or the errno of the completion, ANbOctets the bytes moved.
  virtual void TraiterFinOperation(int ACode, uint32_t ANbOctets) = 0;

private:
  friend class TSequenceurOperationsOverlapped;

  int FCodeDebut = 0;
  uint32_t FNbOctetsDebut = 0;
  bool FOperationAnnulee = false;
  TIdOperation FPtrOverlapped;
  int FDescripteur = -1;
  uint32_t FEvenements = 0;
  Appel FAppel;
};

// The lock a sequencer's loop holds except while it waits for its port: a thread that takes it
// meanwhile may work on the sequencer in its place. Taking it is refused to the thread that holds it.
class TVerrouSequenceur {
public:
  void Prendre() {
    FVerrou.lock();
    FDetenteur.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  // Without waiting; false when another thread holds it, or this one.
  bool EssayerPrendre() {
    if (FDetenteur.load(std::memory_order_relaxed) == std::this_thread::get_id() || !FVerrou.try_lock()) return false;
    FDetenteur.store(std::this_thread::get_id(), std::memory_order_relaxed);
    return true;
  }
  void Rendre() {
    FDetenteur.store(std::thread::id(), std::memory_order_relaxed);
    FVerrou.unlock();
  }

private:
  std::mutex FVerrou;
  std::atomic<std::thread::id> FDetenteur{};
};

class TSequenceurOperationsOverlapped {
public:
  // Raises the internal-error text (context "CreateIoCompletionPort") when the port cannot be made.
  TSequenceurOperationsOverlapped();
  virtual ~TSequenceurOperationsOverlapped();
  TSequenceurOperationsOverlapped(const TSequenceurOperationsOverlapped&) = delete;
  TSequenceurOperationsOverlapped& operator=(const TSequenceurOperationsOverlapped&) = delete;

  TPortTerminaison& PortTerminaison() { return FPortTerminaison; }
  TParamOperationOverlapped* ParamCommandes() const { return FParamCommandes.get(); }
  void SetParamCommandes(std::unique_ptr<TParamOperationOverlapped> AParam) { FParamCommandes = std::move(AParam); }
  // Longest wait of one turn in milliseconds; 0 or negative: no limit.
  void SetAttenteMax(int64_t AValeur) { FAttenteMax = AValeur; }

  // Adds the operation under its PtrOverlapped, before its call is started; the table owns it.
  TParamOperationOverlapped* AjouterParamOperation(std::unique_ptr<TParamOperationOverlapped> AParam);
  // Takes the operation out of the table (and out of any wait); the caller owns it again.
  std::unique_ptr<TParamOperationOverlapped> EnleverParamOperation(TParamOperationOverlapped* AParam);

  // Tries the operation's call: 0 (done, its packet is queued), kErreurIoEnCours (waiting for its
  // descriptor) or the errno of a failure at start (no packet). The caller keeps it as CodeDebut.
  // Without AEssayer the operation waits for its descriptor at once (the call would block).
  int Demarrer(TParamOperationOverlapped* AParam, bool AEssayer = true);
  // Cancels an operation of the table: it stops waiting and its completion (ECANCELED when it was
  // waiting) is consumed without calling its handler. The operations waiting on a descriptor are
  // cancelled before it is closed (its number may come back for another channel).
  void AnnulerParamOperation(TParamOperationOverlapped* AParam);

  // Takes a descriptor whose removal from the set was deferred out of it now (before it is closed).
  void RetirerSurveillanceDifferee(int ADescripteur);

  // Queues a packet (code 0, no bytes) for the operation. The only operations other threads call.
  void SignalerPtrOverlapped(TIdOperation APtrOverlapped);
  void SignalerParamOperation(TParamOperationOverlapped* AParam) { SignalerPtrOverlapped(AParam->PtrOverlapped()); }
  void SignalerCommandes() { SignalerParamOperation(FParamCommandes.get()); }

  // The lock the loop gives up while it waits (nullptr: none); set before the loop runs.
  void SetVerrou(TVerrouSequenceur* AVerrou) { FVerrou = AVerrou; }
  // Runs the turns until no operation is under way. Exceptions of the handlers leave it.
  void Boucler();
  // True while Boucler runs.
  bool EnBoucle() const { return FEnBoucle; }
  // On a thread that took the lock between two waits of the loop: completes the operations whose
  // packets were queued meanwhile (those of the requests it ran). True when the loop has work left
  // that needs its own thread (it must then be woken).
  bool TraiterPaquetsHorsBoucle();
  void DetruireParamCommandes() { FParamCommandes.reset(); }

  // On the thread of a running loop (Boucler): AReveil is woken only when the loop is about to wait
  // for its port, its lock given up, or when the loop ends (true). A thread woken by what the loop
  // just handed it (the GUI thread told of a message) then finds the lock free and may send its
  // answer in the loop's place, instead of queuing it and waking the loop again. Each is woken once
  // however many times it was asked. On any other thread nothing is done (false): wake it at once.
  static bool DiffererReveil(const Ref<IReveilThread>& AReveil);

  size_t NombreOperations() const { return FDicParamOperations.size(); }

protected:
  // A packet whose operation is neither in the table nor the commands parameter.
  virtual void TraiterOverlappedInconnu(TIdOperation APtrOverlapped, int ACode, uint32_t ANbOctets);

private:
  struct TPaquet {
    TIdOperation Id;
    int Code;
    uint32_t NbOctets;
  };

  void TerminerParamOperation(TParamOperationOverlapped* AParam, int ACode, uint32_t ANbOctets);
  void TraiterPaquet(const TPaquet& APaquet);
  // False when the wait ran out without a packet.
  bool ProchainPaquet(int64_t AAttenteMs, TPaquet& APaquet);
  void TraiterPret(int ADescripteur, uint32_t AEvenements);
  void CesserAttente(TParamOperationOverlapped* AParam);
  // Watches the descriptor for what its operations wait for. Without any, stops watching it; or,
  // with AMasqueDiffere (the mask it is watched for), only before the next wait of the port: the
  // handlers of the completions often wait on it again at once (the next read), and the set is
  // then left as it is.
  int MettreAJourSurveillance(int ADescripteur, uint32_t AMasqueDiffere = 0);
  void RetirerSurveillancesDifferees();
  void ReveillerDifferes();

  TPortTerminaison FPortTerminaison;
  std::unique_ptr<TParamOperationOverlapped> FParamCommandes;
  int64_t FAttenteMax = 0;
  TVerrouSequenceur* FVerrou = nullptr;
  bool FEnBoucle = false;
  std::map<TIdOperation, std::unique_ptr<TParamOperationOverlapped>> FDicParamOperations;
  std::deque<TPaquet> FPaquets;
  // The operations waiting for ADescripteur; nil when none does. A list may be left empty: it
  // keeps its storage for the next waits on the descriptor (the next read, mostly).
  std::vector<TParamOperationOverlapped*>* AttentesDe(int ADescripteur);
  bool Attendu(int ADescripteur) { return AttentesDe(ADescripteur) != nullptr; }
  std::vector<TParamOperationOverlapped*>& AjouterAttentes(int ADescripteur);
  // The deferred removal of ADescripteur, if any.
  std::vector<std::pair<int, uint32_t>>::iterator RetraitDiffere(int ADescripteur);

  // Operations waiting for a descriptor, indexed by descriptor (the numbers the kernel hands out
  // are small: the lowest free one).
  std::vector<std::vector<TParamOperationOverlapped*>> FAttentes;
  // Descriptors left without waits by a completion and still in the set, with the mask they are
  // watched for (MettreAJourSurveillance): a few at most, until the next wait.
  std::vector<std::pair<int, uint32_t>> FRetraitsDifferes;
  std::mutex FVerrouPostes;
  std::vector<TIdOperation> FPostes;
  // Set with a post, under the lock: the loop takes the lock only when something was posted (a
  // post it misses also wakes the port, and the next turn sees it).
  std::atomic<bool> FAvecPostes{false};
  // The events of the last wait, kept for the next one (the loop's thread only).
  std::vector<TEvenementPret> FEvenements;
  // The wake-ups deferred by DiffererReveil (the loop's thread only).
  std::vector<Ref<IReveilThread>> FReveilsDifferes;
};

}  // namespace orv

// The single-threaded engine under every channel of the communication layer: it keeps the table of
// the operations under way, waits for them on the completion port (an epoll set, PortTerminaison.h)
// and hands each completion to the object that describes the operation. Other threads wake it
// through the commands parameter; the owner also gets a periodic tick there.
//
// An operation starts by trying its non-blocking call (Demarrer): done gives 0 and a completion
// packet, "would block" registers the descriptor and gives kErreurIoEnCours, any other code is a
// failure at start (no packet: the loop completes it on its next turn with that code and 0 bytes).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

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
  int Demarrer(TParamOperationOverlapped* AParam);
  // Cancels an operation of the table: it stops waiting and its completion (ECANCELED when it was
  // waiting) is consumed without calling its handler. The operations waiting on a descriptor are
  // cancelled before it is closed (its number may come back for another channel).
  void AnnulerParamOperation(TParamOperationOverlapped* AParam);

  // Queues a packet (code 0, no bytes) for the operation. The only operations other threads call.
  void SignalerPtrOverlapped(TIdOperation APtrOverlapped);
  void SignalerParamOperation(TParamOperationOverlapped* AParam) { SignalerPtrOverlapped(AParam->PtrOverlapped()); }
  void SignalerCommandes() { SignalerParamOperation(FParamCommandes.get()); }

  // Runs the turns until no operation is under way. Exceptions of the handlers leave it.
  void Boucler();
  void DetruireParamCommandes() { FParamCommandes.reset(); }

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
  // False when the wait ran out without a packet.
  bool ProchainPaquet(int64_t AAttenteMs, TPaquet& APaquet);
  void TraiterPret(int ADescripteur, uint32_t AEvenements);
  void CesserAttente(TParamOperationOverlapped* AParam);
  int MettreAJourSurveillance(int ADescripteur);

  TPortTerminaison FPortTerminaison;
  std::unique_ptr<TParamOperationOverlapped> FParamCommandes;
  int64_t FAttenteMax = 0;
  std::map<TIdOperation, std::unique_ptr<TParamOperationOverlapped>> FDicParamOperations;
  std::deque<TPaquet> FPaquets;
  // Operations waiting for a descriptor, by descriptor.
  std::unordered_map<int, std::vector<TParamOperationOverlapped*>> FAttentes;
  std::mutex FVerrouPostes;
  std::vector<TIdOperation> FPostes;
};

}  // namespace orv

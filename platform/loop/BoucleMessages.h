// The message loop of the GUI thread: what the window-message loop gave the
// console. Other threads post tasks to it; the GUI thread runs them in order,
// together with its timers, the descriptors it watches and, when nothing else
// is ready, the idle hook (where the application services run). Modal waits
// run nested loops on the same object.
//
// The loop runs headless (tests, roles without windows) or is driven by a
// toolkit: a pilot (IPiloteBoucle) then owns the blocking wait, so that the
// toolkit processes its own events while the loop has nothing to do.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/rtl/HorlogeMonotone.h"

namespace orv {

// Owns the blocking wait when a toolkit drives the loop. Attendre returns when
// the loop's descriptor (TBoucleMessages::Descripteur) is readable or after
// delaiMs milliseconds (-1: no limit), having processed the toolkit's events.
class IPiloteBoucle {
public:
  virtual ~IPiloteBoucle() = default;
  virtual void Attendre(int ADelaiMs) = 0;
};

// Events of a watched descriptor (combined as a mask).
enum : uint32_t {
  EvtLecture = 1,  // readable (or the peer closed)
  EvtEcriture = 2,
  EvtErreur = 4,  // error or hang-up; always reported
};

class TBoucleMessages {
public:
  using Tache = std::function<void()>;
  using TraitementDescripteur = std::function<void(uint32_t AEvenements)>;
  // Called when nothing else is ready; answers true when it has nothing more
  // to do (the loop may block), false to be called again without waiting.
  using Inactivite = std::function<bool()>;
  using IdMinuterie = uint64_t;

  // AHorloge: the loop's time base; nullptr reads the console's clock
  // (LireTickCount). Tests hand the loop a manual clock.
  explicit TBoucleMessages(SourceTickCount AHorloge = nullptr);
  ~TBoucleMessages();
  TBoucleMessages(const TBoucleMessages&) = delete;
  TBoucleMessages& operator=(const TBoucleMessages&) = delete;

  // --- Any thread ---
  // Queues a task; tasks run on the loop's thread in the order they were posted.
  void Poster(Tache ATache);
  // Makes a blocked loop run one more turn. Without a pilot, a loop that is not blocked in its wait
  // (busy, or called from its own thread) is not written to: its next wait is only skipped.
  void Reveiller();
  // Ends the loop and every nested loop; stays set.
  void Terminer();
  bool EstTermine() const { return FTermine.load(std::memory_order_acquire); }

  // --- The loop's thread only ---
  // A timer fires once ADelaiMs after now, or every ADelaiMs when periodic.
  IdMinuterie AjouterMinuterie(uint64_t ADelaiMs, Tache ATache, bool APeriodique = false);
  // The same with an action its owner keeps between armings: a timer switched on and off on every
  // idle pass builds its action once.
  IdMinuterie AjouterMinuterie(uint64_t ADelaiMs, std::shared_ptr<Tache> AAction, bool APeriodique = false);
  // Returns false when the timer had already fired (one-shot) or was removed. With ARendue, its
  // action is handed back there (to be armed again) rather than released.
  bool SupprimerMinuterie(IdMinuterie AId, std::shared_ptr<Tache>* ARendue = nullptr);
  // Moves a timer's next due time to AEcheance (the loop's clock); a periodic one keeps its period
  // from there. False when the timer is gone. Also from the timer's own action.
  bool DeplacerMinuterie(IdMinuterie AId, uint64_t AEcheance);
  // Watches a descriptor (EvtLecture | EvtEcriture); one watch per descriptor,
  // a second call replaces it. The caller keeps the descriptor open until
  // CesserSurveillance.
  void Surveiller(int AFd, uint32_t AEvenements, TraitementDescripteur ATraitement);
  void CesserSurveillance(int AFd);
  void DefinirInactivite(Inactivite AInactivite);
  void DefinirPilote(IPiloteBoucle* APilote);

  // Runs until Terminer. An exception of a task, timer or watch leaves the
  // loop to its caller (the shell's handler); what did not run yet stays.
  void Executer();
  // Nested loop of a modal wait: runs until AFin answers true (true) or the
  // loop is terminated (false). AFin is asked after every task, timer and
  // descriptor, and before every blocking wait: what remains is left to the
  // enclosing loop. Without a pilot, and when its thread may run on more than
  // one processor, the nested loop spins a few tens of microseconds for a
  // wake-up before it blocks (an answer over a local channel comes that fast);
  // while most recent spins come to nothing, it blocks at once but for a
  // spin now and then.
  bool ExecuterJusqua(const std::function<bool()>& AFin);
  // One turn: runs what is ready; when nothing was, the idle hook; and when
  // that is done too, blocks until the next task, timer or descriptor.
  void ExecuterUnTour();

  // --- For a pilot and for tests ---
  // Runs due timers, queued tasks and ready descriptors without blocking;
  // true when something ran.
  bool TraiterPret() { return TraiterPret(nullptr); }
  // Milliseconds until the next timer is due (0 when one is due), none without timers.
  std::optional<uint64_t> DelaiProchaineEcheance();
  // The loop's clock, in ms (the time base of its timers). Any thread.
  uint64_t Maintenant() const { return FHorloge(); }
  // The same clock read cheaply, within a few ms of Maintenant() (see LireTickCountApproche): the
  // start of a count that may end a few ms off. An injected clock is read as it is.
  uint64_t MaintenantApproche() const { return FHorloge == &LireTickCount ? LireTickCountApproche() : FHorloge(); }
  // Readable whenever the loop has something to do (epoll descriptor).
  int Descripteur() const { return FEpoll; }

private:
  struct Minuterie {
    uint64_t Echeance;
    uint64_t Periode;  // 0: one-shot
    std::shared_ptr<Tache> Action;
  };
  struct Surveillance {
    uint64_t Numero;
    std::shared_ptr<TraitementDescripteur> Traitement;
  };

  using Fin = const std::function<bool()>*;

  bool Fini(Fin AFin) const { return EstTermine() || (AFin && (*AFin)()); }
  bool ExecuterMinuteriesEchues(Fin AFin);
  std::vector<std::pair<IdMinuterie, uint64_t>>::iterator TrouverEcheance(IdMinuterie AId);
  bool ExecuterTachesPostees(Fin AFin);
  bool TraiterDescripteurs(Fin AFin);
  bool TraiterPret(Fin AFin);
  void Bloquer(Fin AFin);
  // Spinning is allowed when the loop's thread may run on more than one processor (asked once).
  bool AttenteActivePermise();
  // Spins a few tens of microseconds for a wake-up; true when one was asked for.
  bool AttendreActivement();
  void Tour(Fin AFin);

  SourceTickCount FHorloge;
  int FEpoll = -1;
  int FReveil = -1;  // eventfd
  std::atomic<bool> FTermine{false};
  // Without a pilot: a wake-up asked for (the next wait is skipped), and the loop's thread in its
  // blocking wait (or about to enter it), the only time the descriptor must be written to. Both
  // sequentially consistent: either the waker sees the wait, or the wait sees the request.
  std::atomic<bool> FReveilDemande{false};
  std::atomic<bool> FEnAttente{false};
  // The blocking wait returned the wake-up alone and took it: the next turn does not poll again.
  bool FReveilSeulLu = false;
  // -1: not asked yet; then whether the loop's thread may run on more than one processor.
  int FPlusieursProcesseurs = -1;
  // Share of the recent spins that failed (in 1/1024); while it is high, the waits that did not
  // spin since the last one that did, and how many of them before the next spin.
  int FTauxEchecs = 0;
  unsigned FAttentesSansSpin = 0;
  unsigned FPeriodeSondage = 16;

  std::mutex FVerrouTaches;
  std::deque<Tache> FTaches;
  // FTaches' size, written under the lock with it: the loop's turns look at it without the lock.
  std::atomic<size_t> FNombreTaches{0};

  // Keyed by (due time, id): equal due times fire in creation order.
  std::map<std::pair<uint64_t, IdMinuterie>, Minuterie> FMinuteries;
  // Due time of each timer by id. Ids only grow, so appending keeps it sorted; a loop holds a few
  // dozen timers at most, which a vector searches faster than a hash table.
  std::vector<std::pair<IdMinuterie, uint64_t>> FEcheances;
  IdMinuterie FDerniereMinuterie = 0;
  // Nodes of removed timers, kept for the next ones: switching a timer off and on again then
  // allocates nothing.
  std::vector<decltype(FMinuteries)::node_type> FNoeudsMinuteries;

  std::unordered_map<int, Surveillance> FSurveillances;
  std::unordered_map<uint64_t, int> FDescripteursParNumero;
  uint64_t FDernierNumero = 0;

  Inactivite FInactivite;
  IPiloteBoucle* FPilote = nullptr;
};

}  // namespace orv

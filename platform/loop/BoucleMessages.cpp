#include "platform/loop/BoucleMessages.h"

#include <sched.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <utility>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {

constexpr uint64_t NumeroReveil = 0;

uint32_t VersEpoll(uint32_t AE) {
  uint32_t r = 0;
  if (AE & EvtLecture) r |= EPOLLIN | EPOLLRDHUP;
  if (AE & EvtEcriture) r |= EPOLLOUT;
  return r;
}

uint32_t DepuisEpoll(uint32_t AE) {
  uint32_t r = 0;
  if (AE & (EPOLLIN | EPOLLRDHUP | EPOLLPRI)) r |= EvtLecture;
  if (AE & EPOLLOUT) r |= EvtEcriture;
  if (AE & (EPOLLERR | EPOLLHUP)) r |= EvtErreur;
  return r;
}

// Longest spin of a nested wait before it blocks. The answer to a call over a local channel comes
// within tens of microseconds; a wait that lasts longer spins once, for no more than this, per turn.
constexpr auto kAttenteActive = std::chrono::microseconds(50);
// The share of recent spins that failed, in 1/kEchelleTaux (a moving average over about eight):
// above kTauxEchecsMax the waits stop spinning but for one now and then, every kPeriodeSondageMin
// to kPeriodeSondageMax waits.
constexpr int kEchelleTaux = 1024;
constexpr int kTauxEchecsMax = kEchelleTaux / 4;
constexpr unsigned kPeriodeSondageMin = 16;
constexpr unsigned kPeriodeSondageMax = 512;

void Patienter() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Spinning helps only when the thread that wakes the loop can run meanwhile on another processor.
bool PlusieursProcesseurs() {
  cpu_set_t ensemble;
  CPU_ZERO(&ensemble);
  return sched_getaffinity(0, sizeof ensemble, &ensemble) == 0 && CPU_COUNT(&ensemble) > 1;
}

}  // namespace

TBoucleMessages::TBoucleMessages(SourceTickCount AHorloge) : FHorloge(AHorloge ? AHorloge : &LireTickCount) {
  FEpoll = epoll_create1(EPOLL_CLOEXEC);
  if (FEpoll < 0) RaiseLastOSError(u"epoll_create1");
  FReveil = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (FReveil < 0) {
    close(FEpoll);
    RaiseLastOSError(u"eventfd");
  }
  epoll_event ev{};
  // Edge-triggered: every write is reported once and the counter is never read back (it would
  // take 2^64 wake-ups to fill it).
  ev.events = EPOLLIN | EPOLLET;
  ev.data.u64 = NumeroReveil;
  if (epoll_ctl(FEpoll, EPOLL_CTL_ADD, FReveil, &ev) < 0) {
    close(FReveil);
    close(FEpoll);
    RaiseLastOSError(u"epoll_ctl");
  }
}

TBoucleMessages::~TBoucleMessages() {
  // A task never run or a timer still armed may hold the last reference to an object that, as it
  // goes, removes its own timer or posts again: they go first, while the loop is still whole.
  for (;;) {
    std::deque<Tache> taches;
    {
      std::lock_guard verrou(FVerrouTaches);
      taches.swap(FTaches);
      FNombreTaches.store(0);
    }
    if (!taches.empty()) continue;
    if (FEcheances.empty()) break;
    std::shared_ptr<Tache> action;
    SupprimerMinuterie(FEcheances.back().first, &action);
  }
  close(FReveil);
  close(FEpoll);
}

void TBoucleMessages::Poster(Tache ATache) {
  {
    std::lock_guard verrou(FVerrouTaches);
    FTaches.push_back(std::move(ATache));
    FNombreTaches.store(FTaches.size());
  }
  Reveiller();
}

void TBoucleMessages::Reveiller() {
  // Without a pilot every wait of the loop is Bloquer's, which takes the flag before it blocks: the
  // descriptor is written only when the loop may be blocked already. A pilot's toolkit may run
  // loops of its own inside a turn, which only the descriptor wakes.
  if (!FPilote) {
    FReveilDemande.store(true);
    if (!FEnAttente.load()) return;
  }
  uint64_t un = 1;
  // Only EAGAIN can fail here (counter saturated): the loop is awake anyway.
  [[maybe_unused]] ssize_t n = write(FReveil, &un, sizeof un);
}

void TBoucleMessages::Terminer() {
  FTermine.store(true, std::memory_order_release);
  Reveiller();
}

TBoucleMessages::IdMinuterie TBoucleMessages::AjouterMinuterie(uint64_t ADelaiMs, Tache ATache, bool APeriodique) {
  return AjouterMinuterie(ADelaiMs, std::make_shared<Tache>(std::move(ATache)), APeriodique);
}

TBoucleMessages::IdMinuterie TBoucleMessages::AjouterMinuterie(uint64_t ADelaiMs, std::shared_ptr<Tache> AAction,
                                                               bool APeriodique) {
  IdMinuterie id = ++FDerniereMinuterie;
  uint64_t echeance = Maintenant() + ADelaiMs;
  bool premiere = FMinuteries.empty() || echeance < FMinuteries.begin()->first.first;
  Minuterie minuterie{echeance, APeriodique ? (ADelaiMs ? ADelaiMs : 1) : 0, std::move(AAction)};
  if (FNoeudsMinuteries.empty()) {
    FMinuteries.emplace(std::make_pair(echeance, id), std::move(minuterie));
  } else {
    auto noeud = std::move(FNoeudsMinuteries.back());
    FNoeudsMinuteries.pop_back();
    noeud.key() = {echeance, id};
    noeud.mapped() = std::move(minuterie);
    FMinuteries.insert(std::move(noeud));
  }
  FEcheances.emplace_back(id, echeance);
  // A pilot may be waiting with the former due time: let it recompute.
  if (premiere && FPilote) Reveiller();
  return id;
}

bool TBoucleMessages::SupprimerMinuterie(IdMinuterie AId, std::shared_ptr<Tache>* ARendue) {
  // A handful of nodes is enough for the timers switched on and off in turn.
  constexpr size_t kNoeudsGardes = 8;
  auto it = TrouverEcheance(AId);
  if (it == FEcheances.end()) return false;
  auto noeud = FMinuteries.extract({it->second, AId});
  // What the action holds goes now, as it did when the node was freed, unless it is handed back.
  if (ARendue)
    *ARendue = std::move(noeud.mapped().Action);
  else
    noeud.mapped().Action.reset();
  if (FNoeudsMinuteries.size() < kNoeudsGardes) FNoeudsMinuteries.push_back(std::move(noeud));
  FEcheances.erase(it);
  return true;
}

bool TBoucleMessages::DeplacerMinuterie(IdMinuterie AId, uint64_t AEcheance) {
  auto it = TrouverEcheance(AId);
  if (it == FEcheances.end()) return false;
  const bool premiere = AEcheance < FMinuteries.begin()->first.first;
  auto noeud = FMinuteries.extract({it->second, AId});
  noeud.key() = {AEcheance, AId};
  noeud.mapped().Echeance = AEcheance;
  it->second = AEcheance;
  FMinuteries.insert(std::move(noeud));
  if (premiere && FPilote) Reveiller();
  return true;
}

std::vector<std::pair<TBoucleMessages::IdMinuterie, uint64_t>>::iterator TBoucleMessages::TrouverEcheance(
    IdMinuterie AId) {
  auto it = std::lower_bound(FEcheances.begin(), FEcheances.end(), AId,
                             [](const auto& AEcheance, IdMinuterie AValeur) { return AEcheance.first < AValeur; });
  return it != FEcheances.end() && it->first == AId ? it : FEcheances.end();
}

void TBoucleMessages::Surveiller(int AFd, uint32_t AEvenements, TraitementDescripteur ATraitement) {
  // epoll_event is packed: its fields are copied, never bound to a reference.
  const uint64_t numero = ++FDernierNumero;
  epoll_event ev{};
  ev.events = VersEpoll(AEvenements);
  ev.data.u64 = numero;
  auto existante = FSurveillances.find(AFd);
  int op = existante == FSurveillances.end() ? EPOLL_CTL_ADD : EPOLL_CTL_MOD;
  if (epoll_ctl(FEpoll, op, AFd, &ev) < 0) RaiseLastOSError(u"epoll_ctl");
  if (existante != FSurveillances.end()) FDescripteursParNumero.erase(existante->second.Numero);
  FSurveillances[AFd] = Surveillance{numero, std::make_shared<TraitementDescripteur>(std::move(ATraitement))};
  FDescripteursParNumero[numero] = AFd;
}

void TBoucleMessages::CesserSurveillance(int AFd) {
  auto it = FSurveillances.find(AFd);
  if (it == FSurveillances.end()) return;
  epoll_ctl(FEpoll, EPOLL_CTL_DEL, AFd, nullptr);
  FDescripteursParNumero.erase(it->second.Numero);
  FSurveillances.erase(it);
}

void TBoucleMessages::DefinirInactivite(Inactivite AInactivite) { FInactivite = std::move(AInactivite); }

void TBoucleMessages::DefinirPilote(IPiloteBoucle* APilote) { FPilote = APilote; }

std::optional<uint64_t> TBoucleMessages::DelaiProchaineEcheance() {
  if (FMinuteries.empty()) return std::nullopt;
  uint64_t echeance = FMinuteries.begin()->first.first;
  uint64_t maintenant = Maintenant();
  return echeance > maintenant ? echeance - maintenant : 0;
}

bool TBoucleMessages::ExecuterMinuteriesEchues(Fin AFin) {
  uint64_t maintenant = Maintenant();
  // The due set is fixed first: a timer created or re-armed by a callback
  // waits for the next turn, so a zero period cannot starve the loop.
  std::vector<IdMinuterie> echues;
  for (const auto& [cle, m] : FMinuteries) {
    if (cle.first > maintenant) break;
    echues.push_back(cle.second);
  }
  bool execute = false;
  for (IdMinuterie id : echues) {
    if (execute && Fini(AFin)) break;
    auto e = TrouverEcheance(id);
    if (e == FEcheances.end()) continue;  // removed by an earlier callback
    auto noeud = FMinuteries.extract({e->second, id});
    std::shared_ptr<Tache> action = noeud.mapped().Action;
    if (uint64_t periode = noeud.mapped().Periode) {
      // Missed periods are not caught up: the next one counts from now when late.
      uint64_t suivante = noeud.mapped().Echeance + periode;
      if (suivante <= maintenant) suivante = maintenant + periode;
      noeud.key() = {suivante, id};
      noeud.mapped().Echeance = suivante;
      e->second = suivante;
      FMinuteries.insert(std::move(noeud));
    } else {
      FEcheances.erase(e);
    }
    execute = true;
    (*action)();
  }
  return execute;
}

bool TBoucleMessages::ExecuterTachesPostees(Fin AFin) {
  const size_t n = FNombreTaches.load();
  // One task at a time: a task that runs a nested loop leaves the rest of the
  // queue to that loop, in order.
  size_t executees = 0;
  for (; executees < n; ++executees) {
    if (executees > 0 && Fini(AFin)) break;
    Tache tache;
    {
      std::lock_guard verrou(FVerrouTaches);
      if (FTaches.empty()) break;
      tache = std::move(FTaches.front());
      FTaches.pop_front();
      FNombreTaches.store(FTaches.size());
    }
    tache();
  }
  return executees > 0;
}

bool TBoucleMessages::TraiterDescripteurs(Fin AFin) {
  // Nothing else was ready when the wait ended: what became ready since is seen by the next wait.
  if (std::exchange(FReveilSeulLu, false)) return false;
  // Nothing watched: the only event would be a wake-up, which the next wait takes (it then ends at
  // once) as well as a poll here would, and a turn costs no system call. A pilot waits on the set
  // itself and must find it drained.
  if (FSurveillances.empty() && !FPilote) return false;
  epoll_event evs[32];
  int n = epoll_wait(FEpoll, evs, 32, 0);
  bool traite = false;
  for (int i = 0; i < n; ++i) {
    uint64_t numero = evs[i].data.u64;
    if (traite && Fini(AFin)) break;  // level-triggered: the rest stays ready
    if (numero == NumeroReveil) continue;
    // An earlier callback may have removed or replaced this watch.
    auto fd = FDescripteursParNumero.find(numero);
    if (fd == FDescripteursParNumero.end()) continue;
    std::shared_ptr<TraitementDescripteur> traitement = FSurveillances.at(fd->second).Traitement;
    (*traitement)(DepuisEpoll(evs[i].events));
    traite = true;
  }
  return traite;
}

bool TBoucleMessages::TraiterPret(Fin AFin) {
  bool traite = ExecuterMinuteriesEchues(AFin);
  if (traite && Fini(AFin)) return true;
  traite = ExecuterTachesPostees(AFin) || traite;
  if (traite && Fini(AFin)) return true;
  return TraiterDescripteurs(AFin) || traite;
}

void TBoucleMessages::Bloquer(Fin AFin) {
  if (FInactivite && !FInactivite()) return;  // idle work left: no waiting
  if (AFin && (*AFin)()) return;
  if (EstTermine()) return;
  // Computed last, after the idle work, so the wait never runs past a due time.
  std::optional<uint64_t> delai = DelaiProchaineEcheance();
  int attente = !delai ? -1 : *delai > uint64_t(INT_MAX) ? INT_MAX : static_cast<int>(*delai);
  // A nested wait (a call waiting for its answer) first spins a little: a wake-up asked for meanwhile
  // then costs neither the waker's write nor this thread's sleep.
  if (AFin && !FPilote && attente != 0 && AttenteActivePermise() && AttendreActivement()) {
    FReveilDemande.store(false);
    return;
  }
  // From here a waker writes the descriptor; a wake-up asked for before ends the wait at once.
  if (!FPilote) FEnAttente.store(true);
  const bool reveilDemande = FReveilDemande.exchange(false);
  // A task posted after this turn looked at the queue, whose wake-up this turn's poll took.
  const bool tachesEnAttente = FNombreTaches.load() != 0;
  if (FPilote) {
    FPilote->Attendre(reveilDemande || tachesEnAttente ? 0 : attente);
  } else {
    if (!reveilDemande && !tachesEnAttente) {
      epoll_event evs[2];
      // Descriptors are level-triggered: what is ready stays ready for the next turn.
      if (epoll_wait(FEpoll, evs, 2, attente) == 1 && evs[0].data.u64 == NumeroReveil) FReveilSeulLu = true;
    }
    FEnAttente.store(false, std::memory_order_relaxed);
  }
}

bool TBoucleMessages::AttenteActivePermise() {
  if (FPlusieursProcesseurs < 0) FPlusieursProcesseurs = PlusieursProcesseurs() ? 1 : 0;
  return FPlusieursProcesseurs > 0;
}

bool TBoucleMessages::AttendreActivement() {
  // Asked for already: no spin, which says nothing of the next ones.
  if (FReveilDemande.load(std::memory_order_acquire)) return true;
  // While spins mostly come to nothing (the answer takes longer, or the waker gets no processor in
  // time), the waits block at once. Now and then one spins to see whether that changed: the
  // interval doubles after each such spin that fails, and starts again short after one that works.
  const bool sondage = FTauxEchecs >= kTauxEchecsMax;
  if (sondage && ++FAttentesSansSpin < FPeriodeSondage) return false;
  using Horloge = std::chrono::steady_clock;
  const auto debut = Horloge::now();
  const auto fin = debut + kAttenteActive;
  bool reveil = false;
  while (!reveil) {
    for (int i = 0; i < 64; ++i) {
      if (FReveilDemande.load(std::memory_order_acquire)) {
        reveil = true;
        break;
      }
      Patienter();
    }
    if (!reveil && Horloge::now() >= fin) break;
  }
  // A wake-up that came late counts as a failure too: the spin took the processor that long.
  const bool echec = !reveil || Horloge::now() - debut > kAttenteActive / 2;
  FTauxEchecs += ((echec ? kEchelleTaux : 0) - FTauxEchecs) / 8;
  if (sondage) {
    FAttentesSansSpin = 0;
    FPeriodeSondage = echec ? std::min(FPeriodeSondage * 2, kPeriodeSondageMax) : kPeriodeSondageMin;
  }
  return reveil;
}

void TBoucleMessages::Tour(Fin AFin) {
  if (TraiterPret(AFin) || EstTermine()) return;
  Bloquer(AFin);
}

void TBoucleMessages::ExecuterUnTour() { Tour(nullptr); }

void TBoucleMessages::Executer() {
  while (!EstTermine()) Tour(nullptr);
}

bool TBoucleMessages::ExecuterJusqua(const std::function<bool()>& AFin) {
  for (;;) {
    if (AFin()) return true;
    if (EstTermine()) return false;
    Tour(&AFin);
  }
}

}  // namespace orv

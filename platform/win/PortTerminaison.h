// What stands for a completion port here: an epoll set that watches descriptors for readiness, and
// an eventfd through which other threads wake the thread that waits on the set. The operations
// sequencer of the communication layer is the only user; it keeps the completion contract on top.
#pragma once

#include <cstdint>
#include <vector>

namespace orv {

// Readiness kinds a descriptor is watched for (the same bits as epoll's).
inline constexpr uint32_t kPretLecture = 0x001;    // EPOLLIN
inline constexpr uint32_t kPretEcriture = 0x004;   // EPOLLOUT
inline constexpr uint32_t kPretErreur = 0x008;     // EPOLLERR
inline constexpr uint32_t kPretFermeture = 0x010;  // EPOLLHUP

struct TEvenementPret {
  int Descripteur;
  uint32_t Evenements;
};

// Owns the epoll set and the wake-up eventfd. Not copyable. Surveiller/Wait run on the owner's
// thread; Reveiller may be called from any thread.
class TPortTerminaison {
public:
  TPortTerminaison() = default;
  ~TPortTerminaison();
  TPortTerminaison(const TPortTerminaison&) = delete;
  TPortTerminaison& operator=(const TPortTerminaison&) = delete;

  // 0 or the errno of the failed call.
  int Creer();
  bool EstCree() const { return FEpoll >= 0; }

  // Watches ADescripteur for AEvenements (replaces what was watched; 0 stops watching).
  // 0 or errno.
  int Surveiller(int ADescripteur, uint32_t AEvenements, bool ADejaSurveille);

  // Waits at most AAttenteMs (negative: no limit) for ready descriptors; a wake-up counts as an
  // event but is not listed (AReveil is set). 0 or errno (EINTR is retried by the caller).
  int Attendre(int AAttenteMs, std::vector<TEvenementPret>& AEvenements, bool& AReveil);

  // Wakes Attendre. Any thread.
  void Reveiller();

private:
  int FEpoll = -1;
  int FReveil = -1;
};

// A one-shot timer as a descriptor: it becomes readable once AAttenteMs milliseconds have passed
// (non-blocking, close-on-exec). LireMinuterie gives EAGAIN before that, 0 after. 0 or errno.
int CreerMinuterie(int AAttenteMs, int& ADescripteur);
int LireMinuterie(int ADescripteur);
void FermerMinuterie(int ADescripteur);

}  // namespace orv

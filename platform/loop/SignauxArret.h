// The stop orders the system gives a process (SIGTERM at the end of the session or from the
// service manager, SIGINT from a terminal) turned into a descriptor the GUI thread's loop watches,
// so that the application stops through its own loop and its stop order runs, instead of the
// process dying where it stands.
#pragma once

namespace orv {

// Keeps SIGTERM and SIGINT from their default action in the calling thread and in the threads it
// starts afterwards. The entry point calls it first, before any thread exists: a thread started
// earlier would still take them and end the process.
void BloquerSignauxArret();
// Gives SIGTERM and SIGINT their default action back in the calling thread (a pending one then
// ends the process).
void DebloquerSignauxArret();

class TSignauxArret {
public:
  // Blocks the two signals in the calling thread (BloquerSignauxArret) and opens a non-blocking
  // descriptor that becomes readable when one is pending. Raises EOSError when it cannot.
  TSignauxArret();
  // Closes the descriptor; the signals stay blocked (one that comes after stays pending rather
  // than ending the process half-way through its end).
  ~TSignauxArret();
  TSignauxArret(const TSignauxArret&) = delete;
  TSignauxArret& operator=(const TSignauxArret&) = delete;

  int Descripteur() const { return FFd; }
  // Takes every pending stop signal; true when there was one.
  bool Lire();

private:
  int FFd = -1;
};

}  // namespace orv

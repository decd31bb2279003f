// The other running processes of the machine, as the role that closes the copies of a program
// before its file is replaced sees them: listed from the process file system, each one followed by
// a process descriptor once opened, so that a number a newcomer reuses is never waited for nor
// signalled in its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// The numbers of the running processes (the numeric entries of /proc), this one included.
std::vector<int> NumerosProcessusSysteme();

class TProcessusSysteme {
public:
  // Follows the process APid; Ouvert() is false when it is gone or cannot be followed.
  explicit TProcessusSysteme(int APid);
  ~TProcessusSysteme();
  TProcessusSysteme(const TProcessusSysteme&) = delete;
  TProcessusSysteme& operator=(const TProcessusSysteme&) = delete;

  bool Ouvert() const { return FDescripteur >= 0; }
  // The resolved path of its executable file, byte for byte; empty when it cannot be read (another
  // user's process, a kernel thread) or when the process ended since it was opened.
  std::string CheminExecutable() const;
  // Waits at most ADelaiMs for its end: whether it ended.
  bool AttendreFin(int64_t ADelaiMs) const;
  // Sends it a signal: false when that was refused or it has already ended.
  bool Signaler(int ASignal) const;
  // Ends it: SIGTERM, and SIGKILL when it still runs ADelaiMs later; waits at most ADelaiMs more.
  // Whether it ended.
  bool Terminer(int64_t ADelaiMs) const;

private:
  int FPid;
  int FDescripteur = -1;
};

// This process's number.
int NumeroProcessusCourant();

// The descriptors this process has open, and the most it may (its soft limit); -1 when unknown.
int NombreDescripteursOuverts();
int LimiteDescripteursOuverts();

// The resolved path of this process's executable file, byte for byte.
std::string CheminExecutableProcessusCourant();

}  // namespace orv

// A network namespace of the calling thread's own, for the tests that send to a multicast group or
// to the broadcast address: loopback only, with the multicast and broadcast routes on it, never the
// machine's network. The processes the thread starts meanwhile live in it too. The thread goes back
// to its first namespace when the object ends.
#pragma once

namespace orv::test {

class EspaceReseauPrive {
public:
  EspaceReseauPrive();
  ~EspaceReseauPrive();
  EspaceReseauPrive(const EspaceReseauPrive&) = delete;
  EspaceReseauPrive& operator=(const EspaceReseauPrive&) = delete;

  // False where one cannot be made (no "ip", no right to make a namespace): the caller skips.
  bool Pret() const { return FActif && FPret; }

private:
  int FInitial = -1;
  bool FActif = false;
  bool FPret = false;
};

}  // namespace orv::test

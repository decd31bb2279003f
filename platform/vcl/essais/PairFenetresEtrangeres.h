// Another program's windows for the tests of the console's window closing: the peer program
// orv_pair_fenetres_x11 (essais/pair) run for one of our windows under a real X server, with a
// window transient for ours, one owned by nobody and one of a utility of other software. The test
// learns which of them received a close request. For the test programs above the platform: no
// toolkit type shows here. GUI thread, under a SessionXvfb.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TWinControl;

class PairFenetresEtrangeres {
public:
  // Starts AProgramme for AFenetre's window (shown) and waits, 10 s at most, until the server
  // holds the peer's three windows. Raises std::runtime_error saying what went wrong otherwise.
  PairFenetresEtrangeres(const char* AProgramme, const TWinControl& AFenetre);
  // Ends the peer if it still runs.
  ~PairFenetresEtrangeres();
  PairFenetresEtrangeres(const PairFenetresEtrangeres&) = delete;
  PairFenetresEtrangeres& operator=(const PairFenetresEtrangeres&) = delete;

  // The X identifiers of the window transient for ours, of the free one and of the utility
  // window (transient for ours, class "TeamViewer_Essai").
  uint32_t Possedee() const { return FPossedee; }
  uint32_t Libre() const { return FLibre; }
  uint32_t Utilitaire() const { return FUtilitaire; }

  // The client messages the peer's windows received up to now, one line each
  // ("WM_DELETE_WINDOW possedee", "… libre", "… teamviewer", "autre"); the peer ends then.
  // When the peer does not answer within 10 s, the last line is "pas de réponse".
  std::vector<std::string> MessagesRecus();

private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
  uint32_t FPossedee = 0;
  uint32_t FLibre = 0;
  uint32_t FUtilitaire = 0;
};

}  // namespace orv

// A private X server for the drawing tests that need a real screen: the
// session starts Xvfb (argument vector, no shell), runs tests of this same
// program under it with the xcb platform, and stops the server (SIGTERM, then
// waited for) on every path, a failed test or an exception included. The
// server also goes when the test program itself is killed.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>

#include <string>
#include <string_view>

class QImage;
class QWidget;

namespace orv {

class TControl;

class SessionXvfb {
public:
  // Suites whose name ends so run only inside a session (ExecuterEssai):
  // the test main leaves them out of every other run.
  static constexpr const char* SuffixeSuites = "SousXvfb";

  // Starts "Xvfb -displayfd <fd> -screen 0 1024x768x24 -nolisten tcp" and
  // waits (30 s at most: on a loaded machine the server starts slowly, its
  // keyboard description compiled by another program) for the display it announces. Raises
  // std::runtime_error with a message that says what went wrong otherwise.
  explicit SessionXvfb(std::string AProgramme = "Xvfb");
  ~SessionXvfb();
  SessionXvfb(const SessionXvfb&) = delete;
  SessionXvfb& operator=(const SessionXvfb&) = delete;

  int Affichage() const { return FAffichage; }
  pid_t Pid() const { return FPid; }

  struct Resultat {
    int Code;            // exit status; -1 when killed or timed out
    std::string Sortie;  // what the test program wrote (standard output and error)
  };
  // Runs this test program again for the tests AFiltre selects (a GoogleTest
  // filter), with QT_QPA_PLATFORM=xcb and DISPLAY=:n, and waits for it
  // (ADelaiMs at most, then it is killed).
  Resultat ExecuterEssai(std::string_view AFiltre, int ADelaiMs = 60000);
  // Stops the server: SIGTERM, then SIGKILL after 5 s; waits for its end. Idempotent.
  void Arreter();

  // True in a test program that a session started.
  static bool EstSousXvfb();

private:
  std::string FJournal;
  pid_t FPid = -1;
  int FAffichage = -1;
};

// The window's area of the real screen, as the X server shows it.
QImage CaptureEcran(const QWidget& AFenetre);

// The waits of the tests under a real X server. The server answers on its
// own time, later still on a loaded machine, and the test clock may be the
// injected one, which the server knows nothing of: each wait is bounded in
// real time (ADelaiMs), synchronises with the server (a round trip, so that
// what it did on our requests so far is heard) and runs the toolkit's events
// and the test loop's ready work between its checks, sleeping rather than
// spinning so that the server gets the processor. False when the condition
// was still unmet at the bound.
bool AttendreServeurX(const std::function<bool()>& ACondition, uint64_t ADelaiMs = 10000);

// Until every visible top-level window (at least one) is exposed: the X
// server mapped it and asked for its first paint, which the toolkit made.
bool AttendreFenetreExposee(uint64_t ADelaiMs = 10000);
// The same for the top-level window of AControle (a popup shown after its
// form reaches the screen later than the form).
bool AttendreFenetreExposee(const TControl& AControle, uint64_t ADelaiMs = 10000);
// Until the form of AControle is on the screen as the offscreen platform
// shows a form at once: exposed and its first paint made, and active (the X
// server gave its window the focus that the form asked for when shown).
bool AttendreFenetreActive(const TControl& AControle, uint64_t ADelaiMs = 10000);
// Until the X server has given the keyboard focus to the top-level window
// of AControle and the toolkit has handed it on to AControle (or a child of
// it): what a focused control paints differently is then painted.
bool AttendreFocus(const TControl& AControle, uint64_t ADelaiMs = 10000);

}  // namespace orv

/*
 * Runs a private X server as a child process, runs the current test program again under it, and
 * provides waits that keep the toolkit and the server in step. The constructor reads the display
 * number from a pipe; ExecuterEssai passes it on through the environment, with a variable that
 * EstSousXvfb looks for in the new process. Each child writes to its own log, which supplies the
 * error text or the test's output. The waits for exposure, activation and focus only supply a
 * condition to AttendreServeurX, which owns the loop and the time limit.
 */
#include "platform/vcl/essais/SessionXvfb.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/essais/Environnement.h"

extern char** environ;

namespace orv {

namespace {

constexpr const char* kVariableSession = "ORV_ESSAI_SOUS_XVFB";

// A descriptor closed with its scope.
struct Descripteur {
  // Negative means nothing to close, so Fermer can be called early and the destructor then does
  // nothing.
  int Fd = -1;
  ~Descripteur() { Fermer(); }
  void Fermer() {
    if (Fd >= 0) close(Fd);
    Fd = -1;
  }
};

struct Tube {
  Descripteur Lecture, Ecriture;
  Tube() {
    int fds[2];
    // Close-on-exec keeps both ends out of every started program, except an end that Demarrer is
    // told to keep.
    if (pipe2(fds, O_CLOEXEC) < 0) throw std::runtime_error(std::string("pipe2 : ") + std::strerror(errno));
    Lecture.Fd = fds[0];
    Ecriture.Fd = fds[1];
  }
};

// The pointers lead into AChaines itself, which must stay alive and unchanged while they are used.
// The closing null is what exec requires.
std::vector<char*> Pointeurs(std::vector<std::string>& AChaines) {
  std::vector<char*> p;
  for (std::string& c : AChaines) p.push_back(c.data());
  p.push_back(nullptr);
  return p;
}

// Starts a program with an argument vector (looked up in PATH), standard
// input from /dev/null and both outputs into AJournal. AGarder stays open in
// the child under its number. The child gets SIGTERM when this thread ends,
// so that nothing outlives a test program that was killed. Returns the pid,
// or raises with the errno of the failed start.
pid_t Demarrer(std::vector<std::string> AArguments, std::vector<std::string> AEnvironnement,
               const std::string& AJournal, int AGarder = -1) {
  // Built before the fork because building them allocates memory, which the child must not do.
  std::vector<char*> argv = Pointeurs(AArguments);
  std::vector<char*> envp = Pointeurs(AEnvironnement);
  Tube erreurExec;  // carries the errno of a failed exec; closed by a successful one
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error(std::string("fork : ") + std::strerror(errno));
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have died before prctl took effect, in which case no signal would ever come;
    // a changed parent pid reveals it.
    if (getppid() != parent) _exit(127);
    int entree = open("/dev/null", O_RDONLY);
    int journal = open(AJournal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (entree < 0 || journal < 0 || dup2(entree, 0) < 0 || dup2(journal, 1) < 0 || dup2(journal, 2) < 0) {
      int e = errno;
      [[maybe_unused]] ssize_t n = write(erreurExec.Ecriture.Fd, &e, sizeof e);
      _exit(127);
    }
    // Done in the child alone, so the parent's descriptor stays close-on-exec for other programs
    // it starts.
    if (AGarder >= 0) fcntl(AGarder, F_SETFD, 0);
    execvpe(argv[0], argv.data(), envp.data());
    int e = errno;
    [[maybe_unused]] ssize_t n = write(erreurExec.Ecriture.Fd, &e, sizeof e);
    _exit(127);
  }
  // While the parent holds this end, the read below would never see the end of file that means
  // exec succeeded.
  erreurExec.Ecriture.Fermer();
  int e = 0;
  ssize_t lu;
  do lu = read(erreurExec.Lecture.Fd, &e, sizeof e);
  while (lu < 0 && errno == EINTR);
  // A whole int is the errno of a failed start; a successful exec closes the pipe and gives 0
  // bytes. The failed child is collected before raising, so no zombie remains.
  if (lu == sizeof e) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    throw std::runtime_error("« " + AArguments.front() + " » n'a pas pu être lancé : " + std::strerror(e));
  }
  return pid;
}

// Waits for a child's end, ADelaiMs at most (-1: no limit); its wait status,
// or nothing when it still runs.
std::optional<int> AttendreFin(pid_t APid, int ADelaiMs) {
  // A pidfd becomes readable when the process ends, which gives poll a time limit that waitpid
  // lacks. Poll does not collect the child: after an empty result the caller still has to, as
  // ExecuterEssai does through Terminer.
  Descripteur pidfd{int(syscall(SYS_pidfd_open, APid, 0))};
  if (pidfd.Fd >= 0 && ADelaiMs >= 0) {
    pollfd p{pidfd.Fd, POLLIN, 0};
    int n;
    do n = poll(&p, 1, ADelaiMs);
    while (n < 0 && errno == EINTR);
    if (n == 0) return std::nullopt;
  }
  int statut = 0;
  while (waitpid(APid, &statut, 0) < 0)
    if (errno != EINTR) return -1;
  return statut;
}

// Returns once the child is collected, so its pid must not be used afterwards.
void Terminer(pid_t APid) {
  kill(APid, SIGTERM);
  if (!AttendreFin(APid, 5000)) {
    kill(APid, SIGKILL);
    AttendreFin(APid, -1);
  }
}

std::string LireFichier(const std::string& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  std::ostringstream contenu;
  contenu << f.rdbuf();
  return contenu.str();
}

// The pid separates this program from the copies it starts, which share the folder; the counter
// separates logs within one process, as in "xvfb-1234-1.log".
std::string JournalUnique(const char* APrefixe) {
  static std::atomic<int> numero{0};
  std::filesystem::create_directories(DossierResultatsEssais());
  return (DossierResultatsEssais() / (std::string(APrefixe) + "-" + std::to_string(getpid()) + "-" +
                                      std::to_string(++numero) + ".log"))
      .string();
}

std::vector<std::string> EnvironnementActuel() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  return env;
}

// Old entries go first, since a name present twice would leave the choice to whoever reads it. The
// "=" in the prefix spares longer names: setting DISPLAY leaves DISPLAY_X alone.
void Definir(std::vector<std::string>& AEnv, const std::string& ANom, const std::string& AValeur) {
  std::erase_if(AEnv, [&](const std::string& AE) { return AE.starts_with(ANom + "="); });
  AEnv.push_back(ANom + "=" + AValeur);
}

}  // namespace

SessionXvfb::SessionXvfb(std::string AProgramme) : FJournal(JournalUnique("xvfb")) {
  Tube affichage;
  FPid = Demarrer({AProgramme, "-displayfd", std::to_string(affichage.Ecriture.Fd), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp"},
                  EnvironnementActuel(), FJournal, affichage.Ecriture.Fd);
  // With this copy closed, a server that dies shows up as an end of file instead of using up the
  // whole wait.
  affichage.Ecriture.Fermer();
  // The server writes its display number and a new line once it accepts clients.
  std::string lu;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::string erreur;
  while (lu.find('\n') == std::string::npos) {
    // Each poll gets only what is left of the one deadline, so a number arriving in pieces does
    // not extend it.
    auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
    pollfd p{affichage.Lecture.Fd, POLLIN, 0};
    int n = reste.count() > 0 ? poll(&p, 1, int(reste.count())) : 0;
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      erreur = "n'a annoncé aucun écran en 30 s";
      break;
    }
    char tampon[32];
    ssize_t k = read(affichage.Lecture.Fd, tampon, sizeof tampon);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      erreur = "s'est arrêté sans annoncer d'écran";
      break;
    }
    lu.append(tampon, size_t(k));
  }
  if (erreur.empty()) {
    char* fin = nullptr;
    long n = std::strtol(lu.c_str(), &fin, 10);
    // "99" and a new line give display 99; text without a leading number leaves fin at the start
    // and is refused.
    if (fin == lu.c_str() || n < 0 || n > 65535)
      erreur = "a annoncé un écran illisible (« " + lu.substr(0, lu.find('\n')) + " »)";
    else
      FAffichage = int(n);
  }
  if (!erreur.empty()) {
    // A constructor that raises gets no destructor call, so the server is stopped here, before its
    // log is read for the message.
    Arreter();
    throw std::runtime_error("Le serveur X virtuel « " + AProgramme + " » " + erreur + " ; son journal (" +
                             FJournal + ") :\n" + LireFichier(FJournal));
  }
}

SessionXvfb::~SessionXvfb() { Arreter(); }

void SessionXvfb::Arreter() {
  if (FPid <= 0) return;
  Terminer(FPid);
  // Makes a second call do nothing, and keeps a pid the system may have reused from being
  // signalled.
  FPid = -1;
}

SessionXvfb::Resultat SessionXvfb::ExecuterEssai(std::string_view AFiltre, int ADelaiMs) {
  std::vector<std::string> env = EnvironnementActuel();
  Definir(env, "QT_QPA_PLATFORM", "xcb");
  Definir(env, "DISPLAY", ":" + std::to_string(FAffichage));
  Definir(env, kVariableSession, "1");
  const std::string journal = JournalUnique("essai-xvfb");
  // The link is resolved in the forked child, which is still this program at that point, so the
  // same binary runs again.
  pid_t pid = Demarrer({"/proc/self/exe", "--gtest_filter=" + std::string(AFiltre)}, std::move(env), journal);
  std::optional<int> statut = AttendreFin(pid, ADelaiMs);
  // The code stays -1 on a timeout or a death by signal; only a normal exit replaces it.
  Resultat r{-1, {}};
  if (!statut) {
    Terminer(pid);
    r.Sortie = "(arrêté au bout de " + std::to_string(ADelaiMs) + " ms)\n";
  } else if (WIFEXITED(*statut)) {
    r.Code = WEXITSTATUS(*statut);
  }
  r.Sortie += LireFichier(journal);
  return r;
}

bool SessionXvfb::EstSousXvfb() {
  const char* v = std::getenv(kVariableSession);
  return v && std::strcmp(v, "1") == 0;
}

QImage CaptureEcran(const QWidget& AFenetre) {
  // Screen coordinates, because the grab below is of the whole screen's window: whatever covers
  // AFenetre there is captured too.
  const QRect zone(AFenetre.mapToGlobal(QPoint(0, 0)), AFenetre.size());
  QScreen* ecran = AFenetre.screen() ? AFenetre.screen() : QGuiApplication::primaryScreen();
  return ecran->grabWindow(0, zone.x(), zone.y(), zone.width(), zone.height()).toImage();
}

namespace {

bool Expose(const QWidget& AWidget) {
  const QWindow* w = AWidget.window()->windowHandle();
  return w != nullptr && w->isVisible() && w->isExposed();
}

// The toolkit's events, posted ones included, and the test loop's ready work, without waiting.
void TraiterPrets() {
  // Handling events can make loop work ready and the reverse, hence the repeats; ten rounds bound
  // work that keeps renewing itself.
  for (int i = 0; i < 10; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!BoucleEssais().TraiterPret()) break;
  }
}

}  // namespace

bool AttendreServeurX(const std::function<bool()>& ACondition, uint64_t ADelaiMs) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
  // Wakes the toolkit's wait below when the server has nothing to say.
  QTimer reveil;
  reveil.start(5);
  for (;;) {
    QGuiApplication::sync();
    TraiterPrets();
    // Tested before the deadline, so even a delay of 0 gives the condition one try.
    if (ACondition()) {
      // What the condition's change asked for (a paint) reaches the server
      // before anything the caller asks of it.
      TraiterPrets();
      QGuiApplication::sync();
      return true;
    }
    if (std::chrono::steady_clock::now() >= limite) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

bool AttendreFenetreExposee(uint64_t ADelaiMs) {
  return AttendreServeurX(
      [] {
        // Stays false with no visible window, so a form not shown yet keeps the wait going instead
        // of ending it.
        bool une = false;
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
          if (!w->isVisible()) continue;
          if (!w->isExposed()) return false;
          une = true;
        }
        return une;
      },
      ADelaiMs);
}

bool AttendreFenetreExposee(const TControl& AControle, uint64_t ADelaiMs) {
  return AttendreServeurX([&AControle] { return Expose(WidgetQt(AControle)); }, ADelaiMs);
}

bool AttendreFenetreActive(const TControl& AControle, uint64_t ADelaiMs) {
  return AttendreServeurX(
      [&AControle] {
        const QWidget& widget = WidgetQt(AControle);
        return Expose(widget) && QGuiApplication::focusWindow() == widget.window()->windowHandle();
      },
      ADelaiMs);
}

bool AttendreFocus(const TControl& AControle, uint64_t ADelaiMs) {
  return AttendreServeurX(
      [&AControle] {
        const QWidget& widget = WidgetQt(AControle);
        if (QGuiApplication::focusWindow() != widget.window()->windowHandle()) return false;
        // A form without a control that takes the focus keeps it itself.
        if (widget.isWindow()) return true;
        const QWidget* focus = QApplication::focusWidget();
        // The focus may sit on an inner widget of the control, which counts as the control's own.
        return focus == &widget || widget.isAncestorOf(focus);
      },
      ADelaiMs);
}

}  // namespace orv

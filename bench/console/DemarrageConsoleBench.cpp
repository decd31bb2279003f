// The console's start-up until its main window shows: orvalis-console launched in a fresh folder
// (its hives, data and runtime folders), in local mode, on a private X server, timed from the
// launch to the first mapping of a top-level window, which the benchmark hears from the X server
// itself. The anchor is a program of the same toolkit that only shows a plain window of the same
// size (the loading of the toolkit and the X round trips every windowed program pays), so
// "ratio_fenetre_qt" is what the console's own start-up costs on top of a bare window.
// Target: the console reaches its main loop within 300 ms; the ratio says how much of that is ours.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Fumee.h"

extern char** environ;

namespace orv::bench {

const char* ProgrammeConsoleBanc();
const char* ProgrammeAncreFenetreQt();

namespace {

// A private X server for the whole run, and a connection that hears every top-level window mapped.
class ServeurX {
public:
  ServeurX() {
    int tube[2];
    if (pipe(tube) != 0) throw std::runtime_error("pipe");
    const std::string fd = std::to_string(tube[1]);
    std::vector<std::string> arguments{"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, tube[0]);
    if (posix_spawnp(&FPid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) throw std::runtime_error("Xvfb");
    posix_spawn_file_actions_destroy(&actions);
    close(tube[1]);
    std::string numero;
    char c;
    while (read(tube[0], &c, 1) == 1 && c != '\n') numero += c;
    close(tube[0]);
    if (numero.empty()) throw std::runtime_error("Xvfb n'a pas annoncé son affichage");
    FAffichage = ":" + numero;
    FConnexion = xcb_connect(FAffichage.c_str(), nullptr);
    if (xcb_connection_has_error(FConnexion)) throw std::runtime_error("connexion X");
    const xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(FConnexion)).data;
    const uint32_t masque = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(FConnexion, ecran->root, XCB_CW_EVENT_MASK, &masque);
    xcb_flush(FConnexion);
  }
  ~ServeurX() {
    xcb_disconnect(FConnexion);
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
  }

  const std::string& Affichage() const { return FAffichage; }

  // Drops what the server said so far.
  void Vider() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(FConnexion)) free(e);
  }
  // Waits for a top-level window that is no pop-up to be mapped; false when the connection fails.
  bool AttendreFenetre() {
    while (xcb_generic_event_t* e = xcb_wait_for_event(FConnexion)) {
      const bool mappee = (e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                          !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect;
      free(e);
      if (mappee) return true;
    }
    return false;
  }

private:
  pid_t FPid = -1;
  std::string FAffichage;
  xcb_connection_t* FConnexion = nullptr;
};

ServeurX& Serveur() {
  static ServeurX serveur;
  return serveur;
}

// One launch of AProgramme in a fresh folder, timed until its window shows; then it is stopped.
double LancerJusquALaFenetre(const char* AProgramme) {
  ServeurX& x = Serveur();
  std::string modele = (std::filesystem::temp_directory_path() / "orv-banc-XXXXXX").string();
  if (!mkdtemp(modele.data())) throw std::runtime_error("mkdtemp");
  const std::filesystem::path dossier = modele;
  std::filesystem::create_directories(dossier / "execution");
  chmod((dossier / "execution").c_str(), 0700);
  std::vector<std::string> variables{"HOME=" + dossier.string(),
                                     "XDG_CONFIG_HOME=" + (dossier / "config").string(),
                                     "XDG_RUNTIME_DIR=" + (dossier / "execution").string(),
                                     "ORV_REGISTRE_MACHINE=" + (dossier / "machine").string(),
                                     "ORV_REGISTRE_UTILISATEUR=" + (dossier / "utilisateur").string(),
                                     "ORV_CONFIG_SERVEUR_HTTP=" + (dossier / "machine").string(),
                                     "DISPLAY=" + x.Affichage(),
                                     "QT_QPA_PLATFORM=xcb",
                                     "PATH=/usr/bin:/bin"};
  for (const char* nom : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "QT_QPA_FONTDIR", "FONTCONFIG_FILE"})
    if (const char* v = std::getenv(nom)) variables.push_back(std::string(nom) + "=" + v);
  std::vector<char*> env;
  for (std::string& v : variables) env.push_back(v.data());
  env.push_back(nullptr);
  std::string programme = AProgramme;
  char* argv[] = {programme.data(), nullptr};

  x.Vider();
  const auto debut = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, AProgramme, nullptr, nullptr, argv, env.data()) != 0) throw std::runtime_error("spawn");
  const bool vue = x.AttendreFenetre();
  const auto fin = std::chrono::steady_clock::now();
  kill(pid, SIGTERM);
  int statut = 0;
  waitpid(pid, &statut, 0);
  std::error_code ec;
  std::filesystem::remove_all(dossier, ec);
  if (!vue) throw std::runtime_error("aucune fenêtre");
  return std::chrono::duration<double>(fin - debut).count();
}

// Each iteration launches the bare window then the console, one after the other, so that both
// starts meet the same state of the machine and its caches; the iteration time is the console's.
void BM_DemarrageConsole(benchmark::State& AState) {
  double console = 0;
  double ancre = 0;
  int64_t n = 0;
  for (auto _ : AState) {
    ancre += LancerJusquALaFenetre(ProgrammeAncreFenetreQt());
    const double t = LancerJusquALaFenetre(ProgrammeConsoleBanc());
    AState.SetIterationTime(t);
    console += t;
    ++n;
  }
  if (n == 0) return;
  AState.counters["ratio_fenetre_qt"] = ancre > 0 ? console / ancre : 0;
  AState.counters["ms"] = 1000 * console / static_cast<double>(n);
  AState.counters["fenetre_qt_ms"] = 1000 * ancre / static_cast<double>(n);
}

BENCHMARK(BM_DemarrageConsole)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(IterationsBanc(20));

}  // namespace
}  // namespace orv::bench

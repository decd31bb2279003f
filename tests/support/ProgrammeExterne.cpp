/*
 * Runs other programs for the tests and hands out loopback ports. Executer and ExecuterAvecEntree
 * start a program, gather its output and wait for its end, while ProcessusExterne leaves it
 * running and exchanges lines with it through pipes. A server test takes a port from PortTcpLibre,
 * starts the program on it, then waits in AttendrePortTcp until a connection succeeds.
 * ProcessusTenant forks the test itself, so that a child holds something until the parent lets go.
 * End of file on a pipe is how one side learns that the other has finished, so unused ends must be
 * closed.
 */
#include "tests/support/ProgrammeExterne.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
#include <thread>

extern char** environ;

namespace orv::test {

bool CommandeDisponible(const std::string& ANom) {
  const char* path = std::getenv("PATH");
  const std::string chemins = path ? path : "/usr/bin:/bin";
  // With "/usr/bin:/bin" (13 characters) the entries start at 0 and 9, and debut ends at 14. The
  // "<=" also lets an empty last entry be tried, which gives the bare name, relative to the
  // current folder.
  for (size_t debut = 0; debut <= chemins.size();) {
    size_t fin = chemins.find(':', debut);
    if (fin == std::string::npos) fin = chemins.size();
    const auto candidat = std::filesystem::path(chemins.substr(debut, fin - debut)) / ANom;
    if (access(candidat.c_str(), X_OK) == 0) return true;
    debut = fin + 1;
  }
  return false;
}

int Executer(const std::vector<std::string>& AArguments, std::string* ASortie,
             const std::filesystem::path& ADossier) {
  int tube[2];
  if (pipe(tube) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 2);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  if (!ADossier.empty()) posix_spawn_file_actions_addchdir_np(&actions, ADossier.c_str());
  std::vector<char*> argv;
  for (const auto& a : AArguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  const int erreur = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must go before the reading starts: while it is open, read
  // would never report the end of the output.
  close(tube[1]);
  std::string texte;
  char tampon[4096];
  // The output is drained before waitpid, since a program blocked on a full pipe would never exit.
  // After a failed spawn no writer is left and the loop ends at once.
  for (ssize_t n; (n = read(tube[0], tampon, sizeof tampon)) > 0;) texte.append(tampon, size_t(n));
  close(tube[0]);
  if (ASortie) *ASortie = texte;
  if (erreur != 0) return -1;
  int etat = 0;
  if (waitpid(pid, &etat, 0) < 0 || !WIFEXITED(etat)) return -1;
  return WEXITSTATUS(etat);
}

ResultatExecution ExecuterAvecEntree(const std::vector<std::string>& AArguments, const std::string& AEntree,
                                     int ADelaiMs) {
  ResultatExecution resultat;
  int entree[2], sortie[2], erreur[2];
  // Close-on-exec keeps the pipes' own descriptors out of the program; the copies that dup2 makes
  // on 0, 1 and 2 do not inherit the flag and stay open there.
  if (pipe2(entree, O_CLOEXEC) != 0) return resultat;
  if (pipe2(sortie, O_CLOEXEC) != 0) {
    close(entree[0]);
    close(entree[1]);
    return resultat;
  }
  if (pipe2(erreur, O_CLOEXEC) != 0) {
    for (const int fd : {entree[0], entree[1], sortie[0], sortie[1]}) close(fd);
    return resultat;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, entree[0], 0);
  posix_spawn_file_actions_adddup2(&actions, sortie[1], 1);
  posix_spawn_file_actions_adddup2(&actions, erreur[1], 2);
  std::vector<char*> argv;
  for (const auto& a : AArguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  const int echec = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(entree[0]);
  close(sortie[1]);
  close(erreur[1]);
  // A program that does not read its input must not block the test: the write never waits.
  fcntl(entree[1], F_SETFL, O_NONBLOCK);
  // Writing to a program that has closed its input then fails with EPIPE instead of killing the
  // test. The setting holds for the whole process and is not put back.
  signal(SIGPIPE, SIG_IGN);
  for (size_t ecrits = 0; echec == 0 && ecrits < AEntree.size();) {
    const ssize_t n = write(entree[1], AEntree.data() + ecrits, AEntree.size() - ecrits);
    // A full pipe ends the loop as well, so input beyond what the pipe takes is not sent.
    if (n <= 0) break;
    ecrits += size_t(n);
  }
  close(entree[1]);
  // One deadline covers the whole reading: the remaining time is computed again before each poll,
  // so a program that keeps printing cannot extend it.
  const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
  pollfd attentes[2] = {{sortie[0], POLLIN, 0}, {erreur[0], POLLIN, 0}};
  std::string* textes[2] = {&resultat.Sortie, &resultat.Erreur};
  int ouverts = echec == 0 ? 2 : 0;
  bool tue = false;
  while (ouverts > 0) {
    const auto reste =
        std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now()).count();
    if (reste <= 0) {
      kill(pid, SIGKILL);
      tue = true;
      break;
    }
    if (poll(attentes, 2, static_cast<int>(reste)) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (attentes[i].fd < 0 || attentes[i].revents == 0) continue;
      char tampon[4096];
      const ssize_t n = read(attentes[i].fd, tampon, sizeof tampon);
      if (n > 0) {
        textes[i]->append(tampon, size_t(n));
      } else {
        // A negative descriptor makes poll ignore this entry, so the loop goes on with the other
        // stream until both have ended.
        attentes[i].fd = -1;
        --ouverts;
      }
    }
  }
  close(sortie[0]);
  close(erreur[0]);
  if (echec != 0) return resultat;
  int etat = 0;
  // The program is reaped even after a kill, but Code is set only for a normal exit within the
  // delay; otherwise it keeps its initial value.
  if (waitpid(pid, &etat, 0) == pid && !tue && WIFEXITED(etat)) resultat.Code = WEXITSTATUS(etat);
  return resultat;
}

ProcessusExterne::ProcessusExterne(const std::vector<std::string>& AArguments, bool AAvecEntree) {
  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) return;
  int entree[2] = {-1, -1};
  if (AAvecEntree && pipe2(entree, O_CLOEXEC) != 0) {
    close(tube[0]);
    close(tube[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  if (AAvecEntree) posix_spawn_file_actions_adddup2(&actions, entree[0], 0);
  std::vector<char*> argv;
  for (const auto& a : AArguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  const int erreur = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Only the program now holds the write end, so LireLigne sees the end of the output when it
  // exits. Its error output is not redirected and goes where the test's own goes.
  close(tube[1]);
  FSortie = tube[0];
  if (AAvecEntree) {
    close(entree[0]);
    FEntree = entree[1];
  }
  if (erreur == 0) FPid = pid;
}

bool ProcessusExterne::EcrireLigne(const std::string& ALigne) {
  if (FEntree < 0) return false;
  const std::string ligne = ALigne + '\n';
  size_t ecrits = 0;
  // write may take only part of the line, so the loop resumes after the bytes already accepted.
  while (ecrits < ligne.size()) {
    const ssize_t n = write(FEntree, ligne.data() + ecrits, ligne.size() - ecrits);
    if (n <= 0) return false;
    ecrits += size_t(n);
  }
  return true;
}

ProcessusExterne::~ProcessusExterne() {
  Arreter();
  if (FSortie >= 0) close(FSortie);
  if (FEntree >= 0) close(FEntree);
}

// Waits with no time limit after SIGTERM. A program that dies of the signal gives -1; an exit code
// comes back only if it exits by itself. Clearing FPid makes a second call, such as the
// destructor's, return -1 without signalling a pid that may since belong to another process.
int ProcessusExterne::Arreter() {
  if (FPid <= 0) return -1;
  kill(FPid, SIGTERM);
  int etat = 0;
  const bool attendu = waitpid(FPid, &etat, 0) == FPid;
  FPid = -1;
  return attendu && WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

// Bytes read past the newline stay in FTampon for the next call: after "pret\nabc" the result is
// "pret" and "abc" is kept. An empty result means a timeout, the end of the output or an empty
// line alike. The delay applies to each wait, not to the whole line.
std::string ProcessusExterne::LireLigne(int ADelaiMs) {
  for (;;) {
    if (const size_t fin = FTampon.find('\n'); fin != std::string::npos) {
      std::string ligne = FTampon.substr(0, fin);
      FTampon.erase(0, fin + 1);
      return ligne;
    }
    if (FSortie < 0) return {};
    pollfd attente{FSortie, POLLIN, 0};
    if (poll(&attente, 1, ADelaiMs) <= 0) return {};
    char tampon[512];
    const ssize_t n = read(FSortie, tampon, sizeof tampon);
    if (n <= 0) return {};
    FTampon.append(tampon, size_t(n));
  }
}

bool XmllintAccepte(const std::string& AFichier) { return Executer({"xmllint", "--noout", AFichier}) == 0; }

namespace {

// Whether no socket of the loopback address holds that port now.
bool PortTcpDisponible(int APort) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(APort));
  const bool libre = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return libre;
}

}  // namespace

int PortTcpLibre() {
  // Ports 20000 to 32767 lie below the kernel's ephemeral range: no connection nor bind to port 0
  // gets one of them, so only test programs hand them out, each holding a lock file per port.
  constexpr int kPremier = 20000;
  constexpr int kNombre = 12768;
  static std::mutex verrou;
  static std::set<int> pris;
  const std::lock_guard<std::mutex> garde(verrou);
  const auto dossier = std::filesystem::temp_directory_path() / "orv-essais-ports";
  std::error_code erreur;
  std::filesystem::create_directories(dossier, erreur);
  ::chmod(dossier.c_str(), 01777);
  // The process id and the clock are mixed into the seed so that test programs started together
  // try different ports.
  std::mt19937 alea(static_cast<unsigned>(::getpid()) * 2654435761u ^
                    static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  for (int essai = 0; essai < 200; ++essai) {
    const int port = kPremier + static_cast<int>(alea() % kNombre);
    if (pris.count(port) != 0) continue;
    const auto fichier = dossier / (std::to_string(port) + ".lock");
    const int fd = ::open(fichier.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) continue;
    // The lock keeps out other test programs and the trial bind detects a port held by anything
    // else. The lock comes first, so that two test programs do not probe the same port together.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !PortTcpDisponible(port)) {
      ::close(fd);
      continue;
    }
    // The descriptor stays open, and the lock held, until the process ends.
    pris.insert(port);
    return port;
  }
  // 0 means that 200 draws found nothing; AttendrePortTcp refuses it at once.
  return 0;
}

bool PortTcpEcoute(int APort) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(APort));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

bool AttendrePortTcp(int APort, const ProcessusExterne* APair, int ADelaiMs) {
  if (APort == 0) return false;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
  // The connection is tried before the other checks, so even a delay of 0 gets one attempt. With a
  // null APair only the deadline ends the wait.
  while (!PortTcpEcoute(APort)) {
    if (APair != nullptr && (!APair->Demarre() || ::kill(APair->Pid(), 0) != 0)) return false;
    if (std::chrono::steady_clock::now() >= limite) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

ProcessusTenant::ProcessusTenant(const std::function<void(const std::function<void()>&)>& ATenir) {
  int pret[2], fin[2];
  if (pipe(pret) != 0) return;
  if (pipe(fin) != 0) {
    close(pret[0]);
    close(pret[1]);
    return;
  }
  FPid = fork();
  if (FPid == 0) {
    close(pret[0]);
    // The child must drop its copy of this write end, or its own read on fin would never see the
    // parent close it.
    close(fin[1]);
    try {
      // ATenir calls this function once it holds what it has to hold: the byte tells the parent
      // so, then read blocks until the parent closes its end, which returns 0 and lets ATenir
      // finish.
      ATenir([&] {
        char octet = 1;
        if (write(pret[1], &octet, 1) != 1) _exit(2);
        if (read(fin[0], &octet, 1) < 0) _exit(2);
      });
    } catch (...) {
      _exit(3);
    }
    // _exit skips the exit handlers and stream buffers copied from the parent, which would
    // otherwise run or be flushed twice.
    _exit(0);
  }
  close(pret[1]);
  close(fin[0]);
  FFin = fin[1];
  char octet = 0;
  // If the child ends without calling back, read returns 0 because the parent's copy of the write
  // end is closed, and FTient stays false instead of the test hanging.
  FTient = FPid > 0 && read(pret[0], &octet, 1) == 1;
  close(pret[0]);
}

ProcessusTenant::~ProcessusTenant() { Liberer(); }

int ProcessusTenant::Liberer() {
  if (FFin >= 0) {
    // Closing the pipe is the release signal, so it must precede waitpid: the other way round,
    // parent and child would wait for each other. FStatut keeps the exit code for later calls.
    close(FFin);
    FFin = -1;
  }
  if (FPid > 0) {
    int statut = 0;
    if (waitpid(FPid, &statut, 0) == FPid) FStatut = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    FPid = -1;
    FTient = false;
  }
  return FStatut;
}

}  // namespace orv::test

// Other programs that tests run to check the console's output against a second
// reader (Info-ZIP, Python, xmllint) or as stand-ins: started with an argument
// vector, never through a shell.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orv::test {

// Whether a program of that name is found in PATH.
bool CommandeDisponible(const std::string& ANom);

// Runs a program (looked up in PATH) in ADossier (the current folder when
// empty); its standard and error outputs go to ASortie. Returns its exit
// status, -1 when it could not run.
int Executer(const std::vector<std::string>& AArguments, std::string* ASortie = nullptr,
             const std::filesystem::path& ADossier = {});

// What a program run to its end gave: its exit status (-1 when it did not end normally, did not
// start or was killed at the delay) and its two outputs, kept apart.
struct ResultatExecution {
  int Code = -1;
  std::string Sortie;
  std::string Erreur;
};

// Runs a program (looked up in PATH) with AEntree as its whole standard input, its standard and
// error outputs read apart. Past ADelaiMs it is killed by its process id (and waited for).
ResultatExecution ExecuterAvecEntree(const std::vector<std::string>& AArguments, const std::string& AEntree,
                                     int ADelaiMs);

// A peer program running beside a test: started with an argument vector (looked up in PATH),
// its standard output read line by line, stopped (SIGTERM, then waited for) when destroyed. With
// AAvecEntree its standard input is a pipe the test writes lines to; else it is the test's own.
class ProcessusExterne {
public:
  explicit ProcessusExterne(const std::vector<std::string>& AArguments, bool AAvecEntree = false);
  ~ProcessusExterne();
  ProcessusExterne(const ProcessusExterne&) = delete;
  ProcessusExterne& operator=(const ProcessusExterne&) = delete;

  bool Demarre() const { return FPid > 0; }
  // Its process id, -1 when it did not start.
  int Pid() const { return FPid; }
  // The next line of its output without the line end; empty when none came within ADelaiMs or
  // the output ended.
  std::string LireLigne(int ADelaiMs);
  // Writes the line and its end to its standard input; false when it has none or the write failed.
  bool EcrireLigne(const std::string& ALigne);
  // Stops it now (SIGTERM) and waits for it: its exit status, -1 when it did not end normally,
  // did not start or was already stopped.
  int Arreter();

private:
  int FPid = -1;
  int FSortie = -1;
  int FEntree = -1;
  std::string FTampon;
};

// A TCP port of the loopback address that no one listens on right now (0 when none could be
// found), for a peer program started on it. The port is taken below the system's range of
// ephemeral ports and kept for this process by a lock file until it ends, so that two test programs
// running side by side never start their peers on the same port.
int PortTcpLibre();

// Whether a peer accepts connections on that TCP port of the loopback address (one connection
// opened and closed).
bool PortTcpEcoute(int APort);

// Waits until a peer program just started accepts connections on that port, at most ADelaiMs (a
// loaded machine may take seconds to start it); whether it does (never for port 0). Stops early when
// the peer given has ended.
bool AttendrePortTcp(int APort, const ProcessusExterne* APair = nullptr, int ADelaiMs = 20000);

// Whether xmllint accepts the file as well-formed XML.
bool XmllintAccepte(const std::string& AFichier);

// A child of the test process (fork) that takes something another program would hold (a lock, an
// open file) and keeps it while the test checks how the code meets it. ATenir runs in the child: it
// takes the thing, then calls its argument, which tells the parent and returns once the parent lets
// go (Liberer or the destruction). The child ends with 0, or 3 when ATenir raised.
class ProcessusTenant {
public:
  explicit ProcessusTenant(const std::function<void(const std::function<void()>&)>& ATenir);
  ~ProcessusTenant();
  ProcessusTenant(const ProcessusTenant&) = delete;
  ProcessusTenant& operator=(const ProcessusTenant&) = delete;

  // Whether the child holds it now.
  bool Tient() const { return FTient; }
  // Lets the child go and waits for it: its exit status, -1 when it did not end normally.
  int Liberer();

private:
  int FPid = -1;
  int FFin = -1;
  bool FTient = false;
  int FStatut = -1;
};

}  // namespace orv::test

// A copy of a program for the tests of the role that closes sibling applications: the console's
// entry sequence and roles, or, with "attendre" as first argument, a copy that writes "pret" once it
// listens and ends with 0 on the stop request of its own path ("arret" written first), or, with
// "ignorer", a copy that writes "pret" and ignores both the request and SIGTERM. Each waits at most
// a minute, so that a failed test leaves nothing running.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "app/DeclarerClassesConsole.h"
#include "app/RolesConsole.h"
#include "comm/DeclarerClassesComm.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/object/ClasseFinalisable.h"
#include "platform/loop/SignauxArret.h"
#include "platform/rtl/ProcessusSysteme.h"
#include "shell/DeclarerClassesApplication.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/threads/MessagesInterProcessus.h"

namespace {

void EcrireLigneSoeur(const char* ALigne) {
  std::fputs(ALigne, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int Attendre() {
  orv::TBoucleMessages boucle;
  const uint32_t arret = orv::EnregistrerMessageInterProcessus(
      orv::UTF8ToString(orv::CheminExecutableProcessusCourant()), orv::OIP_ArretDemande);
  int code = 4;
  orv::TRecepteurMessagesInterProcessus fenetre(boucle, [&](uint32_t, uint32_t) {
    EcrireLigneSoeur("arret");
    code = 0;
    boucle.Terminer();
  });
  fenetre.Autoriser(arret);
  boucle.AjouterMinuterie(60000, [&] { boucle.Terminer(); });
  EcrireLigneSoeur("pret");
  boucle.Executer();
  return code;
}

int Ignorer() {
  // Blocked and never read: SIGTERM stays pending.
  sigset_t arret;
  sigemptyset(&arret);
  sigaddset(&arret, SIGTERM);
  sigprocmask(SIG_BLOCK, &arret, nullptr);
  EcrireLigneSoeur("pret");
  alarm(60);
  for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "ignorer") == 0) return Ignorer();
  orv::BloquerSignauxArret();
  orv::DeclarerClassesFondation();
  orv::DeclarerClassesSysteme();
  orv::DeclarerClassesComm();
  orv::DeclarerClassesApplication();
  orv::DeclarerClassesConsole();
  const int32_t code = argc > 1 && std::strcmp(argv[1], "attendre") == 0
                           ? Attendre()
                           : orv::ExecuterPointEntree(orv::FabriquesRolesConsole());
  orv::TClasseFinalisable::FinaliserTout(orv::cfFinalisationTardive);
  return code;
}

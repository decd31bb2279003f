// A headless role run as a process of its own by the console's tests: the console's entry sequence
// with a role in place of the console that writes a line at each step of its end, so that a test
// sees the stop order run after a stop signal. Its first line, "pret", says the loop is about to run.
#include <cstdio>

#include "app/DeclarerClassesConsole.h"
#include "app/coeur/RolesApplication.h"
#include "comm/DeclarerClassesComm.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/object/ClasseFinalisable.h"
#include "platform/loop/SignauxArret.h"
#include "shell/DeclarerClassesApplication.h"
#include "shell/noyau/ApplicationKerbelVcl.h"
#include "system/DeclarerClassesSysteme.h"

namespace {

void Ecrire(const char* ALigne) {
  std::fputs(ALigne, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

class TRoleSansFenetreEssai : public orv::TApplicationKerbelVcl {
public:
  explicit TRoleSansFenetreEssai(const orv::TypeParametresRole& AParametres)
      : TApplicationKerbelVcl(AParametres.InformationApplication, nullptr, false) {}

protected:
  void AvantBouclePrincipale() override { Ecrire("pret"); }
  void ApresBouclePrincipale() override { Ecrire("apres boucle"); }
  void Finaliser() override {
    TApplicationKerbelVcl::Finaliser();
    Ecrire("finalise");
  }
};

}  // namespace

int main() {
  orv::BloquerSignauxArret();
  orv::DeclarerClassesFondation();
  orv::DeclarerClassesSysteme();
  orv::DeclarerClassesComm();
  orv::DeclarerClassesApplication();
  orv::DeclarerClassesConsole();
  orv::TypeFabriquesRoles roles;
  roles[orv::raConsole] = [](const orv::TypeParametresRole& AParametres) {
    return std::unique_ptr<orv::TApplicationKerbel>(std::make_unique<TRoleSansFenetreEssai>(AParametres));
  };
  const int32_t code = orv::ExecuterPointEntree(roles);
  orv::TClasseFinalisable::FinaliserTout(orv::cfFinalisationTardive);
  return code;
}

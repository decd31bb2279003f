// A console's main window on its own loop, for the tests of the messages between consoles: it
// reserves the console's single instance (key "LOCAL"), shows a window of the main-window base,
// minimised, with another window in front of it, writes "pret", then one line per event: "recu
// <argument>" for each message let through to the window, "premier-plan" when it is asked to come
// forward, "devant" once it is restored and the front and active window, "fin" when its loop has
// ended. With "fin-session" as first argument the desktop session ends (as the toolkit asks) right
// after "pret". Ends with 0 after its loop, 2 when the instance was taken, 4 when nothing came
// within a minute, 5 when the window could not be minimised.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/fenetres/KBFenetrePrincipaleCommune.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/loop/BoucleMessages.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/environnement/InformationApplication.h"

namespace orv {
namespace {

void EcrireLigne(const std::string& ALigne) {
  std::fputs(ALigne.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

class TFenetreEssai : public TKBFenetrePrincipaleCommune {
public:
  using TKBFenetrePrincipaleCommune::TKBFenetrePrincipaleCommune;

protected:
  void ExecuterTachePeriodique() override {}
  void AmenerAuPremierPlan() override {
    EcrireLigne("premier-plan");
    TKBFenetrePrincipaleCommune::AmenerAuPremierPlan();
  }
  void TraiterMessageInterProcessus(uint32_t AMessage, uint32_t AParametre) override {
    EcrireLigne("recu " + std::to_string(AParametre));
    TKBFenetrePrincipaleCommune::TraiterMessageInterProcessus(AMessage, AParametre);
    if (WindowState() != wsMinimized && Screen().ActiveForm() == this && !Screen().FormesDuDessus().empty() &&
        Screen().FormesDuDessus()[0] == this)
      EcrireLigne("devant");
  }
};

int Executer(bool AFinSession) {
  TBoucleMessages boucle;
  TApplication application(boucle);
  const Ref<IInformationApplication> info(Creer<TInformationApplication>(
      true, u"AdminServeurOV", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 0, 2, 5}, 1, FRANCE, 0));
  const Ref<TGestionInstancesApplication> gestion(Creer<TGestionInstancesApplication>(true, *info, false, 4, u"LOCAL"));
  String refus;
  if (!gestion->VerifierInstanceUnique(1, refus, false)) return 2;
  TSingletonDictionnaireExtensions::AjouterExtensions(
      {IGestionInstancesApplication::IID}, Ref<IInterface>(static_cast<IGestionInstancesApplication*>(gestion.get())));
  int code = 4;
  {
    TFenetreEssai fenetre(nullptr);
    fenetre.SetBounds(20, 20, 300, 200);
    fenetre.Show();
    TForm autre(nullptr);
    autre.SetBounds(40, 40, 200, 100);
    autre.Show();
    ActiverFenetre(autre);
    fenetre.SetWindowState(wsMinimized);
    application.ProcessMessages();
    if (fenetre.WindowState() != wsMinimized) return 5;
    bool delai = false;
    boucle.AjouterMinuterie(60000, [&] {
      delai = true;
      boucle.Terminer();
    });
    EcrireLigne("pret");
    if (AFinSession) boucle.Poster([&] { application.DemanderFinSession(); });
    boucle.Executer();
    code = delai ? 4 : 0;
    EcrireLigne("fin");
  }
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionInstancesApplication::IID);
  return code;
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  orv::DeclarerClassesFondation();
  orv::DeclarerClassesSysteme();
  const int code = orv::Executer(argc > 1 && std::strcmp(argv[1], "fin-session") == 0);
  orv::TClasseFinalisable::FinaliserTout(orv::cfFinalisationTardive);
  return code;
}

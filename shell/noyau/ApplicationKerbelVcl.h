// The application object of the roles that run the GUI thread's message loop (the console, update
// mode, the installation role): it runs the loop with the two kinds of application services (idle,
// and main loop), registers the waiting service, and stops both kinds of services in order when the
// loop ends. The loop runs headless or driven by a toolkit's pilot. A stop order from the system
// (SIGTERM, SIGINT) ends the loop like a request of the application, from the initialisation to the
// object's end. GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/loop/BouclePrincipale.h"
#include "shell/noyau/ApplicationKerbel.h"
#include "system/threads/AttenteApplication.h"

namespace orv {

class TSignauxArret;

// The initialisation of the GUI application: procedures that the folders above chain at their
// start-up declarations (the reading of the option files), run in the order chained by every
// TApplicationKerbelVcl::Initialiser, after the short date format and before the wait service. A
// procedure chained again is not added twice. An exception goes to the initialisation's error
// handler, and the procedures after it do not run. GUI thread only.
using TypeProcedureInitialisation = void (*)();
void ChainerInitialisationApplication(TypeProcedureInitialisation AProcedure);

class TApplicationKerbelVcl : public TApplicationKerbel {
  ORV_CLASSE(TApplicationKerbelVcl, TApplicationKerbel)
public:
  // ABoucle: the GUI thread's loop, which outlives the object (tests give one over a manual clock);
  // nullptr: a loop of the object's own over the console's clock.
  TApplicationKerbelVcl(const Ref<IInformationApplication>& AInformationApplication,
                        const Ref<IContexteExecution>& AContexteExecution, bool AOrdreStrictSuppressions,
                        TBoucleMessages* ABoucle = nullptr);
  ~TApplicationKerbelVcl() override;

  TBoucleMessages& Boucle() { return *FBoucle; }
  // The toolkit that owns the loop's blocking wait (the windows' one); nil: headless. Before
  // Execute.
  void DefinirPilote(IPiloteBoucle* APilote) { FPilote = APilote; }
  // Asks the loop to end; the stop order of the run step follows. Any thread.
  void Terminer() { FBoucle->Terminer(); }
  // From the initialisation on, a stop order from the system (SIGTERM, SIGINT) ends the loop, also
  // from within a box's nested run (a question asked at start-up); the signals get their default
  // action back when the object ends. Called by Initialiser and Executer; nothing the second time.
  void SurveillerSignauxArret();

  // Receives an exception that escaped a turn of the loop (the loop goes on). By default the
  // message is shown as an error, unless empty or a silent abort; the error report replaces it.
  using TypeGestionException = std::function<void(const std::exception&)>;
  void SetOnException(TypeGestionException AGestion) { FOnException = std::move(AGestion); }

  // The process's short date format, after the user's locale.
  virtual void AppliquerFormatDateCourte();

protected:
  void Initialiser() override;
  // The main loop: AvantBouclePrincipale, the loop until it ends, the main-loop services one last
  // time, then the stop order (main-loop services, ApresBouclePrincipale, idle services).
  void Executer() override;
  void Finaliser() override;
  // A non-empty message is shown as an information.
  void ErreurInitialisation(StringView AClasse, StringView AMessage) override;
  void ErreurExecution(StringView AClasse, StringView AMessage) override;
  void ErreurFinalisation(StringView AClasse, StringView AMessage) override;

  virtual void AvantBouclePrincipale() {}
  virtual void ApresBouclePrincipale() {}
  // The loop has ended on a stop request.
  virtual void SurQuitter() {}

  // The loop's idle hook: the idle services, then (outside a nested wait, unless terminated) the
  // main-loop services; true when all are done. Then arms the wake-up at the earliest due tick of
  // the services that tell one.
  virtual bool TraiterInactivite();
  // Shows an error message (the message service's error box).
  virtual void AfficherErreurApplication(StringView AMessage);

private:
  void TraiterException(const std::exception& AException);
  void ArmerProchaineEcheance();
  void ExecuterBoucle();
  // The stop order: main-loop services, ApresBouclePrincipale, idle services (also when
  // ApresBouclePrincipale raises).
  void ArreterServices();

  std::unique_ptr<TBoucleMessages> FBouclePropre;
  TBoucleMessages* FBoucle;
  std::unique_ptr<TSignauxArret> FSignaux;
  IPiloteBoucle* FPilote = nullptr;
  TypeGestionException FOnException;
  std::unique_ptr<TEnregistrementBouclePrincipale> FEnregistrementBoucle;
  Ref<TAttenteApplicationVcl> FAttente;
  Ref<IConditionFinDAttente> FConditionBouclePrincipale;  // while the loop runs
  TBoucleMessages::IdMinuterie FMinuterieEcheance = 0;    // 0: none armed
  std::optional<uint64_t> FEcheanceArmee;
};

}  // namespace orv

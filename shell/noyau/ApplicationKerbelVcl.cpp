#include "shell/noyau/ApplicationKerbelVcl.h"

#include <algorithm>
#include <vector>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/ServicesApplication.h"
#include "foundation/properties/AfficheurInformation.h"
#include "platform/loop/SignauxArret.h"
#include "platform/rtl/InstanceGlobale.h"
#include "platform/rtl/Thread.h"
#include "shell/noyau/FormatDateCourte.h"

namespace orv {

namespace {
TInstanceGlobale<std::vector<TypeProcedureInitialisation>> GInitialisationApplication;
}  // namespace

void ChainerInitialisationApplication(TypeProcedureInitialisation AProcedure) {
  std::vector<TypeProcedureInitialisation>& procedures = GInitialisationApplication.Obtenir();
  if (std::find(procedures.begin(), procedures.end(), AProcedure) == procedures.end()) procedures.push_back(AProcedure);
}

TApplicationKerbelVcl::TApplicationKerbelVcl(const Ref<IInformationApplication>& AInformationApplication,
                                             const Ref<IContexteExecution>& AContexteExecution,
                                             bool AOrdreStrictSuppressions, TBoucleMessages* ABoucle)
    : TApplicationKerbel(AInformationApplication, AContexteExecution, AOrdreStrictSuppressions),
      FBouclePropre(ABoucle ? nullptr : std::make_unique<TBoucleMessages>()),
      FBoucle(ABoucle ? ABoucle : FBouclePropre.get()) {}

TApplicationKerbelVcl::~TApplicationKerbelVcl() {
  if (!FSignaux) return;
  FBoucle->CesserSurveillance(FSignaux->Descripteur());
  // An order that came during the end is taken: the application ended as it asked.
  FSignaux->Lire();
  FSignaux.reset();
  DebloquerSignauxArret();
}

void TApplicationKerbelVcl::SurveillerSignauxArret() {
  if (FSignaux) return;
  FSignaux = std::make_unique<TSignauxArret>();
  FBoucle->Surveiller(FSignaux->Descripteur(), EvtLecture, [this](uint32_t) {
    if (FSignaux && FSignaux->Lire()) Terminer();
  });
}

void TApplicationKerbelVcl::AppliquerFormatDateCourte() {
  AppliquerFormatDateCourteLocale(TFormatSettings::Processus());
}

void TApplicationKerbelVcl::Initialiser() {
  // A question asked at start-up (an option file's) waits in a nested run a stop order must end.
  SurveillerSignauxArret();
  TApplicationKerbel::Initialiser();
  AppliquerFormatDateCourte();
  // Components that run on the GUI thread without being handed the loop (timers) find it here,
  // and threads wake it through the process-wide hook.
  FEnregistrementBoucle = std::make_unique<TEnregistrementBouclePrincipale>(*FBoucle);
  FBoucle->DefinirPilote(FPilote);
  DefinirReveilThreadPrincipal([boucle = FBoucle] { boucle->Reveiller(); });
  // A copy: a procedure may chain another one.
  for (TypeProcedureInitialisation procedure : std::vector(GInitialisationApplication.Obtenir())) procedure();
  FAttente = Creer<TAttenteApplicationVcl>(true, *FBoucle);
  AjouterExtension(IAttente::IID, Ref<IAttente>(FAttente.get()));
  // After the wait object, which installs a plain idle hook of its own.
  FBoucle->DefinirInactivite([this] { return TraiterInactivite(); });
  TServicesApplication::SetBouclePrincipaleEnCours(true);
}

bool TApplicationKerbelVcl::TraiterInactivite() {
  bool fait = TServicesApplication::Invoquer(dsiIdle);
  // A nested wait asks its own condition instead: the main-loop services wait for the main loop.
  if (fait && FConditionBouclePrincipale && !FBoucle->EstTermine() && !(FAttente && FAttente->EstEnAttente()))
    fait = !FConditionBouclePrincipale->EstAtteinte(false, true);
  ArmerProchaineEcheance();
  return fait;
}

void TApplicationKerbelVcl::ArmerProchaineEcheance() {
  std::optional<uint64_t> echeance = TServicesApplication::ProchaineEcheance(dsiIdle);
  if (TServicesApplication::GetBouclePrincipaleEnCours()) {
    const std::optional<uint64_t> principale = TServicesApplication::ProchaineEcheance(dsiBouclePrincApp);
    if (principale && (!echeance || *principale < *echeance)) echeance = principale;
  }
  if (FMinuterieEcheance && echeance == FEcheanceArmee) return;
  if (FMinuterieEcheance) FBoucle->SupprimerMinuterie(FMinuterieEcheance);
  FMinuterieEcheance = 0;
  FEcheanceArmee.reset();
  if (!echeance) return;
  const uint64_t maintenant = FBoucle->Maintenant();
  const uint64_t delai = *echeance > maintenant ? *echeance - maintenant : 0;
  // The timer does nothing itself: the turn after it runs the idle hook, where the due service runs.
  FMinuterieEcheance = FBoucle->AjouterMinuterie(delai, [this] {
    FMinuterieEcheance = 0;
    FEcheanceArmee.reset();
  });
  FEcheanceArmee = echeance;
}

void TApplicationKerbelVcl::Executer() {
  // A stop order ends the application from its start on: a box shown before the loop (an error at
  // start-up) runs a nested loop, which ends with the loop's end.
  SurveillerSignauxArret();
  try {
    bool boucler = true;
    try {
      AvantBouclePrincipale();
    } catch (const EAbort&) {
      boucler = false;
    } catch (const Exception& e) {
      if (!e.Message().empty()) AfficherErreurApplication(e.Message());
      boucler = false;
    }
    if (boucler)
      ExecuterBoucle();
    else
      Terminer();
  } catch (...) {
    ArreterServices();
    throw;
  }
  ArreterServices();
}

void TApplicationKerbelVcl::ExecuterBoucle() {
  FConditionBouclePrincipale = ConditionAttenteBouclePrincipale();
  struct Liberation {
    TApplicationKerbelVcl& A;
    ~Liberation() { A.FConditionBouclePrincipale = nullptr; }
  } liberation{*this};

  while (!FBoucle->EstTermine()) {
    try {
      FBoucle->ExecuterUnTour();
    } catch (const std::exception& e) {
      TraiterException(e);
    }
  }
  SurQuitter();
  // The main-loop services run one last time.
  FConditionBouclePrincipale->EstAtteinte(false, true);
}

void TApplicationKerbelVcl::ArreterServices() {
  TServicesApplication::Arreter(dsiBouclePrincApp);
  TServicesApplication::SetBouclePrincipaleEnCours(false);
  try {
    ApresBouclePrincipale();
  } catch (...) {
    TServicesApplication::Arreter(dsiIdle);
    throw;
  }
  TServicesApplication::Arreter(dsiIdle);
}

void TApplicationKerbelVcl::TraiterException(const std::exception& AException) {
  if (FOnException) {
    FOnException(AException);
    return;
  }
  if (dynamic_cast<const EAbort*>(&AException)) return;
  const String message = MessageDe(AException);
  if (!message.empty()) AfficherErreurApplication(message);
}

void TApplicationKerbelVcl::AfficherErreurApplication(StringView AMessage) { AfficherErreur(AMessage); }

void TApplicationKerbelVcl::Finaliser() {
  struct Suite {
    TApplicationKerbelVcl& A;
    ~Suite() {
      if (A.FMinuterieEcheance) A.FBoucle->SupprimerMinuterie(A.FMinuterieEcheance);
      A.FMinuterieEcheance = 0;
      A.FEcheanceArmee.reset();
      A.FBoucle->DefinirInactivite(nullptr);
      A.FBoucle->DefinirPilote(nullptr);
      DefinirReveilThreadPrincipal(nullptr);
      A.FEnregistrementBoucle.reset();
    }
  } suite{*this};
  SupprimerExtension(IAttente::IID);
  FAttente = nullptr;
  TApplicationKerbel::Finaliser();
}

void TApplicationKerbelVcl::ErreurInitialisation(StringView, StringView AMessage) {
  if (!AMessage.empty()) AfficherInformation(AMessage);
}

void TApplicationKerbelVcl::ErreurExecution(StringView, StringView AMessage) {
  if (!AMessage.empty()) AfficherInformation(AMessage);
}

void TApplicationKerbelVcl::ErreurFinalisation(StringView, StringView) {}

}  // namespace orv

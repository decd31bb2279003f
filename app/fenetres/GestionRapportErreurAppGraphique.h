// The console's handler of the exceptions that reach the main loop unhandled: a plain message for
// the exceptions that only need one, otherwise an information box with "&Envoyer le rapport", which
// asks the user what they were doing and sends the error report. Building and posting the report
// are the base's. It takes the application's exception event for its life, and the last exception
// handler of the windows' application where one exists. GUI thread only.
#pragma once

#include <exception>
#include <functional>

#include "foundation/logging/GestionRapportErreur.h"

namespace orv {

class IInformationApplication;
class TApplication;
class TApplicationKerbelVcl;
class TComponent;

// What reports say of the application, from its information service.
TypeApplicationRapportErreur ApplicationRapportErreur(IInformationApplication& AInformation);

class TGestionRapportErreurAppGraphique : public TGestionRapportErreur {
  ORV_CLASSE(TGestionRapportErreurAppGraphique, TGestionRapportErreur)
public:
  // The base's arguments, passed through; AApplication outlives this object, whose destructor
  // gives the exception event back.
  TGestionRapportErreurAppGraphique(TApplicationKerbelVcl& AApplication, bool AAutoLiberation,
                                    TypeApplicationRapportErreur AInformationApplication,
                                    Ref<IFournisseurQui> AFournisseurQui,
                                    Ref<IFournisseurModeConnexion> AFournisseurModeConnexion,
                                    Ref<IInterface> ASessionsHttp, std::vector<const ClassInfo*> AClassesIgnorees,
                                    std::vector<const ClassInfo*> AClassesMessageSimple,
                                    IGestionnaireInvocateursMultiples& AInvocateurs);
  ~TGestionRapportErreurAppGraphique() override;

  // Sends one report (first occurrence 0, one occurrence); failures are swallowed.
  void EnvoyerRapportErreur(const std::exception& AE, TDateTime ADate, StringView ACommentaire,
                            TObject* AFicheEnvoi) override;
  // Ignored, a plain message, or the report box shown modally until it closes.
  void TraiterException(TObject* ASender, const std::exception& AE) override;

  // The exception of the box open last, and when it came; nil and 0 once no box is open.
  const std::exception* ExceptionAffichee() const { return FExceptionAffichee; }
  TDateTime DateErreur() const { return FDateErreur; }

private:
  // What a box sends: its own copy, so that an inner box closing first changes nothing for it.
  struct ErreurAffichee {
    String NomClasse;
    String Message;
    TDateTime Date = 0;
  };
  void EnvoyerRapportAffiche(const ErreurAffichee& AErreur, StringView ACommentaire, TObject* AFicheEnvoi);
  // The memo for the comment, then the report, validated or cancelled.
  void SurClicEnvoyerRapport(const ErreurAffichee& AErreur);

  TApplicationKerbelVcl& FApplication;
  // The windows' application whose last handler this object holds, and the one it gives back.
  TApplication* FFenetres = nullptr;
  std::function<void(TComponent&, std::exception_ptr)> FOnExceptionFenetres;
  const std::exception* FExceptionAffichee = nullptr;
  TDateTime FDateErreur = 0;
};

}  // namespace orv

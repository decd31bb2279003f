/*
 * Turns exceptions nobody caught into something the user sees, and into an error report if they
 * ask for one. The constructor hooks two sources, the application's exception event and the
 * windows' application handler, and both lead to TraiterException. That method drops the
 * exception, shows a plain message, or opens a modal box whose button asks for a comment and sends
 * the report. The hooks capture this object, so the destructor must undo them before it goes away.
 */
#include "app/fenetres/GestionRapportErreurAppGraphique.h"

#include "app/fenetres/Chaines_RapportErreur.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/serialisation/ExceptionSerialisable.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "shell/noyau/ApplicationKerbelVcl.h"
#include "ui/dialogs/SaisirMemo.h"
#include "ui/messages/KBMessagesNCheckBox.h"

namespace orv {

// Flattens the service's values into plain fields, so the report keeps no reference to the
// service. The architecture becomes a flag: zero gives false, any other value true.
TypeApplicationRapportErreur ApplicationRapportErreur(IInformationApplication& AInformation) {
  TypeApplicationRapportErreur application;
  application.NomProduit = AInformation.GetNomProduit();
  application.NomComposant = AInformation.GetNomApplication();
  application.PaysDistribution = static_cast<uint8_t>(AInformation.GetPaysDistribution());
  application.Version = AInformation.LibelleVersion(4, 0);
  application.Plateforme = AInformation.GetArchitecture() != 0;
  application.Genre = static_cast<int>(AInformation.GetGenre());
  return application;
}

TGestionRapportErreurAppGraphique::TGestionRapportErreurAppGraphique(
    TApplicationKerbelVcl& AApplication, bool AAutoLiberation, TypeApplicationRapportErreur AInformationApplication,
    Ref<IFournisseurQui> AFournisseurQui, Ref<IFournisseurModeConnexion> AFournisseurModeConnexion,
    Ref<IInterface> ASessionsHttp, std::vector<const ClassInfo*> AClassesIgnorees,
    std::vector<const ClassInfo*> AClassesMessageSimple, IGestionnaireInvocateursMultiples& AInvocateurs)
    : TGestionRapportErreur(AAutoLiberation, std::move(AInformationApplication), std::move(AFournisseurQui),
                            std::move(AFournisseurModeConnexion), std::move(ASessionsHttp), std::move(AClassesIgnorees),
                            std::move(AClassesMessageSimple), AInvocateurs),
      FApplication(AApplication) {
  FApplication.SetOnException([this](const std::exception& AE) { TraiterException(nullptr, AE); });
  // What a window's handler raises (a click, a key) never reaches the loop's turn: the toolkit's
  // frames stop it and hand it to the windows' application, whose last handler is taken too.
  if (TApplication* fenetres = Application()) {
    FFenetres = fenetres;
    // The previous handler is moved out before the new one is installed, so that the destructor
    // can put it back.
    FOnExceptionFenetres = std::move(fenetres->OnException);
    fenetres->OnException = [this](TComponent&, std::exception_ptr AException) {
      // The toolkit passes an exception_ptr, which can only be inspected by rethrowing it. The
      // caught reference stays valid during the whole modal box, since TraiterException returns
      // before the catch block ends.
      try {
        std::rethrow_exception(AException);
      } catch (const std::exception& e) {
        TraiterException(nullptr, e);
      }
    };
  }
}

TGestionRapportErreurAppGraphique::~TGestionRapportErreurAppGraphique() {
  FApplication.SetOnException(nullptr);
  // The old handler goes back only if the windows' application is still the one hooked at
  // construction. If it is gone or has been replaced, the stored pointer is compared but not
  // dereferenced.
  if (FFenetres && FFenetres == Application()) FFenetres->OnException = std::move(FOnExceptionFenetres);
}

void TGestionRapportErreurAppGraphique::EnvoyerRapportErreur(const std::exception& AE, TDateTime ADate,
                                                             StringView ACommentaire, TObject* AFicheEnvoi) {
  // Reading the class name and message happens inside this try as well, so a failure while
  // describing the exception is swallowed like a failure to send.
  try {
    EnvoyerRapportAffiche({NomClasseException(AE), MessageDe(AE), ADate}, ACommentaire, AFicheEnvoi);
  } catch (...) {
  }
}

void TGestionRapportErreurAppGraphique::EnvoyerRapportAffiche(const ErreurAffichee& AErreur, StringView ACommentaire,
                                                              TObject* AFicheEnvoi) {
  try {
    EnvoyerRapport(AErreur.NomClasse, AErreur.Message, 0, AErreur.Date, 1, ACommentaire, AFicheEnvoi);
  } catch (...) {
    // A report that cannot be sent is dropped: the user is not bothered twice for one error.
  }
}

void TGestionRapportErreurAppGraphique::TraiterException(TObject*, const std::exception& AE) {
  // A silent abort stays silent, as the main loop keeps it without a handler.
  if (dynamic_cast<const EAbort*>(&AE)) return;
  // Class 2 is ignored, class 1 gets a plain message without a report button, and any other value
  // falls through to the report box.
  switch (ClasserException(AE)) {
    case 2: return;
    case 1: {
      const String message = MessageDe(AE);
      // An exception of this class with an empty message shows nothing at all.
      if (!message.empty()) AfficherInformation(message, LoadResString(RS_UneErreurEstSurvenue), false);
      return;
    }
    default: break;
  }
  const ErreurAffichee erreur{NomClasseException(AE), MessageDe(AE), Now()};
  FDateErreur = erreur.Date;
  FExceptionAffichee = &AE;
  TApplication* application = Application();
  TKBInformationNCheckBox* boite = nullptr;
  // Cleans up on every way out, including an exception while the box is being built or shown. It
  // holds a reference to the pointer, not a copy, so it sees the box assigned after it is
  // declared, and finds null if creation failed.
  struct Fin {
    TGestionRapportErreurAppGraphique& Gestion;
    TKBInformationNCheckBox*& Boite;
    ~Fin() {
      if (Boite) {
        Boite->Close();
        Liberer(Boite);
      }
      Gestion.FExceptionAffichee = nullptr;
      Gestion.FDateErreur = 0;
    }
  } fin{*this, boite};
  boite =
      NouvelleBoite<TKBInformationNCheckBox>(application ? application->MainForm() : nullptr, TKBBDBoutons{KBBRappErr});
  // Capturing erreur by reference works because the box is modal and because fin, declared later,
  // is destroyed first: the box is freed while erreur still exists.
  boite->SetEvenementBouton(KBBRappErr, [this, &erreur](TComponent&) { SurClicEnvoyerRapport(erreur); });
  boite->SetTitreMessage(LoadResString(RS_UneErreurEstSurvenue));
  boite->SetTexteMessage(erreur.Message);
  boite->AjusterTaille(true);
  boite->Afficher(true);
}

void TGestionRapportErreurAppGraphique::SurClicEnvoyerRapport(const ErreurAffichee& AErreur) {
  String commentaire;
  bool modifie = false;
  SaisirMemo(LoadResString(RS_EnvoiRapportErreur), LoadResString(RS_ComplementInformations), true, commentaire, 0,
             modifie, LoadResString(RS_ExplicationRapportErreur), true);
  // The box is a window, not an object of the report's model: the providers get no sending form.
  EnvoyerRapportAffiche(AErreur, commentaire, nullptr);
}

}  // namespace orv

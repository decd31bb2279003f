/*
 * Runs one batch of mails through an SMTP session on a worker thread and gathers the outcome.
 * EnvoyerCourriers creates the result, wraps it with the mails in a callback object and passes
 * that to EnvoyerAvecCallBack, which starts the thread and returns once it has ended. The callback
 * object gives up its mails, then turns each notification into a success, a failure or an error of
 * the result. FThread is filled only during a run, and its mutex lets another thread ask for an
 * interruption meanwhile.
 */
#include "mail/smtp/MethodeSmtp.h"

#include "foundation/logging/CustomTraceur.h"
#include "mail/smtp/ThreadClientSmtp.h"

namespace orv {

TCallBackClientSmtpEnvoiCourriersHtml::TCallBackClientSmtpEnvoiCourriersHtml(
    TypeCourriersSmtp ACourriers, const Ref<TResultatEnvoiCourriersHtml>& AResultat,
    const Ref<IProgression>& AProgression, TCustomTraceur* ATraceur)
    : TObjetInterfacable(true),
      FCourriers(std::move(ACourriers)),
      FResultat(AResultat),
      FProgression(AProgression),
      FTraceur(ATraceur) {}

TypeCourriersSmtp TCallBackClientSmtpEnvoiCourriersHtml::FournirCourriers() {
  TypeCourriersSmtp courriers = std::move(FCourriers);
  // A moved-from container has unspecified content; the clear guarantees that a second call
  // returns no mail, so nothing is sent twice.
  FCourriers.clear();
  return courriers;
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterTrace(const String& ATrace) {
  if (FTraceur) FTraceur->TracerChaine(ATrace);
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterErreur(const String& AMessage) {
  TraiterTrace(AMessage);
  FResultat->AjouterResultat(Ref<IResultat>(Creer<TErreur>(true, AMessage)->CommeIResultat()));
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterEchecCourrierEnvoye(const String& AMessage,
                                                                       const TypeCourrierSmtp& ACourrier) {
  String erreur = AMessage;
  // An empty message means a mail that failed without an error of its own, such as one dropped by
  // a cancellation: its recipients are still recorded, but nothing is traced.
  if (!erreur.empty()) {
    erreur += ACourrier.ComplErreur;
    TraiterTrace(erreur);
  }
  FResultat->AjouterEchec(erreur, DestinatairesEnChaines(ACourrier.Destinataires));
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp&) {
  FResultat->AjouterSucces();
  if (FProgression) FProgression->Avancer(1);
}

// ---------------------------------------------------------------------------------------------

TMethodeSmtp::TMethodeSmtp(const TypeParametresSmtp& AParametresSmtp)
    : TObjetInterfacable(true), FParametresSmtp(AParametresSmtp) {}

void TMethodeSmtp::EnvoyerCourriers(Ref<IResultat>& AResultat, const TypeCourriersSmtp& ACourriers,
                                    const Ref<ICallbackEMail>& ACallback, bool) {
  Ref<TResultatEnvoiCourriersHtml> resultat = Creer<TResultatEnvoiCourriersHtml>(true);
  AResultat = Ref<IResultat>(resultat->CommeIResultat());
  resultat->SetAvecCopies(FParametresSmtp.GetInfoExpediteur().ConserverUneCopie);
  Ref<ICallBackClientSmtp> callBack(
      Creer<TCallBackClientSmtpEnvoiCourriersHtml>(ACourriers, resultat, FProgression, FTraceur).get());
  EnvoyerAvecCallBack(callBack);
  // Not reached when the session raises; the caller then has only AResultat.
  if (ACallback) ACallback->SurFinEnvoi(AResultat, String());
}

// ---------------------------------------------------------------------------------------------

TMethodeSmtpAsync::TMethodeSmtpAsync(const TypeParametresSmtp& AParametresSmtp, const Ref<IAttente>& AAttente)
    : TMethodeSmtp(AParametresSmtp), FReveilThreadControle(AAttente) {}

TMethodeSmtpAsync::~TMethodeSmtpAsync() = default;

void TMethodeSmtpAsync::DemanderInterruption(StringView ARaison) {
  std::lock_guard verrou(FVerrouThread);
  // Called with the lock held, so that the end of the run cannot destroy the thread object between
  // the test and the call.
  if (FThread) FThread->DemanderInterruption(ARaison);
}

void TMethodeSmtpAsync::EnvoyerAvecCallBack(const Ref<ICallBackClientSmtp>& ACallBack) {
  const TypeParametresSmtp parametres = GetParametresSmtp();
  auto thread =
      std::make_unique<TThreadClientSmtp>(Ref<IReveilThread>(FReveilThreadControle.get()), parametres.ConfigSmtp);
  // Stays valid after the move below, which transfers the pointer and leaves the object in place.
  TThreadClientSmtp& enCours = *thread;
  {
    std::lock_guard verrou(FVerrouThread);
    FThread = std::move(thread);
  }
  // Empties FThread on every way out, exceptions included. The pointer is taken under the lock but
  // destroyed after its release, so a concurrent DemanderInterruption finds null instead of
  // waiting for the destruction.
  struct LiberationThread {
    TMethodeSmtpAsync& Methode;
    ~LiberationThread() {
      std::unique_ptr<TThreadClientSmtp> thread;
      {
        std::lock_guard verrou(Methode.FVerrouThread);
        thread = std::move(Methode.FThread);
      }
    }
  } liberation{*this};
  enCours.Approvisionner(*ACallBack);
  enCours.Start();
  // Declared after liberation, so this reference is released before the thread object the
  // condition was built on is destroyed.
  Ref<TConditionAttenteThreadClientSmtp> condition = Creer<TConditionAttenteThreadClientSmtp>(enCours, ACallBack);
  FReveilThreadControle->Attendre(Ref<IConditionFinDAttente>(condition.get()), 0);
  enCours.WaitFor();
}

// ---------------------------------------------------------------------------------------------

Ref<IMethodeEnvoiEMail> TConstructeurMethodeSmtpAsync::Construire(const TypeParametresSmtp& AParametres) {
  return Ref<IMethodeEnvoiEMail>(Creer<TMethodeSmtpAsync>(AParametres, FReveilThreadControle).get());
}

}  // namespace orv

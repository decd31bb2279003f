// The SMTP sending method: the batch sender hands it SMTP mails, it runs one SMTP session on a
// worker thread while the calling thread keeps handling its own events, and builds the result of
// the run (mails sent and failed, recipients of the failed ones, errors) from the session's
// notifications, delivered on the calling thread in the session's order. Also its builder for the
// manager of sending methods.
#pragma once

#include <memory>

#include "foundation/object/Attente.h"
#include "foundation/object/ObjetInterfacable.h"
#include "mail/GestionnaireMethodeEnvoiEMail.h"
#include "mail/InterfacesEnvoiEMail.h"
#include "mail/ParametresSmtp.h"
#include "mail/ResultatEnvoiCourriers.h"
#include "mail/smtp/ClientSmtp.h"

namespace orv {

class TThreadClientSmtp;

// The owner of one run's session on the calling thread: hands out every mail at the first call,
// counts the outcomes in the result, traces, advances the progress once per mail sent.
class TCallBackClientSmtpEnvoiCourriersHtml : public TObjetInterfacable, public ICallBackClientSmtp {
  ORV_CLASSE(TCallBackClientSmtpEnvoiCourriersHtml, TObjetInterfacable, ICallBackClientSmtp)
public:
  TCallBackClientSmtpEnvoiCourriersHtml(TypeCourriersSmtp ACourriers, const Ref<TResultatEnvoiCourriersHtml>& AResultat,
                                        const Ref<IProgression>& AProgression, TCustomTraceur* ATraceur);

  TypeCourriersSmtp FournirCourriers() override;
  void TraiterTrace(const String& ATrace) override;
  // Traced, and added to the result as an error.
  void TraiterErreur(const String& AMessage) override;
  // A non-empty error is completed with the mail's ComplErreur and traced.
  void TraiterEchecCourrierEnvoye(const String& AMessage, const TypeCourrierSmtp& ACourrier) override;
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) override;

private:
  TypeCourriersSmtp FCourriers;
  Ref<TResultatEnvoiCourriersHtml> FResultat;
  Ref<IProgression> FProgression;
  TCustomTraceur* FTraceur;
};

// The common part: parameters, progress, tracer and the building of the result.
class TMethodeSmtp : public TObjetInterfacable, public IMethodeEnvoiEMail {
  ORV_CLASSE(TMethodeSmtp, TObjetInterfacable, IMethodeEnvoiEMail)
public:
  explicit TMethodeSmtp(const TypeParametresSmtp& AParametresSmtp);

  // AResultat is set first, so that the caller holds it even when the run raises.
  void EnvoyerCourriers(Ref<IResultat>& AResultat, const TypeCourriersSmtp& ACourriers,
                        const Ref<ICallbackEMail>& ACallback, bool APrioritaire) override;
  // SMTP imposes no sender.
  TypeNomEtAdresseEMail GetExpediteurImpose() override { return {}; }
  bool ParametresComplets() override { return true; }
  void DemanderInterruption(StringView) override {}
  void SetProgression(const Ref<IProgression>& AProgression) override { FProgression = AProgression; }
  void SetTraceur(TCustomTraceur* ATraceur) override { FTraceur = ATraceur; }

  TypeParametresSmtp GetParametresSmtp() const { return FParametresSmtp; }

protected:
  // Runs the session with ACallBack as its owner; returns when it is over.
  virtual void EnvoyerAvecCallBack(const Ref<ICallBackClientSmtp>& ACallBack) = 0;

private:
  TypeParametresSmtp FParametresSmtp;
  Ref<IProgression> FProgression;
  TCustomTraceur* FTraceur = nullptr;  // not owned
};

// The session on a worker thread, the calling thread waiting through AAttente (its own waiting
// handle: the GUI's keeps the windows alive). One run at a time.
class TMethodeSmtpAsync : public TMethodeSmtp {
  ORV_CLASSE(TMethodeSmtpAsync, TMethodeSmtp)
public:
  TMethodeSmtpAsync(const TypeParametresSmtp& AParametresSmtp, const Ref<IAttente>& AAttente);
  ~TMethodeSmtpAsync() override;

  // Any thread: the run in progress, if any, stops sending and quits.
  void DemanderInterruption(StringView ARaison) override;

protected:
  void EnvoyerAvecCallBack(const Ref<ICallBackClientSmtp>& ACallBack) override;

private:
  std::unique_ptr<TThreadClientSmtp> FThread;
  std::mutex FVerrouThread;  // DemanderInterruption may come from another thread
  Ref<IAttente> FReveilThreadControle;
};

// Builds TMethodeSmtpAsync for any parameters, waiting through the given handle.
class TConstructeurMethodeSmtpAsync : public TConstructeurMethodeEnvoiEMail {
public:
  explicit TConstructeurMethodeSmtpAsync(const Ref<IAttente>& AAttente) : FReveilThreadControle(AAttente) {}
  bool EstApplicable(const TypeParametresSmtp&) override { return true; }
  Ref<IMethodeEnvoiEMail> Construire(const TypeParametresSmtp& AParametres) override;

private:
  Ref<IAttente> FReveilThreadControle;
};

}  // namespace orv

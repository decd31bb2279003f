// Sending a batch of HTML mails: the batch gives each mail its MIME boundary, its message
// identifier and the mailer name, then converts and sends them all at once through the sending
// method of a TypeParametresEmail, once only. Also the test of SMTP settings (one test mail to the
// sender) and the wait for a server's own test mail, three minutes at most.
#pragma once

#include <memory>
#include <vector>

#include "foundation/object/Attente.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/I_InformationApplication.h"
#include "mail/CourrierHtml.h"
#include "mail/GestionnaireMethodeEnvoiEMail.h"
#include "mail/InterfacesEnvoiEMail.h"
#include "mail/ParametresSmtp.h"

namespace orv {

class TCustomTraceur;

inline constexpr StringView RS_ErreurInterneReentrance = u"Erreur interne (réentrance)";
inline constexpr StringView RS_AucunCourrierAEnvoyer = u"Il n'y a aucun courrier électronique à envoyer.";
inline constexpr StringView RS_EnvoiHorsKerbelAnnule =
    u"L'envoi de courriers électroniques à des adresses hors Kerbel a été annulé.";
inline constexpr StringView RS_ObjetTestEnvoiEMail = u"Test d'envoi d'e-mail (%0:s, %1:s)";
inline constexpr StringView RS_TexteTestEnvoiEMail = u"Ceci est un test.";

// The body of the test mail: the title (%0:s) and the text (%1:s).
inline constexpr StringView kModeleCourrierTestSmtp =
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<html>\r\n  <head>\r\n    <meta "
    u"http-equiv=\"Content-Type\"\r\n          content=\"text/html; charset=us-ascii\">\r\n    "
    u"<title>%0:s</title>\r\n  </head>\r\n  <body>\r\n    <p>%1:s</p>\r\n  </body>\r\n</html>";

class TEnvoiCourriersHtml {
public:
  TEnvoiCourriersHtml(StringView ANomGeneriqueProduit, StringView ANomProduitEtVersion, bool AInhiberCopieCourrier);
  // With the application's product name and its product name with the year of its version.
  static std::unique_ptr<TEnvoiCourriersHtml> CreateStd(IInformationApplication& AInformation,
                                                        bool AInhiberCopieCourrier);

  // "." + the product name, "_" for its spaces, "@" + the computer's name, "?" for what is not ASCII.
  static String SuffixeMessageId(StringView ANomGeneriqueProduit, StringView ANomMachine);

  int32_t GetNombreCourriersHtml() const { return static_cast<int32_t>(FCourriers.size()); }
  // A new mail of the batch, kept by the batch; the caller fills it.
  TCourrierHtml& AjouterCourrierHtml();
  // Once per batch: a second call, once a first one passed the completeness check, raises
  // RS_ErreurInterneReentrance. Incomplete settings, an empty batch (unless APourTest: a session
  // without mail then tests the connection) and a refusal of the send guard are error results;
  // the method's own exceptions pass.
  void EnvoyerTout(Ref<IResultat>& AResultat, const TypeParametresEmail& AParametres, bool APourTest,
                   TCustomTraceur* ATraceur, bool APrioritaire, const Ref<ICallbackEMail>& ACallback);

  const String& PartieVariable() const { return FPartieVariable; }
  const String& NomMailer() const { return FNomMailer; }

private:
  std::vector<std::unique_ptr<TCourrierHtml>> FCourriers;
  String FPartieVariable;
  String FNomMailer;
  String FSuffixeMessageId;
  Ref<IMethodeEnvoiEMail> FMethodeEnvoiEMail;
  // Kept for the converter: the sender gets no copy of the mails.
  bool FInhiberCopieCourrier;
};

class TTestParametresSMTP {
public:
  explicit TTestParametresSMTP(const Ref<IInformationApplication>& AInformationApplication)
      : FInformationApplication(AInformationApplication) {}

  // One test mail to the sender; never raises, every failure is an error result.
  void Tester(Ref<IResultat>& AResultat, const Ref<ICallbackEMail>& ACallback = nullptr);

  TypeParametresSmtp FParametresSmtp;
  TCustomTraceur* FTraceur = nullptr;  // not owned
  Ref<IGestionnaireMethodeEnvoiEMail> FGestionnaireMethodeEnvoiEMail;

private:
  Ref<IInformationApplication> FInformationApplication;
};

class IConditionFinDAttenteTestSMTP : public IConditionFinDAttente {
public:
  static constexpr Guid IID = Guid::Litteral("{0B7E5A39-C4D2-4E81-9F06-2A8D13B6E5C7}");
  virtual void Attendre() = 0;
  virtual Ref<IResultat> GetResultat() = 0;
  virtual String GetTrace() = 0;

protected:
  ~IConditionFinDAttenteTestSMTP() = default;
};

// The wait for a server's own test mail: ends when the server calls back, when the application
// stops, or three minutes after its creation.
class TConditionFinDAttenteTestSMTP : public TObjetInterfacable,
                                      public ICallbackEMail,
                                      public IConditionFinDAttenteTestSMTP {
  ORV_CLASSE(TConditionFinDAttenteTestSMTP, TObjetInterfacable, ICallbackEMail, IConditionFinDAttenteTestSMTP,
             IConditionFinDAttente)
public:
  static constexpr int64_t kDelaiTestSmtpMs = 180000;

  explicit TConditionFinDAttenteTestSMTP(bool AAutoLiberation);

  void SurFinEnvoi(const Ref<IResultat>& AResultat, const String& ATrace) override;
  bool EstAtteinte(bool AArretApplication, bool ATraitementAutorise) override;
  // Through the process-wide wait service, the hourglass shown meanwhile.
  void Attendre() override;
  Ref<IResultat> GetResultat() override { return FResultat; }
  String GetTrace() override { return FTrace; }

private:
  Ref<IResultat> FResultat;
  bool FTerminee = false;
  String FTrace;
  int64_t FEcheance;
};

}  // namespace orv

// The three parts of a sending strategy that callers receive in TypeParametresEmail: the sending
// method, the converter of HTML mails into SMTP mails and the send guard; and the callback told
// when a sending ends (a server that runs a test mail calls it back remotely).
#pragma once

#include <span>

#include "foundation/object/Interface.h"
#include "foundation/results/Resultat.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "foundation/serialisation/Progression.h"
#include "mail/CourrierSmtp.h"
#include "mail/NomEtAdresseEMail.h"

namespace orv {

class TCustomTraceur;

ORV_INTERFACE_INVOCABLE(ICallbackEMail, IInterface, "{D834C974-C880-46C7-90E6-0931F452ED90}",
                        (void, SurFinEnvoi, (const, Ref<IResultat>, AResultat), (const, String, ATrace)));

class IMethodeEnvoiEMail : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{DD154E93-682F-4490-B44B-5B8052325AEE}");
  // Sends the mails; AResultat is set before anything is sent. ACallback (may be nil) is told the
  // result at the end. APrioritaire: the batch goes before others where the method queues them.
  virtual void EnvoyerCourriers(Ref<IResultat>& AResultat, const TypeCourriersSmtp& ACourriers,
                                const Ref<ICallbackEMail>& ACallback, bool APrioritaire) = 0;
  // The sender every mail must show, when the method imposes one (empty otherwise).
  virtual TypeNomEtAdresseEMail GetExpediteurImpose() = 0;
  virtual bool ParametresComplets() = 0;
  // Any thread: the sending in progress stops.
  virtual void DemanderInterruption(StringView ARaison) = 0;
  virtual void SetProgression(const Ref<IProgression>& AProgression) = 0;
  // Not owned; nil: no trace.
  virtual void SetTraceur(TCustomTraceur* ATraceur) = 0;
};

class TCourrierHtml;

class IConvertisseurEMail : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{66B23102-31BF-47B3-9B2F-9743944DCC2B}");
  // One SMTP mail per HTML mail, in order, all dated alike and sent as AIdentiteEnvoi when it has
  // an address. Each HTML mail is emptied of its parts on the way: it is converted once only.
  virtual TypeCourriersSmtp Convertir(std::span<TCourrierHtml* const> ACourriers,
                                      const TypeNomEtAdresseEMail& AIdentiteEnvoi) = 0;
};

// Judges a batch before it is converted and sent, for senders of the internal mail domains.
class IProtectionEnvoi : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7D45A741-68F3-4D64-9F64-551990CFAEB2}");
  // Whether the mails now held may be sent (may ask the user).
  virtual bool AutoriserEnvoi() = 0;
  // The mails to judge, borrowed until the next call (an empty span: none).
  virtual void SetCourriers(std::span<TCourrierHtml* const> ACourriers) = 0;
};

}  // namespace orv

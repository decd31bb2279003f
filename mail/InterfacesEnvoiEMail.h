// The three parts of a sending strategy that callers receive in TypeParametresEmail: the sending
// method, the converter of HTML mails into SMTP mails and the send guard. The settings only ask
// the method whether its parameters are complete and the batch sender has the converter turn its
// mails into SMTP mails; the sending units declare the rest of each interface with its
// implementation.
#pragma once

#include <span>

#include "foundation/object/Interface.h"
#include "mail/CourrierSmtp.h"
#include "mail/NomEtAdresseEMail.h"

namespace orv {

class IMethodeEnvoiEMail : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{DD154E93-682F-4490-B44B-5B8052325AEE}");
  virtual bool ParametresComplets() = 0;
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

class IProtectionEnvoi : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7D45A741-68F3-4D64-9F64-551990CFAEB2}");
};

}  // namespace orv

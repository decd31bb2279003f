// The three parts of a sending strategy that callers receive in TypeParametresEmail: the sending
// method, the converter of HTML mails into SMTP mails and the send guard. The settings only ask
// the method whether its parameters are complete; the sending units declare the rest of each
// interface with its implementation.
#pragma once

#include "foundation/object/Interface.h"

namespace orv {

class IMethodeEnvoiEMail : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{DD154E93-682F-4490-B44B-5B8052325AEE}");
  virtual bool ParametresComplets() = 0;
};

class IConvertisseurEMail : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{66B23102-31BF-47B3-9B2F-9743944DCC2B}");
};

class IProtectionEnvoi : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7D45A741-68F3-4D64-9F64-551990CFAEB2}");
};

}  // namespace orv

// The standard converter of HTML mails into SMTP mails and its factory. The
// sending strategy of the application holds the factory, so that another
// converter can take its place; the batch sender converts each batch through
// the converter built on the SMTP parameters in use.
#pragma once

#include <functional>

#include "foundation/object/ObjetInterfacable.h"
#include "mail/CourrierHtml.h"
#include "mail/InterfacesEnvoiEMail.h"
#include "mail/ParametresSmtp.h"

namespace orv {

class IInstanciateurConvertisseurEMail : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3C78306B-520B-4703-A6D7-EA2EC810B67A}");
  virtual Ref<IConvertisseurEMail> CreerConvertisseur(const TypeParametresSmtp& AParametres) = 0;
};

// Sends as the account in use of the parameters, or, given an identity with an
// address, as that identity ("<account name> via <identity name>" when both
// are named) with the account's address to reply to.
class TConvertisseurEMail : public TObjetInterfacable, public IConvertisseurEMail {
  ORV_CLASSE(TConvertisseurEMail, TObjetInterfacable, IConvertisseurEMail)
public:
  // ASourceDate gives the "Date" of a batch (read once per batch); the local
  // clock's when empty.
  TConvertisseurEMail(bool AAutoLiberation, const TypeParametresSmtp& AParametres,
                      std::function<String()> ASourceDate = {});

  TypeCourriersSmtp Convertir(std::span<TCourrierHtml* const> ACourriers,
                              const TypeNomEtAdresseEMail& AIdentiteEnvoi) override;

private:
  TypeParametresSmtp FParametres;  // a private copy
  std::function<String()> FSourceDate;
};

class TInstanciateurConvertisseurStandard : public TObjetInterfacable, public IInstanciateurConvertisseurEMail {
  ORV_CLASSE(TInstanciateurConvertisseurStandard, TObjetInterfacable, IInstanciateurConvertisseurEMail)
public:
  explicit TInstanciateurConvertisseurStandard(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}

  // A new TConvertisseurEMail on a copy of the parameters.
  Ref<IConvertisseurEMail> CreerConvertisseur(const TypeParametresSmtp& AParametres) override;
};

}  // namespace orv

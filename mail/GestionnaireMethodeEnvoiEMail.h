// The manager of sending methods: code that sends e-mail never names a method; it asks the manager
// for the method, the converter and the send guard that suit a set of SMTP parameters. The manager
// chooses among the builders registered with it, in registration order.
#pragma once

#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "mail/ConvertisseurEMail.h"
#include "mail/InterfacesEnvoiEMail.h"
#include "mail/ParametresSmtp.h"
#include "mail/ProtectionEnvoi.h"

namespace orv {

class IConstructeurMethodeEnvoiEMail : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7F5D32EC-FF5E-42D4-AB69-D46F986B84FC}");
  virtual bool EstApplicable(const TypeParametresSmtp& AParametres) = 0;
  // A new method for these parameters.
  virtual Ref<IMethodeEnvoiEMail> Construire(const TypeParametresSmtp& AParametres) = 0;
};

// The base of the builders.
class TConstructeurMethodeEnvoiEMail : public TObjetInterfacable, public IConstructeurMethodeEnvoiEMail {
  ORV_CLASSE(TConstructeurMethodeEnvoiEMail, TObjetInterfacable, IConstructeurMethodeEnvoiEMail)
public:
  TConstructeurMethodeEnvoiEMail() : TObjetInterfacable(true) {}
};

class IGestionnaireMethodeEnvoiEMail : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{992BE441-2933-4CD7-91DB-3BA48CC3272C}");
  // The method of the first applicable builder; nil when none applies.
  virtual Ref<IMethodeEnvoiEMail> GetMethodeEnvoiEMail(const TypeParametresSmtp& AParametres) = 0;
  // A new converter for each call.
  virtual Ref<IConvertisseurEMail> GetConvertisseurEMail(const TypeParametresSmtp& AParametres) = 0;
  // The guard for the sender of the parameters; nil when none applies or the manager has no factory.
  virtual Ref<IProtectionEnvoi> GetProtectionEnvoi(const TypeParametresSmtp& AParametres) = 0;
  virtual void AjouterConstructeur(const Ref<IConstructeurMethodeEnvoiEMail>& AConstructeur) = 0;
};

class TGestionnaireMethodeEnvoiEMail : public TObjetInterfacable, public IGestionnaireMethodeEnvoiEMail {
  ORV_CLASSE(TGestionnaireMethodeEnvoiEMail, TObjetInterfacable, IGestionnaireMethodeEnvoiEMail)
public:
  // AInstanciateurProtection may be nil: no guard is ever given.
  TGestionnaireMethodeEnvoiEMail(const Ref<IInstanciateurConvertisseurEMail>& AInstanciateurConvertisseur,
                                 const Ref<IInstanciateurProtectionEnvoi>& AInstanciateurProtection);

  Ref<IMethodeEnvoiEMail> GetMethodeEnvoiEMail(const TypeParametresSmtp& AParametres) override;
  Ref<IConvertisseurEMail> GetConvertisseurEMail(const TypeParametresSmtp& AParametres) override;
  Ref<IProtectionEnvoi> GetProtectionEnvoi(const TypeParametresSmtp& AParametres) override;
  void AjouterConstructeur(const Ref<IConstructeurMethodeEnvoiEMail>& AConstructeur) override;

private:
  std::vector<Ref<IConstructeurMethodeEnvoiEMail>> FConstructeurs;
  Ref<IInstanciateurConvertisseurEMail> FInstanciateurConvertisseur;
  Ref<IInstanciateurProtectionEnvoi> FInstanciateurProtection;
};

}  // namespace orv

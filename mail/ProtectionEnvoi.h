// The send guard: when the sender of a batch belongs to one of the internal mail domains (a
// setting, empty until an installation names them), mails must not leave those domains unnoticed.
// The strict guard refuses a batch with any outside recipient; the case-by-case guard, the one the
// console uses, lists the outside recipients and asks the user to confirm.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "mail/InterfacesEnvoiEMail.h"
#include "mail/ParametresSmtp.h"

namespace orv {

// The internal mail domains ("ecole.fr", or "@ecole.fr"). An address belongs to them when the
// domain after its last "@", compared ignoring case, is one of them or a sub-domain of one.
class TDomainesInternes {
public:
  TDomainesInternes() = default;
  explicit TDomainesInternes(const std::vector<String>& ADomaines);
  bool Contient(StringView AAdresse) const;
  bool EstVide() const { return FDomaines.empty(); }

private:
  std::vector<String> FDomaines;  // lower case, without "@"
};

// The question of the case-by-case guard, asked through the console's simple-message dialog
// (confirmation kind): true only when the user answers OK.
using TConfirmationEnvoi = std::function<bool(const String& ATexte, const String& ATitre)>;

class TProtectionEnvoi : public TObjetInterfacable, public IProtectionEnvoi {
  ORV_CLASSE(TProtectionEnvoi, TObjetInterfacable, IProtectionEnvoi)
public:
  TProtectionEnvoi(bool AStrict, TDomainesInternes ADomaines);

  // Walks the recipients of all the mails in the sorted order of their header texts, each once:
  // the strict guard refuses at the first outside one; otherwise the outside ones are confirmed.
  bool AutoriserEnvoi() override;
  void SetCourriers(std::span<TCourrierHtml* const> ACourriers) override;

protected:
  // AAdresses: the header texts of the outside recipients. Accepts without asking.
  virtual bool ConfirmerAdressesExternes(const std::vector<String>& AAdresses);

private:
  std::span<TCourrierHtml* const> FCourriers;
  bool FStrict;
  TDomainesInternes FDomaines;
};

class TProtectionEnvoiCasParCas : public TProtectionEnvoi {
  ORV_CLASSE(TProtectionEnvoiCasParCas, TProtectionEnvoi)
public:
  TProtectionEnvoiCasParCas(TDomainesInternes ADomaines, TConfirmationEnvoi AConfirmation);

protected:
  // "Veuillez confirmer ou annuler l'envoi ... : " and the texts joined by ", ".
  bool ConfirmerAdressesExternes(const std::vector<String>& AAdresses) override;

private:
  TConfirmationEnvoi FConfirmation;
};

class IInstanciateurProtectionEnvoi : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{49720C51-44BF-4F05-8E0C-EDA611F5E077}");
  // The guard for a sender of the internal domains; nil for any other sender.
  virtual Ref<IProtectionEnvoi> CreerProtectionEnvoi(const TypeParametresSmtp& AParametres) = 0;
};

// Makes strict guards.
class TInstanciateurProtectionEnvoi : public TObjetInterfacable, public IInstanciateurProtectionEnvoi {
  ORV_CLASSE(TInstanciateurProtectionEnvoi, TObjetInterfacable, IInstanciateurProtectionEnvoi)
public:
  explicit TInstanciateurProtectionEnvoi(TDomainesInternes ADomaines);
  Ref<IProtectionEnvoi> CreerProtectionEnvoi(const TypeParametresSmtp& AParametres) override;

protected:
  virtual Ref<IProtectionEnvoi> CreerProtection();
  const TDomainesInternes& Domaines() const { return FDomaines; }

private:
  TDomainesInternes FDomaines;
};

// Makes case-by-case guards that ask through AConfirmation.
class TInstanciateurProtectionEnvoiCasParCas : public TInstanciateurProtectionEnvoi {
  ORV_CLASSE(TInstanciateurProtectionEnvoiCasParCas, TInstanciateurProtectionEnvoi)
public:
  TInstanciateurProtectionEnvoiCasParCas(TDomainesInternes ADomaines, TConfirmationEnvoi AConfirmation);

protected:
  Ref<IProtectionEnvoi> CreerProtection() override;

private:
  TConfirmationEnvoi FConfirmation;
};

}  // namespace orv

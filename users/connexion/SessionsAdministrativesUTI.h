// The administrative sessions of the users base: a desktop or HTTP client session of a users-base
// user gets a TQuiAdminServeurUTI identity from its factory, and, once the users base has loaded,
// the rights its fillers give: the base filler the server-management right (and the
// server-administration right for a super administrator), the console's filler the security,
// users-administration, business and hosting rights after them. The administered servers of the
// console register the factory and the console's filler with their sessions manager.
//
// GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "users/connexion/QuiUTI.h"
#include "users/sessions/InterfacesSessions.h"

namespace orv {

// The identity of an administrative session of the users base.
class TQuiAdminServeurUTI : public TQuiUTI {
  ORV_CLASSE(TQuiAdminServeurUTI, TQuiUTI)
public:
  using TQuiUTI::TQuiUTI;
};

class TInstanciateurQuiAdministratifASUTI : public TObjetInterfacable, public IInstanciateurQui {
  ORV_CLASSE(TInstanciateurQuiAdministratifASUTI, TObjetInterfacable, IInstanciateurQui)
public:
  explicit TInstanciateurQuiAdministratifASUTI(Ref<IGestionBaseUtilisateurs> AGestionBase);

  // Desktop and HTTP client sessions of user genre 0, but for the anonymous administrator's ident
  // and 4294967295.
  bool Accepte(TypeGenreSession AGenreSession, const Guid& AIdSession, const Ref<IInterface>& AParametre,
               uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) override;
  // A TQuiAdminServeurUTI of that ident over the users-base manager.
  std::unique_ptr<TQui> CreerQui(TypeGenreSession AGenreSession, const Guid& AIdSession,
                                 const Ref<IInterface>& AParametre, uint8_t AGenreUtilisateur,
                                 uint32_t AIdentUtilisateur, int32_t AValeur) override;

private:
  Ref<IGestionBaseUtilisateurs> FGestionBase;
};

class TRemplisseurSessionAdministratifASUTI : public TObjetInterfacable, public IRemplisseurSessionUtilisateur {
  ORV_CLASSE(TRemplisseurSessionAdministratifASUTI, TObjetInterfacable, IRemplisseurSessionUtilisateur)
public:
  explicit TRemplisseurSessionAdministratifASUTI(Ref<IGestionBaseUtilisateurs> AGestionBase);

  // The session's identity is a TQuiAdminServeurUTI.
  bool Concerne(ISessionUtilisateur* ASession) override;
  // The manager holds a users base that has loaded.
  bool PeutRemplir(ISessionUtilisateur* ASession) override;
  // IDroitGestionServeur, then IDroitAdministrationServeur for a super administrator.
  void Remplir(ISessionUtilisateur* ASession) override;

protected:
  const Ref<IGestionBaseUtilisateurs>& GestionBase() const { return FGestionBase; }

private:
  Ref<IGestionBaseUtilisateurs> FGestionBase;
};

// The console's filler: after the base rights, IDroitGestionSecuriteUTI, IDroitAdministrationUtilisateurs
// (only for a user holding FU_AdminBasePotentiel), IDroitsAdministrationMetier and IDroitHebergement
// (mode 0), in that order.
class TRemplisseurSessionAdministratifASUTIOV : public TRemplisseurSessionAdministratifASUTI {
  ORV_CLASSE(TRemplisseurSessionAdministratifASUTIOV, TRemplisseurSessionAdministratifASUTI)
public:
  using TRemplisseurSessionAdministratifASUTI::TRemplisseurSessionAdministratifASUTI;

  void Remplir(ISessionUtilisateur* ASession) override;
};

}  // namespace orv

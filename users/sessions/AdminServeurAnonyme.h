// The anonymous server administrator: a desktop or HTTP client session of user genre 0 and ident
// 4294967294 gets the server administrator identity, and its filler gives that session the
// server-administration right. Also the server-administration right itself, on which the other
// right objects of the connected user are built.
#pragma once

#include <cstdint>
#include <memory>

#include "users/sessions/InterfacesSessions.h"

namespace orv {

// The ident of the anonymous server administrator (-2 as a signed 32-bit value).
inline constexpr uint32_t kIdentAdminServeurAnonyme = 4294967294u;

// Rights of the connected administrator on the server: five rights, bits 0 to 4 of one byte.
// The screens and administered-server objects decide what each allows (bit 3: stopping the server).
class IDroitAdministrationServeur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{25E3ADB4-351E-461F-A611-ECC3B2520674}");
  virtual bool DroitBit0() = 0;
  virtual bool DroitBit1() = 0;
  virtual bool DroitBit2() = 0;
  virtual bool DroitBit3() = 0;
  virtual bool DroitBit4() = 0;

protected:
  ~IDroitAdministrationServeur() = default;
};

class TDroitAdministrationServeur : public TObjetInterfacable, public IDroitAdministrationServeur {
  ORV_CLASSE(TDroitAdministrationServeur, TObjetInterfacable, IDroitAdministrationServeur)
public:
  TDroitAdministrationServeur(bool AAutoLiberation, uint8_t ADroits)
      : TObjetInterfacable(AAutoLiberation), FDroits(ADroits) {}

  bool DroitBit0() override { return (FDroits & 0x01) != 0; }
  bool DroitBit1() override { return (FDroits & 0x02) != 0; }
  bool DroitBit2() override { return (FDroits & 0x04) != 0; }
  bool DroitBit3() override { return (FDroits & 0x08) != 0; }
  bool DroitBit4() override { return (FDroits & 0x10) != 0; }

protected:
  uint8_t FDroits;
};

class TInstanciateurQuiAdminServeurAnonyme : public TObjetInterfacable, public IInstanciateurQui {
  ORV_CLASSE(TInstanciateurQuiAdminServeurAnonyme, TObjetInterfacable, IInstanciateurQui)
public:
  explicit TInstanciateurQuiAdminServeurAnonyme(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}

  // Desktop and HTTP client sessions of user genre 0 and the anonymous administrator's ident.
  bool Accepte(TypeGenreSession AGenreSession, const Guid& AIdSession, const Ref<IInterface>& AParametre,
               uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) override;
  // A server administrator identity of that ident.
  std::unique_ptr<TQui> CreerQui(TypeGenreSession AGenreSession, const Guid& AIdSession,
                                 const Ref<IInterface>& AParametre, uint8_t AGenreUtilisateur,
                                 uint32_t AIdentUtilisateur, int32_t AValeur) override;
};

// Gives the anonymous administrator's session the server-administration right of value 8.
class TRemplisseurSessionAdminServeurAnonyme : public TObjetInterfacable, public IRemplisseurSessionUtilisateur {
  ORV_CLASSE(TRemplisseurSessionAdminServeurAnonyme, TObjetInterfacable, IRemplisseurSessionUtilisateur)
public:
  explicit TRemplisseurSessionAdminServeurAnonyme(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}

  bool Concerne(ISessionUtilisateur* ASession) override;
  bool PeutRemplir(ISessionUtilisateur*) override { return true; }
  void Remplir(ISessionUtilisateur* ASession) override;
};

}  // namespace orv

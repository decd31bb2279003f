// A kind's interface derives from the common interface of the delegation sets, which the common
// class already implements: the kind's class must answer for the common operations a second time,
// under its own interface. This macro, placed in the kind's class body, hands the accessors (whose
// behaviour no kind changes) to the common class; the kind writes the virtual operations itself,
// its own or forwarded.
#pragma once

#include "users/delegation/ParametresDelegationAuthentification.h"

#define ORV_RENVOIS_ACCESSEURS_DELEGATION(Base)                                                             \
  Guid GetId() override { return Base::GetId(); }                                                           \
  TypeDelegationAuthentification GetProtocole() override { return Base::GetProtocole(); }                   \
  void SetProtocole(TypeDelegationAuthentification AProtocole) override { Base::SetProtocole(AProtocole); } \
  String GetNom() override { return Base::GetNom(); }                                                       \
  void SetNom(StringView ANom) override { Base::SetNom(ANom); }                                             \
  String GetEntityIdForce() override { return Base::GetEntityIdForce(); }                                   \
  bool SetEntityIdForce(StringView AEntityId) override { return Base::SetEntityIdForce(AEntityId); }        \
  Guid GetIdSourceIdentifiant() override { return Base::GetIdSourceIdentifiant(); }                         \
  void SetIdSourceIdentifiant(const Guid& AId) override { Base::SetIdSourceIdentifiant(AId); }              \
  bool GetActif() override { return Base::GetActif(); }                                                     \
  void SetActif(bool AActif) override { Base::SetActif(AActif); }                                           \
  TypeOrdinauxEspaces GetEspaces() override { return Base::GetEspaces(); }                                  \
  void SetEspaces(const TypeOrdinauxEspaces& AEspaces) override { Base::SetEspaces(AEspaces); }             \
  TypeModesDeLogin GetModes() override { return Base::GetModes(); }                                         \
  void SetModes(TypeModesDeLogin AModes) override { Base::SetModes(AModes); }                               \
  void AjouterDecoration(const Guid& AGuid, const Ref<IInterface>& ADecoration) override {                  \
    Base::AjouterDecoration(AGuid, ADecoration);                                                            \
  }                                                                                                         \
  static_assert(true)

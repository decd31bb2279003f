// What the sessions manager records about the sessions opened through the API (a value of its
// own) and about the sessions of HTTP clients (a text their caller gives), stored in the
// session's extensions under the interface's identifier.
#pragma once

#include <cstdint>

#include "foundation/object/ObjetInterfacable.h"
#include "users/sessions/InterfacesSessions.h"

namespace orv {

class IInformationsSessionApi : public IInterface {
public:
  static constexpr Guid IID = kGuidInformationsSessionApi;
  virtual int32_t GetValeur() = 0;

protected:
  ~IInformationsSessionApi() = default;
};

class IInformationsSessionClientHttp : public IInterface {
public:
  static constexpr Guid IID = kGuidInformationsSessionClientHttp;
  virtual String GetTexte() = 0;

protected:
  ~IInformationsSessionClientHttp() = default;
};

class TInformationsSessionApi : public TObjetInterfacable, public IInformationsSessionApi {
  ORV_CLASSE(TInformationsSessionApi, TObjetInterfacable, IInformationsSessionApi)
public:
  TInformationsSessionApi(bool AAutoLiberation, int32_t AValeur)
      : TObjetInterfacable(AAutoLiberation), FValeur(AValeur) {}
  int32_t GetValeur() override { return FValeur; }

private:
  int32_t FValeur;
};

class TInformationsSessionClientHttp : public TObjetInterfacable, public IInformationsSessionClientHttp {
  ORV_CLASSE(TInformationsSessionClientHttp, TObjetInterfacable, IInformationsSessionClientHttp)
public:
  TInformationsSessionClientHttp(bool AAutoLiberation, StringView ATexte)
      : TObjetInterfacable(AAutoLiberation), FTexte(ATexte) {}
  String GetTexte() override { return FTexte; }

private:
  String FTexte;
};

}  // namespace orv

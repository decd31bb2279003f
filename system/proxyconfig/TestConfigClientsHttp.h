// Connection tests of an HTTP client configuration: each test address is fetched by a real
// request made through the configuration, on a worker thread of its own, and gives a result
// (state, detail, proxy used, traces of the proxy script's evaluation). A proxy that wants
// credentials that are not stored becomes an authentication demand: the caller asks the user and
// tests again; the test itself never asks.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/TypeInfo.h"
#include "system/http/ClientHttp.h"
#include "system/proxyconfig/TraitementConfigClientsHttp.h"

namespace orv {

ORV_ENUMERATION(TypeEtatTestConfigClientsHttp, uint8_t, etcErreurComm, etcAuthProxyNecessaire, etcErreurServeur,
                etcSucces);

inline constexpr StringView RS_EtatTestEchec = u"Échec";
inline constexpr StringView RS_EtatTestAuthProxyNecessaire = u"Authentification nécessaire";
inline constexpr StringView RS_EtatTestAvertissement = u"Avertissement";
inline constexpr StringView RS_EtatTestSucces = u"Succès";
inline constexpr StringView RS_CodeHttp_SS = u"Code HTTP %0:s (%1:s)";

using TypeTabStrEtatsTestsConfigClientsHttp = std::array<String, 4>;
// The display texts of the four states, in their order.
TypeTabStrEtatsTestsConfigClientsHttp StrEtatsTestsConfigClientsHttp();

struct TypeResultatTestConfigClientsHttp {
  String UrlTest;
  TypeEtatTestConfigClientsHttp Etat = etcErreurComm;
  String InfoCompl;
  String Proxy;  // empty: direct access
  String TracesAutoProxy;

  TypeResultatTestConfigClientsHttp Dupliquer() const { return *this; }
};
using TypeTabResultatsTestsConfigClientsHttp = std::vector<TypeResultatTestConfigClientsHttp>;

struct TypeDemandeAuthProxy {
  String Proxy;
  uint32_t SchemaRetenu = 0;

  static TypeDemandeAuthProxy Create(StringView AProxy, uint32_t ASchemaRetenu) {
    return TypeDemandeAuthProxy{String(AProxy), ASchemaRetenu};
  }
  TypeDemandeAuthProxy Dupliquer() const { return *this; }
};
using TypeTabDemandesAuthProxy = std::vector<TypeDemandeAuthProxy>;

// The first result of that address (any case).
bool TryGetResultatDeUrlTest(const TypeTabResultatsTestsConfigClientsHttp& ATabResultats, StringView AUrlTest,
                             TypeResultatTestConfigClientsHttp& AResultat);
// A result in failure or waiting for credentials.
bool ContientEchecAcces(const TypeTabResultatsTestsConfigClientsHttp& ATabResultats);
// A secure server was reached: an "https://" address whose server answered.
bool ContientSuccesHttps(const TypeTabResultatsTestsConfigClientsHttp& ATabResultats);
TypeTabResultatsTestsConfigClientsHttp DupliquerTabResultatsTests(const TypeTabResultatsTestsConfigClientsHttp& ATab);
TypeTabDemandesAuthProxy DupliquerTabDemandesAuthProxy(const TypeTabDemandesAuthProxy& ATab);
// Appends each demand of AAutres whose proxy (any case) is not among those ATab held before.
void FusionnerTabDemandesAuthProxy(TypeTabDemandesAuthProxy& ATab, const TypeTabDemandesAuthProxy& AAutres);

class ITraitementTestElemConfigClientsHttp : public ITraitementConfigClientsHttp {
public:
  static constexpr Guid IID = Guid::Litteral("{1458CBCE-F65D-49B6-9606-67FCF6EA3CA2}");
  virtual String GetUrlTest() = 0;
  virtual TypeResultatTestConfigClientsHttp GetResultat() = 0;
  virtual TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() = 0;

protected:
  ~ITraitementTestElemConfigClientsHttp() = default;
};

// The test of one address, with its own copy of the configuration (without credentials).
class TThreadTestElemConfigClientsHttp : public TThreadTraitementConfigClientsHttp {
public:
  TThreadTestElemConfigClientsHttp(TThreadConfigClientsHttp& AThreadConfig, const TypeConfigClientsHttp& AConfig,
                                   StringView AUrlTest);
  ~TThreadTestElemConfigClientsHttp() override { WaitFor(); }

  TypeConfigClientsHttp FConfig;
  String FUrlTest;
  TypeResultatTestConfigClientsHttp FResultat;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;
  TThreadConfigClientsHttp& ThreadConfig() const { return *FThreadConfigTest; }

protected:
  void Execute() override;

private:
  TThreadConfigClientsHttp* FThreadConfigTest;
};

// The session of a test: the proxy of each request from the configuration under test (a script
// evaluated by the configuration thread), the credentials from the master only.
class TSessionClientsHttpTest : public TSessionClientsHttp {
public:
  TSessionClientsHttpTest(const TypeInfoCreationSessionClientsHttp& AInfoCreation,
                          TThreadTestElemConfigClientsHttp& AThreadTest)
      : TSessionClientsHttp(AInfoCreation), FThreadTest(&AThreadTest) {}
  bool TryGetProxy(StringView ANomServeur, uint16_t APortTcp, bool AHttps, const Ref<IAttente>& AAttente,
                   String& AProxy) override;
  bool TryGetInfoAuthProxy(StringView AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                           TypeInfoAuthHttp& AInfoAuth) override;

private:
  TThreadTestElemConfigClientsHttp* FThreadTest;  // not owned
};

class TTraitementTestElemConfigClientsHttp : public TTraitementConfigClientsHttp,
                                             public ITraitementTestElemConfigClientsHttp {
  ORV_CLASSE(TTraitementTestElemConfigClientsHttp, TTraitementConfigClientsHttp, ITraitementTestElemConfigClientsHttp)
public:
  TTraitementTestElemConfigClientsHttp(bool AAutoLiberation, const Ref<IReveilThread>& AReveilThread,
                                       TThreadConfigClientsHttp& AThreadConfig, const TypeConfigClientsHttp& AConfig,
                                       StringView AUrlTest);
  ~TTraitementTestElemConfigClientsHttp() override;

  void Traiter(TypeConfigClientsHttp& AConfig) override;
  bool EstAcheve() override { return TTraitementConfigClientsHttp::EstAcheve(); }
  String GetUrlTest() override { return FUrlTest; }
  TypeResultatTestConfigClientsHttp GetResultat() override { return FResultat.Dupliquer(); }
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() override { return FTabDemandesAuthProxy; }

private:
  std::unique_ptr<TThreadTestElemConfigClientsHttp> FThread;
  String FUrlTest;
  TypeResultatTestConfigClientsHttp FResultat;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;
};

// The tests of one configuration, one per address, in order of creation.
class TTraitementsTestsElemConfigClientsHttp {
public:
  TTraitementsTestsElemConfigClientsHttp(TThreadConfigClientsHttp& AThreadConfig, const TypeConfigClientsHttp& AConfig);
  TTraitementsTestsElemConfigClientsHttp(const TTraitementsTestsElemConfigClientsHttp&) = delete;
  TTraitementsTestsElemConfigClientsHttp& operator=(const TTraitementsTestsElemConfigClientsHttp&) = delete;

  virtual ~TTraitementsTestsElemConfigClientsHttp() = default;

  // Gives a step to the tests not complete, then starts the tests of the addresses not yet tested
  // (at most *ABudget of them when given, which is decreased); true once every address has a
  // complete test.
  bool EffectuerTraitements(TypeConfigClientsHttp& AConfig, const std::vector<String>& ATabUrlTest,
                            int32_t* ABudget = nullptr);
  // The tests started and not complete.
  int32_t NombreEnCours() const;
  TypeTabResultatsTestsConfigClientsHttp GetTabResultats() const;
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() const;

protected:
  TThreadConfigClientsHttp* FThreadConfig;  // not owned
  TypeConfigClientsHttp FConfig;

private:
  std::vector<Ref<ITraitementTestElemConfigClientsHttp>> FTraitements;
};

class ITraitementTestConfigClientsHttp : public ITraitementConfigClientsHttp {
public:
  static constexpr Guid IID = Guid::Litteral("{5A8777BF-6B94-48BE-B57E-3D647C8B4DE6}");
  virtual TypeTabResultatsTestsConfigClientsHttp GetTabResultats() = 0;
  virtual TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() = 0;

protected:
  ~ITraitementTestConfigClientsHttp() = default;
};

// Tests a configuration on every test address of the master (the built-in one first).
class TTraitementTestConfigClientsHttp : public TTraitementConfigClientsHttp, public ITraitementTestConfigClientsHttp {
  ORV_CLASSE(TTraitementTestConfigClientsHttp, TTraitementConfigClientsHttp, ITraitementTestConfigClientsHttp)
public:
  TTraitementTestConfigClientsHttp(bool AAutoLiberation, const Ref<IReveilThread>& AReveilThread,
                                   TThreadConfigClientsHttp& AThreadConfig, const TypeConfigClientsHttp& AConfig);

  void Traiter(TypeConfigClientsHttp& AConfig) override;
  bool EstAcheve() override { return TTraitementConfigClientsHttp::EstAcheve(); }
  TypeTabResultatsTestsConfigClientsHttp GetTabResultats() override {
    return DupliquerTabResultatsTests(FTabResultats);
  }
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() override {
    return DupliquerTabDemandesAuthProxy(FTabDemandesAuthProxy);
  }

private:
  std::unique_ptr<TTraitementsTestsElemConfigClientsHttp> FTraitements;
  TypeTabResultatsTestsConfigClientsHttp FTabResultats;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;
};

}  // namespace orv

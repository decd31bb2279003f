// The search of better proxy configurations: every known proxy (direct access included) is tested
// on every test address, every known automatic configuration address and WPAD are evaluated for
// every test address, and from what reaches what the search proposes changes: keep the system
// settings, a pair of proxies with the exceptions they need, or a script. Proxies asking for
// credentials are reported as demands. The workers of the tests and evaluations run at most a
// set number at a time (the machine setting below).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "system/proxyconfig/AutoProxy.h"
#include "system/proxyconfig/TestConfigClientsHttp.h"

namespace orv {

// The machine setting of the most workers a search runs at once.
inline constexpr StringView kReglageNbMaxTravailleursRechercheConfigClientsHttp =
    u"NbMaxTravailleursRechercheConfigClientsHttp";
inline constexpr int32_t kNbMaxTravailleursRechercheConfigClientsHttpParDefaut = 16;

// The evaluations of one configuration address (empty: automatic detection), one per test address.
class TTraitementsAutoProxyUrlConfigClientsHttp {
public:
  TTraitementsAutoProxyUrlConfigClientsHttp(TThreadConfigClientsHttp& AThreadConfig,
                                            TSessionClientsHttp* AHandleSession, StringView AUrlConfig);
  // As the tests' group: steps first, then new evaluations within *ABudget when given.
  bool EffectuerTraitements(TypeConfigClientsHttp& AConfig, const std::vector<String>& ATabUrlTest,
                            int32_t* ABudget = nullptr);
  // One proxy per test address (empty: direct); empty when one is missing or failed.
  std::vector<String> GetProxiesTrouves(const std::vector<String>& ATabUrlTest) const;
  int32_t NombreEnCours() const;
  const String& UrlConfig() const { return FUrlConfig; }

private:
  TThreadConfigClientsHttp* FThreadConfig;  // not owned
  TSessionClientsHttp* FHandleSession;      // not owned
  String FUrlConfig;
  std::vector<Ref<ITraitementAutoProxy>> FTraitements;
};

class TTraitementsAutoProxyTabUrlConfigClientsHttp {
public:
  TTraitementsAutoProxyTabUrlConfigClientsHttp(TThreadConfigClientsHttp& AThreadConfig,
                                               TSessionClientsHttp* AHandleSession);
  bool EffectuerTraitements(const std::vector<String>& ATabUrlConfig, const std::vector<String>& ATabUrlTest,
                            TypeConfigClientsHttp& AConfig, int32_t* ABudget = nullptr);
  std::vector<String> GetProxiesTrouves(StringView AUrlConfig, const std::vector<String>& ATabUrlTest) const;
  int32_t NombreEnCours() const;

private:
  TThreadConfigClientsHttp* FThreadConfig;
  TSessionClientsHttp* FHandleSession;
  std::vector<std::unique_ptr<TTraitementsAutoProxyUrlConfigClientsHttp>> FTraitements;
};

// The tests of one proxy (empty: direct access) on the starting configuration's programs' settings.
class TTraitementsTestProxyClientsHttp : public TTraitementsTestsElemConfigClientsHttp {
public:
  TTraitementsTestProxyClientsHttp(TThreadConfigClientsHttp& AThreadConfig, const TypeConfigClientsHttp& AConfigInit,
                                   StringView AProxy);
  const String& Proxy() const { return FProxy; }

private:
  String FProxy;
};

class TTraitementsTestTabProxiesClientsHttp {
public:
  TTraitementsTestTabProxiesClientsHttp(TThreadConfigClientsHttp& AThreadConfig,
                                        const TypeConfigClientsHttp& AConfigInit);
  bool EffectuerTraitements(const std::vector<String>& ATabProxies, const std::vector<String>& ATabUrlTest,
                            TypeConfigClientsHttp& AConfig, int32_t* ABudget = nullptr);
  TypeTabResultatsTestsConfigClientsHttp GetTabResultatsDeProxy(StringView AProxy) const;
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() const;
  int32_t NombreEnCours() const;

private:
  TThreadConfigClientsHttp* FThreadConfig;
  TypeConfigClientsHttp FConfigInit;
  std::vector<std::unique_ptr<TTraitementsTestProxyClientsHttp>> FTraitements;
};

class ITraitementRechercheAutresConfigClientsHttp : public ITraitementConfigClientsHttp {
public:
  static constexpr Guid IID = Guid::Litteral("{4CB89181-A2C1-4B2A-A87E-E9E221CEF13F}");
  virtual TypeTabPropositionsModifConfigClientsHttp GetTabPropositions() = 0;
  virtual TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() = 0;

protected:
  ~ITraitementRechercheAutresConfigClientsHttp() = default;
};

class TTraitementRechercheAutresConfigClientsHttp : public TTraitementConfigClientsHttp,
                                                    public ITraitementRechercheAutresConfigClientsHttp {
  ORV_CLASSE(TTraitementRechercheAutresConfigClientsHttp, TTraitementConfigClientsHttp,
             ITraitementRechercheAutresConfigClientsHttp)
public:
  // AHandleSession: lends its User-Agent to the evaluations (not owned, may be nil).
  TTraitementRechercheAutresConfigClientsHttp(bool AAutoLiberation, const Ref<IReveilThread>& AReveilThread,
                                              TThreadConfigClientsHttp& AThreadConfig,
                                              TSessionClientsHttp* AHandleSession,
                                              const TypeConfigClientsHttp& AConfigInit);

  void Traiter(TypeConfigClientsHttp& AConfig) override;
  bool EstAcheve() override { return TTraitementConfigClientsHttp::EstAcheve(); }
  TypeTabPropositionsModifConfigClientsHttp GetTabPropositions() override;
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() override {
    return DupliquerTabDemandesAuthProxy(FTabDemandesAuthProxy);
  }
  // The most workers seen running at once during the search.
  int32_t MaxTravailleursEnCours() const { return FMaxTravailleursEnCours; }

private:
  void Conclure(TypeConfigClientsHttp& AConfig, const std::vector<String>& ATabUrlConfig,
                const std::vector<String>& ATabProxies, const std::vector<String>& ATabUrlTest);

  std::unique_ptr<TTraitementsAutoProxyTabUrlConfigClientsHttp> FTraitementsAutoProxy;
  std::unique_ptr<TTraitementsTestTabProxiesClientsHttp> FTraitementsTest;
  TypeTabPropositionsModifConfigClientsHttp FTabPropositions;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;
  int32_t FNbMaxTravailleurs;
  int32_t FMaxTravailleursEnCours = 0;
};

}  // namespace orv

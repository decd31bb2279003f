// Proxy discovery treatments of the HTTP client configuration: the evaluation of an automatic
// configuration script for one address (at a given address or found by WPAD), the WPAD
// detection, and the reading of the user's proxy settings (environment variables) and of the
// Firefox preference files. What they find joins the known values of the master configuration.
#pragma once

#include <cstdint>
#include <memory>

#include "system/http/ClientHttp.h"
#include "system/proxyconfig/TraitementConfigClientsHttp.h"

namespace orv {

inline constexpr StringView RS_AppelAutoProxyUrlConfig =
    u"Appel au service AutoProxy en utilisant l'adresse de configuration automatique %s";
inline constexpr StringView RS_AppelAutoProxyAutomatique = u"Appel au service AutoProxy en mode automatique";
inline constexpr StringView RS_AdresseEvaluee = u"Adresse évaluée : %s";
inline constexpr StringView RS_ServeursProxyObtenus = u"Serveurs proxy obtenus : %s";

constexpr uint32_t WINHTTP_AUTO_DETECT_TYPE_DHCP = 1;
constexpr uint32_t WINHTTP_AUTO_DETECT_TYPE_DNS_A = 2;

class ITraitementAutoProxy : public ITraitementConfigClientsHttp {
public:
  static constexpr Guid IID = Guid::Litteral("{6531AF96-4641-4B9F-BA30-1C1E578FBC43}");
  virtual String GetUrl() = 0;
  virtual bool GetSucces() = 0;
  // The first proxy found (empty: direct access).
  virtual String GetProxy() = 0;
  virtual String GetTraces() = 0;

protected:
  ~ITraitementAutoProxy() = default;
};

// Evaluates the script for one address; the session (not owned, may be nil) lends its User-Agent.
class TThreadAutoProxy : public TThreadTraitementConfigClientsHttp {
public:
  TThreadAutoProxy(TThreadConfigClientsHttp& AThreadConfig, TSessionClientsHttp* AHandleSession, StringView AUrlConfig,
                   StringView AUrl);
  ~TThreadAutoProxy() override { WaitFor(); }

  TSessionClientsHttp* FHandleSession;
  String FUrl;
  String FUrlConfig;  // empty: automatic detection
  bool FSucces = false;
  String FProxies;
  String FTraces;  // lines ended by CR LF

protected:
  void Execute() override;

private:
  void Tracer(StringView ALigne);
};

class TTraitementAutoProxy : public TTraitementConfigClientsHttp, public ITraitementAutoProxy {
  ORV_CLASSE(TTraitementAutoProxy, TTraitementConfigClientsHttp, ITraitementAutoProxy)
public:
  TTraitementAutoProxy(bool AAutoLiberation, const Ref<IReveilThread>& AReveilThread,
                       TThreadConfigClientsHttp& AThreadConfig, TSessionClientsHttp* AHandleSession,
                       StringView AUrlConfig, StringView AUrl);
  // The target is the address of scheme, host and port alone.
  static Ref<TTraitementAutoProxy> CreateCompUrl(const Ref<IReveilThread>& AReveilThread,
                                                 TThreadConfigClientsHttp& AThreadConfig,
                                                 TSessionClientsHttp* AHandleSession, StringView AUrlConfig,
                                                 StringView ANomServeur, uint16_t APortTcp, bool AHttps);
  ~TTraitementAutoProxy() override;

  void Traiter(TypeConfigClientsHttp& AConfig) override;
  bool EstAcheve() override { return TTraitementConfigClientsHttp::EstAcheve(); }
  String GetUrl() override { return FUrl; }
  bool GetSucces() override { return FSucces; }
  String GetProxy() override { return FProxy; }
  String GetTraces() override { return FTraces; }

private:
  std::unique_ptr<TThreadAutoProxy> FThread;
  String FUrl;
  bool FSucces = false;
  String FProxy;
  String FTraces;
};

// WPAD: by DNS the script of the resolver's search domain when it answers; DHCP gives no script
// address on this system, the DHCP detection finds nothing.
class TThreadWpad : public TThreadTraitementConfigClientsHttp {
public:
  TThreadWpad(TThreadConfigClientsHttp& AThreadConfig, uint32_t ACible, StringView AUserAgent);
  ~TThreadWpad() override { WaitFor(); }

  uint32_t FCible;
  String FUrl;

protected:
  void Execute() override;

private:
  String FUserAgent;
};

class TTraitementWpad : public TTraitementConfigClientsHttp {
  ORV_CLASSE(TTraitementWpad, TTraitementConfigClientsHttp)
public:
  TTraitementWpad(bool AAutoLiberation, const Ref<IReveilThread>& AReveilThread,
                  TThreadConfigClientsHttp& AThreadConfig, uint32_t ACible);
  ~TTraitementWpad() override;
  void Traiter(TypeConfigClientsHttp& AConfig) override;

private:
  std::unique_ptr<TThreadWpad> FThread;
};

// The user's settings are the environment variables http_proxy, https_proxy and no_proxy; the
// Firefox preferences are the files $HOME/.mozilla/firefox/*/prefs.js.
class TTraitementRechercheParamProxyNavigateurs : public TTraitementConfigClientsHttp {
  ORV_CLASSE(TTraitementRechercheParamProxyNavigateurs, TTraitementConfigClientsHttp)
public:
  TTraitementRechercheParamProxyNavigateurs(bool AAutoLiberation, const Ref<IReveilThread>& AReveilThread);
  void Traiter(TypeConfigClientsHttp& AConfig) override;
};

// Whether a WPAD script answers for the resolver's search domain: its address, or empty.
String DetecterAdresseWpadDns(StringView AUserAgent);

}  // namespace orv

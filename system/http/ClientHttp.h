// The HTTP client: a session (User-Agent, proxy setting, TLS versions, what its exchanges share),
// a client (one host and port in a session) and a request (one exchange on a client). A request
// runs on the caller's thread: the transfer's own thread only queues notifications and wakes the
// caller's wait object (IAttente), and the caller handles them in turn: reading the body, writing
// a body given in pieces, sending again after a proxy's authentication challenge or when the
// transfer asks for it. Which proxy a request takes and which credentials answer a proxy are the
// session's virtual questions. The server's certificate is always verified (up to the system's
// authorities or the "ROOT" stores, the "CA" stores completing the chain), and redirections never
// go from HTTPS to HTTP.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/object/Attente.h"
#include "foundation/object/KbSet.h"
#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/String.h"
#include "system/crypto/Certificat.h"
#include "system/crypto/Offuscation.h"
#include "system/http/EnTetesReponseHttp.h"
#include "system/http/ProxyHttp.h"

namespace orv {

class TPartageHttp;
class TTransfertHttp;
class TCertificatX509;

inline constexpr StringView RS_Interrompue = u"La requête HTTP a été interrompue.";
inline constexpr StringView RS_ReponseHttpTropGrande = u"La réponse HTTP dépasse la taille autorisée.";

// The body a request accepts unless told otherwise: a peer cannot make the console hold more.
inline constexpr uint64_t kTailleMaxReponseHttpParDefaut = 16 << 20;
// The body of the short answers of the OAuth exchanges (tokens, gateway, device codes).
inline constexpr uint64_t kTailleMaxReponseHttpJetons = 1 << 20;
inline constexpr StringView RS_VersionHttpIncorrecteSquid_SS =
    u"L'authentification Windows a échoué car vous utilisez la version %0:s de Squid qui ne gère pas HTTP "
    u"version 1.1\r\nEntêtes HTTP :\r\n%1:s";
inline constexpr StringView RS_VersionHttpIncorrecte_S =
    u"L'authentification Windows a échoué car vous utilisez un proxy qui ne gère pas HTTP version "
    u"1.1\r\nEntêtes HTTP :\r\n%s";

// Option numbers named in the context of a failed setting.
constexpr uint32_t WINHTTP_OPTION_PROXY = 38;
constexpr uint32_t WINHTTP_OPTION_CLIENT_CERT_CONTEXT = 47;
constexpr uint32_t WINHTTP_OPTION_DISABLE_FEATURE = 63;
constexpr uint32_t WINHTTP_OPTION_SECURE_PROTOCOLS = 84;

struct TypeInfoCreationSessionClientsHttp {
  String UserAgent;
  TypeInfoProxyHttp InfoProxy;
  bool UtiliserVersionsTLSDuSysteme = false;
  bool SansSupportTls1_3 = false;
  bool AnciennesVersionsTLS = false;
};

// Credentials for a proxy; a copy shares the obfuscated buffers, Dupliquer makes new ones.
struct TypeInfoAuthHttp {
  uint32_t Schema = 0;  // WINHTTP_AUTH_SCHEME_…
  TypeLoginOffusque Identifiant;
  TypeMotDePasseOffusque MotDePasse;

  TypeInfoAuthHttp Dupliquer() const;
};

struct TypeNotificationCallbackWinHttp {
  uint32_t Genre = 0;
  TBytes Parametre;
};

enum class TypeFonctionHttpDesactivable : uint8_t { fhdCookies, fhdRedirects, fhdAuthentication, fhdKeepAlive };
using TypeFonctionsHttpDesactivable = KbSet<TypeFonctionHttpDesactivable, TypeFonctionHttpDesactivable::fhdCookies,
                                            TypeFonctionHttpDesactivable::fhdKeepAlive>;

class TSessionClientsHttp {
public:
  // AInfoCreation's proxy setting applies to every request the session's hooks give no proxy; the
  // default kind takes the machine's default setting (TypeInfoProxyHttp::GetConfigProxyParDefaut).
  explicit TSessionClientsHttp(const TypeInfoCreationSessionClientsHttp& AInfoCreation);
  virtual ~TSessionClientsHttp();
  TSessionClientsHttp(const TSessionClientsHttp&) = delete;
  TSessionClientsHttp& operator=(const TSessionClientsHttp&) = delete;

  void Reconfigurer(const TypeInfoProxyHttp& AInfoProxy, bool AAnciennesVersionsTLS);
  void AffecterProtocolesSecurises(bool AAnciennesVersionsTLS);

  virtual void DebutRequete() {}
  virtual void FinRequete() {}
  // The proxy of one request (host:port); false: the session's own setting applies.
  virtual bool TryGetProxy(StringView ANomServeur, uint16_t APortTcp, bool AHttps, const Ref<IAttente>& AAttente,
                           String& AProxy);
  // Credentials for AProxy given the schemes it offers (0, 0 when its offer is unknown);
  // AInfoAuth holds on entry the pair sent before (empty at the first challenge).
  virtual bool TryGetInfoAuthProxy(StringView AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                                   TypeInfoAuthHttp& AInfoAuth);

  const TypeInfoCreationSessionClientsHttp& InfoCreation() const { return FInfoCreation; }
  // The TLS protocols offered (bits of TransfertHttp.h); 0: the system's choice.
  uint32_t ProtocolesTls() const { return FProtocolesTls; }
  // The proxy of the session's own setting for a host (bypass list applied first); empty: direct.
  String ProxyDeSession(StringView ANomServeur, uint16_t APortTcp, bool AHttps) const;
  TPartageHttp& Partage() { return *FHandle; }

private:
  TypeInfoCreationSessionClientsHttp FInfoCreation;
  std::unique_ptr<TPartageHttp> FHandle;
  TypeInfoProxyHttp FProxyEffectif;  // the setting with the default kind resolved
  uint32_t FProtocolesTls = 0;
};

class TClientHttp {
public:
  TClientHttp(TSessionClientsHttp& ASession, StringView ANomServeur, uint16_t APortTcp);
  TSessionClientsHttp& Session() const { return *FSession; }
  const String& NomServeur() const { return FNomServeur; }
  uint16_t PortTcp() const { return FPortTcp; }

private:
  TSessionClientsHttp* FSession;
  String FNomServeur;
  uint16_t FPortTcp;
};

class TConditionFinDAttenteRequeteHttp : public TObjetInterfacable, public IConditionFinDAttente {
  ORV_CLASSE(TConditionFinDAttenteRequeteHttp, TObjetInterfacable, IConditionFinDAttente)
public:
  TConditionFinDAttenteRequeteHttp(bool AAutoLiberation, const std::atomic<int32_t>* ANotification,
                                   const std::atomic<int32_t>* AInterruption)
      : TObjetInterfacable(AAutoLiberation), FNotification(ANotification), FInterruption(AInterruption) {}
  bool EstAtteinte(bool AArretApplication, bool ATraitementAutorise) override;

private:
  const std::atomic<int32_t>* FNotification;
  const std::atomic<int32_t>* FInterruption;  // may be null
};

class TRequeteHttp {
public:
  // The next piece of a body given in pieces, from the count of bytes already written.
  using TDonneesAEnvoyerCallback = std::function<TBytes(uint64_t AEcrits)>;

  // AAttente: the calling thread's wait object, the thread that runs Executer and the destructor.
  TRequeteHttp(TClientHttp& AClient, const Ref<IAttente>& AAttente, StringView AMethode, StringView AParamUrl,
               bool AHttps, bool APragmaNoCache, StringView AVersionHttp);
  ~TRequeteHttp();
  TRequeteHttp(const TRequeteHttp&) = delete;
  TRequeteHttp& operator=(const TRequeteHttp&) = delete;

  // Sends and waits for the whole answer: FReponse holds its body. ADonnees is the body or its
  // first piece; AEntetesSupplementaires extra header lines separated by CR LF; ATailleTotale the
  // body's size when given in pieces (0: the size of ADonnees).
  void Executer(const TBytes& ADonnees, StringView AEntetesSupplementaires, bool AVerifierVersionHttp,
                uint64_t ATailleTotale = 0, const TDonneesAEnvoyerCallback& ADonneesAEnvoyerCallback = {});

  // Empty when the header is absent or 500 characters long or more.
  String GetEnteteHttpParIndice(uint32_t AIndice) const;
  String GetEnteteHttpParNom(StringView ANom) const;

  void SetInfoAuthProxy(const TypeInfoAuthHttp& AInfoAuthProxy);
  // Milliseconds; 0 or less: no limit.
  void AffecterTimeOuts(int32_t AResolveTimeout, int32_t AConnectTimeout, int32_t ASendTimeout,
                        int32_t AReceiveTimeout);
  // The certificate (with its private key) offered when the server asks for one.
  void AjouterCertificatClient(const Ref<ICertificat>& ACertificat);
  void DesactiverFonctionsHttp(TypeFonctionsHttpDesactivable AFonctions);
  void DesactiverCookies() { DesactiverFonctionsHttp({TypeFonctionHttpDesactivable::fhdCookies}); }
  // Bytes of body beyond which Executer stops the transfer and raises RS_ReponseHttpTropGrande
  // (kTailleMaxReponseHttpParDefaut unless set; 0: no limit).
  void SetTailleMaxReponse(uint64_t ATailleMax) { FTailleMaxReponse = ATailleMax; }
  // Any thread: the waiting Executer stops with RS_Interrompue.
  void Interrompre();

  const String& Proxy() const { return FProxy; }

  TBytes FReponse;

private:
  void Notifier(uint32_t AStatut, const uint8_t* AOctets, size_t ATaille);
  std::vector<TypeNotificationCallbackWinHttp> PrendreNotifications();
  TypeEnTetesReponseHttp EnTetes() const;

  TClientHttp* FClient;
  Ref<IAttente> FAttente;
  std::vector<TypeNotificationCallbackWinHttp> FNotifications;
  std::mutex FSectionCritique;
  std::atomic<int32_t> FNotificationEnAttente{0};
  std::atomic<int32_t> FInterrompue{0};
  String FProxy;
  bool FProxyRequete = false;  // FProxy was chosen for this request, not the session's setting
  String FMethode, FParamUrl;
  bool FHttps;
  String FVersionHttpAttendue;
  std::vector<String> FEnTetesRequete;
  std::unique_ptr<TCertificatX509> FCertificatClient;
  TypeFonctionsHttpDesactivable FFonctionsDesactivees;
  int64_t FDelaiConnexion = 60000, FDelaiReception = 30000;
  uint64_t FTailleMaxReponse = kTailleMaxReponseHttpParDefaut;
  std::unique_ptr<TTransfertHttp> FTransfert;
};

}  // namespace orv

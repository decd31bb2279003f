// Keeps the OAuth access token of the SMTP settings usable: when the store asks, the service says
// whether the stored token is still good and, in its last five minutes, posts a refresh-token
// grant to the token endpoint on a secondary thread; the answer comes back in the idle loop (GUI
// thread) and the new tokens are written through the store. A failed refresh is not retried in a
// loop: a transport failure waits ten minutes, a refused or unreadable answer waits until the
// configuration changes. The blocking variant serves the settings screen before its test e-mail.
// Neither the request body nor the answer (both hold secrets) is ever traced.
#pragma once

#include <cstdint>
#include <limits>

#include "mail/ParametresSmtp.h"
#include "mail/settings/StockageParametresInternet.h"
#include "system/http/RequeteHttpThreadSecondaire.h"

namespace orv {

// Tokens expiring sooner than this are refreshed.
inline constexpr int64_t kMargeActualisationJetonsOAuthMs = 300000;
// After a transport failure, the same request waits this long.
inline constexpr int64_t kDelaiApresEchecTransportJetonsOAuthMs = 600000;
// The next-attempt time that means: not until the configuration changes.
inline constexpr int64_t kJamaisAvantChangementConfigOAuth = std::numeric_limits<int64_t>::max();

// The UTF-8 form body of the refresh-token grant; the three parameters are always present.
TBytes CorpsRequeteActualisationJetons(const TypeConfigOAuthSmtp& AConfig);

// Reads a token endpoint's answer (outside input): true only for the status "200", a content
// type beginning with "application/json" and a JSON object holding "access_token" and
// "expires_in"; AConfig then holds the new access token, its expiry (a tick count) and the new
// refresh token when the answer gives one. On false AConfig is left as it was. Never raises.
bool InterpreterReponseJetons(const TBytes& AReponse, StringView AStatut, StringView ATypeMime,
                              TypeConfigOAuthSmtp& AConfig);

// The refresh done on the calling thread, waiting through AAttente: true when AConfig holds new
// tokens (writing them is up to the caller). Any failure gives false.
bool ActualiserJetonsOAuthSynchrone(ISessionsClientsHttp& ASessions, const Ref<IAttente>& AAttente,
                                    TypeConfigOAuthSmtp& AConfig);

class TRequeteActualisationJetonsOAuthSmtp;

// GUI thread only; only the HTTP exchange runs on the worker thread. At most one request at a time.
class TServiceKerbelActualisationJetonsOAuthSmtp : public TObjetInterfacable,
                                                   public IServiceKerbelActualisationJetonsOAuthSmtp {
  ORV_CLASSE(TServiceKerbelActualisationJetonsOAuthSmtp, TObjetInterfacable, IServiceKerbelActualisationJetonsOAuthSmtp,
             IServiceKerbel)
public:
  explicit TServiceKerbelActualisationJetonsOAuthSmtp(bool AAutoLiberation);
  ~TServiceKerbelActualisationJetonsOAuthSmtp() override;

  // The request runs as an idle service of its own; this object has nothing to run.
  bool GetActif() override { return FActif; }
  void SetActif(bool AActif) override { FActif = AActif; }
  bool Executer() override { return true; }
  bool Entrer() override { return true; }
  void Sortir() override {}

  bool EnCours() override { return FRequete != nullptr; }
  uint8_t MettreAJourJetons(const Ref<IStockageParametresInternet>& AStockage,
                            const Ref<ISessionsClientsHttp>& ASessions) override;
  void Arreter() override { FArrete = true; }

  // The next-attempt time (tick count; 0: none), for the tests.
  int64_t ProchaineTentative() const { return FProchaineTentative; }

private:
  friend class TRequeteActualisationJetonsOAuthSmtp;
  void LancerRequete(const TypeConfigOAuthSmtp& AConfig, const TBytes& ACorps, const TBytes& AEmpreinte);
  void TraiterReponseJetons(const TBytes& AReponse, StringView AStatut, StringView ATypeMime,
                            std::exception_ptr AException);
  void ApresTraitement();

  Ref<IStockageParametresInternet> FStockage;
  Ref<ISessionsClientsHttp> FSessions;
  bool FArrete = false;
  String FPointTermJeton;
  TBytes FEmpreinteCorps;
  int64_t FProchaineTentative = 0;
  bool FActif = true;
  Ref<TRequeteActualisationJetonsOAuthSmtp> FRequete;  // while a request runs
};

// The store's refresh service.
Ref<IServiceKerbelActualisationJetonsOAuthSmtp> CreerServiceActualisationJetonsOAuthSmtp();

}  // namespace orv

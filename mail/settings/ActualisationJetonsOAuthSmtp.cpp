/*
 * Builds the refresh-token form body, reads the endpoint's answer, and runs the exchange either on
 * the calling thread or through a request object with a worker thread. In the second case
 * MettreAJourJetons decides whether a refresh is due, LancerRequete starts it,
 * TraiterReponseJetons stores the outcome, and ApresTraitement drops the request and decides
 * again. The endpoint address and the SHA-256 of the body together identify a configuration, which
 * exposes an outdated answer and keeps a failed request from being repeated.
 */
#include "mail/settings/ActualisationJetonsOAuthSmtp.h"

#include <nlohmann/json.hpp>

#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/Json.h"
#include "system/crypto/Hachage.h"
#include "system/http/ClientHttp.h"
#include "system/http/EnTetesReponseHttp.h"
#include "system/http/UrlDecomposee.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

namespace {

constexpr StringView kEnteteFormulaireJetonsOAuth = u"Content-Type: application/x-www-form-urlencoded";
// These four limits go to the worker-thread request only; the synchronous refresh does not pass
// them.
constexpr int32_t kResolveTimeoutJetonsOAuth = 0;
constexpr int32_t kConnectTimeoutJetonsOAuth = 60000;
constexpr int32_t kSendTimeoutJetonsOAuth = 30000;
constexpr int32_t kReceiveTimeoutJetonsOAuth = 30000;

// Token expiries and next-attempt times are all on this clock, in milliseconds, so they compare
// directly; none of them is a calendar date.
int64_t MaintenantJetonsOAuth() { return static_cast<int64_t>(LireTickCount()); }

// Overwrites a text that held a secret before it is released.
void EffacerSecretJetonsOAuth(std::string& ATexte) {
  // The volatile pointer keeps the compiler from dropping these writes as useless just before the
  // text is cleared.
  volatile char* p = ATexte.data();
  for (size_t i = 0; i < ATexte.size(); ++i) p[i] = 0;
  ATexte.clear();
}

void EffacerSecretJetonsOAuth(String& ATexte) {
  volatile char16_t* p = ATexte.data();
  for (size_t i = 0; i < ATexte.size(); ++i) p[i] = 0;
  ATexte.clear();
}

// The form value of a secret, appended to ACorps.
void AjouterValeurFormulaireJetonsOAuth(std::string& ACorps, String AClair) {
  // AClair is taken by value so that the wipe below touches this function's own copy and not the
  // caller's text. Both intermediate forms hold the same secret and are wiped too.
  String echappee = EchapperValeurFormulaire(AClair);
  std::string octets = UTF8Encode(echappee);
  ACorps += octets;
  EffacerSecretJetonsOAuth(octets);
  EffacerSecretJetonsOAuth(echappee);
  EffacerSecretJetonsOAuth(AClair);
}

// "expires_in" as a count of seconds: a JSON integer, or a text of decimal digits.
bool LireExpirationJetonsOAuth(const TJSONValue& AValeur, int64_t& ASecondes) {
  if (AValeur.is_number_integer()) {
    // nlohmann counts unsigned values as integers too, and reading 9223372036854775808 as int64_t
    // would wrap to a negative number, so it is refused first.
    if (AValeur.is_number_unsigned() && AValeur.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
      return false;
    ASecondes = AValeur.get<int64_t>();
    return true;
  }
  // The text "3600" is accepted like the number 3600; a fractional number such as 3600.0, a
  // boolean or null falls through to false.
  if (AValeur.is_string()) return TryStrToInt64(UTF8ToString(AValeur.get_ref<const std::string&>()), ASecondes);
  return false;
}

}  // namespace

// The same configuration must give the same bytes each time, parameter order included, because the
// service hashes this body to recognise a request it has already made.
TBytes CorpsRequeteActualisationJetons(const TypeConfigOAuthSmtp& AConfig) {
  std::string corps = "grant_type=refresh_token&client_id=";
  AjouterValeurFormulaireJetonsOAuth(corps, AConfig.IdClient.ValeurEnClair());
  corps += "&client_secret=";
  AjouterValeurFormulaireJetonsOAuth(corps, AConfig.SecretClient.ValeurEnClair());
  corps += "&refresh_token=";
  AjouterValeurFormulaireJetonsOAuth(corps, AConfig.JetonActualisation.ValeurEnClair());
  TBytes octets(corps.begin(), corps.end());
  EffacerSecretJetonsOAuth(corps);
  return octets;
}

bool InterpreterReponseJetons(const TBytes& AReponse, StringView AStatut, StringView ATypeMime,
                              TypeConfigOAuthSmtp& AConfig) {
  // The status must match exactly, so "201" is refused, while the prefix test lets
  // "application/json; charset=utf-8" through.
  if (AStatut != u"200" || !ATypeMime.starts_with(u"application/json")) return false;
  try {
    const std::unique_ptr<TJSONValue> document =
        ParserJSON(std::string_view(reinterpret_cast<const char*>(AReponse.data()), AReponse.size()));
    if (!document || !document->is_object()) return false;
    // Changes go to a duplicate that replaces AConfig only once every check has passed; a bad
    // refresh token found after a good access token therefore changes nothing.
    TypeConfigOAuthSmtp config = AConfig.Dupliquer();
    bool avecJeton = false, avecExpiration = false;
    const auto jeton = document->find("access_token");
    if (jeton != document->end()) {
      if (!jeton->is_string()) return false;
      String clair = UTF8ToString(jeton->get_ref<const std::string&>());
      config.JetonAcces = TypeMotDePasseOffusque::Create(clair);
      EffacerSecretJetonsOAuth(clair);
      avecJeton = true;
    }
    const auto expiration = document->find("expires_in");
    if (expiration != document->end()) {
      int64_t secondes = 0;
      if (!LireExpirationJetonsOAuth(*expiration, secondes)) return false;
      const int64_t maintenant = MaintenantJetonsOAuth();
      // A lifetime the tick count cannot hold is an unreadable answer.
      if (secondes < 0 || secondes > (std::numeric_limits<int64_t>::max() - maintenant) / 1000) return false;
      // The bound above is tested by division so that neither this product nor this sum can
      // overflow. With a tick count of 5000000 and a lifetime of 3600 seconds, the expiry is
      // 8600000.
      config.ExpirationJetonAcces = maintenant + 1000 * secondes;
      avecExpiration = true;
    }
    // This member is optional: when it is absent the duplicate keeps the refresh token it already
    // had. Present but not a string, null included, it fails the whole answer.
    const auto actualisation = document->find("refresh_token");
    if (actualisation != document->end()) {
      if (!actualisation->is_string()) return false;
      String clair = UTF8ToString(actualisation->get_ref<const std::string&>());
      config.JetonActualisation = TypeMotDePasseOffusque::Create(clair);
      EffacerSecretJetonsOAuth(clair);
    }
    if (!avecJeton || !avecExpiration) return false;
    AConfig = std::move(config);
    return true;
  } catch (...) {
    return false;
  }
}

// Posts without looking at the current expiry, and neither reads nor sets the service's
// next-attempt time, so it runs even while the service is holding off.
bool ActualiserJetonsOAuthSynchrone(ISessionsClientsHttp& ASessions, const Ref<IAttente>& AAttente,
                                    TypeConfigOAuthSmtp& AConfig) {
  try {
    const TBytes corps = CorpsRequeteActualisationJetons(AConfig);
    const TypeUrlDecomposee url = TypeUrlDecomposee::Create(AConfig.PointTermJeton);
    TClientHttp client(ASessions.GetSession(), url.NomServeur, url.PortTcp);
    TRequeteHttp requete(client, AAttente, u"POST", url.ParamUrl + url.ExtraInfo, url.Https, false, u"HTTP/1.1");
    requete.SetTailleMaxReponse(kTailleMaxReponseHttpJetons);
    requete.Executer(corps, kEnteteFormulaireJetonsOAuth, true);
    return InterpreterReponseJetons(requete.FReponse, requete.GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_CODE),
                                    requete.GetEnteteHttpParIndice(WINHTTP_QUERY_CONTENT_TYPE), AConfig);
  } catch (...) {
    return false;
  }
}

// --- The request in progress ---

// One refresh request: the idle-loop service of its worker thread, handing the outcome back to
// the refresh service. It holds the service while it runs, and lets it go at its end.
class TRequeteActualisationJetonsOAuthSmtp : public TServiceRequeteHttpThreadSecondaire {
  ORV_CLASSE(TRequeteActualisationJetonsOAuthSmtp, TServiceRequeteHttpThreadSecondaire)
public:
  TRequeteActualisationJetonsOAuthSmtp(bool AAutoLiberation, std::unique_ptr<TThreadRequeteHttp> AThread,
                                       const Ref<TServiceKerbelActualisationJetonsOAuthSmtp>& AService)
      : TServiceRequeteHttpThreadSecondaire(AAutoLiberation, std::move(AThread)), FService(AService) {}

  // Replaces the base's handling: a status other than 2xx is not made an exception, the answer
  // simply fails to read.
  void TraiterResultat(const TBytes& AReponse, StringView AStatut, StringView, StringView ATypeMime,
                       const TypeTabEntetesReponse&, std::exception_ptr& AException) override {
    std::exception_ptr exception = AException;
    // AException is a reference: clearing it leaves the caller nothing to raise, and the service
    // turns the failure into a waiting time instead.
    AException = nullptr;
    FService->TraiterReponseJetons(AReponse, AStatut, ATypeMime, exception);
  }

protected:
  void ApresTraitement() override {
    // The local reference keeps the service alive during the call. The service drops its own
    // reference to this request there, so no field of this object is used afterwards.
    const Ref<TServiceKerbelActualisationJetonsOAuthSmtp> service = std::move(FService);
    service->ApresTraitement();
  }

private:
  // With the service's FRequete this forms a reference cycle that keeps both objects alive while
  // the request runs; the two ApresTraitement methods break it, each moving its own side out.
  Ref<TServiceKerbelActualisationJetonsOAuthSmtp> FService;
};

// --- TServiceKerbelActualisationJetonsOAuthSmtp ---

TServiceKerbelActualisationJetonsOAuthSmtp::TServiceKerbelActualisationJetonsOAuthSmtp(bool AAutoLiberation)
    : TObjetInterfacable(AAutoLiberation) {}

TServiceKerbelActualisationJetonsOAuthSmtp::~TServiceKerbelActualisationJetonsOAuthSmtp() = default;

// A refresh is only started here, not awaited: the caller gets a state at once and learns the
// outcome by asking again. The tests run from the settings that need no token to the token's age,
// and the first match decides.
uint8_t TServiceKerbelActualisationJetonsOAuthSmtp::MettreAJourJetons(const Ref<IStockageParametresInternet>& AStockage,
                                                                      const Ref<ISessionsClientsHttp>& ASessions) {
  if (AStockage->LireComptesExpediteur().EnvoyerSurLeServeur) return kEtatJetonsEnvoiSurServeur;
  const TypeConfigSmtp config = AStockage->LireConfigSmtp();
  if (config.ParametresIncomplets()) return kEtatJetonsConfigIncomplete;
  if (!config.AvecAuthentification || config.GenreAuthentification != gasOAuth) return kEtatJetonsSansOAuth;
  const int64_t maintenant = MaintenantJetonsOAuth();
  const int64_t expiration = config.ConfigOAuth.ExpirationJetonAcces;
  // At tick 1000000 a token expiring at 1300001 is left alone, while one expiring at 1300000 goes
  // on to a refresh.
  if (maintenant + kMargeActualisationJetonsOAuthMs < expiration) return kEtatJetonsValide;

  uint8_t etat = kEtatJetonsActualisationEnCours;
  if (EnCours()) {
    etat = kEtatJetonsActualisationEnCours;
  } else if (FArrete) {
    etat = kEtatJetonsEchecActualisation;
  } else {
    const TBytes corps = CorpsRequeteActualisationJetons(config.ConfigOAuth);
    const TBytes empreinte = CalculerSha256(corps);
    // The wait binds only the identical request: a new endpoint, client id, secret or refresh
    // token makes a comparison fail and goes out at once. After a refused answer the time is the
    // int64_t maximum, so only such a change gets past.
    if (maintenant < FProchaineTentative && config.ConfigOAuth.PointTermJeton == FPointTermJeton &&
        empreinte == FEmpreinteCorps) {
      etat = kEtatJetonsEchecActualisation;
    } else if (ASessions) {
      // Both fields must be set before LancerRequete, which dereferences FSessions, and they stay
      // set for the answer's handling.
      FStockage = AStockage;
      FSessions = ASessions;
      LancerRequete(config.ConfigOAuth, corps, empreinte);
    } else {
      // Without HTTP sessions no refresh can run.
      etat = kEtatJetonsEchecActualisation;
    }
  }
  // A token inside the margin still works, so it is reported valid whatever became of the refresh:
  // at tick 1000000 with expiry 1120000 the caller can send. Only an expired token lets etat show.
  return maintenant < expiration ? kEtatJetonsValide : etat;
}

void TServiceKerbelActualisationJetonsOAuthSmtp::LancerRequete(const TypeConfigOAuthSmtp& AConfig, const TBytes& ACorps,
                                                               const TBytes& AEmpreinte) {
  // These two outlive the request: the answer is checked against them, and so is the next attempt
  // after a failure.
  FPointTermJeton = AConfig.PointTermJeton;
  FEmpreinteCorps = AEmpreinte;
  auto thread = std::make_unique<TThreadRequeteHttp>(
      *FSessions, AConfig.PointTermJeton, u"POST", kEnteteFormulaireJetonsOAuth, ACorps, std::vector<String>{},
      kResolveTimeoutJetonsOAuth, kConnectTimeoutJetonsOAuth, kSendTimeoutJetonsOAuth, kReceiveTimeoutJetonsOAuth);
  thread->FTailleMaxReponse = kTailleMaxReponseHttpJetons;
  FRequete = Creer<TRequeteActualisationJetonsOAuthSmtp>(true, std::move(thread),
                                                         Ref<TServiceKerbelActualisationJetonsOAuthSmtp>(this));
  try {
    FRequete->Lancer();
  } catch (...) {
    // Not registered (the application is stopping): the thread is let finish and freed here.
    FRequete = nullptr;
    // FRequete has to be null again, or EnCours would stay true and block later refreshes. The
    // next-attempt time is left alone, so this failure imposes no wait.
    FStockage = nullptr;
    FSessions = nullptr;
    throw;
  }
}

void TServiceKerbelActualisationJetonsOAuthSmtp::TraiterReponseJetons(const TBytes& AReponse, StringView AStatut,
                                                                      StringView ATypeMime,
                                                                      std::exception_ptr AException) {
  try {
    // Read afresh, because the settings may have been edited while the request ran, and the whole
    // record is written back below.
    TypeConfigSmtp config = FStockage->LireConfigSmtp();
    // The endpoint is compared separately since the body does not contain it. Leaving here keeps
    // the next-attempt time; ApresTraitement then looks at the new configuration.
    if (config.ConfigOAuth.PointTermJeton != FPointTermJeton ||
        CalculerSha256(CorpsRequeteActualisationJetons(config.ConfigOAuth)) != FEmpreinteCorps)
      return;  // the configuration changed meanwhile: the answer is of no use
    if (AException) {
      FProchaineTentative = MaintenantJetonsOAuth() + kDelaiApresEchecTransportJetonsOAuthMs;
    } else if (InterpreterReponseJetons(AReponse, AStatut, ATypeMime, config.ConfigOAuth)) {
      FStockage->EcrireConfigSmtp(config);
      // Cleared only after the write: if writing raises, the handler below sets the wait, and the
      // unchanged store still matches the fingerprint.
      FProchaineTentative = 0;
    } else {
      FProchaineTentative = kJamaisAvantChangementConfigOAuth;
    }
  } catch (...) {
    // The store could not be read or the new tokens could not be kept: wait as after a transport
    // failure rather than ask the endpoint again at every turn. Nothing is raised, so that the
    // after-treatment still ends the request.
    FProchaineTentative = MaintenantJetonsOAuth() + kDelaiApresEchecTransportJetonsOAuthMs;
  }
}

void TServiceKerbelActualisationJetonsOAuthSmtp::ApresTraitement() {
  // Emptying FRequete first makes EnCours false, without which the call below could only report a
  // refresh in progress. The local keeps the request alive while its own method is still on the
  // call stack.
  const Ref<TRequeteActualisationJetonsOAuthSmtp> garde = std::move(FRequete);
  const Ref<IStockageParametresInternet> stockage = std::move(FStockage);
  const Ref<ISessionsClientsHttp> sessions = std::move(FSessions);
  // Deciding again picks up a configuration changed during the request. After a failure with the
  // same configuration, the next-attempt time stops it from posting again.
  if (!FArrete && stockage) MettreAJourJetons(stockage, sessions);
}

Ref<IServiceKerbelActualisationJetonsOAuthSmtp> CreerServiceActualisationJetonsOAuthSmtp() {
  return Ref<IServiceKerbelActualisationJetonsOAuthSmtp>(Creer<TServiceKerbelActualisationJetonsOAuthSmtp>(true));
}

}  // namespace orv

/*
 * Runs an HTTP request over an asynchronous transfer and makes it look like one blocking call. The
 * transfer reports its stages to Notifier, which queues them and wakes Executer; Executer takes
 * the queue in batches and starts the next step until the body has been read. The session supplies
 * the proxy and TLS choices, which Executer copies at its start along with the request's own
 * timeouts, certificate and disabled functions, so these must be set beforehand. Requests point to
 * their client and clients to their session without owning them, so each must outlive those that
 * use it. Proxy authentication and resend demands restart the whole exchange inside the same call.
 */
#include "system/http/ClientHttp.h"

#include <cstring>

#include "platform/rtl/Format.h"
#include "platform/win/CertificatX509.h"
#include "platform/win/TransfertHttp.h"
#include "system/crypto/MagasinCertificats.h"
#include "system/http/ExceptionWinhttp.h"

namespace orv {

namespace {

// The header value buffer of the queries: a value and its terminator in 500 characters.
constexpr size_t kTailleTamponEnTete = 500;
// The size asked for in each read; a body of 20000 bytes takes at least three reads.
constexpr size_t kTailleLecture = 8192;

// Gives the exception the name of the asynchronous step that failed; an unlisted step gives an
// empty name.
StringView NomEtapeEchouee(uint32_t AEtape) {
  switch (AEtape) {
    case kEtapeReceptionReponse: return u"API_RECEIVE_RESPONSE";
    case kEtapeDonneesDisponibles: return u"API_QUERY_DATA_AVAILABLE";
    case kEtapeLecture: return u"API_READ_DATA";
    case kEtapeEcriture: return u"API_WRITE_DATA";
    case kEtapeEnvoi: return u"API_SEND_REQUEST";
    default: return u"";
  }
}

// Reads a number in the machine's byte order from a notification's bytes; memcpy avoids any
// alignment requirement. Too few bytes give 0 instead of a read past the end. An error
// notification of 8 bytes holds its step at position 0 and its code at position 4.
uint32_t Entier32(const TBytes& AOctets, size_t APosition) {
  uint32_t v = 0;
  if (AOctets.size() >= APosition + 4) std::memcpy(&v, AOctets.data() + APosition, 4);
  return v;
}

// The address for a scheme of a proxy text ("p:1" or "http=p:1;https=p:2").
String AdressePourProtocole(StringView AProxy, bool AHttps) {
  TypeProxiesHttp liste;
  ChaineEnProxiesHttp(AProxy, liste);
  return ProxyPourProtocole(liste, AHttps ? u"https" : u"http");
}

}  // namespace

// --- Credentials ---

TypeInfoAuthHttp TypeInfoAuthHttp::Dupliquer() const {
  // The two secrets are duplicated through their own method, the scheme by plain assignment.
  TypeInfoAuthHttp r;
  r.Schema = Schema;
  r.Identifiant = Identifiant.Dupliquer();
  r.MotDePasse = MotDePasse.Dupliquer();
  return r;
}

// --- Session ---

TSessionClientsHttp::TSessionClientsHttp(const TypeInfoCreationSessionClientsHttp& AInfoCreation)
    : FInfoCreation(AInfoCreation), FHandle(std::make_unique<TPartageHttp>()) {
  // The configuration asked for stays in FInfoCreation, and the one in force goes to
  // FProxyEffectif. The default and automatic kinds are both resolved here, once, to the default
  // proxy configuration, so a later change of that configuration is not picked up by this session
  // on its own.
  FProxyEffectif = FInfoCreation.InfoProxy;
  if (FProxyEffectif.GenreConfig == WINHTTP_ACCESS_TYPE_DEFAULT_PROXY ||
      FProxyEffectif.GenreConfig == WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY)
    FProxyEffectif = TypeInfoProxyHttp::GetConfigProxyParDefaut();
  AffecterProtocolesSecurises(FInfoCreation.AnciennesVersionsTLS);
}

TSessionClientsHttp::~TSessionClientsHttp() = default;

void TSessionClientsHttp::Reconfigurer(const TypeInfoProxyHttp& AInfoProxy, bool AAnciennesVersionsTLS) {
  // Compared with what was asked for, not with the resolved proxy; asking again for the default
  // kind with the same settings therefore does not resolve it anew.
  if (!(AInfoProxy == FInfoCreation.InfoProxy)) {
    FInfoCreation.InfoProxy = AInfoProxy;
    FProxyEffectif = AInfoProxy;
    if (FProxyEffectif.GenreConfig == WINHTTP_ACCESS_TYPE_DEFAULT_PROXY ||
        FProxyEffectif.GenreConfig == WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY)
      FProxyEffectif = TypeInfoProxyHttp::GetConfigProxyParDefaut();
  }
  // A request already in Executer keeps the protocols it copied at its start; the change applies
  // to the next one.
  if (AAnciennesVersionsTLS != FInfoCreation.AnciennesVersionsTLS) {
    AffecterProtocolesSecurises(AAnciennesVersionsTLS);
    FInfoCreation.AnciennesVersionsTLS = AAnciennesVersionsTLS;
  }
}

void TSessionClientsHttp::AffecterProtocolesSecurises(bool AAnciennesVersionsTLS) {
  // FProtocolesTls keeps its initial value in this case, and the flag for old versions has no
  // effect.
  if (FInfoCreation.UtiliserVersionsTLSDuSysteme) return;
  // TLS 1.2 is the fixed base. By default the result is 1.2 and 1.3; with the old versions allowed
  // but no 1.3 support it is 1.0, 1.1 and 1.2.
  uint32_t protocoles = kTls12;
  if (!FInfoCreation.SansSupportTls1_3) protocoles |= kTls13;
  if (AAnciennesVersionsTLS) protocoles |= kTls10 | kTls11;
  FProtocolesTls = protocoles;
}

// False with AProxy untouched makes Executer use the session's own setting through ProxyDeSession.
bool TSessionClientsHttp::TryGetProxy(StringView, uint16_t, bool, const Ref<IAttente>&, String&) { return false; }

// False means no credentials: none go with the first send, and a 407 answer becomes the final one.
bool TSessionClientsHttp::TryGetInfoAuthProxy(StringView, uint32_t, uint32_t, TypeInfoAuthHttp&) { return false; }

// Empty when no proxy is named or when the bypass list covers this server and port. The list is
// tested before the address is chosen for the scheme.
String TSessionClientsHttp::ProxyDeSession(StringView ANomServeur, uint16_t APortTcp, bool AHttps) const {
  if (FProxyEffectif.GenreConfig != WINHTTP_ACCESS_TYPE_NAMED_PROXY) return {};
  if (ContournerProxy(FProxyEffectif.PasDeProxyPour, ANomServeur, APortTcp)) return {};
  return AdressePourProtocole(FProxyEffectif.ServeurProxy, AHttps);
}

// --- Client ---

TClientHttp::TClientHttp(TSessionClientsHttp& ASession, StringView ANomServeur, uint16_t APortTcp)
    : FSession(&ASession), FNomServeur(ANomServeur), FPortTcp(APortTcp) {}

// --- End of wait ---

bool TConditionFinDAttenteRequeteHttp::EstAtteinte(bool AArretApplication, bool) {
  // A queued notification ends the wait whatever the other states. Without an interruption flag,
  // application shutdown is ignored too. Both pointers refer to fields of the request, which must
  // outlive the condition.
  if (*FNotification) return true;
  return FInterruption && (AArretApplication || *FInterruption);
}

// --- Request ---

TRequeteHttp::TRequeteHttp(TClientHttp& AClient, const Ref<IAttente>& AAttente, StringView AMethode,
                           StringView AParamUrl, bool AHttps, bool APragmaNoCache, StringView AVersionHttp)
    : FClient(&AClient),
      FAttente(AAttente),
      FMethode(AMethode),
      FParamUrl(AParamUrl),
      FHttps(AHttps),
      FVersionHttpAttendue(AVersionHttp) {
  TSessionClientsHttp& session = FClient->Session();
  // The callback captures this, so the request must stay at the same address for as long as the
  // transfer exists.
  FTransfert = std::make_unique<TTransfertHttp>(
      session.Partage(),
      [this](uint32_t AStatut, const uint8_t* AOctets, size_t ATaille) { Notifier(AStatut, AOctets, ATaille); });
  session.DebutRequete();
  if (APragmaNoCache) {
    FEnTetesRequete.push_back(u"Pragma: no-cache");
    FEnTetesRequete.push_back(u"Cache-Control: no-cache");
  }
  // The result is kept apart from the address: true with an empty FProxy still overrides the
  // session's setting in Executer.
  FProxyRequete = session.TryGetProxy(FClient->NomServeur(), FClient->PortTcp(), AHttps, FAttente, FProxy);
  if (!FProxy.empty()) {
    // Credentials known for this proxy go with the first send.
    TypeInfoAuthHttp auth;
    if (session.TryGetInfoAuthProxy(FProxy, 0, 0, auth)) SetInfoAuthProxy(auth);
  }
}

TRequeteHttp::~TRequeteHttp() {
  // Ends the transfer and waits for its thread: no notification comes after this.
  FTransfert.reset();
  // Comes after the transfer is gone, because the transfer works with the session's shared part.
  FClient->Session().FinRequete();
}

// Called by the transfer, possibly while Executer is waiting. The bytes are copied because they
// are read later, from the queue. The flag is raised after the notification is queued, so a waiter
// that sees it finds something to take.
void TRequeteHttp::Notifier(uint32_t AStatut, const uint8_t* AOctets, size_t ATaille) {
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    FNotifications.push_back(TypeNotificationCallbackWinHttp{AStatut, TBytes(AOctets, AOctets + ATaille)});
  }
  FNotificationEnAttente = 1;
  if (FAttente) FAttente->Reveiller();
}

std::vector<TypeNotificationCallbackWinHttp> TRequeteHttp::PrendreNotifications() {
  // Cleared before the queue is taken. In the reverse order, a notification queued between the two
  // steps would have its signal erased and could wait unseen.
  FNotificationEnAttente = 0;
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  // The swap keeps the lock short and leaves an empty queue behind, with the order of arrival
  // preserved in the batch.
  std::vector<TypeNotificationCallbackWinHttp> prises;
  prises.swap(FNotifications);
  return prises;
}

void TRequeteHttp::SetInfoAuthProxy(const TypeInfoAuthHttp& AInfoAuthProxy) {
  // In clear only for the time of the call.
  std::string identifiant, motDePasse;
  // An empty secret is not decoded and is passed on as an empty string.
  if (AInfoAuthProxy.Identifiant.ValeurOffusquee.Taille() > 0)
    identifiant = UTF8Encode(AInfoAuthProxy.Identifiant.ValeurEnClair());
  if (AInfoAuthProxy.MotDePasse.ValeurOffusquee.Taille() > 0)
    motDePasse = UTF8Encode(AInfoAuthProxy.MotDePasse.ValeurEnClair());
  FTransfert->DefinirAuthProxy(AInfoAuthProxy.Schema, identifiant, motDePasse);
  std::fill(identifiant.begin(), identifiant.end(), '\0');
  std::fill(motDePasse.begin(), motDePasse.end(), '\0');
}

void TRequeteHttp::AffecterTimeOuts(int32_t AResolveTimeout, int32_t AConnectTimeout, int32_t ASendTimeout,
                                    int32_t AReceiveTimeout) {
  // The transfer has one delay for resolving and connecting together: 2000 and 5000 give 7000.
  // Without a positive connection delay the result is 0, even if a resolve delay was given.
  FDelaiConnexion = AConnectTimeout > 0 ? AConnectTimeout + (AResolveTimeout > 0 ? AResolveTimeout : 0) : 0;
  // The longer of the two is kept, so 3000 for sending and 10000 for receiving give 10000; zero or
  // negative values count as 0.
  FDelaiReception = std::max(ASendTimeout > 0 ? ASendTimeout : 0, AReceiveTimeout > 0 ? AReceiveTimeout : 0);
}

void TRequeteHttp::AjouterCertificatClient(const Ref<ICertificat>& ACertificat) {
  // A nil certificate removes the one set earlier. A certificate without its private key raises
  // before the assignment, so the previous one then stays in place.
  std::unique_ptr<TCertificatX509> contexte = ACertificat ? ACertificat->Contexte(false) : nullptr;
  if (contexte && !contexte->PossedeCle())
    throw EExceptionWinhttp(ERROR_WINHTTP_CLIENT_CERT_NO_PRIVATE_KEY,
                            ContexteOptionWinHttp(WINHTTP_OPTION_CLIENT_CERT_CONTEXT));
  FCertificatClient = std::move(contexte);
}

void TRequeteHttp::DesactiverFonctionsHttp(TypeFonctionsHttpDesactivable AFonctions) {
  // Calls add up: disabling cookies and then redirects leaves both disabled.
  FFonctionsDesactivees = FFonctionsDesactivees + AFonctions;
}

void TRequeteHttp::Interrompre() {
  // Set before the wake-up, so that Executer finds it when it resumes.
  FInterrompue = 1;
  // The transfer stops at once and the waiting Executer wakes up to see the interruption (a server
  // that stalls would never wake it).
  if (FTransfert) FTransfert->Interrompre();
  FNotificationEnAttente = 1;
  if (FAttente) FAttente->Reveiller();
}

// Parsed again from the raw headers at each call, so after a resend the result reflects the
// current attempt, not the one replaced.
TypeEnTetesReponseHttp TRequeteHttp::EnTetes() const { return LireEnTetesReponseHttp(FTransfert->EnTetesBruts()); }

String TRequeteHttp::GetEnteteHttpParIndice(uint32_t AIndice) const {
  String valeur = EnTetes().ParIndice(AIndice);
  // A value of 499 characters is returned whole; one of 500 comes back empty, not cut, and looks
  // to the caller like a missing header.
  if (valeur.size() >= kTailleTamponEnTete) valeur.clear();
  return valeur;
}

String TRequeteHttp::GetEnteteHttpParNom(StringView ANom) const {
  String valeur = EnTetes().Valeur(ANom);
  if (valeur.size() >= kTailleTamponEnTete) valeur.clear();
  return valeur;
}

// Sends the request and returns once the answer's body is in FReponse; interruption, transfer
// errors and an oversized answer raise. ADonnees goes with the send, and the callback supplies the
// rest when ATailleTotale is larger. An HTTP error status does not raise by itself: the caller has
// to look at the headers.
void TRequeteHttp::Executer(const TBytes& ADonnees, StringView AEntetesSupplementaires, bool AVerifierVersionHttp,
                            uint64_t ATailleTotale, const TDonneesAEnvoyerCallback& ADonneesAEnvoyerCallback) {
  const uint64_t optionnelle = ADonnees.size();
  // A total of 0 means that ADonnees is the whole body. With 100 bytes in ADonnees and a total of
  // 300, the callback must provide the other 200.
  const uint64_t total = ATailleTotale != 0 ? ATailleTotale : optionnelle;
  uint64_t ecrits = 0;
  bool fini = false;
  // Kept outside the loop, so that after a further 407 TryGetInfoAuthProxy is handed the
  // credentials of the previous round.
  TypeInfoAuthHttp authPrecedente;

  TSessionClientsHttp& session = FClient->Session();
  TParametresTransfertHttp parametres;
  parametres.Methode = UTF8Encode(FMethode);
  parametres.Http10 = FVersionHttpAttendue == u"HTTP/1.0";
  parametres.AgentUtilisateur = UTF8Encode(session.InfoCreation().UserAgent);
  {
    TPartiesUrlHttp parties;
    parties.Https = FHttps;
    parties.Hote = UTF8Encode(FClient->NomServeur());
    parties.Port = FClient->PortTcp();
    // "a?x=1" becomes "/a?x=1", which is then split into the path "/a" and the extra part "?x=1";
    // an empty text becomes "/".
    const String chemin = FParamUrl.empty() || FParamUrl[0] != u'/' ? u"/" + FParamUrl : FParamUrl;
    // The path goes as given up to its query.
    const size_t marque = chemin.find_first_of(u"?#");
    parties.Chemin = UTF8Encode(chemin.substr(0, marque));
    if (marque != String::npos) parties.Extra = UTF8Encode(chemin.substr(marque));
    if (!ComposerUrlHttp(parties, parametres.Url)) throw EExceptionWinhttp(12005, u"WinHttpOpenRequest");
  }
  // The request's own proxy, else the session's setting with its bypass list.
  parametres.Proxy =
      UTF8Encode(FProxyRequete ? AdressePourProtocole(FProxy, FHttps)
                               : session.ProxyDeSession(FClient->NomServeur(), FClient->PortTcp(), FHttps));
  parametres.ProtocolesTls = session.ProtocolesTls();
  // Only the "ROOT" stores hold trust anchors; the "CA" stores hold authorities that may complete a
  // chain, as they do for the system's own verification.
  std::vector<std::unique_ptr<TCertificatX509>> confiance, intermediaires;
  if (FHttps) {
    // The machine's stores and the user's are both read, on every call, so a certificate added in
    // between is seen by the next request.
    for (bool machine : {true, false}) {
      for (Ref<ICertificat>& c : CertificatsDuMagasin(u"ROOT", machine)) confiance.push_back(c->Contexte(false));
      for (Ref<ICertificat>& c : CertificatsDuMagasin(u"CA", machine)) intermediaires.push_back(c->Contexte(false));
    }
    for (const auto& c : confiance) parametres.Confiance.push_back(c.get());
    for (const auto& c : intermediaires) parametres.Intermediaires.push_back(c.get());
  }
  parametres.CertificatClient = FCertificatClient.get();
  parametres.Cookies = !FFonctionsDesactivees.Contient(TypeFonctionHttpDesactivable::fhdCookies);
  parametres.Redirections = !FFonctionsDesactivees.Contient(TypeFonctionHttpDesactivable::fhdRedirects);
  parametres.ConnexionPersistante = !FFonctionsDesactivees.Contient(TypeFonctionHttpDesactivable::fhdKeepAlive);
  parametres.DelaiConnexion = FDelaiConnexion;
  parametres.DelaiReception = FDelaiReception;
  for (const String& l : FEnTetesRequete) parametres.EnTetes.push_back(UTF8Encode(l));
  {
    const String supplementaires(AEntetesSupplementaires);
    size_t debut = 0;
    // Splits on either line character and drops empty pieces. In "A: 1\r\nB: 2" the first piece
    // ends at 4, the "\n" at 5 gives an empty one, and the second runs from 6 to 10; the start
    // then becomes 11 and the loop ends.
    while (debut <= supplementaires.size()) {
      size_t fin = supplementaires.find_first_of(u"\r\n", debut);
      if (fin == String::npos) fin = supplementaires.size();
      if (fin > debut) parametres.EnTetes.push_back(UTF8Encode(supplementaires.substr(debut, fin - debut)));
      debut = fin + 1;
    }
  }

  // Every send starts the exchange afresh: the body received so far and the count of bytes
  // written go with the attempt they belonged to.
  auto envoyer = [&] {
    // The old attempt is abandoned before its notifications are thrown away; the other order would
    // let it queue more after the cleaning.
    FTransfert->Abandonner();
    PrendreNotifications();
    FReponse.clear();
    ecrits = 0;
    EnvoyerRequeteWinHttpVerifiee(
        [&] { return FTransfert->Envoyer(parametres, ADonnees.data(), ADonnees.size(), total); },
        uint32_t(AEntetesSupplementaires.size()), uint32_t(optionnelle), uint32_t(total));
  };
  auto ecrirePiece = [&] {
    TBytes piece;
    // The callback receives the number of bytes written after ADonnees. A resend sets it back to
    // 0, so the callback must be able to supply the body again from the start.
    if (ADonneesAEnvoyerCallback) piece = ADonneesAEnvoyerCallback(ecrits);
    // Without a next piece the body ends short: the transfer reports it.
    if (piece.empty())
      FTransfert->RecevoirReponse();
    else
      FTransfert->Ecrire(std::move(piece));
  };

  envoyer();
  const Ref<IConditionFinDAttente> condition =
      Creer<TConditionFinDAttenteRequeteHttp>(true, &FNotificationEnAttente, &FInterrompue);
  while (!fini) {
    FAttente->Attendre(condition, 0);
    // Tested before the queue, so an interruption wins over whatever arrived with it.
    if (FInterrompue) throw EAbort(String(RS_Interrompue));
    const std::vector<TypeNotificationCallbackWinHttp> notifications = PrendreNotifications();
    if (notifications.empty()) throw CreerExceptionArretApplication();
    for (const TypeNotificationCallbackWinHttp& n : notifications) {
      bool renvoye = false;
      switch (n.Genre) {
        // The headers lead to a query for data, the query to a first read, and each non-empty read
        // to another; an empty read marks the end of the body.
        case kStatutEnTetesDisponibles: FTransfert->InterrogerDonneesDisponibles(); break;
        case kStatutDonneesDisponibles: FTransfert->Lire(kTailleLecture); break;
        case kStatutLectureTerminee:
          if (!n.Parametre.empty()) {
            FReponse.insert(FReponse.end(), n.Parametre.begin(), n.Parametre.end());
            // A maximum of 0 means no limit. The test follows the append, so FReponse can exceed
            // the maximum by one read before the exception.
            if (FTailleMaxReponse > 0 && FReponse.size() > FTailleMaxReponse) {
              FTransfert->Interrompre();
              throw Exception(String(RS_ReponseHttpTropGrande));
            }
            FTransfert->Lire(kTailleLecture);
          } else if (GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_CODE) != u"407") {
            fini = true;
          } else {
            uint32_t schemas = 0, premier = 0;
            EnTetes().SchemasAuthProxy(schemas, premier);
            // The schemes the proxy offers are passed on so that suitable credentials can be
            // chosen. If there are none, the 407 answer and its body are left for the caller.
            if (session.TryGetInfoAuthProxy(FProxy, schemas, premier, authPrecedente)) {
              SetInfoAuthProxy(authPrecedente);
              envoyer();
              renvoye = true;
            } else {
              fini = true;
            }
          }
          break;
        case kStatutEcritureTerminee:
          ecrits += Entier32(n.Parametre, 0);
          // With ADonnees of 100 bytes and a total of 300, a piece of 150 makes 250, so the next
          // piece is requested at offset 150; 50 more make 300 and the answer is awaited.
          if (optionnelle + ecrits < total)
            ecrirePiece();
          else
            FTransfert->RecevoirReponse();
          break;
        case kStatutErreurRequete: {
          const uint32_t etape = Entier32(n.Parametre, 0);
          const uint32_t code = Entier32(n.Parametre, 4);
          if (code == ERROR_WINHTTP_RESEND_REQUEST) {
            // Starts again with the same parameters and with any proxy credentials already given
            // to the transfer.
            envoyer();
            renvoye = true;
          } else if (code == ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED) {
            // Go on without a client certificate.
            FCertificatClient.reset();
            // The parameters still point to the certificate just destroyed, so the pointer must be
            // cleared before the next send.
            parametres.CertificatClient = nullptr;
            envoyer();
            renvoye = true;
          } else {
            throw EExceptionWinhttp(code, NomEtapeEchouee(etape));
          }
          break;
        }
        case kStatutEnvoiTermine:
          // ADonnees has gone with the send; pieces follow only if the announced total is larger,
          // otherwise the answer is awaited at once.
          if (optionnelle < total)
            ecrirePiece();
          else
            FTransfert->RecevoirReponse();
          break;
        default: break;
      }
      // What followed in this batch belonged to the attempt just replaced.
      if (renvoye || fini) break;
    }
  }

  if (AVerifierVersionHttp) {
    const TypeEnTetesReponseHttp entetes = EnTetes();
    if (entetes.CodeStatut != u"200") {
      const String version = GetEnteteHttpParIndice(WINHTTP_QUERY_VERSION);
      // Looks for one situation: HTTP/1.1 was asked for and a 407 came back in HTTP/1.0.
      if (version < FVersionHttpAttendue && FVersionHttpAttendue == u"HTTP/1.1" && version == u"HTTP/1.0" &&
          entetes.CodeStatut == u"407") {
        const String brut = GetEnteteHttpParIndice(WINHTTP_QUERY_RAW_HEADERS_CRLF);
        // NTLM authenticates the connection and not the single request, so it depends on the
        // connection staying open between the rounds, which HTTP/1.0 does not do by default.
        if (brut.find(u"Proxy-Authenticate: NTLM") != String::npos) {
          // A known version is matched by its beginning, so "(squid/2.7.STABLE9)" is reported as
          // 2.7. Any other proxy gets the general message with the raw headers.
          for (StringView squid : {u"2.4", u"2.5", u"2.6", u"2.7", u"3.0", u"3.1"})
            if (brut.find(u"(squid/" + String(squid)) != String::npos)
              throw Exception(Format(RS_VersionHttpIncorrecteSquid_SS, {squid, brut}));
          throw Exception(Format(RS_VersionHttpIncorrecte_S, {brut}));
        }
      }
    }
  }
}

}  // namespace orv

/*
 * Runs the slow parts of proxy configuration as tasks: evaluating a configuration script for an
 * address, finding a script through WPAD, and reading the settings of the environment and of
 * Firefox. The first two start a worker thread in their constructor. The worker writes only to its
 * own fields, and Traiter, called with the configuration, does nothing until the worker has ended,
 * then copies the results and calls Achever. The browser search has no worker and does its reading
 * inside Traiter.
 */
#include "system/proxyconfig/AutoProxy.h"

#include <filesystem>

#include "foundation/object/AttenteBloquante.h"
#include "foundation/text/Chaine.h"
#include "foundation/text/FluxTexte.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Format.h"
#include "platform/win/ScriptProxy.h"
#include "platform/win/Systeme.h"
#include "system/http/ExceptionWinhttp.h"
#include "system/http/UrlDecomposee.h"
#include "system/proxyconfig/DecouverteProxy.h"
#include "system/proxyconfig/ThreadConfigClientsHttp.h"

namespace orv {

namespace {

// Passes empty pieces on as well: "a;;b" gives "a", "" and "b", and an empty text gives one empty
// piece. The <= in the loop is what yields the last empty piece of "a;", where debut reaches 2,
// the size of the text.
void DecouperAutoProxy(StringView ATexte, StringView ASeparateurs, const std::function<void(StringView)>& AAction) {
  size_t debut = 0;
  while (debut <= ATexte.size()) {
    size_t fin = ATexte.find_first_of(ASeparateurs, debut);
    if (fin == StringView::npos) fin = ATexte.size();
    AAction(ATexte.substr(debut, fin - debut));
    debut = fin + 1;
  }
}

String UserAgentAutoProxy(TSessionClientsHttp* ASession) {
  return ASession ? ASession->InfoCreation().UserAgent : String(u"Kerbel");
}

// Adds to the lists of known proxies and exceptions only; the proxy in use is not changed.
void LireParamProxyUtilisateur(TypeConfigClientsHttp& AConfig) {
  const TypeParamProxyNavigateur param = ExtraireParamProxyEnvironnement(
      VariableEnvironnement("http_proxy"), VariableEnvironnement("https_proxy"), VariableEnvironnement("no_proxy"));
  for (const String& proxy : param.Proxies) AConfig.AjouterProxyConnu(proxy);
  for (const String& exception : param.Exceptions) AConfig.AjouterExceptionProxiesConnue(exception);
}

// Two levels of try: an unreadable profile costs only that profile, while a failure of the
// directory walk itself ends the search and keeps what was already added.
void LireParamProxyFirefox(TypeConfigClientsHttp& AConfig) {
  try {
    const String maison = VariableEnvironnement("HOME");
    if (maison.empty()) return;
    const std::filesystem::path dossier = std::filesystem::path(UTF8Encode(maison)) / ".mozilla" / "firefox";
    std::error_code erreur;
    if (!std::filesystem::is_directory(dossier, erreur)) return;
    // With the error code, a folder that cannot be opened gives an empty walk instead of an
    // exception. Moving to the next entry can still throw, which the outer catch takes.
    for (const std::filesystem::directory_entry& entree : std::filesystem::directory_iterator(dossier, erreur)) {
      try {
        if (!entree.is_directory()) continue;
        const std::filesystem::path fichier = entree.path() / "prefs.js";
        if (!std::filesystem::is_regular_file(fichier)) continue;
        String texte;
        TFichierTexte flux(UTF8ToString(fichier.string()), fmOpenRead);
        flux.LireContenu(texte, TEncoding::UTF8());
        const TypeParamProxyNavigateur param = ExtraireParamProxyFirefox(texte);
        for (const String& url : param.UrlConfig) AConfig.AjouterUrlConfigProxiesConnue(url);
        for (const String& proxy : param.Proxies) AConfig.AjouterProxyConnu(proxy);
        for (const String& exception : param.Exceptions) AConfig.AjouterExceptionProxiesConnue(exception);
      } catch (const std::exception&) {
        // This file is skipped.
      }
    }
  } catch (const std::exception&) {
    // The source ends silently.
  }
}

}  // namespace

// --- Script evaluation ---

TThreadAutoProxy::TThreadAutoProxy(TThreadConfigClientsHttp& AThreadConfig, TSessionClientsHttp* AHandleSession,
                                   StringView AUrlConfig, StringView AUrl)
    : TThreadTraitementConfigClientsHttp(AThreadConfig),
      FHandleSession(AHandleSession),
      FUrl(AUrl),
      FUrlConfig(AUrlConfig) {}

void TThreadAutoProxy::Tracer(StringView ALigne) {
  FTraces += ALigne;
  FTraces += u"\r\n";
}

// Failures do not leave the thread: they end as a line in FTraces, and FSucces is set to true only
// after an evaluation that worked.
void TThreadAutoProxy::Execute() {
  try {
    String urlScript = FUrlConfig;
    if (!FUrlConfig.empty())
      Tracer(Format(RS_AppelAutoProxyUrlConfig, {FUrlConfig}));
    else
      Tracer(RS_AppelAutoProxyAutomatique);
    Tracer(Format(RS_AdresseEvaluee, {FUrl}));
    const String userAgent = UserAgentAutoProxy(FHandleSession);
    uint32_t code = 0;
    String detail, proxies;
    // Detection runs only when no script address was configured. If it finds nothing, the code set
    // on the next line keeps the evaluation from running on an empty address and also supplies the
    // message traced below.
    if (urlScript.empty()) urlScript = DetecterAdresseWpadDns(userAgent);
    if (urlScript.empty()) code = ERROR_WINHTTP_AUTODETECTION_FAILED;
    if (code == 0 && TryEvaluerScriptProxy(urlScript, FUrl, userAgent, proxies, code, detail)) {
      FProxies = proxies;
      Tracer(Format(RS_ServeursProxyObtenus, {FProxies}));
      FSucces = true;
    } else {
      Tracer(MessageErreurWinHttp(code, u"WinHttpGetProxyForUrl"));
    }
  } catch (const Exception& e) {
    Tracer(e.Message());
  } catch (const std::exception& e) {
    Tracer(UTF8ToString(e.what()));
  }
}

TTraitementAutoProxy::TTraitementAutoProxy(bool AAutoLiberation, const Ref<IReveilThread>& AReveilThread,
                                           TThreadConfigClientsHttp& AThreadConfig, TSessionClientsHttp* AHandleSession,
                                           StringView AUrlConfig, StringView AUrl)
    : TTraitementConfigClientsHttp(AAutoLiberation, AReveilThread), FUrl(AUrl) {
  FThread = std::make_unique<TThreadAutoProxy>(AThreadConfig, AHandleSession, AUrlConfig, AUrl);
  FThread->Start();
}

Ref<TTraitementAutoProxy> TTraitementAutoProxy::CreateCompUrl(const Ref<IReveilThread>& AReveilThread,
                                                              TThreadConfigClientsHttp& AThreadConfig,
                                                              TSessionClientsHttp* AHandleSession,
                                                              StringView AUrlConfig, StringView ANomServeur,
                                                              uint16_t APortTcp, bool AHttps) {
  // Only scheme, host and port are filled in, so the script decides without knowing the path of
  // the request. Protocole stays empty, which lets AHttps alone choose the scheme of the composed
  // URL.
  TypeUrlDecomposee url;
  url.Https = AHttps;
  url.NomServeur = String(ANomServeur);
  url.PortTcp = APortTcp;
  return Creer<TTraitementAutoProxy>(true, AReveilThread, AThreadConfig, AHandleSession, AUrlConfig,
                                     url.GetUrlComplete());
}

TTraitementAutoProxy::~TTraitementAutoProxy() {
  // The worker belongs to this object, so destruction blocks until Execute returns, for as long as
  // a download or a script may take.
  if (FThread) FThread->WaitFor();
}

void TTraitementAutoProxy::Traiter(TypeConfigClientsHttp& AConfig) {
  // The worker's fields are read only after it has ended, which is why they need no lock. Until
  // then the call returns at once and must be repeated.
  if (!FThread->Termine()) return;
  FSucces = FThread->FSucces;
  if (!FThread->FProxies.empty()) {
    bool premier = true;
    // Every proxy returned becomes a known one, but only the first is kept as the answer:
    // "p1:80;p2:81" adds both and sets FProxy to "p1:80".
    DecouperAutoProxy(FThread->FProxies, u";", [&](StringView APiece) {
      AConfig.AjouterProxyConnu(APiece);
      if (premier) FProxy = String(APiece);
      premier = false;
    });
  }
  FTraces = FThread->FTraces;
  Achever();
}

// --- WPAD ---

String DetecterAdresseWpadDns(StringView AUserAgent) {
  const String url = AdresseWpadDeDomaine(DomaineRechercheResolveur());
  if (url.empty()) return {};
  try {
    const TypeUrlDecomposee script = TypeUrlDecomposee::Create(url);
    // A direct session, not one that follows the configuration: that one would ask for a proxy,
    // which could need the very script being looked for.
    TSessionClientsHttp session(TypeInfoCreationSessionClientsHttp{
        String(AUserAgent), TypeInfoProxyHttp{WINHTTP_ACCESS_TYPE_NO_PROXY, {}, {}}, false, false, false});
    TClientHttp client(session, script.NomServeur, script.PortTcp);
    const Ref<IAttente> attente = Creer<TAttenteBloquante>(true);
    TRequeteHttp requete(client, attente, u"GET", script.ParamUrl, false, false, u"HTTP/1.1");
    // Bounds what an unknown host can make this download hold in memory.
    requete.SetTailleMaxReponse(kTailleMaxScriptProxy);
    requete.Executer({}, u"", false);
    // The body is not kept, only the fact that the address answers. Any status other than 200,
    // like any exception caught below, counts as nothing found.
    if (requete.GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_CODE) == u"200") return url;
  } catch (const Exception&) {
  }
  return {};
}

TThreadWpad::TThreadWpad(TThreadConfigClientsHttp& AThreadConfig, uint32_t ACible, StringView AUserAgent)
    : TThreadTraitementConfigClientsHttp(AThreadConfig), FCible(ACible), FUserAgent(AUserAgent) {}

void TThreadWpad::Execute() {
  // ACible is a bit mask. Without the DNS bit FUrl stays empty, and Traiter then finishes the task
  // without touching the configuration.
  if (FCible & WINHTTP_AUTO_DETECT_TYPE_DNS_A) FUrl = DetecterAdresseWpadDns(FUserAgent);
}

TTraitementWpad::TTraitementWpad(bool AAutoLiberation, const Ref<IReveilThread>& AReveilThread,
                                 TThreadConfigClientsHttp& AThreadConfig, uint32_t ACible)
    : TTraitementConfigClientsHttp(AAutoLiberation, AReveilThread) {
  FThread = std::make_unique<TThreadWpad>(AThreadConfig, ACible, u"Kerbel");
  FThread->Start();
}

TTraitementWpad::~TTraitementWpad() {
  if (FThread) FThread->WaitFor();
}

void TTraitementWpad::Traiter(TypeConfigClientsHttp& AConfig) {
  if (!FThread->Termine()) return;
  if (!FThread->FUrl.empty()) {
    // A detected address never replaces one already set: it then only joins the known ones. It
    // becomes the address in use when there was none.
    if (!AConfig.FUrlConfigProxies.empty())
      AConfig.AjouterUrlConfigProxiesConnue(FThread->FUrl);
    else
      AConfig.SetUrlConfigProxies(FThread->FUrl);
  }
  Achever();
}

// --- Browser settings ---

TTraitementRechercheParamProxyNavigateurs::TTraitementRechercheParamProxyNavigateurs(
    bool AAutoLiberation, const Ref<IReveilThread>& AReveilThread)
    : TTraitementConfigClientsHttp(AAutoLiberation, AReveilThread) {}

// Finishes on its first call, and the files are read on the calling thread. The environment reader
// is guarded here because, unlike the Firefox one, it catches nothing itself; a failure there must
// not prevent the second search or Achever.
void TTraitementRechercheParamProxyNavigateurs::Traiter(TypeConfigClientsHttp& AConfig) {
  try {
    LireParamProxyUtilisateur(AConfig);
  } catch (const std::exception&) {
  }
  LireParamProxyFirefox(AConfig);
  Achever();
}

}  // namespace orv

/*
 * Runs one HTTP request on its own thread and brings the outcome back to the idle loop.
 * TThreadRequeteHttp::Execute fills the result fields, and the service's Executer touches them
 * only after Finished, which is why they have no lock. SurFinThread then passes them to
 * TraiterResultat, which turns a bad status into an exception and calls TraiterReponse. Lancer
 * starts the thread and the polling together.
 */
#include "system/http/RequeteHttpThreadSecondaire.h"

#include "foundation/logging/TraceSimple.h"
#include "foundation/object/AttenteBloquante.h"
#include "system/http/UrlDecomposee.h"

namespace orv {

constexpr StringView kNomTraceRequeteHttp = u"ClientsHttp";
// These three are WinHTTP's WINHTTP_QUERY_ indexes, as GetEnteteHttpParIndice takes them.
constexpr uint32_t kRequeteThreadQueryContentType = 1;
constexpr uint32_t kRequeteThreadQueryStatusCode = 19;
constexpr uint32_t kRequeteThreadQueryStatusText = 20;

TThreadRequeteHttp::TThreadRequeteHttp(ISessionsClientsHttp& ASessionsHttp, StringView AUrl, StringView AMethode,
                                       StringView AEntetes, const TBytes& ARequete,
                                       const std::vector<String>& AEntetesReponsesSouhaitees, int32_t AResolveTimeout,
                                       int32_t AConnectTimeout, int32_t ASendTimeout, int32_t AReceiveTimeout)
    : FSessionsHttp(ASessionsHttp.CreerSessionsPourThread()),
      FUrl(AUrl),
      FMethode(AMethode),
      FEntetes(AEntetes),
      FRequete(ARequete),
      FnResolveTimeout(AResolveTimeout),
      FnConnectTimeout(AConnectTimeout),
      FnSendTimeout(ASendTimeout),
      FnReceiveTimeout(AReceiveTimeout) {
  // The wanted names wait here with empty values; Execute fills them in place, so the caller's
  // order is kept.
  for (const String& nom : AEntetesReponsesSouhaitees) FEntetesReponse.push_back({nom, String()});
}

// The wait belongs in this destructor: Execute uses this class's fields, which would already be
// destroyed when the base destructor runs. Destroying the object can therefore block until the
// request ends.
TThreadRequeteHttp::~TThreadRequeteHttp() { WaitFor(); }

void TThreadRequeteHttp::Execute() {
  const Ref<IAttente> attente = Creer<TAttenteBloquante>(true);
  const TypeUrlDecomposee url = TypeUrlDecomposee::Create(FUrl);
  // Declared before the request that uses it, so that it is destroyed after it.
  TClientHttp client(FSessionsHttp->GetSession(), url.NomServeur, url.PortTcp);
  TRequeteHttp requete(client, attente, FMethode, url.ParamUrl + url.ExtraInfo, url.Https, false, u"HTTP/1.1");
  requete.AffecterTimeOuts(FnResolveTimeout, FnConnectTimeout, FnSendTimeout, FnReceiveTimeout);
  requete.SetTailleMaxReponse(FTailleMaxReponse);
  if (!url.Identifiant.empty()) {
    // The credentials go in clear over plain HTTP: say so, without them.
    if (!url.Https)
      TTraceSimple::Tracer(kNomTraceRequeteHttp, u"Authentification Basic envoyée sans chiffrement à " + url.NomServeur,
                           1);
    // The line break makes the credentials a header line of their own, after those the caller
    // gave.
    if (!FEntetes.empty()) FEntetes += u"\r\n";
    FEntetes += url.AuthentificationBasique();
  }
  // If this throws, the result fields keep their initial values; SurFinThread looks for the
  // exception through FatalException.
  requete.Executer(FRequete, FEntetes, true, 0, {});
  FReponse = requete.FReponse;
  FTypeMimeReponse = requete.GetEnteteHttpParIndice(kRequeteThreadQueryContentType);
  FStatutReponse = requete.GetEnteteHttpParIndice(kRequeteThreadQueryStatusCode);
  FStrStatutReponse = requete.GetEnteteHttpParIndice(kRequeteThreadQueryStatusText);
  for (TypeEnteteReponse& entete : FEntetesReponse) entete.Valeur = requete.GetEnteteHttpParNom(entete.Nom);
}

// --- TServiceTraitementBloquantLong ---

TServiceTraitementBloquantLong::TServiceTraitementBloquantLong(bool AAutoLiberation, std::unique_ptr<TThread> AThread)
    : TServiceKerbelNonReentrant(AAutoLiberation), FThread(std::move(AThread)) {}

TServiceTraitementBloquantLong::~TServiceTraitementBloquantLong() = default;

void TServiceTraitementBloquantLong::Lancer() {
  FThread->Start();
  TServicesApplication::Ajouter(Ref<IServiceKerbel>(this), dsiIdle, psiIndifferent, true);
}

bool TServiceTraitementBloquantLong::Executer() {
  if (!FThread) return true;
  // Returns at once while the request runs, so that the idle loop is not held up.
  if (!FThread->Finished()) return true;
  // Enlever may drop the loop's reference to the service; this one keeps the object alive until
  // ApresTraitement has returned.
  const Ref<IServiceKerbel> garde(this);
  FThread->WaitFor();
  try {
    SurFinThread(*FThread);
  } catch (...) {
    // The same clean-up as after a success, otherwise the next pass of the loop would call the end
    // hook again. ApresTraitement is not run in this case.
    FThread.reset();
    TServicesApplication::Enlever(garde);
    throw;
  }
  // Freed before ApresTraitement, so Termine is already true there.
  FThread.reset();
  TServicesApplication::Enlever(garde);
  ApresTraitement();
  return true;
}

// --- TServiceRequeteHttpThreadSecondaire ---

void TServiceRequeteHttpThreadSecondaire::SurFinThread(TThread& AThread) {
  // The cast holds because the constructor accepts nothing but a TThreadRequeteHttp.
  auto& thread = static_cast<TThreadRequeteHttp&>(AThread);
  std::exception_ptr exception = thread.FatalException();
  TraiterResultat(thread.FReponse, thread.FStatutReponse, thread.FStrStatutReponse, thread.FTypeMimeReponse,
                  thread.FEntetesReponse, exception);
}

// By default the outcome is dropped, exception included; a derived class overrides this to receive
// it.
void TServiceRequeteHttpThreadSecondaire::TraiterReponse(const TBytes&, StringView, const TypeTabEntetesReponse&,
                                                         std::exception_ptr) {}

void TServiceRequeteHttpThreadSecondaire::TraiterResultat(const TBytes& AReponse, StringView AStatut,
                                                          StringView AStrStatut, StringView ATypeMime,
                                                          const TypeTabEntetesReponse& AEntetesReponse,
                                                          std::exception_ptr& AException) {
  // An exception from the thread takes precedence over the status. "204" passes; "404" and an
  // empty status become an exception carrying the status text.
  if (!AException && !(AStatut.size() == 3 && AStatut[0] == u'2'))
    AException = std::make_exception_ptr(Exception(String(AStrStatut)));
  // The caller's pointer is emptied before the hook runs, which leaves the exception to the hook.
  std::exception_ptr exception = AException;
  AException = nullptr;
  TraiterReponse(AReponse, ATypeMime, AEntetesReponse, exception);
}

}  // namespace orv

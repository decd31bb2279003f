/*
 * Runs connection tests of a configuration, one worker thread per address, and gathers their
 * results. A whole test steps its group of elementary tests; each of these starts a thread whose
 * Execute makes one GET through a session that takes its proxy from the configuration under test.
 * That session leaves its traces, proxy and credential demands in the thread object, and the
 * elementary test copies them once the thread has ended. The steps are meant for the configuration
 * thread, which must not block in them: the workers depend on it for script evaluations and for
 * stored credentials.
 */
#include "system/proxyconfig/TestConfigClientsHttp.h"

#include "foundation/object/AttenteBloquante.h"
#include "foundation/text/ComparaisonLocale.h"
#include "platform/rtl/Format.h"
#include "system/http/EnTetesReponseHttp.h"
#include "system/http/UrlDecomposee.h"
#include "system/proxyconfig/AutoProxy.h"
#include "system/proxyconfig/ThreadConfigClientsHttp.h"

namespace orv {

namespace {

// Lengths are passed explicitly because a StringView need not end with a null character. A failed
// comparison returns 0, which is not CSTR_EQUAL, so it counts as different.
bool EgauxSansCasseTest(StringView AGauche, StringView ADroite) {
  return CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, AGauche.data(), static_cast<int32_t>(AGauche.size()),
                       ADroite.data(), static_cast<int32_t>(ADroite.size())) == CSTR_EQUAL;
}

}  // namespace

// The position in the array is the value of the state: index 2, etcErreurServeur, shows the
// warning text, because the server did answer, though not with a 200.
TypeTabStrEtatsTestsConfigClientsHttp StrEtatsTestsConfigClientsHttp() {
  return {String(RS_EtatTestEchec), String(RS_EtatTestAuthProxyNecessaire), String(RS_EtatTestAvertissement),
          String(RS_EtatTestSucces)};
}

// AResultat is left untouched when no address matches, so the caller must look at the return value
// first.
bool TryGetResultatDeUrlTest(const TypeTabResultatsTestsConfigClientsHttp& ATabResultats, StringView AUrlTest,
                             TypeResultatTestConfigClientsHttp& AResultat) {
  for (const TypeResultatTestConfigClientsHttp& resultat : ATabResultats)
    if (EgauxSansCasseTest(resultat.UrlTest, AUrlTest)) {
      AResultat = resultat.Dupliquer();
      return true;
    }
  return false;
}

// etcErreurServeur is not counted: a 404, for example, proves that the way to the server is open.
// An empty table contains no failure.
bool ContientEchecAcces(const TypeTabResultatsTestsConfigClientsHttp& ATabResultats) {
  for (const TypeResultatTestConfigClientsHttp& resultat : ATabResultats)
    if (resultat.Etat == etcErreurComm || resultat.Etat == etcAuthProxyNecessaire) return true;
  return false;
}

bool ContientSuccesHttps(const TypeTabResultatsTestsConfigClientsHttp& ATabResultats) {
  constexpr StringView https = u"https://";
  for (const TypeResultatTestConfigClientsHttp& resultat : ATabResultats)
    if (resultat.UrlTest.size() >= https.size() &&
        EgauxSansCasseTest(StringView(resultat.UrlTest).substr(0, https.size()), https) &&
        (resultat.Etat == etcErreurServeur || resultat.Etat == etcSucces))
      return true;
  return false;
}

TypeTabResultatsTestsConfigClientsHttp DupliquerTabResultatsTests(const TypeTabResultatsTestsConfigClientsHttp& ATab) {
  TypeTabResultatsTestsConfigClientsHttp copie;
  for (const TypeResultatTestConfigClientsHttp& resultat : ATab) copie.push_back(resultat.Dupliquer());
  return copie;
}

TypeTabDemandesAuthProxy DupliquerTabDemandesAuthProxy(const TypeTabDemandesAuthProxy& ATab) {
  TypeTabDemandesAuthProxy copie;
  for (const TypeDemandeAuthProxy& demande : ATab) copie.push_back(demande.Dupliquer());
  return copie;
}

void FusionnerTabDemandesAuthProxy(TypeTabDemandesAuthProxy& ATab, const TypeTabDemandesAuthProxy& AAutres) {
  // The search stops at the size before the merge, so two demands for the same new proxy inside
  // AAutres are both appended.
  const size_t avant = ATab.size();
  for (const TypeDemandeAuthProxy& autre : AAutres) {
    bool present = false;
    for (size_t i = 0; i < avant && !present; ++i) present = EgauxSansCasseTest(ATab[i].Proxy, autre.Proxy);
    if (!present) ATab.push_back(autre.Dupliquer());
  }
}

// --- One address ---

TThreadTestElemConfigClientsHttp::TThreadTestElemConfigClientsHttp(TThreadConfigClientsHttp& AThreadConfig,
                                                                   const TypeConfigClientsHttp& AConfig,
                                                                   StringView AUrlTest)
    : TThreadTraitementConfigClientsHttp(AThreadConfig),
      FConfig(AConfig.Dupliquer()),
      FUrlTest(AUrlTest),
      FThreadConfigTest(&AThreadConfig) {}

// Body of the worker. The result starts as a communication error for this address and is improved
// only by an answer; an Exception or a std::exception becomes the detail text instead of leaving
// the thread.
void TThreadTestElemConfigClientsHttp::Execute() {
  FResultat.UrlTest = FUrlTest;
  FResultat.Etat = etcErreurComm;
  try {
    const TypeUrlDecomposee url = TypeUrlDecomposee::Create(FUrlTest);
    const Ref<IAttente> attente = Creer<TAttenteBloquante>(true);
    // The session keeps a link to this thread object: its overrides, called during the request,
    // write the proxy, the traces and a possible demand here.
    auto session =
        std::make_unique<TSessionClientsHttpTest>(FConfig.ConstruireInfoCreation(FConfig.FAnciennesVersionsTLS), *this);
    auto client = std::make_unique<TClientHttp>(*session, url.NomServeur, url.PortTcp);
    auto requete = std::make_unique<TRequeteHttp>(*client, attente, u"GET", url.ParamUrl + url.ExtraInfo, url.Https,
                                                  false, u"HTTP/1.1");
    requete->Executer({}, u"Accept: text/html\r\nAccept-Language: fr-FR", true);
    const String statut = requete->GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_CODE);
    // A 200 wins even if credentials were found lacking on the way. Otherwise
    // etcAuthProxyNecessaire, set by the session, is kept. With no such demand, a 407 comes from a
    // proxy and is a communication error, while a 404 or a 500 is a server's answer and gives
    // etcErreurServeur.
    if (statut == u"200")
      FResultat.Etat = etcSucces;
    else if (FResultat.Etat != etcAuthProxyNecessaire)
      FResultat.Etat = statut == u"407" ? etcErreurComm : etcErreurServeur;
    FResultat.InfoCompl = Format(RS_CodeHttp_SS, {statut, requete->GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_TEXT)});
    // Closed in reverse order of creation, since the request was built on the client and the
    // client on the session.
    requete.reset();
    client.reset();
    session.reset();
  } catch (const Exception& e) {
    // This replaces any state set during the request, etcAuthProxyNecessaire included; a demand
    // already recorded stays in the list.
    FResultat.Etat = etcErreurComm;
    FResultat.InfoCompl = e.Message();
  } catch (const std::exception& e) {
    FResultat.Etat = etcErreurComm;
    FResultat.InfoCompl = UTF8ToString(e.what());
  }
}

// The configuration either settles the proxy itself, or gives the address of a script to evaluate.
// The result is true only when an evaluation yielded a proxy; in both cases the proxy is recorded
// for display, empty meaning direct access.
bool TSessionClientsHttpTest::TryGetProxy(StringView ANomServeur, uint16_t APortTcp, bool AHttps,
                                          const Ref<IAttente>& AAttente, String& AProxy) {
  AProxy.clear();
  String urlAutoProxy;
  bool resultat = false;
  if (!FThreadTest->FConfig.TryGetProxyEffectif(ANomServeur, AHttps, AProxy, urlAutoProxy)) {
    const Ref<TTraitementAutoProxy> evaluation = TTraitementAutoProxy::CreateCompUrl(
        Ref<IReveilThread>(AAttente), FThreadTest->ThreadConfig(), this, urlAutoProxy, ANomServeur, APortTcp, AHttps);
    // Blocks this worker until the configuration thread has completed the evaluation, which is why
    // that thread must never wait for a worker during a step.
    AttendreTraitementConfigClientsHttp(
        FThreadTest->ThreadConfig(), AAttente,
        Ref<ITraitementConfigClientsHttp>(static_cast<TTraitementConfigClientsHttp*>(evaluation.get())));
    AProxy = evaluation->GetProxy();
    FThreadTest->FResultat.TracesAutoProxy = evaluation->GetTraces();
    resultat = !AProxy.empty();
  }
  FThreadTest->FResultat.Proxy = AProxy;
  return resultat;
}

// The credentials are asked of the master, because the copy under test carries none.
bool TSessionClientsHttpTest::TryGetInfoAuthProxy(StringView AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                                                  TypeInfoAuthHttp& AInfoAuth) {
  uint32_t schemaRetenu = 0;
  if (FThreadTest->ThreadConfig().TryGetInfoAuthProxy(AProxy, ASchemas, APremierSchema, schemaRetenu, AInfoAuth))
    return true;
  // A zero scheme means that none was retained, so there is nothing to ask the user. Otherwise the
  // assignment replaces any earlier demand: one test holds at most one.
  if (schemaRetenu != 0) {
    FThreadTest->FResultat.Etat = etcAuthProxyNecessaire;
    FThreadTest->FTabDemandesAuthProxy = {TypeDemandeAuthProxy::Create(AProxy, schemaRetenu)};
  }
  return false;
}

TTraitementTestElemConfigClientsHttp::TTraitementTestElemConfigClientsHttp(bool AAutoLiberation,
                                                                           const Ref<IReveilThread>& AReveilThread,
                                                                           TThreadConfigClientsHttp& AThreadConfig,
                                                                           const TypeConfigClientsHttp& AConfig,
                                                                           StringView AUrlTest)
    : TTraitementConfigClientsHttp(AAutoLiberation, AReveilThread), FUrlTest(AUrlTest) {
  FThread = std::make_unique<TThreadTestElemConfigClientsHttp>(AThreadConfig, AConfig, AUrlTest);
  FThread->Start();
}

TTraitementTestElemConfigClientsHttp::~TTraitementTestElemConfigClientsHttp() {
  // The worker writes into the object held by FThread, so it must have ended before that object
  // goes.
  if (FThread) FThread->WaitFor();
}

void TTraitementTestElemConfigClientsHttp::Traiter(TypeConfigClientsHttp&) {
  // Returns at once instead of waiting: the step can run under the configuration thread's lock,
  // which the worker may need to read credentials. Waiting here would block both.
  if (!FThread->Termine()) return;
  // Copied without a lock, as the ended worker no longer writes its fields.
  FResultat = FThread->FResultat.Dupliquer();
  FTabDemandesAuthProxy = DupliquerTabDemandesAuthProxy(FThread->FTabDemandesAuthProxy);
  Achever();
}

// --- Group and whole test ---

TTraitementsTestsElemConfigClientsHttp::TTraitementsTestsElemConfigClientsHttp(TThreadConfigClientsHttp& AThreadConfig,
                                                                               const TypeConfigClientsHttp& AConfig)
    : FThreadConfig(&AThreadConfig), FConfig(AConfig.Dupliquer()) {}

// AConfig is the master handed on to the steps; new tests are given FConfig, the configuration
// under test. With three new addresses and a budget of 2, two tests start, the budget falls to 0
// and the result is false, so the caller has to call again.
bool TTraitementsTestsElemConfigClientsHttp::EffectuerTraitements(TypeConfigClientsHttp& AConfig,
                                                                  const std::vector<String>& ATabUrlTest,
                                                                  int32_t* ABudget) {
  for (const Ref<ITraitementTestElemConfigClientsHttp>& traitement : FTraitements)
    if (!traitement->EstAcheve()) traitement->Traiter(AConfig);
  bool tousCrees = true;
  for (const String& url : ATabUrlTest) {
    bool present = false;
    // Tests just added are searched too, so an address listed twice, in any case, is tested once.
    for (const Ref<ITraitementTestElemConfigClientsHttp>& traitement : FTraitements)
      if (EgauxSansCasseTest(traitement->GetUrlTest(), url)) present = true;
    if (present) continue;
    if (ABudget && *ABudget <= 0) {
      tousCrees = false;
      continue;
    }
    if (ABudget) --*ABudget;
    FTraitements.push_back(Ref<ITraitementTestElemConfigClientsHttp>(
        Creer<TTraitementTestElemConfigClientsHttp>(true, Ref<IReveilThread>(), *FThreadConfig, FConfig, url)));
  }
  bool tousAcheves = tousCrees;
  // Goes over all the tests, new ones included, so a test whose address has left the list still
  // has to complete.
  for (const Ref<ITraitementTestElemConfigClientsHttp>& traitement : FTraitements) {
    if (!traitement->EstAcheve()) traitement->Traiter(AConfig);
    if (!traitement->EstAcheve()) tousAcheves = false;
  }
  return tousAcheves;
}

int32_t TTraitementsTestsElemConfigClientsHttp::NombreEnCours() const {
  int32_t nombre = 0;
  for (const Ref<ITraitementTestElemConfigClientsHttp>& traitement : FTraitements)
    if (!traitement->EstAcheve()) ++nombre;
  return nombre;
}

// Meaningful once EffectuerTraitements has returned true: a test still running gives a default
// result, with an empty address and a communication error.
TypeTabResultatsTestsConfigClientsHttp TTraitementsTestsElemConfigClientsHttp::GetTabResultats() const {
  TypeTabResultatsTestsConfigClientsHttp resultats;
  for (const Ref<ITraitementTestElemConfigClientsHttp>& traitement : FTraitements)
    resultats.push_back(traitement->GetResultat());
  return resultats;
}

// Several addresses refused by the same proxy give one demand, the first met.
TypeTabDemandesAuthProxy TTraitementsTestsElemConfigClientsHttp::GetTabDemandesAuthProxy() const {
  TypeTabDemandesAuthProxy demandes;
  for (const Ref<ITraitementTestElemConfigClientsHttp>& traitement : FTraitements)
    FusionnerTabDemandesAuthProxy(demandes, traitement->GetTabDemandesAuthProxy());
  return demandes;
}

TTraitementTestConfigClientsHttp::TTraitementTestConfigClientsHttp(bool AAutoLiberation,
                                                                   const Ref<IReveilThread>& AReveilThread,
                                                                   TThreadConfigClientsHttp& AThreadConfig,
                                                                   const TypeConfigClientsHttp& AConfig)
    : TTraitementConfigClientsHttp(AAutoLiberation, AReveilThread),
      FTraitements(std::make_unique<TTraitementsTestsElemConfigClientsHttp>(AThreadConfig, AConfig)) {}

void TTraitementTestConfigClientsHttp::Traiter(TypeConfigClientsHttp& AConfig) {
  // The addresses are read again from the master at each step, so one added meanwhile is tested
  // too. No budget is given: every address gets its worker at once.
  if (!FTraitements->EffectuerTraitements(AConfig, AConfig.GetTabUrlTestPlusBuiltIn())) return;
  FTabResultats = FTraitements->GetTabResultats();
  FTabDemandesAuthProxy = FTraitements->GetTabDemandesAuthProxy();
  Achever();
}

}  // namespace orv

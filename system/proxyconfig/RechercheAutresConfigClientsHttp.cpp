/*
 * Searches for proxy configurations that work on this machine and turns them into propositions.
 * Each call of Traiter advances two sets of asynchronous treatments: evaluations of configuration
 * addresses for the test URLs, and connection tests of the known proxies on the same URLs.
 * Evaluations can add proxies to the shared configuration, which then join the tests, so the
 * search ends only when both sets are done in the same turn. A common budget limits how many
 * workers run at once. Conclure then crosses the results into propositions. Addresses, URLs and
 * proxies are matched without regard to case throughout.
 */
#include "system/proxyconfig/RechercheAutresConfigClientsHttp.h"

#include <algorithm>
#include <array>

#include "foundation/text/ComparaisonLocale.h"
#include "platform/rtl/Format.h"
#include "system/http/UrlDecomposee.h"
#include "system/proxyconfig/ThreadConfigClientsHttp.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

namespace {

// A failed comparison returns 0, which is not CSTR_EQUAL, so it counts as different.
bool EgauxSansCasseRecherche(StringView AGauche, StringView ADroite) {
  return CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, AGauche.data(), static_cast<int32_t>(AGauche.size()),
                       ADroite.data(), static_cast<int32_t>(ADroite.size())) == CSTR_EQUAL;
}

// The setting replaces the default only when it is a whole number above zero. An empty text,
// "abc", "0" or "-3" keep the default, since a limit of zero would let no worker start and the
// search would never end.
int32_t NbMaxTravailleursRecherche() {
  int32_t valeur = kNbMaxTravailleursRechercheConfigClientsHttpParDefaut;
  const String texte = ReglageSysteme(kReglageNbMaxTravailleursRechercheConfigClientsHttp, u"");
  int32_t lue = 0;
  if (!texte.empty() && TryStrToInt(texte, lue) && lue > 0) valeur = lue;
  return valeur;
}

}  // namespace

// --- Evaluations of one configuration address ---

TTraitementsAutoProxyUrlConfigClientsHttp::TTraitementsAutoProxyUrlConfigClientsHttp(
    TThreadConfigClientsHttp& AThreadConfig, TSessionClientsHttp* AHandleSession, StringView AUrlConfig)
    : FThreadConfig(&AThreadConfig), FHandleSession(AHandleSession), FUrlConfig(AUrlConfig) {}

// Keeps one treatment per test URL and returns true once each URL of ATabUrlTest has one and all
// of them have ended. ABudget is the number of treatments that may still be created, shared with
// the other groups; null means no limit.
bool TTraitementsAutoProxyUrlConfigClientsHttp::EffectuerTraitements(TypeConfigClientsHttp& AConfig,
                                                                     const std::vector<String>& ATabUrlTest,
                                                                     int32_t* ABudget) {
  // Treatments from earlier turns are advanced before new ones are considered.
  for (const Ref<ITraitementAutoProxy>& traitement : FTraitements)
    if (!traitement->EstAcheve()) traitement->Traiter(AConfig);
  bool tousCrees = true;
  for (const String& url : ATabUrlTest) {
    bool present = false;
    for (const Ref<ITraitementAutoProxy>& traitement : FTraitements)
      if (EgauxSansCasseRecherche(traitement->GetUrl(), url)) present = true;
    if (present) continue;
    // A URL left without a treatment for lack of room must keep the group unfinished. Otherwise
    // the group could report success with results missing; a later turn with room creates the
    // treatment.
    if (ABudget && *ABudget <= 0) {
      tousCrees = false;
      continue;
    }
    if (ABudget) --*ABudget;
    FTraitements.push_back(Ref<ITraitementAutoProxy>(
        Creer<TTraitementAutoProxy>(true, Ref<IReveilThread>(), *FThreadConfig, FHandleSession, FUrlConfig, url)));
  }
  bool tousAcheves = tousCrees;
  // This pass gives the treatments just created their first step. It runs through all of them
  // instead of stopping at the first unfinished one, so none is held up by another.
  for (const Ref<ITraitementAutoProxy>& traitement : FTraitements) {
    if (!traitement->EstAcheve()) traitement->Traiter(AConfig);
    if (!traitement->EstAcheve()) tousAcheves = false;
  }
  return tousAcheves;
}

// All or nothing: either one proxy per test URL, in the order of ATabUrlTest, or an empty list
// when an evaluation is missing or failed. Conclure relies on this when it reads entry t as the
// proxy for URL t.
std::vector<String> TTraitementsAutoProxyUrlConfigClientsHttp::GetProxiesTrouves(
    const std::vector<String>& ATabUrlTest) const {
  std::vector<String> proxies;
  for (const String& url : ATabUrlTest) {
    const ITraitementAutoProxy* trouve = nullptr;
    for (const Ref<ITraitementAutoProxy>& traitement : FTraitements)
      if (!trouve && EgauxSansCasseRecherche(traitement->GetUrl(), url)) trouve = traitement.get();
    if (!trouve || !const_cast<ITraitementAutoProxy*>(trouve)->GetSucces()) return {};
    proxies.push_back(const_cast<ITraitementAutoProxy*>(trouve)->GetProxy());
  }
  return proxies;
}

// Counts only what still runs. Ended treatments stay in the list for their results but no longer
// take up room in the budget.
int32_t TTraitementsAutoProxyUrlConfigClientsHttp::NombreEnCours() const {
  int32_t nombre = 0;
  for (const Ref<ITraitementAutoProxy>& traitement : FTraitements)
    if (!traitement->EstAcheve()) ++nombre;
  return nombre;
}

TTraitementsAutoProxyTabUrlConfigClientsHttp::TTraitementsAutoProxyTabUrlConfigClientsHttp(
    TThreadConfigClientsHttp& AThreadConfig, TSessionClientsHttp* AHandleSession)
    : FThreadConfig(&AThreadConfig), FHandleSession(AHandleSession) {}

// Creates a group for each address not seen before, then advances them all. Groups are never
// removed, so results survive from turn to turn and an address is not evaluated again.
bool TTraitementsAutoProxyTabUrlConfigClientsHttp::EffectuerTraitements(const std::vector<String>& ATabUrlConfig,
                                                                        const std::vector<String>& ATabUrlTest,
                                                                        TypeConfigClientsHttp& AConfig,
                                                                        int32_t* ABudget) {
  for (const String& url : ATabUrlConfig) {
    bool present = false;
    for (const auto& groupe : FTraitements)
      if (EgauxSansCasseRecherche(groupe->UrlConfig(), url)) present = true;
    if (!present)
      FTraitements.push_back(
          std::make_unique<TTraitementsAutoProxyUrlConfigClientsHttp>(*FThreadConfig, FHandleSession, url));
  }
  bool tous = true;
  // A group that is not done must not end the loop, as the following ones need their step too.
  // They draw on the same budget in order, so the earlier groups are served first.
  for (const auto& groupe : FTraitements)
    if (!groupe->EffectuerTraitements(AConfig, ATabUrlTest, ABudget)) tous = false;
  return tous;
}

// An unknown address gives the same empty list as a failed evaluation; callers treat the two
// alike.
std::vector<String> TTraitementsAutoProxyTabUrlConfigClientsHttp::GetProxiesTrouves(
    StringView AUrlConfig, const std::vector<String>& ATabUrlTest) const {
  for (const auto& groupe : FTraitements)
    if (EgauxSansCasseRecherche(groupe->UrlConfig(), AUrlConfig)) return groupe->GetProxiesTrouves(ATabUrlTest);
  return {};
}

int32_t TTraitementsAutoProxyTabUrlConfigClientsHttp::NombreEnCours() const {
  int32_t nombre = 0;
  for (const auto& groupe : FTraitements) nombre += groupe->NombreEnCours();
  return nombre;
}

// --- Tests of the proxies ---

namespace {

// Works on a copy, so the starting configuration stays unchanged. The same proxy is set for HTTP
// and HTTPS, so one group of tests shows what it does for both schemes; an empty AProxy tests
// direct access.
TypeConfigClientsHttp ConfigDeProxyRecherche(const TypeConfigClientsHttp& AConfigInit, StringView AProxy) {
  TypeConfigClientsHttp config = AConfigInit.Dupliquer();
  config.SetGenreConfigProxy(gcpConfigKerbel);
  config.SetProxyHttpKerbel(AProxy);
  config.SetProxyHttpsKerbel(AProxy);
  return config;
}

}  // namespace

TTraitementsTestProxyClientsHttp::TTraitementsTestProxyClientsHttp(TThreadConfigClientsHttp& AThreadConfig,
                                                                   const TypeConfigClientsHttp& AConfigInit,
                                                                   StringView AProxy)
    : TTraitementsTestsElemConfigClientsHttp(AThreadConfig, ConfigDeProxyRecherche(AConfigInit, AProxy)),
      FProxy(AProxy) {}

TTraitementsTestTabProxiesClientsHttp::TTraitementsTestTabProxiesClientsHttp(TThreadConfigClientsHttp& AThreadConfig,
                                                                             const TypeConfigClientsHttp& AConfigInit)
    : FThreadConfig(&AThreadConfig), FConfigInit(AConfigInit.Dupliquer()) {}

// Works like the evaluations of the address table: one group per proxy, kept between turns.
// ATabProxies may grow from one call to the next, and a proxy added later gets its group then,
// built from the same FConfigInit.
bool TTraitementsTestTabProxiesClientsHttp::EffectuerTraitements(const std::vector<String>& ATabProxies,
                                                                 const std::vector<String>& ATabUrlTest,
                                                                 TypeConfigClientsHttp& AConfig, int32_t* ABudget) {
  for (const String& proxy : ATabProxies) {
    bool present = false;
    for (const auto& groupe : FTraitements)
      if (EgauxSansCasseRecherche(groupe->Proxy(), proxy)) present = true;
    if (!present)
      FTraitements.push_back(std::make_unique<TTraitementsTestProxyClientsHttp>(*FThreadConfig, FConfigInit, proxy));
  }
  bool tous = true;
  // Here too each group gets its step, even after one is found unfinished.
  for (const auto& groupe : FTraitements)
    if (!groupe->EffectuerTraitements(AConfig, ATabUrlTest, ABudget)) tous = false;
  return tous;
}

TypeTabResultatsTestsConfigClientsHttp TTraitementsTestTabProxiesClientsHttp::GetTabResultatsDeProxy(
    StringView AProxy) const {
  for (const auto& groupe : FTraitements)
    if (EgauxSansCasseRecherche(groupe->Proxy(), AProxy)) return groupe->GetTabResultats();
  return {};
}

// Gathers the authentication requests of all proxies tested into one table. Traiter reads it only
// once the search is finished.
TypeTabDemandesAuthProxy TTraitementsTestTabProxiesClientsHttp::GetTabDemandesAuthProxy() const {
  TypeTabDemandesAuthProxy demandes;
  for (const auto& groupe : FTraitements) FusionnerTabDemandesAuthProxy(demandes, groupe->GetTabDemandesAuthProxy());
  return demandes;
}

int32_t TTraitementsTestTabProxiesClientsHttp::NombreEnCours() const {
  int32_t nombre = 0;
  for (const auto& groupe : FTraitements) nombre += groupe->NombreEnCours();
  return nombre;
}

// --- The search ---

TTraitementRechercheAutresConfigClientsHttp::TTraitementRechercheAutresConfigClientsHttp(
    bool AAutoLiberation, const Ref<IReveilThread>& AReveilThread, TThreadConfigClientsHttp& AThreadConfig,
    TSessionClientsHttp* AHandleSession, const TypeConfigClientsHttp& AConfigInit)
    : TTraitementConfigClientsHttp(AAutoLiberation, AReveilThread),
      FTraitementsAutoProxy(
          std::make_unique<TTraitementsAutoProxyTabUrlConfigClientsHttp>(AThreadConfig, AHandleSession)),
      FTraitementsTest(std::make_unique<TTraitementsTestTabProxiesClientsHttp>(AThreadConfig, AConfigInit)),
      FNbMaxTravailleurs(NbMaxTravailleursRecherche()) {}

// Returns separate copies made with Dupliquer, so a caller can change its list without touching
// FTabPropositions.
TypeTabPropositionsModifConfigClientsHttp TTraitementRechercheAutresConfigClientsHttp::GetTabPropositions() {
  TypeTabPropositionsModifConfigClientsHttp copie;
  for (const TypePropositionModifConfigClientsHttp& proposition : FTabPropositions)
    copie.push_back(proposition.Dupliquer());
  return copie;
}

// One turn of the search, to be called again until EstAcheve; a call after the end does nothing.
// It must not wait for the workers: it advances what it can and returns, leaving the rest to the
// next turn.
void TTraitementRechercheAutresConfigClientsHttp::Traiter(TypeConfigClientsHttp& AConfig) {
  if (EstAcheve()) return;
  std::vector<String> urlConfig = AConfig.FTabUrlConfigProxiesConnues;
  // The added empty address stands for automatic discovery: Conclure turns it into gcpWpad instead
  // of gcpUrlConfig.
  urlConfig.emplace_back();
  const std::vector<String> urlTest = AConfig.GetTabUrlTestPlusBuiltIn();
  // First the steps of what runs (ended workers free their place), then new workers within the
  // room left: the evaluations first, since the proxies they find join the tests.
  // Both groups are advanced before the room is counted: a worker whose wake-up this turn consumed
  // would otherwise still count as running, and with no room left no later wake-up would come.
  const auto proxiesATester = [&AConfig] {
    // The empty proxy, meaning direct access, must stay first, because Conclure reads index 0 as
    // the direct connection.
    std::vector<String> proxies{String()};
    proxies.insert(proxies.end(), AConfig.FTabProxiesConnus.begin(), AConfig.FTabProxiesConnus.end());
    return proxies;
  };
  // A budget of zero lets the two calls below advance treatments without creating any. Passing
  // null instead would lift the limit.
  int32_t aucun = 0;
  FTraitementsAutoProxy->EffectuerTraitements(urlConfig, urlTest, AConfig, &aucun);
  FTraitementsTest->EffectuerTraitements(proxiesATester(), urlTest, AConfig, &aucun);
  // With a limit of 8, three evaluations and two tests still running leave room for three new
  // workers. The evaluations below take from this number first and the tests get what remains.
  int32_t budget = FNbMaxTravailleurs - FTraitementsAutoProxy->NombreEnCours() - FTraitementsTest->NombreEnCours();
  const bool evaluationsFaites = FTraitementsAutoProxy->EffectuerTraitements(urlConfig, urlTest, AConfig, &budget);
  // The list is built again because the evaluations may have added proxies during this turn. A new
  // proxy gets its group in the next call, which keeps testsFaits false until it has been tested.
  const std::vector<String> proxies = proxiesATester();
  const bool testsFaits = FTraitementsTest->EffectuerTraitements(proxies, urlTest, AConfig, &budget);
  // Keeps the highest number of workers seen running at the end of a turn.
  FMaxTravailleursEnCours =
      std::max(FMaxTravailleursEnCours, FTraitementsAutoProxy->NombreEnCours() + FTraitementsTest->NombreEnCours());
  if (!evaluationsFaites || !testsFaits) return;
  // Achever comes last, so that the propositions and the authentication requests are already in
  // place when EstAcheve becomes true.
  Conclure(AConfig, urlConfig, proxies, urlTest);
  FTabDemandesAuthProxy = FTraitementsTest->GetTabDemandesAuthProxy();
  Achever();
}

// Builds the propositions in a fixed order: the system's configuration if it works, then fixed
// proxies, then automatic configurations. The table atteint[p][t] says whether proxy p reached URL
// t, and its indices follow ATabProxies and ATabUrlTest, so both must be the lists used for the
// tests.
void TTraitementRechercheAutresConfigClientsHttp::Conclure(TypeConfigClientsHttp& AConfig,
                                                           const std::vector<String>& ATabUrlConfig,
                                                           const std::vector<String>& ATabProxies,
                                                           const std::vector<String>& ATabUrlTest) {
  const size_t nbProxies = ATabProxies.size(), nbUrl = ATabUrlTest.size();
  std::vector<TypeUrlDecomposee> urls(nbUrl);
  for (size_t t = 0; t < nbUrl; ++t) urls[t].TrySetUrlComplete(ATabUrlTest[t]);

  // Who reaches what: the server answered, whatever its status.
  std::vector<std::vector<bool>> atteint(nbProxies, std::vector<bool>(nbUrl, false));
  for (size_t p = 0; p < nbProxies; ++p) {
    const TypeTabResultatsTestsConfigClientsHttp resultats = FTraitementsTest->GetTabResultatsDeProxy(ATabProxies[p]);
    for (size_t t = 0; t < nbUrl; ++t) {
      TypeResultatTestConfigClientsHttp resultat;
      // A server error still proves that the proxy let the request through to the server, so it
      // counts as reached.
      atteint[p][t] = TryGetResultatDeUrlTest(resultats, ATabUrlTest[t], resultat) &&
                      (resultat.Etat == etcErreurServeur || resultat.Etat == etcSucces);
    }
  }
  // Returns nbProxies when the proxy was not among those tested; that value must be checked before
  // it is used as an index.
  const auto indiceProxy = [&](StringView AProxy) -> size_t {
    for (size_t p = 0; p < nbProxies; ++p)
      if (EgauxSansCasseRecherche(ATabProxies[p], AProxy)) return p;
    return nbProxies;
  };

  // For each URL, looks up the proxy the system would use for that host and scheme. One URL that
  // such a tested proxy did not reach is enough to rule the system's configuration out.
  bool systemeMarche = true;
  for (size_t t = 0; t < nbUrl && systemeMarche; ++t) {
    const size_t p = indiceProxy(AConfig.GetProxyEffectifConfigSysteme(urls[t].NomServeur, urls[t].Https));
    if (p < nbProxies && !atteint[p][t]) systemeMarche = false;
  }
  FTabPropositions.clear();
  if (systemeMarche) FTabPropositions.push_back(TypePropositionModifConfigClientsHttp{});

  // Which proxy serves which scheme (0: HTTP, 1: HTTPS).
  std::vector<std::array<bool, 2>> sert(nbProxies, {false, false});
  for (int schema = 0; schema < 2; ++schema) {
    // Stays true also when no test URL has this scheme. The result below then starts and stays
    // false, so no proxy serves that scheme.
    bool directPartout = true;
    for (size_t t = 0; t < nbUrl; ++t)
      if (urls[t].Https == (schema == 1) && !atteint[0][t]) directPartout = false;
    for (size_t p = 0; p < nbProxies; ++p) {
      // Two rules share this variable. If direct access reaches all URLs of the scheme, a proxy
      // serves it by reaching at least one. Otherwise it must reach every URL that direct access
      // does not: with direct access reaching A but not B, a proxy that reaches only B serves the
      // scheme, and one that reaches only A does not.
      bool resultat = directPartout ? false : true;
      for (size_t t = 0; t < nbUrl; ++t) {
        if (urls[t].Https != (schema == 1)) continue;
        if (directPartout)
          resultat = resultat || atteint[p][t];
        else if (!atteint[0][t])
          resultat = resultat && atteint[p][t];
      }
      sert[p][schema] = resultat;
    }
  }

  for (size_t h = 0; h < nbProxies; ++h)
    for (size_t s = 0; s < nbProxies; ++s) {
      // h is the proxy for HTTP and s the one for HTTPS; each must serve its own scheme. If the
      // test URLs lack one of the schemes, no fixed pair is proposed at all.
      if (!sert[h][0] || !sert[s][1]) continue;
      // Two different proxies are paired only when neither could do the other's work. If proxy 1
      // serves HTTP only and proxy 2 HTTPS only, (1, 2) is proposed; if proxy 1 serves both, (1,
      // 1) already covers the case.
      if (s != h && (sert[h][1] || sert[s][0])) continue;
      // This pair would repeat the system's configuration, already proposed above.
      if (systemeMarche && EgauxSansCasseRecherche(ATabProxies[h], AConfig.FProxyHttpSysteme) &&
          EgauxSansCasseRecherche(ATabProxies[s], AConfig.FProxyHttpsSysteme))
        continue;
      TypePropositionModifConfigClientsHttp proposition;
      proposition.GenreConfigProxy = gcpConfigKerbel;
      proposition.ProxyHttpKerbel = ATabProxies[h];
      proposition.ProxyHttpsKerbel = ATabProxies[s];
      // A host that direct access reaches but the chosen proxy does not becomes an exception, so
      // that adopting the proxy does not cut it off. The proxy checked is s for an HTTPS URL and h
      // for an HTTP one.
      for (size_t t = 0; t < nbUrl; ++t)
        if (atteint[0][t] && !atteint[urls[t].Https ? s : h][t])
          TypeConfigClientsHttp::InsererDansTabExceptions(urls[t].NomServeur, proposition.TabExceptionsProxiesKerbel);
      FTabPropositions.push_back(std::move(proposition));
    }

  for (const String& urlConfig : ATabUrlConfig) {
    const std::vector<String> trouves = FTraitementsAutoProxy->GetProxiesTrouves(urlConfig, ATabUrlTest);
    // At least one test URL has no successful evaluation for this address, so it cannot be
    // proposed.
    if (trouves.empty()) continue;
    bool marche = true;
    for (size_t t = 0; t < nbUrl && marche; ++t) {
      const size_t p = indiceProxy(trouves[t]);
      // The address is kept only if, for each URL, the proxy its script chose was tested and
      // reached that URL. An empty choice matches index 0, direct access. A proxy that was not
      // tested rules the address out.
      marche = p < nbProxies && atteint[p][t];
    }
    if (!marche) continue;
    TypePropositionModifConfigClientsHttp proposition;
    proposition.GenreConfigProxy = urlConfig.empty() ? gcpWpad : gcpUrlConfig;
    proposition.UrlConfigProxies = urlConfig;
    FTabPropositions.push_back(std::move(proposition));
  }
}

}  // namespace orv

/*
 * Applies changes to the configuration record and derives from it the proxy settings that sessions
 * and requests need. Setters pass through local helpers that trim the value, compare it with the
 * stored one and move the shared counter FRevision when it differs; those for proxies, exceptions
 * and the script address then feed the lists of known values. System settings and accepted
 * proposals enter through the same setters. The lists depend on one search, which needs its list
 * sorted by the comparison it uses itself. Credentials sit in two parallel lists reached by one
 * position, and the session and proxy queries only read the fields of the kind asked for.
 */
#include "system/proxyconfig/ConfigClientsHttp.h"

#include "foundation/text/Chaine.h"
#include "foundation/text/ComparaisonLocale.h"
#include "system/http/EnTetesReponseHttp.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

namespace {

// The schemes stored credentials can answer, in order of preference.
constexpr uint32_t kSchemasInfoAuthConfig[] = {WINHTTP_AUTH_SCHEME_DIGEST, WINHTTP_AUTH_SCHEME_BASIC};

// Tests for one exact scheme, not for a bit in a set: 0 or a combination such as Digest and Basic
// together gives false.
bool SchemaInfoAuthConfigConnu(uint32_t ASchema) {
  for (uint32_t schema : kSchemasInfoAuthConfig)
    if (schema == ASchema) return true;
  return false;
}

// Passes explicit lengths because a view need not end with a null character. The result is one of
// the CSTR_ constants, not a negative, zero or positive number, so callers must compare it with
// those names.
int32_t ComparerEntreeConfig(StringView AGauche, StringView ADroite) {
  return CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, AGauche.data(), static_cast<int32_t>(AGauche.size()),
                       ADroite.data(), static_cast<int32_t>(ADroite.size()));
}

bool EgauxSansCasseConfig(StringView AGauche, StringView ADroite) {
  return ComparerEntreeConfig(AGauche, ADroite) == CSTR_EQUAL;
}

// Walks the list from its start: the first equal entry is the match, the first greater one (or
// the end) the insertion position.
bool ChercherEntreeConfig(const std::vector<String>& ATab, StringView AValeur, size_t& APosition) {
  // APosition is the caller's variable, so it keeps its value on return. In {"alpha", "delta"},
  // "Beta" passes "alpha", stops at "delta" and returns false with position 1; "DELTA" returns
  // true with position 1.
  for (APosition = 0; APosition < ATab.size(); ++APosition) {
    const int32_t comparaison = ComparerEntreeConfig(ATab[APosition], AValeur);
    if (comparaison == CSTR_EQUAL) return true;
    // Stopping here is right only because the list is sorted by this same comparison; an entry
    // placed out of order could hide a match further on.
    if (comparaison == CSTR_GREATER_THAN) return false;
  }
  // The position now equals the size of the list, which insert accepts as the end but which must
  // not be used as an index.
  return false;
}

}  // namespace

// --- List rule ---

namespace {

// An empty value, or one equal to an entry apart from case, leaves both the list and the revision
// alone; the spelling stored first is kept.
void AjouterEntreeConfig(std::vector<String>& ATab, StringView AValeur, int32_t& ARevision) {
  const StringView valeur = Rogner(AValeur);
  if (valeur.empty()) return;
  size_t position = 0;
  if (ChercherEntreeConfig(ATab, valeur, position)) return;
  ATab.insert(ATab.begin() + static_cast<std::ptrdiff_t>(position), String(valeur));
  ++ARevision;
}

// The value is trimmed as it was on the way in, so surrounding spaces do not prevent the match. An
// absent value does not move the revision.
void SupprimerEntreeConfig(std::vector<String>& ATab, StringView AValeur, int32_t& ARevision) {
  size_t position = 0;
  if (!ChercherEntreeConfig(ATab, Rogner(AValeur), position)) return;
  ATab.erase(ATab.begin() + static_cast<std::ptrdiff_t>(position));
  ++ARevision;
}

// False when the list was already that one.
bool RemplacerListeConfig(std::vector<String>& ATab, const std::vector<String>& ANouvelle, int32_t& ARevision) {
  // This test is exact, order and case included: the same entries given in another order count as
  // another list, which is rebuilt.
  if (ATab == ANouvelle) return false;
  const std::vector<String> nouvelle = ANouvelle;  // ANouvelle may be ATab's own elements
  ATab.clear();
  // Emptying counts as a step of its own, so that replacing a list by an empty one still shows in
  // the revision. Replacing {"a"} by {"b", "c"} moves it by 3: one here and one for each
  // insertion.
  ++ARevision;
  // Adding one by one restores the order and drops blanks and duplicates, whatever the state of
  // the list received.
  for (const String& valeur : nouvelle) AjouterEntreeConfig(ATab, valeur, ARevision);
  return true;
}

// Compares exactly, unlike the lists: a change of case alone is stored and moves the revision. The
// result tells the setters whether there is a new value to register among the known ones.
bool AffecterChaineConfig(String& AChamp, StringView AValeur, int32_t& ARevision) {
  const StringView valeur = Rogner(AValeur);
  if (AChamp == valeur) return false;
  AChamp = String(valeur);
  ++ARevision;
  return true;
}

template <class T>
void AffecterValeurConfig(T& AChamp, T AValeur, int32_t& ARevision) {
  // Writing the value already held must not move the revision, since copies are compared by it.
  if (AChamp == AValeur) return;
  AChamp = AValeur;
  ++ARevision;
}

// Direct access (empty) when an exception names the server, "<local>" covering names without a dot.
String ProxyEffectifConfig(StringView AProxyHttp, StringView AProxyHttps, const std::vector<String>& AExceptions,
                           StringView ANomServeur, bool AHttps) {
  // The proxy is chosen by the protocol of the request; without one for that protocol the answer
  // is direct access and the exceptions need not be read.
  String proxy(AHttps ? AProxyHttps : AProxyHttp);
  if (proxy.empty()) return proxy;
  // With "<local>" in the list, a server named "intranet" is reached directly, while
  // "intranet.example" needs an exception equal to its whole name.
  const bool sansPoint = ANomServeur.find(u'.') == StringView::npos;
  for (const String& exception : AExceptions)
    if (EgauxSansCasseConfig(exception, ANomServeur) || (sansPoint && EgauxSansCasseConfig(exception, u"<local>")))
      return String();
  return proxy;
}

}  // namespace

// --- Properties ---

void TypeConfigClientsHttp::SetUserAgent(StringView AUserAgent) {
  AffecterChaineConfig(FUserAgent, AUserAgent, FRevision);
}

void TypeConfigClientsHttp::SetUtiliserVersionsTLSDuSysteme(bool AUtiliserVersionsTLSDuSysteme) {
  AffecterValeurConfig(FUtiliserVersionsTLSDuSysteme, AUtiliserVersionsTLSDuSysteme, FRevision);
}

void TypeConfigClientsHttp::SetSansSupportTls1_3(bool ASansSupportTls13) {
  AffecterValeurConfig(FSansSupportTls1_3, ASansSupportTls13, FRevision);
}

void TypeConfigClientsHttp::SetAnciennesVersionsTLS(bool AAnciennesVersionsTLS) {
  AffecterValeurConfig(FAnciennesVersionsTLS, AAnciennesVersionsTLS, FRevision);
}

void TypeConfigClientsHttp::SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AGenre) {
  AffecterValeurConfig(FGenreConfigProxy, AGenre, FRevision);
}

// Registers the stored, trimmed value, and only after a change. A proxy not yet known therefore
// moves the revision by 2, a known one by 1; emptying the field moves it by 1, because the known
// list ignores empty values. The former proxy stays known.
void TypeConfigClientsHttp::SetProxyHttpSysteme(StringView AProxy) {
  if (AffecterChaineConfig(FProxyHttpSysteme, AProxy, FRevision)) AjouterProxyConnu(FProxyHttpSysteme);
}

void TypeConfigClientsHttp::SetProxyHttpsSysteme(StringView AProxy) {
  if (AffecterChaineConfig(FProxyHttpsSysteme, AProxy, FRevision)) AjouterProxyConnu(FProxyHttpsSysteme);
}

void TypeConfigClientsHttp::SetProxyHttpKerbel(StringView AProxy) {
  if (AffecterChaineConfig(FProxyHttpKerbel, AProxy, FRevision)) AjouterProxyConnu(FProxyHttpKerbel);
}

void TypeConfigClientsHttp::SetProxyHttpsKerbel(StringView AProxy) {
  if (AffecterChaineConfig(FProxyHttpsKerbel, AProxy, FRevision)) AjouterProxyConnu(FProxyHttpsKerbel);
}

// As with the proxies, the former script address stays in the known list when another replaces it.
void TypeConfigClientsHttp::SetUrlConfigProxies(StringView AUrl) {
  if (AffecterChaineConfig(FUrlConfigProxies, AUrl, FRevision)) AjouterUrlConfigProxiesConnue(FUrlConfigProxies);
}

// Walks the stored list after the replacement rather than the argument, so the known exceptions
// receive values already trimmed and free of duplicates.
void TypeConfigClientsHttp::SetTabExceptionsProxiesSysteme(const std::vector<String>& ATabExceptions) {
  if (RemplacerListeConfig(FTabExceptionsProxiesSysteme, ATabExceptions, FRevision))
    for (const String& exception : FTabExceptionsProxiesSysteme) AjouterExceptionProxiesConnue(exception);
}

void TypeConfigClientsHttp::SetTabExceptionsProxiesKerbel(const std::vector<String>& ATabExceptions) {
  if (RemplacerListeConfig(FTabExceptionsProxiesKerbel, ATabExceptions, FRevision))
    for (const String& exception : FTabExceptionsProxiesKerbel) AjouterExceptionProxiesConnue(exception);
}

// The setters of the known lists and of the test addresses replace that one list and feed no
// other.
void TypeConfigClientsHttp::SetTabProxiesConnus(const std::vector<String>& ATabProxies) {
  RemplacerListeConfig(FTabProxiesConnus, ATabProxies, FRevision);
}

void TypeConfigClientsHttp::SetTabExceptionsProxiesConnues(const std::vector<String>& ATabExceptions) {
  RemplacerListeConfig(FTabExceptionsProxiesConnues, ATabExceptions, FRevision);
}

void TypeConfigClientsHttp::SetTabUrlConfigProxiesConnues(const std::vector<String>& ATabUrl) {
  RemplacerListeConfig(FTabUrlConfigProxiesConnues, ATabUrl, FRevision);
}

void TypeConfigClientsHttp::SetTabUrlTest(const std::vector<String>& ATabUrl) {
  RemplacerListeConfig(FTabUrlTest, ATabUrl, FRevision);
}

// --- Known values ---

void TypeConfigClientsHttp::AjouterProxyConnu(StringView AProxy) {
  AjouterEntreeConfig(FTabProxiesConnus, AProxy, FRevision);
}

void TypeConfigClientsHttp::AjouterExceptionProxiesConnue(StringView AException) {
  AjouterEntreeConfig(FTabExceptionsProxiesConnues, AException, FRevision);
}

void TypeConfigClientsHttp::AjouterUrlConfigProxiesConnue(StringView AUrl) {
  AjouterEntreeConfig(FTabUrlConfigProxiesConnues, AUrl, FRevision);
}

void TypeConfigClientsHttp::AjouterUrlTest(StringView AUrl) { AjouterEntreeConfig(FTabUrlTest, AUrl, FRevision); }

// Case is ignored, so a system proxy typed in other capitals is still recognised and refused.
bool TypeConfigClientsHttp::ProxyConnuModifiable(StringView AProxy) const {
  return !AProxy.empty() && !EgauxSansCasseConfig(AProxy, FProxyHttpSysteme) &&
         !EgauxSansCasseConfig(AProxy, FProxyHttpsSysteme);
}

void TypeConfigClientsHttp::SupprimerProxyConnu(StringView AProxy) {
  // A system proxy is refused before anything is touched: its known entry, its credentials and a
  // program proxy of the same name all stay.
  if (!ProxyConnuModifiable(AProxy)) return;
  SupprimerEntreeConfig(FTabProxiesConnus, AProxy, FRevision);
  // The two program proxies are tested separately, as one address may serve both protocols. Each
  // one emptied moves the revision by a further step.
  if (EgauxSansCasseConfig(FProxyHttpKerbel, AProxy)) AffecterChaineConfig(FProxyHttpKerbel, u"", FRevision);
  if (EgauxSansCasseConfig(FProxyHttpsKerbel, AProxy)) AffecterChaineConfig(FProxyHttpsKerbel, u"", FRevision);
  SupprimerInfoAuthDeProxy(AProxy);
}

bool TypeConfigClientsHttp::ExceptionProxiesConnueModifiable(StringView AException) const {
  size_t position = 0;
  return !ChercherEntreeConfig(FTabExceptionsProxiesSysteme, AException, position);
}

// An exception of the system's list stays in the programs' list too, because the refusal comes
// before both removals.
void TypeConfigClientsHttp::SupprimerExceptionProxiesConnue(StringView AException) {
  if (!ExceptionProxiesConnueModifiable(AException)) return;
  SupprimerEntreeConfig(FTabExceptionsProxiesConnues, AException, FRevision);
  SupprimerEntreeConfig(FTabExceptionsProxiesKerbel, AException, FRevision);
}

void TypeConfigClientsHttp::SupprimerUrlConfigProxiesConnue(StringView AUrl) {
  SupprimerEntreeConfig(FTabUrlConfigProxiesConnues, AUrl, FRevision);
  // Without this the configuration would keep using a script address that the known list no longer
  // shows.
  if (EgauxSansCasseConfig(FUrlConfigProxies, AUrl)) AffecterChaineConfig(FUrlConfigProxies, u"", FRevision);
}

// Looks in the user's list alone, so the built-in address gives true only if the user has also
// entered it.
bool TypeConfigClientsHttp::UrlTestModifiable(StringView AUrl) const {
  size_t position = 0;
  return ChercherEntreeConfig(FTabUrlTest, AUrl, position);
}

void TypeConfigClientsHttp::SupprimerUrlTest(StringView AUrl) { SupprimerEntreeConfig(FTabUrlTest, AUrl, FRevision); }

// --- Credentials ---

bool TypeConfigClientsHttp::TryGetInfoAuthProxy(StringView AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                                                uint32_t& ASchemaRetenu, TypeInfoAuthHttp& AInfoAuth) {
  // The retained scheme is set before the credentials are looked up, so the caller receives it
  // even when the result is false for lack of a stored pair.
  ASchemaRetenu = 0;
  if (SchemaInfoAuthConfigConnu(APremierSchema)) {
    ASchemaRetenu = APremierSchema;
  } else {
    // The order of the table decides, not that of the bits: when the set holds both Basic and
    // Digest, Digest is retained.
    for (uint32_t schema : kSchemasInfoAuthConfig)
      if ((ASchemas & schema) != 0) {
        ASchemaRetenu = schema;
        break;
      }
  }
  size_t position = 0;
  if (!ChercherEntreeConfig(FTabProxiesAvecInfoAuth, AProxy, position)) return false;
  // The position found in the list of proxies is also the index of the pair; this holds only as
  // long as both lists are changed together.
  TypeInfoAuthHttp& stockees = FTabInfoAuth[position];
  bool resultat = false;
  if (ASchemaRetenu != 0) {
    // On a first request AInfoAuth does not share the stored buffers, so the pair is given out. If
    // the caller comes back with that copy for the same scheme, the result is false, which
    // prevents an endless retry with refused credentials.
    if (stockees.Schema == ASchemaRetenu) {
      // A copy of the stored pair shares its buffers: the proxy refused it already.
      const bool copie = AInfoAuth.Identifiant.ValeurOffusquee.MemeTableau(stockees.Identifiant.ValeurOffusquee) &&
                         AInfoAuth.MotDePasse.ValeurOffusquee.MemeTableau(stockees.MotDePasse.ValeurOffusquee);
      resultat = !copie;
    } else {
      // The pair is offered again even if the caller already holds a copy, because it was not
      // stored for this scheme. Recording the new scheme makes the next call with that copy fall
      // in the branch above.
      stockees.Schema = ASchemaRetenu;
      ++FRevision;
      resultat = true;
    }
  } else if (SchemaInfoAuthConfigConnu(stockees.Schema)) {
    // The caller named no usable scheme, so the stored one is used. No check for a copy is made on
    // this path.
    ASchemaRetenu = stockees.Schema;
    resultat = true;
  }
  if (resultat) AInfoAuth = stockees;
  return resultat;
}

// Replaces the pair of a known proxy or inserts a new one. The revision moves in both cases, even
// for an identical pair, as no comparison is made.
void TypeConfigClientsHttp::SetInfoAuthProxy(StringView AProxy, const TypeInfoAuthHttp& AInfoAuth) {
  size_t position = 0;
  if (ChercherEntreeConfig(FTabProxiesAvecInfoAuth, AProxy, position)) {
    FTabInfoAuth[position] = AInfoAuth;
  } else {
    // One offset, computed before either insertion, serves both lists so that each pair stays at
    // the index of its proxy.
    const auto decalage = static_cast<std::ptrdiff_t>(position);
    FTabProxiesAvecInfoAuth.insert(FTabProxiesAvecInfoAuth.begin() + decalage, String(AProxy));
    FTabInfoAuth.insert(FTabInfoAuth.begin() + decalage, AInfoAuth);
  }
  ++FRevision;
}

// Both lists lose the same index, which keeps the later pairs aligned with their proxies. Without
// stored credentials nothing changes.
void TypeConfigClientsHttp::SupprimerInfoAuthDeProxy(StringView AProxy) {
  size_t position = 0;
  if (!ChercherEntreeConfig(FTabProxiesAvecInfoAuth, AProxy, position)) return;
  const auto decalage = static_cast<std::ptrdiff_t>(position);
  FTabProxiesAvecInfoAuth.erase(FTabProxiesAvecInfoAuth.begin() + decalage);
  FTabInfoAuth.erase(FTabInfoAuth.begin() + decalage);
  ++FRevision;
}

TypeConfigClientsHttp TypeConfigClientsHttp::Dupliquer() const {
  // Fields are assigned directly, since the setters would move the revision of the copy and it
  // must equal the source's. A field added to the record must be added here too, or copies will
  // carry its default value.
  TypeConfigClientsHttp copie;
  copie.FRevision = FRevision;
  copie.FUserAgent = FUserAgent;
  copie.FUtiliserVersionsTLSDuSysteme = FUtiliserVersionsTLSDuSysteme;
  copie.FSansSupportTls1_3 = FSansSupportTls1_3;
  copie.FAnciennesVersionsTLS = FAnciennesVersionsTLS;
  copie.FGenreConfigProxy = FGenreConfigProxy;
  copie.FProxyHttpSysteme = FProxyHttpSysteme;
  copie.FProxyHttpsSysteme = FProxyHttpsSysteme;
  copie.FTabExceptionsProxiesSysteme = FTabExceptionsProxiesSysteme;
  copie.FProxyHttpKerbel = FProxyHttpKerbel;
  copie.FProxyHttpsKerbel = FProxyHttpsKerbel;
  copie.FTabExceptionsProxiesKerbel = FTabExceptionsProxiesKerbel;
  copie.FUrlConfigProxies = FUrlConfigProxies;
  copie.FTabProxiesConnus = FTabProxiesConnus;
  copie.FTabExceptionsProxiesConnues = FTabExceptionsProxiesConnues;
  copie.FTabUrlConfigProxiesConnues = FTabUrlConfigProxiesConnues;
  copie.FTabUrlTest = FTabUrlTest;
  return copie;
}

// --- Sessions ---

TypeInfoProxyHttp TypeConfigClientsHttp::ConstruireInfoProxyDeGenre(TypeGenreConfigProxyClientsHttp AGenre) const {
  // For the two script kinds the list stays empty and the result is no proxy: a script's answer
  // depends on the address requested, so it cannot be fixed for a whole session.
  // TryGetProxyEffectif reports those cases to the caller.
  TypeProxiesHttp liste;
  const std::vector<String>* exceptions = nullptr;
  if (AGenre == gcpConfigSysteme) {
    liste = ProxiesHttpDepuisHttpEtHttps(FProxyHttpSysteme, FProxyHttpsSysteme);
    exceptions = &FTabExceptionsProxiesSysteme;
  } else if (AGenre == gcpConfigKerbel) {
    liste = ProxiesHttpDepuisHttpEtHttps(FProxyHttpKerbel, FProxyHttpsKerbel);
    exceptions = &FTabExceptionsProxiesKerbel;
  }
  TypeInfoProxyHttp info;
  if (liste.empty()) {
    info.GenreConfig = WINHTTP_ACCESS_TYPE_NO_PROXY;
    return info;
  }
  info.GenreConfig = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
  info.ServeurProxy = ProxiesHttpEnChaine(liste);
  // The pointer is set here, because the list can be non-empty only after one of the two branches
  // that also choose the exceptions.
  for (const String& exception : *exceptions) AjouterAvecSeparateur(info.PasDeProxyPour, exception, u";");
  return info;
}

TypeInfoCreationSessionClientsHttp TypeConfigClientsHttp::ConstruireInfoCreation(bool AAnciennesVersionsTLS) const {
  TypeInfoCreationSessionClientsHttp info;
  info.UserAgent = FUserAgent;
  info.InfoProxy = ConstruireInfoProxy();
  info.UtiliserVersionsTLSDuSysteme = FUtiliserVersionsTLSDuSysteme;
  info.SansSupportTls1_3 = FSansSupportTls1_3;
  // This switch comes from the parameter, not from FAnciennesVersionsTLS, so the caller decides it
  // for each session; the other values come from the record.
  info.AnciennesVersionsTLS = AAnciennesVersionsTLS;
  return info;
}

// Goes through the setters, so an unchanged system setting leaves the revision alone, provided its
// exceptions come in the stored order.
void TypeConfigClientsHttp::AffecterInfoProxySysteme(const TypeInfoProxyHttp& AInfoProxy) {
  if (AInfoProxy.GenreConfig == WINHTTP_ACCESS_TYPE_NO_PROXY) {
    SetProxyHttpSysteme(u"");
    SetProxyHttpsSysteme(u"");
    SetTabExceptionsProxiesSysteme({});
    return;
  }
  TypeProxiesHttp liste;
  ChaineEnProxiesHttp(AInfoProxy.ServeurProxy, liste);
  // Registers every proxy of the list, including those for protocols other than the two kept in
  // fields below.
  for (const TypeProxyHttp& proxy : liste) AjouterProxyConnu(proxy.Adresse);
  SetProxyHttpSysteme(ProxyPourProtocole(liste, u"http"));
  SetProxyHttpsSysteme(ProxyPourProtocole(liste, u"https"));
  std::vector<String> exceptions;
  // Both semicolons and spaces separate exceptions: "a;b c" gives "a", "b" and "c". Empty pieces,
  // as left by "a; b", are dropped.
  for (const String& partie : DecouperChaine(AInfoProxy.PasDeProxyPour, u";"))
    for (String& exception : DecouperChaine(partie, u" "))
      if (!exception.empty()) exceptions.push_back(std::move(exception));
  SetTabExceptionsProxiesSysteme(exceptions);
}

// Only the fields that belong to the proposed kind are read. A proposal of the system's proxies or
// of WPAD changes the kind alone, and the program proxies and script address already stored remain
// for later use.
void TypeConfigClientsHttp::AppliquerPropositionModif(const TypePropositionModifConfigClientsHttp& AProposition) {
  SetGenreConfigProxy(AProposition.GenreConfigProxy);
  if (AProposition.GenreConfigProxy == gcpConfigKerbel) {
    SetProxyHttpKerbel(AProposition.ProxyHttpKerbel);
    SetProxyHttpsKerbel(AProposition.ProxyHttpsKerbel);
    SetTabExceptionsProxiesKerbel(AProposition.TabExceptionsProxiesKerbel);
  } else if (AProposition.GenreConfigProxy == gcpUrlConfig) {
    SetUrlConfigProxies(AProposition.UrlConfigProxies);
  }
}

bool TypeConfigClientsHttp::TryGetProxyEffectif(StringView ANomServeur, bool AHttps, String& AProxy,
                                                String& AUrlAutoProxy) const {
  // Both results are cleared first, so a caller that reuses its variables cannot mistake an
  // earlier answer for this one.
  AProxy.clear();
  AUrlAutoProxy.clear();
  switch (FGenreConfigProxy) {
    case gcpConfigSysteme: AProxy = GetProxyEffectifConfigSysteme(ANomServeur, AHttps); return true;
    case gcpConfigKerbel:
      AProxy =
          ProxyEffectifConfig(FProxyHttpKerbel, FProxyHttpsKerbel, FTabExceptionsProxiesKerbel, ANomServeur, AHttps);
      return true;
    case gcpUrlConfig:
      // Without a script address there is nothing to evaluate, and the answer is direct access.
      // Returning false here would be read as a request for WPAD, which is what false with an
      // empty address means.
      if (FUrlConfigProxies.empty()) return true;
      AUrlAutoProxy = FUrlConfigProxies;
      return false;
    case gcpWpad: return false;
  }
  return true;
}

// Answers from the system's fields whatever the kind in force.
String TypeConfigClientsHttp::GetProxyEffectifConfigSysteme(StringView ANomServeur, bool AHttps) const {
  return ProxyEffectifConfig(FProxyHttpSysteme, FProxyHttpsSysteme, FTabExceptionsProxiesSysteme, ANomServeur, AHttps);
}

std::vector<String> TypeConfigClientsHttp::GetTabUrlTestPlusBuiltIn() const {
  std::vector<String> tab;
  // The setting is read again at each call, so the built-in address is not kept in the record. A
  // blank setting adds no entry.
  const String integree(Rogner(ReglageSysteme(kReglageUrlTestIntegree, kUrlTestIntegreeParDefaut)));
  if (!integree.empty()) tab.push_back(integree);
  tab.insert(tab.end(), FTabUrlTest.begin(), FTabUrlTest.end());
  return tab;
}

// The list received must already be sorted by the comparison of the search, otherwise the place
// found may be wrong or a duplicate may be missed.
void TypeConfigClientsHttp::InsererDansTabExceptions(StringView AException, std::vector<String>& ATabExceptions) {
  size_t position = 0;
  if (!ChercherEntreeConfig(ATabExceptions, AException, position))
    ATabExceptions.insert(ATabExceptions.begin() + static_cast<std::ptrdiff_t>(position), String(AException));
}

}  // namespace orv

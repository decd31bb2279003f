/*
 * Keeps up to three HTTP sessions in step with one configuration held by a configuration thread.
 * The main object starts and owns that thread in Demarrer; the copies made by
 * CreerSessionsPourThread share it but have their own sessions, FConfig and request count. A
 * change goes through Modifier to the thread, which updates FConfig, and ReconfigurerSessions then
 * passes it to the existing sessions and the subscribers. Sessions call back here for the proxy
 * and its credentials. Tests and searches run as treatments that are repeated as long as new proxy
 * credentials are supplied.
 */
#include "system/http/SessionsClientsHttp.h"

#include <algorithm>

#include "foundation/logging/GestionRapportErreur.h"
#include "platform/rtl/Format.h"
#include "platform/win/Poste.h"
#include "system/proxyconfig/AutoProxy.h"

namespace orv {

namespace {

// Joins the numbers with dots: 4, 2 and 0 give "4.2.0".
String SessionsHttpVersionEnTexte(const TypeVersion& AVersion) {
  String texte;
  for (size_t i = 0; i < AVersion.Numeros.size(); ++i) {
    if (i) texte += u'.';
    texte += IntToStr(static_cast<int64_t>(AVersion.Numeros[i]));
  }
  return texte;
}

// Any architecture code other than 0 counts as 64-bit.
String SessionsHttpPlateforme(uint8_t AArchitecture) { return AArchitecture == 0 ? u"32bit" : u"64bit"; }

// Takes a counted reference of its own, so a treatment held by a temporary survives the end of the
// calling expression.
Ref<ITraitementConfigClientsHttp> SessionsHttpTraitement(TTraitementConfigClientsHttp* ATraitement) {
  return Ref<ITraitementConfigClientsHttp>(ATraitement);
}

}  // namespace

String ConstruireUserAgent(IInformationApplication& AInformationApplication, const TypeInfoOS& AInfoOS,
                           StringView ANomDnsPoste) {
  const String codeGenre = AInformationApplication.GetCodeGenre();
  // The order of the values must follow kFormatUserAgent. Optional parts bring their own
  // separator, so an absent one leaves no stray mark: service pack "SP1" goes in as " SP1", an
  // empty one as nothing.
  return Format(kFormatUserAgent,
                {AInformationApplication.GetNomApplication(), codeGenre.empty() ? String() : u"_" + codeGenre,
                 SessionsHttpVersionEnTexte(AInformationApplication.GetVersion()),
                 SessionsHttpPlateforme(AInformationApplication.GetArchitecture()),
                 CodePaysDistribution(static_cast<uint8_t>(AInformationApplication.GetPaysDistribution())),
                 AInfoOS.Version, AInfoOS.ServicePack.empty() ? String() : u" " + AInfoOS.ServicePack,
                 AInfoOS.ProductType, AInfoOS.ProcesseurArchitecture,
                 AInfoOS.InformationsComplementaires.empty() ? String() : u"; " + AInfoOS.InformationsComplementaires,
                 ANomDnsPoste.empty() ? String() : u"; " + String(ANomDnsPoste)});
}

// --- TSessionClientsHttpAvecGestionProxy ---

void TSessionClientsHttpAvecGestionProxy::DebutRequete() { FSessions->DebutRequete(); }
void TSessionClientsHttpAvecGestionProxy::FinRequete() { FSessions->FinRequete(); }

bool TSessionClientsHttpAvecGestionProxy::TryGetProxy(StringView ANomServeur, uint16_t APortTcp, bool AHttps,
                                                      const Ref<IAttente>& AAttente, String& AProxy) {
  // Passes itself along because the automatic proxy evaluation is given the session it is to work
  // with.
  return FSessions->TryGetProxy(this, ANomServeur, APortTcp, AHttps, AAttente, AProxy);
}

bool TSessionClientsHttpAvecGestionProxy::TryGetInfoAuthProxy(StringView AProxy, uint32_t ASchemas,
                                                              uint32_t APremierSchema, TypeInfoAuthHttp& AInfoAuth) {
  return FSessions->TryGetInfoAuthProxy(AProxy, ASchemas, APremierSchema, AInfoAuth);
}

// --- TSessionsClientsHttp ---

TSessionsClientsHttp::TSessionsClientsHttp(bool AAutoLiberation, IInformationApplication& AInformationApplication,
                                           IDossierSpecial& ADossierSpecial, bool AAvecNomDnsPoste,
                                           TOuvertureParametresConfigClientsHttp AOuvrirFichier)
    : TObjetInterfacable(AAutoLiberation) {
  const String dossier =
      ADossierSpecial.GetDossier(kRacineDonneesCommunes, NDS_Societe, kDossierCreer, kSousDossierConfigClientsHttp);
  // Must be set before Demarrer, which hands the user agent to the configuration thread.
  FUserAgent =
      ConstruireUserAgent(AInformationApplication, InfosOS(), AAvecNomDnsPoste ? NomDnsCompletPoste() : String());
  Demarrer(dossier, std::move(AOuvrirFichier));
}

TSessionsClientsHttp::TSessionsClientsHttp(bool AAutoLiberation, StringView ADossierConfig, StringView AUserAgent,
                                           TOuvertureParametresConfigClientsHttp AOuvrirFichier)
    : TObjetInterfacable(AAutoLiberation), FUserAgent(AUserAgent) {
  Demarrer(ADossierConfig, std::move(AOuvrirFichier));
}

// Shares the source's configuration thread without owning it, and takes none of its sessions:
// those are created here on first use.
TSessionsClientsHttp::TSessionsClientsHttp(bool AAutoLiberation, TSessionsClientsHttp& ASource)
    : TObjetInterfacable(AAutoLiberation),
      FThreadConfig(ASource.FThreadConfig),
      FUserAgent(ASource.FUserAgent),
      FOuvrirFichier(ASource.FOuvrirFichier),
      FSource(&ASource) {
  // Revision -1 marks FConfig as out of date, so that the check that follows loads the thread's
  // configuration.
  FConfig.FRevision = -1;
  VerifierChangementConfig(false);
}

void TSessionsClientsHttp::Demarrer(StringView ADossierConfig, TOuvertureParametresConfigClientsHttp AOuvrirFichier) {
  // Copied before the parameter is moved into the thread below, since the per-thread copies take
  // it from this field.
  FOuvrirFichier = AOuvrirFichier;
  auto thread = std::make_unique<TThreadConfigClientsHttp>(ADossierConfig, FUserAgent, std::move(AOuvrirFichier));
  FThreadConfig = thread.release();
  FProprietaireThread = true;
  // Demarrer is called from constructors, and a constructor that throws does not get its
  // destructor run: the thread has to be stopped, joined and deleted here.
  try {
    FThreadConfig->Start();
    // The first configuration check below needs the thread's initialisation to be over.
    FThreadConfig->AttendreFinInitialisation();
  } catch (...) {
    FThreadConfig->DemanderArret();
    FThreadConfig->WaitFor();
    delete FThreadConfig;
    FThreadConfig = nullptr;
    throw;
  }
  FConfig.FRevision = -1;
  VerifierChangementConfig(false);
}

TSessionsClientsHttp::~TSessionsClientsHttp() {
  // The sessions refer back to this object and, through it, to the configuration thread, so they
  // go first.
  FSessionSansAnciennesVersionsTLS.reset();
  FSessionAvecAnciennesVersionsTLS.reset();
  FSessionSelonConfig.reset();
  // A per-thread copy leaves the shared thread running. The owner asks it to stop before waiting,
  // as the wait might otherwise not end, and deletes it only once it has finished.
  if (FProprietaireThread && FThreadConfig) {
    FThreadConfig->DemanderArret();
    FThreadConfig->WaitFor();
    delete FThreadConfig;
  }
}

// Creates a session on first use and returns the same one afterwards; later configuration changes
// are applied to it in place by ReconfigurerSessions.
TSessionClientsHttp& TSessionsClientsHttp::Session(std::unique_ptr<TSessionClientsHttpAvecGestionProxy>& ASession,
                                                   int32_t AGenre) {
  if (!ASession) {
    // Brings FConfig up to date before the session is built from it. While a request is in
    // progress this does nothing and the current FConfig serves.
    VerifierChangementConfig(false);
    // Kind 0 refuses the old TLS versions, 1 accepts them, 2 follows the configuration.
    // ReconfigurerSessions must make the same choice for each session.
    const bool anciennes = AGenre == 0 ? false : AGenre == 1 ? true : FConfig.FAnciennesVersionsTLS;
    ASession = std::make_unique<TSessionClientsHttpAvecGestionProxy>(FConfig.ConstruireInfoCreation(anciennes), *this);
  }
  return *ASession;
}

TSessionClientsHttp& TSessionsClientsHttp::GetSessionSansAnciennesVersionsTLS() {
  return Session(FSessionSansAnciennesVersionsTLS, 0);
}
TSessionClientsHttp& TSessionsClientsHttp::GetSessionAvecAnciennesVersionsTLS() {
  return Session(FSessionAvecAnciennesVersionsTLS, 1);
}
TSessionClientsHttp& TSessionsClientsHttp::GetSession() { return Session(FSessionSelonConfig, 2); }

Ref<ISessionsClientsHttp> TSessionsClientsHttp::CreerSessionsPourThread() {
  // The constructor is private, so Creer cannot build it: mark it constructed here, or its count would never free it.
  auto* sessions = new TSessionsClientsHttp(true, *this);
  sessions->AfterConstruction();
  return Ref<ISessionsClientsHttp>(sessions);
}

void TSessionsClientsHttp::ReconfigurerSessions() {
  const TypeInfoProxyHttp info = FConfig.ConstruireInfoProxy();
  // Sessions not created yet are passed over; Session will build them from the new FConfig.
  if (FSessionSansAnciennesVersionsTLS) FSessionSansAnciennesVersionsTLS->Reconfigurer(info, false);
  if (FSessionAvecAnciennesVersionsTLS) FSessionAvecAnciennesVersionsTLS->Reconfigurer(info, true);
  if (FSessionSelonConfig) FSessionSelonConfig->Reconfigurer(info, FConfig.FAnciennesVersionsTLS);
  // Iterates over a copy, so that a subscriber may add or remove subscriptions during the call;
  // the copied references also keep each one alive until its turn.
  const auto abonnes = FAbonnes;
  for (const auto& abonne : abonnes) abonne->SurChangementConfig();
}

template <class F>
void TSessionsClientsHttp::Modifier(F&& AModification) {
  // The modification returns whether the sessions have to follow; on false neither they nor the
  // subscribers are touched.
  if (AModification()) ReconfigurerSessions();
}

void TSessionsClientsHttp::VerifierChangementConfig(bool AVerifierConfigSysteme) {
  // The configuration is not refreshed under a running request, whose session would be
  // reconfigured in the middle of its work.
  if (FNombreRequetesEnCours != 0) return;
  if (FThreadConfig->VerifierChangementConfig(FConfig, AVerifierConfigSysteme)) ReconfigurerSessions();
}

void TSessionsClientsHttp::DebutRequete() {
  // The check must precede the increment, since it does nothing once the count is above zero. With
  // two overlapping requests, the first checks and brings the count to 1, the second only brings
  // it to 2.
  if (FNombreRequetesEnCours == 0) VerifierChangementConfig(false);
  ++FNombreRequetesEnCours;
}

// The pattern of the setters below: the configuration thread applies the change and updates
// FConfig, and its answer tells Modifier whether to reconfigure.
void TSessionsClientsHttp::SetAnciennesVersionsTLS(bool AAnciennesVersionsTLS) {
  Modifier([&] { return FThreadConfig->SetAnciennesVersionsTLS(AAnciennesVersionsTLS, FConfig); });
}
void TSessionsClientsHttp::SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AGenre) {
  Modifier([&] { return FThreadConfig->SetGenreConfigProxy(AGenre, FConfig); });
}
void TSessionsClientsHttp::SetProxyHttpKerbel(StringView AProxy) {
  Modifier([&] { return FThreadConfig->SetProxyHttpKerbel(AProxy, FConfig); });
}
void TSessionsClientsHttp::SetProxyHttpsKerbel(StringView AProxy) {
  Modifier([&] { return FThreadConfig->SetProxyHttpsKerbel(AProxy, FConfig); });
}
void TSessionsClientsHttp::SetTabExceptionsProxiesKerbel(const std::vector<String>& ATabExceptions) {
  Modifier([&] { return FThreadConfig->SetTabExceptionsProxiesKerbel(ATabExceptions, FConfig); });
}
void TSessionsClientsHttp::SetUrlConfigProxies(StringView AUrl) {
  Modifier([&] { return FThreadConfig->SetUrlConfigProxies(AUrl, FConfig); });
}
void TSessionsClientsHttp::AjouterProxyConnu(StringView AProxy) {
  Modifier([&] { return FThreadConfig->AjouterProxyConnu(AProxy, FConfig); });
}
void TSessionsClientsHttp::RenommerProxyConnu(StringView AAncien, StringView ANouveau) {
  // Renaming to the same text ends here, without calling on the configuration thread.
  if (AAncien == ANouveau) return;
  Modifier([&] { return FThreadConfig->RenommerProxyConnu(AAncien, ANouveau, FConfig); });
}
void TSessionsClientsHttp::SupprimerTabProxiesConnus(const std::vector<String>& ATabProxies) {
  // An empty list likewise costs no call to the thread.
  if (ATabProxies.empty()) return;
  Modifier([&] { return FThreadConfig->SupprimerTabProxiesConnus(ATabProxies, FConfig); });
}
void TSessionsClientsHttp::AjouterExceptionProxiesConnue(StringView AException) {
  Modifier([&] { return FThreadConfig->AjouterExceptionProxiesConnue(AException, FConfig); });
}
void TSessionsClientsHttp::RenommerExceptionProxiesConnue(StringView AAncienne, StringView ANouvelle) {
  if (AAncienne == ANouvelle) return;
  Modifier([&] { return FThreadConfig->RenommerExceptionProxiesConnue(AAncienne, ANouvelle, FConfig); });
}
void TSessionsClientsHttp::SupprimerTabExceptionsProxiesConnues(const std::vector<String>& ATabExceptions) {
  if (ATabExceptions.empty()) return;
  Modifier([&] { return FThreadConfig->SupprimerTabExceptionsProxiesConnues(ATabExceptions, FConfig); });
}
void TSessionsClientsHttp::AjouterUrlConfigProxiesConnue(StringView AUrl) {
  Modifier([&] { return FThreadConfig->AjouterUrlConfigProxiesConnue(AUrl, FConfig); });
}
void TSessionsClientsHttp::RenommerUrlConfigProxiesConnue(StringView AAncienne, StringView ANouvelle) {
  if (AAncienne == ANouvelle) return;
  Modifier([&] { return FThreadConfig->RenommerUrlConfigProxiesConnue(AAncienne, ANouvelle, FConfig); });
}
void TSessionsClientsHttp::SupprimerTabUrlConfigProxiesConnues(const std::vector<String>& ATabUrl) {
  if (ATabUrl.empty()) return;
  Modifier([&] { return FThreadConfig->SupprimerTabUrlConfigProxiesConnues(ATabUrl, FConfig); });
}
void TSessionsClientsHttp::AjouterUrlTest(StringView AUrl) {
  Modifier([&] { return FThreadConfig->AjouterUrlTest(AUrl, FConfig); });
}
void TSessionsClientsHttp::RenommerUrlTest(StringView AAncienne, StringView ANouvelle) {
  if (AAncienne == ANouvelle) return;
  Modifier([&] { return FThreadConfig->RenommerUrlTest(AAncienne, ANouvelle, FConfig); });
}
void TSessionsClientsHttp::SupprimerTabUrlTest(const std::vector<String>& ATabUrl) {
  if (ATabUrl.empty()) return;
  Modifier([&] { return FThreadConfig->SupprimerTabUrlTest(ATabUrl, FConfig); });
}
// Does not go through Modifier: FConfig is not involved, so the sessions have nothing to take
// over.
void TSessionsClientsHttp::SupprimerInfoAuthDeProxies(const std::vector<String>& ATabProxies) {
  FThreadConfig->SupprimerInfoAuthDeProxies(ATabProxies);
}
void TSessionsClientsHttp::CopierConfigKerbelVersConfigSysteme() {
  Modifier([&] { return FThreadConfig->CopierConfigKerbelVersConfigSysteme(FConfig); });
}
void TSessionsClientsHttp::AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& AProposition) {
  Modifier([&] { return FThreadConfig->AppliquerPropositionModifConfig(AProposition, FConfig); });
}

void TSessionsClientsHttp::AjouterAbonne(const Ref<IAbonneChangementConfigClientsHttp>& AAbonne) {
  // A null subscriber is refused because ReconfigurerSessions calls each one without testing it.
  // Subscribing twice means being notified twice.
  if (AAbonne) FAbonnes.push_back(AAbonne);
}
void TSessionsClientsHttp::EnleverAbonne(const Ref<IAbonneChangementConfigClientsHttp>& AAbonne) {
  // Removes one occurrence only, so each removal undoes one subscription; an unknown subscriber is
  // ignored.
  const auto it = std::find(FAbonnes.begin(), FAbonnes.end(), AAbonne);
  if (it != FAbonnes.end()) FAbonnes.erase(it);
}

bool TSessionsClientsHttp::TryGetProxy(TSessionClientsHttp* AHandleSession, StringView ANomServeur, uint16_t APortTcp,
                                       bool AHttps, const Ref<IAttente>& AAttente, String& AProxy) {
  AProxy.clear();
  String urlAutoProxy;
  if (FConfig.TryGetProxyEffectif(ANomServeur, AHttps, AProxy, urlAutoProxy)) return false;
  // Reached when the configuration alone gives no answer. The proxy is then evaluated from
  // urlAutoProxy for this host, port and scheme, and the call blocks until the evaluation is over.
  const Ref<TTraitementAutoProxy> evaluation = TTraitementAutoProxy::CreateCompUrl(
      Ref<IReveilThread>(AAttente), *FThreadConfig, AHandleSession, urlAutoProxy, ANomServeur, APortTcp, AHttps);
  AttendreTraitementConfigClientsHttp(
      *FThreadConfig, AAttente, SessionsHttpTraitement(static_cast<TTraitementConfigClientsHttp*>(evaluation.get())));
  AProxy = evaluation->GetProxy();
  // An evaluation that yields no proxy is reported as false, with AProxy empty.
  return !AProxy.empty();
}

bool TSessionsClientsHttp::TryGetInfoAuthProxy(StringView AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                                               TypeInfoAuthHttp& AInfoAuth) {
  uint32_t schemaRetenu = 0;
  const bool stockees = FThreadConfig->TryGetInfoAuthProxy(AProxy, ASchemas, APremierSchema, schemaRetenu, AInfoAuth);
  // Stored credentials end the search with true. Without them, a retained scheme of 0 leaves
  // nothing to ask for and gives false; any other value leads to the request for credentials
  // below.
  if (stockees || schemaRetenu == 0) return stockees;
  TypeInfoAuthHttp saisie;
  if (!DemanderInfoAuthProxy(AProxy, saisie)) return false;
  // The scheme comes from the lookup, not from the person asked, and has to be in place before the
  // credentials are stored.
  saisie.Schema = schemaRetenu;
  // Stored in the configuration thread, where later lookups for the same proxy can find them
  // without asking again.
  FThreadConfig->SetInfoAuthProxy(AProxy, saisie);
  AInfoAuth = saisie;
  return true;
}

// Asks nobody and refuses. A derived class overrides it to obtain credentials; with this version,
// tests and searches end after a single pass.
bool TSessionsClientsHttp::DemanderInfoAuthProxy(StringView, TypeInfoAuthHttp&) { return false; }

bool TSessionsClientsHttp::DemanderInfosAuthProxies(const TypeTabDemandesAuthProxy& ADemandes) {
  bool donnees = false;
  for (const TypeDemandeAuthProxy& demande : ADemandes) {
    TypeInfoAuthHttp saisie;
    // A refusal ends the questions, but what was given before it counts: with three demands and
    // the second refused, the first is stored, the third is not asked and the result is true.
    if (!DemanderInfoAuthProxy(demande.Proxy, saisie)) break;
    saisie.Schema = demande.SchemaRetenu;
    FThreadConfig->SetInfoAuthProxy(demande.Proxy, saisie);
    donnees = true;
  }
  return donnees;
}

namespace {

// Takes over the user agent and the TLS settings only. The proxy settings stay those of a new
// configuration, so a test is not influenced by the ones in force.
TypeConfigClientsHttp SessionsHttpConfigNeuve(const TypeConfigClientsHttp& AConfig) {
  TypeConfigClientsHttp config;
  config.SetUserAgent(AConfig.FUserAgent);
  config.SetUtiliserVersionsTLSDuSysteme(AConfig.FUtiliserVersionsTLSDuSysteme);
  config.SetSansSupportTls1_3(AConfig.FSansSupportTls1_3);
  config.SetAnciennesVersionsTLS(AConfig.FAnciennesVersionsTLS);
  return config;
}

}  // namespace

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::Tester(const TypeConfigClientsHttp& AConfig,
                                                                    const Ref<IAttente>& AAttente) {
  for (;;) {
    // Each pass needs a new treatment, as the credentials stored since the last one may change its
    // results.
    auto test = Creer<TTraitementTestConfigClientsHttp>(true, Ref<IReveilThread>(AAttente), *FThreadConfig, AConfig);
    AttendreTraitementConfigClientsHttp(*FThreadConfig, AAttente,
                                        SessionsHttpTraitement(static_cast<TTraitementConfigClientsHttp*>(test.get())));
    // Results are returned once a pass brings no new credentials, which includes a pass that
    // demanded none.
    if (!DemanderInfosAuthProxies(test->GetTabDemandesAuthProxy())) return test->GetTabResultats();
  }
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::TesterProxy(StringView AProxy,
                                                                         const Ref<IAttente>& AAttente) {
  TypeConfigClientsHttp config = SessionsHttpConfigNeuve(FConfig);
  config.SetGenreConfigProxy(gcpConfigKerbel);
  config.SetProxyHttpKerbel(AProxy);
  // The one proxy is tested for both schemes.
  config.SetProxyHttpsKerbel(AProxy);
  return Tester(config, AAttente);
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::TesterUrlConfigProxies(StringView AUrl,
                                                                                    const Ref<IAttente>& AAttente) {
  TypeConfigClientsHttp config = SessionsHttpConfigNeuve(FConfig);
  config.SetGenreConfigProxy(gcpUrlConfig);
  config.SetUrlConfigProxies(AUrl);
  return Tester(config, AAttente);
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::TesterConfig(const Ref<IAttente>& AAttente) {
  // The test receives a duplicate, because FConfig itself goes on following the changes made in
  // the meantime.
  return Tester(FConfig.Dupliquer(), AAttente);
}

TypeTabPropositionsModifConfigClientsHttp TSessionsClientsHttp::RechercherAutresConfigs(const Ref<IAttente>& AAttente) {
  for (;;) {
    auto recherche = Creer<TTraitementRechercheAutresConfigClientsHttp>(
        true, Ref<IReveilThread>(AAttente), *FThreadConfig, &GetSession(), FConfig.Dupliquer());
    AttendreTraitementConfigClientsHttp(
        *FThreadConfig, AAttente, SessionsHttpTraitement(static_cast<TTraitementConfigClientsHttp*>(recherche.get())));
    // The same rule as in Tester: search again after new credentials, otherwise return the
    // proposals found.
    if (!DemanderInfosAuthProxies(recherche->GetTabDemandesAuthProxy())) return recherche->GetTabPropositions();
  }
}

// Queues three searches and returns without waiting for them: browser settings, then automatic
// detection by DHCP and by DNS. The empty IReveilThread means that no waiting thread is to be
// woken when they end.
void TSessionsClientsHttp::LancerRecherchesProxies() {
  FThreadConfig->AjouterTraitement(
      SessionsHttpTraitement(Creer<TTraitementRechercheParamProxyNavigateurs>(true, Ref<IReveilThread>()).get()));
  FThreadConfig->AjouterTraitement(SessionsHttpTraitement(
      Creer<TTraitementWpad>(true, Ref<IReveilThread>(), *FThreadConfig, WINHTTP_AUTO_DETECT_TYPE_DHCP).get()));
  FThreadConfig->AjouterTraitement(SessionsHttpTraitement(
      Creer<TTraitementWpad>(true, Ref<IReveilThread>(), *FThreadConfig, WINHTTP_AUTO_DETECT_TYPE_DNS_A).get()));
}

}  // namespace orv

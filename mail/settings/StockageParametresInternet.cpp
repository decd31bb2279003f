/*
 * Sits between the mail code and two replaceable strategies, one for the sender accounts and one
 * for the SMTP configuration, and refreshes the OAuth tokens through a service made by a
 * process-wide factory. Reads and writes of the configuration pass through ConfigVue, which counts
 * the changes seen. GetParametresEmail reads both halves, refuses them when they are incomplete or
 * their tokens are stale, and only then asks the manager for the sending objects. A caller that
 * wants fresh tokens therefore runs MettreAJourJetonsOAuth first.
 */
#include "mail/settings/StockageParametresInternet.h"

#include "mail/Chaines_Messagerie.h"

namespace orv {

namespace {

// Read once, in the store's constructor: replacing the factory changes the stores created
// afterwards, not the existing ones.
TFabriqueServiceActualisationJetonsOAuthSmtp GFabriqueServiceActualisationJetonsOAuthSmtp = nullptr;

}  // namespace

TFabriqueServiceActualisationJetonsOAuthSmtp DefinirFabriqueServiceActualisationJetonsOAuthSmtp(
    TFabriqueServiceActualisationJetonsOAuthSmtp AFabrique) {
  const TFabriqueServiceActualisationJetonsOAuthSmtp precedente = GFabriqueServiceActualisationJetonsOAuthSmtp;
  GFabriqueServiceActualisationJetonsOAuthSmtp = AFabrique;
  return precedente;
}

bool TConditionFinDAttenteMajJetonsOAuthSmtp::EstAtteinte(bool AArretApplication, bool) {
  // Sampled before the stop request below, so the call that asks for the stop still answers false
  // for a running service; a later call sees the end. A nil service counts as finished.
  const bool enCours = FService && FService->EnCours();
  if (AArretApplication && FArretable) {
    if (FService) FService->Arreter();
    FArretable = false;
  }
  return !enCours;
}

TStockageParametresInternet::TStockageParametresInternet(
    bool AAutoLiberation, uint8_t AGenreStrategie, uint8_t AOptions, const Ref<IInformationApplication>& AInformation,
    const Ref<IDossierSpecial>& ADossiers, const Ref<ISessionsClientsHttp>& ASessions, const Ref<IAttente>& AAttente,
    const Ref<IListePersistanceParametresApplicatif>& AListe,
    const Ref<IInfosPorteeStockageParametresMessagerie>& APortee)
    : TObjetInterfacable(AAutoLiberation),
      FGenreStrategie(AGenreStrategie),
      FOptions(AOptions),
      FPortee(APortee),
      FSessions(ASessions),
      FAttente(AAttente),
      FInformation(AInformation),
      FDossiers(ADossiers),
      FListe(AListe) {
  // Built in the body because the two strategies are declared ahead of FGenreStrategie and of the
  // references they are built from, which would still be unset in the initialiser list.
  FStrategieConfig = StrategieConfigParDefaut();
  FStrategieComptes = StrategieComptesParDefaut();
  if (GFabriqueServiceActualisationJetonsOAuthSmtp)
    FServiceActualisation = GFabriqueServiceActualisationJetonsOAuthSmtp();
}

TStockageParametresInternet::~TStockageParametresInternet() {
  if (FServiceActualisation && FServiceActualisation->EnCours()) {
    FServiceActualisation->Arreter();
    if (FAttente) {
      try {
        // Arreter was just called, hence false for AArretable: the condition merely watches for
        // the end of the running request.
        FAttente->Attendre(Ref<IConditionFinDAttente>(
                               Creer<TConditionFinDAttenteMajJetonsOAuthSmtp>(true, FServiceActualisation, false)),
                           0);
      } catch (...) {
        // A destructor lets nothing through; the service is released below all the same.
      }
    }
  }
  FServiceActualisation = nullptr;
}

Ref<IStrategieComptesExpediteur> TStockageParametresInternet::StrategieComptesParDefaut() {
  switch (FGenreStrategie) {
    case kGenreStrategieFichierParametres:
      return Ref<IStrategieComptesExpediteur>(
          Creer<TStrategieComptesExpediteurXCFG>(true, FPortee, FInformation, FDossiers, FListe));
    case kGenreStrategieRegistre:
      return Ref<IStrategieComptesExpediteur>(Creer<TStrategieComptesExpediteurRegistre>(true));
    // Another kind gives nil; such a store needs a strategy through its setter before the accounts
    // are read or written.
    default: return nullptr;
  }
}

Ref<IStrategieConfigSmtp> TStockageParametresInternet::StrategieConfigParDefaut() {
  switch (FGenreStrategie) {
    case kGenreStrategieFichierParametres:
      return Ref<IStrategieConfigSmtp>(Creer<TStrategieConfigSMTPXCFG>(true, FPortee, FInformation, FDossiers, FListe));
    case kGenreStrategieRegistre: return Ref<IStrategieConfigSmtp>(Creer<TStrategieConfigSmtpRegistre>(true));
    default: return nullptr;
  }
}

TypeParametresEmail TStockageParametresInternet::GetParametresEmail() {
  const TypeParametresSmtp parametres = LireParametresSmtp();
  // Completeness is tested before the tokens, so settings lacking both raise EAbort and not the
  // token message.
  if (parametres.ParametresIncomplets()) throw EAbort(String(RS_ParametresEnvoiEMailsIncomplets));
  if (parametres.JetonsOAuthAMettreAJour()) throw Exception(String(RS_MajNecessaireJetonsOAuthSmtp));
  TypeParametresEmail resultat;
  if (FGestionnaire) {
    resultat.MethodeEnvoiEMail = FGestionnaire->GetMethodeEnvoiEMail(parametres);
    resultat.ConvertisseurEMail = FGestionnaire->GetConvertisseurEMail(parametres);
    resultat.ProtectionEnvoi = FGestionnaire->GetProtectionEnvoi(parametres);
  }
  return resultat;
}

TypeParametresSmtp TStockageParametresInternet::LireParametresSmtp() {
  TypeParametresSmtp parametres;
  // Goes through the store's own readers, so the server-sending option and the change count apply
  // here too.
  parametres.ComptesExpediteur = LireComptesExpediteur();
  parametres.ConfigSmtp = LireConfigSmtp();
  return parametres;
}

void TStockageParametresInternet::EcrireParametresSmtp(const TypeParametresSmtp& AParametres) {
  // Two separate writes: when the accounts fail, the configuration is not touched; when the
  // configuration fails, the accounts stay written.
  FStrategieComptes->Ecrire(AParametres.ComptesExpediteur);
  EcrireConfigSmtp(AParametres.ConfigSmtp);
}

TypeInfoExpediteurSmtp TStockageParametresInternet::GetInfoExpediteur() {
  return FStrategieComptes->Lire().GetInfoExpediteur();
}

TypeComptesExpediteur TStockageParametresInternet::LireComptesExpediteur() {
  TypeComptesExpediteur comptes = FStrategieComptes->Lire();
  // Changes the returned copy, not what is stored. The options are bits: with 6 (2 + 4) the flag
  // reads false, with 2 it reads as stored.
  if (FOptions & kOptionStockageJamaisEnvoiSurServeur) comptes.EnvoyerSurLeServeur = false;
  return comptes;
}

void TStockageParametresInternet::EcrireComptesExpediteur(const TypeComptesExpediteur& AComptes) {
  FStrategieComptes->Ecrire(AComptes);
  if (FAbonne) FAbonne->ComptesExpediteurEcrits();
}

void TStockageParametresInternet::ConfigVue(const TypeConfigSmtp& AConfig) {
  // The first configuration seen takes the number from 0 to 1 whatever it holds; after that, only
  // a different one counts. Seeing A, A, B gives 1, 1, 2.
  if (FNumeroModificationConfigSmtp == 0 || !AConfig.Equals(FDerniereConfigSmtp)) {
    ++FNumeroModificationConfigSmtp;
    FDerniereConfigSmtp = AConfig.Dupliquer();
  }
}

TypeConfigSmtp TStockageParametresInternet::LireConfigSmtp() {
  TypeConfigSmtp config = FStrategieConfig->Lire();
  ConfigVue(config);
  return config;
}

void TStockageParametresInternet::EcrireConfigSmtp(const TypeConfigSmtp& AConfig) {
  FStrategieConfig->Ecrire(AConfig);
  // Counted after the write, so a write that throws leaves the number as it was.
  ConfigVue(AConfig);
}

void TStockageParametresInternet::SetStrategieComptesExpediteur(const Ref<IStrategieComptesExpediteur>& AStrategie) {
  FStrategieComptes = AStrategie ? AStrategie : StrategieComptesParDefaut();
}

void TStockageParametresInternet::SetStrategieConfigSmtp(const Ref<IStrategieConfigSmtp>& AStrategie) {
  FStrategieConfig = AStrategie ? AStrategie : StrategieConfigParDefaut();
}

uint8_t TStockageParametresInternet::MettreAJourJetonsOAuth(bool AAttendre) {
  // Without a service the field keeps its initial 0, kEtatJetonsEnvoiSurServeur.
  if (!FServiceActualisation) return FEtatMajJetonsOAuth;
  const uint8_t etat = FServiceActualisation->MettreAJourJetons(Ref<IStockageParametresInternet>(this), FSessions);
  // Kept before the wait, so GetEtatMajJetonsOAuth reports the running refresh meanwhile.
  FEtatMajJetonsOAuth = etat;
  if (AAttendre && etat == kEtatJetonsActualisationEnCours && FAttente) {
    FAttente->Attendre(
        Ref<IConditionFinDAttente>(Creer<TConditionFinDAttenteMajJetonsOAuthSmtp>(true, FServiceActualisation, true)),
        0);
    // The state in hand dates from before the wait, so the service is asked again for the outcome;
    // if it answers that a refresh is running, the wait starts over.
    return MettreAJourJetonsOAuth(true);
  }
  return etat;
}

}  // namespace orv

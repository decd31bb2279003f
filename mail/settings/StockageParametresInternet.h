// The one place through which the console reads and writes its SMTP settings and gets what it
// needs to send mail: the two storage strategies, the count of server configurations seen, the
// sending-method manager and the settings editor the application gives it, and the OAuth token
// refresh service it owns, with a blocking update of the tokens that waits through the
// application's wait service. One per process, registered in the extension dictionary.
// GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/object/Attente.h"
#include "foundation/object/ServicesApplication.h"
#include "mail/GestionnaireMethodeEnvoiEMail.h"
#include "mail/settings/StrategiesParametresSmtp.h"
#include "system/http/SessionsClientsHttp.h"

namespace orv {

class TCustomTraceur;

inline constexpr StringView RS_MajNecessaireJetonsOAuthSmtp =
    u"Les jetons OAuth pour l'envoi des e-mails doivent d'abord être actualisés.";

// Token states.
inline constexpr uint8_t kEtatJetonsEnvoiSurServeur = 0;
inline constexpr uint8_t kEtatJetonsConfigIncomplete = 1;
inline constexpr uint8_t kEtatJetonsSansOAuth = 2;
inline constexpr uint8_t kEtatJetonsValide = 3;
inline constexpr uint8_t kEtatJetonsActualisationEnCours = 4;
inline constexpr uint8_t kEtatJetonsEchecActualisation = 5;

// Options of the store.
inline constexpr uint8_t kOptionStockageEditeurOption1 = 2;         // handed to the editor as its option 1
inline constexpr uint8_t kOptionStockageJamaisEnvoiSurServeur = 4;  // EnvoyerSurLeServeur always read false

// Kinds of strategies.
inline constexpr uint8_t kGenreStrategieFichierParametres = 0;
inline constexpr uint8_t kGenreStrategieRegistre = 1;

// Bits of the editor's options.
inline constexpr uint8_t kOptionEditeurOption1 = 1;                     // the store's option 2
inline constexpr uint8_t kOptionEditeurMasquerCopieSauvegardeMail = 2;  // the keep-a-copy choice hidden

// The SMTP settings dialog, given by the screens that implement it.
class IEditeurParametresEMails : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{9C51A2E7-03B4-4D8E-A6F1-5B28E0C7D914}");
  // Shows the dialog on AParametres; true when the user confirmed, AParametres then holding the
  // new values. ATraceur may be nil; the console's editor ignores AComplement.
  virtual bool Editer(TypeParametresSmtp& AParametres, const Ref<IGestionnaireMethodeEnvoiEMail>& AGestionnaire,
                      uint8_t AOptions, TCustomTraceur* ATraceur, const Ref<IInterface>& AComplement) = 0;
  virtual bool PeutEditer() = 0;

protected:
  ~IEditeurParametresEMails() = default;
};

class IStockageParametresInternet;

// The background refresh of the OAuth access token; EnCours: a request is running.
class IServiceKerbelActualisationJetonsOAuthSmtp : public IServiceKerbel {
public:
  static constexpr Guid IID = Guid::Litteral("{6F2F6C1E-85CF-4EB5-BC6E-1D04B867370C}");
  virtual bool EnCours() = 0;
  virtual uint8_t MettreAJourJetons(const Ref<IStockageParametresInternet>& AStockage,
                                    const Ref<ISessionsClientsHttp>& ASessions) = 0;
  // No refresh is started any more.
  virtual void Arreter() = 0;

protected:
  ~IServiceKerbelActualisationJetonsOAuthSmtp() = default;
};

// How the store creates its refresh service; nil: no refresh service.
using TFabriqueServiceActualisationJetonsOAuthSmtp = Ref<IServiceKerbelActualisationJetonsOAuthSmtp> (*)();
// Replaces the process's factory, returns the previous one.
TFabriqueServiceActualisationJetonsOAuthSmtp DefinirFabriqueServiceActualisationJetonsOAuthSmtp(
    TFabriqueServiceActualisationJetonsOAuthSmtp AFabrique);

// What the accounts-write subscriber is told.
class IAbonneEcritureComptesExpediteur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D4A7E3B0-6C29-4F51-8E0A-39B1F6C2D785}");
  virtual void ComptesExpediteurEcrits() = 0;

protected:
  ~IAbonneEcritureComptesExpediteur() = default;
};

class IStockageParametresInternet : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{4A80024A-ABBA-407A-A938-2A403943EBA9}");
  virtual TypeParametresEmail GetParametresEmail() = 0;
  virtual TypeParametresSmtp LireParametresSmtp() = 0;
  virtual void EcrireParametresSmtp(const TypeParametresSmtp& AParametres) = 0;
  virtual TypeInfoExpediteurSmtp GetInfoExpediteur() = 0;
  virtual TypeComptesExpediteur LireComptesExpediteur() = 0;
  virtual void EcrireComptesExpediteur(const TypeComptesExpediteur& AComptes) = 0;
  virtual TypeConfigSmtp LireConfigSmtp() = 0;
  virtual void EcrireConfigSmtp(const TypeConfigSmtp& AConfig) = 0;
  virtual int32_t GetNumeroModificationConfigSmtp() = 0;
  virtual uint8_t GetEtatMajJetonsOAuth() = 0;
  virtual void SetStrategieComptesExpediteur(const Ref<IStrategieComptesExpediteur>& AStrategie) = 0;
  virtual void SetStrategieConfigSmtp(const Ref<IStrategieConfigSmtp>& AStrategie) = 0;
  virtual uint8_t GetOptions() = 0;
  virtual void SetAbonneEcritureComptesExpediteur(const Ref<IAbonneEcritureComptesExpediteur>& AAbonne) = 0;
  virtual Ref<IGestionnaireMethodeEnvoiEMail> GetGestionnaireMethodeEnvoiEMail() = 0;
  virtual void SetGestionnaireMethodeEnvoiEMail(const Ref<IGestionnaireMethodeEnvoiEMail>& AGestionnaire) = 0;
  virtual Ref<IEditeurParametresEMails> GetEditeurParametres() = 0;
  virtual void SetEditeurParametres(const Ref<IEditeurParametresEMails>& AEditeur) = 0;
  virtual Ref<IInterface> GetComplementEditeur() = 0;
  virtual void SetComplementEditeur(const Ref<IInterface>& AComplement) = 0;
  virtual uint8_t MettreAJourJetonsOAuth(bool AAttendre) = 0;

protected:
  ~IStockageParametresInternet() = default;
};

// The end of a wait for a running refresh; on the application's stop, asks the service to stop once.
class TConditionFinDAttenteMajJetonsOAuthSmtp : public TObjetInterfacable, public IConditionFinDAttente {
  ORV_CLASSE(TConditionFinDAttenteMajJetonsOAuthSmtp, TObjetInterfacable, IConditionFinDAttente)
public:
  TConditionFinDAttenteMajJetonsOAuthSmtp(bool AAutoLiberation,
                                          const Ref<IServiceKerbelActualisationJetonsOAuthSmtp>& AService,
                                          bool AArretable)
      : TObjetInterfacable(AAutoLiberation), FService(AService), FArretable(AArretable) {}
  bool EstAtteinte(bool AArretApplication, bool ATraitementAutorise) override;

private:
  Ref<IServiceKerbelActualisationJetonsOAuthSmtp> FService;
  bool FArretable;
};

class TStockageParametresInternet : public TObjetInterfacable, public IStockageParametresInternet {
  ORV_CLASSE(TStockageParametresInternet, TObjetInterfacable, IStockageParametresInternet)
public:
  TStockageParametresInternet(bool AAutoLiberation, uint8_t AGenreStrategie, uint8_t AOptions,
                              const Ref<IInformationApplication>& AInformation, const Ref<IDossierSpecial>& ADossiers,
                              const Ref<ISessionsClientsHttp>& ASessions, const Ref<IAttente>& AAttente,
                              const Ref<IListePersistanceParametresApplicatif>& AListe,
                              const Ref<IInfosPorteeStockageParametresMessagerie>& APortee);
  ~TStockageParametresInternet() override;

  TypeParametresEmail GetParametresEmail() override;
  TypeParametresSmtp LireParametresSmtp() override;
  void EcrireParametresSmtp(const TypeParametresSmtp& AParametres) override;
  TypeInfoExpediteurSmtp GetInfoExpediteur() override;
  TypeComptesExpediteur LireComptesExpediteur() override;
  void EcrireComptesExpediteur(const TypeComptesExpediteur& AComptes) override;
  TypeConfigSmtp LireConfigSmtp() override;
  void EcrireConfigSmtp(const TypeConfigSmtp& AConfig) override;
  int32_t GetNumeroModificationConfigSmtp() override { return FNumeroModificationConfigSmtp; }
  uint8_t GetEtatMajJetonsOAuth() override { return FEtatMajJetonsOAuth; }
  void SetStrategieComptesExpediteur(const Ref<IStrategieComptesExpediteur>& AStrategie) override;
  void SetStrategieConfigSmtp(const Ref<IStrategieConfigSmtp>& AStrategie) override;
  uint8_t GetOptions() override { return FOptions; }
  void SetAbonneEcritureComptesExpediteur(const Ref<IAbonneEcritureComptesExpediteur>& AAbonne) override {
    FAbonne = AAbonne;
  }
  Ref<IGestionnaireMethodeEnvoiEMail> GetGestionnaireMethodeEnvoiEMail() override { return FGestionnaire; }
  void SetGestionnaireMethodeEnvoiEMail(const Ref<IGestionnaireMethodeEnvoiEMail>& AGestionnaire) override {
    FGestionnaire = AGestionnaire;
  }
  Ref<IEditeurParametresEMails> GetEditeurParametres() override { return FEditeur; }
  void SetEditeurParametres(const Ref<IEditeurParametresEMails>& AEditeur) override { FEditeur = AEditeur; }
  Ref<IInterface> GetComplementEditeur() override { return FComplementEditeur; }
  void SetComplementEditeur(const Ref<IInterface>& AComplement) override { FComplementEditeur = AComplement; }
  uint8_t MettreAJourJetonsOAuth(bool AAttendre) override;

private:
  Ref<IStrategieComptesExpediteur> StrategieComptesParDefaut();
  Ref<IStrategieConfigSmtp> StrategieConfigParDefaut();
  void ConfigVue(const TypeConfigSmtp& AConfig);

  int32_t FNumeroModificationConfigSmtp = 0;
  TypeConfigSmtp FDerniereConfigSmtp;
  uint8_t FEtatMajJetonsOAuth = 0;
  Ref<IStrategieComptesExpediteur> FStrategieComptes;
  Ref<IStrategieConfigSmtp> FStrategieConfig;
  uint8_t FGenreStrategie;
  uint8_t FOptions;
  Ref<IInfosPorteeStockageParametresMessagerie> FPortee;
  Ref<ISessionsClientsHttp> FSessions;
  Ref<IAttente> FAttente;
  Ref<IServiceKerbelActualisationJetonsOAuthSmtp> FServiceActualisation;
  Ref<IAbonneEcritureComptesExpediteur> FAbonne;
  Ref<IGestionnaireMethodeEnvoiEMail> FGestionnaire;
  Ref<IEditeurParametresEMails> FEditeur;
  Ref<IInterface> FComplementEditeur;
  Ref<IInformationApplication> FInformation;
  Ref<IDossierSpecial> FDossiers;
  Ref<IListePersistanceParametresApplicatif> FListe;
};

}  // namespace orv

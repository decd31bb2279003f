// The program's connection to the machine's update service: the pipe connector and the
// interlocutor over it, the two interfaces the service calls back, the update settings and the
// identification record, whether the service is ready, the best version known for the program,
// the scheduled-update notifier and the program's own subscribers to update events. The update
// client of the application wraps it; the console in remote mode and update mode build one.
//
// GUI thread only: its calls, the service's calls and notifications (handed over by the
// communication layer from the loop), the idle reconnection and the wait for readiness (which runs
// the loop meanwhile). Nothing connects while it is built: Demarrer does, then a client that is
// not connected tries again every 30 s from the idle loop. What the service sends goes through the
// generated dispatchers, which check it against this program's descriptions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "comm/interlocutor/GestionAttenteMaxInterlocuteur.h"
#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/services/InvocateursMultiples.h"
#include "comm/services/ServiceInvocable.h"
#include "shell/miseajour/ClientsSvcMaj.h"
#include "shell/miseajour/NotificateurMajProgrammee.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/http/SessionsClientsHttp.h"

namespace orv {

// The waits of the client: for readiness, and between two reconnection attempts.
inline constexpr int64_t kDelaiAttentePretAServirMs = 3000;
inline constexpr int64_t kIntervalleReconnexionSvcMajMs = 30000;
// The setting the client's invoker factory hands to each invoker.
inline constexpr uint32_t kTypeClientInvocateursSvcMaj = 32;
// The roles of the client's interlocutor (none: the service knows its clients by their process).
inline constexpr uint32_t kRolesInterlocuteurClientSvcMaj = 0;

// The name of the system service the program runs as, for a program that may run as one.
class ISourceNomServiceNT : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7F2D4C1B-8A3E-4E59-B0D6-2C9A51E7F843}");
  virtual bool EstLanceEnTantQueService() = 0;
  virtual String GetNomServiceNT() = 0;

protected:
  ~ISourceNomServiceNT() = default;
};

// The update-service code of a product kind ("ORV"), of an application kind ("adminserveur"), and
// the suffix of a platform ("_win64"); empty outside their tables.
String CodeProduitSvcMaj(TypeProduitKerbel AProduit);
String CodeGenreApplicationSvcMaj(TypeGenreApplicationKerbel AGenre);
String SuffixePlateformeSvcMaj(TypePlateforme APlateforme);

// What the client takes from where it runs; the defaults are the machine's. Tests give a private
// folder of sockets and their own clock.
struct TEnvironnementClientSvcMaj {
  // The folder of the local pipes' sockets; the machine's when empty.
  std::string DossierTubes;
  // The tick count of the reconnection and of the wait for readiness; LireTickCount when nil.
  SourceTickCount Horloge = nullptr;
};

class TAbonneSvcMaj;
class TNotifClientSvcMaj;
class TServiceClientSvcMaj;
class TServiceReconnexionServeurSvcMaj;
class TAbonneChangementConfigHttpClientSvcMaj;

class TClientBasNiveauSvcMaj : public TObjetInterfacable, public IClientBasNiveauSvcMaj {
  ORV_CLASSE(TClientBasNiveauSvcMaj, TObjetInterfacable, IClientBasNiveauSvcMaj)
public:
  // Built auto-free. AAttenteAppels limits or shows the wait of each call to the service.
  TClientBasNiveauSvcMaj(const Ref<IInformationApplication>& AInformationApplication, const Ref<IAttente>& AAttente,
                         const Ref<IPersistanceParametresApplicatif>& APersistance,
                         const Ref<ISessionsClientsHttp>& ASessionsHttp, const TypeParamClientSvcMaj& AParamDefaut,
                         const Ref<IGestionAttenteMaxInterlocuteur>& AAttenteAppels,
                         const Ref<ISourceNomServiceNT>& ASourceNomServiceNT = nullptr,
                         TEnvironnementClientSvcMaj AEnvironnement = {});
  // Stops first (Arreter).
  ~TClientBasNiveauSvcMaj() override;

  // IClientBasNiveauSvcMaj
  Ref<IInformationApplication> GetInformationApplication() override { return FInformationApplication; }
  TypeParamClientSvcMaj GetParam() override { return FParam; }
  void SetParam(const TypeParamClientSvcMaj& AParam) override;
  bool EstConnecte() override { return FPret; }
  bool EstLanceEnModeMaj() override { return FLanceEnModeMaj; }
  TypeVersion GetMeilleureVersion() override { return FMeilleureVersion; }
  void SetMeilleureVersion(const TypeVersion& AVersion) override;
  bool GetMajProgrammeeActive() override { return FMajProgrammeeActive; }
  void SetMajProgrammeeActive(bool AActive) override;
  bool EstArretePourMaj() override { return FArretePourMaj; }
  void ChercherDerniereVersionEx(bool AForcerInterrogation, TypeVersion& AVersion) override;
  bool VersionDisponible(const TypeVersion& AVersion) override;
  void TelechargerVersion(const TypeVersion& AVersion) override;
  int32_t NombreAutresClientsDeMemeExecutable() override;
  void InstallerVersion(const TypeVersion& AVersion) override;
  bool ServiceTelechargementAccessible() override;
  bool DroitDEcrireDans(const String& ACheminUnc) override;
  String GetJournal(std::span<const String> ACategories, int32_t AIndiceJournal) override;
  bool InstallerVersionAEchoue(const TypeVersion& AVersion, int32_t AIntervalle) override;
  String LaVersionEstInstallee(const TypeVersion& AVersion) override;
  String InstallerVersionMajeure(const TypeVersion& AVersion) override;
  bool ArretPossiblePourDemandeMaj(String& ARaisonRefus) override;
  void Demarrer() override;
  void Arreter() override;
  void AttendreConnexionServiceMaj() override;
  bool MajProgrammee(TypeProduitKerbel& AProduit, TypeGenreApplicationKerbel& AGenreApp, TypeVersion& AVersion,
                     int32_t& ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj& ANatureDelai) override;
  void AjouterAbonne(const Ref<IAbonneClientSvcMaj>& AAbonne) override;
  void EnleverAbonne(const Ref<IAbonneClientSvcMaj>& AAbonne) override;

  // The record GetInfoMaj answers (its effective options as last computed), the three product
  // identifiers and the best one.
  const TypeInfoMajSvcMaj& InfoMaj() const { return FInfoMaj; }
  const std::vector<String>& IDsProduit() const { return FIDsProduit; }
  const String& MeilleurIDProduit() const { return FMeilleurIDProduit; }
  // The scheduled-update notifier; nil once stopped.
  TNotificateurMajProgrammee* Notificateur() const { return FNotificateur.get(); }
  // The interlocutor towards the service; nil once stopped.
  const Ref<IInterlocuteur>& Interlocuteur() const { return FInterlocuteur; }

  // The service's calls, as the client answers them (the companions hand them over).
  void TraiterPretAServir();
  void TraiterNouvelleVersionDisponible(const TypeVersionV1& AVersion);
  void TraiterProgressionTelechargement(int32_t ATelecharge, int32_t ATailleTotale);
  TypeInfoMajSvcMaj TraiterGetInfoMaj();
  bool TraiterArretPossiblePourMaj(String& ARaisonRefus);
  void TraiterArretPourMaj(bool& ARelancer);
  // From the interlocutor's subscriber and the HTTP configuration's.
  void TraiterConnexion(const Ref<IInterlocuteur>& AInterlocuteur);
  void TraiterDeconnexion();
  void TraiterChangementConfigHttp();
  // The connector of the interlocutor is asked to connect; nothing without interlocutor.
  void DemanderConnexion();
  uint64_t Maintenant() const { return FHorloge(); }

protected:
  virtual void SurNouvelleVersionDisponible(const TypeVersion& AVersion);
  virtual void SurProgressionTelechargement(int32_t ATelecharge, int32_t ATailleTotale);
  // AServiceDemande: the service asks for an installation (false: the program is about to ask).
  virtual bool ArretPossiblePourMaj(bool AServiceDemande, String& ARaisonRefus);

private:
  void ChargerParam(const TypeParamClientSvcMaj& AParamDefaut);
  void ConstruireInfoMaj();
  bool CalculerOptionsEffectives();
  void Replanifier();
  // The silent abort while the service is not ready (or no proxy is held).
  void VerifierPret();
  IServiceSvcMajMajeure& ServiceMajeur();
  Ref<IAbonneClientSvcMaj> Diffuseur();

  // In the declaration order of the client's state.
  TypeParamClientSvcMaj FParam;
  uint32_t FIdProcessus = 0;
  bool FLanceEnModeMaj = false;
  TypeInfoMajSvcMaj FInfoMaj;
  std::vector<String> FIDsProduit;
  String FMeilleurIDProduit;
  Ref<IInterlocuteur> FInterlocuteur;
  Ref<TAbonneSvcMaj> FAbonneInterlocuteur;
  Ref<IServiceSvcMaj> FServiceSvcMaj;
  Ref<IServiceSvcMajMajeure> FServiceSvcMajMajeure;
  bool FPret = false;
  bool FArretePourMaj = false;
  Ref<TAbonneChangementConfigHttpClientSvcMaj> FAbonneConfigHttp;
  TypeVersion FMeilleureVersion;
  bool FMeilleureVersionPrete = false;
  Ref<IInformationApplication> FInformationApplication;
  Ref<IAttente> FAttente;
  Ref<IPersistanceParametresApplicatif> FPersistance;
  Ref<ISessionsClientsHttp> FSessionsHttp;
  Ref<ISourceNomServiceNT> FSourceNomServiceNT;
  Ref<IInvocateurMultiple> FInvocateurAbonnes;
  Ref<TServiceReconnexionServeurSvcMaj> FServiceReconnexion;
  std::unique_ptr<TNotificateurMajProgrammee> FNotificateur;
  bool FMajProgrammeeActive = false;

  // The two services the client publishes, kept to cut them from the client when it stops.
  Ref<TNotifClientSvcMaj> FNotif;
  Ref<TServiceClientSvcMaj> FServiceClient;
  TEnvironnementClientSvcMaj FEnvironnement;
  SourceTickCount FHorloge;
};

// The client of the programs without windows: each call to the service waits at most the
// library's limit for interlocutor calls.
class TClientBasNiveauSvcMajNonGraphique : public TClientBasNiveauSvcMaj {
  ORV_CLASSE(TClientBasNiveauSvcMajNonGraphique, TClientBasNiveauSvcMaj)
public:
  TClientBasNiveauSvcMajNonGraphique(const Ref<IInformationApplication>& AInformationApplication,
                                     const Ref<IAttente>& AAttente,
                                     const Ref<IPersistanceParametresApplicatif>& APersistance,
                                     const Ref<ISessionsClientsHttp>& ASessionsHttp,
                                     const TypeParamClientSvcMaj& AParamDefaut,
                                     const Ref<ISourceNomServiceNT>& ASourceNomServiceNT = nullptr,
                                     TEnvironnementClientSvcMaj AEnvironnement = {});
};

// ---- Companions. Each holds a plain back reference to its client, cut by Arreter: whoever still
// holds a companion afterwards (the loop, a peer's call under way) finds it without a client.

class TCompagnonClientSvcMaj {
public:
  explicit TCompagnonClientSvcMaj(TClientBasNiveauSvcMaj& AClient) : FClient(&AClient) {}
  void Detacher() { FClient = nullptr; }

protected:
  TClientBasNiveauSvcMaj* FClient;
};

// Subscribed to the interlocutor: takes the service's proxies on connection, drops them on
// disconnection.
class TAbonneSvcMaj : public TObjetInterfacable, public IAbonneInterlocuteur, public TCompagnonClientSvcMaj {
  ORV_CLASSE(TAbonneSvcMaj, TObjetInterfacable, IAbonneInterlocuteur)
public:
  explicit TAbonneSvcMaj(TClientBasNiveauSvcMaj& AClient) : TObjetInterfacable(true), TCompagnonClientSvcMaj(AClient) {}
  void SurConnexion(const Ref<IInterlocuteur>& AInterlocuteur) override;
  void SurDeconnexion(const Ref<IInterlocuteur>&) override;
  void SurVerificationContraintesApplicatives(const Guid&, std::unique_ptr<Exception>&) override {}
  void SurAjoutIdentifiantImage(const Guid&) override {}
  void SurSuppressionIdentifiantImage(const Guid&) override {}
  void SurTrace(const String&) override {}
  void SurErreur(const Ref<IInterlocuteur>&, const String&, bool) override {}
  void SurEnvoiNotification(const Ref<IInterlocuteur>&, const Guid&, uint32_t, bool&) override {}
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}
};

// The end of the wait for readiness: met, and met for good, when the wait is asked to end, when
// the connection was lost or an error reported since its creation, when the client is ready, or
// once the deadline (3000 ms after its creation) is past.
class TConditionAttenteSvcMajPretAServir : public TObjetInterfacable,
                                           public IConditionFinDAttente,
                                           public IAbonneInterlocuteur {
  ORV_CLASSE(TConditionAttenteSvcMajPretAServir, TObjetInterfacable, IConditionFinDAttente, IAbonneInterlocuteur)
public:
  explicit TConditionAttenteSvcMajPretAServir(TClientBasNiveauSvcMaj& AClient)
      : TObjetInterfacable(true),
        FClient(AClient),
        FEcheance(AClient.Maintenant() + static_cast<uint64_t>(kDelaiAttentePretAServirMs)) {}

  bool EstAtteinte(bool AArretApplication, bool ATraitementAutorise) override;

  void SurConnexion(const Ref<IInterlocuteur>&) override {}
  void SurDeconnexion(const Ref<IInterlocuteur>&) override { FAtteinte = true; }
  void SurVerificationContraintesApplicatives(const Guid&, std::unique_ptr<Exception>&) override {}
  void SurAjoutIdentifiantImage(const Guid&) override {}
  void SurSuppressionIdentifiantImage(const Guid&) override {}
  void SurTrace(const String&) override {}
  void SurErreur(const Ref<IInterlocuteur>&, const String&, bool) override { FAtteinte = true; }
  void SurEnvoiNotification(const Ref<IInterlocuteur>&, const Guid&, uint32_t, bool&) override {}
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}

private:
  // The condition lives only within the client's wait.
  TClientBasNiveauSvcMaj& FClient;
  uint64_t FEcheance;
  bool FAtteinte = false;
};

// Receives the service's notifications; published on the interlocutor's proxy list when built.
class TNotifClientSvcMaj : public TServiceInvocable, public INotifClientSvcMaj, public TCompagnonClientSvcMaj {
  ORV_CLASSE(TNotifClientSvcMaj, TServiceInvocable, INotifClientSvcMaj)
public:
  TNotifClientSvcMaj(TListeProxiesServicesInvocables& AListe, TClientBasNiveauSvcMaj& AClient)
      : TServiceInvocable(true, AListe), TCompagnonClientSvcMaj(AClient) {}
  void PretAServir() override;
  void NouvelleVersionDisponible(const TypeVersionV1& AVersion) override;
  void ProgressionTelechargement(int32_t ATelecharge, int32_t ATailleTotale) override;

protected:
  void DeclarerProxies() override;
};

// Answers the service's calls; published on the interlocutor's proxy list when built.
class TServiceClientSvcMaj : public TServiceInvocable, public IServiceClientSvcMaj, public TCompagnonClientSvcMaj {
  ORV_CLASSE(TServiceClientSvcMaj, TServiceInvocable, IServiceClientSvcMaj)
public:
  TServiceClientSvcMaj(TListeProxiesServicesInvocables& AListe, TClientBasNiveauSvcMaj& AClient)
      : TServiceInvocable(true, AListe), TCompagnonClientSvcMaj(AClient) {}
  TypeInfoMajSvcMaj GetInfoMaj() override;
  bool ArretPossiblePourMaj(String& ARaisonRefus) override;
  void ArretPourMaj(bool& ARelancer) override;

protected:
  void DeclarerProxies() override;
};

// Periodic reconnection, from the idle loop: every 30000 ms, asks the connector to connect. Its
// due tick lets the loop sleep in between.
class TServiceReconnexionServeurSvcMaj : public TServiceKerbelNonReentrant,
                                         public IServiceKerbelEcheance,
                                         public TCompagnonClientSvcMaj {
  ORV_CLASSE(TServiceReconnexionServeurSvcMaj, TServiceKerbelNonReentrant, IServiceKerbelEcheance)
public:
  explicit TServiceReconnexionServeurSvcMaj(TClientBasNiveauSvcMaj& AClient)
      : TServiceKerbelNonReentrant(true),
        TCompagnonClientSvcMaj(AClient),
        FEcheance(AClient.Maintenant() + static_cast<uint64_t>(kIntervalleReconnexionSvcMajMs)) {}

  bool Executer() override;
  std::optional<uint64_t> ProchaineEcheanceMs() override;

private:
  uint64_t FEcheance;
};

class TAbonneChangementConfigHttpClientSvcMaj : public TObjetInterfacable,
                                                public IAbonneChangementConfigClientsHttp,
                                                public TCompagnonClientSvcMaj {
  ORV_CLASSE(TAbonneChangementConfigHttpClientSvcMaj, TObjetInterfacable, IAbonneChangementConfigClientsHttp)
public:
  explicit TAbonneChangementConfigHttpClientSvcMaj(TClientBasNiveauSvcMaj& AClient)
      : TObjetInterfacable(true), TCompagnonClientSvcMaj(AClient) {}
  void SurChangementConfig() override;
};

}  // namespace orv

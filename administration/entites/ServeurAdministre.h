// The administered server entity: one server application the console administers (a data server
// reached by the console, or the network controller). On top of the administered entity it keeps
// the server's state and shows it as a diode and a word, builds its version label, says in HTML why
// the server cannot be reached, holds the server's users' sessions, the memorised login, the
// server's subscribers, the progress windows the server opens, the server's labels, the stop of the
// server application and the check that the console may administer this server's version. How the
// entity reaches the server is its subclasses' business: this class reaches the server's services
// only through TryGetService. GUI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "administration/entites/GestionServeurAdministre.h"
#include "administration/entites/ServicesServeurAdministre.h"
#include "app/miseajour/ClientsSvcMaj.h"
#include "comm/tcp/NotifieursSession.h"
#include "foundation/object/Attente.h"
#include "system/crypto/Offuscation.h"
#include "users/sessions/GestionSessionsUtilisateurs.h"

namespace orv {

enum TypeEtatServeurAdministre : uint8_t {
  ESA_EteintSansService,  // the application does not answer, no system service installed
  ESA_EteintAvecService,  // the application does not answer, its system service is installed
  ESA_Arrete,             // the application answers, not in service
  ESA_EnService
};

// The diode (an image resource name, empty when off) and the word of a state; a server that does
// not answer is "Eteint" on this machine and "Inaccessible" elsewhere.
void DiodeEtLibelleEtat(TypeEtatServeurAdministre AEtat, bool ALocal, String& ADiode, String& ALibelle);

class TGestionServeurAdministre;

class IAbonneGestionServeurAdministre : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{65E0277A-6D48-46FE-B342-B70512BFBB2E}");
  virtual void SurSignalement(TGestionServeurAdministre* AGestion) = 0;
  virtual void SurChangementEtat(TGestionServeurAdministre* AGestion) = 0;
  virtual void SurModificationLibelles(TGestionServeurAdministre* AGestion) = 0;

protected:
  ~IAbonneGestionServeurAdministre() = default;
};

class IAbonneEvenementLoginServeurAdministre : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{09C52222-472F-46F2-9C2A-C4B98436B408}");
  virtual void SurMemorisationLogin(const TypeLoginOffusque& ALoginOffusque) = 0;
  virtual void SurServeurBaseUtilisateursPret() = 0;
  virtual void SurReussiteLogin(const TypeLoginOffusque& ALoginOffusque, const Guid& AIdSession,
                                uint32_t AIdentUtilisateur) = 0;
  // ASurVerrouillage: the entity was locked (not a plain logout).
  virtual void SurDeLogin(bool ASurVerrouillage) = 0;

protected:
  ~IAbonneEvenementLoginServeurAdministre() = default;
};

// A list of subscribers told in their order of subscription; one failing subscriber does not keep
// the others uninformed (its error is passed on once all were told).
template <class I>
class TAbonnesServeur {
public:
  void Abonner(const Ref<I>& AAbonne) { FAbonnes.push_back(AAbonne); }
  void Desabonner(const Ref<I>& AAbonne) {
    std::erase_if(FAbonnes, [&](const Ref<I>& AA) { return AA.get() == AAbonne.get(); });
  }
  template <class F>
  void Notifier(F AAppel) const {
    std::vector<Ref<I>> copie = FAbonnes;  // a subscriber may leave while told
    std::exception_ptr erreur;
    for (const Ref<I>& abonne : copie) {
      try {
        AAppel(*abonne);
      } catch (...) {
        if (!erreur) erreur = std::current_exception();
      }
    }
    if (erreur) std::rethrow_exception(erreur);
  }
  size_t Nombre() const { return FAbonnes.size(); }

private:
  std::vector<Ref<I>> FAbonnes;
};

// Ends the wait before a server application is stopped: at once when a deferred treatment is
// waiting, else once the limit (2000 ms from its creation) has gone by; true from then on.
class TConditionAttenteTraitementDiffere : public TObjetInterfacable, public IConditionFinDAttente {
  ORV_CLASSE(TConditionAttenteTraitementDiffere, TObjetInterfacable, IConditionFinDAttente)
public:
  static constexpr int64_t kDelaiMs = 2000;
  TConditionAttenteTraitementDiffere(const Ref<IGestionTraitementDiffere>& AGestion, SourceTickCount AHorloge);
  bool EstAtteinte(bool AArretApplication, bool ATraitementAutorise) override;

private:
  Ref<IGestionTraitementDiffere> FGestion;
  SourceTickCount FHorloge;
  uint64_t FLimite;
  bool FTerminee = false;
};

// Asks the update client to install the server's version once the main loop comes back to it,
// unless a newer version became the best known meanwhile.
class TTraitementDiffereMiseAJour : public TTraitementDiffere {
  ORV_CLASSE(TTraitementDiffereMiseAJour, TTraitementDiffere)
public:
  TTraitementDiffereMiseAJour(const TypeVersion& AVersion, const Ref<IClientSvcMaj>& AClientMaj, bool ACompatible);
  // Remembers whether the application terminates: nothing is installed then.
  TypeEtatTraitementDiffere GetEtatExecution(bool AApplicationTerminee) override;
  bool Executer() override;

private:
  bool FApplicationTerminee = false;
  TypeVersion FVersion;
  Ref<IClientSvcMaj> FClientMaj;
  bool FCompatible;
};

class TGestionServeurAdministre : public TEntiteAdministrable {
  ORV_CLASSE(TGestionServeurAdministre, TEntiteAdministrable)
public:
  TGestionServeurAdministre(const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                            const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                            const Ref<IInformationApplication>& AInformationApplicationConsole,
                            bool ACreationSuperAdministrateurPermise, StringView AIcone, StringView AIcone64,
                            TypeGenreApplicationKerbel AGenreApplication, const Ref<IAttente>& AAttente,
                            SourceTickCount AHorloge = nullptr);
  // Stops and lets go the sessions manager, then the entity's own destruction.
  ~TGestionServeurAdministre() override;

  // The entity's steps, then DeclarerFabriquesSessions.
  void AfterConstruction() override;

  // ---- What every kind of server adds, in this order.
  virtual void DeclarerFabriquesSessions() = 0;
  // The state while the server answers.
  virtual TypeEtatServeurAdministre GetEtatEnLigne() { return ESA_Arrete; }
  // AFormatComplet: the version label is the full one.
  virtual void GetOptionsLibelleVersion(bool& AFormatComplet, bool& AAutre) {
    AFormatComplet = true;
    AAutre = true;
  }
  virtual TypeEtatServeurAdministre GetEtat() = 0;
  virtual void GetDiodeEtLibelle(String& ADiode, String& ALibelle);
  // The server offers a proxy for that service.
  virtual bool ServiceRecense(const Guid& AGuid) = 0;
  virtual bool TryGetService(const Guid& AGuid, Ref<IInterface>& AService) = 0;
  // The update client of a remote server's application, nil when there is none.
  virtual Ref<IClientSvcMaj> ClientMiseAJour() { return nullptr; }
  // Switches the reconnection to the server on or off (nothing for a server that signals itself
  // without reconnection).
  virtual void ActiverReconnexion(bool /*AActive*/) {}

  // ---- Overrides
  void SetVerrouille(bool AVerrouille) override;
  String GetMessageInaccessible() override;

  bool EstEteint() { return GetEtat() <= ESA_EteintAvecService; }
  // The display name with four version numbers and AFormat, plus 4 for the full form.
  String GetLibelleVersion(uint32_t AFormat);
  // The server's labels changed: stored and told once when either differs.
  void SurChangementsLibelles(StringView ANom, StringView ADescriptif);
  // Chooses a tab when none is current: AIdentifiant, or the first available one when that one
  // is not; nothing on a server that is off.
  void SelectionnerOnglet(StringView AIdentifiant);
  // Stops the server application and locks the console; never raises.
  void ArreterApplication();

  // The service I of the server; raises "Service non recensé {…}" when absent.
  template <class I>
  Ref<I> GetService() {
    Ref<IInterface> service;
    if (!TryGetService(I::IID, service) || !service) LeverServiceNonRecense(I::IID);
    Ref<I> resultat = Interroger<I>(service);
    if (!resultat) LeverServiceNonRecense(I::IID);
    return resultat;
  }

  // Whether the console may administer the server described by AInfoServeur; see the .cpp.
  bool VerifierCompatibilite(const Ref<IInformationApplication>& AInfoServeur);
  String TexteIncompatibilite(IInformationApplication& AInfoServeur);
  void MettreAJourInformationApplication(const TypeVersion& AVersion, uint8_t APlateforme, uint8_t APays);
  void AppliquerInformationApplication(const Ref<IInformationApplication>& AInfo);

  TAbonnesServeur<IAbonneGestionServeurAdministre>& Abonnes() { return FAbonnes; }
  TAbonnesServeur<IAbonneEvenementLoginServeurAdministre>& AbonnesLogin() { return FAbonnesLogin; }
  const Ref<IGestionSessionsUtilisateurs>& GestionSessions() const { return FGestionSessions; }
  const String& DerniereErreur() const { return FDerniereErreur; }
  const TypeLoginOffusque& LoginMemorise() const { return FLoginMemorise; }
  void MemoriserLogin(const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse) {
    FLoginMemorise = ALogin;
    FMotDePasseMemorise = AMotDePasse;
  }
  const Ref<IInformationApplication>& InformationApplicationServeur() const { return FInformationApplicationServeur; }
  const String& LibelleActionArret() const { return FLibelleActionArret; }
  bool CreationSuperAdministrateurPermise() const { return FCreationSuperAdministrateurPermise; }

protected:
  [[noreturn]] static void LeverServiceNonRecense(const Guid& AGuid);

  TypeVersion FVersionCourte;
  uint8_t FPaysDistribution = 0;
  Ref<IAttente> FAttente;
  TypeLoginOffusque FLoginMemorise;
  TypeMotDePasseOffusque FMotDePasseMemorise;
  String FDerniereErreur;
  bool FCreationSuperAdministrateurPermise;
  Ref<INotifieurChangementSession> FNotifieurChangementSession;
  Ref<INotifieurEventImpactantSession> FNotifieurEventImpactantSession;
  Ref<IGestionSessionsUtilisateurs> FGestionSessions;
  TypeEtatServeurAdministre FEtat = ESA_EteintSansService;
  TAbonnesServeur<IAbonneGestionServeurAdministre> FAbonnes;
  String FCheminCompletExe;
  Ref<IInformationApplication> FInformationApplicationConsole;
  Ref<IInformationApplication> FInformationApplicationServeur;
  TypeLoginOffusque FDernierLogin;
  TAbonnesServeur<IAbonneEvenementLoginServeurAdministre> FAbonnesLogin;
  // The caption of the stop-application action.
  String FLibelleActionArret;
};

}  // namespace orv

// The user sessions of one server context: the application session (the process acting for
// itself), the sessions of the desktop, HTTP and API clients, and the current session on whose
// behalf the code runs. Sessions are created through the registered identity factories and
// handed the registered fillers; a closed session is frozen for a configurable lifetime (so that
// its client can come back with its reconnection token) or dropped at once when the lifetime is
// 0, as in the console. The current session is kept in a holder that other objects read without
// seeing the manager; impersonation sections switch it and give it back. Every change is told to
// the subscribers of INotifSession. Used from one thread (the one that runs the process's remote
// calls and scheduled tasks); no lock.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "comm/tcp/InterfacesGestionSessions.h"
#include "comm/tcp/NotifieursSession.h"
#include "foundation/object/KbSet.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/serialisation/Version.h"
#include "users/sessions/InterfacesSessions.h"
#include "users/sessions/TachesProgrammees.h"
#include "users/sessions/TraceurSessionsUtilisateurs.h"

namespace orv {

inline constexpr char16_t RS_SessionApplicativeUsurpee[] = u"Erreur interne ! Session applicative usurpée ?";
inline constexpr char16_t RS_AucunQuiTrouve[] = u"Aucun Qui trouvé pour cette session !";
inline constexpr char16_t RS_SessionApplicativeInvalide[] = u"Erreur. Session applicative invalide";
inline constexpr char16_t RS_SessionUtilisateurInvalide_S[] = u"Erreur. Session utilisateur %s invalide";
inline constexpr char16_t RS_RaisonCreationSession_S[] =
    u"pour TGestionSessionsUtilisateurs (suite à une création de la session %s)";
inline constexpr char16_t RS_RaisonFermetureSession_S[] =
    u"pour TGestionSessionsUtilisateurs suite à la fermeture de la session %s";
inline constexpr char16_t RS_RaisonPartageJeton_S[] =
    u"pour TGestionSessionsUtilisateurs (suite au partage du jeton %s)";
inline constexpr char16_t RS_RaisonDegelSession[] = u"Dégel de la session";

// The application session's id, and the local session id when there is no local client session.
inline constexpr Guid kIdSessionApplicative{};
// The level of an impersonation section that switched nothing.
inline constexpr int32_t kNiveauRienBascule = 2147483647;
// The profile's ModeAcces of the HTTP sessions that are listed and counted.
inline constexpr uint8_t kModeAccesListe = 4;
// The purge task: every 30 s, first 4 min after the manager's creation.
inline constexpr uint32_t kPeriodePurgeSessionsGeleesMs = 30 * 1000;
inline constexpr uint32_t kDelaiPremierePurgeSessionsGeleesMs = 4 * 60 * 1000;

// Reads and writes the current session.
class IGestionSessionCourante : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{212ED293-A281-4E8F-B336-3F102D3BCBAE}");
  virtual Ref<ISessionUtilisateur> GetSessionCourante() = 0;
  virtual void SetSessionCourante(const Ref<ISessionUtilisateur>& ASession) = 0;

protected:
  ~IGestionSessionCourante() = default;
};

class TGestionSessionCourante : public TObjetInterfacable,
                                public IAccesseurLectureSessionCourante,
                                public IGestionSessionCourante {
  ORV_CLASSE(TGestionSessionCourante, TObjetInterfacable, IAccesseurLectureSessionCourante, IGestionSessionCourante)
public:
  explicit TGestionSessionCourante(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  Ref<ISessionUtilisateur> GetSessionCourante() override { return FSession; }
  void SetSessionCourante(const Ref<ISessionUtilisateur>& ASession) override { FSession = ASession; }

private:
  Ref<ISessionUtilisateur> FSession;
};

// A new holder, with no current session.
Ref<IAccesseurLectureSessionCourante> CreerGestionSessionCourante();

// Told when a client's image identifier goes away (its connection is lost).
class IAbonneDeconnexions : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{4C19E8A3-D257-4B6F-8A31-F09E2B6D5C84}");
  virtual void SurSuppressionIdentifiantImageClient(const Guid& AIdInterlocuteur,
                                                    const Ref<IInterface>& AInterlocuteur) = 0;

protected:
  ~IAbonneDeconnexions() = default;
};

// Keeps references on client interlocutors, each with the reason it is kept; supplied by a
// server-side host (the console has none).
class IGestionDeconnexions : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{9F3D72B1-A6E4-4C08-B5D9-27E1C8A4F603}");
  virtual void AjouterReference(const Guid& AIdInterlocuteur, const Ref<IInterface>& AInterlocuteur,
                                const String& ARaison) = 0;
  virtual void RetirerReference(const Guid& AIdInterlocuteur, const Ref<IInterface>& AInterlocuteur,
                                const String& ARaison) = 0;
  virtual void Abonner(const Ref<IAbonneDeconnexions>& AAbonne) = 0;
  virtual void Desabonner(const Ref<IAbonneDeconnexions>& AAbonne) = 0;

protected:
  ~IGestionDeconnexions() = default;
};

// The key of a frozen session: the SHA-256 of the UTF-8 text of its token (braced, upper case).
TBytes CleJetonSession(const Guid& AJeton);

class TGestionSessionsUtilisateurs;

// Runs the manager's purge of expired frozen sessions from the scheduled-task service.
class TTacheAutoPurgeVieillesSessionsGelees : public TObjetInterfacable, public ITacheProgrammee {
  ORV_CLASSE(TTacheAutoPurgeVieillesSessionsGelees, TObjetInterfacable, ITacheProgrammee)
public:
  TTacheAutoPurgeVieillesSessionsGelees(bool AAutoLiberation, TGestionSessionsUtilisateurs* AGestion);
  // Registers the task with the process's service, when there is one: active at once.
  void Demarrer();
  void Executer() override;
  // Leaves the service; the manager is not called again.
  void Detacher();

private:
  TGestionSessionsUtilisateurs* FGestion;
  Ref<IServiceTachesProgrammees> FService;
};

class TGestionSessionsUtilisateurs : public TObjetInterfacable, public IGestionSessionsUtilisateurs {
  ORV_CLASSE(TGestionSessionsUtilisateurs, TObjetInterfacable, IGestionSessionsUtilisateurs)
public:
  // ADureeVieGeleesMs: how long a closed session stays frozen (0: never frozen). The
  // disconnection manager and the tracer's folder provider may be nil. Frees itself with its
  // last reference.
  TGestionSessionsUtilisateurs(const Ref<IInformationApplication>& AInformationApplication,
                               const Ref<IAccesseurLectureSessionCourante>& AGestionSessionCourante,
                               const Ref<INotifieurChangementSession>& ANotifieurSession,
                               const Ref<INotifieurEventImpactantSession>& ANotifieurEventImpactant,
                               int64_t ADureeVieGeleesMs, const Ref<IGestionDeconnexions>& AGestionDeconnexions,
                               const Ref<IFournisseurDossierTraces>& AFournisseurDossierTraces);
  ~TGestionSessionsUtilisateurs() override;

  Ref<IAccesseurLectureSessionCourante> GetAccesseurSessionCourante() override;
  Ref<ISessionUtilisateur> GetSession(const Guid& AIdSession) override;
  bool SessionExiste(const Guid& AIdSession, bool AAussiGelees) override;
  void AjouterInstanciateurQui(const Ref<IInstanciateurQui>& AInstanciateur) override;
  void AjouterRemplisseur(const Ref<IRemplisseurSessionUtilisateur>& ARemplisseur) override;
  void Vider() override;
  Ref<ISessionUtilisateur> CreerSessionApplicative() override;
  Ref<ISessionUtilisateur> CreerSessionClientExecutable(
      TypeProduitKerbel AProduit, TypeGenreApplicationKerbel AGenreApplication, const TypeVersion& AVersion,
      const String& ANomPoste, bool AConnexionDirecte, const Guid& AIdentifiantPasserelle, bool ALocale,
      const Guid& AIdSession, const Guid& AJeton, const Guid& AIdInterlocuteur, const Ref<IInterface>& AInterlocuteur,
      uint8_t AOrigine, TypeStatutConnexion AStatut, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
      uint8_t AModeAcces, uint8_t AModeLogin, bool ARendreCourante, int32_t AValeur) override;
  Ref<ISessionUtilisateur> CreerSessionClientHttp(const Guid& AIdSession, const Guid& AIdInterlocuteur,
                                                  const Ref<IInterface>& AInterlocuteur,
                                                  const TypeProfilSession& AProfil, bool ARendreCourante,
                                                  const String& ANomEspace) override;
  Ref<ISessionUtilisateur> CreerSessionApi(const Guid& AIdSession, uint8_t AGenreUtilisateur,
                                           uint32_t AIdentUtilisateur, const Ref<IInterface>& ADroitsApi) override;
  Ref<ISessionUtilisateur> CreerSessionDepuisModele(const Ref<ISessionUtilisateur>& AModele) override;
  Ref<ISessionUtilisateur> CreerSessionDepuisSessionCourante() override;
  void FermerSessionCouranteCliente() override;
  std::vector<Guid> FermerSessionsInterlocuteur(const Guid& AIdInterlocuteur, const Ref<IInterface>& AInterlocuteur,
                                                const std::vector<Ref<IActionSurSession>>& AActions,
                                                bool AForcee) override;
  void FermerSessionsClientHttp() override;
  void FermerSessionClient(const Guid& AIdSession, const Ref<IInterface>& AInterlocuteur) override;
  void FermerSessionApi(const Guid& AIdSession) override;
  Ref<ISessionUtilisateur> RendreSessionCourante(const Guid& AIdSession, bool AObligatoire) override;
  void SetSessionCourante(const Ref<ISessionUtilisateur>& ASession, int32_t ANiveau) override;
  void PartagerJeton(const Guid& AIdInterlocuteurSource, const Guid& AIdInterlocuteurCible,
                     const Ref<IInterface>& AInterlocuteurCible, const Guid& AIdSession) override;
  TypeSessionCouranteMemorisee MemoriserSessionCourante() override;
  void RestaurerSessionCourante(const TypeSessionCouranteMemorisee& ASessionMemorisee) override;
  void SignalerChargementBase() override;
  void PurgerSessionsGelees(bool AExpireesSeulement) override;
  void Arreter() override;
  Ref<ISessionUtilisateur> ChercherSession(TypeGenreSession AGenreSession, uint8_t AProduit, uint8_t AGenreApplication,
                                           uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) override;
  TypeDecompteSessions DecompterSessions() override;
  std::vector<Ref<ISessionUtilisateur>> ListerSessions(TypeGenresSession AGenres) override;
  std::vector<TypeAffichageSession> ListerSessionsAffichage(TypeFiltresAffSession AFiltres) override;
  std::vector<TypeDecompteSurveillanceSessions> DecompterSessionsSurveillance() override;
  void LibererRessourcesSessions() override;
  Ref<ISessionUtilisateur> GetSessionGeleeParJeton(const TBytes& AJetonOffusque) override;
  // Gives the frozen session of the token back only to the user it belongs to: a profile whose
  // user genre or ident differs from the session's identity leaves it frozen (nil).
  Ref<ISessionUtilisateur> DegelerSession(const Guid& AJeton, const Guid& AIdInterlocuteur,
                                          const Ref<IInterface>& AInterlocuteur, const Guid& ANouveauJeton,
                                          const TypeProfilSession& AProfil) override;

  // Impersonation sections: the level to hand to SortirSection (kNiveauRienBascule when nothing
  // was switched).
  int32_t EntrerSectionApp();
  int32_t EntrerSectionClientLocale(bool ATolererAbsenceSession);
  void SortirSection(int32_t ANiveau);
  void BasculerSurSessionApplicative();

  // What the manager holds, for its host and its tests.
  String GetNomPosteLocal() const { return FNomPosteLocal; }
  int64_t GetDureeVieGeleesMs() const { return FDureeVieGeleesMs; }
  Guid GetIdSessionLocale() const { return FIdSessionLocale; }
  int32_t NombreSessionsOuvertes() const { return static_cast<int32_t>(FSessionsOuvertes.size()); }
  int32_t NombreSessionsGelees() const { return static_cast<int32_t>(FSessionsGelees.size()); }
  bool ATachePurge() const { return FTachePurge != nullptr; }

private:
  // A frozen session, with the user of its identity as it was when it was closed.
  struct TypeSessionGelee {
    Ref<ISessionUtilisateur> Session;
    uint8_t GenreUtilisateur = 0;
    uint32_t IdentUtilisateur = 0;
  };

  Ref<ISessionUtilisateur> CreerSession(TypeGenreSession AGenre, const Guid& AIdSession, const Guid& AJeton,
                                        const Guid& AIdInterlocuteur, const Ref<IInterface>& AParametre,
                                        const TypeProfilSession& AProfil, std::vector<Ref<IInterface>> AObjetsAssocies,
                                        int32_t AValeur);
  void Memoriser(const Ref<ISessionUtilisateur>& ASession);
  Ref<ISessionUtilisateur> CreerEtEnregistrerSession(TypeGenreSession AGenre, const Guid& AIdSession,
                                                     const Guid& AJeton, const Guid& AIdInterlocuteur,
                                                     const Ref<IInterface>& AInterlocuteur,
                                                     const TypeProfilSession& AProfil, bool ALocale,
                                                     bool ARendreCourante, int32_t AValeur);
  void Fermer(const Ref<ISessionUtilisateur>& ASession, bool AForcee);
  void FermerAvecRaison(const Ref<ISessionUtilisateur>& ASession, bool AForcee, const Guid& AIdInterlocuteur,
                        const Ref<IInterface>& AInterlocuteur);
  // Closes, forced, the open sessions of one of the genres (and of that id unless null).
  void FermerSessionsGenres(TypeGenresSession AGenres, const Guid& AIdSession, bool AAvecId,
                            const Ref<IInterface>& AInterlocuteur);
  void FermerSessionApplicative();
  void FermerToutesSessions();
  Ref<ISessionUtilisateur> GetSessionApplicative();
  Ref<ISessionUtilisateur> SessionCourante();
  // A desktop session of the display list: interlocutor known, not the local session.
  bool EstClientListable(ISessionUtilisateur& ASession);
  void LibererTachePurge();
  // The broadcaster of INotifSession, asked of the notifier at each send; nil without notifier.
  Ref<INotifSession> Notifier();

  Ref<IInformationApplication> FInformationApplication;
  Ref<IAccesseurLectureSessionCourante> FAccesseurSessionCourante;
  Ref<IGestionSessionCourante> FGestionSessionCourante;
  Ref<INotifieurChangementSession> FNotifieurSession;
  Ref<INotifieurEventImpactantSession> FNotifieurEventImpactant;
  Ref<IGestionDeconnexions> FGestionDeconnexions;
  std::vector<Ref<IInstanciateurQui>> FInstanciateursQui;
  std::vector<Ref<IRemplisseurSessionUtilisateur>> FRemplisseurs;
  std::map<Guid, Ref<ISessionUtilisateur>> FSessionsOuvertes;
  std::map<TBytes, TypeSessionGelee> FSessionsGelees;
  Ref<INotifImpactSessionsUtilisateur> FAbonneEventImpactant;
  Ref<IAbonneDeconnexions> FAbonneDeconnexions;
  Guid FIdSessionLocale;
  Ref<ISessionUtilisateur> FSessionAFermer;
  String FNomPosteLocal;
  int64_t FDureeVieGeleesMs;
  Ref<ITraceurSessionsUtilisateurs> FTraceur;
  Ref<TTacheAutoPurgeVieillesSessionsGelees> FTachePurge;
};

// Runs the impersonation requests and the base-load event for its manager.
class TAbonneEventImpactantSession : public TObjetInterfacable, public INotifImpactSessionsUtilisateur {
  ORV_CLASSE(TAbonneEventImpactantSession, TObjetInterfacable, INotifImpactSessionsUtilisateur)
public:
  TAbonneEventImpactantSession(bool AAutoLiberation, TGestionSessionsUtilisateurs* AGestion)
      : TObjetInterfacable(AAutoLiberation), FGestion(AGestion) {}
  void SurEvenementImpactantSessions(TypeEventImpactantSession AEvenement) override;
  void EntrerSectionImpersonnalisationEnTantQueApp(TypeContexteImpersonnalisation& AContexte) override;
  void EntrerSectionImpersonnalisationEnTantQueClientLocale(TypeContexteImpersonnalisation& AContexte,
                                                            bool ATolererAbsenceSession) override;
  void SortirSectionImpersonnalisation(const TypeContexteImpersonnalisation& AContexte) override;
  void BasculerSurLaSessionApplicative() override;

private:
  TGestionSessionsUtilisateurs* FGestion;
};

// Lets a client's sessions go (frozen when a lifetime is set) when its connection is lost.
class TAbonneDeconnexions : public TObjetInterfacable, public IAbonneDeconnexions {
  ORV_CLASSE(TAbonneDeconnexions, TObjetInterfacable, IAbonneDeconnexions)
public:
  TAbonneDeconnexions(bool AAutoLiberation, TGestionSessionsUtilisateurs* AGestion)
      : TObjetInterfacable(AAutoLiberation), FGestion(AGestion) {}
  void SurSuppressionIdentifiantImageClient(const Guid& AIdInterlocuteur,
                                            const Ref<IInterface>& AInterlocuteur) override;

private:
  TGestionSessionsUtilisateurs* FGestion;
};

}  // namespace orv

// The contracts of the user-sessions manager that the communication layer and the database engine
// call on: the current session, saved and given back around a served call, the listings of the
// sessions and the account and exclusive-use states a served call is checked against. The users
// folder implements them (TGestionSessionsUtilisateurs).
#pragma once

#include <cstdint>
#include <vector>

#include "comm/tcp/SessionUtilisateur.h"
#include "foundation/object/KbSet.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/serialisation/Version.h"

namespace orv {

class IInstanciateurQui;
class IRemplisseurSessionUtilisateur;

// One row of the sessions list.
struct TypeAffichageSession {
  Guid IdSession;
  Guid IdInterlocuteur;
  uint32_t IdentUtilisateur = 0;
  bool ConnexionDirecte = false;
  Guid IdentifiantPasserelle;
  TDateTime HeureCreation = 0;  // local time
  String NomPoste;
  String NomEspace;
  TypeProduitKerbel GenreProduit{};
  TypeGenreApplicationKerbel GenreApplication{};
  String StrVersion;
  TypeStatutConnexion Statut{};
  uint8_t GetGenreIndividuGUC = 0;
  String StrIdentite;
};

struct TypeDecompteSessions {
  int32_t NbClientsLourd = 0;
  int32_t NbServeursHttp = 0;
  int32_t NbServicesWeb = 0;
  int32_t NbClientsEchangeData = 0;
  int32_t NbRelais = 0;
  int32_t NbServeurs = 0;
  friend bool operator==(const TypeDecompteSessions&, const TypeDecompteSessions&) = default;
};

struct TypeDecompteSurveillanceSessions {
  String Produit;
  String Espace;
  bool ClientLourd = false;
  int32_t Nombre = 0;
};

ORV_ENUMERATION(TypeFiltreAffSession, uint8_t, FAS_ClientExecutable, FAS_ClientHttp);
using TypeFiltresAffSession = KbSet<TypeFiltreAffSession, FAS_ClientExecutable, FAS_ClientHttp>;
using TypeGenresSession = KbSet<TypeGenreSession, gsApplicative, gsApi>;

struct TypeSessionCouranteMemorisee {
  Guid IdSession;
  int32_t Niveau = 0;
};

// Reads the current session.
class IAccesseurLectureSessionCourante : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{8D41B6E2-3C7A-4F19-A05E-6B92D3C48E71}");
  virtual Ref<ISessionUtilisateur> GetSessionCourante() = 0;

protected:
  ~IAccesseurLectureSessionCourante() = default;
};

// Run on each session of an interlocutor before it is closed.
class IActionSurSession : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E7A2C5D8-1B46-4F3A-9E80-5C3D1A67B92F}");
  virtual void Executer(const Ref<ISessionUtilisateur>& ASession) = 0;

protected:
  ~IActionSurSession() = default;
};

class IGestionSessionsUtilisateurs : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{59D87A08-083F-4770-AC2B-2CB3ED9982C1}");

  virtual Ref<IAccesseurLectureSessionCourante> GetAccesseurSessionCourante() = 0;
  // An open session; nil when absent. Raises for the application session's id.
  virtual Ref<ISessionUtilisateur> GetSession(const Guid& AIdSession) = 0;
  virtual bool SessionExiste(const Guid& AIdSession, bool AAussiGelees) = 0;
  virtual void AjouterInstanciateurQui(const Ref<IInstanciateurQui>& AInstanciateur) = 0;
  virtual void AjouterRemplisseur(const Ref<IRemplisseurSessionUtilisateur>& ARemplisseur) = 0;
  // Empties the sessions, the factories and the fillers, without notification.
  virtual void Vider() = 0;
  virtual Ref<ISessionUtilisateur> CreerSessionApplicative() = 0;
  virtual Ref<ISessionUtilisateur> CreerSessionClientExecutable(
      TypeProduitKerbel AProduit, TypeGenreApplicationKerbel AGenreApplication, const TypeVersion& AVersion,
      const String& ANomPoste, bool AConnexionDirecte, const Guid& AIdentifiantPasserelle, bool ALocale,
      const Guid& AIdSession, const Guid& AJeton, const Guid& AIdInterlocuteur, const Ref<IInterface>& AInterlocuteur,
      uint8_t AOrigine, TypeStatutConnexion AStatut, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
      uint8_t AModeAcces, uint8_t AModeLogin, bool ARendreCourante, int32_t AValeur) = 0;
  virtual Ref<ISessionUtilisateur> CreerSessionClientHttp(const Guid& AIdSession, const Guid& AIdInterlocuteur,
                                                          const Ref<IInterface>& AInterlocuteur,
                                                          const TypeProfilSession& AProfil, bool ARendreCourante,
                                                          const String& ANomEspace) = 0;
  // ADroitsApi: the API rights object of the session, kept as its one associated object.
  virtual Ref<ISessionUtilisateur> CreerSessionApi(const Guid& AIdSession, uint8_t AGenreUtilisateur,
                                                   uint32_t AIdentUtilisateur, const Ref<IInterface>& ADroitsApi) = 0;
  // A new session like the model, not registered.
  virtual Ref<ISessionUtilisateur> CreerSessionDepuisModele(const Ref<ISessionUtilisateur>& AModele) = 0;
  // Nil when there is no current session.
  virtual Ref<ISessionUtilisateur> CreerSessionDepuisSessionCourante() = 0;
  virtual void FermerSessionCouranteCliente() = 0;
  // The ids of the sessions closed, in the order they were found.
  virtual std::vector<Guid> FermerSessionsInterlocuteur(const Guid& AIdInterlocuteur,
                                                        const Ref<IInterface>& AInterlocuteur,
                                                        const std::vector<Ref<IActionSurSession>>& AActions,
                                                        bool AForcee) = 0;
  virtual void FermerSessionsClientHttp() = 0;
  // Closes the client sessions with that id whoever asks: the service that exposes this
  // operation checks the caller's right to it.
  virtual void FermerSessionClient(const Guid& AIdSession, const Ref<IInterface>& AInterlocuteur) = 0;
  virtual void FermerSessionApi(const Guid& AIdSession) = 0;
  virtual Ref<ISessionUtilisateur> RendreSessionCourante(const Guid& AIdSession, bool AObligatoire) = 0;
  virtual void SetSessionCourante(const Ref<ISessionUtilisateur>& ASession, int32_t ANiveau) = 0;
  virtual void PartagerJeton(const Guid& AIdInterlocuteurSource, const Guid& AIdInterlocuteurCible,
                             const Ref<IInterface>& AInterlocuteurCible, const Guid& AIdSession) = 0;
  virtual TypeSessionCouranteMemorisee MemoriserSessionCourante() = 0;
  virtual void RestaurerSessionCourante(const TypeSessionCouranteMemorisee& ASessionMemorisee) = 0;
  virtual void SignalerChargementBase() = 0;
  virtual void PurgerSessionsGelees(bool AExpireesSeulement) = 0;
  virtual void Arreter() = 0;
  virtual Ref<ISessionUtilisateur> ChercherSession(TypeGenreSession AGenreSession, uint8_t AProduit,
                                                   uint8_t AGenreApplication, uint8_t AGenreUtilisateur,
                                                   uint32_t AIdentUtilisateur) = 0;
  virtual TypeDecompteSessions DecompterSessions() = 0;
  virtual std::vector<Ref<ISessionUtilisateur>> ListerSessions(TypeGenresSession AGenres) = 0;
  virtual std::vector<TypeAffichageSession> ListerSessionsAffichage(TypeFiltresAffSession AFiltres) = 0;
  virtual std::vector<TypeDecompteSurveillanceSessions> DecompterSessionsSurveillance() = 0;
  virtual void LibererRessourcesSessions() = 0;
  // The frozen session of the obfuscated token text; it stays frozen. Nil when none, or when
  // the bytes cannot be revealed.
  virtual Ref<ISessionUtilisateur> GetSessionGeleeParJeton(const TBytes& AJetonOffusque) = 0;
  virtual Ref<ISessionUtilisateur> DegelerSession(const Guid& AJeton, const Guid& AIdInterlocuteur,
                                                  const Ref<IInterface>& AInterlocuteur, const Guid& ANouveauJeton,
                                                  const TypeProfilSession& AProfil) = 0;

protected:
  ~IGestionSessionsUtilisateurs() = default;
};

// The security of the account of a session, as a server sees it (an extension of the session).
class IGestionSecurisationCompteServeur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E70F48D6-E50B-493C-9FDA-EC5CBF136947}");
  // False while the account of the session has not completed its authentication.
  virtual bool GetCompteAuthentifie() = 0;

protected:
  ~IGestionSecurisationCompteServeur() = default;
};

// The exclusive use of a server: one client may hold the server for itself.
class IConsultationEtatModeExclusif : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{811B59A1-D00C-4E33-BED3-EB1EDBF2D2BD}");
  // The server is in exclusive use.
  virtual bool GetModeExclusifServeur() = 0;
  // This client holds the exclusive use.
  virtual bool GetModeExclusifClient() = 0;

protected:
  ~IConsultationEtatModeExclusif() = default;
};

}  // namespace orv

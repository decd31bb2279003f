// User sessions for the tests of the engine: a session with an id, the interlocutor that opened it,
// a profile and extensions; a sessions manager that keeps them by id, holds the current one (and is
// its own current-session holder), and records what it is asked ("Rendre {id}", "Restaurer {id}");
// an exclusive-use state and an account-security state set by the test. Operations the engine does
// not call answer neutral values.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "comm/tcp/InterfacesGestionSessions.h"
#include "platform/rtl/Exceptions.h"

namespace orv::test {

// A session whose state sits in public fields, so a test can set or read it directly.
// TGestionSessionsEssai::Ouvrir creates it and files it by FId. Nothing here ends a session:
// Invalider and Suspendre do nothing and EstValide stays true, so a test that needs an unknown
// session has to use an id the manager does not hold.
class TSessionEssai : public TObjetInterfacable, public ISessionUtilisateur {
  ORV_CLASSE(TSessionEssai, TObjetInterfacable, ISessionUtilisateur)
public:
  TSessionEssai(const Guid& AId, const Guid& AIdInterlocuteur, TypeStatutConnexion AStatut = AutoriseModif)
      : TObjetInterfacable(true),
        FId(AId),
        FIdInterlocuteur(AIdInterlocuteur),
        FExtensions(std::make_unique<TDictExtensionsParcourable>()) {
    // Only the status is filled in; the rest of the profile keeps the defaults of
    // TypeProfilSession until a test writes to FProfil.
    FProfil.Statut = AStatut;
  }

  void LibererRessources() override {}
  void Invalider() override {}
  void Revalider(const Guid&, const Guid&, const TypeProfilSession&) override {}
  void ReprendreRemplissage() override {}
  TypeGenreSession GetGenre() override { return gsClientExecutable; }
  Guid GetId() override { return FId; }
  Guid GetIdInterlocuteur() override { return FIdInterlocuteur; }
  // Moving a session to another interlocutor needs no change in the manager, whose map is keyed by
  // the session id.
  void SetIdInterlocuteur(const Guid& AIdInterlocuteur) override { FIdInterlocuteur = AIdInterlocuteur; }
  TDateTime GetHeureCreation() override { return 0; }
  bool EstGeleeAvant(int64_t) override { return false; }
  int32_t GetValeur() override { return 0; }
  bool EstValide() override { return true; }
  void Suspendre() override {}
  // The pointer is to a member, so it must not outlive the session.
  TQui* GetQui() override { return &FQui; }
  void AjouterExtension(const Guid& AGuid, const Ref<IInterface>& AExtension) override {
    FExtensions->AjouterExtension(AGuid, AExtension);
  }
  // Context extensions are dropped, unlike those given to AjouterExtension: GetExtensionsContexte
  // answers null and TryGetExtension searches FExtensions alone.
  void AjouterExtensionContexte(const Guid&, const Ref<IInterface>&) override {}
  void SupprimerExtensionContexte(const Guid&) override {}
  TDictExtensionsParcourable* GetExtensions() override { return FExtensions.get(); }
  TDictExtensionsParcourable* GetExtensionsContexte() override { return nullptr; }
  void ViderExtensionsContexte() override {}
  bool GetInformations(Guid&, Ref<IInterface>&) override { return false; }
  // Returned by value: changing the result leaves the session as it was.
  TypeProfilSession GetProfil() override { return FProfil; }
  std::vector<Ref<IInterface>> GetObjetsAssocies() override { return {}; }
  Guid GetJeton() override { return {}; }
  Ref<ISessionUtilisateur> DepilerSession() override { return nullptr; }
  void EmpilerSession(const Ref<ISessionUtilisateur>&) override {}
  int32_t GetNiveauImpersonnalisation() override { return 0; }
  int64_t ActualiserHeure() override { return 0; }
  bool ConnaitExtension(const Guid& AGuid) override { return FExtensions->Connait(AGuid); }
  bool TryGetExtension(const Guid& AGuid, Ref<IInterface>& AExtension) override {
    // Starts null so that a lookup that writes nothing ends as an empty AExtension and false. The
    // answer comes from the pointer obtained, not from the result of TryGetNonType.
    void* extension = nullptr;
    FExtensions->TryGetNonType(AGuid, &extension);
    // A static_cast from void* adjusts no address, so the dictionary has to supply exactly an
    // IInterface pointer.
    AExtension = Ref<IInterface>::Adopter(static_cast<IInterface*>(extension));
    return AExtension != nullptr;
  }

  // Also the key in the manager's FSessions; changing it after Ouvrir would leave the session
  // filed under its old id.
  Guid FId;
  Guid FIdInterlocuteur;
  TypeProfilSession FProfil;
  TQuiAdminServeur FQui{1};
  // Owned by the session; GetExtensions lends the raw pointer.
  std::unique_ptr<TDictExtensionsParcourable> FExtensions;
};

// Registered sessions live in FSessions, while FCourante and FNiveau describe the current one
// separately. RendreSessionCourante and RestaurerSessionCourante find a session by id, then go
// through SetSessionCourante. A caller takes MemoriserSessionCourante first, makes its session
// current, and restores the memorised value at the end.
class TGestionSessionsEssai : public TObjetInterfacable,
                              public IGestionSessionsUtilisateurs,
                              public IAccesseurLectureSessionCourante {
  ORV_CLASSE(TGestionSessionsEssai, TObjetInterfacable, IGestionSessionsUtilisateurs, IAccesseurLectureSessionCourante)
public:
  TGestionSessionsEssai() : TObjetInterfacable(true) {}

  // A new session of that interlocutor, registered.
  Ref<TSessionEssai> Ouvrir(const Guid& AIdInterlocuteur, TypeStatutConnexion AStatut = AutoriseModif) {
    // The new session does not become current; that takes RendreSessionCourante or
    // SetSessionCourante.
    Ref<TSessionEssai> session = Creer<TSessionEssai>(CreateGUID(), AIdInterlocuteur, AStatut);
    FSessions[session->FId] = session;
    return session;
  }
  // Gives a default Guid when no session is current, which is what MemoriserSessionCourante then
  // stores.
  Guid IdCourante() const { return FCourante ? FCourante->GetId() : Guid(); }

  // IAccesseurLectureSessionCourante
  Ref<ISessionUtilisateur> GetSessionCourante() override { return FCourante; }

  // IGestionSessionsUtilisateurs
  Ref<IAccesseurLectureSessionCourante> GetAccesseurSessionCourante() override {
    // The manager hands out itself, so a holder of this accessor sees later changes of the current
    // session.
    return Ref<IAccesseurLectureSessionCourante>(static_cast<IAccesseurLectureSessionCourante*>(this));
  }
  // An unknown id gives null, without an exception or a journal entry; RendreSessionCourante
  // decides whether that is an error.
  Ref<ISessionUtilisateur> GetSession(const Guid& AIdSession) override {
    auto i = FSessions.find(AIdSession);
    return i == FSessions.end() ? nullptr : Ref<ISessionUtilisateur>(i->second);
  }
  bool SessionExiste(const Guid& AIdSession, bool) override { return FSessions.contains(AIdSession); }
  void AjouterInstanciateurQui(const Ref<IInstanciateurQui>&) override {}
  void AjouterRemplisseur(const Ref<IRemplisseurSessionUtilisateur>&) override {}
  // Empties the register only: a current session stays in FCourante, though GetSession no longer
  // finds it.
  void Vider() override { FSessions.clear(); }
  // The creation methods answer null and register nothing; a test gets its sessions from Ouvrir.
  Ref<ISessionUtilisateur> CreerSessionApplicative() override { return nullptr; }
  Ref<ISessionUtilisateur> CreerSessionClientExecutable(TypeProduitKerbel, TypeGenreApplicationKerbel,
                                                        const TypeVersion&, const String&, bool, const Guid&, bool,
                                                        const Guid&, const Guid&, const Guid&, const Ref<IInterface>&,
                                                        uint8_t, TypeStatutConnexion, uint8_t, uint32_t, uint8_t,
                                                        uint8_t, bool, int32_t) override {
    return nullptr;
  }
  Ref<ISessionUtilisateur> CreerSessionClientHttp(const Guid&, const Guid&, const Ref<IInterface>&,
                                                  const TypeProfilSession&, bool, const String&) override {
    return nullptr;
  }
  Ref<ISessionUtilisateur> CreerSessionApi(const Guid&, uint8_t, uint32_t, const Ref<IInterface>&) override {
    return nullptr;
  }
  Ref<ISessionUtilisateur> CreerSessionDepuisModele(const Ref<ISessionUtilisateur>&) override { return nullptr; }
  Ref<ISessionUtilisateur> CreerSessionDepuisSessionCourante() override { return nullptr; }
  void FermerSessionCouranteCliente() override {}
  // Closing removes nothing from FSessions, and the empty list reports no session as closed.
  std::vector<Guid> FermerSessionsInterlocuteur(const Guid&, const Ref<IInterface>&,
                                                const std::vector<Ref<IActionSurSession>>&, bool) override {
    return {};
  }
  void FermerSessionsClientHttp() override {}
  void FermerSessionClient(const Guid&, const Ref<IInterface>&) override {}
  void FermerSessionApi(const Guid&) override {}
  // Raises "session invalide" for an unknown id when AObligatoire.
  Ref<ISessionUtilisateur> RendreSessionCourante(const Guid& AIdSession, bool AObligatoire) override {
    // Noted before the lookup, so a refused id appears in the journal too.
    FJournal.push_back(u"Rendre " + AIdSession.ToString());
    Ref<ISessionUtilisateur> session = GetSession(AIdSession);
    // Thrown before any change, so the current session and its level stay as they were. When
    // AObligatoire is false, an unknown id leaves no current session but still raises the level.
    if (!session && AObligatoire) throw Exception(u"session invalide");
    SetSessionCourante(session, FNiveau + 1);
    return session;
  }
  // Replaces the current session and level without stacking the old ones, and writes nothing to
  // the journal.
  void SetSessionCourante(const Ref<ISessionUtilisateur>& ASession, int32_t ANiveau) override {
    FCourante = ASession;
    FNiveau = ANiveau;
  }
  void PartagerJeton(const Guid&, const Guid&, const Ref<IInterface>&, const Guid&) override {}
  // Keeps the id, not a reference. From the initial state it gives a default Guid and level 0;
  // after RendreSessionCourante on session A the state is A at level 1, and restoring the first
  // value brings back no session at level 0.
  TypeSessionCouranteMemorisee MemoriserSessionCourante() override { return {IdCourante(), FNiveau}; }
  void RestaurerSessionCourante(const TypeSessionCouranteMemorisee& ASessionMemorisee) override {
    FJournal.push_back(u"Restaurer " + ASessionMemorisee.IdSession.ToString());
    // The session is looked up again by id, so one that has left FSessions meanwhile is restored
    // as no session, with the memorised level.
    SetSessionCourante(GetSession(ASessionMemorisee.IdSession), ASessionMemorisee.Niveau);
  }
  void SignalerChargementBase() override {}
  void PurgerSessionsGelees(bool) override {}
  void Arreter() override {}
  Ref<ISessionUtilisateur> ChercherSession(TypeGenreSession, uint8_t, uint8_t, uint8_t, uint32_t) override {
    return nullptr;
  }
  TypeDecompteSessions DecompterSessions() override { return {}; }
  std::vector<Ref<ISessionUtilisateur>> ListerSessions(TypeGenresSession) override { return {}; }
  std::vector<TypeAffichageSession> ListerSessionsAffichage(TypeFiltresAffSession) override { return {}; }
  std::vector<TypeDecompteSurveillanceSessions> DecompterSessionsSurveillance() override { return {}; }
  void LibererRessourcesSessions() override {}
  Ref<ISessionUtilisateur> GetSessionGeleeParJeton(const TBytes&) override { return nullptr; }
  Ref<ISessionUtilisateur> DegelerSession(const Guid&, const Guid&, const Ref<IInterface>&, const Guid&,
                                          const TypeProfilSession&) override {
    return nullptr;
  }

  std::map<Guid, Ref<TSessionEssai>> FSessions;
  Ref<ISessionUtilisateur> FCourante;
  int32_t FNiveau = 0;
  // Entries stay in call order and accumulate; a test that wants only the latest calls has to
  // clear it.
  std::vector<String> FJournal;
};

// Two independent flags, read at each query, so a test can switch either one between two calls.
class TEtatModeExclusifEssai : public TObjetInterfacable, public IConsultationEtatModeExclusif {
  ORV_CLASSE(TEtatModeExclusifEssai, TObjetInterfacable, IConsultationEtatModeExclusif)
public:
  TEtatModeExclusifEssai() : TObjetInterfacable(true) {}
  bool GetModeExclusifServeur() override { return FServeur; }
  bool GetModeExclusifClient() override { return FClient; }
  bool FServeur = false;
  bool FClient = false;
};

class TSecurisationCompteEssai : public TObjetInterfacable, public IGestionSecurisationCompteServeur {
  ORV_CLASSE(TSecurisationCompteEssai, TObjetInterfacable, IGestionSecurisationCompteServeur)
public:
  explicit TSecurisationCompteEssai(bool AAuthentifie) : TObjetInterfacable(true), FAuthentifie(AAuthentifie) {}
  bool GetCompteAuthentifie() override { return FAuthentifie; }
  // Set by the constructor, and public so that a test can change the answer later.
  bool FAuthentifie;
};

}  // namespace orv::test

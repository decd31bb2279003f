/*
 * Manages the life of user sessions, held in two maps: open sessions by id and frozen ones by a
 * hash of their token. A creation picks an identity through the registered instantiators, builds
 * the session, then Memoriser puts it among the open ones. Closing moves it to the frozen map or
 * drops it, DegelerSession brings it back, and the purge removes those frozen too long.
 * SetSessionCourante is the common path for changing the current session and also finishes a close
 * postponed because the session was current. Instantiators must be registered before a session is
 * created, and Arreter closes everything in a fixed order.
 */
#include "users/sessions/GestionSessionsUtilisateurs.h"

#include <utility>

#include "foundation/properties/InformationsSessionApplication.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/win/Poste.h"
#include "system/crypto/Hachage.h"
#include "system/crypto/Offuscation.h"
#include "users/sessions/InformationsSession.h"
#include "users/sessions/SessionUtilisateur.h"

namespace orv {

namespace {

constexpr StringView kNomPosteLocalAffiche = u"localhost";

// Application and API sessions are not clients here, so FermerSessionsInterlocuteur passes them
// by.
bool EstGenreClient(TypeGenreSession AGenre) { return AGenre == gsClientExecutable || AGenre == gsClientHttp; }

// The information extension of the session, typed; raises when the session has none.
template <class I>
Ref<I> InformationsGestionSessions(ISessionUtilisateur& ASession) {
  Guid guid;
  Ref<IInterface> informations;
  ASession.GetInformations(guid, informations);
  return Interroger<I>(informations);
}

}  // namespace

// Frozen sessions are filed under the SHA-256 of the token's text, so the map keys do not contain
// the token. Storing, thawing and searching must all hash the same text, or a frozen session is no
// longer found.
TBytes CleJetonSession(const Guid& AJeton) { return CalculerSha256Chaine(AJeton.ToString()); }

Ref<IAccesseurLectureSessionCourante> CreerGestionSessionCourante() {
  return Ref<IAccesseurLectureSessionCourante>(Creer<TGestionSessionCourante>(true));
}

// ---- Purge task

TTacheAutoPurgeVieillesSessionsGelees::TTacheAutoPurgeVieillesSessionsGelees(bool AAutoLiberation,
                                                                             TGestionSessionsUtilisateurs* AGestion)
    : TObjetInterfacable(AAutoLiberation), FGestion(AGestion) {}

// Takes a Ref on this, so the manager first stores the task in FTachePurge and only then calls it.
// Without a scheduling service nothing is registered, and expired sessions go when a session is
// created or a frozen one is looked up.
void TTacheAutoPurgeVieillesSessionsGelees::Demarrer() {
  FService = GetServiceTachesProgrammees();
  if (FService)
    FService->AjouterTache(Ref<ITacheProgrammee>(this), kPeriodePurgeSessionsGeleesMs,
                           kDelaiPremierePurgeSessionsGeleesMs, true);
}

void TTacheAutoPurgeVieillesSessionsGelees::Executer() {
  // FGestion is null once Detacher has run, so an execution that comes later does nothing.
  if (FGestion) FGestion->PurgerSessionsGelees(true);
}

void TTacheAutoPurgeVieillesSessionsGelees::Detacher() {
  // The link to the manager is cut before the task is withdrawn. The exchange empties FService, so
  // a second call withdraws nothing.
  FGestion = nullptr;
  if (const auto service = std::exchange(FService, nullptr)) service->RetirerTache(Ref<ITacheProgrammee>(this));
}

// ---- Subscribers

void TAbonneEventImpactantSession::SurEvenementImpactantSessions(TypeEventImpactantSession AEvenement) {
  if (AEvenement == EIS_ChargementBase) FGestion->SignalerChargementBase();
}

void TAbonneEventImpactantSession::EntrerSectionImpersonnalisationEnTantQueApp(
    TypeContexteImpersonnalisation& AContexte) {
  // The returned level travels in the caller's context and must come back unchanged to
  // SortirSectionImpersonnalisation, which uses it to undo the switch.
  AContexte.NiveauImpersonnalisation = FGestion->EntrerSectionApp();
}

void TAbonneEventImpactantSession::EntrerSectionImpersonnalisationEnTantQueClientLocale(
    TypeContexteImpersonnalisation& AContexte, bool ATolererAbsenceSession) {
  AContexte.NiveauImpersonnalisation = FGestion->EntrerSectionClientLocale(ATolererAbsenceSession);
}

void TAbonneEventImpactantSession::SortirSectionImpersonnalisation(const TypeContexteImpersonnalisation& AContexte) {
  FGestion->SortirSection(AContexte.NiveauImpersonnalisation);
}

// No context is filled, because nothing is pushed: this switch has no matching exit.
void TAbonneEventImpactantSession::BasculerSurLaSessionApplicative() { FGestion->BasculerSurSessionApplicative(); }

void TAbonneDeconnexions::SurSuppressionIdentifiantImageClient(const Guid& AIdInterlocuteur,
                                                               const Ref<IInterface>& AInterlocuteur) {
  // Closes without forcing, so with a nonzero frozen lifetime the client can come back with its
  // token and find its session again.
  FGestion->FermerSessionsInterlocuteur(AIdInterlocuteur, AInterlocuteur, {}, false);
}

// ---- Manager: creation and destruction

TGestionSessionsUtilisateurs::TGestionSessionsUtilisateurs(
    const Ref<IInformationApplication>& AInformationApplication,
    const Ref<IAccesseurLectureSessionCourante>& AGestionSessionCourante,
    const Ref<INotifieurChangementSession>& ANotifieurSession,
    const Ref<INotifieurEventImpactantSession>& ANotifieurEventImpactant, int64_t ADureeVieGeleesMs,
    const Ref<IGestionDeconnexions>& AGestionDeconnexions,
    const Ref<IFournisseurDossierTraces>& AFournisseurDossierTraces)
    : TObjetInterfacable(true),
      FInformationApplication(AInformationApplication),
      FAccesseurSessionCourante(AGestionSessionCourante),
      FGestionSessionCourante(Interroger<IGestionSessionCourante>(AGestionSessionCourante)),
      FNotifieurSession(ANotifieurSession),
      FNotifieurEventImpactant(ANotifieurEventImpactant),
      FGestionDeconnexions(AGestionDeconnexions),
      FNomPosteLocal(NomDnsCompletPoste()),
      FDureeVieGeleesMs(ADureeVieGeleesMs) {
  if (AFournisseurDossierTraces) {
    const auto traceur = Creer<TTraceurSessionsUtilisateurs>(AFournisseurDossierTraces);
    traceur->ModifierActif(OptionsCommunProduits().TracesSessionsUtilisateurs);
    FTraceur = Ref<ITraceurSessionsUtilisateurs>(traceur);
    // The tracer is set on the session class and so is shared by its sessions, which is why the
    // destructor checks whose tracer is in place before removing it.
    TSessionUtilisateur::SetTraceur(FTraceur);
  }
  if (FGestionDeconnexions) {
    // The subscribers keep a plain pointer to this manager, so they must be withdrawn before it
    // goes; the destructor does it for both.
    FAbonneDeconnexions = Ref<IAbonneDeconnexions>(Creer<TAbonneDeconnexions>(true, this));
    FGestionDeconnexions->Abonner(FAbonneDeconnexions);
  }
  if (FNotifieurEventImpactant) {
    FAbonneEventImpactant = Ref<INotifImpactSessionsUtilisateur>(Creer<TAbonneEventImpactantSession>(true, this));
    FNotifieurEventImpactant->GetInvocateurNotifImpactSessions()->Ajouter(Ref<IInterface>(FAbonneEventImpactant),
                                                                          false);
  }
  // The application session's id stands for "no local client session"; Fermer puts it back when
  // the local session closes.
  FIdSessionLocale = kIdSessionApplicative;
  // With a lifetime of 0 Fermer keeps no frozen session, so there would be nothing for the task to
  // purge.
  if (FDureeVieGeleesMs > 0) {
    FTachePurge = Creer<TTacheAutoPurgeVieillesSessionsGelees>(true, this);
    FTachePurge->Demarrer();
  }
}

TGestionSessionsUtilisateurs::~TGestionSessionsUtilisateurs() {
  try {
    // The service must not run the task on a manager that is gone.
    LibererTachePurge();
    if (FNotifieurEventImpactant && FAbonneEventImpactant)
      FNotifieurEventImpactant->GetInvocateurNotifImpactSessions()->Retirer(Ref<IInterface>(FAbonneEventImpactant));
    // The maps are emptied without going through Fermer, so no closing notification goes out from
    // here. Arreter is the path that closes sessions one by one and notifies.
    FInstanciateursQui.clear();
    FRemplisseurs.clear();
    FSessionsOuvertes.clear();
    FSessionsGelees.clear();
    if (FGestionDeconnexions && FAbonneDeconnexions) FGestionDeconnexions->Desabonner(FAbonneDeconnexions);
    // Another manager may have installed its own tracer since; only the one set by this manager is
    // removed.
    if (FTraceur && TSessionUtilisateur::GetTraceur().get() == FTraceur.get()) TSessionUtilisateur::SetTraceur(nullptr);
  } catch (const std::exception&) {
    // A destructor cannot report it: the manager goes all the same.
  }
}

void TGestionSessionsUtilisateurs::LibererTachePurge() {
  // The field is emptied before Detacher is called, so Arreter followed by the destructor detaches
  // the task once.
  if (const auto tache = std::exchange(FTachePurge, nullptr)) tache->Detacher();
}

Ref<INotifSession> TGestionSessionsUtilisateurs::Notifier() {
  // Null when the manager was built without a notifier; the callers test the result before using
  // it.
  if (!FNotifieurSession) return nullptr;
  return Interroger<INotifSession>(FNotifieurSession->GetInvocateurNotifSession()->GetDiffuseur());
}

Ref<ISessionUtilisateur> TGestionSessionsUtilisateurs::SessionCourante() {
  return FAccesseurSessionCourante ? FAccesseurSessionCourante->GetSessionCourante() : nullptr;
}

Ref<ISessionUtilisateur> TGestionSessionsUtilisateurs::GetSessionApplicative() {
  // Searches the map directly, since GetSession refuses this id.
  const auto trouvee = FSessionsOuvertes.find(kIdSessionApplicative);
  return trouvee == FSessionsOuvertes.end() ? nullptr : trouvee->second;
}

// ---- Lookups and registrations

Ref<IAccesseurLectureSessionCourante> TGestionSessionsUtilisateurs::GetAccesseurSessionCourante() {
  return FAccesseurSessionCourante;
}

Ref<ISessionUtilisateur> TGestionSessionsUtilisateurs::GetSession(const Guid& AIdSession) {
  // The application session cannot be obtained by giving its id: this raises even if that session
  // is open. An unknown id merely gives null.
  if (AIdSession == kIdSessionApplicative) throw Exception(RS_SessionApplicativeUsurpee);
  const auto trouvee = FSessionsOuvertes.find(AIdSession);
  return trouvee == FSessionsOuvertes.end() ? nullptr : trouvee->second;
}

bool TGestionSessionsUtilisateurs::SessionExiste(const Guid& AIdSession, bool AAussiGelees) {
  if (FSessionsOuvertes.contains(AIdSession)) return true;
  if (AAussiGelees) {
    // Frozen sessions are filed by token hash, not by id, so finding one by id means going through
    // them.
    for (const auto& [cle, gelee] : FSessionsGelees) {
      if (gelee.Session->GetId() == AIdSession) return true;
    }
  }
  return false;
}

void TGestionSessionsUtilisateurs::AjouterInstanciateurQui(const Ref<IInstanciateurQui>& AInstanciateur) {
  FInstanciateursQui.push_back(AInstanciateur);
}

void TGestionSessionsUtilisateurs::AjouterRemplisseur(const Ref<IRemplisseurSessionUtilisateur>& ARemplisseur) {
  FRemplisseurs.push_back(ARemplisseur);
}

void TGestionSessionsUtilisateurs::Vider() {
  // Drops sessions without closing or notifying them. The instantiators go too, so CreerSession
  // raises RS_AucunQuiTrouve until new ones are registered.
  FSessionsOuvertes.clear();
  FSessionsGelees.clear();
  FInstanciateursQui.clear();
  FRemplisseurs.clear();
}

// ---- Creation

Ref<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSession(TypeGenreSession AGenre, const Guid& AIdSession,
                                                                    const Guid& AJeton, const Guid& AIdInterlocuteur,
                                                                    const Ref<IInterface>& AParametre,
                                                                    const TypeProfilSession& AProfil,
                                                                    std::vector<Ref<IInterface>> AObjetsAssocies,
                                                                    int32_t AValeur) {
  // Each creation also clears the expired frozen sessions, which covers the case where no
  // scheduled task runs.
  PurgerSessionsGelees(true);
  std::unique_ptr<TQui> qui;
  bool accepte = false;
  // The first instantiator that accepts wins, so registration order matters when two of them
  // accept the same user.
  for (const auto& instanciateur : FInstanciateursQui) {
    if (instanciateur->Accepte(AGenre, AIdSession, AParametre, AProfil.GenreUtilisateur, AProfil.IdentUtilisateur)) {
      qui = instanciateur->CreerQui(AGenre, AIdSession, AParametre, AProfil.GenreUtilisateur, AProfil.IdentUtilisateur,
                                    AValeur);
      // Acceptance is noted apart from the identity: an instantiator may accept and yet return a
      // null one, which is not an error here. Code that reads GetQui therefore tests it for null.
      accepte = true;
      break;
    }
  }
  if (!accepte) throw Exception(RS_AucunQuiTrouve);
  const Ref<ISessionUtilisateur> session(Creer<TSessionUtilisateur>(true, AGenre, AIdSession, AJeton,
                                                                    std::move(AObjetsAssocies), AIdInterlocuteur,
                                                                    std::move(qui), AProfil, FRemplisseurs, AValeur));
  // Listeners hear of the session before Memoriser files it, so at this point GetSession does not
  // find it yet.
  if (const auto notifier = Notifier()) notifier->NouvelleSession(session);
  return session;
}

void TGestionSessionsUtilisateurs::Memoriser(const Ref<ISessionUtilisateur>& ASession) {
  const Guid id = ASession->GetId();
  if (const auto ancienne = FSessionsOuvertes.find(id); ancienne != FSessionsOuvertes.end()) {
    // This copy keeps the old session alive while Fermer erases its entry. If the old session is
    // current, Fermer only postpones, and the new session takes its place in the map meanwhile.
    const Ref<ISessionUtilisateur> session = ancienne->second;
    Fermer(session, true);
  }
  // A token must lead to one session only, so a frozen session under the same token is discarded
  // in favour of the new one.
  FSessionsGelees.erase(CleJetonSession(ASession->GetJeton()));
  FSessionsOuvertes[id] = ASession;
  if (FTraceur) FTraceur->TracerSessionMemorisee(id, NombreSessionsOuvertes(), NombreSessionsGelees());
}

Ref<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerEtEnregistrerSession(
    TypeGenreSession AGenre, const Guid& AIdSession, const Guid& AJeton, const Guid& AIdInterlocuteur,
    const Ref<IInterface>& AInterlocuteur, const TypeProfilSession& AProfil, bool ALocale, bool ARendreCourante,
    int32_t AValeur) {
  const auto session = CreerSession(AGenre, AIdSession, AJeton, AIdInterlocuteur, nullptr, AProfil, {}, AValeur);
  if (ALocale) {
    // From here on EntrerSectionClientLocale switches to this id, and the client lists and counts
    // leave the session out.
    if (FTraceur) FTraceur->TracerSessionLocale(AIdSession);
    FIdSessionLocale = AIdSession;
  }
  Memoriser(session);
  // Ties the session to its interlocutor, with a reason naming the session; FermerAvecRaison
  // withdraws the reference with the matching closing reason.
  if (FGestionDeconnexions && AInterlocuteur)
    FGestionDeconnexions->AjouterReference(AIdInterlocuteur, AInterlocuteur,
                                           Format(RS_RaisonCreationSession_S, {AIdSession.ToString()}));
  // Level 0 makes SetSessionCourante empty the context extensions of the session that was current.
  if (ARendreCourante) SetSessionCourante(session, 0);
  return session;
}

Ref<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSessionApplicative() {
  // Origin 3, user genre 0, ident 0 and access mode 0: a registered instantiator has to accept
  // gsApplicative with these values, or the creation raises.
  const TypeProfilSession profil(3, TypeStatutConnexion{}, 0, 0, 0);
  const auto session = CreerSession(gsApplicative, kIdSessionApplicative, CreateGUID(), Guid{}, nullptr, profil, {}, 0);
  session->AjouterExtension(IInformationsSessionApplicative::IID,
                            Ref<IInterface>(Ref<IInformationsSessionApplicative>(Creer<TInformationsSessionApplicative>(
                                true, FInformationApplication->GetProduit(), FInformationApplication->GetGenre(),
                                FInformationApplication->GetVersion()))));
  // The information is attached before the session is filed and made current, so a listener to the
  // change of current session can already read it.
  Memoriser(session);
  SetSessionCourante(session, 0);
  return session;
}

Ref<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSessionClientExecutable(
    TypeProduitKerbel AProduit, TypeGenreApplicationKerbel AGenreApplication, const TypeVersion& AVersion,
    const String& ANomPoste, bool AConnexionDirecte, const Guid& AIdentifiantPasserelle, bool ALocale,
    const Guid& AIdSession, const Guid& AJeton, const Guid& AIdInterlocuteur, const Ref<IInterface>& AInterlocuteur,
    uint8_t AOrigine, TypeStatutConnexion AStatut, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
    uint8_t AModeAcces, uint8_t AModeLogin, bool ARendreCourante, int32_t AValeur) {
  const TypeProfilSession profil(AOrigine, AStatut, AGenreUtilisateur, AIdentUtilisateur, AModeAcces);
  // A frozen session of the same user is returned as it is: it keeps its former id, and
  // AIdSession, ALocale and ARendreCourante play no part on this path.
  if (auto degelee = DegelerSession(AJeton, AIdInterlocuteur, AInterlocuteur, AJeton, profil)) return degelee;
  // The token of another user's frozen session is not shared: the new session draws its own, and
  // the frozen one stays under its key.
  const Guid jeton = FSessionsGelees.contains(CleJetonSession(AJeton)) ? Guid{} : AJeton;
  const auto session = CreerEtEnregistrerSession(gsClientExecutable, AIdSession, jeton, AIdInterlocuteur,
                                                 AInterlocuteur, profil, ALocale, ARendreCourante, AValeur);
  // The comparison is with the full DNS name of this machine, so a client giving exactly that name
  // is shown as localhost and other names stay as received.
  const String nomPoste = ANomPoste == FNomPosteLocal ? String(kNomPosteLocalAffiche) : ANomPoste;
  session->AjouterExtension(
      IInformationsSessionClientExecutable::IID,
      Ref<IInterface>(Ref<IInformationsSessionClientExecutable>(
          Creer<TInformationsSessionClientExecutable>(true, AProduit, AGenreApplication, AVersion, AModeLogin, nomPoste,
                                                      AConnexionDirecte, AIdentifiantPasserelle))));
  return session;
}

Ref<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSessionClientHttp(
    const Guid& AIdSession, const Guid& AIdInterlocuteur, const Ref<IInterface>& AInterlocuteur,
    const TypeProfilSession& AProfil, bool ARendreCourante, const String& ANomEspace) {
  // An HTTP session is opened with an empty token and ALocale false, so it does not alter
  // FIdSessionLocale.
  const auto session = CreerEtEnregistrerSession(gsClientHttp, AIdSession, Guid{}, AIdInterlocuteur, AInterlocuteur,
                                                 AProfil, false, ARendreCourante, 0);
  session->AjouterExtension(
      IInformationsSessionClientHttp::IID,
      Ref<IInterface>(Ref<IInformationsSessionClientHttp>(Creer<TInformationsSessionClientHttp>(true, ANomEspace))));
  return session;
}

Ref<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSessionApi(const Guid& AIdSession,
                                                                       uint8_t AGenreUtilisateur,
                                                                       uint32_t AIdentUtilisateur,
                                                                       const Ref<IInterface>& ADroitsApi) {
  const TypeProfilSession profil(3, TypeStatutConnexion{}, AGenreUtilisateur, AIdentUtilisateur, 0);
  // The API rights travel as an associated object of the session, and the list stays empty when
  // none are given.
  std::vector<Ref<IInterface>> associes;
  if (ADroitsApi) associes.push_back(ADroitsApi);
  const auto session = CreerSession(gsApi, AIdSession, Guid{}, Guid{}, nullptr, profil, std::move(associes), 0);
  session->AjouterExtension(IInformationsSessionApi::IID,
                            Ref<IInterface>(Ref<IInformationsSessionApi>(
                                Creer<TInformationsSessionApi>(true, FInformationApplication->GetProduit()))));
  // The session is filed but not made current; RendreSessionCourante can do that with its id.
  Memoriser(session);
  return session;
}

Ref<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSessionDepuisModele(
    const Ref<ISessionUtilisateur>& AModele) {
  const TypeGenreSession genre = AModele->GetGenre();
  // Only the genre and the profile come from the model; id, token and interlocutor are passed
  // empty. The result is not filed among the open sessions, so GetSession does not find it and it
  // lives as long as the caller holds it.
  const auto session = CreerSession(genre, Guid{}, Guid{}, Guid{}, nullptr, AModele->GetProfil(), {}, 0);
  Guid guid;
  Ref<IInterface> copie;
  switch (genre) {
    case gsApplicative: {
      const auto modele = InformationsGestionSessions<IInformationsSessionApplicative>(*AModele);
      guid = IInformationsSessionApplicative::IID;
      copie = Ref<IInterface>(Ref<IInformationsSessionApplicative>(Creer<TInformationsSessionApplicative>(
          true, modele->GetProduit(), modele->GetGenre(), modele->GetVersion())));
      break;
    }
    case gsClientExecutable: {
      const auto modele = InformationsGestionSessions<IInformationsSessionClientExecutable>(*AModele);
      guid = IInformationsSessionClientExecutable::IID;
      // The getters follow the constructor's order under other names: GetCodeClient gives the
      // login mode, EstIdentifie the direct connection flag and GetIdentifiant the gateway
      // identifier.
      copie = Ref<IInterface>(Ref<IInformationsSessionClientExecutable>(Creer<TInformationsSessionClientExecutable>(
          true, modele->GetProduit(), modele->GetGenre(), modele->GetVersion(), modele->GetCodeClient(),
          modele->GetPoste(), modele->EstIdentifie(), modele->GetIdentifiant())));
      break;
    }
    case gsClientHttp: {
      const auto modele = InformationsGestionSessions<IInformationsSessionClientHttp>(*AModele);
      guid = IInformationsSessionClientHttp::IID;
      copie = Ref<IInterface>(
          Ref<IInformationsSessionClientHttp>(Creer<TInformationsSessionClientHttp>(true, modele->GetTexte())));
      break;
    }
    case gsApi: {
      const auto modele = InformationsGestionSessions<IInformationsSessionApi>(*AModele);
      guid = IInformationsSessionApi::IID;
      // For an API session GetValeur is the product given at its creation.
      copie = Ref<IInterface>(Ref<IInformationsSessionApi>(Creer<TInformationsSessionApi>(true, modele->GetValeur())));
      break;
    }
    // For another genre copie stays null and the session gets no information extension.
    default: break;
  }
  if (copie) session->AjouterExtension(guid, copie);
  return session;
}

Ref<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSessionDepuisSessionCourante() {
  const auto courante = SessionCourante();
  // Null when no session is current, so the caller must test the result.
  return courante ? CreerSessionDepuisModele(courante) : nullptr;
}

// ---- Closing

void TGestionSessionsUtilisateurs::Fermer(const Ref<ISessionUtilisateur>& ASession, bool AForcee) {
  if (!ASession) return;
  // The current session is not closed while it is in use: it is put aside, still open, and
  // SetSessionCourante closes it once another one is current. That later close runs with AForcee
  // false, whatever was asked here.
  if (ASession.get() == SessionCourante().get()) {
    FSessionAFermer = ASession;
    return;
  }
  // Clears the pending request first, so the next SetSessionCourante does not close the same
  // session again.
  if (FSessionAFermer.get() == ASession.get()) FSessionAFermer = nullptr;
  // Listeners are told while the session is still in the open map and not yet invalidated, so they
  // can still read it.
  if (const auto notifier = Notifier()) notifier->FermetureSession(ASession);
  const Guid id = ASession->GetId();
  // The user the session belongs to, kept with it while it is frozen.
  TypeSessionGelee gelee{ASession, 0, 0};
  if (ASession->EstValide()) {
    // Without this, EntrerSectionClientLocale would go on looking for a session that is no longer
    // open.
    if (ASession->GetGenre() == gsClientExecutable && id == FIdSessionLocale) FIdSessionLocale = kIdSessionApplicative;
    // The owner is read before Invalider. DegelerSession compares these two values with the
    // returning user's, and a session without identity is kept under 0 and 0.
    if (TQui* qui = ASession->GetQui()) {
      gelee.GenreUtilisateur = qui->GetCodeProfil();
      gelee.IdentUtilisateur = static_cast<uint32_t>(qui->GetNumero());
    }
  }
  // The id alone is not enough: Memoriser may already have filed a new session under it while the
  // close of the old one was pending. Comparing the pointers leaves the new one in place.
  if (const auto ouverte = FSessionsOuvertes.find(id);
      ouverte != FSessionsOuvertes.end() && ouverte->second.get() == ASession.get())
    FSessionsOuvertes.erase(ouverte);
  ASession->Invalider();
  // A forced close or a lifetime of 0 keeps nothing: the token can no longer bring the session
  // back, though callers may still hold a reference to it.
  if (AForcee || FDureeVieGeleesMs == 0) {
    if (FTraceur) FTraceur->TracerSessionDesenregistree(id, NombreSessionsOuvertes(), NombreSessionsGelees());
    return;
  }
  // The key is computed after Invalider, so this relies on the token outliving it. A session
  // already frozen under the same token is replaced.
  FSessionsGelees[CleJetonSession(ASession->GetJeton())] = std::move(gelee);
  if (FTraceur) FTraceur->TracerSessionGelee(id, NombreSessionsOuvertes(), NombreSessionsGelees());
}

void TGestionSessionsUtilisateurs::FermerAvecRaison(const Ref<ISessionUtilisateur>& ASession, bool AForcee,
                                                    const Guid& AIdInterlocuteur,
                                                    const Ref<IInterface>& AInterlocuteur) {
  const Guid id = ASession->GetId();
  Fermer(ASession, AForcee);
  if (FGestionDeconnexions && AInterlocuteur)
    FGestionDeconnexions->RetirerReference(AIdInterlocuteur, AInterlocuteur,
                                           Format(RS_RaisonFermetureSession_S, {id.ToString()}));
}

void TGestionSessionsUtilisateurs::FermerSessionCouranteCliente() {
  const auto courante = SessionCourante();
  if (!courante) return;
  const TypeGenreSession genre = courante->GetGenre();
  // The application session, or one of another genre, is left current and open.
  if (genre != gsClientExecutable && genre != gsClientHttp && genre != gsApi) return;
  // Switching first matters: if the session were still current, Fermer would only postpone the
  // close.
  SetSessionCourante(GetSessionApplicative(), 0);
  Fermer(courante, false);
}

std::vector<Guid> TGestionSessionsUtilisateurs::FermerSessionsInterlocuteur(
    const Guid& AIdInterlocuteur, const Ref<IInterface>& AInterlocuteur,
    const std::vector<Ref<IActionSurSession>>& AActions, bool AForcee) {
  // The sessions are gathered before any is closed, because Fermer erases from the map being read
  // here.
  std::vector<Ref<ISessionUtilisateur>> sessions;
  std::vector<Guid> ids;
  for (const auto& [id, session] : FSessionsOuvertes) {
    if (EstGenreClient(session->GetGenre()) && session->GetIdInterlocuteur() == AIdInterlocuteur) {
      sessions.push_back(session);
      ids.push_back(id);
    }
  }
  for (const auto& session : sessions) {
    // The actions run before the close, while the session is still open.
    for (const auto& action : AActions) action->Executer(session);
    FermerAvecRaison(session, AForcee, AIdInterlocuteur, AInterlocuteur);
  }
  // Lists the ids of the matching sessions, including one that was current and whose close is only
  // postponed.
  return ids;
}

void TGestionSessionsUtilisateurs::FermerSessionsGenres(TypeGenresSession AGenres, const Guid& AIdSession, bool AAvecId,
                                                        const Ref<IInterface>& AInterlocuteur) {
  std::vector<Ref<ISessionUtilisateur>> sessions;
  for (const auto& [id, session] : FSessionsOuvertes) {
    // With AAvecId false the id is ignored and the genre alone decides.
    if (AGenres.Contient(session->GetGenre()) && (!AAvecId || id == AIdSession)) sessions.push_back(session);
  }
  // Forced, so a session closed here is not frozen. With a null interlocutor no reference is
  // withdrawn.
  for (const auto& session : sessions) FermerAvecRaison(session, true, session->GetIdInterlocuteur(), AInterlocuteur);
}

void TGestionSessionsUtilisateurs::FermerSessionsClientHttp() {
  FermerSessionsGenres(TypeGenresSession{gsClientHttp}, Guid{}, false, nullptr);
}

void TGestionSessionsUtilisateurs::FermerSessionClient(const Guid& AIdSession, const Ref<IInterface>& AInterlocuteur) {
  // The genres also act as a guard: the id of an API or application session matches nothing here,
  // and nothing is closed.
  FermerSessionsGenres(TypeGenresSession{gsClientExecutable, gsClientHttp}, AIdSession, true, AInterlocuteur);
}

void TGestionSessionsUtilisateurs::FermerSessionApi(const Guid& AIdSession) {
  FermerSessionsGenres(TypeGenresSession{gsApi}, AIdSession, true, nullptr);
}

void TGestionSessionsUtilisateurs::FermerSessionApplicative() {
  // If the application session is current, this only marks it, and the change to null on the next
  // line carries out the close. If it is not open, Fermer gets null and returns.
  Fermer(GetSessionApplicative(), true);
  SetSessionCourante(nullptr, 0);
}

void TGestionSessionsUtilisateurs::FermerToutesSessions() {
  std::vector<Ref<ISessionUtilisateur>> sessions;
  for (const auto& [id, session] : FSessionsOuvertes) sessions.push_back(session);
  // A session that is current at this moment is only marked and closes at the next change; Arreter
  // avoids this by leaving no current session beforehand.
  for (const auto& session : sessions) Fermer(session, true);
}

// ---- Current session

Ref<ISessionUtilisateur> TGestionSessionsUtilisateurs::RendreSessionCourante(const Guid& AIdSession,
                                                                             bool AObligatoire) {
  // The application id raises here even when AObligatoire is false. For another unknown id, the
  // current session stays as it was and null is returned unless AObligatoire is set.
  const auto session = GetSession(AIdSession);
  if (session)
    SetSessionCourante(session, -1);
  else if (AObligatoire)
    throw Exception(Format(RS_SessionUtilisateurInvalide_S, {AIdSession.ToString()}));
  return session;
}

void TGestionSessionsUtilisateurs::SetSessionCourante(const Ref<ISessionUtilisateur>& ASession, int32_t ANiveau) {
  // Read before the change, both for the trace and to empty its context extensions at the end.
  const auto ancienne = SessionCourante();
  if (FGestionSessionCourante) FGestionSessionCourante->SetSessionCourante(ASession);
  if (FTraceur) FTraceur->TracerChangementSessionCourante(ancienne.get(), ASession.get(), ANiveau);
  // Comes after the new session is in place, since Fermer would otherwise postpone once more.
  // Listeners thus hear of the closing before the change of current session.
  if (FSessionAFermer) {
    // Fermer takes its argument by reference and resets FSessionAFermer, so it must be given this
    // separate copy.
    const auto aFermer = FSessionAFermer;
    Fermer(aFermer, false);
  }
  if (const auto notifier = Notifier()) notifier->ChangementSessionCourante(ASession, ANiveau);
  // A level of -1 leaves the former session's context extensions alone, so it finds them again
  // after a section. Leaving the section passes the level saved on entry, and a value of 0 or more
  // empties those of the session being left.
  if (ANiveau >= 0 && ancienne) ancienne->ViderExtensionsContexte();
}

TypeSessionCouranteMemorisee TGestionSessionsUtilisateurs::MemoriserSessionCourante() {
  const auto courante = SessionCourante();
  // Level -1 with an empty id marks that no session was current.
  if (!courante) return {Guid{}, -1};
  return {courante->GetId(), courante->GetNiveauImpersonnalisation()};
}

void TGestionSessionsUtilisateurs::RestaurerSessionCourante(const TypeSessionCouranteMemorisee& ASessionMemorisee) {
  // Looks in the map directly because the remembered session may be the application one, which
  // GetSession refuses. If it was closed meanwhile, no session is current afterwards.
  const auto trouvee = FSessionsOuvertes.find(ASessionMemorisee.IdSession);
  SetSessionCourante(trouvee == FSessionsOuvertes.end() ? nullptr : trouvee->second, ASessionMemorisee.Niveau);
}

int32_t TGestionSessionsUtilisateurs::EntrerSectionApp() {
  const auto ancienne = SessionCourante();
  const auto applicative = GetSessionApplicative();
  if (!applicative) throw Exception(RS_SessionApplicativeInvalide);
  // The level is read before the push, so it describes the state to return to.
  const int32_t niveau = applicative->GetNiveauImpersonnalisation();
  // The former session keeps its context extensions (-1) and is pushed on the application session,
  // even when it is null or is that same session, so each entry has its exit.
  SetSessionCourante(applicative, -1);
  applicative->EmpilerSession(ancienne);
  return niveau;
}

int32_t TGestionSessionsUtilisateurs::EntrerSectionClientLocale(bool ATolererAbsenceSession) {
  // kNiveauRienBascule tells SortirSection that nothing was switched or pushed, so the pair of
  // calls stays balanced.
  if (ATolererAbsenceSession && FIdSessionLocale == kIdSessionApplicative) return kNiveauRienBascule;
  // With no local session and ATolererAbsenceSession false, the id is the application one and
  // GetSession raises by itself.
  const auto locale = GetSession(FIdSessionLocale);
  if (!locale) {
    // The id of a local session that is no longer open.
    if (ATolererAbsenceSession) return kNiveauRienBascule;
    throw Exception(Format(RS_SessionUtilisateurInvalide_S, {FIdSessionLocale.ToString()}));
  }
  const auto ancienne = SessionCourante();
  // Already on the local session: nothing is pushed, and the exit must then pop nothing.
  if (locale.get() == ancienne.get()) return kNiveauRienBascule;
  const int32_t niveau = locale->GetNiveauImpersonnalisation();
  SetSessionCourante(locale, -1);
  locale->EmpilerSession(ancienne);
  return niveau;
}

void TGestionSessionsUtilisateurs::SortirSection(int32_t ANiveau) {
  if (ANiveau == kNiveauRienBascule) return;
  const auto courante = SessionCourante();
  // What the section pushed comes out, also a nil former session.
  if (!courante || courante->GetNiveauImpersonnalisation() <= 0) return;
  // The popped session becomes current again, and the saved level, when 0 or more, also empties
  // the context extensions of the one being left.
  SetSessionCourante(courante->DepilerSession(), ANiveau);
}

void TGestionSessionsUtilisateurs::BasculerSurSessionApplicative() {
  const auto applicative = GetSessionApplicative();
  if (!applicative) throw Exception(RS_SessionApplicativeInvalide);
  // Nothing is pushed, so SortirSection must not be called to undo this switch.
  SetSessionCourante(applicative, -1);
}

void TGestionSessionsUtilisateurs::PartagerJeton(const Guid& AIdInterlocuteurSource, const Guid& AIdInterlocuteurCible,
                                                 const Ref<IInterface>& AInterlocuteurCible, const Guid& AIdSession) {
  const auto trouvee = FSessionsOuvertes.find(AIdSession);
  if (trouvee == FSessionsOuvertes.end()) return;
  const auto& session = trouvee->second;
  // The hand-over is done only if the session still belongs to the source; otherwise nothing
  // changes.
  if (session->GetIdInterlocuteur() != AIdInterlocuteurSource) return;
  // From now on FermerSessionsInterlocuteur finds the session under the target and no longer under
  // the source.
  session->SetIdInterlocuteur(AIdInterlocuteurCible);
  if (FGestionDeconnexions && AInterlocuteurCible)
    FGestionDeconnexions->AjouterReference(AIdInterlocuteurCible, AInterlocuteurCible,
                                           Format(RS_RaisonPartageJeton_S, {AIdSession.ToString()}));
}

void TGestionSessionsUtilisateurs::SignalerChargementBase() {
  // Works on a copy of the list, so that sessions opened or closed while filling resumes do not
  // disturb the loop.
  std::vector<Ref<ISessionUtilisateur>> sessions;
  for (const auto& [id, session] : FSessionsOuvertes) sessions.push_back(session);
  for (const auto& session : sessions) session->ReprendreRemplissage();
}

// ---- Frozen sessions

void TGestionSessionsUtilisateurs::PurgerSessionsGelees(bool AExpireesSeulement) {
  if (FSessionsGelees.empty()) return;
  // With a lifetime of 1000 and a clock at 5000 the threshold is 4001, so the +1 lets a session
  // frozen at exactly 4000 count as expired. The signed type matters when the clock is still below
  // the lifetime: the threshold is then negative instead of wrapping round.
  const int64_t seuil = static_cast<int64_t>(LireTickCount()) - FDureeVieGeleesMs + 1;
  std::vector<Ref<ISessionUtilisateur>> retirees;
  for (auto gelee = FSessionsGelees.begin(); gelee != FSessionsGelees.end();) {
    if (!AExpireesSeulement || gelee->second.Session->EstGeleeAvant(seuil)) {
      // The session is kept here past its removal, so listeners are told once the loop over the
      // map is over.
      retirees.push_back(gelee->second.Session);
      gelee = FSessionsGelees.erase(gelee);
    } else {
      ++gelee;
    }
  }
  // A pass that removes nothing leaves no notification and no trace.
  if (retirees.empty()) return;
  if (const auto notifier = Notifier()) {
    for (const auto& session : retirees) notifier->SuppressionSession(session);
  }
  if (FTraceur) FTraceur->TracerPurge(NombreSessionsOuvertes(), NombreSessionsGelees());
}

Ref<ISessionUtilisateur> TGestionSessionsUtilisateurs::GetSessionGeleeParJeton(const TBytes& AJetonOffusque) {
  // Purges first, so that an expired session is not handed back.
  PurgerSessionsGelees(true);
  TBytes clair;
  // Declared after clair, so it is destroyed first, while the buffer still exists, on whichever
  // return is taken.
  const TEffaceurOctets effaceur{clair};
  if (!TryDesoffusquerOctets(AJetonOffusque, clair)) return nullptr;
  // The match works only if the clear bytes are the token's text as CleJetonSession hashes it. The
  // session found stays frozen; only DegelerSession reopens it.
  const auto trouvee = FSessionsGelees.find(CalculerSha256(clair));
  return trouvee == FSessionsGelees.end() ? nullptr : trouvee->second.Session;
}

Ref<ISessionUtilisateur> TGestionSessionsUtilisateurs::DegelerSession(const Guid& AJeton, const Guid& AIdInterlocuteur,
                                                                      const Ref<IInterface>& AInterlocuteur,
                                                                      const Guid& ANouveauJeton,
                                                                      const TypeProfilSession& AProfil) {
  const auto trouvee = FSessionsGelees.find(CleJetonSession(AJeton));
  if (trouvee == FSessionsGelees.end()) return nullptr;
  // A token never gives another user's session: it stays frozen.
  if (trouvee->second.GenreUtilisateur != AProfil.GenreUtilisateur ||
      trouvee->second.IdentUtilisateur != AProfil.IdentUtilisateur)
    return nullptr;
  // Holds the session past the erase below, which destroys the map entry.
  const auto session = trouvee->second.Session;
  // The information extension is read before Revalider and attached again after it, so the
  // returning session still has its product, version and machine name.
  Guid guidInformations;
  Ref<IInterface> informations;
  session->GetInformations(guidInformations, informations);
  // Removed under the old token, before Revalider gives the session ANouveauJeton; afterwards the
  // key could no longer be derived from it.
  FSessionsGelees.erase(trouvee);
  session->Revalider(ANouveauJeton, AIdInterlocuteur, AProfil);
  // The session returns under its former id and without a NouvelleSession notification, as it is
  // not a new one.
  FSessionsOuvertes[session->GetId()] = session;
  if (FGestionDeconnexions)
    FGestionDeconnexions->AjouterReference(AIdInterlocuteur, AInterlocuteur, String(RS_RaisonDegelSession));
  if (FTraceur) FTraceur->TracerSessionDegelee(session->GetId(), NombreSessionsOuvertes(), NombreSessionsGelees());
  if (informations) session->AjouterExtension(guidInformations, informations);
  return session;
}

// ---- Stopping

void TGestionSessionsUtilisateurs::Arreter() {
  LibererTachePurge();
  // Moves off a client session first, which also finishes a close that was pending and lets the
  // remaining sessions close without being postponed.
  if (const auto applicative = GetSessionApplicative()) SetSessionCourante(applicative, -1);
  FermerSessionApplicative();
  // Comes after the application session's close, which is not forced when it was postponed and so
  // may have frozen it. Passing false removes frozen sessions of whatever age.
  PurgerSessionsGelees(false);
  // These closes are forced, so nothing goes back to the frozen map after the purge.
  FermerToutesSessions();
  FInstanciateursQui.clear();
  FRemplisseurs.clear();
}

// ---- Searching, counting and listing

bool TGestionSessionsUtilisateurs::EstClientListable(ISessionUtilisateur& ASession) {
  // The local session and sessions without an interlocutor are left out of the client lists and
  // counts.
  return !ASession.GetIdInterlocuteur().IsNull() && ASession.GetId() != FIdSessionLocale;
}

Ref<ISessionUtilisateur> TGestionSessionsUtilisateurs::ChercherSession(TypeGenreSession AGenreSession, uint8_t AProduit,
                                                                       uint8_t AGenreApplication,
                                                                       uint8_t AGenreUtilisateur,
                                                                       uint32_t AIdentUtilisateur) {
  for (const auto& [id, session] : FSessionsOuvertes) {
    if (session->GetGenre() != AGenreSession) continue;
    TQui* qui = session->GetQui();
    // A session without identity cannot match, even when user 0 of genre 0 is sought.
    if (!qui || qui->GetCodeProfil() != AGenreUtilisateur ||
        static_cast<uint32_t>(qui->GetNumero()) != AIdentUtilisateur)
      continue;
    bool correspond = false;
    switch (AGenreSession) {
      case gsApplicative: {
        const auto informations = InformationsGestionSessions<IInformationsSessionApplicative>(*session);
        correspond =
            informations && informations->GetProduit() == AProduit && informations->GetGenre() == AGenreApplication;
        break;
      }
      case gsClientExecutable: {
        const auto informations = InformationsGestionSessions<IInformationsSessionClientExecutable>(*session);
        correspond =
            informations && informations->GetProduit() == AProduit && informations->GetGenre() == AGenreApplication;
        break;
      }
      // For HTTP the genre and the user are enough: AProduit and AGenreApplication are not
      // compared.
      case gsClientHttp: correspond = true; break;
      case gsApi: {
        const auto informations = InformationsGestionSessions<IInformationsSessionApi>(*session);
        // API information is compared on the product alone, so AGenreApplication has no effect
        // here.
        correspond = informations && informations->GetValeur() == AProduit;
        break;
      }
      default: break;
    }
    if (correspond) return session;
  }
  return nullptr;
}

TypeDecompteSessions TGestionSessionsUtilisateurs::DecompterSessions() {
  TypeDecompteSessions decompte;
  for (const auto& [id, session] : FSessionsOuvertes) {
    if (session->GetGenre() != gsClientExecutable || !EstClientListable(*session)) continue;
    const auto informations = InformationsGestionSessions<IInformationsSessionClientExecutable>(*session);
    if (!informations) continue;
    switch (informations->GetGenre()) {
      // The application genre decides the counter, and one not named here is counted nowhere.
      case GAI_Client: ++decompte.NbClientsLourd; break;
      case GAI_ServeurDonnees: ++decompte.NbServeurs; break;
      case GAI_Relais: ++decompte.NbRelais; break;
      case GAI_ServeurHttp: ++decompte.NbServeursHttp; break;
      case GAI_ServiceWeb: ++decompte.NbServicesWeb; break;
      case GAI_ClientEchangeData: ++decompte.NbClientsEchangeData; break;
      default: break;
    }
  }
  return decompte;
}

std::vector<Ref<ISessionUtilisateur>> TGestionSessionsUtilisateurs::ListerSessions(TypeGenresSession AGenres) {
  // The list holds its own references, so the caller may close sessions while going through it.
  std::vector<Ref<ISessionUtilisateur>> sessions;
  for (const auto& [id, session] : FSessionsOuvertes) {
    if (AGenres.Contient(session->GetGenre())) sessions.push_back(session);
  }
  return sessions;
}

std::vector<TypeAffichageSession> TGestionSessionsUtilisateurs::ListerSessionsAffichage(
    TypeFiltresAffSession AFiltres) {
  std::vector<TypeAffichageSession> lignes;
  const auto identite = [](ISessionUtilisateur& ASession, TypeAffichageSession& ALigne) {
    ALigne.IdSession = ASession.GetId();
    ALigne.IdInterlocuteur = ASession.GetIdInterlocuteur();
    // Without an identity the row keeps its default user fields.
    if (TQui* qui = ASession.GetQui()) {
      ALigne.IdentUtilisateur = static_cast<uint32_t>(qui->GetNumero());
      ALigne.GetGenreIndividuGUC = qui->GetCodeProfil();
      ALigne.StrIdentite = qui->GetLibelle(3);
    }
    ALigne.HeureCreation = ASession.GetHeureCreation();
    ALigne.Statut = ASession.GetProfil().Statut;
  };
  for (const auto& [id, session] : FSessionsOuvertes) {
    const TypeGenreSession genre = session->GetGenre();
    if (AFiltres.Contient(FAS_ClientExecutable) && genre == gsClientExecutable && EstClientListable(*session)) {
      const auto informations = InformationsGestionSessions<IInformationsSessionClientExecutable>(*session);
      // Missing information is read as GAI_Indefini and falls to default, so the cases below can
      // use informations without a test. They are the same genres that DecompterSessions counts,
      // and the two have to be kept in step.
      switch (informations ? informations->GetGenre() : GAI_Indefini) {
        case GAI_Client:
        case GAI_ServeurDonnees:
        case GAI_Relais:
        case GAI_ServeurHttp:
        case GAI_ServiceWeb:
        case GAI_ClientEchangeData: {
          TypeAffichageSession ligne;
          identite(*session, ligne);
          ligne.GenreProduit = informations->GetProduit();
          ligne.GenreApplication = informations->GetGenre();
          ligne.NomPoste = informations->GetPoste();
          ligne.ConnexionDirecte = informations->EstIdentifie();
          ligne.IdentifiantPasserelle = informations->GetIdentifiant();
          ligne.StrVersion = FInformationApplication->LibelleVersionProduit(
              informations->GetVersion(), 4, 2, informations->GetProduit(), informations->GetGenre());
          lignes.push_back(std::move(ligne));
          break;
        }
        default: break;
      }
    }
    // HTTP sessions are listed on their access mode and need no interlocutor, unlike the desktop
    // ones. Both filters may be set together, and a session gives at most one row since it has one
    // genre.
    if (AFiltres.Contient(FAS_ClientHttp) && genre == gsClientHttp &&
        session->GetProfil().ModeAcces == kModeAccesListe && id != FIdSessionLocale) {
      TypeAffichageSession ligne;
      identite(*session, ligne);
      if (const auto informations = InformationsGestionSessions<IInformationsSessionClientHttp>(*session))
        ligne.NomEspace = informations->GetTexte();
      lignes.push_back(std::move(ligne));
    }
  }
  return lignes;
}

std::vector<TypeDecompteSurveillanceSessions> TGestionSessionsUtilisateurs::DecompterSessionsSurveillance() {
  std::vector<TypeDecompteSurveillanceSessions> decomptes;
  // Maps each product and space to its position in decomptes. Positions stay right when the vector
  // grows, and the result keeps the order in which the pairs were first met.
  std::map<String, size_t> indices;
  const auto compter = [&](String AProduit, String AEspace, bool AClientLourd) {
    const String cle = AProduit + AEspace;
    if (const auto trouve = indices.find(cle); trouve != indices.end()) {
      ++decomptes[trouve->second].Nombre;
      return;
    }
    // The size before the addition is the new row's position: the first pair gets 0 with Nombre 1,
    // and a second session of that pair raises decomptes[0].Nombre to 2. The key was built
    // earlier, before the strings are moved into the row.
    indices.emplace(cle, decomptes.size());
    decomptes.push_back({std::move(AProduit), std::move(AEspace), AClientLourd, 1});
  };
  for (const auto& [id, session] : FSessionsOuvertes) {
    const TypeGenreSession genre = session->GetGenre();
    if (genre == gsClientExecutable && EstClientListable(*session)) {
      const auto informations = InformationsGestionSessions<IInformationsSessionClientExecutable>(*session);
      // Only desktop clients proper are counted; servers, relays and services are left out here.
      if (informations && informations->GetGenre() == GAI_Client)
        compter(GetCodeProduit(informations->GetProduit()),
                LibelleModeDeLogin(static_cast<TypeModeDeLogin>(informations->GetCodeClient())), true);
    } else if (genre == gsClientHttp && session->GetProfil().ModeAcces == kModeAccesListe) {
      const auto informations = InformationsGestionSessions<IInformationsSessionClientHttp>(*session);
      // HTTP information gives only the space name, so the product is that of this application.
      // Without information the session is counted under an empty space.
      compter(GetCodeProduit(FInformationApplication->GetProduit()), informations ? informations->GetTexte() : String(),
              false);
    }
  }
  return decomptes;
}

void TGestionSessionsUtilisateurs::LibererRessourcesSessions() {
  // The sessions stay open and filed. The map is read directly, so LibererRessources must not open
  // or close sessions.
  for (const auto& [id, session] : FSessionsOuvertes) session->LibererRessources();
}

}  // namespace orv

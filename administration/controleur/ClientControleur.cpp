/*
 * Builds the console's side of the controller link and translates its state into a level, a
 * caption and messages. The constructor wires it from the bottom up: TCP client, connector,
 * interlocutor, users base, login managers, then the state machine, which receives nearly all of
 * them. A login answer reaches TraiterReponseLogin, which moves the machine; GetNiveauConnexion
 * later combines the machine's state with the TCP client's and, on a change, refreshes the action
 * and tells the subscribers. The helper objects hold a bare pointer to the entity, so the
 * destructor disconnects them before it releases the parts.
 */
#include "administration/controleur/ClientControleur.h"

#include "administration/controleur/Chaines_Controleur.h"
#include "administration/entites/AfficheurMessagesServeurAS.h"
#include "administration/entites/GestionASMessagesServeur.h"
#include "comm/interlocutor/TimeoutInterlocuteur.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "comm/services/DonneesAnnexesComposees.h"
#include "comm/services/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/tcp/GestionIncompatibiliteAvecVieuxServeur.h"
#include "comm/tcp/ServiceCommClientServeur.h"
#include "database/base/SerialisateurArticle.h"
#include "database/netbase/ContextesSerialisationNetBase.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "platform/loop/BouclePrincipale.h"
#include "platform/vcl/ActnList.h"
#include "platform/win/Ressources.h"
#include "users/connexion/GestionnaireLoginClient.h"
#include "users/connexion/InstanciateurBaseUTIOVClient.h"
#include "users/connexion/QuiUTI.h"
#include "users/connexion/SessionsAdministrativesUTI.h"

namespace orv {

namespace {

// The controller's pictures: in the server bar and in the banner.
constexpr char16_t kIconeControleur[] = u"IconeConsoleChoixPlanning";
constexpr char16_t kIconeControleur64[] = u"IconeConsoleChoixPlanning64";

// Both bounds are included and the comparison follows the declaration order of the enumerators.
// Inserting or moving a state in the enumeration therefore changes what EstConnecte, SetVerrouille
// and GetNiveauConnexion answer, with no error at compile time.
bool EntreEtats(TypeEtatClientControleurOV AEtat, TypeEtatClientControleurOV ADebut, TypeEtatClientControleurOV AFin) {
  return AEtat >= ADebut && AEtat <= AFin;
}

}  // namespace

// ---- Companions

void TAbonneEvenementLoginServeurAdministre::SurMemorisationLogin(const TypeLoginOffusque& ALoginOffusque) {
  if (FEntite) FEntite->MemoriserDernierLogin(ALoginOffusque);
}

// Acts only when the logout comes from locking the console. It then needs both an interlocutor
// playing the login role and a current session, whose identifier is what the controller is given;
// lacking either, it returns without a call.
void TAbonneEvenementLoginServeurAdministre::SurDeLogin(bool ASurVerrouillage) {
  if (!ASurVerrouillage || !FEntite) return;
  const Ref<IInterlocuteur> interlocuteur = FEntite->GetInterlocuteurDeRole(cRoleInterlocuteurLogin);
  if (!interlocuteur) return;
  const Ref<IAccesseurLectureSessionCourante> accesseur =
      FEntite->GestionSessions() ? FEntite->GestionSessions()->GetAccesseurSessionCourante() : nullptr;
  const Ref<ISessionUtilisateur> session = accesseur ? accesseur->GetSessionCourante() : nullptr;
  if (!session) return;
  try {
    // Raises when the controller's proxies have no login service: nothing to close then.
    ServiceInterlocuteur<IServiceLoginKerbel>(interlocuteur)->SeDeloguer(session->GetId());
  } catch (const Exception&) {
    // The controller gone, its session goes with its link: the lock must not fail for it.
  }
}

// After Detacher the entity pointer is null and errors are dropped, which lets the link be closed
// during destruction without reaching a half-destroyed entity. Otherwise an error "X" is shown as
// "X", a blank line, then the advice to check the communication settings, under an empty title.
void TAbonneInterlocuteurClientControleur::SurErreur(const Ref<IInterlocuteur>& /*AInterlocuteur*/,
                                                     const String& AMessage, bool /*AFatale*/) {
  if (FEntite)
    FEntite->AjouterMessageServeur(AMessage + u"\r\n\r\n" + LoadResString(RS_VerifiezParametresCommunication), u"");
}

// The base class receives the machine only as a plain IInterface, so a typed reference is kept
// here for ChangerEtat. The entity is held by bare pointer because it owns this handler; a counted
// reference would make the two keep each other alive.
TGestionReponseLoginClientControleur::TGestionReponseLoginClientControleur(
    const Ref<IManagerGestionnairesLoginClient>& AManager, const Ref<IMachineAEtatsClientControleurOV>& AMachine,
    TGestionServeurAdministreClientControleur* AEntite)
    : TGestionReponseLogin(AManager, Ref<IInterface>(static_cast<IInterface*>(AMachine.get()))),
      FMachine(AMachine),
      FEntite(AEntite) {}

void TGestionReponseLoginClientControleur::TraiterReponseLogin(uint8_t, uint32_t, TypeStatutConnexion,
                                                               TypeStatutConnexion, bool,
                                                               TypeResultatReponseLogin AResultat, const String&) {
  // Only the result decides; the other arguments are ignored. The machine changes state before the
  // message is added, so whoever reacts to the message already finds the new state. Refusals
  // listed by name suspend and explain themselves, while any other result goes back to
  // ECC_ConnexionPrete without a message from here.
  switch (AResultat) {
    case RRL_LoginOk: FMachine->ChangerEtat(ECC_Logue); break;
    case RRL_LoginInconnu:
    case RRL_MotDePasseIncorrect:
    case RRL_DroitsInsuffisants:
    case RRL_GroupeInconnu:
      FMachine->ChangerEtat(ECC_SuspendreRecherche);
      FEntite->AjouterMessageServeur(LoadResString(RS_CausesEchecIdentification),
                                     LoadResString(RS_TitreEchecIdentification));
      break;
    case RRL_UtilisateurDesactive:
      FMachine->ChangerEtat(ECC_SuspendreRecherche);
      FEntite->AjouterMessageServeur(LoadResString(RS_CompteDesactive), u"");
      break;
    default: FMachine->ChangerEtat(ECC_ConnexionPrete); break;
  }
}

// ---- The entity

TGestionServeurAdministreClientControleur::TGestionServeurAdministreClientControleur(
    const Ref<IPersistanceParametresApplicatif>& AParametresApplicatif,
    const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
    const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
    const Ref<IInformationApplication>& AInformationApplicationConsole,
    const Ref<IGestionGlobaleEvenements>& AGestionGlobaleEvenements, StringView ACheminServeurCompatible,
    const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente,
    const Ref<IRefJsonObject>& ADescription, const Ref<IGestionMessagesEvenementsReseau>& AGestionMessages,
    SourceTickCount AHorloge, TFabriqueInstanciateurBaseUTI AFabriqueInstanciateurBase)
    : TGestionServeurAdministre(AVerrouillage, AGestionTraitementDiffere, AInformationApplicationConsole, false,
                                kIconeControleur, kIconeControleur64, GAI_Controleur, AAttente, AHorloge),
      FSessionsHttp(ASessionsHttp),
      FAttenteClient(AAttente),
      FParametresApplicatif(AParametresApplicatif),
      FGestionMessages(AGestionMessages) {
  // 1.
  FNom = LoadResString(RS_NomGestionPlannings);
  // Checked before the TCP client is made, because that client is given the loop by reference.
  // Throwing here means this class's destructor does not run; the members already built are
  // released by their own destructors.
  TBoucleMessages* boucle = BouclePrincipale();
  if (!boucle) throw EInvalidOperation(u"Aucune boucle principale enregistrée.");

  // 2-3. The TCP client of the controller link.
  const Ref<IGestionIncompatibiliteAvecVieuxServeur> incompatibilite(
      Creer<TGestionIncompatibiliteAvecVieuxServeur>(true, GAI_Controleur, AInformationApplicationConsole,
                                                     Interroger<IAfficheurMessageHtml>(AGestionMessages))
          .get());
  FClientTcp = Creer<TKbClient>(*boucle, AInformationApplicationConsole, nullptr, incompatibilite);

  // 4-5. The invokers' factory and the connector.
  const Ref<IGestionAttenteMaxInterlocuteur> timeout(Creer<TTimeoutInterlocuteur>().get());
  // The factory and the connector below receive the same FAttenteClient, so invocations and
  // connection share one waiting object.
  const auto fabrique = Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientControleur, FAttenteClient, timeout);
  const Ref<TConnecteurVclCS> connecteur =
      Creer<TConnecteurVclCS>(Ref<ICommuniquantReseau>(FClientTcp.get()), FAttenteClient,
                              Ref<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(fabrique.get())));

  // 6. The interlocutor and its subscribers by role.
  FInterlocuteurConcret = Creer<TInterlocuteurServiceCommunication>(
      kRolesConsoleVersControleur,
      Ref<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(connecteur.get())), ADescription, false);
  // Two references to one interlocutor: the interface is what the other parts receive, while the
  // concrete one is kept because the destructor calls Fermer on it.
  FInterlocuteur = FInterlocuteurConcret->Moi();
  FAbonneurInterlocuteur = Creer<TAbonneurInterlocuteur>(true, FInterlocuteur);

  // 7.
  FLienControleur = TModuleClientVclComm::CreerGestionClient(Ref<IConnecteurSockets>(connecteur.get()));

  // 8. CreerParametresConnexion: the subclass's constructor (see the header).

  // 9. The users base the controller sends at login.
  const Ref<IFournisseurInterlocuteur> fournisseur(Creer<TFournisseurInterlocuteur>(FInterlocuteur).get());
  const Ref<IGestionChiffrementAsymSecretChiffrementSymetrique> chiffrement(
      Creer<TGestionChiffrementAsymSecretChiffrementSymetriqueClient>(true, fournisseur, cRoleInterlocuteurLogin)
          .get());
  // The sessions' notifier too: once the base is loaded, the session's fillers put the rights in.
  const TypeExtensionsBaseAvecSession extensions(AInformationApplicationConsole, nullptr, nullptr, FGestionSessions,
                                                 FNotifieurEventImpactantSession, chiffrement);
  // An empty std::function tests false, so passing nullptr selects the client instanciator. Either
  // way the same extensions and provider are used, hence the same cipher object and session
  // manager.
  Ref<IInstanciateurBase> instanciateur =
      AFabriqueInstanciateurBase ? AFabriqueInstanciateurBase(extensions, fournisseur)
                                 : Ref<IInstanciateurBase>(Creer<TInstanciateurBaseUTIOVClient>(
                                                               true, extensions, uint8_t{0}, uint8_t{0}, fournisseur,
                                                               static_cast<int32_t>(kRoleBaseVersControleur), nullptr)
                                                               .get());
  // The member takes its reference before the local one is moved into the base manager just below;
  // after that move the local variable can no longer be relied on.
  FInstanciateurBase = instanciateur;
  FGestionGlobaleEvenements = AGestionGlobaleEvenements;
  FBaseUtilisateurs = Creer<TGestionBaseUtilisateurs>(
      AInformationApplicationConsole, std::move(instanciateur),
      AGestionGlobaleEvenements ? &AGestionGlobaleEvenements->GetGestionnaireInvocateurs() : nullptr, nullptr, nullptr,
      u"", uint8_t{0});
  // Subscribed before CreerBase, so that a creation event raised by that very call already finds
  // its handler. Without a global event manager there is no subscription, and
  // SurCreationBaseUtilisateurs is not reached by this route.
  if (FGestionGlobaleEvenements)
    FGestionGlobaleEvenements->GetGestionnaireInvocateurs()
        .GetInvocateurEvenement<TEvenementCreationBaseUtilisateurs>()
        .Ajouter(PtrMethodeDe<&TGestionServeurAdministreClientControleur::SurCreationBaseUtilisateurs>(this), false);
  FBaseUtilisateurs->CreerBase();

  // 10. Rights and login.
  FDroitsAdmin = Creer<TGestionDroitsFonctionnelsAdmin>(true, Ref<IGestionBaseUtilisateurs>(FBaseUtilisateurs.get()));
  FGestionnairesLogin = Creer<TManagerGestionnairesLoginClient>();
  // The manager is filed under the identifier of the login information it handles. It takes the
  // link, the users base and the session manager, so all three must exist by this step.
  FGestionnairesLogin->EnregistrerGestionnaire(
      IInfosLoginKerbel::IID,
      Ref<IGestionnaireLoginClient>(
          Creer<TGestionnaireLoginClientKerbel>(
              Ref<IInterface>(FLienControleur), AInformationApplicationConsole,
              Ref<IGestionNetBaseUtilisateurs>(FBaseUtilisateurs.get()), nullptr,
              Ref<IFournisseurInterlocuteur>(Creer<TFournisseurInterlocuteur>(FInterlocuteur).get()), FGestionSessions,
              nullptr, nullptr, false)
              .get()));

  // 11. The machine.
  FInformations = Creer<TInformationsMachineAEtats>(false, AHorloge);
  // The entity owns the machine through the unique_ptr, and FMachine is a second, interface view
  // of the same object. The machine is given the link, information object, interlocutor, login
  // managers and base as they stand now, so a step that creates one of them cannot be moved below
  // this one.
  FMachineConcrete = CreerPossede<TMachineAEtatsClientControleurOV>(
      this, FLienControleur, FInformations, AGestionMessages, FInterlocuteur, AVerrouillage, FGestionnairesLogin,
      Ref<IGestionNetBaseUtilisateurs>(FBaseUtilisateurs.get()), AHorloge);
  FMachine = Ref<IMachineAEtatsClientControleurOV>(FMachineConcrete.get());

  // 12.
  FReponseLogin = Creer<TGestionReponseLoginClientControleur>(FGestionnairesLogin, FMachine, this);

  // 13.
  FCheminServeurCompatible = String(ACheminServeurCompatible);
  FCheminCompletExe = FCheminServeurCompatible;
  FAbonneLogin = Creer<TAbonneEvenementLoginServeurAdministre>(this);
  FAbonnesLogin.Abonner(Ref<IAbonneEvenementLoginServeurAdministre>(FAbonneLogin.get()));

  // 14.
  TGestionASMessages::Creer(*this);
  TAfficheurMessagesServeurAS::Creer(*this);

  // 15. What the controller's answers carry.
  DeclarerClasseSerialisable<TSerialisateurArticle>();
  DeclarerClasseSerialisable<TSerialisateurNumeroArticle>();
  DeclarerClasseSerialisable<TSerialisateurNumeroEtGenreArticle>();
  // Like the serialisers above, declared before the machine is activated, so the classes are known
  // by the time the link can bring back an answer that uses them.
  DeclarerClasseGestionDonneesAnnexes<TGestionDonneesAnnexesNetBase>();

  // 16-17.
  FMachine->Activer();
  // Created after Activer, so an error the interlocutor reports during the activation itself does
  // not pass through this subscriber.
  FAbonneInterlocuteur = Creer<TAbonneInterlocuteurClientControleur>(this);
  FInterlocuteur->GetAbonnes()->Ajouter(Ref<IAbonneInterlocuteur>(FAbonneInterlocuteur.get()), false);
}

// Teardown goes in two phases. First the live parts are stopped while everything they use still
// exists: session, error subscriber, link, machine, login subscription. Only then are the
// references dropped, users before what they use. Releasing a part earlier would leave the calls
// of the first phase working on null references.
TGestionServeurAdministreClientControleur::~TGestionServeurAdministreClientControleur() {
  if (FAbonneurInterlocuteur) FAbonneurInterlocuteur->Detacher();
  FAbonneurInterlocuteur = nullptr;
  if (FGestionSessions) {
    try {
      // Done while the interlocutor is still open, so that closing the session can still use the
      // link.
      FGestionSessions->FermerSessionCouranteCliente();
      FGestionSessions->Arreter();
    } catch (...) {
      // A session that fails to close goes with the manager all the same.
    }
  }
  // Must come before Fermer: an error reported while the link closes would otherwise add a message
  // to an entity under destruction.
  if (FAbonneInterlocuteur) FAbonneInterlocuteur->Detacher();
  if (FInterlocuteurConcret) {
    try {
      FInterlocuteurConcret->Fermer();
    } catch (...) {
      // A destructor does not throw: a link that fails to close goes with the entity.
    }
    FInterlocuteur->GetAbonnes()->Retirer(Ref<IAbonneInterlocuteur>(FAbonneInterlocuteur.get()));
  }
  if (FMachine) FMachine->Desactiver();
  if (FAbonneLogin) FAbonnesLogin.Desabonner(Ref<IAbonneEvenementLoginServeurAdministre>(FAbonneLogin.get()));
  // Reverse order of creation.
  FAbonneInterlocuteur = nullptr;
  FAbonneLogin = nullptr;
  // The answer handler holds its own reference to the machine, so it goes first, then FMachine,
  // and only then does reset destroy the object they pointed to.
  FReponseLogin = nullptr;
  FMachine = nullptr;
  FMachineConcrete.reset();
  FInformations = nullptr;
  if (FGestionnairesLogin) FGestionnairesLogin->Vider();
  FGestionnairesLogin = nullptr;
  FDroitsAdmin = nullptr;
  // The invoker belongs to the application and can outlive this entity. Left in place, the method
  // pointer would be called on a destroyed object at the next base creation. The same method and
  // the same object as in the constructor identify the entry to remove.
  if (FGestionGlobaleEvenements)
    FGestionGlobaleEvenements->GetGestionnaireInvocateurs()
        .GetInvocateurEvenement<TEvenementCreationBaseUtilisateurs>()
        .Retirer(PtrMethodeDe<&TGestionServeurAdministreClientControleur::SurCreationBaseUtilisateurs>(this));
  FBaseUtilisateurs = nullptr;
  FInstanciateurBase = nullptr;
  FLienControleur = nullptr;
  FInterlocuteur = nullptr;
  FInterlocuteurConcret = nullptr;
  FClientTcp = nullptr;
}

void TGestionServeurAdministreClientControleur::MemoriserDernierLogin(const TypeLoginOffusque& ALogin) {
  FDernierLogin = ALogin;
}

// Compares base pointers to pick out this entity's own base, then publishes it in place of the
// previous one. FInstanciateurBase is used untested because the constructor sets it before
// subscribing this method.
void TGestionServeurAdministreClientControleur::SurCreationBaseUtilisateurs(
    const TypeCreationBaseUtilisateurs& ACreation) {
  // The event is the application's: other managers' bases pass here too.
  if (!FBaseUtilisateurs || ACreation.NetBaseUTI == nullptr ||
      ACreation.NetBaseUTI != FBaseUtilisateurs->GetNetBaseUTI())
    return;
  // Without the controller there is nobody to reach it (the base made at construction).
  if (!GetInterlocuteurDeRole(cRoleInterlocuteurLogin)) return;
  // One base at a time: the freed one went with its own disconnection.
  if (FInstanciateurBase->GetBasePubliee() != nullptr) FInstanciateurBase->PublierBase(nullptr, true);
  FInstanciateurBase->PublierBase(ACreation.NetBaseUTI, true);
}

// The inherited part runs first and also when there is no machine yet. The state is read once and
// the branches exclude each other, so one call causes at most one transition: locking pulls an
// open dialogue back to ECC_ConnecteAuControleur, unlocking restarts from there at
// ECC_ConnexionPrete. In other states the machine is left alone.
void TGestionServeurAdministreClientControleur::SetVerrouille(bool AVerrouille) {
  TGestionServeurAdministre::SetVerrouille(AVerrouille);
  if (!FMachine) return;
  const TypeEtatClientControleurOV etat = FMachine->GetEtat();
  if (AVerrouille && EntreEtats(etat, ECC_InterlocuteurPret, ECC_EnEdition))
    FMachine->ChangerEtat(ECC_ConnecteAuControleur);
  else if (!AVerrouille && etat == ECC_ConnecteAuControleur)
    FMachine->ChangerEtat(ECC_ConnexionPrete);
}

// Asks the machine only, whereas GetNiveauConnexion looks at the TCP client first. The two also
// start their ranges at different states, so one cannot stand in for the other.
bool TGestionServeurAdministreClientControleur::EstConnecte() {
  return FMachine && EntreEtats(FMachine->GetEtat(), ECC_InterlocuteurPret, ECC_EnEdition);
}

String TGestionServeurAdministreClientControleur::GetTitre() {
  String titre = FInformationApplicationConsole ? FInformationApplicationConsole->LibelleVersion(0, 2) : String();
  titre += GetLibelleVersion(17);
  const Ref<IAccesseurLectureSessionCourante> accesseur =
      FGestionSessions ? FGestionSessions->GetAccesseurSessionCourante() : nullptr;
  const Ref<ISessionUtilisateur> session = accesseur ? accesseur->GetSessionCourante() : nullptr;
  // Without a session the title ends after the version. A session whose holder is not a TQuiUTI
  // fails the cast and likewise adds nothing.
  if (session) {
    if (auto* qui = dynamic_cast<TQuiUTI*>(session->GetQui())) titre += u" - " + qui->GetLibelle(5);
  }
  return titre;
}

// True means the caller may go on, including when nothing was locked. False comes only from a
// locked console at level 4. The lock is lifted through the shared FVerrouillage object;
// FVerrouille is not written here.
bool TGestionServeurAdministreClientControleur::Deverrouiller() {
  if (!FVerrouille) return true;
  if (GetNiveauConnexion() == 4) return false;
  if (FVerrouillage) FVerrouillage->SetVerrouille(false);
  return true;
}

bool TGestionServeurAdministreClientControleur::BoutonVerrouVisible() {
  // Read once into a local, because each call recomputes the level and may notify subscribers; two
  // calls in the condition could compare two different levels.
  const uint8_t niveau = GetNiveauConnexion();
  return EstAccessible() && (niveau == 3 || niveau == 4);
}

// Both factories receive the base manager held at the time of the call, so this has to run once
// FBaseUtilisateurs has been created.
void TGestionServeurAdministreClientControleur::DeclarerFabriquesSessions() {
  const Ref<IGestionBaseUtilisateurs> base(FBaseUtilisateurs.get());
  FGestionSessions->AjouterInstanciateurQui(Ref<IInstanciateurQui>(Creer<TInstanciateurQuiAdministratifASUTI>(base)));
  FGestionSessions->AjouterRemplisseur(
      Ref<IRemplisseurSessionUtilisateur>(Creer<TRemplisseurSessionAdministratifASUTIOV>(base)));
}

void TGestionServeurAdministreClientControleur::MettreAJourAction() {
  if (!FAction) return;
  // GetNiveauConnexion may itself call this method when the level has changed. The nested call
  // ends there, because the new level is stored beforehand and the second reading finds no
  // difference. The caption is then simply set twice to the same text.
  switch (GetNiveauConnexion()) {
    case 0:
    case 1:
      FAction->SetCaption(LoadResString(RS_SeConnecter));
      FAction->SetEnabled(true);
      break;
    case 2:
      FAction->SetCaption(LoadResString(RS_InterrompreControleur));
      FAction->SetEnabled(true);
      break;
    case 3:
    case 4:
      FAction->SetCaption(LoadResString(RS_SeDeconnecter));
      FAction->SetEnabled(true);
      break;
    default:
      FAction->SetCaption(LoadResString(RS_SeConnecter));
      FAction->SetEnabled(false);
      break;
  }
}

void TGestionServeurAdministreClientControleur::ExecuterAction() {
  // Only level 3 has to pass Deverrouiller first, which answers true at once if nothing is locked.
  // At the other levels the test short-circuits and the connection is toggled directly, so a
  // logged-in administrator can disconnect and a pending attempt can be interrupted.
  if (GetNiveauConnexion() != 3 || Deverrouiller()) BasculerConnexion();
}

// Nil before the interlocutor is built and after it is released. SurDeLogin and
// SurCreationBaseUtilisateurs take a nil answer as the sign that the controller cannot be reached.
Ref<IInterlocuteur> TGestionServeurAdministreClientControleur::GetInterlocuteurDeRole(int32_t ARoles) {
  if (!FInterlocuteur) return nullptr;
  return TrouverInterlocuteurParRole(FInterlocuteur, static_cast<uint32_t>(ARoles));
}

String TGestionServeurAdministreClientControleur::GetTexteEtatConnexion() {
  const uint8_t niveau = GetNiveauConnexion();
  return LoadResString(niveau == 3 || niveau == 4 ? RS_ConnecteAuControleur : RS_DeconnecteDuControleur);
}

uint8_t TGestionServeurAdministreClientControleur::GetNiveauConnexion() {
  uint8_t niveau;
  // The tests go from the lowest layer up, and the first that fails fixes the level. An inactive
  // client gives 2 while attempts remain and 1 otherwise; an active but unconnected one gives 2; a
  // connected one gives 3, or 4 from ECC_Logue to ECC_EnEdition. Once FInterlocuteur is set, the
  // client, information object and machine are used untested, so calls belong between the end of
  // construction and the start of destruction.
  if (!FInterlocuteur)
    niveau = 0;
  else if (!FClientTcp->EstActif())
    niveau = FInformations->GetTentativesPossibles() ? 2 : 1;
  else if (!FClientTcp->EstConnecte())
    niveau = 2;
  else
    niveau = EntreEtats(FMachine->GetEtat(), ECC_Logue, ECC_EnEdition) ? 4 : 3;
  if (niveau != FNiveauConnexion) {
    // Stored before anyone is told: a subscriber that asks for the level again finds it unchanged
    // and starts no second round of notifications.
    FNiveauConnexion = niveau;
    // The action's caption follows the level at once: the buttons and menus that show it do not
    // ask for its update themselves.
    MettreAJourAction();
    FAbonnes.Notifier([this](IAbonneGestionServeurAdministre& AAbonne) { AAbonne.SurChangementEtat(this); });
  }
  return niveau;
}

void TGestionServeurAdministreClientControleur::EstOngletAccessible(TObject* /*AObjet*/, TObjetAffichage& /*AOnglet*/,
                                                                    bool& AVisible, bool& AAccessible) {
  AVisible = true;
  // Both outputs are overwritten whatever the tab. At level 3, for example, the tabs are shown but
  // cannot be opened until the login succeeds.
  AAccessible = GetNiveauConnexion() == 4;
}

void TGestionServeurAdministreClientControleur::AjouterMessageServeur(const String& AMessage, const String& ATitre) {
  // The message manager is looked up at each call, so a message added before the constructor has
  // created it is dropped without an error.
  if (auto* messages = Get<TGestionASMessages>()) messages->SurAjoutMessage(AMessage, ATitre, false);
}

}  // namespace orv

/*
 * Keeps the console's copy of a server's users base in step with the entity's login. A successful
 * login loads the base at once; a base reported ready queues a treatment that waits for the
 * server, authenticates again, then queues a second treatment for the load. A logout queues that
 * same second treatment to unload. It holds a plain pointer to the extension and subscribes to
 * FInvocateurAbonnes, through which the extension's destructor makes it forget that pointer; the
 * waiting treatment looks the extension up through the entity instead.
 */
#include "administration/extensions/GestionASBaseUTI.h"

#include "comm/services/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"
#include "comm/services/InterlocuteursPublies.h"
#include "comm/services/InvocateursMultiples.h"
#include "foundation/logging/TraceSimple.h"
#include "foundation/properties/AfficheurInformation.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/Stream.h"
#include "users/connexion/GestionnaireLoginClient.h"
#include "users/connexion/InstanciateurBaseUTIOVClient.h"
#include "users/gestion/GestionBaseUtilisateurs.h"
#include "users/sessions/AdminServeurAnonyme.h"

namespace orv {

namespace {

// The trace a failed reload is written to.
constexpr StringView kTraceBaseUTI = u"ServicesInvocables";
// The code of the console's session.
constexpr int32_t kCodeSessionConsole = 10;

// Used when the constructor receives no factory.
Ref<IInstanciateurBase> InstanciateurParDefaut(const TypeExtensionsBaseAvecSession& AExtensions,
                                               const Ref<IFournisseurInterlocuteur>& AFournisseur) {
  return Ref<IInstanciateurBase>(
      Creer<TInstanciateurBaseUTIOVClient>(true, AExtensions, uint8_t{2}, uint8_t{2}, AFournisseur, 1024, nullptr)
          .get());
}

}  // namespace

void DeclarerInterfacesGestionASBaseUTI() { DeclarerInterfaceInvocable<IAbonneGestionASBaseUTI>(); }

// ---- TGestionASBaseUTI

TGestionASBaseUTI* TGestionASBaseUTI::Creer(TGestionServeurAdministre& AEntite,
                                            const Ref<IInterlocuteur>& AInterlocuteur,
                                            IGestionGlobaleEvenements& AEvenements,
                                            const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                            const Ref<IInformationApplication>& AInformationApplication,
                                            TFabriqueInstanciateurASBaseUTI AFabriqueInstanciateur,
                                            SourceTickCount AHorloge) {
  std::unique_ptr<TGestionASBaseUTI> objet =
      CreerPossede<TGestionASBaseUTI>(AEntite, AInterlocuteur, AEvenements, AGestionTraitementDiffere,
                                      AInformationApplication, std::move(AFabriqueInstanciateur), AHorloge);
  TGestionASBaseUTI* resultat = objet.get();
  // The entity becomes the owner here; resultat stays a borrowed pointer. The constructor has
  // already subscribed the object to the entity's login events by this time.
  AEntite.AjouterExtension(objet.release(), false, false, true);
  return resultat;
}

TGestionASBaseUTI::TGestionASBaseUTI(TGestionServeurAdministre& AEntite, const Ref<IInterlocuteur>& AInterlocuteur,
                                     IGestionGlobaleEvenements& AEvenements,
                                     const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                     const Ref<IInformationApplication>& AInformationApplication,
                                     TFabriqueInstanciateurASBaseUTI AFabriqueInstanciateur, SourceTickCount AHorloge)
    : TObjetInterfacable(false),
      FGestionServeurAdministre(AEntite),
      FGestionTraitementDiffere(AGestionTraitementDiffere),
      FHorloge(AHorloge ? AHorloge : SourceTickCount(&HorlogeMonotoneMs)) {
  // One provider serves both the encryption helper and the instanciator, so it has to exist before
  // the extensions record is built.
  FFournisseurInterlocuteur =
      Ref<IFournisseurInterlocuteur>(orv::Creer<TFournisseurInterlocuteur>(AInterlocuteur).get());
  const TypeExtensionsBaseAvecSession extensions(
      AInformationApplication, nullptr, nullptr, AEntite.GestionSessions(), AEntite.NotifieurEventImpactantSession(),
      Ref<IGestionChiffrementAsymSecretChiffrementSymetrique>(
          orv::Creer<TGestionChiffrementAsymSecretChiffrementSymetriqueClient>(true, FFournisseurInterlocuteur,
                                                                               kRoleInterlocuteurBaseUTI)
              .get()));
  // A given factory replaces the default instanciator entirely but receives the same record and
  // provider.
  FInstanciateur = AFabriqueInstanciateur ? AFabriqueInstanciateur(extensions, FFournisseurInterlocuteur)
                                          : InstanciateurParDefaut(extensions, FFournisseurInterlocuteur);
  const Ref<TGestionBaseUtilisateurs> gestion = orv::Creer<TGestionBaseUtilisateurs>(
      AInformationApplication, FInstanciateur, &AEvenements.GetGestionnaireInvocateurs(), nullptr, nullptr, u"",
      uint8_t{0});
  // The two fields are two interfaces of one manager: a base created or freed through the second
  // is the one seen through the first.
  FGestionBaseUtilisateurs = Ref<IGestionBaseUtilisateurs>(gestion.get());
  FGestionNetBaseUtilisateurs = Ref<IGestionNetBaseUtilisateurs>(gestion.get());
  FGestionSessions = AEntite.GestionSessions();
  // Works on the manager made just above, so the destructor releases it before the manager.
  FDroitsFonctionnels = Ref<IGestionDroitsFonctionnelsAdmin>(
      orv::Creer<TGestionDroitsFonctionnelsAdmin>(true, FGestionBaseUtilisateurs).get());
  FInvocateurAbonnes = Interroger<IInvocateurMultiple>(
      TInvocateurMultiple::CreerPour(InfoServiceInvocable<IAbonneGestionASBaseUTI>(), geiPoursuivre, nullptr));
  // Subscribed last: the login handlers use the sessions, the manager and the instanciator, which
  // are all set by now.
  AEntite.AbonnesLogin().Abonner(Ref<IAbonneEvenementLoginServeurAdministre>(this));
}

TGestionASBaseUTI::~TGestionASBaseUTI() {
  try {
    // Reaches each load treatment still queued, whose SurDestruction clears its pointer to this
    // object. It must come before Vider, which would leave nobody to tell. Exceptions are
    // swallowed because one leaving a destructor would end the program.
    Interroger<IAbonneGestionASBaseUTI>(FInvocateurAbonnes->GetDiffuseur())->SurDestruction();
  } catch (...) {
  }
  FInvocateurAbonnes->Vider();
  // Released from the dependent to the depended upon: the rights first, then the two references to
  // the manager they were built on.
  FDroitsFonctionnels = nullptr;
  FGestionNetBaseUtilisateurs = nullptr;
  FGestionBaseUtilisateurs = nullptr;
  // The entity frees its extensions last, once its login subscribers have gone with the rest of it:
  // there is nothing left to leave.
}

void TGestionASBaseUTI::SurMemorisationLogin(const TypeLoginOffusque& ALoginOffusque) {
  FLoginMemorise = ALoginOffusque;
}

void TGestionASBaseUTI::SurServeurBaseUtilisateursPret() {
  // Tested at the time of the event only; the treatment checks the lock again after it has
  // authenticated.
  if (FGestionServeurAdministre.EstEteint() || FGestionServeurAdministre.EstVerrouille()) return;
  FGestionTraitementDiffere->Ajouter(
      Ref<ITraitementDiffere>(
          orv::Creer<TTraitementDiffereCreerSessionComplete>(FGestionServeurAdministre, true).get()),
      true);
}

// Loads within the login itself, not through the queue, so an exception goes back to whoever
// announced the login. The queued load catches its own failures instead.
void TGestionASBaseUTI::SurReussiteLogin(const TypeLoginOffusque&, const Guid& AIdSession, uint32_t AIdentUtilisateur) {
  ChargerBaseUtilisateurs(AIdSession, AIdentUtilisateur);
}

// The local session is closed in both cases. Only a lock also forgets the memorised login and logs
// out of the server, and that call is skipped when the service is not available.
void TGestionASBaseUTI::SurDeLogin(bool ASurVerrouillage) {
  if (ASurVerrouillage) FLoginMemorise = TypeLoginOffusque();
  if (FGestionSessions) FGestionSessions->FermerSessionCouranteCliente();
  if (ASurVerrouillage) {
    Ref<IServiceASAuthentificationAsync> service;
    if (FGestionServeurAdministre.TryGetServiceType(service)) service->SeDeloguer();
  }
  // A loaded base is unloaded in both cases. With none loaded, a plain logout still queues the
  // treatment, which also asks for the entity's refresh, while a lock queues nothing. The empty
  // session and the zero user are placeholders: an unload returns before reading them.
  if (BaseChargee() || !ASurVerrouillage)
    FGestionTraitementDiffere->Ajouter(
        Ref<ITraitementDiffere>(
            orv::Creer<TTraitementDiffereChargementBaseUtilisateurs>(*this, false, Guid(), uint32_t{0}).get()),
        true);
}

bool TGestionASBaseUTI::BaseChargee() {
  // True from CreerBase on, thus before LireBaseEtEtats has filled the base. The manager is tested
  // first because the destructor sets it to null.
  return FGestionNetBaseUtilisateurs && FGestionNetBaseUtilisateurs->GetNetBaseUTI() != nullptr;
}

Ref<IInterlocuteur> TGestionASBaseUTI::InterlocuteurBaseUtilisateurs() {
  return FGestionServeurAdministre.GetInterlocuteurDeRole(static_cast<int32_t>(kRoleInterlocuteurBaseUTI));
}

void TGestionASBaseUTI::ChargerBaseUtilisateurs(const Guid& AIdSession, uint32_t AIdentUtilisateur) {
  const Ref<IInformationApplication>& console = FGestionServeurAdministre.InformationApplicationConsole();
  // Both paths below open the same console session and differ only in the user's identifier.
  // Without a sessions manager nothing is opened and the load goes on.
  auto ouvrirSession = [&](uint32_t AIdent) {
    if (!FGestionSessions) return;
    FGestionSessions->CreerSessionClientExecutable(
        console->GetProduit(), console->GetGenre(), console->GetVersion(), String(), false, Guid(), true, AIdSession,
        Guid(), Guid(), nullptr, 0, TypeStatutConnexion{}, 0, AIdent, 0, 0, true, kCodeSessionConsole);
  };
  const Ref<IInterlocuteur> interlocuteur = InterlocuteurBaseUtilisateurs();
  // No users base can be fetched from this server: the identifier received is ignored in favour of
  // the anonymous administrator's, any base already held is left as it is, and the entity is still
  // refreshed.
  if (!interlocuteur) {
    ouvrirSession(kIdentAdminServeurAnonyme);
    FGestionServeurAdministre.DemanderActualisation(true, 0, 0);
    return;
  }
  // A second login replaces the copy: the former base is freed before a new, empty one is created.
  if (BaseChargee()) FGestionNetBaseUtilisateurs->LibererBase();
  FGestionNetBaseUtilisateurs->CreerBase();
  // The base's own interlocutor (the receiver of its modification commands) is reached through the
  // console's: published there, the server sees it.
  FInstanciateur->PublierBase(FGestionNetBaseUtilisateurs->GetNetBaseUTI(), true);
  // The new base is still empty and gets its content only from LireBaseEtEtats below, so its
  // modification commands are locked before the download is requested.
  FGestionNetBaseUtilisateurs->GetNetBaseUTI()->VerrouillerCommandesModifications();
  const Ref<IServiceRecupBaseUtilisateurs> service = ServiceInterlocuteur<IServiceRecupBaseUtilisateurs>(interlocuteur);
  // The receiver of role 8192 is looked up from the interlocutor of role 8; its identifier goes to
  // the server with the request and the callback is built on it.
  const Ref<IInterlocuteur> cible = GetInterlocuteurParRole(interlocuteur, kRoleCibleCommandesBaseUTI);
  ouvrirSession(AIdentUtilisateur);
  const TBytes octets = service->RecupererBaseUtilisateurs(
      cible->GetId(), Ref<ICallbackFinFabricationFlux>(orv::Creer<TCallbackFinFabricationFluxNetBase>(true, cible)));
  // The whole base arrives as one block of bytes before any of it is read. An exception in the
  // download or the reading skips the refresh below and goes to the caller.
  TBytesStream flux(octets);
  FGestionNetBaseUtilisateurs->LireBaseEtEtats(flux);
  FGestionServeurAdministre.DemanderActualisation(true, 0, 0);
}

// Can run with no base loaded, since SurDeLogin queues it after every plain logout.
void TGestionASBaseUTI::DechargerBaseUtilisateurs() {
  FGestionNetBaseUtilisateurs->LibererBase();
  FGestionServeurAdministre.DemanderActualisation(true, 0, 0);
}

TypeEtatBaseUtilisateurPrete TGestionASBaseUTI::EtatBasePrete(IServiceASAuthentification& AService) {
  const uint64_t maintenant = FHorloge();
  // An empty date means the server has never answered, so the first call always asks. With an
  // answer at 1000 ms, a call at 1400 reuses it (400 is under 500) and one at 1500 asks again. The
  // subtraction is unsigned, so the clock must not go backwards.
  if (FEtatBasePreteLe && maintenant - *FEtatBasePreteLe < kDureeEtatBasePreteMs) return FEtatBasePrete;
  // If this call raises, the former state and its date stay untouched, so the next call asks
  // again.
  FEtatBasePrete = AService.BaseUtilisateursPrete();
  // Counted from the answer: a slow server is not asked again as soon as it has answered.
  FEtatBasePreteLe = FHorloge();
  return FEtatBasePrete;
}

// ---- TTraitementDiffereCreerSessionComplete

TTraitementDiffereCreerSessionComplete::TTraitementDiffereCreerSessionComplete(TGestionServeurAdministre& AEntite,
                                                                               bool ARecharger)
    : TTraitementDiffereAbonneEntiteAdministrable(&AEntite), FRecharger(ARecharger) {
  FIdentifiant = String(kIdentifiantCreerSessionComplete);
}

// Looked up at each use rather than kept, so an extension that has gone is seen as null and the
// treatment gives up.
TGestionASBaseUTI* TTraitementDiffereCreerSessionComplete::Extension() const {
  return FEntite ? FEntite->Get<TGestionASBaseUTI>() : nullptr;
}

// Decides whether the treatment runs, waits or is dropped. Tests that end it for good come first;
// then each missing piece keeps it waiting. Its question to the server goes through EtatBasePrete,
// so frequent polling does not mean frequent remote calls.
TypeEtatTraitementDiffere TTraitementDiffereCreerSessionComplete::GetEtatExecution(bool AApplicationTerminee) {
  if (AApplicationTerminee) return ETD_AAbandonner;
  TGestionASBaseUTI* extension = Extension();
  if (!extension) return ETD_AAbandonner;
  try {
    if (!extension->InterlocuteurBaseUtilisateurs()) return ETD_EnAttente;
    Ref<IServiceASAuthentification> service;
    if (!extension->Entite().TryGetServiceAuthentification(service)) return ETD_EnAttente;
    switch (extension->EtatBasePrete(*service)) {
      case EBUP_Prete: return ETD_AExecuter;
      case EBUP_EnAttente: return ETD_EnAttente;
      // Any state other than ready or pending is taken as final: waiting longer would not help, so
      // the treatment is dropped.
      default: return ETD_AAbandonner;
    }
  } catch (const Exception&) {
    // A failed question counts as not ready yet, so a passing communication error does not lose
    // the session opening.
    return ETD_EnAttente;
  }
}

// Answers true on each path, even when it finds nothing to do.
bool TTraitementDiffereCreerSessionComplete::Executer() {
  if (!TTraitementDiffereAbonneEntiteAdministrable::Executer()) return true;
  TGestionASBaseUTI* extension = Extension();
  if (!extension) return true;
  TGestionServeurAdministre& entite = extension->Entite();
  TypeJetonLogin jeton;
  uint32_t ident = 0;
  // Fills jeton and ident, which the load needs to open the console's session.
  entite.ReAuthentifier(jeton, ident, false);
  // The new authentication may leave the entity locked; there is then no session to load a base
  // for.
  if (entite.EstVerrouille()) return true;
  // Queued rather than called, so the download runs as a separate treatment with its own handling
  // of errors. FRecharger is passed on unchanged: true loads, false unloads.
  extension->GestionTraitementDiffere()->Ajouter(
      Ref<ITraitementDiffere>(
          orv::Creer<TTraitementDiffereChargementBaseUtilisateurs>(*extension, FRecharger, jeton, ident).get()),
      true);
  return true;
}

// ---- TTraitementDiffereChargementBaseUtilisateurs

TTraitementDiffereChargementBaseUtilisateurs::TTraitementDiffereChargementBaseUtilisateurs(
    TGestionASBaseUTI& AExtension, bool ARecharger, const Guid& AIdSession, uint32_t AIdentUtilisateur)
    : TTraitementDiffere(true, kIdentifiantChargementBaseUtilisateurs),
      FExtension(&AExtension),
      FRecharger(ARecharger),
      FIdSession(AIdSession),
      FIdentUtilisateur(AIdentUtilisateur) {
  // This subscription is what makes the plain pointer FExtension usable: without it, a treatment
  // still queued when the extension is destroyed would keep a dangling pointer.
  AExtension.InvocateurAbonnes()->Ajouter(Ref<IInterface>(CommeIInterface()), false);
}

TTraitementDiffereChargementBaseUtilisateurs::~TTraitementDiffereChargementBaseUtilisateurs() = default;

// Called from the extension's destructor; Executer then finds a null pointer and ends without
// touching anything.
void TTraitementDiffereChargementBaseUtilisateurs::SurDestruction() { FExtension = nullptr; }

bool TTraitementDiffereChargementBaseUtilisateurs::Executer() {
  if (!FExtension) return true;
  // Kept as a local reference because the field is cleared below, before the work is done.
  TGestionASBaseUTI& extension = *FExtension;
  // The extension's invoker holds this treatment: it lets it go once it has run.
  const Ref<IInterface> garde(CommeIInterface());
  // The local reference keeps this object alive while the invoker drops its own. Once
  // unsubscribed, the treatment would no longer hear of the extension's destruction, hence the
  // pointer cleared right after.
  extension.InvocateurAbonnes()->Retirer(garde);
  FExtension = nullptr;
  if (!FRecharger) {
    extension.DechargerBaseUtilisateurs();
    return true;
  }
  // The interlocutor may have gone since the treatment was queued. Stopping here avoids the other
  // branch of ChargerBaseUtilisateurs, which would open an anonymous administrator's session.
  if (!extension.InterlocuteurBaseUtilisateurs()) return true;
  try {
    extension.ChargerBaseUtilisateurs(FIdSession, FIdentUtilisateur);
  } catch (const Exception& e) {
    // An empty users list without a word would leave the administrator guessing.
    TTraceSimple::Tracer(kTraceBaseUTI, u"Échec du chargement de la base des utilisateurs : " + e.Message(), 1);
    // The exception stops here and the treatment still answers true, so a failed load is reported
    // without being attempted again by this treatment.
    AfficherInformation(e.Message());
  }
  return true;
}

}  // namespace orv

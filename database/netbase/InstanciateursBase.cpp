/*
 * Links a stored base to the communication layer and supplies the objects it needs from its
 * surroundings. Two independent links are managed: publication, which connects the base's own
 * interlocutor to the instanciator's for one base at a time, and connection, which picks an
 * already connected interlocutor with matching roles as the base's notification target.
 * Disconnecting a base undoes both, publication first. The variant with sessions differs by
 * handing its sessions manager to the serialisation context, while the base of tables with
 * sessions reads the current session through a holder and announces the end of loading.
 */
#include "database/netbase/InstanciateursBase.h"

#include "comm/interlocutor/Chaines_Interlocuteur.h"
#include "database/netbase/Chaines_DonneesAnnexesNetBase.h"

namespace orv {

namespace {

inline constexpr StringView kAucuneSessionCouranteBaseXi = u"Erreur interne : aucune session courante.";

}  // namespace

// ---- TypeExtensionsBaseAvecSession

TypeExtensionsBaseAvecSession::TypeExtensionsBaseAvecSession(
    Ref<IInformationApplication> AInformationApplication, Ref<IDossierSpecial> ADossierSpecial,
    Ref<IAfficheurTrace> AAfficheurTrace, Ref<IGestionSessionsUtilisateurs> AGestionSessions,
    Ref<INotifieurEventImpactantSession> ANotifieurEventImpactantSession,
    Ref<IGestionChiffrementAsymSecretChiffrementSymetrique> AGestionChiffrementAsymSecretNetBase)
    : FDossierSpecial(std::move(ADossierSpecial)),
      FInformationApplication(std::move(AInformationApplication)),
      FGestionSessions(std::move(AGestionSessions)),
      FAfficheurTrace(std::move(AAfficheurTrace)),
      FNotifieurEventImpactantSession(std::move(ANotifieurEventImpactantSession)),
      FGestionChiffrementAsymSecretNetBase(std::move(AGestionChiffrementAsymSecretNetBase)) {}

// ---- TCustomInstanciateurBase

TCustomInstanciateurBase::TCustomInstanciateurBase(bool AAutoLiberation,
                                                   Ref<IInformationApplication> AInformationApplication,
                                                   Ref<IAfficheurTrace> AAfficheurTrace)
    : TObjetInterfacable(AAutoLiberation),
      FInformationApplication(std::move(AInformationApplication)),
      FAfficheurTrace(std::move(AAfficheurTrace)) {}

void TCustomInstanciateurBase::ActiverInterlocuteurBase(TNetBase& ANetBase, bool AActiver) {
  // A base without an interlocutor is left as it is.
  if (const Ref<IInterlocuteur>& interlocuteur = ANetBase.GetInterlocuteur()) interlocuteur->SetActif(AActiver);
}

// Roles are bit masks, and one shared bit is enough: own roles 6 match a connected interlocutor of
// roles 2 (6 & 2 = 2) but not one of roles 1 (6 & 1 = 0). The first match other than the base's
// own wins, so the list order decides when several qualify.
Ref<IInterlocuteur> TCustomInstanciateurBase::InterlocuteurDesRoles(TNetBase& ANetBase) {
  const Ref<IInterlocuteur> propre = ANetBase.GetInterlocuteur();
  if (!propre) return nullptr;
  const Ref<IInterlocuteur> publication = GetInterlocuteur();
  if (!publication) throw Exception(String(RS_InterlocuteurNonTrouve));
  bool propreRelie = false;
  for (const Ref<IInterlocuteur>& relie : publication->GetInterlocuteursRelies()) {
    if (!relie || (relie->GetRoles() & propre->GetRoles()) == 0) continue;
    if (relie != propre) return relie;
    // Remembered rather than returned, since another interlocutor with these roles may come later
    // in the list.
    propreRelie = true;
  }
  if (!propreRelie) throw Exception(String(RS_InterlocuteurNonTrouve));
  return propre;
}

// The search comes before any change, so when it raises, the base and the interlocutors are left
// untouched.
void TCustomInstanciateurBase::ConnecterBase(TNetBase& ANetBase) {
  if (ANetBase.GetGenreDistant() != 0) return;
  const Ref<IInterlocuteur> propre = ANetBase.GetInterlocuteur();
  const Ref<IInterlocuteur> relie = InterlocuteurDesRoles(ANetBase);
  // A nil result covers the base without an interlocutor, so propre can be dereferenced below.
  // When only the base's own was found, there is no other party to subscribe.
  if (!relie || relie == propre) return;
  relie->SetContexteSerialisationParent(ANetBase.GetContexteSerialisation());
  relie->PreparerProxies(propre->GetGestionnaireInvocateursMultiples());
  // This stored target is what DeconnecterBase reads to find which interlocutor to undo.
  ANetBase.SetCibleNotificationForcee(relie);
}

// Only locking acts; unlocking leaves the context in place. The search by roles can raise from
// here as well.
void TCustomInstanciateurBase::SurVerrouillageCommandes(TNetBase& ANetBase, bool AVerrouille) {
  if (!AVerrouille || ANetBase.GetGenreDistant() != 0) return;
  const Ref<IInterlocuteur> propre = ANetBase.GetInterlocuteur();
  const Ref<IInterlocuteur> relie = InterlocuteurDesRoles(ANetBase);
  if (relie && relie != propre) relie->SetContexteSerialisationParent(ANetBase.GetContexteSerialisation());
}

void TCustomInstanciateurBase::DeconnecterBase(TNetBase& ANetBase) {
  // Done first, while the base still has its links, and it keeps FBasePubliee from pointing to a
  // base that has been disconnected.
  if (&ANetBase == FBasePubliee) PublierBase(nullptr, true);
  const Ref<IInterlocuteur> propre = ANetBase.GetInterlocuteur();
  // Uses the target recorded on connection instead of searching by roles again, so it neither
  // raises nor depends on what is connected now. Without a target, this step is skipped.
  if (const Ref<IInterlocuteur> cible = ANetBase.GetCibleNotificationForcee()) {
    cible->LibererProxies(propre ? propre->GetGestionnaireInvocateursMultiples() : nullptr);
    cible->SetContexteSerialisationParent(nullptr);
    ANetBase.SetCibleNotificationForcee(nullptr);
  }
  if (propre) propre->SetActif(false);
}

Ref<IContexteSerialisation> TCustomInstanciateurBase::CreerContexteSerialisation(TNetBase& ANetBase) {
  return Ref<IContexteSerialisation>(Creer<TContexteSerialisationNetBase>(nullptr, &ANetBase));
}

std::vector<TypeModeOuvertureFichier> TCustomInstanciateurBase::GetModesOuvertureParDefaut() {
  return {GOF_LectureEcriture};
}

Ref<ISessionDeTravail> TCustomInstanciateurBase::CreerSessionDeTravail(TNetBase& ANetBase) {
  TBaseXi* baseXi = ANetBase.BaseXi();
  if (baseXi == nullptr) return nullptr;
  Ref<IControleBase> controle = ANetBase.ControleBase();
  // Without a separate control object, the stored base itself plays that part.
  if (!controle) controle = Ref<IControleBase>(static_cast<IControleBase*>(&ANetBase));
  return Ref<ISessionDeTravail>(
      Creer<TNetSessionDeTravail>(true, baseXi, baseXi->GetInvocateursEvenements(), std::move(controle)));
}

// Replacing a published base takes two calls: with A published, publishing B raises, whereas nil
// and then B works. Publishing the same base again returns at once, even if AConnecter differs
// from the first call. With AConnecter false, only the pointer changes.
void TCustomInstanciateurBase::PublierBase(TNetBase* ANetBase, bool AConnecter) {
  if (ANetBase == FBasePubliee) return;
  if (FBasePubliee != nullptr && ANetBase != nullptr) throw Exception(String(RS_DejaUneBasePubliee));
  if (AConnecter) {
    const Ref<IInterlocuteur> publication = GetInterlocuteur();
    // Refused before anything changes.
    if (ANetBase != nullptr && !publication) throw Exception(String(RS_InterlocuteurNonTrouve));
    // Never runs together with the block for the new base, because the check above refuses two
    // non-nil bases.
    if (FBasePubliee != nullptr) {
      if (const Ref<IInterlocuteur> ancien = FBasePubliee->GetInterlocuteur()) {
        ancien->SetContexteSerialisationParent(nullptr);
        // Unpublishing tolerates a missing publication interlocutor: the context is still removed.
        if (publication) DelierInterlocuteurs(publication, ancien);
      }
    }
    if (ANetBase != nullptr) {
      if (const Ref<IInterlocuteur> nouveau = ANetBase->GetInterlocuteur()) {
        // Set before linking, so the context is in place once the two interlocutors are connected.
        nouveau->SetContexteSerialisationParent(ANetBase->GetContexteSerialisation());
        RelierInterlocuteurs(publication, nouveau);
      }
    }
  }
  // Recorded last, so an exception above leaves the previous value.
  FBasePubliee = ANetBase;
}

void TCustomInstanciateurBase::SuspendreAffichageTrace() {
  if (FAfficheurTrace) FAfficheurTrace->Suspendre();
}

void TCustomInstanciateurBase::ReprendreAffichageTrace() {
  if (FAfficheurTrace) FAfficheurTrace->Reprendre();
}

// ---- TInstanciateurBaseAvecSession

TInstanciateurBaseAvecSession::TInstanciateurBaseAvecSession(bool AAutoLiberation,
                                                             const TypeExtensionsBaseAvecSession& AExtensions)
    : TCustomInstanciateurBase(AAutoLiberation, AExtensions.FInformationApplication, AExtensions.FAfficheurTrace),
      FDossierSpecial(AExtensions.FDossierSpecial),
      FNotifieurEventImpactantSession(AExtensions.FNotifieurEventImpactantSession),
      FGestionChiffrementAsymSecretNetBase(AExtensions.FGestionChiffrementAsymSecretNetBase),
      FGestionSessions(AExtensions.FGestionSessions) {}

Ref<IContexteSerialisation> TInstanciateurBaseAvecSession::CreerContexteSerialisation(TNetBase& ANetBase) {
  // The same context as the inherited one, plus the sessions manager, which may be nil.
  return Ref<IContexteSerialisation>(Creer<TContexteSerialisationNetBase>(FGestionSessions, &ANetBase));
}

// ---- TBaseXiAvecSession

TBaseXiAvecSession::TBaseXiAvecSession(int32_t AOptions,
                                       Ref<INotifieurEventImpactantSession> ANotifieurEventImpactantSession,
                                       Ref<IAccesseurLectureSessionCourante> AAccesseurSessionCourante)
    : TBaseXi(AOptions),
      FNotifieurEventImpactantSession(std::move(ANotifieurEventImpactantSession)),
      FAccesseurSessionCourante(std::move(AAccesseurSessionCourante)) {}

// The inherited change comes first, so sessions are told once it is done. Each call with a value
// other than 0 notifies, even if the flag was already set.
void TBaseXiAvecSession::SetChargee(int32_t AChargee) {
  TBaseXi::SetChargee(AChargee);
  if (AChargee == 0 || !FNotifieurEventImpactantSession) return;
  const Ref<IInvocateurMultiple> invocateur = FNotifieurEventImpactantSession->GetInvocateurNotifImpactSessions();
  if (!invocateur) return;
  // A broadcaster that does not offer this interface is skipped silently.
  if (const Ref<INotifImpactSessionsUtilisateur> diffuseur =
          Interroger<INotifImpactSessionsUtilisateur>(invocateur->GetDiffuseur()))
    diffuseur->SurEvenementImpactantSessions(EIS_ChargementBase);
}

Ref<ISessionUtilisateur> TBaseXiAvecSession::GetSession() {
  return FAccesseurSessionCourante ? FAccesseurSessionCourante->GetSessionCourante() : nullptr;
}

// The local reference ends on return, so callers should use the result at once and not keep it
// across a change of current session.
ISessionUtilisateur& TBaseXiAvecSession::SessionObligatoire() {
  const Ref<ISessionUtilisateur> session = GetSession();
  if (!session) throw EInvalidOperation(String(kAucuneSessionCouranteBaseXi));
  // The holder keeps the current session alive.
  return *session;
}

TQui* TBaseXiAvecSession::GetQui() { return SessionObligatoire().GetQui(); }

TDictExtensionsParcourable* TBaseXiAvecSession::GetExtensionsSession() { return SessionObligatoire().GetExtensions(); }

}  // namespace orv

/*
 * Surrounds a remote call on a base or a session with its checks and its begin and end steps. On
 * the calling side EcrireDonneesAnnexes refuses forbidden calls and writes a short prefix, a
 * boolean for a base or a GUID for a session. On the serving side LireDonneesAnnexes reads that
 * prefix and returns an object whose Debuter and Terminer frame the call. Both sides must test the
 * same flags for the prefix, or everything read after it would be shifted. The serialisation
 * contexts give a deserialised manager the local objects it works on.
 */
#include "database/netbase/ContextesSerialisationNetBase.h"

#include "database/netbase/Chaines_DonneesAnnexesNetBase.h"
#include "database/netbase/NetBase.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/serialisation/Formateur.h"

namespace orv {

namespace {

inline constexpr StringView kContexteAbsentDonneesAnnexes =
    u"Erreur interne : les données annexes d'une base se lisent dans le contexte de sa base.";
inline constexpr StringView kBaseAbsenteDonneesAnnexes =
    u"Erreur interne : les données annexes ne connaissent pas leur base.";

// A modifying call from a session whose profile only allows consultation is refused.
void ControlerConsultationDonneesAnnexes(IAccesseurLectureSessionCourante* AAccesseur) {
  // Without an accessor, or without a current session, there is no profile to consult and the call
  // goes through.
  if (AAccesseur == nullptr) return;
  const Ref<ISessionUtilisateur> session = AAccesseur->GetSessionCourante();
  if (session && session->GetProfil().Statut == AutoriseConsult)
    throw Exception(String(RS_InterditClientEnModeConsultation));
}

template <class T>
T* ObjetContexteDonneesAnnexes(IContexteSerialisation& AContexte, StringView ANom) {
  T* objet = dynamic_cast<T*>(AContexte.GetObjet(ANom));
  // A null object and an object of another type end in the same exception, so callers use the
  // result without testing it.
  if (objet == nullptr) throw EInvalidCast(String(SInvalidCast));
  return objet;
}

// Null when there is no base or when the base does not have this extension. Callers take null to
// mean that exclusive mode is not controlled.
Ref<IConsultationEtatModeExclusif> EtatModeExclusifDeBase(TBaseXi* ABaseXi) {
  Ref<IConsultationEtatModeExclusif> etat;
  if (ABaseXi != nullptr) ABaseXi->Extensions().TryGet(etat);
  return etat;
}

Ref<IAccesseurLectureSessionCourante> AccesseurSessionProcessus() {
  const Ref<IGestionSessionsUtilisateurs> gestion = GestionSessionsProcessus();
  return gestion ? gestion->GetAccesseurSessionCourante() : nullptr;
}

}  // namespace

// The lookup is done again at each call, and an absent manager gives null. Gestion() below
// differs: it uses Get and dereferences the result.
Ref<IGestionSessionsUtilisateurs> GestionSessionsProcessus() {
  Ref<IGestionSessionsUtilisateurs> gestion;
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(gestion);
  return gestion;
}

// ---- TContexteSerialisationNetBase

TContexteSerialisationNetBase::TContexteSerialisationNetBase(const Ref<IGestionSessionsUtilisateurs>& AGestionSessions,
                                                             TNetBase* ANetBase)
    : TContexteSerialisation(nullptr), FNetBase(ANetBase) {
  // A null manager is not registered, so a lookup does not find an entry that holds nothing.
  if (AGestionSessions) SetInterface(kNomContexteGestionSessions, Ref<IInterface>(AGestionSessions));
  SetObjet(kNomContexteNetBase, ANetBase);
  if (ANetBase != nullptr) SetObjet(kNomContexteBaseXi, ANetBase->BaseXi());
}

bool TContexteSerialisationNetBase::TryGetObjet(StringView ANom, TObject*& AObjet) {
  // The units of the base come before the context's own entries: if a unit and an entry share a
  // name, the unit is returned.
  if (FNetBase != nullptr) {
    if (TCustomNetDonnee* unite = FNetBase->TrouverNetDonnee(ANom)) {
      AObjet = unite;
      return true;
    }
  }
  return TContexteSerialisation::TryGetObjet(ANom, AObjet);
}

// ---- TContexteSerialisationSessionUtilisateur

TContexteSerialisationSessionUtilisateur::TContexteSerialisationSessionUtilisateur(
    const Ref<IGestionSessionsUtilisateurs>& AGestionSessions)
    : TContexteSerialisation(nullptr) {
  SetInterface(kNomContexteGestionSessions, Ref<IInterface>(AGestionSessions));
}

// ---- TGestionDonneesAnnexesNetBase

TGestionDonneesAnnexesNetBase::TGestionDonneesAnnexesNetBase(bool AAutoLiberation, TNetBase* ANetBase)
    : TObjetSerialisable(AAutoLiberation),
      FNetBase(ANetBase),
      FBaseXi(ANetBase != nullptr ? ANetBase->BaseXi() : nullptr) {
  // What the clients it is sent to will check: the state of this base, when it has one.
  FEtatModeExclusif = EtatModeExclusifDeBase(FBaseXi);
  // The accessor is fetched only when there is a state to check. Controle() needs both, so a base
  // without the state is not controlled on the calling side.
  if (FEtatModeExclusif) FAccesseurSessionCourante = AccesseurSessionProcessus();
}

// Either of the two flags is enough to switch the control off, and so is a missing state or
// accessor.
bool TGestionDonneesAnnexesNetBase::Controle(int32_t AAutorisations) const {
  return FEtatModeExclusif && FAccesseurSessionCourante &&
         (AAutorisations & (kAppelSansControleModeExclusif | kAppelSansDonneesAnnexes)) == 0;
}

void TGestionDonneesAnnexesNetBase::EcrireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) {
  if (Controle(AAutorisations)) {
    // The client's state matters only while the server is in exclusive mode. If this client holds
    // that mode, the call needs kAppelPermisModeExclusifClient; if it does not, the call needs
    // kAppelPermisModeExclusifServeur. Having the other flag does not help in either case.
    if (FEtatModeExclusif->GetModeExclusifServeur()) {
      if (FEtatModeExclusif->GetModeExclusifClient()) {
        if ((AAutorisations & kAppelPermisModeExclusifClient) == 0)
          throw Exception(String(RS_InterditClientEnModeExclusif));
      } else if ((AAutorisations & kAppelPermisModeExclusifServeur) == 0) {
        throw Exception(String(RS_InterditServeurEnModeExclusif));
      }
    }
    if ((AAutorisations & kAppelPermisModeConsultation) == 0)
      ControlerConsultationDonneesAnnexes(FAccesseurSessionCourante.get());
  }
  // The boolean tells the serving side whether to simulate the call. It is written under the same
  // two flags that make LireDonneesAnnexes return before reading it; change one side and the other
  // must follow.
  if ((AAutorisations & (kAppelSansDonneesAnnexes | kAppelSansTransaction)) == 0)
    AFormateur.WriteBoolean(FBaseXi != nullptr && FBaseXi->EstRetenue());
}

Ref<ITransactionBackendServices> TGestionDonneesAnnexesNetBase::LireDonneesAnnexes(IFormatter& AFormateur,
                                                                                   int32_t AAutorisations) {
  if ((AAutorisations & kAppelSansDonneesAnnexes) != 0) return nullptr;
  // The serving side decides on its own state, not on what the caller's manager carried.
  const Ref<IConsultationEtatModeExclusif> etat = EtatModeExclusifDeBase(FBaseXi);
  // No accessor is sought without a state, and controle is then false, which also turns off the
  // consultation check made later in Debuter.
  const Ref<IAccesseurLectureSessionCourante> accesseur = etat ? AccesseurSessionProcessus() : nullptr;
  const bool controle = etat && accesseur && (AAutorisations & kAppelSansControleModeExclusif) == 0;
  // Either permission is enough here, whereas the calling side picks the one that suits the
  // client's state. A call that carries only kAppelPermisModeExclusifClient therefore passes this
  // test.
  if (controle && etat->GetModeExclusifServeur() &&
      (AAutorisations & (kAppelPermisModeExclusifServeur | kAppelPermisModeExclusifClient)) == 0)
    throw Exception(String(RS_InterditServeurEnModeExclusif));
  if ((AAutorisations & kAppelSansTransaction) != 0) return nullptr;
  // Tested before the read because the transaction object uses FNetBase without checking it.
  if (FNetBase == nullptr || FBaseXi == nullptr) throw EInvalidOperation(String(kBaseAbsenteDonneesAnnexes));
  const bool simulation = AFormateur.ReadBoolean();
  // The transaction keeps a counted reference to this manager, so the manager outlives the call it
  // frames.
  return Ref<ITransactionBackendServices>(Creer<TTransactionBackendServicesNetBase>(
      true, Ref<IGestionDonneesAnnexes>(this), FNetBase, simulation, AAutorisations, controle, accesseur));
}

void TGestionDonneesAnnexesNetBase::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  // Only the presence of the state travels, not its value. The receiver looks up its own objects
  // from this boolean.
  AFormateur.WriteBoolean(static_cast<bool>(FEtatModeExclusif));
}

void TGestionDonneesAnnexesNetBase::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  const bool avecEtat = AFormateur.ReadBoolean();
  const Ref<IContexteSerialisation> contexte = AFormateur.GetContexteSerialisation();
  if (!contexte) throw EReadError(String(kContexteAbsentDonneesAnnexes));
  // Both lookups can throw, so they go into locals first: a failure leaves the previous base and
  // unit container in place together, not one new and one old.
  TBaseXi* baseXi = ObjetContexteDonneesAnnexes<TBaseXi>(*contexte, kNomContexteBaseXi);
  TNetBase* netBase = ObjetContexteDonneesAnnexes<TNetBase>(*contexte, kNomContexteNetBase);
  FBaseXi = baseXi;
  FNetBase = netBase;
  FAccesseurSessionCourante = nullptr;
  FEtatModeExclusif = nullptr;
  // Both fields were cleared just above, so a sender without the state leaves this manager without
  // control, even if the local base has one.
  if (avecEtat) {
    FAccesseurSessionCourante = AccesseurSessionProcessus();
    FEtatModeExclusif = EtatModeExclusifDeBase(FBaseXi);
  }
}

// ---- TTransactionBackendServicesNetBase

TTransactionBackendServicesNetBase::TTransactionBackendServicesNetBase(bool AAutoLiberation,
                                                                       Ref<IGestionDonneesAnnexes> AGestion,
                                                                       TNetBase* ANetBase, bool ASimulation,
                                                                       int32_t AAutorisations, bool AControle,
                                                                       Ref<IAccesseurLectureSessionCourante> AAccesseur)
    : TObjetInterfacable(AAutoLiberation),
      FGestion(std::move(AGestion)),
      FNetBase(ANetBase),
      FSimulation(ASimulation),
      FAutorisations(AAutorisations),
      FControle(AControle),
      FAccesseurSessionCourante(std::move(AAccesseur)) {}

// The consultation check comes before anything is opened, so a refusal leaves nothing to undo. The
// flush mark is set next and the transaction started last, which is the order the failure path
// counts on.
void TTransactionBackendServicesNetBase::Debuter(IJournalInvocationsServices*) {
  if (FControle && (FAutorisations & kAppelPermisModeConsultation) == 0)
    ControlerConsultationDonneesAnnexes(FAccesseurSessionCourante.get());
  FNetBase->DebuterVidage();
  try {
    FNetBase->BaseXi()->DemarrerTransactionBase(FTransaction, FSimulation);
  } catch (...) {
    // No end comes for a call that did not begin: the flush mark is cleared here.
    FTransaction = nullptr;
    // An error from Vider is swallowed so that the caller receives the one that prevented the
    // start.
    try {
      FNetBase->Vider();
    } catch (...) {
    }
    throw;
  }
}

// The transaction is committed only if the call succeeded and is not a simulation; a successful
// simulation is rolled back. Vider runs on both the normal and the failing path, to match the
// DebuterVidage of Debuter.
void TTransactionBackendServicesNetBase::Terminer(bool ASucces) {
  // The field is emptied before the commit or rollback, so the same transaction cannot be ended
  // twice, even if ending it throws.
  const Ref<ITransactionBase> transaction = std::move(FTransaction);
  FTransaction = nullptr;
  try {
    if (transaction) {
      if (ASucces && !FSimulation)
        transaction->Commit();
      else
        transaction->Rollback();
    }
  } catch (...) {
    FNetBase->Vider();
    throw;
  }
  FNetBase->Vider();
}

// ---- TGestionDonneesAnnexesSession

TGestionDonneesAnnexesSession::TGestionDonneesAnnexesSession(bool AAutoLiberation,
                                                             const Ref<IGestionSessionsUtilisateurs>& AGestionSessions)
    : TObjetSerialisable(AAutoLiberation), FGestionSessions(AGestionSessions) {}

// Looks the manager up on first use and keeps it, so a manager received from the constructor or
// the context takes precedence over the process's own.
IGestionSessionsUtilisateurs& TGestionDonneesAnnexesSession::Gestion() {
  if (!FGestionSessions)
    FGestionSessions =
        TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IGestionSessionsUtilisateurs>();
  return *FGestionSessions;
}

void TGestionDonneesAnnexesSession::EcrireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) {
  // The same three flags guard LireDonneesAnnexes: when one of them is set, no GUID is written and
  // none is read.
  if ((AAutorisations & (kAppelSansControleModeExclusif | kAppelSansSession | kAppelSansDonneesAnnexes)) != 0) return;
  // The null id is the application session's: a call is never made on its behalf.
  const TypeSessionCouranteMemorisee courante = Gestion().MemoriserSessionCourante();
  if (courante.IdSession == Guid()) throw Exception(String(RS_UtilisateurInconnu));
  AFormateur.WriteGUID(courante.IdSession);
}

Ref<ITransactionBackendServices> TGestionDonneesAnnexesSession::LireDonneesAnnexes(IFormatter& AFormateur,
                                                                                   int32_t AAutorisations) {
  if ((AAutorisations & (kAppelSansControleModeExclusif | kAppelSansSession | kAppelSansDonneesAnnexes)) != 0)
    return nullptr;
  const Guid idSession = AFormateur.ReadGUID();
  if (idSession == Guid()) throw Exception(String(RS_UtilisateurInconnu));
  // Called for its effect only: it fills FGestionSessions, which is handed to the transaction
  // object below.
  Gestion();
  // Without an interlocutor the caller's id is null, and Debuter refuses a null id. Such a call
  // fails when it begins, not here.
  const Guid idAppelant = FInterlocuteurServeur != nullptr ? FInterlocuteurServeur->GetIdAppelant() : Guid();
  return Ref<ITransactionBackendServices>(Creer<TTransactionBackendServicesIdSession>(
      true, FGestionSessions, idSession,
      FControleAuthentification && (AAutorisations & kAppelSansControleAuthentification) == 0, idAppelant));
}

void TGestionDonneesAnnexesSession::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  FControleAuthentification = false;
  // A manager kept from before must not survive. If the context supplies none, the field stays
  // null and Gestion() falls back on the process's dictionary.
  FGestionSessions = nullptr;
  if (const Ref<IContexteSerialisation> contexte = AFormateur.GetContexteSerialisation()) {
    Ref<IInterface> gestion;
    if (contexte->TryGetInterface(kNomContexteGestionSessions, gestion))
      FGestionSessions = Interroger<IGestionSessionsUtilisateurs>(gestion);
  }
}

// ---- TTransactionBackendServicesIdSession

TTransactionBackendServicesIdSession::TTransactionBackendServicesIdSession(
    bool AAutoLiberation, Ref<IGestionSessionsUtilisateurs> AGestionSessions, const Guid& AIdSession,
    bool AControleAuthentification, const Guid& AIdAppelant)
    : TObjetInterfacable(AAutoLiberation),
      FGestionSessions(std::move(AGestionSessions)),
      FIdSession(AIdSession),
      FControleAuthentification(AControleAuthentification),
      FIdAppelant(AIdAppelant) {}

// Makes the requested session current for the length of the call. The session in place is saved
// before the switch, so that every failure after it can restore the previous state. The journal is
// written last, once the call has been accepted.
void TTransactionBackendServicesIdSession::Debuter(IJournalInvocationsServices* AJournal) {
  FSessionMemorisee = FGestionSessions->MemoriserSessionCourante();
  FMemorisee = true;
  try {
    const Ref<ISessionUtilisateur> session = FGestionSessions->RendreSessionCourante(FIdSession, true);
    // Only the interlocutor that opened the session acts in it.
    bool autorisee = session && FIdAppelant != Guid() && session->GetIdInterlocuteur() == FIdAppelant;
    // An account is refused only when the session has the extension and the extension reports it
    // as not authenticated; a session without the extension passes.
    if (autorisee && FControleAuthentification) {
      Ref<IGestionSecurisationCompteServeur> securisation;
      if (session->GetExtensions()->TryGet(securisation) && securisation && !securisation->GetCompteAuthentifie())
        autorisee = false;
    }
    if (!autorisee) throw Exception(String(RS_UtilisateurInconnu));
  } catch (...) {
    // No end comes for a call that did not begin: the saved session is given back here.
    FMemorisee = false;
    FGestionSessions->RestaurerSessionCourante(FSessionMemorisee);
    throw;
  }
  if (AJournal != nullptr) AJournal->TracerTexte(String(RS_InvocationServicePourSession) + FIdSession.ToString());
}

// The outcome of the call does not matter: the previous session comes back in both cases. Nothing
// is done if Debuter failed or if the session was already restored.
void TTransactionBackendServicesIdSession::Terminer(bool) {
  if (!FMemorisee) return;
  FMemorisee = false;
  FGestionSessions->RestaurerSessionCourante(FSessionMemorisee);
}

}  // namespace orv

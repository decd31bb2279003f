// What the remote calls of a base and of a user session carry beside their parameters. The
// serialisation contexts let the objects read from the wire find the stored base ("NetBase"), its
// base of tables ("BaseXi") and the sessions manager ("GestionSessionsUtilisateurs") by name. The
// annex-data managers write, with each outgoing call, the simulation flag of the base or the id of
// the current session, and read them back on the serving side into a bracket around the call: one
// base transaction per call (rolled back when the call fails or is a simulation, the file flushed
// after), or the call's session made current while the service runs.
//
// The flags of a call (kAppel...) are those the communication layer gives with each method.
//
// On the serving side the checks are the server's own: the exclusive-use state comes from its base
// of tables and the current session from its sessions manager, whatever the caller's manager
// carried; a session is made current only for the interlocutor that opened it.
#pragma once

#include <cstdint>

#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/tcp/InterfacesGestionSessions.h"
#include "database/tables/TransactionBaseMemoire.h"
#include "foundation/serialisation/ContexteSerialisation.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "foundation/translation/I_DonneesAnnexes.h"

namespace orv {

class TNetBase;
class TBaseXi;

// ---- Flags of a call, as the annex-data managers read them
// No annex data: the managers write nothing and make no bracket.
inline constexpr int32_t kAppelSansDonneesAnnexes = kDonneesAnnexesNonTransmises;  // 0x10
// Allowed while another client holds the server in exclusive use.
inline constexpr int32_t kAppelPermisModeExclusifServeur = 0x80;
// No exclusive-use check; the session manager does nothing.
inline constexpr int32_t kAppelSansControleModeExclusif = 0x100;
// Allowed for the client that holds the exclusive use.
inline constexpr int32_t kAppelPermisModeExclusifClient = 0x200;
// Allowed in consultation mode.
inline constexpr int32_t kAppelPermisModeConsultation = 0x10000;
// No account-authentication check.
inline constexpr int32_t kAppelSansControleAuthentification = 0x20000;
// No simulation flag and no base transaction.
inline constexpr int32_t kAppelSansTransaction = 0x100000;
// The session manager does nothing.
inline constexpr int32_t kAppelSansSession = 0x800000;

// The names of the context entries.
inline constexpr StringView kNomContexteGestionSessions = u"GestionSessionsUtilisateurs";
inline constexpr StringView kNomContexteNetBase = u"NetBase";
inline constexpr StringView kNomContexteBaseXi = u"BaseXi";

// The sessions manager of the process (the extension dictionary's), nil when none.
Ref<IGestionSessionsUtilisateurs> GestionSessionsProcessus();

// Built auto-free. Its object lookup asks the stored base for a data unit of that name first.
class TContexteSerialisationNetBase : public TContexteSerialisation {
  ORV_CLASSE(TContexteSerialisationNetBase, TContexteSerialisation)
public:
  // AGestionSessions may be nil; ANetBase (not owned) outlives the context.
  TContexteSerialisationNetBase(const Ref<IGestionSessionsUtilisateurs>& AGestionSessions, TNetBase* ANetBase);

  TNetBase* NetBase() const { return FNetBase; }
  bool TryGetObjet(StringView ANom, TObject*& AObjet) override;

private:
  TNetBase* FNetBase;
};

// Built auto-free.
class TContexteSerialisationSessionUtilisateur : public TContexteSerialisation {
  ORV_CLASSE(TContexteSerialisationSessionUtilisateur, TContexteSerialisation)
public:
  explicit TContexteSerialisationSessionUtilisateur(const Ref<IGestionSessionsUtilisateurs>& AGestionSessions);
};

// The annex data of the calls on a stored base: the exclusive-use and consultation checks and the
// simulation flag. Travels as a serialised object: its form is one Boolean, true when it was written
// with an exclusive-use state.
class TGestionDonneesAnnexesNetBase : public TObjetSerialisable, public IGestionDonneesAnnexes {
  ORV_CLASSE(TGestionDonneesAnnexesNetBase, TObjetSerialisable, IGestionDonneesAnnexes)
public:
  explicit TGestionDonneesAnnexesNetBase(bool AAutoLiberation) : TObjetSerialisable(AAutoLiberation) {}
  // The manager of the serving side, over its own base (not owned, outlives the manager). It takes
  // the base's exclusive-use state, so that it is written true for the clients it is sent to; the
  // calls it reads are checked against the state looked up again.
  TGestionDonneesAnnexesNetBase(bool AAutoLiberation, TNetBase* ANetBase);

  // The exclusive-use checks apply (the state and the current-session holder are set, and the flags
  // hold neither 0x100 nor 0x10).
  bool Controle(int32_t AAutorisations) const;
  TNetBase* NetBase() const { return FNetBase; }
  const Ref<IConsultationEtatModeExclusif>& EtatModeExclusif() const { return FEtatModeExclusif; }
  const Ref<IAccesseurLectureSessionCourante>& AccesseurSessionCourante() const { return FAccesseurSessionCourante; }

  // The checks (when they apply), then the simulation flag unless 0x10 or 0x100000.
  void EcrireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) override;
  // The server's own exclusive-use check, then the bracket of the call (nil with 0x10 or 0x100000).
  Ref<ITransactionBackendServices> LireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) override;

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Takes "BaseXi" and "NetBase" from the formatter's context.
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  // Fields, in order.
  TNetBase* FNetBase = nullptr;  // not owned
  Ref<IAccesseurLectureSessionCourante> FAccesseurSessionCourante;
  TBaseXi* FBaseXi = nullptr;  // not owned
  Ref<IConsultationEtatModeExclusif> FEtatModeExclusif;
};

// Built auto-free: one base transaction around a served call.
class TTransactionBackendServicesNetBase : public TObjetInterfacable, public ITransactionBackendServices {
  ORV_CLASSE(TTransactionBackendServicesNetBase, TObjetInterfacable, ITransactionBackendServices)
public:
  // AAccesseur: the current-session holder of the consultation check (nil when not checking).
  TTransactionBackendServicesNetBase(bool AAutoLiberation, Ref<IGestionDonneesAnnexes> AGestion, TNetBase* ANetBase,
                                     bool ASimulation, int32_t AAutorisations, bool AControle,
                                     Ref<IAccesseurLectureSessionCourante> AAccesseur);

  bool Simulation() const { return FSimulation; }
  bool ControleActif() const { return FControle; }

  // The consultation check, the flush mark, then a base transaction with the simulation flag.
  void Debuter(IJournalInvocationsServices* AJournal) override;
  // Commit on success outside a simulation, rollback otherwise; then the file is flushed.
  void Terminer(bool ASucces) override;

private:
  // Fields, in order.
  Ref<IGestionDonneesAnnexes> FGestion;
  TNetBase* FNetBase;  // not owned
  bool FSimulation;
  int32_t FAutorisations;
  bool FControle;
  Ref<ITransactionBase> FTransaction;
  Ref<IAccesseurLectureSessionCourante> FAccesseurSessionCourante;
};

// The annex data of the calls made for a user session: the session's id.
class TGestionDonneesAnnexesSession : public TObjetSerialisable, public IGestionDonneesAnnexes {
  ORV_CLASSE(TGestionDonneesAnnexesSession, TObjetSerialisable, IGestionDonneesAnnexes)
public:
  explicit TGestionDonneesAnnexesSession(bool AAutoLiberation) : TObjetSerialisable(AAutoLiberation) {}
  TGestionDonneesAnnexesSession(bool AAutoLiberation, const Ref<IGestionSessionsUtilisateurs>& AGestionSessions);

  const Ref<IGestionSessionsUtilisateurs>& GestionSessions() const { return FGestionSessions; }
  bool ControleAuthentification() const { return FControleAuthentification; }
  // The serving side turns the account-authentication check on.
  void SetControleAuthentification(bool AValeur) { FControleAuthentification = AValeur; }
  // The interlocutor that serves the calls read by this manager (the one that holds it; not
  // counted, nil to forget it): a call's session is made current only when that interlocutor's
  // caller opened it.
  void SetInterlocuteurServeur(IInterlocuteur* AInterlocuteur) { FInterlocuteurServeur = AInterlocuteur; }

  // The current session's id; refused for the application session.
  void EcrireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) override;
  // The bracket that makes the call's session current.
  Ref<ITransactionBackendServices> LireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) override;

  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  IGestionSessionsUtilisateurs& Gestion();

  // Fields, in order.
  Ref<IGestionSessionsUtilisateurs> FGestionSessions;
  bool FControleAuthentification = false;
  IInterlocuteur* FInterlocuteurServeur = nullptr;  // not counted
};

// Built auto-free: the call's session current while the service runs.
class TTransactionBackendServicesIdSession : public TObjetInterfacable, public ITransactionBackendServices {
  ORV_CLASSE(TTransactionBackendServicesIdSession, TObjetInterfacable, ITransactionBackendServices)
public:
  // AIdAppelant: the caller of the call, as the serving interlocutor knows it.
  TTransactionBackendServicesIdSession(bool AAutoLiberation, Ref<IGestionSessionsUtilisateurs> AGestionSessions,
                                       const Guid& AIdSession, bool AControleAuthentification, const Guid& AIdAppelant);

  const Guid& IdSession() const { return FIdSession; }
  bool ControleAuthentification() const { return FControleAuthentification; }

  // Saves the current session and makes the call's session current (refused, and the saved
  // session restored, when the caller did not open it or its account is not authenticated).
  void Debuter(IJournalInvocationsServices* AJournal) override;
  // Restores the saved session.
  void Terminer(bool ASucces) override;

private:
  // Fields, in order.
  Ref<IGestionSessionsUtilisateurs> FGestionSessions;
  Guid FIdSession;
  bool FControleAuthentification;
  TypeSessionCouranteMemorisee FSessionMemorisee;
  Guid FIdAppelant;
  bool FMemorisee = false;
};

}  // namespace orv

/*
 * Sends the modification commands of a database to a distant link, at once or grouped by
 * transaction. A command is serialised, then either goes straight to the link or waits in the
 * current transaction. On commit a nested transaction hands its list to the enclosing one, and the
 * outermost passes it to the base for sending; a rollback discards it. The base and its
 * transactions share the notion of current transaction, which each transaction sets from its own
 * constructor.
 */
#include "database/netbase/NetBaseTrans.h"

#include "comm/interlocutor/InterlocuteurBaseDistante.h"
#include "database/netbase/Chaines_NetBaseTrans.h"
#include "database/transactions/CommandesModification.h"
#include "database/transactions/NetDonneeParametresBase.h"
#include "platform/rtl/Debogueur.h"

namespace orv {

// ---- TNetBaseTrans

TNetBaseTrans::~TNetBaseTrans() {
  FTransactionCourante = nullptr;
  FTransactionCouranteBase = nullptr;
  // The registration is cleared only if it still points to this object, so a base attached since
  // to the same TBaseXi keeps its place.
  if (BaseXi() != nullptr && (GetOptions() & (1 << cOptionSansInstanciateur)) == 0 &&
      BaseXi()->BaseTrans().get() == static_cast<IBaseTrans*>(this))
    TSetupBaseXi::SetBaseTrans(BaseXi(), nullptr);
}

bool TNetBaseTrans::FournisseurServitBaseDistante() const {
  return BaseXi() != nullptr && ServitBaseDistante(BaseXi()->FournisseurServices().get());
}

// Commands leave only from a base that is ready and neither reading data, writing, holding back
// events nor serving a distant base itself.
bool TNetBaseTrans::DoitEmettreCommandes() {
  return !RetenirEvenements() && !FournisseurServitBaseDistante() && !EtatPositionne(cEtatLectureDonnees) &&
         !EtatPositionne(cEtatEcriture) && EtatPositionne(cEtatPrete);
}

void TNetBaseTrans::EmettreCommande(TCommandeModification& ACommande, bool AForce) {
  TLectureEcritureCommandesModifications* lecture = LectureEcritureCommandes();
  if (lecture == nullptr) return;
  std::vector<TypeCommandeSerialisee> commandes{lecture->SerialiserCommande(ACommande)};
  // Inside a transaction nothing is sent yet: the serialised form is queued and its fate follows
  // the commit or rollback.
  if (FTransactionCourante)
    FTransactionCourante->AjouterCommandes(commandes);
  else
    EnregistrerCommandes(commandes, AForce);
}

void TNetBaseTrans::SetLienDistant(const Ref<IInterface>& ALien) {
  // A link that cannot receive commands is not kept as distant link: the inherited method then
  // gets null, even if the link answers the notifier interface.
  FPuits = Interroger<IPuitsCommandesModifications>(ALien);
  FNotifieur = Interroger<INotifieurCommandesEnvoyees>(ALien);
  TNetBase::SetLienDistant(FPuits ? ALien : nullptr);
}

void TNetBaseTrans::AttacherBaseXi(TBaseXi* ABaseXi) {
  if ((GetOptions() & (1 << cOptionSansInstanciateur)) != 0) {
    TNetBase::AttacherBaseXi(ABaseXi);
    return;
  }
  // The old TBaseXi must be released before the inherited call, after which BaseXi() may no longer
  // return it.
  if (BaseXi() != nullptr) TSetupBaseXi::SetBaseTrans(BaseXi(), nullptr);
  TNetBase::AttacherBaseXi(ABaseXi);
  if (ABaseXi != nullptr) TSetupBaseXi::SetBaseTrans(ABaseXi, Ref<IBaseTrans>(static_cast<IBaseTrans*>(this)));
}

// Events are also held back while the current transaction is a simulation, which in turn stops
// DoitEmettreCommandes.
bool TNetBaseTrans::RetenirEvenements() {
  return TNetBase::RetenirEvenements() || (FTransactionCouranteBase && FTransactionCouranteBase->EnSimulation());
}

void TNetBaseTrans::Vider() {
  // Each rollback makes the enclosing transaction current.
  while (Ref<ITransactionBase> courante = FTransactionCouranteBase) {
    courante->Rollback();
    // A rollback that leaves the same transaction current would loop forever, hence the exit.
    if (FTransactionCouranteBase.get() == courante.get()) break;
  }
  TNetBase::Vider();
}

void TNetBaseTrans::CreerTransaction(Ref<ITransactionBase>& ATransaction, bool ASimulation) {
  // The flag covers the constructor only, and is lowered on both paths: left raised, it would let
  // SetTransactionCourante accept a transaction that does not answer ITransactionNetBase.
  FConstructionTransaction = true;
  try {
    Ref<TNetTransaction> transaction = Creer<TNetTransaction>(true, this, ASimulation);
    FConstructionTransaction = false;
    ATransaction = Ref<ITransactionBase>(static_cast<ITransactionNetBase*>(transaction.get()));
  } catch (...) {
    FConstructionTransaction = false;
    throw;
  }
}

void TNetBaseTrans::DemarrerTransaction(Ref<ITransactionBase>& ATransaction, bool ASimulation) {
  // Simulations remain allowed on a base whose provider serves a distant one; only real
  // transactions are refused.
  if (!ASimulation && FournisseurServitBaseDistante()) throw Exception(String(RS_TransactionBaseDistante));
  CreerTransaction(ATransaction, ASimulation);
}

void TNetBaseTrans::SetTransactionCourante(const Ref<ITransactionBase>& ATransaction) {
  FTransactionCourante = Interroger<ITransactionNetBase>(ATransaction);
  // A transaction of this base under construction answers its interfaces only once built: it is
  // current from the start all the same.
  FTransactionCouranteBase = FTransactionCourante || FConstructionTransaction ? ATransaction : nullptr;
}

TGestionnaireInvocateursMultiples* TNetBaseTrans::GetGestionnaireInvocateurs() {
  return GetInterlocuteur() ? GetInterlocuteur()->GetGestionnaireInvocateursMultiples() : nullptr;
}

void TNetBaseTrans::EnregistrerCommandes(const std::vector<TypeCommandeSerialisee>& ACommandes, bool AForce) {
  if (ACommandes.empty()) return;
  // AForce overrides the notification setting for the sink but not for the notifier: with
  // GetNotifier() false and AForce true, the sink receives the commands and FNotifieur hears
  // nothing.
  if ((GetNotifier() || AForce) && FPuits) FPuits->RecevoirCommandes(ACommandes);
  if (GetNotifier() && FNotifieur)
    FNotifieur->SurCommandesEnvoyees(ACommandes, GetInterlocuteur() ? GetInterlocuteur()->GetId() : Guid());
}

void TNetBaseTrans::EnregistrerBase() {
  Ref<IErreur> resultat;
  Enregistrer(resultat, nullptr, 0, 0);
}

void TNetBaseTrans::ExecuterCommandesEnAttente() {
  if (TLectureEcritureCommandesModifications* lecture = LectureEcritureCommandes())
    lecture->ExecuterCommandesNonTraiteesCarTransaction(
        BaseXi() != nullptr ? BaseXi()->GetGestionnaireInvocateursMultiples() : nullptr);
}

void TNetBaseTrans::ModifierParametreBase(StringView ANomBloc, int32_t ACodeOperation,
                                          const std::vector<Ref<ICustomParametre>>& AParametres, bool AForce) {
  if (!GetDistant()) return;
  if (DoitEmettreCommandes()) {
    if (!AForce && !GetNotifier()) return;
    TCustomNetDonnee* unite = TrouverNetDonnee(cNomNetDonneeParametresBase);
    // A command without unit could not be written: none is made.
    if (unite == nullptr) {
      OutputDebugString(u"Modification du paramètre de base " + String(ANomBloc) +
                        u" non transmise : la base n'a pas d'unité PARAMBASE");
      return;
    }
    Ref<TCommandeModificationParametreBase> commande =
        Creer<TCommandeModificationParametreBase>(true, unite, String(ANomBloc), ACodeOperation, AParametres);
    EmettreCommande(*commande, AForce);
  } else if (!EtatPositionne(cEtatLectureDonnees)) {
    // When commands may not be emitted, a work session is opened instead, except during data
    // reading.
    if (Ref<ISessionDeTravail> session = GetSessionDeTravailNetBase()) session->Ouvrir();
  }
}

Ref<ISessionDeTravail> TNetBaseTrans::GetSessionDeTravailNetBase() {
  return Instanciateur() ? Instanciateur()->CreerSessionDeTravail(*this) : nullptr;
}

// ---- TNetTransaction

TNetTransaction::TNetTransaction(bool AAutoLiberation, TNetBaseTrans* ANetBase, bool ASimulation)
    : TTransactionBaseMemoire(AAutoLiberation, Ref<IBaseTrans>(static_cast<IBaseTrans*>(ANetBase)),
                              TSetupBaseXi::Demarrage(ANetBase->BaseXi()), ASimulation),
      FNetBase(static_cast<INetBaseTrans*>(ANetBase)) {
  // Now that it answers ITransactionNetBase.
  ANetBase->SetTransactionCourante(Ref<ITransactionBase>(static_cast<ITransactionNetBase*>(this)));
  // Paired with FinServicesLocaux in RetablirTransactionEnglobante, under the same CasSimu test;
  // the two conditions must stay identical.
  if (CasSimu() != cRollbackHorsSimu) FNetBase->DebutServicesLocaux();
}

TNetTransaction::~TNetTransaction() {
  try {
    // Last chance to play the pending commands; it must come before FNetBase is released, and a
    // standard exception is logged because it must not leave a destructor.
    JouerCommandesEnAttente();
  } catch (const std::exception& e) {
    OutputDebugString(u"Commandes en attente non jouées : " + UTF8ToString(e.what()));
  }
  FCommandes.clear();
  FNetBase = nullptr;
}

void TNetTransaction::AjouterCommandes(const std::vector<TypeCommandeSerialisee>& ACommandes) {
  FCommandes.insert(FCommandes.end(), ACommandes.begin(), ACommandes.end());
}

void TNetTransaction::EffectuerCommit() {
  TTransactionBaseMemoire::EffectuerCommit();
  if (FCommandes.empty()) return;
  // The list is emptied before being handed on, so a failure while sending does not leave commands
  // here to be sent twice. The explicit clear is needed because a moved-from vector has no
  // guaranteed content.
  std::vector<TypeCommandeSerialisee> commandes = std::move(FCommandes);
  FCommandes.clear();
  // Example: an inner transaction with 2 commands commits inside an outer one holding 3; the outer
  // then holds 5, the inner ones last, and nothing is sent until it commits.
  if (Ref<ITransactionNetBase> englobante = Interroger<ITransactionNetBase>(TransactionEnglobante()))
    englobante->AjouterCommandes(commandes);
  else
    FNetBase->EnregistrerCommandes(commandes, false);
}

void TNetTransaction::EffectuerRollback() {
  TTransactionBaseMemoire::EffectuerRollback();
  FCommandes.clear();
}

void TNetTransaction::RetablirTransactionEnglobante() {
  TTransactionBaseMemoire::RetablirTransactionEnglobante();
  if (CasSimu() != cRollbackHorsSimu) FNetBase->FinServicesLocaux();
  // Played last, once the enclosing transaction is restored and local services are ended.
  JouerCommandesEnAttente();
}

void TNetTransaction::JouerCommandesEnAttente() {
  if (!FCommandesEnAttente || !FNetBase) return;
  // Lowered before the call, so that the destructor does not replay the commands, even if this
  // execution throws.
  FCommandesEnAttente = false;
  FNetBase->ExecuterCommandesEnAttente();
}

}  // namespace orv

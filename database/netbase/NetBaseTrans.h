// The stored base with transactions (TNetBaseTrans): its base of tables takes part in transactions
// (TNetTransaction), and every change of its data becomes a modification command. Outside a
// transaction each command is handed at once to the command sink (which sends it to the server)
// and, when the base notifies, to the command notifier; inside one the commands are collected and
// handed over by the outermost commit only, never after a rollback. A command list received while
// a transaction is open is refused by the table units and played once the outermost transaction
// ends. A simulation transaction switches the base to its own local services and holds its events
// back for its whole life.
//
// Used from the base's thread, without lock.
#pragma once

#include <cstdint>
#include <vector>

#include "database/base/InterfacesCommandes.h"
#include "database/base/NetParametresBase.h"
#include "database/netbase/NetBase.h"
#include "database/tables/TransactionBaseMemoire.h"

namespace orv {

// Receives the serialised commands of the base's changes, to send them to the server.
class IPuitsCommandesModifications : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7A1E5C93-2D48-4B6F-8E07-C41F9B2A6D58}");
  virtual void RecevoirCommandes(const std::vector<TypeCommandeSerialisee>& ACommandes) = 0;

protected:
  ~IPuitsCommandesModifications() = default;
};

// Told of the commands sent, with the GUID of the base's interlocutor as their source.
class INotifieurCommandesEnvoyees : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C5302B7D-9E14-4A86-B3F1-58D0E6A7924C}");
  virtual void SurCommandesEnvoyees(const std::vector<TypeCommandeSerialisee>& ACommandes, const Guid& ASource) = 0;

protected:
  ~INotifieurCommandesEnvoyees() = default;
};

class TNetBaseTrans : public TNetBase,
                      public IGestionNetModifParametreBase,
                      public INetBaseTrans,
                      public IIdentiteNetBaseParametres {
  ORV_CLASSE(TNetBaseTrans, TNetBase, IGestionNetModifParametreBase, INetBaseTrans, IBaseTrans,
             IIdentiteNetBaseParametres)
public:
  using TNetBase::TNetBase;
  // Leaves its base of tables without transactional base.
  ~TNetBaseTrans() override;

  // ---- Commands
  // True when the base does not hold its events back, its service provider does not serve a
  // remote base, no file is being read or written and the base is ready.
  bool DoitEmettreCommandes();
  // Serialises the command: collected by the current transaction, or recorded at once.
  void EmettreCommande(TCommandeModification& ACommande, bool AForce);
  const Ref<IPuitsCommandesModifications>& Puits() const { return FPuits; }
  const Ref<INotifieurCommandesEnvoyees>& Notifieur() const { return FNotifieur; }
  // The innermost open transaction (nil when none).
  const Ref<ITransactionNetBase>& TransactionCouranteNet() const { return FTransactionCourante; }
  // Whether the service provider of the base of tables serves a remote base.
  bool FournisseurServitBaseDistante() const;

  // ---- Overrides of the stored base
  // ALien gives the command sink and the command notifier (each nil when it does not offer it);
  // the remote flag is set when a sink is given.
  void SetLienDistant(const Ref<IInterface>& ALien) override;
  // Unless option bit 0: the former base of tables loses its transactional base and the new one
  // gets this base.
  void AttacherBaseXi(TBaseXi* ABaseXi) override;
  bool RetenirEvenements() override;
  bool TransactionEnCours() override { return static_cast<bool>(FTransactionCourante); }
  // Rolls back the open transactions, innermost first, then flushes the file.
  void Vider() override;
  // A TNetTransaction over this base.
  virtual void CreerTransaction(Ref<ITransactionBase>& ATransaction, bool ASimulation);

  // ---- IBaseTrans
  // "Il est impossible de démarrer une transaction sur une base distante." for a transaction that
  // is not a simulation on a base whose service provider serves a remote base.
  void DemarrerTransaction(Ref<ITransactionBase>& ATransaction, bool ASimulation) override;
  Ref<ITransactionBase> GetTransactionCourante() override { return FTransactionCouranteBase; }
  // Kept only when it is a transaction of a stored base; otherwise none is current.
  void SetTransactionCourante(const Ref<ITransactionBase>& ATransaction) override;
  // The multicast invokers of the base's interlocutor (nil without one).
  TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() override;

  // ---- INetBaseTrans
  void DebutServicesLocaux() override { AugmenterCompteurForcage(); }
  void FinServicesLocaux() override { DiminuerCompteurForcage(); }
  // Nothing for an empty array. The sink receives them when the base notifies or when forced; the
  // notifier then, when the base notifies, with the GUID of the base's interlocutor.
  void EnregistrerCommandes(const std::vector<TypeCommandeSerialisee>& ACommandes, bool AForce) override;
  // Saves the base into its file.
  void EnregistrerBase() override;
  // Plays the command lists held back because of a transaction.
  void ExecuterCommandesEnAttente() override;

  // ---- IGestionNetModifParametreBase
  // Only on a remote copy: a base-parameter command for the "PARAMBASE" unit, emitted when commands
  // are and the base notifies or the change is forced; when commands are not emitted, the base's
  // work session is opened (unless a file is being read).
  void ModifierParametreBase(StringView ANomBloc, int32_t ACodeOperation,
                             const std::vector<Ref<ICustomParametre>>& AParametres, bool AForce) override;

  // ---- IIdentiteNetBaseParametres
  String GetNomNetBase() override { return GetNom(); }
  bool GetNetBasePrete() override { return EstPrete(); }
  Ref<ISessionDeTravail> GetSessionDeTravailNetBase() override;

private:
  friend class TNetTransaction;

  Ref<IPuitsCommandesModifications> FPuits;
  Ref<INotifieurCommandesEnvoyees> FNotifieur;
  Ref<ITransactionNetBase> FTransactionCourante;
  // The current transaction as the base transactions see it; also set while a transaction of this
  // base is being built (it answers ITransactionNetBase only once built).
  Ref<ITransactionBase> FTransactionCouranteBase;
  bool FConstructionTransaction = false;
};

// The transaction of a TNetBaseTrans: it collects the commands of its changes, hands them to the
// enclosing transaction when it commits (the outermost one records them on its base) and drops
// them when it rolls back. A simulation keeps its base on its local services for its whole life.
// A command list refused while it was open is played when it ends or, at the latest, when it is
// destroyed.
class TNetTransaction : public TTransactionBaseMemoire, public ITransactionNetBase {
  ORV_CLASSE(TNetTransaction, TTransactionBaseMemoire, ITransactionNetBase)
public:
  // Built auto-freed (Creer<…>(true, …)); becomes ANetBase's current transaction.
  TNetTransaction(bool AAutoLiberation, TNetBaseTrans* ANetBase, bool ASimulation);
  ~TNetTransaction() override;

  // ITransactionNetBase
  void AjouterCommandes(const std::vector<TypeCommandeSerialisee>& ACommandes) override;
  void SignalerCommandesEnAttente() override { FCommandesEnAttente = true; }

  // ITransactionBase, as TTransactionBaseMemoire answers it.
  int32_t Niveau() override { return TTransactionBaseMemoire::Niveau(); }
  void Rollback() override { TTransactionBaseMemoire::Rollback(); }
  void Commit() override { TTransactionBaseMemoire::Commit(); }
  void DemarrerTransaction(Ref<ITransactionBase>& ATransaction, bool ASimulation) override {
    TTransactionBaseMemoire::DemarrerTransaction(ATransaction, ASimulation);
  }
  int32_t AjouterInfosSupplementaires(std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> AInfos) override {
    return TTransactionBaseMemoire::AjouterInfosSupplementaires(std::move(AInfos));
  }
  TInfosTransactionSupplementaire* ChercherInfosSupplementaire(StringView ANom) override {
    return TTransactionBaseMemoire::ChercherInfosSupplementaire(ANom);
  }
  void AjouterTraitementPostCommit(std::unique_ptr<TTraitementPostCommit> ATraitement) override {
    TTransactionBaseMemoire::AjouterTraitementPostCommit(std::move(ATraitement));
  }
  TTraitementPostCommit* ChercherTraitementPostCommit(StringView ANom) override {
    return TTransactionBaseMemoire::ChercherTraitementPostCommit(ANom);
  }
  Ref<ITransactionBase> TransactionEnglobante() override { return TTransactionBaseMemoire::TransactionEnglobante(); }
  bool EnSimulation() override { return TTransactionBaseMemoire::EnSimulation(); }

  const std::vector<TypeCommandeSerialisee>& Commandes() const { return FCommandes; }

protected:
  void EffectuerCommit() override;
  void EffectuerRollback() override;
  void RetablirTransactionEnglobante() override;

private:
  void JouerCommandesEnAttente();

  Ref<INetBaseTrans> FNetBase;
  bool FCommandesEnAttente = false;
  std::vector<TypeCommandeSerialisee> FCommandes;
};

}  // namespace orv

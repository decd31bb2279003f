// The two one-way queues around a communication sequencer that runs on its own thread: request
// actions (send, close a channel, stop) that any thread posts for the sequencer, and notification
// actions that the sequencer's thread posts for the consumer of its subscriber's calls. Each
// action carries private copies of its texts and bytes and knows how to execute itself against its
// target; a request also knows how to be cancelled when it can no longer be executed.
#pragma once

#include <memory>

#include "comm/channels/AbonneCommunication.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/object/PileObjetsEmpilables.h"

namespace orv {

class TSequenceurCommunication;

// ---- Requests, executed on the sequencer's thread

class TActionSequenceurCommunication : public TObjetEmpilable {
public:
  virtual void Executer(TSequenceurCommunication& ASequenceur) = 0;
  // Called instead of Executer for a request left when the sequencer has ended.
  virtual void Annuler(IAbonneCommunication& AAbonne);
  // True when the thread that posts it may run it in the sequencer's place, while the sequencer's
  // thread waits and nothing is queued before it.
  virtual bool ExecutableParLeDemandeur() const { return false; }
};

class TActionDemanderEnvoiDonnees : public TActionSequenceurCommunication {
public:
  TActionDemanderEnvoiDonnees(THandleCanal ACanal, const TBytes& ADonnees, int32_t AIdEchange);
  void Executer(TSequenceurCommunication& ASequenceur) override;
  // A send that waited for an answer (non-zero exchange id) is told as interrupted.
  void Annuler(IAbonneCommunication& AAbonne) override;
  bool ExecutableParLeDemandeur() const override { return true; }

private:
  THandleCanal FCanal;
  TBytes FDonnees;
  int32_t FIdEchange;
};

class TActionDemanderFermetureCanal : public TActionSequenceurCommunication {
public:
  TActionDemanderFermetureCanal(THandleCanal ACanal, const String& ARaison, TypeGraviteErreurCommunication AGravite);
  void Executer(TSequenceurCommunication& ASequenceur) override;

private:
  THandleCanal FCanal;
  String FRaison;
  TypeGraviteErreurCommunication FGravite;
};

class TActionDemanderArret : public TActionSequenceurCommunication {
public:
  explicit TActionDemanderArret(bool AForcerFermeture) : FForcerFermeture(AForcerFermeture) {}
  void Executer(TSequenceurCommunication& ASequenceur) override;

private:
  bool FForcerFermeture;
};

// ---- Notifications, executed on the consumer's thread

class TActionAbonneCommunication : public TObjetEmpilable {
public:
  virtual void Executer(IAbonneCommunication& AAbonne) = 0;
};

class TActionTraiterActivation : public TActionAbonneCommunication {
public:
  void Executer(IAbonneCommunication& AAbonne) override { AAbonne.TraiterActivation(); }
};

class TActionTraiterDesactivation : public TActionAbonneCommunication {
public:
  void Executer(IAbonneCommunication& AAbonne) override { AAbonne.TraiterDesactivation(); }
};

class TActionTraiterOuvertureCanal : public TActionAbonneCommunication {
public:
  TActionTraiterOuvertureCanal(THandleCanal ACanal, const String& ANomCanal) : FCanal(ACanal), FNomCanal(ANomCanal) {}
  void Executer(IAbonneCommunication& AAbonne) override { AAbonne.TraiterOuvertureCanal(FCanal, FNomCanal); }

private:
  THandleCanal FCanal;
  String FNomCanal;
};

class TActionTraiterFermetureCanal : public TActionAbonneCommunication {
public:
  explicit TActionTraiterFermetureCanal(THandleCanal ACanal) : FCanal(ACanal) {}
  void Executer(IAbonneCommunication& AAbonne) override { AAbonne.TraiterFermetureCanal(FCanal); }

private:
  THandleCanal FCanal;
};

class TActionTraiterEnvoiDonnees : public TActionAbonneCommunication {
public:
  TActionTraiterEnvoiDonnees(THandleCanal ACanal, int32_t AIdEchange) : FCanal(ACanal), FIdEchange(AIdEchange) {}
  void Executer(IAbonneCommunication& AAbonne) override { AAbonne.TraiterEnvoiDonnees(FCanal, FIdEchange); }

private:
  THandleCanal FCanal;
  int32_t FIdEchange;
};

class TActionTraiterReceptionDonnees : public TActionAbonneCommunication {
public:
  // Takes the bytes over: ADonnees is left empty, so the sequencer keeps nothing for its next read.
  TActionTraiterReceptionDonnees(THandleCanal ACanal, TBytes& ADonnees);
  void Executer(IAbonneCommunication& AAbonne) override { AAbonne.TraiterReceptionDonnees(FCanal, FDonnees); }

private:
  THandleCanal FCanal;
  TBytes FDonnees;
};

class TActionTraiterErreur : public TActionAbonneCommunication {
public:
  TActionTraiterErreur(THandleCanal ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite)
      : FCanal(ACanal), FMessage(AMessage), FGravite(AGravite) {}
  void Executer(IAbonneCommunication& AAbonne) override { AAbonne.TraiterErreur(FCanal, FMessage, FGravite); }

private:
  THandleCanal FCanal;
  String FMessage;
  TypeGraviteErreurCommunication FGravite;
};

class TActionTraiterTrace : public TActionAbonneCommunication {
public:
  explicit TActionTraiterTrace(const String& ATrace) : FTrace(ATrace) {}
  void Executer(IAbonneCommunication& AAbonne) override { AAbonne.TraiterTrace(FTrace); }

private:
  String FTrace;
};

// ---- The queues' doors

// Takes a request action over (any thread).
class IAvecPileActionsSequenceurCommunication : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6DC48223-469D-4CB8-A918-DE549CB091DF}");
  virtual void EmpilerAction(std::unique_ptr<TObjetEmpilable> AAction) = 0;
};

// Takes a notification action over (the sequencer's thread).
class IAvecPileActionsAbonneCommunication : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3BC6D91C-C638-40FE-82B7-E5975B530B39}");
  virtual void EmpilerAction(std::unique_ptr<TObjetEmpilable> AAction) = 0;
};

// How other threads reach a sequencer: each request becomes an action on its queue.
class TProxySequenceurCommunication {
public:
  explicit TProxySequenceurCommunication(Ref<IAvecPileActionsSequenceurCommunication> AAvecPile)
      : FAvecPile(std::move(AAvecPile)) {}
  TProxySequenceurCommunication(const TProxySequenceurCommunication&) = delete;
  TProxySequenceurCommunication& operator=(const TProxySequenceurCommunication&) = delete;

  void DemanderEnvoiDonnees(THandleCanal ACanal, const TBytes& ADonnees, int32_t AIdEchange);
  void DemanderFermetureCanal(THandleCanal ACanal, const String& ARaison, TypeGraviteErreurCommunication AGravite);
  void DemanderArret(bool AForcerFermeture);

private:
  Ref<IAvecPileActionsSequenceurCommunication> FAvecPile;
};

// The subscriber a communication thread gives its sequencer: each notification becomes an action
// on the consumer's queue, so the real subscribers are never called on the communication thread.
class TProxyAbonneCommunication : public TObjetInterfacable, public IAbonneCommunication {
  ORV_CLASSE(TProxyAbonneCommunication, TObjetInterfacable, IAbonneCommunication)
public:
  explicit TProxyAbonneCommunication(Ref<IAvecPileActionsAbonneCommunication> AAvecPile)
      : TObjetInterfacable(true), FAvecPile(std::move(AAvecPile)) {}

  void TraiterActivation() override;
  void TraiterDesactivation() override;
  void TraiterOuvertureCanal(THandleCanal ACanal, const String& ANomCanal) override;
  void TraiterFermetureCanal(THandleCanal ACanal) override;
  void TraiterEnvoiDonnees(THandleCanal ACanal, int32_t AIdEchange) override;
  void TraiterReceptionDonnees(THandleCanal ACanal, TBytes& ADonnees) override;
  void TraiterErreur(THandleCanal ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) override;
  void TraiterTrace(const String& ATrace) override;

private:
  Ref<IAvecPileActionsAbonneCommunication> FAvecPile;
};

}  // namespace orv

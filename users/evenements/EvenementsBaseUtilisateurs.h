// Features that follow the users base without holding it. The users-base manager creates, replaces
// and frees the client copy of the base many times in a session and tells it through two events
// fired on its multicast-invoker manager. A feature builds a TGestionEvenementsBaseUtilisateurs with
// an instanciator of subscribers: each new base gets a fresh subscriber, stored in that base's
// object dictionary (the base owns it) and found again there by its class; the subscriber follows
// the stored base's events and, for TAbonneTousEvenementsBaseUtilisateurs, the users-base
// notifications, and leaves when its base goes. GUI thread only.
//
//   class TMonInstanciateur : public TCustomInstanciateurAbonneEvenementsBaseUtilisateurs {
//     TObject* InstancierAbonne(TBaseXiUTI* AB, TNetBaseUTI* AN) override {
//       return CreerPossede<TMonAbonne>(AB, AN).release();
//     }
//   };
//   TGestionEvenementsBaseUtilisateurs suivi(gestionBase, Creer<TMonInstanciateur>(true));
#pragma once

#include <cstdint>

#include "comm/services/InvocateursMultiples.h"
#include "foundation/object/ObjetInterfacable.h"
#include "users/evenements/NotifieursUTI.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

// The two events of the users-base manager. Both carry the same pair, and the invoker manager
// keeps one invoker per handler signature: each event's pair is a record type of its own.
struct TypeBaseUtilisateurs {
  TBaseXiUTI* BaseXiUTI = nullptr;
  TNetBaseUTI* NetBaseUTI = nullptr;
};
struct TypeCreationBaseUtilisateurs : TypeBaseUtilisateurs {};
struct TypeLiberationBaseUtilisateurs : TypeBaseUtilisateurs {};
using TEvenementCreationBaseUtilisateurs = TypePtrMethode<const TypeCreationBaseUtilisateurs&>;
using TEvenementLiberationBaseUtilisateurs = TypePtrMethode<const TypeLiberationBaseUtilisateurs&>;

class IInstanciateurAbonneEvenementsBaseUtilisateurs : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{90CFD6ED-7B52-4EE0-8A35-F9B185AD2A6B}");
  virtual void SurCreationBaseUtilisateurs(TBaseXiUTI* ABaseXiUTI, TNetBaseUTI* ANetBaseUTI) = 0;
  virtual void SurLiberationBaseUtilisateurs(TBaseXiUTI* ABaseXiUTI, TNetBaseUTI* ANetBaseUTI) = 0;

protected:
  ~IInstanciateurAbonneEvenementsBaseUtilisateurs() = default;
};

// Builds a subscriber for each new base and stores it in the base's object dictionary under its
// class, the base owning it; takes it out and frees it when the base is released.
class TCustomInstanciateurAbonneEvenementsBaseUtilisateurs : public TObjetInterfacable,
                                                             public IInstanciateurAbonneEvenementsBaseUtilisateurs {
  ORV_CLASSE(TCustomInstanciateurAbonneEvenementsBaseUtilisateurs, TObjetInterfacable,
             IInstanciateurAbonneEvenementsBaseUtilisateurs)
public:
  explicit TCustomInstanciateurAbonneEvenementsBaseUtilisateurs(bool AAutoLiberation)
      : TObjetInterfacable(AAutoLiberation) {}

  // EListError when the base already holds an object of the subscriber's class (the new one is freed).
  void SurCreationBaseUtilisateurs(TBaseXiUTI* ABaseXiUTI, TNetBaseUTI* ANetBaseUTI) override;
  void SurLiberationBaseUtilisateurs(TBaseXiUTI* ABaseXiUTI, TNetBaseUTI* ANetBaseUTI) override;

  // The class of the last subscriber built; nil before the first.
  const ClassInfo* ClasseAbonne() const { return FClasseAbonne; }

  // The new subscriber, handed over to the base.
  virtual TObject* InstancierAbonne(TBaseXiUTI* ABaseXiUTI, TNetBaseUTI* ANetBaseUTI) = 0;

private:
  const ClassInfo* FClasseAbonne = nullptr;
};

// A feature's registration: from its construction to its destruction, every users base the
// manager creates reaches the instanciator, the current one at once.
class TGestionEvenementsBaseUtilisateurs : public TObject {
  ORV_CLASSE(TGestionEvenementsBaseUtilisateurs, TObject)
public:
  TGestionEvenementsBaseUtilisateurs(const Ref<IGestionNetBaseUtilisateurs>& AGestionNetBaseUtilisateurs,
                                     const Ref<IInstanciateurAbonneEvenementsBaseUtilisateurs>& AInstanciateurAbonne);
  // Takes the subscriber out of the current base, then leaves the creation event.
  ~TGestionEvenementsBaseUtilisateurs() override;

  void SurCreationBaseUtilisateurs(const TypeCreationBaseUtilisateurs& ABase);

private:
  Ref<IGestionNetBaseUtilisateurs> FGestionNetBaseUtilisateurs;
  Ref<IInstanciateurAbonneEvenementsBaseUtilisateurs> FInstanciateurAbonne;
};

// A subscriber that follows one users base: it answers the stored base's events from its
// AfterConstruction (so build it with CreerPossede) and calls Abonner(true) there. When the stored
// base is destroyed it unsubscribes and forgets both bases. A subclass that overrides Abonner
// calls Quitter from its own destructor, so that its Abonner(false) runs while it still exists.
class TCustomAbonneEvenementsBaseUtilisateurs : public TObjetInterfacable {
  ORV_CLASSE(TCustomAbonneEvenementsBaseUtilisateurs, TObjetInterfacable)
public:
  TCustomAbonneEvenementsBaseUtilisateurs(TBaseXiUTI* ABaseXiUTI, TNetBaseUTI* ANetBaseUTI);
  // Leaves the stored base's events when it still follows one.
  ~TCustomAbonneEvenementsBaseUtilisateurs() override;

  void AfterConstruction() override;

  // Subscribes to (true) or unsubscribes from (false) the notifications it needs.
  virtual void Abonner(bool AAbonner) = 0;
  // The stored base has been read; nothing by default.
  virtual void SurFinLectureBase() {}

  void SurEvenementNetBase(TNetBase& ANetBase, TypeEvenementNetBase AEvenement);

  TBaseXiUTI* BaseXiUTI() const { return FBaseXiUTI; }
  TNetBaseUTI* NetBaseUTI() const { return FNetBaseUTI; }

protected:
  // When it still follows a stored base: leaves its events, calls Abonner(false) and forgets both
  // bases.
  void Quitter();

private:
  void RetirerGestionnaireNetBase();

  TBaseXiUTI* FBaseXiUTI;    // not owned
  TNetBaseUTI* FNetBaseUTI;  // not owned
};

// A subscriber of the users-base notifications on resynchronisation and tokens, whose every
// operation does nothing: a subclass overrides what it needs. It never listens to
// INotifieurCSChangementEtatServeursUTI.
class TAbonneTousEvenementsBaseUtilisateurs : public TCustomAbonneEvenementsBaseUtilisateurs,
                                              public INotifieurCSBesoinSynchroUTIBaseProduit,
                                              public INotifieurCSGestionJetonsUTI,
                                              public INotifieurCSChangementEtatServeursUTI {
  ORV_CLASSE(TAbonneTousEvenementsBaseUtilisateurs, TCustomAbonneEvenementsBaseUtilisateurs,
             INotifieurCSBesoinSynchroUTIBaseProduit, INotifieurCSGestionJetonsUTI,
             INotifieurCSChangementEtatServeursUTI)
public:
  using TCustomAbonneEvenementsBaseUtilisateurs::TCustomAbonneEvenementsBaseUtilisateurs;
  ~TAbonneTousEvenementsBaseUtilisateurs() override;

  // True: joins the resynchronisation invoker, then the tokens one; false: leaves them in the
  // reverse order. Nothing when the base has no invoker manager.
  void Abonner(bool AAbonner) override;

  void SurBesoinSynchroUtilisateurs() override {}
  void SurBesoinSynchroGroupeUtilisateurs() override {}
  void SurBesoinSynchroAffectationUtilisateur() override {}
  void SurBesoinSynchroFamille() override {}
  void SurBesoinSynchroSousFamille() override {}
  void SurBesoinSynchroRelationFamille() override {}

  void SurChangementAttributionJetonsUTI() override {}
  void SurChangementEtatServeurDonnees(Guid AIdInterlocuteurLocal, Guid AIdInterlocuteurDistant,
                                       String AGUIDServeurDonnees, TypeEtatServeur AEtat) override {
    (void)AIdInterlocuteurLocal, (void)AIdInterlocuteurDistant, (void)AGUIDServeurDonnees, (void)AEtat;
  }
  void SurChangementEtatServeurSecondaire(Guid AIdInterlocuteurLocal, Guid AIdInterlocuteurDistant,
                                          TypeEtatServeur AEtat) override {
    (void)AIdInterlocuteurLocal, (void)AIdInterlocuteurDistant, (void)AEtat;
  }

  void SurChangementEtatServeursUTI() override {}
};

}  // namespace orv

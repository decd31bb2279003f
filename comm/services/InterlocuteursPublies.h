// Interlocutors found by role from anywhere in the console: the application publishes the
// interlocutors that play its roles (the controller link, a data server...) in a process-wide
// registry, and code far from the communication layer looks them up, or subscribes to be told
// when the interlocutor of a role connects or disconnects. Also here: the base of the subscribers
// to the re-establishment of a connection, and the callback that ends a server's stream building.
// Everything is used on the GUI thread with the interlocutors, without locks.
#pragma once

#include <cstdint>
#include <vector>

#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "foundation/object/DictionnaireObjetParClasse.h"
#include "foundation/serialisation/InterfaceInvocable.h"

namespace orv {

// ---- Published interlocutors

// Entered by the application in the process-wide extension dictionary.
class IGestionnaireInterlocuteurs : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6AAF7AC2-78F7-4884-A0F7-A18F86661A73}");
  // Refused (RS_InterlocuteursMemeRole, nothing changed) when a published interlocutor shares a
  // role bit with AInterlocuteur.
  virtual void Publier(const Ref<IInterlocuteur>& AInterlocuteur) = 0;
  // The first published, in publication order, sharing a bit with ARole; nil when none.
  virtual Ref<IInterlocuteur> GetInterlocuteur(uint32_t ARole) = 0;
  // Empties the registry, then closes each interlocutor that was in it.
  virtual void DepublierTout() = 0;
};

// Built auto-free.
class TGestionnaireInterlocuteurs : public TObjetInterfacable, public IGestionnaireInterlocuteurs {
  ORV_CLASSE(TGestionnaireInterlocuteurs, TObjetInterfacable, IGestionnaireInterlocuteurs)
public:
  explicit TGestionnaireInterlocuteurs(bool AAutoLiberation = true) : TObjetInterfacable(AAutoLiberation) {}
  // DepublierTout.
  ~TGestionnaireInterlocuteurs() override;

  void Publier(const Ref<IInterlocuteur>& AInterlocuteur) override;
  Ref<IInterlocuteur> GetInterlocuteur(uint32_t ARole) override;
  void DepublierTout() override;

private:
  std::vector<Ref<IInterlocuteur>> FInterlocuteurs;
};

// The published interlocutor of ARole; nil without a registry in the extension dictionary.
Ref<IInterlocuteur> TrouverInterlocuteurPublie(uint32_t ARole);
// The one published with ARole; otherwise the first interlocutor linked to the one published with
// ARoleParDefaut that plays ARole; nil when none.
Ref<IInterlocuteur> TrouverInterlocuteurPublicParRole(uint32_t ARole, uint32_t ARoleParDefaut);
// The same, raising "Interlocuteur non trouvé." when none.
Ref<IInterlocuteur> GetInterlocuteurPublicParRole(uint32_t ARole, uint32_t ARoleParDefaut);

// The lookups above with a default role. Built auto-free.
class TFournisseurInterlocuteurPublic : public TObjetInterfacable, public IFournisseurInterlocuteur {
  ORV_CLASSE(TFournisseurInterlocuteurPublic, TObjetInterfacable, IFournisseurInterlocuteur)
public:
  explicit TFournisseurInterlocuteurPublic(uint32_t ARoleParDefaut, bool AAutoLiberation = true)
      : TObjetInterfacable(AAutoLiberation), FRoleParDefaut(ARoleParDefaut) {}

  Ref<IInterlocuteur> GetInterlocuteur(uint32_t ARole) override {
    return GetInterlocuteurPublicParRole(ARole, FRoleParDefaut);
  }
  Ref<IInterlocuteur> TrouverInterlocuteur(uint32_t ARole) override {
    return TrouverInterlocuteurPublicParRole(ARole, FRoleParDefaut);
  }

private:
  uint32_t FRoleParDefaut;
};

// ---- Connection subscribers by role

class IAbonneNotifCS : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{9EBF77CE-566D-4DBE-A72A-B71C1D6E817A}");
  // AInterlocuteur may be nil on a disconnection (the subscriber's interlocutor is meant).
  virtual void SurChangementConnexion(bool AConnecte, const Ref<IInterlocuteur>& AInterlocuteur) = 0;
};

// Remembers the interlocutor it was told connected, so that a disconnection without one reports
// it. Subclasses act in SurConnexionInterlocuteur. Built auto-free as a rule.
class TAbonneNotifCS : public TObjetInterfacable, public IAbonneNotifCS {
  ORV_CLASSE(TAbonneNotifCS, TObjetInterfacable, IAbonneNotifCS)
public:
  explicit TAbonneNotifCS(bool AAutoLiberation = true) : TObjetInterfacable(AAutoLiberation) {}

  // Connected: reported, then remembered. Disconnected: the interlocutor given, or the one
  // remembered (nothing when neither), reported, then forgotten.
  void SurChangementConnexion(bool AConnecte, const Ref<IInterlocuteur>& AInterlocuteur) override;

protected:
  virtual void SurConnexionInterlocuteur(bool AConnecte, const Ref<IInterlocuteur>& AInterlocuteur) = 0;

private:
  Ref<IInterlocuteur> FInterlocuteur;
};

class IAbonneurInterlocuteur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C924189C-4050-48A0-B7B9-8EBADDCF437F}");
  // AAbonne joins the subscribers of ARole; when the interlocutor of that role is found
  // (TrouverInterlocuteurPublicParRole), it is told at once that it is connected.
  virtual void Abonner(uint32_t ARole, uint32_t ARoleParDefaut, const Ref<IAbonneNotifCS>& AAbonne) = 0;
  // Its first occurrence leaves the first record of ARole.
  virtual void Desabonner(uint32_t ARole, const Ref<IAbonneNotifCS>& AAbonne) = 0;
  // Leaves the interlocutor; every subscriber gets a last disconnection, and the records go.
  virtual void Detacher() = 0;
};

class TAbonneurInterlocuteur;

// The subscriber of TAbonneurInterlocuteur on its interlocutor. Built auto-free.
class TAbonneInterlocuteur : public TObjetInterfacable, public IAbonneInterlocuteur {
  ORV_CLASSE(TAbonneInterlocuteur, TObjetInterfacable, IAbonneInterlocuteur)
public:
  TAbonneInterlocuteur(bool AAutoLiberation, TAbonneurInterlocuteur* AAbonneur)
      : TObjetInterfacable(AAutoLiberation), FAbonneur(AAbonneur) {}

  void Detacher() { FAbonneur = nullptr; }

  void SurConnexion(const Ref<IInterlocuteur>& AInterlocuteur) override;
  void SurDeconnexion(const Ref<IInterlocuteur>& AInterlocuteur) override;
  void SurVerificationContraintesApplicatives(const Guid&, std::unique_ptr<Exception>&) override {}
  void SurAjoutIdentifiantImage(const Guid&) override {}
  void SurSuppressionIdentifiantImage(const Guid&) override {}
  void SurTrace(const String&) override {}
  void SurErreur(const Ref<IInterlocuteur>&, const String&, bool) override {}
  void SurEnvoiNotification(const Ref<IInterlocuteur>&, const Guid&, uint32_t, bool&) override {}
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}

private:
  TAbonneurInterlocuteur* FAbonneur;  // not counted: the subscriber-keeper detaches it when it goes
};

struct TypeAbonnesParRole {
  uint32_t Role = 0;
  std::vector<Ref<IAbonneNotifCS>> Abonnes;
};

// Turns the connection events of one interlocutor into notifications per role: a record is told
// of an interlocutor whose roles hold all the record's role bits. Built auto-free.
class TAbonneurInterlocuteur : public TObjetInterfacable, public IAbonneurInterlocuteur {
  ORV_CLASSE(TAbonneurInterlocuteur, TObjetInterfacable, IAbonneurInterlocuteur)
public:
  // Subscribes to AInterlocuteur's events, after its other subscribers.
  TAbonneurInterlocuteur(bool AAutoLiberation, Ref<IInterlocuteur> AInterlocuteur);
  // Detacher, when still attached.
  ~TAbonneurInterlocuteur() override;

  void Abonner(uint32_t ARole, uint32_t ARoleParDefaut, const Ref<IAbonneNotifCS>& AAbonne) override;
  void Desabonner(uint32_t ARole, const Ref<IAbonneNotifCS>& AAbonne) override;
  void Detacher() override;

  // From its subscriber on the interlocutor.
  void Notifier(bool AConnecte, const Ref<IInterlocuteur>& AInterlocuteur);
  const std::vector<TypeAbonnesParRole>& Abonnements() const { return FAbonnements; }

private:
  Ref<IInterlocuteur> FInterlocuteur;
  Ref<TAbonneInterlocuteur> FAbonneInterlocuteur;
  std::vector<TypeAbonnesParRole> FAbonnements;
};

// ---- Re-establishment of a connection

ORV_ENUMERATION(TypeRaisonSortieModeRetablissementConnexion, uint8_t, RSMRC_Connecte, RSMRC_ReconnexionImpossible,
                RSMRC_AbandonUtilisateur);

// The re-establishment in progress: the objects its participants keep under their class until it
// ends.
class IInfosRetablissementConnexion : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{740D4C7A-3961-4E96-A3A5-6364137EB913}");
  virtual TDictionnaireObjetParClasse& GetObjets() = 0;
};

ORV_INTERFACE_INVOCABLE(IAbonneGestionRetablissementConnexion_, IInterface, "{6F08245F-C64A-4945-979A-0F06F4506120}",
  (void, SurEntreeModeRetablissementConnexion,
   (const, Ref<IInfosRetablissementConnexion>, AInfosRetablissementConnexion), (valeur, int32_t, ANbMaxSecondes)),
  (void, SurSortieModeRetablissementConnexion, (valeur, TypeRaisonSortieModeRetablissementConnexion, ARaison),
   (const, Ref<IInfosRetablissementConnexion>, AInfosRetablissementConnexion)));

class IAbonneGestionRetablissementConnexion : public IAbonneGestionRetablissementConnexion_ {
public:
  static constexpr Guid IID = Guid::Litteral("{1D73D31A-D006-42E2-BE9F-C44265289EBD}");
  virtual void Desabonner() = 0;
};

// The base of the subscribers to a connection's re-establishment: it joins its notifier once
// built and leaves it on Desabonner (which the owner calls: the notifier holds it until then).
// Subclasses implement the two notifications. Built auto-free.
class TAbonneGestionRetablissementConnexion : public TObjetInterfacable, public IAbonneGestionRetablissementConnexion {
  ORV_CLASSE(TAbonneGestionRetablissementConnexion, TObjetInterfacable, IAbonneGestionRetablissementConnexion_,
             IAbonneGestionRetablissementConnexion)
public:
  // ANotifieur: the multicast invoker of IAbonneGestionRetablissementConnexion_, or nil.
  TAbonneGestionRetablissementConnexion(bool AAutoLiberation, Ref<IInvocateurMultiple> ANotifieur)
      : TObjetInterfacable(AAutoLiberation), FNotifieur(std::move(ANotifieur)) {}

  // Joins the notifier, at the end of its subscribers.
  void AfterConstruction() override;
  void Desabonner() override;

private:
  Ref<IInvocateurMultiple> FNotifieur;
};

// ---- End of a server's stream building

ORV_INTERFACE_INVOCABLE(ICallbackFinFabricationFlux, IInterface, "{39E23D1A-CB80-4114-A944-4D86A67AE2D3}",
  (void, SurFinTraitementServeur));

// Passed to a server's stream building (the users-base download): once the server is done, the
// client-server notifications its interlocutor queued while its proxies were not ready are
// discarded, not replayed. Built auto-free.
class TCallbackFinFabricationFluxNetBase : public TObjetInterfacable, public ICallbackFinFabricationFlux {
  ORV_CLASSE(TCallbackFinFabricationFluxNetBase, TObjetInterfacable, ICallbackFinFabricationFlux)
public:
  TCallbackFinFabricationFluxNetBase(bool AAutoLiberation, Ref<IInterlocuteur> AInterlocuteur)
      : TObjetInterfacable(AAutoLiberation), FInterlocuteur(std::move(AInterlocuteur)) {}

  void SurFinTraitementServeur() override {
    if (FInterlocuteur) FInterlocuteur->ViderNotificationsEnAttente();
  }

private:
  Ref<IInterlocuteur> FInterlocuteur;
};

// Declares the invocable interfaces of this unit.
void DeclarerInterlocuteursPublies();

}  // namespace orv

// The users-base extension of a data-server entity: the console's client copy of the server's users
// base, the administrator's functional rights computed on it, and the entity's sessions. It follows
// the entity's login: the server's users base ready opens the complete session in a deferred
// treatment, a login loads the whole base from the server's users-base interlocutor (role 8), a
// logout or a lock unloads it. The users screens, the display settings and the entity read the base
// through it (the entity's extension of class TGestionASBaseUTI).
//
// GUI thread only; the deferred treatments run from the main-loop queue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "administration/entites/ServeurAdministre.h"
#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "database/netbase/InstanciateursBase.h"
#include "shell/noyau/GestionGlobaleEvenements.h"
#include "shell/traitements/I_GestionTraitementDiffere.h"
#include "users/connexion/DroitsFonctionnels.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

// Told when the extension goes away.
ORV_INTERFACE_INVOCABLE(IAbonneGestionASBaseUTI, IInterface, "{6B0E3C52-9D17-4A8E-B3F1-27C5D84A9E06}",
                        (void, SurDestruction));

// Declares the extension's interface (the folder's start-up declarations).
void DeclarerInterfacesGestionASBaseUTI();

// The roles of the users-base interlocutor and of the receiver of its modification commands.
inline constexpr uint32_t kRoleInterlocuteurBaseUTI = 8;
inline constexpr uint32_t kRoleCibleCommandesBaseUTI = 8192;
// How long the answer of the server about its users base's readiness is kept: a console with mouse
// activity asks for the state every few milliseconds.
inline constexpr uint64_t kDureeEtatBasePreteMs = 500;
// The identifiers of the two deferred treatments.
inline constexpr StringView kIdentifiantCreerSessionComplete = u"CreerSessionComplete";
inline constexpr StringView kIdentifiantChargementBaseUtilisateurs = u"ChargementBaseUtilisateurs";

// Makes the client instanciator of the users base from the extensions record and the interlocutor
// provider (the console's client instanciator when not given; tests give one over their cipher).
using TFabriqueInstanciateurASBaseUTI =
    std::function<Ref<IInstanciateurBase>(const TypeExtensionsBaseAvecSession&, const Ref<IFournisseurInterlocuteur>&)>;

class TGestionASBaseUTI : public TObjetInterfacable, public IAbonneEvenementLoginServeurAdministre {
  ORV_CLASSE(TGestionASBaseUTI, TObjetInterfacable, IAbonneEvenementLoginServeurAdministre)
public:
  // Registers itself in AEntite (owned by it) and answers itself. AInterlocuteur: the entity's
  // interlocutor towards the server.
  static TGestionASBaseUTI* Creer(TGestionServeurAdministre& AEntite, const Ref<IInterlocuteur>& AInterlocuteur,
                                  IGestionGlobaleEvenements& AEvenements,
                                  const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                  const Ref<IInformationApplication>& AInformationApplication,
                                  TFabriqueInstanciateurASBaseUTI AFabriqueInstanciateur = nullptr,
                                  SourceTickCount AHorloge = nullptr);
  TGestionASBaseUTI(TGestionServeurAdministre& AEntite, const Ref<IInterlocuteur>& AInterlocuteur,
                    IGestionGlobaleEvenements& AEvenements,
                    const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                    const Ref<IInformationApplication>& AInformationApplication,
                    TFabriqueInstanciateurASBaseUTI AFabriqueInstanciateur, SourceTickCount AHorloge);
  // Tells the subscribers and lets the base go.
  ~TGestionASBaseUTI() override;

  // ---- IAbonneEvenementLoginServeurAdministre
  void SurMemorisationLogin(const TypeLoginOffusque& ALoginOffusque) override;
  // Queues the complete session unless the server is off or the entity locked.
  void SurServeurBaseUtilisateursPret() override;
  // Loads the whole users base (see ChargerBaseUtilisateurs); failures reach the entity.
  void SurReussiteLogin(const TypeLoginOffusque& ALoginOffusque, const Guid& AIdSession,
                        uint32_t AIdentUtilisateur) override;
  void SurDeLogin(bool ASurVerrouillage) override;

  // The console's session opened for AIdentUtilisateur, and the base downloaded from the users-base
  // interlocutor when there is one (else the session is the anonymous administrator's); then a
  // complete refresh of the entity.
  void ChargerBaseUtilisateurs(const Guid& AIdSession, uint32_t AIdentUtilisateur);
  // Frees the base (the manager tells its subscribers) and asks a complete refresh.
  void DechargerBaseUtilisateurs();
  bool BaseChargee();
  // The users-base interlocutor (role 8); nil when none.
  Ref<IInterlocuteur> InterlocuteurBaseUtilisateurs();
  // The server's answer about its users base, kept kDureeEtatBasePreteMs.
  TypeEtatBaseUtilisateurPrete EtatBasePrete(IServiceASAuthentification& AService);

  TGestionServeurAdministre& Entite() const { return FGestionServeurAdministre; }
  const Ref<IGestionBaseUtilisateurs>& GestionBaseUtilisateurs() const { return FGestionBaseUtilisateurs; }
  const Ref<IGestionNetBaseUtilisateurs>& GestionNetBaseUtilisateurs() const { return FGestionNetBaseUtilisateurs; }
  const Ref<IGestionDroitsFonctionnelsAdmin>& DroitsFonctionnels() const { return FDroitsFonctionnels; }
  const Ref<IGestionTraitementDiffere>& GestionTraitementDiffere() const { return FGestionTraitementDiffere; }
  const Ref<IInvocateurMultiple>& InvocateurAbonnes() const { return FInvocateurAbonnes; }

private:
  // Fields, in order.
  TGestionServeurAdministre& FGestionServeurAdministre;
  Ref<IGestionBaseUtilisateurs> FGestionBaseUtilisateurs;
  Ref<IGestionNetBaseUtilisateurs> FGestionNetBaseUtilisateurs;
  Ref<IGestionDroitsFonctionnelsAdmin> FDroitsFonctionnels;
  Ref<IGestionSessionsUtilisateurs> FGestionSessions;
  Ref<IGestionTraitementDiffere> FGestionTraitementDiffere;
  TypeLoginOffusque FLoginMemorise;
  Ref<IInvocateurMultiple> FInvocateurAbonnes;

  Ref<IFournisseurInterlocuteur> FFournisseurInterlocuteur;
  Ref<IInstanciateurBase> FInstanciateur;
  SourceTickCount FHorloge;
  std::optional<uint64_t> FEtatBasePreteLe;
  TypeEtatBaseUtilisateurPrete FEtatBasePrete = EBUP_EnAttente;
};

// Waits until the server's users base is ready, then logs in again without notifying and queues
// the load. Bound to the entity, whose extension it finds when it runs (nothing once it is gone).
class TTraitementDiffereCreerSessionComplete : public TTraitementDiffereAbonneEntiteAdministrable {
  ORV_CLASSE(TTraitementDiffereCreerSessionComplete, TTraitementDiffereAbonneEntiteAdministrable)
public:
  TTraitementDiffereCreerSessionComplete(TGestionServeurAdministre& AEntite, bool ARecharger);

  // Dropped once the application terminates, the entity has gone or the server's base is not
  // connected; waiting while there is no users-base interlocutor or authentication service, while
  // the server prepares its base, or when asking fails; else to run.
  TypeEtatTraitementDiffere GetEtatExecution(bool AApplicationTerminee) override;
  bool Executer() override;

private:
  TGestionASBaseUTI* Extension() const;

  bool FRecharger;
};

// Loads (ARecharger) or unloads the users base once the main loop comes back; nothing once the
// extension is gone (it leaves the extension's subscribers once run). A failed load is traced and
// its message shown once as information.
class TTraitementDiffereChargementBaseUtilisateurs : public TTraitementDiffere, public IAbonneGestionASBaseUTI {
  ORV_CLASSE(TTraitementDiffereChargementBaseUtilisateurs, TTraitementDiffere, IAbonneGestionASBaseUTI)
public:
  TTraitementDiffereChargementBaseUtilisateurs(TGestionASBaseUTI& AExtension, bool ARecharger, const Guid& AIdSession,
                                               uint32_t AIdentUtilisateur);
  ~TTraitementDiffereChargementBaseUtilisateurs() override;

  bool Executer() override;
  void SurDestruction() override;

private:
  TGestionASBaseUTI* FExtension;
  bool FRecharger;
  Guid FIdSession;
  uint32_t FIdentUtilisateur;
};

}  // namespace orv

// The administered entity: what the console shows in its server bar and administers (a data
// server, the console's client of the network controller, the remote-servers list) derives from
// TEntiteAdministrable. An entity has a name, a description and an identifier, its extensions (one
// object per feature, found again by class), its own refresh service with a forced refresh anybody
// may ask for, the tabs it builds once, the tab control that shows it while it is current, its lock
// flag and the console lock, and two lists of subscribers: those told before it goes and those
// asked to switch to or refresh an entity.
//
// Life: an entity is made by CreerPossede<TEntiteConcrete>(...), which runs AfterConstruction once
// the most derived constructor is done (the tabs are built there, then the subclasses' own steps);
// its owner frees it with LibererEntite, which runs BeforeDestruction (the tabs go) before the
// destructors. The deferred treatments bound to an entity subscribe to its destruction, so that a
// treatment still queued when it goes does nothing. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "administration/entites/VerrouillageAdministrationAuthentification.h"
#include "foundation/affichage/ControleAffichage.h"
#include "foundation/affichage/GroupesOngletsAffichages.h"
#include "foundation/object/DictionnaireObjetParClasse.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/results/ServicesCommunication.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "shell/traitements/I_GestionTraitementDiffere.h"
#include "shell/traitements/ServiceKerbelActualisation.h"

namespace orv {

ORV_INTERFACE_INVOCABLE(IAbonneAvantDestructionEntiteAdministrable, IInterface,
                        "{9EDBD116-A5E1-4C79-B1D4-8F0428DDCD0F}", (void, AvantDestruction));

ORV_INTERFACE_INVOCABLE(IAbonneDemandeActionSurEntiteAdministrable, IInterface,
                        "{4EC6FE18-D41B-4DBF-94D1-AF75F947C34B}",
                        (void, BasculerVers, (const, String, AIdentifiantUnique)),
                        (void, Actualiser, (const, String, AIdentifiantUnique)));

// Declares the two subscriber interfaces (the folder's start-up declarations).
void DeclarerInterfacesEntiteAdministrable();

class TEntiteAdministrable : public TObjetInterfacable {
  ORV_CLASSE(TEntiteAdministrable, TObjetInterfacable)
public:
  // Built owned (no automatic freeing). AHorloge: the tick source of the forced refreshes and of
  // the refresh service (nullptr reads LireTickCount).
  TEntiteAdministrable(const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                       const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere, StringView AIcone,
                       StringView AIcone64, SourceTickCount AHorloge = nullptr);
  // Tells the destruction subscribers, stops the refresh service, then frees the extensions, the
  // owned ones last registered first.
  ~TEntiteAdministrable() override;

  // Builds the tabs (CreerCollectionAffichage). Subclasses with steps of their own call it first.
  void AfterConstruction() override;
  // Frees the tabs. Subclasses with steps of their own call it last.
  void BeforeDestruction() override;

  // ---- The entity's operations, in the order every kind of entity gives them.
  // Builds the entity's tabs; called once, at the end of construction.
  virtual std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() = 0;
  virtual void SetVerrouille(bool AVerrouille) = 0;
  virtual bool EstConnecte() { return false; }
  // 1 the remote-servers list and the controller client, 2 a server over a socket, 3 a server over a
  // local channel.
  virtual uint8_t GetTypeEntite() = 0;
  // The name, then two line breaks and the description when there is one.
  virtual String GetTexteInfo();
  // The application's display name with four version numbers (empty without application).
  virtual String GetTitre();
  // The entity's tabs may be used.
  virtual bool EstAccessible() = 0;
  // A forced complete refresh, once.
  virtual void Actualiser();
  // An HTML text saying why the entity cannot be reached.
  virtual String GetMessageInaccessible() = 0;
  // Logs in on the entity if needed; true when it is usable afterwards.
  virtual bool Deverrouiller() = 0;
  virtual bool BoutonVerrouVisible() { return EstAccessible(); }

  // ---- Extensions
  // Registers AObjet under AClasse (owned with ATenirObjet: freed with the entity, also when the
  // registration fails). With AAbonnerActualisation, an object that implements IActualisable joins
  // the refresh service: among the views complete refreshes only ask (AActualisationComplete), else
  // among those every refresh asks. A class already present raises EListError.
  void AjouterExtension(const ClassInfo* AClasse, TObject* AObjet, bool AAbonnerActualisation,
                        bool AActualisationComplete, bool ATenirObjet);
  template <class T>
  void AjouterExtension(T* AObjet, bool AAbonnerActualisation, bool AActualisationComplete, bool ATenirObjet) {
    AjouterExtension(T::StaticClassType(), AObjet, AAbonnerActualisation, AActualisationComplete, ATenirObjet);
  }
  // The extension registered under T; nil when absent.
  template <class T>
  T* Get() const {
    return dynamic_cast<T*>(FExtensions->Get_(T::StaticClassType(), true));
  }

  // The classes of the extensions the entity owns, in the order they were registered.
  const std::vector<const ClassInfo*>& ClassesExtensions() const { return FExtensions->ClassesPossedees(); }

  // ---- Refresh
  void AbonnerActualisation(const Ref<IActualisable>& AVue, bool AComplete);
  void DesabonnerActualisation(const Ref<IActualisable>& AVue, bool AComplete);
  // Switching resets the service's next periodic date.
  void SetActualisationActive(bool AActive);
  // Queues a forced refresh in the main-loop queue. AFinRepetition: the tick until which it is
  // repeated, 0 for once; ADelaiMs: the wait before each run, 0 for none.
  void DemanderActualisation(bool AComplete, int64_t AFinRepetition, int64_t ADelaiMs);
  // A complete refresh every ADelaiMs until ADureeMs have gone by.
  void DemanderActualisationPendant(int64_t ADureeMs, int64_t ADelaiMs);
  // A tab control shows the entity.
  bool EstAffichee() const { return FControleAffichage != nullptr; }

  // ---- What the entity holds
  const String& Nom() const { return FNom; }
  const String& Descriptif() const { return FDescriptif; }
  const String& Identifiant() const { return FIdentifiant; }
  void SetIdentifiant(StringView AIdentifiant) { FIdentifiant = String(AIdentifiant); }
  bool EstAdministrateurWindows() const { return FEstAdministrateurWindows; }
  bool EstLocal() const { return FLocal; }
  const String& Icone() const { return FIcone; }
  const String& Icone64() const { return FIcone64; }
  const Ref<IDossierSpecial>& DossierSpecial() const { return FDossierSpecial; }
  const Ref<IInformationApplication>& InformationApplication() const { return FInformationApplication; }
  const Ref<IGestionTraitementDiffere>& GestionTraitementDiffere() const { return FGestionTraitementDiffere; }
  const Ref<IVerrouillageAdministrationAuthentification>& Verrouillage() const { return FVerrouillage; }
  TServiceKerbelActualisation& ServiceActualisation() const { return *FServiceActualisation; }
  TCollectionAffichage* CollectionAffichage() const { return FCollectionAffichage.get(); }
  // Set by the main window while the entity is current, cleared after (not owned).
  IControleAffichage* ControleAffichage() const { return FControleAffichage; }
  void SetControleAffichage(IControleAffichage* AControle) { FControleAffichage = AControle; }
  bool EstVerrouille() const { return FVerrouille; }
  const Ref<IInvocateurMultiple>& InvocateurDemandesAction() const { return FInvocateurDemandesAction; }
  const Ref<IInvocateurMultiple>& InvocateurAvantDestruction() const { return FInvocateurAvantDestruction; }
  SourceTickCount Horloge() const { return FHorloge; }

protected:
  String FNom;
  String FDescriptif;
  String FIdentifiant;
  bool FEstAdministrateurWindows = false;
  Ref<IDossierSpecial> FDossierSpecial;
  Ref<IGestionTraitementDiffere> FGestionTraitementDiffere;
  bool FLocal = false;
  Ref<IInformationApplication> FInformationApplication;
  String FIcone;
  String FIcone64;
  std::unique_ptr<TDictionnaireObjetParClasse> FExtensions;
  std::unique_ptr<TServiceKerbelActualisation> FServiceActualisation;
  std::unique_ptr<TCollectionAffichage> FCollectionAffichage;
  IControleAffichage* FControleAffichage = nullptr;
  Ref<IVerrouillageAdministrationAuthentification> FVerrouillage;
  bool FVerrouille = false;
  Ref<IInvocateurMultiple> FInvocateurDemandesAction;
  Ref<IInvocateurMultiple> FInvocateurAvantDestruction;

private:
  SourceTickCount FHorloge;
};

// Frees an entity the way its owner must: BeforeDestruction (its tabs go while the whole object
// still stands), then the destructors. Nothing for nil.
void LibererEntite(std::unique_ptr<TEntiteAdministrable> AEntite);
template <class T>
void LibererEntite(std::unique_ptr<T>& AEntite) {
  LibererEntite(std::unique_ptr<TEntiteAdministrable>(AEntite.release()));
}

class TLienAvantDestructionEntite;

// A deferred treatment bound to an entity: told when the entity goes, it then does nothing. Every
// subclass calls Executer first and works only when it answers true. Built auto-free.
class TTraitementDiffereAbonneEntiteAdministrable : public TTraitementDiffere,
                                                    public IAbonneAvantDestructionEntiteAdministrable {
  ORV_CLASSE(TTraitementDiffereAbonneEntiteAdministrable, TTraitementDiffere,
             IAbonneAvantDestructionEntiteAdministrable)
public:
  // Subscribes to AEntite's destruction when AEntite is not nil.
  explicit TTraitementDiffereAbonneEntiteAdministrable(TEntiteAdministrable* AEntite);
  // Leaves the entity's subscribers when the entity is still there.
  ~TTraitementDiffereAbonneEntiteAdministrable() override;

  // Leaves the subscribers and forgets the entity.
  void AvantDestruction() override;
  // True exactly while the entity is there.
  bool Executer() override;

  TEntiteAdministrable* Entite() const { return FEntite; }

protected:
  TEntiteAdministrable* FEntite;

private:
  void Desabonner();

  // The entity's invoker holds this relay rather than the treatment, so that a treatment that ran
  // is freed with its queue entry instead of living as long as the entity.
  Ref<TLienAvantDestructionEntite> FLien;
};

// A forced refresh of an entity, repeated until FFinRepetition with FDelai between runs.
class TTraitementDiffereForcerActualisation : public TTraitementDiffereAbonneEntiteAdministrable {
  ORV_CLASSE(TTraitementDiffereForcerActualisation, TTraitementDiffereAbonneEntiteAdministrable)
public:
  // AServiceActualisation: the entity's (valid while the entity is there). Runs not before ADelai
  // milliseconds from now when ADelai is not 0.
  TTraitementDiffereForcerActualisation(TEntiteAdministrable* AEntite,
                                        TServiceKerbelActualisation* AServiceActualisation, bool AComplete,
                                        int64_t AFinRepetition, int64_t ADelai);

  // Dropped once the application terminates, the service is inactive or the entity gone; waiting
  // until the start tick; else to run.
  TypeEtatTraitementDiffere GetEtatExecution(bool AApplicationTerminee) override;
  // Refreshes unless a refresh is already running (an Exception of the refresh is ignored), then
  // queues the next run while the repetition lasts. Always true.
  bool Executer() override;

private:
  uint64_t Maintenant() const;

  TServiceKerbelActualisation* FServiceActualisation;
  bool FComplete;
  int64_t FDebut = 0;
  int64_t FFinRepetition;
  int64_t FDelai;
  SourceTickCount FHorloge;
};

}  // namespace orv

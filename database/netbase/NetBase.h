// A stored base (NetBase): the link between a base of tables, the stored units that hold its tables
// and the base file. It knows its name (a GUID text), its versions, its secret manager and its state
// bits, tells its subscribers what happens through TypeEvenementNetBase, and loads itself from a base
// file or from bytes in memory (the users base a server sends is read with LireBaseDepuisStream).
// What differs from one kind of base to another (its registry of formatter classes, its file, its
// default opening modes, its patches, what runs after a load) comes from its instanciator
// (IPersonnalisationNetBase).
//
// Used from one thread; events are delivered synchronously on it, and a failing handler does not
// stop the others. Loading bytes from outside never allocates from a count it read and never
// crashes: a damaged image ends with EExceptionAbandonLecture.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/services/InvocateursMultiples.h"
#include "database/base/BaseXi.h"
#include "database/base/DictionnaireConvertisseurs.h"
#include "database/base/ExceptionsNet.h"
#include "database/base/InterfacesNetBase.h"
#include "database/base/NetXi.h"
#include "database/base/SessionDeTravail.h"
#include "database/file/FournisseurFluxLecture.h"
#include "database/transactions/LectureEcritureCommandesModifications.h"

namespace orv {

class TNetBase;

enum TypeEvenementNetBase : uint8_t {
  evt_NomBaseChange,
  evt_ChargementBaseChange,
  evt_AvantLectureDonnees,
  evt_FinLectureParametresBase,
  evt_FinLectureDonnees,
  evt_FinLectureBase,
  evt_FinLectureParametresUtilisateurs,
  evt_DebutEnregistrerSous,
  evt_FinEnregistrerSous,
  evt_DebutEnregistrerParametresUtilisateur,
  evt_DebutEnregistrer,
  evt_FinEnregistrer,
  evt_AvantEcritureBase,
  evt_AvantFermetureBase,
  evt_ApresFermetureBase,
  evt_DestructionBase,
  evt_GestionProxiesSurOuvertureBase,
  evt_ReussiteEcritureBase,
  evt_EchecEcritureBase,
  evt_ChangementIdentifiantBase,
  evt_InitialisationParametresUtilisateurs,
};

// The multicast invoker of the base's events, and one of its subscribers
// (PtrMethodeDe<&TClasse::SurEvenement>(objet)).
using TInvocateurEvenementNetBase = TObjInvocateurMultiplePtrMethode<TNetBase&, TypeEvenementNetBase>;
using TEvenementNetBase = TInvocateurEvenementNetBase::TypeAbonne;

// Applied after a load when patches are due; its result is collected under "PATCHS CORRECTIFS".
class IPatchNetBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3F1C8B62-5D0A-4E7B-9A21-C64E8D0B7F15}");
  virtual Ref<IResultat> Appliquer(TNetBase& ANetBase) = 0;

protected:
  ~IPatchNetBase() = default;
};

// Runs once after a whole load (made by the instanciator after each load).
class ITraitementPostLecture : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{8B47D0E3-21F6-4C9A-B5E8-0D93A6C1F274}");
  virtual Ref<IResultat> Executer(TNetBase& ANetBase) = 0;

protected:
  ~ITraitementPostLecture() = default;
};

// Handed the source of a load from bytes once the base was read from it (what follows the base in
// the source is its own to read).
class ITraitementPostLectureFlux : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{441A6C09-EE16-4C05-B8EE-BCB3FDB0E647}");
  virtual Ref<IResultat> Executer(IFormatter& ASource) = 0;

protected:
  ~ITraitementPostLectureFlux() = default;
};

// Keeps the symmetric secret manager of a base. Before each load the base asks it whether it wants
// the base control and hands it over when it does; once the data units were read it tells the
// holder the load is over.
class IDetenteurSecretNetBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D9BE7BC0-1F27-4A03-BB58-6386C4CC39DE}");
  virtual Ref<IGestionSecretChiffrementSymetrique> GetGestionSecret() = 0;
  virtual void SetGestionSecret(const Ref<IGestionSecretChiffrementSymetrique>& AGestion) = 0;
  virtual bool DemandeControleBase() = 0;
  virtual void SetControleBase(const Ref<IControleBase>& AControleBase) = 0;
  virtual void FinChargement() = 0;

protected:
  ~IDetenteurSecretNetBase() = default;
};

// The holder a base makes for itself: it keeps the manager, never asks for the base control and has
// nothing to do at the end of a load.
class TDetenteurSecretNetBase : public TObjetInterfacable, public IDetenteurSecretNetBase {
  ORV_CLASSE(TDetenteurSecretNetBase, TObjetInterfacable, IDetenteurSecretNetBase)
public:
  explicit TDetenteurSecretNetBase(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  Ref<IGestionSecretChiffrementSymetrique> GetGestionSecret() override { return FGestion; }
  void SetGestionSecret(const Ref<IGestionSecretChiffrementSymetrique>& AGestion) override { FGestion = AGestion; }
  bool DemandeControleBase() override { return false; }
  void SetControleBase(const Ref<IControleBase>& /*AControleBase*/) override {}
  void FinChargement() override {}

private:
  Ref<IGestionSecretChiffrementSymetrique> FGestion;
};

// Checks a base after it was loaded; raises EExceptionControlePostLecture or EExceptionAbandonLecture
// to refuse it.
class IControleurPostLecture : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D5A2E917-6C3B-48F0-8E14-7B9F2C05A6D3}");
  virtual void Controler(TNetBase& ANetBase, Ref<IErreur>& AErreur) = 0;

protected:
  ~IControleurPostLecture() = default;
};

// Checks a base before it is written (saved, written into a stream, saved as a copy); raises
// EExceptionControlePreEcriture to refuse the write.
class IControleurPreEcriture : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3F8A6D21-9C47-4E5B-B0D3-7A12E4C96F85}");
  virtual void Controler(TNetBase& ANetBase) = 0;

protected:
  ~IControleurPreEcriture() = default;
};

// The checks run before each write, asked of the instanciator when it offers them (none otherwise).
class IFabriqueControleursPreEcriture : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A26E0F94-5B1D-4C73-8E49-D305B7F18C2A}");
  virtual std::vector<Ref<IControleurPreEcriture>> ControleursPreEcriture() = 0;

protected:
  ~IFabriqueControleursPreEcriture() = default;
};

// Called after each write of the base (unless the write asks to skip it) when the base control
// offers it; AVersCible: the base was written into a stream, not into its file.
class ICrochetEcritureControleBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6C0B93E7-18F2-4AD5-9B6E-2F4D8A01C7E3}");
  virtual void ApresEcritureBase(TNetBase& ANetBase, bool AVersCible) = 0;

protected:
  ~ICrochetEcritureControleBase() = default;
};

// Told which opening mode of a base file succeeded, or which one failed and the one tried next
// (GOF_Aucun after the last).
class IObservateurOuvertureNetBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0E6B3D8A-94C2-4F51-A7D0-2B8E61F49C3A}");
  virtual void SurOuverture(TypeModeOuvertureFichier AMode) = 0;
  virtual void SurEchecOuverture(TypeModeOuvertureFichier AMode, TypeModeOuvertureFichier ASuivant) = 0;

protected:
  ~IObservateurOuvertureNetBase() = default;
};

// Told whether the base file could be opened (or created) in one of the modes tried; on a failure it
// may raise its own exception in place of the engine's refusal.
class IGestionResultatVerrouillageFichier : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{07A57DA9-114D-4937-9740-AE1461CDF69C}");
  virtual void TraiterResultatVerrouillage(IFichierNetBase& AFichier, bool AReussi) = 0;

protected:
  ~IGestionResultatVerrouillageFichier() = default;
};

// Asked, after a writable opening, whether a backup must be opened instead: true with its name.
class IGestionBackupNetBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{B61F0C27-3A8E-4D95-8C4B-E7205D9A13F6}");
  virtual bool UtiliserBackup(StringView AChemin, String& ANomBackup) = 0;

protected:
  ~IGestionBackupNetBase() = default;
};

// Asked to convert a file whose command lists cannot be replayed: true to open it again.
class IRecuperationNetBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5C9E27B4-0F83-4A6D-B1E2-8D4F6A3C0B97}");
  virtual bool Recuperer(StringView AChemin, const Ref<IInformationApplication>& AInformation,
                         TypeProduitKerbel AProduit, const TypeVersion& AVersion, IProgression* AProgression) = 0;

protected:
  ~IRecuperationNetBase() = default;
};

// Told the result of every load and write of the base (nil: success without message).
class IEcouteurResultatEcritureNetBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A7D3F951-2B6E-4C08-9E3A-51C8B7F2D046}");
  virtual void SurResultat(TNetBase& ANetBase, const Ref<IResultat>& AResultat) = 0;

protected:
  ~IEcouteurResultatEcritureNetBase() = default;
};

// Called when the notify flag is set, and at every save of the file while it is set.
class IEcouteurNotificationNetBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E28A6C05-D4B1-4F7E-93C6-0A5D8E1B27F4}");
  virtual void SurNotification(TNetBase& ANetBase) = 0;

protected:
  ~IEcouteurNotificationNetBase() = default;
};

// The questions a stored base asks its instanciator (the base instanciators answer them).
class IPersonnalisationNetBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{45DFB8A5-6756-4C53-9ECA-E6CB874A16B4}");
  virtual Ref<IContexteSerialisation> CreerContexteSerialisation(TNetBase& ANetBase) = 0;
  // The holder of the users' own parameters of the base (nil: none).
  virtual Ref<IInterface> CreerFichierParametresUtilisateur(TNetBase& ANetBase) = 0;
  // The modes tried when an opening gives none.
  virtual std::vector<TypeModeOuvertureFichier> GetModesOuvertureParDefaut() = 0;
  // The work session handed to the table units (nil: none).
  virtual Ref<ISessionDeTravail> CreerSessionDeTravail(TNetBase& ANetBase) = 0;
  // The corrective patches (nil: none).
  virtual Ref<IPatchNetBase> CreerGestionCorrectifs(TNetBase& ANetBase) = 0;
  virtual void ActiverInterlocuteurBase(TNetBase& ANetBase, bool AActiver) = 0;
  // A real load ended (not one from a stream without notification, not with hooks skipped).
  virtual void ConnecterBase(TNetBase& ANetBase) = 0;
  // The base is being destroyed.
  virtual void DeconnecterBase(TNetBase& ANetBase) = 0;
  // The base is being closed.
  virtual void AvantDeconnexion(TNetBase& ANetBase) = 0;
  // The registry of the base's formatter classes (nil: no command reader).
  virtual Ref<IListeNetFormatterClass> GetListeNetFormatterClass() = 0;
  // What runs after each load (nil: nothing).
  virtual Ref<ITraitementPostLecture> CreerObjetComplementaire(TNetBase& ANetBase) = 0;
  virtual bool AccepteBase(TNetBase& ANetBase) = 0;
  // Steps of the preparation of an opening: 0 once the tables were emptied, then 1 and 2.
  virtual void AvantPreparationOuverture(TNetBase& ANetBase, int32_t AEtape) = 0;
  virtual Ref<IInterface> GetObjetParametresUtilisateur(TNetBase& ANetBase) = 0;
  // The command reader was locked (true) or unlocked.
  virtual void SurVerrouillageCommandes(TNetBase& ANetBase, bool AVerrouille) = 0;

protected:
  ~IPersonnalisationNetBase() = default;
};

// The objects a stored base takes from its instanciator at creation and after loads, asked of the
// instanciator when it offers them.
class IFabriqueObjetsNetBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C93E5A17-4B2D-4F86-A1E0-7D5B8C2F3E94}");
  // The base's file object, working for ANetBase.
  virtual Ref<IFichierNetBase> CreerFichier(TNetBase& ANetBase) = 0;
  // The subscriber of what is written into the file (nil: none).
  virtual Ref<IAbonneEcritureFichierNetBase> GetAbonneEcriture(TNetBase& ANetBase) = 0;
  // The base control handed to the units, made with the event invoker and the base's control.
  virtual Ref<IControleBase> CreerControleBase(TNetBase& ANetBase, TInvocateurEvenementNetBase& AInvocateur) = 0;
  // The checks run after each load.
  virtual std::vector<Ref<IControleurPostLecture>> ControleursPostLecture() = 0;

protected:
  ~IFabriqueObjetsNetBase() = default;
};

class TNetBase;

// Keeps, among the notifications an interlocutor sends, those with flag 0x40000 only for a target in
// the base's sorted target array; forgets the GUID of an endpoint that disappears.
class TFiltreCiblesCommandesModification : public TObjetInterfacable, public IAbonneInterlocuteur {
  ORV_CLASSE(TFiltreCiblesCommandesModification, TObjetInterfacable, IAbonneInterlocuteur)
public:
  static constexpr uint32_t cFlagCibleCommandes = 0x40000;

  TFiltreCiblesCommandesModification(bool AAutoLiberation, TNetBase* ANetBase)
      : TObjetInterfacable(AAutoLiberation), FNetBase(ANetBase) {}
  void Detacher() { FNetBase = nullptr; }

  void SurConnexion(const Ref<IInterlocuteur>&) override {}
  void SurDeconnexion(const Ref<IInterlocuteur>&) override {}
  void SurVerificationContraintesApplicatives(const Guid&, std::unique_ptr<Exception>&) override {}
  void SurAjoutIdentifiantImage(const Guid&) override {}
  void SurSuppressionIdentifiantImage(const Guid& AIdentifiant) override;
  void SurTrace(const String&) override {}
  void SurErreur(const Ref<IInterlocuteur>&, const String&, bool) override {}
  void SurEnvoiNotification(const Ref<IInterlocuteur>& AInterlocuteur, const Guid& AIdCible, uint32_t AAutorisations,
                            bool& AAutoriserEnvoi) override;
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}

private:
  TNetBase* FNetBase;  // the owner, not counted
};

class TNetBase : public TObjetInterfacable,
                 public IInfosNetBase,
                 public IControleBase,
                 public IBaseFichierNetBase,
                 public INetBase {
  ORV_CLASSE(TNetBase, TObjetInterfacable, IInfosNetBase, IControleBase, IBaseFichierNetBase, IBaseFichier, INetBase)
public:
  // Options.
  static constexpr int32_t cOptionSansInstanciateur = 0;  // bit: no instanciator kept, no Xi set-up
  static constexpr int32_t cOptionGarderIdentifiant = 1;  // bit: the identifier stays when the version changes
  // State bits.
  static constexpr int32_t cEtatLectureDonnees = 0;
  static constexpr int32_t cEtatEcriture = 1;
  static constexpr int32_t cEtatCreationFichier = 2;
  static constexpr int32_t cEtatPatchsForces = 3;
  static constexpr int32_t cEtatEnvoiPartiel = 5;
  static constexpr int32_t cEtatCreationFichierBis = 6;
  static constexpr int32_t cEtatChargementReel = 7;
  static constexpr int32_t cEtatChargementFluxSansNotification = 8;
  static constexpr int32_t cEtatSansCrochets = 9;
  static constexpr int32_t cEtatCopieClient = 10;
  static constexpr int32_t cEtatLectureCopieVerrouillee = 11;
  static constexpr int32_t cEtatEcritureFichier = 12;
  static constexpr int32_t cEtatPrete = 13;
  static constexpr int32_t cEtatCommandesLues = 14;
  static constexpr int32_t cEtatReparation16 = 16;
  static constexpr int32_t cEtatReparation17 = 17;
  static constexpr int32_t cEtatReparation18 = 18;
  static constexpr int32_t cEtatReparation19 = 19;
  static constexpr int32_t cEtatReparation20 = 20;
  static constexpr int32_t cEtatReparation21 = 21;
  static constexpr int32_t cEtatSousClasse = 24;

  // ABaseXi is not owned; AInstanciateur is ignored with option bit 0.
  TNetBase(bool AAutoLiberation, uint8_t AGenreDistant, TBaseXi* ABaseXi, int32_t AOptions,
           Ref<IPersonnalisationNetBase> AInstanciateur, Ref<IInformationApplication> AInformation);
  void AfterConstruction() override;
  // Tells the instanciator, frees what the base owns, fires evt_DestructionBase last.
  ~TNetBase() override;

  // ---- Events
  TInvocateurEvenementNetBase& Evenements() { return *FInvocateurEvenements; }
  void Declencher(TypeEvenementNetBase AEvenement);

  // ---- Identity
  String GetNom() override;
  void SetNom(StringView ANom) override;
  // A new upper-case braced GUID as name; evt_ChangementIdentifiantBase when ADeclencher.
  void NouvelIdentifiant(bool ADeclencher);
  TypeProduitKerbel GetProduit() const { return FProduit; }
  String GetChemin() const { return FChemin; }
  TBaseXi* BaseXi() const { return FBaseXi; }
  IFichierNetBase* Fichier() const { return FFichier.get(); }
  const Ref<IPersonnalisationNetBase>& Instanciateur() const { return FInstanciateur; }
  TLectureEcritureCommandesModifications* LectureEcritureCommandes() const { return FLectureEcriture.get(); }
  TDictionnaireConvertisseurs* Convertisseurs() const { return FConvertisseurs.get(); }
  const TypeVersion& VersionSauvegarde() const { return FVersionSauvegarde; }

  // ---- Data units
  // The unit of that stored name (through the installed name translator), nil when none.
  TCustomNetDonnee* TrouverNetDonnee(StringView ANom) override;
  // Registers the unit by name (not owned); a table unit is also listed with the table units and
  // in the file's writing order.
  void EnregistrerNetDonnee(TCustomNetDonnee* ANetDonnee);
  const std::vector<TCustomNetTable*>& NetTables() const { return FNetTables; }

  // ---- Commands
  void VerrouillerCommandesModifications();
  void DeverrouillerCommandesModifications();
  // Command targets: the GUIDs the base's modification notifications go to.
  bool ContientCible(const Guid& AGuid) const;
  void AjouterCible(const Guid& AGuid);
  void RetirerCible(const Guid& AGuid);

  // ---- Interlocutor and notification target
  const Ref<IInterlocuteur>& GetInterlocuteur() const { return FInterlocuteur; }
  void SetInterlocuteur(const Ref<IInterlocuteur>& AInterlocuteur);
  void SetCibleNotificationForcee(const Ref<IInterlocuteur>& ACible);
  const Ref<IInterlocuteur>& GetCibleNotificationForcee() const { return FCibleForcee; }
  // The base control handed to the units (made by the instanciator's factory; nil without one).
  const Ref<IControleBase>& ControleBase() const { return FControleBase; }
  void AugmenterCompteurForcage();
  void DiminuerCompteurForcage();
  int32_t CompteurForcage() const { return FCompteurForcage; }

  // ---- Collaborators set by the application
  void SetGestionRecuperation(const Ref<IRecuperationNetBase>& AGestion) { FGestionRecuperation = AGestion; }
  void SetObservateurOuverture(const Ref<IObservateurOuvertureNetBase>& AObservateur) {
    FObservateurOuverture = AObservateur;
  }
  void SetEcouteurResultat(const Ref<IEcouteurResultatEcritureNetBase>& AEcouteur) { FEcouteurResultat = AEcouteur; }
  void SetEcouteurNotification(const Ref<IEcouteurNotificationNetBase>& AEcouteur) {
    FEcouteurNotification = AEcouteur;
  }
  void SetOptionMaintenance(bool AValeur) { FOptionMaintenance = AValeur; }
  // Told the outcome of each opening of the file (nil: none).
  const Ref<IGestionResultatVerrouillageFichier>& GetGestionResultatVerrouillage() const {
    return FGestionResultatVerrouillage;
  }
  void SetGestionResultatVerrouillage(const Ref<IGestionResultatVerrouillageFichier>& AGestion) {
    FGestionResultatVerrouillage = AGestion;
  }
  // The holder of the secret manager (a base starts with a TDetenteurSecretNetBase of its own).
  const Ref<IDetenteurSecretNetBase>& GetDetenteurSecret() const { return FDetenteurSecret; }
  void SetDetenteurSecret(const Ref<IDetenteurSecretNetBase>& ADetenteur) { FDetenteurSecret = ADetenteur; }

  // ---- Loading
  // Opens a base file and loads it. AModes empty: the instanciator's. Refusals raise EExceptionNet.
  void LireBaseDepuisFichiers(StringView AChemin, const std::vector<TypeModeOuvertureFichier>& AModes,
                              IProgression* AProgression, bool AConversion,
                              const Ref<IObservateurOuvertureNetBase>& AObservateur,
                              const Ref<IGestionBackupNetBase>& ABackup);
  // Reads the base through the provider installed on the file.
  Ref<IErreur> LireBase(uint8_t AModeLecture, IFournisseurFluxLecture& AFournisseur, IProgression* AProgression);
  // AFlags bit 0: the instanciator is told at the end; bit 1: the source holds the base as a
  // length-prefixed block (else its stream is the base file itself).
  void LireBaseDepuisStream(IFormatter& ASource, IFormatter* AParametres, IProgression* AProgression, uint32_t AFlags,
                            ITraitementPostLectureFlux* APostLecture, const Ref<IInterface>& AContexteRequete);

  // Opens the file after a conflict between a creation command and an initial article, writes the
  // whole base into memory and reads it back from there.
  void Reparer(StringView AChemin, const std::vector<TypeModeOuvertureFichier>& AModes, IProgression* AProgression,
               bool AConversion, const Ref<IObservateurOuvertureNetBase>& AObservateur,
               const Ref<IGestionBackupNetBase>& ABackup);

  // ---- Writing
  // Write flags of EcrireBase.
  static constexpr uint32_t cEcritureEnBloc = 1;
  static constexpr uint32_t cEcritureCopieClient = 2;
  static constexpr uint32_t cEcritureSansCrochetControle = 4;
  static constexpr uint32_t cEcritureSansControleEtape = 8;
  static constexpr uint32_t cEcritureNotifierAvant = 16;
  static constexpr uint32_t cEcritureNotifierApres = 32;
  // Writes the whole base into its file (ACible nil) or into ACible. Fires evt_ReussiteEcritureBase
  // or evt_EchecEcritureBase; failures raise EExceptionEcritureFichier (or pass
  // EExceptionEcritureFichierPhysique on) with the collected result.
  void EcrireBase(Ref<IErreur>& AResultat, IFormatter* ACible, uint32_t AFlags, uint8_t AModeSecret, TDateTime ADate,
                  IProgression* AProgression);
  // Saves the base into its file; ANotification: 0 none, 1 the old content, 2 the new content to
  // the file's write subscriber.
  void Enregistrer(Ref<IErreur>& AResultat, IProgression* AProgression, uint8_t AModeSecret, uint8_t ANotification);
  // The same, then the users' parameters of that user saved beside the base file: AModeParametres 0
  // never, 1 when GererParametresUtilisateurs(false) answers true, 2 always; their failures are ignored.
  void Enregistrer(Ref<IErreur>& AResultat, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, uint8_t AGenreClient,
                   IProgression* AProgression, uint8_t AModeSecret, uint8_t AModeParametres, uint8_t ANotification);
  // The users' parameters of that user, read from (written to) the customisation files of the base.
  // Reading an empty or unreadable stream gives the default parameters.
  void ChargerParametresUtilisateurs(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, uint8_t AGenreClient,
                                     IProgression* AProgression);
  void EnregistrerParametresUtilisateurs(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, uint8_t AGenreClient,
                                         IProgression* AProgression);
  // Closes the base, first saving the users' parameters when asked and GererParametresUtilisateurs(false)
  // answers true (failures ignored).
  void Fermer(bool ASauverParametres, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, uint8_t AGenreClient,
              IProgression* AProgression);

  // ---- Virtual operations, in order
  virtual void SetLienDistant(const Ref<IInterface>& ALien) override { FDistant = static_cast<bool>(ALien); }
  virtual bool EstPrete();
  virtual void AttacherBaseXi(TBaseXi* ABaseXi);
  virtual void AvantLectureDonnees(Ref<IErreur>& /*AResultat*/) {}
  virtual void TraiterFinLecture(Ref<IErreur>& /*AResultat*/, IProgression* /*AProgression*/) {}
  virtual void ApresChargement() {}
  virtual void TraiterCrochetLibre() {}
  virtual void PreparerNetDonnees() { PreparerNetDonneesComplementaires(); }
  virtual void PreparerNetDonneesComplementaires() {}
  virtual void ReprendreIdentite(TNetBase& AAutre);
  virtual void ControlerEtape(Ref<IErreur>& /*AResultat*/, int32_t /*AEtape*/) {}
  virtual void ApresCreationBase() {}
  virtual int32_t ControlerVersionFichier(IListeNetFormatterClass& AListe, int32_t ACodeSonde,
                                          TypeClasseNetFormatter AClasse, const TypeVersion& AVersion,
                                          TypeProduitKerbel AProduit, String& AErreur);
  virtual std::vector<String> GetListeChaines(Ref<IErreur>& /*AResultat*/) { return {}; }
  virtual bool GererParametresUtilisateurs(bool /*ALecture*/) { return false; }
  virtual void AvantEcritureBase(bool /*DansCible*/) {}
  // A new empty base in memory: a new secret manager, the program's version, a new identifier, the
  // tables emptied; with AMettrePrete the base is made ready and the end-of-load events fire. A failure
  // closes the base and passes on. ACreateur (may be empty) is told once the opening is prepared.
  virtual void Nouvelle(Ref<IErreur>& AResultat, const std::function<void(TNetBase&)>& ACreateur, bool AMettrePrete,
                        bool ADrapeauEntete1);
  // Creates the base file at AChemin (AModes empty: the instanciator's), saves the base into it, reads
  // it back and saves it again. A failure closes the base and passes on.
  // The users' parameters of the given user are saved and read with it when GererParametresUtilisateurs says so.
  virtual void CreerFichier(Ref<IErreur>& AResultat, StringView AChemin,
                            const std::vector<TypeModeOuvertureFichier>& AModes, IProgression* AProgression,
                            uint8_t AGenreUtilisateur = 0, uint32_t AIdentUtilisateur = 0, uint8_t AGenreClient = 0);
  bool AccepteCommandesSurConversion() override { return false; }
  virtual bool AvantLectureFichier(int32_t /*AValeur*/) { return true; }
  virtual int32_t ApresLectureFichier(const TypeVersion& /*AVersion*/) { return 1; }
  virtual void Fermer();
  // Deletes the base file when it exists (after taking its write lock, so that a file another program
  // holds stays); true when no base file is left.
  virtual bool SupprimerFichiersMemeNom();
  // Writes a copy of the base into the file AChemin through a twin base; never raises: the failure is
  // returned in AResultat. A copy over the base's own file is refused.
  void EnregistrerCopie(Ref<IErreur>& AResultat, StringView AChemin, uint8_t AModeSecret,
                        bool ACopierFichiersUtilisateurs, bool ASupprimerMemeNom, TDateTime ADate);
  // A new base of the same kind, for EnregistrerCopie (the stored base itself unless overridden).
  virtual std::unique_ptr<TNetBase> CreerJumelle();
  // Runs the pre-write controllers of the instanciator (IFabriqueControleursPreEcriture); the first
  // that refuses raises EExceptionControlePreEcriture.
  void ControlerAvantEcriture();
  // Sets the path, then runs Nouvelle and CreerFichier.
  void NouvelleBaseFichier(Ref<IErreur>& AResultat, StringView AChemin, const std::function<void(TNetBase&)>& ACreateur,
                           bool AMettrePrete, bool ADrapeauEntete1, const std::vector<TypeModeOuvertureFichier>& AModes,
                           IProgression* AProgression, uint8_t AGenreUtilisateur = 0, uint32_t AIdentUtilisateur = 0,
                           uint8_t AGenreClient = 0);
  // The full path of AChemin becomes the base's path (with the file's extension unless
  // AEnMemoireSeulement); false when the file refuses it (its previous path is given back).
  // evt_NomBaseChange fires when the path changes.
  bool SetChemin(StringView AChemin, bool AEnMemoireSeulement);
  // Writes the base file into ACible as a block; the file reopens itself when it is no longer valid.
  void EcrireFichierDans(IFormatter& ACible);
  virtual void ApresFermeture() {}
  virtual void SetVersionFichier(const TypeVersion& AVersion, bool ADepuisFichier);
  void GetVersionProgramme(TypeVersion& AVersion) override;
  // A unit of AClasseNetXi for the table of AClasseTable when the base version is at least
  // AVersionMin; otherwise the table gets a persistence that only numbers new articles. The unit
  // is owned by the base.
  virtual TNetXi* CreerNetXi(const ClassInfo* AClasseNetXi, const ClassInfo* AClasseTable, StringView ANom,
                             int32_t ATailleMoyenne, const TypeVersion& AVersionMin);
  void PreparerOuverture() override;
  virtual void Fermeture();
  virtual Ref<IInterface> ParametresUtilisateursParDefaut(Ref<IErreur>& /*AResultat*/) { return nullptr; }
  virtual void LireParametresUtilisateurs(IFormatter& /*AFormateur*/, IProgression* /*AProgression*/) {}
  virtual void EcrireParametresUtilisateurs(Ref<IErreur>& AResultat, IFormatter& AFormateur);
  virtual void AvantLectureParametresUtilisateurs(Ref<IErreur>& /*AResultat*/, IProgression* /*AProgression*/) {}
  virtual void ApresLectureParametresUtilisateurs(Ref<IErreur>& /*AResultat*/) {}
  virtual bool RetenirEvenements();
  virtual bool TransactionEnCours() { return false; }
  virtual bool DebuterVidage();
  // Flushes the command sections appended to the file; a failed flush closes the base and raises
  // EExceptionArretServeurNecessaire.
  virtual void Vider();

  // ---- IInfosNetBase
  Ref<IInformationApplication> GetInformationApplication() override { return FInformation; }
  TypeProduitKerbel GetProduitEcrivain() override { return FProduitEcrivain; }
  TypeVersion GetVersionFichier() override { return FVersionFichier; }
  TypeVersion GetVersionBase() override { return FVersionBase; }
  uint32_t GetEtat() override { return FEtat; }
  int32_t GetOptions() override { return FOptions; }
  void PositionnerEtat(int32_t ANumero) override;
  void RetirerEtat(int32_t ANumero) override;
  uint8_t GetGenreDistant() override { return FGenreDistant; }
  bool EstChargementReel() override;
  bool GetDrapeauEntete0() override { return (FFlagsEntete & 1u) != 0; }
  bool GetDrapeauEntete1() override { return (FFlagsEntete & 2u) != 0; }
  void SetDrapeauEntete0(bool AValeur) override { FFlagsEntete = AValeur ? FFlagsEntete | 1u : FFlagsEntete & ~1u; }
  void SetDrapeauEntete1(bool AValeur) override { FFlagsEntete = AValeur ? FFlagsEntete | 2u : FFlagsEntete & ~2u; }

  // ---- IControleBase
  bool GetDistant() override { return FDistant; }
  bool GetNotifier() override { return FNotifier; }
  void SetNotifier(bool AValeur) override;

  // ---- IBaseFichier
  uint32_t GetFlagsEntete() override { return FFlagsEntete; }
  void SetFlagsEntete(uint32_t AFlags) override { FFlagsEntete = AFlags; }
  Ref<IInfosNetBase> GetInfosNetBase() override { return Ref<IInfosNetBase>(static_cast<IInfosNetBase*>(this)); }
  bool EstCopieClient() override { return EtatPositionne(cEtatCopieClient); }
  Ref<IGestionSecretChiffrementSymetrique> GetGestionSecret() override {
    return FDetenteurSecret ? FDetenteurSecret->GetGestionSecret() : nullptr;
  }
  // Also the secret of the base of tables' cipher provider, through which the units encipher.
  void SetGestionSecret(const Ref<IGestionSecretChiffrementSymetrique>& AGestion) override;
  void SetProduitEcrivain(TypeProduitKerbel AProduit) override { FProduitEcrivain = AProduit; }
  void SetPaysEcrivain(TypePaysDistribution APays) override { FPaysEcrivain = APays; }
  void SetVersionFichier(const TypeVersion& AVersion) override { SetVersionFichier(AVersion, true); }
  void ConfirmerRetrogradationBaseClient() override {}
  std::vector<TCustomNetDonnee*> NetDonneesEcriture() override;
  uint32_t NombreNetDonnees() override { return static_cast<uint32_t>(FNetDonneesParNom.size()); }

  // ---- IBaseFichierNetBase
  Ref<IListeNetFormatterClass> GetListeNetFormatterClass() override { return FListeNetFormatterClass; }
  Ref<IContexteSerialisation> GetContexteSerialisation() override { return FContexteSerialisation; }
  void SetProduit(TypeProduitKerbel AProduit) override { FProduit = AProduit; }
  int32_t NombreNetTables() override { return static_cast<int32_t>(FNetTables.size()); }
  void FinLectureParametresBase() override { Declencher(evt_FinLectureParametresBase); }
  void SetTraducteurNomNetDonnee(const Ref<INetTranslateurNomNetDonnee>& ATraducteur) override {
    FTraducteur = ATraducteur;
  }
  void RejouerCommandes(const Ref<IInterface>& AListe) override;
  TypeModeOuvertureFichier GetModeOuverture() override { return FModeOuverture; }
  Ref<IAttente> GetAttente() override { return nullptr; }

  // ---- INetBase
  ILectureEcritureCommandesModifications* GetLectureEcritureCommandes() override { return FLectureEcriture.get(); }
  IBaseXi* GetBaseXi() override { return FBaseXi; }
  ISourceIdProxies* GetSourceIdProxies() override { return nullptr; }

  bool EtatPositionne(int32_t ANumero) const { return (FEtat & (1u << ANumero)) != 0; }
  const TypeVersion& VersionBase() const { return FVersionBase; }

protected:
  // Takes the unit (nil: nothing) and registers it as CreerNetXi does.
  TNetXi* AdopterNetXi(std::unique_ptr<TNetXi> AUnite);
  // Forgets every data unit and frees the units the base owns (a kind of base whose units depend on
  // the version makes them again).
  void OublierNetDonnees();
  // Fires evt_InitialisationParametresUtilisateurs, then the default users' parameters.
  void InitialiserInfosUtilisateur(Ref<IErreur>& AResultat);
  // Post-read checks, ApresChargement, evt_FinLectureBase and the post-read processor.
  void TerminerLecture(Ref<IErreur>& AResultat);
  void AppliquerPatchs(Ref<IErreur>& AResultat);
  // Opens the file in the first mode that works.
  void OuvrirFichier(const std::vector<TypeModeOuvertureFichier>& AModes, IObservateurOuvertureNetBase* AObservateur,
                     IGestionBackupNetBase* ABackup);
  void FermerApresEchec();
  void InstallerCibleNotification();
  void TransmettreSecretBaseXi();

private:
  void LireBaseDepuisFichiersUneFois(StringView AChemin, const std::vector<TypeModeOuvertureFichier>& AModes,
                                     IProgression* AProgression, bool AConversion,
                                     const Ref<IObservateurOuvertureNetBase>& AObservateur,
                                     const Ref<IGestionBackupNetBase>& ABackup, Ref<IErreur>& AResultat);
  void LireBaseInterne(uint8_t AModeLecture, IFournisseurFluxLecture& AFournisseur, IProgression* AProgression,
                       Ref<IErreur>& AResultat);

  // Fields, in order.
  std::unique_ptr<TInvocateurEvenementNetBase> FInvocateurEvenements;
  bool FDistant = false;
  bool FNotifier = false;
  Ref<IEcouteurNotificationNetBase> FEcouteurNotification;
  Ref<TFiltreCiblesCommandesModification> FFiltreCibles;
  std::vector<Guid> FCibles;  // sorted
  Ref<ITraitementPostLecture> FTraitementPostLecture;
  Ref<IFichierNetBase> FFichier;
  Ref<IControleBase> FControleBase;
  Ref<IRecuperationNetBase> FGestionRecuperation;
  Ref<IObservateurOuvertureNetBase> FObservateurOuverture;
  Ref<IGestionResultatVerrouillageFichier> FGestionResultatVerrouillage;
  Ref<IContexteSerialisation> FContexteSerialisation;
  Ref<IEcouteurResultatEcritureNetBase> FEcouteurResultat;
  std::unique_ptr<TLectureEcritureCommandesModifications> FLectureEcriture;
  Ref<IInformationApplication> FInformation;
  int32_t FOptions;
  String FNom;
  uint32_t FFlagsEntete = 0;
  Ref<IDetenteurSecretNetBase> FDetenteurSecret;
  Ref<INetTranslateurNomNetDonnee> FTraducteur;
  std::unique_ptr<TDictionnaireConvertisseurs> FConvertisseurs;
  TBaseXi* FBaseXi = nullptr;  // not owned
  Ref<IPersonnalisationNetBase> FInstanciateur;
  Ref<IListeNetFormatterClass> FListeNetFormatterClass;
  uint8_t FGenreDistant;
  TypeModeOuvertureFichier FModeOuverture = GOF_Aucun;
  bool FOptionMaintenance = false;
  Ref<IInterlocuteur> FInterlocuteur;
  Ref<IInterlocuteur> FCibleForcee;
  int32_t FCompteurForcage = 0;
  std::vector<TCustomNetTable*> FNetTables;  // not owned
  TypeVersion FVersionBase;
  TypeVersion FVersionFichier;
  TypeVersion FVersionSauvegarde;
  TypeProduitKerbel FProduit = PKB_NONASSIGNE;
  TypeProduitKerbel FProduitEcrivain = PKB_NONASSIGNE;
  TypePaysDistribution FPaysEcrivain = FRANCE;
  String FChemin;
  std::map<String, TCustomNetDonnee*> FNetDonneesParNom;  // by upper-case name, not owned
  std::vector<TCustomNetDonnee*> FOrdreNetDonnees;        // registration order, not owned
  uint32_t FEtat = 0;
  // The units made by CreerNetXi.
  std::vector<std::unique_ptr<TNetXi>> FNetXiPossedes;
  Ref<IInterface> FContexteRequete;
  bool FVidageMarque = false;
};

}  // namespace orv

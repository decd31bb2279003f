// The base-file client of a data server entity: through it the console works on the timetable base
// the server has in service. It opens another base (or a recent one, or an example on a copy),
// creates, saves, saves under another name and closes it, converts an old base, makes archives,
// next year's file and copies, recovers a base from a backup or an archive and decrypts an archive.
// The server does the work through its IServiceASFichierBase; this client lets the administrator
// pick the files (on this workstation, or in the server's file system for a remote server, through
// the entity's choosers), shows the outcome, and keeps what the server last said of its base and of
// its recently opened bases (the screens read FInfosBaseChargee, the recent-bases menu reads
// IGestionDernieresBasesOuvertes).
//
// Made by the data-server entity, which owns it (registered among its extensions, subscribed to its
// complete refreshes and to its server events). Every operation but Actualiser raises the entity's
// "Service non recensé" when the server does not offer the service; the server's refusals are shown
// as information messages and never leave an operation. While a base is being put in service, the
// console lock's activity watch is paused (the entity's IVerrouillageAdministrationAuthentification,
// ActiverControle), so that a long opening does not lock the console. GUI thread only: the remote
// calls block with the entity's wait.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "administration/entites/ServeurAdministre.h"
#include "administration/extensions/FenetresFichierBase.h"
#include "administration/extensions/ServiceASFichierBase.h"
#include "comm/services/InvocateursMultiples.h"
#include "foundation/logging/CheminParDefautDerniereBase.h"
#include "shell/traitements/ServiceKerbelActualisation.h"

namespace orv {

// The handlers of the recent-bases events take the event.
using TEvenementBasesOuvertes = TypePtrMethode<TypeEvenementBasesOuvertes>;
class TInvocateurEvenementsBasesOuvertes : public TObjInvocateurMultiplePtrMethode<TypeEvenementBasesOuvertes> {
public:
  using TObjInvocateurMultiplePtrMethode<TypeEvenementBasesOuvertes>::TObjInvocateurMultiplePtrMethode;
};

// The file facts of the product, given by the data-server entity.
class IFournisseurInfosFichier : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{9B3D6E14-7A28-4C51-8F0B-E6A2D4C91B57}");
  // The base file's extension, dot included.
  virtual String GetExtensionBase() = 0;
  // The filters of the open dialog; with ASansFiltre, none is added.
  virtual TypeDefinitionsFiltre GetFiltresOuverture(bool ASansFiltre) = 0;
  // The annex files the administrator may add to an archive.
  virtual TypeFichiersAnnexesArchives GetFichiersAnnexesProposes() = 0;
  // Those always added.
  virtual TypeFichiersAnnexesArchives GetFichiersAnnexesObligatoires() = 0;

protected:
  ~IFournisseurInfosFichier() = default;
};

// An example base of the product.
struct TypeBaseExemple {
  String NomFichier;
  String Description;
  bool EstUneArchive = false;
};

class IGestionOuvertureFichierBaseExemple : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{4F81C2A7-5E39-4B06-9D14-A7C3E85F20D1}");
  // Puts a working copy of the example in service; raises for an archived example.
  virtual void OuvrirBaseExemple(const TypeBaseExemple& ABase) = 0;

protected:
  ~IGestionOuvertureFichierBaseExemple() = default;
};

class TGestionASFichierBase : public TObjetInterfacable,
                              public IGestionOuvertureFichierBaseExemple,
                              public IAbonneGestionServeurAdministre,
                              public IGestionDernieresBasesOuvertes,
                              public IActualisable {
  ORV_CLASSE(TGestionASFichierBase, TObjetInterfacable, IGestionOuvertureFichierBaseExemple,
             IAbonneGestionServeurAdministre, IGestionDernieresBasesOuvertes, IActualisable)
public:
  // Makes the client of AGestion (T: this class, or a subclass) and registers it among AGestion's
  // extensions under this class (owned by it, told of its complete refreshes); answers it.
  template <class T = TGestionASFichierBase>
  static T* Creer(TGestionServeurAdministre& AGestion, const Ref<IFournisseurInfosFichier>& AFournisseur) {
    std::unique_ptr<T> objet(new T(AGestion, AFournisseur));
    T* resultat = objet.get();
    AGestion.AjouterExtension(TGestionASFichierBase::StaticClassType(), objet.release(), true, true, true);
    return resultat;
  }
  // Leaves the entity's subscribers.
  ~TGestionASFichierBase() override;
  TGestionASFichierBase(const TGestionASFichierBase&) = delete;
  TGestionASFichierBase& operator=(const TGestionASFichierBase&) = delete;

  // ---- Operations of the screens
  // Chooses another base file and puts it in service.
  void OuvrirBase();
  // Puts AFichier in service; true when the server read it without traces.
  bool OuvrirFichierBase(StringView AFichier);
  void FermerBase();
  void EnregistrerBase();
  void EnregistrerBaseSous();
  void CreerBase();
  void ConvertirBase();
  // ACompressee: a ".zip" archive, else an encrypted ".archs" one.
  void FabriquerArchive(bool ACompressee);
  void PreparerAnneeSuivante();
  void CreerUneCopieDeLaBase();
  void RecupererBaseChiffree();
  // The archive AFichier, or one chosen when it is empty or not a file of this workstation.
  void RecupererBaseCompactee(StringView AFichier);
  void DechiffrerSeulement();

  // ---- IActualisable: rereads the server's base facts while the entity is shown.
  void Actualiser() override;

  // ---- IGestionOuvertureFichierBaseExemple
  void OuvrirBaseExemple(const TypeBaseExemple& ABase) override;

  // ---- IAbonneGestionServeurAdministre
  void SurSignalement(TGestionServeurAdministre* AGestion) override;
  void SurChangementEtat(TGestionServeurAdministre* AGestion) override;
  void SurModificationLibelles(TGestionServeurAdministre* AGestion) override;

  // ---- IGestionDernieresBasesOuvertes
  int32_t GetMaxBasesOuvertesVisibles() override { return FMaxBasesOuvertesVisibles; }
  void SetMaxBasesOuvertesVisibles(int32_t AMax) override;
  int32_t GetMaxBasesOuvertesMemorisees() override { return FMaxBasesOuvertesMemorisees; }
  int32_t GetNombreBasesOuvertes() override { return static_cast<int32_t>(FDernieresBasesOuvertes.size()); }
  String GetBaseOuverte(int32_t ARang) override;
  TInvocateurEvenementsBasesOuvertes& GetInvocateurEvenements() override { return *FInvocateurEvenements; }
  void Reserve() override {}

  // What the server last said of its base.
  const TypeInfosBaseChargee& InfosBaseChargee() const { return FInfosBaseChargee; }

protected:
  // Whether AFichier sits on a network file system (the remote kinds of the volume query, or a
  // name in network form).
  virtual bool EstSurLecteurReseau(StringView AFichier);

  // Subscribed to AGestion's server events, not registered yet (Creer does).
  TGestionASFichierBase(TGestionServeurAdministre& AGestion, const Ref<IFournisseurInfosFichier>& AFournisseur);

private:
  Ref<IServiceASFichierBase> Service();
  void DemanderActualisation();

  // Shows a failure of a remote call as an information: a file-management refusal of the server
  // under its own title (ATitreSansTitre when it gave none), any other under ATitreAutre.
  static void AfficherEchec(const Exception& AErreur, StringView ATitreSansTitre, StringView ATitreAutre);
  TypeParametresGrilleNouvelleBase ParametresGrilleParDefaut();

  bool ChoisirBaseAOuvrir(String& AFichier);
  bool ConfirmerEmplacementFichier(StringView AFichier);
  bool ChargerBase(StringView AFichier, StringView AFichierEnregistrerSous, bool AContexteBaseExemple);
  // ChargerBase with the console lock's activity watch paused.
  bool ChargerBaseSansControleActivite(StringView AFichier);
  bool ChoisirFichierAEnregistrer(bool AForcerLocal, String& AFichier, const TypeDefinitionsFiltre& AFiltres,
                                  StringView AExtension, StringView ARepertoire, StringView ATitre,
                                  TOpenOptions AOptions);
  bool ChoisirNomFichierAEnregistrer(bool AForcerLocal, StringView AFichierPropose, StringView ATitre,
                                     const TypeDefinitionsFiltre& AFiltres, StringView AExtension, String& AFichier);
  bool DecompacterArchive(StringView AArchive, String& ANomBase);

  Ref<IAfficheurTrace> FAfficheurTrace;
  TGestionServeurAdministre* FGestionServeurAdministre;
  Ref<IFournisseurInfosFichier> FFournisseurInfosFichier;
  TypeInfosBaseChargee FInfosBaseChargee;
  std::unique_ptr<TInvocateurEvenementsBasesOuvertes> FInvocateurEvenements;
  int32_t FMaxBasesOuvertesMemorisees = 0;
  int32_t FMaxBasesOuvertesVisibles = 0;
  std::vector<String> FDernieresBasesOuvertes;
  // The entity's subscriber invoker, held so that this client can leave it whenever it goes.
  Ref<IInvocateurMultiple> FInvocateurAbonnes;
};

}  // namespace orv

// The tab "Utilisateurs du réseau" of the network controller client: a page control whose pages
// are the users list, the usage profiles and the assignments in the profiles of the shared users
// base, or, while the users base is not loaded, only a centred message saying the console must be
// connected to the controller. The list page is this folder's; the other pages are made by the
// page makers registered in the application's extension dictionary, and have no tab without one.
// The frame refreshes its active page on every refresh of the entity and every change of page,
// unless an input is in progress, and saves the entity's display settings once when it goes.
// GUI thread only.
#pragma once

#include <cstdint>

#include "administration/controleur/ClientControleurServeurOV.h"
#include "administration/entites/MoteurAffichageAS.h"
#include "administration/extensions/ParametresListeUtilisateurs.h"
#include "lists/cells/PersistanceColonnes.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TFicheListeUtilisateurs;
class TFournisseurVersionsUtilisateurs;
class TGestionServeurAdministre;
class TKBLabel;
class TKBPageControl;
class TRelaisActualisation;
class TTabSheet;

ORV_ENUMERATION(TypePageFicheUtilisateurs, uint8_t, PFU_Liste, PFU_Profils, PFU_Affectations, PFU_UtilisateursBase);
// Bit n for the page of ordinal n.
using TypePagesFicheUtilisateurs = uint8_t;
inline constexpr TypePagesFicheUtilisateurs kPagesControleur = 7;

// What a page maker is given.
struct TypeContextePageUtilisateurs {
  Ref<IGestionBaseUtilisateurs> BaseUtilisateurs;
  Ref<IGestionDroitsFonctionnelsAdmin> Droits;
  Ref<IInformationApplication> InformationApplication;
  int32_t NumeroPlanning = 0;
};

// Makes the profiles and assignments pages of the users frame (registered by their screens).
class IFabriquePagesUtilisateurs : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0E7B5C93-2F64-4A1D-9C28-B51E4D7A30F6}");
  // Nil when this maker does not make that page.
  virtual TControl* CreerPage(TypePageFicheUtilisateurs APage, TComponent* AOwner,
                              const TypeContextePageUtilisateurs& AContexte) = 0;
  virtual void ActualiserPage(TypePageFicheUtilisateurs APage, TControl& AControle) = 0;

protected:
  ~IFabriquePagesUtilisateurs() = default;
};

class TFicheOVUtilisateurs : public TKBSkinFrame {
public:
  // APages: the pages asked (bit n for the page of ordinal n). The base, rights, parameters,
  // import manager and column layout may be nil.
  TFicheOVUtilisateurs(TComponent* AOwner, const Ref<IGestionBaseUtilisateurs>& ABaseUtilisateurs,
                       const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits,
                       const Ref<IGestionParamsAffListeUtilisateurs>& AParametres, TypePagesFicheUtilisateurs APages,
                       int32_t ANumeroPlanning, const Ref<IGestionImportUtilisateurs>& AGestionImport,
                       const Ref<IPersistanceColonnes>& APersistance);
  ~TFicheOVUtilisateurs() override;

  // Refreshes the form of the active page, unless an input is in progress.
  void ActualiserPageActive();
  void PageControlUtilisateursChange() { ActualiserPageActive(); }

  TKBLabel* LblMessage = nullptr;
  TKBPageControl* PageControlUtilisateurs = nullptr;
  TTabSheet* TabSheets[4] = {};
  TFicheListeUtilisateurs* FicheListe() const { return FFicheListe; }

  // Builds the pages asked, then shows them or the message; called once, by the concrete frame's
  // constructor (the list page's maker is virtual).
  void CreerPages(TypePagesFicheUtilisateurs APages, const Ref<IGestionImportUtilisateurs>& AGestionImport);

protected:
  virtual TFicheListeUtilisateurs* CreerFicheListe(const Ref<IGestionImportUtilisateurs>& AGestionImport);
  void InitialiserPages();

  Ref<IGestionBaseUtilisateurs> FBaseUtilisateurs;
  Ref<IGestionDroitsFonctionnelsAdmin> FDroits;
  Ref<IInformationApplication> FInformationApplication;
  Ref<IGestionParamsAffListeUtilisateurs> FParametres;
  Ref<IPersistanceColonnes> FPersistanceColonnes;
  int32_t FNumeroPlanning;

private:
  TFicheListeUtilisateurs* FFicheListe = nullptr;  // owned by the frame
  TControl* FPages[4] = {};                        // the pages made by makers, owned by the frame
  Ref<IFabriquePagesUtilisateurs> FFabrique;
};

// The users frame of the network controller client.
class TFrameASUtilisateursPlanning : public TFicheOVUtilisateurs {
public:
  // AEntite is borrowed and outlives the frame; AVersions is the maker's.
  TFrameASUtilisateursPlanning(TComponent* AOwner, TGestionServeurAdministre& AEntite,
                               const Ref<IGestionBaseUtilisateurs>& ABaseUtilisateurs,
                               const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits, TypePagesFicheUtilisateurs APages,
                               TFournisseurVersionsUtilisateurs* AVersions,
                               const Ref<IGestionImportUtilisateurs>& AGestionImport);
  // Leaves the entity's refreshes, frees the pages, then saves the entity's display settings.
  ~TFrameASUtilisateursPlanning() override;

protected:
  TFicheListeUtilisateurs* CreerFicheListe(const Ref<IGestionImportUtilisateurs>& AGestionImport) override;

private:
  TGestionServeurAdministre& FEntite;
  TFournisseurVersionsUtilisateurs* FVersions;
  Ref<TRelaisActualisation> FRelais;
};

// Makes the users frame for the controller client's tab "UTILISATEURS".
class TInstanciateurFrameOVUtilisateurs : public TInstanciateurFrameAS {
  ORV_CLASSE(TInstanciateurFrameOVUtilisateurs, TInstanciateurFrameAS)
public:
  TInstanciateurFrameOVUtilisateurs(TEntiteAdministrable* AEntite,
                                    const TypeParametresFrameOVUtilisateurs& AParametres);
  ~TInstanciateurFrameOVUtilisateurs() override;
  // Raises EInvalidCast for an entity that is not an administered server.
  TControl* CreerFrame(TComponent* AOwner) override;

private:
  TypeParametresFrameOVUtilisateurs FParametres;
  std::unique_ptr<TFournisseurVersionsUtilisateurs> FVersions;  // none for the controller
};

}  // namespace orv

// The page "Liste des utilisateurs" of the network controller's users frame: the users of the
// shared users base in a selection list, optionally grouped under the sub-families of one family
// (the list's grouping button and the title's combo box), one column per family of users beside
// the fixed ones, the rows' context menu and the users import buttons. The content and its table
// decide what each row shows; this page decides the columns, the grouping and the menu, and
// refreshes the list when the users base or a family choice changes. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "administration/controleur/GestionImportUtilisateurs.h"
#include "administration/extensions/ParametresListeUtilisateurs.h"
#include "lists/cells/PersistanceColonnes.h"
#include "lists/selection/ListeSelec.h"
#include "screens/utilisateurs/VersionsUtilisateurs.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class IInformationApplication;
class TAction;
class TActionList;
class TContenuAffUtilisateur;
class TKBButton;
class TKBComboBox;
class TKBFlatBoutonImage;
class TKBLabel;
class TKBPanelTitre;
class TKBPopupMenu;
class TKBSkinPanel;
class TMenuItem;
class TPopupMenu;
class TRelaisActualisation;

// The operations of the rows' context menu, in the menu's order.
enum class TypeOperationListeUtilisateurs : uint8_t {
  ToutesLesFamilles,
  Famille,
  CodePostal,
  Ville,
  Region,
  Pays,
  IndicatifFixe,
  IndicatifPortable,
  Statut,
  ReinitialiserMotDePasse,
  MotDePasse,
  ForcerChangementMotDePasse,
  NouveauCodePIN,
  EffacerIdentifiantsCAS,
  EffacerIdentifiantsWsFed,
  EffacerIdentifiantsSAML,
  Supprimer,
};

// The operations on the selected users that the menu calls, registered in the application's
// extension dictionary by the screens that perform them; without one the menu's items do nothing.
class IOperationsListeUtilisateurs : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6B0D3E52-9A41-4C8E-B7F3-2D5A18C6E904}");
  // AFamille: the family of a Famille operation. True when the users base changed.
  virtual bool Executer(TypeOperationListeUtilisateurs AOperation, uint32_t AFamille, TContenuAffUtilisateur& AContenu,
                        TListeSelec& AListe) = 0;
  // Whether "Forcer le changement de mot de passe" applies to the selection.
  virtual bool PeutForcerChangementMotDePasse(TContenuAffUtilisateur& AContenu, TListeSelec& AListe) = 0;

protected:
  ~IOperationsListeUtilisateurs() = default;
};

class TFicheListeUtilisateurs : public TKBSkinFrame {
public:
  // The base, the family choices, the import manager and the versions provider may be nil;
  // APersistance keeps the column layout (may be nil).
  TFicheListeUtilisateurs(TComponent* AOwner, const Ref<IGestionBaseUtilisateurs>& AGestionBase,
                          const Ref<IGestionParamsAffListeUtilisateurs>& AParametres, int32_t ANumeroPlanning,
                          TFournisseurVersionsUtilisateurs* AVersions,
                          const Ref<IGestionImportUtilisateurs>& AGestionImport,
                          const Ref<IPersistanceColonnes>& APersistance);
  ~TFicheListeUtilisateurs() override;

  // The refresh of the page (skipped while the content has an operation in progress).
  void Actualiser();
  // Rebuilds the columns when the families changed, then the rows from the users base, keeping
  // the selection.
  void ActualiserListe();
  void DefinirColonnes();
  void RemplirComboOrdre();
  void AfficherTitre();
  // The grouping button's new state.
  void SurRegroupement(bool ARegroupe);
  void CBOrdonnerRubriquesChange();
  // Empties and rebuilds AMenu for the selected rows.
  void SurMenuPopupListe(TPopupMenu& AMenu);
  void BtnImporterClick();
  void BtnImportAsciiClick();
  void BtnValiderClick();
  void ActionImportClipBoardExecute();
  void ActionImportClipBoardUpdate();

  TListeSelec* Liste() const { return FListe; }
  TContenuAffUtilisateur* Contenu() const { return FContenu.get(); }
  bool EtatRegroupement() const { return FEtatRegroupement != 0; }
  const std::vector<uint32_t>& FamillesColonnes() const { return FFamillesColonnes; }

  TKBPanelTitre* PanelTitre = nullptr;
  TKBComboBox* CBOrdonnerRubriques = nullptr;
  TKBSkinPanel* PanelListe = nullptr;
  TKBSkinPanel* PanelBottom = nullptr;
  TKBButton* BtnImporter = nullptr;
  TKBButton* BtnImportAscii = nullptr;
  TKBSkinPanel* PanelRecupererUtilisateurs = nullptr;
  TKBLabel* LabelRecupererUtilisateurs = nullptr;
  TKBComboBox* CBVersions = nullptr;
  TKBFlatBoutonImage* BtnValider = nullptr;
  TActionList* ShortCutActionList = nullptr;
  TAction* ActionImportClipBoard = nullptr;
  TKBPopupMenu* MenuListe = nullptr;

protected:
  void ApresCreation() override;

private:
  void FormCreate();
  void CreerListeUtilisateurs();
  void ExecuterOperation(TypeOperationListeUtilisateurs AOperation, uint32_t AFamille, bool AActualiserListe);
  Ref<IActualisable> Vue();

  std::unique_ptr<TContenuAffUtilisateur> FContenu;
  TListeSelec* FListe = nullptr;  // owned by the frame
  Ref<IPersistanceColonnes> FPersistanceColonnes;
  std::vector<uint32_t> FFamillesColonnes;
  uint8_t FEtatRegroupement = 0;
  Ref<IGestionBaseUtilisateurs> FGestionBase;
  Ref<IInformationApplication> FInformationApplication;
  Ref<IGestionParamsAffListeUtilisateurs> FParametres;
  TFournisseurVersionsUtilisateurs* FVersions;  // borrowed
  int32_t FNumeroPlanning;
  Ref<IGestionImportUtilisateurs> FGestionImport;
  Ref<TRelaisActualisation> FRelais;
};

}  // namespace orv

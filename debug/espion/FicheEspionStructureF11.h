// The structure spy's window: the tree of the controls of the window that
// lay under the mouse when F11 was released, with the control under the
// cursor expanded to and selected; its buttons (focused control, control
// under the cursor, anomalies, deepest node, invisibles shown or hidden), its
// menu (order among siblings, size limits, expanding, export of a branch,
// the control's debug commands), reparenting by drag and drop, the counters
// line, the property panel and the debug information page of the current
// control, and the overlay that shows it on the screen. The spy changes the
// controls for real; nothing is undone when it closes. Made and shown
// modally by TInstanciateurF11. GUI thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "debug/contrat/LocalisateurSources.h"
#include "debug/espion/ArbreControlesEspion.h"
#include "debug/espion/ParametresF11.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TDragControlKerbel;
class TKBCheckBox;
class TKBColorDialog;
class TKBComboBox;
class TKBNumericEdit;
class TKBButton;
class TPanel;
class TFileSaveDialog;
class TKBCustomFlowPanel;
class TKBEdit;
class TKBGridPanel;
class TKBHTMLViewer;
class TKBLabel;
class TKBSkinListeBoutonImage;
class TKBSkinPanel;
class TKBSplitter;
class TKBTreeviewListe;
class TMenuItem;
class TPopupMenu;
class TWCtrlFrameRect;
struct TypeNodeInfo;

class TFicheEspionStructureF11 : public TKBSkinForm {
public:
  // The components of the property panel and of the debug page's header.
  struct TComposants {
    TKBEdit* EdUnit = nullptr;
    TKBButton* BtnOpenUnit = nullptr;
    TKBButton* BtnDropDownUses = nullptr;
    TKBEdit* EdClassUnit = nullptr;
    TKBButton* BtnOpenClassUnit = nullptr;
    TKBEdit* EdOwner = nullptr;
    TKBEdit* EdClassName = nullptr;
    TKBComboBox* CBChangeString = nullptr;
    TKBEdit* EdCaption = nullptr;
    TKBButton* BtnApplyString = nullptr;
    TKBHTMLViewer* HVLog = nullptr;
    TKBCheckBox* CBEnabled = nullptr;
    TKBCheckBox* CBVisible = nullptr;
    TKBCheckBox* CBShowHint = nullptr;
    TKBNumericEdit* EdFontSize = nullptr;
    TKBEdit* EdColor = nullptr;
    TKBEdit* EdFtClr = nullptr;
    TPanel* PColor = nullptr;
    TPanel* PFtClr = nullptr;
    TKBCheckBox* CBSeBorder = nullptr;
    TKBCheckBox* CBSeClient = nullptr;
    TKBCheckBox* CBSeFont = nullptr;
    TKBCheckBox* CBAutosize = nullptr;
    TKBCheckBox* CBDoubleBuffered = nullptr;
    TKBCheckBox* CBHScroll = nullptr;
    TKBCheckBox* CBVScroll = nullptr;
    TKBComboBox* CBAlign = nullptr;
    TKBCheckBox* CBAlignWithMargins = nullptr;
    // Left, top, width, height; margins; padding (left, top, right, bottom).
    std::array<TKBNumericEdit*, 4> EdBounds{};
    std::array<TKBNumericEdit*, 4> EdMargins{};
    std::array<TKBNumericEdit*, 4> EdPadding{};
    TKBComboBox* CBCtrlInfos = nullptr;
    TKBColorDialog* KBColorDialog = nullptr;
    TPopupMenu* PopupMenuUses = nullptr;
    TKBCheckBox* CBPictures = nullptr;
    TKBCheckBox* CBEfficiency = nullptr;
    std::array<TKBCheckBox*, 6> CBInfosDebug{};
  };

  // The private messages of the window: the tree built once it is shown,
  // the style elements applied once the controls had time to redraw.
  static constexpr unsigned MsgRemplissage = 9216;
  static constexpr unsigned MsgStyleElements = 9217;

  // AParams (borrowed, the launcher's) are read and written by the window;
  // ACurseur and AFocused are the controls captured when F11 was released.
  TFicheEspionStructureF11(TComponent* AOwner, TypeParametresF11& AParams, TControl* ACurseur, TWinControl* AFocused);
  ~TFicheEspionStructureF11() override;

  // The overlay, made and freed by the launcher (nil: none).
  void DefinirCadre(TWCtrlFrameRect* ACadre) { FCadre = ACadre; }

  // The control of the current node, or nil.
  TControl* GetControleCourant() const;
  // The controls of the selected nodes, in selection order.
  std::vector<TControl*> GetControlesSelectionnes() const;
  // The tree is built again once the loop runs (hourglass meanwhile).
  void DemanderRemplissage();
  // The property panel and the overlay for the current control.
  void RefreshProprietes();
  // The debug information page and the debug commands of the current control.
  void RefreshInfosDebug();

  // The tree's buttons, by position: focused control, control under the
  // cursor, anomalies, deepest node, invisibles.
  TKBSkinListeBoutonImage& BoutonArbre(int AIndex) const { return *FBoutons.at(static_cast<size_t>(AIndex)); }
  TKBTreeviewListe& TVControls() const { return *FTVControls; }
  TPopupMenu& PopupMenuArbre() const { return *FPopupMenu; }
  TMenuItem& CmdDebug() const { return *FCmdDebug; }
  TFileSaveDialog& SaveDialog() const { return *FSaveDialog; }
  TKBLabel& LblInfos() const { return *FLblInfos; }
  TKBEdit& EdName() const { return *FEdName; }
  TKBHTMLViewer& HTMLViewer() const { return *FHTMLViewer; }
  const TArbreControlesEspion& Arbre() const { return FArbre; }
  const TComposants& Composants() const { return FComposants; }
  // What the information table and the debug page were last given.
  const String& TexteInformations() const { return FTexteInformations; }
  const String& TexteInfosDebug() const { return FTexteInfosDebug; }
  // Where the source buttons and the debug commands look for the sources.
  void DefinirLocalisateur(TLocalisateurSources ALocalisateur) { FLocalisateur = std::move(ALocalisateur); }
  // The tree node of a control; 0 when it has none.
  uint32_t NoeudDeControle(const TControl* AControle) const;

  // The tree's handlers.
  void TVControlsNodeChange();
  String TVControlsNodeAccederHint(uint32_t ANumero);
  bool TVControlsDragCreate(const TypeNodeInfo& AOrigine, TDragControlKerbel& ADrag);
  void TVControlsDragInfos(TDragControlKerbel& ADrag, const TypeNodeInfo& ADestination);
  bool TVControlsDropInfos(const TypeNodeInfo& AOrigine, const TypeNodeInfo& ADestination);
  // The menu's handlers.
  void MnuBringToFrontClick();
  void MnuSendToBackClick();
  void MnuRemoveSizeConstraintsClick();
  void MnuExpandChildsClick();
  void MnuExportChildsClick();
  // The property panel's handlers (each on every selected control).
  void CBAlignChange();
  void CBAlignWithMarginsClick();
  void CBAutosizeClick();
  void CBDoubleBufferedClick();
  void CBScrollClick();
  void CBShowHintClick();
  void CBEnabledClick();
  void CBVisibleClick();
  void CBStyleElementsClick();
  void EdFontSizeChange();
  void EdBoundsChanged(TKBNumericEdit& AEdit);
  void BtnColorClick();
  void PFtClrDblClick();
  void BtnApplyStringClick();
  void CBChangeStringChange();
  void CBCtrlInfosClick();
  void AfficherTexteControle(const TControl& AControle);
  // The debug page's handlers.
  void CBInfosDebugClick(TKBCheckBox& ASender);
  void ExecuterCommandeDebug(TMenuItem& AItem);
  void PanelFiltresPostResize();

protected:
  void DoShow() override;
  void KeyDown(Word& AKey, TShiftState AShift) override;
  void MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) override;

private:
  void Construire();
  void ConstruireArbre();
  void ConstruireMenu();
  void AjouterBoutons();
  void RemplirArbre();
  void SurRemplissage();
  void SelectionnerNoeudModele(int ANoeud);
  void BoutonAnomaliesClick();
  void BoutonPlusProfondClick();
  void BoutonInvisiblesClick();
  TControl* ControleDuNoeud(uint32_t ANumero) const;
  void ConstruirePanneauProprietes();
  void ConstruirePanneauDroit();
  void ConstruireCategories();
  void RemplirChampsProprietes(TControl& AControle);
  void AppliquerStyleElements();
  void ReselectionnerControles(const std::vector<TControl*>& AControles);
  void HTMLViewerAfterDraw();
  // Runs AAction on each selected control, then refreshes the panel.
  void PourChaqueSelectionne(const std::function<void(TControl&)>& AAction, bool ARafraichir = true);

  TypeParametresF11& FParams;
  TControl* FCtrlCurseur;
  TWinControl* FCtrlFocused;
  TControl* FCtrlMemorise = nullptr;
  TWCtrlFrameRect* FCadre = nullptr;
  TDrawingType FDrawingType;
  TArbreControlesEspion FArbre;
  // Tree node of each node of FArbre (index: FArbre's number - 1).
  std::vector<uint32_t> FNoeudsArbre;

  TKBTreeviewListe* FTVControls = nullptr;
  TKBSplitter* FSplitter = nullptr;
  TKBSkinPanel* FPanelBottom = nullptr;
  TKBGridPanel* FGridNames = nullptr;
  TKBEdit* FEdName = nullptr;
  TKBLabel* FLblInfos = nullptr;
  TKBSkinPanel* FPanelRight = nullptr;
  TKBSkinPanel* FPanelFiltres = nullptr;
  TKBCustomFlowPanel* FPanelTitreInfosDebug = nullptr;
  TKBHTMLViewer* FHTMLViewer = nullptr;
  TPopupMenu* FPopupMenu = nullptr;
  TMenuItem* FCmdDebug = nullptr;
  TFileSaveDialog* FSaveDialog = nullptr;
  std::array<TKBSkinListeBoutonImage*, 5> FBoutons{};
  TComposants FComposants;
  TLocalisateurSources FLocalisateur;
  String FTexteInformations;
  String FTexteInfosDebug;
  // While the fields are filled from the control, their handlers change nothing.
  bool FEnRafraichissement = false;
  int FHauteurCategories = 0;
  std::vector<TControl*> FStyleEnAttente;
};

}  // namespace orv

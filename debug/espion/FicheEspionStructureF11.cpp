/*
 * Builds the window that shows a form's controls as a tree, then wires the tree's buttons, menu
 * and drag and drop to the controls behind the nodes. The constructor only creates the components;
 * the tree is filled later, when showing the window posts MsgRemplissage and SurRemplissage
 * handles it. Two numberings run side by side: the model FArbre numbers its nodes from 1, while
 * the tree view gives its own node numbers. FNoeudsArbre leads from the first to the second and
 * each node's Tag leads back, so both must be rebuilt together, which RemplirArbre does. A handler
 * that changes what the tree must show stores the control to select again in FCtrlMemorise and
 * asks for a new fill.
 */
#include "debug/espion/FicheEspionStructureF11.h"

#include <algorithm>

#include "debug/espion/CadreSelection.h"
#include "debug/espion/Chaines_Espion.h"
#include "debug/espion/CompteursEspion.h"
#include "debug/espion/PredicatsControles.h"
#include "lists/arbre/KBTreeviewListe.h"
#include "lists/grid/SkinListeBoutonImage.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/BoiteMessageSysteme.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/FileDialog.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBFlowPanel.h"
#include "ui/controls/KBGridPanel.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBSplitter.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/forms/KBDragControlKerbel.h"
#include "ui/html/BalisesPikt.h"
#include "ui/html/KBHTMLViewer.h"
#include "ui/html/TexteHtml.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {

namespace {

// The glyphs of the tree's buttons, by position.
constexpr TypeCodeChar GlyphesBoutons[] = {61584, 62021, 61529, 61643, 61552};

// AIndex is a position in GlyphesPictosEspion. An index without a case gets clNone, meaning no
// colour of its own.
TColor CouleurPicto(int AIndex) {
  switch (AIndex) {
    case PictoSeulFilsClient: return RGB(255, 165, 0);
    case PictoMasque:
    case PictoDelegate: return GetCouleurRouge();
    default: return clNone;
  }
}

// Owner and parent are separate on purpose: the right panel, for instance, is owned by the form
// but displayed inside the bottom panel.
TKBSkinPanel& NouveauPanneau(TComponent& AOwner, TWinControl* AParent, TAlign AAlign) {
  auto& panneau = Creer<TKBSkinPanel>(AOwner);
  panneau.SetParent(AParent);
  panneau.SetAlign(AAlign);
  return panneau;
}

}  // namespace

// AParams is kept by reference, so it must outlive the window; BoutonInvisiblesClick writes the
// user's choice back into it. A null ACurseur is accepted and gives an empty tree. Nothing here
// reads the controls: that waits for the fill.
TFicheEspionStructureF11::TFicheEspionStructureF11(TComponent* AOwner, TypeParametresF11& AParams, TControl* ACurseur,
                                                   TWinControl* AFocused)
    : TKBSkinForm(AOwner, SansRessource{}, LoadResString(RS_TitreEspion), 1),
      FParams(AParams),
      FCtrlCurseur(ACurseur),
      FCtrlFocused(AFocused),
      FDrawingType(AParams.DrawingType) {
  Construire();
}

TFicheEspionStructureF11::~TFicheEspionStructureF11() = default;

// The order of the steps matters. The tree comes first because the splitter reads its width and
// the menu is attached to it at the end. The bottom panel must exist before the right panel and
// the grid, which are placed inside it.
void TFicheEspionStructureF11::Construire() {
  SetBounds(0, 0, 1280, 800);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  // With the key preview the form's KeyDown sees Escape before the focused tree or edit does.
  SetKeyPreview(true);
  SetResizeable(true);
  SetMaximiser(true);
  ConstruireArbre();
  FSplitter = &Creer<TKBSplitter>(*this);
  FSplitter->SetParent(this);
  // Controls aligned to the same side are ordered by their position, so the splitter is moved to
  // the tree's right edge before it is aligned; left at 0 it could end up on the tree's left.
  FSplitter->SetLeft(FTVControls->Width());
  FSplitter->SetWidth(8);
  FSplitter->SetAlign(alLeft);

  FPanelBottom = &NouveauPanneau(*this, this, alBottom);
  FPanelBottom->SetHeight(220);
  FPanelBottom->Padding().SetBounds(2, 2, 2, 2);
  FPanelRight = &NouveauPanneau(*this, FPanelBottom, alRight);
  FPanelRight->SetWidth(406);
  FGridNames = &Creer<TKBGridPanel>(*this);
  FGridNames->SetParent(FPanelBottom);
  FGridNames->SetAlign(alClient);
  // Clear removes the columns the grid starts with, so that the indexes given to AddControl match
  // the three widths added below. The rows are treated the same way.
  FGridNames->ColumnCollection().BeginUpdate();
  FGridNames->ColumnCollection().Clear();
  for (const int largeur : {70, 454, 96}) {
    TCellItem& c = FGridNames->ColumnCollection().Add();
    c.SetSizeStyle(ssAbsolute);
    c.SetValue(largeur);
  }
  FGridNames->ColumnCollection().EndUpdate();
  FGridNames->RowCollection().BeginUpdate();
  FGridNames->RowCollection().Clear();
  // The heights add up to 6 x 20 + 80 + 14 = 214, which fits the 216 left in the bottom panel once
  // its padding of 2 above and below is taken from 220. The last row, index 7, holds the counters
  // line.
  for (const int hauteur : {20, 20, 20, 20, 20, 20, 80, 14}) {
    TCellItem& r = FGridNames->RowCollection().Add();
    r.SetSizeStyle(ssAbsolute);
    r.SetValue(hauteur);
  }
  FGridNames->RowCollection().EndUpdate();
  auto& lblName = Creer<TKBLabel>(*this);
  lblName.SetCaption(u"Name");
  FGridNames->ControlCollection().AddControl(lblName, 0, 0);
  FEdName = &Creer<TKBEdit>(*this);
  FEdName->SetReadOnly(true);
  // The name starts in column 1 and spans two columns, 454 + 96 = 550 wide, leaving the first 70
  // to its label.
  FGridNames->ControlCollection().AddControl(*FEdName, 1, 0).SetColumnSpan(2);
  FLblInfos = &Creer<TKBLabel>(*this);
  FGridNames->ControlCollection().AddControl(*FLblInfos, 0, 7).SetColumnSpan(3);
  // Each control fills its cells.
  for (TControl* c : std::initializer_list<TControl*>{&lblName, FEdName, FLblInfos}) c->SetAlign(alClient);
  ConstruirePanneauProprietes();

  FPanelFiltres = &NouveauPanneau(*this, this, alClient);
  FPanelTitreInfosDebug = &Creer<TKBFlowPanel>(*this);
  FPanelTitreInfosDebug->SetParent(FPanelFiltres);
  FPanelTitreInfosDebug->SetAlign(alTop);
  FPanelTitreInfosDebug->SetHeight(24);
  FPanelTitreInfosDebug->SetParentColor(false);
  FPanelTitreInfosDebug->SetColor(GetCouleurFondGris());
  FHTMLViewer = &Creer<TKBHTMLViewer>(*this);
  FHTMLViewer->SetParent(FPanelFiltres);
  FHTMLViewer->SetAlign(alClient);
  ConstruireCategories();

  FSaveDialog = &Creer<TFileSaveDialog>(*this);
  ConstruireMenu();
}

// The tree's events are forwarded to the handlers by lambdas that keep only the arguments those
// handlers use. They capture this, so the tree must not raise events once the form is gone.
void TFicheEspionStructureF11::ConstruireArbre() {
  FTVControls = CreerSkinListe<TKBTreeviewListe>(this);
  FTVControls->SetParent(this);
  FTVControls->SetWidth(450);
  FTVControls->SetAlign(alLeft);
  FTVControls->SetActiverDragDrop(true);
  FTVControls->SetActiverMultiSelection(true);
  FTVControls->SetAvecBouton(bDeploiement, true);
  FTVControls->SetAvecBouton(bRecherche, true);
  FTVControls->SetAvecBouton(bExport, false);
  FTVControls->SetShowChildCount(true);
  // Pictograms are appended in index order, so a pictogram's place in the tree's list is also its
  // index in GlyphesPictosEspion and in CouleurPicto. Inserting one in the middle would shift the
  // images the model's nodes refer to.
  for (int i = 0; i < 4; ++i)
    FTVControls->Pictogrammes().push_back(
        TypeInfoChar::CreateBasic(GlyphesPictosEspion[i], CouleurPicto(i), efsNormal, rNormal));
  FTVControls->OnNodeChange = [this](TComponent&, uint32_t, const TypeTreeNode&) { TVControlsNodeChange(); };
  FTVControls->SetOnNodeAccederHint([this](TComponent&, uint32_t ANumero, const TypeTreeNode&, String& AText) {
    AText = TVControlsNodeAccederHint(ANumero);
  });
  FTVControls->OnDragCreate = [this](TComponent&, const TypeNodeInfo& AOrigine, TDragControlKerbel& ADrag) {
    return TVControlsDragCreate(AOrigine, ADrag);
  };
  FTVControls->OnDragInfos = [this](TComponent&, TDragControlKerbel& ADrag, TDragState, const TypeNodeInfo&,
                                    const TypeNodeInfo& ADestination) { TVControlsDragInfos(ADrag, ADestination); };
  // The handler's result becomes AAccept, which tells the tree whether to carry out the move
  // itself.
  FTVControls->OnDropInfos = [this](TComponent&, TDragObject*, TDropTargetInfo, const TypeNodeInfo& AOrigine,
                                    TypeNodeInfo& ADestination, TypeDropKind&,
                                    bool& AAccept) { AAccept = TVControlsDropInfos(AOrigine, ADestination); };
  AjouterBoutons();
}

void TFicheEspionStructureF11::AjouterBoutons() {
  // A button is known by its position alone: this array, GlyphesBoutons, FBoutons and the click
  // handlers below must keep the same order, and a sixth button needs the loop bound and the size
  // of FBoutons changed too.
  const StringView hints[] = {RS_AllerAuFocused, RS_ReselectionnerCurseur, RS_SelectionnerAnomalies,
                              RS_NoeudLePlusProfond, RS_AfficherInvisibles};
  for (int i = 0; i < 5; ++i) {
    TKBSkinListeBoutonImage& bouton = FTVControls->AjouterBoutonImage(true, i);
    bouton.DefinirPicto(GlyphesBoutons[i], clNone);
    bouton.SetHint(LoadResString(hints[i]));
    bouton.SetShowHint(true);
    FBoutons[static_cast<size_t>(i)] = &bouton;
  }
  // The click reads FArbre when it happens, not when the button is made, so it follows later
  // fills. A focused node of 0 means there is none, and the test then leaves the selection alone.
  FBoutons[0]->OnClick = [this](TComponent&) {
    if (const uint32_t n = FArbre.NoeudFocused() ? FNoeudsArbre[FArbre.NoeudFocused() - 1] : 0)
      FTVControls->SelectionnerNoeud(n);
  };
  FBoutons[1]->OnClick = [this](TComponent&) { SelectionnerNoeudModele(FArbre.NoeudCurseur()); };
  FBoutons[2]->OnClick = [this](TComponent&) { BoutonAnomaliesClick(); };
  FBoutons[3]->OnClick = [this](TComponent&) { BoutonPlusProfondClick(); };
  TKBSkinListeBoutonImage& invisibles = *FBoutons[4];
  // A group of its own that may have no button down turns this button into a toggle: it stays
  // pressed until the next click. Its first state comes from the parameters and is set without
  // raising the event, so building the window asks for no extra fill.
  invisibles.SetGroupIndex(1);
  invisibles.SetAllowAllUp(true);
  invisibles.SetEnfonceSansEvenement(FParams.ShowInvisibles);
  invisibles.OnClick = [this](TComponent&) { BoutonInvisiblesClick(); };
}

void TFicheEspionStructureF11::ConstruireMenu() {
  FPopupMenu = &Creer<TPopupMenu>(*this);
  // The action is copied into the click handler because the parameter dies when the lambda
  // returns. A null action leaves the item without a handler, as wanted for the separators
  // (caption "-") and for the debug commands' parent item.
  const auto ajouter = [this](StringView ACaption, std::function<void()> AAction) -> TMenuItem& {
    auto& element = Creer<TMenuItem>(*this);
    element.SetCaption(ACaption);
    if (AAction) element.OnClick = [AAction](TComponent&) { AAction(); };
    FPopupMenu->Items().Add(element);
    return element;
  };
  ajouter(LoadResString(RS_MnuBringToFront), [this] { MnuBringToFrontClick(); });
  ajouter(LoadResString(RS_MnuSendToBack), [this] { MnuSendToBackClick(); });
  ajouter(LoadResString(RS_MnuRemoveSizeConstraints), [this] { MnuRemoveSizeConstraintsClick(); });
  ajouter(u"-", nullptr);
  ajouter(LoadResString(RS_MnuExpandChilds), [this] { MnuExpandChildsClick(); });
  ajouter(LoadResString(RS_MnuExportChilds), [this] { MnuExportChildsClick(); });
  ajouter(u"-", nullptr);
  FCmdDebug = &ajouter(LoadResString(RS_MnuCommandesDebug), nullptr);
  FTVControls->Liste().SetPopupMenu(FPopupMenu);
}

// --- Building the tree ---

void TFicheEspionStructureF11::DoShow() {
  // The fill is only posted here, so the window can finish showing before the tree is built.
  TKBSkinForm::DoShow();
  DemanderRemplissage();
}

// Posting instead of filling directly also lets a click or drop handler return before the tree it
// was called from is emptied. Each request sets the hourglass, and SurRemplissage puts the normal
// cursor back.
void TFicheEspionStructureF11::DemanderRemplissage() {
  Screen().SetCursor(crHourGlass);
  PostMessage(*this, MsgRemplissage, 0, 0);
}

// The two private messages stop here; the others must reach the base class or its own handling
// would be lost.
void TFicheEspionStructureF11::MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) {
  if (AId == MsgRemplissage) {
    SurRemplissage();
    return;
  }
  if (AId == MsgStyleElements) {
    AppliquerStyleElements();
    return;
  }
  TKBSkinForm::MessagePersonnalise(AId, AWParam, ALParam);
}

void TFicheEspionStructureF11::SurRemplissage() {
  // The selection steps follow the fill because they need the new node numbers. The control under
  // the cursor is selected first as the fallback; a remembered control found in the new tree then
  // replaces it. On the first fill nothing is remembered, so the cursor's control stays selected.
  RemplirArbre();
  SelectionnerNoeudModele(FArbre.NoeudCurseur());
  if (FArbre.NoeudMemorise()) SelectionnerNoeudModele(FArbre.NoeudMemorise());
  if (FTVControls->Liste().CanFocus()) FTVControls->Liste().SetFocus();
  Screen().SetCursor(crDefault);
}

void TFicheEspionStructureF11::RemplirArbre() {
  // The result says whether an update was really opened; only then is it closed at the end, so
  // that the two calls stay paired.
  const bool ouverte = FTVControls->DebutMiseAJourPanneau();
  FTVControls->Vider();
  FNoeudsArbre.clear();
  if (FCtrlCurseur) {
    FArbre.Remplir(*FCtrlCurseur, FCtrlFocused, FCtrlMemorise, FParams.ShowInvisibles);
    for (int n = 1; n <= FArbre.NombreNoeuds(); ++n) {
      const TNoeudEspion& modele = FArbre.Noeud(n);
      TypeTreeNode noeud = DefaultTreeNode(modele.Caption, nullptr);
      // The control is found again from the model's number.
      noeud.Tag = n;
      noeud.FontStyles = modele.FontStyles;
      noeud.FontColor = modele.FontColor;
      noeud.LeftImageIndex.assign(modele.LeftImageIndex.begin(), modele.LeftImageIndex.end());
      // A node either accepts drops inside itself or accepts none; dropping between siblings is
      // not offered.
      noeud.ActionDrop = modele.ActionDrop ? TypeActionDrop{adDropIn} : TypeActionDrop{};
      noeud.Numeros.assign(modele.Numeros.begin(), modele.Numeros.end());
      // The parent's tree node is looked up among those already added, so the model must number a
      // parent before its children. With parent 3, entry 2 of FNoeudsArbre has to exist by now; a
      // parent of 0 makes a root.
      const uint32_t pere = modele.Pere ? FNoeudsArbre[static_cast<size_t>(modele.Pere - 1)] : 0;
      FNoeudsArbre.push_back(FTVControls->AjouterNoeudFils(pere, noeud));
    }
  } else {
    // Without a starting control the model is reset too, so that it does not keep nodes from an
    // earlier fill while FNoeudsArbre is empty.
    FArbre = TArbreControlesEspion();
  }
  if (ouverte) FTVControls->FinMiseAJourPanneau();
  // The deepest level and the counters are known only after a fill, so this hint and caption are
  // renewed each time.
  FBoutons[3]->SetHint(Format(LoadResString(RS_NoeudLePlusProfond), {FArbre.NiveauMax()}));
  FLblInfos->SetCaption(LigneCompteursEspion());
}

// ANoeud is a model number. Zero, the model's way of saying "none", and numbers past the last node
// are ignored, so callers pass the model's answers without testing them.
void TFicheEspionStructureF11::SelectionnerNoeudModele(int ANoeud) {
  if (ANoeud >= 1 && ANoeud <= static_cast<int>(FNoeudsArbre.size()))
    FTVControls->SelectionnerNoeud(FNoeudsArbre[static_cast<size_t>(ANoeud - 1)]);
}

// --- The current control ---

TControl* TFicheEspionStructureF11::ControleDuNoeud(uint32_t ANumero) const {
  // The tree node is read for its Tag, and the Tag is checked against the model before it is used.
  // Node 0, an unknown node or a Tag outside 1 to NombreNoeuds gives null.
  TypeTreeNode noeud;
  if (ANumero == 0 || !FTVControls->TryGetNoeud(ANumero, noeud)) return nullptr;
  return noeud.Tag >= 1 && noeud.Tag <= FArbre.NombreNoeuds() ? FArbre.Noeud(noeud.Tag).Data : nullptr;
}

// The reverse of ControleDuNoeud: from control to model number, then to tree node. Model number 5
// is read at index 4.
uint32_t TFicheEspionStructureF11::NoeudDeControle(const TControl* AControle) const {
  const int n = FArbre.NoeudDeDonnee(AControle);
  return n ? FNoeudsArbre[static_cast<size_t>(n - 1)] : 0;
}

TControl* TFicheEspionStructureF11::GetControleCourant() const {
  return ControleDuNoeud(FTVControls->GetNoeudCourant());
}

// Nodes that lead to no control are skipped, so the result may be shorter than the selection, and
// it holds no null.
std::vector<TControl*> TFicheEspionStructureF11::GetControlesSelectionnes() const {
  std::vector<TControl*> controles;
  for (const uint32_t n : FTVControls->GetNoeudsSelectionnes())
    if (TControl* c = ControleDuNoeud(n)) controles.push_back(c);
  return controles;
}

void TFicheEspionStructureF11::TVControlsNodeChange() {
  RefreshProprietes();
  RefreshInfosDebug();
  // The list takes the focus back only while the search is hidden; otherwise a selection change
  // caused by typing a search would pull the focus out of it.
  if (!FTVControls->RechercheVisible() && FTVControls->Liste().CanFocus()) FTVControls->Liste().SetFocus();
}

String TFicheEspionStructureF11::TVControlsNodeAccederHint(uint32_t ANumero) {
  TypeTreeNode noeud;
  if (!FTVControls->TryGetNoeud(ANumero, noeud) || noeud.Tag < 1 || noeud.Tag > FArbre.NombreNoeuds()) return {};
  // The hint may contain the orange pictogram of a lone client-aligned child, so its tag is built
  // here and handed to the model, which composes the text.
  const String balise = ConstruireBalisePiktSimple(GlyphesPictosEspion[PictoSeulFilsClient],
                                                   CouleurPicto(PictoSeulFilsClient), u"", 0, u"");
  const String hint = FArbre.Hint(noeud.Tag, balise);
  // An empty hint is returned unmarked, so that it stays empty for the caller.
  return hint.empty() ? hint : MarquerTexteHtml(hint, 640);
}

// --- The tree's buttons ---

void TFicheEspionStructureF11::BoutonAnomaliesClick() {
  // The model's numbers are turned into tree nodes first, so the whole group is selected in one
  // call. With no anomaly a message is shown and the selection is left as it was.
  std::vector<uint32_t> noeuds;
  for (const int n : FArbre.NoeudsAnomalies()) noeuds.push_back(FNoeudsArbre[static_cast<size_t>(n - 1)]);
  if (noeuds.empty()) {
    MessageBoxSysteme(LoadResString(RS_Suggestions), LoadResString(RS_AucunConseil), MB_OK | MB_ICONINFORMATION);
    return;
  }
  FTVControls->SelectionnerNoeuds(noeuds);
}

void TFicheEspionStructureF11::BoutonPlusProfondClick() { SelectionnerNoeudModele(FArbre.NoeudLePlusProfond()); }

void TFicheEspionStructureF11::BoutonInvisiblesClick() {
  // The button's new state goes into the shared parameters, where RemplirArbre reads it. The
  // current control is remembered now, since the fill discards its node; if it has no node in the
  // new tree, the control under the cursor is selected instead.
  FParams.ShowInvisibles = FBoutons[4]->EstEnfonce();
  FCtrlMemorise = GetControleCourant();
  DemanderRemplissage();
}

// --- The menu ---

void TFicheEspionStructureF11::MnuBringToFrontClick() {
  // Only the current control moves, even when several are selected. One without a parent is left
  // alone, as it has no siblings to be ordered among.
  if (TControl* c = GetControleCourant(); c && c->Parent()) c->BringToFront();
}

void TFicheEspionStructureF11::MnuSendToBackClick() {
  if (TControl* c = GetControleCourant(); c && c->Parent()) c->SendToBack();
}

void TFicheEspionStructureF11::MnuRemoveSizeConstraintsClick() {
  // Works on the whole selection, but skips controls that are not windowed. A limit of 0 means no
  // limit.
  for (TControl* c : GetControlesSelectionnes()) {
    if (!dynamic_cast<TWinControl*>(c)) continue;
    c->Constraints().SetMinWidth(0);
    c->Constraints().SetMaxWidth(0);
    c->Constraints().SetMinHeight(0);
    c->Constraints().SetMaxHeight(0);
  }
}

void TFicheEspionStructureF11::MnuExpandChildsClick() {
  if (const uint32_t n = FTVControls->GetNoeudCourant()) FTVControls->SetDeploye(n, false);
}

void TFicheEspionStructureF11::MnuExportChildsClick() {
  TypeTreeNode noeud;
  const uint32_t courant = FTVControls->GetNoeudCourant();
  // The dialog is tested last, so it opens only when there is a branch to export; cancelling it
  // writes nothing.
  if (!courant || !FTVControls->TryGetNoeud(courant, noeud) || noeud.Tag < 1 || !FSaveDialog->Execute(this)) return;
  TStringList lignes;
  for (const String& ligne : FArbre.ExporterBranche(noeud.Tag)) lignes.Add(ligne);
  lignes.SaveToFile(FSaveDialog->FileName());
}

// --- Drag and drop ---

bool TFicheEspionStructureF11::TVControlsDragCreate(const TypeNodeInfo& AOrigine, TDragControlKerbel& ADrag) {
  // The main form is passed to the model so that it can weigh it when deciding what may be
  // dragged; it is null when there is no application object.
  const TCustomForm* principale = Application() ? Application()->MainForm() : nullptr;
  if (AOrigine.Node.Tag < 1 || !FArbre.PeutGlisser(AOrigine.Node.Tag, principale)) return false;
  // FEdName shows the current control, so the hint names that one.
  ADrag.Hint = LoadResString(RS_ModifierParent) + FEdName->Text();
  return true;
}

void TFicheEspionStructureF11::TVControlsDragInfos(TDragControlKerbel& ADrag, const TypeNodeInfo& ADestination) {
  // A drag already refused stays refused: this handler can only withdraw the acceptance, never
  // grant it.
  if (!ADrag.AcceptDrag()) return;
  if (ADestination.Node.Tag < 1 || !FArbre.AccepteDepot(ADestination.Node.Tag)) {
    ADrag.SetAcceptDrag(false);
    return;
  }
  ADrag.SetLookDragAction(dlaInsererDedans);
  ADrag.Hint = LoadResString(RS_ModifierParent) + FEdName->Text();
}

bool TFicheEspionStructureF11::TVControlsDropInfos(const TypeNodeInfo& AOrigine, const TypeNodeInfo& ADestination) {
  // Tag 0 marks a node with no model entry, for instance a drop outside the nodes.
  if (AOrigine.Node.Tag < 1 || ADestination.Node.Tag < 1) return false;
  TControl* deplace = FArbre.Noeud(AOrigine.Node.Tag).Data;
  // Deposer changes the parent of the real control. If it refuses, the tree is still right and no
  // fill is asked for.
  if (!FArbre.Deposer(AOrigine.Node.Tag, ADestination.Node.Tag)) return false;
  // The tree is built again from the controls rather than moved in place:
  // the statistics and the marks of both branches change.
  FCtrlMemorise = deplace;
  DemanderRemplissage();
  // False is returned even after a successful move: it keeps the tree from moving the node itself,
  // since the posted fill will show the new place.
  return false;
}

void TFicheEspionStructureF11::KeyDown(Word& AKey, TShiftState AShift) {
  if (AKey == VK_ESCAPE) {
    // Setting the modal result ends the modal loop and closes the window. The key is then cleared
    // so that no other control handles it.
    SetModalResult(mrCancel);
    AKey = 0;
    return;
  }
  TKBSkinForm::KeyDown(AKey, AShift);
}

}  // namespace orv

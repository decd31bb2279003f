// The HTML viewer: the window that shows one document of the program's HTML engine — message
// boxes, password rules, mail previews, help texts, the browser authorisation window. The document
// is drawn into a drawing zone, the viewer's only child, as tall as the laid-out document: scrolling
// moves the zone up inside the viewer, under the vertical bar. Decorations (the selection, a
// hovered roll-over link, the zoom label) go on the zone's screen surface, over the page.
//
// Loading lays out at once and shows the top; appending and resizing lay out 50 ms after the last
// change, through the viewer's timers, which live and die with it. Ctrl+wheel zooms (a label shows
// the factor for 500 ms, then the document is laid out again). The pointer's interaction, the
// selection and the in-place editors (InteractionVueHtml.cpp) build on what is here.
// GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/object/KbSet.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ScrollingWinControl.h"
#include "ui/drawing/KBDrawingZone.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/OutilsDebogageHtml.h"
#include "ui/skin/InfosDebug.h"
#include "ui/skin/KBSkinnable.h"

namespace orv {

class TBitmap;
class TEdit;
class TFont;
class THtmlBlock;
class THtmlContent;
class THtmlInLine;
class TListBox;
class TMemo;
class TMenuItem;
class TPopupMenu;
class TTimer;

// What the owner asks a mouse-over node to show: a tint of the selection colour, a tint of the
// skin's dark colour, something of its own, a frame.
ORV_ENUMERATION(TypeNodeOverEffectElement, uint8_t, noeSelection, noeSelectionSkin, noeCustom, noeEncadre);
using TypeNodeOverEffect = KbSet<TypeNodeOverEffectElement, noeSelection, noeEncadre>;
// How an in-place editor starts: emptied, all selected, the caret at the end.
ORV_ENUMERATION(TypePrepareEdit, uint8_t, peEraseAll, peSelectAll, peSelectEnd);

// The events of the viewer; ASender is the viewer.
using TKBHTMLViewerNotifyEvent = std::function<void(TComponent& ASender)>;
using TKBHTMLViewerInlineEvent = std::function<void(TComponent& ASender, THtmlInLine* AHtmlInline)>;
using TKBHTMLViewerHitTestEvent =
    std::function<void(TComponent& ASender, TShiftState AShift, const std::vector<THtmlBlock*>& AHtmlBlocks,
                       const std::vector<THtmlInLine*>& AHtmlInlines)>;
using TKBHTMLViewerNodeMouseOverEvent =
    std::function<void(TComponent& ASender, TShiftState AShift, StringView AProcId, THtmlContent* AHtmlContent,
                       TypeNodeOverEffect& ANodeEffect)>;
using TKBHTMLViewerNodeMouseEvent =
    std::function<void(TComponent& ASender, TShiftState AShift, StringView AProcId, THtmlContent* AHtmlContent)>;
using TKBHTMLViewerCanCheck =
    std::function<void(TComponent& ASender, THtmlInLine* AHtmlInline, bool& AAccept, bool AChecked)>;
using TKBHTMLViewerCanEdit =
    std::function<void(TComponent& ASender, THtmlInLine* AHtmlInline, bool& AAccept, StringView AText)>;
using TKBHTMLViewerPrepareEdit =
    std::function<void(TComponent& ASender, THtmlInLine* AHtmlInline, StringView AText, TypePrepareEdit& APrepareEdit)>;
using TKBHTMLViewerBeforeBrowse = std::function<void(TComponent& ASender, THtmlContent* AHC, bool& AExecute)>;
using TKBHTMLViewerOnHint =
    std::function<void(TComponent& ASender, const std::vector<THtmlContent*>& AHCs, String& AHint)>;
using TKBHTMLViewerCustomCursor =
    std::function<TCursor(TComponent& ASender, TCursor ANewCursor, const std::vector<THtmlBlock*>& AHtmlBlocks,
                          const std::vector<THtmlInLine*>& AHtmlInlines)>;

// One line box of the selection: its text and its rectangle in document coordinates.
struct TRectTextInfo {
  String FTxtInfo;
  TRect FTxtRect;
};
// Kept sorted by top, then left.
using TListTxtInfo = std::vector<TRectTextInfo>;

// The tallest document shown, in pixels: what a scroll bar and the zone's bitmap hold.
inline constexpr int kHauteurMaxVueHtml = 65535;

class TKBCustomHTMLViewer : public TScrollingWinControl, public ISkinnable, public ICommandesDebug {
public:
  // The context menu's items, in the menu's order: the developer's tools (shown with the libraries'
  // debug option), the separator, then the two copies every user has.
  enum TElementMenu : uint8_t {
    emContoursBlocs,
    emContoursInlines,
    emParents,
    emDebogueur,
    emSource,
    emEnregistrer,
    emExtraireTexte,
    emNavigation,
    emRecharger,
    emSeparateur,
    emCopierSelection,
    emTexteBrut,
    emNombre
  };

  // The viewer's timers: 1 lays out after a resize, 2 watches the editor's focus, 3 ends a zoom,
  // 4 lays out after an append, 5 clears the hover effects once the pointer left, 6 tells of a
  // scroll once it is over.
  enum TMinuterie : uint8_t { mtTaille = 1, mtEditeur, mtZoom, mtAjout, mtSurvol, mtDefilement };

  explicit TKBCustomHTMLViewer(TComponent* AOwner);
  ~TKBCustomHTMLViewer() override;

  // Replaces the document by the HTML text and shows its top; whether it gave a node.
  bool ChargerHtml(StringView AText);
  // Reads the HTML text after the document; when it gave a node, the document is laid out 50 ms
  // later (appends in between make one layout) and its end shown. Whether it gave a node.
  bool AjouterHtml(StringView AText);
  // Reads the document's source, lays it out and shows its top; whether it gave a node.
  bool PreparerDocument();
  // Lays the document out again with the viewer's colours and font, from the top.
  void Recharger();
  // The layout and the viewer's size: AMode 0 shows the top, 1 the end, another value keeps the
  // scroll position.
  virtual void CalculerMiseEnPage(int AMode);
  // The rectangle the document needs when laid out ALargeur wide (less the bar's room); ACallback,
  // when given, sees the document after the measure. The zone is drawn again after.
  TRect CalculerTailleDocument(int ALargeur, const std::function<void(THtmlDocument&)>& ACallback = {});
  // Puts the page on the screen with the selection and the hover decorations over it.
  void RafraichirSurcouche();
  // The options the document is drawn with (ACalculTaille: a measure).
  TypeDrawOptions OptionsDessin(bool ACalculTaille) const;
  // The zone's screen surface, on which the decorations are drawn.
  virtual TCanvas& GetCanevasEcran();

  THtmlDocument& Document() { return *FDocument; }
  TKBDrawingZone& Zone() { return *FZone; }
  // A layout has completed since the last change.
  bool MiseEnPagePrete() const { return FMiseEnPagePrete; }
  // Whether timer AMinuterie runs.
  bool MinuterieActive(TMinuterie AMinuterie) const { return FMinuteries[AMinuterie - 1] != nullptr; }

  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool AValue) { FAutoScroll = AValue; }
  bool RemoveScroll() const { return FRemoveScroll; }
  void SetRemoveScroll(bool AValue) { FRemoveScroll = AValue; }
  bool HTMLFontSize() const { return FHTMLFontSize; }
  void SetHTMLFontSize(bool AValue) { FHTMLFontSize = AValue; }
  bool CompactMode() const { return FCompactMode; }
  void SetCompactMode(bool AValue) { FCompactMode = AValue; }
  bool Editable() const { return FEditable; }
  void SetEditable(bool AValue) { FEditable = AValue; }
  bool SelectText() const { return FSelectText; }
  void SetSelectText(bool AValue) { FSelectText = AValue; }
  TCursor CursorEdit() const { return FCursorEdit; }
  void SetCursorEdit(TCursor AValue) { FCursorEdit = AValue; }

  // The selection and the in-place editors (the interaction's).
  void EffacerSelection();
  void SelectionnerTout();
  String TexteSelection() const;
  // Ctrl+C: the selection's text to the clipboard.
  void CopierSelection();

  // The context menu and the developer's tools (MenuVueHtml.cpp). The menu exists outside the form
  // designer only; its items belong to it.
  TPopupMenu* MenuContextuel() const { return FMenu; }
  TMenuItem* ElementMenu(TElementMenu AElement) const { return FElementsMenu[AElement]; }
  // Opens (AAfficher) or closes the HTML debugger of the document, through the installed factory;
  // it opens only on a drawn document.
  void OuvrirDebogueur(bool AAfficher);
  IDebogueurHtml* Debogueur() const { return FDebogueur.get(); }
  // Shows ATexte in a new source window at the debugging windows' place, editable and applied
  // through AAppliquer when it is given; nothing without a source window factory.
  void AfficherSource(StringView ATexte, TAppliquerSourceHtml AAppliquer);
  // The document as plain text: blocks on lines, list items with a bullet, tables and field sets
  // boxed with line-drawing characters, lines ended by CR LF.
  String TransformerEnTexteBrut();
  // Appends the plain text of ANoeud's children to ATexte.
  static void TexteBrut(String& ATexte, const THtmlContent& ANoeud);
  // ICommandesDebug: every menu item with a command, its caption, its place in the menu, and a
  // handler that clicks it (nothing once the item is gone).
  std::unique_ptr<TDbgCommandList> CommandesDebug() override;
  void FermerEditeur();
  const TListTxtInfo& Selection() const { return *FSelection; }

  // Draws the zone again from the document and shows the page (no new layout).
  void Invalidate() override;
  void SetParent(TWinControl* AParent) override;
  void Loaded() override;

  // ISkinnable, through the viewer's skin mixin.
  TKBSkinData* GetKBSkinData() override;
  void SetKBSkinData(TKBSkinData* ASkinData) override;
  bool IsInitialized() override;
  TEventInitSkinData GetOnInitialiseSkinData() override;
  void SetOnInitialiseSkinData(TEventInitSkinData AEvent) override;
  bool GetUseSkinFont() override;
  void SetUseSkinFont(bool AValue) override;
  void ResetSkinData(bool ATraiteControleFils) override;

  TKBHTMLViewerInlineEvent OnButtonClick;
  TKBHTMLViewerCanCheck OnCanCheck;
  TKBHTMLViewerCanEdit OnCanEdit;
  TKBHTMLViewerInlineEvent OnInlineChanged;
  TKBHTMLViewerPrepareEdit OnPrepareEdit;
  TKBHTMLViewerBeforeBrowse OnBeforeBrowse;
  TKBHTMLViewerHitTestEvent OnHitTestClick;
  TKBHTMLViewerHitTestEvent OnHitTestMove;
  TKBHTMLViewerHitTestEvent OnHitTestMouseDown;
  TKBHTMLViewerHitTestEvent OnHitTestMouseUp;
  TKBHTMLViewerOnHint OnHint;
  TOnDecodeClassProc OnDecodeClass;
  TKBHTMLViewerNotifyEvent OnPostZoom;
  TKBHTMLViewerNotifyEvent OnPostScroll;
  TKBHTMLViewerNodeMouseOverEvent NodeOnMouseOver;
  TKBHTMLViewerNodeMouseEvent NodeOnMouseOut;
  TKBHTMLViewerNodeMouseEvent NodeOnMouseClick;
  TKBHTMLViewerCustomCursor NodeOnCustomCursor;
  // The zone's pointer events, in document coordinates, with the viewer as sender. They hide the
  // inherited ones, which the viewer's own window (the part the zone leaves) raises.
  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  // After the decorations are drawn; what it raises is dropped.
  TNotifyEvent OnAfterDraw;
  TNotifyEvent OnBeforePopup;
  TNotifyEvent OnDocumentLoaded;

protected:
  bool EffacerArrierePlan(TCanvas& ACanvas) override;
  void PeindreFenetre() override;
  // The size changed: the layout follows 50 ms after the last change.
  void Resize() override;
  // Every key is consumed, but Tab, Enter and Escape, which go on to the form.
  void KeyDown(Word& AKey, TShiftState AShift) override;
  bool DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) override;
  void DefilementNotifie(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override;
  void PositionChangee(TScrollBarKind AKind) override;
  void EnabledChanged() override;
  void VisibleChanged() override;
  void FontChanged() override;
  void ColorChanged() override;
  void MouseLeave() override;
  // The menu's items made up for the request, then OnBeforePopup; the platform shows the menu.
  void DoContextPopup(TPoint AMousePos, bool& AHandled) override;

  // The zone's OnCustomDraw.
  void DessinerDocument(TCanvas& ACanvas);
  // Timer AMinuterie (re)started with AIntervalle ms, when the window exists; stopping frees it.
  void DemarrerMinuterie(TMinuterie AMinuterie, unsigned AIntervalle);
  void ArreterMinuterie(TMinuterie AMinuterie);
  // After a scroll by the wheel or the bar: OnPostScroll 500 ms after the last one.
  void ApresDefilement();
  // Ctrl+wheel: the next zoom factor, its label, the layout 500 ms later.
  void Zoomer(int ADelta);

  // The interaction (InteractionVueHtml.cpp).
  void ZoneMouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY);
  void ZoneMouseMove(TShiftState AShift, int AX, int AY);
  void ZoneMouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY);
  void ZoneHint(int AX, int AY, String& AHint);
  // The hovered link, the hovered form control: forgotten, the page shown again.
  void EffacerLienSurvole();
  void EffacerControleSurvole();
  // Raises the mouse-over event of the current mouse-over node again, or its mouse-out.
  void LeverSurvolNoeud(TShiftState AShift);
  void LeverSortieNoeud(TShiftState AShift);
  void LeverClicNoeud(TShiftState AShift, THtmlContent* ANoeud);
  // The whole text boxes between two points of the document, sorted by top, then left.
  void CalculerSelection(TPoint APoint1, TPoint APoint2, TListTxtInfo& AResultat);
  // The font of an editor over ANoeud: the node's, else the viewer's, at the document's zoom.
  void PolicePourNoeud(TFont& AFont, const THtmlInLine& ANoeud) const;
  // Shows AEditeur over ANoeud's drawn box (the list under it), in viewer coordinates.
  void PlacerEditeur(TWinControl& AEditeur, THtmlInLine& ANoeud);

  // The fields, in this order: the editor shown and its node; the selection anchor; the text box
  // under a dragging pointer; the last left press; the scroll modes; the pressed push button; the
  // selection; the document, the zone, the overlay bitmap; the three editors; the hovered link and
  // form control; the hover nodes and the node effect; the timers; the layout state; the fixed
  // width and maximum height; the behaviour switches; the skin.
  TWinControl* FEditeur = nullptr;
  THtmlInLine* FNoeudEdite = nullptr;
  TPoint FAncre{0, 0};
  TRect FBoiteGlissement{};
  TPoint FDernierAppui{0, 0};
  bool FAutoScroll = true;
  bool FRemoveScroll = false;
  THtmlInLine* FBoutonEnfonce = nullptr;
  std::unique_ptr<TListTxtInfo> FSelection;
  std::unique_ptr<THtmlDocument> FDocument;
  TKBDrawingZone* FZone = nullptr;
  std::unique_ptr<TBitmap> FSurcouche;
  TListBox* FListeEdition = nullptr;
  TEdit* FEditionTexte = nullptr;
  TMemo* FMemoEdition = nullptr;
  THtmlInLine* FLienSurvole = nullptr;
  THtmlInLine* FControleSurvole = nullptr;
  THtmlContent* FDernierSurvole = nullptr;
  THtmlContent* FNoeudSurvol = nullptr;
  THtmlContent* FNoeudSortie = nullptr;
  TypeNodeOverEffect FEffetNoeud;
  std::array<std::unique_ptr<TTimer>, 6> FMinuteries;
  bool FMiseEnPagePrete = false;
  bool FHTMLFontSize = true;
  int32_t FLargeurFixe = 0;
  int32_t FHauteurMax = 0;
  bool FCompactMode = false;
  bool FEditable = true;
  bool FSelectText = true;
  TCursor FCursorEdit = crHandPoint;
  std::unique_ptr<TKBCustomSkinnable> FKBSkinInformations;
  // The checked states of the context menu's two outline items (blocks, inlines): unchecked until
  // the menu exists.
  bool FContoursBlocs = false;
  bool FContoursInlines = false;
  // The context menu, owned by the viewer, and its items (owned by the menu).
  TPopupMenu* FMenu = nullptr;
  std::array<TMenuItem*, emNombre> FElementsMenu{};
  Ref<IDebogueurHtml> FDebogueur;
  // The date and time the saved source's name carries.
  SourceDateTime FHorlogeMur = &Now;

private:
  // The zone at −position while the bar shows.
  void PlacerZone();
  // The interaction's steps (InteractionVueHtml.cpp).
  void LeverHitTest(const TKBHTMLViewerHitTestEvent& AEvent, TShiftState AShift, int AX, int AY);
  // The zone takes ACurseur, or what NodeOnCustomCursor makes of it.
  void ProposerCurseur(TCursor ACurseur, int AX, int AY);
  void SurvolerDocument(TShiftState AShift, int AX, int AY);
  // Whether the drag changed the selection's box under the pointer (else nothing is computed).
  void GlisserSelection(int AX, int AY);
  // A click on a form control at the release; whether the release's handling stops there.
  bool CliquerControle(THtmlInLine& ANoeud);
  void CliquerLien(THtmlContent& ANoeud);
  void OuvrirEditionTexte(THtmlInLine& ANoeud);
  void OuvrirListe(THtmlInLine& ANoeud);
  void OuvrirMemo(THtmlInLine& ANoeud);
  TypePrepareEdit PreparationEdition(THtmlInLine& ANoeud, StringView ATexte);
  void ToucheEditeur(Word& AKey, bool AMemo);
  void ElementListeClique();
  void Defiler(int APosition);
  void MinuterieEcoulee(TMinuterie AMinuterie);
  // The context menu (MenuVueHtml.cpp).
  void CreerMenuContextuel();
  void MettreAJourMenuDebogueur();
  void DebogueurFerme(TCustomForm& AFenetre);
  // Closes the debugger's window without remembering its place (the viewer goes).
  void LibererDebogueur();
  // Hovering with the debugger open: ANoeud outlined on the screen, shown by the debugger when the
  // navigation is on.
  void SuivreNoeudDebogueur(THtmlContent& ANoeud);
  // The node under the menu's popup point, nullptr when none.
  THtmlContent* NoeudSousMenu();
  void AfficherParents();
  void VoirSource();
  void ExtraireTexte();
  void EnregistrerSource();
};

class TKBHTMLViewer : public TKBCustomHTMLViewer {
public:
  using TKBCustomHTMLViewer::TKBCustomHTMLViewer;

  // Closes an open editor first.
  void SetEditable(bool AValue);
  // The fixed layout width (0: the viewer's) and the maximum height (0: none) of the next layouts.
  void SetLargeurEtHauteurMax(int32_t ALargeur, int32_t AHauteur);
};

}  // namespace orv

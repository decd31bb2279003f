/*
 * Builds a tree from a viewer's HTML document and ties each tree node to its document node.
 * Charger walks the document, stores a raw pointer per node in FNoeuds and puts its position in
 * the tree node's Tag; selection, hints and the rectangle check all go back through NoeudHtml.
 * Choosing a tree node fills the memo and outlines the node in the viewer, while a choice coming
 * from the viewer raises FSansRetour to stop the echo. The pointers do not keep document nodes
 * alive, so Charger must run again after the document's nodes are replaced.
 */
#include "debug/html/DebogueurHtml.h"

#include <algorithm>

#include "lists/arbre/KBTreeviewListe.h"
#include "lists/grid/SkinListeBoutonImage.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Memo.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/forms/PlacementFenetreOutil.h"
#include "ui/html/BlockHtml.h"
#include "ui/html/CouleursCss.h"
#include "ui/html/EchappementHtml.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/KBHTMLViewer.h"

namespace orv {

namespace {

// The window as the viewer and the other tools see it; the window may be
// freed before it (the viewer frees it, or it frees itself once closed).
class TDebogueurHtmlVue : public TObjetInterfacable, public IDebogueurHtml, public IHtmlTVDebugger {
  ORV_CLASSE(TDebogueurHtmlVue, TObjetInterfacable, IDebogueurHtml, IHtmlTVDebugger)
public:
  explicit TDebogueurHtmlVue(TKBHtmlDebugger* AFiche)
      : TObjetInterfacable(true), FFiche(AFiche), FVie(AFiche->JetonVie()) {}
  TCustomForm* Fenetre() override { return Fiche(); }
  // The tree is filled before the window is placed and shown, so each call shows the current
  // document. Once the window is freed, the call does nothing.
  void Afficher() override {
    TKBHtmlDebugger* f = Fiche();
    if (!f) return;
    f->Charger();
    PlacerFenetreOutil(RectangleFichesDebogage(), *f);
    f->Show();
  }
  void AfficherNoeud(THtmlContent* ANoeud) override { SelectionnerContenu(ANoeud); }
  void SelectionnerContenu(THtmlContent* ANoeud) override {
    if (TKBHtmlDebugger* f = Fiche()) f->SelectionnerContenu(ANoeud);
  }
  void Charger() override {
    if (TKBHtmlDebugger* f = Fiche()) f->Charger();
  }
  TCustomForm* GetFiche() override { return Fiche(); }

private:
  // FFiche is a plain pointer that would dangle after the window is freed; the expired token is
  // what reveals it, so the other methods reach the window through here.
  TKBHtmlDebugger* Fiche() const { return FVie.expired() ? nullptr : FFiche; }
  TKBHtmlDebugger* FFiche;
  std::weak_ptr<const bool> FVie;
};

bool EstCellule(const THtmlContent& ANoeud) {
  const auto* bloc = dynamic_cast<const THtmlBlock*>(&ANoeud);
  return bloc && (bloc->BlockType() == hbTd || bloc->BlockType() == hbTh);
}

// A rectangle from (10,20) to (110,50) gives "[10,20,110,50] 100x30".
String TexteRect(const TRect& AR) {
  return Format(u"[%d,%d,%d,%d] %dx%d", {AR.Left, AR.Top, AR.Right, AR.Bottom, AR.Width(), AR.Height()});
}

}  // namespace

String DetailsNoeudHtml(const THtmlContent& ANoeud) {
  String texte = ANoeud.DebugLine(false) + u"\r\n" + ANoeud.InfosToString();
  // Laid out and drawn rectangles are paired by index; the shorter list sets the limit, so extra
  // rectangles in the longer one are not reported.
  const size_t n = std::min(ANoeud.CalcRects().size(), ANoeud.Rects().size());
  for (size_t i = 0; i < n; ++i) {
    const TRect& calc = ANoeud.CalcRects()[i];
    const TRect& dessin = ANoeud.Rects()[i];
    if (calc == dessin) continue;
    texte += u"\r\nCalc rect " + TexteRect(calc) + u"\r\nDraw rect " + TexteRect(dessin);
  }
  return texte;
}

bool RectanglesAMarquer(const THtmlContent& ANoeud) {
  const size_t n = std::min(ANoeud.CalcRects().size(), ANoeud.Rects().size());
  for (size_t i = 0; i < n; ++i) {
    const TRect& calc = ANoeud.CalcRects()[i];
    const TRect& dessin = ANoeud.Rects()[i];
    if (calc == dessin) continue;
    // One differing pair is enough to mark a node. A cell laid out at 100x20 and drawn at 120x20
    // is not marked, but drawn at 120x30 it is; a node that is not a cell is marked in both cases.
    const bool memeTaille = calc.Width() == dessin.Width() && calc.Height() == dessin.Height();
    // A table cell moves and stretches with its row: only a changed height tells.
    if (memeTaille ? !EstCellule(ANoeud) : !EstCellule(ANoeud) || calc.Height() != dessin.Height()) return true;
  }
  return false;
}

TKBHtmlDebugger::TKBHtmlDebugger(TComponent* AOwner, TKBCustomHTMLViewer& AVue)
    : TKBSkinForm(AOwner, SansRessource{}, u"HTML Debugger", 1), FVue(AVue) {
  SetBounds(0, 0, 624, 441);
  SetKeyPreview(true);
  SetBorderIcons({biSystemMenu, biMinimize});
  FMemo = &Creer<TMemo>(*this);
  FMemo->SetParent(this);
  FMemo->SetAlign(alBottom);
  FMemo->SetHeight(89);
  FMemo->Font().SetName(u"Courier New");
  FMemo->Font().SetHeight(-11);
  FTVDebug = CreerSkinListe<TKBTreeviewListe>(this);
  FTVDebug->SetParent(this);
  FTVDebug->SetAlign(alClient);
  FTVDebug->SetActiverEdition(false);
  FTVDebug->SetActiverDragDrop(false);
  FTVDebug->SetAvecBouton(bDeploiement, true);
  FTVDebug->SetAvecBouton(bRecherche, true);
  FTVDebug->SetAvecBouton(bExport, false);
  FBoutonRectangles = &FTVDebug->AjouterBoutonImage(true, -1);
  FBoutonRectangles->DefinirPicto(59694, clNone);
  FBoutonRectangles->OnClick = [this](TComponent&) { VerifierRectangles(); };
  // SelectionnerContenu raises the flag while it selects, which keeps TVDebugChange from running
  // for a choice the viewer made.
  FTVDebug->OnNodeChange = [this](TComponent&, uint32_t, const TypeTreeNode&) {
    if (!FSansRetour) TVDebugChange();
  };
  // Only the rectangle check ticks the nodes.
  FTVDebug->OnNodeChecking = [](TComponent&, uint32_t, const TypeTreeNode&, bool& AAccept) { AAccept = false; };
  FTVDebug->SetOnNodeAccederHint(
      [this](TComponent&, uint32_t ANumero, const TypeTreeNode&, String& AText) { AText += TVDebugHint(ANumero); });
}

TKBHtmlDebugger::~TKBHtmlDebugger() = default;

THtmlContent* TKBHtmlDebugger::NoeudHtml(uint32_t ANumero) const {
  TypeTreeNode noeud;
  // Tags start at 1, so a Tag of 0 means no document node; Tag 1 is FNoeuds[0], the document
  // itself. The upper bound keeps a Tag beyond the list from being used as an index.
  if (!FTVDebug->TryGetNoeud(ANumero, noeud) || noeud.Tag < 1 || static_cast<size_t>(noeud.Tag) > FNoeuds.size())
    return nullptr;
  return FNoeuds[static_cast<size_t>(noeud.Tag - 1)];
}

// Searches the tree node by node; 0 means not found, and also answers a null ANoeud.
uint32_t TKBHtmlDebugger::NoeudArbre(const THtmlContent* ANoeud) const {
  for (const uint32_t n : FTVDebug->GetNumerosNoeuds())
    if (ANoeud && NoeudHtml(n) == ANoeud) return n;
  return 0;
}

void TKBHtmlDebugger::Charger() {
  // The update is closed at the end only if this call was told it opened it.
  const bool ouverte = FTVDebug->DebutMiseAJourPanneau();
  FTVDebug->Vider();
  // Tree and list are emptied together because the Tags are positions in FNoeuds. The document
  // then goes in first, which is why its Tag can be written as 1.
  FNoeuds.clear();
  THtmlDocument& document = FVue.Document();
  TypeTreeNode racine = DefaultTreeNode(document.TypeToString(), nullptr);
  FNoeuds.push_back(&document);
  racine.Tag = 1;
  const uint32_t numero = FTVDebug->AjouterNoeudFils(0, racine);
  AjouterFils(document, numero);
  if (FTVDebug->NombreNoeuds() > 0) FTVDebug->SetDeploye(FTVDebug->PremierNoeud(), false);
  if (ouverte) FTVDebug->FinMiseAJourPanneau();
}

// Goes depth first: a node is added before its children, since they need its tree number. For a
// document holding A, which holds B, then C, the Tags are 1, 2, 3 and 4.
void TKBHtmlDebugger::AjouterFils(const THtmlContent& APere, uint32_t ANumeroPere) {
  for (const auto& fils : APere.ChildNodes()) {
    THtmlContent& noeud = *fils;
    // Without a frame colour the sample gets white in dark mode and black otherwise, so its border
    // still shows.
    const TColor cadre = noeud.ColorFrame() != clNone ? noeud.ColorFrame() : (EstModeSombre() ? clWhite : clBlack);
    const String legende =
        Format(u"<span style=\"font-weight: bold; color: red; font-family: Courier New;\">%s&nbsp;</span>",
               {noeud.TypeToString()}) +
        Format(u"<span style=\"color: %s; background-color: %s; border: 1px solid %s;\">&nbsp;F&nbsp;</span>",
               {ConvertirCouleurEnCss(noeud.ColorFont()), ConvertirCouleurEnCss(noeud.ColorBack()),
                ConvertirCouleurEnCss(cadre)}) +
        EncoderEnHtml(noeud.DebugLine(false));
    TypeTreeNode n = DefaultHtmlTreeNode(legende, nullptr);
    FNoeuds.push_back(&noeud);
    n.Tag = static_cast<int32_t>(FNoeuds.size());
    AjouterFils(noeud, FTVDebug->AjouterNoeudFils(ANumeroPere, n));
  }
}

void TKBHtmlDebugger::VerifierRectangles() {
  const bool ouverte = FTVDebug->DebutMiseAJourPanneau();
  std::vector<uint32_t> marques;
  for (const uint32_t n : FTVDebug->GetNumerosNoeuds()) {
    const THtmlContent* noeud = NoeudHtml(n);
    if (!noeud || !RectanglesAMarquer(*noeud)) continue;
    // The whole node is read, changed and written back, so its Tag survives and it still leads to
    // its document node. Nothing here removes a mark; Charger does so by rebuilding the tree.
    TypeTreeNode t = FTVDebug->GetNoeud(n);
    t.FontColor = TColor(0x0000FF);
    t.CheckType = ncCheck;
    t.Checked = true;
    FTVDebug->ModifierNoeud(n, t);
    marques.push_back(n);
  }
  for (const uint32_t n : marques) FTVDebug->AfficherNoeud(n);
  if (ouverte) FTVDebug->FinMiseAJourPanneau();
}

// A null or unknown node leaves the selection as it is. The flag also holds back the memo, which
// is filled by the same handler.
void TKBHtmlDebugger::SelectionnerContenu(THtmlContent* ANoeud) {
  // A node chosen in the viewer is not sent back to it.
  FSansRetour = true;
  for (const uint32_t n : FTVDebug->GetNumerosNoeuds())
    if (ANoeud && NoeudHtml(n) == ANoeud) FTVDebug->SelectionnerNoeud(n);
  FSansRetour = false;
}

void TKBHtmlDebugger::TVDebugChange() {
  // Cleared first, so a tree node without a document node leaves the memo empty.
  FMemo->Lines().Clear();
  THtmlContent* noeud = NoeudHtml(FTVDebug->GetNoeudCourant());
  if (!noeud) return;
  FMemo->SetText(DetailsNoeudHtml(*noeud));
  MontrerDansVue(*noeud);
}

void TKBHtmlDebugger::MontrerDansVue(THtmlContent& ANoeud) {
  // The first drawn rectangle gives the height to scroll to, or the zone for an inline node
  // without rectangles. A block without rectangles does not scroll the viewer, yet its zone is
  // outlined below.
  int haut = 0;
  bool aPlacer = false;
  if (!ANoeud.Rects().empty()) {
    haut = ANoeud.Rects().front().Top;
    aPlacer = true;
  } else if (dynamic_cast<const THtmlInLine*>(&ANoeud)) {
    haut = ANoeud.ZoneRect().Top;
    aPlacer = true;
  }
  TControlScrollBar& barre = FVue.VertScrollBar();
  // A node already in range does not move the bar. With the bar at 100, a top of 90 scrolls to 70,
  // leaving 20 above the node.
  if (aPlacer && (haut < barre.Position() || haut > barre.Position() + ClientHeight())) barre.SetPosition(haut - 20);
  // The node outlined over the viewer's picture.
  FVue.RafraichirSurcouche();
  TCanvas& ecran = FVue.GetCanevasEcran();
  ecran.Pen().SetWidth(2);
  ecran.Pen().SetStyle(psSolid);
  ecran.Pen().SetColor(dynamic_cast<const THtmlBlock*>(&ANoeud) ? clRed : clBlue);
  // Rectangle also fills with the brush; a clear one leaves the content visible inside the
  // outline.
  ecran.Brush().SetStyle(bsClear);
  if (ANoeud.Rects().empty())
    ecran.Rectangle(ANoeud.ZoneRect());
  else
    for (const TRect& r : ANoeud.Rects()) ecran.Rectangle(r);
  FVue.Invalidate();
}

String TKBHtmlDebugger::TVDebugHint(uint32_t ANumero) {
  const THtmlContent* noeud = NoeudHtml(ANumero);
  if (!noeud || noeud->Title().empty()) return {};
  return Format(u"<div>Title: %s<div>", {noeud->Title()});
}

Ref<IDebogueurHtml> TInstanciateurTVDebugger::CreerDebogueur(TKBCustomHTMLViewer& AVue) {
  // The owner frees the window, so one is looked for from nearest to widest: the first form at or
  // above the viewer, the main form, then the application component.
  TComponent* owner = nullptr;
  for (TControl* c = &AVue; c && !owner; c = c->Parent())
    if (auto* forme = dynamic_cast<TCustomForm*>(c)) owner = forme;
  if (!owner && Application()) owner = Application()->MainForm();
  if (!owner) owner = &ComposantApplication();
  auto& fiche = Creer<TKBHtmlDebugger>(*owner, AVue);
  // The reference returned holds the view object, not the window, which can go first.
  return Ref<IDebogueurHtml>(static_cast<IDebogueurHtml*>(Creer<TDebogueurHtmlVue>(&fiche).get()));
}

}  // namespace orv

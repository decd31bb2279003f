/*
 * Changes, checks and saves the node tree of a document, and gives the drawing code its theme
 * colours and shapes. FChildNodes own the nodes; FFlatChildNodes lists the same nodes by plain
 * pointer, so whatever adds, moves or frees a node has to keep both in step, and
 * VerifierListePlate tells whether they are. Reset comes before a new source is stored, as it
 * empties the old one. The shape methods do nothing unless a drawing has set FCanvas.
 */
#include "ui/html/DocumentHtml.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>

#include "foundation/properties/RestrictionsApiWindows.h"
#include "foundation/text/EntiteHtml.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FluxRemplacement.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/GPGraphics.h"
#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/html/InLineHtml.h"

namespace orv {
namespace {

void ListerSousArbre(const THtmlContent& ANoeud, std::set<const THtmlContent*>& ANoeuds) {
  ANoeuds.insert(&ANoeud);
  for (const auto& enfant : ANoeud.ChildNodes()) ListerSousArbre(*enfant, ANoeuds);
}

// One counter for every document, whichever thread builds it: no two trees share a version.
uint64_t NouvelleVersionArbre() {
  static std::atomic<uint64_t> derniere{0};
  return derniere.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

THtmlDocument::THtmlDocument()
    : THtmlBlock(hbDiv), FEntitesHtml(&TEntitesHtmlParDefaut::GetEntites()), FJeuCouleur(JeuxCouleurs()[0]) {
  FDocument = this;
  FVersionArbre = NouvelleVersionArbre();
  Reset();
}

THtmlDocument::~THtmlDocument() {
  // Called while the tree is still whole, so the handler can read the nodes.
  if (FOnDestroy) FOnDestroy(*this);
  // The list first: it must not outlive a node even during the tree's destruction.
  FFlatChildNodes.clear();
  FPageHeights.clear();
  FChildNodes.clear();
}

// Puts the source, tree, default font and state back to their starting values. The theme switch,
// the zoom and the embedded images are left as they are.
void THtmlDocument::Reset() {
  FPrepareTime = 0;
  FDrawingTime = 0;
  FLoaded = false;
  FTxtOverflowAttribute = toaEllipsis;
  FWhiteSpace = whsNormal;
  SetDefaultFont(u"Arial", 8, TFontStyles{});
  FHTMLString.clear();
  FPlainText.clear();
  FColors[fcsFont] = clWindowText;
  FPageHeights.clear();
  FPageIndex = 0;
  ViderArbre();
  FState = opened;
  FVClEnabled = true;
  FOverrideFtClr = 0;
}

void THtmlDocument::SetHTMLString(StringView ASource) {
  Reset();
  FHTMLString = ASource;
  FImagesEmbarquees = std::make_shared<TImagesEmbarquees>();
}

void THtmlDocument::SetDefaultFont(StringView AFontName, int32_t AFontSize, TFontStyles AFontStyles) {
  FftName = AFontName;
  FftSize = AFontSize;
  FftStyles = AFontStyles;
}

void THtmlDocument::SetCouleursAuto(bool AAuto) {
  FCouleursAuto = AAuto;
  // The source and the tree go too, so the switch has to be set before SetHTMLString.
  Reset();
}

// Prepares the added text as a document of its own, then moves its nodes here; if that preparation
// fails, the tree and source of this document are unchanged. With no nodes yet, the text becomes
// the source itself.
bool THtmlDocument::AppendDocument(StringView ASource) {
  if (FChildNodes.empty()) {
    FHTMLString = ASource;
    return PrepareDocument();
  }
  THtmlDocument suite;
  suite.FHTMLString = ASource;
  suite.FImagesEmbarquees = FImagesEmbarquees;
  if (!suite.PrepareDocument()) return false;
  // Only the top nodes get a new parent; those below keep theirs. Clearing FParentBlock drops a
  // pointer that could still lead to the temporary document.
  for (auto& noeud : suite.FChildNodes) {
    noeud->FParent = this;
    noeud->FParentBlock = nullptr;
    FChildNodes.push_back(std::move(noeud));
  }
  suite.FChildNodes.clear();
  // This list reaches the descendants too, whose FDocument would otherwise point at suite after
  // its destruction.
  for (THtmlContent* noeud : suite.FFlatChildNodes) {
    noeud->FDocument = this;
    noeud->SetDrawFunc();
    FFlatChildNodes.push_back(noeud);
  }
  suite.FFlatChildNodes.clear();
  FHTMLString += suite.FHTMLString;
  FPrepareTime += suite.FPrepareTime;
  return true;
}

// A false result has two meanings: without a parent ANode is untouched, but without a table that
// has a parent ANode is freed, and the reference must not be used again.
bool THtmlDocument::EjectTableNode(THtmlContent& ANode) {
  THtmlContent* const parent = ANode.FParent;
  if (parent == nullptr) return false;
  // The nearest table at or above the old parent: a node misplaced right under a table goes before
  // that table.
  THtmlContent* table = parent;
  while (table != nullptr) {
    const auto* bloc = dynamic_cast<const THtmlBlock*>(table);
    if (bloc != nullptr && bloc->BlockType() == hbTable) break;
    table = table->FParent;
  }
  if (table == nullptr || table->FParent == nullptr) {
    LibererNoeud(ANode);
    return false;
  }
  THtmlContent& destination = *table->FParent;
  const auto& enfants = destination.FChildNodes;
  // ANode lies below the table, so taking it out does not shift this index. With children [p,
  // table] the index is 1 and the result [p, node, table].
  const auto place = std::find_if(enfants.begin(), enfants.end(), [&](const auto& AN) { return AN.get() == table; });
  DeplacerNoeud(ANode, destination, static_cast<size_t>(place - enfants.begin()));
  // DeplacerNoeud leaves the flat list alone, so the entry is moved here, in front of the table's.
  std::erase(FFlatChildNodes, &ANode);
  FFlatChildNodes.insert(std::find(FFlatChildNodes.begin(), FFlatChildNodes.end(), table), &ANode);
  return true;
}

// ATypes holds one bit per block type, at the type's own value: (1u << hbTd) | (1u << hbTh)
// accepts both kinds of cell. A null node or one of another class gives false.
bool THtmlDocument::TestBlockType(const THtmlContent* ANode, uint32_t ATypes) {
  const auto* bloc = dynamic_cast<const THtmlBlock*>(ANode);
  return bloc != nullptr && ((ATypes >> bloc->BlockType()) & 1u) != 0;
}

bool THtmlDocument::TestInLineType(const THtmlContent* ANode, uint32_t ATypes) {
  const auto* enLigne = dynamic_cast<const THtmlInLine*>(ANode);
  return enLigne != nullptr && ((ATypes >> enLigne->InLineType()) & 1u) != 0;
}

void THtmlDocument::SaveToFile(const String& AFileName) const {
  // Lines end at CR LF, a lone CR or LF; each is written followed by LF, the line break here. A
  // break at the very end makes no empty last line.
  String texte;
  texte.reserve(FHTMLString.size() + 1);
  const size_t n = FHTMLString.size();
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = FHTMLString[i];
    if (c == u'\r') {
      texte += u'\n';
      // Skips the LF of a CR LF pair, already written: "a\r\nb\rc" is saved as a, b and c, one
      // line each.
      if (i + 1 < n && FHTMLString[i + 1] == u'\n') ++i;
    } else {
      texte += c;
    }
  }
  if (!texte.empty() && texte.back() != u'\n') texte += u'\n';
  const std::string octets = UTF8Encode(texte);
  TFluxRemplacementFichier flux(AFileName);
  flux.WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  flux.Valider();
}

void THtmlDocument::ShowDebugBorders(TCanvas& ACanvas, bool ABlocks, bool AInlines) const {
  if (!FLoaded || (!ABlocks && !AInlines)) return;
  TPen& plume = ACanvas.Pen();
  plume.SetWidth(1);
  ACanvas.Brush().SetStyle(bsClear);
  for (const THtmlContent* noeud : FFlatChildNodes) {
    if (const auto* bloc = dynamic_cast<const THtmlBlock*>(noeud)) {
      if (!ABlocks) continue;
      plume.SetStyle(psSolid);
      plume.SetWidth(1);
      if (bloc->BlockType() == hbTable) {
        static constexpr TColor kParMiseEnPage[] = {clRed, clBlue, clGreen};
        plume.SetWidth(2);
        // Indexed by the layout value, so a fourth table layout would need a fourth colour.
        plume.SetColor(kParMiseEnPage[bloc->TableLayout()]);
      } else if (bloc->BlockType() == hbTd || bloc->BlockType() == hbTh) {
        plume.SetColor(clNavy);
      } else {
        plume.SetColor(clAqua);
      }
      for (const TRect& r : bloc->Rects()) ACanvas.Rectangle(r);
      plume.SetWidth(1);
      plume.SetColor(clLime);
      plume.SetStyle(psDot);
      for (const TRect& r : bloc->CalcRects()) ACanvas.Rectangle(r);
    } else if (AInlines) {
      plume.SetStyle(psSolid);
      plume.SetWidth(1);
      plume.SetColor(clLime);
      for (const TRect& r : noeud->Rects()) ACanvas.Rectangle(r);
    }
  }
  plume.SetStyle(psSolid);
}

void THtmlDocument::SetZoomFactor(float AZoom) {
  // Written as a negated range so that NaN, which fails both comparisons, is refused too; the
  // factor in use then stays.
  if (!(AZoom >= 0.25f && AZoom <= 8.0f)) return;
  const float entier = std::nearbyint(AZoom);
  // Close to a whole number the zoom snaps to it: 1.08 gives 1 and 1.25 stays. From 0.25 up it
  // cannot snap to zero.
  FZoomFactor = std::fabs(AZoom - entier) <= 0.1f ? entier : AZoom;
}

TColor THtmlDocument::CouleurTheme(TColor AColor) const {
  if (!FCouleursAuto) return AColor;
  // The order matters: the three pure primaries are matched before the selection, so they get
  // their own variant instead of clHighlightText. The comparisons are exact.
  if (AColor == RGB(255, 0, 0)) return GetCouleurRouge(FSelected);
  if (AColor == RGB(0, 255, 0)) return GetCouleurVerte(FSelected);
  if (AColor == RGB(0, 0, 255)) return GetCouleurBleue(FSelected);
  if (FSelected) return clHighlightText;
  if (AColor == clBlack || AColor == clNone || AColor == clWindowText) return GetCouleurTexte(true);
  if (AColor == RGB(20, 82, 210)) return GetCouleurLien();
  if (AColor == clGrayText) return GetCouleurFondGris();
  return AColor;
}

TColor THtmlDocument::CouleurFondDesactive() const { return FCouleursAuto ? GetCouleurFondGris() : RGB(128, 128, 128); }

TColor THtmlDocument::CouleurFenetre() const { return FCouleursAuto ? GetCouleurBlanche() : clWhite; }

TColor THtmlDocument::CouleurCadreSurvolPastille() const {
  if (!FCouleursAuto) return clSilver;
  return EstModeSombre() ? clSilver : RGB(121, 118, 118);
}

TColor THtmlDocument::CouleurFondPastille() const {
  if (!FCouleursAuto) return RGB(121, 118, 118);
  return EstModeSombre() ? RGB(121, 118, 118) : clSilver;
}

TColor THtmlDocument::CouleurTexteDocument() const { return FCouleursAuto ? GetCouleurNoire() : clBlack; }

TColor THtmlDocument::CouleurTexteDesactive() const { return FCouleursAuto ? GetCouleurTexte(false) : clGrayText; }

void THtmlDocument::Rectangle(const TRect& ARect) {
  if (FCanvas != nullptr) FCanvas->Rectangle(ARect);
}

void THtmlDocument::Ellipse(const TRect& ARect, uint8_t AAlpha) {
  if (FCanvas == nullptr) return;
  if (!AvecGraphics()) {
    FCanvas->Ellipse(ARect);
    return;
  }
  // Filled before it is outlined, so the pen stays on top. AAlpha acts on this fill alone; the
  // canvas path above does not use it.
  if (FCanvas->Brush().Style() != bsClear) RemplirEllipse(*FGraphics, *FCanvas, ARect, AAlpha, 0);
  if (FCanvas->Pen().Style() != psClear) DessinerEllipse(*FGraphics, *FCanvas, ARect);
}

void THtmlDocument::RoundRectangle(const TRect& ARect, int32_t ARadius) {
  if (FCanvas == nullptr) return;
  // Anti-aliased corners keep one diameter whatever the radius asked, as every rounded frame of the
  // program draws them.
  if (AvecGraphics())
    DessinerRectangleArrondiGdiPlus(*FCanvas, ARect, 0, 10);
  else
    FCanvas->RoundRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom, ARadius, ARadius);
}

void THtmlDocument::Line(TPoint APoint1, TPoint APoint2) {
  if (FCanvas == nullptr) return;
  if (AvecGraphics()) {
    DessinerLigne(*FGraphics, *FCanvas, APoint1, APoint2);
    return;
  }
  FCanvas->MoveTo(APoint1.X, APoint1.Y);
  FCanvas->LineTo(APoint2.X, APoint2.Y);
}

bool THtmlDocument::AvecGraphics() const {
  // Draw and ReDrawNode create FGraphics and drop it at their end; the two other conditions are
  // read again on each call.
  return FGraphics != nullptr && !RestrictionsApiWindows().SansGDIPlus && !FDrawOptions.Contient(doPrintMode);
}

THtmlContent& THtmlDocument::AjouterNoeud(THtmlContent& AParent, std::unique_ptr<THtmlContent> ANode) {
  THtmlContent& noeud = *ANode;
  noeud.FDocument = this;
  if (noeud.FParent != &AParent) noeud.SetParent(&AParent);
  // Appended at the end, so the list follows document order only if nodes are added in that order.
  // Moving ANode below leaves the node at its address, which keeps this pointer valid.
  FFlatChildNodes.push_back(&noeud);
  AParent.FChildNodes.push_back(std::move(ANode));
  return noeud;
}

void THtmlDocument::LibererNoeud(THtmlContent& ANode) {
  THtmlContent* const parent = ANode.FParent;
  if (parent == nullptr) return;
  std::set<const THtmlContent*> sousArbre;
  ListerSousArbre(ANode, sousArbre);
  // The list is cleaned first, while the nodes exist; erasing from the parent then destroys the
  // node with its subtree, and ANode dangles.
  std::erase_if(FFlatChildNodes, [&](const THtmlContent* AN) { return sousArbre.contains(AN); });
  std::erase_if(parent->FChildNodes, [&](const auto& AN) { return AN.get() == &ANode; });
  FVersionArbre = NouvelleVersionArbre();
}

void THtmlDocument::DeplacerNoeud(THtmlContent& ANode, THtmlContent& ANewParent, size_t AIndex) {
  THtmlContent* const parent = ANode.FParent;
  if (parent == nullptr) return;
  auto& enfants = parent->FChildNodes;
  const auto place = std::find_if(enfants.begin(), enfants.end(), [&](const auto& AN) { return AN.get() == &ANode; });
  if (place == enfants.end()) return;
  std::unique_ptr<THtmlContent> noeud = std::move(*place);
  enfants.erase(place);
  noeud->FParent = &ANewParent;
  noeud->FParentBlock = nullptr;
  auto& destination = ANewParent.FChildNodes;
  // The index counts after the removal and is held at the end: in [a, b, c], moving a to 2 gives
  // [b, c, a].
  destination.insert(destination.begin() + static_cast<std::ptrdiff_t>(std::min(AIndex, destination.size())),
                     std::move(noeud));
}

void THtmlDocument::ViderArbre() {
  FFlatChildNodes.clear();
  FChildNodes.clear();
  FVersionArbre = NouvelleVersionArbre();
}

String THtmlDocument::VerifierListePlate() const {
  // One walk down the tree, without recursion, so that it answers on any tree in linear time.
  std::set<const THtmlContent*> arbre;
  std::vector<const THtmlContent*> aVoir{this};
  while (!aVoir.empty()) {
    const THtmlContent* noeud = aVoir.back();
    aVoir.pop_back();
    for (const auto& enfant : noeud->FChildNodes) {
      if (enfant->FParent != noeud) return u"noeud absent des enfants de son parent";
      if (enfant->FDocument != this) return u"noeud d'un autre document";
      // A second insertion means the node was reached twice, and stopping here also ends a cycle.
      if (!arbre.insert(enfant.get()).second) return u"noeud deux fois dans l'arbre";
      aVoir.push_back(enfant.get());
    }
  }
  std::set<const THtmlContent*> liste;
  for (const THtmlContent* noeud : FFlatChildNodes) {
    if (!liste.insert(noeud).second) return u"noeud listé deux fois";
    if (!arbre.contains(noeud)) return u"noeud listé hors de l'arbre";
  }
  // Each listed node is in the tree and listed once, so equal sizes prove equal sets; the order is
  // not checked.
  if (liste.size() != arbre.size())
    return Format(u"%d noeuds dans l'arbre, %d dans la liste",
                  {static_cast<int64_t>(arbre.size()), static_cast<int64_t>(liste.size())});
  return u"";
}

// An object already registered gets its first key back. The map keeps a plain pointer, so the
// object has to live as long as its key is used.
uint64_t THtmlDocument::EnregistrerObjetNoeud(TObject& AObject) {
  for (const auto& [cle, objet] : FObjetsNoeuds)
    if (objet == &AObject) return cle;
  FObjetsNoeuds.emplace(++FDerniereCleObjet, &AObject);
  return FDerniereCleObjet;
}

TObject* THtmlDocument::ObjetNoeud(uint64_t AKey) const {
  const auto trouve = FObjetsNoeuds.find(AKey);
  return trouve == FObjetsNoeuds.end() ? nullptr : trouve->second;
}

}  // namespace orv

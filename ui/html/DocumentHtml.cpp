#include "ui/html/DocumentHtml.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/rtl/Format.h"
#include "platform/vcl/Canvas.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {
namespace {

void ListerSousArbre(const THtmlContent& ANoeud, std::set<const THtmlContent*>& ANoeuds) {
  ANoeuds.insert(&ANoeud);
  for (const auto& enfant : ANoeud.ChildNodes()) ListerSousArbre(*enfant, ANoeuds);
}

}  // namespace

THtmlDocument::THtmlDocument() : THtmlBlock(hbDiv) {
  FDocument = this;
  FTxtOverflowAttribute = toaEllipsis;
  FWhiteSpace = whsNormal;
  FftName = u"Arial";
  FftSize = 8;
  FColors[fcsFont] = clWindowText;
}

THtmlDocument::~THtmlDocument() {
  // The list first: it must not outlive a node even during the tree's destruction.
  FFlatChildNodes.clear();
  FChildNodes.clear();
}

void THtmlDocument::SetZoomFactor(float AZoom) {
  if (!(AZoom >= 0.25f && AZoom <= 8.0f)) return;
  const float entier = std::nearbyint(AZoom);
  FZoomFactor = std::fabs(AZoom - entier) <= 0.1f ? entier : AZoom;
}

TColor THtmlDocument::CouleurTheme(TColor AColor) const {
  if (!FCouleursAuto) return AColor;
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

TColor THtmlDocument::CouleurTexteDesactive() const { return FCouleursAuto ? GetCouleurTexte(false) : clGrayText; }

void THtmlDocument::Rectangle(const TRect& ARect) {
  if (FCanvas != nullptr) FCanvas->Rectangle(ARect);
}

void THtmlDocument::RoundRectangle(const TRect& ARect, int32_t ARadius) {
  if (FCanvas != nullptr) FCanvas->RoundRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom, ARadius, ARadius);
}

void THtmlDocument::Line(TPoint APoint1, TPoint APoint2) {
  if (FCanvas == nullptr) return;
  FCanvas->MoveTo(APoint1.X, APoint1.Y);
  FCanvas->LineTo(APoint2.X, APoint2.Y);
}

THtmlContent& THtmlDocument::AjouterNoeud(THtmlContent& AParent, std::unique_ptr<THtmlContent> ANode) {
  THtmlContent& noeud = *ANode;
  noeud.FDocument = this;
  if (noeud.FParent != &AParent) noeud.SetParent(&AParent);
  FFlatChildNodes.push_back(&noeud);
  AParent.FChildNodes.push_back(std::move(ANode));
  return noeud;
}

void THtmlDocument::LibererNoeud(THtmlContent& ANode) {
  THtmlContent* const parent = ANode.FParent;
  if (parent == nullptr) return;
  std::set<const THtmlContent*> sousArbre;
  ListerSousArbre(ANode, sousArbre);
  std::erase_if(FFlatChildNodes, [&](const THtmlContent* AN) { return sousArbre.contains(AN); });
  std::erase_if(parent->FChildNodes, [&](const auto& AN) { return AN.get() == &ANode; });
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
  destination.insert(destination.begin() + static_cast<std::ptrdiff_t>(std::min(AIndex, destination.size())),
                     std::move(noeud));
}

void THtmlDocument::ViderArbre() {
  FFlatChildNodes.clear();
  FChildNodes.clear();
}

String THtmlDocument::VerifierListePlate() const {
  std::set<const THtmlContent*> arbre;
  ListerSousArbre(*this, arbre);
  arbre.erase(this);
  std::set<const THtmlContent*> liste;
  for (const THtmlContent* noeud : FFlatChildNodes) {
    if (!liste.insert(noeud).second) return u"noeud listé deux fois";
    if (!arbre.contains(noeud)) return u"noeud listé hors de l'arbre";
  }
  if (liste.size() != arbre.size())
    return Format(u"%d noeuds dans l'arbre, %d dans la liste",
                  {static_cast<int64_t>(arbre.size()), static_cast<int64_t>(liste.size())});
  for (const THtmlContent* noeud : arbre) {
    if (noeud->FDocument != this) return u"noeud d'un autre document";
    const THtmlContent* parent = noeud->FParent;
    if (parent == nullptr || std::none_of(parent->FChildNodes.begin(), parent->FChildNodes.end(),
                                          [&](const auto& AN) { return AN.get() == noeud; }))
      return u"noeud absent des enfants de son parent";
  }
  return u"";
}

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

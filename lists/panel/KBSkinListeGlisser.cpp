// The drags of the list panel: a drag over the grid or over any control of
// the panel (its bars, their buttons) is the panel's for the owner, who
// handles the panel's OnDragOver, OnDragDrop and OnEndDrag; the grid's own
// drags of rows reach the owner through OnDragInfos.
#include <functional>

#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/DragObject.h"

namespace orv {

namespace {

bool DansControle(const TControl* AControl, const TControl& AConteneur) {
  for (const TControl* c = AControl; c; c = c->Parent())
    if (c == &AConteneur) return true;
  return false;
}

// While it lives, the drag of a control inside APanneau names APanneau as
// the dragged control.
class SourceRelayee {
public:
  SourceRelayee(TDragObject& ASource, TControl& APanneau) : FObjet(dynamic_cast<TDragControlObject*>(&ASource)) {
    if (!FObjet || !FObjet->Control() || FObjet->Control() == &APanneau || !DansControle(FObjet->Control(), APanneau))
      return;
    FAvant = FObjet->Control();
    FObjet->SetControl(APanneau);
  }
  ~SourceRelayee() {
    if (FAvant) FObjet->SetControl(*FAvant);
  }
  SourceRelayee(const SourceRelayee&) = delete;
  SourceRelayee& operator=(const SourceRelayee&) = delete;

private:
  TDragControlObject* FObjet;
  TControl* FAvant = nullptr;
};

}  // namespace

void TKBCustomSkinListe::DoDragInfos(TDragControlKerbel& ADragInfos, TDragState AEtat, const TListCoord& AOrigine,
                                     const TListCoord& ADestination) {
  if (OnDragInfos) OnDragInfos(*this, ADragInfos, AEtat, AOrigine, ADestination);
}

void TKBCustomSkinListe::InstallerRelaisGlisser(TComponent& AParent) {
  // The sender's point in the panel's coordinates.
  const auto pointPanneau = [this](TComponent& ASender, int AX, int AY) {
    const auto* emetteur = dynamic_cast<TControl*>(&ASender);
    return emetteur ? ScreenToClient(emetteur->ClientToScreen(TPoint{AX, AY})) : TPoint{AX, AY};
  };
  const TDragOverEvent survol = [this, pointPanneau](TComponent& ASender, TDragObject& ASource, int AX, int AY,
                                                     TDragState AState, bool& AAccept) {
    const TPoint p = pointPanneau(ASender, AX, AY);
    const SourceRelayee source(ASource, *this);
    DragOver(ASource, p.X, p.Y, AState, AAccept);
  };
  const TDragDropEvent depot = [this, pointPanneau](TComponent& ASender, TDragObject& ASource, int AX, int AY) {
    const TPoint p = pointPanneau(ASender, AX, AY);
    const SourceRelayee source(ASource, *this);
    DragDrop(ASource, p.X, p.Y);
  };
  const TEndDragEvent fin = [this](TComponent&, TControl* ATarget, int AX, int AY) { DoEndDrag(ATarget, AX, AY); };
  const auto relayer = [&](TControl& AControle) {
    AControle.OnDragOver = survol;
    AControle.OnDragDrop = depot;
    AControle.OnEndDrag = fin;
  };
  relayer(*FListe);
  const std::function<void(TComponent&)> parcourir = [&](TComponent& AProprietaire) {
    for (int i = 0; i < AProprietaire.ComponentCount(); ++i) {
      auto* controle = dynamic_cast<TControl*>(AProprietaire.Components(i));
      if (!controle) continue;
      relayer(*controle);
      if (dynamic_cast<TWinControl*>(controle)) parcourir(*controle);
    }
  };
  parcourir(AParent);
}

}  // namespace orv

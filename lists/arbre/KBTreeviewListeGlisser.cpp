// Drag and drop of the tree view's nodes: the drag carries the dragged node's information in the
// drag object's extensions; each row the drag passes over is judged against that row's drop rules
// (inside it, before or after it, by the halves of the row); a drop within the view moves the node
// in the model, a drop from another control is left to the screen.
#include "lists/arbre/Chaines_Arbre.h"
#include "lists/arbre/KBTreeviewListe.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/DragObject.h"
#include "platform/vcl/Moniteurs.h"

namespace orv {

bool TKBTreeviewListe::CreationGlisser(const TListCoord& AOrigine, TDragControlKerbel& AObjet) {
  return DemarrerGlisser(AOrigine, AObjet);
}

void TKBTreeviewListe::InfosSurvolGlisser(TDragControlKerbel& AObjet, TDragState AEtat, const TListCoord& AOrigine,
                                          const TListCoord& ADestination) {
  JugerGlisser(AObjet, AEtat, AOrigine, ADestination);
}

void TKBTreeviewListe::InfosGlisser(TDragObject* ADragObject, TDropTargetInfo ACible, const TListCoord& AOrigine,
                                    const TListCoord& ADestination) {
  DeposerGlisser(ADragObject, ACible, AOrigine, ADestination);
}

bool TKBTreeviewListe::DemarrerGlisser(const TListCoord& AOrigine, TDragControlKerbel& AObjet) {
  TypeNodeInfo origine;
  if (!GetInfosNoeudDeLigne(AOrigine.Y, origine)) return false;
  // The grid made the drag object already: the view sets its look and what it carries.
  AObjet.SetLookDragAction(dlaChangerPosition);
  AObjet.DicoExtensions().SupprimerExtension(ITreeviewDragInfo::IID);
  const Ref<TTreeViewDragInfo> info = Creer<TTreeViewDragInfo>(origine);
  AObjet.DicoExtensions().AjouterExtension(ITreeviewDragInfo::IID,
                                           Ref<IInterface>(static_cast<ITreeviewDragInfo*>(info.get())));
  AObjet.Title = origine.Node.Caption;
  return OnDragCreate ? OnDragCreate(*this, origine, AObjet) : true;
}

void TKBTreeviewListe::JugerGlisser(TDragControlKerbel& AObjet, TDragState AEtat, const TListCoord& AOrigine,
                                    const TListCoord& ADestination) {
  TypeNodeInfo origine, destination;
  const bool avecOrigine = GetInfosNoeudDeLigne(AOrigine.Y, origine);
  const bool avecDestination = ADestination.Y >= 0 && GetInfosNoeudDeLigne(ADestination.Y, destination);
  const bool depuisLaVue = AObjet.Control() == FListe || AObjet.Control() == this;
  if (!avecOrigine || !avecDestination || !depuisLaVue) {
    if (depuisLaVue) return;
    if (avecDestination && destination.Node.ActionDrop.Contient(adDropIn) &&
        destination.Node.ActionDrop.Contient(adMovePos))
      FListe->RejugerGlisserDansCellule();
    if (OnDragInfos) OnDragInfos(*this, AObjet, AEtat, origine, destination);
    return;
  }
  AObjet.SetAcceptDrag(origine.Numero != destination.Numero);
  AObjet.HintParDefaut();
  if (!AObjet.AcceptDrag()) {
    if (OnDragInfos) OnDragInfos(*this, AObjet, AEtat, origine, destination);
    return;
  }
  const auto refuser = [&] {
    AObjet.SetLookDragAction(dlaChangerPosition);
    AObjet.SetAcceptDrag(false);
    AObjet.Hint = String(RS_ParentError);
  };
  const auto dedans = [&] {
    if (destination.Numero == origine.Node.NumeroPere) {
      refuser();
      return;
    }
    AObjet.SetLookDragAction(dlaInsererDedans);
    AObjet.OverlayLine = TDragControlKerbel::dlpInside;
  };
  const bool origineAuDessus = AOrigine.Y < ADestination.Y;
  const auto position = [&] {
    AObjet.SetLookDragAction(dlaChangerPosition);
    AObjet.OverlayLine = origineAuDessus ? TDragControlKerbel::dlpBottom : TDragControlKerbel::dlpTop;
  };
  const TypeActionDrop action = destination.Node.ActionDrop;
  if (EstAncetre(destination.Numero, origine.Numero)) {
    refuser();
  } else if (action.Contient(adDropIn) && action.Contient(adMovePos)) {
    FListe->RejugerGlisserDansCellule();
    AObjet.OverlayRect = FListe->CellRect(ADestination.X, ADestination.Y, false);
    const int32_t ym = AObjet.OverlayRect.Top + AObjet.OverlayRect.Height() / 2;
    // The cursor now: the drag object's position is the previous move's while the grid asks.
    TPoint curseur = AObjet.DragPos();
    GetCursorPos(curseur);
    const int32_t souris = FListe->ScreenToClient(curseur).Y;
    if ((origineAuDessus && souris > ym) || (!origineAuDessus && souris < ym))
      position();
    else
      dedans();
  } else if (action.Contient(adDropIn)) {
    dedans();
  } else if (action.Contient(adMovePos)) {
    position();
  } else {
    refuser();
  }
  if (OnDragInfos) OnDragInfos(*this, AObjet, AEtat, origine, destination);
}

void TKBTreeviewListe::DeposerGlisser(TDragObject* ADragObject, TDropTargetInfo ACible, const TListCoord& AOrigine,
                                      const TListCoord& ADestination) {
  auto* glisse = dynamic_cast<TDragControlKerbel*>(ADragObject);
  TypeNodeInfo origine, destination;
  const bool avecOrigine = GetInfosNoeudDeLigne(AOrigine.Y, origine);
  const bool avecDestination = ADestination.Y >= 0 && GetInfosNoeudDeLigne(ADestination.Y, destination);
  if (ACible == dtiExchangePos && glisse && ADestination.Y >= 0 && ADestination.Y != AOrigine.Y && avecOrigine &&
      avecDestination) {
    TypeDropKind genre = glisse->LookDragAction() == dlaInsererDedans ? dkInside
                         : ADestination.Y > AOrigine.Y                ? dkBottom
                                                                      : dkUp;
    bool accepte = true;
    if (OnDropInfos) OnDropInfos(*this, ADragObject, ACible, origine, destination, genre, accepte);
    if (accepte && FTableArbre->DeplacerNoeud(origine.Numero, destination.Numero, genre)) {
      FListe->DeselectionnerTout();
      const int32_t rang = FTableArbre->RangArticle(origine.Numero);
      if (rang > 0) FListe->SelectionnerLigne(static_cast<uint32_t>(rang));
      Redessiner();
    }
  }
  const auto* source = dynamic_cast<TDragControlObject*>(ADragObject);
  if (source && source->Control() != FListe && source->Control() != this && OnDropInfos) {
    // A drop from another control: the screen carries it out; it starts accepted, as a drop inside.
    TypeDropKind genre = dkInside;
    bool accepte = true;
    OnDropInfos(*this, ADragObject, ACible, origine, destination, genre, accepte);
  }
  MettreAJourBoutons();
}

}  // namespace orv

// The HTML tree debugger: a modeless window beside an HTML viewer showing
// its document's nodes as a tree (type, colours and one-line description of
// each), the details and the rectangles of the chosen node, which the viewer
// scrolls to and outlines, and a button that marks every node drawn
// elsewhere than it was laid out. The viewer opens it through the factory
// TInstanciateurTVDebugger, which the application installs with the debug
// options. GUI thread only.
#pragma once

#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "ui/forms/KBSkinForm.h"
#include "ui/html/OutilsDebogageHtml.h"

namespace orv {

class TKBTreeviewListe;
class TKBSkinListeBoutonImage;
class TMemo;

// What the debugger window offers its users beyond the viewer's contract.
class IHtmlTVDebugger : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6BFAF9DA-1192-424D-8B28-1A8D20311E52}");
  // Selects the tree node of ANoeud without telling the viewer back.
  virtual void SelectionnerContenu(THtmlContent* ANoeud) = 0;
  // The tree built again from the viewer's document.
  virtual void Charger() = 0;
  virtual TCustomForm* GetFiche() = 0;

protected:
  ~IHtmlTVDebugger() = default;
};

class TKBHtmlDebugger : public TKBSkinForm {
public:
  TKBHtmlDebugger(TComponent* AOwner, TKBCustomHTMLViewer& AVue);
  ~TKBHtmlDebugger() override;

  void Charger();
  void SelectionnerContenu(THtmlContent* ANoeud);
  // Marks (red, ticked) the nodes drawn at another size than laid out, and
  // those only moved unless they are table cells; shows them.
  void VerifierRectangles();

  TKBTreeviewListe& TVDebug() const { return *FTVDebug; }
  TMemo& Memo() const { return *FMemo; }
  TKBSkinListeBoutonImage& BoutonRectangles() const { return *FBoutonRectangles; }
  // The document node of a tree node; nil for none.
  THtmlContent* NoeudHtml(uint32_t ANumero) const;
  uint32_t NoeudArbre(const THtmlContent* ANoeud) const;

  // The tree's handlers.
  void TVDebugChange();
  String TVDebugHint(uint32_t ANumero);

private:
  void AjouterFils(const THtmlContent& APere, uint32_t ANumeroPere);
  void MontrerDansVue(THtmlContent& ANoeud);

  TKBCustomHTMLViewer& FVue;
  TKBTreeviewListe* FTVDebug = nullptr;
  TMemo* FMemo = nullptr;
  TKBSkinListeBoutonImage* FBoutonRectangles = nullptr;
  // The document nodes, by tree node (Tag: index + 1).
  std::vector<THtmlContent*> FNoeuds;
  bool FSansRetour = false;
};

// The memo text of a node: its debug line, its details, and each rectangle
// drawn elsewhere than laid out.
String DetailsNoeudHtml(const THtmlContent& ANoeud);
// Whether the rectangle check marks ANoeud.
bool RectanglesAMarquer(const THtmlContent& ANoeud);

// The factory of tree debuggers the viewers reach.
class TInstanciateurTVDebugger : public TObjetInterfacable, public IFabriqueDebogueurHtml {
  ORV_CLASSE(TInstanciateurTVDebugger, TObjetInterfacable, IFabriqueDebogueurHtml)
public:
  using TObjetInterfacable::TObjetInterfacable;
  Ref<IDebogueurHtml> CreerDebogueur(TKBCustomHTMLViewer& AVue) override;
};

}  // namespace orv

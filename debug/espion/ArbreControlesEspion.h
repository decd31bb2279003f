// The structure spy's tree of the controls of a window: one node per control
// from the window down, with the texts, colours and pictograms that tell the
// developer what may be wrong (hidden by its parent, not placed by its title
// panel, invisible, out of step with its window), the statistics of each
// branch and the hints of the nodes; and the moves the spy's tree allows
// (which node may be dragged, which takes a drop, the new parent). Nodes are
// numbers from 1 in the order they were added, 0 standing for none; the tree
// list shows them as they are here. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/vcl/Graphics.h"

namespace orv {

class TControl;
class TWinControl;

// The pictograms of the nodes' left column, by number.
inline constexpr int PictoFiche = 0;           // a form or a frame
inline constexpr int PictoSeulFilsClient = 1;  // a container of one client-aligned child
inline constexpr int PictoMasque = 2;          // partly outside its parent's visible area
inline constexpr int PictoDelegate = 3;        // in a title panel that does not place it
// Their glyphs in the pictogram font, in that order.
inline constexpr uint16_t GlyphesPictosEspion[] = {61686, 61529, 61618, 61553};

struct TNoeudEspion {
  String Caption;
  TControl* Data = nullptr;  // borrowed
  int Pere = 0;
  int Level = 0;  // 1 for the top control
  std::vector<int> NumerosFils;
  TFontStyles FontStyles;
  TColor FontColor = clNone;  // clNone: the list's own colour
  std::vector<int> LeftImageIndex;
  int ActionDrop = 0;        // 1: takes a drop
  std::vector<int> Numeros;  // descendants, level, deepest level; empty for a leaf
};

class TArbreControlesEspion {
public:
  // Builds the tree of the window that holds ACurseur (its top control), the
  // invisible controls and their branches left out unless AAvecInvisibles;
  // the nodes of ACurseur, AFocused and AMemorise are kept (0 when absent).
  void Remplir(TControl& ACurseur, TControl* AFocused, TControl* AMemorise, bool AAvecInvisibles);

  int NombreNoeuds() const { return static_cast<int>(FNoeuds.size()); }
  // Raises ERangeError for a number that is no node.
  const TNoeudEspion& Noeud(int ANumero) const;
  int NoeudCurseur() const { return FNoeudCurseur; }
  int NoeudFocused() const { return FNoeudFocused; }
  int NoeudMemorise() const { return FNoeudMemorise; }
  int NoeudDeDonnee(const TControl* AControle) const;
  int NiveauMax() const;

  // The nodes with a pictogram other than a lone form pictogram, in order.
  std::vector<int> NoeudsAnomalies() const;
  // The first node of the deepest level; 0 for an empty tree.
  int NoeudLePlusProfond() const;
  // The branch of ANoeud, depth first, four spaces a level below it.
  std::vector<String> ExporterBranche(int ANoeud) const;
  // The node's hint (HTML): its statistics table and the advice of a single
  // client-aligned child; empty when it has neither.
  String Hint(int ANoeud, StringView ABaliseSeulFilsClient) const;

  // Any node but that of AFichePrincipale's may be dragged.
  bool PeutGlisser(int ANoeud, const TControl* AFichePrincipale) const;
  // Only windowed controls take a drop.
  bool AccepteDepot(int ANoeud) const;
  // Makes the control of ADestination the parent of that of ASource (which
  // has a parent); false when refused.
  bool Deposer(int ASource, int ADestination) const;

private:
  int AjouterBranche(TControl& AControle, int APere, TControl& ACurseur, TControl* AFocused, TControl* AMemorise);
  int AjouterNoeudControle(TControl& AControle, int APere);
  void CalculerStatistiques(int ANoeud);
  void Descendants(int ANoeud, int& ATotal, int& AMax) const;

  std::vector<TNoeudEspion> FNoeuds;
  bool FAvecInvisibles = true;
  int FNoeudCurseur = 0;
  int FNoeudFocused = 0;
  int FNoeudMemorise = 0;
};

}  // namespace orv

// A lightweight control that a content draws in a cell of a selection list and lends to the list
// while the cell shows it (an input, a switch made only when the cell is painted). The list owns it
// from then on: it lets it go when the grid scrolls, when row heights change, when the list is
// refilled or resized, and the content makes it again at its next paint. GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/object/ClassInfo.h"

namespace orv {

class TKerbelListe;

class TControleParesseuxBase : public TObject {
  ORV_CLASSE(TControleParesseuxBase, TObject)
public:
  TControleParesseuxBase() = default;

  // Whether the list may let the control go now. A control in use (its value being typed) says
  // no; the list asks only controls of this very class, its descendants always go.
  virtual bool PeutEtreLibere() { return !FEnUsage; }
  // The list takes the control: the grid it is drawn in, the parameter the content lent it with
  // (its cell, as the content numbers it) and whether the grid is scrolling.
  virtual void Initialiser(TKerbelListe& AGrille, uint16_t AParametre, bool ADefilementEnCours);
  // While the grid scrolls, the control draws itself only as a picture.
  virtual void SetDefilementEnCours(bool ADefilementEnCours) { FDefilementEnCours = ADefilementEnCours; }

  void SetEnUsage(bool AEnUsage) { FEnUsage = AEnUsage; }
  bool EnUsage() const { return FEnUsage; }
  TKerbelListe* Grille() const { return FGrille; }
  uint16_t Parametre() const { return FParametre; }
  bool DefilementEnCours() const { return FDefilementEnCours; }

private:
  TKerbelListe* FGrille = nullptr;  // borrowed: the list that owns the control holds the grid
  uint16_t FParametre = 0;
  bool FDefilementEnCours = false;
  bool FEnUsage = false;
};

}  // namespace orv

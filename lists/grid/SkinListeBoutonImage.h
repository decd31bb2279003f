// The flat image button of a list panel (its built-in buttons, its grouping
// levels): no face of its own, no self-sizing, and, when asked, the keyboard
// focus given back to the panel's grid after its click so that the list keeps
// its keys. The panel owns it; the grid, which the panel owns too, is how the
// button reaches its panel. GUI thread only.
#pragma once

#include <cstdint>

#include "lists/grid/PanneauListe.h"
#include "ui/controls/KBFlatBoutonImage.h"

namespace orv {

class TKerbelListe;

class TKBSkinListeBoutonImage : public TKBFlatBoutonImage {
public:
  // AOwner: the panel; AListe: its grid (borrowed: the panel frees its
  // buttons before its grid).
  TKBSkinListeBoutonImage(TComponent* AOwner, TKerbelListe& AListe, bool ARendreFocus);

  TKerbelListe& Liste() const { return *FListe; }
  // The grid's panel (nil for a grid without one).
  IPanneauListe* ListePanneau() const;
  bool RendreFocus() const { return FRendreFocus; }
  // What the button says: its caption, else the text of its pictogram.
  String Libelle() const { return Caption().empty() ? PictoPrincipal().CharsString() : Caption(); }
  // The panel's number for the button (a grouping-level button's entry).
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t ATag) { FTag = ATag; }

  // OnClick, then the focus back to the grid when asked.
  void Click() override;

private:
  TKerbelListe* FListe;
  bool FRendreFocus;
  int32_t FTag = 0;
};

}  // namespace orv

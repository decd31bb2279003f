// The drawn controls the grid makes and owns: registered in one of its three
// lists by their kind, given the grid's callbacks, found again by name, and
// removed; and the title buttons of the columns.
#include <algorithm>

#include "lists/grid/KerbelListe.h"

namespace orv {

namespace {

// The list of a kind: 0 the inner cells, 1 the fixed right columns, 2 the
// fixed bottom rows and the overlays of fixed cells.
size_t ListeDuGenre(TypeDrawCtrlKind AKind) {
  switch (AKind) {
    case dckInnerCells:
    case dckInnerCellsOverlay: return 0;
    case dckFixedRightCells: return 1;
    // A kind without its own case lands here, so a new kind for the inner cells or the right
    // columns needs one above.
    default: return 2;
  }
}

// The pictograms of the settings and options buttons, and their hints when
// the column gives none.
constexpr TypeCodeChar kPictoParametres = 0xF013;
constexpr TypeCodeChar kPictoOptions = 0xE96C;
constexpr StringView kHintParametres = u"Ouvrir les paramètres";
constexpr StringView kHintOptions = u"Afficher les options";

}  // namespace

// The grid takes ownership and the caller gets a borrowed pointer, valid until the control is
// removed. The callbacks capture the grid, so a control must not outlive it.
TDrawControl* TKerbelListe::EnregistrerControle(PtrControleDessine<TDrawControl> AControle, TypeDrawCtrlKind AKind) {
  TDrawControl* controle = AControle.get();
  // Drawn only on a real device, and never in the middle of the grid's own paint.
  controle->FOnPeutDessiner = [this](TDrawControl&) {
    if (FPeintureSuspendue || FEnPeinture) return false;
    return GetCanvasDessin().HandleAllocated();
  };
  // A recording pass measures the cells: the controls stay where they are.
  controle->FOnPeutDeplacer = [this](TDrawControl&) { return FCanvasExportCSV == nullptr; };
  // The zoom is read at each call, so a control follows later changes without being registered
  // again.
  controle->FOnGetZoom = [this](TDrawControl&) { return FFacteurZoomHauteur; };
  controle->FOnApresDessin = [this](TDrawControl& AC) { RafraichirControleEcran(AC); };
  controle->FOnAppliquerPolice = [this](TDrawControl& AC) { AppliquerPoliceControle(AC); };
  // The move empties AControle, which is why the raw pointer was taken at the start.
  FControlesDessines[ListeDuGenre(AKind)].push_back(std::move(AControle));
  return controle;
}

// The other three creation methods end here. A width or height of 0 is replaced, each on its own,
// by the side of the square computed from the pictogram's ratio.
TCellButton* TKerbelListe::CreerBoutonPictos(StringView ANom, const TypeInfoChar& APicto,
                                             const TypeInfoChar& APictoEnfonce, StringView AHint, TNotifyEvent AOnClick,
                                             int32_t AWidth, int32_t AHeight, TypeDrawCtrlKind AKind) {
  const bool direct = AKind == dckInnerCellsOverlay || AKind == dckFixedCellsOverlay;
  auto bouton =
      CreerControleDessine<TCellButton>(this, &FBitmap->Canvas(), &CanvasFenetre(), direct, static_cast<TCursor>(25));
  bouton->FName = String(ANom);
  bouton->FHint = String(AHint);
  // The handler receives the grid as its sender, not the button.
  if (AOnClick) bouton->FOnClick = [this, AOnClick](TDrawControl&) { AOnClick(*this); };
  const int32_t carre = TailleCarreInterieur(static_cast<int32_t>(APicto.Ratio()));
  // SetPictos takes the height before the width, the reverse of this method's parameters: AWidth
  // 40 with AHeight 0 gives a button 40 wide and one square high.
  bouton->SetPictos(APicto, APictoEnfonce, AHeight == 0 ? carre : AHeight, AWidth == 0 ? carre : AWidth);
  return static_cast<TCellButton*>(EnregistrerControle(std::move(bouton), AKind));
}

TCellButton* TKerbelListe::CreerBoutonPicto(StringView ANom, const TypeInfoChar& APicto, StringView AHint,
                                            TNotifyEvent AOnClick, int32_t AWidth, int32_t AHeight,
                                            TypeDrawCtrlKind AKind) {
  return CreerBoutonPictos(ANom, APicto, TypeInfoChar(), AHint, std::move(AOnClick), AWidth, AHeight, AKind);
}

TCellButton* TKerbelListe::CreerBoutonCodes(StringView ANom, TypeCodeChar ACode, TypeCodeChar ACodeEnfonce,
                                            StringView AHint, TNotifyEvent AOnClick, int32_t AWidth, int32_t AHeight,
                                            TypeDrawCtrlKind AKind) {
  return CreerBoutonPictos(ANom, TypeInfoChar::CreateBasic(ACode, clNone, efsNormal, rNormal),
                           TypeInfoChar::CreateBasic(ACodeEnfonce, clNone, efsNormal, rNormal), AHint,
                           std::move(AOnClick), AWidth, AHeight, AKind);
}

TCellButton* TKerbelListe::CreerBoutonCode(StringView ANom, TypeCodeChar ACode, StringView AHint, TNotifyEvent AOnClick,
                                           int32_t AWidth, int32_t AHeight, TypeDrawCtrlKind AKind) {
  return CreerBoutonPictos(ANom, TypeInfoChar::CreateBasic(ACode, clNone, efsNormal, rNormal), TypeInfoChar(), AHint,
                           std::move(AOnClick), AWidth, AHeight, AKind);
}

// Registration does not check that names are unique: the first match wins, inner cells before
// right columns before the rest, in order of registration. Classes derived from AClasse match too.
// Null if none is found.
TDrawControl* TKerbelListe::ChercherControle(StringView ANom, const ClassInfo* AClasse) const {
  for (const TListeControlesGrille& liste : FControlesDessines)
    for (const PtrControleDessine<TDrawControl>& controle : liste)
      if (controle->ClassType()->InheritsFrom(AClasse) && controle->FName == ANom) return controle.get();
  return nullptr;
}

// The pointer is only compared, so null or a control the grid does not hold leaves everything
// unchanged.
void TKerbelListe::SupprimerControle(TDrawControl* AControle) {
  if (!AControle) return;
  for (TListeControlesGrille& liste : FControlesDessines) {
    const auto it = std::find_if(liste.begin(), liste.end(), [&](const auto& AC) { return AC.get() == AControle; });
    if (it == liste.end()) continue;
    // The capture is a bare pointer and would dangle once the control is destroyed.
    if (FControleCapture == AControle) FControleCapture = nullptr;
    // Out of the list before it goes: its destruction may reach the grid.
    PtrControleDessine<TDrawControl> controle = std::move(*it);
    liste.erase(it);
    return;
  }
}

void TKerbelListe::SupprimerControlesClasse(const ClassInfo* AClasse) {
  // Walking from the end, an erase shifts only places already visited.
  for (TListeControlesGrille& liste : FControlesDessines)
    for (size_t i = liste.size(); i-- > 0;) {
      // Destroying a control may remove others, so the index is checked again. If 5 controls
      // shrink to 2 after the last is removed, places 3 and 2 are skipped and the walk resumes at
      // 1.
      if (i >= liste.size() || !liste[i]->ClassType()->InheritsFrom(AClasse)) continue;
      if (FControleCapture == liste[i].get()) FControleCapture = nullptr;
      PtrControleDessine<TDrawControl> controle = std::move(liste[i]);
      liste.erase(liste.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TKerbelListe::SupprimerControles() {
  FControleCapture = nullptr;
  for (TListeControlesGrille& liste : FControlesDessines) {
    // The controls are destroyed from a local list at the end of each turn, so code reached by
    // their destruction finds the grid's list already empty. The clear is needed because a
    // moved-from container has no guaranteed content.
    TListeControlesGrille controles = std::move(liste);
    liste.clear();
  }
}

// ABouton is the caller's own pointer, null before the first call, which creates the button and
// stores it there. Later calls reuse the button and keep its first handler. The grid still owns
// it, and the removal methods here do not reset the caller's pointer.
void TKerbelListe::BoutonTitreParametre(TDrawButton*& ABouton, StringView AHint, TNotifyEvent AOnClick) {
  if (ABouton)
    ABouton->SetHint(AHint);
  else
    ABouton = CreerBoutonCode(u"", kPictoParametres, AHint.empty() ? kHintParametres : AHint, std::move(AOnClick), 0, 0,
                              dckInnerCells);
  // Done on both paths, so a reused button is sized again as well.
  ABouton->SetDimensionsPicto(TailleCarreInterieur(2));
}

void TKerbelListe::BoutonTitrePopup(TDrawButton*& ABouton, TKBPopupMenu* AMenu, StringView AHint,
                                    TNotifyEvent AOnClick) {
  if (ABouton) {
    ABouton->SetHint(AHint);
  } else {
    TCellButton* bouton = CreerBoutonCode(u"", kPictoOptions, AHint.empty() ? kHintOptions : AHint, std::move(AOnClick),
                                          0, 0, dckInnerCells);
    // The menu is attached only at creation; AMenu is not read when the button already exists. The
    // local pointer is needed because ABouton has the more general type.
    bouton->AttacherMenu(AMenu);
    ABouton = bouton;
  }
  ABouton->SetDimensionsPicto(TailleCarreInterieur(2));
}

// Unlike the two methods above, this one has no default hint. The pictogram and handler count only
// at creation, while the caption is set at each call and so may change.
void TKerbelListe::BoutonTitreAction(TDrawButton*& ABouton, const TypeInfoChar& APicto, StringView AHint,
                                     TNotifyEvent AOnClick, StringView ACaption) {
  if (ABouton)
    ABouton->SetHint(AHint);
  else
    ABouton = CreerBoutonPicto(u"", APicto, AHint, std::move(AOnClick), 0, 0, dckInnerCells);
  ABouton->SetCaption(ACaption);
  ABouton->SetDimensionsPicto(TailleCarreInterieur(2));
}

}  // namespace orv

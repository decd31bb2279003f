/*
 * Turns the release of F11 into one modal run of the spy. TraiterToucheEspionStructure tests the
 * option, the key and gLanceurOuvert, builds a launcher that captures its two controls before the
 * spy's own window exists, then blocks in ShowInfos until that window closes. Two local guards
 * undo the set-up on every way out, exceptions included: FinCadre takes the overlay off the
 * window, then Retour copies the parameters back and clears gLanceurOuvert for the next F11.
 */
#include "debug/espion/InstanciateurF11.h"

#include "debug/espion/CadreSelection.h"
#include "debug/espion/FicheEspionStructureF11.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "platform/vcl/EtatFenetres.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Moniteurs.h"

namespace orv {

namespace {

TInstanciateurF11* gLanceurOuvert = nullptr;

// The deepest shown control of AParent at APoint (client coordinates),
// disabled ones and windowed ones included; AParent itself when none.
TControl& ControleSousPoint(TWinControl& AParent, TPoint APoint) {
  // The last child is drawn on top.
  for (int i = AParent.ControlCount() - 1; i >= 0; --i) {
    TControl* fils = AParent.Controls(i);
    // Right and Bottom lie outside the child: one at Left 10, 80 wide, is hit from X 10 to 89.
    const TRect r = fils->BoundsRect();
    if (!fils->Visible() || APoint.X < r.Left || APoint.X >= r.Right || APoint.Y < r.Top || APoint.Y >= r.Bottom)
      continue;
    // Each level needs the point in its own client coordinates, hence the trip through the screen.
    if (auto* fenetre = dynamic_cast<TWinControl*>(fils))
      return ControleSousPoint(*fenetre, fenetre->ScreenToClient(AParent.ClientToScreen(APoint)));
    return *fils;
  }
  return AParent;
}

}  // namespace

TInstanciateurF11::TInstanciateurF11(const TypeParametresF11& AParams) : FParams(AParams) {
  const TPoint curseur = Mouse().CursorPos();
  if (TWinControl* fenetre = FindVCLWindow(curseur))
    FCtrlCurseur = &ControleSousPoint(*fenetre, fenetre->ScreenToClient(curseur));
  else
    FCtrlCurseur = Screen().ActiveForm();
  FCtrlFocused = Screen().ActiveControl();
}

TInstanciateurF11::~TInstanciateurF11() {
  // The overlay was built on the tree of FFiche, so it goes first.
  FCadre.reset();
  FFiche.reset();
}

void TInstanciateurF11::ShowInfos() {
  if (!FCtrlCurseur) return;
  FFiche = std::make_unique<TFicheEspionStructureF11>(nullptr, FParams, FCtrlCurseur, FCtrlFocused);
  FCadre = std::make_unique<TWCtrlFrameRect>(&FFiche->Arbre());
  FFiche->DefinirCadre(FCadre.get());
  struct FinCadre {
    TInstanciateurF11& Lanceur;
    ~FinCadre() {
      Lanceur.FFiche->DefinirCadre(nullptr);
      Lanceur.FCadre.reset();
    }
  } fin{*this};
  FFiche->ShowModal();
}

bool TraiterToucheEspionStructure(Word AKey, TypeParametresF11& AParams) {
  if (!OptionsLibrairies().EspionStructureKerbel || AKey != VK_F11 || gLanceurOuvert) return false;
  TInstanciateurF11 lanceur(AParams);
  // Declared after lanceur, so destroyed before it: its parameters can still be read.
  struct Retour {
    TInstanciateurF11& Lanceur;
    TypeParametresF11& Params;
    ~Retour() {
      Params = Lanceur.Params();
      gLanceurOuvert = nullptr;
    }
  } retour{lanceur, AParams};
  gLanceurOuvert = &lanceur;
  lanceur.ShowInfos();
  return true;
}

TInstanciateurF11* LanceurEspionOuvert() { return gLanceurOuvert; }

}  // namespace orv

// The structure spy's launcher: on F11 released anywhere in the console, with
// the developer option that allows it, captures the control under the mouse
// and the focused one, shows the spy's window modally over them, and hands
// the spy's parameters back to the application, which keeps them for the
// next opening of the run. One spy at a time: F11 while it is open is let
// through. GUI thread only.
#pragma once

#include <memory>

#include "debug/espion/ParametresF11.h"
#include "platform/vcl/Controls.h"

namespace orv {

class TFicheEspionStructureF11;
class TWCtrlFrameRect;

inline constexpr Word VK_F11 = 0x7A;

class TInstanciateurF11 {
public:
  // Copies AParams and captures the control under the cursor (the active
  // form over another program's window) and the focused control.
  explicit TInstanciateurF11(const TypeParametresF11& AParams);
  ~TInstanciateurF11();
  TInstanciateurF11(const TInstanciateurF11&) = delete;
  TInstanciateurF11& operator=(const TInstanciateurF11&) = delete;

  // The window shown modally until it closes, with its overlay; nothing
  // when no control was captured.
  void ShowInfos();

  const TypeParametresF11& Params() const { return FParams; }
  TControl* CtrlCurseur() const { return FCtrlCurseur; }
  TWinControl* CtrlFocused() const { return FCtrlFocused; }
  // The window while ShowInfos runs (and after, until the launcher goes).
  TFicheEspionStructureF11* Fiche() const { return FFiche.get(); }
  TWCtrlFrameRect* Cadre() const { return FCadre.get(); }

private:
  TypeParametresF11 FParams;
  TControl* FCtrlCurseur = nullptr;
  TWinControl* FCtrlFocused = nullptr;
  std::unique_ptr<TFicheEspionStructureF11> FFiche;
  std::unique_ptr<TWCtrlFrameRect> FCadre;
};

// The application's key-up hook: with the spy's option on, F11 opens the spy
// over AParams (the application's), copies them back whatever happens and
// answers true (the key is handled); anything else, or F11 while a spy is
// open, answers false at the cost of a test of the option.
bool TraiterToucheEspionStructure(Word AKey, TypeParametresF11& AParams);
// The launcher of the spy open now; nil when none is.
TInstanciateurF11* LanceurEspionOuvert();

}  // namespace orv

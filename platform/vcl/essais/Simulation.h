// Driving the controls from the tests as a user would: mouse and keyboard
// input that takes the toolkit's own road (the window under the point, the
// focus, popup grabs, double clicks told by their time), time moved forward
// by hand for the timers, pictures of controls as painted, and monitors and a
// cursor the machine does not have. For the test programs above the platform:
// no toolkit type shows here. GUI thread only, in a program whose main is the
// one of orv_vcl_essais.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/FileDialog.h"
#include "platform/vcl/Moniteurs.h"

namespace orv {

class TBitmap;
class TCustomForm;

enum class ActionSouris : uint8_t { Appui, Relache, Deplacement, DoubleClic };

// A mouse action at APoint (client coordinates of AControle) with the
// modifier keys of AShift (ssShift, ssCtrl, ssAlt; the buttons' flags are the
// toolkit's). The control's window must be shown: the input goes through it.
// Two presses closer in time than the double-click time (the injected clock's
// time: AvancerTemps) make a double click, as they would for a user.
void SimulerSouris(TControl& AControle, ActionSouris AAction, TMouseButton ABouton, TPoint APoint,
                   TShiftState AShift = {});
// Press and release.
void SimulerClic(TControl& AControle, TPoint APoint, TMouseButton ABouton = mbLeft, TShiftState AShift = {});
// A wheel turn of ADelta (120 a notch, positive away from the user) at
// APoint (client coordinates).
void SimulerMolette(TControl& AControle, int ADelta, TPoint APoint, TShiftState AShift = {});
// The cursor enters the control (moves onto APoint, its centre by default),
// or leaves its window.
void SimulerEntree(TControl& AControle, std::optional<TPoint> APoint = std::nullopt);
void SimulerSortie(TControl& AControle);
// After a test: the cursor leaves every window for a point off the screens,
// its buttons up, so that the next test's input starts from nowhere.
void RetablirSouris();
// What the cursor resting at APoint (client coordinates of AControle) shows:
// the toolkit's tooltip request, as the cursor would make it, then the hint
// window's text and background colour. Nothing when no hint is shown.
struct InfoBulleEssai {
  String Texte;
  TColor Couleur = 0;
};
std::optional<InfoBulleEssai> SimulerInfoBulle(TControl& AControle, TPoint APoint);
// The entries of the menu shown on top (the last opened) as shown, hidden
// items left out and separators in: their screen rectangles; empty when no
// menu is shown.
std::vector<TRect> EntreesMenuOuvert();
// A mouse action at a screen point of the menu shown on top, as
// SimulerSouris, delivered at once: unlike SimulerSouris it runs nothing
// else, so that what the menu posts waits for the loop, as it does when a
// user clicks. Raises EInvalidOperation when no menu is shown.
void SimulerSourisMenu(ActionSouris AAction, TPoint APointEcran, TMouseButton ABouton = mbLeft);
// The menu shown on top as painted; nullptr when none is shown.
std::unique_ptr<TBitmap> CaptureMenuOuvert();
// The texts of the entries of the menu shown on top, as shown: hidden
// entries left out, a separator as "-", the accelerator marks kept and the
// shortcut after a tab; a checked entry ends with " [x]", a disabled one
// with " (inactif)". Empty when no menu is shown.
std::vector<String> TextesMenuOuvert();

// An entry of a form's menu bar as shown: its text with its accelerator
// marks ("-" for a line), whether it is enabled, and its rectangle in the
// form's client coordinates.
struct EntreeBarreMenus {
  String Texte;
  bool Actif = true;
  TRect Rect;
};
// The entries of AForme's menu bar (TCustomForm::Menu), hidden items left
// out; empty without a bar.
std::vector<EntreeBarreMenus> EntreesBarreMenus(TCustomForm& AForme);

// Press and release of a key (a virtual-key code of Controls.h) for the
// window that has the focus.
void SimulerTouche(Word AVk, TShiftState AShift = {});
// Characters typed into the control that has the focus, one key each.
void SimulerCaracteres(StringView ATexte);

// Another application takes the activation, as the desktop tells it: the
// application state turns inactive (popups hear their cancel mode).
void SimulerDesactivationApplication();
// After a test: the application's state the desktop gives, when the test
// simulated a deactivation.
void RetablirEtatApplication();

// Counts the beeps (MessageBeep) while it lives, instead of sounding them.
class CompteurBips {
public:
  CompteurBips();
  ~CompteurBips();
  CompteurBips(const CompteurBips&) = delete;
  CompteurBips& operator=(const CompteurBips&) = delete;
  int Nombre() const { return *FNombre; }

private:
  std::shared_ptr<int> FNombre = std::make_shared<int>(0);
};

// A drop of files from the desktop on AControle: the drag enters at APoint
// (client coordinates) with the keys and buttons of AShift and the effect
// AEffet, moves there, then drops (ADepose) or leaves. Answers whether the
// control took the drop (false when it left).
bool SimulerDepotFichiers(TWinControl& AControle, const std::vector<String>& AChemins, TPoint APoint,
                          TShiftState AShift = {ssLeft}, bool ADepose = true, TEffetDepot AEffet = dcCopy);

// The next file or folder dialog is answered by AFonction instead of a
// person: it sees what the dialog asks (title, folder, file name, types,
// options) and gives the paths chosen (absolute or relative to the dialog's
// folder) or a cancel. The dialogs after it are a person's again, as are all
// of them once the test ends.
void RepondreDialogueFichiers(TRepondeurDialogueFichiers AFonction);

// Time: the first call in a test replaces the console's clock with one that
// moves only here; each call moves it forward by AMs, then runs the loop's
// due timers and the toolkit's pending events. The real clock comes back,
// without going back in time, when the test ends. A timer armed before the
// first call counts real time until then: a test that counts a timer's time
// from its start calls AvancerTemps(0) before arming it.
void AvancerTemps(uint64_t AMs);
// Runs the toolkit's pending events and what the loop has ready, without
// waiting.
void TraiterEvenements();

// The control and its children as painted: offscreen, the control's own
// rendering; under a real X server (SessionXvfb), the screen's pixels.
std::unique_ptr<TBitmap> CaptureControle(TControl& AControle);
// The whole screen's pixels under a real X server (SessionXvfb), another
// program's windows included; nil elsewhere.
std::unique_ptr<TBitmap> CaptureEcranEntier();

// While the guard lives, the platform reports these monitors (in screen
// order) and this cursor position; what it reported before comes back with
// the guard's end.
struct MoniteurEssai {
  TRect Bords;
  TRect ZoneTravail;
  int Dpi = 96;
  bool Principal = false;
};

class GardeEssai {
public:
  GardeEssai(const GardeEssai&) = delete;
  GardeEssai& operator=(const GardeEssai&) = delete;
  GardeEssai(GardeEssai&& AAutre) noexcept;
  ~GardeEssai();

private:
  friend GardeEssai DefinirMoniteursEssai(std::vector<MoniteurEssai>);
  friend GardeEssai DefinirPositionCurseurEssai(TPoint);
  struct Etat;
  explicit GardeEssai(std::unique_ptr<Etat> AEtat);
  std::unique_ptr<Etat> FEtat;
};

[[nodiscard]] GardeEssai DefinirMoniteursEssai(std::vector<MoniteurEssai> AMoniteurs);
[[nodiscard]] GardeEssai DefinirPositionCurseurEssai(TPoint APoint);

// The clock's end of a test: called by the test main after each test.
void RetablirTempsReel();

}  // namespace orv

// The console's hint window: every tooltip of buttons, cells and labels shows
// in TKBHintCommun, a white window with a one-pixel border holding plain text
// wrapped at 450 pixels or an HTML document, kept inside the work area of its
// monitor and marked in red where it had to be cut. THintManager makes it the
// application's hint window. GUI thread only.
#pragma once

#include <memory>

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/HintWindow.h"
#include "ui/html/DocumentHtml.h"

namespace orv {

// The red of the cut marks.
inline constexpr TColor kCouleurMarqueCoupe = 0x0000FF;

// Installs the console's hint window: the application's hint colour white,
// and TKBHintCommun for every hint with a text.
class THintManager {
public:
  THintManager();
  // The application's OnShowHint (the application object assigns it).
  void OnShowHint(String& AHintStr, bool& ACanShow, THintInfo& AHintInfo);
};

// The data a hint may carry (THintInfo::HintData): the screen point at which
// it opens. A hint's data, when it has one, is always a TKBHintData made
// with new: the window that shows the hint takes it over and frees it.
class TKBHintData {
public:
  TPoint FCursorPos;
};

class TKBHintCommun : public THintWindow {
public:
  explicit TKBHintCommun(TComponent* AOwner);
  ~TKBHintCommun() override;

  // The room the hint takes, its top-left corner at (0, 0); the hint is
  // drawn into the window's bitmap on the way. The empty rectangle when no
  // form is active. A text starting with the HTML marker is laid out as an
  // HTML document (at the width in the marker's brackets, else 450 pixels);
  // the same HTML again is not laid out again. A hint at least three
  // quarters as wide as the work area, or as high, is cut there and marked.
  TRect CalcHintRect(int AMaxWidth, StringView AHint, void* AData) override;
  // Opens at the data's point (a TKBHintData, then freed) or the mouse's,
  // above or left of it when the work area would otherwise cut it.
  void ActivateHintData(const TRect& ARect, StringView AText, void* AData) override;
  // The inherited answer on the GUI thread; never from another thread.
  bool ShouldHideHint() override;

  // How many times an HTML hint was laid out (for the tests and the
  // debuggers: the same HTML shown twice is laid out once).
  int NombreMisesEnPageHtml() const { return FMisesEnPageHtml; }
  const TBitmap& Bitmap() const { return FBitmap; }
  bool CoupeEnLargeur() const { return FCoupeLargeur; }
  bool CoupeEnHauteur() const { return FCoupeHauteur; }

protected:
  void Paint() override;

private:
  // The work area the hint must stay in: the active form's monitor's.
  TRect ZoneTravail() const;
  void Limiter(const TRect& AZone);
  // The cut marks on the bitmap, for a hint AHauteur pixels high.
  void DessinerMarquesCoupe(int AHauteur);

  THtmlDocument FDocument;
  TBitmap FBitmap;
  TRect FRectContenu;
  int FMargeHorizontale = 0;
  int FMargeVerticale = 0;
  bool FCoupeLargeur = false;
  bool FCoupeHauteur = false;
  int FMisesEnPageHtml = 0;
};

}  // namespace orv

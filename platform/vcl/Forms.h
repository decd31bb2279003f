// The console's application object: the one Qt application of the process,
// created on the thread that becomes the GUI thread, with that thread's
// message loop driven by Qt's events (TPiloteBoucleQt). The windows of the
// console need it to exist; the shell creates it at start-up.
#pragma once

#include <memory>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Moniteurs.h"

namespace orv {

class TApplication {
public:
  // Creates the Qt application on the calling thread, installs the Qt pilot
  // on ABoucle, which must outlive this object, and registers ABoucle as the
  // main loop. Raises EInvalidOperation when the process already has an
  // application or another main loop.
  explicit TApplication(TBoucleMessages& ABoucle);
  // Ends the registration and removes the pilot from the loop, then ends the
  // Qt application.
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  TBoucleMessages& Boucle() const;
  // Handles what is pending without waiting: Qt's events, then the loop's
  // due timers, posted tasks and ready descriptors.
  void ProcessMessages();
  // Ends the message loop and every nested loop (TBoucleMessages::Terminer).
  void Terminate();

private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};

// The application of the process, nullptr before it exists and after it ends.
TApplication* Application();

// A top-level window: its caption, shown by Show and hidden by Close (the
// user closing it does the same). Hidden when created; its colour is the
// face of buttons and its font its own.
class TForm : public TWinControl {
public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  const String& Caption() const { return FCaption; }
  void SetCaption(StringView ACaption);
  // Makes the window visible and brings it to the front.
  void Show();
  // Hides the window.
  void Close();

protected:
  void FermetureDemandee() override { Close(); }
  bool EstFenetre() const override { return true; }

private:
  String FCaption;
};

// What the windows know of the screen: its resolution and its monitors. A
// change of resolution (set by tests, or the toolkit's screen changing)
// rescales every form by the new over the old resolution.
//
// A monitor returned stays valid while the monitors do not change (a screen
// added, removed or moved, or a test replacing them).
class TScreen {
public:
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int APixelsPerInch);
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TForm* Forms(int AIndex) const { return FForms.at(static_cast<size_t>(AIndex)); }

  int MonitorCount();
  // In screen order; raises EListError out of range.
  TMonitor* Monitors(int AIndex);
  TMonitor* PrimaryMonitor();
  // The union of the monitors' bounds.
  TRect DesktopRect();
  // The monitor whose bounds hold the point (right and bottom edges
  // excluded), else ADefault's answer.
  TMonitor* MonitorFromPoint(TPoint APoint, TMonitorDefaultTo ADefault = mdNearest);
  // The monitor sharing the largest area with the rectangle, else ADefault's answer.
  TMonitor* MonitorFromRect(const TRect& ARect, TMonitorDefaultTo ADefault = mdNearest);
  // The monitor of the control's bounds on the screen.
  TMonitor* MonitorFromWindow(const TControl& AControl, TMonitorDefaultTo ADefault = mdNearest);

private:
  friend class TForm;
  const std::vector<std::unique_ptr<TMonitor>>& MoniteursAJour();
  TMonitor* ParDefaut(TMonitorDefaultTo ADefault, const TRect& ARect);

  int FPixelsPerInch = kPixelsParPouceEcran;
  std::vector<TForm*> FForms;
  std::vector<std::unique_ptr<TMonitor>> FMoniteurs;
};

TScreen& Screen();

}  // namespace orv

// The console's application object: the one Qt application of the process,
// created on the thread that becomes the GUI thread, with that thread's
// message loop driven by Qt's events (TPiloteBoucleQt). The windows of the
// console need it to exist; the shell creates it at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Moniteurs.h"
#include "platform/vcl/ScrollingWinControl.h"
#include "platform/vcl/ServicesApplication.h"

namespace orv {

class TCustomForm;
class TMainMenu;

inline constexpr char16_t RS_ModaleImpossible[] = u"Impossible de rendre modale une fenêtre visible ou désactivée";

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
  // The main form: the first form the shell makes main; nullptr before.
  TCustomForm* MainForm() const;
  void SetMainForm(TCustomForm* AForm);

  // --- Services (ServicesApplication.cpp) ---
  // The filters hear every press and double click of a mouse button in the
  // application's windows, and the releases of the right and middle
  // buttons, before any control, in registration order; the first that
  // answers true swallows the input. Adding or removing while they run is
  // safe: a filter added then hears the next input, one removed hears no
  // more.
  void AjouterFiltreSouris(const TFiltreSouris& AFiltre);
  void RetirerFiltreSouris(const TFiltreSouris& AFiltre);
  // Waits for at least one event (the toolkit's or the loop's) and handles
  // what is ready, then returns.
  void HandleMessage();
  // Whether one of the application's windows is the active window.
  bool Active() const;
  // The bottom of the handlers' stack (TPorteeGestionnaireException): by
  // default writes the exception's message to the error output, until the
  // shell puts its message display there.
  TExceptionEvent OnException;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  // Before a hint shows: may change its text and info, or answer no.
  TShowHintEvent OnShowHint;
  TColor HintColor = clInfoBk;
  // Hides the hint shown, if any.
  void CancelHint();
  // The handler on top of the stack takes AException.
  void HandleException(std::exception_ptr AException);
  // The desktop session is ending (the toolkit's request): every form in
  // creation order is asked (FinSessionDemandee) until one refuses; answers
  // whether the session may end. A refusal cancels the end.
  bool DemanderFinSession();

private:
  friend TComponent& ComposantApplication();
  friend struct AccesServicesApplication;
  struct Impl;
  std::unique_ptr<Impl> FImpl;
  struct SupprimerServices {
    void operator()(TServicesApplicationVcl* AServices) const;
  };
  std::unique_ptr<TServicesApplicationVcl, SupprimerServices> FServices;
};

// The application of the process, nullptr before it exists and after it ends.
TApplication* Application();

// The component that stands for the application as the owner of forms: it
// frees them when the application ends. Raises EInvalidOperation without
// the application.
TComponent& ComposantApplication();

// Where a window goes when first shown: where its bounds say (poDesigned),
// where the window manager puts it (the default ones), or centred on its
// monitor, on the desktop, on the main form or on its owner form.
enum TPosition : uint8_t {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TBorderIcon : uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };

// A set of TBorderIcon.
class TBorderIcons {
public:
  constexpr TBorderIcons() = default;
  constexpr TBorderIcons(std::initializer_list<TBorderIcon> AIcons) {
    for (TBorderIcon i : AIcons) FBits = static_cast<uint8_t>(FBits | (1u << i));
  }
  constexpr bool Contient(TBorderIcon AIcon) const { return (FBits >> AIcon) & 1u; }
  friend constexpr bool operator==(TBorderIcons, TBorderIcons) = default;

private:
  uint8_t FBits = 0;
};

enum TFormStyle : uint8_t { fsNormal, fsStayOnTop };
// The monitor a centred window goes to.
enum TDefaultMonitor : uint8_t { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };
enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
// What Close does once the form agreed: nothing, hide it, free it once the
// current event is over, or minimise it.
enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
enum TFormStateFlag : uint8_t { fsModal };

// A set of TFormStateFlag.
class TFormState {
public:
  constexpr TFormState() = default;
  constexpr TFormState(std::initializer_list<TFormStateFlag> AFlags) {
    for (TFormStateFlag f : AFlags) FBits = static_cast<uint8_t>(FBits | (1u << f));
  }
  constexpr bool Contient(TFormStateFlag AFlag) const { return (FBits >> AFlag) & 1u; }
  friend constexpr bool operator==(TFormState, TFormState) = default;

private:
  uint8_t FBits = 0;
};

// Beside the answers of Types.h.
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrClose = 8;

// The system commands a window obeys: close as its close box does, and move
// with the mouse until the left button is released.
inline constexpr unsigned SC_CLOSE = 0xF060;
inline constexpr unsigned SC_DRAGMOVE = 0xF012;

// How a window shows in its placement.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;

// A window's placement: its restored rectangle on the screen (kept while it
// is maximised or minimised) and how it shows.
struct TPlacementFenetre {
  TRect NormalPosition;
  int ShowCmd = SW_SHOWNORMAL;
};

// The options of a fade: from transparent to opaque (AW_BLEND), or the other
// way and then hidden (with AW_HIDE).
inline constexpr unsigned AW_HIDE = 0x00010000;
inline constexpr unsigned AW_BLEND = 0x00080000;

using TCloseEvent = std::function<void(TComponent& ASender, TCloseAction& AAction)>;
using TCloseQueryEvent = std::function<void(TComponent& ASender, bool& ACanClose)>;

// A top-level window: its caption, border, position at its first show, the
// closing protocol, modal runs, its state and placement, an owner window it
// stays above, fades, and its own scroll bars. Hidden when created; its
// colour is the face of buttons and its font its own.
class TCustomForm : public TScrollingWinControl {
public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  const String& Caption() const { return FCaption; }
  void SetCaption(StringView ACaption);
  // Makes the window visible and brings it to the front.
  void Show();
  void Hide() { SetVisible(false); }
  // The closing protocol: a modal form answers mrCancel; otherwise
  // CloseQuery, then OnClose with caHide, whose answer is done.
  void Close();
  // Whether the form may close: OnCloseQuery's answer, true without one.
  virtual bool CloseQuery();
  // Frees the form once the current event is over.
  void Release();

  // Shows the form, disables the other forms, runs the loop until
  // ModalResult is set (and the form agrees to close) or the form is hidden,
  // then enables the others back and answers ModalResult. Raises
  // EInvalidOperation for a form already visible or disabled, or without
  // the application.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult AValue) { FModalResult = AValue; }
  bool EstModale() const { return FModale; }
  // fsModal while ShowModal runs.
  TFormState FormState() const { return FModale ? TFormState{fsModal} : TFormState{}; }

  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition AValue) { FPosition = AValue; }
  TDefaultMonitor DefaultMonitor() const { return FDefaultMonitor; }
  void SetDefaultMonitor(TDefaultMonitor AValue) { FDefaultMonitor = AValue; }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle AValue);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons AValue);
  // Room kept inside the client area's edge for the aligned controls.
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int AValue);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle AValue);
  // The form hears the keys (KeyDown, KeyPress, KeyUp) before its focused
  // control; a key it consumes reaches nothing else.
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool AValue) { FKeyPreview = AValue; }
  // The control of the form that has, or last had, the focus; nullptr when
  // none did, or it left the form. When the form is activated without one,
  // its first control in tab order with TabStop takes the focus.
  TWinControl* ActiveControl() const;
  // The monitor showing the largest part of the window.
  TMonitor* Monitor() const;
  // The resolution the form is drawn at: the screen's when it was made,
  // followed when the screen's changes.
  int PixelsPerInch() const { return FPixelsPerInch; }

  // The owner window: the form stays above it and goes with it.
  TCustomForm* PopupParent() const { return FPopupParent; }
  void SetPopupParent(TCustomForm* AForm);

  TWindowState WindowState() const;
  void SetWindowState(TWindowState AValue);
  // A translucent window: with AlphaBlend on, the whole window is shown at
  // the opacity AlphaBlendValue (0 invisible, 255 opaque) where the desktop
  // composes windows; without a compositor it stays opaque.
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool AValue);
  uint8_t AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(uint8_t AValue);
  // A window that takes no mouse input: clicks go to what lies under it.
  bool TransparentSouris() const { return FTransparentSouris; }
  void SetTransparentSouris(bool AValue);
  TPlacementFenetre LirePlacement() const;
  void DefinirPlacement(const TPlacementFenetre& APlacement);

  // A fade over ADureeMs on the loop's timers (AW_BLEND, with AW_HIDE from
  // opaque to hidden); done at once when ADureeMs is 0.
  void AnimerFenetre(unsigned ADureeMs, unsigned AOptions);
  void SysCommand(unsigned ACommande);
  // Ends a move with the mouse that SC_DRAGMOVE started.
  void AnnulerDeplacement();

  // The menu bar the window shows across its top: the menu's bar items and
  // the menu merged into it, kept in step with them; a sub-menu brings its
  // items' actions up to date as it opens, and a chosen item's OnClick runs
  // at the loop's next turn. Borrowed: a menu freed leaves the window without
  // a bar. The aligned controls are placed below the bar; the client
  // coordinates still start at the window's top. nullptr for none.
  TMainMenu* Menu() const;
  void SetMenu(TMainMenu* AMenu);

  // A key pressed in the form, before its focused control hears it: true
  // when it was one of the form's shortcuts and ran (the control then does
  // not hear it). Here: the first enabled item with that shortcut of the
  // form's menu bar (Menu, with the menu merged into it), then of its main
  // menus, is clicked, else the first enabled action of its action lists
  // with it is executed.
  virtual bool IsShortCut(Word AKey, TShiftState AShift);
  // The desktop session is ending: whether the form lets it end; here, its
  // CloseQuery.
  virtual bool FinSessionDemandee() { return CloseQuery(); }

  TCanvas& Canvas() { return CanvasControle(); }
  // Follows the resolution too (PixelsPerInch).
  void ChangeScale(int AM, int AD) override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

protected:
  void AfterConstruction() override;
  void BeforeDestruction() override;
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& AAction);
  virtual void Activate();
  virtual void Deactivate();
  virtual void Paint();
  // After the window was shown on the screen; APremiere the first time.
  virtual void FenetreMontree(bool APremiere);
  void VisibleChanging() override;
  void ShowingChanged() override;
  void PeindreFenetre() override { Paint(); }
  void FermetureDemandee() override { Close(); }
  bool EstFenetre() const override { return true; }
  void FenetreActivee(bool AActive) override;
  void AdjustClientRect(TRect& ARect) override;
  void MouseMove(TShiftState AShift, int AX, int AY) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;

private:
  friend struct RoutageClavier;
  struct Impl;
  void AppliquerDrapeaux();
  void PlacerPremiereFois();

  String FCaption;
  TPosition FPosition = poDesigned;
  TDefaultMonitor FDefaultMonitor = dmActiveForm;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  int FBorderWidth = 0;
  TFormStyle FFormStyle = fsNormal;
  bool FKeyPreview = false;
  bool FAlphaBlend = false;
  uint8_t FAlphaBlendValue = 255;
  bool FTransparentSouris = false;
  int FPixelsPerInch;
  TCustomForm* FPopupParent = nullptr;
  TModalResult FModalResult = mrNone;
  bool FModale = false;
  bool FDejaMontree = false;
  bool FPlacee = false;
  // The restored rectangle, kept while the window is maximised or minimised.
  TRect FRectangleNormal;
  TWinControl* FActiveControl = nullptr;
  std::weak_ptr<const bool> FVieActiveControl;
  std::unique_ptr<Impl> FImpl;
};

// The form as the console builds it.
class TForm : public TCustomForm {
public:
  using TCustomForm::TCustomForm;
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
  // In creation order.
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int AIndex) const { return FForms.at(static_cast<size_t>(AIndex)); }
  // The form last activated among the visible ones, nullptr without one.
  TCustomForm* ActiveForm() const;
  // The active form's active control, nullptr without one.
  TWinControl* ActiveControl() const;
  // The visible forms from the front to the back: in the order of their
  // activations and raises, a form above its PopupParent.
  std::vector<TCustomForm*> FormesDuDessus() const;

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

  // Shown over every window's own cursor until set back to crDefault.
  TCursor Cursor() const { return FCurseur; }
  void SetCursor(TCursor ACursor);
  // The cursor of a number: a built-in shape, one registered by
  // DefinirCurseur, else the default cursor.
  TCurseurEcran Cursors(TCursor ANumero) const;
  void DefinirCurseur(TCursor ANumero, const TCurseurEcran& ACurseur);
  // The font of the desktop's menus (the menu tool bars take it); the
  // console may change it for all the controls made afterwards.
  TFont& MenuFont();

private:
  friend class TCustomForm;
  friend void ActiverFenetre(TCustomForm& AForm);
  // Puts the form at the front of the activation order.
  void MettreDevant(TCustomForm* AForm);
  const std::vector<std::unique_ptr<TMonitor>>& MoniteursAJour();
  TMonitor* ParDefaut(TMonitorDefaultTo ADefault, const TRect& ARect);

  int FPixelsPerInch = kPixelsParPouceEcran;
  std::vector<TCustomForm*> FForms;
  // Front first.
  std::vector<TCustomForm*> FOrdre;
  std::vector<std::unique_ptr<TMonitor>> FMoniteurs;
  TCursor FCurseur = crDefault;
  std::unique_ptr<TFont> FPoliceMenu;
};

TScreen& Screen();

// Activates the form's window and brings it to the front.
void ActiverFenetre(TCustomForm& AForm);
// Ends the captures and the moves with the mouse in the control's window.
void SendCancelMode(TControl* AControl);

}  // namespace orv

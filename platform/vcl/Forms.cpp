#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSessionManager>
#include <QWindow>

#include <algorithm>
#include <atomic>

#include "platform/loop/BouclePrincipale.h"
#include "platform/loop/qt/PiloteBoucleQt.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/ToucheModificatrice.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/BarreMenusQt.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MenusEcran.h"
#include "platform/vcl/ServicesApplicationQt.h"

namespace orv {

namespace {

std::atomic<bool> gApplicationCreee{false};
TApplication* gApplication = nullptr;

int ResolutionEcran(const QScreen& AEcran) { return static_cast<int>(AEcran.logicalDotsPerInch() + 0.5); }

// The keyboard as the windowing system sees it now, not as the last event left it: a key held
// before a command is chosen in a menu counts.
bool ToucheModificatriceEnfonceeQt(TypeToucheModificatrice ATouche) {
  const Qt::KeyboardModifiers touches = QGuiApplication::queryKeyboardModifiers();
  switch (ATouche) {
    case tmMaj: return touches.testFlag(Qt::ShiftModifier);
    case tmCtrl: return touches.testFlag(Qt::ControlModifier);
    case tmAlt: return touches.testFlag(Qt::AltModifier);
  }
  return false;
}

}  // namespace

struct TApplication::Impl {
  explicit Impl(TBoucleMessages& ABoucle) : Boucle(ABoucle), Qt(Argc, Argv), Pilote(ABoucle), Enregistrement(ABoucle) {
    Boucle.DefinirPilote(&Pilote);
  }
  ~Impl() { Boucle.DefinirPilote(nullptr); }

  TBoucleMessages& Boucle;
  // QApplication keeps references to its arguments: they live as long as it.
  char Nom[8] = "orvalis";
  int Argc = 1;
  char* Argv[2] = {Nom, nullptr};
  TApplicationQt Qt;
  // Routes every key and focus change of the controls' windows.
  std::unique_ptr<QObject> FiltreClavier = InstallerFiltreClavier(Qt);
  TPiloteBoucleQt Pilote;
  // Shows the popup menus; their windows go before the Qt application.
  std::unique_ptr<IPresentateurMenus> Menus = CreerPresentateurMenusEcran();
  // The components' timers run on the application's loop.
  TEnregistrementBouclePrincipale Enregistrement;
  TCustomForm* FormePrincipale = nullptr;
  // The keyboard query the application replaced, given back when it goes.
  TypeRequeteToucheModificatrice RequeteTouchesPrecedente = nullptr;
  // Owner of the forms the application frees: declared last, it goes first,
  // while the loop and Qt are still there.
  std::unique_ptr<TComponent> Composant = std::make_unique<TComponent>(nullptr);
};

TApplication::TApplication(TBoucleMessages& ABoucle) {
  if (QCoreApplication::instance() || gApplicationCreee.exchange(true))
    throw EInvalidOperation(u"Une application existe déjà dans ce processus");
  try {
    FImpl = std::make_unique<Impl>(ABoucle);
    FServices.reset(CreerServicesApplication(*this));
    gApplication = this;
    FImpl->RequeteTouchesPrecedente = SetRequeteToucheModificatrice(&ToucheModificatriceEnfonceeQt);
    // The forms follow the resolution of the main screen.
    if (QScreen* ecran = QGuiApplication::primaryScreen()) {
      Screen().SetPixelsPerInch(ResolutionEcran(*ecran));
      QObject::connect(ecran, &QScreen::logicalDotsPerInchChanged, &FImpl->Qt,
                       [ecran] { Screen().SetPixelsPerInch(ResolutionEcran(*ecran)); });
    }
    QObject::connect(&FImpl->Qt, &QGuiApplication::commitDataRequest, &FImpl->Qt, [this](QSessionManager& AGestion) {
      bool permise = true;
      ExecuterGarde([&] { permise = DemanderFinSession(); });
      if (!permise) AGestion.cancel();
    });
  } catch (...) {
    gApplicationCreee = false;
    throw;
  }
}

TApplication::~TApplication() {
  // The forms it owns go while the application is still whole.
  TComponent* composant = FImpl->Composant.release();
  Liberer(composant);
  MasquerHintApplication();
  SetRequeteToucheModificatrice(FImpl->RequeteTouchesPrecedente);
  gApplication = nullptr;
  FServices.reset();
  FImpl.reset();
  gApplicationCreee = false;
}

TBoucleMessages& TApplication::Boucle() const { return FImpl->Boucle; }

bool TApplication::DemanderFinSession() {
  // A form's answer may free forms: the list is read again at each step.
  for (int i = 0; i < Screen().FormCount(); ++i)
    if (!Screen().Forms(i)->FinSessionDemandee()) return false;
  return true;
}

void TApplication::ProcessMessages() {
  // As every other road into our code from the loop: an escaping exception goes to the handler
  // on top, never to the caller, which may be any handler that wanted the screen repainted.
  try {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    FImpl->Pilote.RelancerExceptionDifferee();
    FImpl->Boucle.TraiterPret();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void TApplication::Terminate() { FImpl->Boucle.Terminer(); }

TCustomForm* TApplication::MainForm() const { return FImpl->FormePrincipale; }

void TApplication::SetMainForm(TCustomForm* AForm) { FImpl->FormePrincipale = AForm; }

TApplication* Application() { return gApplication; }

TComponent& ComposantApplication() {
  if (!gApplication || !gApplication->FImpl->Composant) throw EInvalidOperation(RS_ControleSansApplication);
  return *gApplication->FImpl->Composant;
}

// --- TCustomForm ---

struct TCustomForm::Impl {
  // The fade under way: its loop timer, start and length, and direction.
  TBoucleMessages::IdMinuterie Fondu = 0;
  uint64_t DebutFondu = 0;
  unsigned DureeFondu = 0;
  bool FonduMasque = false;
  // The move with the mouse under way (SC_DRAGMOVE): where the cursor and
  // the window were when it started.
  bool Deplacement = false;
  QPoint OrigineCurseur;
  TPoint OrigineFenetre;
  // The menu bar: the menu shown, while it lives, and the toolkit's bar.
  TMainMenu* Menu = nullptr;
  std::weak_ptr<const bool> VieMenu;
  QPointer<QMenuBar> Barre;
  // Expires with the form: the tasks posted for it check it.
  std::shared_ptr<bool> Vie = std::make_shared<bool>(true);
};

TCustomForm::TCustomForm(TComponent* AOwner)
    : TScrollingWinControl(AOwner), FPixelsPerInch(Screen().PixelsPerInch()), FImpl(std::make_unique<Impl>()) {
  FWidget->setWindowFlags(Qt::Window);
  SetVisible(false);
  SetColor(clBtnFace);
  SetParentFont(false);
  SetBounds(0, 0, 320, 240);
  FRectangleNormal = BoundsRect();
  Screen().FForms.push_back(this);
  AppliquerDrapeaux();
}

TCustomForm::~TCustomForm() {
  // The bar goes while the form is whole: it tells the form of its height.
  delete FImpl->Barre.data();
  if (FImpl->Fondu && Application()) Application()->Boucle().SupprimerMinuterie(FImpl->Fondu);
  if (FImpl->Deplacement) FWidget->releaseMouse();
  TScreen& ecran = Screen();
  for (auto* liste : {&ecran.FForms, &ecran.FOrdre})
    liste->erase(std::remove(liste->begin(), liste->end(), this), liste->end());
  for (TCustomForm* forme : ecran.FForms)
    if (forme->FPopupParent == this) forme->SetPopupParent(nullptr);
  if (Application() && Application()->MainForm() == this) Application()->SetMainForm(nullptr);
}

void TCustomForm::AfterConstruction() {
  TScrollingWinControl::AfterConstruction();
  DoCreate();
}

void TCustomForm::BeforeDestruction() {
  DoDestroy();
  TScrollingWinControl::BeforeDestruction();
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(*this);
}

void TCustomForm::DoDestroy() {
  if (OnDestroy) OnDestroy(*this);
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(*this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(*this);
}

void TCustomForm::DoClose(TCloseAction& AAction) {
  if (OnClose) OnClose(*this, AAction);
}

void TCustomForm::Activate() {
  if (OnActivate) OnActivate(*this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(*this);
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(*this);
}

void TCustomForm::FenetreMontree(bool) {}

void TCustomForm::SetCaption(StringView ACaption) {
  FCaption = String(ACaption);
  FWidget->setWindowTitle(QString::fromStdU16String(FCaption));
}

void TCustomForm::VisibleChanging() {
  // Called by the constructor too, while the form is not whole.
  if (!FImpl) return;
  if (!Visible()) {
    if (!FPlacee) PlacerPremiereFois();
    DoShow();
  } else {
    DoHide();
  }
}

void TCustomForm::ShowingChanged() {
  if (!Showing()) return;
  // The owner window is the toolkit window's, which exists once shown.
  if (FPopupParent && FWidget->windowHandle() && FPopupParent->FWidget->windowHandle())
    FWidget->windowHandle()->setTransientParent(FPopupParent->FWidget->windowHandle());
  const bool premiere = !FDejaMontree;
  FDejaMontree = true;
  FenetreMontree(premiere);
}

void TCustomForm::Show() {
  SetVisible(true);
  AppliquerVisibilite();
  ActiverFenetre(*this);
}

void TCustomForm::Close() {
  if (FModale) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application() && Application()->MainForm() == this) {
    Application()->Terminate();
    return;
  }
  switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    case caNone: break;
  }
}

bool TCustomForm::CloseQuery() {
  bool peutFermer = true;
  if (OnCloseQuery) OnCloseQuery(*this, peutFermer);
  return peutFermer;
}

void TCustomForm::Release() {
  TApplication* application = Application();
  if (!application) throw EInvalidOperation(RS_ControleSansApplication);
  std::weak_ptr<bool> vivante = FImpl->Vie;
  application->Boucle().Poster([vivante, this] {
    if (!vivante.expired()) Liberer(this);
  });
}

TModalResult TCustomForm::ShowModal() {
  TApplication* application = Application();
  if (!application) throw EInvalidOperation(RS_ControleSansApplication);
  if (Visible() || !Enabled() || FModale) throw EInvalidOperation(RS_ModaleImpossible);
  TScreen& ecran = Screen();
  TCustomForm* active = ecran.ActiveForm();
  // The other forms shown take no input while this one runs; hidden ones
  // stay enabled (one may be the next modal form). Each is held with its
  // life token: one freed meanwhile is left alone, and so is a form made
  // meanwhile at its address.
  using FormeTenue = std::pair<TCustomForm*, std::weak_ptr<const bool>>;
  std::vector<FormeTenue> desactivees;
  for (TCustomForm* forme : ecran.FForms)
    if (forme != this && forme->Visible() && forme->Enabled()) {
      forme->SetEnabled(false);
      desactivees.emplace_back(forme, forme->JetonVie());
    }
  FModale = true;
  FModalResult = mrNone;
  struct Fin {
    TCustomForm& Forme;
    std::vector<FormeTenue>& Desactivees;
    FormeTenue Active;
    ~Fin() {
      Forme.FModale = false;
      Forme.Hide();
      for (const auto& [f, vie] : Desactivees)
        if (!vie.expired()) f->SetEnabled(true);
      if (Active.first && Active.first != &Forme && !Active.second.expired() && Active.first->Visible())
        ActiverFenetre(*Active.first);
    }
  } fin{*this, desactivees, {active, active ? active->JetonVie() : std::weak_ptr<const bool>()}};
  Show();
  for (;;) {
    bool fini;
    try {
      fini = application->Boucle().ExecuterJusqua([this] { return FModalResult != mrNone || !Visible(); });
    } catch (...) {
      // A task or timer that fails while the form is up is reported; the form stays up, as
      // under the main loop.
      application->HandleException(std::current_exception());
      continue;
    }
    if (!fini || !Visible()) {
      if (FModalResult == mrNone) FModalResult = mrCancel;
      break;
    }
    // The form agrees to close, or the run goes on.
    if (!CloseQuery()) {
      FModalResult = mrNone;
      continue;
    }
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) {
      FModalResult = mrNone;
      continue;
    }
    if (action == caFree) Release();
    break;
  }
  return FModalResult;
}

TMonitor* TCustomForm::Monitor() const { return Screen().MonitorFromWindow(*this); }

TWinControl* TCustomForm::ActiveControl() const {
  if (!FActiveControl || FVieActiveControl.expired()) return nullptr;
  // A control moved out of the form is no longer its active one.
  const TControl* racine = FActiveControl;
  while (racine->Parent()) racine = racine->Parent();
  return racine == this ? FActiveControl : nullptr;
}

void TCustomForm::ChangeScale(int AM, int AD) {
  FPixelsPerInch = MulDiv(FPixelsPerInch, AM, AD);
  TScrollingWinControl::ChangeScale(AM, AD);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle AValue) {
  if (AValue == FBorderStyle) return;
  FBorderStyle = AValue;
  AppliquerDrapeaux();
}

void TCustomForm::SetBorderIcons(TBorderIcons AValue) {
  if (AValue == FBorderIcons) return;
  FBorderIcons = AValue;
  AppliquerDrapeaux();
}

void TCustomForm::SetFormStyle(TFormStyle AValue) {
  if (AValue == FFormStyle) return;
  FFormStyle = AValue;
  AppliquerDrapeaux();
}

void TCustomForm::SetAlphaBlend(bool AValue) {
  FAlphaBlend = AValue;
  FWidget->setWindowOpacity(FAlphaBlend ? FAlphaBlendValue / 255.0 : 1.0);
}

void TCustomForm::SetAlphaBlendValue(uint8_t AValue) {
  FAlphaBlendValue = AValue;
  if (FAlphaBlend) FWidget->setWindowOpacity(FAlphaBlendValue / 255.0);
}

void TCustomForm::SetTransparentSouris(bool AValue) {
  if (AValue == FTransparentSouris) return;
  FTransparentSouris = AValue;
  AppliquerDrapeaux();
}

void TCustomForm::SetBorderWidth(int AValue) {
  AValue = std::max(0, AValue);
  if (AValue == FBorderWidth) return;
  FBorderWidth = AValue;
  Realign();
}

void TCustomForm::AdjustClientRect(TRect& ARect) {
  TScrollingWinControl::AdjustClientRect(ARect);
  const int barre = HauteurBarreMenus(FImpl->Barre.data());
  ARect = Rect(ARect.Left + FBorderWidth, ARect.Top + barre + FBorderWidth, ARect.Right - FBorderWidth,
               ARect.Bottom - FBorderWidth);
}

TMainMenu* TCustomForm::Menu() const { return FImpl->VieMenu.expired() ? nullptr : FImpl->Menu; }

void TCustomForm::SetMenu(TMainMenu* AMenu) {
  if (AMenu == Menu()) return;
  delete FImpl->Barre.data();
  FImpl->Menu = AMenu;
  FImpl->VieMenu = AMenu ? AMenu->JetonVie() : std::weak_ptr<const bool>();
  if (AMenu)
    FImpl->Barre = CreerBarreMenus(*FWidget, *AMenu, [this, vie = std::weak_ptr<bool>(FImpl->Vie)] {
      if (!vie.expired()) Realign();
    });
  Realign();
}

void TCustomForm::AppliquerDrapeaux() {
  Qt::WindowFlags drapeaux = Qt::Window;
  const bool outil = FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin;
  if (FBorderStyle == bsDialog) drapeaux = Qt::Dialog;
  if (outil) drapeaux = Qt::Tool;
  if (FBorderStyle == bsNone) {
    drapeaux |= Qt::FramelessWindowHint;
  } else {
    drapeaux |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (FBorderIcons.Contient(biSystemMenu)) drapeaux |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // A dialog's or tool window's frame has no minimise nor maximise box.
    const bool boites = FBorderStyle == bsSingle || FBorderStyle == bsSizeable;
    if (boites && FBorderIcons.Contient(biMinimize)) drapeaux |= Qt::WindowMinimizeButtonHint;
    if (boites && FBorderIcons.Contient(biMaximize)) drapeaux |= Qt::WindowMaximizeButtonHint;
    if (FBorderIcons.Contient(biHelp)) drapeaux |= Qt::WindowContextHelpButtonHint;
  }
  if (FFormStyle == fsStayOnTop) drapeaux |= Qt::WindowStaysOnTopHint;
  if (FTransparentSouris) drapeaux |= Qt::WindowTransparentForInput;
  // Single, dialog and tool window frames are not sizeable by the user.
  if (FBorderStyle == bsSingle || FBorderStyle == bsDialog || FBorderStyle == bsToolWindow) {
    FWidget->setFixedSize(Width(), Height());
  } else {
    FWidget->setMinimumSize(0, 0);
    FWidget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  if (FWidget->windowFlags() == drapeaux) return;
  // The toolkit hides a window whose flags change: shown again as it was.
  const bool visible = FWidget->isVisible();
  FWidget->setWindowFlags(drapeaux);
  if (visible) FWidget->show();
}

void TCustomForm::PlacerPremiereFois() {
  FPlacee = true;
  TScreen& ecran = Screen();
  const auto centrer = [this](const TRect& AZone) {
    SetBounds(AZone.Left + (AZone.Width() - Width()) / 2, AZone.Top + (AZone.Height() - Height()) / 2, Width(),
              Height());
  };
  TCustomForm* principale = Application() ? Application()->MainForm() : nullptr;
  if (principale == this) principale = nullptr;
  TMonitor* moniteur = nullptr;
  switch (FDefaultMonitor) {
    case dmPrimary: moniteur = ecran.PrimaryMonitor(); break;
    case dmMainForm:
      if (principale) moniteur = principale->Monitor();
      break;
    case dmActiveForm:
      if (TCustomForm* active = ecran.ActiveForm(); active && active != this) moniteur = active->Monitor();
      break;
    case dmDesktop: break;
  }
  TPosition position = FPosition;
  TCustomForm* reference = principale;
  if (position == poOwnerFormCenter) {
    if (auto* proprietaire = dynamic_cast<TCustomForm*>(Owner())) reference = proprietaire;
    position = poMainFormCenter;
  }
  if (position == poMainFormCenter) {
    if (reference) return centrer(reference->BoundsRect());
    position = poScreenCenter;
  }
  if (position == poScreenCenter) {
    if (!moniteur) moniteur = ecran.MonitorFromWindow(*this);
    if (moniteur) centrer(moniteur->WorkareaRect());
  } else if (position == poDesktopCenter) {
    centrer(ecran.DesktopRect());
  }
}

void TCustomForm::SetPopupParent(TCustomForm* AForm) {
  if (AForm == this) AForm = nullptr;
  FPopupParent = AForm;
  if (QWindow* fenetre = FWidget->windowHandle())
    fenetre->setTransientParent(AForm && AForm->FWidget->windowHandle() ? AForm->FWidget->windowHandle() : nullptr);
}

TWindowState TCustomForm::WindowState() const {
  const Qt::WindowStates etat = FWidget->windowState();
  if (etat & Qt::WindowMinimized) return wsMinimized;
  if (etat & (Qt::WindowMaximized | Qt::WindowFullScreen)) return wsMaximized;
  return wsNormal;
}

void TCustomForm::SetWindowState(TWindowState AValue) {
  if (AValue == WindowState()) return;
  if (WindowState() == wsNormal) FRectangleNormal = BoundsRect();
  switch (AValue) {
    case wsNormal: FWidget->setWindowState(Qt::WindowNoState); break;
    case wsMinimized: FWidget->setWindowState(Qt::WindowMinimized); break;
    case wsMaximized: FWidget->setWindowState(Qt::WindowMaximized); break;
  }
  if (AValue == wsNormal && BoundsRect() != FRectangleNormal) SetBoundsRect(FRectangleNormal);
}

TPlacementFenetre TCustomForm::LirePlacement() const {
  TPlacementFenetre placement;
  switch (WindowState()) {
    case wsNormal:
      placement.NormalPosition = BoundsRect();
      placement.ShowCmd = SW_SHOWNORMAL;
      break;
    case wsMinimized:
      placement.NormalPosition = FRectangleNormal;
      placement.ShowCmd = SW_SHOWMINIMIZED;
      break;
    case wsMaximized:
      placement.NormalPosition = FRectangleNormal;
      placement.ShowCmd = SW_SHOWMAXIMIZED;
      break;
  }
  return placement;
}

void TCustomForm::DefinirPlacement(const TPlacementFenetre& APlacement) {
  if (WindowState() != wsNormal) FWidget->setWindowState(Qt::WindowNoState);
  SetBoundsRect(APlacement.NormalPosition);
  FRectangleNormal = APlacement.NormalPosition;
  if (APlacement.ShowCmd == SW_SHOWMAXIMIZED)
    SetWindowState(wsMaximized);
  else if (APlacement.ShowCmd == SW_SHOWMINIMIZED)
    SetWindowState(wsMinimized);
}

void TCustomForm::AnimerFenetre(unsigned ADureeMs, unsigned AOptions) {
  TApplication* application = Application();
  if (!application) throw EInvalidOperation(RS_ControleSansApplication);
  TBoucleMessages& boucle = application->Boucle();
  if (FImpl->Fondu) boucle.SupprimerMinuterie(FImpl->Fondu), FImpl->Fondu = 0;
  const bool masquer = (AOptions & AW_HIDE) != 0;
  const auto finir = [this, masquer] {
    FWidget->setWindowOpacity(1.0);
    if (masquer)
      Hide();
    else if (!Visible())
      Show();
  };
  // Without a length, a fade or a window whose opacity the toolkit sets: at once.
  if (ADureeMs == 0 || !(AOptions & AW_BLEND)) return finir();
  if (!masquer) {
    FWidget->setWindowOpacity(0.0);
    if (!Visible()) Show();
  }
  if (!FWidget->windowHandle()) return finir();
  FImpl->DebutFondu = LireTickCount();
  FImpl->DureeFondu = ADureeMs;
  FImpl->FonduMasque = masquer;
  FImpl->Fondu = boucle.AjouterMinuterie(
      10,
      [this, finir] {
        const double t = std::min(1.0, static_cast<double>(LireTickCount() - FImpl->DebutFondu) / FImpl->DureeFondu);
        FWidget->setWindowOpacity(FImpl->FonduMasque ? 1.0 - t : t);
        if (t < 1.0) return;
        Application()->Boucle().SupprimerMinuterie(FImpl->Fondu);
        FImpl->Fondu = 0;
        finir();
      },
      true);
}

void TCustomForm::SysCommand(unsigned ACommande) {
  if (ACommande == SC_CLOSE) return Close();
  if (ACommande != SC_DRAGMOVE) return;
  // The window manager moves the window where it can; without one (the
  // offscreen platform), the window follows the mouse here.
  if (QGuiApplication::platformName() != QLatin1String("offscreen") && FWidget->windowHandle() &&
      FWidget->windowHandle()->startSystemMove())
    return;
  FImpl->Deplacement = true;
  FImpl->OrigineCurseur = PositionDernierAppui();
  FImpl->OrigineFenetre = TPoint{Left(), Top()};
  FWidget->grabMouse();
}

void TCustomForm::AnnulerDeplacement() {
  if (!FImpl->Deplacement) return;
  FImpl->Deplacement = false;
  FWidget->releaseMouse();
}

void TCustomForm::MouseMove(TShiftState AShift, int AX, int AY) {
  if (FImpl->Deplacement) {
    const QPoint ecart = FWidget->mapToGlobal(QPoint(AX, AY)) - FImpl->OrigineCurseur;
    SetBounds(FImpl->OrigineFenetre.X + ecart.x(), FImpl->OrigineFenetre.Y + ecart.y(), Width(), Height());
    return;
  }
  TScrollingWinControl::MouseMove(AShift, AX, AY);
}

void TCustomForm::MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  if (FImpl->Deplacement && AButton == mbLeft) return AnnulerDeplacement();
  TScrollingWinControl::MouseUp(AButton, AShift, AX, AY);
}

void TCustomForm::FenetreActivee(bool AActive) {
  if (AActive) {
    Screen().MettreDevant(this);
    // The toolkit gives the focus back to the control that had it; a form
    // without one starts on its first control in tab order.
    if (!ActiveControl())
      if (TWinControl* premier = FindNextControl(nullptr, true, true, false)) premier->SetFocus();
    Activate();
  } else {
    Deactivate();
  }
}

namespace {

TShortCut RaccourciDe(Word AKey, TShiftState AShift) {
  TShortCut raccourci = static_cast<TShortCut>(AKey & 0xFF);
  if (AShift.Contient(ssShift)) raccourci |= scShift;
  if (AShift.Contient(ssCtrl)) raccourci |= scCtrl;
  if (AShift.Contient(ssAlt)) raccourci |= scAlt;
  return raccourci;
}

TMenuItem* ElementDuRaccourci(TMenuItem& AElement, TShortCut ARaccourci) {
  for (int i = 0; i < AElement.Count(); ++i) {
    TMenuItem& fils = *AElement.Items(i);
    if (fils.ShortCut() == ARaccourci) return &fils;
    if (TMenuItem* trouve = ElementDuRaccourci(fils, ARaccourci)) return trouve;
  }
  return nullptr;
}

}  // namespace

bool TCustomForm::IsShortCut(Word AKey, TShiftState AShift) {
  const TShortCut raccourci = RaccourciDe(AKey, AShift);
  if (AKey == 0 || (AKey & 0xFF00) != 0) return false;
  auto cliquer = [](TMenuItem& AElement) {
    // The item's state is brought up to date from its action first.
    AElement.InitiateAction();
    if (!AElement.Enabled()) return false;
    AElement.Click();
    return true;
  };
  if (TMainMenu* barre = Menu())
    for (TMenuItem* haut : barre->ElementsBarre()) {
      if (haut->ShortCut() == raccourci) return cliquer(*haut);
      if (TMenuItem* element = ElementDuRaccourci(*haut, raccourci)) return cliquer(*element);
    }
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* menu = dynamic_cast<TMainMenu*>(Components(i)))
      if (TMenuItem* element = ElementDuRaccourci(menu->Items(), raccourci)) return cliquer(*element);
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* liste = dynamic_cast<TActionList*>(Components(i)))
      for (int j = 0; j < liste->ActionCount(); ++j)
        if (TCustomAction* action = liste->Actions(j); action->ShortCut() == raccourci) {
          action->Update();
          return action->Enabled() && action->Execute();
        }
  return false;
}

void ActiverFenetre(TCustomForm& AForm) {
  QWidget& widget = WidgetQt(AForm);
  // Drawing without a screen (the offscreen platform) has no window stack.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) widget.raise();
  widget.activateWindow();
  Screen().MettreDevant(&AForm);
}

void SendCancelMode(TControl* AControl) {
  if (!AControl) return;
  QWidget* fenetre = WidgetQt(*AControl).window();
  if (QWidget* capture = QWidget::mouseGrabber(); capture && capture->window() == fenetre) capture->releaseMouse();
  for (int i = 0; i < Screen().FormCount(); ++i)
    if (&WidgetQt(*Screen().Forms(i)) == fenetre) Screen().Forms(i)->AnnulerDeplacement();
}

// --- TScreen ---

void TScreen::SetPixelsPerInch(int APixelsPerInch) {
  if (APixelsPerInch <= 0 || APixelsPerInch == FPixelsPerInch) return;
  const int ancienne = FPixelsPerInch;
  FPixelsPerInch = APixelsPerInch;
  for (TCustomForm* forme : std::vector<TCustomForm*>(FForms)) forme->ChangeScale(APixelsPerInch, ancienne);
}

void TScreen::MettreDevant(TCustomForm* AForm) {
  FOrdre.erase(std::remove(FOrdre.begin(), FOrdre.end(), AForm), FOrdre.end());
  FOrdre.insert(FOrdre.begin(), AForm);
}

TCustomForm* TScreen::ActiveForm() const {
  for (TCustomForm* forme : FOrdre)
    if (forme->Visible()) return forme;
  return nullptr;
}

TWinControl* TScreen::ActiveControl() const {
  TCustomForm* forme = ActiveForm();
  return forme ? forme->ActiveControl() : nullptr;
}

std::vector<TCustomForm*> TScreen::FormesDuDessus() const {
  std::vector<TCustomForm*> ordre;
  for (TCustomForm* forme : FOrdre)
    if (forme->Visible()) ordre.push_back(forme);
  // Forms shown but never activated nor raised: behind, newest first.
  for (auto it = FForms.rbegin(); it != FForms.rend(); ++it)
    if ((*it)->Visible() && std::find(ordre.begin(), ordre.end(), *it) == ordre.end()) ordre.push_back(*it);
  // An owned window stays above its owner: moved just in front of it.
  for (size_t passe = 0; passe < ordre.size(); ++passe) {
    bool deplace = false;
    for (size_t i = 0; i < ordre.size(); ++i) {
      auto parent = std::find(ordre.begin(), ordre.end(), ordre[i]->PopupParent());
      if (parent == ordre.end() || static_cast<size_t>(parent - ordre.begin()) > i) continue;
      TCustomForm* forme = ordre[i];
      ordre.erase(ordre.begin() + static_cast<std::ptrdiff_t>(i));
      ordre.insert(std::find(ordre.begin(), ordre.end(), forme->PopupParent()), forme);
      deplace = true;
    }
    if (!deplace) break;
  }
  return ordre;
}

TScreen& Screen() {
  static TScreen ecran;
  return ecran;
}

TFont& TScreen::MenuFont() {
  if (!FPoliceMenu) {
    FPoliceMenu = std::make_unique<TFont>();
    const QFont menus = QApplication::font("QMenu");
    const QString famille = menus.family();
    FPoliceMenu->SetName(StringView(reinterpret_cast<const char16_t*>(famille.utf16()), famille.size()));
    if (menus.pixelSize() > 0)
      FPoliceMenu->SetHeight(-menus.pixelSize());
    else if (menus.pointSize() > 0)
      FPoliceMenu->SetSize(menus.pointSize());
  }
  return *FPoliceMenu;
}

}  // namespace orv

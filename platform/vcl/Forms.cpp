#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QScreen>

#include <algorithm>
#include <atomic>

#include "platform/loop/BouclePrincipale.h"
#include "platform/loop/qt/PiloteBoucleQt.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ControlsQt.h"

namespace orv {

namespace {

std::atomic<bool> gApplicationCreee{false};
TApplication* gApplication = nullptr;

int ResolutionEcran(const QScreen& AEcran) { return static_cast<int>(AEcran.logicalDotsPerInch() + 0.5); }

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
  QApplication Qt;
  TPiloteBoucleQt Pilote;
  // The components' timers run on the application's loop.
  TEnregistrementBouclePrincipale Enregistrement;
};

TApplication::TApplication(TBoucleMessages& ABoucle) {
  if (QCoreApplication::instance() || gApplicationCreee.exchange(true))
    throw EInvalidOperation(u"Une application existe déjà dans ce processus");
  try {
    FImpl = std::make_unique<Impl>(ABoucle);
    gApplication = this;
    // The forms follow the resolution of the main screen.
    if (QScreen* ecran = QGuiApplication::primaryScreen()) {
      Screen().SetPixelsPerInch(ResolutionEcran(*ecran));
      QObject::connect(ecran, &QScreen::logicalDotsPerInchChanged, &FImpl->Qt,
                       [ecran] { Screen().SetPixelsPerInch(ResolutionEcran(*ecran)); });
    }
  } catch (...) {
    gApplicationCreee = false;
    throw;
  }
}

TApplication::~TApplication() {
  gApplication = nullptr;
  FImpl.reset();
  gApplicationCreee = false;
}

TBoucleMessages& TApplication::Boucle() const { return FImpl->Boucle; }

void TApplication::ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  FImpl->Boucle.TraiterPret();
}

void TApplication::Terminate() { FImpl->Boucle.Terminer(); }

TApplication* Application() { return gApplication; }

// --- TForm ---

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  FWidget->setWindowFlags(Qt::Window);
  SetVisible(false);
  SetColor(clBtnFace);
  SetParentFont(false);
  SetBounds(0, 0, 320, 240);
  Screen().FForms.push_back(this);
}

TForm::~TForm() {
  auto& formes = Screen().FForms;
  formes.erase(std::remove(formes.begin(), formes.end(), this), formes.end());
}

void TForm::SetCaption(StringView ACaption) {
  FCaption = String(ACaption);
  FWidget->setWindowTitle(QString::fromStdU16String(FCaption));
}

void TForm::Show() {
  SetVisible(true);
  AppliquerVisibilite();
  // Drawing without a screen (the offscreen platform) has no window stack.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) FWidget->raise();
  FWidget->activateWindow();
}

void TForm::Close() { SetVisible(false); }

// --- TScreen ---

void TScreen::SetPixelsPerInch(int APixelsPerInch) {
  if (APixelsPerInch <= 0 || APixelsPerInch == FPixelsPerInch) return;
  const int ancienne = FPixelsPerInch;
  FPixelsPerInch = APixelsPerInch;
  for (TForm* forme : std::vector<TForm*>(FForms)) forme->ChangeScale(APixelsPerInch, ancienne);
}

TScreen& Screen() {
  static TScreen ecran;
  return ecran;
}

}  // namespace orv

#include "platform/vcl/ServicesApplication.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QUrl>
#include <QWheelEvent>

#include <cxxabi.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <typeinfo>

#include "platform/rtl/ImageBmp.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/ObservateursSaisie.h"
#include "platform/vcl/PngImage.h"
#include "platform/vcl/ServicesApplicationQt.h"

namespace orv {

struct TServicesApplicationVcl {
  TApplication& Application;
  // Registration order; a removed filter leaves a null place until no
  // filtering runs, so that a removal during a run skips it safely.
  std::vector<TFiltreSouris*> Filtres;
  int FiltrageEnCours = 0;
  std::vector<std::function<void(std::exception_ptr)>> Gestionnaires;
  bool Actif = false;
};

namespace {

TServicesApplicationVcl* gServices = nullptr;
std::map<TCursor, TCurseurEcran>& CurseursDefinis() {
  static std::map<TCursor, TCurseurEcran> curseurs;
  return curseurs;
}

void EcrireException(std::exception_ptr AException) {
  try {
    std::rethrow_exception(AException);
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", UTF8Encode(e.Message()).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Exception inconnue\n");
  }
}

bool EstAbandon(std::exception_ptr AException) {
  try {
    std::rethrow_exception(AException);
  } catch (const EAbort&) {
    return true;
  } catch (...) {
    return false;
  }
}

// Our control whose window is AWidget or holds it.
TControl* ControleDe(QWidget* AWidget) {
  for (QWidget* w = AWidget; w; w = w->parentWidget())
    if (auto* fenetre = dynamic_cast<TWidgetControle*>(w)) return &fenetre->Controle();
  return nullptr;
}

bool EstListeDeroulante(QWidget* AFenetre) {
  // A combo box's list lives in a private top-level container whose parent
  // is the combo box.
  return AFenetre && AFenetre->windowType() == Qt::Popup && qobject_cast<QComboBox*>(AFenetre->parentWidget());
}

// Whether the filters swallow the mouse event AWidget receives.
bool FiltrerSouris(QWidget* AWidget, QMouseEvent* AEvenement) {
  TServicesApplicationVcl* services = gServices;
  if (!services || services->Filtres.empty()) return false;
  TEvenementFiltreSouris ev;
  switch (AEvenement->button()) {
    case Qt::LeftButton: ev.Bouton = mbLeft; break;
    case Qt::RightButton: ev.Bouton = mbRight; break;
    case Qt::MiddleButton: ev.Bouton = mbMiddle; break;
    default: return false;
  }
  ev.Relache = AEvenement->type() == QEvent::MouseButtonRelease;
  if (ev.Relache && ev.Bouton == mbLeft) return false;
  ev.DoubleClic = AEvenement->type() == QEvent::MouseButtonDblClick;
  const QPoint global = AEvenement->globalPosition().toPoint();
  ev.PointEcran = TPoint{global.x(), global.y()};
  QWidget* fenetre = AWidget->window();
  ev.Menu = qobject_cast<QMenu*>(fenetre) != nullptr;
  ev.ListeDeroulante = EstListeDeroulante(fenetre);
  ev.Controle = ControleDe(AWidget);
  ++services->FiltrageEnCours;
  struct Fin {
    TServicesApplicationVcl& S;
    ~Fin() {
      if (--S.FiltrageEnCours == 0) std::erase(S.Filtres, nullptr);
    }
  } fin{*services};
  // Filters added during the run wait for the next input.
  const size_t nombre = services->Filtres.size();
  for (size_t i = 0; i < nombre; ++i) {
    TFiltreSouris* filtre = services->Filtres[i];
    if (filtre && filtre->Filtrer(ev)) return true;
  }
  return false;
}

// Tells the input observers of every key, mouse button, mouse move and wheel turn that reaches
// one of the application's windows, before the window handles it. An application-wide filter hears
// one input several times (the toolkit's window, then the widget and the parents it passes the
// input on to): the observers take each report as "someone is there", which repeats harmlessly,
// and the screen position is the same at every step.
class TFiltreSaisie : public QObject {
public:
  using QObject::QObject;

  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    if (NombreObservateursSaisie() == 0 || !(AObjet->isWidgetType() || AObjet->isWindowType())) return false;
    TEvenementSaisie ev;
    switch (AEvenement->type()) {
      case QEvent::KeyPress: ev.Genre = gsToucheEnfoncee; break;
      case QEvent::KeyRelease: ev.Genre = gsToucheRelachee; break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: ev.Genre = gsBoutonSouris; break;
      case QEvent::MouseMove: ev.Genre = gsMouvementSouris; break;
      case QEvent::Wheel: ev.Genre = gsMolette; break;
      default: return false;
    }
    if (ev.Genre == gsMolette) {
      const QPoint global = static_cast<QWheelEvent*>(AEvenement)->globalPosition().toPoint();
      ev.PointEcran = TPoint{global.x(), global.y()};
    } else if (ev.Genre != gsToucheEnfoncee && ev.Genre != gsToucheRelachee) {
      const QPoint global = static_cast<QMouseEvent*>(AEvenement)->globalPosition().toPoint();
      ev.PointEcran = TPoint{global.x(), global.y()};
    }
    ev.ApplicationActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    SignalerSaisie(ev);
    return false;
  }
};

String NomClasse(const TControl& AControle) {
  int etat = 0;
  const char* brut = typeid(AControle).name();
  std::unique_ptr<char, void (*)(void*)> nom(abi::__cxa_demangle(brut, nullptr, nullptr, &etat), std::free);
  std::string texte = etat == 0 && nom ? nom.get() : brut;
  if (const size_t p = texte.rfind("::"); p != std::string::npos) texte = texte.substr(p + 2);
  return UTF8ToString(texte);
}

uint16_t Mot(std::span<const uint8_t> AO, size_t AP) { return static_cast<uint16_t>(AO[AP] | AO[AP + 1] << 8); }
uint32_t DoubleMot(std::span<const uint8_t> AO, size_t AP) {
  return static_cast<uint32_t>(Mot(AO, AP)) | static_cast<uint32_t>(Mot(AO, AP + 2)) << 16;
}

// Delivers a press to a part that takes no focus: the toolkit gives the
// focus to what is pressed only for the window system's own events, so the
// press goes on as a copy of ours.
bool LivrerSansFocus(QApplication& AApplication, QObject* AReceveur, QMouseEvent& AEvenement) {
  QMouseEvent copie(AEvenement.type(), AEvenement.position(), AEvenement.scenePosition(), AEvenement.globalPosition(),
                    AEvenement.button(), AEvenement.buttons(), AEvenement.modifiers(), AEvenement.pointingDevice());
  copie.setTimestamp(AEvenement.timestamp());
  const bool traite = AApplication.QApplication::notify(AReceveur, &copie);
  AEvenement.setAccepted(copie.isAccepted());
  return traite;
}

}  // namespace

// --- The Qt application ---

bool TApplicationQt::notify(QObject* AReceveur, QEvent* AEvenement) {
  try {
    if (AReceveur->isWidgetType()) {
      const QEvent::Type type = AEvenement->type();
      // A hint goes when the user types or clicks anywhere.
      if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress)
        MasquerHintSurSaisie();
      if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease)
        if (FiltrerSouris(static_cast<QWidget*>(AReceveur), static_cast<QMouseEvent*>(AEvenement))) return true;
      if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && AEvenement->spontaneous())
        if (const auto* zone = dynamic_cast<const TZoneSansFocusQt*>(AReceveur)) {
          auto& souris = *static_cast<QMouseEvent*>(AEvenement);
          if (zone->AppuiSansFocus(souris)) return LivrerSansFocus(*this, AReceveur, souris);
        }
    }
    return QApplication::notify(AReceveur, AEvenement);
  } catch (...) {
    // Nothing may unwind through the toolkit's frames.
    if (TApplication* application = Application())
      application->HandleException(std::current_exception());
    else
      EcrireException(std::current_exception());
    return true;
  }
}

TServicesApplicationVcl* CreerServicesApplication(TApplication& AApplication) {
  auto services = std::make_unique<TServicesApplicationVcl>(TServicesApplicationVcl{AApplication, {}, 0, {}, false});
  TServicesApplicationVcl* s = services.get();
  s->Actif = QGuiApplication::applicationState() == Qt::ApplicationActive;
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [s](Qt::ApplicationState AEtat) {
    const bool actif = AEtat == Qt::ApplicationActive;
    if (actif == s->Actif) return;
    s->Actif = actif;
    TNotifyEvent& evenement = actif ? s->Application.OnActivate : s->Application.OnDeactivate;
    if (evenement) evenement(ComposantApplication());
  });
  // A child of the toolkit's application: it goes with it.
  qApp->installEventFilter(new TFiltreSaisie(qApp));
  gServices = s;
  return services.release();
}

void TApplication::SupprimerServices::operator()(TServicesApplicationVcl* AServices) const {
  if (gServices == AServices) gServices = nullptr;
  delete AServices;
}

// --- TApplication's services ---

void TApplication::AjouterFiltreSouris(const TFiltreSouris& AFiltre) {
  auto* filtre = const_cast<TFiltreSouris*>(&AFiltre);
  if (std::find(FServices->Filtres.begin(), FServices->Filtres.end(), filtre) == FServices->Filtres.end())
    FServices->Filtres.push_back(filtre);
}

void TApplication::RetirerFiltreSouris(const TFiltreSouris& AFiltre) {
  auto& filtres = FServices->Filtres;
  const auto place = std::find(filtres.begin(), filtres.end(), &AFiltre);
  if (place == filtres.end()) return;
  if (FServices->FiltrageEnCours > 0)
    *place = nullptr;
  else
    filtres.erase(place);
}

void TApplication::HandleMessage() {
  try {
    // One turn of the loop: through the toolkit's pilot, its wait ends on a
    // toolkit event as well as on the loop's own work.
    Boucle().ExecuterUnTour();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  } catch (...) {
    HandleException(std::current_exception());
  }
}

bool TApplication::Active() const { return FServices->Actif; }

void TApplication::HandleException(std::exception_ptr AException) {
  if (!AException || EstAbandon(AException)) return;
  auto& gestionnaires = FServices->Gestionnaires;
  try {
    if (!gestionnaires.empty()) {
      // A copy: the handler may end its own scope.
      auto gestionnaire = gestionnaires.back();
      gestionnaire(AException);
    } else if (OnException) {
      OnException(ComposantApplication(), AException);
    } else {
      EcrireException(AException);
    }
  } catch (...) {
    // A handler that fails leaves its exception on the error output rather
    // than on the toolkit's stack.
    EcrireException(std::current_exception());
  }
}

void TApplication::CancelHint() { MasquerHintApplication(); }

// --- Handler scopes ---

TPorteeGestionnaireException::TPorteeGestionnaireException(std::function<void(std::exception_ptr)> AGestionnaire) {
  if (!gServices) throw EInvalidOperation(RS_ControleSansApplication);
  gServices->Gestionnaires.push_back(std::move(AGestionnaire));
}

TPorteeGestionnaireException::~TPorteeGestionnaireException() {
  if (gServices && !gServices->Gestionnaires.empty()) gServices->Gestionnaires.pop_back();
}

void ExecuterGarde(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (...) {
    if (TApplication* application = Application())
      application->HandleException(std::current_exception());
    else
      EcrireException(std::current_exception());
  }
}

// --- Cursors ---

TCurseurEcran LireFichierCurseur(std::span<const uint8_t> AOctets) {
  constexpr size_t kEntete = 6;
  constexpr size_t kEntree = 16;
  if (AOctets.size() < kEntete + kEntree || Mot(AOctets, 0) != 0 || Mot(AOctets, 2) != 2 || Mot(AOctets, 4) != 1)
    throw EInvalidGraphic(u"Fichier de curseur invalide : un seul curseur attendu");
  const int largeur = AOctets[kEntete] == 0 ? 256 : AOctets[kEntete];
  const int hauteur = AOctets[kEntete + 1] == 0 ? 256 : AOctets[kEntete + 1];
  const int x = Mot(AOctets, kEntete + 4);
  const int y = Mot(AOctets, kEntete + 6);
  const uint64_t taille = DoubleMot(AOctets, kEntete + 8);
  const uint64_t debut = DoubleMot(AOctets, kEntete + 12);
  if (taille == 0 || debut < kEntete + kEntree || debut + taille > AOctets.size())
    throw EInvalidGraphic(u"Fichier de curseur invalide : image hors du fichier");
  TBytes png(AOctets.begin() + static_cast<ptrdiff_t>(debut), AOctets.begin() + static_cast<ptrdiff_t>(debut + taille));
  TBytesStream flux(png);
  auto image = std::make_shared<TPngImage>();
  image->LoadFromStream(flux);
  if (image->Width() != largeur || image->Height() != hauteur)
    throw EInvalidGraphic(u"Fichier de curseur invalide : taille de l'image différente de l'entête");
  if (x >= largeur || y >= hauteur) throw EInvalidGraphic(u"Fichier de curseur invalide : point chaud hors de l'image");
  TCurseurEcran curseur;
  curseur.Image = std::move(image);
  curseur.PointChaud = TPoint{x, y};
  return curseur;
}

std::optional<TCurseurEcran> ChargerCurseurRessource(HMODULE AModule, StringView ANom) {
  TBytes octets;
  if (!TrouverRessource(AModule, TTypeRessource(u"CURSOR"), ANom, octets)) return std::nullopt;
  try {
    return LireFichierCurseur(octets);
  } catch (const Exception&) {
    return std::nullopt;
  }
}

QCursor CurseurQt(TCursor ANumero) {
  const TCurseurEcran curseur = Screen().Cursors(ANumero);
  if (curseur.Image) {
    TBitmap image;
    curseur.Image->AssignTo(image);
    return QCursor(QPixmap::fromImage(ImageQt(image)), curseur.PointChaud.X, curseur.PointChaud.Y);
  }
  switch (curseur.Forme) {
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crSizeNS: return QCursor(Qt::SizeVerCursor);
    case crSizeWE: return QCursor(Qt::SizeHorCursor);
    case crHourGlass: return QCursor(Qt::WaitCursor);
    case crDrag: return QCursor(Qt::DragCopyCursor);
    case crHSplit: return QCursor(Qt::SplitHCursor);
    case crVSplit: return QCursor(Qt::SplitVCursor);
    case crNo: return QCursor(Qt::ForbiddenCursor);
    case crNoDrop: return QCursor(Qt::ForbiddenCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    default: return QCursor(Qt::ArrowCursor);
  }
}

void TScreen::SetCursor(TCursor ACursor) {
  if (ACursor == FCurseur) return;
  // One override at most stands on the toolkit's stack: crDefault takes it
  // off, whatever the number of changes before.
  if (ACursor == crDefault)
    QApplication::restoreOverrideCursor();
  else if (FCurseur == crDefault)
    QApplication::setOverrideCursor(CurseurQt(ACursor));
  else
    QApplication::changeOverrideCursor(CurseurQt(ACursor));
  FCurseur = ACursor;
}

TCurseurEcran TScreen::Cursors(TCursor ANumero) const {
  const auto& definis = CurseursDefinis();
  if (const auto p = definis.find(ANumero); p != definis.end()) return p->second;
  TCurseurEcran curseur;
  switch (ANumero) {
    case crArrow:
    case crCross:
    case crIBeam:
    case crSizeNS:
    case crSizeWE:
    case crHourGlass:
    case crDrag:
    case crHSplit:
    case crVSplit:
    case crNo:
    case crNoDrop:
    case crHandPoint:
    case crSizeAll: curseur.Forme = ANumero; break;
    default: break;
  }
  return curseur;
}

void TScreen::DefinirCurseur(TCursor ANumero, const TCurseurEcran& ACurseur) { CurseursDefinis()[ANumero] = ACurseur; }

// --- Dropped files ---

std::vector<String> FichiersDeListeUri(std::span<const uint8_t> AListe) {
  std::vector<String> fichiers;
  if (AListe.size() > kMaxOctetsListeUri) return fichiers;
  const QByteArray texte(reinterpret_cast<const char*>(AListe.data()), static_cast<qsizetype>(AListe.size()));
  for (QByteArray ligne : texte.split('\n')) {
    ligne = ligne.trimmed();
    if (ligne.isEmpty() || ligne.startsWith('#')) continue;
    const QUrl adresse = QUrl::fromEncoded(ligne, QUrl::StrictMode);
    // A file of another machine (file://machine/...) is no local file.
    if (!adresse.isValid() || !adresse.isLocalFile()) continue;
    if (!adresse.host().isEmpty() && adresse.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0)
      continue;
    const QString chemin = adresse.toLocalFile();
    // A relative name ("file:a.txt") would be read against our working
    // folder, not the folder the user dragged it from.
    if (!chemin.startsWith(QLatin1Char('/')) || static_cast<size_t>(chemin.size()) >= kMaxLongueurNomDepose) continue;
    fichiers.push_back(chemin.toStdU16String());
    if (fichiers.size() == kMaxFichiersDeposes) break;
  }
  return fichiers;
}

// --- Top-level windows ---

namespace {

TFenetrePremierNiveau DecrireFenetre(QWidget* AFenetre) {
  TFenetrePremierNiveau f;
  if (qobject_cast<QMenu*>(AFenetre)) {
    f.Genre = u"#32768";
  } else if (EstListeDeroulante(AFenetre)) {
    f.Genre = u"ComboLBox";
  } else if (auto* fenetre = dynamic_cast<TWidgetControle*>(AFenetre)) {
    f.Controle = &fenetre->Controle();
    f.Genre = NomClasse(*f.Controle);
  } else {
    f.Genre = QString::fromLatin1(AFenetre->metaObject()->className()).toStdU16String();
  }
  return f;
}

}  // namespace

std::vector<TFenetrePremierNiveau> FenetresPremierNiveau() {
  std::vector<TFenetrePremierNiveau> fenetres;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) fenetres.push_back(DecrireFenetre(w));
  return fenetres;
}

std::optional<TFenetrePremierNiveau> FenetrePremierNiveauEn(TPoint APointEcran) {
  QWidget* w = QApplication::topLevelAt(QPoint(APointEcran.X, APointEcran.Y));
  if (!w || !w->isVisible()) return std::nullopt;
  return DecrireFenetre(w);
}

}  // namespace orv

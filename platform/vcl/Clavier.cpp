// The keyboard's road through the controls. Every key pressed goes, in this
// order, to the form's IsShortCut (a shortcut that runs stops it there), to
// the focused control's TraiterToucheAvant, to its form's KeyDown
// when the form previews the keys, to the control's KeyDown; its characters
// (a control key as its control character) to the form's KeyPress when it
// previews, then the control's; then what is left to the platform widget
// inside the control, if any, for its own editing; then a key nobody used,
// unless the control keeps it (WantSpecialKey), to the form: Tab moves the
// focus in tab order, Enter clicks the default button, Escape the cancel
// button, Alt+letter the control whose accelerator it is. A key set to 0
// stops where it is. The focus changes give FocusRecu / FocusPerdu always,
// and DoEnter / DoExit when the focus moves between controls of one form.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include <memory>
#include <vector>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ServicesApplication.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToucheRelacheeApplication.h"

namespace orv {

namespace {

// Set while a key goes to a platform widget inside a control: the filter
// lets it (and its way up through the windows) pass.
int gLivraisonPlateforme = 0;
TypeToucheRelacheeApplication gToucheRelacheeApplication;

TShiftState EtatModificateurs(Qt::KeyboardModifiers AModificateurs) {
  TShiftState etat;
  if (AModificateurs & Qt::ShiftModifier) etat.Inclure(ssShift);
  if (AModificateurs & Qt::AltModifier) etat.Inclure(ssAlt);
  if (AModificateurs & Qt::ControlModifier) etat.Inclure(ssCtrl);
  return etat;
}

TCustomForm* FormeDuControle(TControl& AControle) {
  TControl* racine = &AControle;
  while (racine->Parent()) racine = racine->Parent();
  return dynamic_cast<TCustomForm*>(racine);
}

// The control and its parents up to, not including, its form.
std::vector<TWinControl*> ChaineVersForme(TWinControl* AControle, const TCustomForm& AForme) {
  std::vector<TWinControl*> chaine;
  for (TWinControl* c = AControle; c && c != &AForme; c = c->Parent()) chaine.push_back(c);
  return chaine;
}

// Delivers a copy of the event to the platform widget, which may edit with
// it; true when the widget (or a widget above it) used it.
bool LivrerAuWidget(QWidget& AWidget, QKeyEvent& ACopie) {
  ++gLivraisonPlateforme;
  struct Fin {
    ~Fin() { --gLivraisonPlateforme; }
  } fin;
  ACopie.setAccepted(true);
  QApplication::sendEvent(&AWidget, &ACopie);
  return ACopie.isAccepted();
}

}  // namespace

TControl* ControleDuWidget(QObject* AWidget) {
  auto* widget = qobject_cast<QWidget*>(AWidget);
  while (widget) {
    if (auto* fenetre = dynamic_cast<TWidgetControle*>(widget)) {
      TControl& controle = fenetre->Controle();
      return controle.ComponentState().Contient(csDestroying) ? nullptr : &controle;
    }
    // A popup or a dialog of the toolkit is no part of a control.
    if (widget->isWindow()) return nullptr;
    widget = widget->parentWidget();
  }
  return nullptr;
}

struct RoutageClavier {
  static void Touche(QWidget& ACible, TWinControl& AControle, const QKeyEvent& AEvenement);
  static void ToucheRelachee(QWidget& ACible, TWinControl& AControle, const QKeyEvent& AEvenement);
  static void FocusEntre(TWinControl& AControle);
  static void FocusSorti(TWinControl& AControle) { AControle.FocusPerdu(); }

private:
  static void ToucheDeForme(TCustomForm& AForme, TWinControl& AControle, Word AKey, TShiftState AShift);
  static TButtonControl* BoutonPour(TCustomForm& AForme, TWinControl& AControle, bool ADefaut);
  static bool Accelerateur(TControl& AControle, Word AKey);
};

void RoutageClavier::Touche(QWidget& ACible, TWinControl& AControle, const QKeyEvent& AEvenement) {
  const std::weak_ptr<const bool> vieControle = AControle.JetonVie();
  TCustomForm* forme = FormeDuControle(AControle);
  const std::weak_ptr<const bool> vieForme = forme ? forme->JetonVie() : std::weak_ptr<const bool>();
  // The handlers may free the control or its form.
  const auto vivants = [&] { return !vieControle.expired() && (!forme || !vieForme.expired()); };
  TControl* apercu = forme && forme != &AControle && forme->KeyPreview() ? forme : nullptr;

  const TShiftState etat = EtatModificateurs(AEvenement.modifiers());
  const Word toucheOrigine = CodeToucheVirtuelle(AEvenement.key(), AEvenement.modifiers() & Qt::KeypadModifier);
  Word touche = toucheOrigine;
  // The characters the key types. Ctrl with a letter types its control
  // character (Ctrl+V: 22), whatever the toolkit wrote; Alt with a key types
  // nothing: it is an accelerator.
  std::u16string caracteres = AEvenement.text().toStdU16String();
  const bool ctrl = etat.Contient(ssCtrl), alt = etat.Contient(ssAlt);
  if (ctrl && !alt && touche >= 'A' && touche <= 'Z') caracteres = std::u16string(1, char16_t(touche - 'A' + 1));
  if (alt && !ctrl) caracteres.clear();

  if (touche != 0) {
    // A shortcut of the form runs before the control hears the key, and the
    // control then does not hear it.
    if (forme && forme->IsShortCut(touche, etat)) return;
    if (!vivants()) return;
    AControle.TraiterToucheAvant(touche, etat);
    if (!vivants() || touche == 0) return;
    if (apercu) {
      apercu->KeyDown(touche, etat);
      if (!vivants() || touche == 0) return;
    }
    static_cast<TControl&>(AControle).KeyDown(touche, etat);
    if (!vivants() || touche == 0) return;
  }

  bool caracteresChanges = false;
  std::u16string restants;
  for (const char16_t c : caracteres) {
    char16_t caractere = c;
    if (apercu) {
      apercu->KeyPress(caractere);
      if (!vivants()) return;
    }
    if (caractere != 0) {
      static_cast<TControl&>(AControle).KeyPress(caractere);
      if (!vivants()) return;
    }
    caracteresChanges |= caractere != c;
    if (caractere != 0) restants += caractere;
  }

  // The platform widget inside the control edits with what is left; a key
  // whose every character was dropped does not reach it.
  bool utilisee = false;
  if (&ACible != &WidgetQt(AControle) && (caracteres.empty() || !restants.empty())) {
    const int code = touche == toucheOrigine ? AEvenement.key() : int(Qt::Key_unknown);
    const QString texte = caracteresChanges ? QString::fromStdU16String(restants) : AEvenement.text();
    QKeyEvent copie(QEvent::KeyPress, code, AEvenement.modifiers(), texte, AEvenement.isAutoRepeat(),
                    static_cast<quint16>(AEvenement.count()));
    utilisee = LivrerAuWidget(ACible, copie);
    if (!vivants()) return;
  }
  if (!utilisee && touche != 0 && forme) ToucheDeForme(*forme, AControle, touche, etat);
}

void RoutageClavier::ToucheDeForme(TCustomForm& AForme, TWinControl& AControle, Word AKey, TShiftState AShift) {
  const bool maj = AShift.Contient(ssShift), ctrl = AShift.Contient(ssCtrl), alt = AShift.Contient(ssAlt);
  switch (AKey) {
    case VK_TAB:
      if (ctrl || alt || AControle.WantSpecialKey(AKey)) return;
      AForme.SelectNext(&AControle == &AForme ? nullptr : &AControle, !maj, true);
      return;
    case VK_RETURN:
    case VK_ESCAPE:
      if (maj || ctrl || alt || AControle.WantSpecialKey(AKey)) return;
      if (TButtonControl* bouton = BoutonPour(AForme, AControle, AKey == VK_RETURN))
        static_cast<TControl*>(bouton)->Click();
      return;
    default: break;
  }
  const bool lettreOuChiffre = (AKey >= 'A' && AKey <= 'Z') || (AKey >= '0' && AKey <= '9');
  if (alt && !ctrl && lettreOuChiffre) Accelerateur(AForme, AKey);
}

TButtonControl* RoutageClavier::BoutonPour(TCustomForm& AForme, TWinControl& AControle, bool ADefaut) {
  if (auto* focalise = dynamic_cast<TButtonControl*>(&AControle); ADefaut && focalise && focalise->EstBoutonPoussoir())
    return focalise;
  std::vector<TWinControl*> liste;
  AForme.GetTabOrderList(liste);
  for (TWinControl* c : liste)
    if (auto* bouton = dynamic_cast<TButtonControl*>(c))
      if ((ADefaut ? bouton->Default() : bouton->Cancel()) && bouton->CanFocus()) return bouton;
  return nullptr;
}

bool RoutageClavier::Accelerateur(TControl& AControle, Word AKey) {
  if (!AControle.Visible() || !AControle.Enabled()) return false;
  if (AControle.TraiterAccelerateur(AKey)) return true;
  auto* conteneur = dynamic_cast<TWinControl*>(&AControle);
  if (!conteneur) return false;
  const std::weak_ptr<const bool> vie = AControle.JetonVie();
  for (int i = 0; i < conteneur->ControlCount(); ++i)
    if (Accelerateur(*conteneur->Controls(i), AKey) || vie.expired()) return true;
  return false;
}

void RoutageClavier::ToucheRelachee(QWidget& ACible, TWinControl& AControle, const QKeyEvent& AEvenement) {
  const std::weak_ptr<const bool> vieControle = AControle.JetonVie();
  TCustomForm* forme = FormeDuControle(AControle);
  const std::weak_ptr<const bool> vieForme = forme ? forme->JetonVie() : std::weak_ptr<const bool>();
  const auto vivants = [&] { return !vieControle.expired() && (!forme || !vieForme.expired()); };
  const TShiftState etat = EtatModificateurs(AEvenement.modifiers());
  Word touche = CodeToucheVirtuelle(AEvenement.key(), AEvenement.modifiers() & Qt::KeypadModifier);
  if (touche != 0 && gToucheRelacheeApplication) {
    // A copy: the hook may replace itself while it runs (a modal window in between).
    const TypeToucheRelacheeApplication crochet = gToucheRelacheeApplication;
    if (crochet(touche, etat) || !vivants()) return;
  }
  if (touche != 0) {
    if (forme && forme != &AControle && forme->KeyPreview()) {
      static_cast<TControl*>(forme)->KeyUp(touche, etat);
      if (!vivants() || touche == 0) return;
    }
    static_cast<TControl&>(AControle).KeyUp(touche, etat);
    if (!vivants() || touche == 0) return;
  }
  if (&ACible == &WidgetQt(AControle)) return;
  QKeyEvent copie(QEvent::KeyRelease, AEvenement.key(), AEvenement.modifiers(), AEvenement.text(),
                  AEvenement.isAutoRepeat(), static_cast<quint16>(AEvenement.count()));
  LivrerAuWidget(ACible, copie);
}

void RoutageClavier::FocusEntre(TWinControl& AControle) {
  const std::weak_ptr<const bool> vie = AControle.JetonVie();
  TCustomForm* forme = FormeDuControle(AControle);
  TWinControl* nouveau = forme == &AControle ? nullptr : &AControle;
  if (forme && forme->ActiveControl() != nouveau) {
    TWinControl* ancien = forme->ActiveControl();
    forme->FActiveControl = nouveau;
    forme->FVieActiveControl = nouveau ? nouveau->JetonVie() : std::weak_ptr<const bool>();
    // The old control and its parents are left up to the first one that
    // also holds the new control, which is then entered from there down.
    const std::vector<TWinControl*> sortis = ChaineVersForme(ancien, *forme);
    std::vector<TWinControl*> entres = ChaineVersForme(nouveau, *forme);
    size_t commun = 0;
    while (commun < sortis.size() && commun < entres.size() &&
           sortis[sortis.size() - 1 - commun] == entres[entres.size() - 1 - commun])
      ++commun;
    std::vector<std::weak_ptr<const bool>> vies;
    for (TWinControl* c : sortis) vies.push_back(c->JetonVie());
    for (size_t i = 0; i + commun < sortis.size(); ++i)
      if (!vies[i].expired()) sortis[i]->DoExit();
    entres.resize(entres.size() - commun);
    vies.clear();
    for (TWinControl* c : entres) vies.push_back(c->JetonVie());
    for (size_t i = entres.size(); i-- > 0;) {
      // An exit handler that moved the focus elsewhere has had its way.
      if (forme->ActiveControl() != nouveau) break;
      if (!vies[i].expired()) entres[i]->DoEnter();
    }
  }
  if (!vie.expired()) AControle.FocusRecu();
}

namespace {

class TFiltreClavier : public QObject {
protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    const QEvent::Type type = AEvenement->type();
    const bool cle = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    if (!cle && type != QEvent::FocusIn && type != QEvent::FocusOut) return false;
    if (cle && gLivraisonPlateforme > 0) return false;
    auto* widget = qobject_cast<QWidget*>(AObjet);
    auto* controle = dynamic_cast<TWinControl*>(ControleDuWidget(widget));
    if (!controle) return false;
    switch (type) {
      case QEvent::FocusIn: RoutageClavier::FocusEntre(*controle); return false;
      case QEvent::FocusOut: RoutageClavier::FocusSorti(*controle); return false;
      default: break;
    }
    // A disabled window hears no key (the toolkit's rule, kept).
    if (!widget->isEnabled()) return false;
    // A handler's exception goes to the application's handler here: unwinding through the
    // toolkit's delivery frames up to the application's last guard skips their cleanup.
    ExecuterGarde([&] {
      if (type == QEvent::KeyPress)
        RoutageClavier::Touche(*widget, *controle, static_cast<QKeyEvent&>(*AEvenement));
      else
        RoutageClavier::ToucheRelachee(*widget, *controle, static_cast<QKeyEvent&>(*AEvenement));
    });
    return true;
  }
};

}  // namespace

void DefinirToucheRelacheeApplication(TypeToucheRelacheeApplication AHook) {
  gToucheRelacheeApplication = std::move(AHook);
}

std::unique_ptr<QObject> InstallerFiltreClavier(QApplication& AApplication) {
  auto filtre = std::make_unique<TFiltreClavier>();
  AApplication.installEventFilter(filtre.get());
  return filtre;
}

}  // namespace orv

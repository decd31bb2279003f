#include "platform/vcl/MenusEcran.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <cwctype>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Casse.h"
#include "platform/vcl/BarreMenusQt.h"
#include "platform/vcl/CanvasQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/ImgListQt.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/ServicesApplication.h"

namespace orv {

TMetriquesElementMenu MetriquesElementMenu(int ADpi) {
  // The margins at 96 DPI; the other resolutions scale them down to whole pixels.
  constexpr int kGauche = 2;
  constexpr int kDroite = 4;
  constexpr int kHaut = 3;
  constexpr int kBas = 3;
  auto echelle = [ADpi](int AValeur) { return AValeur * ADpi / 96; };
  return TMetriquesElementMenu{echelle(kGauche), echelle(kDroite), echelle(kHaut), echelle(kBas),
                               GetSystemMetricsForDpi(SM_CYMENUCHECK, ADpi)};
}

TBitmap& TMenuItem::Bitmap() {
  if (!FBitmap) FBitmap = std::make_shared<TBitmap>();
  return *FBitmap;
}

namespace {

// One level of a menu on the screen: the top of a popup menu or a sub-menu,
// with the item each of its actions stands for.
class TMenuQt final : public QMenu {
public:
  TMenuQt(TMenu& AMenu, QWidget* AParent) : QMenu(AParent), FMenu(AMenu) {}

  TMenu& Menu() const { return FMenu; }
  // nullptr for an action of no item, or of an item freed since.
  TMenuItem* Element(const QAction* AAction) const {
    auto it = FElements.find(AAction);
    return it == FElements.end() || it->second.Vivant.expired() ? nullptr : it->second.Element;
  }
  void Lier(const QAction* AAction, TMenuItem& AItem) { FElements[AAction] = Lien{&AItem, AItem.JetonVie()}; }
  // Empties the level: its actions, its sub-menus.
  void Vider() {
    FElements.clear();
    clear();
    for (TMenuQt* sous : findChildren<TMenuQt*>(Qt::FindDirectChildrenOnly)) delete sous;
  }
  template <class F>
  void PourChaqueLien(F AF) {
    for (auto& [action, lien] : FElements)
      if (!lien.Vivant.expired()) AF(const_cast<QAction*>(action), *lien.Element);
    for (TMenuQt* sous : findChildren<TMenuQt*>(Qt::FindDirectChildrenOnly)) sous->PourChaqueLien(AF);
  }
  // The action the toolkit measures or paints: it prepares the action's
  // style option just before.
  const QAction* ActionCourante() const { return FActionCourante; }

protected:
  void initStyleOption(QStyleOptionMenuItem* AOption, const QAction* AAction) const override {
    FActionCourante = AAction;
    QMenu::initStyleOption(AOption, AAction);
  }

private:
  struct Lien {
    TMenuItem* Element;
    std::weak_ptr<const bool> Vivant;
  };
  TMenu& FMenu;
  std::unordered_map<const QAction*, Lien> FElements;
  mutable const QAction* FActionCourante = nullptr;
};

// The owner-drawn item the toolkit is about to measure or paint, if it is one.
TMenuItem* ElementDessine(const QWidget* AWidget) {
  const auto* menu = dynamic_cast<const TMenuQt*>(AWidget);
  if (!menu || !menu->Menu().OwnerDraw()) return nullptr;
  TMenuItem* element = menu->Element(menu->ActionCourante());
  return element && element->OnAdvancedDrawItem ? element : nullptr;
}

// The toolkit's style with the owner-drawn items left to their handlers.
class TStyleMenus final : public QProxyStyle {
public:
  TStyleMenus() : QProxyStyle(QApplication::style()->name()) {}

  QSize sizeFromContents(ContentsType AType, const QStyleOption* AOption, const QSize& ATaille,
                         const QWidget* AWidget) const override {
    if (AType == CT_MenuItem)
      if (TMenuItem* element = ElementDessine(AWidget)) {
        QSize taille = Mesurer(*element, AWidget->logicalDpiY());
        // The menu keeps room for a sub-menu's arrow after what the item asks.
        if (OuvreSousMenu(*AOption)) taille.rwidth() += MetriquesElementMenu(AWidget->logicalDpiY()).CoteCoche;
        return taille;
      }
    return QProxyStyle::sizeFromContents(AType, AOption, ATaille, AWidget);
  }

  void drawControl(ControlElement AElement, const QStyleOption* AOption, QPainter* APeintre,
                   const QWidget* AWidget) const override {
    if (AElement == CE_MenuItem)
      if (TMenuItem* element = ElementDessine(AWidget)) {
        Peindre(*element, *AOption, *APeintre, *AWidget);
        return;
      }
    QProxyStyle::drawControl(AElement, AOption, APeintre, AWidget);
  }

private:
  // As the menu measures an item it draws itself: the check mark's column,
  // the caption and the shortcut, within the item's margins; then the item's
  // own handler.
  QSize Mesurer(TMenuItem& AElement, int ADpi) const {
    const TMetriquesElementMenu m = MetriquesElementMenu(ADpi);
    TCanvas& canvas = FMesure.Canvas();
    canvas.Font().SetPixelsPerInch(ADpi);
    int largeur = 0;
    int hauteur = 0;
    if (AElement.IsLine()) {
      hauteur = (m.CoteCoche + m.cyTop + m.cyBottom) / 2;
    } else {
      largeur = m.cxLeft + m.CoteCoche + m.cxRight + canvas.TextWidth(StripHotkey(AElement.Caption()));
      if (AElement.ShortCut() != scNone) largeur += m.CoteCoche + canvas.TextWidth(ShortCutToText(AElement.ShortCut()));
      hauteur = std::max(canvas.TextHeight(u"Ag"), m.CoteCoche) + m.cyTop + m.cyBottom;
    }
    if (AElement.OnMeasureItem) AElement.OnMeasureItem(AElement, canvas, largeur, hauteur);
    return QSize(std::max(largeur, 0), std::max(hauteur, 0));
  }

  void Peindre(TMenuItem& AElement, const QStyleOption& AOption, QPainter& APeintre, const QWidget& AWidget) const {
    TOwnerDrawState etat;
    const bool choisi = AOption.state & State_Selected;
    const bool actif = AOption.state & State_Enabled;
    if (choisi) etat.Inclure(odSelected);
    if (!actif) {
      etat.Inclure(odDisabled);
      etat.Inclure(odGrayed);
    }
    if (AElement.Checked()) etat.Inclure(odChecked);
    if (AElement.Default()) etat.Inclure(odDefault);
    const QRect r = AOption.rect;
    APeintre.save();
    {
      TPeintreQt peintre{APeintre};
      const QRect zone = AWidget.rect();
      TCanvasQt canvas(peintre, Rect(zone.left(), zone.top(), zone.right() + 1, zone.bottom() + 1),
                       AWidget.logicalDpiY());
      // What the handler finds on the canvas: the colours of the item's state.
      canvas.Brush().SetColor(choisi ? clHighlight : clWindow);
      canvas.Font().SetColor(!actif ? clGrayText : choisi ? clHighlightText : clWindowText);
      if (AElement.Default()) canvas.Font().SetStyle(TFontStyles{fsBold});
      canvas.IntersectClipRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
      AElement.OnAdvancedDrawItem(AElement, canvas, Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), etat);
    }
    APeintre.restore();
    // The item draws its content; the menu still draws the arrow of a
    // sub-menu, in the colour of the item's text.
    if (OuvreSousMenu(AOption))
      PeindreFleche(APeintre, r, MetriquesElementMenu(AWidget.logicalDpiY()).CoteCoche,
                    CouleurQt(!actif   ? clGrayText
                              : choisi ? clHighlightText
                                       : clWindowText));
  }

  static bool OuvreSousMenu(const QStyleOption& AOption) {
    const auto* option = qstyleoption_cast<const QStyleOptionMenuItem*>(&AOption);
    return option && option->menuItemType == QStyleOptionMenuItem::SubMenu;
  }

  // A triangle pointing right, centred in the last ACote pixels of the item.
  static void PeindreFleche(QPainter& APeintre, const QRect& AElement, int ACote, const QColor& ACouleur) {
    const int hauteur = std::max(3, ACote / 2) | 1;
    const int gauche = AElement.right() + 1 - ACote + (ACote - hauteur / 2) / 2;
    const int haut = AElement.top() + (AElement.height() - hauteur) / 2;
    APeintre.save();
    APeintre.setRenderHint(QPainter::Antialiasing, false);
    APeintre.setPen(Qt::NoPen);
    APeintre.setBrush(ACouleur);
    const QPoint pointe[] = {QPoint(gauche, haut), QPoint(gauche + hauteur / 2, haut + hauteur / 2),
                             QPoint(gauche, haut + hauteur - 1)};
    APeintre.drawPolygon(pointe, 3);
    APeintre.restore();
  }

  mutable TBitmap FMesure;
};

// Whether the items under AParent get accelerators of their own.
bool AcceleratursAutomatiques(const TMenuItem& AParent, const TMenu& AMenu) {
  for (const TMenuItem* e = &AParent; e; e = e->Parent()) {
    if (e->AutoHotkeys() == maAutomatic) return true;
    if (e->AutoHotkeys() == maManual) return false;
  }
  return AMenu.AutoHotkeys() != maManual;
}

// The character after a single "&", folded; 0 when none.
char16_t Accelerateur(StringView ACaption) {
  for (size_t i = 0; i + 1 < ACaption.size(); ++i)
    if (ACaption[i] == u'&') {
      if (ACaption[i + 1] != u'&') return MinusculesInvariant(ACaption.substr(i + 1, 1))[0];
      ++i;
    }
  return 0;
}

// The captions shown, with an accelerator given to the items without one
// (the first letter or digit no sibling uses) when the menu says so.
std::vector<String> Libelles(const std::vector<TMenuItem*>& AElements, bool AAutomatique) {
  std::vector<String> libelles;
  std::vector<char16_t> pris;
  for (const TMenuItem* e : AElements) {
    libelles.push_back(e->Caption());
    if (char16_t a = Accelerateur(e->Caption())) pris.push_back(a);
  }
  if (!AAutomatique) return libelles;
  for (String& libelle : libelles) {
    if (Accelerateur(libelle) || libelle == u"-") continue;
    for (size_t i = 0; i < libelle.size(); ++i) {
      const char16_t c = libelle[i];
      if (c == u'&' || !(std::iswalnum(static_cast<wint_t>(c)))) continue;
      const char16_t plie = MinusculesInvariant(libelle.substr(i, 1))[0];
      if (std::find(pris.begin(), pris.end(), plie) != pris.end()) continue;
      pris.push_back(plie);
      libelle.insert(i, 1, u'&');
      break;
    }
  }
  return libelles;
}

QString TexteQt(StringView ATexte) { return QString::fromUtf16(ATexte.data(), static_cast<qsizetype>(ATexte.size())); }

// The command of AAction runs from the loop once the menu has closed, never
// inside the toolkit's menu handling, and an exception it lets out goes to
// the application's handler, not through the toolkit's frames; an item or
// menu freed by then runs nothing.
void RelierClic(QAction& AAction, QObject& AContexte, TMenuItem& AElement, TMenu& AMenu) {
  QObject::connect(&AAction, &QAction::triggered, &AContexte,
                   [element = &AElement, vivant = AElement.JetonVie(), menuVivant = AMenu.JetonVie()] {
                     TApplication* application = Application();
                     if (!application) return;
                     application->Boucle().Poster([element, vivant, menuVivant] {
                       if (vivant.expired() || menuVivant.expired()) return;
                       ExecuterGarde([element] { element->Click(); });
                     });
                   });
}

class TBarreMenusQt;

class TPresentateurMenusEcran final : public IPresentateurMenus {
public:
  TPresentateurMenusEcran() { DefinirPresentateurMenus(this); }
  ~TPresentateurMenusEcran() override;

  void Popup(TPopupMenu& AMenu, int AX, int AY) override {
    TApplication* application = Application();
    if (!application) return;
    TMenuQt& menu = Obtenir(AMenu);
    // A menu already shown is not shown a second time from inside its own run.
    if (menu.isVisible()) return;
    Construire(menu, AMenu.Items(), AMenu);
    if (menu.actions().isEmpty()) return;
    const QPointer<QMenu> garde(&menu);
    menu.popup(QPoint(AX, AY));
    // The menu runs in a nested turn of our loop: tasks and timers go on,
    // and what it posts (the chosen command) runs once it has returned.
    // The menu may be freed meanwhile (its window goes with it).
    for (;;) {
      try {
        application->Boucle().ExecuterJusqua([&garde] { return garde.isNull() || !garde->isVisible(); });
        return;
      } catch (...) {
        application->HandleException(std::current_exception());
      }
    }
  }

  bool MenuOuvert() const override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && qobject_cast<QMenu*>(w)) return true;
    return false;
  }

  void FermerMenus() override {
    std::vector<QPointer<QWidget>> ouverts;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && qobject_cast<QMenu*>(w)) ouverts.emplace_back(w);
    for (const QPointer<QWidget>& w : ouverts)
      if (w) w->hide();
  }

  void MenuModifie(TMenu& AMenu) override {
    ModifierBarres(AMenu);
    if (FConstruction) return;
    auto it = FMenus.find(&AMenu);
    if (it == FMenus.end() || !it->second->isVisible()) return;
    // An open menu shows the new states at once; its items are rebuilt at
    // the next popup.
    it->second->PourChaqueLien([](QAction* AAction, TMenuItem& AElement) {
      if (AAction->isSeparator()) return;
      AAction->setEnabled(AElement.Enabled());
      AAction->setChecked(AElement.Checked());
      AAction->setVisible(AElement.Visible());
    });
  }

  void MenuLibere(TMenu& AMenu) override {
    LibererBarres(AMenu);
    auto it = FMenus.find(&AMenu);
    if (it == FMenus.end()) return;
    std::unique_ptr<TMenuQt> menu = std::move(it->second);
    FMenus.erase(it);
    menu->hide();
  }

  uintptr_t Handle(TMenu& AMenu) override { return reinterpret_cast<uintptr_t>(&Obtenir(AMenu)); }

  // The windows' menu bars, each registered while it lives.
  void AjouterBarre(TBarreMenusQt& ABarre) { FBarres.push_back(&ABarre); }
  void RetirerBarre(TBarreMenusQt& ABarre) { std::erase(FBarres, &ABarre); }
  // A sub-menu of a bar as it opens: the level's entries from its items.
  void ConstruireSousMenu(TMenuQt& ANiveau, TMenuItem& AParent, TMenu& AMenu) { Construire(ANiveau, AParent, AMenu); }
  TStyleMenus& Style() { return FStyle; }

private:
  void ModifierBarres(TMenu& AMenu);
  void LibererBarres(TMenu& AMenu);

  TMenuQt& Obtenir(TMenu& AMenu) {
    std::unique_ptr<TMenuQt>& menu = FMenus[&AMenu];
    if (!menu) {
      menu = std::make_unique<TMenuQt>(AMenu, nullptr);
      menu->setStyle(&FStyle);
    }
    return *menu;
  }

  // The level's entries from the items as they are now.
  void Construire(TMenuQt& ANiveau, TMenuItem& AParent, TMenu& AMenu) {
    FConstruction = true;
    struct Fin {
      bool& Drapeau;
      ~Fin() { Drapeau = false; }
    } fin{FConstruction};
    ANiveau.Vider();
    // The update pass of a menu that opens: each item's action says what it
    // shows now (a handler may change the items: they are counted again).
    for (int i = 0; i < AParent.Count(); ++i) AParent.Items(i)->InitiateAction();
    AParent.RethinkLines();
    std::vector<TMenuItem*> visibles;
    for (int i = 0; i < AParent.Count(); ++i)
      if (AParent.Items(i)->Visible()) visibles.push_back(AParent.Items(i));
    const std::vector<String> libelles = Libelles(visibles, AcceleratursAutomatiques(AParent, AMenu));
    TCustomImageList* images = AParent.SubMenuImages() ? AParent.SubMenuImages() : AMenu.Images();
    for (size_t i = 0; i < visibles.size(); ++i) {
      TMenuItem& element = *visibles[i];
      if (element.IsLine()) {
        ANiveau.Lier(ANiveau.addSeparator(), element);
        continue;
      }
      QString texte = TexteQt(libelles[i]);
      if (element.ShortCut() != scNone) texte += QLatin1Char('\t') + TexteQt(ShortCutToText(element.ShortCut()));
      auto* action = new QAction(texte, &ANiveau);
      action->setEnabled(element.Enabled());
      action->setCheckable(element.Checked() || element.RadioItem());
      action->setChecked(element.Checked());
      if (element.Default()) {
        QFont gras = action->font();
        gras.setBold(true);
        action->setFont(gras);
      }
      if (images && element.ImageIndex() >= 0 && element.ImageIndex() < images->Count()) {
        action->setIcon(QIcon(QPixmap::fromImage(AccesImagesListe::Image(*images, element.ImageIndex(), true))));
      } else if (element.HasBitmap() && !element.Bitmap().Empty()) {
        action->setIcon(QIcon(QPixmap::fromImage(ImageQt(element.Bitmap()))));
      }
      ANiveau.addAction(action);
      ANiveau.Lier(action, element);
      if (element.Count() > 0) {
        auto* sous = new TMenuQt(AMenu, &ANiveau);
        sous->setStyle(&FStyle);
        Construire(*sous, element, AMenu);
        action->setMenu(sous);
        FConstruction = true;
        continue;
      }
      RelierClic(*action, ANiveau, element, AMenu);
    }
  }

  TStyleMenus FStyle;
  std::unordered_map<TMenu*, std::unique_ptr<TMenuQt>> FMenus;
  std::vector<TBarreMenusQt*> FBarres;
  bool FConstruction = false;
};

// A window's menu bar: the bar items of its main menu (its own and the
// merged menu's, by group index), the visible ones, with accelerators as the
// popups give them. The entries follow the menu: states at once, the entries
// themselves at the loop's next turn, or once the bar's open menu has
// closed; a sub-menu is made from its items each time it opens, after their
// actions' update. The bar spans the top of its window and says when the
// height it takes changes.
class TBarreMenusQt final : public QMenuBar {
public:
  TBarreMenusQt(TPresentateurMenusEcran& APresentateur, TMainMenu& AMenu, QWidget& AFenetre,
                std::function<void()> AHauteurChangee)
      : QMenuBar(&AFenetre),
        FPresentateur(&APresentateur),
        FMenu(&AMenu),
        FMenuVivant(AMenu.JetonVie()),
        FHauteurChangee(std::move(AHauteurChangee)) {
    // The bar stays in the window on every desktop: the items run our way.
    setNativeMenuBar(false);
    APresentateur.AjouterBarre(*this);
    AFenetre.installEventFilter(this);
    Reconstruire();
    show();
  }
  ~TBarreMenusQt() override {
    if (FPresentateur) FPresentateur->RetirerBarre(*this);
  }

  TMainMenu* Menu() const { return FMenuVivant.expired() ? nullptr : FMenu; }
  // The menu even while it is being freed (its token already expired).
  const TMenu* MenuMontre() const { return FMenu; }
  int Hauteur() const { return Menu() ? FHauteur : 0; }
  void PresentateurParti() { FPresentateur = nullptr; }

  // Something the menu shows changed: AEnPlace, the states of the entries
  // shown are set at once.
  void MenuModifie(bool AEnPlace) {
    if (AEnPlace) MettreAJourEtats();
    DemanderReconstruction();
  }

  // The menu is being freed: the bar shows nothing from now on.
  void MenuLibere() {
    FMenu = nullptr;
    Vider();
    hide();
    Placer();
  }

protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    if (AObjet == parent() && AEvenement->type() == QEvent::Resize) Placer();
    return QMenuBar::eventFilter(AObjet, AEvenement);
  }

private:
  struct Entree {
    QAction* Action;
    TMenuQt* SousMenu;  // nullptr for a command of the bar itself
    TMenuItem* Element;
    std::weak_ptr<const bool> Vivant;
    QString Texte;
  };

  bool SousMenuOuvert() const {
    for (const Entree& e : FEntrees)
      if (e.SousMenu && e.SousMenu->isVisible()) return true;
    return false;
  }

  void MettreAJourEtats() {
    for (const Entree& e : FEntrees) {
      if (e.Vivant.expired()) continue;
      e.Action->setEnabled(e.Element->Enabled());
      if (!e.SousMenu || !e.SousMenu->isVisible()) continue;
      e.SousMenu->PourChaqueLien([](QAction* AAction, TMenuItem& AElement) {
        if (AAction->isSeparator()) return;
        AAction->setEnabled(AElement.Enabled());
        AAction->setChecked(AElement.Checked());
        AAction->setVisible(AElement.Visible());
      });
    }
  }

  // Many changes in a row (a merge adds dozens of items) rebuild once.
  void DemanderReconstruction() {
    if (FReconstructionDemandee) return;
    FReconstructionDemandee = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          FReconstructionDemandee = false;
          // An open menu is never taken from under the user: its close asks again.
          if (SousMenuOuvert()) {
            FReconstructionEnAttente = true;
            return;
          }
          Reconstruire();
        },
        Qt::QueuedConnection);
  }

  void Vider() {
    clear();
    for (Entree& e : FEntrees) delete e.SousMenu;
    FEntrees.clear();
  }

  void Reconstruire() {
    FReconstructionEnAttente = false;
    TMainMenu* menu = Menu();
    if (!menu) return;
    std::vector<TMenuItem*> visibles;
    for (TMenuItem* element : menu->ElementsBarre())
      if (element->Visible()) visibles.push_back(element);
    const std::vector<String> libelles = Libelles(visibles, AcceleratursAutomatiques(menu->Items(), *menu));
    // The same entries as shown: only their states move (an idle update
    // would otherwise rebuild the bar under the cursor each time).
    bool memes = visibles.size() == FEntrees.size();
    for (size_t i = 0; memes && i < visibles.size(); ++i) {
      const Entree& e = FEntrees[i];
      memes = e.Element == visibles[i] && !e.Vivant.expired() && e.Texte == TexteQt(libelles[i]) &&
              (e.SousMenu != nullptr) == (visibles[i]->Count() > 0);
    }
    if (memes) {
      MettreAJourEtats();
      return;
    }
    Vider();
    for (size_t i = 0; i < visibles.size(); ++i) {
      TMenuItem& element = *visibles[i];
      Entree e{nullptr, nullptr, &element, element.JetonVie(), TexteQt(libelles[i])};
      if (element.IsLine()) {
        // A line between menus of the bar (a merge makes them): the style's
        // separator, never a command.
        e.Action = addSeparator();
      } else if (element.Count() > 0) {
        e.SousMenu = new TMenuQt(*menu, this);
        e.SousMenu->setStyle(&FPresentateur->Style());
        e.SousMenu->setTitle(e.Texte);
        e.Action = addMenu(e.SousMenu);
        QObject::connect(e.SousMenu, &QMenu::aboutToShow, this,
                         [this, sous = e.SousMenu, element = &element, vivant = element.JetonVie()] {
                           TMainMenu* m = Menu();
                           if (!m || vivant.expired() || !FPresentateur) return;
                           ExecuterGarde([&] { FPresentateur->ConstruireSousMenu(*sous, *element, *m); });
                         });
        QObject::connect(e.SousMenu, &QMenu::aboutToHide, this, [this] {
          if (FReconstructionEnAttente) DemanderReconstruction();
        });
      } else {
        e.Action = addAction(e.Texte);
        RelierClic(*e.Action, *this, element, *menu);
      }
      e.Action->setEnabled(element.Enabled());
      FEntrees.push_back(std::move(e));
    }
    Placer();
  }

  // Across the top of the window, as high as its entries need at that width.
  void Placer() {
    auto* fenetre = parentWidget();
    if (!fenetre) return;
    int hauteur = 0;
    if (Menu()) {
      hauteur = std::max(heightForWidth(fenetre->width()), sizeHint().height());
      setGeometry(0, 0, fenetre->width(), hauteur);
      raise();
    }
    if (hauteur == FHauteur) return;
    FHauteur = hauteur;
    if (FHauteurChangee) FHauteurChangee();
  }

  TPresentateurMenusEcran* FPresentateur;
  TMainMenu* FMenu;
  std::weak_ptr<const bool> FMenuVivant;
  std::function<void()> FHauteurChangee;
  std::vector<Entree> FEntrees;
  int FHauteur = 0;
  bool FReconstructionDemandee = false;
  bool FReconstructionEnAttente = false;
};

TPresentateurMenusEcran::~TPresentateurMenusEcran() {
  if (PresentateurMenus() == this) DefinirPresentateurMenus(nullptr);
  for (TBarreMenusQt* barre : FBarres) barre->PresentateurParti();
  FMenus.clear();
}

void TPresentateurMenusEcran::ModifierBarres(TMenu& AMenu) {
  for (TBarreMenusQt* barre : std::vector<TBarreMenusQt*>(FBarres))
    if (barre->Menu() == &AMenu) barre->MenuModifie(!FConstruction);
}

void TPresentateurMenusEcran::LibererBarres(TMenu& AMenu) {
  for (TBarreMenusQt* barre : std::vector<TBarreMenusQt*>(FBarres))
    if (barre->MenuMontre() == &AMenu) barre->MenuLibere();
}

}  // namespace

std::unique_ptr<IPresentateurMenus> CreerPresentateurMenusEcran() {
  return std::make_unique<TPresentateurMenusEcran>();
}

QMenuBar* CreerBarreMenus(QWidget& AFenetre, TMainMenu& AMenu, std::function<void()> AHauteurChangee) {
  auto* presentateur = dynamic_cast<TPresentateurMenusEcran*>(PresentateurMenus());
  if (!presentateur) return nullptr;
  return new TBarreMenusQt(*presentateur, AMenu, AFenetre, std::move(AHauteurChangee));
}

int HauteurBarreMenus(const QMenuBar* ABarre) {
  const auto* barre = dynamic_cast<const TBarreMenusQt*>(ABarre);
  return barre ? barre->Hauteur() : 0;
}

}  // namespace orv

// The strip of flat tabs the main window shows for the sectors of the selected server: one tab
// per visible display object of a collection, full captions or short ones when the full ones do
// not fit, the other tabs shrunk in proportion when even the short ones do not. A click on a tab
// activates its object after asking the owner; resting on a tab that has pages opens them as a
// drop-down menu, at once when another tab's menu closed less than 1.5 s before, so that the strip
// behaves like a menu bar. The administered entities drive it through IControleAffichage; the
// application shell derives its own strip and tab classes for their painting and sizing.
// GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/affichage/ControleAffichage.h"
#include "foundation/affichage/GroupesOngletsAffichages.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Panel.h"
#include "ui/skin/InfosDebug.h"

namespace orv {

class TGraphicTab;
class TKBControleCollectionAffichage;
class TPopupMenu;
class TMenuItem;

using TNotifyActionObjetAffichage = std::function<void(TComponent& ASender, TObjetAffichage& AObjetAffichage)>;
// AActiver starts false; true lets the page be activated.
using TNotifyQueryActionObjetAffichage =
    std::function<void(TComponent& ASender, TObjetAffichage& AObjetAffichage, bool& AActiver)>;

enum TOrientationGraphicTab : uint8_t { OGT_Horizontal, OGT_Vertical };

// The private message that hands a closed drop-down menu to the strip, which frees it: a menu is
// never freed inside its own popup call.
inline constexpr unsigned kMessageLibererMenuOnglet = 0x0900;

// Frees a tab as the component layer frees its controls.
struct TLibererOnglet {
  void operator()(TGraphicTab* AOnglet) const noexcept;
};
using PtrOnglet = std::unique_ptr<TGraphicTab, TLibererOnglet>;

// Makes the tab of a display object for a strip: the shell gives its own tab class this way.
using TClasseGraphicTab = std::function<PtrOnglet(TKBControleCollectionAffichage& ABande, TObjetAffichage& AObjet)>;

class TKBControleCollectionAffichage : public TCustomPanel, public IInfoDebug, public IControleAffichage {
public:
  enum TypeLook : uint8_t { lookMainForm, lookParam };

  // Own font, no style elements, grey background, 30 pixels high, no border, no collection.
  explicit TKBControleCollectionAffichage(TComponent* AOwner);
  ~TKBControleCollectionAffichage() override;

  // The collection shown, borrowed (nil: none). Rebuilds the tabs; when the strip is enabled and
  // the collection has no current object that is visible and active, its last visible object
  // becomes current, and the current tab is selected.
  void SetCollection(TCollectionAffichage* ACollection);
  TCollectionAffichage* Collection() const { return FCollection; }

  // Which side the tabs keep to: taLeftJustify (the default) or taRightJustify.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  TOrientationGraphicTab Orientation() const { return FOrientation; }
  void SetOrientation(TOrientationGraphicTab AValue) { FOrientation = AValue; }
  TypeLook Look() const { return FLook; }
  void SetLook(TypeLook AValue);
  // 0: full captions; 1: short captions (the full ones did not fit).
  uint8_t ModeLibelle() const { return FModeLibelle; }
  // The tab class; TGraphicTab by default. Takes effect at the next SetCollection.
  void SetClasseOnglet(TClasseGraphicTab AClasse);

  // The tabs in the reverse order of the collection (the last object's tab first).
  const std::vector<PtrOnglet>& Onglets() const { return FOnglets; }
  // The tab showing AObjet, nil when none.
  TGraphicTab* OngletDe(const TObjetAffichage* AObjet) const;
  // The first tab whose object has that identifier, compared as the collection compares them.
  TGraphicTab* OngletParIdentifiant(StringView AIdentifiant) const;
  // Shows the page at AAdresse ("onglet.page.sous-page"): the tab named by the first part, the
  // pages below it by the others (the current page of a level where a part names none). Answers
  // that tab, nil when none or when it already shows the current object and AForcer is false.
  TGraphicTab* SelectionnerParAdresse(StringView AAdresse, bool AForcer);

  virtual void ViderOnglets();
  virtual void MettreEnPage();
  // True without OnQueryPageActivate, else its answer.
  virtual bool PeutActiverPage(TGraphicTab& AOnglet);
  // Repaints the strip, then raises OnPageActivate for the tab's object.
  virtual void SelectionnerOnglet(TGraphicTab& AOnglet, bool AParClic);
  // After the caption mode changed; nothing here.
  virtual void ModeLibelleChange() {}
  // Without AGarderOnglets, the tabs follow the collection again (hidden objects lose theirs, new
  // visible ones get one); then the current object's tab is selected and the tabs laid out.
  void Rafraichir(bool AGarderOnglets) override;

  // IInfoDebug: nothing to describe.
  std::unique_ptr<TypeDicoDebug> InfosDebug(TypeDebugGeneriques) override { return nullptr; }

  // IControleAffichage, for the administered entities. The interfaces of a component: not
  // counted, the owner frees the strip.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  // Activates AObjet with its parents as a request of the program, then shows it.
  void SelectionnerOnglet(TObjetAffichage* AObjet) override;
  void SetActif(bool AActif) override { SetEnabled(AActif); }
  TObjetAffichage* AfficherAdresse(StringView AAdresse, bool AForcer) override;

  TNotifyQueryActionObjetAffichage OnQueryPageActivate;
  TNotifyActionObjetAffichage OnPageActivate;
  TNotifyActionObjetAffichage OnPageEnter;
  TNotifyActionObjetAffichage OnPageLeave;

protected:
  void Paint() override;
  void ChangeScale(int AM, int AD) override;
  void Resize() override;
  void EnabledChanged() override;
  void MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) override;

private:
  friend class TGraphicTab;
  PtrOnglet CreerOnglet(TObjetAffichage& AObjet);
  // The closed menu waits here for the posted message that frees it.
  void ConfierMenu(TPopupMenu& AMenu);

  TCollectionAffichage* FCollection = nullptr;
  std::vector<PtrOnglet> FOnglets;
  TClasseGraphicTab FClasseOnglet;
  TAlignment FAlignment = taLeftJustify;
  TOrientationGraphicTab FOrientation = OGT_Horizontal;
  TypeLook FLook = lookMainForm;
  uint8_t FModeLibelle = 0;
  struct MenuALiberer {
    TPopupMenu* Menu;
    std::weak_ptr<const bool> Vivant;  // the tab that owns it may free it first
  };
  std::vector<MenuALiberer> FMenusALiberer;
};

class TGraphicTab : public TGraphicControl {
public:
  // Placed on ABande, showing AObjet (borrowed); Tahoma 10, the object's caption.
  TGraphicTab(TKBControleCollectionAffichage& ABande, TObjetAffichage& AObjet);
  // Leaves the hover timer when it points here.
  ~TGraphicTab() override;

  TObjetAffichage& ObjetAffichage() const { return FObjetAffichage; }
  TKBControleCollectionAffichage& Bande() const { return FBande; }
  const String& Libelle() const { return FLibelle; }
  void SetLibelle(StringView ALibelle);
  bool SansPictogramme() const { return FSansPictogramme; }
  bool Survole() const { return FSurvole; }
  bool Reactivable() const { return FReactivable; }

  // Its object is the current object of its collection.
  bool EstCourant() const;
  // For the current tab, the width its caption takes in bold; for the others, the whole tab.
  // APoint in client coordinates, else in the strip's.
  bool ContientPoint(TPoint APoint, bool AClient = true) const;
  // max(40, the text's width in the tab font made bold + 2 x 6 pixels scaled to the screen).
  int LargeurTexte(StringView ATexte) const;
  // The caption of a mode: 0 the object's Libelle, 1 its LibelleCourt when not empty.
  String LibellePourMode(uint8_t AMode) const;

  virtual void DessinerLibelle();
  // The drop-down menu of the object's pages, owned by the tab; nil when it cannot be built.
  virtual TPopupMenu* CreerMenu();
  virtual bool EstReactivable() { return false; }
  // Whether the screen point is over this tab's menu; the strip's own test otherwise.
  virtual bool SourisSurMenu(TPoint) { return false; }
  virtual void DessinerSeparateur();
  virtual void DessinerFondCourant();
  virtual void DessinerFondSurvole();
  virtual void DessinerFondNormal();
  virtual void PreparerPolice();
  virtual TRect RectLibelle();
  virtual bool EstOngletStandard() { return true; }
  // The width the tab asks in a caption mode (its height when it shows a pictogram).
  virtual int LargeurPourMode(uint8_t AMode);

  // Opens the menu of pages when the tab has no pictogram and APoint (client) is inside it.
  void OuvrirMenu(TPoint APoint);

protected:
  void Paint() override;
  // A tab never asks its parent to realign: the strip places its tabs itself.
  void RequestAlign() override {}
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void DoContextPopup(TPoint AMousePos, bool& AHandled) override;
  void FontChanged() override;

private:
  friend class TKBControleCollectionAffichage;
  friend class TUTabTimer;
  void Cliquer();
  // The mouse left (or the menu closed with the cursor elsewhere).
  void SortieSouris();
  void AjouterElements(TMenuItem& AParent, TCollectionAffichage& APages);
  int MesurerTexte(StringView ATexte) const;

  TObjetAffichage& FObjetAffichage;
  TKBControleCollectionAffichage& FBande;
  bool FSansPictogramme;
  String FLibelle;
  bool FPresse = false;
  bool FSurvole = false;
  bool FReactivable = false;
  // The strip lays its tabs out at every resize and mouse move: the widths of the two captions
  // last measured are kept until the font changes.
  struct MesureTexte {
    String Texte;
    int Largeur = -1;
  };
  mutable MesureTexte FMesures[2];
  mutable int FProchaineMesure = 0;
};

// The hover timer shared by every strip: it follows the tab under the mouse and opens its menu.
// Made at the first mouse entry into a tab, freed with the program's early finalisers.
class TUTabTimer : public TTimer {
public:
  TUTabTimer();

  // The shared instance, made when needed; Existant answers nil before.
  static TUTabTimer& Obtenir();
  static TUTabTimer* Existant();
  static void Finaliser();
  // Stops the shared timer if there is one: no target, count back to 0.
  static void Arreter();

  TGraphicTab* Cible = nullptr;
  // When the last menu closed, on the console's clock in milliseconds; 0 until one closed.
  uint64_t HeureDerniereFermeture = 0;
  int Delai = 1500;
  int Ecoule = 0;

private:
  void Tick();
};

}  // namespace orv

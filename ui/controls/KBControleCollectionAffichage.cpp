/*
 * Keeps one tab for each visible object of a borrowed collection, lays the tabs out, paints them
 * and turns mouse actions into activations or drop-down menus. The tabs stand in reverse
 * collection order, which the layout and the separators rely on. Clicks and menu entries ask the
 * strip's owner, change the current object, then have the strip select its tab and notify. A
 * single timer, shared by the strips, holds the hovered tab and opens its menu after a delay, or
 * at once when another menu has just closed. A closed menu is handed to the strip and freed later
 * by a posted message, once its popup call has returned.
 */
#include "ui/controls/KBControleCollectionAffichage.h"

#include <algorithm>
#include <utility>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/FabriqueurAdresseCollection.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/InstanceGlobale.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Moniteurs.h"
#include "platform/vcl/ServicesApplication.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {

namespace {

constexpr TColor kCouleurOngletSurvole = 0xEDEDED;
constexpr TColor kCouleurOngletNormal = 0xDCDBD9;
constexpr TColor kCouleurSeparateurOnglets = 0xC5C5C5;
constexpr int kLargeurMinOnglet = 40;
constexpr unsigned kIntervalleSurvol = 100;
// The class name Windows gives to its popup menu windows; the hover timer recognises an open menu
// under the cursor by it.
constexpr char16_t kGenreFenetreMenu[] = u"#32768";
constexpr char16_t kOubliDescription[] = u" Oubli de la description !";

TInstanceGlobale<TUTabTimer> gTabTimer;

// The component layer's Creer (owned by AOwner), told apart from the object model's auto-free one.
template <class T>
T& CreerComposant(TComponent& AOwner) {
  // The type of the pointer picks the overload taking an owner; a plain call could not tell it
  // from the other Creer.
  T& (*creer)(TComponent&) = &Creer<T>;
  return creer(AOwner);
}

// Right and bottom edges are excluded, so a point on the border between two adjoining tabs belongs
// to just one: with tabs 0 to 40 and 40 to 90, x = 40 is in the second.
bool PointDans(const TRect& AR, TPoint AP) {
  return AP.X >= AR.Left && AP.X < AR.Right && AP.Y >= AR.Top && AP.Y < AR.Bottom;
}

}  // namespace

void TLibererOnglet::operator()(TGraphicTab* AOnglet) const noexcept { Liberer(AOnglet); }

// --- The shared hover timer ---

TUTabTimer::TUTabTimer() : TTimer(nullptr) {
  SetEnabled(false);
  SetInterval(kIntervalleSurvol);
  OnTimer = [this](TComponent&) { Tick(); };
}

// The finaliser is registered inside the factory, so this happens when an instance is made and not
// at each call.
TUTabTimer& TUTabTimer::Obtenir() {
  return gTabTimer.Obtenir([] {
    TClasseFinalisable::EnregistrerFinaliseur(cfFinalisationPrecoce, &TUTabTimer::Finaliser);
    return std::make_unique<TUTabTimer>();
  });
}

TUTabTimer* TUTabTimer::Existant() { return gTabTimer.Existante(); }

void TUTabTimer::Finaliser() { gTabTimer.Liberer(); }

// Goes through Existant so that stopping does not create a timer. HeureDerniereFermeture is left
// alone: the next tab needs it to know that a menu closed a moment ago.
void TUTabTimer::Arreter() {
  if (TUTabTimer* t = Existant()) {
    t->SetEnabled(false);
    t->Cible = nullptr;
    t->Ecoule = 0;
  }
}

// Runs at each interval while a tab is hovered. It decides between three outcomes: closing an open
// menu the mouse has moved away from, opening the target's menu, or telling the target that the
// mouse has left. The target is copied first because the calls below may clear Cible.
void TUTabTimer::Tick() {
  TGraphicTab* cible = Cible;
  // With the application in the background the timer stops, but Cible stays; the next mouse entry
  // into a tab starts it again.
  if (!cible || !Application() || !Application()->Active()) {
    SetEnabled(false);
    return;
  }
  // A pictogram tab has no menu, a pressed tab is in the middle of a click, and a tab being
  // destroyed must not be called. The timer keeps running for the pressed tab, which becomes
  // eligible again on release.
  if (!cible->FSansPictogramme || cible->FPresse || cible->ComponentState().Contient(csDestroying)) return;
  const TPoint curseur = Mouse().CursorPos();
  if (MenuOuvert()) {
    TKBControleCollectionAffichage& bande = cible->Bande();
    // The strip's own rectangle is tested too, since a tab can reach beyond the strip's edge,
    // where its hidden part must not count as hovered.
    const bool surOnglet = PointDans(bande.ClientRect(), bande.ScreenToClient(curseur)) &&
                           cible->ContientPoint(cible->ScreenToClient(curseur));
    if (surOnglet || cible->SourisSurMenu(curseur)) return;
    // Over the menu itself, the menu follows the mouse on its own; elsewhere it closes, as the
    // menu bar's menus do.
    const std::optional<TFenetrePremierNiveau> fenetre = FenetrePremierNiveauEn(curseur);
    if (!fenetre || fenetre->Genre != kGenreFenetreMenu) FermerMenus();
    return;
  }
  if (cible->ContientPoint(cible->ScreenToClient(curseur))) {
    // Zero means that no menu has closed yet, so the first one waits the full delay. Afterwards, a
    // menu closed at 10000 and a tick at 11000 give 1000, below 1500, and the menu opens without
    // waiting.
    const bool fermetureRecente =
        HeureDerniereFermeture != 0 && LireTickCount() - HeureDerniereFermeture < static_cast<uint64_t>(Delai);
    // Ecoule grows by the interval, 100 at a time, reaches 1500 on the fifteenth tick and opens
    // the menu on the sixteenth. The test is an equality, so Delai must remain a multiple of the
    // interval or the count steps over it.
    if (fermetureRecente || Ecoule == Delai)
      cible->OuvrirMenu(cible->ScreenToClient(curseur));
    else
      Ecoule += static_cast<int>(Interval());
  } else {
    // Catches a departure for which the tab received no mouse-leave call, or one it ignored
    // because a menu was open.
    cible->SortieSouris();
  }
}

// --- The strip ---

TKBControleCollectionAffichage::TKBControleCollectionAffichage(TComponent* AOwner) : TCustomPanel(AOwner) {
  SetParentFont(false);
  SetStyleElements(TStyleElements{});
  FClasseOnglet = [](TKBControleCollectionAffichage& ABande, TObjetAffichage& AObjet) {
    return PtrOnglet(new TGraphicTab(ABande, AObjet));
  };
  SetParentBackground(false);
  SetColor(GetCouleurFondGris());
  SetHeight(30);
  SetBevelOuter(bvNone);
  SetShowCaption(false);
}

// ViderOnglets is virtual, but when called from a destructor it runs this class's version: an
// override in a derived strip is not reached here.
TKBControleCollectionAffichage::~TKBControleCollectionAffichage() {
  // The tabs go while the strip is whole: they look at it when they leave the hover timer.
  ViderOnglets();
}

void TKBControleCollectionAffichage::SetClasseOnglet(TClasseGraphicTab AClasse) { FClasseOnglet = std::move(AClasse); }

PtrOnglet TKBControleCollectionAffichage::CreerOnglet(TObjetAffichage& AObjet) {
  PtrOnglet onglet = FClasseOnglet(*this, AObjet);
  // What the tab's class answers, asked once it is whole.
  onglet->FReactivable = onglet->EstReactivable();
  // A first width from the full caption, which MettreEnPage replaces when it places the tabs.
  if (FOrientation == OGT_Horizontal) onglet->SetWidth(std::max(kLargeurMinOnglet, onglet->LargeurPourMode(0)));
  return onglet;
}

// The timer and the old tabs go before the new collection is read, as both may still refer to
// objects of the previous one. A nil collection leaves the strip empty.
void TKBControleCollectionAffichage::SetCollection(TCollectionAffichage* ACollection) {
  FCollection = ACollection;
  TUTabTimer::Arreter();
  ViderOnglets();
  if (!FCollection) return;
  const TObjetAffichage* courant = FCollection->ObjetAffichageCourant();
  const bool courantRequis = Enabled() && (!courant || !courant->Visible || !courant->Actif);
  TGraphicTab* ongletCourant = nullptr;
  // Walked backwards, which gives FOnglets its reverse order; MettreEnPage and the separator test
  // in TGraphicTab::Paint count on it.
  for (int32_t i = FCollection->Nombre() - 1; i >= 0; --i) {
    TObjetAffichage* objet = FCollection->GetItemFromIndex(i);
    if (!objet->Visible) continue;
    FOnglets.push_back(CreerOnglet(*objet));
    // The last visible object, the first met.
    if (courantRequis && FOnglets.size() == 1) FCollection->SetObjetAffichageCourant(objet);
    // Asked after the current object may have been set just above, so that a newly chosen object
    // is recognised as well.
    if (objet->EstCourant()) ongletCourant = FOnglets.back().get();
  }
  MettreEnPage();
  if (ongletCourant && Enabled()) SelectionnerOnglet(*ongletCourant, true);
}

void TKBControleCollectionAffichage::SetAlignment(TAlignment AValue) {
  FAlignment = AValue;
  MettreEnPage();
}

void TKBControleCollectionAffichage::SetLook(TypeLook AValue) {
  FLook = AValue;
  MettreEnPage();
  Invalidate();
  for (const PtrOnglet& onglet : FOnglets) onglet->Invalidate();
}

void TKBControleCollectionAffichage::ViderOnglets() { FOnglets.clear(); }

// Chooses the caption mode, then places the tabs. It has to run again whenever the size, the tabs,
// their captions or the current tab change, since the current one is exempt from shrinking.
void TKBControleCollectionAffichage::MettreEnPage() {
  if (ComponentState().Contient(csDesigning) || FOnglets.empty()) return;
  const int disponible = FOrientation == OGT_Horizontal ? Width() : Height();
  // Short captions are the fallback when neither mode fits. The comparison is strict: in 300
  // pixels, three tabs of 120 ask 360 and fail, the short ones at 80 ask 240 and are taken,
  // whereas a sum of exactly 300 would count as not fitting.
  uint8_t mode = 1;
  for (uint8_t essai = 0; essai <= 1; ++essai) {
    int somme = 0;
    for (const PtrOnglet& onglet : FOnglets) somme += onglet->LargeurPourMode(essai);
    if (somme < disponible) {
      mode = essai;
      break;
    }
  }
  const bool modeChange = mode != FModeLibelle;
  FModeLibelle = mode;

  if (FOrientation == OGT_Horizontal) {
    std::vector<int> largeurs;
    largeurs.reserve(FOnglets.size());
    int total = 0;
    int courante = 0;
    for (const PtrOnglet& onglet : FOnglets) {
      onglet->SetLibelle(onglet->LibellePourMode(mode));
      const int l =
          onglet->FSansPictogramme ? std::max(kLargeurMinOnglet, onglet->LargeurPourMode(mode)) : onglet->Height();
      // Kept by index, parallel to FOnglets, so that the shrinking below can correct the widths
      // before any tab is moved.
      largeurs.push_back(l);
      total += l;
      if (onglet->EstCourant()) courante = l;
    }
    // In a strip of 500 with a current tab of 200 and two others of 200, the ratio is (500 - 200)
    // / (600 - 200) = 0.75: the others get 150 each and the row fills 500. Fractions are dropped,
    // so rounding cannot push the row past the edge.
    if (total > Width()) {
      // The current tab keeps its width; the others share what is left in proportion.
      const double ratio =
          total - courante > 0 ? static_cast<double>(Width() - courante) / static_cast<double>(total - courante) : 1.0;
      for (size_t i = 0; i < FOnglets.size(); ++i)
        if (!FOnglets[i]->EstCourant()) largeurs[i] = static_cast<int>(largeurs[i] * ratio);
    }
    if (FAlignment == taRightJustify) {
      // The list runs from the last object: placed from the right edge, it reads in collection order.
      int x = Width();
      for (size_t i = 0; i < FOnglets.size(); ++i) {
        x -= largeurs[i];
        FOnglets[i]->SetBounds(x, FOnglets[i]->Top(), largeurs[i], Height());
      }
    } else {
      int x = 0;
      // Starts from the end of the vector, the first object of the collection, so that the
      // left-aligned row also reads in collection order.
      for (size_t i = FOnglets.size(); i-- > 0;) {
        FOnglets[i]->SetBounds(x, FOnglets[i]->Top(), largeurs[i], Height());
        x += largeurs[i];
      }
    }
  } else {
    // In a vertical strip the tabs are stacked from the top in collection order. LargeurPourMode
    // then supplies the height, and nothing is shrunk when the stack is taller than the strip.
    int y = 0;
    for (size_t i = FOnglets.size(); i-- > 0;) {
      TGraphicTab& onglet = *FOnglets[i];
      onglet.SetLibelle(onglet.LibellePourMode(mode));
      const int h = std::max(kLargeurMinOnglet, onglet.LargeurPourMode(mode));
      onglet.SetBounds(onglet.Left(), y, onglet.Width(), h);
      y += h;
    }
  }
  // Raised last, so that an override finds the tabs already placed and captioned.
  if (modeChange) ModeLibelleChange();
}

bool TKBControleCollectionAffichage::PeutActiverPage(TGraphicTab& AOnglet) {
  if (!OnQueryPageActivate) return true;
  // Starts as a refusal: a handler that leaves the flag untouched blocks the activation.
  bool activer = false;
  OnQueryPageActivate(*this, AOnglet.ObjetAffichage(), activer);
  return activer;
}

// Does not change the current object: callers do that first. All the tabs are repainted because
// the one that was current loses its colour and bold caption. The second argument is unused here
// but reaches overrides.
void TKBControleCollectionAffichage::SelectionnerOnglet(TGraphicTab& AOnglet, bool) {
  Invalidate();
  for (const PtrOnglet& onglet : FOnglets) onglet->Invalidate();
  if (OnPageActivate) OnPageActivate(*this, AOnglet.ObjetAffichage());
}

void TKBControleCollectionAffichage::Rafraichir(bool AGarderOnglets) {
  if (!FCollection) return;
  if (!AGarderOnglets) {
    // The old tabs are set aside and those still needed are moved back, so a tab whose object
    // stays visible keeps its identity and its state, hover included.
    std::vector<PtrOnglet> anciens = std::move(FOnglets);
    FOnglets.clear();
    for (int32_t i = FCollection->Nombre() - 1; i >= 0; --i) {
      TObjetAffichage* objet = FCollection->GetItemFromIndex(i);
      if (!objet->Visible) continue;
      auto existant = std::find_if(anciens.begin(), anciens.end(),
                                   [objet](const PtrOnglet& AOnglet) { return &AOnglet->ObjetAffichage() == objet; });
      if (existant != anciens.end()) {
        (*existant)->SetEnabled(objet->Actif && Enabled());
        FOnglets.push_back(std::move(*existant));
        anciens.erase(existant);
      } else {
        FOnglets.push_back(CreerOnglet(*objet));
      }
    }
    // What is left showed objects now hidden or gone; they are freed here.
  }
  if (TGraphicTab* courant = OngletDe(FCollection->ObjetAffichageCourant())) {
    // Laid out before the selection so that OnPageActivate finds the tabs in place. The call after
    // this block also serves the case where no tab shows the current object.
    MettreEnPage();
    SelectionnerOnglet(*courant, false);
  }
  MettreEnPage();
}

TGraphicTab* TKBControleCollectionAffichage::OngletDe(const TObjetAffichage* AObjet) const {
  if (!AObjet) return nullptr;
  for (const PtrOnglet& onglet : FOnglets)
    if (&onglet->ObjetAffichage() == AObjet) return onglet.get();
  return nullptr;
}

TGraphicTab* TKBControleCollectionAffichage::OngletParIdentifiant(StringView AIdentifiant) const {
  // Compared as the collection compares its identifiers.
  const String cherche = MajusculesLocale(AIdentifiant);
  for (const PtrOnglet& onglet : FOnglets)
    if (MajusculesLocale(onglet->ObjetAffichage().Identifiant()) == cherche) return onglet.get();
  return nullptr;
}

TGraphicTab* TKBControleCollectionAffichage::SelectionnerParAdresse(StringView AAdresse, bool AForcer) {
  const std::vector<String> parties = TFabriqueurAdresseCollection::SplitAdresse(AAdresse);
  if (parties.empty() || !FCollection) return nullptr;
  TGraphicTab* onglet = OngletParIdentifiant(parties[0]);
  if (!onglet) return nullptr;
  // Nil here means that the tab is already current and nothing is forced: the activation below is
  // then skipped and the caller receives nil.
  TGraphicTab* resultat = onglet->EstCourant() && !AForcer ? nullptr : onglet;

  const TPageAdresse page = DescendreAdresse(onglet->ObjetAffichage(), *FCollection, parties);
  if (resultat) {
    // When the address leads to a page, that page is activated; otherwise the tab's own object is.
    // A refused activation leaves the layout and selection untouched, but the tab found is still
    // returned.
    const bool active = page.Atteinte ? ActiverObjetAffichage(page.Page, page.HorsChaineCourante, true)
                                      : ActiverObjetAffichage(&resultat->ObjetAffichage(), true, true);
    if (active) {
      MettreEnPage();
      SelectionnerOnglet(*resultat, true);
    }
  }
  return resultat;
}

HRESULT TKBControleCollectionAffichage::QueryInterface(const Guid& AIid, void** AObj) {
  // The cast matters: with several base classes, the interface part does not have to start at the
  // address of the strip itself. No reference is added, as the strip is not counted.
  if (AIid == IControleAffichage::IID || AIid == IInterface::IID) {
    *AObj = static_cast<IControleAffichage*>(this);
    return S_OK;
  }
  *AObj = nullptr;
  return E_NOINTERFACE;
}

void TKBControleCollectionAffichage::SelectionnerOnglet(TObjetAffichage* AObjet) {
  if (ActiverObjetAffichage(AObjet, true, false)) Rafraichir(true);
}

// Answers the object of the top-level tab, not the page reached further down the address.
TObjetAffichage* TKBControleCollectionAffichage::AfficherAdresse(StringView AAdresse, bool AForcer) {
  TGraphicTab* onglet = SelectionnerParAdresse(AAdresse, AForcer);
  return onglet ? &onglet->ObjetAffichage() : nullptr;
}

void TKBControleCollectionAffichage::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(GetCouleurFond());
  canvas.FillRect(ClientRect());
}

void TKBControleCollectionAffichage::ChangeScale(int AM, int AD) {
  TCustomPanel::ChangeScale(AM, AD);
  // The font keeps its size in points at the new resolution.
  Font().SetPixelsPerInch(MulDiv(Font().PixelsPerInch(), AM, AD));
}

void TKBControleCollectionAffichage::Resize() {
  TCustomPanel::Resize();
  MettreEnPage();
  Invalidate();
}

void TKBControleCollectionAffichage::EnabledChanged() {
  TCustomPanel::EnabledChanged();
  // A tab is usable when both its object and the strip are, so enabling the strip does not revive
  // the tab of an inactive object.
  for (const PtrOnglet& onglet : FOnglets) onglet->SetEnabled(onglet->ObjetAffichage().Actif && Enabled());
  if (!Enabled()) {
    // A disabled strip shows no current tab; the layout below then shrinks all the tabs alike if
    // they do not fit.
    if (FCollection) FCollection->SetObjetAffichageCourant(nullptr);
    TUTabTimer::Arreter();
  }
  MettreEnPage();
}

// The life token is stored with the address because the tab owns the menu: if the tab goes before
// the message arrives, the token expires and the menu is not freed twice.
void TKBControleCollectionAffichage::ConfierMenu(TPopupMenu& AMenu) {
  FMenusALiberer.push_back({&AMenu, AMenu.JetonVie()});
  PostMessage(*this, kMessageLibererMenuOnglet, reinterpret_cast<WPARAM>(&AMenu), 0);
}

void TKBControleCollectionAffichage::MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) {
  if (AId != kMessageLibererMenuOnglet) return TCustomPanel::MessagePersonnalise(AId, AWParam, ALParam);
  // The message's pointer is only looked up: a menu its tab freed meanwhile is not touched.
  auto* menu = reinterpret_cast<TPopupMenu*>(AWParam);
  // Each message consumes one entry, the oldest for that address. Should a new menu reuse the
  // address of a freed one, the first message removes the expired entry and the second frees the
  // living menu.
  auto entree = std::find_if(FMenusALiberer.begin(), FMenusALiberer.end(),
                             [menu](const MenuALiberer& AEntree) { return AEntree.Menu == menu; });
  if (entree == FMenusALiberer.end()) return;
  const bool vivant = !entree->Vivant.expired();
  FMenusALiberer.erase(entree);
  if (vivant) Liberer(menu);
}

// --- The tabs ---

TGraphicTab::TGraphicTab(TKBControleCollectionAffichage& ABande, TObjetAffichage& AObjet)
    : TGraphicControl(nullptr),
      FObjetAffichage(AObjet),
      FBande(ABande),
      FSansPictogramme(!AObjet.InfoChar.Initialized()) {
  // The tab has a parent but no owner: its lifetime belongs to the PtrOnglet held by the strip.
  SetParent(&ABande);
  SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csOpaque});
  SetParentShowHint(false);
  SetShowHint(false);
  SetHint(AObjet.Hint);
  SetEnabled(AObjet.Actif && ABande.Enabled());
  if (ABande.Orientation() == OGT_Horizontal)
    SetHeight(ABande.Height());
  else
    SetWidth(ABande.Width());
  Font().SetName(u"Tahoma");
  Font().SetSize(10);
  SetLibelle(AObjet.Libelle);
  OnClick = [this](TComponent&) { Cliquer(); };
}

TGraphicTab::~TGraphicTab() {
  // Uses Existant so that destroying a tab does not create the timer, and leaves it running when
  // it follows another tab.
  if (TUTabTimer* t = TUTabTimer::Existant(); t && t->Cible == this) TUTabTimer::Arreter();
}

void TGraphicTab::SetLibelle(StringView ALibelle) {
  // Each layout sets the caption again; this test spares a repaint when the mode has not changed
  // it.
  if (FLibelle == ALibelle) return;
  FLibelle = String(ALibelle);
  Invalidate();
}

bool TGraphicTab::EstCourant() const { return FObjetAffichage.EstCourant(); }

bool TGraphicTab::ContientPoint(TPoint APoint, bool AClient) const {
  const TPoint p = AClient ? APoint : TPoint{APoint.X - Left(), APoint.Y - Top()};
  // The current tab reacts just over its caption, measured from its left edge where RectLibelle
  // also places the text; the rest of a wider tab does not open the menu.
  const TRect zone = EstCourant() ? Rect(0, 0, LargeurTexte(FLibelle), Height()) : ClientRect();
  return PointDans(zone, p);
}

int TGraphicTab::LargeurTexte(StringView ATexte) const {
  for (const MesureTexte& m : FMesures)
    if (m.Largeur >= 0 && m.Texte == ATexte) return m.Largeur;
  // The two entries are replaced in turn, which suits the full and short captions asked for by
  // every layout: once both are measured, neither evicts the other.
  MesureTexte& mesure = FMesures[FProchaineMesure];
  FProchaineMesure = 1 - FProchaineMesure;
  mesure.Texte = String(ATexte);
  mesure.Largeur = MesurerTexte(ATexte);
  return mesure.Largeur;
}

void TGraphicTab::FontChanged() {
  TGraphicControl::FontChanged();
  // A negative width marks an entry as unusable even though its text is still there, which is why
  // LargeurTexte tests the width first.
  for (MesureTexte& m : FMesures) m.Largeur = -1;
}

int TGraphicTab::MesurerTexte(StringView ATexte) const {
  TFont gras;
  gras.Assign(Font());
  gras.SetStyle(TFontStyles{fsBold});
  // Measured in bold even for a tab drawn in regular type, so that its width does not change when
  // it becomes current. Where the scaled margin is 6, a text of 50 asks 62, while one of 20 gives
  // 32 and is raised to 40.
  const int texte = CalculerTailleTexteAuDPI(&gras, ATexte, gras.PixelsPerInch()).cx;
  return std::max(kLargeurMinOnglet, texte + 2 * AdapterAuDPIEcran(6));
}

String TGraphicTab::LibellePourMode(uint8_t AMode) const {
  if (AMode == 1 && !FObjetAffichage.LibelleCourt.empty()) return FObjetAffichage.LibelleCourt;
  return FObjetAffichage.Libelle;
}

int TGraphicTab::LargeurPourMode(uint8_t AMode) {
  if (!FSansPictogramme) return Height();
  return LargeurTexte(LibellePourMode(AMode));
}

void TGraphicTab::Paint() {
  if (EstCourant()) {
    DessinerFondCourant();
  } else if (FSurvole) {
    DessinerFondSurvole();
  } else {
    DessinerFondNormal();
    // No line before the first tab nor beside the current one, whose colour marks the edge.
    const auto& onglets = FBande.Onglets();
    auto ici = std::find_if(onglets.begin(), onglets.end(), [this](const PtrOnglet& AO) { return AO.get() == this; });
    // The next entry in the vector is the previous object in the collection, hence the left-hand
    // neighbour in a horizontal strip, whichever side the tabs keep to.
    const TGraphicTab* precedent = ici != onglets.end() && ici + 1 != onglets.end() ? (ici + 1)->get() : nullptr;
    const TCollectionAffichage* collection = FObjetAffichage.Collection();
    if (collection && collection->ObjetAffichageCourant() && precedent && !precedent->EstCourant())
      DessinerSeparateur();
  }
  PreparerPolice();
  if (!FSansPictogramme) {
    // Three fifths of the width: a tab of 30 by 30 gives a side of 18, placed from 6 to 24 both
    // ways. The brush still holds the colour of the background just filled, which is passed on
    // with the pictogram, so the background must be painted first.
    const int cote = Width() * 3 / 5;
    const TRect carre =
        Rect((Width() - cote) / 2, (Height() - cote) / 2, (Width() - cote) / 2 + cote, (Height() - cote) / 2 + cote);
    DessinerPictogramme(Canvas(), carre, FObjetAffichage.InfoChar, taCenter, taVerticalCenter,
                        Canvas().Brush().Color());
  } else {
    DessinerLibelle();
  }
}

void TGraphicTab::DessinerFondCourant() {
  Canvas().Brush().SetStyle(bsSolid);
  Canvas().Brush().SetColor(FObjetAffichage.GetCouleurSelection());
  Canvas().FillRect(ClientRect());
}

void TGraphicTab::DessinerFondSurvole() {
  TColor couleur = kCouleurOngletSurvole;
  // Other display objects carry no colour set: they take the parameters' light grey.
  if (FBande.Look() == TKBControleCollectionAffichage::lookMainForm)
    if (const auto* groupe = dynamic_cast<const TGroupeDeTravail*>(&FObjetAffichage))
      couleur = groupe->GetJeuCouleurs().CouleurMoyen;
  Canvas().Brush().SetStyle(bsSolid);
  Canvas().Brush().SetColor(couleur);
  Canvas().FillRect(ClientRect());
}

void TGraphicTab::DessinerFondNormal() {
  Canvas().Brush().SetStyle(bsSolid);
  Canvas().Brush().SetColor(kCouleurOngletNormal);
  Canvas().FillRect(ClientRect());
}

void TGraphicTab::DessinerSeparateur() {
  const int h = Height();
  // Centres a line of half the height on the left edge: for 30, d is (30 - 15) / 2 = 7 and the
  // line runs from 7 to 22.
  const int d = (h - h / 2) / 2;
  Canvas().Pen().SetColor(kCouleurSeparateurOnglets);
  Canvas().Pen().SetWidth(1);
  Canvas().MoveTo(0, d);
  Canvas().LineTo(0, h / 2 + d);
}

void TGraphicTab::PreparerPolice() {
  TFont& police = Canvas().Font();
  police.Assign(Font());
  if (EstCourant()) {
    police.SetStyle(TFontStyles{fsBold});
    police.SetColor(clWhite);
  } else {
    police.SetStyle(TFontStyles{});
    police.SetColor(clBlack);
  }
  // Comes last so that the disabled colour replaces the white or black chosen above.
  if (!Enabled()) police.SetColor(GetCouleurTexte(false));
}

TRect TGraphicTab::RectLibelle() {
  // Measured with the canvas font, so PreparerPolice must have run: a current caption measured in
  // regular type would get too narrow a rectangle.
  const TSize texte = Canvas().TextExtent(FLibelle);
  const int largeur = std::min(texte.cx + 2 * AdapterAuDPIEcran(6), Width());
  const int haut = (Height() - texte.cy) / 2;
  return Rect(0, haut, largeur, haut + texte.cy);
}

void TGraphicTab::DessinerLibelle() {
  Canvas().Brush().SetStyle(bsClear);
  DessinerTexteDansRect(Canvas(), RectLibelle(), FLibelle, atCentre, Canvas().Font().Style(),
                        TypeOptionsTexte{otUneLigne}, clNone);
}

void TGraphicTab::MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  // Keeps the hover timer from opening the menu between press and release.
  if (AButton == mbLeft) FPresse = true;
  TGraphicControl::MouseDown(AButton, AShift, AX, AY);
}

void TGraphicTab::MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  // The platform's click (press and release on this tab) comes before this.
  if (AButton == mbLeft && FPresse) {
    FPresse = false;
  }
  TGraphicControl::MouseUp(AButton, AShift, AX, AY);
}

void TGraphicTab::Cliquer() {
  if (!Enabled() || !FBande.Enabled()) return;
  // A second click on the current tab does nothing unless its class declared itself reactivable.
  if (EstCourant() && !FReactivable) return;
  if (!FBande.PeutActiverPage(*this)) return;
  // Stopped once the owner has agreed, so that the menu does not open over the page being
  // activated; after a refusal the hover goes on.
  TUTabTimer::Arreter();
  if (ActiverObjetAffichage(&FObjetAffichage, false, true)) FBande.SelectionnerOnglet(*this, false);
}

void TGraphicTab::MouseEnter() {
  if (!Enabled() || !FBande.Enabled()) return;
  FSurvole = true;
  if (FBande.OnPageEnter) FBande.OnPageEnter(FBande, FObjetAffichage);
  if (!EstCourant()) Invalidate();
  TUTabTimer& t = TUTabTimer::Obtenir();
  // The count starts again from zero for the new target; a recent menu closing is judged in Tick,
  // not here.
  t.SetEnabled(false);
  t.Ecoule = 0;
  t.Cible = this;
  t.SetEnabled(true);
}

void TGraphicTab::MouseLeave() {
  if (!Enabled()) return;
  SortieSouris();
}

void TGraphicTab::SortieSouris() {
  // While a menu is open the mouse is the menu's: the tab stays as it is until it closes.
  if (MenuOuvert()) return;
  // The timer may already follow another tab that the mouse has entered; it is stopped just when
  // it still points here.
  if (TUTabTimer* t = TUTabTimer::Existant(); t && t->Cible == this) TUTabTimer::Arreter();
  FSurvole = false;
  if (FBande.OnPageLeave) FBande.OnPageLeave(FBande, FObjetAffichage);
  if (!EstCourant()) Invalidate();
}

void TGraphicTab::DoContextPopup(TPoint AMousePos, bool& AHandled) {
  TGraphicControl::DoContextPopup(AMousePos, AHandled);
  if (AHandled) return;
  OuvrirMenu(AMousePos);
  // Set even when no menu was opened, which ends the handling of the right click at this tab.
  AHandled = true;
}

void TGraphicTab::OuvrirMenu(TPoint APoint) {
  if (!FSansPictogramme || !ContientPoint(APoint)) return;
  TPopupMenu* menu = CreerMenu();
  // A menu without pages would show nothing: no menu, and no closing that would open the next
  // tab's menu at once.
  if (menu && menu->Items().Count() == 0) {
    Liberer(menu);
    menu = nullptr;
  }
  if (!menu) {
    TUTabTimer::Arreter();
    return;
  }
  // Both tokens are taken before the popup, because afterwards the members of this tab can be read
  // just if it is still alive.
  const std::weak_ptr<const bool> vivant = JetonVie();
  const std::weak_ptr<const bool> menuVivant = menu->JetonVie();
  const TPoint coin = ClientToScreen(TPoint{0, Height()});
  menu->SetPopupComponent(this);
  menu->Popup(coin.X, coin.Y);
  // What ran during the menu may have freed the tab, and the menu with it.
  if (vivant.expired()) return;
  // The departure ignored while the menu was open is made up for here.
  if (!ContientPoint(ScreenToClient(Mouse().CursorPos()))) SortieSouris();
  TUTabTimer& t = TUTabTimer::Obtenir();
  t.SetEnabled(false);
  // With no target, a cursor still resting on this tab does not reopen the menu it has just
  // closed; the mouse must enter a tab again.
  t.Cible = nullptr;
  t.HeureDerniereFermeture = LireTickCount();
  if (!menuVivant.expired()) FBande.ConfierMenu(*menu);
}

TPopupMenu* TGraphicTab::CreerMenu() {
  auto& menu = CreerComposant<TPopupMenu>(*this);
  try {
    menu.SetName(FObjetAffichage.Identifiant());
    menu.SetAutoPopup(false);
    menu.SetMenuAnimation(maNone);
    if (TCollectionAffichage* pages = FObjetAffichage.SousCollection()) AjouterElements(menu.Items(), *pages);
  } catch (const Exception&) {
    Liberer(&menu);
    return nullptr;
  }
  SetColor(FObjetAffichage.GetCouleurClaire());
  return &menu;
}

// Fills one level in collection order, unlike the tabs, and calls itself for the levels below.
void TGraphicTab::AjouterElements(TMenuItem& AParent, TCollectionAffichage& APages) {
  for (int32_t i = 0; i < APages.Nombre(); ++i) {
    TObjetAffichage* page = APages.GetItemFromIndex(i);
    if (!page->Visible) continue;
    auto& element = CreerComposant<TMenuItem>(AParent);
    element.SetCaption(page->Libelle.empty() ? page->Identifiant() + kOubliDescription : page->Libelle);
    if (TBitmap* image = page->GetBitmapMenu()) element.Bitmap().Assign(*image);
    AParent.Add(element);
    TCollectionAffichage* sousPages = page->SousCollection();
    // An entry with visible pages opens a submenu and gets no click action; one whose pages are
    // all hidden is treated as a plain page.
    if (sousPages && sousPages->NombreVisibles() > 0) {
      AjouterElements(element, *sousPages);
      continue;
    }
    // Capturing the tab is sound because it owns the menu and so outlives its entries. After
    // activation, Rafraichir looks up the current object's tab again and keeps the existing tabs,
    // this one included, while its click is still being handled.
    element.OnClick = [this, page](TComponent&) {
      if (!FBande.PeutActiverPage(*this)) return;
      if (ActiverObjetAffichage(page, true, true)) FBande.Rafraichir(true);
    };
  }
}

}  // namespace orv

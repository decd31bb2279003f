/*
 * Lays out and paints a title band: standard buttons at the right end, an expand button and a
 * pictogram at the left, the caption, and three zones of controls added by the screens. Changes to
 * these parts mark the layout as due, and the next Paint runs MettreEnPage before drawing;
 * ForcerMiseEnPage does it at once. The layout leaves the caption's place in FRectTitre, which
 * Paint and HintShow read. The expand button shows or hides another control of the same parent and
 * keeps it just under the band.
 */
#include "ui/controls/KBPanelTitre.h"

#include <algorithm>
#include <cmath>

#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Ressources.h"
#include "ui/controls/Chaines_PanelTitre.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Polices.h"
#include "ui/html/EchappementHtml.h"
#include "ui/html/TexteHtml.h"
#include "ui/pictograms/KBPiktFontImage.h"
#include "ui/skin/InterfacesFiches.h"
#include "ui/skin/KBSkinData.h"

namespace orv {

namespace {

// The standard title buttons, by index: toggle or not, default hint,
// pictogram, its superposed sign and the pictogram shown while down.
struct DescriptionBouton {
  bool Bascule;
  StringView Hint;
  TypeCodeChar Code;
  TypePiktFontSuperposition Signe;
  TypeCodeChar CodeEnfonce;
};

// Entry 0 is a filler, so that the button numbers 1 to 9 index the table directly. Button 7 is the
// one whose pictogram changes while it is down.
constexpr std::array<DescriptionBouton, 10> kBoutons{{
    {false, {}, 0, fsNone, 0},
    {true, {}, 0xE9D0, fsAjouter, 0xE9D0},
    {true, RS_Photo, 0xE9DA, fsNone, 0xE9DA},
    {true, RS_FicheContact, 0xF2BC, fsNone, 0xF2BC},
    {true, {}, 0xF040, fsEtoile, 0xF040},
    {false, RS_Aide, 0xF128, fsNone, 0xF128},
    {true, {}, 0xF08D, fsNone, 0xF08D},
    {true, {}, 0xF2D0, fsNone, 0xF2D2},
    {false, RS_ParametresDeLAffichage, 0xF013, fsNone, 0xF013},
    {false, {}, 0xE98A, fsNone, 0xE98A},
}};

constexpr TypeCodeChar kCodeDeploiementHaut = 0xE95D;
constexpr TypeCodeChar kCodeDeploiementBas = 0xE96C;
constexpr TColor kCouleurSkinAbsente = 0x00D7FF;
constexpr StringView kFormatHintTitre = u"<div style=\"font-weight: bold\">%s</div>";

bool EstIndexBouton(int AIndex) { return AIndex >= 1 && AIndex <= 9; }

TypeInfoChar PictoBouton(TypeCodeChar ACode, TypePiktFontSuperposition ASigne) {
  return TypeInfoChar::CreateFull(ACode, ASigne, taAlignTop, fcNone, efsNormal);
}

// The answer is an empty reference when the interface is not registered, so callers test it before
// use.
Ref<IMonsieurFiche> ServiceFiches() {
  if (!TSingletonDictionnaireExtensions::Connait(IMonsieurFiche::IID)) return {};
  Ref<IMonsieurFiche> service;
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(service);
  return service;
}

}  // namespace

// --- Separator ---

TTitleSep::TTitleSep(TComponent* AOwner) : TGraphicControl(AOwner) {}

void TTitleSep::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(kCouleur);
  canvas.FillRect(ClientRect());
}

// --- Creation ---

TKBCustomPanelTitre::TKBCustomPanelTitre(TComponent* AOwner) : TKBCustomSkinPanel(AOwner) {
  FCurrentPPI = DPICourant();
  InitialiserPoliceGras(&Font(), GetCouleurTexte(true));
  SetParentColor(false);
  FEspacement = EchelleDPI(5, FCurrentPPI);
  // The level reads the font and the current DPI to set the title's look and the band's height, so
  // both must be ready before this call.
  SetNiveauTitre(TT_Principal);
  SetAutoSize(false);
  FStyleTitre = TFontStyles{fsBold};
  for (auto& zone : FZones) zone = std::make_unique<TListeCtrlRef>();
  FAfficherCoursSelection = true;
  SetShowCaption(false);
  SetShowHint(true);
  FMiseEnPageNecessaire = true;
}

TKBCustomPanelTitre::~TKBCustomPanelTitre() {
  // The zone controls stay their owners'; only the entries go.
  for (auto& zone : FZones) zone.reset();
}

// MettreEnPage and LargeurNecessaire do nothing while the panel is being loaded or destroyed, when
// its controls may be incomplete.
bool TKBCustomPanelTitre::EtatOrdinaire() const {
  const TComponentState etat = ComponentState();
  return !etat.Contient(csLoading) && !etat.Contient(csReading) && !etat.Contient(csDestroying);
}

void TKBCustomPanelTitre::SetCaption(StringView AValue) {
  TKBCustomSkinPanel::SetCaption(AValue);
  InvaliderMiseEnPage();
}

// --- Level ---

TColor TKBCustomPanelTitre::CouleurNiveau() const {
  const bool sombre = EstModeSombre();
  switch (FNiveauTitre) {
    case TT_Principal: return sombre ? TColor{0x4B4B4B} : TColor{0xDCDBD9};
    case TT_Secondaire:
    case TT_CommandesApplication: return GetCouleurFond();
    case TT_SecondaireSkin: {
      const TKBSkinData* skin = const_cast<TKBCustomPanelTitre*>(this)->GetKBSkinData();
      if (!skin) return kCouleurSkinAbsente;
      return sombre ? skin->JeuCouleurs().CouleurFoncee : skin->JeuCouleurs().CouleurClaire;
    }
    case TT_PiedDePage: return sombre ? TColor{0x808080} : TColor{0xE2E2E2};
  }
  return Color();
}

void TKBCustomPanelTitre::SetNiveauTitre(TypeTitre AValue) {
  FNiveauTitre = AValue;
  // This relies on the order of the TypeTitre values: a level declared after
  // TT_CommandesApplication keeps the colour and font the panel already has.
  if (AValue <= TT_CommandesApplication) {
    SetColor(CouleurNiveau());
    Font().SetColor(GetCouleurTexte(true));
    Font().SetStyle(AValue == TT_PiedDePage ? TFontStyles{} : TFontStyles{fsBold});
  }
  // The title takes its style and colour from the font again, so a level change replaces what
  // SetStyleTitre and SetCouleurTitre gave before.
  FStyleTitre = Font().Style();
  FCouleurTitre = Font().Color();
  // The band's height must be known before SetHeight, because CanResize imposes FHauteurBande on
  // what is asked. ChangeScale follows the same order.
  CalculerHauteurBande();
  SetHeight(FHauteurBande);
  InvaliderMiseEnPage();
}

void TKBCustomPanelTitre::CalculerHauteurBande() {
  // Each part scaled alone: 22 + 4 at 108 DPI is 24 + 4, not 26 scaled.
  FHauteurBande = EchelleDPI(22, FCurrentPPI);
  if (FNiveauTitre == TT_Principal) FHauteurBande += EchelleDPI(4, FCurrentPPI);
}

void TKBCustomPanelTitre::DoPostInitSkinData(TKBSkinData* ASkinData) {
  TKBCustomSkinPanel::DoPostInitSkinData(ASkinData);
  // The skin's colours are known from this moment, and this is the one level whose colour depends
  // on them.
  if (FNiveauTitre == TT_SecondaireSkin) SetColor(CouleurNiveau());
}

void TKBCustomPanelTitre::ChangeScale(int AM, int AD) {
  // The DPI comes first, as the height and spacing are computed again from their 96 DPI values
  // rather than scaled from the current ones. Going from 96 to 192, a main title passes from 26 to
  // 52 pixels and the spacing from 5 to 10.
  FCurrentPPI = MulDiv(FCurrentPPI, AM, AD);
  TKBCustomSkinPanel::ChangeScale(AM, AD);
  CalculerHauteurBande();
  SetHeight(FHauteurBande);
  FEspacement = EchelleDPI(5, FCurrentPPI);
  InvaliderMiseEnPage();
}

bool TKBCustomPanelTitre::CanResize(int& AWidth, int& AHeight) {
  // The test uses the height asked for, before it is corrected: a request for 40 on a band of 26
  // marks the layout as due even though the height stays 26.
  if (AWidth != Width() || AHeight != FHauteurBande) FMiseEnPageNecessaire = true;
  if (FNiveauTitre != TT_CommandesApplication) AHeight = FHauteurBande;
  return TKBCustomSkinPanel::CanResize(AWidth, AHeight);
}

// --- Title buttons ---

TKBBoutonTitre* TKBCustomPanelTitre::GetBouton(int AIndex) const {
  return EstIndexBouton(AIndex) ? FBoutons[static_cast<size_t>(AIndex)] : nullptr;
}

// Asking for a button that exists, or removing one that does not, leaves the buttons as they are.
// The layout is marked as due in either case.
void TKBCustomPanelTitre::SetBouton(int AIndex, bool AValue) {
  if (EstIndexBouton(AIndex)) {
    TKBBoutonTitre*& bouton = FBoutons[static_cast<size_t>(AIndex)];
    const DescriptionBouton& d = kBoutons[static_cast<size_t>(AIndex)];
    if (AValue && !bouton) {
      bouton = &Creer<TKBBoutonTitre>(*this);
      bouton->SetParent(this);
      bouton->SetAllowAllUp(true);
      bouton->SetShowHint(true);
      bouton->OnClick = [this, AIndex](TComponent& ASender) { ClicBouton(AIndex, ASender); };
      bouton->SetTabStop(false);
      // Each toggle gets a group of its own, its number, so pressing one does not release another;
      // the plain buttons share group 0.
      bouton->SetGroupIndex(d.Bascule ? AIndex : 0);
      bouton->DefinirPictos(PictoBouton(d.Code, d.Signe), PictoBouton(d.CodeEnfonce, d.Signe));
      if (!d.Hint.empty()) bouton->SetHint(LoadResString(d.Hint));
      // The button is down while the course selection is hidden, the reverse of
      // FAfficherCoursSelection. SetAfficherCoursSelection keeps the same relation.
      if (AIndex == kBoutonBasculeCours) bouton->SetEnfonceSansEvenement(!FAfficherCoursSelection);
    } else if (!AValue && bouton) {
      TKBBoutonTitre* ancien = bouton;
      // The slot is emptied before the button is freed, so nothing called during its destruction
      // can find it through GetBouton.
      bouton = nullptr;
      Liberer(ancien);
    }
  }
  InvaliderMiseEnPage();
}

void TKBCustomPanelTitre::SetHintBouton(int AIndex, StringView AHint) {
  if (TKBBoutonTitre* bouton = GetBouton(AIndex)) bouton->SetHint(AHint);
}

void TKBCustomPanelTitre::ClicBouton(int AIndex, TComponent& ASender) {
  // The button may have been freed by an earlier handler of the same click.
  if (AIndex != kBoutonQuitter && !GetBouton(AIndex)) return;
  switch (AIndex) {
    case kBoutonBasculeCours:
      // The state changes before the event, so the handler reads the new one.
      SetAfficherCoursSelection(!FAfficherCoursSelection);
      if (OnBasculeCoursClick) OnBasculeCoursClick(ASender);
      break;
    case kBoutonPhoto:
      if (OnPhotoClick) OnPhotoClick(ASender);
      break;
    case kBoutonContact:
      if (OnContactClick) OnContactClick(ASender);
      break;
    case kBoutonAssistant:
      if (OnAssistantClick) OnAssistantClick(ASender);
      break;
    case kBoutonAide: {
      if (ComponentState().Contient(csDesigning)) break;
      // A help identifier with a registered service wins over OnAideClick; without either of them
      // the event is called.
      const Ref<IMonsieurFiche> service = FIdentifiantAide.empty() ? Ref<IMonsieurFiche>() : ServiceFiches();
      if (service)
        service->AfficherFiche(FIdentifiantAide);
      else if (OnAideClick)
        OnAideClick(ASender);
      break;
    }
    case kBoutonPunaise:
      if (OnPunaiseClick) OnPunaiseClick(ASender);
      break;
    case kBoutonPleinEcran:
      if (OnPleinEcranClick) OnPleinEcranClick(ASender);
      break;
    case kBoutonConfiguration:
      if (OnConfigurationClick) OnConfigurationClick(ASender);
      break;
    case kBoutonQuitter:
      if (OnQuitterClick) OnQuitterClick(ASender);
      break;
    default: break;
  }
}

void TKBCustomPanelTitre::SetAfficherCoursSelection(bool AValue) {
  if (AValue != FAfficherCoursSelection) {
    FAfficherCoursSelection = AValue;
    if (TKBBoutonTitre* bouton = GetBouton(kBoutonBasculeCours)) bouton->SetEnfonceSansEvenement(!AValue);
  }
  InvaliderMiseEnPage();
}

void TKBCustomPanelTitre::SetIdentifiantAide(StringView AValue) {
  FIdentifiantAide = String(AValue);
  // Emptying the identifier does not remove a help button already made: its clicks then go to
  // OnAideClick.
  if (ComponentState().Contient(csDesigning) || FIdentifiantAide.empty()) return;
  const Ref<IMonsieurFiche> service = ServiceFiches();
  if (!service) return;
  SetBouton(kBoutonAide, true);
  SetHintBouton(kBoutonAide, service->TitreFiche(FIdentifiantAide));
}

// --- Zones ---

int TKBCustomPanelTitre::AjouterControle(TControl* AControle, int AZone, int AEspace) {
  // A control belongs to one zone at most, and once. Title buttons are refused too, since
  // ContientControle counts them as contained.
  if (!AControle || ContientControle(AControle) || AZone < 0 || AZone > 2) return -1;
  TListeCtrlRef& zone = *FZones[static_cast<size_t>(AZone)];
  auto entree = std::make_unique<TCtrlRef>();
  entree->FCtrlRefSpace = AEspace;
  entree->FCtrlsList = &zone;
  // FDefaultWidth is the natural width the layout returns to when there is room, and FLastWidth
  // the one last given; their difference is how an outside change is told from a shrink.
  entree->FDefaultWidth = AControle->Width();
  entree->FLastWidth = AControle->Width();
  entree->FLastVisible = AControle->Visible();
  entree->FCtrl = AControle;
  entree->TitleSep = dynamic_cast<TTitleSep*>(AControle) != nullptr;
  zone.push_back(std::move(entree));
  // Alignment and right or bottom anchors would move the control against the positions the layout
  // gives it.
  AControle->SetAlign(alNone);
  AControle->SetAnchors(TAnchors{akLeft, akTop});
  AControle->SetParentFont(true);
  if (!dynamic_cast<TCustomEdit*>(AControle)) AControle->SetParentColor(true);
  if (dynamic_cast<TCustomLabel*>(AControle)) {
    TControlStyle style = AControle->ControlStyle();
    style.Inclure(csOpaque);
    AControle->SetControlStyle(style);
  }
  AControle->SetParent(this);
  InvaliderMiseEnPage();
  // The index holds until an earlier entry of the zone leaves, since ControlChange removes entries
  // and the later ones move down.
  return static_cast<int>(zone.size()) - 1;
}

int TKBCustomPanelTitre::AjouterSeparateur(int AZone) {
  if (AZone < 0 || AZone > 2) return -1;
  auto* separateur = &Creer<TTitleSep>(*this);
  // One pixel stays free above and below: a separator in a band of 26 is 24 high.
  separateur->SetBounds(0, 1, 1, Height() - 2);
  const int index = AjouterControle(separateur, AZone, kEspaceSeparateur);
  separateur->SetName(Format(u"Sep%d", {index}));
  return index;
}

bool TKBCustomPanelTitre::ContientControle(const TControl* AControle) const {
  if (!AControle) return false;
  if (dynamic_cast<const TKBBoutonTitre*>(AControle) && AControle->Parent() == this) return true;
  for (const auto& zone : FZones)
    if (zone)
      for (const auto& entree : *zone)
        if (entree->FCtrl == AControle) return true;
  return false;
}

void TKBCustomPanelTitre::ControlChange(TControl& AControl, bool AInserting) {
  TKBCustomSkinPanel::ControlChange(AControl, AInserting);
  if (AInserting) return;
  // The panel keeps plain pointers to its children, so a child that leaves, freed or moved to
  // another parent, must be forgotten here before the next layout.
  if (&AControl == FPictogramme) FPictogramme = nullptr;
  if (&AControl == FBoutonDeploiement) FBoutonDeploiement = nullptr;
  for (auto& bouton : FBoutons)
    if (bouton == &AControl) bouton = nullptr;
  // An entry whose control left would be laid out after the control is gone.
  for (auto& zone : FZones)
    if (zone)
      std::erase_if(*zone,
                    [&AControl](const std::unique_ptr<TCtrlRef>& AEntree) { return AEntree->FCtrl == &AControl; });
  FMiseEnPageNecessaire = true;
}

// --- Look ---

void TKBCustomPanelTitre::SetPictogramme(const TypeInfoChar& AInfo) {
  if (!FPictogramme) {
    FPictogramme = &Creer<TKBPiktFontImage>(*this);
    FPictogramme->SetGlyphSize(18);
    FPictogramme->SetParent(this);
  }
  FPictogramme->SetBounds(0, 0, Height(), Height());
  FPictogramme->SetInfoChar(AInfo);
  InvaliderMiseEnPage();
}

void TKBCustomPanelTitre::SetCouleurTitre(TColor AValue) {
  FCouleurTitre = AValue;
  InvaliderMiseEnPage();
}

void TKBCustomPanelTitre::SetStyleTitre(TFontStyles AValue) {
  FStyleTitre = AValue;
  InvaliderMiseEnPage();
}

// A caption equal to the component's name is the one the platform gives by default, so it is not
// shown as a title.
bool TKBCustomPanelTitre::CaptionAAfficher() const { return !Caption().empty() && Caption() != Name(); }

int TKBCustomPanelTitre::LargeurCaption() const {
  TFont police;
  // The same style, size and colour as in Paint, so the measured width is that of the text drawn.
  InitialiserPolice(&police, FStyleTitre, Font().Size(), FCouleurTitre);
  return CalculerTailleTexteAuDPI(&police, Caption(), FCurrentPPI).cx;
}

// --- Layout ---

void TKBCustomPanelTitre::InvaliderMiseEnPage() {
  FMiseEnPageNecessaire = true;
  // Before the first layout the flag is enough: Paint will find it.
  if (Visible() && Parent() && FMiseEnPageFaite) Invalidate();
}

void TKBCustomPanelTitre::ForcerMiseEnPage() {
  FMiseEnPageNecessaire = true;
  HandleNeeded();
  MettreEnPage();
}

// The space is decided by the nearest visible entry before this one in the zone; hidden ones are
// passed over. If that entry is a separator its space applies, so it has the same room on both
// sides. In the right zone, filled from the right, the entry before is the neighbour on the right.
int TKBCustomPanelTitre::EspaceAvant(const TCtrlRef& AEntree) const {
  const TListeCtrlRef& zone = *AEntree.FCtrlsList;
  auto it = std::find_if(zone.begin(), zone.end(), [&AEntree](const auto& AE) { return AE.get() == &AEntree; });
  int espace = AEntree.FCtrlRefSpace;
  while (it != zone.begin()) {
    --it;
    if (!(*it)->FCtrl->Visible()) continue;
    // After a separator, the separator's room; otherwise the entry's own.
    if ((*it)->TitleSep) espace = (*it)->FCtrlRefSpace;
    break;
  }
  return EchelleDPI(espace, FCurrentPPI);
}

void TKBCustomPanelTitre::VisibiliteSeparateurs(TListeCtrlRef& AZone) {
  // A separator is kept after a visible control, so none opens the zone and two never touch: A,
  // separator, separator, B keeps the first separator. If B is hidden, the backward pass drops
  // that one as well and A stands alone.
  std::vector<const TCtrlRef*> retenues;
  for (const auto& entree : AZone) {
    if (!entree->TitleSep) {
      if (entree->FCtrl->Visible()) retenues.push_back(entree.get());
    } else if (!retenues.empty() && !retenues.back()->TitleSep) {
      retenues.push_back(entree.get());
    }
  }
  // Nor may a separator close the zone.
  for (auto it = AZone.rbegin(); it != AZone.rend(); ++it) {
    if (!(*it)->TitleSep && (*it)->FCtrl->Visible()) break;
    if ((*it)->TitleSep) std::erase(retenues, it->get());
  }
  for (const auto& entree : AZone) {
    if (!entree->TitleSep) continue;
    const bool visible = std::find(retenues.begin(), retenues.end(), entree.get()) != retenues.end();
    entree->FCtrl->SetVisible(visible);
    // Recorded at once, or MiseEnPageDue would take this change for one made by the owner and ask
    // for another layout.
    entree->FLastVisible = visible;
  }
}

void TKBCustomPanelTitre::Placer(TCtrlRef& AEntree, int AX, int AW) {
  const int h = Height();
  TControl& c = *AEntree.FCtrl;
  const int hauteur = AEntree.TitleSep ? h - 2 : std::min(h, c.Height());
  c.SetBounds(AX, std::max(0, (h - hauteur) / 2), AW, hauteur);
  // The width is read back because the control may refuse the one it was given. Storing the
  // requested width would make MiseEnPageDue report a change at each paint.
  AEntree.FLastWidth = c.Width();
}

void TKBCustomPanelTitre::MettreEnPage() {
  if (!EtatOrdinaire() || !Parent() || !FMiseEnPageNecessaire) return;
  // The flag stays raised on these early returns, so a later Paint or ForcerMiseEnPage still does
  // the layout.
  if (!HandleAllocated()) return;
  const int W = Width(), H = Height(), s = FEspacement;

  // 1. The title buttons from the right, 9 first.
  int x = W - s;
  for (int i = 9; i >= 1; --i) {
    TKBBoutonTitre* b = FBoutons[static_cast<size_t>(i)];
    if (!b) continue;
    b->FLastVisible = b->Visible();
    if (!b->Visible()) continue;
    // With a band 400 wide and a spacing of 5, a button 20 wide goes from 375 to 395 and the next
    // one must end at 370.
    b->SetBounds(x - b->Width(), (H - b->Height()) / 2, b->Width(), b->Height());
    x = b->Left() - s;
  }
  // The last spacing is given back: the limit is the left edge of the leftmost button, or the full
  // width when none shows.
  int R = x + s;

  // 2-4. The left edge, the expand button, the pictogram.
  int L = FNiveauTitre == TT_Secondaire ? 2 * s : 0;
  if (FBoutonDeploiement) {
    L += s;
    FBoutonDeploiement->SetFaceColor(Color());
    const int h = FBoutonDeploiement->Height();
    FBoutonDeploiement->SetBounds(L, (H - h) / 2, h, h);
    L += FBoutonDeploiement->Width() + s;
    // The layout may follow a move or a new height of the band, so the controlled part is put back
    // under it.
    AppliquerEtatDeploiement();
  }
  if (FPictogramme) {
    if (L == 0) L = s;
    FPictogramme->SetBounds(L, 0, H, H);
    L = FPictogramme->Left() + FPictogramme->Width();
  }

  // 5. A width the owner changed while the control showed is its new natural one.
  TListeCtrlRef& gauche = *FZones[kZoneGauche];
  TListeCtrlRef& droite = *FZones[kZoneDroite];
  TListeCtrlRef& centre = *FZones[kZoneCentre];
  // A visible control whose width is not the one left by the last layout was resized from outside.
  // One of natural width 80 shrunk to 60 keeps 80 and can grow back; if its owner sets 100, 100
  // becomes natural. The centre zone is left out, its widths being shares of the free room.
  for (TListeCtrlRef* zone : {&gauche, &droite})
    for (auto& e : *zone)
      if (!e->TitleSep && e->FCtrl->Visible() && e->FCtrl->Width() != e->FLastWidth)
        e->FDefaultWidth = e->FCtrl->Width();
  for (auto& zone : FZones)
    for (auto& e : *zone)
      if (!e->TitleSep) e->FLastVisible = e->FCtrl->Visible();

  // 6.
  for (auto& zone : FZones) VisibiliteSeparateurs(*zone);
  // The empty rectangle means no caption: Paint draws none and HintShow offers none.
  FRectTitre = TRect{};

  if (L >= R) {
    // 7. No room at all: the side zones close up (the command band keeps them).
    if (FNiveauTitre != TT_CommandesApplication)
      for (TListeCtrlRef* zone : {&gauche, &droite})
        for (auto& e : *zone)
          if (e->FCtrl->Visible()) {
            // The natural width is untouched, so the controls reopen when the band is wide enough
            // again.
            e->FCtrl->SetWidth(0);
            e->FLastWidth = e->FCtrl->Width();
          }
  } else {
    // 8.1 What the side zones ask, and the ratio when short.
    int T = 0;
    for (TListeCtrlRef* zone : {&gauche, &droite})
      for (auto& e : *zone)
        if (e->FCtrl->Visible()) T += e->FDefaultWidth + EspaceAvant(*e);
    double r = 1.0;
    if (R - L < T && FNiveauTitre != TT_CommandesApplication) {
      // With 200 pixels free and 400 asked, the ratio is 0.5 and a control of 80 gets 40. The
      // division is sound because the room is positive here and the demand larger.
      r = static_cast<double>(R - L) / T;
      T = static_cast<int>(std::trunc(T * r));
    }
    // 8.2 The caption, only when nothing shrinks; a long one is cut to
    // leave the centre zone its natural widths and spacings.
    if (r == 1.0 && T < R - L && CaptionAAfficher()) {
      if (L == 0 || (FPictogramme && FPictogramme->Visible() && FPictogramme->Width() > 0)) L += s;
      int C = 0;
      // Twice the spacing, as the centre zone leaves it on both sides of a control.
      for (auto& e : centre)
        if (e->FCtrl->Visible()) C += e->FDefaultWidth + 2 * EchelleDPI(e->FCtrlRefSpace, FCurrentPPI);
      // With 300 pixels free, side zones asking 100 and the centre 80, the caption gets 120 at
      // most, whatever its length.
      const int largeur = std::max(0, std::min(LargeurCaption(), R - L - T - C));
      FRectTitre = Rect(L, 0, L + largeur, H);
      L = FRectTitre.Right;
    }
    const auto largeurEntree = [r](const TCtrlRef& AE) {
      // Flat image buttons escape the ratio, so the widths can add up to more than the room; the
      // right zone absorbs the excess.
      if (dynamic_cast<const TKBFlatBoutonImage*>(AE.FCtrl)) return AE.FDefaultWidth;
      return static_cast<int>(std::trunc(AE.FDefaultWidth * r));
    };
    // 8.3 The left zone from the left.
    for (auto& e : gauche) {
      if (!e->FCtrl->Visible()) continue;
      Placer(*e, L + EspaceAvant(*e), largeurEntree(*e));
      L = e->FCtrl->Left() + e->FCtrl->Width();
    }
    // 8.4 The right zone from the right; pushed by the left zone (its flat
    // buttons keep their widths), an entry is cut at the right limit rather
    // than run past it.
    for (auto& e : droite) {
      if (!e->FCtrl->Visible()) continue;
      const int w = largeurEntree(*e);
      // With the left zone ending at 150 and the limit at 200, an entry of 60 with 5 of space
      // would start at 135; it starts at 150 and is cut to 50.
      const int x = std::max(L, R - w - EspaceAvant(*e));
      Placer(*e, x, std::max(0, std::min(w, R - x)));
      R = e->FCtrl->Left();
    }
    // 8.5 The centre zone shares what is left.
    int visibles = 0, S = 0;
    for (auto& e : centre) {
      if (e->FCtrl->Visible()) ++visibles;
      S += EchelleDPI(e->FCtrlRefSpace, FCurrentPPI);
    }
    S *= 2;
    if (R - L > 0 && visibles > 0) {
      // The visible controls share the room equally, whatever their natural widths. Two of them
      // with a spacing of 5 in 300 pixels get 140 each: 5 to 145, then 155 to 295.
      const int w = (R - L - S) / visibles;
      for (auto& e : centre) {
        if (!e->FCtrl->Visible()) continue;
        const int espace = EchelleDPI(e->FCtrlRefSpace, FCurrentPPI);
        Placer(*e, L + espace, w);
        L = e->FCtrl->Left() + e->FCtrl->Width() + espace;
      }
    }
  }

  // 9. The Tab key follows the screen from left to right.
  int ordre = 0;
  const auto numeroter = [&ordre](TControl* AC) {
    auto* fenetre = dynamic_cast<TWinControl*>(AC);
    // A control closed to width 0 takes no number, as nothing of it shows.
    if (fenetre && AC->Visible() && AC->Width() > 0) fenetre->SetTabOrder(ordre++);
  };
  for (auto& e : gauche) numeroter(e->FCtrl);
  for (auto& e : centre) numeroter(e->FCtrl);
  // The first entry of this zone stands furthest right, so it is numbered last.
  for (auto it = droite.rbegin(); it != droite.rend(); ++it) numeroter((*it)->FCtrl);
  for (int i = 1; i <= 9; ++i)
    if (FBoutons[static_cast<size_t>(i)]) numeroter(FBoutons[static_cast<size_t>(i)]);

  // 10.
  FMiseEnPageNecessaire = false;
  // From now on a change also asks for a repaint, and Paint no longer fills the background when no
  // layout is due.
  FMiseEnPageFaite = true;
}

// Adds up the parts as the layout places them. With a spacing of 5, a button of 20, a pictogram of
// 26, a control of 80 with 5 of space and a caption of 60, the answer is 5 + 25 + 31 + 85 + 65 =
// 211. When no layout is possible the current width is the answer.
int TKBCustomPanelTitre::LargeurNecessaire(bool ANaturelles) {
  if (!EtatOrdinaire() || !Parent() || !HandleAllocated()) return Width();
  const int s = FEspacement;
  int largeur = s;
  for (int i = 1; i <= 9; ++i) {
    const TKBBoutonTitre* b = FBoutons[static_cast<size_t>(i)];
    if (b && b->Visible()) largeur += b->Width() + s;
  }
  if (FNiveauTitre == TT_Secondaire) largeur += 2 * s;
  if (FBoutonDeploiement && FBoutonDeploiement->Visible()) largeur += FBoutonDeploiement->Width() + s;
  if (FPictogramme) largeur += s + FPictogramme->Width();
  // Separators count only if they show, so their visibility is settled before the sum; this really
  // shows or hides them.
  for (auto& zone : FZones) VisibiliteSeparateurs(*zone);
  for (auto& zone : FZones)
    for (auto& e : *zone)
      if (e->FCtrl->Visible()) largeur += (ANaturelles ? e->FDefaultWidth : e->FCtrl->Width()) + EspaceAvant(*e);
  if (CaptionAAfficher()) largeur += s + LargeurCaption();
  return largeur;
}

// Nothing tells the panel when a zone control changes its own width or visibility, so the values
// of the last layout are compared at each paint. The width of a hidden control is ignored, as it
// takes no room.
bool TKBCustomPanelTitre::MiseEnPageDue() const {
  if (FMiseEnPageNecessaire) return true;
  for (const auto& zone : FZones)
    for (const auto& e : *zone) {
      if (e->FCtrl->Visible() && e->FCtrl->Width() != e->FLastWidth) return true;
      if (e->FCtrl->Visible() != e->FLastVisible) return true;
    }
  for (const TKBBoutonTitre* b : FBoutons)
    if (b && b->Visible() != b->FLastVisible) return true;
  return false;
}

// --- Painting ---

void TKBCustomPanelTitre::Paint() {
  if (!Parent()) return;
  TCanvas& canvas = Canvas();
  const auto remplir = [this, &canvas] {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
  };
  if (MiseEnPageDue()) {
    // The comparison alone may have made the layout due, and MettreEnPage does nothing unless the
    // flag is raised.
    FMiseEnPageNecessaire = true;
    remplir();
    MettreEnPage();
    if (OnCtrlPosUpdated) OnCtrlPosUpdated(*this);
  } else if (!FMiseEnPageFaite) {
    remplir();
  }
  const int H = Height(), s = FEspacement;
  if (FRectTitre != TRect{}) {
    InitialiserPolice(&canvas.Font(), FStyleTitre, Font().Size(), FCouleurTitre);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    DessinerTexteCentreDansRect(canvas, FRectTitre, Caption(), atGauche, TypeOptionsTexte{otUneLigne}, clNone);
  }
  if (FNiveauTitre == TT_Secondaire) {
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(GetCouleurBordure());
    canvas.MoveTo(2, H - 1);
    canvas.LineTo(Width(), H - 1);
    const int b = EchelleDPI(3, FCurrentPPI);
    canvas.Brush().SetStyle(bsSolid);
    // Black, or the title's colour where black does not show (the dark theme).
    canvas.Brush().SetColor(ChoisirCouleurTexteLisible(Color(), clBlack, FCouleurTitre));
    // The small square mark stands in the room the layout keeps at the left of this level: with a
    // spacing of 5 and a height of 22 it covers 5 to 8 across and 9 to 12 down.
    canvas.FillRect(Rect(s, (H - b) / 2, s + b, (H - b) / 2 + b));
  }
}

// --- Hint of a cut caption ---

int TKBCustomPanelTitre::HintShow(THintInfo& AHintInfo) {
  // The inherited answer comes first, so that over a cut caption the text below replaces the
  // panel's own hint.
  const int resultat = TKBCustomSkinPanel::HintShow(AHintInfo);
  const TRect& r = FRectTitre;
  const TPoint p = AHintInfo.CursorPos;
  if (r != TRect{} && p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom &&
      LargeurCaption() > r.Width()) {
    // The caption is encoded before it enters the markup, so a title such as A < B shows as typed.
    AHintInfo.HintStr = MarquerTexteHtml(Format(kFormatHintTitre, {EncoderEnHtml(Caption())}), 0);
    // Out of the caption, the hint is asked for again (and there is none).
    AHintInfo.CursorRect = r;
  }
  return resultat;
}

// --- Expand control ---

TControl* TKBCustomPanelTitre::ExpandControl() const {
  return FExpandControlVivant.expired() ? nullptr : FExpandControl;
}

void TKBCustomPanelTitre::SetExpandControl(TControl* AControle) {
  if (!AControle) {
    if (ExpandControl() || FBoutonDeploiement) {
      if (FBoutonDeploiement) {
        TKBFlatBoutonImage* bouton = FBoutonDeploiement;
        FBoutonDeploiement = nullptr;
        Liberer(bouton);
      }
      FExpandControl = nullptr;
      FExpandControlVivant.reset();
      InvaliderMiseEnPage();
    }
    return;
  }
  // Refused quietly: the form designer's warning has no run-time counterpart.
  if (AControle->Parent() != Parent()) return;
  // A control already driven by another title panel of the same parent is refused, since two
  // buttons would contradict each other about its visibility. Panels met before that one is found
  // are not updated.
  if (Parent()) {
    std::vector<TKBCustomPanelTitre*> autres;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
      auto* panneau = dynamic_cast<TKBCustomPanelTitre*>(Parent()->Controls(i));
      if (!panneau || panneau == this) continue;
      if (panneau->ExpandControl() == AControle) return;
      autres.push_back(panneau);
    }
    for (TKBCustomPanelTitre* panneau : autres) panneau->AppliquerEtatDeploiement();
  }
  if (!FBoutonDeploiement) {
    auto* bouton = &Creer<TKBFlatBoutonImage>(*this);
    bouton->SetParent(this);
    bouton->SetAllowAllUp(true);
    // A negative group cannot meet those of the title buttons, which are their numbers or 0.
    bouton->SetGroupIndex(-2);
    bouton->SetShowHint(true);
    bouton->SetHint(LoadResString(RS_ExpandCtrl));
    bouton->SetDrawButtonFace(false);
    bouton->SetPiktFontRatio(rPetit);
    bouton->SetTabStop(false);
    bouton->DefinirPictos(TypeInfoChar::CreateBasic(kCodeDeploiementHaut, clNone, efsNormal, rNormal),
                          TypeInfoChar::CreateBasic(kCodeDeploiementBas, clNone, efsNormal, rNormal));
    bouton->OnClick = [this](TComponent&) { AppliquerEtatDeploiement(); };
    FBoutonDeploiement = bouton;
  }
  FExpandControl = AControle;
  FExpandControlVivant = AControle->JetonVie();
  // The button and the control must both be in place, as this shows the control and puts it under
  // the band.
  SetExpanded(true);
  InvaliderMiseEnPage();
}

bool TKBCustomPanelTitre::Expanded() const { return FBoutonDeploiement && FBoutonDeploiement->EstEnfonce(); }

void TKBCustomPanelTitre::SetExpanded(bool AValue) {
  if (!FBoutonDeploiement) return;
  FBoutonDeploiement->SetEnfonceSansEvenement(AValue);
  AppliquerEtatDeploiement();
}

void TKBCustomPanelTitre::AppliquerEtatDeploiement() {
  TControl* controle = ExpandControl();
  if (!controle) return;
  const bool deploye = Expanded();
  // The events follow a real change of visibility, so the layout can call this method repeatedly
  // without raising them again.
  if (controle->Visible() != deploye) {
    controle->SetVisible(deploye);
    if (deploye && OnExpand) OnExpand(*this);
    if (!deploye && OnCollapse) OnCollapse(*this);
    // A handler may have freed or replaced the control, so it is fetched again before further use.
    controle = ExpandControl();
    if (!controle) return;
  }
  if (!controle->Visible()) return;
  HandleNeeded();
  if (controle->Align() == alClient)
    SetTop(controle->Top());
  else if (controle->Align() != alTop)
    controle->SetAlign(alTop);
  // Top-aligned controls stack in the order of their tops, so this places the control right after
  // the panel: with a top of 100 and a height of 26, it goes to 126.
  controle->SetTop(Top() + Height());
}

}  // namespace orv

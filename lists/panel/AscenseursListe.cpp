/*
 * Lays out and drives the two scroll bars of a list grid, with the buttons and labels they carry.
 * A scroll goes from the bar through Defiler and DefilerElements to CalculerDefilement, which
 * answers a snapped thumb position and a first element that SetPremier hands to the grid. In the
 * other direction, MettreAJourDefilement sets range and page from the grid's sizes, and
 * SynchroniserPosition puts the thumb back on the first element. Positions count pixels, not
 * ranks. DisposerControles places the visible children, and MettreAJourVisibilite, which calls it,
 * waits while the panel is being updated.
 */
#include "lists/panel/AscenseursListe.h"

#include <algorithm>

#include "foundation/object/TypeInfo.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/html/TexteHtml.h"
#include "ui/menus/KBPopupMenu.h"

namespace orv {

namespace {

constexpr char16_t kHintZoom[] =
    u"Zoom : maintenir la touche Ctrl enfoncée puis<ul><li>Molette souris</li><li>ou Touches du clavier "
    u"+/-</li><li>0 pour revenir à 100%</li></ul>";
constexpr char16_t kCopierListe[] = u"Copier dans le presse-papier (format CSV)";
constexpr char16_t kCopierSelection[] = u"Copier la sélection dans le presse-papier (format CSV)";
constexpr char16_t kHintExportDebug[] = u"Export, tableur et statistiques";
constexpr char16_t kCopierNiveau[] = u"Copier les lignes affichées de niveau ";
constexpr char16_t kCopierSansGroupements[] = u"Copier les lignes sans les groupements";
constexpr char16_t kCopierAvecGroupements[] = u"Copier toutes les lignes avec les groupements";
constexpr char16_t kCopierNiveauD[] = u"Copier les lignes affichées de niveau %d";
constexpr TypeCodeChar kGlypheNiveau = 0xE95D;

// One built-in button's creation data.
struct TDefinitionBouton {
  TypeCodeChar Haut;
  TypeCodeChar Bas;
  bool Focus;
  bool Bascule;
  const char16_t* Hint;
  const char16_t* HintBas;
};

// Indexed by the value of TypeBoutonInterne, so the entries must stand in that type's order.
// BoutonInterne sets no hint for an entry whose Hint is nil.
constexpr std::array<TDefinitionBouton, kNombreBoutonsInternes> kBoutons{{
    {0xF002, 0, false, false, u"Rechercher dans les lignes affichées (Ctrl + F)", nullptr},
    {0xF0AD, 0, true, false, u"Personnaliser les colonnes de la liste", nullptr},
    {0xF040, 0, true, false, nullptr, nullptr},
    {0xF067, 0, true, false, nullptr, nullptr},
    {0xF014, 0, true, false, nullptr, nullptr},
    {0xE95D, 0xE96C, true, true, u"Tout réduire / Tout déployer", nullptr},
    {0xF188, 0, true, false, u"[DEBUG] Visualiser le contenu de la table d'affichage", nullptr},
    {0xEA0F, 0, true, true, nullptr, nullptr},
    {0xE961, 0xF03A, true, true, u"Ordonner par rubrique de famille", u"Présenter en liste simple"},
    {0xE946, 0, true, false, kCopierListe, nullptr},
    {0xE908, 0, true, false, u"Importer la liste (format CSV)", nullptr},
    {0xF077, 0, true, false, u"Intervertir cet élément avec le précédent", nullptr},
    {0xF078, 0, true, false, u"Intervertir cet élément avec le suivant", nullptr},
}};

// Adds the sizes of ranks ADebut up to, but not including, AFin; an empty or reversed range gives
// 0.
int32_t Somme(int32_t ADebut, int32_t AFin, const std::function<int32_t(int32_t)>& ATailleTrait) {
  int32_t somme = 0;
  for (int32_t i = ADebut; i < AFin; ++i) somme += ATailleTrait(i);
  return somme;
}

}  // namespace

// Level 1 gives "1er" and level 2 "2ème". Outside 1 to 10 the text is empty, so the button of an
// eleventh level has no hint.
String HintNiveau(int32_t AK) {
  if (AK < 1 || AK > 10) return String();
  return Format(u"Réduire / Déployer le %d%s niveau", {AK, AK == 1 ? String(u"er") : String(u"ème")});
}

// Works only on the numbers given and touches no control. The result is the new first element, or
// -1 to keep the present one; AScrollPos receives the matching pixel position. The examples below
// take one fixed element, elements of 20, lines of 1 and an extent of 105: each element then uses
// 21 pixels and 84 remain for the scrolled ones.
int32_t CalculerDefilement(TScrollCode ACode, int32_t& AScrollPos, const TEtatDefilement& AEtat,
                           const std::function<int32_t(int32_t)>& ATaille) {
  const auto s = [&](int32_t ARang) { return ARang < 0 || ARang >= AEtat.Nombre ? 0 : ATaille(ARang); };
  // A size of 0 marks a hidden element, which takes no separator line either; counting that line
  // would shift the positions after it.
  const auto sp = [&](int32_t ARang) {
    const int32_t v = s(ARang);
    return v != 0 ? v + AEtat.Trait : 0;
  };
  const int32_t f = Somme(0, AEtat.Fixes, sp);
  // hd is what has already scrolled out before the first element; p, below, is the room the fixed
  // elements leave for the scrolled ones.
  const int32_t hd = Somme(AEtat.Fixes, AEtat.Premier, sp);
  const int32_t p = AEtat.Etendue - f;
  const auto enHaut = [&] {
    AScrollPos = 0;
    return AEtat.Fixes;
  };
  // Fills the last page backwards from the last element and stops at the first one that does not
  // fit. With ten elements, ranks 9 to 6 use exactly 84 pixels and rank 5 overflows, so 6 becomes
  // first. When everything fits the answer is -1, but AScrollPos has been set all the same.
  const auto enBas = [&] {
    AScrollPos = AEtat.Maximum - AEtat.Page + AEtat.Trait;
    int32_t budget = p;
    for (int32_t i = AEtat.Nombre - 1; i >= AEtat.Fixes; --i) {
      budget -= sp(i);
      if (budget < 0) return i + 1;
    }
    return -1;
  };
  switch (ACode) {
    case scLineUp:
      if (AEtat.Premier <= AEtat.Fixes) return enHaut();
      // Hidden elements are stepped over, since stopping on one would show no change. From first
      // element 4, hd is 63 and rank 3 becomes first at position 42.
      for (int32_t i = AEtat.Premier - 1; i >= AEtat.Fixes; --i)
        if (s(i) > 0) {
          AScrollPos = hd - s(i) - AEtat.Trait;
          return i;
        }
      return enHaut();
    case scLineDown: {
      if (AEtat.Premier >= AEtat.Nombre) return -1;
      // A hidden first element is passed before stepping, or the step would show nothing new. hd
      // stays right, because hidden elements add nothing to it.
      int32_t premier = AEtat.Premier;
      while (premier < AEtat.Nombre && s(premier) == 0) ++premier;
      // x starts at the fixed extent because it is compared with the whole extent, not with p. The
      // list advances by one only if something still overflows; otherwise the end is in view and
      // enBas settles the position.
      int32_t x = f;
      for (int32_t i = premier; i < AEtat.Nombre; ++i) {
        x += sp(i);
        if (x > AEtat.Etendue) {
          AScrollPos = hd + s(premier) + AEtat.Trait;
          return premier + 1;
        }
      }
      return enBas();
    }
    case scPageUp: {
      // At most one page lies before the first element, so a page up reaches the start.
      if (hd <= p) return enHaut();
      int32_t x = 0;
      for (int32_t i = AEtat.Premier - 1; i >= AEtat.Fixes; --i) {
        x += sp(i);
        if (x > p) {
          // Rank i no longer fits in the page, so the one after it becomes first. From first
          // element 10, hd is 189 and ranks 9 to 6 take 84: the answer is 6, at position 105.
          const int32_t position = hd - (x - sp(i));
          if (position <= 0) return enHaut();
          AScrollPos = position;
          return i + 1;
        }
      }
      return enHaut();
    }
    case scPageDown: {
      int32_t x = 0;
      for (int32_t i = AEtat.Premier; i < AEtat.Nombre; ++i) {
        x += sp(i);
        if (x > p) {
          // Close to the end, enBas fills the last page rather than leaving a blank after the last
          // element.
          if (hd + x >= AEtat.EtendueTotale - AEtat.Etendue) return enBas();
          // The element cut by the end of the page becomes first, to be seen whole. From rank 1,
          // ranks 1 to 4 take 84 pixels and rank 5 becomes first at position 84. The maximum
          // matters when rank AEtat.Fixes alone is larger than the page: i is then that same rank,
          // and the list would not move from its start.
          const int32_t nouveau = std::max(AEtat.Fixes + 1, i);
          AScrollPos = nouveau == i ? hd + x - sp(i) : Somme(AEtat.Fixes, nouveau, sp);
          return nouveau;
        }
      }
      return enBas();
    }
    case scPosition:
    case scTrack: {
      int32_t x = 0;
      for (int32_t i = AEtat.Fixes; i < AEtat.Nombre; ++i) {
        const int32_t avant = x;
        x += sp(i);
        // Finds the element under the thumb, to snap the position to its start. Position 50 falls
        // in the third scrolled element, which runs from 42 to 63, so it becomes 42.
        if (x > AScrollPos) {
          // The bar's last positions mean the end of the list, whichever element they fall in.
          // With a maximum of 1000 and a page of 200, that is from 801 on.
          if (AScrollPos >= AEtat.Maximum - AEtat.Page + 1) return enBas();
          if (i == AEtat.Fixes) return enHaut();
          // Rank i can be first only if it and what follows overflow the page; otherwise a blank
          // would show after the last element.
          if (Somme(i, AEtat.Nombre, sp) > p) {
            AScrollPos = avant;
            return i;
          }
          return enBas();
        }
      }
      // The position is past the last element, or nothing scrolls: thumb and first element are
      // left alone.
      return -1;
    }
    case scTop: return enHaut();
    case scBottom: return enBas();
    // Other codes, such as the end of a scroll, move nothing here; the OnEndScroll handler takes
    // care of that end.
    default: return -1;
  }
}

// --- The common bar ---

TKBAscenseurListe::TKBAscenseurListe(TComponent* AOwner, TKBCustomSkinListe& AListe, TScrollBarKind AKind)
    : TKBCustomSkinPanel(AOwner), FSkinListe(&AListe), FListe(&AListe.Liste()) {
  FScrollBar = new TKBScrollBar(this);
  FScrollBar->SetKind(AKind);
  FScrollBar->SetParent(this);
  // No scrolling while a cell is being edited.
  FScrollBar->OnBeforeChange = [this](TComponent&, bool& AAccept) { AAccept = !FListe->EditionEnCours(); };
  // APosition goes on by reference, so the snapped position that Defiler computes returns to the
  // scroll bar.
  FScrollBar->OnScroll = [this](TComponent&, TScrollCode ACode, int& APosition) { Defiler(ACode, APosition); };
  FScrollBar->OnBeginScroll = [this](TComponent&) {
    if (FSkinListe->OnBeforeScroll) FSkinListe->OnBeforeScroll(*FSkinListe);
  };
  // The thumb is put on the first element's exact position before the panel's handler runs, so
  // that the handler finds bar and grid in agreement.
  FScrollBar->OnEndScroll = [this](TComponent&) {
    SynchroniserPosition();
    if (FSkinListe->OnScrollBarMouseUp) FSkinListe->OnScrollBarMouseUp(*FSkinListe);
  };
  OnPostResize = [this](TComponent&) { DisposerControles(); };
  SetColor(GetCouleurFondGris());
}

TKBAscenseurListe::~TKBAscenseurListe() = default;

// The overrides call this before they compute range and page, so that the grid has already
// adjusted its top-left cell to its client area.
void TKBAscenseurListe::MettreAJourDefilement(const TListZiZDrawInfo&) {
  FListe->AjusterTopLeft(FListe->ClientWidth(), FListe->ClientHeight());
}

// Any visible child is enough to justify the bar. The horizontal bar narrows this rule in its
// override.
bool TKBAscenseurListe::EnfantVisible() {
  if (FScrollBar->Visible()) return true;
  for (int i = 0; i < ControlCount(); ++i)
    if (Controls(i)->Visible()) return true;
  return false;
}

void TKBAscenseurListe::MettreAJourVisibilite() {
  // While the panel is being updated nothing is measured or placed; the panel is only told that
  // the bars are still to be done.
  if (FSkinListe->MiseAJourEnCoursPanneau()) {
    FSkinListe->DiffererAscenseurs();
    return;
  }
  const bool visible = EnfantVisible();
  DisposerControles();
  // The panel is laid out again only when the bar itself appears or goes, since only then does the
  // space left for the grid change.
  if (visible != Visible()) {
    SetVisible(visible);
    FSkinListe->Reorganiser();
  }
}

// The thumb position that corresponds to APremier, summed as CalculerDefilement sums hd: sizes of
// 50, 0 and 30 with lines of 1 give 51 + 0 + 31 = 82. If the two sums differed, the thumb would
// jump at the end of a scroll.
int32_t TKBAscenseurListe::PositionPremier(int32_t AFixes, int32_t APremier, int32_t ATrait) {
  int32_t position = 0;
  for (int32_t i = AFixes; i < APremier; ++i) {
    const int32_t t = TailleElement(i);
    if (t != 0) position += t + ATrait;
  }
  return position;
}

// Gathers the grid's state for CalculerDefilement. AFixes, APremier and ANombre are ranks;
// AEtendue and ATrait are pixels measured along the scroll direction. The sizes come through
// TailleElement, which each bar answers for its columns or rows.
void TKBAscenseurListe::DefilerElements(TScrollCode ACode, int& AScrollPos, int32_t AFixes, int32_t APremier,
                                        int32_t ANombre, int32_t AEtendue, int32_t ATrait) {
  FListe->ReinitialiserSaisieRapide();
  TEtatDefilement etat;
  etat.Fixes = AFixes;
  etat.Premier = APremier;
  etat.Nombre = ANombre;
  etat.Etendue = AEtendue;
  etat.Trait = ATrait;
  etat.Maximum = FScrollBar->Max();
  etat.Page = FScrollBar->PageSize();
  etat.EtendueTotale = EtendueTotale();
  int32_t position = AScrollPos;
  const int32_t premier =
      CalculerDefilement(ACode, position, etat, [this](int32_t ARang) { return TailleElement(ARang); });
  // Written back even when the first element stays, because enBas may set a position and still
  // answer -1.
  AScrollPos = position;
  if (premier >= 0) SetPremier(premier);
}

// Keeps the maximum at 1 or more and the page between 1 and the maximum. A total of 500 with a
// page of 200 enables the bar; a total of 150 brings the page down to 150, equal to the maximum,
// and disables it. A disabled bar keeps its former parameters.
void TKBAscenseurListe::AppliquerDefilement(int32_t ATotal, int32_t APage) {
  const int32_t maximum = std::max(1, ATotal);
  const int32_t page = std::max(1, std::min(maximum, APage));
  FScrollBar->SetEnabled(page < maximum);
  if (page < maximum) FScrollBar->DefinirParametres(0, maximum, FScrollBar->Position(), page);
}

// Repeats the layout once the window exists, since the horizontal bar's DisposerControles does
// nothing before that.
void TKBAscenseurListe::CreateWnd() {
  TKBCustomSkinPanel::CreateWnd();
  DisposerControles();
}

void TKBAscenseurListe::Paint() {
  TKBCustomSkinPanel::Paint();
  // The border colour shows as one-pixel separators between the children.
  Canvas().Brush().SetStyle(bsSolid);
  Canvas().Brush().SetColor(GetCouleurBordure());
  Canvas().FillRect(ClientRect());
}

// --- Horizontal bar ---

TKBAscenseurHListe::TKBAscenseurHListe(TComponent* AOwner, TKBCustomSkinListe& AListe)
    : TKBAscenseurListe(AOwner, AListe, sbHorizontal) {
  SetName(u"AscenseurH");
  SetCaption(u"");
  FScrollBar->SetName(u"ScrollH");
  const auto creerLabel = [this](StringView ANom, TColor AFond, TColor ATexte) {
    auto* label = new TKBLabel(this);
    label->SetName(ANom);
    label->SetCaption(u"");
    label->SetParent(this);
    label->SetAutoSize(false);
    label->SetAlignment(taCenter);
    label->SetLayout(tlCenter);
    label->SetWidth(Height());
    label->SetTransparent(false);
    label->SetColor(AFond);
    label->Font().SetColor(ATexte);
    return label;
  };
  FLabelExtraction = creerLabel(u"Extraction", TColor{0xC5C5C5}, clBlack);
  FLabelSelection = creerLabel(u"Selection", TColor{0x808080}, clWhite);
  // Both zoom buttons share this setup and differ by APas, the step given to Zoomer. Their hint
  // holds list tags, so it is passed through MarquerTexteHtml.
  const auto creerZoom = [this](StringView ANom, TypeCodeChar AGlyphe, int32_t APas) {
    auto* bouton = new TKBFlatBoutonImage(this);
    bouton->SetName(ANom);
    bouton->SetParent(this);
    bouton->DefinirPicto(AGlyphe, clNone);
    bouton->SetAutosize(false);
    bouton->SetDrawButtonFace(false);
    bouton->SetFaceColor(GetCouleurFondGris());
    bouton->SetTabStop(false);
    bouton->TControl::SetShowHint(true);
    bouton->TControl::SetHint(MarquerTexteHtml(kHintZoom, 0));
    bouton->OnClick = [this, APas](TComponent&) { FListe->Zoomer(APas); };
    return bouton;
  };
  FBoutonZoomPlus = creerZoom(u"ZoomPlus", 0xF00E, 1);
  FBoutonZoomMoins = creerZoom(u"ZoomMoins", 0xF010, -1);
  // The height comes last: a resize can call DisposerControles, which uses the labels and zoom
  // buttons made above.
  SetHeight(AListe.GetHauteurAscenseurH());
}

// The least width kept for the scroll bar, in multiples of its height: at a height of 17, 68
// pixels when enabled, 51 when disabled and 0 when hidden.
int32_t TKBAscenseurHListe::PlaceScrollBar() const {
  if (!FScrollBar->Visible()) return 0;
  return (FScrollBar->Enabled() ? 4 : 3) * FScrollBar->Height();
}

// Places the children from left to right: selection label, extraction label, added buttons, zoom
// buttons, then the scroll bar in what remains. x is the next free pixel.
void TKBAscenseurHListe::DisposerControles() {
  // The labels' widths are measured on their canvas, so the layout waits for the window; CreateWnd
  // calls this method again.
  if (!HandleAllocated()) return;
  const int h = Height();
  int x = 1;
  for (TKBLabel* label : {FLabelSelection, FLabelExtraction}) {
    if (!label->Visible()) continue;
    const int w = label->Canvas().TextWidth(label->Caption()) + 10;
    label->SetBounds(x, 1, w, h - 2);
    x += w;
  }
  // r is the width needed after the labels, for the scroll bar and the added buttons. With a bar
  // 300 wide, labels ending at 150 and r at 200, x moves back to 100 and the buttons cover the end
  // of the labels.
  int r = PlaceScrollBar();
  for (TKBFlatBoutonImage* bouton : FBoutons) r += bouton->Width() + 1;
  // The labels are overlapped rather than the scroll control squeezed.
  if (Width() - x < r) x = Width() - r;
  for (TKBFlatBoutonImage* bouton : FBoutons) {
    bouton->SetBounds(x, 1, h - 2, h - 2);
    x += bouton->Width() + 1;
  }
  int w;
  if (FScrollBar->Visible()) {
    // The scroll bar starts no further left than FLargeurPartieFixe, even when the labels and
    // buttons end before it.
    x = std::max(FLargeurPartieFixe, x);
    w = Width() - x - (FAColleContenu ? 1 : 0);
  } else {
    w = Width() - x;
  }
  // The zoom buttons give way first: they show only if their two widths leave more than r free.
  // This test can therefore hide buttons that MettreAJourVisibilite has just shown.
  if (FListe->ZoomPossible() && FBoutonZoomMoins->Width() + FBoutonZoomPlus->Width() < w - r) {
    const int gauche = x + 1;
    FBoutonZoomMoins->SetBounds(x + 1, 1, FBoutonZoomMoins->Width(), h - 2);
    x += FBoutonZoomMoins->Width() + 2;
    FBoutonZoomPlus->SetBounds(x, 1, FBoutonZoomPlus->Width(), h - 2);
    x += FBoutonZoomPlus->Width() + 1;
    FBoutonZoomMoins->SetVisible(true);
    FBoutonZoomPlus->SetVisible(true);
    w -= FBoutonZoomPlus->Left() + FBoutonZoomPlus->Width() - gauche;
  } else {
    FBoutonZoomMoins->SetVisible(false);
    FBoutonZoomPlus->SetVisible(false);
  }
  if (FScrollBar->Visible()) FScrollBar->SetBounds(x, 1, w, h - 2);
  // Paint derives the strip it fills from the children's places, so each new layout needs a
  // repaint.
  Invalidate();
}

void TKBAscenseurHListe::Defiler(TScrollCode AScrollCode, int& AScrollPos) {
  const TListZiZDrawInfo& d = FListe->DrawInfoDisposition();
  DefilerElements(AScrollCode, AScrollPos, FListe->FixedCols(), FListe->LeftCol(), FListe->ColCount(), d.ListBoundaryX,
                  d.EffectiveHorzLineWidth);
}

// A rank outside the grid measures 0, which the scrolling sums treat as a hidden column.
int32_t TKBAscenseurHListe::TailleElement(int32_t ARang) {
  if (ARang < 0 || ARang >= FListe->ColCount()) return 0;
  return FListe->GetLargeurColonneAffichee(ARang);
}

// Each column but the last is followed by a line: widths of 100, 60 and 80 with lines of 1 make
// 242.
int32_t TKBAscenseurHListe::EtendueTotale() {
  const int32_t trait = FListe->DrawInfoDisposition().EffectiveHorzLineWidth;
  int32_t total = 0;
  for (int32_t i = FListe->FixedCols(); i < FListe->ColCount(); ++i)
    total += TailleElement(i) + (i < FListe->ColCount() - 1 ? trait : 0);
  return total;
}

// CalculerDefilement may answer one past the last rank, when the last column alone is wider than
// the page. Such a rank is ignored and the grid stays where it is.
void TKBAscenseurHListe::SetPremier(int32_t ARang) {
  if (ARang >= FListe->FixedCols() && ARang < FListe->ColCount()) FListe->SetLeftCol(ARang);
}

void TKBAscenseurHListe::MettreAJourDefilement(const TListZiZDrawInfo& ADrawInfo) {
  TKBAscenseurListe::MettreAJourDefilement(ADrawInfo);
  // The page is computed from the panel's width, less the vertical bar and one pixel, or 2 pixels
  // without that bar. A panel of 800 with a bar of 18 and fixed columns up to 100 gives 800 - 19 -
  // 100 = 681.
  const int32_t marge = FSkinListe->AscenseurVVisible() ? FSkinListe->GetLargeurAscenseurV() + 1 : 2;
  const int32_t gauche = FSkinListe->ModeTableur() ? FListe->Left() : 0;
  const int32_t page = std::max(0, FSkinListe->Width() - marge - gauche - ADrawInfo.FixedBoundaryX);
  AppliquerDefilement(EtendueTotale(), page);
}

void TKBAscenseurHListe::SynchroniserPosition() {
  // A single column never moves the thumb.
  if (FListe->ColCount() <= 1 || FListe->FixedCols() >= FListe->ColCount()) return;
  // Uses the grid's real first column, so a thumb released inside a column moves to that column's
  // start.
  FScrollBar->SetPositionSansEvenement(
      PositionPremier(FListe->FixedCols(), FListe->LeftCol(), FListe->DrawInfoDisposition().EffectiveHorzLineWidth));
}

// Zoom and added buttons do not count: they never keep the bar open by themselves.
bool TKBAscenseurHListe::EnfantVisible() {
  return FScrollBar->Visible() || FLabelExtraction->Visible() || FLabelSelection->Visible();
}

// The zoom buttons are set before the inherited call, because the layout it runs has the final say
// on them according to the room left. During a panel update they stay untouched.
void TKBAscenseurHListe::MettreAJourVisibilite() {
  if (!FSkinListe->MiseAJourEnCoursPanneau()) {
    const bool zoom = FListe->ZoomPossible();
    FBoutonZoomPlus->SetVisible(zoom);
    FBoutonZoomMoins->SetVisible(zoom);
  }
  TKBAscenseurListe::MettreAJourVisibilite();
}

void TKBAscenseurHListe::Paint() {
  TKBAscenseurListe::Paint();
  if (!FScrollBar->Visible()) return;
  // r ends as the right edge of the rightmost visible child other than the scroll bar. The strip
  // from there to the scroll bar is filled in light grey over the border colour, except for one
  // pixel kept as separator.
  int r = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c != FScrollBar && c->Visible()) r = std::max(r, c->Left() + c->Width());
  }
  Canvas().Brush().SetColor(TColor{0xE2E2E2});
  Canvas().FillRect(Rect(r + 1, 1, FScrollBar->Left(), Height() - 1));
}

// --- Vertical bar ---

TKBAscenseurVListe::TKBAscenseurVListe(TComponent* AOwner, TKBCustomSkinListe& AListe)
    : TKBAscenseurListe(AOwner, AListe, sbVertical) {
  SetName(u"AscenseurV");
  SetCaption(u"");
  SetWidth(AListe.GetLargeurAscenseurV());
  FScrollBar->SetName(u"ScrollV");
}

TKBAscenseurVListe::~TKBAscenseurVListe() = default;

// The panel is the button's owner, but the bar is its parent and so shows it. A non-empty
// ATexteGlyphe replaces AHaut as the picture. The button is returned hidden, and the layout skips
// it until a caller shows it.
TKBSkinListeBoutonImage& TKBAscenseurVListe::CreerBouton(StringView ANom, TypeCodeChar AHaut, TypeCodeChar ABas,
                                                         bool AFocus, StringView ATexteGlyphe) {
  auto* bouton = new TKBSkinListeBoutonImage(FSkinListe, *FListe, AFocus);
  if (!ATexteGlyphe.empty())
    bouton->DefinirPictos(TypeInfoChar::CreateBaseString(String(ATexteGlyphe), clNone, efsNormal),
                          ABas != 0 ? TypeInfoChar::CreateBasic(ABas, clNone, efsDown, rGrand) : TypeInfoChar::Empty());
  else
    bouton->DefinirPictoEtSurcouche(AHaut, ABas, clNone, clNone);
  // The underscore keeps the name a valid identifier when ANom starts with a digit, as in
  // "_2Cumul".
  bouton->SetName(u"_" + String(ANom));
  bouton->SetParent(this);
  bouton->TControl::SetShowHint(true);
  bouton->SetTabStop(false);
  bouton->TControl::SetVisible(false);
  bouton->SetDrawButtonFace(false);
  // Without a face of its own the button shows the bar's grey, in either theme.
  bouton->SetFaceColor(GetCouleurFondGris());
  return *bouton;
}

// Creates the button at its first request and returns the same one afterwards. The new button is
// still hidden, and the bar is not laid out here.
TKBSkinListeBoutonImage& TKBAscenseurVListe::BoutonInterne(TypeBoutonInterne AType) {
  TKBSkinListeBoutonImage*& entree = FBoutonsInternes[static_cast<size_t>(AType)];
  if (entree) return *entree;
  const TDefinitionBouton& d = kBoutons[static_cast<size_t>(AType)];
  TKBSkinListeBoutonImage& bouton =
      CreerBouton(GetEnumName(TypeInfo<TypeBoutonInterne>(), AType), d.Haut, d.Bas, d.Focus, u"");
  // Stored before the rest of the setup because PreparerMenuExport asks for BoutonInterne(bExport)
  // again; with the entry still empty, that call would create buttons without end.
  entree = &bouton;
  if (d.Bascule) {
    // Each toggle is alone in its group, so without this setting a second click could not release
    // it.
    bouton.SetAllowAllUp(true);
    bouton.SetGroupIndex(static_cast<int>(AType));
  }
  bouton.OnClick = [this, AType](TComponent& ASender) { ClicInterne(AType, ASender); };
  if (d.Hint) bouton.TControl::SetHint(d.Hint);
  if (d.HintBas) {
    bouton.SetHintNonEnfonce(d.Hint);
    bouton.SetHintEnfonce(d.HintBas);
  }
  switch (AType) {
    case bDeploiement: bouton.SetPiktFontRatio(rMoyen); break;
    case bVisuTableAff: bouton.DefinirPicto(d.Haut, TColor{0x0000FF}); break;
    // The two arrows differ only by this tag, which ClicInterne passes on as the direction of the
    // move.
    case bFlecheHaut: bouton.SetTag(-1); break;
    case bFlecheBas: bouton.SetTag(1); break;
    case bExport: PreparerMenuExport(); break;
    default: break;
  }
  return bouton;
}

// The panel's handlers play different parts here: for bCle and bPoubelle a handler replaces the
// built-in action, for bDeploiement it runs after it, and the buttons that only go through lever
// do nothing without one.
void TKBAscenseurVListe::ClicInterne(TypeBoutonInterne AType, TComponent& ASender) {
  TKBCustomSkinListe& p = *FSkinListe;
  const auto lever = [&p](const TNotifyEvent& AEvenement) {
    if (AEvenement) AEvenement(p);
  };
  switch (AType) {
    case bRecherche: p.OuvrirRechercheIncrementale(); break;
    case bCle: {
      // Spreadsheet mode is left, its statistics closed first, before the columns can be changed.
      if (p.ModeTableur()) {
        p.FermerStatistiques(nullptr);
        p.QuitterModeTableur();
      }
      if (p.OnBoutonCleClick) {
        p.OnBoutonCleClick(p);
      } else {
        std::vector<String> fixes;
        // Column names are asked for by number from 1, hence i + 1 for the fixed column at index
        // i.
        for (int32_t i = 0; i < FListe->FixedCols(); ++i) fixes.push_back(FListe->GetNomColonneAffichee(i + 1));
        p.PersonnaliserColonnes(fixes);
      }
      break;
    }
    case bCrayon: lever(p.OnBoutonCrayonClick); break;
    case bPlus: lever(p.OnBoutonPlusClick); break;
    case bPoubelle:
      if (p.OnBoutonPoubelleClick)
        p.OnBoutonPoubelleClick(p);
      else if (FListe->Enabled())  // a disabled grid deletes nothing
        FListe->SupprimerSelection();
      break;
    case bDeploiement:
      p.DeployerTout(static_cast<TKBFlatBoutonImage&>(ASender).EstEnfonce());
      lever(p.OnBoutonDeploiementClick);
      break;
    case bVisuTableAff: p.OuvrirVisuTableAff(); break;
    case bStat: lever(p.OnBoutonStatClick); break;
    case bCumulEnListe: lever(p.OnBoutonFamillesClick); break;
    case bExport: ActualiserMenuExport(); break;
    case bImport: lever(p.OnBoutonImportClick); break;
    case bFlecheHaut:
    case bFlecheBas: p.DoBoutonFlecheClick(static_cast<TKBSkinListeBoutonImage&>(ASender).Tag()); break;
  }
}

// Turns the tag back into a level: with three levels, tags 0, 1 and 2 mean 3, 2 and 1, and tag 9
// means 0, no grouping. The level is set before the handler is called, so the handler can read it
// from the panel.
void TKBAscenseurVListe::ClicNiveau(TComponent& ASender) {
  TKBCustomSkinListe& p = *FSkinListe;
  const int32_t tag = static_cast<TKBSkinListeBoutonImage&>(ASender).Tag();
  p.SetNiveauCourant(tag == 9 ? 0 : p.GetNombreNiveaux() - tag);
  if (p.OnBoutonNiveauClick)
    p.OnBoutonNiveauClick(p);
  else
    p.DeployerJusquAuNiveau(p.NiveauCourant());
}

// Deletes the present buttons and makes one for each level, the highest in entry 0. Entry 9 is
// emptied too, so the no-grouping button has to be requested again through
// AfficherBoutonSansCumul. The layout is left to the caller.
void TKBAscenseurVListe::ConstruireBoutonsNiveaux() {
  for (TKBSkinListeBoutonImage*& entree : FBoutonsNiveaux) {
    delete entree;
    entree = nullptr;
  }
  // At most nine, because entry 9 belongs to the no-grouping button. With twelve levels, the
  // buttons run from 12 down to 4.
  const int32_t nombre = std::min(FSkinListe->GetNombreNiveaux(), 9);
  for (int32_t i = 0; i < nombre; ++i) {
    const int32_t k = FSkinListe->GetNombreNiveaux() - i;
    const String glyphe = String(1, static_cast<char16_t>(kGlypheNiveau)) + IntToStr(k);
    TKBSkinListeBoutonImage& bouton = CreerBouton(Format(u"%dCumul", {k}), 0, 0, true, glyphe);
    bouton.SetTag(i);
    bouton.OnClick = [this](TComponent& ASender) { ClicNiveau(ASender); };
    bouton.TControl::SetHint(HintNiveau(k));
    bouton.TControl::SetVisible(true);
    FBoutonsNiveaux[static_cast<size_t>(i)] = &bouton;
  }
}

void TKBAscenseurVListe::AfficherBoutonSansCumul(bool AVisible) {
  // Without a grouping level the button is not shown, but a request to hide it still goes through.
  if (AVisible && FSkinListe->GetNombreNiveaux() < 1) return;
  if (TKBSkinListeBoutonImage* bouton = FBoutonsNiveaux[9]) {
    bouton->TControl::SetVisible(AVisible);
  } else if (AVisible) {
    TKBSkinListeBoutonImage& nouveau = CreerBouton(u"SansCumul", 48, 0, true, u"");
    nouveau.SetTag(9);
    nouveau.OnClick = [this](TComponent& ASender) { ClicNiveau(ASender); };
    nouveau.TControl::SetVisible(true);
    FBoutonsNiveaux[9] = &nouveau;
  }
  MettreAJourVisibilite();
}

// Nil until the export button has been created and given its menu.
TKBPopupMenu* TKBAscenseurVListe::MenuExport() const {
  TKBSkinListeBoutonImage* bouton = BoutonInterneExistant(bExport);
  return bouton ? dynamic_cast<TKBPopupMenu*>(bouton->MenuDeroulant()) : nullptr;
}

// Can be called again, for instance after the EspionStructureKerbel option changes: button and
// menu are kept, while the hint and the items are made afresh.
void TKBAscenseurVListe::PreparerMenuExport() {
  TKBSkinListeBoutonImage& bouton = BoutonInterne(bExport);
  bouton.OnClick = [this](TComponent& ASender) { ClicInterne(bExport, ASender); };
  const bool espion = OptionsLibrairies().EspionStructureKerbel;
  bouton.TControl::SetHint(espion ? kHintExportDebug : kCopierListe);
  if (!bouton.MenuDeroulant()) {
    auto* menu = new TKBPopupMenu(this);
    // Stops the menu from adding accelerator marks to the captions by itself.
    menu->Items().SetAutoHotkeys(maManual);
    bouton.SetMenuDeroulant(menu);
  }
  TKBPopupMenu& menu = *MenuExport();
  menu.Items().Clear();
  auto item = std::make_unique<TMenuItem>(&menu);
  item->SetCaption(kCopierListe);
  item->SetShortCut(scCtrl | scShift | TShortCut{'C'});
  item->OnClick = [this](TComponent& ASender) { ClicCopierListe(ASender); };
  // The menu owns its items and these fields only borrow them, so they must be set again after
  // each Clear.
  FItemCopierListe = &menu.Items().Add(std::move(item));
  item = std::make_unique<TMenuItem>(&menu);
  item->SetCaption(kCopierSelection);
  item->SetShortCut(scCtrl | TShortCut{'C'});
  item->OnClick = [this](TComponent&) { FSkinListe->CopierSelectionCSV(); };
  FItemCopierSelection = &menu.Items().Add(std::move(item));
  // Reset because this item exists only under the option; otherwise the pointer would still name
  // an item that Clear removed.
  FItemModeTableur = nullptr;
  if (espion) {
    item = std::make_unique<TMenuItem>(&menu);
    item->SetCaption(u"DEBUG - Activer le mode \"Tableur et statistiques\"");
    item->OnClick = [this](TComponent&) { FSkinListe->BasculerModeTableur(); };
    // Shown once a statistics window can be made.
    item->SetVisible(InstanciateurStatistiquesListe() != nullptr);
    FItemModeTableur = &menu.Items().Add(std::move(item));
  }
}

// The handler, when there is one, replaces the built-in copy. Otherwise -1 asks for all the lines
// with their groupings, the value also used by the sub-item of that caption.
void TKBAscenseurVListe::ClicCopierListe(TComponent& ASender) {
  TKBCustomSkinListe& p = *FSkinListe;
  if (p.OnBoutonCSVClick) {
    p.OnBoutonCSVClick(p);
    return;
  }
  // With level sub-items, they do the copying.
  if (FItemCopierListe->Count() == 0 || dynamic_cast<TMenuItem*>(&ASender) == nullptr) p.CopierListeCSV(-1);
}

// Runs at each click on the export button, so that the items reflect the present selection and
// grouping. The level sub-items need the EspionStructureKerbel option and a level above 1 among
// the data rows.
void TKBAscenseurVListe::ActualiserMenuExport() {
  TKBCustomSkinListe& p = *FSkinListe;
  if (FItemModeTableur) FItemModeTableur->SetVisible(InstanciateurStatistiquesListe() != nullptr);
  if (p.OnBoutonCSVClick || !FItemCopierListe) return;
  FItemCopierListe->Clear();
  if (FListe->ColonnesAffichees().Count() == 0) return;
  FItemCopierSelection->SetEnabled(FListe->NombreLignesSelectionnees() > 0 || !FListe->SelectionCellules().EstVide());
  if (!OptionsLibrairies().EspionStructureKerbel) return;
  TAbstractInfoColonne* colonne = FListe->GetInfoColonneAffichee(0);
  if (!colonne) return;
  FListe->ValeursColonneStatistiques(*colonne);
  const std::vector<TypeInfosCell>& cellules = colonne->FStatInfosCell;
  bool trouve = false;
  int32_t m = 0, grand = 0;
  // The fixed rows are skipped because their levels are not data. m and grand end as the lowest
  // and highest levels found, the first record setting both.
  for (size_t i = static_cast<size_t>(std::max(0, FListe->FixedRows())); i < cellules.size(); ++i) {
    const int32_t niveau = cellules[i].Level;
    m = trouve ? std::min(m, niveau) : niveau;
    grand = trouve ? std::max(grand, niveau) : niveau;
    trouve = true;
  }
  if (!trouve) return;
  if (grand > 1) {
    TMenu& menu = *MenuExport();
    // Adds one sub-item whose ATag is the level handed to CopierListeCSV. Add puts it at the end,
    // so an APosition of 0 or more needs it taken out and inserted again.
    const auto ajouter = [&](StringView ACaption, int32_t ATag, int APosition) {
      auto item = std::make_unique<TMenuItem>(&menu);
      item->SetCaption(ACaption);
      item->SetTag(ATag);
      if (ACaption != u"-") item->OnClick = [this, ATag](TComponent&) { FSkinListe->CopierListeCSV(ATag); };
      TMenuItem& ajoute = *item;
      FItemCopierListe->Add(std::move(item));
      if (APosition >= 0) {
        FItemCopierListe->Remove(ajoute);
        FItemCopierListe->Insert(APosition, ajoute);
      }
    };
    bool niveaux = false;
    for (TKBSkinListeBoutonImage* bouton : FBoutonsNiveaux) {
      if (!bouton) continue;
      const int32_t niveau = p.GetNombreNiveaux() - bouton->Tag();
      if (niveau > grand) continue;
      ajouter(String(kCopierNiveau) + u"\"" + bouton->Hint() + u"\"", niveau, -1);
      niveaux = true;
    }
    int32_t n;
    // A lowest level of 0 or less means that ungrouped lines are copied as level 0, and every
    // level up to grand is a grouping. Otherwise grand itself holds those lines: levels 1 to 3
    // give tag 3 for them and leave n at 2.
    if (m <= 0) {
      ajouter(kCopierSansGroupements, 0, -1);
      n = grand;
    } else {
      ajouter(kCopierSansGroupements, grand, -1);
      n = grand - 1;
    }
    // With level items already added, these two go in front, the separator first, so that the copy
    // with groupings ends up above it. Without them, everything is appended and the levels 1 to n
    // follow the separator.
    if (niveaux) {
      ajouter(u"-", 0, 0);
      ajouter(kCopierAvecGroupements, -1, 0);
    } else {
      ajouter(kCopierAvecGroupements, -1, -1);
      ajouter(u"-", 0, -1);
      for (int32_t k = 1; k <= n; ++k) ajouter(Format(kCopierNiveauD, {k}), k, -1);
    }
  }
  // The kept records are the column's statistics again.
  FListe->CollecterInfosColonne(0, true);
}

// Records each button's enabled and pressed states, then disables it. Absent buttons are skipped.
// The record only borrows the buttons, so they must live until RestaurerBoutons.
void TKBAscenseurVListe::SauverEtDesactiverBoutons() {
  // A second save would keep the disabled states and the restore would leave them so.
  if (FSauvegardeBoutons) return;
  FSauvegardeBoutons = std::make_unique<std::vector<TBackupBouton>>();
  const auto sauver = [this](TKBFlatBoutonImage* ABouton) {
    if (!ABouton) return;
    FSauvegardeBoutons->push_back(TBackupBouton{ABouton, ABouton->Enabled(), ABouton->EstEnfonce()});
    ABouton->SetEnabled(false);
  };
  // bCrayon, bPoubelle, bExport, bImport and bVisuTableAff are not in this list and keep their
  // state.
  for (TypeBoutonInterne type : {bRecherche, bCle, bPlus, bDeploiement, bStat, bCumulEnListe, bFlecheHaut, bFlecheBas})
    sauver(FBoutonsInternes[static_cast<size_t>(type)]);
  for (TKBFlatBoutonImage* bouton : FBoutons) sauver(bouton);
  for (TKBSkinListeBoutonImage* bouton : FBoutonsNiveaux) sauver(bouton);
}

// Gives back the pressed state as well, through the call that raises no event, so that no click
// action runs. Dropping the record allows the next save; without a record nothing happens.
void TKBAscenseurVListe::RestaurerBoutons() {
  if (!FSauvegardeBoutons) return;
  for (const TBackupBouton& b : *FSauvegardeBoutons) {
    b.Flat->SetEnabled(b.Enabled);
    b.Flat->SetEnfonceSansEvenement(b.Down);
  }
  FSauvegardeBoutons.reset();
}

// Room for the buttons plus twice the scroll bar's width: 58 pixels of buttons and a width of 18
// give 94. The buttons' height dates from the last DisposerControles.
int32_t TKBAscenseurVListe::HauteurMinimale() const {
  if (!Visible()) return 0;
  return 2 * FScrollBar->Width() + FHauteurBoutons;
}

// Stacks the visible children as squares with one pixel between them, and numbers their tab order
// from top to bottom. In a bar 20 wide, squares of 18 stand at 1, 20 and 39, and three of them
// leave FHauteurBoutons at 58.
void TKBAscenseurVListe::DisposerControles() {
  const int s = Width() - 2;
  int y = 1;
  int n = 0;
  const auto placer = [&](TControl* AControle) {
    if (!AControle || !AControle->Visible()) return;
    AControle->SetBounds(1, y, s, s);
    if (auto* fenetre = dynamic_cast<TWinControl*>(AControle)) fenetre->SetTabOrder(n);
    y += s + 1;
    ++n;
  };
  for (TypeBoutonInterne type : {bRecherche, bCle, bCrayon, bPlus, bPoubelle, bDeploiement, bStat, bCumulEnListe})
    placer(FBoutonsInternes[static_cast<size_t>(type)]);
  // Entries are read backwards so that levels rise down the bar: with three levels, no grouping
  // comes first, then 1, 2 and 3.
  for (int i = 9; i >= 0; --i) placer(FBoutonsNiveaux[static_cast<size_t>(i)]);
  for (TKBFlatBoutonImage* bouton : FBoutons) placer(bouton);
  for (TypeBoutonInterne type : {bExport, bImport, bFlecheHaut, bFlecheBas, bVisuTableAff})
    placer(FBoutonsInternes[static_cast<size_t>(type)]);
  FHauteurBoutons = y;
  // The scroll bar takes the height the buttons leave, with the last tab position.
  if (FScrollBar->Visible()) {
    FScrollBar->SetBounds(1, y, s, Height() - y - 1);
    FScrollBar->SetTabOrder(n);
  }
  Invalidate();
}

void TKBAscenseurVListe::Defiler(TScrollCode AScrollCode, int& AScrollPos) {
  TListZiZDrawInfo d;
  FListe->CalcDrawInfo(d);
  DefilerElements(AScrollCode, AScrollPos, FListe->FixedRows(), FListe->TopRow(), FListe->RowCount(), d.ListBoundaryY,
                  d.EffectiveVertLineWidth);
}

// A rank outside the grid measures 0, like a hidden row.
int32_t TKBAscenseurVListe::TailleElement(int32_t ARang) {
  if (ARang < 0 || ARang >= FListe->RowCount()) return 0;
  return FListe->GetHauteurLigne(ARang);
}

int32_t TKBAscenseurVListe::EtendueTotale() {
  // The grid sums its rows without reading each; the last row has no line after it.
  const int32_t trait = FListe->DrawInfoDisposition().EffectiveVertLineWidth;
  const int32_t total = FListe->EtendueLignes(FListe->FixedRows(), FListe->RowCount(), trait);
  const int32_t derniere = FListe->RowCount() - 1;
  // Three rows of 20 with lines of 1 sum to 63, and the total is 62. A hidden last row has no line
  // to take off.
  return derniere >= FListe->FixedRows() && TailleElement(derniere) > 0 ? total - trait : total;
}

// Ignores a rank outside the scrolled rows, including the one past the end that CalculerDefilement
// can answer when the last row is taller than the page.
void TKBAscenseurVListe::SetPremier(int32_t ARang) {
  if (ARang >= FListe->FixedRows() && ARang < FListe->RowCount()) FListe->SetTopRow(ARang);
}

void TKBAscenseurVListe::MettreAJourDefilement(const TListZiZDrawInfo& ADrawInfo) {
  TKBAscenseurListe::MettreAJourDefilement(ADrawInfo);
  // The rows kept at the bottom do not scroll, so they reduce the page as the fixed rows above do:
  // 600 - 40 - 20 gives 540.
  const int32_t page = std::max(0, ADrawInfo.ListHeight - ADrawInfo.FixedBoundaryY - ADrawInfo.FSumFixedBottom);
  AppliquerDefilement(EtendueTotale(), page);
}

void TKBAscenseurVListe::SynchroniserPosition() {
  // Asks the grid for the sum instead of calling PositionPremier, which would read the rows one by
  // one.
  FScrollBar->SetPositionSansEvenement(FListe->EtendueLignes(FListe->FixedRows(), FListe->TopRow(),
                                                             FListe->DrawInfoDisposition().EffectiveVertLineWidth));
}

}  // namespace orv

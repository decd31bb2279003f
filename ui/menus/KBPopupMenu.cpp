/*
 * Shows an owner-drawn popup menu with pictograms and puts a search entry on top when it holds
 * many commands. Popup runs the preparation handler, counts the commands, places the search entry,
 * shows the menu and then reports its closing. Handlers may free the menu meanwhile, so life
 * tokens are tested before it is used again. Measuring and drawing share one formula for the
 * pictogram column and must change together. The menu can also be written out as an HTML table.
 */
#include "ui/menus/KBPopupMenu.h"

#include <algorithm>

#include "foundation/properties/PiktFontCodes.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/MenusEcran.h"
#include "platform/win/Ressources.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/Dpi.h"
#include "ui/html/EchappementHtml.h"
#include "ui/menus/Chaines_PopupMenu.h"
#include "ui/pictograms/DessinPiktFont.h"
#include "ui/skin/Dpi.h"

namespace orv {

namespace {

// The magnifier of the search entry.
constexpr TypeCodeChar kPictoRecherche = 0xF002;

// The menus' background and the selected entry's, disabled or not.
constexpr TColor kFondMenu = 0xF9F9F9;
constexpr TColor kFondSelectionInactive = 0xFBCB95;
constexpr TColor kFondSelection = 0xF7C891;

// Titles and separators, having no handler, do not count, nor does an entry that opens a submenu,
// even with a handler.
bool EstCommande(const TMenuItem& AItem) { return AItem.Count() == 0 && static_cast<bool>(AItem.OnClick); }

// Adds the commands reachable through AItem to ATotal; stops once it is
// enough to know that the menu needs its search entry.
void CompterCommandes(const TMenuItem& AItem, int& ATotal) {
  // A hidden entry hides its whole branch, so nothing below it is counted.
  if (!AItem.Visible()) return;
  if (EstCommande(AItem)) {
    ++ATotal;
    return;
  }
  for (int i = 0; i < AItem.Count() && ATotal <= kCommandesSansRecherche; ++i) {
    const TMenuItem& sous = *AItem.Items(i);
    if (!sous.Visible()) continue;
    if (EstCommande(sous))
      ++ATotal;
    else
      CompterCommandes(sous, ATotal);
  }
}

// The caption without its first "&", as the menu's paths and tables show it.
String SansPremiereEsperluette(StringView ACaption) {
  // Only the first one goes: "&Ouvrir" gives "Ouvrir", and "A && B" gives "A & B".
  String texte(ACaption);
  if (const size_t p = texte.find(u'&'); p != String::npos) texte.erase(p, 1);
  return texte;
}

void AjouterLignesHtml(const TMenuItem& AParent, int AProfondeur, bool AParentInvisible, bool& APremiere,
                       String& ALignes) {
  for (int i = 0; i < AParent.Count(); ++i) {
    const TMenuItem& element = *AParent.Items(i);
    String style = Format(u"padding-left: %dpx;", {20 * AProfondeur});
    if (!element.OnClick && element.Count() == 0) style += u"text-align: center; font-weight: bold;";
    // Hidden is inherited: a visible entry under a hidden parent is red too, and red wins over the
    // gray of a disabled one.
    const bool invisible = AParentInvisible || !element.Visible();
    if (invisible)
      style += u"color: red;";
    else if (!element.Enabled())
      style += u"color: gray;";
    // The "&" is removed before encoding; the other way round, "<A>" would become "&lt;A&gt;" and
    // lose the "&" of its first entity.
    const String texte =
        element.IsLine() ? String(u"-----------------") : EncoderEnHtml(SansPremiereEsperluette(element.Caption()));
    // The flag is shared by reference through the recursion, so only the first row of the whole
    // table gets a top border.
    if (APremiere) {
      style += u"border-top: 1px;";
      APremiere = false;
    }
    String boite = u"border-color: gray; padding-left: 5px; padding-right: 5px;";
    // The last entry of a level and an entry opening a level close the box beneath them.
    boite +=
        (i == AParent.Count() - 1 || element.Count() > 0) ? u"border-width: 0 1 1 1px;" : u"border-width: 0 1 0 1px;";
    String cellules = Format(u"<td style=\"%s\"><div style=\"%s\">%s</div></td>", {style, boite, texte});
    if (element.ShortCut() != scNone) cellules += Format(u"<td>%s</td>", {ShortCutToText(element.ShortCut())});
    ALignes += Format(u"<tr>%s</tr>", {cellules});
    // Children follow their parent's row directly, 20 pixels further in per level: depth 2 is
    // indented by 40.
    AjouterLignesHtml(element, AProfondeur + 1, invisible, APremiere, ALignes);
  }
}

}  // namespace

TKBPopupMenu::TKBPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) { SetOwnerDraw(true); }

TKBPopupMenu::~TKBPopupMenu() { PopupList().Remove(*this); }

TDrawMenuItem& TKBPopupMenu::AjouterItem(StringView ACaption, TNotifyEvent AOnClick, int APosition) {
  auto& element = Creer<TDrawMenuItem>(*this);
  element.SetCaption(ACaption);
  element.OnClick = std::move(AOnClick);
  // -1 appends; another value is an index, 0 putting the entry first.
  if (APosition == -1)
    Items().Add(element);
  else
    Items().Insert(APosition, element);
  return element;
}

TDrawMenuItem& TKBPopupMenu::AjouterItemPicto(StringView ACaption, const TypeInfoChar& APicto, TNotifyEvent AOnClick,
                                              int APosition) {
  TDrawMenuItem& element = AjouterItem(ACaption, std::move(AOnClick), APosition);
  element.Picto = APicto;
  // Set as a pair: the measuring reserves the width that the drawing then uses.
  element.OnAdvancedDrawItem = &TKBPopupMenu::DessinerItemPicto;
  element.OnMeasureItem = &TKBPopupMenu::MesurerItemPicto;
  return element;
}

// The raw pointer is handed out only while the entry's life token holds, so a freed entry gives
// null.
TDrawMenuItem* TKBPopupMenu::EntreeRecherche() const {
  return FJetonEntreeRecherche.expired() ? nullptr : FEntreeRecherche;
}

void TKBPopupMenu::Popup(int AX, int AY) {
  if (Handle() == 0) return;
  const std::weak_ptr<const bool> vivant = JetonVie();
  if (OnInitBeforePopup) {
    // Called through a copy, because the handler may replace OnInitBeforePopup or free the menu
    // while it runs.
    TNotifyEvent gestionnaire = OnInitBeforePopup;
    gestionnaire(*this);
    if (vivant.expired()) return;
  }
  // Tested after the handler, which may fill the menu. PlacerEntreeRecherche relies on it, since
  // it reads entry 0.
  if (Items().Count() == 0) return;
  int total = 0;
  for (int i = 0; i < Items().Count() && total <= kCommandesSansRecherche; ++i)
    CompterCommandes(*Items().Items(i), total);
  if (total > kCommandesSansRecherche) PlacerEntreeRecherche();
  try {
    TPopupMenu::Popup(AX, AY);
  } catch (...) {
    // The closing is reported after a failure too, so whatever an owner prepared in
    // OnInitBeforePopup can still be undone.
    if (!vivant.expired()) DoPopupClosed();
    throw;
  }
  // A menu freed while it was shown has nobody left to tell.
  if (!vivant.expired()) DoPopupClosed();
}

void TKBPopupMenu::PlacerEntreeRecherche() {
  // The tag recognises a search entry left by an earlier showing, so reopening the menu does not
  // add a second one.
  if (Items().Items(0)->Tag() != kTagEntreeRecherche) {
    const TypeInfoChar picto = TypeInfoChar::CreateBasic(kPictoRecherche, clNone, efsNormal, rNormal);
    TDrawMenuItem& entree = AjouterItemPicto(
        LoadResString(RS_SearchItem), picto, [this](TComponent& ASender) { DoMnuSearchPopupItem(ASender); }, 0);
    entree.SetTag(kTagEntreeRecherche);
    entree.FontStyle = TFontStyles{fsItalic};
    entree.SetAutoHotkeys(maManual);
    Items().InsertNewLineAfter(entree);
    FEntreeRecherche = &entree;
    FJetonEntreeRecherche = entree.JetonVie();
  }
  // An owner that inserted its entries before an earlier search entry left
  // that one further down: it goes, with the line under it.
  for (int i = 2; i < Items().Count(); ++i) {
    TMenuItem* ancienne = Items().Items(i);
    if (ancienne->Tag() != kTagEntreeRecherche) continue;
    // The line goes before the entry: with the entry at 5 and its line at 6, freeing the entry
    // first would move the line to 5.
    if (i + 1 < Items().Count() && Items().Items(i + 1)->IsLine()) Liberer(Items().Items(i + 1));
    Liberer(ancienne);
    break;
  }
}

void TKBPopupMenu::DoPopupClosed() {
  if (OnPopupClosed) {
    TNotifyEvent gestionnaire = OnPopupClosed;
    gestionnaire(*this);
  }
}

void TKBPopupMenu::DessinerItemPicto(TMenuItem& AItem, TCanvas& ACanvas, const TRect& ARect, TOwnerDrawState AState) {
  const bool inactif = AState.Contient(odGrayed) || AState.Contient(odDisabled) || AState.Contient(odInactive);
  ACanvas.Font().SetColor(inactif ? clGrayText : clBlack);
  if (!AState.Contient(odSelected))
    ACanvas.Brush().SetColor(kFondMenu);
  else
    ACanvas.Brush().SetColor(inactif ? kFondSelectionInactive : kFondSelection);
  ACanvas.FillRect(ARect);

  const TMetriquesElementMenu m = MetriquesElementMenu(DPICourant());
  // As the menus always measured it: the bottom margin widens the picture.
  const int w = ARect.Height() - m.cyTop + m.cyBottom;
  TRect rectTexte = ARect;
  // The caption starts after the pictogram column even when there is no pictogram, which keeps
  // captions aligned. With margins of 2 all round and a height of 24, w is 24 and the text begins
  // 28 pixels in.
  rectTexte.Left = ARect.Left + m.cxLeft + w + m.cxRight;

  auto* element = dynamic_cast<TDrawMenuItem*>(&AItem);
  if (element && element->Picto.Initialized()) {
    ACanvas.Brush().SetStyle(bsClear);
    const TRect rectPicto{ARect.Left + m.cxLeft, ARect.Top + m.cyTop, ARect.Left + m.cxLeft + w + m.cxRight,
                          ARect.Bottom - m.cyBottom};
    DessinerPictogramme(ACanvas, rectPicto, element->Picto, taLeftJustify, taVerticalCenter, clNone);
    ACanvas.Font().SetStyle(element->FontStyle);
  }
  DessinerTexteCentreDansRect(ACanvas, rectTexte, AItem.Caption(), atGauche,
                              TypeOptionsTexte{otUneLigne, otAvecPrefixe}, clNone);
}

void TKBPopupMenu::MesurerItemPicto(TMenuItem& AItem, TCanvas& ACanvas, int& AWidth, int& AHeight) {
  if (AItem.IsLine()) return;
  // The menu offers a check mark's column; the pictogram takes the column
  // the drawing gives it, and the caption its own style's width, so that
  // no caption is cut.
  const TMetriquesElementMenu m = MetriquesElementMenu(DPICourant());
  // The same formula as in DessinerItemPicto; if they differ, captions are cut or spaced out.
  const int w = AHeight - m.cyTop + m.cyBottom;
  // Only the excess over the check mark's column is added: 24 against 16 adds 8, and a narrower
  // pictogram adds nothing.
  AWidth += std::max(0, w - m.CoteCoche);
  auto* element = dynamic_cast<TDrawMenuItem*>(&AItem);
  if (!element || element->FontStyle == TFontStyles{}) return;
  const String texte = StripHotkey(AItem.Caption());
  const TFontStyles avant = ACanvas.Font().Style();
  const int normale = ACanvas.TextWidth(texte);
  ACanvas.Font().SetStyle(element->FontStyle);
  // The menu has already counted the caption in the normal style, so only the difference is added:
  // 104 pixels in italic against 100 adds 4.
  AWidth += std::max(0, ACanvas.TextWidth(texte) - normale);
  // The canvas is the caller's, so its style is put back.
  ACanvas.Font().SetStyle(avant);
}

String TKBPopupMenu::MenuEnTableHtml(const TKBPopupMenu& AMenu) {
  String lignes;
  bool premiere = true;
  AjouterLignesHtml(AMenu.Items(), 0, false, premiere, lignes);
  // A menu without entries gives an empty string, not an empty table.
  if (lignes.empty()) return {};
  return u"<table cellpadding=\"0\">" + lignes + u"</table>";
}

std::unique_ptr<TBitmap> TKBPopupMenu::CreerBitmapPicto(const TypeInfoChar& APicto) {
  const int cote = HauteurCocheMenu();
  // Painted on the menu's own background colour, which lets the bitmap stay opaque and still blend
  // in.
  std::unique_ptr<TBitmap> bitmap = BitmapPictogramme(APicto, TSize{cote, cote}, kFondMenu);
  bitmap->SetTransparent(false);
  return bitmap;
}

}  // namespace orv

// The popup menu of the console's lists, frames and spell-checking edit. Its
// owner rebuilds the entries just before every popup (OnInitBeforePopup) and
// hears when the menu has closed (OnPopupClosed). A menu of more than 15
// reachable commands gets a first entry "Chercher dans ce menu..." that opens
// a small window where a command is found by typing part of its path. Entries
// of TDrawMenuItem carry a pictogram and a font style, painted by the menu.
// Two services go with it: a menu as an HTML table (debugging descriptions)
// and a pictogram as a bitmap of a menu check mark's size. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"

namespace orv {

class TKBCustomForm;
class TKBSmartSearch;

// The Tag of the search entry; ordinary entries never carry it.
inline constexpr intptr_t kTagEntreeRecherche = -2147483648LL;

// Above this many reachable commands a menu offers its search entry.
inline constexpr int kCommandesSansRecherche = 15;

// A menu entry with a pictogram drawn before its caption (none by default)
// and the caption's font style.
class TDrawMenuItem : public TMenuItem {
public:
  explicit TDrawMenuItem(TComponent* AOwner) : TMenuItem(AOwner) {}

  TypeInfoChar Picto;
  TFontStyles FontStyle;
};

class TKBPopupMenu : public TPopupMenu {
public:
  // Owner-drawn.
  explicit TKBPopupMenu(TComponent* AOwner);
  ~TKBPopupMenu() override;

  // A new entry owned by the menu, appended (APosition -1) or inserted at
  // APosition.
  TDrawMenuItem& AjouterItem(StringView ACaption, TNotifyEvent AOnClick, int APosition = -1);
  // The same, with a pictogram that the menu paints before the caption.
  TDrawMenuItem& AjouterItemPicto(StringView ACaption, const TypeInfoChar& APicto, TNotifyEvent AOnClick,
                                  int APosition = -1);

  // Nothing without a menu window or, after OnInitBeforePopup, without
  // entries. Otherwise the search entry is put first when more than 15
  // commands are reachable (a search entry pushed down by the owner is taken
  // out), the menu is shown, and OnPopupClosed follows, also when showing it
  // raised.
  void Popup(int AX, int AY) override;

  // The search entry's click: the modal window that finds a command of the
  // menu by its path and clicks it.
  void DoMnuSearchPopupItem(TComponent& ASender);

  // The last search entry made (owned by the menu); nullptr before the
  // first and once the owner has freed it.
  TDrawMenuItem* EntreeRecherche() const;

  // The menu as an HTML table, one row per entry, depth first; "" for a menu
  // without entries.
  static String MenuEnTableHtml(const TKBPopupMenu& AMenu);
  // A bitmap of a menu check mark's side on a $F9F9F9 background, the
  // pictogram centred; owned by the caller.
  static std::unique_ptr<TBitmap> CreerBitmapPicto(const TypeInfoChar& APicto);
  // How an entry added by AjouterItemPicto is painted (its
  // OnAdvancedDrawItem).
  static void DessinerItemPicto(TMenuItem& AItem, TCanvas& ACanvas, const TRect& ARect, TOwnerDrawState AState);
  // Its OnMeasureItem: the menu's measure widened by the pictogram's column
  // and the caption's style.
  static void MesurerItemPicto(TMenuItem& AItem, TCanvas& ACanvas, int& AWidth, int& AHeight);

  // Raised before every popup, before the commands are counted.
  TNotifyEvent OnInitBeforePopup;
  // Raised once the menu has closed.
  TNotifyEvent OnPopupClosed;

protected:
  virtual void DoPopupClosed();

private:
  void PlacerEntreeRecherche();
  void ChoisirDansRecherche(TKBSmartSearch& ARecherche, TKBCustomForm& AFiche);

  TDrawMenuItem* FEntreeRecherche = nullptr;
  std::weak_ptr<const bool> FJetonEntreeRecherche;
};

}  // namespace orv

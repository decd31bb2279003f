// The builder of a list's context menu. Code that wants a command in the
// menu declares an existing menu entry (caption, click, shortcut, image) with
// a group and a rank; just before every popup the builder clears the popup
// menu, sorts the declared entries (group, rank, then caption ignoring case)
// and copies them in, with a line between groups. The declared entries stay
// untouched, so their state can change at any time and shows at the next
// popup. The skinned list grid makes one over its popup menu. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "platform/vcl/Menus.h"

namespace orv {

class TKBPopupMenu;
class TListeMenuContextuelItem;
class TMenuContextuel;

// One declared entry: a source entry (borrowed) copied into the menu, or,
// without source, a sub-menu built around its own declared entries.
class TMenuContextuelItem {
public:
  TMenuContextuelItem(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang, int AImageInd, int AImageEna,
                      StringView ACaption);
  ~TMenuContextuelItem();
  TMenuContextuelItem(const TMenuContextuelItem&) = delete;
  TMenuContextuelItem& operator=(const TMenuContextuelItem&) = delete;

  // Without source, with declared entries of its own.
  bool EstSousMenu() const { return !FMenuItem && FListeSousMenusAssocies; }
  // Its own caption when it has one, else the source's, else empty.
  String Caption() const;
  // True for a sub-menu entry, else the source's; written to the source when
  // there is one.
  bool Visible() const;
  void SetVisible(bool AValue);
  bool Enabled() const;
  void SetEnabled(bool AValue);

  TMenuItem* FMenuItem;
  uint32_t FGroupe;
  String FCaption;
  // The image shown (-1: the source's), and the one shown instead when the
  // entry is disabled.
  int FImageInd;
  int FImageEna;
  uint32_t FRang;
  // The declared entries of the sub-menu built around this entry.
  std::unique_ptr<TListeMenuContextuelItem> FListeSousMenusAssocies;
};

// The declared entries, owned, and the images the menu gets when it has none.
class TListeMenuContextuelItem {
public:
  TMenuContextuelItem& Ajouter(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang, StringView ACaption,
                               int AImageInd, int AImageEna);
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EListError for a position outside the list.
  TMenuContextuelItem& GetElements(int AIndex) const;
  // By group, then rank, then caption ignoring case in the user's locale.
  void Trier();

  // Borrowed.
  TCustomImageList* FImageList = nullptr;

private:
  std::vector<std::unique_ptr<TMenuContextuelItem>> FItems;
};

using TEvenementMenuContextuel = std::function<void(TMenuContextuel& ASender)>;

// Owned by the list that made it (not freed by its references). The menu is
// borrowed: the builder installs itself as its OnInitBeforePopup, which the
// menu's owner must leave in place, and takes itself out when it goes.
class TMenuContextuel : public TObjetInterfacable {
  ORV_CLASSE(TMenuContextuel, TObjetInterfacable)
public:
  explicit TMenuContextuel(TKBPopupMenu& AMenu);
  ~TMenuContextuel() override;

  // Declares a source entry with no caption of its own and no images; rank 0
  // takes the number of entries declared so far, so that entries declared
  // without rank keep their order.
  TMenuContextuelItem& Ajouter(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang = 0);

  TListeMenuContextuelItem& Elements() { return FElements; }
  TKBPopupMenu& Menu() const { return FMenu; }

  // The menu rebuilt from the declared entries; run before every popup.
  void Construire();

  // Raised while building, once the menu is cleared and the entries sorted.
  TEvenementMenuContextuel OnInitBeforePopup;
  // Raised once the menu is built; sender: the popup menu.
  TNotifyEvent OnApresConstruction;

protected:
  // Copies caption, click, visibility, enabled state, shortcut, sub-menu
  // images, image, tag and sub-entries of ASource into ACible.
  virtual void CopierItem(TMenuItem& ASource, TMenuItem*& ACible);
  // Visible, and every entry above it visible and enabled.
  virtual bool EstVisible(const TMenuItem& AItem);
  // A new entry owned by AOwner, or by the menu for nullptr.
  virtual TMenuItem* CreerItem(TComponent* AOwner);

private:
  void AppliquerImage(const TMenuContextuelItem& AElement, TMenuItem& ACible) const;

  TKBPopupMenu& FMenu;
  std::weak_ptr<const bool> FVieMenu;
  TListeMenuContextuelItem FElements;
};

}  // namespace orv

// The menus the console builds from actions placed in named sectors: the
// configuration menu and what the entities' banners add to it. A sector holds
// actions at its start, in its middle or at its end, and sub-sectors; the
// whole is rendered into a menu item with a line between sectors, again at
// each change, reusing the items already made. GUI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/rtl/Casse.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"

namespace orv {

enum TypePositionDansSecteur : uint8_t { auDebut = 0, aLaSuite = 1, aLaFin = 2 };

// Attached to a rendered menu: its update brings the sub-items' actions up to
// date and then hides the lines left without neighbours. Executing it does
// nothing.
class TAction_RethinkLines : public TAction {
public:
  TAction_RethinkLines(TComponent* AOwner, TMenuItem& AMenu);
  bool Update() override;
  bool Execute() override { return false; }
  TMenuItem& Menu() const { return FMenu; }

private:
  TMenuItem& FMenu;
};

// An action freed while the structure places it leaves it: its element stays
// in its sector but shows nothing any more.
class TStructureMenu final : private IClientAction {
public:
  struct TypeSecteur {
    String libelle;        // empty for an anonymous sector
    int32_t pere = -1;     // parent sector's number, -1 at the top level
    bool separat = false;  // a line precedes the sector's items
  };
  struct TypeElement {
    String libelle;                    // a sub-menu's caption; empty for an action
    TMenuItem* item = nullptr;         // made at the first render; owned by its menu
    std::weak_ptr<const bool> vivant;  // expires when the item's menu freed it
    TAction* action = nullptr;         // nullptr once the action is freed
    int32_t secteur = -1;
    TypePositionDansSecteur position = aLaSuite;
  };

  TStructureMenu() = default;
  // The items already rendered belong to their menus and stay there.
  ~TStructureMenu();
  TStructureMenu(const TStructureMenu&) = delete;
  TStructureMenu& operator=(const TStructureMenu&) = delete;

  // Adds each sector of ASecteurs, in order, under the sector AConteneur
  // (made at the top level when unknown). A caption already known is that
  // sector, which takes the container as parent when it had none.
  void AjouterSecteurs(StringView AConteneur, const std::vector<String>& ASecteurs);
  // The new element's number; -1, nothing added, when no sector has that caption.
  int32_t AjouterActionMenu(StringView AConteneur, TAction& AAction, TypePositionDansSecteur APosition);
  void SetSeparateur(StringView ASecteur, bool AAvecSeparateur);
  // Removes the elements of the sector and of all its sub-sectors and frees
  // the items they had in their menus.
  void ViderContenu(StringView AConteneur);
  // Renders the sector (everything when no sector has that caption) into
  // ATopMenu. Items ATopMenu shows and the structure no longer places are
  // taken out of it, not freed: ATopMenu, their owner, frees them.
  void MettreAJourMenu(TMenuItem& ATopMenu, StringView ASecteur);

  // The state, for whoever inspects the structure (the tests).
  const std::vector<TypeElement>& Elements() const { return FElements; }
  const std::vector<TypeSecteur>& Secteurs() const { return FSecteurs; }
  const std::vector<int32_t>& RangSecteurs() const { return FRangSects; }
  const std::vector<int32_t>& RangElements() const { return FRangElems; }
  int32_t TrouverSecteur(StringView ALibelle) const;

private:
  struct ComparaisonSansCasse {
    bool operator()(const String& AA, const String& AB) const {
      return MinusculesInvariant(AA) < MinusculesInvariant(AB);
    }
  };

  void ActionModifiee(TBasicAction&) override {}
  void ActionLiberee(TBasicAction& AAction) override;
  // Stops watching the action when no element holds it any more.
  void OublierSiInutile(TAction* AAction);
  int32_t AjouterSecteur(int32_t APere, StringView ALibelle);
  // ASecteur is APere or one of its descendants (-1: every sector).
  bool EstSous(int32_t ASecteur, int32_t APere) const;
  int32_t RangSecteur(int32_t ASecteur) const;
  void ViderSecteur(int32_t ASecteur);
  void ConstruireNiveau(TMenuItem& AMenu, int32_t ASecteur, size_t& ARang);

  std::vector<TypeElement> FElements;
  std::vector<TypeSecteur> FSecteurs;
  std::map<String, int32_t, ComparaisonSansCasse> FLibelles;
  std::vector<int32_t> FRangSects;
  std::vector<int32_t> FRangElems;
};

}  // namespace orv

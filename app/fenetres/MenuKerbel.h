// The main window's internal menu: the commands reserved to the maker's own
// staff and the choice of the application's environment (production,
// pre-production, development). It shows on every machine unless the common
// option VerifRegistreMenuKerbel asks for the machine's switch. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/Interface.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "ui/menus/MenuInterne.h"

namespace orv {

class IInformationApplication;

inline constexpr char16_t RS_EnvironnementProduction[] = u"Environnement Production";
inline constexpr char16_t RS_EnvironnementPreProduction[] = u"Environnement PréProduction";
inline constexpr char16_t RS_EnvironnementDeveloppement[] = u"Environnement Développement";

class TActionMenuKerbel : public TAction {
public:
  using TAction::TAction;
};

// Sets the application's environment; checked while it is the current one.
class TActionMenuKerbelEnvironnement : public TActionMenuKerbel {
public:
  // AEnvironnement: 0 production, 1 pre-production, 2 development.
  TActionMenuKerbelEnvironnement(TComponent* AOwner, uint8_t AEnvironnement,
                                 Ref<IInformationApplication> AInformationApplication);
  bool Execute() override;
  bool Update() override;

  uint8_t FEnvironnement;
  Ref<IInformationApplication> FInformationApplication;
};

// An item of the internal menu: it frees its action when it goes.
class TMenuItemKerbel : public TMenuItem {
public:
  TMenuItemKerbel(TComponent* AOwner, std::unique_ptr<TActionMenuKerbel> AAction);
  ~TMenuItemKerbel() override;

private:
  std::unique_ptr<TActionMenuKerbel> FActionPossedee;
};

class TMenuKerbel {
public:
  // True unless VerifRegistreMenuKerbel is set and the machine switch is
  // missing or not the expected marker (read once per process).
  static bool EstVisible();
  // Fills the menu at its top (environments, a line, AActions, a line, what
  // it held) and answers whether it shows; hidden, nothing is added and the
  // actions go. The actions (without owner) belong to their items.
  static bool Configurer(TMenuItem& AMenuKerbel, Ref<IInformationApplication> AInformationApplication,
                         std::vector<std::unique_ptr<TActionMenuKerbel>> AActions);
  static void AjouterSeparateur(TMenuItem& AMenuKerbel);
  static void AjouterMenuAction(TMenuItem& AMenuKerbel, std::unique_ptr<TActionMenuKerbel> AAction);
};

}  // namespace orv

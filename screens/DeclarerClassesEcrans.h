// Start-up declarations of the console's screens: their resource strings. Called once by the
// windows' part of the program's start-up, after the skinned controls' and the dialogs'.
// The windows the layers below look up in the process-wide extension dictionary (the login prompts,
// the user-creation form, the tables of the tabs' frame makers) are registered for as long as an
// TEnregistrementFenetresEcrans lives: the windows' part holds one while the main window exists.
#pragma once

#include <functional>
#include <vector>

#include "platform/rtl/Guid.h"

namespace orv {

void DeclarerClassesEcrans();

class TTableOngletsClientControleur;
class TTableOngletsServeurOV;

// Adds each screen's tab maker to the tables.
void RemplirTablesOnglets(TTableOngletsClientControleur& AClientControleur, TTableOngletsServeurOV& AServeurOV);

class TEnregistrementFenetresEcrans {
public:
  // The tabs' makers the windows above the screens add to the tables (the connection tabs).
  using TAjoutsOnglets = std::function<void(TTableOngletsClientControleur&, TTableOngletsServeurOV&)>;
  // Registers each window whose interface has no model yet.
  explicit TEnregistrementFenetresEcrans(const TAjoutsOnglets& AAjouts = nullptr);
  // Removes what it registered.
  ~TEnregistrementFenetresEcrans();
  TEnregistrementFenetresEcrans(const TEnregistrementFenetresEcrans&) = delete;
  TEnregistrementFenetresEcrans& operator=(const TEnregistrementFenetresEcrans&) = delete;

private:
  std::vector<Guid> FEnregistrees;
};

}  // namespace orv

// The idle update of the actions: the windows' action lists and the administered entities' ones
// register here, and whenever the loop is idle each registered list brings its actions up to date
// (their OnUpdate sets caption, enabled, checked...), so that the menu items and buttons that follow
// them show the current state. The toolkit does not do it by itself. GUI thread only.
#pragma once

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/ServicesApplication.h"
#include "platform/rtl/Inscrits.h"

namespace orv {

class TActionList;

// Runs UpdateActions of its lists, in the order they registered; a list that registers, leaves or
// is freed during the pass is left out of it. A failing list does not keep the others from their
// update. Never keeps the loop from waiting.
class TServiceMiseAJourActions : public TServiceKerbelNonReentrant {
  ORV_CLASSE(TServiceMiseAJourActions, TServiceKerbelNonReentrant)
public:
  explicit TServiceMiseAJourActions(bool AAutoLiberation) : TServiceKerbelNonReentrant(AAutoLiberation) {}

  // A list registered already stays once. The list must leave (Enlever) before it is freed.
  void Ajouter(TActionList& AListe);
  void Enlever(TActionList& AListe);
  bool Contient(const TActionList& AListe) const;
  bool Executer() override;

private:
  TInscrits<TActionList> FListes;  // borrowed
};

// The process-wide service, created activated among the idle services on first Ajouter.
class TSingletonMiseAJourActions : public TClasseFinalisable {
public:
  static void Ajouter(TActionList& AListe);
  // Nothing when the list is not registered.
  static void Enlever(TActionList& AListe);
  static void Finaliser();
};

}  // namespace orv

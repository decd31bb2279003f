// The tab control of an administered entity while it is the current one: the entity selects a tab,
// enables or disables the control, has its tabs redrawn and shows a page by its display address
// ("onglet.page"). The main window's tab strip implements it; TControleAffichageSansFenetre applies
// the same operations to the display model alone, for the roles without windows, so that an entity
// counts as shown there too. GUI thread only.
#pragma once

#include <vector>

#include "foundation/affichage/GroupesOngletsAffichages.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv {

class IControleAffichage : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{06F84824-4717-443D-9229-AF546D5C8212}");
  // Brings the tab of AObjet forward.
  virtual void SelectionnerOnglet(TObjetAffichage* AObjet) = 0;
  // Enables or disables the control; disabled, the collection has no current object.
  virtual void SetActif(bool AActif) = 0;
  // Redraws the tabs, keeping them (AGarderOnglets) or rebuilding them from the collection.
  virtual void Rafraichir(bool AGarderOnglets) = 0;
  // Shows the page at AAdresse: its first part names a tab, the others pages below it. The object
  // of the tab found, nil when none (or when it is already current and AForcer is false).
  virtual TObjetAffichage* AfficherAdresse(StringView AAdresse, bool AForcer) = 0;

protected:
  ~IControleAffichage() = default;
};

// Where an address ("onglet.page.sous-page") leads below its tab: the page named at each level (the
// level's current page where a part names none), walked beside the chain of the collection's present
// current objects. The tab control activates Page when Atteinte, with its parents when it is off that chain.
struct TPageAdresse {
  TObjetAffichage* Page = nullptr;
  bool Atteinte = false;
  bool HorsChaineCourante = false;
};
TPageAdresse DescendreAdresse(TObjetAffichage& AOnglet, TCollectionAffichage& ACollection,
                              const std::vector<String>& AParties);

// The tab control without windows: a "tab" is a visible object of the collection.
class TControleAffichageSansFenetre : public TObjetInterfacable, public IControleAffichage {
  ORV_CLASSE(TControleAffichageSansFenetre, TObjetInterfacable, IControleAffichage)
public:
  // Auto-free, enabled, without collection.
  TControleAffichageSansFenetre();

  // The collection shown (not owned; nil: none). Enabled and without an available current object,
  // the last visible object becomes current (no event), as the strip chooses.
  void SetCollection(TCollectionAffichage* ACollection);
  TCollectionAffichage* Collection() const { return FCollection; }
  bool EstActif() const { return FActif; }

  // Activates AObjet with its parents, a request of the program (parameter false).
  void SelectionnerOnglet(TObjetAffichage* AObjet) override;
  void SetActif(bool AActif) override;
  // Nothing to redraw.
  void Rafraichir(bool AGarderOnglets) override;
  TObjetAffichage* AfficherAdresse(StringView AAdresse, bool AForcer) override;

private:
  TCollectionAffichage* FCollection = nullptr;
  bool FActif = true;
};

}  // namespace orv

// While a wait window is up, the console's other windows take no input: the
// disabler disables every other visible form of the application and later
// gives them back their enabled state, and the activation to the form that had
// it. A form that must stay usable (the wait window itself) says so through
// IRequeteFenetreDesactivable. Releasing the disabler is enough to restore the
// screen. GUI thread only.
#pragma once

#include <memory>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"

namespace orv {

class TCustomForm;

class IDesactivateurFenetres : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2C53BFC2-F0CD-4A85-8A41-01C1DE2D87EE}");
  // Disables the visible, enabled forms of the screen; a second call without
  // Reactiver in between replaces what the first one held.
  virtual void Desactiver() = 0;
  // Enables them again, last first, then activates the form that was active.
  virtual void Reactiver() = 0;
};

// Offered by a form itself (no reference count): true keeps it enabled.
class IRequeteFenetreDesactivable {
public:
  static constexpr Guid IID = Guid::Litteral("{BC4C2A49-41D6-4151-AA67-B635AC674F0C}");
  virtual bool DoitResterActive() = 0;

protected:
  ~IRequeteFenetreDesactivable() = default;
};

class TDesactivateurFenetres : public TObjetInterfacable, public IDesactivateurFenetres {
  ORV_CLASSE(TDesactivateurFenetres, TObjetInterfacable, IDesactivateurFenetres)
public:
  TDesactivateurFenetres() : TObjetInterfacable(true) {}
  // Reactiver: releasing the last reference restores the screen.
  ~TDesactivateurFenetres() override;

  void Desactiver() override;
  void Reactiver() override;

  // The forms held, in screen order (for the tests).
  size_t NombreFenetres() const { return FFenetres.size(); }

private:
  // A form freed while disabled is skipped: its life token has expired.
  struct FenetreDesactivee {
    TCustomForm* Fiche;
    std::weak_ptr<const bool> Vie;
  };
  std::vector<FenetreDesactivee> FFenetres;
  int FPositionActive = -1;
};

Ref<IDesactivateurFenetres> CreerDesactivateurFenetres();

}  // namespace orv

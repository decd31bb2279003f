// Components: the objects a window is built of and that its owner frees. A
// component created with an owner is destroyed by it, before the owner's own
// state goes; one destroyed earlier leaves its owner's list by itself. Used by
// the controls, forms and timers of the console, from the GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

namespace orv {

// Raised by the components that need the application (its loop, its windows) when there is none.
inline constexpr char16_t RS_ControleSansApplication[] = u"Un contrôle ne peut être créé sans l'application";

enum TComponentStateFlag : uint8_t { csLoading, csReading, csDestroying, csDesigning };

// A set of TComponentStateFlag. csDesigning is never set in the console.
class TComponentState {
public:
  bool Contient(TComponentStateFlag AFlag) const { return (FBits >> AFlag) & 1u; }
  void Inclure(TComponentStateFlag AFlag) { FBits = static_cast<uint8_t>(FBits | (1u << AFlag)); }
  void Exclure(TComponentStateFlag AFlag) { FBits = static_cast<uint8_t>(FBits & ~(1u << AFlag)); }

private:
  uint8_t FBits = 0;
};

class TComponent;
using TNotifyEvent = std::function<void(TComponent& ASender)>;

class TComponent {
public:
  // With AOwner the component is registered in its owner, which frees it.
  explicit TComponent(TComponent* AOwner);
  // Frees the components it owns (newest first), then leaves its own owner.
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  const String& Name() const { return FName; }
  void SetName(StringView AName) { FName = String(AName); }
  TComponentState ComponentState() const { return FComponentState; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int AIndex) const { return FComponents.at(static_cast<size_t>(AIndex)); }

  // Steps around the constructors and destructors, for what needs the whole
  // object: AfterConstruction once the most-derived constructor has run
  // (Creer calls it), BeforeDestruction before any destructor runs (every
  // freeing path of the component layer calls it, through Liberer). Nothing
  // here.
  virtual void AfterConstruction() {}
  virtual void BeforeDestruction() {}

  // Reading a component's state: csLoading and csReading stay set until
  // EndLoading, which calls Loaded.
  void BeginLoading();
  void EndLoading();

protected:
  virtual void Loaded() {}
  // Marks the component as being destroyed and frees the components it owns;
  // destructors of derived classes call it first, so that owned components
  // go while the owner is still whole.
  void DestroyComponents();

private:
  friend void Liberer(TComponent* AComponent);
  void Retirer(TComponent* AComponent);

  TComponent* FOwner = nullptr;
  bool FAvantDestructionFaite = false;
  String FName;
  TComponentState FComponentState;
  std::vector<TComponent*> FComponents;
};

// Frees a component: BeforeDestruction (once), then its destructors.
// nullptr does nothing.
void Liberer(TComponent* AComponent);

// Creates a component owned by AOwner, which frees it; the reference stays
// valid until the owner frees it or it is destroyed otherwise.
// AfterConstruction runs before it is returned.
template <class T, class... Args>
T& Creer(TComponent& AOwner, Args&&... AArgs) {
  // The owner registers the component in its constructor and deletes it.
  T* composant = new T(&AOwner, std::forward<Args>(AArgs)...);
  try {
    static_cast<TComponent*>(composant)->AfterConstruction();
  } catch (...) {
    Liberer(composant);
    throw;
  }
  return *composant;
}

}  // namespace orv

// The relay that gives a container's enabled state to its descendants: a
// skinned panel or a group box that owns one disables (or enables) every
// control inside it, depth first; a descendant with a relay of its own is set
// but not entered, its own relay carrying the state further. GUI thread only.
#pragma once

#include <functional>
#include <span>

#include "foundation/object/Interface.h"
#include "platform/vcl/Controls.h"

namespace orv {

// Implemented by the containers that own a relay (the skinned panel, the
// group box), by forwarding to it. The container's life decides the
// interface's: no reference count.
class ITransmetteurActivable {
public:
  static constexpr Guid IID = Guid::Litteral("{FA3FC292-502A-49F1-B424-7FA518C6347D}");
  virtual TNotifyEvent GetSurActivation() = 0;
  virtual void SetSurActivation(TNotifyEvent AEvent) = 0;
  virtual void MAJActivationDesDescandants(bool AActivation) = 0;

protected:
  ~ITransmetteurActivable() = default;
};

class TKBTransmetteurActivation {
public:
  explicit TKBTransmetteurActivation(TControl* AParent) : FParent(AParent) {}
  TKBTransmetteurActivation(const TKBTransmetteurActivation&) = delete;
  TKBTransmetteurActivation& operator=(const TKBTransmetteurActivation&) = delete;
  ~TKBTransmetteurActivation() { FParent = nullptr; }

  // Gives the state to the descendants, then, when enabling, tells
  // SurActivation (the container is the sender).
  void MAJActivationDesDescandants(bool AActivation);
  const TNotifyEvent& GetSurActivation() const { return FSurActivation; }
  void SetSurActivation(TNotifyEvent AEvent) { FSurActivation = std::move(AEvent); }

  // Sets the children of a windowed control, except those ignored (by
  // identity), to AActivation, and enters those without a relay of their own.
  static void TransmettreActivation(TControl* AControle, bool AActivation);
  static void TransmettreActivation(TControl* AControle, bool AActivation,
                                    std::span<TControl* const> AControlesAIgnorer);

private:
  TControl* FParent;
  TNotifyEvent FSurActivation;
};

}  // namespace orv

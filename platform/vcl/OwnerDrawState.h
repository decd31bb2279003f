// What an owner-drawn entry of a list, a combo box or a menu is when its
// owner is asked to draw it: selected, focused, under the mouse, disabled,
// or the closed box of a combo. Handed to the drawing events of those
// controls, which the screens draw their entries with.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace orv {

enum TOwnerDrawStateFlag : uint8_t {
  odSelected,
  odGrayed,
  odDisabled,
  odChecked,
  odFocused,
  odDefault,
  odHotLight,
  odInactive,
  odNoAccel,
  odNoFocusRect,
  odReserved1,
  odReserved2,
  odComboBoxEdit
};

// A set of TOwnerDrawStateFlag.
class TOwnerDrawState {
public:
  constexpr TOwnerDrawState() = default;
  constexpr TOwnerDrawState(std::initializer_list<TOwnerDrawStateFlag> AFlags) {
    for (TOwnerDrawStateFlag f : AFlags) Inclure(f);
  }
  constexpr bool Contient(TOwnerDrawStateFlag AFlag) const { return (FBits >> AFlag) & 1u; }
  constexpr void Inclure(TOwnerDrawStateFlag AFlag) { FBits = static_cast<uint16_t>(FBits | (1u << AFlag)); }
  constexpr void Exclure(TOwnerDrawStateFlag AFlag) { FBits = static_cast<uint16_t>(FBits & ~(1u << AFlag)); }
  friend constexpr bool operator==(TOwnerDrawState, TOwnerDrawState) = default;

private:
  uint16_t FBits = 0;
};

}  // namespace orv

// The option sets of the file dialogs, which code without windows also passes (the choosers an
// administered server gives): the dialogs themselves are the windows' library's.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace orv {

// A set of the values of a small enumeration (32 at most).
template <class E>
class TEnsembleOptions {
public:
  constexpr TEnsembleOptions() = default;
  constexpr TEnsembleOptions(std::initializer_list<E> AValeurs) {
    for (E v : AValeurs) Inclure(v);
  }
  constexpr bool Contient(E AValeur) const { return (FBits >> static_cast<unsigned>(AValeur)) & 1u; }
  constexpr void Inclure(E AValeur) { FBits |= 1u << static_cast<unsigned>(AValeur); }
  constexpr void Exclure(E AValeur) { FBits &= ~(1u << static_cast<unsigned>(AValeur)); }
  friend constexpr bool operator==(TEnsembleOptions, TEnsembleOptions) = default;
  // The union.
  friend constexpr TEnsembleOptions operator+(TEnsembleOptions AGauche, TEnsembleOptions ADroite) {
    AGauche.FBits |= ADroite.FBits;
    return AGauche;
  }

private:
  uint32_t FBits = 0;
};

// The options of the older open dialogs, which callers still give and turn
// into TFileDialogOptions themselves.
enum TOpenOption : uint8_t {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing,
  ofDontAddToRecent,
  ofForceShowHidden
};
using TOpenOptions = TEnsembleOptions<TOpenOption>;

}  // namespace orv

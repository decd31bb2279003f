// The column layout of a list as its screens keep it between two runs: for each column (by its
// persistent key) a rank, a visibility, a width in pixels and a sort level, and the screen DPI the
// widths are expressed at. The layout lives in a property tree ("Colonne_<key>.Rang", ".Visible",
// ".TailleEnPX", ".Tri", and "DPIMemorise"); a value never set is absent, so a screen keeps its
// default for it. Widths are asked and given at a DPI and converted from the saved one, truncated.
#pragma once

#include <cstdint>

#include "foundation/properties/Proprietes.h"

namespace orv {

// The DPI widths are expressed at while no saved DPI was set: that of the lists' default widths.
inline constexpr int32_t kDPIReferenceColonnes = 96;

class TImplPersistanceColonnes {
public:
  // AProprietes: the layout's tree, borrowed for the object's life.
  explicit TImplPersistanceColonnes(TProprietes& AProprietes) : FProprietes(AProprietes) {}

  // False (and the argument left as it is) when the layout holds no value for the column.
  bool GetRang(StringView ACle, int32_t& ARang) const;
  void SetRang(StringView ACle, int32_t ARang);
  bool GetVisible(StringView ACle, bool& AVisible) const;
  void SetVisible(StringView ACle, bool AVisible);
  // The width at ADPI of the width stored at the saved DPI.
  bool GetLargeur(StringView ACle, int32_t ADPI, int32_t& ALargeur) const;
  // ALargeur is in pixels at ADPI; it is stored at the saved DPI.
  void SetLargeur(StringView ACle, int32_t ALargeur, int32_t ADPI);
  // 0: the list is not sorted on the column; 1 for its first sort column, and so on.
  int32_t GetTri(StringView ACle) const;
  void SetTri(StringView ACle, int32_t ANiveau);

  // kDPIReferenceColonnes while none was set.
  int32_t GetDPIMemorise() const;
  // A DPI of 0 or less is refused (the conversion divides by it): the saved DPI stays as it was.
  void SetDPIMemorise(int32_t ADPI);

  // ALargeur at ADPIVers of a width at ADPIDe: ALargeur * ADPIVers / ADPIDe, truncated and kept in
  // the Int32 range. Unchanged when either DPI is 0 or less.
  static int32_t ConvertirLargeur(int32_t ALargeur, int32_t ADPIDe, int32_t ADPIVers);

private:
  static String Chemin(StringView ACle, StringView AValeur);

  TProprietes& FProprietes;
};

}  // namespace orv

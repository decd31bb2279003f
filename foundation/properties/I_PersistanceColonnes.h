// The column layout of one list as its grid, its panel and the display-settings extension read
// and write it: per column (by name) a rank, a visibility, widths in pixels and in millimetres,
// availability, editability and sort, and for the list its grouping levels and totals setting.
// Implemented over a property tree by TImplPersistanceColonnes; every getter answers False when
// the value was never stored, and raises the tree's type error when a stored value is of another
// kind. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"

namespace orv {

class IPersistanceColonnes : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A1593FB6-86B0-40C6-9D3B-8178F7CCF9CA}");

  // Nothing stored at all.
  virtual bool EstVide() = 0;
  // The screen resolution the pixel widths are written at.
  virtual void SetDPIMemorise(int32_t ADPI) = 0;
  virtual bool ColonneExiste(StringView ANom) = 0;
  // ALargeur set to 0 first; the stored width scaled from the stored resolution to ADPICourant,
  // False when either resolution is missing or not positive.
  virtual bool GetTailleEnPX(StringView ANom, int32_t& ALargeur, int32_t ADPICourant) = 0;
  // ALargeur set to 0 first.
  virtual bool GetTailleEnMM(StringView ANom, int32_t& ALargeur) = 0;
  virtual bool GetDisponible(StringView ANom, bool& ADisponible) = 0;
  virtual bool GetEditable(StringView ANom, bool& AEditable) = 0;
  // The stored rank, not clamped.
  virtual bool GetRang(StringView ANom, int32_t& ARang) = 0;
  // AVisible keeps the caller's default when nothing is stored.
  virtual bool GetVisible(StringView ANom, bool& AVisible) = 0;
  // AValeur x AMultiplicateur / ADiviseur, truncated toward zero, kept in the 32-bit range.
  virtual int32_t ConvertirTaille(double AValeur, int32_t AMultiplicateur, int32_t ADiviseur) = 0;
  // True when the column holds a sort rank; AAvecSens tells whether a direction is stored, and
  // only then is ASens assigned.
  virtual bool GetTri(StringView ANom, int32_t& ARangTri, bool& AAvecSens, int8_t& ASens) = 0;
  virtual bool GetCumul(int32_t& ACumul) = 0;
  // Both outputs are always assigned (0 for a missing one).
  virtual bool GetNiveaux(int32_t& ANombreNiveaux, int32_t& ANiveauCourant) = 0;
  virtual void SetRang(StringView ANom, int32_t ARang) = 0;
  virtual void SetTailleEnPX(StringView ANom, int32_t ALargeur) = 0;
  virtual void SetTailleEnMM(StringView ANom, int32_t ALargeur) = 0;
  virtual void SetVisible(StringView ANom, bool AVisible) = 0;
  virtual void SetDisponible(StringView ANom, bool ADisponible) = 0;
  virtual void SetEditable(StringView ANom, bool AEditable) = 0;
  virtual void SetCumul(int32_t ACumul) = 0;
  virtual void SetNiveaux(int32_t ANombreNiveaux, int32_t ANiveauCourant) = 0;
  // Not sorted: the column's sort is removed. Sorted: the rank is written (and the direction when
  // given), and the one other column that held that rank loses its sort.
  virtual void SetTri(StringView ANom, bool ATrie, int32_t ARangTri, bool AAvecSens, int8_t ASens) = 0;
  // Every stored column, by rank (at least 1), equal ranks by name code unit by code unit.
  virtual std::vector<String> ListeColonnesParRang() = 0;
  // The column holding that sort rank, "" when none.
  virtual String GetColonneDeTri(int32_t ARangTri) = 0;
  // ASens set to 1 first; False when no column holds the rank.
  virtual bool GetSensDeTri(int32_t ARangTri, int8_t& ASens) = 0;
  // AVisible set to False first.
  virtual bool GetVisibiliteMemorisee(StringView ANom, bool& AVisible) = 0;
  virtual void SupprimerColonnes(const std::vector<String>& ANoms) = 0;
  virtual void SupprimerTailles(StringView ANom) = 0;
  // The columns stored as shown, in the tree's order.
  virtual std::vector<String> ListeColonnesVisibles() = 0;

protected:
  ~IPersistanceColonnes() = default;
};

}  // namespace orv

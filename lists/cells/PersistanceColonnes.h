// Where a list keeps its column layout between sessions: the rank, width,
// visibility, availability, editability and sort of each column (keyed by
// the column's name under "Colonne_<name>") and the grouping of its rows.
// The grid writes through IPersistanceColonnes; its panel reads back, each
// read answering False when the key was never written. The provider that
// the grid holds gives that object, the saved order of the columns and two
// facts per column, and hears when the grid goes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"

namespace orv {

class TAbstractInfoColonneBase;

class IPersistanceColonnes : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D0F30FE0-E062-49D6-84B5-BD6ED0F2206A}");
  // "DPIMemorise": the resolution the widths are written at, and the flags
  // of what follows.
  virtual void Debut(int32_t ADpi, uint32_t AFlags) = 0;
  virtual void SetRang(StringView ANom, int32_t ARang) = 0;
  virtual void SetLargeurPX(StringView ANom, int32_t ALargeur) = 0;
  virtual void SetLargeurMM(StringView ANom, int32_t ALargeur) = 0;
  virtual void SetVisible(StringView ANom, bool AVisible) = 0;
  virtual void SetDisponible(StringView ANom, bool ADisponible) = 0;
  virtual void SetEditable(StringView ANom, bool AEditable) = 0;
  // "%s.Tri" (the level, -1 when not sorted) and "%s.SensTri" when it has one.
  virtual void SetTri(StringView ANom, bool ATrie, int32_t ANiveau, bool AAvecSens, int32_t ASens) = 0;
  // The panel's grouping mode, as an integer.
  virtual void SetCumul(int32_t ACumul) = 0;
  virtual void SetNiveaux(int32_t ANombreNiveaux, int32_t ANiveauCourant) = 0;

  virtual bool Existe(StringView ANom) = 0;
  // The width written, converted from the resolution it was written at to
  // ADpi (width x ADpi / written, truncated); False when either is missing
  // or not positive.
  virtual bool GetLargeurPX(StringView ANom, int32_t ADpi, int32_t& ALargeur) = 0;
  virtual bool GetLargeurMM(StringView ANom, int32_t& ALargeur) = 0;
  virtual bool GetDisponible(StringView ANom, bool& ADisponible) = 0;
  virtual bool GetEditable(StringView ANom, bool& AEditable) = 0;
  virtual bool GetRang(StringView ANom, int32_t& ARang) = 0;
  virtual bool GetVisible(StringView ANom, bool& AVisible) = 0;
  // False when not sorted ("%s.Tri" absent or -1); ASens 0 when none written.
  virtual bool GetTri(StringView ANom, int32_t& ANiveau, int32_t& ASens) = 0;
  virtual bool GetCumul(int32_t& ACumul) = 0;
  virtual bool GetNiveaux(int32_t& ANombreNiveaux, int32_t& ANiveauCourant) = 0;

protected:
  ~IPersistanceColonnes() = default;
};

// The column-layout provider a grid holds (counted): it outlives nothing of
// the grid's, and is told when the grid is done with it.
class IFournisseurPersistanceColonnes : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D7EA5E6D-A14C-49AB-92B8-506F3060A408}");
  // Nil when the layout is not kept.
  virtual IPersistanceColonnes* GetPersistance() = 0;
  // The names of the columns in their saved order.
  virtual std::vector<String> GetOrdreColonnes() = 0;
  virtual bool EstColonneEditable(StringView ANom, bool& AEditable) = 0;
  virtual bool GetLargeurMMColonne(StringView ANom, int32_t& ALargeur) = 0;
  // A new descriptor for the column ANom that the list does not have yet
  // (a column chosen by the user); nil when the list makes none of that name.
  virtual std::unique_ptr<TAbstractInfoColonneBase> CreerColonne(StringView ANom) = 0;
  virtual void ListeDetruite() = 0;

protected:
  ~IFournisseurPersistanceColonnes() = default;
};

}  // namespace orv

// The data side of the developers' table overview: a copy of any in-memory table as rows of typed
// cells (one per field, the article number first), each field's display read from the type its
// record declares; its grouping variant, which groups the rows on any column (nested, a second
// grouping of a column undoing it), sorts them on one column and hides the rows a filter marks.
// The overview window (FicheApercuXi.h) shows it. Nothing is ever written back to the source
// table. GUI thread only, with the list that shows it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "lists/cells/InfosCell.h"
#include "lists/tables/XiTableAffListe.h"

namespace orv {

class TInfoChamp;

// The name of the article number's column, and the text of a cell that does not exist.
inline constexpr StringView kNomColonneNumero = u"Numero";
inline constexpr StringView kTexteErrField = u"#ErrField";

// How a value is displayed, from its field's type.
ORV_ENUMERATION(TypeAffichable, uint8_t, sDate, sTime, sDuree, sColor, sFloat, sInt, sInt64, sUInt, sUInt64, sPointer,
                sString, sDynArray, sOther);

// The kind of a value of type kind AKind whose type is named ANomType ("Cardinal", "TColor",
// "TDateTime"...).
TypeAffichable TypeAffichableDeType(TTypeKind AKind, StringView ANomType);
// The kind of a field's values (the type it declares); sUInt without field (the number column),
// sOther for a field without type.
TypeAffichable TypeAffichableDeChamp(const TInfoChamp* AChamp);

// One cell: its text, and its value in the member of its kind.
struct TChampInfo {
  String Champ;
  String Vue;
  bool RefInvalide = false;
  TypeAffichable TypeAff = sOther;
  double Value = 0;          // sDate, sTime, sDuree, sFloat
  int32_t IntValue = 0;      // sColor, sInt
  uint32_t UIntValue = 0;    // sUInt
  int64_t Int64Value = 0;    // sInt64, sPointer
  uint64_t UInt64Value = 0;  // sUInt64
};
ORV_ENREGISTREMENT(TChampInfo, Champ, Vue, RefInvalide, TypeAff, Value, IntValue, UIntValue, Int64Value, UInt64Value);

// The cells of a row, made once at the copy and never changed: the rows share them, so that the
// table's rewrites of a row (its rank, its parent, its filter mark) copy no cell.
class TCellulesLigne {
public:
  TCellulesLigne() = default;
  explicit TCellulesLigne(std::vector<TChampInfo> ACellules)
      : FCellules(std::make_shared<const std::vector<TChampInfo>>(std::move(ACellules))) {}

  size_t size() const { return FCellules ? FCellules->size() : 0; }
  bool empty() const { return size() == 0; }
  // An index below size().
  const TChampInfo& operator[](size_t AIndex) const { return (*FCellules)[AIndex]; }

private:
  std::shared_ptr<const std::vector<TChampInfo>> FCellules;
};
// Described as an opaque value: the table copies and frees it, nothing reads into it.
[[maybe_unused]] inline PTypeInfo InfoTypeDe(TCellulesLigne*) {
  static const TTypeInfo info{.Kind = tkPointer,
                              .Nom = u"TCellulesLigne",
                              .Taille = static_cast<int32_t>(sizeof(TCellulesLigne)),
                              .Operations = detail::OperationsValeur<TCellulesLigne>()};
  return &info;
}

// One row: a copy of a source article, or a group row gathering the rows whose grouped cell
// shows the same text.
struct TypeLigneTable {
  uint32_t FChampTri = 0;  // rank in the display order
  bool FVisible = false;
  TInfoChamp* FGroupByChamp = nullptr;  // group row: the field grouped (the source table's)
  uint32_t FNumeroPere = 0;             // 0 at the top level
  bool FEstDeploye = false;
  bool FFiltre = false;  // hidden by the filter
  TChampInfo FTitle;     // group row: the value its rows share
  int32_t FCntFils = 0;  // group row: its direct children
  bool FEstUnPere = false;
  uint32_t FNumeroDistant = 0;  // the source article copied
  bool FReference = false;
  TCellulesLigne Champs;  // [0] the article number, then one per field

  // The text of cell AIndex; "#ErrField" past the last cell.
  String GetStrChamp(int32_t AIndex) const;
  bool GetRefInvalide(int32_t AIndex) const;
};
ORV_ENREGISTREMENT(TypeLigneTable, FChampTri, FVisible, FGroupByChamp, FNumeroPere, FEstDeploye, FFiltre, FTitle,
                   FCntFils, FEstUnPere, FNumeroDistant, FReference, Champs);

// "Numero", then the name of each field the overview shows (the first word of its description).
std::vector<String> ListeNomsChamps(const TCustomXi& AXi);

// The progress of a load: a text, the rows done and the total (-1 at the end, with no text).
using TOnProgressProc = std::function<void(StringView ATexte, int32_t ACourant, int32_t ATotal)>;

class TTableXiData : public TXiTableAffListe<TypeLigneTable> {
  ORV_CLASSE(TTableXiData, TXiTableAffListe<TypeLigneTable>)
public:
  explicit TTableXiData(TOnProgressProc AProgression = nullptr);

  // The rows become a copy of ASource's articles. An error while copying ends the copy quietly,
  // the rows made so far kept.
  virtual void ChargerTable(TCustomXi* ASource);
  TCustomXi* Source() const { return FSource; }

  // The cell of a value; False for the kinds not drawn (dynamic arrays and the others).
  static bool RemplirCellule(const TChampInfo& AValeur, TypeInfosCell& ACellule);
  // The row of article ANumero when it is a data row.
  bool GetLigneDonnee(uint32_t ANumero, TypeLigneTable& ALigne) const;
  // Marks a data row hidden by the filter or not; every row shown again.
  void MarquerFiltre(uint32_t ANumero, bool AFiltre);
  void AnnulerFiltre();

  bool ContenuVisible(const TypeLigneTable& AContenu) override { return !AContenu.FFiltre; }
  String NomClasseTable() const override { return u"TTableXiData"; }

protected:
  void Progresser(StringView ATexte, int32_t ACourant, int32_t ATotal) const {
    if (FProgression) FProgression(ATexte, ACourant, ATotal);
  }

private:
  TCustomXi* FSource = nullptr;  // borrowed: the caller's table outlives the copy's use
  TOnProgressProc FProgression;
};

class TAffichageTableXi : public TTableXiData {
  ORV_CLASSE(TAffichageTableXi, TTableXiData)
public:
  using TTableXiData::TTableXiData;

  // Empties the rows, the grouping and the sort column first.
  void ChargerTable(TCustomXi* ASource) override;

  // Groups the rows on AChamp, whose cells are at AIndexCellule, inside the deepest groups;
  // ungroups it when it is grouped already.
  void BasculerGroupBy(TInfoChamp* AChamp, int32_t AIndexCellule);
  bool EstGroupBy(const TInfoChamp* AChamp) const;
  const std::vector<TInfoChamp*>& ChampsGroupBy() const { return FGroupBy; }
  // The grouping fields plus one.
  int32_t NombreNiveaux() const { return static_cast<int32_t>(FGroupBy.size()) + 1; }
  int32_t ColonneTri() const { return FColonneTri; }
  // The cell the rows are sorted on; the display order follows.
  void SetColonneTri(int32_t AIndexCellule);

  void GetInfosCumulContenu(TypeInfoCumul& AInfos, uint32_t ANumero, const TypeLigneTable& AContenu) override;
  int32_t ComparerContenus(const TypeLigneTable& AA, const TypeLigneTable& AB) override;
  String NomClasseTable() const override { return u"TAffichageTableXi"; }

private:
  void GrouperFils(uint32_t APere, TInfoChamp* AChamp, int32_t AIndexCellule);

  std::vector<TInfoChamp*> FGroupBy;
  int32_t FColonneTri = 0;
};

// The comparison of two cells by the value of their kind (the text, case counting, for the kinds
// kept as text); negative when AA comes first.
int32_t ComparerChampsInfo(const TChampInfo& AA, const TChampInfo& AB);

}  // namespace orv

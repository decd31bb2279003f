// The correspondence between the columns of a source (a numbered text column, a directory
// attribute) and the fields of a table: which field each column feeds, which fields still have to
// be mapped, and its saved form. The import kind keeps its columns in name order and tells the
// fields whether to correct or to raise; the export kind keeps its fields in the export's order.
#pragma once

#include <memory>
#include <vector>

#include "foundation/object/ClassInfo.h"
#include "import_export/moteur/ImportExportGenerique.h"
#include "platform/rtl/String.h"
#include "platform/vcl/Classes.h"

namespace orv {

class TProprietes;

class TCorrespondanceImportExport : public TObject {
  ORV_CLASSE(TCorrespondanceImportExport, TObject)
public:
  ~TCorrespondanceImportExport() override;

  // Removes every column.
  void Vider();
  // Maps a column to a field (or to nothing). A field that does not allow several columns
  // leaves the column it had.
  void Associer(StringView AChampSource, TChampImportExport* AChamp);
  // The import field a column feeds; nil for an unknown or unmapped column.
  TChampImport* GetChamp(StringView AChampSource) const;
  int32_t GetNombre() const { return FListe.Count(); }
  int32_t GetNombreAssocies() const;
  // "" or nil outside the list.
  String GetChampSourceParPosition(int32_t APosition) const;
  TChampImport* GetChampParPosition(int32_t APosition) const;
  // The field itself (not its sub-fields) is fed by a column.
  bool EstAssocie(const TChampImportExport* AChamp) const;
  // The field or one of the fields under it is fed by a column.
  bool EstAssocieOuSousChamp(const TChampImportExport* AChamp) const;
  // What the mapping screen marks: the field must be mapped; it must and nothing satisfies it yet.
  bool EstRequis(const TChampImportExport* AChamp) const;
  bool EstRequisNonAssocie(const TChampImportExport* AChamp) const;
  // The column that feeds a field: the field's own name when it is a number (the columns of a
  // text source are numbered), else the first column mapped to it, or "".
  String GetChampSource(const TChampImportExport* AChamp) const;
  std::vector<String> GetChampsSources(const TChampImportExport* AChamp) const;
  // One String per column: the mapped field's name, "" for a column mapped to nothing.
  void EcrireCorrespondance(TProprietes& AProprietes) const;

protected:
  TCorrespondanceImportExport() = default;

  // Column names and their fields (borrowed); refuses a second entry of a name.
  TStringList FListe;
};

class TCorrespondanceImport : public TCorrespondanceImportExport {
  ORV_CLASSE(TCorrespondanceImport, TCorrespondanceImportExport)
public:
  explicit TCorrespondanceImport(bool ACorriger);

  // Hands a column's raw text to the field it feeds; false (the value dropped) when none.
  bool AffecterValeur(StringView AChampSource, TOptionsFormatImportExport& AFormat, StringView AValeur);

  bool FCorriger;
};

class TCorrespondanceExport : public TCorrespondanceImportExport {
  ORV_CLASSE(TCorrespondanceExport, TCorrespondanceImportExport)
public:
  explicit TCorrespondanceExport(String ALibelle);

  // Appends the field under its own name, after removing its previous entry; nil is ignored.
  void Ajouter(TChampImportExport* AChamp);
  void Retirer(const TChampImportExport* AChamp);

  String FLibelle;
};

}  // namespace orv

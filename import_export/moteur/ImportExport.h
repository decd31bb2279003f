// The tables of the import and export engine and the run of an import. A table that can be
// imported derives from TImport: it declares its field tree once built (DeclarerChamps, after
// Preparer, both run by the factory once the object is whole), and the run pulls lines from a
// source (TSourceImport), lets the correspondence push each column's raw text into its field,
// checks the mandatory values and hands the line to the concrete import, reporting every problem
// to the error handler. A bad line never stops the run; any exception outside the import family
// does, after the source is closed and the run finalised. The export side is declared only: this
// console writes no export of its own.
//
// Tables, sources and runs belong to the GUI thread; nothing here locks or starts a thread.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/containers/HashMap.h"
#include "foundation/object/ClassInfo.h"
#include "foundation/object/Interface.h"
#include "import_export/moteur/CorrespondanceImportExport.h"
#include "import_export/moteur/ImportExportGenerique.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/String.h"

namespace orv {

class IProgression;
class TBaseXiAvecSession;
class TOptionsFormatImportExport;
class TProprietes;
class TSourceImport;
class TStrings;

struct TypeContexteImportExport {
  // Whether confidential columns (passwords) may be imported.
  bool PeutGererDonneesSensibles = false;
  // An unattended import.
  bool ModeAutomatique = false;
  // Not kept by the tables.
  bool VersionClientServeur = false;
};

// The sub-tree of a saved correspondence that holds the copies of the repeatable fields.
inline constexpr StringView kCleDuplique = u"Duplique";

// The services a caller hands to a table, by interface identifier.
using TypeInterfacesImportExport = THashMap<Guid, Ref<IInterface>>;

class TImportExport : public TObject {
  ORV_CLASSE(TImportExport, TObject)
public:
  // How a class reference builds a table: CreerTable<T>(...) or ClassInfo::Creer<TImportExport>.
  using SignatureConstructeur = TImportExport*(TBaseXiAvecSession*, const TypeContexteImportExport&,
                                               const TypeInterfacesImportExport&);

  ~TImportExport() override;

  // Runs Preparer then DeclarerChamps, once the whole object is built.
  void AfterConstruction() override;

  // Appends a top field (owned from then on) and returns its position; a field that is already
  // a top field keeps its position.
  int32_t AjouterChamp(std::unique_ptr<TChampImportExport> AChamp);
  int32_t GetNombreChamps() const { return static_cast<int32_t>(FChamps.size()); }
  TChampImportExport* GetChamp(int32_t APosition) const;
  // Depth first in declaration order, top fields before their sub-fields, names without regard
  // to case; nil when none matches.
  TChampImportExport* ChercherChamp(StringView ANom) const;
  TChampImportExport* GetChampParPath(StringView APath) const;
  String GetPathChamp(StringView ANom) const;
  String GetNomChampParPath(StringView APath) const;
  // Another copy of a duplicable field; nil when there is none or it is not duplicable.
  TChampImportExport* DupliquerChamp(StringView ANom);
  // Each Cardinal value names a field and its number of copies (at most kMaxCopiesChamp).
  void DupliquerChamps(const TProprietes& AProprietes);
  static constexpr uint32_t kMaxCopiesChamp = 100;
  void InitialiserValeurs();
  // Every top field's mandatory values; without a handler it stops at the first failure.
  bool ObligationsValeursValidees(const TypeHandlerImportExport& AHandlerErreur);
  // Both values trimmed and compared without regard to case in the user's locale.
  static bool ValeursEgales(StringView AValeur1, StringView AValeur2);

  bool PossedeInterface(const Guid& AIID) const { return FInterfaces.Trouver(AIID) != nullptr; }
  // Nil when absent.
  Ref<IInterface> GetInterface(const Guid& AIID) const;

  // Every top field mapped as the mandatory-value walk requires (codes 1, then 11).
  virtual bool ValiderCorrespondance(TCorrespondanceImportExport& ACorresp,
                                     const TypeHandlerImportExport& AHandlerErreur);
  // Empties the correspondence and reads it back: copies of "Duplique" first, then one column per
  // String property.
  virtual void LireCorrespondance(TCorrespondanceImportExport& ACorresp, const TProprietes& AProprietes);
  virtual String GetNomChampDuplique(StringView ANom, int32_t ANumero) const;

  TBaseXiAvecSession* FBase;
  bool PeutGererDonneesSensibles;
  bool ModeAutomatique;
  bool FMemoriserOrdreDesChamps = true;

protected:
  TImportExport(TBaseXiAvecSession* ABase, const TypeContexteImportExport& AContexte,
                const TypeInterfacesImportExport& AInterfaces);

  virtual void DeclarerChamps() = 0;
  virtual void Preparer() {}

  std::vector<std::unique_ptr<TChampImportExport>> FChamps;
  TypeInterfacesImportExport FInterfaces;
};

// Builds a table and runs its declarations.
template <class T, class... A>
std::unique_ptr<T> CreerTable(A&&... AArgs) {
  return CreerPossede<T>(std::forward<A>(AArgs)...);
}

class TImport : public TImportExport {
  ORV_CLASSE(TImport, TImportExport)
public:
  // The run: the number of lines imported.
  int32_t Importer(TSourceImport& ASource, TCorrespondanceImport& ACorresp,
                   const TypeHandlerImportExport& AHandlerErreur);
  TChampImport* GetChampImportParPath(StringView APath) const;

  virtual void AvantLigne(int32_t ANumero, TSourceImport& ASource, TCorrespondanceImport& ACorresp);
  virtual void ApresLigne(int32_t ANumero, int32_t ANbImportees);
  virtual void Terminer(const TypeHandlerImportExport& AHandlerErreur, TCorrespondanceImport& ACorresp) = 0;
  virtual void Debuter(TCorrespondanceImport& ACorresp, const TypeHandlerImportExport& AHandlerErreur) = 0;
  virtual void Finaliser() {}
  // Creates or updates the records of the line from the field values; false refuses it.
  virtual bool ImporterLigne(int32_t ANumero, TCorrespondanceImport& ACorresp,
                             const TypeHandlerImportExport& AHandlerErreur);
  virtual void SetOptionsFormat(TOptionsFormatImportExport& AOptions);

  // Creations and modifications of main entities during the run.
  int32_t FTotalPrincipal = 0;
  // Lines the concrete import refused.
  int32_t FNbLignesRefusees = 0;
  // Set while a simulation checks lines: the concrete import reports and changes nothing.
  bool FEnSimulation = false;

protected:
  using TImportExport::TImportExport;
};

// The export counterpart, declared for the tables; nothing in this console runs one.
class TExport : public TImportExport {
  ORV_CLASSE(TExport, TImportExport)
public:
  TChampExport* GetChampExportParPath(StringView APath) const;
  // The fields left out when nothing was chosen.
  virtual std::vector<TChampImportExport*> GetChampsNonExportesParDefaut() const { return {}; }

  // -1 for all lines, 10 for a preview.
  int32_t FNombreDeLignes = -1;

protected:
  using TImportExport::TImportExport;
};

// Where the lines of an import come from.
class TSourceImport : public TObject {
  ORV_CLASSE(TSourceImport, TObject)
public:
  ~TSourceImport() override;

  // Before the first line.
  virtual void Ouvrir() = 0;
  virtual bool LigneSuivante() = 0;
  // Reads the next line and hands each column's raw text to the correspondence.
  virtual void LireLigne(TCorrespondanceImport& ACorresp) = 0;
  virtual void Fermer() {}
  // Fills the column names and lists them in the correspondence (created when nil).
  virtual void InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& ACorresp) = 0;
  virtual TOptionsFormatImportExport* GetOptionsFormat() const { return FOptions; }
  // "" outside the columns.
  virtual String GetChampSource(int32_t APosition) const;
  virtual int32_t GetNbChampsSources() const;
  // The values of the line being read, for the report.
  virtual void GetLigneCourante(TStrings& AListe) const = 0;
  virtual int32_t GetNumeroLigne() const = 0;

  Ref<IProgression> FProgression;
  // Borrowed: the view or the screen owns the options.
  TOptionsFormatImportExport* FOptions = nullptr;
  std::unique_ptr<TStringList> FChampsSources;

protected:
  TSourceImport();
};

// The target of an export; no kind of it exists in this console.
class TCibleExport : public TObject {
  ORV_CLASSE(TCibleExport, TObject)
public:
  virtual void Terminer() {}
};

}  // namespace orv

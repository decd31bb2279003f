// The simulation of an import: before a run, the import screens show what it would do, one row
// per source line and one column per source column, each cell holding the value read and, when
// there is a problem, the remedy and a French message; a row may carry a message of its own
// (header lines, a line that cannot be imported). The simulation runs the engine over the source
// with one capture field per column, hands each value to the real import's field in the raising
// mode, runs the real import's checks with its simulation flag set (it changes nothing), and turns
// every report into cell contents. The same view builds the source of the real run, keeps the
// source options of a format and the confidential values of a format enciphered.
//
// GUI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/object/TypeInfo.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "import_export/moteur/ExceptionsImportStatut.h"
#include "import_export/moteur/ImportExport.h"
#include "import_export/moteur/ImportExportView.h"
#include "import_export/sources/ImportExportTxt.h"
#include "system/windows/FiltresFichiers.h"

namespace orv {

class TProprietes;
class TStream;

struct TypeInfosVisualisationCellule {
  String Valeur;
  TypeSolutionErreurImportation Solution = SEI_OK;
  String StrMessage;
};

// One row: cell 0 describes the line, cell i + 1 the i-th column.
class TInfosVisualisationLigne : public TObject {
  ORV_CLASSE(TInfosVisualisationLigne, TObject)
public:
  explicit TInfosVisualisationLigne(int32_t ANbCol) : FTableau(static_cast<size_t>(std::max(ANbCol, 0)) + 1) {}

  void SetInfosAt(int32_t APosition, TypeInfosVisualisationCellule AInfos);
  // The value stays.
  void UpdateInfosAt(int32_t APosition, TypeSolutionErreurImportation ASolution, StringView AMessage);
  String GetValeurAt(int32_t APosition) const;
  TypeSolutionErreurImportation GetSolutionAt(int32_t APosition) const;
  String GetMessageAt(int32_t APosition) const;

  std::vector<TypeInfosVisualisationCellule> FTableau;
};

class TViewImportSimulation : public TObject {
  ORV_CLASSE(TViewImportSimulation, TObject)
public:
  explicit TViewImportSimulation(TypeSourceImport ATypeSource);
  ~TViewImportSimulation() override;

  TViewSourceImportTxt* GetViewSourceTxt() const { return dynamic_cast<TViewSourceImportTxt*>(FViewSource.get()); }
  void SetFichier(TStream* AStream, String ANomFichier);
  // "txt" for a text file.
  String GetExtensionSource() const;
  TypeDefinitionsFiltre GetFiltreSource(StringView AExtensionPref = {}) const;

  // The source of a run (the caller owns it; it becomes the source view's), nil without one.
  virtual std::unique_ptr<TSourceImport> InitSourceImport(bool AEnSimulation);
  // The "GENERAL" tree of a format.
  virtual void LireOptions(const TProprietes& AProprietes);
  virtual void EcrireOptions(TProprietes& AProprietes) const;
  virtual void LireOptionsTable(const TProprietes&, StringView) {}
  virtual void EcrireOptionsTable(TProprietes&, StringView) const {}
  // A confidential value of a format: UTF-8 bytes through the format cipher, as a binary value;
  // empty when absent or unreadable.
  String LireValeurChiffree(const TProprietes& AProprietes, StringView APath) const;
  void EcrireValeurChiffree(TProprietes& AProprietes, StringView APath, StringView AValeur) const;

  void InitSimulation(TCorrespondanceImport* ACorres);
  int32_t GetNbLignes() const { return static_cast<int32_t>(FListInfosVisualisation.size()); }
  // ARow from 0; an empty column is the line's own cell.
  void SetInfosChamp(StringView AChampSource, int32_t ARow, TypeSolutionErreurImportation ASolution,
                     StringView AMessage);
  // ARow from 1; a problem of the line hides the column's.
  void GetInfosChamp(StringView AChampSource, int32_t ARow, String& AValeur, TypeSolutionErreurImportation& ASolution,
                     String* AMessage = nullptr) const;

  // The handlers of the simulation and of the check of the user's correspondence.
  virtual TypeHandlerImportExport HandlerErreurImportSimulation();
  virtual TypeHandlerImportExport HandlerErreurImportCorrespondance();

  // Used by the simulation while it makes the rows.
  TInfosVisualisationLigne& AjouterLigne(int32_t ANbCol);
  TInfosVisualisationLigne* Ligne(int32_t ARow) const;
  bool OrdreConstruit() const { return FOrdreConstruit; }
  void DefinirColonne(StringView AChampSource, int32_t APosition);
  String LibelleChamp(const TChampImportExport* AChamp) const;

  TypeSourceImport FTypeSource;
  std::unique_ptr<TViewImportSource> FViewSource;
  std::unique_ptr<TOptionsFormatImportExport> FOptionsFormat;
  TStream* FStream = nullptr;
  TCorrespondanceImport* FCorrespondance = nullptr;
  TViewImportExportTable* FViewTable = nullptr;
  std::vector<std::unique_ptr<TInfosVisualisationLigne>> FListInfosVisualisation;
  std::map<String, int32_t> FOrdreInfos;
  int32_t FNbChampsObligatoiresManquants = 0;
  bool FErreursCorrespondance = false;
  String FMsgErreurCorrespondance;
  String FNomFichier;

private:
  void SignalerSimulation(TypeCodeValidationImportExport ACode, TObject* ASender, const EExceptionImportExport* AExcept,
                          int32_t ANumeroTuple, const std::vector<String>& AListe);
  void SignalerException(const std::exception& AException, TObject* ASender, int32_t ARow);
  void SignalerCorrespondance(TypeCodeValidationImportExport ACode, TObject* ASender);
  String ColonneDe(const TObject* ASender) const;
  String LibelleSousChamp(const TChampImportExport& AChamp) const;
  String LibellesChemins(const std::vector<String>& APaths, StringView ASeparateur) const;

  bool FOrdreConstruit = false;
};

// The import that a simulation runs: one capture field per column of the user's correspondence.
class TImportSimulation : public TImport {
  ORV_CLASSE(TImportSimulation, TImport)
public:
  TImportSimulation(TImport& AImport, TCorrespondanceImport& ACorresp, const TypeContexteImportExport& AContexte);
  ~TImportSimulation() override;

  int32_t Simuler(TSourceImport& ASource, TViewImportSimulation& AVue, const TypeHandlerImportExport& AHandlerErreur);

  void Debuter(TCorrespondanceImport& ACorresp, const TypeHandlerImportExport& AHandlerErreur) override;
  void Terminer(const TypeHandlerImportExport& AHandlerErreur, TCorrespondanceImport& ACorresp) override;
  void Finaliser() override;
  bool ImporterLigne(int32_t ANumero, TCorrespondanceImport& ACorresp,
                     const TypeHandlerImportExport& AHandlerErreur) override;

protected:
  void DeclarerChamps() override;

private:
  TImport& FImport;
  TCorrespondanceImport& FCorrespUtilisateur;
  std::unique_ptr<TCorrespondanceImport> FCapture;
  TViewImportSimulation* FVue = nullptr;
  TOptionsFormatImportExport* FOptionsSource = nullptr;
  TCorrespondanceImport* FCorrespRun = nullptr;
};

}  // namespace orv

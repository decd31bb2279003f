// The field tree of the import and export engine: what a table of the console can receive from a
// source (or give to an export) described as named fields, simple or composite, mandatory or not,
// some of them alternatives of one another; the checks that decide whether the mandatory values of a
// line (or the columns of a correspondence) are there; and the one error handler through which the
// fields, the run, the simulation and the users import report every problem.
//
// Everything here runs on the GUI thread. A field tree is owned by its table (ImportExport.h); a
// composite owns its sub-fields.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/object/ClassInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/String.h"

namespace orv {

class TOptionsFormatImportExport;

// --- Exceptions ---

// Every failure the engine reports as an import or export problem; the run catches exactly this
// family while it reads a line.
ORV_EXCEPTION(EExceptionImportExport, Exception);

// The failure of a column, carrying the wrapped exception's text.
class EWrappeurExceptionChampImportExport : public EExceptionImportExport {
public:
  EWrappeurExceptionChampImportExport(String AChampSource, const std::exception& AExceptionWrappee);
  String FChampSource;
};

// --- Error handler ---

using TypeCodeValidationImportExport = int32_t;

// The codes of the handler, each with a fixed meaning and sender.
// A mandatory field has no value (or, checking a correspondence, no column); sender: the field.
inline constexpr TypeCodeValidationImportExport CVIE_ChampObligatoireManquant = 1;
// A composite is incomplete; the list holds the paths of its missing fields.
inline constexpr TypeCodeValidationImportExport CVIE_CompositeIncomplet = 2;
// The field belongs to a mandatory composite and is itself empty.
inline constexpr TypeCodeValidationImportExport CVIE_ObligatoireCompositeVide = 3;
// A field's value failed its checks (the exception says how).
inline constexpr TypeCodeValidationImportExport CVIE_ValeurChamp = 4;
// None of a set of alternative fields is mapped; the list holds their paths.
inline constexpr TypeCodeValidationImportExport CVIE_AlternativesNonAssociees = 5;
// The correspondence leaves mandatory fields unmapped (after their code 1).
inline constexpr TypeCodeValidationImportExport CVIE_CorrespondanceIncomplete = 11;
// Reading the line raised an import exception.
inline constexpr TypeCodeValidationImportExport CVIE_ErreurLectureLigne = 21;
// The line misses mandatory values.
inline constexpr TypeCodeValidationImportExport CVIE_ValeursObligatoiresManquantes = 31;
// The import refused the line.
inline constexpr TypeCodeValidationImportExport CVIE_LigneRefusee = 32;
// Messages of a concrete import, in the list: on a column, on the line, advice on a column, and
// the missing class of the groups.
inline constexpr TypeCodeValidationImportExport CVIE_MessagesColonne = 33;
inline constexpr TypeCodeValidationImportExport CVIE_MessagesLigne = 35;
inline constexpr TypeCodeValidationImportExport CVIE_ConseilsColonne = 37;
inline constexpr TypeCodeValidationImportExport CVIE_ClasseGroupesNecessaire = 38;

// The handler: code, sender (a field, the correspondence, the source, the import, or nil), the
// exception concerned (or nil), the line number (0 when unknown) and a list of paths or texts. An
// empty handler is never called: the checks still compute their result.
using TypeHandlerImportExport =
    std::function<void(TypeCodeValidationImportExport ACode, TObject* ASender, const EExceptionImportExport* AExcept,
                       int32_t ANumeroTuple, const std::vector<String>& AListeChamps)>;

// --- Field tree ---

class TChampImportExport;
using TListeChampsImportExport = std::vector<TChampImportExport*>;

class TChampImportExport : public TObject {
  ORV_CLASSE(TChampImportExport, TObject)
public:
  // A simple field: not duplicable, copy number 0, no parent, no sub-field.
  TChampImportExport(String ANom, bool AObligatoire);
  // A composite: takes the fields as its sub-fields, in order, and becomes their parent.
  TChampImportExport(String ANom, bool AObligatoire, std::vector<std::unique_ptr<TChampImportExport>> ASousChamps);
  ~TChampImportExport() override;

  // Whether the field holds a value read from the source; true here.
  virtual bool EstRenseigne() const { return true; }
  // A new copy for the next duplicate number, or nil (here).
  virtual std::unique_ptr<TChampImportExport> Dupliquer() { return nullptr; }
  // Hands the format on to every sub-field.
  virtual void Initialiser(TOptionsFormatImportExport& AFormat);
  // Forgets the value before a new source line (every sub-field's).
  virtual void InitialiserValeur();
  // Whether several columns may feed the field.
  virtual bool AutoriseAssociationMultiple() const { return false; }
  virtual bool EstCompositeRemplacable() const { return false; }

  // "Parent~Name" up to the top of the tree.
  String GetPath() const;
  // The sub-field at a path of names below this one ("a~b"), names compared without regard to
  // case, the last of equal siblings winning; this field for an empty path; nil when missing.
  TChampImportExport* GetSousChamp(StringView ASousNoms) const;
  // Appends a field without parent and becomes its parent. A field that has a parent is not
  // appended; its parent is, by the same rule, unless a direct sub-field already bears the
  // parent's name. True when the top of ASousChamp's chain of parents was taken: this tree then
  // owns it, which the caller held until then.
  bool AddSousChamp(TChampImportExport* ASousChamp);
  TListeChampsImportExport GetListeSousChamps() const;
  bool EstComposite() const { return !FSousChamps.empty(); }
  bool AUnFilsDirectObligatoire() const;
  // A simple mandatory field whose parent is absent or mandatory itself.
  bool EstObligatoireEffectif() const;

  // The mandatory values of the tree under this field are there; each failure is reported once
  // (code 1), at the highest level where it is found.
  bool ObligationsValeursValidees(const TypeHandlerImportExport& AHandlerErreur);
  // The checks of a simple field against the composites above it (codes 3, 2, then 1).
  bool VerificationDependances(const TypeHandlerImportExport& AHandlerErreur, int32_t ANumTuple);

  // The mandatory-value walk with a test of its own on simple fields (the correspondence check
  // tests whether a column feeds the field).
  bool ParcourirObligations(const std::function<bool(const TChampImportExport&)>& ATest,
                            const TypeHandlerImportExport& AHandlerErreur);

  // Class-level: the number and date settings through which the standard fields read values,
  // those of a locale identifier (1024: the user's default locale).
  static void SetLocaleMode(uint32_t ALocale);
  static const TFormatSettings& ReglagesLocale();

  String FNom;
  TChampImportExport* FPereComposite = nullptr;
  bool FEstObligatoire;
  bool FEstDuplicable = false;
  uint32_t FNumeroDuplique = 0;
  uint32_t FNombreDuplicationParDefaut = 0;

protected:
  // Builds a composite in a derived kind's constructor.
  void PrendreSousChamps(std::vector<std::unique_ptr<TChampImportExport>> ASousChamps);

private:
  bool ListerChampsManquants(std::vector<String>& AListe) const;

  std::vector<std::unique_ptr<TChampImportExport>> FSousChamps;
};

// A field that receives the raw text of a column.
class TChampImport : public TChampImportExport {
  ORV_CLASSE(TChampImport, TChampImportExport)
public:
  using TChampImportExport::TChampImportExport;

  // Checks the raw text and keeps the typed value. Without ACorriger each problem raises an
  // exception of the import status family; with it the remedy it would announce is applied.
  virtual void AffecterValeurSource(StringView AValeur, TOptionsFormatImportExport& AFormat, bool ACorriger) = 0;
  virtual String GetValeurTexte() const = 0;
};

// A field that gives a value to an export (no export field exists in this console).
class TChampExport : public TChampImportExport {
  ORV_CLASSE(TChampExport, TChampImportExport)
public:
  using TChampImportExport::TChampImportExport;

  virtual void PreparerValeurExport() {}
  virtual String GetValeurTexte() const { return FValeurTexte; }

  String FValeurTexte;
};

// The translated text of a referenced resource string; empty for nil.
String TexteRessource(const StringView* AChaine);

// Runs the handler when there is one.
void SignalerImportExport(const TypeHandlerImportExport& AHandler, TypeCodeValidationImportExport ACode,
                          TObject* ASender, const EExceptionImportExport* AExcept = nullptr, int32_t ANumeroTuple = 0,
                          const std::vector<String>& AListeChamps = {});

}  // namespace orv

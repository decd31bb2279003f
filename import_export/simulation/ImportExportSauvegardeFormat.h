// An import format as a property tree: the source options under "GENERAL" (format kind, header
// lines, separator as a character code, all lines or ten, hidden columns), then, under the table's
// reference, one text per source column naming the field it feeds ("" for none), the copies of the
// repeatable groups ("Duplique") and the last file ("DernierFichier" > "Nom"). The format files of
// the users import store it; this collects it from the views and gives it back to them. A tree
// read from a file is outside input: a value of an unexpected kind reads as its default.
#pragma once

#include <memory>

#include "foundation/properties/Proprietes.h"
#include "import_export/moteur/CorrespondanceImportExport.h"

namespace orv {

class TViewImportBase;
class TViewImportSimulation;

inline constexpr StringView kCleGeneral = u"GENERAL";

class TImportExportSauvegardeFormat : public TObject {
  ORV_CLASSE(TImportExportSauvegardeFormat, TObject)
public:
  // Reads "GENERAL" into the source view (the tree gets an empty one when it has none), then the
  // correspondence.
  static void InitialiserLesParametresDImport(TProprietes* AContenu, TViewImportBase* AViewBase,
                                              TViewImportSimulation* AViewSource, TCorrespondanceImport* ACorresp);
  static void InitialiserLaCorrespondance(TProprietes* AContenu, TViewImportBase* AViewBase,
                                          TViewImportSimulation* AViewSource, TCorrespondanceImport* ACorresp);
  // Empties AContenu and writes the views' options into it.
  static void CollecterLesParametresDImport(TViewImportBase* AViewBase, TViewImportSimulation* AViewSource,
                                            const TCorrespondanceImport* ACorresp, TProprietes& AContenu);

  TProprietes FProprietes;
};

}  // namespace orv

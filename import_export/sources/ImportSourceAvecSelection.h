// The base of the import sources whose columns the user picks among what the source offers (the
// attributes of a directory's classes): the columns chosen, and for each attribute found the class
// that defines it. Its correspondence maps nothing at first and corrects values (a directory's
// values are not the user's typing).
#pragma once

#include <memory>
#include <vector>

#include "import_export/moteur/ImportExport.h"

namespace orv {

struct TypeChampSelection {
  String Table;   // an object class
  String Champs;  // an attribute of that class
};
using TTableChampSelection = std::vector<TypeChampSelection>;

class TSourceImportAvecSelection : public TSourceImport {
  ORV_CLASSE(TSourceImportAvecSelection, TSourceImport)
public:
  ~TSourceImportAvecSelection() override;

  // The column list itself.
  virtual TStrings& GetChampsSelectionnes() { return *FChampsSources; }
  // The columns become AListe's strings, in order.
  virtual void SetChampsSelectionnes(const TStrings& AListe);
  // Every column, mapped to nothing, in a correspondence that corrects values.
  void InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& ACorresp) override;

  TTableChampSelection FSelection;

protected:
  TSourceImportAvecSelection();
};

}  // namespace orv

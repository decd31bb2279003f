/*
 * Keeps the chosen columns in FChampsSources and builds from them a correspondence with no target
 * fields.
 */
#include "import_export/sources/ImportSourceAvecSelection.h"

#include "import_export/moteur/CorrespondanceImportExport.h"
#include "platform/vcl/Classes.h"

namespace orv {

TSourceImportAvecSelection::TSourceImportAvecSelection() = default;
TSourceImportAvecSelection::~TSourceImportAvecSelection() = default;

// The copy is complete before the old list is freed, so AListe may be the source's own list.
void TSourceImportAvecSelection::SetChampsSelectionnes(const TStrings& AListe) {
  auto liste = std::make_unique<TStringList>();
  for (int i = 0; i < AListe.Count(); ++i) liste->Add(AListe.Strings(i));
  FChampsSources = std::move(liste);
}

void TSourceImportAvecSelection::InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& ACorresp) {
  // An existing correspondence is emptied and reused, so pointers to it stay valid.
  if (ACorresp)
    ACorresp->Vider();
  else
    ACorresp = std::make_unique<TCorrespondanceImport>(true);
  for (int i = 0; i < FChampsSources->Count(); ++i) ACorresp->Associer(FChampsSources->Strings(i), nullptr);
}

}  // namespace orv

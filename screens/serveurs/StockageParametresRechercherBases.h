// What the base file search remembers between two uses, in the application's parameter file:
// the folders searched (most recent first, at most 20, those gone dropped when read), the last
// pattern text and where the window was. Without a parameter file nothing is read or written.
// GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"

namespace orv {

class IPersistanceParametresApplicatif;
class TCustomForm;

class TStockageParametresRechercherBases {
public:
  static constexpr size_t kMaxRepertoires = 20;

  // Reads the section at once (APersistance may be nil).
  explicit TStockageParametresRechercherBases(Ref<IPersistanceParametresApplicatif> APersistance);
  ~TStockageParametresRechercherBases();
  TStockageParametresRechercherBases(const TStockageParametresRechercherBases&) = delete;
  TStockageParametresRechercherBases& operator=(const TStockageParametresRechercherBases&) = delete;

  // Writes the section and the file when something changed since the last read or write.
  void SauverSiNecessaire();
  // Puts the folder first in the history; false when nothing changed (it was first already or,
  // with ASansSelectionner, anywhere in it).
  bool AjouterRepertoire(StringView ARepertoire, bool ASansSelectionner);
  void SetExtensions(StringView ATexte);
  // Places the window where it was, kept on the desktop; centred on the main window's monitor
  // when nothing was remembered.
  void InitialiserDimensions(TCustomForm& AFiche) const;
  void MemoriserDimensions(const TCustomForm& AFiche);

  const std::vector<String>& HistoRepertoires() const { return FHistoRepertoires; }
  const String& Extensions() const { return FExtensions; }
  bool Modification() const { return FModification; }

private:
  void Charger();
  void Sauver();

  Ref<IPersistanceParametresApplicatif> FPersistance;
  bool FModification = false;
  std::vector<String> FHistoRepertoires;
  String FExtensions;
  int32_t FTop = 0;
  int32_t FLeft = 0;
  int32_t FHeight = 0;
  int32_t FWidth = 0;
};

}  // namespace orv

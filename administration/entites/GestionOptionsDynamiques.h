// The dynamic options of an administered server, as the debugging tools edit them: the server's
// option sets read from the XML its options service sends, shown in the options editor, and sent
// back once the editor is validated. The data server's entity builds one with its option sets. The
// XML comes from the server: it is read without network access or entity expansion, and an element
// that names no set of ours is skipped. GUI thread only.
#pragma once

#include <memory>
#include <vector>

#include "shell/options/OptionsWrapper.h"

namespace orv {

class TGestionServeurAdministre;

class TGestionOptionsDynamiques : public TObject {
  ORV_CLASSE(TGestionOptionsDynamiques, TObject)
public:
  // AGestionServeurAdministre: the server's entity, not owned (may be nil for a reading alone).
  TGestionOptionsDynamiques(TGestionServeurAdministre* AGestionServeurAdministre,
                            std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers);
  ~TGestionOptionsDynamiques() override;
  TGestionOptionsDynamiques(const TGestionOptionsDynamiques&) = delete;
  TGestionOptionsDynamiques& operator=(const TGestionOptionsDynamiques&) = delete;

  // Reads the server's options (its options service raises "Service non recensé" when absent; a
  // damaged XML raises "Document XML incorrect : …"), opens the options editor on them, and once
  // it is validated sends them back with the options to save and the option files to delete.
  // Without an editor (no windows) nothing is sent.
  void ChargerOptionsServeur();
  // Each child element of the document's root read into the first wrapper whose name equals its
  // "nom" exactly; the others are skipped. Raises on a damaged XML, and as a wrapper raises on a
  // value of the wrong kind.
  void LireFluxXML(StringView AXml);

  std::vector<TOptionsWrapper*> Wrappers() const;

private:
  std::vector<std::unique_ptr<TOptionsWrapper>> FOptionsWrapper;
  TGestionServeurAdministre* FGestionServeurAdministre;
};

}  // namespace orv

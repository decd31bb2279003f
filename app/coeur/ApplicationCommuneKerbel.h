// The application object between the GUI application and the console: at start-up it checks that
// the machine can run the program (the XML library handles declarations, namespaces and node
// selection; the collation library is loaded for the versions that need it) and registers the
// services every application of the product finds in its extension dictionary: the interlocutor
// manager, the XML event journal of operations and the writer of the system journal. A failed
// check raises an ordinary exception, which the initialisation's handler shows before the program
// stops. GUI thread only.
#pragma once

#include <functional>

#include "foundation/serialisation/Version.h"
#include "foundation/text/XmlDom.h"
#include "shell/noyau/ApplicationKerbelVcl.h"

namespace orv {

// The namespace of the XML self-test's element; never fetched.
inline constexpr StringView kEspaceDeNomsEssaiXml = u"https://kerbel.example/orvalis/essai-xml";
// The site the failure text of the XML self-test sends the user to: the one of the system that
// provides the XML library.
inline constexpr StringView kAdresseSiteFournisseurServicesXml = u"https://www.debian.org";

// The documents the XML self-test builds; NouveauDocumentDOM in the program.
using TypeFabriqueDocumentDOM = std::function<Ref<IDOMDocument>()>;

// The Windows version check: no meaning on this system, so it does nothing.
void VerifierVersionWindows(TypeGenreApplicationKerbel AGenre);
// Builds, writes and selects in a small namespaced document. Any failure raises one Exception
// whose text sends the user to the library's provider, followed by "Code = n": 1 no XML
// declaration written, 2 the prefixed selection, 3 the selection by name, 4 the element's
// attributes (0: the document could not be built).
void TesterMsxml(const TypeFabriqueDocumentDOM& AFabrique = NouveauDocumentDOM);
// Only for a version above 2025 (2025.0.1 is): raises "La bibliothèque ICU ..." when the manager
// says the library is not loaded.
void VerifierIcu(const TypeVersion& AVersion, IGestionIcu& AGestionIcu);

class TApplicationCommuneKerbel : public TApplicationKerbelVcl {
  ORV_CLASSE(TApplicationCommuneKerbel, TApplicationKerbelVcl)
public:
  using TApplicationKerbelVcl::TApplicationKerbelVcl;

  // A text that a derived application adds to its descriptions; none here.
  virtual String TexteComplementaire() { return {}; }

protected:
  // The inherited initialisation, the checks, then the three services.
  void Initialiser() override;
  // The three services removed (the system journal first), then the inherited end.
  void Finaliser() override;
};

}  // namespace orv

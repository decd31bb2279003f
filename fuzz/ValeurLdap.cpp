// What a directory sends and what a saved directory format holds: the first byte chooses the
// reader, the rest is its input. A value of any kind through its conversion to text; a schema
// description of a class or of an attribute type as the server writes them; a format's tree
// (written as XML) through the directory simulation view's reading, then its writing read back.
// Nothing raises, and no text comes back that the kind does not allow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "foundation/properties/SauvegardeurXML.h"
#include "fuzz/Commun.h"
#include "import_export/DeclarerClassesImportExport.h"
#include "import_export/sources/ValeurLdap.h"
#include "import_export/utilisateurs/ViewsImportUtilisateurs.h"
#include "platform/rtl/Stream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The views keep the directory password's key in the user's hive: a hive of the run's own.
  const std::filesystem::path dossier = std::filesystem::temp_directory_path() / "orv-fuzz-valeur-ldap";
  std::filesystem::create_directories(dossier);
  setenv("ORV_REGISTRE_UTILISATEUR", dossier.c_str(), 1);
  return 0;
}

namespace {

using namespace orv;

void LireFormat(std::string_view AXml) {
  TProprietes lues;
  try {
    Ref<IDOMDocument> document = NouveauDocumentDOM();
    TBytesStream entree(TBytes(AXml.begin(), AXml.end()));
    if (!document->loadFromStream(entree) || !document->documentElement()) return;
    TSauvegardeurXML::LireXML(lues, document->documentElement());
  } catch (const std::exception&) {
    return;
  }
  try {
    TViewImportSimulationLDAP vue;
    vue.LireOptions(lues);
    vue.LireOptionsTable(lues, u"Users");
    TProprietes ecrites;
    vue.EcrireOptions(ecrites);
    vue.EcrireOptionsTable(ecrites, u"Users");
    TViewImportSimulationLDAP relue;
    relue.LireOptions(ecrites);
    relue.LireOptionsTable(ecrites, u"Users");
    ORV_FUZZ_VERIFIER(relue.VueLDAP().FURLServeur == vue.VueLDAP().FURLServeur);
    ORV_FUZZ_VERIFIER(relue.VueLDAP().FObjet == vue.VueLDAP().FObjet);
    ORV_FUZZ_VERIFIER(relue.VueLDAP().FFiltre == vue.VueLDAP().FFiltre);
  } catch (const std::exception& e) {
    fuzz::Echec(e.what(), __FILE__, __LINE__);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  fuzz::Initialiser(DeclarerClassesImportExport);
  if (ATaille < 1) return 0;
  const std::string_view reste = fuzz::Texte(AOctets + 1, ATaille - 1);
  const uint8_t choix = AOctets[0] % 10;
  if (choix <= static_cast<uint8_t>(TypeValeurLdap::DescripteurSecurite)) {
    const auto type = static_cast<TypeValeurLdap>(choix);
    const String texte = TexteValeurLdap(type, reste);
    if (type == TypeValeurLdap::Booleen) ORV_FUZZ_VERIFIER(texte.empty() || texte == u"VRAI" || texte == u"FAUX");
    if (type == TypeValeurLdap::Entier || type == TypeValeurLdap::GrandEntier)
      for (char16_t c : texte) ORV_FUZZ_VERIFIER(c == u'-' || (c >= u'0' && c <= u'9'));
  } else if (choix == 7 || choix == 8) {
    TSchemaLdap schema;
    if (choix == 7)
      schema.AjouterClasse(reste);
    else
      schema.AjouterTypeAttribut(reste);
    schema.Attributs("person", true);
    schema.TypeAttribut("cn");
  } else {
    LireFormat(reste);
  }
  return 0;
}

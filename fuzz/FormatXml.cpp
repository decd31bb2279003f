// A saved import format file, whatever its bytes, read through the format reader of the users
// import windows with a file chooser that serves the bytes from memory: no crash, a tree only for
// a file of the "IMPORT" root, and what is read writes to a file that reads back the same.
#include <cstddef>
#include <cstdint>

#include "foundation/properties/Proprietes.h"
#include "fuzz/Commun.h"
#include "import_export/DeclarerClassesImportExport.h"
#include "import_export/utilisateurs/GestionFormatImportUtilisateurs.h"
#include "system/windows/ChoixFichiers.h"

namespace {

using namespace orv;

class TChoixFichierMemoire : public TObjetInterfacable, public IGUIChoixFichier {
  ORV_CLASSE(TChoixFichierMemoire, TObjetInterfacable, IGUIChoixFichier)
public:
  TChoixFichierMemoire() : TObjetInterfacable(true) {}
  bool ChoisirFichierAOuvrir(String&, bool, StringView, StringView, StringView, StringView,
                             const TypeDefinitionsFiltre&, bool) override {
    return false;
  }
  bool VerifierFichier(StringView, bool) override { return true; }
  bool LireFichier(StringView, TBytes& AContenu) override {
    AContenu = Contenu;
    return true;
  }
  bool ChoisirFichierAEnregistrer(String&, bool, StringView, StringView, StringView, StringView,
                                  const TypeDefinitionsFiltre&) override {
    return false;
  }
  bool EcrireFichier(StringView, const TBytes& AContenu) override {
    Contenu = AContenu;
    return true;
  }
  TBytes Contenu;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  fuzz::Initialiser(DeclarerClassesImportExport);
  auto choix = Creer<TChoixFichierMemoire>();
  choix->Contenu = fuzz::Octets(AOctets, ATaille);
  // A folder that does not exist: the name's file is looked for in it and never found.
  auto gestion = Creer<TGestionFormatImportExportDesUtilisateurs>(Ref<IGUIChoixFichier>(choix.get()),
                                                                  u"/orv-fuzz-aucun-dossier/Format.xml");
  ILectureFormatImportExport& lecture = *gestion;
  TProprietes lu;
  if (!lecture.LireFormat(u"Format", lu)) return 0;
  const TBytes ecrit = OctetsFormatImport(lu);
  TProprietes relu;
  ORV_FUZZ_VERIFIER(LireOctetsFormatImport(ecrit, relu));
  ORV_FUZZ_VERIFIER(OctetsFormatImport(relu) == ecrit);
  return 0;
}

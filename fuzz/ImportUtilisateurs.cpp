// Lines of a users import read from an outside file: whatever the text (names, identifiers,
// passwords, addresses, telephones, family cells), the simulation and then the import of the lines
// run to their end over a users base whose services answer in-process, without a crash; a
// simulation calls no service, and the report is made.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/Commun.h"
#include "import_export/DeclarerClassesImportExport.h"
#include "import_export/sources/ImportExportTxt.h"
#include "import_export/utilisateurs/tests/EssaisImportUtilisateurs.h"
#include "platform/rtl/Stream.h"

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  orv::fuzz::LimiterAllocations(AArgc, AArgv, 512);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser(DeclarerClassesImportExport);
  if (ATaille < 1) return 0;
  static constexpr const char16_t* kChamps[] = {u"Login",  u"Nom", u"Prenom",     u"CAS",       u"NewCAS",
                                                u"Mail",   u"Civ", u"NumeroPort", u"IndicPort", u"Famille",
                                                u"IDLDAP", u"Pwd", u"SAML",       u"NumeroFixe"};
  essai::TBaseImportUTIEssai essai;
  const uint32_t dupont = essai.Utilisateur(u"DUPONT", u"jdupont");
  const uint32_t chef = essai.Utilisateur(u"CHEF", u"chef", {FU_UtilisateurBase, FU_SuperAdministrateur});
  essai.Identifiant(dupont, SI_Cas, u"cas-dupont");
  essai.Connecter((AOctets[0] & 1) ? chef : dupont);
  auto import = essai.Import(Creer<essai::TDroitsEssai>((AOctets[0] & 2) != 0));
  import->FRattacherUtilisateursAuxRubriques = (AOctets[0] & 4) != 0;
  for (const bool simulation : {true, false}) {
    TBytesStream flux(fuzz::Octets(AOctets + 1, ATaille - 1));
    std::unique_ptr<TSourceImportTxt> source;
    try {
      source = std::make_unique<TSourceImportTxt>(flux, u';', 0, nullptr, nullptr);
    } catch (const EExceptionImportExport&) {
      return 0;
    }
    std::unique_ptr<TCorrespondanceImport> corresp;
    source->InitialiserCorrespondance(corresp);
    if (!corresp) return 0;
    for (int32_t i = 0; i < source->GetNbChampsSources() && i < static_cast<int32_t>(std::size(kChamps)); ++i)
      if (TChampImportExport* champ = import->ChercherChamp(kChamps[i]))
        corresp->Associer(source->GetChampSource(i), champ);
    import->FEnSimulation = simulation;
    import->Importer(*source, *corresp, [
    ](TypeCodeValidationImportExport, TObject*, const EExceptionImportExport*, int32_t, const std::vector<String>&){});
    if (simulation) ORV_FUZZ_VERIFIER(essai.Services->Appels.empty());
    (void)import->GetTexteRapport();
  }
  return 0;
}

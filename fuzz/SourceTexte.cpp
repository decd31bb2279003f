// Text files given to an import (CSV and other separated texts): whatever the bytes (byte-order
// marks, invalid UTF-8, quotes, separators, very long lines), the text source opens, gives its
// columns and lines, and the simulation of ten lines makes its rows, without a crash and within
// memory that follows the input's size; only the import family's failures reach the run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/Commun.h"
#include "import_export/DeclarerClassesImportExport.h"
#include "import_export/moteur/ImportExportChampsStd.h"
#include "import_export/simulation/ImportExportSimulation.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Stream.h"
#include "platform/vcl/Classes.h"

namespace {

using namespace orv;

class TTableTexteFuzz : public TImport {
  ORV_CLASSE(TTableTexteFuzz, TImport)
public:
  TTableTexteFuzz() : TImport(nullptr, {}, {}) {}
  void DeclarerChamps() override {
    AjouterChamp(std::make_unique<TChampImportString>(u"Nom", true, 5, 2));
    AjouterChamp(std::make_unique<TChampImportInteger>(u"Age", false, 0, 120, 0));
    auto liste = std::make_unique<TChampImportListe>(u"Groupes", false, 4);
    AjouterChamp(std::move(liste));
  }
  void Debuter(TCorrespondanceImport&, const TypeHandlerImportExport&) override {}
  void Terminer(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  orv::fuzz::LimiterAllocations(AArgc, AArgv, 512);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  fuzz::Initialiser(DeclarerClassesImportExport);
  if (ATaille < 1) return 0;
  static constexpr char16_t kSeparateursLigne[] = {u';', u',', u'\t', u'"'};
  {
    // The line splitter of the sources agrees with the string lists' strict delimited text.
    const String ligne =
        TEncoding::UTF8().GetString(std::span<const uint8_t>(AOctets + 1, std::min<size_t>(ATaille - 1, 4096)));
    TStringList liste;
    liste.SetStrictDelimiter(true);
    liste.SetDelimiter(kSeparateursLigne[AOctets[0] & 3]);
    liste.SetDelimitedText(ligne);
    std::vector<String> valeurs;
    size_t nombre = 0;
    DecouperLigneStricte(ligne, kSeparateursLigne[AOctets[0] & 3], valeurs, nombre);
    ORV_FUZZ_VERIFIER(nombre == static_cast<size_t>(liste.Count()));
    for (size_t i = 0; i < nombre; ++i) ORV_FUZZ_VERIFIER(valeurs[i] == liste.Strings(static_cast<int>(i)));
  }
  static constexpr char16_t kSeparateurs[] = {u';', u',', u'\t', u'"'};
  TBytesStream flux(fuzz::Octets(AOctets + 1, ATaille - 1));
  TViewImportSimulation vue(tsiTexteAvecSeparateur);
  vue.SetFichier(&flux, u"fuzz.csv");
  TViewSourceImportTxt& source = *vue.GetViewSourceTxt();
  source.FSeparateurChamps = kSeparateurs[AOctets[0] & 3];
  source.FNePasImporterXPremieresLignes = (AOctets[0] >> 2) & 3;
  source.FAvecEntete = source.FNePasImporterXPremieresLignes > 0;
  std::unique_ptr<TSourceImport> lecture = vue.InitSourceImport(true);
  if (auto* texte = dynamic_cast<TSourceImportTxt*>(lecture.get()))
    texte->FPremiereLigneSeule = (AOctets[0] & 0x10) == 0;
  std::unique_ptr<TCorrespondanceImport> corresp;
  lecture->InitialiserCorrespondance(corresp);
  if (!corresp) return 0;
  auto table = CreerTable<TTableTexteFuzz>();
  for (int32_t i = 0; i < corresp->GetNombre() && i < table->GetNombreChamps(); ++i)
    corresp->Associer(corresp->GetChampSourceParPosition(i), table->GetChamp(i));
  vue.InitSimulation(corresp.get());
  table->ValiderCorrespondance(*corresp, vue.HandlerErreurImportCorrespondance());
  auto simulation = CreerTable<TImportSimulation>(*table, *corresp, TypeContexteImportExport{});
  simulation->Simuler(*lecture, vue, vue.HandlerErreurImportSimulation());
  ORV_FUZZ_VERIFIER(vue.GetNbLignes() <= 11);
  for (int32_t row = 1; row <= vue.GetNbLignes(); ++row) {
    String valeur;
    TypeSolutionErreurImportation solution;
    vue.GetInfosChamp(u"1", row, valeur, solution);
  }
  return 0;
}

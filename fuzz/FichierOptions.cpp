// Fuzz target of an option file, which the options folder shared by the machine's accounts may
// hold whatever its author: the bytes read by Charger of the test set (every kind of binding).
// Whatever the file holds, reading applies it (the file stays), deletes it, or raises the property
// reader's error, a conversion error or the error of a name given twice (the file stays); an enumeration never takes a
// value outside its names; and what was applied, written by the set and read again, gives the same options.
#include <cstring>
#include <filesystem>

#include "foundation/text/LigneDeCommande.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Exceptions.h"
#include "shell/options/TestOptionsParametrables.h"

namespace orv::fuzz {
namespace {

// Every option but the two Doubles, which their text form rounds.
bool MemesOptions(const TypeTestOptionsParametrables& AA, const TypeTestOptionsParametrables& AB) {
  return AA.NotreBool == AB.NotreBool && AA.NotreInt == AB.NotreInt &&
         AA.MesOptions.MaChaine == AB.MesOptions.MaChaine && AA.MesOptions.MonEnum == AB.MesOptions.MonEnum &&
         AA.MesOptions.MesSemaines == AB.MesOptions.MesSemaines &&
         AA.MesOptions.UnCardinal == AB.MesOptions.UnCardinal && AA.MesOptions.UnInt64 == AB.MesOptions.UnInt64 &&
         AA.TesOptions.TonSetOfType == AB.TesOptions.TonSetOfType &&
         AA.TesOptions.TonSetOfNonType == AB.TesOptions.TonSetOfNonType;
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser();
  // Started with a parameter: no question before the reading.
  static const bool arguments = (TLigneDeCommande::DefinirArguments({u"console", u"-fuzz"}), true);
  (void)arguments;
  const String fichier = fuzz::EcrireFichierDuProcessus("options.xml", AOctets, ATaille);
  TypeTestOptionsParametrables& options = TestOptionsParametrables();
  options = TestOptionsParametrablesParDefaut();

  bool applique = false;
  try {
    TOptionsWrapperTest wrapper;
    applique = wrapper.Charger(fichier);
  } catch (const EExceptionPropriete&) {
    ORV_FUZZ_VERIFIER(std::filesystem::exists(UTF8Encode(fichier)));
  } catch (const EConvertError&) {
    ORV_FUZZ_VERIFIER(std::filesystem::exists(UTF8Encode(fichier)));
  } catch (const EListError&) {  // a name given twice at one level
    ORV_FUZZ_VERIFIER(std::filesystem::exists(UTF8Encode(fichier)));
  }
  ORV_FUZZ_VERIFIER(options.MesOptions.MonEnum <= etoTroisieme);
  if (!applique) return 0;
  ORV_FUZZ_VERIFIER(std::filesystem::exists(UTF8Encode(fichier)));

  const TypeTestOptionsParametrables lu = options;
  TOptionsWrapperTest ecrivain;
  ecrivain.Initialiser();
  const Ref<IDOMDocument> document = NouveauDocumentDOM();
  ORV_FUZZ_VERIFIER(document->loadxml(u"<Options/>"));
  ecrivain.EcrireXML(Ref<IDOMNode>(document->documentElement()));
  options = TestOptionsParametrablesParDefaut();
  TOptionsWrapperTest lecteur;
  lecteur.LireXML(Ref<IDOMNode>(document->documentElement()));
  ORV_FUZZ_VERIFIER(fuzz::MemesOptions(options, lu));
  return 0;
}

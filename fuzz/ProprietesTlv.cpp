// Fuzz target of the TLV files of property trees (column layouts, option
// sets). A tree that reads is written back; those bytes read into the same
// tree and are written identical.
#include "foundation/properties/SauvegardeurTLV.h"
#include "fuzz/Commun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  TProprietes lues;
  try {
    TBytesStream entree(Octets(AOctets, ATaille));
    TSauvegardeurTLV::LireTLV(lues, entree);
  } catch (const std::exception&) {
    return 0;
  }
  TBytesStream ecrits;
  TSauvegardeurTLV::EcrireTLV(&lues, ecrits);
  ecrits.SetPosition(0);
  TProprietes relues;
  ORV_FUZZ_VERIFIER(TSauvegardeurTLV::LireTLV(relues, ecrits) == 0);
  ORV_FUZZ_VERIFIER(ecrits.Position() == ecrits.Size());
  TBytesStream reecrits;
  TSauvegardeurTLV::EcrireTLV(&relues, reecrits);
  ORV_FUZZ_VERIFIER(reecrits.Bytes() == ecrits.Bytes());
  return 0;
}

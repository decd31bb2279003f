// The stored records of the users base read from a base file, in the current form and in every
// older one: whatever the bytes of a table's content, reading never crashes and never allocates
// from a count read. A content read without failure by a current-form unit writes back to bytes
// that read again and write the same bytes (the older forms only read).
// The first byte chooses the table (modulo 22), the second the file's version (modulo the number
// of versions below); the rest is the content.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "database/base/ExceptionsNet.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"

namespace orv {

namespace {

// One version per stored form of each table, and the refused one.
const TypeVersion& VersionFuzzStockageUTI(uint8_t AChoix) {
  static const TypeVersion versions[] = {{13},      {12},      {11, 5},   {10},      {8, 0, 11}, {8, 0, 10},
                                         {8, 0, 9}, {8, 0, 8}, {8, 0, 4}, {8, 0, 3}, {8, 0, 2},  {8, 0, 1},
                                         {8, 0, 0}, {7, 5},    {7, 0, 0}, {6, 0, 0}, {5}};
  return versions[AChoix % std::size(versions)];
}

// False when reading failed.
bool LireFuzzStockageUTI(TNetXi& AUnite, const TBytes& AOctets) {
  TBytesStream flux(AOctets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  try {
    AUnite.Deserialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// False when writing failed.
bool EcrireFuzzStockageUTI(TNetXi& AUnite, TBytes& AOctets) {
  try {
    AOctets = test::EcrireUniteUTIEssai(AUnite);
  } catch (const EExceptionNet&) {
    return false;
  }
  return true;
}

}  // namespace

}  // namespace orv

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille < 2) return 0;
  const int32_t table = AOctets[0] % cNombreTablesSchemaUTI + 1;
  const TypeVersion& version = VersionFuzzStockageUTI(AOctets[1]);
  const TBytes octets(AOctets + 2, AOctets + ATaille);
  Ref<IChiffreurBase> chiffreur(Creer<test::TChiffreurUTIEssai>().get());

  auto base = CreerPossede<test::TBaseXiUTIEssai>();
  std::unique_ptr<TNetXi> unite;
  try {
    unite = test::UniteUTIEssai(*base, table, version, chiffreur);
  } catch (const Exception&) {
    // The refused version.
    return 0;
  }
  if (unite == nullptr) return 0;
  if (!LireFuzzStockageUTI(*unite, octets)) return 0;
  if (version != TypeVersion{13}) return 0;
  TBytes ecrits;
  // A record whose reference was lost (0) cannot always be written back: not a fault.
  if (!EcrireFuzzStockageUTI(*unite, ecrits)) return 0;

  auto relue = CreerPossede<test::TBaseXiUTIEssai>();
  auto uniteRelue = test::UniteUTIEssai(*relue, table, version, chiffreur);
  if (!LireFuzzStockageUTI(*uniteRelue, ecrits)) std::abort();
  TBytes reecrits;
  if (!EcrireFuzzStockageUTI(*uniteRelue, reecrits)) std::abort();
  if (reecrits != ecrits) std::abort();
  return 0;
}

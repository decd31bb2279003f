// The stored records of the users base read from a base file: whatever the bytes of a table's
// content, reading never crashes and never allocates from a count read; a content read without
// failure writes back to bytes that read again and write the same bytes.
// The first byte chooses the table (modulo 22); the rest is its content.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "database/base/ExceptionsNet.h"
#include "users/schema/SchemaUTI.h"
#include "users/stockage/InstanciateursUTI.h"
#include "users/stockage/NetXiUTI.h"

namespace orv {

namespace {

// Every byte complemented: enciphered records read back as they were written.
class TChiffreurFuzzStockageUTI : public TObjetInterfacable, public IChiffreurBase {
  ORV_CLASSE(TChiffreurFuzzStockageUTI, TObjetInterfacable, IChiffreurBase)
public:
  TChiffreurFuzzStockageUTI() : TObjetInterfacable(true) {}
  void SetGestionSecret(const Ref<IGestionSecretChiffrementSymetrique>&) override {}
  Ref<IGestionSecretChiffrementSymetrique> GetGestionSecret() override { return nullptr; }
  bool ChiffrementModifie() override { return false; }
  Ref<IChiffreur> GetChiffreur(int32_t, TypeSensibiliteDonnees) override { return nullptr; }
  void OublierChiffreursStockes() override {}
  TBytes DechiffrerOctets(const TBytes& AChiffre, int32_t, TypeSensibiliteDonnees) override {
    return Complement(AChiffre);
  }
  TBytes ChiffrerOctets(const TBytes& AClair, TypeSensibiliteDonnees) override { return Complement(AClair); }

private:
  static TBytes Complement(TBytes AOctets) {
    for (uint8_t& o : AOctets) o = static_cast<uint8_t>(~o);
    return AOctets;
  }
};

class TBaseXiFuzzStockageUTI : public TBaseXi {
  ORV_CLASSE(TBaseXiFuzzStockageUTI, TBaseXi)
public:
  TBaseXiFuzzStockageUTI() : TBaseXi(0) {}
  void CreerTables() override {
    for (const TypeTableSchemaUTI& ligne : TablesSchemaUTI())
      FTables[static_cast<size_t>(ligne.Numero)] = AjouterTable(ligne.Fabrique(FTables));
  }
  void CreerAssociations() override {
    AssocGenres().FAssoc[TypeInfo<TypeGenreFamilleBU>()] = {FTables[14], FTables[3]};
    AssocGenres().FAssoc[TypeInfo<TypeGenreContexteNotifApp>()] = {FTables[14]};
    AssocGenres().FAssoc[TypeInfo<TypeGenreUtilisateur>()] = {FTables[14], FTables[12]};
  }
  TTablesSchemaUTI FTables{};
};

std::unique_ptr<TNetXi> UniteFuzzStockageUTI(TBaseXiFuzzStockageUTI& ABase, int32_t ATable,
                                             const Ref<IChiffreurBase>& AChiffreur) {
  return InstancierNetXiUTI(InstanciateursUTI()[static_cast<size_t>(ATable - 1)], nullptr, &ABase,
                            ABase.FTables[static_cast<size_t>(ATable)], nullptr, TypeVersion{13}, 20, false,
                            AChiffreur);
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
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  try {
    AUnite.Serialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
  } catch (const EExceptionNet&) {
    return false;
  }
  AOctets = flux.Bytes();
  return true;
}

}  // namespace

}  // namespace orv

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille == 0) return 0;
  const int32_t table = AOctets[0] % cNombreTablesSchemaUTI + 1;
  const TBytes octets(AOctets + 1, AOctets + ATaille);
  Ref<IChiffreurBase> chiffreur(Creer<TChiffreurFuzzStockageUTI>().get());

  auto base = CreerPossede<TBaseXiFuzzStockageUTI>();
  auto unite = UniteFuzzStockageUTI(*base, table, chiffreur);
  if (!LireFuzzStockageUTI(*unite, octets)) return 0;
  TBytes ecrits;
  // A record whose reference was lost (0) cannot always be written back: not a fault.
  if (!EcrireFuzzStockageUTI(*unite, ecrits)) return 0;

  auto relue = CreerPossede<TBaseXiFuzzStockageUTI>();
  auto uniteRelue = UniteFuzzStockageUTI(*relue, table, chiffreur);
  if (!LireFuzzStockageUTI(*uniteRelue, ecrits)) std::abort();
  TBytes reecrits;
  if (!EcrireFuzzStockageUTI(*uniteRelue, reecrits)) std::abort();
  if (reecrits != ecrits) std::abort();
  return 0;
}

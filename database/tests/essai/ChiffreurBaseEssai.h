// The tests' base cipher: every byte complemented behind a marker byte (0xAA for normal data,
// 0xEE for sensitive data); a text without its marker does not decipher ("Chiffre incorrect").
#pragma once

#include "foundation/object/ObjetInterfacable.h"
#include "system/crypto/SecretChiffrementSymetrique.h"

namespace orv::test {

class TChiffreurBaseEssai : public TObjetInterfacable, public IChiffreurBase {
  ORV_CLASSE(TChiffreurBaseEssai, TObjetInterfacable, IChiffreurBase)
public:
  TChiffreurBaseEssai() : TObjetInterfacable(true) {}
  void SetGestionSecret(const Ref<IGestionSecretChiffrementSymetrique>&) override {}
  Ref<IGestionSecretChiffrementSymetrique> GetGestionSecret() override { return nullptr; }
  bool ChiffrementModifie() override { return false; }
  Ref<IChiffreur> GetChiffreur(int32_t, TypeSensibiliteDonnees) override { return nullptr; }
  void OublierChiffreursStockes() override {}
  TBytes DechiffrerOctets(const TBytes& AChiffre, int32_t, TypeSensibiliteDonnees ASensibilite) override;
  TBytes ChiffrerOctets(const TBytes& AClair, TypeSensibiliteDonnees ASensibilite) override;
  static uint8_t Marque(TypeSensibiliteDonnees ASensibilite) { return ASensibilite == SD_Sensible ? 0xEE : 0xAA; }
};

}  // namespace orv::test

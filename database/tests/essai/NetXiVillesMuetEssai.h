// The towns' unit of the test base with nothing behind it: no serialiser, no conversion, no record
// of changes. Enough for what only needs the unit's name and table (reports, references).
#pragma once

#include "database/base/NetXi.h"
#include "database/tests/essai/BaseXiEssai.h"

namespace orv::test {

class TNetXiVillesMuetEssai : public TNetXi {
  ORV_CLASSE(TNetXiVillesMuetEssai, TNetXi)
public:
  explicit TNetXiVillesMuetEssai(TBaseXiEssai* ABase)
      : TNetXi(nullptr, ABase, ABase->FVilles, cUniteVillesEssai, nullptr, TypeVersion({1}), 20, false, nullptr, false,
               SD_Normale) {}
  Ref<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override { return nullptr; }
  Ref<IErreur> ConvertirLecture(void*, void*, bool) override { return nullptr; }
  Ref<IErreur> ConvertirEcriture(const void*, void*, bool, int32_t) override { return nullptr; }
  void EnregistrerCreation(uint32_t) override {}
  void EnregistrerModification(uint32_t) override {}
  void EnregistrerSuppression(const TNumerosArticles&) override {}
};

}  // namespace orv::test

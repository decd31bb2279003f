// The application described to code under test: the values tests set in its fields, empty texts and
// zeros elsewhere. Tests that need more (a version label, a recorded call) derive and override.
#pragma once

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/I_InformationApplication.h"

namespace orv::test {

class TInformationApplicationEssai : public TObjetInterfacable, public IInformationApplication {
  ORV_CLASSE(TInformationApplicationEssai, TObjetInterfacable, IInformationApplication)
public:
  explicit TInformationApplicationEssai(bool AAutoLiberation, TypeVersion AVersion = TypeVersion{2025, 0, 1},
                                        TypeProduitKerbel AProduit = PKB_OV,
                                        TypeGenreApplicationKerbel AGenre = GAI_Monoposte)
      : TObjetInterfacable(AAutoLiberation), FVersion(std::move(AVersion)), FProduit(AProduit), FGenre(AGenre) {}
  TypeVersion GetVersion() override { return FVersion; }
  String GetNomProduit() override { return FNomProduit; }
  String GetNomApplication() override { return FNomApplication; }
  String GetNomProduitEtMillesime() override { return FNomProduitEtMillesime; }
  String GetIdentifiant() override { return FIdentifiant; }
  String GetCodeGenre() override { return {}; }
  TypePaysDistribution GetPaysDistribution() override { return FPays; }
  String GetMillesime() override { return {}; }
  TypeProduitKerbel GetProduit() override { return FProduit; }
  uint8_t GetArchitecture() override { return 1; }
  TypeGenreApplicationKerbel GetGenre() override { return FGenre; }
  bool PaysParDefaut() override { return false; }
  uint8_t GetEnvironnement() override { return 0; }
  void SetEnvironnement(uint8_t) override {}
  String LibelleVersion(int32_t, uint32_t) override { return {}; }
  String LibelleVersionDe(const TypeVersion&, int32_t, uint32_t) override { return {}; }
  String LibelleVersionProduit(const TypeVersion&, int32_t, uint32_t, TypeProduitKerbel,
                               TypeGenreApplicationKerbel) override {
    return {};
  }
  int64_t MillesimeDecale(TypeProduitKerbel, uint32_t, int32_t) override { return 0; }
  uint32_t MillesimeDeVersion(uint32_t) override { return 0; }
  String MillesimeEnTexte(uint32_t) override { return {}; }
  bool EnvironnementEnregistrable() override { return false; }

  TypeVersion FVersion;
  TypeProduitKerbel FProduit;
  TypeGenreApplicationKerbel FGenre;
  TypePaysDistribution FPays = FRANCE;
  String FNomProduit = u"Orvalis";
  String FNomApplication = u"Console";
  String FNomProduitEtMillesime = u"Orvalis";
  String FIdentifiant;
};

// The application information the extension dictionary answers while the object lives: the one
// given, or none. What was registered before (a test's, or the program's) is put back afterwards, so
// the test sees its own whatever ran before it, and the tests after it see what they saw before.
class TInformationApplicationDeclareeEssai {
public:
  explicit TInformationApplicationDeclareeEssai(const Ref<IInformationApplication>& AInformation)
      : FAvant(TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IInformationApplication>(true)) {
    Declarer(AInformation);
  }
  ~TInformationApplicationDeclareeEssai() { Declarer(FAvant); }
  TInformationApplicationDeclareeEssai(const TInformationApplicationDeclareeEssai&) = delete;
  TInformationApplicationDeclareeEssai& operator=(const TInformationApplicationDeclareeEssai&) = delete;

private:
  static void Declarer(const Ref<IInformationApplication>& AInformation) {
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    if (AInformation)
      TSingletonDictionnaireExtensions::AjouterExtensions({IInformationApplication::IID},
                                                          Ref<IInterface>(AInformation));
  }

  Ref<IInformationApplication> FAvant;
};

}  // namespace orv::test

// The manager of sending methods: the first applicable builder in registration order builds the
// method, none gives nil (and incomplete parameters); a converter per call; the guard of its
// factory, nil without one.
#include "mail/GestionnaireMethodeEnvoiEMail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

class TMethodeGestionnaireEssai : public TObjetInterfacable, public IMethodeEnvoiEMail {
  ORV_CLASSE(TMethodeGestionnaireEssai, TObjetInterfacable, IMethodeEnvoiEMail)
public:
  explicit TMethodeGestionnaireEssai(std::string ANom) : TObjetInterfacable(true), Nom(std::move(ANom)) {}
  void EnvoyerCourriers(Ref<IResultat>&, const TypeCourriersSmtp&, const Ref<ICallbackEMail>&, bool) override {}
  TypeNomEtAdresseEMail GetExpediteurImpose() override { return {}; }
  bool ParametresComplets() override { return true; }
  void DemanderInterruption(StringView) override {}
  void SetProgression(const Ref<IProgression>&) override {}
  void SetTraceur(TCustomTraceur*) override {}
  std::string Nom;
};

// Notes every question it is asked in AJournal.
class TConstructeurGestionnaireEssai : public TConstructeurMethodeEnvoiEMail {
public:
  // The journal is kept by reference, so it must outlive the builder. The test declares its vector
  // before the manager that holds the builders, and locals are destroyed in reverse order.
  TConstructeurGestionnaireEssai(std::string ANom, bool AApplicable, std::vector<std::string>& AJournal)
      : FNom(std::move(ANom)), FApplicable(AApplicable), FJournal(AJournal) {}
  bool EstApplicable(const TypeParametresSmtp&) override {
    // Noted before the answer is given, so a builder that declines leaves its mark too, and a
    // missing "?" line proves that the builder was not asked.
    FJournal.push_back("? " + FNom);
    return FApplicable;
  }
  Ref<IMethodeEnvoiEMail> Construire(const TypeParametresSmtp&) override {
    FJournal.push_back("+ " + FNom);
    // The object Creer returns lives until the end of the full expression, so the interface
    // reference takes its hold before the first one lets go.
    return Ref<IMethodeEnvoiEMail>(Creer<TMethodeGestionnaireEssai>(FNom).get());
  }

private:
  std::string FNom;
  bool FApplicable;
  std::vector<std::string>& FJournal;
};

TEST(GestionnaireMethodeEnvoiEMail, BuildersConverterAndGuard) {
  // In the last row "a" declines, "b" accepts and builds, and "c", though applicable, is not
  // asked: the journal stops at "+ b".
  const struct {
    std::vector<std::pair<const char*, bool>> Constructeurs;
    const char* Choisi;  // nullptr: no method
    std::vector<std::string> Journal;
  } cas[] = {
      {{}, nullptr, {}},
      {{{"a", false}}, nullptr, {"? a"}},
      {{{"a", true}, {"b", true}}, "a", {"? a", "+ a"}},
      {{{"a", false}, {"b", true}, {"c", true}}, "b", {"? a", "? b", "+ b"}},
  };
  // Left empty for the loop, since the test builders ignore it and answer from FApplicable.
  TypeParametresSmtp parametres;
  for (const auto& c : cas) {
    std::vector<std::string> journal;
    Ref<IGestionnaireMethodeEnvoiEMail> gestionnaire = Creer<TGestionnaireMethodeEnvoiEMail>(
        Ref<IInstanciateurConvertisseurEMail>(Creer<TInstanciateurConvertisseurStandard>(true).get()),
        Ref<IInstanciateurProtectionEnvoi>());
    for (const auto& [nom, applicable] : c.Constructeurs)
      gestionnaire->AjouterConstructeur(
          Ref<IConstructeurMethodeEnvoiEMail>(Creer<TConstructeurGestionnaireEssai>(nom, applicable, journal).get()));
    TypeParametresEmail strategie;
    // Stored in a TypeParametresEmail so that the nil case can also be read through
    // ParametresIncomplets.
    strategie.MethodeEnvoiEMail = gestionnaire->GetMethodeEnvoiEMail(parametres);
    if (c.Choisi == nullptr) {
      EXPECT_FALSE(strategie.MethodeEnvoiEMail);
      EXPECT_TRUE(strategie.ParametresIncomplets());
    } else {
      // An assertion, not an expectation, because the next line dereferences the method.
      ASSERT_TRUE(strategie.MethodeEnvoiEMail);
      // The downcast holds because the builders registered here make no other type of method.
      EXPECT_EQ(static_cast<TMethodeGestionnaireEssai*>(strategie.MethodeEnvoiEMail.get())->Nom, c.Choisi);
    }
    EXPECT_EQ(journal, c.Journal);
    Ref<IConvertisseurEMail> convertisseur = gestionnaire->GetConvertisseurEMail(parametres);
    EXPECT_TRUE(convertisseur);
    // The first converter is still held while the second is asked for; were it released, the
    // second could be given the same address and the comparison would prove nothing.
    EXPECT_NE(convertisseur.get(), gestionnaire->GetConvertisseurEMail(parametres).get());
    EXPECT_FALSE(gestionnaire->GetProtectionEnvoi(parametres));
  }

  // With a guard factory: the guard of an internal sender, none for another.
  Ref<IGestionnaireMethodeEnvoiEMail> gestionnaire = Creer<TGestionnaireMethodeEnvoiEMail>(
      Ref<IInstanciateurConvertisseurEMail>(Creer<TInstanciateurConvertisseurStandard>(true).get()),
      Ref<IInstanciateurProtectionEnvoi>(Creer<TInstanciateurProtectionEnvoi>(TDomainesInternes({u"ecole.fr"})).get()));
  // One record serves twice: adding an account also makes it the one in use, as ParametresSmtpTest
  // checks, so the second addition moves the sender from ecole.fr to dehors.com without any
  // selection step.
  TypeInfoExpediteurSmtp info;
  info.NomEtAdresse = TypeNomEtAdresseEMail::Create(u"", u"moi@ecole.fr");
  parametres.ComptesExpediteur.AjouterInfoExpediteur(info);
  EXPECT_TRUE(gestionnaire->GetProtectionEnvoi(parametres));
  info.NomEtAdresse = TypeNomEtAdresseEMail::Create(u"", u"moi@dehors.com");
  parametres.ComptesExpediteur.AjouterInfoExpediteur(info);
  EXPECT_FALSE(gestionnaire->GetProtectionEnvoi(parametres));
}

}  // namespace
}  // namespace orv

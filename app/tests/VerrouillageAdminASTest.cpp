#include "app/coeur/ImplVerrouillageAdminAS.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "administration/DeclarerClassesAdministration.h"
#include "administration/entites/tests/EssaiEntites.h"
#include "administration/serveurs/tests/EssaiGestionServeurs.h"
#include "app/tests/EssaiVerrouillage.h"
#include "comm/DeclarerClassesComm.h"
#include "comm/services/InvocateursMultiples.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "foundation/DeclarerClasses.h"
#include "shell/DeclarerClassesApplication.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/environnement/InformationApplication.h"
#include "users/DeclarerClassesUtilisateurs.h"

namespace orv {
namespace {

// The registry of three data servers, A, B and C, and of the entity that adds servers; the test
// switches the current entity as the main window does.
class TRegistreVerrouEssai : public TObjetInterfacable, public IGestionServeursAdministres {
  ORV_CLASSE(TRegistreVerrouEssai, TObjetInterfacable, IGestionServeursAdministres)
public:
  TRegistreVerrouEssai() : TObjetInterfacable(true) {}

  Ref<IInvocateurMultiple> GetInvocateurAbonnes() override { return FAbonnes; }
  std::vector<TGestionServeurAdministreSignale*> GetServeurs() override {
    std::vector<TGestionServeurAdministreSignale*> serveurs;
    for (const auto& serveur : Serveurs) serveurs.push_back(serveur.get());
    return serveurs;
  }
  bool ExisteServeur(StringView) override { return false; }
  TGestionServeurAdministreSignale* GetServeur(StringView) override { return nullptr; }
  void DemarrerGestionServeurs(std::unique_ptr<TEntiteAdministrable>) override {}
  void SupprimerServeur(TGestionServeurAdministre*, bool) override {}
  bool AjoutServeurPossible() override { return false; }
  void LancerServeurCompatible(StringView) override {}
  String GetTitreMenuAjoutServeur() override { return {}; }
  String ChercherExecutableCompatible() override { return {}; }
  TypeEtatServeurAdministre GetEtatServeur(StringView) override { return ESA_EteintSansService; }
  TEntiteAdministrable* GetEntiteInstanciateurServeurs() override { return Instanciateur.get(); }
  void ArreterGestionServeurs() override {}

  // The main window's switch from one entity to another.
  void Basculer(TEntiteAdministrable* ANouvelle) {
    Interroger<IAbonneGestionServeursAdministres>(FAbonnes->GetDiffuseur())
        ->SurChangementServeurActif(nullptr, ANouvelle, false);
  }
  int NombreAbonnes() { return FAbonnes->NombreAbonnes(); }

  std::vector<std::unique_ptr<test::TServeurRegistreEssai>> Serveurs;
  std::unique_ptr<test::TEntiteEssai> Instanciateur;

private:
  Ref<IInvocateurMultiple> FAbonnes{Interroger<IInvocateurMultiple>(TInvocateurMultiple::CreerPour(
      InfoServiceInvocable<IAbonneGestionServeursAdministres>(), geiAbandonner, nullptr))};
};

class VerrouillageAdminAS : public test::TVerrouillageEssai {
protected:
  VerrouillageAdminAS() {
    // An entry-point test before this one may have run the early finalisers, which forget the
    // declared classes and interfaces; declaring again changes nothing when they are there.
    DeclarerClassesFondation();
    DeclarerClassesSysteme();
    DeclarerClassesComm();
    DeclarerClassesApplication();
    DeclarerClassesBaseDonnees();
    DeclarerClassesUtilisateurs();
    DeclarerClassesAdministration();
    const Ref<IInformationApplication> console =
        Creer<TInformationApplication>(true, u"ORVALIS", PKB_VARDEX, GAI_AdminServeurDonnees,
                                       TypeVersion{2026, 1, 0, 5}, 1, TypePaysDistribution::FRANCE, 0);
    for (const char16_t* identifiant : {u"A", u"B", u"C"}) {
      FRegistre->Serveurs.push_back(CreerPossede<test::TServeurRegistreEssai>(
          nullptr, 0, identifiant, nullptr, FGestion, console, nullptr, false, u"IconeServeur", u"IconeServeur64",
          GAI_ServeurDonnees, Ref<IAttente>(FAttente.get()), DescriptionApplicationConsole(*console),
          test::HorlogeEssai, nullptr));
      FRegistre->Serveurs.back()->SetIdentifiant(identifiant);
      // A server starts locked until the administrator logs in: here every one is logged in.
      FRegistre->Serveurs.back()->SetVerrouille(false);
    }
    FRegistre->Instanciateur = CreerPossede<test::TEntiteEssai>(FGestion, FJournal, u"Contrôleur");
    FVerrou = Creer<TVerrouillageAdminAS>(true, Ref<IGestionServeursAdministres>(FRegistre.get()), Persistance());
    Ecouter(*FVerrou);
  }
  ~VerrouillageAdminAS() override {
    FVerrou = nullptr;
    for (auto& serveur : FRegistre->Serveurs) LibererEntite(serveur);
    LibererEntite(FRegistre->Instanciateur);
  }

  TEntiteAdministrable* Serveur(size_t AIndice) { return FRegistre->Serveurs[AIndice].get(); }
  // "V" locked, "-" unlocked: A, B, C, then the entity that adds servers.
  std::string Etats() {
    std::string etats;
    for (const auto& serveur : FRegistre->Serveurs) etats += serveur->EstVerrouille() ? 'V' : '-';
    return etats + (FRegistre->Instanciateur->EstVerrouille() ? 'V' : '-');
  }

  std::string FJournal;
  Ref<TRegistreVerrouEssai> FRegistre = Creer<TRegistreVerrouEssai>();
  Ref<TVerrouillageAdminAS> FVerrou;
};

TEST_F(VerrouillageAdminAS, WithoutACurrentEntityNothingIsLockedButTheSubscribersAreTold) {
  EXPECT_EQ(FRegistre->NombreAbonnes(), 1);
  EXPECT_FALSE(FVerrou->GetVerrouille());
  FVerrou->AppliquerVerrouillage(true);
  EXPECT_EQ(Etats(), "----");
  EXPECT_EQ(FNotifie, "V");
  EXPECT_FALSE(FVerrou->GetVerrouille());
}

TEST_F(VerrouillageAdminAS, TheCurrentEntityFollowsTheSwitchesAndLocksAlone) {
  FRegistre->Basculer(Serveur(1));
  EXPECT_EQ(FVerrou->EntiteCourante(), Serveur(1));
  FVerrou->SetVerrouille(true);
  EXPECT_EQ(Etats(), "-V--");
  EXPECT_TRUE(FVerrou->GetVerrouille());
  // Already locked: no notification.
  FVerrou->SetVerrouille(true);
  EXPECT_EQ(FNotifie, "V");

  // An entity locking itself through the lock is told too.
  FVerrou->VerrouillerEntite(Serveur(2), true);
  EXPECT_EQ(Etats(), "-VV-");
  EXPECT_EQ(FNotifie, "VV");

  FRegistre->Basculer(FRegistre->Instanciateur.get());
  EXPECT_FALSE(FVerrou->GetVerrouille());
  // The current entity going leaves the lock without one.
  LibererEntite(FRegistre->Instanciateur);
  FRegistre->Instanciateur = CreerPossede<test::TEntiteEssai>(FGestion, FJournal, u"Contrôleur");
  EXPECT_EQ(FVerrou->EntiteCourante(), nullptr);
}

TEST_F(VerrouillageAdminAS, InactivityLocksEveryServerAndTheAddingEntityAndUnlockingOneStartsTheCountAgain) {
  FRegistre->Basculer(Serveur(0));
  FVerrou->ActiverControle(true);
  Avancer(180'000);
  FGestion->ExecuterTraitement(false);
  EXPECT_EQ(Etats(), "VVVV");
  EXPECT_EQ(FNotifie, "V");
  EXPECT_FALSE(FVerrou->Controleur()->EstActif());

  // C unlocks itself: not everything is locked any more, so locking the current one leaves the
  // monitor counting.
  FVerrou->VerrouillerEntite(Serveur(2), false);
  FVerrou->SetVerrouille(false);
  FVerrou->AppliquerVerrouillage(true);
  EXPECT_EQ(Etats(), "VV-V");
  EXPECT_TRUE(FVerrou->Controleur()->EstActif());
  // Once C is locked again everything is: the monitor stops, and unlocking A starts it anew.
  FVerrou->VerrouillerEntite(Serveur(2), true);
  FVerrou->AppliquerVerrouillage(true);
  EXPECT_FALSE(FVerrou->Controleur()->EstActif());
  Avancer(50'000);
  FVerrou->SetVerrouille(false);
  EXPECT_EQ(Etats(), "-VVV");
  EXPECT_TRUE(FVerrou->Controleur()->EstActif());
  Avancer(179'999);
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());
  Avancer(1);
  EXPECT_TRUE(FGestion->ExisteTraitementsEnAttente());
}

TEST_F(VerrouillageAdminAS, TheLockLeavesTheRegistrysSubscribersWhenItGoes) {
  FRegistre->Basculer(Serveur(0));
  FVerrou = nullptr;
  EXPECT_EQ(FRegistre->NombreAbonnes(), 0);
  // The entity it watched goes without reaching it.
  LibererEntite(FRegistre->Serveurs[0]);
  FRegistre->Serveurs.erase(FRegistre->Serveurs.begin());
}

}  // namespace
}  // namespace orv

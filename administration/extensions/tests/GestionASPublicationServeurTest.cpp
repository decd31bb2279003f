// The publication client of a data server, against a recording publication service: putting in
// service and the tab it shows, the retries its errors ask for and their end when a handler asks
// again with an unchanged context, taking out of service with users connected, the backup tab the
// server's notification shows once the console is idle, and the data server's GUID learnt once from
// the users base.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "administration/extensions/GestionASPublicationServeur.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {
namespace {

using test::gMaintenantEssai;

class TServicePublicationEssai : public TObjetInterfacable, public IServiceASPublicationServeurOV {
  ORV_CLASSE(TServicePublicationEssai, TObjetInterfacable, IServiceASPublicationServeurOV)
public:
  TServicePublicationEssai() : TObjetInterfacable(true) {}

  void MettreEnService(const TypeContexteActivation& AContexte) override {
    FJournal.push_back("MettreEnService " + std::to_string(AContexte.VerifierEmplacementBase) +
                       std::to_string(AContexte.VerifierArchiveSauvegarde));
    Echouer();
  }
  void ArreterMiseEnService(const TypeContexteDesactivation& AContexte) override {
    FJournal.push_back("ArreterMiseEnService " + std::to_string(AContexte.Motif) + " " +
                       std::to_string(AContexte.VerifierClients));
    Echouer();
  }
  TypeInfosEtatServeur GetInfosEtatServeur() override {
    FJournal.push_back("GetInfosEtatServeur");
    return FEtat;
  }
  String GetTexteClientsConnectes() override { return u"3 clients"; }

  std::vector<std::string> FJournal;
  // One entry a call of either operation, in order: nil answers, else raises. An exhausted script
  // repeats the last entry, up to ten calls (a client that would never stop is then seen to call
  // too often rather than hanging the test).
  std::deque<std::function<void()>> FEchecs;
  TypeInfosEtatServeur FEtat;

private:
  void Echouer() {
    if (FEchecs.empty() || FJournal.size() > 10) return;
    const std::function<void()> echec = FEchecs.front();
    if (FEchecs.size() > 1) FEchecs.pop_front();
    if (echec) echec();
  }
};

// The data-server entity keeps its GUID.
class TServeurPublicationEssai : public test::TServeurEssai, public IGUIDServeurDonneesAS {
  ORV_CLASSE(TServeurPublicationEssai, test::TServeurEssai, IGUIDServeurDonneesAS)
public:
  using test::TServeurEssai::TServeurEssai;
  String GetGUIDServeurDonnees() override { return FGUID; }
  void SetGUIDServeurDonnees(const String& AGUID) override { FGUID = AGUID; }
  String FGUID;
};

// The client over a users base the test gives.
class TPublicationEssai : public TGestionASPublicationServeurOV {
public:
  using TGestionASPublicationServeurOV::TGestionASPublicationServeurOV;
  TBaseXiUTI* FBase = nullptr;

protected:
  TBaseXiUTI* BaseUtilisateurs() override { return FBase; }
};

std::unique_ptr<TBaseXiUTI> BaseAvecServeur(uint32_t AIdent, StringView AGUID) {
  auto base = CreerPossede<TBaseXiUTI>(0, nullptr, nullptr, uint8_t{0}, uint8_t{0});
  auto* table = base->GetTable<TXiServeurDonnees>();
  TypeServeurDonnees autre;
  table->InitialiserArticle(autre);
  autre.Ident = AIdent + 1;
  autre.GUID = u"{00000000-0000-0000-0000-000000000001}";
  autre.NomSysteme = u"AUTRE";
  table->AjouterArticle(&autre);
  TypeServeurDonnees serveur;
  table->InitialiserArticle(serveur);
  serveur.Ident = AIdent;
  serveur.GUID = String(AGUID);
  serveur.NomSysteme = u"LYCEE";
  table->AjouterArticle(&serveur);
  return base;
}

class PublicationServeur : public test::TBoucleTraitementsEssai {
protected:
  PublicationServeur() {
    gMaintenantEssai = 70000;
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages)));
    FServeur->FAutresServices[IServiceASPublicationServeurOV::IID] = Ref<IInterface>(FService->CommeIInterface());
    FServeur->SetActualisationActive(true);
    FInvocateur = FGestionnaire->GetInvocateur<INotifieurASEvenementBase>();
    FClient = TGestionASPublicationServeurOV::Creer<TPublicationEssai>(*FServeur, FInvocateur);
  }
  ~PublicationServeur() override {
    LibererEntite(FServeur);
    FGestion->Terminer();
    RetirerPileGestionMessageSimple();
  }

  void Afficher() { FServeur->SetControleAffichage(FControle.get()); }
  std::vector<std::string> Onglets() const {
    std::vector<std::string> onglets;
    for (const test::TypeAppelControleAffichage& appel : FControle->Appels)
      if (appel.Operation == test::TypeAppelControleAffichage::OA_Adresse)
        onglets.push_back(UTF8Encode(appel.Adresse) + (appel.Valeur ? " force" : ""));
    return onglets;
  }
  std::vector<std::string> Appels(const char* AOperation) const {
    std::vector<std::string> appels;
    for (const std::string& appel : FService->FJournal)
      if (appel.rfind(AOperation, 0) == 0) appels.push_back(appel);
    return appels;
  }

  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<test::TVerrouServeurEssai> FVerrou = Creer<test::TVerrouServeurEssai>();
  Ref<test::TAttenteServeurEssai> FAttente = Creer<test::TAttenteServeurEssai>();
  std::unique_ptr<TServeurPublicationEssai> FServeur =
      CreerPossede<TServeurPublicationEssai>(FVerrou, FGestion, test::Information({2026, 1, 0, 5}), FAttente);
  Ref<TServicePublicationEssai> FService = Creer<TServicePublicationEssai>();
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
  Ref<test::TControleAffichageEnregistreur> FControle = Creer<test::TControleAffichageEnregistreur>();
  Ref<TGestionnaireInvocateursMultiples> FGestionnaire = Creer<TGestionnaireInvocateursMultiples>(true, geiPoursuivre);
  Ref<IInvocateurMultiple> FInvocateur;
  TPublicationEssai* FClient = nullptr;
};

TEST_F(PublicationServeur, PuttingInServiceShowsThePublicationTabAndRefreshes) {
  Afficher();
  FService->FEtat = {77, true, true, false};
  FClient->MettreEnService();
  EXPECT_EQ(Appels("MettreEnService"), std::vector<std::string>{"MettreEnService 11"});
  EXPECT_EQ(Onglets(), std::vector<std::string>{"PARAMETRESCONNEXION"});
  EXPECT_TRUE(FClient->InfosEtatServeur().Actif);
  EXPECT_EQ(FClient->InfosEtatServeur().IdentServeurDonnees, 77u);
  EXPECT_TRUE(FGestion->ExisteTraitementsEnAttente());  // the entity's refresh
  EXPECT_TRUE(FMessages->Appels().empty());
  EXPECT_EQ(FClient->GetTexteClientsConnectes(), u"3 clients");
}

TEST_F(PublicationServeur, TheErrorsDecideTheRetriesAndAnUnchangedContextEndsThem) {
  struct Cas {
    const char* Nom;
    std::function<void()> Echec;
    std::vector<std::string> Appels;
    size_t Messages;
    const char* Onglet;
  };
  const Cas cas[] = {
      // The handler clears the check of the base's place and asks again, the second time with
      // the context that was just refused: one further call, then the end.
      {"emplacement",
       [] { throw EErreurMiseEnServiceEmplacementBaseInaproprie(u"Base sur un lecteur réseau", u"/b/L.orv", true); },
       {"MettreEnService 11", "MettreEnService 01"},
       2,
       "PARAMETRESCONNEXION"},
      {"sauvegarde",
       [] { throw EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage(u"Titre", u"Sauvegarde"); },
       {"MettreEnService 11"},
       1,
       "SAUVEGARDEETARCHIVAGE"},
      {"autre",
       [] { throw Exception(u"Le serveur ne répond plus."); },
       {"MettreEnService 11"},
       1,
       "PARAMETRESCONNEXION"},
  };
  Afficher();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FService->FJournal.clear();
    FService->FEchecs = {c.Echec};
    const size_t messages = FMessages->Appels().size();
    const size_t onglets = Onglets().size();
    FClient->MettreEnService();
    EXPECT_EQ(Appels("MettreEnService"), c.Appels);
    EXPECT_EQ(FMessages->Appels().size(), messages + c.Messages);
    ASSERT_EQ(Onglets().size(), onglets + 1);
    EXPECT_EQ(Onglets().back(), c.Onglet);
    // Every way out refreshes.
    EXPECT_EQ(Appels("GetInfosEtatServeur").size(), 1u);
  }
}

TEST_F(PublicationServeur, StoppingWithUsersConnectedAsksOnce) {
  FService->FEchecs = {[] { throw EErreurArretMiseEnServiceClientsConnectes(u"LYCEE", TypeDecompteSessions{}); }};
  FMessages->Repondre({mrNo});
  FClient->ArreterMiseEnService();
  EXPECT_EQ(Appels("ArreterMiseEnService"), std::vector<std::string>{"ArreterMiseEnService 3 1"});
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(FMessages->Appels()[0].Genre, GM_Confirmation);
  EXPECT_EQ(Appels("GetInfosEtatServeur").size(), 1u);
  EXPECT_TRUE(FGestion->ExisteTraitementsEnAttente());

  // A yes stops anyway, without the check of the clients; no tab changes.
  Afficher();
  FService->FJournal.clear();
  FService->FEchecs = {[] { throw EErreurArretMiseEnServiceClientsConnectes(u"LYCEE", TypeDecompteSessions{}); },
                       nullptr};
  FMessages->Repondre({mrYes});
  FClient->ArreterMiseEnService();
  EXPECT_EQ(Appels("ArreterMiseEnService"),
            (std::vector<std::string>{"ArreterMiseEnService 3 1", "ArreterMiseEnService 3 0"}));
  EXPECT_TRUE(Onglets().empty());
}

TEST_F(PublicationServeur, WithoutTheServiceStoppingDoesNothingAndPuttingInServiceRaises) {
  FServeur->FAutresServices.clear();
  FClient->ArreterMiseEnService();
  EXPECT_EQ(FClient->GetTexteClientsConnectes(), u"");
  EXPECT_THROW(FClient->MettreEnService(), EProxyNonRecense_GraveNePasIgnorer);
  EXPECT_TRUE(FService->FJournal.empty());
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());
}

TEST_F(PublicationServeur, ABackupFailureShowsItsTabOnceTheConsoleIsIdle) {
  Afficher();
  Interroger<INotifieurASEvenementBase>(FInvocateur->GetDiffuseur())->SurErreurArchiveSauvegardeSurMiseEnService();
  EXPECT_TRUE(Onglets().empty());
  // The idle queue, not the main loop's.
  FGestion->ExecuterTraitement(true);
  EXPECT_TRUE(Onglets().empty());
  FGestion->ExecuterTraitement(false);
  EXPECT_EQ(Onglets(), std::vector<std::string>{"SAUVEGARDEETARCHIVAGE"});
}

TEST_F(PublicationServeur, TheDataServersGUIDIsLearntOnce) {
  EXPECT_EQ(FClient->GetNumeroServeurDonnees(), 0u);  // no users base
  const std::unique_ptr<TBaseXiUTI> premiere = BaseAvecServeur(77, u"{5D0C1E2F-0000-4000-8000-000000000077}");
  FClient->FBase = premiere.get();
  FService->FEtat = {77, true, true, false};
  FClient->Actualiser();
  EXPECT_EQ(FClient->GetNumeroServeurDonnees(), 2u);
  EXPECT_EQ(FServeur->FGUID, u"{5D0C1E2F-0000-4000-8000-000000000077}");

  // A users base loaded later, where that identifier is another row: the entity keeps its GUID.
  const std::unique_ptr<TBaseXiUTI> seconde = BaseAvecServeur(77, u"{9E9E9E9E-0000-4000-8000-000000000099}");
  FClient->FBase = seconde.get();
  FClient->Actualiser();
  EXPECT_EQ(FClient->GetGUIDServeurDonnees(), u"{9E9E9E9E-0000-4000-8000-000000000099}");
  EXPECT_EQ(FServeur->FGUID, u"{5D0C1E2F-0000-4000-8000-000000000077}");
}

}  // namespace
}  // namespace orv

#include "assistance/fenetres/FournisseursActionsAssistance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "administration/entites/GestionServeurAdministre.h"
#include "foundation/affichage/GroupesOngletsAffichages.h"
#include "foundation/object/AttenteBloquante.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "system/environnement/InformationApplication.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

// A server whose link and login the test decides.
class EntiteAssistanceEssai : public TEntiteAdministrable {
  ORV_CLASSE(EntiteAssistanceEssai, TEntiteAdministrable)
public:
  EntiteAssistanceEssai() : TEntiteAdministrable(nullptr, nullptr, u"IconeServeur", u"IconeServeur64") {
    FInformationApplication =
        Creer<TInformationApplication>(true, GetCodeProduit(PKB_OV), PKB_OV, GAI_AdminServeurDonnees,
                                       TypeVersion{2026, 4, 6, 0}, uint8_t{1}, FRANCE, uint8_t{0});
  }
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override { return nullptr; }
  void SetVerrouille(bool) override {}
  bool EstConnecte() override { return Connecte; }
  uint8_t GetTypeEntite() override { return 2; }
  bool EstAccessible() override { return true; }
  String GetMessageInaccessible() override { return {}; }
  bool Deverrouiller() override {
    ++Logins;
    return false;
  }
  bool Connecte = false;
  int Logins = 0;
};

class FournisseursEssai : public testing::Test {
protected:
  FournisseursEssai() : FAvant(OptionsCommunProduits()) {
    const char* path = std::getenv("PATH");
    // A desktop opener that records its arguments, one a line.
    const std::filesystem::path script = FDossier / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> \""
                          << (FDossier / "ouvertures").string() << "\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    FEnvironnement.Definir("PATH", FDossier.Chemin().string() + ":" + (path ? path : ""));
  }
  ~FournisseursEssai() override {
    OptionsCommunProduits() = FAvant;
    TDictionnaireExtensions& dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
    for (const Guid& guid : FAjoutees) dictionnaire.SupprimerExtension(guid);
  }
  void EnregistrerServices() {
    TDictionnaireExtensions& dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
    dictionnaire.AjouterExtension(IAttente::IID, Ref<IAttente>(Creer<TAttenteBloquante>(true).get()));
    const Ref<ISessionsClientsHttp> sessions =
        Creer<TSessionsClientsHttp>(true, String(FDossier.Sous("config")), u"Essai/1.0", [](const String& AFichier) {
          return Ref<IPersistanceParametresApplicatifPartages>(
              TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"1"));
        });
    dictionnaire.AjouterExtension(ISessionsClientsHttp::IID, sessions);
    FAjoutees = {IAttente::IID, ISessionsClientsHttp::IID};
  }
  static std::vector<std::string> Visibles(const TActionsReponses& AReponses, const TActionsServices& AServices) {
    std::vector<std::string> v;
    for (const auto& a : AReponses) v.push_back(UTF8Encode(a->FCaption) + " " + std::to_string(a->Visibilite()));
    for (const auto& a : AServices) v.push_back(UTF8Encode(a->FCaption) + " " + std::to_string(a->Visibilite()));
    return v;
  }

  test::DossierTemporaire FDossier;
  test::SurchargeEnvironnement FEnvironnement;
  TypeOptionsCommunProduits FAvant;
  std::vector<Guid> FAjoutees;
};

TEST_F(FournisseursEssai, EachBannerGetsItsActionsShownAsTheServerAllows) {
  TServiceAssistance service(false);
  try {
    service.CreerFournisseur(BA_ListeServeursADistance, nullptr, u"Logo");
    ADD_FAILURE() << "made without the waiting service";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().rfind(u"Extension non recensée ", 0), 0u) << UTF8Encode(e.Message());
  }
  EnregistrerServices();
  auto entite = CreerPossede<EntiteAssistanceEssai>();
  const Ref<IFournisseurActionsAssistance> distants =
      service.CreerFournisseur(BA_ListeServeursADistance, entite.get(), u"Logo");
  EXPECT_EQ(distants->GetNomLogo(), u"Logo");
  EXPECT_TRUE(distants->GetQuestions().empty());
  EXPECT_TRUE(distants->GetActionsFooter().empty());
  EXPECT_EQ(Visibles(distants->GetReponses(), distants->GetServices()),
            std::vector<std::string>{"Base de connaissances 2"});

  OptionsCommunProduits().DemandeAccesForum.actif = true;
  const Ref<IFournisseurActionsAssistance> serveur =
      service.CreerFournisseur(BA_AdminServeurOVAvecBase, entite.get(), u"Logo");
  // GVAA_Invisible 0, GVAA_Visible 2: the link down hides the forum and the mail.
  EXPECT_EQ(Visibles(serveur->GetReponses(), serveur->GetServices()),
            (std::vector<std::string>{"Base de connaissances 2", "Forum de discussion 0",
                                      "Contacter le service d'assistance 0", "Télécharger la mise à jour 0"}));
  entite->Connecte = true;
  EXPECT_EQ(Visibles(serveur->GetReponses(), serveur->GetServices()),
            (std::vector<std::string>{"Base de connaissances 2", "Forum de discussion 2",
                                      "Contacter le service d'assistance 2", "Télécharger la mise à jour 0"}));
  OptionsCommunProduits().DemandeAccesForum.actif = false;
  EXPECT_EQ(serveur->GetReponses()[1]->Visibilite(), GVAA_Invisible) << "the forum requests are off";

  // A refused login stops the forum and the mail there.
  serveur->GetReponses()[1]->Execute();
  serveur->GetServices()[0]->Execute();
  EXPECT_EQ(entite->Logins, 2);

  // The knowledge base opens the maker's redirect address as one argument.
  serveur->GetReponses()[0]->Execute();
  std::ifstream f(FDossier / "ouvertures");
  std::string ouverture;
  std::getline(f, ouverture);
  EXPECT_EQ(ouverture.rfind("[https://", 0), 0u) << ouverture;
  EXPECT_NE(ouverture.find("page=AssistanceAideEnLigne"), std::string::npos) << ouverture;
  EXPECT_NE(ouverture.find("flag=ServiceAssistance"), std::string::npos) << ouverture;
  LibererEntite(entite);
}

}  // namespace
}  // namespace orv

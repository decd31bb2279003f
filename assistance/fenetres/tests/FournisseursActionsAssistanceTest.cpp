/*
 * Checks which support actions a provider offers for a banner, then the window that turns those
 * actions into buttons. The provider tests run the real TServiceAssistance against a stub server
 * entity, with a fake desktop opener placed first on PATH so that an opened address lands in a
 * file. The window tests feed TFicheAssistance from a stub provider of chosen sizes, or from the
 * real service for the picture comparisons. The product options and the extension dictionary are
 * shared by the whole process, so the fixture puts them back, and EnregistrerServices must run
 * before a provider can be made.
 */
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
  // Counts the request and refuses it, so an action that needs a login stops there and the test
  // can tell how many asked.
  bool Deverrouiller() override {
    ++Logins;
    return false;
  }
  bool Connecte = false;
  int Logins = 0;
};

// Changes process-wide state for one test and undoes it in the destructor, which runs even when an
// assertion ends the test early. FDossier is declared before FEnvironnement, so the folder
// outlives the object that put it on PATH.
class FournisseursEssai : public testing::Test {
protected:
  FournisseursEssai() : FAvant(OptionsCommunProduits()) {
    const char* path = std::getenv("PATH");
    // A desktop opener that records its arguments, one a line.
    const std::filesystem::path script = FDossier / "xdg-open";
    // The brackets mark where an argument begins and ends: an address split in two would give two
    // bracketed lines. The temporary stream closes at the end of this statement, so the script is
    // complete on disk before it can be run.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> \""
                          << (FDossier / "ouvertures").string() << "\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // The folder goes first so that this xdg-open is found before an installed one; a missing PATH
    // counts as empty.
    FEnvironnement.Definir("PATH", FDossier.Chemin().string() + ":" + (path ? path : ""));
  }
  ~FournisseursEssai() override {
    OptionsCommunProduits() = FAvant;
    TDictionnaireExtensions& dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
    for (const Guid& guid : FAjoutees) dictionnaire.SupprimerExtension(guid);
  }
  // Kept out of the constructor because one test first needs to see CreerFournisseur fail without
  // these services.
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
  // Flattens both lists into "caption visibility" strings, answers first, so one comparison covers
  // captions, order and state. Visibilite is asked during the call, so calling again shows the
  // effect of a changed link.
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
  // The link is still up here, so the change from 2 to 0 comes from the option alone, and it
  // reaches a provider that was made while the option was on.
  OptionsCommunProduits().DemandeAccesForum.actif = false;
  EXPECT_EQ(serveur->GetReponses()[1]->Visibilite(), GVAA_Invisible) << "the forum requests are off";

  // A refused login stops the forum and the mail there.
  serveur->GetReponses()[1]->Execute();
  serveur->GetServices()[0]->Execute();
  EXPECT_EQ(entite->Logins, 2);

  // The knowledge base opens the maker's redirect address as one argument.
  serveur->GetReponses()[0]->Execute();
  // Read straight after Execute, so the opener has to be done writing by the time Execute returns.
  std::ifstream f(FDossier / "ouvertures");
  std::string ouverture;
  std::getline(f, ouverture);
  // The bracket comes from the script's printf. Finding both parameters in this first line as well
  // shows that the address was not cut at a separator.
  EXPECT_EQ(ouverture.rfind("[https://", 0), 0u) << ouverture;
  EXPECT_NE(ouverture.find("page=AssistanceAideEnLigne"), std::string::npos) << ouverture;
  EXPECT_NE(ouverture.find("flag=ServiceAssistance"), std::string::npos) << ouverture;
  LibererEntite(entite);
}

}  // namespace
}  // namespace orv

#include "assistance/fenetres/FicheAssistance.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBFlowPanel.h"
#include "ui/controls/KBSkinPanel.h"

namespace orv {
namespace {

// Shared by the stub actions below and not reset, so a test compares it with the value taken just
// before its click.
int Executees = 0;

// Gives a real action class a fixed visibility and counts its uses. Liberees is a static of the
// template, so answers and footer actions have separate counts, while Executees is common to both.
template <class T>
class ActionEssai : public T {
public:
  ActionEssai(StringView ACaption, TypeGenreVisibiliteActionAssistance AVisibilite)
      : T(ACaption, 0xF128, lbStdRoundRect), FVisibilite(AVisibilite) {}
  ~ActionEssai() override { ++Liberees; }
  TypeGenreVisibiliteActionAssistance Visibilite() override { return FVisibilite; }
  void Execute() override { ++Executees; }
  TypeGenreVisibiliteActionAssistance FVisibilite;
  static inline int Liberees = 0;
};

class QuestionEssai : public TActionQuestion {
public:
  explicit QuestionEssai(StringView ACaption) : TActionQuestion(ACaption, 0xF128, lbStdRoundRect, u"") {}
};

// Questions, answers and footer actions in the numbers a test asks for.
class FournisseurEssai : public TObjetInterfacable, public IFournisseurActionsAssistance {
  ORV_CLASSE(FournisseurEssai, TObjetInterfacable, IFournisseurActionsAssistance)
public:
  FournisseurEssai(size_t AQuestions, size_t AReponses) : TObjetInterfacable(true), FQ(AQuestions), FR(AReponses) {}
  String GetNomLogo() override { return u"Inconnu"; }
  // Builds fresh actions at each call and hands their ownership to the caller, as GetReponses and
  // GetActionsFooter do; that lets the destruction counts tell whether the window frees what it
  // received.
  TActionsQuestions GetQuestions() override {
    TActionsQuestions q;
    for (size_t i = 0; i < FQ; ++i)
      q.push_back(std::make_unique<QuestionEssai>(u"Q" + UTF8ToString(std::to_string(i))));
    return q;
  }
  TActionsReponses GetReponses() override {
    TActionsReponses r;
    for (size_t i = 0; i < FR; ++i)
      r.push_back(
          std::make_unique<ActionEssai<TActionReponse>>(u"Réponse", i == 0 ? GVAA_VisibleDisabled : GVAA_Visible));
    return r;
  }
  TActionsServices GetServices() override { return {}; }
  TActionsFooter GetActionsFooter() override {
    TActionsFooter f;
    f.push_back(std::make_unique<ActionEssai<TActionFooter>>(u"Grisée", GVAA_VisibleDisabled));
    f.push_back(std::make_unique<ActionEssai<TActionFooter>>(u"Cachée", GVAA_Invisible));
    return f;
  }
  size_t FQ, FR;
};

int Boutons(TWinControl& AGroupe) {
  int n = 0;
  for (int i = 0; i < AGroupe.ControlCount(); ++i)
    if (dynamic_cast<TFlatBoutonAssistance*>(AGroupe.Controls(i))) ++n;
  return n;
}

TEST(FicheAssistance, TheGroupsShowWhatTheProviderGivesAndTheWindowFreesIt) {
  // The counters last for the whole process, and the second window below frees its own answers
  // after the checks, so a repeated run must start again from zero.
  ActionEssai<TActionReponse>::Liberees = 0;
  ActionEssai<TActionFooter>::Liberees = 0;
  {
    TFicheAssistance fiche(nullptr, Creer<FournisseurEssai>(8, 7));
    EXPECT_TRUE(fiche.FlowQuestions->Visible());
    EXPECT_EQ(Boutons(*fiche.FlowQuestions), 5) << "the last five questions";
    EXPECT_EQ(Boutons(*fiche.FlowReponses), 7);
    // Position 1, not 0, is taken as the first answer, the one made with GVAA_VisibleDisabled.
    auto* premiere = static_cast<TFlatBoutonAssistance*>(fiche.FlowReponses->Controls(1));
    // Each button gives up 16 and the row 1 more before the division: with a client width of 813,
    // (813 - 112 - 1) / 7 = 100.
    EXPECT_EQ(premiere->Width(), (fiche.FlowReponses->ClientWidth() - 7 * 16 - 1) / 7) << "seven a row";
    EXPECT_TRUE(premiere->Enabled()) << "an answer stays enabled";
    // Stops here on a wrong count, since the next line reads position 1. The GVAA_Invisible action
    // gets no control.
    ASSERT_EQ(fiche.PanelFooter->ControlCount(), 2) << "the picture and the greyed action";
    EXPECT_FALSE(fiche.PanelFooter->Controls(1)->Enabled());
    fiche.Show();
    TraiterEvenements();
    const int avant = Executees;
    SimulerClic(*premiere, TPoint{premiere->Width() / 2, premiere->Height() / 2});
    EXPECT_EQ(Executees, avant + 1);
  }
  EXPECT_EQ(ActionEssai<TActionReponse>::Liberees, 7);
  EXPECT_EQ(ActionEssai<TActionFooter>::Liberees, 2);
  TFicheAssistance huit(nullptr, Creer<FournisseurEssai>(0, 8));
  EXPECT_FALSE(huit.FlowQuestions->Visible()) << "no question, no group";
  // Eight answers no longer share one row and fall back to six a row: a client width of 813 gives
  // (813 - 96 - 1) / 6 = 119.
  EXPECT_EQ(huit.FlowReponses->Controls(1)->Width(), (huit.FlowReponses->ClientWidth() - 6 * 16 - 1) / 6);
}

TEST_F(FournisseursEssai, TheWindowOfADataServerAsAUserSeesIt) {
  EnregistrerServices();
  auto entite = CreerPossede<EntiteAssistanceEssai>();
  // With the link up and the forum on, the forum and the mail are visible, so the reference
  // picture includes them.
  entite->Connecte = true;
  OptionsCommunProduits().DemandeAccesForum.actif = true;
  TServiceAssistance service(false);
  {
    TFicheAssistance fiche(nullptr, service.CreerFournisseur(BA_AdminServeurOVAvecBase, entite.get(), u"Logo"));
    fiche.Show();
    TraiterEvenements();
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche), "fenetre-assistance-serveur"));
  }
  TFicheAssistance distants(nullptr, service.CreerFournisseur(BA_ListeServeursADistance, entite.get(), u"Logo"));
  distants.Show();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(distants), "fenetre-assistance-distants"));
  distants.Hide();
  LibererEntite(entite);
}

}  // namespace
}  // namespace orv

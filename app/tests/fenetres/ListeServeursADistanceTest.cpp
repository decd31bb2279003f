#include "app/fenetres/EntiteAdministrableListeServeursADistance.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "administration/entites/MoteurAffichageAS.h"
#include "administration/serveurs/tests/EssaiVerrouConsole.h"
#include "app/coeur/GestionInstancesApplication.h"
#include "app/coeur/RolesApplication.h"
#include "app/fenetres/ContenuServeursADistance.h"
#include "app/fenetres/FrameASListeServeursADistance.h"
#include "app/fenetres/FrameBandeauListeServeursADistance.h"
#include "app/fenetres/GestionMenuConfigurationAdminServeur.h"
#include "app/tests/ProgrammesEssaiConsole.h"
#include "app/tests/fenetres/essai/BarreServeursEssai.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/loop/tests/DossierExecutionEssai.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/CleRegistre.h"
#include "system/windows/SurchargeRepertoires.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/drawing/DeclarerDessin.h"

namespace orv {
namespace {

// The saved remote servers of a test: kept in memory, each removal written down.
class TListeDistantsEssai : public TObjetInterfacable, public IListeServeursAdministresADistance {
  ORV_CLASSE(TListeDistantsEssai, TObjetInterfacable, IListeServeursAdministresADistance)
public:
  TListeDistantsEssai() : TObjetInterfacable(true) {}
  void Ajouter(const char* AIdentifiant, const char* ANom, const char* AAdresse, uint16_t APort,
               const char* ADescription = "") {
    TypeServeurAdministreADistance serveur;
    serveur.Identifiant = UTF8ToString(AIdentifiant);
    serveur.Nom = UTF8ToString(ANom);
    serveur.AdresseServeur = UTF8ToString(AAdresse);
    serveur.PortServeur = APort;
    serveur.Description = UTF8ToString(ADescription);
    Serveurs.push_back(serveur);
  }
  std::vector<TypeServeurAdministreADistance> GetServeurs() override { return Serveurs; }
  TypeServeurAdministreADistance GetServeur(StringView AIdentifiant) override {
    for (const TypeServeurAdministreADistance& serveur : Serveurs)
      if (serveur.Identifiant == AIdentifiant) return serveur;
    throw Exception(u"Serveur administre à distance introuvable");
  }
  String AjouterServeur(const TypeServeurAdministreADistance&) override { return String(); }
  void ModifierServeur(StringView, const TypeServeurAdministreADistance&) override {}
  void SupprimerServeur(StringView AIdentifiant) override {
    Suppressions.push_back(UTF8Encode(AIdentifiant));
    std::erase_if(Serveurs, [&](const TypeServeurAdministreADistance& AS) { return AS.Identifiant == AIdentifiant; });
  }
  bool GetActive() override { return true; }
  void SetActive(bool) override {}
  std::vector<uint16_t> GetPortsInterdits() override { return {21200, 21201}; }
  Ref<IInvocateurMultiple> GetInvocateurAbonnes() override { return nullptr; }

  std::vector<TypeServeurAdministreADistance> Serveurs;
  std::vector<std::string> Suppressions;
};

// What the main window is asked through the entity's action requests.
class TAbonneDemandesDistantsEssai : public TObjetInterfacable, public IAbonneDemandeActionSurEntiteAdministrable {
  ORV_CLASSE(TAbonneDemandesDistantsEssai, TObjetInterfacable, IAbonneDemandeActionSurEntiteAdministrable)
public:
  TAbonneDemandesDistantsEssai() : TObjetInterfacable(true) {}
  void BasculerVers(const String& AIdentifiantUnique) override {
    Demandes.push_back("basculer " + UTF8Encode(AIdentifiantUnique));
  }
  void Actualiser(const String& AIdentifiantUnique) override {
    Demandes.push_back("actualiser " + UTF8Encode(AIdentifiantUnique));
  }
  std::vector<std::string> Demandes;
};

// The console lock, counting the unlocks.
class TVerrouDistantsEssai : public test::TVerrouConsoleEssai {
public:
  void SetVerrouille(bool AVerrouille) override {
    if (!AVerrouille) ++Deverrouillages;
  }
  int Deverrouillages = 0;
};

class ListeServeursADistance : public testing::Test {
protected:
  ListeServeursADistance() {
    TSingletonDictionnaireExtensions::AjouterExtensions({IInformationApplication::IID},
                                                        Ref<IInterface>(FEssai.Console().get()));
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get())));
    FListe->Ajouter("b", "beta", "b.lycee.example", 21300, "Lycée B");
    FListe->Ajouter("a", "Alpha", "10.0.0.1", 8291);
    FListe->Ajouter("a2", "alpha2", "a2.lycee.example", 443, "Deuxième");
  }
  ~ListeServeursADistance() override {
    LibererEntite(FEntite);
    RetirerPileGestionMessageSimple();
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  }

  TEntiteAdministrableListeServeursADistance& Entite(StringView ATitreOnglet = u"", StringView ATitreListe = u"") {
    FEntite = CreerPossede<TEntiteAdministrableListeServeursADistance>(
        Ref<IVerrouillageAdministrationAuthentification>(FVerrou.get()), FEssai.Traitements(),
        u"Gestion des serveurs distants", ATitreOnglet, u"IconeAjouterServeur", u"IconeServeur64",
        Ref<IListeServeursAdministresADistance>(FListe.get()), 8291, ATitreListe, u"");
    FEntite->InvocateurDemandesAction()->Ajouter(Ref<IInterface>(FDemandes->CommeIInterface()), false);
    return *FEntite;
  }
  TFrameASListeServeursADistance& Frame(TComponent& AOwner) {
    TOngletAS* onglet = dynamic_cast<TOngletAS*>(Entite().CollectionAffichage()->GetItemFromIndex(0));
    return dynamic_cast<TFrameASListeServeursADistance&>(*onglet->Instanciateur()->CreerFrame(&AOwner));
  }
  static std::vector<std::string> Lignes(TFrameASListeServeursADistance& AFrame) {
    std::vector<std::string> lignes;
    for (int i = 0; i < AFrame.Liste()->Items().Count(); ++i) {
      const TListItem& element = AFrame.Liste()->Items().Item(i);
      std::string ligne = UTF8Encode(element.Caption());
      for (int j = 0; j < element.SubItems().Count(); ++j) ligne += "|" + UTF8Encode(element.SubItems().Strings(j));
      lignes.push_back(ligne);
    }
    return lignes;
  }
  static std::vector<std::string> Captions(const TMenuItem& AMenu) {
    std::vector<std::string> textes;
    for (int i = 0; i < AMenu.Count(); ++i) textes.push_back(UTF8Encode(AMenu.Items(i)->Caption()));
    return textes;
  }

  test::TBarreServeursEssai FEssai;
  Ref<TVerrouDistantsEssai> FVerrou = Creer<TVerrouDistantsEssai>();
  Ref<TListeDistantsEssai> FListe = Creer<TListeDistantsEssai>();
  Ref<TAbonneDemandesDistantsEssai> FDemandes = Creer<TAbonneDemandesDistantsEssai>();
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrYes);
  std::unique_ptr<TEntiteAdministrableListeServeursADistance> FEntite;
};

TEST_F(ListeServeursADistance, TheEntityIsAlwaysReachableWithoutLoginNorLockButton) {
  TEntiteAdministrableListeServeursADistance& entite = Entite();
  EXPECT_EQ(UTF8Encode(entite.Nom()), "Gestion des serveurs distants");
  EXPECT_EQ(UTF8Encode(entite.Icone()), "IconeAjouterServeur");
  EXPECT_EQ(UTF8Encode(entite.Icone64()), "IconeServeur64");
  EXPECT_EQ(entite.GetTypeEntite(), 1);
  EXPECT_TRUE(entite.EstConnecte());
  EXPECT_TRUE(entite.EstAccessible());
  EXPECT_FALSE(entite.BoutonVerrouVisible());
  EXPECT_EQ(entite.GetMessageInaccessible(), u"");
  EXPECT_EQ(entite.GetTitre(), Format(u"%s - Administration à distance", {FEssai.Console()->LibelleVersion(4, 2)}));
  entite.SetVerrouille(true);
  EXPECT_TRUE(entite.EstVerrouille());
  EXPECT_EQ(FVerrou->Deverrouillages, 0);
  EXPECT_TRUE(entite.Deverrouiller());
  EXPECT_EQ(FVerrou->Deverrouillages, 1);
}

TEST_F(ListeServeursADistance, ItsOneTabTakesTheDefaultCaptionWhenGivenNone) {
  for (const auto& [donne, attendu] : {std::pair{u"", "Liste des serveurs"}, std::pair{u"Planning", "Planning"}}) {
    LibererEntite(FEntite);
    TCollectionAffichage* onglets = Entite(donne).CollectionAffichage();
    ASSERT_EQ(onglets->Nombre(), 1);
    auto* onglet = dynamic_cast<TOngletAS*>(onglets->GetItemFromIndex(0));
    ASSERT_NE(onglet, nullptr);
    EXPECT_EQ(UTF8Encode(onglet->Identifiant()), "LISTESERVEURSADISTANCE");
    EXPECT_EQ(UTF8Encode(onglet->Libelle), attendu);
    EXPECT_EQ(UTF8Encode(onglet->Icone()), "ConsoleListeServeur");
    EXPECT_TRUE(onglet->Instanciateur());
  }
}

TEST_F(ListeServeursADistance, RowsComeByNameIgnoringCaseWithTheirFourColumns) {
  TTableAffServeurADistance table{Ref<IListeServeursAdministresADistance>(FListe.get())};
  table.Remplir();
  ASSERT_EQ(table.Nombre(), 3);
  std::vector<std::string> lignes;
  for (int32_t i = 0; i < table.Nombre(); ++i) {
    std::string ligne;
    for (int32_t colonne = 0; colonne <= 5; ++colonne)
      ligne += UTF8Encode(TTableAffServeurADistance::GetTexteColonne(table.Ligne(i), colonne)) + "|";
    lignes.push_back(ligne);
  }
  EXPECT_EQ(lignes, (std::vector<std::string>{"|Alpha|10.0.0.1|8291|||", "|alpha2|a2.lycee.example|443|Deuxième||",
                                              "|beta|b.lycee.example|21300|Lycée B||"}));
  std::vector<std::string> titres;
  for (int32_t colonne = 0; colonne <= 5; ++colonne)
    titres.push_back(UTF8Encode(TContenuServeursADistance::GetTitreColonne(colonne)));
  EXPECT_EQ(titres, (std::vector<std::string>{"", "Nom", "Nom domaine", "Port", "Description", ""}));
}

TEST_F(ListeServeursADistance, TheButtonFollowsTheSelectionAndSwitchesToTheChosenServer) {
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 760, 400);
  TFrameASListeServeursADistance& frame = Frame(forme);
  frame.SetParent(&forme);
  forme.Show();
  TraiterEvenements();
  EXPECT_EQ(UTF8Encode(frame.PanelTitreListe->Caption()), "Liste des serveurs administrés à distance");
  EXPECT_EQ(UTF8Encode(frame.BtnAdministrer->Caption()), "Administrer");
  EXPECT_EQ(Lignes(frame), (std::vector<std::string>{"Alpha|10.0.0.1|8291|", "alpha2|a2.lycee.example|443|Deuxième",
                                                     "beta|b.lycee.example|21300|Lycée B"}));
  EXPECT_FALSE(frame.BtnAdministrer->Enabled());
  // Pressed with no row, it asks nothing.
  frame.BtnAdministrerClick();
  EXPECT_TRUE(FDemandes->Demandes.empty());

  // The user picks the second row with the mouse, then presses the button.
  SimulerClic(*frame.Liste(), TPoint{30, 38});
  TraiterEvenements();
  EXPECT_EQ(frame.LigneSelectionnee(), 1);
  EXPECT_TRUE(frame.BtnAdministrer->Enabled());
  SimulerClic(*frame.BtnAdministrer, TPoint{20, 10});
  TraiterEvenements();
  EXPECT_EQ(FDemandes->Demandes, std::vector<std::string>{"basculer a2"});
  frame.Liste()->SetSelected(nullptr);
  EXPECT_FALSE(frame.BtnAdministrer->Enabled());
  forme.Hide();
}

TEST_F(ListeServeursADistance, TheContextMenuOffersItsTwoCommandsOnlyOnASelectedRow) {
  TForm forme(nullptr);
  TFrameASListeServeursADistance& frame = Frame(forme);
  frame.SetParent(&forme);
  frame.MenuListe()->OnPopup(*frame.MenuListe());
  EXPECT_TRUE(Captions(frame.MenuListe()->Items()).empty());

  frame.Liste()->SetSelected(&frame.Liste()->Items().Item(2));
  frame.MenuListe()->OnPopup(*frame.MenuListe());
  EXPECT_EQ(Captions(frame.MenuListe()->Items()),
            (std::vector<std::string>{"Administrer", "Supprimer l'administration à distance"}));
  frame.MenuListe()->Items().Items(0)->OnClick(*frame.MenuListe());
  EXPECT_EQ(FDemandes->Demandes, std::vector<std::string>{"basculer b"});

  // No: nothing changes; yes: the server leaves the list service and its row goes.
  FMessages->Repondre({mrNo});
  frame.MenuListe()->Items().Items(1)->OnClick(*frame.MenuListe());
  EXPECT_TRUE(FListe->Suppressions.empty());
  EXPECT_EQ(Lignes(frame).size(), 3u);
  EXPECT_EQ(frame.LigneSelectionnee(), 2);
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(UTF8Encode(FMessages->Appels()[0].Texte),
            "Confirmez-vous la suppression de l'administration à distance de ce serveur ?");

  frame.MenuListe()->OnPopup(*frame.MenuListe());
  frame.MenuListe()->Items().Items(1)->OnClick(*frame.MenuListe());
  EXPECT_EQ(FListe->Suppressions, std::vector<std::string>{"b"});
  EXPECT_EQ(Lignes(frame), (std::vector<std::string>{"Alpha|10.0.0.1|8291|", "alpha2|a2.lycee.example|443|Deuxième"}));
  EXPECT_EQ(frame.LigneSelectionnee(), -1);
  EXPECT_FALSE(frame.BtnAdministrer->Enabled());
}

TEST_F(ListeServeursADistance, TheBannerHasNoMenuAndBindsAboutToTheApplicationsHandler) {
  int aPropos = 0;
  const Ref<TInstanciateurFrameBandeauListeServeursADistance> instanciateur =
      Creer<TInstanciateurFrameBandeauListeServeursADistance>([&aPropos] { ++aPropos; }, u"");
  TForm forme(nullptr);
  TMainMenu menu(&forme);
  auto& gestion =
      Creer<TGestionMenuConfigurationAdminServeur>(forme, &Entite(), nullptr, nullptr, std::optional<bool>(true));
  std::vector<TypeInfosMenus> menus{TypeInfosMenus{}};
  Ref<IFournisseurActionsAssistance> assistance;
  TControl* controle =
      instanciateur->CreerFrameBandeau(&forme, menu, FEntite.get(), nullptr, clWhite, u"", &gestion, menus, assistance);
  auto* bandeau = dynamic_cast<TFrameBandeauListeServeursADistance*>(controle);
  ASSERT_NE(bandeau, nullptr);
  EXPECT_EQ(bandeau->Entite(), FEntite.get());
  EXPECT_TRUE(menus.empty());
  EXPECT_FALSE(assistance);
  EXPECT_EQ(UTF8Encode(bandeau->LabelGestionDesPlannings->Caption()), "Gestion des serveurs administrés à distance");
  EXPECT_EQ(bandeau->LabelGestionDesPlannings->Font().Size(), 18);
  EXPECT_TRUE(bandeau->LabelGestionDesPlannings->Font().Style().Contient(fsBold));
  EXPECT_EQ(bandeau->PanelEtat->Height(), 70);
  EXPECT_EQ(bandeau->Constraints().MinHeight(), 80);
  EXPECT_EQ(bandeau->Constraints().MaxHeight(), 240);
  EXPECT_TRUE(gestion.Action_APropos.Execute());
  EXPECT_EQ(aPropos, 1);

  const Ref<TInstanciateurFrameBandeauListeServeursADistance> titre =
      Creer<TInstanciateurFrameBandeauListeServeursADistance>(nullptr, u"Plannings");
  auto* autre = dynamic_cast<TFrameBandeauListeServeursADistance*>(
      titre->CreerFrameBandeau(&forme, menu, FEntite.get(), nullptr, clWhite, u"", nullptr, menus, assistance));
  EXPECT_EQ(UTF8Encode(autre->LabelGestionDesPlannings->Caption()), "Plannings");
}

// The banner above the list, as the main window shows them; ANom is the first server's name (a
// glyph less must be seen).
std::unique_ptr<TBitmap> CaptureListeDistants(TListeDistantsEssai& AListe, const char* ANom,
                                              const std::function<TFrameASListeServeursADistance&(TForm&)>& AFrame) {
  DeclarerRessourcesDessin();
  AListe.Serveurs[1].Nom = UTF8ToString(ANom);
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 760, 330);
  forme.SetColor(clWhite);
  const Ref<TInstanciateurFrameBandeauListeServeursADistance> instanciateur =
      Creer<TInstanciateurFrameBandeauListeServeursADistance>(nullptr, u"");
  TMainMenu menu(&forme);
  std::vector<TypeInfosMenus> menus;
  Ref<IFournisseurActionsAssistance> assistance;
  TControl* bandeau =
      instanciateur->CreerFrameBandeau(&forme, menu, nullptr, nullptr, clWhite, u"", nullptr, menus, assistance);
  bandeau->SetParent(&forme);
  bandeau->SetAlign(alTop);
  TFrameASListeServeursADistance& frame = AFrame(forme);
  frame.SetParent(&forme);
  frame.SetAlign(alClient);
  frame.Liste()->SetSelected(&frame.Liste()->Items().Item(0));
  forme.Show();
  TraiterEvenements();
  std::unique_ptr<TBitmap> image = CaptureControle(forme);
  forme.Hide();
  return image;
}

TEST_F(ListeServeursADistance, TheBannerAndTheListAsShown) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  const auto frame = [this](TForm& AForme) -> TFrameASListeServeursADistance& { return Frame(AForme); };
  EXPECT_TRUE(ComparerAvecReference(*CaptureListeDistants(*FListe, "Alpha", frame), "liste-serveurs-distants"));
}

TEST_F(ListeServeursADistance, AMissingGlyphInARowFailsTheComparison) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  const auto frame = [this](TForm& AForme) -> TFrameASListeServeursADistance& { return Frame(AForme); };
  EXPECT_FALSE(ComparerAvecReference(*CaptureListeDistants(*FListe, "Alph", frame), "liste-serveurs-distants"));
}

// The names of the windows of the X server, as xwininfo lists them.
std::string FenetresX() {
  std::string sortie;
  test::Executer({"xwininfo", "-root", "-tree"}, &sortie);
  return sortie;
}

// The console's executable in remote administration, where a display answers: its saved list is
// switched on and holds the servers given (a fake data server's port each). It shows first the
// entity whose title contains ATitre; a stop order ends it with 0 and nothing written (it runs
// under LeakSanitizer, whose report would be).
void LancerConsoleDistante(const std::vector<int>& APorts, const std::string& ATitre) {
  test::DossierTemporaire dossier;
  test::SurchargeEnvironnement environnement;
  environnement.Definir("HOME", dossier.Chemin().string());
  environnement.Definir("XDG_CONFIG_HOME", (dossier / "config").string());
  test::DossierExecutionEssai canal;
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleSurchargeRepertoiresWindows, KEY_WRITE), 0);
  ASSERT_EQ(cle.EcrireValeur(kSurchargeDonneesCommunes, TValeurRegistre::Chaine(dossier.Sous("donnees"))), 0);

  const std::filesystem::path fichier = dossier / "donnees/Kerbel/ORVALIS/ADMINSERVEUR" /
                                        (std::filesystem::path(test::ProgrammeConsole()).filename().string() + ".xcfg");
  std::filesystem::create_directories(fichier.parent_path());
  std::ofstream flux(fichier);
  flux << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.0.0.1\">"
          "<LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>true</ACTIVE><SERVEURS>";
  for (const int port : APorts)
    flux << "<SERVEUR><NOMDOMAINE>127.0.0.1</NOMDOMAINE><PORTTCP>" << port
         << "</PORTTCP><NOM>Lycée</NOM><DESCRIPTION></DESCRIPTION><FAMILLEADRESSERETENUE>0"
            "</FAMILLEADRESSERETENUE><ADRESSERETENUE></ADRESSERETENUE></SERVEUR>";
  flux << "</SERVEURS></LISTESERVEURSADMINADISTANCE></ROOT>";
  flux.close();

  test::ProcessusExterne console({test::ProgrammeConsole()});
  ASSERT_TRUE(console.Demarre());
  const auto debut = std::chrono::steady_clock::now();
  std::string fenetres;
  while (fenetres.find(ATitre) == std::string::npos &&
         std::chrono::steady_clock::now() - debut < std::chrono::seconds(20)) {
    usleep(50000);
    fenetres = FenetresX();
  }
  EXPECT_NE(fenetres.find(ATitre), std::string::npos) << fenetres;
  // What it would write (an error) comes by now.
  std::string sortie = console.LireLigne(1000);
  kill(console.Pid(), SIGTERM);
  for (std::string ligne = console.LireLigne(20000); !ligne.empty(); ligne = console.LireLigne(20000))
    sortie += ligne + "\n";
  // A console that did not end (a modal box) is killed: the status tells it.
  kill(console.Pid(), SIGKILL);
  EXPECT_EQ(console.Arreter(), 0);
  EXPECT_EQ(sortie, "");
}

// Without a saved server the remote-servers list is the entity shown (the window takes its title);
// with one, the bar selects the server, which the console reached (its title names the server
// the fake data server says it is).
TEST(ConsoleDistanteSousXvfb, ItShowsTheRemoteServersListOrTheSavedServerAndAStopOrderEndsIt) {
  ASSERT_TRUE(test::CommandeDisponible("xwininfo"));
  const Ref<IInformationApplication> information = CreerInformationApplication();
  LancerConsoleDistante({},
                        UTF8Encode(Format(u"\"%s - Administration à distance\"", {information->LibelleVersion(4, 2)})));

  test::DossierTemporaire base;
  const TypeVersion version = information->GetVersion();
  const int port = test::PortTcpLibre();
  test::ProcessusExterne serveur(
      {test::ProgrammeFauxServeurDonnees(), "--base", base.Chemin().string(), "--port-socket", std::to_string(port),
       "--version",
       std::to_string(version.GetNumeroOuZero(0)) + "." + std::to_string(version.GetNumeroOuZero(1)) + ".0.0"});
  ASSERT_TRUE(serveur.Demarre());
  ASSERT_EQ(serveur.LireLigne(30000), "pret");
  ASSERT_TRUE(test::AttendrePortTcp(port, &serveur));
  LancerConsoleDistante({port}, " / 127.0.0.1 - Serveur ");
  kill(serveur.Pid(), SIGTERM);
  serveur.Arreter();
}

TEST(ConsoleDistante, UnderARealXServer) {
  SessionXvfb session;
  // Two launches, each waited for 20 s at most, and their stops.
  const SessionXvfb::Resultat r = session.ExecuterEssai("ConsoleDistanteSousXvfb.*", 180000);
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv

// A data server's backups against the fake data server run as its own process: the list of backups
// and archives (rows newest first whatever the server's order, the base in service in the bottom
// row, "Ouvrir" with the connected-clients question answered both ways, a refused list said, the
// column layout written to the console's parameter file and read back by the next entity), and the
// tab of the automatic backup and archive settings driven by simulated clicks and keys (frequency,
// number of archives, archive time on an injected clock, a refused activation, a folder the server
// cannot reach); the pictures on a real X server.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "administration/DeclarerClassesAdministration.h"
#include "administration/entites/ErreursActivationDesactivationOVServeur.h"
#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "administration/extensions/GestionASArchivageEtSauvegarde.h"
#include "administration/extensions/GestionASFichierBase.h"
#include "administration/extensions/GestionASParametresAffichage.h"
#include "administration/serveurov/FournisseurInfosFichierServeurOV.h"
#include "administration/serveurs/tests/ServeurAnonymeEssai.h"
#include "comm/DeclarerClassesComm.h"
#include "comm/channels/AdresseSocket.h"
#include "comm/interlocutor/DescriptionApplication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/tests/essai/ServicesServeurDonneesEssai.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/win/GestionnaireServices.h"
#include "screens/serveurs/EcrListeSauvegardesEtArchivesAS.h"
#include "screens/serveurs/FrameOV_GestionArchivageSauvegardeAS.h"
#include "screens/serveurs/InfoColonneOV_ListeSauvegardesEtArchives.h"
#include "screens/serveurs/UtilitaireParametresSauvegarde.h"
#include "screens/tests/EcransEssai.h"
#include "shell/DeclarerClassesApplication.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/environnement/InformationApplication.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/FauxServeurDonneesEssai.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/I_Saisies.h"
#include "ui/inputs/KBComCtrls.h"
#include "users/DeclarerClassesUtilisateurs.h"

namespace orv {
namespace {

using TUtilColonne = TUtilitaireColonneSauvegardesEtArchives;
using TUtilFrequence = TUtilitaireParametresSauvegarde;

// ---- Without a server

TEST(ColonnesSauvegardesEtArchives, EachColumnHasItsNameTitleWidthAndDefaultVisibility) {
  // (column, name, title, width, shown by default, always shown)
  const struct {
    TypeColonneSauvegardesEtArchives Colonne;
    const char* Nom;
    const char* Titre;
    int32_t Largeur;
    bool Visible;
    bool Toujours;
  } cas[] = {
      {ColSA_Type, "ColSA_Type", "Type", 80, true, true},
      {ColSA_Date, "ColSA_Date", "Date", 120, true, true},
      {ColSA_Matiere, "ColSA_Matiere", "Matières", 70, true, false},
      {ColSA_Modules, "ColSA_Modules", "Modules", 70, false, false},
      {ColSA_Eleves, "ColSA_Eleves", "Étudiants", 70, false, false},
      {ColSA_Evaluations, "ColSA_Evaluations", "Évaluations des cours", 70, false, false},
      {ColSA_Absences, "ColSA_Absences", "Absences", 70, true, false},
      {ColSA_ModelesDocuments, "ColSA_ModelesDocuments", "Modèles de documents", 70, false, false},
      {ColSA_PanneauxLumineux, "ColSA_PanneauxLumineux", "Panneaux lumineux", 70, false, false},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(UTF8Encode(TUtilColonne::NomColonne(c.Colonne)), c.Nom);
    EXPECT_EQ(UTF8Encode(TUtilColonne::LibelleColonne(c.Colonne)), c.Titre);
    EXPECT_EQ(TUtilColonne::LargeurParDefaut(c.Colonne), c.Largeur) << c.Nom;
    EXPECT_EQ(TUtilColonne::VisibleParDefaut(c.Colonne), c.Visible) << c.Nom;
    EXPECT_EQ(TUtilColonne::EstToujoursVisible(c.Colonne), c.Toujours) << c.Nom;
  }
  // The counts shown by default, in order: none from the 32nd column on.
  std::vector<std::string> visibles;
  for (int32_t c = 0; c < kNombreColonnesSauvegardesEtArchives; ++c)
    if (TUtilColonne::VisibleParDefaut(static_cast<TypeColonneSauvegardesEtArchives>(c)))
      visibles.push_back(UTF8Encode(TUtilColonne::NomColonne(static_cast<TypeColonneSauvegardesEtArchives>(c))));
  EXPECT_EQ(visibles, (std::vector<std::string>{"ColSA_Type", "ColSA_Date", "ColSA_Matiere", "ColSA_Profs",
                                                "ColSA_Classes", "ColSA_TDS", "ColSA_Options", "ColSA_Groupes",
                                                "ColSA_Salles", "ColSA_Devoirs", "ColSA_Notes", "ColSA_Absences"}));
  const auto horsBornes = static_cast<TypeColonneSauvegardesEtArchives>(kNombreColonnesSauvegardesEtArchives);
  EXPECT_EQ(TUtilColonne::LibelleColonne(horsBornes), u"");
  EXPECT_EQ(TUtilColonne::NomColonne(horsBornes), u"");
  EXPECT_FALSE(TUtilColonne::VisibleParDefaut(horsBornes));
  // Each count column reads its own count of the identity card.
  TypeIdentite identite;
  identite.NbProfs = 41;
  identite.NbAbsencesEleves = 1234;
  EXPECT_EQ(TUtilColonne::Compte(ColSA_Profs, identite), 41);
  EXPECT_EQ(TUtilColonne::Compte(ColSA_Absences, identite), 1234);
  EXPECT_EQ(TUtilColonne::Compte(ColSA_Date, identite), 0);
}

TEST(ColonnesSauvegardesEtArchives, TheRowsReadNewestFirstAndTheDateWithTheUsersSeparator) {
  TXiAffichageListeArchi table;
  for (const TDateTime date : {45999.5, 46001.75, 46000.25, 46000.25}) {
    TypeAffichageListeArchi ligne;
    ligne.DateArchi = date;
    table.AjouterArticle(ligne);
  }
  ASSERT_EQ(table.NombreLignes(), 4);
  std::vector<TDateTime> dates;
  TypeAffichageListeArchi ligne;
  for (int32_t rang = 1; table.LireLigne(rang, ligne); ++rang) dates.push_back(ligne.DateArchi);
  EXPECT_EQ(dates, (std::vector<TDateTime>{46001.75, 46000.25, 46000.25, 45999.5}));
  EXPECT_FALSE(table.LireLigne(0, ligne));
  EXPECT_FALSE(table.LireLigne(5, ligne));

  TFormatSettings& reglages = TFormatSettings::Processus();
  const char16_t avant = reglages.DateSeparator;
  const TDateTime le3Mars2024a8h05 = EncodeDate(2024, 3, 3) + EncodeTime(8, 5, 0, 0);
  reglages.DateSeparator = u'/';
  EXPECT_EQ(TexteDateArchi(le3Mars2024a8h05), u"03/03/24  08:05");
  reglages.DateSeparator = u'.';
  EXPECT_EQ(TexteDateArchi(le3Mars2024a8h05), u"03.03.24  08:05");
  reglages.DateSeparator = avant;
  EXPECT_EQ(TexteTypeArchi(ETA_BaseCourante), u"Base actuelle");
}

TEST(UtilitaireParametresSauvegarde, TheSixChoicesAndTheirConversions) {
  // (choice, backups a day, hours between two)
  const int32_t cas[][3] = {{0, 24, 1}, {1, 12, 2}, {2, 6, 4}, {3, 4, 6}, {4, 2, 12}, {5, 1, 24}};
  for (const auto& c : cas) {
    EXPECT_EQ(TUtilFrequence::ConvertirItemIndexEnFrequenceSauvegarde(c[0]), c[1]);
    EXPECT_EQ(TUtilFrequence::ConvertirFrequenceSauvegardeEnItemIndex(c[1]), c[0] == 0 ? 0 : c[0]);
    EXPECT_EQ(TUtilFrequence::ConvertirNbHeureEnItemIndexFrequence(c[2]), c[0]);
  }
  // Anything else gives the first choice, and no choice gives no backup.
  EXPECT_EQ(TUtilFrequence::ConvertirItemIndexEnFrequenceSauvegarde(-1), 0);
  EXPECT_EQ(TUtilFrequence::ConvertirItemIndexEnFrequenceSauvegarde(6), 0);
  EXPECT_EQ(TUtilFrequence::ConvertirFrequenceSauvegardeEnItemIndex(3), 0);
  EXPECT_EQ(TUtilFrequence::ConvertirNbHeureEnItemIndexFrequence(8), 0);
}

// ---- Against the fake data server

// The text of the in-place field open now, typed and ended with AVk (Enter by default), from the
// loop once the field shows; a field that has not opened within 30 s of real time fails the test
// (a count of loop turns would run out on a loaded machine before the field shows).
constexpr char16_t kChampSaisiParEssai[] = u"ChampSaisiParEssaiSauvegardes";
void SaisirDansChampOuvertSauvegarde(String ATexte, Word AVk = VK_RETURN,
                                     std::chrono::steady_clock::time_point ALimite = std::chrono::steady_clock::now() +
                                                                                     std::chrono::seconds(30)) {
  BoucleEssais().Poster([ATexte = std::move(ATexte), AVk, ALimite]() mutable {
    TraiterEvenements();
    IControleDynamiqueSaisie* editeur = TSingletonGestionSaisies::ControleDynamiqueSaisie();
    auto* champ = editeur ? dynamic_cast<TCustomEdit*>(editeur->GetHandle()) : nullptr;
    if (!champ || champ->Name() == kChampSaisiParEssai) {
      if (std::chrono::steady_clock::now() < ALimite)
        SaisirDansChampOuvertSauvegarde(std::move(ATexte), AVk, ALimite);
      else
        ADD_FAILURE() << "aucun champ ne s'est ouvert";
      return;
    }
    champ->SetName(kChampSaisiParEssai);
    champ->SelectAll();
    SimulerCaracteres(ATexte);
    SimulerTouche(AVk);
  });
}

// Runs AAction in the list once it shows modally. The list reads the server before it shows,
// turning the loop while it waits for the answer: the action is posted from the list's showing,
// so that nothing spins the loop meanwhile (the answer comes in when the loop waits).
void ExecuterDansListe(TFicheListeSauvegardesEtArchivesAS& AFiche,
                       const std::function<void(TFicheListeSauvegardesEtArchivesAS&)>& AAction) {
  TraiterEvenements();
  AAction(AFiche);
  TraiterEvenements();
  if (AFiche.ModalResult() == mrNone) AFiche.SetModalResult(mrAbort);
}
void QuandListeOuverte(std::function<void(TFicheListeSauvegardesEtArchivesAS&)> AAction, int ATours = 1000) {
  BoucleEssais().Poster([AAction = std::move(AAction), ATours]() mutable {
    TFicheListeSauvegardesEtArchivesAS* fiche = nullptr;
    for (int i = 0; i < Screen().FormCount() && !fiche; ++i)
      fiche = dynamic_cast<TFicheListeSauvegardesEtArchivesAS*>(Screen().Forms(i));
    if (!fiche) {
      if (ATours > 0)
        QuandListeOuverte(std::move(AAction), ATours - 1);
      else
        ADD_FAILURE() << "la liste ne s'est pas ouverte";
      return;
    }
    if (fiche->Visible() && fiche->EstModale()) {
      ExecuterDansListe(*fiche, AAction);
      return;
    }
    fiche->OnShow = [fiche, AAction](TComponent&) {
      BoucleEssais().Poster([fiche, AAction] { ExecuterDansListe(*fiche, AAction); });
      fiche->OnShow = nullptr;  // last: this frees the handler
    };
  });
}

// The fake's scripted times: the base's day, 2 March 2026, at 10:00.
constexpr TDateTime kMaintenantSauvegardes = 46083 + 10.0 / 24;

class SauvegardesEtArchives : public test::EcransEssai {
protected:
  SauvegardesEtArchives() {
    DeclarerClassesFondation();
    DeclarerClassesSysteme();
    DeclarerClassesComm();
    DeclarerClassesApplication();
    DeclarerClassesBaseDonnees();
    DeclarerClassesUtilisateurs();
    DeclarerClassesAdministration();
    test::DeclarerServicesServeurDonneesEssai();
    // As the console declares it: the planning server's form of the connected-clients question.
    DeclarerClasseSerialisable<EErreurArretMiseEnServiceClientsConnectesServeurOV>();
    TServicesApplication::SetBouclePrincipaleEnCours(true);
    FFichierParametres = String(UTF8ToString((FBase.Chemin() / "console.xml").string()));
  }
  ~SauvegardesEtArchives() override {
    Forme.reset();
    if (FServeur) LibererEntite(FServeur);
    test::TournerBoucleJusqua(
        BoucleEssais(), [] { return false; }, 20);
    if (FPair) FPair->Arreter();
    FGestion->Terminer();
    TServicesApplication::SetBouclePrincipaleEnCours(false);
  }

  // The fake server with its base file and backups in AModes, then an entity connected to it.
  void Demarrer(const std::string& AModes = "") {
    ASSERT_NO_FATAL_FAILURE(test::DemarrerFauxServeurDonnees(
        FPair, FPort, FBase.Chemin(), {"--fichier-base", "1", "--archivage", "1", "--archivage-modes", AModes}));
    ASSERT_NO_FATAL_FAILURE(CreerEntite());
  }

  // An entity with its session, its base-file client, its display settings over the console's
  // parameter file and its backup client, the base in service read.
  void CreerEntite() {
    const Ref<IInformationApplication> console = Creer<TInformationApplication>(
        true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1, 0, 5}, 1, FRANCE, 0);
    FServeur = CreerPossede<test::TServeurAnonymeEssai>(
        Ref<IFabriqueConnecteursServicesCommunication>(
            Creer<TFabriqueConnecteursClientsSockets>(
                AdresseSocketDeTexte(kFamilleIPv4, u"127.0.0.1:" + IntToStr(static_cast<int64_t>(FPort))))
                .get()),
        0, u"{6E2F3A51-8C4D-4F72-A019-3D5C7B9E1F25}", FVerrou, FGestion, console, nullptr, false, u"IconeServeur",
        u"IconeServeur64", GAI_ServeurDonnees, FAttente, DescriptionApplicationConsole(*console), test::HorlogeEssai,
        &FServices);
    ASSERT_TRUE(test::TournerBoucleJusqua(
        BoucleEssais(), [&] { return FServeur->InterlocuteurServeur() != nullptr; }, 20000));
    ChiffrerCanal(FServeur->InterlocuteurServeur(), TBytes{'c', 'l', 'e', ' ', 'd', 'u', ' ', 'p', 'o', 's', 't', 'e'});
    ASSERT_EQ(LignePair("cle"), "cle");
    Ref<test::IServiceEditionServeurEssai> edition;
    ASSERT_TRUE(FServeur->TryGetServiceType(edition));
    const Guid session = edition->OuvrirSession();
    ASSERT_TRUE(FServeur->GestionSessions()->CreerSessionClientExecutable(
        PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1}, u"poste", true, Guid(), true, session,
        Guid::Litteral("{3C0D0E0F-1111-2222-3333-444455556668}"), Guid(), nullptr, 0, TypeStatutConnexion{}, 0,
        kIdentAdminServeurAnonyme, 0, 0, true, 0));
    FServeur->SetVerrouille(false);
    TGestionASFichierBase::Creer(*FServeur,
                                 Ref<IFournisseurInfosFichier>(Creer<TFournisseurInfosFichierServeurOV>().get()));
    TGestionASParametresAffichage::Creer(*FServeur, nullptr,
                                         Ref<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::Create(
                                             FFichierParametres, nullptr, u"2026.0.1")),
                                         nullptr,
                                         Ref<IColonnesListeSauvegardes>(Creer<TColonnesListeSauvegardes>().get()));
    FArchivage = TGestionASArchivageEtSauvegarde::Creer(*FServeur);
    FServeur->SetControleAffichage(FControle.get());
    FServeur->Get<TGestionASFichierBase>()->Actualiser();
    FArchivage->Actualiser();
  }

  // The peer's next line that starts with APrefixe (bounded); empty when none came.
  std::string LignePair(const std::string& APrefixe) {
    for (int i = 0; i < 200; ++i) {
      const std::string ligne = FPair->LireLigne(5000);
      if (ligne.empty()) return {};
      if (ligne.rfind(APrefixe, 0) == 0) return ligne;
    }
    return {};
  }
  // The peer's lines that start with APrefixe among those already written.
  std::vector<std::string> LignesPair(const std::string& APrefixe) {
    std::vector<std::string> lignes;
    for (std::string ligne = FPair->LireLigne(300); !ligne.empty(); ligne = FPair->LireLigne(300))
      if (ligne.rfind(APrefixe, 0) == 0) lignes.push_back(ligne);
    return lignes;
  }

  // Opens the list; AAction runs in it once it shows.
  void OuvrirListe(std::function<void(TFicheListeSauvegardesEtArchivesAS&)> AAction) {
    QuandListeOuverte(std::move(AAction));
    AfficherListeSauvegardesEtArchives(*FServeur);
  }
  // Data row ALigne (from 1) chosen by a click, then "Ouvrir" clicked.
  static void OuvrirLigne(TFicheListeSauvegardesEtArchives& AFiche, int32_t ALigne) {
    TKerbelListe& liste = AFiche.ListeArchives->Liste();
    const TRect r = liste.CellRect(0, liste.FixedRows() + ALigne - 1, false);
    AvancerTemps(1000);
    SimulerClic(liste, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    TraiterEvenements();
    ASSERT_TRUE(AFiche.BtnOuvrir->Enabled());
    AvancerTemps(1000);
    SimulerClic(*AFiche.BtnOuvrir, TPoint{10, 10});
    TraiterEvenements();
  }
  // The kind and path of each data row, in the list's order.
  static std::vector<std::string> Lignes(const TFicheListeSauvegardesEtArchives& AFiche) {
    std::vector<std::string> lignes;
    TypeAffichageListeArchi ligne;
    for (int32_t rang = 1; AFiche.TableArchives()->LireLigne(rang, ligne); ++rang)
      lignes.push_back(UTF8Encode(TexteTypeArchi(ligne.TypeArchi)) + " " + UTF8Encode(ligne.CheminCompletBase));
    return lignes;
  }

  // The tab's frame in a window of its own, shown, at the fixed clock.
  void MontrerOnglet() {
    Forme = std::make_unique<TForm>(nullptr);
    Forme->SetBounds(0, 0, 760, 400);
    Frame = &Creer<TFrameOVGestionArchivageSauvegardeAS>(*Forme, *FServeur, [] { return kMaintenantSauvegardes; });
    Frame->SetParent(Forme.get());
    Forme->Show();
    TraiterEvenements();
  }
  static void Cliquer(TControl& AControle) {
    AvancerTemps(2000);
    SimulerClic(AControle, TPoint{AControle.Width() / 2, AControle.Height() / 2});
    TraiterEvenements();
  }

  test::DossierTemporaire FBase;
  String FFichierParametres;
  int FPort = 0;
  Ref<IAttente> FAttente{Creer<TAttenteApplicationVcl>(true, BoucleEssais()).get()};
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<test::TVerrouServeurEssai> FVerrou = Creer<test::TVerrouServeurEssai>();
  Ref<test::TControleAffichageEnregistreur> FControle = Creer<test::TControleAffichageEnregistreur>();
  TGestionnaireServicesFactice FServices;
  std::unique_ptr<test::ProcessusExterne> FPair;
  std::unique_ptr<test::TServeurAnonymeEssai> FServeur;
  TGestionASArchivageEtSauvegarde* FArchivage = nullptr;
  std::unique_ptr<TForm> Forme;
  TFrameOVGestionArchivageSauvegardeAS* Frame = nullptr;
};

TEST_F(SauvegardesEtArchives, TheListIsNewestFirstOverTheBaseInServiceAndOpenPutsTheChosenFileInService) {
  ASSERT_NO_FATAL_FAILURE(Demarrer("desordre"));
  LignesPair("archivage");
  std::vector<std::string> lignes;
  OuvrirListe([&](TFicheListeSauvegardesEtArchivesAS& AFiche) {
    EXPECT_EQ(AFiche.Caption(), u"Liste de sauvegardes et d'archives");
    lignes = Lignes(AFiche);
    TKerbelListe& liste = AFiche.ListeArchives->Liste();
    EXPECT_EQ(liste.FixedRows(), 2);
    EXPECT_EQ(liste.RowCount() - liste.FixedRows(), 3);
    ASSERT_EQ(AFiche.ListeArchives->NombreLignesFixesBas(), 1);
    TypeAffichageListeArchi base;
    ASSERT_TRUE(AFiche.TableBaseCourante()->LireLigne(1, base));
    EXPECT_EQ(TexteTypeArchi(base.TypeArchi), u"Base actuelle");
    // "Ouvrir" waits for a row.
    EXPECT_FALSE(AFiche.BtnOuvrir->Enabled());
    EXPECT_EQ(AFiche.BtnOuvrir->Caption(), u"Ouvrir");
    // The default columns only, the kind and the date always.
    EXPECT_TRUE(liste.ColonneAffichee(u"ColSA_Date"));
    EXPECT_FALSE(liste.ColonneAffichee(u"ColSA_Modules"));
    OuvrirLigne(AFiche, 2);
  });
  EXPECT_EQ(lignes, (std::vector<std::string>{"Sauvegarde /srv/sauvegardes/serveur-2.sauv",
                                              "Sauvegarde /srv/sauvegardes/serveur.sauv",
                                              "Archive /srv/archives/serveur.arch"}));
  // The second row: a plain backup, the clients checked.
  EXPECT_EQ(LignePair("archivage MettreEnServiceBase"),
            "archivage MettreEnServiceBase /srv/sauvegardes/serveur.sauv 0 1 1");
  // Then the client read the server again, and the entity's views were asked to follow.
  EXPECT_EQ(LignePair("archivage GetInfos"), "archivage GetInfos");
  EXPECT_TRUE(FGestion->ExisteTraitementsEnAttente());
  EXPECT_TRUE(TextesMessages().empty());
}

TEST_F(SauvegardesEtArchives, WithClientsConnectedAYesPutsTheFileInServiceAgainWithoutTheCheckAndANoStops) {
  ASSERT_NO_FATAL_FAILURE(Demarrer("clients-connectes"));
  for (const TModalResult reponse : {mrYes, mrNo}) {
    LignesPair("archivage");
    FMessages->Repondre({reponse});
    OuvrirListe([&](TFicheListeSauvegardesEtArchivesAS& AFiche) { OuvrirLigne(AFiche, 1); });
    std::vector<std::string> attendues{"archivage MettreEnServiceBase /srv/sauvegardes/serveur.sauv 0 1 1"};
    if (reponse == mrYes) attendues.push_back("archivage MettreEnServiceBase /srv/sauvegardes/serveur.sauv 0 1 0");
    EXPECT_EQ(LignesPair("archivage MettreEnServiceBase"), attendues) << reponse;
    ASSERT_FALSE(FMessages->Appels().empty());
    EXPECT_EQ(FMessages->Appels().back().Titre, u"Arrêt du planning LYCEE");
    EXPECT_NE(FMessages->Appels().back().Texte.find(u"Confirmez-vous l'arrêt de la mise en service ?"), String::npos);
    // Refreshed either way.
    EXPECT_TRUE(FGestion->ExisteTraitementsEnAttente());
    while (FGestion->ExisteTraitementsEnAttente()) FGestion->ExecuterTraitement(true);
  }
}

TEST_F(SauvegardesEtArchives, ARefusedListShowsNoRowAndSaysTheServersMessage) {
  ASSERT_NO_FATAL_FAILURE(Demarrer("echec-liste"));
  OuvrirListe([&](TFicheListeSauvegardesEtArchivesAS& AFiche) {
    TKerbelListe& liste = AFiche.ListeArchives->Liste();
    EXPECT_EQ(liste.RowCount() - liste.FixedRows(), 0);
    EXPECT_EQ(AFiche.ListeArchives->NombreLignesFixesBas(), 1);
    // Nothing to open: the action does nothing.
    AFiche.BtnRestauBaseClick();
    AFiche.Close();
  });
  EXPECT_EQ(TextesMessages(), (std::vector<String>{u"La liste des sauvegardes est illisible."}));
  EXPECT_TRUE(LignesPair("archivage MettreEnServiceBase").empty());
}

TEST_F(SauvegardesEtArchives, TheColumnLayoutIsWrittenToTheParameterFileAndReadBackByTheNextEntity) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  OuvrirListe([&](TFicheListeSauvegardesEtArchivesAS& AFiche) {
    TKerbelListe& liste = AFiche.ListeArchives->Liste();
    liste.SetLargeurColonne(u"ColSA_Matiere", 150);
    liste.SetColonneVisible(u"ColSA_Profs", false);
    liste.SetColonneVisible(u"ColSA_Cours", true);
    AFiche.Close();
  });
  if (!test::CommandeDisponible("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  const auto xpath = [&](const std::string& AExpression) {
    std::string sortie;
    EXPECT_EQ(test::Executer({"xmllint", "--xpath", AExpression, UTF8Encode(FFichierParametres)}, &sortie), 0);
    return sortie.substr(0, sortie.find_last_not_of('\n') + 1);
  };
  EXPECT_EQ(xpath("string(//ParamsAffListeSauvergardes/ListeColonnes/ColSA_Matiere/Largeur)"), "150");
  EXPECT_EQ(xpath("string(//ParamsAffListeSauvergardes/ListeColonnes/ColSA_Profs/Visibilite)"), "0");
  EXPECT_EQ(xpath("count(//ParamsAffListeSauvergardes/ListeColonnes/*)"), "37");

  // A new entity reads the file at the next opening.
  LibererEntite(FServeur);
  ASSERT_NO_FATAL_FAILURE(CreerEntite());
  OuvrirListe([&](TFicheListeSauvegardesEtArchivesAS& AFiche) {
    TKerbelListe& liste = AFiche.ListeArchives->Liste();
    EXPECT_EQ(liste.GetLargeurColonne(u"ColSA_Matiere"), 150);
    EXPECT_FALSE(liste.ColonneAffichee(u"ColSA_Profs"));
    EXPECT_TRUE(liste.ColonneAffichee(u"ColSA_Cours"));
    EXPECT_TRUE(liste.ColonneAffichee(u"ColSA_Type"));
    AFiche.Close();
  });
}

TEST_F(SauvegardesEtArchives, TheTabShowsTheServersSettingsAndTheFrequencyFollowsTheServer) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  MontrerOnglet();
  TFrameOVGestionArchivageSauvegardeAS& f = *Frame;
  // Four backups a day, archived at 03h00, seven archives kept.
  EXPECT_EQ(f.ComboBoxFrequenceSauvegardes->Text(), u"Toutes les 6 heures");
  EXPECT_EQ(f.LabelFreq->Caption(), u"(soit 4 sauvegardes)");
  EXPECT_EQ(f.PanelHoraireArchivage->Caption(), u"03h00");
  EXPECT_EQ(f.PanelNbArchivesConservees->Caption(), u"7");
  EXPECT_EQ(f.EditRepertoireArchivage->Text(), u"/srv/archives");
  EXPECT_EQ(f.LabelRepertoireDestinationArch->Caption(), u"Répertoire de destination :");
  EXPECT_FALSE(f.FBoutonReinitaliserArchive->Visible());
  EXPECT_TRUE(f.CBActiverDesactiverSauvegarde->Visible() && f.CBActiverDesactiverSauvegarde->Checked());
  EXPECT_EQ(f.PanelSauvegarde->Caption(), u"");
  EXPECT_FALSE(f.LabelPasDeBase->Visible());

  // The first choice: every hour, 24 backups; the last: once a day.
  LignesPair("archivage");
  f.ComboBoxFrequenceSauvegardes->SetFocus();
  SimulerTouche(VK_HOME);
  TraiterEvenements();
  EXPECT_EQ(LignePair("archivage ModifierParametresSauvegarde"), "archivage ModifierParametresSauvegarde 24 1");
  EXPECT_EQ(f.ComboBoxFrequenceSauvegardes->Text(), u"Toutes les heures");
  EXPECT_EQ(f.LabelFreq->Caption(), u"(soit 24 sauvegardes)");
  SimulerTouche(VK_END);
  TraiterEvenements();
  EXPECT_EQ(LignePair("archivage ModifierParametresSauvegarde"), "archivage ModifierParametresSauvegarde 1 1");
  EXPECT_EQ(f.ComboBoxFrequenceSauvegardes->Text(), u"Toutes les 24 heures");
  EXPECT_EQ(f.LabelFreq->Caption(), u"(soit 1 sauvegarde)");
}

TEST_F(SauvegardesEtArchives, TheNumberOfArchivesIsOneToAHundredAndTheArchiveTimeSchedulesTheNextOne) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  MontrerOnglet();
  TFrameOVGestionArchivageSauvegardeAS& f = *Frame;
  LignesPair("archivage");
  const String refus = u"Valeur invalide : vous devez saisir une valeur comprise entre 1 et 100.";
  for (const char16_t* texte : {u"0", u"101", u"250"}) {
    SaisirDansChampOuvertSauvegarde(texte);
    Cliquer(*f.PanelNbArchivesConservees);
    ASSERT_FALSE(TextesMessages().empty()) << UTF8Encode(texte);
    EXPECT_EQ(TextesMessages().back(), refus);
    EXPECT_EQ(f.PanelNbArchivesConservees->Caption(), u"7");
  }
  EXPECT_TRUE(LignesPair("archivage ModifierParametresArchivage").empty());
  SaisirDansChampOuvertSauvegarde(u"100");
  Cliquer(*f.PanelNbArchivesConservees);
  EXPECT_EQ(LignePair("archivage ModifierParametresArchivage").substr(0, 46),
            "archivage ModifierParametresArchivage /srv/arc");
  EXPECT_EQ(f.PanelNbArchivesConservees->Caption(), u"100");

  // 08h30 is past at 10:00: the next archive is tomorrow; 23h15 is still to come today.
  SaisirDansChampOuvertSauvegarde(u"08h30");
  Cliquer(*f.PanelHoraireArchivage);
  EXPECT_EQ(LignePair("archivage ModifierParametresArchivage"),
            "archivage ModifierParametresArchivage /srv/archives 100 2026-03-03 08:30 1000");
  EXPECT_EQ(f.PanelHoraireArchivage->Caption(), u"08h30");
  SaisirDansChampOuvertSauvegarde(u"23h15");
  Cliquer(*f.PanelHoraireArchivage);
  EXPECT_EQ(LignePair("archivage ModifierParametresArchivage"),
            "archivage ModifierParametresArchivage /srv/archives 100 2026-03-02 23:15 1000");
}

TEST_F(SauvegardesEtArchives, ARefusedActivationShowsTheServersValueAndAFolderOutOfReachIsSaid) {
  ASSERT_NO_FATAL_FAILURE(Demarrer("refus-activation,archives-inaccessibles"));
  MontrerOnglet();
  TFrameOVGestionArchivageSauvegardeAS& f = *Frame;
  EXPECT_EQ(f.LabelRepertoireDestinationArch->Caption(), u"Répertoire de destination non accessible");
  EXPECT_EQ(f.LabelRepertoireDestinationArch->Font().Color(), clRed);
  EXPECT_TRUE(f.LabelRepertoireDestinationArch->Font().Style().Contient(fsBold));
  EXPECT_TRUE(f.FBoutonReinitaliserArchive->Visible());
  EXPECT_EQ(f.LabelRepertoireDestinationSauv->Caption(), u"Répertoire de destination :");
  EXPECT_FALSE(f.FBoutonReinitSauvegarde->Visible());

  LignesPair("archivage");
  ASSERT_TRUE(f.CBActiverDesactiverSauvegarde->Checked());
  Cliquer(*f.CBActiverDesactiverSauvegarde);
  EXPECT_EQ(LignePair("archivage ModifierParametresSauvegarde"), "archivage ModifierParametresSauvegarde 4 0");
  ASSERT_FALSE(TextesMessages().empty());
  EXPECT_EQ(TextesMessages().back(), u"La sauvegarde automatique ne peut pas être changée.");
  EXPECT_TRUE(f.CBActiverDesactiverSauvegarde->Checked());
  // The refresh wrote nothing back.
  EXPECT_TRUE(LignesPair("archivage ModifierParametres").empty());

  // The reset of the unreachable folder, then its check.
  Cliquer(*f.FBoutonReinitaliserArchive);
  EXPECT_EQ(LignePair("archivage InitialiserArchivage"), "archivage InitialiserArchivage 1");
  EXPECT_EQ(LignePair("archivage VerifierRepertoireArchivage"), "archivage VerifierRepertoireArchivage");
}

// ---- The pictures on a real X server

class SauvegardesEtArchivesSousXvfb : public SauvegardesEtArchives {};

TEST_F(SauvegardesEtArchivesSousXvfb, TheListAndTheTab) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  ASSERT_NO_FATAL_FAILURE(Demarrer("desordre"));
  OuvrirListe([&](TFicheListeSauvegardesEtArchivesAS& AFiche) {
    AFiche.SetLeft(0);
    AFiche.SetTop(0);
    EXPECT_TRUE(AttendreFenetreActive(AFiche)) << "la liste n'a été ni exposée ni activée en 10 s";
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(AFiche), "sauvegardes"));
    AFiche.Close();
  });
  MontrerOnglet();
  ASSERT_TRUE(AttendreFenetreActive(*Forme)) << "l'onglet n'a été ni exposé ni activé en 10 s";
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*Forme), "sauvegarde-archivage"));
}

TEST(SauvegardesEtArchivesXvfb, UnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("SauvegardesEtArchivesSousXvfb.*", 180000);
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv

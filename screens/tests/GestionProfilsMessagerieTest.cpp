// The mail profiles window against the fake data server run as its own process: the profiles by
// name, created and renamed in place (a name already used refused), the settings of the selected
// profile kept in it, nothing sent before Valider and, on Valider, the deletions then the creations
// and changes, with the failures reported together.
#include <gtest/gtest.h>

#include "administration/DeclarerClassesAdministration.h"
#include "administration/extensions/ServiceProfilsMessagerie.h"
#include "administration/serveurs/tests/ServeurAnonymeEssai.h"
#include "comm/DeclarerClassesComm.h"
#include "comm/channels/AdresseSocket.h"
#include "comm/interlocutor/DescriptionApplication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/tests/essai/ServicesServeurDonneesEssai.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/object/InterfaceExtensible.h"
#include "lists/panel/KBSkinListe.h"
#include "mail/DeclarerClassesMail.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/win/GestionnaireServices.h"
#include "screens/parametres/FicheGestionProfilsMessagerie.h"
#include "screens/parametres/FrameParametresMessagerie.h"
#include "screens/tests/EcransEssai.h"
#include "shell/DeclarerClassesApplication.h"
#include "shell/noyau/tests/EssaiApplication.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/FauxServeurDonneesEssai.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/I_Saisies.h"
#include "users/DeclarerClassesUtilisateurs.h"

namespace orv {
namespace {

class GestionProfilsMessagerie : public test::EcransEssai {
protected:
  GestionProfilsMessagerie() {
    DeclarerClassesFondation();
    DeclarerClassesSysteme();
    DeclarerClassesComm();
    DeclarerClassesApplication();
    DeclarerClassesBaseDonnees();
    DeclarerClassesUtilisateurs();
    DeclarerClassesMail();
    DeclarerClassesAdministration();
    test::DeclarerServicesServeurDonneesEssai();
    TServicesApplication::SetBouclePrincipaleEnCours(true);
  }
  ~GestionProfilsMessagerie() override {
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
    BoucleEssais().SupprimerMinuterie(FGarde);
    TSingletonDictionnaireExtensions::SupprimerExtension(IAttente::IID);
    FFiche.reset();
    FService = nullptr;
    if (FServeur) LibererEntite(FServeur);
    test::TournerBoucleJusqua(
        BoucleEssais(), [] { return false; }, 20);
    if (FPair) FPair->Arreter();
    FGestion->Terminer();
    TServicesApplication::SetBouclePrincipaleEnCours(false);
  }

  // The fake server with its two profiles ("Collège" P1, "Lycée" P2), AEchecs the identifiers whose
  // changes fail, and an entity connected to it.
  void Demarrer(const std::string& AEchecs = {}) {
    std::vector<std::string> options{"--profils", "1"};
    if (!AEchecs.empty()) options.insert(options.end(), {"--profils-echecs", AEchecs});
    int port = 0;
    ASSERT_NO_FATAL_FAILURE(test::DemarrerFauxServeurDonnees(FPair, port, FBase.Chemin(), options));
    FInformation = Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees,
                                                  TypeVersion{2026, 1, 0, 5}, 1, FRANCE, 0);
    FServeur = CreerPossede<test::TServeurAnonymeEssai>(
        Ref<IFabriqueConnecteursServicesCommunication>(
            Creer<TFabriqueConnecteursClientsSockets>(
                AdresseSocketDeTexte(kFamilleIPv4, u"127.0.0.1:" + IntToStr(static_cast<int64_t>(port))))
                .get()),
        0, u"{4B7C2E19-6D3A-4F85-B210-9E8D7C6B5A41}", FVerrou, FGestion, FInformation, nullptr, false, u"IconeServeur",
        u"IconeServeur64", GAI_ServeurDonnees, FAttente, DescriptionApplicationConsole(*FInformation),
        test::HorlogeEssai, &FServices);
    ASSERT_TRUE(test::TournerBoucleJusqua(
        BoucleEssais(), [&] { return FServeur->InterlocuteurServeur() != nullptr; }, 20000));
    ChiffrerCanal(FServeur->InterlocuteurServeur(), TBytes{'c', 'l', 'e', ' ', 'd', 'u', ' ', 'p', 'o', 's', 't', 'e'});
    bool cle = false;
    for (int i = 0; i < 200 && !cle; ++i) {
      const std::string ligne = FPair->LireLigne(5000);
      if (ligne.empty()) break;
      cle = ligne.rfind("cle", 0) == 0;
    }
    ASSERT_TRUE(cle);
    Ref<test::IServiceEditionServeurEssai> edition;
    ASSERT_TRUE(FServeur->TryGetServiceType(edition));
    const Guid session = edition->OuvrirSession();
    ASSERT_TRUE(FServeur->GestionSessions()->CreerSessionClientExecutable(
        PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1}, u"poste", true, Guid(), true, session,
        Guid::Litteral("{3C1D0E2F-2222-3333-4444-555566667779}"), Guid(), nullptr, 0, TypeStatutConnexion{}, 0,
        kIdentAdminServeurAnonyme, 0, 0, true, 0));
    FService = ServiceProfilsMessagerie(*FServeur);
    ASSERT_TRUE(FService);
  }

  // The window, shown (not modally), with the server's profiles.
  void Ouvrir() {
    FFiche = std::make_unique<TFicheGestionProfilsMessagerie>(nullptr, FInformation, nullptr, FAttente);
    for (const TypeProfilMessagerie& profil : FService->RecupererListe()) FFiche->AjouterProfilLu(profil);
    FFiche->SetLeft(0);
    FFiche->SetTop(0);
    FFiche->Show();
    TraiterEvenements();
  }

  // The peer's "profils" lines written so far.
  std::vector<std::string> Appels() {
    std::vector<std::string> lignes;
    for (std::string ligne = FPair->LireLigne(300); !ligne.empty(); ligne = FPair->LireLigne(300))
      if (ligne.rfind("profils ", 0) == 0) lignes.push_back(ligne.substr(8));
    return lignes;
  }

  // The names the list shows, top to bottom.
  std::vector<String> Noms() {
    std::vector<String> noms;
    const int32_t lignes = FFiche->ListeProfils->Liste().RowCount();
    for (int32_t ligne = 2; ligne < lignes; ++ligne)
      noms.push_back(FFiche->Table().LireArticle(FFiche->NumeroDeLigne(ligne)).Profil.Nom);
    return noms;
  }

  TPoint MilieuLigne(int32_t ARow) {
    const TRect r = FFiche->ListeProfils->Liste().CellRect(0, ARow, false);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }

  // A click a second after the last one: a second click on the same row within the double-click
  // time would start its renaming instead.
  void Selectionner(int32_t ARow) {
    AvancerTemps(1000);
    SimulerClic(FFiche->ListeProfils->Liste(), MilieuLigne(ARow));
    TraiterEvenements();
  }

  // Starts the in-place entry of grid row ARow (1: the creation row) and types ATexte then Return.
  void Nommer(int32_t ARow, StringView ATexte) {
    const auto texte = std::make_shared<const String>(ATexte);
    BoucleEssais().Poster([texte] { EtapeSaisie(texte, 0); });
    FFiche->NommerProfil(ARow);
    TraiterEvenements();
  }
  static void EtapeSaisie(const std::shared_ptr<const String>& ATexte, int AEssais) {
    IControleDynamiqueSaisie* editeur = TSingletonGestionSaisies::ControleDynamiqueSaisie();
    auto* champ = editeur ? dynamic_cast<TCustomEdit*>(editeur->GetHandle()) : nullptr;
    if (!champ) {
      if (AEssais < 200) BoucleEssais().Poster([=] { EtapeSaisie(ATexte, AEssais + 1); });
      return;
    }
    champ->SelectAll();
    SimulerCaracteres(*ATexte);
    SimulerTouche(VK_RETURN);
  }

  test::DossierTemporaire FBase;
  Ref<IAttente> FAttente{Creer<TAttenteApplicationVcl>(true, BoucleEssais()).get()};
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<test::TVerrouServeurEssai> FVerrou = Creer<test::TVerrouServeurEssai>();
  TGestionnaireServicesFactice FServices;
  Ref<IInformationApplication> FInformation;
  std::unique_ptr<test::ProcessusExterne> FPair;
  std::unique_ptr<test::TServeurAnonymeEssai> FServeur;
  Ref<IServiceProfilsMessagerie> FService;
  std::unique_ptr<TFicheGestionProfilsMessagerie> FFiche;
  // A field a fault left open is cancelled rather than hanging the program.
  TBoucleMessages::IdMinuterie FGarde = BoucleEssais().AjouterMinuterie(
      20000, [] { TSingletonGestionSaisies::SortirSiEnSaisie(true); }, true);
};

TEST_F(GestionProfilsMessagerie, TheProfilesComeByNameAndTheSelectedOneShowsItsSettings) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  Ouvrir();
  EXPECT_EQ(Appels(), (std::vector<std::string>{"RecupererListe"}));
  EXPECT_EQ(FFiche->Caption(), u"Gestion des profils d'envoi d'e-mails");
  EXPECT_EQ(Noms(), (std::vector<String>{u"Collège", u"Lycée"}));
  EXPECT_FALSE(FFiche->FrameSmtp->Visible());
  // The list fills its panel (less its border) and its column the list.
  TKBSkinListe& liste = *FFiche->ListeProfils;
  EXPECT_EQ(liste.Width(), FFiche->PanelListe->Width() - 10);
  EXPECT_EQ(liste.Liste().GetLargeurColonneAffichee(0), liste.Width() - liste.LargeurHorsCellules());
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*FFiche), "profils-messagerie-vide"));

  Selectionner(3);
  ASSERT_TRUE(FFiche->FrameSmtp->Visible());
  EXPECT_EQ(FFiche->FrameSmtp->EditSmtp->Text(), u"smtp.lycee.fr");
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*FFiche), "profils-messagerie-lycee"));
}

TEST_F(GestionProfilsMessagerie, ChangesStayInTheWindowUntilValiderAndAreSentOnce) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  Ouvrir();
  Appels();

  // A creation named in place goes in name order and is selected; an empty name creates nothing.
  Nommer(1, u"Académie");
  Nommer(1, u"");
  EXPECT_EQ(Noms(), (std::vector<String>{u"Académie", u"Collège", u"Lycée"}));
  ASSERT_TRUE(FFiche->FrameSmtp->Visible());
  // A new profile has no port yet: the frame offers the usual one.
  EXPECT_EQ(FFiche->FrameSmtp->EditPortSmtp->Value(), 587);
  // Its settings typed in the frame stay in it when another profile is selected.
  FFiche->FrameSmtp->EditSmtp->SetText(u"smtp.academie.fr");
  Selectionner(3);
  EXPECT_EQ(FFiche->FrameSmtp->EditSmtp->Text(), u"smtp.college.fr");
  Selectionner(2);
  EXPECT_EQ(FFiche->FrameSmtp->EditSmtp->Text(), u"smtp.academie.fr");
  // Renamed after its creation: still one creation. A name already used is refused, the row keeps
  // its name.
  Nommer(2, u"Rectorat");
  Nommer(4, u"Lycée");
  EXPECT_EQ(TextesMessages(), (std::vector<String>{u"Un profil d'envoi d'e-mails existe déjà avec ce nom"}));
  EXPECT_EQ(Noms(), (std::vector<String>{u"Collège", u"Lycée", u"Rectorat"}));
  // A profile created then deleted never reaches the server; a read one deleted does.
  Nommer(1, u"Brouillon");
  Selectionner(2);
  FFiche->SurSuppression();
  Selectionner(3);
  FFiche->SurSuppression();
  EXPECT_EQ(Noms(), (std::vector<String>{u"Collège", u"Rectorat"}));
  // The settings of the selected profile changed just before Valider are kept without a click.
  Selectionner(2);
  FFiche->FrameSmtp->EditSmtp->SetText(u"smtp2.college.fr");
  EXPECT_EQ(Appels(), std::vector<std::string>{});

  SimulerClic(*FFiche->BtnValider, TPoint{10, 10});
  EXPECT_EQ(FFiche->ModalResult(), mrOk);
  EXPECT_EQ(FFiche->EnvoyerModifications(*FService), u"");
  const std::vector<std::string> appels = Appels();
  ASSERT_EQ(appels.size(), 3u);
  EXPECT_EQ(appels[0], "SupprimerProfil P2");
  EXPECT_EQ(appels[1], "ModifierProfil P1 Collège smtp2.college.fr:587");
  EXPECT_EQ(appels[2], "AjouterProfil Rectorat smtp.academie.fr:587");
}

TEST_F(GestionProfilsMessagerie, FailuresAreCountedTheFirstFailedDeletionStoppingTheOthers) {
  ASSERT_NO_FATAL_FAILURE(Demarrer("P1,P2"));
  // Cancelled: nothing is sent.
  test::QuandModale([](TCustomForm& AFiche) {
    auto& fiche = dynamic_cast<TFicheGestionProfilsMessagerie&>(AFiche);
    fiche.ListeProfils->SelectionnerLigne(1);
    fiche.SurSuppression();
    SimulerClic(*fiche.BtnAnnuler, TPoint{10, 10});
  });
  TFicheGestionProfilsMessagerie::Executer(FInformation, nullptr, FAttente, FService);
  EXPECT_EQ(Appels(), (std::vector<std::string>{"RecupererListe"}));

  test::QuandModale([this](TCustomForm& AFiche) {
    auto& fiche = dynamic_cast<TFicheGestionProfilsMessagerie&>(AFiche);
    for (int i = 0; i < 2; ++i) {
      fiche.ListeProfils->SelectionnerLigne(1);
      fiche.SurSuppression();
    }
    (void)this;
    SimulerClic(*fiche.BtnValider, TPoint{10, 10});
  });
  TFicheGestionProfilsMessagerie::Executer(FInformation, nullptr, FAttente, FService);
  EXPECT_EQ(Appels(), (std::vector<std::string>{"RecupererListe", "SupprimerProfil P1"}));
  EXPECT_EQ(TextesMessages(), (std::vector<String>{u"1 échec(s)\r\nProfil P1 verrouillé"}));
}

TEST_F(GestionProfilsMessagerie, NothingHappensWithoutAService) {
  test::QuandModale([](TCustomForm&) { ADD_FAILURE() << "no window without a service"; });
  TFicheGestionProfilsMessagerie::Executer(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace orv

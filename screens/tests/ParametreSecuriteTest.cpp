// A server's client/server security settings screen against the fake data server run as its own
// process: loading sends nothing back and shows the server's verdict, a click on "Contrôler toutes
// les adresses" sends every setting in the server's order with the bits no box shows kept, the
// slider's first position, the lists of the mode, the application panels of a data server, and a
// level the server refuses (its message, then the server's values shown again).
#include <gtest/gtest.h>

#include <span>

#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/FrameCP_ParametreSecuriteClientServeur.h"
#include "screens/parametres/FrameJournalEvenements.h"
#include "screens/tests/ImagesJournalEvenementsEssai.h"
#include "screens/tests/ServeurSecuriteEssai.h"
#include "system/environnement/InformationApplication.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

namespace {

// Each test starts the fake server and the screen through Ouvrir, acts on the controls through
// FFrame, then compares the requests the server noted with the ones expected. LignesPair hands
// over only what came since the previous reading, so a test that wants the effect of one gesture
// reads the list once beforehand and drops the result.
class ParametreSecurite : public test::ServeurSecuriteEssai {
protected:
  // The journal's images are declared as resources of this module before any test builds the frame
  // that contains the journal.
  ParametreSecurite() { DeclarerRessourcesModule(HInstance(), ImagesJournalEvenementsEssai()); }
  ~ParametreSecurite() override {
    // FFiche is still null when the server did not start, because Ouvrir then returns before
    // creating the form.
    if (FFiche) FFiche->Hide();
  }

  // A fatal failure in here leaves only this method, with FFrame still null, so callers wrap the
  // call in ASSERT_NO_FATAL_FAILURE before they touch the frame.
  void Ouvrir(std::vector<std::string> AOptions) {
    ASSERT_NO_FATAL_FAILURE(Demarrer(std::move(AOptions)));
    // Drops the requests made while the server started; what a test reads next comes from the
    // loading of the screen alone.
    LignesPair("securite");
    FFiche = std::make_unique<TKBSkinForm>(nullptr);
    FFiche->SetBounds(0, 0, 940, 600);
    FFrame = &Creer<TFicheParametreSecuriteClientServeur>(*FFiche);
    FFrame->SetParent(FFiche.get());
    FFrame->SetAlign(alClient);
    FFiche->Show();
    const Ref<IInformationApplication> information = Creer<TInformationApplication>(
        true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1, 0, 5}, 1, FRANCE, 0);
    // The three application kinds given here decide which panels show: the loading test finds
    // three visible and the two others hidden.
    FFrame->Initialiser(*FCache, information,
                        TypeGenresApplicationKerbel{GAI_ServeurHttp, GAI_ServiceWeb, GAI_ClientEchangeData},
                        u"MFicheParametresSecurite", false);
    TraiterEvenements();
  }
  // The texts of a list's blocks as it shows them.
  std::vector<String> Blocs(const TKBSkinListe& AListe) const {
    // GenreListe tells which kind of address the list holds at this moment, so the same control
    // gives the controlled addresses in one mode and the forbidden ones in the other. The names
    // come from the frame's data, not from the drawn rows.
    return FFrame->Donnees().Listes[FFrame->GenreListe(AListe)].NomsBlocsIp;
  }

  std::unique_ptr<TKBSkinForm> FFiche;
  // A plain pointer that does not own the frame; null until Ouvrir has started the server.
  TFicheParametreSecuriteClientServeur* FFrame = nullptr;
};

TEST_F(ParametreSecurite, LoadingSendsNothingAndShowsTheServersSettingsAndVerdict) {
  ASSERT_NO_FATAL_FAILURE(
      Ouvrir({"--securite", "1", "--securite-interdiction", "0x10A", "--securite-incoherente", "1"}));
  // Filling the boxes and the slider must not be taken for edits by the user: a single setter in
  // this list would mean that loading wrote back to the server.
  EXPECT_EQ(LignesPair("securite"), (std::vector<std::string>{"securite GetParametres"}));
  TFicheParametreSecuriteClientServeur& f = *FFrame;
  EXPECT_EQ(f.TrackBarNiveauSecurite->Position(), 2);
  EXPECT_EQ(f.LabelTitreTexteNiveauSecurite->Caption(), u"Niveau faible");
  EXPECT_TRUE(f.LabelTexteNiveauFaible->Font().Style().Contient(fsBold));
  EXPECT_TRUE(f.LabelAvertissementParametresIncoherents->Visible());
  EXPECT_EQ(f.LabelAvertissementParametresIncoherents->Caption(),
            u"Attention ! Aucun client ne pourra se connecter avec ces paramètres.");
  EXPECT_TRUE(f.RadioButtonInterdireParDefaut->Checked());
  EXPECT_TRUE(f.CheckBoxAdresseApplication->Checked());
  EXPECT_TRUE(f.CasesInterdiction[ciEchangeDataInterdireClient]->Checked()) << "bit 0x100";
  EXPECT_FALSE(f.CasesInterdiction[ciPointNetInterdireClient]->Checked());
  EXPECT_EQ(f.LabelAdressesControlees->Caption(), u"Adresses contrôlées");
  // A data server: the .net, web service and data exchange panels, a third each of the box.
  EXPECT_FALSE(f.PanelServeur->Visible() || f.PanelRelais->Visible());
  // The division is between integers, as in the layout it checks: a client height of 201 gives 181
  // / 3 = 60, and the remaining pixel goes to no panel.
  const int hauteur = (f.GroupBoxAdresseApplications->ClientHeight() - 20) / 3;
  for (TKBSkinPanel* panneau : {f.PanelServeurHttp, f.PanelServiceWeb, f.PanelEchangeData}) {
    EXPECT_TRUE(panneau->Visible());
    EXPECT_EQ(panneau->Height(), hauteur);
  }
  EXPECT_EQ(f.LabelAutoriserPointNet->Caption(), u"Connecter Orvalis.net uniquement depuis :");
  // The journal asks for the security events only: no category column.
  EXPECT_EQ(f.FrameJournal->ListeEvenements->Liste().InfoColonneParNom(u"colCategorie"), nullptr);
}

TEST_F(ParametreSecurite, ControllingEveryAddressSendsEverySettingInOrderAndShowsTheForbiddenAddresses) {
  // 0x10A is 0x100 + 0x8 + 0x2, or 256 + 8 + 2 = 266, the decimal form in which
  // SetInterdictionApplication has to carry it back.
  ASSERT_NO_FATAL_FAILURE(Ouvrir({"--securite", "1", "--securite-interdiction", "0x10A"}));
  LignesPair("securite");
  TFicheParametreSecuriteClientServeur& f = *FFrame;
  EXPECT_TRUE(Blocs(*f.ListeAdressesControleesOuInterditesClient).empty()) << "no controlled address";
  SimulerClic(*f.RadioButtonControlerParDefaut, TPoint{6, 8});
  TraiterEvenements();
  // One click sends all four setters, not only the one that changed. Comparing whole vectors
  // checks the order and also that nothing else was sent.
  EXPECT_EQ(LignesPair("securite"), (std::vector<std::string>{
                                        "securite SetBlocsIpBlacklistage 0 0 1 1 0 0 0 0 0",
                                        "securite SetNiveauSecurite 2",
                                        "securite SetOptionsSecurite 1 1",
                                        "securite SetInterdictionApplication 266",
                                        "securite GetParametres",
                                        "securite GetListePostesConnectes",
                                        "securite GetDatesSaturation",
                                    }))
      << "bit 0x2, which no box shows, is kept; then the cache is read again";
  EXPECT_EQ(f.LabelAdressesControlees->Caption(), u"Adresses interdites");
  EXPECT_EQ(f.LabelInfoControlees->Caption(), u"Elles ne peuvent jamais se connecter");
  EXPECT_EQ(f.GenreListe(*f.ListeAdressesControleesOuInterditesClient), ParametreSecurite_AdresseInterdite);
  EXPECT_EQ(Blocs(*f.ListeAdressesControleesOuInterditesClient), (std::vector<String>{u"10.9.0.0/16"}));
  // A single block gives three rows here, so the row count is not the number of blocks.
  EXPECT_EQ(f.ListeAdressesControleesOuInterditesClient->Liste().RowCount(), 3);
  // The reference image depends on the 940 by 600 bounds set in Ouvrir; changing them means a new
  // image.
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*FFiche), "securite-client-serveur"));

  // Unchecking the filtering disables the application lists and boxes, which are still sent.
  SimulerClic(*f.CheckBoxAdresseApplication, TPoint{6, 8});
  TraiterEvenements();
  EXPECT_FALSE(f.ListeIPServiceWebAutorisees->Enabled() ||
               f.CasesInterdiction[ciEchangeDataInterdireClient]->Enabled());
  const std::vector<std::string> lignes = LignesPair("securite");
  // Fatal on purpose, since lignes[3] would be read past the end of a shorter list. The indexes
  // below rely on the sending order: blocks, level, options, then application bits.
  ASSERT_GE(lignes.size(), 4u);
  EXPECT_EQ(lignes[2], "securite SetOptionsSecurite 0 1");
  EXPECT_EQ(lignes[3], "securite SetInterdictionApplication 266");
}

TEST_F(ParametreSecurite, TheSlidersFirstPositionIsRedAndSentAndARefusedLevelIsShownThenReadAgain) {
  // This server refuses level 4 and no other, so the first key press below succeeds and the second
  // one fails.
  ASSERT_NO_FATAL_FAILURE(Ouvrir({"--securite", "1", "--securite-refus-niveau", "4"}));
  LignesPair("securite");
  TFicheParametreSecuriteClientServeur& f = *FFrame;
  // SimulerTouche is given no control, so the slider must hold the focus before the keys are sent.
  f.TrackBarNiveauSecurite->SetFocus();
  SimulerTouche(VK_HOME);
  TraiterEvenements();
  EXPECT_EQ(f.TrackBarNiveauSecurite->Position(), 1);
  EXPECT_EQ(f.LabelTitreTexteNiveauSecurite->Caption(), u"Désactivé");
  EXPECT_EQ(f.LabelTexteNiveauDesactive->Font().Color(), TColor(0x0000FF));
  EXPECT_EQ(f.LabelLimitationDuNombreDeTentative->Caption(),
            u"- Aucune protection contre les tentatives de saturation UDP du serveur (dénis de service)");
  EXPECT_EQ(LignePair("securite SetNiveauSecurite"), "securite SetNiveauSecurite 1");

  // End moves the slider from 1 to 4. The request does leave, the server answers with a refusal,
  // and the screen goes back to 1, the last level accepted.
  SimulerTouche(VK_END);
  TraiterEvenements();
  EXPECT_EQ(LignePair("securite SetNiveauSecurite"), "securite SetNiveauSecurite 4");
  EXPECT_EQ(TextesMessages(), (std::vector<String>{u"Niveau de sécurité refusé"}));
  EXPECT_EQ(f.TrackBarNiveauSecurite->Position(), 1) << "what the server kept";
  EXPECT_EQ(f.LabelTexteNiveauDesactive->Font().Color(), TColor(0x0000FF));
  EXPECT_TRUE(f.LabelTexteNiveauDesactive->Font().Style().Contient(fsBold));
}

TEST_F(ParametreSecurite, TheConnectionsTabShowsTheServersWorkstationsAndHidesTheLevel) {
  ASSERT_NO_FATAL_FAILURE(Ouvrir({"--securite", "1"}));
  TFicheParametreSecuriteClientServeur& f = *FFrame;
  f.PageControlSecurite->SetActivePage(f.TabSheetVoirLesConnexions);
  // Setting the active page from code does not raise the change event in the VCL, so the test
  // calls the handler itself, here and on the way back.
  f.PageControlSecuriteChange();
  EXPECT_FALSE(f.GroupBoxNiveauSecurite->Visible());
  // Read before any event is processed: the handler must have filled the panel by the time it
  // returns.
  EXPECT_EQ(f.PanneauControle->NombrePostes(), 1);
  TraiterEvenements();
  f.PageControlSecurite->SetActivePage(f.TabSheetTouteConnexion);
  f.PageControlSecuriteChange();
  EXPECT_TRUE(f.GroupBoxNiveauSecurite->Visible());
}

}  // namespace
}  // namespace orv

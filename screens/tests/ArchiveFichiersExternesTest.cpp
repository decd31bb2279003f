// The confirmation of an archive made from another machine and the choice of the external files
// and of the file made on this workstation: the boxes named after their kinds (two share a label),
// the default place, the empty offer that goes straight to the save dialog, a file of a mounted
// share in its network form, and an archive made on the fake data server through this window.
#include "screens/serveurs/EcrConfArchiveEtCompacter.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/vcl/FileDialog.h"
#include "platform/vcl/essais/Simulation.h"
#include "screens/serveurs/FichiersExternesArchive.h"
#include "screens/tests/ServeurFichierBaseEssai.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/messages/KBMessagesNCheckBox.h"

namespace orv {
namespace {

class ArchiveFichiersExternes : public test::EcransEssai {};

TEST_F(ArchiveFichiersExternes, KindsSharingALabelKeepTheirOwnBoxesAndTheWorkstationIsTheDefault) {
  TFicheOVParametresArchiveEtCompacter vide(nullptr);
  const int petite = vide.ClientHeight();
  vide.DefinirFichiersAnnexes({});
  EXPECT_EQ(vide.ClientHeight(), petite);
  EXPECT_FALSE(vide.PanelParametres->Visible());
  EXPECT_FALSE(vide.SurServeur());
  EXPECT_TRUE(vide.FichiersAnnexesChoisis().EstVide());

  TFicheOVParametresArchiveEtCompacter fiche(nullptr);
  fiche.DefinirFichiersAnnexes({FAA_LettresTypes, FAA_ModelesDocuments, FAA_CourriersArchives});
  EXPECT_GT(fiche.ClientHeight(), petite);
  ASSERT_NE(fiche.CaseFichier(FAA_LettresTypes), nullptr);
  ASSERT_NE(fiche.CaseFichier(FAA_ModelesDocuments), nullptr);
  EXPECT_EQ(fiche.CaseFichier(FAA_Photos), nullptr);
  EXPECT_EQ(fiche.CaseFichier(FAA_LettresTypes)->Caption(), u"Modèles de documents");
  EXPECT_EQ(fiche.CaseFichier(FAA_ModelesDocuments)->Caption(), u"Modèles de documents");
  EXPECT_EQ(fiche.CaseFichier(FAA_CourriersArchives)->Caption(), u"");
  fiche.CaseFichier(FAA_ModelesDocuments)->SetChecked(true);
  EXPECT_EQ(fiche.FichiersAnnexesChoisis(), TypeFichiersAnnexesArchives{FAA_ModelesDocuments});
  fiche.RBServeur->SetChecked(true);
  EXPECT_TRUE(fiche.SurServeur());
}

TEST_F(ArchiveFichiersExternes, TheBoxOfFilesThenTheSaveDialog) {
  test::DossierTemporaire dossier;
  const String racine(dossier.Chemin().u16string());
  // A share mounted under the folder: the file chosen there is given in its network form.
  const String montages = racine + u"/mounts";
  std::ofstream(dossier.Chemin() / "mounts")
      << "//srv/partage " << dossier.Chemin().string() << "/reseau cifs rw 0 0\n";
  int demandes = 0;
  const auto repondre = [&] {
    RepondreDialogueFichiers([&](const TDemandeDialogueFichiers& ADemande) {
      ++demandes;
      EXPECT_TRUE(ADemande.Enregistrement);
      TReponseDialogueFichiers r;
      r.Confirme = true;
      r.Chemins = {racine + u"/reseau/bases/lycee.zip"};
      return r;
    });
  };
  repondre();
  const TypeDefinitionsFiltre filtres =
      TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(u"Fichiers archives", u".zip")}, false);
  // Nothing to offer: straight to the save dialog, the choice left as it was.
  String fichier = u"lycee.zip";
  TypeFichiersAnnexesArchives choisis{FAA_QCM};
  ASSERT_TRUE(ChoisirFichiersExternesEtDestination(fichier, {}, choisis, filtres, u".zip", racine, u"",
                                                   {ofOverwritePrompt}, nullptr, montages));
  EXPECT_EQ(demandes, 1);
  EXPECT_EQ(choisis, TypeFichiersAnnexesArchives{FAA_QCM});
  EXPECT_EQ(fichier, u"\\\\srv\\partage\\bases\\lycee.zip");

  // Two boxes of one label, read apart; the box cancelled gives false without the dialog.
  repondre();
  test::QuandModale([](TCustomForm& ABoite) {
    auto& boite = dynamic_cast<TKBConfirmationNCheckBox&>(ABoite);
    EXPECT_EQ(boite.GetTexteQuestion(), u"Ajouter à l'archive les fichiers externes suivants :");
    boite.SetCheckBoxChecked(u"FAA_LettresTypes", true);
    SimulerClic(*boite.Bouton(KBBOK), TPoint{5, 5});
  });
  ASSERT_TRUE(ChoisirFichiersExternesEtDestination(fichier, {FAA_LettresTypes, FAA_ModelesDocuments}, choisis, filtres,
                                                   u".zip", racine, u"", {}, nullptr, montages));
  EXPECT_EQ(choisis, TypeFichiersAnnexesArchives{FAA_LettresTypes});
  EXPECT_EQ(demandes, 2);
  test::QuandModale([](TCustomForm& ABoite) {
    SimulerClic(*dynamic_cast<TKBConfirmationNCheckBox&>(ABoite).Bouton(KBBCancel), TPoint{5, 5});
  });
  EXPECT_FALSE(ChoisirFichiersExternesEtDestination(fichier, {FAA_Photos}, choisis, filtres, u".zip", racine, u"", {},
                                                    nullptr, montages));
  EXPECT_EQ(choisis, TypeFichiersAnnexesArchives{FAA_LettresTypes});
  EXPECT_EQ(demandes, 2);
  RepondreDialogueFichiers(nullptr);
}

class ArchiveServeur : public test::ServeurFichierBaseEssai {};

TEST_F(ArchiveServeur, AnArchiveOfARemoteServerIsConfirmedInTheWindowAndMadeOnTheServer) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  EXPECT_NE(dynamic_cast<TFicheParametresArchive*>(FenetreFichierBase<IFicheParametresArchive>().get()), nullptr);
  test::QuandModale([](TCustomForm& AFenetre) {
    auto& fiche = dynamic_cast<TFicheOVParametresArchiveEtCompacter&>(AFenetre);
    EXPECT_EQ(fiche.Caption(), u"Archiver et compacter une base");
    EXPECT_TRUE(fiche.RBAdminServeur->Checked());
    fiche.CaseFichier(FAA_QCM)->SetChecked(true);
    fiche.RBServeur->SetChecked(true);
    SimulerClic(*fiche.OKBtn, TPoint{5, 5});
  });
  FChoix->FReponses = {u"/srv/archives/lycee.zip"};
  FClient->FabriquerArchive(true);
  const std::string ligne = LignePair("fichier FabriquerArchiveBase");
  // QCM (7) chosen, with the files every archive carries.
  EXPECT_NE(ligne.find("[/srv/archives/lycee.zip] 5,6,7,9,10,12,"), std::string::npos) << ligne;
}

}  // namespace
}  // namespace orv

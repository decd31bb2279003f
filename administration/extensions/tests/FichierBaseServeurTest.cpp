// The base-file client against the fake data server over TCP: the server's facts and recent bases
// read through the service, an archive of the remote server made on this workstation from the bytes
// the server sends, the server's save-as request and its refusal without title crossing the wire,
// and a new base whose grid the server cannot give.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "administration/extensions/tests/EssaiFichierBase.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "administration/serveurs/tests/ServeurAnonymeEssai.h"
#include "comm/channels/AdresseSocket.h"
#include "comm/interlocutor/DescriptionApplication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "database/tests/essai/ServicesServeurDonneesEssai.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/win/GestionnaireServices.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/FauxServeurDonneesEssai.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"

namespace orv {
namespace {

using test::gMaintenantEssai;

// The server's file service for the remote choosers: the recording choosers never call it.
using TServiceFichiersDistantsEssai = test::TServiceFichiersInerteEssai;

class TServeurFichierBaseEssai : public test::TServeurAnonymeEssai {
  ORV_CLASSE(TServeurFichierBaseEssai, test::TServeurAnonymeEssai)
public:
  using test::TServeurAnonymeEssai::TServeurAnonymeEssai;
  // The fake server has no file service: the remote choosers get a stand-in.
  bool TryGetService(const Guid& AGuid, Ref<IInterface>& AService) override {
    if (AGuid != IServiceSystemeFichiersADistance::IID)
      return test::TServeurAnonymeEssai::TryGetService(AGuid, AService);
    AService = Ref<IInterface>(FFichiers->CommeIInterface());
    return true;
  }
  Ref<TServiceFichiersDistantsEssai> FFichiers = orv::Creer<TServiceFichiersDistantsEssai>();
};

class FichierBaseServeur : public test::TBoucleTraitementsEssai {
protected:
  FichierBaseServeur() {
    gMaintenantEssai = 100000;
    test::DeclarerServicesServeurDonneesEssai();
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages)));
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IFabriqueChoixFichiersLocaux::IID, IFabriqueChoixFichiersADistance::IID},
        Ref<IInterface>(FChoix->CommeIInterface()));
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IDialogueParametresGrille::IID, IFicheParametresArchive::IID, IDialogueSauvegardeFichiersAnnexes::IID},
        Ref<IInterface>(FFenetres->CommeIInterface()));
  }
  ~FichierBaseServeur() override {
    LibererEntite(FServeur);
    FGestion->Terminer();
    for (const Guid& iid :
         {IFabriqueChoixFichiersLocaux::IID, IFabriqueChoixFichiersADistance::IID, IDialogueParametresGrille::IID,
          IFicheParametresArchive::IID, IDialogueSauvegardeFichiersAnnexes::IID})
      TSingletonDictionnaireExtensions::SupprimerExtension(iid);
    RetirerPileGestionMessageSimple();
  }

  // The fake server with its base-file service on a free port, an entity connected to it and shown,
  // and its base-file client.
  void Demarrer() {
    int port = 0;
    ASSERT_NO_FATAL_FAILURE(
        test::DemarrerFauxServeurDonnees(FPair, port, FDossier.Chemin(), {"--ville", "Lyon", "--fichier-base", "1"}));
    const Ref<IInformationApplication> console = Creer<TInformationApplication>(
        true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1, 0, 5}, 1, FRANCE, 0);
    FServeur = CreerPossede<TServeurFichierBaseEssai>(
        Ref<IFabriqueConnecteursServicesCommunication>(
            Creer<TFabriqueConnecteursClientsSockets>(
                AdresseSocketDeTexte(kFamilleIPv4, u"127.0.0.1:" + IntToStr(static_cast<int64_t>(port))))
                .get()),
        0, u"{8B7A2C10-3D4E-4F50-9A6B-7C8D9E0F1A2B}", FVerrou, FGestion, console, nullptr, false, u"IconeServeur",
        u"IconeServeur64", GAI_ServeurDonnees, FAttente, DescriptionApplicationConsole(*console), test::HorlogeEssai,
        &FServices);
    ASSERT_TRUE(test::TournerBoucleJusqua(
        FBoucleReseau, [&] { return FServeur->InterlocuteurServeur() != nullptr; }, 20000));
    ASSERT_FALSE(FServeur->EstLocal());
    // The channel keyed on both sides and the session the server opened for this connection: what
    // the login gives, which this fake server leaves to its options and its edit service.
    ChiffrerCanal(FServeur->InterlocuteurServeur(), TBytes{'c', 'l', 'e', ' ', 'd', 'u', ' ', 'p', 'o', 's', 't', 'e'});
    ASSERT_EQ(LignePair("cle"), "cle");
    Ref<test::IServiceEditionServeurEssai> edition;
    ASSERT_TRUE(FServeur->TryGetServiceType(edition));
    const Guid session = edition->OuvrirSession();
    ASSERT_TRUE(FServeur->GestionSessions()->CreerSessionClientExecutable(
        PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1}, u"poste", true, Guid(), true, session,
        Guid::Litteral("{1A0B0C0D-1111-2222-3333-444455556666}"), Guid(), nullptr, 0, TypeStatutConnexion{}, 0,
        kIdentAdminServeurAnonyme, 0, 0, true, 0));
    FClient = TGestionASFichierBase::Creer(*FServeur, FFournisseur);
    FServeur->SetControleAffichage(FControle.get());
  }

  // The peer's next line that starts with APrefixe (bounded).
  std::string LignePair(const std::string& APrefixe) {
    for (int i = 0; i < 200; ++i) {
      const std::string ligne = FPair->LireLigne(5000);
      if (ligne.empty()) return {};
      if (ligne.rfind(APrefixe, 0) == 0) return ligne;
    }
    return {};
  }
  std::string FichierServeur() const { return (FDossier.Chemin() / "serveur.essai").string(); }
  static std::string Contenu(const std::filesystem::path& AFichier) {
    std::ifstream flux(AFichier, std::ios::binary);
    return {std::istreambuf_iterator<char>(flux), {}};
  }

  test::DossierTemporaire FDossier;
  test::DossierTemporaire FPoste;
  TBoucleMessages FBoucleReseau{&HorlogeMonotoneMs};
  Ref<IAttente> FAttente{Creer<TAttenteApplicationVcl>(true, FBoucleReseau).get()};
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<test::TVerrouServeurEssai> FVerrou = Creer<test::TVerrouServeurEssai>();
  TGestionnaireServicesFactice FServices;
  Ref<test::TChoixFichiersEssai> FChoix = Creer<test::TChoixFichiersEssai>();
  Ref<test::TFenetresFichierBaseEssai> FFenetres = Creer<test::TFenetresFichierBaseEssai>();
  Ref<test::TFournisseurInfosFichierEssai> FFournisseur = Creer<test::TFournisseurInfosFichierEssai>();
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrYes);
  Ref<TControleAffichageSansFenetre> FControle = Creer<TControleAffichageSansFenetre>();
  std::unique_ptr<test::ProcessusExterne> FPair;
  std::unique_ptr<TServeurFichierBaseEssai> FServeur;
  TGestionASFichierBase* FClient = nullptr;
};

TEST_F(FichierBaseServeur, TheRemoteServersArchiveIsWrittenHereFromTheBytesItSends) {
  Demarrer();
  FClient->Actualiser();
  EXPECT_EQ(UTF8Encode(FClient->InfosBaseChargee().NomFichier), FichierServeur());
  EXPECT_TRUE(FClient->InfosBaseChargee().BaseChargee);
  EXPECT_EQ(FClient->InfosBaseChargee().Version, (TypeVersion{2026, 1, 0, 0}));
  EXPECT_EQ(FClient->GetMaxBasesOuvertesMemorisees(), 9);

  const std::filesystem::path cible = FPoste.Chemin() / "Lycee.zip";
  FFenetres->FChoisisFiche = {FAA_Photos};
  FFenetres->FNomSauvegarde = UTF8ToString(cible.string());
  FClient->FabriquerArchive(true);
  EXPECT_TRUE(FMessages->Appels().empty());
  EXPECT_EQ(LignePair("fichier FabriquerArchiveBase"),
            "fichier FabriquerArchiveBase " + FichierServeur() + " 1 [] 0,5,6,9,10,12, 0");
  const std::string attendu = Contenu(FichierServeur());
  ASSERT_FALSE(attendu.empty());
  EXPECT_EQ(Contenu(cible), attendu);
}

TEST_F(FichierBaseServeur, TheServersRequestsAndRefusalsCrossTheWire) {
  Demarrer();
  // A refusal without title: under "Ouverture impossible", and a refresh all the same.
  EXPECT_FALSE(FClient->OuvrirFichierBase(u"/absent/Lycee.orv"));
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(FMessages->Appels()[0].Titre, u"Ouverture impossible");
  EXPECT_EQ(FMessages->Appels()[0].Texte, u"Le fichier /absent/Lycee.orv n'existe pas.");

  // The save-as request: the server's chooser under its title, then the second load.
  const std::filesystem::path ancienne = FPoste.Chemin() / "Lycee.ancienne";
  std::ofstream(ancienne) << "base";
  const String nouvelle = UTF8ToString((FPoste.Chemin() / "Lycee.orv").string());
  FChoix->FReponses = {nouvelle};
  EXPECT_TRUE(FClient->OuvrirFichierBase(UTF8ToString(ancienne.string())));
  ASSERT_EQ(FChoix->FAppels.size(), 1u);
  EXPECT_FALSE(FChoix->FAppels[0].Local);
  EXPECT_EQ(FChoix->FAppels[0].Titre, u"Choisir un nom");
  EXPECT_EQ(LignePair("fichier ChargerBase " + ancienne.string() + " " + UTF8Encode(nouvelle)),
            "fichier ChargerBase " + ancienne.string() + " " + UTF8Encode(nouvelle) + " 0 0");
  for (int i = 0; i < 100 && FGestion->ExisteTraitementsEnAttente(); ++i) FGestion->ExecuterTraitement(true);
  EXPECT_EQ(FClient->InfosBaseChargee().NomFichier, nouvelle);
  EXPECT_EQ(FClient->GetBaseOuverte(0), nouvelle);

  // A new base: the server cannot give its grid, the dialog gets the usual one.
  FChoix->FReponses = {u"/srv/Nouvelle.orv"};
  FClient->CreerBase();
  EXPECT_EQ(FFenetres->FGrilleRecue.FNombreSemaines, 52u);
  EXPECT_EQ(LignePair("fichier CreerEtChangerDeBaseEnService"),
            "fichier CreerEtChangerDeBaseEnService /srv/Nouvelle.orv 2 10 52");
}

}  // namespace
}  // namespace orv

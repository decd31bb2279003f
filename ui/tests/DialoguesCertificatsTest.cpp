// The console's certificate windows, run through the application service as the screens run them:
// a file of each kind imported into a store of a temporary folder, a wrong pass phrase that imports
// nothing, the choice of a certificate of a store, and the display of one.
#include "ui/dialogs/DialoguesCertificatsConsole.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/text/Hexa.h"
#include "platform/rtl/Encodages.h"
#include "platform/vcl/FileDialog.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "system/crypto/MagasinCertificats.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/FicheAfficherCertificat.h"
#include "ui/dialogs/FicheChoisirCertificat.h"
#include "ui/dialogs/FicheImportCertificats.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/tests/FenetreModaleEssai.h"

namespace orv {
namespace {

// A server's certificate of fixed content (valid from 2026 to 2046, serial 1A2B3C) and its key.
constexpr const char* kCertificatFixe = R"(-----BEGIN CERTIFICATE-----
MIIB5zCCAY2gAwIBAgIDGis8MAoGCCqGSM49BAMCMDYxFjAUBgNVBAMMDVNlcnZl
dXIgRXNzYWkxDzANBgNVBAoMBktlcmJlbDELMAkGA1UEBhMCRlIwHhcNMjYwMTAx
MDAwMDAwWhcNNDYwMTAxMDAwMDAwWjA2MRYwFAYDVQQDDA1TZXJ2ZXVyIEVzc2Fp
MQ8wDQYDVQQKDAZLZXJiZWwxCzAJBgNVBAYTAkZSMFkwEwYHKoZIzj0CAQYIKoZI
zj0DAQcDQgAEWvea9Sz0gqLSK9YyckMXTn/JmZFj76lHI0HnAlmp23fMPSpjywif
x1k4fzs0u/V/kHibOjMlOwcq/c09BXrgm6OBiTCBhjAJBgNVHRMEAjAAMA4GA1Ud
DwEB/wQEAwIFoDAdBgNVHSUEFjAUBggrBgEFBQcDAQYIKwYBBQUHAwIwKwYDVR0R
BCQwIoINc2VydmV1ci5lc3NhaYIRd3d3LnNlcnZldXIuZXNzYWkwHQYDVR0OBBYE
FE9Qx9V+kpYC6Ke5CINOdi4uITNNMAoGCCqGSM49BAMCA0gAMEUCIHZnk5AzUNqV
LMku/Z+bgM2S6P2HpxT+ZahPp5s8FFsCAiEA9mMCPFY6wzCD5ZdMtjRwQbuqsQLm
u5zDD1loFbbDsbg=
-----END CERTIFICATE-----
)";
constexpr const char* kCleFixe = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgmBm0kyUBksz/gr7l
x4mi7SOqbDtc9oD6t6OMIbvwT0qhRANCAARa95r1LPSCotIr1jJyQxdOf8mZkWPv
qUcjQecCWanbd8w9KmPLCJ/HWTh/OzS79X+QeJs6MyU7Byr9zT0FeuCb
-----END PRIVATE KEY-----
)";

void CliquerCertificats(TControl& AControle) {
  AvancerTemps(1000);
  SimulerClic(AControle, TPoint{AControle.Width() / 2, AControle.Height() / 2});
  TraiterEvenements();
}

bool Openssl(std::vector<std::string> AArguments) {
  AArguments.insert(AArguments.begin(), "openssl");
  std::string sortie;
  const int code = test::Executer(AArguments, &sortie);
  EXPECT_EQ(code, 0) << sortie;
  return code == 0;
}

class DialoguesCertificatsEssai : public testing::Test {
protected:
  DialoguesCertificatsEssai() {
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get())));
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IDialoguesCertificats::IID}, Ref<IInterface>(Creer<TDialoguesCertificats>()->CommeIInterface()));
    FEnvironnement.Definir("ORV_CERTIFICATS_MACHINE", (FDossier / "machine").string());
    FEnvironnement.Definir("ORV_CERTIFICATS_UTILISATEUR", (FDossier / "utilisateur").string());
    // The dates shown are local ones: the same everywhere.
    FEnvironnement.Definir("TZ", "UTC");
    ::tzset();
    std::ofstream(FDossier / "fixe.pem") << kCertificatFixe;
    std::ofstream(FDossier / "fixe.key") << kCleFixe;
    AvancerTemps(0);
  }
  ~DialoguesCertificatsEssai() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IDialoguesCertificats::IID);
    RetirerPileGestionMessageSimple();
    FEnvironnement.Restaurer();
    ::tzset();
  }
  std::string Chemin(const std::string& ANom) const { return (FDossier / ANom).string(); }
  Ref<ICertificat> Fixe() const {
    const std::string pem(kCertificatFixe);
    return ChargerCertificat(TBytes(pem.begin(), pem.end()));
  }
  // Imports AFichier into the user's store "MY", typing APhrase; AVerifier sees the window once
  // the import was asked for.
  bool Importer(const std::string& AFichier, StringView APhrase,
                std::function<void(TFicheImportCertificats&)> AVerifier = nullptr) {
    test::DansFenetreModale<TFicheImportCertificats>([&](TFicheImportCertificats& AFiche) {
      RepondreDialogueFichiers([&](const TDemandeDialogueFichiers&) {
        return TReponseDialogueFichiers{true, {UTF8ToString(Chemin(AFichier))}, 1};
      });
      CliquerCertificats(*AFiche.BoutonParcourir);
      AFiche.EditMotDePasse->SetText(APhrase);
      CliquerCertificats(*AFiche.BoutonImporter);
      if (AVerifier) AVerifier(AFiche);
    });
    return AssistantImportCertificat(nullptr, u"Importer des certificats", u"MY", false);
  }

  test::DossierTemporaire FDossier;
  test::SurchargeEnvironnement FEnvironnement;
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
};

TEST_F(DialoguesCertificatsEssai, FilesOfEachKindGoIntoTheStoreAndAWrongPassPhraseWritesNothing) {
  for (const char* nom : {"a", "b"})
    ASSERT_TRUE(Openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
                         Chemin(std::string(nom) + ".key"), "-out", Chemin(std::string(nom) + ".pem"), "-days", "30",
                         "-subj", std::string("/CN=") + nom}));
  {
    std::ofstream deux(Chemin("deux.pem"));
    deux << std::ifstream(Chemin("a.pem")).rdbuf() << std::ifstream(Chemin("b.pem")).rdbuf();
  }
  ASSERT_TRUE(Openssl({"pkcs12", "-export", "-in", Chemin("fixe.pem"), "-inkey", Chemin("fixe.key"), "-passout",
                       "pass:sésame", "-out", Chemin("fixe.p12")}));
  const auto magasin = FDossier / "utilisateur" / "MY";
  const auto fichiers = [&](const char* AExtension) {
    int n = 0;
    if (std::filesystem::exists(magasin))
      for (const auto& f : std::filesystem::directory_iterator(magasin)) n += f.path().extension() == AExtension;
    return n;
  };

  // A wrong pass phrase: the reason shown, the window still open, nothing written.
  EXPECT_FALSE(Importer("fixe.p12", u"faux", [&](TFicheImportCertificats& AFiche) {
    EXPECT_TRUE(AFiche.Visible());
    EXPECT_EQ(AFiche.ModalResult(), mrNone);
  }));
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(FMessages->Appels()[0].Texte,
            u"Le mot de passe du fichier « " + UTF8ToString(Chemin("fixe.p12")) + u" » est incorrect.");
  EXPECT_EQ(fichiers(".pem"), 0);

  EXPECT_TRUE(Importer("deux.pem", u"", [](TFicheImportCertificats& AFiche) {
    EXPECT_EQ(AFiche.ListeCertificats->Items().Count(), 2);
  }));
  EXPECT_TRUE(Importer("fixe.p12", u"sésame"));
  EXPECT_EQ(fichiers(".pem"), 3);
  ASSERT_EQ(fichiers(".key"), 1);
  const String sha1 = ConvertirOctetsEnHexa(Fixe()->Empreinte(BCRYPT_SHA1_ALG_HANDLE), true);
  struct stat etat {};
  ASSERT_EQ(::stat((magasin / (UTF8Encode(sha1) + ".key")).c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  EXPECT_EQ(FMessages->Appels().size(), 1u);
}

TEST_F(DialoguesCertificatsEssai, TheChooserGivesTheSelectedCertificateAndNilOnCancel) {
  const Ref<IMagasinCertificats> magasin = OuvrirMagasinSysteme(u"MY", true);
  magasin->Ajouter(Fixe(), u"");
  ASSERT_TRUE(Openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
                       Chemin("c.key"), "-out", Chemin("c.pem"), "-days", "30", "-subj", "/CN=Autre"}));
  std::ifstream f(Chemin("c.pem"));
  const std::string pem((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  magasin->Ajouter(ChargerCertificat(TBytes(pem.begin(), pem.end())), u"");

  test::DansFenetreModale<TFicheChoisirCertificat>([](TFicheChoisirCertificat& AFiche) {
    ASSERT_EQ(AFiche.ListeCertificats->Items().Count(), 2);
    EXPECT_FALSE(AFiche.BoutonOK->Enabled());
    for (int i = 0; i < 2; ++i)
      if (AFiche.ListeCertificats->Items().Item(i).Caption() == u"Serveur Essai")
        AFiche.ListeCertificats->SetSelected(&AFiche.ListeCertificats->Items().Item(i));
    EXPECT_EQ(AFiche.ListeCertificats->Selected()->SubItems().Strings(1), u"01/01/2046");
    EXPECT_TRUE(AFiche.BoutonOK->Enabled());
    CliquerCertificats(*AFiche.BoutonOK);
  });
  const Ref<ICertificat> choisi = ChoisirCertificat(magasin, nullptr);
  ASSERT_TRUE(choisi);
  EXPECT_EQ(choisi->Empreinte(BCRYPT_SHA1_ALG_HANDLE), Fixe()->Empreinte(BCRYPT_SHA1_ALG_HANDLE));

  test::DansFenetreModale<TFicheChoisirCertificat>([](TFicheChoisirCertificat& AFiche) {
    AFiche.ListeCertificats->SetSelected(&AFiche.ListeCertificats->Items().Item(0));
    CliquerCertificats(*AFiche.BoutonAnnuler);
  });
  EXPECT_FALSE(ChoisirCertificat(magasin, nullptr));
}

void AfficherCertificatFixe(const Ref<ICertificat>& ACertificat) {
  test::DansFenetreModale<TFicheAfficherCertificat>([&](TFicheAfficherCertificat& AFiche) {
    EXPECT_EQ(AFiche.Valeur(u"Empreinte numérique (SHA-1)"), ConvertirOctetsEnHexa(ACertificat->Empreinte(0x31), true));
    EXPECT_EQ(AFiche.Valeur(u"Empreinte numérique (SHA-1)"), u"9C944DCBA23C3FA3AC9436BF10409F8D3C344222");
    EXPECT_EQ(AFiche.Valeur(u"Numéro de série"), u"1A2B3C");
    EXPECT_EQ(AFiche.Valeur(u"Noms DNS"), u"serveur.essai, www.serveur.essai");
    EXPECT_EQ(AFiche.Valeur(u"Délivré à"), u"Serveur Essai");
    EXPECT_EQ(AFiche.ListeChemin->Items().Count(), 1);
    AFiche.SetLeft(0);
    AFiche.SetTop(0);
    TraiterEvenements();
    if (SessionXvfb::EstSousXvfb())
      ASSERT_TRUE(AttendreFenetreActive(AFiche)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(AFiche), "afficher-certificat"));
  });
  AfficherCertificat(ACertificat, nullptr);
}

TEST_F(DialoguesCertificatsEssai, TheViewerShowsTheFingerprintAndFields) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  AfficherCertificatFixe(Fixe());
}

class DialoguesCertificatsSousXvfb : public DialoguesCertificatsEssai {};
TEST_F(DialoguesCertificatsSousXvfb, TheViewer) { AfficherCertificatFixe(Fixe()); }

TEST(DialoguesCertificatsReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("DialoguesCertificatsSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv

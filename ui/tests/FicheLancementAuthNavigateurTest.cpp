// The OAuth authorisation window on its own: the QR picture read back by a real decoder, the
// browser button (an address that is not a web one launches nothing; no opener gives the red line
// and a taller window), the copy button, Escape, and the reference pictures.
#include "ui/dialogs/FicheLancementAuthNavigateur.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/html/KBHTMLViewer.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/tests/FenetreModaleEssai.h"
#include "ui/wait/KBGaugeInfinie.h"

namespace orv {
namespace {

constexpr char16_t kAdresseEssai[] = u"https://passerelle.exemple.fr/autoriser?code=Zx81-Qp07";

TPoint MilieuAutorisation(const TControl& AControle) { return {AControle.Width() / 2, AControle.Height() / 2}; }

// The window's parameters without polling: no tick comes unless the test moves the clock by an hour.
TypeParametresLancementAuthNavigateur ParametresAutorisationEssai(StringView AAdresse) {
  TypeParametresLancementAuthNavigateur parametres;
  parametres.Code = u"Zx81-Qp07";
  parametres.Adresse = String(AAdresse);
  parametres.IntervalleMs = 3600 * 1000;
  parametres.HtmlExplications =
      u"L'obtention d'un jeton d'autorisation OAuth nécessite votre authentification auprès de votre service de "
      u"messagerie.<br/>Par sécurité, cette authentification sera réalisée dans un navigateur externe à "
      u"l'application.";
  return parametres;
}

// The text zbarimg reads in a picture (the QR picture itself or a capture of the window), each
// pixel drawn AEchelle x AEchelle and made black or white.
// The decoder's path, found in PATH as the program started: a test may empty PATH (no desktop
// opener) before it reads its picture.
std::string CheminZbarimg() {
  static const std::string chemin = [] {
    const char* path = std::getenv("PATH");
    std::string reste = path ? path : "";
    while (!reste.empty()) {
      const size_t fin = reste.find(':');
      const std::string dossier = reste.substr(0, fin);
      reste = fin == std::string::npos ? "" : reste.substr(fin + 1);
      const std::string candidat = dossier + "/zbarimg";
      if (!dossier.empty() && access(candidat.c_str(), X_OK) == 0) return candidat;
    }
    return std::string("zbarimg");
  }();
  return chemin;
}
[[maybe_unused]] const std::string gCheminZbarimg = CheminZbarimg();

std::string LireCodeQR(const TBitmap& AImage, const std::filesystem::path& AFichier, int AEchelle) {
  const int octets = AImage.PixelFormat() == pf24bit ? 3 : 4;
  std::ofstream pbm(AFichier, std::ios::binary);
  pbm << "P1\n" << AImage.Width() * AEchelle << " " << AImage.Height() * AEchelle << "\n";
  for (int y = 0; y < AImage.Height() * AEchelle; ++y) {
    const uint8_t* ligne = AImage.ScanLine(y / AEchelle);
    for (int x = 0; x < AImage.Width() * AEchelle; ++x) {
      const uint8_t* pixel = ligne + octets * (x / AEchelle);
      pbm << (pixel[0] + pixel[1] + pixel[2] < 3 * 128 ? "1 " : "0 ");
    }
    pbm << "\n";
  }
  pbm.close();
  std::string sortie;
  if (test::Executer({CheminZbarimg(), "--raw", "-q", AFichier.string()}, &sortie) != 0) return "(illisible)";
  // The decoder may complain about the system bus first: its text is the last line.
  const size_t fin = sortie.size() > 1 ? sortie.rfind('\n', sortie.size() - 2) : std::string::npos;
  return fin == std::string::npos ? sortie : sortie.substr(fin + 1);
}

// Whether the decoder is there; outside CI a test may go without it.
bool DecodeurQRPresent() {
  if (test::Executer({CheminZbarimg(), "--version"}) == 0) return true;
  const char* ci = std::getenv("CI");
  EXPECT_FALSE(ci && std::string(ci) == "true") << "zbarimg absent";
  return false;
}

TEST(CodeQRAutorisation, ThePictureHoldsTheAddressWithItsQuietZone) {
  test::DossierTemporaire dossier;
  if (!DecodeurQRPresent()) GTEST_SKIP() << "zbarimg absent";
  const std::unique_ptr<TBitmap> image = CreerImageCodeQR(kAdresseEssai);
  ASSERT_FALSE(image->Empty());
  // A version-4 code (33 modules) and two light modules on each side, one pixel each.
  EXPECT_EQ(image->Width(), 33 + 2 * kZoneCalmeCodeQR);
  EXPECT_EQ(image->Height(), image->Width());
  EXPECT_EQ(image->ScanLine(1)[4 * 1], 255) << "quiet zone";
  EXPECT_EQ(image->ScanLine(kZoneCalmeCodeQR)[4 * kZoneCalmeCodeQR], 0) << "corner of the finder pattern";
  EXPECT_EQ(LireCodeQR(*image, dossier / "code.pbm", 6), UTF8Encode(kAdresseEssai) + "\n");

  EXPECT_TRUE(CreerImageCodeQR(u"")->Empty());
}

TEST(CodeQRAutorisation, OnlyWebAddressesGoToTheBrowser) {
  for (const char16_t* adresse : {u"https://a.fr/x", u"HTTP://a.fr", u"http://127.0.0.1:8080/p"})
    EXPECT_TRUE(AdresseNavigateurAutorisee(adresse)) << UTF8Encode(adresse);
  for (const char16_t* adresse : {u"file:///etc/passwd", u"https://", u"javascript:alert(1)", u"", u" https://a.fr",
                                  u"smb://serveur/partage", u"/usr/bin/xterm"})
    EXPECT_FALSE(AdresseNavigateurAutorisee(adresse)) << UTF8Encode(adresse);
}

// A recording desktop opener first in PATH, or none at all.
class FicheAutorisationEssai : public testing::Test {
protected:
  void OuvreurEnregistreur() {
    const std::filesystem::path script = FDossier / "bin" / "xdg-open";
    std::filesystem::create_directories(script.parent_path());
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" << (FDossier / "journal").string() << "\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    FEnvironnement.Definir("PATH", (FDossier / "bin").string());
  }
  void SansOuvreur() {
    std::filesystem::create_directories(FDossier / "vide");
    FEnvironnement.Definir("PATH", (FDossier / "vide").string());
  }
  std::string Journal() const { return test::LireFichierTexte((FDossier / "journal").string()); }

  test::DossierTemporaire FDossier;
  test::SurchargeEnvironnement FEnvironnement;
};

TEST_F(FicheAutorisationEssai, TheBrowserButtonOpensOnlyAWebAddressAndOtherwiseShowsTheRedLine) {
  const struct {
    const char* Cas;
    const char16_t* Adresse;
    bool Ouvreur;
    const char* Journal;
  } cas[] = {
      {"opened", kAdresseEssai, true, "https://passerelle.exemple.fr/autoriser?code=Zx81-Qp07\n"},
      {"not a web address", u"file:///etc/passwd", true, ""},
      {"no opener", kAdresseEssai, false, ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    std::filesystem::remove(FDossier / "journal");
    if (c.Ouvreur)
      OuvreurEnregistreur();
    else
      SansOuvreur();
    TFicheLancementAuthNavigateur fiche(nullptr, ParametresAutorisationEssai(c.Adresse));
    fiche.Show();
    TraiterEvenements();
    const int hauteur = fiche.ClientHeight();
    SimulerClic(*fiche.btnNavigateur, MilieuAutorisation(*fiche.btnNavigateur));
    TraiterEvenements();
    EXPECT_EQ(Journal(), c.Journal);
    const bool erreur = std::string(c.Journal).empty();
    EXPECT_EQ(fiche.LabelErreur->Visible(), erreur);
    if (erreur) {
      EXPECT_EQ(fiche.LabelErreur->Caption(), u"Impossible de lancer votre navigateur par défaut");
      EXPECT_GE(fiche.ClientHeight(), hauteur + fiche.LabelErreur->Height());
      EXPECT_GT(fiche.LabelErreur->Top(), fiche.PanelBoutonNavigateur->Top()) << "under the browser button";
      EXPECT_LT(fiche.LabelErreur->Top(), fiche.LabelDepuisAutrePeripherique->Top());
      EXPECT_GE(fiche.ClientHeight(),
                fiche.PanelAnnuler->Top() + fiche.PanelAnnuler->Height() + fiche.PanelAnnuler->Margins().Bottom())
          << "the cancel panel stays in the window";
    } else {
      EXPECT_EQ(fiche.ClientHeight(), hauteur);
    }
    fiche.Hide();
  }
}

TEST_F(FicheAutorisationEssai, CopyButtonsAndEscape) {
  TypeParametresLancementAuthNavigateur parametres = ParametresAutorisationEssai(kAdresseEssai);
  parametres.AvecCodeUtilisateur = true;
  test::DansFenetreModale<TFicheLancementAuthNavigateur>([](TFicheLancementAuthNavigateur& AFiche) {
    EXPECT_EQ(AFiche.Caption(), u"Demande d'autorisation");
    EXPECT_EQ(AFiche.edUrl->Text(), kAdresseEssai);
    EXPECT_TRUE(AFiche.edUrl->ReadOnly());
    EXPECT_TRUE(AFiche.PanelCode->Visible()) << "a device grant without its complete address shows the code";
    EXPECT_GT(AFiche.PanelDemandes->Top(), AFiche.HtlmViewerExplications->Top());
    EXPECT_GT(AFiche.PanelAnnuler->Top(), AFiche.PanelDemandes->Top());
    EXPECT_TRUE(AFiche.KBGauge->EnMarche());
    EXPECT_TRUE(AFiche.tmPull->Enabled());
    SimulerClic(*AFiche.btnCopierUrl, MilieuAutorisation(*AFiche.btnCopierUrl));
    TraiterEvenements();
    EXPECT_EQ(Clipboard().AsText(), kAdresseEssai);
    SimulerClic(*AFiche.btnCopierCode, MilieuAutorisation(*AFiche.btnCopierCode));
    TraiterEvenements();
    EXPECT_EQ(Clipboard().AsText(), u"Zx81-Qp07");
    SimulerTouche(VK_ESCAPE);
  });
  TLancementAuthNavigateurFenetre lancement(nullptr);
  TypeReponseLancementAuthNavigateur reponse;
  EXPECT_FALSE(lancement.ExecuterModal(parametres, reponse));
  EXPECT_TRUE(reponse.CodeStatut.empty());
}

TEST_F(FicheAutorisationEssai, AnEmptyAddressGivesAnEmptyPictureAndField) {
  TFicheLancementAuthNavigateur fiche(nullptr, ParametresAutorisationEssai(u""));
  EXPECT_TRUE(fiche.ImageCodeQR().Empty());
  EXPECT_EQ(fiche.edUrl->Text(), u"");
  EXPECT_FALSE(fiche.PanelCode->Visible());
}

void DessinerFicheAutorisation(bool AErreur) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  test::DossierTemporaire dossier;
  test::SurchargeEnvironnement environnement;
  std::filesystem::create_directories(dossier / "vide");
  environnement.Definir("PATH", (dossier / "vide").string());
  TFicheLancementAuthNavigateur fiche(nullptr, ParametresAutorisationEssai(kAdresseEssai));
  fiche.SetLeft(0);
  fiche.SetTop(0);
  fiche.Show();
  TraiterEvenements();
  if (AErreur) SimulerClic(*fiche.btnNavigateur, MilieuAutorisation(*fiche.btnNavigateur));
  // The gauge's animation runs on its own clock: the picture shows it at rest.
  fiche.KBGauge->Arreter();
  TraiterEvenements();
  const std::unique_ptr<TBitmap> capture = CaptureControle(fiche);
  EXPECT_TRUE(ComparerAvecReference(*capture, AErreur ? "autorisation-navigateur-erreur" : "autorisation-code-grant"));
  // What a telephone's camera sees: the code as the window draws it, stretched into its square.
  if (DecodeurQRPresent())
    EXPECT_EQ(LireCodeQR(*capture, dossier / "fenetre.pbm", 3), UTF8Encode(kAdresseEssai) + "\n");
  fiche.Hide();
}

TEST(FicheAutorisationReference, CodeGrant) { DessinerFicheAutorisation(false); }
TEST(FicheAutorisationReference, NoBrowser) { DessinerFicheAutorisation(true); }

}  // namespace
}  // namespace orv

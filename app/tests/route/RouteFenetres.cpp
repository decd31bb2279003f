// The console's main road with its windows, offscreen, for the end-to-end tests: the console's
// application object with its windows part, as the program builds it, reaches the controller of its
// parameter file; the driver then plays the administrator with simulated input (the login typed
// into the prompt, a click on the tab "Utilisateurs du réseau") and prints what the users list shows.
// A test program, never installed, built on the GUI tests' main (its one test runs the road):
//
//   ORV_ROUTE_IDENTIFIANT=LOGIN ORV_ROUTE_CAPTURE=FICHIER.bmp [ORV_ROUTE_DELAI=S] orv_route_fenetres
//
// The password is the first line of standard input, never an argument nor a variable. Output:
// "Utilisateurs : <rows>" then the logins of the first three rows, one a line; the main window as
// shown then is written to FICHIER.bmp. The test fails (status 1) when the list was not shown within
// the delay, saying which step was not reached.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "administration/DeclarerClassesAdministration.h"
#include "app/DeclarerClassesConsole.h"
#include "app/coeur/ApplicationAdminServeurOV.h"
#include "app/coeur/RolesApplication.h"
#include "app/fenetres/KBControleCollectionAffichageAS.h"
#include "app/fenetres/PartieGraphiqueFenetres.h"
#include "comm/DeclarerClassesComm.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/object/ClasseFinalisable.h"
#include "lists/DeclarerClassesListes.h"
#include "lists/affichages/TableAffOV_Utilisateurs.h"
#include "lists/selection/ContenuSelec.h"
#include "mail/DeclarerClassesMail.h"
#include "platform/loop/SignauxArret.h"
#include "platform/loop/qt/PiloteBoucleQt.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Simulation.h"
#include "screens/communs/DlgVerificationMDP.h"
#include "screens/utilisateurs/EcrListeUtilisateurs.h"
#include "screens/utilisateurs/FrameOV_Utilisateurs.h"
#include "shell/DeclarerClassesApplication.h"
#include "system/DeclarerClassesSysteme.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"
#include "users/DeclarerClassesUtilisateurs.h"

namespace orv {

namespace {

constexpr int kCodeRouteFenetresFaite = 0;
constexpr int kCodeNonAffiche = 3;

constexpr char16_t kOngletUtilisateurs[] = u"Utilisateurs du réseau";

struct TOptionsRouteFenetres {
  std::string Identifiant;
  std::string Capture;
  int DelaiS = 60;
};

std::string Variable(const char* ANom) {
  const char* valeur = std::getenv(ANom);
  return valeur != nullptr ? valeur : "";
}

bool LireOptionsRouteFenetres(TOptionsRouteFenetres& AOptions) {
  AOptions.Identifiant = Variable("ORV_ROUTE_IDENTIFIANT");
  AOptions.Capture = Variable("ORV_ROUTE_CAPTURE");
  const std::string delai = Variable("ORV_ROUTE_DELAI");
  if (!delai.empty()) {
    if (delai.size() > 4 || delai.find_first_not_of("0123456789") != std::string::npos || std::stoi(delai) == 0)
      return false;
    AOptions.DelaiS = std::stoi(delai);
  }
  return !AOptions.Identifiant.empty() && !AOptions.Capture.empty();
}

// The first control of type T under AControle (itself included), depth first.
template <class T>
T* ChercherControle(TControl* AControle, const std::function<bool(T&)>& AAccepte = nullptr) {
  if (auto* trouve = dynamic_cast<T*>(AControle); trouve && (!AAccepte || AAccepte(*trouve))) return trouve;
  if (auto* conteneur = dynamic_cast<TWinControl*>(AControle))
    for (int i = 0; i < conteneur->ControlCount(); ++i)
      if (T* trouve = ChercherControle<T>(conteneur->Controls(i), AAccepte)) return trouve;
  return nullptr;
}

class TConsoleRouteFenetres : public TApplicationAdminServeurOV {
public:
  TConsoleRouteFenetres(const TOptionsRouteFenetres& AOptions, String AMotDePasse, TBoucleMessages& ABoucle)
      : TApplicationAdminServeurOV(CreerInformationApplication(), nullptr,
                                   std::vector<uint16_t>(kPortsInterditsConsole.begin(), kPortsInterditsConsole.end()),
                                   std::make_unique<TPartieGraphiqueFenetres>(), &ABoucle),
        FOptions(AOptions),
        FMotDePasse(std::move(AMotDePasse)) {}
  ~TConsoleRouteFenetres() override { std::fill(FMotDePasse.begin(), FMotDePasse.end(), u'\0'); }

  int Code() const { return FCode; }

protected:
  void AvantBouclePrincipale() override {
    TApplicationAdminServeurOV::AvantBouclePrincipale();
    FDebut = HorlogeMonotoneMs();
    // One step at a time, each from a turn of the loop of its own, as a user's input comes.
    FMinuterie = Boucle().AjouterMinuterie(
        50,
        [this] {
          if (!FFini && !FDansEtape) Etape();
        },
        true);
  }

  void ApresBouclePrincipale() override {
    if (FMinuterie) Boucle().SupprimerMinuterie(FMinuterie);
    FMinuterie = 0;
    TApplicationAdminServeurOV::ApresBouclePrincipale();
  }

private:
  void Etape() {
    FDansEtape = true;
    try {
      switch (FEtape) {
        case 0: SaisirLogin(); break;
        case 1: CliquerOnglet(); break;
        default: LireListe(); break;
      }
    } catch (const std::exception& e) {
      Finir(kCodeNonAffiche, MessageDe(e));
    }
    FDansEtape = false;
    if (!FFini && HorlogeMonotoneMs() - FDebut >= static_cast<uint64_t>(FOptions.DelaiS) * 1000)
      Finir(kCodeNonAffiche, u"Étape " + IntToStr(static_cast<int64_t>(FEtape)) + u" non atteinte en " +
                                 IntToStr(static_cast<int64_t>(FOptions.DelaiS)) + u" s.");
  }

  // The prompt shown, its login field active: the login, Enter, the password, Enter.
  void SaisirLogin() {
    for (int i = 0; i < Screen().FormCount(); ++i) {
      auto* dialogue = dynamic_cast<TDlgVerificationMDP*>(Screen().Forms(i));
      if (!dialogue || !dialogue->Visible() || !dialogue->BtnOK->Enabled() ||
          dialogue->ActiveControl() != static_cast<TWinControl*>(dialogue->PUserName))
        continue;
      FEtape = 1;
      SimulerCaracteres(UTF8ToString(FOptions.Identifiant));
      SimulerTouche(VK_RETURN);
      SimulerCaracteres(FMotDePasse);
      SimulerTouche(VK_RETURN);
      return;
    }
  }

  // The users tab, once enabled after the login: clicked in its middle.
  void CliquerOnglet() {
    TCustomForm* principale = ApplicationEssais().MainForm();
    if (!principale || !principale->Visible()) return;
    auto* bande = ChercherControle<TKBControleCollectionAffichageAS>(principale);
    if (!bande || !bande->Enabled()) return;
    for (const PtrOnglet& onglet : bande->Onglets())
      if (onglet->Libelle() == kOngletUtilisateurs && onglet->Enabled() && onglet->Visible()) {
        FEtape = 2;
        SimulerClic(*onglet, TPoint{onglet->Width() / 2, onglet->Height() / 2});
        return;
      }
  }

  // The list filled: its rows, the first three logins, the main window as shown.
  void LireListe() {
    TCustomForm* principale = ApplicationEssais().MainForm();
    auto* frame = ChercherControle<TFicheOVUtilisateurs>(principale);
    if (!frame || !frame->PageControlUtilisateurs->Visible() || !frame->FicheListe()) return;
    TListeSelec& liste = *frame->FicheListe()->Liste();
    if (liste.NombreLignes() == 0) return;
    TraiterEvenements();
    std::string sortie = "Utilisateurs : " + std::to_string(liste.NombreLignes()) + "\n";
    for (int32_t ligne = 0; ligne < 3 && ligne < liste.NombreLignes(); ++ligne)
      sortie += UTF8Encode(liste.Contenu()->GetTexteCellule(liste, cColUtiLogin, ligne)) + "\n";
    const std::unique_ptr<TBitmap> image = CaptureControle(*principale);
    TFileStream fichier(UTF8ToString(FOptions.Capture), fmCreate);
    image->SaveToStream(fichier);
    std::fwrite(sortie.data(), 1, sortie.size(), stdout);
    std::fflush(stdout);
    Finir(kCodeRouteFenetresFaite);
  }

  void Finir(int ACode, const String& ATexte = {}) {
    if (FFini) return;
    FFini = true;
    FCode = ACode;
    if (!ATexte.empty()) std::fprintf(stderr, "%s\n", UTF8Encode(ATexte).c_str());
    std::fflush(stderr);
    Terminer();
  }

  const TOptionsRouteFenetres& FOptions;
  String FMotDePasse;
  TBoucleMessages::IdMinuterie FMinuterie = 0;
  uint64_t FDebut = 0;
  int FEtape = 0;
  bool FDansEtape = false;
  bool FFini = false;
  int FCode = kCodeNonAffiche;
};

// The road, run once by the test program.
TEST(RouteFenetres, LeCompteSaisiMontreLesUtilisateursDuControleur) {
  TOptionsRouteFenetres options;
  ASSERT_TRUE(LireOptionsRouteFenetres(options)) << "ORV_ROUTE_IDENTIFIANT et ORV_ROUTE_CAPTURE sont attendus";
  std::string motDePasse;
  std::getline(std::cin, motDePasse);
  if (!motDePasse.empty() && motDePasse.back() == '\r') motDePasse.pop_back();
  String motDePasseSaisi = UTF8ToString(motDePasse);
  std::fill(motDePasse.begin(), motDePasse.end(), '\0');
  DeclarerClassesFondation();
  DeclarerClassesSysteme();
  DeclarerClassesComm();
  DeclarerClassesApplication();
  DeclarerClassesBaseDonnees();
  DeclarerClassesUtilisateurs();
  DeclarerClassesMail();
  DeclarerClassesAdministration();
  DeclarerClassesConsole();
  DeclarerClassesListes();
  DeclarerFenetresConsole();
  // As the program: the pilot outlives the console object.
  TPiloteBoucleQt pilote(BoucleEssais());
  int code = kCodeNonAffiche;
  {
    TConsoleRouteFenetres console(options, std::move(motDePasseSaisi), BoucleEssais());
    console.DefinirPilote(&pilote);
    console.Execute();
    code = console.Code();
  }
  EXPECT_EQ(code, kCodeRouteFenetresFaite);
}

}  // namespace
}  // namespace orv

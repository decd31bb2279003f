// The address-and-port frame and the direct-connection window, driven as the administrator drives
// them: the fields clicked and typed into, the ports checked, and a server chosen by the network
// search (fed to the search as an answer from its source) that fills them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/Encodages.h"
#include "platform/vcl/essais/Reference.h"
#include "screens/communs/FicheRechercheServeurParUDP.h"
#include "screens/communs/FicheSaisieConnexionClient.h"
#include "screens/communs/FrameConnexionServeurAvecDecouverte.h"
#include "screens/tests/EcransEssai.h"
#include "tests/support/EspaceReseauPrive.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/I_Saisies.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// The field open now, as the user sees it.
TCustomEdit* ChampOuvert() {
  // Null covers two cases: no in-place editor is open, or the open one is not an edit control.
  // TaperDansChamps treats both as a field that has not opened yet.
  IControleDynamiqueSaisie* editeur = TSingletonGestionSaisies::ControleDynamiqueSaisie();
  return editeur ? dynamic_cast<TCustomEdit*>(editeur->GetHandle()) : nullptr;
}

// Types each text into the next in-place field that opens, then validates it with Enter; a field
// that never opens (a bounded number of the loop's turns) fails the test. A field typed into is
// marked by its name: the next one may be made at the same address once the first is freed.
constexpr char16_t kChampDejaTape[] = u"ChampDejaTapeParEssai";
// Nothing is typed during the call: the work is posted to the loop, so a test queues its texts
// first and then makes the click that opens the first field. ATours counts down while waiting for
// one field and starts again at 1000 for the next.
void TaperDansChamps(std::vector<String> ATextes, int ATours = 1000) {
  // Ends the chain: after the last text the list is empty and nothing more is posted.
  if (ATextes.empty()) return;
  // The lambda owns the texts, as the caller's vector may be gone when it runs. It is mutable
  // because it moves them on and erases the one typed.
  BoucleEssais().Poster([ATextes = std::move(ATextes), ATours]() mutable {
    TraiterEvenements();
    TCustomEdit* champ = ChampOuvert();
    // A field that still bears the mark is the one already typed into, so it counts as not opened;
    // otherwise the port could be typed over the address.
    if (!champ || champ->Name() == kChampDejaTape) {
      if (ATours > 0)
        TaperDansChamps(std::move(ATextes), ATours - 1);
      else
        ADD_FAILURE() << "aucun champ ne s'est ouvert";
      return;
    }
    champ->SetName(kChampDejaTape);
    // Selects the present content so that the typed text replaces it instead of being added to it.
    champ->SelectAll();
    SimulerCaracteres(ATextes.front());
    ATextes.erase(ATextes.begin());
    // Queued before Enter, so the next text is already waiting if validating this field opens
    // another one.
    TaperDansChamps(std::move(ATextes));
    SimulerTouche(VK_RETURN);
  });
}

// The search's answer of a data server of the console's version, chosen in the window that opens.
void ChoisirServeurDansRecherche(StringView AHote, uint16_t APortTCP, StringView ANomBase, TypeProduitKerbel AProduit) {
  // Must be called before the click that opens the search, since that click returns only once the
  // modal window has closed. The capture copies the views, not their characters, so the texts must
  // still exist when the window opens; the callers pass literals.
  test::QuandModale([=](TCustomForm& AFiche) {
    auto& fiche = dynamic_cast<TFicheRechercheServeurParUDP&>(AFiche);
    // The answer goes straight to the search, so no server has to reply on the network. The source
    // address differs from the host announced in it, and the tests expect the announced host to be
    // the one retained.
    fiche.Recherche().TraiterDatagramme(test::ReponseDecouverte(AProduit, {2026, 1, 0, 7}, AHote, APortTCP, ANomBase),
                                        test::AdresseEssai(u"10.0.0.5:40005"));
    TraiterEvenements();
    TKerbelListe& liste = fiche.ListeServeursUDP->Liste();
    const TRect r = liste.CellRect(0, 1, false);
    const TPoint centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    // The clock moves on before the pair of clicks but not between them: the first cannot pair
    // with the click that opened the window, and the two together make the double click that
    // chooses the row.
    AvancerTemps(2000);
    SimulerClic(liste, centre);
    SimulerClic(liste, centre);
  });
}

// Members are built before SetUp runs, so a derived fixture's constructor has already done its
// work when the test is skipped, and its destructor still runs.
class ConnexionServeurEssai : public test::EcransEssai {
protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once, and the test body is then not run.
    if (!FEspace.Pret()) GTEST_SKIP() << "pas d'espace réseau privé (ip, droits) : recherche UDP non essayée";
    AvancerTemps(0);
  }
  test::EspaceReseauPrive FEspace;
  // Same version, 2026.1.0.7, as in the answer built by ChoisirServeurDansRecherche; the two must
  // be changed together.
  Ref<test::TInformationApplicationEssai> FInformation =
      Creer<test::TInformationApplicationEssai>(true, TypeVersion{2026, 1, 0, 7}, PKB_VARDEX, GAI_Client);
};

// The search parameters of the application, in memory.
class TParametresRechercheEssai : public TObjetInterfacable, public IParametresRechercheUDP {
  ORV_CLASSE(TParametresRechercheEssai, TObjetInterfacable, IParametresRechercheUDP)
public:
  TParametresRechercheEssai() : TObjetInterfacable(true) { FParametres = ParametresRechercheUDPParDefaut(); }
  void DefinirPort(uint16_t APort) override { FParametres.Port = APort; }
  void DefinirAdresseGroupe(const sockaddr_storage& AAdresse) override { FParametres.AdresseGroupe = AAdresse; }
  TypeParametresRechercheUDP Parametres() override { return FParametres; }
  TypeParametresRechercheUDP ParametresParDefaut() override { return ParametresRechercheUDPParDefaut(); }
  // Public so that a test can set the port directly and read back what the search left. Changes
  // here do not affect ParametresParDefaut.
  TypeParametresRechercheUDP FParametres;
};

// ---- The frame

class CadreConnexionEssai : public ConnexionServeurEssai {
protected:
  // The frame is owned by FForme, which frees it; FCadre is only a pointer to it. The starting
  // values are given before the handlers are attached, so the journal holds only what the test
  // itself causes.
  CadreConnexionEssai() {
    FForme.SetBounds(0, 0, 520, 120);
    FCadre = new TFrame_ConnexionServeurAvecDecouverte(&FForme);
    FCadre->SetParent(&FForme);
    FCadre->SetBounds(10, 10, 500, 90);
    FCadre->InitialiserConnexion(u"ancien", 4100, true);
    // The four handlers write to one journal, so a single comparison checks the values announced,
    // their order and that nothing else was announced.
    FCadre->SurChangementAdresse = [this](const String& AAdresse) { FJournal.push_back(u"adresse " + AAdresse); };
    FCadre->SurChangementPort = [this](uint16_t APort) { FJournal.push_back(u"port " + IntToStr(APort)); };
    FCadre->SurModification = [this] { FJournal.push_back(u"modification"); };
    FCadre->SurFinSaisie = [this] { FJournal.push_back(u"fin"); };
    FForme.Show();
    TraiterEvenements();
  }
  ~CadreConnexionEssai() override {
    FForme.Hide();
    // The singleton outlives the form; cleared here, it cannot hand an editor of this form to the
    // next test through ChampOuvert.
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
  }
  // A click of its own, never the second half of a double click.
  void Cliquer(TControl& AControle) {
    AvancerTemps(2000);
    SimulerClic(AControle, TPoint{AControle.Width() / 2, AControle.Height() / 2});
    TraiterEvenements();
  }

  TForm FForme{nullptr};
  TFrame_ConnexionServeurAvecDecouverte* FCadre = nullptr;
  std::vector<String> FJournal;
};

TEST_F(CadreConnexionEssai, AnIPAddressIsAnnouncedWithoutBlanksAHostNameAsTypedThenThePortFollows) {
  EXPECT_FALSE(FCadre->BtnRechercheUDP->Visible());
  // One click is enough for two texts: Enter in the address field opens the port field.
  TaperDansChamps({u" 192.168. 0.1 ", u"4200"});
  Cliquer(*FCadre->EditAdresseIP);
  EXPECT_EQ(FJournal, (std::vector<String>{u"adresse 192.168.0.1", u"port 4200", u"modification", u"fin"}));
  EXPECT_EQ(UTF8Encode(FCadre->EditPortTCP->Caption()), "4200");
  FJournal.clear();
  // A host name as typed; the same port again announces nothing.
  TaperDansChamps({u"serveur-a", u"4200"});
  Cliquer(*FCadre->EditAdresseIP);
  // The port is already 4200 from the first entry, so only the address is announced, yet the
  // modification and the end of entry still follow.
  EXPECT_EQ(FJournal, (std::vector<String>{u"adresse serveur-a", u"modification", u"fin"}));
  EXPECT_EQ(UTF8Encode(FCadre->EditAdresseIP->Caption()), "serveur-a");
  // Blanks are removed only from an IP address; any other text keeps them, even at both ends.
  EXPECT_EQ(AdresseAnnoncee(u" serveur b "), u" serveur b ");
}

TEST_F(CadreConnexionEssai, ASearchThatChoosesARowAnnouncesItsHostAndPortAndStoresTheParameters) {
  auto parametres = Creer<TParametresRechercheEssai>();
  TDictionnaireExtensions& dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  // The dictionary is shared by the whole process, so both extensions are in place before the
  // search is activated and removed once it is over.
  dictionnaire.AjouterExtension(IParametresRechercheUDP::IID,
                                Ref<IInterface>(static_cast<IParametresRechercheUDP*>(parametres.get())));
  dictionnaire.AjouterExtension(IInformationApplication::IID,
                                Ref<IInterface>(static_cast<IInformationApplication*>(FInformation.get())));
  // Each mask has one bit per enumeration value, so here a single product and a single kind of
  // application are accepted.
  FCadre->ActiverRechercheUDP(3, 1u << PKB_VARDEX, 1u << GAI_ServeurDonnees, true, u"", u"");
  EXPECT_TRUE(FCadre->BtnRechercheUDP->Visible());
  // The button follows the label's width: a label at 100, 80 wide, puts it at 190.
  EXPECT_EQ(FCadre->BtnRechercheUDP->Left(),
            FCadre->LabelRechercheUDP->Left() + FCadre->LabelRechercheUDP->Width() + 10);
  parametres->FParametres.Port = 21210;
  ChoisirServeurDansRecherche(u"serveur-trouve", 4300, u"Lycee.kbd", PKB_VARDEX);
  Cliquer(*FCadre->BtnRechercheUDP);
  dictionnaire.SupprimerExtension(IParametresRechercheUDP::IID);
  dictionnaire.SupprimerExtension(IInformationApplication::IID);
  // Unlike typed entry, a choice made by the search announces no modification, only the address,
  // the port and the end.
  EXPECT_EQ(FJournal, (std::vector<String>{u"adresse serveur-trouve", u"port 4300", u"fin"}));
  EXPECT_EQ(UTF8Encode(FCadre->EditAdresseIP->Caption()), "serveur-trouve");
  EXPECT_EQ(UTF8Encode(FCadre->EditPortTCP->Caption()), "4300");
  EXPECT_EQ(parametres->FParametres.Port, 21210);
}

// ---- The direct-connection window

class SaisieConnexionEssai : public ConnexionServeurEssai {};

TEST_F(SaisieConnexionEssai, AForbiddenPortKeepsValidateDisabledAndIsRefusedOnLeavingTheField) {
  TFicheSaisieConnexionClient fiche(nullptr);
  const uint16_t interdits[] = {21200};
  fiche.Preparer(*FInformation, ParametresRechercheUDPParDefaut(), ParametresRechercheUDPParDefaut(), true, 3,
                 1u << PKB_VARDEX, 1u << GAI_ServeurDonnees, interdits, u"serveur", 4100, u"Lycée");
  EXPECT_EQ(UTF8Encode(fiche.Caption()), "Modifier le serveur");
  EXPECT_EQ(UTF8Encode(fiche.LabelExplications->Caption()),
            "Saisissez les paramètres de connexion directe au serveur :");
  EXPECT_TRUE(fiche.BtnValider->Enabled());
  fiche.Show();
  TraiterEvenements();
  fiche.EditPort->SetFocus();
  fiche.EditPort->SelectAll();
  SimulerCaracteres(u"21200");
  TraiterEvenements();
  // The button reacts to the text as it is typed; the message comes only when the focus leaves the
  // field.
  EXPECT_FALSE(fiche.BtnValider->Enabled());
  fiche.EditDescription->SetFocus();
  TraiterEvenements();
  EXPECT_EQ(TextesMessages(), std::vector<String>{u"Le port 21200 n'est pas autorisé dans ce contexte"});
  EXPECT_TRUE(fiche.EditPort->Focused());
  // An empty designation keeps it disabled too.
  fiche.EditPort->SetText(u"4200");
  EXPECT_TRUE(fiche.BtnValider->Enabled());
  fiche.EditDescription->SetText(u"");
  EXPECT_FALSE(fiche.BtnValider->Enabled());
  fiche.Hide();
}

TEST_F(SaisieConnexionEssai, AServerChosenByTheSearchClosesWithOKKeepsTheDesignationAndGivesItsProductKind) {
  TypeParametresRechercheUDP parametres = ParametresRechercheUDPParDefaut();
  String adresse = u"ancien";
  uint16_t port = 4100;
  String designation = u"Mon lycée";
  // Starts with another kind than the server's, so the final check proves that it was written.
  TypeProduitKerbel produit = PKB_OV;
  test::QuandModale([](TCustomForm& AFiche) {
    auto& fiche = dynamic_cast<TFicheSaisieConnexionClient&>(AFiche);
    // Registered from inside the first window, just before the click that opens the second one
    // over it.
    ChoisirServeurDansRecherche(u"serveur-trouve", 4300, u"Lycee.kbd", PKB_VARDEX);
    SimulerClic(*fiche.BtnRechercherServeurUDP, TPoint{10, 10});
  });
  ASSERT_TRUE(SaisirConnexionClient(*FInformation, ParametresRechercheUDPParDefaut(), parametres, true, 3,
                                    1u << PKB_VARDEX, 1u << GAI_ServeurDonnees, {}, adresse, port, designation,
                                    produit));
  EXPECT_EQ(adresse, u"serveur-trouve");
  EXPECT_EQ(port, 4300);
  // The base name in the answer, Lycee.kbd, does not replace the designation already given.
  EXPECT_EQ(designation, u"Mon lycée");
  EXPECT_EQ(produit, PKB_VARDEX);
}

TEST_F(SaisieConnexionEssai, TypedValuesComeBackOnValidateAndNothingOnCancel) {
  TypeParametresRechercheUDP parametres = ParametresRechercheUDPParDefaut();
  String adresse = u"ancien";
  uint16_t port = 4100;
  String designation = u"Mon lycée";
  TypeProduitKerbel produit = PKB_OV;
  test::QuandModale([](TCustomForm& AFiche) {
    SimulerTouche(VK_ESCAPE);
    (void)AFiche;
  });
  EXPECT_FALSE(SaisirConnexionClient(*FInformation, ParametresRechercheUDPParDefaut(), parametres, false, 3, 0, 0, {},
                                     adresse, port, designation, produit));
  EXPECT_EQ(adresse, u"ancien");
  test::QuandModale([](TCustomForm& AFiche) {
    auto& fiche = dynamic_cast<TFicheSaisieConnexionClient&>(AFiche);
    EXPECT_FALSE(fiche.PanelRechercheUDP->Visible());
    fiche.EditNomDHote->SetText(u"  autre-serveur ");
    fiche.EditPort->SetText(u"4500");
    fiche.EditDescription->SetText(u"Collège");
    SimulerClic(*fiche.BtnValider, TPoint{10, 10});
  });
  ASSERT_TRUE(SaisirConnexionClient(*FInformation, ParametresRechercheUDPParDefaut(), parametres, false, 3, 0, 0, {},
                                    adresse, port, designation, produit));
  // The blanks around the host name are removed here, whereas the frame keeps them.
  EXPECT_EQ(adresse, u"autre-serveur");
  EXPECT_EQ(port, 4500);
  EXPECT_EQ(designation, u"Collège");
  // Without a search the product is unknown, so the PKB_OV passed in is replaced.
  EXPECT_EQ(produit, PKB_NONASSIGNE);
}

TEST_F(SaisieConnexionEssai, TheWindowAsShown) {
  // The picture depends on the fonts, so the test stops here if they are not the expected ones.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TFicheSaisieConnexionClient fiche(nullptr);
  fiche.Preparer(*FInformation, ParametresRechercheUDPParDefaut(), ParametresRechercheUDPParDefaut(), true, 3,
                 1u << PKB_VARDEX, 1u << GAI_ServeurDonnees, {}, u"serveur.lycee.fr", 4100, u"Lycée");
  fiche.SetLeft(0);
  fiche.SetTop(0);
  fiche.Show();
  TraiterEvenements();
  // No caret nor selection in the picture.
  fiche.BtnAnnuler->SetFocus();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche), "saisie-connexion-client"));
  fiche.Hide();
}

}  // namespace
}  // namespace orv

// The publication tab of a data server over a users base whose data-servers service is the fake
// network controller's, run as a process of its own: what each mode and each right leave editable,
// the values typed as the controller receives them (its printed lines), the refusals and their
// texts, the list of the machine's addresses, and a display that never sends anything.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/tests/essai/SessionsEssai.h"
#include "lists/selection/ListeSelec.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/essais/Reference.h"
#include "screens/serveurs/FrameOV_ParametresPublicationServeurDonnees.h"
#include "screens/serveurs/SupContenuAdressesIP.h"
#include "screens/tests/EcransEssai.h"
#include "screens/tests/FauxControleurEssai.h"
#include "screens/tests/ImagesJournalEvenementsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/I_Saisies.h"
#include "ui/inputs/KBComCtrls.h"
#include "users/connexion/QuiUTI.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/schema/TableUTI_ServeurSecondaire.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/sessions/GestionSessionsUtilisateurs.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {
namespace {

// Each identifier is given to a user record by the fixture and handed again to Connecter, so the
// session's identity finds the record whose rights the test wants.
constexpr uint32_t kIdentSuperAdministrateur = 1;
constexpr uint32_t kIdentUtilisateurSimple = 2;

// Stands for the users base management given both to the frame and to the session's identity, so
// the two read the same tables. It reports a remote base and offers no application information.
class TGestionBasePublicationEssai : public TObjetInterfacable, public IGestionBaseUtilisateurs {
  ORV_CLASSE(TGestionBasePublicationEssai, TObjetInterfacable, IGestionBaseUtilisateurs)
public:
  TGestionBasePublicationEssai() : TObjetInterfacable(true) {}
  Ref<IInformationApplication> GetInformationApplication() override { return nullptr; }
  TBaseXiUTI* GetBaseXiUTI() override { return Base; }
  bool GetAvecBaseDistante() override { return true; }
  bool GetOptionBase() override { return false; }
  // Not owned: the fixture's FBase owns the base and the constructor copies its address here.
  // Setting it to null is how a test puts the frame in the state where the controller is not
  // connected.
  TBaseXiUTI* Base = nullptr;
};

// The session of the connected user, whose identity reads the users base.
class TSessionPublicationEssai : public test::TSessionEssai {
public:
  // The identity is built with the session from one user identifier and stays the same for the
  // session's whole life. Changing user therefore means making another session, as Connecter does.
  TSessionPublicationEssai(const Ref<IGestionBaseUtilisateurs>& AGestion, uint32_t AIdent)
      : test::TSessionEssai(Guid{}, Guid{}), FQuiUTI(CreerPossede<TQuiUTI>(AGestion, AIdent)) {}
  // The pointer is borrowed from the session and must not be used once another session has
  // replaced it.
  TQui* GetQui() override { return FQuiUTI.get(); }

private:
  std::unique_ptr<TQuiUTI> FQuiUTI;
};

// The field open now.
TCustomEdit* ChampOuvertPublication() {
  // Gives null when no entry is open, and also when the control being edited is not a TCustomEdit.
  // The tests compare the result with null to prove that a click opened nothing.
  IControleDynamiqueSaisie* editeur = TSingletonGestionSaisies::ControleDynamiqueSaisie();
  return editeur ? dynamic_cast<TCustomEdit*>(editeur->GetHandle()) : nullptr;
}

// Types ATexte into the next in-place field that opens, then validates it with Enter.
constexpr char16_t kChampDejaTapePublication[] = u"ChampDejaTapeParEssaiPublication";
// Must be called before the click or the call that opens the field, since it only queues a task
// for the event loop. While no new field is there the task queues itself again with one turn less:
// from 1000 turns, the 1001st attempt finds zero left and records a failure instead of looping for
// good.
void TaperDansChamp(String ATexte, int ATours = 1000) {
  // The lambda is mutable because the captured text is moved on into the next attempt; a const
  // capture would be copied each time.
  BoucleEssais().Poster([ATexte = std::move(ATexte), ATours]() mutable {
    TraiterEvenements();
    TCustomEdit* champ = ChampOuvertPublication();
    // A field that already received a text can still be open when the next task runs. Its marker
    // name makes the task wait for another field instead of typing twice into the same one.
    if (!champ || champ->Name() == kChampDejaTapePublication) {
      if (ATours > 0)
        TaperDansChamp(std::move(ATexte), ATours - 1);
      else
        ADD_FAILURE() << "aucun champ ne s'est ouvert";
      return;
    }
    // The marker is set before the keys are simulated, so a task that runs while they are being
    // handled already sees this field as taken.
    champ->SetName(kChampDejaTapePublication);
    // Selecting the whole content makes the typed characters replace the value shown instead of
    // being added to it.
    champ->SelectAll();
    SimulerCaracteres(ATexte);
    SimulerTouche(VK_RETURN);
  });
}

// A data server "Lycée Jean Moulin" published as "lycee", listening on port 4100, in a base with a
// super administrator and a plain user; its data-servers service is the fake controller's.
class ParametresPublication : public test::EcransEssai {
protected:
  // The order matters: the base is attached and filled with its users before Connecter builds an
  // identity from them, and the server record exists before the fake controller receives the base.
  // ARefus is a comma-separated list of service methods the controller must refuse; when it is
  // empty, the option is not passed at all.
  explicit ParametresPublication(const std::string& ARefus = "") {
    DeclarerRessourcesModule(HInstance(), ImagesJournalEvenementsEssai());
    FGestion->Base = FBase.get();
    TXiUtilisateur& utilisateurs = *FBase->GetTable<TXiUtilisateur>();
    for (const auto& [ident, nom, super] : {std::tuple{kIdentSuperAdministrateur, u"Leroy", true},
                                            std::tuple{kIdentUtilisateurSimple, u"Martin", false}}) {
      TypeUtilisateur u;
      utilisateurs.ArticleVide(&u);
      u.Ident = ident;
      u.Nom = nom;
      u.FonctionsUtilisateur = super ? TypeFonctionsUtilisateur{FU_UtilisateurBase, FU_SuperAdministrateur}
                                     : TypeFonctionsUtilisateur{FU_UtilisateurBase};
      // The identifiers are imposed by the test, so the table's last identifier is raised to
      // match: it is at least 1 after the first user and at least 2 after the second.
      if (ident > utilisateurs.GetDernierIdent()) utilisateurs.SetDernierIdent(ident);
      utilisateurs.AjouterArticle(&u);
    }
    TypeServeurDonnees serveur;
    FBase->GetTable<TXiServeurDonnees>()->InitialiserArticle(serveur);
    serveur.Ident = 1;
    serveur.GUID = u"G1";
    serveur.NomSysteme = u"Lycée Jean Moulin";
    serveur.NomPublie = u"lycee";
    serveur.ParametresPublication.PortTcpEcoute = 4100;
    serveur.ParametresPublication.NomMachineLocal = u"srv-edt";
    serveur.ParametresPublication.AdressePublique = u"edt.lycee.fr";
    // Keeps the number the table gave to the record, which is what the frame, the later table
    // accesses and the expected controller lines use. It is not to be confused with the Ident of 1
    // set above.
    Numero = FBase->GetTable<TXiServeurDonnees>()->AjouterArticle(&serveur);
    Connecter(kIdentSuperAdministrateur);
    std::vector<std::string> options{"--serveurs-donnees", "1"};
    if (!ARefus.empty()) options.insert(options.end(), {"--refuser-sd", ARefus});
    // The controller receives the base by reference, so the base must outlive it; the destructor
    // stops the controller while FBase is still there.
    Controleur = std::make_unique<test::TFauxControleurEssai>(
        FDossier.Chemin(), u"\\\\.\\pipe\\Kerbel\\Essai\\Publication", *FBase, options);
    // A fixed size is needed because whole captures of this form are compared with reference
    // images.
    FForme.SetBounds(0, 0, 720, 440);
  }
  // Takes things down from the screen inwards: the form is hidden, the open entry is forgotten,
  // the frame is freed, then the controller and the session go. The frame must go while the form,
  // the base and the base management it was built on still exist, and those are members destroyed
  // after this body.
  ~ParametresPublication() override {
    FForme.Hide();
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    if (Frame) Liberer(Frame);
    Controleur.reset();
    Interroger<IGestionSessionCourante>(FSessionCourante)->SetSessionCourante(nullptr);
  }

  // The member only gives read access to the current session, so the interface able to change it
  // is asked of the same object. The new session replaces the previous one, and rights are read
  // from it at the next display.
  void Connecter(uint32_t AIdent) {
    Interroger<IGestionSessionCourante>(FSessionCourante)
        ->SetSessionCourante(Ref<ISessionUtilisateur>(
            Creer<TSessionPublicationEssai>(Ref<IGestionBaseUtilisateurs>(FGestion.get()), AIdent).get()));
  }
  // Writes straight into the base without passing through the service, so preparing a test adds no
  // line to the controller's calls. The record is read first to keep its names and its port. An
  // omitted AEcoute empties the listening address, which stands for listening on all addresses.
  void Adresses(std::vector<String> AAdresses, StringView AEcoute = u"") {
    TypeServeurDonnees serveur;
    FBase->GetTable<TXiServeurDonnees>()->LireServeurDonnees(Numero, serveur);
    serveur.ParametresPublication.AdressesIPLocale = std::move(AAdresses);
    serveur.ParametresPublication.AdresseIPEcoute = String(AEcoute);
    FBase->GetTable<TXiServeurDonnees>()->ModifierArticle(Numero, &serveur);
  }
  // The frame is created at the first call and reused afterwards, so what it remembers from one
  // display carries over to the next mode, as in the tests that open several modes in turn.
  TFrameParametresPublicationServeurDonnees& Ouvrir(uint8_t AMode) {
    if (!Frame) {
      Frame = &Creer<TFrameParametresPublicationServeurDonnees>(FForme, Ref<IGestionBaseUtilisateurs>(FGestion.get()));
      Frame->SetParent(&FForme);
      Frame->SetAlign(alClient);
      FForme.Show();
    }
    Frame->Afficher(Numero, AMode);
    // Pending events are handled before returning, so that the caller checks or captures a settled
    // display.
    TraiterEvenements();
    return *Frame;
  }
  // A click of its own, never the second half of a double click.
  static void Cliquer(TControl& AControle) {
    AvancerTemps(2000);
    SimulerClic(AControle, TPoint{AControle.Width() / 2, AControle.Height() / 2});
    TraiterEvenements();
  }
  // Each message becomes "title|text" in UTF-8. A message without a title therefore starts with
  // the bar, as in "|0 n'est pas un numéro de port valide.".
  std::vector<std::string> Messages() {
    std::vector<std::string> textes;
    for (const auto& appel : FMessages->Appels()) textes.push_back(UTF8Encode(appel.Titre + u"|" + appel.Texte));
    return textes;
  }
  // Reading also consumes: a second read gives the lines received since the first one. This is why
  // the tests can check one step after another without repeating the earlier lines.
  std::vector<std::string> Appels() { return Controleur->Appels("sd"); }
  std::string N() const { return std::to_string(Numero); }

  test::DossierTemporaire FDossier;
  // Declared before FBase, whose initialiser takes it; swapping the two would hand the base a
  // reference not yet built.
  Ref<IAccesseurLectureSessionCourante> FSessionCourante = CreerGestionSessionCourante();
  std::unique_ptr<TBaseXiUTI> FBase = CreerPossede<TBaseXiUTI>(0, FSessionCourante, nullptr, uint8_t{0}, uint8_t{0});
  Ref<TGestionBasePublicationEssai> FGestion = Creer<TGestionBasePublicationEssai>();
  std::unique_ptr<test::TFauxControleurEssai> Controleur;
  uint32_t Numero = 0;
  TForm FForme{nullptr};
  // Stays null until the first Ouvrir, which the destructor checks because a test may finish
  // without having shown anything.
  TFrameParametresPublicationServeurDonnees* Frame = nullptr;
};

TEST_F(ParametresPublication, WhatEachModeAndRightLeaveEditable) {
  ASSERT_TRUE(Controleur->Pret());
  struct Cas {
    uint8_t Mode;
    int Adresses;
    bool Super;
    // Panels one card / several cards; radio buttons; name, 1CR fields, PCR fields, "all", "only",
    // combo, list, public fields.
    bool UneCarte, PlusieursCartes, Radios, Nom, Champs1CR, ChampsPCR, Toutes, Uniquement, Combo, Liste, Public;
  };
  // Read the second row as: mode 0, two addresses, super administrator; both panels and the radio
  // buttons show, the one-card fields are grey, and the several-card ones are live. The combo is
  // false in every row because Adresses is called without a listening address, so "all addresses"
  // is the choice in force. The last row has the same server with a plain user: everything is
  // still visible, nothing is enabled.
  const Cas cas[] = {
      {0, 1, true, true, true, true, true, true, false, false, false, false, false, true},
      {0, 2, true, true, true, true, true, false, true, true, true, false, true, true},
      {1, 1, true, true, false, false, true, true, false, false, false, false, true, true},
      {1, 2, true, false, true, false, true, false, true, true, true, false, true, true},
      {2, 2, true, false, true, false, true, false, true, false, false, false, true, true},
      {0, 2, false, true, true, true, false, false, false, false, false, false, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.Mode) << ", " << c.Adresses << " adresses, super " << c.Super);
    Adresses(c.Adresses == 1 ? std::vector<String>{u"10.0.0.1"} : std::vector<String>{u"10.0.0.1", u"10.0.0.2"});
    Connecter(c.Super ? kIdentSuperAdministrateur : kIdentUtilisateurSimple);
    // A new number each time: the radio buttons follow the server in mode 0 too.
    if (Frame) Frame->Afficher(0, c.Mode);
    TFrameParametresPublicationServeurDonnees& f = Ouvrir(c.Mode);
    EXPECT_EQ(f.PanelUneCarteReseau->Visible(), c.UneCarte);
    EXPECT_EQ(f.PanelPlusieursCartesReseau->Visible(), c.PlusieursCartes);
    EXPECT_EQ(f.RBUneCarteReseau->Visible(), c.Radios);
    // The label takes the place of the radio buttons: exactly one of the two shows, so modes 1 and
    // 2 still have a title where the choice is gone.
    EXPECT_EQ(f.LabelUneCarteReseau->Visible(), !c.Radios);
    EXPECT_EQ(f.ImageExplication->Visible(), c.Mode != 0);
    // Enabled does not mean editable. In mode 2 the name and the public fields stay enabled, yet
    // another test clicks a public field in that mode and no entry opens.
    EXPECT_EQ(f.EditNomPublication->Enabled(), c.Nom);
    EXPECT_EQ(f.Edit1CRAdresseIP->Enabled(), c.Champs1CR);
    EXPECT_EQ(f.EditPCRNom->Enabled(), c.ChampsPCR);
    EXPECT_EQ(f.RBPCRToutesLesAdresses->Enabled(), c.Toutes);
    EXPECT_EQ(f.RBPCRUniquementAdresse->Enabled(), c.Uniquement);
    EXPECT_EQ(f.CBPCRUniquementAdresse->Enabled(), c.Combo);
    EXPECT_EQ(f.ListeAdresses()->Enabled(), c.Liste);
    EXPECT_EQ(f.EditURLServeurExterne->Enabled(), c.Public);
    // The row that creates an address belongs to mode 0 alone, even for a user whose list is
    // disabled.
    EXPECT_EQ(f.ListeAdresses()->AvecOption(cSelecAvecLigneNouveau), c.Mode == 0);
    // The hint text and the reference image are checked for the server in service only; the other
    // modes stop here.
    if (c.Mode != 2) continue;
    EXPECT_EQ(f.ImageExplication->Hint(), u"Ce serveur est en service, il n'est plus modifiable.");
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(FForme), "publication-en-service"));
  }
  EXPECT_TRUE(Appels().empty()) << "a display sends nothing";
}

TEST_F(ParametresPublication, WithoutTheUsersBaseOnlyTheMessageShows) {
  // The base is removed before the first display, so the frame meets a null base from the start
  // and must show its error panel without reading any table.
  FGestion->Base = nullptr;
  TFrameParametresPublicationServeurDonnees& f = Ouvrir(0);
  EXPECT_TRUE(f.PanelErreur->Visible());
  EXPECT_FALSE(f.PanelNomPublication->Visible() || f.PanelReseauInterne->Visible() || f.PanelAccesExterieur->Visible());
  EXPECT_EQ(f.LabelErreur->Caption(), u"Vous devez être connecté au contrôleur pour accéder à ces informations.");
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(FForme), "publication-sans-base"));
}

// Each text is queued first and the click on its field follows, because the click opens the entry
// that the queued task is waiting for. The calls are read after each group of entries, which keeps
// every expected list short.
TEST_F(ParametresPublication, TypedValuesReachTheControllerAsItExpectsThem) {
  ASSERT_TRUE(Controleur->Pret());
  Adresses({u"10.0.0.1"});
  TFrameParametresPublicationServeurDonnees& f = Ouvrir(0);
  EXPECT_EQ(f.EditNomPublication->Caption(), u"lycee");
  EXPECT_EQ(f.Edit1CRPort->Caption(), u"4100");
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(FForme), "publication-une-carte"));

  // A public address typed with blanks that forms an IP address loses them; a host name stays.
  TaperDansChamp(u" 192.168. 1.20 ");
  Cliquer(*f.EditURLServeurExterne);
  // The inner blank is kept here because the text does not become an IP address once its blanks
  // are removed.
  TaperDansChamp(u"edt lycee");
  Cliquer(*f.EditURLServeurExterne);
  EXPECT_THAT(Appels(), testing::ElementsAre("ModifierAdressePublique " + N() + " 192.168.1.20",
                                             "ModifierAdressePublique " + N() + " edt lycee"));
  // A service name gives its port, after the reserved-port warning; 70000 and 0 are refused.
  TaperDansChamp(u"http");
  // "http" is turned into 80. The reserved-port message is a warning and not a refusal: the line
  // with 80 is sent all the same.
  Cliquer(*f.Edit1CRPort);
  TaperDansChamp(u"70000");
  Cliquer(*f.Edit1CRPort);
  TaperDansChamp(u"0");
  // The zero goes into the public port field rather than the listening one, which shows that both
  // fields refuse an invalid number with the same text.
  Cliquer(*f.EditTCPServeurExterne);
  EXPECT_THAT(Appels(), testing::ElementsAre("ModifierPortTcpEcoute " + N() + " 80"));
  EXPECT_THAT(Messages(), testing::ElementsAre("|80 est un numéro de port TCP réservé. Il est possible que cela pose "
                                               "des problèmes de compatibilité avec d'autres applications.",
                                               "|70000 n'est pas un numéro de port valide.",
                                               "|0 n'est pas un numéro de port valide."));
  // Port 80 was accepted, yet the field shows 4100 because the record in the base still holds it.
  // The display comes from the record and not from the last text typed.
  EXPECT_EQ(f.Edit1CRPort->Caption(), u"4100") << "the field shows the record";
  // The single address: blanks removed, checked, then sent alone.
  TaperDansChamp(u"10.0.0");
  // "10.0.0" has three parts instead of four and is refused, so the list of calls below holds the
  // second entry alone.
  Cliquer(*f.Edit1CRAdresseIP);
  TaperDansChamp(u" 10.0.0.7");
  Cliquer(*f.Edit1CRAdresseIP);
  EXPECT_THAT(Appels(), testing::ElementsAre("ModifierAdressesIpLocales " + N() + " 10.0.0.7"));
  EXPECT_EQ(UTF8Encode(FMessages->Appels().back().Texte), "Cette adresse IP n'est pas valide !");
}

TEST_F(ParametresPublication, AnEmptyPublicationNameIsRefusedAndTheOldOneShownAgain) {
  ASSERT_TRUE(Controleur->Pret());
  // Mode 1 is used because the publication name can still be changed there, while the machine's
  // name cannot.
  TFrameParametresPublicationServeurDonnees& f = Ouvrir(1);
  TaperDansChamp(u"   ");
  Cliquer(*f.EditNomPublication);
  EXPECT_EQ(f.EditNomPublication->Caption(), u"lycee");
  TaperDansChamp(u"  Lycée Moulin ");
  Cliquer(*f.EditNomPublication);
  // Outer blanks are removed and the inner one is kept, both in the field and in the line sent.
  EXPECT_EQ(f.EditNomPublication->Caption(), u"Lycée Moulin");
  EXPECT_THAT(Appels(), testing::ElementsAre("ModifierNomPublie " + N() + " Lycée Moulin"));
  EXPECT_THAT(Messages(), testing::ElementsAre("Modification impossible !|Le nom de publication doit être renseigné"));
  // Mode 1 keeps the machine's name; mode 2 every field: no entry opens.
  Cliquer(*f.Edit1CRNom);
  EXPECT_EQ(ChampOuvertPublication(), nullptr);
  Ouvrir(2);
  Cliquer(*f.EditTCPServeurExterne);
  EXPECT_EQ(ChampOuvertPublication(), nullptr);
  // The earlier read took the accepted change away, so an empty list proves that the two clicks
  // without an entry sent nothing.
  EXPECT_TRUE(Appels().empty());
}

class ParametresPublicationRefus : public ParametresPublication {
protected:
  // Only these two methods are refused; the names must match those the controller prints in its
  // lines.
  ParametresPublicationRefus() : ParametresPublication("ModifierNomPublie,ModifierAdresseIpEcoute") {}
};

TEST_F(ParametresPublicationRefus, RefusalsShowTheirTextAndTheRecordAgain) {
  ASSERT_TRUE(Controleur->Pret());
  Adresses({u"10.0.0.1", u"10.0.0.2"});
  TFrameParametresPublicationServeurDonnees& f = Ouvrir(0);
  TaperDansChamp(u"autre");
  Cliquer(*f.EditNomPublication);
  EXPECT_EQ(f.EditNomPublication->Caption(), u"lycee");
  // The listening address chosen in the combo and refused: back to all addresses.
  Cliquer(*f.RBPCRUniquementAdresse);
  ASSERT_TRUE(f.RBPCRToutesLesAdresses->Checked());
  // The refusal just seen makes this state unreachable by a click, so it is set by hand: the radio
  // button without its event, then the combo enabled and moved to index 1, the second address. The
  // change handler is then called directly to send 10.0.0.2.
  f.RBPCRUniquementAdresse->SetCheckedSansEvenement(true);
  f.CBPCRUniquementAdresse->SetEnabled(true);
  f.CBPCRUniquementAdresse->SetItemIndex(1);
  f.CBPCRUniquementAdresseChange();
  EXPECT_TRUE(f.RBPCRToutesLesAdresses->Checked());
  EXPECT_FALSE(f.CBPCRUniquementAdresse->Enabled());
  // A refused call is printed like an accepted one, so all three attempts appear here although the
  // record did not change.
  EXPECT_THAT(Appels(), testing::ElementsAre("ModifierNomPublie " + N() + " autre",
                                             "ModifierAdresseIpEcoute " + N() + " 10.0.0.1",
                                             "ModifierAdresseIpEcoute " + N() + " 10.0.0.2"));
  EXPECT_THAT(Messages(),
              testing::ElementsAre("Modification impossible !|Le nom de publication n'a pas pu être modifié",
                                   "Modification impossible !|Impossible de modifier l'adresse du serveur.",
                                   "Modification impossible !|Impossible de modifier l'adresse du serveur."));
}

TEST_F(ParametresPublication, TheAddressListSendsTheWholeListAndRefusesARepeat) {
  ASSERT_TRUE(Controleur->Pret());
  Adresses({u"10.0.0.2", u"10.0.0.1"}, u"10.0.0.1");
  TFrameParametresPublicationServeurDonnees& f = Ouvrir(0);
  TListeSelec& liste = *f.ListeAdresses();
  // The creation row offered in mode 0 is not counted: two addresses give two rows.
  ASSERT_EQ(liste.NombreLignes(), 2);
  EXPECT_EQ(f.CBPCRUniquementAdresse->Text(), u"10.0.0.1");
  EXPECT_TRUE(f.RBPCRUniquementAdresse->Checked());
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(FForme), "publication-plusieurs-cartes"));

  // The trailing blank is there on purpose: the repeat is found only if the text is trimmed before
  // it is compared with the list.
  TaperDansChamp(u"10.0.0.1 ");
  EXPECT_FALSE(liste.EtapeCreation(0, {}, true));
  TaperDansChamp(u"10.0.0");
  // A false result means the creation was refused, either for a repeat or for an invalid address.
  // Neither refusal reaches the controller.
  EXPECT_FALSE(liste.EtapeCreation(0, {}, true));
  TaperDansChamp(u" 10.0.0.9");
  EXPECT_TRUE(liste.EtapeCreation(0, {}, true));
  EXPECT_THAT(Messages(), testing::ElementsAre("Création impossible !|L'adresse IP est déjà dans la liste",
                                               "|Cette adresse IP n'est pas valide !"));
  // Removing the first row sends what remains, sorted.
  liste.SetSelectionEtDecochees({0}, {});
  String glisse;
  EXPECT_TRUE(f.ContenuAdresses()->PeutSupprimer(liste, {0}, glisse));
  EXPECT_EQ(glisse, u"10.0.0.2");
  liste.SupprimerSelection();
  EXPECT_THAT(Appels(), testing::ElementsAre("ModifierAdressesIpLocales " + N() + " 10.0.0.2,10.0.0.1,10.0.0.9",
                                             "ModifierAdressesIpLocales " + N() + " 10.0.0.1"));
}

// A content given a secondary server shows its addresses when no data server has its number, and
// takes no change: nothing may reach the data-servers service, which would change another server.
TEST_F(ParametresPublication, ASecondaryServersAddressesShowButNothingIsSentForThem) {
  ASSERT_TRUE(Controleur->Pret());
  TXiServeurSecondaire& table = *FBase->GetTable<TXiServeurSecondaire>();
  TypeServeurSecondaire secondaire;
  table.InitialiserArticle(secondaire);
  secondaire.Ident = 7;
  secondaire.GUID = u"S7";
  secondaire.NomPublie = u"relais";
  secondaire.NumeroServeurDonnees = Numero;
  secondaire.ParametresPublication.AdressesIPLocale = {u"10.1.0.1", u"10.1.0.2"};
  const uint32_t numeroSecondaire = table.AjouterArticle(&secondaire);
  // The data server gets a different address from those of the secondary one, so the test can tell
  // which of the two records the content is reading.
  Adresses({u"10.0.0.1"});
  TContenuAffAdresseIP contenu(Ref<IGestionBaseUtilisateurs>(FGestion.get()));
  // No data server has the number Numero + 1, which makes the content turn to the secondary server
  // for its addresses.
  contenu.SetNumeroServeurDonnees(Numero + 1);
  contenu.SetNumeroServeurSecondaire(numeroSecondaire);
  auto& liste = Creer<TListeSelec>(FForme);
  liste.SetParent(&FForme);
  liste.SetColonnes({0}, {140}, {}, {});
  liste.SetNombreLignesFixes(1);
  // The list is given creation, editing and deletion options on purpose, so the refusals checked
  // below come from the content and not from a list that offers nothing.
  liste.SetContenu(&contenu, {cSelecAvecLigneNouveau, cSelecEditableDoubleClic, cSelecSupprAvecInfoFantome});
  FForme.Show();
  liste.Actualiser(false);
  TraiterEvenements();
  EXPECT_EQ(contenu.Adresses(), (std::vector<String>{u"10.1.0.1", u"10.1.0.2"}));
  EXPECT_TRUE(contenu.EstLectureSeule(liste, 0, 0));
  EXPECT_FALSE(contenu.PeutCreer(liste));
  String glisse;
  EXPECT_FALSE(contenu.PeutSupprimer(liste, {0}, glisse));
  int32_t ligne = 0;
  EXPECT_FALSE(contenu.EditerCellule(liste, cEditSelecCellule, 0, ligne));
  // Called without heeding the refusal of PeutSupprimer just above: the deletion itself must also
  // refuse, show its message and leave both addresses in place.
  contenu.Supprimer(liste, {0});
  EXPECT_THAT(Messages(), testing::ElementsAre("Suppression impossible !|Impossible de supprimer cette adresse IP"));
  EXPECT_EQ(contenu.Adresses().size(), 2u);

  // The data server of the number comes first.
  contenu.SetNumeroServeurDonnees(Numero);
  liste.Actualiser(false);
  EXPECT_EQ(contenu.Adresses(), std::vector<String>{u"10.0.0.1"});
  EXPECT_FALSE(contenu.EstLectureSeule(liste, 0, 0));
  // The list refers to a content that lives on the stack, so it is freed here, before the content
  // goes out of scope.
  Liberer(&liste);
  EXPECT_TRUE(Appels().empty()) << testing::PrintToString(Appels());
}

TEST_F(ParametresPublication, ADisplayNeverSendsTheListeningAddressOnlyAClickDoes) {
  ASSERT_TRUE(Controleur->Pret());
  // A record whose listening address is no longer among its one address.
  Adresses({u"10.0.0.1"}, u"10.0.0.5");
  TFrameParametresPublicationServeurDonnees& f = Ouvrir(0);
  f.Actualiser();
  Ouvrir(1);
  EXPECT_TRUE(Appels().empty());
  // Mode 0, the user chooses several cards: the server then listens on all its addresses.
  Ouvrir(0);
  Cliquer(*f.RBPlusieursCartesReseau);
  EXPECT_TRUE(f.RBPlusieursCartesReseau->Checked());
  EXPECT_FALSE(f.RBUneCarteReseau->Checked());
  // The line ends with a space because the address sent is empty, which means listening on all
  // addresses.
  EXPECT_THAT(Appels(), testing::ElementsAre("ModifierAdresseIpEcoute " + N() + " "));
  // Back to one card: the listening address reset, the addresses cut to the first.
  Cliquer(*f.RBUneCarteReseau);
  // Both lines are new since the previous read: going back to one card empties the listening
  // address again, then sends the address list reduced to one entry.
  EXPECT_THAT(Appels(), testing::ElementsAre("ModifierAdresseIpEcoute " + N() + " ",
                                             "ModifierAdressesIpLocales " + N() + " 10.0.0.1"));
  EXPECT_FALSE(f.ListeAdresses()->Enabled());
}

}  // namespace
}  // namespace orv

// The workstation's e-mail parameters: what the window shows of the stored parameters and what it
// hands back (one sender record, the SMTP settings as edited), the fields Valider will not pass
// without, the SMTP summary, and a test of sending through a real SMTP server.
#include <gtest/gtest.h>

#include "foundation/object/AttenteBloquante.h"
#include "mail/ConvertisseurEMail.h"
#include "mail/smtp/MethodeSmtp.h"
#include "mail/tests/SessionSmtpEssai.h"
#include "platform/vcl/essais/Reference.h"
#include "screens/parametres/FicheConfigurationSmtp.h"
#include "screens/parametres/FicheParametresInternet.h"
#include "screens/parametres/ImplAncienEditeurParametresEmails.h"
#include "screens/tests/EcransEssai.h"
#include "system/environnement/InformationApplication.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// The record is born confirmed. A test that wants to see Valider confirm it has to reset Confirmes
// first.
TypeInfoExpediteurSmtp Expediteur(const char16_t* ANom, const char16_t* AAdresse) {
  TypeInfoExpediteurSmtp expediteur;
  expediteur.NomEtAdresse = TypeNomEtAdresseEMail::Create(ANom, AAdresse);
  expediteur.Confirmes = true;
  return expediteur;
}

// Settings complete enough to pass the checks made before sending. The default port serves the
// tests that only display it; the sending test gives the port of its SMTP peer instead.
TypeConfigSmtp ConfigComplete(uint16_t APort = 587) {
  TypeConfigSmtp config;
  config.NomServeur = u"localhost";
  config.PortTcpServeur = APort;
  config.NomClient = u"poste.test";
  config.TimeOut = 5000;
  // The peer of the sending test is started without a certificate, so the exchange has to stay in
  // clear.
  config.SansChiffrement = true;
  config.Confirmes = true;
  config.CompleterValeursParDefaut();
  return config;
}

// Two sender records, the second in use, with a reply address and copies.
TypeParametresSmtp ParametresDeuxExpediteurs() {
  // The record added last becomes the one in use. Swapping the two additions would make the window
  // show Direction, and the tests that expect Secrétariat would fail.
  TypeParametresSmtp parametres;
  parametres.ComptesExpediteur.AjouterInfoExpediteur(Expediteur(u"Direction", u"direction@lycee.fr"));
  TypeInfoExpediteurSmtp secretariat = Expediteur(u"Secrétariat", u"secretariat@lycee.fr");
  secretariat.AdresseReponse = u"accueil@lycee.fr";
  secretariat.ConserverUneCopie = true;
  secretariat.AdresseDesCopies = u"archives@lycee.fr";
  // Set on the record before it is added; the first test expects to find it both on the record and
  // on the accounts as a whole.
  secretariat.EnvoyerSurLeServeur = true;
  parametres.ComptesExpediteur.AjouterInfoExpediteur(secretariat);
  parametres.ConfigSmtp = ConfigComplete();
  return parametres;
}

// The point is relative to the control itself, halves rounded down: a button of 75 by 25 is
// clicked at {37, 12}.
TPoint Centre(const TControl& AControle) { return {AControle.Width() / 2, AControle.Height() / 2}; }

// Adds nothing to the shared fixture, which records the messages shown; it only gives these tests
// their own suite name.
class ParametresInternet : public test::EcransEssai {};

TEST_F(ParametresInternet, TheSenderInUseIsShownAndComesBackAlone) {
  TFicheParametresInternet fiche(nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  fiche.Charger(ParametresDeuxExpediteurs());
  EXPECT_EQ(fiche.EditName->Text(), u"Secrétariat");
  EXPECT_EQ(fiche.EditEmail->Text(), u"secretariat@lycee.fr");
  EXPECT_TRUE(fiche.chkCustomReply->Checked() && fiche.EditReplyTo->Enabled());
  EXPECT_EQ(fiche.EditReplyTo->Text(), u"accueil@lycee.fr");
  EXPECT_TRUE(fiche.CBConserverUneCopie->Checked() && fiche.EditAdresseDesCopies->Enabled());
  EXPECT_EQ(fiche.lblParamSMTPServeur->Caption(), u"Les paramètres définis pour ce poste sont :");
  EXPECT_TRUE(fiche.lblApercuParamSMTPServeur->Visible());
  EXPECT_EQ(fiche.lblApercuParamSMTPServeur->Caption(), u"localhost:587");
  // The window is placed at a fixed position before it is shown and captured.
  fiche.SetLeft(0);
  fiche.SetTop(0);
  fiche.Show();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche), "parametres-internet"));

  // Surrounding spaces are removed on reading, and the account in use takes the trimmed address
  // too. The reply address below, made of spaces alone, therefore counts as empty.
  fiche.EditEmail->SetText(u" secretariat@lycee.fr ");
  fiche.EditReplyTo->SetText(u"  ");
  const TypeParametresSmtp lus = fiche.ParametresCourants();
  // Two records went in and one comes out: Direction is dropped. The check is fatal because
  // element 0 is read just after.
  ASSERT_EQ(lus.ComptesExpediteur.InfoExpediteurs.size(), 1u);
  const TypeInfoExpediteurSmtp& e = lus.ComptesExpediteur.InfoExpediteurs[0];
  EXPECT_EQ(lus.ComptesExpediteur.CompteUtilise, u"secretariat@lycee.fr");
  EXPECT_EQ(e.NomEtAdresse.Adresse, u"secretariat@lycee.fr");
  EXPECT_EQ(e.AdresseReponse, u"");  // cleared text: the reply address goes
  EXPECT_EQ(e.AdresseDesCopies, u"archives@lycee.fr");
  EXPECT_TRUE(e.EnvoyerSurLeServeur && lus.ComptesExpediteur.EnvoyerSurLeServeur);
  EXPECT_FALSE(e.UtiliserIdentiteConnecte);
  EXPECT_TRUE(e.Confirmes && lus.ConfigSmtp.Confirmes);
  EXPECT_EQ(lus.ConfigSmtp.NomServeur, u"localhost");

  // Without a reply address the box stays unchecked and the field disabled; settings that were
  // not confirmed stay so until Valider, and the summary says they are missing, in red.
  TypeParametresSmtp parametres;
  parametres.ComptesExpediteur.AjouterInfoExpediteur(Expediteur(u"Accueil", u"accueil@lycee.fr"));
  parametres.ConfigSmtp = ConfigComplete();
  // The sender was built as confirmed, yet it reads back as not confirmed below: settings not
  // confirmed on the SMTP side are enough to withhold the flag from the sender.
  parametres.ConfigSmtp.Confirmes = false;
  fiche.Charger(parametres);
  EXPECT_FALSE(fiche.chkCustomReply->Checked() || fiche.EditReplyTo->Enabled());
  EXPECT_FALSE(fiche.ParametresCourants().ComptesExpediteur.InfoExpediteurs[0].Confirmes);
  EXPECT_EQ(fiche.lblParamSMTPServeur->Caption(), u"Les paramètres SMTP liés à ce poste ne sont pas définis");
  // A TColor keeps its bytes in the order blue, green, red, so 0x1E00DC is red 220, green 0 and
  // blue 30.
  EXPECT_EQ(fiche.lblParamSMTPServeur->Font().Color(), TColor{0x1E00DC});
  EXPECT_FALSE(fiche.lblApercuParamSMTPServeur->Visible());
}

TEST_F(ParametresInternet, ValiderNeedsTheSenderAndTheCopiesAddress) {
  // Each refused row lacks one thing only, so exactly one message is expected. Options goes to
  // Editer: 0 leaves the copies box visible and 2 hides it. Copie is stored in the record before
  // opening, since a hidden box could not be clicked.
  const struct {
    uint8_t Options;
    const char16_t* Nom;
    const char16_t* Adresse;
    bool Copie;
    const char16_t* Message;  // nullptr: Valider closes with OK and the parameters are replaced
  } cas[] = {
      {0, u"", u"a@lycee.fr", false, u"Vous devez spécifier le nom de l'expéditeur."},
      {0, u"Accueil", u"", false, u"Vous devez spécifier l'adresse électronique de l'expéditeur."},
      {0, u"Accueil", u"a@lycee.fr", true, u"Vous devez spécifier l'adresse électronique de destination des copies."},
      // Hidden by the options, the box's state still counts.
      {2, u"Accueil", u"a@lycee.fr", true, u"Vous devez spécifier l'adresse électronique de destination des copies."},
      {2, u"Accueil", u"a@lycee.fr", false, nullptr},
  };
  for (const auto& c : cas) {
    TypeParametresSmtp parametres;
    TypeInfoExpediteurSmtp expediteur = Expediteur(u"Ancien", u"ancien@lycee.fr");
    // Starts unconfirmed, so that the flag found true at the end can only come from Valider. With
    // Copie set and no address for the copies, the record also has what the third and fourth rows
    // need to be refused.
    expediteur.Confirmes = false;
    expediteur.ConserverUneCopie = c.Copie;
    parametres.ComptesExpediteur.AjouterInfoExpediteur(expediteur);
    parametres.ConfigSmtp = ConfigComplete();
    const TypeParametresSmtp avant = parametres;
    // Messages pile up from one row to the next. The count taken here lets the test drop the older
    // ones: on the second row it is 1, and the first row's message is erased before comparing.
    const size_t messages = TextesMessages().size();
    TAncienEditeurParametresEmails editeur(false, nullptr, nullptr, nullptr);
    // Must be registered before Editer, which shows the window modally and returns only once it is
    // closed. The lambda holds references to locals of this iteration, all alive until then.
    test::QuandModale([&](TCustomForm& AFiche) {
      auto& fiche = dynamic_cast<TFicheParametresInternet&>(AFiche);
      EXPECT_EQ(fiche.CBConserverUneCopie->Visible(), c.Options == 0);
      fiche.EditName->SetText(c.Nom);
      fiche.EditEmail->SetText(c.Adresse);
      SimulerClic(*fiche.BtnValider, Centre(*fiche.BtnValider));
      TraiterEvenements();
      // mrNone means that Valider refused and the window is still open. The typed name must have
      // survived, and Annuler has to be clicked or the modal loop would never end.
      if (AFiche.ModalResult() == mrNone) {
        EXPECT_EQ(fiche.EditName->Text(), c.Nom);
        SimulerClic(*fiche.BtnAnnuler, Centre(*fiche.BtnAnnuler));
      }
    });
    const bool valide = editeur.Editer(parametres, nullptr, c.Options, nullptr, nullptr);
    std::vector<String> textes = TextesMessages();
    textes.erase(textes.begin(), textes.begin() + static_cast<ptrdiff_t>(messages));
    if (c.Message) {
      EXPECT_FALSE(valide);
      EXPECT_EQ(textes, std::vector<String>{c.Message});
      EXPECT_EQ(parametres.ComptesExpediteur.CompteUtilise, avant.ComptesExpediteur.CompteUtilise);
    } else {
      EXPECT_TRUE(valide);
      EXPECT_TRUE(textes.empty());
      EXPECT_EQ(parametres.ComptesExpediteur.CompteUtilise, u"a@lycee.fr");
      // Valider confirms what was typed.
      EXPECT_TRUE(parametres.GetInfoExpediteur().Confirmes && parametres.ConfigSmtp.Confirmes);
    }
  }
}

TEST_F(ParametresInternet, TheSmtpDialogChangesOnlyTheSummaryUntilValider) {
  TFicheParametresInternet fiche(nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  fiche.Charger(ParametresDeuxExpediteurs());
  fiche.Show();
  // Registered before the click, because the click opens the dialog modally and comes back only
  // when it is closed. The summary can then be read at once.
  test::QuandModale([](TCustomForm& AFiche) {
    auto& dialogue = dynamic_cast<TFicheConfigurationSmtp&>(AFiche);
    dialogue.Frame->EditSmtp->SetText(u"smtp.lycee.fr");
    SimulerClic(*dialogue.btnValider, Centre(*dialogue.btnValider));
  });
  SimulerClic(*fiche.BtnParamSMTPServeur, Centre(*fiche.BtnParamSMTPServeur));
  // Only the server's name was typed in the dialog; 587 is the port loaded at the start.
  EXPECT_EQ(fiche.lblApercuParamSMTPServeur->Caption(), u"smtp.lycee.fr:587");
  EXPECT_EQ(fiche.ParametresCourants().ConfigSmtp.NomServeur, u"smtp.lycee.fr");
}

TEST_F(ParametresInternet, TheTestSendsToTheSenderThroughTheServer) {
  PairSmtpClientSmtpEssai pair("envoi");
  // Port 0 means that the peer did not start. That is a failure under CI, where it is expected to
  // be present, and a skipped test elsewhere.
  if (pair.Port() == 0) {
    if (std::getenv("CI")) FAIL() << "le pair SMTP n'a pas démarré";
    GTEST_SKIP() << "SMTP peer (aiosmtpd) not available";
  }
  const auto information = Ref<IInformationApplication>(
      Creer<TInformationApplication>(true, GetCodeProduit(PKB_OV), PKB_OV, GAI_AdminServeurDonnees,
                                     TypeVersion{2026, 4, 6, 0}, uint8_t{1}, FRANCE, uint8_t{0}));
  // The manager starts with no way of sending; the constructor added next gives it SMTP. The wait
  // handed to that constructor is a blocking one, and the result is read right after the click
  // without processing events.
  Ref<IGestionnaireMethodeEnvoiEMail> gestionnaire = Creer<TGestionnaireMethodeEnvoiEMail>(
      Ref<IInstanciateurConvertisseurEMail>(Creer<TInstanciateurConvertisseurStandard>(true).get()), nullptr);
  gestionnaire->AjouterConstructeur(Ref<IConstructeurMethodeEnvoiEMail>(
      Creer<TConstructeurMethodeSmtpAsync>(Ref<IAttente>(Creer<TAttenteBloquante>(true).get())).get()));

  TFicheParametresInternet fiche(nullptr, nullptr, information, nullptr, 0, nullptr);
  TypeParametresSmtp parametres = ParametresDeuxExpediteurs();
  parametres.ConfigSmtp = ConfigComplete(pair.Port());
  fiche.Charger(parametres);
  fiche.SetGestionnaireMethodeEnvoiEMail(gestionnaire);
  fiche.Show();
  SimulerClic(*fiche.BtnTesterSmtp, Centre(*fiche.BtnTesterSmtp));
  // Fatal, since back() on an empty list is undefined.
  ASSERT_FALSE(TextesMessages().empty());
  EXPECT_EQ(FMessages->Appels().back().Titre,
            u"La connexion avec le serveur SMTP a pu être établie à partir de ce poste.");
  const std::vector<std::string> journal = pair.Journal();
  // The recipient is the sender's own address: the server's journal proves that a message was
  // addressed, where the dialog's text alone would only show a success.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "C RCPT TO: <secretariat@lycee.fr>"), journal.end())
      << testing::PrintToString(journal);

  // Incomplete settings: the test stops before any server is called.
  parametres.ConfigSmtp.NomServeur.clear();
  fiche.Charger(parametres);
  SimulerClic(*fiche.BtnTesterSmtp, Centre(*fiche.BtnTesterSmtp));
  // The success message is still in the list. If the second click showed nothing, back() would
  // return that older text and the comparison would fail.
  EXPECT_EQ(TextesMessages().back(), u"Les paramètres d'envoi des e-mails sont incomplets.");
}

}  // namespace
}  // namespace orv

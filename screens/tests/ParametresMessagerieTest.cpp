// The SMTP settings frame and its dialog: the settings shown and read back (time-out in seconds,
// an empty login shown as the sender's address), the fields the dialog will not close without, and
// the query of a real SMTP server in discovery mode with its private trace.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "mail/tests/SessionSmtpEssai.h"
#include "screens/parametres/FicheConfigurationSmtp.h"
#include "screens/tests/EcransEssai.h"
#include "system/crypto/Certificat.h"
#include "system/crypto/MagasinCertificats.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBSpinEdit.h"

namespace orv {
namespace {

// The single sender matters to the tests: its address is the one expected in the login field when
// the settings carry no login.
TypeParametresSmtp ParametresSmtpEssai(const TypeConfigSmtp& AConfig) {
  TypeParametresSmtp parametres;
  TypeInfoExpediteurSmtp expediteur;
  expediteur.NomEtAdresse = TypeNomEtAdresseEMail::Create(u"Secrétariat", u"secretariat@lycee.fr");
  parametres.ComptesExpediteur.AjouterInfoExpediteur(expediteur);
  parametres.ConfigSmtp = AConfig.Dupliquer();
  return parametres;
}

// Each call builds a new dialog, so nothing typed for one case reaches the next. The services are
// all null, which is enough for display, validation and the SMTP query.
std::unique_ptr<TFicheConfigurationSmtp> FicheSmtpEssai(const TypeConfigSmtp& AConfig) {
  return std::make_unique<TFicheConfigurationSmtp>(nullptr, nullptr, nullptr, nullptr, ParametresSmtpEssai(AConfig));
}

TPoint CentreBouton(const TControl& AControle) { return {AControle.Width() / 2, AControle.Height() / 2}; }

class ParametresMessagerie : public test::EcransEssai {};

TEST_F(ParametresMessagerie, SettingsAreShownAndReadBack) {
  // TimeOut is in milliseconds and the slider in whole seconds, held between 10 and 60: 5000 is
  // raised to 10, 30000 gives 30 and 90000 is lowered to 60.
  const struct {
    int64_t TimeOut;
    int Position;
    const char16_t* Libelle;
  } delais[] = {{5000, 10, u"10 secondes"}, {30000, 30, u"30 secondes"}, {90000, 60, u"60 secondes"}};
  for (const auto& d : delais) {
    TypeConfigSmtp config;
    config.NomServeur = u"smtp.lycee.fr";
    config.PortTcpServeur = 465;
    config.NomClient = u"poste-12";
    config.TimeOut = d.TimeOut;
    // Implicit TLS alone must also tick the general encryption box, and reading back must give
    // SansChiffrement false.
    config.TLSImplicite = true;
    config.AvecAuthentification = true;
    config.MotDePasse = TypeMotDePasseOffusque::Create(u"s3cret");
    auto fiche = FicheSmtpEssai(config);
    TFrameParametresMessagerie& frame = *fiche->Frame;
    EXPECT_EQ(frame.RegletteTimeout->Position(), d.Position);
    EXPECT_EQ(frame.LabelValeurTimeout->Caption(), d.Libelle);
    EXPECT_TRUE(frame.rbTLSImplicite->Checked() && frame.cbChiffrement->Checked());
    // No login of its own: the sender's address stands for it, and is what is written back.
    EXPECT_EQ(frame.EditNomCompteSMTP->Text(), u"secretariat@lycee.fr");
    EXPECT_EQ(frame.EditMotDePasseSMTP->PasswordChar(), u'*');

    // The spaces in front and the tab behind are removed when the settings are read, not while
    // typing.
    frame.EditSmtp->SetText(u"  smtp.lycee.fr\t");
    const TypeConfigSmtp lue = fiche->GetConfigSmtp();
    EXPECT_EQ(lue.NomServeur, u"smtp.lycee.fr");
    EXPECT_EQ(lue.PortTcpServeur, 465);
    EXPECT_EQ(lue.NomClient, u"poste-12");
    // What comes back is the slider's value, not the one loaded: 5000 returns as 10000 and 90000
    // as 60000, while 30000 is unchanged.
    EXPECT_EQ(lue.TimeOut, d.Position * 1000);
    EXPECT_TRUE(lue.TLSImplicite && !lue.SansChiffrement && lue.AvecAuthentification && lue.Confirmes);
    EXPECT_EQ(lue.GenreAuthentification, gasIdentifiantMotDePasse);
    EXPECT_EQ(lue.Identifiant.ValeurEnClair(), u"secretariat@lycee.fr");
    EXPECT_EQ(lue.Identifiant.ModeComparaison, TCompareOptions{});
    EXPECT_EQ(lue.MotDePasse.ValeurEnClair(), u"s3cret");
  }
}

TEST_F(ParametresMessagerie, AnEmptyServerDisablesTheQueryAndTheClientSettings) {
  auto fiche = FicheSmtpEssai({});
  fiche->Show();
  TFrameParametresMessagerie& frame = *fiche->Frame;
  EXPECT_FALSE(frame.btnInterroger->Enabled());
  EXPECT_FALSE(frame.gbConfig->Enabled());
  EXPECT_FALSE(frame.lbMdpGMail->Visible());
  // Capitals and a trailing space are there on purpose: the server is recognised whatever the case
  // and the blanks around it. Changing the text is enough to update the three controls; no focus
  // change is needed.
  frame.EditSmtp->SetText(u"SMTP.gmail.com ");
  EXPECT_TRUE(frame.btnInterroger->Enabled());
  EXPECT_TRUE(frame.gbConfig->Enabled());
  EXPECT_TRUE(frame.lbMdpGMail->Visible());
  EXPECT_FALSE(frame.pnAuthentification->Enabled());
  // The authentication panel follows the box, which starts unticked; one click near its left edge
  // enables both the panel and the password part.
  SimulerClic(*frame.CheckBoxRequiertAuthentification, {4, 8});
  EXPECT_TRUE(frame.pnAuthentification->Enabled());
  EXPECT_TRUE(frame.pnMotDePasse->Enabled());
  // Without HTTP sessions the OAuth form could obtain no token: its button does not show.
  EXPECT_FALSE(frame.btnOAuth->Visible());
}

TEST_F(ParametresMessagerie, ValiderKeepsTheDialogOpenWhileAMandatoryFieldIsEmpty) {
  // These strings must outlive the table below, which keeps only the pointers returned by c_str().
  const String kServeurManquant =
      u"Vous devez spécifier le nom ou l'adresse IP du serveur SMTP dans la rubrique \"Courrier sortant (SMTP)\".";
  const String kIdentifiantManquant = u"Vous devez spécifier un identifiant pour la connexion au serveur SMTP.";
  // Login is empty in the first and third rows as well, but it is required only when
  // authentication is ticked: the first is refused for its server and the third passes.
  const struct {
    const char16_t* Serveur;
    bool Authentification;
    const char16_t* Login;
    const char16_t* Message;  // nullptr: the dialog closes with OK
  } cas[] = {
      {u"", false, u"", kServeurManquant.c_str()},
      {u"smtp.lycee.fr", true, u"", kIdentifiantManquant.c_str()},
      {u"smtp.lycee.fr", false, u"", nullptr},
      {u"   ", true, u" ", nullptr},  // texts as typed: spaces pass
  };
  for (const auto& c : cas) {
    TypeConfigSmtp config;
    // A field the test leaves alone, checked after a refusal to show that the dialog kept it.
    config.NomClient = u"poste-12";
    auto fiche = FicheSmtpEssai(config);
    TFrameParametresMessagerie& frame = *fiche->Frame;
    frame.EditSmtp->SetText(c.Serveur);
    frame.CheckBoxRequiertAuthentification->SetChecked(c.Authentification);
    frame.EditNomCompteSMTP->SetText(c.Login);
    // Number of messages already recorded by the earlier rows, cut from the list after the dialog
    // closes so that each row is compared with its own message.
    const size_t avant = TextesMessages().size();
    TModalResult resultat = mrNone;
    // Registered before ShowModal, which blocks until the dialog has a result.
    test::QuandModale([&](TCustomForm& AFiche) {
      SimulerClic(*fiche->btnValider, CentreBouton(*fiche->btnValider));
      TraiterEvenements();
      if (AFiche.ModalResult() == mrNone) {
        // Still open, with what was typed.
        EXPECT_EQ(frame.EditSmtp->Text(), c.Serveur);
        EXPECT_EQ(frame.EditNomClient->Text(), u"poste-12");
        // A refused dialog has to be closed by the test, or ShowModal would not return. Using
        // mrCancel also tells this exit apart from the mrOk that an accepted Valider gives.
        AFiche.SetModalResult(mrCancel);
      }
    });
    resultat = fiche->ShowModal();
    std::vector<String> textes = TextesMessages();
    textes.erase(textes.begin(), textes.begin() + static_cast<ptrdiff_t>(avant));
    if (c.Message) {
      EXPECT_EQ(resultat, mrCancel) << UTF8Encode(c.Serveur);
      EXPECT_EQ(textes, std::vector<String>{c.Message});
    } else {
      EXPECT_EQ(resultat, mrOk) << UTF8Encode(c.Serveur);
      EXPECT_TRUE(textes.empty());
    }
  }
}

// The query against the SMTP peer, with a certificate for "localhost" that a private store of the
// machine trusts, TMPDIR and a desktop opener of the test's own that notes its arguments.
class InterrogationServeurSmtp : public test::EcransEssai {
protected:
  // Everything is ready before the test body: the stores are redirected first, then the
  // certificate is made and trusted, then the trace folder and the opener are put in place. A skip
  // in here prevents the body from running.
  void SetUp() override {
    for (const char* dossier : {"machine", "utilisateur", "tmp", "bin"})
      std::filesystem::create_directories(FDossier / dossier);
    // Both stores are moved into the temporary folder before OuvrirMagasinSysteme is called, so
    // the test certificate is not added to the real ones.
    FEnvironnement.Definir("ORV_CERTIFICATS_MACHINE", (FDossier / "machine").string());
    FEnvironnement.Definir("ORV_CERTIFICATS_UTILISATEUR", (FDossier / "utilisateur").string());
    FCertificat = (FDossier / "localhost.pem").string();
    FCle = (FDossier / "localhost.key").string();
    // A self-signed certificate whose alternative name, localhost, matches the server name the
    // tests type. The key has no passphrase (-nodes), so the peer can load it unattended.
    if (test::Executer({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                        "/CN=localhost", "-addext", "subjectAltName=DNS:localhost", "-keyout", FCle, "-out",
                        FCertificat}) != 0)
      GTEST_SKIP() << "openssl could not make the test certificate";
    std::ifstream f(FCertificat, std::ios::binary);
    const TBytes octets{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    // Being self-signed, the certificate is its own root: it has to be in ROOT for the TLS check
    // to accept the peer.
    OuvrirMagasinSysteme(u"ROOT", true)->Ajouter(ChargerCertificat(octets), u"");

    FEnvironnement.Definir("TMPDIR", (FDossier / "tmp").string());
    const std::filesystem::path ouvreur = FDossier / "bin" / "xdg-open";
    // The script writes the number of its arguments, then each argument on its own line, so a
    // single path gives "1" followed by that path. The temporary stream closes at the end of the
    // statement, before the rights are changed.
    std::ofstream(ouvreur) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << (FDossier / "ouvert").string()
                           << "\"\n";
    // Without the right to execute, the search through PATH would pass over this script.
    std::filesystem::permissions(ouvreur, std::filesystem::perms::owner_all);
    const char* chemin = std::getenv("PATH");
    // The test's folder comes first, so this xdg-open is found before the one of the desktop. The
    // rest of PATH is kept for the other programs, with a plain default if the variable is not
    // set.
    FEnvironnement.Definir("PATH", (FDossier / "bin").string() + ":" + (chemin ? chemin : "/usr/bin:/bin"));
  }

  // A file that cannot be opened gives an empty string, so a missing trace shows up as a failed
  // comparison, not as an exception.
  static std::string Contenu(const std::filesystem::path& AChemin) {
    std::ifstream f(AChemin, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  // Members are destroyed in reverse order: the environment overrides go before the folder they
  // point into.
  test::DossierTemporaire FDossier;
  test::SurchargeEnvironnement FEnvironnement;
  std::string FCertificat, FCle;
};

TEST_F(InterrogationServeurSmtp, TheServerIsQueriedAndItsTlsModeShown) {
  // With starttls the exchange begins in clear and is then upgraded; with tls it is encrypted from
  // the first byte. The dialog's two radio buttons must agree with the peer's mode after the
  // query.
  const struct {
    const char* Mode;
    bool TLSImplicite;
  } modes[] = {{"starttls", false}, {"tls", true}};
  for (const auto& m : modes) {
    // One peer for each mode, gone at the end of the iteration; its port is therefore read again
    // each time.
    PairSmtpClientSmtpEssai pair(m.Mode, FCertificat, FCle);
    if (pair.Port() == 0) {
      if (std::getenv("CI")) FAIL() << "le pair SMTP n'a pas démarré";
      GTEST_SKIP() << "SMTP peer (aiosmtpd) not available";
    }
    TypeConfigSmtp config;
    config.NomServeur = u"localhost";
    config.NomClient = u"poste.test";
    config.PortTcpServeur = pair.Port();
    // 10 seconds is the lowest position of the slider, so the dialog uses this value as it is.
    config.TimeOut = 10000;
    config.SansChiffrement = false;
    config.TLSImplicite = m.TLSImplicite;
    auto fiche = FicheSmtpEssai(config);
    fiche->Show();
    TFrameParametresMessagerie& frame = *fiche->Frame;
    const size_t avant = TextesMessages().size();
    SimulerClic(*frame.btnInterroger, CentreBouton(*frame.btnInterroger));
    // Exactly one message for each query, and already there when the click returns. Fatal, because
    // back() is read on the next line.
    ASSERT_EQ(TextesMessages().size(), avant + 1) << m.Mode;
    EXPECT_EQ(TextesMessages().back(), u"La communication a été établie avec succès.") << m.Mode;
    EXPECT_TRUE(frame.cbChiffrement->Checked()) << m.Mode;
    EXPECT_EQ(frame.rbTLSImplicite->Checked(), m.TLSImplicite) << m.Mode;
    EXPECT_EQ(frame.rbTLSExplicite->Checked(), !m.TLSImplicite) << m.Mode;
  }
  // Without Shift and Ctrl, nothing is traced nor opened.
  EXPECT_FALSE(std::filesystem::exists(FDossier / "ouvert"));
}

TEST_F(InterrogationServeurSmtp, WithShiftAndCtrlTheTraceIsPrivateAndOpened) {
  PairSmtpClientSmtpEssai pair("starttls", FCertificat, FCle);
  if (pair.Port() == 0) {
    if (std::getenv("CI")) FAIL() << "le pair SMTP n'a pas démarré";
    GTEST_SKIP() << "SMTP peer (aiosmtpd) not available";
  }
  // A link planted where the trace goes, towards a file of the user's.
  const std::filesystem::path dossier = FDossier / "tmp" / ("orvalis-" + std::to_string(::getuid()));
  // The folder and the link have to exist before the query; the folder's name ends with the user's
  // numeric id, as the trace's path requires.
  std::filesystem::create_directory(dossier);
  std::filesystem::permissions(dossier, std::filesystem::perms::owner_all);
  const std::filesystem::path cible = FDossier / "precieux.txt";
  std::ofstream(cible) << "à garder";
  const std::filesystem::path trace = dossier / "InterrogateurServeur.log";
  std::filesystem::create_symlink(cible, trace);

  TypeConfigSmtp config;
  config.NomServeur = u"localhost";
  config.NomClient = u"poste.test";
  config.PortTcpServeur = pair.Port();
  config.TimeOut = 10000;
  auto fiche = FicheSmtpEssai(config);
  fiche->Show();
  TFrameParametresMessagerie& frame = *fiche->Frame;
  // Both keys are passed with the click itself; the same click without them, in the test above,
  // opens nothing.
  SimulerClic(*frame.btnInterroger, CentreBouton(*frame.btnInterroger), mbLeft, TShiftState{ssShift, ssCtrl});
  EXPECT_EQ(TextesMessages().back(), u"La communication a été établie avec succès.");

  // Writing through the link would have replaced this text.
  EXPECT_EQ(Contenu(cible), "à garder");
  // is_symlink looks at the link, whereas stat below follows it and would report the rights of the
  // target. Hence the fatal check first: the link must have given way to a real file.
  ASSERT_FALSE(std::filesystem::is_symlink(trace));
  struct stat etat {};
  ASSERT_EQ(::stat(trace.c_str(), &etat), 0);
  // The mask removes the file type: 0100600 & 0777 leaves 0600, read and write for the owner
  // alone.
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  // Proves that the dialogue with the server was really written, not just an empty file created.
  EXPECT_NE(Contenu(trace).find("EHLO"), std::string::npos);
  // The opener received one argument, the full path of the trace, passed whole.
  EXPECT_EQ(Contenu(FDossier / "ouvert"), "1\n" + trace.string() + "\n");
}

}  // namespace
}  // namespace orv

// The users list's operations on a selection, against the fake network controller run as a process
// of its own: a postal code given to a selection that holds the supervisor, the server's refusal of
// one user counted, the deletion's refusals and question, the status and PIN refused to an
// administrator who is not a superadministrator, the PIN's letter, message and PDF.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/object/AttenteBloquante.h"
#include "foundation/object/InterfaceExtensible.h"
#include "lists/selection/ListeSelec.h"
#include "mail/ConvertisseurEMail.h"
#include "mail/CourrierHtml.h"
#include "mail/GestionnaireMethodeEnvoiEMail.h"
#include "mail/settings/StockageParametresInternet.h"
#include "mail/smtp/MethodeSmtp.h"
#include "mail/tests/SessionSmtpEssai.h"
#include "platform/rtl/Chemins.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "screens/tests/BaseUtilisateursEcransEssai.h"
#include "screens/tests/EcransEssai.h"
#include "screens/tests/FauxControleurEssai.h"
#include "screens/utilisateurs/ContenuAffUtilisateur.h"
#include "screens/utilisateurs/EchangeMessage.h"
#include "screens/utilisateurs/FrameEchangeMessage.h"
#include "screens/utilisateurs/OperationsListeUtilisateurs.h"
#include "system/environnement/InformationApplication.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/TournerBoucle.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/FicheTexteSkin.h"
#include "ui/dialogs/GenerateurPdfHtml.h"
#include "ui/html/KBHTMLViewer.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/messages/KBMessagesNCheckBox.h"
#include "users/connexion/DroitsUTI.h"
#include "users/login/ColonnesUtilisateurs.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"
#include "users/stockage/tests/essai/GestionNetBaseNeutreEssai.h"

namespace orv {
namespace {

// Martin (the supervisor), Jean Dupont, Paul Durand (PIN strategy, "<b>" in his first name) and
// Léa Leroy (superadministrator), listed by login; the base's services are the fake controller's,
// which refuses the users AUtilisateursRefuses.
class OperationsListeUtilisateurs : public test::EcransEssai {
protected:
  // The order matters: the users are written first, then the fake controller is started over the
  // same base, and finally the list is filled from it. An empty argument means that no user is
  // refused.
  explicit OperationsListeUtilisateurs(const std::string& AUtilisateursRefuses = "") {
    TXiUtilisateur& table = *Gestion->Base->GetTable<TXiUtilisateur>();
    // Starts from an empty record and fills in only what the tests look at. It returns the number
    // given by AjouterArticle, which the tests then use to name the user in selections and
    // expected calls.
    const auto utilisateur = [&](uint32_t AIdent, StringView ANom, StringView APrenom, StringView ALogin,
                                 TypeFonctionsUtilisateur AFonctions) {
      TypeUtilisateur u;
      table.ArticleVide(&u);
      u.Ident = AIdent;
      u.Nom = String(ANom);
      u.Prenom = String(APrenom);
      u.FonctionsUtilisateur = AFonctions;
      u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(ALogin));
      // The idents are chosen by hand, so the table's last ident is raised to match and does not
      // lag behind them. It is never lowered.
      if (AIdent > table.GetDernierIdent()) table.SetDernierIdent(AIdent);
      return table.AjouterArticle(&u);
    };
    Superviseur = utilisateur(1, u"Martin", u"", u"SPR", {FU_UtilisateurBase});
    Dupont = utilisateur(2, u"Dupont", u"Jean", u"Jean.Dupont", {FU_UtilisateurBase});
    Durand = utilisateur(3, u"Durand", u"Paul<b>", u"Paul.Durand", {FU_UtilisateurBase});
    Leroy = utilisateur(4, u"Leroy", u"Léa", u"Lea.Leroy", {FU_UtilisateurBase, FU_SuperAdministrateur});
    // It is this reservation that makes Martin the supervisor; his functions are the same as those
    // of Dupont and Durand.
    table.SetUtilisateurReserve(Superviseur);
    TypeUtilisateur durand;
    // The whole record is read back, changed and written again, so that only the authentication
    // mode differs. Durand is thus the one user for whom a new PIN can be drawn.
    table.LireUtilisateur(Durand, durand);
    durand.GestionDoubleAuthentification.Mode = MGDA_SaisieCodePIN;
    table.ModifierArticle(Durand, &durand);

    // The PIN the fake server will hand out is fixed here, so that the test of the new PIN can
    // look for 482913 in the message.
    std::vector<std::string> options{"--utilisateurs", "1", "--code-pin", "482913"};
    // The option is added only when there is someone to refuse, so the ordinary fixture starts the
    // controller without it.
    if (!AUtilisateursRefuses.empty()) options.insert(options.end(), {"--refuser-utilisateurs", AUtilisateursRefuses});
    Controleur = std::make_unique<test::TFauxControleurEssai>(FDossier.Chemin(), u"\\\\.\\pipe\\Kerbel\\Essai\\OpUti",
                                                              *Gestion->Base, options);

    FForme.SetBounds(0, 0, 700, 300);
    Contenu = std::make_unique<TContenuAffUtilisateur>(
        std::make_unique<TTableAffUtilisateur>(Ref<IGestionBaseUtilisateurs>(Gestion.get()), nullptr, cColUtiLogin),
        Ref<IGestionBaseUtilisateurs>(Gestion.get()), nullptr, 0, [] {});
    // The sort state is set before Remplir, so that the rows are filled in their final order.
    Contenu->GetTableAff().Table().Interfaceur()->SetEtatTri(0x0101);
    Contenu->GetTableAff().Remplir(false, 0, 0);
    Liste = new TListeSelec(&FForme);
    Liste->SetParent(&FForme);
    Liste->SetAlign(alClient);
    Liste->SetColonnes({1, 2, 3}, {160, 160, 160}, {}, {});
    Liste->SetNombreLignesFixes(1);
    // Multiple selection is requested because several operations are tested on two or three users
    // at once.
    Liste->SetContenu(Contenu.get(), {cSelecAvecMultiSelection});
    FForme.Show();
    TraiterEvenements();
  }
  // The list belongs to FForme and outlives this body, so it must let go of the content before
  // Contenu is destroyed; otherwise it would keep a dangling pointer. The rights extension sits in
  // a singleton shared by the whole process and would leak into the next test.
  ~OperationsListeUtilisateurs() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IDroitGestionSecuriteUTI::IID);
    Liste->DetacherContenu();
    Contenu.reset();
    Controleur.reset();
  }

  // Removes the previous rights before adding the new ones, so a test may call it several times.
  // The deletion test does so to turn Dupont from a plain administrator into a superadministrator.
  void Connecter(uint32_t AConnecte, bool ASuperAdministrateur) {
    TSingletonDictionnaireExtensions::SupprimerExtension(IDroitGestionSecuriteUTI::IID);
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IDroitGestionSecuriteUTI::IID},
        Ref<IInterface>(Creer<test::TDroitsSecuriteUTIEssai>(AConnecte, ASuperAdministrateur)->CommeIInterface()));
  }
  // The list works on rows of its own table, not on users, so each user is first translated into
  // the rows that show them. A user shown in no row adds nothing to the selection.
  void Selectionner(std::initializer_list<uint32_t> AUtilisateurs) {
    std::vector<uint32_t> articles;
    for (const uint32_t utilisateur : AUtilisateurs)
      for (const uint32_t article : Contenu->GetTableAff().ArticlesUtilisateur(utilisateur))
        articles.push_back(article);
    Contenu->SelectionnerArticles(*Liste, articles);
  }
  // A fresh operations object is made for each call, so no state is carried from one operation to
  // the next within a test.
  bool Executer(TypeOperationListeUtilisateurs AOperation) {
    return Creer<TOperationsListeUtilisateurs>()->Executer(AOperation, 0, *Contenu, *Liste);
  }
  // Each entry is "title|text", so a message without a title starts with "|". Nothing is cleared
  // between operations: a test that compares the whole list must expect every message since its
  // start, in order.
  std::vector<std::string> Messages() const {
    std::vector<std::string> textes;
    for (const auto& appel : FMessages->Appels()) textes.push_back(UTF8Encode(appel.Titre + u"|" + appel.Texte));
    return textes;
  }
  // The text entry's next opening gets ATexte, validated.
  static void TaperTexte(StringView ATexte) {
    test::QuandModale([texte = String(ATexte)](TCustomForm& AFiche) {
      auto& fiche = dynamic_cast<TFicheTexteSkin&>(AFiche);
      fiche.EditTexte->SetText(texte);
      fiche.SetModalResult(mrOk);
    });
  }

  // Declared first and therefore destroyed last: the folder is still there when the controller and
  // the base that use it go away.
  test::DossierTemporaire FDossier;
  Ref<test::TGestionBaseUTIEcransEssai> Gestion = Creer<test::TGestionBaseUTIEcransEssai>();
  // Works on the base held by Gestion, so it must go first; the destructor resets it explicitly.
  std::unique_ptr<test::TFauxControleurEssai> Controleur;
  uint32_t Superviseur = 0, Dupont = 0, Durand = 0, Leroy = 0;
  TForm FForme{nullptr};
  std::unique_ptr<TContenuAffUtilisateur> Contenu;
  TListeSelec* Liste = nullptr;  // owned by the form
};

TEST_F(OperationsListeUtilisateurs, APostalCodeSkipsTheSupervisorForAnAdministratorAndReportsIt) {
  ASSERT_TRUE(Controleur->Pret());
  Connecter(Dupont, false);
  Selectionner({Superviseur, Dupont, Durand});
  // Confirms that each of the three users has exactly one row, which the "1/3" of the message
  // depends on.
  ASSERT_EQ(Liste->GetLignesSelectionnees().size(), 3u);
  TaperTexte(u"75011");
  // The operation still returns true: leaving out the supervisor is a partial result, not a
  // failure.
  EXPECT_TRUE(Executer(TypeOperationListeUtilisateurs::CodePostal));
  const std::vector<std::string> appels = Controleur->Appels("uti");
  // The whole selection goes out in a single call, not one call per user.
  ASSERT_EQ(appels.size(), 1u);
  // Only the operation and the list of users are compared. The supervisor is missing from that
  // list, so he was left out before anything was sent.
  EXPECT_THAT(appels[0], testing::StartsWith("ModifierTableauCodePostal " + std::to_string(Dupont) + "," +
                                             std::to_string(Durand) + " "));
  // One user skipped out of the three selected; the total counts the selection, not the users
  // sent.
  EXPECT_THAT(Messages(), testing::ElementsAre("|1/3 utilisateurs n'ont pas pu être modifiés"));
}

class OperationsListeUtilisateursRefus : public OperationsListeUtilisateurs {
protected:
  // Google Test builds fixtures without arguments, so the refused user has to be given by a
  // derived class. The "3" stands for Durand, the third user added.
  OperationsListeUtilisateursRefus() : OperationsListeUtilisateurs("3") {}
};

TEST_F(OperationsListeUtilisateursRefus, AUserTheServerRefusesIsCountedAsAFailure) {
  ASSERT_TRUE(Controleur->Pret());
  Connecter(Dupont, false);
  Selectionner({Superviseur, Dupont, Durand});
  TaperTexte(u"75011");
  Executer(TypeOperationListeUtilisateurs::CodePostal);
  // Guards the front() call below, which is undefined on an empty vector.
  ASSERT_FALSE(Messages().empty());
  // The supervisor here, Durand on the server: no refusal passes for a success.
  EXPECT_THAT(Messages().front(), testing::StartsWith("|2/3 utilisateurs n'ont pas pu être modifiés"));
}

TEST_F(OperationsListeUtilisateurs, DeletionRefusesTheConnectedUserAndTheSupervisor) {
  ASSERT_TRUE(Controleur->Pret());
  Connecter(Dupont, false);
  // The connected user alone leaves nobody to delete, so the operation ends with a plain refusal
  // and asks no question.
  Selectionner({Dupont});
  EXPECT_FALSE(Executer(TypeOperationListeUtilisateurs::Supprimer));
  // Here one user can be deleted and one cannot, so a single box both names the excluded
  // supervisor and asks for confirmation. Its answer must be queued before Executer, which waits
  // for it.
  Selectionner({Superviseur, Durand});
  FMessages->Repondre({mrNo});
  EXPECT_FALSE(Executer(TypeOperationListeUtilisateurs::Supprimer));
  EXPECT_THAT(Messages(),
              testing::ElementsAre("Suppression impossible !|Il est impossible de supprimer l'utilisateur connecté !",
                                   "Suppression partielle !|Voulez-vous vraiment supprimer la sélection ?\r\n"
                                   "Certains utilisateurs ne peuvent pas être supprimés :\r\n"
                                   " - l'utilisateur Superviseur\r\n"));
  // A superadministrator deletes another superadministrator; only the retained users are sent.
  Connecter(Dupont, true);
  Selectionner({Durand, Leroy});
  FMessages->Repondre({mrYes});
  EXPECT_TRUE(Executer(TypeOperationListeUtilisateurs::Supprimer));
  // The list holds a single call although Executer ran three times, so neither the refusal nor the
  // answer No reached the server.
  EXPECT_THAT(Controleur->Appels("uti"),
              testing::ElementsAre("SupprimerTableau " + std::to_string(Durand) + "," + std::to_string(Leroy)));
}

TEST_F(OperationsListeUtilisateurs, StatusAndPinAreASuperadministratorsOnly) {
  ASSERT_TRUE(Controleur->Pret());
  Connecter(Dupont, false);
  Selectionner({Durand});
  EXPECT_FALSE(Executer(TypeOperationListeUtilisateurs::Statut));
  EXPECT_FALSE(Executer(TypeOperationListeUtilisateurs::NouveauCodePIN));
  // Dupont is still no superadministrator, yet the message is now the one about multiple
  // selection: the size of the selection is checked before the rights.
  Selectionner({Dupont, Durand});
  EXPECT_FALSE(Executer(TypeOperationListeUtilisateurs::NouveauCodePIN));
  EXPECT_THAT(Messages(),
              testing::ElementsAre("|Seul un superadministrateur peut permettre à un utilisateur de devenir "
                                   "\"Administrateur de planning\".",
                                   "|Seul un superadministrateur peut réinitialiser un code PIN",
                                   "|La génération d'un nouveau code PIN n'est pas disponible en multisélection."));
  // None of the three attempts may reach the server; the refusals are decided on this side.
  EXPECT_TRUE(Controleur->Appels("da").empty());
}

// The message frame inside a box.
TFrameEchangeMessage* FrameDans(TWinControl& AControle) {
  for (int i = 0; i < AControle.ControlCount(); ++i) {
    if (auto* frame = dynamic_cast<TFrameEchangeMessage*>(AControle.Controls(i))) return frame;
    if (auto* conteneur = dynamic_cast<TWinControl*>(AControle.Controls(i)))
      if (TFrameEchangeMessage* frame = FrameDans(*conteneur)) return frame;
  }
  return nullptr;
}

TEST_F(OperationsListeUtilisateurs, ANewPinIsDrawnByTheServerAndShownOnceWithoutPdfOrMail) {
  ASSERT_TRUE(Controleur->Pret());
  Connecter(Dupont, true);
  Selectionner({Dupont});
  // Jean Dupont chose no PIN strategy: nothing is asked of the server.
  EXPECT_FALSE(Executer(TypeOperationListeUtilisateurs::NouveauCodePIN));
  Selectionner({Durand});
  // The flags start at true and the message empty, the opposite of what is expected. If the frame
  // is never found, the checks fail instead of passing on untouched values.
  bool pdf = true, mail = true, sms = true;
  String message;
  // Two boxes follow each other. The handler for the second is registered inside the first, before
  // Yes is clicked, because that click is what leads to the PIN's box.
  test::QuandModale([&](TCustomForm& AConfirmation) {
    test::QuandModale([&](TCustomForm& ABoite) {
      if (TFrameEchangeMessage* frame = FrameDans(ABoite)) {
        pdf = frame->BtnImprimer->Visible();
        mail = frame->BtnMail->Visible();
        sms = frame->BtnSMS->Visible();
        message = frame->Html();
      }
      // Set even when no frame was found, so that the box closes and the test fails on its
      // expectations rather than waiting for ever.
      ABoite.SetModalResult(mrOk);
    });
    SimulerClic(*dynamic_cast<TKBConfirmationNCheckBox&>(AConfirmation).Bouton(KBBYes), TPoint{5, 5});
  });
  EXPECT_TRUE(Executer(TypeOperationListeUtilisateurs::NouveauCodePIN));
  // A single call, for Durand: the earlier attempt on Dupont was stopped before the server. The
  // test registers neither a PDF generator nor an e-mail store, which goes with the hidden buttons
  // checked next.
  EXPECT_THAT(Controleur->Appels("da"), testing::ElementsAre("ReInitialiserCodePIN " + std::to_string(Durand) + " 1"));
  EXPECT_FALSE(pdf);
  EXPECT_FALSE(mail);
  EXPECT_FALSE(sms);
  EXPECT_NE(message.find(u"value=\"482913\""), String::npos);
  // The only message is Dupont's refusal. The new PIN itself appears in the frame's box and does
  // not pass through the recorded messages.
  EXPECT_THAT(Messages(), testing::ElementsAre("|La réinitialisation du code PIN est impossible car cet utilisateur "
                                               "n'a pas choisi la stratégie de saisie d'un code PIN."));
}

// ---- The PIN's texts and ways out, without a server.

typeInfoDestinataireEchange DestinataireEssai(StringView ACivilite, StringView APrenom, StringView ANom) {
  typeInfoDestinataireEchange destinataire;
  destinataire.Civilite = String(ACivilite);
  destinataire.Prenom = String(APrenom);
  destinataire.Nom = String(ANom);
  destinataire.AccepteMail = true;
  return destinataire;
}

TEST(LettreCodePIN, GreetsWithoutLeadingBlankAndEscapesEveryValue) {
  const String lettre = LettreCodePIN(DestinataireEssai(u"", u"Paul<b>", u"Durand"), u"Orvalis", u"4829");
  // rfind with position 0 can match only at the start, so this is a prefix test. With an empty
  // title the letter must open on "<p>Paul", without the blank that would have followed the title.
  EXPECT_EQ(lettre.rfind(u"<p>Paul&lt;b&gt; Durand,</p>", 0), 0u);
  EXPECT_NE(lettre.find(u"Votre nouveau code PIN est <strong>4829</strong>."), String::npos);
  EXPECT_NE(lettre.find(u"connexions à Orvalis depuis"), String::npos);
  // The letter's own emphasis uses <strong>, so a raw "<b>" could come only from the first name.
  EXPECT_EQ(lettre.find(u"<b>"), String::npos);
  // The value goes into an attribute, so the quote matters as much as the angle brackets: left as
  // it is, 12" would close value= and the rest would be read as markup.
  const String message = HtmlMessageCodePIN(u"12\"><script>");
  EXPECT_NE(message.find(u"value=\"12&quot;&gt;&lt;script&gt;\""), String::npos);
  EXPECT_EQ(message.find(u"<script>"), String::npos);
}

// Records the PDF asked for and writes a few bytes into the file given.
class TGenerateurPdfEssai : public TObjetInterfacable, public IGenerateurPdfHtml {
  ORV_CLASSE(TGenerateurPdfEssai, TObjetInterfacable, IGenerateurPdfHtml)
public:
  TGenerateurPdfEssai() : TObjetInterfacable(true) {}
  // Copies the three views into Strings, because the test reads them after the call. It writes
  // nothing at AFichier, so a file found there was created by the caller.
  void GenererPdf(StringView ANomDuJob, StringView AHtml, StringView AFichier) override {
    NomDuJob = String(ANomDuJob);
    Html = String(AHtml);
    Fichier = String(AFichier);
  }
  String NomDuJob, Html, Fichier;
};

TEST(UtilitaireEchangeMessage, ThePdfIsNamedAfterTheUserAndPrivate) {
  const Ref<TGenerateurPdfEssai> generateur = Creer<TGenerateurPdfEssai>();
  TSingletonDictionnaireExtensions::AjouterExtensions({IGenerateurPdfHtml::IID},
                                                      Ref<IInterface>(generateur->CommeIInterface()));
  // Builds a new utility for each name but keeps the one registered generator, so the generator's
  // fields describe the latest call. The title "M." is given to show that it stays out of the
  // job's name.
  const auto nomDuJob = [&](StringView APrenom, StringView ANom) {
    TUtilitaireEchangeMessage utilitaire(Ref<IGestionEchangeMessage>(
        Creer<TGestionEchangeMessagePIN>(DestinataireEssai(u"M.", APrenom, ANom), nullptr, nullptr).get()));
    // False is expected here even though the generator has been called and has recorded the
    // letter.
    EXPECT_FALSE(utilitaire.ImprimerMessage(u"<p>lettre</p>"));
    return UTF8Encode(generateur->NomDuJob);
  };
  EXPECT_EQ(nomDuJob(u"Paul", u"Durand"), "PIN_Paul_Durand");
  // Empty parts bring no separator with them: the name is "PIN", not "PIN__".
  EXPECT_EQ(nomDuJob(u"", u""), "PIN");
  EXPECT_EQ(generateur->Html, u"<p>lettre</p>");
  struct stat etat {};
  // Checks the file of the last call. As the generator creates nothing, the file's existence and
  // its mode are the work of ImprimerMessage.
  ASSERT_EQ(::stat(UTF8Encode(generateur->Fichier).c_str(), &etat), 0);
  // The mask keeps the permission bits and drops the file type. 0600 lets only the owner read and
  // write a letter that carries a PIN; the folder's 0700, checked below, also keeps others from
  // entering it.
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(UTF8Encode(DossierDuChemin(generateur->Fichier)).c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0700u);
  // The dictionary is shared by the process, so the generator is taken out again for the tests
  // that follow.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGenerateurPdfHtml::IID);
}

// The settings of the loopback SMTP peer, as the internet-parameters store gives them.
class TStockageSmtpPINEssai : public TObjetInterfacable, public IStockageParametresInternet {
  ORV_CLASSE(TStockageSmtpPINEssai, TObjetInterfacable, IStockageParametresInternet)
public:
  // Sets up a full sending chain: the peer's port, one confirmed sender, and a manager that knows
  // a single way of sending, SMTP. The constructor must be added to the manager before
  // GetParametresEmail asks it for a method.
  explicit TStockageSmtpPINEssai(uint16_t APort) : TObjetInterfacable(true) {
    FParametres.ConfigSmtp = ConfigClientSmtpEssai(APort);
    TypeInfoExpediteurSmtp info;
    info.NomEtAdresse = TypeNomEtAdresseEMail::Create(u"Secrétariat", u"secretariat@ecole.test");
    info.Confirmes = true;
    FParametres.ComptesExpediteur.AjouterInfoExpediteur(info);
    FGestionnaire = Creer<TGestionnaireMethodeEnvoiEMail>(
        Ref<IInstanciateurConvertisseurEMail>(Creer<TInstanciateurConvertisseurStandard>(true).get()), nullptr);
    FGestionnaire->AjouterConstructeur(Ref<IConstructeurMethodeEnvoiEMail>(
        Creer<TConstructeurMethodeSmtpAsync>(Ref<IAttente>(Creer<TAttenteBloquante>(true).get())).get()));
  }
  // The method and the converter are worked out from FParametres at each call, so a change made
  // through EcrireParametresSmtp counts from the next sending on.
  TypeParametresEmail GetParametresEmail() override {
    TypeParametresEmail email;
    email.MethodeEnvoiEMail = FGestionnaire->GetMethodeEnvoiEMail(FParametres);
    email.ConvertisseurEMail = FGestionnaire->GetConvertisseurEMail(FParametres);
    return email;
  }
  TypeParametresSmtp LireParametresSmtp() override { return FParametres; }
  void EcrireParametresSmtp(const TypeParametresSmtp& AParametres) override { FParametres = AParametres; }
  TypeInfoExpediteurSmtp GetInfoExpediteur() override { return FParametres.ComptesExpediteur.GetInfoExpediteur(); }
  TypeComptesExpediteur LireComptesExpediteur() override { return FParametres.ComptesExpediteur; }
  // Writing the sender accounts is ignored, like most setters here, so the settings stay those of
  // the constructor unless EcrireParametresSmtp replaces them as a whole.
  void EcrireComptesExpediteur(const TypeComptesExpediteur&) override {}
  TypeConfigSmtp LireConfigSmtp() override { return FParametres.ConfigSmtp; }
  void EcrireConfigSmtp(const TypeConfigSmtp&) override {}
  int32_t GetNumeroModificationConfigSmtp() override { return 0; }
  // Gives the same constant as MettreAJourJetonsOAuth, so no token is ever reported as needing a
  // renewal.
  uint8_t GetEtatMajJetonsOAuth() override { return kEtatJetonsSansOAuth; }
  void SetStrategieComptesExpediteur(const Ref<IStrategieComptesExpediteur>&) override {}
  void SetStrategieConfigSmtp(const Ref<IStrategieConfigSmtp>&) override {}
  uint8_t GetOptions() override { return 0; }
  void SetAbonneEcritureComptesExpediteur(const Ref<IAbonneEcritureComptesExpediteur>&) override {}
  Ref<IGestionnaireMethodeEnvoiEMail> GetGestionnaireMethodeEnvoiEMail() override { return FGestionnaire; }
  void SetGestionnaireMethodeEnvoiEMail(const Ref<IGestionnaireMethodeEnvoiEMail>&) override {}
  Ref<IEditeurParametresEMails> GetEditeurParametres() override { return nullptr; }
  void SetEditeurParametres(const Ref<IEditeurParametresEMails>&) override {}
  Ref<IInterface> GetComplementEditeur() override { return nullptr; }
  void SetComplementEditeur(const Ref<IInterface>&) override {}
  uint8_t MettreAJourJetonsOAuth(bool) override { return kEtatJetonsSansOAuth; }

  TypeParametresSmtp FParametres;
  Ref<IGestionnaireMethodeEnvoiEMail> FGestionnaire;
};

TEST(FrameEchangeMessage, ThePinLetterGoesOnceToTheSmtpPeer) {
  PairSmtpClientSmtpEssai pair("envoi");
  // Port 0 means that the peer did not start. On a developer's machine the test is skipped, but
  // with the CI variable set it fails, so that a broken setup cannot go unnoticed there.
  if (pair.Port() == 0) {
    if (std::getenv("CI")) FAIL() << "the SMTP peer did not start";
    GTEST_SKIP() << "python3 or aiosmtpd did not start the SMTP peer";
  }
  const Ref<TStockageSmtpPINEssai> stockage = Creer<TStockageSmtpPINEssai>(pair.Port());
  // Registered in the shared dictionary as well as passed to the PIN object below, so the store is
  // found whichever way the sending looks for it.
  TSingletonDictionnaireExtensions::AjouterExtensions({IStockageParametresInternet::IID},
                                                      Ref<IInterface>(stockage->CommeIInterface()));
  const Ref<IInformationApplication> information(
      Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 4, 6, 0},
                                     uint8_t{1}, FRANCE, uint8_t{0})
          .get());
  typeInfoDestinataireEchange destinataire = DestinataireEssai(u"", u"Paul", u"Durand");
  // Without an address there would be nobody to send to; it is also what the peer's log is
  // searched for further down.
  destinataire.AdresseMail = u"paul.durand@ecole.test";
  const String lettre = LettreCodePIN(destinataire, u"Orvalis", u"482913");
  TForm forme(nullptr);
  auto& frame = Creer<TFrameEchangeMessage>(
      forme, u"Le code PIN a bien été réinitialisé", HtmlMessageCodePIN(u"482913"),
      Ref<IGestionEchangeMessage>(Creer<TGestionEchangeMessagePIN>(destinataire, information, stockage).get()),
      std::array<String, 4>{String(), lettre, lettre, u"482913"});
  frame.SetParent(&forme);
  // An ASSERT, since the direct call to the handler below would not notice a hidden button.
  ASSERT_TRUE(frame.BtnMail->Visible());
  frame.BtnMailClick();
  EXPECT_FALSE(frame.BtnMail->Enabled()) << "one sending per box";
  // Read after the click's handler has returned, so the whole SMTP exchange must be over by then.
  const std::vector<std::string> journal = pair.Journal();
  // A second mail with the same subject is built only to obtain the expected header. The accents
  // are encoded in it by the same code, so the test need not spell out the encoded form.
  TCourrierHtml modele(u"x");
  modele.SetObjet(u"Le code PIN a bien été réinitialisé");
  const String entetes = modele.EntetesEtContenu(stockage->GetInfoExpediteur());
  const size_t debut = entetes.find(u"Subject: ");
  // Takes the text from "Subject: " up to the first line end. If the header is folded over several
  // lines, only its first line is compared.
  const std::string sujet = UTF8Encode(entetes.substr(debut, entetes.find(u"\r\n", debut) - debut));
  // One MAIL FROM command means one message sent, which confirms on the peer's side what the
  // disabled button promises.
  EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                          [](const std::string& ALigne) { return ALigne.rfind("C MAIL FROM", 0) == 0; }),
            1);
  EXPECT_THAT(journal, testing::Contains(testing::HasSubstr("paul.durand@ecole.test")));
  // The peer logs the message's data as "D " followed by hexadecimal pairs. Decoding starts at
  // index 2: "D 4869" gives 0x48 and 0x69, that is "Hi". The i + 1 bound ignores an odd last
  // digit.
  std::string courrier;
  for (const std::string& ligne : journal)
    if (ligne.rfind("D ", 0) == 0)
      for (size_t i = 2; i + 1 < ligne.size(); i += 2)
        courrier += static_cast<char>(std::stoi(ligne.substr(i, 2), nullptr, 16));
  EXPECT_NE(courrier.find(sujet), std::string::npos) << sujet << "\n" << courrier;
  // Found in the raw data received, so the letter, and not just the subject, reached the peer with
  // its PIN.
  EXPECT_NE(courrier.find("<strong>482913</strong>"), std::string::npos);
  // Takes the store out of the shared dictionary, so that later tests do not find settings
  // pointing to a peer that has stopped.
  TSingletonDictionnaireExtensions::SupprimerExtension(IStockageParametresInternet::IID);
}

}  // namespace
}  // namespace orv

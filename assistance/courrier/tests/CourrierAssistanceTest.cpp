/*
 * Runs a support mail through its life: remembered sender details, choice of sending method, field
 * check, working folder, and sending through the assistance service or SMTP. The fixture replaces
 * the process's message display with a recorder, so outcomes are read as text, and its destructor
 * puts process-wide settings back. The sending tests start a peer, point the options or the
 * settings store at it, build and fill a mail, send it, then compare what the peer recorded. When
 * the peer does not start they are skipped, except under CI, where they fail.
 */
#include "assistance/courrier/CourrierAssistance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assistance/modele/FichiersJointsAssistance.h"
#include "assistance/service/GestionContactAssistance.h"
#include "assistance/tests/PairAssistanceEssai.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/AttenteBloquante.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "mail/ConvertisseurEMail.h"
#include "mail/GestionnaireMethodeEnvoiEMail.h"
#include "mail/settings/StockageParametresInternet.h"
#include "mail/smtp/MethodeSmtp.h"
#include "mail/tests/SessionSmtpEssai.h"
#include "system/environnement/InformationApplication.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

// Every message shown, as "<kind> <text>" (kind 0 information, 3 error).
class MessagesEssai : public TObjetInterfacable, public IGestionMessageSimple {
  ORV_CLASSE(MessagesEssai, TObjetInterfacable, IGestionMessageSimple)
public:
  MessagesEssai() : TObjetInterfacable(true) {}
  // Answers OK at once, so no test waits for a user. Only the kind and the text are kept; the
  // title, the buttons and the other arguments are ignored.
  TModalResult Afficher(bool, StringView ATexte, StringView, uint8_t AGenre, TypeBoutonsMessage, TControl*, bool, bool,
                        uint8_t, bool) override {
    // to_string takes the kind as a number, so kind 3 gives the digit 3 and not a control
    // character. The text is stored as UTF-8 to compare with plain literals.
    Textes.push_back(std::to_string(AGenre) + " " + UTF8Encode(ATexte));
    return mrOk;
  }
  TModalResult AfficherAvecDelai(StringView ATexte, StringView ATitre, int32_t, uint8_t AGenre,
                                 TypeBoutonsMessage ABoutons, bool, uint8_t, bool) override {
    return Afficher(true, ATexte, ATitre, AGenre, ABoutons, nullptr, false, true, 0, false);
  }
  int32_t GetNature() override { return 9; }
  std::vector<std::string> Textes;
};

// The SMTP settings of the loopback aiosmtpd peer, as the internet-parameters store gives them.
class StockageEssai : public TObjetInterfacable, public IStockageParametresInternet {
  ORV_CLASSE(StockageEssai, TObjetInterfacable, IStockageParametresInternet)
public:
  // Prepares what a mail asks of a settings store: the peer's SMTP configuration, one confirmed
  // sender, and a manager holding a converter maker and a single SMTP constructor.
  explicit StockageEssai(uint16_t APort) : TObjetInterfacable(true) {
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
  // Asks the manager again at each call with the current FParametres, so a change made through
  // EcrireParametresSmtp shows in the next result.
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
  // Dropped, like the other writes to a part of the settings; EcrireParametresSmtp is the writer
  // that takes effect.
  void EcrireComptesExpediteur(const TypeComptesExpediteur&) override {}
  TypeConfigSmtp LireConfigSmtp() override { return FParametres.ConfigSmtp; }
  void EcrireConfigSmtp(const TypeConfigSmtp&) override {}
  int32_t GetNumeroModificationConfigSmtp() override { return 0; }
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

// An attachment of fixed bytes.
class PieceEssai : public TObjetInterfacable, public IPieceJointeCourrierAssistance {
  ORV_CLASSE(PieceEssai, TObjetInterfacable, IPieceJointeCourrierAssistance)
public:
  PieceEssai(StringView ANom, std::string AOctets) : TObjetInterfacable(true), FNom(ANom), FOctets(AOctets) {}
  bool EstCochee() override { return true; }
  void SetCochee(bool) override {}
  bool EstDisponible() override { return true; }
  bool AfficherCaseACocher() override { return true; }
  String GetLibelle() override { return FNom; }
  String GetNomFichier() override { return FNom; }
  // The bytes come from a std::string with its own length, so values outside ASCII are written
  // unchanged.
  bool EcrireContenu(TStream& AFlux) override {
    AFlux.WriteBuffer(FOctets.data(), static_cast<int64_t>(FOctets.size()));
    return true;
  }
  String FNom;
  std::string FOctets;
};

class CourrierAssistanceEssai : public testing::Test {
protected:
  CourrierAssistanceEssai() {
    FAvant = OptionsCommunProduits();
    FPile = Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get()));
    EnregistrerPileGestionMessageSimple(Ref<IPileGestionMessageSimple>(FPile.get()));
  }
  // Runs also when an ASSERT has ended the test early, which is why the clean-up is here and not
  // at the end of each test. Without it the store, the calculator or the test address would carry
  // over to the next test in the process.
  ~CourrierAssistanceEssai() override {
    RetirerPileGestionMessageSimple();
    TSingletonDictionnaireExtensions::SupprimerExtension(IStockageParametresInternet::IID);
    DefinirCalculateurStrategieMethodeEnvoiCA(nullptr);
    OptionsCommunProduits() = FAvant;
  }

  static Ref<IInformationApplication> Information(TypePaysDistribution APays = FRANCE) {
    return Ref<IInformationApplication>(
        Creer<TInformationApplication>(true, GetCodeProduit(PKB_OV), PKB_OV, GAI_AdminServeurDonnees,
                                       TypeVersion{2026, 4, 6, 0}, uint8_t{1}, APays, uint8_t{0}));
  }
  // Returns a mail that has already been through Init. The HTTP sessions keep their configuration
  // under the test's own folder, through a persistence object made for each file asked for.
  std::unique_ptr<TCourrierAssistance> Courrier(TypeStrategieMethodeEnvoiCA AStrategie = SME_Applicative,
                                                TypePaysDistribution APays = FRANCE) {
    const Ref<ISessionsClientsHttp> sessions =
        Creer<TSessionsClientsHttp>(true, String(FDossier.Sous("config")), u"Essai/1.0", [](const String& AFichier) {
          return Ref<IPersistanceParametresApplicatifPartages>(
              TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"1"));
        });
    auto courrier =
        std::make_unique<TCourrierAssistance>(Information(APays), sessions, Creer<TAttenteBloquante>(true), AStrategie);
    courrier->Init();
    return courrier;
  }
  // Fills the fields VerificationConformiteInfos asks for. The description holds an accented
  // capital and angle brackets, so that the sending tests can see them escaped in the body.
  static void Remplir(TCourrierAssistance& ACourrier) {
    ACourrier.SetNumeroClient(u"16335");
    ACourrier.SetNomExpediteur(u"Marie Curie");
    ACourrier.SetTelephone(u"01 23 45 67 89");
    ACourrier.SetAdresseExpediteur(u"marie@lycee.example");
    ACourrier.SetObjetDemande(u"Sauvegarde");
    ACourrier.SetNumTicket(u"16335-A564");
    ACourrier.Description().SetText(u"Échec <total>");
    // front() needs an element, so an empty list of functions leaves the code unset.
    if (!ACourrier.FonctionsDemandes().empty())
      ACourrier.SetCodeFonctionDemande(ACourrier.FonctionsDemandes().front().CodeWDI);
  }
  // Product and country are written out while the version comes from Information(), so the key
  // suits mails made with the default country.
  String Cle() const {
    return u"Software\\Kerbel\\InfoCourrierAssistance\\Orvalis\\FR\\" +
           Information()->LibelleVersion(4, kLibelleVersionSansNom);
  }

  test::DossierTemporaire FDossier;
  Ref<MessagesEssai> FMessages = Creer<MessagesEssai>();
  Ref<TPileGestionMessageSimple> FPile;
  TypeOptionsCommunProduits FAvant;
};

TEST_F(CourrierAssistanceEssai, RememberedDetailsTheirDefaultsAndTheirReadRules) {
  {
    // The inner block destroys this mail before the registry is read. The mail relu created
    // further down is a separate instance, so it can know these values only from what was stored.
    const std::unique_ptr<TCourrierAssistance> courrier = Courrier(SME_PermettreChoix);
    EXPECT_EQ(courrier->MethodeEnvoi(), TCourrierAssistance::me_Http);
    EXPECT_EQ(courrier->NomExpediteur(), u"");
    EXPECT_EQ(courrier->NumeroClient(), u"");
    EXPECT_TRUE(courrier->TelephoneDirect());
    EXPECT_FALSE(courrier->VersionHebergee());
    courrier->SetNomExpediteur(u"  Marie Curie ");
    // Without its signs this is 3301234567890123, 16 digits; the leading 3301 is dropped and the
    // last 12 remain.
    courrier->SetTelephone(u"+33 (0)1-23-45-67-89-01-23");
    courrier->SetTelephoneInd(u"+33");
    courrier->SetMethodeEnvoi(TCourrierAssistance::me_Smtp);
    courrier->SetTelephoneDirect(false);
  }
  TRegistre registre;
  EXPECT_EQ(registre.LireUserClef(Cle(), u"NomExpediteur"), u"Marie Curie");
  EXPECT_EQ(registre.LireUserClef(Cle(), u"Telephone"), u"234567890123") << "the last 12 digits";
  EXPECT_EQ(registre.LireUserClef(Cle(), u"TelephoneIndicatif"), u"33");
  EXPECT_EQ(registre.LireUserClef(Cle(), u"MethodeEnvoiCourrier"), u"me_Smtp");
  EXPECT_EQ(registre.LireUserClef(Cle(), u"TelephoneDirect"), u"0");
  // An unreadable flag falls back to its default, and the two defaults differ: hosted reads as
  // false, direct line as true. The direct line was stored as 0 before, so true cannot be a
  // leftover.
  registre.EcrireUserClef(Cle(), u"VersionHebergee", u"x");
  registre.EcrireUserClef(Cle(), u"TelephoneDirect", u"x");
  registre.EcrireUserClef(Cle(), u"Portable", u"06 12 34 56 78");
  const std::unique_ptr<TCourrierAssistance> relu = Courrier(SME_PermettreChoix);
  EXPECT_EQ(relu->NomExpediteur(), u"Marie Curie");
  EXPECT_FALSE(relu->VersionHebergee());
  EXPECT_TRUE(relu->TelephoneDirect());
  EXPECT_EQ(relu->Portable().Numero(), u"0612345678");
  EXPECT_EQ(relu->MethodeEnvoi(), TCourrierAssistance::me_Smtp);
}

TEST_F(CourrierAssistanceEssai, TheMethodFollowsTheStrategy) {
  // A country whose maker has no assistance web service: the user's choice of it falls back to SMTP.
  EXPECT_EQ(Courrier(SME_PermettreChoix, CANADA)->MethodeEnvoi(), TCourrierAssistance::me_Smtp);
  EXPECT_EQ(Courrier(SME_PermettreChoix, FRANCE)->MethodeEnvoi(), TCourrierAssistance::me_Http);
  // With this calculator SME_Applicative becomes SME_ForcerEnvoiHttp. That prevails over the
  // country, which gave SMTP above, and over the explicit SetMethodeEnvoi call.
  DefinirCalculateurStrategieMethodeEnvoiCA(
      Creer<TCalculateurStrategieApplicativeMethodeEnvoiCAStatique>(true, SME_ForcerEnvoiHttp));
  const std::unique_ptr<TCourrierAssistance> console = Courrier(SME_Applicative, CANADA);
  console->SetMethodeEnvoi(TCourrierAssistance::me_Smtp);
  EXPECT_EQ(console->StrategieMethodeEnvoi(), SME_ForcerEnvoiHttp);
  EXPECT_EQ(console->MethodeEnvoi(), TCourrierAssistance::me_Http);
  DefinirCalculateurStrategieMethodeEnvoiCA(
      Creer<TCalculateurStrategieApplicativeMethodeEnvoiCAStatique>(true, SME_PermettreChoix));
  EXPECT_EQ(Courrier(SME_Applicative)->StrategieMethodeEnvoi(), SME_PermettreChoix);
}

TEST_F(CourrierAssistanceEssai, TheFieldCheckInOrder) {
  const std::unique_ptr<TCourrierAssistance> courrier = Courrier();
  // No such file is made in the test's folder, so the base is the first fault reported. Each later
  // step mends just the fault last named, which proves the order: base, description, name,
  // telephone, e-mail, function.
  courrier->NomBase = UTF8ToString((FDossier / "absente.orv").string());
  EXPECT_EQ(courrier->VerificationConformiteInfos(), TECIBase);
  // Choosing the base held in memory takes the named file out of the check.
  courrier->EnvoiBaseMemoire = true;
  EXPECT_EQ(courrier->VerificationConformiteInfos(), TECIDescription);
  courrier->Description().SetText(u"Échec");
  EXPECT_EQ(courrier->VerificationConformiteInfos(), TECINomExpediteur);
  courrier->SetNomExpediteur(u"Marie");
  EXPECT_EQ(courrier->VerificationConformiteInfos(), TECITelephone);
  // A mobile number alone satisfies the telephone check, even one of two digits.
  courrier->SetPortable(u"06");
  EXPECT_EQ(courrier->VerificationConformiteInfos(), TECIEmail) << "no sender address";
  courrier->SetAdresseExpediteur(u"marie@lycee.example");
  if (!courrier->FonctionsDemandes().empty()) {
    EXPECT_EQ(courrier->VerificationConformiteInfos(), TECIFonctionDemande);
    courrier->SetCodeFonctionDemande(courrier->FonctionsDemandes().front().CodeWDI);
  }
  EXPECT_EQ(courrier->VerificationConformiteInfos(), TECIAucun);
  // The check passed while the contact address was unset, so it is optional; once given, it must
  // have the form of an address.
  courrier->SetEmailContact(u"pas une adresse");
  EXPECT_EQ(courrier->VerificationConformiteInfos(), TECIEmail);
}

TEST_F(CourrierAssistanceEssai, EachMailHasItsOwnWorkingFolderAndRemovesOnlyIt) {
  auto premier = Courrier();
  auto second = Courrier();
  const std::filesystem::path a(UTF8Encode(premier->RepertoireTempAssistance()));
  const std::filesystem::path b(UTF8Encode(second->RepertoireTempAssistance()));
  ASSERT_NE(a, b);
  ASSERT_TRUE(a.is_absolute() && std::filesystem::is_directory(a) && std::filesystem::is_directory(b));
  // The mask keeps the nine read, write and execute bits; they must equal 0700, so that other
  // ordinary accounts cannot read the attachments.
  EXPECT_EQ(std::filesystem::status(a).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  std::ofstream(a / "base.zip") << "zip";
  std::ofstream(b / "base.zip") << "zip";
  // A file beside the first mail's folder shows that a mail removes its own folder and not the
  // parent's other contents.
  const std::filesystem::path voisin = a.parent_path() / "voisin-de-SAV.txt";
  std::ofstream(voisin) << "reste";
  premier.reset();
  EXPECT_FALSE(std::filesystem::exists(a));
  EXPECT_TRUE(std::filesystem::exists(b / "base.zip")) << "the other mail's attachment stays";
  EXPECT_TRUE(std::filesystem::exists(voisin));
  second.reset();
  EXPECT_FALSE(std::filesystem::exists(b));
  std::filesystem::remove(voisin);
}

TEST_F(CourrierAssistanceEssai, ThroughTheAssistanceServiceTheOutcomeIsShown) {
  test::DossierTemporaire dossier;
  const test::PairAssistanceEssai pair(dossier.Chemin());
  // Port 0 means the peer is not running. A developer's machine may lack Python, so the test is
  // skipped there; under CI a skip would hide the loss of this check.
  if (pair.Port() == 0) {
    if (std::getenv("CI")) FAIL() << "the assistance peer did not start";
    GTEST_SKIP() << "python3 did not start the assistance peer";
  }
  // These options lead the mail to the local peer and set the recipient. They are process-wide and
  // are set before the mail is created.
  OptionsCommunProduits().debug = true;
  OptionsCommunProduits().CourrierAssistance.urltestactive = true;
  OptionsCommunProduits().CourrierAssistance.urltest = pair.Adresse(u"/assistance/v1/");
  OptionsCommunProduits().CourrierAssistance.emaildestinataire = u"sav@kerbel.example";
  const std::unique_ptr<TCourrierAssistance> courrier = Courrier();
  Remplir(*courrier);
  // Two attachments share a name but not their length, so the peer's record tells which was sent:
  // 3 for bbb, where autre would give 5.
  courrier->PiecesJointes().push_back(Ref<IPieceJointeCourrierAssistance>(Creer<PieceEssai>(u"b.txt", "bbb").get()));
  courrier->PiecesJointes().push_back(Ref<IPieceJointeCourrierAssistance>(Creer<PieceEssai>(u"b.txt", "autre").get()));
  EXPECT_TRUE(courrier->EnvoyerMailAssistance(false, u""));
  ASSERT_EQ(FMessages->Textes, std::vector<std::string>{"0 Votre demande a été envoyée avec succès."});
  const std::vector<nlohmann::json> requetes = pair.Requetes();
  ASSERT_EQ(requetes.size(), 2u) << "the second attachment of that name is dropped";
  EXPECT_EQ(requetes[0]["corps"], 3);
  // The request follows the attachment. Its body is recorded as text, so it is parsed a second
  // time.
  const nlohmann::json demande = nlohmann::json::parse(std::string(requetes[1]["corps"]));
  EXPECT_EQ(demande["AdresseDestinataire"], "sav@kerbel.example");
  EXPECT_EQ(demande["AdresseExpediteur"], "marie@lycee.example");
  EXPECT_EQ(demande["ClientId"], "16335");
  EXPECT_EQ(demande["NomProduit"], "ORVALIS");
  EXPECT_EQ(demande["Sujet"], "Orvalis - Client : 16335 - SAV - Sauvegarde");
  EXPECT_NE(std::string(demande["Corps"]).find("&Eacute;chec &lt;total&gt;"), std::string::npos);
  EXPECT_EQ(demande["PiecesJointes"][0]["Nom"], "b.txt");

  courrier->PiecesJointes().clear();
  // The scripted reply is JSON whose corps is itself a JSON text, hence the escaped quotes. Its
  // Statut 2 makes the sending return false and show an error, kind 3, in place of the
  // information, kind 0.
  pair.Script({R"({"corps": "{\"Statut\": 2}"})"});
  FMessages->Textes.clear();
  EXPECT_FALSE(courrier->EnvoyerMailAssistance(false, u""));
  EXPECT_EQ(FMessages->Textes,
            std::vector<std::string>{"3 Votre demande n'a pas pu être envoyée.\r\nImpossible de se connecter à la "
                                     "base de données assistance"});
}

// Rebuilds the message from the journal lines that start with D and a space, which carry bytes as
// hexadecimal pairs; other lines are skipped. For D 48690D0A the pairs give Hi and a CR LF. An
// unpaired last digit is ignored.
std::string CourrierRecu(const std::vector<std::string>& AJournal) {
  std::string courrier;
  for (const std::string& ligne : AJournal)
    if (ligne.rfind("D ", 0) == 0)
      for (size_t i = 2; i + 1 < ligne.size(); i += 2)
        courrier += static_cast<char>(std::stoi(ligne.substr(i, 2), nullptr, 16));
  return courrier;
}

TEST_F(CourrierAssistanceEssai, ThroughSmtpTheMailCarriesHeadersBodyAndAttachments) {
  PairSmtpClientSmtpEssai pair("envoi");
  if (pair.Port() == 0) {
    if (std::getenv("CI")) FAIL() << "the SMTP peer did not start";
    GTEST_SKIP() << "python3 or aiosmtpd did not start the SMTP peer";
  }
  const Ref<StockageEssai> stockage = Creer<StockageEssai>(pair.Port());
  // Registered before the mail is created, since the mail takes its default sender address from
  // this store; Remplir replaces that address later.
  TSingletonDictionnaireExtensions::AjouterExtensions({IStockageParametresInternet::IID},
                                                      Ref<IInterface>(stockage->CommeIInterface()));
  const std::unique_ptr<TCourrierAssistance> courrier = Courrier(SME_PermettreChoix);
  EXPECT_EQ(courrier->AdresseExpediteur(), u"secretariat@ecole.test") << "the SMTP settings' sender";
  courrier->SetMethodeEnvoi(TCourrierAssistance::me_Smtp);
  Remplir(*courrier);
  const std::filesystem::path libre = FDossier / "notes.txt";
  std::ofstream(libre) << "notes";
  // Free files travel in one archive, so notes.txt is expected below as
  // PiecesJointesUtilisateur.zip, while the screenshot keeps its own name.
  const Ref<TPieceJointeFichiersLibres> libres = Creer<TPieceJointeFichiersLibres>(true);
  libres->AjouterFichier(UTF8ToString(libre.string()));
  courrier->PiecesJointes().push_back(Interroger<IPieceJointeCourrierAssistance>(libres));
  courrier->PiecesJointes().push_back(
      Ref<IPieceJointeCourrierAssistance>(Creer<PieceEssai>(u"CaptureEcran.png", "\x89PNG").get()));
  ASSERT_TRUE(courrier->EnvoyerMailAssistance(false, u"")) << testing::PrintToString(FMessages->Textes);
  const std::string recu = CourrierRecu(pair.Journal());
  // Pieces in the order they must appear in the raw message. The function header stops before its
  // value because Remplir takes whichever function comes first in the list.
  const std::vector<std::string> ordre{"Subject: Orvalis - Client : 16335 - SAV - Sauvegarde\r\n",
                                       "X-NClient: 16335\r\n",
                                       "X-Gamme: ORVALIS\r\n",
                                       "X-Fonction: ",
                                       "X-PaysDistribution: FR\r\n",
                                       "X-LangueLogiciel: fr-FR\r\n",
                                       "X-NTicket : 16335-A564\r\n",
                                       "<meta name=\"ref_ticket\" content=\"16335-A564\"/>\r\n",
                                       "&Eacute;chec &lt;total&gt;<br>\r\n",
                                       "PiecesJointesUtilisateur.zip",
                                       "CaptureEcran.png"};
  size_t position = 0;
  for (const std::string& morceau : ordre) {
    const size_t trouve = recu.find(morceau, position);
    ASSERT_NE(trouve, std::string::npos) << morceau << "\n" << recu;
    // The next search starts after this match, so a piece found only earlier in the message counts
    // as missing.
    position = trouve + morceau.size();
  }
  EXPECT_EQ(FMessages->Textes.size(), 1u);
}

TEST_F(CourrierAssistanceEssai, AnSmtpServerThatRefusesGivesTheMessage) {
  PairSmtpClientSmtpEssai pair("ferme");
  if (pair.Port() == 0) {
    if (std::getenv("CI")) FAIL() << "the SMTP peer did not start";
    GTEST_SKIP() << "python3 did not start the SMTP peer";
  }
  const Ref<StockageEssai> stockage = Creer<StockageEssai>(pair.Port());
  const std::unique_ptr<TCourrierAssistance> courrier = Courrier();
  EXPECT_FALSE(courrier->TestConnectionInternet(stockage->GetParametresEmail(), nullptr));
  ASSERT_EQ(FMessages->Textes.size(), 1u);
  // rfind from position 0 matches a prefix only. The text in brackets is left out of the
  // comparison, and the check below resumes after it.
  EXPECT_EQ(FMessages->Textes[0].rfind("0 La connexion avec le serveur SMTP a échoué (", 0), 0u)
      << FMessages->Textes[0];
  EXPECT_NE(FMessages->Textes[0].find(").\r\nVeuillez compléter vos paramètres de connexion."), std::string::npos);
  FMessages->Textes.clear();
  // Default settings hold no sending method, so the incomplete-settings message appears and not
  // the failed connection.
  EXPECT_FALSE(courrier->TestConnectionInternet(TypeParametresEmail{}, nullptr)) << "no sending method";
  EXPECT_EQ(FMessages->Textes, std::vector<std::string>{"0 Les paramètres d'envoi des e-mails sont incomplets."});
}

}  // namespace
}  // namespace orv

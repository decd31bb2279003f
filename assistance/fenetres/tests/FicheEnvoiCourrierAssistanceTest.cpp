/*
 * Exercises the support-mail form, its two parameter dialogs and the source of the served base,
 * with fakes that write down the calls they get. The fixture registers a message stack that
 * records texts instead of opening windows, builds a mail whose settings live in a temporary
 * folder, and fills a form with acceptable values. A typical test then spoils one field, asks the
 * form to close, and reads the last recorded message and the focused control. Modal windows are
 * answered by functions posted to the message loop beforehand, since the call that opens such a
 * window returns only once it is closed.
 */
#include "assistance/fenetres/FicheEnvoiCourrierAssistance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "assistance/courrier/InfosBasePourAssistanceAS.h"
#include "assistance/fenetres/CourrierAssistanceUtile.h"
#include "assistance/fenetres/FichesParametresCourrierAssistance.h"
#include "assistance/fenetres/ListeTokenSAV.h"
#include "assistance/tests/PairAssistanceEssai.h"
#include "database/file/ErreursFichier.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/AttenteBloquante.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/FileDialog.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "system/environnement/InformationApplication.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "tests/support/DossierTemporaire.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBSpinEdit.h"
#include "ui/inputs/KBTelephones.h"

namespace orv {
namespace {

// Every message shown: its text and title.
class MessagesFicheEssai : public TObjetInterfacable, public IGestionMessageSimple {
  ORV_CLASSE(MessagesFicheEssai, TObjetInterfacable, IGestionMessageSimple)
public:
  MessagesFicheEssai() : TObjetInterfacable(true) {}
  // Answers OK at once, so no message box can block a test. The title comes first in the record:
  // title "Archive" and text "Base verrouillée" give "Archive | Base verrouillée", the form the
  // expectations are written in.
  TModalResult Afficher(bool, StringView ATexte, StringView ATitre, uint8_t, TypeBoutonsMessage, TControl*, bool, bool,
                        uint8_t, bool) override {
    Textes.push_back(UTF8Encode(ATitre) + " | " + UTF8Encode(ATexte));
    return mrOk;
  }
  // Drops the delay and goes through Afficher, so timed messages land in the same list, in order
  // of arrival.
  TModalResult AfficherAvecDelai(StringView ATexte, StringView ATitre, int32_t, uint8_t AGenre, TypeBoutonsMessage,
                                 bool, uint8_t, bool) override {
    return Afficher(true, ATexte, ATitre, AGenre, 0, nullptr, false, true, 0, false);
  }
  int32_t GetNature() override { return 9; }
  std::vector<std::string> Textes;
};

// The base of a data server as the support mail sees it, its archive made on request.
class InfoBaseEssai : public TObjetInterfacable, public IInfoBasePourEnvoiAssistance {
  ORV_CLASSE(InfoBaseEssai, TObjetInterfacable, IInfoBasePourEnvoiAssistance)
public:
  InfoBaseEssai() : TObjetInterfacable(true) {}
  bool EstBaseDisponible() override { return true; }
  // The accent and the spaces are deliberate material for the tests: the form must show this file
  // name unchanged, while the archive made from it must be called Lycee_Hugo_2026.zip.
  String GetNomBase() override { return u"/srv/bases/Lycée Hugo 2026.orv"; }
  TypeVersion GetVersionBase() override { return TypeVersion{2025, 1, 0, 0}; }
  String GetNomEtablissement() override { return u"Lycée Hugo"; }
  String GetRneEtablissement() override { return u"0751234A"; }
  String GetNumeroClient() override { return u"16335"; }
  bool EstVersionHebergee() override { return false; }
  String GetTexteComplementaire() override { return {}; }
  // Refuses, so an archive obtained from this fake can only have come through CopierBaseFichier.
  bool CopierBaseMemoire(int32_t, const String&, TBytes&) override { return false; }
  // Records the days, the base name and, when asked for, the journal, for example "7
  // /srv/bases/Lycée Hugo 2026.orv journal". The unnamed third argument is left out of the record.
  bool CopierBaseFichier(int32_t ANbJours, const String& ANomBase, const String&, bool AAvecJournal,
                         TBytes& ADonnees) override {
    Appels.push_back(std::to_string(ANbJours) + " " + UTF8Encode(ANomBase) + (AAvecJournal ? " journal" : ""));
    // Four fixed bytes are enough, as the tests look at the name and folder of the resulting file
    // and not at its content.
    ADonnees = TBytes{'P', 'K', 5, 6};
    return true;
  }
  void GetParametresRecherche(String& AExtension, String& AEmplacement, String& AFiltre) override {
    AExtension = u".orv";
    AEmplacement = u"Exemples/";
    AFiltre = u"Bases (*.orv)|*.orv|Bases";
  }
  std::vector<std::string> Appels;
};

// The support mail with its road to the service taken as working: the road's own check has its tests.
class CourrierFicheEssai : public TCourrierAssistanceUtile {
public:
  using TCourrierAssistanceUtile::TCourrierAssistanceUtile;
  bool VerifierConnectionInternet() override { return true; }
};

// Makes a new description at each call, so the mail built by the fixture and the one Lancer works
// with do not share an object.
Ref<IInformationApplication> Information() {
  return Ref<IInformationApplication>(
      Creer<TInformationApplication>(true, GetCodeProduit(PKB_OV), PKB_OV, GAI_AdminServeurDonnees,
                                     TypeVersion{2026, 4, 6, 0}, uint8_t{1}, FRANCE, uint8_t{0}));
}

// The options and the message stack are global to the process: the constructor replaces the stack
// and the destructor puts both right again, which keeps one test from changing the next.
class FicheCourrierEssai : public testing::Test {
protected:
  FicheCourrierEssai() {
    // Copied before the test body runs, so a test may change the options freely.
    FAvant = OptionsCommunProduits();
    FPile = Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get()));
    EnregistrerPileGestionMessageSimple(Ref<IPileGestionMessageSimple>(FPile.get()));
  }
  // Runs even when an ASSERT has left the test early. The stack is withdrawn while FMessages and
  // FPile still exist, since members are destroyed after this body.
  ~FicheCourrierEssai() override {
    RetirerPileGestionMessageSimple();
    OptionsCommunProduits() = FAvant;
  }
  // A null AInfo gives a mail with no source for a base. The result refers to files under
  // FDossier, so it must not outlive the fixture; a local variable of the test meets that.
  std::unique_ptr<CourrierFicheEssai> Courrier(const Ref<IInfoBasePourEnvoiAssistance>& AInfo,
                                               const TypePiecesJointesCourrierAssistance& APieces = {}) {
    // The sessions get a configuration path inside the temporary folder, and the function passed
    // with it opens whatever settings file it is asked for.
    const Ref<ISessionsClientsHttp> sessions =
        Creer<TSessionsClientsHttp>(true, String(FDossier.Sous("config")), u"Essai/1.0", [](const String& AFichier) {
          return Ref<IPersistanceParametresApplicatifPartages>(
              TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"1"));
        });
    auto courrier =
        std::make_unique<CourrierFicheEssai>(Information(), sessions, Creer<TAttenteBloquante>(true), AInfo, APieces);
    // Init is a separate step after construction; doing it here means that callers receive a mail
    // ready to be given to a form.
    courrier->Init();
    return courrier;
  }
  // A request the checks let through, but for what each test takes away.
  static void Remplir(TFicheEnvoiCourrierAssistance& AFiche, TCourrierAssistance& ACourrier) {
    // The telephone and the function code are set on the mail itself, the other fields through the
    // controls. The form must therefore already be initialised with this same mail.
    AFiche.EditNom->SetText(u"Marie Curie");
    AFiche.EditEmail->SetText(u"marie@lycee.example");
    ACourrier.SetTelephone(u"0123456789");
    AFiche.MemoDescription->SetText(u"La sauvegarde échoue.");
    // The list of functions may be empty, and then nothing is chosen. Otherwise the first line of
    // the combo is taken to match the first function of the mail, so both must keep the same
    // order.
    if (AFiche.ComboFonction->Items().Count() > 0) {
      AFiche.ComboFonction->SetItemIndex(0);
      ACourrier.SetCodeFonctionDemande(ACourrier.FonctionsDemandes().front().CodeWDI);
    }
  }
  // Asks whether the form would accept a confirmation, without closing it: true means that the
  // checks passed. The same form can be asked again after a field is changed.
  static bool Fermer(TFicheEnvoiCourrierAssistance& AFiche) {
    // CloseQuery must see an OK, because a cancelled form is let go without being checked.
    AFiche.SetModalResult(mrOk);
    const bool ferme = AFiche.CloseQuery();
    // Put back so that the pending OK does not linger on a form that stays open for the next step.
    AFiche.SetModalResult(mrNone);
    return ferme;
  }

  test::DossierTemporaire FDossier;
  // Created by its initialiser because the constructor body already needs it to build the stack.
  Ref<MessagesFicheEssai> FMessages = Creer<MessagesFicheEssai>();
  Ref<TPileGestionMessageSimple> FPile;
  TypeOptionsCommunProduits FAvant;
};

// Each name is followed by a semicolon, and a space separates it from the next. The lengths add up
// to 6 + 1 + 7 + 1 + 6 = 21, and the separating space counts with the name after it: position 6
// belongs to bb.png and position 14 to c.pdf.
TEST(FichiersLibresAssistance, TheLineAndTheFilesADeletionTakes) {
  const std::vector<String> noms{u"a.txt", u"bb.png", u"c.pdf"};
  EXPECT_EQ(TexteFichiersLibres(noms), u"a.txt; bb.png; c.pdf;");
  struct Cas {
    // A Longueur of 0 is a bare caret, which still designates the file it touches; otherwise each
    // file the selection overlaps is taken.
    int Debut, Longueur;
    // Indexes into noms, in ascending order.
    std::vector<size_t> Pris;
  };
  // Spans: a.txt [0, 6), bb.png [6, 14), c.pdf [14, 21).
  for (const Cas& c :
       {Cas{2, 0, {0}}, Cas{6, 0, {1}}, Cas{7, 2, {1}}, Cas{0, 21, {0, 1, 2}}, Cas{14, 1, {2}}, Cas{20, 0, {2}}}) {
    // Names the failing case by start and length, such as "7+2".
    SCOPED_TRACE(std::to_string(c.Debut) + "+" + std::to_string(c.Longueur));
    EXPECT_EQ(FichiersSousSelection(noms, c.Debut, c.Longueur), c.Pris);
  }
}

TEST_F(FicheCourrierEssai, TheBasePanelFollowsTheOption) {
  auto courrier = Courrier(Creer<InfoBaseEssai>());
  {
    // The inner block destroys this form before a second one is attached to the same mail.
    TFicheEnvoiCourrierAssistance fiche(nullptr);
    fiche.Initialiser(*courrier, objSansBaseJointe);
    EXPECT_FALSE(fiche.PanelBase->Visible());
    fiche.Show();
    Remplir(fiche, *courrier);
    EXPECT_TRUE(Fermer(fiche)) << testing::PrintToString(FMessages->Textes);
    EXPECT_FALSE(courrier->AvecBase) << "no base panel, no base";
  }
  // Both flags are set before Initialiser, so the second form starts from a mail that already
  // wants its base.
  courrier->EnvoiBaseMemoire = true;
  courrier->AvecBase = true;
  TFicheEnvoiCourrierAssistance fiche(nullptr);
  fiche.Initialiser(*courrier, objBaseJointeEnMemoire);
  EXPECT_TRUE(fiche.PanelBase->Visible());
  // Only the last part of the path given by GetNomBase is shown. The base belongs to the server,
  // so the name cannot be edited and there is nothing to browse for.
  EXPECT_EQ(fiche.EditNomFichier->Text(), u"Lycée Hugo 2026.orv");
  EXPECT_FALSE(fiche.EditNomFichier->Enabled());
  EXPECT_FALSE(fiche.BtnParcourir->Visible());
  EXPECT_EQ(fiche.LabelCompte->Caption(), u"N° de compte 16335");
}

// Each step repairs the previous fault before making the next one, so the last message can be put
// down to a single field. The focus is checked too, since the user must be taken to the field at
// fault.
TEST_F(FicheCourrierEssai, TheClosingChecksSayWhatIsWrongAndFocusIt) {
  const Ref<TPieceJointeFichiersLibres> libres = Creer<TPieceJointeFichiersLibres>(true);
  auto courrier = Courrier(nullptr, {Interroger<IPieceJointeCourrierAssistance>(libres)});
  TFicheEnvoiCourrierAssistance fiche(nullptr);
  fiche.Initialiser(*courrier, objSansBaseJointe);
  fiche.Show();
  // Lets the events of the showing run before the focus is looked at.
  TraiterEvenements();
  Remplir(fiche, *courrier);
  // Emptied on the mail and not in a control, yet the refusal must still lead to the number field
  // of the fixed line.
  courrier->SetTelephone(u"");
  const std::string titre = "Envoi impossible ! | ";
  EXPECT_FALSE(Fermer(fiche));
  EXPECT_EQ(FMessages->Textes.back(), titre + "Un des champs obligatoires n'est pas rempli.");
  EXPECT_TRUE(fiche.PanelTelephone->Ligne(TGTFixe).ChampNumero().Focused());

  courrier->SetTelephone(u"0123456789");
  fiche.EditNumTicket->SetText(u"16335-B12");
  EXPECT_FALSE(Fermer(fiche));
  // rfind with position 0 tests for a prefix: the message goes on after these words, and the rest
  // is left open here.
  EXPECT_EQ(FMessages->Textes.back().rfind(titre + "Le format du numéro de ticket est incorrect", 0), 0u)
      << FMessages->Textes.back();
  EXPECT_TRUE(fiche.EditNumTicket->Focused());

  // An empty ticket number is accepted: the next refusal concerns the e-mail address.
  fiche.EditNumTicket->SetText(u"");
  fiche.EditEmail->SetText(u"marie@");
  EXPECT_FALSE(Fermer(fiche));
  EXPECT_EQ(FMessages->Textes.back(), titre + "Le format de votre adresse e-mail est incorrect.");
  EXPECT_TRUE(fiche.EditEmail->Focused());

  fiche.EditEmail->SetText(u"marie@lycee.example");
  // Random bytes do not compress: their zip passes 8 000 000 bytes.
  const std::filesystem::path gros = FDossier / "gros.txt";
  {
    // A fixed seed gives the same bytes at each run, so the compressed size does not vary.
    std::mt19937 aleatoire(7);
    std::string octets(8100000, '\0');
    for (char& o : octets) o = static_cast<char>(aleatoire());
    std::ofstream(gros, std::ios::binary) << octets;
  }
  // An ASSERT, because the size check and the deletion below mean nothing if the drop was refused.
  ASSERT_TRUE(SimulerDepotFichiers(fiche, {UTF8ToString(gros.string())}, TPoint{20, 20}));
  EXPECT_EQ(fiche.EditFichiersLibres->Text(), u"gros.txt;");
  EXPECT_FALSE(Fermer(fiche));
  EXPECT_EQ(FMessages->Textes.back(), titre +
                                          "Taille des pièces jointes trop importante. La totalité des pièces jointes "
                                          "comprésées ne peut dépasser 8 Mo.\r\nVeuillez enlever des pièces jointes.");
  EXPECT_TRUE(fiche.EditFichiersLibres->Focused());

  // Delete on the line unticks the file under the caret.
  fiche.EditFichiersLibres->SetSelStart(3);
  // The key goes to the focused control, which is the file line because the refused closing put
  // the focus there. Position 3 falls inside "gros.txt;", the only entry, so the line ends up
  // empty.
  SimulerTouche(VK_DELETE);
  EXPECT_EQ(fiche.EditFichiersLibres->Text(), u"");
  // A closing that passes must be silent, hence the count compared before and after.
  const size_t avant = FMessages->Textes.size();
  EXPECT_TRUE(Fermer(fiche));
  EXPECT_EQ(FMessages->Textes.size(), avant);
}

TEST_F(FicheCourrierEssai, TheFormWithItsBaseAndFreeFilesAsAUserSeesIt) {
  const Ref<TPieceJointeFichiersLibres> libres = Creer<TPieceJointeFichiersLibres>(true);
  // The files are really written, with one character each, before their paths are attached.
  for (const char* nom : {"notes.txt", "capture.png"}) {
    std::ofstream(FDossier / nom) << "x";
    libres->AjouterFichier(UTF8ToString((FDossier / nom).string()));
  }
  auto courrier = Courrier(Creer<InfoBaseEssai>(), {Interroger<IPieceJointeCourrierAssistance>(libres)});
  courrier->EnvoiBaseMemoire = true;
  courrier->SetNomExpediteur(u"Marie Curie");
  TFicheEnvoiCourrierAssistance fiche(nullptr);
  fiche.Initialiser(*courrier, objBaseJointeEnMemoire);
  fiche.Show();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche), "formulaire-assistance-base"));
  // Uses the same mail with the other option, so the two captures differ by the base and not by
  // the request.
  TFicheEnvoiCourrierAssistance sansBase(nullptr);
  sansBase.Initialiser(*courrier, objSansBaseJointe);
  sansBase.Show();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(sansBase), "formulaire-assistance-sans-base"));
}

// The user's confirmation copies the server's archive into the mail's folder and sends it; a cancel
// neither checks nor sends.
TEST_F(FicheCourrierEssai, LancerSendsOnConfirmationOnly) {
  test::DossierTemporaire dossier;
  const test::PairAssistanceEssai pair(dossier.Chemin());
  // A port of 0 means that the peer is not running. On the CI that is a failure, so the test
  // cannot quietly stop being run there; elsewhere it is skipped.
  if (pair.Port() == 0) {
    if (std::getenv("CI")) FAIL() << "the assistance peer did not start";
    GTEST_SKIP() << "python3 did not start the assistance peer";
  }
  // These global options send the mail to the local peer. They are set before the mail is built,
  // and the fixture restores them.
  OptionsCommunProduits().debug = true;
  OptionsCommunProduits().CourrierAssistance.urltestactive = true;
  OptionsCommunProduits().CourrierAssistance.urltest = pair.Adresse(u"/assistance/v1/");
  OptionsCommunProduits().CourrierAssistance.emaildestinataire = u"sav@kerbel.example";
  const Ref<InfoBaseEssai> info = Creer<InfoBaseEssai>();
  // Wraps the same object instead of a new one, so info->Appels shows what the mail asked for.
  auto courrier = Courrier(Ref<IInfoBasePourEnvoiAssistance>(info.get()));
  courrier->EnvoiBaseMemoire = true;
  courrier->SetAdresseExpediteur(u"marie@lycee.example");
  courrier->SetNomExpediteur(u"Marie");
  courrier->SetTelephone(u"0123456789");
  courrier->Description().SetText(u"Aide");
  // No form is used in this part, so the fields that Remplir would fill are set directly on the
  // mail.
  if (!courrier->FonctionsDemandes().empty())
    courrier->SetCodeFonctionDemande(courrier->FonctionsDemandes().front().CodeWDI);
  ASSERT_EQ(static_cast<int>(courrier->VerificationConformiteInfos()), TECIAucun);
  // The 7 must reach the server as the number of days, as the recorded call shows.
  ASSERT_TRUE(courrier->CopierBase(true, 7));
  EXPECT_EQ(info->Appels, std::vector<std::string>{"7 /srv/bases/Lycée Hugo 2026.orv journal"});
  const std::filesystem::path zip(UTF8Encode(courrier->NomFichierZip));
  EXPECT_EQ(zip.parent_path(), std::filesystem::path(UTF8Encode(courrier->RepertoireTempAssistance())));
  // The accent is removed, the spaces become underscores and the extension changes: "Lycée Hugo
  // 2026.orv" gives "Lycee_Hugo_2026.zip".
  EXPECT_EQ(zip.filename(), "Lycee_Hugo_2026.zip");
  EXPECT_TRUE(courrier->EnvoyerMailAssistance(false, u""));
  const std::vector<nlohmann::json> requetes = pair.Requetes();
  // One mail with its archive takes two requests. The count is asserted before requetes[0] is
  // read.
  ASSERT_EQ(requetes.size(), 2u);
  EXPECT_EQ(test::PairAssistanceEssai::Entete(requetes[0], "X-Upload-Content-Name"), "Lycee_Hugo_2026.zip");

  // Cancel: nothing checked, nothing sent.
  const size_t messages = FMessages->Textes.size();
  // Posted before Lancer is called, because Lancer returns only once its window is closed; the
  // function runs inside that window's own loop.
  BoucleEssais().Poster([] {
    TraiterEvenements();
    for (int i = 0; i < Screen().FormCount(); ++i)
      if (Screen().Forms(i)->Visible() && Screen().Forms(i)->EstModale()) Screen().Forms(i)->SetModalResult(mrCancel);
  });
  EXPECT_FALSE(TCourrierAssistanceUtile::Lancer(Information(), nullptr, Creer<TAttenteBloquante>(true),
                                                Ref<IInfoBasePourEnvoiAssistance>(info.get()), nullptr, {},
                                                objBaseJointeEnMemoire));
  // Still the two requests of the first sending, so the cancel sent nothing.
  EXPECT_EQ(pair.Requetes().size(), 2u);
  EXPECT_EQ(FMessages->Textes.size(), messages);
}

// A data server's base-file service that makes archives only (or fails as told).
class ServiceFichierBaseEssai : public TObjetInterfacable, public IServiceASFichierBase {
  ORV_CLASSE(ServiceFichierBaseEssai, TObjetInterfacable, IServiceASFichierBase)
public:
  ServiceFichierBaseEssai() : TObjetInterfacable(true) {}
  // The record looks like "/b/Lycee.orv 1 [] profils 7". The brackets make an empty archive name
  // visible, and the call is written down before the error is thrown, so failed calls count as
  // well.
  TBytes FabriquerArchiveBase(const String& ANomBase, TypeFormatFichierArchive AFormat, const String& ANomArchive,
                              TypeFichiersAnnexesArchives AAnnexes, int32_t AValidite) override {
    Appels.push_back(UTF8Encode(ANomBase) + " " + std::to_string(AFormat) + " [" + UTF8Encode(ANomArchive) + "] " +
                     (AAnnexes.Contient(FAA_FichierProfils) ? "profils " : "") +
                     (AAnnexes.Contient(FAA_JournalEvt) ? "journal " : "") + std::to_string(AValidite));
    // The text comes first and the title second, the reverse of the order in which
    // MessagesFicheEssai writes them.
    if (ErreurDistante) throw EExceptionGestionFichierADistance(u"Base verrouillée", u"Archive");
    return TBytes{1, 2, 3};
  }
  // From here on the methods only satisfy the interface: they do nothing or return empty values.
  void GetInfos(TypeInfosBaseChargee&, TypeInfosDernieresBasesOuvertesAS&) override {}
  void ChargerBase(const String&, const String&, bool, bool, String&) override {}
  void FermerBase() override {}
  void EnregistrerBase() override {}
  void EnregistrerBaseSous(const String&) override {}
  void CreerEtChangerDeBaseEnService(const String&, const TypeParametresGrilleNouvelleBase&) override {}
  TypeParametresGrilleNouvelleBase GetParametresGrilleNouvelleBase() override { return {}; }
  TypeParametresGrilleNouvelleBase GetParametresGrilleBase(const String&) override { return {}; }
  bool DecompacterArchiveBase(const String&, const String&, const String&) override { return false; }
  void ConvertirEtChangerDeBaseEnService(const String&, const String&, const TypeParametresGrilleNouvelleBase&,
                                         TypeConservationDureeDesCours) override {}
  TBytes CreerCopieDeLaBase() override { return {}; }
  void SetMaxDernieresBasesOuvertesVisibles(int32_t) override {}
  void EnregistrerFichierPreparerAnneeSuivante(const String&) override {}
  TBytes RecupererFichierPreparerAnneeSuivante() override { return {}; }
  void DechiffrerArchiveBase(const String&, const String&) override {}
  String NomBase(bool) override { return {}; }
  void InfosFichierBase(String&, int64_t&, TDateTime&, TypeVersion&, String&) override {}
  TypeIdentite GetIdentiteBase() override { return {}; }
  std::vector<uint32_t> NumerosInfosBase() override { return {}; }
  TypeAffOperationBase GetAffOperationBase(uint32_t) override { return {}; }
  void GetDateOperationCreationBase(TDateTime&) override {}
  std::vector<std::string> Appels;
  // Set by a test to make the following archive requests fail.
  bool ErreurDistante = false;
};

// Keeps the real copying code and replaces only the way it finds its service, so no server
// connection is needed.
class InfosBaseServeurEssai : public TInfosBasePourAssistanceAS {
public:
  InfosBaseServeurEssai() : TInfosBasePourAssistanceAS(nullptr) {}
  // Public so that a test can read the calls and switch the error on.
  Ref<ServiceFichierBaseEssai> Service = Creer<ServiceFichierBaseEssai>();

protected:
  Ref<IServiceASFichierBase> ServiceFichierBase() override { return Ref<IServiceASFichierBase>(Service.get()); }
};

TEST_F(FicheCourrierEssai, TheServerMakesTheCompressedArchiveAndARemoteErrorIsShownWithItsTitle) {
  InfosBaseServeurEssai infos;
  TBytes octets;
  // Without the journal the profiles are still requested, and the archive name is left empty.
  EXPECT_TRUE(infos.CopierBaseFichier(7, u"/b/Lycee.orv", u"/tmp", false, octets));
  EXPECT_EQ(octets, (TBytes{1, 2, 3}));
  EXPECT_TRUE(infos.CopierBaseFichier(3, u"/b/Lycee.orv", u"/tmp", true, octets));
  EXPECT_EQ(infos.Service->Appels,
            (std::vector<std::string>{"/b/Lycee.orv 1 [] profils 7", "/b/Lycee.orv 1 [] profils journal 3"}));
  infos.Service->ErreurDistante = true;
  EXPECT_FALSE(infos.CopierBaseFichier(7, u"/b/Lycee.orv", u"/tmp", false, octets));
  // The buffer still held the three bytes of the previous success, so this proves that a failure
  // empties it.
  EXPECT_TRUE(octets.empty());
  // The remote exception must not escape: it becomes a message that carries its own title.
  EXPECT_EQ(FMessages->Textes.back(), "Archive | Base verrouillée");
}

TEST(InfosBasePourAssistanceAS, ConventionsAndNothingFromThisMachine) {
  TInfosBasePourAssistanceAS infos(nullptr);
  String extension, emplacement, filtre;
  infos.GetParametresRecherche(extension, emplacement, filtre);
  EXPECT_EQ(extension, u".orv");
  EXPECT_EQ(emplacement, u"Exemples/");
  EXPECT_EQ(filtre, u"Bases (*.orv)|*.orv|Bases");
  // Starts with one byte so that finding it empty shows that the refused call cleared it.
  TBytes octets{1};
  EXPECT_FALSE(infos.CopierBaseMemoire(7, u"/tmp", octets));
  EXPECT_TRUE(octets.empty());
  // The null server must lead to a plain refusal, not to an exception or a crash.
  EXPECT_FALSE(infos.CopierBaseFichier(7, u"b.orv", u"/tmp", true, octets)) << "no server, no service";
  EXPECT_FALSE(infos.EstBaseDisponible());
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(FichesParametresCourrierAssistance, TheMethodChoiceAndTheAddressThatMustBeWellFormed) {
  TFicheCourrierParamAvances parametres(nullptr);
  parametres.Initialiser(TCourrierAssistance::me_Smtp);
  EXPECT_TRUE(parametres.RadioSmtp->Checked());
  EXPECT_FALSE(parametres.RadioHttp->Checked());
  parametres.Show();
  TraiterEvenements();
  // The click falls 6 pixels from the left edge, at mid-height. It must also move the choice away
  // from SMTP, since Methode answers for the whole group.
  SimulerClic(*parametres.RadioHttp, TPoint{6, parametres.RadioHttp->Height() / 2});
  EXPECT_EQ(parametres.Methode(), TCourrierAssistance::me_Http);

  TFicheChangementAdresseContact adresse(nullptr);
  adresse.Initialiser(u"sav@kerbel.example");
  EXPECT_EQ(adresse.EditAdresse->Text(), u"sav@kerbel.example");
  // CloseQuery is asked with no modal result set, unlike in Fermer, and an address without a
  // domain is refused all the same.
  adresse.EditAdresse->SetText(u"sav@");
  EXPECT_FALSE(adresse.CloseQuery());
  adresse.EditAdresse->SetText(u"autre@kerbel.example");
  EXPECT_TRUE(adresse.CloseQuery());
  EXPECT_EQ(adresse.Adresse(), u"autre@kerbel.example");
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST_F(FicheCourrierEssai, AChosenBaseMustExistAndThePaperClipAddsFiles) {
  const Ref<TPieceJointeFichiersLibres> libres = Creer<TPieceJointeFichiersLibres>(true);
  auto courrier = Courrier(nullptr, {Interroger<IPieceJointeCourrierAssistance>(libres)});
  TFicheEnvoiCourrierAssistance fiche(nullptr);
  fiche.Initialiser(*courrier, objBaseJointeAChoisir);
  fiche.Show();
  TraiterEvenements();
  EXPECT_FALSE(fiche.EditNomFichier->Enabled()) << "no base named yet";
  // Ticking the box is what opens the name field, so the test clicks it instead of setting a value
  // on the mail.
  SimulerClic(*fiche.CBAvecBase, TPoint{6, fiche.CBAvecBase->Height() / 2});
  ASSERT_TRUE(fiche.EditNomFichier->Enabled());
  // The name is checked when the field loses the focus. It must therefore have the focus first,
  // and moving to EditObjet triggers the check, which then brings the focus back.
  fiche.EditNomFichier->SetFocus();
  fiche.EditNomFichier->SetText(UTF8ToString((FDossier / "absente.orv").string()));
  fiche.EditObjet->SetFocus();
  TraiterEvenements();
  // Asserted because back() on an empty vector is undefined.
  ASSERT_FALSE(FMessages->Textes.empty());
  EXPECT_EQ(FMessages->Textes.back(),
            "Base de données inexistante ! | Vérifier le nom et le chemin d'accès de la base.");
  EXPECT_TRUE(fiche.EditNomFichier->Focused());

  // An empty name may be left.
  fiche.EditNomFichier->SetText(u"");
  const std::filesystem::path note = FDossier / "note.txt";
  std::ofstream(note) << "note";
  String titre;
  // The answer is installed before the click, as the dialog opens during it. The function keeps
  // the title it was given and returns the path of the note as the chosen file.
  RepondreDialogueFichiers([&](const TDemandeDialogueFichiers& ADemande) {
    titre = ADemande.Titre;
    return TReponseDialogueFichiers{true, {UTF8ToString(note.string())}, 0};
  });
  SimulerClic(*fiche.BtnTrombone, TPoint{10, 10});
  TraiterEvenements();
  EXPECT_EQ(titre, u"Sélectionner les fichiers");
  // The line shows the bare name although the dialog returned a full path.
  EXPECT_EQ(fiche.EditFichiersLibres->Text(), u"note.txt;");
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A temporary access to the served base, as a host would attach it: it records what the form asks.
class AccesBaseEssai : public TObjetInterfacable,
                       public IPieceJointeInfosAccesBaseClient,
                       public ISelecteurUtilisateur {
  // IPieceJointeCourrierAssistance is listed although it is not a direct base, because the test
  // obtains that interface from the object with Interroger.
  ORV_CLASSE(AccesBaseEssai, TObjetInterfacable, IPieceJointeInfosAccesBaseClient, IPieceJointeCourrierAssistance,
             ISelecteurUtilisateur)
public:
  AccesBaseEssai() : TObjetInterfacable(true) {}
  bool EstCochee() override { return false; }
  void SetCochee(bool) override {}
  bool EstDisponible() override { return true; }
  bool AfficherCaseACocher() override { return false; }
  String GetLibelle() override { return u"Accès"; }
  String GetNomFichier() override { return {}; }
  bool EcrireContenu(TStream&) override { return false; }
  // Kept apart from Appels, so that passing the name on does not disturb the checks on the last
  // recorded call.
  void SetNomDemandeur(const String& AValeur) override { Demandeur = AValeur; }
  void SetDescription(const String&) override {}
  void SetNombreJours(int32_t AValeur) override { Appels.push_back("jours " + std::to_string(AValeur)); }
  void AutoriserEnTantQueMoiMeme() override { Appels.push_back("moi"); }
  void InterdireEnTantQueMoiMeme() override { Appels.push_back("pas moi"); }
  void AutoriserAutresPersonnes() override { Appels.push_back("autres"); }
  void InterdireAutresPersonnes() override { Appels.push_back("pas d'autres"); }
  bool AttestationRequise() override { return true; }
  // Records 1 when the list panel already has a width at this moment, so a call made before the
  // layout would show up as "selection 0".
  void InitialiserSelection(TPopupMenu&, TKBSkinPanel& APanneauListe, TKBCheckBox&) override {
    Appels.push_back("selection " + std::to_string(APanneauListe.Width() > 0));
  }
  std::vector<std::string> Appels;
  String Demandeur;
};

class GestionnaireAccesEssai : public TObjetInterfacable, public IGestionnaireListeTokenSAV {
  ORV_CLASSE(GestionnaireAccesEssai, TObjetInterfacable, IGestionnaireListeTokenSAV)
public:
  GestionnaireAccesEssai() : TObjetInterfacable(true) {}
  // Leaves the table empty: the test is about opening and confirming the list, not about its rows.
  void RemplirTable(TTableAffTokenSAV&) override {}
  // Counts the call and answers true, the count being at least 1 once incremented.
  bool AppliquerModifications(TTableAffTokenSAV&) override { return ++Applications > 0; }
  bool ExisteAccesTemporaires() override { return true; }
  int Applications = 0;
};

// With a base-access attachment the access panel shows (the form grows by its height), drives the
// attachment, and the consent of other persons must be attested before sending.
TEST_F(FicheCourrierEssai, TheAccessPanelDrivesTheAttachmentAndWantsTheAttestation) {
  const Ref<AccesBaseEssai> acces = Creer<AccesBaseEssai>();
  const Ref<GestionnaireAccesEssai> gestionnaire = Creer<GestionnaireAccesEssai>();
  // A form with the same manager but no access attachment: the manager alone must not bring the
  // access panel up. Its height is the base of the comparison below.
  auto sansAcces = Courrier(Creer<InfoBaseEssai>());
  TFicheEnvoiCourrierAssistance reference(nullptr);
  reference.Initialiser(*sansAcces, objBaseJointeEnMemoire, Ref<IGestionnaireListeTokenSAV>(gestionnaire.get()));
  EXPECT_FALSE(reference.PanelAcces->Visible());

  auto courrier = Courrier(Creer<InfoBaseEssai>(), {Interroger<IPieceJointeCourrierAssistance>(acces)});
  courrier->EnvoiBaseMemoire = true;
  TFicheEnvoiCourrierAssistance fiche(nullptr);
  fiche.Initialiser(*courrier, objBaseJointeEnMemoire, Ref<IGestionnaireListeTokenSAV>(gestionnaire.get()));
  fiche.Show();
  TraiterEvenements();
  ASSERT_TRUE(fiche.PanelAcces->Visible());
  // The reference form has no attachment at all, so the height of the attachments panel is added
  // as well as that of the access panel.
  EXPECT_EQ(fiche.ClientHeight(),
            reference.ClientHeight() + fiche.PanelPiecesJointes->Height() + fiche.PanelAcces->Height());
  EXPECT_EQ(fiche.PanelAccesSupport->Height(), fiche.PanelBase->Height() + fiche.PanelAcces->Height());
  // The order matters: the selection is prepared first, then the user's own access is granted by
  // default.
  EXPECT_EQ(acces->Appels, (std::vector<std::string>{"selection 1", "moi"}));
  EXPECT_TRUE(fiche.CBMoiMeme->Checked());
  EXPECT_FALSE(fiche.CBAvecBase->Checked()) << "the access replaces the copy";
  // Only access in the name of other persons needs an attestation, and at this point the user
  // grants just their own.
  EXPECT_FALSE(fiche.CBAttestation->Enabled());
  EXPECT_TRUE(fiche.LienRevoquer->Visible());
  EXPECT_EQ(fiche.IdAide(), u"MFicheEnvoiBaseAssistance");
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche), "formulaire-assistance-acces"));

  SimulerClic(*fiche.CBAutreUtilisateur, TPoint{6, fiche.CBAutreUtilisateur->Height() / 2});
  EXPECT_TRUE(fiche.CBAttestation->Enabled());
  EXPECT_TRUE(fiche.BtnGenresUtilisateurs->Enabled());
  EXPECT_TRUE(fiche.MarqueAttestation->Visible());
  EXPECT_EQ(acces->Appels.back(), "autres");
  // A value set from code drives the attachment just as typing would.
  fiche.EditJours->SetValue(3);
  EXPECT_EQ(acces->Appels.back(), "jours 3");

  Remplir(fiche, *courrier);
  // Remplir has supplied the other required fields, so the refusal comes from the unticked
  // attestation.
  EXPECT_FALSE(Fermer(fiche));
  EXPECT_EQ(FMessages->Textes.back(), "Envoi impossible ! | Un des champs obligatoires n'est pas rempli.");
  EXPECT_TRUE(fiche.CBAttestation->Focused());
  // The name typed in the form reached the attachment although the closing was refused.
  EXPECT_EQ(acces->Demandeur, u"Marie Curie");
  SimulerClic(*fiche.CBAttestation, TPoint{6, fiche.CBAttestation->Height() / 2});
  EXPECT_TRUE(Fermer(fiche)) << testing::PrintToString(FMessages->Textes);

  // The link opens the accesses list on the manager, which applies on OK. The click itself runs
  // the loop: the answer waits for the list to be shown.
  std::function<void()> valider = [&valider] {
    for (int i = 0; i < Screen().FormCount(); ++i)
      if (Screen().Forms(i)->Visible() && Screen().Forms(i)->EstModale()) {
        Screen().Forms(i)->SetModalResult(mrOk);
        return;
      }
    BoucleEssais().Poster(valider);
  };
  // Posted before the click, which does not return while the list is open.
  BoucleEssais().Poster(valider);
  SimulerClic(*fiche.LienRevoquer, TPoint{4, fiche.LienRevoquer->Height() / 2});
  // Exactly one application: confirming the list hands the table to the manager once.
  EXPECT_EQ(gestionnaire->Applications, 1);
}

}  // namespace
}  // namespace orv

// The memo field's live checking, context menu, spelling menu and correction dialog launch, with
// the French engine over Hunspell where the words matter and a scripted engine where the calls do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/translation/LanguesPreferees.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/AttenteMenu.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/CleRegistre.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/DossierTemporaire.h"
#include "ui/menus/KBPopupMenu.h"
#include "ui/spelling/I_SpellKerbel.h"
#include "ui/spelling/KBMSKerbelSpellChecker.h"
#include "ui/spelling/KBSpellRichEdit.h"
#include "ui/tests/MoteurOrthographeEssai.h"

namespace orv {
namespace {

using test::MoteurScripte;

// The field as a user meets it, its context request reachable by the test.
class ChampOrthographe : public TKBSpellRichEdit {
public:
  using TKBSpellRichEdit::TKBSpellRichEdit;
  // The flag starts false and comes back true when the field has shown its own menu; false leaves
  // the request to the platform.
  bool DemanderMenu(TPoint APoint) {
    bool traite = false;
    DoContextPopup(APoint, traite);
    return traite;
  }
};

// A shown form with the field (focused), a temporary folder (registry and spelling folder),
// French as the preferred language and a recording message handler. The engine is the test's.
class ChampVerifie : public testing::Test {
protected:
  // Messages is initialised with the members, before this body runs, so the handler pushed here is
  // already the recorder that the tests read.
  ChampVerifie() {
    FixerLanguesThread({1036});
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(Messages.get())));
    AvancerTemps(0);
  }
  ~ChampVerifie() override {
    // The form goes first, so that the field is destroyed while the engine and the message handler
    // are still installed. The process-wide settings are then put back, or the next test would
    // inherit them.
    Forme.reset();
    TSpellKerbel::SetNil();
    TFabriqueSpellRichEditDialog::Definir(nullptr);
    RetirerPileGestionMessageSimple();
    FixerLanguesThread({});
  }
  void Montrer(const Ref<IKerbelSpellChecker>& AMoteur, int ALargeur = 280) {
    // The engine is installed before the field exists, so the field never lives without it.
    TSpellKerbel::Init(AMoteur);
    Forme = std::make_unique<TForm>(nullptr);
    Forme->SetBounds(30, 30, ALargeur + 40, 220);
    Champ = &Creer<ChampOrthographe>(*Forme);
    Champ->SetParent(Forme.get());
    Champ->Font().SetName(u"Arial");
    Champ->SetBounds(10, 10, ALargeur, 120);
    Forme->Show();
    TraiterEvenements();
    Champ->SetFocus();
    TraiterEvenements();
  }
  Ref<TMSKerbelSpellChecker> MoteurFrancais() {
    // The language folder is created before the engine is given its parent and asked for French.
    std::filesystem::create_directories(Dossier / "Spelling" / "fr-FR");
    auto m = Creer<TMSKerbelSpellChecker>(Dossier.Sous("Spelling/"));
    m->SetLanguage(u"fr-FR");
    return m;
  }

public:
  // The middle of character AIndex in control coordinates.
  TPoint PointCaractere(int AIndex) const {
    // The character's position is relative to the text rectangle, hence the added corner. Half a
    // line height moves the point from the top of the line to its middle, so that a click lands on
    // the word and not on its edge.
    const TPoint p = Champ->PointDuCaractere(AIndex);
    const TRect texte = Champ->RectTexte();
    return TPoint{texte.Left + p.X + 2, texte.Top + p.Y + Champ->HauteurLigne() / 2};
  }
  // The texts of the context menu shown for a right click at APoint; the menu is then closed.
  std::vector<String> MenuAuClicDroit(TPoint APoint) {
    std::vector<String> textes;
    // The reading is posted before the menu is asked for, because the request does not return
    // while the menu is open. The posted function runs meanwhile, reads the items and closes the
    // menu, which lets the request return; the captured local is therefore still alive.
    BoucleEssais().Poster([&] {
      TraiterEvenements();
      textes = TextesMenuOuvert();
      FermerMenus();
    });
    EXPECT_TRUE(Champ->DemanderMenu(APoint));
    TraiterEvenements();
    return textes;
  }

protected:
  static bool Contient(const std::vector<String>& ATextes, StringView ATexte) {
    return std::find(ATextes.begin(), ATextes.end(), ATexte) != ATextes.end();
  }
  TMenuItem& Element(StringView ACaption) {
    // The items can still be found and clicked once the menu is closed, and the tests rely on
    // that. A missing caption throws, so the test fails with the name of the item rather than on a
    // null pointer.
    TMenuItem* e = Champ->MenuContextuel().Items().Find(ACaption);
    if (!e) throw Exception(u"élément absent : " + String(ACaption));
    return *e;
  }

  // Declared first and so destroyed last, after the objects that may use the folder.
  test::DossierTemporaire Dossier;
  Ref<test::TGestionMessageSimpleEnregistreur> Messages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
  std::unique_ptr<TForm> Forme;
  ChampOrthographe* Champ = nullptr;
};

TEST_F(ChampVerifie, TypingThenPausingGivesOnePassHalfASecondAfterTheLastChange) {
  const Ref<MoteurScripte> moteur = Creer<MoteurScripte>();
  moteur->Fautes = {{u"caht", CORRECTIVE_ACTION_GET_SUGGESTIONS}};
  Montrer(moteur);
  // Showing the field may already have caused passes, so the counts below are relative to this
  // one.
  const int avant = moteur->Passes;
  // Typing for 400 ms: a key every 100 ms.
  for (char16_t c : StringView(u"caht ")) {
    // Each key comes 100 ms after the one before, well inside the half second, and so restarts the
    // wait.
    SimulerCaracteres(String(1, c));
    AvancerTemps(100);
  }
  EXPECT_EQ(moteur->Passes, avant);
  // The loop ended 100 ms after the last key: 100 + 399 = 499 ms, one short of the pass, and the
  // single millisecond further on completes the 500.
  AvancerTemps(399);
  EXPECT_EQ(moteur->Passes, avant) << "499 ms after the last key";
  // Read just before the pass and compared after it: drawing marks must not alter what the user
  // can undo.
  const bool annulable = Champ->CanUndo();
  AvancerTemps(1);
  EXPECT_EQ(moteur->Passes, avant + 1);
  AvancerTemps(2000);
  EXPECT_EQ(moteur->Passes, avant + 1) << "one pass, not one per key";
  EXPECT_EQ(Champ->CanUndo(), annulable);
  ASSERT_EQ(Champ->Marques().size(), 1u);
  EXPECT_EQ(Champ->Marques()[0].Debut, 0);
  // The mark covers "caht" alone, characters 0 to 3, without the blank typed after it.
  EXPECT_EQ(Champ->Marques()[0].Longueur, 4);
  EXPECT_EQ(Champ->Marques()[0].Style, smVague);
  EXPECT_EQ(Champ->Marques()[0].Couleur, clRed);

  // A check the engine refuses keeps the marks; switched off, the engine is not asked by the wait,
  // but a pass asked for runs.
  moteur->CheckAccepte = false;
  EXPECT_FALSE(Champ->VerifierMaintenant());
  EXPECT_EQ(Champ->Marques().size(), 1u);
  moteur->CheckAccepte = true;
  moteur->Actif = false;
  const int passes = moteur->Passes;
  SimulerCaracteres(u"x");
  // Twice the normal wait, so a pass that was merely late would still be seen.
  AvancerTemps(1000);
  EXPECT_EQ(moteur->Passes, passes);
  EXPECT_TRUE(Champ->VerifierMaintenant());
}

TEST_F(ChampVerifie, AReadOnlyOrDisabledFieldIsNeverCheckedAndGetsThePlatformsMenu) {
  const Ref<MoteurScripte> moteur = Creer<MoteurScripte>();
  moteur->Fautes = {{u"caht", CORRECTIVE_ACTION_GET_SUGGESTIONS}};
  Montrer(moteur);
  Champ->SetText(u"le caht");
  for (const bool lectureSeule : {true, false}) {
    SCOPED_TRACE(lectureSeule ? "read-only" : "disabled");
    // Marks are cleared in both rounds, so an empty list at the end means that none were added.
    Champ->EffacerMarques();
    // One flag gives both cases: true makes the field read-only but enabled, false makes it
    // writable but disabled. Each condition is thus tested alone.
    Champ->SetReadOnly(lectureSeule);
    Champ->SetEnabled(lectureSeule);
    const int passes = moteur->Passes;
    EXPECT_FALSE(Champ->VerifierMaintenant());
    AvancerTemps(1000);
    EXPECT_EQ(moteur->Passes, passes);
    EXPECT_TRUE(Champ->Marques().empty());
    EXPECT_FALSE(Champ->DemanderMenu(PointCaractere(4))) << "the platform's own menu";
  }
}

TEST_F(ChampVerifie, ARepeatedWordIsDottedAndItsMenuOffersToDeleteIt) {
  Montrer(MoteurFrancais());
  Champ->SetText(u"le le chat");
  AvancerTemps(500);
  ASSERT_EQ(Champ->Marques().size(), 1u);
  const TMarqueTexte m = Champ->Marques()[0];
  // In "le le chat" the first word fills 0 and 1, so the mark starting at 3 is on the repetition,
  // not on the first occurrence.
  EXPECT_EQ(m.Debut, 3);
  EXPECT_EQ(m.Longueur, 2);
  EXPECT_EQ(m.Style, smPointille);
  EXPECT_EQ(m.Couleur, clFuchsia);

  const std::vector<String> textes = MenuAuClicDroit(PointCaractere(4));
  EXPECT_TRUE(Contient(textes, u"Effacer mot dupliqué"));
  EXPECT_FALSE(Contient(textes, u"Ajouter au dictionnaire"));
  // The word and its start outlive the closed menu; the item clicked next acts on them.
  EXPECT_EQ(Champ->MotMenu(), u"le");
  EXPECT_EQ(Champ->DebutMotMenu(), 3);
  Element(u"Effacer mot dupliqué").Click();
  // Only the word is removed. The blanks on either side of it both stay, hence two in a row.
  EXPECT_EQ(Champ->Text(), u"le  chat");
}

TEST_F(ChampVerifie, AMisspeltWordOffersSuggestionsAndAnAddedWordLosesItsMark) {
  Montrer(MoteurFrancais());
  Champ->SetText(u"la fenêtte ouverte");
  AvancerTemps(500);
  ASSERT_EQ(Champ->Marques().size(), 1u);
  EXPECT_EQ(Champ->Marques()[0].Style, smVague);

  // Character 5 is the "n" of the misspelt word, which starts at 3.
  const std::vector<String> textes = MenuAuClicDroit(PointCaractere(5));
  ASSERT_TRUE(Contient(textes, u"Ajouter au dictionnaire"));
  EXPECT_FALSE(Contient(textes, u"Effacer mot dupliqué"));
  // The suggestions come after the permanent items and a separator of their own.
  const auto fenetre = std::find(textes.begin(), textes.end(), u"fenêtre");
  ASSERT_NE(fenetre, textes.end());
  const auto dernierPermanent = std::find(textes.begin(), textes.end(), u"Sélectionner tout");
  ASSERT_LT(dernierPermanent, fenetre);
  EXPECT_EQ(*std::find(dernierPermanent + 1, textes.end(), u"-"), u"-");
  Element(u"fenêtre").Click();
  EXPECT_EQ(Champ->Text(), u"la fenêtre ouverte");
  // The word starts at 3 and its replacement has 7 characters: 3 + 7 = 10.
  EXPECT_EQ(Champ->SelStart(), 10) << "the caret after the new word";
  EXPECT_EQ(Champ->SelLength(), 0);

  Champ->SetText(u"le logiciel orvalisse");
  AvancerTemps(500);
  ASSERT_EQ(Champ->Marques().size(), 1u);
  // The unknown word starts at 12, so character 15 is inside it. The returned texts are not needed
  // here, but the menu has to be opened for the field to take up the word.
  MenuAuClicDroit(PointCaractere(15));
  EXPECT_EQ(Champ->MotMenu(), u"orvalisse");
  Element(u"Ajouter au dictionnaire").Click();
  // The mark goes with the pass that follows the addition, so the wait has to elapse first.
  AvancerTemps(500);
  EXPECT_TRUE(Champ->Marques().empty());
}

TEST_F(ChampVerifie, TheContextMenuOffersNoWordWhereThereIsNone) {
  const Ref<MoteurScripte> moteur = Creer<MoteurScripte>();
  // The one-letter "a" is declared a fault too, so its lack of a menu word comes from its length
  // and not from its being correct.
  moteur->Fautes = {{u"a", CORRECTIVE_ACTION_GET_SUGGESTIONS}, {u"cahts", CORRECTIVE_ACTION_GET_SUGGESTIONS}};
  moteur->Suggestions = {u"chats"};
  Montrer(moteur);
  Champ->SetText(u"il a deux cahts");
  Champ->VerifierMaintenant();
  Clipboard().SetAsText(u"");

  // A one-letter word: no word, no suggestion, no add item.
  std::vector<String> textes = MenuAuClicDroit(PointCaractere(3));
  EXPECT_EQ(Champ->MotMenu(), u"");
  EXPECT_EQ(Champ->DebutMotMenu(), -1);
  EXPECT_FALSE(Contient(textes, u"chats"));
  EXPECT_FALSE(Contient(textes, u"Ajouter au dictionnaire"));
  EXPECT_TRUE(Contient(textes, u"Coller (inactif)")) << "an empty clipboard";

  // A selection with a blank before its last character stays as it is.
  Champ->SetSelStart(3);
  // Characters 3 to 8 are "a deux". The click at 12 falls on a misspelt word outside the
  // selection, yet the selection is kept and no suggestion is offered.
  Champ->SetSelLength(6);
  textes = MenuAuClicDroit(PointCaractere(12));
  EXPECT_EQ(Champ->SelStart(), 3);
  EXPECT_EQ(Champ->SelLength(), 6);
  EXPECT_FALSE(Contient(textes, u"chats"));
  EXPECT_TRUE(Contient(textes, u"Couper"));

  // From the keyboard, a selected word ending with a blank gives that word.
  Champ->SetSelStart(10);
  // Characters 10 to 14 are exactly "cahts", the last word of the text.
  Champ->SetSelLength(5);
  // The point (-1, -1) is the Windows convention for a menu asked for from the keyboard, so the
  // word has to come from the selection rather than from a position.
  textes = MenuAuClicDroit(TPoint{-1, -1});
  EXPECT_EQ(Champ->MotMenu(), u"cahts");
  EXPECT_TRUE(Contient(textes, u"chats"));
  EXPECT_FALSE(Contient(textes, u"Afficher le correcteur avancé")) << "no factory installed";
}

// A correction dialog that records its call and answers as told.
class DialogueCorrectionEnregistreur : public TObjetInterfacable, public IInstanciateurSpellRichEditDialog {
  ORV_CLASSE(DialogueCorrectionEnregistreur, TObjetInterfacable, IInstanciateurSpellRichEditDialog)
public:
  DialogueCorrectionEnregistreur() : TObjetInterfacable(true) {}
  bool Executer(TControl* AControle, int32_t AMaxLength, const TRect& AAncre, uint8_t AAlignH, uint8_t AAlignV,
                StringView ATexte, String& ATexteCorrige, const TOnCountCharProc&,
                const TOnValiderSpellRichEdit& AOnValider, const TOnErreurSpellRichEdit& AOnErreur,
                uint8_t AMode) override {
    Controle = AControle;
    MaxLength = AMaxLength;
    Ancre = AAncre;
    Alignements = {AAlignH, AAlignV, AMode};
    Texte = String(ATexte);
    SansGestionnaires = !AOnValider && !AOnErreur;
    // This has to be read during the call, since the field gives its handler back as soon as the
    // dialog returns. The cast holds because the control passed here is the memo field itself.
    FinSaisieSuspendue = !static_cast<TKBSpellRichEdit*>(AControle)->OnEndEdit;
    // The corrected text is filled in even when the answer is false, so the refused round shows
    // that the field ignores it.
    ATexteCorrige = Corrige;
    return Reponse;
  }
  bool EchangerTexte(StringView, String&) override { return false; }

  TControl* Controle = nullptr;
  int32_t MaxLength = 0;
  TRect Ancre;
  std::vector<int> Alignements;
  String Texte, Corrige = u"texte corrigé";
  bool SansGestionnaires = false, FinSaisieSuspendue = false, Reponse = true;
};

TEST_F(ChampVerifie, TheAdvancedCorrectorGetsTheFieldAndItsAnswerReplacesTheText) {
  const Ref<MoteurScripte> moteur = Creer<MoteurScripte>();
  Montrer(moteur);
  const Ref<DialogueCorrectionEnregistreur> dialogue = Creer<DialogueCorrectionEnregistreur>();
  TFabriqueSpellRichEditDialog::Definir(dialogue);
  Champ->SetMaxLength(200);
  Champ->SetText(u"texte à corriger");
  // A handler has to be installed beforehand, or its absence during the dialog would prove
  // nothing.
  Champ->OnEndEdit = [](TComponent&) {};
  const std::vector<String> textes = MenuAuClicDroit(PointCaractere(1));
  ASSERT_TRUE(Contient(textes, u"Afficher le correcteur avancé"));
  // The refusal comes first because acceptance replaces the text that the refused round expects to
  // find unchanged.
  for (const bool reponse : {false, true}) {
    dialogue->Reponse = reponse;
    Element(u"Afficher le correcteur avancé").Click();
    EXPECT_EQ(Champ->Text(), reponse ? u"texte corrigé" : u"texte à corriger");
  }
  EXPECT_EQ(dialogue->Controle, Champ);
  EXPECT_EQ(dialogue->MaxLength, 200);
  const TPoint origine = Champ->ClientToScreen(TPoint{0, 0});
  // The anchor has the field's own size, 280 by 120, and sits against its right edge: it runs from
  // 280 to 560 across, in screen coordinates.
  EXPECT_EQ(dialogue->Ancre, Rect(origine.X + 280, origine.Y, origine.X + 560, origine.Y + 120));
  // Horizontal alignment, vertical alignment and mode, in the order in which the recorder stores
  // them.
  EXPECT_EQ(dialogue->Alignements, (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(dialogue->Texte, u"texte à corriger");
  EXPECT_TRUE(dialogue->SansGestionnaires);
  EXPECT_TRUE(dialogue->FinSaisieSuspendue);
  EXPECT_TRUE(Champ->OnEndEdit) << "given back after the dialog";

  // The dialog's own edit, or a field that counts its own characters, does not offer it.
  Champ->SetCorrecteurAvanceAutorise(false);
  // The menu is asked for again, because the earlier texts date from before the permission was
  // withdrawn.
  EXPECT_FALSE(Contient(MenuAuClicDroit(PointCaractere(1)), u"Afficher le correcteur avancé"));
}

TEST_F(ChampVerifie, TheSpellingButtonAsksToSwitchCheckingOnAndOffersTheLanguages) {
  const Ref<MoteurScripte> moteur = Creer<MoteurScripte>();
  moteur->AjouterLangue(u"fr-FR", u"français", true);
  moteur->AjouterLangue(u"xx-XX", u"klingon", false);
  moteur->Actif = false;
  Montrer(moteur);
  // The engine is off, and any wait started by showing the field runs out here, before passes are
  // counted.
  AvancerTemps(1000);
  const TRect bouton = Champ->BoutonOrthographe().GetBoundsRect();
  // An empty rectangle would give a meaningless centre and make every later click miss, so the
  // test stops here.
  ASSERT_GT(bouton.Width(), 0);
  const TPoint centre{(bouton.Left + bouton.Right) / 2, (bouton.Top + bouton.Bottom) / 2};

  // Refused: nothing changes.
  Messages->Repondre({mrNo});
  // The answer is given before the click because the question is asked and answered while the
  // click is handled.
  SimulerClic(*Champ, centre);
  ASSERT_EQ(Messages->Appels().size(), 1u);
  EXPECT_EQ(Messages->Appels()[0].Texte,
            u"Le correcteur orthographique a été désactivé.<br />Souhaitez-vous le réactiver ?");
  EXPECT_TRUE(Messages->Appels()[0].TexteHTML);
  EXPECT_FALSE(moteur->Actif);

  // Accepted: checking is on, a pass follows, and the menu opens with the languages.
  std::vector<String> textes, langues;
  // Posted ahead for the same reason as in MenuAuClicDroit: the menu can be read and closed only
  // while it is open.
  BoucleEssais().Poster([&] {
    TraiterEvenements();
    textes = TextesMenuOuvert();
    FermerMenus();
  });
  Messages->Repondre({mrYes});
  const int passes = moteur->Passes;
  SimulerClic(*Champ, centre);
  TraiterEvenements();
  EXPECT_TRUE(moteur->Actif);
  // The whole list is compared, so an item that should have stayed hidden fails the test as surely
  // as a missing one.
  EXPECT_EQ(textes, (std::vector<String>{u"&Dictionnaires personnalisés", u"D&ictionnaire actif"}))
      << "the settings items hidden while their addresses are empty";
  AvancerTemps(500);
  EXPECT_EQ(moteur->Passes, passes + 1);
  // The lookup leaves out the accelerator mark: the item listed as "D&ictionnaire actif" is found
  // without its ampersand.
  TMenuItem* actif = Champ->MenuOrthographe().Items().Find(u"Dictionnaire actif");
  ASSERT_NE(actif, nullptr);
  ASSERT_EQ(actif->Count(), 2);
  EXPECT_EQ(actif->Items(0)->Caption(), u"français (par défaut)");
  EXPECT_TRUE(actif->Items(0)->Checked());
  EXPECT_EQ(actif->Items(1)->Caption(), u"klingon");

  // A language that cannot be loaded: the message, the previous language kept.
  actif->Items(1)->Click();
  // Two questions came before, one refused and one accepted, so the loading failure is the third
  // message, at index 2.
  ASSERT_EQ(Messages->Appels().size(), 3u);
  EXPECT_EQ(Messages->Appels()[2].Texte, TGenHTML::SpellCheckerNotSupported(u"klingon", u""));
  EXPECT_TRUE(Messages->Appels()[2].TexteHTML);
  // The engine and the check mark must agree: a failed switch leaves both on French.
  EXPECT_EQ(moteur->Langue, u"fr-FR");
  EXPECT_TRUE(actif->Items(0)->Checked());
}

TEST_F(ChampVerifie, TheLanguagesSettingsItemShowsOnceItsAddressIsSet) {
  TCleRegistre cle;
  // The address is written before the field is shown and its menu opened, so it is already there
  // when the items are chosen.
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
  ASSERT_EQ(cle.EcrireValeur(kReglageAdresseParametresLangues, TValeurRegistre::Chaine(u"https://exemple.test/")), 0);
  Montrer(Creer<MoteurScripte>());
  const TRect bouton = Champ->BoutonOrthographe().GetBoundsRect();
  std::vector<String> textes;
  BoucleEssais().Poster([&] {
    TraiterEvenements();
    textes = TextesMenuOuvert();
    FermerMenus();
  });
  SimulerClic(*Champ, TPoint{(bouton.Left + bouton.Right) / 2, (bouton.Top + bouton.Bottom) / 2});
  TraiterEvenements();
  // This engine was given no languages, so the active dictionary item is missing and only the
  // settings item joins the first one.
  EXPECT_EQ(textes, (std::vector<String>{u"&Dictionnaires personnalisés", u"&Ajout/Suppression de Langues"}));
}

TEST_F(ChampVerifie, OperationsOfTheCorrectionDialog) {
  Montrer(MoteurFrancais());
  Champ->SetText(u"la fenêtte et le le chat");
  TSpellingErrorRec erreur;
  // Offset 8 is inside the word that starts at 3. That error begins before the selection and is
  // passed over for the repeated "le" at 17.
  Champ->SetSelStart(8);
  ASSERT_TRUE(Champ->ChercherErreurSuivante(erreur));
  EXPECT_EQ(erreur.Start, 17u) << "the first at or after the selection";
  // Offset 20 is the start of "chat", past both errors, so the search goes round to the beginning.
  Champ->SetSelStart(20);
  ASSERT_TRUE(Champ->ChercherErreurSuivante(erreur));
  EXPECT_EQ(erreur.Start, 3u) << "none after: the first of the text";

  // The selected word and its trailing blank: the blank stays after the new word.
  Champ->SetSelStart(3);
  // Seven letters and one blank. The selection takes in the blank, as a double click on a word
  // does under Windows.
  Champ->SetSelLength(8);
  std::vector<String> suggestions;
  int action = -1;
  Champ->SuggestionsSelection(suggestions, action);
  EXPECT_EQ(action, static_cast<int>(CORRECTIVE_ACTION_GET_SUGGESTIONS));
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), u"fenêtre"), suggestions.end());
  int changements = 0;
  Champ->OnChange = [&](TComponent&) { ++changements; };
  // The replacement carries no blank, yet the text keeps one after the word. OnChange stays silent
  // for this call, and the selection still starts at 3, ready for the dialog's next step.
  EXPECT_TRUE(Champ->RemplacerSelection(u"fenêtre", true));
  EXPECT_EQ(Champ->Text(), u"la fenêtre et le le chat");
  EXPECT_EQ(Champ->SelStart(), 3);
  EXPECT_EQ(changements, 0);
  Champ->SetSelLength(0);
  // With nothing selected there is nothing to replace, and the call says so by returning false.
  EXPECT_FALSE(Champ->RemplacerSelection(u"x", false));

  // The input limit is lifted so that only the separate text limit counts. The text has 24
  // characters: over 10, under 100. Setting the smaller limit reports the excess without cutting
  // the text.
  Champ->SetMaxLength(0);
  Champ->SetLimiteTexte(10);
  EXPECT_TRUE(Champ->DepasseLimite());
  Champ->SetLimiteTexte(100);
  EXPECT_FALSE(Champ->DepasseLimite());
}

// --- Pictures ---

// A misspelt word waved in red and a repeated one dotted in magenta; then the context menu of the
// misspelt word with its suggestions.
void DessinerFautesEtMenu(ChampVerifie& AEssai, ChampOrthographe& AChamp) {
  // The pictures depend on the exact fonts, so a difference there is reported before any
  // comparison is tried.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  AChamp.SetText(u"Le professeur a déplacé le le cours de mathématikes au jeudi.");
  AvancerTemps(500);
  // The repeated "le" and the misspelt word: with any other count the picture could not match.
  ASSERT_EQ(AChamp.Marques().size(), 2u);
  // The caret and selection are put at a fixed place, since both could show in the capture.
  AChamp.SetSelStart(0);
  if (SessionXvfb::EstSousXvfb()) {
    ASSERT_TRUE(AttendreFenetreActive(AChamp)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  }
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(AChamp), "memo-fautes"));

  // Hunspell bounds the time it spends on suggestions, so that a loaded machine gets fewer: the
  // menu's picture takes them from a scripted engine.
  const Ref<MoteurScripte> scripte = Creer<MoteurScripte>();
  scripte->Fautes = {{u"mathématikes", CORRECTIVE_ACTION_GET_SUGGESTIONS}};
  scripte->Suggestions = {u"mathématiques", u"mathématisés"};
  // The scripted engine takes the French one's place for the rest of the test. The pass is then
  // asked for directly, so that the marks come from the new engine without waiting half a second.
  TSpellKerbel::Init(scripte);
  ASSERT_TRUE(AChamp.VerifierMaintenant());
  std::unique_ptr<TBitmap> capture;
  BoucleEssais().Poster([&] {
    TraiterEvenements();
    // An EXPECT and not an ASSERT: a fatal failure would leave this function before the menus are
    // closed, and the open menu would hold up the request below.
    if (SessionXvfb::EstSousXvfb()) EXPECT_TRUE(AttendreMenuExpose()) << "le menu n'a pas été exposé en 10 s";
    capture = CaptureMenuOuvert();
    FermerMenus();
  });
  // The offset is searched for rather than written down, so the sentence can change; three
  // characters further is well inside the word.
  const int faute = static_cast<int>(AChamp.Text().find(u"mathématikes"));
  AChamp.DemanderMenu(AEssai.PointCaractere(faute + 3));
  TraiterEvenements();
  // The capture stays null if the menu never opened, and it is dereferenced just below.
  ASSERT_TRUE(capture);
  EXPECT_TRUE(ComparerAvecReference(*capture, "menu-orthographe"));
}

TEST_F(ChampVerifie, MarksAndTheMenuWithSuggestionsMatchTheReferences) {
  Montrer(MoteurFrancais(), 400);
  DessinerFautesEtMenu(*this, *Champ);
}

// The fixture adds nothing; it exists to give the picture test a suite name of its own, which the
// filter below can select without running this launching test again.
class ChampVerifieSousXvfb : public ChampVerifie {};
TEST_F(ChampVerifieSousXvfb, MarksAndTheMenuWithSuggestions) {
  Montrer(MoteurFrancais(), 400);
  DessinerFautesEtMenu(*this, *Champ);
}

TEST_F(ChampVerifie, TheSamePicturesUnderARealXServer) {
  SessionXvfb session;
  // As with the field's other pictures, the output must show that the one selected test really
  // ran; gtest writes "1 test" in the singular, so a second test in that suite changes the
  // expected text.
  const SessionXvfb::Resultat r = session.ExecuterEssai("ChampVerifieSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv

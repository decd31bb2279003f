/*
 * Checks the search box at two levels: the scoring of candidates, then the control with its
 * drop-down list. The scoring tests call TKBListBoxForm::Evaluer directly through ChercherDans and
 * compare level, match type and mask, written out as strings. The control tests share the
 * FormeRecherche fixture, which simulates keys, mouse and clock and logs the control's events as
 * text. A search starts 150 ms after the last change of text, so a test types, lets the pause run
 * out, then looks at the list. The picture tests compare captures with reference images, first in
 * process and then again in a child run under Xvfb.
 */
#include "ui/inputs/KBSmartSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/properties/PiktFontCodes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/Dpi.h"

namespace orv {
namespace {

// Expectations and trace messages are built as std::string, so UTF-16 texts go through UTF-8
// first; accented candidates then compare and print as written in the source.
std::string EnUtf8Recherche(StringView ATexte) { return UTF8Encode(ATexte); }

// The candidates scored against ATexte as a search does, sorted.
TSearchResults ChercherDans(const std::vector<String>& ACandidats, StringView ATexte,
                            TKBSmartSearch::TypeSearchDepth ADepth, int AMaxResults = 8) {
  // The two lists run in parallel: entry i of normalises is the normalised form of entry i of
  // elements. Adding to one without the other would score a candidate against another one's text.
  TStringList elements, normalises;
  for (size_t i = 0; i < ACandidats.size(); ++i) {
    // The object is the 1-based position of the candidate, so no candidate carries a null object
    // and a result can be traced back to its source.
    elements.AddObject(ACandidats[i], reinterpret_cast<void*>(i + 1));
    normalises.Add(NormaliserRecherche(ACandidats[i]));
  }
  TSearchResults resultats;
  // The text is trimmed before it is normalised, which is why "  paris \t" in the table below
  // scores just like "paris".
  TKBListBoxForm::Evaluer(elements, normalises, NormaliserRecherche(RognerRecherche(ATexte)), ADepth, AMaxResults,
                          resultats);
  resultats.Sort();
  return resultats;
}

// The 1-based positions the mask marks, as "8-12" runs.
std::string PlagesMasque(const TypeListe<int32_t>& AMasque) {
  std::string plages;
  int debut = 0;
  // The loop runs one step past the last item so that a run reaching the end of the mask is still
  // closed. For "Rue de Paris" items 7 to 11 are set: debut becomes 8 at j = 7, and at j = 12 the
  // run is written as "8-12".
  for (int j = 0; j <= AMasque.Count(); ++j) {
    const bool marque = j < AMasque.Count() && AMasque.GetItem(j) == 1;
    if (marque && debut == 0) debut = j + 1;
    if (!marque && debut != 0) {
      if (!plages.empty()) plages += ",";
      plages += std::to_string(debut) + "-" + std::to_string(j);
      debut = 0;
    }
  }
  return plages;
}

// "text level type mask; ..." for a whole result list.
std::string DecrireResultats(const TSearchResults& AResultats) {
  std::string d;
  // An empty result list gives an empty string, which is how the table states that nothing
  // matches.
  for (const TResultInfo& r : AResultats) {
    if (!d.empty()) d += "; ";
    d += EnUtf8Recherche(r.FString) + " " + std::to_string(r.FMatchLevel) + " " +
         std::to_string(static_cast<int>(r.FMatchType)) + " " + PlagesMasque(r.FWordMask);
  }
  return d;
}

// Levels follow from 1-based positions. A phrase found at p before 50 gives 50 - p, so "paris" at
// 8 in "Rue de Paris" scores 42; from 50 on it gives -p. Words found separately in order give
// minus the sum of their positions, and words out of order lose 50 more: "paris rue" finds 8 and
// 1, hence -59.
TEST(TKBSmartSearchScores, ExactPhraseAndOutOfOrderMatchesScoreAndSortAsTheTableSays) {
  using S = TKBSmartSearch;
  // 58 letters and a space put the word at position 60, past the limit of 50, so the level turns
  // negative and the type becomes 2 although the phrase is whole.
  const String loin = String(58, u'x') + u" paris";  // "paris" at 60
  struct Cas {
    std::vector<String> Candidats;
    const char16_t* Texte;
    S::TypeSearchDepth Profondeur;
    std::string Attendu;
  };
  // Each expected text reads candidate, level, type, mask. Type 0 is a candidate equal to the
  // search once normalised, with 100 when its raw text already equals the normalised search and 99
  // otherwise; type 1 is a phrase found before position 50; type 2 covers the rest. The same "rue
  // paris" fails on "Paris, rue Haute" with sdPosDependant and scores -59 with sdPosIndependant,
  // since only the latter accepts words out of order.
  const Cas cas[] = {
      {{u"Rue de Paris"}, u"paris", S::sdPosIndependant, "Rue de Paris 42 1 8-12"},
      {{u"Rue de Paris"}, u"  paris \t", S::sdPosIndependant, "Rue de Paris 42 1 8-12"},
      {{u"Rue de Paris"}, u"paris rue", S::sdPosIndependant, "Rue de Paris -59 2 1-3,8-12"},
      {{u"Élève", u"ELEVE"}, u"eleve", S::sdPosIndependant, "ELEVE 100 0 1-5; Élève 99 0 1-5"},
      {{u"Paris, rue Haute"}, u"rue paris", S::sdPosDependant, ""},
      {{u"Paris, rue Haute"}, u"rue paris", S::sdPosIndependant, "Paris, rue Haute -59 2 1-5,8-10"},
      {{loin}, u"paris", S::sdPosIndependant, EnUtf8Recherche(loin) + " -60 2 60-64"},
      {{u"Rue de Paris", u"Paris, rue Haute", u"Rue Haute"},
       u"rue",
       S::sdExactContains,
       "Rue de Paris 49 1 1-3; Rue Haute 49 1 1-3; Paris, rue Haute 42 1 8-10"},
      {{u"Rue de Paris", u"Paris, rue Haute"}, u"rue paris", S::sdExactContains, ""},
      // In order, a word after the other: -sum of their positions.
      {{u"Avenue de la Gare"}, u"ave gare", S::sdPosDependant, "Avenue de la Gare -15 2 1-3,14-17"},
      // Equal levels: alphabetical, the ASCII letters' case ignored.
      {{u"bac", u"Bab", u"BAA"}, u"ba", S::sdPosIndependant, "BAA 49 1 1-2; Bab 49 1 1-2; bac 49 1 1-2"},
      // A word twice takes two distinct occurrences, or fails.
      {{u"Le Bois le Roi", u"Le Roi"}, u"le le", S::sdPosIndependant, "Le Bois le Roi -10 2 1-2,9-10"},
      {{u"Dupont"}, u"zzz", S::sdPosIndependant, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(EnUtf8Recherche(c.Texte));
    EXPECT_EQ(DecrireResultats(ChercherDans(c.Candidats, c.Texte, c.Profondeur)), c.Attendu);
  }
}

// With a limit of 1 the phrase match "b a" already fills the results, so "b x a" is not looked
// for; with 8 there is room left and the word pass adds it.
TEST(TKBSmartSearchScores, PassTwoRunsOnlyBelowMaxResultsAndKeepsEveryCandidateItFinds) {
  // An exact match with MaxResults 1: no word search; with 8, the words
  // in order are found too.
  EXPECT_EQ(ChercherDans({u"b a", u"b x a"}, u"b a", TKBSmartSearch::sdPosIndependant, 1).Count(), 1);
  EXPECT_EQ(ChercherDans({u"b a", u"b x a"}, u"b a", TKBSmartSearch::sdPosIndependant, 8).Count(), 2);
  // "rue a" has no b and drops out. "b x a" has its words in order at 1 and 5, so -6; "a b" has
  // them reversed at 3 and 1, so -50 - 4 = -54.
  const TSearchResults r = ChercherDans({u"rue a", u"b x a", u"a b"}, u"b a", TKBSmartSearch::sdPosIndependant, 8);
  EXPECT_EQ(DecrireResultats(r), "b x a -6 2 1-1,5-5; a b -54 2 1-1,3-3");
  // The objects follow their texts.
  EXPECT_EQ(r.Items(0).FObject, reinterpret_cast<void*>(2));
}

// Many generated candidates, letters that share a low byte (A and U+4E41,
// B and U+4E42) and both cases: each one found scores from the first place
// its word lies in it, as a plain scan finds it, and the results sort as a
// stable sort of them by the comparer does.
TEST(TKBSmartSearchScores, EveryCandidateScoresWhereAPlainScanFindsItsWordAndTiesKeepTheirOrder) {
  const char16_t lettres[] = {u'A', u'a', u'B', u'b', u'\u4E41', u'\u4E42', u' '};
  // A fixed seed makes the 3000 candidates the same on each run, so a failure can be reproduced
  // from its trace.
  uint32_t graine = 12345;
  const auto tirer = [&graine](uint32_t AN) {
    graine = graine * 1103515245u + 12345u;
    // The upper half of the state is used because the low bits of such a generator repeat after
    // short periods. The unsigned arithmetic wraps by definition, and the result lies in 0 to AN -
    // 1.
    return (graine >> 16) % AN;
  };
  TStringList elements, normalises;
  for (int i = 0; i < 3000; ++i) {
    String c;
    // One candidate in ten may reach 70 characters, which puts some matches beyond position 50
    // where levels turn negative; the others have 1 to 12 characters and often tie.
    const uint32_t longueur = 1 + tirer(i % 10 == 0 ? 70 : 12);
    for (uint32_t k = 0; k < longueur; ++k) c += lettres[tirer(7)];
    elements.AddObject(c, reinterpret_cast<void*>(static_cast<intptr_t>(i + 1)));
    normalises.Add(NormaliserRecherche(c));
  }
  for (const char16_t* texte : {u"aab", u"a\u4E41a", u"bab", u"abab", u"b", u"\u4E42a"}) {
    SCOPED_TRACE(EnUtf8Recherche(texte));
    const String mot = NormaliserRecherche(texte);
    TSearchResults resultats;
    // The limit is far above the 3000 candidates, so it cannot cut the results and their count can
    // be compared with that of the plain scan.
    TKBListBoxForm::Evaluer(elements, normalises, mot, TKBSmartSearch::sdPosIndependant, 1000000, resultats);
    int attendus = 0;
    for (int i = 0; i < elements.Count(); ++i)
      if (normalises.Strings(i).find(mot) != String::npos) ++attendus;
    ASSERT_EQ(resultats.Count(), attendus);
    std::vector<TResultInfo> reference;
    for (const TResultInfo& r : resultats) {
      // Undoes the i + 1 stored as the object, giving back the candidate's index in both lists.
      const int i = static_cast<int>(reinterpret_cast<intptr_t>(r.FObject)) - 1;
      const String& c = normalises.Strings(i);
      const int p = static_cast<int>(c.find(mot)) + 1;
      // Equality is tested first, because an equal candidate also has its word at position 1 and
      // would otherwise expect 49. At the limit, p = 49 gives 1 and p = 50 gives -50.
      const int niveau = c == mot ? (elements.Strings(i) == mot ? 100 : 99) : p < 50 ? 50 - p : -p;
      EXPECT_EQ(r.FMatchLevel, niveau) << EnUtf8Recherche(c);
      reference.push_back(r);
    }
    // The reference was copied before resultats is sorted, so both sorts start from the same
    // order. Comparing objects afterwards shows any tie that changed places, which levels alone
    // would hide.
    std::stable_sort(reference.begin(), reference.end(),
                     [](const TResultInfo& AA, const TResultInfo& AB) { return TSearchResults::Comparer(AA, AB) < 0; });
    resultats.Sort();
    for (int k = 0; k < resultats.Count(); ++k) {
      ASSERT_EQ(resultats.Items(k).FObject, reference[static_cast<size_t>(k)].FObject) << k;
      EXPECT_EQ(resultats.Items(k).FWordMask.Count(), reference[static_cast<size_t>(k)].FWordMask.Count());
    }
  }
}

// --- The control ---

// A shown form on one 96 DPI monitor, the search box focused, a second edit
// to take the focus, the events written down in order.
struct FormeRecherche {
  // The handlers write into evenements, and later tests compare that log as a whole, so an extra
  // event or a changed order fails them as much as a missing one.
  FormeRecherche() : moniteurs(DefinirMoniteursEssai({{Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 740), 96, true}})) {
    AvancerTemps(0);
    forme.SetBounds(100, 100, 320, 200);
    recherche.SetParent(&forme);
    recherche.SetBounds(10, 10, 160, 20);
    autre.SetParent(&forme);
    autre.SetBounds(10, 150, 160, 20);
    recherche.OnDropDownChange = [this](TKBSmartSearch&, const String& AItem, void* AObjet, void*, int&) {
      evenements.push_back("DropDownChange '" + EnUtf8Recherche(AItem) + "' " + (AObjet ? "objet" : "nil"));
    };
    recherche.OnItemSelected = [this](TComponent&) {
      evenements.push_back("ItemSelected " + EnUtf8Recherche(recherche.SelectedText()));
    };
    recherche.OnSearchDone = [this](TKBSmartSearch&, const String& ATexte, const TSearchResults& AResultats) {
      evenements.push_back("SearchDone '" + EnUtf8Recherche(ATexte) + "' " + std::to_string(AResultats.Count()));
    };
    recherche.DebutMiseAJour();
    // "Salle 100" to "Salle 129" carry the objects 1 to 30, so "Salle 121" has object 22. With
    // "Gymnase" and its object 99 there are 31 candidates, a total that several tests count on.
    for (int i = 0; i < 30; ++i)
      recherche.AjouterElement(u"Salle " + UTF8ToString(std::to_string(100 + i)), reinterpret_cast<void*>(i + 1));
    recherche.AjouterElement(u"Gymnase", reinterpret_cast<void*>(99));
    recherche.FinMiseAJour();
    // The form is shown and its events handled before the focus is asked for, since a control in a
    // hidden window cannot take it. Simulated keys depend on that focus.
    forme.Show();
    TraiterEvenements();
    recherche.SetFocus();
    TraiterEvenements();
  }
  TKBListBox& Liste() const { return recherche.DropDown().ListBox(); }
  void Taper(StringView ATexte) {
    SimulerCaracteres(ATexte);
    TraiterEvenements();
  }
  void Touche(Word AVk) {
    SimulerTouche(AVk);
    TraiterEvenements();
  }
  // Advances the simulated clock by exactly the delay before a search, then lets the events that
  // became due run.
  void Pause() {
    AvancerTemps(150);
    TraiterEvenements();
  }

  // Declared first, so the simulated monitor is in place before the form is built and is released
  // after the form is gone.
  GardeEssai moniteurs;
  TForm forme{nullptr};
  // The form given as owner frees both edits, so the fixture keeps references and must not delete
  // them.
  TKBSmartSearch& recherche = *new TKBSmartSearch(&forme);
  TKBEdit& autre = *new TKBEdit(&forme);
  std::vector<std::string> evenements;
};

TEST(TKBSmartSearch, DefaultsOfTheFieldsAndTheResetPictogram) {
  TKBSmartSearch s(nullptr);
  EXPECT_EQ(s.DropDownItemHeight(), 16);
  // A height of 10 is not taken: the value stays at 16.
  s.SetDropDownItemHeight(10);
  EXPECT_EQ(s.DropDownItemHeight(), 16);
  EXPECT_EQ(s.MaxResults(), 8);
  EXPECT_EQ(s.SearchDepth(), TKBSmartSearch::sdPosIndependant);
  EXPECT_TRUE(s.HighLightWords && s.ShowResetButton() && s.AcceptDropDown && s.AutosizeListWidth() && s.RemplirListe);
  EXPECT_EQ(s.MinSearchLength, 2);
  EXPECT_FALSE(s.AlwaysShowButton() || s.AutoComplete || s.ListeVisible());
  EXPECT_EQ(s.GlyphePicto(), String(1, char16_t(0xE98A)));
  EXPECT_FALSE(s.ControlStyle().Contient(csSetCaption));
  EXPECT_EQ(s.DropDown().ListBox().Name(), u"ListBox");
  s.SetShowResetButton(false);
  EXPECT_FALSE(s.IconeVisible());
}

// The two bursts of typing lead to one search, for the complete "salle 1". It finds 30 candidates,
// while the list shows the first 8.
TEST(TKBSmartSearch, TheListOpensAfterThePauseOnlyAndCharactersThatAreTooFewHideIt) {
  FormeRecherche f;
  f.Taper(u"sal");
  AvancerTemps(140);
  TraiterEvenements();
  EXPECT_FALSE(f.recherche.ListeVisible()) << "140 ms: still typing";
  f.Taper(u"le 1");
  AvancerTemps(140);
  EXPECT_FALSE(f.recherche.ListeVisible()) << "each key starts the pause again";
  // 140 + 10 reaches the 150 ms counted from the last key, not from the first burst.
  AvancerTemps(10);
  TraiterEvenements();
  ASSERT_TRUE(f.recherche.ListeVisible());
  EXPECT_EQ(f.evenements, (std::vector<std::string>{"SearchDone 'salle 1' 30"}));
  EXPECT_EQ(f.Liste().Items().Count(), 8) << "MaxResults";
  EXPECT_EQ(f.Liste().ItemIndex(), 0);
  EXPECT_EQ(f.recherche.Text(), u"salle 1");
  EXPECT_EQ(f.recherche.SelStart(), 7) << "the caret stays";

  // Placement: under the edit, entries × 16 + 2 high, the edit's width at least.
  TKBListBoxForm& d = f.recherche.DropDown();
  const TPoint coin = f.recherche.ClientToScreen(TPoint{0, 0});
  EXPECT_EQ(d.Left(), coin.X);
  EXPECT_EQ(d.Top(), coin.Y + 2 + 20 - 1);
  EXPECT_EQ(d.Height(), 8 * 16 + 2);
  EXPECT_GE(d.Width(), f.recherche.Width());

  // One character with MinSearchLength 2: hidden, the entries kept.
  f.recherche.SelectAll();
  f.Taper(u"s");
  f.Pause();
  EXPECT_FALSE(f.recherche.ListeVisible());
  EXPECT_EQ(f.Liste().Items().Count(), 8);
  // Down shows a hidden list that has entries; Up on the first closes it.
  f.Touche(VK_DOWN);
  EXPECT_TRUE(f.recherche.ListeVisible());
  f.Touche(VK_UP);
  EXPECT_FALSE(f.recherche.ListeVisible());
  EXPECT_EQ(f.recherche.Text(), u"s");

  // Erasing everything: emptied, OnDropDownChange with an empty entry, hidden.
  f.Touche(VK_DOWN);
  ASSERT_TRUE(f.recherche.ListeVisible());
  f.evenements.clear();
  f.Touche(VK_BACK);
  f.Pause();
  EXPECT_FALSE(f.recherche.ListeVisible());
  EXPECT_EQ(f.Liste().Items().Count(), 0);
  // The order matters: the search reports its empty result before the change of entry is announced
  // with a nil object.
  EXPECT_EQ(f.evenements, (std::vector<std::string>{"SearchDone '' 0", "DropDownChange '' nil"}));
  EXPECT_TRUE(f.recherche.SelectedText().empty());
  EXPECT_EQ(f.recherche.SelectedObject(), nullptr);
}

TEST(TKBSmartSearch, TheListStaysOnTheMonitorAboveOrLeftOfTheEditAndHoverSelectsWithHints) {
  struct Cas {
    TPoint Forme;
    bool Dessus;
    bool Gauche;
  };
  // The second form leaves no room below: an edit near y = 710 plus a list 130 high passes the
  // bottom of the monitor at 768, so the list goes above. In the third, an edit 300 wide starting
  // near x = 910 passes 1024, so the list is pushed left until its right edge touches that limit.
  for (const Cas c : {Cas{{100, 100}, false, false}, Cas{{100, 700}, true, false}, Cas{{900, 100}, false, true}}) {
    SCOPED_TRACE(c.Forme.Y);
    FormeRecherche f;
    f.forme.SetBounds(c.Forme.X, c.Forme.Y, 320, 60);
    f.recherche.SetWidth(300);
    f.recherche.SetShowHint(true);
    TraiterEvenements();
    f.Taper(u"salle");
    f.Pause();
    ASSERT_TRUE(f.recherche.ListeVisible());
    TKBListBoxForm& d = f.recherche.DropDown();
    const TPoint coin = f.recherche.ClientToScreen(TPoint{0, 0});
    const int hauteur = 8 * 16 + 2;
    EXPECT_EQ(d.Height(), hauteur);
    EXPECT_EQ(d.Top(), c.Dessus ? coin.Y + 2 - hauteur : coin.Y + 2 + 20 - 1);
    EXPECT_EQ(d.Left(), c.Gauche ? 1024 - d.Width() : coin.X);
    // Hints on: the entry under the mouse becomes the selection.
    const TRect r = f.Liste().ItemRect(3);
    // A move without a press. The entry at index 3 is aimed at because the list opens on index 0,
    // so the change can only come from the mouse.
    SimulerSouris(f.Liste(), ActionSouris::Deplacement, mbLeft, TPoint{r.Left + 5, r.Top + 5});
    TraiterEvenements();
    EXPECT_EQ(f.Liste().ItemIndex(), 3);
    EXPECT_EQ(f.recherche.Text(), u"salle") << "hovering applies nothing";
  }
}

TEST(TKBSmartSearch, TheCustomDepthListsEveryCandidateAsItIs) {
  FormeRecherche f;
  f.recherche.SetSearchDepth(TKBSmartSearch::sdCustom);
  // "z" is shorter than MinSearchLength and occurs in no candidate, so a filled list shows that
  // this depth applies neither the minimum length nor the matching.
  f.Taper(u"z");
  f.Pause();
  ASSERT_TRUE(f.recherche.ListeVisible());
  EXPECT_EQ(f.Liste().Items().Count(), 31) << "MaxResults does not hold here";
  EXPECT_EQ(f.recherche.DropDown().TexteRecherche(), u"z");
  EXPECT_GT(f.recherche.DropDown().Width(), f.recherche.Width()) << "room for the scroll bar";
}

TEST(TKBSmartSearch, TheKeysMoveInTheListAndNeverReachOnKeyDown) {
  FormeRecherche f;
  int touchesVues = 0;
  f.recherche.OnKeyDown = [&touchesVues](TComponent&, Word&, TShiftState) { ++touchesVues; };
  f.Taper(u"salle");
  f.Pause();
  ASSERT_TRUE(f.recherche.ListeVisible());
  // Typing "salle" may have raised the counter; from here on it covers the keys pressed while the
  // list is open.
  touchesVues = 0;
  // MaxResults also sets the step of the page keys. The 8 entries already listed stay, so from 0
  // the pages go to 3, 6, then 7 where the list ends; Down stays there, and going back gives 7 - 3
  // = 4, then 3, then 0.
  f.recherche.SetMaxResults(3);
  struct Pas {
    Word Touche;
    int Index;
  };
  for (const Pas p : {Pas{VK_NEXT, 3}, Pas{VK_NEXT, 6}, Pas{VK_NEXT, 7}, Pas{VK_DOWN, 7}, Pas{VK_PRIOR, 4},
                      Pas{VK_UP, 3}, Pas{VK_PRIOR, 0}}) {
    f.Touche(p.Touche);
    EXPECT_EQ(f.Liste().ItemIndex(), p.Index) << p.Touche;
  }
  EXPECT_EQ(touchesVues, 0);
  EXPECT_EQ(f.recherche.Text(), u"salle") << "moving in the list changes no text";
  // Escape closes and leaves the text as typed.
  f.Touche(VK_ESCAPE);
  EXPECT_FALSE(f.recherche.ListeVisible());
  EXPECT_EQ(f.recherche.Text(), u"salle");
  EXPECT_EQ(f.recherche.SelStart(), 5);
  EXPECT_TRUE(f.recherche.Focused());
  f.Touche(VK_LEFT);
  EXPECT_EQ(touchesVues, 1) << "other keys go the usual way";
}

TEST(TKBSmartSearch, EnterOrAReleaseInTheListTakesTheEntryChosen) {
  FormeRecherche f;
  f.Taper(u"salle 12");
  f.Pause();
  ASSERT_TRUE(f.recherche.ListeVisible());
  // The list opens on "Salle 120"; one step down chooses "Salle 121".
  f.Touche(VK_DOWN);
  f.evenements.clear();
  f.Touche(VK_RETURN);
  EXPECT_FALSE(f.recherche.ListeVisible());
  EXPECT_EQ(f.recherche.Text(), u"Salle 121");
  EXPECT_EQ(f.recherche.SelectedObject(), reinterpret_cast<void*>(22));
  EXPECT_EQ(f.evenements, (std::vector<std::string>{"ItemSelected Salle 121"})) << "a silent change: no search";
  // Twice the search delay: had taking the entry started the timer, a SearchDone would be logged
  // by now.
  AvancerTemps(300);
  EXPECT_EQ(f.evenements.size(), 1u);

  // A press and a release of the left button on an entry.
  f.recherche.SetText(u"gym");
  f.Pause();
  ASSERT_TRUE(f.recherche.ListeVisible());
  const TRect r = f.Liste().ItemRect(0);
  const TPoint p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  SimulerSouris(f.Liste(), ActionSouris::Appui, mbLeft, p);
  TraiterEvenements();
  EXPECT_TRUE(f.recherche.ListeVisible()) << "the press alone closes nothing";
  SimulerSouris(f.Liste(), ActionSouris::Relache, mbLeft, p);
  TraiterEvenements();
  EXPECT_FALSE(f.recherche.ListeVisible());
  EXPECT_EQ(f.recherche.Text(), u"Gymnase");
  EXPECT_EQ(f.recherche.SelectedText(), u"Gymnase");
  EXPECT_EQ(f.recherche.SelectedObject(), reinterpret_cast<void*>(99));
  EXPECT_TRUE(f.recherche.Focused());
}

// With AutoComplete, Enter adds a space after the typed word instead of copying the entry, so the
// user can go on with the next word.
TEST(TKBSmartSearch, WordByWordEnterEndsTheWordAndTheTextIsNeverReplaced) {
  FormeRecherche f;
  f.recherche.AutoComplete = true;
  f.Taper(u"salle");
  f.Pause();
  ASSERT_TRUE(f.recherche.ListeVisible());
  EXPECT_EQ(f.Liste().ItemIndex(), -1) << "no entry chosen in word mode";
  f.Touche(VK_DOWN);
  EXPECT_EQ(f.Liste().ItemIndex(), 0);
  // The entry at index 0 is "Salle 100", yet SelectedText gives the typed word.
  EXPECT_EQ(f.recherche.SelectedText(), u"salle") << "the selection applied, the text kept";
  f.evenements.clear();
  f.Touche(VK_RETURN);
  EXPECT_EQ(f.recherche.Text(), u"salle ");
  EXPECT_EQ(f.recherche.SelStart(), 6);
  EXPECT_EQ(f.Liste().Items().Count(), 0);
  EXPECT_FALSE(f.recherche.ListeVisible());
  // Still short of the delay: Enter itself logs nothing, and the search of "salle " comes with the
  // pause that follows.
  AvancerTemps(140);
  EXPECT_TRUE(f.evenements.empty());
  f.Pause();
  EXPECT_EQ(f.evenements, (std::vector<std::string>{"SearchDone 'salle ' 30"})) << "a new search after 150 ms";
  EXPECT_EQ(f.recherche.Text(), u"salle ");
}

TEST(TKBSmartSearch, TheFocusLeavingBothWindowsClosesWithoutTakingTheEntry) {
  FormeRecherche f;
  f.Taper(u"gym");
  f.Pause();
  ASSERT_TRUE(f.recherche.ListeVisible());
  f.autre.SetFocus();
  TraiterEvenements();
  EXPECT_FALSE(f.recherche.ListeVisible());
  // "Gymnase" was the entry selected in the list; losing the focus must leave both the text and
  // SelectedObject untouched.
  EXPECT_EQ(f.recherche.Text(), u"gym");
  EXPECT_EQ(f.recherche.SelectedObject(), nullptr);
  // Another application activated closes it too.
  f.recherche.SetFocus();
  TraiterEvenements();
  // Closing kept the entries, so Down shows them again without a new search.
  f.Touche(VK_DOWN);
  ASSERT_TRUE(f.recherche.ListeVisible());
  SimulerDesactivationApplication();
  TraiterEvenements();
  EXPECT_FALSE(f.recherche.ListeVisible());
  EXPECT_EQ(f.recherche.Text(), u"gym");
}

TEST(TKBSmartSearch, TheResetEmptiesTextSearchAndResultsWithoutOnButtonDown) {
  FormeRecherche f;
  int enfoncements = 0, relachements = 0;
  f.recherche.OnButtonDown = [&enfoncements](TComponent&) { ++enfoncements; };
  f.recherche.OnButtonUp = [&relachements](TComponent&) { ++relachements; };
  f.recherche.SetTexteAide(u"Rechercher");
  f.Taper(u"salle");
  f.Pause();
  // Resultats holds all 30 matches, not just the 8 listed, so the check for 0 after the click
  // covers the ones not shown too.
  ASSERT_EQ(f.recherche.DropDown().Resultats().Count(), 30);
  f.evenements.clear();
  const TRect zone = f.recherche.RectZoneIcone();
  const TPoint p{(zone.Left + zone.Right) / 2, (zone.Top + zone.Bottom) / 2};
  // The cursor is placed in screen coordinates and the click given in client coordinates; both
  // must fall on the same point of the pictogram.
  auto curseur = DefinirPositionCurseurEssai(f.recherche.ClientToScreen(p));
  SimulerClic(f.recherche, p);
  TraiterEvenements();
  EXPECT_EQ(f.recherche.Text(), u"");
  EXPECT_EQ(f.recherche.DernierTexteRecherche(), u"");
  EXPECT_EQ(f.recherche.DropDown().Resultats().Count(), 0);
  EXPECT_EQ(f.Liste().Items().Count(), 0);
  EXPECT_EQ(enfoncements, 0);
  EXPECT_EQ(relachements, 1);
  f.Pause();
  // Erasing with the keyboard also logs a DropDownChange; the reset logs the empty SearchDone
  // alone, and the pause adds nothing to it.
  EXPECT_EQ(f.evenements, (std::vector<std::string>{"SearchDone '' 0"})) << "and no search of an empty text";
}

TEST(TKBSmartSearch, ASecondSearchOverTheSameCandidatesNormalisesNothing) {
  FormeRecherche f;
  f.Taper(u"salle");
  f.Pause();
  const int64_t n = f.recherche.DropDown().Normalisations();
  // One normalisation for each of the 31 candidates; the text searched is not part of the count.
  EXPECT_EQ(n, 31);
  f.Taper(u" 1");
  f.Pause();
  EXPECT_EQ(f.recherche.DropDown().Normalisations(), n);
  // The returned value is not used: the call alone drops the normalised copies, so the next search
  // makes 31 more, 62 in all.
  f.recherche.GetElements();
  f.Taper(u"2");
  f.Pause();
  EXPECT_EQ(f.recherche.DropDown().Normalisations(), 2 * n) << "fetching the candidates drops the copies";
}

// --- Pictures ---

void DessinerListeRecherche() {
  // The fonts are checked first because other fonts would change the pixels and make the
  // comparison meaningless. An ASSERT that fails here leaves this function only, which must return
  // void for that macro.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  FormeRecherche f;
  f.forme.SetColor(clWhite);
  f.recherche.Vider();
  for (const char16_t* t : {u"Rue de Paris", u"Paris, rue Haute", u"Parvis de la gare", u"Parc de la rue Neuve"})
    f.recherche.AjouterElement(t, nullptr);
  f.recherche.OnDropDownDrawItem = [](TKBSmartSearch&, TCanvas&, int AIndex, const String&, void*, const TRect&,
                                      TOwnerDrawState, const TGraphic*&, TypeInfoChar& APikt, bool&) {
    if (AIndex == 2) APikt = TypeInfoChar::CreateBasic(C_icon_search, clNone, efsNormal, rNormal);
  };
  // The keys go to the window the server gave the focus.
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFocus(f.recherche)) << "le focus n'a pas été donné en 10 s";
  // "Parvis de la gare" has no "rue", so three entries remain. By the scoring above, "Paris, rue
  // Haute" gets -9, "Parc de la rue Neuve" -13 and "Rue de Paris" -59, so the pictogram at index 2
  // falls on the last one, while Down puts the selection on the second.
  f.Taper(u"pa rue");
  f.Pause();
  ASSERT_TRUE(f.recherche.ListeVisible());
  ASSERT_EQ(f.Liste().Items().Count(), 3);
  f.Touche(VK_DOWN);
  // The list is a window of its own, shown after the form.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreExposee(f.recherche.DropDown())) << "la liste n'a pas été exposée en 10 s";
  // Lets the pending painting finish before the window is captured.
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(f.recherche.DropDown()), "recherche-liste"));
}

void DessinerEditRecherche() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  FormeRecherche f;
  f.forme.SetColor(clWhite);
  // Sets the text without starting a search, so no list opens over or beside the edit while the
  // picture is taken.
  f.recherche.SetTextSansRecherche(u"Salle");
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(f.forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
  // The focus elsewhere once the window is shown: no caret, whose blinking
  // no picture could pin, and no selection.
  f.recherche.SetSelStart(0);
  f.autre.SetFocus();
  TraiterEvenements();
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFocus(f.autre)) << "le focus n'a pas été donné en 10 s";
  ASSERT_TRUE(f.autre.Focused());
  // Forces a fresh drawing in the unfocused state before the capture.
  f.recherche.Repaint();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(f.recherche), "recherche-edit"));
}

TEST(TKBSmartSearchReference, TheListWithHighlightedLettersASelectionAndAPictogram) { DessinerListeRecherche(); }
// The same drawing under a second suite name, so that the Xvfb run can pick these tests by filter.
TEST(TKBSmartSearchReferenceSousXvfb, TheListWithHighlightedLettersASelectionAndAPictogram) {
  DessinerListeRecherche();
}
TEST(TKBSmartSearchReference, TheEditWithItsResetPictogram) { DessinerEditRecherche(); }
TEST(TKBSmartSearchReferenceSousXvfb, TheEditWithItsResetPictogram) { DessinerEditRecherche(); }

// The filter names the SousXvfb suite only, so the child run does not start this test again and
// recurse.
TEST(TKBSmartSearchReference, TheSamePicturesUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("TKBSmartSearchReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code is not enough, since gtest also returns 0 when a filter matches no test. The
  // count must follow the number of tests in the SousXvfb suite.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 2 tests"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv

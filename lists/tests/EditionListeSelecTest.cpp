// The rows changed through a selection list: in-place edits where the content moves the row,
// pencil edits over several rows, a creation over two columns, deletions, the arrow moves, the
// quick search and the exit keys of the creation row.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "lists/grid/KerbelListe.h"
#include "lists/panel/InfosLibelle.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/ListeSelec.h"
#include "lists/selection/SaisieCellule.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "ui/forms/KBDragControlKerbel.h"
#include "ui/menus/KBPopupMenu.h"

namespace orv {
namespace {

using JournalEdition = std::vector<String>;

// Copies the set into a vector so that an expectation can compare it with a literal list of rows
// and print it on failure.
std::vector<int32_t> LignesEnsemble(const TypeEnsemble<int32_t>& AEnsemble) {
  const auto elements = AEnsemble.Elements();
  return {elements.begin(), elements.end()};
}

// Six rows named "Alpha" to "Zoulou"; each edit or creation is journaled and answered by the
// test's rules.
class TContenuEditionEssai : public TContenuSelec {
public:
  TContenuEditionEssai() : TContenuSelec(false) {}
  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return true; }
  // The count is read from Noms at each fill, so a refill after Supprimer shows the shorter list:
  // six names less two give the 4 rows that the deletion test expects.
  bool Remplir(TListeSelec&, TypeLignesSelec&, TypeLignesSelec&, int32_t& ANombre, bool) override {
    ANombre = static_cast<int32_t>(Noms.size());
    return ResultatRemplir(TypeRemplissage::Rempli);
  }
  // A negative row, such as the -1 under which a creation is edited, has no name and reads as an
  // empty text.
  String GetTexteCellule(TListeSelec&, int32_t, int32_t ALigne) override {
    return ALigne >= 0 ? Noms[static_cast<size_t>(ALigne)] : String();
  }
  // The journal takes the row as received, before any move. The refusal is also judged on that
  // row, and one entry of Deplacements is used up per call, even a refused one. With {0, 1}, the
  // first edit answers row 0 and the second row 1; once the list is empty, the row stays where it
  // is.
  bool EditerCellule(TListeSelec&, TypeModeEditionSelec AMode, int32_t AColonne, int32_t& ALigne) override {
    J.push_back(Format(u"edit %d c%d l%d", {static_cast<int32_t>(AMode), AColonne, ALigne}));
    const bool ok = Refuser.empty() || Refuser.front() != ALigne;
    if (!Deplacements.empty()) {
      ALigne = Deplacements.front();
      Deplacements.erase(Deplacements.begin());
    }
    return ok;
  }
  // The number journaled is the state's own: in the expected journals 0 opens a row, 3 completes
  // it and 2 abandons it. Abort is the one state answered with false.
  bool ValiderEditionLigne(TListeSelec&, TypeEtatValidation AEtat, int32_t& ALigne) override {
    J.push_back(Format(u"valider %d l%d", {static_cast<int32_t>(AEtat), ALigne}));
    return AEtat != cValidationAbort;
  }
  void SurCreation(TListeSelec&, TypeEtatValidation AEtat) override {
    J.push_back(Format(u"creation %d", {static_cast<int32_t>(AEtat)}));
  }
  // The column is ignored, so a read-only row has no editable cell at all.
  bool EstLectureSeule(TListeSelec&, int32_t, int32_t ALigne) override { return ALigne == LigneLectureSeule; }
  // Agrees even for zero rows, so when an empty selection goes no further, it is the list that
  // stopped it and not this content.
  bool PeutSupprimer(TListeSelec&, const TypeLignesSelec& ALignes, String&) override {
    J.push_back(Format(u"peut supprimer %d", {static_cast<int32_t>(ALignes.size())}));
    return true;
  }
  bool ConfirmerSuppression(TListeSelec&, const TypeLignesSelec&) override {
    J.push_back(u"confirmer");
    return true;
  }
  // Erases from the last row to the first, so that the indexes still to erase stay valid; this
  // needs ALignes in ascending order. For rows 1 and 2, Charlie goes and then Bravo; the other way
  // round, erasing row 1 would bring Delta to row 2 and remove it instead of Charlie.
  void Supprimer(TListeSelec&, const TypeLignesSelec& ALignes) override {
    for (auto l = ALignes.rbegin(); l != ALignes.rend(); ++l) Noms.erase(Noms.begin() + *l);
  }
  // A move is an exchange of two names, not an insertion: the rows in between keep their places.
  // The answer is the row's new position, or -1 for a refusal, which leaves Noms untouched.
  int32_t Deplacer(TListeSelec&, const TypeCoordListeSelec& AOrigine,
                   const TypeCoordListeSelec& ADestination) override {
    if (!DeplacementPermis) return -1;
    std::swap(Noms[static_cast<size_t>(AOrigine.Rang)], Noms[static_cast<size_t>(ADestination.Rang)]);
    return ADestination.Rang;
  }
  bool EstLigneRecherchable(TListeSelec&, int32_t ALigne) override { return ALigne != NonRecherchable; }
  void SurLigneTrouvee(TListeSelec&, int32_t ALigne) override { J.push_back(Format(u"trouvee %d", {ALigne})); }

  // The names start in alphabetical order, which the expected results of the ordered quick search
  // depend on.
  std::vector<String> Noms{u"Alpha", u"Bravo", u"Charlie", u"Delta", u"Echo", u"Zoulou"};
  JournalEdition J;
  std::vector<int32_t> Deplacements;  // the rows the content answers, edit after edit
  std::vector<int32_t> Refuser;       // the row whose edit is refused
  // The default -10 matches neither a data row nor the creation row -1, so nothing is read-only
  // until a test picks a row.
  int32_t LigneLectureSeule = -10;
  int32_t NonRecherchable = -10;
  bool DeplacementPermis = true;
};

// Records what the list reports to its host, so that tests can check both the events and their
// order.
class THoteEditionEssai : public TObjetInterfacable, public IContainerListeSelec {
  ORV_CLASSE(THoteEditionEssai, TObjetInterfacable, IContainerListeSelec)
public:
  THoteEditionEssai() : TObjetInterfacable(false) {}
  void SurChangementSelection(TListeSelec&) override {}
  void SurFinValidation(TListeSelec&, TypeEtatValidation) override {}
  void SurModificationLigne(TListeSelec&, int32_t AGenre, int32_t ALigne) override {
    Modifications.push_back({AGenre, ALigne});
  }
  void SurEditionEnCours(TListeSelec&, bool AEnCours) override { EnCours.push_back(AEnCours); }
  void SurDemandeTaille(TListeSelec&, int32_t, int32_t) override {}
  // Pairs of change kind and row. The tests expect kind 0 for a creation, 1 for an edit, 2 for a
  // deletion and 3 for a move; the last two come with INT32_MIN in place of a row.
  std::vector<std::pair<int32_t, int32_t>> Modifications;
  std::vector<bool> EnCours;
};

// A form, a host, a content and the list that joins them. The default options suit the pencil
// tests; a test that needs arrows, checks or the creation row passes its own set, which replaces
// the defaults.
struct ListeEditionEssai {
  explicit ListeEditionEssai(TypeOptionsListeSelec AOptions = {cSelecEditableCrayon, cSelecAvecMultiSelection})
      : Forme(std::make_unique<TForm>(nullptr)) {
    Liste = new TListeSelec(Forme.get(), &Hote);
    Liste->SetParent(Forme.get());
    Liste->SetColonnes({0, 1, 2, 3, 4}, {40, 40, 40, 40, 40}, {}, {});
    // The first set holds the editable columns, the second the columns typed in a creation, in
    // typing order. Column 0 can therefore be edited in an existing row but takes no part in a
    // creation.
    Liste->SetColonnesEditables({0, 2, 4}, {2, 4});
    Liste->SetContenu(&Contenu, AOptions);
  }
  std::unique_ptr<TForm> Forme;
  THoteEditionEssai Hote;
  TContenuEditionEssai Contenu;
  TListeSelec* Liste;
};

TEST(EditionListeSelec, AnInPlaceEditFollowsTheRowTheContentMovedItTo) {
  ListeEditionEssai e;
  TListeSelec& l = *e.Liste;
  // Two rows down: that row alone is selected, the user's unchecks forgotten.
  l.SetSelectionEtDecochees({0, 1}, {3});
  e.Contenu.Deplacements = {4};
  // The row is passed by reference: it goes in as 1 and comes back as the row where the content
  // put the edited line.
  int32_t ligne = 1;
  EXPECT_TRUE(l.EditerCelluleLigne(ligne, 2, {}, true));
  EXPECT_EQ(ligne, 4);
  EXPECT_EQ(LignesEnsemble(l.LignesSelectionnees()), (std::vector<int32_t>{4}));
  EXPECT_EQ(l.LignesDecochees().Count(), 0);
  // The host is given the row as it was before the move, 1, not the 4 where it ended.
  EXPECT_EQ(e.Hote.Modifications, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
  EXPECT_EQ(e.Hote.EnCours, (std::vector<bool>{true, false}));
  // A column that is not editable is not edited.
  EXPECT_FALSE(l.EditerCelluleLigne(ligne, 1, {}, true));

  // Through the grid's edit procedure: the next row lets the grid go on, an upward move edits the
  // same column again where the row went.
  struct Cas {
    std::vector<int32_t> Deplacements;
    bool Continuer;
    size_t Editions;
  };
  // All three cases start on content row 2. Moving to 3 is the next row, so the grid may go on;
  // moving to 0 causes a second edit there, which answers 1, again the next row; staying on 2
  // stops after one edit. Going on is reported as tvRetour, whatever the key was before.
  for (const Cas& c : {Cas{{3}, true, 1}, Cas{{0, 1}, true, 2}, Cas{{2}, false, 1}}) {
    SCOPED_TRACE(c.Editions);
    e.Contenu.J.clear();
    e.Contenu.Deplacements = c.Deplacements;
    TypeToucheDeValidation touche = tvAucune;
    bool continuer = false;
    l.AppliquerProcedureEdition(l.GetColonneListe(2), l.GetLigneListe(2), {}, touche, continuer);
    EXPECT_EQ(continuer, c.Continuer);
    EXPECT_EQ(touche, c.Continuer ? tvRetour : tvAucune);
    EXPECT_EQ(e.Contenu.J.size(), c.Editions);
  }
}

TEST(EditionListeSelec, ThePencilEditsTheSelectedRowsInOrderUntilARefusal) {
  ListeEditionEssai e;
  TListeSelec& l = *e.Liste;
  e.Forme->Show();
  // Given out of order on purpose of the check below: the journal must show row 1 before row 2.
  l.SetSelectionEtDecochees({4, 1, 2}, {});
  // This is a row number, not a column: each edit of row 2 would be refused, but the first refusal
  // already ends the run.
  e.Contenu.Refuser = {2};
  l.BoutonCrayonClick();
  // Row 1: columns 0, 2 and 4; row 2: refused at its first column; row 4 never reached.
  EXPECT_EQ(e.Contenu.J, (JournalEdition{u"valider 0 l1", u"edit 1 c0 l1", u"edit 1 c2 l1", u"edit 1 c4 l1",
                                         u"valider 3 l1", u"valider 0 l2", u"edit 1 c0 l2", u"valider 2 l2"}));
  // A row without an editable shown column: begun, then abandoned.
  e.Contenu.J.clear();
  e.Contenu.Refuser.clear();
  // Row 3 is read-only in each column, so the pencil finds no cell to edit and the journal holds
  // no "edit" entry between opening and abandoning.
  e.Contenu.LigneLectureSeule = 3;
  l.SetSelectionEtDecochees({3}, {});
  l.BoutonCrayonClick();
  EXPECT_EQ(e.Contenu.J, (JournalEdition{u"valider 0 l3", u"valider 2 l3"}));
}

TEST(EditionListeSelec, ACreationOverTwoColumnsEndsOnceAndAnOtherColumnAborts) {
  ListeEditionEssai e({cSelecEditableCrayon, cSelecAvecLigneNouveau});
  TListeSelec& l = *e.Liste;
  // Column 2 is the first of the two creation columns, so the creation is left pending after it;
  // column 4 is the last one and completes it.
  EXPECT_TRUE(l.EtapeCreation(2, {}, true));
  EXPECT_EQ(l.EtatCreation(), cValidationEnAttente);
  EXPECT_TRUE(l.EtapeCreation(4, {}, true));
  EXPECT_EQ(e.Contenu.J, (JournalEdition{u"creation 0", u"edit 2 c2 l-1", u"creation 1", u"creation 1",
                                         u"edit 2 c4 l-1", u"creation 3"}));
  // One notification for the whole creation, although two columns were typed; the row is -1
  // because the line was typed in the creation row.
  EXPECT_EQ(e.Hote.Modifications, (std::vector<std::pair<int32_t, int32_t>>{{0, -1}}));
  // A completed creation returns to the starting state, ready for another one, whereas the aborted
  // one below stays at cValidationAbort.
  EXPECT_EQ(l.EtatCreation(), cValidationDebut);
  e.Contenu.J.clear();
  // Column 1 is not among the creation columns {2, 4}: the creation is opened and aborted without
  // any cell being edited.
  EXPECT_FALSE(l.EtapeCreation(1, {}, true));
  EXPECT_EQ(e.Contenu.J, (JournalEdition{u"creation 0", u"creation 2"}));
  EXPECT_EQ(l.EtatCreation(), cValidationAbort);
}

// Editable columns given before or after the columns themselves: the grid's columns take them either
// way, and the "new" row is typed in the creation columns alone, in their order.
TEST(EditionListeSelec, TheGridTakesTheEditableColumnsAndTheCreationOrderWhicheverComesFirst) {
  for (const bool apres : {false, true}) {
    SCOPED_TRACE(apres);
    const auto forme = std::make_unique<TForm>(nullptr);
    THoteEditionEssai hote;
    TContenuEditionEssai contenu;
    auto* l = new TListeSelec(forme.get(), &hote);
    l->SetParent(forme.get());
    if (!apres) l->SetColonnesEditables({0, 2, 4}, {4, 2});
    l->SetColonnes({0, 1, 2, 3, 4}, {40, 40, 40, 40, 40}, {}, {});
    if (apres) l->SetColonnesEditables({0, 2, 4}, {4, 2});
    l->SetContenu(&contenu, {cSelecEditableCrayon, cSelecAvecLigneNouveau});
    TKerbelListe& g = l->Grille();
    // The editable columns 0, 2 and 4 are the even ones, hence the parity test. Each column is
    // looked up by name because the grid numbers its columns differently from the list.
    for (int32_t c = 0; c < 5; ++c) EXPECT_EQ(g.InfoColonneParNom(l->GetNomColonne(c))->Editable(), c % 2 == 0) << c;
    // Must stop the test when it fails, since the next expectation reads three entries from the
    // start of the order.
    ASSERT_GE(g.OrdreEditionCreation().size(), 3u);
    // The grid numbers columns from 1: creation columns 4 and 2 become 5 and 3, in the order
    // given, and the 0 marks the end of the row.
    EXPECT_EQ(std::vector<int32_t>(g.OrdreEditionCreation().begin(), g.OrdreEditionCreation().begin() + 3),
              (std::vector<int32_t>{5, 3, 0}));
    // Freed here while hote and contenu still exist: both are declared after forme and are
    // therefore destroyed before it at the end of the iteration.
    Liberer(l);
  }
}

TEST(EditionListeSelec, DeletionsAskTheContentAndAReadOnlyListIgnoresTheBin) {
  ListeEditionEssai e;
  TListeSelec& l = *e.Liste;
  // Nothing to delete: asked, never confirmed.
  l.BoutonPoubelleClick();
  EXPECT_EQ(e.Contenu.J, (JournalEdition{u"peut supprimer 0"}));
  l.SetSelectionEtDecochees({1, 2}, {});
  e.Contenu.J.clear();
  l.BoutonPoubelleClick();
  EXPECT_EQ(e.Contenu.J, (JournalEdition{u"peut supprimer 2", u"confirmer"}));
  // The list has refilled itself from the shortened Noms, without a call from the test.
  EXPECT_EQ(l.NombreLignes(), 4);
  EXPECT_EQ(e.Hote.Modifications.back(), (std::pair<int32_t, int32_t>{2, INT32_MIN}));
  e.Contenu.J.clear();
  // In read-only mode the bin stops before the content is even asked, so the journal stays empty.
  l.SetOptions({cSelecLectureSeule});
  l.BoutonPoubelleClick();
  EXPECT_TRUE(e.Contenu.J.empty());
  EXPECT_FALSE(l.ListeChoixSurRequeteSuppression());
  EXPECT_FALSE(l.ListeChoixSurRequeteCreation());
  // Column 0 is declared editable and row 0 is not read-only in the content, so the refusal comes
  // from the list's option alone.
  EXPECT_FALSE(l.EstCelluleEditable(0, 0));
}

TEST(EditionListeSelec, AnArrowMovesTheRowAndItsChecksOrOnlyReloads) {
  ListeEditionEssai e({cSelecAvecBoutonsFleches});
  TListeSelec& l = *e.Liste;
  l.SetSelectionEtDecochees({2}, {});
  // Two selections are in play: the list's holds content rows from 0, the grid's holds grid rows,
  // where the first data row is 1. Content row 2 is thus grid row 3, and the arrows must keep both
  // in step.
  l.Grille().SetLignesSelectionnees({3});
  ASSERT_EQ(l.Grille().NombreLignesSelectionnees(), 1);
  ASSERT_EQ(l.Grille().LigneSelectionnee(1), 3u);
  bool bas = false, haut = false;
  // The first result is for the down arrow and the second for the up arrow; row 2 of six has
  // neighbours on both sides, so both are enabled.
  l.EtatBoutonsFleches(bas, haut);
  EXPECT_TRUE(bas);
  EXPECT_TRUE(haut);
  // The argument is the step: 1 exchanges content rows 2 and 3, so Charlie is now at 3, and the
  // grid's selected row goes from 3 to 4.
  l.BoutonFlecheClick(1);
  EXPECT_EQ(e.Contenu.Noms[3], u"Charlie");
  EXPECT_EQ(LignesEnsemble(l.LignesSelectionnees()), (std::vector<int32_t>{3}));
  EXPECT_EQ(l.Grille().LigneSelectionnee(1), 4u);
  EXPECT_EQ(e.Hote.Modifications.back(), (std::pair<int32_t, int32_t>{3, INT32_MIN}));
  // Refused: nothing changes, the host still hears of a move.
  e.Contenu.DeplacementPermis = false;
  // Emptied so that the count of 1 below can come from the refused move alone.
  e.Hote.Modifications.clear();
  l.BoutonFlecheClick(-1);
  EXPECT_EQ(LignesEnsemble(l.LignesSelectionnees()), (std::vector<int32_t>{3}));
  EXPECT_EQ(e.Hote.Modifications.size(), 1u);
  // The first row cannot go up.
  l.Grille().SetLignesSelectionnees({1});
  l.EtatBoutonsFleches(bas, haut);
  EXPECT_FALSE(haut);
  TypeEnsemble<int32_t> lignes;
  lignes.Ajouter(1);
  // Exchanges the membership of two rows: 1 was in the set and 5 was not, so afterwards 5 is in
  // and 1 is out.
  TListeSelec::EchangerDansEnsemble(lignes, 1, 5);
  EXPECT_EQ(LignesEnsemble(lignes), (std::vector<int32_t>{5}));
}

TEST(EditionListeSelec, TheQuickSearchFindsByOrderOrPrefix) {
  ListeEditionEssai e;
  TListeSelec& l = *e.Liste;
  l.FRechercheColonne = 0;
  // Takes Zoulou out of the search, which decides the "zz" and "Zou" cases below.
  e.Contenu.NonRecherchable = 5;
  struct Cas {
    const char16_t* Texte;
    bool Ordonnee;
    int32_t Ligne;
  };
  // Ordered search answers the first row not before the text, and the last searchable row when
  // there is none: "zz" comes after every name and gives row 4, since row 5 is excluded. Prefix
  // search needs a real match, so "zz" gives -1, and so does "Zou", whose one match is the
  // excluded row. Case does not count: "CH" finds Charlie.
  for (const Cas& c : {Cas{u"charl", true, 2}, Cas{u"CH", false, 2}, Cas{u"d", true, 3}, Cas{u"zz", true, 4},
                       Cas{u"zz", false, -1}, Cas{u"Zou", false, -1}}) {
    SCOPED_TRACE(testing::Message() << c.Ligne << (c.Ordonnee ? " ordered" : " prefix"));
    l.FRechercheOrdonnee = c.Ordonnee;
    // A plain list answers the grid's row number.
    EXPECT_EQ(l.ListeChoixSurParseur(c.Texte), c.Ligne < 0 ? c.Ligne : c.Ligne + 1);
  }
  // A check list tells the content and answers the content row.
  l.SetOptions({cSelecAvecCheck});
  // The last case of the loop left the prefix search on, so the mode is set again.
  l.FRechercheOrdonnee = true;
  EXPECT_EQ(l.ListeChoixSurParseur(u"delta"), 3);
  EXPECT_EQ(e.Contenu.J.back(), u"trouvee 3");
  // With the search switched off, the text that was found just before now answers -1.
  l.SetOptions({cSelecSansParseur});
  EXPECT_EQ(l.ListeChoixSurParseur(u"delta"), -1);
}

TEST(EditionListeSelec, InTheCreationRowEveryAcceptedExitValidates) {
  struct Cas {
    const char* Nom;
    Word Touche;
    TShiftState Maj;
    bool Sortie;
  };
  const Cas cas[] = {
      {"Return", VK_RETURN, {}, true},
      {"Tab", VK_TAB, {}, true},
      {"Shift+Tab", VK_TAB, {ssShift}, true},
      {"Shift+Return", VK_RETURN, {ssShift}, false},
      {"Up", VK_UP, {}, false},
      {"Down", VK_DOWN, {}, false},
      {"Ctrl+Right", VK_RIGHT, {ssCtrl}, true},
      {"Escape", VK_ESCAPE, {}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TypeToucheDeValidation touche = tvAucune;
    // An accepted key comes back as tvRetour, whichever key it was, so Tab and Ctrl+Right validate
    // like Return. For a rejected key the result is just the false; the value of touche is not
    // checked.
    EXPECT_EQ(FiltreToucheCreation(c.Touche, c.Maj, false, false, touche), c.Sortie);
    if (c.Sortie) EXPECT_EQ(touche, tvRetour);
  }
}

// --- Dragging rows inside the list

TEST(EditionListeSelec, ADragMovesARowInsideTheListAndCarriesItsChecks) {
  ListeEditionEssai e({cSelecDropAvecInfoFantome, cSelecAvecBoutonsFleches, cSelecAvecMultiSelection});
  TListeSelec& l = *e.Liste;
  l.SetSelectionEtDecochees({1}, {});
  // The list speaks in content coordinates, column then row, and the drag in grid coordinates, so
  // each cell is converted first. The drag starts at content row 1, with one target above it and
  // one below.
  const TListCoord origine = l.GetCoordGrille({0, 1});
  const TListCoord dessus = l.GetCoordGrille({0, 0});
  const TListCoord dessous = l.GetCoordGrille({0, 3});
  // With both move options the drag always starts, as an edit.
  EXPECT_TRUE(l.ListeChoixDragCreate(origine, 0));
  // The edit opened by the drag stays open until the drop, which adds the matching false.
  EXPECT_EQ(e.Hote.EnCours, (std::vector<bool>{true}));
  // Built with dlaAucun, so the dlaChangerPosition expected below must have been set by
  // ListeChoixDragInfos.
  TDragControlKerbel infos(l.Grille(), dlaAucun);
  struct Cas {
    TListCoord Destination;
    TDragControlKerbel::TDropLinePosition Ligne;
  };
  // The drop line is drawn on the far side of the target: on top of row 0 when going up from row
  // 1, under row 3 when going down.
  for (const Cas& c : {Cas{dessus, TDragControlKerbel::dlpTop}, Cas{dessous, TDragControlKerbel::dlpBottom}}) {
    l.ListeChoixDragInfos(infos, dsDragMove, origine, c.Destination);
    EXPECT_TRUE(infos.AcceptDrag());
    EXPECT_EQ(infos.LookDragAction(), dlaChangerPosition);
    EXPECT_EQ(infos.OverlayLine, c.Ligne);
  }
  // Dropped on row 3: the content swaps, the selected row follows it, the host hears the move.
  l.ListeChoixOnDropInfos(&infos, dtiExchangePos, origine, dessous);
  // Rows 1 and 3 have changed places: Bravo is now at 3 and Delta at 1.
  EXPECT_EQ(e.Contenu.Noms[3], u"Bravo");
  EXPECT_EQ(LignesEnsemble(l.LignesSelectionnees()), (std::vector<int32_t>{3}));
  EXPECT_EQ(e.Hote.EnCours, (std::vector<bool>{true, false}));
  EXPECT_EQ(e.Hote.Modifications, (std::vector<std::pair<int32_t, int32_t>>{{3, INT32_MIN}}));
  // A drop from elsewhere moves nothing.
  l.ListeChoixOnDropInfos(&infos, dtiReceiveDrop, origine, dessous);
  EXPECT_EQ(e.Contenu.Noms[3], u"Bravo");
}

TEST(EditionListeSelec, TheDragCaptionFallsBackToTheDeletionMessageThenSelection) {
  // The test content supplies no caption of its own, and its PeutSupprimer leaves the message
  // argument untouched, so the last fallback remains.
  ListeEditionEssai e({cSelecSupprAvecInfoFantome});
  TListeSelec& l = *e.Liste;
  EXPECT_EQ(l.ListeChoixDragTitle(0, 1), u"Sélection");
}

// --- Labels and context menu

TEST(EditionListeSelec, TheSelectionLabelOfACheckListCountsTheCheckedRows) {
  ListeEditionEssai e({cSelecAvecCheck});
  TListeSelec& l = *e.Liste;
  EXPECT_EQ(l.GetLibelleSelectionAvecCheck(), u"0");
  // Each call toggles one row's check, so the same two calls further down bring the count back to
  // 0.
  l.InverserCoche(1, 0);
  l.InverserCoche(4, 0);
  EXPECT_EQ(l.GetLibelleSelectionAvecCheck(), u"2");
  l.ListeChoixSurAfficherInfos();
  EXPECT_EQ(l.ListeChoix().LibelleSelection().Caption(), u"2");
  EXPECT_FALSE(l.ListeChoix().LibelleSelection().Automatique());
  // clNone while rows are checked; with a count of 0 the label turns grey.
  EXPECT_EQ(l.ListeChoix().LibelleSelection().FontColor(), clNone);
  l.InverserCoche(1, 0);
  l.InverserCoche(4, 0);
  l.ListeChoixSurAfficherInfos();
  EXPECT_EQ(l.ListeChoix().LibelleSelection().Caption(), u"0");
  EXPECT_EQ(l.ListeChoix().LibelleSelection().FontColor(), static_cast<TColor>(0x808080));
}

TEST(EditionListeSelec, TheContextMenuIsFilledWhenItOpensWithTheRowsActedOn) {
  ListeEditionEssai e;
  TListeSelec& l = *e.Liste;
  l.SetSelectionEtDecochees({2, 4}, {});
  // Filled from inside the callback and checked after it, which shows that the rows handed over
  // are the selected ones.
  TypeLignesSelec recues;
  int32_t appels = 0;
  l.SetFournisseurMenuContextuel([&](TPopupMenu& AMenu, TListeSelec& AListe, const TypeLignesSelec& ALignes) {
    EXPECT_EQ(&AMenu, static_cast<TPopupMenu*>(&l.ListeChoix().GetPopupMenu()));
    EXPECT_EQ(&AListe, &l);
    recues = ALignes;
    ++appels;
  });
  // Raises the event by hand, so the provider runs at once and no menu has to be opened on screen.
  l.ListeChoix().GetPopupMenu().OnPopup(l.ListeChoix().GetPopupMenu());
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(recues, (TypeLignesSelec{2, 4}));
}

}  // namespace
}  // namespace orv

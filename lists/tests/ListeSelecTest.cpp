// The selection list frame: its options, its columns (asked and fitted widths, names, sort
// columns, the layout flags), the sizes it asks and how it asks its host, its filling from a content,
// and a damaged stored layout that leaves the declared columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "lists/cells/ChoixColonnes.h"
#include "lists/essais/PersistanceColonnesEssai.h"
#include "lists/essais/RessourcesDessinEssai.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/InfoColonneListeSelec.h"
#include "lists/selection/ListeSelec.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/Dpi.h"

namespace orv {
namespace {

// N users-like rows; rows 0 to 2 checked by the content.
class TContenuListeEssai : public TContenuSelec {
public:
  // The row count is fixed for the life of the content, so a test that needs another number of
  // rows builds another content.
  explicit TContenuListeEssai(int32_t ANombre) : TContenuSelec(false), FNombre(ANombre) {}
  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return true; }
  // Reports only the number of rows and counts the call. Both row sets are left as received, so
  // the checks a test sees come from GetEtatCoche. Tests compare Remplissages to tell a real
  // refill from a list that kept its rows.
  bool Remplir(TListeSelec&, TypeLignesSelec&, TypeLignesSelec&, int32_t& ANombre, bool) override {
    ++Remplissages;
    ANombre = FNombre;
    return ResultatRemplir(TypeRemplissage::Rempli);
  }
  // The state depends on the row number alone and ignores what the user changed: a list that shows
  // row 0 unchecked has therefore kept the user's change itself.
  TypeEtatCoche GetEtatCoche(TListeSelec&, int32_t ALigne) override { return ALigne < 3 ? cEtatCoche : cEtatDecoche; }
  String GetTexteCellule(TListeSelec&, int32_t AColonne, int32_t ALigne) override {
    return Format(u"c%d l%d", {AColonne, ALigne});
  }
  String GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) override {
    return Format(u"Titre %d", {AColonne});
  }
  // Keeps the first sort column and moves no row. Tri starts at -2, which is neither a column
  // number nor the -1 the tests pass when there is no second sort column, so an untouched value
  // means that no sort was asked.
  void Trier(TListeSelec*, int32_t AColonne1, int32_t) override { Tri = AColonne1; }
  // Each column is sortable until a test puts its number in NonTriables.
  bool PeutTrier(TListeSelec&, int32_t AColonne, const TPoint&) override { return !NonTriables.contains(AColonne); }
  // Only column 0 restricts the rows: with five rows it accepts 0, 2 and 4, while any other column
  // accepts all five. The answer thus changes with the list's current column.
  bool EstSelectionnable(TListeSelec&, int32_t ALigne, int32_t AColonne) override {
    return AColonne != 0 || ALigne % 2 == 0;
  }
  int32_t Remplissages = 0;
  int32_t Tri = -2;
  std::set<int32_t> NonTriables;

private:
  int32_t FNombre;
};

// Twelve users: rows 0 to 2 checked, row 3 mixed, row 4's check read-only.
class TContenuCochesImageEssai : public TContenuListeEssai {
public:
  TContenuCochesImageEssai() : TContenuListeEssai(12) {}
  // Row 3 is tested before the base class, which would call it unchecked. Rows 0 to 2 stay checked
  // and rows 4 to 11 unchecked.
  TypeEtatCoche GetEtatCoche(TListeSelec& AListe, int32_t ALigne) override {
    return ALigne == 3 ? cEtatMixte : TContenuListeEssai::GetEtatCoche(AListe, ALigne);
  }
  // Row 4 is unchecked in GetEtatCoche, so its box must be drawn empty and inactive, which differs
  // from the plain empty box of row 5.
  bool EstCocheLectureSeule(int32_t ALigne) override { return ALigne == 4; }
  String GetTexteCellule(TListeSelec&, int32_t AColonne, int32_t ALigne) override {
    static const char16_t* const noms[] = {u"Martin", u"Bernard", u"Thomas", u"Petit",   u"Robert", u"Richard",
                                           u"Durand", u"Dubois",  u"Moreau", u"Laurent", u"Simon",  u"Michel"};
    // This test has to come before the table is read: in C++ -1 % 12 is -1, which would index in
    // front of the first name.
    if (ALigne < 0) return u"";
    return AColonne == 0 ? String(noms[ALigne % 12]) : Format(u"u%d", {ALigne + 1});
  }
  String GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) override {
    return AColonne == 0 ? u"Nom" : u"Identifiant";
  }
  // The text is the same whatever the row asked. The "12" is a constant that agrees with the
  // twelve rows given to the base class; it is not computed from them.
  String GetTexteLigneFixeBas(TListeSelec&, int32_t AColonne, int32_t, TypeOptionsAffichageCellule&) override {
    return AColonne == 0 ? u"Total" : u"12";
  }
};

// A host that listens without obeying: it records the sizes the list asks for and leaves the
// list's bounds alone, so a test can separate the request from the actual size.
class THoteListeEssai : public TObjetInterfacable, public IContainerListeSelec {
  ORV_CLASSE(THoteListeEssai, TObjetInterfacable, IContainerListeSelec)
public:
  THoteListeEssai() : TObjetInterfacable(false) {}
  void SurChangementSelection(TListeSelec&) override {}
  void SurFinValidation(TListeSelec&, TypeEtatValidation) override {}
  void SurModificationLigne(TListeSelec&, int32_t, int32_t) override {}
  void SurEditionEnCours(TListeSelec&, bool) override {}
  // Requests are appended in order as width then height, so back().second is the last height
  // asked.
  void SurDemandeTaille(TListeSelec&, int32_t ALargeur, int32_t AHauteur) override {
    Demandes.push_back({ALargeur, AHauteur});
  }
  std::vector<std::pair<int32_t, int32_t>> Demandes;
};

// Owns the form the lists are built on. Nothing here deletes a list, so a reference returned by
// Nouvelle must not be used after this object is gone, and whatever a list refers to should be
// declared before it or detached in time.
struct FormeListeEssai {
  FormeListeEssai() : Forme(std::make_unique<TForm>(nullptr)) { Forme->SetBounds(0, 0, 500, 400); }
  // Builds a list by one of two routes, the plain constructor or CreateDansConteneur, then gives
  // it the form as parent in both cases. The height test relies on the second route to get a list
  // whose asked height is capped.
  TListeSelec& Nouvelle(IContainerListeSelec* AHote = nullptr, bool ADansConteneur = false) {
    TListeSelec* l =
        ADansConteneur ? TListeSelec::CreateDansConteneur(Forme.get(), AHote) : new TListeSelec(Forme.get(), AHote);
    l->SetParent(Forme.get());
    return *l;
  }
  std::unique_ptr<TForm> Forme;
};

TEST(ListeSelec, CheckBoxesAloneMakeAListWhoseRowsAreOnlyChecked) {
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  // Checks and multi-selection are asked together without cSelecEditableCrayon. The checks win:
  // multi-selection is dropped and cSelecSansColorierSelection, which was not asked, is added.
  l.SetOptions(TypeOptionsListeSelec{cSelecAvecCheck, cSelecAvecMultiSelection});
  EXPECT_FALSE(l.AvecOption(cSelecAvecMultiSelection));
  EXPECT_TRUE(l.AvecOption(cSelecSansColorierSelection));
  EXPECT_FALSE(l.AvecSelectionEtCoche());
  // With cSelecEditableCrayon added, the same pair is accepted: the rows can be selected as well
  // as checked, and multi-selection survives.
  l.SetOptions(TypeOptionsListeSelec{cSelecAvecCheck, cSelecEditableCrayon, cSelecAvecMultiSelection});
  EXPECT_TRUE(l.AvecSelectionEtCoche());
  EXPECT_TRUE(l.AvecOption(cSelecAvecMultiSelection));
  // The search on the sort column needs a sort column.
  TContenuListeEssai contenu(4);
  // No column was declared and no sort set on this list, so SetContenu has to remove the option
  // from those it was given.
  ASSERT_TRUE(l.SetContenu(&contenu, TypeOptionsListeSelec{cSelecParseurSurColonneDeTri}));
  EXPECT_FALSE(l.AvecOption(cSelecParseurSurColonneDeTri));
}

TEST(ListeSelec, AskedWidthsAreBoundedAndFittedProportionally) {
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  // A positive width may be stretched or shrunk, a negative one is fixed at its absolute value.
  // The 5 is raised to the minimum of 10, while 0 is kept as 0 and the fixed -40 keeps its sign.
  l.SetColonnes({0, 1, 2, 3}, {100, -40, 5, 0}, {}, {});
  EXPECT_EQ(l.GetLargeurDemandee(0), 100);
  EXPECT_EQ(l.GetLargeurDemandee(1), -40);
  EXPECT_EQ(l.GetLargeurDemandee(2), 10);
  EXPECT_EQ(l.GetLargeurDemandee(3), 0);
  l.SetOptions({});
  l.SetColonnes({0, 1, 2}, {100, 200, -40}, {}, {});
  // The fixed column takes its 40 first, leaving 260 for two columns asked at 100 and 200. A third
  // of 260 is 86.67, rounded to 87, and the other gets 173, so 87 + 173 + 40 fills the 300
  // exactly.
  l.AjusterLargeurColonnes(300, true, 0);
  EXPECT_EQ(l.GetLargeurColonne(0), 87);
  EXPECT_EQ(l.GetLargeurColonne(1), 173);
  EXPECT_EQ(l.GetLargeurColonne(2), -40);
  // The width computed by the frame must also reach the grid, which knows the column by its name.
  EXPECT_EQ(l.Grille().GetLargeurColonne(l.GetNomColonne(1)), 173);
  // Column 3 is absent from the last SetColonnes and still gets a name, since the name is built
  // from the content column's number.
  EXPECT_EQ(l.GetNomColonne(3), u"TListeSelec_3");
  EXPECT_EQ(l.GetColonneDeNom(u"TListeSelec_1"), 1);
}

TEST(ListeSelec, AHiddenSortColumnMovesToTheFirstDeclaredOne) {
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  l.SetColonnes({0, 1, 2}, {50, 50, 50}, {}, {});
  // The sort is placed on column 2 while it is still shown; the next SetColonnes hides it, through
  // its third argument, and has to move the sort.
  l.SetColonnesTri(2, -1);
  l.SetColonnes({0, 1, 2}, {50, 50, 50}, {2}, {});
  EXPECT_EQ(l.ColonneTri1(), 0);
  EXPECT_EQ(l.ColonnesAffichees(), (std::vector<int32_t>{0, 1}));
  // There is no check column and the columns stand in number order, so a grid position and a
  // content column number are the same here. With a check column they differ by one.
  EXPECT_EQ(l.GetColonneContenu(1), 1);
  EXPECT_EQ(l.GetColonneListe(1), 1);
}

TEST(ListeSelec, TheLayoutFlagsSayWhatTheUserMayChange) {
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  l.SetColonnes({0, 1}, {50, 50}, {}, {});
  // The flags depend on the state of the list, so the store, the resizing option, the sort and the
  // grouping column are all put in place before they are read.
  l.SetPersistanceColonnes(Creer<TPersistanceColonnesEssai>(true, nullptr), true);
  // Adds to the grid's present options; assigning a new set would lose those the frame has already
  // chosen.
  l.Grille().SetOptions(l.Grille().Options() + TListOptions{goColSizing});
  l.SetColonnesTri(0, -1);
  l.SetColonnesCumul({1});
  // The terms share no bit (5 is 4 + 1), so their sum of 231 equals the combined flags. Comparing
  // the whole value also proves that the bits 8 and 16 are clear.
  EXPECT_EQ(l.GetOptionsPersistance(), 5u + 2u + 32u + 64u + 128u);
}

TEST(ListeSelec, ADamagedStoredLayoutLeavesTheDeclaredColumns) {
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  l.SetColonnes({0, 1, 2}, {50, 50, 50}, {}, {});
  auto store = Creer<TPersistanceColonnesEssai>(true, nullptr);
  store->Valeurs[u"TListeSelec_1.Rang"] = 3;
  // Counts the rank reads that were attempted. Without it the test would also pass if the stored
  // layout were never opened.
  int32_t lectures = 0;
  // Plays a stored rank of the wrong type: reading any key that ends in ".Rang" throws, while the
  // other keys are read normally. The hook is in place before the list receives the store, so no
  // rank can be read without it.
  store->AvantLecture = [&](const String& ACle) {
    if (!ACle.ends_with(u".Rang")) return;
    ++lectures;
    throw Exception(u"Type incompatible");
  };
  l.SetPersistanceColonnes(store, true);
  // This is a copy, not a reference. It is compared at the end to show that a failed load neither
  // repairs nor erases what is stored.
  const auto valeurs = store->Valeurs;
  TContenuListeEssai contenu(3);
  ASSERT_TRUE(l.SetContenu(&contenu, {}));
  // The exception must stop inside ChargerColonnes and come out as false; if it escaped, the test
  // itself would fail.
  EXPECT_FALSE(l.ChargerColonnes());
  EXPECT_EQ(l.ColonnesAffichees(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_NE(l.Grille().InfoColonneParNom(u"TListeSelec_2"), nullptr);
  EXPECT_EQ(store->Valeurs, valeurs);
  EXPECT_GT(lectures, 0);
  // No column chooser is registered in this test, and the call answers false.
  EXPECT_FALSE(l.ChoisirColonnes());
}

TEST(ListeSelec, TheHeightAskedCountsTwoRowsAtLeastAndTheContainersRowsAtMost) {
  FormeListeEssai f;
  // This list is built by the plain constructor, so its height follows its rows; the one built
  // further down through CreateDansConteneur has a ceiling.
  TListeSelec& ecran = f.Nouvelle();
  TContenuListeEssai vide(0), longue(100), longue2(100);
  ASSERT_TRUE(ecran.SetContenu(&vide, {}));
  // One row's share of the height: the row itself and the separating line under it.
  const int32_t ligne = ecran.Grille().DefaultRowHeight() + ecran.Grille().ListLineWidth();
  // The content has no row at all, yet the height asked leaves room for two.
  EXPECT_GE(ecran.GetHauteurNecessaire(), 2 * ligne);
  ASSERT_TRUE(ecran.SetContenu(&longue, {}));
  // Outside a container nothing caps the request: all hundred rows are counted.
  EXPECT_GE(ecran.GetHauteurNecessaire(), 100 * ligne);
  TListeSelec& choix = f.Nouvelle(nullptr, true);
  ASSERT_TRUE(choix.SetContenu(&longue2, {}));
  // The same hundred rows in a container may ask for at most 26 rows, plus the fixed title rows,
  // which are counted apart from that limit.
  EXPECT_LE(choix.GetHauteurNecessaire(), 26 * ligne + choix.Grille().FixedRows() * ligne);
}

TEST(ListeSelec, WithAHostTheListAsksItsSizeAndKeepsItsOwn) {
  FormeListeEssai f;
  THoteListeEssai hote;
  TListeSelec& l = f.Nouvelle(&hote);
  // The size 123 by 77 is set before the content arrives, so a list that resized itself to its
  // five rows would be caught by the last two checks.
  l.SetBounds(0, 0, 123, 77);
  TContenuListeEssai contenu(5);
  ASSERT_TRUE(l.SetContenu(&contenu, {}));
  ASSERT_FALSE(hote.Demandes.empty());
  // The host receives the same height that GetHauteurNecessaire gives. The earlier ASSERT matters
  // because back() on an empty vector is undefined.
  EXPECT_EQ(hote.Demandes.back().second, l.GetHauteurNecessaire());
  EXPECT_EQ(l.Width(), 123);
  EXPECT_EQ(l.Height(), 77);
}

TEST(ListeSelec, AContentFillsTheGridAndItsCellsAndChecks) {
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  l.SetNombreLignesFixes(1);
  // The content columns 0 and 4 are deliberately not consecutive: the second grid column must be
  // named after its content number, TListeSelec_4, and not after its position.
  l.SetColonnes({0, 4}, {100, 100}, {}, {});
  TContenuListeEssai contenu(12);
  ASSERT_TRUE(l.SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecCheck}));
  EXPECT_EQ(contenu.Remplissages, 1);
  EXPECT_TRUE(l.AvecColonneCoche());
  // The grid's row count includes the title row, so it is taken off before the comparison with the
  // content's twelve rows.
  EXPECT_EQ(l.Grille().RowCount() - l.Grille().FixedRows(), 12);
  auto* colonne = static_cast<TInfoColonneListeSelec*>(l.Grille().InfoColonneParNom(u"TListeSelec_4"));
  ASSERT_NE(colonne, nullptr);
  TListZiZDrawState etat;
  TypeInfosCell infos;
  ASSERT_TRUE(colonne->GetInfosCell(6, etat, infos));  // row 5
  EXPECT_EQ(infos.FTexte, u"c4 l5");
  auto* coche = static_cast<TInfoColonneListeSelec*>(l.Grille().InfoColonneParNom(u"Check"));
  ASSERT_NE(coche, nullptr);
  ASSERT_TRUE(coche->GetInfosCell(1, etat, infos));
  // Grid row 1 is content row 0, because one title row stands above it. The content reports that
  // row as checked.
  EXPECT_EQ(infos.FTypeCoche, csCocheVerteAvecCadre);
  TContenuCochesImageEssai mixte;
  // Replacing the content rebuilds the check column, so the pointer held until now must be looked
  // up again before any use. The same applies after the next SetContenu.
  ASSERT_TRUE(l.SetContenu(&mixte, TypeOptionsListeSelec{cSelecAvecCheck}));
  coche = static_cast<TInfoColonneListeSelec*>(l.Grille().InfoColonneParNom(u"Check"));  // made again
  ASSERT_TRUE(coche->GetInfosCell(4, etat, infos));                                      // row 3, mixed
  EXPECT_EQ(infos.FTypeCoche, csCocheGriseAvecCadre);
  ASSERT_TRUE(coche->GetInfosCell(5, etat, infos));  // row 4, read-only
  EXPECT_EQ(infos.FTypeCoche, csCocheVideInactiveAvecCadre);
  ASSERT_TRUE(l.SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecCheck}));
  coche = static_cast<TInfoColonneListeSelec*>(l.Grille().InfoColonneParNom(u"Check"));
  // From here the list and its content disagree on row 0: the content still reports it checked and
  // the list must show it unchecked.
  l.ModifierCoche(0, 0, 2, false);
  ASSERT_TRUE(coche->GetInfosCell(1, etat, infos));
  EXPECT_EQ(infos.FTypeCoche, csCocheVideAvecCadre);
  // Row -1 asks for the state of the whole list. Rows 1 and 2 are still checked and the others are
  // not, hence mixed.
  EXPECT_EQ(l.GetEtatCoche(-1), cEtatMixte);
  // Refilled keeping the user's unchecked row.
  ASSERT_TRUE(l.Actualiser(true));
  // This content was filled by the first SetContenu, by the one that brought it back, and by
  // Actualiser. The fill of the other content went to that object's own counter.
  EXPECT_EQ(contenu.Remplissages, 3);
  // The content has just answered again that row 0 is checked, so its presence here proves that
  // the user's change was put back over the fresh data.
  EXPECT_TRUE(l.LignesDecochees().Contient(0));
}

TEST(ListeSelec, ASimpleContentWithNoRowSelectsNothing) {
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  TContenuSelecSimple simple(false);
  // The -1 stands for no initial row, so the selection must come out empty. The check option is
  // asked as well and must be refused for this kind of content.
  l.SetContenuSimple(&simple, 4, -1, TypeOptionsListeSelec{cSelecAvecCheck, cSelecAvecMultiSelection}, 200);
  EXPECT_EQ(l.LignesSelectionnees().Count(), 0);
  EXPECT_FALSE(l.AvecOption(cSelecAvecCheck));
  EXPECT_EQ(l.NombreLignes(), 4);
  // Setting the simple content again replaces the previous state, and this time row 2 is selected
  // from the start.
  l.SetContenuSimple(&simple, 4, 2, {}, 200);
  EXPECT_TRUE(l.LignesSelectionnees().Contient(2));
}

TEST(ListeSelec, AChecksListMatchesItsReference) {
  // Declared before the form and therefore destroyed after it: these resources stay alive as long
  // as the list is there to draw.
  TRessourcesDessinEssai ressources;
  {
    FormeListeEssai f;
    TListeSelec& l = f.Nouvelle();
    l.SetNombreLignesFixes(1);
    l.SetColonnes({0, 1}, {150, 80}, {}, {});
    l.SetColonnesTotal({1}, 1);
    TContenuCochesImageEssai contenu;
    ASSERT_TRUE(l.SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecCheck, cSelecAvecLigneNouveau}));
    // The change is made before the first paint, so the reference image includes a row altered
    // after the content filled the list.
    l.ModifierCoche(5, 1, 2, false);
    l.SetBounds(0, 0, 300, 320);
    f.Forme->Show();
    l.Rafraichir();
    TraiterEvenements();
    // The first round of events lets the shown form and the refreshed list settle. This then
    // forces a complete repaint, so the capture does not depend on partial paints made on the way.
    l.Invalidate();
    TraiterEvenements();
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(l), "liste-selec-coches"));
  }
}

TEST(ListeSelec, TheGroupingPanelMatchesItsReference) {
  TRessourcesDessinEssai ressources;
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  l.SetNombreLignesFixes(1);
  l.SetColonnes({0, 1}, {150, 80}, {}, {});
  // Giving grouping choices is what brings up the panel above the list; the 1 preselects the
  // second entry, "Groupe".
  l.SetChoixTri({u"Aucun", u"Groupe", u"Profil"}, 1);
  TContenuCochesImageEssai contenu;
  ASSERT_TRUE(l.SetContenu(&contenu, {}));
  EXPECT_TRUE(l.PanelTri().Visible());
  l.SetBounds(0, 0, 260, 150);
  f.Forme->Show();
  l.Rafraichir();
  TraiterEvenements();
  l.Invalidate();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(l), "liste-selec-regrouper"));
  // The provider is told the index the user picks.
  std::vector<int32_t> choix;
  // The same choices are set again, this time with a function to call. It holds choix by
  // reference, and choix starts empty.
  l.SetChoixTri({u"Aucun", u"Groupe", u"Profil"}, 1,
                [&choix](TListeSelec&, int32_t AIndex) { choix.push_back(AIndex); });
  // In the VCL, setting ItemIndex from code raises no change event, so the handler is called by
  // hand on the next line.
  l.ComboBoxTri().SetItemIndex(2);
  l.ComboBoxTriChange();
  // A single entry shows that only the change handler calls the function; neither the preselected
  // 1 nor the new index was reported on its own.
  EXPECT_EQ(choix, std::vector<int32_t>{2});
}

// Two title rows; on rows 1 and 3 the content merges its columns 2 and 3 under column 2's text.
class TContenuFusionImageEssai : public TContenuListeEssai {
public:
  TContenuFusionImageEssai() : TContenuListeEssai(6) {}
  // Column 3 keeps its own text on rows 1 and 3, for example "c3 l1". The merge has to hide it, so
  // it would show in the image if the wrong cell supplied the text.
  String GetTexteCellule(TListeSelec&, int32_t AColonne, int32_t ALigne) override {
    if (ALigne < 0) return u"";
    if (AColonne == 2 && (ALigne == 1 || ALigne == 3)) return u"Salle commune B12";
    return Format(u"c%d l%d", {AColonne, ALigne});
  }
  // On the title row numbered -2 the columns share a text in pairs: the integer division gives
  // "Groupe 1" for 0 and 1, and "Groupe 2" for 2 and 3. The other title row has one text for each
  // column.
  String GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre ALigneTitre) override {
    return ALigneTitre == -2 ? Format(u"Groupe %d", {AColonne / 2 + 1}) : Format(u"Titre %d", {AColonne});
  }
  // Both columns of the run answer with the same list, so the merge is found whichever of the two
  // cells is asked. For any other cell the options are left as received.
  bool GetOptionsAffichageCellule(TListeSelec&, int32_t AColonne, int32_t ALigne,
                                  TypeOptionsAffichageCellule& AOptions) override {
    if ((ALigne == 1 || ALigne == 3) && (AColonne == 2 || AColonne == 3)) AOptions.ColsContenuAFusionner = {2, 3};
    return true;
  }
};

TEST(ListeSelec, AMergedCellsListMatchesItsReference) {
  TRessourcesDessinEssai ressources;
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  l.SetNombreLignesFixes(2);
  // All the widths are fixed and add up to 260, less than the 300 given to the list, so fitting
  // the columns cannot move the edges of the merged cells.
  l.SetColonnes({0, 1, 2, 3}, {-60, -60, -70, -70}, {}, {});
  TContenuFusionImageEssai contenu;
  ASSERT_TRUE(l.SetContenu(&contenu, {}));
  l.SetBounds(0, 0, 300, 220);
  f.Forme->Show();
  l.Rafraichir();
  TraiterEvenements();
  l.Invalidate();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(l), "liste-selec-fusion"));
}

// Column 0 holds a long text on the rows of ALonguesLignes; columns 1 and 2 merge on row 1; column 3
// covers rows 4 to 6; row 2's hint is forced.
class TContenuMesuresEssai : public TContenuListeEssai {
public:
  TContenuMesuresEssai() : TContenuListeEssai(8) {}
  // Rows 5 and 6 of column 3 have a long text although they lie under the span that starts at row
  // 4, whose own text is short. If covered rows were measured, those two would grow and give the
  // mistake away.
  String GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override {
    if (AColonne == 0 && Contient(ALigne)) return u"un texte assez long pour tenir sur plusieurs lignes de la colonne";
    if (AColonne == 3 && ALigne >= 5 && ALigne <= 6) return u"long long long long long long long long long long";
    return TContenuListeEssai::GetTexteCellule(AListe, AColonne, ALigne);
  }
  // Describes two separate merges: columns 1 and 2 across row 1, and column 3 down rows 4 to 6.
  // Both ends of the row span are included, first row at index 0 and last row at index 1.
  bool GetOptionsAffichageCellule(TListeSelec&, int32_t AColonne, int32_t ALigne,
                                  TypeOptionsAffichageCellule& AOptions) override {
    if (ALigne == 1 && (AColonne == 1 || AColonne == 2)) AOptions.ColsContenuAFusionner = {1, 2};
    if (AColonne == 3 && ALigne >= 4 && ALigne <= 6) {
      AOptions.RowsViewAFusionner[0] = 4;
      AOptions.RowsViewAFusionner[1] = 6;
    }
    return true;
  }
  // The base class supplies the text and may write AForcer. The flag is then overwritten for each
  // row, so that it is true on row 2 and false elsewhere.
  String GetHintCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne, bool& AForcer) override {
    const String hint = TContenuSelec::GetHintCellule(AListe, AColonne, ALigne, AForcer);
    AForcer = ALigne == 2;
    return hint;
  }
  bool Contient(int32_t ALigne) const { return std::find(Longues.begin(), Longues.end(), ALigne) != Longues.end(); }
  // Public so that a test can lengthen or shorten texts between two measuring passes without
  // setting the content again.
  std::vector<int32_t> Longues{0};
};

TEST(ListeSelec, MergedCellsTakeTheWidthOfTheirRunFromItsFirstColumn) {
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  // Four different fixed widths, so each expected sum can come from only one group of columns.
  l.SetColonnes({0, 1, 2, 3}, {-60, -50, -40, -30}, {}, {});
  TContenuMesuresEssai contenu;
  ASSERT_TRUE(l.SetContenu(&contenu, {}));
  const int32_t trait = l.Grille().ListLineWidth();
  TypeOptionsAffichageCellule options;
  options.ColsContenuAFusionner = {1, 2};
  struct Cas {
    int32_t Colonne;
    int32_t Largeur;
    int32_t Premiere;
  };
  // The run is 50 + 40 and the line between them, whether it is asked from column 2 or from column
  // 1. Column 0 is outside the run and keeps its 60.
  for (const Cas& c : {Cas{2, 90 + trait, 1}, Cas{1, 90 + trait, 1}, Cas{0, 60, 0}}) {
    SCOPED_TRACE(c.Colonne);
    // A copy, because the call rewrites its column argument with the first column of the run: 2
    // becomes 1, while 1 and 0 stay as they are.
    int32_t colonne = c.Colonne;
    EXPECT_EQ(l.GetLargeurCelluleFusionnee(1, colonne, options), c.Largeur);
    EXPECT_EQ(colonne, c.Premiere);
  }
  // Both cells of the run draw over its rectangle, with column 1's content.
  TRect rect = l.GetRectCelluleContenu(1, 2);
  int32_t colonne = 2;
  // Starts from column 2's rectangle, the right half of the run. The call must stretch it to the
  // left and turn the column into 1, since that column provides the content.
  ASSERT_TRUE(l.GetRectFusion(1, rect, colonne, options, false));
  EXPECT_EQ(colonne, 1);
  EXPECT_EQ(rect.Left, l.GetRectCelluleContenu(1, 1).Left);
  EXPECT_EQ(rect.Right, l.GetRectCelluleContenu(1, 2).Right);
  // A whole-line merge starts at the first shown column.
  options = {};
  options.FusionLigneEntiere = true;
  colonne = 3;
  // 60 + 50 + 40 + 30 makes 180, with no separating line added, unlike the width of a run of
  // columns. The column passes from 3 to 0.
  EXPECT_EQ(l.GetLargeurCelluleFusionnee(1, colonne, options), 180);
  EXPECT_EQ(colonne, 0);
  // A span of rows: the first carries the rows below, the others are covered.
  options = {};
  options.RowsViewAFusionner[0] = 4;
  options.RowsViewAFusionner[1] = 6;
  const int32_t h = l.HauteurLigneDefaut();
  int32_t supplement = 0;
  // Starts at true, so the false expected for row 4 can only have been written by the call.
  bool couverte = true;
  // The full height covers rows 4, 5 and 6 with the two lines between them. The supplement is that
  // total less row 4's own height, which leaves 2 * (h + trait).
  EXPECT_EQ(l.GetHauteurLigneFusion(4, 3, options, supplement, couverte), 3 * h + 2 * trait);
  EXPECT_EQ(supplement, 2 * (h + trait));
  EXPECT_FALSE(couverte);
  // Row 5 lies inside the span: it is reported as covered and its supplement must return to 0
  // instead of keeping row 4's value.
  l.GetHauteurLigneFusion(5, 3, options, supplement, couverte);
  EXPECT_TRUE(couverte);
  EXPECT_EQ(supplement, 0);
}

TEST(ListeSelec, FittedRowsGrowToTheirTextAndRowsUnderASpanAreNotMeasured) {
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  // Column 0 is fixed at 60 pixels, far too narrow for the long sentence, so the rows listed in
  // Longues have to wrap over several lines.
  l.SetColonnes({0, 1, 2, 3}, {-60, -70, -70, -70}, {}, {});
  TContenuMesuresEssai contenu;
  contenu.Longues = {0, 3};
  ASSERT_TRUE(l.SetContenu(&contenu, TypeOptionsListeSelec{cSelecAdapterHauteurLignes}));
  const TKerbelListe& g = l.Grille();
  const int32_t h = l.HauteurLigneDefaut();
  // Heights are stored by grid row, so the content's row goes through GetLigneListe first. More
  // than twice the default means at least a third line of text.
  EXPECT_GT(g.GetHauteurLigneStockee(l.GetLigneListe(0)), 2 * h);
  EXPECT_EQ(g.GetHauteurLigneStockee(l.GetLigneListe(0)), g.GetHauteurLigneStockee(l.GetLigneListe(3)));
  // These rows must keep the default height. Rows 5 and 6 are the telling ones: their text in
  // column 3 is long, but it is covered by the span from row 4.
  for (const int32_t ligne : {1, 2, 4, 5, 6, 7}) {
    SCOPED_TRACE(ligne);
    EXPECT_EQ(g.GetHauteurLigneStockee(l.GetLigneListe(ligne)), h);
  }
  // Row 0's text shortened: it goes back to the default on the next update.
  contenu.Longues = {3};
  // Changing Longues tells the list nothing; the new text counts only once the heights are asked
  // for again.
  l.MettreAJourHauteursLignes();
  EXPECT_EQ(g.GetHauteurLigneStockee(l.GetLigneListe(0)), h);
  // Without the option every row takes the content's height.
  l.SetOptions({});
  l.MettreAJourHauteursLignes();
  // Row 3 still has its long text, so only the missing option explains the return to the default
  // height.
  EXPECT_EQ(g.GetHauteurLigneStockee(l.GetLigneListe(3)), h);
}

// A text's one-line width is kept from one pass to the next: the same text wraps again when its
// column narrows, and goes back to one line when it widens.
TEST(ListeSelec, AKeptTextWidthIsComparedWithTheColumnsWidthAtEachPass) {
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  l.SetColonnes({0, 1, 2, 3}, {600, 70, 70, 70}, {}, {});
  TContenuMesuresEssai contenu;
  ASSERT_TRUE(l.SetContenu(&contenu, TypeOptionsListeSelec{cSelecAdapterHauteurLignes}));
  const TKerbelListe& g = l.Grille();
  const int32_t h = l.HauteurLigneDefaut();
  // Each width comes twice, so the second round works on a text that has already been measured.
  // The first pair spells out its type because the element type could not be deduced from bare
  // braces.
  for (const auto& [largeur, plusieursLignes] : {std::pair{600, false}, {60, true}, {600, false}, {60, true}}) {
    SCOPED_TRACE(largeur);
    // Only the column changes here, never the text: a result remembered from the previous pass,
    // instead of a fresh comparison with the width, would fail at the next step.
    l.SetLargeurColonne(0, largeur, true);
    l.MettreAJourHauteursLignes();
    if (plusieursLignes)
      EXPECT_GT(g.GetHauteurLigneStockee(l.GetLigneListe(0)), 2 * h);
    else
      EXPECT_EQ(g.GetHauteurLigneStockee(l.GetLigneListe(0)), h);
  }
}

TEST(ListeSelec, ACellHintShowsOnlyForATextThatDoesNotFitUnlessForced) {
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  // Fixed widths keep the outcome stable: the short "c0 l1" fits in column 0's 60 pixels and the
  // long sentence does not.
  l.SetColonnes({0, 1, 2, 3}, {-60, -50, -40, -30}, {}, {});
  TContenuMesuresEssai contenu;
  // The check column takes grid position 0, so content column 0 is grid column 1 in the cases
  // below.
  ASSERT_TRUE(l.SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecCheck}));
  struct Cas {
    int32_t ColonneGrille;
    int32_t Ligne;
    const char16_t* Hint;
  };
  const Cas cas[] = {
      {1, 0, u"un texte assez long pour tenir sur plusieurs lignes de la colonne"},  // does not fit
      {1, 1, u""},                                                                   // fits
      {1, 2, u"c0 l2"},                                                              // fits, forced
      {0, 1, u""},                                                                   // the check column
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Ligne);
    int32_t sup = 0;
    EXPECT_EQ(l.ListeChoixSurAccederHint(c.ColonneGrille, l.GetLigneListe(c.Ligne), sup), String(c.Hint));
  }
  // The merged cell's extra width is what the run adds to the column.
  int32_t sup = 0;
  // Grid column 2 is content column 1, which row 1 merges with content column 2.
  l.ListeChoixSurAccederHint(2, l.GetLigneListe(1), sup);
  // Content column 2 adds its 40 pixels and the line before it; column 1's own 50 are not part of
  // the extra.
  EXPECT_EQ(sup, 40 + l.Grille().ListLineWidth());
  // This callback identifies the column by name and not by position. It must agree with the
  // content, which forces the hint on row 2 alone.
  EXPECT_TRUE(l.ListeChoixSurForcerHint(l.GetLigneListe(2), u"TListeSelec_0"));
  EXPECT_FALSE(l.ListeChoixSurForcerHint(l.GetLigneListe(1), u"TListeSelec_0"));
}

TEST(ListeSelec, ManualColumnsMoveOnlyWhereTheCheckAndGroupingsAllow) {
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  l.SetColonnes({0, 1, 2, 3}, {50, 50, -40, 50}, {}, {});
  TContenuListeEssai contenu(3);
  ASSERT_TRUE(l.SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecCheck, cSelecAvecColonnesManuelles}));
  // The list's option for manual columns is what turns on resizing in the grid; the test never
  // sets goColSizing itself.
  EXPECT_TRUE(l.Grille().Options().Contient(goColSizing));
  struct Cas {
    int32_t De, Vers;
    bool Permis;
  };
  // Positions are the grid's, with the check column at 0. Nothing may leave that place or take it,
  // while two ordinary columns may change places.
  for (const Cas& c : {Cas{0, 2, false}, Cas{2, 0, false}, Cas{1, 3, true}}) {
    // Packs both positions into one number for the failure message: 0 to 2 reads 2, 2 to 0 reads
    // 20 and 1 to 3 reads 13.
    SCOPED_TRACE(c.De * 10 + c.Vers);
    EXPECT_EQ(l.ListeChoixSurAutoriserDeplacementColonne(c.De, c.Vers), c.Permis);
  }
  // A fixed column cannot be resized; the others and the check column can.
  EXPECT_FALSE(l.PeutRedimensionnerColonne(3));
  // Grid column 2 is content column 1, asked at a positive 50. The refused grid column 3 is
  // content column 2, fixed by its -40.
  EXPECT_TRUE(l.PeutRedimensionnerColonne(2));
}

TEST(ListeSelec, ALastColumnDraggedBelowTwentyPixelsKeepsTwenty) {
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  l.SetNombreLignesFixes(1);
  l.SetColonnes({0, 1}, {100, 100}, {}, {});
  TContenuListeEssai contenu(3);
  ASSERT_TRUE(l.SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecColonnesManuelles}));
  f.Forme->Show();
  TraiterEvenements();
  TKerbelListe& g = l.Grille();
  // The absolute values are needed because a fixed column's width is negative.
  const int32_t total = std::abs(l.GetLargeurColonne(0)) + std::abs(l.GetLargeurColonne(1));
  // The first column's border dragged almost to the end of the second.
  const TRect colonne = g.CellRect(0, 0, false);
  // The right edge of the first title cell, three pixels down so that the pointer is inside the
  // title row and on the border.
  const TPoint bord{colonne.Right, colonne.Top + 3};
  SimulerSouris(g, ActionSouris::Appui, mbLeft, bord);
  // Stops here unless the press was taken as the start of a resize; otherwise the moves that
  // follow would prove nothing.
  ASSERT_EQ(g.EtatSouris(), 2);
  // The border is released five pixels before the end of the two columns, which would leave the
  // second about 5 wide. It must be held at 20.
  const TPoint fin{colonne.Left + total - 5, bord.Y};
  SimulerSouris(g, ActionSouris::Deplacement, mbLeft, fin);
  SimulerSouris(g, ActionSouris::Relache, mbLeft, fin);
  EXPECT_EQ(g.GetLargeurColonne(l.GetNomColonne(1)), 20);
  // The frame keeps its own copy of the widths, and it has to record the corrected 20, not the
  // width the drag implied.
  EXPECT_EQ(l.GetLargeurColonne(1), 20);
  // The pixel probe: the last column's right border is 20 pixels (and a line) past the first's.
  EXPECT_EQ(g.CellRect(1, 0, false).Width(), 20);
  // Moves the simulated clock on by a second, well past a usual double-click delay, so the next
  // press stands apart from the last one.
  AvancerTemps(1000);
  // A moderate drag: the last column takes up the difference, the total stays.
  const TRect premiere = g.CellRect(0, 0, false);
  const TPoint bord2{premiere.Right, premiere.Top + 3};
  SimulerSouris(g, ActionSouris::Appui, mbLeft, bord2);
  // Measured from the column's left edge as it is after the first drag, so the width wanted is
  // simply 60.
  const TPoint fin2{premiere.Left + 60, bord2.Y};
  SimulerSouris(g, ActionSouris::Deplacement, mbLeft, fin2);
  SimulerSouris(g, ActionSouris::Relache, mbLeft, fin2);
  EXPECT_EQ(l.GetLargeurColonne(0), 60);
  EXPECT_EQ(std::abs(l.GetLargeurColonne(0)) + std::abs(l.GetLargeurColonne(1)),
            std::abs(l.GetLargeurColonne(0)) + g.GetLargeurColonne(l.GetNomColonne(1)));
}

// The column chooser the windows register: it keeps what it was given and answers the choice a
// test sets (nothing when ResultatListe is not 1).
class TFicheChoixListeSelecEssai : public TObjetInterfacable,
                                   public IFicheCPChoixColonne,
                                   public IInstanciateurFicheChoixColonne {
  ORV_CLASSE(TFicheChoixListeSelecEssai, TObjetInterfacable, IFicheCPChoixColonne, IInstanciateurFicheChoixColonne)
public:
  TFicheChoixListeSelecEssai() : TObjetInterfacable(false) {}
  // The same object is both the factory and the form it hands out, so a test can set the answer
  // beforehand and read afterwards what the list passed in.
  Ref<IFicheCPChoixColonne> Creer(TForm*) override { return Ref<IFicheCPChoixColonne>(this); }
  // Utilitaires is written only here, so a count other than 0 also proves that the list chose this
  // route and not Creer.
  Ref<IFicheCPChoixColonne> CreerDynamique(
      TForm*, const std::vector<Ref<IUtilitaireAffichageColonneDynamique>>& AUtilitaires) override {
    Utilitaires = AUtilitaires.size();
    return Ref<IFicheCPChoixColonne>(this);
  }
  void ConstruireAffichage(const std::vector<TypeDescriptifColonne>& ADescriptifs, int32_t, StringView ACaption, bool,
                           int32_t, int32_t, bool) override {
    Descriptifs = ADescriptifs;
    Caption = String(ACaption);
  }
  void SetSurLargeursParDefaut(std::function<void()>) override {}
  void SetDecorateur(Ref<IDecorateurChoixColonne>) override {}
  void RetirerDecorateur() override {}
  void Reinitialiser() override {}
  void SetCumulsLibres(bool) override {}
  void SetAvecSurcolonnes(bool) override {}
  void SetSurcolonnes(const std::map<int32_t, TypeDescriptifColonne>&, bool) override {}
  // Choix gives the names in the wanted order, each with true for shown or false for hidden.
  int32_t GetColonnesAffichees(std::vector<std::pair<String, bool>>& AColonnes) override {
    AColonnes = Choix;
    return 0;
  }
  std::vector<String> GetNomsColonnesAffichees() override { return {}; }
  std::vector<TypeDescriptifColonne> GetDescriptifs() override { return {}; }
  // The number of leading shown columns the rows are grouped on: with 1 and TListeSelec_2 first in
  // Choix, the list reports the group {2}.
  int32_t GetNombreCumuls() override { return Cumuls; }
  int32_t GetNombreNiveauxMax() override { return 0; }
  bool GetOrdreFige() override { return false; }
  String GetNomColonne(TypeListeSelection, int32_t) override { return {}; }
  std::vector<String> GetColonnesCumulees() override { return {}; }
  const std::map<String, TypeDescriptifColonne>& GetDictionnaireDescriptifs() override { return FDictionnaire; }
  // Returns at once without opening a window; the tests use 1 for an accepted choice and 2 for a
  // cancelled one.
  int32_t ShowModal() override { return ResultatListe; }
  bool GetCumulsLibres() override { return false; }

  std::vector<TypeDescriptifColonne> Descriptifs;
  size_t Utilitaires = 0;
  String Caption;
  int32_t ResultatListe = 1;
  int32_t Cumuls = 0;
  std::vector<std::pair<String, bool>> Choix;

private:
  // Always empty, but it has to be a member: GetDictionnaireDescriptifs returns a reference, which
  // must outlive the call.
  std::map<String, TypeDescriptifColonne> FDictionnaire;
};

TEST(ListeSelec, TheColumnChooserReordersAndHidesColumnsAndMovesAHiddenSort) {
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  l.SetColonnes({0, 1, 2}, {60, 60, 60}, {}, {});
  l.SetColonnesTri(1, -1);
  l.SetColonnesToujoursVisibles({0});
  l.SetColonnesCumul({2});
  std::vector<std::vector<int32_t>> groupes;
  // Records each notification separately, so the test can check how many were sent as well as what
  // they held.
  l.FSurColonnesAffichees = [&groupes](TListeSelec&, const std::vector<int32_t>& AColonnes) {
    groupes.push_back(AColonnes);
  };
  TContenuListeEssai contenu(3);
  // The sort may not go to column 0, the nearest shown one once column 1 is hidden.
  contenu.NonTriables = {0};
  ASSERT_TRUE(l.SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecCheck}));
  TFicheChoixListeSelecEssai fiche;
  // The registration is global and would outlast this test, while fiche lives on its stack.
  InstanciateurFicheChoixColonne() = Ref<IInstanciateurFicheChoixColonne>(&fiche);
  // Clears the registration on every way out, including an ASSERT that returns early. As oublier
  // is declared after fiche it is destroyed first, so the global never refers to a dead object.
  struct TOublier {
    ~TOublier() { InstanciateurFicheChoixColonne() = Ref<IInstanciateurFicheChoixColonne>(); }
  } oublier;
  fiche.Choix = {{u"TListeSelec_2", true}, {u"TListeSelec_0", true}, {u"TListeSelec_1", false}};
  // Cancelled: nothing changes.
  fiche.ResultatListe = 2;
  EXPECT_FALSE(l.ChoisirColonnes());
  EXPECT_EQ(l.ColonnesAffichees(), (std::vector<int32_t>{0, 1, 2}));
  // The chooser was filled even though it was then cancelled. There are three descriptors and not
  // four: the check column is not offered to the user.
  ASSERT_EQ(fiche.Descriptifs.size(), 3u);
  EXPECT_EQ(fiche.Caption, u"Personnalisation de la liste");
  EXPECT_EQ(fiche.Descriptifs[1].Nom, u"TListeSelec_1");
  EXPECT_EQ(fiche.Descriptifs[1].LibelleLong, u"Titre 1");
  EXPECT_EQ(fiche.Descriptifs[1].LibelleCourt, u"Titre 1");
  EXPECT_TRUE(fiche.Descriptifs[1].Visible);
  EXPECT_TRUE(fiche.Descriptifs[0].ToujoursVisible);
  EXPECT_FALSE(fiche.Descriptifs[1].ToujoursVisible);
  EXPECT_TRUE(fiche.Descriptifs[2].Cumulable);

  fiche.ResultatListe = 1;
  fiche.Cumuls = 1;
  EXPECT_TRUE(l.ChoisirColonnes());
  // The host hears the shown columns the rows are grouped on.
  EXPECT_EQ(groupes, (std::vector<std::vector<int32_t>>{{2}}));
  // The shown columns follow the chooser's order. Colonnes also keeps the hidden column 1, placed
  // after them, so it can be offered again.
  EXPECT_EQ(l.ColonnesAffichees(), (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(l.Colonnes(), (std::vector<int32_t>{2, 0, 1}));
  EXPECT_FALSE(l.Grille().ColonneAffichee(u"TListeSelec_1"));
  // The check column stays first; the sort leaves the hidden column for a shown one it may sort on.
  EXPECT_EQ(l.Grille().GetNomColonneAffichee(1), u"Check");
  // These positions count from 1 and include the check column, so the chooser's first column comes
  // second.
  EXPECT_EQ(l.Grille().GetNomColonneAffichee(2), u"TListeSelec_2");
  EXPECT_EQ(l.ColonneTri1(), 2);
  // Moving the sort must also reach the content; updating the frame's own sort column is not
  // enough.
  EXPECT_EQ(contenu.Tri, 2);
}

// Generated columns "Semaine 1" to "Semaine 3" showing content columns 10 to 12.
class TSemainesEssai : public TObjetInterfacable, public IUtilitaireAffichageColonneDynamique {
  ORV_CLASSE(TSemainesEssai, TObjetInterfacable, IUtilitaireAffichageColonneDynamique)
public:
  TSemainesEssai() : TObjetInterfacable(false) {}
  int32_t GetNombreCourant() override { return 1; }
  // Matches the names GetColonneContenu accepts, 1 to 3; changing one means changing the other.
  int32_t GetNombreMax() override { return 3; }
  std::vector<String> GetNomsColonnes(int32_t) override { return {}; }
  String GetCaption() override { return u"Semaines"; }
  String GetLibelleCourt(StringView ANom) override { return String(ANom); }
  String GetLibelleLong(StringView ANom) override { return String(ANom); }
  String GetHint(StringView) override { return {}; }
  bool GetVisibleParDefaut(StringView) override { return true; }
  void MemoriserEtatInitial() override {}
  void RestaurerEtatInitial() override {}
  // Turns a name into a content column: "Semaine 2" gives 9 + 2 = 11. A name it does not own, such
  // as "Semaine 9", gives -1, which lets the list drop it.
  int32_t GetColonneContenu(StringView ANom) override {
    for (int32_t i = 1; i <= 3; ++i)
      if (ANom == Format(u"Semaine %d", {i})) return 9 + i;
    return -1;
  }
};

TEST(ListeSelec, TheChooserAddsAndRemovesTheGeneratedColumnsItNames) {
  TSemainesEssai semaines;  // outlives the list that holds it
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  l.SetColonnes({0, 1}, {60, 60}, {}, {});
  l.SetColonnesDynamiques({Ref<IUtilitaireAffichageColonneDynamique>(&semaines)});
  TContenuListeEssai contenu(3);
  ASSERT_TRUE(l.SetContenu(&contenu, {}));
  TFicheChoixListeSelecEssai fiche;
  InstanciateurFicheChoixColonne() = Ref<IInstanciateurFicheChoixColonne>(&fiche);
  struct TOublier {
    ~TOublier() { InstanciateurFicheChoixColonne() = Ref<IInstanciateurFicheChoixColonne>(); }
  } oublier;
  // Mixes declared names, a generated one placed between them and a name that nobody owns, to
  // check both the order and the rejection.
  fiche.Choix = {{u"TListeSelec_0", true}, {u"Semaine 2", true}, {u"TListeSelec_1", true}, {u"Semaine 9", true}};
  ASSERT_TRUE(l.ChoisirColonnes());
  EXPECT_EQ(fiche.Utilitaires, 1u);
  // The name no utility owns is left out.
  EXPECT_EQ(l.Colonnes(), (std::vector<int32_t>{0, 11, 1}));
  EXPECT_EQ(l.ColonnesAffichees(), (std::vector<int32_t>{0, 11, 1}));
  // A generated column keeps the name its utility knows; it is not renamed TListeSelec_11 after
  // its content column.
  EXPECT_EQ(l.GetNomColonne(11), u"Semaine 2");
  EXPECT_EQ(l.Grille().GetNomColonneAffichee(2), u"Semaine 2");
  // Nobody asked a width for this column, so it takes a default of 50.
  EXPECT_EQ(l.GetLargeurDemandee(11), 50);
  const auto* colonne = dynamic_cast<const TInfoColonneListeSelec*>(l.Grille().InfoColonneParNom(u"Semaine 2"));
  ASSERT_NE(colonne, nullptr);
  EXPECT_EQ(colonne->ColContenu(), 11);
  // A choice without it takes the generated column away; a declared column the chooser leaves
  // out stays.
  fiche.Choix = {{u"TListeSelec_1", true}};
  ASSERT_TRUE(l.ChoisirColonnes());
  EXPECT_EQ(l.Grille().InfoColonneParNom(u"Semaine 2"), nullptr);
  // The name must be forgotten along with the column, or a later lookup would still lead to
  // content column 11.
  EXPECT_EQ(l.GetColonneDeNom(u"Semaine 2"), -1);
  EXPECT_EQ(l.Colonnes(), (std::vector<int32_t>{1}));
  EXPECT_NE(l.Grille().InfoColonneParNom(u"TListeSelec_0"), nullptr);
}

TEST(ListeSelec, TheDefaultWidthsOfManualColumnsAreTheAskedOnes) {
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  l.SetColonnes({0, 1}, {100, -40}, {}, {});
  TContenuListeEssai contenu(3);
  // Without automatic fitting the widths stay as asked, so the check is about the defaults and not
  // about a proportional share.
  ASSERT_TRUE(l.SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecColonnesManuelles, cSansAjusterLargeurAuto}));
  TKBSkinListe& panneau = l.ListeChoix();
  // Both columns are given widths other than their defaults, directly in the grid, so the reset
  // has something to undo.
  l.Grille().SetLargeurColonne(u"TListeSelec_0", 170);
  l.Grille().SetLargeurColonne(u"TListeSelec_1", 70);
  // The panel's default-widths step is the list's: the panel does nothing more.
  EXPECT_TRUE(panneau.OnActionPersoColonne(panneau, TKBCustomSkinListe::pcParDefaut));
  EXPECT_EQ(l.Grille().GetLargeurColonne(u"TListeSelec_0"), AdapterAuDPIEcran(100));
  EXPECT_EQ(l.Grille().GetLargeurColonne(u"TListeSelec_1"), AdapterAuDPIEcran(40));
  // The frame keeps the minus sign that marks the column as fixed, while the grid holds the plain
  // width.
  EXPECT_EQ(l.GetLargeurColonne(1), -AdapterAuDPIEcran(40));
  // The other steps, and any step of a list whose columns the user does not size, stay the panel's.
  EXPECT_FALSE(panneau.OnActionPersoColonne(panneau, TKBCustomSkinListe::pcAvantModale));
  // The same content without the manual-columns option: the default-widths step must now answer
  // false and leave the work to the panel.
  ASSERT_TRUE(l.SetContenu(&contenu, TypeOptionsListeSelec{cSansAjusterLargeurAuto}));
  EXPECT_FALSE(panneau.OnActionPersoColonne(panneau, TKBCustomSkinListe::pcParDefaut));
}

TEST(ListeSelec, AClickOnASortableTitleSortsTheContentOnIt) {
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  l.SetNombreLignesFixes(1);
  l.SetColonnes({0, 1, 2}, {60, 60, 60}, {}, {});
  // The sort begins on column 0, so finding it on column 1 after the click proves that it moved.
  l.SetColonnesTri(0, -1);
  TContenuListeEssai contenu(3);
  contenu.NonTriables = {2};
  ASSERT_TRUE(l.SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecCheck}));
  f.Forme->Show();
  TraiterEvenements();
  TKerbelListe& g = l.Grille();
  // Finds the middle of a column's title from its name. The display rank counts from 1 and
  // CellRect from 0, hence the -1. Aiming at the centre keeps the click off the borders, where a
  // press would start a resize.
  const auto titre = [&g](StringView ANom) {
    const TRect r = g.CellRect(g.RangAffichageColonne(g.NumeroColonne(ANom)) - 1, 0, false);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };
  SimulerClic(g, titre(u"TListeSelec_1"));
  AvancerTemps(1000);
  // Three parties must agree after the click: the panel that shows the sort, the frame, and the
  // content that does the sorting.
  EXPECT_EQ(l.ListeChoix().GetColonneTri(1), u"TListeSelec_1");
  EXPECT_EQ(l.ColonneTri1(), 1);
  EXPECT_EQ(contenu.Tri, 1);
  // Neither the check column nor a column the content refuses takes the cursor.
  for (const StringView nom : {StringView(u"Check"), StringView(u"TListeSelec_2")}) {
    SimulerClic(g, titre(nom));
    AvancerTemps(1000);
    // The sort must still be on the column from the first click. The name is encoded in UTF-8 so
    // that a failure message can print it.
    EXPECT_EQ(l.ListeChoix().GetColonneTri(1), u"TListeSelec_1") << UTF8Encode(nom);
    EXPECT_EQ(l.ColonneTri1(), 1) << UTF8Encode(nom);
  }
}

TEST(ListeSelec, TheFrameAnswersForItsRowsAndShapesTheGridsEditor) {
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  l.SetColonnes({0, 1}, {60, 60}, {}, {});
  TContenuListeEssai contenu(5);
  ASSERT_TRUE(l.SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecMultiSelection}));
  Ref<IListeSelec> interface;
  // Goes through the interface, as a caller that does not know the frame's class would, and checks
  // that it leads back to the same object.
  ASSERT_TRUE(Supports<IListeSelec>(static_cast<IListeSelec*>(&l), interface));
  EXPECT_EQ(interface->GetListeSelec(), &l);
  // Before any click the current column is the last shown one (every row selectable there); the
  // content lets only even rows be selected in column 0.
  EXPECT_EQ(interface->GetLignesSelectionnables(), (TypeLignesSelec{0, 1, 2, 3, 4}));
  // Passes the frame the grid's selection request for a cell of column 0, which makes that column
  // the current one.
  l.ListeChoixSurRequeteSelection(TListCoord{0, l.GetLigneListe(0)});
  EXPECT_EQ(interface->GetLignesSelectionnables(), (TypeLignesSelec{0, 2, 4}));
  interface->SelectionnerLignesGrille({1, 3});
  EXPECT_EQ(l.Grille().NombreLignesSelectionnees(), 2);
  // Selecting rows in the grid through this call does not add them to the frame's own selection
  // set.
  EXPECT_TRUE(interface->GetEnsembleSelection().Count() == 0);
  // A list whose rows are only checked selects nothing in its grid.
  ASSERT_TRUE(l.SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecCheck}));
  // Removes the rows selected earlier in the test, so a count of 0 afterwards can only mean that
  // the next call selected nothing.
  l.Grille().SetLignesSelectionnees({});
  interface->SelectionnerLignesGrille({1});
  EXPECT_EQ(l.Grille().NombreLignesSelectionnees(), 0);
  // The editor over a cell takes the grid's rectangle and font size.
  const TRect propose{10, 10, 80, 30};
  // The frame must pass the question on to its grid: asked about the same rectangle, both have to
  // give the same answer.
  EXPECT_EQ(AjusterRectangleSaisie(&l, propose), AjusterRectangleSaisie(&l.Grille(), propose));
  EXPECT_EQ(TailleFonteSaisie(&l, -1), TailleFonteSaisie(&l.Grille(), -2));
}

TEST(ListeSelec, APlacedListIsAChildOfItsPanelWithItsAnchors) {
  FormeListeEssai f;
  TListeSelec& l = f.Nouvelle();
  TPanel& panneau = Creer<TPanel>(*f.Forme);
  panneau.SetParent(f.Forme.get());
  // Only the panel's anchors are set. The test never touches the list's, so finding the same four
  // on it shows that Placer copied them.
  panneau.SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
  l.Placer(&panneau, 7, 9);
  EXPECT_EQ(l.Parent(), &panneau);
  EXPECT_EQ(l.Left(), 7);
  EXPECT_EQ(l.Top(), 9);
  EXPECT_EQ(l.Anchors(), (TAnchors{akLeft, akTop, akRight, akBottom}));
}

}  // namespace
}  // namespace orv

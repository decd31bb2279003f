// The list panel around a change of sort (the owner re-orders its rows, the
// panel keeps the user's selection and the rows' heights), the sort menu of
// a two-level list, the column layout read back from a store, and the
// personalisation dialog through its registered factory.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PersistanceColonnesEssai.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/essais/AttenteMenu.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/menus/KBPopupMenu.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// A panel over the columns A, B, C and D and ten articles whose model does
// not follow the selection; the owner's sort reverses the rows.
struct PanneauTri {
  PanneauTri() : Forme(std::make_unique<TForm>(nullptr)) {
    DeclarerRessourcesDessin();
    DeclarerPictogrammes();
    ChargerPolicePikt();
    Cache = Creer<TGestionCacheImages>(true);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IGestionCacheImages::IID}, Ref<IInterface>(static_cast<IGestionCacheImages*>(Cache.get())));
    Forme->SetBounds(10, 10, 600, 400);
    Panneau = CreerSkinListe<TKBSkinListe>(Forme.get());
    Panneau->SetParent(Forme.get());
    Panneau->SetBounds(0, 0, 500, 300);
    TKerbelListe& l = Panneau->Liste();
    // Eleven rows are the title row and the ten articles, so before a sort article n is on row n.
    l.SetDimensions(1, 11, false);
    for (const char16_t* nom : {u"A", u"B", u"C", u"D"})
      l.AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(nom, 60));
    Modele = Creer<TInterfaceurListeEssai>(true, 10, nullptr);
    Modele->Suivre = false;
    l.SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
    // Each call turns Sens over and sorts on Sens times the article number. The first call gives
    // the keys -1 to -10, which put article 10 on row 1, and the second restores the first order.
    // The direction of the cursor is not consulted, so a test must count the calls to know the
    // order of the rows.
    Panneau->SurTrierColonnes = [this](TKBCustomSkinListe&, const TKBCustomSkinListe::TypeTrisChanges& AChanges) {
      Changements.emplace_back(AChanges.Elements().begin(), AChanges.Elements().end());
      Sens = -Sens;
      std::vector<int32_t> clefs;
      for (int32_t a = 1; a <= 10; ++a) clefs.push_back(Sens * a);
      Modele->TrierSur(clefs);
      // Runs inside the handler, after the rows have moved but before the panel gets control back,
      // so a test can stand in for an owner that changes the selection itself.
      if (AvantRetour) AvantRetour();
    };
  }
  ~PanneauTri() {
    // The panel is deleted by hand while the form that owns it still exists and before the picture
    // cache is taken out of the dictionary.
    delete Panneau;
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  }
  TKerbelListe& L() { return Panneau->Liste(); }
  // The articles come in the order of the selected rows, not of their numbers, so a test that
  // expects {5, 2} also checks which of the two is higher in the list.
  std::vector<uint32_t> ArticlesSelectionnes() {
    std::vector<uint32_t> articles;
    for (uint32_t ligne : L().Selection().Elements()) articles.push_back(Modele->ArticleDeLigne(int32_t(ligne)));
    return articles;
  }
  std::vector<String> Affichees() {
    std::vector<String> noms;
    for (const TAbstractInfoColonne* c : L().ColonnesAffichees()) noms.push_back(c->Nom);
    return noms;
  }

  std::unique_ptr<TForm> Forme;
  Ref<TGestionCacheImages> Cache;
  TKBSkinListe* Panneau = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
  int32_t Sens = 1;
  // One entry for each call of the handler, holding the sort levels that the call reported as
  // changed.
  std::vector<std::vector<int32_t>> Changements;
  std::function<void()> AvantRetour;  // the owner's own work after its sort
};

TEST(TriListe, TheSelectionAndTheHeightsFollowTheirArticlesAcrossASort) {
  PanneauTri p;
  TKerbelListe& l = p.L();
  p.Panneau->SetNombreTris(1);
  // Rows 2 and 5 hold articles 2 and 5. Once reversed, article n is on row 11 - n, so they go to
  // rows 9 and 6 and are read back as {5, 2}.
  l.SetLignesSelectionnees({2, 5});
  l.SetHauteurLigne(3, 40);  // article 3
  p.Panneau->AppliquerTri(p.Panneau->GetCurseurTri(1), 2, -1);
  ASSERT_EQ(p.Changements, (std::vector<std::vector<int32_t>>{{1}}));
  EXPECT_EQ(p.Modele->ArticleDeLigne(1), 10u);  // reversed
  EXPECT_EQ(p.ArticlesSelectionnes(), (std::vector<uint32_t>{5, 2}));
  EXPECT_EQ(l.GetHauteurLigneStockee(8), 40);  // article 3's new row
  // The height has to leave the old row as well as reach the new one: row 3 now shows article 8,
  // which never had a height of its own.
  EXPECT_EQ(l.GetHauteurLigneStockee(3), l.DefaultRowHeight());
  // The low byte of the sort state belongs to level 1, and 0xFF is -1 as a signed byte, the
  // direction passed to AppliquerTri.
  EXPECT_EQ(p.Modele->GetEtatTri() & 0xFF, 0xFF);  // descending written for level 1
  EXPECT_EQ(p.Panneau->GetCurseurTri(1).NumeroColonne(), 2);
  // Back: the same articles on their first rows.
  p.Panneau->AppliquerTri(p.Panneau->GetCurseurTri(1), 2, 1);
  EXPECT_EQ(p.ArticlesSelectionnes(), (std::vector<uint32_t>{2, 5}));
  EXPECT_EQ(l.GetHauteurLigneStockee(3), 40);
  // An owner that chooses its own selection keeps it.
  p.AvantRetour = [&] { l.SetLignesSelectionnees({1}); };
  // This third sort reverses the rows again, so the row 1 chosen inside the handler is article 10.
  // Articles 2 and 5 coming back would mean that the panel had overwritten the owner's choice.
  p.Panneau->AppliquerTri(p.Panneau->GetCurseurTri(1), 2, -1);
  EXPECT_EQ(p.ArticlesSelectionnes(), (std::vector<uint32_t>{10}));
}

// The mark of the second sort, alone on column B, can be seen on the title's ground: the middle of
// its box (its fill) stands out.
TEST(TriListe, TheSecondSortsMarkShowsOnTheTitle) {
  PanneauTri p;
  p.Panneau->SetNombreTris(2);
  // Level 1 is left without a column, so the mark looked for below can only be that of level 2.
  p.Panneau->GetCurseurTri(2).Placer(2, 1);
  p.Forme->Show();
  TraiterEvenements();
  const std::unique_ptr<TBitmap> image = CaptureControle(p.L());
  const TColor cadre = p.L().GetCouleurSurbrillance();
  // The box starts inside out, so the first matching pixel sets its four sides: a match at (70,
  // 12) gives {70, 12, 70, 12}, with right and bottom inclusive here. Without a match Right stays
  // at -1, which the assertion after the loop detects.
  TRect boite{image->Width(), image->Height(), -1, -1};
  for (int y = 0; y < 30 && y < image->Height(); ++y)
    for (int x = 0; x < image->Width(); ++x)
      if (image->Canvas().Pixels(x, y) == cadre)
        boite =
            TRect{std::min(boite.Left, x), std::min(boite.Top, y), std::max(boite.Right, x), std::max(boite.Bottom, y)};
  ASSERT_GE(boite.Right, boite.Left) << "no sort mark drawn";
  // The frame colour gives the extent of the mark, and the middle of that extent falls in its
  // fill, whose contrast with the title's ground is what is measured.
  const TColor milieu = image->Canvas().Pixels((boite.Left + boite.Right) / 2, (boite.Top + boite.Bottom) / 2);
  EXPECT_GE(GetRapportContraste(milieu, p.L().CouleurFondTitre()), kContrasteTexteLisible);
}

// Without the focus, the selection stands apart from every kind of row and keeps its text readable,
// in both themes.
TEST(TriListe, AnUnfocusedSelectionStandsApartFromTheRowsInBothThemes) {
  // PanneauTri does not save the theme as it is built, so the test keeps it here and puts it back
  // at the end.
  const bool avant = OptionsLibrairies().GestionThemesVCL.ModeSombre;
  for (const bool sombre : {false, true}) {
    // The theme is set before the panel is built, and a new panel is made for each theme, so no
    // colour or picture is carried over from the other one.
    OptionsLibrairies().GestionThemesVCL.ModeSombre = sombre;
    PanneauTri p;
    p.L().AppliquerJeuCouleurs(JeuxCouleurs()[0]);
    const TColor selection = p.L().CouleurSelectionCourante();
    // The form is never shown, so the list cannot have the focus. The selection must then differ
    // from the colour of a focused one, or the contrasts below would be measured on the wrong
    // colour.
    EXPECT_NE(selection, GetCouleurSelection()) << "the list does not have the focus";
    // The four states cross the two alternating grounds with editable and not editable cells, so
    // the selection is compared with each ground a row can have here.
    for (const TListZiZDrawState etat :
         {TListZiZDrawState{gdAlternate1, gdNotEditable}, TListZiZDrawState{gdAlternate2, gdNotEditable},
          TListZiZDrawState{gdAlternate1}, TListZiZDrawState{gdAlternate2}})
      EXPECT_GE(GetRapportContraste(selection, p.L().CouleurFondCellule(etat)), 1.4) << (sombre ? "dark" : "light");
    EXPECT_GE(GetRapportContraste(p.L().CouleurTexteCellule({gdSelected}, clNone), selection), kContrasteTexteLisible)
        << (sombre ? "dark" : "light");
  }
  OptionsLibrairies().GestionThemesVCL.ModeSombre = avant;
}

TEST(TriListe, WithoutSortLevelsTheCursorOnlyStoresItsColumn) {
  PanneauTri p;
  // Read before the call, so the check below shows that the state was left alone whatever its
  // first value was.
  const uint16_t etat = p.Modele->GetEtatTri();
  TCurseurTri& c = p.Panneau->GetCurseurTri(1);
  // SetNombreTris was not called, so the cursor exists but no sort level is in use. The column and
  // direction are kept, while the handler, the model's state and the rows stay untouched.
  p.Panneau->AppliquerTri(c, 3, -1);
  EXPECT_EQ(c.NumeroColonne(), 3);
  EXPECT_EQ(c.SensTri(), -1);
  EXPECT_TRUE(p.Changements.empty());
  EXPECT_EQ(p.Modele->GetEtatTri(), etat);
  EXPECT_EQ(p.Modele->ArticleDeLigne(1), 1u);
}

TEST(TriListe, TheSortMenuSwapsTheTwoSortsOrDoesNothing) {
  PanneauTri p;
  p.Panneau->SetNombreTris(2);
  // Sort 1 is on column 1 and sort 2 on column 2, both ascending; the choices below start from
  // this state.
  p.Panneau->GetCurseurTri(1).Placer(1, 1);
  p.Panneau->GetCurseurTri(2).Placer(2, 1);
  p.Panneau->ConstruireMenuTri();
  ASSERT_NE(p.Panneau->MenuTri(), nullptr);
  TMenuItem& items = p.Panneau->MenuTri()->Items();
  ASSERT_EQ(items.Count(), 4);
  // The tag holds the whole choice: its absolute value is the sort level and its sign the
  // direction, so -2 is sort 2 descending.
  const std::pair<const char16_t*, int> attendus[] = {
      {u"Tri 1 croissant", 1}, {u"Tri 1 décroissant", -1}, {u"Tri 2 croissant", 2}, {u"Tri 2 décroissant", -2}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(items.Items(i)->Caption(), attendus[i].first);
    EXPECT_EQ(items.Items(i)->Tag(), attendus[i].second);
    EXPECT_TRUE(items.Items(i)->HasBitmap());
  }
  // The click handler is called directly with the item as its sender, so the menu never has to
  // open and no event loop is needed.
  const auto choisir = [&](int AIndex) { items.Items(AIndex)->OnClick(*items.Items(AIndex)); };
  // The item the cursor already matches: nothing.
  p.Panneau->SetColonneMenuTri(1);
  choisir(0);
  EXPECT_TRUE(p.Changements.empty());
  // Sort 1 descending on the column of sort 2: the two swap, both reported.
  p.Panneau->SetColonneMenuTri(2);
  // Sort 1 takes column 2, which sort 2 held, so sort 2 receives column 1 in exchange and the two
  // never share a column. The handler is called once for both changes, hence a single entry {1,
  // 2}.
  choisir(1);
  ASSERT_EQ(p.Changements, (std::vector<std::vector<int32_t>>{{1, 2}}));
  EXPECT_EQ(p.Panneau->GetCurseurTri(1).NumeroColonne(), 2);
  EXPECT_EQ(p.Panneau->GetCurseurTri(1).SensTri(), -1);
  EXPECT_EQ(p.Panneau->GetCurseurTri(2).NumeroColonne(), 1);
}

TEST(TriListe, ALoadedLayoutOrdersShowsAndSortsTheColumns) {
  PanneauTri p;
  TKerbelListe& l = p.L();
  // Levels unlike the defaults are set first, so that a refused load can be seen to leave them and
  // an accepted one to replace them.
  p.Panneau->SetNombreNiveaux(3);
  p.Panneau->SetNiveauCourant(2);
  // A store knowing none of the columns: False, the levels stay.
  auto etranger = Creer<TPersistanceColonnesEssai>(true, nullptr);
  // The store is not empty, but its one key names a column that the list does not have, and that
  // is what makes the load return False.
  etranger->Valeurs[u"Colonne_X.Rang"] = 1;
  EXPECT_FALSE(p.Panneau->ChargerColonnes(*etranger, 255));
  EXPECT_EQ(p.Panneau->GetNombreNiveaux(), 3);
  EXPECT_EQ(p.Panneau->NiveauCourant(), 2);

  auto sauve = Creer<TPersistanceColonnesEssai>(true, nullptr);
  // The ranks give B, C, A, D, and D is hidden, which leaves B, C, A on show. The direction is
  // stored as a byte, so 255 is read back as -1, descending.
  sauve->Valeurs = {{u"Colonne_A.Rang", 3},     {u"Colonne_B.Rang", 1},    {u"Colonne_C.Rang", 2},
                    {u"Colonne_D.Rang", 4},     {u"Colonne_D.Visible", 0}, {u"Colonne_C.Tri", 1},
                    {u"Colonne_C.SensTri", 255}};
  int declenchements = 0;
  // This counter replaces the fixture's handler. It must stay at 0 through the load, yet still be
  // set afterwards.
  p.Panneau->SurTrierColonnes = [&](TKBCustomSkinListe&, const TKBCustomSkinListe::TypeTrisChanges&) {
    ++declenchements;
  };
  EXPECT_TRUE(p.Panneau->ChargerColonnes(*sauve, 255));
  EXPECT_EQ(p.Affichees(), (std::vector<String>{u"B", u"C", u"A"}));
  EXPECT_EQ(p.Panneau->GetNombreTris(), 1);
  EXPECT_EQ(p.Panneau->GetColonneTri(1), u"C");
  EXPECT_EQ(p.Panneau->GetCurseurTri(1).SensTri(), -1);
  EXPECT_EQ(p.Modele->GetEtatTri() & 0xFF, 0xFF);
  EXPECT_EQ(declenchements, 0);              // placing the cursors sorts nothing
  ASSERT_TRUE(p.Panneau->SurTrierColonnes);  // and the owner's handler is back
  // No level keys: no levels, and no level left above them.
  EXPECT_EQ(p.Panneau->GetNombreNiveaux(), 0);
  EXPECT_EQ(p.Panneau->NiveauCourant(), 0);
  // The view must start again at the first cell that is not fixed, since a scroll position from
  // the former layout would point at other columns.
  EXPECT_EQ(l.TopLeft(), (TListCoord{l.FixedCols(), l.FixedRows()}));
  // Levels read back; a current level above them is brought within.
  sauve->Valeurs[u"NombreNiveaux"] = 3;
  // A current level of 7 is more than the 3 levels read with it, so the load brings it down to 3.
  sauve->Valeurs[u"NiveauCourant"] = 7;
  ASSERT_TRUE(p.Panneau->ChargerColonnes(*sauve, TKerbelListe::kSauverNiveaux));
  EXPECT_EQ(p.Panneau->GetNombreNiveaux(), 3);
  EXPECT_EQ(p.Panneau->NiveauCourant(), 3);
}

TEST(TriListe, WidthsAreReadAtTheControlsResolutionOnlyWhenTheUserSizesColumns) {
  PanneauTri p;
  TKerbelListe& l = p.L();
  // The stored width was taken at 96 dots per inch and the panel is at 144, so 100 pixels become
  // 100 x 144 / 96 = 150. The width in millimetres does not depend on the screen and is read as it
  // is.
  p.Panneau->SetDpiControle(144);
  auto sauve = Creer<TPersistanceColonnesEssai>(true, nullptr);
  sauve->Valeurs = {{u"DPIMemorise", 96}, {u"Colonne_B.TailleEnPX", 100}, {u"Colonne_B.TailleEnMM", 250}};
  TListOptions options = l.Options();
  // The options are changed in a local copy, so they reach the list only through SetOptions.
  options.Exclure(goColSizing);
  l.SetOptions(options);
  TAbstractInfoColonne* b = l.InfoColonneParNom(u"B");
  const int32_t avant = b->Largeur;
  // The load succeeds because the store knows column B, although its width is not applied. The
  // return value therefore does not tell whether a width was taken.
  ASSERT_TRUE(p.Panneau->ChargerColonnes(*sauve, TKerbelListe::kSauverLargeur));
  EXPECT_EQ(b->Largeur, avant);
  EXPECT_FALSE(b->FLargeurLuePersistance);
  options.Inclure(goColSizing);
  l.SetOptions(options);
  ASSERT_TRUE(p.Panneau->ChargerColonnes(*sauve, TKerbelListe::kSauverLargeur));
  EXPECT_EQ(b->Largeur, 150);
  EXPECT_EQ(b->LargeurMM, 250);
  EXPECT_TRUE(b->FLargeurLuePersistance);
}

// A dialog that logs what it is given and answers as a test says.
class TFicheChoixEssai : public TObjetInterfacable, public IFicheCPChoixColonne {
  ORV_CLASSE(TFicheChoixEssai, TObjetInterfacable, IFicheCPChoixColonne)
public:
  TFicheChoixEssai() : TObjetInterfacable(true) {}
  void ConstruireAffichage(const std::vector<TypeDescriptifColonne>& ADescriptifs, int32_t, StringView ACaption, bool,
                           int32_t ANombreCumuls, int32_t, bool) override {
    // The descriptors and the caption are copied, so the test can read them after the call that
    // passed them has ended.
    Descriptifs = ADescriptifs;
    Caption = String(ACaption);
    Cumuls = ANombreCumuls;
  }
  // The action is kept and not run, so the test can trigger it later as if the user had pressed
  // the button.
  void SetSurLargeursParDefaut(std::function<void()> AAction) override { ParDefaut = std::move(AAction); }
  void SetDecorateur(Ref<IDecorateurChoixColonne>) override {}
  void RetirerDecorateur() override {}
  void Reinitialiser() override {}
  void SetCumulsLibres(bool) override {}
  void SetAvecSurcolonnes(bool) override {}
  void SetSurcolonnes(const std::map<int32_t, TypeDescriptifColonne>&, bool) override {}
  int32_t GetColonnesAffichees(std::vector<std::pair<String, bool>>& AColonnes) override {
    AColonnes = ChoixRendu;
    return 0;
  }
  std::vector<String> GetNomsColonnesAffichees() override { return {}; }
  std::vector<TypeDescriptifColonne> GetDescriptifs() override { return {}; }
  // Unlike the 1 that the test passes in, so a final value of 2 can only have come back from the
  // dialog.
  int32_t GetNombreCumuls() override { return 2; }
  int32_t GetNombreNiveauxMax() override { return 0; }
  bool GetOrdreFige() override { return false; }
  String GetNomColonne(TypeListeSelection, int32_t) override { return {}; }
  std::vector<String> GetColonnesCumulees() override { return {}; }
  const std::map<String, TypeDescriptifColonne>& GetDictionnaireDescriptifs() override { return Dictionnaire; }
  // Returns at once without a window or an event loop. The default of 1 is mrOk in the VCL, so the
  // caller goes on as after an accepted dialog.
  int32_t ShowModal() override { return Resultat; }
  bool GetCumulsLibres() override { return false; }
  std::map<String, TypeDescriptifColonne> Dictionnaire;
  std::vector<TypeDescriptifColonne> Descriptifs;
  String Caption;
  int32_t Cumuls = 0;
  std::function<void()> ParDefaut;
  int32_t Resultat = 1;
  std::vector<std::pair<String, bool>> ChoixRendu;
};

class TInstanciateurEssai : public TObjetInterfacable, public IInstanciateurFicheChoixColonne {
  ORV_CLASSE(TInstanciateurEssai, TObjetInterfacable, IInstanciateurFicheChoixColonne)
public:
  TInstanciateurEssai() : TObjetInterfacable(true) {}
  // Both factory methods hand out the same dialog, so a test can prepare its answer beforehand and
  // read what it received afterwards.
  Ref<IFicheCPChoixColonne> Creer(TForm*) override { return Ref<IFicheCPChoixColonne>(Fiche.get()); }
  Ref<IFicheCPChoixColonne> CreerDynamique(TForm*,
                                           const std::vector<Ref<IUtilitaireAffichageColonneDynamique>>&) override {
    return Ref<IFicheCPChoixColonne>(Fiche.get());
  }
  // The qualified name is needed: inside this class, Creer alone finds the member function and
  // hides the one of the namespace.
  Ref<TFicheChoixEssai> Fiche = orv::Creer<TFicheChoixEssai>();
};

TEST(TriListe, PersonalisationGoesThroughTheRegisteredDialog) {
  PanneauTri p;
  TKerbelListe& l = p.L();
  l.SetFixedRows(2);
  l.AjouterGroupeColonnes(u"B", 1, 0, u"Identité");
  l.InfoColonneParNom(u"B")->TitreLong = u"Nom";
  // The path ends with its separator, so it can be put straight before a title, as in the long
  // label checked further down. A column without a group gets no path at all.
  EXPECT_EQ(p.Panneau->CheminGroupes(u"B"), u"Identité > ");
  EXPECT_EQ(p.Panneau->CheminGroupes(u"C"), u"");
  // Without a dialog factory: nothing.
  InstanciateurFicheChoixColonne() = Ref<IInstanciateurFicheChoixColonne>();
  std::vector<int> actions;
  // The handler logs the action and returns false, which leaves the work to the panel.
  p.Panneau->OnActionPersoColonne = [&](TKBCustomSkinListe&, TKBCustomSkinListe::TypeActionPersoColonne AAction) {
    actions.push_back(AAction);
    return false;
  };
  EXPECT_FALSE(p.Panneau->PersonnaliserListeSimple(Ref<IDecorateurChoixColonne>()));
  // Without a factory the refusal comes before the owner is told of a dialog, so not even the
  // action that precedes it may be logged.
  EXPECT_TRUE(actions.empty());

  auto instanciateur = Creer<TInstanciateurEssai>();
  InstanciateurFicheChoixColonne() = Ref<IInstanciateurFicheChoixColonne>(instanciateur.get());
  TFicheChoixEssai& fiche = *instanciateur->Fiche;
  // The answer differs from the list in both order and visibility: D moves to the front and is
  // shown, B is hidden. The columns on show must then be D, A, C.
  fiche.ChoixRendu = {{u"D", true}, {u"A", true}, {u"B", false}, {u"C", true}};
  l.SetColonneVisible(u"D", false);
  int32_t cumuls = 1;
  EXPECT_TRUE(p.Panneau->PersonnaliserListe({u"C"}, {}, {}, {}, cumuls, true, Ref<IDecorateurChoixColonne>(), true));
  // The factory is global, so it is cleared right after the call, before an assertion that fails
  // can leave the test and hand this dialog to the next one.
  InstanciateurFicheChoixColonne() = Ref<IInstanciateurFicheChoixColonne>();
  EXPECT_EQ(fiche.Caption, u"Personnalisation de la liste");
  EXPECT_EQ(fiche.Cumuls, 1);
  ASSERT_EQ(fiche.Descriptifs.size(), 4u);
  EXPECT_EQ(fiche.Descriptifs[1].Nom, u"B");
  EXPECT_EQ(fiche.Descriptifs[1].LibelleLong, u"Identité > Nom");
  // C was named in the first list passed to PersonnaliserListe, and that is what marks its
  // descriptor as fixed.
  EXPECT_TRUE(fiche.Descriptifs[2].Fixe);
  EXPECT_FALSE(fiche.Descriptifs[3].Visible);
  EXPECT_EQ(cumuls, 2);
  EXPECT_EQ(p.Affichees(), (std::vector<String>{u"D", u"A", u"C"}));
  EXPECT_EQ(actions, (std::vector<int>{TKBCustomSkinListe::pcAvantModale, TKBCustomSkinListe::pcApresModale}));
  // The default-widths action: the grid's own when the owner leaves it.
  ASSERT_TRUE(fiche.ParDefaut);
  // The width must differ from the default first, or the action could do nothing and still seem to
  // work.
  l.SetLargeurColonne(u"A", 200);
  fiche.ParDefaut();
  EXPECT_NE(l.GetLargeurColonne(u"A"), 200);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The sort menu as shown: four items, each with its triangle.
TEST(TriListe, TheSortMenuMatchesItsReference) {
  PanneauTri p;
  p.Panneau->SetNombreTris(2);
  p.Panneau->ConstruireMenuTri();
  std::unique_ptr<TBitmap> capture;
  std::vector<String> textes;
  // Popup does not return until the menu is closed, so the capture is posted beforehand and runs
  // from the loop that the menu keeps going.
  BoucleEssais().Poster([&] {
    if (!SessionXvfb::EstSousXvfb() || AttendreMenuExpose()) {
      textes = TextesMenuOuvert();
      capture = CaptureMenuOuvert();
    }
    // Outside the condition on purpose: the menu must close even when it was never seen on the
    // screen, or Popup would not return. The capture then stays null and the assertion below
    // reports it.
    FermerMenus();
  });
  p.Panneau->MenuTri()->Popup(100, 100);
  ASSERT_TRUE(capture);
  EXPECT_EQ(textes,
            (std::vector<String>{u"Tri 1 croissant", u"Tri 1 décroissant", u"Tri 2 croissant", u"Tri 2 décroissant"}));
  EXPECT_TRUE(ComparerAvecReference(*capture, "menu-tri"));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A layout saved from one panel and loaded in a new one: the same order,
// shown columns, widths and sort.
TEST(TriListe, ASavedLayoutComesBackInANewPanel) {
  // The store is declared outside the inner block, so it outlives the first panel. That panel is
  // gone before the second is built, because the two would otherwise share the one registration of
  // the picture cache.
  auto sauve = Creer<TPersistanceColonnesEssai>(true, nullptr);
  {
    PanneauTri p;
    TKerbelListe& l = p.L();
    l.SetOptions(TListOptions(l.Options()).Inclure(goColSizing));
    p.Panneau->SetNombreTris(1);
    // C goes to the front, giving C, A, B, D, and hiding B then leaves C, A, D, the order expected
    // from the second panel.
    l.DeplacerColonne(u"C", 1);
    l.SetColonneVisible(u"B", false);
    l.SetLargeurColonne(u"D", 133);
    l.SynchroniserLargeursColonnes();
    // The column number is asked for by name, since the move and the hiding above may have changed
    // the positions.
    p.Panneau->AppliquerTri(p.Panneau->GetCurseurTri(1), l.NumeroColonne(u"D"), -1);
    p.Panneau->SauverColonnes(*sauve, 255);
  }
  PanneauTri p;
  TKerbelListe& l = p.L();
  // The option belongs to the list and not to the stored layout, so the new list needs it too:
  // without it the width of 133 would be ignored.
  l.SetOptions(TListOptions(l.Options()).Inclure(goColSizing));
  ASSERT_TRUE(p.Panneau->ChargerColonnes(*sauve, 255));
  EXPECT_EQ(p.Affichees(), (std::vector<String>{u"C", u"A", u"D"}));
  EXPECT_EQ(l.GetLargeurColonne(u"D"), 133);
  // The new panel was given no sort level, so this one came from the store.
  EXPECT_EQ(p.Panneau->GetNombreTris(), 1);
  EXPECT_EQ(p.Panneau->GetColonneTri(1), u"D");
  EXPECT_EQ(p.Panneau->GetCurseurTri(1).SensTri(), -1);
  EXPECT_EQ(p.Modele->GetEtatTri() & 0xFF, 0xFF);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A users list of 1 000 users sorted on its "Nom" column one way then the
// other: the users selected stay selected, and the list shows them sorted.
TEST(TriListe, AUsersListSortedKeepsItsSelectionAndMatchesItsReference) {
  PanneauTri p;
  TKerbelListe& l = p.L();
  constexpr int32_t kUtilisateurs = 1000;
  l.SetDimensions(l.ColCount(), kUtilisateurs + 1, false);
  auto modele = Creer<TInterfaceurListeEssai>(true, kUtilisateurs, nullptr);
  modele->Suivre = false;
  // The list now works on this model and no longer on the fixture's, so p.ArticlesSelectionnes()
  // would look in the wrong one. The test turns rows into users through its own variable.
  l.SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
  const char16_t* titres[] = {u"Nom", u"Prénom", u"Identifiant", u"Profil"};
  const char16_t* noms[] = {u"Martin", u"Bernard", u"Thomas", u"Petit", u"Robert", u"Richard", u"Durand", u"Dubois"};
  const char16_t* prenoms[] = {u"Léa", u"Hugo", u"Chloé", u"Louis", u"Emma", u"Jules", u"Inès"};
  std::vector<TInfoColonneTexteEssai*> colonnes;
  for (int32_t i = 0; i < 4; ++i) {
    // The cast holds because the fixture creates its four columns with this type. The columns are
    // numbered from 1 here, but from 0 in SetLargeurColonneAffichee.
    auto* c = static_cast<TInfoColonneTexteEssai*>(l.GetInfoColonne(i + 1));
    c->TitreLong = titres[i];
    colonnes.push_back(c);
    l.SetLargeurColonneAffichee(i, 110);
  }
  // The sort keys: the rank of each user's name in alphabetical order.
  std::vector<int32_t> clefs;
  for (uint32_t a = 1; a <= kUtilisateurs; ++a) {
    // 7 and 8 have no common factor, so the names come round evenly, 125 users each. User 2 gives
    // 14 % 8 = 6, Durand, and user 7 gives 49 % 8 = 1, making that user the first Bernard.
    const int32_t n = static_cast<int32_t>(a * 7 % 8);
    colonnes[0]->DefinirTexte(a, noms[n]);
    colonnes[1]->DefinirTexte(a, prenoms[a % 7]);
    colonnes[2]->DefinirTexte(a, u"u" + IntToStr(static_cast<int32_t>(a)));
    colonnes[3]->DefinirTexte(a, a % 5 == 0 ? u"Administrateur" : u"Utilisateur");
    const std::vector<String> ordre{u"Bernard", u"Dubois",  u"Durand", u"Martin",
                                    u"Petit",   u"Richard", u"Robert", u"Thomas"};
    // The key is the position of the name in the ordered list, so a name added to one array must
    // be added to the other: one not found would get the rank 8 and sort last.
    clefs.push_back(static_cast<int32_t>(std::find(ordre.begin(), ordre.end(), String(noms[n])) - ordre.begin()));
  }
  p.Panneau->SurTrierColonnes = [&](TKBCustomSkinListe& APanneau, const TKBCustomSkinListe::TypeTrisChanges&) {
    modele->TrierSur(clefs, APanneau.GetCurseurTri(1).SensTri() < 0);
  };
  p.Panneau->SetNombreTris(1);
  p.Panneau->AppliquerJeuCouleurs(JeuxCouleurs()[0]);
  // Nothing is sorted yet, so rows and users have the same numbers. The four users bear the names
  // Durand, Richard, Robert and Petit, which the sort sends far apart.
  l.SetLignesSelectionnees({2, 3, 4, 5});  // users 2 to 5
  p.Panneau->AppliquerTri(p.Panneau->GetCurseurTri(1), 1, 1);
  std::vector<uint32_t> articles;
  for (uint32_t ligne : l.Selection().Elements()) articles.push_back(modele->ArticleDeLigne(int32_t(ligne)));
  // The selection comes in row order, which the sort changes, so the users are put in numerical
  // order to compare the set alone.
  std::sort(articles.begin(), articles.end());
  EXPECT_EQ(articles, (std::vector<uint32_t>{2, 3, 4, 5}));
  EXPECT_EQ(modele->ArticleDeLigne(1), 7u);  // the first Bernard
  p.Forme->Show();
  p.Panneau->Reorganiser();
  TraiterEvenements();
  // The 250 Bernard and Dubois rows come before the first Durand, user 2, on row 251, so the
  // selection would be out of sight without this scroll.
  l.MontrerSelection();  // where the sort brought the selection
  p.Panneau->Invalidate();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*p.Panneau), "liste-utilisateurs-triee"));
  // Descending: the same users still selected.
  p.Panneau->AppliquerTri(p.Panneau->GetCurseurTri(1), 1, -1);
  articles.clear();
  for (uint32_t ligne : l.Selection().Elements()) articles.push_back(modele->ArticleDeLigne(int32_t(ligne)));
  std::sort(articles.begin(), articles.end());
  EXPECT_EQ(articles, (std::vector<uint32_t>{2, 3, 4, 5}));
  EXPECT_EQ(colonnes[0]->TitreLong, u"Nom");
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A title click with two sort levels opens the sort menu on that column;
// its descending item of sort 1 then sorts the rows.
TEST(TriListe, ATitleClickWithTwoSortsOpensTheMenuOnItsColumn) {
  PanneauTri p;
  TKerbelListe& l = p.L();
  p.Panneau->SetNombreTris(2);
  p.Panneau->GetCurseurTri(1).Placer(1, 1);
  p.Panneau->GetCurseurTri(2).Placer(2, 1);
  // Set beforehand so that the check after the click can see it cleared.
  p.Panneau->GetCurseurTri(2).SetInversionPopup(true);
  std::vector<String> textes;
  // Posted before the click, because the click opens the menu and does not return until it is
  // closed.
  BoucleEssais().Poster([&] {
    if (!SessionXvfb::EstSousXvfb() || AttendreMenuExpose()) textes = TextesMenuOuvert();
    FermerMenus();
  });
  l.ClicTitreTri(u"C", 10, 10);
  EXPECT_EQ(textes.size(), 4u);
  EXPECT_EQ(p.Panneau->ColonneMenuTri(), l.NumeroColonne(u"C"));
  EXPECT_FALSE(p.Panneau->GetCurseurTri(2).InversionPopup());
  // Opening the menu chooses its column but must not sort; that happens when an item is clicked.
  EXPECT_TRUE(p.Changements.empty());
  TMenuItem& items = p.Panneau->MenuTri()->Items();
  items.Items(1)->OnClick(*items.Items(1));
  // Column C is held by neither sort, so there is nothing to exchange and level 1 alone is
  // reported.
  EXPECT_EQ(p.Changements, (std::vector<std::vector<int32_t>>{{1}}));
  EXPECT_EQ(p.Panneau->GetColonneTri(1), u"C");
  EXPECT_EQ(p.Panneau->GetCurseurTri(1).SensTri(), -1);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The users list driven as a user would: a click on the "Nom" title sorts
// it ascending, a second click descending; a click on a row and a
// Shift+click on another select the range, which both sorts keep; a wheel
// notch and a page down scroll it.
void ParcourirListeUtilisateurs() {
  PanneauTri p;
  TKerbelListe& l = p.L();
  constexpr int32_t kUtilisateurs = 1000;
  l.SetDimensions(l.ColCount(), kUtilisateurs + 1, false);
  auto modele = Creer<TInterfaceurListeEssai>(true, kUtilisateurs, nullptr);
  modele->Suivre = false;
  l.SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
  const char16_t* titres[] = {u"Nom", u"Prénom", u"Identifiant", u"Profil"};
  const char16_t* noms[] = {u"Martin", u"Bernard", u"Thomas", u"Petit"};
  std::vector<int32_t> clefs;
  for (int32_t i = 0; i < 4; ++i) {
    auto* c = static_cast<TInfoColonneTexteEssai*>(l.GetInfoColonne(i + 1));
    c->TitreLong = titres[i];
    l.SetLargeurColonneAffichee(i, 110);
    for (uint32_t a = 1; a <= kUtilisateurs; ++a)
      c->DefinirTexte(a, i == 0 ? String(noms[a % 4]) : u"u" + IntToStr(static_cast<int32_t>(a)));
  }
  // The keys are the alphabetical ranks of the names by a % 4: Martin 1, Bernard 0, Thomas 3,
  // Petit 2. They must follow any change to the array of names.
  for (uint32_t a = 1; a <= kUtilisateurs; ++a) clefs.push_back(std::array<int32_t, 4>{1, 0, 3, 2}[a % 4]);
  p.Panneau->SurTrierColonnes = [&](TKBCustomSkinListe& APanneau, const TKBCustomSkinListe::TypeTrisChanges&) {
    modele->TrierSur(clefs, APanneau.GetCurseurTri(1).SensTri() < 0);
  };
  p.Panneau->SetNombreTris(1);
  p.Forme->Show();
  TraiterEvenements();
  // On a real X server the window becomes active some time after Show, so the simulated input
  // waits until the form can receive it.
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFenetreActive(*p.Forme));
  p.Panneau->Reorganiser();
  TraiterEvenements();
  // The point is worked out at each call from the current cell rectangle, so it stays right when
  // the list has scrolled.
  const auto centre = [&l](int32_t ACol, int32_t ARow) {
    const TRect r = l.CellRect(ACol, ARow, false);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };
  const auto selectionnes = [&] {
    std::vector<uint32_t> articles;
    for (uint32_t ligne : l.Selection().Elements()) articles.push_back(modele->ArticleDeLigne(int32_t(ligne)));
    std::sort(articles.begin(), articles.end());
    return articles;
  };

  SimulerClic(l, centre(0, 0));
  // Time passes between two clicks so that they count as two single clicks and not as a double
  // click.
  AvancerTemps(1000);
  EXPECT_EQ(p.Panneau->GetCurseurTri(1).SensTri(), 1);
  EXPECT_EQ(modele->ArticleDeLigne(1), 1u);  // the first Bernard
  SimulerClic(l, centre(1, 2));
  AvancerTemps(1000);
  // The plain click on row 2 set the anchor, so Shift extends the range to row 5, four rows in
  // all.
  SimulerClic(l, centre(1, 5), mbLeft, TShiftState{ssShift});
  AvancerTemps(1000);
  const std::vector<uint32_t> choisis = selectionnes();
  ASSERT_EQ(choisis.size(), 4u);
  SimulerClic(l, centre(0, 0));
  AvancerTemps(1000);
  EXPECT_EQ(p.Panneau->GetCurseurTri(1).SensTri(), -1);
  EXPECT_EQ(modele->ArticleDeLigne(1), 2u);  // a Thomas first, in the order they had
  // Both lists are in numerical order, so they are equal when the same users are selected, though
  // their rows have changed.
  EXPECT_EQ(selectionnes(), choisis);
  // Scrolling: a wheel notch, then a page down through the bar.
  l.SetTopRow(1);
  // A wheel delta of -120 is one notch towards the user, which moves the list down.
  SimulerMolette(l, -120, centre(1, 3));
  EXPECT_GT(l.TopRow(), 1);
  const int32_t avant = l.TopRow();
  int32_t position = p.Panneau->AscenseurV().ScrollBar().Position();
  p.Panneau->AscenseurV().Defiler(scPageDown, position);
  // More than five rows further, so a scroll of a single line could not pass for a page.
  EXPECT_GT(l.TopRow(), avant + 5);
  EXPECT_EQ(selectionnes(), choisis);
}

TEST(TriListe, TheUsersListDrivenByTheMouse) { ParcourirListeUtilisateurs(); }

// Run by the next test, in a program of its own under Xvfb.
TEST(TriListeSousXvfb, TheUsersListDrivenByTheMouseOnARealScreen) {
  // The scenario also runs on its own in the main program, so this check is what ties the present
  // run to a real screen.
  ASSERT_TRUE(SessionXvfb::EstSousXvfb());
  ParcourirListeUtilisateurs();
}

TEST(TriListe, TheUsersListUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("TriListeSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The count matters as well as the exit code, because a filter that matched nothing could still
  // end with 0.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv

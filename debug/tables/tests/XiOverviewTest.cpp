/*
 * Drives the overview window as a developer would, over a five-row source table shown by a calling
 * list. The fixture builds the source, its interfaceur and the calling panel, and sends messages
 * to a recorder. Ouvrir then creates the window on them; AvecIndexAffichage runs before it when a
 * test needs ranks in the calling list. Filter and grouping tests choose a column with
 * TitreColonnePopup, act through its menu, and read back the displayed texts with Lignes. The last
 * two tests cover the opener that creates windows for a list and the option that registers it.
 */
#include "debug/tables/XiOverview.h"

#include <gtest/gtest.h>

#include "database/tables/IndexComparaison.h"
#include "debug/DeclarerClassesDebug.h"
#include "debug/tables/tests/TableEssaiApercu.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "lists/cells/InterfaceurListeLignes.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/inputs/KBSmartSearch.h"
#include "ui/menus/KBPopupMenu.h"

namespace orv {
namespace {

// Operator indexes in the title menu, 0 to 6; indexes 7 to 9 are reached as mContient + 1 to + 3:
// NOT Contains, then both case-sensitive forms.
enum : int32_t { mEgal, mSuperieur, mSuperieurOuEgal, mDifferent, mInferieurOuEgal, mInferieur, mContient };

// A calling list: a panel over a source table reached through a plain data interface, with or
// without a display index, and the messages shown recorded.
class XiOverviewEssai : public testing::Test {
protected:
  XiOverviewEssai() {
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get())));
    // The last window position outlives a window, so it is cleared before and after each test;
    // otherwise a window would open where an earlier test closed one.
    TXiOverview::OublierPosition();
    const std::vector<std::tuple<StringView, int32_t, double>> lignes = {
        {u"Durand", 30, 12.5}, {u"Martin", 41, 8}, {u"Petit", 35, 15.25}, {u"Durand", 52, 11}, {u"Bernard", 41, 9.75}};
    for (const auto& [nom, age, moyenne] : lignes) {
      TypeEssaiApercu a;
      a.Nom = String(nom);
      a.Age = age;
      a.Moyenne = moyenne;
      // A date at midnight but for one at noon, and a colour per row.
      a.Quand = 46005 + static_cast<double>(Numeros.size()) + (age == 52 ? 0.5 : 0);
      a.Couleur = 0x2060C0 + static_cast<int32_t>(Numeros.size()) * 0x300000;
      // Keeps source order, so Numeros[4] is Bernard. The date and colour above use the count
      // before this push, from 0 to 4.
      Numeros.push_back(Source.AjouterArticle(a));
    }
    Interfaceur = Creer<TInterfaceurListe>(true, &Source, String(u"TXiEssaiApercu"));
    Appelant.SetBounds(0, 0, 300, 200);
    Panneau = CreerSkinListe<TKBSkinListe>(&Appelant);
    Panneau->SetParent(&Appelant);
    Panneau->SetAlign(alClient);
  }
  ~XiOverviewEssai() override {
    // The window goes first, while the message stack and the objects it was opened on still exist,
    // and the position is forgotten last in case closing stored one.
    FFiche.reset();
    RetirerPileGestionMessageSimple();
    TXiOverview::OublierPosition();
  }

  // The calling list shows the source in name order.
  void AvecIndexAffichage() {
    // The index on Nom allows duplicates because Durand appears twice. Its ranks are Bernard 1,
    // Durand 2 and 3, Martin 4, Petit 5.
    Index = TIndexComparaison_::Installer<TIndexComparaison_>(
        &Source, TComparateurChamps::CreerDepuisChamps({u"Nom"}, Source.GetInfosChamps()),
        TProcModeIndex_(&TAuxDeclIndex::DeclIndexNonUnique), nullptr);
    Interfaceur->SetIndexCourant(Index);
    Panneau->SetInterfaceurListe(Ref<IInterfaceurListe>(Interfaceur.get()));
    Panneau->SetNombreLignesDonnees(Index->Nombre(), 0);
  }
  TXiOverview& Ouvrir(bool ANonModale = true) {
    FFiche = std::make_unique<TXiOverview>(
        nullptr, TPoint{40, 30}, &Source, Ref<IInterfaceurListe>(Interfaceur.get()),
        Ref<IHandlerEventFicheVisuTableAff>(Creer<THandlerEventFicheVisuTableAff>(*Panneau)), nullptr, ANonModale,
        Panneau);
    return *FFiche;
  }
  TInfoColonneDebug& Colonne(TXiOverview& AFiche, int32_t ACellule) {
    // Searches by field index rather than position, skipping columns of another class. A missing
    // column throws, as a reference cannot be null.
    for (TAbstractInfoColonne* c : AFiche.ListeValeurs().Liste().ColonnesOrdreCreation())
      if (auto* d = dynamic_cast<TInfoColonneDebug*>(c); d != nullptr && d->FIndexChamp == ACellule) return *d;
    throw Exception(u"pas de colonne");
  }
  // The texts the rows show in display order, in the column of cell ACellule; group rows bracketed.
  std::vector<String> Lignes(TXiOverview& AFiche, int32_t ACellule) {
    TTableAffDebug& t = AFiche.Table();
    TInfoColonneDebug& c = Colonne(AFiche, ACellule);
    std::vector<String> textes;
    // The grid's rows without its fixed ones must match the index, or the ranks below would not be
    // the displayed rows.
    EXPECT_EQ(AFiche.ListeValeurs().Liste().RowCount() - AFiche.ListeValeurs().Liste().FixedRows(),
              t.NombreArticlesIndex());
    for (int32_t r = 1; r <= t.NombreArticlesIndex(); ++r) {
      TypeInfosCell infos;
      TListZiZDrawState etat;
      const uint32_t article = t.ArticleAuRang(r);
      // A group row gives no cell content here; its title comes from CompleterInfosCumul, whatever
      // the column.
      if (c.GetInfosCell(article, etat, infos)) {
        textes.push_back(infos.ToString(iceCsv));
      } else {
        TypeInfoCumul cumul;
        EXPECT_TRUE(c.CompleterInfosCumul(article, cumul, infos));
        textes.push_back(u"[" + infos.ToString(iceCsv) + u"]");
      }
    }
    return textes;
  }
  // Opens column ACellule's title menu and chooses operator AOperateur, then enters ATexte.
  void Filtrer(TXiOverview& AFiche, int32_t ACellule, int32_t AOperateur, StringView ATexte) {
    // The order matters: the title popup names the column, the click sets the operator, and the
    // selection of an item applies both with the text. Filters add up until BtnCancelFilterClick.
    AFiche.TitreColonnePopup(Colonne(AFiche, ACellule));
    AFiche.PopupMenuColsInitBeforePopup();
    AFiche.MnuOperateur(AOperateur).Click();
    AFiche.EdFilter().SetTextSansRecherche(ATexte);
    AFiche.EdFilterItemSelected();
  }
  std::vector<String> Messages() const {
    std::vector<String> textes;
    for (const auto& appel : FMessages->Appels()) textes.push_back(appel.Texte);
    return textes;
  }

  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
  // Declared before the interfaceur, the form and the window that use it, so it is destroyed after
  // them.
  TXiEssaiApercu Source;
  std::vector<uint32_t> Numeros;
  Ref<TInterfaceurListe> Interfaceur;
  TIndexComparaison_* Index = nullptr;
  TForm Appelant{nullptr};
  TKBSkinListe* Panneau = nullptr;
  std::unique_ptr<TXiOverview> FFiche;
};

TEST_F(XiOverviewEssai, AnEmptyTableShowsItsColumnsWithoutRows) {
  // Emptied before the window opens: the thirteen columns, the number and twelve fields, must come
  // from the field descriptions alone.
  Source.Vider();
  TXiOverview& f = Ouvrir();
  EXPECT_EQ(f.Caption(), u"Contenu de la table xi");
  TKerbelListe& liste = f.ListeValeurs().Liste();
  ASSERT_EQ(liste.NombreColonnes(), 13);
  EXPECT_EQ(liste.GetInfoColonne(1)->TitreLong, u"Numero");
  // A field's title adds its declared type on a second line; the alias shows, TDateTime rather
  // than double. The number column has its name only.
  EXPECT_EQ(Colonne(f, cNom).TitreLong, u"Nom\r\nstring");
  EXPECT_EQ(Colonne(f, cQuand).TitreLong, u"Quand\r\nTDateTime");
  EXPECT_EQ(Colonne(f, cAge).FTypeAff, sInt);
  EXPECT_EQ(liste.RowCount() - liste.FixedRows(), 0);
  EXPECT_EQ(f.ListeValeurs().LibelleExtraction().Caption(), u"0");
  // Without a display index in the calling list, the label says what it is for.
  EXPECT_TRUE(f.LBlPasDIndex().Visible());
  EXPECT_FALSE(f.PanelSearch().Visible());
  EXPECT_FALSE(f.ListeValeurs().GetAvecBouton(bVisuTableAff));
}

TEST_F(XiOverviewEssai, TheTitleMenuOffersTheOperatorsOfTheColumnsKind) {
  TXiOverview& f = Ouvrir();
  // Gives one digit per operator in menu order, so 1001001111 means =, <> and the four Contains
  // forms.
  const auto visibles = [&](int32_t ACellule) {
    f.TitreColonnePopup(Colonne(f, ACellule));
    f.PopupMenuColsInitBeforePopup();
    String v;
    for (int32_t i = 0; i < 10; ++i) v += f.MnuOperateur(i).Visible() ? u"1" : u"0";
    return v;
  };
  // "=", ">", ">=", "<>", "<=", "<", Contains, NOT Contains and their case-sensitive forms.
  EXPECT_EQ(visibles(cAge), u"1111110000");
  EXPECT_EQ(visibles(cMoyenne), u"1111110000");
  EXPECT_EQ(visibles(cNom), u"1001001111");
  EXPECT_EQ(visibles(cOptions), u"1001001111") << "a Cardinal is no sInt: the texts' operators";
  EXPECT_EQ(f.MnuOperateur(mContient).Caption(), u"Contains");
  EXPECT_EQ(f.MnuOperateur(9).Caption(), u"NOT Contains (Case sensitive)");

  // Choosing one offers the column's distinct texts, sorted, and says the operator.
  f.TitreColonnePopup(Colonne(f, cNom));
  f.MnuOperateur(mEgal).Click();
  EXPECT_TRUE(f.PanelSearch().Visible());
  EXPECT_EQ(f.EdFilter().TextHint(), u"=");
  const TStrings& elements = f.EdFilter().GetElements();
  // Durand occurs twice but is offered once, so five rows give four texts.
  ASSERT_EQ(elements.Count(), 4);
  EXPECT_EQ(elements.Strings(0), u"Bernard");
  EXPECT_EQ(elements.Strings(3), u"Petit");
  EXPECT_EQ(f.EdFilter().MaxResults(), 8);
}

TEST_F(XiOverviewEssai, FiltersNarrowTheRowsAndCancellingShowsThemAll) {
  TXiOverview& f = Ouvrir();
  Filtrer(f, cAge, mSuperieur, u"35");
  EXPECT_EQ(Lignes(f, cAge), (std::vector<String>{u"41", u"52", u"41"})) << "exactly the greater ages";
  // Applied to what the first filter left: 30 and 35 are also below 50 but stay hidden.
  Filtrer(f, cAge, mInferieur, u"50");
  EXPECT_EQ(Lignes(f, cAge), (std::vector<String>{u"41", u"41"}));
  // A text that is no number changes nothing.
  Filtrer(f, cAge, mEgal, u"abc");
  EXPECT_EQ(Lignes(f, cAge).size(), 2u);
  f.BtnCancelFilterClick();
  EXPECT_EQ(Lignes(f, cAge), (std::vector<String>{u"30", u"41", u"35", u"52", u"41"}));
  EXPECT_FALSE(f.PanelSearch().Visible());

  // A decimal point is read as the locale's separator.
  Filtrer(f, cMoyenne, mSuperieurOuEgal, u"11.5");
  EXPECT_EQ(Lignes(f, cMoyenne), (std::vector<String>{u"12,50", u"15,25"}));
  f.BtnCancelFilterClick();
  // Plain =, <> and Contains ignore case; the last two forms do not, so AR finds nothing. The
  // letters ar are in Martin and Bernard but not in Durand, which has ra.
  const std::vector<std::tuple<int32_t, StringView, std::vector<String>>> textes = {
      {mEgal, u"durand", {u"Durand", u"Durand"}},
      {mDifferent, u"DURAND", {u"Martin", u"Petit", u"Bernard"}},
      {mContient, u"AR", {u"Martin", u"Bernard"}},
      {mContient + 1, u"AR", {u"Durand", u"Petit", u"Durand"}},
      {mContient + 2, u"ar", {u"Martin", u"Bernard"}},
      {mContient + 2, u"AR", {}},
      {mContient + 3, u"ar", {u"Durand", u"Petit", u"Durand"}}};
  for (const auto& [operateur, texte, attendu] : textes) {
    SCOPED_TRACE(UTF8Encode(f.MnuOperateur(operateur).Caption()) + " " + UTF8Encode(texte));
    Filtrer(f, cNom, operateur, texte);
    EXPECT_EQ(Lignes(f, cNom), attendu);
    // Without this the next case would filter the rows left by this one.
    f.BtnCancelFilterClick();
  }
}

TEST_F(XiOverviewEssai, GroupingFromTheTitleMenuNestsAndTheReferencesShowIt) {
  TXiOverview& f = Ouvrir();
  f.SetBounds(0, 0, 520, 260);
  f.Show();
  TraiterEvenements();
  f.TitreColonnePopup(Colonne(f, cNom));
  f.PopupMenuColsInitBeforePopup();
  EXPECT_FALSE(f.MnuGroupBy().Checked());
  f.MnuGroupBy().Click();
  // The check mark is refreshed when the menu is prepared, so it is prepared again before Checked
  // is read.
  f.PopupMenuColsInitBeforePopup();
  EXPECT_TRUE(f.MnuGroupBy().Checked());
  EXPECT_EQ(f.ListeValeurs().GetNombreNiveaux(), 2);
  // The bracketed texts are the names even in the age column. Groups come in name order, while
  // Durand's rows keep source order, 30 then 52.
  EXPECT_EQ(Lignes(f, cAge), (std::vector<String>{u"[Bernard]", u"41", u"[Durand]", u"30", u"52", u"[Martin]", u"41",
                                                  u"[Petit]", u"35"}));
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(f.ListeValeurs()), "apercu-xi-groupe"));

  // The menu still applies to the name column, so this second click removes the grouping and
  // source order returns.
  f.MnuGroupBy().Click();
  EXPECT_EQ(Lignes(f, cNom), (std::vector<String>{u"Durand", u"Martin", u"Petit", u"Durand", u"Bernard"}));
  Filtrer(f, cAge, mSuperieur, u"35");
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(f), "apercu-xi-filtre"));
  f.Hide();
}

TEST_F(XiOverviewEssai, TheJumpToTheCallingListSelectsTheArticleButNotFromAGroupRow) {
  // Needed before the jump, which turns an article number into a rank through this index; the
  // explanatory label is then hidden.
  AvecIndexAffichage();
  TXiOverview& f = Ouvrir();
  EXPECT_FALSE(f.LBlPasDIndex().Visible());
  TKerbelListe& grille = f.ListeValeurs().Liste();
  // A plain row: Petit, third of the source, fifth in the calling list's name order.
  ASSERT_TRUE(grille.SelectionnerLigne(3));
  f.ListeValeursInitBeforePopup();
  EXPECT_TRUE(f.MenuItemListeOrigine().Visible());
  f.MenuItemListeOrigine().Click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Panneau->Liste().NombreLignesSelectionnees(), 1);
  // Petit is row 3 here and rank 5 there, so the jump goes by article, not by row.
  EXPECT_EQ(Panneau->Liste().LigneSelectionnee(1), 5u);

  // A group row copies no article.
  f.TitreColonnePopup(Colonne(f, cNom));
  f.MnuGroupByClick();
  grille.DeselectionnerTout();
  ASSERT_TRUE(grille.SelectionnerLigne(1));
  f.ListeValeursInitBeforePopup();
  // The menu item stays available on a group; the refusal comes as a message when it is clicked.
  EXPECT_TRUE(f.MenuItemListeOrigine().Visible());
  f.MenuItemListeOrigine().Click();
  EXPECT_EQ(Messages(), (std::vector<String>{u"L'article n'est pas visible dans la liste"}));

  // The calling list's selection selects its article's row here.
  f.AfficherArticle(Numeros[4]);
  // AfficherArticle takes a source number and finds the row that copies it, here one inside
  // Bernard's group.
  EXPECT_EQ(grille.NombreLignesSelectionnees(), 1);
  EXPECT_EQ(f.Table().ArticleAuRang(static_cast<int32_t>(grille.LigneSelectionnee(1))),
            f.Table().LignesDeArticle(Numeros[4]).front());
}

TEST_F(XiOverviewEssai, WithoutADisplayIndexTheJumpSaysWhatIsMissing) {
  // AvecIndexAffichage was not called, so even a plain selected row cannot be given a rank.
  TXiOverview& f = Ouvrir();
  f.ListeValeurs().Liste().SelectionnerLigne(2);
  f.ListeValeursInitBeforePopup();
  f.MenuItemListeOrigineClick();
  EXPECT_EQ(Messages(), (std::vector<String>{u"Il faut déclarer un index affichage (SetChamps ou SetIndexAffichage) "
                                             u"pour bénéficier de la résolution numéro/rang"}));
}

TEST_F(XiOverviewEssai, TheOpenerRefusesWhatReachesNoTableAndASecondOverviewOpensWhereTheFirstClosed) {
  const Ref<TInstanciateurVisualisateurTableAffXi> ouvreur = Creer<TInstanciateurVisualisateurTableAffXi>();
  TInstanciateurVisualisateurTableAffXi& opener = *ouvreur;
  // The three refusals fail one step further each time: no interfaceur, one of another class, then
  // the right class with a null table. Each gives an empty reference and one message.
  EXPECT_FALSE(opener.CreerFicheVisu(*Panneau, TPoint{}, {}, {}, nullptr, true));
  auto lignes = Creer<TInterfaceurListeLignes>(true);
  EXPECT_FALSE(opener.CreerFicheVisu(*Panneau, TPoint{}, Ref<IInterfaceurListe>(lignes.get()), {}, nullptr, true));
  auto sansTable = Creer<TInterfaceurListe>(true, nullptr, String(u"T"));
  EXPECT_FALSE(opener.CreerFicheVisu(*Panneau, TPoint{}, Ref<IInterfaceurListe>(sansTable.get()), {}, nullptr, true));
  EXPECT_EQ(Messages(), (std::vector<String>{u"La table d'affichage de cette liste n'implémente pas IInterfaceurListe",
                                             u"La table d'affichage de cette liste n'implemente pas IGetCustomXi",
                                             u"Attention ! FXi de l'interfaceur n'est pas assigné !"}));

  // Windows open over the main form.
  Application()->SetMainForm(&Appelant);
  // Its destructor resets the main form even when an ASSERT leaves the test early, since Appelant
  // is destroyed with the fixture.
  struct SansPrincipale {
    ~SansPrincipale() { Application()->SetMainForm(nullptr); }
  } sansPrincipale;
  Appelant.Show();
  Ref<IFicheVisuTableAff> premiere =
      opener.CreerFicheVisu(*Panneau, TPoint{120, 80}, Ref<IInterfaceurListe>(Interfaceur.get()), {}, nullptr, true);
  ASSERT_TRUE(premiere);
  TCustomForm* forme = premiere->GetFiche();
  ASSERT_NE(forme, nullptr);
  EXPECT_TRUE(forme->Visible());
  // Moved away from the opening point 120, 80, so the stored position can only be the one held at
  // closing.
  forme->SetBounds(77, 66, forme->Width(), forme->Height());
  forme->Close();
  TPoint position;
  ASSERT_TRUE(TXiOverview::PositionMemorisee(position));
  EXPECT_EQ(position, (TPoint{77, 66}));
  Liberer(forme);
  EXPECT_EQ(premiere->GetFiche(), nullptr) << "the list's reference outlives the window safely";
  // Ouvrir asks for 40, 30, but the remembered position takes precedence.
  TXiOverview& seconde = Ouvrir();
  seconde.Show();
  TraiterEvenements();
  // Kept inside the screen: the window is as wide as the offscreen screen.
  EXPECT_EQ(seconde.Top(), 66);
  // The left edge gives way when 77 would push the right edge off the screen: with Right equal to
  // Width it is 0.
  EXPECT_EQ(seconde.Left(), std::min(77, Appelant.Monitor()->WorkareaRect().Right - seconde.Width()));
  seconde.Hide();
  Appelant.Hide();
}

TEST_F(XiOverviewEssai, TheDeveloperOptionRegistersTheOpenerThatTheListsButtonUses) {
  // Keeps the global option's value at entry and puts it back on exit, even after a failed ASSERT.
  struct Option {
    const bool Avant = OptionsLibrairies().EspionStructureKerbel;
    ~Option() { OptionsLibrairies().EspionStructureKerbel = Avant; }
  } option;
  OptionsLibrairies().EspionStructureKerbel = false;
  InstallerOutilsDeveloppeur();
  EXPECT_EQ(InstanciateurVisuTableAff(), nullptr) << "off by default: the button opens nothing";
  RetirerOutilsDeveloppeur();

  OptionsLibrairies().EspionStructureKerbel = true;
  InstallerOutilsDeveloppeur();
  ASSERT_NE(InstanciateurVisuTableAff(), nullptr);
  AvecIndexAffichage();
  Appelant.Show();
  TraiterEvenements();
  Panneau->OuvrirVisuTableAff();
  ASSERT_NE(Panneau->FicheVisuTableAff(), nullptr);
  auto* fiche = dynamic_cast<TXiOverview*>(Panneau->FicheVisuTableAff()->GetFiche());
  ASSERT_NE(fiche, nullptr);
  EXPECT_EQ(fiche->Table().NombreArticles(), 5);
  // A selection in the list selects the article in the overview.
  Panneau->Liste().SelectionnerLigne(1);
  // SelectionChangee is called directly to pass the list's selection to the overview.
  Panneau->SelectionChangee();
  EXPECT_EQ(fiche->ListeValeurs().Liste().NombreLignesSelectionnees(), 1);
  Panneau->FermerVisuTableAff();
  TraiterEvenements();
  RetirerOutilsDeveloppeur();
  EXPECT_EQ(InstanciateurVisuTableAff(), nullptr);
  Appelant.Hide();
}

}  // namespace
}  // namespace orv

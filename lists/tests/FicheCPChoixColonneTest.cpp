// The column chooser: what it offers (grouping counts, help page), the
// rules that keep fixed, always shown and grouping columns in place, the
// answer it gives back, and the way a list panel opens it through the
// registered factory. Also the column descriptions it is given and the
// order they come in.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "lists/colonnes/FicheCPChoixColonne.h"
#include "lists/colonnes/KBSkinTransfert.h"
#include "lists/colonnes/RessourcesColonnes.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/RessourcesDessinEssai.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/AscenseursListe.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// Passes ANom for both of the first two arguments, so a column's short label is simply its name
// and the long one is "Libellé " plus the name: "A" gives "Libellé A". Cumulable is not an
// argument of Create and is set afterwards.
TypeDescriptifColonne DescriptifEssai(StringView ANom, bool AVisible, int32_t ARang, bool ACumulable = false) {
  TypeDescriptifColonne d =
      TypeDescriptifColonne::Create(ANom, ANom, String(u"Libellé ") + String(ANom), u"", AVisible, false, false, ARang);
  d.Cumulable = ACumulable;
  return d;
}

// Reduces the descriptors to their names in the order held, so a test can compare a whole order in
// one expectation.
std::vector<String> NomsDescriptifs(const std::vector<TypeDescriptifColonne>& ADescriptifs) {
  std::vector<String> noms;
  for (const TypeDescriptifColonne& d : ADescriptifs) noms.push_back(d.Nom);
  return noms;
}

TEST(DescriptifColonne, SortPutsFixedRightLastThenRankThenShownFirst) {
  // A list of one column must come through the sort unchanged.
  std::vector<TypeDescriptifColonne> un{DescriptifEssai(u"A", false, 5)};
  TUtilitaireDescriptifColonne::Trier(un);
  EXPECT_EQ(NomsDescriptifs(un), (std::vector<String>{u"A"}));

  std::vector<TypeDescriptifColonne> d{DescriptifEssai(u"Total", true, 0), DescriptifEssai(u"Cache", false, 1),
                                       DescriptifEssai(u"Vu", true, 1), DescriptifEssai(u"Premier", false, 0)};
  // Total has rank 0 and is shown, so by rank it would sit near the front; the flag alone sends it
  // behind Cache at rank 1. Vu and Cache share rank 1, and there the shown one goes first.
  d[0].FixedRight = true;
  TUtilitaireDescriptifColonne::Trier(d);
  EXPECT_EQ(NomsDescriptifs(d), (std::vector<String>{u"Premier", u"Vu", u"Cache", u"Total"}));
}

TEST(DescriptifColonne, GroupsJoinHintsAndAGeneratedGroupItsLabels) {
  // The first member is hidden and cumulable with rank 2, values that differ from those of b, so
  // the expectations tell which of the two columns the group took them from.
  TypeDescriptifColonne a = DescriptifEssai(u"A", false, 2, true);
  a.Hint = u"a";
  a.IndexSurcolonne = 3;
  TypeDescriptifColonne b = DescriptifEssai(u"B", true, 3);
  b.Hint = u"b";
  TypeDescriptifColonne groupe = TypeDescriptifColonne::CreateSurcol(u"Groupe", a);
  // The group's name is built from the IndexSurcolonne of its first column, here 3, and not from
  // the title passed to CreateSurcol. Rank and Cumulable come from that column too.
  EXPECT_EQ(groupe.Nom, u"Surcol_3");
  EXPECT_EQ(groupe.Rang, 2);
  EXPECT_TRUE(groupe.Cumulable);
  // The group is not marked EstAutogen yet, so adding b leaves its label as "Groupe" and joins
  // only the hints. One shown member is enough for the group to read visible, though a is hidden.
  groupe.AjouterSouscolonne(b);
  EXPECT_EQ(groupe.LibelleLong, u"Groupe");
  EXPECT_EQ(groupe.Hint, u"a / b");
  EXPECT_TRUE(groupe.Visible);
  ASSERT_EQ(groupe.Souscolonnes.size(), 2u);
  // From here on, each added column also extends the group's name and label. The label gains "C"
  // and not "Libellé C", because the short label of a test descriptor is its bare name.
  groupe.EstAutogen = true;
  groupe.AjouterSouscolonne(DescriptifEssai(u"C", false, 4));
  EXPECT_EQ(groupe.Nom, u"Surcol_3 / C");
  EXPECT_EQ(groupe.LibelleCourt, u"Groupe / C");
}

TEST(DescriptifColonne, ApplicationPicturesByKind) {
  auto gestion = Creer<TGestionColonneApplicationOV>();
  gestion->InitialiserImages();
  // The picture depends on product and kind together: GAI_Client has one under PKB_OV and an empty
  // name under PKB_VARDEX, while GAI_ServeurDonnees has an empty name even under PKB_OV.
  struct Cas {
    TypeProduitKerbel Produit;
    TypeGenreApplicationKerbel Genre;
    const char16_t* Image;
  };
  for (const Cas& c : {Cas{PKB_OV, GAI_Client, u"IdentificationApplicationClientOV"},
                       Cas{PKB_OV, GAI_ClientEchangeData, u"IdentificationApplicationClientEchangeDataOV"},
                       Cas{PKB_OV, GAI_ServeurDonnees, u""}, Cas{PKB_VARDEX, GAI_Client, u""}})
    EXPECT_EQ(gestion->GetImage(c.Produit, c.Genre), c.Image);
}

// The chooser's drawing resources, messages and cache, for one test.
class ChoixColonnes : public testing::Test {
protected:
  ChoixColonnes() {
    DeclarerRessourcesColonnes();
    // The stack wraps the same recorder that FMessages holds, so a message raised by the chooser
    // lands in Appels(), where the tests read its text and title.
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get())));
  }
  // Drops the chooser while the message stack is still registered. Left to member destruction,
  // FFiche would be released only after this body, once the stack is gone.
  ~ChoixColonnes() override {
    FFiche = nullptr;
    RetirerPileGestionMessageSimple();
  }
  // A users-like list: identifier (always shown), name and first name (cumulable), class, e-mail
  // (hidden), profile.
  std::vector<TypeDescriptifColonne> Utilisateurs() {
    // Ranks follow the order of writing, 0 to 5. The two cumulable columns come first and Classe,
    // which is not, stands third; the grouping tests depend on that boundary.
    std::vector<TypeDescriptifColonne> d{
        DescriptifEssai(u"Nom", true, 0, true), DescriptifEssai(u"Prenom", true, 1, true),
        DescriptifEssai(u"Classe", true, 2),    DescriptifEssai(u"Mail", false, 3),
        DescriptifEssai(u"Profil", true, 4),    DescriptifEssai(u"Ident", true, 5)};
    // Replaces the generated "Libellé ..." texts. The hidden list is sorted on these long labels,
    // so changing one can move the row numbers that tests select there.
    d[0].LibelleLong = u"Nom";
    d[1].LibelleLong = u"Prénom";
    d[2].LibelleLong = u"Classe";
    d[3].LibelleLong = u"Adresse e-mail";
    d[4].LibelleLong = u"Profil";
    d[5].LibelleLong = u"Identifiant";
    d[5].ToujoursVisible = true;
    return d;
  }
  // Each call replaces FFiche, so a reference returned by an earlier call must not be used
  // afterwards. The static_cast is unchecked and relies on TInstanciateurFicheCPColonne creating a
  // TFicheCPChoixColonne.
  TFicheCPChoixColonne& Construire(const std::vector<TypeDescriptifColonne>& ADescriptifs, int32_t ACumulables,
                                   bool AAucun, int32_t ACumuls, int32_t ANiveauxMax) {
    FFiche = Creer<TInstanciateurFicheCPColonne>()->Creer(nullptr);
    FFiche->ConstruireAffichage(ADescriptifs, ACumulables, u"Personnalisation de la liste", AAucun, ACumuls,
                                ANiveauxMax, false);
    return static_cast<TFicheCPChoixColonne&>(*FFiche);
  }
  // Selects the shown rows of ANoms.
  static void SelectionnerAffichees(TFicheCPChoixColonne& AF, const std::vector<String>& ANoms) {
    TKerbelListe& l = AF.ZizSelectionColonnes->SkinListeDestination().Liste();
    // Selecting a row adds to the selection already there, so it is emptied first; otherwise rows
    // from an earlier call would stay selected.
    l.DeselectionnerTout();
    // Row numbers start at 1, hence the index plus one: with Mail hidden, Ident has index 4 and
    // row 5. A name that is not shown would give the row after the last one, so pass only
    // displayed names.
    const std::vector<String> affichees = AF.GetNomsColonnesAffichees();
    for (const String& nom : ANoms)
      l.SelectionnerLigne(
          static_cast<uint32_t>(std::find(affichees.begin(), affichees.end(), nom) - affichees.begin()) + 1);
  }

  TRessourcesDessinEssai FRessources;
  // Must be declared before use by the constructor body, which registers it, and is kept as its
  // concrete type so that tests can reach Appels().
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
  Ref<IFicheCPChoixColonne> FFiche;
};

TEST_F(ChoixColonnes, EveryColumnFixedFreezesTheOrder) {
  std::vector<TypeDescriptifColonne> d{DescriptifEssai(u"A", true, 0), DescriptifEssai(u"B", true, 1)};
  // The order counts as frozen here with the flag on both columns; the second chooser below has it
  // on none and stays free.
  for (auto& c : d) c.Fixe = true;
  TFicheCPChoixColonne& f = Construire(d, 0, true, 0, 0);
  EXPECT_TRUE(f.GetOrdreFige());
  EXPECT_EQ(f.IdAide(), u"MFichePersoListeSaufOrdre");
  EXPECT_FALSE(f.GB_DefinitionCumul->Visible());
  // Row 2 is B. Asking to move it up by one must change nothing, which shows the freeze acts on
  // the move itself and not just on what GetOrdreFige reports.
  f.ZizSelectionColonnes->SkinListeDestination().Liste().SelectionnerLigne(2);
  f.ZizSelectionColonnes->DeplacerSelection(-1);
  EXPECT_EQ(f.GetNomsColonnesAffichees(), (std::vector<String>{u"A", u"B"}));

  // This replaces the chooser behind f, so only g is used from here on.
  TFicheCPChoixColonne& g = Construire(Utilisateurs(), 2, true, 0, 8);
  EXPECT_FALSE(g.GetOrdreFige());
  EXPECT_EQ(g.IdAide(), u"MFichePersonnaliserLaListe");
  EXPECT_EQ(g.Caption(), u"Personnalisation de la liste");
}

TEST_F(ChoixColonnes, TheComboOffersTheCountsTheColumnsAllow) {
  struct Cas {
    int32_t Cumulables;
    bool Aucun;
    int32_t NiveauxMax;
    std::vector<String> Items;
  };
  // The highest count is the smaller of the cumulable columns and the level limit: 3 and 9 give 3,
  // 3 and 2 give 2. With no cumulable column counted, the list still runs to 8, below the limit of
  // 9. AAucun adds "0" in front.
  const Cas cas[] = {
      {3, false, 9, {u"1", u"2", u"3"}},
      {0, false, 9, {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"}},
      {3, true, 2, {u"0", u"1", u"2"}},
  };
  for (const Cas& c : cas) {
    TFicheCPChoixColonne& f = Construire(Utilisateurs(), c.Cumulables, c.Aucun, 0, c.NiveauxMax);
    std::vector<String> items;
    for (int i = 0; i < f.CBNombresCumuls->Items().Count(); ++i) items.push_back(f.CBNombresCumuls->Items().Strings(i));
    EXPECT_EQ(items, c.Items) << c.Cumulables;
  }
}

TEST_F(ChoixColonnes, AGroupingCountTheShownColumnsDoNotAllowIsRefused) {
  // The caller counts three cumulable columns, the list shows two before a column that is not.
  TFicheCPChoixColonne& f = Construire(Utilisateurs(), 3, true, 1, 8);
  EXPECT_EQ(f.GetColonnesCumulees(), (std::vector<String>{u"Nom"}));
  // "0" is the first item here, so an item's index equals its count. The handler is then called by
  // hand, so the test does not depend on SetItemIndex raising the event.
  f.CBNombresCumuls->SetItemIndex(2);
  f.CBNombresCumuls->OnChange(*f.CBNombresCumuls);
  EXPECT_EQ(f.GetNombreCumuls(), 2);
  EXPECT_EQ(f.GetColonnesCumulees(), (std::vector<String>{u"Nom", u"Prenom"}));
  EXPECT_TRUE(FMessages->Appels().empty());
  // Three levels: the third shown column is not cumulable.
  f.CBNombresCumuls->SetItemIndex(3);
  f.CBNombresCumuls->OnChange(*f.CBNombresCumuls);
  EXPECT_EQ(f.GetNombreCumuls(), 2);
  // A refusal has to put the combo back as well, otherwise it would display 3 while the chooser
  // still groups on 2.
  EXPECT_EQ(f.CBNombresCumuls->ItemIndex(), 2);
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(FMessages->Appels()[0].Texte, u"Seules les colonnes marquées de (\u03A3) peuvent être cumulables");
  EXPECT_EQ(FMessages->Appels()[0].Titre, u"Modification impossible");
  // With two levels, the first grouping column may not go below the second row.
  SelectionnerAffichees(f, {u"Nom"});
  f.ZizSelectionColonnes->MettreAJourBoutons();
  // Both flags go in as true and the handler may clear them. Nom in row 1 may go down: it swaps
  // with Prenom and the first two rows stay cumulable.
  bool bas = true, haut = true;
  f.ZizSelectionColonnes->SkinListeDestination().SurUpdateEtatBoutonsFleches(
      f.ZizSelectionColonnes->SkinListeDestination(), bas, haut);
  EXPECT_TRUE(bas);
  // Moving Prenom down would bring Classe, not cumulable, into the second grouping row. The flag
  // was still true after the previous call, so the false comes from this one.
  SelectionnerAffichees(f, {u"Prenom"});
  f.ZizSelectionColonnes->SkinListeDestination().SurUpdateEtatBoutonsFleches(
      f.ZizSelectionColonnes->SkinListeDestination(), bas, haut);
  EXPECT_FALSE(bas);
}

TEST_F(ChoixColonnes, AlwaysShownAndGroupingColumnsStayShown) {
  TFicheCPChoixColonne& f = Construire(Utilisateurs(), 2, true, 1, 8);
  TKBSkinTransfert& z = *f.ZizSelectionColonnes;
  // Ident is not a grouping column; ToujoursVisible alone disables the button. The state is
  // recomputed by MettreAJourBoutons, so that call must follow every change of selection before
  // Enabled is read.
  SelectionnerAffichees(f, {u"Ident"});
  z.MettreAJourBoutons();
  EXPECT_FALSE(z.BoutonSelectionVersOrigine().Enabled());
  // The one grouping column leaves: the next shown column is cumulable and not moving with it.
  SelectionnerAffichees(f, {u"Nom"});
  z.MettreAJourBoutons();
  EXPECT_TRUE(z.BoutonSelectionVersOrigine().Enabled());
  // Both leaving together: nothing takes its place.
  SelectionnerAffichees(f, {u"Nom", u"Prenom"});
  z.MettreAJourBoutons();
  EXPECT_TRUE(z.BoutonSelectionVersOrigine().Enabled());
  // The button is enabled for the pair, yet only Prenom leaves. Without both, Classe would become
  // the first shown column, and it cannot serve as the grouping level.
  z.SelectionVersOrigine();
  EXPECT_EQ(f.GetNomsColonnesAffichees(), (std::vector<String>{u"Nom", u"Classe", u"Profil", u"Ident"}));
}

TEST_F(ChoixColonnes, AHiddenColumnShownAgainReturnsToItsPlaceAndTheAnswerListsEveryColumn) {
  TFicheCPChoixColonne& f = Construire(Utilisateurs(), 2, true, 0, 8);
  TKBSkinTransfert& z = *f.ZizSelectionColonnes;
  // Classe is taken from the middle of the list so that its return can be told apart from an
  // append at the end.
  SelectionnerAffichees(f, {u"Classe"});
  z.SelectionVersOrigine();
  EXPECT_EQ(f.GetNomsColonnesAffichees(), (std::vector<String>{u"Nom", u"Prenom", u"Profil", u"Ident"}));
  // The hidden list is sorted by long label: "Adresse e-mail", "Classe".
  EXPECT_EQ(f.GetNomColonne(Origine, 2), u"Classe");
  // Clears whatever the transfer left selected in the hidden list, so that row 2 alone goes back.
  z.SkinListeOrigine().Liste().DeselectionnerTout();
  z.SkinListeOrigine().Liste().SelectionnerLigne(2);
  z.SelectionVersDestination();
  EXPECT_EQ(f.GetNomsColonnesAffichees(), (std::vector<String>{u"Nom", u"Prenom", u"Classe", u"Profil", u"Ident"}));

  std::vector<std::pair<String, bool>> colonnes;
  // The return value counts the shown columns, 5, while the vector receives all six with a flag
  // for each. The hidden Mail keeps its place between Classe and Profil.
  EXPECT_EQ(f.GetColonnesAffichees(colonnes), 5);
  EXPECT_EQ(colonnes, (std::vector<std::pair<String, bool>>{{u"Nom", true},
                                                            {u"Prenom", true},
                                                            {u"Classe", true},
                                                            {u"Mail", false},
                                                            {u"Profil", true},
                                                            {u"Ident", true}}));
}

TEST_F(ChoixColonnes, ADragLabelShowsTypedMarkupAsText) {
  std::vector<TypeDescriptifColonne> d = Utilisateurs();
  // The markup goes into the long label, while the lookup below is by the name "Classe".
  d[2].LibelleLong = u"<b>x</b>";
  TFicheCPChoixColonne& f = Construire(d, 2, true, 0, 8);
  const String libelle = f.LibelleGlisser(u"Classe");
  // Checks for the escaped text inside a longer string, because the drag label may hold more than
  // the column's own label. The second check makes sure the raw tag is not there as well.
  EXPECT_NE(libelle.find(u"&lt;b&gt;x&lt;/b&gt;"), String::npos) << UTF8Encode(libelle);
  EXPECT_EQ(libelle.find(u"<b>"), String::npos);
}

TEST_F(ChoixColonnes, TheReferenceImageOfAUsersList) {
  TFicheCPChoixColonne& f = Construire(Utilisateurs(), 2, true, 1, 8);
  f.Show();
  // Lets the pending events, painting among them, run before the capture.
  TraiterEvenements();
  const std::unique_ptr<TBitmap> image = CaptureControle(f);
  EXPECT_TRUE(ComparerAvecReference(*image, "choix-colonnes"));
  f.Hide();
}

TEST_F(ChoixColonnes, TheKeyButtonOfAListOpensTheChooserAndValidatingAppliesTheChoice) {
  // A list panel finds the chooser through this global factory. It stays set for the whole
  // process, so it is emptied again after the click.
  InstanciateurFicheChoixColonne() = Ref<IInstanciateurFicheChoixColonne>(Creer<TInstanciateurFicheCPColonne>().get());
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(10, 10, 500, 300);
  TKBSkinListe* panneau = CreerSkinListe<TKBSkinListe>(forme.get());
  panneau->SetParent(forme.get());
  panneau->SetBounds(0, 0, 480, 280);
  TKerbelListe& l = panneau->Liste();
  l.SetDimensions(1, 4, false);
  for (const char16_t* nom : {u"A", u"B", u"C"}) l.AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(nom, 60));
  // The key button has to be present before GetBoutonInterne can hand it out for the click.
  panneau->SetAvecBouton(bCle, true);
  forme->Show();
  TraiterEvenements();
  // Once the dialog runs: B hidden, then validated.
  bool ouverte = false;
  // The click leads into a modal dialog and does not return until that closes, so the answers must
  // be prepared beforehand. The pcAvantModale notice is the last moment to do so.
  panneau->OnActionPersoColonne = [&](TKBCustomSkinListe&, TKBCustomSkinListe::TypeActionPersoColonne AAction) {
    if (AAction != TKBCustomSkinListe::pcAvantModale) return false;
    // Posted and not run at once, since the dialog is not running yet; its own event loop picks
    // the work up. Capturing by reference works because the locals outlive the TraiterEvenements
    // call below.
    BoucleEssais().Poster([&] {
      auto* fiche = dynamic_cast<TFicheCPChoixColonne*>(Screen().ActiveForm());
      // The chooser may not be the active form when this runs, so the open forms are searched too.
      // If none matches, ouverte stays false and the test reports it.
      for (int i = 0; !fiche && i < Screen().FormCount(); ++i)
        fiche = dynamic_cast<TFicheCPChoixColonne*>(Screen().Forms(i));
      ouverte = fiche != nullptr;
      if (!fiche) return;
      // Row 2 is B, the second of the three columns.
      fiche->ZizSelectionColonnes->SkinListeDestination().Liste().SelectionnerLigne(2);
      fiche->ZizSelectionColonnes->SelectionVersOrigine();
      fiche->BtnFermer->Click();
    });
    return false;
  };
  TKBFlatBoutonImage& cle = panneau->GetBoutonInterne(bCle);
  SimulerClic(cle, TPoint{cle.Width() / 2, cle.Height() / 2});
  TraiterEvenements();
  InstanciateurFicheChoixColonne() = Ref<IInstanciateurFicheChoixColonne>();
  EXPECT_TRUE(ouverte);
  std::vector<String> affichees;
  // Reads the columns from the list itself and not from the dialog, which proves that the choice
  // was applied.
  for (const TAbstractInfoColonne* c : l.ColonnesAffichees()) affichees.push_back(c->Nom);
  EXPECT_EQ(affichees, (std::vector<String>{u"A", u"C"}));
  // The panel was created with the form as its argument; it is deleted here, while the form still
  // exists.
  delete panneau;
}

}  // namespace
}  // namespace orv

/*
 * Checks the list of temporary accesses at two levels: the sorted table on its own, then the
 * window that shows it and withdraws rows. A stub manager fills the table with three fixed
 * accesses and records what it is asked to apply, so a test can follow a withdrawal from the
 * selection, through the marks in the table, to the manager. The last test closes a window and
 * expects a new one at the same place.
 */
#include "assistance/fenetres/ListeTokenSAV.h"

#include <gtest/gtest.h>

#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/RegistreFiches.h"
#include "ui/menus/KBPopupMenu.h"

namespace orv {
namespace {

// The validity dates differ by the day alone, all in December 2026, so AJour sets the order by
// validity.
TypeTokenSAV Token(uint32_t ANumero, StringView AGenre, StringView ANom, StringView APrenom, int AJour) {
  TypeTokenSAV t;
  t.Numero = ANumero;
  t.GenreRessource = String(AGenre);
  t.Nom = String(ANom);
  t.Prenom = String(APrenom);
  t.DateFinValidite = EncodeDate(2026, 12, AJour);
  return t;
}

// A host's manager: three accesses, and what it was asked to apply.
class GestionnaireEssai : public TObjetInterfacable, public IGestionnaireListeTokenSAV {
  ORV_CLASSE(GestionnaireEssai, TObjetInterfacable, IGestionnaireListeTokenSAV)
public:
  GestionnaireEssai() : TObjetInterfacable(true) {}
  void RemplirTable(TTableAffTokenSAV& ATable) override {
    ATable.Vider();
    ATable.Ajouter(Token(1, u"Base", u"Martin", u"Léa", 20));
    ATable.Ajouter(Token(2, u"Base", u"durand", u"Paul", 18));
    ATable.Ajouter(Token(3, u"Serveur", u"Durand", u"Anne", 19));
  }
  // Keeps one flag per access in GetNumeros order, true where it is withdrawn; clearing first
  // means the flags describe the latest call alone.
  bool AppliquerModifications(TTableAffTokenSAV& ATable) override {
    Appliques.clear();
    for (const uint32_t numero : ATable.GetNumeros()) Appliques.push_back(ATable.Contenu(numero)->Statut == supprime);
    return true;
  }
  bool ExisteAccesTemporaires() override { return true; }
  std::vector<bool> Appliques;
};

// Ranks start at 1 and follow the sorted index, which leaves withdrawn accesses out, whereas
// GetNumeros still returns them.
std::vector<uint32_t> Numeros(TTableAffTokenSAV& ATable) {
  std::vector<uint32_t> numeros;
  for (int32_t rang = 1; rang <= ATable.NombreArticlesIndex(); ++rang)
    numeros.push_back(ATable.Contenu(ATable.ArticleAuRang(rang))->Numero);
  return numeros;
}

TEST(TableAffTokenSAV, SortedByTheColumnNamesDifferingByCaseAreEqual) {
  TTableAffTokenSAV table;
  Ref<GestionnaireEssai>(Creer<GestionnaireEssai>())->RemplirTable(table);
  table.ActualiserIndex();
  EXPECT_EQ(Numeros(table), (std::vector<uint32_t>{2, 3, 1})) << "by validity first";
  table.SetColonneTri(colNom);
  // A comparison by character code would give 3, 1, 2, as capital letters come before small ones.
  EXPECT_EQ(Numeros(table), (std::vector<uint32_t>{2, 3, 1})) << "durand = Durand: their order kept";
  table.Interfaceur()->SetEtatTri(0x01FF);  // level 1 descending
  table.SetColonneTri(colPrenom);
  // Descending first names: Paul (2), Léa (1), Anne (3).
  EXPECT_EQ(Numeros(table), (std::vector<uint32_t>{2, 1, 3}));
}

TEST(FicheListeTokenSAV, WithdrawalsReachTheManagerOnlyThroughApply) {
  const Ref<GestionnaireEssai> gestionnaire = Creer<GestionnaireEssai>();
  {
    TFicheListeTokenSAV fiche(nullptr);
    fiche.DefinirGestionnaire(Ref<IGestionnaireListeTokenSAV>(gestionnaire.get()));
    fiche.Show();
    TraiterEvenements();
    EXPECT_EQ(fiche.ListeTokenSAV->Liste().RowCount(), 4);
    EXPECT_FALSE(fiche.BtnAnnuler->Enabled()) << "nothing changed yet";
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche), "acces-temporaires"));
    EXPECT_TRUE(fiche.AppliquerModifications());
    EXPECT_EQ(gestionnaire->Appliques, (std::vector<bool>{false, false, false})) << "OK applies even unchanged";
  }
  TFicheListeTokenSAV fiche(nullptr);
  fiche.DefinirGestionnaire(Ref<IGestionnaireListeTokenSAV>(gestionnaire.get()));
  fiche.Show();
  TraiterEvenements();
  // The sort cursor moved to the first names, descending.
  fiche.ListeTokenSAV->DeplacerCurseurTri(1, 3, -1);
  EXPECT_EQ(static_cast<int>(fiche.Table().ColonneTri()), colPrenom);
  EXPECT_EQ(Numeros(fiche.Table()), (std::vector<uint32_t>{2, 1, 3}));
  fiche.ListeTokenSAV->Liste().SelectionnerTout();
  fiche.SupprimerSelection();
  EXPECT_EQ(fiche.ListeTokenSAV->Liste().RowCount(), 1) << "the title row only";
  EXPECT_TRUE(fiche.BtnAnnuler->Enabled());
  EXPECT_EQ(fiche.Table().NbSupprimes, 3);
  EXPECT_TRUE(fiche.AppliquerModifications());
  // The three withdrawn accesses are gone from the grid but still in the table, which is how the
  // manager learns about them.
  EXPECT_EQ(gestionnaire->Appliques, (std::vector<bool>{true, true, true}));
}

TEST(FicheListeTokenSAV, TheContextMenuActionWithdrawsTheSelectionAndFollowsIt) {
  const Ref<GestionnaireEssai> gestionnaire = Creer<GestionnaireEssai>();
  TFicheListeTokenSAV fiche(nullptr);
  fiche.DefinirGestionnaire(Ref<IGestionnaireListeTokenSAV>(gestionnaire.get()));
  fiche.Show();
  TraiterEvenements();
  TKBPopupMenu& menu = fiche.ListeTokenSAV->GetPopupMenu();
  ASSERT_EQ(menu.Items().Count(), 1);
  TMenuItem& element = *menu.Items().Items(0);
  EXPECT_EQ(element.Caption(), u"Supprimer la s\u00E9lection");
  // The entry's state is worked out in OnPopup, so the test calls the handler by hand after each
  // change instead of opening the menu.
  menu.OnPopup(menu);
  EXPECT_TRUE(element.Visible());
  EXPECT_FALSE(element.Enabled()) << "nothing selected";

  TKerbelListe& liste = fiche.ListeTokenSAV->Liste();
  liste.SelectionnerTout();
  menu.OnPopup(menu);
  EXPECT_TRUE(element.Enabled());
  element.Click();
  EXPECT_EQ(fiche.Table().NombreArticlesIndex(), 0);
  EXPECT_EQ(fiche.Table().NbSupprimes, 3);
  menu.OnPopup(menu);
  EXPECT_FALSE(element.Enabled());

  // Replaces the whole option set, which takes deletion away while multiple selection stays.
  liste.SetZiZOptions(TZiZOptions{AvecMultiSelec});
  menu.OnPopup(menu);
  EXPECT_FALSE(element.Visible()) << "a grid without deletion offers none";
  fiche.Hide();
}

TEST(FicheListeTokenSAV, TheWindowComesBackWhereItWasClosed) {
  test::DossierTemporaire dossier;
  test::SurchargeEnvironnement environnement;
  // Set before InitialiserRegistre so that the position is written under the temporary folder and
  // not in the settings of whoever runs the test.
  environnement.Definir("XDG_CONFIG_HOME", dossier.Chemin().string());
  environnement.Retirer("ORV_REGISTRE_UTILISATEUR");
  const Ref<test::TInformationApplicationEssai> info =
      Creer<test::TInformationApplicationEssai>(true, TypeVersion{2026, 0x0312, 7});
  InitialiserRegistre(*info);
  // Declared after the folder and the environment, so it closes the registry before they go, also
  // when the test ends early.
  struct Fin {
    ~Fin() { FinaliserRegistre(); }
  } fin;
  const GardeEssai moniteurs = DefinirMoniteursEssai({{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1080), 96, true}});
  {
    TFicheListeTokenSAV fiche(nullptr);
    fiche.Show();
    fiche.SetBounds(150, 120, 640, 380);
    fiche.Close();
    TraiterEvenements();
  }
  TFicheListeTokenSAV fiche(nullptr);
  fiche.Show();
  TraiterEvenements();
  // SetBounds takes a width and a height, Rect the far corner: 150 + 640 = 790 and 120 + 380 =
  // 500.
  EXPECT_EQ(fiche.BoundsRect(), Rect(150, 120, 790, 500));
  fiche.Hide();
}

}  // namespace
}  // namespace orv

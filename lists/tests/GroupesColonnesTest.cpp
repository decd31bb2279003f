// Column groups: titles drawn over adjacent columns at a title row, kept by
// the grid and placed over the shown members of a group.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/properties/OptionsLibrairies.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Reference.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// Six columns A..F of 60 pixels, the first fixed, two title rows.
struct GrilleGroupes {
  GrilleGroupes() : Forme(std::make_unique<TForm>(nullptr)) {
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetDimensions(1, 10, false);
    Liste->SetBounds(0, 0, 600, 300);
    for (const char16_t* nom : {u"A", u"B", u"C", u"D", u"E", u"F"})
      Liste->AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(nom, 60));
    for (int32_t c = 0; c < 6; ++c) Liste->SetLargeurColonneAffichee(c, 60);
    Liste->SetFixedCols(1);
    Liste->SetFixedRows(2);
    Mettre();
  }
  ~GrilleGroupes() { Liste->Terminer(); }
  void Mettre() {
    TListZiZDrawInfo info;
    Liste->CalcDrawInfo(info);
  }
  // Each application of the columns ends with the panel told of the widths.
  int Applications() const {
    return static_cast<int>(std::count(Panneau.Journal.begin(), Panneau.Journal.end(), "LargeursColonnesChangees"));
  }
  TAbstractInfoColonne* Colonne(int32_t AC) const { return Liste->ColonnesAffichees()[static_cast<size_t>(AC)]; }
  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
};

TEST(GroupesColonnes, GroupsAreAnIdentifierAtARow) {
  GrilleGroupes g;
  TKerbelListe& l = *g.Liste;
  EXPECT_FALSE(l.AvecGroupesColonnes());
  EXPECT_EQ(l.AjouterGroupeColonnes(u"C", 7, 0, u"Haut"), 0);
  EXPECT_EQ(l.AjouterGroupeColonnes(u"C", 7, 1, u"Bas"), 1);
  const int avant = g.Applications();
  EXPECT_EQ(l.AjouterGroupeColonnes(u"C", 7, 0, u"Autre"), 0);  // already a member: nothing re-applied
  EXPECT_EQ(g.Applications(), avant);
  EXPECT_EQ(l.AjouterGroupeColonnes(u"D", 7, 0, u"Autre"), 0);
  EXPECT_GT(g.Applications(), avant);
  TGroupeColonne groupe;
  ASSERT_TRUE(l.GroupeParIdEtRang(7, groupe, 0));
  EXPECT_EQ(groupe.Titre, u"Haut");  // the title of its creation stays
  EXPECT_EQ(groupe.NomsColonnes.Count(), 2);
  l.SetTitreGroupeColonnes(7, u"Changé", 1);
  ASSERT_TRUE(l.GroupeParIdEtRang(7, groupe, 1));
  EXPECT_EQ(groupe.Titre, u"Changé");
  ASSERT_TRUE(l.GroupeParIdEtRang(7, groupe, 0));
  EXPECT_EQ(groupe.Titre, u"Haut");
  EXPECT_FALSE(l.GroupeParIdEtRang(7, groupe, 2));
  ASSERT_TRUE(l.GroupeDeColonne(u"D", groupe, 0));
  EXPECT_EQ(groupe.ID, 7);
  EXPECT_FALSE(l.GroupeDeColonne(u"D", groupe, 1));
  l.SetTitreGroupeColonnes(9, u"Nouveau", 0);  // made without member
  ASSERT_TRUE(l.GroupeParIdEtRang(9, groupe, 0));
  EXPECT_EQ(groupe.Index, 2);
  l.ViderGroupesColonnes(true);
  EXPECT_TRUE(l.AvecGroupesColonnes());
  l.ViderGroupesColonnes(false);
  EXPECT_FALSE(l.AvecGroupesColonnes());
}

TEST(GroupesColonnes, RemovingAMemberKeepsTheGroupEvenEmpty) {
  GrilleGroupes g;
  TKerbelListe& l = *g.Liste;
  l.AjouterGroupeColonnes(u"C", 4, 0, u"Seul");
  ASSERT_TRUE(l.SupprimerColonne(l.NumeroColonne(u"C")));
  TGroupeColonne groupe;
  ASSERT_TRUE(l.GroupeParIdEtRang(4, groupe, 0));
  EXPECT_EQ(groupe.NomsColonnes.Count(), 0);
  EXPECT_FALSE(l.GroupeDeColonne(u"C", groupe, 0));
}

TEST(GroupesColonnes, AGroupTitleSpansItsShownMembers) {
  GrilleGroupes g;
  TKerbelListe& l = *g.Liste;
  for (const char16_t* nom : {u"C", u"D", u"E"}) l.AjouterGroupeColonnes(nom, 3, 0, u"Groupe");
  g.Mettre();
  // Drawn from D: from the left of C to the right of E, kept in the group.
  TRect r = l.CellRect(3, 0, false);
  EXPECT_EQ(l.PlacerTitreColonneGroupe(u"D", 4, r, 0, false, false, g.Colonne(3)), 3);
  EXPECT_EQ(r, Rect(l.CellRect(2, 0, false).Left, r.Top, l.CellRect(4, 0, false).Right, r.Bottom));
  TGroupeColonne groupe;
  ASSERT_TRUE(l.GroupeParIdEtRang(3, groupe, 0));
  EXPECT_EQ(groupe.Rect, r);
  // Not a member at row 1: nothing, and the cell stays.
  TRect r1 = l.CellRect(3, 1, false);
  const TRect avant = r1;
  EXPECT_EQ(l.PlacerTitreColonneGroupe(u"D", 4, r1, 1, false, false, g.Colonne(3)), 0);
  EXPECT_EQ(r1, avant);

  // A list-breaking member ends the span, short of its own title by two gaps.
  g.Colonne(4)->FIsListBreaker = true;
  r = l.CellRect(3, 0, false);
  l.PlacerTitreColonneGroupe(u"D", 4, r, 0, false, false, g.Colonne(3));
  EXPECT_EQ(r.Right, l.CellRect(3, 0, false).Right - 2 * l.EcartSeparation());
  g.Colonne(4)->FIsListBreaker = false;

  // C scrolled out of view: the title starts after the fixed column.
  l.MoveTopLeft(3, 2);
  g.Mettre();
  r = l.CellRect(3, 0, false);
  l.PlacerTitreColonneGroupe(u"D", 4, r, 0, false, false, g.Colonne(3));
  EXPECT_EQ(r.Left, l.CellRect(0, 0, false).Right + 1);
  EXPECT_EQ(r.Right, l.CellRect(4, 0, false).Right);
}

TEST(GroupesColonnes, AColumnWithoutGroupTakesTheEmptyTitleRows) {
  GrilleGroupes g;
  TKerbelListe& l = *g.Liste;
  for (const char16_t* nom : {u"C", u"D"}) l.AjouterGroupeColonnes(nom, 3, 0, u"Groupe");
  g.Mettre();
  // B has no group at all: its title at row 1 covers both title rows.
  TRect r = l.CellRect(1, 1, false);
  const TRect haut = l.CellRect(1, 0, false);
  EXPECT_EQ(l.PlacerTitreColonneGroupe(u"B", 2, r, 1, false, false, g.Colonne(1)), 0);
  EXPECT_EQ(r, Rect(haut.Left, haut.Top, haut.Right, l.CellRect(1, 1, false).Bottom));
  // C has its group above: its title at row 1 stays in its row, asked or not.
  for (const bool etendre : {false, true}) {
    TRect rc = l.CellRect(2, 1, false);
    const TRect avant = rc;
    EXPECT_EQ(l.PlacerTitreColonneGroupe(u"C", 3, rc, 1, etendre, false, g.Colonne(2)), 0);
    EXPECT_EQ(rc, avant) << etendre;
  }
  // Drawing C's title at row 0 marks its group painted.
  TGroupeColonne groupe;
  ASSERT_TRUE(l.GroupeParIdEtRang(3, groupe, 0));
  EXPECT_FALSE(groupe.PeintureOk);
  g.Colonne(2)->DessinerCelluleTitre(2, 0, l.CellRect(2, 0, false));
  ASSERT_TRUE(l.GroupeParIdEtRang(3, groupe, 0));
  EXPECT_TRUE(groupe.PeintureOk);
  EXPECT_EQ(groupe.Rect.Right, l.CellRect(3, 0, false).Right);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Two title rows over six columns: "Identité" over B, C and D, "Compte" over
// E and F with F breaking the list, A without group over both rows.
TEST(GroupesColonnes, AGroupHeaderMatchesItsReference) {
  TPanneauListeEssai panneau;
  panneau.SansAutoHauteursTitre = true;
  const bool sombre = OptionsLibrairies().GestionThemesVCL.ModeSombre;
  OptionsLibrairies().GestionThemesVCL.ModeSombre = false;
  DeclarerRessourcesDessin();
  DeclarerPictogrammes();
  ChargerPolicePikt();
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(10, 10, 500, 300);
  TKerbelListe* l = CreerListe<TKerbelListe>(forme.get(), &panneau);
  l->SetParent(forme.get());
  l->AppliquerJeuCouleurs(JeuxCouleurs()[0]);
  l->SetBounds(0, 0, 372, 60);
  l->SetDimensions(1, 4, false);
  for (const char16_t* nom : {u"A", u"B", u"C", u"D", u"E", u"F"}) {
    auto colonne = CreerColonne<TInfoColonneTexteEssai>(nom, 60);
    colonne->TitreLong = nom;
    if (String(nom) == u"F") colonne->FIsListBreaker = true;
    l->AjouterColonne(std::move(colonne));
  }
  l->SetFixedCols(0);
  l->SetFixedRows(2);
  l->SetHauteurLigne(0, 20);
  l->SetHauteurLigne(1, 24);
  for (const char16_t* nom : {u"B", u"C", u"D"}) l->AjouterGroupeColonnes(nom, 1, 0, u"Identité");
  for (const char16_t* nom : {u"E", u"F"}) l->AjouterGroupeColonnes(nom, 2, 0, u"Compte");
  l->DisposerPeinture();
  l->Peindre();
  TGroupeColonne identite;
  ASSERT_TRUE(l->GroupeParIdEtRang(1, identite, 0));
  EXPECT_TRUE(identite.PeintureOk);
  EXPECT_TRUE(ComparerAvecReference(l->BitmapPeinture(), "groupes-colonnes"));
  l->Terminer();
  OptionsLibrairies().GestionThemesVCL.ModeSombre = sombre;
}

}  // namespace
}  // namespace orv

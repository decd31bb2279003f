// The sharing of a list's free width among its widening columns: weights, caps and their order,
// hidden and unknown columns, narrowing, and a share whose product passes 32 bits.
#include "lists/panel/ElargissementColonne.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

// A grid with the text columns A, B and C of 60 pixels; C hidden.
struct GrilleElargissement {
  // Five data rows are enough here, as the tests look at column widths alone. C is hidden through
  // its number, looked up by name in creation order.
  GrilleElargissement() : Forme(std::make_unique<TForm>(nullptr)) {
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetBounds(0, 0, 600, 200);
    for (const char16_t* nom : {u"A", u"B", u"C"}) Liste->AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(nom, 60));
    Liste->SetNombreLignesDonnees(5, false);
    Liste->SetColonneVisibleNumero(Liste->ColonnesOrdreCreation().ColonneParNom(u"C")->Numero, false);
  }
  // Runs before the members are destroyed, so the list is shut down while its form and panel still
  // exist.
  ~GrilleElargissement() { Liste->Terminer(); }
  // The width gained over the initial 60 pixels; negative after a narrowing, as 50 gives -10.
  int32_t Ajout(StringView ANom) const { return Liste->GetLargeurColonne(ANom) - 60; }

  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
};

// Maximum caps the width added, not the final width, and 0 means no cap.
struct Declaration {
  const char16_t* Nom;
  int32_t Coeff;
  int32_t Maximum;
};

struct Cas {
  const char* Nom;
  std::vector<Declaration> Declarations;
  int32_t Espace;
  int32_t AjoutA, AjoutB, Resultat;
  const char16_t* Premier;  // the first stored entry afterwards
};

TEST(ElargissementColonne, SharesTheSpaceByWeightWithinTheCaps) {
  // Capped columns are served first, so that what they leave goes to the others: A's half of 100
  // is cut to 10 and B takes 90. Two declarations of A add up, 50 and 50. A hidden column's weight
  // is left out of the sum, though its entry stays in the table; a weight of 0 is not stored at
  // all.
  const std::vector<Cas> cas = {
      {"weights 1 and 3", {{u"A", 1, 0}, {u"B", 3, 0}}, 100, 25, 75, 100, u"A"},
      {"capped column sorted first", {{u"B", 1, 0}, {u"A", 1, 10}}, 100, 10, 90, 100, u"A"},
      {"every column capped", {{u"A", 1, 10}, {u"B", 1, 20}}, 100, 10, 20, 30, u"A"},
      {"narrowing ignores caps", {{u"A", 1, 5}, {u"B", 2, 0}}, -30, -10, -20, -30, u"A"},
      {"declared twice", {{u"A", 1, 0}, {u"A", 1, 0}}, 100, 100, 0, 100, u"A"},
      {"weight 0 ignored", {{u"A", 0, 0}, {u"B", 1, 0}}, 100, 0, 100, 100, u"B"},
      {"hidden column skipped", {{u"C", 1, 0}, {u"A", 1, 0}}, 100, 100, 0, 100, u"C"},
      {"no shown column", {{u"X", 1, 0}, {u"C", 1, 0}}, 100, 0, 0, 0, u"X"},
      {"product beyond 32 bits", {{u"A", 100000, 0}, {u"B", 1, 0}}, 100000, 99999, 1, 100000, u"A"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new grid for each case, because Elargir changes the widths that Ajout measures.
    GrilleElargissement g;
    TTableElargissementsColonnes t;
    for (const Declaration& d : c.Declarations) t.DefinirElargissement(d.Nom, d.Coeff, d.Maximum);
    EXPECT_EQ(t.Elargir(*g.Liste, c.Espace), c.Resultat);
    EXPECT_EQ(g.Ajout(u"A"), c.AjoutA);
    EXPECT_EQ(g.Ajout(u"B"), c.AjoutB);
    EXPECT_EQ(g.Liste->GetLargeurColonne(u"C"), 60);
    ASSERT_GT(t.Count(), 0);
    EXPECT_EQ(t.Colonne(0).Nom, c.Premier);
  }
}

TEST(ElargissementColonne, KeepsTheSortedOrderForLaterCalls) {
  GrilleElargissement g;
  TTableElargissementsColonnes t;
  // Even turns declare B with a cap of 1, odd turns A without one, so the entries alternate until
  // the first sharing sorts them.
  for (int32_t i = 0; i < 6; ++i) t.DefinirElargissement(i % 2 ? u"A" : u"B", 1, i % 2 ? 0 : 1);
  EXPECT_EQ(t.Count(), 6);
  EXPECT_EQ(t.Elargir(*g.Liste, 60), 60);  // B's three capped entries first: 1 each, A the rest
  EXPECT_EQ(g.Ajout(u"B"), 3);
  // A's three entries share the 57 pixels left, 19 each.
  EXPECT_EQ(g.Ajout(u"A"), 57);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(t.Colonne(i).Nom, u"B");
  t.Clear();
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(t.Elargir(*g.Liste, 60), 0);
}

}  // namespace
}  // namespace orv

// The users list as a screen shows it: 500 users in 12 groups (three in ten in two groups, so
// shown on two rows), a check column, two sort columns and a saved column layout. The mouse checks
// users, and the choice survives the table being rebuilt with new article numbers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lists/essais/PersistanceColonnesEssai.h"
#include "lists/essais/RessourcesDessinEssai.h"
#include "lists/essais/TableAffUtilisateursEssai.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/ContenuSelecAff.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

constexpr uint32_t kUtilisateursEcranEssai = 500;
constexpr uint32_t kGroupesEcranEssai = 12;

const char16_t* const kNomsEcranEssai[] = {u"Martin",  u"Bernard", u"Dubois",  u"Thomas", u"Robert",
                                           u"Richard", u"Petit",   u"Durand",  u"Leroy",  u"Moreau",
                                           u"Simon",   u"Laurent", u"Lefèvre", u"Michel"};
const char16_t* const kPrenomsEcranEssai[] = {u"Léa",  u"Hugo",  u"Chloé", u"Louis",
                                              u"Inès", u"Jules", u"Manon", u"Arthur"};

// The users, each in its group and three in ten also in the next one; in the order given
// (AInverse: last user first, so that every article number names another user).
void RemplirUtilisateursEcranEssai(TTableAffUtilisateursEssai& ATable, bool AInverse) {
  for (uint32_t i = 0; i < kUtilisateursEcranEssai; ++i) {
    const uint32_t u = AInverse ? kUtilisateursEcranEssai - i : i + 1;
    const String nom = kNomsEcranEssai[u % std::size(kNomsEcranEssai)];
    const String prenom =
        Format(u"%s %d", {kPrenomsEcranEssai[u % std::size(kPrenomsEcranEssai)], static_cast<int32_t>(u)});
    const uint32_t groupe = u % kGroupesEcranEssai;
    ATable.Ajouter(u, nom, prenom, 0, false, Format(u"Groupe %d", {static_cast<int32_t>(groupe + 1)}));
    if (u % 10 < 3)
      ATable.Ajouter(u, nom, prenom, 0, false,
                     Format(u"Groupe %d", {static_cast<int32_t>((groupe + 1) % kGroupesEcranEssai + 1)}));
  }
}

// The users screen's content: the records' columns under their titles.
class TContenuEcranUtilisateursEssai : public TContenuSelecAff<TypeAffUtilisateurEssai> {
public:
  using TContenuSelecAff::TContenuSelecAff;
  String GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) override {
    switch (AColonne) {
      case cColNomEssai: return u"Nom";
      case cColPrenomEssai: return u"Prénom";
      default: return u"Groupes";
    }
  }
};

struct EcranUtilisateursEssai {
  EcranUtilisateursEssai() {
    auto table = std::make_unique<TTableAffUtilisateursEssai>(false);
    RemplirUtilisateursEcranEssai(*table, false);
    Table = table.get();
    Contenu = std::make_unique<TContenuEcranUtilisateursEssai>(false, std::move(table));
    Forme->SetBounds(20, 20, 400, 320);
    Liste = new TListeSelec(Forme.get());
    Liste->SetParent(Forme.get());
    Liste->SetAlign(alClient);
    Liste->SetNombreLignesFixes(1);
    Liste->SetColonnes({cColNomEssai, cColPrenomEssai, cColGroupesEssai}, {120, 120, -30}, {},
                       {u"Nom", u"Prenom", u"Groupes"});
    // The user's saved layout: the groups first, narrower names.
    auto store = Creer<TPersistanceColonnesEssai>(true, nullptr);
    store->Valeurs = {{u"DPIMemorise", 96},
                      {u"Colonne_Check.Rang", 1},
                      {u"Colonne_Groupes.Rang", 2},
                      {u"Colonne_Nom.Rang", 3},
                      {u"Colonne_Prenom.Rang", 4},
                      {u"Colonne_Groupes.TailleEnPX", 90},
                      {u"Colonne_Nom.TailleEnPX", 110},
                      {u"Colonne_Prenom.TailleEnPX", 130}};
    Liste->SetPersistanceColonnes(store, true);
    Liste->SetColonnesTri(cColNomEssai, cColPrenomEssai);
    EXPECT_TRUE(Liste->SetContenu(Contenu.get(), TypeOptionsListeSelec{cSelecAvecCheck, cSelecAvecColonnesManuelles}));
    Forme->Show();
    Liste->Rafraichir();
    TraiterEvenements();
  }
  // The rows showing user AUtilisateur, ascending.
  TypeLignesSelec LignesDe(uint32_t AUtilisateur) {
    TypeLignesSelec lignes;
    for (int32_t r = 0; r < Liste->NombreLignes(); ++r)
      if (Table->Table().Contenu(Table->NumeroArticleDeLigne(r))->Numero == AUtilisateur) lignes.push_back(r);
    return lignes;
  }
  uint32_t UtilisateurDe(int32_t ALigne) { return Table->Table().Contenu(Table->NumeroArticleDeLigne(ALigne))->Numero; }
  TPoint CentreCoche(int32_t ALigne) const {
    const TRect r = Liste->Grille().CellRect(0, Liste->GetLigneListe(ALigne), false);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }

  std::unique_ptr<TForm> Forme = std::make_unique<TForm>(nullptr);
  std::unique_ptr<TContenuEcranUtilisateursEssai> Contenu;
  TTableAffUtilisateursEssai* Table = nullptr;  // owned by the content
  TListeSelec* Liste = nullptr;
};

void CocherDesUtilisateursEcranEssai(bool AAvecImage) {
  TRessourcesDessinEssai ressources;
  EcranUtilisateursEssai e;
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFenetreActive(*e.Forme));
  TListeSelec& l = *e.Liste;
  ASSERT_EQ(l.NombreLignes(), 650);
  EXPECT_EQ(e.Contenu->FLibelleExtraction(), u"500");
  // The saved layout: groups, names, first names.
  EXPECT_EQ(l.ColonnesAffichees(), (std::vector<int32_t>{cColGroupesEssai, cColNomEssai, cColPrenomEssai}));
  // Sorted by name, then first name: a user's two rows are side by side. The first user shown in
  // two groups, and the user after him, in one.
  int32_t premiere = 0;
  while (e.UtilisateurDe(premiere) != e.UtilisateurDe(premiere + 1)) ++premiere;
  ASSERT_LT(premiere, 8);
  const uint32_t deuxGroupes = e.UtilisateurDe(premiere);
  const uint32_t unGroupe = e.UtilisateurDe(premiere + 2);
  ASSERT_EQ(e.LignesDe(unGroupe).size(), 1u);

  TKerbelListe& grille = l.Grille();
  SimulerClic(grille, e.CentreCoche(premiere));
  AvancerTemps(1000);
  SimulerClic(grille, e.CentreCoche(premiere + 2));
  AvancerTemps(1000);
  TraiterEvenements();
  EXPECT_EQ(l.GetLignesSelectionnees(), (TypeLignesSelec{premiere, premiere + 1, premiere + 2}));
  EXPECT_EQ(e.Contenu->ReferencesCochees(),
            (std::vector<uint32_t>{std::min(deuxGroupes, unGroupe), std::max(deuxGroupes, unGroupe)}));
  EXPECT_EQ(e.Contenu->FLibelleSelection(), u"2");
  EXPECT_EQ(l.GetEtatCoche(-1), cEtatMixte);
  if (AAvecImage) EXPECT_TRUE(ComparerAvecReference(*CaptureControle(l), "liste-selec-utilisateurs"));

  // The screen rebuilds its table: every article number now names another user.
  e.Table->Table().Vider();
  RemplirUtilisateursEcranEssai(*e.Table, true);
  ASSERT_TRUE(l.Actualiser(true));
  TypeLignesSelec attendues = e.LignesDe(deuxGroupes);
  for (const int32_t r : e.LignesDe(unGroupe)) attendues.push_back(r);
  std::sort(attendues.begin(), attendues.end());
  EXPECT_EQ(l.GetLignesSelectionnees(), attendues);
  EXPECT_EQ(e.Contenu->FLibelleSelection(), u"2");
  // Unchecking one row of the user in two groups unchecks the user.
  SimulerClic(grille, e.CentreCoche(e.LignesDe(deuxGroupes)[1]));
  TraiterEvenements();
  EXPECT_EQ(l.GetLignesSelectionnees(), e.LignesDe(unGroupe));
}

TEST(ListeSelecUtilisateurs, TheMouseChecksUsersAndARebuiltTableKeepsThem) { CocherDesUtilisateursEcranEssai(true); }
TEST(ListeSelecUtilisateursSousXvfb, TheMouseChecksUsersAndARebuiltTableKeepsThem) {
  CocherDesUtilisateursEcranEssai(false);
}

TEST(ListeSelecUtilisateurs, TheSameOnARealScreen) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("ListeSelecUtilisateursSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv

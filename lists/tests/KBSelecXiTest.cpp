// The selection contents over an in-memory table: fixed text rows before the records, the order of
// the index and of the sort direction, the choice kept across fills and validations, the general
// check box beside a fixed row, and the editing and creation of records through the record editor.
#include <gtest/gtest.h>

#include <memory>

#include "database/tables/Xi.h"
#include "lists/essais/RessourcesDessinEssai.h"
#include "lists/selection/KBSelecXi.h"
#include "lists/selection/ListeSelec.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

struct TypePaysSelecEssai {
  uint32_t Code;
  String Nom;
};
ORV_ENREGISTREMENT(TypePaysSelecEssai, Code, Nom);

class TXiPaysSelecEssai : public TXi<TypePaysSelecEssai> {
  ORV_CLASSE(TXiPaysSelecEssai, TXi<TypePaysSelecEssai>)
};

// Countries sorted by name; row texts are the names.
class TContenuPaysSelecEssai : public TContenuSelecXiEditable<TypePaysSelecEssai> {
public:
  using TContenuSelecXiEditable::TContenuSelecXiEditable;
  String GetTexteColonne(uint32_t, const TypePaysSelecEssai& APays, int32_t) override { return APays.Nom; }
  bool SaisirCellule(TListeSelec&, TypeModeEditionSelec, int32_t, int32_t&, TypePaysSelecEssai& APays) override {
    APays.Nom = ProchainNom;
    return true;
  }
  void CreerArticle(const TypePaysSelecEssai& APays, uint32_t& ANumero) override {
    ANumero = GetXi()->AjouterArticle(&APays);
  }
  bool EstCocheLectureSeule(int32_t ALigne) override { return ALigne == LigneLectureSeule; }
  void SetFiltre(TypeFiltre AFiltre) { FFiltre = std::move(AFiltre); }
  String ProchainNom = u"Zambie";
  int32_t LigneLectureSeule = -1;
};

// A table of five countries, their index by name, a list in a form.
struct FixturePaysSelec {
  TRessourcesDessinEssai Ressources;
  std::unique_ptr<TXiPaysSelecEssai> Xi = CreerPossede<TXiPaysSelecEssai>();
  TIndexComparaison<TypePaysSelecEssai>* Index = Xi->DeclarerIndex(false, {u"Nom"});
  uint32_t France = Ajouter(u"France");
  uint32_t Belgique = Ajouter(u"Belgique");
  uint32_t Suisse = Ajouter(u"Suisse");
  uint32_t Canada = Ajouter(u"Canada");
  uint32_t Maroc = Ajouter(u"Maroc");
  TForm Forme{nullptr};
  TListeSelec* Liste = new TListeSelec(&Forme);

  FixturePaysSelec() {
    Liste->SetParent(&Forme);
    Liste->SetBounds(0, 0, 300, 300);
  }
  uint32_t Ajouter(StringView ANom) {
    TypePaysSelecEssai pays{Xi->ProchainNumero(), String(ANom)};
    return Xi->AjouterArticle(&pays);
  }
  std::unique_ptr<TContenuPaysSelecEssai> SurIndex(const std::vector<uint32_t>& AChoix = {}) {
    return CreerPossede<TContenuPaysSelecEssai>(false, TContenuSelecXi::SurIndex{}, Index, AChoix);
  }
  std::vector<String> Textes(TContenuSelec& AContenu) {
    std::vector<String> textes;
    for (int32_t ligne = 0; ligne < Liste->NombreLignes(); ++ligne)
      textes.push_back(AContenu.GetTexteCellule(*Liste, 0, ligne));
    return textes;
  }
};

TEST(ContenuSelecXi, AFixedTextSpansItsRowBeforeTheRecordsInIndexOrder) {
  FixturePaysSelec f;
  auto contenu = f.SurIndex();
  contenu->SetLignesFixes({u"(aucun)"}, {}, false);
  ASSERT_TRUE(f.Liste->SetContenu(contenu.get(), {}));
  EXPECT_EQ(f.Textes(*contenu),
            (std::vector<String>{u"(aucun)", u"Belgique", u"Canada", u"France", u"Maroc", u"Suisse"}));
  TypeOptionsAffichageCellule options;
  contenu->GetOptionsAffichageCellule(*f.Liste, 0, 0, options);
  EXPECT_TRUE(options.FusionLigneEntiere);
  options = {};
  contenu->GetOptionsAffichageCellule(*f.Liste, 0, 1, options);
  EXPECT_FALSE(options.FusionLigneEntiere);
  int32_t numero = -1;
  EXPECT_FALSE(contenu->GetCumulDeLigne(0, numero));
  EXPECT_TRUE(contenu->GetCumulDeLigne(3, numero));
  EXPECT_EQ(static_cast<uint32_t>(numero), f.France);

  // A descending first sort: from the last of the index order.
  contenu->GetInterfaceurListe()->SetEtatTri(0x00FF);
  f.Liste->Actualiser(false);
  EXPECT_EQ(f.Textes(*contenu),
            (std::vector<String>{u"(aucun)", u"Suisse", u"Maroc", u"France", u"Canada", u"Belgique"}));

  // A record the filter refuses gets no row; one added to the table comes at its place.
  contenu->SetFiltre([&](uint32_t ANumero) { return ANumero != f.Maroc; });
  contenu->GetInterfaceurListe()->SetEtatTri(0);
  f.Ajouter(u"Danemark");
  f.Liste->Actualiser(false);
  EXPECT_EQ(f.Textes(*contenu),
            (std::vector<String>{u"(aucun)", u"Belgique", u"Canada", u"Danemark", u"France", u"Suisse"}));
}

TEST(ContenuSelecXi, ChoosingTheFixedRowDropsTheRecordsUnlessCumulable) {
  for (const bool cumulables : {false, true}) {
    FixturePaysSelec f;
    auto contenu = f.SurIndex();
    contenu->SetLignesFixes({u"(aucun)"}, {}, cumulables);
    ASSERT_TRUE(f.Liste->SetContenu(contenu.get(), {cSelecAvecCheck}));
    f.Liste->InverserCoche(2, 0);
    f.Liste->InverserCoche(0, 0);
    EXPECT_EQ(f.Liste->GetLignesSelectionnees(), cumulables ? (TypeLignesSelec{0, 2}) : (TypeLignesSelec{0}))
        << cumulables;
    f.Liste->InverserCoche(3, 0);
    EXPECT_EQ(f.Liste->GetLignesSelectionnees(), cumulables ? (TypeLignesSelec{0, 2, 3}) : (TypeLignesSelec{3}))
        << cumulables;
  }
}

TEST(ContenuSelecXi, TheChoiceAcrossFillsValidationsAndDeletions) {
  FixturePaysSelec f;
  // France and Canada chosen at the opening: checked by the content, not selected by the list.
  auto contenu = f.SurIndex({f.France, f.Canada});
  contenu->SetLignesFixes({u"(aucun)"}, {}, false);
  ASSERT_TRUE(f.Liste->SetContenu(contenu.get(), {cSelecAvecCheck}));
  EXPECT_EQ(f.Liste->LignesSelectionnees().Count(), 0);
  EXPECT_EQ(f.Liste->GetLignesSelectionnees(), (TypeLignesSelec{2, 3}));
  // Validating without a change chooses them again.
  f.Liste->Valider();
  EXPECT_EQ(contenu->GetArticlesChoisis(), (std::vector<uint32_t>{f.France, f.Canada}));

  // SetChoix adds records and replaces the chosen fixed rows.
  contenu->SetChoix(*f.Liste, {f.Maroc}, {0});
  EXPECT_EQ(contenu->GetLignesFixesChoisies(), (std::vector<int32_t>{0}));
  contenu->SetChoix(*f.Liste, {f.Suisse}, {});
  EXPECT_EQ(contenu->GetLignesFixesChoisies(), std::vector<int32_t>{});
  f.Liste->Valider();
  // In ascending numbers.
  EXPECT_EQ(contenu->GetArticlesChoisis(), (std::vector<uint32_t>{f.France, f.Suisse, f.Canada, f.Maroc}));

  // A record deleted meanwhile is never answered.
  ASSERT_TRUE(f.Xi->SupprimerArticle(f.Canada));
  EXPECT_EQ(contenu->GetArticlesChoisis(), (std::vector<uint32_t>{f.France, f.Suisse, f.Maroc}));
}

TEST(ContenuSelecXi, TheGeneralCheckChecksTheRecordsNeverTheFixedRow) {
  struct Cas {
    const char* Nom;
    int32_t LectureSeule;
    TypeLignesSelec Attendu;
  };
  const Cas cas[] = {
      {"every record editable", -1, {1, 2, 3, 4, 5}},
      {"a read-only record left out of the default", 3, {1, 2, 4, 5}},
  };
  for (const Cas& c : cas) {
    FixturePaysSelec f;
    auto contenu = f.SurIndex();
    contenu->LigneLectureSeule = c.LectureSeule;
    contenu->SetLignesFixes({u"(aucun)"}, {}, false);
    ASSERT_TRUE(f.Liste->SetContenu(contenu.get(), {cSelecAvecCheck}));
    f.Liste->ClicCellule(-1, -1, false, false, 10);
    EXPECT_EQ(f.Liste->GetLignesSelectionnees(), c.Attendu) << c.Nom;
    EXPECT_FALSE(f.Liste->EstCochee(0)) << c.Nom;
  }
}

TEST(ContenuSelecXi, ANewRecordIsSelectedOrChecked) {
  for (const bool coches : {false, true}) {
    FixturePaysSelec f;
    auto contenu = f.SurIndex();
    const TypeOptionsListeSelec options = coches ? TypeOptionsListeSelec{cSelecAvecCheck, cSelecAvecLigneNouveau}
                                                 : TypeOptionsListeSelec{cSelecAvecLigneNouveau};
    ASSERT_TRUE(f.Liste->SetContenu(contenu.get(), options));
    contenu->SurCreation(*f.Liste, cValidationDebut);
    // The creation row shows the record being created.
    int32_t ligne = -1;
    EXPECT_TRUE(contenu->EditerCellule(*f.Liste, cEditSelecNouveau, 0, ligne));
    EXPECT_EQ(contenu->GetTexteCellule(*f.Liste, 0, -1), u"Zambie");
    contenu->SurCreation(*f.Liste, cValidationOk);
    EXPECT_EQ(contenu->Editeur().NumeroArticleEnEdition(), 0u);
    EXPECT_EQ(f.Textes(*contenu).back(), u"Zambie") << coches;
    EXPECT_EQ(f.Liste->GetLignesSelectionnees(), (TypeLignesSelec{5})) << coches;
    EXPECT_EQ(contenu->GetTexteCellule(*f.Liste, 0, -1), u"");
  }
}

TEST(EditeurSelecXi, ARowUnderThePencilShowsTheEditedRecordAndIsStoredOnValidation) {
  FixturePaysSelec f;
  auto contenu = f.SurIndex();
  ASSERT_TRUE(f.Liste->SetContenu(contenu.get(), {cSelecEditableCrayon}));
  TEditeurSelecXi<TypePaysSelecEssai>& editeur = contenu->Editeur();
  EXPECT_EQ(editeur.OnMultiEdit(*f.Liste, cValidationDebut, 2), f.France);
  int32_t ligne = 2;
  TypePaysSelecEssai lu;
  contenu->ProchainNom = u"Finlande";
  EXPECT_EQ(editeur.OnEdit(*f.Liste, cEditSelecLigne, 0, ligne, lu), f.France);
  EXPECT_EQ(lu.Nom, u"Finlande");
  EXPECT_EQ(contenu->GetTexteCellule(*f.Liste, 0, 2), u"Finlande");
  EXPECT_EQ(contenu->GetTexteCellule(*f.Liste, 0, 1), u"Canada");
  // The stored record is the one the content writes: nothing here, so the table keeps France.
  EXPECT_EQ(editeur.OnMultiEdit(*f.Liste, cValidationOk, 2), f.France);
  EXPECT_EQ(editeur.NumeroArticleEnEdition(), 0u);
  EXPECT_EQ(contenu->GetTexteCellule(*f.Liste, 0, 2), u"France");
  // Without the creation row, the creation row is never editable.
  EXPECT_FALSE(contenu->EstLectureSeule(*f.Liste, 0, 1));
  EXPECT_TRUE(contenu->EstLectureSeule(*f.Liste, 0, -1));
}

TEST(EditeurSelecXi, ACustomEntryCreatesEveryRecordItAnswers) {
  FixturePaysSelec f;
  auto contenu = f.SurIndex();
  ASSERT_TRUE(f.Liste->SetContenu(contenu.get(), {cSelecAvecLigneNouveau}));
  TEditeurSelecXi<TypePaysSelecEssai> editeur(*contenu, [](TListeSelec&, const TRect&) {
    return std::vector<TypePaysSelecEssai>{{0, u"Chili"}, {0, u"Japon"}, {0, u"Inde"}};
  });
  int32_t ligne = -1;
  TypePaysSelecEssai contenuLu;
  EXPECT_EQ(editeur.OnEdit(*f.Liste, cEditSelecNouveau, 0, ligne, contenuLu), 0u);
  EXPECT_EQ(f.Xi->NombreArticles(), 8);
  EXPECT_EQ(f.Textes(*contenu),
            (std::vector<String>{u"Belgique", u"Canada", u"Chili", u"France", u"Inde", u"Japon", u"Maroc", u"Suisse"}));
}

}  // namespace
}  // namespace orv

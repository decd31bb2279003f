#include "assistance/fenetres/ListeTokenSAV.h"

#include <gtest/gtest.h>

#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBStdCtrls.h"

namespace orv {
namespace {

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
    ATable.Tokens().clear();
    ATable.Ajouter(Token(1, u"Base", u"Martin", u"Léa", 20));
    ATable.Ajouter(Token(2, u"Base", u"durand", u"Paul", 18));
    ATable.Ajouter(Token(3, u"Serveur", u"Durand", u"Anne", 19));
  }
  bool AppliquerModifications(TTableAffTokenSAV& ATable) override {
    Appliques.clear();
    for (const TypeTokenSAV& t : ATable.Tokens()) Appliques.push_back(t.Statut == TypeTokenSAV::supprime);
    return true;
  }
  bool ExisteAccesTemporaires() override { return true; }
  std::vector<bool> Appliques;
};

std::vector<uint32_t> Numeros(TTableAffTokenSAV& ATable) {
  std::vector<uint32_t> numeros;
  for (size_t i : ATable.Affichage()) numeros.push_back(ATable.Tokens()[i].Numero);
  return numeros;
}

TEST(TableAffTokenSAV, SortedByTheColumnNamesDifferingByCaseAreEqual) {
  TTableAffTokenSAV table;
  Ref<GestionnaireEssai>(Creer<GestionnaireEssai>())->RemplirTable(table);
  EXPECT_EQ(Numeros(table), (std::vector<uint32_t>{2, 3, 1})) << "by validity first";
  table.SetColonneTri(colNom, 1);
  EXPECT_EQ(Numeros(table), (std::vector<uint32_t>{2, 3, 1})) << "durand = Durand: their order kept";
  table.SetColonneTri(colPrenom, -1);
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
  EXPECT_EQ(gestionnaire->Appliques, (std::vector<bool>{true, true, true}));
}

}  // namespace
}  // namespace orv

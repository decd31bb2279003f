// The panel of the addresses connected to a server: one row per address when a record without the
// machine's name doubles a named one, the machines of one address indented under it when sorted by
// address, the suspended state and counts, the period its level keeps, the times read through the
// injected conversion; and, against the fake data server, the rows read from the security cache
// and the suspensions lifted through the owner's callbacks.
#include <gtest/gtest.h>

#include "foundation/properties/OptionsLibrairies.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/DateTimeFormat.h"
#include "screens/parametres/FrameCP_PanneauControleSecuriteClientServeur.h"
#include "screens/tests/ServeurSecuriteEssai.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBStdCtrls.h"

namespace orv {
namespace {

// Tick t is 08:00 plus t seconds.
TDateTime HeureDuTick(int64_t ATick) { return 46083.0 + 8.0 / 24 + static_cast<double>(ATick) / 86400000.0; }

class PanneauControleSecurite : public test::ServeurSecuriteEssai {
protected:
  PanneauControleSecurite() {
    FForme.SetBounds(0, 0, 600, 360);
    FPanneau = new TFrameCP_PanneauControleSecuriteClientServeur(&FForme, HeureDuTick);
    FPanneau->SetParent(&FForme);
    FPanneau->SetAlign(alClient);
    FForme.Show();
    TraiterEvenements();
  }
  ~PanneauControleSecurite() override {
    OptionsLibrairies().debug = false;
    FForme.Hide();
  }

  // The texts of one column in display order, with "*" after bold and "/" after italic ones.
  std::vector<std::string> Colonne(TypeColListIPPosteConnecte AColonne) {
    std::vector<std::string> textes;
    for (int32_t rang = 1; rang <= FPanneau->NombrePostes(); ++rang) {
      const TypeCellulePosteConnecte cellule = FPanneau->Cellule(AColonne, rang);
      textes.push_back(UTF8Encode(cellule.Texte) + (cellule.Style.Contient(fsBold) ? "*" : "") +
                       (cellule.Style.Contient(fsItalic) ? "/" : ""));
    }
    return textes;
  }

  TForm FForme{nullptr};
  TFrameCP_PanneauControleSecuriteClientServeur* FPanneau = nullptr;
};

const TArrayIPsPosteConnecte kPostes = {
    {TBytes{10, 1, 0, 5}, u"ACCUEIL", false, 0, 0, 60000}, {TBytes{10, 1, 0, 5}, u"", false, 0, 0, 61000},
    {TBytes{10, 1, 0, 9}, u"", true, 3, 45, 5000},         {TBytes{10, 1, 0, 9}, u"CDI-1", false, 0, 7, 7000},
    {TBytes{10, 1, 0, 9}, u"CDI-2", false, 0, 0, 9000},
};

TEST_F(PanneauControleSecurite, OneRowPerNamedAddressAndTheMachinesOfAnAddressUnderItWhenSortedByAddress) {
  FPanneau->ChargerPostes(2, kPostes);
  EXPECT_EQ(FPanneau->NombrePostes(), 4) << "the unnamed double of ACCUEIL is gone";
  EXPECT_EQ(FPanneau->EtatTri(), 1);
  // By time: the oldest first, each address with its machine.
  EXPECT_EQ(Colonne(colPosteconnecteIP),
            (std::vector<std::string>{"10.1.0.9", "10.1.0.9 - CDI-1", "10.1.0.9 - CDI-2", "10.1.0.5 - ACCUEIL"}));
  EXPECT_EQ(Colonne(colPosteconnecteHeure)[0], UTF8Encode(FormatDateTime(u"t", HeureDuTick(5000))));
  EXPECT_EQ(FPanneau->ZiZSortedStringListIPPosteConnecte->Liste().RowCount(), 5);

  // Sorted by address: the address in bold, its machines in italics under it.
  FPanneau->ZiZSortedStringListIPPosteConnecte->SetColonneTri(1, u"ColPosteconnecteIP");
  FPanneau->ChargerPostes(2, kPostes);
  EXPECT_EQ(FPanneau->EtatTri(), 2);
  EXPECT_EQ(Colonne(colPosteconnecteIP), (std::vector<std::string>{"10.1.0.5 - ACCUEIL", "10.1.0.9*",
                                                                   "   CDI-1 (10.1.0.9)/", "   CDI-2 (10.1.0.9)/"}));
  TypeIPPosteConnecte cle;
  cle.IP = {10, 1, 0, 9};
  EXPECT_EQ(FPanneau->NombreEnregistremenIPDansListeIPPosteConnecte(cle), 3);

  // The suspended address: a red "S", its count in red; the library's debug option adds the points.
  const TypeCellulePosteConnecte etat = FPanneau->Cellule(colPosteconnecteEtat, 2);
  EXPECT_EQ(etat.Texte, u"S");
  EXPECT_EQ(etat.Fond, TColor(0x0000FF));
  EXPECT_EQ(FPanneau->Cellule(colPosteconnecteEtat, 1).Texte, u"");
  EXPECT_EQ(Colonne(colPosteconnecteNbSusp), (std::vector<std::string>{"", "3", "", ""}));
  EXPECT_EQ(FPanneau->Cellule(colPosteconnecteNbSusp, 2).Couleur, TColor(0x0000FF));
  OptionsLibrairies().debug = true;
  EXPECT_EQ(Colonne(colPosteconnecteNbSusp), (std::vector<std::string>{"(0)", "3 (45)", "(7)", "(0)"}));
  EXPECT_EQ(FPanneau->Cellule(colPosteconnecteNbSusp, 3).Couleur, clBlack);
}

TEST_F(PanneauControleSecurite, TheHeadingNamesThePeriodTheLevelKeepsAndAnEmptyListHasOnlyItsTitles) {
  for (const auto& [niveau, texte] : {std::pair{1, "Dernières connexions TCP (60 dernières minutes)"},
                                      std::pair{2, "Dernières connexions TCP (30 dernières minutes)"},
                                      std::pair{3, "Dernières connexions TCP (30 dernières minutes)"},
                                      std::pair{4, "Dernières connexions TCP (10 dernières minutes)"}}) {
    FPanneau->ChargerPostes(niveau, {});
    EXPECT_EQ(UTF8Encode(FPanneau->LabelDerniereConnexion->Caption()), texte);
  }
  EXPECT_EQ(FPanneau->ZiZSortedStringListIPPosteConnecte->Liste().RowCount(), 1);
  EXPECT_EQ(FPanneau->Cellule(colPosteconnecteIP, 1).Texte, u"");
}

TEST_F(PanneauControleSecurite, TheServersWorkstationsAreReadFromTheCacheAndUnblockedThroughTheOwner) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  int rafraichissements = 0;
  FPanneau->SurRafraichir = [&](TComponent&) {
    ++rafraichissements;
    FCache->Actualiser();
    FPanneau->Charger(*FCache);
  };
  FPanneau->SurDebloquer = [&](TComponent&) { FCache->EffacerListeNoire(); };
  FPanneau->Charger(*FCache);
  EXPECT_EQ(UTF8Encode(FPanneau->LabelDerniereConnexion->Caption()), "Dernières connexions TCP (30 dernières minutes)");
  EXPECT_EQ(Colonne(colPosteconnecteIP), (std::vector<std::string>{"10.9.1.2 - PC-SALLE-12"}));
  EXPECT_EQ(Colonne(colPosteconnecteEtat), (std::vector<std::string>{"S"}));
  LignesPair("securite");

  AvancerTemps(2000);
  SimulerClic(*FPanneau->KBbsSkinButtonViderListeIPSuspendues1, TPoint{10, 10});
  TraiterEvenements();
  EXPECT_EQ(rafraichissements, 1);
  EXPECT_EQ(LignePair("securite EffacerBlackList"), "securite EffacerBlackList");
  EXPECT_EQ(Colonne(colPosteconnecteEtat), (std::vector<std::string>{""}));
  EXPECT_TRUE(FPanneau->ZiZSortedStringListIPPosteConnecte->Visible());
  EXPECT_TRUE(TextesMessages().empty());
}

}  // namespace
}  // namespace orv

// The field mapping frame over a text source and over a source whose columns are chosen: the two
// header rows and the count of missing fields, a field chosen or dropped through the header's
// pop-up (both correspondences, the simulation rerun, the window told), the deletion of the last
// column, the widths kept per column name, the columns shown once mapped, the looks of the cells by
// outcome, and the attribute selection window.
#include "import_export/fenetres/FrameImportSelectionChamps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "import_export/fenetres/FicheImportSelectionChamps.h"
#include "import_export/fenetres/MenuChampsImport.h"
#include "import_export/moteur/ImportExportChampsStd.h"
#include "import_export/moteur/tests/EssaisMoteur.h"
#include "import_export/simulation/ImportExportSimulation.h"
#include "import_export/sources/ImportSourceAvecSelection.h"
#include "lists/essais/DessinListeEssai.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/Stream.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBLabel.h"

namespace orv {
namespace {

// Nom (mandatory, at most 5 characters), Prenom (mandatory), Ville.
class TTableCorrespondanceEssai : public essai::TTableEssai {
  ORV_CLASSE(TTableCorrespondanceEssai, essai::TTableEssai)
public:
  using TTableEssai::TTableEssai;
  void DeclarerChamps() override {
    AjouterChamp(std::make_unique<TChampImportString>(u"Nom", true, 5));
    AjouterChamp(std::make_unique<TChampImportString>(u"Prenom", true));
    AjouterChamp(std::make_unique<TChampImportString>(u"Ville", false));
  }
};

class TVueBaseCorrespondance : public TViewImportBase {
public:
  TVueBaseCorrespondance() : TViewImportBase(nullptr, {}, {}) {}
  void DeclarerTables() override {
    DeclarerTable(u"Users", u"Utilisateurs", TTableCorrespondanceEssai::StaticClassType(),
                  {{u"Nom", u"Nom", 20}, {u"Prenom", u"Prénom", 20}, {u"Ville", u"Ville", 20}}, u"u.txt");
  }
};

// A source whose columns are chosen among attributes, its lines held in memory.
class TSourceChoixEssai : public TSourceImportAvecSelection {
public:
  TSourceChoixEssai(std::vector<String> AAttributs, std::vector<std::map<String, String>> ALignes)
      : FLignes(std::move(ALignes)) {
    FOptions = &FOptionsPropres;
    TStringList choisis;
    for (const String& attribut : AAttributs) {
      FSelection.push_back({u"person", attribut});
      choisis.Add(attribut);
    }
    SetChampsSelectionnes(choisis);
  }
  void Ouvrir() override { FCourante = -1; }
  bool LigneSuivante() override { return ++FCourante < static_cast<int32_t>(FLignes.size()); }
  void LireLigne(TCorrespondanceImport& ACorresp) override {
    for (int32_t i = 0; i < GetNbChampsSources(); ++i) {
      const String colonne = GetChampSource(i);
      const auto valeur = FLignes[static_cast<size_t>(FCourante)].find(colonne);
      ACorresp.AffecterValeur(colonne, FOptionsPropres,
                              valeur == FLignes[static_cast<size_t>(FCourante)].end() ? String() : valeur->second);
    }
  }
  void GetLigneCourante(TStrings&) const override {}
  int32_t GetNumeroLigne() const override { return FCourante + 1; }

private:
  TOptionsFormatImportExport FOptionsPropres;
  std::vector<std::map<String, String>> FLignes;
  int32_t FCourante = -1;
};

class FrameSelectionChamps : public testing::Test {
protected:
  FrameSelectionChamps() {
    FDessin.Installer();
    Base->SetTableActive(0);
    Forme->SetBounds(0, 0, 640, 320);
    Frame = &Creer<TFrameImportSelectionChamps>(*Forme);
    Frame->PlacerDans(*Forme);
    Frame->SetNotificationModification([this] { ++Notifications; });
    Forme->Show();
    TraiterEvenements();
  }
  ~FrameSelectionChamps() override { Forme.reset(); }

  // A click on column ACol's header, then on the pop-up's entry ATexte (the pop-up closed when it
  // has none); answers the pop-up's entries as shown.
  std::vector<String> ChoisirDansMenu(int32_t ACol, StringView ATexte) {
    std::vector<String> textes;
    BoucleEssais().Poster([&textes, ATexte] {
      TraiterEvenements();
      textes = TextesMenuOuvert();
      const std::vector<TRect> entrees = EntreesMenuOuvert();
      const auto trouve = std::find(textes.begin(), textes.end(), ATexte);
      if (trouve == textes.end() || entrees.size() != textes.size()) {
        SimulerTouche(VK_ESCAPE);
        return;
      }
      const TRect& r = entrees[static_cast<size_t>(trouve - textes.begin())];
      const TPoint milieu{r.Left + 20, (r.Top + r.Bottom) / 2};
      SimulerSourisMenu(ActionSouris::Appui, milieu);
      SimulerSourisMenu(ActionSouris::Relache, milieu);
    });
    TKerbelListe& liste = Frame->AffListe->Liste();
    const TRect entete = liste.CellRect(ACol, 0, false);
    SimulerClic(liste, TPoint{entete.Left + 5, entete.Top + 3});
    TraiterEvenements();
    return textes;
  }

  TImport& Table() { return static_cast<TImport&>(*Base->GetTable()); }
  TChampImportExport* Champ(const char16_t* ANom) { return Table().ChercherChamp(ANom); }
  int32_t PositionChamp(const char16_t* ANom) { return Base->FViewTable->GetPositionChampParNom(ANom); }

  // The frame over a text of lines separated by ";", the first line a header.
  void SurTexte(std::string_view ATexte) {
    Vue = std::make_unique<TViewImportSimulation>(tsiTexteAvecSeparateur);
    Flux.Clear();
    Flux.WriteBuffer(ATexte.data(), static_cast<int64_t>(ATexte.size()));
    Vue->SetFichier(&Flux, u"essai.csv");
    Vue->FViewTable = Base->FViewTable.get();
    Source = Vue->InitSourceImport(true);
    Frame->InitialiserTexte(Vue.get(), Base->FViewTable.get(), &Table(), &Fenetre, true);
  }
  void SurChoix(std::vector<String> AAttributs, std::vector<std::map<String, String>> ALignes) {
    Vue = std::make_unique<TViewImportSimulation>(tsiLDAP);
    Vue->FViewTable = Base->FViewTable.get();
    Source = std::make_unique<TSourceChoixEssai>(std::move(AAttributs), std::move(ALignes));
    Frame->InitialiserLDAP(Vue.get(), Base->FViewTable.get(), Source.get(), &Table(), &Fenetre);
  }

  TDessinListeEssai FDessin;
  GardeEssai FEcran = DefinirMoniteursEssai({MoniteurEssai{TRect{0, 0, 1280, 1024}, TRect{0, 0, 1280, 984}, 96, true}});
  std::unique_ptr<TVueBaseCorrespondance> Base = CreerPossede<TVueBaseCorrespondance>();
  std::unique_ptr<TForm> Forme = std::make_unique<TForm>(nullptr);
  TFrameImportSelectionChamps* Frame = nullptr;
  TMemoryStream Flux;
  std::unique_ptr<TViewImportSimulation> Vue;
  std::unique_ptr<TSourceImport> Source;
  TCorrespondanceImport Fenetre{true};
  int Notifications = 0;
};

TEST_F(FrameSelectionChamps, HeadersNameTheFieldsAndTheMessageCountsTheMissingOnes) {
  SurTexte("Nom;Prenom;Ville\nDupont;Jean;Lyon\nDurand;Marie;Paris\n");
  EXPECT_EQ(Frame->Colonnes(), (std::vector<String>{u"1", u"2", u"3"}));
  EXPECT_EQ(Frame->TexteEntete(0, u"2"), u"2");
  for (const char16_t* colonne : {u"1", u"2", u"3"}) EXPECT_EQ(Frame->TexteEntete(1, colonne), u"A associer");
  EXPECT_EQ(Frame->LabelMessageErreur->Caption(), u"2 champ(s) manquant(s).");
  EXPECT_EQ(Frame->LabelChampsObligatoires->Caption(), u"* Au moins un de ces champs est obligatoire");
  EXPECT_EQ(Frame->AffListe->Liste().RowCount(), 2 + 3);

  // Nom for the first column: both correspondences, the simulation again, the window told.
  ChoisirDansMenu(0, u"Nom");
  EXPECT_EQ(Frame->GetCorrespondance()->GetChamp(u"1"), Champ(u"Nom"));
  EXPECT_EQ(Fenetre.GetChamp(u"1"), Champ(u"Nom"));
  EXPECT_EQ(Frame->TexteEntete(1, u"1"), u"* Nom");
  EXPECT_EQ(Frame->LabelMessageErreur->Caption(), u"1 champ(s) manquant(s).");
  EXPECT_EQ(Notifications, 1);

  // "A associer" drops it from both.
  ChoisirDansMenu(0, u"A associer");
  EXPECT_EQ(Frame->GetCorrespondance()->GetChamp(u"1"), nullptr);
  EXPECT_EQ(Fenetre.GetChamp(u"1"), nullptr);
  EXPECT_EQ(Frame->TexteEntete(1, u"1"), u"A associer");
  EXPECT_EQ(Notifications, 2);

  // The window's associations come back with a new source; the frame hidden has no correspondence.
  ChoisirDansMenu(1, u"Prénom");
  SurTexte("a;b\nc;d\n");
  EXPECT_EQ(Frame->GetCorrespondance()->GetChamp(u"2"), Champ(u"Prenom"));
  Frame->Effacer();
  EXPECT_EQ(Frame->GetCorrespondance(), nullptr);
}

TEST_F(FrameSelectionChamps, CellsTakeTheLookAndHintOfTheirOutcome) {
  SurTexte("Nom;Prenom;Ville\nDupontel;Jean;Lyon\nDu;;Paris\n");
  ChoisirDansMenu(0, u"Nom");
  ChoisirDansMenu(1, u"Prénom");
  EXPECT_EQ(
      Frame->BulleCellule(u"1", 2),
      u"Ce champ sera modifié !\nLa valeur \"Dupontel\" est trop longue (8 caractères pour 5 caractères maximum)");
  EXPECT_EQ(Frame->BulleCellule(u"3", 3),
            u"Cette ligne ne sera pas importée !\nLe champ obligatoire \"Prénom\" est vide");
  EXPECT_EQ(Frame->BulleCellule(u"2", 2), u"");
  EXPECT_EQ(Frame->LabelMessageErreur->Caption(), u"");
  Frame->DeplacerColonneCourante(2);
  Frame->AffListe->Liste().SetLargeurColonneAffichee(2, 80);
  Frame->LargeurColonneChangee(2);
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*Frame), "frame-correspondance"));
}

TEST_F(FrameSelectionChamps, HeaderPopupListsTheFieldsOfTheTable) {
  SurTexte("Nom;Prenom\nDupont;Jean\n");
  EXPECT_EQ(ChoisirDansMenu(1, u"Nom"), (std::vector<String>{u"A associer", u"-", u"Nom", u"Prénom", u"Ville"}));
  EXPECT_EQ(Frame->ColonneCliquee(), u"2");
  EXPECT_EQ(Fenetre.GetChamp(u"2"), Champ(u"Nom"));
}

TEST_F(FrameSelectionChamps, DeletingTheLastColumnMakesTheNewLastOneCurrent) {
  for (const char16_t* attribut : {u"sn", u"givenName", u"l"}) Fenetre.Associer(attribut, nullptr);
  SurChoix({u"sn", u"givenName", u"l"}, {{{u"sn", u"Dupont"}, {u"givenName", u"Jean"}, {u"l", u"Lyon"}}});
  // Nothing mapped: the columns wait to be mapped before they show.
  EXPECT_TRUE(Frame->Colonnes().empty());
  Fenetre.Associer(u"sn", Champ(u"Nom"));
  Fenetre.Associer(u"givenName", Champ(u"Prenom"));
  Fenetre.Associer(u"l", Champ(u"Ville"));
  Frame->InitialiserLDAP(Vue.get(), Base->FViewTable.get(), Source.get(), &Table(), &Fenetre);
  ASSERT_EQ(Frame->Colonnes(), (std::vector<String>{u"sn", u"givenName", u"l"}));
  Frame->DeplacerColonneCourante(5);
  EXPECT_EQ(Frame->ColonneCourante(), 2);
  Frame->AffListe->Liste().SetFocus();
  TraiterEvenements();
  SimulerTouche(VK_DELETE);
  TraiterEvenements();
  EXPECT_EQ(Frame->Colonnes(), (std::vector<String>{u"sn", u"givenName"}));
  EXPECT_EQ(Frame->ColonneCourante(), 1);
  EXPECT_EQ(Notifications, 1);
}

TEST_F(FrameSelectionChamps, AUserWidthStaysForItsColumnUntilANewSource) {
  SurTexte("Nom;Prenom\nDupont;Jean\n");
  TKerbelListe& liste = Frame->AffListe->Liste();
  const int32_t calculee = Frame->Largeurs().Largeur(u"2");
  EXPECT_GT(calculee, 0);
  liste.SetLargeurColonneAffichee(1, calculee + 40);
  Frame->LargeurColonneChangee(1);
  Frame->Actualiser(false);
  EXPECT_EQ(liste.GetLargeurColonneAffichee(1), calculee + 40);
  Frame->Actualiser(true);
  EXPECT_EQ(Frame->Largeurs().Largeur(u"2"), calculee);
}

TEST_F(FrameSelectionChamps, TheSelectionWindowSetsTheCheckedAttributesInRowOrder) {
  // The list's drawn parts rebuild on a timer after the window is sized: on the test's clock, so that
  // the picture is taken once they have, whatever the machine's load.
  AvancerTemps(0);
  TSourceChoixEssai source({u"sn", u"l"}, {});
  source.FSelection = {{u"person", u"sn"}, {u"person", u"givenName"}, {u"locality", u"l"}, {u"locality", u"st"}};
  TFicheImportSelectionChamps fiche(nullptr);
  fiche.Preparer(tsiLDAP, source, nullptr);
  fiche.SetAncre(TRect{1270, 980, 1280, 1000});
  // Kept on its screen, moved up and left.
  EXPECT_LE(fiche.Left() + fiche.Width(), 1280);
  EXPECT_LE(fiche.Top() + fiche.Height(), 984);
  EXPECT_EQ(fiche.Caption(), u"Sélection des champs à importer");
  // Rows: person, sn, givenName, locality, l, st. Unchecking l, the only one of its class, unchecks it.
  fiche.CliquerCoche(5);
  EXPECT_FALSE(fiche.Selection().Lignes()[3].Coche);
  // The class row passes its state to its attributes.
  fiche.CliquerCoche(4);
  fiche.CliquerCoche(3);
  AvancerTemps(1000);
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche), "selection-champs"));
  fiche.ButtonOKClick();
  EXPECT_EQ(fiche.ModalResult(), mrOk);
  TStrings& choisis = source.GetChampsSelectionnes();
  ASSERT_EQ(choisis.Count(), 4);
  EXPECT_EQ(choisis.Strings(0), u"sn");
  EXPECT_EQ(choisis.Strings(1), u"givenName");
  EXPECT_EQ(choisis.Strings(2), u"l");
  EXPECT_EQ(choisis.Strings(3), u"st");
}

}  // namespace
}  // namespace orv

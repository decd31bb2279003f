// The choice windows of the countries, regions and towns over a small users base whose services
// answer in-process (each call a line, then applied; the server keeps the entries it is told are
// used): the rows after "Aucun", the choice read back, duplicates refused before anything is sent,
// the pencil's unchanged row, the deletion that the server partly refuses, the refused creation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "database/tables/ExceptionsClientServeur.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/KBSelec.h"
#include "screens/tests/EcransEssai.h"
#include "screens/tests/ServicesBaseUTIEssai.h"
#include "screens/utilisateurs/FicheCP_SelecReferencesBU.h"
#include "ui/controls/KBStdCtrls.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"

namespace orv {
namespace {

// Joins the numbers with commas in the order received, so {7, 5} gives "7,5" and an empty span
// gives an empty text. Keeping the order lets a test check the order in which rows are sent.
std::string Liste(std::span<const uint32_t> ANumeros) {
  std::string texte;
  for (const uint32_t n : ANumeros) texte += (texte.empty() ? "" : ",") + std::to_string(n);
  return texte;
}

// The calls of the services of one table, as lines; Garder: the entries a user points to.
struct TJournalEssai {
  // One line per call, in order and with its arguments, so comparing the whole list also proves
  // that nothing else was sent.
  std::vector<std::string> Appels;
  // Numbers that SupprimerTableau leaves in the table, as a server does for entries in use.
  std::set<uint32_t> Garder;
  // Makes the countries' Creer throw, after it has noted the call.
  bool RefuserCreation = false;
};

// Creations and deletions act on the very table the windows read, so their effect shows in the
// lists. The three Modifier methods just note the call and leave the table unchanged.
class TServicePaysEssai : public TObjetInterfacable, public IServicePaysBU {
  ORV_CLASSE(TServicePaysEssai, TObjetInterfacable, IServicePaysBU)
public:
  TServicePaysEssai(TXiPaysBU& ATable, TJournalEssai& AJournal)
      : TObjetInterfacable(true), FTable(ATable), FJournal(AJournal) {}
  void Creer(const String& ANom, const String& ANationalite, const String& ACode, uint32_t& ANumero) override {
    // Noted before the refusal, so a refused creation still appears in the journal. The line gives
    // name, nationality, code, while the record below takes the code first.
    FJournal.Appels.push_back("Creer " + UTF8Encode(ANom + u"|" + ANationalite + u"|" + ACode));
    // The type matters more than the text: GererExceptionEdition accepts this one, declines a
    // plain Exception, and shows its own wording.
    if (FJournal.RefuserCreation) throw EOperationImpossibleCS(u"Ce pays existe déjà.");
    // With the three countries of the fixture the first field is 903, well away from 1 to 3. The
    // caller receives the number AjouterArticle returns, which need not be that value.
    TypePaysBU pays{900u + static_cast<uint32_t>(FTable.NombreArticles()), ACode, ANom, ANationalite};
    ANumero = FTable.AjouterArticle(&pays);
  }
  void ModifierNom(uint32_t ANumero, const String& AValeur) override { Modifier("ModifierNom", ANumero, AValeur); }
  void ModifierNationalite(uint32_t ANumero, const String& AValeur) override {
    Modifier("ModifierNationalite", ANumero, AValeur);
  }
  void ModifierCode(uint32_t ANumero, const String& AValeur) override { Modifier("ModifierCode", ANumero, AValeur); }
  // Entries in Garder are skipped without an error and the result is empty in either case, so the
  // caller cannot learn from it how many remained.
  Ref<IResultat> SupprimerTableau(std::span<const uint32_t> ANumeros, TypeOptionOperationTableau) override {
    FJournal.Appels.push_back("SupprimerTableau " + Liste(ANumeros));
    for (const uint32_t n : ANumeros)
      if (!FJournal.Garder.contains(n)) FTable.SupprimerArticle(n);
    return {};
  }

private:
  // Writes the method, the number and the new value, as in "ModifierCode 1 FRA" for entry 1.
  void Modifier(const char* AMethode, uint32_t ANumero, const String& AValeur) {
    FJournal.Appels.push_back(std::string(AMethode) + " " + std::to_string(ANumero) + " " + UTF8Encode(AValeur));
  }
  TXiPaysBU& FTable;
  TJournalEssai& FJournal;
};

// Notes calls and has no table: nothing is added or removed, and Creer leaves the caller's number
// as it was.
class TServiceRegionEssai : public TObjetInterfacable, public IServiceRegionBU {
  ORV_CLASSE(TServiceRegionEssai, TObjetInterfacable, IServiceRegionBU)
public:
  explicit TServiceRegionEssai(TJournalEssai& AJournal) : TObjetInterfacable(true), FJournal(AJournal) {}
  void Creer(const String& ANom, uint32_t&) override { FJournal.Appels.push_back("Creer " + UTF8Encode(ANom)); }
  void ModifierNom(uint32_t ANumero, const String& AValeur) override {
    FJournal.Appels.push_back("ModifierNom " + std::to_string(ANumero) + " " + UTF8Encode(AValeur));
  }
  Ref<IResultat> SupprimerTableau(std::span<const uint32_t> ANumeros, TypeOptionOperationTableau) override {
    FJournal.Appels.push_back("SupprimerTableau " + Liste(ANumeros));
    return {};
  }

private:
  TJournalEssai& FJournal;
};

// Countries France (FR), Belgique (BE) and Suisse (CH); the regions Bretagne and Alsace.
class ReferencesBU : public test::EcransEssai {
protected:
  // The numbers returned by AjouterArticle are kept in order of insertion: Pays[0] is France,
  // Pays[1] Belgique, Pays[2] Suisse. The lists show names in alphabetical order, so a row's
  // position is not an index into Pays.
  ReferencesBU() {
    for (TypePaysBU p : {TypePaysBU{1, u"FR", u"France", u"Française"}, TypePaysBU{2, u"BE", u"Belgique", u"Belge"},
                         TypePaysBU{3, u"CH", u"Suisse", u"Suisse"}})
      Pays.push_back(Base->GetTable<TXiPaysBU>()->AjouterArticle(&p));
    for (TypeRegionBU r : {TypeRegionBU{1, u"Bretagne"}, TypeRegionBU{2, u"Alsace"}})
      Regions.push_back(Base->GetTable<TXiRegionBU>()->AjouterArticle(&r));
    // Starts with no answer prepared; a test that expects a question gives its own before the call
    // that asks it.
    FMessages->Repondre({});
  }
  // Each message is "title|text", so one without a title, such as a confirmation, starts with the
  // bar.
  std::vector<std::string> Messages() const {
    std::vector<std::string> textes;
    for (const auto& appel : FMessages->Appels()) textes.push_back(UTF8Encode(appel.Titre + u"|" + appel.Texte));
    return textes;
  }
  // A list over AContenu in a shown form, rows made.
  TListeSelec& Liste(TForm& AForme, TContenuSelec& AContenu, std::vector<int32_t> AColonnes) {
    AForme.SetBounds(0, 0, 500, 300);
    // The form is the list's owner and frees it, so there is no delete. AContenu is passed by
    // address and stays the caller's; it must live as long as the list uses it.
    auto* liste = new TListeSelec(&AForme);
    liste->SetParent(&AForme);
    liste->SetAlign(alClient);
    liste->SetColonnes(AColonnes, std::vector<int32_t>(AColonnes.size(), 100), {}, {});
    liste->SetNombreLignesFixes(1);
    liste->SetContenu(&AContenu, {cSelecAvecMultiSelection, cSelecAvecLigneNouveau, cSelecEditableCrayon});
    AForme.Show();
    TraiterEvenements();
    return *liste;
  }
  // The texts are asked of the content, cell by cell, and not read from the grid. "Aucun" counts
  // as row 0.
  static std::vector<String> Textes(TListeSelec& AListe, int32_t AColonne) {
    std::vector<String> textes;
    for (int32_t ligne = 0; ligne < AListe.NombreLignes(); ++ligne)
      textes.push_back(AListe.Contenu()->GetTexteCellule(AListe, AColonne, ligne));
    return textes;
  }

  // The order of these members matters: the services hold references to the table and the
  // journals, and the publication uses the base and the services. They are built in this order and
  // destroyed in the reverse one.
  std::unique_ptr<test::TBaseXiUTIEssai> Base = CreerPossede<test::TBaseXiUTIEssai>();
  TJournalEssai JournalPays, JournalRegions;
  Ref<TServicePaysEssai> ServicePays = Creer<TServicePaysEssai>(*Base->GetTable<TXiPaysBU>(), JournalPays);
  Ref<TServiceRegionEssai> ServiceRegion = Creer<TServiceRegionEssai>(JournalRegions);
  test::TPublicationServicesEcrans Publication{*Base,
                                               {{IServicePaysBU::IID, ServicePays->CommeIInterface()},
                                                {IServiceRegionBU::IID, ServiceRegion->CommeIInterface()}}};
  std::vector<uint32_t> Pays, Regions;
};

TEST_F(ReferencesBU, TheWindowListsAucunThenTheCountriesByNameAndGivesTheChosenOne) {
  struct Cas {
    int32_t Ligne;  // -1: Escape
    bool Valide;
  };
  for (const Cas& c : {Cas{0, true}, Cas{3, true}, Cas{-1, false}}) {
    // Row 3 is Suisse, the last by name and Pays[2] by insertion. "Aucun" gives 0, and Escape
    // leaves the starting value Pays[0].
    const uint32_t attendu = c.Ligne == 3 ? Pays[2] : c.Ligne == 0 ? 0 : Pays[0];
    SCOPED_TRACE(c.Ligne);
    std::vector<String> noms, titres;
    // Set up before ChoisirPaysBU, which does not return until the window closes. The function
    // acts as the user meanwhile, and each of its paths has to close the window.
    test::QuandModale([&](TCustomForm& AFiche) {
      // The cast to a reference throws if another kind of window opens, so the test cannot go on
      // with the wrong one.
      auto& fenetre = dynamic_cast<TKBSelec&>(AFiche);
      TListeSelec& liste = fenetre.Liste();
      titres = {fenetre.Caption()};
      for (int32_t colonne = 0; colonne <= 2; ++colonne)
        titres.push_back(liste.Contenu()->GetTitreColonne(liste, colonne, -1));
      noms = Textes(liste, 1);
      if (c.Ligne < 0) {
        SimulerTouche(VK_ESCAPE);
        return;
      }
      // A row of the list is not a row of the grid, so its number is converted before the cell's
      // place is asked for.
      const TRect r = liste.Grille().CellRect(0, liste.GetLigneListe(c.Ligne), false);
      SimulerClic(liste.Grille(), TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
      TraiterEvenements();
      SimulerClic(*fenetre.BoutonValider,
                  TPoint{fenetre.BoutonValider->Width() / 2, fenetre.BoutonValider->Height() / 2});
    });
    // Starts on a real country, so that a choice of "Aucun" (0) differs from a number left
    // untouched.
    uint32_t numero = Pays[0];
    EXPECT_EQ(ChoisirPaysBU(*Base, numero), c.Valide);
    EXPECT_EQ(numero, attendu);
    EXPECT_THAT(titres, testing::ElementsAre(u"Pays", u"Code", u"Nom", u"Nationalité"));
    EXPECT_THAT(noms, testing::ElementsAre(u"Aucun", u"Belgique", u"France", u"Suisse"));
  }
  TContenuSelecPays contenu(*Base, 0);
  TListeSelec liste(nullptr);
  // Two rows cannot be validated together, but "Aucun" by itself can.
  EXPECT_FALSE(contenu.EstValidable(liste, {1, 2}, {}));
  EXPECT_TRUE(contenu.EstValidable(liste, {0}, {}));
}

TEST_F(ReferencesBU, ANameAnotherEntryHasIsRefusedBeforeAnythingIsSent) {
  TContenuSelecPays pays(*Base, 0);
  TypePaysBU france{};
  // The stored record is the base for the copies below, each with one field changed, so that field
  // alone decides the outcome.
  Base->GetTable<TXiPaysBU>()->LireArticle(Pays[0], &france);
  // A cell renamed to Belgium's name, then the pencil's row made a Belgian nationality.
  TypePaysBU renomme = france;
  renomme.Nom = u"Belgique";
  // Column 1 is the name, as in the window's titles: 0 code, 1 name, 2 nationality.
  pays.ValiderSaisieCellule(Pays[0], renomme, 1);
  TypePaysBU belge = france;
  // The name and code are still those of France: a nationality another country has is enough to be
  // refused.
  belge.Nationalite = u"Belge";
  pays.EnregistrerArticle(belge, Pays[0], 0);
  // The pencil's row unchanged sends nothing; a new code only the code.
  pays.EnregistrerArticle(france, Pays[0], 0);
  TypePaysBU code = france;
  code.Code = u"FRA";
  pays.EnregistrerArticle(code, Pays[0], 0);
  // This single line covers the four attempts: two refused, one unchanged, one sent. The new code
  // goes through ModifierCode without the name or nationality being sent again.
  EXPECT_THAT(JournalPays.Appels, testing::ElementsAre("ModifierCode " + std::to_string(Pays[0]) + " FRA"));
  EXPECT_THAT(Messages(), testing::ElementsAre("Modification impossible !|Ce pays est déjà dans la liste",
                                               "Modification impossible !|Ce pays est déjà dans la liste"));
  // A region's unchanged row is still sent; another region's name is refused.
  TContenuSelecRegionBU regions(
      *Base, 0, {u"Régions", u"Aucune", u"Cette région est déjà dans la liste", u"", false, u"", u"", u""});
  regions.EnregistrerArticle(TypeRegionBU{1, u"Bretagne"}, Regions[0], 0);
  // Alsace is the name of Regions[1]. The regions' name is in column 0, where the countries have
  // their code.
  regions.ValiderSaisieCellule(Regions[0], TypeRegionBU{1, u"Alsace"}, 0);
  EXPECT_THAT(JournalRegions.Appels, testing::ElementsAre("ModifierNom " + std::to_string(Regions[0]) + " Bretagne"));
  EXPECT_EQ(Messages().back(), "Modification impossible !|Cette région est déjà dans la liste");
}

TEST_F(ReferencesBU, ADeletionTheServerPartlyRefusesSaysHowManyRemain) {
  TForm forme(nullptr);
  TContenuSelecPays contenu(*Base, 0);
  TListeSelec& liste = Liste(forme, contenu, {0, 1, 2});
  ASSERT_THAT(Textes(liste, 1), testing::ElementsAre(u"Aucun", u"Belgique", u"France", u"Suisse"));
  // "Aucun" alone cannot go; one country gives its name.
  String libelle;
  EXPECT_FALSE(contenu.PeutSupprimer(liste, {0}, libelle));
  EXPECT_TRUE(contenu.PeutSupprimer(liste, {2}, libelle));
  EXPECT_EQ(libelle, u"France");
  // France is the entry in use; Belgique can go.
  JournalPays.Garder = {Pays[0]};
  FMessages->Repondre({mrYes});
  // Rows 1 and 2 are Belgique and France, so Pays[1] is sent before Pays[0]. The answer is true
  // even though one of the two stays, and the message gives that as "1/2".
  EXPECT_TRUE(contenu.ConfirmerSuppression(liste, {1, 2}));
  EXPECT_THAT(JournalPays.Appels,
              testing::ElementsAre("SupprimerTableau " + std::to_string(Pays[1]) + "," + std::to_string(Pays[0])));
  EXPECT_THAT(Messages(), testing::ElementsAre("|Confirmez-vous cette suppression ?",
                                               "Suppression impossible !|1/2 pays n'ont pas pu être supprimés car "
                                               "ils sont utilisés."));
  // The list is refreshed before it is read again. With Belgique gone, France moves up to row 1
  // and Suisse to row 2, which the next call relies on.
  liste.Actualiser(true);
  EXPECT_THAT(Textes(liste, 1), testing::ElementsAre(u"Aucun", u"France", u"Suisse"));
  // With "Aucun" among the rows only the others go, after the count.
  JournalPays.Appels.clear();
  FMessages->Repondre({mrNo});
  // Rows 0 and 2 are "Aucun" and Suisse, hence the count of 1 in the question. Answering no
  // returns false.
  EXPECT_FALSE(contenu.ConfirmerSuppression(liste, {0, 2}));
  EXPECT_EQ(Messages().back(), "|Seuls les pays inutilisés (1) seront supprimés.\r\nConfirmez-vous la suppression ?");
  // The journal was emptied after the first deletion, so any line here would come from the refused
  // one.
  EXPECT_TRUE(JournalPays.Appels.empty());
}

TEST_F(ReferencesBU, ACountryTheServerRefusesToCreateIsExplained) {
  TContenuSelecPays contenu(*Base, 0);
  // Zero at first, so a number other than 0 shows that the one given by the service came back.
  uint32_t numero = 0;
  contenu.CreerArticle(TypePaysBU{0, u"IT", u"Italie", u"Italienne"}, numero);
  EXPECT_NE(numero, 0u);
  JournalPays.RefuserCreation = true;
  try {
    // The service's exception has to come out of CreerArticle; if it does not, the next line fails
    // the test.
    contenu.CreerArticle(TypePaysBU{0, u"FR", u"France", u"Française"}, numero);
    ADD_FAILURE() << "la création refusée passe";
  } catch (const Exception& e) {
    // Caught by reference, the exception keeps its real type, which GererExceptionEdition needs to
    // tell a refusal from another error. True means it was dealt with and the message shown.
    EXPECT_TRUE(contenu.GererExceptionEdition(cEditSelecNouveau, e));
  }
  // Another exception is declined and adds no message, which is why the list checked below holds
  // just one.
  EXPECT_FALSE(contenu.GererExceptionEdition(cEditSelecNouveau, Exception(u"autre")));
  EXPECT_THAT(JournalPays.Appels, testing::ElementsAre("Creer Italie|Italienne|IT", "Creer France|Française|FR"));
  EXPECT_THAT(Messages(), testing::ElementsAre("Création impossible !|Ce pays est déjà dans la liste"));
}

}  // namespace
}  // namespace orv

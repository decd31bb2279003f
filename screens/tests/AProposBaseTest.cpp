// The window about a data server's base: the history it reads (the operations as received, the
// import reports after the base's creation), the hints and pictures of its list, the size of the
// file, the identity card that loses its students' sections, a damaged answer refused, and the
// window opened against the fake data server, closed by its button, and on a real X server.
#include "screens/serveurs/EcrPropoBase.h"

#include <gtest/gtest.h>

#include <optional>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/FormatSerialisation.h"
#include "foundation/serialisation/SerialisateurParametre.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/ListeSelec.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Stream.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "screens/tests/ImagesJournalEvenementsEssai.h"
#include "screens/tests/ServeurFichierBaseEssai.h"
#include "system/environnement/InformationApplication.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/drawing/KBDrawingZone.h"

namespace orv {

std::span<const TRessourceIntegree> ImagesAProposBaseEssai();

namespace {

// A base told by the test: its history, its import reports and its card.
class TGestionAProposBaseEssai : public TObjetInterfacable, public IGestionAProposBaseOV {
  ORV_CLASSE(TGestionAProposBaseEssai, TObjetInterfacable, IGestionAProposBaseOV)
public:
  TGestionAProposBaseEssai() : TObjetInterfacable(true) {}
  String NomBase(bool) override { return FNom; }
  void InfosFichierBase(String& ANom, int64_t& ATaille, TDateTime& ADate, TypeVersion& AVersion,
                        String& AIdent) override {
    ANom = FNom;
    ATaille = FTaille;
    ADate = 0;
    AVersion = TypeVersion{2026, 1};
    AIdent = u"X";
  }
  TypeIdentite GetIdentiteBase() override { return FIdentite; }
  std::vector<uint32_t> ListeDerniersRapportImports() override {
    std::vector<uint32_t> numeros;
    for (size_t i = 0; i < FRapports.size(); ++i) numeros.push_back(static_cast<uint32_t>(i + 1));
    numeros.push_back(99);  // a report the server no longer holds
    return numeros;
  }
  bool GetRapportDImportNumero(uint32_t ANumero, TypeRapportImportImpacteBase& ARapport) override {
    if (ANumero == 0 || ANumero > FRapports.size()) return false;
    ARapport = FRapports[ANumero - 1];
    return true;
  }
  std::vector<uint32_t> NumerosInfosBase() override {
    std::vector<uint32_t> numeros;
    for (const auto& operation : FOperations) numeros.push_back(operation.FValeurTri);
    return numeros;
  }
  TypeAffOperationBase GetAffOperationBase(uint32_t ANumero) override {
    for (const auto& operation : FOperations)
      if (operation.FValeurTri == ANumero) return operation;
    throw Exception(u"inconnue");
  }
  void GetDateOperationCreationBase(TDateTime& ADate) override { ADate = FCreation; }

  String FNom = u"C:\\Bases\\Lycee.orv";
  int64_t FTaille = 0;
  TDateTime FCreation = 45000;
  std::vector<TypeAffOperationBase> FOperations;
  std::vector<TypeRapportImportImpacteBase> FRapports;
  TypeIdentite FIdentite;
};

class AProposBase : public test::ServeurFichierBaseEssai {
protected:
  AProposBase() {
    DeclarerRessourcesModule(HInstance(), ImagesAProposBaseEssai());
    DeclarerRessourcesModule(HInstance(), ImagesJournalEvenementsEssai());
  }
  // The texts of columns 1 and 2 of the list, in its order.
  static std::vector<String> Lignes(TAProposBase& AFiche) {
    std::vector<String> lignes;
    TListeSelec& liste = *AFiche.ListeOperations;
    for (int32_t l = 0; l < AFiche.ContenuOperations()->GetNombreLignes(liste); ++l)
      lignes.push_back(AFiche.ContenuOperations()->GetTexteCellule(liste, 2, l));
    return lignes;
  }
};

TEST_F(AProposBase, TheHistoryListsTheOperationsAndTheImportsAfterTheCreationMostRecentFirst) {
  Ref<TGestionAProposBaseEssai> gestion = Creer<TGestionAProposBaseEssai>();
  const TDateTime seconde = 1.0 / 86400;
  gestion->FOperations = {{4, 45001, u"Ouverture", false, true, u""}, {9, 45002, u"Conversion", true, false, u""}};
  gestion->FRapports = {
      {tsiLDAP, false, u"annuaire", 45000, u""},                   // at the creation: left out
      {tsiLDAP, false, u"annuaire", 45000 + seconde, u"2 refus"},  // a second later: listed
      {tsiLettreType, true, u"lettres", 45003, u""},               // the kind's text alone
      {tsiSQL, false, u"notes", 44000, u""},                       // before the creation
  };
  TAProposBase fiche(nullptr, Ref<IGestionAProposBaseOV>(gestion.get()));
  fiche.KBSkinFormArrondieShow();
  EXPECT_EQ(fiche.Caption(), u"Informations sur Lycee.orv");
  EXPECT_EQ(Lignes(fiche), (std::vector<String>{u"Import des modèles de documents", u"Conversion", u"Ouverture",
                                                u"Import LDAP annuaire"}));
  TContenuOperationsBase& contenu = *fiche.ContenuOperations();
  TListeSelec& liste = *fiche.ListeOperations;
  bool forcer = false;
  struct Cas {
    int32_t Ligne, Colonne;
    StringView Hint;
  };
  for (const Cas& c : {Cas{0, 3, u"Opération automatique"}, Cas{1, 2, u"L'opération a échoué."},
                       Cas{1, 3, u"Opération manuelle"}, Cas{2, 2, u""}, Cas{3, 2, u"2 refus"}}) {
    SCOPED_TRACE(c.Ligne * 10 + c.Colonne);
    const TypeAffOperationBase& ligne = *contenu.Table().Table().Contenu(contenu.Table().NumeroArticleDeLigne(c.Ligne));
    EXPECT_EQ(contenu.GetHintCelluleAff(liste, 0, ligne, c.Colonne, c.Ligne, forcer), c.Hint);
  }
  // An import row has no reference of its own.
  const TypeAffOperationBase& import = *contenu.Table().Table().Contenu(contenu.Table().NumeroArticleDeLigne(0));
  EXPECT_EQ(import.StrHint, u"");
  EXPECT_TRUE(import.OperationReussie);
  TypeOptionsAffichageImageCellule options;
  EXPECT_EQ(contenu.GetImageCellule(liste, 2, 1, options), GetImageCache(u"EvenementErreur"));
  EXPECT_EQ(contenu.GetImageCellule(liste, 2, 2, options), nullptr);
  EXPECT_EQ(contenu.GetImageCellule(liste, 3, 1, options), GetImageCache(u"OperationManuelle"));
  EXPECT_NE(GetImageCache(u"OperationManuelle"), nullptr);
}

TEST_F(AProposBase, SizesRoundUpToWholeKo) {
  for (const auto& [taille, texte] : {std::pair<int64_t, StringView>{0, u"1 Ko"},
                                      {1023, u"1 Ko"},
                                      {1024, u"1 Ko"},
                                      {1025, u"2 Ko"},
                                      {2048, u"2 Ko"},
                                      {10 * 1024 * 1024 + 1, u"10241 Ko"}}) {
    SCOPED_TRACE(taille);
    EXPECT_EQ(TailleBaseEnKo(taille), texte);
  }
}

TEST_F(AProposBase, WithoutStudentsTheCardLosesTheirSectionsAndTheWindowIsShorter) {
  Ref<TGestionAProposBaseEssai> gestion = Creer<TGestionAProposBaseEssai>();
  gestion->FIdentite.AvecEleves = true;
  TAProposBase avec(nullptr, Ref<IGestionAProposBaseOV>(gestion.get()));
  avec.KBSkinFormArrondieShow();
  gestion->FIdentite.AvecEleves = false;
  TAProposBase sans(nullptr, Ref<IGestionAProposBaseOV>(gestion.get()));
  sans.KBSkinFormArrondieShow();
  EXPECT_GT(sans.HauteurCarte(), 100);
  // Two headings and nine lines fewer.
  EXPECT_GT(avec.HauteurCarte() - sans.HauteurCarte(), 9 * 10);
  EXPECT_EQ(avec.ClientHeight() - sans.ClientHeight(), avec.HauteurCarte() - sans.HauteurCarte());
  // The card alone sets the height, even with no operation at all.
  EXPECT_EQ(sans.ClientHeight(), sans.DZCarteIdentite->Top() + sans.HauteurCarte() + sans.PanelBouton->Height());
  EXPECT_TRUE(Lignes(sans).empty());
}

TEST_F(AProposBase, AHistoryAnswerCountingMoreNumbersThanItsBytesIsRefused) {
  const Ref<ISerialisateurParametre> serialisateur = SerialisateurDuType(TypeInfo<std::vector<uint32_t>>());
  const std::vector<uint32_t> numeros{1, 2};
  TBytesStream flux;
  {
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"Valeur");
    serialisateur->CopierValeur(&numeros, conteneur->AdresseValeur(), false);
    serialisateur->EcrireValeur(*conteneur, static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe(), false);
    serialisateur->LibererConteneur(conteneur, false);
  }
  // The answer cut before its last number: the count says two, the bytes hold one.
  flux.SetSize(flux.Size() - 4);
  flux.SetPosition(0);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"Valeur");
  try {
    serialisateur->LireValeur(*conteneur, static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe(), false);
    ADD_FAILURE() << "lu";
  } catch (const EReadError& e) {
    EXPECT_FALSE(e.Message().empty());
  }
  serialisateur->LibererConteneur(conteneur, false);
}

TEST_F(AProposBase, OpenedOnTheServerItListsTheHistoryAndClosesWithItsButton) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({"--taille-base", "1025"}));
  std::vector<String> lignes;
  String caption;
  test::QuandModale([&](TCustomForm& AFenetre) {
    auto& fiche = dynamic_cast<TAProposBase&>(AFenetre);
    caption = fiche.Caption();
    lignes = Lignes(fiche);
    SimulerClic(*fiche.BtnFermer, TPoint{5, 5});
  });
  AfficherAProposBase(Ref<IGestionAProposBaseOV>(Creer<TGestionASAProposBaseOV>(*FServeur).get()));
  // The base's name without its folder.
  EXPECT_EQ(caption.rfind(u"Informations sur ", 0), 0u) << UTF8Encode(caption);
  EXPECT_EQ(caption.find(u'/'), String::npos) << UTF8Encode(caption);
  // The report of the creation's very second is left out, the one a second later listed, the gone
  // one skipped.
  EXPECT_EQ(lignes,
            (std::vector<String>{u"Ouverture de la base", u"Import des modèles de documents", u"Création de la base"}));
  EXPECT_EQ(LignePair("fichier InfosFichierBase"), "fichier InfosFichierBase");
  EXPECT_EQ(LignePair("fichier GetRapportDImportNumero 9"), "fichier GetRapportDImportNumero 9");
  EXPECT_EQ(LignePair("fichier GetIdentiteBase"), "fichier GetIdentiteBase");
}

// Against the fake data server, with the console's application information (the product line of
// the header): the window as the reference shows it, offscreen and on a real X server alike.
void DessinerAProposBase(TGestionServeurAdministre& AServeur) {
  TSingletonDictionnaireExtensions::AjouterExtensions(
      {IInformationApplication::IID},
      Ref<IInterface>(Creer<TInformationApplicationCommuneKerbel>(true, PKB_OV, GAI_AdminServeurDonnees, false, FRANCE,
                                                                  kSourceEnvironnementAucune)
                          ->CommeIInterface()));
  {
    // The screens' tests lay windows out for a monitor of 1280 pixels; the X server's screen has
    // 1024, and a window centred on the first would leave its right part off the second.
    std::optional<GardeEssai> ecranX;
    if (SessionXvfb::EstSousXvfb())
      ecranX.emplace(DefinirMoniteursEssai({MoniteurEssai{TRect{0, 0, 1024, 768}, TRect{0, 0, 1024, 768}, 96, true}}));
    TAProposBase fiche(nullptr, Ref<IGestionAProposBaseOV>(Creer<TGestionASAProposBaseOV>(AServeur).get()));
    fiche.Show();
    if (SessionXvfb::EstSousXvfb()) EXPECT_TRUE(AttendreFenetreActive(fiche));
    TraiterEvenements();
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche), "a-propos-base"));
  }
  TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
}

TEST_F(AProposBase, ThePicture) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({"--taille-base", "1025"}));
  DessinerAProposBase(*FServeur);
}

class AProposBaseSousXvfb : public AProposBase {};

TEST_F(AProposBaseSousXvfb, ThePicture) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({"--taille-base", "1025"}));
  DessinerAProposBase(*FServeur);
}

TEST(AProposBaseXvfb, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("AProposBaseSousXvfb.*", 120000);
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv

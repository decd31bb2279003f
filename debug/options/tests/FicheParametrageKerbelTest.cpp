#include "debug/options/FicheParametrageKerbel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "foundation/text/LigneDeCommande.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/CleRegistre.h"
#include "system/windows/SurchargeRepertoires.h"
#include "tests/support/DossierTemporaire.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"

namespace orv {
namespace {

struct TypeOptionsEssaiEditeur {
  bool Actif = false;
  int32_t Nombre = 3;
  String Serveur = u"local";
};

// A wrapper over a record of three options (none when AVide).
class TWrapperEssai : public TOptionsWrapper {
public:
  TWrapperEssai(StringView ANom, bool AVide = false) : FVide(AVide) { FNom = String(ANom); }
  void Lier(bool ALire) override {
    if (FVide) return;
    LierBoolean(u"Actif", FOptions.Actif, FDefauts.Actif, u"active la trace", ALire);
    LierInteger(u"Nombre", FOptions.Nombre, FDefauts.Nombre, u"nombre d'essais", ALire);
    LierString(u"Serveur", FOptions.Serveur, FDefauts.Serveur, u"adresse du serveur", ALire);
  }
  TypeOptionsEssaiEditeur FOptions;
  TypeOptionsEssaiEditeur FDefauts;
  bool FVide;
};

// The rows in display order as "wrapper" or "  option=value*" (* when not the default).
std::vector<String> Lignes(TKBFicheParametrageKerbel& AFiche) {
  TTableAffOptions& t = AFiche.Table();
  std::vector<String> lignes;
  for (int32_t r = 1; r <= t.NombreArticlesIndex(); ++r) {
    const TypeOption& o = *t.Contenu(t.ArticleAuRang(r));
    lignes.push_back(o.EstLigneWrapper()
                         ? o.FInfos[colDesc]
                         : u"  " + o.FInfos[colProp] + u"=" + o.FInfos[colVal] + (o.FDefault ? u"" : u"*"));
  }
  return lignes;
}

uint32_t Ligne(TKBFicheParametrageKerbel& AFiche, StringView AOption) {
  TTableAffOptions& t = AFiche.Table();
  for (const uint32_t n : t.GetNumeros())
    if (t.Contenu(n)->FInfos[colProp] == AOption) return n;
  return 0;
}

class FicheParametrageEssai : public testing::Test {
protected:
  FicheParametrageEssai() {
    // The default mark is a picture of the program's image cache.
    DeclarerRessourcesDessin();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IGestionCacheImages::IID}, Ref<IInterface>(static_cast<IGestionCacheImages*>(Cache.get())));
    Fiche.AjouterWrapper(&Options);
    Fiche.AjouterWrapper(&Vide);
    Fiche.Charger();
  }
  ~FicheParametrageEssai() override { TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID); }
  Ref<TGestionCacheImages> Cache = Creer<TGestionCacheImages>(true);
  TWrapperEssai Options{u"OptionsEssai"};
  TWrapperEssai Vide{u"AucuneOption", true};
  TKBFicheParametrageKerbel Fiche{nullptr, u"", nullptr, false, true};
};

TEST_F(FicheParametrageEssai, WrappersGroupTheirOptionsAndTheDefaultMarkResetsAModifiedOne) {
  EXPECT_EQ(Fiche.Caption(), u"Configuration");
  EXPECT_EQ(Lignes(Fiche), (std::vector<String>{u"AucuneOption", u"OptionsEssai", u"  Actif=FALSE", u"  Nombre=3",
                                                u"  Serveur=local"}))
      << "a wrapper without options shows only its own row";
  EXPECT_EQ(Fiche.ListeParam->LibelleSelection().Caption(), u"0 / 3");

  // A Boolean is inverted in place; its mark goes.
  Fiche.EditerOption(Ligne(Fiche, u"Actif"), colVal);
  EXPECT_EQ(Lignes(Fiche)[2], u"  Actif=TRUE*");
  EXPECT_FALSE(Options.FOptions.Actif) << "applied only by a live editor";
  // The mark of an option at its default does nothing; on a modified one it resets it.
  Fiche.EditerOption(Ligne(Fiche, u"Nombre"), colDefault);
  EXPECT_EQ(Lignes(Fiche)[3], u"  Nombre=3");
  Fiche.EditerOption(Ligne(Fiche, u"Actif"), colDefault);
  EXPECT_EQ(Lignes(Fiche)[2], u"  Actif=FALSE");

  // Showing reads the wrappers again; a modified option then shows bold, without its mark.
  Fiche.SetBounds(0, 0, 700, 260);
  Fiche.Show();
  Fiche.EditerOption(Ligne(Fiche, u"Actif"), colProp);
  Fiche.ListeParam->RepartirLargeurColonnes();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*Fiche.ListeParam), "parametrage-groupe"));
  Fiche.Hide();
}

TEST_F(FicheParametrageEssai, FlatModeHidesTheWrapperRowsAndTheIdColumnAndGroupedModeRestoresThem) {
  TKerbelListe& liste = Fiche.ListeParam->Liste();
  const auto colonneIdAffichee = [&] {
    for (TAbstractInfoColonne* c : liste.ColonnesAffichees())
      if (c->Nom == u"colId") return true;
    return false;
  };
  EXPECT_TRUE(colonneIdAffichee());
  Fiche.ListeParamBoutonNiveauClick();
  EXPECT_FALSE(Fiche.Table().Groupe());
  EXPECT_EQ(Lignes(Fiche), (std::vector<String>{u"  Actif=FALSE", u"  Nombre=3", u"  Serveur=local"}));
  EXPECT_FALSE(colonneIdAffichee());
  EXPECT_EQ(Fiche.ListeParam->LibelleSelection().Caption(), u"0 / 3");
  Fiche.SetBounds(0, 0, 700, 200);
  Fiche.ListeParam->RepartirLargeurColonnes();
  Fiche.Show();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*Fiche.ListeParam), "parametrage-plat"));
  Fiche.Hide();

  Fiche.ListeParamBoutonNiveauClick();
  EXPECT_TRUE(colonneIdAffichee());
  EXPECT_EQ(Lignes(Fiche).size(), 5u);
}

TEST_F(FicheParametrageEssai, InListsModeSavingThenDeletingLeavesEachNameOnlyAmongTheNamesToDelete) {
  Fiche.BtnSaveClick();
  EXPECT_EQ(Fiche.NomsASauver().Count(), 2);
  Fiche.BtnDeleteClick();
  EXPECT_EQ(Fiche.NomsASauver().Count(), 0);
  ASSERT_EQ(Fiche.NomsASupprimer().Count(), 2);
  EXPECT_TRUE(Fiche.NomsASupprimer().Contient(u"OptionsEssai"));
  EXPECT_TRUE(Fiche.NomsASupprimer().Contient(u"AucuneOption"));
  EXPECT_EQ(Fiche.BtnDelete->Hint(), u"Sauvegarder les options");
}

TEST_F(FicheParametrageEssai, TheDefaultValueCommandsResetTheSelectedOrTheShownRows) {
  struct Cas {
    const char* Nom;
    bool Popup;  // the popup's command on the selected row, else the button on every shown row
  };
  for (const Cas& c : {Cas{"popup", true}, Cas{"button", false}}) {
    SCOPED_TRACE(c.Nom);
    const uint32_t actif = Ligne(Fiche, u"Actif");
    Fiche.EditerOption(actif, colVal);
    ASSERT_EQ(Lignes(Fiche)[2], u"  Actif=TRUE*");
    if (c.Popup) {
      TKerbelListe& liste = Fiche.ListeParam->Liste();
      liste.SetLignesSelectionnees({Fiche.Table().RangArticle(actif)});
      Fiche.CmdValeurParDefautClick();
    } else {
      Fiche.BtnValeursParDefautClick();
    }
    EXPECT_EQ(Lignes(Fiche)[2], u"  Actif=FALSE");
  }
}

TEST_F(FicheParametrageEssai, InFileModeSavingWritesValuesThatReadBackEqualAndDeletingRemovesTheFile) {
  // The options folder in a temporary folder; the program started with a parameter (no question).
  test::DossierTemporaire dossier;
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleSurchargeRepertoiresWindows, KEY_WRITE), 0);
  ASSERT_EQ(cle.EcrireValeur(kSurchargeDonneesCommunes, TValeurRegistre::Chaine(dossier.Sous("donnees"))), 0);
  std::vector<String> arguments;
  for (int32_t i = 0; i <= TLigneDeCommande::ParamCount(); ++i) arguments.push_back(TLigneDeCommande::ParamStr(i));
  TLigneDeCommande::DefinirArguments({u"console", u"-essai"});

  TWrapperEssai options{u"OptionsFichierEssai"};
  TKBFicheParametrageKerbel fiche{nullptr, u"", nullptr, false, false};
  fiche.AjouterWrapper(&options);
  fiche.Charger();
  fiche.EditerOption(Ligne(fiche, u"Actif"), colVal);
  const String fichier = options.GetNomFichier();
  fiche.BtnSaveClick();
  EXPECT_TRUE(std::filesystem::exists(UTF8Encode(fichier)));
  EXPECT_TRUE(fiche.NomsASauver().Count() == 0) << "file mode records no name";

  TWrapperEssai relu{u"OptionsFichierEssai"};
  relu.Initialiser();
  ASSERT_TRUE(relu.Charger(u""));
  EXPECT_TRUE(relu.FOptions.Actif);
  EXPECT_EQ(relu.FOptions.Nombre, 3);
  EXPECT_EQ(relu.FOptions.Serveur, u"local");

  fiche.BtnDeleteClick();
  EXPECT_FALSE(std::filesystem::exists(UTF8Encode(fichier)));
  cle.SupprimerValeur(kSurchargeDonneesCommunes);
  TLigneDeCommande::DefinirArguments(arguments);
}

}  // namespace
}  // namespace orv

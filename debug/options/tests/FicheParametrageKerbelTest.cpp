/*
 * Tests the options editor window: its grouped and flat rows, editing and resetting options,
 * saving and deleting as name lists or as files, the window's placement, the live editor and the
 * modal editors. The fixture registers an image cache, then adds two small wrappers to a window
 * and loads it; tests needing another mode build their own window. Edits go through the window's
 * own handlers, and results are read back from the table as strings, from the wrappers' records,
 * from files or from reference pictures. Row numbers come in two kinds, the article number and the
 * display rank, and the helpers convert between them.
 */
#include "debug/options/FicheParametrageKerbel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "foundation/text/LigneDeCommande.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/CleRegistre.h"
#include "system/windows/SurchargeRepertoires.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/forms/RegistreFiches.h"
#include "ui/tests/FenetreModaleEssai.h"

namespace orv {
namespace {

// The wrapper holds this record twice, as values and as defaults. Both start equal, so a freshly
// loaded row carries no "*".
struct TypeOptionsEssaiEditeur {
  bool Actif = false;
  int32_t Nombre = 3;
  String Serveur = u"local";
};

// A wrapper over a record of three options (none when AVide).
class TWrapperEssai : public TOptionsWrapper {
public:
  // FNom belongs to the base class, so it is assigned in the body rather than in the initialiser
  // list.
  TWrapperEssai(StringView ANom, bool AVide = false) : FVide(AVide) { FNom = String(ANom); }
  // ALire is passed on to each binding, so this one list of options serves whichever direction the
  // caller asks for. An empty wrapper binds nothing.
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

// A wrapper that tells when it is freed.
class TWrapperSuivi : public TWrapperEssai {
public:
  // The flag is held by reference and written in the destructor, so it must outlive the wrapper.
  TWrapperSuivi(StringView ANom, bool& ALibere) : TWrapperEssai(ANom), FLibere(ALibere) {}
  ~TWrapperSuivi() override { FLibere = true; }

private:
  bool& FLibere;
};

// The rows in display order as "wrapper" or "  option=value*" (* when not the default).
std::vector<String> Lignes(TKBFicheParametrageKerbel& AFiche) {
  TTableAffOptions& t = AFiche.Table();
  std::vector<String> lignes;
  // Ranks start at 1 and include the last one. ArticleAuRang turns the rank into the article
  // number that Contenu expects.
  for (int32_t r = 1; r <= t.NombreArticlesIndex(); ++r) {
    const TypeOption& o = *t.Contenu(t.ArticleAuRang(r));
    lignes.push_back(o.EstLigneWrapper()
                         ? o.FInfos[colDesc]
                         : u"  " + o.FInfos[colProp] + u"=" + o.FInfos[colVal] + (o.FDefault ? u"" : u"*"));
  }
  return lignes;
}

// Returns the article number of the option, which EditerOption takes, and not its display rank; 0
// when no row bears that name.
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
    // A cache already registered under this identifier is removed first, so that the fixture's own
    // one is found. This must precede Charger below, which builds rows that use the mark.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IGestionCacheImages::IID}, Ref<IInterface>(static_cast<IGestionCacheImages*>(Cache.get())));
    Fiche.AjouterWrapper(&Options);
    Fiche.AjouterWrapper(&Vide);
    Fiche.Charger();
  }
  // The body runs before the members are destroyed, so the registration goes while Cache is still
  // alive.
  ~FicheParametrageEssai() override { TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID); }
  Ref<TGestionCacheImages> Cache = Creer<TGestionCacheImages>(true);
  TWrapperEssai Options{u"OptionsEssai"};
  TWrapperEssai Vide{u"AucuneOption", true};
  // Declared last, so it is destroyed first, while the wrappers it points to still exist. The
  // final argument selects lists mode; the file mode test passes false.
  TKBFicheParametrageKerbel Fiche{nullptr, u"", nullptr, false, true};
};

TEST_F(FicheParametrageEssai, WrappersGroupTheirOptionsAndTheDefaultMarkResetsAModifiedOne) {
  EXPECT_EQ(Fiche.Caption(), u"Configuration");
  // The wrappers were added in the opposite order, so this also checks that the rows do not simply
  // follow the order of adding.
  EXPECT_EQ(Lignes(Fiche), (std::vector<String>{u"AucuneOption", u"OptionsEssai", u"  Actif=FALSE", u"  Nombre=3",
                                                u"  Serveur=local"}))
      << "a wrapper without options shows only its own row";
  // The total counts options only: five rows are shown, two of them wrapper rows.
  EXPECT_EQ(Fiche.ListeParam->LibelleSelection().Caption(), u"0 / 3");

  // A Boolean is inverted in place; its mark goes.
  Fiche.EditerOption(Ligne(Fiche, u"Actif"), colVal);
  // Index 2 is the first option, after the two wrapper rows.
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
  // This edit must follow Show, which reads the wrappers again and would discard an edit not yet
  // applied to them.
  Fiche.EditerOption(Ligne(Fiche, u"Actif"), colProp);
  Fiche.ListeParam->RepartirLargeurColonnes();
  // Pending events are handled before the capture, so the picture shows the finished layout. The
  // fixed window size above keeps it comparable with the reference.
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*Fiche.ListeParam), "parametrage-groupe"));
  Fiche.Hide();
}

TEST_F(FicheParametrageEssai, FlatModeHidesTheWrapperRowsAndTheIdColumnAndGroupedModeRestoresThem) {
  TKerbelListe& liste = Fiche.ListeParam->Liste();
  // Looks through the displayed columns at each call, so the same check serves before and after
  // the mode changes.
  const auto colonneIdAffichee = [&] {
    for (TAbstractInfoColonne* c : liste.ColonnesAffichees())
      if (c->Nom == u"colId") return true;
    return false;
  };
  EXPECT_TRUE(colonneIdAffichee());
  // The same button switches both ways: this click goes to flat mode and the one at the end comes
  // back.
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
  // Two wrapper rows and three options again.
  EXPECT_EQ(Lignes(Fiche).size(), 5u);
}

TEST_F(FicheParametrageEssai, InListsModeSavingThenDeletingLeavesEachNameOnlyAmongTheNamesToDelete) {
  Fiche.BtnSaveClick();
  // The wrapper without options is recorded as well, hence two names.
  EXPECT_EQ(Fiche.NomsASauver().Count(), 2);
  Fiche.BtnDeleteClick();
  // Deleting moves the names from one list to the other, so no name is ever asked to be both saved
  // and deleted.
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
  // Both cases share one window. The second can start because the first ends with the option back
  // at its default.
  for (const Cas& c : {Cas{"popup", true}, Cas{"button", false}}) {
    SCOPED_TRACE(c.Nom);
    const uint32_t actif = Ligne(Fiche, u"Actif");
    Fiche.EditerOption(actif, colVal);
    ASSERT_EQ(Lignes(Fiche)[2], u"  Actif=TRUE*");
    if (c.Popup) {
      TKerbelListe& liste = Fiche.ListeParam->Liste();
      // The list selects by display rank while Ligne gives an article number, hence the
      // conversion.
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
  // The override is in place before any wrapper asks for its file name, so the files land in the
  // temporary folder.
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleSurchargeRepertoiresWindows, KEY_WRITE), 0);
  ASSERT_EQ(cle.EcrireValeur(kSurchargeDonneesCommunes, TValeurRegistre::Chaine(dossier.Sous("donnees"))), 0);
  std::vector<String> arguments;
  // Runs from 0 to ParamCount inclusive, since ParamStr(0) is the program itself; the full list is
  // needed to restore the command line at the end.
  for (int32_t i = 0; i <= TLigneDeCommande::ParamCount(); ++i) arguments.push_back(TLigneDeCommande::ParamStr(i));
  TLigneDeCommande::DefinirArguments({u"console", u"-essai"});

  TWrapperEssai options{u"OptionsFichierEssai"};
  TKBFicheParametrageKerbel fiche{nullptr, u"", nullptr, false, false};
  fiche.AjouterWrapper(&options);
  fiche.Charger();
  fiche.EditerOption(Ligne(fiche, u"Actif"), colVal);
  // Taken once, so the same path is checked after the save and after the delete.
  const String fichier = options.GetNomFichier();
  fiche.BtnSaveClick();
  EXPECT_TRUE(std::filesystem::exists(UTF8Encode(fichier)));
  EXPECT_TRUE(fiche.NomsASauver().Count() == 0) << "file mode records no name";

  // A second wrapper with the same name reads the same file into a fresh record. Actif is the
  // telling value: TRUE differs from its default, so it can only come from the file, whereas the
  // two others equal their defaults.
  TWrapperEssai relu{u"OptionsFichierEssai"};
  relu.Initialiser();
  ASSERT_TRUE(relu.Charger(u""));
  EXPECT_TRUE(relu.FOptions.Actif);
  EXPECT_EQ(relu.FOptions.Nombre, 3);
  EXPECT_EQ(relu.FOptions.Serveur, u"local");

  fiche.BtnDeleteClick();
  EXPECT_FALSE(std::filesystem::exists(UTF8Encode(fichier)));
  // The override and the arguments are not tied to the test's objects, so they are put back for
  // the tests that follow.
  cle.SupprimerValeur(kSurchargeDonneesCommunes);
  TLigneDeCommande::DefinirArguments(arguments);
}

// The user's hive in a folder of the test, for the windows' placements.
class RegistreEditeurEssai : public FicheParametrageEssai {
protected:
  RegistreEditeurEssai() {
    // The environment is changed before InitialiserRegistre so that the hive is opened in the
    // test's folder.
    FEnvironnement.Definir("XDG_CONFIG_HOME", FDossier.Chemin().string());
    FEnvironnement.Retirer("ORV_REGISTRE_UTILISATEUR");
    InitialiserRegistre(*FInfo);
  }
  // The registry is closed in the body, before the members that hold the environment and the
  // temporary folder are destroyed.
  ~RegistreEditeurEssai() override { FinaliserRegistre(); }
  test::DossierTemporaire FDossier;
  test::SurchargeEnvironnement FEnvironnement;
  Ref<test::TInformationApplicationEssai> FInfo =
      Creer<test::TInformationApplicationEssai>(true, TypeVersion{2026, 0x0312, 7});
  // One fixed 1920 x 1080 screen at 96 dpi, so the placement does not depend on the machine
  // running the test.
  GardeEssai FMoniteurs = DefinirMoniteursEssai({{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1080), 96, true}});
};

TEST_F(RegistreEditeurEssai, TheWindowComesBackWhereItWasClosed) {
  {
    TKBFicheParametrageKerbel fiche{nullptr, u"", nullptr, false, false};
    fiche.AjouterWrapper(&Options);
    fiche.Show();
    // SetBounds takes a width and a height while Rect takes corners: 150 + 640 = 790 and 120 + 380
    // = 500, the values expected below.
    fiche.SetBounds(150, 120, 640, 380);
    fiche.Close();
    TraiterEvenements();
    TypePlacementFenetre lu;
    ASSERT_TRUE(fiche.LirePlacementFenetre({u"Debug"}, u"", lu)) << UTF8Encode(fiche.ClassName());
    EXPECT_EQ(lu.Rect, Rect(150, 120, 790, 500));
  }
  TKBFicheParametrageKerbel fiche{nullptr, u"", nullptr, false, false};
  fiche.AjouterWrapper(&Options);
  // Deliberately different bounds: finding the old ones after Show proves that they came from the
  // saved placement.
  fiche.SetBounds(0, 0, 300, 200);
  fiche.Show();
  TraiterEvenements();
  EXPECT_EQ(fiche.BoundsRect(), Rect(150, 120, 790, 500));
  fiche.Hide();
}

TEST_F(FicheParametrageEssai, TheLiveEditorAppliesEachChangeAndFreesItselfAndItsWrappersOnClose) {
  bool libere = false;
  std::vector<std::unique_ptr<TOptionsWrapper>> wrappers;
  // The raw pointer lets the test look at the options after ownership has moved to the editor. It
  // is valid only until the window closes.
  auto* options = new TWrapperSuivi(u"OptionsVivantes", libere);
  options->Initialiser();
  wrappers.emplace_back(options);
  const int avant = Screen().FormCount();
  AfficherOptionsDynamiques(std::move(wrappers), u"Options dynamiques", nullptr, false);
  TraiterEvenements();
  ASSERT_EQ(Screen().FormCount(), avant + 1);
  TKBFicheParametrageKerbel* fiche = nullptr;
  // The window is searched for among the screen's forms, since the call hands back no pointer
  // here. Live() tells it apart from the fixture's own window.
  for (int i = 0; i < Screen().FormCount(); ++i)
    if (auto* f = dynamic_cast<TKBFicheParametrageKerbel*>(Screen().Forms(i)); f && f->Live()) fiche = f;
  ASSERT_NE(fiche, nullptr);
  EXPECT_EQ(fiche->Caption(), u"Options dynamiques");
  EXPECT_FALSE(fiche->BtnAnnuler->Visible());
  EXPECT_EQ(fiche->BtnFermer->Caption(), u"Fermer");
  EXPECT_FALSE(fiche->BtnDemo->Visible());
  // Applied at once, by the value and by the reset.
  fiche->EditerOption(Ligne(*fiche, u"Actif"), colVal);
  EXPECT_TRUE(options->FOptions.Actif);
  fiche->BtnValeursParDefautClick();
  EXPECT_FALSE(options->FOptions.Actif);

  SimulerClic(*fiche->BtnFermer, TPoint{5, 5});
  // The events are processed before the count is checked, so that the window has gone. From here
  // on fiche and options point to freed objects, so just the count and the flag are read.
  TraiterEvenements();
  EXPECT_EQ(Screen().FormCount(), avant);
  EXPECT_TRUE(libere);
}

TEST_F(FicheParametrageEssai, AServersOptionsComeBackAsNamesOnlyWhenClosedWithOk) {
  struct Cas {
    TModalResult resultat;
    bool rendu;
  };
  for (const Cas& c : {Cas{mrOk, true}, Cas{mrCancel, false}}) {
    // The old name makes the two outcomes distinct: it is replaced after OK and still there after
    // Cancel.
    std::vector<String> aSauver{u"ancien"}, aSupprimer;
    // Starts true, so the check below also fails if the callback never ran.
    bool demoVisible = true;
    // Prepared before the call that opens the window, because that call does not return until the
    // window closes; the callback acts from inside the modal loop.
    test::DansFenetreModale<TKBFicheParametrageKerbel>([&](TKBFicheParametrageKerbel& AFiche) {
      demoVisible = AFiche.BtnDemo->Visible();
      AFiche.BtnSaveClick();
      AFiche.SetModalResult(c.resultat);
    });
    const bool rendu = EditerOptionsServeur({&Options, &Vide}, u"Options dynamique du serveur", aSauver, aSupprimer);
    EXPECT_EQ(rendu, c.rendu);
    EXPECT_FALSE(demoVisible);
    if (c.rendu) {
      // The names come back in the order of the rows, not in the order in which the wrappers were
      // passed.
      EXPECT_EQ(aSauver, (std::vector<String>{u"AucuneOption", u"OptionsEssai"}));
      EXPECT_TRUE(aSupprimer.empty());
    } else {
      EXPECT_EQ(aSauver, std::vector<String>{u"ancien"});
    }
    // Nothing was written to a file in lists mode.
    EXPECT_FALSE(std::filesystem::exists(UTF8Encode(Options.GetNomFichier())));
  }
}

TEST_F(FicheParametrageEssai, TheExampleOpensTheTestSetInItsOwnModalEditor) {
  String titre;
  std::vector<String> noms;
  bool demoVisible = true;
  test::DansFenetreModale<TKBFicheParametrageKerbel>([&](TKBFicheParametrageKerbel& AFiche) {
    titre = AFiche.Caption();
    // The names are copied here because the window and its wrappers may be gone once BtnDemoClick
    // returns.
    for (TOptionsWrapper* w : AFiche.Wrappers()) noms.push_back(w->FNom);
    demoVisible = AFiche.BtnDemo->Visible();
    // Ends the modal loop; without it BtnDemoClick below would wait for a user.
    AFiche.SetModalResult(mrCancel);
  });
  Fiche.BtnDemoClick();
  EXPECT_EQ(titre, u"Jeux de tests");
  EXPECT_EQ(noms, std::vector<String>{u"Test"});
  EXPECT_FALSE(demoVisible);
}

}  // namespace
}  // namespace orv

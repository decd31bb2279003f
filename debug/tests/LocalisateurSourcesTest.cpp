/*
 * Checks how a unit or class name leads to a source file through the index kept above a program,
 * and what is then opened or reported. Each test of the fixture writes a small tree in a temporary
 * folder and queries it with ResolveUnitPath or a TLocalisateurSources. Results are read from the
 * search record, from the menu built, or from FOuverts and FMessages, which the locator's two
 * callbacks fill in place of an editor and a message box. The last test uses the index of the
 * running program instead.
 */
#include "debug/contrat/LocalisateurSources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Systeme.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "ui/skin/InfosDebug.h"

namespace orv {
namespace {

// A program two folders below its index (p/bin/x/programme, p/programme.sources), whose units
// Beta and Gamma exist, Beta under a folder the constructor search leaves out.
class LocalisateurSources : public testing::Test {
protected:
  void SetUp() override {
    // Beta and Gamma need absolute paths, known only once the temporary folder exists. Alpha's
    // path is only text in the index: no file is written for it.
    const std::string racine = FDossier.Chemin().string();
    test::EcrireFichier(FDossier / "p/programme.sources",
                        "program programme;\n\nuses\n"
                        "  Alpha in '/src/a/Alpha.cpp',\n"
                        "  Beta in '" +
                            racine +
                            "/platform/Beta.cpp',\n"
                            "  Relatif in 'src/Relatif.cpp',\n"
                            "  Gamma in '" +
                            racine +
                            "/src/Gamma.cpp';\n\n"
                            "classes\n  TAlpha = Alpha,\n  TGamma = Gamma;\n\n"
                            "unit Alpha;\ninterface\nuses Beta,\n  // a\n  BETA,\n  // vide\n  Inconnu;\n"
                            "implementation\nuses\n  Gamma,\n  // b\n  Beta;\nend.\n\n"
                            "unit Gamma;\ninterface\nuses\n  ;\nimplementation\nuses\n  ;\nend.\n");
    // Beta.cpp defines a constructor of TGamma too, as a decoy: only its folder can rule it out.
    test::EcrireFichier(FDossier / "platform/Beta.cpp", "TGamma::TGamma(int) {}\n");
    test::EcrireFichier(FDossier / "src/Gamma.cpp", "// TGamma\nTGamma::TGamma(int AValeur) : F(AValeur) {}\n");
    FExecutable = FDossier.Sous("p/bin/x/programme");
  }

  // The callbacks capture the fixture, so neither a locator nor a menu it fills may be used after
  // the test. They copy each text into a String, since a StringView owns nothing.
  TLocalisateurSources Localisateur() {
    return TLocalisateurSources(
        FExecutable, [this](StringView AChemin) { FOuverts.emplace_back(AChemin); },
        [this](StringView AMessage) { FMessages.emplace_back(AMessage); });
  }

  // The captions of a menu's tree, one per item, indented by depth.
  static void Arbre(const TMenuItem& AMenu, std::vector<String>& AArbre, const String& AMarge = {}) {
    // Depth first, each item before its children, with two more spaces per level: an item of the
    // third level gets four.
    for (int i = 0; i < AMenu.Count(); ++i) {
      AArbre.push_back(AMarge + AMenu.Items(i)->Caption());
      Arbre(*AMenu.Items(i), AArbre, AMarge + u"  ");
    }
  }

  test::DossierTemporaire FDossier;
  String FExecutable;
  std::vector<String> FOuverts;
  std::vector<String> FMessages;
};

TEST_F(LocalisateurSources, AUnitIsFoundByNameWhateverItsCaseInTheIndexAboveTheProgram) {
  struct Cas {
    StringView Unite;
    bool Trouve;
    String Chemin;
    StringView Erreur;
  };
  // "Relatif" counts as found although its path stays empty, because its index entry is not
  // absolute. "pha" makes sure that a name is matched whole and not as a part of "Alpha".
  const Cas cas[] = {
      {u"Alpha", true, u"/src/a/Alpha.cpp", u""},
      {u"gAMMA", true, FDossier.Sous("src/Gamma.cpp"), u""},
      {u"Relatif", true, u"", u""},
      {u"Inconnu", false, u"", u"Cette unité n'est pas référencée dans le dpr de cet exécutable"},
      {u"pha", false, u"", u"Cette unité n'est pas référencée dans le dpr de cet exécutable"},
  };
  for (const Cas& c : cas) {
    TSearchPathUses r;
    // A leftover value, to show that the path is overwritten even when the search fails.
    r.FilePath = u"reste";
    EXPECT_EQ(ResolveUnitPath(c.Unite, r, false, FExecutable), c.Trouve) << UTF8Encode(c.Unite);
    EXPECT_EQ(r.FilePath, c.Chemin);
    EXPECT_EQ(r.ErrorNotFound, c.Erreur);
    // The third argument is false here, so the uses clauses are not collected.
    EXPECT_TRUE(r.UsesInterfaces.empty());
  }
  TSearchPathUses r;
  // No index lies above this program, which gives another error than a unit missing from an index.
  EXPECT_FALSE(ResolveUnitPath(u"Alpha", r, false, FDossier.Sous("ailleurs/programme")));
  EXPECT_EQ(r.ErrorNotFound, u"Le dpr n'est pas à l'endroit attendu");
}

TEST_F(LocalisateurSources, TheUsesClausesKeepTheirCommentsAndTheFilesOfKnownUnits) {
  TSearchPathUses r;
  // Comments and paths share one list, in the order read: BETA yields Beta's path, while Inconnu
  // adds nothing and leaves "// vide" standing alone.
  ASSERT_TRUE(ResolveUnitPath(u"alpha", r, true, FExecutable));
  // The units on the line of "uses" itself are not read, nor units missing from the index.
  EXPECT_EQ(r.UsesInterfaces, (std::vector<String>{u"// a", FDossier.Sous("platform/Beta.cpp"), u"// vide"}));
  EXPECT_EQ(r.UsesImplementation,
            (std::vector<String>{FDossier.Sous("src/Gamma.cpp"), u"// b", FDossier.Sous("platform/Beta.cpp")}));
  // The record is reused as it is, so the three entries left in each list by Alpha must be cleared
  // by Gamma's empty clauses.
  ASSERT_TRUE(ResolveUnitPath(u"Gamma", r, true, FExecutable));
  EXPECT_TRUE(r.UsesInterfaces.empty());
  EXPECT_TRUE(r.UsesImplementation.empty());
}

TEST_F(LocalisateurSources, TheUsesMenuListsClassCommandsThenEachClauseByGroupWithItsCounts) {
  TDbgCommandList commandes;
  // This command has no class and stays out of the menu, but it comes first in the list; the class
  // command after it is therefore expected to carry Tag 1.
  commandes.AjouterCommande(u"Rafraîchir", nullptr, 0);
  commandes.AjouterCommandeClasse(u"Source de TGamma", u"TGamma");
  TMenuItem menu(nullptr);
  // An item from an earlier filling, which must be gone from the tree compared below.
  menu.Add(std::make_unique<TMenuItem>(nullptr)).SetCaption(u"ancien");
  int cliquee = -1;
  ASSERT_TRUE(Localisateur().RemplirMenuUses(menu, u"Alpha", &commandes,
                                             [&](TMenuItem& AItem) { cliquee = static_cast<int>(AItem.Tag()); }));
  std::vector<String> arbre;
  Arbre(menu, arbre);
  const String beta = FDossier.Sous("platform/Beta.cpp");
  const String gamma = FDossier.Sous("src/Gamma.cpp");
  // A clause's count is the sum of its groups: 1 + 0 for the interface, 1 + 1 for the
  // implementation. A group without files still appears, and Gamma, which no comment precedes,
  // goes under a default heading.
  EXPECT_EQ(arbre, (std::vector<String>{u"Source de TGamma", u"-", u"Uses Interface (1)", u"  // a (1)", u"    " + beta,
                                        u"  // vide (0)", u"Uses Implementation (2)", u"  // Pas de commentaires (1)",
                                        u"    " + gamma, u"  // b (1)", u"    " + beta}));
  menu.Items(0)->Click();
  EXPECT_EQ(cliquee, 1);
  // Items 0 to 2 are the command, the separator and the interface clause, so this is the first
  // file of the implementation. The locator that filled the menu was a temporary and is already
  // destroyed; the item has to work without it.
  menu.Items(3)->Items(0)->Items(0)->Click();
  EXPECT_EQ(FOuverts, std::vector<String>{gamma});

  EXPECT_FALSE(Localisateur().RemplirMenuUses(menu, u"Inconnu", nullptr, nullptr));
  EXPECT_EQ(FMessages, std::vector<String>{u"Cette unité n'est pas référencée dans le dpr de cet exécutable"});
}

TEST_F(LocalisateurSources, TheConstructorIsOpenedFromTheFirstFileThatDefinesItOutsideTheLeftOutFolders) {
  // Alpha's clauses name Beta before Gamma, and both files define the constructor; Beta.cpp is
  // passed over because it lies under "platform".
  Localisateur().OuvrirConstructeurClasse(u"Alpha", u"TGamma");
  EXPECT_EQ(FOuverts, std::vector<String>{FDossier.Sous("src/Gamma.cpp")});
  FOuverts.clear();
  // A constructor that is not found stays silent, with nothing opened and no message, unlike the
  // unknown unit below.
  Localisateur().OuvrirConstructeurClasse(u"Alpha", u"TAutre");
  EXPECT_TRUE(FOuverts.empty());
  EXPECT_TRUE(FMessages.empty());
  Localisateur().OuvrirUnite(u"Absente");
  EXPECT_EQ(FMessages, std::vector<String>{u"Cette unité n'est pas référencée dans le dpr de cet exécutable"});
}

TEST(LocalisateurSourcesProgramme, TheBuildsIndexLeadsFromAClassToItsUnitsFile) {
  const String unite = UniteDeClasse(u"TTamponEvaluationsDebogueur");
  EXPECT_EQ(unite, u"TamponEvaluationsDebogueur");
  std::vector<String> ouverts;
  TLocalisateurSources({}, [&](StringView AChemin) { ouverts.emplace_back(AChemin); }).OuvrirUnite(unite);
  ASSERT_EQ(ouverts.size(), 1u);
  const String fin = u"/debug/contrat/TamponEvaluationsDebogueur.cpp";
  // The minimum keeps the subtraction from wrapping below zero: a path of 10 characters would
  // start at 0 and simply fail the comparison, instead of making substr throw.
  EXPECT_EQ(ouverts[0].substr(ouverts[0].size() - std::min(ouverts[0].size(), fin.size())), fin);
  EXPECT_EQ(ouverts[0].front(), u'/');
}

}  // namespace
}  // namespace orv

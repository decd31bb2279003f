// The example bases: the "Base_" sections of the first "ExConfig.ini" under the program's folder,
// the administrator's own bases of the common options, one base opened at once, several chosen in
// a list, and the message when there is none.
#include "screens/serveurs/ImplGestionOuvertureBasesExemples.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/properties/OptionsCommunProduits.h"
#include "lists/selection/KBSelec.h"
#include "lists/selection/ListeSelec.h"
#include "screens/tests/EcransEssai.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Records the bases it is told to open, in order, and opens nothing, so a test can count them and
// read the chosen file's name.
class TOuvertureBaseExempleEssai : public TObjetInterfacable, public IGestionOuvertureFichierBaseExemple {
  ORV_CLASSE(TOuvertureBaseExempleEssai, TObjetInterfacable, IGestionOuvertureFichierBaseExemple)
public:
  TOuvertureBaseExempleEssai() : TObjetInterfacable(true) {}
  void OuvrirBaseExemple(const TypeBaseExemple& ABase) override { FOuvertes.push_back(ABase); }
  std::vector<TypeBaseExemple> FOuvertes;
};

// The tests write their files under a temporary folder and give it, or a subfolder of it, as the
// program's folder.
class BasesExemples : public test::EcransEssai {
protected:
  BasesExemples() : FRacine(FDossier.Chemin().u16string()) {}
  // The options are shared by the whole process. Putting back the saved copy keeps a test's own
  // bases from reaching the next test, and it runs even when an ASSERT leaves the test early.
  ~BasesExemples() override { OptionsCommunProduits().PersonnalisationBasesExemples = FOptions; }
  // The parent folders are made first, because an output stream creates a file but not the folders
  // above it.
  void Ecrire(const fs::path& AChemin, const std::string& ATexte) {
    fs::create_directories(AChemin.parent_path());
    std::ofstream(AChemin) << ATexte;
  }
  // Must stay declared before FRacine: members are built in declaration order, and FRacine is made
  // from this folder's path.
  test::DossierTemporaire FDossier;
  const String FRacine;
  // A copy, not a reference, taken while the fixture is built and so before the test's body can
  // change the options.
  const decltype(OptionsCommunProduits().PersonnalisationBasesExemples) FOptions =
      OptionsCommunProduits().PersonnalisationBasesExemples;
  Ref<TOuvertureBaseExempleEssai> FOuverture = Creer<TOuvertureBaseExempleEssai>();
};

TEST_F(BasesExemples, TheBaseSectionsOfTheFirstExConfigBelowTheProgramAreOpenedAtOnceWhenAlone) {
  const fs::path programme = FDossier.Chemin() / "programme";
  // None in the program's folder itself: the one of a subfolder is found.
  Ecrire(programme / "exemples" / "ExConfig.ini",
         "[Base_A]\nChemin=bases/a.orv\nArchive=0\n"
         "[base_b]\nChemin=bases/b.orv\n"        // a small b: not a base
         "[Base_C]\nArchive=1\n"                 // no path: the folder itself, not a file
         "[Base_D]\nChemin=bases/absente.orv\n"  // gone
         "[Autre]\nChemin=bases/a.orv\n");
  // b.orv really exists, so [base_b] can only be left out for its section name and not for a
  // missing file.
  Ecrire(programme / "exemples" / "bases" / "a.orv", "a");
  Ecrire(programme / "exemples" / "bases" / "b.orv", "b");
  const String dossierProgramme(programme.u16string());
  EXPECT_EQ(TGestionOuvertureBasesExemples::ChercherExConfig(dossierProgramme),
            String((programme / "exemples" / "ExConfig.ini").u16string()));
  TGestionOuvertureBasesExemples::Ouvrir(Ref<IGestionOuvertureFichierBaseExemple>(FOuverture.get()), dossierProgramme);
  ASSERT_EQ(FOuverture->FOuvertes.size(), 1u);
  // Chemin is taken from the folder of the ExConfig.ini that was found: "bases/a.orv" gives
  // programme/exemples/bases/a.orv, not programme/bases/a.orv.
  EXPECT_EQ(FOuverture->FOuvertes[0].NomFichier, String((programme / "exemples" / "bases" / "a.orv").u16string()));
  EXPECT_FALSE(FOuverture->FOuvertes[0].EstUneArchive);
  // With one base left out of the five sections, no list is opened and no message is shown.
  EXPECT_TRUE(TextesMessages().empty());
}

TEST_F(BasesExemples, NoneFoundSaysSo) {
  // Nothing was written in the test's folder, so the search below it finds no ExConfig.ini.
  TGestionOuvertureBasesExemples::Ouvrir(Ref<IGestionOuvertureFichierBaseExemple>(FOuverture.get()), FRacine);
  EXPECT_TRUE(FOuverture->FOuvertes.empty());
  ASSERT_EQ(TextesMessages().size(), 1u);
  EXPECT_EQ(TextesMessages()[0], u"Aucune base exemple trouvée !\r\nVeuillez installer de nouveau le logiciel.");
}

TEST_F(BasesExemples, TheAdministratorsOwnBasesAreChosenInAList) {
  Ecrire(FDossier.Chemin() / "miennes" / "un.orv", "1");
  // A file that is no base, beside un.orv: listing the folder must leave it out.
  Ecrire(FDossier.Chemin() / "miennes" / "notes.txt", "x");
  Ecrire(FDossier.Chemin() / "seule.orv", "2");
  Ecrire(FDossier.Chemin() / "programme" / "ExConfig.ini", "[Base_A]\nChemin=a.orv\n");
  Ecrire(FDossier.Chemin() / "programme" / "a.orv", "a");
  auto& options = OptionsCommunProduits().PersonnalisationBasesExemples;
  // Three entries separated by semicolons: a folder, whose bases are listed, a path that does not
  // exist, which is skipped without an error, and a single file.
  options.MesBasesExemples = FRacine + u"/miennes;" + FRacine + u"/absent;" + FRacine + u"/seule.orv";
  // The program's own a.orv is ignored, which leaves two bases: un.orv from the folder and
  // seule.orv.
  options.IgnorerBasesOfficielles = true;
  const std::vector<TypeBaseExemple> bases =
      TGestionOuvertureBasesExemples::ListerBasesExemples(FRacine + u"/programme");
  ASSERT_EQ(bases.size(), 2u);
  EXPECT_EQ(bases[0].NomFichier, FRacine + u"/miennes/un.orv");
  EXPECT_EQ(bases[1].NomFichier, FRacine + u"/seule.orv");
  // With the official ones, the choice lists the three names; the second is opened.
  options.IgnorerBasesOfficielles = false;
  std::vector<String> noms;
  // Must be set up before Ouvrir is called: the window is modal, so Ouvrir comes back only once
  // these steps have closed it.
  test::QuandModale([&](TCustomForm& AFenetre) {
    auto& fenetre = dynamic_cast<TKBSelec&>(AFenetre);
    EXPECT_EQ(fenetre.Caption(), u"Bases exemples");
    TListeSelec& liste = fenetre.Liste();
    for (int32_t l = 0; l < 3; ++l) noms.push_back(liste.Contenu()->GetTexteCellule(liste, 0, l));
    // The second row clicked, then Valider, as a user does.
    const TRect r = liste.Grille().CellRect(0, liste.GetLigneListe(1), false);
    // The click lands in the middle of the cell. GetLigneListe turns the content's row 1, the
    // second base, into the grid's own row number.
    SimulerClic(liste.Grille(), TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    // Lets the list take in the click before Valider reads the selection.
    TraiterEvenements();
    SimulerClic(*fenetre.BoutonValider,
                TPoint{fenetre.BoutonValider->Width() / 2, fenetre.BoutonValider->Height() / 2});
  });
  TGestionOuvertureBasesExemples::Ouvrir(Ref<IGestionOuvertureFichierBaseExemple>(FOuverture.get()),
                                         FRacine + u"/programme");
  // The administrator's bases come first, in the order of the option, then those of ExConfig.ini.
  EXPECT_EQ(noms, (std::vector<String>{u"un.orv", u"seule.orv", u"a.orv"}));
  ASSERT_EQ(FOuverture->FOuvertes.size(), 1u);
  EXPECT_EQ(FOuverture->FOuvertes[0].NomFichier, FRacine + u"/seule.orv");
}

}  // namespace
}  // namespace orv

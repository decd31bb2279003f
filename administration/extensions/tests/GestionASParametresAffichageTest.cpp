// The display settings of a data server's lists in the console's parameter file: the users list's
// layout with its family columns written and read back, widths converted between screen DPIs, the
// first sort column of the file taken, damaged values read as absent, and the backups list's section
// left as it is until its columns are known.
#include "administration/extensions/GestionASParametresAffichage.h"

#include <gtest/gtest.h>

#include <string>

#include "administration/entites/tests/EssaiEntites.h"
#include "platform/rtl/Format.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/RucheRegistre.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"
#include "users/gestion/GestionBaseUtilisateurs.h"
#include "users/schema/TableUTI_FamilleBU.h"
#include "users/stockage/tests/essai/InstanciateurBaseUTIEssai.h"

namespace orv {
namespace {

// The key the code uses for the column of family 12. An XML element name can't hold a slash, so
// the saved file spells it ColUtilisateurFamille12; the tests use this form in memory and the
// other one in their queries.
constexpr StringView kCleFamille12 = u"ColUtilisateurFamille/12";

// Three columns of the backups list, as its screen gives them.
class TColonnesSauvegardesEssai : public TObjetInterfacable, public IColonnesListeSauvegardes {
  ORV_CLASSE(TColonnesSauvegardesEssai, TObjetInterfacable, IColonnesListeSauvegardes)
public:
  TColonnesSauvegardesEssai() : TObjetInterfacable(true) {}
  int32_t NombreColonnes() override { return 3; }
  String NomColonne(int32_t AColonne) override { return Format(u"ColSA_%d", {AColonne}); }
  // The default differs for each column, 61 for column 1, so a test can tell a width read from the
  // file from one that was defaulted.
  int32_t LargeurParDefaut(int32_t AColonne) override { return 60 + AColonne; }
};

class ParametresAffichageTest : public test::TEntitesEssai {
protected:
  void SetUp() override {
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE), 0);
    // Points this registry value at the test's own temporary folder before the base is created
    // below. A failed ASSERT leaves SetUp at once, so the base is not created without it.
    ASSERT_EQ(cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(FDossier.Sous(""))), 0);
    FFichier = FDossier.Sous("console.xcfg");
    FBase = Ref<IGestionNetBaseUtilisateurs>(
        Creer<TGestionBaseUtilisateurs>(nullptr, Ref<IInstanciateurBase>(Creer<test::TInstanciateurBaseUTIEssai>()),
                                        nullptr, nullptr, Ref<IDossierSpecial>(), u"", uint8_t{0})
            .get());
    FBase->CreerBase();
    // Families of users 12 and 14, and 13 of profiles only, which has no column.
    FNumero12 = Famille(12, u"Classes", {GFBU_Utilisateur});
    // The returned number is dropped because no test selects this family; it is there to show that
    // it gets no column.
    Famille(13, u"Matières", {GFBU_GroupeUtilisateurs});
    FNumero14 = Famille(14, u"Options", {GFBU_Utilisateur, GFBU_GroupeUtilisateurs});
  }

  // Adds a family to the base and returns the number of its article, which is not AIdent. The
  // settings take and return article numbers through their Numero methods, while the file and the
  // column keys carry the ident, here 12 or 14.
  uint32_t Famille(uint32_t AIdent, StringView ANom, TypeGenresFamillesBU AGenres) {
    TXiFamilleBU* familles = TParametresListeUtilisateurs::FamillesChargees(FBase.get());
    TypeFamilleBU famille{.GUID = CreateGUID(), .Nom = String(ANom), .GenresFamilles = AGenres};
    // The ident goes into the record's content before the article is added, so that the family is
    // stored with it.
    familles->SetIdentDeContenu(&famille, AIdent);
    return familles->AjouterArticle(&famille);
  }

  // Builds a new extension over the same file and base, so a second call stands for the console
  // being started again. The DPI is captured by value because the function is called after this
  // method has returned. With the default null columns, the backups list is unknown to the
  // extension.
  std::unique_ptr<TGestionASParametresAffichage> Extension(
      int32_t ADPI, const Ref<IColonnesListeSauvegardes>& AColonnesSauvegardes = nullptr) {
    return CreerPossede<TGestionASParametresAffichage>(
        nullptr, Ref<IGestionBaseUtilisateurs>(FBase.get()),
        Ref<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::Create(FFichier, nullptr, u"2026.0.1")),
        [ADPI] { return ADPI; }, AColonnesSauvegardes);
  }

  void EcrireFichier(const std::string& ASections) {
    // The qualification is needed: the method's own name hides the helper, and an unqualified call
    // would look only at this one-argument method.
    test::EcrireFichier(
        FDossier / "console.xcfg",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.0.1\">" + ASections + "</ROOT>");
  }

  // Expressions should be wrapped in string(), count() or name(). These give a result even when
  // the node is absent, whereas xmllint exits with an error on a bare path that matches nothing.
  std::string XPath(const std::string& AExpression) {
    std::string sortie;
    EXPECT_EQ(test::Executer({"xmllint", "--xpath", AExpression, UTF8Encode(FFichier)}, &sortie), 0) << AExpression;
    // Drops the newline that ends the output. If nothing else was printed, find_last_not_of gives
    // npos, and adding 1 wraps to 0, so the result is an empty string.
    return sortie.substr(0, sortie.find_last_not_of('\n') + 1);
  }

  // Returns -1 as well as failing the expectation when the column has no width, so the caller's
  // comparison also fails visibly.
  static int32_t Largeur(TGestionASParametresAffichage& AExtension, StringView ACle, int32_t ADPI) {
    int32_t largeur = -1;
    EXPECT_TRUE(AExtension.ColonnesUtilisateurs().Colonnes().GetLargeur(ACle, ADPI, largeur)) << UTF8Encode(ACle);
    return largeur;
  }

  // Declared before the base so that it is destroyed after it: the folder outlives this reference
  // to the base.
  test::DossierTemporaire FDossier;
  String FFichier;
  Ref<IGestionNetBaseUtilisateurs> FBase;
  // Article numbers as returned by Famille, not the idents 12 and 14.
  uint32_t FNumero12 = 0;
  uint32_t FNumero14 = 0;
};

TEST_F(ParametresAffichageTest, TheUsersListLayoutAndFamilyChoicesComeBackFromTheFile) {
  {
    auto extension = Extension(96);
    extension->ChargerSiNecessaire();  // no file yet: the defaults
    TImplPersistanceColonnes& colonnes = extension->ColonnesUtilisateurs().Colonnes();
    colonnes.SetRang(u"ColUtilisateurNom", 3);
    colonnes.SetVisible(u"ColUtilisateurEmail", false);
    colonnes.SetLargeur(u"ColUtilisateurPrenom", 123, 96);
    colonnes.SetRang(kCleFamille12, 30);
    colonnes.SetLargeur(kCleFamille12, 180, 96);
    colonnes.SetTri(kCleFamille12, 1);
    // The setter takes the article number and returns the family's ident, which is what the file
    // will hold.
    EXPECT_EQ(extension->ParametresListe()->SetNumeroFamilleCumul(FNumero14), 14);
    EXPECT_EQ(extension->ParametresListe()->SetNumeroFamilleCourante(FNumero12), 12);
    extension->ParametresListe()->SetFamilleAvecCumul(true);
    extension->Enregistrer();
  }
  // The skip leaves the whole test, so the reading back further down is not checked either when
  // xmllint is missing.
  if (!test::CommandeDisponible("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  // Every column is written, the 25 of the list and one per family of users.
  EXPECT_EQ(XPath("count(//ParamsAffListeUtilisateurs/ListeColonnes/*)"), "27");
  EXPECT_EQ(XPath("string(/ROOT/ParamsAffListeUtilisateurs/@VERSION)"), "1");
  EXPECT_EQ(XPath("string(//ParamsAffListeUtilisateurs/DPI)"), "96");
  EXPECT_EQ(XPath("count(//ParamsAffListeUtilisateurs/ColonneTri)"), "1");
  // A single sort column is written, under the element spelling without the slash.
  EXPECT_EQ(XPath("string(//ParamsAffListeUtilisateurs/ColonneTri)"), "ColUtilisateurFamille12");
  EXPECT_EQ(XPath("string(//ListeColonnes/ColUtilisateurFamille12/Rang)"), "30");
  EXPECT_EQ(XPath("string(//ListeColonnes/ColUtilisateurFamille12/Largeur)"), "180");
  EXPECT_EQ(XPath("string(//ListeColonnes/ColUtilisateurEmail/Visibilite)"), "0");
  EXPECT_EQ(XPath("count(//ListeColonnes/ColUtilisateurFamille13)"), "0");
  EXPECT_EQ(XPath("string(//ParamsAffListeUtilisateurs/IdentFamilleUtiCumul)"), "14");
  EXPECT_EQ(XPath("string(//ParamsAffListeUtilisateurs/IdentFamilleUtiCourante)"), "12");
  // True is written as -1, not 1.
  EXPECT_EQ(XPath("string(//ParamsAffListeUtilisateurs/FamilleAvecCumul)"), "-1");
  // The children in the order readers of the file expect.
  EXPECT_EQ(XPath("name(//ParamsAffListeUtilisateurs/*[3])"), "ListeColonnes");
  // The 25 fixed columns come first, so the families start at position 26 and follow in the order
  // 12, 14.
  EXPECT_EQ(XPath("name(//ListeColonnes/*[26])"), "ColUtilisateurFamille12");
  EXPECT_EQ(XPath("name(//ListeColonnes/*[27])"), "ColUtilisateurFamille14");

  auto relue = Extension(96);
  relue->ChargerSiNecessaire();
  TImplPersistanceColonnes& colonnes = relue->ColonnesUtilisateurs().Colonnes();
  int32_t rang = 0;
  bool visible = true;
  EXPECT_TRUE(colonnes.GetRang(u"ColUtilisateurNom", rang));
  EXPECT_EQ(rang, 3);
  EXPECT_TRUE(colonnes.GetVisible(u"ColUtilisateurEmail", visible));
  EXPECT_FALSE(visible);
  EXPECT_EQ(Largeur(*relue, u"ColUtilisateurPrenom", 96), 123);
  EXPECT_EQ(Largeur(*relue, u"ColUtilisateurNom", 96), 100);  // never set: its default
  EXPECT_TRUE(colonnes.GetRang(kCleFamille12, rang));
  EXPECT_EQ(rang, 30);
  EXPECT_EQ(Largeur(*relue, kCleFamille12, 96), 180);
  // Family 14's width was never set, so this is the default of a family column, which is not the
  // 100 of the name column.
  EXPECT_EQ(Largeur(*relue, u"ColUtilisateurFamille/14", 96), 175);
  EXPECT_EQ(colonnes.GetTri(kCleFamille12), 1);
  // This column carries the sort when none is chosen; marking family 12 took it away.
  EXPECT_EQ(colonnes.GetTri(u"ColUtilisateurIdentifiantConnexion"), 0);
  EXPECT_EQ(relue->ParametresListe()->GetNumeroFamilleCumul(), FNumero14);
  EXPECT_EQ(relue->ParametresListe()->GetNumeroFamilleCourante(), FNumero12);
  EXPECT_TRUE(relue->ParametresListe()->GetFamilleAvecCumul());
}

TEST_F(ParametresAffichageTest, WidthsAreConvertedFromTheDpiTheyWereSavedAt) {
  struct Cas {
    int32_t DPIFichier, Largeur, DPIEcran, Attendu;
  };
  // The width becomes width × screen DPI / file DPI, with the fraction dropped: 150 × 96 / 144 =
  // 100, 100 × 120 / 96 = 125, and 99 × 144 / 96 = 148.5 gives 148. The third case has equal DPIs
  // and must not change.
  const Cas cas[] = {{144, 150, 96, 100}, {96, 100, 120, 125}, {120, 125, 120, 125}, {96, 99, 144, 148}};
  for (const Cas& c : cas) {
    EcrireFichier(
        UTF8Encode(Format(u"<ParamsAffListeUtilisateurs VERSION=\"1\"><DPI>%d</DPI><ListeColonnes>"
                          u"<ColUtilisateurNom><Largeur>%d</Largeur></ColUtilisateurNom>"
                          u"<ColUtilisateurFamille12><Largeur>%d</Largeur></ColUtilisateurFamille12>"
                          u"</ListeColonnes></ParamsAffListeUtilisateurs>",
                          {c.DPIFichier, c.Largeur, c.Largeur})));
    auto extension = Extension(c.DPIEcran);
    extension->ChargerSiNecessaire();
    EXPECT_EQ(Largeur(*extension, u"ColUtilisateurNom", c.DPIEcran), c.Attendu) << c.Largeur << " at " << c.DPIFichier;
    EXPECT_EQ(Largeur(*extension, kCleFamille12, c.DPIEcran), c.Attendu);
    // A column the file does not hold keeps no width; one it holds without a width has its default
    // at the screen's DPI.
    int32_t largeur = 0;
    EXPECT_FALSE(extension->ColonnesUtilisateurs().Colonnes().GetLargeur(u"ColUtilisateurPrenom", c.DPIEcran, largeur));
    // Saved again, the width is written at the screen's DPI, once converted.
    extension->Enregistrer();
    // Catches a width saved converted beside the old DPI. In the first case, 100 stored with 144
    // would be converted again and come back as 66.
    auto relue = Extension(c.DPIEcran);
    relue->ChargerSiNecessaire();
    EXPECT_EQ(Largeur(*relue, u"ColUtilisateurNom", c.DPIEcran), c.Attendu);
  }
}

TEST_F(ParametresAffichageTest, TheFirstSortColumnOfTheFileIsTheOneMarked) {
  struct Cas {
    std::string Tri;
    StringView Marquee;
  };
  // The first of two entries wins, and a family is recognised with or without the slash. With no
  // entry, or with a name that matches no column, the sort falls back to
  // ColUtilisateurIdentifiantConnexion.
  const Cas cas[] = {
      {"<ColonneTri>ColUtilisateurPrenom</ColonneTri><ColonneTri>ColUtilisateurNom</ColonneTri>",
       u"ColUtilisateurPrenom"},
      {"<ColonneTri>ColUtilisateurFamille/12</ColonneTri><ColonneTri>ColUtilisateurNom</ColonneTri>", kCleFamille12},
      {"<ColonneTri>ColUtilisateurFamille12</ColonneTri>", kCleFamille12},
      {"", u"ColUtilisateurIdentifiantConnexion"},
      {"<ColonneTri>Inconnue</ColonneTri>", u"ColUtilisateurIdentifiantConnexion"},
  };
  // Every key is checked in each case, so a second column left marked fails as surely as the wrong
  // one.
  const StringView cles[] = {u"ColUtilisateurPrenom", u"ColUtilisateurNom", u"ColUtilisateurIdentifiantConnexion",
                             kCleFamille12, u"ColUtilisateurFamille/14"};
  for (const Cas& c : cas) {
    EcrireFichier("<ParamsAffListeUtilisateurs VERSION=\"1\"><DPI>96</DPI>" + c.Tri +
                  "<ListeColonnes><ColUtilisateurPrenom/><ColUtilisateurNom/><ColUtilisateurIdentifiantConnexion/>"
                  "<ColUtilisateurFamille12/><ColUtilisateurFamille14/></ListeColonnes></ParamsAffListeUtilisateurs>");
    auto extension = Extension(96);
    extension->ChargerSiNecessaire();
    for (StringView cle : cles)
      EXPECT_EQ(extension->ColonnesUtilisateurs().Colonnes().GetTri(cle), cle == c.Marquee ? 1 : 0)
          << c.Tri << " / " << UTF8Encode(cle);
  }
}

TEST_F(ParametresAffichageTest, ValuesThatDoNotReadCountAsAbsentAndTheSettingsAreReadOnce) {
  struct Cas {
    const char* DPI;
    const char* Colonne;
  };
  // A DPI that is not a number, is zero or is negative makes the saved width unusable, even though
  // 150 itself reads well. The two cases at 96 damage one value of the column and check that the
  // other is still taken.
  const Cas cas[] = {
      {"abc", "<Largeur>150</Largeur>"},
      {"96", "<Largeur>x</Largeur><Visibilite>0</Visibilite>"},
      {"96", "<Visibilite>peut-être</Visibilite><Largeur>150</Largeur>"},
      {"0", "<Largeur>150</Largeur>"},
      {"-96", "<Largeur>150</Largeur>"},
  };
  for (const Cas& c : cas) {
    EcrireFichier(std::string("<ParamsAffListeUtilisateurs VERSION=\"1\"><DPI>") + c.DPI +
                  "</DPI><ListeColonnes><ColUtilisateurNom><Rang>un</Rang>" + c.Colonne +
                  "</ColUtilisateurNom></ListeColonnes><IdentFamilleUtiCumul>douze</IdentFamilleUtiCumul>"
                  "<FamilleAvecCumul>peut-être</FamilleAvecCumul></ParamsAffListeUtilisateurs>");
    auto extension = Extension(120);
    ASSERT_NO_THROW(extension->ChargerSiNecessaire()) << c.DPI << " " << c.Colonne;
    EXPECT_TRUE(extension->Charge());
    TImplPersistanceColonnes& colonnes = extension->ColonnesUtilisateurs().Colonnes();
    // True for the third case only, the one with both a readable width and a usable DPI: 150 × 120
    // / 96 = 187.5, kept as 187. The others get the default, 100 × 120 / 96 = 125.
    const bool largeurLue =
        std::string(c.Colonne).find("<Largeur>150") != std::string::npos && std::string(c.DPI) == "96";
    // The default width (100 at 96 DPI) at the screen's 120 DPI, unless the width read.
    EXPECT_EQ(Largeur(*extension, u"ColUtilisateurNom", 120), largeurLue ? 187 : 125) << c.DPI << " " << c.Colonne;
    // Starts at the opposite of what most cases expect, as the rank below starts at -1, so a
    // getter that returned true without writing its result would be caught.
    bool visible = false;
    EXPECT_TRUE(colonnes.GetVisible(u"ColUtilisateurNom", visible));
    EXPECT_EQ(visible, std::string(c.Colonne).find("<Visibilite>0") == std::string::npos);
    int32_t rang = -1;
    EXPECT_TRUE(colonnes.GetRang(u"ColUtilisateurNom", rang));
    EXPECT_EQ(rang, 0);
    EXPECT_EQ(extension->ParametresListe()->IdentFamilleUtiCumul(), 0);
    EXPECT_FALSE(extension->ParametresListe()->GetFamilleAvecCumul());

    // Read once: a second call does not read the file again.
    colonnes.SetLargeur(u"ColUtilisateurNom", 42, 120);
    extension->ChargerSiNecessaire();
    EXPECT_EQ(Largeur(*extension, u"ColUtilisateurNom", 120), 42);
  }
}

TEST_F(ParametresAffichageTest, TheBackupsSectionIsLeftAsItIsUntilItsColumnsAreKnown) {
  // The element name is spelled Sauvergardes throughout; the queries below match it letter for
  // letter.
  const std::string sauvegardes =
      "<ParamsAffListeSauvergardes VERSION=\"1\"><DPI>144</DPI><ListeColonnes><ColSA_1><Rang>4</Rang>"
      "<Largeur>90</Largeur></ColSA_1></ListeColonnes></ParamsAffListeSauvergardes>";
  EcrireFichier(sauvegardes);
  {
    auto extension = Extension(96);
    extension->ChargerSiNecessaire();
    // Saving without the backups columns adds the users section but must carry the other one over
    // untouched, still at 144 DPI and with its width of 90.
    extension->Enregistrer();
  }
  if (!test::CommandeDisponible("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  EXPECT_EQ(XPath("string(//ParamsAffListeSauvergardes/DPI)"), "144");
  EXPECT_EQ(XPath("string(//ParamsAffListeSauvergardes/ListeColonnes/ColSA_1/Largeur)"), "90");
  EXPECT_EQ(XPath("count(//ParamsAffListeUtilisateurs)"), "1");

  // Now the columns are supplied, so the same section is read, converted and later rewritten.
  auto extension = Extension(96, Ref<IColonnesListeSauvegardes>(Creer<TColonnesSauvegardesEssai>().get()));
  extension->ChargerSiNecessaire();
  TImplPersistanceColonnes& colonnes = extension->ColonnesSauvegardes().Colonnes();
  int32_t valeur = 0;
  EXPECT_TRUE(colonnes.GetRang(u"ColSA_1", valeur));
  EXPECT_EQ(valeur, 4);
  EXPECT_TRUE(colonnes.GetLargeur(u"ColSA_1", 96, valeur));
  // 90 × 96 / 144 = 60, which can't be mistaken for the column's default of 61.
  EXPECT_EQ(valeur, 60);
  EXPECT_EQ(colonnes.GetTri(u"ColSA_1"), 0);
  // A column missing from a list that the file does hold has no rank, rather than a default one.
  EXPECT_FALSE(colonnes.GetRang(u"ColSA_0", valeur));
  colonnes.SetLargeur(u"ColSA_2", 70, 96);
  extension->Enregistrer();
  EXPECT_EQ(XPath("count(//ParamsAffListeSauvergardes)"), "1");
  // All three columns are written, including ColSA_0, which was neither in the file nor set here.
  EXPECT_EQ(XPath("count(//ParamsAffListeSauvergardes/ListeColonnes/*)"), "3");
  EXPECT_EQ(XPath("count(//ParamsAffListeSauvergardes/ColonneTri)"), "0");
  // The DPI must change together with the widths: 60 beside the old 144 would be converted a
  // second time at the next reading.
  EXPECT_EQ(XPath("string(//ParamsAffListeSauvergardes/DPI)"), "96");
  EXPECT_EQ(XPath("string(//ColSA_1/Largeur)"), "60");
  EXPECT_EQ(XPath("string(//ColSA_2/Largeur)"), "70");
}

// Starts from a file with two users sections, only the first of which holds a width. After saving,
// the new width of 77 must be the one read, not the old 50 from a leftover section.
TEST_F(ParametresAffichageTest, ASectionWrittenTwiceIsReplacedWhole) {
  EcrireFichier(
      "<ParamsAffListeUtilisateurs><DPI>96</DPI><ListeColonnes><ColUtilisateurNom><Largeur>50</Largeur>"
      "</ColUtilisateurNom></ListeColonnes></ParamsAffListeUtilisateurs>"
      "<ParamsAffListeUtilisateurs><DPI>96</DPI></ParamsAffListeUtilisateurs>");
  {
    auto extension = Extension(96);
    extension->ChargerSiNecessaire();
    extension->ColonnesUtilisateurs().Colonnes().SetLargeur(u"ColUtilisateurNom", 77, 96);
    extension->Enregistrer();
  }
  auto relue = Extension(96);
  relue->ChargerSiNecessaire();
  EXPECT_EQ(Largeur(*relue, u"ColUtilisateurNom", 96), 77);
}

TEST_F(ParametresAffichageTest, FamilyChoicesNeedALoadedBaseAndTheExtensionBelongsToItsEntity) {
  TGestionASParametresAffichage* extension =
      TGestionASParametresAffichage::Creer(*FEntite, Ref<IGestionBaseUtilisateurs>(FBase.get()), nullptr);
  // The entity hands back the very object that Creer returned, so the test uses the raw pointer
  // without deleting it.
  EXPECT_EQ(FEntite->Get<TGestionASParametresAffichage>(), extension);
  // Without a parameter file, nothing is read or written.
  extension->ChargerSiNecessaire();
  extension->Enregistrer();
  EXPECT_TRUE(FDossier.Lire("console.xcfg").empty());

  TParametresListeUtilisateurs& parametres = *extension->ParametresListe();
  EXPECT_EQ(parametres.SetNumeroFamilleCumul(FNumero12), 12);
  // Only three families exist, so this number matches none, and the setter returns 0 instead of an
  // ident.
  EXPECT_EQ(parametres.SetNumeroFamilleCumul(FNumero14 + 100), 0);  // no such family
  parametres.SetNumeroFamilleCourante(FNumero14);
  // Without the base, numbers and idents can no longer be matched. The getter gives 0, and the
  // setter returns 0 without replacing the ident already chosen, which stays 14 rather than
  // becoming 12.
  FBase->LibererBase();
  EXPECT_EQ(parametres.GetNumeroFamilleCourante(), 0u);
  EXPECT_EQ(parametres.SetNumeroFamilleCourante(FNumero12), 0);
  EXPECT_EQ(parametres.IdentFamilleUtiCourante(), 14);  // kept for the next base

  // The reference taken above must not be used after this call, since the extension no longer has
  // a settings object.
  extension->LibererParametresListe();
  EXPECT_EQ(extension->ParametresListe(), nullptr);
}

}  // namespace
}  // namespace orv

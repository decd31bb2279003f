// The users list of the network controller over a generated users base of 100 users: its rows,
// groups and order, the page with its columns, grouping and context menu, the import buttons and
// shortcut, the deferred refresh that outlives its content, and the frame's message while the
// users base is not loaded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/PUSerialisationColonnes.h"
#include "foundation/text/ComparaisonLocale.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/essais/Reference.h"
#include "screens/tests/BaseUtilisateursEcransEssai.h"
#include "screens/tests/EcransEssai.h"
#include "screens/utilisateurs/ContenuAffUtilisateur.h"
#include "screens/utilisateurs/EcrListeUtilisateurs.h"
#include "screens/utilisateurs/FrameOV_Utilisateurs.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/I_Saisies.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/menus/KBPopupMenu.h"
#include "users/schema/TableUTI_FamilleBU.h"
#include "users/schema/TableUTI_RelationFamilleBU.h"
#include "users/schema/TableUTI_SousFamilleBU.h"
#include "users/stockage/tests/essai/BancBaseUTIEssai.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"
#include "users/stockage/tests/essai/GestionNetBaseNeutreEssai.h"

namespace orv {
namespace {

// The generated base, and the manager that hands it (or none, as before the download).
class TGestionBaseEssai : public test::TGestionNetBaseNeutreEssai {
public:
  // Base stays alive when Chargee is false, so a test can make the base disappear between two
  // calls without losing its data. The returned pointer is still owned by Base.
  TBaseXiUTI* GetBaseXiUTI() override { return Chargee ? Base.get() : nullptr; }

  // Declared before Base, whose initialiser takes this object: members are built in declaration
  // order, so swapping the two would hand Base an unbuilt reference.
  Ref<test::TChiffreurUTIEssai> Chiffreur = Creer<test::TChiffreurUTIEssai>();
  std::unique_ptr<test::TBaseXiUTIEssai> Base =
      CreerPossede<test::TBaseXiUTIEssai>(Ref<IFournisseurChiffreurs>(Chiffreur.get()));
  bool Chargee = true;
};

// Family 1 gets a second sub-family; user 5 is in both, user 6 in the second only.
struct BaseEssai {
  // The default initialisers of Gestion and SousFamilleB have already run when this body starts,
  // so it can fill the base straight away.
  BaseEssai() {
    test::RemplirBaseBancUTIEssai(Gestion->Base->FTables, test::GenererDonneesBancUTIEssai(100, 251),
                                  *Gestion->Chiffreur->ChiffreurNormal(false),
                                  *Gestion->Chiffreur->ChiffreurSensible(false));
    TypeSousFamilleBU s;
    s.Ident = 900;
    s.Nom = u"Atelier";
    s.NumeroFamille = 1;
    // The number returned by the base is kept, because the relations below and the tests need it
    // to designate the new sub-family.
    SousFamilleB = Gestion->Base->Ajouter(11, s);
    for (const auto& [utilisateur, sousFamille] : {std::pair{5u, 1u}, {5u, SousFamilleB}, {6u, SousFamilleB}}) {
      TypeRelationFamilleBU r;
      // Gives each relation its own identifier: user 5 in sub-family 1 gets 9000 + 50 + 1 = 9051,
      // and the other two are 10 apart for the same sub-family.
      r.Ident = 9000 + utilisateur * 10 + sousFamille;
      r.GenreElement = GFBU_Utilisateur;
      r.NumeroElement = utilisateur;
      r.NumeroFamille = 1;
      r.NumeroSousFamille = sousFamille;
      Gestion->Base->Ajouter(21, r);
    }
  }
  Ref<TGestionBaseEssai> Gestion = Creer<TGestionBaseEssai>();
  uint32_t SousFamilleB = 0;
  Ref<IGestionBaseUtilisateurs> Interface() const { return Ref<IGestionBaseUtilisateurs>(Gestion.get()); }
};

// Reads a column as the list would show it, from the first index row to the last. Rows of a closed
// group are not in the index and so do not come out. The caller must have brought the index up to
// date with ActualiserIndex, otherwise the texts reflect the previous state.
std::vector<String> Colonne(TTableAffUtilisateur& ATable, int32_t ACol) {
  std::vector<String> textes;
  for (int32_t ligne = 0; ligne < ATable.Table().NombreArticlesIndex(); ++ligne) {
    // A row position is not an article number: the sort and the open groups decide which article
    // stands at each row, hence this translation before any read.
    const uint32_t numero = ATable.NumeroArticleDeLigne(ligne);
    textes.push_back(ATable.GetTexteColonne(numero, *ATable.ContenuPourColonne(numero, ACol), ACol));
  }
  return textes;
}

TEST(TableUtilisateursBase, RowsOfEveryUserSortedOnTheirLogins) {
  BaseEssai b;
  TTableAffUtilisateur t(b.Interface(), nullptr, cColUtiLogin);
  t.Table().Interfaceur()->SetEtatTri(0x0101);
  // Ungrouped filling. The three calls go together before any reading by Colonne: fill the
  // articles, refresh the table, then rebuild the index that gives the row order.
  t.Remplir(false, 0, 0);
  t.Actualiser();
  t.Table().ActualiserIndex();
  const std::vector<String> logins = Colonne(t, cColUtiLogin);
  ASSERT_EQ(logins.size(), 100u);
  for (size_t i = 1; i < logins.size(); ++i) {
    // Compares keys without case, since a plain comparison of the strings would separate capitals
    // from small letters. Equality is accepted because two logins may share a key.
    EXPECT_LE(CleTriSansCasse(logins[i - 1]), CleTriSansCasse(logins[i]))
        << testing::PrintToString(logins[i - 1]) << " " << testing::PrintToString(logins[i]);
  }
  // Computed on demand: the password mark, the status order, the decrypted address.
  const uint32_t article = t.ArticleUtilisateur(5, 0);
  // The content is requested for the status column because the order is computed on demand;
  // reading it without naming the column could find it not yet computed.
  const TypeAffUtilisateur* u = t.ContenuPourColonne(article, cColUtiStatut);
  EXPECT_GE(u->OrdreFctUtilisateur, 1);
  const TypeSecretAuthentification& secret = u->Utilisateur.SecretAuthentification;
  // The expected text follows the state of the generated secret, so the test does not depend on
  // which case user 5 falls into: full dots for an initial password, hollow ones for a
  // personalised one, nothing otherwise.
  EXPECT_EQ(t.GetTexteColonne(article, *t.ContenuPourColonne(article, cColUtiMotDePasse), cColUtiMotDePasse),
            secret.EstUnMotDePasseInitial()        ? String(u"●●●●●")
            : secret.EstUnMotDePassePersonnalise() ? String(u"◌◌◌◌◌")
                                                   : String());
  // Without the base loaded the list empties.
  b.Gestion->Chargee = false;
  // The table already holds 100 articles here, so this checks that filling without a base removes
  // the old ones rather than leaving them in place.
  t.Remplir(false, 0, 0);
  EXPECT_EQ(t.Table().NombreArticles(), 0);
}

TEST(TableUtilisateursBase, GroupedAUserInTwoSubFamiliesTwiceAndTheOthersLastInBothDirections) {
  BaseEssai b;
  TTableAffUtilisateur t(b.Interface(), nullptr, cColUtiLogin);
  // The same table goes through both sort states, and the expected titles are identical for each:
  // changing the direction must not move the group without a sub-family from the last place.
  for (const uint16_t etat : {0x0101, 0x01FF}) {
    SCOPED_TRACE(etat);
    t.Table().Interfaceur()->SetEtatTri(etat);
    t.Remplir(true, 1, 1);
    t.Actualiser();
    t.Table().ActualiserIndex();
    // Groups closed: the group rows alone, "Sans rubrique" last.
    const std::vector<String> titres = Colonne(t, cColUtiLogin);
    ASSERT_EQ(titres.size(), 3u) << testing::PrintToString(titres);
    // The size of the generated group comes from the data, so it is read from the table. With n
    // users in it, only user 6 is added by the other group, which leaves 100 - (n + 1) = 99 - n
    // without a group. For n = 3 the titles count 2, 3 and 96: 101 in all, as user 5 counts twice.
    const size_t dansFamille1 = t.GetListeFils(t.ArticleRubrique(1), true).size();
    // User 5 is in both groups and already in the generated one; user 6 in the new one only.
    EXPECT_THAT(titres, testing::ElementsAre(
                            u"Atelier (2)", u"Sous-famille 01 (" + IntToStr(static_cast<int64_t>(dansFamille1)) + u")",
                            u"Sans rubrique (" + IntToStr(static_cast<int64_t>(99 - dansFamille1)) + u")"));
  }
  // One article per group the user belongs to, even while the groups are closed and these rows are
  // not displayed.
  EXPECT_EQ(t.ArticlesUtilisateur(5).size(), 2u);
  EXPECT_EQ(t.ArticlesUtilisateur(6).size(), 1u);
  // Opening a group shows its rows and is kept by the next rebuild.
  t.DeployerNumero(t.ArticleRubrique(b.SousFamilleB), true);
  t.Remplir(true, 1, 1);
  t.Actualiser();
  t.Table().ActualiserIndex();
  // Open groups are remembered by sub-family number, not by article number, which is what lets the
  // state be found again after the articles are refilled.
  EXPECT_TRUE(t.RubriquesDeployees().Contient(b.SousFamilleB));
  // Three group rows plus the two users of the opened group, 5 and 6.
  EXPECT_EQ(Colonne(t, cColUtiLogin).size(), 5u);
  // Ungrouped again: one row per user.
  t.Remplir(false, 1, 1);
  t.Actualiser();
  t.Table().ActualiserIndex();
  // User 5 is back to a single row, otherwise there would be 101.
  EXPECT_EQ(Colonne(t, cColUtiLogin).size(), 100u);
}

// The import manager of the tests: records its calls.
class TImportEssai : public TObjetInterfacable, public IGestionImportUtilisateurs {
  ORV_CLASSE(TImportEssai, TObjetInterfacable, IGestionImportUtilisateurs)
public:
  TImportEssai() : TObjetInterfacable(true) {}
  // The text recorded also tells whether a view to refresh was passed, so a test comparing with
  // "LDAP" fails if the page forgets to give itself.
  void ImporterLDAP(const Ref<IActualisable>& AVue) override { Appels.push_back(AVue ? "LDAP" : "LDAP sans vue"); }
  // Builds one text from both arguments: a view and the clipboard give "Texte presse-papiers", no
  // view and no clipboard give "Texte sans vue".
  void ImporterTexte(const Ref<IActualisable>& AVue, bool APressePapiers) override {
    Appels.push_back(std::string(AVue ? "Texte" : "Texte sans vue") + (APressePapiers ? " presse-papiers" : ""));
  }
  std::vector<std::string> Appels;
};

class ListeUtilisateurs : public test::EcransEssai {
protected:
  // Can be called several times in one test: the new form replaces the previous one, and Page then
  // designates the new page. References taken from the former page must not be used afterwards.
  void Montrer(Ref<IGestionImportUtilisateurs> AImport = nullptr, Ref<IPersistanceColonnes> APersistance = nullptr) {
    Forme = std::make_unique<TForm>(nullptr);
    Forme->SetBounds(0, 0, 1000, 560);
    Page = &Creer<TFicheListeUtilisateurs>(*Forme, B.Interface(), Ref<IGestionParamsAffListeUtilisateurs>(&Parametres),
                                           0, nullptr, AImport, APersistance);
    Page->SetParent(Forme.get());
    Forme->Show();
    // The refresh comes after the form is shown, and pending events are processed before
    // returning, so the tests read a settled screen.
    Page->Actualiser();
    TraiterEvenements();
  }
  // The users frame of the controller's pages in AForme, shown.
  TFicheOVUtilisateurs& MontrerFrame(TForm& AForme, int32_t ALargeur, int32_t AHauteur) {
    AForme.SetBounds(0, 0, ALargeur, AHauteur);
    auto& frame =
        Creer<TFicheOVUtilisateurs>(AForme, B.Interface(), nullptr, nullptr, kPagesControleur, 0, nullptr, nullptr);
    frame.SetParent(&AForme);
    frame.CreerPages(kPagesControleur, nullptr);
    AForme.Show();
    TraiterEvenements();
    return frame;
  }
  ~ListeUtilisateurs() override {
    // The form goes first, while the base, the parameters and the rights extension it may use
    // still exist. The extension dictionary is shared by the whole process, so rights left in it
    // would reach the following tests.
    Forme.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IDroitGestionSecuriteUTI::IID);
  }

  // Order matters: Parametres is built from B, and the reverse destruction order keeps both alive
  // longer than the form.
  BaseEssai B;
  TParametresListeUtilisateurs Parametres{B.Interface()};
  std::unique_ptr<TForm> Forme;
  TFicheListeUtilisateurs* Page = nullptr;
};

TEST_F(ListeUtilisateurs, ShowsEveryUserWithItsColumnsAndWithoutImportButtonsWhenThereIsNoImport) {
  Montrer();
  TListeSelec& liste = *Page->Liste();
  EXPECT_EQ(liste.NombreLignes(), 100);
  // 25 fixed columns, then one per family of users (30 in the generated base), width 200.
  ASSERT_EQ(liste.Colonnes().size(), 55u);
  // The prefix is 22 characters long, slash included; what follows is the identifier of the
  // family, as in "ColUtilisateurFamille/777".
  EXPECT_EQ(liste.GetNomColonne(25).substr(0, 22), u"ColUtilisateurFamille/");
  EXPECT_EQ(liste.GetLargeurDemandee(25), 200);
  EXPECT_EQ(Page->PanelTitre->Caption(), u"Utilisateurs Orvalis");
  EXPECT_FALSE(Page->CBOrdonnerRubriques->Visible());
  EXPECT_FALSE(Page->BtnImporter->Visible());
  EXPECT_FALSE(Page->BtnImportAscii->Visible());
  EXPECT_FALSE(Page->PanelRecupererUtilisateurs->Visible());
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*Forme), "ecran-utilisateurs"));
}

TEST_F(ListeUtilisateurs, AFamilyAddedAddsItsColumnAtTheNextRefreshAndTheOtherWidthsStay) {
  TPUSerialisationColonnes disposition;
  Montrer(nullptr, disposition.Persistance());
  TListeSelec& liste = *Page->Liste();
  liste.Grille().SetLargeurColonne(u"ColUtilisateurNom", 150);
  // Brings the width set on the grid back into the list before the refresh that changes the set of
  // columns.
  liste.RelireColonnesGrille(true);
  TypeFamilleBU famille;
  famille.Ident = 777;
  famille.Nom = u"Zone";
  // Only families that apply to users have a column, so without this kind the added family would
  // not raise the count to 56.
  famille.GenresFamilles.Inclure(GFBU_Utilisateur);
  B.Gestion->Base->Ajouter(2, famille);
  Page->Actualiser();
  ASSERT_EQ(liste.Colonnes().size(), 56u);
  // Searched by name because the place of the new column among the families is not fixed here; it
  // only has to come after the 25 fixed ones.
  const int32_t nouvelle = liste.GetColonneDeNom(u"ColUtilisateurFamille/777");
  ASSERT_GE(nouvelle, 25);
  EXPECT_EQ(liste.GetLargeurDemandee(nouvelle), 200);
  EXPECT_EQ(liste.GetLargeurColonne(cColUtiNom), 150);
}

TEST_F(ListeUtilisateurs, TheGroupingButtonShowsTheTitleTheComboAndTheGroups) {
  // Chosen before the page is created, so that the button groups on family 1, the one with the two
  // known sub-families.
  Parametres.SetNumeroFamilleCumul(1);
  Montrer();
  TKBFlatBoutonImage& bouton = Page->Liste()->ListeChoix().GetBoutonInterne(bCumulEnListe);
  ASSERT_TRUE(bouton.Enabled());
  bouton.Click();
  TraiterEvenements();
  EXPECT_TRUE(Page->EtatRegroupement());
  EXPECT_TRUE(Parametres.GetFamilleAvecCumul());
  EXPECT_EQ(Page->PanelTitre->Caption(), u"Utilisateurs Orvalis ordonnés par");
  EXPECT_TRUE(Page->CBOrdonnerRubriques->Visible());
  EXPECT_EQ(Page->CBOrdonnerRubriques->Items().Count(), 30);
  TTableAffUtilisateur& t = Page->Contenu()->GetTableAff();
  t.DeployerNumero(t.ArticleRubrique(B.SousFamilleB), true);
  Page->Liste()->Actualiser(true);
  TraiterEvenements();
  // Three group rows and the two users of the opened sub-family.
  EXPECT_EQ(Page->Liste()->NombreLignes(), 5);
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*Forme), "ecran-utilisateurs-groupes"));
}

TEST_F(ListeUtilisateurs, TheContextMenuHasItsItemsInOrderAndGreysThePasswordOnesWithoutRights) {
  for (const bool droits : {false, true}) {
    SCOPED_TRACE(droits);
    // The extension of the previous round is removed before the new one is added, and the page is
    // created after that, so each round sees only its own rights.
    TSingletonDictionnaireExtensions::SupprimerExtension(IDroitGestionSecuriteUTI::IID);
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IDroitGestionSecuriteUTI::IID},
        Ref<IInterface>(Creer<test::TDroitsSecuriteUTIEssai>(0, droits, droits)->CommeIInterface()));
    Montrer();
    Page->Liste()->SetLignesSelectionnees({0, 1});
    // The handler is called directly, which prepares the menu for the two selected rows without
    // opening a popup window.
    Page->SurMenuPopupListe(*Page->MenuListe);
    TMenuItem& racine = Page->MenuListe->Items();
    ASSERT_EQ(racine.Count(), 2);
    TMenuItem& modifier = *racine.Items(0);
    EXPECT_EQ(racine.Items(1)->Caption(), u"Supprimer la sélection");
    std::vector<String> textes;
    for (int i = 0; i < modifier.Count(); ++i) textes.push_back(modifier.Items(i)->Caption());
    EXPECT_THAT(textes, testing::ElementsAre(u"Familles", u"Code postal", u"Ville", u"Etat/Province/Région", u"Pays",
                                             u"Indicatif téléphonique", u"Statut de l'utilisateur...",
                                             u"Réinitialiser le mot de passe...", u"Mot de passe...",
                                             u"Forcer le changement de mot de passe", u"Générer un nouveau code PIN",
                                             u"Effacer les identifiants CAS", u"Effacer les identifiants Ws-Federation",
                                             u"Effacer les identifiants SAML"));
    EXPECT_EQ(modifier.Items(0)->Items(0)->Caption(), u"Toutes les familles...");
    // The entry for all the families, then one for each of the 30 generated families.
    EXPECT_EQ(modifier.Items(0)->Count(), 31);
    EXPECT_EQ(modifier.Items(5)->Items(0)->Caption(), u"Fixe...");
    EXPECT_EQ(modifier.Items(5)->Items(1)->Caption(), u"Portable...");
    // Positions 7 and 8 are the reset and the entry of the password. The status item at 6 stays
    // enabled in both rounds, which shows that the rights do not grey the whole menu.
    EXPECT_EQ(modifier.Items(7)->Enabled(), droits);
    EXPECT_EQ(modifier.Items(8)->Enabled(), droits);
    EXPECT_TRUE(modifier.Items(6)->Enabled());
  }
}

TEST_F(ListeUtilisateurs, TheImportButtonsAndCtrlVGoToTheImportManager) {
  // The test keeps its own reference to read the recorded calls after the page has used the
  // manager.
  const Ref<TImportEssai> import = Creer<TImportEssai>();
  Montrer(Ref<IGestionImportUtilisateurs>(import.get()));
  EXPECT_TRUE(Page->BtnImporter->Visible());
  EXPECT_EQ(Page->BtnImportAscii->Caption(), u"Import texte");
  // In VCL a shortcut is a key code plus modifier flags: 16384 for Ctrl plus 86 for V gives 16470.
  EXPECT_EQ(Page->ActionImportClipBoard->ShortCut(), 16470);
  Page->BtnImporter->Click();
  Page->BtnImportAscii->Click();
  // The enabled state is computed by the update of the action, so it must be run before the state
  // is read, here and again after the form is hidden.
  Page->ActionImportClipBoard->Update();
  ASSERT_TRUE(Page->ActionImportClipBoard->Enabled());
  Page->ActionImportClipBoard->Execute();
  EXPECT_THAT(import->Appels, testing::ElementsAre("LDAP", "Texte", "Texte presse-papiers"));
  // Hidden, the page takes no shortcut.
  Forme->Hide();
  Page->ActionImportClipBoard->Update();
  EXPECT_FALSE(Page->ActionImportClipBoard->Enabled());
}

TEST(ActualisationDiffereeUtilisateurs, AQueuedRefreshOfAContentGoneDoesNothing) {
  BaseEssai b;
  int32_t actualisations = 0;
  auto contenu = std::make_unique<TContenuAffUtilisateur>(
      std::make_unique<TTableAffUtilisateur>(b.Interface(), nullptr, cColUtiLogin), b.Interface(), nullptr, 0,
      [&actualisations] { ++actualisations; });
  // This reference keeps the queued treatment alive after the content is destroyed, as a queue
  // would.
  const Ref<TTraitementDiffereActualiserListe> traitement = contenu->TraitementActualisation();
  EXPECT_TRUE(traitement->Executer());
  EXPECT_EQ(actualisations, 1);
  contenu.reset();
  // Still returns true, so a treatment whose content is gone counts as done and not as failed;
  // only the counter shows that the refresh was not called.
  EXPECT_TRUE(traitement->Executer());
  EXPECT_EQ(actualisations, 1);
}

TEST_F(ListeUtilisateurs, TheFrameShowsOnlyItsMessageWhileTheBaseIsNotLoaded) {
  // Set before the frame is created, so that its very first display already finds no base.
  B.Gestion->Chargee = false;
  auto forme = std::make_unique<TForm>(nullptr);
  TFicheOVUtilisateurs& frame = MontrerFrame(*forme, 700, 300);
  EXPECT_FALSE(frame.PageControlUtilisateurs->Visible());
  EXPECT_EQ(frame.LblMessage->Caption(), u"Vous devez être connecté au contrôleur pour accéder à ces informations.");
  // Alone, centred in the whole frame.
  EXPECT_EQ(frame.LblMessage->Align(), alClient);
  EXPECT_EQ(frame.LblMessage->Alignment(), taCenter);
  EXPECT_EQ(frame.LblMessage->Layout(), tlCenter);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST_F(ListeUtilisateurs, TheFrameRefreshesItsListPageExceptWhileAnInputIsInProgress) {
  auto forme = std::make_unique<TForm>(nullptr);
  TFicheOVUtilisateurs& frame = MontrerFrame(*forme, 900, 500);
  ASSERT_TRUE(frame.PageControlUtilisateurs->Visible());
  EXPECT_EQ(frame.PageControlUtilisateurs->ActivePage(), frame.TabSheets[PFU_Liste]);
  // Without makers for them, the profiles and assignments pages have no tab.
  EXPECT_TRUE(frame.TabSheets[PFU_Liste]->TabVisible());
  EXPECT_FALSE(frame.TabSheets[PFU_Profils]->TabVisible());
  EXPECT_FALSE(frame.TabSheets[PFU_Affectations]->TabVisible());
  // The same list object is read before and after the refreshes, so the row counts below compare
  // its successive contents.
  TListeSelec& liste = *frame.FicheListe()->Liste();
  ASSERT_EQ(liste.NombreLignes(), 100);
  TypeUtilisateur nouveau;
  nouveau.Ident = 5000;
  nouveau.Nom = u"Nouvel";
  // Written directly into the base, without notifying the screen: the list keeps its 100 rows
  // until a refresh reads the base again.
  B.Gestion->Base->Ajouter(14, nouveau);
  // The question is global to the process. It is put back to null right after the refresh, both
  // for the second refresh below and so that later tests do not seem to have an input in progress.
  TSingletonGestionSaisies::DefinirQuestionEnSaisie([] { return true; });
  frame.ActualiserPageActive();
  TSingletonGestionSaisies::DefinirQuestionEnSaisie(nullptr);
  EXPECT_EQ(liste.NombreLignes(), 100);
  frame.ActualiserPageActive();
  // The refresh refused during the input did not happen by itself afterwards in this test; it
  // takes this new call to show the added user.
  EXPECT_EQ(liste.NombreLignes(), 101);
}

}  // namespace
}  // namespace orv

// The page of the users' assignments to the usage profiles, over a small base of plannings whose
// assignments and models services are answered by the fake network controller, run as its own
// process: the plannings offered and the buttons, the removals (the connected administrator never
// removes himself from his planning), the moves by drag and drop, the users' choice opened from a
// profile's header, and the models saved, applied and deleted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "lists/essais/BasePlanningsEssai.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/KBSelec.h"
#include "lists/selection/ListeSelec.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Reference.h"
#include "screens/tests/EcransEssai.h"
#include "screens/tests/FauxControleurEssai.h"
#include "screens/utilisateurs/ContenuOV_AffectationsUtilisateurs.h"
#include "screens/utilisateurs/ContenuSelecModeleUtilisateur.h"
#include "screens/utilisateurs/FicheListesAffectationUtilisateurs.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/TournerBoucle.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/FicheTexteSkin.h"
#include "ui/forms/KBDragControlKerbel.h"
#include "users/connexion/DroitsUTI.h"
#include "users/schema/TableUTI_ModeleAffectationUtilisateur.h"
#include "users/schema/TableUTI_ModeleServeurDonnees.h"

namespace orv {
namespace {

constexpr StringView kSeDesaffecterEssai =
    u"Un administrateur ne peut pas se désaffecter du planning sur lequel il est connecté.";

class AffectationsUtilisateurs : public test::EcransEssai {
protected:
  AffectationsUtilisateurs() {
    // A potential administrator and a plain user in the consultation profile of "Lycée Nord", and
    // the reserved user, which the page never shows.
    Potentiel = B.AjouterUtilisateur(u"BERNARD", u"luc.bernard", {FU_UtilisateurBase, FU_AdminBasePotentiel});
    B.Affecter(Potentiel, B.Nord, B.GroupeConsult);
    B.Affecter(B.Reserve, B.Nord, B.GroupeConsult);
    Forme.SetBounds(0, 0, 760, 420);
  }
  ~AffectationsUtilisateurs() override {
    if (Fiche != nullptr) Liberer(Fiche);
    Controleur.reset();
  }

  // The user connected, with his right to manage the plannings as the console's session gives it.
  void Connecter(uint32_t AUtilisateur) {
    B.Connecter(AUtilisateur);
    auto* qui = dynamic_cast<TQuiUTI*>(B.Session->Session->GetQui());
    B.Session->Session->AjouterExtension(
        IDroitGestionServeur::IID,
        Ref<IInterface>(Creer<TDroitGestionServeurAdministratifOV>(Ref<IGestionBaseUtilisateurs>(B.Gestion.get()), qui)
                            ->CommeIInterface()));
  }
  void DemarrerControleur(std::vector<std::string> AOptions = {}) {
    AOptions.insert(AOptions.begin(), {"--affectations", "1", "--serveurs-donnees", "1"});
    Controleur = std::make_unique<test::TFauxControleurEssai>(FDossier.Chemin(), u"\\\\.\\pipe\\Kerbel\\Essai\\Affect",
                                                              *B.Base, AOptions);
    ASSERT_TRUE(Controleur->Pret());
  }
  // The page for APlanning (0: chosen on the left), shown.
  TFicheListesAffectationUtilisateurs& Ouvrir(uint32_t APlanning) {
    Fiche = &Creer<TFicheListesAffectationUtilisateurs>(Forme, Ref<IGestionBaseUtilisateurs>(B.Gestion.get()),
                                                        Information, APlanning);
    Fiche->SetParent(&Forme);
    Fiche->SetAlign(alClient);
    Forme.Show();
    TraiterEvenements();
    return *Fiche;
  }
  TContenuOV_AffectationsUtilisateurs& Contenu() const { return *Fiche->ContenuAffectations(); }
  void Selectionner(std::initializer_list<uint32_t> AUtilisateurs) {
    TypeLignesSelec lignes;
    for (const uint32_t utilisateur : AUtilisateurs) {
      const uint32_t profil = B.Base->GetTable<TXiAffectationUtilisateur>()->GroupeDeUtilisateur(utilisateur, B.Nord);
      lignes.push_back(Contenu().LigneUtilisateur(profil, utilisateur));
    }
    Fiche->ListeAffectations->SetLignesSelectionnees(lignes);
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> textes;
    for (const auto& appel : FMessages->Appels()) textes.push_back(UTF8Encode(appel.Titre + u"|" + appel.Texte));
    return textes;
  }
  std::string Affectation(uint32_t AUtilisateur) {
    return std::to_string(B.Base->GetTable<TXiAffectationUtilisateur>()->NumeroAffectation(B.Nord, AUtilisateur));
  }
  uint32_t AjouterModele(StringView ANom, std::initializer_list<std::pair<uint32_t, uint32_t>> AAffectations) {
    TypeModeleServeurDonnees modele;
    modele.Ident = ++B.Ident;
    modele.NomModeleServeurDonnees = String(ANom);
    const uint32_t numero = B.Base->GetTable<TXiModeleServeurDonnees>()->AjouterArticle(&modele);
    for (const auto& [profil, utilisateur] : AAffectations) {
      TypeModeleAffectationUtilisateur ligne;
      ligne.Ident = ++B.Ident;
      ligne.NumeroModeleServeurDonnees = numero;
      ligne.NumeroGroupeUtilisateurs = profil;
      ligne.NumeroUtilisateur = utilisateur;
      B.Base->GetTable<TXiModeleAffectationUtilisateur>()->AjouterArticle(&ligne);
    }
    return numero;
  }

  test::DossierTemporaire FDossier;
  test::TBasePlanningsEssai B;
  uint32_t Potentiel = 0;
  Ref<IInformationApplication> Information =
      Creer<test::TInformationApplicationEssai>(true, TypeVersion{2026, 4, 6}, PKB_OV, GAI_AdminControleur);
  std::unique_ptr<test::TFauxControleurEssai> Controleur;
  TForm Forme{nullptr};
  TFicheListesAffectationUtilisateurs* Fiche = nullptr;  // owned by the form
};

// In the controller's tab: the plannings the super-administrator administers, the page's title and
// buttons after the choice on the left, the rows of one planning (the reserved user left out).
TEST_F(AffectationsUtilisateurs, ThePlanningsChosenOnTheLeftDecideWhatTheRightShows) {
  Connecter(B.Super);
  TFicheListesAffectationUtilisateurs& fiche = Ouvrir(0);
  ASSERT_NE(fiche.ContenuPlannings(), nullptr);
  EXPECT_TRUE(fiche.PanelGauche->Visible());
  EXPECT_EQ(fiche.ListePlannings->NombreLignes(), 5);
  EXPECT_EQ(fiche.PanelDroit->Caption(), u"Sélectionnez un planning");
  EXPECT_FALSE(fiche.ibtnAppliquerModele->Enabled());

  fiche.ListePlannings->SetLignesSelectionnees({0, 2});
  fiche.ActualiserAffectations();
  EXPECT_EQ(fiche.PanelDroit->Caption(), u"Sélectionnez un planning");
  EXPECT_FALSE(fiche.ListeAffectations->Visible());
  EXPECT_TRUE(fiche.ibtnAppliquerModele->Enabled());
  EXPECT_FALSE(fiche.ibtnCreerModele->Enabled());

  // One planning chosen with the mouse.
  TKerbelListe& grille = fiche.ListePlannings->Grille();
  const TRect cellule = grille.CellRect(0, 1, false);
  SimulerClic(grille, TPoint{(cellule.Left + cellule.Right) / 2, (cellule.Top + cellule.Bottom) / 2});
  TraiterEvenements();
  fiche.Actualiser();
  TraiterEvenements();
  EXPECT_TRUE(fiche.ListeAffectations->Visible());
  EXPECT_TRUE(fiche.ibtnCreerModele->Enabled());
  EXPECT_EQ(fiche.PanelTitreUtilisateurs->Caption(), u" Lycée Nord : Affectation des utilisateurs dans les profils");
  std::vector<std::string> lignes;
  for (int32_t ligne = 0; ligne < fiche.ListeAffectations->NombreLignes(); ++ligne)
    lignes.push_back(UTF8Encode(Contenu().GetTexteCellule(*fiche.ListeAffectations, 0, ligne)));
  // Users in the order of their names.
  EXPECT_EQ(lignes, (std::vector<std::string>{"Administrateurs", "paul.martin", "claire", "Consultation", "luc.bernard",
                                              "anne.leger"}));
  EXPECT_TRUE(Contenu().Modification());
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(Forme), "affectations"));

  // An administrator is offered only the plannings where he is in an administration profile.
  Liberer(Fiche);
  Fiche = nullptr;
  Connecter(B.Admin);
  EXPECT_EQ(Ouvrir(0).ListePlannings->NombreLignes(), 2);
}

// In a data server's tab, as the administrator connected to it: removing himself is refused; with
// two others only they reach the controller, after a question that starts with the refusal.
TEST_F(AffectationsUtilisateurs, TheConnectedAdministratorNeverRemovesHimselfFromHisPlanning) {
  ASSERT_NO_FATAL_FAILURE(DemarrerControleur());
  Connecter(B.Admin);
  TFicheListesAffectationUtilisateurs& fiche = Ouvrir(B.Nord);
  EXPECT_FALSE(fiche.PanelGauche->Visible());
  EXPECT_EQ(fiche.PanelTitreUtilisateurs->Caption(), u" Affectation des utilisateurs dans les profils");
  TKerbelListe& grille = fiche.ListeAffectations->Grille();

  Selectionner({B.Admin});
  grille.SetFocus();
  SimulerTouche(VK_DELETE);
  TraiterEvenements();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Suppression impossible !|" + UTF8Encode(kSeDesaffecterEssai)}));

  Selectionner({B.Admin, B.Claire, B.Simple});
  FMessages->Repondre({mrYes});
  const std::string claire = Affectation(B.Claire), simple = Affectation(B.Simple);
  grille.SetFocus();
  SimulerTouche(VK_DELETE);
  TraiterEvenements();
  ASSERT_EQ(FMessages->Appels().size(), 2u);
  EXPECT_EQ(FMessages->Appels()[1].Texte,
            String(kSeDesaffecterEssai) + u"\r\n\r\nConfirmez-vous le retrait des utilisateurs de leur profil ?");
  EXPECT_EQ(Controleur->Appels("aff"), (std::vector<std::string>{"SupprimerTableau " + claire + "," + simple}));
}

// Moves by drag and drop: a super-administrator never goes into a profile that is not an
// administration one; of two users dropped on "Administrateurs" the one who may not be an
// administrator is refused with the reason, the other reaches the controller.
TEST_F(AffectationsUtilisateurs, ADropOnAProfileFollowsTheAdministratorRules) {
  ASSERT_NO_FATAL_FAILURE(DemarrerControleur());
  B.Affecter(B.Super, B.Nord, B.GroupeAdmin);
  Connecter(B.Super);
  TFicheListesAffectationUtilisateurs& fiche = Ouvrir(B.Nord);
  TListeSelec& liste = *fiche.ListeAffectations;
  const auto coord = [&](int32_t ALigne) { return liste.GetCoordGrille({0, ALigne}); };
  const int32_t super = Contenu().LigneUtilisateur(B.GroupeAdmin, B.Super);
  const int32_t consultation = Contenu().LigneProfil(B.GroupeConsult);
  const int32_t administrateurs = Contenu().LigneProfil(B.GroupeAdmin);

  liste.SetLignesSelectionnees({super});
  ASSERT_TRUE(liste.ListeChoixDragCreate(coord(super), 0));
  TDragControlKerbel glisser(liste.Grille(), dlaAucun);
  liste.ListeChoixDragInfos(glisser, dsDragMove, coord(super), coord(consultation));
  EXPECT_FALSE(glisser.AcceptDrag());
  EXPECT_EQ(glisser.Hint, u"Changer de profil");
  liste.ListeChoixOnDropInfos(&glisser, dtiExchangePos, coord(super), coord(consultation));
  EXPECT_TRUE(Controleur->Appels("aff").empty());

  Selectionner({Potentiel, B.Simple});
  const int32_t potentiel = Contenu().LigneUtilisateur(B.GroupeConsult, Potentiel);
  liste.ListeChoixDragInfos(glisser, dsDragMove, coord(potentiel), coord(administrateurs));
  EXPECT_TRUE(glisser.AcceptDrag());
  EXPECT_EQ(glisser.OverlayLine, TDragControlKerbel::dlpTop);
  liste.ListeChoixOnDropInfos(&glisser, dtiExchangePos, coord(potentiel), coord(administrateurs));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Affectation impossible !|\r\nUn utilisateur doit être désigné comme "
                                                  "administrateur (cf liste des utilisateurs) pour appartenir au "
                                                  "profil d'utilisation \"Administration\""}));
  EXPECT_EQ(Controleur->Appels("aff"),
            (std::vector<std::string>{"AffecterUtilisateurAuGroupe " + std::to_string(B.Nord) + " " +
                                      std::to_string(Potentiel) + " " + std::to_string(B.GroupeAdmin)}));
}

// A click on a profile's header, right of its text's start, opens the choice of its users; on the
// expanding arrow it does not.
TEST_F(AffectationsUtilisateurs, AClickOnAProfileHeaderOpensTheChoiceOfItsUsers) {
  Connecter(B.Super);
  TFicheListesAffectationUtilisateurs& fiche = Ouvrir(B.Nord);
  TKerbelListe& grille = fiche.ListeAffectations->Grille();
  const TRect entete = grille.CellRect(0, fiche.ListeAffectations->GetCoordGrille({0, 0}).Y, false);
  String titre;
  test::QuandModale([&](TCustomForm& AFiche) {
    titre = AFiche.Caption();
    AFiche.SetModalResult(mrCancel);
  });
  SimulerClic(grille, TPoint{entete.Left + 2, (entete.Top + entete.Bottom) / 2});
  TraiterEvenements();
  EXPECT_TRUE(titre.empty()) << "a click on the arrow opened " << UTF8Encode(titre);
  SimulerClic(grille, TPoint{entete.Left + 120, (entete.Top + entete.Bottom) / 2});
  TraiterEvenements();
  EXPECT_EQ(titre, u"Utilisateurs");
}

// Models: saved under a name the controller refuses, applied after the question, and deleted two at
// once after one question, stopping at the one the controller refuses.
TEST_F(AffectationsUtilisateurs, ModelsAreSavedAppliedAndDeletedThroughTheController) {
  const uint32_t rentree = AjouterModele(u"Rentrée", {{B.GroupeAdmin, B.Admin}, {B.GroupeConsult, B.Simple}});
  const uint32_t examens = AjouterModele(u"Examens", {});
  AjouterModele(u"Vacances", {});
  ASSERT_NO_FATAL_FAILURE(DemarrerControleur(
      {"--refuser-aff", "CreerDepuisServeurDonneesEtNom", "--refuser-modeles", std::to_string(examens)}));
  Connecter(B.Super);
  TFicheListesAffectationUtilisateurs& fiche = Ouvrir(B.Nord);

  test::QuandModale([](TCustomForm& AFiche) {
    auto& saisie = dynamic_cast<TFicheTexteSkin&>(AFiche);
    EXPECT_EQ(saisie.EditTexte->Text(), u"Modèle Lycée Nord");
    saisie.SetModalResult(mrOk);
  });
  fiche.ibtnCreerModele->Click();
  TraiterEvenements();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Création impossible !|Un modèle de ce nom existe déjà"}));
  EXPECT_EQ(Controleur->Appels("aff"), (std::vector<std::string>{"CreerDepuisServeurDonneesEtNom " +
                                                                 std::to_string(B.Nord) + " Modèle Lycée Nord"}));

  // The models' tree: each model (collapsed), its profiles, their users by name; only a model is chosen.
  std::vector<std::string> arbre;
  test::QuandModale([&](TCustomForm& AFiche) {
    auto& choix = dynamic_cast<TKBSelec&>(AFiche);
    TListeSelec& liste = choix.Liste();
    auto& modeles = dynamic_cast<TContenuSelecModeleUtilisateur&>(*liste.Contenu());
    for (const uint32_t numero : modeles.GetTable().Table().GetNumeros())
      arbre.push_back(UTF8Encode(modeles.GetTexteChamp(numero, *modeles.GetTable().Table().Contenu(numero), 0)));
    EXPECT_EQ(liste.NombreLignes(), 3);
    liste.SetLignesSelectionnees({0});
    choix.Fermer(mrOk);
  });
  FMessages->Repondre({mrYes});
  fiche.ibtnAppliquerModele->Click();
  TraiterEvenements();
  EXPECT_EQ(arbre, (std::vector<std::string>{"Rentrée", "Administrateurs", "MARTIN", "Consultation", "LEGER", "Examens",
                                             "Vacances"}));
  ASSERT_EQ(FMessages->Appels().size(), 2u);
  EXPECT_EQ(FMessages->Appels()[1].Texte,
            u"Les affectations existantes seront remplacées par les affectations du "
            u"modèle. Confirmez-vous cette modification ?");
  EXPECT_EQ(Controleur->Appels("sd"),
            (std::vector<std::string>{"AppliquerUnModele " + std::to_string(B.Nord) + " " + std::to_string(rentree)}));

  TForm forme(nullptr);
  forme.SetBounds(0, 0, 320, 300);
  auto* liste = new TListeSelec(&forme);
  liste->SetParent(&forme);
  liste->SetAlign(alClient);
  liste->SetColonnes({0}, {300}, {}, {});
  liste->SetNombreLignesFixes(1);
  TContenuSelecModeleUtilisateur modeles(*B.Base);
  liste->SetContenu(&modeles, {cSelecAvecMultiSelection, cSelecSupprPoubelle});
  forme.Show();
  TraiterEvenements();
  FMessages->Repondre({mrYes});
  const size_t avant = FMessages->Appels().size();
  // "Examens" (refused) comes before "Vacances": the deletion stops there.
  liste->SetLignesSelectionnees({0, 1, 2});
  liste->BoutonPoubelleClick();
  TraiterEvenements();
  ASSERT_EQ(FMessages->Appels().size(), avant + 2);
  EXPECT_EQ(FMessages->Appels()[avant].Texte, u"Confirmez vous la suppression de ce modèle ?");
  EXPECT_EQ(FMessages->Appels()[avant + 1].Titre, u"Une erreur est survenue lors de la suppression de ce modèle");
  EXPECT_EQ(FMessages->Appels()[avant + 1].Texte, u"Suppression impossible !");
  EXPECT_EQ(Controleur->Appels("aff"),
            (std::vector<std::string>{"Supprimer " + std::to_string(rentree), "Supprimer " + std::to_string(examens)}));
  liste->DetacherContenu();
}

}  // namespace
}  // namespace orv

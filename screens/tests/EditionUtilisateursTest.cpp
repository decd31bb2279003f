// The users list's in-place entries over a small users base whose users service answers in-process
// (each call a line, then applied): a user typed in the "new" row, a login too short, the
// supervisor's cells, a surname renamed, emptied or refused by the server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/essais/Reference.h"
#include "screens/tests/EcransEssai.h"
#include "screens/tests/ServicesBaseUTIEssai.h"
#include "screens/utilisateurs/ContenuAffUtilisateur.h"
#include "tests/support/TournerBoucle.h"
#include "ui/forms/I_Saisies.h"
#include "users/login/ColonnesUtilisateurs.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"
#include "users/stockage/tests/essai/GestionNetBaseNeutreEssai.h"

namespace orv {
namespace {

class TGestionBaseEditionEssai : public test::TGestionNetBaseNeutreEssai {
public:
  TBaseXiUTI* GetBaseXiUTI() override { return Base.get(); }
  std::unique_ptr<test::TBaseXiUTIEssai> Base = CreerPossede<test::TBaseXiUTIEssai>();
};

// Martin (the supervisor, "SPR"), Jean Dupont and Paul Durand, in a list of their columns 1 to 4.
class EditionUtilisateurs : public test::EcransEssai {
protected:
  EditionUtilisateurs() {
    TXiUtilisateur& table = *Gestion->Base->GetTable<TXiUtilisateur>();
    const auto utilisateur = [&](uint32_t AIdent, StringView ANom, StringView APrenom, StringView ALogin) {
      TypeUtilisateur u;
      table.ArticleVide(&u);
      u.Ident = AIdent;
      u.Nom = String(ANom);
      u.Prenom = String(APrenom);
      u.FonctionsUtilisateur = {FU_UtilisateurBase};
      u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(ALogin));
      if (AIdent > table.GetDernierIdent()) table.SetDernierIdent(AIdent);
      return table.AjouterArticle(&u);
    };
    Superviseur = utilisateur(1, u"Martin", u"", u"SPR");
    Dupont = utilisateur(2, u"Dupont", u"Jean", u"Jean.Dupont");
    Durand = utilisateur(3, u"Durand", u"Paul", u"Paul.Durand");
    TypeIdSourceIdentifiant cas;
    cas.Ident = 40;
    cas.NumeroUtilisateur = Durand;
    cas.SourceIdentifiant = SI_Cas;
    cas.Identifiant = TypeLoginOffusque::Create(u"paul.cas");
    Gestion->Base->GetTable<TXiIdSourceIdentifiant>()->AjouterArticle(&cas);
    table.SetUtilisateurReserve(Superviseur);

    FForme.SetBounds(0, 0, 700, 300);
    Contenu = std::make_unique<TContenuAffUtilisateur>(
        std::make_unique<TTableAffUtilisateur>(Ref<IGestionBaseUtilisateurs>(Gestion.get()), nullptr, cColUtiLogin),
        Ref<IGestionBaseUtilisateurs>(Gestion.get()), nullptr, 0, [] {});
    Contenu->GetTableAff().Table().Interfaceur()->SetEtatTri(0x0101);
    Contenu->GetTableAff().Remplir(false, 0, 0);
    Liste = new TListeSelec(&FForme);
    Liste->SetParent(&FForme);
    Liste->SetAlign(alClient);
    Liste->SetColonnesEditables({1, 2, 3, 4}, {1, 2, 3});
    Liste->SetColonnes({1, 2, 3, 4}, {160, 160, 160, 100}, {}, {});
    Liste->SetNombreLignesFixes(1);
    Liste->SetContenu(Contenu.get(), {cSelecAvecLigneNouveau, cSelecEditableDoubleClic, cSelecItererCreation});
    FForme.Show();
    TraiterEvenements();
  }
  ~EditionUtilisateurs() override {
    Liste->DetacherContenu();
    Contenu.reset();
    BoucleEssais().SupprimerMinuterie(FGarde);
    ++GenerationSaisie();
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
  }

  std::vector<String> Colonne(int32_t AColonne) {
    std::vector<String> textes;
    for (int32_t ligne = 0; ligne < Liste->NombreLignes(); ++ligne)
      textes.push_back(Contenu->GetTexteCellule(*Liste, AColonne, ligne));
    return textes;
  }
  int32_t Ligne(StringView ALogin) {
    const std::vector<String> logins = Colonne(cColUtiLogin);
    return static_cast<int32_t>(std::find(logins.begin(), logins.end(), ALogin) - logins.begin());
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> textes;
    for (const auto& appel : FMessages->Appels()) textes.push_back(UTF8Encode(appel.Titre + u"|" + appel.Texte));
    return textes;
  }
  // Edits the cell (row -1: the "new" row) and types the texts in the fields it opens, each ended
  // by Return; AAvant runs once the first field is open, before it is typed in.
  void Taper(int32_t ALigne, int32_t AColonne, std::vector<String> ATextes, std::function<void()> AAvant = {}) {
    TKerbelListe& grille = Liste->Grille();
    const TRect r = grille.CellRect(Liste->GetColonneListe(AColonne), grille.FixedRows() - 1, false);
    const auto textes = std::make_shared<const std::vector<String>>(std::move(ATextes));
    const auto avant = std::make_shared<std::function<void()>>(std::move(AAvant));
    BoucleEssais().Poster([textes, avant, generation = GenerationSaisie()] { Etape(textes, avant, generation, 0, 0); });
    // The "new" row is entered by a click; a row's cell is edited as the grid's chain edits it.
    if (ALigne < 0)
      SimulerClic(grille, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    else
      grille.EditerCelluleSimple(TListCoord{Liste->GetColonneListe(AColonne), Liste->GetLigneListe(ALigne)});
    TraiterEvenements();
    EXPECT_EQ(TSingletonGestionSaisies::ControleDynamiqueSaisie(), nullptr) << "un champ reste ouvert";
  }
  static void Etape(const std::shared_ptr<const std::vector<String>>& ATextes,
                    const std::shared_ptr<std::function<void()>>& AAvant, int AGeneration, size_t AIndice,
                    int AEssais) {
    if (AIndice >= ATextes->size() || AGeneration != GenerationSaisie()) return;
    IControleDynamiqueSaisie* editeur = TSingletonGestionSaisies::ControleDynamiqueSaisie();
    auto* champ = editeur ? dynamic_cast<TCustomEdit*>(editeur->GetHandle()) : nullptr;
    if (!champ || TSingletonGestionSaisies::EtatSaisie() != esInit) {
      if (AEssais < 200) BoucleEssais().Poster([=] { Etape(ATextes, AAvant, AGeneration, AIndice, AEssais + 1); });
      return;
    }
    champ->SelectAll();
    SimulerCaracteres((*ATextes)[AIndice]);
    if (AIndice == 0 && *AAvant) (*AAvant)();
    BoucleEssais().Poster([=] { Etape(ATextes, AAvant, AGeneration, AIndice + 1, 0); });
    SimulerTouche(VK_RETURN);
  }
  static int& GenerationSaisie() {
    static int generation = 0;
    return generation;
  }

  Ref<TGestionBaseEditionEssai> Gestion = Creer<TGestionBaseEditionEssai>();
  Ref<test::TServicesBaseUTIEcrans> Services = Creer<test::TServicesBaseUTIEcrans>(*Gestion->Base);
  test::TPublicationServicesEcrans Publication{*Gestion->Base,
                                               {{IServiceUtilisateur::IID, Services->CommeIInterface()}}};
  uint32_t Superviseur = 0, Dupont = 0, Durand = 0;
  TForm FForme{nullptr};
  std::unique_ptr<TContenuAffUtilisateur> Contenu;
  TListeSelec* Liste = nullptr;  // owned by the form
  TBoucleMessages::IdMinuterie FGarde = BoucleEssais().AjouterMinuterie(
      20000, [] { TSingletonGestionSaisies::SortirSiEnSaisie(true); }, true);
};

TEST_F(EditionUtilisateurs, AUserTypedInTheNewRowIsCreatedAndShown) {
  bool capture = false;
  Taper(-1, cColUtiLogin, {u"Marie.Curie", u"Curie ", u"Marie"}, [&] {
    TraiterEvenements();
    capture = ComparerAvecReference(*CaptureControle(FForme), "edition-utilisateur");
  });
  EXPECT_TRUE(capture);
  ASSERT_EQ(Services->Appels.size(), 1u);
  EXPECT_EQ(Services->Appels[0], "Creer |Curie|Marie|Marie.Curie|" +
                                     std::to_string(TypeFonctionsUtilisateur{FU_UtilisateurBase}.Octets()[0]));
  Liste->Actualiser(true);
  EXPECT_THAT(Colonne(cColUtiNom), testing::Contains(u"Curie"));
  EXPECT_FALSE(Contenu->EditionEnCours());
}

TEST_F(EditionUtilisateurs, ALoginOfOneCharacterIsRefusedAndNothingSent) {
  Taper(-1, cColUtiLogin, {u"X"});
  EXPECT_THAT(Messages(), testing::ElementsAre("Création impossible !|Le login doit avoir 2 caractères minimum"));
  EXPECT_TRUE(Services->Appels.empty());
  EXPECT_FALSE(Contenu->EditionEnCours());
}

TEST_F(EditionUtilisateurs, TheSupervisorsNamesCannotChange) {
  const int32_t ligne = Ligne(u"SPR");
  for (int32_t colonne = cColUtiLogin; colonne <= cColUtiCivilite; ++colonne) {
    int32_t l = ligne;
    EXPECT_FALSE(Contenu->EditerCellule(*Liste, cEditSelecCellule, colonne, l));
  }
  EXPECT_THAT(Messages(), testing::ElementsAre("|Impossible de modifier l'identifiant de connexion \"Martin\" !",
                                               "|Impossible de modifier le nom de l'utilisateur \"Martin\" !",
                                               "|Impossible de modifier le prénom de l'utilisateur \"Martin\" !",
                                               "|Impossible de modifier la civilité de l'utilisateur \"Martin\" !"));
  EXPECT_TRUE(Services->Appels.empty());
}

TEST_F(EditionUtilisateurs, ASurnameIsSentEmptiedOrRefusedByTheServer) {
  Taper(Ligne(u"Jean.Dupont"), cColUtiNom, {u"Dupond"});
  EXPECT_THAT(Services->Appels, testing::ElementsAre("ModifierNom " + std::to_string(Dupont) + " Dupond"));
  EXPECT_EQ(Contenu->GetTexteCellule(*Liste, cColUtiNom, Ligne(u"Jean.Dupont")), u"Dupond");
  Services->Appels.clear();
  Taper(Ligne(u"Jean.Dupont"), cColUtiNom, {u"  "});
  EXPECT_THAT(Messages(), testing::ElementsAre("|La saisie du nom est obligatoire"));
  EXPECT_TRUE(Services->Appels.empty());
  Services->Refuser = {"ModifierNom"};
  Taper(Ligne(u"Jean.Dupont"), cColUtiNom, {u"Durand"});
  EXPECT_THAT(Messages(), testing::ElementsAre(
                              "|La saisie du nom est obligatoire",
                              "Modification impossible !|Il existe déjà un utilisateur avec ce nom et ce prénom."));
  EXPECT_EQ(Contenu->GetTexteCellule(*Liste, cColUtiNom, Ligne(u"Jean.Dupont")), u"Dupond");
  EXPECT_FALSE(Contenu->EditionEnCours());
}

TEST_F(EditionUtilisateurs, ACasIdentifierAnotherUserHoldsIsRefused) {
  const auto envoyer = [&](StringView AIdentifiant) -> std::string {
    const uint32_t article = Contenu->GetTableAff().ArticlesUtilisateur(Dupont).front();
    TypeAffUtilisateur contenu = *Contenu->GetTable().Contenu(article);
    contenu.IdentifiantCas = String(AIdentifiant);
    try {
      Contenu->ValiderModification(article, contenu, cColUtiIdentCas);
    } catch (const Exception& e) {
      return UTF8Encode(e.Message());
    }
    return "";
  };
  EXPECT_EQ(envoyer(u"PAUL.CAS"), "L'identifiant est déjà affecté à un autre utilisateur.");
  EXPECT_TRUE(Services->Appels.empty());
  EXPECT_EQ(envoyer(u"jean.cas"), "");
  EXPECT_THAT(Services->Appels, testing::ElementsAre("EffacerIdentifiantCASTableau " + std::to_string(Dupont),
                                                     "ModifierIdentifiantCAS " + std::to_string(Dupont) + " jean.cas"));
}

}  // namespace
}  // namespace orv

/*
 * Drives a display control that has no window over a small tree of tabs and pages. The fixture
 * builds the tree and hooks a handler on each object; a test attaches the root to the control,
 * then reads back the current objects and the activations collected in FActivations. That list
 * only grows, so a test clears it before each step that compares it whole.
 */
#include "foundation/affichage/ControleAffichage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

// The tabs of a data server without windows: SAUVEGARDEETARCHIVAGE, then PUBLICATION with its pages
// ETAT and PARAMETRESCONNEXION, then a hidden tab MASQUE. Activations are written down as
// "A:ID:<parameter>" and refusals of the program's requests are possible.
class ControleSansFenetre : public testing::Test {
protected:
  // A page needs its tab first: PUBLICATION is created, then given a sub-collection that it owns,
  // then filled.
  void SetUp() override {
    Sauvegarde = Ajouter(FRacine, u"SAUVEGARDEETARCHIVAGE");
    Publication = Ajouter(FRacine, u"PUBLICATION");
    Masque = Ajouter(FRacine, u"MASQUE");
    Masque->Visible = false;
    Publication->SetSousCollection(std::make_unique<TCollectionAffichage>(Publication));
    Etat = Ajouter(*Publication->SousCollection(), u"ETAT");
    Connexion = Ajouter(*Publication->SousCollection(), u"PARAMETRESCONNEXION");
  }
  TObjetAffichage* Ajouter(TCollectionAffichage& ACollection, StringView AId) {
    TObjetAffichage* objet = ACollection.Creer(AId);
    const std::string id = UTF8Encode(AId);
    // The identifier is captured by value because the handler outlives this call.
    objet->OnActivation = [this, id](TObjetAffichage&, bool AParametre, bool) {
      FActivations.push_back("A:" + id + ":" + (AParametre ? "1" : "0"));
    };
    return objet;
  }

  TCollectionAffichage FRacine{nullptr};
  TObjetAffichage *Sauvegarde, *Publication, *Masque, *Etat, *Connexion;
  // Declared after FRacine, so the control's reference is released before the tree is destroyed.
  Ref<TControleAffichageSansFenetre> FControle = Creer<TControleAffichageSansFenetre>();
  std::vector<std::string> FActivations;
};

// MASQUE comes last but is hidden, so PUBLICATION is chosen, and without any activation event.
TEST_F(ControleSansFenetre, AttachingChoosesTheLastVisibleTab) {
  FControle->SetCollection(&FRacine);
  EXPECT_EQ(FRacine.ObjetAffichageCourant(), Publication);
  EXPECT_TRUE(FActivations.empty());

  // Attaching again keeps an object that is already current.
  FRacine.SetObjetAffichageCourant(Sauvegarde);
  FControle->SetCollection(&FRacine);
  EXPECT_EQ(FRacine.ObjetAffichageCourant(), Sauvegarde);

  // An inactive control clears the current tab, and attaching to it chooses none.
  FControle->SetActif(false);
  EXPECT_EQ(FRacine.ObjetAffichageCourant(), nullptr);
  FControle->SetCollection(&FRacine);
  EXPECT_EQ(FRacine.ObjetAffichageCourant(), nullptr);
}

TEST_F(ControleSansFenetre, AddressShowsTabOrPage) {
  FControle->SetCollection(&FRacine);  // PUBLICATION current, no page current
  const Ref<IControleAffichage> controle(FControle.get());

  // Identifiers match whatever their case, and the handler receives the parameter as true.
  EXPECT_EQ(controle->AfficherAdresse(u"sauvegardeEtArchivage", false), Sauvegarde);
  EXPECT_EQ(FActivations, (std::vector<std::string>{"A:SAUVEGARDEETARCHIVAGE:1"}));

  // The current tab is not shown again unless forced.
  FActivations.clear();
  EXPECT_EQ(controle->AfficherAdresse(u"SAUVEGARDEETARCHIVAGE", false), nullptr);
  EXPECT_TRUE(FActivations.empty());
  EXPECT_EQ(controle->AfficherAdresse(u"SAUVEGARDEETARCHIVAGE", true), Sauvegarde);
  EXPECT_EQ(FActivations.size(), 1u);

  FActivations.clear();
  // The part after the dot names the page. The tab is activated before it, and the tab is what is
  // returned.
  EXPECT_EQ(controle->AfficherAdresse(u"PUBLICATION.PARAMETRESCONNEXION", false), Publication);
  EXPECT_EQ(FActivations, (std::vector<std::string>{"A:PUBLICATION:1", "A:PARAMETRESCONNEXION:1"}));
  EXPECT_EQ(Publication->SousCollection()->ObjetAffichageCourant(), Connexion);

  // An unknown page: the tab's current page.
  FRacine.SetObjetAffichageCourant(Sauvegarde);
  FActivations.clear();
  // PARAMETRESCONNEXION is still the current page from the step before, so it is activated in
  // place of INCONNUE.
  EXPECT_EQ(controle->AfficherAdresse(u"PUBLICATION.INCONNUE", false), Publication);
  EXPECT_EQ(FActivations, (std::vector<std::string>{"A:PUBLICATION:1", "A:PARAMETRESCONNEXION:1"}));

  FActivations.clear();
  // The call is forced, so a null answer comes from the address and not from a tab already shown.
  for (StringView adresse : {u"", u"INCONNU", u"MASQUE", u"MASQUE.X"})
    EXPECT_EQ(controle->AfficherAdresse(adresse, true), nullptr) << UTF8Encode(adresse);
  EXPECT_TRUE(FActivations.empty());
}

TEST_F(ControleSansFenetre, SelectingActivatesWithParentsForTheProgram) {
  // Starts at true so that false proves the query handler ran and was given false.
  bool parametre = true;
  Publication->OnQueryActivation = [&parametre](TObjetAffichage&, bool AParametre, bool&) { parametre = AParametre; };
  FControle->SetCollection(&FRacine);
  FControle->SelectionnerOnglet(Etat);
  EXPECT_FALSE(parametre);
  EXPECT_TRUE(Etat->EstCourant());
  EXPECT_TRUE(Publication->EstCourant());
  FControle->Rafraichir(false);
  EXPECT_TRUE(Etat->EstCourant());
}

}  // namespace
}  // namespace orv

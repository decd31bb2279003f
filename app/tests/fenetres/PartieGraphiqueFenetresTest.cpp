// The console's windows show the controller client's network messages in their own display: a
// message posted and asked for is shown once, through the message service, and not twice. They
// give the internet settings store the workstation's e-mail parameters editor; the windowless
// console gives none.
#include "app/fenetres/PartieGraphiqueFenetres.h"

#include <gtest/gtest.h>

#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "screens/parametres/ImplAncienEditeurParametresEmails.h"
#include "screens/serveurs/AfficheurMessagesEvenementsReseau.h"

namespace orv {
namespace {

TEST(PartieGraphiqueFenetres, TheNetworkMessagesGoToTheWindowedDisplay) {
  const Ref<test::TGestionMessageSimpleEnregistreur> messages = Creer<test::TGestionMessageSimpleEnregistreur>();
  EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(messages.get())));
  TPartieGraphiqueFenetres partie;
  const Ref<IGestionMessagesEvenementsReseau> afficheur =
      partie.CreerAfficheurMessagesEvenementsReseau(nullptr, nullptr, nullptr);
  EXPECT_NE(dynamic_cast<TAfficheurMessagesEvenementsReseau*>(afficheur.get()), nullptr);
  // As the controller client does for a controller reached through the remote administration port.
  afficheur->AjouterMessage(GM_Deconnexion, u"10.0.0.5", 21200,
                            u"Connexion impossible sur le port d'administration à distance.", u"", {});
  afficheur->AfficherMessage(GM_Deconnexion, false);
  afficheur->AfficherMessage(GM_Deconnexion, false);
  ASSERT_EQ(messages->Appels().size(), 1u);
  EXPECT_EQ(messages->Appels()[0].Texte, u"Connexion impossible sur le port d'administration à distance.");
  EXPECT_FALSE(messages->Appels()[0].AvecDelai);
  RetirerPileGestionMessageSimple();
}

TEST(PartieGraphiqueFenetres, TheWindowsGiveTheEMailParametersEditor) {
  TPartieGraphiqueFenetres partie;
  const Ref<IEditeurParametresEMails> editeur = partie.CreerEditeurParametresEmails(nullptr, nullptr, nullptr);
  EXPECT_NE(dynamic_cast<TAncienEditeurParametresEmails*>(editeur.get()), nullptr);
  EXPECT_TRUE(editeur->PeutEditer());
  TPartieSansFenetre sansFenetre;
  EXPECT_EQ(sansFenetre.CreerEditeurParametresEmails(nullptr, nullptr, nullptr), nullptr);
}

}  // namespace
}  // namespace orv

#include <gtest/gtest.h>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/InputQuery.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

TEST(InputQuery, OkGivesTheEditedValueAndCancelLeavesItAlone) {
  struct Cas {
    Word Touche;
    bool Reponse;
    StringView Valeur;
  };
  for (const Cas& c : {Cas{VK_RETURN, true, u"mot ajouté"}, Cas{VK_ESCAPE, false, u"mot"}}) {
    String valeur = u"mot";
    // Typed once the box is up: the value arrives selected, so it is
    // replaced, then the key closes the box.
    BoucleEssais().Poster([&] {
      TraiterEvenements();
      SimulerTouche(VK_END);
      SimulerCaracteres(u" ajouté");
      SimulerTouche(c.Touche);
    });
    EXPECT_EQ(InputQuery(u"Dictionnaire", u"Nouveau mot :", valeur), c.Reponse);
    EXPECT_EQ(valeur, c.Valeur);
  }
}

}  // namespace
}  // namespace orv

/*
 * Checks which single way of running a debug command LancerCommandeDebug picks when several are
 * filled in, by having each one write its own text into a string.
 */
#include "debug/contrat/CommandeDebug.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/Classes.h"
#include "ui/skin/InfosDebug.h"

namespace orv {
namespace {

TEST(CommandeDebug, TheEventComesFirstThenTheHandlerThenTheClassConstructor) {
  struct Cas {
    bool Event;
    bool Execute;
    StringView Classe;
    std::string Attendu;
  };
  const Cas cas[] = {
      {true, true, u"TFoo", "event"},
      {false, true, u"TFoo", "execute"},
      {false, false, u"TFoo", "constructeur TFoo"},
      {false, false, u"", ""},
  };
  TComponent emetteur(nullptr);
  for (const Cas& c : cas) {
    // Stays empty if nothing runs, which the last case expects.
    std::string vu;
    TDbgCommand commande;
    commande.ClassName = String(c.Classe);
    // Addresses are compared, so a copied sender or command shows up as a wrong text.
    if (c.Event) commande.Event = [&](TComponent& ASender) { vu = &ASender == &emetteur ? "event" : "autre emetteur"; };
    if (c.Execute) commande.Execute = [&](const TDbgCommand& ACmd) { vu = &ACmd == &commande ? "execute" : "copie"; };
    LancerCommandeDebug(commande, emetteur, [&](StringView AClasse) { vu = "constructeur " + UTF8Encode(AClasse); });
    EXPECT_EQ(vu, c.Attendu) << UTF8Encode(c.Classe) << c.Event << c.Execute;
  }
}

}  // namespace
}  // namespace orv

#include "shell/traitements/MiseAJourActions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/vcl/ActnList.h"
#include "tests/support/MemeAdresse.h"

namespace orv {
namespace {

// A list of one action whose update writes the list's letter.
struct TListeJournal {
  TListeJournal(std::string& AJournal, char ALettre) {
    auto* action = new TAction(&Liste);
    action->SetActionList(&Liste);
    action->OnUpdate = [&AJournal, ALettre](TComponent&) { AJournal += ALettre; };
  }
  TActionList Liste{nullptr};
};

TEST(MiseAJourActions, IdlePassesUpdateEveryRegisteredListOnce) {
  std::string journal;
  TListeJournal a(journal, 'A');
  auto b = std::make_unique<test::MemeAdresse<TListeJournal>>(journal, 'B');
  TListeJournal c(journal, 'C');
  TSingletonMiseAJourActions::Ajouter(a.Liste);
  TSingletonMiseAJourActions::Ajouter(b->Liste);
  TSingletonMiseAJourActions::Ajouter(a.Liste);
  TSingletonMiseAJourActions::Ajouter(c.Liste);

  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(journal, "ABC");

  // An update that frees a later list (which leaves first) leaves it out of the pass, and a list
  // registered meanwhile at the freed one's address waits for the next pass.
  std::unique_ptr<test::MemeAdresse<TListeJournal>> d;
  a.Liste.Actions(0)->OnUpdate = [&](TComponent&) {
    journal += 'a';
    if (!b) return;
    TSingletonMiseAJourActions::Enlever(b->Liste);
    b.reset();
    d = std::make_unique<test::MemeAdresse<TListeJournal>>(journal, 'D');
    TSingletonMiseAJourActions::Ajouter(d->Liste);
  };
  journal.clear();
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(journal, "aC");
  ASSERT_EQ(static_cast<const void*>(d.get()), test::MemeAdresse<TListeJournal>::Place());
  journal.clear();
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(journal, "aCD");
  TSingletonMiseAJourActions::Enlever(d->Liste);

  TSingletonMiseAJourActions::Enlever(a.Liste);
  TSingletonMiseAJourActions::Enlever(c.Liste);
  journal.clear();
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(journal, "");
}

}  // namespace
}  // namespace orv

/*
 * Checks a serialisation context that maps names to objects and interfaces and is chained to an
 * optional parent. A lookup tries the context itself, then its parent, while changes stay in the
 * context they are made on. Get raises when the name is found nowhere, whereas TryGet answers
 * false.
 */
#include "foundation/serialisation/ContexteSerialisation.h"

#include <gtest/gtest.h>

#include "tests/support/AttendreException.h"

namespace orv {
namespace {

class TPartenaireEssai : public TObjetInterfacable {
  ORV_CLASSE(TPartenaireEssai, TObjetInterfacable)
public:
  using TObjetInterfacable::TObjetInterfacable;
};

TEST(ContexteSerialisation, AChildFindsWhatItsParentHolds) {
  // These live on the stack, so the contexts must not free them; they are declared first and thus
  // outlive both contexts.
  TObject base, session;
  Ref<IInterface> partenaire = Creer<TPartenaireEssai>(true);
  Ref<IContexteSerialisation> parent = Creer<TContexteSerialisation>(nullptr);
  Ref<IContexteSerialisation> enfant = Creer<TContexteSerialisation>(parent);
  parent->SetObjet(u"NetBase", &base);
  parent->SetInterface(u"Interlocuteur", partenaire);
  enfant->SetObjet(u"Session", &session);

  EXPECT_EQ(enfant->GetObjet(u"NetBase"), &base);
  EXPECT_EQ(enfant->GetInterface(u"Interlocuteur"), partenaire);
  EXPECT_EQ(enfant->GetObjet(u"Session"), &session);
  TObject* objet = &base;
  EXPECT_FALSE(parent->TryGetObjet(u"Session", objet)) << "a parent does not see its children";

  // Replaced, then removed; removing an absent name is no error.
  enfant->SetObjet(u"NetBase", &session);
  EXPECT_EQ(enfant->GetObjet(u"NetBase"), &session);
  EXPECT_EQ(parent->GetObjet(u"NetBase"), &base);
  // Removing the child's entry uncovers the parent's entry of the same name.
  enfant->SetObjet(u"NetBase", nullptr);
  EXPECT_EQ(enfant->GetObjet(u"NetBase"), &base);
  enfant->SetObjet(u"Absent", nullptr);
  enfant->SetInterface(u"Absent", nullptr);

  // Names compare exactly; a failed lookup clears the interface given.
  Ref<IInterface> interface = partenaire;
  EXPECT_FALSE(enfant->TryGetInterface(u"interlocuteur", interface));
  EXPECT_FALSE(interface);
  test::AttendreException([&] { enfant->GetObjet(u"netbase"); }, u"Élément introuvable");
  test::AttendreException([&] { enfant->GetInterface(u"Inconnu"); }, u"Élément introuvable");

  // The context keeps its interfaces and its parent alive.
  partenaire = nullptr;
  parent = nullptr;
  // The partner is now reachable through the child alone, by way of the parent it holds.
  EXPECT_TRUE(enfant->GetInterface(u"Interlocuteur"));
}

}  // namespace
}  // namespace orv

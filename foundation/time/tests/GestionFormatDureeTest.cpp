/*
 * Checks that a duration tool obtained once follows each later change of format on the object
 * behind it. The outil reference is kept throughout while ChangerFormat switches between hours and
 * minutes, hundredths, sequences and a custom form.
 */
#include "foundation/time/GestionFormatDuree.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/results/Resultat.h"

namespace orv {
namespace {

constexpr double kMinuteGestionFormatDuree = 1.0 / 1440;

TEST(GestionFormatDuree, FormatChosenBySettingsAndChangedLater) {
  Ref<TImplGestionFormatDuree> objet =
      Creer<TImplGestionFormatDuree>(true, fdcHeuresMinutes, u"h", u"mn", u" ", 0.0);
  Ref<IOutilDureeCP> outil = Interroger<IOutilDureeCP>(objet.get());
  ASSERT_TRUE(outil);
  ASSERT_TRUE(Supports<IGestionFormatDuree>(objet.get()));
  EXPECT_EQ(outil->DureeEnChaine(90 * kMinuteGestionFormatDuree), u"1h30mn");
  EXPECT_EQ(outil->FormaterDuree(90 * kMinuteGestionFormatDuree), u"1h30mn");
  TypeDuree d;
  EXPECT_FALSE(outil->TryChaineEnDuree(u"2h", d));
  EXPECT_EQ(DureeEnUnites(d, MinutesParJour), 120);

  objet->ChangerFormat(fdcHeuresCentiemes, u"h", u"mn", u"", 0.0);
  EXPECT_EQ(outil->DureeEnChaine(61 * kMinuteGestionFormatDuree), u"1,02");

  // The last argument is the sequence length in days: 110 minutes over 55 make 2.
  objet->ChangerFormat(fdcSequences, u"h", u"mn", u"", 55 * kMinuteGestionFormatDuree);
  EXPECT_EQ(outil->DureeEnChaine(110 * kMinuteGestionFormatDuree), u"2,00");
  // An undefined length leaves nothing to divide by, so the text is empty.
  objet->ChangerFormat(fdcSequences, u"h", u"mn", u"", NAN);
  EXPECT_EQ(outil->DureeEnChaine(110 * kMinuteGestionFormatDuree), u"");

  objet->ChangerFormat(fdcPersonnalise, u"h", u"", u"", 0.0);
  EXPECT_EQ(outil->FormaterDuree(90 * kMinuteGestionFormatDuree), u"1h30");
}

}  // namespace
}  // namespace orv

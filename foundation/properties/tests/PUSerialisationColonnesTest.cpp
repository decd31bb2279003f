#include <gtest/gtest.h>

#include <limits>

#include "foundation/properties/PUSerialisationColonnes.h"

namespace orv {
namespace {

class RegistreColonnes : public TPersonnalisationsUtilisateurSimple {
protected:
  void Declarer() override {
    DeclarerPUMultiple(TPUSerialisationColonnes::StaticClassType(), {},
                       Ref<IInstanciateurPU>(Creer<TInstanciateurPUSerialisationColonnes>().get()));
  }
};

class RegistreVide : public TPersonnalisationsUtilisateurSimple {
protected:
  void Declarer() override {}
};

TEST(PUSerialisationColonnes, WidthsAreConvertedFromTheSavedDpiByTruncation) {
  struct Cas {
    int32_t Largeur, DPIMemorise, DPILu, Attendu;
  };
  const Cas cas[] = {
      {150, 144, 96, 100}, {100, 96, 120, 125}, {101, 96, 144, 151}, {175, 120, 96, 140},
      {175, 96, 96, 175},  {7, 144, 96, 4},     {100, 96, 0, 100},
  };
  for (const Cas& c : cas) {
    auto pu = CreerPossede<TPUSerialisationColonnes>(u"Liste");
    pu->Colonnes().SetDPIMemorise(c.DPIMemorise);
    pu->Colonnes().SetLargeur(u"Col", c.Largeur, c.DPIMemorise);
    int32_t largeur = -1;
    ASSERT_TRUE(pu->Colonnes().GetLargeur(u"Col", c.DPILu, largeur));
    EXPECT_EQ(largeur, c.Attendu) << c.Largeur << " at " << c.DPIMemorise << " read at " << c.DPILu;
  }
  // A width given at another DPI than the saved one is stored at the saved one.
  auto pu = CreerPossede<TPUSerialisationColonnes>(u"Liste");
  pu->Colonnes().SetDPIMemorise(144);
  pu->Colonnes().SetLargeur(u"Col", 100, 96);
  int32_t largeur = 0;
  ASSERT_TRUE(pu->Colonnes().GetLargeur(u"Col", 144, largeur));
  EXPECT_EQ(largeur, 150);
  // Kept in range rather than wrapped.
  EXPECT_EQ(TImplPersistanceColonnes::ConvertirLargeur(std::numeric_limits<int32_t>::max(), 1, 600),
            std::numeric_limits<int32_t>::max());
  EXPECT_EQ(TImplPersistanceColonnes::ConvertirLargeur(std::numeric_limits<int32_t>::min(), 1, 600),
            std::numeric_limits<int32_t>::min());
}

TEST(PUSerialisationColonnes, AbsentValuesAndANonPositiveDpiLeaveTheDefaults) {
  auto pu = CreerPossede<TPUSerialisationColonnes>(u"Liste");
  TImplPersistanceColonnes& colonnes = pu->Colonnes();
  int32_t rang = 7, largeur = 7;
  bool visible = false;
  EXPECT_FALSE(colonnes.GetRang(u"Col", rang));
  EXPECT_FALSE(colonnes.GetVisible(u"Col", visible));
  EXPECT_FALSE(colonnes.GetLargeur(u"Col", 96, largeur));
  EXPECT_EQ(rang, 7);
  EXPECT_EQ(largeur, 7);
  EXPECT_FALSE(visible);
  EXPECT_EQ(colonnes.GetTri(u"Col"), 0);
  EXPECT_EQ(colonnes.GetDPIMemorise(), kDPIReferenceColonnes);

  colonnes.SetDPIMemorise(120);
  colonnes.SetDPIMemorise(0);
  colonnes.SetDPIMemorise(-96);
  EXPECT_EQ(colonnes.GetDPIMemorise(), 120);

  colonnes.SetRang(u"Col", 3);
  colonnes.SetVisible(u"Col", false);
  colonnes.SetTri(u"Col", 1);
  visible = true;
  EXPECT_TRUE(colonnes.GetRang(u"Col", rang));
  EXPECT_TRUE(colonnes.GetVisible(u"Col", visible));
  EXPECT_EQ(rang, 3);
  EXPECT_FALSE(visible);
  EXPECT_EQ(colonnes.GetTri(u"Col"), 1);
  // Keys are the columns' own: one column's values are not another's, even with a slash in the key.
  EXPECT_FALSE(colonnes.GetRang(u"Col/12", rang));
  colonnes.SetRang(u"Col/12", 9);
  EXPECT_TRUE(colonnes.GetRang(u"Col/12", rang));
  EXPECT_EQ(rang, 9);

  pu->Initialiser();
  EXPECT_FALSE(colonnes.GetRang(u"Col", rang));
  EXPECT_EQ(colonnes.GetDPIMemorise(), kDPIReferenceColonnes);
}

TEST(PUSerialisationColonnes, OneLayoutPerListKeyMadeOnDemand) {
  auto registre = CreerPossede<RegistreColonnes>();
  TPUSerialisationColonnes& utilisateurs = GetColonnes(*registre, u"ListeUtilisateurs");
  EXPECT_EQ(utilisateurs.Nom(), u"ListeUtilisateurs");
  EXPECT_EQ(&GetColonnes(*registre, u"ListeUtilisateurs"), &utilisateurs);
  TPUSerialisationColonnes& autre = GetColonnes(*registre, u"{35E21361-99BD-4A3E-85A1-B99117D7A009}");
  EXPECT_NE(&autre, &utilisateurs);
  utilisateurs.Colonnes().SetRang(u"Col", 2);
  int32_t rang = 0;
  EXPECT_FALSE(autre.Colonnes().GetRang(u"Col", rang));

  auto vide = CreerPossede<RegistreVide>();
  EXPECT_THROW(GetColonnes(*vide, u"ListeUtilisateurs"), Exception);
}

}  // namespace
}  // namespace orv

/*
 * Checks maps from string keys to cardinals or objects, where storing the sentinel (0xFFFFFFFF or
 * null) removes the key. The object tests count live instances through an outside counter, so a
 * missed or repeated delete shows as a wrong count, either between stores or once the map is gone.
 */
#include "foundation/containers/AssociationString.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv {
namespace {

// Counts its live instances.
class TTemoinAssociationString : public TObject {
  ORV_CLASSE(TTemoinAssociationString, TObject)
  explicit TTemoinAssociationString(int& AVivants) : FVivants(AVivants) { ++FVivants; }
  ~TTemoinAssociationString() override { --FVivants; }

private:
  // A reference, so the counter must outlive the instances: the tests declare it outside the block
  // that holds the map.
  int& FVivants;
};

TEST(AssociationStringTest, CardinalsWithTheirSentinel) {
  Ref<TAssociationStringCardinal> a = Creer<TAssociationStringCardinal>(true, 0xFFFFFFFFu, true);
  a->Definir(u"b", 2);
  a->Definir(u"a", 1);
  a->Definir(u"c", 1);
  EXPECT_EQ(a->NombreCles(), 3);
  EXPECT_EQ(a->Valeur(u"a"), 1u);
  EXPECT_EQ(a->Valeur(u"A"), 0xFFFFFFFFu) << "keys compare by code units";
  a->Definir(u"a", 0xFFFFFFFFu);
  EXPECT_EQ(a->NombreCles(), 2);
  EXPECT_EQ(a->Valeur(u"a"), 0xFFFFFFFFu);
  a->Definir(u"d", 5);  // takes the freed slot
  std::vector<uint32_t> valeurs;
  uint32_t v;
  for (bool encore = a->PremiereValeur(v); encore; encore = a->ValeurSuivante(v)) valeurs.push_back(v);
  // Keys b, c and d hold 2, 1 and 5 here, so the expected walk goes by ascending value, not by key
  // or insertion order.
  EXPECT_EQ(valeurs, (std::vector<uint32_t>{1, 2, 5}));
}

TEST(AssociationStringTest, OwnedObjectsAreFreedOnceNoKeyHoldsThem) {
  for (bool inverse : {false, true}) {
    int vivants = 0;
    {
      Ref<TAssociationStringObject> a = Creer<TAssociationStringObject>(true, true, inverse);
      TObject* x = new TTemoinAssociationString(vivants);
      TObject* y = new TTemoinAssociationString(vivants);
      a->Definir(u"x", x);
      a->Definir(u"x2", x);
      a->Definir(u"y", y);
      a->Definir(u"x", nullptr);
      EXPECT_EQ(vivants, 2) << "x is still held by x2";
      a->Definir(u"x2", nullptr);
      EXPECT_EQ(vivants, 1) << "the sentinel frees the object stored under the name";
      a->Definir(u"y2", y);
      a->Definir(u"y", new TTemoinAssociationString(vivants));
      EXPECT_EQ(vivants, 2) << "y replaced under one name is kept for the other";
      a->Definir(u"y2", new TTemoinAssociationString(vivants));
      EXPECT_EQ(vivants, 2) << "a replaced value that no key holds is freed";
      // A third key now shares the object under y, leaving two objects for three keys.
      a->Definir(u"z", a->Valeur(u"y"));
    }
    EXPECT_EQ(vivants, 0) << "the destructor frees each remaining object once";
  }
}

TEST(AssociationStringTest, ObjectsNotOwnedAreLeftAlone) {
  int vivants = 0;
  // Lives on the stack: a map deleting it on null, on Vider or at its own end would take the
  // counter below 1.
  TTemoinAssociationString temoin(vivants);
  {
    Ref<TAssociationStringObject> a = Creer<TAssociationStringObject>(true, false, false);
    a->Definir(u"t", &temoin);
    a->Definir(u"t", nullptr);
    a->Definir(u"u", &temoin);
    a->Vider();
    EXPECT_EQ(a->NombreCles(), 0);
    EXPECT_EQ(a->Valeur(u"u"), nullptr);
  }
  EXPECT_EQ(vivants, 1);
}

}  // namespace
}  // namespace orv

// The description an application gives of itself to its peers: written by the console, read back
// the same; a peer's that is incomplete or names what does not exist gives nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "comm/interlocutor/DescriptionApplication.h"

namespace orv {
namespace {

const TypeDescriptionApplication kConsoleDescriptionEssai{
    u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1, 0, 5}, win64, ITALIE};

TEST(DescriptionApplication, TheConsolesDescriptionReadsBackTheSameAndNamesItsValues) {
  const Ref<IRefJsonObject> objet = CreerDescriptionApplication(kConsoleDescriptionEssai);
  EXPECT_EQ(JSONEnTexteUtf8(*objet->GetJsonObject()),
            "{\"IDProduit\":\"ORVALIS\",\"Produit\":\"PKB_OV\",\"Module\":\"GAI_AdminServeurDonnees\","
            "\"Version\":\"2026.1.0.5\",\"Plateforme\":\"win64\",\"Pays\":\"ITALIE\"}");
  TypeDescriptionApplication lue;
  ASSERT_TRUE(LireDescriptionApplication(objet, lue));
  EXPECT_EQ(lue, kConsoleDescriptionEssai);
  // The endpoint keys the interlocutor adds beside it change nothing.
  (*objet->GetJsonObject())["type"] = "endpoint";
  (*objet->GetJsonObject())["roles"] = 256;
  EXPECT_TRUE(LireDescriptionApplication(objet, lue));
  EXPECT_EQ(lue, kConsoleDescriptionEssai);
}

TEST(DescriptionApplication, AnIncompleteOrUnknownDescriptionGivesNothingAndLeavesTheRecord) {
  struct Cas {
    const char* Nom;
    const char* Cle;
    const char* Valeur;  // nullptr: the key is removed
  };
  const Cas cas[] = {
      {"produit inconnu", "Produit", "XYZ"},    {"sans version", "Version", nullptr},
      {"version vide", "Version", ""},          {"version avec lettres", "Version", "2026.1a"},
      {"numero vide", "Version", "2026..1"},    {"numero trop long", "Version", "2026.1234567890"},
      {"module inconnu", "Module", "GAI_Rien"}, {"plateforme inconnue", "Plateforme", "arm"},
      {"pays inconnu", "Pays", "ATLANTIDE"},    {"sans identifiant", "IDProduit", nullptr},
  };
  for (const Cas& c : cas) {
    const Ref<IRefJsonObject> objet = CreerDescriptionApplication(kConsoleDescriptionEssai);
    TJSONValue& json = *objet->GetJsonObject();
    if (c.Valeur == nullptr)
      json.erase(c.Cle);
    else
      json[c.Cle] = c.Valeur;
    TypeDescriptionApplication lue{u"AVANT", PKB_TABRIX, GAI_Client, TypeVersion{1}, win32, FRANCE};
    const TypeDescriptionApplication avant = lue;
    EXPECT_FALSE(LireDescriptionApplication(objet, lue)) << c.Nom;
    EXPECT_EQ(lue, avant) << c.Nom;
  }
  // A value of another type than text, and what is no object.
  const Ref<IRefJsonObject> nombre = CreerDescriptionApplication(kConsoleDescriptionEssai);
  (*nombre->GetJsonObject())["Produit"] = 4;
  TypeDescriptionApplication lue;
  EXPECT_FALSE(LireDescriptionApplication(nombre, lue));
  EXPECT_FALSE(LireDescriptionApplication(TJSONValue::array(), lue));
  EXPECT_FALSE(LireDescriptionApplication(Ref<IRefJsonObject>(), lue));
}

}  // namespace
}  // namespace orv

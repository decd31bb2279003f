/*
 * Builds, reads and serialises JSON trees through static helpers that take an object and a dotted
 * path. Setters create the objects missing along the path, while getters report failure by their
 * result and clear their output. On top of this sit typed variables, objects that hold a kind in
 * _T and a value in V, which are read back only when the requested kind matches the stored one.
 * The helpers hand out pointers into the tree, so the unique_ptr held by each test must outlive
 * them.
 */
#include "foundation/text/JSONUtilitaire.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/rtl/Format.h"

namespace orv {
namespace {

using jsonJSONUtilitaire = TJSONValue;
using U = TJSONUtilitaire;

// Builds the starting tree without U::Parse, so the other tests do not depend on it for their
// input.
std::unique_ptr<jsonJSONUtilitaire> Objet(const char* ATexte) { return std::make_unique<jsonJSONUtilitaire>(jsonJSONUtilitaire::parse(ATexte)); }

TEST(JSONUtilitaire, ParseAndText) {
  std::unique_ptr<jsonJSONUtilitaire> objet = U::Parse(u"{\"nom\":\"Élève\",\"n\":[1,2]}");
  ASSERT_TRUE(objet);
  // Members keep their order of insertion: sorting would put n before nom.
  EXPECT_EQ(U::ToStr(objet.get()), u"{\"nom\":\"Élève\",\"n\":[1,2]}");
  // Only one complete object is accepted. Arrays, scalars, cut or empty text and a second object
  // after the first all give null rather than an exception.
  for (const char16_t* texte : {u"[1,2]", u"\"texte\"", u"12", u"{\"a\":", u"", u"{} {}"})
    EXPECT_FALSE(U::Parse(texte)) << UTF8Encode(texte);
  EXPECT_EQ(U::ToStr(nullptr), u"");
}

TEST(JSONUtilitaire, DottedPathsCreateAndReplaceObjectsOnTheWay) {
  std::unique_ptr<jsonJSONUtilitaire> objet = Objet("{}");
  jsonJSONUtilitaire* cible = U::SetString(objet.get(), u"a.b", u"x");
  EXPECT_EQ(*objet, jsonJSONUtilitaire::parse(R"({"a":{"b":"x"}})"));
  // The setter returns the object that received the member, here a, and not the root or the new
  // value.
  EXPECT_EQ(cible, &(*objet)["a"]);

  objet = Objet(R"({"a":5,"c":1})");
  // Blanks around the path are trimmed. The path has to go through a, so its value 5 gives way to
  // an object.
  U::SetCardinal(objet.get(), u" \t a.b\r\n", 7);
  EXPECT_EQ(*objet, jsonJSONUtilitaire::parse(R"({"a":{"b":7},"c":1})"));
  // A replaced member, like a pair added again, takes the last place.
  EXPECT_EQ(U::ToStr(objet.get()), uR"({"c":1,"a":{"b":7}})");
  U::SetCardinal(objet.get(), u"c", 2);
  EXPECT_EQ(U::ToStr(objet.get()), uR"({"a":{"b":7},"c":2})");

  // The same path twice leaves one member with the second value.
  U::AddPair(objet.get(), u"a.b", std::make_unique<jsonJSONUtilitaire>("deux"));
  EXPECT_EQ((*objet)["a"], jsonJSONUtilitaire::parse(R"({"b":"deux"})"));

  // Nothing is added without a value, an object or a path.
  EXPECT_FALSE(U::AddPair(objet.get(), u"x", nullptr));
  EXPECT_FALSE(U::AddPair(nullptr, u"x", std::make_unique<jsonJSONUtilitaire>(1)));
  EXPECT_FALSE(U::AddPair(objet.get(), u"  ", std::make_unique<jsonJSONUtilitaire>(1)));
  // Without an array the call adds nothing and hands back the object it was given.
  EXPECT_EQ(U::AjouterTableau(objet.get(), u"t", nullptr), objet.get());
  U::AjouterTableau(objet.get(), u"t", std::make_unique<jsonJSONUtilitaire>(jsonJSONUtilitaire::array({1, 2})));
  EXPECT_EQ((*objet)["t"], jsonJSONUtilitaire::array({1, 2}));

  jsonJSONUtilitaire* trouve = nullptr;
  EXPECT_TRUE(U::GetObjet(objet.get(), u"a", trouve));
  // The pointer leads into the tree and is not a copy. When the member is not an object, as with
  // c, the pointer is reset to null.
  EXPECT_EQ(trouve, &(*objet)["a"]);
  EXPECT_FALSE(U::GetObjet(objet.get(), u"c", trouve));
  EXPECT_FALSE(trouve);
  // Reading does not make room as writing does: c is a number, so c.d is not found and c stays as
  // it is.
  EXPECT_FALSE(U::GetObjet(objet.get(), u"c.d", trouve));
}

TEST(JSONUtilitaire, TextsAreStoredWithLFAndReadWithCRLF) {
  std::unique_ptr<jsonJSONUtilitaire> objet = Objet("{}");
  U::SetString(objet.get(), u"t", u"a\r\nb\rc\nd");
  EXPECT_EQ((*objet)["t"], "a\nb\nc\nd");

  String texte;
  // A limit of 0 means no cut, and -1 means kTailleMaxChaineJSON. GetStringNative leaves the
  // stored line breaks as they are.
  EXPECT_TRUE(U::GetString(objet.get(), u"t", texte, 0));
  EXPECT_EQ(texte, u"a\r\nb\r\nc\r\nd");
  EXPECT_TRUE(U::GetStringNative(objet.get(), u"t", texte));
  EXPECT_EQ(texte, u"a\nb\nc\nd");

  // Cut in UTF-16 units, after the line breaks were made single.
  (*objet)["long"] = std::string(12000, 'x');
  EXPECT_TRUE(U::GetString(objet.get(), u"long", texte, -1));
  EXPECT_EQ(texte, String(kTailleMaxChaineJSON, u'x'));
  (*objet)["court"] = "ab\r\ncd";
  // The cut is made on ab\ncd, whose first 4 units are ab\nc; the break is widened to \r\n
  // afterwards, so 5 units come back.
  EXPECT_TRUE(U::GetString(objet.get(), u"court", texte, 4));
  EXPECT_EQ(texte, u"ab\r\nc");
  EXPECT_TRUE(U::GetString(objet.get(), u"long", texte, 0));
  EXPECT_EQ(texte.size(), 12000u);

  (*objet)["n"] = 5;
  // A number is not converted to text, and the earlier content of texte is cleared.
  EXPECT_FALSE(U::GetStringNative(objet.get(), u"n", texte));
  EXPECT_EQ(texte, u"");
  EXPECT_FALSE(U::GetString(objet.get(), u"absent", texte, -1));
}

TEST(JSONUtilitaire, Numbers) {
  std::unique_ptr<jsonJSONUtilitaire> objet =
      Objet(R"({"i":-7,"grand":4294967301,"f":1.5,"s":"5","neg":-1,"hors":9223372036854775808})");
  // 4294967301 is 2^32 + 5: it does not fit an int32_t, and GetCardinal returns its low 32 bits,
  // 5. 9223372036854775808 is 2^63, beyond a signed 64-bit integer, and both getters refuse it.
  struct Cas {
    const char16_t* Nom;
    bool Integer;
    int32_t ValeurInteger;
    bool Cardinal;
    uint32_t ValeurCardinal;
  };
  const Cas cas[] = {
      {u"i", true, -7, false, 0},    {u"grand", false, 0, true, 5}, {u"f", false, 0, false, 0},
      {u"s", false, 0, false, 0},    {u"neg", true, -1, false, 0},  {u"hors", false, 0, false, 0},
      {u"absent", false, 0, false, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Nom));
    // Starting at 99 shows that the 0 expected after a failure was written by the call.
    int32_t entier = 99;
    uint32_t cardinal = 99;
    EXPECT_EQ(U::GetInteger(objet.get(), c.Nom, entier), c.Integer);
    EXPECT_EQ(entier, c.ValeurInteger);
    EXPECT_EQ(U::GetCardinal(objet.get(), c.Nom, cardinal), c.Cardinal);
    EXPECT_EQ(cardinal, c.ValeurCardinal);
  }
}

TEST(JSONUtilitaire, EachKindRoundTripsThroughAVariableObject) {
  // The index of a name is the ordinal written in _T, so inserting or moving a value of the
  // enumeration changes what existing JSON means.
  constexpr const char16_t* kNoms[] = {
      u"TypeHttpCategorie",           u"TypeHttpCardinal",        u"TypeHttpBoolean",
      u"TypeHttpString",              u"TypeHttpColor",           u"TypeHttpAlignment_Inutilise",
      u"TypeHttpFontStyles_Inutilise", u"TypeHttpDateTime",       u"TypeHttpDomaine",
      u"TypeHttpTraduction",          u"TypeHttpNote",            u"TypeHttpEnsembleCardinal",
      u"_TypeHttpLongNote_Inutilise", u"TypeHttpDouble",          u"TypeHttpArrondi",
      u"TypeHttpEnsemble",            u"TypeHttpIP",              u"TypeHttpUrl",
      u"TypeHttpSetOf_MrFiche",       u"_TypeHttpDoubleNote_Inutilise", u"TypeHttpInteger",
      u"TypeHttpHtml",                u"_TypeHttpJSON_Inutilise", u"TypeHttpChaineBrute",
      u"TypeHttpElement",             u"TypeHttpFichierBase64",   u"TypeHttpEnsembleNombre",
      u"TypeHttpHtmlSafe"};
  for (uint32_t ordinal = 0; ordinal < 28; ++ordinal) {
    const auto genre = static_cast<TypeHttpVariable>(ordinal);
    SCOPED_TRACE(ordinal);
    EXPECT_EQ(GetEnumName(TypeInfo<TypeHttpVariable>(), ordinal), kNoms[ordinal]);

    std::unique_ptr<jsonJSONUtilitaire> objet = Objet("{}");
    // The first setter creates var and the second finds it, so both members end up in one object.
    U::SetCardinal(objet.get(), u"var._T", ordinal);
    U::SetString(objet.get(), u"var.V", u"valeur " + IntToStr(ordinal));
    // Going through text proves that kind and value survive serialisation, not just that they are
    // in the tree.
    const std::unique_ptr<jsonJSONUtilitaire> relu = U::Parse(U::ToStr(objet.get()));

    TypeHttpVariable lu;
    jsonJSONUtilitaire* variable = nullptr;
    ASSERT_TRUE(U::GetObjet(relu.get(), u"var", variable));
    EXPECT_TRUE(U::GetTypeVariable(variable, lu));
    EXPECT_EQ(lu, genre);
    String texte;
    EXPECT_TRUE(U::GetVariable(relu.get(), u"var", genre, texte));
    EXPECT_EQ(texte, u"valeur " + IntToStr(ordinal));
    jsonJSONUtilitaire* valeur = nullptr;
    // An empty path designates the object passed in, so a variable already at hand is read without
    // its name.
    EXPECT_TRUE(U::GetVariable(variable, u"", genre, valeur));
    EXPECT_EQ(valeur, U::GetValueVariable(variable));
    // The next ordinal, with 27 wrapping to 0, is a valid kind but the wrong one, so the refusal
    // comes from the mismatch.
    EXPECT_FALSE(U::GetVariable(relu.get(), u"var", static_cast<TypeHttpVariable>((ordinal + 1) % 28), texte));
    EXPECT_EQ(texte, u"");
  }
}

TEST(JSONUtilitaire, VariablesRefused) {
  // Kinds run from 0 to 27, so 28 is one too many. 256 cut to a byte would be 0, a valid kind, so
  // the range must be checked before narrowing.
  std::unique_ptr<jsonJSONUtilitaire> objet = Objet(R"({
      "hors": {"_T": 28, "V": "x"},
      "tres": {"_T": 256, "V": "x"},
      "sansV": {"_T": 3},
      "objetV": {"_T": 3, "V": {}},
      "nombre": {"_T": 20, "V": 12},
      "brute": {"_T": 23, "V": "<b>texte</b>"},
      "pasBrute": {"_T": 3, "V": "texte"},
      "texte": "x"})");
  String texte;
  jsonJSONUtilitaire* valeur = nullptr;
  TypeHttpVariable genre;
  EXPECT_FALSE(U::GetVariable(objet.get(), u"hors", TypeHttpCategorie, texte));
  EXPECT_FALSE(U::GetTypeVariable(&(*objet)["hors"], genre));
  EXPECT_FALSE(U::GetTypeVariable(&(*objet)["tres"], genre));
  EXPECT_FALSE(U::GetVariable(objet.get(), u"sansV", TypeHttpString, valeur));
  // The overload that returns a JSON value accepts an object in V. The one that returns text
  // refuses it, yet writes the number 12 as text.
  EXPECT_TRUE(U::GetVariable(objet.get(), u"objetV", TypeHttpString, valeur));
  EXPECT_FALSE(U::GetVariable(objet.get(), u"objetV", TypeHttpString, texte));
  EXPECT_TRUE(U::GetVariable(objet.get(), u"nombre", TypeHttpInteger, texte));
  EXPECT_EQ(texte, u"12");

  EXPECT_TRUE(U::GetStringBrute(objet.get(), u"brute", texte));
  EXPECT_EQ(texte, u"<b>texte</b>");
  // A variable of another kind counts as found but gives no text, while a member that is no
  // variable at all is a failure.
  EXPECT_TRUE(U::GetStringBrute(objet.get(), u"pasBrute", texte));
  EXPECT_EQ(texte, u"");
  EXPECT_FALSE(U::GetStringBrute(objet.get(), u"texte", texte));
}

TEST(JSONUtilitaire, ElementObjects) {
  // -1 leaves out a number and an empty text leaves out the label, but 0 is a real value and is
  // written.
  EXPECT_EQ(*U::CreerObjet(-1, u"", 3), jsonJSONUtilitaire::parse(R"({"P":3})"));
  EXPECT_EQ(*U::CreerObjet(0, u"Salle B", -1), jsonJSONUtilitaire::parse(R"({"G":0,"L":"Salle B"})"));
  EXPECT_EQ(*U::CreerObjet(-1, u"", -1), jsonJSONUtilitaire::object());
}

}  // namespace
}  // namespace orv

/*
 * Checks the JSON reader and writer, then the ordered object type they share. ParserJSON yields an
 * empty pointer for text it refuses, so its result is tested before it is dereferenced. Most
 * checks compare the UTF-8 text written by JSONEnTexteUtf8, which makes member order visible. The
 * last test works on an object directly, to see that lookups survive removals, copying and
 * clearing.
 */
#include "platform/rtl/Json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace orv {
namespace {

// Nested empty arrays: a depth of 2 gives [[]].
std::string Imbrique(int AProfondeur) { return std::string(AProfondeur, '[') + std::string(AProfondeur, ']'); }

TEST(Json, ParsingRefusesWithoutRaising) {
  // The limit itself is accepted and one more level is refused. The depth of 100000 must come back
  // as a refusal too, not exhaust the stack.
  EXPECT_TRUE(ParserJSON(Imbrique(kProfondeurMaximaleJSON)));
  EXPECT_FALSE(ParserJSON(Imbrique(kProfondeurMaximaleJSON + 1)));
  EXPECT_FALSE(ParserJSON(Imbrique(100000)));
  EXPECT_FALSE(ParserJSON("{\"a\":\"\xC3\"}")) << "invalid UTF-8";
  EXPECT_FALSE(ParserJSON(""));
  std::unique_ptr<TJSONValue> avecBom = ParserJSON("\xEF\xBB\xBF{\"a\":\"\xC3\xA9\"}");
  ASSERT_TRUE(avecBom);
  EXPECT_EQ(JSONEnTexteUtf8(*avecBom), "{\"a\":\"\xC3\xA9\"}");
}

TEST(Json, WritingNeverFails) {
  const TJSONValue valeur = {{"t", std::string("a\xFF")}};
  // The stray byte FF is written as EF BF BD, the UTF-8 form of U+FFFD, instead of making the
  // writer raise.
  EXPECT_EQ(JSONEnTexteUtf8(valeur), "{\"t\":\"a\xEF\xBF\xBD\"}");
}

TEST(Json, ObjectsKeepTheOrderOfTheirMembers) {
  TJSONValue descripteur = TJSONValue::object();
  descripteur["type"] = "endpoint";
  descripteur["id"] = "{9610F1A5-4631-47BF-9BE7-4295802E5F43}";
  descripteur["roles"] = 84;
  EXPECT_EQ(JSONEnTexteUtf8(descripteur),
            "{\"type\":\"endpoint\",\"id\":\"{9610F1A5-4631-47BF-9BE7-4295802E5F43}\",\"roles\":84}");
  // Read and written back in the order of the text; a name given twice keeps
  // its first place and its last value.
  const std::unique_ptr<TJSONValue> lu = ParserJSON("{\"z\":1,\"a\":{\"y\":2,\"b\":3},\"m\":[],\"z\":4}");
  ASSERT_TRUE(lu);
  EXPECT_EQ(JSONEnTexteUtf8(*lu), "{\"z\":4,\"a\":{\"y\":2,\"b\":3},\"m\":[]}");
  // Equality of objects does not depend on the order.
  EXPECT_EQ(*lu, *ParserJSON("{\"m\":[],\"a\":{\"b\":3,\"y\":2},\"z\":4}"));
  EXPECT_NE(*lu, *ParserJSON("{\"m\":[],\"a\":{\"b\":3,\"y\":2},\"z\":5}"));
}

TEST(Json, LargeObjectsFindTheirMembersThroughRemovals) {
  TJSONValue objet = TJSONValue::object();
  for (int i = 0; i < 1000; ++i) objet["k" + std::to_string(i)] = i;
  // This address is taken before the removals and compared after them, so erasing members must not
  // move the values of the others.
  const TJSONValue* k999 = &objet["k999"];
  objet.erase("k0");
  objet.erase("k500");
  objet["k0"] = -1;  // back, at the end
  EXPECT_EQ(k999, &objet["k999"]) << "values stay where they are";
  // 1000 members, less two erased, plus k0 put back: 999.
  EXPECT_EQ(objet.size(), 999u);
  EXPECT_FALSE(objet.contains("k500"));
  for (int i = 1; i < 1000; ++i)
    if (i != 500) {
      EXPECT_EQ(objet.at("k" + std::to_string(i)), i) << i;
    }
  EXPECT_EQ(objet.begin().key(), "k1");
  EXPECT_EQ((--objet.end()).key(), "k0");
  EXPECT_EQ(objet["k0"], -1);
  // A copy keeps order and index.
  const TJSONValue copie = objet;
  EXPECT_EQ(copie.find("k42").value(), 42);
  EXPECT_EQ(JSONEnTexteUtf8(copie), JSONEnTexteUtf8(objet));
  objet.clear();
  EXPECT_FALSE(objet.contains("k1"));
}

}  // namespace
}  // namespace orv

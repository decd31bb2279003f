#include "platform/rtl/Json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace orv {
namespace {

std::string Imbrique(int AProfondeur) { return std::string(AProfondeur, '[') + std::string(AProfondeur, ']'); }

TEST(Json, ParsingRefusesWithoutRaising) {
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
  EXPECT_EQ(JSONEnTexteUtf8(valeur), "{\"t\":\"a\xEF\xBF\xBD\"}");
}

}  // namespace
}  // namespace orv

/*
 * Checks the wrapper that carries a JSON object between text, UTF-8 bytes and memory. Text that
 * fails to parse gives an empty object, while valid JSON of another type raises, so callers must
 * tell the two apart. The wrapper either borrows the object or owns it, depending on how it was
 * created.
 */
#include "foundation/results/RefJsonObject.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using json = TJSONValue;

TBytes OctetsRefJsonObject(std::string_view AUtf8) { return TBytes(AUtf8.begin(), AUtf8.end()); }

TEST(RefJsonObject, TextToBytesKeepsTheJsonText) {
  for (const char16_t* texte : {u"{\"a\":1}", u"{\"nom\":\"Élève été\",\"t\":[1,{\"b\":null}]}"}) {
    Ref<IRefJsonObject> ref = RefJsonObjectDepuisTexte(texte);
    ASSERT_TRUE(ref);
    EXPECT_EQ(RefJsonObjectEnOctets(ref), OctetsRefJsonObject(UTF8Encode(texte)));
  }
  // Null and no bytes correspond in both directions, unlike unparsable bytes, which give a wrapper
  // round an empty object.
  EXPECT_EQ(RefJsonObjectEnOctets(nullptr), TBytes());
  EXPECT_FALSE(RefJsonObjectDepuisOctets(TBytes()));
}

TEST(RefJsonObject, WhatDoesNotParseGivesAnEmptyObject) {
  // Not JSON, truncated, a second value, deeper than the limit: never an
  // exception, an empty object.
  const std::string profond = std::string(kProfondeurMaximaleJSON + 1, '[') + std::string(kProfondeurMaximaleJSON + 1, ']');
  for (const std::string& texte : {std::string("pas du json"), std::string("{\"a\":"), std::string("{} {}"),
                                   std::string("{\"a\":") + profond + "}", std::string("\xFF\xFE")}) {
    // Cut to 20 characters because the nested case is a long run of brackets.
    SCOPED_TRACE(texte.substr(0, 20));
    Ref<IRefJsonObject> ref = RefJsonObjectDepuisOctets(OctetsRefJsonObject(texte));
    ASSERT_TRUE(ref);
    EXPECT_EQ(*ref->GetJsonObject(), json::object());
  }
  // A value that is not an object is refused.
  for (const char* texte : {"[1,2]", "\"texte\"", "3"})
    test::AttendreException<EInvalidCast>([&] { RefJsonObjectDepuisOctets(OctetsRefJsonObject(texte)); }, SInvalidCast);
}

TEST(RefJsonObject, OwnershipFollowsTheWrapper) {
  json objet = {{"a", 1}};
  {
    Ref<IRefJsonObject> emprunte = CreerRefJsonObject(objet);
    // The same address means that changes through the wrapper reach the caller's object, which
    // outlives it below.
    EXPECT_EQ(emprunte->GetJsonObject(), &objet);
    (*emprunte->GetJsonObject())["b"] = 2;
  }
  EXPECT_EQ(objet, json::parse(R"({"a":1,"b":2})"));

  // Owned objects go with the last reference (checked by the sanitizers).
  Ref<IRefJsonObject> possede = CreerRefJsonObject(std::make_unique<json>(json{{"c", 3}}));
  Ref<IRefJsonObject> copie = possede;
  possede = nullptr;
  EXPECT_EQ(RefJsonObjectEnOctets(copie), OctetsRefJsonObject("{\"c\":3}"));
  // A null pointer is replaced by an empty object, so GetJsonObject can be dereferenced.
  EXPECT_EQ(*CreerRefJsonObject(nullptr)->GetJsonObject(), json::object());
}

}  // namespace
}  // namespace orv

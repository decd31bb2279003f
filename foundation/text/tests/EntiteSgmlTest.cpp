/*
 * Checks the entity tables of the SGML, XML and HTML classes: what each one names, how an entity
 * is looked up by name, number or character, and how it is written back. A character without a
 * name in the table still gets an entity, whose named form falls back to the decimal one. The last
 * test covers the shared HTML table when several threads ask for it together.
 */
#include <gtest/gtest.h>

#include <thread>

#include "foundation/text/EntiteHtml.h"
#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

// Counts the characters that have a real name, by looking at what follows the "&": a "#" there
// means the numeric fallback. The bound 0x3000 lies above the highest code tested by name, 9830
// (0x2666).
int NombreEntitesNommees(const TEntitesSgml& AT) {
  int n = 0;
  for (uint32_t c = 0; c < 0x3000; ++c) n += AT.ChercherEntiteParCaractere(c)->FormeNommee()[1] != u'#';
  return n;
}

TEST(EntiteSgml, TablesHoldTheirStandardSets) {
  EXPECT_EQ(NombreEntitesNommees(TEntitesSgml()), 4);
  EXPECT_EQ(NombreEntitesNommees(TEntitesXml()), 5);
  const TEntitesHtml& html = TEntitesHtmlParDefaut::GetEntites();
  EXPECT_EQ(NombreEntitesNommees(html), 252);
  struct Cas {
    const char16_t* nom;
    uint32_t code;
  } cas[] = {{u"nbsp", 160}, {u"diams", 9830}, {u"OElig", 338}, {u"euro", 8364},
             {u"lang", 9001}, {u"rang", 9002}, {u"quot", 34},   {u"eacute", 233}};
  for (const auto& c : cas) {
    EXPECT_EQ(html.ChercherEntiteParNom(c.nom)->Caractere(), c.code);
    EXPECT_EQ(html.ChercherEntiteParCaractere(c.code)->FormeNommee(), u"&" + String(c.nom) + u";");
  }
  Ref<IEntiteSgml> e;
  // The trailing space and the capital both differ from "eacute". Failed searches must leave the
  // reference empty, as checked after the three of them.
  EXPECT_FALSE(html.TryChercherEntiteParNom(u"Eacute ", e));
  EXPECT_FALSE(html.TryChercherEntiteParNom(u"EACUTE", e));  // names are case-sensitive
  EXPECT_FALSE(TEntitesXml().TryChercherEntiteParNom(u"eacute", e));
  EXPECT_FALSE(e);
}

TEST(EntiteSgml, FormsOfAnEntity) {
  const TEntitesHtml html;
  EXPECT_EQ(html.ChercherEntiteParCaractere(233)->FormeNommee(), u"&eacute;");
  EXPECT_EQ(TEntitesXml().ChercherEntiteParCaractere(233)->FormeNommee(), u"&#233;");
  const Ref<IEntiteSgml> rire = html.ChercherEntiteParCaractere(128512);
  EXPECT_EQ(rire->Texte(), u"😀");
  // 128512 is 0x1F600, beyond 16 bits, so the text is a surrogate pair of two units.
  EXPECT_EQ(rire->Texte().size(), 2u);
  EXPECT_EQ(rire->FormeNommee(), u"&#128512;");
  EXPECT_EQ(rire->FormeNumerique(), u"&#128512;");
  EXPECT_EQ(html.ChercherEntiteParNom(u"#x1D11E")->Texte(), u"𝄞");
  // A numeric reference leads to the same entity as the character: 38 is "&", which has a name.
  EXPECT_EQ(html.ChercherEntiteParNom(u"#38")->FormeNommee(), u"&amp;");
  EXPECT_TRUE(Supports<IEntiteSgml>(rire));
}

TEST(EntiteSgml, BadNumbersAndNames) {
  const TEntitesHtml html;
  // The numbers include 2^32, which would wrap to 0 in 32 bits, 1114112 (0x110000), one past the
  // last Unicode code point, and 55296 (0xD800), a surrogate that is no character by itself.
  for (StringView nom : {u"#", u"#x", u"#12a", u"#4294967296", u"#1114112", u"#55296", u"# 1", u"T"}) {
    try {
      html.ChercherEntiteParNom(nom);
      ADD_FAILURE() << UTF8Encode(nom);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"L'entité '" + String(nom) + u"' est inconnue");
    }
  }
}

TEST(EntiteSgml, DefaultTableIsBuiltOnceFromSeveralThreads) {
  const TEntitesHtml* vus[4] = {};
  std::vector<std::thread> threads;
  // Each thread writes to its own slot of the array, and the slots are read after the joins, so
  // the test needs no lock.
  for (auto& v : vus) threads.emplace_back([&v] { v = &TEntitesHtmlParDefaut::GetEntites(); });
  for (auto& t : threads) t.join();
  for (auto* v : vus) EXPECT_EQ(v, &TEntitesHtmlParDefaut::GetEntites());
}

}  // namespace
}  // namespace orv

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/text/ComparaisonLocale.h"
#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Unicode.h"

namespace orv {
namespace {

int32_t Natif(uint32_t AFlags, StringView AA, StringView AB) { return CompareStringNatif(AFlags, AA, AB); }

TEST(ComparaisonLocale, NativeComparisonLevels) {
  struct Cas {
    uint32_t flags;
    String a, b;
    int32_t attendu;
  } cas[] = {
      {0, u"cote", u"côte", CSTR_LESS_THAN},
      {0, u"côte", u"coter", CSTR_LESS_THAN},  // letters first, accents after
      {0, u"côte", u"Côte", CSTR_LESS_THAN},   // lower case first
      {NORM_IGNORECASE, u"Côte", u"côte", CSTR_EQUAL},
      {NORM_IGNORECASE, u"cote", u"côte", CSTR_LESS_THAN},
      {NORM_IGNORECASE | NORM_IGNORENONSPACE, u"cote", u"CÔTE", CSTR_EQUAL},
      {0, u"Émile", u"Ernest", CSTR_LESS_THAN},
      {0, u"", u"a", CSTR_LESS_THAN},
      {0, u"abc", u"abc", CSTR_EQUAL},
      {0, u"Zoé", u"zoe", CSTR_GREATER_THAN},
  };
  for (const auto& c : cas)
    EXPECT_EQ(Natif(c.flags, c.a, c.b), c.attendu) << UTF8Encode(c.a) << " / " << UTF8Encode(c.b);
}

// The comparison of texts below U+0100 without building their keys gives what the keys give: every
// pair of characters, then texts drawn from the letters that fold, decompose or expand, at both
// case-blind levels.
TEST(ComparaisonLocale, Latin1ShortWayMatchesKeys) {
  const uint32_t niveaux[] = {NORM_IGNORECASE, NORM_IGNORECASE | NORM_IGNORENONSPACE};
  for (char16_t a = 0; a < 0x100; ++a) {
    for (char16_t b = 0; b < 0x100; ++b) {
      const String ta(1, a), tb(1, b);
      for (uint32_t flags : niveaux)
        ASSERT_EQ(Natif(flags, ta, tb), detail::CompareStringParCles(flags, ta, tb)) << int(a) << " / " << int(b);
    }
  }
  const StringView alphabet = u"aAeEéÉèêëoOôœŒæÆßsStTÿyY zZ-'0\u00A0\u00B5\u00AA\u00BA\u00D0\u00F0\u00FE\u00DE";
  uint64_t graine = 20261214;
  const auto tirer = [&](size_t AMax) {
    graine = graine * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<size_t>((graine >> 33) % AMax);
  };
  const auto texte = [&] {
    String t;
    for (size_t n = tirer(7); n > 0; --n) t += alphabet[tirer(alphabet.size())];
    return t;
  };
  for (int i = 0; i < 20000; ++i) {
    const String ta = texte();
    // Often the same text in another case or with one letter changed, so that the later levels decide.
    String tb = tirer(2) == 0 ? texte() : ta;
    if (!tb.empty() && tb == ta) tb[tirer(tb.size())] = alphabet[tirer(alphabet.size())];
    for (uint32_t flags : niveaux)
      ASSERT_EQ(Natif(flags, ta, tb), detail::CompareStringParCles(flags, ta, tb))
          << UTF8Encode(ta) << " / " << UTF8Encode(tb);
  }
}

// The 64-bit image of a text never reverses the case-blind order and is the same for texts that
// compare equal: every character of the first plane alone, every pair of characters below U+0100,
// and texts longer than the image drawn from letters that fold, decompose, expand, combine or lie
// beyond the Latin-1 table (surrogate pairs included), all sorted by the comparison, then each image
// checked against the next one.
TEST(ComparaisonLocale, PrefixKeepsTheCaseBlindOrder) {
  std::vector<String> textes;
  for (char32_t c = 0; c < 0x10000; ++c) textes.emplace_back(1, static_cast<char16_t>(c));
  for (char16_t a = 0; a < 0x100; ++a)
    for (char16_t b = 0; b < 0x100; ++b) textes.push_back(String{a, b});
  const StringView alphabet =
      u"aAeEéÉèoOœŒæÆßsStTÿyY zZ'0\u00A0\u00B5\u00DE\u00FEŁłőǅΩω\u0301\u0316\uFB01\uFFFD\uFFFF\U0001F600\U00010000";
  uint64_t graine = 20261215;
  const auto tirer = [&](size_t AMax) {
    graine = graine * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<size_t>((graine >> 33) % AMax);
  };
  std::vector<String> lettres;
  for (size_t i = 0; i < alphabet.size();) {
    String lettre;
    AjouterCaractere(lettre, LireCaractere(alphabet, i));
    lettres.push_back(std::move(lettre));
  }
  for (int i = 0; i < 20000; ++i) {
    String t;
    for (size_t n = 1 + tirer(12); n > 0; --n) t += lettres[tirer(lettres.size())];
    textes.push_back(std::move(t));
  }
  // A text that has no key (some Greek letters with several marks) cannot be compared: its image
  // raises too.
  std::erase_if(textes, [&](const String& AT) {
    try {
      PrefixeTexteSansCasse(AT);
      return false;
    } catch (const Exception&) {
      EXPECT_THROW(Natif(NORM_IGNORECASE, AT, u"\u0100"), Exception) << UTF8Encode(AT);
      return true;
    }
  });
  std::stable_sort(textes.begin(), textes.end(),
                   [](const String& AA, const String& AB) { return Natif(NORM_IGNORECASE, AA, AB) == CSTR_LESS_THAN; });
  for (size_t i = 0; i + 1 < textes.size(); ++i) {
    const String& a = textes[i];
    const String& b = textes[i + 1];
    const uint64_t pa = PrefixeTexteSansCasse(a);
    const uint64_t pb = PrefixeTexteSansCasse(b);
    if (Natif(NORM_IGNORECASE, a, b) == CSTR_EQUAL) {
      ASSERT_EQ(pa, pb) << UTF8Encode(a) << " / " << UTF8Encode(b);
    } else {
      ASSERT_LE(pa, pb) << UTF8Encode(a) << " / " << UTF8Encode(b);
    }
  }
  // The image tells names apart by their first letters.
  EXPECT_LT(PrefixeTexteSansCasse(u"Dupond"), PrefixeTexteSansCasse(u"dupont"));
  EXPECT_EQ(PrefixeTexteSansCasse(u"Émile"), PrefixeTexteSansCasse(u"EMILE"));
  EXPECT_EQ(PrefixeTexteSansCasse(u""), 0u);
}

TEST(ComparaisonLocale, NulTerminatedLengths) {
  EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, u"abc", -1, u"abd", -1), CSTR_LESS_THAN);
  EXPECT_EQ(CompareStringEx(nullptr, NORM_IGNORECASE, u"ABC", -1, u"abcd", 3), CSTR_EQUAL);
}

TEST(ComparaisonLocale, LocaleNames) {
  EXPECT_EQ(LCIDToLocaleName(1036), u"fr-FR");
  EXPECT_EQ(LCIDToLocaleName(2057), u"en-GB");
  EXPECT_EQ(LCIDToLocaleName(LOCALE_INVARIANT), u"");
  EXPECT_THROW(LCIDToLocaleName(0xFFFF), Exception);
  EXPECT_NE(GetUserDefaultLCID(), 0u);
}

}  // namespace
}  // namespace orv

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "foundation/text/ComparaisonLocale.h"
#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Unicode.h"

namespace orv {
namespace {

int32_t Natif(uint32_t AFlags, StringView AA, StringView AB) { return CompareStringNatif(AFlags, AA, AB); }

// The characters of AAlphabet, one text each.
std::vector<String> Lettres(StringView AAlphabet) {
  std::vector<String> lettres;
  for (size_t i = 0; i < AAlphabet.size();) {
    String lettre;
    AjouterCaractere(lettre, LireCaractere(AAlphabet, i));
    lettres.push_back(std::move(lettre));
  }
  return lettres;
}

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
  const std::vector<String> lettres = Lettres(alphabet);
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

// A key of two texts and its bit image, written as a sorted index writes it.
struct TypeCleDeuxTextes {
  String Premier, Second;
  TImageBits Image;
  bool Complete = false;
};

struct TypeBilanImages {
  int32_t Completes = 0;
  int32_t CompletesAuTroisieme = 0;
  int32_t Arretees = 0;
};

// Sorts the keys by the native comparison, then checks each against the next: equal keys have equal
// images, the images never reverse the order, and a complete image proves equal a key that shares
// its bits.
TypeBilanImages VerifierOrdreDesImages(std::vector<TypeCleDeuxTextes>& ACles) {
  const auto comparer = [](const TypeCleDeuxTextes& AA, const TypeCleDeuxTextes& AB) {
    const int32_t r = Natif(NORM_IGNORECASE, AA.Premier, AB.Premier);
    return r != CSTR_EQUAL ? r : Natif(NORM_IGNORECASE, AA.Second, AB.Second);
  };
  const auto mots = [](const TImageBits& AImage) {
    return std::make_tuple(AImage.Mots[0], AImage.Mots[1], AImage.Mots[2]);
  };
  // The first ABits bits of both images are the same.
  const auto memeDebut = [](const TImageBits& AA, const TImageBits& AB, int32_t ABits) {
    for (int32_t m = 0; m < 3; ++m) {
      const int32_t bits = std::clamp(ABits - 64 * m, 0, 64);
      const uint64_t masque = bits == 0 ? 0 : ~uint64_t{0} << (64 - bits);
      if (((AA.Mots[m] ^ AB.Mots[m]) & masque) != 0) return false;
    }
    return true;
  };
  std::stable_sort(ACles.begin(), ACles.end(), [&](const TypeCleDeuxTextes& AA, const TypeCleDeuxTextes& AB) {
    return comparer(AA, AB) == CSTR_LESS_THAN;
  });
  TypeBilanImages bilan;
  for (size_t i = 0; i + 1 < ACles.size(); ++i) {
    const TypeCleDeuxTextes& a = ACles[i];
    const TypeCleDeuxTextes& b = ACles[i + 1];
    const std::string cas = UTF8Encode(a.Premier + u"|" + a.Second + u" / " + b.Premier + u"|" + b.Second);
    if (comparer(a, b) == CSTR_EQUAL) {
      EXPECT_EQ(mots(a.Image), mots(b.Image)) << cas;
    } else {
      EXPECT_LE(mots(a.Image), mots(b.Image)) << cas;
    }
    if (a.Image.Arrete) ++bilan.Arretees;
    if (a.Complete) {
      ++bilan.Completes;
      if (a.Image.Longueur > TImageBits::cBits) ++bilan.CompletesAuTroisieme;
      if (memeDebut(a.Image, b.Image, a.Image.Longueur)) EXPECT_EQ(comparer(a, b), CSTR_EQUAL) << cas;
    }
    if (testing::Test::HasFailure()) break;
  }
  return bilan;
}

// The bit image of keys made of two texts: compared as two words it never reverses the order, keys that compare equal
// have the same one, and a complete image proves the keys that share its bits equal. The letters drawn add what the
// compact codes treat apart: units below 'a' and above 'z' (escaped), NUL, the usual marks coded exactly and the others
// by range (a macron, a mark below, one beyond U+036F), ligatures, and texts long enough to carry marks past the
// positions the image writes.
TEST(ComparaisonLocale, BitImageKeepsTheOrderOfTwoTexts) {
  const String alphabet(u"aAàÀbeéÉèEoœŒæÆnñåç7- ßøz\u0301\u0300\u0304\u0316\u0327\u0308\u0483\0Ω", 34);
  const std::vector<String> lettres = Lettres(alphabet);
  uint64_t graine = 20261215;
  const auto tirer = [&](size_t AMax) {
    graine = graine * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<size_t>((graine >> 33) % AMax);
  };
  const auto texte = [&](size_t ALongueurMax) {
    String t;
    for (size_t n = tirer(ALongueurMax + 1); n > 0; --n) t += lettres[tirer(lettres.size())];
    return t;
  };
  std::vector<TypeCleDeuxTextes> cles;
  for (int i = 0; i < 30000; ++i) {
    TypeCleDeuxTextes c;
    c.Premier = texte(i % 3 == 0 ? 20 : 4);
    c.Second = texte(5);
    if (AjouterImageTexteSansCasse(c.Premier, c.Image))
      c.Complete = AjouterImageTexteSansCasse(c.Second, c.Image) && c.Image.Longueur < TImageBits::cBits;
    cles.push_back(std::move(c));
  }
  const TypeBilanImages bilan = VerifierOrdreDesImages(cles);
  EXPECT_GT(bilan.Completes, 1000);
  EXPECT_GT(bilan.Arretees, 1000);
  // Names of usual length leave room for the next field.
  TImageBits nom;
  ASSERT_TRUE(AjouterImageTexteSansCasse(u"Dupont-Lefèvre", nom));
  ASSERT_TRUE(AjouterImageTexteSansCasse(u"Jean", nom));
  EXPECT_LT(nom.Longueur, TImageBits::cBits);
  // "noël": four letters, the end, position 2 (15 - 2) with a diaeresis (6) and no other mark, the end.
  TImageBits noel;
  ASSERT_TRUE(AjouterImageTexteSansCasse(u"Noël", noel));
  EXPECT_EQ(noel.Longueur, 4 * 5 + 5 + 4 + 4 + 1 + 4);
  const uint64_t attendu = ((((uint64_t{'n' - 'a' + 2} << 15 | uint64_t{'o' - 'a' + 2} << 10 |
                               uint64_t{'e' - 'a' + 2} << 5 | uint64_t{'l' - 'a' + 2})
                              << 5)
                                 << 4 |
                             13) << 4 |
                            6)
                           << 5;
  EXPECT_EQ(noel.Mots[0], attendu << (64 - noel.Longueur));
  TImageBits grec;
  EXPECT_FALSE(AjouterImageTexteSansCasse(u"aΩb", grec));
  EXPECT_TRUE(grec.Arrete);
  EXPECT_EQ(grec.Mots[0], uint64_t{2} << 59 | uint64_t{29} << 54 | (~uint64_t{0} >> 10));
}

// A bit image of 192 bits (three words, marks placed in 5 bits up to the 30th position) never reverses the order of
// keys of two texts, gives keys that compare equal the same words, and, complete, proves the keys that share its bits
// equal. First texts of up to 34 letters, so that the second text often starts in the third word and marks lie
// beyond the 14th and the 30th positions.
TEST(ComparaisonLocale, BitImageOfThreeWordsKeepsTheOrderOfTwoTexts) {
  const String alphabet(u"aAàbeéÉèEoœænñç7- ßz\u0301\u0300\u0304\u0327\u0308Ω");
  const std::vector<String> lettres = Lettres(alphabet);
  uint64_t graine = 20261216;
  const auto tirer = [&](size_t AMax) {
    graine = graine * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<size_t>((graine >> 33) % AMax);
  };
  const auto texte = [&](size_t ALongueurMin, size_t ALongueurMax, const std::vector<String>& ALettres) {
    String t;
    for (size_t n = ALongueurMin + tirer(ALongueurMax - ALongueurMin + 1); n > 0; --n)
      t += ALettres[tirer(ALettres.size())];
    return t;
  };
  // Long texts of one base letter: they differ by their marks and where those lie.
  const std::vector<String> e = {u"e", u"é", u"è", u"E", u"É", u"e\u0301\u0327"};
  std::vector<TypeCleDeuxTextes> cles;
  for (int i = 0; i < 20000 + 34 * 35 / 2; ++i) {
    TypeCleDeuxTextes c;
    c.Image = TImageBits(TImageBits::cBitsMax);
    if (i < 34 * 35 / 2) {
      // 34 letters e, one or two of them é: every pair of mark positions, on both sides of the 30th.
      int p = 0;
      int q = i;
      while (q >= 34 - p) q -= 34 - p++;
      c.Premier = String(34, u'e');
      c.Premier[static_cast<size_t>(p)] = u'é';
      c.Premier[static_cast<size_t>(p + q)] = u'é';
    } else {
      c.Premier = i % 4 == 0 ? texte(12, 34, e) : i % 4 == 2 ? texte(12, 22, lettres) : texte(0, 3, lettres);
    }
    c.Second = texte(0, 6, lettres);
    if (AjouterImageTexteSansCasse(c.Premier, c.Image))
      c.Complete = AjouterImageTexteSansCasse(c.Second, c.Image) && c.Image.Longueur < c.Image.Capacite;
    cles.push_back(std::move(c));
  }
  EXPECT_GT(VerifierOrdreDesImages(cles).CompletesAuTroisieme, 200);
  // Values of 1 to 32 bits written across the words end to end, as a list of bits would hold them, then the rest set
  // to 1 when stopped.
  for (int essai = 0; essai < 2000; ++essai) {
    TImageBits image(essai % 2 == 0 ? TImageBits::cBitsMax : TImageBits::cBits);
    std::vector<int> bits;
    while (tirer(12) != 0) {
      const int32_t n = 1 + static_cast<int32_t>(tirer(32));
      const auto valeur = static_cast<uint32_t>(tirer(1u << 31)) * 2 + static_cast<uint32_t>(tirer(2));
      image.Ajouter(valeur, n);
      for (int32_t b = n - 1; b >= 0; --b) bits.push_back(static_cast<int>(valeur >> b & 1));
    }
    bits.resize(std::min<size_t>(bits.size(), static_cast<size_t>(image.Capacite)));
    ASSERT_EQ(image.Longueur, static_cast<int32_t>(bits.size()));
    if (essai % 3 == 0) {
      image.Arreter();
      bits.resize(static_cast<size_t>(image.Capacite), 1);
    }
    uint64_t attendus[3] = {};
    for (size_t b = 0; b < bits.size(); ++b)
      if (bits[b] != 0) attendus[b / 64] |= uint64_t{1} << (63 - b % 64);
    for (int32_t m = 0; m < 3; ++m) ASSERT_EQ(image.Mots[m], attendus[m]) << "essai " << essai << ", mot " << m;
  }
  // A stopped image of three words is all ones after its last written bit.
  TImageBits grec(TImageBits::cBitsMax);
  EXPECT_FALSE(AjouterImageTexteSansCasse(u"aΩb", grec));
  EXPECT_EQ(grec.Longueur, TImageBits::cBitsMax);
  EXPECT_EQ(grec.Mots[1], ~uint64_t{0});
  EXPECT_EQ(grec.Mots[2], ~uint64_t{0});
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

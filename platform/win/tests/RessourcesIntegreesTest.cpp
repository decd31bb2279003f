// Resources built into the program (cmake/RessourcesIntegrees.cmake, fixtures in fixtures/) and
// resource types given by name, in the program's tables and in resource-module archives.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/rtl/Zip.h"
#include "platform/win/Ressources.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {

// Built from fixtures/police.bin (RCDATA "PIKTFONT") and fixtures/fond.bin ("JPEG" "FOND").
std::span<const TRessourceIntegree> RessourcesIntegreesEssai();

namespace {

std::string RessourcesIntegreesTexte(const TBytes& AOctets) { return std::string(AOctets.begin(), AOctets.end()); }

TEST(RessourcesIntegrees, DeclaredTablesAreFoundByTypeAndNameWithoutRegardToCase) {
  // The table is declared for the program's own module, which the lookups below then search
  // through HInstance().
  DeclarerRessourcesModule(HInstance(), RessourcesIntegreesEssai());
  struct Cas {
    TTypeRessource Type;
    StringView Nom;
    const char* Contenu;  // nullptr: not found
  };
  // "#10" and "rcdata" both lead to the numeric type RT_RCDATA. The type is part of the key, so
  // FOND is not found under RCDATA although it exists under JPEG. The JPEG texts are split because
  // "\xd8" followed by "f" would be read as one longer hex escape.
  const Cas cas[] = {
      {RT_RCDATA, u"PiktFont", "police d essai\n"},
      {RT_RCDATA, u"piktfont", "police d essai\n"},
      {u"#10", u"PIKTFONT", "police d essai\n"},
      {u"rcdata", u"PIKTFONT", "police d essai\n"},
      {u"JPEG", u"Fond",
       "\xff\xd8"
       "fond\xff\xd9"},
      {u"jpeg", u"fond",
       "\xff\xd8"
       "fond\xff\xd9"},
      {RT_RCDATA, u"Fond", nullptr},
      {u"PNG", u"PIKTFONT", nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Nom));
    TBytes contenu;
    ASSERT_EQ(TrouverRessource(HInstance(), c.Type, c.Nom, contenu), c.Contenu != nullptr);
    if (c.Contenu) {
      EXPECT_EQ(RessourcesIntegreesTexte(contenu), c.Contenu);
    }
  }
  std::vector<uint16_t> langues;
  ASSERT_TRUE(EnumResourceLanguages(HInstance(), u"Jpeg", u"FOND", langues));
  // A built-in resource is listed under language 0.
  EXPECT_EQ(langues, std::vector<uint16_t>{0});
  TResourceStream flux(HInstance(), u"piktfont", RT_RCDATA);
  // "police d essai\n" is 15 bytes, and no terminator is counted.
  EXPECT_EQ(flux.Size(), 15);
}

TEST(RessourcesIntegrees, ArchivesHoldNamedTypes) {
  test::DossierTemporaire temporaire;
  const String chemin = UTF8ToString((temporaire.Chemin() / "module.zip").string());
  {
    // Entry names are type/name/language. The archive is closed before LoadLibraryDonnees opens
    // it, since a zip's directory is written at the end.
    TZipFile zip;
    zip.Open(chemin, zmWrite);
    zip.Add(TBytes{'j'}, u"JPEG/FOND/0");
    zip.Add(TBytes{'p'}, u"png/Coche/12");
    zip.Add(TBytes{'b'}, u"BITMAP/CARRE/0");
    zip.Add(TBytes{'x'}, u"#0/NUL/0");  // not a valid type: ignored
    zip.Close();
  }
  const HMODULE h = LoadLibraryDonnees(chemin);
  ASSERT_NE(h, 0u);
  TBytes contenu;
  EXPECT_TRUE(TrouverRessource(h, u"Jpeg", u"fond", contenu));
  EXPECT_EQ(contenu, TBytes{'j'});
  // COCHE is stored under language 12 and is asked for with it; the lookups that name no language
  // are for entries stored under 0.
  EXPECT_TRUE(TrouverRessource(h, u"PNG", u"COCHE", 12, contenu));
  EXPECT_EQ(contenu, TBytes{'p'});
  // The BITMAP written in the archive as text answers to the numeric RT_BITMAP.
  EXPECT_TRUE(TrouverRessource(h, RT_BITMAP, u"carre", contenu));
  EXPECT_FALSE(TrouverRessource(h, RT_RCDATA, u"FOND", contenu));
  FreeLibrary(h);
}

TEST(RessourcesIntegrees, InvalidTypeNamesAreRefused) {
  // After "#" a number is needed that fits a 16-bit id and is not zero: 70000 is above 65,535, and
  // "x" is no number.
  for (const StringView type : {StringView(u""), StringView(u"#0"), StringView(u"#70000"), StringView(u"#x")}) {
    SCOPED_TRACE(UTF8Encode(type));
    EXPECT_THROW(TTypeRessource{type}, EArgumentException);
  }
  // An empty type name in a table is refused when the table is declared, not at a later lookup.
  const TRessourceIntegree mauvaise[] = {{u"", u"X", 0, {}}};
  EXPECT_THROW(DeclarerRessourcesModule(HInstance(), mauvaise), EArgumentException);
}

}  // namespace
}  // namespace orv

/*
 * Checks the icon codes from three sides: the list built by CreerListeCodesPikt, the C_icon_
 * constants and the table returned by TableCodesPikt. One test looks at the shape of the list, one
 * ties sample names to constants and literal numbers, and one compares the whole set of codes with
 * a hand-written table of runs. The last two look names up in a map rebuilt from the list on each
 * call, so the tests share no state and can run in any order. Adding or removing a code means
 * changing both counts of 565 and the matching run.
 */
#include "foundation/properties/PiktFontCodes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/rtl/String.h"

namespace orv {
namespace {

// Indexes the list by name. The local unique_ptr owns the list, so the map copies names and codes
// and stays valid once the list is destroyed. A name present twice would silently keep its last
// code here; uniqueness is therefore tested on the list itself.
std::map<String, TypeCodeChar> CodesPiktParNom() {
  std::map<String, TypeCodeChar> codes;
  const std::unique_ptr<TypeListeCodesPikt> liste = CreerListeCodesPikt();
  // Objet carries the code itself as an integer, so a cast is enough to get it back.
  for (const TypeElementCodePikt& element : *liste) codes[element.Nom] = static_cast<TypeCodeChar>(element.Objet);
  return codes;
}

TEST(PiktFontCodes, ListHoldsEveryNamedCodeOnce) {
  const std::unique_ptr<TypeListeCodesPikt> liste = CreerListeCodesPikt();
  // With the range checks below, this size fixes the split: 339 codes from 0xE900 to 0xEA52, which
  // leaves 226 for the second range.
  ASSERT_EQ(liste->size(), 565u);
  std::set<uintptr_t> codes;
  std::set<String> noms;
  for (const TypeElementCodePikt& element : *liste) {
    // insert reports false when the value is already in the set, so a duplicate fails on the entry
    // that repeats it and the message shows which one.
    EXPECT_TRUE(codes.insert(element.Objet).second) << element.Objet;
    EXPECT_TRUE(noms.insert(element.Nom).second) << UTF8Encode(element.Nom);
    // Limited to position 0, rfind is a prefix test: it gives 0 when the name begins with C_icon_
    // and npos otherwise, even if the prefix appears further on.
    EXPECT_EQ(element.Nom.rfind(u"C_icon_", 0), 0u) << UTF8Encode(element.Nom);
    EXPECT_TRUE((element.Objet >= 0xE900 && element.Objet <= 0xEA52) ||
                (element.Objet >= 0xF000 && element.Objet <= 0xF2D4))
        << element.Objet;
  }
  // Every code of the first range is named.
  for (uintptr_t code = 0xE900; code <= 0xEA52; ++code) EXPECT_TRUE(codes.count(code)) << code;
}

TEST(PiktFontCodes, NamesAndConstants) {
  const std::map<String, TypeCodeChar> codes = CodesPiktParNom();
  struct Cas {
    const char16_t* Nom;
    TypeCodeChar Constante;
    TypeCodeChar Code;
  };
  // The rows take in both ends of each code range: 0xE900 and 0xEA52, then 0xF000 and 0xF2D4.
  const Cas cas[] = {
      {u"C_icon_bug", C_icon_bug, 0xF188},
      {u"C_icon_glass", C_icon_glass, 0xF000},
      {u"C_icon_observation_attention_parents", C_icon_observation_attention_parents, 0xE900},
      {u"C_icon_chaise_ergo", C_icon_chaise_ergo, 0xEA52},
      {u"C_icon_uniF2D4", C_icon_uniF2D4, 0xF2D4},
      {u"C_icon_fermeture_widget", C_icon_fermeture_widget, 0xE98A},
      {u"C_icon_ok", C_icon_ok, 0xF00C},
      {u"C_icon_saisie_cahier_texte_V2", C_icon_saisie_cahier_texte_V2, 0xE987},
      {u"C_icon_f0fe", C_icon_f0fe, 0xF0FE},
  };
  for (const Cas& c : cas) {
    const auto trouve = codes.find(c.Nom);
    // Stops the test on a missing name, because the next line dereferences the iterator.
    ASSERT_TRUE(trouve != codes.end()) << UTF8Encode(c.Nom);
    EXPECT_EQ(trouve->second, c.Code) << UTF8Encode(c.Nom);
    // The list and the constant are each compared with the literal, so a failure tells which of
    // the two has moved.
    EXPECT_EQ(c.Constante, c.Code) << UTF8Encode(c.Nom);
  }
}

// Each run of consecutive codes, with its first and last name: inside a run the codes follow each
// other, and the gaps between runs hold no code.
TEST(PiktFontCodes, RunsOfConsecutiveCodes) {
  // Both ends belong to the run, and a run of one code repeats its code and name. Names are
  // written without C_icon_, which is added back at lookup.
  struct Serie {
    TypeCodeChar Premier;
    TypeCodeChar Dernier;
    const char16_t* NomPremier;
    const char16_t* NomDernier;
  };
  const Serie series[] = {
      {0xE900, 0xEA52, u"observation_attention_parents", u"chaise_ergo"},
      {0xF000, 0xF00E, u"glass", u"zoom_in"},
      {0xF010, 0xF011, u"zoom_out", u"off"},
      {0xF013, 0xF017, u"cog", u"time"},
      {0xF019, 0xF019, u"download_alt", u"download_alt"},
      {0xF01C, 0xF01C, u"inbox", u"inbox"},
      {0xF01E, 0xF01E, u"repeat", u"repeat"},
      {0xF021, 0xF028, u"refresh", u"volume_up"},
      {0xF02D, 0xF03E, u"book", u"picture"},
      {0xF040, 0xF042, u"pencil", u"adjust"},
      {0xF044, 0xF046, u"edit", u"check"},
      {0xF053, 0xF054, u"chevron_left", u"chevron_right"},
      {0xF059, 0xF05A, u"question_sign", u"info_sign"},
      {0xF060, 0xF063, u"arrow_left", u"arrow_down"},
      {0xF065, 0xF06A, u"resize_full", u"exclamation_sign"},
      {0xF06E, 0xF06E, u"eye_open", u"eye_open"},
      {0xF070, 0xF071, u"eye_close", u"warning_sign"},
      {0xF073, 0xF075, u"calendar", u"comment"},
      {0xF077, 0xF078, u"chevron_up", u"chevron_down"},
      {0xF07B, 0xF07E, u"folder_close", u"resize_horizontal"},
      {0xF080, 0xF080, u"bar_chart", u"bar_chart"},
      {0xF085, 0xF086, u"cogs", u"comments"},
      {0xF089, 0xF089, u"star_half", u"star_half"},
      {0xF08B, 0xF08B, u"signout", u"signout"},
      {0xF08D, 0xF08E, u"pushpin", u"external_link"},
      {0xF090, 0xF091, u"signin", u"trophy"},
      {0xF093, 0xF093, u"upload_alt", u"upload_alt"},
      {0xF095, 0xF09A, u"phone", u"facebook"},
      {0xF09C, 0xF09E, u"unlock", u"rss"},
      {0xF0A0, 0xF0A2, u"hdd", u"bell"},
      {0xF0AC, 0xF0AD, u"globe", u"wrench"},
      {0xF0B1, 0xF0B2, u"briefcase", u"fullscreen"},
      {0xF0C0, 0xF0C2, u"group", u"cloud"},
      {0xF0C6, 0xF0C7, u"paper_clip", u"save"},
      {0xF0C9, 0xF0CE, u"reorder", u"table"},
      {0xF0D0, 0xF0D0, u"magic", u"magic"},
      {0xF0E2, 0xF0E3, u"undo", u"legal"},
      {0xF0E7, 0xF0E9, u"bolt", u"umbrella"},
      {0xF0EB, 0xF0EE, u"light_bulb", u"cloud_upload"},
      {0xF0F0, 0xF0F2, u"user_md", u"suitcase"},
      {0xF0F5, 0xF0F7, u"food", u"building"},
      {0xF0F9, 0xF0FA, u"ambulance", u"medkit"},
      {0xF0FD, 0xF0FE, u"h_sign", u"f0fe"},
      {0xF104, 0xF10E, u"angle_left", u"quote_right"},
      {0xF112, 0xF112, u"reply", u"reply"},
      {0xF114, 0xF115, u"folder_close_alt", u"folder_open_alt"},
      {0xF118, 0xF118, u"smile", u"smile"},
      {0xF123, 0xF123, u"star_half_empty", u"star_half_empty"},
      {0xF127, 0xF128, u"unlink", u"question"},
      {0xF12A, 0xF12A, u"exclamation", u"exclamation"},
      {0xF130, 0xF131, u"microphone", u"microphone_off"},
      {0xF13E, 0xF13E, u"unlock_alt", u"unlock_alt"},
      {0xF141, 0xF142, u"ellipsis_horizontal", u"ellipsis_vertical"},
      {0xF144, 0xF144, u"play_sign", u"play_sign"},
      {0xF153, 0xF155, u"eur", u"usd"},
      {0xF182, 0xF183, u"female", u"male"},
      {0xF185, 0xF188, u"sun", u"bug"},
      {0xF193, 0xF193, u"handicap", u"handicap"},
      {0xF19D, 0xF19D, u"diplome", u"diplome"},
      {0xF1B9, 0xF1B9, u"voiture", u"voiture"},
      {0xF1C0, 0xF1C9, u"serveur", u"fichier_web"},
      {0xF1CD, 0xF1CD, u"assistance", u"assistance"},
      {0xF1D9, 0xF1DA, u"envoyer", u"retour_arriere"},
      {0xF1DD, 0xF1DE, u"paragraphe", u"parametre"},
      {0xF1E3, 0xF1E3, u"ballon_foot", u"ballon_foot"},
      {0xF1F9, 0xF1FA, u"copyright", u"arobase"},
      {0xF1FD, 0xF1FD, u"anniversaire", u"anniversaire"},
      {0xF200, 0xF201, u"diagramme_camembert", u"graphe_courbe"},
      {0xF204, 0xF207, u"toggle_switch_off", u"bus"},
      {0xF221, 0xF222, u"venus", u"mars"},
      {0xF236, 0xF236, u"internat", u"internat"},
      {0xF245, 0xF246, u"curseur_souris", u"curseur_typo"},
      {0xF25D, 0xF25E, u"reserver", u"cc"},
      {0xF26C, 0xF26C, u"ecran", u"ecran"},
      {0xF287, 0xF287, u"usb", u"usb"},
      {0xF29A, 0xF29A, u"accessibilite_web", u"accessibilite_web"},
      {0xF2A0, 0xF2A0, u"uniF2A0", u"uniF2A0"},
      {0xF2A2, 0xF2A2, u"uniF2A2", u"uniF2A2"},
      {0xF2A4, 0xF2A4, u"uniF2A4", u"uniF2A4"},
      {0xF2A8, 0xF2A8, u"uniF2A8", u"uniF2A8"},
      {0xF2B5, 0xF2B5, u"projet_accompagnement", u"projet_accompagnement"},
      {0xF2BA, 0xF2BA, u"uniF2BA", u"uniF2BA"},
      {0xF2BC, 0xF2BE, u"uniF2BC", u"uniF2BE"},
      {0xF2C0, 0xF2C0, u"uniF2C0", u"uniF2C0"},
      {0xF2C3, 0xF2C3, u"uniF2C3", u"uniF2C3"},
      {0xF2D0, 0xF2D0, u"uniF2D0", u"uniF2D0"},
      {0xF2D2, 0xF2D2, u"uniF2D2", u"uniF2D2"},
      {0xF2D4, 0xF2D4, u"uniF2D4", u"uniF2D4"},
  };
  const std::map<String, TypeCodeChar> parNom = CodesPiktParNom();
  std::set<TypeCodeChar> attendus;
  for (const Serie& s : series) {
    // The run 0xF010 to 0xF011 inserts two codes; 0xF00F, between it and the run before, is never
    // inserted, so a table that held it would fail the comparison below.
    for (uint32_t code = s.Premier; code <= s.Dernier; ++code) attendus.insert(static_cast<TypeCodeChar>(code));
    // at throws on an unknown name, so a renamed first or last icon fails the test instead of
    // reading as code 0.
    EXPECT_EQ(parNom.at(String(u"C_icon_") + s.NomPremier), s.Premier) << UTF8Encode(s.NomPremier);
    EXPECT_EQ(parNom.at(String(u"C_icon_") + s.NomDernier), s.Dernier) << UTF8Encode(s.NomDernier);
  }
  std::set<TypeCodeChar> declares;
  for (const TypeCodePiktNomme& code : TableCodesPikt()) declares.insert(code.Code);
  // Set equality works both ways: a code missing from a run and a code sitting in a gap both fail.
  // Repeated codes collapse in a set and would not show here.
  EXPECT_EQ(declares, attendus);
  // Guards the run table itself: two overlapping rows would merge in the set and bring the count
  // below 565.
  EXPECT_EQ(attendus.size(), 565u);
}

}  // namespace
}  // namespace orv

/*
 * Pins the text form of the Windows administration settings and checks that it reads back to an
 * equal value. One filled example feeds both tests: the first compares its text character by
 * character, the second damages that text in one place at a time. The damaged texts show which
 * error each kind of fault raises: wrong parameter, truncated string or failed conversion.
 */
#include "system/windows/ParamConfigAdminWindows.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

TypeParamConfigAdminWindows ParamConfigAdminWindowsExemple() {
  TypeParamConfigAdminWindows p;
  p.ModeSilencieux = true;
  p.Affichages = {cawServices};
  p.Titre = u"Serveur; \"Lycée\" \\ principal";
  p.DossierConfig = u"/var/lib/orvalis/";
  p.ChangerConfigHttpSysteme = true;
  p.UrlAReserver = u"https://+:443/Orvalis/";
  p.ServiceWindows.Action = GASW_CreationDemarrage;
  p.ServiceWindows.Identifiant = u"OrvalisServeur";
  p.ServiceWindows.LigneDeCommande = u"-svc \"a;b\"";
  // Separators and backslashes inside the values exercise the escaping, here at two levels because
  // the list is itself one field.
  p.ServiceWindows.Dependances = {u"Tcpip", u"Http;2", u"a\\b"};
  return p;
}

TEST(ParamConfigAdminWindows, TheTextFormIsPinnedAndReadsBack) {
  const TypeParamConfigAdminWindows p = ParamConfigAdminWindowsExemple();
  const String texte = ParamConfigAdminWindowsEnTexte(p);
  // The list is escaped twice. Http;2 becomes Http\;2; as a list item, then Http\\\;2\; once the
  // list is escaped as a field.
  EXPECT_EQ(texte,
            u"CAW3;-1;0;02;Serveur\\; \"Lycée\" \\\\ principal;0;/var/lib/orvalis/;-1;https://+:443/Orvalis/;;;"
            u"GASW_CreationDemarrage;;OrvalisServeur;;;;-svc \"a\\;b\";;Tcpip\\;Http\\\\\\;2\\;a\\\\\\\\b\\;;");
  EXPECT_EQ(ParamConfigAdminWindowsDepuisTexte(texte), p);
  EXPECT_EQ(ParamConfigAdminWindowsDepuisTexte(ParamConfigAdminWindowsEnTexte({})), TypeParamConfigAdminWindows{});
}

TEST(ParamConfigAdminWindows, TextsThatDoNotParseAreRefused) {
  const String bon = ParamConfigAdminWindowsEnTexte(ParamConfigAdminWindowsExemple());
  auto remplacer = [&](StringView AAncien, StringView ANouveau) {
    String t = bon;
    // AAncien must occur in the text: otherwise find gives npos and replace throws
    // std::out_of_range.
    t.replace(t.find(AAncien), AAncien.size(), ANouveau);
    return t;
  };
  const String incorrects[] = {
      remplacer(u";OrvalisServeur;", u";"),  // 19 fields
      u"caw3" + bon.substr(4),
      remplacer(u";02;", u";04;"),
      remplacer(u";02;", u";FFFFFFFF;"),
      remplacer(u"GASW_CreationDemarrage", u"GASW_Formatage"),
      u"CAW3;",
  };
  for (const String& t : incorrects)
    test::AttendreException([&] { ParamConfigAdminWindowsDepuisTexte(t); }, u"Paramètre incorrect");

  // A text must end with a closed field: a last backslash escapes nothing, and a last x starts a
  // field that no semicolon ends.
  for (const String& t : {bon + u"\\", bon.substr(0, bon.size() - 1) + u"x", String(u"CAW3;-1;0\\")})
    test::AttendreException([&] { ParamConfigAdminWindowsDepuisTexte(t); }, u"Chaîne de caractères tronquée");

  test::AttendreException<EConvertError>(
      [&] { ParamConfigAdminWindowsDepuisTexte(remplacer(u"CAW3;-1;", u"CAW3;oui;")); }, [](const EConvertError&) {});
}

}  // namespace
}  // namespace orv

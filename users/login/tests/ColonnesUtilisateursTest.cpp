/*
 * Checks the user-list columns, the formatting of a person's name and the conversion of
 * publication settings, mostly through tables of cases run in a loop. Column keys must survive a
 * round trip and unreadable stored keys must still give a usable column. Name layouts are compared
 * with and without first names, usual first name and prefix. The last tests fix how port texts
 * become 16-bit numbers and from how many pages a mailing is too large.
 */
#include <gtest/gtest.h>

#include <vector>

#include "users/login/AffranchissementMaileva.h"
#include "users/login/ColonnesUtilisateurs.h"
#include "users/login/NomPersonne.h"
#include "users/login/ParametresPublication.h"

namespace orv {

TEST(ColonnesUtilisateurs, ClesEtDescriptions) {
  for (TypeColonneUtilisateurs c = 0; c <= kColonneUtilisateursDerniere; ++c) {
    TypeColonneUtilisateurs lue = kColonneUtilisateursIdentifiantConnexion;
    // Starts from a value unrelated to the column; the family number is an output that this round
    // trip does not check.
    uint32_t famille = 99;
    EXPECT_TRUE(ColonneDepuisCle(CleColonneUtilisateurs(c), lue, famille));
    EXPECT_EQ(lue, c);
  }
  EXPECT_EQ(LargeurColonneUtilisateurs(1), 102);
  EXPECT_EQ(LargeurColonneUtilisateurs(24), 175);
  EXPECT_EQ(LargeurColonneUtilisateurs(25), 50);
  EXPECT_EQ(TitreCourtColonneUtilisateurs(23), u"Prov.");
  EXPECT_EQ(TitreLongColonneUtilisateurs(23), u"Etat/Province/Région");
  EXPECT_EQ(HintColonneUtilisateurs(9), u"Téléphone fixe");
  // A column without a hint, or without a short title as for column 16 below, gives an empty text.
  EXPECT_EQ(HintColonneUtilisateurs(2), u"");
  EXPECT_EQ(TitreCourtColonneUtilisateurs(16), u"");
  std::vector<int> coordonnees;
  // Runs past column 24, the last one expected, so that the columns after it are shown to be
  // excluded too.
  for (TypeColonneUtilisateurs c = 0; c < 30; ++c)
    if (EstColonneCoordonnees(c)) coordonnees.push_back(c);
  EXPECT_EQ(coordonnees, (std::vector<int>{8, 9, 10, 11, 17, 18, 19, 20, 21, 22, 23, 24}));
}

TEST(ColonnesUtilisateurs, CleStockeeRelue) {
  struct Cas {
    StringView Cle;
    TypeColonneUtilisateurs Colonne;
    uint32_t Famille;
  };
  // The family number may follow the key with or without a slash, and counts as 0 when both are
  // absent. A slash with no digits, a trailing letter or a number too large for 32 bits makes the
  // whole key unknown: the column is then 1 and the family keeps the 7 it had before the call.
  const Cas cas[] = {
      {u"ColUtilisateurFamille/12", 16, 12},       {u"ColUtilisateurFamille12", 16, 12},
      {u"ColUtilisateurFamille", 16, 0},           {u"Xyz", 1, 7},
      {u"ColUtilisateurFamille/", 1, 7},           {u"ColUtilisateurFamille/1x", 1, 7},
      {u"ColUtilisateurFamille99999999999", 1, 7}, {u"ColUtilisateurPays", 24, 7},
  };
  for (const Cas& c : cas) {
    TypeColonneUtilisateurs colonne = kColonneUtilisateursIdentifiantConnexion;
    uint32_t famille = 7;
    EXPECT_TRUE(ColonneDepuisCle(c.Cle, colonne, famille));
    EXPECT_EQ(colonne, c.Colonne) << UTF8Encode(c.Cle);
    EXPECT_EQ(famille, c.Famille) << UTF8Encode(c.Cle);
  }
  // The families are given in one order and expected in the other, joined by a comma and a space.
  EXPECT_EQ(TexteGenresFamilles({u"Utilisateurs", u"Profils d'utilisation"}), u"Profils d'utilisation, Utilisateurs");
}

TEST(NomPersonne, Layouts) {
  const std::vector<String> prenoms{u"jean", u"Paul", u"Marie"};
  struct Cas {
    int32_t Layout;
    StringView AvecPrenoms;  // first names, usual first name "Paul", prefix "M."
    StringView SansPrenom;   // no first name, no usual first name, prefix "M."
    StringView SansPrefixe;  // first names, no usual first name, no prefix
  };
  // Layouts that use the usual first name fall back to the first of the list when there is none:
  // layout 3 gives "Dupont Paul", then "Dupont jean". Layout 21 instead takes the second of the
  // list. Initials are put in upper case, "jean" giving "J.". Layouts 14, 15, 18 and 19 keep two
  // spaces after the prefix when the first name is empty.
  const Cas cas[] = {
      {0, u"Dupont", u"Dupont", u"Dupont"},
      {1, u"M. Dupont", u"M. Dupont", u"Dupont"},
      {2, u"Dupont jean", u"Dupont", u"Dupont jean"},
      {3, u"Dupont Paul", u"Dupont", u"Dupont jean"},
      {4, u"M. Dupont jean", u"M. Dupont", u"Dupont jean"},
      {5, u"M. Dupont Paul", u"M. Dupont", u"Dupont jean"},
      {6, u"Dupont J.", u"Dupont", u"Dupont J."},
      {7, u"Dupont P.", u"Dupont", u"Dupont J."},
      {8, u"M. Dupont J.", u"M. Dupont", u"Dupont J."},
      {9, u"M. Dupont P.", u"M. Dupont", u"Dupont J."},
      {10, u"J.", u"", u"J."},
      {11, u"P.", u"", u"J."},
      {12, u"J. Dupont", u"Dupont", u"J. Dupont"},
      {13, u"P. Dupont", u"Dupont", u"J. Dupont"},
      {14, u"M. J. Dupont", u"M.  Dupont", u"J. Dupont"},
      {15, u"M. P. Dupont", u"M.  Dupont", u"J. Dupont"},
      {16, u"jean Dupont", u"Dupont", u"jean Dupont"},
      {17, u"Paul Dupont", u"Dupont", u"jean Dupont"},
      {18, u"M. jean Dupont", u"M.  Dupont", u"jean Dupont"},
      {19, u"M. Paul Dupont", u"M.  Dupont", u"jean Dupont"},
      {20, u"jean", u"", u"jean"},
      {21, u"Paul", u"", u"Paul"},
      {22, u"Marie", u"", u"Marie"},
      {23, u"Paul", u"", u"jean"},
      {24, u"jean Paul Marie", u"", u"jean Paul Marie"},
      {25, u"Dupont jean Paul Marie", u"Dupont", u"Dupont jean Paul Marie"},
      {26, u"M. Dupont jean Paul Marie", u"M. Dupont", u"Dupont jean Paul Marie"},
      {27, u"", u"", u""},
      {28, u"", u"", u""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Layout);
    // The number after the list matches the index of its last first name: 2 for three names, -1
    // for an empty list.
    EXPECT_EQ(FormaterNomPersonne(u"Dupont", prenoms, 2, u"Paul", u"M.", c.Layout), c.AvecPrenoms);
    EXPECT_EQ(FormaterNomPersonne(u"Dupont", {}, -1, u"", u"M.", c.Layout), c.SansPrenom);
    EXPECT_EQ(FormaterNomPersonne(u"Dupont", prenoms, 2, u"", u"", c.Layout), c.SansPrefixe);
  }
}

TEST(ParametresPublication, ConversionDesPorts) {
  struct Cas {
    StringView Texte;
    uint16_t Port;
  };
  // Text that is not a number gives 0. A number outside the range keeps its low 16 bits: 70000 -
  // 65536 = 4464, and -1 becomes 65535.
  const Cas cas[] = {{u"8080", 8080}, {u"abc", 0}, {u"70000", 4464}, {u"", 0}, {u"-1", 65535}};
  for (const Cas& c : cas) {
    TypeParametresPublicationV1 v1;
    v1.PortTcpEcoute = c.Texte;
    v1.PortTcpAdmin = c.Texte;
    v1.PortTcpPublic = c.Texte;
    v1.AdressesIPLocale = {u"10.0.0.1", u"10.0.0.2"};
    v1.DateDerniereUtilisation = 2.5;
    const TypeParametresPublication p = TypeParametresPublication::CreateDepuisV1(v1);
    EXPECT_EQ(p.PortTcpEcoute, c.Port) << UTF8Encode(c.Texte);
    EXPECT_EQ(p.PortTcpAdmin, c.Port);
    EXPECT_EQ(p.PortTcpPublic, c.Port);
    EXPECT_EQ(p.AdressesIPLocale, v1.AdressesIPLocale);
    EXPECT_EQ(p.DateDerniereUtilisation, 2.5);
  }
}

TEST(ParametresPublication, FeuillesMaileva) {
  struct Cas {
    int32_t Pages;
    bool Cible, Paysage, Trop;
  };
  // The cases sit on both sides of each limit: 10 pages pass and 11 do not with Cible; without it,
  // 5 pass and 6 do not, or 4 pass and 5 do not when Paysage is set.
  const Cas cas[] = {{11, true, false, true}, {10, true, false, false}, {5, false, false, false},
                     {5, false, true, true},  {4, false, true, false},  {6, false, false, true}};
  for (const Cas& c : cas)
    EXPECT_EQ(TropDeFeuillesMaileva(c.Pages, c.Cible, c.Paysage), c.Trop) << c.Pages << c.Cible << c.Paysage;
  // The label is not derived from the constant's name, so the exact texts are fixed here.
  EXPECT_EQ(StrAffranchissementMaileva(AMKB_STD_LETTRE_PRIORITAIRE), u"Lettre Verte J+3");
  EXPECT_EQ(StrAffranchissementMaileva(AMKB_ECOPLI_GRAND_COMPTE), u"Envoi Economique J+4");
}

}  // namespace orv

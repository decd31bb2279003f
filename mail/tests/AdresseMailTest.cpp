/*
 * Runs one table of texts through the three address predicates, then checks how name and address
 * pairs become header text. The predicates take raw text, so one row can show where a lone address
 * and a list differ. The pair tests build on each other: a single pair first, then recipients
 * grouped by kind and flattened into strings.
 */
#include <gtest/gtest.h>

#include "mail/NomEtAdresseEMail.h"
#include "mail/OutilsAdresseMail.h"

namespace orv {

namespace {

// One text with the answer expected from each predicate. Formee and Utilisable agree in every row;
// only Formees departs from them.
struct CasAdresseMail {
  const char16_t* Texte;
  bool Formee;      // EstCorrectementFormee
  bool Formees;     // SontCorrectementFormees
  bool Utilisable;  // EstUtilisable
};

}  // namespace

TEST(OutilsAdresseMail, TableDesAdresses) {
  const CasAdresseMail cas[] = {
      {u"a@b.c", true, true, true},
      {u"prenom.nom@ecole.ac.fr", true, true, true},
      // Any character but white space, "@" and "." belongs to a word.
      {u"\u00e9l\u00e8ve+\"x\"_1@\u00e9cole.fr", true, true, true},
      // A non-breaking space is no white space for the expression.
      {u"a\u00a0b@c.d", true, true, true},
      {u"a@b", false, false, false},
      {u"a..b@c.d", false, false, false},
      {u"a@b..c", false, false, false},
      {u"a b@c.d", false, false, false},
      {u"a\tb@c.d", false, false, false},
      {u".a@b.c", false, false, false},
      {u"a@b.c.", false, false, false},
      {u"a@@b.c", false, false, false},
      {u"a@b.c@d.e", false, false, false},
      // Parameters after "?" would go into a mail link as its attachments or headers.
      {u"jean@exemple.fr?attach=notes.txt", false, false, false},
      {u"jean?cc=x@exemple.fr", false, false, false},
      {u"a@b.c; jean@exemple.fr?bcc=x@y.z", false, false, false},
      // Trimmed in a list, not alone.
      {u" a@b.c", false, true, false},
      {u"a@b.c\n", false, true, false},
      {u"a@b.c; d@e.f", false, true, false},
      {u"a@b.c ;d@e.f ", false, true, false},
      // Alone, ";" is a character of a word.
      {u"a@b.c;", true, false, true},
      {u"a@b.c;;d@e.f", false, false, false},
      {u";a@b.c", true, false, true},
      {u"a@b.c; d@e", false, false, false},
      {u"", false, true, false},
      {u" ", false, false, false},
  };
  for (const CasAdresseMail& c : cas) {
    // Names the row in a failure, since the loop goes on after one.
    SCOPED_TRACE(UTF8Encode(c.Texte));
    EXPECT_EQ(TOutilsAdresseMail::EstCorrectementFormee(c.Texte), c.Formee);
    EXPECT_EQ(TOutilsAdresseMail::SontCorrectementFormees(c.Texte), c.Formees);
    EXPECT_EQ(TOutilsAdresseMail::EstUtilisable(c.Texte), c.Utilisable);
  }
}

TEST(NomEtAdresseEMail, FormesEnEnteteEtListes) {
  const auto paire = TypeNomEtAdresseEMail::Create(u"Dupont \"Jo\" <chef>", u" x@y.fr ");
  // Quotes and angle brackets would end the quoted name early, so each becomes "_"; the address
  // keeps its outer spaces.
  EXPECT_EQ(paire.Nom, u"Dupont _Jo_ _chef_");
  EXPECT_EQ(paire.Adresse, u" x@y.fr ");
  EXPECT_EQ(static_cast<String>(paire), u"\"Dupont _Jo_ _chef_\" < x@y.fr >");

  const auto copie = paire.Dupliquer();
  EXPECT_EQ(copie.Nom, paire.Nom);
  // Equal text alone would not reveal a shared buffer.
  EXPECT_NE(copie.Nom.data(), paire.Nom.data());

  TypeDestinatairesEMail destinataires;
  // Filled out of order on purpose: the result goes direct, copy, blind copy, and keeps insertion
  // order within a kind.
  destinataires[gdeEnCopieCachee].push_back(TypeNomEtAdresseEMail::Create(u"", u"c@d.fr"));
  destinataires[gdeDirect].push_back(TypeNomEtAdresseEMail::Create(u"A", u"a@d.fr"));
  destinataires[gdeEnCopie].push_back(TypeNomEtAdresseEMail::Create(u"", u"b@d.fr"));
  destinataires[gdeDirect].push_back(TypeNomEtAdresseEMail::Create(u"\u00c9lise", u"e@d.fr"));
  EXPECT_EQ(DestinatairesEnChaines(destinataires),
            (std::vector<String>{u"\"A\" <a@d.fr>", u"\"\u00c9lise\" <e@d.fr>", u"b@d.fr", u"c@d.fr"}));
  // Without a name, the address stands bare, with no quotes or brackets.
  EXPECT_EQ(NomsEtAdressesEnChaines(destinataires[gdeEnCopieCachee]), (std::vector<String>{u"c@d.fr"}));
}

}  // namespace orv

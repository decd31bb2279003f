// The directory window's address and filter as the source takes them, and its object-class list
// with the item the current choice selects.
#include "import_export/fenetres/ParametresFenetreLDAP.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(ParametresFenetreLDAP, TheAddressAndTheFilterAsTheSourceTakesThem) {
  // The scheme is recognised in any letter case and rewritten in capitals, or added when absent, a
  // port is kept, and a closing slash is added unless there is one. A bare scheme and an empty
  // entry come back without an extra slash.
  for (const auto& [saisie, attendu] :
       std::vector<std::pair<StringView, StringView>>{{u"ldap://serveur.local", u"LDAP://serveur.local/"},
                                                      {u"serveur.local:389", u"LDAP://serveur.local:389/"},
                                                      {u"LdAp://serveur/", u"LDAP://serveur/"},
                                                      {u"LDAP://", u"LDAP://"},
                                                      {u"", u""}}) {
    EXPECT_EQ(NormaliserUrlLDAP(saisie), attendu) << UTF8Encode(saisie);
  }
  EXPECT_EQ(ExpressionFiltreLDAP(u""), u"(objectclass=*)");
  // A typed filter narrows the default one through an "and"; it doesn't replace it.
  EXPECT_EQ(ExpressionFiltreLDAP(u"cn=a*"), u"(&(objectclass=*)(cn=a*))");
}

TEST(ParametresFenetreLDAP, TheClassListAndTheItemOfTheChoice) {
  EXPECT_EQ(ElementsClassesLDAP({}), std::vector<String>{u"-- Sélection multiple --"});
  const std::vector<String> classes{u"groupOfNames", u"inetOrgPerson", u"person"};
  // The three classes plus the multiple-selection item, which stays first even when there are no
  // classes.
  EXPECT_EQ(ElementsClassesLDAP(classes).size(), 4u);
  struct Cas {
    std::vector<String> Classes;
    std::vector<String> Choisies;
    int32_t Element;
  };
  // Item 0 stands for several choices or one that isn't in the list. A single known class is
  // shifted by that first item: index 1 gives item 2. No choice selects the first class, or item 0
  // when the list is empty.
  for (const Cas& c : {Cas{classes, {u"person", u"inetOrgPerson"}, 0}, Cas{classes, {u"inetOrgPerson"}, 2},
                       Cas{classes, {u"absente"}, 0}, Cas{classes, {}, 1}, Cas{{}, {}, 0}}) {
    EXPECT_EQ(ElementClassesChoisies(c.Classes, c.Choisies), c.Element) << c.Choisies.size();
  }
}

}  // namespace
}  // namespace orv

/*
 * Checks two inputs of the support request form: the format of a ticket number, with the message
 * shown on refusal, and the list of functions a user may choose from. The format is tested by one
 * parameterised test over a table of cases. The lists are compared per product and country, then
 * through an application object that supplies both.
 */
#include "assistance/modele/TicketAssistance.h"

#include <gtest/gtest.h>

#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "platform/rtl/Format.h"

namespace orv {
namespace {

struct CasTicket {
  const char16_t* Ticket;
  // Its digits, when usable, become the example number in the refusal message.
  const char16_t* Client;
  bool Obligatoire;
  bool Accepte;
  const char16_t* Exemple;  // the example number of the message when refused
};

class FormatTicket : public testing::TestWithParam<CasTicket> {};

TEST_P(FormatTicket, AcceptsTheThreeFormsOnly) {
  const CasTicket& cas = GetParam();
  // The old text proves that an accepted ticket clears the message instead of leaving it as it
  // was.
  String message = u"ancien";
  EXPECT_EQ(VerifierFormatTicketAssistance(cas.Ticket, cas.Client, cas.Obligatoire, message), cas.Accepte);
  if (cas.Accepte) {
    EXPECT_EQ(message, u"");
  } else {
    EXPECT_EQ(message, u"Le format du numéro de ticket est incorrect (exemple : " + String(cas.Exemple) +
                           u"-A564 ou #12356 ou 12356).");
  }
}

// Blank input passes only when the ticket is optional. Blanks around the number are ignored, but
// not inside it. Leading zeros are refused before the dash ("0123-A1") and after the letter
// ("12-A01"). The last rows vary the customer: "000123" is shown as 123 and " 42 " as 42, while
// "12a" and the twenty-digit number fall back to 16335.
INSTANTIATE_TEST_SUITE_P(
    Cas, FormatTicket,
    testing::Values(CasTicket{u"", u"", false, true, u""}, CasTicket{u"  ", u"", false, true, u""},
                    CasTicket{u"", u"", true, false, u"16335"}, CasTicket{u"#123", u"", true, true, u""},
                    CasTicket{u"123", u"", true, true, u""}, CasTicket{u" 123\t", u"", true, true, u""},
                    CasTicket{u"12-|1", u"", true, true, u""}, CasTicket{u"12-A1", u"", true, true, u""},
                    CasTicket{u"4-G90", u"", true, true, u""}, CasTicket{u"0123-A1", u"", true, false, u"16335"},
                    CasTicket{u"12-a1", u"", true, false, u"16335"}, CasTicket{u"12-B1", u"", true, false, u"16335"},
                    CasTicket{u"12-A01", u"", true, false, u"16335"}, CasTicket{u"#", u"", true, false, u"16335"},
                    CasTicket{u"12 3", u"", true, false, u"16335"}, CasTicket{u"123\n4", u"", true, false, u"16335"},
                    CasTicket{u"١٢٣", u"", true, false, u"16335"},  // digits other than ASCII
                    CasTicket{u"x", u"000123", true, false, u"123"}, CasTicket{u"x", u" 42 ", true, false, u"42"},
                    CasTicket{u"x", u"12a", true, false, u"16335"},
                    CasTicket{u"x", u"12345678901234567890", true, false, u"16335"}));

// Flattens a list to "code label;" items, so that one comparison covers codes, labels and order,
// and a failure prints readable text.
String Libelles(const TypeFonctionsDemandesWDI& AFonctions) {
  String texte;
  for (const TypeFonctionDemandeWDI& f : AFonctions) texte += IntToStr(f.CodeWDI) + u" " + f.Libelle + u";";
  return texte;
}

// Of these three countries only France has 29, 34 and 267. Canada also loses 33, and the USA keeps
// 33 but loses 992.
TEST(FonctionsDemandes, TabrixListDependsOnTheCountry) {
  EXPECT_EQ(Libelles(FonctionsDemandes(PKB_TABRIX, FRANCE)),
            u"29 Prérentrée;30 Emploi du temps;31 Gestion par semaine et absences;32 Rencontres parents / "
            u"professeurs;33 Conseils de classe;34 STSWEB;991 Communication;267 Connecté à Norvane;992 Liens avec "
            u"applications tiers;993 Droits utilisateurs;913 Autre;");
  EXPECT_EQ(Libelles(FonctionsDemandes(PKB_TABRIX, CANADA)),
            u"30 Emploi du temps;31 Gestion par semaine et absences;32 Rencontres parents / professeurs;991 "
            u"Communication;992 Liens avec applications tiers;993 Droits utilisateurs;913 Autre;");
  EXPECT_EQ(Libelles(FonctionsDemandes(PKB_TABRIX, USA)),
            u"30 Emploi du temps;31 Gestion par semaine et absences;32 Rencontres parents / professeurs;33 Conseils "
            u"de classe;991 Communication;993 Droits utilisateurs;913 Autre;");
}

TEST(FonctionsDemandes, OtherProductsAndNoApplication) {
  const TypeFonctionsDemandesWDI norvane = FonctionsDemandes(PKB_NORVANE, ITALIE);
  // An ASSERT, since front() and back() on an empty list would be undefined; the same holds for
  // the index 3 below.
  ASSERT_EQ(norvane.size(), 18u);
  EXPECT_EQ(norvane.front(), TypeFonctionDemandeWDI::Create(16, u"Ressources"));
  EXPECT_EQ(norvane.back(), TypeFonctionDemandeWDI::Create(910, u"Autre"));
  const TypeFonctionsDemandesWDI solvire = FonctionsDemandes(PKB_SOLVIRE, FRANCE);
  ASSERT_EQ(solvire.size(), 9u);
  EXPECT_EQ(solvire[3], TypeFonctionDemandeWDI::Create(1011, u"Évaluations"));
  // A product without a list and a null application both give an empty list, not an error.
  EXPECT_TRUE(FonctionsDemandes(PKB_OV, FRANCE).empty());
  EXPECT_TRUE(FonctionsDemandesPourApplication(nullptr).empty());
  Ref<test::TInformationApplicationEssai> application =
      Creer<test::TInformationApplicationEssai>(true, TypeVersion{2026, 1}, PKB_TABRIX);
  application->FPays = CANADA;
  // The application form must give the same list as passing its product and country by hand.
  EXPECT_EQ(FonctionsDemandesPourApplication(Ref<IInformationApplication>(application.get())),
            FonctionsDemandes(PKB_TABRIX, CANADA));
}

}  // namespace
}  // namespace orv

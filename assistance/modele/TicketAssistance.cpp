/*
 * Checks the ticket number typed by the user and lists the product functions a support request can
 * be filed under. The check trims the text, tries three accepted forms in turn and, on failure,
 * builds a message whose example uses the customer's own number when it can. The function list is
 * rebuilt at each call from the product and, for one product, the country; it depends on no state.
 */
#include "assistance/modele/TicketAssistance.h"

#include <initializer_list>

#include "foundation/properties/I_InformationApplication.h"
#include "platform/rtl/ExpressionReguliere.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// Whether the whole text matches: a match that stops before a final line
// feed ("$" allows one) does not count.
bool CorrespondEntierement(const TExpressionReguliere& AExpression, StringView ATexte) {
  // The end is exclusive: "12356" is accepted with 0 and 5, while "12356" plus a line feed has
  // size 6 and a match ending at 5 is refused.
  for (const auto& [debut, fin] : AExpression.Correspondances(ATexte))
    if (debut == 0 && fin == ATexte.size()) return true;
  return false;
}

// The "|" inside the class is part of the rule the support service applies.
const TExpressionReguliere& ExpressionTicketClient() {
  // Each number has 1 to 19 digits and no leading zero: "16335-A564" passes, "016335-A564" does
  // not. The expression is static, so it is built once and reused.
  static const TExpressionReguliere expression(u"^[1-9][0-9]{0,18}[\\-][A|C|G][1-9][0-9]{0,18}$");
  return expression;
}
const TExpressionReguliere& ExpressionTicketDiese() {
  static const TExpressionReguliere expression(u"^#\\d+$");
  return expression;
}
const TExpressionReguliere& ExpressionTicketChiffres() {
  static const TExpressionReguliere expression(u"^\\d+$");
  return expression;
}

bool ChiffresAscii(StringView ATexte, size_t AMin, size_t AMax) {
  if (ATexte.size() < AMin || ATexte.size() > AMax) return false;
  for (const char16_t c : ATexte)
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace

bool VerifierFormatTicketAssistance(StringView ANumTicket, StringView ANumeroClient, bool AObligatoire,
                                    String& AMessage) {
  // Cleared first, so that a message from an earlier failure does not remain after a success.
  AMessage.clear();
  const StringView ticket = Trim(ANumTicket);
  // Text made only of blanks counts as empty here. When the number is mandatory, empty text goes
  // on and fails all three forms, since each needs a digit.
  if (ticket.empty() && !AObligatoire) return true;
  if (CorrespondEntierement(ExpressionTicketClient(), ticket) ||
      CorrespondEntierement(ExpressionTicketDiese(), ticket) ||
      CorrespondEntierement(ExpressionTicketChiffres(), ticket))
    return true;
  String exemple = u"16335";
  const StringView client = Trim(ANumeroClient);
  // 19 is also the longest customer part the ticket expression accepts. "00123" gives the example
  // "123-A564"; a number with a letter keeps 16335.
  if (ChiffresAscii(client, 1, 19)) {
    const size_t premier = client.find_first_not_of(u'0');
    exemple = premier == StringView::npos ? String() : String(client.substr(premier));
  }
  AMessage = Format(RS_FormatTicketIncorrect, {exemple});
  return false;
}

// The order of the calls to ajouter is the order of the result, so moving a line changes what the
// form shows.
TypeFonctionsDemandesWDI FonctionsDemandes(TypeProduitKerbel AProduit, TypePaysDistribution APays) {
  TypeFonctionsDemandesWDI fonctions;
  auto ajouter = [&](int32_t ACode, StringView ALibelle) {
    fonctions.push_back(TypeFonctionDemandeWDI::Create(ACode, ALibelle));
  };
  switch (AProduit) {
    case PKB_TABRIX: {
      auto dans = [APays](std::initializer_list<TypePaysDistribution> ALesPays) {
        for (const TypePaysDistribution p : ALesPays)
          if (p == APays) return true;
        return false;
      };
      // Most conditions name the countries left out, so a country added to the enumeration would
      // get those functions by default. Canada, for example, ends with 30, 31, 32, 991, 992, 993
      // and 913.
      if (!dans({PAYSBAS, CANADA, USA})) ajouter(29, u"Prérentrée");
      ajouter(30, u"Emploi du temps");
      ajouter(31, u"Gestion par semaine et absences");
      ajouter(32, u"Rencontres parents / professeurs");
      if (!dans({CANADA})) ajouter(33, u"Conseils de classe");
      if (dans({FRANCE, BELGIQUE})) ajouter(34, u"STSWEB");
      ajouter(991, u"Communication");
      if (!dans({ITALIE, BELGIQUE, PAYSBAS, CANADA, USA})) ajouter(267, u"Connecté à Norvane");
      if (!dans({PAYSBAS, USA})) ajouter(992, u"Liens avec applications tiers");
      ajouter(993, u"Droits utilisateurs");
      ajouter(913, u"Autre");
      break;
    }
    // From here on APays plays no part: the list is the same in every country.
    case PKB_NORVANE:
      ajouter(16, u"Ressources");
      ajouter(17, u"Cahier de textes");
      ajouter(18, u"QCM");
      ajouter(19, u"Notes");
      ajouter(20, u"Compétences");
      ajouter(21, u"Bulletins");
      ajouter(22, u"Résultats");
      ajouter(23, u"Absences");
      ajouter(24, u"Sanctions");
      ajouter(25, u"Stages");
      ajouter(247, u"Communication");
      ajouter(28, u"Statistiques");
      ajouter(232, u"Liens avec applications tiers");
      ajouter(274, u"Droits utilisateurs");
      ajouter(275, u"Demi-pension");
      ajouter(262, u"Hébergement");
      ajouter(9, u"Norvane.Net");
      ajouter(910, u"Autre");
      break;
    case PKB_SOLVIRE:
      ajouter(1005, u"Ressources");
      ajouter(1052, u"Emploi du temps");
      ajouter(1053, u"Enseignement");
      ajouter(1011, u"Évaluations");
      ajouter(1018, u"Vie scolaire");
      ajouter(1023, u"Communication");
      ajouter(1079, u"Console inspecteur");
      ajouter(1080, u"Console mairie");
      ajouter(1081, u"Autre");
      break;
    default: break;
  }
  return fonctions;
}

TypeFonctionsDemandesWDI FonctionsDemandesPourApplication(const Ref<IInformationApplication>& AInformationApplication) {
  if (!AInformationApplication) return {};
  return FonctionsDemandes(AInformationApplication->GetProduit(), AInformationApplication->GetPaysDistribution());
}

}  // namespace orv

// The support ticket number a user types (a case already open at the support
// service) and the functions of the product a support request may concern,
// shared by the support mail and its form.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/Interface.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "platform/rtl/String.h"

namespace orv {

class IInformationApplication;

inline constexpr StringView RS_FormatTicketIncorrect =
    u"Le format du numéro de ticket est incorrect (exemple : %s-A564 ou #12356 ou 12356).";

// True when the ticket number (trimmed) is acceptable: empty when not
// mandatory, or "<customer>-<A|C|G|'|'><number>", "#<digits>" or "<digits>".
// Otherwise false, with the message to show in AMessage (its example starts
// with the customer number without leading zeros when that number is all
// digits, else with 16335).
bool VerifierFormatTicketAssistance(StringView ANumTicket, StringView ANumeroClient, bool AObligatoire,
                                    String& AMessage);

// A function of the product as the support service knows it.
struct TypeFonctionDemandeWDI {
  int32_t CodeWDI = 0;
  String Libelle;
  static TypeFonctionDemandeWDI Create(int32_t ACodeWDI, StringView ALibelle) {
    return TypeFonctionDemandeWDI{ACodeWDI, String(ALibelle)};
  }
  friend bool operator==(const TypeFonctionDemandeWDI&, const TypeFonctionDemandeWDI&) = default;
};
using TypeFonctionsDemandesWDI = std::vector<TypeFonctionDemandeWDI>;

// The functions offered for a product sold in a country, in display order;
// empty for the products that have none (the form then asks for none).
TypeFonctionsDemandesWDI FonctionsDemandes(TypeProduitKerbel AProduit, TypePaysDistribution APays);
// The same for the running application; empty without application information.
TypeFonctionsDemandesWDI FonctionsDemandesPourApplication(const Ref<IInformationApplication>& AInformationApplication);

}  // namespace orv

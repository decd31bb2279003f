// Telephone numbers of users: a dialling code and a national number, both kept
// as digits only, with their display forms, the form sent to SMS services,
// and the correction of the dialling code when a number is typed or imported
// (a French overseas mobile forces its department's code, a missing code gets
// the default one, and the user is told).
#pragma once

#include <cstdint>

#include "foundation/object/KbSet.h"
#include "platform/rtl/String.h"

namespace orv {

inline constexpr char16_t RS_ForceIndicatifDOMTOM[] =
    u"L'indicatif du téléphone portable a été modifié.\r\n"
    u"Il n'était pas compatible avec le n° de téléphone.";
inline constexpr char16_t RS_ForceIndicatifParDefaut[] =
    u"L'indicatif téléphonique ne peut pas être vide.\r\n"
    u"L'indicatif par défaut (%s) sera utilisé.";

// The edit mask of numbers: pairs of optional digits separated by spaces, the
// blank being an en dash.
inline constexpr char16_t MasqueNumeroTelephone[] = u"!99 99 99 99 99 99;0;\u2013";

ORV_ENUMERATION(TypeGenreTelephone, uint8_t, TGTFixe, TGTMobile, TGTBureau, TGTFax);
using TypeGenresTelephones = KbSet<TypeGenreTelephone, TGTFixe, TGTFax>;

struct TypeInfoTelephone {
  String Numero;
  String Indicatif;
  TypeGenreTelephone Genre = TGTFixe;
};

// The characters '0'..'9' of AChaine, in order (the in-place form on a
// String is in the text utilities).
String GarderChiffres(StringView AChaine);

class TypeTelephone {
public:
  TypeTelephone() = default;
  TypeTelephone(StringView AInd, StringView ANum);

  String Indicatif() const { return GarderChiffres(FIndicatif); }
  String Numero() const { return GarderChiffres(FNumero); }
  void SetIndicatif(StringView AValeur);
  // Keeps at most the last 12 digits.
  void SetNumero(StringView AValeur);

  // A dialling code and a number whose value is not 0.
  bool EstComplet() const;
  // "06 12 34 56 78".
  String NumeroFormate() const;
  // "(+ 594)".
  String IndicatifFormate() const;

  // The international form for SMS services ("+33612345678"), the number
  // taken as its digits ("06 12 34 56 78" gives the nine after the 0); a pair
  // that is not complete is given back as the number alone, unchanged.
  static String NumeroTelephoneFormatePourSMS(StringView ATelIndicatif, StringView ATelNumero);

  bool operator==(const TypeTelephone&) const = default;

private:
  String FIndicatif;
  String FNumero;
};

// Used on import: an overseas mobile prefix forces its dialling code, then a
// number without dialling code receives AIndicatifParDefaut. AMessage tells the
// user what was changed (empty when nothing was).
void AjusterIndicatif(TypeTelephone& AResultat, const TypeTelephone& ATelephone,
                      StringView AIndicatifParDefaut, String& AMessage);
void AjusterIndicatifSansMessage(TypeTelephone& AResultat, const TypeTelephone& ATelephone,
                                 StringView AIndicatifParDefaut);
// Used by the users list: only the default dialling code of a number that has
// none.
void CompleterIndicatif(TypeTelephone& AResultat, const TypeTelephone& ATelephone,
                        StringView AIndicatifParDefaut, String& AMessage);

}  // namespace orv

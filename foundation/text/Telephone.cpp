/*
 * Cleans, checks, formats and corrects telephone numbers. The setters of TypeTelephone reduce
 * their input to digits, so the prefix and code comparisons do not depend on how a number was
 * typed. The correction functions copy the number into the result, clear the message, then apply
 * steps that may change the code and fill the message.
 */
#include "foundation/text/Telephone.h"

#include <array>

#include "foundation/text/Chaine.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/MaskUtils.h"

namespace orv {

namespace {

// As many digits as MasqueNumeroTelephone has places.
constexpr size_t kChiffresNumeroMax = 12;

struct PrefixePortable {
  StringView Prefixe;
  StringView Indicatif;
};

// Mobile prefixes of the overseas departments, in the order they are tried.
constexpr std::array<PrefixePortable, 5> PrefixesPortablesDOMTOM{{
    {u"0694", u"594"},
    {u"0690", u"590"},
    {u"0696", u"596"},
    {u"0692", u"262"},
    {u"0693", u"262"},
}};

// The overseas prefixes are tried only when the default code is one of these; elsewhere the same
// first digits need not mean a French mobile.
constexpr std::array<StringView, 5> kIndicatifsFrancais{u"33", u"594", u"590", u"596", u"262"};

// Step 3 of both corrections: a number without dialling code gets the default.
void ImposerIndicatifParDefaut(TypeTelephone& AT, StringView AIndicatifParDefaut, String& AMessage) {
  // An empty number is left without a code, so a blank entry causes no message.
  if (AT.Numero().empty() || !AT.Indicatif().empty()) return;
  AT.SetIndicatif(AIndicatifParDefaut);
  AMessage = Format(RS_ForceIndicatifParDefaut, {AIndicatifParDefaut});
}

}  // namespace

String GarderChiffres(StringView AChaine) {
  String s(AChaine);
  GarderChiffres(s);
  return s;
}

TypeTelephone::TypeTelephone(StringView AInd, StringView ANum) {
  SetIndicatif(AInd);
  SetNumero(ANum);
}

void TypeTelephone::SetIndicatif(StringView AValeur) { FIndicatif = GarderChiffres(AValeur); }

void TypeTelephone::SetNumero(StringView AValeur) {
  FNumero = GarderChiffres(AValeur);
  // The excess is cut from the front, where extra prefixes stand: 0033612345678 has 13 digits and
  // becomes 033612345678.
  if (FNumero.size() > kChiffresNumeroMax) FNumero.erase(0, FNumero.size() - kChiffresNumeroMax);
}

// A number made only of zeros counts as not filled in. Twelve digits at most always fit in 64
// bits.
bool TypeTelephone::EstComplet() const {
  const String numero = Numero();
  int64_t valeur = 0;
  return !numero.empty() && TryStrToInt64(numero, valeur) && valeur != 0 && !Indicatif().empty();
}

String TypeTelephone::NumeroFormate() const {
  return String(Rogner(FormatMaskText(MasqueNumeroTelephone, FNumero)));
}

String TypeTelephone::IndicatifFormate() const {
  return Format(u"(%s)", {FormatMaskText(u"!\\+\\ 999;0;\u2013", FIndicatif)});
}

String TypeTelephone::NumeroTelephoneFormatePourSMS(StringView ATelIndicatif, StringView ATelNumero) {
  if (ATelIndicatif.empty() || !TypeTelephone(ATelIndicatif, ATelNumero).EstComplet())
    return String(ATelNumero);
  // A number written with blanks, dots or dashes is taken as its digits.
  const String numero = GarderChiffres(ATelNumero);
  String resultat(ATelIndicatif);
  // The leading 0 is dropped after a dialling code: 33 with 0612345678 gives 33612345678. With 225
  // it is part of the number and stays.
  if (!numero.empty() && numero.front() == u'0' && ATelIndicatif != u"225")
    resultat += StringView(numero).substr(1);
  else
    resultat += numero;
  // A code already written with "+" or "00" is in international form and gets no second prefix.
  if (!ATelIndicatif.starts_with(u"+") && !ATelIndicatif.starts_with(u"00"))
    resultat.insert(resultat.begin(), u'+');
  return resultat;
}

void AjusterIndicatif(TypeTelephone& AResultat, const TypeTelephone& ATelephone,
                      StringView AIndicatifParDefaut, String& AMessage) {
  AResultat = ATelephone;
  AMessage.clear();
  const String defaut = GarderChiffres(AIndicatifParDefaut);
  const String numero = ATelephone.Numero();
  bool francais = false;
  for (StringView i : kIndicatifsFrancais) francais = francais || defaut == i;
  // Four digits are needed to compare with a prefix.
  if (francais && numero.size() > 3) {
    const StringView debut = StringView(numero).substr(0, 4);
    for (const PrefixePortable& p : PrefixesPortablesDOMTOM) {
      // With default code 33, 0694123456 under code 33 moves to 594 and sets the message; already
      // under 594, it changes nothing and the user is told nothing.
      if (p.Prefixe == debut && p.Indicatif != AResultat.Indicatif()) {
        AResultat.SetIndicatif(p.Indicatif);
        AMessage = RS_ForceIndicatifDOMTOM;
        break;
      }
    }
  }
  // After a forced overseas code the code is no longer empty, so this step does nothing and the
  // earlier message survives.
  ImposerIndicatifParDefaut(AResultat, AIndicatifParDefaut, AMessage);
}

void AjusterIndicatifSansMessage(TypeTelephone& AResultat, const TypeTelephone& ATelephone,
                                 StringView AIndicatifParDefaut) {
  String message;
  AjusterIndicatif(AResultat, ATelephone, AIndicatifParDefaut, message);
}

void CompleterIndicatif(TypeTelephone& AResultat, const TypeTelephone& ATelephone,
                        StringView AIndicatifParDefaut, String& AMessage) {
  AResultat = ATelephone;
  AMessage.clear();
  ImposerIndicatifParDefaut(AResultat, AIndicatifParDefaut, AMessage);
}

}  // namespace orv

/*
 * Stores the update settings as attributes of one element below a given node, and reads them back.
 * Writing and reading walk the same attribute table, whose index is cast to the option, so the
 * table's order must follow the enumeration's. Reading fills a separate record and assigns it only
 * at the end.
 */
#include "shell/miseajour/ParamClientSvcMaj.h"

#include <array>

#include "platform/rtl/Booleen.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "shell/miseajour/Chaines_MiseAJour.h"

namespace orv {
namespace {

// Attribute i stands for the option of ordinal i.
constexpr std::array<StringView, 3> kAttributsOptions = {u"MajAutomatique", u"MajHeureFixe", u"MajDerniereVersion"};
constexpr StringView kAttributHeureMaj = u"HeureMaj";
constexpr StringView kAttributMajDemarrage = u"MajDemarrage";

// Turns a refused conversion into an exception, which takes DeserialiserDepuisXml out before its
// final assignment.
bool LireBooleen(IDOMElement& AElement, StringView AAttribut) {
  const String texte = AElement.getAttribute(AAttribut);
  bool valeur = false;
  if (!TryStrToBool(texte, valeur)) throw EConvertError(Format(RS_ValeurBooleenneIncorrecte_S, {texte}));
  return valeur;
}

}  // namespace

TypeParamClientSvcMaj TypeParamClientSvcMaj::ParDefaut() {
  TypeParamClientSvcMaj param;
  param.OptionsMaj = {osmMajAutomatique};
  param.HeureMaj = 0;
  param.MajDemarrage = true;
  return param;
}

void TypeParamClientSvcMaj::SerialiserDansXml(const Ref<IDOMNode>& ANoeud) const {
  Ref<IDOMElement> element = Interroger<IDOMElement>(ANoeud->selectNode(kElementParamClientSvcMaj));
  if (!element) {
    Ref<IDOMDocument> document = ANoeud->ownerDocument();
    // A document node has no owner document, so when ANoeud is the document itself, it creates the
    // element.
    if (!document) document = Interroger<IDOMDocument>(ANoeud);
    element = document->createElement(kElementParamClientSvcMaj);
    ANoeud->appendChild(Ref<IDOMNode>(element));
  }
  // Options that are off are written too, since reading rejects an absent attribute: with
  // osmMajAutomatique alone, the values are -1, 0, 0.
  for (size_t i = 0; i < kAttributsOptions.size(); ++i)
    element->setAttribute(kAttributsOptions[i], BoolToStr(OptionsMaj.Contient(static_cast<TypeOptionSvcMaj>(i))));
  element->setAttribute(kAttributHeureMaj, IntToStr(static_cast<int64_t>(HeureMaj)));
  element->setAttribute(kAttributMajDemarrage, BoolToStr(MajDemarrage));
}

bool TypeParamClientSvcMaj::DeserialiserDepuisXml(const Ref<IDOMNode>& ANoeud) {
  const Ref<IDOMElement> element = Interroger<IDOMElement>(ANoeud->selectNode(kElementParamClientSvcMaj));
  if (!element) return false;
  // Read whole before anything changes: a bad attribute leaves the settings as they were.
  TypeParamClientSvcMaj lu;
  // A false attribute adds nothing, so -1, 0, 0 gives back osmMajAutomatique alone.
  for (size_t i = 0; i < kAttributsOptions.size(); ++i)
    if (LireBooleen(*element, kAttributsOptions[i])) lu.OptionsMaj.Inclure(static_cast<TypeOptionSvcMaj>(i));
  // Plain minutes: 150 means 2:30.
  lu.HeureMaj = StrToInt(element->getAttribute(kAttributHeureMaj));
  lu.MajDemarrage = LireBooleen(*element, kAttributMajDemarrage);
  *this = lu;
  return true;
}

}  // namespace orv

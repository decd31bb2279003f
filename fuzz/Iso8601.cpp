// Fuzz target of the ISO 8601 texts read back: the instants kept in settings
// ("2026-04-06T07:05:09.042Z") and the dates of the XML form of objects
// (date, time to the millisecond or beyond, "Z" or an offset). An instant
// that reads is written back and reads again the same.
#include <cmath>
#include <functional>
#include <optional>

#include "foundation/serialisation/FormateurXml.h"
#include "foundation/time/HeureSysteme.h"
#include "fuzz/Commun.h"

namespace orv::fuzz {
namespace {

// The XML form of one element "d" holding a date, or a text where a date is expected.
TBytes Element(const std::function<void(IFormatter&)>& AEcrire) {
  TBytesStream flux;
  auto formateur = CreerPossede<TFormateurXml>(&flux, false, String());
  formateur->DebutEcritureElement(u"d");
  AEcrire(*formateur);
  formateur->FinEcritureElement();
  return flux.Bytes();
}

TDateTime LireDate(const TBytes& AXml, bool AEnUTC) {
  TBytesStream flux(AXml);
  auto formateur = CreerPossede<TFormateurXml>(&flux, false, String());
  formateur->DebutLectureElement(u"d");
  return formateur->ReadDateTime(AEnUTC);
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  const String texte = TexteUtf16(AOctets, ATaille);

  std::optional<int64_t> ms;
  try {
    ms = ChaineISO8601EnHeureSystemeMs(texte);
    ChaineISO8601EnTickCount(texte);
  } catch (const Exception&) {
  }
  if (ms) ORV_FUZZ_VERIFIER(ChaineISO8601EnHeureSystemeMs(HeureSystemeMsEnChaineISO8601(*ms)) == *ms);

  const TBytes xml = Element([&](IFormatter& AF) { AF.WriteString(texte); });
  TDateTime date;
  try {
    LireDate(xml, false);
    date = LireDate(xml, true);
  } catch (const Exception&) {
    return 0;
  }
  const TDateTime relue = LireDate(Element([&](IFormatter& AF) { AF.WriteDateTime(date, true); }), true);
  ORV_FUZZ_VERIFIER(std::fabs(relue - date) * 86400000.0 < 0.5);
  return 0;
}

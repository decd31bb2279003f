// The update settings of a program (whether it updates itself, at a fixed hour or not, whether it
// always takes the latest version, whether an update it starts by itself may install one) and
// their element in the application parameter file. The low-level update client reads them when
// it is built and writes them back whenever they change; the remote configuration of a server's
// update client carries the same record.
//
// The parameter file is outside input: reading checks every attribute and fails with the
// conversion error of its text, leaving the record as it was.
#pragma once

#include <cstdint>

#include "foundation/object/KbSet.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/text/XmlDom.h"

namespace orv {

ORV_ENUMERATION(TypeOptionSvcMaj, uint8_t, osmMajAutomatique, osmMajHeureFixe, osmDerniereVersion);
// One byte, bit n for the option of ordinal n.
using TypeOptionsSvcMaj = KbSet<TypeOptionSvcMaj, osmMajAutomatique, osmDerniereVersion>;

inline constexpr StringView kElementParamClientSvcMaj = u"TypeParamClientSvcMajV1";

struct TypeParamClientSvcMaj {
  TypeOptionsSvcMaj OptionsMaj;
  // Minutes after midnight, local time; not checked (any value is taken as minutes).
  int32_t HeureMaj = 0;
  bool MajDemarrage = false;

  // The settings the console and the update-mode program start from.
  static TypeParamClientSvcMaj ParDefaut();

  // Writes the element under ANoeud, reusing the one already there (its other attributes stay).
  void SerialiserDansXml(const Ref<IDOMNode>& ANoeud) const;
  // False, the record unchanged, when ANoeud has no such element. An attribute that is absent or
  // does not convert raises EConvertError with its text (empty when absent), the record unchanged.
  bool DeserialiserDepuisXml(const Ref<IDOMNode>& ANoeud);

  bool operator==(const TypeParamClientSvcMaj&) const = default;
};
ORV_ENREGISTREMENT(TypeParamClientSvcMaj, OptionsMaj, HeureMaj, MajDemarrage);

}  // namespace orv

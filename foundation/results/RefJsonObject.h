// JSON objects passed through interfaces: the communication layer hands JSON
// objects around as parameters of remote calls and inside messages, where
// lifetimes follow references. A TRefJsonObject wraps one JSON object and,
// when it owns it, frees it with its last reference. The helpers build
// wrappers from UTF-8 bytes or a text (a text that does not parse gives an
// empty object) and turn a wrapper back into UTF-8 bytes.
#pragma once

#include <memory>
#include <span>

#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/Json.h"
#include "platform/rtl/String.h"

namespace orv {

class IRefJsonObject : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0C9D8977-009F-4F92-AF69-8208908A81A4}");
  // The wrapped JSON object, never nil: the caller may read and change it,
  // never free it.
  virtual TJSONValue* GetJsonObject() = 0;
};

// Always built auto-free.
class TRefJsonObject : public TObjetInterfacable, public IRefJsonObject {
  ORV_CLASSE(TRefJsonObject, TObjetInterfacable, IRefJsonObject)
public:
  // Wraps AJsonObject, freeing it with the wrapper when AProprietaire; an
  // object wrapped without ownership must outlive every reference. Nil gives
  // a new empty object, owned.
  TRefJsonObject(TJSONValue* AJsonObject, bool AProprietaire);
  ~TRefJsonObject() override;

  TJSONValue* GetJsonObject() override { return FJsonObject; }

private:
  TJSONValue* FJsonObject;
  // Holds the object when the wrapper owns it.
  std::unique_ptr<TJSONValue> FProprietaire;
};

// A new wrapper of an object it owns from now on (nil: a new empty object).
Ref<IRefJsonObject> CreerRefJsonObject(std::unique_ptr<TJSONValue> AJsonObject);
// A new wrapper of an object that stays its caller's.
Ref<IRefJsonObject> CreerRefJsonObject(TJSONValue& AJsonObject);

// The object that UTF-8 JSON text holds, owned by its wrapper. Nil for no
// bytes; a wrapper of an empty object for a text that does not parse. A
// value that is not an object raises EInvalidCast.
Ref<IRefJsonObject> RefJsonObjectDepuisOctets(std::span<const uint8_t> AOctets);
// The same for the UTF-8 bytes of a text.
Ref<IRefJsonObject> RefJsonObjectDepuisTexte(StringView ATexte);
// The compact JSON text of the object in UTF-8; no bytes for nil.
TBytes RefJsonObjectEnOctets(const Ref<IRefJsonObject>& ARefJsonObject);

}  // namespace orv

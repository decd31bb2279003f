/*
 * Wraps JSON values in reference-counted objects and converts them from and to UTF-8. Text is
 * first encoded to bytes, bytes are parsed and checked, and the result goes through the owning
 * CreerRefJsonObject, so the ownership rules stay in the constructor.
 */
#include "foundation/results/RefJsonObject.h"

#include <nlohmann/json.hpp>

#include "platform/rtl/Exceptions.h"

namespace orv {

TRefJsonObject::TRefJsonObject(TJSONValue* AJsonObject, bool AProprietaire) : TObjetInterfacable(true) {
  // Three cases: nil creates an owned empty object, an owned object goes into FProprietaire, and a
  // borrowed one leaves FProprietaire empty so that nothing is freed.
  if (!AJsonObject)
    FProprietaire = std::make_unique<TJSONValue>(TJSONValue::object());
  else if (AProprietaire)
    FProprietaire.reset(AJsonObject);
  FJsonObject = AJsonObject ? AJsonObject : FProprietaire.get();
}

TRefJsonObject::~TRefJsonObject() = default;

Ref<IRefJsonObject> CreerRefJsonObject(std::unique_ptr<TJSONValue> AJsonObject) {
  Ref<IRefJsonObject> resultat = Creer<TRefJsonObject>(AJsonObject.get(), true);
  // Released only after the wrapper exists, so a failed creation still frees the object. For nil
  // there is nothing to release.
  AJsonObject.release();  // the wrapper owns it now
  return resultat;
}

Ref<IRefJsonObject> CreerRefJsonObject(TJSONValue& AJsonObject) { return Creer<TRefJsonObject>(&AJsonObject, false); }

Ref<IRefJsonObject> RefJsonObjectDepuisOctets(std::span<const uint8_t> AOctets) {
  if (AOctets.empty()) return nullptr;
  std::unique_ptr<TJSONValue> valeur =
      ParserJSON(std::string_view(reinterpret_cast<const char*>(AOctets.data()), AOctets.size()));
  // A failed parse gives nil, which passes this test and becomes an empty object below. The text
  // [1,2] parses but is an array, so it raises.
  if (valeur && !valeur->is_object()) throw EInvalidCast(String(SInvalidCast));
  return CreerRefJsonObject(std::move(valeur));
}

Ref<IRefJsonObject> RefJsonObjectDepuisTexte(StringView ATexte) {
  // The span passed on only borrows these bytes, so they stay in a local until the parse is over.
  // An empty text gives no bytes and therefore nil.
  const std::string octets = UTF8Encode(ATexte);
  return RefJsonObjectDepuisOctets(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(octets.data()), octets.size()));
}

TBytes RefJsonObjectEnOctets(const Ref<IRefJsonObject>& ARefJsonObject) {
  if (!ARefJsonObject) return TBytes();
  const std::string texte = JSONEnTexteUtf8(*ARefJsonObject->GetJsonObject());
  return TBytes(texte.begin(), texte.end());
}

}  // namespace orv

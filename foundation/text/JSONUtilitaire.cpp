/*
 * Reads and writes members of a JSON document by dotted paths such as "a.b", converting between
 * UTF-16 and the UTF-8 that the document holds. Reading goes through Membre, which changes nothing
 * and gives null when a step is missing; writing goes through AddPair, which creates the missing
 * objects. Typed variables are objects holding their type in "_T" and their value in "V", and the
 * GetVariable methods check the first before giving the second. Returned pointers lead into the
 * caller's document, which keeps ownership.
 */
#include "foundation/text/JSONUtilitaire.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "foundation/text/Chaine.h"

namespace orv {

namespace {

using json = TJSONValue;

// The result has at least one segment, so back() is valid even for an empty path. Splitting bytes
// is correct in UTF-8, where the byte of "." never occurs inside a longer character.
std::vector<std::string> Segments(StringView AChemin) {
  std::vector<std::string> segments(1);
  for (char c : UTF8Encode(AChemin)) {
    if (c == '.')
      segments.emplace_back();
    else
      segments.back() += c;
  }
  return segments;
}

// The object that holds the member named by the last segment, following the
// other segments through members that hold objects; nil when one is missing
// or holds something else.
const json* Conteneur(const json* AJSON, const std::vector<std::string>& ASegments) {
  if (!AJSON || !AJSON->is_object()) return nullptr;
  const json* objet = AJSON;
  for (size_t i = 0; i + 1 < ASegments.size(); ++i) {
    const auto it = objet->find(ASegments[i]);
    if (it == objet->end() || !it->is_object()) return nullptr;
    objet = &*it;
  }
  return objet;
}

// The pointer is good only until the document is changed. A member holding a JSON null is found
// and is not the same as a null pointer.
const json* Membre(const json* AJSON, StringView AChemin) {
  const std::vector<std::string> segments = Segments(AChemin);
  const json* objet = Conteneur(AJSON, segments);
  if (!objet) return nullptr;
  const auto it = objet->find(segments.back());
  return it == objet->end() ? nullptr : &*it;
}

// The same object as Conteneur, objects created or put in place of other
// values on the way.
json& ConteneurCree(json& AJSON, const std::vector<std::string>& ASegments) {
  // AJSON must already be an object, which AddPair checks. Writing to "a.b" when "a" holds 5 loses
  // the 5, as "a" becomes an object.
  json* objet = &AJSON;
  for (size_t i = 0; i + 1 < ASegments.size(); ++i) {
    const auto it = objet->find(ASegments[i]);
    if (it != objet->end() && it->is_object()) {
      objet = &*it;
      continue;
    }
    // Missing, or holding something else, which is removed: a new empty
    // object takes the last place.
    if (it != objet->end()) objet->erase(it);
    // The assignment returns the stored member, so the walk goes on inside the new object.
    objet = &((*objet)[ASegments[i]] = json::object());
  }
  return *objet;
}

// A JSON number as a 64-bit integer; false when it is not an integral
// number of that range.
bool EntierDe(const json* AValeur, int64_t& AEntier) {
  AEntier = 0;
  if (!AValeur) return false;
  // The library counts unsigned numbers as integers too, so they are excluded here and get their
  // own range test below.
  if (AValeur->is_number_integer() && !AValeur->is_number_unsigned()) {
    AEntier = AValeur->get<int64_t>();
    return true;
  }
  if (AValeur->is_number_unsigned()) {
    const uint64_t valeur = AValeur->get<uint64_t>();
    // Values above 2^63 - 1 have no signed equivalent; they are refused and AEntier stays 0.
    if (valeur > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    AEntier = static_cast<int64_t>(valeur);
    return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<TJSONValue> TJSONUtilitaire::Parse(StringView AChaine) {
  std::unique_ptr<TJSONValue> valeur = ParserJSON(UTF8Encode(AChaine));
  // Only an object is accepted as the root, since the path methods start from one; an array or a
  // single value gives null.
  if (!valeur || !valeur->is_object()) return nullptr;
  return valeur;
}

String TJSONUtilitaire::ToStr(const TJSONValue* AJSON) {
  if (!AJSON) return String();
  return UTF8ToString(JSONEnTexteUtf8(*AJSON));
}

TJSONValue* TJSONUtilitaire::AddPair(TJSONValue* AJSON, StringView AStr, std::unique_ptr<TJSONValue> AVal) {
  const StringView chemin = Rogner(AStr);
  // All arguments are checked before the document is touched, so a refused call changes nothing.
  // The value is consumed in either case.
  if (!AVal || !AJSON || !AJSON->is_object() || chemin.empty()) return nullptr;
  const std::vector<std::string> segments = Segments(chemin);
  json& cible = ConteneurCree(*AJSON, segments);
  // A member of that name is removed; the pair is added after the others.
  cible.erase(segments.back());
  cible[segments.back()] = std::move(*AVal);
  // The result is the object that received the pair, neither the new value nor necessarily the
  // root: for "a.b" it is the object "a".
  return &cible;
}

TJSONValue* TJSONUtilitaire::SetString(TJSONValue* AJSON, StringView AStr, StringView AVal) {
  // Line ends are stored as LF; GetString turns them back into CRLF.
  return AddPair(AJSON, AStr, std::make_unique<json>(UTF8Encode(AjusterFinsDeLigne(AVal, TypeFinDeLigne::LF))));
}

TJSONValue* TJSONUtilitaire::SetCardinal(TJSONValue* AJSON, StringView AStr, uint32_t AVal) {
  return AddPair(AJSON, AStr, std::make_unique<json>(AVal));
}

TJSONValue* TJSONUtilitaire::AjouterTableau(TJSONValue* AJSON, StringView ANom, std::unique_ptr<TJSONValue> AObjet) {
  // A null value is not a failure here: the document comes back unchanged, where AddPair would
  // return null.
  if (!AObjet) return AJSON;
  return AddPair(AJSON, ANom, std::move(AObjet));
}

// A negative number or an empty label leaves its member out instead of storing a placeholder.
std::unique_ptr<TJSONValue> TJSONUtilitaire::CreerObjet(int32_t AGenre, StringView ALibelle, int32_t APosition) {
  auto objet = std::make_unique<json>(json::object());
  if (AGenre >= 0) (*objet)["G"] = AGenre;
  if (!ALibelle.empty()) (*objet)["L"] = UTF8Encode(ALibelle);
  if (APosition >= 0) (*objet)["P"] = APosition;
  return objet;
}

bool TJSONUtilitaire::GetObjet(TJSONValue* AJSON, StringView ANom, TJSONValue*& AVal) {
  // A pointer into AJSON, which the caller holds as changeable.
  auto* membre = const_cast<json*>(Membre(AJSON, ANom));
  // A member of another kind is treated as absent, and AVal is then null.
  AVal = membre && membre->is_object() ? membre : nullptr;
  return AVal != nullptr;
}

// The text is given as stored, without the line-end conversion or the length limit of GetString.
bool TJSONUtilitaire::GetStringNative(const TJSONValue* AJSON, StringView AStr, String& AVal) {
  const json* membre = Membre(AJSON, AStr);
  if (!membre || !membre->is_string()) {
    AVal.clear();
    return false;
  }
  AVal = UTF8ToString(membre->get_ref<const std::string&>());
  return true;
}

bool TJSONUtilitaire::GetString(const TJSONValue* AJSON, StringView AStr, String& AVal, int32_t ATailleMax) {
  if (!GetStringNative(AJSON, AStr, AVal)) return false;
  if (ATailleMax != 0) {
    // The limit applies to the LF form, so the final CRLF text may be longer: "a", LF, "b" fits a
    // limit of 3 and comes back as 4 characters. A limit of 0 means none, -1 means
    // kTailleMaxChaineJSON, and other negative values empty the text.
    AVal = AjusterFinsDeLigne(AVal, TypeFinDeLigne::LF);
    const int32_t taille = ATailleMax == -1 ? kTailleMaxChaineJSON : std::max(ATailleMax, 0);
    if (AVal.size() > static_cast<size_t>(taille)) AVal.resize(static_cast<size_t>(taille));
  }
  AVal = AjusterFinsDeLigne(AVal, TypeFinDeLigne::CRLF);
  return true;
}

bool TJSONUtilitaire::GetStringBrute(const TJSONValue* AJSON, StringView AStr, String& AVal) {
  AVal.clear();
  const json* membre = Membre(AJSON, AStr);
  if (!membre || !membre->is_object()) return false;
  // The empty path designates the member itself. The result is true once the member is an object;
  // the text stays empty when its type is not TypeHttpChaineBrute or its value cannot be read.
  if (!GetVariable(membre, StringView(), TypeHttpChaineBrute, AVal)) AVal.clear();
  return true;
}

bool TJSONUtilitaire::GetInteger(const TJSONValue* AJSON, StringView AStr, int32_t& AVal) {
  AVal = 0;
  int64_t entier = 0;
  // The value is read in 64 bits and then checked, so 3000000000 is refused with AVal at 0 rather
  // than wrapped to a negative number.
  if (!EntierDe(Membre(AJSON, AStr), entier) || entier < std::numeric_limits<int32_t>::min() ||
      entier > std::numeric_limits<int32_t>::max())
    return false;
  AVal = static_cast<int32_t>(entier);
  return true;
}

bool TJSONUtilitaire::GetCardinal(const TJSONValue* AJSON, StringView AStr, uint32_t& AVal) {
  AVal = 0;
  int64_t entier = 0;
  if (!EntierDe(Membre(AJSON, AStr), entier) || entier < 0) return false;
  AVal = static_cast<uint32_t>(entier);
  return true;
}

bool TJSONUtilitaire::GetTypeVariable(const TJSONValue* AJSONVariable, TypeHttpVariable& ATypeVariable) {
  // This default remains when the type is missing, negative or not an integer, and the result is
  // then false.
  ATypeVariable = TypeHttpCategorie;
  int64_t genre = 0;
  if (!AJSONVariable || !AJSONVariable->is_object()) return false;
  const auto it = AJSONVariable->find("_T");
  if (it == AJSONVariable->end() || !EntierDe(&*it, genre) || genre < 0) return false;
  ATypeVariable = static_cast<TypeHttpVariable>(static_cast<uint8_t>(genre));
  return genre <= TypeHttpHtmlSafe;
}

TJSONValue* TJSONUtilitaire::GetValueVariable(TJSONValue* AJSONVariable) {
  if (!AJSONVariable || !AJSONVariable->is_object()) return nullptr;
  const auto it = AJSONVariable->find("V");
  return it == AJSONVariable->end() ? nullptr : &*it;
}

bool TJSONUtilitaire::GetVariable(TJSONValue* AJSON, StringView AStr, TypeHttpVariable AType,
                                  TJSONValue*& AJSONValue) {
  AJSONValue = nullptr;
  TJSONValue* variable = AJSON;
  // An empty path means that AJSON is itself the variable.
  if (!AStr.empty() && !GetObjet(AJSON, AStr, variable)) return false;
  TypeHttpVariable genre;
  // The type must be exactly the one requested; no conversion between types is tried.
  if (!GetTypeVariable(variable, genre) || genre != AType) return false;
  AJSONValue = GetValueVariable(variable);
  return AJSONValue != nullptr;
}

bool TJSONUtilitaire::GetVariable(const TJSONValue* AJSON, StringView AStr, TypeHttpVariable AType, String& AVal) {
  AVal.clear();
  TJSONValue* valeur = nullptr;
  // Only read through: the pointer does not escape.
  if (!GetVariable(const_cast<TJSONValue*>(AJSON), AStr, AType, valeur)) return false;
  // A string is decoded and a number gives its JSON text, so 42 becomes "42". Booleans, nulls,
  // arrays and objects give false and leave AVal empty.
  if (valeur->is_string())
    AVal = UTF8ToString(valeur->get_ref<const std::string&>());
  else if (valeur->is_number())
    AVal = UTF8ToString(valeur->dump());
  else
    return false;
  return true;
}

}  // namespace orv

// Reading and building the JSON documents of the web services, the HTTP
// exchanges and the identity providers' answers. Three conventions of the
// console on top of the document model:
// - member names are dotted paths through nested objects ("a.b.c": member c
//   of the object held by b of the object held by a), compared exactly;
// - typed values travel as variable objects {"_T": kind, "V": value}, kind
//   an ordinal of TypeHttpVariable;
// - texts are stored with LF line breaks and read back with CR LF, bounded
//   in length when asked.
// Readers never raise for a missing member or one of another type: they
// answer false with an empty or zero value. A value added to an object
// belongs to it from then on (passed as a std::unique_ptr).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/Json.h"
#include "platform/rtl/String.h"

namespace orv {

// The kinds of the variable objects, by ordinal (0 to 27).
ORV_ENUMERATION(TypeHttpVariable, uint8_t, TypeHttpCategorie, TypeHttpCardinal, TypeHttpBoolean, TypeHttpString,
                TypeHttpColor, TypeHttpAlignment_Inutilise, TypeHttpFontStyles_Inutilise, TypeHttpDateTime,
                TypeHttpDomaine, TypeHttpTraduction, TypeHttpNote, TypeHttpEnsembleCardinal,
                _TypeHttpLongNote_Inutilise, TypeHttpDouble, TypeHttpArrondi, TypeHttpEnsemble, TypeHttpIP,
                TypeHttpUrl, TypeHttpSetOf_MrFiche, _TypeHttpDoubleNote_Inutilise, TypeHttpInteger, TypeHttpHtml,
                _TypeHttpJSON_Inutilise, TypeHttpChaineBrute, TypeHttpElement, TypeHttpFichierBase64,
                TypeHttpEnsembleNombre, TypeHttpHtmlSafe);

// GetString's bound when asked for the default one (-1).
inline constexpr int32_t kTailleMaxChaineJSON = 10000;

class TJSONUtilitaire : public TClasseNonInstanciable {
public:
  // The object the text holds; nil when it does not parse or holds another
  // kind of value.
  static std::unique_ptr<TJSONValue> Parse(StringView AChaine);
  // The compact JSON text of a value; empty for nil.
  static String ToStr(const TJSONValue* AJSON);

  // Writing. The path is trimmed of spaces and control characters at both
  // ends; missing objects on the way are created, and a member on the way
  // that holds something else is replaced by an empty object. The member
  // named by the last segment is replaced. Answers the object that received
  // the pair, or nil (nothing added) when the value, the object or the path
  // is missing.
  static TJSONValue* AddPair(TJSONValue* AJSON, StringView AStr, std::unique_ptr<TJSONValue> AVal);
  // A text, its line breaks (CR LF, CR or LF) made single LFs.
  static TJSONValue* SetString(TJSONValue* AJSON, StringView AStr, StringView AVal);
  static TJSONValue* SetCardinal(TJSONValue* AJSON, StringView AStr, uint32_t AVal);
  // Adds the array when there is one; answers AJSON otherwise.
  static TJSONValue* AjouterTableau(TJSONValue* AJSON, StringView ANom, std::unique_ptr<TJSONValue> AObjet);
  // An element object: "G" the kind when 0 or more, "L" the label when not
  // empty, "P" the position when 0 or more.
  static std::unique_ptr<TJSONValue> CreerObjet(int32_t AGenre, StringView ALibelle, int32_t APosition);

  // Reading (false, with an empty or zero value, when the member is absent
  // or of another type).
  // The member when it holds an object (a pointer into AJSON).
  static bool GetObjet(TJSONValue* AJSON, StringView ANom, TJSONValue*& AVal);
  // The member's text when it holds a string.
  static bool GetStringNative(const TJSONValue* AJSON, StringView AStr, String& AVal);
  // As GetStringNative; with ATailleMax not 0, the line breaks are first
  // made single LFs and the text cut to its first ATailleMax UTF-16 units
  // (kTailleMaxChaineJSON for -1; still true when cut). The line breaks are
  // then made CR LF.
  static bool GetString(const TJSONValue* AJSON, StringView AStr, String& AVal, int32_t ATailleMax);
  // True when the member holds an object; AVal is then its text as a
  // variable of kind TypeHttpChaineBrute (empty when it is not one).
  static bool GetStringBrute(const TJSONValue* AJSON, StringView AStr, String& AVal);
  // An integral number within the Integer range.
  static bool GetInteger(const TJSONValue* AJSON, StringView AStr, int32_t& AVal);
  // An integral number from 0 within the Int64 range, kept to its low 32 bits.
  static bool GetCardinal(const TJSONValue* AJSON, StringView AStr, uint32_t& AVal);

  // Variable objects. The kind "_T" read as a Cardinal; true when it is 0 to 27.
  static bool GetTypeVariable(const TJSONValue* AJSONVariable, TypeHttpVariable& ATypeVariable);
  // The value "V", or nil.
  static TJSONValue* GetValueVariable(TJSONValue* AJSONVariable);
  // The variable object at AStr (AJSON itself for an empty path): true, with
  // its value, when its kind is valid and is AType and it has a value.
  static bool GetVariable(TJSONValue* AJSON, StringView AStr, TypeHttpVariable AType, TJSONValue*& AJSONValue);
  // The same, true only when the value is a string or a number, whose text
  // is given.
  static bool GetVariable(const TJSONValue* AJSON, StringView AStr, TypeHttpVariable AType, String& AVal);
};

}  // namespace orv

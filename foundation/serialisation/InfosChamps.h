// The fields of a record type as a flat list of named paths: what the
// in-memory tables of the database engine use to read, write, show and sort
// their records, and what the list displays and the table inspection window
// show. Sub-record fields are joined by a point ("Adresse.Ville"), array
// positions are in square brackets ("Droits[drLecture]", "Notes[0]"); each
// field knows its offset in the outermost record, its type, and the
// comparer, serialiser and text form chosen for that type (AttributsTypes.h).
//
//   std::unique_ptr<TInfosChamps> infos = CreerInfosChamps(TypeInfo<TypePersonne>());
//   TInfoChamp* ville = infos->GetInfoChamp(u"adresse.ville");
//   auto tri = TComparateurChamps::CreerDepuisChamps({u"!Nom^", u"Ident"}, *infos);
//   std::sort(..., [&](auto& a, auto& b) { return tri->ComparerArticles(&a, &b, 0) < 0; });
#pragma once

#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

#include "foundation/containers/BTreeNode.h"
#include "foundation/serialisation/AttributsTypes.h"

namespace orv {

// A value read through its descriptor, for display: numbers (decimal), names
// of enumeration values, characters and texts, the items of arrays.
class TValue {
public:
  using TContenu = std::variant<std::monostate, int64_t, uint64_t, double, String, std::vector<TValue>>;

  TValue() = default;
  // The value of type AType at AAdresse (nil type: the empty value).
  static TValue Lire(const void* AAdresse, PTypeInfo AType);

  PTypeInfo GetType() const { return FType; }
  bool EstVide() const { return std::holds_alternative<std::monostate>(FContenu); }
  // Integers, ordinals of enumerations and booleans (int64_t; UInt64 as
  // uint64_t), floats, characters and texts, array items; empty for the rest.
  const TContenu& Contenu() const { return FContenu; }
  String ToString() const;

private:
  PTypeInfo FType = nullptr;
  TContenu FContenu;
  // Kinds shown without content (records, objects, interfaces).
  String FTexte;
};

// The fields a list shows: mfRaw every field; mfStd skips what a text form
// already shows (the fields below one) and records without their own text form.
ORV_ENUMERATION(TypeModeFiltreChamps, uint8_t, mfRaw, mfStd);

struct TValueAffichable {
  String AsString;
  TValue Value;
};

class TInfoChamp : public TObject {
  ORV_CLASSE(TInfoChamp, TObject)
public:
  // Asks the registries for the comparer, serialiser and text form of the type.
  TInfoChamp(TInfoChamp* AParent, String ANom, int32_t AOffset, int32_t ASize, PTypeInfo ATypeInfo);

  const String& GetNomChamp() const { return FNomChamp; }
  TInfoChamp* GetParent() const { return FParent; }
  int32_t GetOffset() const { return FOffset; }
  int32_t GetSize() const { return FSize; }
  PTypeInfo GetTypeInfo() const { return FTypeInfo; }
  TTypeKind GetTypeKind() const { return FTypeKind; }
  // The type the record declares for the field (ORV_TYPES_DECLARES), else
  // its type's name; empty for an anonymous type or none.
  StringView GetNomTypeDeclare() const;
  const Ref<IComparateurNonType>& GetComparateur() const { return FComparateur; }
  // A table may give one of its fields a comparer of its own (enciphered texts).
  void SetComparateur(Ref<IComparateurNonType> AComparateur) { FComparateur = std::move(AComparateur); }
  TSerialiseur_ GetSerialiseur() const { return FSerialiseur; }
  TClassStringReprDecl GetStringRepr() const { return FStringRepr; }
  // For an array field: the names of its positions.
  const std::vector<String>& GetValeursEnum() const { return FValeursEnum; }

  // The field's value in the record at AData.
  TValue GetValue(const void* AData) const;
  // Its text; never raises ("<Invalide, exception dans TInfoChamp.StrContenuChamp>").
  String StrContenuChamp(const void* AData) const;
  // Only for a field of type exactly Boolean (Cardinal); otherwise false (0)
  // and nothing written.
  bool GetBoolean(const void* APourContenu) const;
  void SetBoolean(void* APourContenu, bool ADeValeur) const;
  uint32_t GetCardinal(const void* APourContenu) const;
  void SetCardinal(void* APourContenu, uint32_t ADeValeur) const;
  // For an enumeration field: whether the value held is one of the type's.
  bool CheckValue(const void* AData) const;
  // Whether some ancestor field has a text form.
  bool Parent_Has_Repr() const;
  // "Adresse.Ville @16 : tkUString".
  String ToString() const;

private:
  friend class TConstructeurInfosChamps;

  String FNomChamp;
  TInfoChamp* FParent;  // not owned
  int32_t FOffset;
  int32_t FSize;
  PTypeInfo FTypeInfo;
  TTypeKind FTypeKind;
  StringView FNomTypeDeclare;  // static text of the record's declaration; empty when none
  Ref<IComparateurNonType> FComparateur;
  TSerialiseur_ FSerialiseur;
  TClassStringReprDecl FStringRepr;
  std::vector<String> FValeursEnum;
};

class TInfosChamps : public TObject {
  ORV_CLASSE(TInfosChamps, TObject)
public:
  // The field of that path, without regard to case; nil when absent.
  TInfoChamp* GetInfoChamp(StringView ANomChamp) const;
  // With "[*]" after an array field's path: the element fields, one per
  // position in order ("Droits[*]" gives Droits[a], Droits[b]...; empty when
  // that array is unknown). Without: GetInfoChamp of the name (nil included).
  std::vector<TInfoChamp*> GetChamps(StringView ANomChamp) const;
  std::vector<TInfoChamp*> GetListeChamps() const;
  std::vector<String> GetNomChamps() const;

  // Per field passing the filter: its description; "<>" (the row of a
  // missing record); its text in the record at AData; its text and value.
  std::vector<String> NomsChamps(TypeModeFiltreChamps AFiltre) const;
  std::vector<String> ContenuInexistant(TypeModeFiltreChamps AFiltre) const;
  std::vector<String> StrContenuSimple(const void* AData, TypeModeFiltreChamps AFiltre) const;
  std::vector<TValueAffichable> GetValuesAffichables(const void* AData, TypeModeFiltreChamps AFiltre) const;
  // Each field's description followed by "; ".
  String ToString() const;

private:
  friend class TConstructeurInfosChamps;
  static bool Passe(const TInfoChamp& AChamp, TypeModeFiltreChamps AFiltre);

  std::unordered_map<String, TInfoChamp*> FChampsParNom;  // lower-cased paths
  std::vector<std::unique_ptr<TInfoChamp>> FChamps;       // creation order
};

// Every field path of a record type (none for another type). Two fields of
// one path raise EListError.
std::unique_ptr<TInfosChamps> CreerInfosChamps(PTypeInfo ATypeInfo);

ORV_EXCEPTION(EExceptionErreurCreationIndex, Exception);

// An image of the key of records that never reverses their order: a record whose image is smaller
// sorts before, at every level of the comparer, and records equal on the key have the same image.
// Sorted indexes keep it beside their keys. It is either one word of the first key's value (Fonction),
// or two words: the first 128 bits of the parts of the first keys put end to end (Champs), where a
// key's part is complete and tells its value exactly before the next one starts (a number in 32
// bits, a text in the codes of AjouterImageTexteSansCasse's bit image). A text followed by other
// keys gets three words (192 bits), so that the next key's part still finds room after a long text.
struct TypePrefixeCle {
  enum TypeGenreChamp : uint8_t { genreCardinal, genreInteger, genreTexte };
  struct TypeChamp {
    int32_t Offset;
    TypeGenreChamp Genre;
  };
  // What the image of a searched key says.
  struct TypeRecherche {
    ImageCle Image;
    // The bits of the image that the key's searched fields decide: a record equal to the key on
    // those fields has the same ones.
    int32_t Determines = 0;
    // Those bits equal in a record prove it equal to the key on the searched fields.
    bool Prouvee = false;
  };

  uint64_t (*Fonction)(const void* AValeur) = nullptr;  // of the first key's value, with Offset
  int32_t Offset = 0;
  std::vector<TypeChamp> Champs;  // the first keys, in order
  int32_t MotsChamps = 2;         // words of the image of Champs: 2 or 3
  int32_t NombreCles = 0;         // keys of the comparer
  bool TexteNatif = false;        // holds only while texts compare natively (ComparaisonTextesNative)
  bool Exacte = false;  // one word, equal images only for equal values: the image alone decides the comparison

  explicit operator bool() const { return Fonction != nullptr || !Champs.empty(); }
  int32_t Mots() const { return Champs.empty() ? 1 : MotsChamps; }
  ImageCle operator()(const void* ARecord) const { return Rechercher(ARecord, 0).Image; }
  // The image of a key searched on its first ANiveau keys (all when <= 0), the others as the
  // smallest ones.
  TypeRecherche Rechercher(const void* ARecord, int32_t ANiveau) const;
  // The image's first ADeterminees bits are the same in both.
  static bool MemeDebut(ImageCle AA, ImageCle AB, int32_t ADeterminees) {
    const auto masque = [](int32_t ABits) {
      return ABits <= 0 ? uint64_t{0} : ABits >= 64 ? ~uint64_t{0} : ~uint64_t{0} << (64 - ABits);
    };
    return ((AA.Haut ^ AB.Haut) & masque(ADeterminees)) == 0 && ((AA.Bas ^ AB.Bas) & masque(ADeterminees - 64)) == 0 &&
           ((AA.Fin ^ AB.Fin) & masque(ADeterminees - 128)) == 0;
  }
};

// One key of a sort.
struct TypeComparateur {
  TInfoChamp* FField = nullptr;  // not owned
  int32_t FOffset = 0;
  Ref<IComparateurNonType> FComparateur;
  bool FInverse = false;  // descending

  // The keys' values in the records at a and b compared (0 for a key without
  // comparer).
  int32_t AppliquerComparateur(const void* AA, const void* AB) const;
  // The field's path, after "!" when descending; "(nil)" without field.
  String ToString() const;
};

// A sort key made of several fields. Does not own the fields, which must
// outlive it.
class TComparateurChamps : public TObject {
  ORV_CLASSE(TComparateurChamps, TObject)
public:
  // One key per name: "!" in front for descending order, "^" behind to
  // compare a text field without regard to case and accents. Raises
  // EExceptionErreurCreationIndex for an unknown field or one without
  // comparer.
  static std::unique_ptr<TComparateurChamps> CreerDepuisChamps(const std::vector<String>& AChamps,
                                                               const TInfosChamps& AInfosChamps);
  // One ascending key per field with its own comparer (a nil entry gives a
  // key without field nor comparer).
  static std::unique_ptr<TComparateurChamps> CreerDepuisInfosChamps(const std::vector<TInfoChamp*>& ATableauChamps);

  // The first ALevel keys (all when ALevel <= 0) in order: the first result
  // that is not 0.
  int32_t ComparerArticles(const void* ARecord1, const void* ARecord2, int32_t ALevel) const;
  std::vector<TInfoChamp*> GetChamps() const;
  // The image of the key when its first key has one: an ascending key compared by the plain
  // comparer of unsigned or signed 32-bit integers, of texts without regard to case, or of byte
  // arrays; none otherwise. The following keys of the first two kinds go on in the image.
  TypePrefixeCle PrefixePremiereCle() const;
  // "[!Nom, Ident]".
  String ToString() const;

private:
  std::vector<TypeComparateur> FComparateurs;
  int32_t FNbChamps = 0;
};

}  // namespace orv

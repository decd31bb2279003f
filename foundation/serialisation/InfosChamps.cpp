/*
 * Flattens a record type into a list of fields with full path names and offsets from the outermost
 * record, then reads, prints and compares records through it. CreerInfosChamps fills the list
 * depth first; TInfosChamps owns the fields, and comparers point to them, so it must outlive them.
 * TValue::Lire interprets the bytes at an address by their type descriptor. TComparateurChamps
 * compares two records key by key, and PrefixePremiereCle derives from its leading keys a recipe
 * that TypePrefixeCle::Rechercher applies to a record to get a bit image ordered as those keys
 * are.
 */
#include "foundation/serialisation/InfosChamps.h"

#include <algorithm>
#include <cstring>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/text/ComparaisonLocale.h"
#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// AOffset counts from the start of the outermost record, even for a nested field.
const uint8_t* Adresse(const void* AData, int32_t AOffset) { return static_cast<const uint8_t*>(AData) + AOffset; }

// The bounds are signed 64-bit values, so the largest unsigned number, with its 64 bits set, reads
// as -1; that pair of bounds tells the unsigned type from the signed one.
bool EstUInt64(PTypeInfo AType) { return AType->Kind == tkInt64 && AType->Min == 0 && AType->Max == -1; }

bool EstChaine(TTypeKind AKind) {
  return AKind == tkString || AKind == tkLString || AKind == tkWString || AKind == tkUString;
}

// Works with TValue::ToString by mutual recursion, so nested arrays come out as [[1,2],[3]] and an
// empty one as [].
String Joindre(const std::vector<TValue>& AValeurs) {
  String texte = u"[";
  for (size_t i = 0; i < AValeurs.size(); ++i) {
    if (i > 0) texte += u',';
    texte += AValeurs[i].ToString();
  }
  return texte + u']';
}

// Byte arrays of signed bytes, compared as the unsigned ones of ComparerBlob.
int32_t ComparerBlobShortInt(const void* AA, const void* AB) {
  const auto& x = *static_cast<const std::vector<int8_t>*>(AA);
  const auto& y = *static_cast<const std::vector<int8_t>*>(AB);
  // Length decides before content: a one-byte array comes before any two-byte array, whatever the
  // bytes.
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  int32_t r;
  ComparerZonesOctets(x.data(), y.data(), x.size(), r);
  return r;
}

int32_t ComparerTexteSansCasseNiAccents(const void* AA, const void* AB) {
  return ComparerTextesSansCasseNiAccents(*static_cast<const String*>(AA), *static_cast<const String*>(AB));
}

// Images of the values of the comparers that have one (see TypePrefixeCle).
uint64_t PrefixeCardinal(const void* AValeur) {
  // Copied rather than read through a cast pointer, because a field of a packed record may not be
  // aligned.
  uint32_t v;
  std::memcpy(&v, AValeur, sizeof v);
  return v;
}
uint64_t PrefixeInteger(const void* AValeur) {
  int32_t v;
  std::memcpy(&v, AValeur, sizeof v);
  // Flipping the sign bit makes unsigned order follow signed order: -1 becomes 0x7FFFFFFF, 0
  // becomes 0x80000000 and 1 becomes 0x80000001.
  return static_cast<uint32_t>(v) ^ 0x80000000u;
}
// Byte arrays compare by length first, then byte by byte: the length (255 for any longer one) in
// the high byte, then the first seven bytes of an array shorter than 255, zeros after its end.
// Two arrays that share both get equal images, and a longer one never gets a lower image.
uint64_t PrefixeBlob(const void* AValeur) {
  const TBytes& octets = *static_cast<const TBytes*>(AValeur);
  constexpr size_t kLongueurMax = 255;
  // No content is added here: two arrays of 300 and 400 bytes are ordered by length, and their
  // first bytes could say the opposite.
  if (octets.size() >= kLongueurMax) return uint64_t{kLongueurMax} << 56;
  uint64_t image = uint64_t{octets.size()} << 56;
  const size_t n = std::min<size_t>(octets.size(), 7);
  // The first byte goes just under the length and the seventh in the lowest place: the array {1,
  // 2} gives 0x0201020000000000.
  for (size_t i = 0; i < n; ++i) image |= uint64_t{octets[i]} << (48 - 8 * i);
  return image;
}

}  // namespace

// TValue

TValue TValue::Lire(const void* AAdresse, PTypeInfo AType) {
  TValue valeur;
  valeur.FType = AType;
  // Without a type the value stays empty, and ToString gives an empty text.
  if (!AType) return valeur;
  const auto* octets = static_cast<const uint8_t*>(AAdresse);
  switch (AType->Kind) {
    case tkInteger:
    case tkEnumeration: valeur.FContenu = LireOrdinal(AType, AAdresse); break;
    case tkChar:
    // A character is kept as a text of one character, so it prints as itself and not as its code.
    case tkWChar: valeur.FContenu = String(1, static_cast<char16_t>(LireOrdinal(AType, AAdresse))); break;
    case tkInt64:
      // Kept apart so that values above the signed maximum are not printed as negative numbers.
      if (EstUInt64(AType)) {
        uint64_t v;
        std::memcpy(&v, AAdresse, sizeof v);
        valeur.FContenu = v;
      } else {
        valeur.FContenu = LireOrdinal(AType, AAdresse);
      }
      break;
    case tkFloat:
      if (AType->FloatType == ftSingle) {
        float v;
        std::memcpy(&v, AAdresse, sizeof v);
        valeur.FContenu = static_cast<double>(v);
      } else if (AType->FloatType == ftDouble) {
        double v;
        std::memcpy(&v, AAdresse, sizeof v);
        valeur.FContenu = v;
      } else {
        // The content stays unset, which makes ToString return this text; the other cases that
        // fill FTexte work the same way.
        valeur.FTexte = u"(tkFloat)";
      }
      break;
    case tkUString: valeur.FContenu = *static_cast<const String*>(AAdresse); break;
    case tkSet: {
      // The members, as values of the element type.
      std::vector<TValue> membres;
      // The bits are counted from the start of the byte holding Min, in step with the size
      // SerialisateurDuType gives a set. For 10..17 the base is 8: member 10 is bit 2 of byte 0,
      // and 17 is bit 1 of byte 1.
      const int64_t base = AType->Min / 8 * 8;
      for (int64_t v = AType->Min; v <= AType->Max; ++v)
        if ((octets[(v - base) / 8] >> ((v - base) % 8)) & 1) {
          TValue membre;
          membre.FType = AType->Element;
          membre.FContenu = v;
          membres.push_back(std::move(membre));
        }
      valeur.FContenu = std::move(membres);
      break;
    }
    case tkArray: {
      std::vector<TValue> elements;
      for (int32_t k = 0; k < AType->NombreElements; ++k)
        elements.push_back(Lire(octets + static_cast<size_t>(k) * AType->Element->Taille, AType->Element));
      valeur.FContenu = std::move(elements);
      break;
    }
    case tkDynArray: {
      const TOperationsTableauDynamique* operations = AType->TableauDynamique;
      // Without these operations neither the number of elements nor their address can be found.
      if (!operations) {
        valeur.FTexte = u"(tkDynArray)";
        break;
      }
      std::vector<TValue> elements;
      const int64_t n = operations->Longueur(AAdresse);
      // The field holds the container, not the elements, so they are read from the address the
      // operations return.
      const auto* debut = static_cast<const uint8_t*>(operations->Elements(AAdresse));
      for (int64_t k = 0; k < n; ++k)
        elements.push_back(Lire(debut + static_cast<size_t>(k) * AType->Element->Taille, AType->Element));
      valeur.FContenu = std::move(elements);
      break;
    }
    case tkRecord: valeur.FTexte = u"(record)"; break;
    case tkClass: {
      TObject* objet;
      // The field holds a pointer. A non-null one must lead to a live object, since its class name
      // is asked for just below.
      std::memcpy(&objet, AAdresse, sizeof objet);
      valeur.FTexte =
          objet ? Format(u"(%s @ %p)", {objet->ClassName(), static_cast<const void*>(objet)}) : String(u"(nil)");
      break;
    }
    case tkInterface: {
      void* interface;
      std::memcpy(&interface, AAdresse, sizeof interface);
      valeur.FTexte = interface ? Format(u"(interface @ %p)", {static_cast<const void*>(interface)}) : String(u"(nil)");
      break;
    }
    default: valeur.FTexte = u"(" + String(NomGenreType(AType->Kind)) + u")"; break;
  }
  return valeur;
}

String TValue::ToString() const {
  // One overload for each kind of content; the reference gives access to the type and the fallback
  // text, which the content alone lacks.
  struct Texte {
    const TValue& v;
    String operator()(std::monostate) const { return v.FTexte; }
    String operator()(int64_t AX) const {
      // An enumeration prints its name, and so do the members of a set of enumeration values, as
      // Lire gives them the element type.
      return v.FType && v.FType->Kind == tkEnumeration ? GetEnumName(v.FType, AX) : IntToStr(AX);
    }
    String operator()(uint64_t AX) const { return UIntToStr(AX); }
    String operator()(double AX) const { return FloatToStr(AX); }
    String operator()(const String& AX) const { return AX; }
    String operator()(const std::vector<TValue>& AX) const { return Joindre(AX); }
  };
  return std::visit(Texte{*this}, FContenu);
}

// TInfoChamp

TInfoChamp::TInfoChamp(TInfoChamp* AParent, String ANom, int32_t AOffset, int32_t ASize, PTypeInfo ATypeInfo)
    : FNomChamp(std::move(ANom)),
      FParent(AParent),
      FOffset(AOffset),
      FSize(ATypeInfo ? ASize : -1),
      FTypeInfo(ATypeInfo),
      FTypeKind(ATypeInfo ? ATypeInfo->Kind : tkUnknown),
      FComparateur(TInfosGlobalesComparateurs::Get(ATypeInfo, FSize)),
      FSerialiseur(TInfosGlobalesSerialiseurs::Get(ATypeInfo, FSize)),
      FStringRepr(TInfosGlobalesStringRepr::Get(ATypeInfo, FSize)) {}

// The name recorded from the record's TypesDeclares goes before that of the descriptor; with
// neither, the result is empty.
StringView TInfoChamp::GetNomTypeDeclare() const {
  if (!FNomTypeDeclare.empty()) return FNomTypeDeclare;
  return FTypeInfo ? FTypeInfo->Nom : StringView();
}

TValue TInfoChamp::GetValue(const void* AData) const { return TValue::Lire(Adresse(AData, FOffset), FTypeInfo); }

String TInfoChamp::StrContenuChamp(const void* AData) const {
  // Any exception becomes a fixed text, so one unreadable field does not stop the display of the
  // others.
  try {
    const uint8_t* valeur = Adresse(AData, FOffset);
    // A registered representation takes precedence over the generic reading of the value.
    if (FStringRepr) return FStringRepr->ToStringRepr(valeur);
    return TValue::Lire(valeur, FTypeInfo).ToString();
  } catch (...) {
    return String(RS_ContenuChampInvalide);
  }
}

bool TInfoChamp::GetBoolean(const void* APourContenu) const {
  // The type must be exactly bool; for a field of another type the answer is false, the same as
  // for a stored false.
  return FTypeInfo == TypeInfo<bool>() && *Adresse(APourContenu, FOffset) != 0;
}

void TInfoChamp::SetBoolean(void* APourContenu, bool ADeValeur) const {
  // A field of another type is left untouched and the caller is not told; SetCardinal does the
  // same.
  if (FTypeInfo == TypeInfo<bool>()) static_cast<uint8_t*>(APourContenu)[FOffset] = ADeValeur ? 1 : 0;
}

uint32_t TInfoChamp::GetCardinal(const void* APourContenu) const {
  uint32_t v = 0;
  // The descriptor must be that of uint32_t itself: a signed field of the same size gives 0.
  if (FTypeInfo == TypeInfo<uint32_t>()) std::memcpy(&v, Adresse(APourContenu, FOffset), sizeof v);
  return v;
}

void TInfoChamp::SetCardinal(void* APourContenu, uint32_t ADeValeur) const {
  if (FTypeInfo == TypeInfo<uint32_t>())
    std::memcpy(static_cast<uint8_t*>(APourContenu) + FOffset, &ADeValeur, sizeof ADeValeur);
}

bool TInfoChamp::CheckValue(const void* AData) const {
  // Only enumerations are checked against their bounds: with bounds 0 and 3, a stored 7 gives
  // false. Other kinds pass whatever they hold.
  if (FTypeKind != tkEnumeration) return true;
  const int64_t v = LireOrdinal(FTypeInfo, Adresse(AData, FOffset));
  return v >= FTypeInfo->Min && v <= FTypeInfo->Max;
}

// Starts at the parent, so a representation on the field itself does not count; Passe tests that
// one separately.
bool TInfoChamp::Parent_Has_Repr() const {
  for (const TInfoChamp* p = FParent; p; p = p->FParent)
    if (p->FStringRepr) return true;
  return false;
}

String TInfoChamp::ToString() const {
  return FNomChamp + u" @" + IntToStr(FOffset) + u" : " + String(NomGenreType(FTypeKind));
}

// Building the paths of a record type.

class TConstructeurInfosChamps {
public:
  explicit TConstructeurInfosChamps(TInfosChamps& AInfos) : FInfos(AInfos) {}

  // Adds the fields of one record, each followed at once by its own contents. ABase is the
  // absolute offset of that record: a field at 4 inside a record at 8 is stored with offset 12.
  void AjouterEnregistrement(PTypeInfo AType, const String& APrefixe, TInfoChamp* AParent, int32_t ABase) {
    // Also ends the recursion for array elements that are not records.
    if (!AType || AType->Kind != tkRecord) return;
    for (const TChampEnregistrement& x : AType->Champs) {
      TInfoChamp* c = Ajouter(AParent, APrefixe + String(x.Nom), ABase + x.Offset, x.Type);
      for (const TTypeDeclare& d : AType->TypesDeclares)
        if (d.Champ == x.Nom) c->FNomTypeDeclare = d.Type;
      PTypeInfo type = x.Type;
      if (!type) continue;
      // The nested record is already in the list as a field of its own; its parts get its path as
      // prefix and its absolute offset as base.
      if (type->Kind == tkRecord) AjouterEnregistrement(type, c->FNomChamp + u".", c, c->FOffset);
      if (type->Kind == tkArray && type->Element) AjouterElements(c);
      // A dynamic array of bytes without a registered comparer gets one here, chosen by the sign
      // of its elements, so that it can serve as a key. It is not split into elements, since their
      // number varies from one record to another.
      if (type->Kind == tkDynArray && !c->FComparateur && type->Element && type->Element->Kind == tkInteger &&
          type->Element->Taille == 1)
        c->FComparateur =
            CreerComparateur(type->Element->OrdType == otSByte ? &ComparerBlobShortInt : &TBaseComparer::ComparerBlob);
    }
  }

private:
  // One field per position, named by the subscript's values (an enumeration)
  // or counted from 0.
  void AjouterElements(TInfoChamp* ATableau) {
    PTypeInfo type = ATableau->FTypeInfo;
    for (int32_t k = 0; k < type->NombreElements; ++k)
      ATableau->FValeursEnum.push_back(type->Indice ? GetEnumName(type->Indice, type->Indice->Min + k) : IntToStr(k));
    const int32_t taille = type->Element->Taille;
    for (size_t k = 0; k < ATableau->FValeursEnum.size(); ++k) {
      TInfoChamp* e = Ajouter(ATableau, ATableau->FNomChamp + u"[" + ATableau->FValeursEnum[k] + u"]",
                              ATableau->FOffset + static_cast<int32_t>(k) * taille, type->Element);
      // Does nothing unless the element is a record, so an element that is itself an array stays a
      // single field.
      AjouterEnregistrement(type->Element, e->FNomChamp + u".", e, e->FOffset);
    }
  }

  TInfoChamp* Ajouter(TInfoChamp* AParent, String ANom, int32_t AOffset, PTypeInfo AType) {
    // The key is folded to lower case, so names differing only by case collide and throw.
    // GetInfoChamp folds its argument the same way.
    String cle = MinusculesInvariant(ANom);
    if (FInfos.FChampsParNom.contains(cle)) throw EListError(String(SGenericDuplicateItem));
    auto champ = CreerPossede<TInfoChamp>(AParent, std::move(ANom), AOffset, AType ? AType->Taille : -1, AType);
    // Taken before the move below: FChamps becomes the owner, while the map and the child fields
    // keep this plain pointer.
    TInfoChamp* resultat = champ.get();
    FInfos.FChampsParNom.emplace(std::move(cle), resultat);
    FInfos.FChamps.push_back(std::move(champ));
    return resultat;
  }

  TInfosChamps& FInfos;
};

// A null type or one that is not a record gives an empty list, not an error.
std::unique_ptr<TInfosChamps> CreerInfosChamps(PTypeInfo ATypeInfo) {
  auto infos = CreerPossede<TInfosChamps>();
  TConstructeurInfosChamps(*infos).AjouterEnregistrement(ATypeInfo, String(), nullptr, 0);
  return infos;
}

// TInfosChamps

TInfoChamp* TInfosChamps::GetInfoChamp(StringView ANomChamp) const {
  // An unknown name gives null, which callers must test.
  auto it = FChampsParNom.find(MinusculesInvariant(ANomChamp));
  return it == FChampsParNom.end() ? nullptr : it->second;
}

std::vector<TInfoChamp*> TInfosChamps::GetChamps(StringView ANomChamp) const {
  constexpr StringView tous = u"[*]";
  const size_t position = ANomChamp.find(tous);
  // Without "[*]" the result has one entry, null if the field is unknown.
  if (position == StringView::npos) return {GetInfoChamp(ANomChamp)};
  const StringView avant = ANomChamp.substr(0, position);
  const StringView apres = ANomChamp.substr(position + tous.size());
  std::vector<TInfoChamp*> champs;
  const TInfoChamp* tableau = GetInfoChamp(avant);
  // An array that is not found gives an empty list, whereas an unknown name after the brackets
  // gives a null entry per element.
  if (!tableau) return champs;
  // "T[*].X" on an array of two elements becomes "T[0].X" and "T[1].X". Only the first "[*]" is
  // expanded; the rest of the name is looked up as written.
  for (const String& v : tableau->GetValeursEnum())
    champs.push_back(GetInfoChamp(String(avant) + u"[" + v + u"]" + String(apres)));
  return champs;
}

// Pointers in building order, a record before its parts; they remain owned by this object.
std::vector<TInfoChamp*> TInfosChamps::GetListeChamps() const {
  std::vector<TInfoChamp*> champs;
  for (const auto& c : FChamps) champs.push_back(c.get());
  return champs;
}

std::vector<String> TInfosChamps::GetNomChamps() const {
  std::vector<String> noms;
  for (const auto& c : FChamps) noms.push_back(c->GetNomChamp());
  return noms;
}

bool TInfosChamps::Passe(const TInfoChamp& AChamp, TypeModeFiltreChamps AFiltre) {
  if (AFiltre != mfStd) return true;
  // The standard filter shows a content once: parts of a field with its own representation are
  // dropped since that text covers them, and a record without one is dropped because its parts are
  // listed instead.
  return !AChamp.Parent_Has_Repr() && (AChamp.GetStringRepr() || AChamp.GetTypeKind() != tkRecord);
}

// This method and the three that follow walk the same list with the same filter, so for a given
// AFiltre their results line up entry by entry.
std::vector<String> TInfosChamps::NomsChamps(TypeModeFiltreChamps AFiltre) const {
  std::vector<String> noms;
  for (const auto& c : FChamps)
    if (Passe(*c, AFiltre)) noms.push_back(c->ToString());
  return noms;
}

std::vector<String> TInfosChamps::ContenuInexistant(TypeModeFiltreChamps AFiltre) const {
  std::vector<String> textes;
  for (const auto& c : FChamps)
    if (Passe(*c, AFiltre)) textes.emplace_back(u"<>");
  return textes;
}

std::vector<String> TInfosChamps::StrContenuSimple(const void* AData, TypeModeFiltreChamps AFiltre) const {
  std::vector<String> textes;
  for (const auto& c : FChamps)
    if (Passe(*c, AFiltre)) textes.push_back(c->StrContenuChamp(AData));
  return textes;
}

std::vector<TValueAffichable> TInfosChamps::GetValuesAffichables(const void* AData,
                                                                 TypeModeFiltreChamps AFiltre) const {
  std::vector<TValueAffichable> valeurs;
  for (const auto& c : FChamps)
    if (Passe(*c, AFiltre)) valeurs.push_back({c->StrContenuChamp(AData), c->GetValue(AData)});
  return valeurs;
}

String TInfosChamps::ToString() const {
  String texte;
  for (const auto& c : FChamps) texte += c->ToString() + u"; ";
  return texte;
}

// TypeComparateur

int32_t TypeComparateur::AppliquerComparateur(const void* AA, const void* AB) const {
  // A key without a comparer finds the two records equal, so the next key decides.
  // CreerDepuisInfosChamps can produce such keys.
  if (!FComparateur) return 0;
  const int32_t r = FComparateur->Comparer(Adresse(AA, FOffset), Adresse(AB, FOffset));
  return FInverse ? -r : r;
}

String TypeComparateur::ToString() const {
  if (!FField) return u"(nil)";
  return FInverse ? u"!" + FField->GetNomChamp() : FField->GetNomChamp();
}

// TComparateurChamps

std::unique_ptr<TComparateurChamps> TComparateurChamps::CreerDepuisChamps(const std::vector<String>& AChamps,
                                                                          const TInfosChamps& AInfosChamps) {
  // Reads each key as a field name with optional marks: "!Nom^" means field Nom in descending
  // order, ignoring case and accents.
  auto comparateur = CreerPossede<TComparateurChamps>();
  for (const String& nomMarque : AChamps) {
    StringView nom = nomMarque;
    TypeComparateur cle;
    if (nom.starts_with(u'!')) {
      cle.FInverse = true;
      nom.remove_prefix(1);
    }
    // Looked for after the leading mark is gone; both marks must be removed before the name is
    // searched.
    const bool sansCasseNiAccents = nom.ends_with(u'^');
    if (sansCasseNiAccents) nom.remove_suffix(1);
    cle.FField = AInfosChamps.GetInfoChamp(nom);
    if (!cle.FField) throw EExceptionErreurCreationIndex(Format(RS_IndexChampInexistant_S, {nom}));
    cle.FOffset = cle.FField->GetOffset();
    // The mark acts on text fields alone; on another kind it is accepted and the field's usual
    // comparer applies.
    cle.FComparateur = sansCasseNiAccents && EstChaine(cle.FField->GetTypeKind())
                           ? CreerComparateur(&ComparerTexteSansCasseNiAccents)
                           : cle.FField->GetComparateur();
    // Refused here so that the key does not silently count as equal in AppliquerComparateur.
    if (!cle.FComparateur) throw EExceptionErreurCreationIndex(Format(RS_IndexChampSansComparateur_S, {nom}));
    comparateur->FComparateurs.push_back(std::move(cle));
  }
  comparateur->FNbChamps = static_cast<int32_t>(comparateur->FComparateurs.size());
  return comparateur;
}

std::unique_ptr<TComparateurChamps> TComparateurChamps::CreerDepuisInfosChamps(
    const std::vector<TInfoChamp*>& ATableauChamps) {
  auto comparateur = CreerPossede<TComparateurChamps>();
  for (TInfoChamp* champ : ATableauChamps) {
    TypeComparateur cle;
    // A null field still adds a blank key, which keeps the keys at the same positions as in the
    // array received.
    if (champ) {
      cle.FField = champ;
      cle.FOffset = champ->GetOffset();
      cle.FComparateur = champ->GetComparateur();
    }
    comparateur->FComparateurs.push_back(std::move(cle));
  }
  comparateur->FNbChamps = static_cast<int32_t>(comparateur->FComparateurs.size());
  return comparateur;
}

int32_t TComparateurChamps::ComparerArticles(const void* ARecord1, const void* ARecord2, int32_t ALevel) const {
  // Zero or less means the full key. With three keys, level 2 compares the first two and level 5
  // is brought back to three.
  const int32_t n = ALevel <= 0 ? FNbChamps : std::min(ALevel, FNbChamps);
  for (int32_t i = 0; i < n; ++i)
    if (const int32_t r = FComparateurs[static_cast<size_t>(i)].AppliquerComparateur(ARecord1, ARecord2)) return r;
  return 0;
}

std::vector<TInfoChamp*> TComparateurChamps::GetChamps() const {
  std::vector<TInfoChamp*> champs;
  for (const TypeComparateur& c : FComparateurs) champs.push_back(c.FField);
  return champs;
}

// Chooses how to turn the leading keys into an image whose unsigned order agrees with
// ComparerArticles. A key qualifies by the address of its comparison function, so a field with
// another comparer gets no image even if its type would allow one.
TypePrefixeCle TComparateurChamps::PrefixePremiereCle() const {
  TypePrefixeCle prefixe;
  // The kind of a key that writes a part of the image.
  const auto genre = [](const TypeComparateur& ACle, TypePrefixeCle::TypeGenreChamp& AGenre) {
    // An image grows with the value, so it would contradict a descending key.
    if (ACle.FInverse || ACle.FField == nullptr) return false;
    const auto* fonction = dynamic_cast<const TComparateurNonTypeFoncComparaison*>(ACle.FComparateur.get());
    if (fonction == nullptr) return false;
    if (fonction->Fonction() == &TBaseComparer::ComparerCardinal) {
      AGenre = TypePrefixeCle::genreCardinal;
    } else if (fonction->Fonction() == &TBaseComparer::ComparerInteger) {
      AGenre = TypePrefixeCle::genreInteger;
    } else if (fonction->Fonction() == &TBaseComparer::ComparerTexte) {
      AGenre = TypePrefixeCle::genreTexte;
    } else {
      return false;
    }
    return true;
  };
  // The result then has neither function nor fields, and searches fall back on no image at all.
  if (FComparateurs.empty() || FComparateurs.front().FInverse) return prefixe;
  const TypeComparateur& cle = FComparateurs.front();
  prefixe.NombreCles = FNbChamps;
  TypePrefixeCle::TypeGenreChamp premier;
  if (!genre(cle, premier)) {
    const auto* fonction = dynamic_cast<const TComparateurNonTypeFoncComparaison*>(cle.FComparateur.get());
    // A byte array in first place gives an image by itself, without the keys after it. Exacte is
    // not set, since arrays of the same length that differ after the seventh byte share an image.
    if (fonction != nullptr && fonction->Fonction() == &TBaseComparer::ComparerBlob) {
      prefixe.Offset = cle.FOffset;
      prefixe.Fonction = &PrefixeBlob;
    }
    return prefixe;
  }
  // A 32-bit number fits whole in the image, so equal images mean equal keys and the result can be
  // called exact.
  if (premier != TypePrefixeCle::genreTexte && FNbChamps == 1) {
    // A number alone: its value is its image.
    prefixe.Offset = cle.FOffset;
    prefixe.Fonction = premier == TypePrefixeCle::genreCardinal ? &PrefixeCardinal : &PrefixeInteger;
    prefixe.Exacte = true;
    return prefixe;
  }
  // Stops at the first key that cannot write its part: a later one would then weigh in the image
  // before a key that should decide first.
  for (const TypeComparateur& c : FComparateurs) {
    TypePrefixeCle::TypeGenreChamp g;
    if (!genre(c, g)) break;
    prefixe.Champs.push_back({c.FOffset, g});
    if (g == TypePrefixeCle::genreTexte) prefixe.TexteNatif = true;
  }
  // A text followed by at least one other key gets three words, as the text may use many bits
  // before the next key can write its own.
  if (prefixe.Champs.size() >= 2 && prefixe.Champs.front().Genre == TypePrefixeCle::genreTexte) prefixe.MotsChamps = 3;
  return prefixe;
}

TypePrefixeCle::TypeRecherche TypePrefixeCle::Rechercher(const void* ARecord, int32_t ANiveau) const {
  TypeRecherche r;
  // Same reading of the level as in ComparerArticles, so an image and a comparison at one level
  // concern the same keys.
  const int32_t niveau = ANiveau <= 0 ? NombreCles : std::min(ANiveau, NombreCles);
  const auto* octets = static_cast<const uint8_t*>(ARecord);
  if (Fonction != nullptr) {
    r.Image = Fonction(octets + Offset);
    // The function covers the first key alone, so its 64 bits count as soon as that key is
    // searched.
    r.Determines = niveau >= 1 ? 64 : 0;
    r.Prouvee = Exacte && niveau >= 1;
    return r;
  }
  TImageBits image(64 * MotsChamps);
  // Every searched key wrote its part, each one complete.
  bool complete = niveau <= static_cast<int32_t>(Champs.size());
  const int32_t champs = std::min(niveau, static_cast<int32_t>(Champs.size()));
  for (int32_t i = 0; i < champs && !image.Plein(); ++i) {
    const TypeChamp& champ = Champs[static_cast<size_t>(i)];
    uint32_t nombre;
    switch (champ.Genre) {
      case genreCardinal:
      case genreInteger:
        std::memcpy(&nombre, octets + champ.Offset, sizeof nombre);
        // The same sign flip as in PrefixeInteger: 5 is written as 0x80000005, and a negative
        // number goes before it.
        if (champ.Genre == genreInteger) nombre ^= 0x80000000u;
        image.Ajouter(nombre, 32);
        break;
      case genreTexte:
        // A false return rules out the proof, but the keys that follow still add their bits while
        // there is room.
        if (!AjouterImageTexteSansCasse(*reinterpret_cast<const String*>(octets + champ.Offset), image))
          complete = false;
        break;
    }
  }
  r.Image = ImageCle(image.Mots[0], image.Mots[1], image.Mots[2]);
  r.Determines = image.Longueur;
  // Bits cut off at the end would leave a part unfinished.
  r.Prouvee = complete && !image.Arrete && image.Longueur < image.Capacite;
  return r;
}

// Lists the keys in comparison order with their "!" mark, as in [!Nom, Code]; the "^" mark is not
// shown.
String TComparateurChamps::ToString() const {
  String texte = u"[";
  for (size_t i = 0; i < FComparateurs.size(); ++i) {
    if (i > 0) texte += u", ";
    texte += FComparateurs[i].ToString();
  }
  return texte + u"]";
}

}  // namespace orv

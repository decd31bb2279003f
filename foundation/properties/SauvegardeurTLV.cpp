/*
 * Turns a property tree into a block of bytes and back. Ecrire walks one level in order and, on
 * meeting a nested tree, calls EcrireTLV on the same stream, so the inner block lands where the
 * value belongs. LireBloc mirrors this by calling itself with a greater depth, and takes its
 * lengths and values through TLecteur. Both directions simply advance the position of one shared
 * stream, so the order and width of the fields written must match those read.
 */
#include "foundation/properties/SauvegardeurTLV.h"

#include <cstring>
#include <string>

#include "foundation/properties/Chaines_Proprietes.h"
#include "foundation/text/Hexa.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// Built from separate characters, so there is no terminating zero and sizeof gives exactly the 6
// bytes written and compared.
constexpr char Magique[] = {'T', 'L', 'V', 't', 'l', 'v'};
constexpr int32_t TailleMagique = sizeof(Magique);

// The value size of the fixed-size kinds; 0 for the others.
constexpr int32_t TailleFixe(uint8_t ATag) {
  // Ecrire uses this size as the length it writes and LireBloc as the only length it accepts, so
  // changing one makes values already stored under that kind be skipped.
  switch (ATag) {
    case tvInteger:
    case tvCardinal:
      return 4;
    case tvInt64:
    case tvDouble:
    case tvTDateTime:
      return 8;
    case tvBoolean:
      return 1;
    case tvSet:
      return TypeValeurProp::TailleSet;
    default:
      return 0;
  }
}

template <class T>
void EcrireLE(TStream& AFlux, T AValeur) {
  static_assert(std::is_trivially_copyable_v<T>);
  uint8_t octets[sizeof(T)];
  uint64_t bits = 0;
  std::memcpy(&bits, &AValeur, sizeof(T));
  // Lowest byte first: the Int32 300 is written as 2C 01 00 00.
  for (size_t i = 0; i < sizeof(T); ++i) octets[i] = static_cast<uint8_t>(bits >> (8 * i));
  AFlux.WriteBuffer(octets, sizeof(T));
}

template <class T>
T DepuisLE(const uint8_t* AOctets) {
  uint64_t bits = 0;
  // Each byte is widened to 64 bits before the shift, which reaches 56 for the last byte of an
  // 8-byte value.
  for (size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<uint64_t>(AOctets[i]) << (8 * i);
  T valeur;
  std::memcpy(&valeur, &bits, sizeof(T));
  return valeur;
}

// The length goes first as an Int32, which is what LireInt32 followed by LireOctets expects.
void EcrireOctets(TStream& AFlux, const void* AOctets, size_t ATaille) {
  EcrireLE(AFlux, static_cast<int32_t>(ATaille));
  AFlux.WriteBuffer(AOctets, static_cast<int64_t>(ATaille));
}

// Uses the read error rather than the saver's own exception, so an excessive length is reported
// like a stream that ends too early.
[[noreturn]] void ErreurLecture() { throw EReadError(String(RS_ErreurLectureFlux)); }

// Reads from a block whose stream must still hold every byte announced.
class TLecteur {
public:
  // The end is measured once, so the stream must not change size while a block is being read.
  explicit TLecteur(TStream& AFlux) : FFlux(AFlux), FFin(AFlux.Size()) {}

  int32_t LireInt32() {
    uint8_t octets[4];
    FFlux.ReadBuffer(octets, 4);
    return DepuisLE<int32_t>(octets);
  }
  uint8_t LireOctet() {
    uint8_t o;
    FFlux.ReadBuffer(&o, 1);
    return o;
  }
  // ATaille >= 0. Refused before allocating when the stream is shorter.
  std::string LireOctets(int32_t ATaille) {
    Verifier(ATaille);
    std::string octets(static_cast<size_t>(ATaille), '\0');
    FFlux.ReadBuffer(octets.data(), ATaille);
    return octets;
  }
  void Sauter(int32_t ATaille) {
    // Checked before moving, so that a false length cannot carry the position past the end of the
    // stream.
    Verifier(ATaille);
    FFlux.Seek(ATaille, soCurrent);
  }

private:
  void Verifier(int32_t ATaille) {
    // The remainder is computed in 64 bits and no addition can overflow. At position 90 of a
    // 100-byte stream, 10 passes and 11 raises.
    if (ATaille > FFin - FFlux.Position()) ErreurLecture();
  }

  TStream& FFlux;
  int64_t FFin;
};

// Expects a tag for which TailleFixe is not 0 and exactly that many bytes, both checked by
// LireBloc. The default branch therefore stands for tvSet alone.
TypeValeurProp ValeurFixe(uint8_t ATag, const std::string& AOctets) {
  const auto* o = reinterpret_cast<const uint8_t*>(AOctets.data());
  switch (ATag) {
    case tvInteger:
      return DepuisLE<int32_t>(o);
    case tvCardinal:
      return DepuisLE<uint32_t>(o);
    case tvInt64:
      return DepuisLE<int64_t>(o);
    case tvDouble:
      return DepuisLE<double>(o);
    case tvTDateTime:
      return TypeValeurProp::DepuisDateTime(DepuisLE<double>(o));
    case tvBoolean:
      return o[0] != 0;
    default:
      return TypeValeurProp::CreateSet(TypeValeurProp::TailleSet, o);
  }
}

}  // namespace

// Goes to position 0 of the stream, even when the block began further on.
void TSauvegardeurTLV::Rewind() { FSTream->SetPosition(0); }

void TSauvegardeurTLV::EcrireTLV(const TProprietes* AProps, TStream& AStream) {
  auto sauvegardeur = CreerPossede<TSauvegardeurTLV>(AStream);
  sauvegardeur->Ecrire(AProps);
}

int32_t TSauvegardeurTLV::LireTLV(TProprietes& AProps, TStream& AStream) {
  auto sauvegardeur = CreerPossede<TSauvegardeurTLV>(AStream);
  return sauvegardeur->Lire(AProps);
}

void TSauvegardeurTLV::Ecrire(const TProprietes* AProps) {
  if (!AProps) return;
  TStream& flux = *FSTream;
  flux.WriteBuffer(Magique, TailleMagique);
  // The reader loops on this count and has no end marker, so exactly this many records must
  // follow.
  EcrireLE(flux, AProps->NbProprietes());
  String nom;
  TypeValeurProp valeur;
  for (int32_t i = 0; i < AProps->NbProprietes(); ++i) {
    AProps->GetPropNumero(i, nom, valeur);
    const std::string nomUtf8 = UTF8Encode(nom);
    // An empty name is refused here because LireBloc treats a name length of 0 as corruption.
    if (nomUtf8.empty()) throw EExceptionSauvegardeurTLV(String(RS_TLVNomVide));
    EcrireOctets(flux, nomUtf8.data(), nomUtf8.size());
    const uint8_t tag = valeur.TypeProp();
    flux.WriteBuffer(&tag, 1);
    // Only the fixed-size kinds get their length here. Texts and blobs write theirs through
    // EcrireOctets, and a nested tree has none, since its own count delimits it.
    if (const int32_t fixe = TailleFixe(tag); fixe > 0) EcrireLE(flux, fixe);
    switch (tag) {
      case tvInteger:
        EcrireLE(flux, valeur.EnInteger());
        break;
      case tvCardinal:
        EcrireLE(flux, valeur.EnCardinal());
        break;
      case tvInt64:
        EcrireLE(flux, valeur.EnInt64());
        break;
      case tvDouble:
        EcrireLE(flux, valeur.EnDouble());
        break;
      case tvTDateTime:
        EcrireLE(flux, valeur.EnTDateTime());
        break;
      case tvBoolean:
        EcrireLE(flux, static_cast<uint8_t>(valeur.EnBoolean() ? 1 : 0));
        break;
      case tvSet:
        flux.WriteBuffer(valeur.EnByteSet().Octets().data(), TypeValeurProp::TailleSet);
        break;
      case tvString:
        EcrireOctets(flux, valeur.EnUTF8().data(), valeur.EnUTF8().size());
        break;
      case tvBlob:
        EcrireOctets(flux, valeur.EnBlob().data(), valeur.EnBlob().size());
        break;
      case tvProprietes:
        // The inner saver shares this stream and leaves it just after the nested block, where the
        // next record starts.
        EcrireTLV(valeur.EnProprietes().get(), flux);
        break;
      default:
        throw EExceptionSauvegardeurTLV(Format(RS_TLVTagInconnuEcriture_D, {tag}));
    }
  }
}

int32_t TSauvegardeurTLV::Lire(TProprietes& AProps) { return LireBloc(AProps, 0); }

int32_t TSauvegardeurTLV::LireBloc(TProprietes& AProps, int32_t AProfondeur) {
  AProps.Vider();
  // The outermost block has depth 0, so 256 levels of nesting below it are read and the next one
  // is refused. This bounds the recursion whatever the stream contains.
  if (AProfondeur > ProfondeurMax) ErreurLecture();
  TLecteur lecteur(*FSTream);

  uint8_t magique[TailleMagique];
  FSTream->ReadBuffer(magique, TailleMagique);
  if (std::memcmp(magique, Magique, TailleMagique) != 0)
    throw EExceptionSauvegardeurTLV(
        Format(RS_TLVHeader_SS, {AsciiVersString(std::string_view(Magique, TailleMagique)),
                                 OctetsEnHexa(magique, TailleMagique, true)}));
  const int32_t nombre = lecteur.LireInt32();
  if (nombre < 0) throw EExceptionSauvegardeurTLV(Format(RS_TLVCorruptionNombre_D, {nombre}));

  int32_t inconnus = 0;
  for (int32_t i = 0; i < nombre; ++i) {
    const int32_t tailleNom = lecteur.LireInt32();
    if (tailleNom <= 0) throw EExceptionSauvegardeurTLV(String(RS_TLVCorruptionNomVide));
    const String nom = UTF8ToString(lecteur.LireOctets(tailleNom));
    const uint8_t tag = lecteur.LireOctet();
    int32_t taille = 0;
    // A nested tree has no length field: its magic follows the tag directly, and reading an Int32
    // here would consume part of it.
    if (tag != tvProprietes) {
      taille = lecteur.LireInt32();
      if (taille < 0) throw EExceptionSauvegardeurTLV(String(RS_TLVCorruptionTailleVide));
    }

    TypeValeurProp valeur;
    if (const int32_t fixe = TailleFixe(tag); fixe > 0) {
      // An Integer announced with 8 bytes, for example, has those 8 bytes skipped and the loop
      // goes on. The kind is known, so the record is not added to the returned count.
      if (taille != fixe) {
        lecteur.Sauter(taille);
        continue;
      }
      valeur = ValeurFixe(tag, lecteur.LireOctets(taille));
    } else if (tag == tvString) {
      valeur = UTF8ToString(lecteur.LireOctets(taille));
    } else if (tag == tvBlob) {
      const std::string octets = lecteur.LireOctets(taille);
      valeur = TypeValeurProp::CreateBlob(octets.data(), taille);
    } else if (tag == tvProprietes) {
      // The subtree is filled completely before it is attached to AProps, so an error inside it
      // leaves no partial entry for it here.
      std::shared_ptr<TProprietes> sousArbre = CreerPossede<TProprietes>();
      inconnus += LireBloc(*sousArbre, AProfondeur + 1);
      valeur = TypeValeurProp(std::move(sousArbre));
    } else {
      // The known kinds have ordinals 0 to 9, so a tag of 10 ends up here. Its length field is
      // what allows the reader to reach the next record.
      ++inconnus;
      lecteur.Sauter(taille);
      continue;
    }
    // Adding without replacement makes a name repeated in the block, even in another case, raise
    // the duplicate error instead of overwriting the first value.
    AProps.SetValeur(nom, std::move(valeur), false);
  }
  return inconnus;
}

}  // namespace orv

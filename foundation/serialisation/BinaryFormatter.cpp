/*
 * Turns values into raw little-endian bytes on the formatter's stream and back, with no tags, so
 * reads must follow the order of the writes. Write and Read pick the encoding from the type
 * descriptor: ordinals, packed sets and dynamic arrays are handled here, arrays calling back into
 * Write and Read for their items, and the rest goes to the base class. Variable-length content is
 * preceded by its count, which is checked before storage is taken for it. When the stream lies in
 * memory (FMemoire), several readers work straight from its block instead of going through a
 * buffer. The Tester functions consume bytes only on a match.
 */
#include "foundation/serialisation/BinaryFormatter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "platform/rtl/Format.h"

namespace orv {

// Values are copied as they lie in memory: the wire is little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

// Embedded streams are copied in pieces of at most 1 MiB, which also bounds the intermediate
// buffer.
constexpr int64_t kTaillePiece = 1 << 20;
// The largest count an Int32 can carry, for strings, byte arrays and dynamic arrays.
constexpr uint64_t kLimiteTableau = 0x7FFFFFFF;
// Embedded streams have a UInt32 count, hence the higher limit.
constexpr uint64_t kLimiteFlux = 0xFFFFFFFF;
// Texts up to this length are tried as plain ASCII on the stack.
constexpr size_t kTailleCourteAscii = 256;

// The fewest bytes one value of the type takes on the stream: a count read
// for items of that type cannot exceed what remains divided by it.
int64_t TailleMinimaleEncodee(PTypeInfo ATypeInfo, TypeOptionsFormateur AOptions) {
  // These are lower bounds: an empty string or array still takes its 4-byte count, and kinds
  // without a known width count as 1. The options matter for sets, which by name are no longer
  // packed bytes.
  switch (ATypeInfo->Kind) {
    case tkInteger:
      return ATypeInfo->OrdType <= otUByte ? 1 : ATypeInfo->OrdType <= otUWord ? 2 : 4;
    case tkFloat: return ATypeInfo->FloatType == ftSingle ? 4 : ATypeInfo->FloatType == ftDouble ? 8 : 1;
    case tkSet: return AOptions.Contient(ofParNom) ? 4 : TailleEnsemble(ATypeInfo, false);
    case tkInt64: return 8;
    case tkEnumeration:
    case tkUString:
    case tkDynArray: return 4;
    default: return 1;
  }
}

}  // namespace

// ---- Strings, GUIDs, byte arrays

std::string TBinaryFormatter::OctetsChaine(StringView AChaine) {
  if (FEncodageUtf8) return UTF8Encode(AChaine);
  const TBytes octets = FEncodage->GetBytes(AChaine);
  return std::string(octets.begin(), octets.end());
}

void TBinaryFormatter::WriteString(StringView AValeur) {
  if (FEncodageUtf8 && AValeur.size() <= kTailleCourteAscii) {
    // A short ASCII text is its own UTF-8: narrowed on the stack, written
    // with its length in one go.
    char tampon[sizeof(int32_t) + kTailleCourteAscii];
    const auto n = static_cast<int32_t>(AValeur.size());
    char* p = tampon + sizeof n;
    char16_t tous = 0;
    for (const char16_t c : AValeur) {
      // OR-ing the units together makes one test enough: a single unit of 0x80 or more, such as é
      // (0xE9), leaves a high bit in tous. Nothing has been written yet, so the general path below
      // can start afresh.
      tous |= c;
      *p++ = static_cast<char>(c);
    }
    if (tous < 0x80) {
      std::memcpy(tampon, &n, sizeof n);
      // "AB" goes out as 02 00 00 00 41 42; an empty text as four zero bytes.
      Ecrire(tampon, static_cast<int64_t>(sizeof n) + n);
      return;
    }
  }
  const std::string octets = OctetsChaine(AValeur);
  // Checked before the cast below, which would turn a larger size into a wrong or negative count.
  VerifierTaille(octets.size(), kLimiteTableau, 2);
  EcrireValeur(static_cast<int32_t>(octets.size()));
  Ecrire(octets.data(), static_cast<int64_t>(octets.size()));
}

String TBinaryFormatter::ReadString() {
  if (FMemoire && FEncodageUtf8) {
    // The text decoded in place, without a copy of the bytes.
    const int32_t n = LireValeur<int32_t>();
    if (n < 0) throw ERangeError(String(SRangeError));
    // Nothing below moves the position: the text counts as consumed once LireEnPlace has returned.
    // A null answer is treated as a failed read.
    const uint8_t* octets = FMemoire->LireEnPlace(n);
    if (!octets) ErreurLecture();
    return n == 0 ? String() : UTF8ToString(std::string_view(reinterpret_cast<const char*>(octets), n));
  }
  const int32_t n = LireValeur<int32_t>();
  VerifierNombreALire(n, 1);
  if (n == 0) return String();
  // FTampon is a member, so its capacity serves again for the next string; its content is valid
  // only until then.
  FTampon.resize(static_cast<size_t>(n));
  Lire(FTampon.data(), n);
  if (FEncodageUtf8) return UTF8ToString(FTampon);
  return FEncodage->GetString(std::span(reinterpret_cast<const uint8_t*>(FTampon.data()), FTampon.size()));
}

void TBinaryFormatter::WriteGUID(const Guid& AValeur) {
  // No count is written, the length being fixed at 16.
  const std::array<uint8_t, 16> octets = AValeur.ToBytes();
  Ecrire(octets.data(), 16);
}

Guid TBinaryFormatter::ReadGUID() {
  uint8_t octets[16];
  Lire(octets, 16);
  return Guid::FromBytes(octets);
}

void TBinaryFormatter::WriteBytes(std::span<const uint8_t> AValeur) {
  VerifierTaille(AValeur.size(), kLimiteTableau, 2);
  EcrireValeur(static_cast<int32_t>(AValeur.size()));
  Ecrire(AValeur.data(), static_cast<int64_t>(AValeur.size()));
}

TBytes TBinaryFormatter::ReadBytes() {
  const int32_t n = LireValeur<int32_t>();
  VerifierNombreALire(n, 1);
  if (n == 0) return TBytes();
  if (FMemoire) {
    // Copied once, into a block that is not zeroed first.
    const uint8_t* debut = FMemoire->Memory() + FMemoire->Position();
    TBytes resultat(debut, debut + n);
    // The copy above bypassed the stream, so the position has to be moved past the bytes by hand.
    FMemoire->Seek(n, soCurrent);
    return resultat;
  }
  TBytes resultat(static_cast<size_t>(n));
  Lire(resultat.data(), n);
  return resultat;
}

// ---- Embedded streams

void TBinaryFormatter::EcrireFlux(TStream& AFlux) {
  const int64_t taille = AFlux.Size();
  VerifierTaille(static_cast<uint64_t>(taille), kLimiteFlux, 4);
  EcrireValeur(static_cast<uint32_t>(taille));
  // The source is rewound whatever its position was, so its whole content is written; the caller's
  // position is not restored.
  AFlux.SetPosition(0);
  if (taille == 0) return;
  ReserverCapacite(taille);
  int64_t copie = 0;
  if (auto* memoire = dynamic_cast<TMemoryStream*>(&AFlux)) {
    // The step is computed from the old value of copie: 2.5 MiB goes out as 1, 1 and 0.5 MiB.
    for (; copie < taille; copie += std::min(kTaillePiece, taille - copie))
      Ecrire(memoire->Memory() + copie, std::min(kTaillePiece, taille - copie));
    // Leaves the source at its end, as the reading loop of the other branch does.
    memoire->Seek(0, soEnd);
  } else {
    std::vector<uint8_t> piece(static_cast<size_t>(std::min(kTaillePiece, taille)));
    while (copie < taille) {
      const int64_t lu = AFlux.Read(piece.data(), std::min(kTaillePiece, taille - copie));
      // A short read is accepted and the loop asks again; only a read that yields nothing ends it
      // early.
      if (lu <= 0) break;
      Ecrire(piece.data(), lu);
      copie += lu;
    }
  }
  // The count is already on the stream, so missing bytes must raise: a reader would otherwise take
  // what follows as content.
  if (copie < taille) ErreurEcriture();
}

void TBinaryFormatter::LireFlux(TStream& AFlux) {
  const uint32_t n = LireValeur<uint32_t>();
  if (n == 0) return;
  // Widened because a UInt32 count may exceed the Int32 range.
  const auto taille = static_cast<int64_t>(n);
  VerifierNombreALire(taille, 1);
  AFlux.AjusterCapacite(AFlux.Position() + taille);
  if (FMemoire) {
    const uint8_t* debut = FMemoire->Memory() + FMemoire->Position();
    for (int64_t copie = 0; copie < taille; copie += kTaillePiece)
      AFlux.WriteBuffer(debut + copie, std::min(kTaillePiece, taille - copie));
    // Moved only once every piece is written: if WriteBuffer raises, the formatter still stands at
    // the first content byte.
    FMemoire->Seek(taille, soCurrent);
    return;
  }
  std::vector<uint8_t> piece(static_cast<size_t>(std::min(kTaillePiece, taille)));
  for (int64_t copie = 0; copie < taille; copie += kTaillePiece) {
    const int64_t nombre = std::min(kTaillePiece, taille - copie);
    Lire(piece.data(), nombre);
    AFlux.WriteBuffer(piece.data(), nombre);
  }
}

// ---- Tests of what comes next

bool TBinaryFormatter::TesterOctets(std::span<const uint8_t> AOctets) {
  const int64_t position = FFlux->Position();
  const auto taille = static_cast<int64_t>(AOctets.size());
  int32_t n = 0;
  // Reads FFlux directly rather than through Lire, so that a stream ending here answers false
  // instead of raising.
  bool egal = FFlux->Read(&n, 4) == 4 && n == taille;
  if (egal && taille > 0) {
    // Checked before the buffer is allocated and read.
    egal = Restant() >= taille;
    if (egal) {
      std::vector<uint8_t> lu(AOctets.size());
      egal = FFlux->Read(lu.data(), taille) == taille && std::memcmp(lu.data(), AOctets.data(), lu.size()) == 0;
    }
  }
  if (!egal) FFlux->Seek(position, soBeginning);
  return egal;
}

bool TBinaryFormatter::TesterChaine(StringView AChaine) {
  // Compared in encoded form, so the match is exact, case included.
  const std::string octets = OctetsChaine(AChaine);
  return TesterOctets(std::span(reinterpret_cast<const uint8_t*>(octets.data()), octets.size()));
}

bool TBinaryFormatter::TesterEntier(int32_t AValeur) {
  const int64_t position = FFlux->Position();
  int32_t n = 0;
  const bool egal = FFlux->Read(&n, 4) == 4 && n == AValeur;
  if (!egal) FFlux->Seek(position, soBeginning);
  return egal;
}

// ---- Values through their descriptor

void TBinaryFormatter::Write(const void* AValeur, TypeOptionsFormateur AOptions, PTypeInfo ATypeInfo) {
  const bool parNom = AOptions.Contient(ofParNom);
  switch (ATypeInfo->Kind) {
    case tkEnumeration:
      if (!parNom) {
        const int64_t v = LireOrdinal(ATypeInfo, AValeur);
        // Refused before anything is written: with bounds 0 to 2, an ordinal of 7 raises.
        if (v < ATypeInfo->Min || v > ATypeInfo->Max) throw ERangeError(String(RS_ErreurEcritureFlux));
        return WriteLongInt(static_cast<int32_t>(v));
      }
      break;
    case tkSet:
      if (!parNom) {
        const auto* octets = static_cast<const uint8_t*>(AValeur);
        if (EnsembleHorsBornes(octets, ATypeInfo)) throw ERangeError(String(RS_ErreurEcritureFlux));
        return Ecrire(octets, TailleEnsemble(ATypeInfo, false));
      }
      break;
    case tkDynArray: return EcrireTableauDynamique(AValeur, AOptions, ATypeInfo);
    default: break;
  }
  TCustomFormateur::Write(AValeur, AOptions, ATypeInfo);
}

void TBinaryFormatter::Read(void* AValeur, TypeOptionsFormateur AOptions, PTypeInfo ATypeInfo) {
  const bool parNom = AOptions.Contient(ofParNom);
  const bool tolerant = AOptions.Contient(ofTolerant);
  switch (ATypeInfo->Kind) {
    case tkEnumeration:
      if (!parNom) {
        int64_t v = ReadLongInt();
        if (v < ATypeInfo->Min || v > ATypeInfo->Max) {
          if (!tolerant) throw ERangeError(String(RS_ErreurLectureFlux));
          // With bounds 0 to 3, a stored 9 becomes 0 under ofTolerant; otherwise it raises and the
          // field keeps its former value.
          v = ATypeInfo->Min;
        }
        return EcrireOrdinal(ATypeInfo, AValeur, v);
      }
      break;
    case tkSet:
      if (!parNom) {
        auto* octets = static_cast<uint8_t*>(AValeur);
        const int32_t n = TailleEnsemble(ATypeInfo, false);
        Lire(octets, n);
        // The field may be wider than the packed form: with 3 bytes read and a Taille of 4, byte 3
        // is cleared rather than keeping old content.
        if (ATypeInfo->Taille > n) std::memset(octets + n, 0, static_cast<size_t>(ATypeInfo->Taille - n));
        // Tolerant reading drops the elements outside the type's bounds and keeps the others. The
        // strict check comes after the copy, so the field is already overwritten when it raises.
        if (tolerant) EffacerHorsBornes(octets, ATypeInfo);
        else if (EnsembleHorsBornes(octets, ATypeInfo)) throw ERangeError(String(RS_ErreurLectureFlux));
        return;
      }
      break;
    case tkDynArray: return LireTableauDynamique(AValeur, AOptions, ATypeInfo);
    default: break;
  }
  TCustomFormateur::Read(AValeur, AOptions, ATypeInfo);
}

void TBinaryFormatter::EcrireTableauDynamique(const void* AValeur, TypeOptionsFormateur AOptions,
                                              PTypeInfo ATypeInfo) {
  const PTypeInfo element = ATypeInfo->Element;
  const TOperationsTableauDynamique* operations = ATypeInfo->TableauDynamique;
  if (!element || !operations) throw Exception(Format(RS_TypeElementsInconnu_S, {ATypeInfo->Nom}));
  const int64_t n = operations->Longueur(AValeur);
  VerifierTaille(static_cast<uint64_t>(n), kLimiteTableau, 2);
  WriteLongInt(static_cast<int32_t>(n));
  const auto* elements = static_cast<const uint8_t*>(operations->Elements(AValeur));
  // Taille is the step in memory, not the encoded width: an enumeration held in one byte advances
  // by 1 here yet takes 4 on the stream. Options pass down to the items, nested arrays included.
  for (int64_t i = 0; i < n; ++i) Write(elements + i * element->Taille, AOptions, element);
}

void TBinaryFormatter::LireTableauDynamique(void* AValeur, TypeOptionsFormateur AOptions, PTypeInfo ATypeInfo) {
  const PTypeInfo element = ATypeInfo->Element;
  const TOperationsTableauDynamique* operations = ATypeInfo->TableauDynamique;
  if (!element || !operations) throw Exception(Format(RS_TypeElementsInconnu_S, {ATypeInfo->Nom}));
  const int32_t n = ReadLongInt();
  // Must precede SetLongueur, which allocates: with 800 bytes left, an array of doubles can hold
  // at most 100 items.
  VerifierNombreALire(n, TailleMinimaleEncodee(element, AOptions));
  operations->SetLongueur(AValeur, n);
  // Asked for after SetLongueur, since changing the length may move the items.
  auto* elements = static_cast<uint8_t*>(operations->Elements(AValeur));
  for (int64_t i = 0; i < n; ++i) Read(elements + i * element->Taille, AOptions, element);
}

}  // namespace orv

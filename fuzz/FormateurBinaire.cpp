// Fuzz target of the binary formatter, the encoding of everything that comes
// from a server or a base file. The input's head is a script (one operation
// per byte), the rest the stream the operations read. What each operation
// reads is written at once by a second formatter; those bytes must read back
// through the same operations and be written again identical.
#include <cstring>
#include <optional>

#include "foundation/serialisation/BinaryFormatter.h"
#include "fuzz/Commun.h"
#include "fuzz/ServiceFuzz.h"

namespace orv::fuzz {
namespace {

// Reads a value and writes it again; false when the reading failed (the
// input is not what the script says), then nothing is written. Writing
// never fails on what was read.
template <class L, class E>
bool Etape(L&& ALire, E&& AEcrire) {
  std::optional<decltype(ALire())> valeur;
  try {
    valeur.emplace(ALire());
  } catch (const std::exception&) {
    return false;
  }
  AEcrire(std::move(*valeur));
  return true;
}

template <class T>
bool ParDescripteur(IBinaryFormatter& ALecteur, IBinaryFormatter& AEcrivain, TypeOptionsFormateur AOptions) {
  return Etape(
      [&] {
        T valeur{};
        ALecteur.GetMethodesParametrees()->Read(&valeur, AOptions, TypeInfo<T>());
        return valeur;
      },
      [&](const T& AValeur) { AEcrivain.GetMethodesParametrees()->Write(&AValeur, AOptions, TypeInfo<T>()); });
}

constexpr int kNombreOperations = 30;

bool Operation(uint8_t AOperation, IBinaryFormatter& L, IBinaryFormatter& E) {
  const TypeOptionsFormateur parNom{ofParNom};
  const TypeOptionsFormateur tolerant{ofTolerant};
  switch (AOperation % kNombreOperations) {
    case 0: return Etape([&] { return L.ReadBoolean(); }, [&](bool v) { E.WriteBoolean(v); });
    case 1: return Etape([&] { return L.ReadShortInt(); }, [&](int8_t v) { E.WriteShortInt(v); });
    case 2: return Etape([&] { return L.ReadSmallInt(); }, [&](int16_t v) { E.WriteSmallInt(v); });
    case 3: return Etape([&] { return L.ReadLongInt(); }, [&](int32_t v) { E.WriteLongInt(v); });
    case 4: return Etape([&] { return L.ReadInt64(); }, [&](int64_t v) { E.WriteInt64(v); });
    case 5: return Etape([&] { return L.ReadByte(); }, [&](uint8_t v) { E.WriteByte(v); });
    case 6: return Etape([&] { return L.ReadWord(); }, [&](uint16_t v) { E.WriteWord(v); });
    case 7: return Etape([&] { return L.ReadCardinal(); }, [&](uint32_t v) { E.WriteCardinal(v); });
    case 8: return Etape([&] { return L.ReadUInt64(); }, [&](uint64_t v) { E.WriteUInt64(v); });
    case 9: return Etape([&] { return L.ReadSingle(); }, [&](float v) { E.WriteSingle(v); });
    case 10: return Etape([&] { return L.ReadDouble(); }, [&](double v) { E.WriteDouble(v); });
    case 11: return Etape([&] { return L.ReadDateTime(true); }, [&](TDateTime v) { E.WriteDateTime(v, true); });
    case 12: return Etape([&] { return L.ReadChar(); }, [&](char16_t v) { E.WriteChar(v); });
    case 13: return Etape([&] { return L.ReadString(); }, [&](const String& v) { E.WriteString(v); });
    case 14: return Etape([&] { return L.ReadGUID(); }, [&](const Guid& v) { E.WriteGUID(v); });
    case 15: return Etape([&] { return L.ReadBytes(); }, [&](const TBytes& v) { E.WriteBytes(v); });
    case 16:
      return Etape([&] { return L.LireTableauInteger(); }, [&](const std::vector<int32_t>& v) { E.EcrireTableauInteger(v); });
    case 17:
      return Etape([&] { return L.LireTableauCardinal(); },
                   [&](const std::vector<uint32_t>& v) { E.EcrireTableauCardinal(v); });
    case 18: return Etape([&] { return L.ReadClass(); }, [&](const ClassInfo* v) { E.WriteClass(v); });
    case 19:
      // Any declared class, in the complete form.
      return Etape([&] { return L.LireObjet(TFSTout::Classe(), TObject::StaticClassType()); },
                   [&](const std::unique_ptr<TObject>& v) { E.EcrireObjet(v.get(), TFSTout::Classe()); });
    case 20:
      return Etape([&] { return L.LireInterface(TFSTout::Classe()); },
                   [&](const Ref<IInterface>& v) { E.EcrireInterface(v.get(), TFSTout::Classe()); });
    case 21:
      return Etape(
          [&] {
            auto flux = std::make_unique<TMemoryStream>();
            L.LireFlux(*flux);
            return flux;
          },
          [&](const std::unique_ptr<TMemoryStream>& v) { E.EcrireFlux(*v); });
    case 22:
      return Etape([&] { return static_cast<TCustomFormateur&>(static_cast<TBinaryFormatter&>(L)).LireMetaInfo(); },
                   [&](const Ref<IMetaInfo>& v) {
                     static_cast<TCustomFormateur&>(static_cast<TBinaryFormatter&>(E)).EcrireMetaInfo(v.get());
                   });
    case 23: return ParDescripteur<std::vector<int32_t>>(L, E, {});
    case 24: return ParDescripteur<TypeTextesFuzz>(L, E, {});
    case 25: return ParDescripteur<TypeCouleursFuzz>(L, E, {});
    case 26: return ParDescripteur<TypeCouleursFuzz>(L, E, parNom);
    case 27: return ParDescripteur<TypeCouleurFuzz>(L, E, parNom);
    case 28: return ParDescripteur<TypeCouleurFuzz>(L, E, tolerant);
    default: return ParDescripteur<std::vector<TypeCouleurFuzz>>(L, E, parNom);
  }
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  if (ATaille < 1) return 0;
  const size_t nombre = std::min<size_t>(AOctets[0] % 16 + 1, ATaille - 1);
  const uint8_t* script = AOctets + 1;
  TBytesStream entree(Octets(script + nombre, ATaille - 1 - nombre));
  TBytesStream premiere;
  auto lecteur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &entree, false);
  auto ecrivain = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &premiere, false);
  size_t faites = 0;
  while (faites < nombre && Operation(script[faites], *lecteur, *ecrivain)) ++faites;

  // What was written reads back through the same operations, whole, and is written the same.
  premiere.SetPosition(0);
  TBytesStream seconde;
  auto relecteur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &premiere, false);
  auto reecrivain = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &seconde, false);
  for (size_t i = 0; i < faites; ++i) ORV_FUZZ_VERIFIER(Operation(script[i], *relecteur, *reecrivain));
  ORV_FUZZ_VERIFIER(premiere.Position() == premiere.Size());
  ORV_FUZZ_VERIFIER(seconde.Bytes() == premiere.Bytes());
  return 0;
}

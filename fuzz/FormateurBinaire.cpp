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

bool Operation(uint8_t AOperation, IBinaryFormatter& AL, IBinaryFormatter& AE) {
  const TypeOptionsFormateur parNom{ofParNom};
  const TypeOptionsFormateur tolerant{ofTolerant};
  switch (AOperation % kNombreOperations) {
    case 0: return Etape([&] { return AL.ReadBoolean(); }, [&](bool AV) { AE.WriteBoolean(AV); });
    case 1: return Etape([&] { return AL.ReadShortInt(); }, [&](int8_t AV) { AE.WriteShortInt(AV); });
    case 2: return Etape([&] { return AL.ReadSmallInt(); }, [&](int16_t AV) { AE.WriteSmallInt(AV); });
    case 3: return Etape([&] { return AL.ReadLongInt(); }, [&](int32_t AV) { AE.WriteLongInt(AV); });
    case 4: return Etape([&] { return AL.ReadInt64(); }, [&](int64_t AV) { AE.WriteInt64(AV); });
    case 5: return Etape([&] { return AL.ReadByte(); }, [&](uint8_t AV) { AE.WriteByte(AV); });
    case 6: return Etape([&] { return AL.ReadWord(); }, [&](uint16_t AV) { AE.WriteWord(AV); });
    case 7: return Etape([&] { return AL.ReadCardinal(); }, [&](uint32_t AV) { AE.WriteCardinal(AV); });
    case 8: return Etape([&] { return AL.ReadUInt64(); }, [&](uint64_t AV) { AE.WriteUInt64(AV); });
    case 9: return Etape([&] { return AL.ReadSingle(); }, [&](float AV) { AE.WriteSingle(AV); });
    case 10: return Etape([&] { return AL.ReadDouble(); }, [&](double AV) { AE.WriteDouble(AV); });
    case 11: return Etape([&] { return AL.ReadDateTime(true); }, [&](TDateTime AV) { AE.WriteDateTime(AV, true); });
    case 12: return Etape([&] { return AL.ReadChar(); }, [&](char16_t AV) { AE.WriteChar(AV); });
    case 13: return Etape([&] { return AL.ReadString(); }, [&](const String& AV) { AE.WriteString(AV); });
    case 14: return Etape([&] { return AL.ReadGUID(); }, [&](const Guid& AV) { AE.WriteGUID(AV); });
    case 15: return Etape([&] { return AL.ReadBytes(); }, [&](const TBytes& AV) { AE.WriteBytes(AV); });
    case 16:
      return Etape([&] { return AL.LireTableauInteger(); },
                   [&](const std::vector<int32_t>& AV) { AE.EcrireTableauInteger(AV); });
    case 17:
      return Etape([&] { return AL.LireTableauCardinal(); },
                   [&](const std::vector<uint32_t>& AV) { AE.EcrireTableauCardinal(AV); });
    case 18: return Etape([&] { return AL.ReadClass(); }, [&](const ClassInfo* AV) { AE.WriteClass(AV); });
    case 19:
      // Any declared class, in the complete form.
      return Etape([&] { return AL.LireObjet(TFSTout::Classe(), TObject::StaticClassType()); },
                   [&](const std::unique_ptr<TObject>& AV) { AE.EcrireObjet(AV.get(), TFSTout::Classe()); });
    case 20:
      return Etape([&] { return AL.LireInterface(TFSTout::Classe()); },
                   [&](const Ref<IInterface>& AV) { AE.EcrireInterface(AV.get(), TFSTout::Classe()); });
    case 21:
      return Etape(
          [&] {
            auto flux = std::make_unique<TMemoryStream>();
            AL.LireFlux(*flux);
            return flux;
          },
          [&](const std::unique_ptr<TMemoryStream>& AV) { AE.EcrireFlux(*AV); });
    case 22:
      return Etape([&] { return static_cast<TCustomFormateur&>(static_cast<TBinaryFormatter&>(AL)).LireMetaInfo(); },
                   [&](const Ref<IMetaInfo>& AV) {
                     static_cast<TCustomFormateur&>(static_cast<TBinaryFormatter&>(AE)).EcrireMetaInfo(AV.get());
                   });
    case 23: return ParDescripteur<std::vector<int32_t>>(AL, AE, {});
    case 24: return ParDescripteur<TypeTextesFuzz>(AL, AE, {});
    case 25: return ParDescripteur<TypeCouleursFuzz>(AL, AE, {});
    case 26: return ParDescripteur<TypeCouleursFuzz>(AL, AE, parNom);
    case 27: return ParDescripteur<TypeCouleurFuzz>(AL, AE, parNom);
    case 28: return ParDescripteur<TypeCouleurFuzz>(AL, AE, tolerant);
    default: return ParDescripteur<std::vector<TypeCouleurFuzz>>(AL, AE, parNom);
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

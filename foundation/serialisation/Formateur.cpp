/*
 * Base layer of the stream formatters, building composite values from primitive reads and writes
 * that derived classes supply. An object goes out as an element holding its meta-information name,
 * then whatever the serialisation format writes by calling back into the same formatter, so nested
 * objects recurse through the same methods. Reading mirrors those calls in the same order, since a
 * skipped or extra call would shift everything after it. Values described by a type descriptor are
 * dispatched on their kind, with enumerations and sets travelling by name. The stream position,
 * the encoding and the reading depth are shared by all these calls.
 */
#include "foundation/serialisation/Formateur.h"

#include <cstring>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// Hands the generic operations of the formatter to the routines that only
// know IFormatter.
class TMethodesParametreesCustomFormateur : public TMethodesParametreesFormateur {
  ORV_CLASSE(TMethodesParametreesCustomFormateur, TMethodesParametreesFormateur)
public:
  explicit TMethodesParametreesCustomFormateur(TCustomFormateur* AFormateur) : FFormateur(AFormateur) {}
  void Write(const void* AValeur, TypeOptionsFormateur AOptions, PTypeInfo ATypeInfo) override {
    // The call is virtual, so a formatter that overrides Write or Read for its own encoding is
    // also reached through GetMethodesParametrees.
    FFormateur->Write(AValeur, AOptions, ATypeInfo);
  }
  void Read(void* AValeur, TypeOptionsFormateur AOptions, PTypeInfo ATypeInfo) override {
    FFormateur->Read(AValeur, AOptions, ATypeInfo);
  }

private:
  TCustomFormateur* FFormateur;  // not counted: it owns this object
};

// Counts the objects being read inside one another.
class TNiveauLecture {
public:
  // Tying the count to scope keeps it balanced when a read throws: the destructor lowers it again
  // during unwinding, so the formatter does not stay at a false depth.
  explicit TNiveauLecture(int& AProfondeur) : FProfondeur(AProfondeur) { ++FProfondeur; }
  ~TNiveauLecture() { --FProfondeur; }
  TNiveauLecture(const TNiveauLecture&) = delete;
  TNiveauLecture& operator=(const TNiveauLecture&) = delete;

private:
  int& FProfondeur;
};

// Reserved name: LireMetaInfo compares against it before any lookup, so a meta-information
// registered under this name would read back as nil.
constexpr StringView kNil = u"NIL";

// Byte index and bit of a set member, from the byte holding the set's minimum.
int64_t BaseEnsemble(PTypeInfo ATypeInfo) { return ATypeInfo->Min / 8 * 8; }

}  // namespace

// Example for a set of 2..9 stored in two bytes: dessous is (1 << 2) - 1 = 0x03, bits 0 and 1 of
// the first byte, and dessus is ~((2 << 1) - 1) = 0xFC, bits 2 to 7 of the last. Shifting 2 rather
// than 1 includes the maximum itself; when Max % 8 is 7, the result is 0x00 and no upper bit is
// refused.
bool EnsembleHorsBornes(const uint8_t* AOctets, PTypeInfo ATypeInfo) {
  const int32_t n = TailleEnsemble(ATypeInfo, false);
  const auto dessous = static_cast<uint8_t>((1u << (ATypeInfo->Min % 8)) - 1);
  const auto dessus = static_cast<uint8_t>(~((2u << (ATypeInfo->Max % 8)) - 1));
  return (AOctets[0] & dessous) != 0 || (AOctets[n - 1] & dessus) != 0;
}

// Uses the complements of the masks in EnsembleHorsBornes, so that test returns false afterwards.
// When the set fits in one byte, both lines act on that same byte and the two trims combine.
void EffacerHorsBornes(uint8_t* AOctets, PTypeInfo ATypeInfo) {
  const int32_t n = TailleEnsemble(ATypeInfo, false);
  AOctets[0] &= static_cast<uint8_t>(~((1u << (ATypeInfo->Min % 8)) - 1));
  AOctets[n - 1] &= static_cast<uint8_t>((2u << (ATypeInfo->Max % 8)) - 1);
}

// ---- Construction

TCustomFormateur::TCustomFormateur(const TEncoding* AEncodage, TStream* AFlux, bool APossedeFlux)
    : TObjetInterfacable(false),
      FFlux(AFlux),
      FMemoire(nullptr),
      FEncodage(nullptr),
      FEncodageUtf8(false),
      FMethodes(std::make_unique<TMethodesParametreesCustomFormateur>(this)) {
  // A null stream gets a private one whatever APossedeFlux says. A supplied stream is put in
  // FFluxPossede only when ownership is handed over; otherwise the caller must keep it alive as
  // long as the formatter uses it.
  if (!FFlux) {
    FFluxPossede = std::make_unique<TBytesStream>();
    FFlux = FFluxPossede.get();
  } else if (APossedeFlux) {
    FFluxPossede.reset(FFlux);
  }
  FMemoire = dynamic_cast<TMemoryStream*>(FFlux);
  // Inside a constructor this virtual call runs this class's version, so a derived override of
  // SetEncodage does not see the initial encoding.
  SetEncodage(AEncodage);
}

TCustomFormateur::~TCustomFormateur() = default;

void TCustomFormateur::SetEncodage(const TEncoding* AEncodage) {
  // Null selects UTF-8. The two fields must change together, because FEncodageUtf8 is a cached
  // answer about FEncodage.
  FEncodage = AEncodage ? AEncodage : &TEncoding::UTF8();
  FEncodageUtf8 = FEncodage->GetType() == TEncoding::Type::UTF8;
}

// ---- Errors and checks

void TCustomFormateur::ErreurLecture() { throw EReadError(String(RS_ErreurLectureFlux)); }
void TCustomFormateur::ErreurEcriture() { throw EWriteError(String(RS_ErreurEcritureFlux)); }

void TCustomFormateur::ErreurTypeEcriture(PTypeInfo ATypeInfo) {
  throw Exception(Format(RS_EcritureTypeNonPrisEnCharge_SS, {ClassName(), NomGenreType(ATypeInfo->Kind)}));
}

void TCustomFormateur::ErreurTypeLecture(PTypeInfo ATypeInfo) {
  throw Exception(Format(RS_LectureTypeNonPrisEnCharge_SS, {ClassName(), NomGenreType(ATypeInfo->Kind)}));
}

void TCustomFormateur::VerifierTaille(uint64_t ANombre, uint64_t ALimite, int AGigaOctets) {
  // The limit itself is accepted. AGigaOctets serves only the message and takes no part in the
  // test.
  if (ANombre > ALimite) throw Exception(Format(RS_ElementTropGros_D, {AGigaOctets}));
}

int64_t TCustomFormateur::Restant() {
  // Both branches compute the same figure; the first goes through the memory stream pointer when
  // there is one. A position beyond the end counts as zero bytes left, never as a negative number.
  const int64_t reste = FMemoire ? FMemoire->Size() - FMemoire->Position() : FFlux->Size() - FFlux->Position();
  return reste > 0 ? reste : 0;
}

void TCustomFormateur::VerifierNombreALire(int64_t ANombre, int64_t ATailleMinimale) {
  if (ANombre < 0) throw ERangeError(String(SRangeError));
  // Dividing the remaining bytes avoids the overflow that multiplying an untrusted count could
  // cause. With 10 bytes left and items of at least 4, 10 / 4 = 2, so a count of 3 is refused.
  // Zero passes even at the end of the stream. ATailleMinimale must be positive.
  if (ANombre > 0 && ANombre > Restant() / ATailleMinimale) ErreurLecture();
}

void TCustomFormateur::ReserverCapacite(int64_t ANombre) {
  // The stream takes a total capacity, not an increment: at position 100, asking for 50 more
  // requests 150. Zero and negative counts are ignored.
  if (ANombre > 0) FFlux->AjusterCapacite(FFlux->Position() + ANombre);
}

// ---- Meta-informations and class references

void TCustomFormateur::EcrireMetaInfo(IMetaInfo* AMetaInfo) {
  const String nom = AMetaInfo ? AMetaInfo->GetNom() : String(kNil);
  // LireMetaInfo opens and closes an element of the same name around the string; a change to this
  // framing must be made on both sides.
  DebutEcritureElement(u"NomMetaInfo");
  WriteString(nom);
  FinEcritureElement();
}

Ref<IMetaInfo> TCustomFormateur::LireMetaInfo() {
  DebutLectureElement(u"NomMetaInfo");
  const String nom = ReadString();
  FinLectureElement();
  // The marker gives a null result, whereas a name that finds nothing throws, so callers can treat
  // null as a genuine nil.
  if (nom == kNil) return nullptr;
  Ref<IMetaInfo> info = TSingletonMetaInfo::GetMetaInfoParNom(nom);
  if (!info) throw Exception(Format(RS_MetaInfoIncomplete_S, {nom}));
  return info;
}

void TCustomFormateur::WriteClass(const ClassInfo* AClasse) {
  // The lock covers both the lookup and the use of the name by EcrireMetaInfo.
  TVerrouMetaInfo verrou;
  Ref<IMetaInfoClasse> info = TSingletonMetaInfo::GetMetaInfoClasse(AClasse);
  EcrireMetaInfo(info.get());
}

const ClassInfo* TCustomFormateur::ReadClass() {
  TVerrouMetaInfo verrou;
  Ref<IMetaInfo> info = LireMetaInfo();
  if (!info) return nullptr;
  // A known name may designate something other than a class; that is an error here, distinct from
  // the nil reference returned above.
  Ref<IMetaInfoClasse> classe = Interroger<IMetaInfoClasse>(info);
  if (!classe) throw Exception(Format(RS_TypePasUneClasse_S, {info->GetNom()}));
  return classe->GetClasse();
}

// ---- Arrays of 32-bit integers

void TCustomFormateur::EcrireTableauInteger(std::span<const int32_t> AValeur) {
  // The count is stored as a signed 32-bit integer, so the size is checked before the narrowing
  // cast.
  VerifierTaille(AValeur.size(), 0x7FFFFFFF, 2);
  WriteInteger(static_cast<int32_t>(AValeur.size()));
  for (int32_t v : AValeur) WriteInteger(v);
}

std::vector<int32_t> TCustomFormateur::LireTableauInteger() {
  const int32_t n = ReadInteger();
  // Must precede the vector's allocation, which is sized by n. It assumes at least 4 bytes per
  // item: an encoding that can write an integer in fewer must override VerifierNombreALire, or
  // valid arrays could be refused.
  VerifierNombreALire(n, 4);
  std::vector<int32_t> tableau(static_cast<size_t>(n));
  for (int32_t& v : tableau) v = ReadInteger();
  return tableau;
}

void TCustomFormateur::EcrireTableauCardinal(std::span<const uint32_t> AValeur) {
  // Same layout as the signed array: the count goes through WriteInteger even though the items are
  // unsigned, and LireTableauCardinal reads it that way.
  VerifierTaille(AValeur.size(), 0x7FFFFFFF, 2);
  WriteInteger(static_cast<int32_t>(AValeur.size()));
  for (uint32_t v : AValeur) WriteCardinal(v);
}

std::vector<uint32_t> TCustomFormateur::LireTableauCardinal() {
  const int32_t n = ReadInteger();
  VerifierNombreALire(n, 4);
  std::vector<uint32_t> tableau(static_cast<size_t>(n));
  for (uint32_t& v : tableau) v = ReadCardinal();
  return tableau;
}

// ---- Objects

void TCustomFormateur::EcrireInterface(IInterface* AInstance, TypeClasseFormatSerialisation AFormat) {
  DebutEcritureElement(u"Objet");
  if (!AInstance) {
    // Nil is just the marker inside the element. The format is not called, and the reader likewise
    // skips the content.
    EcrireMetaInfo(nullptr);
  } else {
    Ref<IAvecMetaInfoClasse> avecMetaInfo = Interroger<IAvecMetaInfoClasse>(AInstance);
    if (!avecMetaInfo) throw Exception(String(RS_InterfaceSansMetaInfoClasse));
    {
      // The inner scope releases the lock before Serialiser runs, so the content, however long or
      // nested, is written without it.
      TVerrouMetaInfo verrou;
      Ref<IMetaInfoClasse> info = avecMetaInfo->GetMetaInfoClasse();
      EcrireMetaInfo(info.get());
    }
    AFormat->Serialiser(AInstance, *this);
  }
  FinEcritureElement();
}

void TCustomFormateur::EcrireObjet(TObject* AObjet, TypeClasseFormatSerialisation AFormat) {
  IInterface* instance = nullptr;
  if (AObjet) {
    // An object lacking an interface is refused before anything reaches the stream. A null object
    // passes on as a null instance and becomes the marker.
    instance = ObtenirIInterface(AObjet);
    if (!instance) throw Exception(Format(RS_ClasseSansIInterface_S, {AObjet->ClassName()}));
  }
  EcrireInterface(instance, AFormat);
}

// The unique_ptr owns the object from its creation, so a failure while the content is read frees
// the partly filled object. Nested objects come back here through Deserialiser, which is what
// makes FProfondeurLecture grow.
std::unique_ptr<TObject> TCustomFormateur::LireObjetEtContenu(TypeClasseFormatSerialisation AFormat,
                                                              const ClassInfo* AClasseAttendue) {
  TNiveauLecture niveau(FProfondeurLecture);
  DebutLectureElement(u"Objet");
  std::unique_ptr<TObject> objet;
  {
    // Held around the name and the creation only, never while the content is read.
    TVerrouMetaInfo verrou;
    // The depth test applies only to a real object: the 257th level is refused if it names a
    // class, but a nil marker there is still accepted.
    Ref<IMetaInfo> info = LireMetaInfo();
    if (info) {
      // A stream from outside cannot exhaust the stack.
      if (FProfondeurLecture > kProfondeurMaximaleObjets) ErreurLecture();
      // The class is checked before anything is created from a name that
      // came from outside.
      if (AClasseAttendue) {
        // Meta-information that does not describe a class fails the same way as an unrelated
        // class. A null AClasseAttendue skips the test altogether.
        Ref<IMetaInfoClasse> classe = Interroger<IMetaInfoClasse>(info);
        if (!classe || !classe->GetClasse()->InheritsFrom(AClasseAttendue))
          throw EInvalidCast(String(SInvalidCast));
      }
      if (Ref<IInstanciateur> instanciateur = Interroger<IInstanciateur>(info))
        objet = instanciateur->Instancier();
      // Covers both a type without an instantiator and an instantiator that returned nothing.
      if (!objet) throw Exception(Format(RS_PasDInstanciateur_S, {info->GetNom()}));
    }
  }
  if (objet) {
    IInterface* instance = ObtenirIInterface(objet.get());
    if (!instance) throw Exception(String(RS_DeserialisationObjetsInterfacables));
    AFormat->Deserialiser(instance, *this);
  }
  FinLectureElement();
  return objet;
}

std::unique_ptr<TObject> TCustomFormateur::LireObjet(TypeClasseFormatSerialisation AFormat,
                                                     const ClassInfo* AClasseAttendue) {
  return LireObjetEtContenu(AFormat, AClasseAttendue);
}

Ref<IInterface> TCustomFormateur::LireInterface(TypeClasseFormatSerialisation AFormat) {
  // Only an interfaced object can live on its references alone.
  std::unique_ptr<TObject> objet = LireObjetEtContenu(AFormat, TObjetInterfacable::StaticClassType());
  if (!objet) return nullptr;
  auto* interfacable = dynamic_cast<TObjetInterfacable*>(objet.get());
  if (!interfacable) throw Exception(String(RS_DeserialisationObjetsInterfacables));
  // Ownership moves in a fixed order: the unique_ptr lets go so it will not delete the object, a
  // reference is taken, and only then is the object told to free itself when possible. Until this
  // line, a throw still frees it.
  objet.release();
  Ref<IInterface> resultat(interfacable->CommeIInterface());
  interfacable->LibererDesQuePossible();
  return resultat;
}

// ---- Values through their descriptor

void TCustomFormateur::EcrireEnsembleParNoms(const void* AValeur, PTypeInfo ATypeInfo) {
  const auto* octets = static_cast<const uint8_t*>(AValeur);
  // Checked before the count is written, so a set with stray bits leaves nothing on the stream.
  if (EnsembleHorsBornes(octets, ATypeInfo)) throw ERangeError(String(RS_ErreurEcritureFlux));
  // The set's storage starts at a byte boundary at or below its minimum. For a minimum of 10 the
  // base is 8, so member 17 lies in byte (17 - 8) / 8 = 1, at bit 1.
  const int64_t base = BaseEnsemble(ATypeInfo);
  auto contient = [&](int64_t AV) { return (octets[(AV - base) / 8] >> ((AV - base) % 8)) & 1; };
  int32_t nombre = 0;
  // A first pass is needed because the count precedes the names on the stream.
  for (int64_t v = ATypeInfo->Min; v <= ATypeInfo->Max; ++v) nombre += contient(v);
  WriteInteger(nombre);
  for (int64_t v = ATypeInfo->Min; v <= ATypeInfo->Max; ++v)
    if (contient(v)) WriteString(GetEnumName(ATypeInfo->Element, v));
}

void TCustomFormateur::LireEnsembleParNoms(void* AValeur, TypeOptionsFormateur AOptions, PTypeInfo ATypeInfo) {
  auto* octets = static_cast<uint8_t*>(AValeur);
  const int32_t nombre = ReadInteger();
  // Clearing comes after the count is read, so a failure there leaves the destination untouched. A
  // later failure leaves the members read so far.
  std::memset(octets, 0, static_cast<size_t>(ATypeInfo->Taille));
  const int64_t base = BaseEnsemble(ATypeInfo);
  for (int32_t i = 0; i < nombre; ++i) {
    const int64_t v = GetEnumValue(ATypeInfo->Element, ReadString());
    // This test also protects the byte index computed below. In tolerant mode the name has already
    // been consumed, so skipping it leaves the stream at the next one. A repeated name merely sets
    // the same bit again.
    if (v < ATypeInfo->Min || v > ATypeInfo->Max) {
      if (AOptions.Contient(ofTolerant)) continue;
      throw ERangeError(String(RS_ErreurLectureFlux));
    }
    octets[(v - base) / 8] |= static_cast<uint8_t>(1u << ((v - base) % 8));
  }
}

// The options are ignored at this level: enumerations and sets go by name with or without
// ofParNom. Handled kinds return from the switch; whatever breaks out of it reaches the type error
// at the end.
void TCustomFormateur::Write(const void* AValeur, TypeOptionsFormateur, PTypeInfo ATypeInfo) {
  switch (ATypeInfo->Kind) {
    case tkInteger: {
      const int64_t v = LireOrdinal(ATypeInfo, AValeur);
      // The storage type picks the primitive, and Read must pick the matching one, since the width
      // is not recorded on the stream.
      switch (ATypeInfo->OrdType) {
        case otSByte: return WriteShortInt(static_cast<int8_t>(v));
        case otUByte: return WriteByte(static_cast<uint8_t>(v));
        case otSWord: return WriteSmallInt(static_cast<int16_t>(v));
        case otUWord: return WriteWord(static_cast<uint16_t>(v));
        case otSLong: return WriteLongInt(static_cast<int32_t>(v));
        case otULong: return WriteLongWord(static_cast<uint32_t>(v));
      }
      break;
    }
    case tkEnumeration: {
      const int64_t v = LireOrdinal(ATypeInfo, AValeur);
      if (v < ATypeInfo->Min || v > ATypeInfo->Max) throw ERangeError(String(RS_ErreurEcritureFlux));
      return WriteString(GetEnumName(ATypeInfo, v));
    }
    case tkFloat:
      if (ATypeInfo->FloatType == ftSingle) return WriteSingle(*static_cast<const float*>(AValeur));
      if (ATypeInfo->FloatType == ftDouble) return WriteDouble(*static_cast<const double*>(AValeur));
      break;  // a value of another float kind would be lost: refused
    case tkSet: return EcrireEnsembleParNoms(AValeur, ATypeInfo);
    case tkInt64:
      // A non-zero minimum marks the signed type; an unsigned 64-bit range starts at 0. Read uses
      // the same test.
      if (ATypeInfo->Min != 0) return WriteInt64(*static_cast<const int64_t*>(AValeur));
      return WriteUInt64(*static_cast<const uint64_t*>(AValeur));
    case tkUString: return WriteString(*static_cast<const String*>(AValeur));
    default: break;
  }
  ErreurTypeEcriture(ATypeInfo);
}

void TCustomFormateur::Read(void* AValeur, TypeOptionsFormateur AOptions, PTypeInfo ATypeInfo) {
  switch (ATypeInfo->Kind) {
    case tkInteger: {
      int64_t v = 0;
      switch (ATypeInfo->OrdType) {
        case otSByte: v = ReadShortInt(); break;
        case otUByte: v = ReadByte(); break;
        case otSWord: v = ReadSmallInt(); break;
        case otUWord: v = ReadWord(); break;
        case otSLong: v = ReadLongInt(); break;
        case otULong: v = ReadLongWord(); break;
      }
      return EcrireOrdinal(ATypeInfo, AValeur, v);
    }
    case tkEnumeration: {
      int64_t v = GetEnumValue(ATypeInfo, ReadString());
      if (v < ATypeInfo->Min || v > ATypeInfo->Max) {
        if (!AOptions.Contient(ofTolerant)) throw ERangeError(String(RS_ErreurLectureFlux));
        // Tolerant reading substitutes the lowest value, so the destination always receives a
        // valid member: for a range of 0..2, an unrecognised name gives 0.
        v = ATypeInfo->Min;
      }
      return EcrireOrdinal(ATypeInfo, AValeur, v);
    }
    case tkFloat:
      if (ATypeInfo->FloatType == ftSingle) {
        *static_cast<float*>(AValeur) = ReadSingle();
        return;
      }
      if (ATypeInfo->FloatType == ftDouble) {
        *static_cast<double*>(AValeur) = ReadDouble();
        return;
      }
      break;
    // The options are passed on because ofTolerant decides there whether an unknown member is
    // dropped or raises an error.
    case tkSet: return LireEnsembleParNoms(AValeur, AOptions, ATypeInfo);
    case tkInt64:
      if (ATypeInfo->Min != 0) *static_cast<int64_t*>(AValeur) = ReadInt64();
      else *static_cast<uint64_t*>(AValeur) = ReadUInt64();
      return;
    case tkUString: *static_cast<String*>(AValeur) = ReadString(); return;
    default: break;
  }
  ErreurTypeLecture(ATypeInfo);
}

}  // namespace orv

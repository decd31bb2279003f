/*
 * Checks a binary serialisation format byte for byte: values are written through a formatter,
 * compared with expected hexadecimal, then read back. The Binaire helper pairs a formatter with
 * its stream, and its Rembobiner() has to come between writing and reading. Values reach the
 * format by two routes, the direct Write and Read methods and GetMethodesParametrees(), which
 * takes a type descriptor and options. Other tests feed malformed, oversized or unsupported data
 * and expect a particular exception. The small serialisable classes supply the objects, and the
 * spying stream exercises the formatter over something other than a memory stream.
 */
#include "foundation/serialisation/BinaryFormatter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "foundation/serialisation/tests/FormateursEssai.h"
#include "tests/support/AttendreException.h"

namespace orv {

// Five values, ordinals 0 to 4, so 7 serves below as an ordinal out of range.
ORV_ENUMERATION(TypeCouleurBinaire, uint8_t, cbRouge, cbVert, cbBleu, cbJaune, cbNoir);
// Ten values are two more than one byte has bits, so a set of them takes two bytes.
ORV_ENUMERATION(TypeDixBinaire, uint16_t, db0, db1, db2, db3, db4, db5, db6, db7, db8, db9);
// Long enough for a set that starts above ordinal 0: the tests use 10 to 20 and so check how the
// bits of such a set are aligned.
ORV_ENUMERATION(TypeVingtEtUnBinaire, uint8_t, vb0, vb1, vb2, vb3, vb4, vb5, vb6, vb7, vb8, vb9, vb10, vb11, vb12,
                vb13, vb14, vb15, vb16, vb17, vb18, vb19, vb20);

// A record with a valid descriptor, used to show that the formatter refuses the record kind.
struct TypeFicheBinaire {
  int32_t Numero;
};
ORV_ENREGISTREMENT(TypeFicheBinaire, Numero);

namespace {

// A stream that is not a memory stream and remembers the largest read asked
// of it: reading must never ask for what a count announces before checking it.
class TFluxEspion : public TStream {
public:
  explicit TFluxEspion(const TBytes& AOctets) : FDonnees(AOctets) {}
  int64_t Read(void* ABuffer, int64_t ACount) override {
    // Notes the size asked for, not the size obtained, so an oversized request shows even when the
    // stream holds few bytes.
    FPlusGrandeLecture = std::max(FPlusGrandeLecture, ACount);
    return FDonnees.Read(ABuffer, ACount);
  }
  int64_t Write(const void* ABuffer, int64_t ACount) override { return FDonnees.Write(ABuffer, ACount); }
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigin) override { return FDonnees.Seek(AOffset, AOrigin); }
  void SetSize(int64_t ASize) override { FDonnees.SetSize(ASize); }
  int64_t FPlusGrandeLecture = 0;

private:
  TBytesStream FDonnees;
};

// Shared by all the tests and never reset automatically: set it to zero just before the step whose
// constructions are to be counted.
int noeudsCrees = 0;

// An object holding another of its class: nesting as deep as the stream says.
class TNoeudBinaire : public TObjetSerialisable {
  ORV_CLASSE(TNoeudBinaire, TObjetSerialisable)
public:
  explicit TNoeudBinaire(bool AAutoLiberation) : TObjetSerialisable(AAutoLiberation) { ++noeudsCrees; }
  // The text goes first and the child last, so a chain of nodes is a run of name and text pairs
  // closed by the nil marker of the deepest node. Deserialiser must read in the same order.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    AFormateur.WriteString(FTexte);
    AFormateur.EcrireObjet(FEnfant.get(), AFormat);
  }
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    FTexte = AFormateur.ReadString();
    // Recursion happens here: reading the child calls this method again for its own child, until a
    // nil marker gives an empty pointer or the formatter refuses to go deeper.
    FEnfant = LireObjet<TNoeudBinaire>(AFormateur, AFormat);
  }
  String FTexte;
  std::unique_ptr<TNoeudBinaire> FEnfant;
};

// Stands for the results' error class: a message after the class name.
class TErreurEssai : public TObjetSerialisable {
  ORV_CLASSE(TErreurEssai, TObjetSerialisable)
public:
  using TObjetSerialisable::TObjetSerialisable;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    // The base part comes first on both sides. It adds no bytes in this format, as the expected
    // bytes of the error test show the message directly after the class name.
    TObjetSerialisable::Serialiser(AFormateur, AFormat);
    AFormateur.WriteString(FMessage);
  }
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    TObjetSerialisable::Deserialiser(AFormateur, AFormat);
    FMessage = AFormateur.ReadString();
  }
  String FMessage;
};

// Declared but unrelated to TNoeudBinaire, which makes it a valid name of the wrong class.
class TAutreBinaire : public TObjetSerialisable {
  ORV_CLASSE(TAutreBinaire, TObjetSerialisable)
public:
  using TObjetSerialisable::TObjetSerialisable;
};

class BinaryFormatter : public testing::Test {
protected:
  // Reading finds a class by the name in the stream, so the classes must be declared before any
  // object is read. This runs before each test, so the same classes are declared repeatedly.
  void SetUp() override {
    DeclarerClasseSerialisable<TNoeudBinaire>();
    DeclarerClasseSerialisable<TAutreBinaire>();
    DeclarerClasseSerialisable<TErreurEssai>();
  }
};

// Each case is run alone, to pin its bytes, and then in one common stream, to show that a value
// leaves the position exactly where the next one starts.
TEST_F(BinaryFormatter, EachValueHasItsFixedBytesAndReadsBack) {
  struct Cas {
    const char* nom;
    std::function<void(IBinaryFormatter&)> ecrire;
    const char* octets;
    std::function<void(IBinaryFormatter&)> relire;
  };
  // The digits differ in each byte so that the order shows: the first three groups are stored
  // little-endian (00112233 becomes 33 22 11 00), the last eight bytes in reading order.
  const Guid guid = Guid::Litteral("{00112233-4455-6677-8899-AABBCCDDEEFF}");
  // Numbers are little-endian and have no tag. Texts carry a four-byte count of encoded bytes, not
  // of characters: é counts as 2 in UTF-8. A nil object and a nil class are both the text NIL.
  // DateTime is written with one flag value and read with the other, so the flag must not change
  // the result.
  const Cas cas[] = {
      {"LongInt -2", [](auto& AF) { AF.WriteLongInt(-2); }, "FE FF FF FF",
       [](auto& AF) { EXPECT_EQ(AF.ReadLongInt(), -2); }},
      {"Word", [](auto& AF) { AF.WriteWord(0x1234); }, "34 12", [](auto& AF) { EXPECT_EQ(AF.ReadWord(), 0x1234); }},
      {"Boolean", [](auto& AF) { AF.WriteBoolean(true); }, "01", [](auto& AF) { EXPECT_TRUE(AF.ReadBoolean()); }},
      {"ShortInt", [](auto& AF) { AF.WriteShortInt(-1); }, "FF", [](auto& AF) { EXPECT_EQ(AF.ReadShortInt(), -1); }},
      {"SmallInt", [](auto& AF) { AF.WriteSmallInt(-2); }, "FE FF", [](auto& AF) { EXPECT_EQ(AF.ReadSmallInt(), -2); }},
      {"Int64", [](auto& AF) { AF.WriteInt64(0x0102030405060708); }, "08 07 06 05 04 03 02 01",
       [](auto& AF) { EXPECT_EQ(AF.ReadInt64(), 0x0102030405060708); }},
      {"UInt64", [](auto& AF) { AF.WriteUInt64(UINT64_MAX); }, "FF FF FF FF FF FF FF FF",
       [](auto& AF) { EXPECT_EQ(AF.ReadUInt64(), UINT64_MAX); }},
      {"Cardinal", [](auto& AF) { AF.WriteCardinal(0xA0B0C0D0); }, "D0 C0 B0 A0",
       [](auto& AF) { EXPECT_EQ(AF.ReadCardinal(), 0xA0B0C0D0); }},
      {"Single", [](auto& AF) { AF.WriteSingle(1.0f); }, "00 00 80 3F",
       [](auto& AF) { EXPECT_EQ(AF.ReadSingle(), 1.0f); }},
      {"Double", [](auto& AF) { AF.WriteDouble(-2.5); }, "00 00 00 00 00 00 04 C0",
       [](auto& AF) { EXPECT_EQ(AF.ReadDouble(), -2.5); }},
      {"DateTime", [](auto& AF) { AF.WriteDateTime(1.5, false); }, "00 00 00 00 00 00 F8 3F",
       [](auto& AF) { EXPECT_EQ(AF.ReadDateTime(true), 1.5); }},
      {"Char", [](auto& AF) { AF.WriteChar(u'é'); }, "E9 00", [](auto& AF) { EXPECT_EQ(AF.ReadChar(), u'é'); }},
      {"string é", [](auto& AF) { AF.WriteString(u"é"); }, "02 00 00 00 C3 A9",
       [](auto& AF) { EXPECT_EQ(AF.ReadString(), u"é"); }},
      {"empty string", [](auto& AF) { AF.WriteString(u""); }, "00 00 00 00",
       [](auto& AF) { EXPECT_EQ(AF.ReadString(), u""); }},
      {"GUID", [&](auto& AF) { AF.WriteGUID(guid); }, "33 22 11 00 55 44 77 66 88 99 AA BB CC DD EE FF",
       [&](auto& AF) { EXPECT_EQ(AF.ReadGUID(), guid); }},
      {"bytes",
       [](auto& AF) {
         AF.WriteBytes(TBytes{1, 2});
       },
       "02 00 00 00 01 02",
       [](auto& AF) {
         EXPECT_EQ(AF.ReadBytes(), (TBytes{1, 2}));
       }},
      {"empty bytes", [](auto& AF) { AF.WriteBytes(TBytes{}); }, "00 00 00 00",
       [](auto& AF) { EXPECT_TRUE(AF.ReadBytes().empty()); }},
      {"buffer", [](auto& AF) { AF.WriteBuffer("ab", 2); }, "61 62",
       [](auto& AF) {
         // A raw buffer has no count in front of it, so the reader has to know the length, here 2.
         char lu[2];
         AF.ReadBuffer(lu, 2);
         EXPECT_EQ(std::string(lu, 2), "ab");
       }},
      {"nil object", [](auto& AF) { AF.EcrireObjet(nullptr, TFSTout::Classe()); }, "03 00 00 00 4E 49 4C",
       [](auto& AF) { EXPECT_FALSE(AF.LireObjet(TFSTout::Classe(), nullptr)); }},
      {"nil class", [](auto& AF) { AF.WriteClass(nullptr); }, "03 00 00 00 4E 49 4C",
       [](auto& AF) { EXPECT_EQ(AF.ReadClass(), nullptr); }},
      {"class", [](auto& AF) { AF.WriteClass(TAutreBinaire::StaticClassType()); },
       "0D 00 00 00 54 41 55 54 52 45 42 49 4E 41 49 52 45",
       [](auto& AF) { EXPECT_EQ(AF.ReadClass(), TAutreBinaire::StaticClassType()); }},
      {"cardinals",
       [](auto& AF) {
         // The second element has all its bits set and must come back unsigned, not as -1.
         AF.EcrireTableauCardinal(std::vector<uint32_t>{1, 0xFFFFFFFF});
       },
       "02 00 00 00 01 00 00 00 FF FF FF FF",
       [](auto& AF) {
         EXPECT_EQ(AF.LireTableauCardinal(), (std::vector<uint32_t>{1, 0xFFFFFFFF}));
       }},
      {"no integers", [](auto& AF) { AF.EcrireTableauInteger({}); }, "00 00 00 00",
       [](auto& AF) { EXPECT_TRUE(AF.LireTableauInteger().empty()); }},
      {"markers",
       [](auto& AF) {
         // The element markers leave no trace in this format, not even the name given, so there is
         // nothing to read back.
         AF.DebutEcritureElement(u"Objet");
         AF.FinEcritureElement();
       },
       "", [](auto&) {}},
  };
  // Collects all the cases one after the other; it is written in the loop and read after it.
  Binaire tout;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Binaire b;
    c.ecrire(b.f());
    EXPECT_EQ(b.Octets(), test::Hex(c.octets));
    b.Rembobiner();
    c.relire(b.f());
    // Equal bytes alone would not show a reader that stops early or runs on; the end position
    // does.
    EXPECT_EQ(b.flux.Position(), b.flux.Size()) << "read exactly what was written";
    c.ecrire(tout.f());
  }
  // All in a row, read back in the same order.
  tout.Rembobiner();
  for (const Cas& c : cas) c.relire(tout.f());
  EXPECT_EQ(tout.flux.Position(), tout.flux.Size());
}

// Writing true gives 01, but reading compares with zero: 02 and FF are true as well.
TEST_F(BinaryFormatter, AnyBooleanByteButZeroReadsAsTrue) {
  Binaire b(test::Hex("00 01 02 FF"));
  EXPECT_FALSE(b.f().ReadBoolean());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(b.f().ReadBoolean());
}

// The name TERREURESSAI has 12 letters, hence the count 0C, followed by the message as a text of
// one byte.
TEST_F(BinaryFormatter, AnErrorTravelsAsItsUpperCasedClassNameThenItsMessage) {
  TErreurEssai erreur(false);
  erreur.FMessage = u"x";
  Binaire b;
  b.f().EcrireObjet(&erreur, TFSTout::Classe());
  EXPECT_EQ(b.Octets(), test::Hex("0C 00 00 00 54 45 52 52 45 55 52 45 53 53 41 49 01 00 00 00 78"));
  b.Rembobiner();
  std::unique_ptr<TErreurEssai> lue = LireObjet<TErreurEssai>(b.f(), TFSTout::Classe());
  ASSERT_TRUE(lue);
  EXPECT_EQ(lue->FMessage, u"x");
}

// After the 13 letters of the name (0D) come the text x and the absent child, which takes the
// seven bytes of a nil object.
TEST_F(BinaryFormatter, AnObjectIsItsUpperCasedClassNameThenItsContent) {
  TNoeudBinaire noeud(false);
  noeud.FTexte = u"x";
  Binaire b;
  b.f().EcrireObjet(&noeud, TFSTout::Classe());
  EXPECT_EQ(b.Octets(), test::Hex("0D 00 00 00 54 4E 4F 45 55 44 42 49 4E 41 49 52 45 01 00 00 00 78 "
                                  "03 00 00 00 4E 49 4C"));
  b.Rembobiner();
  std::unique_ptr<TNoeudBinaire> lu = LireObjet<TNoeudBinaire>(b.f(), TFSTout::Classe());
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->FTexte, u"x");
  EXPECT_FALSE(lu->FEnfant);
}

// Two kinds of failure are told apart. A signed count below zero is a range error, whatever
// follows it. A count larger than what remains, or a count itself cut short, is a read error. For
// instance E8 03 00 00 announces 1000 integers, 4000 bytes, where 4 remain.
TEST_F(BinaryFormatter, CountsFromOutsideAreCheckedBeforeAnythingIsSizedByThem) {
  struct Cas {
    const char* nom;
    const char* octets;
    std::function<void(IBinaryFormatter&)> lire;
    // True when the count is negative and ERangeError is expected, false when EReadError is.
    bool erreurEtendue;
  };
  // Shared by both runs of the embedded stream case. That count, 00 00 00 80, is unsigned: it
  // means 2 GiB and not a negative number, hence the read error.
  TBytesStream destination;
  const Cas cas[] = {
      {"2 GiB string in 10 bytes", "FF FF FF 7F 61 62 63 64 65 66", [](auto& AF) { AF.ReadString(); }, false},
      {"bytes beyond the end", "05 00 00 00 01 02", [](auto& AF) { AF.ReadBytes(); }, false},
      {"negative byte count", "FF FF FF FF", [](auto& AF) { AF.ReadBytes(); }, true},
      {"negative string length", "FE FF FF FF", [](auto& AF) { AF.ReadString(); }, true},
      {"string length cut short", "02 00 00", [](auto& AF) { AF.ReadString(); }, false},
      {"string one byte short", "02 00 00 00 61", [](auto& AF) { AF.ReadString(); }, false},
      {"integers beyond the end", "E8 03 00 00 01 00 00 00", [](auto& AF) { AF.LireTableauInteger(); }, false},
      {"negative cardinal count", "FF FF FF FF", [](auto& AF) { AF.LireTableauCardinal(); }, true},
      {"embedded stream beyond the end", "00 00 00 80 01 02 03", [&](auto& AF) { AF.LireFlux(destination); }, false},
      {"dynamic array beyond the end", "00 00 00 40 01 00 00 00",
       [](auto& AF) {
         // The count is 0x40000000 strings with four bytes left, so the vector must not be resized
         // before the check.
         std::vector<String> v;
         AF.GetMethodesParametrees()->Read(&v, {}, TypeInfo<std::vector<String>>());
       },
       false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Over a memory stream and over another stream.
    Binaire memoire(test::Hex(c.octets));
    TFluxEspion espion(test::Hex(c.octets));
    // The same bytes behind a stream that is not in memory, since the formatter must refuse them
    // there too.
    auto autre = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &espion, false);
    for (IBinaryFormatter* f : {&memoire.f(), static_cast<IBinaryFormatter*>(autre.get())}) {
      if (c.erreurEtendue)
        test::AttendreException<ERangeError>([&] { c.lire(*f); }, SRangeError);
      else
        test::AttendreException<EReadError>([&] { c.lire(*f); }, RS_ErreurLectureFlux);
    }
    // Four bytes is the size of a count. A read sized by the announced content, such as the 2 GiB
    // string, would raise the maximum far above it.
    EXPECT_LE(espion.FPlusGrandeLecture, 4) << "only the count was read";
  }
  EXPECT_EQ(destination.Size(), 0) << "nothing half-copied";
}

// Each level read uses a further round of recursion, so without a limit the stream would decide
// how much stack is used.
TEST_F(BinaryFormatter, ObjectsNestOnlyToABoundedDepth) {
  // Builds the bytes of a chain by hand: a depth of 2 gives name, empty text, name, empty text,
  // NIL. No node is constructed, so the counter does not move.
  auto imbriques = [](int AProfondeur) {
    const String nom = u"TNOEUDBINAIRE";
    Binaire b;
    for (int i = 0; i < AProfondeur; ++i) {
      b.f().WriteString(nom);
      b.f().WriteString(u"");
    }
    b.f().WriteString(u"NIL");
    b.Rembobiner();
    return b.Octets();
  };
  {
    // A chain exactly as deep as the limit is still accepted; the bound is inclusive.
    Binaire b(imbriques(kProfondeurMaximaleObjets));
    std::unique_ptr<TNoeudBinaire> racine = LireObjet<TNoeudBinaire>(b.f(), TFSTout::Classe());
    int profondeur = 0;
    for (TNoeudBinaire* n = racine.get(); n; n = n->FEnfant.get()) ++profondeur;
    EXPECT_EQ(profondeur, kProfondeurMaximaleObjets);
  }
  // The accepted chain above has already raised the counter.
  noeudsCrees = 0;
  Binaire b(imbriques(10'000));
  test::AttendreException<EReadError>([&] { LireObjet<TNoeudBinaire>(b.f(), TFSTout::Classe()); },
                                      RS_ErreurLectureFlux);
  // The node one past the limit is refused before it is constructed, otherwise the count would be
  // one higher.
  EXPECT_EQ(noeudsCrees, kProfondeurMaximaleObjets) << "stopped at the limit";
  // The formatter is still usable: the depth went back to zero.
  Binaire suite(imbriques(3));
  EXPECT_TRUE(LireObjet<TNoeudBinaire>(suite.f(), TFSTout::Classe()));
}

// Two refusals are covered: a declared class that is not the requested one, and a name that was
// never declared.
TEST_F(BinaryFormatter, AnObjectIsCreatedOnlyWhenDeclaredAndOfTheExpectedClass) {
  Binaire autre;
  autre.f().WriteString(u"TAUTREBINAIRE");
  autre.Rembobiner();
  // Counts constructions of TNoeudBinaire alone; the stream names the other class, so none may
  // occur.
  noeudsCrees = 0;
  test::AttendreException<EInvalidCast>([&] { LireObjet<TNoeudBinaire>(autre.f(), TFSTout::Classe()); }, SInvalidCast);
  EXPECT_EQ(noeudsCrees, 0);

  // SetUp does not declare this name, so the lookup fails, and the message quotes the name as it
  // was read.
  Binaire inconnu;
  inconnu.f().WriteString(u"TINCONNUEBINAIRE");
  inconnu.Rembobiner();
  test::AttendreException<Exception>(
      [&] { inconnu.f().LireObjet(TFSTout::Classe(), nullptr); },
      u"Les méta-informations de nom \"TINCONNUEBINAIRE\" sont incomplètes ou manquantes.");
}

// The same value has two forms: ordinals and bits by default, texts with ofParNom. Nothing in the
// bytes tells which was used, so the reader must be given the same option.
TEST_F(BinaryFormatter, EnumerationsAndSetsAreCompactUnlessWrittenByName) {
  struct Cas {
    const char* nom;
    std::function<void(TMethodesParametreesFormateur&)> ecrire;
    const char* octets;
  };
  using Couleurs = KbSet<TypeCouleurBinaire, cbRouge, cbNoir>;
  using Dix = KbSet<TypeDixBinaire, db0, db9>;
  using DixAVingt = KbSet<TypeVingtEtUnBinaire, vb10, vb20>;
  const Cas cas[] = {
      {"enumeration",
       [](auto& AM) {
         // The type is stored on one byte in memory, yet its ordinal 2 travels on four.
         TypeCouleurBinaire c = cbBleu;
         AM.Write(&c, {}, TypeInfo<TypeCouleurBinaire>());
       },
       "02 00 00 00"},
      {"boolean through its descriptor",
       [](auto& AM) {
         // Through its descriptor a boolean is encoded as an enumeration, on four bytes, while
         // WriteBoolean uses one.
         bool v = true;
         AM.Write(&v, {}, TypeInfo<bool>());
       },
       "01 00 00 00"},
      {"enumeration by name",
       [](auto& AM) {
         TypeCouleurBinaire c = cbBleu;
         AM.Write(&c, {ofParNom}, TypeInfo<TypeCouleurBinaire>());
       },
       "06 00 00 00 63 62 42 6C 65 75"},
      {"set of ten values",
       [](auto& AM) {
         // One bit for each ordinal, lowest first: db0 is bit 0 of the first byte (01), db9 is bit
         // 1 of the second (02).
         Dix d{db0, db9};
         AM.Write(&d, {}, TypeInfo<Dix>());
       },
       "01 02"},
      {"set of 10 to 20",
       [](auto& AM) {
         // Storage starts at a multiple of eight, not at the minimum: the first byte covers 8 to
         // 15 and the second 16 to 23. So vb10 is bit 2 (04) and vb20 is bit 4 (10).
         DixAVingt d{vb10, vb20};
         AM.Write(&d, {}, TypeInfo<DixAVingt>());
       },
       "04 10"},
      {"set by names",
       [](auto& AM) {
         // A count of members, then their names in ordinal order: cbVert comes out before cbNoir
         // although it is given second.
         Couleurs c{cbNoir, cbVert};
         AM.Write(&c, {ofParNom}, TypeInfo<Couleurs>());
       },
       "02 00 00 00 06 00 00 00 63 62 56 65 72 74 06 00 00 00 63 62 4E 6F 69 72"},
      {"dynamic array",
       [](auto& AM) {
         // A four-byte count, then the elements at their own width, two bytes each here.
         std::vector<int16_t> v{1, -1};
         AM.Write(&v, {}, TypeInfo<std::vector<int16_t>>());
       },
       "02 00 00 00 01 00 FF FF"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Binaire b;
    c.ecrire(*b.f().GetMethodesParametrees());
    EXPECT_EQ(b.Octets(), test::Hex(c.octets));
  }
}

TEST_F(BinaryFormatter, ValuesThroughTheirDescriptorReadBack) {
  using Couleurs = KbSet<TypeCouleurBinaire, cbRouge, cbNoir>;
  using DixAVingt = KbSet<TypeVingtEtUnBinaire, vb10, vb20>;
  Binaire b;
  // One object serves for writing and, after the rewind, for reading: it works at the current
  // position of the stream behind b.
  TMethodesParametreesFormateur& m = *b.f().GetMethodesParametrees();
  // Holds an empty inner array and an array of one empty text, which must stay distinct after
  // reading.
  std::vector<std::vector<String>> tableaux{{u"a", u"é"}, {}, {u""}};
  Couleurs couleurs{cbRouge, cbJaune};
  DixAVingt ensemble{vb11, vb19};
  TypeCouleurBinaire couleur = cbNoir;
  // Above the largest signed 64-bit value, so passing through a signed integer with a range check
  // would fail.
  uint64_t grand = UINT64_MAX;
  for (TypeOptionsFormateur options : {TypeOptionsFormateur{}, TypeOptionsFormateur{ofParNom}}) {
    m.Write(&tableaux, options, TypeInfo<decltype(tableaux)>());
    m.Write(&couleurs, options, TypeInfo<Couleurs>());
    m.Write(&ensemble, options, TypeInfo<DixAVingt>());
    m.Write(&couleur, options, TypeInfo<TypeCouleurBinaire>());
    m.Write(&grand, options, TypeInfo<uint64_t>());
  }
  b.Rembobiner();
  // Must repeat the order and the options of the writing loop, as the stream describes neither.
  for (TypeOptionsFormateur options : {TypeOptionsFormateur{}, TypeOptionsFormateur{ofParNom}}) {
    // The targets start with content that is not in the source, so that a read which appends or
    // merges instead of replacing is caught.
    decltype(tableaux) tableauxLus{{u"reste"}};
    Couleurs couleursLues{cbNoir};
    DixAVingt ensembleLu;
    TypeCouleurBinaire couleurLue = cbRouge;
    uint64_t grandLu = 0;
    m.Read(&tableauxLus, options, TypeInfo<decltype(tableaux)>());
    m.Read(&couleursLues, options, TypeInfo<Couleurs>());
    m.Read(&ensembleLu, options, TypeInfo<DixAVingt>());
    m.Read(&couleurLue, options, TypeInfo<TypeCouleurBinaire>());
    m.Read(&grandLu, options, TypeInfo<uint64_t>());
    EXPECT_EQ(tableauxLus, tableaux);
    EXPECT_EQ(couleursLues, couleurs);
    EXPECT_EQ(ensembleLu, ensemble);
    EXPECT_EQ(couleurLue, couleur);
    EXPECT_EQ(grandLu, grand);
  }
  EXPECT_EQ(b.flux.Position(), b.flux.Size());
}

// Written or read strictly, a value outside its type is an error. With ofTolerant, an enumeration
// falls back to its first value and a set loses the bits outside its range.
TEST_F(BinaryFormatter, OutOfRangeValuesFailUnlessReadTolerantly) {
  using DixAVingt = KbSet<TypeVingtEtUnBinaire, vb10, vb20>;
  Binaire ecriture;
  TMethodesParametreesFormateur& m = *ecriture.f().GetMethodesParametrees();
  auto hors = static_cast<TypeCouleurBinaire>(7);
  test::AttendreException<ERangeError>([&] { m.Write(&hors, {}, TypeInfo<TypeCouleurBinaire>()); },
                                       RS_ErreurEcritureFlux);
  DixAVingt ensemble;
  // Sets the bit directly in storage: the first byte begins at ordinal 8, though the set begins at
  // 10.
  ensemble.Octets()[0] = 0x01;  // value 8, below the minimum
  test::AttendreException<ERangeError>([&] { m.Write(&ensemble, {}, TypeInfo<DixAVingt>()); }, RS_ErreurEcritureFlux);
  EXPECT_TRUE(ecriture.Octets().empty()) << "nothing written";

  // Ordinal 7 of a type of five values; the set's bits for 8 and 21.
  const TBytes octets = test::Hex("07 00 00 00 01 20");
  {
    // Without the option both values are refused, and as range errors rather than read errors,
    // since the bytes themselves are all there.
    Binaire b(octets);
    TypeCouleurBinaire couleur = cbVert;
    test::AttendreException<ERangeError>(
        [&] { b.f().GetMethodesParametrees()->Read(&couleur, {}, TypeInfo<TypeCouleurBinaire>()); },
        RS_ErreurLectureFlux);
    test::AttendreException<ERangeError>(
        [&] { b.f().GetMethodesParametrees()->Read(&ensemble, {}, TypeInfo<DixAVingt>()); }, RS_ErreurLectureFlux);
  }
  Binaire b(octets);
  TypeCouleurBinaire couleur = cbVert;
  // The variable starts at cbVert, so cbRouge can come only from the read and not from a value
  // left untouched.
  b.f().GetMethodesParametrees()->Read(&couleur, {ofTolerant}, TypeInfo<TypeCouleurBinaire>());
  EXPECT_EQ(couleur, cbRouge) << "the first value";
  // Starts at byte 4, after the ordinal. In 01 20 the bits stand for 8 and for 16 + 5 = 21, both
  // outside 10 to 20, so the set ends up empty.
  b.f().GetMethodesParametrees()->Read(&ensemble, {ofTolerant}, TypeInfo<DixAVingt>());
  EXPECT_TRUE(ensemble.EstVide()) << "bits outside the range cleared";
}

// Each refusal must name the direction and the kind, which is why the expected text is built from
// genre.
TEST_F(BinaryFormatter, KindsWithoutEncodingAreRefusedNotLost) {
  // Descriptors filled in by hand: both have the kind tkFloat, which is accepted for other float
  // types, so the refusal has to depend on FloatType.
  static const TTypeInfo etendu{.Kind = tkFloat, .Nom = u"Extended", .Taille = 10, .FloatType = ftExtended};
  static const TTypeInfo monnaie{.Kind = tkFloat, .Nom = u"Currency", .Taille = 8, .FloatType = ftCurr};
  TypeFicheBinaire fiche{1};
  TNoeudBinaire* objet = nullptr;
  char16_t caractere = u'a';
  // Backs both hand-made descriptors, the larger of which declares 10 bytes.
  uint8_t tampon[16] = {};
  struct Cas {
    const void* valeur;
    PTypeInfo type;
    StringView genre;
  };
  const Cas cas[] = {{tampon, &etendu, u"tkFloat"},       {tampon, &monnaie, u"tkFloat"},
                     {&fiche, TypeInfo<TypeFicheBinaire>(), u"tkRecord"},
                     {&objet, TypeInfo<TNoeudBinaire*>(), u"tkClass"}, {&caractere, TypeInfo<char16_t>(), u"tkWChar"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.genre));
    Binaire b;
    test::AttendreException<Exception>(
        [&] { b.f().GetMethodesParametrees()->Write(c.valeur, {}, c.type); },
        u"TBinaryFormatter.Write () ne sait pas écrire une donnée de type " + String(c.genre));
    // The stream is empty at this point, so this message rather than a read error shows that the
    // kind is checked before any byte is asked for. The cast is legal because the objects pointed
    // to are not const.
    test::AttendreException<Exception>(
        [&] { b.f().GetMethodesParametrees()->Read(const_cast<void*>(c.valeur), {}, c.type); },
        u"TBinaryFormatter.Read () ne sait pas lire une donnée de type " + String(c.genre));
    EXPECT_TRUE(b.Octets().empty());
  }
}

// Counts have a fixed width, so a larger size must be refused instead of being truncated into a
// wrong count.
TEST_F(BinaryFormatter, SizesBeyondTheEncodingAreRefusedBeforeWriting) {
  Binaire b;
  // Never read: the size is refused first.
  const std::span<const uint8_t> enorme(reinterpret_cast<const uint8_t*>(&b), size_t{0x80000000});
  test::AttendreException<Exception>([&] { b.f().WriteBytes(enorme); },
                                     u"Les éléments de plus de 2 Go ne sont pas gérés.");

  class TFluxGeant : public TFluxEspion {
  public:
    TFluxGeant() : TFluxEspion({}) {}
    // Five GiB exceeds an unsigned 32-bit count. Only the size is claimed; the stream holds no
    // bytes. The shift is done on 64 bits because it would overflow an int.
    int64_t Size() override { return int64_t{5} << 30; }
  } geant;
  test::AttendreException<Exception>([&] { b.f().EcrireFlux(geant); },
                                     u"Les éléments de plus de 4 Go ne sont pas gérés.");
  EXPECT_TRUE(b.Octets().empty());
}

// Covers a memory stream, another stream and an empty one, in both directions.
TEST_F(BinaryFormatter, EmbeddedStreamsTravelAsACardinalCountThenTheirBytes) {
  // Three pieces of 1 MiB and 17 bytes more, so the copy has to loop and finish with a partial
  // piece. The size 3145745 is 0x300011, hence the count 11 00 30 00.
  TBytes contenu(3 * (1 << 20) + 17);
  for (size_t i = 0; i < contenu.size(); ++i) contenu[i] = static_cast<uint8_t>(i * 7);
  TBytesStream source(contenu);
  // The whole content is expected below, so EcrireFlux must start from the beginning and not from
  // this position.
  source.SetPosition(5);
  TFluxEspion autreSource(contenu);
  TBytesStream vide;

  Binaire b;
  b.f().EcrireFlux(source);
  EXPECT_EQ(source.Position(), source.Size());
  b.f().EcrireFlux(autreSource);
  b.f().EcrireFlux(vide);
  const TBytes octets = b.Octets();
  // Three counts of four bytes and the content twice; the empty stream adds its count alone.
  ASSERT_EQ(octets.size(), 3 * 4 + 2 * contenu.size());
  EXPECT_EQ(TBytes(octets.begin(), octets.begin() + 4), test::Hex("11 00 30 00"));
  EXPECT_EQ(TBytes(octets.end() - 4, octets.end()), test::Hex("00 00 00 00"));
  EXPECT_LE(autreSource.FPlusGrandeLecture, 1 << 20) << "copied in pieces of 1 MiB";

  b.Rembobiner();
  TBytesStream copie;
  // Eight bytes for seven characters, as ê takes two in UTF-8. LireFlux must add the content after
  // them, at the current position, which is why the comparison skips 8.
  copie.WriteBuffer("en-tête", 8);
  b.f().LireFlux(copie);
  TFluxEspion autreCopie({});
  b.f().LireFlux(autreCopie);
  TBytesStream copieVide;
  b.f().LireFlux(copieVide);
  const TBytes copiees = copie.Bytes();
  EXPECT_EQ(TBytes(copiees.begin() + 8, copiees.end()), contenu);
  // LireFlux leaves the position after the copied bytes.
  autreCopie.SetPosition(0);
  TBytes relu(contenu.size());
  autreCopie.ReadBuffer(relu.data(), static_cast<int64_t>(relu.size()));
  EXPECT_EQ(relu, contenu);
  EXPECT_EQ(copieVide.Size(), 0);
  EXPECT_EQ(b.flux.Position(), b.flux.Size());
}

// The bytes are laid out as the text ABD at 0, the text ABC at 7, the integer 7 at 14 and the
// integer 0 at 18, for 22 in all. A failed test must restore the position, so that several can be
// tried in turn on the same bytes.
TEST_F(BinaryFormatter, TestsConsumeOnAMatchAndRewindOtherwise) {
  Binaire b(test::Hex("03 00 00 00 41 42 44 03 00 00 00 41 42 43 07 00 00 00 00 00 00 00"));
  // The counts are equal and only the last letter differs, so the rewind has to cover the count as
  // well as the text.
  EXPECT_FALSE(b.f().TesterChaine(u"ABC"));
  EXPECT_EQ(b.flux.Position(), 0);
  EXPECT_FALSE(b.f().TesterEntier(4));
  EXPECT_EQ(b.flux.Position(), 0);
  // An integer test looks at four bytes whatever they mean: here it takes the count of the text
  // ABD.
  EXPECT_TRUE(b.f().TesterEntier(3));
  EXPECT_EQ(b.flux.Position(), 4);
  // Skips the three letters left behind by that match.
  b.flux.SetPosition(7);
  EXPECT_FALSE(b.f().TesterOctets(TBytes{0x41, 0x42, 0x43, 0x44}));
  EXPECT_TRUE(b.f().TesterChaine(u"ABC"));
  EXPECT_EQ(b.flux.Position(), 14);
  EXPECT_FALSE(b.f().TesterOctets(TBytes(7)));  // the count matches, the bytes run short
  EXPECT_EQ(b.flux.Position(), 14);
  EXPECT_TRUE(b.f().TesterEntier(7));
  // An empty array matches a count of zero, so the last four bytes are consumed.
  EXPECT_TRUE(b.f().TesterOctets(TBytes{}));
  EXPECT_EQ(b.flux.Position(), b.flux.Size());
  // With nothing left the answer is false, not an exception.
  EXPECT_FALSE(b.f().TesterEntier(0)) << "at the end";
}

TEST_F(BinaryFormatter, StringsFollowTheFormattersEncoding) {
  {
    // UTF-8: short and long plain ASCII texts, and texts that are not.
    Binaire u;
    const String longue(300, u'x');
    // Includes both sides of the ASCII limit, 7F and 80, and a long text whose single accented
    // letter comes last, so a check of the beginning alone would miss it.
    const std::vector<String> textes{u"", u"abc", longue, u"ab\u007F", u"\u0080", u"Élève", longue + u"é"};
    for (const String& t : textes) u.f().WriteString(t);
    const TBytes octets = u.Octets();
    EXPECT_EQ(TBytes(octets.begin(), octets.begin() + 11), test::Hex("00 00 00 00 03 00 00 00 61 62 63"));
    u.Rembobiner();
    for (const String& t : textes) EXPECT_EQ(u.f().ReadString(), t);
  }
  Binaire b;
  // Replaces the encoding on an existing formatter. Both characters then take one byte, giving a
  // count of 2 where UTF-8 would give 5.
  b.f().SetEncodage(&TEncoding::ANSI());
  b.f().WriteString(u"é€");
  EXPECT_EQ(b.Octets(), test::Hex("02 00 00 00 E9 80"));
  b.Rembobiner();
  // The expected text must be encoded in the same way before the comparison.
  EXPECT_TRUE(b.f().TesterChaine(u"é€"));
  b.Rembobiner();
  EXPECT_EQ(b.f().ReadString(), u"é€");
}

}  // namespace
}  // namespace orv

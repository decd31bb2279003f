/*
 * Checks the run-time type descriptions against what the compiler knows of the same types. The
 * enumerations and records below are described by macros at namespace scope, and the tests fetch
 * each description with TypeInfo<T>(). From there they look up names and values, write and read
 * ordinals in raw memory, and compare record fields with sizeof and offsetof. Types are compared
 * by descriptor address, so the tests rely on one descriptor per type.
 */
#include "foundation/object/TypeInfo.h"

#include <gtest/gtest.h>

#include "foundation/object/KbSet.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv {

// ecBleu follows a line break in the macro's list, yet its name must read back as "ecBleu" with no
// space around it.
ORV_ENUMERATION(TypeEssaiCouleur, uint8_t, ecRouge, ecVert,
                ecBleu);
ORV_ENUMERATION(TypeEssaiLarge, uint16_t, elA, elB);

struct TypeEssaiAdresse {
  String Ville;
  int32_t Numero;
};
ORV_ENREGISTREMENT(TypeEssaiAdresse, Ville, Numero);

// The fields mix sizes and alignments so that offsets cannot pass as a running sum of sizes. Actif
// and Couleur take one byte each, but Adresse holds an int32_t and so starts after padding, not at
// offset 2.
struct TypeEssaiFiche {
  bool Actif;
  TypeEssaiCouleur Couleur;
  TypeEssaiAdresse Adresse;
  int16_t Notes[3];
  KbSet<TypeEssaiCouleur, ecVert, ecBleu> Couleurs;
  double Moyenne;
  Guid Identifiant;
  TBytes Donnees;
  Ref<IAvecConteneur> Lien;
  TObjetInterfacable* Proprietaire;
};
// The description keeps this order, and the record test compares by index: a field added here
// needs its row at the same place in attendus.
ORV_ENREGISTREMENT(TypeEssaiFiche, Actif, Couleur, Adresse, Notes, Couleurs, Moyenne, Identifiant,
                   Donnees, Lien, Proprietaire);

namespace {

TEST(TypeInfo, EnumerationsCarryNamesBoundsAndStorage) {
  PTypeInfo info = TypeInfo<TypeEssaiCouleur>();
  EXPECT_EQ(info->Kind, tkEnumeration);
  EXPECT_EQ(info->Nom, u"TypeEssaiCouleur");
  EXPECT_EQ(info->Taille, 1);
  EXPECT_EQ(info->OrdType, otUByte);
  EXPECT_EQ(info->Min, 0);
  EXPECT_EQ(info->Max, 2);
  EXPECT_EQ(GetEnumName(info, ecBleu), u"ecBleu");
  // 3 lies past Max (2), so the number itself comes back as text.
  EXPECT_EQ(GetEnumName(info, 3), u"3");
  // Names are matched without regard to case; an unknown name gives -1, which is no value of this
  // enumeration.
  EXPECT_EQ(GetEnumValue(info, u"ECVERT"), ecVert);
  EXPECT_EQ(GetEnumValue(info, u"ecJaune"), -1);
  EXPECT_EQ(TypeInfo<TypeEssaiLarge>()->OrdType, otUWord);
  EXPECT_EQ(TypeInfo<TypeEssaiLarge>()->Taille, 2);

  PTypeInfo booleen = TypeInfo<bool>();
  EXPECT_EQ(booleen->Kind, tkEnumeration);
  EXPECT_EQ(GetEnumName(booleen, 1), u"True");
  EXPECT_EQ(GetEnumValue(booleen, u"false"), 0);
  EXPECT_EQ(NomGenreType(tkRecord), u"tkRecord");
  EXPECT_EQ(NomGenreType(tkInteger), u"tkInteger");
}

TEST(TypeInfo, OrdinalsAreReadAndWrittenWithTheirStorageWidth) {
  struct Cas {
    PTypeInfo type;
    // The values expose a wrong width or sign: read as signed, 250 would come back as -6 and 65000
    // as -536, while -(1LL << 40) cut to 32 bits would become 0.
    int64_t valeur;
  } cas[] = {
      {TypeInfo<int8_t>(), -5},         {TypeInfo<uint8_t>(), 250},
      {TypeInfo<int16_t>(), -30000},    {TypeInfo<uint16_t>(), 65000},
      {TypeInfo<int32_t>(), -7},        {TypeInfo<uint32_t>(), 4000000000},
      {TypeInfo<int64_t>(), -(1LL << 40)}, {TypeInfo<TypeEssaiLarge>(), elB},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.type->Nom));
    // The widest value takes 8 bytes, which leaves room for a guard byte after it. For a uint16_t,
    // bytes 0 and 1 are written and byte 2 must still hold 0xEE.
    uint8_t memoire[10];
    std::fill(std::begin(memoire), std::end(memoire), uint8_t{0xEE});
    EcrireOrdinal(c.type, memoire, c.valeur);
    EXPECT_EQ(LireOrdinal(c.type, memoire), c.valeur);
    EXPECT_EQ(memoire[c.type->Taille], 0xEE) << "written past the value";
  }
  EXPECT_EQ(TypeInfo<uint64_t>()->Min, 0) << "unsigned 64 bits are told by a minimum of 0";
  EXPECT_NE(TypeInfo<int64_t>()->Min, 0);
}

TEST(TypeInfo, RecordsListTheirFieldsWithTypesAndOffsetsInOrder) {
  PTypeInfo info = TypeInfo<TypeEssaiFiche>();
  EXPECT_EQ(info->Kind, tkRecord);
  EXPECT_EQ(info->Nom, u"TypeEssaiFiche");
  EXPECT_EQ(info->Taille, static_cast<int32_t>(sizeof(TypeEssaiFiche)));
  struct Attendu {
    const char16_t* nom;
    PTypeInfo type;
    size_t offset;
  } attendus[] = {
      {u"Actif", TypeInfo<bool>(), offsetof(TypeEssaiFiche, Actif)},
      {u"Couleur", TypeInfo<TypeEssaiCouleur>(), offsetof(TypeEssaiFiche, Couleur)},
      {u"Adresse", TypeInfo<TypeEssaiAdresse>(), offsetof(TypeEssaiFiche, Adresse)},
      {u"Notes", TypeInfo<int16_t[3]>(), offsetof(TypeEssaiFiche, Notes)},
      {u"Couleurs", TypeInfo<KbSet<TypeEssaiCouleur, ecVert, ecBleu>>(), offsetof(TypeEssaiFiche, Couleurs)},
      {u"Moyenne", TypeInfo<double>(), offsetof(TypeEssaiFiche, Moyenne)},
      {u"Identifiant", TypeInfo<Guid>(), offsetof(TypeEssaiFiche, Identifiant)},
      {u"Donnees", TypeInfo<TBytes>(), offsetof(TypeEssaiFiche, Donnees)},
      {u"Lien", TypeInfo<Ref<IAvecConteneur>>(), offsetof(TypeEssaiFiche, Lien)},
      {u"Proprietaire", TypeInfo<TObjetInterfacable*>(), offsetof(TypeEssaiFiche, Proprietaire)},
  };
  // Stops the test on a different count, since the loop below would otherwise index past the end
  // of Champs.
  ASSERT_EQ(info->Champs.size(), std::size(attendus));
  for (size_t i = 0; i < std::size(attendus); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(info->Champs[i].Nom, attendus[i].nom);
    EXPECT_EQ(info->Champs[i].Type, attendus[i].type);
    EXPECT_EQ(info->Champs[i].Offset, static_cast<int32_t>(attendus[i].offset));
  }

  PTypeInfo adresse = TypeInfo<TypeEssaiAdresse>();
  ASSERT_EQ(adresse->Champs.size(), 2u);
  EXPECT_EQ(adresse->Champs[0].Type->Kind, tkUString);
  EXPECT_EQ(adresse->Champs[1].Type->Nom, u"Integer");

  PTypeInfo notes = TypeInfo<int16_t[3]>();
  EXPECT_EQ(notes->Kind, tkArray);
  EXPECT_EQ(notes->NombreElements, 3);
  // Three elements of 2 bytes each.
  EXPECT_EQ(notes->Taille, 6);
  EXPECT_EQ(notes->Element, TypeInfo<int16_t>());
  EXPECT_EQ(TypeInfo<TBytes>()->Nom, u"TBytes");
  EXPECT_EQ(TypeInfo<TBytes>()->Element, TypeInfo<uint8_t>());
  EXPECT_EQ(*TypeInfo<Ref<IAvecConteneur>>()->IID, IAvecConteneur::IID);
  EXPECT_EQ(TypeInfo<TObjetInterfacable*>()->Classe, TObjetInterfacable::StaticClassType());

  PTypeInfo guid = TypeInfo<Guid>();
  EXPECT_EQ(guid->Nom, u"TGUID");
  EXPECT_EQ(guid->Taille, 16);
  ASSERT_EQ(guid->Champs.size(), 4u);
  // With a size of 16, an offset of 8 leaves the last 8 bytes to the fourth field.
  EXPECT_EQ(guid->Champs[3].Offset, 8);
}

}  // namespace
}  // namespace orv

/*
 * Checks the behaviour that formatters share, through a text formatter whose output can be read as
 * lines and a binary one whose stream is rewound and read back. Typed values go through the
 * parameterised methods, which pick the form from the type information. Objects are written as
 * their meta-information name followed by their content, and reading uses that name to find an
 * instanciator. The tests read records in the order they were written, so a refused read must
 * leave the stream at the next one.
 */
#include "foundation/serialisation/Formateur.h"

#include <gtest/gtest.h>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/ExceptionSerialisable.h"
#include "foundation/serialisation/FormateurTexte.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "foundation/serialisation/tests/FormateursEssai.h"
#include "tests/support/AttendreException.h"

namespace orv {

ORV_ENUMERATION(TypeJourFormateur, uint8_t, jfLundi, jfMardi, jfMercredi, jfJeudi, jfVendredi);

struct TypeFicheFormateur {
  int32_t Numero;
};
ORV_ENREGISTREMENT(TypeFicheFormateur, Numero);

namespace {

// The inherited part is written and read before FValeur; both methods must keep the same order.
class TAvecEntierFormateur : public TObjetSerialisable {
  ORV_CLASSE(TAvecEntierFormateur, TObjetSerialisable)
public:
  using TObjetSerialisable::TObjetSerialisable;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    TObjetSerialisable::Serialiser(AFormateur, AFormat);
    AFormateur.WriteLongInt(FValeur);
  }
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    TObjetSerialisable::Deserialiser(AFormateur, AFormat);
    FValeur = AFormateur.ReadLongInt();
  }
  int32_t FValeur = 0;
};

// Known to the registry, but with no instanciator hung on it.
class TSansInstanciateurFormateur : public TObjetInterfacable, public IAvecMetaInfoClasse {
  ORV_CLASSE(TSansInstanciateurFormateur, TObjetInterfacable, IAvecMetaInfoClasse)
public:
  using TObjetInterfacable::TObjetInterfacable;
  Ref<IMetaInfoClasse> GetMetaInfoClasse() override { return TSingletonMetaInfo::GetMetaInfoClasse(ClassType()); }
};

// Has IInterface but no IAvecMetaInfoClasse, so the formatter has no name to write for it.
class TSansMetaInfoFormateur : public TObjetInterfacable {
  ORV_CLASSE(TSansMetaInfoFormateur, TObjetInterfacable)
public:
  using TObjetInterfacable::TObjetInterfacable;
};

TEST(Formateur, TheBaseWritesEnumerationsSetsAndBooleansByName) {
  using Jours = KbSet<TypeJourFormateur, jfLundi, jfVendredi>;
  Texte t;
  TMethodesParametreesFormateur& m = *t.f().GetMethodesParametrees();
  bool vrai = true;
  TypeJourFormateur jour = jfJeudi;
  // Given out of order on purpose: the set is written as its count, then its names in the order of
  // the enumeration, so 2, jfMardi, jfJeudi.
  Jours jours{jfJeudi, jfMardi};
  int16_t petit = -3;
  // The largest unsigned 64-bit value, which would come out as -1 if it passed through a signed
  // type.
  uint64_t grand = 18446744073709551615u;
  String texte = u"é";
  double reel = 0.25;
  m.Write(&vrai, {}, TypeInfo<bool>());
  m.Write(&jour, {}, TypeInfo<TypeJourFormateur>());
  m.Write(&jours, {}, TypeInfo<Jours>());
  m.Write(&petit, {}, TypeInfo<int16_t>());
  m.Write(&grand, {}, TypeInfo<uint64_t>());
  m.Write(&texte, {}, TypeInfo<String>());
  m.Write(&reel, {}, TypeInfo<double>());
  // WriteBoolean writes lower case, while the typed Write above gives the enumeration name True.
  t.f().WriteBoolean(false);
  EXPECT_EQ(t.Lignes(), "True\r\njfJeudi\r\n2\r\njfMardi\r\njfJeudi\r\n-3\r\n18446744073709551615\r\né\r\n0.25\r\nfalse\r\n");

  // The enumeration runs from 0 to 4, so 5 has no name to write and must raise.
  auto hors = static_cast<TypeJourFormateur>(5);
  test::AttendreException([&] { m.Write(&hors, {}, TypeInfo<TypeJourFormateur>()); },
                          u"Erreur d'écriture dans le flux");
  // Records and dynamic arrays have no generic form here; the message names the formatter's class
  // and the kind refused.
  TypeFicheFormateur fiche{};
  std::vector<int32_t> tableau{1};
  test::AttendreException([&] { m.Write(&fiche, {}, TypeInfo<TypeFicheFormateur>()); },
                          u"TFormateurTexte.Write () ne sait pas écrire une donnée de type tkRecord");
  test::AttendreException([&] { m.Write(&tableau, {}, TypeInfo<std::vector<int32_t>>()); },
                          u"TFormateurTexte.Write () ne sait pas écrire une donnée de type tkDynArray");
  test::AttendreException([&] { m.Read(&tableau, {}, TypeInfo<std::vector<int32_t>>()); },
                          u"TFormateurTexte.Read () ne sait pas lire une donnée de type tkDynArray");
}

TEST(Formateur, NamesReadBackToleratingUnknownOnesOnRequest) {
  using Jours = KbSet<TypeJourFormateur, jfLundi, jfVendredi>;
  Binaire b;
  // One name for each of the three single reads below: the first known, the other two unknown.
  for (StringView nom : {u"JFMERCREDI", u"Dimanche", u"Dimanche"}) b.f().WriteString(nom);
  // A set is its count, then its names. The count of 3 includes the unknown name, which has to be
  // consumed as well.
  b.f().WriteLongInt(3);
  for (StringView nom : {u"jfVendredi", u"Dimanche", u"jfLundi"}) b.f().WriteString(nom);
  b.flux.SetPosition(0);
  TMethodesParametreesFormateur& m = *b.f().GetMethodesParametrees();
  TypeJourFormateur jour = jfMardi;
  m.Read(&jour, {ofParNom}, TypeInfo<TypeJourFormateur>());
  EXPECT_EQ(jour, jfMercredi) << "names compare without case";
  // The failed read has still consumed its name, so the tolerant read below gets the second
  // Dimanche.
  test::AttendreException([&] { m.Read(&jour, {ofParNom}, TypeInfo<TypeJourFormateur>()); },
                          u"Erreur de lecture du flux");
  m.Read(&jour, {ofParNom, ofTolerant}, TypeInfo<TypeJourFormateur>());
  // With ofTolerant an unknown name gives the first value of the enumeration and does not leave
  // the previous jfMercredi in place.
  EXPECT_EQ(jour, jfLundi);
  // Starts with a day missing from the stream, to show that reading replaces the set instead of
  // adding to it. The unknown name is dropped, leaving two days out of three.
  Jours jours{jfMardi};
  m.Read(&jours, {ofParNom, ofTolerant}, TypeInfo<Jours>());
  EXPECT_EQ(jours, (Jours{jfLundi, jfVendredi}));
}

TEST(Formateur, ObjectsAreFramedByTheirNameAndNeedTheirInterfaces) {
  DeclarerClasseSerialisable<TAvecEntierFormateur>();
  TAvecEntierFormateur objet(false);
  objet.FValeur = 7;
  Texte t;
  t.f().EcrireObjet(&objet, TFSTout::Classe());
  // A nil object is a record too: its name is NIL and no content follows.
  t.f().EcrireObjet(nullptr, TFSTout::Classe());
  EXPECT_EQ(t.Lignes(), "Objet\r\n  NomMetaInfo\r\n    TAVECENTIERFORMATEUR\r\n  7\r\nObjet\r\n  NomMetaInfo\r\n    NIL\r\n");

  Binaire b;
  TObject simple;
  test::AttendreException([&] { b.f().EcrireObjet(&simple, TFSTout::Classe()); },
                          u"La classe TObject n'implémente pas IInterface");
  TSansMetaInfoFormateur sansMetaInfo(false);
  test::AttendreException([&] { b.f().EcrireObjet(&sansMetaInfo, TFSTout::Classe()); },
                          u"L'interface ne supporte pas IAvecMetaInfoClasse");

  // A class known without instanciator, and a kind that is no class.
  TSansInstanciateurFormateur sansInstanciateur(false);
  // Writing needs just the name; the lack of an instanciator matters when reading. No content
  // follows, as the class does not list IFSTout.
  b.f().EcrireObjet(&sansInstanciateur, TFSTout::Classe());
  // Registers a name that belongs to no class. It is written twice below, once for LireObjet and
  // once for ReadClass, as each of them consumes it before raising.
  TSingletonMetaInfo::GetMetaInfo(Guid::Litteral("{5E0B1A52-7C3D-4E8F-9A61-2B4C6D8E0F13}"), u"GENREFORMATEUR");
  b.f().WriteString(u"GENREFORMATEUR");
  b.f().WriteString(u"GENREFORMATEUR");
  b.flux.SetPosition(0);
  test::AttendreException([&] { b.f().LireObjet(TFSTout::Classe(), nullptr); },
                          u"Pas d'instanciateur pour les méta-informations de nom TSANSINSTANCIATEURFORMATEUR");
  test::AttendreException([&] { b.f().LireObjet(TFSTout::Classe(), nullptr); },
                          u"Pas d'instanciateur pour les méta-informations de nom GENREFORMATEUR");
  test::AttendreException([&] { b.f().ReadClass(); }, u"Le type GENREFORMATEUR n'est pas une classe");
}

TEST(Formateur, AnInterfaceReadFreesItselfAndIsNeverAnException) {
  DeclarerClasseSerialisable<TAvecEntierFormateur>();
  TAvecEntierFormateur objet(false);
  objet.FValeur = -4;
  EExceptionSerialisable exception(u"x");
  Binaire b;
  b.f().EcrireInterface(objet.CommeIInterface(), TFSTout::Classe());
  // Written as an object, then read as an interface, to reach the refusal below.
  b.f().EcrireObjet(&exception, TFSTout::Classe());
  b.flux.SetPosition(0);
  Ref<IInterface> lu = b.f().LireInterface(TFSTout::Classe());
  auto* relu = dynamic_cast<TAvecEntierFormateur*>(lu.get());
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->FValeur, -4);
  // A higher count would mean that a reference taken while creating or reading the object was not
  // given back, and the object would never be freed.
  EXPECT_EQ(relu->RefCount(), 1) << "only the returned reference holds it";
  // An exception cannot live on references alone: refused before it is made.
  test::AttendreException([&] { b.f().LireInterface(TFSTout::Classe()); }, SInvalidCast);
}

TEST(Formateur, ArraysOfIntegersAndClassReferencesRoundTrip) {
  Binaire b;
  const std::vector<int32_t> entiers{-1, 0, 2147483647};
  const std::vector<uint32_t> cardinaux{4294967295u};
  b.f().EcrireTableauInteger(entiers);
  b.f().EcrireTableauCardinal(cardinaux);
  // An empty array still leaves a record, so the class reference behind it is read from the right
  // place.
  b.f().EcrireTableauCardinal({});
  b.f().WriteClass(TAvecEntierFormateur::StaticClassType());
  b.flux.SetPosition(0);
  EXPECT_EQ(b.f().LireTableauInteger(), entiers);
  EXPECT_EQ(b.f().LireTableauCardinal(), cardinaux);
  EXPECT_TRUE(b.f().LireTableauCardinal().empty());
  EXPECT_EQ(b.f().ReadClass(), TAvecEntierFormateur::StaticClassType());
  // Nothing may be left over: each read takes exactly what its write produced.
  EXPECT_EQ(b.flux.Position(), b.flux.Size());
}

TEST(Formateur, AFormatterOwnsItsStreamWhenToldOrWhenItMadeIt) {
  // Without a stream the formatter makes its own and has to free it, even though the last argument
  // is false.
  auto sansFlux = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), nullptr, false);
  sansFlux->WriteLongInt(1);
  EXPECT_EQ(sansFlux->GetFlux()->Size(), 4);
  // Here true hands the stream over, so the test keeps no pointer to it and must not delete it.
  auto confie = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), new TBytesStream(), true);
  confie->WriteLongInt(1);  // freed with the formatter (checked under ASan)
  Ref<IContexteSerialisation> contexte = Creer<TContexteSerialisation>(nullptr);
  confie->SetContexteSerialisation(contexte);
  EXPECT_EQ(confie->GetContexteSerialisation(), contexte);
  confie->ReserverCapacite(1000);
  // The reserve comes on top of what is already written: 4 bytes for the integer plus 1000.
  EXPECT_GE(static_cast<TMemoryStream*>(confie->GetFlux())->Capacity(), 1004);
}

}  // namespace
}  // namespace orv

/*
 * Checks the byte form of parameter values and the life of the values themselves. Two helpers
 * follow the path of a call: the serialiser creates a container, the value is copied in or read
 * from the stream, and the container is released by the serialiser that made it. The tests go
 * through arrays, raw values, records, interfaces and objects, including lengths that the stream
 * cannot satisfy. The last one writes the serialisers themselves and reads them back, as happens
 * when a description is exchanged.
 */
#include "foundation/serialisation/SerialisateurParametre.h"
#include "foundation/serialisation/SerialisateurParametreRecord.h"
#include "foundation/serialisation/SerialisateurParametreSimple.h"
#include "foundation/serialisation/SerialisateurParametreTableau.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/tests/BoucleServices.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using namespace essai;

// Puts a fixed array, a dynamic one, a GUID, a set and an array of records in one record.
struct TypeComposeEssai {
  std::array<String, 2> Noms;
  std::vector<int32_t> Valeurs;
  Guid Identifiant;
  TypeCouleursEssai Couleurs;
  std::vector<TypeLigneEssai> Lignes;
};
// The fields are written in the order given here, which the byte offsets in the round-trip test
// rely on.
ORV_ENREGISTREMENT(TypeComposeEssai, Noms, Valeurs, Identifiant, Couleurs, Lignes);

template <class T>
Ref<ISerialisateurParametre> Pour() {
  return SerialisateurDuType(TypeInfo<T>());
}

// A value written through a container, as a call writes it.
TBytes EcrireSerialisateurParametre(ISerialisateurParametre& ASerialisateur, const void* AValeur, bool AEnPlace = false) {
  TBytesStream flux;
  auto formateur = Formateur(flux);
  TConteneurParametre* conteneur = ASerialisateur.CreerConteneur(u"Valeur");
  // The last argument says whether an object being replaced is to be freed; the container is new,
  // so there is none.
  ASerialisateur.CopierValeur(AValeur, conteneur->AdresseValeur(), false);
  ASerialisateur.EcrireValeur(*conteneur, static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe(), AEnPlace);
  // The caller still owns any object the value points to, so the container goes without freeing
  // it.
  ASerialisateur.LibererConteneur(conteneur, false);
  return flux.Bytes();
}

// Reads a value through a container and copies it to AValeur, which must already hold a valid
// value of the type because it is replaced. It also checks that the stream was read to its end.
void LireSerialisateurParametre(ISerialisateurParametre& ASerialisateur, const TBytes& AOctets, void* AValeur) {
  TBytesStream flux(AOctets);
  auto formateur = Formateur(flux);
  TConteneurParametre* conteneur = ASerialisateur.CreerConteneur(u"Valeur");
  try {
    ASerialisateur.LireValeur(*conteneur, static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe(), false);
  } catch (...) {
    // Nothing has been handed to the caller yet, so whatever was read before the failure is freed
    // with the container.
    ASerialisateur.LibererConteneur(conteneur, true);
    throw;
  }
  EXPECT_EQ(flux.Position(), flux.Size());
  ASerialisateur.CopierValeur(conteneur->AdresseValeur(), AValeur, false);
  // AValeur now refers to any object that was read, so here the container must not free it.
  ASerialisateur.LibererConteneur(conteneur, false);
}

TEST(SerialisateurParametre, EmptyArraysHaveTheirOwnCounts) {
  Ref<ISerialisateurParametre> dynamique = Pour<std::vector<int32_t>>();
  std::vector<int32_t> vide;
  // A dynamic array starts with its number of elements, so an empty one is a zero count.
  EXPECT_EQ(EcrireSerialisateurParametre(*dynamique, &vide), (TBytes{0, 0, 0, 0}));
  std::vector<int32_t> lu{1, 2};
  LireSerialisateurParametre(*dynamique, {0, 0, 0, 0}, &lu);
  EXPECT_TRUE(lu.empty());

  Ref<ISerialisateurParametre> ouvert = SerialisateurTableauOuvert(TypeInfo<int32_t>());
  TypeTableauOuvert aucun;
  // An open array starts with the index of its last element, so an empty one is -1, written as
  // four 0xFF bytes.
  EXPECT_EQ(EcrireSerialisateurParametre(*ouvert, &aucun), (TBytes{0xFF, 0xFF, 0xFF, 0xFF}));
  TBytesStream flux(TBytes{0xFF, 0xFF, 0xFF, 0xFF});
  auto formateur = Formateur(flux);
  // Done by hand rather than with the helper, to look at the pointer and the index while the
  // container still holds them.
  TConteneurParametre* conteneur = ouvert->CreerConteneur(u"Valeur");
  ouvert->LireValeur(*conteneur, static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe(), false);
  const auto& relu = *static_cast<TypeTableauOuvert*>(conteneur->AdresseValeur());
  EXPECT_EQ(relu.PtrValeurs, nullptr);
  EXPECT_EQ(relu.TailleMoinsUn, -1);
  ouvert->LibererConteneur(conteneur, true);

  int32_t trois[] = {7, 8, 9};
  // The second member is the last index, 2 for three elements, and it is written as such before
  // the values.
  TypeTableauOuvert tableau{trois, 2};
  EXPECT_EQ(EcrireSerialisateurParametre(*ouvert, &tableau), (TBytes{2, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0}));
}

TEST(SerialisateurParametre, ARawValueOfThreeBytesTakesFourAndSendsThree) {
  Ref<ISerialisateurParametre> raw = Creer<TSerialisateurParametreRaw>(true, 3);
  EXPECT_EQ(raw->Taille(), 4);
  // The fourth byte belongs to the stored size only; 0xAA must not reach the stream.
  const uint8_t valeur[4] = {1, 2, 3, 0xAA};
  EXPECT_EQ(EcrireSerialisateurParametre(*raw, valeur), (TBytes{1, 2, 3}));
  uint8_t lu[4] = {9, 9, 9, 9};
  LireSerialisateurParametre(*raw, {4, 5, 6}, lu);
  // The last byte is 0, not 9: the container starts zeroed and the copy covers the four stored
  // bytes, not just the three that were read.
  EXPECT_EQ((std::array<uint8_t, 4>{lu[0], lu[1], lu[2], lu[3]}), (std::array<uint8_t, 4>{4, 5, 6, 0}));
  // Sizes up to 8 are rounded up to 1, 2, 4 or 8, with 0 taking one byte; 12 is beyond that and
  // stays as it is.
  for (auto [taille, stockee] : {std::pair{0, 1}, {1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {7, 8}, {8, 8}, {12, 12}})
    EXPECT_EQ(Creer<TSerialisateurParametreRaw>(true, taille)->Taille(), stockee) << taille;
}

TEST(SerialisateurParametre, RecordLayoutsAreAlignedOrPacked) {
  Ref<TSerialisateurParametreRecord> record = Creer<TSerialisateurParametreRecord>(true);
  record->AjouterChamps(2);
  record->Champ(0)->SetSerialisateur(Creer<TSerialisateurParametreRaw>(true, 1));
  record->Champ(1)->SetSerialisateur(Creer<TSerialisateurParametreRaw>(true, 4));
  record->CalculerDisposition();
  // The first field ends at 1, and the next one, aligned on 4, moves to 4. The record then ends at
  // 8.
  EXPECT_EQ(record->Champ(1)->Offset, 4);
  EXPECT_EQ(record->Taille(), 8);
  EXPECT_EQ(record->Alignement(), 4);
  record->Compacte = true;
  // Changing Compacte does not move anything by itself; the layout has to be computed again.
  // Packed, the second field follows at 1, the size is 1 + 4 = 5 and the alignment falls to 1.
  record->CalculerDisposition();
  EXPECT_EQ(record->Champ(1)->Offset, 1);
  EXPECT_EQ(record->Taille(), 5);
  EXPECT_EQ(record->Alignement(), 1);
}

TEST(SerialisateurParametre, ANilInterfaceIsTheNilMarkerOrNothingInPlace) {
  Ref<ISerialisateurParametre> interface = Pour<Ref<IValeurEssai>>();
  Ref<IValeurEssai> nil;
  // The marker takes the place of a class name: a length of 3, then "NIL".
  EXPECT_EQ(EcrireSerialisateurParametre(*interface, &nil), (TBytes{3, 0, 0, 0, 'N', 'I', 'L'}));
  EXPECT_TRUE(EcrireSerialisateurParametre(*interface, &nil, true).empty());
  Ref<IValeurEssai> lu = Creer<TValeurEssai>(true, u"ancien");
  LireSerialisateurParametre(*interface, {3, 0, 0, 0, 'N', 'I', 'L'}, &lu);
  EXPECT_FALSE(lu);

  // Needed before the read below, which finds the object's class by the name in the stream.
  DeclarerEssais();
  Ref<IValeurEssai> valeur = Creer<TValeurEssai>(true, u"é");
  // "é" is two bytes in UTF-8, and the length counts bytes, not characters.
  const TBytes contenu{2, 0, 0, 0, 0xC3, 0xA9};
  EXPECT_EQ(EcrireSerialisateurParametre(*interface, &valeur, true), contenu) << "in place: the content only";
  LireSerialisateurParametre(*interface, EcrireSerialisateurParametre(*interface, &valeur), &lu);
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->Texte(), u"é");
  // Reading makes a new object with the same content; it does not find the original again.
  EXPECT_NE(lu, valeur);
  // An object of a class that does not provide the interface reads as nil.
  Ref<ISerialisateurParametre> autre = Creer<TSerialisateurParametreInterface>(true, IServiceEssai::IID);
  Ref<IInterface> autreLu;
  LireSerialisateurParametre(*autre, EcrireSerialisateurParametre(*interface, &valeur), &autreLu);
  EXPECT_FALSE(autreLu);
}

TEST(SerialisateurParametre, AnnouncedLengthsBeyondTheStreamFailBeforeAnythingIsAllocated) {
  Ref<ISerialisateurParametre> dynamique = Pour<std::vector<String>>();
  std::vector<String> lu{u"ancien"};
  // 2^28 strings of 8 bytes announced in a stream of 8 bytes.
  test::AttendreException<EReadError>(
      [&] {
        LireSerialisateurParametre(*dynamique, {0, 0, 0, 0x10, 0, 0, 0, 0}, &lu);
      },
      u"Erreur de lecture du flux");
  test::AttendreException<EReadError>(
      [&] {
        // The same bytes that mean an empty open array are an invalid count for a dynamic one.
        LireSerialisateurParametre(*dynamique, {0xFF, 0xFF, 0xFF, 0xFF}, &lu);
      },
      u"Erreur de lecture du flux");
  Ref<ISerialisateurParametre> ouvert = SerialisateurTableauOuvert(TypeInfo<int64_t>());
  TypeTableauOuvert tableau;
  test::AttendreException<EReadError>(
      [&] {
        // The last index is -2 here; -1 is the lowest one accepted.
        LireSerialisateurParametre(*ouvert, {0xFE, 0xFF, 0xFF, 0xFF}, &tableau);
      },
      u"Erreur de lecture du flux");
  test::AttendreException<EReadError>(
      [&] {
        // A last index of 16777215 announces 16777216 values of 8 bytes, with nothing behind it in
        // the stream.
        LireSerialisateurParametre(*ouvert, {0xFF, 0xFF, 0xFF, 0x00}, &tableau);
      },
      u"Erreur de lecture du flux");
}

// Counts the destructions of its instances.
class TObjetCompte : public TObjetSerialisable {
  ORV_CLASSE(TObjetCompte, TObjetSerialisable)
public:
  // The counter is optional, so an instance can also be made without one and is then not counted.
  explicit TObjetCompte(bool AAutoLiberation, int* ADetruits = nullptr)
      : TObjetSerialisable(AAutoLiberation), FDetruits(ADetruits) {}
  ~TObjetCompte() override {
    if (FDetruits) ++*FDetruits;
  }

private:
  int* FDetruits;
};

TEST(SerialisateurParametre, ObjectsAreFreedOnlyWhenAskedTo) {
  Ref<ISerialisateurParametre> objet = Pour<TObjetCompte*>();
  int detruits = 0;
  // Released from its unique_ptr, because from here on the serialiser's calls decide when the
  // object is destroyed.
  auto* premier = CreerPossede<TObjetCompte>(false, &detruits).release();
  TObject* valeur = premier;
  // With false the pointer is cleared but the object stays alive, which is why premier can be put
  // back below.
  objet->FinaliserValeur(&valeur, false);
  EXPECT_EQ(valeur, nullptr);
  EXPECT_EQ(detruits, 0);
  valeur = premier;
  TObject* second = CreerPossede<TObjetCompte>(false, &detruits).release();
  // With true the object that the destination held is destroyed before being replaced: premier
  // goes and the count becomes 1.
  objet->CopierValeur(&second, &valeur, true);
  EXPECT_EQ(detruits, 1);
  EXPECT_EQ(valeur, second);
  objet->FinaliserValeur(&valeur, true);
  EXPECT_EQ(detruits, 2);
  EXPECT_EQ(valeur, nullptr);

  // An object read must be of the parameter's class, checked before it is made.
  DeclarerEssais();
  TValeurEssai autre(false, u"x");
  TObject* pointeur = &autre;
  TObject* lu = nullptr;
  // The bytes name the class TValeurEssai while the parameter expects a TObjetCompte.
  // DeclarerEssais was called first so that the failure comes from the mismatch and not from an
  // unknown class.
  EXPECT_THROW(LireSerialisateurParametre(*objet, EcrireSerialisateurParametre(*Pour<TValeurEssai*>(), &pointeur), &lu), EInvalidCast);
}

TEST(SerialisateurParametre, CompositeValuesRoundTripThroughTheirContainers) {
  Ref<ISerialisateurParametre> serialisateur = Pour<TypeComposeEssai>();
  TypeComposeEssai valeur{{u"un", u"deux"},
                          {1, -2, 3},
                          Guid::Litteral("{00112233-4455-6677-8899-AABBCCDDEEFF}"),
                          {ceRouge, ceBleu},
                          {{u"l1", 1, 0.5}, {u"l2", 2, 1.5}}};
  const TBytes octets = EcrireSerialisateurParametre(*serialisateur, &valeur);
  // Filled with other values and other lengths, so that a field left unread would be noticed.
  TypeComposeEssai lu{{u"x", u"y"}, {9}, {}, {}, {{u"z", 0, 0}}};
  LireSerialisateurParametre(*serialisateur, octets, &lu);
  EXPECT_EQ(lu.Noms, valeur.Noms);
  EXPECT_EQ(lu.Valeurs, valeur.Valeurs);
  EXPECT_EQ(lu.Identifiant, valeur.Identifiant);
  EXPECT_EQ(lu.Couleurs, valeur.Couleurs);
  ASSERT_EQ(lu.Lignes.size(), 2u);
  EXPECT_EQ(lu.Lignes[1].Nom, u"l2");
  EXPECT_EQ(lu.Lignes[1].Prix, 1.5);
  // The fixed array has no count; the set is its one byte; the GUID its 16 bytes.
  const TBytes debut{2, 0, 0, 0, 'u', 'n', 4, 0, 0, 0, 'd', 'e', 'u', 'x', 3, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_TRUE(std::equal(debut.begin(), debut.end(), octets.begin()));
  // debut covers 22 bytes, up to the first integer. Two more integers (8) and the GUID (16) put
  // the set at offset 46, where ceRouge and ceBleu are bits 0 and 2.
  EXPECT_EQ(octets[debut.size() + 8 + 16], 0b101);
}

// Every serialiser's settings in each form, read back: the same encoding and
// the same bytes when written again.
TEST(SerialisateurParametre, SettingsTravelInTheCompleteAndGenericForms) {
  // Each serialiser comes with the class name expected at the head of its written form.
  const std::pair<Ref<ISerialisateurParametre>, const char*> serialisateurs[] = {
      {Pour<String>(), "TSERIALISATEURPARAMETRESTRING"},
      {Pour<Ref<IValeurEssai>>(), "TSERIALISATEURPARAMETREINTERFACE"},
      {Pour<TValeurEssai*>(), "TSERIALISATEURPARAMETREOBJECT"},
      {Pour<Guid>(), "TSERIALISATEURPARAMETRERAW"},
      {Pour<float>(), "TSERIALISATEURPARAMETREFLOTTANT"},
      {Pour<TypeLigneEssai>(), "TSERIALISATEURPARAMETRERECORD"},
      {Pour<std::array<int16_t, 3>>(), "TSERIALISATEURPARAMETRETABLEAUTAILLEFIXE"},
      {Pour<std::vector<TypeLigneEssai>>(), "TSERIALISATEURPARAMETRETABLEAUDYNAMIQUE"},
      {SerialisateurTableauOuvert(TypeInfo<String>()), "TSERIALISATEURPARAMETRETABLEAUOUVERT"},
  };
  for (TypeClasseFormatSerialisation format : {TFSTout::Classe(), TFSSerialisationGeneriqueV1::Classe()})
    for (const auto& [serialisateur, nomClasse] : serialisateurs) {
      SCOPED_TRACE(nomClasse);
      TBytesStream flux;
      auto formateur = Formateur(flux);
      IBinaryFormatter& f = *formateur;
      f.EcrireInterface(serialisateur.get(), format);
      const TBytes octets = flux.Bytes();
      // The first four bytes are the length of the class name, so the name itself starts at offset
      // 4.
      EXPECT_EQ(std::string(octets.begin() + 4, octets.begin() + 4 + static_cast<long>(std::strlen(nomClasse))),
                nomClasse);
      flux.SetPosition(0);
      // A fixed-size array can be written in the generic form but not read back from it; the read
      // must fail with its own message.
      if (format == TFSSerialisationGeneriqueV1::Classe() && std::strstr(nomClasse, "TAILLEFIXE")) {
        test::AttendreException<EReadError>([&] { f.LireInterface(format); }, RS_TableauTailleFixeGenerique);
        continue;
      }
      Ref<ISerialisateurParametre> lu = Interroger<ISerialisateurParametre>(f.LireInterface(format));
      ASSERT_TRUE(lu);
      EXPECT_EQ(lu->FormeMemoire(), nullptr) << "a serialiser read handles no value";
      EXPECT_EQ(lu->Taille(), serialisateur->Taille());
      // Compares the settings that decide the bytes, which goes further than the equal sizes
      // checked above.
      EXPECT_TRUE(dynamic_cast<TSerialisateurParametre*>(serialisateur.get())
                      ->MemeEncodage(*dynamic_cast<TSerialisateurParametre*>(lu.get())));
      flux.Clear();
      f.EcrireInterface(lu.get(), format);
      EXPECT_EQ(flux.Bytes(), octets);
    }
  // The complete form of a Raw value keeps its alignment; the generic one
  // gives it its stored size.
  TBytesStream flux;
  auto formateur = Formateur(flux);
  IBinaryFormatter& f = *formateur;
  f.EcrireInterface(Pour<Guid>().get(), TFSSerialisationGeneriqueV1::Classe());
  flux.SetPosition(0);
  // A GUID is stored on 16 bytes, hence 16 here, against the 4 of the serialiser that was written.
  EXPECT_EQ(Interroger<ISerialisateurParametre>(f.LireInterface(TFSSerialisationGeneriqueV1::Classe()))->Alignement(),
            16);
  EXPECT_EQ(Pour<Guid>()->Alignement(), 4);
}

}  // namespace
}  // namespace orv

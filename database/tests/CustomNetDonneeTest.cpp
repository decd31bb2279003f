/*
 * Exercises the base classes of the storage units: the sequence of four steps behind reading and
 * writing, the switch for partial sending, the notice given on destruction, and the records of a
 * table unit, clear or enciphered. Test units replace the steps and conversions with versions that
 * note their calls, fail on demand or work on a simple record. Errors returned by steps are
 * gathered and raised together at the end, whereas an exception raised inside a step stops the
 * sequence at once. Enciphered records pass through a work stream that must be empty again after
 * each use, failed or not.
 */
#include "database/base/CustomNetDonnee.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "database/base/ExceptionsNet.h"
#include "database/tests/essai/ChiffreurBaseEssai.h"
#include "foundation/serialisation/Chaines_Serialisation.h"
#include "tests/support/AttendreException.h"

namespace orv {

// A stored record as a table unit keeps it.
struct TypeVilleStockeeNetDonnee {
  int32_t Ident;
  String Nom;
  TBytes Code;
};
ORV_ENREGISTREMENT(TypeVilleStockeeNetDonnee, Ident, Nom, Code);

// The same with an in-memory enciphered string, which no stored record may hold.
struct TypeVilleChiffreeNetDonnee {
  int32_t Ident;
  TypeChaineChiffree Nom;
};
ORV_ENREGISTREMENT(TypeVilleChiffreeNetDonnee, Ident, Nom);

namespace {

// A unit whose steps fail (return an error) or raise as told; it notes the steps it ran.
class TNetDonneeEtapesEssai : public TCustomNetDonnee {
  ORV_CLASSE(TNetDonneeEtapesEssai, TCustomNetDonnee)
public:
  // AEchecs holds the steps that return an error and ALeve the one that raises. Steps are numbered
  // from 1 in both directions, so 0 raises nowhere.
  TNetDonneeEtapesEssai(std::set<int> AEchecs, int ALeve = 0)
      : TCustomNetDonnee(nullptr, u"VILLES"), FEchecs(std::move(AEchecs)), FLeve(ALeve) {}

  Ref<IErreur> AvantEcriture() override { return Etape(1, u"AvantEcriture"); }
  Ref<IErreur> EcrireEntete(IFormatter&, TypeClasseFormatSerialisation) override { return Etape(2, u"EcrireEntete"); }
  Ref<IErreur> EcrireDonnees(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    // Writes before the outcome of the step is decided, so the four bytes are produced even when
    // the step then reports an error.
    AFormateur.WriteLongInt(7);
    return Etape(3, u"EcrireDonnees");
  }
  Ref<IErreur> ApresEcriture() override { return Etape(4, u"ApresEcriture"); }
  Ref<IErreur> AvantLecture() override { return Etape(1, u"AvantLecture"); }
  Ref<IErreur> LireEntete(IFormatter&, TypeClasseFormatSerialisation) override { return Etape(2, u"LireEntete"); }
  Ref<IErreur> LireDonnees(IFormatter&, TypeClasseFormatSerialisation) override { return Etape(3, u"LireDonnees"); }
  Ref<IErreur> ApresLecture() override { return Etape(4, u"ApresLecture"); }
  void DebutEnvoiPartiel() override { ++FDebuts; }
  void FinEnvoiPartiel() override { ++FFins; }

  std::vector<String> FJournal;
  int FDebuts = 0;
  int FFins = 0;

private:
  // The step is noted before it raises or fails, so the journal also contains the step that
  // stopped the sequence. Raising takes precedence over returning an error.
  Ref<IErreur> Etape(int ANumero, StringView ANom) {
    FJournal.emplace_back(ANom);
    if (ANumero == FLeve) throw Exception(u"Disque plein");
    if (FEchecs.contains(ANumero)) return Creer<TErreur>(true, ANom);
    return nullptr;
  }

  std::set<int> FEchecs;
  int FLeve;
};

// The formatter holds the address of the stream next to it, so the stream is declared first and
// the object must not be moved once built.
struct FluxNetDonnee {
  TBytesStream flux;
  std::unique_ptr<TBinaryFormatter> formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IFormatter& f() { return static_cast<IBinaryFormatter&>(*formateur); }
};

struct CasEtapesNetDonnee {
  bool Ecriture;
  std::set<int> Echecs;
  std::vector<String> Erreurs;
};

// Steps 2 and 4 failing in one write shows that an error does not cut the sequence short: the
// journal still has four entries and the exception carries both errors, in step order.
TEST(CustomNetDonnee, AllFourStepsRunAndTheirErrorsAreRaisedTogether) {
  const CasEtapesNetDonnee cas[] = {
      {true, {2, 4}, {u"EcrireEntete", u"ApresEcriture"}},
      {true, {1}, {u"AvantEcriture"}},
      {false, {1, 3}, {u"AvantLecture", u"LireDonnees"}},
      {false, {4}, {u"ApresLecture"}},
  };
  for (const CasEtapesNetDonnee& c : cas) {
    SCOPED_TRACE(testing::PrintToString(c.Erreurs.size()) + (c.Ecriture ? " writing" : " reading"));
    TNetDonneeEtapesEssai donnee(c.Echecs);
    FluxNetDonnee flux;
    // Shared by both directions. The assertion inside it leaves only this lambda, not the test.
    auto verifier = [&](const EExceptionNet& AE) {
      ASSERT_TRUE(AE.Resultat());
      EXPECT_EQ(AE.Resultat()->GetMessage(), c.Ecriture ? u"Erreur de sérialisation NetDonnee VILLES"
                                                        : u"Erreur de désérialisation NetDonnee VILLES");
      std::vector<String> messages;
      for (const Ref<IResultat>& r : AE.Resultat()->GetResultats()) messages.push_back(r->GetMessage());
      EXPECT_EQ(messages, c.Erreurs);
      EXPECT_EQ(donnee.FJournal.size(), 4u);
    };
    if (c.Ecriture)
      test::AttendreException<EExceptionSerializationNetDonnee>([&] { donnee.Serialiser(flux.f(), TFSTout::Classe()); },
                                                                verifier);
    else
      test::AttendreException<EExceptionDeserializationNetDonnee>(
          [&] { donnee.Deserialiser(flux.f(), TFSTout::Classe()); }, verifier);
  }
}

TEST(CustomNetDonnee, SuccessfulStepsWriteOnlyWhatTheyWriteAndRaisedExceptionsGoThrough) {
  TNetDonneeEtapesEssai reussie({});
  FluxNetDonnee flux;
  reussie.Serialiser(flux.f(), TFSTout::Classe());
  // These are the bytes of the data step alone; the base class adds nothing of its own around
  // them.
  EXPECT_EQ(flux.flux.Bytes(), (TBytes{7, 0, 0, 0}));

  // Step 1 returns an error and step 3 raises. The error already gathered is not used to wrap the
  // exception, which arrives unchanged.
  TNetDonneeEtapesEssai levee({1}, 3);
  test::AttendreException<Exception>([&] { levee.Serialiser(flux.f(), TFSTout::Classe()); },
                                     [&](const Exception& AE) {
                                       EXPECT_EQ(AE.Message(), u"Disque plein");
                                       // A plain exception, not one of the kind that carries
                                       // gathered errors.
                                       EXPECT_EQ(dynamic_cast<const EExceptionNet*>(&AE), nullptr);
                                     });
  EXPECT_EQ(levee.FJournal.size(), 3u) << "the step after the exception does not run";
}

// The unit starts inactive. Setting the state it already has must not start or finish a sending a
// second time.
TEST(CustomNetDonnee, PartialSendingSwitchesOnlyOnChange) {
  TNetDonneeEtapesEssai donnee({});
  INetEnvoiPartiel& envoi = donnee;
  envoi.SetActif(true);
  envoi.SetActif(true);
  EXPECT_EQ(donnee.FDebuts, 1);
  EXPECT_TRUE(envoi.GetActif());
  envoi.SetActif(false);
  envoi.SetActif(false);
  EXPECT_EQ(donnee.FFins, 1);
  EXPECT_FALSE(envoi.GetActif());
}

class TAbonneDeleteNetDonnee {
public:
  // Reads the name of the unit while it is being destroyed, so the notice has to come while its
  // base part is still usable.
  void SurDelete(TCustomNetDonnee* AUnite) { FNoms.push_back(AUnite->Nom()); }
  std::vector<String> FNoms;
};

TEST(CustomNetDonnee, DestructionTellsTheDeleteSubscribers) {
  // Declared outside the block so that it outlives the unit and can still be called from its
  // destruction.
  TAbonneDeleteNetDonnee abonne;
  {
    TNetDonneeEtapesEssai donnee({});
    donnee.OnDelete().Ajouter(PtrMethodeDe<&TAbonneDeleteNetDonnee::SurDelete>(&abonne), false);
  }
  EXPECT_EQ(abonne.FNoms, std::vector<String>{u"VILLES"});
}

// A table unit whose article is just a string, while its stored record is the full structure. The
// conversions move the name between the two, and the tests call the record methods directly, so
// the steps for whole tables stay empty.
class TNetTableVillesEssai : public TCustomNetTable {
  ORV_CLASSE(TNetTableVillesEssai, TCustomNetTable)
public:
  TNetTableVillesEssai(bool AChiffree, Ref<IChiffreurBase> AChiffreur = nullptr)
      : TCustomNetTable(nullptr, u"VILLES", {1, 2}, std::move(AChiffreur), AChiffree, SD_Sensible) {}

  Ref<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override {
    // Determines the type of the record buffer, which is what makes the casts from untyped
    // pointers in this class valid.
    return CreerSerialisateurType<TypeVilleStockeeNetDonnee>();
  }
  Ref<IErreur> ConvertirLecture(void* ADonnees, void* AArticle, bool) override {
    *static_cast<String*>(AArticle) = Tampon(ADonnees).Nom;
    return nullptr;
  }
  Ref<IErreur> ConvertirEcriture(const void* AArticle, void* ADonnees, bool, int32_t ANumero) override {
    // Captured before the name is overwritten, so that a test can see what the buffer held when
    // the conversion began.
    FNomAvantConversion = Tampon(ADonnees).Nom;
    Tampon(ADonnees).Nom = *static_cast<const String*>(AArticle);
    Tampon(ADonnees).Ident = ANumero;
    return nullptr;
  }
  int32_t NombreArticles() override { return 0; }
  Ref<IErreur> LireEntete(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> LireDonnees(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> EcrireEntete(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> EcrireDonnees(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }

  static TypeVilleStockeeNetDonnee& Tampon(void* ADonnees) {
    return *static_cast<TypeVilleStockeeNetDonnee*>(ADonnees);
  }
  TypeVilleStockeeNetDonnee& Tampon() { return Tampon(DonneesTampon()); }

  String FNomAvantConversion;
};

// The refusal comes as soon as the serialiser is created for such a type, before any record is
// written.
TEST(CustomNetTable, StoredRecordsRefuseInMemoryEncipheredStrings) {
  test::AttendreException<Exception>([] { TCustomNetTable::CreerSerialisateurType<TypeVilleChiffreeNetDonnee>(); },
                                     RS_TypeInterdit);
  EXPECT_TRUE(TCustomNetTable::CreerSerialisateurType<TypeVilleStockeeNetDonnee>());
}

TEST(CustomNetTable, EncryptedRecordsAreAByteArrayOfTheEncipheredClearRecord) {
  TNetTableVillesEssai clair(false);
  TNetTableVillesEssai chiffree(true, Creer<test::TChiffreurBaseEssai>());
  Ref<IErreur> erreur;
  const String nom = u"Saint-Étienne";
  for (TNetTableVillesEssai* table : {&clair, &chiffree}) {
    // Leaves an old value in the buffer; if it were not reset, the conversion would see this name
    // instead of an empty one.
    table->Tampon().Nom = u"précédent";
    table->ConvertirVersStocke(erreur, &nom, false, 42);
    EXPECT_FALSE(erreur);
    EXPECT_EQ(table->FNomAvantConversion, u"") << "the record buffer is reset before the conversion";
    // Set after the conversion, because the conversion does not fill this field and the reset
    // would have wiped it.
    table->Tampon().Code = {1, 2, 3};
  }
  FluxNetDonnee enClair;
  clair.EcrireEnregistrement(enClair.f(), TFSTout::Classe());
  FluxNetDonnee ecrit;
  chiffree.EcrireEnregistrement(ecrit.f(), TFSTout::Classe());
  EXPECT_EQ(chiffree.FluxTravail()->Size(), 0);

  // The record written by the clear table serves as the plain text. The comparison relies on the
  // test cipher giving the same bytes from a separate instance, and on the sensitivity being the
  // one the table was built with.
  const TBytes attendu = test::TChiffreurBaseEssai().ChiffrerOctets(enClair.flux.Bytes(), SD_Sensible);
  const TBytes octets = ecrit.flux.Bytes();
  ASSERT_EQ(octets.size(), 4 + attendu.size());
  // Rebuilds the length written ahead of the enciphered bytes, lowest byte first.
  EXPECT_EQ(octets[0] | octets[1] << 8 | octets[2] << 16 | octets[3] << 24, static_cast<int>(attendu.size()));
  EXPECT_EQ(TBytes(octets.begin() + 4, octets.end()), attendu);

  TNetTableVillesEssai relue(true, Creer<test::TChiffreurBaseEssai>());
  // An old name in the buffer shows that reading replaces it.
  relue.Tampon().Nom = u"ancien";
  // Writing left the position at the end of the stream, so it is rewound before the record is
  // read.
  ecrit.flux.SetPosition(0);
  relue.LireEnregistrement(ecrit.f(), TFSTout::Classe());
  EXPECT_EQ(relue.FluxTravail()->Size(), 0);
  EXPECT_EQ(relue.Tampon().Ident, 42);
  EXPECT_EQ(relue.Tampon().Code, (TBytes{1, 2, 3}));
  String article;
  relue.ConvertirVersArticle(erreur, &article, false);
  EXPECT_EQ(article, nom);
}

TEST(CustomNetTable, TheWorkStreamIsEmptiedWhenARecordCannotBeRead) {
  TNetTableVillesEssai relue(true, Creer<test::TChiffreurBaseEssai>());
  FluxNetDonnee faux;
  // Deciphers to three bytes, too short for the record.
  faux.f().WriteBytes(test::TChiffreurBaseEssai().ChiffrerOctets({1, 2, 3}, SD_Sensible));
  faux.flux.SetPosition(0);
  test::AttendreException<Exception>([&] { relue.LireEnregistrement(faux.f(), TFSTout::Classe()); },
                                     [](const Exception&) {});
  // The deciphered bytes must not stay behind after the failure, where a later record would find
  // them.
  EXPECT_EQ(relue.FluxTravail()->Size(), 0);
}

}  // namespace
}  // namespace orv

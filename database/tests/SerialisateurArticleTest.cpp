/*
 * Checks how articles and their numbers pass between two copies of a base that number the same
 * towns differently. A number is local to its copy, so the serialisers send the article's ident
 * and the receiver looks up its own number for it; whole articles are sent as the stored record
 * their unit converts them to. The tests put a value in a container, write it to bytes with the
 * serialiser of one copy and read it with that of the other. The serialisers can themselves be
 * serialised, naming their unit, and a serialisation context turns that name into the reader's own
 * unit.
 */
#include "database/base/SerialisateurArticle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/base/NetXi.h"
#include "database/tables/ExceptionArticleInexistant.h"
#include "database/tests/essai/BaseXiEssai.h"
#include "foundation/serialisation/ContexteSerialisation.h"
#include "foundation/serialisation/FormateurTexte.h"
#include "tests/support/AttendreException.h"

namespace orv {

struct TypeVilleStockeeSerialisateur {
  uint32_t Ident;
  String Nom;
};
// Ident comes before Nom in the bytes as well: the record {7, "é"} starts with the four bytes of
// 7.
ORV_ENREGISTREMENT(TypeVilleStockeeSerialisateur, Ident, Nom);

namespace {

using test::TBaseXiEssai;
using test::TypeVilleEssai;

// The towns' unit; a town named "ERREUR" fails its conversion both ways.
class TNetXiSerialisateurEssai : public TNetXi {
  ORV_CLASSE(TNetXiSerialisateurEssai, TNetXi)
public:
  // Takes its table from ABase and keeps working on it, so the base must outlive the unit.
  explicit TNetXiSerialisateurEssai(TBaseXiEssai* ABase)
      : TNetXi(nullptr, ABase, ABase->FVilles, test::cUniteVillesEssai, nullptr, TypeVersion({1}), 20, false, nullptr,
               false, SD_Normale) {}

  // Describes the stored form, not TypeVilleEssai. The two conversions below cast their data
  // pointer to this same type without any check, so the three must change together.
  Ref<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override {
    return CreerSerialisateurType<TypeVilleStockeeSerialisateur>();
  }
  // Goes from the stored record to the article. A refusal returns before the article is assigned,
  // leaving it as it was; null means success.
  Ref<IErreur> ConvertirLecture(void* ADonnees, void* AArticle, bool) override {
    const auto& stockee = *static_cast<TypeVilleStockeeSerialisateur*>(ADonnees);
    if (stockee.Nom == u"ERREUR") return ::orv::Creer<TErreur>(true, u"lecture refusée");
    *static_cast<TypeVilleEssai*>(AArticle) = {stockee.Ident, stockee.Nom};
    return nullptr;
  }
  // The opposite way, from the article to the stored record, with the same rule: on a refusal the
  // record is not filled.
  Ref<IErreur> ConvertirEcriture(const void* AArticle, void* ADonnees, bool, int32_t) override {
    const auto& ville = *static_cast<const TypeVilleEssai*>(AArticle);
    if (ville.Nom == u"ERREUR") return ::orv::Creer<TErreur>(true, u"écriture refusée");
    *static_cast<TypeVilleStockeeSerialisateur*>(ADonnees) = {ville.Ident, ville.Nom};
    return nullptr;
  }
  void EnregistrerCreation(uint32_t) override {}
  void EnregistrerModification(uint32_t) override {}
  void EnregistrerSuppression(const TNumerosArticles&) override {}
};

// One copy of the base: its towns, its unit, and the serialisation context that names the unit.
struct TCopieSerialisateur {
  // The order of the idents decides the numbers, counted from 1: {3, 5, 7} makes ident 7 number 3,
  // while {7, 5, 3} makes it number 1. The members below are already built when this body runs.
  explicit TCopieSerialisateur(std::initializer_list<uint32_t> AIdents) {
    for (uint32_t ident : AIdents) {
      const TypeVilleEssai ville{ident, u"V" + IntToStr(static_cast<int32_t>(ident))};
      FBase->FVilles->AjouterArticle(&ville);
    }
    // The key has to be the unit's own name, since that is what a serialiser looks up in the
    // context.
    FContexte->SetObjet(test::cUniteVillesEssai, FUnite.get());
  }
  TXiClientServeur_* Villes() const { return FBase->FVilles; }

  // The order of these members matters: the unit is built from the base, and is destroyed before
  // it.
  std::unique_ptr<TBaseXiEssai> FBase = CreerPossede<TBaseXiEssai>();
  std::unique_ptr<TNetXiSerialisateurEssai> FUnite = std::make_unique<TNetXiSerialisateurEssai>(FBase.get());
  Ref<IContexteSerialisation> FContexte = ::orv::Creer<TContexteSerialisation>(nullptr);
};

// A container of the serialiser, given back at the end.
class TConteneurSerialisateurEssai {
public:
  // The container comes from this serialiser and goes back to the same one in the destructor, so
  // the serialiser must outlive this object.
  explicit TConteneurSerialisateurEssai(ISerialisateurParametre& ASerialisateur)
      : FSerialisateur(ASerialisateur), FConteneur(ASerialisateur.CreerConteneur(u"P")) {}
  ~TConteneurSerialisateurEssai() { FSerialisateur.LibererConteneur(FConteneur, true); }
  // A copy would hold the same container and release it a second time.
  TConteneurSerialisateurEssai(const TConteneurSerialisateurEssai&) = delete;
  TConteneurSerialisateurEssai& operator=(const TConteneurSerialisateurEssai&) = delete;

  TConteneurParametre& operator*() const { return *FConteneur; }
  template <class T>
  T& Valeur() const {
    // The cast is unchecked: T must be the type the serialiser keeps in its containers, such as
    // uint32_t for a number or TypeVilleEssai for an article.
    return *static_cast<T*>(FConteneur->AdresseValeur());
  }

private:
  ISerialisateurParametre& FSerialisateur;
  TConteneurParametre* FConteneur;
};

// Returns exactly the bytes of the value. Without a context the formatter can resolve no unit
// name, which is enough for numbers since their serialisers already hold the table.
TBytes EcrireValeurSerialisateur(ISerialisateurParametre& ASerialisateur, TConteneurParametre& AConteneur,
                                 const Ref<IContexteSerialisation>& AContexte = nullptr) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  formateur->SetContexteSerialisation(AContexte);
  ASerialisateur.EcrireValeur(AConteneur, static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe(), false);
  return flux.Bytes();
}

// Replaces the container's value with the one read from AOctets. Errors of the serialiser pass
// through to the caller, which the tests rely on.
void LireValeurSerialisateur(ISerialisateurParametre& ASerialisateur, TConteneurParametre& AConteneur,
                             const TBytes& AOctets, const Ref<IContexteSerialisation>& AContexte = nullptr) {
  TBytesStream flux(AOctets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  formateur->SetContexteSerialisation(AContexte);
  ASerialisateur.LireValeur(AConteneur, static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe(), false);
}

// The serialiser's serialised form, read back into a new instance of T in the context.
template <class T>
Ref<T> RelireSerialisateur(TSerialisateurParametre& ASerialisateur, const Ref<IContexteSerialisation>& AContexte) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  ASerialisateur.Serialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
  flux.SetPosition(0);
  // Set only after the writing, so the names in the bytes come from the serialiser's own tables;
  // the context serves the reading alone.
  formateur->SetContexteSerialisation(AContexte);
  Ref<T> lu = ::orv::Creer<T>(true);
  lu->Deserialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
  return lu;
}

std::string DescriptionSerialisateur(TSerialisateurParametre& ASerialisateur) {
  TBytesStream flux;
  auto formateur = CreerPossede<TFormateurTexte>(&TEncoding::UTF8(), &flux, false, String(), String(u"  "));
  ASerialisateur.EcrireDescription(*formateur, TFSPourTrace::Classe());
  // Built from the address and the size, as the stream's memory is not a terminated string, and
  // copied before the stream goes away.
  return {reinterpret_cast<const char*>(flux.Memory()), static_cast<size_t>(flux.Size())};
}

class SerialisateurArticleTest : public testing::Test {
protected:
  // The same towns, numbered differently: ident 7 is number 3 in A and number 1 in B.
  TCopieSerialisateur FA{3, 5, 7};
  TCopieSerialisateur FB{7, 5, 3};
};

TEST_F(SerialisateurArticleTest, NumbersTravelAsIdents) {
  Ref<TSerialisateurNumeroArticle> envoi = ::orv::Creer<TSerialisateurNumeroArticle>(true, FA.Villes());
  Ref<TSerialisateurNumeroArticle> reception = ::orv::Creer<TSerialisateurNumeroArticle>(true, FB.Villes());
  // One container serves both serialisers, as each keeps a plain uint32_t in it.
  TConteneurSerialisateurEssai valeur(*envoi);
  struct Cas {
    uint32_t Numero;
    TBytes Octets;
    uint32_t Recu;
  };
  // First row: number 3 in A is ident 7, sent as 7, 0, 0, 0 with the low byte first, and B finds
  // ident 7 at number 1. The middle town has number 2 in both copies, so only its bytes show the
  // translation to ident 5.
  for (const Cas& c : {Cas{3, {7, 0, 0, 0}, 1}, Cas{1, {3, 0, 0, 0}, 3}, Cas{2, {5, 0, 0, 0}, 2}}) {
    SCOPED_TRACE(c.Numero);
    valeur.Valeur<uint32_t>() = c.Numero;
    EXPECT_EQ(EcrireValeurSerialisateur(*envoi, *valeur), c.Octets);
    LireValeurSerialisateur(*reception, *valeur, c.Octets);
    EXPECT_EQ(valeur.Valeur<uint32_t>(), c.Recu);
  }
  // Number 0 is no article: it travels without any table.
  Ref<TSerialisateurNumeroArticle> sansTable = ::orv::Creer<TSerialisateurNumeroArticle>(true);
  valeur.Valeur<uint32_t>() = 0;
  EXPECT_EQ(EcrireValeurSerialisateur(*sansTable, *valeur), (TBytes{0, 0, 0, 0}));
  // A value other than 0, so that the check below proves the reading wrote to the container.
  valeur.Valeur<uint32_t>() = 9;
  LireValeurSerialisateur(*sansTable, *valeur, {0, 0, 0, 0});
  EXPECT_EQ(valeur.Valeur<uint32_t>(), 0u);

  // Unknown both ways: A has no number 99 when writing, and B has no ident 99 when reading.
  valeur.Valeur<uint32_t>() = 99;
  EXPECT_THROW(EcrireValeurSerialisateur(*envoi, *valeur), EExceptionArticleInexistant);
  EXPECT_THROW(LireValeurSerialisateur(*reception, *valeur, {99, 0, 0, 0}), EExceptionArticleInexistant);
}

TEST_F(SerialisateurArticleTest, GenreChoosesTheTable) {
  // The genre is the index in this array: 0 selects the towns, 1 an empty place.
  Ref<TSerialisateurNumeroEtGenreArticle> envoi =
      ::orv::Creer<TSerialisateurNumeroEtGenreArticle>(true, std::vector<TXiClientServeur_*>{FA.Villes(), nullptr});
  Ref<TSerialisateurNumeroEtGenreArticle> reception =
      ::orv::Creer<TSerialisateurNumeroEtGenreArticle>(true, std::vector<TXiClientServeur_*>{FB.Villes(), nullptr});
  // A one-byte raw value to hold the genre. The number's container has to be coupled with it, and
  // writing before that is refused.
  Ref<TSerialisateurParametreRaw> octet = ::orv::Creer<TSerialisateurParametreRaw>(true, 1);
  TConteneurSerialisateurEssai valeur(*reception);
  TConteneurSerialisateurEssai genre(*octet);
  test::AttendreException<EInvalidOperation>([&] { EcrireValeurSerialisateur(*envoi, *valeur); },
                                             u"Le genre de l'article n'est pas fourni");
  (*valeur).CouplerAvec(&*genre);
  struct Cas {
    uint8_t Genre;
    uint32_t Numero;
    TBytes Octets;
    uint32_t Recu;
  };
  // Genre 1 has no table, genre 9 is beyond the array: the number travels as it is.
  for (const Cas& c : {Cas{0, 3, {0, 7, 0, 0, 0}, 1}, Cas{0, 0, {0, 0, 0, 0, 0}, 0}, Cas{1, 3, {1, 3, 0, 0, 0}, 3},
                       Cas{9, 42, {9, 42, 0, 0, 0}, 42}}) {
    SCOPED_TRACE(c.Genre);
    genre.Valeur<uint8_t>() = c.Genre;
    valeur.Valeur<uint32_t>() = c.Numero;
    // The genre takes the first byte and the number the next four. With genre 0, number 3 leaves
    // as ident 7 and comes back as 1 in B; with genre 9, 42 is unchanged at both ends, and number
    // 0 stays 0 even with a table.
    EXPECT_EQ(EcrireValeurSerialisateur(*envoi, *valeur), c.Octets);
    LireValeurSerialisateur(*reception, *valeur, c.Octets);
    EXPECT_EQ(valeur.Valeur<uint32_t>(), c.Recu);
  }
}

TEST_F(SerialisateurArticleTest, ArticlesTravelAsTheirStoredRecord) {
  Ref<TSerialisateurArticle> envoi = ::orv::Creer<TSerialisateurArticle>(true, FA.Villes());
  Ref<TSerialisateurArticle> reception = ::orv::Creer<TSerialisateurArticle>(true, FB.Villes());
  TConteneurSerialisateurEssai valeur(*envoi);
  valeur.Valeur<TypeVilleEssai>() = {7, u"é"};
  // The unit is found in the writer's context, from the table's unit name.
  const TBytes octets = EcrireValeurSerialisateur(*envoi, *valeur, FA.FContexte);
  // Ident 7 on four bytes, then the name's length in bytes, then its UTF-8 form: "é" is one
  // character but two bytes, C3 A9.
  EXPECT_EQ(octets, (TBytes{7, 0, 0, 0, 2, 0, 0, 0, 0xC3, 0xA9}));
  // The serialiser keeps the unit it found while writing, and later calls can use it.
  EXPECT_EQ(envoi->NetXi(), FA.FUnite.get());

  // A second container, so that the values checked below can only come from the bytes and not from
  // what was sent.
  TConteneurSerialisateurEssai recue(*reception);
  LireValeurSerialisateur(*reception, *recue, octets, FB.FContexte);
  EXPECT_EQ(recue.Valeur<TypeVilleEssai>().Ident, 7u);
  EXPECT_EQ(recue.Valeur<TypeVilleEssai>().Nom, u"é");

  // Conversion errors are raised, both ways.
  valeur.Valeur<TypeVilleEssai>() = {7, u"ERREUR"};
  test::AttendreException<EResultat>([&] { EcrireValeurSerialisateur(*envoi, *valeur, FA.FContexte); },
                                     u"écriture refusée");
  test::AttendreException<EResultat>(
      [&] {
        // No context is passed here: reception still has the unit found by the earlier successful
        // reading, so that reading must come first. The 6 is the length of "ERREUR", the name the
        // unit refuses.
        LireValeurSerialisateur(*reception, *recue, {7, 0, 0, 0, 6, 0, 0, 0, 'E', 'R', 'R', 'E', 'U', 'R'});
      },
      u"lecture refusée");
}

TEST_F(SerialisateurArticleTest, DescriptionsNameTheUnitsAndResolveThemOnReading) {
  Ref<TSerialisateurArticle> article = ::orv::Creer<TSerialisateurArticle>(true, FA.Villes());
  Ref<TSerialisateurNumeroArticle> numero = ::orv::Creer<TSerialisateurNumeroArticle>(true, FA.Villes());
  Ref<TSerialisateurNumeroEtGenreArticle> genre =
      ::orv::Creer<TSerialisateurNumeroEtGenreArticle>(true, std::vector<TXiClientServeur_*>{nullptr, FA.Villes()});

  Ref<TSerialisateurArticle> articleLu = RelireSerialisateur<TSerialisateurArticle>(*article, FB.FContexte);
  // Written from copy A but resolved in B's context, the unit's name leads to B's unit and table:
  // no pointer travels.
  EXPECT_EQ(articleLu->NetXi(), FB.FUnite.get());
  EXPECT_EQ(articleLu->Table(), FB.Villes());
  // The serialiser read back is usable at once: its memory form is there and its size is that of
  // the table's record serialiser.
  ASSERT_NE(articleLu->FormeMemoire(), nullptr);
  EXPECT_EQ(articleLu->Taille(), FB.Villes()->GetSerialisateurEnregistrement()->Taille());
  EXPECT_EQ(RelireSerialisateur<TSerialisateurNumeroArticle>(*numero, FB.FContexte)->Table(), FB.Villes());
  // The empty place is kept at index 0, otherwise the towns would answer to another genre.
  EXPECT_EQ(RelireSerialisateur<TSerialisateurNumeroEtGenreArticle>(*genre, FB.FContexte)->Tables(),
            (std::vector<TXiClientServeur_*>{nullptr, FB.Villes()}));

  // A name that is not a table unit, or that the context does not know.
  Ref<IContexteSerialisation> autre = ::orv::Creer<TContexteSerialisation>(nullptr);
  // The name is known here but stands for the base instead of a table unit, so the lookup succeeds
  // and the cast fails. The empty context further down fails earlier, at the lookup itself.
  autre->SetObjet(test::cUniteVillesEssai, FB.FBase.get());
  EXPECT_THROW(RelireSerialisateur<TSerialisateurNumeroArticle>(*numero, autre), EInvalidCast);
  EXPECT_THROW(RelireSerialisateur<TSerialisateurArticle>(*article, autre), EInvalidCast);
  EXPECT_THROW(RelireSerialisateur<TSerialisateurNumeroEtGenreArticle>(*genre, autre), EInvalidCast);
  test::AttendreException<Exception>(
      [&] { RelireSerialisateur<TSerialisateurNumeroArticle>(*numero, ::orv::Creer<TContexteSerialisation>(nullptr)); },
      u"Élément introuvable");

  // The whole text is compared: each value is on its own line, two spaces deeper than its label,
  // and the table appears under its unit's name.
  EXPECT_EQ(DescriptionSerialisateur(*article), "Classe\r\n  TSerialisateurArticle\r\nNomNetTable\r\n  VILLES\r\n");
  EXPECT_NE(DescriptionSerialisateur(*numero).find("NomTable\r\n  VILLES\r\n"), std::string::npos);
  // An empty place in the array is written as NIL, so the position of each table can still be read
  // from the description.
  EXPECT_NE(DescriptionSerialisateur(*genre).find("Tables\r\n  Table\r\n    NIL\r\n  Table\r\n    VILLES\r\n"),
            std::string::npos);
}

}  // namespace

}  // namespace orv

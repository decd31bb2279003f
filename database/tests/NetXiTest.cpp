/*
 * Runs a storage unit that converts between the articles of a town table and their stored records,
 * in both directions. The fixture holds the table, the settings and a journal, and passes units
 * over in-memory streams, while small helpers build the expected bytes by hand so that the format
 * is checked exactly. Other tests call the unit directly for creations, commands and string
 * enciphering. A unit normally installs itself as the delegate of its table and leaves it when
 * destroyed, so the scope of a unit decides how the table behaves in between.
 */
#include "database/base/NetXi.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "database/base/ExceptionsNet.h"
#include "database/base/ResultatsBase.h"
#include "database/tests/GenerateurNetBaseEssai.h"
#include "database/tests/XiEssais.h"
#include "database/tests/essai/BaseXiEssai.h"
#include "database/tests/essai/ChiffreurBaseEssai.h"
#include "database/tests/essai/InfosNetBaseEssai.h"
#include "tests/support/AttendreException.h"

namespace orv {

// The stored record of a town.
struct TypeVilleStockeeNetXi {
  uint32_t Ident;
  String Nom;
};
// The field order is the storage order: the ident, then the name. VilleNetXi builds the same
// layout by hand and must follow a change made here.
ORV_ENREGISTREMENT(TypeVilleStockeeNetXi, Ident, Nom);

namespace {

using test::TBaseXiEssai;
using test::TypeVilleEssai;

// A session that notes its opening in the journal, so a test can see at which step of a creation
// it is opened. EstOuverte stays false even after Ouvrir.
class TSessionEssaiNetXi : public TObjetInterfacable, public ISessionDeTravail {
  ORV_CLASSE(TSessionEssaiNetXi, TObjetInterfacable, ISessionDeTravail)
public:
  // Passes false where objects held through a Ref, such as TTraceurEssaiNetXi, pass true: the
  // sessions belong to a map of unique pointers.
  explicit TSessionEssaiNetXi(std::vector<String>& AJournal) : TObjetInterfacable(false), FJournal(AJournal) {}
  void Fermer() override {}
  void Ouvrir() override { FJournal.emplace_back(u"Ouvrir"); }
  bool EstOuverte() override { return false; }

private:
  std::vector<String>& FJournal;
};

// One session per journal, kept for the whole run.
TSessionEssaiNetXi* SessionEssaiNetXi(std::vector<String>& AJournal) {
  // The key is the address of the journal, not its content, so two units noting in the same
  // journal share one session.
  static std::map<std::vector<String>*, std::unique_ptr<TSessionEssaiNetXi>> sessions;
  auto& session = sessions[&AJournal];
  if (!session) session = std::make_unique<TSessionEssaiNetXi>(AJournal);
  return session.get();
}

// The unit of the towns: "ABANDON" is dropped by the conversion, "ERREUR" fails it.
class TNetXiVillesEssai : public TNetXi {
  ORV_CLASSE(TNetXiVillesEssai, TNetXi)
public:
  // AChiffree sets two things together: the unit gets a cipher and the flag that its records are
  // enciphered. Without it the cipher is null.
  TNetXiVillesEssai(test::TInfosNetBaseEssai* ANetBase, TBaseXiEssai* ABase, std::vector<String>& AJournal,
                    bool AChiffree = false)
      : TNetXi(ANetBase, ABase, ABase->FVilles, test::cUniteVillesEssai,
               Ref<ISessionDeTravail>(SessionEssaiNetXi(AJournal)), TypeVersion({1}), 20, false,
               AChiffree ? Ref<IChiffreurBase>(::orv::Creer<test::TChiffreurBaseEssai>()) : nullptr, AChiffree,
               SD_Normale),
        FJournal(AJournal) {}

  Ref<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override {
    return CreerSerialisateurType<TypeVilleStockeeNetXi>();
  }
  // The order of the tests matters. "ABANDON" leaves before the article is filled in, whereas
  // "ERREUR" is reported after the copy, so the article that is kept has its real ident and name.
  Ref<IErreur> ConvertirLecture(void* ADonnees, void* AArticle, bool) override {
    const auto& stockee = *static_cast<TypeVilleStockeeNetXi*>(ADonnees);
    if (stockee.Nom == u"ABANDON") return CreerErreurAbandonLectureArticle(u"abandon");
    // A town named "ACTION..." needs the fix-up of the first post-read action.
    if (stockee.Nom.starts_with(u"ACTION") && !ActionsPostLecture().empty()) ActionsPostLecture().front()->Activer();
    auto& ville = *static_cast<TypeVilleEssai*>(AArticle);
    ville.Ident = stockee.Ident;
    ville.Nom = stockee.Nom;
    if (stockee.Nom == u"ERREUR") return ::orv::Creer<TErreur>(true, u"conversion");
    return nullptr;
  }
  // Nothing can fail in this direction. The writing errors seen in the tests come from the unit
  // itself, not from this conversion.
  Ref<IErreur> ConvertirEcriture(const void* AArticle, void* ADonnees, bool, int32_t) override {
    const auto& ville = *static_cast<const TypeVilleEssai*>(AArticle);
    auto& stockee = *static_cast<TypeVilleStockeeNetXi*>(ADonnees);
    stockee.Ident = ville.Ident;
    stockee.Nom = ville.Nom;
    return nullptr;
  }
  // The three recording methods note their call in place of making a command, which lets a test
  // check their position among the other steps.
  void EnregistrerCreation(uint32_t ANumero) override { Noter(u"EnregistrerCreation", ANumero); }
  void EnregistrerModification(uint32_t ANumero) override { Noter(u"EnregistrerModification", ANumero); }
  // Notes how many articles are deleted, not which ones.
  void EnregistrerSuppression(const TNumerosArticles& ANumeros) override {
    Noter(u"EnregistrerSuppression", ANumeros.size());
  }
  void AvantCreation(void*) override { FJournal.emplace_back(u"AvantCreation"); }
  void ApresCreation(uint32_t ANumero) override { Noter(u"ApresCreation", ANumero); }
  using TNetXi::EcrireArticle;

private:
  void Noter(StringView AEtape, size_t ANombre) {
    FJournal.push_back(String(AEtape) + u" " + IntToStr(static_cast<int32_t>(ANombre)));
  }

  std::vector<String>& FJournal;
};

// Four bytes, lowest first: 500 gives F4 01 00 00. The cast to unsigned makes the shifts well
// defined for negative values, so -1 gives four FF bytes.
TBytes EntierNetXi(int32_t AValeur) {
  const auto v = static_cast<uint32_t>(AValeur);
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

// A plain record of a town.
TBytes VilleNetXi(uint32_t AIdent, const std::string& ANomUtf8) {
  // A four-byte marker opens the record and is followed by the ident, the length of the name and
  // the name. The length counts UTF-8 bytes, not characters: "é" has length 2. Town 3 named "A"
  // takes 4 + 4 + 4 + 1 = 13 bytes.
  TBytes octets{0x41, 0x72, 0x54, 0x69};
  for (const TBytes& p :
       {EntierNetXi(static_cast<int32_t>(AIdent)), EntierNetXi(static_cast<int32_t>(ANomUtf8.size()))})
    octets.insert(octets.end(), p.begin(), p.end());
  octets.insert(octets.end(), ANomUtf8.begin(), ANomUtf8.end());
  return octets;
}

// The last ident, the number of records, then the records. The number is a separate argument and
// is not checked against the list, so a test can announce a count that is wrong.
TBytes ContenuNetXi(int32_t ADernierIdent, int32_t ANombre, const std::vector<TBytes>& AEnregistrements) {
  TBytes octets = EntierNetXi(ADernierIdent);
  const TBytes nombre = EntierNetXi(ANombre);
  octets.insert(octets.end(), nombre.begin(), nombre.end());
  for (const TBytes& e : AEnregistrements) octets.insert(octets.end(), e.begin(), e.end());
  return octets;
}

// The content the independent generator makes (empty when python3 is missing or it fails).
TBytes GenerateurNetXi(const std::string& AContenu, bool AChiffre) {
  std::vector<std::string> arguments{AContenu};
  if (AChiffre) arguments.emplace_back("--chiffre");
  return test::GenerateurNetBaseUnique(arguments);
}

// Each test gets its own base, settings and journal. Units are local to the tests, so they are
// destroyed before the members they point to.
class NetXiTest : public testing::Test {
protected:
  // Declared first, hence built before the base and destroyed after it.
  test::TRestaurationOptionsXi FOptions;
  test::TInfosNetBaseEssai FNetBase;
  std::unique_ptr<TBaseXiEssai> FBase = CreerPossede<TBaseXiEssai>();
  std::vector<String> FJournal;

  // Towns numbered 1, 2 and 5 with the idents 3, 5 and 7.
  void RemplirVilles() {
    // The five towns take numbers 1 to 5. Deleting 3 and 4 leaves a gap, so tests can tell numbers
    // (1, 2, 5) from idents (3, 5, 7).
    for (const TypeVilleEssai& v :
         std::initializer_list<TypeVilleEssai>{{3, u"A"}, {5, u"é"}, {10, u"x"}, {11, u"y"}, {7, u"C"}})
      FBase->FVilles->AjouterArticle(&v);
    // The qualified name calls the TCustomXi version directly, without going through an override
    // of it.
    FBase->FVilles->TCustomXi::SupprimerArticles({3, 4});
    // Idents 10 and 11 went with the deleted towns. The last ident is set to the highest one left,
    // so the next creation gets 8.
    FBase->FVilles->SetDernierIdent(7);
  }

  TBytes Ecrire(TNetXi& AUnite) {
    TBytesStream flux;
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    AUnite.Serialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
    return flux.Bytes();
  }

  // Reads the header and the records; the error of the records.
  Ref<IErreur> Lire(TNetXi& AUnite, const TBytes& AOctets) {
    // Two kinds of failure come out of here: faults in single records are gathered in the returned
    // error, which is null when there are none, and a content that cannot be read at all throws.
    TBytesStream flux(AOctets);
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    IFormatter& f = static_cast<IBinaryFormatter&>(*formateur);
    // The header has to be read first: it stands ahead of the records in the stream and holds the
    // last ident and the count.
    AUnite.LireEntete(f, TFSTout::Classe());
    return AUnite.LireDonnees(f, TFSTout::Classe());
  }

  // Gives each town as "ident:name", in the order in which the table lists its numbers.
  std::vector<String> Villes() {
    std::vector<String> noms;
    for (uint32_t numero : FBase->FVilles->GetNumeros()) {
      const TypeVilleEssai v = FBase->FVilles->Lire(numero);
      noms.push_back(IntToStr(static_cast<int32_t>(v.Ident)) + u":" + v.Nom);
    }
    return noms;
  }
};

// Flattens an error by one level. A result that contains others is replaced by their messages, a
// simple one gives its own, and a null error gives an empty list.
std::vector<String> MessagesNetXi(const Ref<IErreur>& AErreur) {
  std::vector<String> messages;
  if (!AErreur) return messages;
  for (const Ref<IResultat>& r : AErreur->GetResultats()) {
    if (r->GetResultats().empty()) {
      messages.push_back(r->GetMessage());
      continue;
    }
    for (const Ref<IResultat>& s : r->GetResultats()) messages.push_back(s->GetMessage());
  }
  return messages;
}

TEST_F(NetXiTest, EmptyTableWritesItsLastIdentAndZero) {
  TNetXiVillesEssai unite(&FNetBase, FBase.get(), FJournal);
  FBase->FVilles->SetDernierIdent(500);
  // 500 is 0x01F4, stored as F4 01 00 00. The count of zero follows, and an empty table writes
  // nothing more.
  EXPECT_EQ(Ecrire(unite), (TBytes{0xF4, 0x01, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Ecrire(unite), GenerateurNetXi("villes-vide", false));
}

TEST_F(NetXiTest, RecordsAreWrittenInNumberOrderPlainAndEnciphered) {
  RemplirVilles();
  // The records follow numbers 1, 2 and 5, and the gap left by the deleted articles leaves no
  // trace. The header gives last ident 7 and count 3.
  const TBytes attendu = ContenuNetXi(7, 3, {VilleNetXi(3, "A"), VilleNetXi(5, "\xC3\xA9"), VilleNetXi(7, "C")});
  {
    // The plain unit ends with this scope, before the enciphered one is built on the same table.
    TNetXiVillesEssai unite(&FNetBase, FBase.get(), FJournal);
    EXPECT_EQ(Ecrire(unite), attendu);
    EXPECT_EQ(attendu, GenerateurNetXi("villes", false));
  }
  TNetXiVillesEssai chiffree(&FNetBase, FBase.get(), FJournal, true);
  const TBytes octets = Ecrire(chiffree);
  // Every body: Int32 length, then the enciphered plain body.
  TBytes attenduChiffre = ContenuNetXi(7, 3, {});
  for (const TBytes& clair : {VilleNetXi(3, "A"), VilleNetXi(5, "\xC3\xA9"), VilleNetXi(7, "C")}) {
    // The first four bytes, the marker, stay in clear. What follows them is enciphered as one
    // body, whose length is written in front because it can differ from the plain length.
    const TBytes corps = test::TChiffreurBaseEssai().ChiffrerOctets(TBytes(clair.begin() + 4, clair.end()), SD_Normale);
    const TBytes longueur = EntierNetXi(static_cast<int32_t>(corps.size()));
    attenduChiffre.insert(attenduChiffre.end(), clair.begin(), clair.begin() + 4);
    attenduChiffre.insert(attenduChiffre.end(), longueur.begin(), longueur.end());
    attenduChiffre.insert(attenduChiffre.end(), corps.begin(), corps.end());
  }
  EXPECT_EQ(octets, attenduChiffre);
  EXPECT_EQ(octets, GenerateurNetXi("villes", true));

  // The bytes are read into a second, empty base, since a table that already holds articles
  // refuses records.
  auto relue = CreerPossede<TBaseXiEssai>();
  TNetXiVillesEssai lecteur(&FNetBase, relue.get(), FJournal, true);
  EXPECT_FALSE(Lire(lecteur, octets));
  EXPECT_EQ(relue->FVilles->NombreArticles(), 3);
  EXPECT_EQ(relue->FVilles->GetDernierIdent(), 7u);
  // Looks the town up by ident and not by number, so the check does not depend on the numbers
  // given while reading.
  EXPECT_EQ(relue->FVilles->Lire(relue->FVilles->NumeroDIdent(5)).Nom, u"é");
}

TEST_F(NetXiTest, LocalIdentAndPartialSending) {
  RemplirVilles();
  // One above the last non-local ident, which makes the article local. A full writing must refuse
  // it, with an error that names the class of the table.
  const TypeVilleEssai locale{cDernierIdentNonLocal + 1, u"L"};
  FBase->FVilles->AjouterArticle(&locale);
  TNetXiVillesEssai unite(&FNetBase, FBase.get(), FJournal);
  test::AttendreException<EExceptionSerializationNetDonnee>(
      [&] { Ecrire(unite); },
      [](const EExceptionNet& AE) {
        EXPECT_EQ(MessagesNetXi(Ref<IErreur>(Interroger<IErreur>(AE.Resultat()))),
                  std::vector<String>{u"Article local pour TXiVillesEssai"});
      });

  // Partial sending: an ident without article leaves the set, so the count is the records.
  unite.SetActif(true);
  // Ident 5 exists and 99 does not, so one record is written and the count is 1. The local town is
  // outside the set and no longer stops the writing. The header still says 7, so adding that town
  // did not raise the last ident.
  unite.IdentsEnvoiPartiel().Ajouter(5);
  unite.IdentsEnvoiPartiel().Ajouter(99);
  EXPECT_EQ(Ecrire(unite), ContenuNetXi(7, 1, {VilleNetXi(5, "\xC3\xA9")}));
}

// One content to read and what must come out of it: the messages, the towns kept, the last ident,
// and whether bit 14 of the base state is set.
struct CasLectureNetXi {
  const char* Nom;
  std::vector<TBytes> Enregistrements;
  std::vector<String> Erreurs;
  std::vector<String> Villes;
  uint32_t DernierIdent;
  bool Drapeau14 = false;
};

TEST_F(NetXiTest, ReadingRecords) {
  // The marker that stands in place of a record when an article could not be written. A later test
  // obtains the same four bytes by asking for an article that does not exist.
  const TBytes nonEcrit{0x41, 0x6E, 0x45, 0x63};
  // The contents announce 500 as last ident. Reading can raise that value but not lower it: ident
  // 900 makes it 900, while ident 4 leaves 500. A faulty record costs its own town at most, as
  // "not written" shows by still reading town 3.
  const CasLectureNetXi cas[] = {
      {"not written", {nonEcrit, VilleNetXi(3, "A")}, {u"VILLES - Article non écrit"}, {u"3:A"}, 500, true},
      {"ident 0", {VilleNetXi(0, "Z")}, {u"LireArticle VILLES : Ident = 0"}, {}, 500},
      {"ident raises the last", {VilleNetXi(900, "Z")}, {}, {u"900:Z"}, 900},
      {"abandon", {VilleNetXi(4, "ABANDON")}, {}, {}, 500},
      {"conversion error keeps the article", {VilleNetXi(4, "ERREUR")}, {u"conversion"}, {u"4:ERREUR"}, 500},
      {"duplicate key made unique", {VilleNetXi(3, "A"), VilleNetXi(4, "A")}, {}, {u"3:A", u"4:A (2)"}, 500},
  };
  for (const CasLectureNetXi& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Base and settings are new for each case, because reading needs an empty table and the state
    // bit would otherwise carry over to the next case.
    auto base = CreerPossede<TBaseXiEssai>();
    test::TInfosNetBaseEssai netBase;
    TNetXiVillesEssai unite(&netBase, base.get(), FJournal);
    const Ref<IErreur> erreur =
        Lire(unite, ContenuNetXi(500, static_cast<int32_t>(c.Enregistrements.size()), c.Enregistrements));
    EXPECT_EQ(MessagesNetXi(erreur), c.Erreurs);
    std::vector<String> villes;
    for (uint32_t numero : base->FVilles->GetNumeros()) {
      const TypeVilleEssai v = base->FVilles->Lire(numero);
      villes.push_back(IntToStr(static_cast<int32_t>(v.Ident)) + u":" + v.Nom);
    }
    // The unit picks the new name of the second town, so this branch requires just that town 3
    // keeps "A" and that town 4 no longer has it. The Villes list of the case is not compared.
    if (c.Nom == std::string("duplicate key made unique")) {
      ASSERT_EQ(villes.size(), 2u);
      EXPECT_EQ(villes[0], u"3:A");
      EXPECT_NE(villes[1], u"4:A");
    } else {
      EXPECT_EQ(villes, c.Villes);
    }
    EXPECT_EQ(base->FVilles->GetDernierIdent(), c.DernierIdent);
    EXPECT_EQ((netBase.FEtat & (1u << 14)) != 0, c.Drapeau14);
  }
}

TEST_F(NetXiTest, ReadingFailures) {
  struct Cas {
    const char* Nom;
    TBytes Octets;
    String Message;
  };
  // Fills the fixture's table for the "table holds articles" case. The other cases read into an
  // empty base of their own.
  RemplirVilles();
  // In "count beyond the bytes", a million records are announced for 12 zero bytes. Those bytes
  // would also fail the marker check, so the message shows that the count is tested before a
  // record is read.
  const Cas cas[] = {
      {"wrong marker", ContenuNetXi(500, 1, {{1, 2, 3, 4}}), u"VILLES - Canary article non vérifié (décalage ?)"},
      {"table holds articles", ContenuNetXi(500, 1, {VilleNetXi(9, "Q")}),
       u"Lecture table contenant des articles VILLES"},
      {"count beyond the bytes", ContenuNetXi(0, 1000000, {TBytes(12, 0)}),
       u"Nombre d'articles incohérent dans la table VILLES"},
      {"negative count", ContenuNetXi(0, -1, {}), u"Nombre d'articles incohérent dans la table VILLES"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const bool vide = c.Nom != std::string("table holds articles");
    // The pointer stays null for the one case that must use the filled table, and the unit is then
    // built on FBase.
    auto base = vide ? CreerPossede<TBaseXiEssai>() : nullptr;
    TNetXiVillesEssai unite(&FNetBase, vide ? base.get() : FBase.get(), FJournal);
    test::AttendreException<EExceptionLectureFichier>([&] { Lire(unite, c.Octets); }, c.Message);
  }
  // A table that holds articles reads a content without any.
  TNetXiVillesEssai unite(&FNetBase, FBase.get(), FJournal);
  // A filled table is refused on account of the records to add. With a count of 0 there is nothing
  // to add, and the reading succeeds.
  EXPECT_FALSE(Lire(unite, ContenuNetXi(7, 0, {})));
}

TEST_F(NetXiTest, ReadingKeepsAThousandErrors) {
  // Ident 0 is an error for every one of the 2000 records. The reading goes on without throwing,
  // but the returned error holds no more than 1000 results.
  std::vector<TBytes> enregistrements(2000, VilleNetXi(0, "Z"));
  TNetXiVillesEssai unite(&FNetBase, FBase.get(), FJournal);
  const Ref<IErreur> erreur = Lire(unite, ContenuNetXi(0, 2000, enregistrements));
  ASSERT_TRUE(erreur);
  EXPECT_EQ(erreur->GetResultats().size(), 1000u);
  EXPECT_EQ(erreur->GetMessage(), u"LireDonnee VILLES : Erreur chargement");
}

TEST_F(NetXiTest, CreationGoesThroughTheUnit) {
  RemplirVilles();
  TNetXiVillesEssai unite(&FNetBase, FBase.get(), FJournal);
  // Ident 0 asks for a new ident. The unit takes the last one plus one, 7 + 1 = 8, and writes it
  // back into the caller's record.
  TypeVilleEssai ville{0, u"Nouvelle"};
  const uint32_t numero = unite.Creer(&ville);
  EXPECT_EQ(ville.Ident, 8u);
  EXPECT_EQ(FBase->FVilles->GetDernierIdent(), 8u);
  // The order is the point of this check: the creation is recorded before the session is opened,
  // and ApresCreation comes last, with the number of the article.
  EXPECT_EQ(FJournal, (std::vector<String>{u"AvantCreation", u"EnregistrerCreation " + IntToStr(numero), u"Ouvrir",
                                           u"ApresCreation " + IntToStr(numero)}));

  // "A" is already in the table and the name index refuses a second one. The failed creation must
  // not use up an ident, so the last one is still 8 at the end.
  TypeVilleEssai doublon{0, u"A"};
  test::AttendreException<EResultat>([&] { unite.Creer(&doublon); },
                                     [&](const EResultat& AE) {
                                       // The exception carries a general result. The cast gives
                                       // access to its details: the index that refused the name
                                       // and the unit that was creating.
                                       auto* resultat =
                                           dynamic_cast<TResultatBaseCreationImpossible*>(AE.Resultat().get());
                                       ASSERT_NE(resultat, nullptr);
                                       EXPECT_TRUE(resultat->AvecInfosIndex());
                                       EXPECT_EQ(resultat->InfosIndex(), FBase->FVilles->FIndexNom->ToString());
                                       EXPECT_EQ(resultat->NetXi(), &unite);
                                     });
  EXPECT_EQ(FBase->FVilles->GetDernierIdent(), 8u);
}

TEST_F(NetXiTest, DelegateInstalledUnlessOptionBitZero) {
  {
    // The scope ends the unit, and the next check shows that its destruction takes the delegate
    // off the table again.
    TNetXiVillesEssai unite(&FNetBase, FBase.get(), FJournal);
    EXPECT_EQ(FBase->FVilles->GetDelegueModifications()->GetNom(), u"VILLES");
  }
  EXPECT_FALSE(FBase->FVilles->GetDelegueModifications());
  // Bit 0 of the options keeps the unit from installing itself. It is set before the unit is
  // built, because the delegate is installed during construction.
  FNetBase.FOptions = 1;
  TNetXiVillesEssai unite(&FNetBase, FBase.get(), FJournal);
  EXPECT_FALSE(FBase->FVilles->GetDelegueModifications());

  // Takes its name from the class of the table, with "_tmp" added.
  TPersistanceBidonPourIdentsAuto bidon(false, FBase->FVilles);
  EXPECT_EQ(bidon.GetNom(), u"TXiVillesEssai_tmp");
}

TEST_F(NetXiTest, Commands) {
  RemplirVilles();
  TNetXiVillesEssai unite(&FNetBase, FBase.get(), FJournal);
  Ref<IErreur> erreur;
  TypeVilleStockeeNetXi stockee{77, u"Z"};
  // The fourth argument true means a modification. No town has ident 77, so the command is passed
  // over without an error and the table stays as it was.
  unite.TraiterCommandeArticle(erreur, &stockee, true, 77);
  EXPECT_FALSE(erreur);
  EXPECT_EQ(Villes(), (std::vector<String>{u"3:A", u"5:é", u"7:C"}));

  stockee = {12, u"A"};
  // A creation that the name index refuses is reported through the error argument and does not
  // throw, unlike a direct call to Creer.
  unite.TraiterCommandeArticle(erreur, &stockee, false, 0);
  ASSERT_TRUE(erreur);
  EXPECT_EQ(erreur->GetMessage(), u"Impossible de créer un article (VILLES) - Erreur = 2");

  // Number 1 is in use and number 3 is in the gap. The deletion is refused as a whole: town 1 is
  // kept and the count stays at 3.
  unite.TraiterCommandeSuppression(erreur, {1, 3});
  ASSERT_TRUE(erreur);
  EXPECT_EQ(erreur->GetMessage(), u"Impossible de supprimer des articles (VILLES) - Erreur = 3");
  EXPECT_EQ(FBase->FVilles->NombreArticles(), 3);

  stockee = {12, u"D"};
  // The variable still holds the error of the previous command. A command that succeeds sets it
  // back to null, and ident 12 becomes the last ident.
  unite.TraiterCommandeArticle(erreur, &stockee, false, 0);
  EXPECT_FALSE(erreur);
  EXPECT_EQ(FBase->FVilles->GetDernierIdent(), 12u);
}

// Notes the numbers it runs on; fails on number 3.
class TActionPostLectureEssaiNetXi : public TActionPostLectureArticle {
  ORV_CLASSE(TActionPostLectureEssaiNetXi, TActionPostLectureArticle)
public:
  TActionPostLectureEssaiNetXi(TBaseXi* ABaseXi, std::vector<uint32_t>& ANumeros)
      : TActionPostLectureArticle(ABaseXi), FNumeros(ANumeros) {}
  // The number is noted before the exception, so a failed run still shows in the list.
  Ref<IErreur> Executer(uint32_t ANumero) override {
    FNumeros.push_back(ANumero);
    if (ANumero == 3) throw Exception(u"panne");
    return nullptr;
  }

private:
  std::vector<uint32_t>& FNumeros;
};

TEST_F(NetXiTest, PostReadActionsRunOnlyWhenTheConversionAsksForThem) {
  TNetXiVillesEssai unite(&FNetBase, FBase.get(), FJournal);
  std::vector<uint32_t> executees;
  // The unit owns the action, and the action notes its runs in the local list. ConvertirLecture
  // activates it for names that begin with "ACTION".
  unite.ActionsPostLecture().push_back(std::make_unique<TActionPostLectureEssaiNetXi>(FBase.get(), executees));
  // "B" follows an activating record: the action was reset before its conversion.
  const Ref<IErreur> erreur =
      Lire(unite, ContenuNetXi(0, 3, {VilleNetXi(1, "ACTION_A"), VilleNetXi(2, "B"), VilleNetXi(3, "ACTION_C")}));
  // The records get numbers 1 to 3 in reading order. Number 2 was not activated, and number 3
  // appears although its run failed.
  EXPECT_EQ(executees, (std::vector<uint32_t>{1, 3}));
  // The text of the exception is joined to the prefix with no space between them. The failure
  // comes back among the reading errors and does not stop the reading.
  EXPECT_EQ(MessagesNetXi(erreur), std::vector<String>{u"Exception TActionPostLectureArticle.DoExecuterpanne"});
  // The failing action does not undo the article.
  EXPECT_EQ(Villes(), (std::vector<String>{u"1:ACTION_A", u"2:B", u"3:ACTION_C"}));
}

// Notes every missing article it is told of, then fails.
class TTraceurEssaiNetXi : public TObjetInterfacable, public ITraceurArticleNonEcrit {
  ORV_CLASSE(TTraceurEssaiNetXi, TObjetInterfacable, ITraceurArticleNonEcrit)
public:
  // Passes true, unlike the session above: this object is held through Ref.
  TTraceurEssaiNetXi() : TObjetInterfacable(true) {}
  void ArticleNonEcrit(TXiClientServeur_* ATable, uint32_t ANumero) override {
    // Noted before the exception, so the test can see that the tracer was told even though it
    // fails.
    FAppels.emplace_back(ATable, ANumero);
    throw Exception(u"traceur en panne");
  }
  std::vector<std::pair<TXiClientServeur_*, uint32_t>> FAppels;
};

TEST_F(NetXiTest, WritingAMissingArticleTellsTheTracerAndWritesTheNotWrittenMarker) {
  TNetXiVillesEssai unite(&FNetBase, FBase.get(), FJournal);
  // Asks for article 42 of an empty table, on a new stream each time. Returns the bytes written
  // and hands back the error, so both can be checked for the same call.
  const auto ecrireManquant = [&](Ref<IErreur>& AErreur) {
    TBytesStream flux;
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    AErreur = unite.EcrireArticle(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe(), 42, 1);
    return flux.Bytes();
  };
  Ref<IErreur> erreur;
  // Without a tracer.
  EXPECT_EQ(ecrireManquant(erreur), (TBytes{0x41, 0x6E, 0x45, 0x63}));
  ASSERT_TRUE(erreur);
  EXPECT_EQ(erreur->GetMessage(), u"Demande écriture article inexistant");

  Ref<TTraceurEssaiNetXi> traceur = ::orv::Creer<TTraceurEssaiNetXi>();
  // The unit finds the tracer through the extensions of the base, under the identifier of its
  // interface. Nothing is set on the unit itself.
  FBase->Extensions().AjouterExtension(ITraceurArticleNonEcrit::IID, Ref<IInterface>(traceur->CommeIInterface()));
  // The tracer's failure changes nothing.
  EXPECT_EQ(ecrireManquant(erreur), (TBytes{0x41, 0x6E, 0x45, 0x63}));
  ASSERT_TRUE(erreur);
  EXPECT_EQ(erreur->GetMessage(), u"Demande écriture article inexistant");
  ASSERT_EQ(traceur->FAppels.size(), 1u);
  EXPECT_EQ(traceur->FAppels[0].first, FBase->FVilles);
  EXPECT_EQ(traceur->FAppels[0].second, 42u);
  FBase->Extensions().SupprimerExtension(ITraceurArticleNonEcrit::IID);
}

TEST_F(NetXiTest, CreationCommandWhileReadingConflictsWithInitialArticles) {
  TNetXiVillesEssai unite(&FNetBase, FBase.get(), FJournal);
  // Handed over to the registry of the base with true and not deleted here. The plain pointer is
  // kept for the two calls below.
  auto* gestion = new TGestionArticlesInitiauxEtCommandes(FBase.get());
  FBase->ObjetsParClasse().EnregistrerObjet(TGestionArticlesInitiauxEtCommandes::StaticClassType(), gestion, true);
  // The counts must be taken before the article is added. NoterTablesAgrandies compares them with
  // the present ones to find the tables that hold initial articles.
  const std::vector<int32_t> avant = gestion->NoterNombresArticles();
  const TypeVilleEssai initiale{1, u"Initiale"};
  FBase->FVilles->AjouterArticle(&initiale);
  gestion->NoterTablesAgrandies(avant);

  Ref<IErreur> erreur;
  TypeVilleStockeeNetXi stockee{2, u"Commande"};
  // Outside a reading, the creation is played.
  unite.TraiterCommandeArticle(erreur, &stockee, false, 0);
  EXPECT_FALSE(erreur);
  // From here on the base counts as being read. The same kind of creation command as the one just
  // played now throws, and the conflict is not reported through the error argument.
  FNetBase.PositionnerEtat(TNetXi::cEtatLectureBase);
  stockee = {3, u"Conflit"};
  EXPECT_THROW(unite.TraiterCommandeArticle(erreur, &stockee, false, 0),
               EExceptionLectureConflitCommandeCreationArticleInitial);
  // A modification while reading is still played.
  stockee = {2, u"Modifiee"};
  unite.TraiterCommandeArticle(erreur, &stockee, true, 2);
  EXPECT_FALSE(erreur);
  EXPECT_EQ(Villes(), (std::vector<String>{u"1:Initiale", u"2:Modifiee"}));
}

TEST_F(NetXiTest, TableCreationGoesToItsDelegate) {
  RemplirVilles();
  {
    TNetXiVillesEssai unite(&FNetBase, FBase.get(), FJournal);
    TypeVilleEssai ville{0, u"Par la table"};
    // With a unit alive, a creation made on the table goes through the unit: ident 0 becomes 8 and
    // the journal begins with "AvantCreation".
    const uint32_t numero = FBase->FVilles->CreerArticleCS(&ville);
    EXPECT_EQ(ville.Ident, 8u);
    EXPECT_EQ(FBase->FVilles->Lire(numero).Nom, u"Par la table");
    EXPECT_EQ(FJournal.front(), u"AvantCreation");
    TypeVilleEssai doublon{0, u"A"};
    // The kind of exception shows which path was taken: EResultat from the unit here,
    // EExceptionCreationImpossible from the table itself once the unit is gone.
    EXPECT_THROW(FBase->FVilles->CreerArticleCS(&doublon), EResultat);
  }
  // Without a delegate the article is added as it is.
  TypeVilleEssai locale{20, u"Locale"};
  // Ident 20 is given by the caller and no unit is there to choose another. A number other than 0
  // means that the article was added.
  EXPECT_NE(FBase->FVilles->CreerArticleCS(&locale), 0u);
  TypeVilleEssai doublon{21, u"A"};
  EXPECT_THROW(FBase->FVilles->CreerArticleCS(&doublon), EExceptionCreationImpossible);
}

// A unit built through the virtual constructor.
class TNetXiConstruitEssai : public TNetXi {
  // Inherits the constructors of TNetXi, so it has the signature that CreerNetXi calls.
  // TNetXiVillesEssai declares a constructor of its own and is refused for that reason.
  ORV_CLASSE(TNetXiConstruitEssai, TNetXi)
public:
  using TNetXi::TNetXi;
  Ref<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override {
    return CreerSerialisateurType<TypeVilleStockeeNetXi>();
  }
  // The conversions do nothing and report no error, because this class is built to be inspected
  // and not to read or write.
  Ref<IErreur> ConvertirLecture(void*, void*, bool) override { return nullptr; }
  Ref<IErreur> ConvertirEcriture(const void*, void*, bool, int32_t) override { return nullptr; }
  void EnregistrerCreation(uint32_t) override {}
  void EnregistrerModification(uint32_t) override {}
  void EnregistrerSuppression(const TNumerosArticles&) override {}
};

TEST_F(NetXiTest, VirtualConstructorBuildsTheClassAsked) {
  std::unique_ptr<TNetXi> unite =
      CreerNetXi(TNetXiConstruitEssai::StaticClassType(), &FNetBase, FBase.get(), FBase->FVilles, u"VILLES", nullptr,
                 TypeVersion({2}), 60, true, nullptr, false, SD_Normale);
  ASSERT_TRUE(unite);
  EXPECT_EQ(unite->ClassType(), TNetXiConstruitEssai::StaticClassType());
  EXPECT_EQ(unite->Nom(), u"VILLES");
  // The unit was built with 60 as its size argument, which gives blocks of 16384 / 64 = 256
  // articles.
  EXPECT_EQ(unite->TailleBlocArticles(), 16384 / 64);
  EXPECT_TRUE(unite->CacheServeurOptimise());
  EXPECT_EQ(FBase->FVilles->GetDelegueModifications()->GetNom(), u"VILLES");
  // Destroyed before the refusals below, which are tried on the same table.
  unite.reset();
  // The abstract unit, a unit without that constructor, and a class that is no unit.
  for (const ClassInfo* classe : {TNetXi::StaticClassType(), TNetXiVillesEssai::StaticClassType(),
                                  TPersistanceBidonPourIdentsAuto::StaticClassType()})
    EXPECT_THROW(CreerNetXi(classe, &FNetBase, FBase.get(), FBase->FVilles, u"X", nullptr, TypeVersion({1}), 0, false,
                            nullptr, false, SD_Normale),
                 EInvalidCast);
}

// A base cipher whose secret changed: the stored values were enciphered with the old AES key.
class TChiffreurBaseEssaiNetXi : public TObjetInterfacable, public IChiffreurBase, public IFournisseurChiffreurs {
  ORV_CLASSE(TChiffreurBaseEssaiNetXi, TObjetInterfacable, IChiffreurBase, IFournisseurChiffreurs)
public:
  TChiffreurBaseEssaiNetXi() : TObjetInterfacable(true) {}
  void SetGestionSecret(const Ref<IGestionSecretChiffrementSymetrique>&) override {}
  Ref<IGestionSecretChiffrementSymetrique> GetGestionSecret() override { return nullptr; }
  bool ChiffrementModifie() override { return true; }
  // Index 0 stands for the old cipher, whatever the sensitivity. With another index the
  // sensitivity chooses between the two current ones.
  Ref<IChiffreur> GetChiffreur(int32_t AQuel, TypeSensibiliteDonnees ASensibilite) override {
    if (AQuel == 0) return FAncien;
    return ASensibilite == SD_Sensible ? FSensible : FNormal;
  }
  void OublierChiffreursStockes() override {}
  // Stored values are read with the old key and, in ChiffrerOctets, written with the new normal
  // one. That difference is what makes enciphering again necessary.
  TBytes DechiffrerOctets(const TBytes& AChiffre, int32_t, TypeSensibiliteDonnees) override {
    return FAncien->DechiffrerOctets(AChiffre);
  }
  TBytes ChiffrerOctets(const TBytes& AClair, TypeSensibiliteDonnees) override {
    return FNormal->ChiffrerOctets(AClair);
  }
  Ref<IChiffreur> ChiffreurNormal(bool AAncien) override { return AAncien ? FAncien : FNormal; }
  Ref<IChiffreur> ChiffreurSensible(bool AAncien) override { return AAncien ? FAncien : FSensible; }

  // Three different keys of 16 bytes. A text that one of these ciphers gives back correctly was
  // therefore enciphered with that same key, which is how the test tells them apart.
  Ref<IChiffreur> FAncien = CreerChiffreurAes(TBytes(16, 1), TBytes(16, 0));
  Ref<IChiffreur> FNormal = CreerChiffreurAes(TBytes(16, 2), TBytes(16, 0));
  Ref<IChiffreur> FSensible = CreerChiffreurAes(TBytes(16, 3), TBytes(16, 0));
};

TEST_F(NetXiTest, StoredEncipheredStringsAreEncipheredAgainWithTheTablesCipher) {
  Ref<TChiffreurBaseEssaiNetXi> chiffreur = ::orv::Creer<TChiffreurBaseEssaiNetXi>();
  // Kept so that it can be put back at the end, since the table belongs to the fixture and
  // outlives the ciphers made here.
  const Ref<IFournisseurChiffreurs> fournisseurAvant = FBase->FVilles->GetFournisseurChiffreurs();
  FBase->FVilles->SetFournisseurChiffreurs(Ref<IFournisseurChiffreurs>(chiffreur.get()));
  TNetXiVillesEssai unite(&FNetBase, FBase.get(), FJournal);
  TypeChaineChiffree ancienne;
  // A value as it would be found in storage, enciphered with the old key.
  ancienne.Chiffrer(u"Rue des Lilas", *chiffreur->FAncien);

  // The value is deciphered with the old key and enciphered again with the table's normal cipher,
  // so the new key must now give the street name back.
  EXPECT_EQ(unite.EnChaineChiffree({ancienne.FValeurChiffree}).Dechiffrer(*chiffreur->FNormal), u"Rue des Lilas");
  // The sensitive variant must come out under the sensitive key, although SD_Normale is passed
  // with the stored value.
  EXPECT_EQ(unite.EnChaineChiffreeSensible({ancienne.FValeurChiffree}, SD_Normale).Dechiffrer(*chiffreur->FSensible),
            u"Rue des Lilas");

  // A provider that is not a base cipher, and a unit without cipher: nothing to encipher with.
  FBase->FVilles->SetFournisseurChiffreurs(
      Ref<IFournisseurChiffreurs>(::orv::Creer<TFournisseurChiffreurNormale>(true, chiffreur->FNormal).get()));
  test::AttendreException<Exception>([&] { unite.EnChaineChiffree({ancienne.FValeurChiffree}); },
                                     u"Chiffreur non assigné");
  FBase->FVilles->SetFournisseurChiffreurs(fournisseurAvant);
}

}  // namespace

}  // namespace orv

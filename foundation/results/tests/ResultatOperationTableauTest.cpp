/*
 * Checks the results of operations on many articles, in a plain form with lists of article numbers
 * and an indexed form with one state per position. Elements are added as results or exceptions;
 * the last argument decides whether a failure is merely recorded or also raised. Local article
 * numbers differ between copies of a base, so writing turns them into Idents through the table,
 * and reading turns them back through the data set that the context finds by name. A table must
 * therefore be set before writing and a context before reading.
 */
#include "foundation/results/ResultatOperationTableau.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/results/ResultatBase.h"
#include "foundation/results/tests/FauxBaseDonnees.h"
#include "foundation/serialisation/tests/FormateursEssai.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using Etat = TResultatOperationTableauAvecIndices::TypeEtatOperation;
using Numeros = std::vector<uint32_t>;

// An error that is not a cancellation; the helper below makes one that is both, and so lands in
// both lists of a plain batch.
Ref<IResultat> ErreurResultatOperationTableau(StringView AMessage) { return Ref<IErreur>(Creer<TErreur>(true, AMessage)); }
Ref<IResultat> Annulation(StringView AMessage) { return Ref<IErreur>(Creer<TErreurAnnulation>(true, AMessage)); }

// The server's copy and the console's copy of a base: the same articles
// (Idents 501, 502, 503) under other local numbers.
struct DeuxCopies {
  // Ident 502 is article 2 for the server and 20 for the console, so a number that travelled
  // untranslated would be noticed.
  DeuxCopies() {
    for (uint32_t i = 1; i <= 3; ++i) {
      serveur->Table().Ajouter(i, 500 + i);
      console->Table().Ajouter(10 * i, 500 + i);
    }
  }
  // Both data sets bear the same name, which is how the console's reader finds its own copy for a
  // batch written by the server.
  std::unique_ptr<TFausseDonnee> serveur = CreerPossede<TFausseDonnee>(u"Eleves");
  std::unique_ptr<TFausseDonnee> console = CreerPossede<TFausseDonnee>(u"Eleves");
};

// Writes the result as an interfaced object and reads it in the console's base.
template <class T>
Ref<T> Transmettre(IInterface* AResultat, TFausseDonnee& AConsole) {
  Binaire b;
  b.f().EcrireInterface(AResultat, TFSTout::Classe());
  // Set after the writing, which goes through the server's table held by the result; the context
  // serves the reading.
  b.f().SetContexteSerialisation(ContexteDeBase({&AConsole}));
  return Interroger<T>(b.Rembobiner().LireInterface(TFSTout::Classe()));
}

TEST(ResultatOperationTableau, AnEmptyBatch) {
  Ref<TResultatOperationTableau> r = Creer<TResultatOperationTableau>(true);
  EXPECT_EQ(r->NbSucces(), 0);
  EXPECT_EQ(r->NbEchecs(), 0);
  EXPECT_FALSE(r->EstErreur());
  EXPECT_FALSE(r->EstAnnulation());
  EXPECT_FALSE(r->GetResultatFinal(OOT_AnnulerSiErreur));
  EXPECT_FALSE(r->GetResultatFinal(OOT_ContinuerSiErreur));
  // An empty batch has no final result in the first two modes, while the third returns the batch
  // itself even without an error.
  EXPECT_EQ(r->GetResultatFinal(OOT_ContinuerSiErreurRetourSucces).get(), r->CommeIResultat());

  const uint32_t numeros[] = {4, 5, 6};
  // Numbers can be added without a table; it is needed when the batch is written.
  r->AjouterSucces(numeros);
  EXPECT_EQ(r->NbSucces(), 3);
  // The batch result itself counts as a success and is not its own sub-result.
  EXPECT_TRUE(r->AjouterResultatElement(Ref<IResultat>(r->CommeIResultat()), 7, true));
  EXPECT_EQ(r->NbResultats(), 0);
  EXPECT_EQ(r->NbSucces(), 4);
}

TEST(ResultatOperationTableau, ElementsAreCountedByTheFlagsOfTheirResults) {
  Ref<TResultatOperationTableau> r = Creer<TResultatOperationTableau>(true);
  // No result at all means that the element succeeded. It is counted but adds no sub-result, hence
  // 2 results for 3 elements below.
  EXPECT_TRUE(r->AjouterResultatElement(nullptr, 1, true));
  EXPECT_TRUE(r->AjouterResultatElement(Creer<TResultat>(true), 2, true));
  EXPECT_FALSE(r->AjouterResultatElement(Annulation(u"verrouillé"), 3, true));
  EXPECT_EQ(r->NbSucces(), 2);
  EXPECT_EQ(r->GetEchecs(), Numeros{3});
  EXPECT_EQ(r->GetAnnulations(), Numeros{3});
  EXPECT_TRUE(r->EstErreur());
  EXPECT_FALSE(r->EstAnnulation()) << "there were successes";
  EXPECT_EQ(r->NbResultats(), 2);
  // One failure among successes is enough for this mode to give a result.
  EXPECT_TRUE(r->GetResultatFinal(OOT_AnnulerSiErreur));

  // Nothing succeeded and every failure was cancelled.
  Ref<TResultatOperationTableau> annule = Creer<TResultatOperationTableau>(true);
  annule->AjouterResultatElement(Annulation(u"a"), 1, true);
  annule->AjouterResultatElement(Annulation(u"b"), 2, true);
  EXPECT_TRUE(annule->EstAnnulation());
  annule->AjouterResultatElement(ErreurResultatOperationTableau(u"c"), 3, true);
  // With three failures and two cancellations, not every failure is a cancellation any more.
  EXPECT_FALSE(annule->EstAnnulation());
}

TEST(ResultatOperationTableau, StoppingAtTheFirstErrorRaisesItOnceRecorded) {
  Ref<TResultatOperationTableau> r = Creer<TResultatOperationTableau>(true);
  // With false as last argument the error is raised, but number 8 is recorded first, so the batch
  // still tells which element stopped it.
  test::AttendreException<EResultat>([&] { r->AjouterResultatElement(ErreurResultatOperationTableau(u"Doublon"), 8, false); }, u"Doublon");
  EXPECT_EQ(r->GetEchecs(), Numeros{8});
  EXPECT_THROW(r->AjouterResultatElement(Annulation(u"Abandon"), 9, false), EResultatAnnulation);
  // A cancellation that is no error does not stop the batch.
  Ref<IResultat> annulationSeule = Creer<TResultatBaseAnnulationTraitementSansErreur>(true);
  EXPECT_FALSE(r->AjouterResultatElement(annulationSeule, 10, false));
  // Number 9 was recorded before its exception; number 10 was added without one.
  EXPECT_EQ(r->GetAnnulations(), (Numeros{9, 10}));
}

TEST(ResultatOperationTableau, ExceptionsOfElements) {
  Ref<TResultatOperationTableau> r = Creer<TResultatOperationTableau>(true);
  EXPECT_TRUE(r->TraiterException(Exception(u"Disque plein"), 1, true));
  EXPECT_TRUE(r->TraiterException(EResultat(Annulation(u"Abandon")), 2, true));
  // An exception whose result is nil is still a failure.
  EXPECT_TRUE(r->TraiterException(EResultat(Ref<IResultat>()), 3, true));
  // This variant takes only exceptions that carry a result. For the others it returns false and
  // records nothing, which is why 4 and 5 are missing from the failures.
  EXPECT_FALSE(r->TraiterExceptionAvecResultat(std::runtime_error("bad"), 4, true));
  EXPECT_FALSE(r->TraiterExceptionAvecResultat(EResultat(Ref<IResultat>()), 5, true));
  EXPECT_TRUE(r->TraiterExceptionAvecResultat(EResultat(ErreurResultatOperationTableau(u"Refusé")), 6, true));

  EXPECT_EQ(r->NbSucces(), 0);
  EXPECT_EQ(r->GetEchecs(), (Numeros{1, 2, 3, 6}));
  EXPECT_EQ(r->GetAnnulations(), Numeros{2});
  // The separator precedes each of the four sub-results. Number 3 has no text, which leaves two
  // slashes in a row.
  EXPECT_EQ(ConcatenerResultats(Ref<IResultat>(r->CommeIResultat()), false, u"/"), u"/Disque plein/Abandon//Refusé");

  // A standard exception is also turned into a result, and raised again as EResultat with the same
  // text.
  test::AttendreException<EResultat>([&] { r->TraiterException(std::runtime_error("panne"), 7, false); }, u"panne");
}

TEST(ResultatOperationTableau, ArticlesTravelAsTheirIdents) {
  DeuxCopies base;
  Ref<TResultatOperationTableau> r = Creer<TResultatOperationTableau>(true);
  r->SetTable(&base.serveur->Table());
  const uint32_t succes[] = {1};
  r->AjouterSucces(succes);
  // Article 3 is added before article 2 to show that the lists keep the order of addition.
  r->AjouterResultatElement(Annulation(u"a"), 3, true);
  r->AjouterResultatElement(ErreurResultatOperationTableau(u"b"), 2, true);

  Binaire b;
  b.f().EcrireObjet(r.get(), TFSTout::Classe());
  TBytes attendu = OctetsChaine("TRESULTATOPERATIONTABLEAU");
  // The number of sub-results, which follow with their own class names.
  attendu.insert(attendu.end(), {2, 0, 0, 0});
  const TBytes a = OctetsChaine("TERREURANNULATION");
  const TBytes bb = OctetsChaine("TERREUR");
  attendu.insert(attendu.end(), a.begin(), a.end());
  attendu.insert(attendu.end(), {0, 0, 0, 0, 1, 0, 0, 0, 'a'});
  attendu.insert(attendu.end(), bb.begin(), bb.end());
  attendu.insert(attendu.end(), {0, 0, 0, 0, 1, 0, 0, 0, 'b'});
  const TBytes nom = OctetsChaine("Eleves");
  attendu.insert(attendu.end(), nom.begin(), nom.end());
  // Successes travel as a mere count, so their numbers are lost. Failures and cancellations are a
  // count followed by Idents, low byte first: 0xF7, 1 is 247 + 256 = 503.
  attendu.insert(attendu.end(), {1, 0, 0, 0,                           // successes
                                 2, 0, 0, 0, 0xF7, 1, 0, 0, 0xF6, 1, 0, 0,  // failures: 503, 502
                                 1, 0, 0, 0, 0xF7, 1, 0, 0});               // cancellations: 503
  EXPECT_EQ(b.Octets(), attendu);

  Ref<IResultatOperationTableau> lu = Transmettre<IResultatOperationTableau>(r->CommeIResultat(), *base.console);
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->NbSucces(), 1);
  // 503 and 502 become the console's 30 and 20, in the order written.
  EXPECT_EQ(lu->GetEchecs(), (Numeros{30, 20}));
  EXPECT_EQ(lu->GetAnnulations(), Numeros{30});
  EXPECT_EQ(lu->GetMessage(), u"");
  EXPECT_EQ(ConcatenerResultats(lu), u"ab");

  // An article the console's copy does not have.
  base.console->Table().Supprimer(20);
  // Ident 502 no longer has a number in the console, and the reading raises instead of giving 0.
  test::AttendreException([&] { Transmettre<IResultatOperationTableau>(r->CommeIResultat(), *base.console); },
                          kArticleInexistant);
}

TEST(ResultatOperationTableau, WritingAnArticleThatNoLongerExists) {
  DeuxCopies base;
  Ref<TResultatOperationTableau> r = Creer<TResultatOperationTableau>(true);
  Binaire b;
  // The table is required even for an empty batch, since the name of the data set is part of the
  // content.
  test::AttendreException<EInvalidOperation>([&] { b.f().EcrireObjet(r.get(), TFSTout::Classe()); },
                                             RS_ResultatOperationSansTable);

  r->SetTable(&base.serveur->Table());
  r->AjouterEchec(3);
  r->AjouterEchec(0);
  base.serveur->Table().Supprimer(3);
  test::AttendreException([&] { b.f().EcrireObjet(r.get(), TFSTout::Classe()); }, kArticleInexistant);
  // From here a missing article is written as 0 instead of raising. Number 0 was already written
  // as 0, so both failures come back as 0. Transmettre uses its own stream, and what the failed
  // writes left in b plays no part.
  r->SetToleranceArticleAbsent(true);
  Ref<IResultatOperationTableau> lu = Transmettre<IResultatOperationTableau>(r->CommeIResultat(), *base.console);
  EXPECT_EQ(lu->GetEchecs(), (Numeros{0, 0}));
}

TEST(ResultatOperationTableau, ReadingChecksTheDataSetAndTheCounts) {
  DeuxCopies base;
  Ref<TResultatOperationTableau> r = Creer<TResultatOperationTableau>(true);
  r->SetTable(&base.serveur->Table());
  Binaire b;
  b.f().EcrireObjet(r.get(), TFSTout::Classe());
  // A valid empty batch, kept as the model from which the damaged streams below are made.
  const TBytes octets = b.Octets();

  // No context, a name the base does not know, an object that is not a data set.
  b.Rembobiner();
  // Without a context the error is the same as for a name that the context does not know.
  test::AttendreException([&] { LireObjet<TResultatOperationTableau>(b.f(), TFSTout::Classe()); },
                          SGenericItemNotFound);
  std::unique_ptr<TFausseDonnee> autre = CreerPossede<TFausseDonnee>(u"Profs");
  b.f().SetContexteSerialisation(ContexteDeBase({autre.get()}));
  // The failed read has moved the position, so the stream is rewound before each new attempt.
  b.Rembobiner();
  test::AttendreException([&] { LireObjet<TResultatOperationTableau>(b.f(), TFSTout::Classe()); },
                          SGenericItemNotFound);
  Ref<IContexteSerialisation> contexte = ContexteDeBase({});
  // The name is found this time, but it leads to the table and not to the data set that holds it.
  contexte->SetObjet(u"Eleves", &base.console->Table());
  b.f().SetContexteSerialisation(contexte);
  b.Rembobiner();
  test::AttendreException<EInvalidCast>([&] { LireObjet<TResultatOperationTableau>(b.f(), TFSTout::Classe()); },
                                        SInvalidCast);

  // Counts: negative, then larger than the stream.
  // The content ends with the counts of successes, failures and cancellations.
  const size_t echecs = octets.size() - 8;
  // The batch is empty, so the stream ends with three counts of four bytes, and the one for
  // failures starts 8 bytes before the end.
  TBytes negatif = octets;
  // Four bytes of 0xFF make -1 as a signed count.
  for (size_t i = 0; i < 4; ++i) negatif.at(echecs + i) = 0xFF;
  Binaire lectureNegatif(negatif);
  lectureNegatif.f().SetContexteSerialisation(ContexteDeBase({base.console.get()}));
  test::AttendreException<EArgumentException>(
      [&] { LireObjet<TResultatOperationTableau>(lectureNegatif.f(), TFSTout::Classe()); }, SArgumentInvalid);
  TBytes enorme = octets;
  // The high byte stays 0, so the count is positive, 0x00FFFFFF = 16777215, and passes the sign
  // check; the error must come from the end of the stream.
  for (size_t i = 0; i < 3; ++i) enorme.at(echecs + i) = 0xFF;  // 16 million failures
  Binaire lectureEnorme(enorme);
  lectureEnorme.f().SetContexteSerialisation(ContexteDeBase({base.console.get()}));
  test::AttendreException<EReadError>(
      [&] { LireObjet<TResultatOperationTableau>(lectureEnorme.f(), TFSTout::Classe()); }, RS_ErreurLectureFlux);
}

TEST(ResultatOperationTableauAvecIndices, StatesByPosition) {
  DeuxCopies base;
  Ref<TResultatOperationTableauAvecIndices> r = Creer<TResultatOperationTableauAvecIndices>(true);
  r->SetTable(&base.serveur->Table());
  // Fixes the number of positions; here 0 to 3 are valid.
  r->Dimensionner(4);
  // The arguments are the result, the position in the batch, the article number, and whether to
  // continue after an error.
  EXPECT_TRUE(r->AjouterResultatElement(nullptr, 0, 2, true));
  EXPECT_FALSE(r->AjouterResultatElement(ErreurResultatOperationTableau(u"refusé"), 1, 0, true));
  r->AjouterAnnulation(2);
  // An error that is also a cancellation ends as a failure.
  EXPECT_FALSE(r->AjouterResultatElement(Annulation(u"abandon"), 3, 0, true));
  // Positions beyond the batch are ignored.
  r->AjouterSucces(4, 3);
  r->AjouterEchec(-1);

  EXPECT_EQ(std::vector<Etat>(r->Etats().begin(), r->Etats().end()),
            (std::vector<Etat>{Etat::Succes, Etat::Echec, Etat::Annulation, Etat::Echec}));
  EXPECT_EQ(r->NbSucces(), 1);
  EXPECT_EQ(r->NbEchecs(), 2);
  EXPECT_EQ(r->GetEchecs(), (Numeros{1, 3}));
  // A position has a single state, so position 3 is not listed here although its result is also a
  // cancellation; a plain batch would list it twice. Both lists hold positions, not article
  // numbers.
  EXPECT_EQ(r->GetAnnulations(), Numeros{2});
  EXPECT_TRUE(r->EstErreur());
  EXPECT_FALSE(r->EstAnnulation());

  // Starts at a value no article has, so that the 2 read below can only come from GetNumero.
  uint32_t numero = 99;
  EXPECT_TRUE(r->GetNumero(0, numero));
  EXPECT_EQ(numero, 2u);
  EXPECT_FALSE(r->GetNumero(1, numero));
  // Position 4 is past the end and gives false, as the failed position 1 does.
  EXPECT_FALSE(r->GetNumero(4, numero));

  // A success whose article is gone no longer counts.
  base.serveur->Table().Supprimer(2);
  // Successes are checked against the table at the time of the call, so the count can fall without
  // any change to the batch.
  EXPECT_EQ(r->NbSucces(), 0);

  Ref<TResultatOperationTableauAvecIndices> annule = Creer<TResultatOperationTableauAvecIndices>(true);
  annule->Dimensionner(2);
  annule->AjouterAnnulation(0);
  annule->AjouterAnnulation(1);
  EXPECT_TRUE(annule->EstAnnulation());
  // The failure replaces the cancellation already noted at position 0, and does so before the
  // exception leaves.
  test::AttendreException<EResultat>([&] { annule->TraiterException(Exception(u"arrêt"), 0, false); }, u"arrêt");
  EXPECT_EQ(annule->Etats()[0], Etat::Echec);
}

TEST(ResultatOperationTableauAvecIndices, PositionsTravelWithTheIdentsOfTheirArticles) {
  DeuxCopies base;
  Ref<TResultatOperationTableauAvecIndices> r = Creer<TResultatOperationTableauAvecIndices>(true);
  r->SetTable(&base.serveur->Table());
  r->Dimensionner(3);
  r->AjouterSucces(0, 3);
  r->AjouterEchec(1);
  r->AjouterSucces(2, 1);

  Binaire b;
  b.f().EcrireObjet(r.get(), TFSTout::Classe());
  TBytes fin = OctetsChaine("Eleves");
  // A count of 3, then an Ident and a state for each position: 503 with 1 for success, 0 with 2
  // for the failure that has no article, 501 with 1.
  fin.insert(fin.end(), {3, 0, 0, 0, 0xF7, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0xF5, 1, 0, 0, 1, 0, 0, 0});
  const TBytes octets = b.Octets();
  // Keeps the start of the comparison inside the stream. Only the end is compared, as the class
  // name and the sub-results come first.
  ASSERT_GE(octets.size(), fin.size());
  EXPECT_TRUE(std::equal(fin.begin(), fin.end(), octets.end() - static_cast<std::ptrdiff_t>(fin.size())));

  Ref<ICreationResultatOperationTableau> lu =
      Transmettre<ICreationResultatOperationTableau>(r->CommeIResultat(), *base.console);
  ASSERT_TRUE(lu);
  uint32_t numero = 0;
  EXPECT_TRUE(lu->GetNumero(0, numero));
  // Position 0 held article 3 on the server, which is Ident 503 and so 30 in the console; position
  // 2 goes from 1 through 501 to 10.
  EXPECT_EQ(numero, 30u);
  EXPECT_FALSE(lu->GetNumero(1, numero));
  EXPECT_TRUE(lu->GetNumero(2, numero));
  EXPECT_EQ(numero, 10u);
  // Both successes still count, since the console's table has their articles.
  EXPECT_EQ(Interroger<IResultatOperationTableau>(lu)->NbSucces(), 2);
}

}  // namespace
}  // namespace orv

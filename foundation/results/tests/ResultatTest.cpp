/*
 * Checks results and errors as trees: which exception a result makes, how sub-results are added,
 * flattened and joined into text, and what remains of a tree or its exception after a trip through
 * a stream. The helpers build errors and reduce a list of results to its messages, so one
 * comparison covers content, order and count. The stream tests write into a Binaire, rewind it and
 * read the same bytes back, so the rewind has to come between the two. The final test covers the
 * debugger output switch, which is global state.
 */
#include "foundation/results/Resultat.h"

#include <gtest/gtest.h>

#include "foundation/serialisation/tests/FormateursEssai.h"
#include "platform/rtl/Debogueur.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

Ref<IErreur> ErreurResultat(StringView AMessage) { return Creer<TErreur>(true, AMessage); }
Ref<IErreur> AnnulationResultat(StringView AMessage) { return Creer<TErreurAnnulation>(true, AMessage); }

std::vector<String> Messages(const TableauResultats& AResultats) {
  std::vector<String> messages;
  for (const Ref<IResultat>& r : AResultats) messages.push_back(r->GetMessage());
  return messages;
}

// The class comes from the metadata interface, since an interface reference alone does not tell
// which class implements it. An object without that interface gives null, which makes a comparison
// fail instead of crashing the test.
const ClassInfo* ClasseDe(IInterface* AObjet) {
  Ref<IAvecMetaInfoClasse> avec = Interroger<IAvecMetaInfoClasse>(AObjet);
  return avec ? avec->GetMetaInfoClasse()->GetClasse() : nullptr;
}

// Also answers IDetailResultat, which gives ConcatenerResultats a detail to place before the
// message.
class TErreurAvecDetailEssai : public TErreur, public IDetailResultat {
  ORV_CLASSE(TErreurAvecDetailEssai, TErreur, IDetailResultat)
public:
  using TErreur::TErreur;
  String GetDetail() override { return u"détail"; }
};

// Can be written and read like the others but is no IResultat: the case where a valid object turns
// up in a place meant for results.
class TPasUnResultatEssai : public TObjetSerialisable {
  ORV_CLASSE(TPasUnResultatEssai, TObjetSerialisable)
public:
  using TObjetSerialisable::TObjetSerialisable;
};

TEST(Resultat, FlagsAndTheExceptionTheyChoose) {
  Ref<TResultat> vide = Creer<TResultat>(true);
  EXPECT_EQ(vide->GetMessage(), u"");
  EXPECT_FALSE(vide->EstErreur());
  EXPECT_FALSE(vide->EstAnnulation());
  EXPECT_EQ(vide->NbResultats(), 0);
  // A result that is no error can still make an exception. It is the plain class, and it refers to
  // the same result object, not to a copy.
  std::unique_ptr<EResultat> e = vide->CreerException();
  EXPECT_EQ(e->ClassType(), EResultat::StaticClassType());
  EXPECT_EQ(e->GetResultat().get(), vide->CommeIResultat());

  Ref<IErreur> erreur = ErreurResultat(u"Base absente");
  EXPECT_TRUE(erreur->EstErreur());
  EXPECT_FALSE(erreur->EstAnnulation());
  EXPECT_EQ(erreur->CreerException()->ClassType(), EResultat::StaticClassType());

  Ref<IErreur> annulation = AnnulationResultat(u"Abandon");
  EXPECT_TRUE(annulation->EstErreur());
  EXPECT_TRUE(annulation->EstAnnulation());
  // CreerException hands back a base pointer, and throwing through the base type would slice the
  // object. Relancer must keep the real class, so that the cancellation handler is reached.
  try {
    annulation->CreerException()->Relancer();
  } catch (const EResultatAnnulation& x) {
    EXPECT_EQ(x.Message(), u"Abandon");
    // Both sides are brought to IInterface first, because pointers to two interfaces of one object
    // may differ.
    EXPECT_EQ(Interroger<IInterface>(x.Resultat()), Interroger<IInterface>(annulation));
  }

  // An exception without a result.
  EResultat sansResultat{Ref<IResultat>()};
  EXPECT_EQ(sansResultat.Message(), u"");
  EXPECT_FALSE(sansResultat.Resultat());
}

TEST(Resultat, SubResultsAreKeptInOrderAndFlattenedDepthFirst) {
  // The tree is R(A(A1(A11), A2), B). It mixes AjouterDans, called on the child, with
  // AjouterResultat, called on the parent; both must link the same way.
  Ref<IErreur> racine = ErreurResultat(u"R");
  Ref<IErreur> a = ErreurResultat(u"A");
  Ref<IErreur> a1 = ErreurResultat(u"A1");
  ErreurResultat(u"A11")->AjouterDans(a1);
  a1->AjouterDans(a);
  a->AjouterResultat(ErreurResultat(u"A2"));
  racine->AjouterResultat(a);
  racine->AjouterResultat(ErreurResultat(u"B"));
  // A null child and a null parent are both ignored; the lists below show no extra entry.
  racine->AjouterResultat(nullptr);
  ErreurResultat(u"orphelin")->AjouterDans(nullptr);

  EXPECT_EQ(Messages(racine->GetResultats()), (std::vector<String>{u"A", u"B"}));
  // A result comes before its own sub-results and the whole branch before the next sibling: A, A1,
  // A11, A2, then B. The root itself is left out.
  EXPECT_EQ(Messages(racine->GetTousLesResultats()), (std::vector<String>{u"A", u"A1", u"A11", u"A2", u"B"}));

  // No test for duplicates.
  racine->AjouterResultat(a);
  // Only direct sub-results count: A, B and A again make 3, whatever lies below them.
  EXPECT_EQ(racine->NbResultats(), 3);
}

TEST(Resultat, GatheringCreatesTheErrorOnFirstNeed) {
  Ref<IErreur> erreur;
  // With nothing to gather the error stays null, so a caller can test it to learn whether
  // something failed.
  AjouterResultatSousErreur(nullptr, erreur, u"Échec");
  AjouterObjetResultatSousErreur(nullptr, erreur, u"Échec");
  EXPECT_FALSE(erreur);

  AjouterResultatSousErreurFmt(ErreurResultat(u"ligne 1"), erreur, u"Échec de %d lignes", {2});
  ASSERT_TRUE(erreur);
  EXPECT_EQ(erreur->GetMessage(), u"Échec de 2 lignes");
  // Once there, the message is not built again (a bad pattern does not matter).
  AjouterResultatSousErreurFmt(ErreurResultat(u"ligne 2"), erreur, u"%d %d", {});
  AjouterObjetResultatSousErreur(Ref<IInterface>(ErreurResultat(u"ligne 3")), erreur, u"Autre");
  EXPECT_EQ(Messages(erreur->GetResultats()), (std::vector<String>{u"ligne 1", u"ligne 2", u"ligne 3"}));

  Ref<IErreur> autre;
  // Null is skipped, but an object that is not a result is a cast error.
  test::AttendreException<EIntfCastError>(
      [&] { AjouterObjetResultatSousErreur(Creer<TPasUnResultatEssai>(true), autre, u"x"); }, SIntfCastError);

  Ref<IErreur> parent;
  // The same gathering started from the child: the missing parent is created and receives it.
  ErreurResultat(u"enfant")->AjouterSousErreur(parent, u"parent");
  ASSERT_TRUE(parent);
  EXPECT_EQ(parent->GetMessage(), u"parent");
  EXPECT_EQ(Messages(parent->GetResultats()), std::vector<String>{u"enfant"});
}

TEST(Resultat, ConcatenationOfATree) {
  Ref<IErreur> x = ErreurResultat(u"X");
  x->AjouterResultat(ErreurResultat(u"Y"));
  x->AjouterResultat(Ref<IErreur>(Creer<TErreurAvecDetailEssai>(true, u"Z")));
  EXPECT_EQ(ConcatenerResultats(x), u"XYZ");
  // The separator goes between results only. The detail stands before its own message, parted from
  // it by a line break, and the root comes first as in the plain form.
  EXPECT_EQ(ConcatenerResultats(x, true, u" | "), u"X | Y | détail\r\nZ");
  EXPECT_EQ(ConcatenerResultats(nullptr), u"");
}

TEST(Resultat, ATreeOfErrorsTravelsWithItsClassesMessagesAndOrder) {
  Ref<IErreur> racine = ErreurResultat(u"X");
  Ref<IErreur> y = AnnulationResultat(u"Y");
  y->AjouterResultat(ErreurResultat(u"Y1"));
  racine->AjouterResultat(y);
  racine->AjouterResultat(ErreurResultat(u"Z"));

  Binaire b;
  b.f().EcrireInterface(racine.get(), TFSTout::Classe());
  const TBytes octets = b.Octets();
  const TBytes entete = OctetsChaine("TERREUR");
  ASSERT_GE(octets.size(), entete.size());
  EXPECT_TRUE(std::equal(entete.begin(), entete.end(), octets.begin()));

  Ref<IErreur> lu = Interroger<IErreur>(b.Rembobiner().LireInterface(TFSTout::Classe()));
  ASSERT_TRUE(lu);
  // Reading must end exactly where writing did, or whatever follows in a stream would be read from
  // the wrong place.
  EXPECT_EQ(b.flux.Position(), b.flux.Size());
  EXPECT_EQ(lu->GetMessage(), u"X");
  const TableauResultats tous = lu->GetTousLesResultats();
  EXPECT_EQ(Messages(tous), (std::vector<String>{u"Y", u"Y1", u"Z"}));
  EXPECT_EQ(ClasseDe(tous[0].get()), TErreurAnnulation::StaticClassType());
  EXPECT_EQ(ClasseDe(tous[1].get()), TErreur::StaticClassType());
  EXPECT_EQ(ClasseDe(tous[2].get()), TErreur::StaticClassType());
  EXPECT_TRUE(tous[0]->EstAnnulation());
}

TEST(Resultat, AnErrorIsItsNameItsSubResultsThenItsMessage) {
  TErreur erreur(false, u"é");
  Binaire b;
  b.f().EcrireObjet(&erreur, TFSTout::Classe());
  TBytes attendu = OctetsChaine("TERREUR");
  // After the name come a sub-result count of 0 and the message length, both four bytes with the
  // low byte first. The length counts UTF-8 bytes, not characters: é is C3 A9, so 2.
  attendu.insert(attendu.end(), {0, 0, 0, 0, 2, 0, 0, 0, 0xC3, 0xA9});
  EXPECT_EQ(b.Octets(), attendu);
  // Read by its class as owned object.
  std::unique_ptr<TErreur> lu = LireObjet<TErreur>(b.Rembobiner(), TFSTout::Classe());
  EXPECT_EQ(lu->GetMessage(), u"é");
}

TEST(Resultat, ReadingDropsWhatIsNotAResultAndRefusesWhatAPeerCannotMean) {
  // The class is declared so that the reader can create it. The object is then dropped for not
  // being a result, not for having an unknown name.
  DeclarerClasseSerialisable<TPasUnResultatEssai>();
  Binaire b;
  TPasUnResultatEssai pasUnResultat(false);
  b.f().WriteString(u"TERREUR");
  b.f().WriteInteger(2);
  b.f().EcrireObjet(&pasUnResultat, TFSTout::Classe());
  b.f().EcrireInterface(ErreurResultat(u"gardé").get(), TFSTout::Classe());
  b.f().WriteString(u"racine");
  std::unique_ptr<TErreur> lu = LireObjet<TErreur>(b.Rembobiner(), TFSTout::Classe());
  // Two were announced and one is kept. The dropped object is still read to its end, otherwise the
  // next one could not be found.
  EXPECT_EQ(Messages(lu->GetResultats()), std::vector<String>{u"gardé"});

  // A count larger than the stream: nothing is sized by it.
  b.flux.Clear();
  b.f().WriteString(u"TERREUR");
  b.f().WriteInteger(0x7FFFFFFF);
  test::AttendreException<EReadError>([&] { LireObjet<TErreur>(b.Rembobiner(), TFSTout::Classe()); },
                                      RS_ErreurLectureFlux);

  // A chain deeper than the formatter allows.
  Ref<IErreur> chaine = ErreurResultat(u"0");
  // The loop puts kProfondeurMaximaleObjets + 10 parents above the first error. Writing such a
  // chain is expected to succeed; reading it is what must fail.
  for (int i = 1; i <= kProfondeurMaximaleObjets + 10; ++i) {
    Ref<IErreur> parent = ErreurResultat(u"niveau");
    parent->AjouterResultat(chaine);
    chaine = parent;
  }
  b.flux.Clear();
  b.f().EcrireInterface(chaine.get(), TFSTout::Classe());
  test::AttendreException<EReadError>([&] { b.Rembobiner().LireInterface(TFSTout::Classe()); }, RS_ErreurLectureFlux);
}

TEST(Resultat, TheExceptionOfAResultTravelsWithIt) {
  Binaire b;
  EcrireException(b.f(), *AnnulationResultat(u"Import abandonné")->CreerException());
  // Two exceptions follow each other in one stream, so reading the first must stop exactly where
  // the second begins.
  EcrireException(b.f(), EResultat(Ref<IResultat>()));
  b.Rembobiner();
  try {
    LireEtRelancerException(b.f());
    ADD_FAILURE() << "not raised";
  } catch (const EResultatAnnulation& e) {
    EXPECT_EQ(e.Message(), u"Import abandonné");
    ASSERT_TRUE(e.Resultat());
    EXPECT_TRUE(e.Resultat()->EstAnnulation());
    EXPECT_EQ(ClasseDe(e.Resultat().get()), TErreurAnnulation::StaticClassType());
  }
  // The cancellation handler stands first, since handlers are tried in order and one for EResultat
  // would take cancellations too.
  try {
    LireEtRelancerException(b.f());
  } catch (const EResultatAnnulation&) {
    ADD_FAILURE() << "a failure read as a cancellation";
  } catch (const EResultat& e) {
    EXPECT_FALSE(e.Resultat());
  }

  // Without a result, the message written stays.
  b.flux.Clear();
  EResultat sansResultat{Ref<IResultat>()};
  sansResultat.SetMessage(u"Serveur arrêté");
  EcrireException(b.f(), sansResultat);
  b.Rembobiner();
  try {
    LireEtRelancerException(b.f());
  } catch (const EResultat& e) {
    EXPECT_EQ(e.Message(), u"Serveur arrêté");
    EXPECT_FALSE(e.Resultat());
  }
}

TEST(Resultat, DebuggerLinesOnlyWhenSwitchedOn) {
  // The earlier setting is kept and put back at the end, so the other tests run with the switch as
  // they found it.
  const bool avant = SortieDebogueurActive();
  FixerSortieDebogueur(false);
  testing::internal::CaptureStderr();
  SortieDebogueur(u"rien");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  FixerSortieDebogueur(true);
  testing::internal::CaptureStderr();
  SortieDebogueurFmt(u"Transaction %s non terminée", {u"Élèves"});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Transaction Élèves non terminée\n");
  FixerSortieDebogueur(avant);
}

}  // namespace
}  // namespace orv

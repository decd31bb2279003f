/*
 * Checks the refusals a table operation can give and the open and close events of a work session.
 * The refusals are built without any database: each is handed a unit that only has a name and,
 * where it accepts one, an index, and its text is then compared. One of them also goes through a
 * binary formatter and back to show what survives the trip. The debug option is global state that
 * changes these texts, so the tests on refusals run in a fixture that restores it. The session
 * test drives a real session over test bases and compares the states its subscriber recorded.
 */
#include "database/base/ResultatsBase.h"

#include <gtest/gtest.h>

#include "database/base/CustomNetDonnee.h"
#include "database/base/SessionDeTravail.h"
#include "database/tests/BaseTransEssai.h"
#include "foundation/properties/OptionsLibrairies.h"

namespace orv {
namespace {

// A table unit reduced to its name.
class TNetTableNommeeEssai : public TCustomNetTable {
  ORV_CLASSE(TNetTableNommeeEssai, TCustomNetTable)
public:
  // The tests use the unit for its name alone, the "VILLES" seen in the debug texts, so null
  // results and a zero count are enough in the overrides.
  explicit TNetTableNommeeEssai(StringView ANom) : TCustomNetTable(nullptr, ANom, {}, nullptr, false, SD_Normale) {}
  Ref<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override { return nullptr; }
  Ref<IErreur> ConvertirLecture(void*, void*, bool) override { return nullptr; }
  Ref<IErreur> ConvertirEcriture(const void*, void*, bool, int32_t) override { return nullptr; }
  int32_t NombreArticles() override { return 0; }
  Ref<IErreur> LireEntete(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> LireDonnees(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> EcrireEntete(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> EcrireDonnees(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
};

// The library option debug, given back at the end.
class ResultatsBaseDebug : public testing::Test {
protected:
  ~ResultatsBaseDebug() override { OptionsLibrairies().debug = FDebug; }
  // Read when the fixture is built, before the test body can change the option; the destructor
  // therefore puts back the earlier value even after a failed assertion.
  bool FDebug = OptionsLibrairies().debug;
};

struct CasMessageResultatBase {
  // A lambda without captures converts to this plain function pointer, so each row builds a fresh
  // result when the loop calls it.
  Ref<IResultat> (*Creer)();
  const char16_t* Message;
  // The expected answer of Supports for IBaseArticleInexistant: the type of a refusal, not just
  // its text, tells a missing article apart.
  bool ArticleInexistant;
};

TEST_F(ResultatsBaseDebug, EachRefusalGivesItsTextAndOnlyIndexRefusalsAddTheirIndexInDebug) {
  const CasMessageResultatBase cas[] = {
      {[] { return Ref<IResultat>(Creer<TResultatBaseArticleInexistant>(true)->CommeIResultat()); },
       u"Article Inexistant", true},
      {[] { return Ref<IResultat>(Creer<TResultatBaseCreationImpossible>(true)->CommeIResultat()); },
       u"Cet article existe déjà: idx (VILLES)", false},
      {[] { return Ref<IResultat>(Creer<TResultatBaseModificationImpossible>(true)->CommeIResultat()); },
       u"Modification impossible: idx (VILLES)", false},
      {[] { return Ref<IResultat>(Creer<TResultatBaseSuppressionImpossible>(true)->CommeIResultat()); },
       u"Suppression impossible", false},
      {[] { return Ref<IResultat>(Creer<TResultatBaseArticleParDefaut>(true)->CommeIResultat()); },
       u"Le traitement n'est pas autorisé sur un article par défaut", false},
  };
  OptionsLibrairies().debug = true;
  // Declared outside the loop so that it outlives each result, which is given its address.
  TNetTableNommeeEssai villes(u"VILLES");
  for (const CasMessageResultatBase& c : cas) {
    Ref<IResultat> resultat = c.Creer();
    SCOPED_TRACE(UTF8Encode(c.Message));
    auto* operation = dynamic_cast<TResultatBaseOperationTable*>(resultat.get());
    ASSERT_TRUE(operation);
    operation->SetNetXi(&villes);
    // The cast gives null for a refusal that carries no index, and the step is skipped.
    if (auto* index = dynamic_cast<TResultatBaseInfosIndex*>(operation)) index->SetInfosIndex(u"idx");
    EXPECT_EQ(resultat->GetMessage(), c.Message);
    EXPECT_TRUE(resultat->EstErreur());
    EXPECT_EQ(Supports<IBaseArticleInexistant>(resultat), c.ArticleInexistant);
  }
}

TEST_F(ResultatsBaseDebug, ACreationRefusalKeepsItsIndexButLosesItsUnitWhenItTravels) {
  TNetTableNommeeEssai villes(u"VILLES");
  Ref<TResultatBaseCreationImpossible> refus = Creer<TResultatBaseCreationImpossible>(true);
  refus->SetNetXi(&villes);
  // The text is composed on each call, not at creation: the same object is asked again after the
  // index is set, and must not show it while debug is off.
  OptionsLibrairies().debug = false;
  EXPECT_EQ(refus->GetMessage(), u"Cet article existe déjà");
  refus->SetInfosIndex(u"idx");
  EXPECT_EQ(refus->GetMessage(), u"Cet article existe déjà") << "debug off";

  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IFormatter& f = static_cast<IBinaryFormatter&>(*formateur);
  f.EcrireInterface(refus->CommeIResultat(), TFSTout::Classe());
  const TBytes octets = flux.Bytes();
  const std::string nom = "TRESULTATBASECREATIONIMPOSSIBLE";
  // Guards the iterators below: the class name is 31 characters long and starts at offset 4, so at
  // least 35 bytes are needed.
  ASSERT_GE(octets.size(), 4 + nom.size());
  EXPECT_EQ(std::string(octets.begin() + 4, octets.begin() + 4 + static_cast<std::ptrdiff_t>(nom.size())), nom);

  // Writing left the position at the end, and the same stream is now read from its start.
  flux.SetPosition(0);
  Ref<IInterface> lu = f.LireInterface(TFSTout::Classe());
  // The queried reference is a temporary that ends with this statement; lu keeps the object alive
  // for the raw pointer.
  auto* relu = dynamic_cast<TResultatBaseCreationImpossible*>(Interroger<IResultat>(lu).get());
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->InfosIndex(), u"idx");
  EXPECT_EQ(relu->NetXi(), nullptr);
  OptionsLibrairies().debug = true;
  EXPECT_EQ(relu->GetMessage(),
            u"Cet article existe déjà: idx ("
            u"???"
            u")");
}

class TAbonneSessionEssai {
public:
  // Records the state as seen from inside the notification, which shows that the session has
  // already switched when its subscribers are called.
  void SurChangement(ISessionDeTravail* ASession) { FEtats.push_back(ASession->EstOuverte()); }
  std::vector<bool> FEtats;
};

TEST(SessionDeTravail, SubscribersHearOfEverySwitchAndOfNothingElse) {
  test::TBaseXiVillesEssai base(1);
  test::TBaseTransEssai baseTrans(&base);
  auto invocateurs = CreerPossede<TGestionnaireInvocateursMultiples>(false, geiAbandonner);
  TAbonneSessionEssai abonne;
  // Subscribed before the session exists, so an event sent by its creation would be recorded too
  // and fail the first check.
  invocateurs->GetInvocateurEvenement<TSessionDeTravailChangeEvent>().Ajouter(
      PtrMethodeDe<&TAbonneSessionEssai::SurChangement>(&abonne), false);
  Ref<TNetSessionDeTravail> session = Creer<TNetSessionDeTravail>(true, &base, invocateurs.get(), nullptr);

  session->Fermer();
  EXPECT_TRUE(abonne.FEtats.empty()) << "closed at creation";
  baseTrans.FRetenir = true;
  EXPECT_FALSE(session->PeutOuvrir());
  // A refused opening raises nothing and leaves the session closed, so a caller has to look at
  // EstOuverte afterwards.
  session->Ouvrir();
  EXPECT_FALSE(session->EstOuverte()) << "the base holds its events back";
  baseTrans.FRetenir = false;
  session->Ouvrir();
  session->Ouvrir();
  EXPECT_TRUE(session->EstOuverte());
  session->Fermer();
  session->Fermer();
  // Six calls to Ouvrir and Fermer give two entries: closing a closed session, the refused opening
  // and the repeated calls stay silent.
  EXPECT_EQ(abonne.FEtats, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace orv

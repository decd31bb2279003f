/*
 * Checks that the fixed results and the refusal exceptions can be created from their registered
 * names and keep their identity through the binary formatter. Each result in the table is
 * instantiated without arguments, compared with its expected message and flags, written, and read
 * back in the context of a base. Batch results need a table before they are written, and a context
 * that knows the data set's name before they are read. Refusals follow a similar path, but reading
 * them throws the exception again.
 */
#include "foundation/results/ResultatBase.h"

#include <gtest/gtest.h>

#include "foundation/results/tests/FauxBaseDonnees.h"
#include "foundation/serialisation/tests/FormateursEssai.h"

namespace orv {
namespace {

struct CasResultat {
  const char16_t* Nom;  // as it travels
  const char16_t* Message;
  bool Erreur;
  bool Annulation;
};

// The flags are those of a fresh instance. Error and cancellation are independent, and all four
// combinations occur: a partial batch starts with neither, and becomes an error once an element
// fails.
constexpr CasResultat kResultats[] = {
    {u"TRESULTATBASEANNULATIONTRAITEMENTAVECERREUR", u"Erreur sur traitement comptabilisée dans les Echecs", true,
     true},
    {u"TRESULTATBASEANNULATIONTRAITEMENTSANSERREUR", u"Erreur sur traitement comptabilisée dans les Succes", false,
     true},
    {u"TRESULTATBASEDROITSINSUFFISANTS", u"Droits insuffisants", true, true},
    {u"TRESULTATBASESUPPRESSIONELEMENTIMPOSSIBLE", u"Erreur(s) lors de la suppression d'un article", true, false},
    {u"TRESULTATBASEMODIFICATIONELEMENTIMPOSSIBLE", u"Modification impossible", true, false},
    {u"TRESULTATBASEMODIFICATIONELEMENTPARDEFAUTIMPOSSIBLE", u"C'est un article par défaut !!", true, false},
    {u"TRESULTATMODELEDOCUMENTORIGINALINEXISTANT", u"Le modèle de document original est introuvable sur le disque.",
     true, false},
    {u"TRESULTATBASELOGINDEJAUTILISE", u"Cet identifiant est déjà utilisé !", true, false},
    {u"TRESULTATERREURFICHIERPHOTO", u"Erreur lors de la manipulation d'un fichier photo", false, false},
    {u"TRESULTATBASECLASSEPREVNONCONCERNE1ERECHAIRE", u"La classe n'est pas soumise à la pondération de 1ère chaire",
     false, true},
    {u"TRESULTATBASEMEFNONCONCERNE1ERECHAIRE", u"Le mef n'est pas soumis à la pondération de 1ère chaire", false,
     true},
    {u"TRESULTATERREURMODELEDOCUMENT", u"Erreur lors de la lecture du modèle de document", true, true},
    {u"TRESULTATBASESUPPRESSIONTABLEAUPARTIELLE", u"Erreur(s) lors de la suppression d'un tableau d'articles", false,
     false},
    {u"TRESULTATBASEMODIFICATIONTABLEAUPARTIELLE", u"Erreur(s) lors de la modification d'un tableau d'articles",
     false, false},
    {u"TRESULTATBASECREATIONTABLEAUPARTIELLE", u"Erreur(s) lors de la création d'un tableau d'articles", false, false},
    {u"TRESULTATBASEAJOUTMODIFINDISPORENCONTRETABLEAUPARTIELLE",
     u"Erreur lors de la modification des indisponibilités rencontres", false, false},
    {u"TRESULTATBASECREATIONCONSEILSTABLEAUPARTIELLE", u"Problème de construction de conseil pour classe", false,
     false},
    {u"TRESULTATBASECREATIONTABLEAUPARTIELLEAPARTIRELEVE", u"Erreur à l'affectation des options des élèves", false,
     false},
    {u"TRESULTATBASEAJOUTERAUPARTICIPANTCONSEILTABLEAUPARTIELLE",
     u"Erreur lors de l'ajout des indisponibilités participants conseil", false, false},
    {u"TRESULTATBASEENLEVERAUPARTICIPANTCONSEILTABLEAUPARTIELLE",
     u"Erreur lors de la suppression des indisponibilités participants conseil", false, false},
};

// The answer may be null, so callers check it before use; a missing declaration then fails on its
// own name instead of crashing the test.
Ref<IInstanciateur> InstanciateurDe(StringView ANom) {
  return Interroger<IInstanciateur>(TSingletonMetaInfo::GetMetaInfoParNom(ANom));
}

TEST(ResultatBase, FixedResultsAreReadByTheirNamesWithTheirMessagesAndFlags) {
  // Lives outside the loop because the batch results and the reading context refer to it. Its
  // table has no articles, which suits the failure numbered 0 added below: 0 is written as 0
  // without a lookup.
  std::unique_ptr<TFausseDonnee> donnee = CreerPossede<TFausseDonnee>(u"Eleves");
  for (const CasResultat& cas : kResultats) {
    SCOPED_TRACE(UTF8Encode(cas.Nom));
    Ref<IInstanciateur> instanciateur = InstanciateurDe(cas.Nom);
    ASSERT_TRUE(instanciateur) << "not declared";
    // Nothing is passed in, so the message and the flags checked next come from the class itself.
    Ref<IResultat> resultat = Interroger<IResultat>(instanciateur->InstancierInterface());
    ASSERT_TRUE(resultat);
    EXPECT_EQ(resultat->GetMessage(), cas.Message);
    EXPECT_EQ(resultat->EstErreur(), cas.Erreur);
    EXPECT_EQ(resultat->EstAnnulation(), cas.Annulation);
    // Results that are not batches do not answer this interface and skip the block.
    if (Ref<IEditionResultatOperationTableau> lot = Interroger<IEditionResultatOperationTableau>(resultat)) {
      lot->SetTable(&donnee->Table());
      // A partial batch is an error once an element failed.
      lot->AjouterEchec(0);
      EXPECT_TRUE(resultat->EstErreur());
    }

    Binaire b;
    b.f().EcrireInterface(resultat.get(), TFSTout::Classe());
    // Needed for reading a batch, whose stream names its data set: the reader finds Eleves through
    // this context.
    b.f().SetContexteSerialisation(ContexteDeBase({donnee.get()}));
    Ref<IResultat> lu = Interroger<IResultat>(b.Rembobiner().LireInterface(TFSTout::Classe()));
    ASSERT_TRUE(lu);
    // The interface alone would not show a result read back as some other class, so the class name
    // is compared as well.
    EXPECT_EQ(Interroger<IAvecMetaInfoClasse>(lu)->GetMetaInfoClasse()->GetNom(), cas.Nom);
    EXPECT_EQ(lu->GetMessage(), cas.Message);
    // Reading must consume exactly what was written; bytes left over would be taken for the start
    // of the next object in a longer stream.
    EXPECT_EQ(b.flux.Position(), b.flux.Size());
  }
  // Callers can recognise missing rights by this interface. The second check uses a result with
  // the same two flags, which therefore cannot tell them apart.
  EXPECT_TRUE(Supports<IResultatDroitsInsuffisant>(
      InstanciateurDe(u"TRESULTATBASEDROITSINSUFFISANTS")->InstancierInterface()));
  EXPECT_FALSE(Supports<IResultatDroitsInsuffisant>(
      InstanciateurDe(u"TRESULTATBASEANNULATIONTRAITEMENTAVECERREUR")->InstancierInterface()));
}

TEST(ResultatBase, RefusalsTravelAsTheirOwnClassWithMessageAndTitle) {
  for (const char16_t* nom : {u"EEXCEPTIONVALEUROBLIGATOIRE", u"EEXCEPTIONDOUBLON", u"EERREURMODIFICATIONIMPOSSIBLE",
                              u"EERREURCREATIONIMPOSSIBLE", u"EERREURSUPPRESSIONIMPOSSIBLE"}) {
    SCOPED_TRACE(UTF8Encode(nom));
    Ref<IInstanciateur> instanciateur = InstanciateurDe(nom);
    ASSERT_TRUE(instanciateur) << "not declared";
    std::unique_ptr<TObject> objet = instanciateur->Instancier();
    // The cast borrows the object, which objet still owns, to reach the message and the title that
    // all these classes share.
    auto* refus = dynamic_cast<EExceptionSerialisableAvecTitre*>(objet.get());
    ASSERT_TRUE(refus);
    refus->SetMessage(u"Le nom est obligatoire");
    refus->SetTitre(u"Élève");

    Binaire b;
    EcrireException(b.f(), *refus);
    try {
      LireEtRelancerException(b.Rembobiner());
    } catch (const EExceptionSerialisableAvecTitre& e) {
      // Caught by reference to the common base, the exception keeps its own class, so ClassType
      // can be compared with that of the refusal written.
      EXPECT_EQ(e.ClassType(), refus->ClassType());
      EXPECT_EQ(e.Message(), u"Le nom est obligatoire");
      EXPECT_EQ(e.Titre(), u"Élève");
    }
  }
}

}  // namespace
}  // namespace orv

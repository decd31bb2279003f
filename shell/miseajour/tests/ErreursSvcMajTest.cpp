// The update service's errors as they come back from it: each one written and read as a result
// keeps its class, its fields and its message, and a result exception naming one is rebuilt as it.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/FormatSerialisation.h"
#include "shell/miseajour/ErreursSvcMaj.h"

namespace orv {
namespace {

// Sends update-service errors through the binary formatter and checks that what comes back is the
// same error. This helper writes an error to a memory stream, rewinds it and reads it with a
// second formatter; the writer's scope ends before reading starts. The stream must then be fully
// consumed, so a field written but not read back is noticed. The tests build on it with a table of
// errors, a query for the MIME error's own interface, and a separate path where the error travels
// inside an exception.
Ref<IResultat> RelireErreurSvcMaj(IResultat* AErreur) {
  TBytesStream flux;
  {
    auto ecrivain = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    static_cast<IFormatter&>(static_cast<IBinaryFormatter&>(*ecrivain)).EcrireInterface(AErreur, TFSTout::Classe());
  }
  flux.SetPosition(0);
  auto lecteur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  Ref<IResultat> relu = Interroger<IResultat>(
      static_cast<IFormatter&>(static_cast<IBinaryFormatter&>(*lecteur)).LireInterface(TFSTout::Classe()));
  EXPECT_EQ(flux.Position(), flux.Size());
  return relu;
}

// Gives null both for an empty result and for one of another class, so a single assertion covers
// both. The pointer owns nothing and is valid only while a reference keeps the result alive.
template <class T>
T* CommeErreurSvcMaj(const Ref<IResultat>& AResultat) {
  return AResultat ? dynamic_cast<T*>(AResultat.get()) : nullptr;
}

struct CasErreurSvcMaj {
  // A factory and not an object, so each error is created when its case runs.
  std::function<Ref<TErreur>()> Creer;
  const char16_t* Message;
  // Whether the copy read back holds the same own fields.
  std::function<bool(TErreur&, TErreur&)> MemesChamps;
};

// Hides the concrete class behind a comparison of two TErreur. Both must be T, otherwise the
// answer is false; then the values AChamps picks from each are compared, for example the pair 12
// and "D:" for the disk-space error. An error without fields of its own returns a constant, which
// leaves only the class check.
template <class T, class F>
std::function<bool(TErreur&, TErreur&)> Champs(F AChamps) {
  return [AChamps](TErreur& AA, TErreur& AB) {
    auto* a = dynamic_cast<T*>(&AA);
    auto* b = dynamic_cast<T*>(&AB);
    return a && b && AChamps(*a) == AChamps(*b);
  };
}

TEST(ErreursSvcMaj, EachErrorReadBackKeepsItsClassFieldsAndMessage) {
  // Most messages contain the field values, but the MIME error's response content does not appear
  // in its message. Only the field comparison would notice its loss, so a new error needs all its
  // fields in its comparison.
  const CasErreurSvcMaj cas[] = {
      {[] { return Ref<TErreur>(Creer<TSvcMajErreurVersionInexistante>(true, u"2026.0.2.5")); },
       u"La version 2026.0.2.5 n'est pas disponible.",
       Champs<TSvcMajErreurVersionInexistante>([](auto& AE) { return AE.FVersion; })},
      {[] { return Ref<TErreur>(Creer<TSvcMajErreurVersionEnCours>(true, u"2026.1")); },
       u"La version 2026.1 est déjà en cours de téléchargement.",
       Champs<TSvcMajErreurVersionEnCours>([](auto& AE) { return AE.FVersion; })},
      {[] { return Ref<TErreur>(Creer<TSvcMajErreurConnecWinHttp>(true, 12029)); },
       u"Connexion internet impossible. Erreur http 12029.",
       Champs<TSvcMajErreurConnecWinHttp>([](auto& AE) { return AE.FCode; })},
      {[] { return Ref<TErreur>(Creer<TSvcMajErreurPlaceDisqueInsuffisante>(true, 12, u"D:")); },
       u"Le téléchargement a été annulé. La place disponible sur le lecteur D: est insuffisante (12 Mo restants).",
       Champs<TSvcMajErreurPlaceDisqueInsuffisante>([](auto& AE) { return std::pair(AE.FMoRestants, AE.FLecteur); })},
      {[] { return Ref<TErreur>(Creer<TSvcMajErreurTypeMimeNonValide>(true, u"text/html", u"<html>panne</html>")); },
       u"Le Type Mime n'est pas valide : text/html",
       Champs<TSvcMajErreurTypeMimeNonValide>([](auto& AE) { return std::pair(AE.FTypeMime, AE.FContenuReponse); })},
      {[] { return Ref<TErreur>(Creer<TSvcMajErreurFichierNonSigne>(true, u"0x800B0100")); },
       u"Le fichier reçu n'est pas correctement signé. Code Erreur : 0x800B0100",
       Champs<TSvcMajErreurFichierNonSigne>([](auto& AE) { return AE.FCodeErreur; })},
      {[] { return Ref<TErreur>(Creer<TSvcMajErreurInstallation>(true, u"orvalis (412)")); },
       u"Au moins un processus en exécution empêche le lancement de l'installation. orvalis (412)",
       Champs<TSvcMajErreurInstallation>([](auto& AE) { return AE.FListeProcessus; })},
      {[] { return Ref<TErreur>(Creer<TSvcMajErreurSignature>(true)); },
       u"Le service de mise à jour ne peut pas vérifier les signatures numériques des exécutables qu'il télécharge "
       u"sur ce poste. Veuillez effectuer les mises à jour Windows.",
       Champs<TSvcMajErreurSignature>([](auto&) { return 0; })},
  };
  for (const CasErreurSvcMaj& c : cas) {
    const Ref<TErreur> erreur = c.Creer();
    SCOPED_TRACE(UTF8Encode(erreur->ClassName()));
    EXPECT_EQ(erreur->GetMessage(), c.Message);
    EXPECT_TRUE(erreur->EstErreur());
    // The result is passed on as a plain interface pointer; erreur keeps the object alive while it
    // is written and compared.
    const Ref<IResultat> relu = RelireErreurSvcMaj(erreur->CommeIResultat());
    ASSERT_TRUE(relu);
    TErreur* copie = CommeErreurSvcMaj<TErreur>(relu);
    ASSERT_TRUE(copie);
    // The exact class is compared because the casts in Champs would also accept a class derived
    // from the expected one.
    EXPECT_EQ(copie->ClassType(), erreur->ClassType());
    EXPECT_TRUE(c.MemesChamps(*erreur, *copie));
    EXPECT_EQ(relu->GetMessage(), c.Message);
  }
}

TEST(ErreursSvcMaj, TheMimeErrorGivesItsResponseContentThroughItsInterface) {
  const Ref<TSvcMajErreurTypeMimeNonValide> erreur =
      Creer<TSvcMajErreurTypeMimeNonValide>(true, u"text/html", u"<html>panne</html>");
  const Ref<IResultat> relu = RelireErreurSvcMaj(erreur->CommeIResultat());
  // The interface is requested from the copy read back, not from the original, so both the class
  // and its content must have survived the stream.
  const Ref<IErreurTypeMimeNonValide> mime = Interroger<IErreurTypeMimeNonValide>(relu);
  ASSERT_TRUE(mime);
  EXPECT_EQ(mime->GetContenuReponse(), u"<html>panne</html>");
}

TEST(ErreursSvcMaj, AResultExceptionNamingAnErrorIsRebuiltAsThatClass) {
  TBytesStream flux;
  {
    auto ecrivain = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    // Writes the exception, not the bare result. The error it carries has to go with it for the
    // reader to rebuild the right class.
    EcrireException(
        static_cast<IBinaryFormatter&>(*ecrivain),
        EResultat(Ref<IResultat>(Creer<TSvcMajErreurVersionInexistante>(true, u"2026.0.2.5")->CommeIResultat())));
  }
  flux.SetPosition(0);
  auto lecteur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  try {
    // This call is expected to throw, so the next line is reached only if nothing was raised.
    LireEtRelancerException(static_cast<IBinaryFormatter&>(*lecteur));
    ADD_FAILURE() << "nothing raised";
  } catch (const EResultat& e) {
    EXPECT_EQ(e.Message(), u"La version 2026.0.2.5 n'est pas disponible.");
    // The message alone could come from a plain text copy; the cast and the field show that the
    // error object itself was rebuilt inside the exception.
    auto* erreur = CommeErreurSvcMaj<TSvcMajErreurVersionInexistante>(e.Resultat());
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->FVersion, u"2026.0.2.5");
  }
}

}  // namespace
}  // namespace orv

/*
 * Carries a service call through bytes and back within one process. TraiterAppel encodes the
 * caller's frame, then Executer decodes it into its own, has the concentrator call the
 * implementation and encodes the outcome. AEchec tells the caller whether those bytes hold a
 * response or an exception. RelireDescription makes a similar round trip with a service
 * description.
 */
#include "foundation/serialisation/tests/BoucleServices.h"

#include <gtest/gtest.h>

namespace orv::essai {

void DeclarerEssais() {
  DeclarerClasseSerialisable<TValeurEssai>();
  DeclarerInterfaceInvocable<IServiceEssaiEtendu>();
}

TServeurEssai::TServeurEssai(Ref<IInterface> AImplementation, Ref<IInfoServiceInvocable> AInfo)
    : FImplementation(std::move(AImplementation)), FConcentrateur(Creer<TConcentrateurDInterface>(true)) {
  FConcentrateur->DefinirInfoService(AInfo);
}

TBytes TServeurEssai::Executer(int32_t AIndice, const TBytes& ARequete, bool& AEchec) {
  TBytesStream requete(ARequete);
  TBytesStream reponse;
  auto formateurRequete = Formateur(requete);
  auto formateurReponse = Formateur(reponse);
  AEchec = false;
  try {
    TInfoMethodeServiceInvocable& methode = MethodeAppelee(*FConcentrateur->InfoService(), AIndice);
    TAppelServiceInvocable appel(methode, true);
    appel.LireRequete(static_cast<IBinaryFormatter&>(*formateurRequete), TFSTout::Classe());
    FConcentrateur->TransmettreAppel(FImplementation.get(), AIndice, appel.Pile());
    appel.EcrireReponse(static_cast<IBinaryFormatter&>(*formateurReponse), TFSTout::Classe());
  } catch (const std::exception& e) {
    AEchec = true;
    // Drops whatever a failing EcrireReponse has already written, so that the bytes hold the
    // exception alone.
    reponse.Clear();
    EcrireException(static_cast<IBinaryFormatter&>(*formateurReponse), e);
  }
  return reponse.Bytes();
}

int32_t TConcentrateurBoucle::TraiterAppel(int32_t AIndiceMethode, TypePileAppel& APile) {
  TInfoMethodeServiceInvocable& methode = *InfoService()->GetMethode(AIndiceMethode);
  TAppelServiceInvocable appel(methode, false);
  {
    TBytesStream requete;
    auto formateur = Formateur(requete);
    appel.EcrireRequete(APile, static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
    // Kept before the call, so a test can still examine the request when the call fails.
    DerniereRequete = requete.Bytes();
  }
  bool echec = false;
  DerniereReponse = FServeur.Executer(AIndiceMethode, DerniereRequete, echec);
  TBytesStream reponse(DerniereReponse);
  auto formateur = Formateur(reponse);
  // Has to come before LireReponse, which expects the layout of a response and not that of an
  // exception.
  if (echec) LireEtRelancerException(static_cast<IBinaryFormatter&>(*formateur));
  appel.LireReponse(APile, static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
  return methode.TaillePile;
}

Ref<IInfoServiceInvocable> RelireDescription(IInfoServiceInvocable& AInfo, TypeClasseFormatSerialisation AFormat,
                                             TBytes* AOctets) {
  TBytesStream flux;
  auto formateur = Formateur(flux);
  IBinaryFormatter& f = *formateur;
  AFormat->Serialiser(&AInfo, f);
  if (AOctets) *AOctets = flux.Bytes();
  // One stream and one formatter serve both directions, so reading must start again from the
  // beginning.
  flux.SetPosition(0);
  Ref<TInfoServiceInvocable> lue = Creer<TInfoServiceInvocable>(0u);
  AFormat->Deserialiser(static_cast<IInfoServiceInvocable*>(lue.get()), f);
  EXPECT_EQ(flux.Position(), flux.Size()) << "the whole description is read";
  return lue;
}

}  // namespace orv::essai

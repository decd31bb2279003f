/*
 * Checks the messages of a service call from both ends: the request bytes built from argument
 * addresses, the reply of a serving object, and the values that reach the caller's variables when
 * that reply is read. A last test covers the choice of the called method by position.
 */
#include "foundation/serialisation/AppelServiceInvocable.h"

#include <gtest/gtest.h>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/tests/BoucleServices.h"
#include "platform/rtl/Format.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using namespace essai;

class Appels : public testing::Test {
protected:
  void SetUp() override {
    DeclarerEssais();
    info = InfoServiceInvocable<IServiceEssaiEtendu>();
  }
  // The request of a call given by its arguments' addresses (the result's first).
  TBytes Requete(int32_t APosition, std::vector<void*> AAdresses) {
    // The index in AAdresses is the parameter index, so the order must follow the method's
    // description. The addresses are set before EcrireRequete, which reads the arguments through
    // the call stack.
    TInfoMethodeServiceInvocable& methode = *info->GetMethode(APosition);
    TypePileAppel pile(methode.TaillePile);
    for (size_t i = 0; i < AAdresses.size(); ++i)
      methode.Parametres(static_cast<int32_t>(i))->FixerAdresseValeur(pile, AAdresses[i]);
    TAppelServiceInvocable appel(methode, false);
    TBytesStream flux;
    auto formateur = Formateur(flux);
    appel.EcrireRequete(pile, static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
    return flux.Bytes();
  }

  Ref<IInfoServiceInvocable> info;
};

TEST_F(Appels, OnlyInputsAreSentInOrderAndOnlyOutputsComeBackFromTheLast) {
  // Saluer(valeur ANom, out AValeur): String — the name alone is sent.
  String resultat = u"ancien";
  String nom = u"Éa";
  Ref<IValeurEssai> valeur = Creer<TValeurEssai>(true, u"ignorée");
  // The text is sent as a four-byte length, lowest byte first, then UTF-8: "Éa" has two characters
  // but three bytes. Neither "ancien" nor "ignorée" may appear.
  EXPECT_EQ(Requete(IServiceEssai::Invocable::Saluer, {&resultat, &nom, &valeur}),
            (TBytes{3, 0, 0, 0, 0xC3, 0x89, 'a'}));
  // Renommer sends its var string.
  EXPECT_EQ(Requete(IServiceEssaiEtendu::Invocable::Renommer, {&nom}), (TBytes{3, 0, 0, 0, 0xC3, 0x89, 'a'}));

  // The serving side answers the interface, then the result.
  TServeurEssai serveur(Ref<IInterface>(Creer<TServiceEssai>(true)), info);
  bool echec = false;
  // The server gets a different name, "Z", so its reply can't be confused with the caller's own
  // values.
  const TBytes reponse = serveur.Executer(IServiceEssai::Invocable::Saluer, {1, 0, 0, 0, 'Z'}, echec);
  ASSERT_FALSE(echec);
  const std::string texte(reponse.begin(), reponse.end());
  EXPECT_EQ(texte.find("TVALEURESSAI"), 4u);
  // The tail is 4 length bytes and the 9 of "Bonjour Z". The explicit 13 is needed because the
  // literal contains zero bytes, which would otherwise end it.
  EXPECT_EQ(texte.substr(texte.size() - 13), std::string("\x09\0\0\0Bonjour Z", 13));

  // The caller gets both back.
  TInfoMethodeServiceInvocable& methode = *info->GetMethode(IServiceEssai::Invocable::Saluer);
  TypePileAppel pile(methode.TaillePile);
  // The same three variables now serve as destinations. They still hold their old values, so the
  // checks below show which ones the reply replaces.
  methode.Parametres(0)->FixerAdresseValeur(pile, &resultat);
  methode.Parametres(1)->FixerAdresseValeur(pile, &nom);
  methode.Parametres(2)->FixerAdresseValeur(pile, &valeur);
  TAppelServiceInvocable appel(methode, false);
  TBytesStream flux(reponse);
  auto formateur = Formateur(flux);
  appel.LireReponse(pile, static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
  EXPECT_EQ(resultat, u"Bonjour Z");
  EXPECT_EQ(valeur->Texte(), u"valeur de Z");
  EXPECT_EQ(nom, u"Éa") << "an input is not given back";
}

TEST_F(Appels, TheCalledMethodIsCheckedBeforeAnythingIsRead) {
  // 2 and 9 lie just outside the accepted positions 3 and 8, so an error of one at either end is
  // caught.
  for (int32_t position : {-5, 0, 2, 9, 99})
    test::AttendreException([&] { MethodeAppelee(*info, position); },
                            Format(RS_PositionMethodeInvalide_DS, {position, String(u"IServiceEssaiEtendu")}));
  // Addresses are compared: the result must be the description held by the interface's info, not a
  // copy.
  EXPECT_EQ(&MethodeAppelee(*info, 3), info->GetMethode(3));
  EXPECT_EQ(&MethodeAppelee(*info, 8), info->GetMethode(8));
}

}  // namespace
}  // namespace orv

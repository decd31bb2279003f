// The callbacks that servers call on the console travel as remote calls: each
// one goes from a generated proxy through bytes to the dispatcher and the
// real implementation, and its description survives being written and read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/serialisation/CallbackAvecAttente.h"
#include "foundation/serialisation/Progression.h"
#include "foundation/serialisation/tests/BoucleServices.h"

namespace orv {
namespace {

using namespace essai;

// The two sides of one interface: Distant() is the caller's proxy.
template <class I>
class Liaison {
public:
  // The server receives the implementation and its description; the client is built on that server
  // and then given a description of the same interface, without which Distant() would have nothing
  // to answer.
  explicit Liaison(Ref<IInterface> AImplementation)
      : FServeur(std::move(AImplementation), InfoServiceInvocable<I>()),
        FClient(Creer<TConcentrateurBoucle>(FServeur)) {
    FClient->DefinirInfoService(InfoServiceInvocable<I>());
  }
  Ref<I> Distant() { return Interroger<I>(FClient); }
  const TBytes& DerniereRequete() const { return FClient->DerniereRequete; }

private:
  // Must stay declared before FClient: the client is built from it and has to be destroyed first.
  TServeurEssai FServeur;
  Ref<TConcentrateurBoucle> FClient;
};

// Stands for the real factory at the far end. It notes the calls in order, with their arguments as
// text, and the identifier that came with the last one.
class FabriqueNotee : public TObjetInterfacable, public IFabriqueProgressionAsync {
  ORV_CLASSE(FabriqueNotee, TObjetInterfacable, IFabriqueProgressionAsync)
public:
  FabriqueNotee() : TObjetInterfacable(true) {}
  std::vector<std::string> Appels;
  Guid Dernier;
  void Noter(const Guid& AId, std::string AAppel) {
    Dernier = AId;
    Appels.push_back(std::move(AAppel));
  }
  void Instancier(const Guid& AId, TKBPatienceOptions AOptions, const String& ACaption) override {
    // The option set is noted as the decimal value of its single byte, so KBPOInfoSecondaire alone
    // reads as 8.
    Noter(AId, "Instancier " + std::to_string(AOptions.Octets()[0]) + " " + UTF8Encode(ACaption));
  }
  void Liberer(const Guid& AId) override { Noter(AId, "Liberer"); }
  void Afficher(const Guid& AId) override { Noter(AId, "Afficher"); }
  void Masquer(const Guid& AId) override { Noter(AId, "Masquer"); }
  void SetChangeTitre(const Guid& AId, const String& ATexte) override { Noter(AId, "Titre " + UTF8Encode(ATexte)); }
  void SetTexteInfo(const Guid& AId, const String& ATexte) override { Noter(AId, "Texte " + UTF8Encode(ATexte)); }
  void SetValeur(const Guid& AId, int32_t AValeur) override { Noter(AId, "Valeur " + std::to_string(AValeur)); }
  void SetValeurMin(const Guid& AId, int32_t AValeur) override { Noter(AId, "Min " + std::to_string(AValeur)); }
  void SetValeurMax(const Guid& AId, int32_t AValeur) override { Noter(AId, "Max " + std::to_string(AValeur)); }
  void SetOptions(const Guid& AId, TKBPatienceOptions AOptions) override {
    Noter(AId, "Options " + std::to_string(AOptions.Octets()[0]));
  }
};

TEST(RappelsInvocables, TheOperationOutcomeCrossesTheLoopback) {
  Ref<ICallbackStatutOperationResult> local = CreerCallbackAvecAttente();
  // The braces matter: with parentheses this line would declare a function taking a parameter
  // named local.
  Liaison<ICallbackStatutOperationResult> resultat{Ref<IInterface>(local)};
  Ref<ICallbackStatutOperationResult> distant = resultat.Distant();
  ASSERT_TRUE(distant);
  distant->SignalerCodeEchec(7, u"Échec du serveur");
  // Read on the local object to show that the signal arrived; the same questions put to distant
  // below also bring their answers back through bytes.
  EXPECT_TRUE(local->EstUnEchec());
  EXPECT_EQ(local->CodeErreur(), 7u);
  EXPECT_EQ(distant->Erreur(), u"Échec du serveur");
  EXPECT_EQ(distant->CodeErreur(), 7u);
  EXPECT_TRUE(distant->EstFait());
  distant->SignalerSucces();
  // A later outcome replaces the earlier one, so the success wipes out the failure signalled
  // above.
  EXPECT_TRUE(distant->EstUnSucces());
  EXPECT_FALSE(distant->EstUnEchec());

  // The parent interface alone, on its own proxy.
  Liaison<ICallbackStatutOperation> statut{Ref<IInterface>(local)};
  statut.Distant()->SignalerEchec(u"refus");
  // No code is given with SignalerEchec, so the callback records this fixed one.
  EXPECT_EQ(local->CodeErreur(), uint32_t{cCodeEchecSignale});
  EXPECT_EQ(local->Erreur(), u"refus");

  // A fresh callback, so that the outcome read below cannot be left over from the calls above.
  Ref<ICallbackStatutOperationResult> enCours = CreerCallbackAvecAttente();
  // The object made by CreerCallbackAvecAttente serves this interface as well, and an abandon is
  // recorded in the same code and message as a failure.
  Liaison<ICallbackServiceAsynchrone> service{Ref<IInterface>(enCours)};
  service.Distant()->SignalerAbandon(true, u"Service arrêté");
  EXPECT_EQ(enCours->CodeErreur(), uint32_t{cCodeAbandon});
  EXPECT_EQ(enCours->Erreur(), u"Service arrêté");
}

TEST(RappelsInvocables, AnIndicatorDrivesARemoteFactory) {
  Ref<FabriqueNotee> fabrique = Creer<FabriqueNotee>();
  Liaison<IFabriqueProgressionAsync> liaison{Ref<IInterface>(fabrique)};
  {
    // The indicator is given the proxy instead of the factory itself, so what it sends has to
    // cross as bytes. Its destruction at the end of the block makes the last remote call,
    // "Liberer".
    Ref<IProgression> progression =
        CreerFabriqueProgression(liaison.Distant())->CreerProgression({KBPOInfoSecondaire}, u"Copie");
    progression->SetTitre(u"Titre");
    progression->SetTexte(u"Texte");
    progression->SetMax(50);
    progression->SetValeur(60);  // at the bound: always sent
    progression->Afficher();
    progression->Masquer();
  }
  // The "8" is the option byte. "Valeur 50" is the 60 asked for, brought down to the maximum set
  // just before.
  EXPECT_EQ(fabrique->Appels,
            (std::vector<std::string>{"Instancier 8 Copie", "Titre Titre", "Texte Texte", "Max 50", "Valeur 50",
                                      "Afficher", "Masquer", "Liberer"}));
  // Noted with the last call, it shows that the indicator's identifier travelled with the notice.
  EXPECT_FALSE(fabrique->Dernier.IsNull());
}

TEST(RappelsInvocables, DescriptionsReadBackEqualTheDeclaredOnes) {
  const std::vector<Ref<IInfoServiceInvocable>> declarees = {
      InfoServiceInvocable<ICallbackStatutOperation>(), InfoServiceInvocable<ICallbackStatutOperationResult>(),
      InfoServiceInvocable<ICallbackServiceAsynchrone>(), InfoServiceInvocable<IFabriqueProgressionAsync>()};
  // In the order of declarees, with the methods in slot order. Inherited ones are listed first:
  // the Result interface repeats the three of its parent and adds six.
  const std::vector<std::vector<String>> methodes = {
      {u"SignalerSucces", u"SignalerEchec", u"SignalerCodeEchec"},
      {u"SignalerSucces", u"SignalerEchec", u"SignalerCodeEchec", u"EstUnSucces", u"EstUnEchec", u"EstFait",
       u"Erreur", u"CodeErreur", u"Attendre"},
      {u"SignalerAbandon"},
      {u"Instancier", u"Liberer", u"Afficher", u"Masquer", u"SetChangeTitre", u"SetTexteInfo", u"SetValeur",
       u"SetValeurMin", u"SetValeurMax", u"SetOptions"}};
  for (size_t i = 0; i < declarees.size(); ++i) {
    IInfoServiceInvocable& declaree = *declarees[i];
    SCOPED_TRACE(UTF8Encode(declaree.GetNomService()));
    // Slots 0 to 2 are those of IInterface.
    ASSERT_EQ(declaree.GetNombreMethodes(), static_cast<int32_t>(methodes[i].size()) + 3);
    // The name at index m is expected at position m + 3; a method moved or inserted in an
    // interface makes this fail.
    for (size_t m = 0; m < methodes[i].size(); ++m)
      EXPECT_EQ(declaree.GetMethode(static_cast<int32_t>(m) + 3)->Nom, methodes[i][m]);
    TBytes octets, relus;
    // octets receives the bytes of the declared description, and relus those of the description
    // read from them. Equal bytes show that nothing was lost in reading, even for settings without
    // a check of their own.
    Ref<IInfoServiceInvocable> lue = RelireDescription(declaree, TFSTout::Classe(), &octets);
    RelireDescription(*lue, TFSTout::Classe(), &relus);
    EXPECT_EQ(relus, octets);
    EXPECT_EQ(lue->GetNomService(), declaree.GetNomService());
    // Throws at the first difference between a received description and the local one, so a
    // description that went through bytes must still pass.
    EXPECT_NO_THROW(VerifierDescriptionRecue(*lue, declaree));
  }
}

}  // namespace
}  // namespace orv

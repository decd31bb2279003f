#include <gtest/gtest.h>

#include "comm/services/InvocateursMultiples.h"
#include "tests/support/AttendreException.h"
#include "users/schema/TableUTI_ServeurSecondaire.h"
#include "users/stockage/AbonneModificationEtatServeursUTI.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"

namespace orv {

namespace {

constexpr Guid cHoteAbonneUTI = Guid::Litteral("{11111111-2222-3333-4444-555555555555}");

// Two data servers (numbers 1 and 2, idents 5 and 6) and one secondary server (number 1, ident 5),
// all stopped, in a base whose invoker manager is the test's; the subscriber is created on it.
struct TEnvironnementAbonneUTI {
  TEnvironnementAbonneUTI() {
    TSetupBaseXi::SetFournisseurServices(FBase.get(), nullptr, FInvocateurs.get());
    for (uint32_t ident : {5u, 6u}) {
      TypeServeurDonnees serveur;
      serveur.Ident = ident;
      serveur.GUID = u"G" + IntToStr(static_cast<int32_t>(ident));
      serveur.NomSysteme = serveur.GUID;
      FBase->Ajouter(9, serveur);
    }
    TypeServeurSecondaire secondaire;
    secondaire.Ident = 5;
    secondaire.GUID = u"S1";
    secondaire.NumeroServeurDonnees = 1;
    FBase->Ajouter(10, secondaire);
    TAbonneModificationEtatServeursUTI::Creer(*FBase);
  }
  INotifieurCSModificationDonneesRAMUTI& Diffuseur() {
    FDiffuseur = Interroger<INotifieurCSModificationDonneesRAMUTI>(Invocateur()->GetDiffuseur());
    return *FDiffuseur;
  }
  Ref<IInvocateurMultiple> Invocateur() { return FInvocateurs->GetInvocateur<INotifieurCSModificationDonneesRAMUTI>(); }
  template <class TArticle>
  TArticle Article(int32_t ATable, uint32_t ANumero) {
    TArticle article{};
    FBase->FTables[static_cast<size_t>(ATable)]->LireArticle(ANumero, &article);
    return article;
  }

  // The manager outlives the base, as the connection outlives the bases it serves.
  std::unique_ptr<TGestionnaireInvocateursMultiples> FInvocateurs =
      CreerPossede<TGestionnaireInvocateursMultiples>(false, geiAbandonner);
  std::unique_ptr<test::TBaseXiUTIEssai> FBase = CreerPossede<test::TBaseXiUTIEssai>();
  Ref<INotifieurCSModificationDonneesRAMUTI> FDiffuseur;
};

TBytes OctetsHoteAbonneUTI() {
  const auto octets = cHoteAbonneUTI.ToBytes();
  return TBytes(octets.begin(), octets.end());
}

}  // namespace

// Each notification reaches the article of its number (not of its ident) in its own table; an
// unknown number changes nothing.
TEST(AbonneModificationEtatServeursUTITest, EtatAppliqueALArticleDuNumero) {
  struct Cas {
    bool Secondaire;
    uint32_t Numero;
    // Data servers 1 and 2, then the secondary server, after the notification.
    TypeEtatServeur Attendus[3];
  };
  const Cas cas[] = {
      {false, 2, {ES_Arrete, ES_EnService, ES_Arrete}}, {false, 1, {ES_EnService, ES_Arrete, ES_Arrete}},
      {true, 1, {ES_Arrete, ES_Arrete, ES_EnService}},  {false, 5, {ES_Arrete, ES_Arrete, ES_Arrete}},
      {true, 2, {ES_Arrete, ES_Arrete, ES_Arrete}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Secondaire << " " << c.Numero);
    TEnvironnementAbonneUTI env;
    if (c.Secondaire)
      env.Diffuseur().SurModificationEtatServeurSecondaire(c.Numero, ES_EnService, OctetsHoteAbonneUTI());
    else
      env.Diffuseur().SurModificationEtatServeurDonnees(c.Numero, ES_EnService, OctetsHoteAbonneUTI());
    const TypeServeurDonnees premier = env.Article<TypeServeurDonnees>(9, 1);
    const TypeServeurDonnees second = env.Article<TypeServeurDonnees>(9, 2);
    const TypeServeurSecondaire secondaire = env.Article<TypeServeurSecondaire>(10, 1);
    EXPECT_EQ(premier.Etat, c.Attendus[0]);
    EXPECT_EQ(second.Etat, c.Attendus[1]);
    EXPECT_EQ(secondaire.Etat, c.Attendus[2]);
    EXPECT_EQ(premier.UtilisePar == cHoteAbonneUTI, c.Attendus[0] == ES_EnService);
    EXPECT_EQ(second.UtilisePar == cHoteAbonneUTI, c.Attendus[1] == ES_EnService);
    EXPECT_EQ(secondaire.UtilisePar == cHoteAbonneUTI, c.Attendus[2] == ES_EnService);
  }
}

// A host of fewer than 16 bytes is refused and the article keeps its state.
TEST(AbonneModificationEtatServeursUTITest, HoteTropCourt) {
  TEnvironnementAbonneUTI env;
  test::AttendreException<EArgumentException>(
      [&] { env.Diffuseur().SurModificationEtatServeurDonnees(1, ES_EnService, TBytes(15, 0x11)); },
      u"Argument non valide");
  EXPECT_EQ(env.Article<TypeServeurDonnees>(9, 1).Etat, ES_Arrete);
}

// The subscriber belongs to the base: it leaves the invoker when the base goes.
TEST(AbonneModificationEtatServeursUTITest, QuitteAvecLaBase) {
  TEnvironnementAbonneUTI env;
  TObject* abonne = nullptr;
  EXPECT_TRUE(env.FBase->ObjetsParClasse().TryGet_(TAbonneModificationEtatServeursUTI::StaticClassType(), abonne));
  EXPECT_EQ(env.Invocateur()->NombreAbonnes(), 1);
  env.FBase.reset();
  EXPECT_EQ(env.Invocateur()->NombreAbonnes(), 0);
  env.Diffuseur().SurModificationEtatServeurDonnees(1, ES_EnService, OctetsHoteAbonneUTI());
}

}  // namespace orv

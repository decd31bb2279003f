// The security cache of a data server, against a recording security service served by the entity's
// interlocutor of role 2: registered under the base class and refreshed with the complete
// refreshes in the order the server is read, its values kept whole without that interlocutor or
// when a read fails, copies handed out, and the blacklist cleared then the cache read again, a
// failure shown as an error.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "administration/extensions/GestionCacheParametresSecurite.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "comm/interlocutor/tests/InterlocuteurNeutreEssai.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {
namespace {

// An interlocutor whose proxies list holds what the test serves (none with FSansListe).
class TInterlocuteurSecuriteEssai : public test::TInterlocuteurNeutreEssai {
  ORV_CLASSE(TInterlocuteurSecuriteEssai, test::TInterlocuteurNeutreEssai)
public:
  // The role mask defaults to the one the cache asks for; a test passes another mask to get an
  // interlocutor the entity will not hand out.
  explicit TInterlocuteurSecuriteEssai(uint32_t ARoles = kRoleInterlocuteurSecurite)
      : test::TInterlocuteurNeutreEssai(ARoles) {}
  // Hands out the address of a member, so the list lives only as long as this interlocutor. With
  // FSansListe the content stays in place, and resetting the flag offers the service again.
  TListeProxiesServicesInvocables* GetListeProxies() override { return FSansListe ? nullptr : &FListe; }
  TListeProxiesServicesInvocables FListe;
  bool FSansListe = false;
};

// Each recorded call writes its name in FAppels before it answers or raises, so a call that fails
// is still seen in the order of calls.
class TServiceSecuriteEssai : public TServiceInvocable, public IServiceSecuriteServeurTCP {
  ORV_CLASSE(TServiceSecuriteEssai, TServiceInvocable, IServiceSecuriteServeurTCP)
public:
  explicit TServiceSecuriteEssai(TListeProxiesServicesInvocables& AListe) : TServiceInvocable(true, AListe) {
    // The two categories hold different blocks and different counts, one and two, so a mix-up
    // between them would break the comparison of the whole table.
    FBlocs[ParametreSecurite_AdresseInterdite] = {TypeBlocIp::Create({10, 1, 0, 0}, 16)};
    FBlocs[ParametreSecurite_AdresseClientEchangeData] = {TypeBlocIp::Create({192, 168, 4, 0}, 24),
                                                          TypeBlocIp::Create({172, 16, 0, 0}, 12)};
    FPostes = {{TBytes{10, 1, 2, 3}, u"PC-SALLE-12", true, 2, 40, 123456789}};
  }

  void GetParametres(int32_t& ANiveau, bool& AFiltrage, bool& AParInterdiction,
                     TypeParametreInterdictionApplication& AInterdiction, TypeBlocsIpBlacklistage& ABlocs,
                     bool& AConsistant) override {
    FAppels.push_back("GetParametres");
    ANiveau = FNiveau;
    AFiltrage = true;
    AParInterdiction = true;
    AInterdiction.FValeur = 0x88;
    ABlocs = FBlocs;
    AConsistant = true;
  }
  // The failure comes after the journal entry, and in a refresh after GetParametres has already
  // answered, which makes a half-done read possible to test.
  TArrayIPsPosteConnecte GetListePostesConnectes() override {
    FAppels.push_back("GetListePostesConnectes");
    if (FEchecPostes) throw Exception(u"Connexion perdue.");
    return FPostes;
  }
  TArrayDatesSaturation GetDatesSaturation() override {
    FAppels.push_back("GetDatesSaturation");
    return {46000.5, 46001.25};
  }
  void SetNiveauSecurite(int32_t) override { FAppels.push_back("SetNiveauSecurite"); }
  void SetOptionsSecurite(bool, bool) override { FAppels.push_back("SetOptionsSecurite"); }
  void SetInterdictionApplication(const TypeParametreInterdictionApplication&) override {
    FAppels.push_back("SetInterdictionApplication");
  }
  void SetBlocsIpBlacklistage(const TypeBlocsIpBlacklistage&) override { FAppels.push_back("SetBlocsIpBlacklistage"); }
  // Clears the flags in the service's own list only. A client holding a copy sees the change only
  // by reading the list again. Both failures leave before the loop, with the flags untouched.
  void EffacerBlackList() override {
    FAppels.push_back("EffacerBlackList");
    if (FEchecEffacement == 1) throw Exception(u"Liste noire non effacée.");
    if (FEchecEffacement == 2) throw EAbort(u"");
    for (TypeIPPosteConnecte& poste : FPostes) poste.EnBlackListe = false;
  }

  std::vector<std::string> FAppels;
  int32_t FNiveau = 3;
  TypeBlocsIpBlacklistage FBlocs;
  TArrayIPsPosteConnecte FPostes;
  bool FEchecPostes = false;
  // 0 lets the clearing succeed, 1 raises an ordinary exception with a text, 2 raises an EAbort.
  int FEchecEffacement = 0;

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceSecuriteServeurTCP>(),
                                                         kTypeClientTous, false));
  }
};

// The entity's interlocutors by role: only the one the test gives, for the roles asked for.
class TServeurSecuriteEssai : public test::TServeurEssai {
  ORV_CLASSE(TServeurSecuriteEssai, test::TServeurEssai)
public:
  using test::TServeurEssai::TServeurEssai;
  // Records the request even when the answer is null. An interlocutor is returned if it shares at
  // least one bit with the mask asked for: asked for 2, one whose roles include 2 matches, one
  // without that bit gives null.
  Ref<IInterlocuteur> GetInterlocuteurDeRole(int32_t ARoles) override {
    FRolesDemandes.push_back(ARoles);
    if (!FInterlocuteur || (FInterlocuteur->GetRoles() & static_cast<uint32_t>(ARoles)) == 0) return nullptr;
    return Ref<IInterlocuteur>(FInterlocuteur.get());
  }
  Ref<TInterlocuteurSecuriteEssai> FInterlocuteur;
  std::vector<int32_t> FRolesDemandes;
};

class CacheParametresSecurite : public test::TBoucleTraitementsEssai {
protected:
  // The members are already built when this body runs, so FMessages and FInterlocuteur can be used
  // here. The cache is created on the entity, and the fixture keeps only a plain pointer to it.
  CacheParametresSecurite() {
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages)));
    FServeur->FInterlocuteur = FInterlocuteur;
    FCache = TGestionASCacheParametresSecurite::Creer(*FServeur, static_cast<int32_t>(kRoleInterlocuteurSecurite));
  }
  // The entity goes first, while the deferred processing, the interlocutor and the message stack
  // still exist. The proxies list is emptied before the members are destroyed, when FService,
  // declared after FInterlocuteur, would go before the list it was built on.
  ~CacheParametresSecurite() override {
    LibererEntite(FServeur);
    FGestion->Terminer();
    FInterlocuteur->FListe.Vider();
    RetirerPileGestionMessageSimple();
  }

  // Gathers the six output parameters of GetParametres. The level starts at 0 where the service
  // answers 3, so a read that filled nothing would not pass for a good one.
  struct TypeParametresLus {
    int32_t Niveau = 0;
    bool Filtrage = false;
    bool ParInterdiction = false;
    TypeParametreInterdictionApplication Interdiction;
    TypeBlocsIpBlacklistage Blocs;
    bool Consistant = false;
  };
  TypeParametresLus Lire() const {
    TypeParametresLus lus;
    FCache->GetParametres(lus.Niveau, lus.Filtrage, lus.ParInterdiction, lus.Interdiction, lus.Blocs, lus.Consistant);
    return lus;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    for (const test::TypeAppelMessageSimple& appel : FMessages->Appels())
      messages.push_back(std::to_string(appel.Genre) + " " + UTF8Encode(appel.Titre) + "|" + UTF8Encode(appel.Texte));
    return messages;
  }
  // The values every test starts from, read once.
  void LireUneFois() {
    FCache->Actualiser();
    FService->FAppels.clear();
  }

  // The declaration order matters: FServeur's initializer uses the lock, the deferred processing
  // and the wait object, and FService's uses the list inside FInterlocuteur.
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<test::TVerrouServeurEssai> FVerrou = Creer<test::TVerrouServeurEssai>();
  Ref<test::TAttenteServeurEssai> FAttente = Creer<test::TAttenteServeurEssai>();
  std::unique_ptr<TServeurSecuriteEssai> FServeur =
      CreerPossede<TServeurSecuriteEssai>(FVerrou, FGestion, test::Information({2026, 1, 0, 5}), FAttente);
  Ref<TInterlocuteurSecuriteEssai> FInterlocuteur = Creer<TInterlocuteurSecuriteEssai>();
  Ref<TServiceSecuriteEssai> FService = Creer<TServiceSecuriteEssai>(FInterlocuteur->FListe);
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
  TGestionASCacheParametresSecurite* FCache = nullptr;
};

TEST_F(CacheParametresSecurite, RegisteredUnderTheBaseClassAndReadInOrderWithTheEntitysCompleteRefreshes) {
  // Lookup is by the exact class used at registration: the base class finds the cache, while its
  // own derived class finds nothing.
  EXPECT_EQ(FServeur->Get<TGestionCacheParametresSecurite>(), FCache);
  EXPECT_EQ(FServeur->Get<TGestionASCacheParametresSecurite>(), nullptr);
  // Refreshing is switched on before the entity is asked to refresh; the reads are then expected
  // once the queued processing has run.
  FServeur->SetActualisationActive(true);
  FServeur->Actualiser();
  // The bound of 100 turns a queue that keeps refilling itself into a failed expectation instead
  // of a test that hangs.
  for (int i = 0; i < 100 && FGestion->ExisteTraitementsEnAttente(); ++i) FGestion->ExecuterTraitement(true);
  EXPECT_EQ(FService->FAppels,
            (std::vector<std::string>{"GetParametres", "GetListePostesConnectes", "GetDatesSaturation"}));
  ASSERT_FALSE(FServeur->FRolesDemandes.empty());
  // Only the last request is checked, so earlier requests for other roles do not matter.
  EXPECT_EQ(FServeur->FRolesDemandes.back(), 2);

  const TypeParametresLus lus = Lire();
  EXPECT_EQ(lus.Niveau, 3);
  EXPECT_TRUE(lus.Filtrage);
  EXPECT_TRUE(lus.ParInterdiction);
  EXPECT_EQ(lus.Interdiction.FValeur, 0x88u);
  EXPECT_TRUE(lus.Consistant);
  EXPECT_EQ(lus.Blocs, FService->FBlocs);
  const TArrayIPsPosteConnecte postes = FCache->GetListePostesConnectes();
  ASSERT_EQ(postes.size(), 1u);
  EXPECT_EQ(postes[0].IdentifiantMachine, u"PC-SALLE-12");
  EXPECT_TRUE(postes[0].EnBlackListe);
  EXPECT_EQ(postes[0].TickcountDernierEvenement, 123456789);
  EXPECT_EQ(FCache->GetDatesSaturation(), (TArrayDatesSaturation{46000.5, 46001.25}));
}

TEST_F(CacheParametresSecurite, WithoutTheServiceOrOnAFailedReadTheCacheKeepsItsValuesWhole) {
  LireUneFois();
  const TypeParametresLus avant = Lire();
  // The service now differs from what was cached: level 1 instead of 3, no blocks, no
  // workstations. An unwanted read would therefore show in the values.
  FService->FNiveau = 1;
  FService->FBlocs = {};
  FService->FPostes.clear();

  struct TypeCas {
    const char* Nom;
    std::function<void()> Preparer;
  };
  // Each case breaks a different link on the way to the service: no interlocutor, one whose roles
  // do not match, a null list, and a list in which the service was never registered.
  const std::vector<TypeCas> cas = {
      {"no interlocutor of role 2", [this] { FServeur->FInterlocuteur = nullptr; }},
      {"an interlocutor of another role",
       [this] { FServeur->FInterlocuteur = Creer<TInterlocuteurSecuriteEssai>(kRoleApplicationServeur); }},
      {"no proxies list", [this] { FInterlocuteur->FSansListe = true; }},
      {"the service not offered", [this] { FServeur->FInterlocuteur = Creer<TInterlocuteurSecuriteEssai>(); }},
  };
  for (const TypeCas& unCas : cas) {
    SCOPED_TRACE(unCas.Nom);
    unCas.Preparer();
    Ref<IServiceSecuriteServeurTCP> service;
    EXPECT_FALSE(FCache->GetServiceSecurite(service));
    EXPECT_EQ(service, nullptr);
    FCache->Actualiser();
    // Without the service, clearing neither raises nor reaches the server, and the check of the
    // messages at the end of the test shows that the user is told nothing either.
    FCache->EffacerListeNoire();
    EXPECT_TRUE(FService->FAppels.empty());
    EXPECT_EQ(Lire().Niveau, 3);
    // Undoes whatever the case changed, so the next one starts from a working interlocutor and
    // breaks only its own link.
    FServeur->FInterlocuteur = FInterlocuteur;
    FInterlocuteur->FSansListe = false;
  }

  // The list fails after the settings came: the failure reaches the caller, nothing is kept.
  FService->FEchecPostes = true;
  // GetParametres has by then returned level 1 and empty blocks. Finding level 3 and the old
  // blocks afterwards proves that the cache replaces its values only once the reads have
  // succeeded.
  EXPECT_THROW(FCache->Actualiser(), Exception);
  const TypeParametresLus apres = Lire();
  EXPECT_EQ(apres.Niveau, 3);
  EXPECT_EQ(apres.Blocs, avant.Blocs);
  // One workstation and two dates are left from the first read, although the service's own list of
  // workstations is now empty.
  EXPECT_EQ(FCache->GetListePostesConnectes().size(), 1u);
  EXPECT_EQ(FCache->GetDatesSaturation().size(), 2u);
  // A direct refresh lets its exception through without showing it; only EffacerListeNoire turns a
  // failure into a message.
  EXPECT_TRUE(Messages().empty());
}

TEST_F(CacheParametresSecurite, TheBlocksAndListsHandedOutAreCopies) {
  LireUneFois();
  TypeParametresLus lus = Lire();
  lus.Blocs[ParametreSecurite_AdresseInterdite].clear();
  // Changes a block inside a vector, from 24 bits to 8, so that a copy sharing its inner vectors
  // would be caught as well as a shared table.
  lus.Blocs[ParametreSecurite_AdresseClientEchangeData][0].NombreBits = 8;
  TArrayIPsPosteConnecte postes = FCache->GetListePostesConnectes();
  postes[0].EnBlackListe = false;
  EXPECT_EQ(Lire().Blocs, FService->FBlocs);
  EXPECT_TRUE(FCache->GetListePostesConnectes()[0].EnBlackListe);
}

TEST_F(CacheParametresSecurite, ClearingTheBlacklistReadsTheCacheAgainAndShowsAFailureAsAnError) {
  LireUneFois();
  FCache->EffacerListeNoire();
  // The clearing comes first, followed by the same three reads, in the same order, as a refresh.
  EXPECT_EQ(FService->FAppels, (std::vector<std::string>{"EffacerBlackList", "GetParametres", "GetListePostesConnectes",
                                                         "GetDatesSaturation"}));
  // The flag was true in the first read, so false can only come from the list read after the
  // clearing.
  EXPECT_FALSE(FCache->GetListePostesConnectes()[0].EnBlackListe);
  EXPECT_TRUE(Messages().empty());

  // A refusal: shown as an error with the server's text, the cache not read again.
  FService->FAppels.clear();
  FService->FEchecEffacement = 1;
  FCache->EffacerListeNoire();
  // The single entry shows that the refusal stops the sequence before any of the three reads.
  EXPECT_EQ(FService->FAppels, (std::vector<std::string>{"EffacerBlackList"}));
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(FMessages->Appels()[0].Texte, u"Liste noire non effacée.");
  EXPECT_EQ(FMessages->Appels()[0].Genre, GM_Erreur);

  // A failing refresh afterwards is shown the same; an abort shows nothing.
  FService->FEchecEffacement = 0;
  // The clearing now succeeds and the read after it fails on the workstations, which takes the
  // count of messages from one to two.
  FService->FEchecPostes = true;
  FCache->EffacerListeNoire();
  EXPECT_EQ(FMessages->Appels().size(), 2u);
  // FEchecPostes is still set, so the count staying at two also tells that no failing read was
  // shown after the abort.
  FService->FEchecEffacement = 2;
  FCache->EffacerListeNoire();
  EXPECT_EQ(FMessages->Appels().size(), 2u);
}

}  // namespace
}  // namespace orv

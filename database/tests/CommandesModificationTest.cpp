/*
 * Takes modification commands through serialisation and replay on small test databases. Commands
 * are built against the units of one database, turned into bytes by its reader, then read back by
 * the same database or by a copy whose articles are numbered differently, which works because the
 * stream names articles by ident. The four kinds carry the tags SB, MA, MP and NO, and their bytes
 * are compared with literal values or with an independent generator. Further tests cover where
 * notifications are delivered and how malformed lists are refused without touching the data.
 */
#include "database/transactions/CommandesModification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "database/tests/GenerateurNetBaseEssai.h"
#include "database/tests/essai/CommandesEssai.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "tests/support/AttendreException.h"

namespace orv {

ORV_INTERFACE_INVOCABLE(IServiceNotifieEssaiCommandes, IInterface, "{2F9A7C1B-33D4-4E8A-9B61-5C7E0D1A2B3C}",
                        (void, Signaler));

namespace {

using test::TBaseCommandesEssai;

// Same identifier as the interface declared above and as the argument given to the generator for
// the NO case; the three must change together, or calls no longer reach the service and the bytes
// differ.
const Guid kServiceCommandes = Guid::Litteral("{2F9A7C1B-33D4-4E8A-9B61-5C7E0D1A2B3C}");
// A recipient that differs from the local client, used to show that a command addressed elsewhere
// is ignored.
const Guid kAutreClientCommandes = Guid::Litteral("{A1B2C3D4-0000-4000-8000-000000000001}");
// Has to equal the local identifier of the test environment, since the command takes it from there
// while the generator gets this text.
constexpr const char* kGuidLocalCommandes = "{6C0B1C4E-7A55-4F0E-9E4C-0A4B7E2D9F11}";

// The command the independent generator makes (empty when python3 is missing or it fails).
TBytes GenerateurCommandes(const std::vector<std::string>& AArguments) {
  std::vector<std::string> arguments{"commande"};
  arguments.insert(arguments.end(), AArguments.begin(), AArguments.end());
  return test::GenerateurNetBaseUnique(arguments);
}

// Each test gets a new instance of this class, hence a new database with the same three towns, so
// deletions and changes in one test do not reach another.
class CommandesModificationTest : public testing::Test {
protected:
  TBaseCommandesEssai FBase;

  // Towns numbered 1, 2, 3 with the idents 3, 5, 7.
  void SetUp() override {
    for (const auto& [ident, nom] : {std::pair{3u, u"A"}, std::pair{5u, u"B"}, std::pair{7u, u"C"}})
      FBase.AjouterVille(ident, nom);
  }

  // Keeps the bytes and drops the actions that the reader returns with them.
  TBytes Serialiser(TCommandeModification& ACommande) { return FBase.FLecteur->SerialiserCommande(ACommande).Flux; }

  // Builds a notification with fixed parameters, attached data and number 42. Callers vary what
  // decides its delivery: flags, method index and recipients.
  Ref<TCommandeNotification> Notification(uint32_t AFlags, uint32_t AMethode, std::vector<Guid> ADestinataires) {
    auto commande = Creer<TCommandeNotification>(true, FBase.FNotifications.get());
    commande->FGuidService = kServiceCommandes;
    commande->FIndiceMethode = AMethode;
    commande->FParametres = {1, 2, 3};
    commande->FDonneesAnnexes = {9};
    commande->FFlags = AFlags;
    commande->FDestinataires = std::move(ADestinataires);
    commande->FNumeroNotification = 42;
    return commande;
  }
};

TEST_F(CommandesModificationTest, FormesSerialiseesDesQuatreCommandes) {
  // Given article numbers 1 and 3, but the stream carries their idents, 3 and 7, as the last two
  // values.
  auto sb = Creer<TCommandeSuppressionArticles>(true, FBase.FVilles.get(), TNumerosArticles{1, 3});
  const TBytes octets = Serialiser(*sb);
  EXPECT_EQ(octets, (TBytes{0x03, 0x00, 0x00, 0x00, 0x43, 0x4D, 0x44, 0x1C, 0x00, 0x00, 0x00, 0x02, 0x00,
                            0x00, 0x00, 0x53, 0x42, 0x06, 0x00, 0x00, 0x00, 0x56, 0x49, 0x4C, 0x4C, 0x45,
                            0x53, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00}));
  // Each call gives its own bytes.
  TBytes deuxieme = Serialiser(*sb);
  deuxieme[0] = 0xFF;
  EXPECT_EQ(Serialiser(*sb), octets);
  EXPECT_EQ(FBase.FLecteur->SerialiserCommande(*sb).Actions,
            (TypeActionsCommandeSerialisee{ACS_EcritureDansFichier, ACS_DiffusionClient}));

  Ref<IParametreInteger> delai = Creer<TParametreInteger>();
  delai->SetNom(u"Delai");
  delai->SetValeur(30);
  auto mp = Creer<TCommandeModificationParametreBase>(true, FBase.FParametres.get(), u"PSM", 2,
                                                      std::vector<Ref<ICustomParametre>>{delai});
  // The first value is 0 for a creation and 1 for a modification, the second is the article
  // number. The generator is told idents instead: number 2 is town 5, B, and number 3 is town 7,
  // C.
  auto ma0 = Creer<TCommandeModificationArticleElementaire>(true, FBase.FVilles.get(), 0, 2);
  auto ma1 = Creer<TCommandeModificationArticleElementaire>(true, FBase.FVilles.get(), 1, 3);
  auto no = Notification(0x100010, 4, {kAutreClientCommandes, FBase.FEnvironnement->FGuidLocal});

  // The raw pointers are borrowed from the references above, which stay alive for the whole loop.
  const struct {
    const char* nom;
    TCommandeModification* commande;
    std::vector<std::string> generateur;
  } cas[] = {
      {"MA creation", ma0.get(), {"MA", "VILLES", "0", "5", "B"}},
      {"MA modification", ma1.get(), {"MA", "VILLES", "1", "7", "C"}},
      {"MP", mp.get(), {"MP", "PARAMBASE", "PSM", "2", "Delai=30"}},
      {"NO",
       no.get(),
       {"NO", "NOTIFICATIONS", "{2F9A7C1B-33D4-4E8A-9B61-5C7E0D1A2B3C}", "4", "010203", "09", "0x100010", "42",
        "{A1B2C3D4-0000-4000-8000-000000000001}", kGuidLocalCommandes}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const TBytes ecrits = Serialiser(*c.commande);
    const TBytes attendus = GenerateurCommandes(c.generateur);
    // An empty result means the generator could not run, so only the comparison is skipped; the
    // checks on the alias below still apply.
    if (!attendus.empty()) {
      EXPECT_EQ(ecrits, attendus);
    }
    // Under the alias, never the class name.
    const std::string texte(ecrits.begin(), ecrits.end());
    // The search is case-sensitive, so the upper-case and the mixed-case spellings are both looked
    // for.
    EXPECT_EQ(texte.find("COMMANDE"), std::string::npos);
    EXPECT_EQ(texte.find("Commande"), std::string::npos);
  }
}

TEST_F(CommandesModificationTest, ArticlesRejouesSurUneCopieParLeursIdents) {
  // Number 2 holds ident 5 here; on the copy ident 5 has number 3 and number 2 is another town.
  auto ma = Creer<TCommandeModificationArticleElementaire>(true, FBase.FVilles.get(), 1, 2);
  // Built on the first database, where all three towns stay in place; only the serialised bytes
  // reach the copies.
  auto sb = Creer<TCommandeSuppressionArticles>(true, FBase.FVilles.get(), TNumerosArticles{1, 2, 3});
  TBaseCommandesEssai copie;
  for (const auto& [ident, nom] : {std::pair{7u, u"C"}, std::pair{9u, u"D"}, std::pair{5u, u"X"}})
    copie.AjouterVille(ident, nom);
  copie.FLecteur->LireCommandes(Serialiser(*ma), nullptr, false);
  // Ident 5, at number 3 on the copy, goes from X to B. Had the stream carried number 2, town 9
  // would have been overwritten instead.
  EXPECT_EQ(copie.Villes(), (std::vector<String>{u"7:C", u"9:D", u"5:B"}));
  // The deletion names idents 3, 5 and 7: 3 is unknown on the copy.
  copie.FLecteur->LireCommandes(Serialiser(*sb), nullptr, false);
  // An ident unknown to the copy is passed over without an error, and the two known ones are still
  // deleted.
  EXPECT_EQ(copie.Villes(), (std::vector<String>{u"9:D"}));

  // Read alone, the command holds the two numbers found.
  TBaseCommandesEssai autre;
  for (const auto& [ident, nom] : {std::pair{7u, u"C"}, std::pair{5u, u"B"}}) autre.AjouterVille(ident, nom);
  TBytesStream flux(Serialiser(*sb));
  auto binaire = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  auto formateur = test::TClasseNetFormatterEssai::Instance().Creer(static_cast<IBinaryFormatter&>(*binaire), nullptr);
  // The context is set before anything is read, because the unit named in the stream must be found
  // in this database and not in the one that wrote it.
  formateur->Formateur().SetContexteSerialisation(autre.FContexte);
  ASSERT_TRUE(formateur->CommandesSuivantes());
  Ref<IInterface> lue;
  formateur->LireCommandes(lue);
  auto* suppression = dynamic_cast<TCommandeSuppressionArticles*>(lue.get());
  ASSERT_TRUE(suppression);
  // Follows the order of the idents in the stream: 3 is dropped, 5 is number 2 here and 7 is
  // number 1.
  EXPECT_EQ(suppression->Numeros(), (TNumerosArticles{2, 1}));
  EXPECT_EQ(suppression->Cible(), autre.FVilles.get());
}

// Article 8 does not exist, so no ident can be written for it. Building the command succeeds; the
// failure comes at serialisation.
TEST_F(CommandesModificationTest, SuppressionDUnArticleDisparuRefusee) {
  auto sb = Creer<TCommandeSuppressionArticles>(true, FBase.FVilles.get(), TNumerosArticles{1, 8});
  EXPECT_ANY_THROW(Serialiser(*sb));
}

TEST_F(CommandesModificationTest, ParametreDeBaseRejoue) {
  Ref<IParametreInteger> delai = Creer<TParametreInteger>();
  delai->SetNom(u"Delai");
  delai->SetValeur(30);
  Ref<IParametreString> chemin = Creer<TParametreString>();
  chemin->SetNom(u"Chemin");
  chemin->SetValeur(u"/srv");
  auto mp = Creer<TCommandeModificationParametreBase>(true, FBase.FParametres.get(), u"PSM", 2,
                                                      std::vector<Ref<ICustomParametre>>{delai, chemin});
  FBase.FLecteur->LireCommandes(Serialiser(*mp), nullptr, false);
  // The unit receives the values in the order in which they were given to the command.
  EXPECT_EQ(FBase.FParametres->FRecues, (std::vector<String>{u"PSM 2 Delai=30 Chemin=/srv"}));
  // Two values of one name are refused.
  test::AttendreException<EListError>(
      [&] {
        // The refusal comes from building the command, before any serialisation.
        Creer<TCommandeModificationParametreBase>(true, FBase.FParametres.get(), u"PSM", 2,
                                                  std::vector<Ref<ICustomParametre>>{delai, delai});
      },
      u"Doublons non autorisés");
}

// The notified service of this client; its method expects the options AAutorisations.
class TServiceNotifieEssaiCommandes : public TServiceInvocable, public IServiceNotifieEssaiCommandes {
  ORV_CLASSE(TServiceNotifieEssaiCommandes, TServiceInvocable, IServiceNotifieEssaiCommandes)
public:
  TServiceNotifieEssaiCommandes(bool AAutoLiberation, TListeProxiesServicesInvocables& AListe, uint32_t AAutorisations)
      : TServiceInvocable(AAutoLiberation, AListe), FAutorisations(AAutorisations) {}
  void Signaler() override { ++FAppels; }

  int32_t FAppels = 0;

protected:
  // Publishes the interface with the options passed to the constructor, which are later compared
  // with the flags of an incoming notification.
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(
        true, InfoServiceInvocable<IServiceNotifieEssaiCommandes>(FAutorisations), kTypeClientTous, false));
  }

private:
  uint32_t FAutorisations;
};

// The method is declared with option 0x100. Flags 0x110 and 0x100110 both contain it and lead to a
// call, while 0x10 alone does not.
TEST_F(CommandesModificationTest, ServiceNotifieAvecLesOptionsDeSaMethode) {
  DeclarerInterfaceInvocable<IServiceNotifieEssaiCommandes>();
  auto service = Creer<TServiceNotifieEssaiCommandes>(true, FBase.FEnvironnement->FInvocateurs->ListeProxies(), 0x100);
  const Guid local = FBase.FEnvironnement->FGuidLocal;
  // Options other than the method's are refused as from a peer: the command is skipped.
  for (const auto& [flags, appels] : {std::pair{0x110u, 1}, std::pair{0x10u, 1}, std::pair{0x100110u, 2}}) {
    SCOPED_TRACE(flags);
    auto commande = Notification(flags, 3, {local});
    // The called method takes no arguments, so the default parameter bytes of the helper are
    // removed.
    commande->FParametres.clear();
    commande->FDonneesAnnexes.clear();
    FBase.FLecteur->LireCommandes(Serialiser(*commande), nullptr, false);
    // The count is cumulative over the loop, so the refused second command is seen as a count that
    // stays at 1.
    EXPECT_EQ(service->FAppels, appels);
  }
  // The proxy list belongs to the environment, which outlives this local service, so it is emptied
  // while the service still exists.
  FBase.FEnvironnement->FInvocateurs->ViderListeProxies();
}

// A delivery needs the local client among the recipients, a suitable flag and a database that is
// not being loaded from a file. Method index 0xFFFFFFFF reports the notification number alone,
// while index 4 reports a method call. No service is registered in this test, so the case with
// flag 0x10 records nothing.
TEST_F(CommandesModificationTest, NotificationSelonDestinatairesEtFlags) {
  const Guid local = FBase.FEnvironnement->FGuidLocal;
  const struct {
    const char* nom;
    uint32_t flags;
    uint32_t methode;
    std::vector<Guid> destinataires;
    bool lectureFichier;
    std::vector<String> appels;
  } cas[] = {
      {"autre client", 0x100000, 0xFFFFFFFF, {kAutreClientCommandes}, false, {}},
      {"numero seul", 0x100000, 0xFFFFFFFF, {kAutreClientCommandes, local}, false, {u"numero 42"}},
      {"methode", 0x100000, 4, {local}, false, {u"methode 42 4 3 00100000"}},
      {"service inconnu", 0x100010, 4, {local}, false, {}},
      {"lecture d'un fichier", 0x100000, 0xFFFFFFFF, {local}, true, {}},
      {"sans flag", 0, 0xFFFFFFFF, {local}, false, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    FBase.FEnvironnement->FAppels.clear();
    // The constant is a bit position, hence the shift. Writing 0 in the other cases clears the bit
    // left by an earlier one.
    FBase.FInfos->FEtat = c.lectureFichier ? 1u << TNetXi::cEtatLectureBase : 0;
    auto commande = Notification(c.flags, c.methode, c.destinataires);
    FBase.FLecteur->LireCommandes(Serialiser(*commande), nullptr, false);
    EXPECT_EQ(FBase.FEnvironnement->FAppels, c.appels);
  }
}

// Builds a command list by hand: "CMD", size, then the content.
TBytes BlocCommandesEssai(const std::vector<TBytes>& AParties) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IFormatter& f = static_cast<IBinaryFormatter&>(*formateur);
  // The content is gathered first because its size is written ahead of it.
  TBytes contenu;
  for (const TBytes& p : AParties) contenu.insert(contenu.end(), p.begin(), p.end());
  f.WriteString(u"CMD");
  f.WriteLongWord(static_cast<uint32_t>(contenu.size()));
  f.WriteBuffer(contenu.data(), static_cast<int64_t>(contenu.size()));
  return flux.Bytes();
}

// Writes a string as a four-byte length, lowest byte first, followed by its characters. Only the
// first length byte is filled, so the text must stay under 256 bytes: "SB" gives 2, 0, 0, 0 and
// then the two letters.
TBytes ChaineCommandesEssai(const std::string& ATexte) {
  TBytes octets{static_cast<uint8_t>(ATexte.size()), 0, 0, 0};
  octets.insert(octets.end(), ATexte.begin(), ATexte.end());
  return octets;
}

// The first cases announce counts or lengths that the remaining bytes cannot satisfy; for SB, 0x40
// in the highest byte announces 2^30 idents with none following. The last three are well formed
// but name an unknown unit, a unit of the wrong class, or an object that is not a command.
TEST_F(CommandesModificationTest, ContenusHostilesRefuses) {
  const TBytes guid(16, 0x11);
  const TBytes zero{0, 0, 0, 0};
  const struct {
    const char* nom;
    TBytes liste;
  } cas[] = {
      // 2^31 recipients announced in a few bytes.
      {"NO destinataires", BlocCommandesEssai({ChaineCommandesEssai("NO"),
                                               ChaineCommandesEssai("NOTIFICATIONS"),
                                               guid,
                                               zero,
                                               zero,
                                               zero,
                                               zero,
                                               {0, 0, 0, 0x80},
                                               guid})},
      {"NO parametres",
       BlocCommandesEssai(
           {ChaineCommandesEssai("NO"), ChaineCommandesEssai("NOTIFICATIONS"), guid, zero, {0xFF, 0xFF, 0xFF, 0x7F}})},
      {"SB nombre", BlocCommandesEssai({ChaineCommandesEssai("SB"), ChaineCommandesEssai("VILLES"), {0, 0, 0, 0x40}})},
      {"MA longueur",
       BlocCommandesEssai(
           {ChaineCommandesEssai("MA"), ChaineCommandesEssai("VILLES"), zero, {0xF0, 0xFF, 0xFF, 0xFF}})},
      {"MP nombre", BlocCommandesEssai({ChaineCommandesEssai("MP"),
                                        ChaineCommandesEssai("PARAMBASE"),
                                        ChaineCommandesEssai("P"),
                                        zero,
                                        {0xFF, 0xFF, 0xFF, 0xFF}})},
      {"unite inconnue", BlocCommandesEssai({ChaineCommandesEssai("SB"), ChaineCommandesEssai("PERSONNES"), zero})},
      {"unite d'une autre classe",
       BlocCommandesEssai({ChaineCommandesEssai("SB"), ChaineCommandesEssai("NOTIFICATIONS"), zero})},
      {"pas une commande",
       BlocCommandesEssai({ChaineCommandesEssai("TPARAMETREINTEGER"), ChaineCommandesEssai("P"), {0}, zero})},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The same reader serves all the cases, so a refusal must also leave it able to process the
    // next list.
    EXPECT_THROW(FBase.FLecteur->LireCommandes(c.liste, nullptr, false), EExceptionArretClientNecessaire);
    EXPECT_EQ(FBase.Villes().size(), 3u);
  }
}

}  // namespace

}  // namespace orv

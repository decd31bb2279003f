/*
 * Tests the tables of sender accounts, sender settings, and application notifications with their
 * targets and contexts, then the stored form of a notification. The fixture builds these tables
 * over minimal user and server tables, gives them the kind-to-table association and the cipher
 * provider, declares their references, and adds two users, two data servers and one data-server
 * user. The tests either add articles through ExpediteursUTIAjouter, where 0 means refused, or ask
 * a single reference whether it accepts a record, which adds nothing. The literal numbers 1 and 2
 * in the tests rely on the fixture's additions.
 */
#include <gtest/gtest.h>

#include "system/crypto/Chiffreur.h"
#include "users/schema/NetTableCP_NotificationApplicative.h"
#include "users/schema/TableUTI_CibleNotificationApplicative.h"
#include "users/schema/TableUTI_CompteExpediteur.h"
#include "users/schema/TableUTI_ContexteNotificationApplicative.h"
#include "users/schema/TableUTI_InformationsExpediteur.h"

namespace orv {

// The stand-ins of the tables of the rows built elsewhere (users, users of data servers, data
// servers).
struct TypeElementExpediteursEssai {
  uint32_t Ident = 0;
};
ORV_ENREGISTREMENT(TypeElementExpediteursEssai, Ident);

class TXiElementExpediteursEssai : public TXiClientServeur<TypeElementExpediteursEssai> {
  ORV_CLASSE(TXiElementExpediteursEssai, TXiClientServeur<TypeElementExpediteursEssai>)
};

// A cipher that puts a new byte in front of every value (two encipherments of one text differ).
class TChiffreurExpediteursEssai : public TChiffreur {
  ORV_CLASSE(TChiffreurExpediteursEssai, TChiffreur)
public:
  TChiffreurExpediteursEssai() : TChiffreur(false) {}
  TBytes Chiffrer(const void* AData, size_t ATaille) override {
    // The prefix moves on at each call: the bytes {7, 8} become {1, 7, 8}, then {2, 7, 8}. Being
    // one byte, it wraps to 0 after 255, so prefixes repeat after 256 calls.
    TBytes sortie{++FPrefixe};
    sortie.insert(sortie.end(), static_cast<const uint8_t*>(AData), static_cast<const uint8_t*>(AData) + ATaille);
    return sortie;
  }
  bool SaitDechiffrer() override { return true; }
  bool TryDechiffrer(const void* AData, size_t ATaille, TBytes& AClair) override {
    // An empty text still enciphers to one byte, the prefix, so Chiffrer cannot produce zero
    // bytes. Without this test the range below would start past its end.
    if (ATaille == 0) return false;
    AClair.assign(static_cast<const uint8_t*>(AData) + 1, static_cast<const uint8_t*>(AData) + ATaille);
    return true;
  }

private:
  uint8_t FPrefixe = 0;
};

namespace {

// The article is taken by value: the new number goes into the copy, so a caller can pass the same
// record twice to test a duplicate. The number is set before the addition, and the result is 0
// when the table refuses the article.
template <class X, class T>
uint32_t ExpediteursUTIAjouter(X& AXi, T AArticle) {
  AXi.SetIdentDeContenu(&AArticle, AXi.NouvelIdent());
  return AXi.AjouterArticle(&AArticle);
}

// The reference the table declares on the field.
TReferencement* ExpediteursUTIReference(TXiClientServeur_& AXi, StringView AChamp) {
  // Only references already declared can be found, so the table must have run
  // DeclarerReferencements; otherwise the answer is nil.
  for (const auto& reference : AXi.GetReferencementsDeclares()) {
    if (reference->GetChamp()->GetNomChamp() == AChamp) return reference.get();
  }
  return nullptr;
}

}  // namespace

class ExpediteursNotificationsUTIEssai : public testing::Test {
protected:
  ExpediteursNotificationsUTIEssai() {
    // The place in the list follows the kind: the first table serves GU_BaseUti, the second
    // GU_ServeurDonnees. Contexts have a single table, the users.
    FAssoc.FAssoc[TypeInfo<TypeGenreUtilisateur>()] = {FUtilisateurs.get(), FUtilisateursServeurs.get()};
    FAssoc.FAssoc[TypeInfo<TypeGenreContexteNotifApp>()] = {FUtilisateurs.get()};
    for (TXiClientServeur_* xi : std::initializer_list<TXiClientServeur_*>{
             FComptes.get(), FInformations.get(), FNotifications.get(), FCibles.get(), FContextes.get()}) {
      xi->SetAssocGenres(&FAssoc);
      xi->SetFournisseurChiffreurs(FFournisseur);
      xi->DeclarerReferencements();
      xi->ReinitialiserReferencements();
    }
    // The counts differ on purpose of the cases below: number 2 exists among the users but not
    // among the data-server users.
    for (int i = 0; i < 2; ++i) {
      ExpediteursUTIAjouter(*FUtilisateurs, TypeElementExpediteursEssai{});
      ExpediteursUTIAjouter(*FServeurs, TypeElementExpediteursEssai{});
    }
    ExpediteursUTIAjouter(*FUtilisateursServeurs, TypeElementExpediteursEssai{});
  }

  TChiffreurExpediteursEssai FChiffreur;  // outlives the tables
  Ref<IFournisseurChiffreurs> FFournisseur{Creer<TFournisseurChiffreurNormale>(true, Ref<IChiffreur>(&FChiffreur))};
  TAssocParGenreValeurEtTable FAssoc;
  std::unique_ptr<TXiElementExpediteursEssai> FUtilisateurs = CreerPossede<TXiElementExpediteursEssai>();
  std::unique_ptr<TXiElementExpediteursEssai> FUtilisateursServeurs = CreerPossede<TXiElementExpediteursEssai>();
  std::unique_ptr<TXiElementExpediteursEssai> FServeurs = CreerPossede<TXiElementExpediteursEssai>();
  // Members are built in declaration order, so the accounts must come before the settings, and the
  // notifications before the targets and contexts, whose constructors take their pointers.
  std::unique_ptr<TXiCompteExpediteur> FComptes = CreerPossede<TXiCompteExpediteur>();
  std::unique_ptr<TXiInformationsExpediteur> FInformations = CreerPossede<TXiInformationsExpediteur>(
      FComptes.get(), FServeurs.get(), FUtilisateurs.get(), FUtilisateursServeurs.get());
  std::unique_ptr<TXiNotificationApplicative> FNotifications = CreerPossede<TXiNotificationApplicative>();
  std::unique_ptr<TXiCibleNotificationApplicative> FCibles =
      CreerPossede<TXiCibleNotificationApplicative>(FNotifications.get(), FUtilisateurs.get());
  std::unique_ptr<TXiContexteNotificationApplicative> FContextes =
      CreerPossede<TXiContexteNotificationApplicative>(FNotifications.get(), FUtilisateurs.get());
};

// The three accounts share one name, so only the address can explain the refusal. The repeated
// address is enciphered with another prefix and has different bytes, so uniqueness has to be
// judged on the deciphered text.
TEST_F(ExpediteursNotificationsUTIEssai, ComptesUniquesParAdresseDechiffree) {
  const auto compte = [&](StringView AAdresse) {
    return ExpediteursUTIAjouter(*FComptes, TypeCompteExpediteur{.Nom = TypeLoginOffusque::Create(u"compte"),
                                                                 .Adresse = FComptes->ChiffrerChaine(AAdresse)});
  };
  ASSERT_NE(compte(u"vie.scolaire@college.fr"), 0u);
  EXPECT_EQ(compte(u"vie.scolaire@college.fr"), 0u);  // enciphered anew, the same address
  EXPECT_NE(compte(u"secretariat@college.fr"), 0u);
  // The field starts True so that a False afterwards shows that ArticleVide wrote it.
  TypeCompteExpediteur nouveau{.EstPartage = true};
  FComptes->ArticleVide(&nouveau);
  EXPECT_FALSE(nouveau.EstPartage);
}

TEST_F(ExpediteursNotificationsUTIEssai, ReglagesExpediteurParGenreDUtilisateur) {
  TypeInformationsExpediteur nouveau{};
  FInformations->ArticleVide(&nouveau);
  EXPECT_TRUE(nouveau.TousEnCopieCachee);
  EXPECT_TRUE(nouveau.EnvoyerSurLeServeur);
  EXPECT_FALSE(nouveau.Utilise);
  EXPECT_EQ(nouveau.NumeroUtilisateur, 0u);

  const uint32_t compte =
      ExpediteursUTIAjouter(*FComptes, TypeCompteExpediteur{.Adresse = FComptes->ChiffrerChaine(u"a@b.fr")});
  TReferencement* utilisateur = ExpediteursUTIReference(*FInformations, u"NumeroUtilisateur");
  ASSERT_NE(utilisateur, nullptr);
  struct Cas {
    TypeGenreUtilisateur Genre;
    uint32_t Numero;
    bool Valide;
  };
  // Two users in the users table, one in the data server's.
  const Cas cas[] = {{GU_ServeurDonnees, 0, true}, {GU_ServeurDonnees, 1, true}, {GU_ServeurDonnees, 2, false},
                     {GU_BaseUti, 2, true},        {GU_BaseUti, 0, true},        {GU_BaseUti, 3, false}};
  // Number 2 tells the kinds apart: accepted with GU_BaseUti, refused with GU_ServeurDonnees.
  // Number 0 is accepted with both, as a setting may name no user.
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << int(c.Genre) << " " << c.Numero);
    TypeInformationsExpediteur reglage = nouveau;
    reglage.GenreUtilisateur = c.Genre;
    reglage.NumeroUtilisateur = c.Numero;
    reglage.NumeroCompteExpediteur = compte;
    reglage.NumeroServeurDonnees = 1;
    EXPECT_EQ(utilisateur->EstValide(&reglage, false), c.Valide);
  }
  // The account, unlike the user, is mandatory: a record that gives no account number is refused.
  TypeInformationsExpediteur sansCompte = nouveau;
  sansCompte.NumeroServeurDonnees = 1;
  EXPECT_FALSE(ExpediteursUTIReference(*FInformations, u"NumeroCompteExpediteur")->EstValide(&sansCompte, false));

  TypeInformationsExpediteur reglage = nouveau;
  reglage.NumeroCompteExpediteur = compte;
  reglage.NumeroUtilisateur = 1;
  reglage.NumeroServeurDonnees = 1;
  ASSERT_NE(ExpediteursUTIAjouter(*FInformations, reglage), 0u);
  // The same setting is refused a second time, yet passes once only the kind changes. The kind is
  // thus part of what must be unique: user 1 of one table is not user 1 of the other.
  EXPECT_EQ(ExpediteursUTIAjouter(*FInformations, reglage), 0u);
  reglage.GenreUtilisateur = GU_ServeurDonnees;
  EXPECT_NE(ExpediteursUTIAjouter(*FInformations, reglage), 0u);
}

TEST_F(ExpediteursNotificationsUTIEssai, CiblesEtContextesDesNotifications) {
  const uint32_t notification = ExpediteursUTIAjouter(
      *FNotifications, TypeNotificationApplicativeCP{.GenreNotifApp = GNotifApp_Securite,
                                                     .Titre = FNotifications->ChiffrerChaine(u"Alerte")});
  ASSERT_NE(notification, 0u);
  TypeCibleNotificationApplicative cible{.Lu = true};
  FCibles->ArticleVide(&cible);
  EXPECT_FALSE(cible.Lu);
  cible.NumeroNotificationApplicative = notification;
  cible.NumeroUtilisateur = 1;
  const uint32_t premiere = ExpediteursUTIAjouter(*FCibles, cible);
  ASSERT_NE(premiere, 0u);
  EXPECT_FALSE(FCibles->GetEnregistrement(premiere).Lu);
  EXPECT_EQ(ExpediteursUTIAjouter(*FCibles, cible), 0u);  // the same user twice
  // Only the user changes, so a notification may have several targets, but one per user.
  cible.NumeroUtilisateur = 2;
  EXPECT_NE(ExpediteursUTIAjouter(*FCibles, cible), 0u);

  TReferencement* contexte = ExpediteursUTIReference(*FContextes, u"NumeroContexte");
  ASSERT_NE(contexte, nullptr);
  // A context must name an existing user: 0 is refused here, 1 exists, and 5 is beyond the two
  // users added.
  for (uint32_t numero : {0u, 1u, 5u}) {
    const TypeContexteNotificationApplicative article{.NumeroNotificationApplicative = notification,
                                                      .GenreContexte = GContexteNotif_Utilisateur,
                                                      .NumeroContexte = numero,
                                                      .Info = {1, 2, 3}};
    EXPECT_EQ(contexte->EstValide(&article, false), numero == 1) << numero;
  }
}

TEST_F(ExpediteursNotificationsUTIEssai, NotificationStockeeGardeLesOctetsChiffres) {
  const TypeNotificationApplicativeCP notification{.Ident = 4,
                                                   .GenreNotifApp = GNotifApp_VoteElecModifCoord,
                                                   .Titre = FNotifications->ChiffrerChaine(u"Titre"),
                                                   .Message = FNotifications->ChiffrerChaine(u"Texte"),
                                                   .DateExpiration = 46000.5,
                                                   .DateCreation = 45999.25};
  // Enciphering a text again would put a new prefix in front of it. Equal bytes after each
  // conversion therefore show that the enciphered values are carried over as they are.
  const TypeNetNotificationApplicative stockee = TypeNetNotificationApplicative::Depuis(notification);
  EXPECT_EQ(stockee.Titre.FValeurChiffree, notification.Titre.FValeurChiffree);
  Ref<TChiffreurBase> chiffreurBase = Creer<TChiffreurBase>(true);
  const TypeNotificationApplicativeCP relue = stockee.EnNotification(*chiffreurBase);
  EXPECT_EQ(relue.Ident, 4u);
  EXPECT_EQ(relue.GenreNotifApp, GNotifApp_VoteElecModifCoord);
  EXPECT_EQ(relue.Message.FValeurChiffree, notification.Message.FValeurChiffree);
  // The fractions, a half and a quarter, are exact in a floating-point number, so the dates can be
  // compared for strict equality.
  EXPECT_EQ(relue.DateExpiration, 46000.5);
  EXPECT_EQ(relue.DateCreation, 45999.25);
}

}  // namespace orv

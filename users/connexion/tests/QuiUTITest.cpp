/*
 * Checks what TQuiUTI reports about a user known by ident: label, login, password fingerprint,
 * e-mail, CAS identifier and administrator rights. Each test builds a TBaseConnexionEssai and
 * gives its Gestion to the identity, which looks up the record through Gestion->FBase when a
 * question is asked, not at construction. The tests therefore swap FBase or change the tables
 * between two questions, to tell what the identity keeps from what it reads again. Reinitialiser
 * drops the kept values.
 */
#include "users/connexion/QuiUTI.h"

#include <gtest/gtest.h>

#include "tests/support/AttendreException.h"
#include "users/connexion/tests/ConnexionEssai.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"

namespace orv {
namespace {

constexpr uint32_t cIdentQuiComplet = 150;

// A user with every field the identity reads, and its CAS identifier.
uint32_t AjouterUtilisateurComplet(test::TBaseConnexionEssai& ABase) {
  TypeUtilisateur utilisateur;
  ABase.Utilisateurs()->InitialiserArticle(utilisateur);
  utilisateur.Ident = cIdentQuiComplet;
  utilisateur.Civilite = u"Mme";
  utilisateur.Nom = u"DUPONT";
  utilisateur.Prenom = u"Jeanne";
  utilisateur.FonctionsUtilisateur = {FU_UtilisateurBase, FU_SuperAdministrateur};
  utilisateur.SecretAuthentification.Login = TypeLoginOffusque::Create(u"jdupont");
  utilisateur.SecretAuthentification.EmpreinteMotDePasse_ = TypeMotDePasseOffusque::Create(u"empreinte");
  utilisateur.SecretAuthentification.EmpreinteEmpreinteLogin = {0x42};
  // The table deciphers with the test cipher.
  const Ref<test::TChiffreurUTIEssai> chiffreur = Creer<test::TChiffreurUTIEssai>();
  ABase.Utilisateurs()->SetFournisseurChiffreurs(Ref<IFournisseurChiffreurs>(chiffreur));
  // Enciphered with the same object the table was given, so that GetTexteAnnexe can return the
  // clear address.
  utilisateur.Email.ChiffrerAvecFournisseur(u"jeanne.dupont@exemple.fr", *chiffreur);
  const uint32_t numero = ABase.Utilisateurs()->AjouterArticle(&utilisateur);
  // The WsFed row goes in first, so a lookup that took the user's first identifier, whatever its
  // source, would return wsfed-jdupont and fail the CAS check.
  for (TypeSrcIdentifiant source : {SI_WsFed, SI_Cas}) {
    TypeIdSourceIdentifiant identifiant;
    identifiant.Ident = ++ABase.Ident;
    identifiant.NumeroUtilisateur = numero;
    identifiant.SourceIdentifiant = source;
    identifiant.Identifiant = TypeLoginOffusque::Create(source == SI_Cas ? u"cas-jdupont" : u"wsfed-jdupont");
    ABase.Base->GetTable<TXiIdSourceIdentifiant>()->AjouterArticle(&identifiant);
  }
  return numero;
}

}  // namespace

TEST(QuiUTI, IdentiteLueDansLaBase) {
  test::TBaseConnexionEssai base;
  const uint32_t numero = AjouterUtilisateurComplet(base);
  struct Cas {
    uint32_t Ident;
    uint32_t Numero;
    String Libelle;
    String Login;
    String Empreinte;
    String Email;
    String Cas;
    bool SuperAdmin;
  };
  // A complete user, an administrator with a name but no login, e-mail or CAS identifier, and an
  // ident no record has: the last gives number 0 and empty texts, not an exception.
  const Cas cas[] = {
      {cIdentQuiComplet, numero, u"DUPONT", u"jdupont", u"empreinte", u"jeanne.dupont@exemple.fr", u"cas-jdupont",
       true},
      {test::kIdentAdminConnexion, base.Admin, u"ADMIN", u"", u"", u"", u"", false},
      {test::kIdentAbsentConnexion, 0, u"", u"", u"", u"", u"", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Ident);
    TQuiUTI qui(base.Gestion, c.Ident);
    // GetNumero and GetIdentUtilisateur repeat the ident even for the absent user; the record
    // number comes from the two calls after them.
    EXPECT_EQ(qui.GetNumero(), static_cast<int32_t>(c.Ident));
    EXPECT_EQ(qui.GetIdentUtilisateur(), c.Ident);
    EXPECT_EQ(qui.GetNumeroUtilisateur(), c.Numero);
    EXPECT_EQ(qui.GetIndiceArticle(), static_cast<int32_t>(c.Numero));
    EXPECT_EQ(qui.GetCodeProfil(), 0);
    EXPECT_EQ(qui.GetLibelle(0), c.Libelle);
    EXPECT_EQ(qui.GetLogin().ValeurEnClair(), c.Login);
    EXPECT_EQ(qui.GetMotDePasse().ValeurEnClair(), c.Empreinte);
    EXPECT_EQ(qui.GetTexteAnnexe(), c.Email);
    EXPECT_EQ(qui.GetIdentifiantCas(), c.Cas);
    EXPECT_EQ(qui.GetIndicateur(), c.SuperAdmin);
    EXPECT_EQ(qui.EstSuperAdministrateur(), c.SuperAdmin);
    const Ref<IQuiUtilisateurUTI> interface = Interroger<IQuiUtilisateurUTI>(&qui);
    ASSERT_TRUE(interface);
    EXPECT_EQ(interface->GetNumeroUtilisateur(), c.Numero);
  }
}

TEST(QuiUTI, NumeroGardeJusquaReinitialiser) {
  test::TBaseConnexionEssai base;
  TQuiUTI qui(base.Gestion, test::kIdentAdminConnexion);
  base.Gestion->FBase = nullptr;
  // Asked without a base: nothing kept.
  EXPECT_EQ(qui.GetNumeroUtilisateur(), 0u);
  EXPECT_EQ(qui.GetLibelle(0), u"");
  EXPECT_FALSE(qui.EstAdministrateurServeurDonnees(base.Serveur1));
  EXPECT_FALSE(qui.EstAdministrateurServeurDonneesCourant());
  base.Gestion->FBase = base.Base.get();
  // The 0 given without a base was not kept, so the lookup is made again; once found, the number
  // survives the loss of the base until Reinitialiser.
  EXPECT_EQ(qui.GetNumeroUtilisateur(), base.Admin);
  base.Gestion->FBase = nullptr;
  EXPECT_EQ(qui.GetNumeroUtilisateur(), base.Admin);
  qui.Reinitialiser();
  EXPECT_EQ(qui.GetNumeroUtilisateur(), 0u);
}

TEST(QuiUTI, AdministrationDesServeurs) {
  test::TBaseConnexionEssai base;
  TQuiUTI admin(base.Gestion, test::kIdentAdminConnexion);
  EXPECT_TRUE(admin.EstAdminBasePotentiel());
  EXPECT_TRUE(admin.EstAdministrateurServeurDonnees(base.Serveur1));
  EXPECT_FALSE(admin.EstAdministrateurServeurDonnees(base.Serveur2));
  // With a base but before SetServeurDonneesReserve, the question about the current server throws;
  // without a base, the test above gets false.
  test::AttendreException<Exception>([&] { admin.EstAdministrateurServeurDonneesCourant(); }, u"Test non pertinent");
  base.Serveurs()->SetServeurDonneesReserve(base.Serveur2);
  // The reserved server is read at each question: the same identity answers false, then true,
  // without Reinitialiser.
  EXPECT_FALSE(admin.EstAdministrateurServeurDonneesCourant());
  base.Serveurs()->SetServeurDonneesReserve(base.Serveur1);
  EXPECT_TRUE(admin.EstAdministrateurServeurDonneesCourant());

  TQuiUTIBaseProduit* produit = nullptr;
  EXPECT_FALSE(admin.EstQuiBaseProduit(produit));
  int appels = 0;
  uint32_t serveurProduit = base.Serveur1;
  // The function captures serveurProduit by reference, so the later assignment changes what a new
  // call would return.
  TQuiUTIBaseProduit quiProduit(base.Gestion, test::kIdentAdminConnexion, [&](int32_t AArgument) {
    ++appels;
    EXPECT_EQ(AArgument, 1);
    return serveurProduit;
  });
  ASSERT_TRUE(quiProduit.EstQuiBaseProduit(produit));
  EXPECT_EQ(produit, &quiProduit);
  EXPECT_TRUE(quiProduit.EstAdministrateurServeurDonneesProduit());
  serveurProduit = base.Serveur2;
  // The product's data server is kept until the identity is reset.
  EXPECT_TRUE(quiProduit.EstAdministrateurServeurDonneesProduit());
  quiProduit.Reinitialiser();
  EXPECT_FALSE(quiProduit.EstAdministrateurServeurDonneesProduit());
  // One call for the first two questions, one more after Reinitialiser.
  EXPECT_EQ(appels, 2);
  base.Gestion->FBase = nullptr;
  EXPECT_FALSE(quiProduit.EstAdministrateurServeurDonneesProduit());
}

}  // namespace orv

/*
 * Asks the right objects what a connected user may do, and compares the answers with expected
 * values for five users of one small base. Each right object is given the base manager and the
 * connected user's identity, and answers from what the base holds for that user. The main test
 * crosses each request with each user on a base built anew. The others take the cases which need a
 * different setup: no base, a missing profile, a password helper registered on the base, business
 * codes with a product's identity, and rights that depend on no user.
 */
#include "users/connexion/DroitsUTI.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "tests/support/AttendreException.h"
#include "users/connexion/tests/ConnexionEssai.h"

namespace orv {
namespace {

// The users of the base, in the order of the expected columns.
constexpr std::array<uint32_t, 5> cIdentsDroits = {test::kIdentSuperAdminConnexion, test::kIdentAdminConnexion,
                                                   test::kIdentSimpleConnexion, test::kIdentReserveConnexion,
                                                   test::kIdentAbsentConnexion};

// The right objects of one connected user.
struct TDroitsUtilisateurEssai {
  // Creates all the right objects for one ident, so that a case only picks the one it questions.
  // The hosting right exists three times because its mode is fixed at construction. ABase must
  // outlive this object, whose members work on its manager.
  TDroitsUtilisateurEssai(test::TBaseConnexionEssai& ABase, uint32_t AIdent)
      : Qui(ABase.Gestion, AIdent),
        Serveur(Creer<TDroitGestionServeurAdministratifOV>(ABase.Gestion, &Qui)),
        Securite(Creer<TDroitGestionSecuriteUTIAdministratifOV>(ABase.Gestion, &Qui)),
        Hebergement0(Creer<TDroitHebergementAdministratif>(ABase.Gestion, &Qui, uint8_t{0})),
        Hebergement1(Creer<TDroitHebergementAdministratif>(ABase.Gestion, &Qui, uint8_t{1})),
        Hebergement2(Creer<TDroitHebergementAdministratif>(ABase.Gestion, &Qui, uint8_t{2})),
        Metier(Creer<TDroitsAdministrationMetierAdministratifOV>(ABase.Gestion, &Qui)) {}

  // Declared first because the right objects receive its address: it is thus built before them and
  // destroyed after them. Copying this structure would leave the copied objects tied to the
  // identity of the original.
  TQuiUTI Qui;
  Ref<IDroitGestionServeur> Serveur;
  Ref<IDroitGestionSecuriteUTI> Securite;
  Ref<IDroitHebergement> Hebergement0;
  Ref<IDroitHebergement> Hebergement1;
  Ref<IDroitHebergement> Hebergement2;
  Ref<IDroitsAdministrationMetier> Metier;
};

// Allows every password change asked by the administrator.
class TGestionnaireMdPEssai : public TObjetInterfacable, public IGestionnaireDroitModifMdPUtilisateur {
  ORV_CLASSE(TGestionnaireMdPEssai, TObjetInterfacable, IGestionnaireDroitModifMdPUtilisateur)
public:
  explicit TGestionnaireMdPEssai(uint32_t AAutorise) : TObjetInterfacable(true), FAutorise(AAutorise) {}
  // Compares row numbers, not idents. The second number has no influence on the answer.
  bool PeutModifierMotDePasse(uint32_t ANumeroUtilisateur, uint32_t) override {
    return ANumeroUtilisateur == FAutorise;
  }

private:
  uint32_t FAutorise;
};

using TRequeteDroit = std::function<bool(TDroitsUtilisateurEssai&, test::TBaseConnexionEssai&)>;

// A request receives the base as well as the rights, since the row numbers it asks about are known
// only once the base has been built.
struct CasDroit {
  const char* Nom;
  TRequeteDroit Requete;
  // Super administrator, administrator of S1, plain user, reserved user, absent user.
  std::array<bool, 5> Attendu;
};

}  // namespace

// For each request and user, the base and right objects are created anew, so a request may alter
// its base without affecting the next one.
TEST(DroitsUTI, ChaqueRequetePourChaqueUtilisateur) {
  using D = TDroitsUtilisateurEssai;
  using B = test::TBaseConnexionEssai;
  // Some rows only make sense side by side. An unknown data server, 777, is still granted to the
  // super administrator and the reserved user, but an unknown secondary server, 555, is refused to
  // everyone. The administrator of S1 may assign his own administration profile there but not the
  // other one, while the super administrator may assign both.
  const CasDroit cas[] = {
      {"PeutGererServeurs", [](D& ADroits, B&) { return ADroits.Serveur->PeutGererServeurs(); }, {0, 1, 0, 0, 0}},
      {"PeutGererServeurDonnees S1",
       [](D& ADroits, B& ABase) { return ADroits.Serveur->PeutGererServeurDonnees(ABase.Serveur1); },
       {1, 1, 0, 1, 0}},
      {"PeutGererServeurDonnees S2",
       [](D& ADroits, B& ABase) { return ADroits.Serveur->PeutGererServeurDonnees(ABase.Serveur2); },
       {1, 0, 0, 1, 0}},
      {"PeutGererServeurDonnees inconnu",
       [](D& ADroits, B&) { return ADroits.Serveur->PeutGererServeurDonnees(777); },
       {1, 0, 0, 1, 0}},
      {"PeutModifierServeurDonnees S2",
       [](D& ADroits, B& ABase) { return ADroits.Serveur->PeutModifierServeurDonnees(ABase.Serveur2); },
       {1, 0, 0, 1, 0}},
      {"PeutAffecterGroupe S1 Modif",
       [](D& ADroits, B& ABase) { return ADroits.Serveur->PeutAffecterGroupe(ABase.Serveur1, ABase.GroupeModif); },
       {1, 1, 0, 1, 0}},
      // The reserved user holds, on every server, the first GA_Admin profile by name: "Admin bis".
      {"PeutAffecterGroupe S1 son profil admin",
       [](D& ADroits, B& ABase) { return ADroits.Serveur->PeutAffecterGroupe(ABase.Serveur1, ABase.GroupeAdmin); },
       {1, 1, 0, 0, 0}},
      {"PeutAffecterGroupe S1 autre profil admin",
       [](D& ADroits, B& ABase) { return ADroits.Serveur->PeutAffecterGroupe(ABase.Serveur1, ABase.GroupeAdmin2); },
       {1, 0, 0, 1, 0}},
      {"PeutAffecterGroupe S2 Modif",
       [](D& ADroits, B& ABase) { return ADroits.Serveur->PeutAffecterGroupe(ABase.Serveur2, ABase.GroupeModif); },
       {1, 0, 0, 1, 0}},
      {"PeutGererServeurSecondaire SS1",
       [](D& ADroits, B& ABase) { return ADroits.Serveur->PeutGererServeurSecondaire(ABase.Secondaire1); },
       {1, 1, 0, 1, 0}},
      {"PeutGererServeurSecondaire SS2",
       [](D& ADroits, B& ABase) { return ADroits.Serveur->PeutGererServeurSecondaire(ABase.Secondaire2); },
       {1, 0, 0, 1, 0}},
      {"PeutGererServeurSecondaire absent",
       [](D& ADroits, B&) { return ADroits.Serveur->PeutGererServeurSecondaire(555); },
       {0, 0, 0, 0, 0}},
      {"EstUtilisateurConnecte soi",
       [](D& ADroits, B& ABase) {
         // For the absent user the number is 0, and the expected answer is false: a missing user
         // is not taken for the connected one even though both sides have no row.
         return ADroits.Securite->EstUtilisateurConnecte(ABase.Numero(ADroits.Qui.GetIdentUtilisateur()));
       },
       {1, 1, 1, 1, 0}},
      {"EstUtilisateurConnecte plain",
       [](D& ADroits, B& ABase) { return ADroits.Securite->EstUtilisateurConnecte(ABase.Simple); },
       {0, 0, 1, 0, 0}},
      {"PeutGererSecurite", [](D& ADroits, B&) { return ADroits.Securite->PeutGererSecurite(); }, {0, 1, 0, 0, 0}},
      {"PeutGererSecuriteUtilisateur plain",
       [](D& ADroits, B& ABase) { return ADroits.Securite->PeutGererSecuriteUtilisateur(ABase.Simple); },
       {0, 1, 1, 0, 0}},
      {"PeutModifierMotDePasseUtilisateur plain",
       [](D& ADroits, B& ABase) {
         // No password helper is registered on this base, so the administrator is refused here;
         // MotDePasseParLeGestionnaireDeLaBase shows the same user being allowed by one.
         return ADroits.Securite->PeutModifierMotDePasseUtilisateur(ABase.Simple, ABase.Serveur1);
       },
       {1, 0, 0, 0, 0}},
      {"PeutReinitialiserMotDePasseUtilisateur plain",
       [](D& ADroits, B& ABase) {
         return ADroits.Securite->PeutReinitialiserMotDePasseUtilisateur(ABase.Simple, ABase.Serveur1);
       },
       {1, 0, 0, 0, 0}},
      {"EstSuperAdministrateur",
       [](D& ADroits, B&) { return ADroits.Securite->EstSuperAdministrateur(); },
       {1, 0, 0, 0, 0}},
      {"AccesConsoleHebergement mode 0",
       [](D& ADroits, B&) { return ADroits.Hebergement0->AccesConsoleHebergement(); },
       {0, 1, 0, 0, 0}},
      {"AccesConsoleHebergement mode 2",
       [](D& ADroits, B&) { return ADroits.Hebergement2->AccesConsoleHebergement(); },
       {0, 0, 0, 0, 0}},
      {"AccesConsoleHebergement mode 1 sur S1",
       [](D& ADroits, B& ABase) {
         // Makes S1 the current data server, which gives mode 1 a server to judge by: its
         // administrator and the reserved user are then accepted. The super administrator is not,
         // here or in the other modes.
         ABase.Serveurs()->SetServeurDonneesReserve(ABase.Serveur1);
         return ADroits.Hebergement1->AccesConsoleHebergement();
       },
       {0, 1, 0, 1, 0}},
      {"Autorise 01000002", [](D& ADroits, B&) { return ADroits.Metier->Autorise(0x01000002); }, {1, 0, 0, 0, 0}},
      {"Autorise 02000006", [](D& ADroits, B&) { return ADroits.Metier->Autorise(0x02000006); }, {1, 0, 0, 0, 0}},
      // Levels 1 and 2 need an identity of a product base.
      {"Autorise 01000001", [](D& ADroits, B&) { return ADroits.Metier->Autorise(0x01000001); }, {0, 0, 0, 0, 0}},
      {"Autorise 01FFFFFE", [](D& ADroits, B&) { return ADroits.Metier->Autorise(0x01FFFFFE); }, {0, 0, 0, 0, 0}},
  };
  for (const CasDroit& c : cas) {
    for (size_t u = 0; u < cIdentsDroits.size(); ++u) {
      // The trace names both the request and the ident, as the failing line is the same for all
      // combinations.
      SCOPED_TRACE(testing::Message() << c.Nom << " / utilisateur " << cIdentsDroits[u]);
      test::TBaseConnexionEssai base;
      TDroitsUtilisateurEssai droits(base, cIdentsDroits[u]);
      // The column is chosen by the rank of the user, so Attendu and cIdentsDroits must keep the
      // same order.
      EXPECT_EQ(c.Requete(droits, base), c.Attendu[u]);
    }
  }
}

TEST(DroitsUTI, SansBaseAucunDroit) {
  // The manager exists but hands out no base, unlike a nil manager. The ident is that of the super
  // administrator, so a refusal below comes from the missing base and not from a user without
  // rights.
  const Ref<test::TGestionBaseConnexionEssai> gestion = Creer<test::TGestionBaseConnexionEssai>(nullptr);
  TQuiUTI qui(gestion, test::kIdentSuperAdminConnexion);
  const Ref<IDroitGestionServeur> serveur = Creer<TDroitGestionServeurAdministratifOV>(gestion, &qui);
  const Ref<IDroitGestionSecuriteUTI> securite = Creer<TDroitGestionSecuriteUTIAdministratifOV>(gestion, &qui);
  EXPECT_FALSE(serveur->PeutGererServeurs());
  EXPECT_FALSE(serveur->PeutGererServeurDonnees(1));
  EXPECT_FALSE(serveur->PeutAffecterGroupe(1, 1));
  // Asked with number 0, the value that stands for no user: with no base the connected user has no
  // number either, and the two must not be taken as equal.
  EXPECT_FALSE(securite->EstUtilisateurConnecte(0));
  EXPECT_FALSE(securite->PeutGererSecuriteUtilisateur(0));
  EXPECT_FALSE(securite->EstSuperAdministrateur());
  // Mode 1 is the one that looks at the current data server, which cannot be found without a base.
  EXPECT_FALSE(Creer<TDroitHebergementAdministratif>(gestion, &qui, uint8_t{1})->AccesConsoleHebergement());
  EXPECT_FALSE(Creer<TDroitsAdministrationMetierAdministratifOV>(gestion, &qui)->Autorise(0x01000002));
}

// Shows the order of the two checks in PeutAffecterGroupe: the right on the server first, then the
// profile. The same absent profile therefore raises on S1, which this user administers, and gives
// a plain refusal on S2.
TEST(DroitsUTI, ProfilAbsentLeveLErreurDArticleInexistant) {
  test::TBaseConnexionEssai base;
  TQuiUTI qui(base.Gestion, test::kIdentAdminConnexion);
  const Ref<IDroitGestionServeur> serveur = Creer<TDroitGestionServeurAdministratifOV>(base.Gestion, &qui);
  EXPECT_THROW(serveur->PeutAffecterGroupe(base.Serveur1, 4242), EExceptionArticleInexistant);
  // Rule S refuses first: the profile is not read.
  EXPECT_FALSE(serveur->PeutAffecterGroupe(base.Serveur2, 4242));
}

// The connected user is always the administrator of S1; only the helper's answer and the target
// change. The helper's agreement is necessary but not sufficient: a super administrator's password
// stays out of reach even when it says yes.
TEST(DroitsUTI, MotDePasseParLeGestionnaireDeLaBase) {
  struct Cas {
    const char* Nom;
    uint32_t Autorise;  // the connected user the helper allows (0: none)
    bool CibleSuperAdmin;
    bool Attendu;
  };
  const Cas cas[] = {
      {"autorisé, cible simple", test::kIdentAdminConnexion, false, true},
      {"autorisé, cible super administrateur", test::kIdentAdminConnexion, true, false},
      {"refusé par le gestionnaire", 0, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    test::TBaseConnexionEssai base;
    // The helper compares row numbers, so the ident is translated first. With 0 it matches no real
    // user and refuses.
    const uint32_t autorise = c.Autorise ? base.Numero(c.Autorise) : 0;
    // The helper is found through the base's extensions under its interface identifier, so it must
    // be registered there before the questions are asked.
    base.Base->Extensions().AjouterExtension(
        IGestionnaireDroitModifMdPUtilisateur::IID,
        Ref<IGestionnaireDroitModifMdPUtilisateur>(Creer<TGestionnaireMdPEssai>(autorise)));
    TQuiUTI qui(base.Gestion, test::kIdentAdminConnexion);
    const Ref<IDroitGestionSecuriteUTI> securite = Creer<TDroitGestionSecuriteUTIAdministratifOV>(base.Gestion, &qui);
    const uint32_t cible = c.CibleSuperAdmin ? base.SuperAdmin : base.Simple;
    EXPECT_EQ(securite->PeutModifierMotDePasseUtilisateur(cible, 0), c.Attendu);
    // Changing and resetting are expected to follow the same rule in each case.
    EXPECT_EQ(securite->PeutReinitialiserMotDePasseUtilisateur(cible, 0), c.Attendu);
    // An absent target never passes.
    EXPECT_FALSE(securite->PeutModifierMotDePasseUtilisateur(4242, 0));
  }
}

// The answer depends on the code, on the class that receives it and on the identity. A code that
// the class does not handle raises instead of answering false, so callers can tell an unknown
// right from a refused one.
TEST(DroitsUTI, CodesMetier) {
  struct Cas {
    uint32_t Code;
    bool ClasseOV;
    uint32_t Ident;
    bool ServeurCourant;  // S1 is the base's current data server
    // Null when an answer is expected. When it is set, the call must raise with this text and
    // Attendu is not looked at.
    const char16_t* Erreur;
    bool Attendu;
  };
  // Code 0x02000006 is answered by the OV class but raises in the other one. Messages give the
  // code in upper-case hexadecimal without leading zeros: 0x0200000A appears as 200000A. The last
  // two rows differ only by the current data server, without which 0x01FFFFFE cannot be decided.
  const Cas cas[] = {
      {0x01000002, false, test::kIdentSuperAdminConnexion, true, nullptr, true},
      {0x01000004, true, test::kIdentAdminConnexion, true, nullptr, false},
      {0x02000006, true, test::kIdentSuperAdminConnexion, true, nullptr, true},
      {0x02000006, true, test::kIdentAdminConnexion, true, nullptr, false},
      {0x02000006, false, test::kIdentSuperAdminConnexion, true, u"Droit non géré (2000006)", false},
      {0x02000010, true, test::kIdentSuperAdminConnexion, true, u"Droit non géré (2000010)", false},
      {0x0200000A, true, test::kIdentSuperAdminConnexion, true, u"Droit non géré (200000A)", false},
      // The product's data server is S1.
      {0x01000001, false, test::kIdentAdminConnexion, true, nullptr, true},
      {0x02000003, true, test::kIdentAdminConnexion, true, nullptr, true},
      {0x01FFFFFF, true, test::kIdentSimpleConnexion, true, nullptr, false},
      {0x01FFFFFE, true, test::kIdentAdminConnexion, true, nullptr, true},
      {0x01FFFFFE, true, test::kIdentAdminConnexion, false, u"Test non pertinent", false},
  };
  for (const Cas& c : cas) {
    // The stream is put back to decimal before the ident, which would otherwise be printed in
    // hexadecimal like the code.
    SCOPED_TRACE(testing::Message() << std::hex << c.Code << " OV " << c.ClasseOV << " ident " << std::dec << c.Ident);
    test::TBaseConnexionEssai base;
    if (c.ServeurCourant) base.Serveurs()->SetServeurDonneesReserve(base.Serveur1);
    const uint32_t serveurProduit = base.Serveur1;
    // This identity can also name the product's data server: argument 1 gives S1 and any other
    // gives 0. That is what lets 0x01000001 be granted here, whereas a plain TQuiUTI gets false
    // for it in the main test. The number is captured by value, so the function does not depend on
    // the base's variable.
    TQuiUTIBaseProduit qui(base.Gestion, c.Ident,
                           [serveurProduit](int32_t AArgument) { return AArgument == 1 ? serveurProduit : 0u; });
    // Both branches are converted to the interface reference, since the two classes would
    // otherwise give the conditional two unrelated types.
    const Ref<IDroitsAdministrationMetier> metier =
        c.ClasseOV
            ? Ref<IDroitsAdministrationMetier>(Creer<TDroitsAdministrationMetierAdministratifOV>(base.Gestion, &qui))
            : Ref<IDroitsAdministrationMetier>(Creer<TDroitsAdministrationMetierAdministratif>(base.Gestion, &qui));
    if (c.Erreur) {
      test::AttendreException<Exception>([&] { metier->Autorise(c.Code); }, c.Erreur);
    } else {
      EXPECT_EQ(metier->Autorise(c.Code), c.Attendu);
    }
  }
}

// These objects receive neither a base nor an identity: their answers are set by the class or by
// the list given at creation.
TEST(DroitsUTI, DroitsFixes) {
  const Ref<IDroitAdministrationServeur> super = Creer<TDroitAdministrationServeurSuperAdministrateur>();
  EXPECT_TRUE(super->DroitBit0());
  EXPECT_TRUE(super->DroitBit1());
  EXPECT_TRUE(super->DroitBit2());
  EXPECT_TRUE(super->DroitBit3());
  // The first four rights are granted and this one is not, so the class must not be reduced to
  // answering yes everywhere.
  EXPECT_FALSE(super->DroitBit4());

  TypeEnsemble<String> droits{u"lecture", u"ecriture"};
  const Ref<IDroitsApi> api = CreerDroitsApi(droits);
  // Added after the object was created: it must keep its own copy of the set, so the two initial
  // rights are still the only ones it returns.
  droits.Ajouter(u"suppression");
  const TypeEnsemble<String> lus = api->GetDroits();
  // Fatal, so that a wrong count stops the test before the contents are examined.
  ASSERT_EQ(lus.Count(), 2);
  EXPECT_TRUE(lus.Contient(u"ecriture"));
  EXPECT_FALSE(lus.Contient(u"suppression"));
}

}  // namespace orv

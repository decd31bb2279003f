/*
 * Runs the managers of initial articles on a small users base and compares what they ask of the
 * server and which numbers they note in the tables. TEssaiArticlesInitiaux builds the base, an
 * interlocutor and four proxies that all lead to one recording service. A manager looks in the
 * tables first; when it calls a service, the call becomes a line of text in Appels and gets back
 * an invented number. The recording service adds no article to the tables, so a created number
 * such as 77 exists only where the manager noted it. Most tests are tables of cases, with a fresh
 * fixture for each case.
 */
#include "users/evenements/ArticlesInitiauxUTI.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "comm/interlocutor/Interlocuteur.h"
#include "comm/services/ListeProxiesServicesInvocables.h"
#include "comm/services/ProxyServiceInvocable.h"
#include "foundation/logging/TraceSimple.h"
#include "tests/support/DossierTemporaire.h"
#include "users/schema/ServiceServeurDonnees.h"
#include "users/schema/TableUTI_PaysBU.h"
#include "users/schema/TableUTI_RegionBU.h"
#include "users/schema/TableUTI_VilleBU.h"
#include "users/stockage/tests/essai/ServiceUtilisateurSansChangement.h"

namespace orv {

namespace {

// The tables the managers read, and those the users table refers to.
class TBaseXiEssaiArticlesInitiaux : public TBaseXi {
  ORV_CLASSE(TBaseXiEssaiArticlesInitiaux, TBaseXi)
public:
  // The flag goes to the profiles table, where it is the fixed-profile option that decides how the
  // administrators profile is handled.
  explicit TBaseXiEssaiArticlesInitiaux(bool AGroupeAdministrateursFixe)
      : TBaseXi(0), FGroupeAdministrateursFixe(AGroupeAdministrateursFixe) {}
  void CreerTables() override {
    Groupes = AjouterTable(CreerPossede<TXiGroupeUtilisateurs>(FGroupeAdministrateursFixe));
    auto* pays = AjouterTable(CreerPossede<TXiPaysBU>());
    Politiques = AjouterTable(CreerPossede<TXiPolitiqueSecurite>());
    auto* regions = AjouterTable(CreerPossede<TXiRegionBU>());
    Serveurs = AjouterTable(CreerPossede<TXiServeurDonnees>(true));
    auto* villes = AjouterTable(CreerPossede<TXiVilleBU>());
    // The users table takes the three address tables in its constructor, so they have to be
    // created before it.
    Utilisateurs = AjouterTable(CreerPossede<TXiUtilisateur>(pays, regions, villes));
  }

  // Shortcuts to tables handed over to the base; they are null until CreerTables has run.
  TXiGroupeUtilisateurs* Groupes = nullptr;
  TXiPolitiqueSecurite* Politiques = nullptr;
  TXiServeurDonnees* Serveurs = nullptr;
  TXiUtilisateur* Utilisateurs = nullptr;

private:
  bool FGroupeAdministrateursFixe;
};

// Records every call as a line; numbers created are 77 onwards; raises when asked.
// The data servers' deletion of an array, which shares its parameters with the users' one.
class TServiceServeurDonneesNomme : public IServiceServeurDonnees {
public:
  // An override written in a class that inherits several interfaces answers for every base method
  // with the same name and parameters. Written here, where a single interface is in view, it
  // answers for the data servers alone.
  void SupprimerTableau(std::span<const uint32_t>) final {}
};

// The profiles' deletion of an array, for the same reason.
class TServiceGroupeUtilisateursNomme : public IServiceGroupeUtilisateurs {
public:
  Ref<IResultat> SupprimerTableau(std::span<const uint32_t>, TypeOptionOperationTableau) final { return nullptr; }
};

// One object stands for the four services, so calls to different services land in the same list,
// in the order they were made.
class TServiceEssaiArticlesInitiaux : public TObjetInterfacable,
                                      public TServiceServeurDonneesNomme,
                                      public test::IServiceUtilisateurSansChangement,
                                      public TServiceGroupeUtilisateursNomme,
                                      public IServicePolitiqueSecurite {
  ORV_CLASSE(TServiceEssaiArticlesInitiaux, TObjetInterfacable, IServiceServeurDonnees, IServiceUtilisateur,
             IServiceGroupeUtilisateurs, IServicePolitiqueSecurite)
public:
  TServiceEssaiArticlesInitiaux() : TObjetInterfacable(true) {}

  std::vector<std::string> Appels;
  // When true, each call that goes through Noter is recorded and then raises.
  bool Refuser = false;

  // Data servers.
  void Creer(const String& ANomSysteme, bool ADevenirAdmin, uint32_t& ANumeroCree) override {
    Noter("ServeurDonnees.Creer " + UTF8Encode(ANomSysteme) + " " + std::to_string(ADevenirAdmin), ANumeroCree);
  }
  // The empty bodies only satisfy the interface. A call to one of them leaves no line in Appels,
  // so a test that must see it needs a call to Noter here.
  void CreerSansNom(uint32_t&) override {}
  void CreerAvecGUID(const String&, uint32_t&) override {}
  void Dupliquer(uint32_t, bool, uint32_t&) override {}
  void ModifierNomSysteme(uint32_t, const String&) override {}
  void ModifierNomPublie(uint32_t, const String&) override {}
  void ModifierAdresseIpEcoute(uint32_t, const String&) override {}
  void ModifierPortTcpEcoute(uint32_t, uint16_t) override {}
  void ModifierAdresseIpEcouteAdmin(uint32_t, const String&) override {}
  void ModifierPortTcpEcouteAdmin(uint32_t, uint16_t) override {}
  void ModifierAdressesIpLocales(uint32_t, std::span<const String>) override {}
  void ModifierNomMachineLocale(uint32_t, const String&) override {}
  void ModifierAdressePublique(uint32_t, const String&) override {}
  void ModifierPortTcpPublic(uint32_t, uint16_t) override {}
  void SupprimerAssociationPosteHote(uint32_t) override {}
  void ModifierNbJetonsReservesDuGenre(uint32_t, TypeGenreJeton, int32_t) override {}
  void ModifierNbLimiteJetonsDuGenre(uint32_t, TypeGenreJeton, int32_t) override {}
  void Supprimer(uint32_t) override {}
  // The profiles' methods the initial articles never call; ModifierNom answers the users' too.
  Ref<IResultat> DupliquerTableau(std::span<const uint32_t>, std::vector<uint32_t>&,
                                  TypeOptionOperationTableau) override {
    return nullptr;
  }
  void ModifierAutorisation(uint32_t, TypeGenreAutorisation) override {}
  void ModifierNom(uint32_t, const String&) override {}
  void ModifierOptionsDeconnexionAutomatique(uint32_t, bool, uint32_t) override {}
  void AppliquerUnModele(uint32_t, uint32_t) override {}

  // Users.
  void Creer(const String& ACivilite, const String& ANom, const String& APrenom, const TypeLoginOffusque& ALogin,
             TypeFonctionsUtilisateur AFonctions, uint32_t& ANumeroCree) override {
    Noter("Utilisateur.Creer " + UTF8Encode(ACivilite) + "|" + UTF8Encode(ANom) + "|" + UTF8Encode(APrenom) + "|" +
              UTF8Encode(ALogin.ValeurEnClair()) + "|" + std::to_string(AFonctions.Octets()[0]),
          ANumeroCree);
  }

  // Profiles.
  void Creer(TypeGenreAutorisation AAutorisation, const String& ANom,
             const TypeConnexionAutoriseeGenreClientMetier& AConnexionAutorisee, const TBytes& ADroits,
             uint32_t& ANumeroCree) override {
    // The fields are the authorisation, the name, the client kinds allowed to connect and the
    // rights, for example "0|Administration|11|160.1.".
    Noter("Groupe.Creer " + std::to_string(AAutorisation) + "|" + UTF8Encode(ANom) + "|" +
              Connexion(AConnexionAutorisee) + "|" + Octets(ADroits),
          ANumeroCree);
  }
  void CreerAvecOrigineCreation(TypeGenreAutorisation AAutorisation, TypeOrigineCreationGroupeUtilisateur AOrigine,
                                const String& ANom, const TypeConnexionAutoriseeGenreClientMetier& AConnexionAutorisee,
                                const TBytes& ADroits, uint32_t& ANumeroCree) override {
    Noter("Groupe.CreerAvecOrigineCreation " + std::to_string(AAutorisation) + "|" + std::to_string(AOrigine) + "|" +
              UTF8Encode(ANom) + "|" + Connexion(AConnexionAutorisee) + "|" + Octets(ADroits),
          ANumeroCree);
  }
  void ModifierDroits(uint32_t ANumero, const TBytes& ADroits) override {
    // The method returns no number, so Noter fills a throwaway one. The line still counts in
    // Appels and therefore moves the number given to the next creation.
    uint32_t ignore = 0;
    Noter("Groupe.ModifierDroits " + std::to_string(ANumero) + "|" + Octets(ADroits), ignore);
  }

  // Policies.
  void CreerPolitiqueSecurite(TypeGenreIndividuAuthentifiable AGenre, int32_t ATaille,
                              TypeOptionsGenerationMotDePasse AOptions, bool AReinitMotDePasse, int32_t ADuree,
                              TypePolitiqueChangementMotDePassePerime APolitique, bool AChoixStrategie,
                              TypeModesGestionDoubleAuthentification AModes, bool AReinitPIN, bool ASMS) override {
    uint32_t ignore = 0;
    // The values follow the order of the parameters, with booleans as 0 or 1 and each set as its
    // first byte.
    Noter("Politique " + std::to_string(AGenre) + " " + std::to_string(ATaille) + " " +
              std::to_string(AOptions.Octets()[0]) + " " + std::to_string(AReinitMotDePasse) + " " +
              std::to_string(ADuree) + " " + std::to_string(APolitique) + " " + std::to_string(AChoixStrategie) + " " +
              std::to_string(AModes.Octets()[0]) + " " + std::to_string(AReinitPIN) + " " + std::to_string(ASMS),
          ignore);
  }
  void ModifierTailleMinMotDePasse(TypeGenreIndividuAuthentifiable, int32_t) override {}
  void ModifierOptionsGenerationMotDePasse(TypeGenreIndividuAuthentifiable, TypeOptionsGenerationMotDePasse) override {}
  void ModifierDureeMaximumMotDePasse(TypeGenreIndividuAuthentifiable, int32_t) override {}
  void AutoriserReInitialisationMotDePasse(TypeGenreIndividuAuthentifiable, bool) override {}

private:
  // The line is added before the refusal, so a refused call is visible too, and ANumero is then
  // left as it came. Otherwise the number follows the length of the list: the first call gives 76
  // + 1 = 77, the second 78, whichever service was called.
  void Noter(std::string AAppel, uint32_t& ANumero) {
    Appels.push_back(std::move(AAppel));
    if (Refuser) throw EInvalidOperation(u"refusé par le serveur");
    ANumero = 76 + static_cast<uint32_t>(Appels.size());
  }
  // One digit for each client kind, Tabrix first: "11" allows both and "10" Tabrix alone.
  static std::string Connexion(const TypeConnexionAutoriseeGenreClientMetier& AConnexion) {
    return std::to_string(AConnexion[GCM_Tabrix]) + std::to_string(AConnexion[GCM_VIESCOLAIRE]);
  }
  // A dot follows each byte, the last one included: {160, 1} gives "160.1." and an empty array
  // gives an empty text.
  static std::string Octets(const TBytes& AOctets) {
    std::string texte;
    for (uint8_t o : AOctets) texte += std::to_string(o) + ".";
    return texte;
  }
};

// Carries a local implementation in place of a remote one: the recording service is set in the
// constructor, and ExecuterRequete has nothing to send.
class TProxyEssaiArticlesInitiaux : public TProxyServiceInvocable {
  ORV_CLASSE(TProxyEssaiArticlesInitiaux, TProxyServiceInvocable)
public:
  TProxyEssaiArticlesInitiaux(const Guid& AGuid, const Ref<IInterface>& AImplementation)
      : TProxyServiceInvocable(true, AGuid, kTypeClientTous, false) {
    SetImplementation(AImplementation);
  }
  bool SansParametreSortant() override { return false; }
  void ExecuterRequete(TBytes&, int32_t, const Ref<IContexteSerialisation>&, const TBytes&, uint32_t,
                       IJournalInvocationsServices*) override {}
};

// Supplies the rights that the abstract manager leaves to its subclasses, and makes
// RechercherOuCreerGroupeDOrigine public so that a test can call it directly.
class TGestionnaireGroupesEssaiArticlesInitiaux : public TGestionnaireGroupesUtilisateursInitiaux {
  ORV_CLASSE(TGestionnaireGroupesEssaiArticlesInitiaux, TGestionnaireGroupesUtilisateursInitiaux)
public:
  using TGestionnaireGroupesUtilisateursInitiaux::TGestionnaireGroupesUtilisateursInitiaux;
  // The first byte tells which authorisation was asked for: GA_Admin, which is 0, gives 0xA0 + 0 =
  // 160, hence the "160.1." of the expected lines.
  TBytes DroitsParDefaut(TypeGenreAutorisation AAutorisation) override {
    return {static_cast<uint8_t>(0xA0 + AAutorisation), 1};
  }
  using TGestionnaireGroupesUtilisateursInitiaux::RechercherOuCreerGroupeDOrigine;
};

// A base, its services through an interlocutor's proxies, and the calls they received.
struct TEssaiArticlesInitiaux {
  explicit TEssaiArticlesInitiaux(bool AGroupeAdministrateursFixe = false)
      : Base(CreerPossede<TBaseXiEssaiArticlesInitiaux>(AGroupeAdministrateursFixe)),
        Interlocuteur(Creer<TInterlocuteur>(true, 0x2000u, nullptr, nullptr, false)),
        Service(Creer<TServiceEssaiArticlesInitiaux>()) {
    // The same service object is published under four identities, each through a proxy of its own,
    // because a manager asks the base for a service by its Guid.
    for (const Guid& guid : {IServiceServeurDonnees::IID, IServiceUtilisateur::IID, IServiceGroupeUtilisateurs::IID,
                             IServicePolitiqueSecurite::IID})
      Interlocuteur->GetListeProxies()->AjouterProxy(
          Creer<TProxyEssaiArticlesInitiaux>(guid, Ref<IInterface>(Service->CommeIInterface())));
    // From here on the base finds its services through the interlocutor; without this step the
    // managers' calls would end as missing services.
    TSetupBaseXi::SetFournisseurServices(Base.get(), Ref<IInterlocuteur>(Interlocuteur.get()), nullptr);
  }
  // The members are destroyed after this body, in reverse order: Service, Interlocuteur, then
  // Base. The proxies are dropped and the interlocutor closed while all three still exist.
  ~TEssaiArticlesInitiaux() {
    Interlocuteur->GetListeProxies()->Vider();
    Interlocuteur->Fermer();
  }

  // Returns the article's number in the table, which is what the reserved number is compared with,
  // and not its Ident. The GUID is derived from the name, so servers with different names get
  // different ones.
  uint32_t AjouterServeur(StringView ANomSysteme) {
    TypeServeurDonnees serveur;
    Base->Serveurs->InitialiserArticle(serveur);
    serveur.Ident = ++Ident;
    serveur.NomSysteme = String(ANomSysteme);
    serveur.GUID = String(u"G") + String(ANomSysteme);
    return Base->Serveurs->AjouterArticle(&serveur);
  }
  uint32_t AjouterUtilisateur(StringView ANom, TypeFonctionsUtilisateur AFonctions) {
    TypeUtilisateur utilisateur;
    Base->Utilisateurs->InitialiserArticle(utilisateur);
    utilisateur.Ident = ++Ident;
    utilisateur.Nom = String(ANom);
    utilisateur.FonctionsUtilisateur = AFonctions;
    // One byte taken from Ident gives each user of a test a login fingerprint of its own; it would
    // repeat only after 256 articles.
    utilisateur.SecretAuthentification.EmpreinteEmpreinteLogin = {static_cast<uint8_t>(Ident)};
    return Base->Utilisateurs->AjouterArticle(&utilisateur);
  }
  // The authorisation and the origin are set separately because the managers look profiles up by
  // one or the other.
  uint32_t AjouterGroupe(StringView ANom, TypeGenreAutorisation AAutorisation,
                         TypeOrigineCreationGroupeUtilisateur AOrigine) {
    TypeGroupeUtilisateurs groupe;
    Base->Groupes->InitialiserArticle(groupe);
    groupe.Ident = ++Ident;
    groupe.Nom = String(ANom);
    groupe.Autorisations = AAutorisation;
    groupe.OrigineCreation = AOrigine;
    return Base->Groupes->AjouterArticle(&groupe);
  }
  // ASSERT_NE can only be used in a function that returns void, which is why this helper hands
  // back no number. A failure leaves the helper, not the test that called it.
  void AjouterPolitique(TypeGenreIndividuAuthentifiable AGenre) {
    TypePolitiqueSecurite politique;
    politique.Ident = ++Ident;
    politique.GenreIndividuAuthentifiable = AGenre;
    ASSERT_NE(Base->Politiques->AjouterArticle(&politique), 0u);
  }

  std::unique_ptr<TBaseXiEssaiArticlesInitiaux> Base;
  Ref<TInterlocuteur> Interlocuteur;
  Ref<TServiceEssaiArticlesInitiaux> Service;
  // A single counter for all the tables: the first article added gets 1, and no two articles of a
  // fixture share a value.
  uint32_t Ident = 0;
};

using TAppelsEssaiArticlesInitiaux = std::vector<std::string>;

}  // namespace

// An existing server is noted without any call, whether or not the reading was complete. A missing
// one is created only after an incomplete reading, and a refused creation leaves the reserved
// number at 0.
TEST(ArticlesInitiauxUTI, ServeurMonoServeur) {
  struct Cas {
    bool Existe;
    bool Complet;
    bool Refuser;
    TAppelsEssaiArticlesInitiaux Appels;
    bool ReserveExistant;  // otherwise the number created, or 0 when none
    uint32_t ReserveCree;
  };
  const Cas cas[] = {
      {true, false, false, {}, true, 0},
      {true, true, false, {}, true, 0},
      {false, false, false, {"ServeurDonnees.Creer MonoServeur 0"}, false, 77},
      {false, true, false, {}, false, 0},
      {false, false, true, {"ServeurDonnees.Creer MonoServeur 0"}, false, 0},
  };
  for (const Cas& c : cas) {
    // The three flags are printed as digits when a check fails: "100" is the case where the server
    // exists, the reading is incomplete and the service accepts.
    SCOPED_TRACE(testing::Message() << c.Existe << c.Complet << c.Refuser);
    TEssaiArticlesInitiaux essai;
    // A server added first under another name shows that the search goes by the system name and
    // does not take the first article.
    essai.AjouterServeur(u"Autre");
    const uint32_t existant = c.Existe ? essai.AjouterServeur(cNomSystemeMonoServeur) : 0;
    essai.Service->Refuser = c.Refuser;
    // The step is called directly, without registering the manager on the base; the temporary
    // reference lasts until the end of the statement.
    Creer<TGestionnaireServeursDonneesInitiauxMonoServeur>(true, essai.Base.get())->GarantirArticlesInitiaux(c.Complet);
    EXPECT_EQ(essai.Service->Appels, c.Appels);
    EXPECT_EQ(essai.Base->Serveurs->NumeroServeurDonneesReserve(), c.ReserveExistant ? existant : c.ReserveCree);
  }
}

TEST(ArticlesInitiauxUTI, Superviseur) {
  // Fewer functions than the manager would give a new supervisor: FU_SPRHistorique is enough to be
  // recognised.
  const TypeFonctionsUtilisateur spr = {FU_UtilisateurBase, FU_SPRHistorique};
  struct Cas {
    bool Existe;
    bool CreerSuperviseur;
    bool Complet;
    TAppelsEssaiArticlesInitiaux Appels;
    bool ReserveExistant;
    uint32_t ReserveCree;
  };
  // In the expected creation the title and the first name are empty, and 199 is 0b11000111, five
  // bits for the five functions of the supervisor.
  const Cas cas[] = {
      {true, true, false, {}, true, 0},
      {true, true, true, {}, true, 0},
      {false, true, false, {"Utilisateur.Creer |Superviseur||SPR|199"}, false, 77},
      {false, true, true, {}, false, 0},
      // Nothing touched: the reserved user set beforehand (5) stays.
      {true, false, false, {}, false, 5},
      {false, false, false, {}, false, 5},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Existe << c.CreerSuperviseur << c.Complet);
    TEssaiArticlesInitiaux essai;
    // A super administrator without FU_SPRHistorique must not be taken for the supervisor.
    essai.AjouterUtilisateur(u"Dupont", {FU_UtilisateurBase, FU_SuperAdministrateur});
    // Found by its function, whatever its name.
    const uint32_t existant = c.Existe ? essai.AjouterUtilisateur(u"Ancien nom", spr) : 0;
    // A value set beforehand separates two outcomes: a manager that looked and found nothing
    // leaves 0, while one told not to handle the supervisor leaves 5.
    essai.Base->Utilisateurs->SetUtilisateurReserve(5);
    auto gestionnaire = Creer<TGestionnaireUtilisateursInitiaux>(true, essai.Base.get(), c.CreerSuperviseur);
    gestionnaire->GarantirArticlesInitiaux(c.Complet);
    EXPECT_EQ(essai.Service->Appels, c.Appels);
    const uint32_t reserve = c.ReserveExistant ? existant : c.ReserveCree;
    EXPECT_EQ(essai.Base->Utilisateurs->GetUtilisateurReserve(), reserve);
    if (c.CreerSuperviseur && reserve != 0) {
      EXPECT_TRUE(essai.Base->Utilisateurs->EstUtilisateurProtege(reserve));
    }
    // With the supervisor switched off, even a user who holds FU_SPRHistorique must stay
    // unprotected.
    if (!c.CreerSuperviseur && existant != 0) {
      EXPECT_FALSE(essai.Base->Utilisateurs->EstUtilisateurProtege(existant));
    }
  }
  // The temporary fixture lives until the end of the whole expression, so its base is still there
  // when the manager is asked for its functions.
  EXPECT_EQ(Creer<TGestionnaireUtilisateursInitiaux>(true, TEssaiArticlesInitiaux().Base.get(), true)
                ->FonctionsSuperviseur()
                .Octets()[0],
            199);
}

TEST(ArticlesInitiauxUTI, GroupeAdministrateurs) {
  // What the base holds besides "Consultants": nothing more, a GA_Admin profile named
  // "Administration" made by a user, a profile already of origin OCGU_Admin, or a GA_Admin profile
  // under another name.
  enum Contenu { Aucun, AdministrationUtilisateur, AutreOrigineAdmin, AutreGAAdmin };
  struct Cas {
    bool Option;
    Contenu Base;
    bool Complet;
    TAppelsEssaiArticlesInitiaux Appels;
    // The administrators profile with the option: the existing one (true) or the number below.
    bool AdminExistant;
    // 77 when the profile was created by the first recorded call, 0 when the table must have no
    // administrators profile.
    uint32_t AdminCree;
  };
  // With the option, a profile already of the right origin is accepted even after a complete
  // reading, but adopting one by name is a change and needs an incomplete one. Without the option,
  // a GA_Admin profile of whatever name is enough to prevent a creation.
  const Cas cas[] = {
      // An "Administration" profile made by a user is adopted for the administrators' origin.
      {true, AdministrationUtilisateur, false, {}, true, 0},
      {true, AdministrationUtilisateur, true, {}, false, 0},
      {true, AutreOrigineAdmin, false, {}, true, 0},
      {true, AutreOrigineAdmin, true, {}, true, 0},
      {true, Aucun, false, {"Groupe.CreerAvecOrigineCreation 0|1|Administration|11|160.1."}, false, 77},
      {true, Aucun, true, {}, false, 0},
      {false, Aucun, false, {"Groupe.Creer 0|Administration|11|160.1."}, false, 0},
      {false, Aucun, true, {}, false, 0},
      {false, AutreGAAdmin, false, {}, false, 0},
      {false, AdministrationUtilisateur, false, {}, false, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Option << c.Base << c.Complet);
    TEssaiArticlesInitiaux essai(c.Option);
    essai.AjouterGroupe(u"Consultants", GA_Consult, OCGU_Utilisateur);
    uint32_t existant = 0;
    if (c.Base == AdministrationUtilisateur)
      existant = essai.AjouterGroupe(RS_NomGroupeAdministration, GA_Admin, OCGU_Utilisateur);
    // The name and the authorisation both differ from the administrators' usual ones, so only the
    // origin can lead to this profile.
    if (c.Base == AutreOrigineAdmin) existant = essai.AjouterGroupe(u"Direction", GA_Modif, OCGU_Admin);
    if (c.Base == AutreGAAdmin) existant = essai.AjouterGroupe(u"Chefs", GA_Admin, OCGU_Utilisateur);
    Creer<TGestionnaireGroupesEssaiArticlesInitiaux>(true, essai.Base.get())->GarantirArticlesInitiaux(c.Complet);
    EXPECT_EQ(essai.Service->Appels, c.Appels);
    // Without the option only the calls are compared, since the administrators number belongs to
    // the fixed-profile option.
    if (!c.Option) continue;
    const uint32_t admin = c.AdminExistant ? existant : c.AdminCree;
    EXPECT_EQ(essai.Base->Groupes->NumeroGroupeAdministrateurs(), admin);
    if (admin != 0) {
      EXPECT_TRUE(essai.Base->Groupes->EstGroupeProtege(admin));
      // A created profile has a number but no article in this base, so its origin can be read only
      // for an existing one. For "Administration" this check shows the adoption: the origin went
      // from OCGU_Utilisateur to OCGU_Admin with no service call.
      if (c.AdminExistant) {
        EXPECT_EQ(essai.Base->Groupes->GetGroupe(admin).OrigineCreation, OCGU_Admin);
      }
    }
  }
}

// The profile of an origin: its rights replaced on request unless the reading was complete; an
// origin outside 1 to 9 is looked up by name.
TEST(ArticlesInitiauxUTI, GroupeDOrigine) {
  struct Cas {
    TypeOrigineCreationGroupeUtilisateur Origine;
    bool Complet;
    bool MajDroits;
    TAppelsEssaiArticlesInitiaux Appels;
    // True when the "CPE" profile must be returned; otherwise the result is 77 after a creation
    // and 0 without one.
    bool Trouve;
  };
  // In "2|7." the 2 is the number of "CPE", added after "Consultants", and 7 is the single byte of
  // rights. The OCGU_Utilisateur case finds "CPE" by its name and leaves its rights alone although
  // their replacement was asked for.
  const Cas cas[] = {
      {OCGU_CPE, false, true, {"Groupe.ModifierDroits 2|7."}, true},
      {OCGU_CPE, true, true, {}, true},
      {OCGU_CPE, false, false, {}, true},
      {OCGU_Utilisateur, false, true, {}, true},
      {OCGU_Surveillant, true, true, {}, false},
      {OCGU_Surveillant, false, true, {"Groupe.CreerAvecOrigineCreation 1|3|Vie scolaire|11|7."}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Origine << c.Complet << c.MajDroits);
    TEssaiArticlesInitiaux essai;
    essai.AjouterGroupe(u"Consultants", GA_Consult, OCGU_Utilisateur);
    const uint32_t existant = essai.AjouterGroupe(u"CPE", GA_Modif, OCGU_CPE);
    const TypeConnexionAutoriseeGenreClientMetier connexion = {{true, true}};
    // Serves only to choose the name passed below. For OCGU_Surveillant it is 0, which selects
    // "Vie scolaire", a name that no profile here bears, so nothing can be adopted and the
    // creation is reached.
    const uint32_t nom = c.Origine == OCGU_Surveillant ? 0 : existant;
    auto gestionnaire = Creer<TGestionnaireGroupesEssaiArticlesInitiaux>(true, essai.Base.get());
    const uint32_t numero = gestionnaire->RechercherOuCreerGroupeDOrigine(
        c.Complet, GA_Modif, c.Origine, nom != 0 ? StringView(u"CPE") : StringView(u"Vie scolaire"), connexion,
        TBytes{7}, c.MajDroits);
    EXPECT_EQ(essai.Service->Appels, c.Appels);
    EXPECT_EQ(numero, c.Trouve ? existant : (c.Appels.empty() ? 0u : 77u));
  }
}

TEST(ArticlesInitiauxUTI, PolitiquesSecurite) {
  for (bool complet : {false, true}) {
    SCOPED_TRACE(complet);
    TEssaiArticlesInitiaux essai;
    // The kind that already has a policy must be missing from the expected lines, which is why six
    // are listed.
    essai.AjouterPolitique(GIAU_Professeur);
    Creer<TGestionnairePolitiqueSecuriteOV>(true, essai.Base.get())->GarantirArticlesInitiaux(complet);
    // Kinds 1, 8, 7, 4, 5, 6; options 0x0F; modes 0x0E; PCMPP_ForcerChangement is 2.
    const TAppelsEssaiArticlesInitiaux attendus = {
        "Politique 1 12 15 0 365 2 1 14 1 0", "Politique 8 12 15 0 365 2 1 14 1 0",
        "Politique 7 12 15 0 365 2 1 14 1 0", "Politique 4 12 15 0 365 2 1 14 1 0",
        "Politique 5 12 15 0 365 2 1 14 1 0", "Politique 6 12 15 0 365 2 1 14 1 0"};
    // The comparison covers the order of the creations as well as their values; after a complete
    // reading no call at all may appear.
    EXPECT_EQ(essai.Service->Appels, complet ? TAppelsEssaiArticlesInitiaux{} : attendus);
  }
}

// A refused call and a missing service each leave one trace line with the exception's class and
// message.
TEST(ArticlesInitiauxUTI, EchecsTraces) {
  test::DossierTemporaire dossier;
  // The trace takes the name the managers write to, so their lines end up in this file.
  TTraceSimple trace(cNomTraceArticlesInitiauxUTI, dossier.Sous("trace.txt"), false, 1, false);
  trace.Activer(1);
  TEssaiArticlesInitiaux essai;
  // First failure: the service is reached, records the call and raises, so the trace must carry
  // the exception's own class and message.
  essai.Service->Refuser = true;
  Creer<TGestionnaireUtilisateursInitiaux>(true, essai.Base.get(), true)->GarantirArticlesInitiaux(false);
  // Second failure: with no proxy left, the exception comes from the search for the service.
  // Refuser is still true, yet the line expected below has another message, which shows that the
  // recording service was not reached.
  essai.Interlocuteur->GetListeProxies()->Vider();
  Creer<TGestionnaireServeursDonneesInitiauxMonoServeur>(true, essai.Base.get())->GarantirArticlesInitiaux(false);
  EXPECT_EQ(essai.Base->Utilisateurs->GetUtilisateurReserve(), 0u);
  EXPECT_EQ(essai.Base->Serveurs->NumeroServeurDonneesReserve(), 0u);
  // The trace is stopped before its file is opened for reading, so that both lines can be expected
  // in it.
  trace.Desactiver();

  std::ifstream fichier(dossier / "trace.txt");
  std::vector<std::string> lignes;
  for (std::string ligne; std::getline(fichier, ligne);) lignes.push_back(ligne);
  // A fatal check, because the lines below index the first two entries.
  ASSERT_EQ(lignes.size(), 2u);
  // Each line is searched for fragments only, which leaves the rest of the trace's layout free to
  // change.
  EXPECT_NE(lignes[0].find("IServiceUtilisateur.Creer"), std::string::npos) << lignes[0];
  EXPECT_NE(lignes[0].find("EInvalidOperation"), std::string::npos) << lignes[0];
  EXPECT_NE(lignes[0].find("refusé par le serveur"), std::string::npos) << lignes[0];
  EXPECT_NE(lignes[1].find("IServiceServeurDonnees.Creer"), std::string::npos) << lignes[1];
  EXPECT_NE(lignes[1].find("Service non recens"), std::string::npos) << lignes[1];
}

}  // namespace orv

#include <gtest/gtest.h>

#include "comm/services/InvocateurService.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Debogueur.h"
#include "platform/rtl/Stream.h"
#include "tests/support/AttendreException.h"
#include "users/schema/ServiceServeurDonnees.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"
#include "users/schema/TableUTI_ModeleAffectationUtilisateur.h"
#include "users/schema/TableUTI_ServeurSecondaire.h"

namespace orv {

namespace {

template <class X, class T>
uint32_t ServeursDonneesUTIAjouter(X& AXi, T AArticle) {
  AXi.SetIdentDeContenu(&AArticle, AXi.NouvelIdent());
  return AXi.AjouterArticle(&AArticle);
}

template <class X>
typename X::TypeArticle ServeursDonneesUTINouveau(X& AXi) {
  typename X::TypeArticle article;
  AXi.ArticleVide(&article);
  return article;
}

class ServeursDonneesUTIEssai : public testing::Test {
protected:
  uint32_t Groupe(StringView ANom, TypeGenreAutorisation AAutorisations,
                  TypeOrigineCreationGroupeUtilisateur AOrigine = OCGU_Utilisateur) {
    TypeGroupeUtilisateurs groupe = ServeursDonneesUTINouveau(*FGroupes);
    groupe.Nom = String(ANom);
    groupe.Autorisations = AAutorisations;
    groupe.OrigineCreation = AOrigine;
    return ServeursDonneesUTIAjouter(*FGroupes, groupe);
  }
  uint32_t Serveur(StringView AGUID, StringView ANomSysteme, StringView ANomPublie) {
    TypeServeurDonnees serveur = ServeursDonneesUTINouveau(*FServeurs);
    serveur.GUID = String(AGUID);
    serveur.NomSysteme = String(ANomSysteme);
    serveur.NomPublie = String(ANomPublie);
    return ServeursDonneesUTIAjouter(*FServeurs, serveur);
  }
  uint32_t Utilisateur(StringView ANom) {
    TypeUtilisateur utilisateur = ServeursDonneesUTINouveau(*FUtilisateurs);
    utilisateur.Nom = String(ANom);
    utilisateur.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(ANom));
    return ServeursDonneesUTIAjouter(*FUtilisateurs, utilisateur);
  }
  uint32_t Affecter(uint32_t AServeur, uint32_t AGroupe, uint32_t AUtilisateur) {
    return ServeursDonneesUTIAjouter(*FAffectations, TypeAffectationUtilisateur{.NumeroServeurDonnees = AServeur,
                                                                                .NumeroGroupeUtilisateurs = AGroupe,
                                                                                .NumeroUtilisateur = AUtilisateur});
  }

  std::unique_ptr<TXiPaysBU> FPays = CreerPossede<TXiPaysBU>();
  std::unique_ptr<TXiRegionBU> FRegions = CreerPossede<TXiRegionBU>();
  std::unique_ptr<TXiVilleBU> FVilles = CreerPossede<TXiVilleBU>();
  std::unique_ptr<TXiUtilisateur> FUtilisateurs =
      CreerPossede<TXiUtilisateur>(FPays.get(), FRegions.get(), FVilles.get());
  std::unique_ptr<TXiGroupeUtilisateurs> FGroupes = CreerPossede<TXiGroupeUtilisateurs>();
  std::unique_ptr<TXiServeurDonnees> FServeurs = CreerPossede<TXiServeurDonnees>(true);
  std::unique_ptr<TXiAffectationUtilisateur> FAffectations =
      CreerPossede<TXiAffectationUtilisateur>(FGroupes.get(), FServeurs.get(), FUtilisateurs.get());
};

// Records the calls a proxy sends, and answers nothing.
class TInvocateurServeursDonneesUTI : public TObjetInterfacable, public IInvocateurService {
  ORV_CLASSE(TInvocateurServeursDonneesUTI, TObjetInterfacable, IInvocateurService)
public:
  explicit TInvocateurServeursDonneesUTI(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  uint32_t GetTypeDeClient() override { return 0xFFFFFFFF; }
  bool EstSansReponse() override { return false; }
  Ref<IContexteSerialisation> GetContexteSerialisation() override { return nullptr; }
  void Invoquer(TBytes& AReponse, const Guid& AGuidService, int32_t AIndiceMethode, TBytes& ARequete, uint32_t,
                bool) override {
    Service = AGuidService;
    Indice = AIndiceMethode;
    Requete = ARequete;
    AReponse.clear();
  }
  Guid Service{};
  int32_t Indice = -1;
  TBytes Requete;
};

}  // namespace

TEST_F(ServeursDonneesUTIEssai, Profils) {
  const TypeGroupeUtilisateurs nouveau = ServeursDonneesUTINouveau(*FGroupes);
  EXPECT_EQ(nouveau.Autorisations, GA_Modif);
  EXPECT_FALSE(nouveau.DeconnexionAuto);
  EXPECT_EQ(nouveau.DelaiDeconnexion, 7200u);
  EXPECT_TRUE(nouveau.Synchronise);
  EXPECT_EQ(nouveau.OrigineCreation, OCGU_Utilisateur);

  const uint32_t cpe = Groupe(u"CPE", GA_Modif, OCGU_CPE);
  EXPECT_NE(cpe, 0u);
  EXPECT_EQ(Groupe(u"CPE bis", GA_Modif, OCGU_CPE), 0u) << "one profile per origin";
  for (StringView nom : {u"Profil 1", u"Profil 2", u"Profil 3"}) EXPECT_NE(Groupe(nom, GA_Consult), 0u);
  EXPECT_EQ(FGroupes->NumeroGroupeDOrigine(OCGU_Utilisateur), 0u);
  EXPECT_EQ(FGroupes->NumeroGroupeDOrigine(OCGU_CPE), cpe);
  EXPECT_EQ(FGroupes->NumeroGroupeDOrigine(OCGU_Mairie), 0u);
  EXPECT_EQ(FGroupes->NumeroGroupeDeNom(u"Profil 2"), cpe + 2);

  // Without the fixed profile: the first GA_Admin profile by name.
  EXPECT_EQ(FGroupes->NumeroGroupeAdministrateurs(), 0u);
  const uint32_t zAdmin = Groupe(u"Z admin", GA_Admin);
  const uint32_t aAdmin = Groupe(u"A admin", GA_Admin);
  EXPECT_EQ(FGroupes->NumeroGroupeAdministrateurs(), aAdmin);
  EXPECT_EQ(FGroupes->NumerosGroupesDAutorisation(GA_Admin), (TNumerosArticles{aAdmin, zAdmin}));
  EXPECT_TRUE(FGroupes->EstGroupeAdministrateurs(zAdmin));
  EXPECT_FALSE(FGroupes->EstGroupeAdministrateurs(cpe));
  test::AttendreException<EExceptionArticleInexistant>([&] { FGroupes->EstGroupeAdministrateurs(aAdmin + 5); },
                                                       [](const EExceptionArticleInexistant&) {});
  test::AttendreException<Exception>([&] { FGroupes->DefinirGroupeAdministrateurs(zAdmin); },
                                     u"Appel de cette fonction interdite dans ce contexte");

  // With it: the stored value, even 0.
  auto fixe = CreerPossede<TXiGroupeUtilisateurs>(true);
  TypeGroupeUtilisateurs admin = ServeursDonneesUTINouveau(*fixe);
  admin.Nom = u"Administration";
  admin.Autorisations = GA_Admin;
  const uint32_t numeroAdmin = ServeursDonneesUTIAjouter(*fixe, admin);
  EXPECT_EQ(fixe->NumeroGroupeAdministrateurs(), 0u);
  fixe->DefinirGroupeAdministrateurs(numeroAdmin);
  EXPECT_EQ(fixe->NumeroGroupeAdministrateurs(), numeroAdmin);
  EXPECT_FALSE(fixe->SuppressionAutorisee(numeroAdmin));
  fixe->Vider();
  EXPECT_EQ(fixe->NumeroGroupeAdministrateurs(), 0u);
  EXPECT_TRUE(fixe->EstGroupeProtege(numeroAdmin)) << "the protected set stays";
}

TEST_F(ServeursDonneesUTIEssai, ServeursDonnees) {
  const TypeServeurDonnees nouveau = ServeursDonneesUTINouveau(*FServeurs);
  for (int32_t i = 0; i < 10; ++i) {
    EXPECT_EQ(nouveau.NbLimiteJetons.Elements[static_cast<size_t>(i)], 65535) << i;
    EXPECT_EQ(nouveau.NbJetonsReserves.Elements[static_cast<size_t>(i)], 0) << i;
  }
  EXPECT_TRUE(nouveau.Synchronise);

  const uint32_t mono = Serveur(u"G1", u"MonoServeur", u"");
  struct Cas {
    StringView GUID, NomSysteme, NomPublie;
    bool Accepte;
  };
  for (const Cas& c :
       {Cas{u"G2", u"S2", u"", true}, Cas{u"G3", u"S3", u"Public", true}, Cas{u"G4", u"S4", u"Public", false},
        Cas{u"G1", u"S5", u"", false}, Cas{u"G6", u"MonoServeur", u"", false}}) {
    EXPECT_EQ(Serveur(c.GUID, c.NomSysteme, c.NomPublie) != 0, c.Accepte) << UTF8Encode(c.GUID);
  }
  EXPECT_EQ(FServeurs->NumeroServeurDonneesDeGUID(u"G2"), mono + 1);
  EXPECT_EQ(FServeurs->NumeroServeurDonneesDeGUID(u"G9"), 0u);

  EXPECT_TRUE(FServeurs->SuppressionAutorisee(mono));
  FServeurs->SetServeurDonneesReserve(mono);
  EXPECT_FALSE(FServeurs->SuppressionAutorisee(mono));
  EXPECT_TRUE(FServeurs->SuppressionAutorisee(mono + 1));

  // A rolled-back level gives the reserved number back only where the reserved server applies.
  for (bool applicable : {true, false}) {
    auto serveurs = CreerPossede<TXiServeurDonnees>(applicable);
    serveurs->SetServeurDonneesReserve(1);
    serveurs->InitTrans();
    TypeServeurDonnees serveur = ServeursDonneesUTINouveau(*serveurs);
    serveur.GUID = u"G";
    serveur.NomSysteme = u"S";
    ServeursDonneesUTIAjouter(*serveurs, serveur);
    serveurs->SetServeurDonneesReserve(2);
    serveurs->Rollback();
    EXPECT_EQ(serveurs->NumeroServeurDonneesReserve(), applicable ? 1u : 2u) << applicable;
  }
}

TEST_F(ServeursDonneesUTIEssai, Affectations) {
  FAffectations->DeclarerReferencements();
  const uint32_t admin = Groupe(u"Administration", GA_Admin);
  const uint32_t modif = Groupe(u"Modification", GA_Modif);
  const uint32_t s1 = Serveur(u"G1", u"S1", u"");
  const uint32_t s2 = Serveur(u"G2", u"S2", u"");
  const uint32_t spr = Utilisateur(u"SPR");
  FUtilisateurs->SetUtilisateurReserve(spr);
  const uint32_t dupont = Utilisateur(u"Dupont");
  const uint32_t durand = Utilisateur(u"Durand");
  const uint32_t sansAffectation = Utilisateur(u"Martin");

  const uint32_t a1 = Affecter(s1, admin, dupont);
  ASSERT_NE(a1, 0u);
  EXPECT_EQ(Affecter(s1, modif, dupont), 0u) << "one profile per user and data server";
  const uint32_t a2 = Affecter(s2, modif, dupont);
  const uint32_t a3 = Affecter(s1, modif, durand);
  ASSERT_NE(a2, 0u);
  ASSERT_NE(a3, 0u);

  EXPECT_EQ(FAffectations->GroupeDeUtilisateur(spr, s2), admin);
  EXPECT_EQ(FAffectations->GroupeDeUtilisateur(dupont, s2), modif);
  EXPECT_EQ(FAffectations->GroupeDeUtilisateur(sansAffectation, s1), 0u);
  EXPECT_EQ(FAffectations->NumeroAffectation(s2, dupont), a2);
  TypeAffectationUtilisateur affectation;
  EXPECT_EQ(FAffectations->ChercherAffectation(durand, s1, affectation), a3);
  EXPECT_EQ(affectation.NumeroGroupeUtilisateurs, modif);
  EXPECT_TRUE(ServeursDonneesUTINouveau(*FAffectations).Synchronise);

  EXPECT_TRUE(FAffectations->EstAdministrateurServeurDonnees(spr, s2));
  // Without a reserved user, number 0 is no administrator.
  FUtilisateurs->SetUtilisateurReserve(0);
  EXPECT_FALSE(FAffectations->EstAdministrateurServeurDonnees(0, s2));
  EXPECT_EQ(FAffectations->GroupeDeUtilisateur(0, s2), 0u);
  FUtilisateurs->SetUtilisateurReserve(spr);
  EXPECT_TRUE(FAffectations->EstAdministrateurServeurDonnees(dupont, s1));
  EXPECT_FALSE(FAffectations->EstAdministrateurServeurDonnees(dupont, s2));
  EXPECT_FALSE(FAffectations->EstAdministrateurServeurDonnees(sansAffectation, s1));

  struct Cas {
    uint32_t Utilisateur;
    bool Affecte;
  };
  for (const Cas& c : {Cas{spr, true}, Cas{dupont, true}, Cas{sansAffectation, false}, Cas{sansAffectation + 9, false}})
    EXPECT_EQ(FAffectations->UtilisateurAffecte(c.Utilisateur), c.Affecte) << c.Utilisateur;

  EXPECT_EQ(FAffectations->UtilisateursDuGroupeSurServeur(modif, s1), (TNumerosArticles{durand}));
  EXPECT_EQ(FAffectations->AffectationsDuGroupe(modif), (TNumerosArticles{a2, a3}));
  EXPECT_FALSE(FAffectations->GroupeSansAffectation(modif));
  EXPECT_TRUE(FAffectations->GroupeSansAffectation(Groupe(u"Consultation", GA_Consult)));
}

TEST_F(ServeursDonneesUTIEssai, Modeles) {
  auto modeles = CreerPossede<TXiModeleServeurDonnees>();
  auto affectations = CreerPossede<TXiModeleAffectationUtilisateur>(FGroupes.get(), modeles.get(), FUtilisateurs.get());
  const uint32_t m1 = ServeursDonneesUTIAjouter(*modeles, TypeModeleServeurDonnees{.NomModeleServeurDonnees = u"M1"});
  const uint32_t m2 = ServeursDonneesUTIAjouter(*modeles, TypeModeleServeurDonnees{.NomModeleServeurDonnees = u"M2"});
  const uint32_t g1 = Groupe(u"G1", GA_Modif);
  const uint32_t g2 = Groupe(u"G2", GA_Consult);
  const uint32_t u1 = Utilisateur(u"U1");
  const uint32_t u2 = Utilisateur(u"U2");
  const uint32_t u3 = Utilisateur(u"U3");
  struct Ligne {
    uint32_t Modele, Groupe, Utilisateur;
  };
  for (const Ligne& l : {Ligne{m1, g2, u3}, Ligne{m1, g1, u2}, Ligne{m2, g1, u1}, Ligne{m1, g2, u1}}) {
    EXPECT_NE(ServeursDonneesUTIAjouter(*affectations,
                                        TypeModeleAffectationUtilisateur{.NumeroModeleServeurDonnees = l.Modele,
                                                                         .NumeroGroupeUtilisateurs = l.Groupe,
                                                                         .NumeroUtilisateur = l.Utilisateur}),
              0u);
  }
  EXPECT_EQ(ServeursDonneesUTIAjouter(*affectations, TypeModeleAffectationUtilisateur{.NumeroModeleServeurDonnees = m1,
                                                                                      .NumeroGroupeUtilisateurs = g1,
                                                                                      .NumeroUtilisateur = u3}),
            0u)
      << "one assignment per user in a model";
  EXPECT_EQ(affectations->GroupesDuModele(m1), (TNumerosArticles{g1, g2}));
  EXPECT_EQ(affectations->UtilisateursDuModeleDansGroupe(m1, g2), (TNumerosArticles{u1, u3}));
  EXPECT_EQ(affectations->UtilisateursDuModeleDansGroupe(m2, g2), TNumerosArticles{});
  EXPECT_EQ(affectations->AffectationsDuModele(m2).size(), 1u);
}

TEST_F(ServeursDonneesUTIEssai, ServeursSecondaires) {
  auto secondaires = CreerPossede<TXiServeurSecondaire>(FServeurs.get());
  const uint32_t s1 = Serveur(u"G1", u"S1", u"");
  const auto secondaire = [&](StringView AGUID, TypeGenreServeurSecondaire AGenre, StringView ANomPublie) {
    TypeServeurSecondaire serveur = ServeursDonneesUTINouveau(*secondaires);
    serveur.GUID = String(AGUID);
    serveur.Genre = AGenre;
    serveur.NomPublie = String(ANomPublie);
    serveur.NumeroServeurDonnees = s1;
    return ServeursDonneesUTIAjouter(*secondaires, serveur);
  };
  const uint32_t http = secondaire(u"H1", GSS_ServeurHttp, u"web");
  ASSERT_NE(http, 0u);
  EXPECT_EQ(secondaire(u"H2", GSS_ServeurHttp, u"web"), 0u);
  EXPECT_NE(secondaire(u"R1", GSS_Relais, u"web"), 0u);
  TypeServeurSecondaire lu;
  EXPECT_TRUE(secondaires->LireServeurSecondaire(http, lu));
  EXPECT_TRUE(lu.Synchronise);
  EXPECT_FALSE(secondaires->LireServeurSecondaire(http + 5, lu));
}

TEST(ServeursDonneesUTI, ChampsDesEnregistrementsDansLOrdre) {
  struct Cas {
    PTypeInfo Type;
    std::vector<StringView> Champs;
  };
  const Cas cas[] = {
      {TypeInfo<TypeUtilisateur>(),
       {u"Ident",
        u"FonctionsUtilisateur",
        u"CaracteristiquesUtilisateur",
        u"Civilite",
        u"Nom",
        u"Prenom",
        u"SecretAuthentification",
        u"GestionDoubleAuthentification",
        u"Adresse1",
        u"Adresse2",
        u"Adresse3",
        u"Adresse4",
        u"CodePostal",
        u"NumeroVille",
        u"NumeroRegion",
        u"NumeroPays",
        u"Email",
        u"TelephoneFixe",
        u"TelephonePortable",
        u"AutorisationAccesConsoleHebergement",
        u"MotDePasseTelechargementCertificat",
        u"DateGenerationMotDePasseTelechargementCertificat",
        u"Synchronise"}},
      {TypeInfo<TypeGroupeUtilisateurs>(),
       {u"Ident", u"Nom", u"Autorisations", u"ConnexionAutorisee", u"Droits", u"DeconnexionAuto", u"DelaiDeconnexion",
        u"Synchronise", u"OrigineCreation"}},
      {TypeInfo<TypeServeurDonnees>(),
       {u"Ident", u"GUID", u"NomSysteme", u"NomPublie", u"FichierBase", u"NbJetonsReserves", u"NbLimiteJetons",
        u"ParametresPublication", u"Etat", u"UtilisePar", u"Synchronise"}},
  };
  for (const Cas& c : cas) {
    std::vector<StringView> champs;
    for (const auto& champ : c.Type->Champs) champs.push_back(champ.Nom);
    EXPECT_TRUE(champs == c.Champs) << UTF8Encode(c.Type->Nom);
  }
  EXPECT_EQ(TypeInfo<TypeOrigineCreationGroupeUtilisateur>()->Max, 9);
  EXPECT_EQ(TypeInfo<TypeGenreJeton>()->Max, 9);
  EXPECT_EQ(sizeof(TypeNbJetons), 40u);
}

TEST(ServeursDonneesUTI, NbJetonsSurUnFormateur) {
  struct Cas {
    int32_t Ecrit;
    uint8_t Octet;
    bool Trace;
  };
  const Cas cas[] = {{0, 0x00, false},  {1, 0x01, false},    {255, 0xFF, false},
                     {300, 0xFF, true}, {65535, 0xFF, true}, {-1, 0x00, true}};
  const bool sortieActive = SortieDebogueurActive();
  for (const Cas& c : cas) {
    for (bool sept : {false, true}) {
      TypeNbJetons jetons{};
      jetons[GJ_Serveur] = c.Ecrit;
      jetons[GJ_Admin] = 2;
      TBytesStream flux;
      FixerSortieDebogueur(true);
      testing::internal::CaptureStderr();
      {
        auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
        IFormatter& sortie = static_cast<IBinaryFormatter&>(*formateur);
        sept ? EcrireNbJetons7(sortie, jetons) : EcrireNbJetons(sortie, jetons);
      }
      const std::string trace = testing::internal::GetCapturedStderr();
      FixerSortieDebogueur(sortieActive);
      TBytes attendu(sept ? 7 : 10, 0);
      attendu[0] = c.Octet;
      if (!sept) attendu[7] = 2;
      EXPECT_EQ(flux.Bytes(), attendu) << c.Ecrit;
      EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), c.Trace ? 1 : 0) << c.Ecrit << trace;

      TypeNbJetons relus{};
      relus[GJ_Invite] = 42;
      TBytesStream lecture(flux.Bytes());
      auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &lecture, false);
      IFormatter& entree = static_cast<IBinaryFormatter&>(*formateur);
      sept ? LireNbJetons7(entree, relus) : LireNbJetons(entree, relus);
      EXPECT_EQ(relus[GJ_Serveur], c.Octet) << c.Ecrit;
      EXPECT_EQ(relus[GJ_Admin], sept ? 0 : 2);
      EXPECT_EQ(relus[GJ_Invite], sept ? 42 : 0);
    }
  }
}

TEST(ServeursDonneesUTI, DeclarationDuService) {
  struct Methode {
    StringView Nom;
    std::vector<StringView> Parametres;  // "mode nom"
  };
  const Methode attendues[] = {
      {u"Creer", {u"const ANomSysteme", u"valeur ADevenirAdmin", u"out ANumeroCree"}},
      {u"CreerSansNom", {u"out ANumeroCree"}},
      {u"CreerAvecGUID", {u"const AGUID", u"out ANumeroCree"}},
      {u"Dupliquer", {u"valeur ANumeroServeurDonnees", u"valeur ARecupererUtilisateurs", u"out ANumeroCree"}},
      {u"ModifierNomSysteme", {u"valeur ANumeroServeurDonnees", u"const ANomSysteme"}},
      {u"ModifierNomPublie", {u"valeur ANumeroServeurDonnees", u"const ANomPublie"}},
      {u"ModifierAdresseIpEcoute", {u"valeur ANumeroServeurDonnees", u"const AAdresseIp"}},
      {u"ModifierPortTcpEcoute", {u"valeur ANumeroServeurDonnees", u"valeur APort"}},
      {u"ModifierAdresseIpEcouteAdmin", {u"valeur ANumeroServeurDonnees", u"const AAdresseIp"}},
      {u"ModifierPortTcpEcouteAdmin", {u"valeur ANumeroServeurDonnees", u"valeur APort"}},
      {u"ModifierAdressesIpLocales", {u"valeur ANumeroServeurDonnees", u"const_ouvert AAdressesIp"}},
      {u"ModifierNomMachineLocale", {u"valeur ANumeroServeurDonnees", u"const ANomMachine"}},
      {u"ModifierAdressePublique", {u"valeur ANumeroServeurDonnees", u"const AAdresse"}},
      {u"ModifierPortTcpPublic", {u"valeur ANumeroServeurDonnees", u"valeur APort"}},
      {u"SupprimerAssociationPosteHote", {u"valeur ANumeroServeurDonnees"}},
      {u"ModifierNbJetonsReservesDuGenre",
       {u"valeur ANumeroServeurDonnees", u"valeur AGenreJeton", u"valeur ANbJetons"}},
      {u"ModifierNbLimiteJetonsDuGenre", {u"valeur ANumeroServeurDonnees", u"valeur AGenreJeton", u"valeur ANbJetons"}},
      {u"Supprimer", {u"valeur ANumeroServeurDonnees"}},
      {u"SupprimerTableau", {u"const_ouvert ATableauServeursDonnees"}},
      {u"AppliquerUnModele", {u"valeur ANumeroServeurDonnees", u"valeur ANumeroModeleServeurDonnees"}},
  };
  EXPECT_EQ(IServiceServeurDonnees::IID, Guid::Litteral("{BDA51CA6-C2B0-4474-AC85-D051EC15A47E}"));
  const auto& declaration = IServiceServeurDonnees::Invocable::Declaration();
  ASSERT_EQ(declaration.Methodes.size(), std::size(attendues));
  EXPECT_EQ(declaration.Parent, nullptr);
  for (size_t i = 0; i < std::size(attendues); ++i) {
    const auto& methode = declaration.Methodes[i];
    EXPECT_EQ(methode.Nom, attendues[i].Nom) << i;
    std::vector<StringView> parametres;
    for (const auto& parametre : methode.Parametres) parametres.push_back(parametre.Nom);
    ASSERT_EQ(parametres.size(), attendues[i].Parametres.size()) << i;
    for (size_t p = 0; p < parametres.size(); ++p) {
      const StringView attendu = attendues[i].Parametres[p];
      const StringView mode = attendu.substr(0, attendu.find(u' '));
      const TParamFlags drapeaux = mode == u"const"          ? TParamFlags{pfConst}
                                   : mode == u"out"          ? TParamFlags{pfOut}
                                   : mode == u"const_ouvert" ? TParamFlags{pfConst, pfArray}
                                                             : TParamFlags{};
      EXPECT_EQ(parametres[p], attendu.substr(attendu.find(u' ') + 1)) << i;
      EXPECT_TRUE(methode.Parametres[p].Drapeaux == drapeaux) << i << " " << p;
    }
  }
}

TEST(ServeursDonneesUTI, AppelParUnProxy) {
  Ref<TInvocateurServeursDonneesUTI> invocateur = Creer<TInvocateurServeursDonneesUTI>(true);
  Ref<TProxyGeneriqueServiceInvocable> proxy =
      Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceServeurDonnees>(), 0xFFFFFFFF, false);
  proxy->SetInvocateur(Ref<IInvocateurService>(invocateur.get()));
  Interroger<IServiceServeurDonnees>(proxy)->ModifierPortTcpEcoute(3, 8080);
  proxy->SetInvocateur(nullptr);
  EXPECT_EQ(invocateur->Service, IServiceServeurDonnees::IID);
  EXPECT_EQ(invocateur->Indice, 3 + 7) << "after the three methods of IInterface";
  EXPECT_EQ(invocateur->Requete, (TBytes{0x03, 0x00, 0x00, 0x00, 0x90, 0x1F}));
}

}  // namespace orv

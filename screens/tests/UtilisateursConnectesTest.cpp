// The connected users of a data server against the fake data server run as its own process: the
// list read from the server's information service (relays heading their clients, kinds of users
// when grouped, the texts of each column with an injected clock), and what the list's commands ask
// of the server (disconnections, never of the null session, and the clients' information).
#include <gtest/gtest.h>

#include "administration/DeclarerClassesAdministration.h"
#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "administration/serveurs/tests/ServeurAnonymeEssai.h"
#include "comm/DeclarerClassesComm.h"
#include "comm/channels/AdresseSocket.h"
#include "comm/interlocutor/DescriptionApplication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/tests/essai/ServicesServeurDonneesEssai.h"
#include "foundation/DeclarerClasses.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/win/GestionnaireServices.h"
#include "screens/tests/EcransEssai.h"
#include "screens/utilisateurs/ActionUtilisateursConnectesAS.h"
#include "shell/DeclarerClassesApplication.h"
#include "shell/noyau/tests/EssaiApplication.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "shell/traitements/ServiceKerbelActualisation.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"
#include "users/DeclarerClassesUtilisateurs.h"

namespace orv {
namespace {

// The scripted times of the fake server count from 2 March 2026 at 06:00.
constexpr TDateTime kMaintenant = 46083.25;

using TServeurInfosEssai = test::TServeurAnonymeEssai;

class TObservateurEssai : public TObjetInterfacable, public IActualisable {
  ORV_CLASSE(TObservateurEssai, TObjetInterfacable, IActualisable)
public:
  TObservateurEssai() : TObjetInterfacable(false) {}
  void Actualiser() override { ++Actualisations; }
  int Actualisations = 0;
};

class UtilisateursConnectes : public test::EcransEssai {
protected:
  UtilisateursConnectes() {
    DeclarerClassesFondation();
    DeclarerClassesSysteme();
    DeclarerClassesComm();
    DeclarerClassesApplication();
    DeclarerClassesBaseDonnees();
    DeclarerClassesUtilisateurs();
    DeclarerClassesAdministration();
    test::DeclarerServicesServeurDonneesEssai();
    TServicesApplication::SetBouclePrincipaleEnCours(true);
  }
  ~UtilisateursConnectes() override {
    if (FServeur) LibererEntite(FServeur);
    test::TournerBoucleJusqua(
        BoucleEssais(), [] { return false; }, 20);
    if (FPair) FPair->Arreter();
    FGestion->Terminer();
    TServicesApplication::SetBouclePrincipaleEnCours(false);
  }

  // The fake server on a free port (with its information service when AInfos), an entity connected
  // to it with its session.
  void Demarrer(bool AInfos = true) {
    const int port = test::PortTcpLibre();
    ASSERT_GT(port, 0);
    std::vector<std::string> arguments{test::ProgrammeFauxServeurDonnees(),
                                       "--base",
                                       FBase.Chemin().string(),
                                       "--roles",
                                       "256",
                                       "--administration",
                                       "1",
                                       "--cle1",
                                       "636c6520647520706f737465",
                                       "--roles-console",
                                       "1024",
                                       "--port-socket",
                                       std::to_string(port),
                                       "--version",
                                       "2026.1.3.7"};
    if (AInfos) arguments.insert(arguments.end(), {"--infos-serveur", "1"});
    FPair = std::make_unique<test::ProcessusExterne>(arguments);
    ASSERT_TRUE(FPair->Demarre() && FPair->LireLigne(20000) == "pret");
    ASSERT_TRUE(test::AttendrePortTcp(port, FPair.get()));
    const Ref<IInformationApplication> console = Creer<TInformationApplication>(
        true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1, 0, 5}, 1, FRANCE, 0);
    FServeur = CreerPossede<TServeurInfosEssai>(
        Ref<IFabriqueConnecteursServicesCommunication>(
            Creer<TFabriqueConnecteursClientsSockets>(
                AdresseSocketDeTexte(kFamilleIPv4, u"127.0.0.1:" + IntToStr(static_cast<int64_t>(port))))
                .get()),
        0, u"{5D1E2A40-7B3C-4E61-9F08-2C4B6A8D0E14}", FVerrou, FGestion, console, nullptr, false, u"IconeServeur",
        u"IconeServeur64", GAI_ServeurDonnees, FAttente, DescriptionApplicationConsole(*console), test::HorlogeEssai,
        &FServices);
    ASSERT_TRUE(test::TournerBoucleJusqua(
        BoucleEssais(), [&] { return FServeur->InterlocuteurServeur() != nullptr; }, 20000));
    ChiffrerCanal(FServeur->InterlocuteurServeur(), TBytes{'c', 'l', 'e', ' ', 'd', 'u', ' ', 'p', 'o', 's', 't', 'e'});
    ASSERT_EQ(LignePair("cle"), "cle");
    Ref<test::IServiceEditionServeurEssai> edition;
    ASSERT_TRUE(FServeur->TryGetServiceType(edition));
    const Guid session = edition->OuvrirSession();
    ASSERT_TRUE(FServeur->GestionSessions()->CreerSessionClientExecutable(
        PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1}, u"poste", true, Guid(), true, session,
        Guid::Litteral("{2B0C0D0E-1111-2222-3333-444455556667}"), Guid(), nullptr, 0, TypeStatutConnexion{}, 0,
        kIdentAdminServeurAnonyme, 0, 0, true, 0));
  }

  // The peer's next line that starts with APrefixe (bounded); empty when none came.
  std::string LignePair(const std::string& APrefixe) {
    for (int i = 0; i < 200; ++i) {
      const std::string ligne = FPair->LireLigne(5000);
      if (ligne.empty()) return {};
      if (ligne.rfind(APrefixe, 0) == 0) return ligne;
    }
    return {};
  }
  // The peer's lines that start with APrefixe among those already written.
  std::vector<std::string> LignesPair(const std::string& APrefixe) {
    std::vector<std::string> lignes;
    for (std::string ligne = FPair->LireLigne(300); !ligne.empty(); ligne = FPair->LireLigne(300))
      if (ligne.rfind(APrefixe, 0) == 0) lignes.push_back(ligne);
    return lignes;
  }

  // The rows in display order: depth (dots), then the texts of the columns asked.
  static std::vector<std::string> Lignes(TAffichageListeUtilisateurConnecte& AListe,
                                         std::initializer_list<TypeColonneUtilisateurConnecte> AColonnes) {
    std::vector<std::string> lignes;
    for (int32_t rang = 1; rang <= AListe.NombreArticlesIndex(); ++rang) {
      const uint32_t numero = AListe.ArticleAuRang(rang);
      std::string texte;
      for (uint32_t pere = AListe.Contenu(numero)->Pere; pere != 0; pere = AListe.Contenu(pere)->Pere) texte += ".";
      bool premiere = true;
      for (const TypeColonneUtilisateurConnecte colonne : AColonnes) {
        if (!premiere) texte += "|";
        premiere = false;
        texte += UTF8Encode(AListe.Contenu(numero)->StrAffiche[colonne]);
      }
      lignes.push_back(texte);
    }
    return lignes;
  }
  // The rows whose workstation text starts with APoste.
  static std::vector<TypeAffUtilisateurConnecte> Rangees(TAffichageListeUtilisateurConnecte& AListe,
                                                         std::initializer_list<StringView> APostes) {
    std::vector<TypeAffUtilisateurConnecte> rangees;
    for (const StringView poste : APostes)
      for (int32_t rang = 1; rang <= AListe.NombreArticlesIndex(); ++rang) {
        const TypeAffUtilisateurConnecte* ligne = AListe.Contenu(AListe.ArticleAuRang(rang));
        if (ligne->GenreCumul == gcuc_aucun && StringView(ligne->Poste).starts_with(poste)) rangees.push_back(*ligne);
      }
    return rangees;
  }

  test::DossierTemporaire FBase;
  Ref<IAttente> FAttente{Creer<TAttenteApplicationVcl>(true, BoucleEssais()).get()};
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<test::TVerrouServeurEssai> FVerrou = Creer<test::TVerrouServeurEssai>();
  TGestionnaireServicesFactice FServices;
  std::unique_ptr<test::ProcessusExterne> FPair;
  std::unique_ptr<TServeurInfosEssai> FServeur;
};

TEST_F(UtilisateursConnectes, TheListShowsTheRelayOverItsClientsWithTheTextsOfEachColumn) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  TAffichageListeUtilisateurConnecte liste([] { return kMaintenant; });
  liste.Actualiser(ServiceInfosServeur(*FServeur).get());
  EXPECT_EQ(LignePair("infos"), "infos GetInfosClientsConnectes 1 0");
  EXPECT_TRUE(liste.ServeurModeExclusif());
  const String deuxJours = u"2 jours" + TimeToStr(0.125);
  EXPECT_EQ(
      Lignes(liste, {TCUC_Poste, TCUC_NomUtil, TCUC_Base, TCUC_Mode, TCUC_EtatCnx, TCUC_DureeCnx}),
      (std::vector<std::string>{
          "ACCUEIL :10.1.0.20|Accueil|Lycée 2026|Vie scolaire|Connecté en consultation|" + UTF8Encode(TimeToStr(0.1)),
          "DIRECTION :10.1.0.9|Bernard Luc|Lycée 2026|Administratif|Connecté en mode usage exclusif|" +
              UTF8Encode(TimeToStr(0.25)),
          "RELAIS-CDI :10.1.0.2|Relais (3 connexions)|-|-|Connecté|" + UTF8Encode(deuxJours),
          ".PC12 :10.1.2.3|Dupont Marie|Lycée 2026|Enseignant|En consultation temporaire|1 jour" +
              UTF8Encode(TimeToStr(0)),
          ".PC13 :10.1.2.4|Martin Paul|Lycée 2026|Administratif|En consultation temporaire|" +
              UTF8Encode(TimeToStr(0.5)),
          ".PC14|Petit Léa|Lycée 2026|Vie scolaire|En consultation temporaire|-",
      }));
  // The relay heads its clients as a group row.
  TypeInfoCumul cumul;
  EXPECT_TRUE(liste.GetInfosCumul(liste.ArticleAuRang(3), cumul));
  EXPECT_FALSE(liste.GetInfosCumul(liste.ArticleAuRang(4), cumul));

  // The second sort column descending: inside the relay, the users the other way round.
  liste.SetColonnesTri({TCUC_Base, TCUC_NomUtil});
  liste.Interfaceur()->SetEtatTri(0xFF01);
  liste.ActualiserIndex();
  EXPECT_EQ(Lignes(liste, {TCUC_NomUtil}),
            (std::vector<std::string>{"Relais (3 connexions)", ".Petit Léa", ".Martin Paul", ".Dupont Marie",
                                      "Bernard Luc", "Accueil"}));
}

TEST_F(UtilisateursConnectes, GroupedByKindOfUserTheRelayHeadsItsClientsUnderEachKind) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  TAffichageListeUtilisateurConnecte liste([] { return kMaintenant; });
  liste.FGroupeParMode = true;
  liste.Actualiser(ServiceInfosServeur(*FServeur).get());
  EXPECT_EQ(Lignes(liste, {TCUC_Mode, TCUC_NomUtil}),
            (std::vector<std::string>{"Administratif|", ".Administratif|Bernard Luc", ".-|Relais (3 connexions)",
                                      "..Administratif|Martin Paul", "Enseignant|", ".-|Relais (3 connexions)",
                                      "..Enseignant|Dupont Marie", "Vie scolaire|", ".Vie scolaire|Accueil",
                                      ".-|Relais (3 connexions)", "..Vie scolaire|Petit Léa"}));
  TypeInfoCumul cumul;
  ASSERT_TRUE(liste.GetInfosCumul(liste.ArticleAuRang(1), cumul));
  EXPECT_EQ(cumul.Texte, u"Administratif");
}

TEST_F(UtilisateursConnectes, DisconnectionsSkipTheNullSessionAndTheInformationRequestSendsTheNames) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  TAffichageListeUtilisateurConnecte liste([] { return kMaintenant; });
  liste.Actualiser(ServiceInfosServeur(*FServeur).get());
  LignesPair("infos");
  const Ref<TActionUtilisateursConnectesAS> action = Creer<TActionUtilisateursConnectesAS>(*FServeur);
  TObservateurEssai observateur;
  action->SetObservateur(&observateur);
  EXPECT_EQ(action->IdSessionReference(), Guid());

  // The exclusive client and the session still without identifier: only the first is closed.
  DeconnecterLignes(*action, Rangees(liste, {u"DIRECTION", u"ACCUEIL"}));
  EXPECT_EQ(LignesPair("infos"),
            (std::vector<std::string>{"infos DeconnecterClientConnecte {B1000000-0000-4000-8000-000000000005} 1"}));
  EXPECT_EQ(observateur.Actualisations, 1);
  liste.Actualiser(ServiceInfosServeur(*FServeur).get());
  EXPECT_FALSE(liste.ServeurModeExclusif()) << "the exclusive client is gone";

  // The workstation's name without its address; a text without a colon whole.
  action->DemanderInfosClients(SessionsClients(Rangees(liste, {u"PC12", u"PC14"})));
  EXPECT_EQ(LignesPair("infos DemanderInfosClients"),
            (std::vector<std::string>{"infos DemanderInfosClients {B1000000-0000-4000-8000-000000000002}=PC12 "
                                      "{B1000000-0000-4000-8000-000000000004}=PC14"}));
  action->SetObservateur(nullptr);
}

TEST_F(UtilisateursConnectes, AServerWithoutTheServiceGivesAnEmptyListAndInertActions) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(false));
  EXPECT_FALSE(ServiceInfosServeur(*FServeur));
  TAffichageListeUtilisateurConnecte liste;
  liste.Actualiser(ServiceInfosServeur(*FServeur).get());
  EXPECT_EQ(liste.NombreArticlesIndex(), 0);
  const Ref<TActionUtilisateursConnectesAS> action = Creer<TActionUtilisateursConnectesAS>(*FServeur);
  TObservateurEssai observateur;
  action->SetObservateur(&observateur);
  EXPECT_NO_THROW(action->DeconnecterClient(Guid::Litteral("{B1000000-0000-4000-8000-000000000005}"),
                                            MDA_DeconnexionParAdministrateur));
  EXPECT_EQ(observateur.Actualisations, 0);
}

TEST(UtilisateursConnectesTextes, WorkstationNamesAndWhoMayBeDisconnected) {
  EXPECT_EQ(NomPosteSansAdresse(u"PC12 :10.1.2.3"), u"PC12");
  EXPECT_EQ(NomPosteSansAdresse(u"PC14"), u"PC14");
  EXPECT_EQ(NomPosteSansAdresse(u"A:1"), u"A:1");
  TypeAffUtilisateurConnecte ligne;
  ligne.IdSession = Guid::Litteral("{B1000000-0000-4000-8000-000000000002}");
  for (const auto& [statut, attendu] : {std::pair{AutoriseModif, true}, std::pair{AutoriseConsult, true},
                                        std::pair{DemandeModif, false}, std::pair{NonAutorise, false}}) {
    ligne.Statut = statut;
    EXPECT_EQ(PeutEtreDeconnecte(ligne, Guid()), attendu) << static_cast<int>(statut);
  }
  ligne.Statut = AutoriseModif;
  EXPECT_FALSE(PeutEtreDeconnecte(ligne, ligne.IdSession)) << "the reference session";
}

}  // namespace
}  // namespace orv

// The connected users of a data server against the fake data server run as its own process: the
// list read from the server's information service (relays heading their clients, kinds of users
// when grouped, the texts of each column with an injected clock), what the list's commands ask of
// the server (disconnections, never of the null session, and the clients' information), and the
// tab's frame driven by simulated clicks, on the offscreen platform and on a real X server.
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
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/win/GestionnaireServices.h"
#include "platform/win/Ressources.h"
#include "screens/tests/EcransEssai.h"
#include "screens/utilisateurs/ActionUtilisateursConnectesAS.h"
#include "screens/utilisateurs/FrameUtilisateursConnectes.h"
#include "screens/utilisateurs/Frame_UtilisateursConnectesAS.h"
#include "shell/DeclarerClassesApplication.h"
#include "shell/noyau/tests/EssaiApplication.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "shell/traitements/ServiceKerbelActualisation.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/FauxServeurDonneesEssai.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBPanelTitre.h"
#include "users/DeclarerClassesUtilisateurs.h"

namespace orv {

// The pictures the list draws, built into this program (screens/CMakeLists.txt).
std::span<const TRessourceIntegree> ImagesUtilisateursConnectesEssai();

namespace {

// The scripted times of the fake server count from 2 March 2026 at 06:00.
constexpr TDateTime kMaintenant = 46083.25;

using TServeurInfosEssai = test::TServeurAnonymeEssai;

// Stands in for the frame as an action's observer and counts the refreshes asked of it. The tests
// keep it on their own stack, while the action holds a bare pointer to it.
class TObservateurEssai : public TObjetInterfacable, public IActualisable {
  ORV_CLASSE(TObservateurEssai, TObjetInterfacable, IActualisable)
public:
  TObservateurEssai() : TObjetInterfacable(false) {}
  void Actualiser() override { ++Actualisations; }
  int Actualisations = 0;
};

// Base of the tests that need a running peer. The constructor prepares the program's services and
// nothing more: a test calls Demarrer first, and until then FPair and FServeur are null.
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
    // A program-wide flag, so the destructor lowers it again and the next test does not inherit
    // it.
    TServicesApplication::SetBouclePrincipaleEnCours(true);
  }
  // Takes things down in the reverse order of their use: the entity while its peer still answers,
  // then the peer's process, then the deferred processing the entity was given. The two null
  // checks cover a test whose Demarrer stopped halfway.
  ~UtilisateursConnectes() override {
    if (FServeur) LibererEntite(FServeur);
    // The condition is never true, so the loop turns for its whole limit of 20 and what the
    // entity's release posted gets a chance to run before the peer stops.
    test::TournerBoucleJusqua(
        BoucleEssais(), [] { return false; }, 20);
    if (FPair) FPair->Arreter();
    FGestion->Terminer();
    TServicesApplication::SetBouclePrincipaleEnCours(false);
  }

  // The fake server on a free port (with its information service when AInfos), an entity connected
  // to it with its session.
  void Demarrer(bool AInfos = true) {
    std::vector<std::string> options;
    if (AInfos) options = {"--infos-serveur", "1"};
    int port = 0;
    // A fatal failure inside a helper only leaves that helper. The wrapper makes this method stop
    // too, rather than go on with a port still at 0.
    ASSERT_NO_FATAL_FAILURE(test::DemarrerFauxServeurDonnees(FPair, port, FBase.Chemin(), options));
    const Ref<IInformationApplication> console = Creer<TInformationApplication>(
        true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1, 0, 5}, 1, FRANCE, 0);
    // The entity reaches the peer through the local port just obtained. It also receives the
    // address of FServices and shares the fixture's lock, waiting object and deferred processing,
    // which must therefore outlive it.
    FServeur = CreerPossede<TServeurInfosEssai>(
        Ref<IFabriqueConnecteursServicesCommunication>(
            Creer<TFabriqueConnecteursClientsSockets>(
                AdresseSocketDeTexte(kFamilleIPv4, u"127.0.0.1:" + IntToStr(static_cast<int64_t>(port))))
                .get()),
        0, u"{5D1E2A40-7B3C-4E61-9F08-2C4B6A8D0E14}", FVerrou, FGestion, console, nullptr, false, u"IconeServeur",
        u"IconeServeur64", GAI_ServeurDonnees, FAttente, DescriptionApplicationConsole(*console), test::HorlogeEssai,
        &FServices);
    // The connection is made while the loop turns, so the interlocutor is null at first. The wait
    // is bounded, and a peer that does not answer fails the test instead of hanging it.
    ASSERT_TRUE(test::TournerBoucleJusqua(
        BoucleEssais(), [&] { return FServeur->InterlocuteurServeur() != nullptr; }, 20000));
    ChiffrerCanal(FServeur->InterlocuteurServeur(), TBytes{'c', 'l', 'e', ' ', 'd', 'u', ' ', 'p', 'o', 's', 't', 'e'});
    // The peer writes this line once it has the key. Waiting for it here keeps the session's
    // opening behind the change of key.
    ASSERT_EQ(LignePair("cle"), "cle");
    Ref<test::IServiceEditionServeurEssai> edition;
    ASSERT_TRUE(FServeur->TryGetServiceType(edition));
    const Guid session = edition->OuvrirSession();
    // The identifier that the peer's edition service gave for the session is handed to the
    // entity's own session manager, so both sides speak of the same session.
    ASSERT_TRUE(FServeur->GestionSessions()->CreerSessionClientExecutable(
        PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1}, u"poste", true, Guid(), true, session,
        Guid::Litteral("{2B0C0D0E-1111-2222-3333-444455556667}"), Guid(), nullptr, 0, TypeStatutConnexion{}, 0,
        kIdentAdminServeurAnonyme, 0, 0, true, 0));
  }

  // The peer's next line that starts with APrefixe (bounded); empty when none came.
  std::string LignePair(const std::string& APrefixe) {
    // Lines that do not match are consumed and lost, so a test must ask for the peer's lines in
    // the order they are written. The 200 turns bound the search when the peer keeps writing other
    // lines.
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
    // Reads until the peer has been silent for 300, dropping the lines that do not match. Tests
    // also call it for that effect alone, to empty the output before the action they want to
    // observe.
    for (std::string ligne = FPair->LireLigne(300); !ligne.empty(); ligne = FPair->LireLigne(300))
      if (ligne.rfind(APrefixe, 0) == 0) lignes.push_back(ligne);
    return lignes;
  }

  // The rows in display order: depth (dots), then the texts of the columns asked.
  static std::vector<std::string> Lignes(TAffichageListeUtilisateurConnecte& AListe,
                                         std::initializer_list<TypeColonneUtilisateurConnecte> AColonnes) {
    std::vector<std::string> lignes;
    // Ranks count from 1, and the rank is turned into an article number before any content is
    // read.
    for (int32_t rang = 1; rang <= AListe.NombreArticlesIndex(); ++rang) {
      const uint32_t numero = AListe.ArticleAuRang(rang);
      std::string texte;
      // Climbs from parent to parent until number 0, adding one dot per ancestor: a client under a
      // relay under a kind of user gets "..".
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
    // The rows are copied, so they stay usable after the list is read again and its articles
    // replaced.
    std::vector<TypeAffUtilisateurConnecte> rangees;
    // The outer loop runs over the prefixes, so the result follows the order of APostes and not
    // the display order. A prefix without a matching row adds nothing.
    for (const StringView poste : APostes)
      for (int32_t rang = 1; rang <= AListe.NombreArticlesIndex(); ++rang) {
        const TypeAffUtilisateurConnecte* ligne = AListe.Contenu(AListe.ArticleAuRang(rang));
        // Group rows are left out: a relay's heading row is not a session that a command could be
        // given.
        if (ligne->GenreCumul == gcuc_aucun && StringView(ligne->Poste).starts_with(poste)) rangees.push_back(*ligne);
      }
    return rangees;
  }

  // The folder the peer works in. Declared first, it is destroyed last, after the process that
  // uses it.
  test::DossierTemporaire FBase;
  Ref<IAttente> FAttente{Creer<TAttenteApplicationVcl>(true, BoucleEssais()).get()};
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<test::TVerrouServeurEssai> FVerrou = Creer<test::TVerrouServeurEssai>();
  TGestionnaireServicesFactice FServices;
  std::unique_ptr<test::ProcessusExterne> FPair;
  // Declared last, so it would be destroyed before the lock, the waiting object and the services
  // it refers to, even if the destructor had not released it.
  std::unique_ptr<TServeurInfosEssai> FServeur;
};

// Checks the ungrouped list from the request sent to the peer down to the displayed texts, then
// the effect of another sort order on the tree.
TEST_F(UtilisateursConnectes, TheListShowsTheRelayOverItsClientsWithTheTextsOfEachColumn) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  // A fixed clock makes the durations exact, since they are the difference between this time and
  // the scripted connection times.
  TAffichageListeUtilisateurConnecte liste([] { return kMaintenant; });
  liste.Actualiser(ServiceInfosServeur(*FServeur).get());
  EXPECT_EQ(LignePair("infos"), "infos GetInfosClientsConnectes 1 0");
  EXPECT_TRUE(liste.ServeurModeExclusif());
  // Times are fractions of a day: 0.125 is three hours, so the relay has been connected for two
  // days and three hours.
  const String deuxJours = u"2 jours" + TimeToStr(0.125);
  // Six rows: two direct clients, the relay, and its three clients one level down. The cases of
  // the duration column are all here: less than a day, exactly one day (a time part of zero),
  // several days, and "-" for PC14, which has none.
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
  // Rank 4 is PC12, the relay's first client: an ordinary row, so no group information is given
  // for it.
  EXPECT_FALSE(liste.GetInfosCumul(liste.ArticleAuRang(4), cumul));

  // The second sort column descending: inside the relay, the users the other way round.
  liste.SetColonnesTri({TCUC_Base, TCUC_NomUtil});
  liste.Interfaceur()->SetEtatTri(0xFF01);
  // Changing the sort columns or their direction does not reorder the rows by itself; the index
  // has to be rebuilt before the ranks are read.
  liste.ActualiserIndex();
  // Everyone but the relay shares the base "Lycée 2026", so the names decide, from last to first:
  // Bernard Luc before Accueil, and Petit, Martin, Dupont under the relay. The clients stay under
  // their relay whatever the order.
  EXPECT_EQ(Lignes(liste, {TCUC_NomUtil}),
            (std::vector<std::string>{"Relais (3 connexions)", ".Petit Léa", ".Martin Paul", ".Dupont Marie",
                                      "Bernard Luc", "Accueil"}));
}

TEST_F(UtilisateursConnectes, GroupedByKindOfUserTheRelayHeadsItsClientsUnderEachKind) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  TAffichageListeUtilisateurConnecte liste([] { return kMaintenant; });
  // Set before the reading, because the grouping rows are built from the clients as they are read.
  liste.FGroupeParMode = true;
  liste.Actualiser(ServiceInfosServeur(*FServeur).get());
  // The relay is repeated under each kind that has one of its clients. That makes eleven rows for
  // the same six entries: three kinds, two direct clients, three times the relay and its three
  // clients.
  EXPECT_EQ(Lignes(liste, {TCUC_Mode, TCUC_NomUtil}),
            (std::vector<std::string>{"Administratif|", ".Administratif|Bernard Luc", ".-|Relais (3 connexions)",
                                      "..Administratif|Martin Paul", "Enseignant|", ".-|Relais (3 connexions)",
                                      "..Enseignant|Dupont Marie", "Vie scolaire|", ".Vie scolaire|Accueil",
                                      ".-|Relais (3 connexions)", "..Vie scolaire|Petit Léa"}));
  TypeInfoCumul cumul;
  // Fatal when false, since the text checked next is filled by this call.
  ASSERT_TRUE(liste.GetInfosCumul(liste.ArticleAuRang(1), cumul));
  EXPECT_EQ(cumul.Texte, u"Administratif");
}

TEST_F(UtilisateursConnectes, DisconnectionsSkipTheNullSessionAndTheInformationRequestSendsTheNames) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  TAffichageListeUtilisateurConnecte liste([] { return kMaintenant; });
  liste.Actualiser(ServiceInfosServeur(*FServeur).get());
  // Empties the peer's output of the line left by the list's reading, so that the comparison below
  // sees the disconnection alone.
  LignesPair("infos");
  const Ref<TActionUtilisateursConnectesAS> action = Creer<TActionUtilisateursConnectesAS>(*FServeur);
  TObservateurEssai observateur;
  action->SetObservateur(&observateur);
  // The reference is the null identifier, and this is what protects ACCUEIL: its session has no
  // identifier yet, so it equals the reference.
  EXPECT_EQ(action->IdSessionReference(), Guid());

  // The exclusive client and the session still without identifier: only the first is closed.
  DeconnecterLignes(*action, Rangees(liste, {u"DIRECTION", u"ACCUEIL"}));
  // Asking for every line that starts with "infos" also proves that nothing else was requested, in
  // particular no new reading of the list: the observer here only counts.
  EXPECT_EQ(LignesPair("infos"),
            (std::vector<std::string>{"infos DeconnecterClientConnecte {B1000000-0000-4000-8000-000000000005} 1"}));
  // One session closed, one refresh. The skipped row asks for none.
  EXPECT_EQ(observateur.Actualisations, 1);
  // The observer of this test does not touch the list, so the list is read again by hand to see
  // the peer's new state.
  liste.Actualiser(ServiceInfosServeur(*FServeur).get());
  EXPECT_FALSE(liste.ServeurModeExclusif()) << "the exclusive client is gone";

  // The workstation's name without its address; a text without a colon whole.
  action->DemanderInfosClients(SessionsClients(Rangees(liste, {u"PC12", u"PC14"})));
  // The longer prefix skips the line written by the second reading of the list. The pairs come out
  // in the order of the rows given.
  EXPECT_EQ(LignesPair("infos DemanderInfosClients"),
            (std::vector<std::string>{"infos DemanderInfosClients {B1000000-0000-4000-8000-000000000002}=PC12 "
                                      "{B1000000-0000-4000-8000-000000000004}=PC14"}));
  // The observer is declared after the action and so destroyed before it; detaching it leaves the
  // action no pointer to a dead object.
  action->SetObservateur(nullptr);
}

// The peer runs without its information service: the same calls as above must then have no effect
// and raise nothing.
TEST_F(UtilisateursConnectes, AServerWithoutTheServiceGivesAnEmptyListAndInertActions) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(false));
  EXPECT_FALSE(ServiceInfosServeur(*FServeur));
  TAffichageListeUtilisateurConnecte liste;
  // The service reference passed here is null, and the list takes it as having no client to show.
  liste.Actualiser(ServiceInfosServeur(*FServeur).get());
  EXPECT_EQ(liste.NombreArticlesIndex(), 0);
  const Ref<TActionUtilisateursConnectesAS> action = Creer<TActionUtilisateursConnectesAS>(*FServeur);
  TObservateurEssai observateur;
  action->SetObservateur(&observateur);
  EXPECT_NO_THROW(action->DeconnecterClient(Guid::Litteral("{B1000000-0000-4000-8000-000000000005}"),
                                            MDA_DeconnexionParAdministrateur));
  // The action gives up as soon as it finds no service, before it reaches the observer, so there
  // is no refresh either.
  EXPECT_EQ(observateur.Actualisations, 0);
}

// Needs no peer: these rules depend on their arguments alone.
TEST(UtilisateursConnectesTextes, WorkstationNamesAndWhoMayBeDisconnected) {
  // The colon is at index 5 and the blank before it at index 4, so the first four characters
  // remain.
  EXPECT_EQ(NomPosteSansAdresse(u"PC12 :10.1.2.3"), u"PC12");
  EXPECT_EQ(NomPosteSansAdresse(u"PC14"), u"PC14");
  // The colon is at index 1, too early for a name followed by a blank, so the text is kept whole.
  EXPECT_EQ(NomPosteSansAdresse(u"A:1"), u"A:1");
  TypeAffUtilisateurConnecte ligne;
  ligne.IdSession = Guid::Litteral("{B1000000-0000-4000-8000-000000000002}");
  // The reference is null and the row's identifier is not, so the status alone decides in this
  // loop.
  for (const auto& [statut, attendu] : {std::pair{AutoriseModif, true}, std::pair{AutoriseConsult, true},
                                        std::pair{DemandeModif, false}, std::pair{NonAutorise, false}}) {
    ligne.Statut = statut;
    EXPECT_EQ(PeutEtreDeconnecte(ligne, Guid()), attendu) << static_cast<int>(statut);
  }
  ligne.Statut = AutoriseModif;
  // The status is one accepted just above, so the refusal can come from the identifier alone.
  EXPECT_FALSE(PeutEtreDeconnecte(ligne, ligne.IdSession)) << "the reference session";
}

// ---- The tab's frame

class FrameUtilisateursConnectes : public UtilisateursConnectes {
protected:
  FrameUtilisateursConnectes() {
    // The pictures are registered before any frame exists, so that they can be found when the list
    // is first drawn.
    DeclarerRessourcesModule(HInstance(), ImagesUtilisateursConnectesEssai());
    FDessin.Installer();
  }
  // The form takes the frame with it. The frame refers to the entity, so it has to go before the
  // base destructor releases that entity.
  ~FrameUtilisateursConnectes() override { Forme.reset(); }

  // The tab's frame over the entity, in a form of its own, shown.
  void Montrer() {
    Forme = std::make_unique<TForm>(nullptr);
    // A fixed size, because the form's picture is compared with a stored reference.
    Forme->SetBounds(0, 0, 760, 260);
    // The form is the frame's owner; Frame is a plain pointer, valid as long as Forme.
    Frame = &Creer<TFrameUtilisateursConnectesAS>(
        *Forme, *FServeur, Ref<IGestionColonneApplication>(Creer<TGestionColonneApplicationOV>().get()),
        [] { return kMaintenant; });
    Frame->SetParent(Forme.get());
    Forme->Show();
    TraiterEvenements();
  }
  TFrameUtilisateurConnecte& Liste() { return *Frame->FrameUtilisateurConnecte; }
  TKerbelListe& Grille() { return Liste().ListeConnections->Liste(); }
  // The grid row of the session whose workstation starts with APoste; 0 when none.
  int32_t LigneDuPoste(StringView APoste) {
    // The search starts below the title rows. LigneDeGrille can answer null, hence the test before
    // the row is read; group rows are passed over, as in Rangees.
    for (int32_t ligne = Grille().FixedRows(); ligne < Grille().RowCount(); ++ligne)
      if (const TypeAffUtilisateurConnecte* l = Liste().LigneDeGrille(ligne);
          l && l->GenreCumul == gcuc_aucun && StringView(l->Poste).starts_with(APoste))
        return ligne;
    return 0;
  }
  // A click on the workstation cell of each row (Ctrl held after the first).
  void Selectionner(std::initializer_list<StringView> APostes) {
    bool premier = true;
    for (const StringView poste : APostes) {
      // Searched again for each name, since a row's place depends on the list's present content.
      // The assertion stops the selection rather than click on a title row.
      const int32_t ligne = LigneDuPoste(poste);
      ASSERT_GT(ligne, 0) << UTF8Encode(String(poste));
      const TRect r = Grille().CellRect(0, ligne, false);
      // Moving the simulated time on keeps this click from pairing with the previous one as a
      // double click.
      AvancerTemps(1000);
      // The first click, without Ctrl, replaces whatever was selected before; those that follow
      // add to it. A test can therefore call this several times without clearing the selection.
      SimulerClic(Grille(), TPoint{r.Left + 40, (r.Top + r.Bottom) / 2}, mbLeft,
                  premier ? TShiftState{} : TShiftState{ssCtrl});
      premier = false;
    }
    TraiterEvenements();
  }
  // A right click on APoste's row, then the pop-up's entry ATexte (the pop-up closed when it has
  // none or it is disabled); answers the entries as shown.
  std::vector<String> ChoisirDansMenu(StringView APoste, StringView ATexte) {
    std::vector<String> textes;
    bool fini = false;
    // The menu opens from the click's events: the choice waits for it (inside its own loop).
    std::function<void(int)> choisir = [&](int AEssais) {
      TraiterEvenements();
      textes = TextesMenuOuvert();
      // No text means the menu is not open yet. The next try is posted rather than looped here,
      // which lets the click's own events run in between; after 200 tries the search ends with an
      // empty list.
      if (textes.empty() && AEssais > 0) {
        BoucleEssais().Poster([&choisir, AEssais] { choisir(AEssais - 1); });
        return;
      }
      // Set whether or not the entry is found, so the wait at the end of the method stops in both
      // cases.
      fini = true;
      const std::vector<TRect> entrees = EntreesMenuOuvert();
      const auto trouve = std::find(textes.begin(), textes.end(), ATexte);
      // A disabled entry's text carries " (inactif)", so its plain text is not found and the menu
      // is closed with Escape. An empty ATexte works the same way and just reads the entries. The
      // sizes must agree because the index in one vector is used in the other.
      if (trouve == textes.end() || entrees.size() != textes.size()) {
        if (!textes.empty()) SimulerTouche(VK_ESCAPE);
        return;
      }
      const TRect& r = entrees[static_cast<size_t>(trouve - textes.begin())];
      const TPoint milieu{r.Left + 20, (r.Top + r.Bottom) / 2};
      SimulerSourisMenu(ActionSouris::Appui, milieu);
      SimulerSourisMenu(ActionSouris::Relache, milieu);
    };
    // Posted before the click: the open menu runs its own loop, so code placed after the click
    // could come too late to choose.
    BoucleEssais().Poster([&choisir] { choisir(200); });
    const TRect r = Grille().CellRect(0, LigneDuPoste(APoste), false);
    AvancerTemps(1000);
    SimulerClic(Grille(), TPoint{r.Left + 40, (r.Top + r.Bottom) / 2}, mbRight);
    // Keeps the method here until the choice has been made, as the posted function uses its local
    // variables.
    test::TournerBoucleJusqua(
        BoucleEssais(), [&] { return fini; }, 10000);
    TraiterEvenements();
    return textes;
  }

  std::unique_ptr<TForm> Forme;
  TFrameUtilisateursConnectesAS* Frame = nullptr;
};

// Follows one disconnection from the selection to the tab's title: menu, question, request to the
// peer, list, then the mark "(*)" that shows the exclusive mode.
TEST_F(FrameUtilisateursConnectes, TheTabShowsTheListAndLosesTheMarkOnceTheExclusiveClientIsDisconnected) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  Montrer();
  EXPECT_EQ(Frame->PanelTitreConnections->Caption(), u"Liste des utilisateurs connectés (*)");
  // Two direct clients, the relay and its three clients.
  EXPECT_EQ(Grille().RowCount() - Grille().FixedRows(), 6);
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*Forme), "utilisateurs-connectes"));

  LignesPair("infos");
  Selectionner({u"DIRECTION"});
  // The answer is prepared before the menu is used, because the question is asked while the menu's
  // command runs.
  FMessages->Repondre({mrYes});
  // With a single row selected the entry names its user; the second entry does not depend on the
  // number of rows.
  EXPECT_EQ(ChoisirDansMenu(u"DIRECTION", u"Déconnecter l'utilisateur Bernard Luc"),
            (std::vector<String>{u"Déconnecter l'utilisateur Bernard Luc", u"Demander infos clients sélectionnés"}));
  // Stops the test when no question was asked, since back() must not be called on an empty vector.
  ASSERT_FALSE(TextesMessages().empty());
  EXPECT_EQ(TextesMessages().back(), u"Voulez-vous vraiment déconnecter l'utilisateur 'Bernard Luc' ?");
  // This waits for the peer's line, so the request has reached the other process before the list
  // is checked.
  EXPECT_EQ(LignePair("infos DeconnecterClientConnecte"),
            "infos DeconnecterClientConnecte {B1000000-0000-4000-8000-000000000005} 1");
  // The list follows at once; the title at the entity's next refresh.
  EXPECT_EQ(LigneDuPoste(u"DIRECTION"), 0);
  FServeur->DemanderActualisation(false, 0, 0);
  // The title changes when the refreshed entity has been heard, some turns of the loop later,
  // hence a wait and not a direct comparison.
  EXPECT_TRUE(test::TournerBoucleJusqua(
      BoucleEssais(), [&] { return Frame->PanelTitreConnections->Caption() == u"Liste des utilisateurs connectés"; },
      20000));
}

TEST_F(FrameUtilisateursConnectes, TheNullSessionIsNeverDisconnectedAndTheInformationRequestNamesTheWorkstations) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  Montrer();
  LignesPair("infos");
  // Alone, the session without identifier cannot be disconnected: its entry is disabled.
  Selectionner({u"ACCUEIL"});
  // The empty text matches no entry: the menu is read, then closed without a choice.
  EXPECT_EQ(ChoisirDansMenu(u"ACCUEIL", u""), (std::vector<String>{u"Déconnecter l'utilisateur Accueil (inactif)",
                                                                   u"Demander infos clients sélectionnés"}));
  // Calls the list's deletion handler directly, a way that does not pass through the disabled menu
  // entry. It must send nothing either.
  Liste().ListeConnectionsSurSuppression();
  EXPECT_TRUE(LignesPair("infos DeconnecterClientConnecte").empty());

  // With another row, one question and only the other row closed.
  Selectionner({u"ACCUEIL", u"PC13"});
  FMessages->Repondre({mrYes});
  // Two selected rows change the entry and the question to their plural texts, although one of the
  // two rows will be skipped.
  EXPECT_EQ(ChoisirDansMenu(u"PC13", u"Déconnecter les utilisateurs sélectionnés").front(),
            u"Déconnecter les utilisateurs sélectionnés");
  ASSERT_FALSE(TextesMessages().empty());
  EXPECT_EQ(TextesMessages().back(), u"Voulez-vous vraiment déconnecter les utilisateurs sélectionnés ?");
  // The identifier is PC13's. ACCUEIL was selected too but leaves no line.
  EXPECT_EQ(LignesPair("infos DeconnecterClientConnecte"),
            (std::vector<std::string>{"infos DeconnecterClientConnecte {B1000000-0000-4000-8000-000000000003} 1"}));

  // The first click replaces the selection, so the request carries these two workstations and
  // nothing from the steps above.
  Selectionner({u"PC12", u"PC14"});
  ChoisirDansMenu(u"PC14", u"Demander infos clients sélectionnés");
  EXPECT_EQ(LignesPair("infos DemanderInfosClients"),
            (std::vector<std::string>{"infos DemanderInfosClients {B1000000-0000-4000-8000-000000000002}=PC12 "
                                      "{B1000000-0000-4000-8000-000000000004}=PC14"}));
}

TEST_F(FrameUtilisateursConnectes, HintsGroupingAndResize) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  Montrer();
  TFrameUtilisateurConnecte& liste = Liste();
  // The hint handlers count data rows from 1, so the title rows are taken off and one is added
  // back.
  const int32_t direction = LigneDuPoste(u"DIRECTION") - Grille().FixedRows() + 1;
  const int32_t pc12 = LigneDuPoste(u"PC12") - Grille().FixedRows() + 1;
  // The exclusive client's state has an explanation of its own, which is shown even if the cell's
  // text fits. The ordinary client PC12 has neither the text nor the forced display.
  EXPECT_EQ(liste.ListeConnectionsSurAccederHint(direction, u"TCUC_EtatCnx"), u"Ce client est en mode usage exclusif");
  EXPECT_TRUE(liste.ListeConnectionsSurForcerHint(direction, u"TCUC_EtatCnx"));
  EXPECT_EQ(liste.ListeConnectionsSurAccederHint(pc12, u"TCUC_EtatCnx"), u"");
  EXPECT_FALSE(liste.ListeConnectionsSurForcerHint(pc12, u"TCUC_EtatCnx"));
  EXPECT_EQ(liste.ListeConnectionsSurAccederHint(pc12, u"TCUC_Poste"), u"PC12 :10.1.2.3");
  EXPECT_TRUE(liste.ListeConnectionsSurForcerHint(pc12, u"TCUC_Appli"));

  // Grouped by kind of user while the button is down; the selection goes each time.
  Selectionner({u"PC12"});
  // The list's own grouping button, found by its role, so that the test goes through the same
  // click as the user.
  TKBFlatBoutonImage& grouper = liste.ListeConnections->GetBoutonInterne(bCumulEnListe);
  grouper.Click();
  TraiterEvenements();
  EXPECT_TRUE(liste.Modele().FGroupeParMode);
  EXPECT_EQ(Grille().NombreLignesSelectionnees(), 0);
  // The same eleven rows as in the grouped list test: the relay appears once under each of the
  // three kinds.
  EXPECT_EQ(Grille().RowCount() - Grille().FixedRows(), 11);
  grouper.Click();
  TraiterEvenements();
  EXPECT_FALSE(liste.Modele().FGroupeParMode);
  // The second click releases the button, and the six ungrouped rows are back.
  EXPECT_EQ(Grille().RowCount() - Grille().FixedRows(), 6);

  // Wider: only the workstation, base, user and application columns grow, in proportion.
  const auto largeur = [&](TypeColonneUtilisateurConnecte AColonne) {
    return Grille().GetLargeurColonne(NomColonneUtilisateurConnecte(AColonne));
  };
  // The widths are taken before the form grows, to serve as the comparison below.
  const int32_t mode = largeur(TCUC_Mode), etat = largeur(TCUC_EtatCnx), duree = largeur(TCUC_DureeCnx);
  const int32_t poste = largeur(TCUC_Poste), base = largeur(TCUC_Base);
  Forme->SetWidth(Forme->Width() + 300);
  TraiterEvenements();
  EXPECT_EQ(largeur(TCUC_Mode), mode);
  EXPECT_EQ(largeur(TCUC_EtatCnx), etat);
  EXPECT_EQ(largeur(TCUC_DureeCnx), duree);
  EXPECT_GT(largeur(TCUC_Poste), poste);
  // The ratio of base to workstation must be kept. Widths are whole pixels, so rounding is allowed
  // for by a tolerance of 0.02.
  EXPECT_NEAR(static_cast<double>(largeur(TCUC_Base)) / largeur(TCUC_Poste), static_cast<double>(base) / poste, 0.02);
}

TEST_F(FrameUtilisateursConnectes, WithoutTheServiceTheListIsEmptyAndTheTitlePlain) {
  // The entity is connected, but its peer offers no information service: the frame must still
  // open, and the title carries no mark.
  ASSERT_NO_FATAL_FAILURE(Demarrer(false));
  Montrer();
  EXPECT_EQ(Grille().RowCount() - Grille().FixedRows(), 0);
  EXPECT_EQ(Frame->PanelTitreConnections->Caption(), u"Liste des utilisateurs connectés");
}

// The same picture on a real X server.
class FrameUtilisateursConnectesSousXvfb : public FrameUtilisateursConnectes {};

// Meant to run inside the session started by the last test of this file, which selects it by its
// fixture's name.
TEST_F(FrameUtilisateursConnectesSousXvfb, TheListOnTheScreen) {
  // Compared with an empty text so that a failure prints the problem found with the fonts. Other
  // fonts would make the picture differ for a reason unrelated to the list.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  Montrer();
  Forme->SetLeft(0);
  Forme->SetTop(0);
  // Before it is exposed, a window may have nothing drawn, and an inactive one can be drawn
  // differently, so the capture waits for both.
  ASSERT_TRUE(AttendreFenetreActive(*Forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  // The same reference as the offscreen test, so the two platforms must give the same picture.
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*Forme), "utilisateurs-connectes"));
}

TEST(FrameUtilisateursConnectesXvfb, UnderARealXServer) {
  SessionXvfb session;
  // Runs the test above in a process of its own under the X server; the filter keeps the other
  // tests out. The limit stops a blocked run.
  const SessionXvfb::Resultat r = session.ExecuterEssai("FrameUtilisateursConnectesSousXvfb.*", 120000);
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // A run whose filter matches no test can also end with code 0, so the count of passed tests is
  // checked as well.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv

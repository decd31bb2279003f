// A data server's banner: what each of the eight states shows (button, diode, texts, clients),
// when each base command is offered, its nine menu entries and their place in the bar, the unlock
// that comes before every base command, what its maker gives the main window, the banner as drawn,
// and the console's own program showing it for the fake data server under a real X server.
#include "app/fenetres/FrameBandeauAdminServeurOV.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "administration/DeclarerClassesAdministration.h"
#include "administration/entites/EditionMotDePasse.h"
#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "administration/extensions/GestionASFichierBase.h"
#include "administration/serveurov/GestionServeurAdministreServeurOV.h"
#include "administration/serveurs/ConnecteursServeurAdministre.h"
#include "app/fenetres/GestionMenuConfigurationAdminServeur.h"
#include "app/tests/fenetres/ConsoleSousXvfbEssai.h"
#include "comm/DeclarerClassesComm.h"
#include "comm/channels/AdresseSocket.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/affichage/GroupesOngletsAffichages.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/Ressources.h"
#include "screens/communs/FicheAProposDe.h"
#include "screens/serveurs/FicheRechercheFichiers.h"
#include "shell/DeclarerClassesApplication.h"
#include "shell/miseajour/InterfacesSvcMaj.h"
#include "shell/noyau/GestionGlobaleEvenements.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/FauxServeurDonneesEssai.h"
#include "tests/support/TournerBoucle.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/controls/ServiceAssistance.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/skin/KBSkinData.h"
#include "ui/tests/FenetreModaleEssai.h"
#include "users/DeclarerClassesUtilisateurs.h"

namespace orv {

// Generated at build time (orv_ressources_integrees in app/CMakeLists.txt).
std::span<const TRessourceIntegree> RessourcesFenetres();

namespace {

// The banner over a fixture record instead of the server's readings; every unlock and every
// request of the base-file client is written down.
class TBandeauOVEssai : public TFrameBandeauServeurDonneesOV {
public:
  template <class... A>
  explicit TBandeauOVEssai(A&&... AArguments)
      : TFrameBandeauServeurDonneesOV(std::forward<A>(AArguments)...), Administrateur(AdministrateurSuivant) {}

  // Whether the console of the next banner made has the administrator's rights.
  static inline bool AdministrateurSuivant = true;
  const bool Administrateur;

  TypeLectureBandeauServeurOV Lecture;
  String Clients;
  bool Deverrouillage = true;
  // The entity's base-file client is given (else none: the commands stop there), or this one.
  bool AvecFichierBase = false;
  TGestionASFichierBase* FichierEssai = nullptr;
  std::string Journal;

protected:
  void Lire(TypeLectureBandeauServeurOV& ALecture) override { ALecture = Lecture; }
  String TexteClientsConnectes() override { return Clients; }
  bool Deverrouiller() override {
    Journal += "deverrouiller;";
    return Deverrouillage;
  }
  TGestionASFichierBase* FichierBase() override {
    Journal += "fichier;";
    if (FichierEssai) return FichierEssai;
    return AvecFichierBase ? TFrameBandeauServeurDonneesOV::FichierBase() : nullptr;
  }
  void DemanderActualisationForcee() override { Journal += "actualisation;"; }
  bool ConsoleAdministrateur() override { return Administrateur; }
};

// The assistance service: the kind of banner it is asked for.
class TServiceAssistanceEssai : public TObjetInterfacable, public IServiceAssistance {
  ORV_CLASSE(TServiceAssistanceEssai, TObjetInterfacable, IServiceAssistance)
public:
  TServiceAssistanceEssai() : TObjetInterfacable(true) {}
  Ref<IFournisseurActionsAssistance> CreerFournisseur(TypeBandeauAssistance ABandeau, TEntiteAdministrable* AEntite,
                                                      const String& ANomLogo) override {
    Demandes.push_back({ABandeau, AEntite, ANomLogo});
    return Ref<IFournisseurActionsAssistance>(Creer<TFournisseurEssai>().get());
  }
  void LancerCourrierAssistance(TEntiteAdministrable*, const TypePiecesJointesCourrierAssistance&) override {}

  struct Demande {
    TypeBandeauAssistance Bandeau;
    TEntiteAdministrable* Entite;
    String Logo;
  };
  std::vector<Demande> Demandes;

private:
  class TFournisseurEssai : public TObjetInterfacable, public IFournisseurActionsAssistance {
    ORV_CLASSE(TFournisseurEssai, TObjetInterfacable, IFournisseurActionsAssistance)
  public:
    TFournisseurEssai() : TObjetInterfacable(true) {}
    String GetNomLogo() override { return {}; }
    TActionsQuestions GetQuestions() override { return {}; }
    TActionsReponses GetReponses() override { return {}; }
    TActionsServices GetServices() override { return {}; }
    TActionsFooter GetActionsFooter() override { return {}; }
  };
};

// The record of state AEtat for the planning "Lycée", its base Lycee.orv loaded from state 5 on.
TypeLectureBandeauServeurOV LectureBandeauOV(uint8_t AEtat) {
  TypeLectureBandeauServeurOV lecture;
  lecture.Etat = AEtat;
  lecture.EtatEntite = AEtat == 0 ? ESA_EteintSansService : AEtat >= 6 ? ESA_EnService : ESA_Arrete;
  lecture.Libelle = u"Lycée";
  lecture.CanalConnecte = AEtat != 0;
  lecture.ServiceWindowsInstalle = true;
  lecture.AvecFichierBase = AEtat != 0;
  lecture.Base.BaseChargee = AEtat >= 5;
  if (AEtat >= 5) lecture.Base.NomFichier = u"/srv/bases/Lycee.orv";
  return lecture;
}

class BandeauServeurOV : public testing::Test {
protected:
  BandeauServeurOV() {
    TServicesApplication::SetBouclePrincipaleEnCours(true);
    // Once, and again after a test's application has taken the declarations down with it (its end
    // finalises the program's registries, as the console's end does).
    if (!TSingletonInterfacesInvocables::Chercher(IAbonneClientSvcMaj::IID)) {
      DeclarerClassesFondation();
      DeclarerClassesSysteme();
      DeclarerClassesComm();
      DeclarerClassesApplication();
      DeclarerClassesBaseDonnees();
      DeclarerClassesUtilisateurs();
      DeclarerClassesAdministration();
    }
    // The image cache, with the console's pictures (and nothing else of the windows: the pictogram
    // font changes the drawing of the tests after).
    DeclarerRessourcesDessin();
    DeclarerRessourcesModule(HInstance(), RessourcesFenetres());
    // A cache of its own, the program's put back after.
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(FCacheProgramme);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IGestionCacheImages::IID}, Ref<IInterface>(Creer<TGestionCacheImages>(true)->CommeIInterface()));
    FServeur = CreerServeur<TGestionServeurAdministreServeurOV>();
    FForme.SetBounds(0, 0, 800, 200);
  }
  ~BandeauServeurOV() override {
    // The banners first: they leave the entity.
    while (FForme.ComponentCount() > 0) Liberer(FForme.Components(FForme.ComponentCount() - 1));
    LibererEntite(std::move(FServeur));
    FGestion->Terminer();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    if (FCacheProgramme)
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IGestionCacheImages::IID,
                                                                                     FCacheProgramme);
    TServicesApplication::SetBouclePrincipaleEnCours(false);
  }

  // By default a port nobody listens to: the server stays out of reach, its actions are all the
  // banner needs.
  template <class T>
  std::unique_ptr<T> CreerServeur(StringView AAdresse = u"127.0.0.1:9") {
    TypeContexteServeurOV contexte;
    contexte.GestionTraitementDiffere = Ref<IGestionTraitementDiffere>(FGestion.get());
    contexte.InformationApplication = FConsole;
    contexte.GestionGlobaleEvenements = Ref<IGestionGlobaleEvenements>(FEvenements.get());
    contexte.Attente = FAttente;
    return CreerPossede<T>(
        contexte,
        Ref<IFabriqueConnecteursServicesCommunication>(
            Creer<TFabriqueConnecteursClientsSockets>(AdresseSocketDeTexte(kFamilleIPv4, AAdresse)).get()),
        u"{6F0C29D4-6A1B-4C53-9E7D-2B8A41F05C17}", Ref<IVerrouillageAdministrationAuthentification>(FVerrou), nullptr);
  }

  TBandeauOVEssai& Bandeau() {
    auto& bandeau = Creer<TBandeauOVEssai>(FForme, nullptr, clWhite, nullptr, nullptr);
    bandeau.AttacherEntite(FServeur.get());
    bandeau.SetParent(&FForme);
    return bandeau;
  }

  Ref<IGestionCacheImages> FCacheProgramme;
  TBoucleMessages FBoucle{&HorlogeMonotoneMs};
  Ref<IAttente> FAttente{Creer<TAttenteApplicationVcl>(true, FBoucle).get()};
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<TGestionGlobaleEvenements> FEvenements = Creer<TGestionGlobaleEvenements>(true);
  Ref<test::TVerrouServeurEssai> FVerrou = Creer<test::TVerrouServeurEssai>();
  Ref<IInformationApplication> FConsole{Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV,
                                                                       GAI_AdminServeurDonnees,
                                                                       TypeVersion{2026, 1, 0, 5}, 1, FRANCE, 0)
                                            .get()};
  std::unique_ptr<TGestionServeurAdministreServeurOV> FServeur;
  TForm FForme{nullptr};
};

TEST_F(BandeauServeurOV, EachStateShowsItsButtonDiodeAndTexts) {
  struct Cas {
    const char* Nom;
    TypeLectureBandeauServeurOV Lecture;
    int Action;  // 0 removal, 1 connection, 2 association, 3 service
    StringView Diode;
    StringView Etat, Controleur, Base;
    bool Clients, BoutonsBase, ServiceWindows;
    // The elevation shield on the button, for a console without the administrator's rights.
    bool Bouclier;
  };
  auto etat = [](uint8_t AEtat, auto AModifier) {
    TypeLectureBandeauServeurOV lecture = LectureBandeauOV(AEtat);
    AModifier(lecture);
    return lecture;
  };
  auto tel = [](TypeLectureBandeauServeurOV&) {};
  const Cas cas[] = {
      {"0 without unit", etat(0, [](auto& ALecture) { ALecture.ServiceWindowsInstalle = false; }), 0, u"",
       u"Lycée indisponible", u"", u"Aucun service windows associé", false, false, true, false},
      {"0 unit, channel up", etat(0, [](auto& ALecture) { ALecture.CanalConnecte = true; }), 0, u"DiodeRouge24",
       u"Lycée indisponible", u"", u"Connexion au service windows en cours", false, false, true, true},
      {"0 unit stopped", etat(0, tel), 0, u"DiodeGris24", u"Lycée indisponible", u"", u"Le service windows est arrêté",
       false, false, true, true},
      {"1", etat(1, tel), 0, u"DiodeRouge24", u"Lycée indisponible", u"", u"Ce plannning est inconnu du contrôleur",
       false, false, false, true},
      {"2", etat(2, tel), 1, u"DiodeRouge24", u"Lycée indisponible", u"Déconnecté du contrôleur", u"", false, false,
       false, false},
      {"3", etat(3, tel), 1, u"DiodeRouge24", u"Lycée indisponible", u"Déconnecté du contrôleur", u"", false, false,
       false, false},
      {"4", etat(4, tel), 2, u"DiodeRouge24", u"Lycée indisponible", u"", u"Aucune base associée", true, true, false,
       false},
      {"4 with a file named", etat(4, [](auto& ALecture) { ALecture.Base.NomFichier = u"C:\\Bases\\Ancien.orv"; }), 2,
       u"DiodeRouge24", u"Lycée indisponible", u"", u"Ancien.orv", true, true, false, false},
      {"5", etat(5, tel), 3, u"DiodeRouge24", u"Lycée indisponible", u"À mettre en service", u"Lycee.orv", true, true,
       false, false},
      {"6", etat(6, tel), 3, u"DiodeVerte24", u"Lycée en service", u"", u"Lycee.orv", true, true, false, false},
      {"7", etat(7, tel), 3, u"DiodeVerte24", u"Lycée en service", u"Déconnecté du contrôleur", u"Lycee.orv", false,
       true, false, false},
  };
  const TAction* actions[] = {&FServeur->ActionSupprimer(), FServeur->Action(), nullptr, &FServeur->ActionService()};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBandeauOVEssai& bandeau = Bandeau();
    bandeau.Clients = u"3 clients";
    bandeau.Lecture = c.Lecture;
    bandeau.ActualiserBoutonAction();
    EXPECT_EQ(bandeau.BtnAction->Action(), c.Action == 2 ? &bandeau.ActionAssocier() : actions[c.Action]);
    EXPECT_EQ(bandeau.ImageDiode->Visible(), c.Lecture.Etat != 0);
    EXPECT_EQ(bandeau.NomDiode(), c.Diode);
    EXPECT_EQ(bandeau.LabelEtat->Caption(), c.Etat);
    EXPECT_EQ(bandeau.LabelEtatConnexionControleur->Caption(), c.Controleur);
    EXPECT_EQ(bandeau.LabelNomBase->Caption(), c.Base);
    EXPECT_EQ(bandeau.LabelClientsConnectes->Visible(), c.Clients);
    EXPECT_EQ(bandeau.LabelClientsConnectesV->Caption(), c.Clients ? u"3 clients" : u"");
    EXPECT_EQ(bandeau.PanelBouton->Visible(), c.BoutonsBase);
    EXPECT_EQ(bandeau.BtnActnServiceWindows->Visible(), c.ServiceWindows);
    EXPECT_FALSE(bandeau.BtnAction->ElevationRequired());
    EXPECT_FALSE(bandeau.BtnActnServiceWindows->ElevationRequired());
    // An empty text hides its label in every state.
    bandeau.Clients.clear();
    bandeau.Actualiser();
    EXPECT_FALSE(bandeau.LabelClientsConnectes->Visible());
    Liberer(&bandeau);
    // A console without the administrator's rights shows the elevation shield.
    TBandeauOVEssai::AdministrateurSuivant = false;
    TBandeauOVEssai& restreint = Bandeau();
    TBandeauOVEssai::AdministrateurSuivant = true;
    restreint.Lecture = c.Lecture;
    restreint.ActualiserBoutonAction();
    EXPECT_EQ(restreint.BtnAction->ElevationRequired(), c.Bouclier);
    EXPECT_TRUE(restreint.BtnActnServiceWindows->ElevationRequired());
    Liberer(&restreint);
  }
}

TEST_F(BandeauServeurOV, EachCommandIsOfferedInItsStates) {
  TMainMenu menu(&FForme);
  std::vector<TypeInfosMenus> menus;
  TBandeauOVEssai& bandeau = Creer<TBandeauOVEssai>(FForme, nullptr, clWhite, nullptr, nullptr);
  bandeau.AvecFichierBase = true;
  bandeau.AttacherEntite(FServeur.get());
  TypeMenusAjoutes ajoutes;
  FusionnerMenus(TypeFenetreFusion{FForme, menu}, ajoutes, 0, bandeau.GetInfosMenus());
  bandeau.SetMenuPrincipal(&menu);
  bandeau.SetParent(&FForme);
  ASSERT_NE(bandeau.MenuReouvrirPrincipal(), nullptr);
  ASSERT_NE(bandeau.GestionMenuDernieresBases(), nullptr);

  // "o" for an enabled visible command, "-" disabled, "." hidden; in the order: open, reopen, new,
  // close, save, save as, copy, next year, sample, recover encrypted, recover zip, decrypt, make
  // zip, make encrypted, convert, search, password, hosting.
  const auto etats = [&bandeau] {
    bandeau.MettreAJourActions();
    std::string s;
    for (const TAction* a :
         {bandeau.ActionOuvrirBase, bandeau.ActionReouvrirBase, bandeau.ActionNouvelleBase, bandeau.ActionFermerBase,
          bandeau.ActionEnregistrer, bandeau.ActionEnregistrerSous, bandeau.ActionCreerUneCopieDeLaBase,
          bandeau.ActionPreparerAnneeSuivante, bandeau.ActionOuvrirBaseExemple, bandeau.ActionRecupererBaseChiffree,
          bandeau.ActionRecupererBaseCompactee, bandeau.ActionDechiffrerSeulement,
          bandeau.ActionFabriquerArchiveBaseCompressee, bandeau.ActionFabriquerArchiveBaseChiffree,
          bandeau.ActionConvertirUneBase, bandeau.ActionRechercherBase, bandeau.ActionModifierMotDePasse,
          &bandeau.ActionHebergement()})
      s += !a->Visible() ? '.' : a->Enabled() ? 'o' : '-';
    return s;
  };
  struct Cas {
    const char* Nom;
    TypeLectureBandeauServeurOV Lecture;
    bool BasesRecentes;
    const char* Attendu;
  };
  TypeLectureBandeauServeurOV modifiee = LectureBandeauOV(5);
  modifiee.Base.SessionModifiee = true;
  TypeLectureBandeauServeurOV local = LectureBandeauOV(4);
  local.Local = true;
  TypeLectureBandeauServeurOV eteint = LectureBandeauOV(0);
  eteint.AvecFichierBase = false;
  const Cas cas[] = {
      {"4, remote", LectureBandeauOV(4), false, "o-o----o.ooo..o.o."},
      {"4, remote, recent bases", LectureBandeauOV(4), true, "ooo----o.ooo..o.o."},
      {"4, local", local, false, "o-o----ooooo..ooo."},
      {"5", LectureBandeauOV(5), false, "o-oo-ooo.oooooo.oo"},
      {"5, unsaved changes", modifiee, false, "o-oooooo.oooooo.oo"},
      {"6", LectureBandeauOV(6), false, "------oo.--ooo-.oo"},
      {"off", eteint, false, "-------..---..-.-."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    bandeau.Lecture = c.Lecture;
    bandeau.MenuReouvrirPrincipal()->Clear();
    if (c.BasesRecentes) bandeau.MenuReouvrirPrincipal()->Add(Creer<TMenuItem>(FForme));
    EXPECT_EQ(etats(), c.Attendu);
    const bool ouvrable = c.Lecture.Etat == 4 || c.Lecture.Etat == 5;
    EXPECT_EQ(bandeau.BtnOuvrirBase->Enabled(), ouvrable);
    EXPECT_EQ(bandeau.BtnFermerBase->Enabled(), c.Lecture.Etat == 5);
  }
  // The hosting command names the base's hosting file.
  bandeau.Lecture = LectureBandeauOV(5);
  bandeau.MettreAJourActions();
  EXPECT_EQ(bandeau.ActionHebergement().Caption(), u"Générer le fichier Lycee.HORV pour l'hébergement ...");
}

// A password window that only counts its openings.
class TEditeurMotDePasseOVEssai : public TObjetInterfacable, public IEditeurMotDePasse {
  ORV_CLASSE(TEditeurMotDePasseOVEssai, TObjetInterfacable, IEditeurMotDePasse)
public:
  TEditeurMotDePasseOVEssai() : TObjetInterfacable(true) {}
  void EditerMotDePasse(const Ref<IGestionBaseUtilisateurs>&) override { ++Ouvertures; }
  int Ouvertures = 0;
};

TEST_F(BandeauServeurOV, EveryBaseCommandUnlocksFirstAndStopsWhenRefused) {
  TBandeauOVEssai& bandeau = Bandeau();
  bandeau.Lecture = LectureBandeauOV(5);
  const Ref<TEditeurMotDePasseOVEssai> editeur = Creer<TEditeurMotDePasseOVEssai>();
  TSingletonDictionnaireExtensions::AjouterExtensions({IEditeurMotDePasse::IID},
                                                      Ref<IInterface>(editeur->CommeIInterface()));
  for (const bool accepte : {false, true}) {
    SCOPED_TRACE(accepte ? "unlocked" : "refused");
    bandeau.Deverrouillage = accepte;
    for (TAction* action :
         {bandeau.ActionOuvrirBase, bandeau.ActionNouvelleBase, bandeau.ActionFermerBase, bandeau.ActionEnregistrer,
          bandeau.ActionEnregistrerSous, bandeau.ActionCreerUneCopieDeLaBase, bandeau.ActionPreparerAnneeSuivante,
          bandeau.ActionRecupererBaseChiffree, bandeau.ActionRecupererBaseCompactee, bandeau.ActionDechiffrerSeulement,
          bandeau.ActionFabriquerArchiveBaseCompressee, bandeau.ActionFabriquerArchiveBaseChiffree,
          bandeau.ActionConvertirUneBase, bandeau.ActionFabriquerArchiveChiffree}) {
      SCOPED_TRACE(UTF8Encode(action->Caption()));
      bandeau.Journal.clear();
      ASSERT_TRUE(action->OnExecute);
      action->OnExecute(*action);
      // The base-file client is asked for only once the server is unlocked.
      EXPECT_EQ(bandeau.Journal, accepte ? "deverrouiller;fichier;" : "deverrouiller;");
    }
    bandeau.Journal.clear();
    bandeau.BtnFermerBaseClick();
    EXPECT_EQ(bandeau.Journal, accepte ? "deverrouiller;fichier;" : "deverrouiller;");
    bandeau.Journal.clear();
    bandeau.ActionModifierMotDePasse->OnExecute(*bandeau.ActionModifierMotDePasse);
    EXPECT_EQ(bandeau.Journal, "deverrouiller;");
    EXPECT_EQ(editeur->Ouvertures, accepte ? 1 : 0);
  }
  TSingletonDictionnaireExtensions::SupprimerExtension(IEditeurMotDePasse::IID);
}

// A data server whose connection state is the test's (its banner state stays 0: out of reach).
class TServeurOVEtatEssai : public TGestionServeurAdministreServeurOV {
public:
  using TGestionServeurAdministreServeurOV::TGestionServeurAdministreServeurOV;
  TypeEtatServeurAdministre GetEtat() override { return Etat; }
  TypeEtatServeurAdministre Etat = ESA_EteintSansService;
};

TEST_F(BandeauServeurOV, AChangeOfStateShowsAnEnabledTabOnlyWhenNoneIsShownAndTheServerIsOn) {
  std::unique_ptr<TServeurOVEtatEssai> serveur = CreerServeur<TServeurOVEtatEssai>();
  TCollectionAffichage* onglets = serveur->CollectionAffichage();
  ASSERT_NE(onglets, nullptr);
  auto& bandeau = Creer<TBandeauOVEssai>(FForme, nullptr, clWhite, nullptr, nullptr);
  bandeau.AttacherEntite(serveur.get());
  const auto courant = [onglets] {
    const TObjetAffichage* onglet = onglets->ObjetAffichageCourant();
    return onglet ? UTF8Encode(onglet->Identifiant()) : std::string("aucun");
  };
  // No tab shown yet (the main window has shown none).
  onglets->SetObjetAffichageCourant(nullptr);
  // Off: nothing is chosen.
  bandeau.SurChangementEtat();
  EXPECT_EQ(courant(), "aucun");
  // On, the connection tab disabled (the server not reached): the first enabled one.
  serveur->Etat = ESA_Arrete;
  bandeau.SurChangementEtat();
  EXPECT_EQ(courant(), UTF8Encode(kOngletServeurConnexionControleur));
  // A tab shown stays.
  onglets->SetObjetAffichageCourant(onglets->GetItemFromID(kOngletMiseAJour));
  bandeau.SurChangementEtat();
  EXPECT_EQ(courant(), UTF8Encode(kOngletMiseAJour));
  Liberer(&bandeau);
  LibererEntite(std::move(serveur));
}

// A data server whose state readings are the test's: linked to the controller, its base loaded.
class TServeurOVAMettreEnServiceEssai : public TServeurOVEtatEssai {
public:
  using TServeurOVEtatEssai::TServeurOVEtatEssai;

protected:
  void LireEntreesEtatBandeau(TypeEntreesEtatBandeau& AEntrees) override {
    AEntrees = TypeEntreesEtatBandeau();
    AEntrees.ExtensionsPresentes = true;
    AEntrees.Connecte = true;
    AEntrees.BaseChargee = true;
  }
};

// Reached (the fake data server), linked to the controller with its base loaded: the tab of its
// connection parameters, enabled from then on, is the one chosen; shown by the tab control only
// once the server is unlocked (under the lock it is only made current).
TEST_F(BandeauServeurOV, AReachedServerToPutInServiceShowsItsConnectionParameters) {
  test::DossierTemporaire dossier;
  std::unique_ptr<test::ProcessusExterne> pair;
  int port = 0;
  ASSERT_NO_FATAL_FAILURE(test::DemarrerFauxServeurDonnees(pair, port, dossier.Chemin()));
  std::unique_ptr<TServeurOVAMettreEnServiceEssai> serveur =
      CreerServeur<TServeurOVAMettreEnServiceEssai>(u"127.0.0.1:" + IntToStr(static_cast<int64_t>(port)));
  ASSERT_TRUE(test::TournerBoucleJusqua(
      FBoucle, [&] { return serveur->InterlocuteurServeur() != nullptr; }, 20000));
  EXPECT_EQ(serveur->EtatBandeau(), 5);
  TCollectionAffichage* onglets = serveur->CollectionAffichage();
  auto& bandeau = Creer<TBandeauOVEssai>(FForme, nullptr, clWhite, nullptr, nullptr);
  bandeau.AttacherEntite(serveur.get());
  const Ref<test::TControleAffichageEnregistreur> controle = Creer<test::TControleAffichageEnregistreur>();
  serveur->SetControleAffichage(controle.get());
  serveur->Etat = ESA_Arrete;
  ASSERT_TRUE(serveur->EstVerrouille());
  onglets->SetObjetAffichageCourant(nullptr);
  bandeau.SurChangementEtat();
  ASSERT_NE(onglets->ObjetAffichageCourant(), nullptr);
  EXPECT_EQ(onglets->ObjetAffichageCourant()->Identifiant(), kOngletParametresConnexion);
  EXPECT_TRUE(controle->Appels.empty());

  serveur->SetVerrouille(false);
  onglets->SetObjetAffichageCourant(nullptr);
  bandeau.SurChangementEtat();
  ASSERT_EQ(controle->Appels.size(), 1u);
  EXPECT_EQ(controle->Appels[0].Operation, test::TypeAppelControleAffichage::OA_Selection);
  ASSERT_NE(controle->Appels[0].Objet, nullptr);
  EXPECT_EQ(controle->Appels[0].Objet->Identifiant(), kOngletParametresConnexion);
  serveur->SetControleAffichage(nullptr);
  Liberer(&bandeau);
  LibererEntite(std::move(serveur));
}

// The base-file client of a server out of reach: the example base it is asked to open is written
// down.
class TFichierBaseExemplesEssai : public TGestionASFichierBase {
public:
  explicit TFichierBaseExemplesEssai(TGestionServeurAdministre& AGestion) : TGestionASFichierBase(AGestion, nullptr) {}
  void OuvrirBaseExemple(const TypeBaseExemple& ABase) override { Ouvertes.push_back(ABase.NomFichier); }
  std::vector<String> Ouvertes;
};

// Clicks in AForme's menu bar the entry AChemin[0], then in each menu it opens the entry of the next
// caption, with the mouse; a caption not found fails the test.
void CliquerMenusBandeauOV(TForm& AForme, const std::vector<StringView>& AChemin) {
  const std::vector<EntreeBarreMenus> barre = EntreesBarreMenus(AForme);
  const auto entree = std::find_if(barre.begin(), barre.end(), [&](const EntreeBarreMenus& AEntree) {
    return StripHotkey(AEntree.Texte) == AChemin.front();
  });
  ASSERT_NE(entree, barre.end()) << UTF8Encode(AChemin.front());
  SimulerClic(AForme,
              TPoint{(entree->Rect.Left + entree->Rect.Right) / 2, (entree->Rect.Top + entree->Rect.Bottom) / 2});
  for (size_t i = 1; i < AChemin.size(); ++i) {
    const std::vector<String> textes = TextesMenuOuvert();
    const std::vector<TRect> rects = EntreesMenuOuvert();
    size_t n = 0;
    while (n < textes.size() && StripHotkey(textes[n]) != AChemin[i]) ++n;
    ASSERT_LT(n, rects.size()) << UTF8Encode(AChemin[i]) << " absent de " << testing::PrintToString(textes.size());
    const TPoint p{rects[n].Left + 20, (rects[n].Top + rects[n].Bottom) / 2};
    SimulerSourisMenu(ActionSouris::Deplacement, p);
    SimulerSourisMenu(ActionSouris::Appui, p);
    SimulerSourisMenu(ActionSouris::Relache, p);
    TraiterEvenements();
  }
}

TEST_F(BandeauServeurOV, TheSearchAndExampleCommandsOfTheMenuBarOpenTheirWindowsOnceUnlocked) {
  TMainMenu menu(&FForme);
  TBandeauOVEssai& bandeau = Creer<TBandeauOVEssai>(FForme, nullptr, clWhite, nullptr, nullptr);
  bandeau.Lecture = LectureBandeauOV(4);
  bandeau.Lecture.Local = true;
  bandeau.AttacherEntite(FServeur.get());
  TypeMenusAjoutes ajoutes;
  FusionnerMenus(TypeFenetreFusion{FForme, menu}, ajoutes, 0, bandeau.GetInfosMenus());
  bandeau.SetMenuPrincipal(&menu);
  bandeau.SetParent(&FForme);
  FForme.SetMenu(&menu);
  FForme.Show();
  TraiterEvenements();
  TFichierBaseExemplesEssai fichier(*FServeur);
  bandeau.FichierEssai = &fichier;
  bandeau.Journal.clear();

  // The search window, with the base files' nine patterns and all of them together.
  std::vector<std::string> motifs;
  test::DansFenetreModale<TRechercheFichiers>([&](TRechercheFichiers& AFiche) {
    for (int i = 0; i < AFiche.ComboRech->Items().Count(); ++i)
      motifs.push_back(UTF8Encode(AFiche.ComboRech->Items().Strings(i)));
  });
  CliquerMenusBandeauOV(FForme, {u"Fichier", u"Utilitaires", u"Rechercher une base ..."});
  EXPECT_EQ(motifs, (std::vector<std::string>{
                        "*.orv", "*.sauvs", "*.archs", "*.zips", "*.arch.zip", "*.sauv.zip", "*.sauv", "*.arch",
                        "*.bak", "*.orv;*.sauvs;*.archs;*.zips;*.arch.zip;*.sauv.zip;*.sauv;*.arch;*.bak"}));
  EXPECT_EQ(bandeau.Journal, "deverrouiller;");

  // The administrator's one example base is opened at once by the server's base-file client, and
  // the banner asks for a refresh after it.
  test::DossierTemporaire dossier;
  std::ofstream(dossier / "Exemple.orv") << "base";
  auto& options = OptionsCommunProduits().PersonnalisationBasesExemples;
  const auto avant = options;
  options.MesBasesExemples = dossier.Sous("");
  options.IgnorerBasesOfficielles = true;
  bandeau.Journal.clear();
  CliquerMenusBandeauOV(FForme, {u"Fichier", u"Ouvrir la base exemple ..."});
  options = avant;
  ASSERT_EQ(fichier.Ouvertes.size(), 1u);
  EXPECT_EQ(UTF8Encode(fichier.Ouvertes[0]), (dossier / "Exemple.orv").string());
  EXPECT_EQ(bandeau.Journal, "deverrouiller;fichier;actualisation;");

  // Refused, the unlock stops both.
  bandeau.Deverrouillage = false;
  bandeau.Journal.clear();
  CliquerMenusBandeauOV(FForme, {u"Fichier", u"Ouvrir la base exemple ..."});
  CliquerMenusBandeauOV(FForme, {u"Fichier", u"Utilitaires", u"Rechercher une base ..."});
  EXPECT_EQ(bandeau.Journal, "deverrouiller;deverrouiller;");
  EXPECT_EQ(fichier.Ouvertes.size(), 1u);
  FForme.SetMenu(nullptr);
  FForme.Hide();
}

TEST_F(BandeauServeurOV, AboutNamesTheServerOnceItIsReachedAndKnowsTheController) {
  TBandeauOVEssai& bandeau = Bandeau();
  auto& gestion =
      Creer<TGestionMenuConfigurationAdminServeur>(FForme, nullptr, nullptr, nullptr, std::optional<bool>(true));
  bandeau.BrancherActionsAPropos(&gestion);
  const String serveur = u"Lycée : " + FServeur->InformationApplication()->LibelleVersion(4, 18);
  for (const uint8_t etat : {0, 3, 4, 5, 7}) {
    SCOPED_TRACE(etat);
    bandeau.Lecture = LectureBandeauOV(etat);
    bool vue = false;
    String contexte;
    test::DansFenetreModale<TFicheAProposDeOV>([&](TFicheAProposDeOV& AFiche) {
      vue = true;
      if (AFiche.LabelContexte->Visible()) contexte = AFiche.LabelContexte->Caption();
      // The link stays under both lines.
      EXPECT_GE(AFiche.LabelWebML->Top(),
                AFiche.LabelContexte->Visible()
                    ? AFiche.LabelContexte->Top() + AFiche.LabelContexte->Height()
                    : AFiche.LabelNomApplication->Top() + AFiche.LabelNomApplication->Height());
    });
    EXPECT_TRUE(gestion.Action_APropos.Execute());
    EXPECT_TRUE(vue);
    EXPECT_EQ(contexte, etat >= 4 ? serveur : u"");
  }
}

// "caption(break,group)>...: action[options] ..." for each entry.
std::string DecrireMenusBandeauOV(const std::vector<TypeInfosMenus>& AMenus) {
  std::string s;
  for (const TypeInfosMenus& menu : AMenus) {
    for (const TypeInfosMenuPere& pere : menu.MenusPeres)
      s += UTF8Encode(pere.Caption) + "(" + (pere.Break ? "b" : "") + std::to_string(pere.GroupIndex) + ")>";
    s += ":";
    for (const TypeAction& action : menu.Actions) {
      s += " " + (action.Action
                      ? UTF8Encode(action.Action->Caption()) + "/" + std::to_string(action.Action->GroupIndex())
                      : std::string("nil"));
      if (action.Options.Contient(OFM_Break)) s += "[b]";
      if (action.Options.Contient(OFM_Elevation)) s += "[e]";
    }
    s += "\n";
  }
  return s;
}

TEST_F(BandeauServeurOV, ItsNineMenuEntriesAndWhereTheMergePutsThem) {
  TBandeauOVEssai& bandeau = Bandeau();
  const std::vector<TypeInfosMenus> menus = bandeau.GetInfosMenus();
  EXPECT_EQ(DecrireMenusBandeauOV(menus),
            "Fichier(0)>: Ouvrir une base .../1 Rouvrir une base/2 Nouvelle base .../4 Fermer la base/12 "
            "Enregistrer/8[b] Enregistrer sous .../9 Créer une copie de la base .../10 Préparer l'année suivante.../12 "
            "Ouvrir la base exemple .../6\n"
            "Fichier(0)>Récupérer une archive(3)>: chiffrée (*.archs, *.sauvs) .../2 compressée (*.zip) .../1 "
            "en la déchiffrant seulement .../4\n"
            "Fichier(0)>Fabriquer une archive(11)>: compressée (*.zip) .../11 chiffrée (*.archs) .../12\n"
            "Fichier(0)>: " +
                UTF8Encode(FServeur->ActionArreterApplication().Caption()) + "/41[b] " +
                UTF8Encode(FServeur->ActionServiceWindows().Caption()) + "/41[e]\n" +
                "Fichier(0)>Utilitaires(b50)>: Convertir la base.../1 Rechercher une base .../3 "
                "Modifier le mot de passe.../4\n"
                ":\n:\n"
                "Fichier(0)>HEBERGEMENT DE Orvalis(b22)>: Générer le fichier  pour l'hébergement .../1\n"
                ":\n");
  EXPECT_EQ(bandeau.ActionFabriquerArchiveChiffree->Caption(), u"chiffrée (*.archs) ...");
  EXPECT_EQ(bandeau.ActionFabriquerArchiveChiffree->GroupIndex(), 3);

  // Merged into a bar: the file menu by group, the two commands of group 12 as the merge orders
  // them (by caption).
  TMainMenu menu(&FForme);
  TypeMenusAjoutes ajoutes;
  FusionnerMenus(TypeFenetreFusion{FForme, menu}, ajoutes, 0, menus);
  TMenuItem* fichier = menu.Items().Find(u"Fichier");
  ASSERT_NE(fichier, nullptr);
  std::string ordre;
  for (int i = 0; i < fichier->Count(); ++i) ordre += UTF8Encode(fichier->Items(i)->Caption()) + "|";
  // The stop and system-service commands of the entity come after the hosting menu, by their group
  // (their captions are set at their first update).
  EXPECT_EQ(ordre,
            "Ouvrir une base ...|Rouvrir une base|Récupérer une archive|Nouvelle base ...|"
            "Ouvrir la base exemple ...|-|Enregistrer|Enregistrer sous ...|Créer une copie de la base ...|"
            "Fabriquer une archive|Fermer la base|Préparer l'année suivante...|-|HEBERGEMENT DE Orvalis|-|||-|"
            "Utilitaires|");
}

TEST_F(BandeauServeurOV, ItsMakerGivesTheAssistanceOnlyWithTheAssistanceService) {
  const Ref<TInstanciateurFrameBandeauServeurOV> instanciateur =
      Creer<TInstanciateurFrameBandeauServeurOV>(nullptr, nullptr);
  TMainMenu menu(&FForme);
  // The configuration menu alone (a data server's also offers its settings, which need the console).
  auto& gestion =
      Creer<TGestionMenuConfigurationAdminServeur>(FForme, nullptr, nullptr, nullptr, std::optional<bool>(true));
  const size_t abonnes = FServeur->Abonnes().Nombre();
  // The console's assistance service is put back after.
  auto& dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  Ref<IServiceAssistance> serviceConsole;
  dictionnaire.TryGet(serviceConsole);
  TSingletonDictionnaireExtensions::SupprimerExtension(IServiceAssistance::IID);
  for (const bool avecService : {false, true}) {
    SCOPED_TRACE(avecService ? "with the service" : "without");
    const Ref<TServiceAssistanceEssai> service = Creer<TServiceAssistanceEssai>();
    if (avecService)
      TSingletonDictionnaireExtensions::AjouterExtensions({IServiceAssistance::IID},
                                                          Ref<IInterface>(service->CommeIInterface()));
    std::vector<TypeInfosMenus> menus;
    Ref<IFournisseurActionsAssistance> assistance;
    TControl* controle = instanciateur->CreerFrameBandeau(&FForme, menu, FServeur.get(), nullptr, clWhite,
                                                          u"AssistanceLogoOV", &gestion, menus, assistance);
    auto* bandeau = dynamic_cast<TFrameBandeauServeurDonneesOV*>(controle);
    ASSERT_NE(bandeau, nullptr);
    EXPECT_EQ(bandeau->Entite(), FServeur.get());
    EXPECT_EQ(menus.size(), 9u);
    EXPECT_EQ(FServeur->Abonnes().Nombre(), abonnes + 1);
    EXPECT_EQ(static_cast<bool>(assistance), avecService);
    if (avecService) {
      ASSERT_EQ(service->Demandes.size(), 1u);
      EXPECT_EQ(service->Demandes[0].Bandeau, BA_AdminServeurOVAvecBase);
      EXPECT_EQ(service->Demandes[0].Entite, FServeur.get());
      EXPECT_EQ(service->Demandes[0].Logo, u"AssistanceLogoOV");
      TSingletonDictionnaireExtensions::SupprimerExtension(IServiceAssistance::IID);
    }
    // About the base: offered by the banner, hidden while the server is out of reach.
    EXPECT_TRUE(gestion.Action_AProposDeLaBase.Update());
    EXPECT_FALSE(gestion.Action_AProposDeLaBase.Visible());
    // The banner leaves the entity's subscribers when it goes; its about command then does nothing.
    Liberer(controle);
    EXPECT_EQ(FServeur->Abonnes().Nombre(), abonnes);
    EXPECT_TRUE(gestion.Action_APropos.Execute());
    gestion.Action_AProposDeLaBase.Update();
  }
  if (serviceConsole) dictionnaire.AjouterExtension(IServiceAssistance::IID, serviceConsole);
}

// The banner of a planning linked to the controller with its base loaded, not in service, and
// AClients connected, as the main window shows it (a glyph less must be seen).
std::unique_ptr<TBitmap> CaptureBandeauOV(TBandeauOVEssai& ABandeau, TForm& AForme, StringView AClients) {
  DeclarerRessourcesDessin();
  AForme.SetBounds(0, 0, 784, 120);
  AForme.SetColor(clWhite);
  ABandeau.SetAlign(alClient);
  ABandeau.Clients = String(AClients);
  ABandeau.Lecture = LectureBandeauOV(5);
  ABandeau.ActualiserBoutonAction();
  // The entity itself stays out of reach here: its command is offered as in state 5.
  if (auto* action = dynamic_cast<TCustomAction*>(ABandeau.BtnAction->Action())) action->SetEnabled(true);
  AForme.Show();
  TraiterEvenements();
  std::unique_ptr<TBitmap> image = CaptureControle(AForme);
  AForme.Hide();
  return image;
}

// The server's system service stopped, seen from a console without the administrator's rights:
// both buttons carry the elevation shield.
TEST_F(BandeauServeurOV, TheShieldOnTheButtonsOfAStoppedServer) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  DeclarerRessourcesDessin();
  TBandeauOVEssai::AdministrateurSuivant = false;
  TBandeauOVEssai& bandeau = Bandeau();
  TBandeauOVEssai::AdministrateurSuivant = true;
  FForme.SetBounds(0, 0, 784, 120);
  FForme.SetColor(clWhite);
  bandeau.SetAlign(alClient);
  bandeau.Lecture = LectureBandeauOV(0);
  bandeau.ActualiserBoutonAction();
  // The entity itself is out of reach, not on this machine: its commands as a local one's.
  FServeur->ActionServiceWindows().SetCaption(FServeur->GetLibelleActionServiceWindows(1));
  bandeau.ActualiserBoutonAction();
  for (TKBButton* bouton : {bandeau.BtnAction, bandeau.BtnActnServiceWindows})
    if (auto* action = dynamic_cast<TCustomAction*>(bouton->Action())) action->SetEnabled(true);
  FForme.Show();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(FForme), "bandeau-serveur-bouclier"));
  FForme.Hide();
}

TEST_F(BandeauServeurOV, TheBannerAsShown) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  EXPECT_TRUE(ComparerAvecReference(*CaptureBandeauOV(Bandeau(), FForme, u"2 clients connectés"), "bandeau-serveur"));
}

TEST_F(BandeauServeurOV, AMissingGlyphFailsTheBannersComparison) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  EXPECT_FALSE(ComparerAvecReference(*CaptureBandeauOV(Bandeau(), FForme, u"2 clients connecté"), "bandeau-serveur"));
}

// ---- The console's own program administering the fake data server

// Where the console's main window shows the banner of a data server: the window, wider than the
// screen by its servers' list, is moved to the left by that much so that its right side shows
// (lock button and banner buttons); the banner then starts at that column and row.
constexpr char kGaucheFenetreDecalee[] = "-105";
constexpr int kGaucheBandeauEcran = 74;
constexpr int kHautBandeauEcran = 102;
// The banner's size in the reference, its left part that holds the state, base and clients lines,
// and the row of its separator line.
constexpr int kLargeurBandeau = 784;
constexpr int kHauteurBandeau = 120;
constexpr int kPartieGaucheBandeau = 560;
constexpr int kLigneSeparationBandeau = 83;

// The banner as the screen shows it, brought to the reference's 784 columns: its left part, then
// its right part (the buttons, anchored to its right edge, which is the screen's); the columns
// between are empty in both. The skin draws the separator in its own colour where the reference,
// made without skin, has the neutral one: the row must hold one colour all across the screen's
// banner, then takes the reference's. Nil when the separator is not one line.
std::unique_ptr<TBitmap> BandeauDeLEcran(const TBitmap& AEcran) {
  const int droite = AEcran.Width() - (kLargeurBandeau - kPartieGaucheBandeau);
  const uint8_t* separation = AEcran.ScanLine(kHautBandeauEcran + kLigneSeparationBandeau);
  for (int x = kGaucheBandeauEcran; x < AEcran.Width(); ++x)
    if (std::memcmp(separation + 4 * x, separation + 4 * kGaucheBandeauEcran, 3) != 0) return nullptr;
  auto bandeau = std::make_unique<TBitmap>();
  bandeau->SetPixelFormat(pf32bit);
  bandeau->SetSize(kLargeurBandeau, kHauteurBandeau);
  for (int y = 0; y < kHauteurBandeau; ++y) {
    const uint8_t* ligne = AEcran.ScanLine(kHautBandeauEcran + y);
    uint8_t* cible = bandeau->ScanLine(y);
    std::memcpy(cible, ligne + 4 * kGaucheBandeauEcran, 4 * kPartieGaucheBandeau);
    std::memcpy(cible + 4 * kPartieGaucheBandeau, ligne + 4 * droite, 4 * (kLargeurBandeau - kPartieGaucheBandeau));
  }
  const TColor neutre = JeuCouleursNeutre().CouleurMoyen;
  uint8_t* ligne = bandeau->ScanLine(kLigneSeparationBandeau);
  for (int x = 0; x < kLargeurBandeau; ++x) {
    ligne[4 * x] = static_cast<uint8_t>((neutre >> 16) & 0xFF);
    ligne[4 * x + 1] = static_cast<uint8_t>((neutre >> 8) & 0xFF);
    ligne[4 * x + 2] = static_cast<uint8_t>(neutre & 0xFF);
  }
  return bandeau;
}

// The console paints its banner on its window's grey (248 where the reference has white) and the
// button's shading follows that grey by up to 12 levels: a tolerance of 16, far below the contrast
// of a glyph, which a missing one still shows.
constexpr int kToleranceBandeauEcran = 16;

bool BandeauEcranCommeReference(TBitmap& AEcran, std::string_view AReference) {
  const std::unique_ptr<TBitmap> bandeau = BandeauDeLEcran(AEcran);
  return bandeau && ComparerAvecReference(*bandeau, AReference, kToleranceBandeauEcran);
}

// The screen's menu bar and the File menu opened under it, the main window at the screen's left.
std::unique_ptr<TBitmap> MenuFichierDeLEcran(const TBitmap& AEcran) {
  constexpr int kHaut = 59, kLargeur = 236, kHauteur = 270;
  auto menu = std::make_unique<TBitmap>();
  menu->SetPixelFormat(pf32bit);
  menu->SetSize(kLargeur, kHauteur);
  for (int y = 0; y < kHauteur; ++y) std::memcpy(menu->ScanLine(y), AEcran.ScanLine(kHaut + y), 4 * kLargeur);
  return menu;
}

// The peer's next line that starts with APrefixe, the others dropped ("" when none came in time).
std::string LignePairConsole(test::ProcessusExterne& APair, const std::string& APrefixe) {
  for (std::string ligne = APair.LireLigne(60000); !ligne.empty(); ligne = APair.LireLigne(60000))
    if (ligne.starts_with(APrefixe)) return ligne;
  return "";
}

// The console in remote administration with one saved server, the fake data server linked to the
// controller with its planning's base Lycee.orv loaded and two clients. Before the login, its
// banner merges the base commands into the File menu, which leave it for the remote-servers list;
// once the administrator has logged in through the lock, the banner reads as its reference; a
// click on its button puts the planning in service on the server, and the diode and label follow.
TEST(BandeauServeurOVConsoleSousXvfb, ItShowsTheServersStateAndPutsThePlanningInService) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  ASSERT_TRUE(test::CommandeDisponible("xdotool"));
  const test::EnvironnementConsoleEssai environnement;
  const int port = test::PortTcpLibre();
  ASSERT_GT(port, 0);
  test::ProcessusExterne serveur(
      test::ArgumentsServeurDonneesConsole(environnement.Dossier, port,
                                           {"--connexion-controleur", "2", "--publication", "1", "--clients", "2",
                                            "--fichier-base", "1", "--nom-base", "Lycee.orv"}));
  ASSERT_TRUE(serveur.Demarre());
  ASSERT_EQ(serveur.LireLigne(30000), "pret");
  ASSERT_TRUE(test::AttendrePortTcp(port, &serveur));
  test::EcrireServeursDistantsConsole(environnement.Dossier, {port});

  test::ProcessusExterne console({test::ProgrammeConsole()});
  ASSERT_TRUE(console.Demarre());
  // The server reached, its title names it.
  const std::string titreServeur = ".* / 127\\.0\\.0\\.1 - Serveur .*";
  const std::string fenetre = test::AttendreFenetreTitree(titreServeur, std::chrono::seconds(60));
  ASSERT_NE(fenetre, "");

  // The base commands in the File menu, with the window's own; gone with the remote-servers list.
  test::Taper({"windowmove", "--sync", fenetre, "0", "59"});
  ASSERT_TRUE(test::AttendreEcranStable([](TBitmap&) { return true; }, std::chrono::seconds(30)));
  const auto menuFichier = [](const char* AReference) {
    test::Taper({"mousemove", "--sync", "30", "68", "click", "1"});
    const std::unique_ptr<TBitmap> ecran = test::AttendreEcranStable(
        [AReference](TBitmap& AImage) {
          return static_cast<bool>(ComparerAvecReference(*MenuFichierDeLEcran(AImage), AReference));
        },
        std::chrono::seconds(30));
    EXPECT_TRUE(ecran && ComparerAvecReference(*MenuFichierDeLEcran(*ecran), AReference));
    test::Taper({"key", "Escape"});
  };
  menuFichier("console-menu-fichier-serveur");
  test::Taper({"mousemove", "--sync", "52", "160", "click", "1"});
  ASSERT_NE(test::AttendreFenetreTitree(".* - Administration à distance", std::chrono::seconds(30)), "");
  menuFichier("console-menu-fichier-distants");
  test::Taper({"mousemove", "--sync", "52", "300", "click", "1"});
  ASSERT_NE(test::AttendreFenetreTitree(titreServeur, std::chrono::seconds(30)), "");

  // The login through the lock button, typed in its prompt.
  test::Taper({"windowmove", "--sync", fenetre, kGaucheFenetreDecalee, "59"});
  test::Taper({"mousemove", "--sync", "1008", "89", "click", "1"});
  std::string invite;
  const auto debut = std::chrono::steady_clock::now();
  while (invite.empty() && std::chrono::steady_clock::now() - debut < std::chrono::seconds(30)) {
    for (const std::string& id : test::FenetresTitrees(titreServeur))
      if (id != fenetre) invite = id;
    if (invite.empty()) usleep(100000);
  }
  ASSERT_NE(invite, "");
  test::Taper({"windowfocus", "--sync", invite});
  test::Taper({"type", "--delay", "30", "Jean.Dupont"});
  test::Taper({"key", "Return"});
  test::Taper({"type", "--delay", "30", test::kMotDePasseControleurEssai});
  test::Taper({"key", "Return"});
  ASSERT_NE(LignePairConsole(serveur, "auth SeLoguer"), "");
  // Read once logged in: linked to the controller, the base loaded, not in service.
  ASSERT_NE(LignePairConsole(serveur, "publication GetTexteClientsConnectes"), "");
  const std::unique_ptr<TBitmap> aMettreEnService = test::AttendreEcranStable(
      [](TBitmap& AImage) { return BandeauEcranCommeReference(AImage, "bandeau-serveur"); }, std::chrono::seconds(60));
  ASSERT_TRUE(aMettreEnService);
  const std::unique_ptr<TBitmap> bandeau = BandeauDeLEcran(*aMettreEnService);
  ASSERT_TRUE(bandeau);
  EXPECT_TRUE(ComparerAvecReference(*bandeau, "bandeau-serveur", kToleranceBandeauEcran));

  // The banner's button: the server refuses first for the base's place, which the console tells;
  // closed, the console asks again without that check and the planning is in service.
  test::Taper({"mousemove", "--sync", "922", "121", "click", "1"});
  EXPECT_EQ(LignePairConsole(serveur, "publication MettreEnService"), "publication MettreEnService 11");
  const std::string information =
      test::AttendreFenetreTitree("Information - Administration Serveur Orvalis", std::chrono::seconds(30));
  ASSERT_NE(information, "");
  test::Taper({"windowfocus", "--sync", information});
  test::Taper({"key", "Return"});
  EXPECT_EQ(LignePairConsole(serveur, "publication MettreEnService"), "publication MettreEnService 01");
  const std::unique_ptr<TBitmap> enService = test::AttendreEcranStable(
      [](TBitmap& AImage) { return BandeauEcranCommeReference(AImage, "bandeau-serveur-en-service"); },
      std::chrono::seconds(60));
  ASSERT_TRUE(enService);
  const std::unique_ptr<TBitmap> bandeauEnService = BandeauDeLEcran(*enService);
  ASSERT_TRUE(bandeauEnService);
  EXPECT_TRUE(ComparerAvecReference(*bandeauEnService, "bandeau-serveur-en-service", kToleranceBandeauEcran));

  int code = -1;
  EXPECT_EQ(test::ArreterConsole(console, code), "");
  EXPECT_EQ(code, 0);
  kill(serveur.Pid(), SIGTERM);
  EXPECT_EQ(serveur.Arreter(), 0);
}

TEST(BandeauServeurOVConsole, UnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("BandeauServeurOVConsoleSousXvfb.*", 300000);
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv

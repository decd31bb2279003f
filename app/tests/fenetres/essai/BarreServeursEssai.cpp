/*
 * Provides the surroundings a server bar needs in a test: a registry of servers, queues of
 * deferred work, an image cache and a fake service manager, all in memory. A test creates the
 * harness, makes servers, initialises a bar with it, then changes a server's state and sends the
 * matching notification by a separate call. Requests from the bar are recorded instead of carried
 * out, and deferred work waits in its queue until the test runs it. The image cache is registered
 * globally, and the tab list is global too, so the destructor must undo both.
 */
#include "app/tests/fenetres/essai/BarreServeursEssai.h"

#include <map>

#include "administration/DeclarerClassesAdministration.h"
#include "administration/entites/MoteurAffichageAS.h"
#include "administration/serveurs/GestionServeursAdministres.h"
#include "administration/serveurs/tests/EssaiGestionServeurs.h"
#include "app/fenetres/ControleServeurAdministrable.h"
#include "comm/DeclarerClassesComm.h"
#include "comm/services/InvocateursMultiples.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/object/Attente.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/GestionnaireServices.h"
#include "shell/DeclarerClassesApplication.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/environnement/InformationApplication.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/KBPngImage.h"
#include "users/DeclarerClassesUtilisateurs.h"

namespace orv::test {

namespace {

// Every name gives a plain square: 12 pixels for a diode, else 48.
class TCacheImagesEssai : public TObjetInterfacable, public IGestionCacheImages {
  ORV_CLASSE(TCacheImagesEssai, TObjetInterfacable, IGestionCacheImages)
public:
  TCacheImagesEssai() : TObjetInterfacable(true) {}
  TKBPngImage* GetImage(StringView ANom) override {
    // A reference to the map's slot: a first request fills it and later ones return the same
    // image. The cache keeps ownership, and since map entries do not move, a pointer already given
    // out stays valid when other names are added.
    std::unique_ptr<TKBPngImage>& image = FImages[String(ANom)];
    if (!image) {
      // A name such as "DiodeVerte" gives a lime square of 12, and "IconeServeur" a blue one of
      // 48, so a test can tell them apart by size or colour.
      const bool diode = ANom.starts_with(u"Diode");
      const int cote = diode ? 12 : 48;
      TBitmap carre;
      carre.SetPixelFormat(pf24bit);
      carre.SetSize(cote, cote);
      carre.Canvas().Brush().SetColor(diode ? clLime : clBlue);
      carre.Canvas().FillRect(TRect{0, 0, cote, cote});
      image = std::make_unique<TKBPngImage>();
      image->Assign(carre);
    }
    return image.get();
  }
  String GetBaliseImg(StringView, const TRect&, StringView, StringView) override { return {}; }
  void AjouterTraitement(StringView, const Ref<ITraitementImage>&) override {}
  String GetCle(StringView ANom) override { return String(ANom); }
  void Purger() override {}

private:
  std::map<String, std::unique_ptr<TKBPngImage>> FImages;
};

// Never blocks: a wait returns at once without looking at its condition, so code that waits goes
// straight on in a test.
class TAttenteBarreEssai : public TObjetInterfacable, public IAttente {
  ORV_CLASSE(TAttenteBarreEssai, TObjetInterfacable, IAttente, IReveilThread)
public:
  TAttenteBarreEssai() : TObjetInterfacable(true) {}
  void Attendre(const Ref<IConditionFinDAttente>&, int64_t) override {}
  bool EstEnAttente() override { return false; }
  Ref<IInterface> DebutAttente() override { return nullptr; }
  void FinAttente(const Ref<IInterface>&) override {}
  void Reveiller() override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
};

// Keeps what is queued in the main-loop queue until the test runs it.
class TTraitementsBarreEssai : public TObjetInterfacable, public IGestionTraitementDiffere {
  ORV_CLASSE(TTraitementsBarreEssai, TObjetInterfacable, IGestionTraitementDiffere)
public:
  TTraitementsBarreEssai() : TObjetInterfacable(true) {}
  void EnregistrerMenu(TMenu&) override {}
  void EnregistrerElementMenu(TMenuItem&) override {}
  bool AjouterNotifyEvent(TNotifyEvent AEvenement, TComponent* ASender, bool ALibererSender,
                          bool ABouclePrincipale) override {
    // The event is wrapped as a deferred treatment and takes the same path as the others, so it
    // shows up in EnAttente. ASender is dereferenced and must not be null.
    return Ajouter(Ref<ITraitementDiffere>(
                       Creer<TTraitementDiffereNotifyEvent>(std::move(AEvenement), *ASender, ALibererSender).get()),
                   ABouclePrincipale);
  }
  bool ExecuterElementMenu(StringView, TComponent*, bool, bool) override { return false; }
  bool Ajouter(const Ref<ITraitementDiffere>& ATraitement, bool ABouclePrincipale) override {
    (ABouclePrincipale ? BouclePrincipale : Inactivite).push_back(ATraitement);
    return true;
  }
  // Answers true but keeps nothing, so a callback given here is neither listed nor run.
  bool AjouterCallback(TypeMethodeSansParametre, bool) override { return true; }
  // Looks at the main-loop queue alone; work kept in Inactivite does not count.
  bool ExisteTraitementsEnAttente() override { return !BouclePrincipale.empty(); }
  bool ExisteTraitement(StringView AIdentifiant) override {
    // Searches both queues, unlike ExisteTraitementsEnAttente, so a treatment is found whichever
    // loop it was meant for.
    for (const auto* file : {&BouclePrincipale, &Inactivite})
      for (const Ref<ITraitementDiffere>& traitement : *file)
        if (traitement->GetIdentifiant() == AIdentifiant) return true;
    return false;
  }
  // Drops the queued work without executing it.
  void Terminer() override {
    BouclePrincipale.clear();
    Inactivite.clear();
  }

  std::vector<Ref<ITraitementDiffere>> BouclePrincipale;
  std::vector<Ref<ITraitementDiffere>> Inactivite;
};

// Makes the frame of a test tab.
class TInstanciateurFrameEssai : public TObjetInterfacable, public IInstanciateurFrameAS {
  ORV_CLASSE(TInstanciateurFrameEssai, TObjetInterfacable, IInstanciateurFrameAS)
public:
  explicit TInstanciateurFrameEssai(TBarreServeursEssai::TypeFabriqueFrame AFabrique)
      : TObjetInterfacable(true), FFabrique(std::move(AFabrique)) {}
  TControl* CreerFrame(TComponent* AOwner) override { return FFabrique(AOwner); }

private:
  TBarreServeursEssai::TypeFabriqueFrame FFabrique;
};

// The tabs the next server is made with.
std::vector<std::pair<std::string, TBarreServeursEssai::TypeFabriqueFrame>> gOnglets;

// A server whose title, local flag and last error are set directly by the test, and whose tabs
// come from gOnglets.
class TServeurBarreEssai : public TServeurRegistreEssai {
public:
  using TServeurRegistreEssai::TServeurRegistreEssai;
  String GetTitre() override { return Titre; }
  // Reads gOnglets at the moment of the call, so the tabs must be defined before a server builds
  // its collection.
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
    auto collection = std::make_unique<TCollectionAffichage>(nullptr);
    for (const auto& [identifiant, fabrique] : gOnglets) {
      auto* onglet = collection->Creer<TOngletAS>(
          UTF8ToString(identifiant), this,
          fabrique ? Ref<IInstanciateurFrameAS>(Creer<TInstanciateurFrameEssai>(fabrique).get()) : nullptr);
      onglet->Libelle = UTF8ToString(identifiant);
      // The test program's three-state icon, where the test registered the tabs' pictures.
      onglet->SetIcone(u"OngletTroisEtats");
      // Only the first tab passes this test, so it becomes the current one.
      if (!collection->ObjetAffichageCourant()) collection->SetObjetAffichageCourant(onglet);
    }
    return collection;
  }
  void DefinirLocal(bool ALocal) { FLocal = ALocal; }
  void DefinirDerniereErreur(StringView AErreur) { FDerniereErreur = String(AErreur); }
  String Titre;
};

// Stands for the entity that creates servers. It has no tabs: its collection is null, and a caller
// must cope with that.
class TInstanciateurBarreEssai final : public TEntiteAdministrable {
public:
  TInstanciateurBarreEssai() : TEntiteAdministrable(nullptr, nullptr, u"IconeControleur", u"") {}
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override { return nullptr; }
  void SetVerrouille(bool) override {}
  uint8_t GetTypeEntite() override { return 1; }
  String GetTitre() override { return u"Contrôleur"; }
  bool EstAccessible() override { return true; }
  String GetMessageInaccessible() override { return {}; }
  bool Deverrouiller() override { return true; }
};

// Holds the servers and answers the bar's questions from its public fields. Commands are noted as
// text for the test to read, and neither starts nor removes a server.
class TRegistreBarreEssai : public TObjetInterfacable, public IGestionServeursAdministres {
  ORV_CLASSE(TRegistreBarreEssai, TObjetInterfacable, IGestionServeursAdministres)
public:
  TRegistreBarreEssai() : TObjetInterfacable(true) {}

  Ref<IInvocateurMultiple> GetInvocateurAbonnes() override { return Abonnes; }
  // The pointers are lent; the servers stay owned by Serveurs.
  std::vector<TGestionServeurAdministreSignale*> GetServeurs() override {
    std::vector<TGestionServeurAdministreSignale*> serveurs;
    for (const auto& serveur : Serveurs) serveurs.push_back(serveur.get());
    return serveurs;
  }
  // The lookups by identifier find nothing, even for a server present in Serveurs; only
  // GetServeurs shows them.
  bool ExisteServeur(StringView) override { return false; }
  TGestionServeurAdministreSignale* GetServeur(StringView) override { return nullptr; }
  void DemarrerGestionServeurs(std::unique_ptr<TEntiteAdministrable>) override {}
  void SupprimerServeur(TGestionServeurAdministre* AServeur, bool AConfirmer) override {
    // Removing "s1" with confirmation notes "s1 confirmé", without it "s1". The server itself
    // stays in Serveurs.
    Suppressions.push_back(UTF8Encode(AServeur->Identifiant()) + (AConfirmer ? " confirmé" : ""));
  }
  bool AjoutServeurPossible() override { return AjoutPossible; }
  void LancerServeurCompatible(StringView AGUID) override { Lancements.push_back(UTF8Encode(AGUID)); }
  String GetTitreMenuAjoutServeur() override { return TitreAjout; }
  String ChercherExecutableCompatible() override { return {}; }
  TypeEtatServeurAdministre GetEtatServeur(StringView) override { return ESA_EteintSansService; }
  TEntiteAdministrable* GetEntiteInstanciateurServeurs() override { return Instanciateur.get(); }
  void ArreterGestionServeurs() override {}

  IAbonneGestionServeursAdministres& Diffuseur() {
    // Kept in a member so that the reference returned outlives this call; a local Ref would let go
    // of the broadcaster on return.
    FDiffuseur = Interroger<IAbonneGestionServeursAdministres>(Abonnes->GetDiffuseur());
    return *FDiffuseur;
  }

  std::vector<std::unique_ptr<TServeurBarreEssai>> Serveurs;
  std::unique_ptr<TInstanciateurBarreEssai> Instanciateur;
  std::vector<std::string> Suppressions;
  bool AjoutPossible = false;
  String TitreAjout;
  std::vector<std::string> Lancements;
  Ref<IInvocateurMultiple> Abonnes{Interroger<IInvocateurMultiple>(TInvocateurMultiple::CreerPour(
      InfoServiceInvocable<IAbonneGestionServeursAdministres>(), geiAbandonner, nullptr))};

private:
  Ref<IAbonneGestionServeursAdministres> FDiffuseur;
};

// Listens beside the bar and writes down each change of the active server, so a test can check who
// was told what.
class TAbonneBarreEssai : public TObjetInterfacable, public IAbonneGestionServeursAdministres {
  ORV_CLASSE(TAbonneBarreEssai, TObjetInterfacable, IAbonneGestionServeursAdministres)
public:
  TAbonneBarreEssai() : TObjetInterfacable(true) {}
  void SurAjoutServeur(TGestionServeurAdministre*) override {}
  void SurSuppressionServeur(TGestionServeurAdministre*) override {}
  void SurChangementServeurActif(TEntiteAdministrable* AAncienne, TEntiteAdministrable* ANouvelle,
                                 bool ADeverrouiller) override {
    // A null entity is written "-" and one without identifier "instanciateur". Going from "s1" to
    // the creating entity with unlocking gives "s1>instanciateur!".
    auto nom = [](TEntiteAdministrable* AEntite) {
      if (!AEntite) return std::string("-");
      return AEntite->Identifiant().empty() ? std::string("instanciateur") : UTF8Encode(AEntite->Identifiant());
    };
    Changements.push_back(nom(AAncienne) + ">" + nom(ANouvelle) + (ADeverrouiller ? "!" : ""));
  }
  std::vector<std::string> Changements;
};

// Accepts only servers made by NouveauServeur; for another entity, such as the creating one, the
// cast throws std::bad_cast.
TServeurBarreEssai& Serveur(TEntiteAdministrable& AEntite) { return dynamic_cast<TServeurBarreEssai&>(AEntite); }

// Each server has its own subscribers, apart from those of the registry: what is sent here reaches
// only those who subscribed to this server.
Ref<IAbonneGestionServeurAdministre> AbonnesServeur(TEntiteAdministrable& AEntite) {
  return Interroger<IAbonneGestionServeurAdministre>(Serveur(AEntite).GetInvocateurAbonnes()->GetDiffuseur());
}

}  // namespace

// Members are destroyed in reverse order, so Services goes before Registre. The servers hold a
// pointer to Services, which is why the harness destructor frees them itself before this structure
// disappears.
struct TBarreServeursEssai::Etat {
  Ref<TCacheImagesEssai> Cache = Creer<TCacheImagesEssai>();
  Ref<TAttenteBarreEssai> Attente = Creer<TAttenteBarreEssai>();
  Ref<TTraitementsBarreEssai> Traitements = Creer<TTraitementsBarreEssai>();
  Ref<TRegistreBarreEssai> Registre = Creer<TRegistreBarreEssai>();
  Ref<TAbonneBarreEssai> Abonne = Creer<TAbonneBarreEssai>();
  Ref<IInformationApplication> Console =
      Creer<TInformationApplication>(true, u"ORVALIS", PKB_VARDEX, GAI_AdminServeurDonnees, TypeVersion{2026, 1, 0, 5},
                                     1, TypePaysDistribution::FRANCE, 0);
  TGestionnaireServicesFactice Services;
};

TBarreServeursEssai::TBarreServeursEssai() {
  // Declaring again changes nothing when a test before declared already.
  DeclarerClassesFondation();
  DeclarerClassesSysteme();
  DeclarerClassesComm();
  DeclarerClassesApplication();
  DeclarerClassesBaseDonnees();
  DeclarerClassesUtilisateurs();
  DeclarerClassesAdministration();
  DeclarerRessourcesDessin();
  F = std::make_unique<Etat>();
  // The dictionary is shared by the whole program, so a cache registered earlier is taken out
  // before this one goes in.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  TSingletonDictionnaireExtensions::AjouterExtensions({IGestionCacheImages::IID},
                                                      Ref<IInterface>(F->Cache->CommeIInterface()));
  // The recorder subscribes before a bar can be initialised with this registry, so it misses no
  // change of active server.
  F->Registre->Abonnes->Ajouter(Ref<IInterface>(F->Abonne->CommeIInterface()), false);
  F->Registre->Instanciateur = std::make_unique<TInstanciateurBarreEssai>();
  // make_unique runs the C++ constructor only, so this second stage must be called by hand once
  // the object is complete.
  F->Registre->Instanciateur->AfterConstruction();
}

// Hands out the same object the harness keeps, so what a bar asks of it appears in the records
// read by the test.
Ref<IGestionServeursAdministres> TBarreServeursEssai::Registre() {
  return Ref<IGestionServeursAdministres>(F->Registre.get());
}

Ref<IGestionTraitementDiffere> TBarreServeursEssai::Traitements() {
  return Ref<IGestionTraitementDiffere>(F->Traitements.get());
}

Ref<IAttente> TBarreServeursEssai::Attente() { return Ref<IAttente>(F->Attente.get()); }

Ref<IInformationApplication> TBarreServeursEssai::Console() { return F->Console; }

// For tests of a console without a creating entity. Instanciateur() must not be called afterwards.
void TBarreServeursEssai::SansInstanciateur() { LibererEntite(F->Registre->Instanciateur); }

// The list replaces the previous one and applies to collections built from now on; a collection
// already built keeps its tabs.
void TBarreServeursEssai::DefinirOnglets(std::vector<std::pair<std::string, TypeFabriqueFrame>> AOnglets) {
  gOnglets = std::move(AOnglets);
}

// Gives the class names of the queued treatments in queue order, without running or removing them.
std::vector<std::string> TBarreServeursEssai::EnAttente(bool ABouclePrincipale) {
  std::vector<std::string> noms;
  for (const Ref<ITraitementDiffere>& traitement :
       ABouclePrincipale ? F->Traitements->BouclePrincipale : F->Traitements->Inactivite) {
    // The cast goes across from the interface to the object behind it, which must therefore derive
    // from TObject to have a class name.
    ITraitementDiffere& t = *traitement;
    noms.push_back(UTF8Encode(dynamic_cast<TObject&>(t).ClassName()));
  }
  return noms;
}

int TBarreServeursEssai::ExecuterPrets(bool ABouclePrincipale) {
  std::vector<Ref<ITraitementDiffere>>& file =
      ABouclePrincipale ? F->Traitements->BouclePrincipale : F->Traitements->Inactivite;
  // The queue is emptied before anything runs: a treatment may queue others while it executes, and
  // they must neither disturb this loop nor run in the same pass.
  std::vector<Ref<ITraitementDiffere>> traitements = std::move(file);
  // A moved-from vector has no guaranteed content, so it is cleared explicitly before being filled
  // again.
  file.clear();
  int executes = 0;
  for (const Ref<ITraitementDiffere>& traitement : traitements) {
    const TypeEtatTraitementDiffere etat = traitement->GetEtatExecution(false);
    if (etat == ETD_EnAttente) {
      // A treatment not ready yet goes back in the queue for a later pass; one in neither state is
      // dropped. With one waiting, one ready and one of another state, the result is 1 and one
      // treatment remains.
      file.push_back(traitement);
    } else if (etat == ETD_AExecuter) {
      traitement->Executer();
      ++executes;
    }
  }
  return executes;
}

// Servers and the creating entity are freed first, while the queues, the registry and the service
// manager they were given still exist. The queued work is then dropped unexecuted, and the image
// cache leaves the shared dictionary so that the next harness or test does not find it.
TBarreServeursEssai::~TBarreServeursEssai() {
  gOnglets.clear();
  for (auto& serveur : F->Registre->Serveurs) LibererEntite(serveur);
  LibererEntite(F->Registre->Instanciateur);
  F->Traitements->Terminer();
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
}

// The reference returned stays valid when more servers are added, since the vector moves only the
// owning pointers. The server is put in the registry silently: a bar already initialised learns of
// it through Ajout.
TEntiteAdministrable& TBarreServeursEssai::NouveauServeur(const char* AIdentifiant, const char* ATitre, bool AEnService,
                                                          bool ALocal, bool AUniteInstallee) {
  const String identifiant = UTF8ToString(AIdentifiant);
  auto serveur = CreerPossede<TServeurBarreEssai>(
      nullptr, 0, identifiant, nullptr, Ref<IGestionTraitementDiffere>(F->Traitements.get()), F->Console, nullptr,
      false, u"IconeServeur", u"IconeServeur64", GAI_ServeurDonnees, Ref<IAttente>(F->Attente.get()),
      DescriptionApplicationConsole(*F->Console), nullptr, &F->Services);
  serveur->SetIdentifiant(identifiant);
  serveur->Titre = UTF8ToString(ATitre);
  // Out of service still means that a service exists; the state without a service is the one the
  // registry's GetEtatServeur answers.
  serveur->FEtatEssai = AEnService ? ESA_EnService : ESA_EteintAvecService;
  serveur->DefinirLocal(ALocal);
  serveur->SetIdentifiantServiceWindows(u"orv-" + identifiant);
  // The unit bears the name just given to the server, "orv-s1" for "s1". Without AUniteInstallee
  // the fake service manager is told of no such unit.
  if (AUniteInstallee) F->Services.Unite(u"orv-" + identifiant).Proprietes.ActiveState = u"inactive";
  F->Registre->Serveurs.push_back(std::move(serveur));
  return *F->Registre->Serveurs.back();
}

// Changes the state without telling anyone; the test calls Signalement to let the bar know.
void TBarreServeursEssai::DefinirEnService(TEntiteAdministrable& AServeur, bool AEnService) {
  Serveur(AServeur).FEtatEssai = AEnService ? ESA_EnService : ESA_EteintAvecService;
}

// As with the state, the subscribers hear of the new title only when ModificationLibelles is
// called.
void TBarreServeursEssai::DefinirTitre(TEntiteAdministrable& AServeur, const char* ATitre) {
  Serveur(AServeur).Titre = UTF8ToString(ATitre);
}

void TBarreServeursEssai::DefinirDerniereErreur(TEntiteAdministrable& AServeur, const char* AErreur) {
  Serveur(AServeur).DefinirDerniereErreur(UTF8ToString(AErreur));
}

TEntiteAdministrable& TBarreServeursEssai::Instanciateur() { return *F->Registre->Instanciateur; }

void TBarreServeursEssai::Initialiser(TBarreServeursAdministrables& ABarre, bool AOcculterModificationLibelles) {
  // Gives the bar the harness's own registry and queue, so its requests and deferred work can be
  // inspected afterwards.
  ABarre.Initialiser(JeuxCouleurs()[0], clYellow, Ref<IGestionServeursAdministres>(F->Registre.get()),
                     Ref<IGestionTraitementDiffere>(F->Traitements.get()), AOcculterModificationLibelles, 40);
}

// Only sends the notification; the server must have been put in the registry by NouveauServeur.
void TBarreServeursEssai::Ajout(TEntiteAdministrable& AServeur) {
  F->Registre->Diffuseur().SurAjoutServeur(&Serveur(AServeur));
}

// The server stays in the registry and alive, so a bar can still read it while handling the
// notification.
void TBarreServeursEssai::Suppression(TEntiteAdministrable& AServeur) {
  F->Registre->Diffuseur().SurSuppressionServeur(&Serveur(AServeur));
}

// Either entity may be null for the recorder, which writes "-". Unlocking is not requested, so
// these entries carry no "!".
void TBarreServeursEssai::Bascule(TEntiteAdministrable* AAncienne, TEntiteAdministrable* ANouvelle) {
  F->Registre->Diffuseur().SurChangementServeurActif(AAncienne, ANouvelle, false);
}

void TBarreServeursEssai::Signalement(TEntiteAdministrable& AServeur) {
  AbonnesServeur(AServeur)->SurSignalement(&Serveur(AServeur));
}

void TBarreServeursEssai::ModificationLibelles(TEntiteAdministrable& AServeur) {
  AbonnesServeur(AServeur)->SurModificationLibelles(&Serveur(AServeur));
}

// Returned by a modifiable reference, so a test can clear the list between two steps.
std::vector<std::string>& TBarreServeursEssai::Changements() { return F->Abonne->Changements; }

// Takes the whole main-loop queue and runs what is ready. Unlike ExecuterPrets it puts nothing
// back, and it returns the number taken, not the number run: three queued with one ready gives 3
// and leaves the queue empty, unless that one queued more.
int TBarreServeursEssai::ExecuterTraitements() {
  std::vector<Ref<ITraitementDiffere>> traitements = std::move(F->Traitements->BouclePrincipale);
  F->Traitements->BouclePrincipale.clear();
  for (const Ref<ITraitementDiffere>& traitement : traitements)
    if (traitement->GetEtatExecution(false) == ETD_AExecuter) traitement->Executer();
  return static_cast<int>(traitements.size());
}

const std::vector<std::string>& TBarreServeursEssai::Suppressions() const { return F->Registre->Suppressions; }

// Sets what the registry will answer at the next question; no notification is sent to a bar.
void TBarreServeursEssai::DefinirAjoutServeur(bool APossible, const char* ATitre) {
  F->Registre->AjoutPossible = APossible;
  F->Registre->TitreAjout = UTF8ToString(ATitre);
}

const std::vector<std::string>& TBarreServeursEssai::Lancements() const { return F->Registre->Lancements; }

int TBarreServeursEssai::SaisiesLibelles(TEntiteAdministrable& AServeur) { return Serveur(AServeur).FSaisiesLibelles; }

}  // namespace orv::test

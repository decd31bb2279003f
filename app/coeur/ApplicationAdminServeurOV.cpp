/*
 * Puts the product's choices on top of the console that the base class builds. Initialisation lets
 * the base run first, then checks the product's serialised classes, sets up the graphical part and
 * registers the UDP search parameters; finalisation takes these out before the base removes its
 * own services. The personalisation fills the display settings and looks for a maker of
 * data-server entities by class name, falling back on one that refuses. The steps find each
 * other's services through the extension dictionary.
 */
#include "app/coeur/ApplicationAdminServeurOV.h"

#include "administration/controleur/ClientControleurServeurOV.h"
#include "administration/entites/VerrouillageAdministrationAuthentification.h"
#include "administration/serveurs/ListeServeursAdministresADistance.h"
#include "app/coeur/Chaines_Coeur.h"
#include "comm/channels/AdresseSocket.h"
#include "comm/discovery/ParametresRechercheUDP.h"
#include "foundation/object/MetaInfo.h"

namespace orv {

namespace {

// The remote-servers list's pictures: in the server bar and in the banner.
constexpr char16_t kIconeListeServeursADistance[] = u"IconeAjouterServeur";
constexpr char16_t kIconeListeServeursADistance64[] = u"IconeServeur64";

// Stands for the product's maker of data-server entities while this program has none: a data
// server the console is asked to show is refused with a message, and the console goes on.
class TInstanciateurServeursIndisponibles : public TObjetInterfacable, public IInstanciateurGestionServeurAdministre {
  ORV_CLASSE(TInstanciateurServeursIndisponibles, TObjetInterfacable, IInstanciateurGestionServeurAdministre)
public:
  TInstanciateurServeursIndisponibles() : TObjetInterfacable(true) {}
  std::unique_ptr<TGestionServeurAdministreSignale> CreerGestionServeur(
      const Ref<IFabriqueConnecteursServicesCommunication>&, StringView) override {
    throw Exception(String(RS_ServeursDonneesNonGeres));
  }
};

// Converts a size given for 96 pixels per inch to the screen's density, rounding the positive
// sizes used here to the nearest. Adding 48, half of 96, does the rounding: 1110 at 120 gives
// (133200 + 48) / 96 = 1388, where plain division would give 1387. The product is taken in 64 bits
// so that it cannot overflow before the division.
int32_t Echelonner(int32_t AValeur, int32_t APixelsParPouce) {
  return static_cast<int32_t>((static_cast<int64_t>(AValeur) * APixelsParPouce + 48) / 96);
}

}  // namespace

const std::vector<StringView>& ClassesSerialisablesProduit() {
  static const std::vector<StringView> kClasses = {
      u"TSerialisateurArticle", u"TSerialisateurNumeroArticle", u"TSerialisateurNumeroEtGenreArticle",
      u"TGestionDonneesAnnexesNetBase", u"EErreurArretMiseEnServiceClientsConnectesServeurOV"};
  return kClasses;
}

// The class name is copied into a String, because the view given here does not own its text and
// the name is read later, when the maker is created.
TApplicationAdminServeurOV::TApplicationAdminServeurOV(const Ref<IInformationApplication>& AInformationApplication,
                                                       const Ref<IContexteExecution>& AContexteExecution,
                                                       std::vector<uint16_t> APortInterdits,
                                                       std::unique_ptr<IPartieGraphiqueConsole> APartieGraphique,
                                                       TBoucleMessages* ABoucle, StringView AClasseInstanciateur)
    : TApplicationAdminServeur(AInformationApplication, AContexteExecution, std::move(APortInterdits),
                               std::move(APartieGraphique), ABoucle),
      FClasseInstanciateur(AClasseInstanciateur) {}

void TApplicationAdminServeurOV::Initialiser() {
  // The base goes first: it registers the services looked up below and creates the file returned
  // by FichierApplication.
  TApplicationAdminServeur::Initialiser();
  Ref<IInformationApplication> information;
  GetExtension(information, false);

  // A missing class raises here, at start-up and before the search parameters are registered,
  // instead of surfacing later when serialised data is read.
  VerifierClassesInstanciables(ClassesSerialisablesProduit());
  PartieGraphique().DefinirRacinePlacementsFenetres(*information);
  PartieGraphique().DefinirJeuCouleursCourant(kJeuCouleurIdentiteOV);

  TypeParametresRechercheUDP udp;
  udp.Port = kPortRechercheUDPParDefaut;
  udp.AdresseGroupe = AdresseSocketDeTexte(kFamilleIPv4, kGroupeRechercheUDPParDefaut);
  AjouterExtension(IParametresRechercheUDP::IID,
                   Ref<IInterface>(static_cast<IParametresRechercheUDP*>(
                       Creer<TParametresRechercheUDP>(true, FichierApplication(), udp).get())));
}

void TApplicationAdminServeurOV::Finaliser() {
  // Registered last, so removed first, while the services of the base are still there.
  Retirer(IParametresRechercheUDP::IID);
  TApplicationAdminServeur::Finaliser();
}

Ref<IInstanciateurGestionServeurAdministre> TApplicationAdminServeurOV::CreerInstanciateurServeurs(
    const TypeParametresInstanciateurServeurs& AParametres) {
  Ref<IInterface> objet;
  {
    // The lock covers both the look-up and the creation, so the class entry cannot be used outside
    // it; it is released before the new object is queried and given its services.
    TVerrouMetaInfo verrou;
    if (const Ref<IInstanciateur> instanciateur =
            Interroger<IInstanciateur>(TSingletonMetaInfo::GetMetaInfoParNom(FClasseInstanciateur)))
      objet = instanciateur->InstancierInterface();
  }
  // Only a maker of entities that takes the console's services is accepted under that name.
  const Ref<IInstanciateurGestionServeurAdministre> resultat =
      Interroger<IInstanciateurGestionServeurAdministre>(objet);
  // One object has to offer both interfaces. If either is absent the result is null and
  // PersonnaliserProduit takes the refusing maker; otherwise the services are handed over before
  // the maker is returned, so no caller receives one without them.
  const Ref<IParametrageInstanciateurServeurs> parametrage = Interroger<IParametrageInstanciateurServeurs>(objet);
  if (!resultat || !parametrage) return nullptr;
  parametrage->Parametrer(AParametres);
  return resultat;
}

void TApplicationAdminServeurOV::PersonnaliserProduit(
    const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente, bool,
    const Ref<IRefJsonObject>& ADescription, TypePersonnalisationAffichage& AAffichage,
    TypePersonnalisationInstanciationServeursAdministres& AInstanciation) {
  AAffichage.NomImageProduit = u"IconeLogoOV";
  AAffichage.NomImageVerrouillage = u"AccueilOVServeur";
  AAffichage.LogoEnteteFicheAssistance = u"AssistanceLogoOV";
  AAffichage.StrechImageVerrouillage = false;
  AAffichage.NomImageBoutonDemarrer.clear();
  AAffichage.IdentifiantMFicheDemarrer.clear();
  AAffichage.JeuxCouleursAffichage = kJeuCouleurIdentiteOV;
  AAffichage.CouleurFond = PartieGraphique().CouleurFondTheme();
  AAffichage.MessageConfirmationAjoutServeur = String(RS_ConfirmationAjoutServeurOV);
  AAffichage.MessageConfirmationSuppressionServeurSansSWin = String(RS_ConfirmationSuppressionServeurSansSWinOV);
  AAffichage.MessageConfirmationSuppressionServeurAvecSWin = String(RS_ConfirmationSuppressionServeurAvecSWinOV);
  // The minimum size is stated for 96 pixels per inch and follows the screen: at 144, the 1110 by
  // 800 minimum becomes 1665 by 1200.
  const int32_t ppp = PartieGraphique().PixelsParPouce();
  AAffichage.MinHeight = Echelonner(kMinHeightOV, ppp);
  AAffichage.MinWidth = Echelonner(kMinWidthOV, ppp);
  AAffichage.OcculterModificationLibelles = true;

  TypeParametresInstanciateurServeurs parametres;
  parametres.SessionsHttp = ASessionsHttp;
  parametres.Attente = AAttente;
  parametres.Description = ADescription;
  parametres.GestionTraitementDiffere = DictionnaireExtensions().Get<IGestionTraitementDiffere>(false);
  GetExtension(parametres.InformationApplication, false);
  GetExtension(parametres.GestionGlobaleEvenements, false);
  // Asked for with true, unlike the other services: the console creates the update client in
  // remote administration only, so this field may stay null and the maker has to accept that.
  parametres.ClientSvcMajSecondaire = DictionnaireExtensions().Get<IClientSvcMajSecondaire>(true);
  AInstanciation.Instanciateur = CreerInstanciateurServeurs(parametres);
  // A maker is put here in every case, so the console can start without the product's class and
  // fails only when a data server has to be created.
  if (!AInstanciation.Instanciateur)
    AInstanciation.Instanciateur =
        Ref<IInstanciateurGestionServeurAdministre>(Creer<TInstanciateurServeursIndisponibles>().get());
  AInstanciation.InstanciateurFrameBandeau =
      PartieGraphique().CreerInstanciateurFrameBandeauServeurOV(ASessionsHttp, AAttente);
  AInstanciation.NombreMaximumServeurs = 0;
}

TypePersonnalisationInstanciateurServeurs TApplicationAdminServeurOV::InstancierPremiereEntite(
    const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente, bool AModeADistance,
    const Ref<IRefJsonObject>& ADescription) {
  Ref<IVerrouillageAdministrationAuthentification> verrouillage;
  GetExtension(verrouillage, false);
  const auto traitements = DictionnaireExtensions().Get<IGestionTraitementDiffere>(false);
  Ref<IInformationApplication> information;
  GetExtension(information, false);
  // Remote administration returns here; the event manager and the registry of administered servers
  // are looked up below for the local mode only.
  if (AModeADistance)
    return PartieGraphique().CreerEntiteListeServeursADistance(
        verrouillage, traitements, DictionnaireExtensions().Get<IListeServeursAdministresADistance>(false), AAttente,
        information, RS_GestionServeurDistants, kIconeListeServeursADistance, kIconeListeServeursADistance64,
        kValeurListeServeursADistance);

  Ref<IGestionGlobaleEvenements> evenements;
  GetExtension(evenements, false);
  Ref<IGestionServeursAdministres> gestionServeurs;
  GetExtension(gestionServeurs, false);
  TypePersonnalisationInstanciateurServeurs resultat;
  resultat.EntiteInstanciateurServeurs = CreerPossede<TGestionServeurAdministreClientControleurServeurOV>(
      FichierApplication(), verrouillage, traitements, information, evenements,
      gestionServeurs->ChercherExecutableCompatible(), ASessionsHttp, AAttente, ADescription,
      DictionnaireExtensions().Get<IGestionMessagesEvenementsReseau>(false));
  resultat.InstanciateurFrameBandeau =
      PartieGraphique().CreerInstanciateurFrameBandeauClientControleur(ASessionsHttp, AAttente);
  return resultat;
}

}  // namespace orv

/*
 * Carries out a service request and turns its outcome into messages, and prepares two other things
 * the configuration needs: a certificate fit for a host and a folder with its rights. A request
 * goes from ExecuterActionServiceWindows to the service manager; starts and stops pass through a
 * lookup by identifier, then through the state change that picks the reason of a failure. Messages
 * leave through the callback the caller supplies, so the same code serves an immediate display or
 * a deferred one. The certificate and folder checks report by exception instead.
 */
#include "screens/parametres/ActionsConfigAdminWindows.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Processus.h"
#include "platform/win/Ressources.h"
#include "platform/win/Systeme.h"
#include "screens/parametres/Chaines_ConfigAdminWindows.h"
#include "system/crypto/VerificationCertificatServeur.h"
#include "system/environnement/DossiersApplication.h"
#include "system/http/UrlDecomposee.h"
#include "system/windows/DroitsWindows.h"

namespace orv {

namespace {

// The exit codes a server gives when it refuses to start.
constexpr int32_t kSortieMiseAJourEnCours = 1000;
constexpr int32_t kSortieMaximumInstances = 1001;
constexpr int32_t kSortieMemeLigneDeCommande = 1002;

// Case-sensitive. A text shorter than the prefix is no error: substr stops at its end and the
// comparison fails.
bool CommencePar(StringView ATexte, StringView APrefixe) { return ATexte.substr(0, APrefixe.size()) == APrefixe; }

bool EstEnAttente(uint32_t AEtat) {
  return AEtat == kEtatServiceNTDemarrageEnCours || AEtat == kEtatServiceNTArretEnCours ||
         AEtat == kEtatServiceNTRedemarrageEnCours || AEtat == kEtatServiceNTVaEtreSuspendu;
}

}  // namespace

// Has the signature of TypeSignalementConfigAdminWindows, so it can be passed directly as the
// ASignaler of the functions below.
void SignalerMessageImmediat(StringView ATexte, uint8_t AGenre) {
  AfficherMessageSimple(true, ATexte, u"", AGenre, BM_OK, nullptr, false, true, EM_ParDefaut, false);
}

// Returns true without any message when the state is reached; each false return has signalled
// exactly one message first.
bool ChangerEtatServiceAvecMessages(IGestionnaireServices& AGestionnaire, const TypeInfosServiceNT& AService,
                                    uint32_t AEtatDemande, const Ref<IAttente>& AAttente,
                                    const TypeSignalementConfigAdminWindows& ASignaler) {
  // Filled by the state change below and read only when it returns false, to choose the message.
  uint32_t etatObtenu = kEtatServiceNTInconnu;
  int32_t sortie = 0;
  try {
    if (TServiceControlManager::ChangerEtatServiceNT(AGestionnaire, AService.Ident, AEtatDemande, AAttente, etatObtenu,
                                                     sortie))
      return true;
  } catch (const Exception& e) {
    // The one failure that carries a system text, so it is added on a second line under the
    // general sentence.
    ASignaler(Format(LoadResString(RS_OperationServiceImpossible_S), {AService.Titre}) + u"\r\n" + e.Message(),
              GM_Erreur);
    return false;
  }
  // The general sentence stands unless a case below is more precise. A pending state is tested
  // first and wins over the exit code: a start still pending with code 1001 is told as slow, not
  // as too many instances. The exit codes count only for a start, since they are a server's
  // reasons for refusing to run.
  StringView modele = RS_OperationServiceImpossible_S;
  if (EstEnAttente(etatObtenu))
    modele = RS_OperationServiceTarde_S;
  else if (AEtatDemande == kEtatServiceNTDemarre && sortie == kSortieMiseAJourEnCours)
    modele = RS_ServiceEnMiseAJour_S;
  else if (AEtatDemande == kEtatServiceNTDemarre && sortie == kSortieMaximumInstances)
    modele = RS_MaximumInstancesAtteint;
  else if (AEtatDemande == kEtatServiceNTDemarre && sortie == kSortieMemeLigneDeCommande)
    modele = RS_MemeLigneDeCommande;
  ASignaler(Format(LoadResString(modele), {AService.Titre}), GM_Erreur);
  return false;
}

namespace {

// A start or a stop of a service known by its identifier; its messages are always signalled.
bool ChangerEtatParIdentifiant(IGestionnaireServices& AGestionnaire, const String& AIdentifiant, uint32_t AEtat,
                               const Ref<IAttente>& AAttente, const TypeSignalementConfigAdminWindows& ASignaler) {
  // The request holds only an identifier, while the state change also needs the title for its
  // messages, so the service's record is read first.
  TypeInfosServiceNT infos;
  if (!TServiceControlManager::GetInfosServiceNT(AGestionnaire, AIdentifiant, infos, false)) return false;
  return ChangerEtatServiceAvecMessages(AGestionnaire, infos, AEtat, AAttente, ASignaler);
}

}  // namespace

bool ExecuterActionServiceWindows(IGestionnaireServices& AGestionnaire, const TypeParamConfigAdminWindows& AParam,
                                  const Ref<IAttente>& AAttente, const TypeSignalementConfigAdminWindows& ASignaler) {
  const TypeParamGestionServiceWindows& service = AParam.ServiceWindows;
  bool resultat = false;
  String succes;
  switch (service.Action) {
    // Leaves before the messages at the end: having nothing to do is a success, and it is silent.
    case GASW_Aucune: return true;
    case GASW_Creation:
    case GASW_CreationDemarrage: {
      TypeInstallationServiceNT installation;
      installation.Identifiant = service.Identifiant;
      installation.Titre = service.Titre;
      installation.Description = service.Description;
      installation.Executable = service.Executable;
      installation.ParametresLigneDeCommande = service.LigneDeCommande;
      installation.Dependances = service.Dependances;
      // The screen lists and manages only the maker's services.
      installation.AjouterPrefixe = !CommencePar(service.Titre, RS_PrefixeServicesKerbel);
      resultat = TServiceControlManager::InstallerServiceNT(AGestionnaire, installation);
      // The start is tried only on an installed service, and its result replaces that of the
      // installation. A service installed but not started therefore counts as a failure and its
      // installation text is not shown.
      if (resultat && service.Action == GASW_CreationDemarrage)
        resultat =
            ChangerEtatParIdentifiant(AGestionnaire, service.Identifiant, kEtatServiceNTDemarre, AAttente, ASignaler);
      // Prepared whatever the result; the end of the function uses it only on success.
      succes = Format(LoadResString(RS_ServiceWindowsInstalle), {service.NomApplication});
      break;
    }
    case GASW_Suppression:
      resultat = TServiceControlManager::DesinstallerServiceNT(AGestionnaire, service.Identifiant);
      succes = Format(LoadResString(RS_ServiceWindowsDesinstalle), {service.NomApplication});
      break;
    case GASW_SuppressionServicesWindowsKerbel:
      // The success text is written by the call itself and may stay empty, in which case nothing
      // is announced.
      TServiceControlManager::DesinstallerServicesKerbel(AGestionnaire, service.CritereTitre, succes);
      resultat = true;
      break;
    // A start or a stop leaves the success text empty, so its success is announced by no message.
    case GASW_Demarrage:
      resultat =
          ChangerEtatParIdentifiant(AGestionnaire, service.Identifiant, kEtatServiceNTDemarre, AAttente, ASignaler);
      break;
    case GASW_Arret:
      resultat =
          ChangerEtatParIdentifiant(AGestionnaire, service.Identifiant, kEtatServiceNTArrete, AAttente, ASignaler);
      break;
  }
  // The silent flag holds back only these closing messages. In the other mode a failed start can
  // give two: its precise reason from the state change, then the general advice to try again.
  if (!AParam.ModeSilencieux) {
    if (!resultat)
      ASignaler(LoadResString(RS_RenouvelerOperationPlusTard), GM_Erreur);
    else if (!succes.empty() && !AParam.SansMessageReussite)
      ASignaler(succes, GM_Erreur);
  }
  return resultat;
}

bool CertificatNommeHote(ICertificat& ACertificat, StringView AHote) {
  // Both sides are lowered, because DNS names are compared without regard to case.
  const String hote = MinusculesInvariant(AHote);
  // An empty host matches no certificate; the caller skips this function when a binding has no
  // host name.
  if (hote.empty()) return false;
  for (const String& nom : ACertificat.NomsDns()) {
    const String dns = MinusculesInvariant(nom);
    if (dns == hote) return true;
    // "*.exemple.fr" names "www.exemple.fr", not "exemple.fr" nor "a.b.exemple.fr".
    if (dns.size() > 2 && dns.substr(0, 2) == u"*.") {
      const size_t point = hote.find(u'.');
      if (point != String::npos && point > 0 && hote.substr(point) == dns.substr(1)) return true;
    }
  }
  return false;
}

// The general check comes first, so a certificate unfit for a server is reported as such before
// its names are looked at. An empty host means a binding without a host name, for which there is
// no name to compare.
void VerifierCertificatLiaison(const Ref<ICertificat>& ACertificat, StringView AHote, bool AAdministrateur) {
  VerifierCertificatServeur(ACertificat, AAdministrateur);
  if (!AHote.empty() && !CertificatNommeHote(*ACertificat, AHote))
    throw Exception(Format(LoadResString(RS_CertificatPasPourHote_S), {AHote}));
}

void PreparerDossierConfig(StringView ADossier) {
  CreerDossierApplication(ADossier);
  // The rights call needs the folder to exist, hence the order. It reports by an error number, 0
  // for success, which is turned into an exception here so that a caller cannot overlook it.
  const int erreur = DonnerControleTotalAuxUtilisateurs(ADossier, true);
  if (erreur != 0)
    throw Exception(Format(LoadResString(RS_EchecDroitsDossier_SDS), {ADossier, erreur, MessageErreurSysteme(erreur)}));
}

}  // namespace orv

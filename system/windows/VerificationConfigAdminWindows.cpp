/*
 * Checks a configuration request against the allowed folders and the service manager's own
 * description of each service, before anything is carried out. The service part is checked first,
 * according to its action, then the configuration folder and the URL prefix whatever the action.
 * The first refusal raises and ends the check, so returning normally means that no test refused
 * the request.
 */
#include "system/windows/VerificationConfigAdminWindows.h"

#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Processus.h"
#include "platform/win/Ressources.h"
#include "platform/win/Systeme.h"
#include "system/http/UrlDecomposee.h"
#include "system/windows/ServicesNT.h"

namespace orv {

namespace {

bool CommencePar(StringView ATexte, StringView APrefixe) { return ATexte.substr(0, APrefixe.size()) == APrefixe; }

// The size test leaves "/" as it is instead of emptying it.
String SansSeparateurFinal(StringView AChemin) {
  String chemin(AChemin);
  while (chemin.size() > 1 && chemin.back() == u'/') chemin.pop_back();
  return chemin;
}

// Strictly below ARacine (the root itself is not a configuration folder).
bool EstSousDossier(StringView AChemin, StringView ARacine) {
  // The "/" added to the root stops sibling folders from matching: with "/opt/kerbel/",
  // "/opt/kerbel/bin/srv" passes while "/opt/kerbel" and "/opt/kerbel2/srv" do not. The comparison
  // is on text and follows no link, hence the separate CheminSansLienSymbolique test in the
  // callers. An empty or relative root accepts nothing.
  const String racine = SansSeparateurFinal(ARacine);
  const String chemin = SansSeparateurFinal(AChemin);
  if (racine.empty() || racine.front() != u'/') return false;
  return chemin.size() > racine.size() + 1 && CommencePar(chemin, racine + u"/");
}

// Does not return: the checks below rely on the exception to stop at the first refusal.
void Refuser(StringView AModele, StringView AValeur) { throw Exception(Format(LoadResString(AModele), {AValeur})); }

// A service that exists must be one of the maker's; one that does not exist is left to the action,
// which fails on it.
void VerifierServiceProduit(IGestionnaireServices& AGestionnaire, const String& AIdentifiant) {
  TypeProprietesUnite unite;
  const int erreur = AGestionnaire.LireUnite(AIdentifiant, unite);
  if (erreur == kErreurServiceInexistant) return;
  // Any other read error refuses too, since the service's description could not be established.
  if (erreur != 0 || !CommencePar(unite.Description, RS_PrefixeServicesKerbel))
    Refuser(RS_ServiceNonProduit_S, AIdentifiant);
}

}  // namespace

TypeLimitesConfigAdminWindows TypeLimitesConfigAdminWindows::DuSysteme() {
  return {TServiceControlManager::DossierInstallation(), DossierStandard(CSIDL_COMMON_APPDATA) + u"/Kerbel"};
}

void VerifierRequeteConfigAdminWindows(const TypeParamConfigAdminWindows& AParam,
                                       const TypeLimitesConfigAdminWindows& ALimites,
                                       IGestionnaireServices& AGestionnaire) {
  const TypeParamGestionServiceWindows& service = AParam.ServiceWindows;
  switch (service.Action) {
    case GASW_Creation:
    case GASW_CreationDemarrage:
      // The name is validated before it is passed to the service manager.
      if (!IdentifiantServiceNTValide(service.Identifiant)) Refuser(RS_ServiceNonProduit_S, service.Identifiant);
      // An installation writes the unit file whole: never over a service of the system's.
      VerifierServiceProduit(AGestionnaire, service.Identifiant);
      // The tests run left to right, so the file itself is examined only once its path is known to
      // be link-free and inside the installation folder.
      if (!CheminSansLienSymbolique(service.Executable) ||
          !EstSousDossier(service.Executable, ALimites.DossierInstallation) ||
          !EstFichierExecutable(service.Executable))
        Refuser(RS_ExecutableNonInstalle_S, service.Executable);
      break;
    case GASW_Suppression:
    case GASW_Demarrage:
    case GASW_Arret:
      if (!IdentifiantServiceNTValide(service.Identifiant)) Refuser(RS_ServiceNonProduit_S, service.Identifiant);
      VerifierServiceProduit(AGestionnaire, service.Identifiant);
      break;
    // These actions have no identifier checked here, but the folder and URL tests below still
    // apply to them.
    case GASW_Aucune:
    case GASW_SuppressionServicesWindowsKerbel:
      // The removal of the maker's services lists only those.
      break;
  }
  // An empty folder means that none was asked for, and is accepted.
  if (!AParam.DossierConfig.empty() && (!CheminSansLienSymbolique(AParam.DossierConfig) ||
                                        !EstSousDossier(AParam.DossierConfig, ALimites.RacineDonnees)))
    Refuser(RS_DossierConfigRefuse_S, AParam.DossierConfig);
  if (!AParam.UrlAReserver.empty()) {
    TypeUrlDecomposee url;
    // Port and protocol are looked at only after the split succeeded; a protocol other than these
    // two is refused even with a valid port.
    if (!url.TrySetUrlComplete(AParam.UrlAReserver) || url.PortTcp == 0 ||
        (url.Protocole != u"http" && url.Protocole != u"https"))
      Refuser(RS_PrefixeUrlRefuse_S, AParam.UrlAReserver);
  }
}

}  // namespace orv

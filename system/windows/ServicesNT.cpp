/*
 * Installs, removes, lists, queries, starts and stops services as systemd units, while callers
 * keep reasoning in Windows service states and start modes. Where an operation has two overloads,
 * one opens the systemd manager and the other does the work on the manager it is handed.
 * Installation checks its input and builds the whole unit text before the manager is called;
 * queries go the other way, from unit properties to service information. A state change sends its
 * request, then polls until the unit settles or stops progressing. The installation folder is
 * shared by the whole process and guarded by a mutex.
 */
#include "system/windows/ServicesNT.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "foundation/object/AttenteBloquante.h"
#include "foundation/text/ChainesStd.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/win/Systeme.h"
#include "platform/win/UnitesSystemd.h"
#include "system/windows/ErreursWindows.h"
#include "system/windows/LigneDeCommandeWindows.h"

namespace orv {

namespace {

constexpr size_t kServicesNTLongueurMaxIdentifiant = 200;
constexpr int64_t kServicesNTTailleMaxUnite = 64 * 1024;
constexpr int64_t kServicesNTPasAttenteMs = 1000;
constexpr uint32_t kServicesNTAttenteParDefautMs = 10000;
constexpr std::string_view kServicesNTCleDescription = "X-Kerbel-Description";

// Guards the folder string below; both its reader and its writer take the lock, and the reader
// returns a copy made while holding it.
std::mutex GServicesNTVerrouDossier;
String GServicesNTDossierInstallation;

// The account name goes unquoted into the User= line, so spaces, line breaks and non-ASCII letters
// must not pass. A digit, dot or dash is accepted from the second character on: "svc-1" is valid,
// "1svc" is not.
bool ServicesNTNomUtilisateurValide(StringView ANom) {
  if (ANom.empty() || ANom.size() > 32) return false;
  for (size_t i = 0; i < ANom.size(); ++i) {
    const char16_t c = ANom[i];
    const bool lettre = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    if (!lettre && (i == 0 || !((c >= u'0' && c <= u'9') || c == u'.' || c == u'-'))) return false;
  }
  return true;
}

// An absolute path with no empty, "." or ".." part, inside ADossier.
bool ServicesNTExecutableDansDossier(StringView AExecutable, StringView ADossier) {
  // Trailing slashes go first so that "/opt/app/" and "/opt/app" give the same prefix; a lone "/"
  // is kept.
  String dossier(ADossier);
  while (dossier.size() > 1 && dossier.back() == u'/') dossier.pop_back();
  if (dossier.empty() || dossier.front() != u'/' || AExecutable.empty() || AExecutable.front() != u'/') return false;
  size_t debut = 1;
  // The bound is inclusive to catch a trailing slash: for "/opt/" (size 5) the second turn starts
  // at 5, finds an empty part and refuses the path.
  while (debut <= AExecutable.size()) {
    size_t fin = AExecutable.find(u'/', debut);
    if (fin == StringView::npos) fin = AExecutable.size();
    const StringView partie = AExecutable.substr(debut, fin - debut);
    if (partie.empty() || partie == u"." || partie == u"..") return false;
    debut = fin + 1;
  }
  // The slash closing the prefix keeps "/opt/app2/x" from passing as a file of "/opt/app". The
  // size test below also refuses a path equal to the prefix.
  const String prefixe = dossier == u"/" ? dossier : dossier + u"/";
  return AExecutable.size() > prefixe.size() && AExecutable.substr(0, prefixe.size()) == prefixe;
}

// The program of a binary path: the quoted part when it begins with a double quote, else the
// whole text.
String ServicesNTProgrammeDuChemin(StringView ACheminBinaire) {
  if (!ACheminBinaire.empty() && ACheminBinaire.front() == u'"') {
    // The quoted text starts at 1, so its length is fin - 1: in "/a b" -x the closing quote is at
    // 5 and the 4 characters /a b are returned. Without a closing quote, all that follows the
    // first one is taken.
    const size_t fin = ACheminBinaire.find(u'"', 1);
    return String(ACheminBinaire.substr(1, fin == StringView::npos ? StringView::npos : fin - 1));
  }
  return String(ACheminBinaire);
}

char16_t ServicesNTMinusculeAscii(char16_t AC) { return AC >= u'A' && AC <= u'Z' ? AC + (u'a' - u'A') : AC; }

// Strict order of titles, ignoring case for ASCII letters only; other characters compare by their
// code unit, so an accented letter sorts after "z".
bool ServicesNTTitreAvant(StringView AGauche, StringView ADroite) {
  return std::lexicographical_compare(
      AGauche.begin(), AGauche.end(), ADroite.begin(), ADroite.end(),
      [](char16_t AA, char16_t AB) { return ServicesNTMinusculeAscii(AA) < ServicesNTMinusculeAscii(AB); });
}

// Drops the error code: callers learn only from a null pointer that the manager could not be
// opened. ChangerEtatServiceNT opens it directly because it reports the code.
std::unique_ptr<IGestionnaireServices> ServicesNTOuvrir() {
  int erreur = 0;
  return OuvrirGestionnaireServicesSystemd(erreur);
}

// Reads at most 64 KiB and shrinks the text to the bytes really obtained. An Exception gives an
// empty text, so for GetInfosServiceNT an unreadable unit file costs the description and not the
// whole query.
std::string ServicesNTLireFichierUnite(const String& AChemin) {
  try {
    TFileStream flux(AChemin, fmOpenRead);
    const int64_t taille = std::min(flux.Size(), kServicesNTTailleMaxUnite);
    std::string contenu(static_cast<size_t>(std::max<int64_t>(taille, 0)), '\0');
    contenu.resize(static_cast<size_t>(std::max<int64_t>(flux.Read(contenu.data(), taille), 0)));
    return contenu;
  } catch (const Exception&) {
    return {};
  }
}

// A failed read resets AUnite, so that a caller polling with the same object does not go on with
// the values of the previous turn. The unknown state returned then is also how a removed unit is
// recognised.
uint32_t ServicesNTLireEtat(IGestionnaireServices& AGestionnaire, const String& AIdent, TypeProprietesUnite& AUnite) {
  if (AGestionnaire.LireUnite(AIdent, AUnite) != 0) {
    AUnite = {};
    return kEtatServiceNTInconnu;
  }
  return EtatServiceNTDeUnite(AUnite.ActiveState);
}

// States expected to change by themselves. ChangerEtatServiceNT polls while this holds and stops
// on anything else, the unknown state included.
bool ServicesNTEtatEnAttente(uint32_t AEtat) {
  return AEtat == kEtatServiceNTDemarrageEnCours || AEtat == kEtatServiceNTArretEnCours ||
         AEtat == kEtatServiceNTRedemarrageEnCours || AEtat == kEtatServiceNTVaEtreSuspendu;
}

// The state under way decides before the requested one: a service asked to start but still
// stopping gets the stop delay. The request counts only when the unit is not in either transition.
// A delay of 0 is replaced by 10000 ms, else the deadline would expire at once.
uint32_t ServicesNTAttente(const TypeProprietesUnite& AUnite, uint32_t AEtat, uint32_t AEtatDemande) {
  const bool demarrage = AEtat == kEtatServiceNTDemarrageEnCours ||
                         (AEtat != kEtatServiceNTArretEnCours && AEtatDemande == kEtatServiceNTDemarre);
  const uint32_t attente = demarrage ? AUnite.AttenteDemarrageMs : AUnite.AttenteArretMs;
  return attente == 0 ? kServicesNTAttenteParDefautMs : attente;
}

[[noreturn]] void ServicesNTEchec(int ACode, StringView AAppel) {
  throw CreerExceptionErreurWindows(RS_ErreurInterne_DSS, ACode, AAppel);
}

}  // namespace

// A reloading unit counts as started and a failed one as stopped. Any other text, the empty one
// included, gives the unknown state, which ServiceNTEstInstalle takes as not installed.
uint32_t EtatServiceNTDeUnite(StringView AActiveState) {
  if (AActiveState == u"active" || AActiveState == u"reloading") return kEtatServiceNTDemarre;
  if (AActiveState == u"activating") return kEtatServiceNTDemarrageEnCours;
  if (AActiveState == u"deactivating") return kEtatServiceNTArretEnCours;
  if (AActiveState == u"inactive" || AActiveState == u"failed") return kEtatServiceNTArrete;
  return kEtatServiceNTInconnu;
}

// The results are the Windows start types: 2 automatic, 3 manual, 4 disabled. Other unit file
// states, such as "static", have no equivalent and count as not read.
uint32_t ModeDemarrageServiceNTDeUnite(StringView AUnitFileState) {
  if (AUnitFileState == u"enabled") return 2;
  if (AUnitFileState == u"disabled") return 3;
  if (AUnitFileState == u"masked") return 4;
  return kModeDemarrageNonLu;
}

String LibelleEtatServiceNT(const TypeInfosServiceNT& AInfos) {
  switch (AInfos.Etat) {
    case 1: return String(RS_ServiceNTArrete);
    case 2: return String(RS_ServiceNTDemarrageEnCours);
    case 3: return String(RS_ServiceNTArretEnCours);
    case 4: return String(RS_ServiceNTDemarre);
    case 5: return String(RS_ServiceNTRedemarrageEnCours);
    case 6: return String(RS_ServiceNTVaEtreSuspendu);
    case 7: return String(RS_ServiceNTSuspendu);
    default: return {};
  }
}

// Modes 0 and 1 share the automatic label with 2, although ModeDemarrageServiceNTDeUnite itself
// returns neither of them; a mode outside 0 to 4 has an empty label.
String LibelleModeDemarrageServiceNT(const TypeInfosServiceNT& AInfos) {
  switch (AInfos.ModeDemarrage) {
    case 0:
    case 1:
    case 2: return String(RS_ServiceNTAutomatique);
    case 3: return String(RS_ServiceNTManuel);
    case 4: return String(RS_ServiceNTDesactive);
    default: return {};
  }
}

// Identifiers serve as unit names and are written unquoted in dependency lines, hence no slash,
// space or line break. Lengths run from 1 to 200 characters.
bool IdentifiantServiceNTValide(StringView AIdentifiant) {
  if (AIdentifiant.empty() || AIdentifiant.size() > kServicesNTLongueurMaxIdentifiant) return false;
  return std::all_of(AIdentifiant.begin(), AIdentifiant.end(), [](char16_t AC) {
    return (AC >= u'a' && AC <= u'z') || (AC >= u'A' && AC <= u'Z') || (AC >= u'0' && AC <= u'9') || AC == u'_' ||
           AC == u'-' || AC == u'.';
  });
}

// Returns the complete text or nothing: one invalid element is enough to refuse the installation,
// and no partial text ever reaches the manager.
std::optional<std::string> TexteUniteServiceNT(const TypeInstallationServiceNT& AInstallation,
                                               StringView ADossierInstallation) {
  const TypeInstallationServiceNT& a = AInstallation;
  if (!IdentifiantServiceNTValide(a.Identifiant)) return std::nullopt;
  if (!ServicesNTExecutableDansDossier(a.Executable, ADossierInstallation)) return std::nullopt;
  // The prefix ends up in Description=, the property ListerServicesKerbel selects on: a service
  // installed without it is not listed there, unless its title already begins that way.
  const auto titre =
      ValeurLigneUnite(UTF8Encode(a.AjouterPrefixe ? String(RS_PrefixeServicesKerbel) + a.Titre : a.Titre), true);
  const auto description = ValeurLigneUnite(UTF8Encode(a.Description), false);
  if (!titre || !description) return std::nullopt;

  std::string execStart;
  // The command is rebuilt word by word: the program, the parameters cut by the Windows rules,
  // then -svc in last place. Quoting each word on its own before joining keeps the argument
  // boundaries: parameters -c "a b" give four words in all, "a b" remaining one.
  std::vector<String> mots{a.Executable};
  for (String& mot : DecouperLigneDeCommandeWindows(a.ParametresLigneDeCommande)) mots.push_back(std::move(mot));
  mots.push_back(u"-svc");
  for (const String& mot : mots) {
    const auto cite = CiterMotUnite(UTF8Encode(mot));
    if (!cite) return std::nullopt;
    if (!execStart.empty()) execStart += ' ';
    execStart += *cite;
  }

  std::string dependances;
  for (const String& dependance : a.Dependances) {
    // Dependencies obey the same rule as identifiers, since a space inside one would make two unit
    // names. The entries "a" and "b" become "a.service b.service".
    if (!IdentifiantServiceNTValide(dependance)) return std::nullopt;
    if (!dependances.empty()) dependances += ' ';
    dependances += UTF8Encode(dependance) + ".service";
  }

  // An empty account is valid and leaves out the User= line, so systemd applies its default
  // account.
  const String compte = a.NomCompte.ValeurEnClair();
  if (!compte.empty() && !ServicesNTNomUtilisateurValide(compte)) return std::nullopt;

  std::string texte = "[Unit]\nDescription=" + *titre + "\n";
  texte += std::string(kServicesNTCleDescription) + "=" + *description + "\n";
  // Requires= pulls the other units in but sets no order; After= is what makes this service wait
  // for them. Both lines are needed.
  if (!dependances.empty()) texte += "Requires=" + dependances + "\nAfter=" + dependances + "\n";
  // The delayed start is rendered as waiting for the network to be online, not as a fixed time.
  if (a.DemarrageDiffere) texte += "Wants=network-online.target\nAfter=network-online.target\n";
  // Restarts come 60 s apart, so within systemd's default window of 10 s the start limit would
  // never be met. Over 1800 s there is room for about 30 restarts, enough for the limit to stop a
  // service that keeps failing.
  texte += "StartLimitIntervalSec=1800\n\n[Service]\nType=simple\nExecStart=" + execStart + "\n";
  if (!compte.empty()) texte += "User=" + UTF8Encode(compte) + "\n";
  // With on-failure, a service that ends cleanly is not started again.
  texte += "Restart=on-failure\nRestartSec=60\n\n[Install]\nWantedBy=multi-user.target\n";
  return texte;
}

// Description= already holds the title, so the longer text has its own key; systemd ignores keys
// beginning with "X-". The first line with that key wins, and only the first 64 KiB are searched.
String DescriptionDansUniteServiceNT(std::string_view AContenu) {
  for (const auto& [cle, valeur] : LireLignesUnite(AContenu.substr(0, kServicesNTTailleMaxUnite)))
    if (cle == kServicesNTCleDescription) return UTF8ToString(valeur);
  return {};
}

// Until a folder has been set, the running program's own folder is the one in which service
// executables must lie.
String TServiceControlManager::DossierInstallation() {
  std::lock_guard verrou(GServicesNTVerrouDossier);
  if (GServicesNTDossierInstallation.empty()) return DossierDuChemin(CheminExecutable());
  return GServicesNTDossierInstallation;
}

// Setting an empty folder brings back the default of DossierInstallation.
void TServiceControlManager::DefinirDossierInstallation(String ADossier) {
  std::lock_guard verrou(GServicesNTVerrouDossier);
  GServicesNTDossierInstallation = std::move(ADossier);
}

bool TServiceControlManager::InstallerServiceNT(const String& AIdentifiant, const String& ATitre,
                                                const String& ADescription, const String& AExecutable,
                                                const String& AParametresLigneDeCommande,
                                                const TypeLoginOffusque& ANomCompte,
                                                const TypeMotDePasseOffusque& AMotDePasse,
                                                const std::vector<String>& ADependances, bool AAjouterPrefixe,
                                                bool ADemarrageDiffere) {
  const auto gestionnaire = ServicesNTOuvrir();
  if (!gestionnaire) return false;
  return InstallerServiceNT(*gestionnaire, {AIdentifiant, ATitre, ADescription, AExecutable, AParametresLigneDeCommande,
                                            ANomCompte.Dupliquer(), AMotDePasse.Dupliquer(), ADependances,
                                            AAjouterPrefixe, ADemarrageDiffere});
}

bool TServiceControlManager::InstallerServiceNT(IGestionnaireServices& AGestionnaire,
                                                const TypeInstallationServiceNT& AInstallation) {
  // The text is built first, so refused input returns before the manager has changed anything.
  // Callers can't tell this refusal from a manager error: both give false.
  const auto texte = TexteUniteServiceNT(AInstallation, DossierInstallation());
  if (!texte) return false;
  return AGestionnaire.InstallerUnite(AInstallation.Identifiant, *texte) == 0;
}

bool TServiceControlManager::DesinstallerServiceNT(const String& AIdentService) {
  const auto gestionnaire = ServicesNTOuvrir();
  return gestionnaire && DesinstallerServiceNT(*gestionnaire, AIdentService);
}

bool TServiceControlManager::DesinstallerServiceNT(IGestionnaireServices& AGestionnaire, const String& AIdentService) {
  // The identifier is tested first, and the short circuit keeps an invalid one from reaching
  // SupprimerUnite.
  return IdentifiantServiceNTValide(AIdentService) && AGestionnaire.SupprimerUnite(AIdentService) == 0;
}

void TServiceControlManager::DesinstallerServicesKerbel(const String& ACritereTitre, String& AMessage) {
  // Cleared here as well as in the overload, which is not reached when the manager can't be
  // opened; the caller must not find an old message then.
  AMessage.clear();
  if (const auto gestionnaire = ServicesNTOuvrir()) DesinstallerServicesKerbel(*gestionnaire, ACritereTitre, AMessage);
}

void TServiceControlManager::DesinstallerServicesKerbel(IGestionnaireServices& AGestionnaire,
                                                        const String& ACritereTitre, String& AMessage) {
  // Indexed by the service state, so the order must follow the state numbers used in
  // LibelleEtatServiceNT: 1 stopped, 4 started, 7 suspended.
  static constexpr StringView lignes[] = {RS_DesinstallationServiceSupprime,       RS_DesinstallationServiceArrete,
                                          RS_DesinstallationServiceDemarrage,      RS_DesinstallationServiceArret,
                                          RS_DesinstallationServiceLance,          RS_DesinstallationServiceRedemarrage,
                                          RS_DesinstallationServiceVaEtreSuspendu, RS_DesinstallationServiceSuspendu};
  AMessage.clear();
  // The list is complete before the first removal, so infos.Etat is the state each service had
  // beforehand and the message describes that one.
  for (const TypeInfosServiceNT& infos : ListerServicesKerbel(AGestionnaire, ACritereTitre, {}, false)) {
    DesinstallerServiceNT(AGestionnaire, infos.Ident);
    // Blocks the calling thread for one second per service: five services take at least 5 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(kServicesNTPasAttenteMs));
    // A state outside the table adds no line to the message, but the removal has been requested by
    // then.
    if (infos.Etat >= std::size(lignes)) continue;
    if (!AMessage.empty()) AMessage += u"\r\n";
    AMessage += Format(lignes[infos.Etat], {infos.Titre});
  }
}

std::vector<TypeInfosServiceNT> TServiceControlManager::ListerServicesKerbel(const String& ACritereTitre,
                                                                             const String& AFiltreExecutable,
                                                                             bool AAvecVersion) {
  const auto gestionnaire = ServicesNTOuvrir();
  if (!gestionnaire) return {};
  return ListerServicesKerbel(*gestionnaire, ACritereTitre, AFiltreExecutable, AAvecVersion);
}

std::vector<TypeInfosServiceNT> TServiceControlManager::ListerServicesKerbel(IGestionnaireServices& AGestionnaire,
                                                                             const String& ACritereTitre,
                                                                             const String& AFiltreExecutable,
                                                                             bool AAvecVersion) {
  std::vector<TypeUniteListee> unites;
  // A failed listing gives the same empty result as a system without matching services.
  if (AGestionnaire.ListerUnites(unites) != 0) return {};
  const String filtre = MinusculesInvariant(AFiltreExecutable);
  std::vector<TypeInfosServiceNT> resultat;
  for (const TypeUniteListee& unite : unites) {
    // Searching backwards from position 0 can only match at the start, which makes this a "begins
    // with" test.
    if (unite.Description.rfind(RS_PrefixeServicesKerbel, 0) != 0) continue;
    // The criterion may appear anywhere in the title or in the unit name, and its case matters.
    if (!ACritereTitre.empty() && unite.Description.find(ACritereTitre) == String::npos &&
        unite.Nom.find(ACritereTitre) == String::npos)
      continue;
    TypeInfosServiceNT infos;
    // A unit that can no longer be read since the listing is skipped rather than ending the whole
    // list.
    if (!GetInfosServiceNT(AGestionnaire, unite.Nom, infos, AAvecVersion)) continue;
    // Both sides are in lower case and the filter is a plain text prefix of the program path:
    // "/opt/App" keeps "/opt/app/x" and "/opt/app2/x" alike.
    if (!filtre.empty() && MinusculesInvariant(ServicesNTProgrammeDuChemin(infos.Executable)).rfind(filtre, 0) != 0)
      continue;
    // Keeps the result sorted during insertion by stopping at the first title that is not before
    // the new one: "b" goes before "c" in a, c. A title equal to an earlier one is placed in front
    // of it.
    const auto place = std::find_if(resultat.begin(), resultat.end(), [&](const TypeInfosServiceNT& AAutre) {
      return !ServicesNTTitreAvant(AAutre.Titre, infos.Titre);
    });
    resultat.insert(place, std::move(infos));
  }
  return resultat;
}

bool TServiceControlManager::GetInfosServiceNT(const String& AIdentifiantServiceNT,
                                               TypeInfosServiceNT& AInfosServiceNT) {
  const auto gestionnaire = ServicesNTOuvrir();
  return gestionnaire && GetInfosServiceNT(*gestionnaire, AIdentifiantServiceNT, AInfosServiceNT, true);
}

bool TServiceControlManager::GetInfosServiceNT(IGestionnaireServices& AGestionnaire,
                                               const String& AIdentifiantServiceNT, TypeInfosServiceNT& AInfosServiceNT,
                                               bool AAvecVersion) {
  TypeProprietesUnite unite;
  // Returning before the reset below leaves the caller's structure untouched when the unit can't
  // be read.
  if (AGestionnaire.LireUnite(AIdentifiantServiceNT, unite) != 0) return false;
  TypeInfosServiceNT& infos = AInfosServiceNT;
  infos = {};
  infos.Ident = AIdentifiantServiceNT;
  infos.ModeDemarrage = ModeDemarrageServiceNTDeUnite(unite.UnitFileState);
  infos.Titre = unite.Description;
  if (!unite.ExecStart.empty()) {
    // The program is always quoted so that ServicesNTProgrammeDuChemin can separate it from the
    // arguments again, even when its path contains spaces.
    infos.Executable = u"\"" + unite.ExecStart.front() + u"\"";
    for (size_t i = 1; i < unite.ExecStart.size(); ++i)
      infos.Executable += u" " + CiterArgumentWindows(unite.ExecStart[i]);
  }
  if (AAvecVersion) {
    // Only our own programs carry a version here: the running program's is known.
    const String programme = ServicesNTProgrammeDuChemin(infos.Executable);
    if (!programme.empty() && FichierExiste(programme) && programme == CheminExecutable())
      infos.Version = VersionExecutable();
  }
  infos.Etat = EtatServiceNTDeUnite(unite.ActiveState);
  // The unit file is opened because the description lies under a key of its own there; a unit
  // without a file keeps an empty description.
  if (!unite.FragmentPath.empty())
    infos.Description = DescriptionDansUniteServiceNT(ServicesNTLireFichierUnite(unite.FragmentPath));
  return true;
}

uint32_t TServiceControlManager::EtatDuServiceNT(const String& AIdentService) {
  const auto gestionnaire = ServicesNTOuvrir();
  return gestionnaire ? EtatDuServiceNT(*gestionnaire, AIdentService) : kEtatServiceNTInconnu;
}

uint32_t TServiceControlManager::EtatDuServiceNT(IGestionnaireServices& AGestionnaire, const String& AIdentService) {
  TypeProprietesUnite unite;
  return ServicesNTLireEtat(AGestionnaire, AIdentService, unite);
}

bool TServiceControlManager::ServiceNTEstInstalle(const String& AIdentService) {
  // An unopened manager and an unreadable unit both read as unknown, so false does not prove that
  // the service is absent.
  return EtatDuServiceNT(AIdentService) != kEtatServiceNTInconnu;
}

bool TServiceControlManager::ChangerEtatServiceNT(const String& AIdentService, uint32_t AEtatDemande,
                                                  const Ref<IAttente>& AAttente, uint32_t& AEtatObtenu,
                                                  int32_t& AExitCodeSpecifique) {
  int erreur = 0;
  // Opened here rather than through ServicesNTOuvrir to keep the error code: this method raises,
  // where the other operations return false or nothing.
  const auto gestionnaire = OuvrirGestionnaireServicesSystemd(erreur);
  if (!gestionnaire) ServicesNTEchec(erreur, u"OpenSCManager");
  return ChangerEtatServiceNT(*gestionnaire, AIdentService, AEtatDemande, AAttente, AEtatObtenu, AExitCodeSpecifique);
}

bool TServiceControlManager::ChangerEtatServiceNT(IGestionnaireServices& AGestionnaire, const String& AIdentService,
                                                  uint32_t AEtatDemande, const Ref<IAttente>& AAttente,
                                                  uint32_t& AEtatObtenu, int32_t& AExitCodeSpecifique) {
  TypeProprietesUnite unite;
  if (const int e = AGestionnaire.LireUnite(AIdentService, unite)) ServicesNTEchec(e, u"OpenService");
  uint32_t etat = EtatServiceNTDeUnite(unite.ActiveState);
  // Set before any request, so the caller knows the initial state even if the request raises. A
  // service already in the requested state returns at once, without request or pause.
  AEtatObtenu = etat;
  if (etat == AEtatDemande) return true;

  // Asking for the unknown state means removal: once the unit is gone its state reads as unknown,
  // which the final comparison accepts as success.
  if (AEtatDemande == kEtatServiceNTInconnu) {
    if (const int e = AGestionnaire.SupprimerUnite(AIdentService)) ServicesNTEchec(e, u"DeleteService");
  } else if (AEtatDemande == kEtatServiceNTArrete) {
    const int e = AGestionnaire.ArreterUnite(AIdentService);
    // A refused stop is tolerated when the service was already stopping, since the wait below can
    // still see it end; any other error raises.
    if (e != 0 && !(e == kErreurControleRefuse && etat == kEtatServiceNTArretEnCours))
      ServicesNTEchec(e, u"ControlService");
  } else if (AEtatDemande == kEtatServiceNTDemarre) {
    if (const int e = AGestionnaire.DemarrerUnite(AIdentService)) ServicesNTEchec(e, u"StartService");
  }

  // The pause precedes the first reading to give the request time to take effect; a service that
  // settles within it never enters the loop.
  AttendreDelai(AAttente, kServicesNTPasAttenteMs);
  etat = ServicesNTLireEtat(AGestionnaire, AIdentService, unite);
  // Chosen once, after the first pause, and reused unchanged for each extension of the deadline.
  const uint32_t attente = ServicesNTAttente(unite, etat, AEtatDemande);
  uint64_t echeance = LireTickCount() + attente;
  uint32_t progression = unite.Progression;
  while (ServicesNTEtatEnAttente(etat)) {
    AttendreDelai(AAttente, kServicesNTPasAttenteMs);
    etat = ServicesNTLireEtat(AGestionnaire, AIdentService, unite);
    // The delay limits the time without progress, not the total time. With a delay of 10000 ms,
    // progress seen 8 s after the first reading moves the deadline to 18 s.
    if (unite.Progression > progression) {
      echeance = LireTickCount() + attente;
      progression = unite.Progression;
    } else if (LireTickCount() > echeance) {
      break;
    }
  }
  AEtatObtenu = etat;
  const bool atteint = etat == AEtatDemande;
  // Written only when a requested start was not reached, from the last reading of the unit; in the
  // other cases the caller's value stays as it was.
  if (!atteint && AEtatDemande == kEtatServiceNTDemarre) AExitCodeSpecifique = unite.ExecMainStatus;
  return atteint;
}

}  // namespace orv

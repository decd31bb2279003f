/*
 * Starts a private CUPS scheduler for a test and manages its queues through lpadmin. The
 * constructor works in a fixed order: folders and their modes, a free port, the configuration
 * files, the PPD and the filter, then cupsd itself, and last CUPS_SERVER and the default queue. A
 * step that returns early leaves FPret false and its reason in FErreur, which the tests read to
 * skip or fail. Queues added or removed later go through the same Lpadmin, which addresses the
 * server kept in FServeur.
 */
#include "printing/tests/CupsEssai.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace orv::test {

namespace {

// A printer of the tests: three papers with their imageable areas, 600 dpi, PDF passed through.
constexpr const char* kPpdEssai = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ORVESSAI.PPD"
*Manufacturer: "Orvalis"
*Product: "(Orvalis essai)"
*ModelName: "Orvalis essai"
*ShortNickName: "Orvalis essai"
*NickName: "Orvalis essai PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter: "application/pdf 0 passepdf"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageSize A3/A3: "<</PageSize[842 1191]/ImagingBBox null>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageRegion A3/A3: "<</PageSize[842 1191]/ImagingBBox null>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "14.17 14.17 581 828"
*ImageableArea A3/A3: "14.17 14.17 828 1177"
*ImageableArea Letter/US Letter: "18 18 594 774"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension A3/A3: "842 1191"
*PaperDimension Letter/US Letter: "612 792"
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 10 AnySetup *Resolution
*DefaultResolution: 600dpi
*Resolution 600dpi/600 dpi: "<</HWResolution[600 600]>>setpagedevice"
*CloseUI: *Resolution
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)PPD";

// Replaces the whole file; binary mode keeps each \n as written. The stream closes on return, so
// the text is on disk before a mode is set on the file or cupsd reads it.
void Ecrire(const std::filesystem::path& AChemin, const std::string& ATexte) {
  std::ofstream flux(AChemin, std::ios::binary | std::ios::trunc);
  flux << ATexte;
}

// Prefers the full path, since /usr/sbin is often missing from an ordinary user's PATH: "cupsd"
// gives "/usr/sbin/cupsd" when that file exists, else the bare name.
std::string Programme(const std::string& ANom) {
  const std::string systeme = "/usr/sbin/" + ANom;
  return std::filesystem::exists(systeme) ? systeme : ANom;
}

}  // namespace

// Only the exact text "true" counts: an unset CI, "1" or "TRUE" gives false. The pointer is tested
// first because a std::string cannot be built from null.
bool SousIntegrationContinue() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

DemonCupsEssai::DemonCupsEssai() {
  const std::filesystem::path racine = FDossier / "cups";
  // The missing parents "cups" and "bin" are made along with their first child.
  for (const char* dossier : {"spool", "tmp", "cache", "state", "log", "ppd", "sortie", "bin/filter"}) {
    std::filesystem::create_directories(racine / dossier);
  }
  // The scheduler's job processes run as another user: they go through the folders and write the
  // queues' output files.
  const auto lisible = std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                       std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                       std::filesystem::perms::others_exec;
  // The mode is 0755. The temporary folder needs it as well as the root: one parent without the
  // execute bit would block every path below it.
  std::filesystem::permissions(FDossier.Chemin(), lisible);
  std::filesystem::permissions(racine, lisible);
  std::filesystem::permissions(racine / "sortie", std::filesystem::perms::all);
  // The port is picked before the configuration is written because the Listen line names it; 0
  // means that none was found.
  const int port = PortTcpLibre();
  if (port == 0) {
    FErreur = "aucun port libre";
    return;
  }
  FServeur = "127.0.0.1:" + std::to_string(port);
  // Neither authentication nor a limit on operations, so lpadmin can change queues without a
  // password; Listen keeps the scheduler on the loopback address.
  Ecrire(racine / "cupsd.conf", "LogLevel warn\nListen " + FServeur +
                                    "\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                    "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
  const std::string r = racine.string();
  Ecrire(racine / "cups-files.conf", "ServerRoot " + r + "\nRequestRoot " + r + "/spool\nTempDir " + r +
                                         "/tmp\nCacheDir " + r + "/cache\nStateDir " + r + "/state\nErrorLog " + r +
                                         "/log/error_log\nAccessLog " + r + "/log/access_log\nPageLog " + r +
                                         "/log/page_log\nPrintcap " + r + "/printcap\nServerBin " + r +
                                         "/bin\nFileDevice Yes\nSystemGroup root\n");
  Ecrire(racine / "essai.ppd", kPpdEssai);
  // The programs of the scheduler: the system's, and the test's filter, which hands the document
  // on unchanged (the scheduler writes nothing to a file device without a filter).
  for (const char* programmes : {"daemon", "backend", "notifier"}) {
    // The error_code overload keeps a failed link from throwing out of the constructor.
    std::error_code erreur;
    std::filesystem::create_directory_symlink(std::filesystem::path("/usr/lib/cups") / programmes,
                                              racine / "bin" / programmes, erreur);
  }
  // CUPS gives a filter the document's file name as sixth argument, or the document on standard
  // input when there is none; the script handles both.
  Ecrire(racine / "bin/filter/passepdf", "#!/bin/sh\nif [ -n \"$6\" ]; then exec cat \"$6\"; fi\nexec cat\n");
  std::filesystem::permissions(racine / "bin/filter/passepdf", lisible);
  // Set explicitly, so the modes do not depend on the umask of the test process.
  for (const auto& dossier : {racine / "bin", racine / "bin/filter"}) std::filesystem::permissions(dossier, lisible);
  // "-f" keeps cupsd in the foreground: it stays the process started here, which the destructor
  // can then stop.
  FDemon = std::make_unique<ProcessusExterne>(std::vector<std::string>{
      Programme("cupsd"), "-f", "-c", (racine / "cupsd.conf").string(), "-s", (racine / "cups-files.conf").string()});
  // A started process is not enough: lpadmin needs the port to answer.
  if (!FDemon->Demarre() || !AttendrePortTcp(port, FDemon.get())) {
    FErreur = "cupsd n'écoute pas sur " + FServeur + " : " + FDossier.Lire("cups/log/error_log");
    return;
  }
  // Set only once the daemon listens, so a failed start leaves the variable as it was. Lpadmin
  // does not rely on it, as it passes the server with -h.
  FEnvironnement.Definir("CUPS_SERVER", FServeur);
  // The queue must exist before -d can make it the default; on failure Lpadmin has already filled
  // FErreur.
  if (!AjouterFile("orv-essai") || !Lpadmin({"-d", "orv-essai"})) return;
  FPret = true;
}

// The daemon is stopped before the members go, so the folder it writes in outlives it. FDemon is
// null when no port was found.
DemonCupsEssai::~DemonCupsEssai() {
  if (FDemon) FDemon->Arreter();
}

std::string DemonCupsEssai::FichierSortie() const { return (FDossier / "cups/sortie/orv-essai.pdf").string(); }

bool DemonCupsEssai::AjouterFile(const std::string& ANom) {
  const std::string sortie = (FDossier / ("cups/sortie/" + ANom + ".pdf")).string();
  return Lpadmin({"-p", ANom, "-E", "-v", "file://" + sortie, "-P", (FDossier / "cups/essai.ppd").string()});
}

bool DemonCupsEssai::RetirerFile(const std::string& ANom) { return Lpadmin({"-x", ANom}); }

// An exit code other than 0 is a failure. FErreur then holds the first argument and the program's
// output, as in "lpadmin -p : ..."; a later success does not clear it.
bool DemonCupsEssai::Lpadmin(const std::vector<std::string>& AArguments) {
  std::vector<std::string> arguments{Programme("lpadmin"), "-h", FServeur};
  arguments.insert(arguments.end(), AArguments.begin(), AArguments.end());
  std::string sortie;
  if (Executer(arguments, &sortie) == 0) return true;
  FErreur = "lpadmin " + AArguments.front() + " : " + sortie;
  return false;
}

}  // namespace orv::test

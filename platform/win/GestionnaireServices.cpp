/*
 * Manages service units, either through systemd's manager on the system bus or through an
 * in-memory fake with the same interface. The systemd side writes unit files itself and leaves
 * loading, enabling and jobs to the manager; it reads a unit by asking for its object path and
 * then for its properties one by one. Its failures come back as positive error codes, with 0 for
 * success. The fake keeps its units in a map, records the commands it accepts, and answers with
 * the errors and states set in it.
 */
#include "platform/win/GestionnaireServices.h"

#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FluxRemplacement.h"
#include "platform/win/UnitesSystemd.h"

namespace orv {

namespace {

constexpr const char* kServicesDestination = "org.freedesktop.systemd1";
constexpr const char* kServicesChemin = "/org/freedesktop/systemd1";
constexpr const char* kServicesInterfaceManager = "org.freedesktop.systemd1.Manager";
constexpr uint64_t kServicesDelaiAppelUs = 25'000'000;

std::string ServicesNomUnite(const String& ANom) { return UTF8Encode(ANom) + ".service"; }

// The unit name (without ".service") of a listed name, or empty for another kind of unit.
String ServicesNomService(std::string_view ANomUnite) {
  // "cron.service" gives "cron"; "cron.timer" gives nothing, and neither does ".service" alone,
  // which has no name before the suffix.
  constexpr std::string_view suffixe = ".service";
  if (ANomUnite.size() <= suffixe.size() || ANomUnite.substr(ANomUnite.size() - suffixe.size()) != suffixe) return {};
  return UTF8ToString(ANomUnite.substr(0, ANomUnite.size() - suffixe.size()));
}

// The bus error as an errno: the errors that stand for the Windows codes first.
int ServicesErreurBus(const sd_bus_error& AErreur, int ARetour) {
  // The names are tested before the generic errno, which could not tell these cases apart for the
  // callers.
  if (sd_bus_error_has_name(&AErreur, "org.freedesktop.systemd1.NoSuchUnit") ||
      sd_bus_error_has_name(&AErreur, "org.freedesktop.DBus.Error.FileNotFound"))
    return kErreurServiceInexistant;
  if (sd_bus_error_has_name(&AErreur, "org.freedesktop.DBus.Error.AccessDenied") ||
      sd_bus_error_has_name(&AErreur, "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"))
    return kErreurAccesRefuse;
  if (sd_bus_error_has_name(&AErreur, "org.freedesktop.systemd1.TransactionIsDestructive") ||
      sd_bus_error_has_name(&AErreur, "org.freedesktop.systemd1.JobTypeNotApplicable"))
    return kErreurControleRefuse;
  const int e = sd_bus_error_get_errno(&AErreur);
  if (e > 0) return e;
  // EIO is the last resort, so that a failure never comes back as 0, which means success.
  return ARetour < 0 ? -ARetour : EIO;
}

// A name that stays a file name inside the unit folder.
bool ServicesNomFichierSur(const String& ANom) {
  // The name is joined to a folder path. Refusing "/" and a leading dot keeps out subfolders and
  // "..", and control characters are refused as well.
  if (ANom.empty() || ANom.size() > 200 || ANom.front() == u'.') return false;
  return std::none_of(ANom.begin(), ANom.end(), [](char16_t AC) { return AC == u'/' || AC < 0x20 || AC == 0x7F; });
}

// Frees the error's strings at the end of the scope. ServicesErreurBus has to read the error
// before that.
struct ServicesErreurBusLocale {
  sd_bus_error Valeur{};
  ~ServicesErreurBusLocale() { sd_bus_error_free(&Valeur); }
};

// Owns one reference to a message. Strings read from the message point into it, so they must be
// copied while this object lives.
struct ServicesMessage {
  sd_bus_message* Valeur = nullptr;
  ~ServicesMessage() { sd_bus_message_unref(Valeur); }
};

class TGestionnaireServicesSystemd : public IGestionnaireServices {
public:
  // Takes ownership of the connection, which the destructor flushes and closes.
  TGestionnaireServicesSystemd(sd_bus* ABus, String ADossier) : FBus(ABus), FDossier(std::move(ADossier)) {}
  ~TGestionnaireServicesSystemd() override { sd_bus_flush_close_unref(FBus); }
  TGestionnaireServicesSystemd(const TGestionnaireServicesSystemd&) = delete;
  TGestionnaireServicesSystemd& operator=(const TGestionnaireServicesSystemd&) = delete;

  int InstallerUnite(const String& ANom, std::string_view AContenu) override {
    // The order matters: the file must exist before the reload, and the manager must know the unit
    // before its file is enabled. A failure stops there and leaves the earlier steps done.
    if (const int e = EcrireFichierUnite(FDossier, ANom, AContenu)) return e;
    if (const int e = Recharger()) return e;
    return ActiverFichier(ANom, true);
  }

  int SupprimerUnite(const String& ANom) override {
    if (!ServicesNomFichierSur(ANom)) return EINVAL;
    TypeProprietesUnite proprietes;
    // An unknown unit is reported here, before anything is touched.
    if (const int e = LireUnite(ANom, proprietes)) return e;
    // Disabled while the file still exists, since the manager finds there which links to remove.
    // The result is not used: a unit that cannot be disabled is still deleted.
    ActiverFichier(ANom, false);
    const std::string fichier = UTF8Encode(FDossier) + "/" + ServicesNomUnite(ANom);
    // A file already gone is no error; the reload still makes the manager forget the unit.
    if (::unlink(fichier.c_str()) != 0 && errno != ENOENT) return errno;
    return Recharger();
  }

  int ListerUnites(std::vector<TypeUniteListee>& AUnites) override {
    AUnites.clear();
    // Names already listed, shared by both passes, so that a unit both loaded and present as a
    // file appears once.
    std::set<String> vus;
    {
      // First pass: the units the manager holds in memory, whose descriptions come with the reply.
      ServicesErreurBusLocale erreur;
      ServicesMessage reponse;
      int r = sd_bus_call_method(FBus, kServicesDestination, kServicesChemin, kServicesInterfaceManager, "ListUnits",
                                 &erreur.Valeur, &reponse.Valeur, "");
      if (r < 0) return ServicesErreurBus(erreur.Valeur, r);
      if ((r = sd_bus_message_enter_container(reponse.Valeur, 'a', "(ssssssouso)")) < 0) return -r;
      const char *nom, *description, *charge, *actif, *sous, *suivi, *chemin, *typeJob, *cheminJob;
      uint32_t idJob;
      // Returns a positive value for each entry, 0 at the end of the array and a negative value on
      // error, which is why r is tested again after the loop.
      while ((r = sd_bus_message_read(reponse.Valeur, "(ssssssouso)", &nom, &description, &charge, &actif, &sous,
                                      &suivi, &chemin, &idJob, &typeJob, &cheminJob)) > 0) {
        const String service = ServicesNomService(nom);
        // The insertion comes last in the test: a "not-found" unit is not marked as seen, and the
        // second pass may still list it.
        if (service.empty() || std::string_view(charge) == "not-found" || !vus.insert(service).second) continue;
        AUnites.push_back({service, UTF8ToString(description)});
      }
      if (r < 0) return -r;
    }
    // Second pass: unit files on disk, including those of units the manager has not loaded.
    ServicesErreurBusLocale erreur;
    ServicesMessage reponse;
    int r = sd_bus_call_method(FBus, kServicesDestination, kServicesChemin, kServicesInterfaceManager, "ListUnitFiles",
                               &erreur.Valeur, &reponse.Valeur, "");
    if (r < 0) return ServicesErreurBus(erreur.Valeur, r);
    if ((r = sd_bus_message_enter_container(reponse.Valeur, 'a', "(ss)")) < 0) return -r;
    const char *chemin, *etat;
    std::vector<String> absents;
    while ((r = sd_bus_message_read(reponse.Valeur, "(ss)", &chemin, &etat)) > 0) {
      const std::string_view c(chemin);
      const size_t barre = c.rfind('/');
      // The reply gives full paths: "/etc/systemd/system/cron.service" is cut to "cron.service",
      // then to "cron".
      const String service = ServicesNomService(barre == std::string_view::npos ? c : c.substr(barre + 1));
      // A name ending in "@" is a template, which cannot be loaded without an instance name.
      if (service.empty() || service.back() == u'@' || !vus.insert(service).second) continue;
      absents.push_back(service);
    }
    if (r < 0) return -r;
    // This reply has no description, so each of these units costs a full read. One that cannot be
    // read is left out without failing the list.
    for (const String& service : absents) {
      TypeProprietesUnite proprietes;
      if (LireUnite(service, proprietes) == 0) AUnites.push_back({service, proprietes.Description});
    }
    return 0;
  }

  int LireUnite(const String& ANom, TypeProprietesUnite& AProprietes) override {
    // Reset first because the optional reads below leave a field alone when they fail.
    AProprietes = {};
    std::string chemin;
    {
      ServicesErreurBusLocale erreur;
      ServicesMessage reponse;
      // LoadUnit also gives an object path for a unit that has no file, so success here does not
      // prove that the service exists; LoadState decides below.
      const int r =
          sd_bus_call_method(FBus, kServicesDestination, kServicesChemin, kServicesInterfaceManager, "LoadUnit",
                             &erreur.Valeur, &reponse.Valeur, "s", ServicesNomUnite(ANom).c_str());
      if (r < 0) return ServicesErreurBus(erreur.Valeur, r);
      const char* c = nullptr;
      if (sd_bus_message_read(reponse.Valeur, "o", &c) < 0) return EIO;
      // Copied before the block ends, because c points into the reply released there.
      chemin = c;
    }
    constexpr const char* unite = "org.freedesktop.systemd1.Unit";
    constexpr const char* service = "org.freedesktop.systemd1.Service";
    String etatChargement;
    if (const int e = LireTexte(chemin, unite, "LoadState", etatChargement)) return e;
    if (const int e = LireTexte(chemin, unite, "ActiveState", AProprietes.ActiveState)) return e;
    // Both conditions are needed: a service whose file was deleted while it runs is "not-found"
    // but still active, and is still described.
    if (etatChargement == u"not-found" && AProprietes.ActiveState == u"inactive") return kErreurServiceInexistant;
    // From here on a failed read is ignored: the field keeps its empty or default value and the
    // unit is still returned.
    LireTexte(chemin, unite, "Description", AProprietes.Description);
    LireTexte(chemin, unite, "SubState", AProprietes.SubState);
    LireTexte(chemin, unite, "FragmentPath", AProprietes.FragmentPath);
    LireTexte(chemin, unite, "UnitFileState", AProprietes.UnitFileState);
    ServicesErreurBusLocale erreur;
    // The type 'i' makes the library write a 32-bit signed integer, so the field must have exactly
    // that type.
    sd_bus_get_property_trivial(FBus, kServicesDestination, chemin.c_str(), service, "ExecMainStatus", &erreur.Valeur,
                                'i', &AProprietes.ExecMainStatus);
    AProprietes.AttenteDemarrageMs = LireDelaiMs(chemin, service, "TimeoutStartUSec");
    AProprietes.AttenteArretMs = LireDelaiMs(chemin, service, "TimeoutStopUSec");
    LireExecStart(chemin, AProprietes.ExecStart);
    return 0;
  }

  int DemarrerUnite(const String& ANom) override { return Job("StartUnit", ANom); }
  int ArreterUnite(const String& ANom) override { return Job("StopUnit", ANom); }

private:
  sd_bus* FBus;
  String FDossier;

  // Makes the manager read the unit files again; without it, a file just written or deleted goes
  // unnoticed.
  int Recharger() {
    ServicesErreurBusLocale erreur;
    const int r = sd_bus_call_method(FBus, kServicesDestination, kServicesChemin, kServicesInterfaceManager, "Reload",
                                     &erreur.Valeur, nullptr, "");
    return r < 0 ? ServicesErreurBus(erreur.Valeur, r) : 0;
  }

  int ActiverFichier(const String& ANom, bool AActiver) {
    ServicesErreurBusLocale erreur;
    const std::string nom = ServicesNomUnite(ANom);
    // The library expects a string array ended by a null pointer. It points into nom, which must
    // outlive the append.
    const char* noms[] = {nom.c_str(), nullptr};
    ServicesMessage appel;
    int r =
        sd_bus_message_new_method_call(FBus, &appel.Valeur, kServicesDestination, kServicesChemin,
                                       kServicesInterfaceManager, AActiver ? "EnableUnitFiles" : "DisableUnitFiles");
    if (r < 0) return -r;
    if ((r = sd_bus_message_append_strv(appel.Valeur, const_cast<char**>(noms))) < 0) return -r;
    // The two methods differ in signature. Enabling takes "runtime" (0, so the links are
    // permanent) and "force" (1, so conflicting links are replaced); disabling takes only
    // "runtime".
    r = AActiver ? sd_bus_message_append(appel.Valeur, "bb", 0, 1) : sd_bus_message_append(appel.Valeur, "b", 0);
    if (r < 0) return -r;
    ServicesMessage reponse;
    r = sd_bus_call(FBus, appel.Valeur, kServicesDelaiAppelUs, &erreur.Valeur, &reponse.Valeur);
    return r < 0 ? ServicesErreurBus(erreur.Valeur, r) : 0;
  }

  // The call returns once the job is queued, not once it has finished: 0 means the request was
  // accepted, and the outcome has to be read from the unit's state. With "replace", a conflicting
  // queued job gives way to this one.
  int Job(const char* AMethode, const String& ANom) {
    ServicesErreurBusLocale erreur;
    const int r = sd_bus_call_method(FBus, kServicesDestination, kServicesChemin, kServicesInterfaceManager, AMethode,
                                     &erreur.Valeur, nullptr, "ss", ServicesNomUnite(ANom).c_str(), "replace");
    return r < 0 ? ServicesErreurBus(erreur.Valeur, r) : 0;
  }

  // On failure AValeur keeps its earlier content.
  int LireTexte(const std::string& AChemin, const char* AInterface, const char* APropriete, String& AValeur) {
    ServicesErreurBusLocale erreur;
    char* valeur = nullptr;
    const int r = sd_bus_get_property_string(FBus, kServicesDestination, AChemin.c_str(), AInterface, APropriete,
                                             &erreur.Valeur, &valeur);
    if (r < 0) return ServicesErreurBus(erreur.Valeur, r);
    AValeur = UTF8ToString(valeur);
    // The library allocated the string with malloc and left it to the caller.
    free(valeur);
    return 0;
  }

  uint32_t LireDelaiMs(const std::string& AChemin, const char* AInterface, const char* APropriete) {
    ServicesErreurBusLocale erreur;
    uint64_t us = 0;
    if (sd_bus_get_property_trivial(FBus, kServicesDestination, AChemin.c_str(), AInterface, APropriete, &erreur.Valeur,
                                    't', &us) < 0)
      return 0;
    // systemd writes "no limit" as the largest 64-bit value, which is capped here to UINT32_MAX.
    // An ordinary 90 s arrives as 90000000 and becomes 90000. A failed read gives 0.
    return static_cast<uint32_t>(std::min<uint64_t>(us / 1000, UINT32_MAX));
  }

  // Reads the program and arguments of the first command only, leaving out the status fields after
  // them. A missing command or a failed read leaves AMots as it was.
  void LireExecStart(const std::string& AChemin, std::vector<String>& AMots) {
    ServicesErreurBusLocale erreur;
    ServicesMessage reponse;
    if (sd_bus_get_property(FBus, kServicesDestination, AChemin.c_str(), "org.freedesktop.systemd1.Service",
                            "ExecStart", &erreur.Valeur, &reponse.Valeur, "a(sasbttttuii)") < 0)
      return;
    // The containers are entered in the order of the signature, the array and then its first
    // structure; a result of 0 means there is no command.
    sd_bus_message* m = reponse.Valeur;
    if (sd_bus_message_enter_container(m, 'a', "(sasbttttuii)") <= 0) return;
    if (sd_bus_message_enter_container(m, 'r', "sasbttttuii") <= 0) return;
    const char* programme = nullptr;
    if (sd_bus_message_read(m, "s", &programme) < 0) return;
    char** arguments = nullptr;
    if (sd_bus_message_read_strv(m, &arguments) < 0) return;
    AMots.push_back(UTF8ToString(programme));
    for (char** a = arguments; a != nullptr && *a != nullptr; ++a) {
      if (a != arguments) AMots.push_back(UTF8ToString(*a));  // argv[0] repeats the program
      // The array and each of its strings are separate allocations, so argv[0] is freed too
      // although it is not kept.
      free(*a);
    }
    free(arguments);
  }
};

}  // namespace

int EcrireFichierUnite(const String& ADossier, const String& ANom, std::string_view AContenu) {
  // The name is checked before the path is built from it.
  if (!ServicesNomFichierSur(ANom)) return EINVAL;
  try {
    TFluxRemplacementFichier flux(ADossier + u"/" + ANom + u".service", 0644);
    if (!flux.DefinirMode(0644)) return EPERM;
    flux.WriteBuffer(AContenu.data(), static_cast<int64_t>(AContenu.size()));
    // Comes after the mode and all the bytes, so an error in either returns before the file is
    // validated.
    flux.Valider();
    return 0;
  } catch (const Exception&) {
    // Callers take 0 for success, so a failure without an errno becomes EIO.
    return errno != 0 ? errno : EIO;
  }
}

std::unique_ptr<IGestionnaireServices> OuvrirGestionnaireServicesSystemd(int& AErreur, const String& ADossierUnites) {
  sd_bus* bus = nullptr;
  const int r = sd_bus_open_system(&bus);
  if (r < 0) {
    // The library returns a negated errno; the caller receives it positive, with a null manager.
    AErreur = -r;
    return nullptr;
  }
  // Bounds the calls that give no timeout of their own, so a silent manager cannot block the
  // caller for longer than 25 seconds per call.
  sd_bus_set_method_call_timeout(bus, kServicesDelaiAppelUs);
  AErreur = 0;
  return std::make_unique<TGestionnaireServicesSystemd>(bus, ADossierUnites);
}

// Looks at the name of process 1. If it cannot be read, nom stays empty and the answer is false.
bool SystemdEstLeGestionnaire() {
  std::ifstream comm("/proc/1/comm");
  std::string nom;
  std::getline(comm, nom);
  return nom == "systemd";
}

// ---- the fake ----

TGestionnaireServicesFactice::TGestionnaireServicesFactice(String ADossierUnites)
    : FDossierUnites(std::move(ADossierUnites)) {}

// With a folder, the file is really written, and a failed write returns before any unit is
// recorded. Installing over an existing unit resets its properties but keeps its scripted states
// and answers.
int TGestionnaireServicesFactice::InstallerUnite(const String& ANom, std::string_view AContenu) {
  if (FErreurGlobale) return FErreurGlobale;
  if (!FDossierUnites.empty())
    if (const int e = EcrireFichierUnite(FDossierUnites, ANom, AContenu)) return e;
  FCommandes.push_back(u"install " + ANom);
  TypeUniteFactice& unite = FUnites[ANom];
  unite.Proprietes = {};
  unite.Proprietes.ActiveState = u"inactive";
  unite.Proprietes.SubState = u"dead";
  unite.Proprietes.UnitFileState = u"enabled";
  unite.Proprietes.AttenteDemarrageMs = 90000;
  unite.Proprietes.AttenteArretMs = 90000;
  if (!FDossierUnites.empty()) unite.Proprietes.FragmentPath = FDossierUnites + u"/" + ANom + u".service";
  for (const auto& [cle, valeur] : LireLignesUnite(AContenu)) {
    if (cle == "Description") {
      // Systemd gives the text with its specifiers expanded; "%%" is the only one written.
      std::string texte;
      for (size_t i = 0; i < valeur.size(); ++i) {
        texte += valeur[i];
        // Skips the second sign of a pair: "50%% done" gives "50% done". A single "%" is kept as
        // it is.
        if (valeur[i] == '%' && i + 1 < valeur.size() && valeur[i + 1] == '%') ++i;
      }
      unite.Proprietes.Description = UTF8ToString(texte);
    }
    if (cle == "ExecStart")
      if (const auto mots = DecouperMotsUnite(valeur))
        for (const std::string& mot : *mots) unite.Proprietes.ExecStart.push_back(UTF8ToString(mot));
  }
  return 0;
}

int TGestionnaireServicesFactice::SupprimerUnite(const String& ANom) {
  if (FErreurGlobale) return FErreurGlobale;
  // The name is checked here because it also forms the path given to std::remove.
  if (!ServicesNomFichierSur(ANom)) return EINVAL;
  if (!FUnites.erase(ANom)) return kErreurServiceInexistant;
  FCommandes.push_back(u"remove " + ANom);
  if (!FDossierUnites.empty()) std::remove(UTF8Encode(FDossierUnites + u"/" + ANom + u".service").c_str());
  return 0;
}

int TGestionnaireServicesFactice::ListerUnites(std::vector<TypeUniteListee>& AUnites) {
  AUnites.clear();
  if (FErreurGlobale) return FErreurGlobale;
  for (const auto& [nom, unite] : FUnites) AUnites.push_back({nom, unite.Proprietes.Description});
  return 0;
}

int TGestionnaireServicesFactice::LireUnite(const String& ANom, TypeProprietesUnite& AProprietes) {
  if (FErreurGlobale) return FErreurGlobale;
  const auto it = FUnites.find(ANom);
  if (it == FUnites.end()) return kErreurServiceInexistant;
  TypeUniteFactice& unite = it->second;
  // Each read consumes one scripted state, except the last, which stays: with A and B queued,
  // successive reads give A, B, B. This plays a service changing state while a caller polls it.
  if (!unite.EtatsScriptes.empty()) {
    unite.Proprietes = unite.EtatsScriptes.front();
    if (unite.EtatsScriptes.size() > 1) unite.EtatsScriptes.pop_front();
  }
  AProprietes = unite.Proprietes;
  return 0;
}

int TGestionnaireServicesFactice::DemarrerUnite(const String& ANom) {
  if (FErreurGlobale) return FErreurGlobale;
  const auto it = FUnites.find(ANom);
  if (it == FUnites.end()) return kErreurServiceInexistant;
  FCommandes.push_back(u"start " + ANom);
  // Returns the answer set for this unit and leaves its state alone; any change of state has to
  // come from the scripted states. The command is recorded even when the answer is an error.
  return it->second.ReponseDemarrage;
}

int TGestionnaireServicesFactice::ArreterUnite(const String& ANom) {
  if (FErreurGlobale) return FErreurGlobale;
  const auto it = FUnites.find(ANom);
  if (it == FUnites.end()) return kErreurServiceInexistant;
  FCommandes.push_back(u"stop " + ANom);
  return it->second.ReponseArret;
}

}  // namespace orv

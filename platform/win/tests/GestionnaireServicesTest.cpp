/*
 * Runs the service manager client against a fake systemd on a private bus. The fixture's static
 * handlers answer the manager's methods and the unit properties from FUnites, and log the calls
 * that change something in FAppels. Unit files are real: the client writes them in a temporary
 * folder and the fake reads them on Reload, as data passes from one to the other through that
 * folder. FVerrou guards both containers, because handlers and test reach them separately. The
 * tests then check the results, the files and the exact order of the logged calls.
 */
#include "platform/win/GestionnaireServices.h"

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/Processus.h"
#include "platform/win/UnitesSystemd.h"
#include "platform/win/tests/BusPriveEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

// What the fake knows of one unit. Fichier is empty for units set up by the fixture without a
// file, which Reload then leaves alone. Protegee makes start and stop answer with an access error.
struct ServicesBusUnite {
  std::string Description, Actif = "inactive", Fichier, EtatFichier = "disabled";
  std::vector<std::string> ExecStart;
  int32_t Statut = 0;
  bool Protegee = false;
};

// A private bus standing for the system bus, on which a fake systemd keeps its units in memory
// and reads the unit files of its folder when reloaded.
class GestionnaireServicesBus : public testing::Test {
protected:
  // The units, objects and name are all in place before the bus is served, and the client is
  // opened last because it connects to that bus.
  void SetUp() override {
    if (!test::CommandeDisponible("dbus-daemon")) GTEST_SKIP() << "dbus-daemon is missing";
    ASSERT_NO_FATAL_FAILURE(FBus.Ouvrir(FDossier.Chemin(), "DBUS_SYSTEM_BUS_ADDRESS"));
    std::filesystem::create_directory(FDossier / "unites");

    // This unit is left out by ListUnits and named by ListUnitFiles, which makes it the case of a
    // service that is installed but not loaded.
    FUnites["fichier-seul"] = {"Kerbel - Fichier seul", "inactive", "", "disabled", {"/bin/true"}, 0, false};
    FUnites["protegee"] = {"Protégée", "active", "", "enabled", {"/bin/sleep", "9"}, 0, true};

    ASSERT_GE(sd_bus_add_object_vtable(FBus.Bus(), nullptr, "/org/freedesktop/systemd1",
                                       "org.freedesktop.systemd1.Manager", TableManager, this),
              0);
    // A fallback table answers for paths below the prefix, so units that appear later need no
    // registration of their own. TrouverUnite decides which paths exist.
    ASSERT_GE(sd_bus_add_fallback_vtable(FBus.Bus(), nullptr, "/org/freedesktop/systemd1/unit",
                                         "org.freedesktop.systemd1.Unit", TableUnite, TrouverUnite, this),
              0);
    ASSERT_GE(sd_bus_add_fallback_vtable(FBus.Bus(), nullptr, "/org/freedesktop/systemd1/unit",
                                         "org.freedesktop.systemd1.Service", TableService, TrouverUnite, this),
              0);
    ASSERT_GE(sd_bus_request_name(FBus.Bus(), "org.freedesktop.systemd1", 0), 0);
    FBus.Servir();
    // The starting value is not zero, so the check below shows that the call really set it.
    int erreur = -1;
    FGestionnaire = OuvrirGestionnaireServicesSystemd(erreur, FDossier.Sous("unites"));
    ASSERT_EQ(erreur, 0);
    ASSERT_TRUE(FGestionnaire);
  }

  void TearDown() override {
    // The client is released before the bus it is connected to is closed.
    FGestionnaire.reset();
    FBus.Fermer();
  }

  std::vector<std::string> Appels() {
    std::lock_guard verrou(FVerrou);
    return FAppels;
  }

  test::DossierTemporaire FDossier;
  std::unique_ptr<IGestionnaireServices> FGestionnaire;

private:
  static GestionnaireServicesBus& Essai(void* AA) { return *static_cast<GestionnaireServicesBus*>(AA); }

  // Undoes the escaping of unit names in object paths: "kerbel_2dessai" after the prefix gives
  // "kerbel-essai". Returns an empty string if the path is not under the prefix. The decoded name
  // is allocated by sd-bus and freed here.
  static std::string NomDeChemin(const char* AChemin) {
    char* nom = nullptr;
    if (sd_bus_path_decode(AChemin, "/org/freedesktop/systemd1/unit", &nom) <= 0) return {};
    std::string resultat(nom);
    free(nom);
    return resultat;
  }

  // Accepts a name without looking it up. A unit that does not exist thus still answers property
  // reads, and says so through LoadState, instead of causing an unknown object error.
  static int TrouverUnite(sd_bus*, const char* AChemin, const char*, void* AEssai, void** AObjet, sd_bus_error*) {
    *AObjet = AEssai;
    return NomDeChemin(AChemin).empty() ? 0 : 1;
  }

  // Unit names carry ".service": the fake keeps them without.
  static std::string SansSuffixe(std::string ANom) {
    // The size test leaves a bare ".service" as it is, so the result is not emptied.
    if (ANom.size() > 8 && ANom.substr(ANom.size() - 8) == ".service") ANom.resize(ANom.size() - 8);
    return ANom;
  }

  // The reply is built by hand because the number of rows depends on FUnites. sd_bus_send with a
  // null bus uses the one the message is attached to, and the handler then drops its own
  // reference.
  static int ListUnits(sd_bus_message* AMessage, void* AEssai, sd_bus_error*) {
    auto& essai = Essai(AEssai);
    std::lock_guard verrou(essai.FVerrou);
    sd_bus_message* reponse = nullptr;
    sd_bus_message_new_method_return(AMessage, &reponse);
    sd_bus_message_open_container(reponse, 'a', "(ssssssouso)");
    for (const auto& [nom, unite] : essai.FUnites) {
      if (nom == "fichier-seul") continue;  // installed, not loaded
      const std::string n = nom + ".service";
      sd_bus_message_append(reponse, "(ssssssouso)", n.c_str(), unite.Description.c_str(), "loaded",
                            unite.Actif.c_str(), "running", "", "/org/freedesktop/systemd1/unit/x", 0u, "", "/");
    }
    // A unit of another type, which the client has to filter out of its list of services.
    sd_bus_message_append(reponse, "(ssssssouso)", "autre.socket", "Pas un service", "loaded", "active", "running", "",
                          "/", 0u, "", "/");
    sd_bus_message_close_container(reponse);
    const int r = sd_bus_send(nullptr, reponse, nullptr);
    sd_bus_message_unref(reponse);
    return r;
  }

  // Gives one plain service and one template, the latter to be left out by the client. This reply
  // has no description, so the client must get that of "fichier-seul" from the unit's properties.
  static int ListUnitFiles(sd_bus_message* AMessage, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(AMessage, "a(ss)", 2, "/lib/systemd/system/fichier-seul.service", "disabled",
                                      "/lib/systemd/system/modele@.service", "static");
  }

  // Returns a path for known and unknown names alike, so success here does not prove that the unit
  // exists.
  static int LoadUnit(sd_bus_message* AMessage, void*, sd_bus_error*) {
    const char* nom = nullptr;
    if (sd_bus_message_read(AMessage, "s", &nom) < 0) return -EINVAL;
    char* chemin = nullptr;
    sd_bus_path_encode("/org/freedesktop/systemd1/unit", SansSuffixe(nom).c_str(), &chemin);
    const int r = sd_bus_reply_method_return(AMessage, "o", chemin);
    free(chemin);
    return r;
  }

  // Handles both StartUnit and StopUnit and tells them apart by the member name. The call is
  // logged before the checks, so refused requests appear in FAppels too. The new state is set at
  // once, with no job left to wait for.
  static int Job(sd_bus_message* AMessage, void* AEssai, sd_bus_error* AErreur) {
    auto& essai = Essai(AEssai);
    const char *nom = nullptr, *mode = nullptr;
    if (sd_bus_message_read(AMessage, "ss", &nom, &mode) < 0) return -EINVAL;
    std::lock_guard verrou(essai.FVerrou);
    const std::string membre = sd_bus_message_get_member(AMessage);
    essai.FAppels.push_back(membre + " " + nom + " " + mode);
    const auto it = essai.FUnites.find(SansSuffixe(nom));
    if (it == essai.FUnites.end())
      return sd_bus_error_setf(AErreur, "org.freedesktop.systemd1.NoSuchUnit", "Unit %s not found.", nom);
    if (it->second.Protegee)
      return sd_bus_error_set(AErreur, "org.freedesktop.DBus.Error.AccessDenied", "Access denied");
    it->second.Actif = membre == "StartUnit" ? "active" : "inactive";
    return sd_bus_reply_method_return(AMessage, "o", "/org/freedesktop/systemd1/job/1");
  }

  static int Reload(sd_bus_message* AMessage, void* AEssai, sd_bus_error*) {
    auto& essai = Essai(AEssai);
    std::lock_guard verrou(essai.FVerrou);
    essai.FAppels.push_back("Reload");
    // Units whose file has been deleted are forgotten first. This is what makes a removed service
    // disappear, while units without a file are kept. erase returns the next iterator, so the loop
    // does not advance a dead one.
    for (auto it = essai.FUnites.begin(); it != essai.FUnites.end();)
      it = it->second.Fichier.empty() || std::filesystem::exists(it->second.Fichier) ? std::next(it)
                                                                                     : essai.FUnites.erase(it);
    for (const auto& entree : std::filesystem::directory_iterator(essai.FDossier / "unites")) {
      if (entree.path().extension() != ".service") continue;
      // Finds the unit or creates it with the default inactive and disabled state. For a known
      // unit the running state is kept and just the values from the file are refreshed.
      ServicesBusUnite& unite = essai.FUnites[entree.path().stem().string()];
      unite.Fichier = entree.path().string();
      const std::string contenu = essai.FDossier.Lire("unites/" + entree.path().filename().string());
      for (const auto& [cle, valeur] : LireLignesUnite(contenu)) {
        if (cle == "Description") unite.Description = valeur;
        // A command line that cannot be split into words leaves an empty command, which the
        // ExecStart property reports as an empty array.
        if (cle == "ExecStart") unite.ExecStart = DecouperMotsUnite(valeur).value_or(std::vector<std::string>{});
      }
    }
    return sd_bus_reply_method_return(AMessage, "");
  }

  // Handles enabling and disabling, told apart by the member name. The boolean arguments after the
  // names are left unread. The reply lists no changes: its last 0 is the length of the array.
  static int Activer(sd_bus_message* AMessage, void* AEssai, sd_bus_error*) {
    auto& essai = Essai(AEssai);
    char** noms = nullptr;
    if (sd_bus_message_read_strv(AMessage, &noms) < 0) return -EINVAL;
    const std::string membre = sd_bus_message_get_member(AMessage);
    {
      // The lock covers the shared containers alone; freeing the names and replying need none.
      std::lock_guard verrou(essai.FVerrou);
      for (char** n = noms; n && *n; ++n) {
        essai.FAppels.push_back(membre + " " + *n);
        essai.FUnites[SansSuffixe(*n)].EtatFichier = membre == "EnableUnitFiles" ? "enabled" : "disabled";
      }
    }
    for (char** n = noms; n && *n; ++n) free(*n);
    free(noms);
    return membre == "EnableUnitFiles" ? sd_bus_reply_method_return(AMessage, "ba(sss)", 0, 0)
                                       : sd_bus_reply_method_return(AMessage, "a(sss)", 0);
  }

  // The unit of the object path, or null ("not-found").
  static const ServicesBusUnite* UniteDe(GestionnaireServicesBus& AEssai, const char* AChemin) {
    const auto it = AEssai.FUnites.find(NomDeChemin(AChemin));
    return it == AEssai.FUnites.end() ? nullptr : &it->second;
  }

  // One getter for the string properties of a unit. For an unknown unit it gives "not-found",
  // "inactive" and "dead", and an empty string for the others.
  static int Texte(sd_bus*, const char* AChemin, const char*, const char* APropriete, sd_bus_message* AReponse,
                   void* AEssai, sd_bus_error*) {
    auto& essai = Essai(AEssai);
    std::lock_guard verrou(essai.FVerrou);
    const ServicesBusUnite* u = UniteDe(essai, AChemin);
    const std::string p = APropriete;
    std::string valeur;
    if (p == "LoadState") valeur = u ? "loaded" : "not-found";
    if (p == "ActiveState") valeur = u ? u->Actif : "inactive";
    if (p == "SubState") valeur = u && u->Actif == "active" ? "running" : "dead";
    if (p == "Description" && u) valeur = u->Description;
    if (p == "FragmentPath" && u) valeur = u->Fichier;
    if (p == "UnitFileState" && u) valeur = u->EtatFichier;
    return sd_bus_message_append(AReponse, "s", valeur.c_str());
  }

  // Serves the numeric properties first; what remains is ExecStart. Timeouts are in microseconds,
  // so 90'000'000 must reach the caller as 90000 ms and 1'500'000 as 1500 ms.
  static int Service(sd_bus*, const char* AChemin, const char*, const char* APropriete, sd_bus_message* AReponse,
                     void* AEssai, sd_bus_error*) {
    auto& essai = Essai(AEssai);
    std::lock_guard verrou(essai.FVerrou);
    const ServicesBusUnite* u = UniteDe(essai, AChemin);
    const std::string p = APropriete;
    if (p == "ExecMainStatus") return sd_bus_message_append(AReponse, "i", u ? u->Statut : 0);
    if (p == "TimeoutStartUSec") return sd_bus_message_append(AReponse, "t", uint64_t{90'000'000});
    if (p == "TimeoutStopUSec") return sd_bus_message_append(AReponse, "t", uint64_t{1'500'000});
    // ExecStart: one command, its arguments beginning with the program again.
    sd_bus_message_open_container(AReponse, 'a', "(sasbttttuii)");
    if (u && !u->ExecStart.empty()) {
      sd_bus_message_open_container(AReponse, 'r', "sasbttttuii");
      sd_bus_message_append(AReponse, "s", u->ExecStart.front().c_str());
      sd_bus_message_open_container(AReponse, 'a', "s");
      for (const std::string& mot : u->ExecStart) sd_bus_message_append(AReponse, "s", mot.c_str());
      sd_bus_message_close_container(AReponse);
      // These values match the rest of the structure, one per letter. The "t" fields are read as
      // 64-bit variable arguments, so a plain 0 there would be misread.
      sd_bus_message_append(AReponse, "bttttuii", 0, uint64_t{0}, uint64_t{0}, uint64_t{0}, uint64_t{0}, 0u, 0, 0);
      sd_bus_message_close_container(AReponse);
    }
    return sd_bus_message_close_container(AReponse);
  }

  // The signatures must agree with what the handlers read and append, because sd-bus checks
  // incoming arguments against them. Job and Activer each appear twice and rely on the member
  // name.
  static constexpr sd_bus_vtable TableManager[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("ListUnits", "", "a(ssssssouso)", ListUnits, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("ListUnitFiles", "", "a(ss)", ListUnitFiles, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("LoadUnit", "s", "o", LoadUnit, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("StartUnit", "ss", "o", Job, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("StopUnit", "ss", "o", Job, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("Reload", "", "", Reload, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("EnableUnitFiles", "asbb", "ba(sss)", Activer, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("DisableUnitFiles", "asb", "a(sss)", Activer, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END,
  };
  // With an offset of 0 the getter receives exactly the pointer set by TrouverUnite, which is the
  // fixture.
  static constexpr sd_bus_vtable TableUnite[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_PROPERTY("LoadState", "s", Texte, 0, 0),
      SD_BUS_PROPERTY("ActiveState", "s", Texte, 0, 0),
      SD_BUS_PROPERTY("SubState", "s", Texte, 0, 0),
      SD_BUS_PROPERTY("Description", "s", Texte, 0, 0),
      SD_BUS_PROPERTY("FragmentPath", "s", Texte, 0, 0),
      SD_BUS_PROPERTY("UnitFileState", "s", Texte, 0, 0),
      SD_BUS_VTABLE_END,
  };
  static constexpr sd_bus_vtable TableService[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_PROPERTY("ExecMainStatus", "i", Service, 0, 0),
      SD_BUS_PROPERTY("TimeoutStartUSec", "t", Service, 0, 0),
      SD_BUS_PROPERTY("TimeoutStopUSec", "t", Service, 0, 0),
      SD_BUS_PROPERTY("ExecStart", "a(sasbttttuii)", Service, 0, 0),
      SD_BUS_VTABLE_END,
  };

  // Declared before the lock and the containers, so it would be destroyed after them. Closing it
  // in TearDown keeps handlers from running on members that are gone.
  test::BusPriveEssai FBus;
  std::mutex FVerrou;
  std::vector<std::string> FAppels;
  std::map<std::string, ServicesBusUnite> FUnites;
};

// Follows one service through its life: install, list, read, start, stop, delete. The third word
// of the command contains a space and must survive quoting in the file, splitting by the fake and
// the trip over the bus.
TEST_F(GestionnaireServicesBus, InstallationListeEtatsEtSuppression) {
  constexpr std::string_view contenu =
      "[Unit]\nDescription=Kerbel - Essai\n[Service]\nExecStart=\"/opt/k/serveur\" \"-Serveur\" \"A B\" \"-svc\"\n";
  ASSERT_EQ(FGestionnaire->InstallerUnite(u"kerbel-essai", contenu), 0);
  EXPECT_EQ(FDossier.Lire("unites/kerbel-essai.service"), contenu);
  EXPECT_EQ(std::filesystem::status(FDossier / "unites/kerbel-essai.service").permissions(),
            std::filesystem::perms(0644));

  std::vector<TypeUniteListee> unites;
  ASSERT_EQ(FGestionnaire->ListerUnites(unites), 0);
  std::map<String, String> listees;
  // Going through a map makes the comparison independent of the order in which units are listed.
  for (const auto& u : unites) listees[u.Nom] = u.Description;
  // Loaded units, then installed files not loaded; no other kind of unit, no template.
  const std::map<String, String> attendues = {
      {u"kerbel-essai", u"Kerbel - Essai"}, {u"protegee", u"Protégée"}, {u"fichier-seul", u"Kerbel - Fichier seul"}};
  EXPECT_EQ(listees, attendues);

  TypeProprietesUnite p;
  ASSERT_EQ(FGestionnaire->LireUnite(u"kerbel-essai", p), 0);
  EXPECT_EQ(p.Description, u"Kerbel - Essai");
  EXPECT_EQ(p.ActiveState, u"inactive");
  // The fake creates units as "disabled", so this value shows that installing also enabled the
  // service.
  EXPECT_EQ(p.UnitFileState, u"enabled");
  EXPECT_EQ(p.ExecStart, (std::vector<String>{u"/opt/k/serveur", u"-Serveur", u"A B", u"-svc"}));
  EXPECT_EQ(p.AttenteDemarrageMs, 90000u);
  EXPECT_EQ(p.AttenteArretMs, 1500u);
  EXPECT_EQ(p.FragmentPath, FDossier.Sous("unites/kerbel-essai.service"));

  ASSERT_EQ(FGestionnaire->DemarrerUnite(u"kerbel-essai"), 0);
  ASSERT_EQ(FGestionnaire->LireUnite(u"kerbel-essai", p), 0);
  EXPECT_EQ(p.ActiveState, u"active");
  ASSERT_EQ(FGestionnaire->ArreterUnite(u"kerbel-essai"), 0);

  ASSERT_EQ(FGestionnaire->SupprimerUnite(u"kerbel-essai"), 0);
  EXPECT_FALSE(std::filesystem::exists(FDossier / "unites/kerbel-essai.service"));
  // The file is gone and Reload has dropped the unit, so LoadState is "not-found" and the client
  // turns that into an error code.
  EXPECT_EQ(FGestionnaire->LireUnite(u"kerbel-essai", p), kErreurServiceInexistant);
  // The order matters: systemd must reload before it can enable a new unit, and disabling comes
  // before the final reload. Listing and reading are not logged by the fake.
  const std::vector<std::string> appels = {"Reload",
                                           "EnableUnitFiles kerbel-essai.service",
                                           "StartUnit kerbel-essai.service replace",
                                           "StopUnit kerbel-essai.service replace",
                                           "DisableUnitFiles kerbel-essai.service",
                                           "Reload"};
  EXPECT_EQ(Appels(), appels);
}

// The errors arise in different ways: reading an unknown unit fails through its LoadState,
// starting one through the NoSuchUnit bus error, and stopping the protected one through
// AccessDenied.
TEST_F(GestionnaireServicesBus, ErreursDuBusEnCodes) {
  TypeProprietesUnite p;
  EXPECT_EQ(FGestionnaire->LireUnite(u"absente", p), kErreurServiceInexistant);
  EXPECT_EQ(FGestionnaire->DemarrerUnite(u"absente"), kErreurServiceInexistant);
  EXPECT_EQ(FGestionnaire->ArreterUnite(u"protegee"), kErreurAccesRefuse);
  EXPECT_EQ(FGestionnaire->SupprimerUnite(u"absente"), kErreurServiceInexistant);
  // Joined to the unit folder, this name would lead to its parent, which is why the next check
  // looks for the file directly under FDossier.
  EXPECT_NE(FGestionnaire->InstallerUnite(u"../evasion", "x"), 0);
  EXPECT_FALSE(std::filesystem::exists(FDossier / "evasion.service"));
}

}  // namespace
}  // namespace orv

// What the Service Control Manager gave the console, over systemd: the product's servers are
// service units, installed as unit files, started and stopped as jobs, and read through their
// properties. Two implementations: the system's manager reached over the system bus (sd-bus,
// org.freedesktop.systemd1) and an in-process fake with scripted states for the tests.
// Service names are unit names without their ".service" suffix.
#pragma once

#include <cerrno>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// Failures are errno values; the Windows codes they stand for are noted.
inline constexpr int kErreurServiceInexistant = ENOENT;  // 1060: the service does not exist
inline constexpr int kErreurAccesRefuse = EACCES;        // 5: access denied
inline constexpr int kErreurControleRefuse = EBUSY;      // 1061: cannot accept the control now

struct TypeUniteListee {
  String Nom;  // without ".service"
  String Description;
};

// The unit's properties as systemd names them; the wait hints are the start and stop time-outs.
struct TypeProprietesUnite {
  String Description;
  String ActiveState;  // "active", "activating", "deactivating", "inactive", "failed", "reloading"
  String SubState;
  String FragmentPath;
  std::vector<String> ExecStart;  // program and arguments of the first command
  String UnitFileState;           // "enabled", "disabled", "masked", …
  int32_t ExecMainStatus = 0;
  uint32_t AttenteDemarrageMs = 0;
  uint32_t AttenteArretMs = 0;
  // Grows while a pending start or stop moves on (systemd gives none: always 0 there).
  uint32_t Progression = 0;
};

class IGestionnaireServices {
public:
  virtual ~IGestionnaireServices() = default;

  // Writes the unit file of the service (replacing it whole, mode 0644), reloads the manager and
  // enables the unit. 0 or an errno value.
  virtual int InstallerUnite(const String& ANom, std::string_view AContenu) = 0;
  // Disables the unit, removes its file and reloads; a running unit keeps running until stopped.
  virtual int SupprimerUnite(const String& ANom) = 0;
  // The service units loaded or installed, each once.
  virtual int ListerUnites(std::vector<TypeUniteListee>& AUnites) = 0;
  // kErreurServiceInexistant when there is no such unit.
  virtual int LireUnite(const String& ANom, TypeProprietesUnite& AProprietes) = 0;
  // Start and stop jobs in mode "replace".
  virtual int DemarrerUnite(const String& ANom) = 0;
  virtual int ArreterUnite(const String& ANom) = 0;
};

// The system's manager over the system bus, unit files in ADossierUnites. Null with the errno in
// AErreur when the bus cannot be reached.
std::unique_ptr<IGestionnaireServices> OuvrirGestionnaireServicesSystemd(
    int& AErreur, const String& ADossierUnites = u"/etc/systemd/system");

// True when PID 1 is systemd (the machine runs its services as units).
bool SystemdEstLeGestionnaire();

// The fake: units in memory, unit files written in a folder (none when empty), every command
// journalled. A unit's properties are what the test sets, or, while scripted states remain, the
// next of them on each read (the last one stays).
class TGestionnaireServicesFactice : public IGestionnaireServices {
public:
  explicit TGestionnaireServicesFactice(String ADossierUnites = {});

  struct TypeUniteFactice {
    TypeProprietesUnite Proprietes;
    std::deque<TypeProprietesUnite> EtatsScriptes;
    // The answers to the next commands (0: accepted).
    int ReponseDemarrage = 0;
    int ReponseArret = 0;
  };

  TypeUniteFactice& Unite(const String& ANom) { return FUnites[ANom]; }
  bool Existe(const String& ANom) const { return FUnites.count(ANom) != 0; }
  // "start X", "stop X", "install X", "remove X", in order.
  const std::vector<String>& Commandes() const { return FCommandes; }
  // Every call fails with this errno when not 0 (a manager that cannot be reached).
  void DefinirErreurGlobale(int AErreur) { FErreurGlobale = AErreur; }

  int InstallerUnite(const String& ANom, std::string_view AContenu) override;
  int SupprimerUnite(const String& ANom) override;
  int ListerUnites(std::vector<TypeUniteListee>& AUnites) override;
  int LireUnite(const String& ANom, TypeProprietesUnite& AProprietes) override;
  int DemarrerUnite(const String& ANom) override;
  int ArreterUnite(const String& ANom) override;

private:
  String FDossierUnites;
  std::map<String, TypeUniteFactice> FUnites;
  std::vector<String> FCommandes;
  int FErreurGlobale = 0;
};

// Writes AContenu as the unit file of ANom in ADossier, atomically, mode 0644. 0 or errno; EINVAL
// for a name that would leave the folder (a "/", a leading ".", a control character).
int EcrireFichierUnite(const String& ADossier, const String& ANom, std::string_view AContenu);

}  // namespace orv

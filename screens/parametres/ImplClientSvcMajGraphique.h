// The console's update client: the questions and messages around a search, a download and an
// installation (asked with Yes / No, shown as errors), the proxy's error window when a download
// brought a page instead of the program, and, for the secondary client, the switch to a
// compatible version of another major number. Once the update service has asked the console to
// stop, nothing more is asked or shown. GUI thread only (every question is modal).
#pragma once

#include <functional>

#include "shell/miseajour/ClientSvcMaj.h"

namespace orv {

class TClientSvcMajGraphique : public TClientSvcMaj {
  ORV_CLASSE(TClientSvcMajGraphique, TClientSvcMaj)
public:
  using TClientSvcMaj::TClientSvcMaj;

  // AAutomatique: an update the program starts by itself, which asks nothing when the settings
  // forbid an update at start and says nothing when there is none.
  bool InstallerDerniereVersion(bool AAutomatique) override { return ProposerDerniereVersion(AAutomatique); }
  // ASiPrete: the running version can still connect (then a silent proposal asks nothing unless
  // the version is downloaded already).
  bool InstallerVersion(const TypeVersion& AVersion, bool ASiPrete, bool AAutomatique) override {
    return ProposerVersion(AVersion, ASiPrete, AAutomatique);
  }

  // Both answer whether the console is stopping for the update.
  bool ProposerDerniereVersion(bool ASilencieux);
  bool ProposerVersion(const TypeVersion& AVersion, bool AVersionActuelleUtilisable, bool ASilencieux);

protected:
  // False at once once stopping; else Yes / No.
  bool Confirmer(StringView ATexte);
  // Nothing once stopping; else an error message.
  void AfficherMessage(StringView ATexte);

private:
  // Downloads unless ADisponible, then installs, asking first when other instances run; the
  // errors shown.
  void TelechargerEtInstaller(const TypeVersion& AVersion, bool ADisponible);
  // Whether the console stops; when not, the scheduled updates go on.
  bool Conclure();
  String NomApplication();
};

class TClientSvcMajGraphiqueSecondaire : public TClientSvcMajGraphique, public IClientSvcMajSecondaire {
  ORV_CLASSE(TClientSvcMajGraphiqueSecondaire, TClientSvcMajGraphique, IClientSvcMajSecondaire)
public:
  // Starts the program of a compatible version with its folder as working folder; raises on
  // failure.
  using TLanceur = std::function<void(const String& AProgramme)>;
  using TTerminaison = std::function<void()>;

  // ARacineInstallation: the folder under which the product's versions are installed; a program
  // the update service names elsewhere is not started (by default the folder above the console's
  // own). ALanceur and ATerminaison: how the program is started and the console ended (the
  // system's and the application's by default).
  explicit TClientSvcMajGraphiqueSecondaire(const Ref<IClientBasNiveauSvcMaj>& AClientBasNiveau,
                                            String ARacineInstallation = {}, TLanceur ALanceur = nullptr,
                                            TTerminaison ATerminaison = nullptr);

  bool InstallerVersion(const TypeVersion& AVersion, bool ASiPrete, bool AAutomatique) override {
    return ProposerVersion(AVersion, ASiPrete, AAutomatique);
  }
  // The compatible version already installed is started, else proposed for installation and
  // then started; the console ends. Whether it does.
  bool InstallerVersionCompatible(const TypeVersion& AVersion) override { return ProposerVersionCompatible(AVersion); }
  bool ProposerVersionCompatible(const TypeVersion& AVersion);

  // Whether AProgramme is an existing regular executable inside the installation folder, once
  // every symbolic link is resolved.
  bool ProgrammeAutorise(const String& AProgramme) const;

private:
  // Starts AProgramme and ends the console; true. An unsafe path is shown and refused: false.
  bool Basculer(const String& AProgramme);

  String FRacineInstallation;
  TLanceur FLanceur;
  TTerminaison FTerminaison;
};

}  // namespace orv

// What the server entities and the console object hold of the update clients: the low-level
// client, which talks to the update service for one program, and the client the application uses,
// which adds the decisions that make an update happen and serves the service's journal as an
// event source. Only the contracts live here; the clients are built above.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/logging/AdminServeurJournalEvenement.h"
#include "foundation/properties/I_InformationApplication.h"
#include "shell/miseajour/InterfacesSvcMaj.h"

namespace orv {

// The low-level client. The operations that call the service fail, without reaching it, with a
// silent abort while the service has not said it is ready.
class IClientBasNiveauSvcMaj : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{04ACE108-3DF2-4D02-9BFC-D3BAC006B3F0}");
  virtual Ref<IInformationApplication> GetInformationApplication() = 0;
  virtual TypeParamClientSvcMaj GetParam() = 0;
  virtual void SetParam(const TypeParamClientSvcMaj& AParam) = 0;
  // Whether the service is ready for this program.
  virtual bool EstConnecte() = 0;
  virtual bool EstLanceEnModeMaj() = 0;
  virtual TypeVersion GetMeilleureVersion() = 0;
  virtual void SetMeilleureVersion(const TypeVersion& AVersion) = 0;
  virtual bool GetMajProgrammeeActive() = 0;
  virtual void SetMajProgrammeeActive(bool AActive) = 0;
  virtual bool EstArretePourMaj() = 0;
  virtual void ChercherDerniereVersionEx(bool AForcerInterrogation, TypeVersion& AVersion) = 0;
  virtual bool VersionDisponible(const TypeVersion& AVersion) = 0;
  virtual void TelechargerVersion(const TypeVersion& AVersion) = 0;
  virtual int32_t NombreAutresClientsDeMemeExecutable() = 0;
  virtual void InstallerVersion(const TypeVersion& AVersion) = 0;
  virtual bool ServiceTelechargementAccessible() = 0;
  virtual bool DroitDEcrireDans(const String& ACheminUnc) = 0;
  virtual String GetJournal(std::span<const String> ACategories, int32_t AIndiceJournal) = 0;
  virtual bool InstallerVersionAEchoue(const TypeVersion& AVersion, int32_t AIntervalle) = 0;
  // The executable of that version when it is installed, else empty.
  virtual String LaVersionEstInstallee(const TypeVersion& AVersion) = 0;
  // The executable installed, empty when nothing was.
  virtual String InstallerVersionMajeure(const TypeVersion& AVersion) = 0;
  virtual bool ArretPossiblePourDemandeMaj(String& ARaisonRefus) = 0;
  virtual void Demarrer() = 0;
  virtual void Arreter() = 0;
  virtual void AttendreConnexionServiceMaj() = 0;
  virtual bool MajProgrammee(TypeProduitKerbel& AProduit, TypeGenreApplicationKerbel& AGenreApp, TypeVersion& AVersion,
                             int32_t& ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj& ANatureDelai) = 0;
  virtual void AjouterAbonne(const Ref<IAbonneClientSvcMaj>& AAbonne) = 0;
  virtual void EnleverAbonne(const Ref<IAbonneClientSvcMaj>& AAbonne) = 0;

protected:
  ~IClientBasNiveauSvcMaj() = default;
};

// The update client of the application, registered in its extension dictionary.
class IClientSvcMaj : public ISourceJournalEvenements {
public:
  static constexpr Guid IID = Guid::Litteral("{58DA1C67-183D-4814-A268-A8C518F3A919}");
  virtual bool EstConnecte() = 0;
  virtual bool ServiceTelechargementAccessible() = 0;
  virtual TypeParamClientSvcMaj GetParam() = 0;
  virtual void SetParam(const TypeParamClientSvcMaj& AParam) = 0;
  virtual Ref<IInformationApplication> GetInformationApplication() = 0;
  virtual TypeVersion GetMeilleureVersion() = 0;
  virtual void SetMeilleureVersion(const TypeVersion& AVersion) = 0;
  virtual void Demarrer() = 0;
  virtual void Arreter() = 0;
  virtual void AttendreConnexionServiceMaj() = 0;
  // Whether the program has been asked to stop for the update.
  virtual bool MettreAJour() = 0;
  virtual bool MajProgrammee(TypeProduitKerbel& AProduit, TypeGenreApplicationKerbel& AGenreApp, TypeVersion& AVersion,
                             int32_t& ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj& ANatureDelai) = 0;
  virtual void AjouterAbonne(const Ref<IAbonneClientSvcMaj>& AAbonne) = 0;
  virtual void EnleverAbonne(const Ref<IAbonneClientSvcMaj>& AAbonne) = 0;
  virtual Ref<IClientBasNiveauSvcMaj> GetClientBasNiveau() = 0;

protected:
  ~IClientSvcMaj() = default;
};

class IClientSvcMajSecondaire : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C082FC95-59FE-437C-8CD9-1DE78707117F}");
  // AAutomatique: an update the program starts by itself, not one a user asked for. Whether the
  // program has been asked to stop for the update.
  virtual bool InstallerVersion(const TypeVersion& AVersion, bool ASiPrete, bool AAutomatique) = 0;
  // Switches to an installed or newly installed compatible major version.
  virtual bool InstallerVersionCompatible(const TypeVersion& AVersion) = 0;

protected:
  ~IClientSvcMajSecondaire() = default;
};

}  // namespace orv

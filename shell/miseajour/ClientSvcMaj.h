// The update client the application registers: it passes most operations to the low-level client
// and adds the decisions that make an update happen (which version, whether to download first,
// whether an automatic update may go on, the scheduled updates' state afterwards), and it serves
// the update service's journal as an event source. The non-graphical variant decides without
// asking anybody; the console's graphical variant asks the user.
#pragma once

#include "shell/miseajour/ClientsSvcMaj.h"

namespace orv {

class TClientSvcMaj : public TObjetInterfacable, public IClientSvcMaj {
  ORV_CLASSE(TClientSvcMaj, TObjetInterfacable, IClientSvcMaj, ISourceJournalEvenements)
public:
  // Built auto-free; holds AClientBasNiveau for its whole life.
  explicit TClientSvcMaj(const Ref<IClientBasNiveauSvcMaj>& AClientBasNiveau);

  // ISourceJournalEvenements: a page of the service's journal, read as events.
  Ref<IDOMDocument> GetDocumentJournal(const TypeCategories& ACategories, int AIndiceJournal) override;
  // Always fails: the journal is read by page only.
  Ref<IDOMDocument> GetDocumentExtraction(const std::vector<String>& ADescripteur) override;

  bool EstConnecte() override { return FClientBasNiveau->EstConnecte(); }
  bool ServiceTelechargementAccessible() override { return FClientBasNiveau->ServiceTelechargementAccessible(); }
  TypeParamClientSvcMaj GetParam() override { return FClientBasNiveau->GetParam(); }
  void SetParam(const TypeParamClientSvcMaj& AParam) override { FClientBasNiveau->SetParam(AParam); }
  Ref<IInformationApplication> GetInformationApplication() override {
    return FClientBasNiveau->GetInformationApplication();
  }
  TypeVersion GetMeilleureVersion() override { return FClientBasNiveau->GetMeilleureVersion(); }
  void SetMeilleureVersion(const TypeVersion& AVersion) override { FClientBasNiveau->SetMeilleureVersion(AVersion); }
  void Demarrer() override { FClientBasNiveau->Demarrer(); }
  void Arreter() override { FClientBasNiveau->Arreter(); }
  void AttendreConnexionServiceMaj() override { FClientBasNiveau->AttendreConnexionServiceMaj(); }
  // The latest version when the settings ask for it, else the best version when it is ready; a
  // user's request.
  bool MettreAJour() override;
  bool MajProgrammee(TypeProduitKerbel& AProduit, TypeGenreApplicationKerbel& AGenreApp, TypeVersion& AVersion,
                     int32_t& ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj& ANatureDelai) override {
    return FClientBasNiveau->MajProgrammee(AProduit, AGenreApp, AVersion, ANbSecondesAvantMaj, ANatureDelai);
  }
  void AjouterAbonne(const Ref<IAbonneClientSvcMaj>& AAbonne) override { FClientBasNiveau->AjouterAbonne(AAbonne); }
  void EnleverAbonne(const Ref<IAbonneClientSvcMaj>& AAbonne) override { FClientBasNiveau->EnleverAbonne(AAbonne); }
  Ref<IClientBasNiveauSvcMaj> GetClientBasNiveau() override { return FClientBasNiveau; }

  // AAutomatique: an update the program starts by itself, not one a user asked for. Both answer
  // whether the program has been asked to stop for the update.
  virtual bool InstallerDerniereVersion(bool AAutomatique) = 0;
  virtual bool InstallerVersion(const TypeVersion& AVersion, bool ASiPrete, bool AAutomatique) = 0;

protected:
  // The version to install for ADemandee, which also becomes the best version: a special version
  // as it is; else its first three numbers, or the latest version when it has those three.
  TypeVersion VersionAInstaller(const TypeVersion& ADemandee, bool AAutomatique);
  // The version of the program this client serves.
  TypeVersion VersionPropre();

  Ref<IClientBasNiveauSvcMaj> FClientBasNiveau;
};

// Decides without asking anybody: the client of the update-mode application.
class TClientSvcMajNonGraphique : public TClientSvcMaj {
  ORV_CLASSE(TClientSvcMajNonGraphique, TClientSvcMaj)
public:
  using TClientSvcMaj::TClientSvcMaj;

  bool InstallerDerniereVersion(bool AAutomatique) override;
  // A special version only over a special version, a normal one only over a normal one.
  bool InstallerVersion(const TypeVersion& AVersion, bool ASiPrete, bool AAutomatique) override;

private:
  // Fails with the refusal's reason when the program may not stop for the update.
  void VerifierArretPossible();
  // Downloads AVersion unless it is ready, then installs it.
  void TelechargerEtInstaller(const TypeVersion& AVersion, bool APrete);
  // Whether the program is stopping for the update; when not, scheduled updates go on.
  bool ConclureInstallation();
};

class TClientSvcMajNonGraphiqueSecondaire : public TClientSvcMajNonGraphique, public IClientSvcMajSecondaire {
  ORV_CLASSE(TClientSvcMajNonGraphiqueSecondaire, TClientSvcMajNonGraphique, IClientSvcMajSecondaire)
public:
  using TClientSvcMajNonGraphique::TClientSvcMajNonGraphique;

  bool InstallerVersion(const TypeVersion& AVersion, bool ASiPrete, bool AAutomatique) override {
    return TClientSvcMajNonGraphique::InstallerVersion(AVersion, ASiPrete, AAutomatique);
  }
  // Nobody to ask: no switch to another major version.
  bool InstallerVersionCompatible(const TypeVersion& AVersion) override;
};

}  // namespace orv

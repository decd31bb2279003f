/*
 * Runs the update settings frame against a remote server's update service. Actualiser fetches the
 * settings, connection state and best version in one call and keeps them in the frame. The nested
 * client answers the matching getters from those copies and forwards real operations to the
 * service, which Service() obtains on first need. The constructor must fill the copies before it
 * hands the client to the base frame, and the destructor cuts the client's link to the frame.
 */
#include "screens/onglets/Frame_ConfigMajAS.h"

#include "administration/entites/GestionServeurAdministre.h"
#include "administration/entites/ServeurAdministre.h"
#include "screens/communs/RelaisActualisation.h"
#include "screens/parametres/ImplClientSvcMajGraphique.h"

namespace orv {

// The frame's low-level client: each operation goes to the frame while it lives; once it is gone
// (its update client may be held a little longer), the server is not reached any more.
class TFrameConfigMajAS::TClientBasNiveauServeur : public TObjetInterfacable, public IClientBasNiveauSvcMaj {
  ORV_CLASSE(TClientBasNiveauServeur, TObjetInterfacable, IClientBasNiveauSvcMaj)
public:
  explicit TClientBasNiveauServeur(TFrameConfigMajAS& AFrame) : TObjetInterfacable(true), FFrame(&AFrame) {}
  // From here on the getters give empty values, the forwarded operations abort through Frame(),
  // and the fixed answers stay the same.
  void Couper() { FFrame = nullptr; }

  Ref<IInformationApplication> GetInformationApplication() override {
    return FFrame ? FFrame->FEntite.InformationApplication() : nullptr;
  }
  // Answered from the frame's copy without calling the server, so it is as recent as the last
  // Actualiser or SetParam.
  TypeParamClientSvcMaj GetParam() override { return FFrame ? FFrame->FParam : TypeParamClientSvcMaj{}; }
  void SetParam(const TypeParamClientSvcMaj& AParam) override {
    // The server comes first: if it refuses, the exception leaves the kept copy as it was. Frame()
    // has also checked FFrame by then, which is why the next line uses it directly.
    Frame().Service()->SetParam(AParam);
    FFrame->FParam = AParam;
  }
  bool EstConnecte() override { return FFrame && FFrame->FConnecte; }
  bool EstLanceEnModeMaj() override { return false; }
  TypeVersion GetMeilleureVersion() override { return FFrame ? FFrame->FMeilleureVersion : TypeVersion(); }
  void SetMeilleureVersion(const TypeVersion& AVersion) override {
    // Same order as SetParam: the copy changes only after the server has accepted the version.
    Frame().Service()->SetMeilleureVersion(AVersion);
    FFrame->FMeilleureVersion = AVersion;
  }
  bool GetMajProgrammeeActive() override { return false; }
  void SetMajProgrammeeActive(bool) override {}
  bool EstArretePourMaj() override { return false; }
  void ChercherDerniereVersionEx(bool AForcerInterrogation, TypeVersion& AVersion) override {
    Frame().Service()->ChercherDerniereVersionEx(AForcerInterrogation, AVersion);
  }
  bool VersionDisponible(const TypeVersion& AVersion) override {
    return Frame().Service()->VersionDisponible(AVersion);
  }
  void TelechargerVersion(const TypeVersion& AVersion) override { Frame().Service()->TelechargerVersion(AVersion); }
  int32_t NombreAutresClientsDeMemeExecutable() override {
    return Frame().Service()->NombreAutresClientsDeMemeExecutable();
  }
  void InstallerVersion(const TypeVersion& AVersion) override { Frame().Service()->InstallerVersion(AVersion); }
  bool ServiceTelechargementAccessible() override { return Frame().Service()->ServiceTelechargementAccessible(); }
  bool DroitDEcrireDans(const String& ACheminUnc) override { return Frame().Service()->DroitDEcrireDans(ACheminUnc); }
  String GetJournal(std::span<const String> ACategories, int32_t AIndiceJournal) override {
    return Frame().Service()->GetJournal(ACategories, AIndiceJournal);
  }
  bool InstallerVersionAEchoue(const TypeVersion&, int32_t) override { return false; }
  String LaVersionEstInstallee(const TypeVersion&) override { return {}; }
  String InstallerVersionMajeure(const TypeVersion&) override { return {}; }
  bool ArretPossiblePourDemandeMaj(String& ARaisonRefus) override {
    // Emptied first so that the caller doesn't read an old reason when the call aborts or gives
    // none.
    ARaisonRefus.clear();
    return Frame().Service()->ArretPossiblePourDemandeMaj(ARaisonRefus);
  }
  void Demarrer() override {}
  void Arreter() override {}
  void AttendreConnexionServiceMaj() override {
    // A server without the service has nothing to wait for.
    if (FFrame && FFrame->FService) FFrame->FService->AttendreConnexionServiceMaj();
  }
  bool MajProgrammee(TypeProduitKerbel& AProduit, TypeGenreApplicationKerbel& AGenreApp, TypeVersion& AVersion,
                     int32_t& ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj& ANatureDelai) override {
    return Frame().Service()->MajProgrammee(AProduit, AGenreApp, AVersion, ANbSecondesAvantMaj, ANatureDelai);
  }
  void AjouterAbonne(const Ref<IAbonneClientSvcMaj>&) override {}
  void EnleverAbonne(const Ref<IAbonneClientSvcMaj>&) override {}

private:
  // The frame; a silent abort once it is gone.
  TFrameConfigMajAS& Frame() {
    // EAbort rather than an ordinary error: an operation arriving after the frame has closed is
    // not something to report to the user.
    if (!FFrame) throw EAbort(u"");
    return *FFrame;
  }

  // Not owned, and null after Couper. Methods that can do without the frame test it; the others go
  // through Frame().
  TFrameConfigMajAS* FFrame;
};

TFrameConfigMajAS::TFrameConfigMajAS(TComponent* AOwner, TGestionServeurAdministre& AEntite,
                                     TModificateurs AModificateurs, IGestionnaireServices* AServices)
    : TFrameConfigMaj(AOwner, std::move(AModificateurs), AServices),
      FEntite(AEntite),
      FRelais(Creer<TRelaisActualisation>([this] { Actualiser(); })) {
  FEntite.AbonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
  // Comes before Initialiser so that the client already has settings, connection state and best
  // version to give when the base frame starts using it.
  Actualiser();
  SetAlign(alClient);
  // Kept in a member as well as given to the update client, because the destructor needs it to cut
  // the link.
  FClientBasNiveau = Ref<IClientBasNiveauSvcMaj>(Creer<TClientBasNiveauServeur>(*this).get());
  Initialiser(Ref<IClientSvcMaj>(Creer<TClientSvcMajGraphique>(FClientBasNiveau).get()));
}

TFrameConfigMajAS::~TFrameConfigMajAS() {
  FEntite.DesabonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
  FRelais->Couper();
  // The member has the interface's type, which has no Couper, hence the cast. Without this call, a
  // client still held elsewhere would keep a pointer to a destroyed frame.
  if (auto* client = dynamic_cast<TClientBasNiveauServeur*>(FClientBasNiveau.get())) client->Couper();
}

Ref<IServiceASConfigMaj> TFrameConfigMajAS::Service() {
  // Kept after the first success. When GetService raises, FService stays null and the next call
  // tries again.
  if (!FService) FService = FEntite.GetService<IServiceASConfigMaj>();
  return FService;
}

void TFrameConfigMajAS::Actualiser() {
  Ref<IServiceASConfigMaj> service;
  // When the service is not offered, the service and values from the last successful reading stay
  // in place.
  if (!FEntite.TryGetServiceType(service)) return;
  FService = service;
  // Read whole before anything is kept.
  TypeParamClientSvcMaj param;
  bool connecte = false;
  TypeVersion meilleure;
  // Fills locals, so an exception here leaves the three kept values consistent with one another.
  // FService has already been replaced by then.
  FService->GetInformations(param, connecte, meilleure);
  FParam = param;
  FConnecte = connecte;
  FMeilleureVersion = meilleure;
}

TInstanciateurConfigMajAS::TInstanciateurConfigMajAS(TGestionServeurAdministre& AEntite)
    : TInstanciateurFrameAS(&AEntite), FServeur(AEntite) {}

TControl* TInstanciateurConfigMajAS::CreerFrame(TComponent* AOwner) {
  // The modifiers and the service manager keep their null defaults.
  return &Creer<TFrameConfigMajAS>(*AOwner, FServeur);
}

}  // namespace orv

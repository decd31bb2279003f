/*
 * Plays the update client that a console drives, with no network and no installation behind it.
 * Settings and best version live in two fields: the setters replace them whole and GetInformations
 * hands them back, so a console reads what it last sent. The other methods give constant answers
 * or merely write their trace line. The publishing function declares the update interfaces, then
 * creates the service on the list it receives.
 */
#include "tests/peers/ServiceASConfigMajFaux.h"

#include <cstdio>
#include <span>
#include <string>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "shell/miseajour/InterfacesSvcMaj.h"

namespace orv {

namespace {

// The flush makes each line visible at once to a test reading through a pipe, where standard
// output would otherwise be held in a buffer.
void EcrireLigneConfigMaj(const std::string& ATexte) {
  std::printf("config-maj %s\n", ATexte.c_str());
  std::fflush(stdout);
}

// Names come out in the table's order, whatever order the options were set in: the starting
// settings give "auto,heure". An empty set gives "-", so the trace line keeps its number of words.
std::string TexteOptionsMaj(const TypeOptionsSvcMaj& AOptions) {
  std::string texte;
  for (const auto& [option, nom] : {std::pair{osmMajAutomatique, "auto"}, std::pair{osmMajHeureFixe, "heure"},
                                    std::pair{osmDerniereVersion, "derniere"}})
    if (AOptions.Contient(option)) texte += (texte.empty() ? "" : ",") + std::string(nom);
  return texte.empty() ? "-" : texte;
}

class TServiceASConfigMajFaux : public TServiceInvocable, public IServiceASConfigMaj {
  ORV_CLASSE(TServiceASConfigMajFaux, TServiceInvocable, IServiceASConfigMaj)
public:
  using TServiceInvocable::TServiceInvocable;

  void GetInformations(TypeParamClientSvcMaj& AParam, bool& AConnecte, TypeVersion& AMeilleureVersion) override {
    EcrireLigneConfigMaj("GetInformations");
    AParam = FParam;
    AConnecte = true;
    AMeilleureVersion = FMeilleure;
  }
  // With the starting settings the trace reads "SetParam auto,heure 510 1". Nothing is checked
  // before the whole record is replaced.
  void SetParam(const TypeParamClientSvcMaj& AParam) override {
    EcrireLigneConfigMaj("SetParam " + TexteOptionsMaj(AParam.OptionsMaj) + " " + std::to_string(AParam.HeureMaj) +
                         " " + std::to_string(AParam.MajDemarrage ? 1 : 0));
    FParam = AParam;
  }
  void SetMeilleureVersion(const TypeVersion& AVersion) override {
    EcrireLigneConfigMaj("SetMeilleureVersion " + UTF8Encode(AVersion.EnChaine()));
    FMeilleure = AVersion;
  }
  // The version found is a constant and is not stored: GetInformations goes on giving the last one
  // set through SetMeilleureVersion.
  void ChercherDerniereVersionEx(bool AForcerInterrogation, TypeVersion& AVersion) override {
    EcrireLigneConfigMaj("ChercherDerniereVersionEx " + std::to_string(AForcerInterrogation ? 1 : 0));
    AVersion = TypeVersion{2026, 2, 0, 1};
  }
  bool VersionDisponible(const TypeVersion&) override { return false; }
  void TelechargerVersion(const TypeVersion& AVersion) override {
    EcrireLigneConfigMaj("TelechargerVersion " + UTF8Encode(AVersion.EnChaine()));
  }
  int32_t NombreAutresClientsDeMemeExecutable() override { return 0; }
  void InstallerVersion(const TypeVersion& AVersion) override {
    EcrireLigneConfigMaj("InstallerVersion " + UTF8Encode(AVersion.EnChaine()));
  }
  bool ServiceTelechargementAccessible() override { return true; }
  bool DroitDEcrireDans(const String&) override { return true; }
  // Categories are joined by commas, or shown as "-" when there are none, followed by the index.
  String GetJournal(std::span<const String> ACategories, int32_t AIndiceJournal) override {
    std::string categories;
    for (const String& categorie : ACategories) categories += (categories.empty() ? "" : ",") + UTF8Encode(categorie);
    EcrireLigneConfigMaj("GetJournal " + (categories.empty() ? std::string("-") : categories) + " " +
                         std::to_string(AIndiceJournal));
    return {};
  }
  bool ArretPossiblePourDemandeMaj(String& ARaisonRefus) override {
    ARaisonRefus.clear();
    return true;
  }
  void Demarrer() override {}
  void AttendreConnexionServiceMaj() override { EcrireLigneConfigMaj("AttendreConnexionServiceMaj"); }
  bool MajProgrammee(TypeProduitKerbel&, TypeGenreApplicationKerbel&, TypeVersion& AVersion, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    AVersion = TypeVersion();
    return false;
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceASConfigMaj>(),
                                                         kTypeClientTous, false));
  }

private:
  // HeureMaj counts minutes from midnight: 510 = 8 × 60 + 30, thus 08h30.
  TypeParamClientSvcMaj FParam{
      .OptionsMaj = {osmMajAutomatique, osmMajHeureFixe}, .HeureMaj = 510, .MajDemarrage = true};
  TypeVersion FMeilleure{2026, 2, 0, 1};
};

}  // namespace

void PublierServiceASConfigMajFaux(TListeProxiesServicesInvocables& AListe) {
  DeclarerInterfacesSvcMaj();
  Creer<TServiceASConfigMajFaux>(true, AListe);
}

}  // namespace orv

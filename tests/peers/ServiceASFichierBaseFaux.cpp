#include "tests/peers/ServiceASFichierBaseFaux.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "administration/extensions/ServiceASFichierBase.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "database/file/ErreursFichier.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/serialisation/ObjetSerialisable.h"

namespace orv {

namespace {

void NoterFichierFaux(const std::string& AAppel) {
  std::printf("fichier %s\n", AAppel.c_str());
  std::fflush(stdout);
}

class TServiceASFichierBaseFaux : public TServiceInvocable, public IServiceASFichierBase {
  ORV_CLASSE(TServiceASFichierBaseFaux, TServiceInvocable, IServiceASFichierBase)
public:
  TServiceASFichierBaseFaux(TListeProxiesServicesInvocables& AListe, String AFichierBase)
      : TServiceInvocable(true, AListe), FFichierBase(std::move(AFichierBase)) {
    FInfos.BaseChargee = true;
    FInfos.NomFichier = FFichierBase;
    FInfos.Version = TypeVersion{2026, 1, 0, 0};
  }

  void GetInfos(TypeInfosBaseChargee& AInfos, TypeInfosDernieresBasesOuvertesAS& ADernieres) override {
    NoterFichierFaux("GetInfos");
    AInfos = FInfos;
    ADernieres = {9, 4, FDernieres};
  }
  void ChargerBase(const String& AFichier, const String& AEnregistrerSous, bool AForcer, bool AExemple,
                   String& ATraces) override {
    NoterFichierFaux("ChargerBase " + UTF8Encode(AFichier) + " " + UTF8Encode(AEnregistrerSous) + " " +
                     (AForcer ? "1" : "0") + " " + (AExemple ? "1" : "0"));
    if (!std::filesystem::is_regular_file(std::filesystem::path(UTF8Encode(AFichier))))
      throw EExceptionGestionFichierADistance(u"Le fichier " + AFichier + u" n'existe pas.", u"");
    constexpr StringView kAncienne = u".ancienne";
    if (AEnregistrerSous.empty() && AFichier.size() >= kAncienne.size() &&
        StringView(AFichier).substr(AFichier.size() - kAncienne.size()) == kAncienne)
      throw EExceptionGFADDemandeEnregistrerSous(u"Cette base doit être enregistrée sous un autre nom.",
                                                 u"Choisir un nom");
    FInfos.NomFichier = AEnregistrerSous.empty() ? AFichier : AEnregistrerSous;
    FInfos.BaseChargee = true;
    FDernieres.insert(FDernieres.begin(), FInfos.NomFichier);
    ATraces.clear();
  }
  TBytes FabriquerArchiveBase(const String& ANomBase, TypeFormatFichierArchive AFormat, const String& ANomArchive,
                              TypeFichiersAnnexesArchives AAnnexes, int32_t AValidite) override {
    std::string annexes;
    for (int i = FAA_Photos; i <= FAA_ImagePageEtablissement; ++i)
      if (AAnnexes.Contient(static_cast<TypeFichierAnnexeArchive>(i))) annexes += std::to_string(i) + ",";
    NoterFichierFaux("FabriquerArchiveBase " + UTF8Encode(ANomBase) + " " + std::to_string(AFormat) + " [" +
                     UTF8Encode(ANomArchive) + "] " + annexes + " " + std::to_string(AValidite));
    // Written by the server itself: this fake writes nothing under a console's name.
    if (!ANomArchive.empty()) return {};
    return OctetsBase();
  }
  void FermerBase() override {
    NoterFichierFaux("FermerBase");
    FInfos = {};
  }
  void EnregistrerBase() override { NoterFichierFaux("EnregistrerBase"); }
  void EnregistrerBaseSous(const String& AFichier) override {
    NoterFichierFaux("EnregistrerBaseSous " + UTF8Encode(AFichier));
  }
  void CreerEtChangerDeBaseEnService(const String& AFichier, const TypeParametresGrilleNouvelleBase& AGrille) override {
    NoterFichierFaux("CreerEtChangerDeBaseEnService " + UTF8Encode(AFichier) + " " +
                     std::to_string(AGrille.FPlacesParHeure) + " " + std::to_string(AGrille.FHeuresParJour) + " " +
                     std::to_string(AGrille.FNombreSemaines));
  }
  TypeParametresGrilleNouvelleBase GetParametresGrilleNouvelleBase() override {
    NoterFichierFaux("GetParametresGrilleNouvelleBase");
    throw Exception(u"Grille indisponible");
  }
  TypeParametresGrilleNouvelleBase GetParametresGrilleBase(const String& AFichier) override {
    NoterFichierFaux("GetParametresGrilleBase " + UTF8Encode(AFichier));
    throw Exception(u"Grille indisponible");
  }
  bool DecompacterArchiveBase(const String& AArchive, const String& ANomBase, const String& AExtension) override {
    NoterFichierFaux("DecompacterArchiveBase " + UTF8Encode(AArchive) + " " + UTF8Encode(ANomBase) + " " +
                     UTF8Encode(AExtension));
    return false;
  }
  void ConvertirEtChangerDeBaseEnService(const String& AOrigine, const String& ADestinataire,
                                         const TypeParametresGrilleNouvelleBase&,
                                         TypeConservationDureeDesCours AConservation) override {
    NoterFichierFaux("ConvertirEtChangerDeBaseEnService " + UTF8Encode(AOrigine) + " " + UTF8Encode(ADestinataire) +
                     " " + std::to_string(AConservation));
  }
  TBytes CreerCopieDeLaBase() override {
    NoterFichierFaux("CreerCopieDeLaBase");
    return OctetsBase();
  }
  void SetMaxDernieresBasesOuvertesVisibles(int32_t AMax) override {
    NoterFichierFaux("SetMaxDernieresBasesOuvertesVisibles " + std::to_string(AMax));
  }
  void EnregistrerFichierPreparerAnneeSuivante(const String& AFichier) override {
    NoterFichierFaux("EnregistrerFichierPreparerAnneeSuivante " + UTF8Encode(AFichier));
  }
  TBytes RecupererFichierPreparerAnneeSuivante() override {
    NoterFichierFaux("RecupererFichierPreparerAnneeSuivante");
    return OctetsBase();
  }
  void DechiffrerArchiveBase(const String& AChiffre, const String& ADechiffre) override {
    NoterFichierFaux("DechiffrerArchiveBase " + UTF8Encode(AChiffre) + " " + UTF8Encode(ADechiffre));
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceASFichierBase>(),
                                                         kTypeClientTous, false));
  }

private:
  TBytes OctetsBase() const {
    std::ifstream flux(std::filesystem::path(UTF8Encode(FFichierBase)), std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(flux), {});
  }

  String FFichierBase;
  TypeInfosBaseChargee FInfos;
  std::vector<String> FDernieres;
};

}  // namespace

void PublierServiceASFichierBaseFaux(TListeProxiesServicesInvocables& AListe, const String& AFichierBase) {
  DeclarerServiceASFichierBase();
  DeclarerClasseSerialisable<EExceptionGestionFichierADistance>();
  DeclarerClasseSerialisable<EExceptionGFADDemandeEnregistrerSous>();
  Creer<TServiceASFichierBaseFaux>(AListe, AFichierBase);
}

}  // namespace orv

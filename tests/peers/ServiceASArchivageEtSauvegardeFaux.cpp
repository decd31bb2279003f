#include "tests/peers/ServiceASArchivageEtSauvegardeFaux.h"

#include <cstdio>
#include <string>

#include "administration/extensions/ServiceASArchivageEtSauvegarde.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {

namespace {

void NoterArchivageFaux(const std::string& AAppel) {
  std::printf("archivage %s\n", AAppel.c_str());
  std::fflush(stdout);
}

class TServiceASArchivageEtSauvegardeFaux : public TServiceInvocable, public IServiceASArchivageEtSauvegarde {
  ORV_CLASSE(TServiceASArchivageEtSauvegardeFaux, TServiceInvocable, IServiceASArchivageEtSauvegarde)
public:
  TServiceASArchivageEtSauvegardeFaux(TListeProxiesServicesInvocables& AListe, const String& AFichierBase)
      : TServiceInvocable(true, AListe), FFichierBase(AFichierBase) {
    FArchivage.ArchivageActif = true;
    FArchivage.OptionsArchivage.Inclure(oaQuotidien);
    FArchivage.HeureArchivage = 0.125;
    FArchivage.NombreArchivesMax = 7;
    FArchivage.RepertoireArchivage = u"/srv/archives";
    FSauvegarde.SauvegardeActive = true;
    FSauvegarde.FrequenceSauvegarde = 4;
    FSauvegarde.RepertoireSauvegarde = u"/srv/sauvegardes";
    FSauvegarde.CompteurDerniereSauvegarde = 3;
  }

  void GetInfos(TypeParametresArchivage& AArchivage, TypeParametresSauvegarde& ASauvegarde,
                bool& AContexteSAVBaseClient) override {
    NoterArchivageFaux("GetInfos");
    AArchivage = FArchivage;
    ASauvegarde = FSauvegarde;
    AContexteSAVBaseClient = false;
  }
  TArrayOfTypeAffichageListeArchi GetListe() override {
    NoterArchivageFaux("GetListe");
    TypeAffichageListeArchi sauvegarde;
    sauvegarde.TypeArchi = ETA_Sauvegarde;
    sauvegarde.DateArchi = 46000.25;
    sauvegarde.CheminCompletBase = u"/srv/sauvegardes/serveur.sauv";
    sauvegarde.Identite.NbCours = 812;
    TypeAffichageListeArchi archive;
    archive.TypeArchi = ETA_Archive;
    archive.DateArchi = 45999.5;
    archive.CheminCompletBase = u"/srv/archives/serveur.arch";
    archive.Format = FA_ArchiveCompressee;
    return {sauvegarde, archive};
  }
  TypeAffichageListeArchi GetArticleBaseCourante() override {
    NoterArchivageFaux("GetArticleBaseCourante");
    TypeAffichageListeArchi article;
    article.TypeArchi = ETA_BaseCourante;
    article.CheminCompletBase = FFichierBase;
    article.Identite.NbCours = 812;
    return article;
  }
  void MettreEnServiceBase(const String& ACheminComplet, TypeFormatFichierArchive AFormat,
                           TypeEnumereTypeArchi ATypeArchi, TDateTime,
                           const TypeContexteDesactivation& AContexte) override {
    NoterArchivageFaux("MettreEnServiceBase " + UTF8Encode(ACheminComplet) + " " + std::to_string(AFormat) + " " +
                       std::to_string(ATypeArchi) + " " + std::to_string(AContexte.VerifierClients));
  }
  String VerifierRepertoireArchivage() override {
    NoterArchivageFaux("VerifierRepertoireArchivage");
    return u"Le dossier d'archivage est accessible.";
  }
  String VerifierRepertoireSauvegarde() override {
    NoterArchivageFaux("VerifierRepertoireSauvegarde");
    return u"Le dossier de sauvegarde est accessible.";
  }
  bool RepertoireArchivageOK() override {
    NoterArchivageFaux("RepertoireArchivageOK");
    return true;
  }
  bool RepertoireSauvegardeOK() override {
    NoterArchivageFaux("RepertoireSauvegardeOK");
    return true;
  }
  void Initialiser(bool ARAJDateArchivage) override {
    NoterArchivageFaux("Initialiser " + std::to_string(ARAJDateArchivage));
  }
  void InitialiserArchivage(bool ARAJDateArchivage) override {
    NoterArchivageFaux("InitialiserArchivage " + std::to_string(ARAJDateArchivage));
  }
  void InitialiserSauvegarde() override { NoterArchivageFaux("InitialiserSauvegarde"); }
  void ModifierParametresArchivage(const TypeParametresArchivage& AParametres) override {
    NoterArchivageFaux("ModifierParametresArchivage " + UTF8Encode(AParametres.RepertoireArchivage));
    FArchivage = AParametres;
  }
  void ModifierParametresSauvegarde(const TypeParametresSauvegarde& AParametres) override {
    NoterArchivageFaux("ModifierParametresSauvegarde " + std::to_string(AParametres.FrequenceSauvegarde));
    FSauvegarde = AParametres;
  }
  void SauvegarderManuellement() override {
    NoterArchivageFaux("SauvegarderManuellement");
    ++FSauvegarde.CompteurDerniereSauvegarde;
  }
  void ArchiverManuellement() override { NoterArchivageFaux("ArchiverManuellement"); }
  void LancerArchivageSpecial() override { NoterArchivageFaux("LancerArchivageSpecial"); }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceASArchivageEtSauvegarde>(),
                                                         kTypeClientTous, false));
  }

private:
  String FFichierBase;
  TypeParametresArchivage FArchivage;
  TypeParametresSauvegarde FSauvegarde;
};

}  // namespace

void PublierServiceASArchivageEtSauvegardeFaux(TListeProxiesServicesInvocables& AListe, const String& AFichierBase) {
  DeclarerInterfacesArchivageEtSauvegarde();
  Creer<TServiceASArchivageEtSauvegardeFaux>(AListe, AFichierBase);
}

}  // namespace orv

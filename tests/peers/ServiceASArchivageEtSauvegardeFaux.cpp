/*
 * Plays the server's side of the backup and archive calls from memory. A call first writes its
 * line, then a mode may turn the answer into a refusal or another list; otherwise it answers from
 * fixed values or from the two settings structures. The constructor fills those structures,
 * GetInfos copies them out, and the two Modifier methods replace them whole. No folder is read and
 * no file is written, so the list does not change after a backup or an archive is launched.
 */
#include "tests/peers/ServiceASArchivageEtSauvegardeFaux.h"

#include <cstdio>
#include <string>

#include "administration/entites/ErreursActivationDesactivationOVServeur.h"
#include "administration/extensions/ServiceASArchivageEtSauvegarde.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "platform/rtl/DateTimeFormat.h"

namespace orv {

namespace {

// Flushed line by line, so that a test waiting on the output sees the call even while the program
// keeps running.
void NoterArchivageFaux(const std::string& AAppel) {
  std::printf("archivage %s\n", AAppel.c_str());
  std::fflush(stdout);
}

class TServiceASArchivageEtSauvegardeFaux : public TServiceInvocable, public IServiceASArchivageEtSauvegarde {
  ORV_CLASSE(TServiceASArchivageEtSauvegardeFaux, TServiceInvocable, IServiceASArchivageEtSauvegarde)
public:
  // The commas added at both ends let Mode look for whole names: "desordre,echec-liste" is kept as
  // ",desordre,echec-liste,". No mode at all gives ",,", in which no name is found. An unknown
  // name is accepted and has no effect.
  TServiceASArchivageEtSauvegardeFaux(TListeProxiesServicesInvocables& AListe, const String& AFichierBase,
                                      const std::string& AModes)
      : TServiceInvocable(true, AListe), FFichierBase(AFichierBase), FModes("," + AModes + ",") {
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
    // Thrown after the line is written, so the refused call still shows in the output.
    if (Mode("echec-liste")) throw Exception(u"La liste des sauvegardes est illisible.");
    TypeAffichageListeArchi sauvegarde;
    sauvegarde.TypeArchi = ETA_Sauvegarde;
    // Dates count days, with the time as the fraction: 46000.25 is 06:00 of day 46000, and the
    // archive's 45999.5 is noon of the day before. The usual list therefore goes from the newest
    // to the oldest.
    sauvegarde.DateArchi = 46000.25;
    sauvegarde.CheminCompletBase = u"/srv/sauvegardes/serveur.sauv";
    sauvegarde.Identite.NbCours = 812;
    TypeAffichageListeArchi archive;
    archive.TypeArchi = ETA_Archive;
    archive.DateArchi = 45999.5;
    archive.CheminCompletBase = u"/srv/archives/serveur.arch";
    archive.Format = FA_ArchiveCompressee;
    if (!Mode("desordre")) return {sauvegarde, archive};
    // A copy of the first backup with another date, path and NbCours; its other fields stay equal.
    TypeAffichageListeArchi recente = sauvegarde;
    recente.DateArchi = 46001.75;
    recente.CheminCompletBase = u"/srv/sauvegardes/serveur-2.sauv";
    recente.Identite.NbCours = 1234;
    // The dates come out as 45999.5, 46001.75, 46000.25, neither rising nor falling, so a reader
    // that shows them sorted must have sorted them itself.
    return {archive, recente, sauvegarde};
  }
  TypeAffichageListeArchi GetArticleBaseCourante() override {
    NoterArchivageFaux("GetArticleBaseCourante");
    TypeAffichageListeArchi article;
    article.TypeArchi = ETA_BaseCourante;
    article.CheminCompletBase = FFichierBase;
    // The same count as the older backup in GetListe.
    article.Identite.NbCours = 812;
    return article;
  }
  void MettreEnServiceBase(const String& ACheminComplet, TypeFormatFichierArchive AFormat,
                           TypeEnumereTypeArchi ATypeArchi, TDateTime,
                           const TypeContexteDesactivation& AContexte) override {
    NoterArchivageFaux("MettreEnServiceBase " + UTF8Encode(ACheminComplet) + " " + std::to_string(AFormat) + " " +
                       std::to_string(ATypeArchi) + " " + std::to_string(AContexte.VerifierClients));
    // Both conditions are needed: once the caller repeats the call with VerifierClients false, it
    // passes, as it would after the user has confirmed.
    if (Mode("clients-connectes") && AContexte.VerifierClients) {
      TypeDecompteSessions decompte;
      // Only this count is set; the others keep their defaults.
      decompte.NbClientsLourd = 2;
      throw EErreurArretMiseEnServiceClientsConnectesServeurOV(u"LYCEE", decompte);
    }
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
    // The mode changes this answer only; VerifierRepertoireArchivage keeps its favourable text.
    return !Mode("archives-inaccessibles");
  }
  bool RepertoireSauvegardeOK() override {
    NoterArchivageFaux("RepertoireSauvegardeOK");
    return true;
  }
  // This and the two methods below only write their line: the settings are not put back to their
  // starting values.
  void Initialiser(bool ARAJDateArchivage) override {
    NoterArchivageFaux("Initialiser " + std::to_string(ARAJDateArchivage));
  }
  void InitialiserArchivage(bool ARAJDateArchivage) override {
    NoterArchivageFaux("InitialiserArchivage " + std::to_string(ARAJDateArchivage));
  }
  void InitialiserSauvegarde() override { NoterArchivageFaux("InitialiserSauvegarde"); }
  void ModifierParametresArchivage(const TypeParametresArchivage& AParametres) override {
    // The last group is four flags run together as 0 or 1: "1010" means ArchivageActif and
    // AvecLettreEnvoyee set, AvecPhoto and AvecDocJoint not. The order of the fields is part of
    // what a reader of the output relies on.
    NoterArchivageFaux("ModifierParametresArchivage " + UTF8Encode(AParametres.RepertoireArchivage) + " " +
                       std::to_string(AParametres.NombreArchivesMax) + " " +
                       UTF8Encode(FormatDateTime(u"yyyy-mm-dd hh:nn", AParametres.DateProchainArchivage)) + " " +
                       std::to_string(AParametres.ArchivageActif) + std::to_string(AParametres.AvecPhoto) +
                       std::to_string(AParametres.AvecLettreEnvoyee) + std::to_string(AParametres.AvecDocJoint));
    FArchivage = AParametres;
  }
  void ModifierParametresSauvegarde(const TypeParametresSauvegarde& AParametres) override {
    NoterArchivageFaux("ModifierParametresSauvegarde " + std::to_string(AParametres.FrequenceSauvegarde) + " " +
                       std::to_string(AParametres.SauvegardeActive));
    // Compares with the value held now, so a call that changes only the frequency is accepted even
    // in this mode. The throw comes before the assignment and leaves FSauvegarde untouched.
    if (Mode("refus-activation") && AParametres.SauvegardeActive != FSauvegarde.SauvegardeActive)
      throw Exception(u"La sauvegarde automatique ne peut pas être changée.");
    // The whole structure is taken, CompteurDerniereSauvegarde included, so the counter becomes
    // whatever the caller sent.
    FSauvegarde = AParametres;
  }
  void SauvegarderManuellement() override {
    NoterArchivageFaux("SauvegarderManuellement");
    // The counter is the only trace of a manual backup: from its starting value 3 it goes to 4,
    // which the next GetInfos returns.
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
  // Finds the name between two commas, so one mode's name cannot match as a part of another's.
  bool Mode(const std::string& ANom) const { return FModes.find("," + ANom + ",") != std::string::npos; }

  String FFichierBase;
  std::string FModes;
  TypeParametresArchivage FArchivage;
  TypeParametresSauvegarde FSauvegarde;
};

}  // namespace

void PublierServiceASArchivageEtSauvegardeFaux(TListeProxiesServicesInvocables& AListe, const String& AFichierBase,
                                               const std::string& AModes) {
  DeclarerInterfacesArchivageEtSauvegarde();
  // MettreEnServiceBase can throw this class, and the console can get it as a typed error only if
  // the class is known to the serialisation.
  DeclarerClasseSerialisable<EErreurArretMiseEnServiceClientsConnectesServeurOV>();
  Creer<TServiceASArchivageEtSauvegardeFaux>(AListe, AFichierBase, AModes);
}

}  // namespace orv

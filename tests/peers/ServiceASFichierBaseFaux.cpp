/*
 * Answers a console's questions and commands about the base file from a small state in memory, and
 * writes no file. FInfos describes the base in service and follows ChargerBase and FermerBase,
 * whereas FFichierBase keeps the path given at the start and is the one source of the bytes sent
 * back. Many commands leave only a trace line, so a test checks them by what was printed. A second
 * service answers for the import reports and shares the trace function and the creation date with
 * the first. The publishing function declares the interfaces and the exceptions of ChargerBase
 * before creating the services that use them.
 */
#include "tests/peers/ServiceASFichierBaseFaux.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "administration/extensions/ServiceASFichierBase.h"
#include "administration/extensions/ServiceASRapportImport.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "database/file/ErreursFichier.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "platform/rtl/Chemins.h"

namespace orv {

namespace {

// One value for the history's first operation, GetDateOperationCreationBase and import report 7,
// so the three agree exactly. Changing it in one place only would break the equality that report 7
// stands for.
constexpr TDateTime kCreationBaseFaux = 45900;

void NoterFichierFaux(const std::string& AAppel) {
  std::printf("fichier %s\n", AAppel.c_str());
  std::fflush(stdout);
}

class TServiceASFichierBaseFaux : public TServiceInvocable, public IServiceASFichierBase {
  ORV_CLASSE(TServiceASFichierBaseFaux, TServiceInvocable, IServiceASFichierBase)
public:
  // AFichierBase has been moved from once the body runs, which is why FInfos takes its name from
  // the member and not from the parameter.
  TServiceASFichierBaseFaux(TListeProxiesServicesInvocables& AListe, String AFichierBase, int64_t ATailleBase)
      : TServiceInvocable(true, AListe), FFichierBase(std::move(AFichierBase)), FTailleBase(ATailleBase) {
    FInfos.BaseChargee = true;
    FInfos.NomFichier = FFichierBase;
    FInfos.Version = TypeVersion{2026, 1, 0, 0};
  }

  // The two numbers are constants: SetMaxDernieresBasesOuvertesVisibles does not alter them. The
  // list is empty until a first ChargerBase succeeds, so the base of the start is not in it.
  void GetInfos(TypeInfosBaseChargee& AInfos, TypeInfosDernieresBasesOuvertesAS& ADernieres) override {
    NoterFichierFaux("GetInfos");
    AInfos = FInfos;
    ADernieres = {9, 4, FDernieres};
  }
  // Both refusals come before any change, so a failed call leaves the base in service and the
  // recent list as they were. AForcer and AExemple are traced but have no effect on the result.
  void ChargerBase(const String& AFichier, const String& AEnregistrerSous, bool AForcer, bool AExemple,
                   String& ATraces) override {
    NoterFichierFaux("ChargerBase " + UTF8Encode(AFichier) + " " + UTF8Encode(AEnregistrerSous) + " " +
                     (AForcer ? "1" : "0") + " " + (AExemple ? "1" : "0"));
    // A directory is refused like a missing file. This test comes first, so a missing file ending
    // in ".ancienne" gets this refusal and not the request for another name.
    if (!std::filesystem::is_regular_file(std::filesystem::path(UTF8Encode(AFichier))))
      throw EExceptionGestionFichierADistance(u"Le fichier " + AFichier + u" n'existe pas.", u"");
    constexpr StringView kAncienne = u".ancienne";
    // The size test must come before the subtraction, which is unsigned: a name of 5 characters
    // against a suffix of 9 would wrap round and make substr throw. For "b.ancienne", 10 - 9 = 1
    // and the tail compared is ".ancienne". Case counts, and giving a save-as name skips the
    // check.
    if (AEnregistrerSous.empty() && AFichier.size() >= kAncienne.size() &&
        StringView(AFichier).substr(AFichier.size() - kAncienne.size()) == kAncienne)
      throw EExceptionGFADDemandeEnregistrerSous(u"Cette base doit être enregistrée sous un autre nom.",
                                                 u"Choisir un nom");
    // Only the name changes: nothing is copied to the save-as path, and FFichierBase still
    // supplies the bytes for archives and copies.
    FInfos.NomFichier = AEnregistrerSous.empty() ? AFichier : AEnregistrerSous;
    FInfos.BaseChargee = true;
    // The latest comes first. Duplicates are kept, so loading the same file twice lists it twice.
    FDernieres.insert(FDernieres.begin(), FInfos.NomFichier);
    ATraces.clear();
  }
  // Each annex selected adds its enum value and a comma to the trace, the last one included; with
  // none, two spaces follow the bracket. The loop relies on the enum values being contiguous
  // between its two bounds. The brackets make an empty archive name visible as "[]".
  TBytes FabriquerArchiveBase(const String& ANomBase, TypeFormatFichierArchive AFormat, const String& ANomArchive,
                              TypeFichiersAnnexesArchives AAnnexes, int32_t AValidite) override {
    std::string annexes;
    for (int i = FAA_Photos; i <= FAA_ImagePageEtablissement; ++i)
      if (AAnnexes.Contient(static_cast<TypeFichierAnnexeArchive>(i))) annexes += std::to_string(i) + ",";
    NoterFichierFaux("FabriquerArchiveBase " + UTF8Encode(ANomBase) + " " + std::to_string(AFormat) + " [" +
                     UTF8Encode(ANomArchive) + "] " + annexes + " " + std::to_string(AValidite));
    // Written by the server itself: this fake writes nothing under a console's name.
    if (!ANomArchive.empty()) return {};
    // With no archive name the caller receives the base file's raw bytes, whatever AFormat asks
    // for.
    return OctetsBase();
  }
  // Clears the name and the loaded flag, so NomBase then answers an empty name. The recent list
  // and FFichierBase survive, and CreerCopieDeLaBase still sends bytes.
  void FermerBase() override {
    NoterFichierFaux("FermerBase");
    FInfos = {};
  }
  void EnregistrerBase() override { NoterFichierFaux("EnregistrerBase"); }
  void EnregistrerBaseSous(const String& AFichier) override {
    NoterFichierFaux("EnregistrerBaseSous " + UTF8Encode(AFichier));
  }
  // Traced only: FInfos is untouched, and GetInfos goes on naming the previous base.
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
  // The answer is a constant false, whatever the archive; no file is opened.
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
  // AComplet chooses between the path as it was loaded and its last component.
  String NomBase(bool AComplet) override {
    NoterFichierFaux(std::string("NomBase ") + (AComplet ? "1" : "0"));
    return AComplet ? FInfos.NomFichier : NomDuChemin(FInfos.NomFichier);
  }
  // The name follows ChargerBase, but the size remains that of the starting file.
  void InfosFichierBase(String& ANomBase, int64_t& ATaille, TDateTime& ADate, TypeVersion& AVersion,
                        String& AIdent) override {
    NoterFichierFaux("InfosFichierBase");
    ANomBase = FInfos.NomFichier;
    // Zero counts as a given size; only a negative value causes the file to be read and measured.
    // With -1 and a file of 4096 bytes, the answer is 4096.
    ATaille = FTailleBase >= 0 ? FTailleBase : static_cast<int64_t>(OctetsBase().size());
    // The fraction is half a day: noon on the day of the opening that GetAffOperationBase dates
    // 46000.
    ADate = 46000.5;
    AVersion = FInfos.Version;
    AIdent = u"FAUX-0001";
  }
  TypeIdentite GetIdentiteBase() override {
    NoterFichierFaux("GetIdentiteBase");
    TypeIdentite identite;
    identite.NbMatieres = 12;
    identite.NbProfs = 30;
    identite.NbClasses = 9;
    identite.NbCours = 240;
    return identite;
  }
  // Two operations in the history: the creation and an opening.
  std::vector<uint32_t> NumerosInfosBase() override {
    NoterFichierFaux("NumerosInfosBase");
    return {1, 2};
  }
  // Numbers 1 and 2 are those NumerosInfosBase lists; keep the two methods in step, since any
  // other number raises.
  TypeAffOperationBase GetAffOperationBase(uint32_t ANumero) override {
    NoterFichierFaux("GetAffOperationBase " + std::to_string(ANumero));
    if (ANumero == 1) return {1, kCreationBaseFaux, u"Création de la base", true, true, u""};
    if (ANumero == 2) return {2, 46000, u"Ouverture de la base", false, true, u"Ouverte par le serveur"};
    throw Exception(u"Opération inconnue");
  }
  void GetDateOperationCreationBase(TDateTime& ADate) override {
    NoterFichierFaux("GetDateOperationCreationBase");
    ADate = kCreationBaseFaux;
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceASFichierBase>(),
                                                         kTypeClientTous, false));
  }

private:
  // Reads the file afresh at each call, so a change on disk shows in the next answer. Binary mode
  // and the stream-buffer iterators keep every byte, whitespace included. A file that cannot be
  // opened gives an empty result, not an exception.
  TBytes OctetsBase() const {
    std::ifstream flux(std::filesystem::path(UTF8Encode(FFichierBase)), std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(flux), {});
  }

  String FFichierBase;
  int64_t FTailleBase;
  TypeInfosBaseChargee FInfos;
  std::vector<String> FDernieres;
};

// Three import reports: 7 from a directory at the base's creation, 8 of document models a second
// later, 9 gone.
class TServiceASRapportImportFaux : public TServiceInvocable, public IServiceASRapportImport {
  ORV_CLASSE(TServiceASRapportImportFaux, TServiceInvocable, IServiceASRapportImport)
public:
  explicit TServiceASRapportImportFaux(TListeProxiesServicesInvocables& AListe) : TServiceInvocable(true, AListe) {}

  // Number 9 is listed on purpose although GetRapportDImportNumero returns false for it: the
  // console meets a report that vanished between the two calls.
  std::vector<uint32_t> ListeDerniersRapportImports() override {
    NoterFichierFaux("ListeDerniersRapportImports");
    return {7, 8, 9};
  }
  bool GetRapportDImportNumero(uint32_t ANumero, TypeRapportImportImpacteBase& ARapport) override {
    NoterFichierFaux("GetRapportDImportNumero " + std::to_string(ANumero));
    if (ANumero == 7)
      ARapport = {tsiLDAP, false, u"annuaire", kCreationBaseFaux, u""};
    else if (ANumero == 8)
      ARapport = {tsiLettreType, true, u"courriers", kCreationBaseFaux + 1.0 / 86400, u"2 modèles ignorés"};
    else
      return false;
    return true;
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceASRapportImport>(),
                                                         kTypeClientTous, false));
  }
};

}  // namespace

void PublierServiceASFichierBaseFaux(TListeProxiesServicesInvocables& AListe, const String& AFichierBase,
                                     int64_t ATailleBase) {
  DeclarerServiceASFichierBase();
  // These are the two classes ChargerBase throws, made known to the serialisation before a console
  // can call the service.
  DeclarerClasseSerialisable<EExceptionGestionFichierADistance>();
  DeclarerClasseSerialisable<EExceptionGFADDemandeEnregistrerSous>();
  Creer<TServiceASFichierBaseFaux>(AListe, AFichierBase, ATailleBase);
  DeclarerServiceASRapportImport();
  Creer<TServiceASRapportImportFaux>(AListe);
}

}  // namespace orv

// One parameter file of the application (".xcfg"), shared by the console, the servers and the
// other programs of the product on the machine: read into an XML document at creation, written
// on demand (atomically: a crash leaves the old file or the new one), every read and write under
// a machine-wide lock of the file's path, a corrupt file set aside with the reason beside it,
// dated copies on request, and a subscriber told when another process changed the file.
//
// The file is outside input: it is parsed without network access or entity expansion, and a
// file that is not a parameter file is set aside, never fatal. Not thread-safe; the watcher's
// calls come on the GUI thread.
#pragma once

#include <memory>
#include <optional>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/object/ServicesApplication.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/properties/I_PersistanceParametresApplicatif.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/VerrouFichier.h"
#include "system/windows/SurveillantModificationFichier.h"

namespace orv {

inline constexpr StringView RS_ErreurLectureFichierXml = u"Erreur lecture fichier XML";
inline constexpr StringView RS_RootInvalide = u"root invalide";
inline constexpr StringView RS_FichierParametresIllisible =
    u"Le fichier de paramètres %s ne peut pas être lu (%s) : il est laissé en place.";
inline constexpr StringView RS_FichierParametresVerrouille =
    u"Le fichier de paramètres %s est verrouillé par un autre programme depuis plus de %d secondes.";

// The longest wait for the lock of a parameter file, in milliseconds.
inline constexpr int64_t kDelaiVerrouParametresMs = 30000;

// The folder of the lock files: the machine setting "DossierVerrous", else /run/lock/kerbel.
inline constexpr StringView kReglageDossierVerrous = u"DossierVerrous";
inline constexpr StringView kDossierVerrousParDefaut = u"/run/lock/kerbel";

// The name of the lock of a file: "Global\" and the MD5 of its lower-cased path in upper-case
// hexadecimal (paths that differ only by case share it).
String NomVerrouParametresApplicatif(StringView AFichier);
// The lock folder in use (created when missing); a per-user folder when the shared one cannot be used.
String DossierVerrousParametresApplicatif();
// "<folder>/<name>.corrompu<ext>" and its ".txt"; "<folder>/<name>_<yyyy_mm_dd_hh_nn><ext>".
String NomFichierCorrompu(StringView AFichier);
String NomFichierCopieDatee(StringView AFichier, TDateTime AMoment);

class TPersistanceParametresApplicatif : public TObjetInterfacable, public IPersistanceParametresApplicatifPartages {
  ORV_CLASSE(TPersistanceParametresApplicatif, TObjetInterfacable, IPersistanceParametresApplicatifPartages,
             IPersistanceParametresApplicatif)
public:
  // AFichierOuDossier: the file; a folder (ending with "/"): the program name + ".xcfg" in it;
  // empty: the program name + ".xcfg" beside the program.
  TPersistanceParametresApplicatif(bool AAutoLiberation, StringView AFichierOuDossier,
                                   const Ref<IFournisseurModeleParametresApplicatif>& AFournisseur, StringView AVersion,
                                   TypeNiveauDossierSpecial ANiveau = NDS_Societe);
  ~TPersistanceParametresApplicatif() override;

  static Ref<TPersistanceParametresApplicatif> Create(StringView AFichierOuDossier,
                                                      const Ref<IFournisseurModeleParametresApplicatif>& AFournisseur,
                                                      StringView AVersion);
  // The version text made of every number of the application's version.
  static Ref<TPersistanceParametresApplicatif> CreatePourVersion(
      IInformationApplication& AInformation, StringView AFichierOuDossier,
      const Ref<IFournisseurModeleParametresApplicatif>& AFournisseur);
  // "config.xcfg" in the folder of the level.
  static Ref<TPersistanceParametresApplicatif> CreatePourNiveau(
      IInformationApplication& AInformation, IDossierSpecial& ADossiers, TypeNiveauDossierSpecial ANiveau,
      const Ref<IFournisseurModeleParametresApplicatif>& AFournisseur);
  // The program name (with "_" and the value of the switch "ForcerSuffixeXFCGApp" when given) +
  // ".xcfg" in the application's folder; level NDS_Application.
  static Ref<TPersistanceParametresApplicatif> CreatePourApplication(
      IInformationApplication& AInformation, IDossierSpecial& ADossiers,
      const Ref<IFournisseurModeleParametresApplicatif>& AFournisseur);

  Ref<IDOMDocument> GetDocument() override { return FDocument; }
  TypeVersion GetVersion() override;
  bool GetCorrompu() override { return FCorrompu; }
  bool EcrireFichier() override;
  void LireFichier() override;
  Ref<IDOMElement> GetNodeRoot() override;
  bool AtteindreNoeud(StringView ANom, Ref<IDOMNode>& ANoeud, bool& AModele, int32_t& AVersion) override;
  Ref<IDOMNode> AjouterNoeud(StringView ANom, int32_t AVersion, bool ARecreer) override;
  void ReInitialiserDocument(bool AConserverAncienFichier) override;
  void EffacerCorruption() override;
  TypeNiveauDossierSpecial GetNiveauDossierSpecial() override { return FNiveauDossierSpecial; }

  Ref<ITraitementModifExternePersistanceApplicatif> GetTraitementModifExterne() override {
    return FTraitementModifExterne;
  }
  void SetTraitementModifExterne(const Ref<ITraitementModifExternePersistanceApplicatif>& ATraitement) override {
    FTraitementModifExterne = ATraitement;
  }
  bool GetAvecServiceKerbelSurveillance() override { return static_cast<bool>(FSurveillance); }
  void SetAvecServiceKerbelSurveillance(bool AAvecServiceKerbel) override;
  void VerifierModifExterne() override;
  void SetDroitsFichier(uint32_t AMode, int64_t AGroupe) override {
    FModeImpose = AMode;
    FGroupeImpose = AGroupe;
  }

  const String& Fichier() const { return FFichier; }

private:
  Ref<IPersistanceParametresApplicatif> Moi();
  void InitialiserDocumentVide();
  void LireSousVerrou();
  void MettreDeCote(const Exception& AErreur);

  String FFichier;
  String FVersion;
  TypeNiveauDossierSpecial FNiveauDossierSpecial;
  Ref<IDOMDocument> FDocument;
  std::unique_ptr<TVerrouFichier> FMutex;
  TEmpreinteFichier FDateFichier;
  bool FCorrompu = false;
  Ref<ITraitementModifExternePersistanceApplicatif> FTraitementModifExterne;
  Ref<IServiceKerbelSurveillantModificationFichier> FSurveillance;
  Ref<IFournisseurModeleParametresApplicatif> FFournisseur;
  Ref<IDOMDocument> FDocumentModele;
  bool FModeleDemande = false;
  std::optional<uint32_t> FModeImpose;  // SetDroitsFichier
  int64_t FGroupeImpose = -1;
};

// The watcher's callback: a change of the file makes its persistence check for an external change.
class TTraitementModifExternePersistanceApplicatif : public TObjetInterfacable,
                                                     public ITraitementSurModificationFichier {
  ORV_CLASSE(TTraitementModifExternePersistanceApplicatif, TObjetInterfacable, ITraitementSurModificationFichier)
public:
  TTraitementModifExternePersistanceApplicatif(bool AAutoLiberation,
                                               IPersistanceParametresApplicatifPartages* APersistance)
      : TObjetInterfacable(AAutoLiberation), FPersistance(APersistance) {}
  void FichierModifie(const String&) override { FPersistance->VerifierModifExterne(); }
  void ErreurSurveillance(const String&, const Exception&) override {}

private:
  IPersistanceParametresApplicatifPartages* FPersistance;  // not counted: the persistence detaches its watcher
};

}  // namespace orv

/*
 * Loads a parameter file into an XML document held in memory, hands out its sections and writes
 * the document back on request. The constructor settles the path, builds the lock from it, then
 * reads; a file that fails to parse goes to MettreDeCote and work continues on an empty document.
 * FDateFichier holds the fingerprint of the file as last seen here, and both EcrireFichier and
 * VerifierModifExterne compare the disk with it to notice another program's change. AjouterNoeud
 * changes memory alone, so EcrireFichier must follow for the change to reach the disk.
 */
#include "system/environnement/PersistanceParametresApplicatif.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "foundation/text/Hexa.h"
#include "foundation/text/LigneDeCommande.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Debogueur.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/FluxRemplacement.h"
#include "platform/rtl/Format.h"
#include "platform/win/Systeme.h"
#include "system/crypto/Hachage.h"
#include "system/environnement/DossiersApplication.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

namespace {

constexpr StringView kRacine = u"ROOT";
constexpr StringView kAttributVersion = u"VERSION";
// Five attempts with a pause after the first four: a file that stays busy costs about 400 ms
// before the error goes up.
constexpr int kTentativesOuverture = 5;
constexpr auto kDelaiTentative = std::chrono::milliseconds(100);
constexpr char kMarqueUtf8[] = "\xEF\xBB\xBF";

String NomProgramme() { return CheminSansExtension(NomDuChemin(CheminExecutable())); }

// The slash added to the home folder keeps a neighbour with a longer name out: "/home/ann" must
// not match "/home/anna/x.xcfg". With HOME unset or empty, a file counts as shared.
bool SousDossierPersonnel(StringView AFichier) {
  const char* maison = std::getenv("HOME");
  if (maison == nullptr || *maison == 0) return false;
  String racine = UTF8ToString(maison);
  if (racine.back() != u'/') racine += u'/';
  return AFichier.starts_with(racine);
}

// The user's own files are his alone; the shared ones follow the umask.
uint32_t ModeNouveauFichier(StringView AFichier) {
  return SousDossierPersonnel(AFichier) ? 0600 : TFluxRemplacementFichier::kModeSelonMasque;
}

// AModeImpose: the mode (and AGroupeImpose the group) of the new content whatever the file had;
// without the group, the group's bits are taken out.
void EcrireAtomiquement(const String& AFichier, std::string_view AContenu,
                        std::optional<uint32_t> AModeImpose = std::nullopt, int64_t AGroupeImpose = -1) {
  TFluxRemplacementFichier flux(AFichier, ModeNouveauFichier(AFichier));
  if (AModeImpose) {
    // The group is tried first because the mode depends on the result: 0660 stays 0660 when the
    // group is set, and becomes 0600 when it is refused or not given (-1).
    const bool groupe = AGroupeImpose >= 0 && flux.DefinirGroupe(static_cast<uint32_t>(AGroupeImpose));
    flux.DefinirMode(groupe ? *AModeImpose : *AModeImpose & ~070u);
  }
  flux.WriteBuffer(AContenu.data(), static_cast<int64_t>(AContenu.size()));
  flux.Valider();
}

// Bytes are taken as they stand, without decoding, so that a copy made from them is identical to
// the file. AOctets is left untouched when the file cannot be opened.
bool LireOctets(const String& AFichier, std::string& AOctets) {
  std::ifstream flux(UTF8Encode(AFichier), std::ios::binary);
  if (!flux) return false;
  AOctets.assign(std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>());
  return !flux.bad();
}

// The error code overload keeps a failed removal from throwing; false covers both a missing file
// and one that could not be removed.
bool SupprimerFichier(const String& AFichier) {
  std::error_code erreur;
  return std::filesystem::remove(UTF8Encode(AFichier), erreur);
}

TEmpreinteFichier EmpreinteActuelle(const String& AFichier) {
  TEmpreinteFichier empreinte;
  EmpreinteFichier(AFichier, empreinte);
  return empreinte;
}

// Another program that keeps the lock (hung, or stopped in a debugger) stops this one with an error
// rather than for ever.
class TVerrouille {
public:
  TVerrouille(TVerrouFichier& AVerrou, StringView AFichier) : FVerrou(AVerrou) {
    // A throw here leaves the object unbuilt, so its destructor does not run and a lock that was
    // not obtained is not given back. The message shows 30000 / 1000 = 30 seconds.
    if (!FVerrou.Prendre(kDelaiVerrouParametresMs))
      throw Exception(Format(RS_FichierParametresVerrouille,
                             {String(AFichier), static_cast<int>(kDelaiVerrouParametresMs / 1000)}));
  }
  ~TVerrouille() { FVerrou.Rendre(); }
  TVerrouille(const TVerrouille&) = delete;
  TVerrouille& operator=(const TVerrouille&) = delete;

private:
  TVerrouFichier& FVerrou;
};

// The trailing slash alone marks a folder, the disk is not consulted: for a program "console",
// "/etc/x/" gives "/etc/x/console.xcfg", while "/etc/x" is taken as the file itself.
String ResoudreFichier(StringView AFichierOuDossier) {
  if (AFichierOuDossier.empty()) return DossierDuChemin(CheminExecutable()) + u"/" + NomProgramme() + u".xcfg";
  if (AFichierOuDossier.back() == u'/') return String(AFichierOuDossier) + NomProgramme() + u".xcfg";
  return String(AFichierOuDossier);
}

}  // namespace

// Hashing turns a path of any length, slashes included, into 32 characters fit for a file name.
// Programs that share a file must pass the same path text, case aside, to meet on the same lock.
String NomVerrouParametresApplicatif(StringView AFichier) {
  return u"Global\\" + ConvertirOctetsEnHexa(CalculerMd5Chaine(MinusculesLocale(AFichier)), true);
}

String DossierVerrousParametresApplicatif() {
  const String voulu = ReglageSysteme(kReglageDossierVerrous, kDossierVerrousParDefaut);
  // Zero means the shared folder can be used; another value is the system error quoted in the
  // trace below.
  const int erreur = PreparerDossierVerrousPartage(voulu);
  if (erreur == 0) return voulu;
  // Nobody else can meet this process's locks there: said in the trace, for whoever wonders why
  // two users' programs did not wait for each other.
  const String prive = DossierTemporaireSysteme() + u"/kerbel-verrous-" + NomUtilisateurSysteme(false);
  CreerDossierApplication(prive);
  std::error_code ignore;
  // Owner rights alone (0700). A failure is ignored and the folder then keeps the mode it was
  // created with.
  std::filesystem::permissions(UTF8Encode(prive), std::filesystem::perms::owner_all, ignore);
  OutputDebugString(Format(u"Dossier des verrous %s inutilisable (%s) : verrous dans %s",
                           {voulu, MessageErreurSysteme(erreur), prive}));
  return prive;
}

// The extension stays last: "config.xcfg" gives "config.corrompu.xcfg".
String NomFichierCorrompu(StringView AFichier) {
  return CheminSansExtension(AFichier) + u".corrompu" + ExtensionDuChemin(AFichier);
}

// The name goes down to the minute ("nn"), so two copies asked for within the same minute get the
// same name; ReInitialiserDocument then keeps the first. A file without a folder gives a name
// without one.
String NomFichierCopieDatee(StringView AFichier, TDateTime AMoment) {
  String dossier = DossierDuChemin(AFichier);
  if (!dossier.empty() && dossier.back() != u'/') dossier += u'/';
  return Format(u"%s%s_%s%s", {dossier, CheminSansExtension(NomDuChemin(AFichier)),
                               FormatDateTime(u"yyyy_mm_dd_hh_nn", AMoment), ExtensionDuChemin(AFichier)});
}

TPersistanceParametresApplicatif::TPersistanceParametresApplicatif(
    bool AAutoLiberation, StringView AFichierOuDossier, const Ref<IFournisseurModeleParametresApplicatif>& AFournisseur,
    StringView AVersion, TypeNiveauDossierSpecial ANiveau)
    : TObjetInterfacable(AAutoLiberation),
      FFichier(ResoudreFichier(AFichierOuDossier)),
      FVersion(AVersion),
      FNiveauDossierSpecial(ANiveau),
      FFournisseur(AFournisseur) {
  // The lock's name comes from the resolved path, and LireFichier takes the lock, so these steps
  // cannot be swapped. The read may raise, on a lock timeout or a refused read, and then no object
  // is created.
  FMutex = std::make_unique<TVerrouFichier>(DossierVerrousParametresApplicatif() + u"/" +
                                            NomVerrouParametresApplicatif(FFichier));
  LireFichier();
}

TPersistanceParametresApplicatif::~TPersistanceParametresApplicatif() {
  MarquerDestructionCommencee();
  // The watcher's callback holds an uncounted pointer to this object, so the watcher must be
  // detached before the fields are destroyed.
  SetAvecServiceKerbelSurveillance(false);
}

Ref<TPersistanceParametresApplicatif> TPersistanceParametresApplicatif::Create(
    StringView AFichierOuDossier, const Ref<IFournisseurModeleParametresApplicatif>& AFournisseur,
    StringView AVersion) {
  return Creer<TPersistanceParametresApplicatif>(true, AFichierOuDossier, AFournisseur, AVersion);
}

Ref<TPersistanceParametresApplicatif> TPersistanceParametresApplicatif::CreatePourVersion(
    IInformationApplication& AInformation, StringView AFichierOuDossier,
    const Ref<IFournisseurModeleParametresApplicatif>& AFournisseur) {
  return Create(AFichierOuDossier, AFournisseur, AInformation.GetVersion().EnChaine(u"."));
}

Ref<TPersistanceParametresApplicatif> TPersistanceParametresApplicatif::CreatePourNiveau(
    IInformationApplication& AInformation, IDossierSpecial& ADossiers, TypeNiveauDossierSpecial ANiveau,
    const Ref<IFournisseurModeleParametresApplicatif>& AFournisseur) {
  // The file name is joined directly to the folder, which therefore has to end with its separator.
  const String fichier = ADossiers.GetDossier(kRacineDonneesCommunes, ANiveau, 0) + u"config.xcfg";
  return Creer<TPersistanceParametresApplicatif>(true, fichier, AFournisseur, AInformation.GetVersion().EnChaine(u"."),
                                                 ANiveau);
}

Ref<TPersistanceParametresApplicatif> TPersistanceParametresApplicatif::CreatePourApplication(
    IInformationApplication& AInformation, IDossierSpecial& ADossiers,
    const Ref<IFournisseurModeleParametresApplicatif>& AFournisseur) {
  String nom = NomProgramme();
  String suffixe;
  if (TLigneDeCommande::ValeurParam(u"ForcerSuffixeXFCGApp", suffixe) && !suffixe.empty()) {
    nom = Format(u"%s_%s", {nom, suffixe});
    // The suffix comes from the command line and becomes part of a path, so the joined name, such
    // as "console_test", is checked before use.
    VerifierNomDossier(nom);
  }
  const String fichier = ADossiers.GetDossier(kRacineDonneesCommunes, NDS_Application, 0) + nom + u".xcfg";
  return Creer<TPersistanceParametresApplicatif>(true, fichier, AFournisseur, AInformation.GetVersion().EnChaine(u"."),
                                                 NDS_Application);
}

Ref<IPersistanceParametresApplicatif> TPersistanceParametresApplicatif::Moi() {
  return Ref<IPersistanceParametresApplicatif>(static_cast<IPersistanceParametresApplicatif*>(this));
}

void TPersistanceParametresApplicatif::InitialiserDocumentVide() {
  FDocument = TXMLUtils::NouveauDocumentAvecRacine(kRacine);
}

// "12.0.3" gives the numbers 12, 0 and 3; a missing root or an empty attribute gives a default
// version. A part that is not a number, such as the empty one in "12..3", makes StrToInt raise.
// This is the version stored in the document, not FVersion, until a write stamps it.
TypeVersion TPersistanceParametresApplicatif::GetVersion() {
  const Ref<IDOMElement> racine = GetNodeRoot();
  const String texte = racine ? racine->getAttribute(kAttributVersion) : String();
  TypeVersion version;
  if (texte.empty()) return version;
  size_t debut = 0;
  while (true) {
    const size_t fin = texte.find(u'.', debut);
    const StringView partie = StringView(texte).substr(debut, fin == String::npos ? String::npos : fin - debut);
    version.Numeros.push_back(static_cast<uint32_t>(StrToInt(partie)));
    if (fin == String::npos) break;
    debut = fin + 1;
  }
  return version;
}

Ref<IDOMElement> TPersistanceParametresApplicatif::GetNodeRoot() {
  return FDocument ? FDocument->documentElement() : nullptr;
}

// A reload starts from a new document: changes not yet written are lost, and nodes obtained
// earlier belong to the old document.
void TPersistanceParametresApplicatif::LireFichier() {
  FDocument = TXMLUtils::NouveauDocument();
  TVerrouille verrou(*FMutex, FFichier);
  LireSousVerrou();
}

// The caller must hold the lock.
void TPersistanceParametresApplicatif::LireSousVerrou() {
  // The flag follows the presence of the set-aside copy, not the state of the current file: it
  // stays true across restarts, even with a good file in place, until EffacerCorruption removes
  // that copy.
  FCorrompu = FichierExiste(NomFichierCorrompu(FFichier));
  if (!FichierExiste(FFichier)) {
    // A missing file is a normal start: empty document, blank fingerprint, and nothing created on
    // disk until EcrireFichier.
    FDateFichier = {};
    InitialiserDocumentVide();
    return;
  }
  // A file this process may not read says nothing of its content: it is not set aside as corrupt,
  // and nothing is written over it.
  int code = 0;
  if (LectureRefusee(FFichier, code))
    throw EFOpenError(Format(RS_FichierParametresIllisible, {FFichier, SysErrorMessage(code)}));
  // The stream lives inside the try block, so it is already closed when MettreDeCote renames the
  // file.
  try {
    std::unique_ptr<TFileStream> flux;
    for (int tentative = 1; !flux; ++tentative) {
      try {
        flux = std::make_unique<TFileStream>(FFichier, fmOpenRead | fmShareDenyWrite);
      } catch (const EFOpenError&) {
        if (tentative >= kTentativesOuverture) throw;
        std::this_thread::sleep_for(kDelaiTentative);
      }
    }
    if (!FDocument->loadFromStream(*flux)) throw Exception(String(RS_ErreurLectureFichierXml));
    // Taken while the lock is still held, so that the fingerprint belongs to the content just
    // loaded.
    EmpreinteFichier(FFichier, FDateFichier);
    const Ref<IDOMElement> racine = FDocument->documentElement();
    if (!racine || MajusculesInvariant(racine->nodeName()) != kRacine) throw Exception(String(RS_RootInvalide));
  } catch (const Exception& erreur) {
    MettreDeCote(erreur);
  }
}

// Keeps one set-aside file, the latest: the previous one is removed first. For "config.xcfg" the
// reason goes to "config.corrompu.xcfg.txt". A failed rename is ignored, and the document in
// memory starts empty either way.
void TPersistanceParametresApplicatif::MettreDeCote(const Exception& AErreur) {
  const String corrompu = NomFichierCorrompu(FFichier);
  SupprimerFichier(corrompu);
  std::error_code ignore;
  std::filesystem::rename(UTF8Encode(FFichier), UTF8Encode(corrompu), ignore);
  try {
    EcrireAtomiquement(corrompu + u".txt", std::string(kMarqueUtf8) + UTF8Encode(AErreur.Message()));
  } catch (const Exception&) {
    // The reason is a help for the administrator; the file is set aside all the same.
  }
  InitialiserDocumentVide();
  FCorrompu = true;
}

// Returns false, with nothing written, when a subscriber is set and the file has changed since it
// was last seen; the subscriber decides what follows. Without a subscriber the check is skipped
// and the file is replaced.
bool TPersistanceParametresApplicatif::EcrireFichier() {
  if (const Ref<IDOMElement> racine = GetNodeRoot()) racine->setAttribute(kAttributVersion, FVersion);
  bool saute = false;
  {
    TVerrouille verrou(*FMutex, FFichier);
    const TEmpreinteFichier actuelle = EmpreinteActuelle(FFichier);
    if (FTraitementModifExterne && !(actuelle == FDateFichier)) {
      // The new fingerprint is recorded even though the write is skipped, so a second call goes
      // through unless the file changes again in between.
      FDateFichier = actuelle;
      saute = true;
    } else {
      const String dossier = DossierDuChemin(FFichier);
      if (!dossier.empty()) CreerDossierApplication(dossier);
      // Under the lock no other writer is half-way: a temporary copy is one a dead writer left.
      TFluxRemplacementFichier::SupprimerTemporairesAbandonnes(FFichier);
      EcrireAtomiquement(FFichier, std::string(kMarqueUtf8) + UTF8Encode(TXMLUtils::DocumentEnChaine(FDocument, true)),
                         FModeImpose, FGroupeImpose);
      // Taken again after the write, under the same lock, so that VerifierModifExterne does not
      // report this object's own write as an external change.
      FDateFichier = EmpreinteActuelle(FFichier);
      if (FFournisseur) FFournisseur->DocumentEcrit(FDocument);
    }
  }
  if (saute) {
    // Called after the block that holds the lock has ended, so the subscriber can call LireFichier
    // or EcrireFichier, which take the lock themselves. True tells it that a write was held back;
    // VerifierModifExterne passes false.
    FTraitementModifExterne->SurModificationExterne(Moi(), true);
    return false;
  }
  return true;
}

// Looks in the document, then in the provider's model. When AModele is true the node belongs to
// the model, and changing it does not change what EcrireFichier saves. AVersion stays 1 when the
// node has no VERSION attribute or its value is not a number.
bool TPersistanceParametresApplicatif::AtteindreNoeud(StringView ANom, Ref<IDOMNode>& ANoeud, bool& AModele,
                                                      int32_t& AVersion) {
  ANoeud = nullptr;
  AModele = false;
  AVersion = 1;
  if (const Ref<IDOMElement> racine = GetNodeRoot()) ANoeud = racine->selectNode(ANom);
  if (!ANoeud) {
    if (!FModeleDemande) {
      // Set before the call, whatever comes back: the provider is asked once, and a null model is
      // not asked for again.
      FModeleDemande = true;
      if (FFournisseur) FDocumentModele = FFournisseur->GetDocumentModele();
    }
    if (FDocumentModele)
      if (const Ref<IDOMElement> racine = FDocumentModele->documentElement()) {
        ANoeud = racine->selectNode(ANom);
        AModele = static_cast<bool>(ANoeud);
      }
  }
  if (!ANoeud) return false;
  if (const Ref<IDOMElement> section = Interroger<IDOMElement>(ANoeud)) {
    int32_t version = 0;
    if (section->hasAttribute(kAttributVersion) && TryStrToInt(section->getAttribute(kAttributVersion), version))
      AVersion = version;
  }
  return true;
}

// The document must have a root. An existing section is returned with its content unless ARecreer,
// which drops it and appends an empty one at the end. AVersion 0 leaves the VERSION attribute as
// it is.
Ref<IDOMNode> TPersistanceParametresApplicatif::AjouterNoeud(StringView ANom, int32_t AVersion, bool ARecreer) {
  Ref<IDOMElement> racine = GetNodeRoot();
  Ref<IDOMNode> section = racine->selectNode(ANom);
  if (section && ARecreer) {
    racine->removeChild(section);
    section = nullptr;
  }
  if (!section) section = racine->appendChild(FDocument->createElement(ANom));
  if (AVersion != 0)
    if (const Ref<IDOMElement> element = Interroger<IDOMElement>(section))
      element->setAttribute(kAttributVersion, IntToStr(AVersion));
  return section;
}

void TPersistanceParametresApplicatif::ReInitialiserDocument(bool AConserverAncienFichier) {
  if (AConserverAncienFichier) {
    // The lock covers the copy and is given back at the end of this block, before EcrireFichier
    // takes it again.
    TVerrouille verrou(*FMutex, FFichier);
    const String copie = NomFichierCopieDatee(FFichier, Now());
    std::string octets;
    if (!FichierExiste(copie) && LireOctets(FFichier, octets))
      EcrireAtomiquement(copie, octets, FModeImpose, FGroupeImpose);
  }
  InitialiserDocumentVide();
  EcrireFichier();
}

void TPersistanceParametresApplicatif::EffacerCorruption() {
  // Removing the copy is what keeps the flag false at the next read, since LireSousVerrou tests
  // for that file. The ".txt" with the reason is not removed here.
  SupprimerFichier(NomFichierCorrompu(FFichier));
  FCorrompu = false;
}

void TPersistanceParametresApplicatif::VerifierModifExterne() {
  if (!FTraitementModifExterne) return;
  const TEmpreinteFichier actuelle = EmpreinteActuelle(FFichier);
  if (actuelle == FDateFichier) return;
  // Stored before the subscriber is told, so the same change is reported once, even if the
  // subscriber calls back into this method.
  FDateFichier = actuelle;
  FTraitementModifExterne->SurModificationExterne(Moi(), false);
}

void TPersistanceParametresApplicatif::SetAvecServiceKerbelSurveillance(bool AAvecServiceKerbel) {
  if (AAvecServiceKerbel == static_cast<bool>(FSurveillance)) return;
  if (AAvecServiceKerbel) {
    // Last-write changes (FILE_NOTIFY_CHANGE_LAST_WRITE).
    constexpr uint32_t kNotificationDerniereEcriture = 16;
    auto traitement = Creer<TTraitementModifExternePersistanceApplicatif>(
        true, static_cast<IPersistanceParametresApplicatifPartages*>(this));
    FSurveillance = Ref<IServiceKerbelSurveillantModificationFichier>(Creer<TSurveillantModificationFichier>(
        true, FFichier, Ref<ITraitementSurModificationFichier>(traitement), kNotificationDerniereEcriture));
    TServicesApplication::Ajouter(Ref<IServiceKerbel>(FSurveillance), dsiIdle, psiIndifferent, true);
  } else {
    // The local reference keeps the service alive until it has left the application's list, while
    // the emptied field already makes the getter answer false. Detaching comes first, to cut the
    // link to this object before the service is stopped.
    const Ref<IServiceKerbelSurveillantModificationFichier> service = std::move(FSurveillance);
    FSurveillance = nullptr;
    service->Detacher();
    service->SetActif(false);
    TServicesApplication::Enlever(Ref<IServiceKerbel>(service));
  }
}

}  // namespace orv

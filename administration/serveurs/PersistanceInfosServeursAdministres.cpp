/*
 * Reads, prunes and rewrites the machine's XML list of data servers and executables. Both public
 * operations follow the same path: take the machine lock, open the document, work on its nodes,
 * and write it back only if an entry was removed. Reading turns the nodes into plain structures
 * through one shared template, to which each list gives its own conversion. The lock name is
 * derived from the application, the kind code, the version and the country, so that programs with
 * the same values wait for each other.
 */
#include "administration/serveurs/PersistanceInfosServeursAdministres.h"

#include "administration/serveurs/Chaines_Serveurs.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/Format.h"
#include "system/environnement/DossiersApplication.h"
#include "system/environnement/InformationApplication.h"
#include "system/environnement/PersistanceParametresApplicatif.h"

namespace orv {

namespace {

constexpr StringView kMachineServeurs = u"SERVEURS";
constexpr StringView kMachineServeur = u"SERVEUR";
constexpr StringView kMachineExecutables = u"EXECUTABLES";
constexpr StringView kMachineExecutable = u"EXECUTABLE";
constexpr StringView kMachineNomTubeNomme = u"NOMTUBENOMME";
constexpr StringView kMachineNom = u"NOM";
constexpr StringView kMachineDescriptif = u"DESCRIPTIF";
constexpr StringView kMachineIdentifiantServiceWindows = u"IDENTIFIANTSERVICEWINDOWS";
// Reading depends on this element more than on the others: an entry without it counts as one whose
// executable is gone and is removed from the file.
constexpr StringView kMachineCheminCompletExe = u"CHEMINCOMPLETEXE";
constexpr StringView kMachinePlateforme = u"PLATEFORME";
constexpr StringView kMachinePaysDistribution = u"PAYSDISTRIBUTION";
constexpr StringView kMachineGuid = u"GUID";
// Options of the folder: created, with the country.
constexpr uint32_t kMachineOptionsDossier = kDossierCreer | kDossierAvecPays;

// Holds the lock for the life of a block, so that an early return or an exception in the reading
// or writing still gives it back.
class TPriseVerrouServeurs {
public:
  TPriseVerrouServeurs(TVerrouFichier& AVerrou, const String& AFichier) : FVerrou(AVerrou) {
    // Throwing from the constructor means that the destructor does not run, so a lock that was not
    // obtained is not given back.
    if (!FVerrou.Prendre(kDelaiVerrouServeursAdministresMs))
      throw Exception(Format(RS_FichierEnCoursDUtilisation, {AFichier}));
  }
  ~TPriseVerrouServeurs() { FVerrou.Rendre(); }
  TPriseVerrouServeurs(const TPriseVerrouServeurs&) = delete;
  TPriseVerrouServeurs& operator=(const TPriseVerrouServeurs&) = delete;

private:
  TVerrouFichier& FVerrou;
};

String TexteMachine(const Ref<IDOMNode>& ANoeud, StringView AEnfant) {
  return TXMLUtils::ValeurTexte(ANoeud, AEnfant, u"");
}

template <class E>
E ValeurNommeeMachine(const Ref<IDOMNode>& ANoeud, StringView AEnfant, E AInconnue) {
  // A negative result means that the text names no value of E. It must be tested before the cast,
  // which would otherwise turn it into an arbitrary value.
  const int64_t valeur = GetEnumValue(TypeInfo<E>(), TexteMachine(ANoeud, AEnfant));
  return valeur < 0 ? AInconnue : static_cast<E>(valeur);
}

TypeVersion VersionMachine(const Ref<IDOMNode>& ANoeud) {
  TypeVersion version;
  try {
    version.DeserialiserDepuisXml(ANoeud);
  } catch (const Exception&) {
    // Reset whole, since the reading may have filled some numbers before it failed. Catching here
    // lets the other entries be read in spite of one damaged version.
    version = TypeVersion();
  }
  return version;
}

// The entries whose executable is gone are taken out of the document; whether any was.
template <class T, class F>
bool LireEntreesMachine(const Ref<IDOMNode>& ARacine, StringView AListe, StringView AEntree, std::vector<T>& AEntrees,
                        F ALire) {
  bool retire = false;
  for (const Ref<IDOMNode>& noeud : SelectionnerNoeuds(ARacine, Format(u"%s/%s", {String(AListe), String(AEntree)}))) {
    const String executable = TexteMachine(noeud, kMachineCheminCompletExe);
    // An entry with an empty path is treated like one whose file has disappeared. The conversion
    // runs only for the entries kept, and receives the path already read.
    if (!executable.empty() && FichierExiste(executable)) {
      AEntrees.push_back(ALire(noeud, executable));
    } else {
      TXMLUtils::SupprimerNoeud(noeud);
      retire = true;
    }
  }
  return retire;
}

}  // namespace

String NomVerrouServeursAdministres(IInformationApplication& AInformationApplication, StringView AIDComposant) {
  const TypeVersion version = AInformationApplication.GetVersion();
  // The shift drops the low 8 bits of the second number: 0x0102 gives 1, as do all values from 256
  // to 511, so these versions share one lock, while 5 gives 0.
  const String nom = Format(
      u"%s%s%d%d%s",
      {AInformationApplication.GetIdentifiant(), String(AIDComposant), static_cast<int64_t>(version.GetNumeroOuZero(0)),
       static_cast<int64_t>(version.GetNumeroOuZero(1) >> 8), CodePays(AInformationApplication.GetPaysDistribution())});
  // The name is joined to the shared lock folder: it must stay a name in it.
  VerifierNomDossier(nom);
  return nom;
}

TPersistanceInfosServeursAdministres::TPersistanceInfosServeursAdministres(
    const Ref<IInformationApplication>& AInformationApplication, IDossierSpecial& ADossierSpecial,
    StringView AIDComposant)
    : FInformationApplication(AInformationApplication) {
  String dossier = ADossierSpecial.ConstruireChemin(AIDComposant, kRacineDonneesCommunes, NDS_AppliVersionnee,
                                                    kMachineOptionsDossier);
  // Emptiness is tested first because back() on an empty string is undefined.
  if (dossier.empty() || dossier.back() != u'/') dossier += u'/';
  FNomFichier = dossier + String(kFichierServeursAdministrables);
  // Created in the body because FInformationApplication is declared after FMutex, so it would not
  // yet be set in an initialiser of FMutex.
  FMutex = std::make_unique<TVerrouFichier>(DossierVerrousParametresApplicatif() + u"/" +
                                            NomVerrouServeursAdministres(*FInformationApplication, AIDComposant));
}

TPersistanceInfosServeursAdministres::~TPersistanceInfosServeursAdministres() = default;

TypeInfosServeurs TPersistanceInfosServeursAdministres::GetInfosServeursAdministres() {
  // Declared before the document, so the lock is taken before the file is opened and given back
  // after the document reference is released.
  TPriseVerrouServeurs prise(*FMutex, FNomFichier);
  const Ref<TPersistanceParametresApplicatif> persistance =
      TPersistanceParametresApplicatif::CreatePourVersion(*FInformationApplication, FNomFichier, nullptr);
  const Ref<IDOMNode> racine(persistance->GetNodeRoot());
  TypeInfosServeurs infos;
  bool retire = LireEntreesMachine(
      racine, kMachineServeurs, kMachineServeur, infos.InfosServeursSignales,
      [](const Ref<IDOMNode>& ANoeud, const String& AExecutable) {
        TypeInfosServeurAdministre serveur;
        serveur.NomTubeNomme = TexteMachine(ANoeud, kMachineNomTubeNomme);
        serveur.Nom = TexteMachine(ANoeud, kMachineNom);
        serveur.Descriptif = TexteMachine(ANoeud, kMachineDescriptif);
        serveur.IdentifiantServiceWindows = TexteMachine(ANoeud, kMachineIdentifiantServiceWindows);
        serveur.CheminCompletExe = AExecutable;
        serveur.Version = VersionMachine(ANoeud);
        serveur.Plateforme = ValeurNommeeMachine(ANoeud, kMachinePlateforme, kPlateformeInconnue);
        serveur.PaysDistribution = ValeurNommeeMachine(ANoeud, kMachinePaysDistribution, kPaysInconnu);
        serveur.GUID = TexteMachine(ANoeud, kMachineGuid);
        return serveur;
      });
  // The call stands on the right of |= so that it runs in every case; a short-circuit would leave
  // the executables unread whenever a server had just been pruned.
  retire |= LireEntreesMachine(
      racine, kMachineExecutables, kMachineExecutable, infos.InfosExecutables,
      [](const Ref<IDOMNode>& ANoeud, const String& AExecutable) {
        TypeInfosExecutable executable;
        executable.CheminCompletExe = AExecutable;
        executable.Version = VersionMachine(ANoeud);
        executable.Plateforme = ValeurNommeeMachine(ANoeud, kMachinePlateforme, kPlateformeInconnue);
        executable.PaysDistribution = ValeurNommeeMachine(ANoeud, kMachinePaysDistribution, kPaysInconnu);
        return executable;
      });
  if (retire) persistance->EcrireFichier();
  return infos;
}

// Removes the first entry with this identifier and stops there. The list of executables is left as
// it is.
bool TPersistanceInfosServeursAdministres::SupprimerServeur(StringView AIdentifiantServiceWindows) {
  TPriseVerrouServeurs prise(*FMutex, FNomFichier);
  const Ref<TPersistanceParametresApplicatif> persistance =
      TPersistanceParametresApplicatif::CreatePourVersion(*FInformationApplication, FNomFichier, nullptr);
  const Ref<IDOMNode> serveurs = SelectionnerNoeud(Ref<IDOMNode>(persistance->GetNodeRoot()), kMachineServeurs);
  if (!serveurs) return false;
  // Compared here rather than placed in a query: an identifier holding quotes could otherwise
  // select another server, or all of them.
  for (const Ref<IDOMNode>& noeud : SelectionnerNoeuds(serveurs, kMachineServeur)) {
    // The key as the reading gives it to the console.
    if (TexteMachine(noeud, kMachineIdentifiantServiceWindows) == AIdentifiantServiceWindows) {
      serveurs->removeChild(noeud);
      // The node is already out of the document in memory; the result is that of the write. A
      // false result can therefore mean either an unknown identifier or a file not written.
      return persistance->EcrireFichier();
    }
  }
  return false;
}

}  // namespace orv

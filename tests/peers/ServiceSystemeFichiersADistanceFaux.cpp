/*
 * Answers remote file-system requests from a real folder of the test machine, presented to the
 * client as "/". A request is noted, then its work runs inside Repondre, which hands the result to
 * the request's own callback and afterwards reports success or failure on the status callback.
 * Server paths become local ones through Resoudre and single names through Nom, both of which
 * throw on a form they do not accept. Network shares are mere names remembered in memory and are
 * not opened.
 */
#include "tests/peers/ServiceSystemeFichiersADistanceFaux.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "administration/entites/ServicesServeurAdministre.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/DateTime.h"

namespace orv {

namespace {

namespace fs = std::filesystem;

void NoterFichiersFaux(const std::string& AAppel) {
  std::printf("fichiers %s\n", AAppel.c_str());
  std::fflush(stdout);
}

std::string TexteFichiersFaux(StringView AS) { return UTF8Encode(AS); }
// Chosen by overload for bool arguments. A raw string pointer would land here too, since pointer
// to bool is a built-in conversion and is preferred to building a StringView; pass a String
// instead.
std::string TexteFichiersFaux(bool AB) { return AB ? "1" : "0"; }

// Something must follow the two separators: "//srv" is a share, while a bare "//" is not.
bool EstPartage(StringView AChemin) {
  return AChemin.size() > 2 && (AChemin.substr(0, 2) == u"\\\\" || AChemin.substr(0, 2) == u"//");
}

// Raised on the status callback as the server's error text.
class EFichiersFaux : public Exception {
public:
  using Exception::Exception;
};

class TServiceSystemeFichiersADistanceFaux : public TServiceInvocable, public IServiceSystemeFichiersADistance {
  ORV_CLASSE(TServiceSystemeFichiersADistanceFaux, TServiceInvocable, IServiceSystemeFichiersADistance)
public:
  // weakly_canonical resolves the links and dots of the part of the path that exists and does not
  // require the rest to exist.
  TServiceSystemeFichiersADistanceFaux(TListeProxiesServicesInvocables& AListe, const std::string& ARacine)
      : TServiceInvocable(true, AListe), FRacine(fs::weakly_canonical(ARacine)) {}

  void EnregistrementCible(const String& ACible, const Ref<ICallbackWorkerServiceSystemeFichiersADistance>&) override {
    // The callback is not kept or invoked; registering the target leaves only its trace.
    NoterFichiersFaux("EnregistrementCible " + TexteFichiersFaux(ACible));
  }

  void GetInfosServeur(const String&, const Ref<ICallbackInfoServeur>& ACallback,
                       const Ref<ICallbackStatutOperation>& AStatut) override {
    NoterFichiersFaux("GetInfosServeur");
    Repondre(AStatut, [&] {
      TypeInfosServeur infos;
      infos.NomUtilisateur = u"orvalis";
      infos.NomDomaine = u"ECOLE";
      infos.NomMachineServeur = u"SERVEUR-ESSAI";
      // The one disk offered has the path "/", which Resoudre maps to FRacine, so a client
      // browsing from it starts at the root folder.
      infos.DisquesLocaux = {TypeDisqueOuPartage{u"Disque système (/)", u"/"}};
      infos.PartagesMemorises = PartagesMemorises();
      ACallback->Invoke(infos);
    });
  }

  void GetPartageMemorises(const String&, const Ref<ICallbackPartageMemorises>& ACallback,
                           const Ref<ICallbackStatutOperation>& AStatut) override {
    NoterFichiersFaux("GetPartageMemorises");
    Repondre(AStatut, [&] { ACallback->Invoke(PartagesMemorises()); });
  }

  void TestAccesChemin(const String&, const String& AChemin, bool ACheminEstUnFichier, bool AVerifierDroitEcrire,
                       const Ref<ICallbackAccesChemin>& ACallback,
                       const Ref<ICallbackStatutOperation>& AStatut) override {
    NoterFichiersFaux("TestAccesChemin " + TexteFichiersFaux(AChemin) + " " + TexteFichiersFaux(ACheminEstUnFichier) +
                      " " + TexteFichiersFaux(AVerifierDroitEcrire));
    Repondre(AStatut, [&] {
      bool accessible = false;
      // A share is answered as not accessible without being tried. For other paths, "no" is a
      // normal answer followed by success; only a path Resoudre rejects ends as a failure.
      if (!EstPartage(AChemin)) {
        const fs::path chemin = Resoudre(AChemin);
        std::error_code erreur;
        // The error_code form is used so that a missing path gives false rather than an exception,
        // which Repondre would report as a failure.
        const fs::file_status statut = fs::status(chemin, erreur);
        accessible = !erreur && (ACheminEstUnFichier ? fs::is_regular_file(statut) : fs::is_directory(statut));
        // access asks the system about the user running the peer, so the answer depends on who
        // launches it as well as on the permission bits.
        if (accessible && AVerifierDroitEcrire) accessible = access(chemin.c_str(), W_OK) == 0;
      }
      ACallback->Invoke(accessible);
    });
  }

  void GetRepertoiresFils(const String&, const String& ARepertoirePere, bool AFichiersCaches,
                          const Ref<ICallbackListeRepertoire>& ACallback,
                          const Ref<ICallbackStatutOperation>& AStatut) override {
    NoterFichiersFaux("GetRepertoiresFils " + TexteFichiersFaux(ARepertoirePere) + " " +
                      TexteFichiersFaux(AFichiersCaches));
    Repondre(AStatut, [&] {
      std::vector<String> fils;
      // Folders are returned as full server paths, built from the parent as the client sent it, so
      // they can be sent back as they are. GetRepertoiresEtFichiers returns bare names instead.
      for (const fs::directory_entry& entree : Lister(ARepertoirePere, AFichiersCaches))
        if (entree.is_directory()) fils.push_back(Joindre(ARepertoirePere, entree.path().filename().string()));
      ACallback->Invoke(fils);
    });
  }

  void GetRepertoiresEtFichiers(const String&, const String& ARepertoirePere, const std::vector<String>& AFiltres,
                                bool AFichiersCaches, const Ref<ICallbackListeRepertoiresEtFichiers>& ACallback,
                                const Ref<ICallbackStatutOperation>& AStatut) override {
    std::string filtres;
    for (const String& filtre : AFiltres) filtres += (filtres.empty() ? "" : ";") + TexteFichiersFaux(filtre);
    NoterFichiersFaux("GetRepertoiresEtFichiers " + TexteFichiersFaux(ARepertoirePere) + " [" + filtres + "] " +
                      TexteFichiersFaux(AFichiersCaches));
    Repondre(AStatut, [&] {
      TFichierOuRepertoireDynArray liste;
      for (const fs::directory_entry& entree : Lister(ARepertoirePere, AFichiersCaches)) {
        const bool fichier = entree.is_regular_file();
        // Entries that are neither regular files nor folders, such as sockets or dangling links,
        // are left out.
        if (!fichier && !entree.is_directory()) continue;
        const String nom = UTF8ToString(entree.path().filename().string());
        // Filters concern files only; folders stay listed whatever the filters, so the client can
        // still go down into them.
        if (fichier && !Filtre(nom, AFiltres)) continue;
        struct stat etat {};
        // If stat fails, the date falls back to 0, the Unix epoch, and the entry is still listed.
        const int64_t date = ::stat(entree.path().c_str(), &etat) == 0 ? int64_t(etat.st_mtime) : 0;
        // Folders get size 0; file_size is asked only of regular files, as it has no portable
        // meaning for a folder.
        liste.push_back(TypeFichierOuRepertoire{fichier, nom, fichier ? static_cast<int64_t>(entree.file_size()) : 0,
                                                UnixToDateTime(date, false)});
      }
      ACallback->Invoke(liste);
    });
  }

  void CreerDossier(const String&, const String& ADossierPere, const String& ANouveauRepertoire,
                    const Ref<ICallbackStatutOperation>& AStatut) override {
    NoterFichiersFaux("CreerDossier " + TexteFichiersFaux(ADossierPere) + " " + TexteFichiersFaux(ANouveauRepertoire));
    Repondre(AStatut, [&] {
      const fs::path dossier = Resoudre(ADossierPere) / Nom(ANouveauRepertoire);
      // create_directory returns false when the folder is already there, hence this message. It
      // makes one level only: a missing parent raises a filesystem error, which Repondre passes on
      // with its own text.
      if (!fs::create_directory(dossier)) throw EFichiersFaux(u"Le dossier " + ANouveauRepertoire + u" existe déjà");
    });
  }

  void RenommerDossier(const String&, const String& ADossierPere, const String& AAncienNom, const String& ANouveauNom,
                       const Ref<ICallbackStatutOperation>& AStatut) override {
    NoterFichiersFaux("RenommerDossier " + TexteFichiersFaux(ADossierPere) + " " + TexteFichiersFaux(AAncienNom) + " " +
                      TexteFichiersFaux(ANouveauNom));
    Repondre(AStatut, [&] {
      const fs::path pere = Resoudre(ADossierPere);
      // Both names go through Nom and share the same parent, so a rename cannot move the folder
      // elsewhere in the tree.
      fs::rename(pere / Nom(AAncienNom), pere / Nom(ANouveauNom));
    });
  }

  void EditerPartage(const String&, const String& ANomPartage, bool APartage,
                     const Ref<ICallbackStatutOperation>& AStatut) override {
    NoterFichiersFaux("EditerPartage " + TexteFichiersFaux(ANomPartage) + " " + TexteFichiersFaux(APartage));
    Repondre(AStatut, [&] {
      if (!EstPartage(ANomPartage)) throw EFichiersFaux(u"Nom de partage invalide");
      // Adding a known share or removing an unknown one changes nothing and still reports success.
      // The comparison is exact, so the same share written with slashes and with backslashes makes
      // two entries.
      const auto present = std::find(FPartages.begin(), FPartages.end(), ANomPartage);
      if (APartage && present == FPartages.end()) FPartages.push_back(ANomPartage);
      if (!APartage && present != FPartages.end()) FPartages.erase(present);
    });
  }

  void RecupererContenuFichier(const String&, const String& AChemin, const Ref<ICallbackContenuFichier>& ACallback,
                               const Ref<ICallbackStatutOperation>& AStatut) override {
    NoterFichiersFaux("RecupererContenuFichier " + TexteFichiersFaux(AChemin));
    Repondre(AStatut, [&] {
      std::ifstream flux(Resoudre(AChemin), std::ios::binary);
      if (!flux) throw EFichiersFaux(u"Fichier illisible : " + AChemin);
      // Reads the whole file into memory, byte for byte thanks to the binary mode. An empty file
      // gives an empty block, not a failure.
      ACallback->Invoke(TBytes(std::istreambuf_iterator<char>(flux), {}));
    });
  }

  void EnregistrerContenuFichier(const String&, const String& AChemin, const TBytes& AContenu,
                                 const Ref<ICallbackStatutOperation>& AStatut) override {
    NoterFichiersFaux("EnregistrerContenuFichier " + TexteFichiersFaux(AChemin) + " " +
                      std::to_string(AContenu.size()));
    Repondre(AStatut, [&] {
      const fs::path chemin = Resoudre(AChemin);
      // trunc discards the former content, so a shorter text leaves no tail of the old one, and
      // empty content leaves an empty file.
      std::ofstream flux(chemin, std::ios::binary | std::ios::trunc);
      flux.write(reinterpret_cast<const char*>(AContenu.data()), static_cast<std::streamsize>(AContenu.size()));
      // One test serves for the open and the write: writing to a stream that failed to open does
      // nothing and leaves it in its failed state.
      if (!flux) throw EFichiersFaux(u"Écriture impossible : " + AChemin);
    });
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, DescriptionServiceSystemeFichiersADistance(),
                                                         kTypeClientTous, false));
  }

private:
  // Runs AReponse, then reports its success, or its failure with its text.
  template <class F>
  static void Repondre(const Ref<ICallbackStatutOperation>& AStatut, F&& AReponse) {
    // AReponse runs before Repondre returns, which is why the lambdas may capture their caller's
    // arguments by reference. An exception thrown by a result callback is caught here too and
    // reported as a failure.
    try {
      AReponse();
    } catch (const Exception& e) {
      if (AStatut) AStatut->SignalerEchec(e.Message());
      return;
    } catch (const std::exception& e) {
      if (AStatut) AStatut->SignalerEchec(UTF8ToString(e.what()));
      return;
    }
    // Outside the try, so an exception from SignalerSucces is not followed by a failure report for
    // the same request.
    if (AStatut) AStatut->SignalerSucces();
  }

  // The test machine's path of a server path, never outside the root.
  fs::path Resoudre(const String& AChemin) const {
    // Emptiness is tested first because the next test reads the first character.
    if (AChemin.empty() || AChemin[0] != u'/' || EstPartage(AChemin) || AChemin.find(u'\\') != String::npos)
      throw EFichiersFaux(u"Chemin refusé : " + AChemin);
    fs::path resultat = FRacine;
    // relative_path drops the leading slash; appending an absolute path with /= would replace
    // FRacine instead of extending it. With a root of /tmp/r, "/a/./b/" yields the parts a, ".", b
    // and an empty last one, and gives /tmp/r/a/b. Any ".." is refused, even in "/a/../b", which
    // would stay under the root.
    for (const fs::path& partie : fs::path(UTF8Encode(AChemin)).relative_path()) {
      if (partie.empty() || partie == ".") continue;
      if (partie == "..") throw EFichiersFaux(u"Chemin refusé : " + AChemin);
      resultat /= partie;
    }
    return resultat;
  }
  // A single name: no separator, no "..".
  static fs::path Nom(const String& ANom) {
    // A separator would let the name reach another folder, and a leading slash would make the /
    // operator drop the parent altogether.
    if (ANom.empty() || ANom == u"." || ANom == u".." || ANom.find_first_of(u"/\\") != String::npos)
      throw EFichiersFaux(u"Nom refusé : " + ANom);
    return fs::path(UTF8Encode(ANom));
  }
  static String Joindre(const String& APere, const std::string& ANom) {
    String pere = APere;
    // Avoids a doubled slash at the root: "/" and "a" give "/a", while "/a" and "b" give "/a/b".
    if (pere.empty() || pere.back() != u'/') pere += u'/';
    return pere + UTF8ToString(ANom);
  }
  // The entries of the folder in name order.
  std::vector<fs::directory_entry> Lister(const String& ARepertoire, bool AFichiersCaches) const {
    std::vector<fs::directory_entry> entrees;
    for (const fs::directory_entry& entree : fs::directory_iterator(Resoudre(ARepertoire))) {
      if (!AFichiersCaches && entree.path().filename().string().starts_with(".")) continue;
      entrees.push_back(entree);
    }
    // directory_iterator gives no defined order, so sorting makes the answers repeatable from one
    // run to the next.
    std::sort(entrees.begin(), entrees.end(),
              [](const fs::directory_entry& AA, const fs::directory_entry& AB) { return AA.path() < AB.path(); });
    return entrees;
  }
  // Each filter an extension (".orv") or a mask ("*.orv"); ".*" and "*.*" take every file.
  static bool Filtre(const String& ANom, const std::vector<String>& AFiltres) {
    if (AFiltres.empty()) return true;
    const size_t point = ANom.rfind(u'.');
    // Taken from the last dot and in lower case: "Notes.ORV" gives ".orv" and "a.tar.gz" gives
    // ".gz". A name without a dot has an empty extension.
    const String extension = point == String::npos ? String() : MinusculesInvariant(StringView(ANom).substr(point));
    // Each filter is copied because the next line may cut its leading star, turning "*.orv" into
    // ".orv" and "*.*" into ".*".
    for (String filtre : AFiltres) {
      if (!filtre.empty() && filtre[0] == u'*') filtre.erase(0, 1);
      if (filtre == u".*" || MinusculesInvariant(filtre) == extension) return true;
    }
    return false;
  }
  TDisqueOuPartageDynArray PartagesMemorises() const {
    TDisqueOuPartageDynArray partages;
    // The share's name serves as both its label and its path.
    for (const String& partage : FPartages) partages.push_back(TypeDisqueOuPartage{partage, partage});
    return partages;
  }

  fs::path FRacine;
  // Starts empty and lives only as long as the service; EditerPartage is what fills it, without
  // duplicates.
  std::vector<String> FPartages;
};

}  // namespace

void PublierServiceSystemeFichiersADistanceFaux(TListeProxiesServicesInvocables& AListe, const std::string& ARacine) {
  DeclarerServiceSystemeFichiersADistance();
  Creer<TServiceSystemeFichiersADistanceFaux>(AListe, ARacine);
}

}  // namespace orv

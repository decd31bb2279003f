// A NetBase file read from disk or received from a peer: whatever the bytes, reading the header,
// the data sections and the command sections never crashes and never allocates from a size
// read; the header probe never raises and leaves the stream where it was; and a file read
// without failure writes back to bytes that read again into the same base.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Commun.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/tests/essai/FichierNetBaseEssai.h"

namespace orv {

namespace {

struct TypeEtatFuzzFichierNetBase {
  String Nom;
  uint32_t Flags = 0;
  TypeVersion Version;
  String Villes;
  String Notes;

  bool operator==(const TypeEtatFuzzFichierNetBase&) const = default;
};

std::unique_ptr<test::TFichierNetBaseEssai> BaseFuzzFichierNetBase() {
  auto fichier = CreerPossede<test::TFichierNetBaseEssai>();
  fichier->AjouterNetDonnee(u"VILLES", u"");
  fichier->AjouterNetDonnee(u"NOTES", u"");
  fichier->FNom.clear();
  fichier->FVersion = {};
  return fichier;
}

// Reads the whole file; false when reading failed.
bool LireFuzzFichierNetBase(test::TFichierNetBaseEssai& AFichier, const TBytes& AOctets) {
  AFichier.SetOctets(AOctets);
  Ref<test::TFabriqueSecretEssai> fabrique = Creer<test::TFabriqueSecretEssai>(true);
  try {
    auto f = AFichier.Formateur(Ref<IInterface>(fabrique->CommeIInterface()));
    f->LireEntete(0);
    TCustomNetDonnee* donnee = nullptr;
    while (f->DonneeSuivante()) f->LireNetDonnee(donnee);
    while (f->CommandesSuivantes()) {
      Ref<IInterface> liste;
      f->LireCommandes(liste);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

TypeEtatFuzzFichierNetBase EtatFuzzFichierNetBase(test::TFichierNetBaseEssai& AFichier) {
  return {AFichier.FNom.substr(0, kLongueurMaxIdentifiantBase), AFichier.FFlags, AFichier.FVersionFichier,
          AFichier.FNetDonnees[0]->FTexte, AFichier.FNetDonnees[1]->FTexte};
}

}  // namespace

}  // namespace orv

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser(DeclarerClassesBaseDonnees);
  const TBytes octets = fuzz::Octets(AOctets, ATaille);

  {
    // The probe, from the middle of the stream.
    auto fichier = BaseFuzzFichierNetBase();
    fichier->SetOctets(octets);
    fichier->FFlux->Seek(static_cast<int64_t>(ATaille / 2), soBeginning);
    Ref<IListeNetFormatterClass> liste = Creer<test::TListeNetFormatterClassEssai>(
        true, Ref<IInterface>(Creer<test::TFabriqueSecretEssai>(true)->CommeIInterface()));
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), fichier->FFlux.get(), false);
    TypeClasseNetFormatter classe = nullptr;
    TypeVersion version;
    TypeProduitKerbel produit = PKB_NONASSIGNE;
    Ref<IGestionSecretChiffrementSymetrique> gestion;
    const int32_t code = liste->InfosFlux(0, static_cast<IBinaryFormatter&>(*formateur), u"base.profils", classe,
                                          version, produit, gestion);
    ORV_FUZZ_VERIFIER(code == 1 || code == -1 || code == -5);
    ORV_FUZZ_VERIFIER(fichier->FFlux->Position() == static_cast<int64_t>(ATaille / 2));
  }

  auto lue = BaseFuzzFichierNetBase();
  if (!LireFuzzFichierNetBase(*lue, octets)) return 0;
  TypeEtatFuzzFichierNetBase etat = EtatFuzzFichierNetBase(*lue);

  // Written back: the writer's version is the one read.
  lue->FVersion = lue->FVersionFichier;
  lue->FNom = etat.Nom;
  lue->SetOctets({});
  {
    auto f = lue->Formateur();
    f->EcrireEntete(0, 0);
    for (TCustomNetDonnee* d : lue->NetDonneesEcriture()) f->EcrireNetDonnee(*d);
  }
  const TBytes ecrits = lue->Octets();
  auto relue = BaseFuzzFichierNetBase();
  ORV_FUZZ_VERIFIER(LireFuzzFichierNetBase(*relue, ecrits));
  ORV_FUZZ_VERIFIER(EtatFuzzFichierNetBase(*relue) == etat);
  return 0;
}

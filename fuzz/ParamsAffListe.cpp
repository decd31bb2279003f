// Fuzz target of the display settings of a data server's lists: the bytes as the console's parameter
// file, read by the display-settings extension with a users base holding families of users (idents
// 1, 2 and 12) and one of profiles only. Whatever the file holds, loading never raises, marks at most
// one sort column, and once saved and read back the settings are a fixed point: the second save
// writes the bytes of the first, with every column of the list (25, then one per family of users).
#include "administration/DeclarerClassesAdministration.h"
#include "administration/extensions/GestionASParametresAffichage.h"
#include "fuzz/Commun.h"
#include "fuzz/DossierServeursFuzz.h"
#include "shell/DeclarerClassesApplication.h"
#include "users/DeclarerClassesUtilisateurs.h"
#include "users/gestion/GestionBaseUtilisateurs.h"
#include "users/login/ColonnesUtilisateurs.h"
#include "users/schema/TableUTI_FamilleBU.h"
#include "users/stockage/tests/essai/InstanciateurBaseUTIEssai.h"

namespace orv::fuzz {
namespace {

constexpr int32_t kDPIEcranFuzz = 120;

void DeclarerClassesParamsAffListe() {
  DeclarerClassesUtilisateurs();
  DeclarerClassesApplication();
  DeclarerClassesAdministration();
}

void AjouterFamilleFuzz(TXiFamilleBU& AFamilles, uint32_t AIdent, StringView ANom, TypeGenresFamillesBU AGenres) {
  TypeFamilleBU famille{.GUID = CreateGUID(), .Nom = String(ANom), .GenresFamilles = AGenres};
  AFamilles.SetIdentDeContenu(&famille, AIdent);
  AFamilles.AjouterArticle(&famille);
}

// One base for every input: the settings never change it.
const Ref<IGestionBaseUtilisateurs>& BaseFuzz() {
  static const Ref<IGestionBaseUtilisateurs> base = [] {
    const Ref<TGestionBaseUtilisateurs> gestion =
        Creer<TGestionBaseUtilisateurs>(nullptr, Ref<IInstanciateurBase>(Creer<test::TInstanciateurBaseUTIEssai>()),
                                        nullptr, nullptr, Ref<IDossierSpecial>(), u"", uint8_t{0});
    gestion->CreerBase();
    TXiFamilleBU& familles = *TParametresListeUtilisateurs::FamillesChargees(gestion.get());
    AjouterFamilleFuzz(familles, 1, u"Famille 1", {GFBU_Utilisateur});
    AjouterFamilleFuzz(familles, 2, u"Famille 2", {GFBU_Utilisateur, GFBU_GroupeUtilisateurs});
    AjouterFamilleFuzz(familles, 7, u"Profils", {GFBU_GroupeUtilisateurs});
    AjouterFamilleFuzz(familles, 12, u"Classes", {GFBU_Utilisateur});
    return Ref<IGestionBaseUtilisateurs>(gestion.get());
  }();
  return base;
}

std::unique_ptr<TGestionASParametresAffichage> ExtensionFuzz(const String& AFichier) {
  return CreerPossede<TGestionASParametresAffichage>(
      nullptr, BaseFuzz(),
      Ref<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"2026.0.1")),
      [] { return kDPIEcranFuzz; }, nullptr);
}

// Loads then saves the file with a new extension; the file's bytes after.
std::string ChargerEtEnregistrer(const String& AFichier) {
  auto extension = ExtensionFuzz(AFichier);
  extension->ChargerSiNecessaire();
  extension->Enregistrer();
  return LireFichierServeursFuzz(AFichier);
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser(fuzz::DeclarerClassesParamsAffListe);
  const String fichier = fuzz::EcrireFichierServeursFuzz("console.xcfg", AOctets, ATaille);
  auto extension = fuzz::ExtensionFuzz(fichier);
  extension->ChargerSiNecessaire();
  ORV_FUZZ_VERIFIER(extension->Charge());

  // The keys of the 25 columns, then of the families of users.
  std::vector<String> cles;
  for (TypeColonneUtilisateurs c = 0; c <= kColonneUtilisateursDerniere; ++c) cles.push_back(CleColonneUtilisateurs(c));
  for (const char16_t* famille : {u"1", u"2", u"12"}) cles.push_back(String(u"ColUtilisateurFamille/") + famille);
  int triees = 0;
  for (const String& cle : cles) triees += extension->ColonnesUtilisateurs().Colonnes().GetTri(cle) > 0 ? 1 : 0;
  ORV_FUZZ_VERIFIER(triees <= 1);

  extension->Enregistrer();
  extension.reset();
  const std::string deuxieme = fuzz::ChargerEtEnregistrer(fichier);
  const std::string troisieme = fuzz::ChargerEtEnregistrer(fichier);
  ORV_FUZZ_VERIFIER(troisieme == deuxieme);
  return 0;
}

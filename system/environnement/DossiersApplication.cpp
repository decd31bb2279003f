/*
 * Composes the paths of the program's own folders, creates them on request and keeps one parameter
 * file per sharing level. TDossierSpecial settles its root folders once in the constructor;
 * ConstruireChemin then appends one name after another, and the context and instance folders are
 * built on top of it. Names taken from the command line, the application or a context are checked
 * before they enter a path, so that none can add or climb a level.
 */
#include "system/environnement/DossiersApplication.h"

#include <cstdlib>
#include <filesystem>

#include "foundation/text/LigneDeCommande.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/Format.h"
#include "platform/win/Systeme.h"
#include "system/environnement/InformationApplication.h"

namespace orv {

namespace {

// Adds a separator only when the path lacks one. An empty name therefore leaves just the closing
// '/', which the next call does not double.
void Ajouter(String& AChemin, StringView ANom) {
  if (AChemin.empty() || AChemin.back() != u'/') AChemin += u'/';
  AChemin += ANom;
}

}  // namespace

void VerifierNomDossier(StringView ANom) {
  // The explicit length 2 keeps the NUL in the searched set; without it the literal would stop at
  // '/'. An empty name passes, which ConstruireChemin relies on when no instance is given.
  if (ANom == u"." || ANom == u".." || ANom.find_first_of(StringView(u"/\0", 2)) != StringView::npos)
    throw EArgumentException(Format(RS_NomDossierIncorrect_S, {ANom}));
}

bool CreerDossierApplication(StringView ADossier) {
  namespace fs = std::filesystem;
  const String maison = VariableEnvironnement("HOME");
  String racineMaison = maison;
  // The closing '/' stops a sibling from matching as a prefix: with HOME=/home/al, /home/alice/x
  // must not count as private.
  if (!racineMaison.empty() && racineMaison.back() != u'/') racineMaison += u'/';
  const bool prive = !maison.empty() && StringView(ADossier).starts_with(racineMaison);
  const fs::perms mode = prive ? fs::perms::owner_all
                               : fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec;
  std::error_code erreur;
  fs::path chemin;
  // The path is rebuilt part by part so that parents come first. A closing '/' yields an empty
  // last part, which is skipped.
  for (const auto& partie : fs::path(UTF8Encode(ADossier))) {
    chemin /= partie;
    if (partie.empty() || fs::exists(chemin, erreur)) continue;
    // The mode is set after creation because create_directory is subject to the umask. Folders
    // that already existed keep their own mode.
    if (fs::create_directory(chemin, erreur)) fs::permissions(chemin, mode, erreur);
  }
  // Errors in the loop are not reported one by one; only the final state counts, so a folder made
  // meanwhile by another process is a success.
  return fs::is_directory(fs::path(UTF8Encode(ADossier)), erreur);
}

TDossierSpecial::TDossierSpecial(bool AAutoLiberation, const Ref<IInformationApplication>& AInformationApplication,
                                 const Ref<IContexteExecution>& AContexteExecution,
                                 const Ref<ISurchargeRepertoiresWindows>& ASurchargeRepertoires)
    : TObjetInterfacable(AAutoLiberation), FInformationApplication(AInformationApplication) {
  // The overrides received are handed over before the read that follows, and the standard folders
  // then fill only the roots still empty.
  if (ASurchargeRepertoires) EnregistrerSurchargesRepertoires(*ASurchargeRepertoires);
  LireSurchargesRepertoires(FDossierDonneesCommunes, FDossierDocuments);
  if (FDossierDonneesCommunes.empty()) FDossierDonneesCommunes = DossierStandard(CSIDL_COMMON_APPDATA);
  if (FDossierDocuments.empty()) FDossierDocuments = DossierStandard(CSIDL_MYDOCUMENTS);
  // Comes last because GetDossierContexte builds its path from the roots set above.
  if (AContexteExecution) FDossierInstance = GetDossierContexte(AContexteExecution);
}

String TDossierSpecial::GetDossier(int32_t ARacine, TypeNiveauDossierSpecial ANiveau, uint32_t AOptions,
                                   StringView AFichier) {
  return ConstruireChemin(FInformationApplication ? FInformationApplication->GetCodeGenre() : String(), ARacine,
                          ANiveau, AOptions, AFichier);
}

String TDossierSpecial::ConstruireChemin(StringView ACodeGenre, int32_t ARacine, TypeNiveauDossierSpecial ANiveau,
                                         uint32_t AOptions, StringView AFichier) {
  String instance;
  if (!TLigneDeCommande::ValeurParam(u"instance", instance)) instance.clear();
  VerifierNomDossier(instance);

  String chemin;
  switch (ARacine) {
    case kRacineDonneesCommunes: chemin = FDossierDonneesCommunes; break;
    case kRacineDocuments: chemin = FDossierDocuments; break;
    case kRacineTemporaire:
      // The user's temporary folder: TEMP as the other programs of the product set it, else the
      // system's (TMPDIR, else /tmp).
      chemin = VariableEnvironnement("TEMP");
      if (chemin.empty()) chemin = DossierTemporaireSysteme();
      break;
    default: break;
  }
  if (!chemin.empty()) {
    Ajouter(chemin, u"Kerbel");
    const auto& info = FInformationApplication;
    // The levels add up, so these tests depend on the order of the enumeration: a versioned path
    // also holds the product and the kind.
    if (ANiveau >= NDS_Produit && info) {
      const String identifiant = info->GetIdentifiant();
      VerifierNomDossier(identifiant);
      Ajouter(chemin, identifiant);
    }
    if (ANiveau >= NDS_Application) {
      VerifierNomDossier(ACodeGenre);
      Ajouter(chemin, ACodeGenre);
    }
    if (ANiveau == NDS_ApplicationCommun) Ajouter(chemin, u"TOUTES VERSIONS");
    if (ANiveau == NDS_AppliVersionnee && info) {
      const TypeVersion version = info->GetVersion();
      const String courte = version.VersionCourte().EnChaine(u"-");
      const String annee = info->GetMillesime();
      // The year is added only when it says more than the first number: number 24 with year 2013
      // gets " (2013)", while number 16 with year text "16" gets nothing.
      if (!annee.empty() && annee != IntToStr(version.GetNumeroOuZero(0)))
        Ajouter(chemin, Format(u"VERSION %s (%s)", {courte, annee}));
      else
        Ajouter(chemin, Format(u"VERSION %s", {courte}));
    }
  } else {
    // Reached for an unknown ARacine or an empty root: the path starts at the executable's folder,
    // without "Kerbel" or the level names.
    chemin = DossierDuChemin(CheminExecutable());
  }
  if ((AOptions & kDossierAvecPays) && FInformationApplication)
    Ajouter(chemin, CodePays(FInformationApplication->GetPaysDistribution()));
  if (!AFichier.empty()) Ajouter(chemin, AFichier);
  if (!instance.empty()) Ajouter(chemin, instance);
  if (chemin.empty() || chemin.back() != u'/') chemin += u'/';
  if (AOptions & kDossierCreer) CreerDossierApplication(chemin);
  return chemin;
}

String TDossierSpecial::GetDossierContexte(const Ref<IContexteExecution>& AContexte) {
  const int32_t genre = AContexte->GetGenre();
  // For this kind the context's identifier plays no part, so contexts of this kind share one
  // folder.
  if (genre == kGenreContexteAppliVersionnee)
    return GetDossier(kRacineDonneesCommunes, NDS_AppliVersionnee, kDossierCreer);
  StringView sousDossier;
  switch (genre) {
    case kGenreContexteServeur: sousDossier = u"Serveurs"; break;
    case kGenreContextePlanning: sousDossier = u"Plannings"; break;
    case kGenreContexteInstallation: sousDossier = u"Installations"; break;
    default: throw EArgumentException(Format(u"Genre de contexte d'exécution inconnu : %d", {genre}));
  }
  const String identifiant = AContexte->GetIdentifiant();
  VerifierNomDossier(identifiant);
  // GetDossier creates the folder only as far as this call describes it; the two names appended
  // afterwards are just added to the text.
  String chemin = GetDossier(kRacineDonneesCommunes, NDS_AppliVersionnee, kDossierCreer | kDossierAvecPays);
  Ajouter(chemin, sousDossier);
  Ajouter(chemin, identifiant);
  chemin += u'/';
  return chemin;
}

String TDossierSpecial::GetDossierInstance() {
  // Computed on first use, then kept. A folder set by the constructor or by SetDossierInstance
  // wins, and an empty one is computed again.
  if (FDossierInstance.empty()) {
    // PKB_BRINDO, or a program without application information, gets a folder with neither version
    // nor country, so its versions share it.
    if (FInformationApplication && FInformationApplication->GetProduit() != PKB_BRINDO)
      FDossierInstance = GetDossier(kRacineDonneesCommunes, NDS_AppliVersionnee, kDossierCreer | kDossierAvecPays);
    else
      FDossierInstance = GetDossier(kRacineDonneesCommunes, NDS_Application, kDossierCreer);
  }
  return FDossierInstance;
}

bool TDossierSpecial::SetDossierInstance(StringView ADossier) {
  // The field changes before the creation is tried, so it holds the new folder even when the
  // result is false.
  FDossierInstance = ADossier;
  return CreerDossierApplication(ADossier);
}

Ref<IPersistanceParametresApplicatif> TListePersistanceParametresApplicatif::GetPersistance(
    TypeNiveauDossierSpecial ANiveau) {
  auto it = FFichiers.find(ANiveau);
  return it == FFichiers.end() ? nullptr : it->second;
}

void TListePersistanceParametresApplicatif::Ajouter(const Ref<IPersistanceParametresApplicatif>& AFichier) {
  // emplace never replaces: a second file for the same level raises and the first one stays
  // registered.
  if (!FFichiers.emplace(AFichier->GetNiveauDossierSpecial(), AFichier).second)
    throw EListError(String(SGenericDuplicateItem));
}

}  // namespace orv

/*
 * Reads folder overrides from the registry, falls back on the system's default, and derives the
 * program's private folder from the result. Reading goes through LireSurchargesRepertoires, which
 * turns a failure into empty texts, so its callers test for empty rather than for an error. The
 * other direction starts from a set filled through Ajouter, which EnregistrerSurchargesRepertoires
 * then walks by name and writes to the same key.
 */
#include "system/windows/SurchargeRepertoires.h"

#include "platform/rtl/Chemins.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/Systeme.h"

namespace orv {

namespace {

// An absent value and one that is not text both give an empty result, which callers take as "no
// override".
String LireTexte(const TCleRegistre& ACle, StringView ANom) {
  TValeurRegistre valeur;
  String texte;
  if (ACle.LireValeur(ANom, valeur) != 0 || !valeur.LireChaine(texte)) return {};
  return texte;
}

String AvecSeparateurFinal(String AChemin) {
  if (AChemin.empty() || AChemin.back() != u'/') AChemin += u'/';
  return AChemin;
}

}  // namespace

String DossierExecutable() {
  // Without its trailing "/", except for the root itself.
  String dossier = DossierDuChemin(CheminExecutable());
  // "/opt/kerbel/" becomes "/opt/kerbel", the form used as value name; the size test keeps "/"
  // from becoming an empty name.
  if (dossier.size() > 1) dossier.pop_back();
  return dossier;
}

void LireSurchargesRepertoires(String& ADonneesCommunes, String& ADocuments) {
  ADonneesCommunes.clear();
  ADocuments.clear();
  try {
    TCleRegistre cle;
    if (cle.Ouvrir(HKEY_LOCAL_MACHINE, kCleSurchargeRepertoiresWindows, KEY_READ) != 0) return;
    ADonneesCommunes = LireTexte(cle, DossierExecutable());
    if (ADonneesCommunes.empty()) ADonneesCommunes = LireTexte(cle, kSurchargeDonneesCommunes);
    ADocuments = LireTexte(cle, kSurchargeDocuments);
  } catch (const std::exception&) {
    // The exception may come after the first text was filled; clearing both avoids answering half
    // a result.
    ADonneesCommunes.clear();
    ADocuments.clear();
  }
}

String RepertoireInterneApplication(StringView AExecutable) {
  String base, documents;
  LireSurchargesRepertoires(base, documents);
  if (base.empty()) base = DossierStandard(CSIDL_COMMON_APPDATA);

  String chemin = AExecutable.empty() ? CheminExecutable() : String(AExecutable);
  size_t point = chemin.rfind(u'.');
  size_t separateur = chemin.find_last_of(u"/\\");
  // A dot counts as an extension only after the last separator: "/opt/app.d/serveur" stays whole,
  // "/opt/app/serveur.exe" loses ".exe".
  if (point != String::npos && (separateur == String::npos || point > separateur)) chemin.resize(point);
  String nom;
  for (char16_t c : chemin) {
    if (c == u':') continue;
    // Flattens the path to a single folder name, so programs of the same name in different folders
    // stay apart: "C:\Kerbel\Srv.exe" gives "C#Kerbel#Srv".
    nom += c == u'\\' || c == u'/' ? u'#' : c;
  }
  return AvecSeparateurFinal(AvecSeparateurFinal(base) + u"Kerbel/_Interne/Applications/" + nom);
}

bool TSurchargeRepertoireWindows::Ajouter(StringView ANom, StringView ARepertoire) {
  // try_emplace leaves an existing entry untouched, so the first folder given for a name wins.
  return FSurcharges.try_emplace(String(ANom), String(ARepertoire)).second;
}

std::vector<String> TSurchargeRepertoireWindows::Noms() {
  FConsulte = true;
  std::vector<String> noms;
  for (const auto& [nom, dossier] : FSurcharges) noms.push_back(nom);
  return noms;
}

String TSurchargeRepertoireWindows::Valeur(StringView ANom) {
  FConsulte = true;
  auto it = FSurcharges.find(ANom);
  if (it == FSurcharges.end()) throw EListError(String(SGenericItemNotFound));
  return it->second;
}

Ref<ISurchargeRepertoiresWindows> CreerSurchargeRepertoiresWindows() {
  return Ref<ISurchargeRepertoiresWindows>(Creer<TSurchargeRepertoireWindows>(true));
}

void EnregistrerSurchargesRepertoires(ISurchargeRepertoiresWindows& ASurcharges) {
  TCleRegistre cle;
  if (cle.Creer(HKEY_LOCAL_MACHINE, kCleSurchargeRepertoiresWindows, KEY_WRITE) != 0) return;
  for (const String& nom : ASurcharges.Noms())
    cle.EcrireValeur(nom, TValeurRegistre::Chaine(ASurcharges.Valeur(nom)));
}

}  // namespace orv

/*
 * Keeps X.509 certificates as files, one folder per store, and finds them again by fingerprint,
 * subject text, or issuer and serial number. A store object holds only its folder's path, so
 * listings and searches read the files afresh through Charger. Adding writes the key and the
 * properties before the certificate itself, because a listing looks for .pem files alone; removing
 * deletes the .pem first for the same reason. The two free functions at the end differ in their
 * effect on the disk: one makes the folder, the other only reads a folder that is already there.
 */
#include "system/crypto/MagasinCertificats.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/rtl/Casse.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/FluxRemplacement.h"
#include "platform/rtl/Format.h"
#include "platform/win/Systeme.h"
#include "system/crypto/Hachage.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

constexpr size_t kProprietesMax = 64;
constexpr size_t kTailleProprieteMax = 64 * 1024;
// 1 MiB. LireFichier treats a larger file like a missing one, so its size is checked before memory
// is taken for it.
constexpr int64_t kTailleFichierMax = 1 << 20;
// Read and write for the owner alone. Ecrire also recognises a key file by this value.
constexpr uint32_t kModeCle = 0600;

String Hexadecimal(const TBytes& AOctets) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  String r;
  for (uint8_t o : AOctets) {
    // High half first: 0xAF gives 'A' (10), then 'F' (15). The digits must stay upper-case, as the
    // result serves as a file name that ChercherParEmpreinte builds again.
    r += kHex[o >> 4];
    r += kHex[o & 15];
  }
  return r;
}

// Lower case is accepted too, although Hexadecimal writes upper case; -1 tells the caller to
// refuse the whole line.
int ValeurHex(char AC) {
  if (AC >= '0' && AC <= '9') return AC - '0';
  if (AC >= 'A' && AC <= 'F') return AC - 'A' + 10;
  if (AC >= 'a' && AC <= 'f') return AC - 'a' + 10;
  return -1;
}

// The whole file, or nothing when it is missing, unreadable or larger than any file of a store.
bool LireFichier(const String& AChemin, std::string& AContenu) {
  AContenu.clear();
  if (!FichierExiste(AChemin)) return false;
  try {
    TFileStream flux(AChemin, fmOpenRead);
    const int64_t taille = flux.Size();
    if (taille < 0 || taille > kTailleFichierMax) return false;
    AContenu.resize(static_cast<size_t>(taille));
    if (taille) flux.ReadBuffer(AContenu.data(), taille);
    return true;
  } catch (const Exception&) {
    // AContenu may already have been resized here, so callers must go by the result and not by the
    // content.
    return false;
  }
}

void Ecrire(const String& AChemin, std::string_view AContenu, uint32_t AMode) {
  TFluxRemplacementFichier flux(AChemin, AMode);
  // The mode of a key file is confirmed before the first byte of the key is written; a refusal
  // raises and leaves nothing of the key in the file. EIO stands in when errno is 0, so that the
  // error does not carry the code for success.
  if (AMode == kModeCle && !flux.DefinirMode(kModeCle)) throw EOSError(u"fchmod", errno ? errno : EIO);
  flux.WriteBuffer(AContenu.data(), static_cast<int64_t>(AContenu.size()));
  // Reached only when every byte was written: an exception above skips it.
  flux.Valider();
}

bool NomMagasinValide(StringView ANom) {
  // The name becomes a single folder under the root. A separator or ".." would lead elsewhere, and
  // a zero character would cut the path short in system calls: "MY" passes, "a/b" does not.
  return !ANom.empty() && ANom != u"." && ANom != u".." && ANom.find_first_of(u"/\\") == StringView::npos &&
         ANom.find(u'\0') == StringView::npos;
}

String DossierMagasin(StringView ANom, bool AMachine) {
  return RacineMagasinsCertificats(AMachine) + u"/" + String(ANom);
}

}  // namespace

String RacineMagasinsCertificats(bool AMachine) {
  String racine = VariableEnvironnement(AMachine ? "ORV_CERTIFICATS_MACHINE" : "ORV_CERTIFICATS_UTILISATEUR");
  // A variable that is set but empty counts as not set.
  if (!racine.empty()) return racine;
  return AMachine ? String(u"/etc/kerbel/certs") : DossierDonneesUtilisateur() + u"/kerbel/certs";
}

std::map<uint32_t, TBytes> LireProprietesCertificat(std::string_view ATexte) {
  std::map<uint32_t, TBytes> r;
  // The bound counts the distinct identifiers kept, not the lines read: refused or repeated lines
  // do not use it up.
  while (!ATexte.empty() && r.size() < kProprietesMax) {
    const size_t fin = ATexte.find('\n');
    std::string_view ligne = ATexte.substr(0, fin);
    // A last line without a line feed is read like the others; the text is then emptied, which
    // ends the loop.
    ATexte.remove_prefix(fin == std::string_view::npos ? ATexte.size() : fin + 1);
    if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    const size_t espace = ligne.find(' ');
    // The position of the space is the number of digits. Ten are enough for the largest 32-bit
    // identifier (4294967295) and keep the sum below far from overflowing 64 bits.
    if (espace == 0 || espace == std::string_view::npos || espace > 10) continue;
    uint64_t id = 0;
    bool ok = true;
    for (char c : ligne.substr(0, espace)) {
      if (c < '0' || c > '9') ok = false;
      else id = id * 10 + static_cast<uint64_t>(c - '0');
    }
    const std::string_view hex = ligne.substr(espace + 1);
    // An even number of digits is what lets the loop below read hex[i + 1]. No digits at all is
    // accepted and gives an empty value.
    if (!ok || id > UINT32_MAX || hex.size() % 2 != 0 || hex.size() / 2 > kTailleProprieteMax) continue;
    TBytes valeur;
    valeur.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size() && ok; i += 2) {
      const int h = ValeurHex(hex[i]);
      const int l = ValeurHex(hex[i + 1]);
      if (h < 0 || l < 0) ok = false;
      else valeur.push_back(static_cast<uint8_t>(h << 4 | l));
    }
    // Stored only when the whole line was good; a repeated identifier keeps its last value. The
    // line "11 4100" gives property 11 the bytes 0x41 and 0x00.
    if (ok) r[static_cast<uint32_t>(id)] = std::move(valeur);
  }
  return r;
}

std::string EcrireProprietesCertificat(const std::map<uint32_t, TBytes>& AProprietes) {
  std::string r;
  for (const auto& [id, valeur] : AProprietes) r += std::to_string(id) + " " + UTF8Encode(Hexadecimal(valeur)) + "\n";
  return r;
}

// ---------------------------------------------------------------------------------------------

TMagasinCertificats::TMagasinCertificats(String ADossier) : TObjetInterfacable(true), FDossier(std::move(ADossier)) {}

String TMagasinCertificats::Chemin(const String& ANomBase, StringView AExtension) const {
  return FDossier + u"/" + ANomBase + String(AExtension);
}

// Only the .pem decides whether there is a certificate: nil comes back when it is missing or does
// not parse, while the key and the properties are optional.
Ref<ICertificat> TMagasinCertificats::Charger(const String& ANomBase) {
  std::string pem;
  if (!LireFichier(Chemin(ANomBase, u".pem"), pem)) return {};
  TEchecCrypto echec;
  std::unique_ptr<TCertificatX509> c =
      TCertificatX509::Charger(reinterpret_cast<const uint8_t*>(pem.data()), pem.size(), echec);
  if (!c) return {};
  TypeEmplacementCertificat emplacement;
  // Only the path of the key is recorded; the key file is not opened here.
  if (const String cle = Chemin(ANomBase, u".key"); FichierExiste(cle)) emplacement.FichierCle = cle;
  std::string proprietes;
  if (LireFichier(Chemin(ANomBase, u".prop"), proprietes))
    emplacement.Proprietes = LireProprietesCertificat(proprietes);
  return Creer<TCertificat>(std::move(c), std::move(emplacement));
}

std::vector<Ref<ICertificat>> TMagasinCertificats::Lister() {
  std::vector<String> noms;
  std::error_code erreur;
  // The error_code forms do not throw: a folder that cannot be read ends the loop, and the names
  // gathered so far are used.
  for (fs::directory_iterator it(UTF8Encode(FDossier), erreur), fin; !erreur && it != fin; it.increment(erreur)) {
    const fs::path& p = it->path();
    if (p.extension() == ".pem") noms.push_back(UTF8ToString(p.stem().string()));
  }
  // A folder is walked in no defined order. Sorting makes the result repeatable, and with it the
  // certificate that the first-match searches return.
  std::sort(noms.begin(), noms.end());
  std::vector<Ref<ICertificat>> r;
  for (const String& nom : noms)
    if (Ref<ICertificat> c = Charger(nom)) r.push_back(std::move(c));
  return r;
}

Ref<ICertificat> TMagasinCertificats::Ajouter(const Ref<ICertificat>& ACertificat, StringView ASddlClePrivee) {
  // The same certificate has the same name each time, so adding it again rewrites its files
  // instead of making a second entry.
  const String nom = Hexadecimal(ACertificat->Empreinte(BCRYPT_SHA1_ALG_HANDLE));
  const bool avecCle = ACertificat->PossedeClePrivee();
  std::unique_ptr<TCertificatX509> contexte = ACertificat->Contexte(false);
  std::map<uint32_t, TBytes> proprietes;
  // The friendly name is the only property carried into the store.
  if (TBytes nomConvivial = ACertificat->Propriete(CERT_FRIENDLY_NAME_PROP_ID); !nomConvivial.empty())
    proprietes[CERT_FRIENDLY_NAME_PROP_ID] = std::move(nomConvivial);
  try {
    // The key and the properties first: a certificate that is there has all that goes with it.
    if (avecCle) {
      std::string cle = contexte->ClePkcs8Pem();
      Ecrire(Chemin(nom, u".key"), cle, kModeCle);
      EffacerSecret(cle.data(), cle.size());
    }
    // When the certificate has no friendly name, an older .prop is removed, or Charger would
    // attach the old name to the new copy.
    const String fichierProprietes = Chemin(nom, u".prop");
    if (!proprietes.empty()) Ecrire(fichierProprietes, EcrireProprietesCertificat(proprietes), 0644);
    else if (FichierExiste(fichierProprietes)) fs::remove(UTF8Encode(fichierProprietes));
    Ecrire(Chemin(nom, u".pem"), contexte->EncoderPem(), 0644);
  } catch (const EOSError& e) {
    throw Exception(Format(RS_EchecAjoutCertificat, {e.ErrorCode, SysErrorMessage(e.ErrorCode)}));
  } catch (const Exception& e) {
    // Errors without a system code are reported as EIO with their own text. EOSError has to be
    // caught earlier, or its code would be lost here.
    throw Exception(Format(RS_EchecAjoutCertificat, {EIO, e.Message()}));
  } catch (const fs::filesystem_error& e) {
    throw Exception(Format(RS_EchecAjoutCertificat, {e.code().value(), SysErrorMessage(e.code().value())}));
  }
  // Read back from the folder, so that the returned object refers to the store's key file, and so
  // that a file that does not load is reported at once.
  Ref<ICertificat> copie = Charger(nom);
  if (!copie) throw Exception(Format(RS_EchecAjoutCertificat, {ENOENT, SysErrorMessage(ENOENT)}));
  // Outside the try block: an error raised here passes unchanged, with the files already in the
  // store.
  if (!ASddlClePrivee.empty() && copie->PossedeClePrivee()) copie->DefinirDroitsClePrivee(ASddlClePrivee);
  return copie;
}

void TMagasinCertificats::Supprimer(const Ref<ICertificat>& ACertificat) {
  // The name must be worked out before the certificate is taken over just below.
  const String nom = Hexadecimal(ACertificat->Empreinte(BCRYPT_SHA1_ALG_HANDLE));
  // The store takes the certificate over, as it frees what it deletes.
  ACertificat->Contexte(true);
  std::error_code erreur;
  // remove gives false without an error when the file did not exist; this is turned into ENOENT,
  // so that deleting an absent certificate is reported.
  if (!fs::remove(UTF8Encode(Chemin(nom, u".pem")), erreur) && !erreur) erreur.assign(ENOENT, std::generic_category());
  if (erreur) throw Exception(Format(RS_EchecSuppressionCertificat, {erreur.value(), SysErrorMessage(erreur.value())}));
  for (StringView extension : {StringView(u".key"), StringView(u".prop")}) {
    // Here a missing file is no error: a certificate may have neither key nor properties.
    fs::remove(UTF8Encode(Chemin(nom, extension)), erreur);
    if (erreur)
      throw Exception(Format(RS_EchecSuppressionCertificat, {erreur.value(), SysErrorMessage(erreur.value())}));
  }
}

Ref<ICertificat> TMagasinCertificats::ChercherParEmpreinte(const TBytes& AEmpreinte) {
  uint64_t algorithme;
  switch (AEmpreinte.size()) {
    case 16: algorithme = BCRYPT_MD5_ALG_HANDLE; break;
    case 20: algorithme = BCRYPT_SHA1_ALG_HANDLE; break;
    case 32: algorithme = BCRYPT_SHA256_ALG_HANDLE; break;
    default: throw Exception(String(RS_TailleHachageIncorrecte));
  }
  if (algorithme == BCRYPT_SHA1_ALG_HANDLE) {
    // The file's name is the fingerprint: checked against the certificate it holds all the same.
    Ref<ICertificat> c = Charger(Hexadecimal(AEmpreinte));
    return c && c->Empreinte(algorithme) == AEmpreinte ? c : Ref<ICertificat>();
  }
  // MD5 and SHA-256 have no file name to go by, so the store's certificates are loaded and
  // digested one after the other until one matches.
  for (Ref<ICertificat>& c : Lister())
    if (c->Empreinte(algorithme) == AEmpreinte) return c;
  return {};
}

Ref<ICertificat> TMagasinCertificats::ChercherParSujet(StringView ATexte) {
  // Both sides are put in upper case. An empty text is found in any subject and so gives the first
  // certificate listed.
  const String cherche = MajusculesInvariant(ATexte);
  for (Ref<ICertificat>& c : Lister())
    if (MajusculesInvariant(c->NomSujet(CERT_X500_NAME_STR)).find(cherche) != String::npos) return c;
  return {};
}

Ref<ICertificat> TMagasinCertificats::ChercherParEmetteurEtNumeroSerie(StringView AEmetteur,
                                                                       const TBytes& ANumeroSerie) {
  // Listed once for both passes, so that the files are not read twice.
  const std::vector<Ref<ICertificat>> certificats = Lister();
  // The whole list is tried with the text as given before any certificate is tried with it
  // reversed, so a match in the given order wins even when it comes later in the list.
  for (uint32_t ordre : {uint32_t{0}, CERT_NAME_STR_REVERSE_FLAG}) {
    const TBytes emetteur = EncoderNom(X509_ASN_ENCODING, AEmetteur, CERT_OID_NAME_STR | ordre);
    for (const Ref<ICertificat>& c : certificats) {
      // Names compared in one encoding: the certificate's issuer written as text and read again.
      if (EncoderNom(X509_ASN_ENCODING, c->NomEmetteur(CERT_X500_NAME_STR), CERT_OID_NAME_STR) != emetteur) continue;
      std::unique_ptr<TCertificatX509> contexte = c->Contexte(false);
      if (NumeroSerieCorrespond(NumeroSerieLittleEndian(*contexte), ANumeroSerie)) return c;
    }
  }
  return {};
}

// ---------------------------------------------------------------------------------------------

Ref<IMagasinCertificats> OuvrirMagasinSysteme(StringView ANom, bool AMachine) {
  if (!NomMagasinValide(ANom))
    throw Exception(Format(RS_OuvertureMagasinImpossible, {ANom, EINVAL, SysErrorMessage(EINVAL)}));
  const String dossier = DossierMagasin(ANom, AMachine);
  std::error_code erreur;
  fs::create_directories(UTF8Encode(dossier), erreur);
  // Catches a path that exists without being a folder.
  if (!erreur && !DossierExiste(dossier)) erreur.assign(ENOTDIR, std::generic_category());
  if (erreur)
    throw Exception(Format(RS_OuvertureMagasinImpossible, {ANom, erreur.value(), SysErrorMessage(erreur.value())}));
  return Creer<TMagasinCertificats>(dossier);
}

std::vector<Ref<ICertificat>> CertificatsDuMagasin(StringView ANom, bool AMachine) {
  // An invalid name gives an empty list here, where OuvrirMagasinSysteme raises.
  if (!NomMagasinValide(ANom)) return {};
  const String dossier = DossierMagasin(ANom, AMachine);
  if (!DossierExiste(dossier)) return {};
  return Creer<TMagasinCertificats>(dossier)->Lister();
}

}  // namespace orv

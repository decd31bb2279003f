/*
 * Limits the running copies of an application by means of numbered lock files. The constructor
 * builds one instance name, from which both the activation message and the file names derive.
 * Reserver keeps the first lock it obtains in FSemaphore; AutreInstanceLancee goes through the
 * same CreerSemaphore but lets each lock go at once. VerifierInstanceUnique reserves and, when
 * refused, prepares the text and may wake the other copies.
 */
#include "app/coeur/GestionInstancesApplication.h"

#include "app/coeur/Chaines_Coeur.h"
#include "foundation/text/Hexa.h"
#include "platform/loop/CanalLocal.h"
#include "platform/rtl/Format.h"
#include "system/crypto/Hachage.h"
#include "system/environnement/InformationApplication.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/threads/MessagesInterProcessus.h"

namespace orv {

namespace {

constexpr StringView kPrefixeGlobal = u"Global";
constexpr StringView kPrefixeLocal = u"Local";
// Room left under the system's 255-byte file names for the ".lock" extension.
constexpr size_t kLongueurMaxNomFichier = 200;

String TexteVersion(const TypeVersion& AVersion, int32_t ANombreNumeros) {
  const TypeVersion version(AVersion, ANombreNumeros, true);
  String texte;
  for (size_t i = 0; i < version.Numeros.size(); ++i) {
    if (i > 0) texte += u'.';
    texte += IntToStr(int64_t(version.Numeros[i]));
  }
  return texte;
}

}  // namespace

String NomFichierVerrouInstance(StringView ANomSansPrefixe) {
  static constexpr char kHexa[] = "0123456789ABCDEF";
  const std::string octets = UTF8Encode(ANomSansPrefixe);
  std::string nom;
  for (unsigned char c : octets) {
    // A dot is refused in first place, so ".." becomes "%2E." and cannot name the parent folder;
    // "%" itself becomes "%25", which keeps an escaped name distinct from one that contained the
    // same characters.
    const bool garde = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                       c == '-' || c == '_' || (c == '.' && !nom.empty());
    if (garde) {
      nom += char(c);
    } else {
      nom += '%';
      nom += kHexa[c >> 4];
      nom += kHexa[c & 15];
    }
  }
  // 167 characters, "~" and the 32 digits of the MD5 make 200, or 205 with the extension. A "~" in
  // a name is written "%7E", so a shortened name cannot equal a full one, and the digest tells
  // apart long names that begin alike.
  if (nom.size() > kLongueurMaxNomFichier) {
    nom.resize(kLongueurMaxNomFichier - 33);
    nom += '~';
    nom += UTF8Encode(ConvertirOctetsEnHexa(CalculerMd5Chaine(ANomSansPrefixe), false));
  }
  return UTF8ToString(nom) + u".lock";
}

TGestionInstancesApplication::TGestionInstancesApplication(bool AAutoLiberation,
                                                           IInformationApplication& AInformationApplication,
                                                           bool AGlobal, int32_t ANombreNumerosVersion, StringView ACle,
                                                           StringView ADossierLocal, StringView ADossierGlobal)
    : TObjetInterfacable(AAutoLiberation) {
  const String base = Format(u"%s%s%s", {AInformationApplication.GetNomApplication(),
                                         TexteVersion(AInformationApplication.GetVersion(), ANombreNumerosVersion),
                                         CodePays(AInformationApplication.GetPaysDistribution())});
  FNom = Format(u"%s\\%s%s", {AGlobal ? kPrefixeGlobal : kPrefixeLocal, base, ACle});
  FMessage = EnregistrerMessageInterProcessus(FNom);
  if (AGlobal)
    FDossierVerrous = ADossierGlobal.empty() ? DossierVerrousParametresApplicatif() : String(ADossierGlobal);
  else
    FDossierVerrous = ADossierLocal.empty() ? UTF8ToString(DossierCanalLocal()) : String(ADossierLocal);
}

TGestionInstancesApplication::~TGestionInstancesApplication() = default;

String TGestionInstancesApplication::NomInstance(int32_t AIndice) const {
  return AIndice <= 1 ? FNom : FNom + IntToStr(int64_t(AIndice));
}

String TGestionInstancesApplication::FichierVerrou(StringView ANomInstance) const {
  // The prefix only chose the folder.
  const size_t separateur = ANomInstance.find(u'\\');
  // A name without a backslash is used whole.
  const StringView sansPrefixe = separateur == StringView::npos ? ANomInstance : ANomInstance.substr(separateur + 1);
  return FDossierVerrous + u"/" + NomFichierVerrouInstance(sansPrefixe);
}

bool TGestionInstancesApplication::CreerSemaphore(StringView ANom, bool ALiberer) {
  std::unique_ptr<TVerrouFichier> verrou;
  try {
    verrou = std::make_unique<TVerrouFichier>(FichierVerrou(ANom));
    if (!verrou->Prendre(0)) return false;
  } catch (const Exception&) {
    // A file that cannot be opened or locked is someone else's.
    return false;
  }
  // When ALiberer is set, the lock object is destroyed on return, which makes the call a mere
  // probe.
  if (!ALiberer) FSemaphore = std::move(verrou);
  return true;
}

bool TGestionInstancesApplication::Reserver(int32_t ANombreMax) {
  // With a maximum of 3 and instance 1 taken, instance 2 is tried and, if free, kept; a maximum of
  // zero or less reserves nothing and returns false.
  for (int32_t i = 1; i <= ANombreMax; ++i)
    if (CreerSemaphore(NomInstance(i), false)) return true;
  return false;
}

bool TGestionInstancesApplication::AutreInstanceLancee(int32_t ANombreMax) {
  // One refused lock is enough for true, and a file that cannot be opened counts as refused.
  for (int32_t i = 1; i <= ANombreMax; ++i)
    if (!CreerSemaphore(NomInstance(i), true)) return true;
  return false;
}

bool TGestionInstancesApplication::VerifierInstanceUnique(int32_t ANombreMax, String& AMessage, bool AActiverAutre) {
  AMessage.clear();
  if (Reserver(ANombreMax)) return true;
  AMessage = ANombreMax == 1 ? String(RS_InstanceUniqueUneFois)
                             : Format(RS_InstanceUniquePlusieursFois, {int64_t(ANombreMax)});
  // A zero message means there is nothing to post; the refusal is still reported through AMessage
  // and the result.
  if (AActiverAutre && FMessage != 0) DiffuserMessageInterProcessus(FMessage, true);
  return false;
}

}  // namespace orv

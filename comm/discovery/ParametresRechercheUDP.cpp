/*
 * Keeps the port and group address used for UDP server discovery, and builds and checks its
 * datagrams. The settings start as the defaults given to the constructor, are replaced by what the
 * stored section holds, and are written back when a setter changes a value or the load calls for
 * it. A request is the signature followed by UTF-8 text; a reply is the signature, a four-byte
 * check value and the payload.
 */
#include "comm/discovery/ParametresRechercheUDP.h"

#include <algorithm>
#include <cstring>

#include "comm/channels/AdresseSocket.h"
#include "foundation/text/MethodesMathematique.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

constexpr StringView kDemandePresence = u"Demande présence serveur depuis %s";
constexpr size_t kTailleSignature = sizeof kSignatureRechercheUDP;
// The four bytes are the check value, which OuvrirReponsePresence reads at offsets 8 to 11: the
// signature must stay 8 bytes long.
constexpr size_t kTailleEnTeteReponse = kTailleSignature + 4;

// Compares the whole storage, unused bytes included, so addresses match only when those bytes are
// equal too.
bool MemesAdresses(const sockaddr_storage& AA, const sockaddr_storage& AB) {
  return std::memcmp(&AA, &AB, sizeof AA) == 0;
}

}  // namespace

TypeParametresRechercheUDP ParametresRechercheUDPParDefaut() {
  TypeParametresRechercheUDP parametres;
  parametres.Port = kPortRechercheUDPParDefaut;
  parametres.AdresseGroupe = AdresseSocketDeTexte(kFamilleIPv4, kGroupeRechercheUDPParDefaut);
  return parametres;
}

// Computed over the payload alone, without the header. The mask makes the value differ from the
// bare CRC, so both ends must apply it.
uint32_t ValeurControleReponsePresence(std::span<const uint8_t> ADonnees) {
  return TMethodesMathematique::Crc32(ADonnees.data(), static_cast<int32_t>(ADonnees.size()), 0xFFFFFFFF) ^
         kMasqueControleRechercheUDP;
}

TBytes ConstruireDemandePresence(StringView AVersion) {
  const std::string texte = UTF8Encode(Format(kDemandePresence, {AVersion}));
  TBytes octets(std::begin(kSignatureRechercheUDP), std::end(kSignatureRechercheUDP));
  octets.insert(octets.end(), texte.begin(), texte.end());
  return octets;
}

String TexteVersionDemandePresence(IInformationApplication& AInformation) {
  const TypeVersion version(AInformation.GetVersion(), 4, true);
  return AInformation.GetNomProduit() + u" " + version.EnChaine();
}

TBytes OuvrirReponsePresence(std::span<const uint8_t> ADatagramme) {
  // A header without payload is refused too, so an empty result always means a refused datagram:
  // 12 bytes fail, 13 is the least that can pass.
  if (ADatagramme.size() <= kTailleEnTeteReponse) return {};
  if (!std::equal(std::begin(kSignatureRechercheUDP), std::end(kSignatureRechercheUDP), ADatagramme.begin())) return {};
  // Little-endian: the bytes 78 56 34 12 give 0x12345678. Each byte is widened to unsigned before
  // its shift, so a high last byte cannot reach a sign bit.
  const uint32_t controle = static_cast<uint32_t>(ADatagramme[8]) | static_cast<uint32_t>(ADatagramme[9]) << 8 |
                            static_cast<uint32_t>(ADatagramme[10]) << 16 | static_cast<uint32_t>(ADatagramme[11]) << 24;
  const std::span<const uint8_t> donnees = ADatagramme.subspan(kTailleEnTeteReponse);
  if (controle != ValeurControleReponsePresence(donnees)) return {};
  return TBytes(donnees.begin(), donnees.end());
}

// ---- Parameters

TParametresRechercheUDP::TParametresRechercheUDP(bool AAutoLiberation,
                                                 const Ref<IPersistanceParametresApplicatif>& APersistance,
                                                 const TypeParametresRechercheUDP& ADefauts)
    : TObjetInterfacable(AAutoLiberation), FPersistance(APersistance), FParametres(ADefauts), FDefauts(ADefauts) {
  // Comes after both copies of the defaults are set, because a failed read falls back on FDefauts.
  // It may already write the file.
  Charger();
}

void TParametresRechercheUDP::DefinirPort(uint16_t APort) {
  if (APort == FParametres.Port) return;
  FParametres.Port = APort;
  Enregistrer();
}

void TParametresRechercheUDP::DefinirAdresseGroupe(const sockaddr_storage& AAdresse) {
  if (MemesAdresses(AAdresse, FParametres.AdresseGroupe)) return;
  FParametres.AdresseGroupe = AAdresse;
  Enregistrer();
}

void TParametresRechercheUDP::Charger() {
  // Without persistence the defaults stand, and changes last only as long as the object.
  if (!FPersistance) return;
  bool enregistrer = false;
  Ref<IDOMNode> section;
  bool modele = false;
  int32_t version = 0;
  if (FPersistance->AtteindreNoeud(kSectionParametresRechercheUDP, section, modele, version))
    Lire(section, modele, enregistrer);
  if (enregistrer || DoitEnregistrer()) Enregistrer();
}

void TParametresRechercheUDP::Lire(const Ref<IDOMNode>& ASection, bool AModele, bool& AEnregistrer) {
  AEnregistrer = AModele;
  try {
    if (const Ref<IDOMNode> port = ASection->selectNode(String(kNoeudPortRechercheUDP) + u"/text()")) {
      // Kept in 32 bits until the range is checked: cast straight to 16 bits, 65536 would pass as
      // port 0.
      const int32_t valeur = StrToInt(port->nodeValue());
      // A number that is no port is as wrong as one that is no number.
      if (valeur < 0 || valeur > 0xFFFF) throw Exception(Format(u"Port invalide : %d", {valeur}));
      FParametres.Port = static_cast<uint16_t>(valeur);
    }
    if (const Ref<IDOMNode> groupe = ASection->selectNode(String(kNoeudGroupeRechercheUDP) + u"/text()"))
      FParametres.AdresseGroupe = AdresseSocketDeTexte(kFamilleIPv4, groupe->nodeValue());
  } catch (const std::bad_alloc&) {
    // bad_alloc is itself a std::exception, so it must be caught first: a lack of memory must not
    // replace the stored settings with defaults.
    throw;
  } catch (const std::exception&) {
    // Both values go back together: a valid port followed by an unreadable group address is
    // dropped as well, and the defaults are then saved over the section.
    FParametres = FDefauts;
    AEnregistrer = true;
  }
}

void TParametresRechercheUDP::Ecrire(const Ref<IDOMDocument>&, const Ref<IDOMNode>& ASection) {
  // Port 0 and an address without family are left out, so the next load finds no element and keeps
  // the default.
  if (FParametres.Port != 0) TXMLUtils::AjouterNoeudInt(ASection, kNoeudPortRechercheUDP, FParametres.Port);
  if (FParametres.AdresseGroupe.ss_family != 0)
    TXMLUtils::AjouterNoeudTexte(ASection, kNoeudGroupeRechercheUDP, AdresseSocketVersTexte(FParametres.AdresseGroupe));
}

void TParametresRechercheUDP::Enregistrer() {
  if (!FPersistance) return;
  // The section is made again, so that no element of an earlier write stays behind.
  const Ref<IDOMNode> section = FPersistance->AjouterNoeud(kSectionParametresRechercheUDP, 0, true);
  Ecrire(FPersistance->GetDocument(), section);
  FPersistance->EcrireFichier();
}

}  // namespace orv

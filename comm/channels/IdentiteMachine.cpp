/*
 * Answers questions about the machine's network identity from the system's settings, interface
 * list and TCP table. Unreadable name settings raise an exception, whereas an interface list or
 * TCP table that fails with EOSError gives an empty or false answer. The address lists share one
 * filtered enumeration, while the test for a local address reads the interfaces itself and applies
 * its own rules.
 */
#include "comm/channels/IdentiteMachine.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "comm/channels/AdressesIp.h"
#include "comm/channels/Chaines_Reseau.h"
#include "comm/channels/InitialisationWinsock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/InterfacesReseau.h"
#include "platform/win/Poste.h"
#include "platform/win/Sockets.h"
#include "platform/win/TableTcp.h"
#include "system/windows/ErreursWindows.h"

namespace orv {

namespace {

std::vector<TBytes> OctetsAdressesMachine() {
  TSingletonInitialisationWinsock::Initialiser();
  std::vector<TBytes> adresses;
  std::vector<TAdresseInterface> interfaces;
  try {
    interfaces = AdressesInterfaces();
  } catch (const EOSError&) {
    return adresses;
  }
  for (const TAdresseInterface& i : interfaces)
    if (i.Famille == kFamilleIPv4 && i.Active && !i.Bouclage) adresses.push_back(i.Octets);
  return adresses;
}

}  // namespace

void LireParametresReseau(String& AHote, String& ADomaine) {
  const int code = LireParametresReseauPoste(AHote, ADomaine);
  if (code != 0) throw CreerExceptionErreurWindows(RS_ParametresReseauInaccessibles, code, {});
}

String NomCompletMachine() {
  String hote, domaine;
  LireParametresReseau(hote, domaine);
  // The dot is added only with a domain: "poste" and "example.org" give "poste.example.org", and
  // "poste" alone stays as it is.
  return domaine.empty() ? hote : hote + u'.' + domaine;
}

void AdressesMachine(std::vector<String>& ATextes) {
  ATextes.clear();
  for (const TBytes& octets : OctetsAdressesMachine()) ATextes.push_back(AdresseIpVersTexte(octets));
}

void AdressesMachine(std::vector<uint32_t>& AValeurs) {
  AValeurs.clear();
  for (const TBytes& octets : OctetsAdressesMachine()) {
    uint32_t valeur = 0;
    std::memcpy(&valeur, octets.data(), sizeof valeur);
    AValeurs.push_back(valeur);
  }
}

String TexteAdressesMachine() {
  std::vector<String> textes;
  AdressesMachine(textes);
  String texte;
  for (const String& t : textes) texte += (texte.empty() ? u"" : u", ") + t;
  return texte;
}

bool EstAdresseLocale(StringView ATexte, bool ASiBouclage) {
  TBytes adresse;
  if (!TexteVersAdresseIp(ATexte, adresse)) return false;
  if (EstAdresseBouclage(adresse)) return ASiBouclage;
  if (adresse.size() != 4 && adresse.size() != 16) return false;
  // The family follows from the length: 4 bytes for IPv4, 16 for IPv6.
  const uint16_t famille = adresse.size() == 4 ? kFamilleIPv4 : kFamilleIPv6;
  std::vector<TAdresseInterface> interfaces;
  try {
    interfaces = AdressesInterfaces();
  } catch (const EOSError&) {
    return false;
  }
  // Active is not tested here, so an address listed on an inactive interface counts as local
  // although AdressesMachine leaves it out.
  return std::any_of(interfaces.begin(), interfaces.end(),
                     [&](const TAdresseInterface& AI) { return AI.Famille == famille && AI.Octets == adresse; });
}

bool SontAdressesLocales(std::span<const String> ATextes) {
  return std::all_of(ATextes.begin(), ATextes.end(), [](const String& AT) { return EstAdresseLocale(AT, false); });
}

String ApplicationUtilisantPortTcp(uint16_t APort) {
  std::vector<TLigneTableTcp> lignes;
  try {
    lignes = TableTcpIPv4();
  } catch (const EOSError&) {
    return {};
  }
  // The table sorted by local address and port, then remote address and port.
  auto cle = [](const TLigneTableTcp& AL) {
    return std::tuple(AL.AdresseLocale[0], AL.AdresseLocale[1], AL.AdresseLocale[2], AL.AdresseLocale[3], AL.PortLocal,
                      AL.AdresseDistante[0], AL.AdresseDistante[1], AL.AdresseDistante[2], AL.AdresseDistante[3],
                      AL.PortDistant);
  };
  std::sort(lignes.begin(), lignes.end(), [&](const auto& AA, const auto& AB) { return cle(AA) < cle(AB); });
  const auto ligne =
      std::find_if(lignes.begin(), lignes.end(), [&](const TLigneTableTcp& AL) { return AL.PortLocal == APort; });
  if (ligne == lignes.end()) return {};
  // The row's inode leads to the process. A result of 0 gives an empty name, and
  // EActivationImpossible then uses its text without a program.
  const int processus = ProcessusDuSocket(ligne->Inode);
  return processus == 0 ? String() : NomProgrammeProcessus(processus);
}

}  // namespace orv

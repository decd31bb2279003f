// A support ticket number, a customer number and the page, language and flag
// of a redirect link, as arbitrary UTF-16: the ticket check never crashes and
// gives a message exactly when it refuses; the redirect address always starts
// with the host and path, and its query holds each parameter once, with
// values that decode back to what was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "assistance/modele/LiensKerbel.h"
#include "assistance/modele/TicketAssistance.h"

namespace {

int ValeurHexa(char16_t AC) {
  if (AC >= u'0' && AC <= u'9') return AC - u'0';
  if (AC >= u'A' && AC <= u'F') return AC - u'A' + 10;
  return -1;
}

// The bytes of a percent-encoded value; aborts on anything but unreserved
// characters and well-formed escapes.
std::string Decoder(orv::StringView AValeur) {
  std::string octets;
  for (size_t i = 0; i < AValeur.size(); ++i) {
    const char16_t c = AValeur[i];
    if (c == u'%') {
      if (i + 2 >= AValeur.size()) std::abort();
      const int fort = ValeurHexa(AValeur[i + 1]);
      const int faible = ValeurHexa(AValeur[i + 2]);
      if (fort < 0 || faible < 0) std::abort();
      octets += static_cast<char>(fort * 16 + faible);
      i += 2;
    } else if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' ||
               c == u'.' || c == u'_' || c == u'~') {
      octets += static_cast<char>(c);
    } else {
      std::abort();
    }
  }
  return octets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  String texte;
  for (size_t i = 0; i + 1 < ATaille; i += 2) texte += static_cast<char16_t>(AOctets[i] | (AOctets[i + 1] << 8));
  // Five fields separated by U+0001.
  String champs[5];
  size_t champ = 0;
  for (const char16_t c : texte) {
    if (c == u'\x01' && champ < 4) {
      ++champ;
      continue;
    }
    champs[champ] += c;
  }
  String message;
  const bool accepte = VerifierFormatTicketAssistance(champs[0], champs[1], (ATaille & 1) != 0, message);
  if (accepte != message.empty()) std::abort();

  const TypeProduitKerbel produit = TypeProduitKerbel(ATaille % (static_cast<size_t>(PKB_BELVISSE) + 1));
  const TypePaysDistribution pays = TypePaysDistribution(ATaille % kNombrePaysDistribution);
  const String url = ConstruireUrlRedirection(produit, TypeVersion{2026, 4}, pays, champs[2], champs[3], champs[4]);
  const String debut = ParametresKerbel().HoteRedirection + u"/redirect.php?";
  if (url.compare(0, debut.size(), debut) != 0) std::abort();
  const StringView requete = StringView(url).substr(debut.size());
  std::set<String> noms;
  size_t position = 0;
  while (position <= requete.size()) {
    size_t fin = requete.find(u'&', position);
    if (fin == StringView::npos) fin = requete.size();
    const StringView paire = requete.substr(position, fin - position);
    const size_t egal = paire.find(u'=');
    if (egal == StringView::npos) std::abort();
    const String nom(paire.substr(0, egal));
    if (!noms.insert(nom).second) std::abort();
    const std::string valeur = Decoder(paire.substr(egal + 1));
    if (nom == u"page" && valeur != UTF8Encode(champs[2])) std::abort();
    if (nom == u"lg" && valeur != UTF8Encode(champs[3])) std::abort();
    if (nom == u"flag" && valeur != UTF8Encode(champs[4])) std::abort();
    position = fin + 1;
  }
  const std::set<String> attendus = champs[4].empty()
                                        ? std::set<String>{u"produit", u"page", u"version", u"distrib", u"lg"}
                                        : std::set<String>{u"produit", u"page", u"version", u"distrib", u"lg", u"flag"};
  if (noms != attendus) std::abort();
  return 0;
}

// The e-mail addresses typed by users or read from users lists and imports:
// whatever the text, the checks never crash, and they agree with the rule
// written out by hand (one "@", dot-separated non-empty words without ASCII
// white space or "?", two words at least in the domain), alone and in lists. A pair
// built on the text prints to a well-formed header form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/text/Chaine.h"
#include "mail/NomEtAdresseEMail.h"
#include "mail/OutilsAdresseMail.h"

namespace {

bool BlancAscii(char16_t AC) { return AC == u' ' || (AC >= u'\t' && AC <= u'\r'); }

// The number of dot-separated words, 0 when one is empty or holds white space.
size_t Mots(orv::StringView ATexte) {
  size_t mots = 1;
  size_t longueur = 0;
  for (const char16_t c : ATexte) {
    if (BlancAscii(c) || c == u'?') return 0;
    if (c != u'.') {
      ++longueur;
      continue;
    }
    if (longueur == 0) return 0;
    ++mots;
    longueur = 0;
  }
  return longueur == 0 ? 0 : mots;
}

bool AdresseFormee(orv::StringView ATexte) {
  const size_t arobase = ATexte.find(u'@');
  if (arobase == orv::StringView::npos || ATexte.find(u'@', arobase + 1) != orv::StringView::npos)
    return false;
  return Mots(ATexte.substr(0, arobase)) >= 1 && Mots(ATexte.substr(arobase + 1)) >= 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const String texte = UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  const bool formee = TOutilsAdresseMail::EstCorrectementFormee(texte);
  if (formee != AdresseFormee(texte)) std::abort();
  if (TOutilsAdresseMail::EstUtilisable(texte) != (!texte.empty() && formee)) std::abort();
  bool toutes = true;
  if (!texte.empty())
    for (const String& piece : DecouperChaine(texte, u";", -1, true)) toutes = toutes && AdresseFormee(piece);
  if (TOutilsAdresseMail::SontCorrectementFormees(texte) != toutes) std::abort();

  // The text as the name of a pair: its header form quotes it whole.
  const auto paire = TypeNomEtAdresseEMail::Create(texte, u"a@b.c");
  const String forme = static_cast<String>(paire);
  if (texte.empty() ? forme != u"a@b.c"
                    : forme != u"\"" + paire.Nom + u"\" <a@b.c>" || paire.Nom.size() != texte.size() ||
                          paire.Nom.find_first_of(u"\"<>") != String::npos)
    std::abort();
  return 0;
}

/*
 * Writes each message as UTF-8 text on a stream and answers a fixed result chosen from the kind of
 * message. Both display methods go through Ecrire, which turns HTML into plain text, normalises
 * the line ends, adds the title and makes one write. The answer is worked out apart from that
 * write, so a stream error does not alter it. Buttons, hosted control, stacking and delay are
 * ignored, and nothing waits for a user.
 */
#include "foundation/affichage/GestionMessageSimpleTexte.h"

#include <array>
#include <string>
#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileStream.h"

namespace orv {

namespace {
// Whether a tag's inside ("br", "BR", "br /", "br/") is a line break.
bool EstBaliseSautDeLigne(StringView ABalise) {
  size_t debut = 0;
  size_t fin = ABalise.size();
  const auto blanc = [](char16_t AC) { return AC == u' ' || AC == u'\t' || AC == u'\r' || AC == u'\n'; };
  while (debut < fin && blanc(ABalise[debut])) ++debut;
  while (fin > debut && blanc(ABalise[fin - 1])) --fin;
  // One closing slash goes, then the blanks before it: "br /" becomes "br " and then "br". A tag
  // with attributes keeps more than two characters, so it is not a line break.
  if (fin > debut && ABalise[fin - 1] == u'/') --fin;
  while (fin > debut && blanc(ABalise[fin - 1])) --fin;
  // Setting bit 0x20 lower-cases an ASCII letter: "B" (0x42) becomes "b" (0x62).
  return fin - debut == 2 && (ABalise[debut] | 0x20) == u'b' && (ABalise[debut + 1] | 0x20) == u'r';
}

struct TypeEntiteMessage {
  StringView Nom;
  char16_t Caractere;
};
constexpr std::array<TypeEntiteMessage, 4> EntitesMessage{
    {{u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}}};

// CR LF and lone CR become LF, so that a message is written with the lines of the platform.
String LignesUnix(StringView ATexte) {
  String resultat;
  resultat.reserve(ATexte.size());
  for (size_t i = 0; i < ATexte.size(); ++i) {
    if (ATexte[i] != u'\r') {
      resultat.push_back(ATexte[i]);
    } else {
      resultat.push_back(u'\n');
      // The LF of a CR LF pair is skipped because the CR already produced one: "a\r\nb" gives one
      // line feed, "a\r\r\nb" gives two.
      if (i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
    }
  }
  return resultat;
}
}  // namespace

String TexteDepuisHtmlMessage(StringView AHtml) {
  String resultat;
  resultat.reserve(AHtml.size());
  size_t i = 0;
  while (i < AHtml.size()) {
    const char16_t c = AHtml[i];
    if (c == u'<') {
      const size_t fin = AHtml.find(u'>', i + 1);
      if (fin == StringView::npos) {
        // The rest is copied as it stands, so entities after an unclosed "<" are not decoded: "a <
        // b &amp; c" comes out unchanged.
        resultat.append(AHtml.substr(i));
        break;
      }
      if (EstBaliseSautDeLigne(AHtml.substr(i + 1, fin - i - 1))) resultat.push_back(u'\n');
      i = fin + 1;
      continue;
    }
    if (c == u'&') {
      bool decodee = false;
      for (const TypeEntiteMessage& entite : EntitesMessage) {
        if (AHtml.substr(i, entite.Nom.size()) == entite.Nom) {
          resultat.push_back(entite.Caractere);
          // Skipping the whole entity keeps its result from being read again: "&amp;lt;" gives the
          // text "&lt;", not "<".
          i += entite.Nom.size();
          decodee = true;
          break;
        }
      }
      if (decodee) continue;
    }
    resultat.push_back(c);
    ++i;
  }
  return resultat;
}

TGestionMessageSimpleTexte::TGestionMessageSimpleTexte(TStream* ASortie) : TObjetInterfacable(true), FSortie(ASortie) {
  if (!FSortie) {
    FSortiePropre = std::make_unique<THandleStream>(2);
    FSortie = FSortiePropre.get();
  }
}

TGestionMessageSimpleTexte::~TGestionMessageSimpleTexte() = default;

void TGestionMessageSimpleTexte::Ecrire(StringView ATexte, StringView ATitre, bool ATexteHTML) {
  // The temporary plain text lives only until the end of this statement; LignesUnix copies it in
  // time, so the view must not be kept in a variable. The title is neither converted nor
  // normalised.
  const String texte = LignesUnix(ATexteHTML ? StringView(TexteDepuisHtmlMessage(ATexte)) : ATexte);
  String bloc = ATitre.empty() ? texte : String(ATitre) + u" : " + texte;
  bloc.push_back(u'\n');
  const std::string octets = UTF8Encode(bloc);
  try {
    FSortie->WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  } catch (const EStreamError&) {
    // A closed error output must not turn every message of a service into a failure: the
    // answer does not depend on the text being read.
  }
}

TModalResult TGestionMessageSimpleTexte::Afficher(bool AAvecAffichage, StringView ATexte, StringView ATitre,
                                                  uint8_t AGenre, TypeBoutonsMessage, TControl*, bool, bool, uint8_t,
                                                  bool ATexteHTML) {
  // Unseen, a confirmation answers mrYes, whereas the same question once written answers mrNo.
  if (!AAvecAffichage) return AGenre == GM_Erreur || AGenre == GM_FicheModale ? mrOk : mrYes;
  Ecrire(ATexte, ATitre, ATexteHTML);
  if (AGenre == GM_Confirmation) return mrNo;
  if (AGenre == GM_Information || AGenre == GM_Erreur) return mrOk;
  return mrCancel;
}

TModalResult TGestionMessageSimpleTexte::AfficherAvecDelai(StringView ATexte, StringView ATitre, int32_t, uint8_t,
                                                           TypeBoutonsMessage, bool, uint8_t, bool ATexteHTML) {
  Ecrire(ATexte, ATitre, ATexteHTML);
  return mrNone;
}

}  // namespace orv

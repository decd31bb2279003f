/*
 * Describes the columns of the users list from one table indexed by the column's enumeration
 * value, so the order of the rows must match the enumeration. The accessors share one
 * bounds-checked lookup, then read the key or width or load a text, and fall back to empty text or
 * a default width when the column is out of range. The reverse path turns a key back into a
 * column, plus a family number for family keys. Joining genre names into one text is independent
 * of the table.
 */
#include "users/login/ColonnesUtilisateurs.h"

#include <algorithm>
#include <array>

#include "platform/win/Ressources.h"
#include "users/login/Chaines_Login.h"

namespace orv {

namespace {

// The hint of a column is its long title where the column says so.
const StringView kColonnesHintCommeTitreLong{};
// A marker recognised by its address, not by its empty content; it therefore differs from null,
// which means no hint at all.
const StringView* const kColonnesHintLong = &kColonnesHintCommeTitreLong;

// One row of the table. The titles and the hint are pointers so that null can stand for no text
// and the hint can carry the marker above.
struct TColonnesDescription {
  StringView Cle;
  const StringView* TitreCourt;
  const StringView* TitreLong;
  const StringView* Hint;
  int32_t Largeur;
};

// Row position is the column number: family is 16, the addresses start at 17 and the country is
// 24. Inserting or moving a row also shifts the numeric ranges tested in EstColonneCoordonnees.
const std::array<TColonnesDescription, kColonneUtilisateursDerniere + 1> kColonnesDescriptions{{
    {u"ColUtilisateurDesactive", &RS_ColActifCourt, &RS_ColActifLong, &RS_ColActifHint, 25},
    {u"ColUtilisateurIdentifiantConnexion", &RS_ColIdConnexionCourt, &RS_ColIdConnexionLong, kColonnesHintLong, 102},
    {u"ColUtilisateurNom", &RS_ColNom, &RS_ColNom, nullptr, 100},
    {u"ColUtilisateurPrenom", &RS_ColPrenom, &RS_ColPrenom, nullptr, 80},
    {u"ColUtilisateurCivilite", &RS_ColCiviliteCourt, &RS_ColCiviliteLong, kColonnesHintLong, 30},
    {u"ColUtilisateurStatut", &RS_ColStatutCourt, &RS_ColStatutLong, &RS_ColStatutHint, 35},
    {u"ColUtilisateurMotDePasse", &RS_ColMotDePasseCourt, &RS_ColMotDePasseLong, kColonnesHintLong, 85},
    {u"ColUtilisateurEmail", &RS_ColEmail, &RS_ColEmail, nullptr, 100},
    {u"ColUtilisateurIndicatifTelFixe", &RS_ColIndicatifTelFixeCourt, &RS_ColIndicatifTelFixeLong, kColonnesHintLong,
     30},
    {u"ColUtilisateurTelFixe", &RS_ColTelFixeCourt, &RS_ColTelFixeLong, kColonnesHintLong, 80},
    {u"ColUtilisateurIndicatifTelPortable", &RS_ColIndicatifTelPortableCourt, &RS_ColIndicatifTelPortableLong,
     kColonnesHintLong, 30},
    {u"ColUtilisateurTelPortable", &RS_ColTelPortableCourt, &RS_ColTelPortableLong, kColonnesHintLong, 80},
    {u"ColUtilisateurIdentLDAP", &RS_ColIdentLDAPCourt, &RS_ColIdentLDAPLong, kColonnesHintLong, 90},
    {u"ColUtilisateurIdentCAS", &RS_ColIdentCASCourt, &RS_ColIdentCASLong, kColonnesHintLong, 90},
    {u"ColUtilisateurIdentWsFed", &RS_ColIdentWsFedCourt, &RS_ColIdentWsFedLong, kColonnesHintLong, 90},
    {u"ColUtilisateurIdentSaml", &RS_ColIdentSamlCourt, &RS_ColIdentSamlLong, kColonnesHintLong, 90},
    {u"ColUtilisateurFamille", nullptr, &RS_ColFamillesLong, nullptr, 175},
    {u"ColUtilisateurAdresse1", &RS_ColAdresse1Court, &RS_ColAdresse1Long, nullptr, 250},
    {u"ColUtilisateurAdresse2", &RS_ColAdresse2Court, &RS_ColAdresse2Long, nullptr, 250},
    {u"ColUtilisateurAdresse3", &RS_ColAdresse3Court, &RS_ColAdresse3Long, nullptr, 250},
    {u"ColUtilisateurAdresse4", &RS_ColAdresse4Court, &RS_ColAdresse4Long, nullptr, 250},
    {u"ColUtilisateurCodePostal", &RS_ColCodePostalCourt, &RS_ColCodePostalLong, nullptr, 40},
    {u"ColUtilisateurVilleAdresse", &RS_ColVille, &RS_ColVille, nullptr, 175},
    {u"ColUtilisateurRegion", &RS_ColRegionCourt, &RS_ColRegionLong, nullptr, 175},
    {u"ColUtilisateurPays", &RS_ColPays, &RS_ColPays, nullptr, 175},
}};

const TColonnesDescription* ColonnesDescription(TypeColonneUtilisateurs AColonne) {
  return AColonne <= kColonneUtilisateursDerniere ? &kColonnesDescriptions[AColonne] : nullptr;
}

// Null gives empty text, which lets the title and hint accessors pass a row's pointer on
// unchecked.
String ColonnesTexte(const StringView* ARessource) { return ARessource ? LoadResString(*ARessource) : String(); }

}  // namespace

// The key is an identifier, not a displayed text, so it bypasses LoadResString. For the family
// column it is the bare prefix, without a family number.
String CleColonneUtilisateurs(TypeColonneUtilisateurs AColonne) {
  const TColonnesDescription* d = ColonnesDescription(AColonne);
  return d ? String(d->Cle) : String();
}

String TitreCourtColonneUtilisateurs(TypeColonneUtilisateurs AColonne) {
  const TColonnesDescription* d = ColonnesDescription(AColonne);
  return d ? ColonnesTexte(d->TitreCourt) : String();
}

String TitreLongColonneUtilisateurs(TypeColonneUtilisateurs AColonne) {
  const TColonnesDescription* d = ColonnesDescription(AColonne);
  return d ? ColonnesTexte(d->TitreLong) : String();
}

String HintColonneUtilisateurs(TypeColonneUtilisateurs AColonne) {
  const TColonnesDescription* d = ColonnesDescription(AColonne);
  if (!d) return String();
  // The marker must be resolved before loading: the civility column yields its long title, the
  // name column has a null hint and yields empty text.
  return ColonnesTexte(d->Hint == kColonnesHintLong ? d->TitreLong : d->Hint);
}

int32_t LargeurColonneUtilisateurs(TypeColonneUtilisateurs AColonne) {
  const TColonnesDescription* d = ColonnesDescription(AColonne);
  return d ? d->Largeur : 50;
}

// Covers the phone columns (8 to 11) and the postal address (17 to 24); email, at 7, is outside
// both ranges.
bool EstColonneCoordonnees(TypeColonneUtilisateurs AColonne) {
  return (AColonne >= 8 && AColonne <= 11) || (AColonne >= 17 && AColonne <= 24);
}

bool ColonneDepuisCle(StringView ACle, TypeColonneUtilisateurs& AColonne, uint32_t& AIdentFamille) {
  for (size_t i = 0; i < kColonnesDescriptions.size(); ++i) {
    if (ACle == kColonnesDescriptions[i].Cle) {
      AColonne = static_cast<TypeColonneUtilisateurs>(i);
      // The bare family key carries no number, so the identifier is set to 0; for other columns it
      // is left as the caller had it.
      if (AColonne == kColonneUtilisateursFamille) AIdentFamille = 0;
      return true;
    }
  }
  const StringView prefixe = kColonnesDescriptions[kColonneUtilisateursFamille].Cle;
  // Checked before the cut below, which relies on the key being at least as long as the prefix. An
  // unrecognised key leaves both outputs untouched.
  if (ACle.substr(0, prefixe.size()) != prefixe) return true;
  StringView reste = ACle.substr(prefixe.size());
  // The slash is optional: the prefix followed by "/42" or by "42" gives family 42.
  if (!reste.empty() && reste.front() == u'/') reste.remove_prefix(1);
  // A decimal number that fits 32 bits; anything else is no family key.
  if (reste.empty() || reste.size() > 10) return true;
  // Ten digits can reach 9999999999, beyond 32 bits, so the sum is built in 64 bits and compared
  // afterwards: 4294967295 is accepted, 4294967296 is not.
  uint64_t valeur = 0;
  for (char16_t c : reste) {
    if (c < u'0' || c > u'9') return true;
    valeur = valeur * 10 + static_cast<uint64_t>(c - u'0');
  }
  if (valeur > UINT32_MAX) return true;
  AColonne = kColonneUtilisateursFamille;
  AIdentFamille = static_cast<uint32_t>(valeur);
  return true;
}

// Takes the list by value, so sorting leaves the caller's order alone. Duplicates are kept.
String TexteGenresFamilles(std::vector<String> ATextesGenres) {
  std::sort(ATextesGenres.begin(), ATextesGenres.end());
  String texte;
  for (const String& t : ATextesGenres) {
    // Tests the text built so far rather than the position, so empty entries at the front add no
    // leading comma.
    if (!texte.empty()) texte += u", ";
    texte += t;
  }
  return texte;
}

}  // namespace orv

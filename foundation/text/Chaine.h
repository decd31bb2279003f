// The text operations every part of the console uses: searching backwards,
// counting, cutting and joining (with and without an escape character), word
// wrap and line-break normalisation, accent and ligature folding, the
// normalisation of a text before a search, file names from free texts, and
// passes of a text through an encoding.
// Positions are 1-based and counted in UTF-16 units; 0 means not found.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "foundation/object/KbSet.h"
#include "platform/rtl/String.h"

namespace orv {

class TEncoding;

// What a text search must respect (the HTML document search takes this set).
ORV_ENUMERATION(TypeSearchSensitive, uint8_t, ssCaseSensitive, ssDiacriticsSensitive);
using TypeSearchSensitives = KbSet<TypeSearchSensitive, ssCaseSensitive, ssDiacriticsSensitive>;

// The comparison options of the locale comparisons (a 16-bit set).
ORV_ENUMERATION(TCompareOption, uint8_t, coLingIgnoreCase, coLingIgnoreDiacritic, coIgnoreCase,
                coIgnoreKanaType, coIgnoreNonSpace, coIgnoreSymbols, coIgnoreWidth, coLingCasing,
                coDigitsAsNumbers, coStringSort);
using TCompareOptions = KbSet<TCompareOption, coLingIgnoreCase, coStringSort>;

// --- Searching and counting ---

// Last occurrence of aCaractere at or before aLimite (the whole text when
// aLimite <= 0 or beyond its length).
int32_t DernierePositionCaractere(char16_t aCaractere, StringView aTexte, int32_t aLimite = 0);
// Last occurrence of aSousChaine starting at or before aLimite (when > 0).
int32_t DernierePositionChaine(StringView aSousChaine, StringView aTexte, int32_t aLimite = 0);
bool CaractereDans(char16_t aCaractere, StringView aTexte);
bool EstChiffre(char16_t aCaractere);
int32_t NombreOccurrences(char16_t aCaractere, StringView aTexte);
// Longest common prefix, taken from aTexteA.
String PrefixeCommun(StringView aTexteA, StringView aTexteB, bool aSensibleALaCasse);

// --- Cutting, joining and editing ---

// Without the characters at or below the space at both ends.
StringView Rogner(StringView aTexte);
void SupprimerCaracteres(String& aTexte, StringView aCaracteres);
void GarderChiffres(String& aTexte);
// Returns what precedes the first separator and leaves what follows it.
String ExtraireJusquACaractere(String& aTexte, char16_t aSeparateur);
String ExtraireJusquAChaine(String& aTexte, StringView aSeparateur);
void AjouterAvecSeparateur(String& aTexte, StringView aAjout, StringView aSeparateur);
void AjouterLigne(String& aTexte, StringView aLigne);
String PremiereLettreMajuscule(StringView aTexte);

// aNombreMax: 0 gives no part, > 0 at most that many (the last holds the
// rest), < 0 no limit. aRogner trims characters at or below the space.
std::vector<String> DecouperChaine(StringView aTexte, StringView aSeparateur,
                                   int32_t aNombreMax = -1, bool aRogner = false);
String JoindreChainesAvecEchappement(const std::vector<String>& aChaines, char16_t aSeparateur,
                                     char16_t aEchappement);
// Raises Exception (RS_TableauChainesMalForme) on a trailing escape character
// or text after the last separator.
std::vector<String> DecouperChaineAvecEchappement(StringView aTexte, char16_t aSeparateur,
                                                  char16_t aEchappement);
String JoindreChainesNonVides(const std::vector<String>& aChaines, StringView aSeparateur);

enum class TypeFinDeLigne : uint8_t { LF = 0, CRLF = 1 };

TypeFinDeLigne FinDeLigneParDefaut();
void DefinirFinDeLigneParDefaut(TypeFinDeLigne aStyle);
StringView TexteFinDeLigne(TypeFinDeLigne aStyle);

String AjusterFinsDeLigne(StringView aTexte, TypeFinDeLigne aStyle);
String AjusterFinsDeLigneParDefaut(StringView aTexte);
// Word wrap at aLargeurMax UTF-16 units, breaking after the last space.
String CouperLignes(StringView aTexte, StringView aSautDeLigne, int32_t aLargeurMax);
String CouperLignesStyle(StringView aTexte, int32_t aLargeurMax, TypeFinDeLigne aStyle);
String CouperLignesParDefaut(StringView aTexte, int32_t aLargeurMax);
String FormaterLibelle(StringView aTexte);

// --- Character folding and search normalisation ---

// Folding flags of the string-folding service.
inline constexpr uint32_t MAP_PRECOMPOSED = 32;
inline constexpr uint32_t MAP_COMPOSITE = 64;
inline constexpr uint32_t MAP_EXPAND_LIGATURES = 8192;

// Raises Exception (RS_ErreurInterne_DSS, context "FoldString") when the
// flags are not a valid combination or the result would not fit.
String ConvertirParFoldString(StringView aTexte, uint32_t aFlags);
String SupprimerAccents(StringView aTexte);
String DevelopperLigatures(StringView aTexte);
// Dotless i and capital I with dot to plain i and I; the length is kept.
String RemplacerITurcs(StringView aTexte);
// The text prepared for a substring search, in this order: Turkish i's (when
// the options are not empty and aTurc is set), accents (coIgnoreNonSpace),
// lower case of the invariant locale (coIgnoreCase).
String NormaliserPourRecherche(StringView aTexte, TCompareOptions aOptions, bool aTurc);

// --- File names ---

// Ligatures expanded, then what ASCII cannot hold replaced as the ASCII code
// page does ("?"), then ?*,"~/\<>:| removed. Spaces stay.
String ConvertirEnNomFichierAscii(StringView aTexte);
// The same with spaces turned into "_" (names of mail attachments).
String ConvertirEnNomFichierAsciiSansEspace(StringView aTexte);

// --- Encodings ---

// The text as the encoding can represent it (encoded and decoded back).
String ConvertirParEncodage(StringView aTexte, const TEncoding& aEncodage);
// Sets aEncodage to the encoding of the byte-order mark at the start of
// aOctets, or to aDefaut without one; returns the mark's length.
int32_t DetecterEncodage(std::span<const uint8_t> aOctets, const TEncoding*& aEncodage,
                         const TEncoding* aDefaut);
// Encodings are shared, process-wide objects: only the reference is cleared.
void LibererEncodage(const TEncoding*& aEncodage);

}  // namespace orv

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
int32_t DernierePositionCaractere(char16_t ACaractere, StringView ATexte, int32_t ALimite = 0);
// Last occurrence of aSousChaine starting at or before aLimite (when > 0).
int32_t DernierePositionChaine(StringView ASousChaine, StringView ATexte, int32_t ALimite = 0);
bool CaractereDans(char16_t ACaractere, StringView ATexte);
bool EstChiffre(char16_t ACaractere);
int32_t NombreOccurrences(char16_t ACaractere, StringView ATexte);
// Longest common prefix, taken from aTexteA.
String PrefixeCommun(StringView ATexteA, StringView ATexteB, bool ASensibleALaCasse);

// --- Cutting, joining and editing ---

// Without the characters at or below the space at both ends.
StringView Rogner(StringView ATexte);
void SupprimerCaracteres(String& ATexte, StringView ACaracteres);
void GarderChiffres(String& ATexte);
// Returns what precedes the first separator and leaves what follows it.
String ExtraireJusquACaractere(String& ATexte, char16_t ASeparateur);
String ExtraireJusquAChaine(String& ATexte, StringView ASeparateur);
void AjouterAvecSeparateur(String& ATexte, StringView AAjout, StringView ASeparateur);
void AjouterLigne(String& ATexte, StringView ALigne);
String PremiereLettreMajuscule(StringView ATexte);

// aNombreMax: 0 gives no part, > 0 at most that many (the last holds the
// rest), < 0 no limit. aRogner trims characters at or below the space.
std::vector<String> DecouperChaine(StringView ATexte, StringView ASeparateur, int32_t ANombreMax = -1,
                                   bool ARogner = false);
String JoindreChainesAvecEchappement(const std::vector<String>& AChaines, char16_t ASeparateur, char16_t AEchappement);
// Raises Exception (RS_TableauChainesMalForme) on a trailing escape character
// or text after the last separator.
std::vector<String> DecouperChaineAvecEchappement(StringView ATexte, char16_t ASeparateur, char16_t AEchappement);
String JoindreChainesNonVides(const std::vector<String>& AChaines, StringView ASeparateur);

enum class TypeFinDeLigne : uint8_t { LF = 0, CRLF = 1 };

TypeFinDeLigne FinDeLigneParDefaut();
void DefinirFinDeLigneParDefaut(TypeFinDeLigne AStyle);
StringView TexteFinDeLigne(TypeFinDeLigne AStyle);

String AjusterFinsDeLigne(StringView ATexte, TypeFinDeLigne AStyle);
String AjusterFinsDeLigneParDefaut(StringView ATexte);
// Word wrap at aLargeurMax UTF-16 units, breaking after the last space.
String CouperLignes(StringView ATexte, StringView ASautDeLigne, int32_t ALargeurMax);
String CouperLignesStyle(StringView ATexte, int32_t ALargeurMax, TypeFinDeLigne AStyle);
String CouperLignesParDefaut(StringView ATexte, int32_t ALargeurMax);
String FormaterLibelle(StringView ATexte);

// --- Character folding and search normalisation ---

// Folding flags of the string-folding service.
inline constexpr uint32_t MAP_PRECOMPOSED = 32;
inline constexpr uint32_t MAP_COMPOSITE = 64;
inline constexpr uint32_t MAP_EXPAND_LIGATURES = 8192;

// Raises Exception (RS_ErreurInterne_DSS, context "FoldString") when the
// flags are not a valid combination or the result would not fit.
String ConvertirParFoldString(StringView ATexte, uint32_t AFlags);
String SupprimerAccents(StringView ATexte);
String DevelopperLigatures(StringView ATexte);
// Dotless i and capital I with dot to plain i and I; the length is kept.
String RemplacerITurcs(StringView ATexte);
// The text prepared for a substring search, in this order: Turkish i's (when
// the options are not empty and aTurc is set), accents (coIgnoreNonSpace),
// lower case of the invariant locale (coIgnoreCase).
String NormaliserPourRecherche(StringView ATexte, TCompareOptions AOptions, bool ATurc);

// --- File names ---

// Ligatures expanded, then what ASCII cannot hold replaced as the ASCII code
// page does ("?"), then ?*,"~/\<>:| removed. Spaces stay.
String ConvertirEnNomFichierAscii(StringView ATexte);
// The same with spaces turned into "_" (names of mail attachments).
String ConvertirEnNomFichierAsciiSansEspace(StringView ATexte);

// --- Encodings ---

// The text as the encoding can represent it (encoded and decoded back).
String ConvertirParEncodage(StringView ATexte, const TEncoding& AEncodage);
// Sets aEncodage to the encoding of the byte-order mark at the start of
// aOctets, or to aDefaut without one; returns the mark's length.
int32_t DetecterEncodage(std::span<const uint8_t> AOctets, const TEncoding*& AEncodage, const TEncoding* ADefaut);
// Encodings are shared, process-wide objects: only the reference is cleared.
void LibererEncodage(const TEncoding*& AEncodage);

}  // namespace orv

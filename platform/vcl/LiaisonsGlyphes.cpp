/*
 * Reads the OpenType tables of a face and records, for a list of glyphs, which ones are not free
 * and which may be seen side by side by a rule. Analyser runs one TAnalyseLiaisons over GDEF, GSUB
 * and GPOS in turn. The readers of multi-glyph rules turn each rule into a sequence of glyph sets,
 * one per position, and Regle writes it into the shared result. Free flags are only cleared and
 * tie bits only set, so rules add up whatever their order. EAbandon, thrown at any depth, discards
 * the whole result.
 */
#include "platform/vcl/LiaisonsGlyphes.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace orv {

namespace {

// A table read past its end, a rule this reading does not follow, or too much work.
struct EAbandon {};

// The work allowed for one face: the rules, glyphs and rows visited. A face of common size
// takes a few hundred thousand.
constexpr size_t kTravailMax = 40'000'000;

// Packs four letters as a big-endian number, the form in which U32 reads a tag from a table:
// "liga" gives 0x6C696761. The fifth char of the array is the terminating zero.
constexpr uint32_t Etiquette(const char (&ANom)[5]) {
  return uint32_t(uint8_t(ANom[0])) << 24 | uint32_t(uint8_t(ANom[1])) << 16 | uint32_t(uint8_t(ANom[2])) << 8 |
         uint32_t(uint8_t(ANom[3]));
}

// The features the shaper applies to a left-to-right text of the common and Latin scripts
// without being asked, kerning aside; the few it applies only around a fraction slash or to
// right-to-left texts are counted too.
constexpr std::array kFeaturesParDefaut = {
    Etiquette("abvm"), Etiquette("blwm"), Etiquette("ccmp"), Etiquette("locl"), Etiquette("mark"), Etiquette("mkmk"),
    Etiquette("rlig"), Etiquette("rvrn"), Etiquette("ltra"), Etiquette("ltrm"), Etiquette("rtla"), Etiquette("rtlm"),
    Etiquette("frac"), Etiquette("numr"), Etiquette("dnom"), Etiquette("rand"), Etiquette("trak"), Etiquette("calt"),
    Etiquette("clig"), Etiquette("curs"), Etiquette("dist"), Etiquette("liga"), Etiquette("rclt"), Etiquette("vert"),
    Etiquette("Harf"), Etiquette("Buzz")};

// Lookup flags under which a rule may step over base glyphs or ligatures.
constexpr uint16_t kSauteBasesOuLigatures = 0x0002 | 0x0004;

// Big-endian reader over one table. Both widths go through U16, which holds the bounds check.
// Cible only adds an offset and may return a position past the end: the next read there throws.
class Octets {
public:
  explicit Octets(std::span<const uint8_t> AOctets) : F(AOctets) {}
  bool Vide() const { return F.empty(); }
  uint16_t U16(size_t APosition) const {
    // Written as a subtraction because APosition + 2 could wrap around. In a table of 10 bytes,
    // position 8 is the last one accepted.
    if (APosition > F.size() || F.size() - APosition < 2) throw EAbandon{};
    return static_cast<uint16_t>(F[APosition] << 8 | F[APosition + 1]);
  }
  uint32_t U32(size_t APosition) const { return uint32_t{U16(APosition)} << 16 | U16(APosition + 2); }
  // The position an offset of 16 bits at APosition designates from ABase.
  size_t Cible(size_t ABase, size_t APosition) const { return ABase + U16(APosition); }

private:
  std::span<const uint8_t> F;
};

using Ensemble = std::vector<uint64_t>;  // a set of indexes into the glyphs asked about

}  // namespace

// Works on indexes into the glyph list, not on glyph ids: sets, classes and tie rows are all
// numbered that way. The result is filled in place through a reference, and the glyph list is only
// borrowed, so both must outlive the analysis.
class TAnalyseLiaisons {
public:
  TAnalyseLiaisons(std::span<const uint16_t> AGlyphes, TLiaisonsGlyphes& AResultat)
      : FGlyphes(AGlyphes),
        FResultat(AResultat),
        FMots((AGlyphes.size() + 63) / 64),
        FPremier(65536, -1),
        FSuivant(AGlyphes.size(), -1) {
    // The ties form a square bit matrix, each row rounded up to whole 64-bit words: 100 glyphs
    // take 2 words per row, 200 in all. Every glyph starts free and tied to nothing.
    FResultat.FMotsParLigne = FMots;
    FResultat.FLibres.assign(AGlyphes.size(), true);
    FResultat.FLiens.assign(AGlyphes.size() * FMots, 0);
    // Chains the indexes asking about the same glyph, since the list may hold duplicates. Going
    // backwards leaves each chain in increasing order: for glyphs 5, 7, 5, FPremier[5] is 0,
    // FSuivant[0] is 2 and FSuivant[2] is -1. Glyph 0 joins no chain.
    for (size_t i = AGlyphes.size(); i-- > 0;) {
      if (AGlyphes[i] == 0) {
        FResultat.FLibres[i] = false;
        continue;
      }
      FSuivant[i] = FPremier[AGlyphes[i]];
      FPremier[AGlyphes[i]] = static_cast<int32_t>(i);
    }
  }

  void LireGdef(const Octets& ATable) {
    if (ATable.Vide()) return;
    if (ATable.U16(0) != 1) throw EAbandon{};
    // Offset of the glyph class definition; zero means the face has none, and no glyph is then
    // known as a mark. Class 3 is the mark class.
    const uint16_t classes = ATable.U16(4);
    if (classes == 0) return;
    const std::vector<uint16_t>& classe = Classes(ATable, classes);
    // A mark may be stepped over, so that a rule sees the glyphs on both sides of it.
    for (size_t i = 0; i < classe.size(); ++i) {
      if (classe[i] == 3) FResultat.FLibres[i] = false;
    }
  }

  void LireTable(const Octets& ATable, bool APositionnement) {
    if (ATable.Vide()) return;
    // The cache is keyed by position within one table: entries of the previous table would answer
    // for unrelated bytes of this one.
    FClasses.clear();
    if (ATable.U16(0) != 1) throw EAbandon{};
    // Variations of the features change their rules: not followed.
    if (ATable.U16(2) >= 1 && ATable.U32(10) != 0) throw EAbandon{};
    const size_t scripts = ATable.U16(4);
    const size_t features = ATable.U16(6);
    const size_t lookups = ATable.U16(8);
    // A set, because a feature kept for its tag may also be some language's required feature.
    std::set<uint16_t> retenues;  // the features applied
    const uint16_t nombreFeatures = ATable.U16(features);
    for (uint16_t i = 0; i < nombreFeatures; ++i) {
      // A feature record is a 4-byte tag and a 2-byte offset, hence the step of 6. The tag alone
      // decides, whichever scripts use the feature, so the features kept may exceed those of one
      // given text.
      const uint32_t etiquette = ATable.U32(features + 2 + 6 * size_t{i});
      if (std::find(kFeaturesParDefaut.begin(), kFeaturesParDefaut.end(), etiquette) != kFeaturesParDefaut.end())
        retenues.insert(i);
    }
    // A language's required feature applies whatever its name.
    const uint16_t nombreScripts = ATable.U16(scripts);
    for (uint16_t i = 0; i < nombreScripts; ++i) {
      const size_t script = ATable.Cible(scripts, scripts + 2 + 6 * size_t{i} + 4);
      std::vector<size_t> langues;
      // A zero offset means that the script has no default language system; the named ones follow
      // in 6-byte records.
      if (ATable.U16(script) != 0) langues.push_back(ATable.Cible(script, script));
      const uint16_t nombreLangues = ATable.U16(script + 2);
      for (uint16_t j = 0; j < nombreLangues; ++j)
        langues.push_back(ATable.Cible(script, script + 4 + 6 * size_t{j} + 4));
      for (size_t langue : langues) {
        Travail(1);
        const uint16_t requise = ATable.U16(langue + 2);
        // 0xFFFF stands for no required feature.
        if (requise != 0xFFFF) retenues.insert(requise);
      }
    }
    // Lookups shared by several features are read once. Their order does not matter here, since no
    // substitution is carried out.
    std::set<uint16_t> indices;
    for (uint16_t f : retenues) {
      if (f >= nombreFeatures) throw EAbandon{};
      const size_t feature = ATable.Cible(features, features + 2 + 6 * size_t{f} + 4);
      const uint16_t nombre = ATable.U16(feature + 2);
      for (uint16_t j = 0; j < nombre; ++j) indices.insert(ATable.U16(feature + 4 + 2 * size_t{j}));
      Travail(nombre);
    }
    const uint16_t nombreLookups = ATable.U16(lookups);
    for (uint16_t l : indices) {
      if (l >= nombreLookups) throw EAbandon{};
      LireLookup(ATable, ATable.Cible(lookups, lookups + 2 + 2 * size_t{l}), APositionnement);
    }
  }

private:
  void Travail(size_t AUnites) {
    // The total runs over all the tables of one analysis. Loops over counts read from the font
    // charge their work here, so that overlapping or repeated offsets cannot make a small table
    // cost unbounded time.
    FTravail += AUnites;
    if (FTravail > kTravailMax) throw EAbandon{};
  }

  // Calls AFaire with every index of the glyphs asked about that is glyph AGlyphe.
  template <class F>
  void PourGlyphe(uint16_t AGlyphe, const F& AFaire) {
    for (int32_t i = FPremier[AGlyphe]; i >= 0; i = FSuivant[i]) AFaire(static_cast<size_t>(i));
  }

  Ensemble Vide() const { return Ensemble(FMots, 0); }
  // Index 70 is bit 6 of word 1. The callers pass indexes below the number of glyphs, for which
  // the set has a bit.
  static void Ajouter(Ensemble& AEnsemble, size_t AIndice) { AEnsemble[AIndice / 64] |= uint64_t{1} << (AIndice % 64); }

  // The glyphs of a coverage table, in the order of their coverage indexes.
  std::vector<uint16_t> Couverture(const Octets& ATable, size_t APosition) {
    std::vector<uint16_t> glyphes;
    const uint16_t format = ATable.U16(APosition);
    const uint16_t nombre = ATable.U16(APosition + 2);
    if (format == 1) {
      Travail(nombre);
      for (uint16_t i = 0; i < nombre; ++i) glyphes.push_back(ATable.U16(APosition + 4 + 2 * size_t{i}));
    } else if (format == 2) {
      for (uint16_t i = 0; i < nombre; ++i) {
        const size_t plage = APosition + 4 + 6 * size_t{i};
        const uint16_t debut = ATable.U16(plage);
        const uint16_t fin = ATable.U16(plage + 2);
        if (fin < debut) throw EAbandon{};
        // Charged before the range is expanded: a range of 6 bytes can stand for 65536 glyphs.
        Travail(size_t{fin} - debut + 1);
        // The counter is wider than a glyph id: with 16 bits it would wrap after 65535 and never
        // pass a range ending there.
        for (uint32_t g = debut; g <= fin; ++g) glyphes.push_back(static_cast<uint16_t>(g));
      }
    } else {
      throw EAbandon{};
    }
    return glyphes;
  }

  Ensemble EnsembleCouverture(const Octets& ATable, size_t APosition) {
    Ensemble ensemble = Vide();
    for (uint16_t g : Couverture(ATable, APosition)) PourGlyphe(g, [&](size_t AIndice) { Ajouter(ensemble, AIndice); });
    return ensemble;
  }

  Ensemble EnsembleGlyphe(uint16_t AGlyphe) {
    Ensemble ensemble = Vide();
    PourGlyphe(AGlyphe, [&](size_t AIndice) { Ajouter(ensemble, AIndice); });
    return ensemble;
  }

  // The class of each glyph asked about in a class definition (0 for those it does not list).
  const std::vector<uint16_t>& Classes(const Octets& ATable, size_t APosition) {
    // Several subtables often share a class definition, so each is expanded once per table. The
    // references handed out stay valid while others are added, because std::map does not move its
    // elements; LireContexteChaine holds three at a time.
    auto [trouvee, nouvelle] = FClasses.try_emplace(APosition);
    if (!nouvelle) return trouvee->second;
    std::vector<uint16_t>& classes = trouvee->second;
    classes.assign(FGlyphes.size(), 0);
    const uint16_t format = ATable.U16(APosition);
    if (format == 1) {
      const uint16_t debut = ATable.U16(APosition + 2);
      const uint16_t nombre = ATable.U16(APosition + 4);
      Travail(nombre);
      // A list that would run past the last glyph id is cut at 65535 instead of wrapping to the
      // first glyphs.
      for (uint32_t i = 0; i < nombre && debut + i < 65536; ++i) {
        const uint16_t classe = ATable.U16(APosition + 6 + 2 * size_t{i});
        PourGlyphe(static_cast<uint16_t>(debut + i), [&](size_t AIndice) { classes[AIndice] = classe; });
      }
    } else if (format == 2) {
      const uint16_t nombre = ATable.U16(APosition + 2);
      for (uint16_t i = 0; i < nombre; ++i) {
        const size_t plage = APosition + 4 + 6 * size_t{i};
        const uint16_t debut = ATable.U16(plage);
        const uint16_t fin = ATable.U16(plage + 2);
        const uint16_t classe = ATable.U16(plage + 4);
        if (fin < debut) throw EAbandon{};
        Travail(size_t{fin} - debut + 1);
        for (uint32_t g = debut; g <= fin; ++g)
          PourGlyphe(static_cast<uint16_t>(g), [&](size_t AIndice) { classes[AIndice] = classe; });
      }
    } else {
      throw EAbandon{};
    }
    return classes;
  }

  // Class 0 also gathers the glyphs that the definition does not list, as Classes gives them 0.
  Ensemble EnsembleClasse(const std::vector<uint16_t>& AClasses, uint16_t AClasse) {
    Ensemble ensemble = Vide();
    for (size_t i = 0; i < AClasses.size(); ++i) {
      if (AClasses[i] == AClasse) Ajouter(ensemble, i);
    }
    Travail(AClasses.size() / 8 + 1);
    return ensemble;
  }

  // Calls AFaire with each index of the set.
  template <class F>
  static void PourChaque(const Ensemble& AEnsemble, const F& AFaire) {
    for (size_t m = 0; m < AEnsemble.size(); ++m) {
      // Each turn takes the lowest set bit, then clears it: a word of binary 10100 gives indexes 2
      // and 4. Zero ends the loop before __builtin_ctzll, which is undefined for it.
      for (uint64_t mot = AEnsemble[m]; mot != 0; mot &= mot - 1)
        AFaire(m * 64 + static_cast<size_t>(__builtin_ctzll(mot)));
    }
  }

  // Clears the free flag of each glyph in the set: its advance can no longer be taken as that of
  // the glyph drawn alone.
  void Liberer(const Ensemble& AEnsemble) {
    PourChaque(AEnsemble, [&](size_t AIndice) { FResultat.FLibres[AIndice] = false; });
  }

  // A rule that sees the glyphs of ASequence one after the other, in the text's order.
  void Regle(const std::vector<Ensemble>& ASequence) {
    // When the lookup may step over bases or ligatures, two positions of the rule need not be
    // neighbours in the text, so a tie could not describe it and all its glyphs lose their
    // freedom. A rule of a single position needs no neighbour at all and has the same effect.
    if (FSauteBases || ASequence.size() == 1) {
      for (const Ensemble& position : ASequence) Liberer(position);
      return;
    }
    // Ties each position to the next one only: a rule on f, f, i sets the ties f to f and f to i,
    // but not the reverse i to f. A position holding none of the glyphs asked about is an empty
    // set and ties nothing on either side.
    for (size_t p = 0; p + 1 < ASequence.size(); ++p) {
      const Ensemble& avant = ASequence[p];
      const Ensemble& apres = ASequence[p + 1];
      Travail(FMots);
      PourChaque(avant, [&](size_t AAvant) {
        uint64_t* ligne = &FResultat.FLiens[AAvant * FMots];
        // The row receives the whole following set at once, a word at a time; bits left by earlier
        // rules are kept.
        for (size_t m = 0; m < FMots; ++m) ligne[m] |= apres[m];
        Travail(FMots);
      });
    }
  }

  void LireLookup(const Octets& ATable, size_t ALookup, bool APositionnement) {
    const uint16_t type = ATable.U16(ALookup);
    // Held in a field because Regle needs it for every rule of this lookup, including those
    // reached through an extension subtable. It must be set before the subtables are read.
    FSauteBases = (ATable.U16(ALookup + 2) & kSauteBasesOuLigatures) != 0;
    const uint16_t nombre = ATable.U16(ALookup + 4);
    for (uint16_t i = 0; i < nombre; ++i) {
      Travail(1);
      LireSousTable(ATable, ATable.Cible(ALookup, ALookup + 6 + 2 * size_t{i}), type, APositionnement, false);
    }
  }

  void LireSousTable(const Octets& ATable, size_t ASous, uint16_t AType, bool APositionnement, bool AEtendue) {
    const uint16_t format = ATable.U16(ASous);
    // An extension subtable only holds the real type and a 32-bit offset to the real subtable,
    // counted from its own start. One inside another is refused, which keeps the recursion to a
    // single level.
    const uint16_t extension = APositionnement ? 9 : 7;
    if (AType == extension) {
      if (AEtendue || format != 1) throw EAbandon{};
      const size_t cible = ASous + ATable.U32(ASous + 4);
      LireSousTable(ATable, cible, ATable.U16(ASous + 2), APositionnement, true);
      return;
    }
    if (!APositionnement) {
      // Type numbers mean different things in the two tables: 4 is a ligature in GSUB but a mark
      // attachment in GPOS. An unknown type abandons the analysis, since its effect on neighbours
      // cannot be told.
      switch (AType) {
        case 1:
        case 2:
        case 3:
          // Substituted whatever its neighbours: its glyph is no longer the one asked about.
          Liberer(EnsembleCouverture(ATable, ATable.Cible(ASous, ASous + 2)));
          return;
        case 4: LireLigatures(ATable, ASous); return;
        case 5: LireContexte(ATable, ASous, format); return;
        case 6: LireContexteChaine(ATable, ASous, format); return;
        case 8: LireChaineInverse(ATable, ASous); return;
        default: throw EAbandon{};
      }
    }
    switch (AType) {
      case 1:
        // Moves or widens a glyph whatever its neighbours: drawn alone it moves alike.
        return;
      case 2: LirePaires(ATable, ASous, format); return;
      case 3: {
        // Cursive attachment joins the exit of one glyph to the entry of the next. Both anchors
        // are left unread: any covered glyph is taken as able to follow any other.
        const Ensemble attaches = EnsembleCouverture(ATable, ATable.Cible(ASous, ASous + 2));
        Regle({attaches, attaches});
        return;
      }
      case 4:
      case 5:
      case 6:
        // Attaches the marks it covers to what precedes them.
        Liberer(EnsembleCouverture(ATable, ATable.Cible(ASous, ASous + 2)));
        return;
      case 7: LireContexte(ATable, ASous, format); return;
      case 8: LireContexteChaine(ATable, ASous, format); return;
      default: throw EAbandon{};
    }
  }

  void LireLigatures(const Octets& ATable, size_t ASous) {
    if (ATable.U16(ASous) != 1) throw EAbandon{};
    const std::vector<uint16_t> premiers = Couverture(ATable, ATable.Cible(ASous, ASous + 2));
    const uint16_t ensembles = ATable.U16(ASous + 4);
    // Ligature set i belongs to the glyph of coverage index i; sets beyond the coverage have no
    // first glyph and are ignored.
    for (uint16_t i = 0; i < ensembles && i < premiers.size(); ++i) {
      const size_t ensemble = ATable.Cible(ASous, ASous + 6 + 2 * size_t{i});
      const uint16_t nombre = ATable.U16(ensemble);
      for (uint16_t j = 0; j < nombre; ++j) {
        const size_t ligature = ATable.Cible(ensemble, ensemble + 2 + 2 * size_t{j});
        const uint16_t composants = ATable.U16(ligature + 2);
        if (composants == 0) throw EAbandon{};
        Travail(composants);
        // The component count includes the first glyph, which comes from the coverage and is not
        // repeated: a ligature of 3 components stores 2 ids, starting 4 bytes into its record. A
        // count of 1 gives a one-position rule, whose glyph stops being free.
        std::vector<Ensemble> sequence{EnsembleGlyphe(premiers[i])};
        for (uint16_t k = 1; k < composants; ++k)
          sequence.push_back(EnsembleGlyphe(ATable.U16(ligature + 4 + 2 * (size_t{k} - 1))));
        Regle(sequence);
      }
    }
  }

  // Context rules of one input sequence: format 1 by glyphs, 2 by classes, 3 by coverages.
  void LireContexte(const Octets& ATable, size_t ASous, uint16_t AFormat) {
    if (AFormat == 3) {
      // This format holds a single rule, with one coverage per position and no rule sets.
      const uint16_t nombre = ATable.U16(ASous + 2);
      std::vector<Ensemble> sequence;
      for (uint16_t i = 0; i < nombre; ++i)
        sequence.push_back(EnsembleCouverture(ATable, ATable.Cible(ASous, ASous + 6 + 2 * size_t{i})));
      Regle(sequence);
      return;
    }
    if (AFormat != 1 && AFormat != 2) throw EAbandon{};
    const std::vector<uint16_t> premiers = Couverture(ATable, ATable.Cible(ASous, ASous + 2));
    const std::vector<uint16_t>* classes = AFormat == 2 ? &Classes(ATable, ATable.Cible(ASous, ASous + 4)) : nullptr;
    // The class format has one more offset, that of its class definition, before the count of rule
    // sets.
    const size_t entete = AFormat == 2 ? ASous + 6 : ASous + 4;
    const uint16_t ensembles = ATable.U16(entete);
    for (uint16_t i = 0; i < ensembles; ++i) {
      // A null offset means no rule for this entry; followed, it would read the subtable's own
      // header as a rule set.
      if (ATable.U16(entete + 2 + 2 * size_t{i}) == 0) continue;
      const size_t ensemble = ATable.Cible(ASous, entete + 2 + 2 * size_t{i});
      Ensemble premier = Vide();
      // By classes, i is the class of the first glyph and may exceed the coverage's length; by
      // glyphs, it is a coverage index and an excess entry is skipped.
      if (classes) {
        premier = EnsemblePremierDeClasse(premiers, *classes, i);
      } else if (i < premiers.size()) {
        premier = EnsembleGlyphe(premiers[i]);
      } else {
        continue;
      }
      const uint16_t regles = ATable.U16(ensemble);
      for (uint16_t j = 0; j < regles; ++j) {
        const size_t regle = ATable.Cible(ensemble, ensemble + 2 + 2 * size_t{j});
        const uint16_t longueur = ATable.U16(regle);
        if (longueur == 0) throw EAbandon{};
        Travail(longueur);
        std::vector<Ensemble> sequence{premier};
        for (uint16_t k = 1; k < longueur; ++k) {
          // The stored values start at the second position, as class numbers or glyph ids
          // depending on the format; the first is already in premier.
          const uint16_t valeur = ATable.U16(regle + 4 + 2 * (size_t{k} - 1));
          sequence.push_back(classes ? EnsembleClasse(*classes, valeur) : EnsembleGlyphe(valeur));
        }
        Regle(sequence);
      }
    }
  }

  // The glyphs of the coverage whose class is AClasse: where a rule set of classes starts.
  Ensemble EnsemblePremierDeClasse(const std::vector<uint16_t>& APremiers, const std::vector<uint16_t>& AClasses,
                                   uint16_t AClasse) {
    Ensemble ensemble = Vide();
    for (uint16_t g : APremiers) {
      PourGlyphe(g, [&](size_t AIndice) {
        // Being in the class is not enough: a glyph of the class outside the coverage does not
        // start a rule.
        if (AClasses[AIndice] == AClasse) Ajouter(ensemble, AIndice);
      });
    }
    Travail(APremiers.size());
    return ensemble;
  }

  // Chained context rules: a backtrack (read backwards from the input), the input, a lookahead.
  void LireContexteChaine(const Octets& ATable, size_t ASous, uint16_t AFormat) {
    if (AFormat == 3) {
      size_t p = ASous + 2;
      std::vector<Ensemble> sequence;
      const uint16_t arriere = ATable.U16(p);
      // The backtrack is stored from the glyph nearest the input outwards, so it is read from its
      // end to put the sequence in text order. Backtrack b, a with input c and lookahead d gives
      // a, b, c, d, and Regle then ties a to b, b to c and c to d.
      for (uint16_t i = arriere; i-- > 0;)
        sequence.push_back(EnsembleCouverture(ATable, ATable.Cible(ASous, p + 2 + 2 * size_t{i})));
      // Each part is a count followed by that many 2-byte entries: with 2 backtrack entries, the
      // input count lies 6 bytes further.
      p += 2 + 2 * size_t{arriere};
      const uint16_t entree = ATable.U16(p);
      for (uint16_t i = 0; i < entree; ++i)
        sequence.push_back(EnsembleCouverture(ATable, ATable.Cible(ASous, p + 2 + 2 * size_t{i})));
      p += 2 + 2 * size_t{entree};
      const uint16_t avant = ATable.U16(p);
      for (uint16_t i = 0; i < avant; ++i)
        sequence.push_back(EnsembleCouverture(ATable, ATable.Cible(ASous, p + 2 + 2 * size_t{i})));
      Regle(sequence);
      return;
    }
    if (AFormat != 1 && AFormat != 2) throw EAbandon{};
    const std::vector<uint16_t> premiers = Couverture(ATable, ATable.Cible(ASous, ASous + 2));
    const std::vector<uint16_t>* classesArriere = nullptr;
    const std::vector<uint16_t>* classesEntree = nullptr;
    const std::vector<uint16_t>* classesAvant = nullptr;
    size_t entete = ASous + 4;
    if (AFormat == 2) {
      // Each part has its own class definition, so the same number may name different glyphs in
      // the backtrack, the input and the lookahead.
      classesArriere = &Classes(ATable, ATable.Cible(ASous, ASous + 4));
      classesEntree = &Classes(ATable, ATable.Cible(ASous, ASous + 6));
      classesAvant = &Classes(ATable, ATable.Cible(ASous, ASous + 8));
      entete = ASous + 10;
    }
    // One reading serves both formats: without a class definition the stored value is a glyph id.
    const auto position = [&](const std::vector<uint16_t>* AClasses, uint16_t AValeur) {
      return AClasses ? EnsembleClasse(*AClasses, AValeur) : EnsembleGlyphe(AValeur);
    };
    const uint16_t ensembles = ATable.U16(entete);
    for (uint16_t i = 0; i < ensembles; ++i) {
      if (ATable.U16(entete + 2 + 2 * size_t{i}) == 0) continue;
      const size_t ensemble = ATable.Cible(ASous, entete + 2 + 2 * size_t{i});
      Ensemble premier = Vide();
      if (classesEntree) {
        premier = EnsemblePremierDeClasse(premiers, *classesEntree, i);
      } else if (i < premiers.size()) {
        premier = EnsembleGlyphe(premiers[i]);
      } else {
        continue;
      }
      const uint16_t regles = ATable.U16(ensemble);
      for (uint16_t j = 0; j < regles; ++j) {
        size_t p = ATable.Cible(ensemble, ensemble + 2 + 2 * size_t{j});
        std::vector<Ensemble> sequence;
        const uint16_t arriere = ATable.U16(p);
        Travail(arriere);
        for (uint16_t k = arriere; k-- > 0;)
          sequence.push_back(position(classesArriere, ATable.U16(p + 2 + 2 * size_t{k})));
        p += 2 + 2 * size_t{arriere};
        const uint16_t entree = ATable.U16(p);
        if (entree == 0) throw EAbandon{};
        Travail(entree);
        sequence.push_back(premier);
        for (uint16_t k = 1; k < entree; ++k)
          sequence.push_back(position(classesEntree, ATable.U16(p + 2 + 2 * (size_t{k} - 1))));
        // The input count includes the first glyph but its array does not, so one entry fewer is
        // stepped over than for the other two parts.
        p += 2 + 2 * (size_t{entree} - 1);
        const uint16_t avant = ATable.U16(p);
        Travail(avant);
        for (uint16_t k = 0; k < avant; ++k)
          sequence.push_back(position(classesAvant, ATable.U16(p + 2 + 2 * size_t{k})));
        Regle(sequence);
      }
    }
  }

  // Substitutes one covered glyph according to its surroundings, so the input is a single position
  // between backtrack and lookahead. If both are empty, the sequence has one position and Regle
  // clears the free flags of the covered glyphs.
  void LireChaineInverse(const Octets& ATable, size_t ASous) {
    if (ATable.U16(ASous) != 1) throw EAbandon{};
    std::vector<Ensemble> sequence;
    size_t p = ASous + 4;
    const uint16_t arriere = ATable.U16(p);
    for (uint16_t i = arriere; i-- > 0;)
      sequence.push_back(EnsembleCouverture(ATable, ATable.Cible(ASous, p + 2 + 2 * size_t{i})));
    sequence.push_back(EnsembleCouverture(ATable, ATable.Cible(ASous, ASous + 2)));
    p += 2 + 2 * size_t{arriere};
    const uint16_t avant = ATable.U16(p);
    for (uint16_t i = 0; i < avant; ++i)
      sequence.push_back(EnsembleCouverture(ATable, ATable.Cible(ASous, p + 2 + 2 * size_t{i})));
    Regle(sequence);
  }

  void LirePaires(const Octets& ATable, size_t ASous, uint16_t AFormat) {
    const std::vector<uint16_t> premiers = Couverture(ATable, ATable.Cible(ASous, ASous + 2));
    if (AFormat == 2) {
      // Classes of second glyphs, class 0 taking every glyph: any glyph may follow.
      Ensemble tous = Vide();
      for (size_t i = 0; i < FGlyphes.size(); ++i) Ajouter(tous, i);
      Ensemble premier = Vide();
      for (uint16_t g : premiers) PourGlyphe(g, [&](size_t AIndice) { Ajouter(premier, AIndice); });
      Regle({premier, tous});
      return;
    }
    if (AFormat != 1) throw EAbandon{};
    // A value record takes 2 bytes for each bit set in its format. With formats 0x0004 and 0, a
    // pair takes 4 bytes: the second glyph's id and one value.
    const auto taille = [](uint16_t AFormatValeur) { return 2 * size_t(__builtin_popcount(AFormatValeur & 0xFF)); };
    const size_t enregistrement = 2 + taille(ATable.U16(ASous + 4)) + taille(ATable.U16(ASous + 6));
    const uint16_t ensembles = ATable.U16(ASous + 8);
    for (uint16_t i = 0; i < ensembles && i < premiers.size(); ++i) {
      const size_t ensemble = ATable.Cible(ASous, ASous + 10 + 2 * size_t{i});
      const uint16_t nombre = ATable.U16(ensemble);
      Travail(nombre);
      // The second glyphs of one first glyph are gathered into a single set, so Regle runs once
      // per first glyph and not once per pair. The values are not read: a pair listed with zero
      // adjustments is tied as well.
      Ensemble seconds = Vide();
      for (uint16_t j = 0; j < nombre; ++j) {
        PourGlyphe(ATable.U16(ensemble + 2 + enregistrement * j), [&](size_t AIndice) { Ajouter(seconds, AIndice); });
      }
      Regle({EnsembleGlyphe(premiers[i]), seconds});
    }
  }

  std::span<const uint16_t> FGlyphes;
  TLiaisonsGlyphes& FResultat;
  // Words in one set and in one row of ties; both must have this length for Regle to merge them.
  size_t FMots;
  std::vector<int32_t> FPremier;                     // per glyph id, the first index asking about it
  std::vector<int32_t> FSuivant;                     // the next index asking about the same glyph
  std::map<size_t, std::vector<uint16_t>> FClasses;  // class definitions read, by position in the table
  bool FSauteBases = false;
  size_t FTravail = 0;
};

std::optional<TLiaisonsGlyphes> TLiaisonsGlyphes::Analyser(const TTablesMiseEnForme& ATables,
                                                           std::span<const uint16_t> AGlyphes) {
  TLiaisonsGlyphes resultat;
  try {
    TAnalyseLiaisons analyse(AGlyphes, resultat);
    // GDEF comes first: LireGdef does not empty the class cache, while LireTable does before
    // reading a table that is not empty.
    analyse.LireGdef(Octets(ATables.Gdef));
    analyse.LireTable(Octets(ATables.Gsub), false);
    analyse.LireTable(Octets(ATables.Gpos), true);
  } catch (const EAbandon&) {
    // Flags and ties written before the abandonment describe only part of the rules, so nothing of
    // them is returned. Other exceptions, such as a failed allocation, pass through to the caller.
    return std::nullopt;
  }
  return resultat;
}

}  // namespace orv

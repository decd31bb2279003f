// The parameter serialisers of the services of a base: articles and article numbers of a
// client-server table. Article numbers are local to each copy of a table, so they travel as Idents;
// articles travel as their stored record, as a table unit writes it in the base file. Each
// serialiser names its table by the name of the table's unit (the GetNom of the table's
// modification delegate), which the reading side resolves through the serialisation context into
// its own TNetXi.
//
// Values (integers little-endian):
// - TSerialisateurArticle: the stored record body (EcrireArticleStocke / LireArticleStocke);
// - TSerialisateurNumeroArticle: Int32 Ident (0 for number 0);
// - TSerialisateurNumeroEtGenreArticle: the genre byte (from the first coupled parameter), then the
//   Int32 Ident in the table of that genre, or the number itself when no table is declared for it.
// Serialised forms, after the parent's: the unit name; for the genre serialiser, UInt32 count then
// one unit name per genre ("" for a genre without table).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/serialisation/SerialisateurParametreSimple.h"

namespace orv {

class TNetXi;
class TXiClientServeur_;

inline constexpr StringView RS_ParametreGenreNonCouple = u"Le genre de l'article n'est pas fourni";
inline constexpr StringView RS_SerialisateurArticleSansTable = u"Aucune table n'est associée à ce paramètre";

// An article of one table (the value is the table's in-memory article). Every layout operation is
// that of the table's own record serialiser.
class TSerialisateurArticle : public TSerialisateurParametre {
  ORV_CLASSE(TSerialisateurArticle, TSerialisateurParametre)
public:
  explicit TSerialisateurArticle(bool AAutoLiberation = true, TXiClientServeur_* ATable = nullptr);

  TXiClientServeur_* Table() const { return FTable; }
  // The unit, once known (nil before the first value and before a description is read).
  TNetXi* NetXi() const { return FNetXi; }

  TConteneurParametre* CreerConteneur(StringView ANom) override;
  void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) override;
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) override;
  void FinaliserValeur(void* AAdresse, bool ALiberer) override;
  // A conversion error is raised as its exception.
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  int32_t Taille() override;
  int32_t Alignement() override;
  bool EstGere() override;
  int32_t NombreEmplacements() override;
  const TypeFormeMemoire* FormeMemoire() override;
  void PositionnerConteneur(TConteneurParametre& AConteneur, void* AAdresse) override;

  // The unit name; reading resolves it into a TNetXi and takes its table's record serialiser.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  ISerialisateurParametre& SerialisateurTable();
  TNetXi& Unite(IFormatter& AFormateur);

  TXiClientServeur_* FTable;  // not owned
  Ref<ISerialisateurParametre> FSerialisateurTable;
  TNetXi* FNetXi = nullptr;  // not owned
};

// An article number of one table, travelling as the article's Ident.
class TSerialisateurNumeroArticle : public TSerialisateurParametreRaw {
  ORV_CLASSE(TSerialisateurNumeroArticle, TSerialisateurParametreRaw)
public:
  explicit TSerialisateurNumeroArticle(bool AAutoLiberation = true, TXiClientServeur_* ATable = nullptr);

  TXiClientServeur_* Table() const { return FTable; }

  // A number (an Ident) without article raises EExceptionArticleInexistant; 0 travels as 0.
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  TXiClientServeur_* FTable;  // not owned
};

// An article number of the table that a genre picks (the genre is the first coupled parameter);
// a genre without table lets the number travel as it is.
class TSerialisateurNumeroEtGenreArticle : public TSerialisateurParametreRaw {
  ORV_CLASSE(TSerialisateurNumeroEtGenreArticle, TSerialisateurParametreRaw)
public:
  // ATables indexed by genre; entries may be nil.
  explicit TSerialisateurNumeroEtGenreArticle(bool AAutoLiberation = true,
                                              std::vector<TXiClientServeur_*> ATables = {});

  const std::vector<TXiClientServeur_*>& Tables() const { return FTables; }

  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // At most 256 genres (the genre is a byte).
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  TXiClientServeur_* TableDuGenre(uint8_t AGenre) const;

  std::vector<TXiClientServeur_*> FTables;  // not owned
};

}  // namespace orv

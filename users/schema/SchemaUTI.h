// The schema of the users base as data: its 22 tables in creation order, with the indexes each
// declares besides the unique Ident index, the references each declares, the kind associations
// of the base and its query objects. The base of the users walks it to create its tables (each
// row's factory, given the tables created before it), and the schema tests compare every built
// table with it. A row whose table is not built yet has no factory.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "database/tables/IndexComparaison.h"
#include "database/tables/XiClientServeur.h"

namespace orv {

// The tables of the schema by row number (1..22; 0 unused), nil for those not created.
inline constexpr int32_t cNombreTablesSchemaUTI = 22;
using TTablesSchemaUTI = std::array<TXiClientServeur_*, cNombreTablesSchemaUTI + 1>;

// Creates the table of a row from the tables of the rows before it.
// Nil while a table it references is not built.
using TFabriqueTableSchemaUTI = std::unique_ptr<TXiClientServeur_> (*)(const TTablesSchemaUTI& ATables);

struct TypeIndexSchemaUTI {
  // modeUnique, modeNonUnique, or modeNonIndexe for an index whose method gives each article's
  // mode.
  TypeModeIndexation Mode;
  std::span<const StringView> Champs;
};

struct TypeReferenceSchemaUTI {
  StringView Champ;
  // The destination row; 0 for a by-kind reference.
  int32_t TableDestination;
  // The kind field of a by-kind reference, and the kinds it allows.
  StringView ChampGenre;
  std::span<const StringView> GenresAutorises;
  bool NullAutorise;
};

struct TypeTableSchemaUTI {
  int32_t Numero;
  StringView ClasseTable;
  StringView Enregistrement;
  std::span<const TypeIndexSchemaUTI> Index;
  std::span<const TypeReferenceSchemaUTI> References;
  // Nil while the table is not built.
  TFabriqueTableSchemaUTI Fabrique;
};

// A value of a kind enumeration and the row of its table.
struct TypeAssociationSchemaUTI {
  StringView Enumeration;
  StringView Valeur;
  int32_t Table;
};

// A query object and the rows of the tables it reads.
struct TypeRequetesSchemaUTI {
  StringView Classe;
  std::span<const int32_t> Tables;
};

// In creation order (row i at position i - 1).
std::span<const TypeTableSchemaUTI> TablesSchemaUTI();
std::span<const TypeAssociationSchemaUTI> AssociationsSchemaUTI();
std::span<const TypeRequetesSchemaUTI> RequetesSchemaUTI();

}  // namespace orv

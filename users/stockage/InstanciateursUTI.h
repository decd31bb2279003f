// How each table of the users base is stored: the name of its unit in the file, the first version
// of the base that has it, the stored-record class that reads a file of a given version, and the
// protection of its records. A base older than a table's first version has no unit for it: the
// table then only hands out automatic Idents.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "database/base/DictionnaireConvertisseurs.h"
#include "database/base/NetXi.h"
#include "foundation/serialisation/Version.h"

namespace orv {

struct TypeInstanciateurUTI {
  // The table's row in the users-base schema.
  int32_t Table;
  StringView NomStocke;
  // Empty: the table exists whatever the base's version.
  std::span<const uint32_t> PremiereVersion;
  // The stored-record class that reads a file of AVersion (an older form for an older file).
  const ClassInfo* (*ClasseStockee)(const TypeVersion& AVersion);
  // Whether the table's records are stored enciphered from 8.0.10 on, and at which sensitivity.
  bool ChiffreeDepuis_8_0_10;
  TypeSensibiliteDonnees Sensibilite;

  bool ExistePour(const TypeVersion& AVersion) const;
  bool PersistanceChiffree(const TypeVersion& AVersion) const;
};

// In the order of the schema's rows.
std::span<const TypeInstanciateurUTI> InstanciateursUTI();

// The unit of the table of AInstanciateur in ABaseXi for a base of AVersion: nil when the base is
// older than the table (ATable then gets a persistence that only hands out Idents).
// A users file of version 12 is refused ("Version 12 de la base utilisateurs devenue illisible.").
// With a converter dictionary (the NetBase reads a file of another version), the unit gets it, and
// the users of a file older than 8.0.9 register their post-reading converter.
std::unique_ptr<TNetXi> InstancierNetXiUTI(const TypeInstanciateurUTI& AInstanciateur, TObjetInterfacable* ANetBase,
                                           TBaseXi* ABaseXi, TXiClientServeur_* ATable, Ref<ISessionDeTravail> ASession,
                                           const TypeVersion& AVersion, int32_t ATailleMoyenne,
                                           bool ACacheServeurOptimise, Ref<IChiffreurBase> AChiffreur,
                                           TDictionnaireConvertisseurs* AConvertisseurs = nullptr);

}  // namespace orv

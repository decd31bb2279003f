// The converters that a stored base runs after reading, to bring the data of older versions up to
// date: post-read converters, run once after every unit of a base file was read, in registration
// order; and post-table converters, run by a table unit after reading its table.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/results/Resultat.h"

namespace orv {

class IConvertisseurPostLecture : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6A3B7C8F-2DAA-4215-9293-DA0BCF316013}");
  virtual Ref<IErreur> TraiterPostLecture() = 0;

protected:
  ~IConvertisseurPostLecture() = default;
};

class IConvertisseurPostTable : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{49DBCA0E-3D3E-442F-8615-5E4E19E2E3C5}");
  virtual Ref<IErreur> TraiterPostTable(const ClassInfo* AClasseTable) = 0;

protected:
  ~IConvertisseurPostTable() = default;
};

class TDictionnaireConvertisseurs {
public:
  TDictionnaireConvertisseurs() = default;
  TDictionnaireConvertisseurs(const TDictionnaireConvertisseurs&) = delete;
  TDictionnaireConvertisseurs& operator=(const TDictionnaireConvertisseurs&) = delete;

  // Stores the converter under its name, unless the name is already taken: then the converter
  // first registered stays, runs once, and AConvertisseur is dropped.
  void AjouterConvertisseur(StringView ANom, std::unique_ptr<TObjetInterfacable> AConvertisseur);
  // Every post-read converter, in order, even after one failed; an exception of a converter
  // becomes an error with its message. Nil when none failed.
  Ref<IErreur> TraiterPostLecture();
  // Every post-table converter registered for AClasseTable, in order. Nil when none failed.
  Ref<IErreur> TraiterPostTable(const ClassInfo* AClasseTable);
  // Nothing in the console registers post-table converters; this is how one would.
  void AjouterConvertisseurPostTable(const ClassInfo* AClasseTable, const Ref<IConvertisseurPostTable>& AConvertisseur);

private:
  std::map<String, std::unique_ptr<TObjetInterfacable>> FDictionnaire;
  std::vector<String> FListeConvertisseursPostLecture;
  std::map<const ClassInfo*, std::vector<Ref<IConvertisseurPostTable>>> FConvertisseursPostTable;
};

}  // namespace orv

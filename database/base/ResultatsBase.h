// The results of the refused operations on the tables of a stored base: article missing, creation
// or modification refused by an index, deletion refused, a treatment refused on a default article.
// They travel between processes (the five concrete classes are declared to the registry); the
// table unit concerned stays behind.
#pragma once

#include "foundation/results/ResultatBase.h"

namespace orv {

class TCustomNetTable;

// Marks the results that say the article does not exist.
class IBaseArticleInexistant : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{9FB55C4A-5A37-429F-B84B-40BDEACD8CC8}");

protected:
  ~IBaseArticleInexistant() = default;
};

// A refusal about one table unit (nil when unknown, and always after travelling).
class TResultatBaseOperationTable : public TResultatBase {
  ORV_CLASSE(TResultatBaseOperationTable, TResultatBase)
public:
  using TResultatBase::TResultatBase;
  TCustomNetTable* NetXi() const { return FNetXi; }
  void SetNetXi(TCustomNetTable* ANetXi) { FNetXi = ANetXi; }

private:
  TCustomNetTable* FNetXi = nullptr;  // not owned, not serialised
};

class TResultatBaseArticleInexistant : public TResultatBaseOperationTable, public IBaseArticleInexistant {
  ORV_CLASSE(TResultatBaseArticleInexistant, TResultatBaseOperationTable, IBaseArticleInexistant)
public:
  using TResultatBaseOperationTable::TResultatBaseOperationTable;
  String GetMessage() override;
};

// A refusal by an index (hook), whose description it keeps. Content: the result's, then the
// description.
class TResultatBaseInfosIndex : public TResultatBaseOperationTable {
  ORV_CLASSE(TResultatBaseInfosIndex, TResultatBaseOperationTable)
public:
  using TResultatBaseOperationTable::TResultatBaseOperationTable;
  const String& InfosIndex() const { return FInfosIndex; }
  void SetInfosIndex(String AInfosIndex) { FInfosIndex = std::move(AInfosIndex); }
  bool AvecInfosIndex() const { return !FInfosIndex.empty(); }

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

protected:
  // AMessage, then, with the library option debug and a description, ": <description> (<unit>)",
  // "???" standing for a missing unit.
  String MessageAvecIndex(StringView AMessage);

private:
  String FInfosIndex;
};

class TResultatBaseCreationImpossible : public TResultatBaseInfosIndex {
  ORV_CLASSE(TResultatBaseCreationImpossible, TResultatBaseInfosIndex)
public:
  using TResultatBaseInfosIndex::TResultatBaseInfosIndex;
  String GetMessage() override;
};

class TResultatBaseModificationImpossible : public TResultatBaseInfosIndex {
  ORV_CLASSE(TResultatBaseModificationImpossible, TResultatBaseInfosIndex)
public:
  using TResultatBaseInfosIndex::TResultatBaseInfosIndex;
  String GetMessage() override;
};

class TResultatBaseSuppressionImpossible : public TResultatBaseOperationTable {
  ORV_CLASSE(TResultatBaseSuppressionImpossible, TResultatBaseOperationTable)
public:
  using TResultatBaseOperationTable::TResultatBaseOperationTable;
  String GetMessage() override;
};

class TResultatBaseArticleParDefaut : public TResultatBaseOperationTable {
  ORV_CLASSE(TResultatBaseArticleParDefaut, TResultatBaseOperationTable)
public:
  using TResultatBaseOperationTable::TResultatBaseOperationTable;
  String GetMessage() override;
};

}  // namespace orv

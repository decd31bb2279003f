// The references between client-server tables: a field of a table that holds the number or the
// Ident of an article of another table (or of the same one), with a destination that is either
// fixed or chosen by a kind field of the same record. A reference checks its value, finds the
// articles that point at a given article (through an index of the referencing table whose first
// key fields are the reference's) and rewrites its value when articles are copied between bases.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "database/tables/HookXi.h"
#include "foundation/object/TypeInfo.h"

namespace orv {

class TInfoChamp;
class TIndexComparaison_;
class TXiClientServeur_;

// Values a reference refuses besides missing articles. No one registers any: the lists stay empty.
class TListeValInterdites {
public:
  uint32_t FValeur = 0;
  std::unique_ptr<TListeValInterdites> FNext;

  bool Contient(uint32_t AValeur) const;
};

// For each kind enumeration (by its type descriptor), the destination table of each value (nil
// where a value has none). The base of tables fills it.
class TAssocParGenreValeurEtTable : public TObject {
  ORV_CLASSE(TAssocParGenreValeurEtTable, TObject)
public:
  std::unordered_map<PTypeInfo, std::vector<TXiClientServeur_*>> FAssoc;

  template <class E>
  static int32_t OrdinalDe(E AValeur) {
    return static_cast<int32_t>(AValeur);
  }
  // Nil when the kind type has no tables.
  const std::vector<TXiClientServeur_*>* TablesDe(PTypeInfo AGenre) const;
};

// Whether two table classes stand for the same table (when articles move between bases).
using TTablesEquivalentes = std::function<bool(const ClassInfo* AA, const ClassInfo* AB)>;
// The new value of a reference when articles move between bases: from the field's name, the
// destination table, the current value, whether it is an Ident, whether 0 is allowed and the
// equivalence of table classes.
using TConversionReference =
    std::function<uint32_t(StringView ANomChamp, TXiClientServeur_* ATableDest, uint32_t AValeur, bool AParIdent,
                           bool ANullAutorise, const TTablesEquivalentes& ATablesEquivalentes)>;

class TReferencement : public TObject {
  ORV_CLASSE(TReferencement, TObject)
public:
  TReferencement(TInfoChamp* AChamp, TXiClientServeur_* AOwner) : FChamp(AChamp), FOwner(AOwner) {}

  // Whether the value in AContenu designates an existing article of the destination (0 when
  // null is allowed), and is not one of the refused values unless AIgnorerValeursInterdites.
  virtual bool EstValide(const void* AContenu, bool AIgnorerValeursInterdites) = 0;
  virtual bool GenreAutorise(const void* AContenu) = 0;
  virtual TXiClientServeur_* TableDestination(const void* AContenu) = 0;
  // The article number designated (an Ident resolved in the destination); 0 when none.
  virtual uint32_t NumeroReference(const void* AContenu) = 0;
  virtual void ConvertirReference(void* AContenu, const TConversionReference& AConversion) = 0;
  virtual bool TablesEquivalentes(const ClassInfo* AA, const ClassInfo* AB) = 0;
  virtual bool EstAutoReference() = 0;
  // Lists the reference among the referencing references of its destination tables.
  virtual void Enregistrer() = 0;
  virtual bool MemeValeur(const void* AContenu1, const void* AContenu2) = 0;
  virtual std::vector<TXiClientServeur_*> TablesDestination() = 0;
  virtual void LibererValeursInterdites() = 0;
  // The owner's articles that reference article ANumeroArticle of ATableDest; with
  // AIgnorerAutoreference, that article itself is left out when ATableDest is the owner.
  virtual TNumerosArticles ListeNumerosReferencant(TXiClientServeur_* ATableDest, uint32_t ANumeroArticle,
                                                   bool AIgnorerAutoreference) = 0;
  virtual TListeValInterdites* ValeursInterdites(const void* AContenu) = 0;
  virtual String TexteDestination() const = 0;

  // "TXiCommandes : (par_ident, null_ok) Client -> TXiClients".
  virtual String ToString() const;
  // ToString then "[1, 2]".
  String ToStringAvecNumeros(const TNumerosArticles& ANumeros) const;

  TInfoChamp* GetChamp() const { return FChamp; }
  TXiClientServeur_* GetOwner() const { return FOwner; }

protected:
  // The flags part of ToString ("(par_ident, null_ok) " or "").
  virtual String TexteDrapeaux() const { return {}; }
  uint32_t Valeur(const void* AContenu) const;
  void SetValeur(void* AContenu, uint32_t AValeur) const;

  TInfoChamp* FChamp;         // the referencing field (unsigned 32-bit)
  TXiClientServeur_* FOwner;  // the table that declares the reference
};

class TImplReferencement : public TReferencement {
  ORV_CLASSE(TImplReferencement, TReferencement)
public:
  TImplReferencement(TInfoChamp* AChamp, TXiClientServeur_* AOwner, bool ANullAutorise, bool AParIdent);

  bool EstValide(const void* AContenu, bool AIgnorerValeursInterdites) override;
  uint32_t NumeroReference(const void* AContenu) override;

  bool FErreurGenre = false;
  bool FNullAutorise;
  bool FParIdent;
  TIndexComparaison_* FIndexRecherche_ = nullptr;  // an index of the owner, not owned
  int32_t FNbChamps = 1;

protected:
  String TexteDrapeaux() const override;
  // The owner's articles whose key (the reference field, and the kind when ARecherche has one
  // written) equals ARecherche's; ASauf left out.
  void AjouterReferencants(void* ARecherche, TXiClientServeur_* ATableDest, uint32_t ANumeroArticle, uint32_t ASauf,
                           TNumerosArticles& AResultat);
};

class TReferencementSimple : public TImplReferencement {
  ORV_CLASSE(TReferencementSimple, TImplReferencement)
public:
  TReferencementSimple(TInfoChamp* AChamp, TXiClientServeur_* AOwner, TXiClientServeur_* ATableDest, bool ANullAutorise,
                       bool AParIdent = false);

  bool GenreAutorise(const void* AContenu) override;
  TXiClientServeur_* TableDestination(const void* AContenu) override;
  void ConvertirReference(void* AContenu, const TConversionReference& AConversion) override;
  bool TablesEquivalentes(const ClassInfo* AA, const ClassInfo* AB) override;
  bool EstAutoReference() override;
  void Enregistrer() override;
  bool MemeValeur(const void* AContenu1, const void* AContenu2) override;
  std::vector<TXiClientServeur_*> TablesDestination() override;
  void LibererValeursInterdites() override;
  TNumerosArticles ListeNumerosReferencant(TXiClientServeur_* ATableDest, uint32_t ANumeroArticle,
                                           bool AIgnorerAutoreference) override;
  TListeValInterdites* ValeursInterdites(const void* AContenu) override;
  String TexteDestination() const override;

  TXiClientServeur_* FTableDest;
  std::unique_ptr<TListeValInterdites> FValsInterdites;
};

class TReferencementParGenre : public TImplReferencement {
  ORV_CLASSE(TReferencementParGenre, TImplReferencement)
public:
  // AChampGenre: an 8-bit kind field of the same record, of type ATypeGenre. The destination
  // tables come from the owner's kind associations.
  TReferencementParGenre(TInfoChamp* AChamp, TXiClientServeur_* AOwner, PTypeInfo ATypeGenre, TInfoChamp* AChampGenre,
                         bool ANullAutorise, bool AParIdent);

  bool GenreAutorise(const void* AContenu) override;
  TXiClientServeur_* TableDestination(const void* AContenu) override;
  void ConvertirReference(void* AContenu, const TConversionReference& AConversion) override;
  // Remembers the kind whose table has class B.
  bool TablesEquivalentes(const ClassInfo* AA, const ClassInfo* AB) override;
  bool EstAutoReference() override;
  void Enregistrer() override;
  bool MemeValeur(const void* AContenu1, const void* AContenu2) override;
  std::vector<TXiClientServeur_*> TablesDestination() override;
  void LibererValeursInterdites() override;
  TNumerosArticles ListeNumerosReferencant(TXiClientServeur_* ATableDest, uint32_t ANumeroArticle,
                                           bool AIgnorerAutoreference) override;
  TListeValInterdites* ValeursInterdites(const void* AContenu) override;
  String TexteDestination() const override;

  // Allows exactly the kinds listed (values from FMaxValGenre on are ignored); the tables of
  // kinds no longer allowed forget the reference.
  void DefinirGenresAutorises(const std::vector<int32_t>& AGenres);

  int32_t FMaxValGenre = 0;
  uint8_t FGenreCibleTransfo = 0;
  bool FAvecTransfo = false;
  TInfoChamp* FChampGenre;
  PTypeInfo FTypeInfoChampGenre;
  std::vector<TXiClientServeur_*> FTables;
  std::vector<bool> FAutorises;
  std::vector<std::unique_ptr<TListeValInterdites>> FValsInterdites;

private:
  uint8_t Genre(const void* AContenu) const;
};

}  // namespace orv

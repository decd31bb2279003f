// The results of batch operations on the articles of a client-server table
// (create, modify or delete a list of articles in one server call), where
// each element may succeed, fail or be cancelled. TResultatOperationTableau
// counts the successes and lists the articles that failed or were cancelled;
// TResultatOperationTableauAvecIndices records, per position of the batch's
// input array, a state and the number of the article created.
//
// Article numbers are local to each copy of a base: on the wire the articles
// travel as their Idents and the table as the name of its data set, which the
// reader's serialisation context (that of its base) turns back into its own
// table and numbers.
//
// The producer (a server) fills a result element by element:
//
//   auto r = Creer<TResultatOperationTableau>(true);
//   r->SetTable(table);
//   for (uint32_t n : numeros)
//     try { Supprimer(n); r->AjouterSucces({&n, 1}); }
//     catch (const std::exception& e) { r->TraiterException(e, n, continuer); }
//   return r->GetResultatFinal(option);
#pragma once

#include <cstdint>
#include <exception>
#include <span>
#include <vector>

#include "foundation/containers/TypeListe.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/results/Resultat.h"
#include "foundation/results/ServicesBaseDonnees.h"

namespace orv {

// Given by the caller of a batch: whether the batch result is handed back
// when nothing failed (see GetResultatFinal).
ORV_ENUMERATION(TypeOptionOperationTableau, uint8_t, OOT_AnnulerSiErreur, OOT_ContinuerSiErreur,
                OOT_ContinuerSiErreurRetourSucces);

class IResultatOperationTableau : public IResultat {
public:
  static constexpr Guid IID = Guid::Litteral("{936599E3-72BD-4AD9-BECD-C4E00036497F}");
  virtual int32_t NbSucces() = 0;
  // The failed elements.
  virtual std::vector<uint32_t> GetEchecs() = 0;
  // The cancelled elements.
  virtual std::vector<uint32_t> GetAnnulations() = 0;
  virtual int32_t NbEchecs() = 0;
};

// The producer's side of TResultatOperationTableau: each element is its
// article number. AContinuerSiErreur false makes the first error raise its
// result's exception, once recorded.
class IEditionResultatOperationTableau : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{FB5F824E-473C-45BC-8232-07B779DB1D13}");
  // Always true. The exception's result (a new TErreur of its message when
  // it carries none) goes to AjouterResultatElement.
  virtual bool TraiterException(const std::exception& AException, uint32_t ANumero, bool AContinuerSiErreur) = 0;
  // As TraiterException for an exception that carries a result; false and
  // nothing done otherwise.
  virtual bool TraiterExceptionAvecResultat(const std::exception& AException, uint32_t ANumero,
                                            bool AContinuerSiErreur) = 0;
  // True when the element counts as a success (a nil result, or one that is
  // neither an error nor a cancellation).
  virtual bool AjouterResultatElement(const Ref<IResultat>& AResultat, uint32_t ANumero,
                                      bool AContinuerSiErreur) = 0;
  // The result itself when AOption is OOT_ContinuerSiErreurRetourSucces or
  // when it holds a sub-result; nil otherwise.
  virtual Ref<IResultat> GetResultatFinal(TypeOptionOperationTableau AOption) = 0;
  // Counts the elements as successes (the numbers are not kept).
  virtual void AjouterSucces(std::span<const uint32_t> ANumeros) = 0;
  virtual void AjouterEchec(uint32_t ANumero) = 0;
  virtual void AjouterAnnulation(uint32_t ANumero) = 0;
  virtual void AjouterResultat(const Ref<IResultat>& AResultat) = 0;
  // Writing then gives 0 for an article that no longer exists instead of
  // raising.
  virtual void SetToleranceArticleAbsent(bool AValeur) = 0;
  virtual void SetTable(IXiClientServeur* ATable) = 0;
};

// The producer's side of TResultatOperationTableauAvecIndices: each element
// is its position in the batch's input array.
class ICreationResultatOperationTableau : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{03A5D8ED-8E52-4C04-B991-ED62BC1E49E6}");
  virtual bool TraiterException(const std::exception& AException, int32_t AIndice, bool AContinuerSiErreur) = 0;
  virtual bool TraiterExceptionAvecResultat(const std::exception& AException, int32_t AIndice,
                                            bool AContinuerSiErreur) = 0;
  virtual bool AjouterResultatElement(const Ref<IResultat>& AResultat, int32_t AIndice, uint32_t ANumero,
                                      bool AContinuerSiErreur) = 0;
  virtual Ref<IResultat> GetResultatFinal(TypeOptionOperationTableau AOption) = 0;
  virtual void AjouterSucces(int32_t AIndice, uint32_t ANumero) = 0;
  virtual void AjouterEchec(int32_t AIndice) = 0;
  // True, with the number, when the position exists and succeeded.
  virtual bool GetNumero(int32_t AIndice, uint32_t& ANumero) = 0;
  virtual void AjouterResultat(const Ref<IResultat>& AResultat) = 0;
};

// Marks a result that reports missing rights.
class IResultatDroitsInsuffisant : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{CFEC5AD5-A0C1-4902-93B7-CBCD2F51D278}");
};

// Content after the result's: the data set's name, the number of successes,
// then the failures and the cancellations, each as an Integer count and the
// Idents of their articles.
class TResultatOperationTableau : public TResultat,
                                  public IEditionResultatOperationTableau,
                                  public IResultatOperationTableau {
  ORV_CLASSE(TResultatOperationTableau, TResultat, IEditionResultatOperationTableau, IResultatOperationTableau)
public:
  using TResultat::TResultat;
  ORV_METHODES_IRESULTAT(TResultat)

  // An error when an element failed.
  bool EstErreur() override;
  // A cancellation when nothing succeeded and every failure was cancelled.
  bool EstAnnulation() override;

  int32_t NbSucces() override { return FNbSucces; }
  std::vector<uint32_t> GetEchecs() override { return FEchecs.EnTableau(); }
  std::vector<uint32_t> GetAnnulations() override { return FAnnulations.EnTableau(); }
  int32_t NbEchecs() override { return FEchecs.Count(); }

  bool TraiterException(const std::exception& AException, uint32_t ANumero, bool AContinuerSiErreur) override;
  bool TraiterExceptionAvecResultat(const std::exception& AException, uint32_t ANumero,
                                    bool AContinuerSiErreur) override;
  bool AjouterResultatElement(const Ref<IResultat>& AResultat, uint32_t ANumero, bool AContinuerSiErreur) override;
  Ref<IResultat> GetResultatFinal(TypeOptionOperationTableau AOption) override;
  void AjouterSucces(std::span<const uint32_t> ANumeros) override;
  void AjouterEchec(uint32_t ANumero) override { FEchecs.Ajouter(ANumero); }
  void AjouterAnnulation(uint32_t ANumero) override { FAnnulations.Ajouter(ANumero); }
  void SetToleranceArticleAbsent(bool AValeur) override { FToleranceArticleAbsent = AValeur; }
  void SetTable(IXiClientServeur* ATable) override { FTable = ATable; }
  IXiClientServeur* Table() const noexcept { return FTable; }

  // Writing needs the table (RS_ResultatOperationSansTable otherwise); an
  // article that no longer exists raises unless tolerated. Reading needs the
  // formatter's serialisation context to know the data set's name, and
  // raises for an Ident unknown to the local copy.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  int32_t FNbSucces = 0;
  TypeListe<uint32_t> FEchecs;
  TypeListe<uint32_t> FAnnulations;
  IXiClientServeur* FTable = nullptr;  // not counted
  bool FToleranceArticleAbsent = false;
};

// Content after the result's: the data set's name, the number of positions,
// then per position the Ident of its article (0 when none) and its state.
class TResultatOperationTableauAvecIndices : public TResultat,
                                             public ICreationResultatOperationTableau,
                                             public IResultatOperationTableau {
  ORV_CLASSE(TResultatOperationTableauAvecIndices, TResultat, ICreationResultatOperationTableau,
             IResultatOperationTableau)
public:
  enum TypeEtatOperation : uint8_t { NonDefini, Succes, Echec, Annulation };

  using TResultat::TResultat;
  ORV_METHODES_IRESULTAT(TResultat)

  // The producer sizes the result for its batch (every position NonDefini,
  // without article) and gives the table; setters ignore positions beyond.
  void Dimensionner(int32_t ANombre);
  void SetTable(IXiClientServeur* ATable) { FTable = ATable; }
  IXiClientServeur* Table() const noexcept { return FTable; }

  // An error when some position has no article.
  bool EstErreur() override;
  // A cancellation when nothing succeeded and every position was cancelled.
  bool EstAnnulation() override;

  // Positions that succeeded and whose article exists.
  int32_t NbSucces() override;
  // The positions (not numbers), in increasing order, that failed and whose
  // article does not exist.
  std::vector<uint32_t> GetEchecs() override;
  // Likewise for the cancelled positions.
  std::vector<uint32_t> GetAnnulations() override;
  // Positions that failed, whatever their article.
  int32_t NbEchecs() override;

  bool TraiterException(const std::exception& AException, int32_t AIndice, bool AContinuerSiErreur) override;
  bool TraiterExceptionAvecResultat(const std::exception& AException, int32_t AIndice,
                                    bool AContinuerSiErreur) override;
  bool AjouterResultatElement(const Ref<IResultat>& AResultat, int32_t AIndice, uint32_t ANumero,
                              bool AContinuerSiErreur) override;
  Ref<IResultat> GetResultatFinal(TypeOptionOperationTableau AOption) override;
  void AjouterSucces(int32_t AIndice, uint32_t ANumero) override;
  void AjouterEchec(int32_t AIndice) override { FixerEtat(AIndice, Echec); }
  void AjouterAnnulation(int32_t AIndice) { FixerEtat(AIndice, Annulation); }
  bool GetNumero(int32_t AIndice, uint32_t& ANumero) override;

  std::span<const uint32_t> Numeros() const noexcept { return FNumeros; }
  std::span<const TypeEtatOperation> Etats() const noexcept { return FEtats; }

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  bool PositionValide(int32_t AIndice) const noexcept {
    return AIndice >= 0 && static_cast<size_t>(AIndice) < FEtats.size();
  }
  void FixerEtat(int32_t AIndice, TypeEtatOperation AEtat) {
    if (PositionValide(AIndice)) FEtats[static_cast<size_t>(AIndice)] = AEtat;
  }
  bool ArticleExiste(uint32_t ANumero) const { return FTable && FTable->ArticleExiste(ANumero); }
  // The positions in AEtat whose article does not exist.
  std::vector<uint32_t> PositionsSansArticle(TypeEtatOperation AEtat) const;

  std::vector<uint32_t> FNumeros;
  std::vector<TypeEtatOperation> FEtats;
  IXiClientServeur* FTable = nullptr;  // not counted
};

}  // namespace orv

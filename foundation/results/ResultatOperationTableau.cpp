/*
 * Fills two kinds of batch result element by element and carries them between bases. An exception
 * is first turned into a result, then AjouterElement stores it as a sub-result and calls back into
 * the class, which updates its lists and counter or its per-position state. Both classes share
 * that path, the choice of the final result and the lookup of the table. Before writing, the
 * producer must have given the table, since article numbers leave as Idents; the reader finds its
 * own table by name before it can decode them. The variant with indices must also be sized first,
 * because recording outside its positions does nothing.
 */
#include "foundation/results/ResultatOperationTableau.h"

#include <algorithm>

#include "foundation/results/Chaines_Resultats.h"

namespace orv {

namespace {

// The result an exception carries; nil when it carries none. An exception
// whose result is nil carries none: it must not count as a success.
Ref<IResultat> ResultatPorte(const std::exception& AException) {
  // std::exception is unrelated to the interface, so this cross-cast depends on the object's
  // dynamic type and gives null when that class does not implement it.
  const auto* avec = dynamic_cast<const IExceptionAvecResultat*>(&AException);
  // Reading the result does not change the exception.
  return avec ? const_cast<IExceptionAvecResultat*>(avec)->GetResultat() : nullptr;
}

// Gives a result for any exception: AjouterElement would count a nil as a success, so an exception
// without a result becomes an error holding its message.
Ref<IResultat> ResultatOuErreur(const std::exception& AException) {
  if (Ref<IResultat> resultat = ResultatPorte(AException)) return resultat;
  return Ref<IErreur>(Creer<TErreur>(true, MessageDe(AException)));
}

// The steps shared by both batch results for one element: ASucces records a
// success, AAnnulation then AEchec record a cancellation and a failure (an
// error that is also a cancellation gets both). Stopping at the first error
// raises the result's exception once it is recorded.
template <class Succes, class Annulation, class Echec>
bool AjouterElement(TResultat& ALot, const Ref<IResultat>& AResultat, bool AContinuerSiErreur, Succes ASucces,
                    Annulation AAnnulation, Echec AEchec) {
  if (!AResultat) {
    ASucces();
    return true;
  }
  // A result that is neither an error nor a cancellation is kept too, which is enough for
  // ResultatFinal to return the batch. The identity test keeps the batch from becoming its own
  // child, which would make the tree endless.
  if (Interroger<IInterface>(AResultat).get() != ALot.CommeIInterface()) ALot.TResultat::AjouterResultat(AResultat);
  // Both flags are read before the callbacks run, because recording may change them when the
  // result is the batch itself.
  const bool erreur = AResultat->EstErreur();
  const bool annulation = AResultat->EstAnnulation();
  if (!erreur && !annulation) {
    ASucces();
    return true;
  }
  if (annulation) AAnnulation();
  if (erreur) {
    AEchec();
    // Raised only after recording, so the batch already holds the failure when the caller catches
    // it. A cancellation that is no error does not stop the batch.
    if (!AContinuerSiErreur) AResultat->CreerException()->Relancer();
  }
  return false;
}

// Looks only at the sub-results: a failure noted through AjouterEchec alone adds none, so it does
// not by itself make the batch come back.
Ref<IResultat> ResultatFinal(TResultat& ALot, TypeOptionOperationTableau AOption) {
  if (AOption == OOT_ContinuerSiErreurRetourSucces || ALot.TResultat::NbResultats() > 0)
    return Ref<IResultat>(ALot.CommeIResultat());
  return nullptr;
}

IXiClientServeur& TableAEcrire(IXiClientServeur* ATable) {
  if (!ATable) throw EInvalidOperation(String(RS_ResultatOperationSansTable));
  return *ATable;
}

String NomDonnee(IXiClientServeur& ATable) {
  Ref<IPersistanceXi> persistance = ATable.GetDelegueModifications();
  return persistance ? persistance->GetNom() : String();
}

// The table of the data set that the reader's base holds under the name.
IXiClientServeur* TableLue(const Ref<IContexteSerialisation>& AContexte, StringView ANom) {
  // The pointer returned holds no reference, so the table must be kept alive elsewhere for as long
  // as the result uses it.
  if (!AContexte) throw Exception(String(SGenericItemNotFound));
  Ref<INetXi> donnee = Interroger<INetXi>(ObtenirIInterface(AContexte->GetObjet(ANom)));
  IXiClientServeur* table = donnee ? donnee->GetTableXi() : nullptr;
  if (!table) throw EInvalidCast(String(SInvalidCast));
  return table;
}

void EcrireIdents(IFormatter& AFormateur, IXiClientServeur& ATable, const TypeListe<uint32_t>& ANumeros,
                  bool ATolerant) {
  AFormateur.WriteInteger(ANumeros.Count());
  for (uint32_t numero : ANumeros.Elements())
    AFormateur.WriteCardinal(ATolerant ? ATable.IdentDeNumero(numero) : ATable.IdentDeNumeroOuErreur(numero));
}

// Replaces the list, unlike the sub-results, which reading appends to. A negative count is refused
// before the list is emptied.
void LireIdents(IFormatter& AFormateur, IXiClientServeur& ATable, TypeListe<uint32_t>& ANumeros) {
  const int32_t nombre = AFormateur.ReadInteger();
  if (nombre < 0) throw EArgumentException(String(SArgumentInvalid));
  ANumeros.Vider();
  // Grown one item at a time, so that a count from a peer larger than the
  // stream allocates nothing: the read fails at the first missing Ident.
  for (int32_t i = 0; i < nombre; ++i) ANumeros.Ajouter(ATable.NumeroDIdentOuErreur(AFormateur.ReadCardinal()));
}

}  // namespace

// ---- TResultatOperationTableau

bool TResultatOperationTableau::EstErreur() { return FEchecs.Count() > 0; }

// With no success and cancellations {4, 7}, failures {4} give true, and the result is then an
// error as well; failures {4, 9} give false because 9 was not cancelled. A batch with no
// cancellation recorded gives false.
bool TResultatOperationTableau::EstAnnulation() {
  if (FNbSucces != 0 || FAnnulations.Count() == 0) return false;
  for (uint32_t numero : FEchecs.Elements())
    if (!FAnnulations.Contient(numero)) return false;
  return true;
}

bool TResultatOperationTableau::TraiterException(const std::exception& AException, uint32_t ANumero,
                                                 bool AContinuerSiErreur) {
  // The answer of the call is dropped: a carried result that is neither an error nor a
  // cancellation counts as a success here. With AContinuerSiErreur false, an error leaves by
  // exception instead of returning.
  AjouterResultatElement(ResultatOuErreur(AException), ANumero, AContinuerSiErreur);
  return true;
}

bool TResultatOperationTableau::TraiterExceptionAvecResultat(const std::exception& AException, uint32_t ANumero,
                                                             bool AContinuerSiErreur) {
  Ref<IResultat> resultat = ResultatPorte(AException);
  if (!resultat) return false;
  AjouterResultatElement(resultat, ANumero, AContinuerSiErreur);
  return true;
}

bool TResultatOperationTableau::AjouterResultatElement(const Ref<IResultat>& AResultat, uint32_t ANumero,
                                                       bool AContinuerSiErreur) {
  // An error that is also a cancellation puts its number in both lists, which EstAnnulation relies
  // on. A success only raises the counter.
  return AjouterElement(
      *this, AResultat, AContinuerSiErreur, [&] { ++FNbSucces; }, [&] { FAnnulations.Ajouter(ANumero); },
      [&] { FEchecs.Ajouter(ANumero); });
}

Ref<IResultat> TResultatOperationTableau::GetResultatFinal(TypeOptionOperationTableau AOption) {
  return ResultatFinal(*this, AOption);
}

void TResultatOperationTableau::AjouterSucces(std::span<const uint32_t> ANumeros) {
  FNbSucces += static_cast<int32_t>(ANumeros.size());
}

void TResultatOperationTableau::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultat::Serialiser(AFormateur, AFormat);
  IXiClientServeur& table = TableAEcrire(FTable);
  // The name goes before the Idents because the reader needs its table to turn them back into
  // numbers. Deserialiser must keep this same order.
  AFormateur.WriteString(NomDonnee(table));
  AFormateur.WriteInteger(FNbSucces);
  EcrireIdents(AFormateur, table, FEchecs, FToleranceArticleAbsent);
  EcrireIdents(AFormateur, table, FAnnulations, FToleranceArticleAbsent);
}

void TResultatOperationTableau::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  // Taken before the sub-results are read, so the table is looked up in the context in force on
  // entry.
  const Ref<IContexteSerialisation> contexte = AFormateur.GetContexteSerialisation();
  TResultat::Deserialiser(AFormateur, AFormat);
  FTable = TableLue(contexte, AFormateur.ReadString());
  FNbSucces = AFormateur.ReadInteger();
  LireIdents(AFormateur, *FTable, FEchecs);
  LireIdents(AFormateur, *FTable, FAnnulations);
}

// ---- TResultatOperationTableauAvecIndices

void TResultatOperationTableauAvecIndices::Dimensionner(int32_t ANombre) {
  // A negative size gives an empty batch. Sizing again wipes the numbers and states already
  // recorded, but not the sub-results. The two arrays must keep the same length, since the other
  // methods index both with one position.
  const size_t nombre = static_cast<size_t>(std::max(ANombre, 0));
  FNumeros.assign(nombre, 0);
  FEtats.assign(nombre, NonDefini);
}

// Tests the numbers, not the states: a position still NonDefini, cancelled, or succeeded with
// number 0 makes the batch an error.
bool TResultatOperationTableauAvecIndices::EstErreur() {
  return std::find(FNumeros.begin(), FNumeros.end(), 0u) != FNumeros.end();
}

bool TResultatOperationTableauAvecIndices::EstAnnulation() {
  if (NbSucces() != 0) return false;
  // A succeeded position whose article has since disappeared is not in NbSucces, but its state
  // still makes this comparison fail.
  return std::count(FEtats.begin(), FEtats.end(), Annulation) == static_cast<std::ptrdiff_t>(FEtats.size());
}

int32_t TResultatOperationTableauAvecIndices::NbSucces() {
  int32_t nombre = 0;
  // Existence is asked of the table at each call, so the count can fall after a deletion, and it
  // is 0 while no table is set.
  for (size_t i = 0; i < FEtats.size(); ++i)
    if (FEtats[i] == Succes && ArticleExiste(FNumeros[i])) ++nombre;
  return nombre;
}

// For Echec, states {Echec, Succes, Echec} with numbers {0, 12, 5} give {0} when article 5 exists
// and 0 designates none; NbEchecs still answers 2, as it ignores the articles.
std::vector<uint32_t> TResultatOperationTableauAvecIndices::PositionsSansArticle(TypeEtatOperation AEtat) const {
  std::vector<uint32_t> positions;
  for (size_t i = 0; i < FEtats.size(); ++i)
    if (FEtats[i] == AEtat && !ArticleExiste(FNumeros[i])) positions.push_back(static_cast<uint32_t>(i));
  return positions;
}

std::vector<uint32_t> TResultatOperationTableauAvecIndices::GetEchecs() { return PositionsSansArticle(Echec); }

std::vector<uint32_t> TResultatOperationTableauAvecIndices::GetAnnulations() {
  return PositionsSansArticle(Annulation);
}

int32_t TResultatOperationTableauAvecIndices::NbEchecs() {
  return static_cast<int32_t>(std::count(FEtats.begin(), FEtats.end(), Echec));
}

bool TResultatOperationTableauAvecIndices::TraiterException(const std::exception& AException, int32_t AIndice,
                                                            bool AContinuerSiErreur) {
  // The number 0 matters only if the carried result counts as a success: the position then becomes
  // Succes without an article.
  AjouterResultatElement(ResultatOuErreur(AException), AIndice, 0, AContinuerSiErreur);
  return true;
}

bool TResultatOperationTableauAvecIndices::TraiterExceptionAvecResultat(const std::exception& AException,
                                                                        int32_t AIndice, bool AContinuerSiErreur) {
  Ref<IResultat> resultat = ResultatPorte(AException);
  if (!resultat) return false;
  AjouterResultatElement(resultat, AIndice, 0, AContinuerSiErreur);
  return true;
}

bool TResultatOperationTableauAvecIndices::AjouterResultatElement(const Ref<IResultat>& AResultat, int32_t AIndice,
                                                                  uint32_t ANumero, bool AContinuerSiErreur) {
  // A position holds one state, so for an error that is also a cancellation the failure, recorded
  // last, replaces Annulation.
  return AjouterElement(
      *this, AResultat, AContinuerSiErreur, [&] { AjouterSucces(AIndice, ANumero); },
      [&] { FixerEtat(AIndice, Annulation); }, [&] { FixerEtat(AIndice, Echec); });
}

Ref<IResultat> TResultatOperationTableauAvecIndices::GetResultatFinal(TypeOptionOperationTableau AOption) {
  return ResultatFinal(*this, AOption);
}

// A success replaces any earlier state of the position, while FixerEtat changes the state and
// leaves the number. In a batch of 3, only positions 0 to 2 are accepted.
void TResultatOperationTableauAvecIndices::AjouterSucces(int32_t AIndice, uint32_t ANumero) {
  if (!PositionValide(AIndice)) return;
  FNumeros[static_cast<size_t>(AIndice)] = ANumero;
  FEtats[static_cast<size_t>(AIndice)] = Succes;
}

// On false, ANumero is left untouched. Unlike NbSucces, this does not ask whether the article
// still exists.
bool TResultatOperationTableauAvecIndices::GetNumero(int32_t AIndice, uint32_t& ANumero) {
  if (!PositionValide(AIndice) || FEtats[static_cast<size_t>(AIndice)] != Succes) return false;
  ANumero = FNumeros[static_cast<size_t>(AIndice)];
  return true;
}

void TResultatOperationTableauAvecIndices::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultat::Serialiser(AFormateur, AFormat);
  IXiClientServeur& table = TableAEcrire(FTable);
  AFormateur.WriteString(NomDonnee(table));
  AFormateur.WriteInteger(static_cast<int32_t>(FEtats.size()));
  for (size_t i = 0; i < FEtats.size(); ++i) {
    // The lookup that does not raise is used because positions that failed or were cancelled
    // normally have no article, and each position must be written for the reader to keep the
    // indices.
    AFormateur.WriteCardinal(table.IdentDeNumero(FNumeros[i]));
    AFormateur.WriteInteger(FEtats[i]);
  }
}

void TResultatOperationTableauAvecIndices::Deserialiser(IFormatter& AFormateur,
                                                        TypeClasseFormatSerialisation AFormat) {
  const Ref<IContexteSerialisation> contexte = AFormateur.GetContexteSerialisation();
  TResultat::Deserialiser(AFormateur, AFormat);
  FTable = TableLue(contexte, AFormateur.ReadString());
  const int32_t nombre = AFormateur.ReadInteger();
  // Refused before the arrays are cleared, although the table and the sub-results have already
  // been read.
  if (nombre < 0) throw ERangeError(String(SRangeError));
  FNumeros.clear();
  FEtats.clear();
  // Grown one position at a time: nothing is sized by the count read.
  for (int32_t i = 0; i < nombre; ++i) {
    const uint32_t ident = AFormateur.ReadCardinal();
    const auto etat = static_cast<TypeEtatOperation>(static_cast<uint8_t>(AFormateur.ReadInteger()));
    // An Ident that cannot be resolved raises here, before either array has grown, so numbers and
    // states stay paired.
    FNumeros.push_back(FTable->NumeroDIdentOuErreur(ident));
    FEtats.push_back(etat);
  }
}

}  // namespace orv

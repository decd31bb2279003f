#include "database/base/SerialisateurArticle.h"

#include <limits>

#include "database/base/NetXi.h"
#include "foundation/serialisation/ContexteSerialisation.h"
#include "foundation/serialisation/Formateur.h"

namespace orv {

namespace {

// The name under which the reading side finds the table's unit ("" without table or delegate).
String NomUniteSerialisateurArticle(TXiClientServeur_* ATable) {
  if (ATable == nullptr) return {};
  Ref<IPersistanceXi> delegue = ATable->GetDelegueModifications();
  return delegue ? delegue->GetNom() : String();
}

// The unit named ANom in the formatter's serialisation context; anything but a TNetXi is refused.
TNetXi& NetXiDuContexteSerialisateur(IFormatter& AFormateur, StringView ANom) {
  Ref<IContexteSerialisation> contexte = AFormateur.GetContexteSerialisation();
  if (!contexte) throw Exception(String(SGenericItemNotFound));
  auto* netXi = dynamic_cast<TNetXi*>(contexte->GetObjet(ANom));
  if (netXi == nullptr) throw EInvalidCast(String(SInvalidCast));
  return *netXi;
}

TXiClientServeur_& TableExigeeSerialisateur(TXiClientServeur_* ATable) {
  if (ATable == nullptr) throw EInvalidOperation(String(RS_SerialisateurArticleSansTable));
  return *ATable;
}

void LeverErreurSerialisateurArticle(const Ref<IErreur>& AErreur) {
  Ref<IResultat>(AErreur)->CreerException()->Relancer();
}

}  // namespace

// ---- TSerialisateurArticle

TSerialisateurArticle::TSerialisateurArticle(bool AAutoLiberation, TXiClientServeur_* ATable)
    : TSerialisateurParametre(AAutoLiberation),
      FTable(ATable),
      FSerialisateurTable(ATable != nullptr ? ATable->GetSerialisateurEnregistrement() : nullptr) {}

ISerialisateurParametre& TSerialisateurArticle::SerialisateurTable() {
  if (!FSerialisateurTable) throw EInvalidOperation(String(RS_SerialisateurArticleSansTable));
  return *FSerialisateurTable;
}

TNetXi& TSerialisateurArticle::Unite(IFormatter& AFormateur) {
  if (FNetXi == nullptr) FNetXi = &NetXiDuContexteSerialisateur(AFormateur, NomUniteSerialisateurArticle(FTable));
  return *FNetXi;
}

TConteneurParametre* TSerialisateurArticle::CreerConteneur(StringView ANom) {
  return SerialisateurTable().CreerConteneur(ANom);
}

void TSerialisateurArticle::LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) {
  SerialisateurTable().LibererConteneur(AConteneur, ALiberer);
}

void TSerialisateurArticle::CopierValeur(const void* ASource, void* ADestination, bool ALiberer) {
  SerialisateurTable().CopierValeur(ASource, ADestination, ALiberer);
}

void TSerialisateurArticle::FinaliserValeur(void* AAdresse, bool ALiberer) {
  SerialisateurTable().FinaliserValeur(AAdresse, ALiberer);
}

void TSerialisateurArticle::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                         TypeClasseFormatSerialisation AFormat, bool) {
  TNetXi& unite = Unite(AFormateur);
  Ref<IErreur> erreur;
  unite.ConvertirVersStocke(erreur, AConteneur.AdresseValeur(), false, 0);
  if (erreur) LeverErreurSerialisateurArticle(erreur);
  unite.EcrireArticleStocke(AFormateur, AFormat);
}

void TSerialisateurArticle::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                       TypeClasseFormatSerialisation AFormat, bool) {
  TNetXi& unite = Unite(AFormateur);
  unite.LireArticleStocke(AFormateur, AFormat);
  Ref<IErreur> erreur;
  unite.ConvertirVersArticle(erreur, AConteneur.AdresseValeur(), false);
  if (erreur) LeverErreurSerialisateurArticle(erreur);
}

int32_t TSerialisateurArticle::Taille() { return FSerialisateurTable ? FSerialisateurTable->Taille() : 0; }

int32_t TSerialisateurArticle::Alignement() {
  return FSerialisateurTable ? FSerialisateurTable->Alignement() : TSerialisateurParametre::Alignement();
}

bool TSerialisateurArticle::EstGere() { return FSerialisateurTable && FSerialisateurTable->EstGere(); }

int32_t TSerialisateurArticle::NombreEmplacements() {
  return FSerialisateurTable ? FSerialisateurTable->NombreEmplacements()
                             : TSerialisateurParametre::NombreEmplacements();
}

const TypeFormeMemoire* TSerialisateurArticle::FormeMemoire() {
  return FSerialisateurTable ? FSerialisateurTable->FormeMemoire() : nullptr;
}

void TSerialisateurArticle::PositionnerConteneur(TConteneurParametre& AConteneur, void* AAdresse) {
  SerialisateurTable().PositionnerConteneur(AConteneur, AAdresse);
}

void TSerialisateurArticle::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Serialiser(AFormateur, AFormat);
  AFormateur.WriteString(NomUniteSerialisateurArticle(FTable));
}

void TSerialisateurArticle::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Deserialiser(AFormateur, AFormat);
  TNetXi& unite = NetXiDuContexteSerialisateur(AFormateur, AFormateur.ReadString());
  FNetXi = &unite;
  FTable = unite.Table();
  FSerialisateurTable = FTable != nullptr ? FTable->GetSerialisateurEnregistrement() : nullptr;
}

void TSerialisateurArticle::EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::EcrireDescription(AFormateur, AFormat);
  ElementTrace(AFormateur, u"NomNetTable", [&] { AFormateur.WriteString(NomUniteSerialisateurArticle(FTable)); });
}

// ---- TSerialisateurNumeroArticle

TSerialisateurNumeroArticle::TSerialisateurNumeroArticle(bool AAutoLiberation, TXiClientServeur_* ATable)
    : TSerialisateurParametreRaw(AAutoLiberation, sizeof(uint32_t)), FTable(ATable) {}

void TSerialisateurNumeroArticle::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                               TypeClasseFormatSerialisation, bool) {
  const uint32_t numero = *static_cast<const uint32_t*>(AConteneur.AdresseValeur());
  const uint32_t ident = numero == 0 ? 0 : TableExigeeSerialisateur(FTable).IdentDeNumeroOuErreur(numero);
  AFormateur.WriteLongInt(static_cast<int32_t>(ident));
}

void TSerialisateurNumeroArticle::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                             TypeClasseFormatSerialisation, bool) {
  const auto ident = static_cast<uint32_t>(AFormateur.ReadLongInt());
  *static_cast<uint32_t*>(AConteneur.AdresseValeur()) =
      ident == 0 ? 0 : TableExigeeSerialisateur(FTable).NumeroDIdentOuErreur(ident);
}

void TSerialisateurNumeroArticle::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::Serialiser(AFormateur, AFormat);
  AFormateur.WriteString(NomUniteSerialisateurArticle(FTable));
}

void TSerialisateurNumeroArticle::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::Deserialiser(AFormateur, AFormat);
  FTable = NetXiDuContexteSerialisateur(AFormateur, AFormateur.ReadString()).Table();
}

void TSerialisateurNumeroArticle::EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::EcrireDescription(AFormateur, AFormat);
  ElementTrace(AFormateur, u"NomTable", [&] { AFormateur.WriteString(NomUniteSerialisateurArticle(FTable)); });
}

// ---- TSerialisateurNumeroEtGenreArticle

TSerialisateurNumeroEtGenreArticle::TSerialisateurNumeroEtGenreArticle(bool AAutoLiberation,
                                                                       std::vector<TXiClientServeur_*> ATables)
    : TSerialisateurParametreRaw(AAutoLiberation, sizeof(uint32_t)), FTables(std::move(ATables)) {}

TXiClientServeur_* TSerialisateurNumeroEtGenreArticle::TableDuGenre(uint8_t AGenre) const {
  return AGenre < FTables.size() ? FTables[AGenre] : nullptr;
}

void TSerialisateurNumeroEtGenreArticle::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                      TypeClasseFormatSerialisation, bool) {
  if (AConteneur.NombreConteneursCouples() == 0 || AConteneur.ConteneursCouples(0) == nullptr)
    throw EInvalidOperation(String(RS_ParametreGenreNonCouple));
  const uint8_t genre = *static_cast<const uint8_t*>(AConteneur.ConteneursCouples(0)->AdresseValeur());
  const uint32_t numero = *static_cast<const uint32_t*>(AConteneur.AdresseValeur());
  TXiClientServeur_* table = TableDuGenre(genre);
  AFormateur.WriteByte(genre);
  AFormateur.WriteLongInt(
      static_cast<int32_t>(table != nullptr && numero != 0 ? table->IdentDeNumeroOuErreur(numero) : numero));
}

void TSerialisateurNumeroEtGenreArticle::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                    TypeClasseFormatSerialisation, bool) {
  TXiClientServeur_* table = TableDuGenre(AFormateur.ReadByte());
  const auto valeur = static_cast<uint32_t>(AFormateur.ReadLongInt());
  *static_cast<uint32_t*>(AConteneur.AdresseValeur()) =
      table != nullptr && valeur != 0 ? table->NumeroDIdentOuErreur(valeur) : valeur;
}

void TSerialisateurNumeroEtGenreArticle::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::Serialiser(AFormateur, AFormat);
  AFormateur.WriteCardinal(static_cast<uint32_t>(FTables.size()));
  for (TXiClientServeur_* table : FTables) AFormateur.WriteString(NomUniteSerialisateurArticle(table));
}

void TSerialisateurNumeroEtGenreArticle::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::Deserialiser(AFormateur, AFormat);
  const uint32_t nombre = AFormateur.ReadCardinal();
  // A genre is a byte: more tables than genres is not a description of this serialiser.
  if (nombre > std::numeric_limits<uint8_t>::max() + 1u) throw EReadError(String(SRangeError));
  std::vector<TXiClientServeur_*> tables;
  for (uint32_t i = 0; i < nombre; ++i) {
    const String nom = AFormateur.ReadString();
    tables.push_back(nom.empty() ? nullptr : NetXiDuContexteSerialisateur(AFormateur, nom).Table());
  }
  FTables = std::move(tables);
}

void TSerialisateurNumeroEtGenreArticle::EcrireDescription(IFormatter& AFormateur,
                                                           TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::EcrireDescription(AFormateur, AFormat);
  ElementTrace(AFormateur, u"Tables", [&] {
    for (TXiClientServeur_* table : FTables)
      ElementTrace(AFormateur, u"Table",
                   [&] { AFormateur.WriteString(table != nullptr ? NomUniteSerialisateurArticle(table) : u"NIL"); });
  });
}

}  // namespace orv

// The parameter serialiser of records (SerialisateurParametre.h): a record
// travels field by field, each field through its own description.
#pragma once

#include "foundation/serialisation/SerialisateurParametre.h"

namespace orv {

// A record, field by field. The field descriptions carry the original
// layout's offsets (CalculerDisposition); the C++ offsets are given with the
// memory form.
class TSerialisateurParametreRecord : public TSerialisateurParametre,
                                      public ISerialisateurAvecSousParametres,
                                      public IFSSerialisationGeneriqueV1 {
  ORV_CLASSE(TSerialisateurParametreRecord, TSerialisateurParametre, ISerialisateurAvecSousParametres,
             IFSSerialisationGeneriqueV1)
public:
  explicit TSerialisateurParametreRecord(bool AAutoLiberation = true);

  // Appends ANombre empty field descriptions; returns the position of the first.
  int32_t AjouterChamps(int32_t ANombre) { return FInfoChamps.CreerInfoParametres(ANombre); }
  TInfoParametreServiceInvocable* Champ(int32_t AIndice) const { return FInfoChamps[AIndice]; }
  int32_t NombreChamps() const { return FInfoChamps.Nombre(); }
  bool Compacte = false;
  // Offsets, Taille and Alignement from the fields: packed (running sum,
  // Alignement 1) or aligned (each field at a multiple of its alignment,
  // Taille a multiple of the largest).
  void CalculerDisposition();
  // The C++ record: its memory form and each field's C++ offset, in field order.
  void DefinirDispositionMemoire(const TypeFormeMemoire& AForme, std::vector<int32_t> AOffsetsMemoire);

  TConteneurParametre* CreerConteneur(StringView ANom) override;
  void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) override;
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) override;
  void FinaliserValeur(void* AAdresse, bool ALiberer) override;
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  void PositionnerConteneur(TConteneurParametre& AConteneur, void* AAdresse) override;
  int32_t Taille() override { return FTaille; }
  int32_t Alignement() override { return FAlignement; }
  bool EstGere() override;
  bool MemeEncodage(TSerialisateurParametre& AAutre) override;
  std::vector<TInfoParametreServiceInvocable*> GetInfoSousParametres() override { return FInfoChamps.Copie(); }

  // Compacte, then the fields in the complete form.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Taille, then the fields in the sub-parameter form; reading lays the
  // fields out aligned.
  void SerialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  TypeListeInfoParametresServiceInvocable FInfoChamps;
  std::vector<int32_t> FOffsetsMemoire;
  int32_t FTaille = 0;
  int32_t FAlignement = 1;
};

}  // namespace orv

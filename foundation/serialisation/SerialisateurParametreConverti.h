// The parameter serialiser of a type whose values travel as another type's
// (TTransmissionType, TypeInfo.h): the wire type's serialiser behind the
// type's own memory form. Writing converts the value to a wire value and
// writes that; reading reads a wire value and converts it back. Descriptions
// carry the wire type's serialiser, so a peer sees (and is checked against)
// nothing but the wire type; this class never travels and is not registered.
#pragma once

#include "foundation/serialisation/SerialisateurParametre.h"

namespace orv {

// Built auto-free: Creer<TSerialisateurParametreConverti>(type, wire serialiser).
class TSerialisateurParametreConverti : public TSerialisateurParametre {
  ORV_CLASSE(TSerialisateurParametreConverti, TSerialisateurParametre)
public:
  // AType has a Transmission; ATransmis is the serialiser of its wire type,
  // with its memory form.
  TSerialisateurParametreConverti(PTypeInfo AType, Ref<ISerialisateurParametre> ATransmis);

  // The container holds one value of the type and, as its sub-container 0,
  // one wire value.
  TConteneurParametre* CreerConteneur(StringView ANom) override;
  void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) override;
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) override;
  // Gives the value back its empty state.
  void FinaliserValeur(void* AAdresse, bool ALiberer) override;
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;

  // The description's numbers and comparisons are the wire type's.
  int32_t Taille() override { return FTransmis->Taille(); }
  int32_t Alignement() override { return FTransmis->Alignement(); }
  bool EstGere() override { return FTransmis->EstGere(); }
  bool EstFlottant() override { return FTransmis->EstFlottant(); }
  int32_t NombreEmplacements() override { return FTransmis->NombreEmplacements(); }
  bool MemeEncodage(TSerialisateurParametre& AAutre) override;
  void EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  ISerialisateurParametre* SerialisateurTransmis() override { return FTransmis.get(); }

private:
  const TTransmissionType& FTransmission;
  Ref<ISerialisateurParametre> FTransmis;
};

}  // namespace orv

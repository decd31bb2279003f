// The parameter serialisers of arrays (SerialisateurParametre.h): fixed-size,
// dynamic and open arrays, whose elements travel one by one through the
// element's description.
#pragma once

#include "foundation/serialisation/SerialisateurParametre.h"

namespace orv {

// Base of the arrays: the element description "Elements" and the position
// description "Elements.@Indice" (a Raw value of 4 bytes), whose containers
// are the sub-containers 0 and 1 of an array's container. Elements are
// written and read one by one through the element container, after one
// capacity request for the whole array.
class TSerialisateurParametreTableau : public TSerialisateurParametre,
                                       public ISerialisateurAvecSousParametres,
                                       public IFSSerialisationGeneriqueV1 {
  ORV_CLASSE(TSerialisateurParametreTableau, TSerialisateurParametre, ISerialisateurAvecSousParametres,
             IFSSerialisationGeneriqueV1)
public:
  explicit TSerialisateurParametreTableau(bool AAutoLiberation);

  TInfoParametreServiceInvocable* Elements() const { return FSousParametres[0]; }
  TInfoParametreServiceInvocable* Indices() const { return FSousParametres[1]; }
  // With the compatibility test of SetSerialisateur.
  void SetSerialisateurElements(const Ref<ISerialisateurParametre>& AValeur) { Elements()->SetSerialisateur(AValeur); }

  int32_t Alignement() override { return 8; }
  void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) override;
  bool MemeEncodage(TSerialisateurParametre& AAutre) override;
  std::vector<TInfoParametreServiceInvocable*> GetInfoSousParametres() override { return FSousParametres.Copie(); }

  // The element description in the same form.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // The element description in the sub-parameter form.
  void SerialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

protected:
  // A container with storage for the array value, and its element and
  // position containers.
  TConteneurParametre* CreerConteneurTableau(StringView ANom);
  // Releases the position container, then the element container.
  void LibererSousConteneurs(TConteneurParametre& AConteneur);
  // The ANombre elements lying from AElements, ElementsMemoire() bytes apart.
  void EcrireElements(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                      bool AEnPlace, uint8_t* AElements, int64_t ANombre);
  void LireElements(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace, uint8_t* AElements, int64_t ANombre);
  // Each element's release (ALiberer through its description).
  void FinaliserElements(uint8_t* AElements, int64_t ANombre, bool ALiberer);
  // The element's memory form, or RS_SansFormeMemoire_S.
  const TypeFormeMemoire& ElementsMemoire();
  // A count announced by a peer: negative, or taking more than four times the
  // stream's size, fails with "Erreur de lecture du flux".
  void VerifierTailleALire(IFormatter& AFormateur, int64_t ANombre);

private:
  TypeListeInfoParametresServiceInvocable FSousParametres;
};

class TSerialisateurParametreTableauTailleFixe : public TSerialisateurParametreTableau {
  ORV_CLASSE(TSerialisateurParametreTableauTailleFixe, TSerialisateurParametreTableau)
public:
  explicit TSerialisateurParametreTableauTailleFixe(bool AAutoLiberation = true, int32_t ANombreElements = 0);

  int32_t NombreElements() const { return FNombreElements; }
  // The C++ array's memory form.
  void DefinirDispositionMemoire(const TypeFormeMemoire& AForme) { DefinirFormeMemoire(AForme); }

  TConteneurParametre* CreerConteneur(StringView ANom) override { return CreerConteneurTableau(ANom); }
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) override;
  void FinaliserValeur(void* AAdresse, bool ALiberer) override;
  // The elements, no count.
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  int32_t Taille() override;
  int32_t Alignement() override { return Elements()->Alignement(); }
  bool MemeEncodage(TSerialisateurParametre& AAutre) override;

  // As the base, then NombreElements.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // The generic form carries no count: reading it is refused
  // (RS_TableauTailleFixeGenerique) rather than giving an empty array.
  void DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  int32_t FNombreElements;
};

// A dynamic array (std::vector of the element's C++ type).
class TSerialisateurParametreTableauDynamique : public TSerialisateurParametreTableau {
  ORV_CLASSE(TSerialisateurParametreTableauDynamique, TSerialisateurParametreTableau)
public:
  explicit TSerialisateurParametreTableauDynamique(bool AAutoLiberation = true);

  // The std::vector's memory form and operations.
  void DefinirDispositionMemoire(const TypeFormeMemoire& AForme, const TOperationsTableauDynamique* AOperations);

  TConteneurParametre* CreerConteneur(StringView ANom) override { return CreerConteneurTableau(ANom); }
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) override;
  void FinaliserValeur(void* AAdresse, bool ALiberer) override;
  // The count (Cardinal), then the elements. Reading first empties the value.
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  int32_t Taille() override { return 8; }
  bool EstGere() override { return true; }

  // The number of elements of the value at AAdresse.
  int64_t Longueur(const void* AAdresse);

private:
  const TOperationsTableauDynamique* FOperations = nullptr;
};

// An open array: a TypeTableauOuvert over elements that the caller owns, or
// that the container owns once read.
class TSerialisateurParametreTableauOuvert : public TSerialisateurParametreTableau {
  ORV_CLASSE(TSerialisateurParametreTableauOuvert, TSerialisateurParametreTableau)
public:
  explicit TSerialisateurParametreTableauOuvert(bool AAutoLiberation = true);

  TConteneurParametre* CreerConteneur(StringView ANom) override { return CreerConteneurTableau(ANom); }
  // Copies the TypeTableauOuvert, not the elements.
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) override;
  // With ALiberer, releases each element; the storage stays.
  void FinaliserValeur(void* AAdresse, bool ALiberer) override;
  // TailleMoinsUn (Cardinal), then the elements.
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  int32_t Taille() override { return 16; }
  int32_t NombreEmplacements() override { return 2; }
};

}  // namespace orv

// The parameter serialisers of single values (SerialisateurParametre.h): a
// string, an interface reference, an object reference, plain bytes and
// floating-point values.
#pragma once

#include "foundation/serialisation/SerialisateurParametre.h"

namespace orv {

class TSerialisateurParametreString : public TSerialisateurParametre {
  ORV_CLASSE(TSerialisateurParametreString, TSerialisateurParametre)
public:
  explicit TSerialisateurParametreString(bool AAutoLiberation = true);

  TConteneurParametre* CreerConteneur(StringView ANom) override { return CreerConteneurSimple(ANom).release(); }
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) override;
  void FinaliserValeur(void* AAdresse, bool ALiberer) override;
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  int32_t Taille() override { return 8; }
  bool EstGere() override { return true; }

  static const String& ValeurDuConteneur(const TConteneurParametre& AConteneur);
  static void FixerValeurDuConteneur(TConteneurParametre& AConteneur, String AValeur);
};

// An interface reference, converted to the interface of Guid on reading.
class TSerialisateurParametreInterface : public TSerialisateurParametre, public ISerialisateurParametreInterface {
  ORV_CLASSE(TSerialisateurParametreInterface, TSerialisateurParametre, ISerialisateurParametreInterface)
public:
  explicit TSerialisateurParametreInterface(bool AAutoLiberation = true, const Guid& AGuid = Guid{});

  TConteneurParametre* CreerConteneur(StringView ANom) override { return CreerConteneurSimple(ANom).release(); }
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) override;
  void FinaliserValeur(void* AAdresse, bool ALiberer) override;
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  int32_t Taille() override { return 8; }
  bool EstGere() override { return true; }
  // Also the same GUID.
  bool EstCompatibleAvec(ISerialisateurParametre* AAutre) override;
  bool MemeEncodage(TSerialisateurParametre& AAutre) override;
  Guid GetGuid() override { return FGuid; }

  // The reference held (counted), nil when none.
  static Ref<IInterface> ValeurDuConteneur(const TConteneurParametre& AConteneur);
  // Stores AValeur converted to the interface of Guid (nil when AValeur is
  // nil or does not provide it).
  void FixerValeurDuConteneur(TConteneurParametre& AConteneur, IInterface* AValeur);

  // Guid.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  Guid FGuid;
};

// An object reference. Objects read belong to whoever receives them.
class TSerialisateurParametreObject : public TSerialisateurParametre {
  ORV_CLASSE(TSerialisateurParametreObject, TSerialisateurParametre)
public:
  // AClasseAttendue: the class objects read must be of (checked before they
  // are created); not part of the settings that travel.
  explicit TSerialisateurParametreObject(bool AAutoLiberation = true, const ClassInfo* AClasseAttendue = nullptr);

  TConteneurParametre* CreerConteneur(StringView ANom) override { return CreerConteneurSimple(ANom).release(); }
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) override;
  void FinaliserValeur(void* AAdresse, bool ALiberer) override;
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  int32_t Taille() override { return 8; }

  static TObject* ValeurDuConteneur(const TConteneurParametre& AConteneur);
  static void FixerValeurDuConteneur(TConteneurParametre& AConteneur, TObject* AValeur);

private:
  const ClassInfo* FClasseAttendue;
};

// Plain bytes: TailleUtile of them travel; the value takes Taille bytes (the
// smallest power of two not below TailleUtile, or TailleUtile from 8 on).
class TSerialisateurParametreRaw : public TSerialisateurParametre, public IFSSerialisationGeneriqueV1 {
  ORV_CLASSE(TSerialisateurParametreRaw, TSerialisateurParametre, IFSSerialisationGeneriqueV1)
public:
  // AAlignement -1: equal to ATailleUtile. ATailleMemoire: the size of the
  // C++ value (0: Taille).
  explicit TSerialisateurParametreRaw(bool AAutoLiberation = true, int32_t ATailleUtile = 0,
                                      int32_t AAlignement = -1, int32_t ATailleMemoire = 0);

  TConteneurParametre* CreerConteneur(StringView ANom) override { return CreerConteneurSimple(ANom).release(); }
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) override;
  void FinaliserValeur(void* AAdresse, bool ALiberer) override;
  // TailleUtile bytes as they lie; reading zeroes the rest of the value.
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  int32_t Taille() override { return FTaille; }
  int32_t Alignement() override { return FAlignement; }
  bool MemeEncodage(TSerialisateurParametre& AAutre) override;
  int32_t TailleUtile() const { return FTailleUtile; }
  // The value is a C++ bool, which holds 0 or 1 only: a byte read that is neither reads as 1
  // (true, as any non-zero Boolean is).
  void MarquerBooleen() { FBooleen = true; }
  // Reading a value is one ReadBuffer of its bytes into the value, with nothing else to do.
  bool LectureTelleQuelle() { return !FBooleen && FTailleUtile == Forme().Taille; }

  // TailleUtile, Alignement.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // TailleUtile only; reading sets Taille and Alignement to the stored size.
  void SerialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  void Definir(int32_t ATailleUtile, int32_t AAlignement, int32_t ATailleMemoire);

  int32_t FTailleUtile = 0;
  int32_t FAlignement = 0;
  int32_t FTaille = 0;
  bool FBooleen = false;
};

// A floating-point value (4 or 8 bytes), which travels in the SSE registers.
class TSerialisateurParametreFlottant : public TSerialisateurParametreRaw {
  ORV_CLASSE(TSerialisateurParametreFlottant, TSerialisateurParametreRaw)
public:
  using TSerialisateurParametreRaw::TSerialisateurParametreRaw;
  bool EstFlottant() override { return true; }
};

}  // namespace orv

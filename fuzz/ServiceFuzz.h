// The service whose requests and responses the fuzzer reads: one declared
// interface using every kind of parameter the descriptions know (texts,
// integers, floating values, Booleans, enumerations and sets, GUIDs, records,
// fixed, dynamic and open arrays, interfaced values and objects, values that
// travel as another type), with an
// implementation that the corpus generator calls through the calling side.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "foundation/serialisation/InterfaceInvocable.h"
#include "foundation/serialisation/ObjetSerialisable.h"

namespace orv::fuzz {

struct TypeLigneFuzz {
  String Nom;
  int32_t Quantite;
  double Prix;
  bool Actif;
};
ORV_ENREGISTREMENT(TypeLigneFuzz, Nom, Quantite, Prix, Actif);

ORV_ENUMERATION(TypeCouleurFuzz, uint8_t, cfRouge, cfVert, cfBleu);
using TypeCouleursFuzz = KbSet<TypeCouleurFuzz, cfRouge, cfBleu>;
using TypeQuadrupletFuzz = std::array<int16_t, 4>;
using TypeTextesFuzz = std::vector<String>;
using TypeLignesFuzz = std::vector<TypeLigneFuzz>;

// A byte array held shared and never changed, travelling as its bytes.
class TOctetsPartagesFuzz {
public:
  TOctetsPartagesFuzz() = default;
  explicit TOctetsPartagesFuzz(TBytes AOctets) : FOctets(std::make_shared<const TBytes>(std::move(AOctets))) {}
  const TBytes& Octets() const;

private:
  std::shared_ptr<const TBytes> FOctets;
};
TBytes OctetsFuzz(const TOctetsPartagesFuzz& AValeur);
TOctetsPartagesFuzz OctetsPartagesFuzz(const TBytes& AOctets);
[[maybe_unused]] inline PTypeInfo InfoTypeDe(TOctetsPartagesFuzz*) {
  static const TTypeInfo info{
      .Kind = tkRecord,
      .Nom = u"TOctetsPartagesFuzz",
      .Taille = static_cast<int32_t>(sizeof(TOctetsPartagesFuzz)),
      .Operations = detail::OperationsValeur<TOctetsPartagesFuzz>(),
      .Transmission = TransmissionComme<TOctetsPartagesFuzz, TBytes, &OctetsFuzz, &OctetsPartagesFuzz>()};
  return &info;
}

struct TypeSecretFuzz {
  TOctetsPartagesFuzz Valeur;
  int32_t Mode;
};
ORV_ENREGISTREMENT(TypeSecretFuzz, Valeur, Mode);

class IValeurFuzz : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3B8E1C57-02D4-4A9F-B6E1-7C5D2A90F384}");
  virtual String Texte() = 0;
};

// An interfaced value, also passed as a plain object.
class TValeurFuzz : public TObjetSerialisable, public IValeurFuzz {
  ORV_CLASSE(TValeurFuzz, TObjetSerialisable, IValeurFuzz)
public:
  explicit TValeurFuzz(bool AAutoLiberation, String ATexte = {})
      : TObjetSerialisable(AAutoLiberation), FTexte(std::move(ATexte)) {}
  String Texte() override { return FTexte; }
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  String FTexte;
};

ORV_INTERFACE_INVOCABLE(IServiceFuzz, IInterface, "{C62A9F03-5E71-4D8B-A3C4-19F0E6B2D758}",
                        (int32_t, Compter, (const, String, S), (var, int32_t, N)),
                        (String, Saluer, (valeur, String, ANom), (out, Ref<IValeurFuzz>, AValeur)),
                        (void, Echanger, (const, TypeLignesFuzz, AEntree), (out, TypeLignesFuzz, ASortie)),
                        (bool, Verifier, (const_ouvert, int32_t, ANombres), (valeur, TypeCouleursFuzz, ACouleurs),
                         (const, Guid, AGuid), (var, TypeLigneFuzz, ALigne), (const, Ref<IValeurFuzz>, AValeur)),
                        (double, Moyenne, (valeur, double, A), (valeur, float, B), (valeur, TValeurFuzz*, AObjet)),
                        (int64_t, Grouper, (const, TypeQuadrupletFuzz, AQuadruplet), (var, TypeTextesFuzz, ATextes),
                         (valeur, TypeCouleurFuzz, ACouleur), (valeur, bool, AActif)),
                        (TypeSecretFuzz, Garder, (const, TypeSecretFuzz, ASecret),
                         (var, TOctetsPartagesFuzz, AValeur)));

// Declares the value's class and the interface (from Initialiser).
void DeclarerServiceFuzz();

// The implementation the corpus generator calls.
class TServiceFuzz : public TObjetInterfacable, public IServiceFuzz {
  ORV_CLASSE(TServiceFuzz, TObjetInterfacable, IServiceFuzz)
public:
  explicit TServiceFuzz(bool AAutoLiberation = true) : TObjetInterfacable(AAutoLiberation) {}

  int32_t Compter(const String& AS, int32_t& AN) override;
  String Saluer(String ANom, Ref<IValeurFuzz>& AValeur) override;
  void Echanger(const TypeLignesFuzz& AEntree, TypeLignesFuzz& ASortie) override;
  bool Verifier(std::span<const int32_t> ANombres, TypeCouleursFuzz ACouleurs, const Guid& AGuid,
                TypeLigneFuzz& ALigne, const Ref<IValeurFuzz>& AValeur) override;
  double Moyenne(double AA, float AB, TValeurFuzz* AObjet) override;
  int64_t Grouper(const TypeQuadrupletFuzz& AQuadruplet, TypeTextesFuzz& ATextes, TypeCouleurFuzz ACouleur,
                  bool AActif) override;
  TypeSecretFuzz Garder(const TypeSecretFuzz& ASecret, TOctetsPartagesFuzz& AValeur) override;
};

}  // namespace orv::fuzz

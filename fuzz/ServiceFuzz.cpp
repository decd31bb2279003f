/*
 * Implements the fuzzed service with small results computed from the arguments alone, so the same
 * call gives the same answer. Between them the methods fill return values, out parameters and var
 * parameters. DeclarerServiceFuzz registers the value class and the interface, while the two byte
 * conversions carry the shared array as plain bytes.
 */
#include "fuzz/ServiceFuzz.h"

namespace orv::fuzz {

void TValeurFuzz::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.WriteString(FTexte);
}

// Reads in the order Serialiser writes, base part first and then the text; changing one side alone
// would misread the stream.
void TValeurFuzz::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  FTexte = AFormateur.ReadString();
}

void DeclarerServiceFuzz() {
  DeclarerClasseSerialisable<TValeurFuzz>();
  DeclarerInterfaceInvocable<IServiceFuzz>();
}

int32_t TServiceFuzz::Compter(const String& AS, int32_t& AN) {
  // A peer's value: the negation wraps for the smallest one rather than overflowing.
  AN = static_cast<int32_t>(0u - static_cast<uint32_t>(AN));
  return static_cast<int32_t>(AS.size());
}

String TServiceFuzz::Saluer(String ANom, Ref<IValeurFuzz>& AValeur) {
  AValeur = Creer<TValeurFuzz>(true, u"valeur de " + ANom);
  return u"Bonjour " + ANom;
}

// Gives the lines back in reverse order. The two vectors must be distinct, because assign may not
// read from the vector it fills.
void TServiceFuzz::Echanger(const TypeLignesFuzz& AEntree, TypeLignesFuzz& ASortie) {
  ASortie.assign(AEntree.rbegin(), AEntree.rend());
}

bool TServiceFuzz::Verifier(std::span<const int32_t> ANombres, TypeCouleursFuzz ACouleurs, const Guid&,
                            TypeLigneFuzz& ALigne, const Ref<IValeurFuzz>& AValeur) {
  ALigne.Quantite = static_cast<int32_t>(ANombres.size());
  ALigne.Nom += AValeur ? AValeur->Texte() : String(u"nil");
  return ACouleurs.Contient(cfVert);
}

// The sum is halved only when an object is passed: 3 and 5 give 4 with one, 8 with nil.
double TServiceFuzz::Moyenne(double AA, float AB, TValeurFuzz* AObjet) {
  return (AA + static_cast<double>(AB)) / (AObjet ? 2 : 1);
}

int64_t TServiceFuzz::Grouper(const TypeQuadrupletFuzz& AQuadruplet, TypeTextesFuzz& ATextes, TypeCouleurFuzz ACouleur,
                              bool AActif) {
  ATextes.push_back(AActif ? u"actif" : u"inactif");
  return int64_t{AQuadruplet[0]} * 1000 + static_cast<int64_t>(ACouleur);
}

// A default-constructed value holds no array; the static empty one lets the returned reference
// stay valid.
const TBytes& TOctetsPartagesFuzz::Octets() const {
  static const TBytes vide;
  return FOctets ? *FOctets : vide;
}

TBytes OctetsFuzz(const TOctetsPartagesFuzz& AValeur) { return AValeur.Octets(); }

TOctetsPartagesFuzz OctetsPartagesFuzz(const TBytes& AOctets) { return TOctetsPartagesFuzz(AOctets); }

TypeSecretFuzz TServiceFuzz::Garder(const TypeSecretFuzz& ASecret, TOctetsPartagesFuzz& AValeur) {
  // Works on a copy since the shared array is const: {1, 2} with a secret of {3} makes a new {1,
  // 2, 3}, and other holders keep the old bytes.
  TBytes octets = AValeur.Octets();
  octets.insert(octets.end(), ASecret.Valeur.Octets().begin(), ASecret.Valeur.Octets().end());
  AValeur = TOctetsPartagesFuzz(std::move(octets));
  // The mode comes from the fuzzer's input: the next one wraps around rather than overflowing.
  return {ASecret.Valeur, static_cast<int32_t>(static_cast<uint32_t>(ASecret.Mode) + 1u)};
}

}  // namespace orv::fuzz

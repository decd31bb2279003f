// Test helpers of the invocable services: a declared test interface using
// every kind of parameter, its implementation, and a loopback standing for
// the communication layer: the calling side's concentrator writes the
// request into bytes, the serving side reads them into a frame of its own,
// calls the implementation and answers with the response bytes (or a
// serialised exception), which the calling side reads back.
#pragma once

#include <vector>

#include "foundation/serialisation/AppelServiceInvocable.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/ExceptionSerialisable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/serialisation/InterfaceInvocable.h"

namespace orv::essai {

struct TypeLigneEssai {
  String Nom;
  int32_t Quantite;
  double Prix;
};
ORV_ENREGISTREMENT(TypeLigneEssai, Nom, Quantite, Prix);

ORV_ENUMERATION(TypeCouleurEssai, uint8_t, ceRouge, ceVert, ceBleu);
using TypeCouleursEssai = KbSet<TypeCouleurEssai, ceRouge, ceBleu>;

// A value that travels as an interfaced object.
class IValeurEssai : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5E0B27C4-93A1-4C6D-8F02-1B7E4D9A3C58}");
  virtual String Texte() = 0;
  virtual void SetTexte(String ATexte) = 0;
};

class TValeurEssai : public TObjetSerialisable, public IValeurEssai {
  ORV_CLASSE(TValeurEssai, TObjetSerialisable, IValeurEssai)
public:
  explicit TValeurEssai(bool AAutoLiberation, String ATexte = {})
      : TObjetSerialisable(AAutoLiberation), FTexte(std::move(ATexte)) {}
  String Texte() override { return FTexte; }
  void SetTexte(String ATexte) override { FTexte = std::move(ATexte); }
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    TObjetSerialisable::Serialiser(AFormateur, AFormat);
    AFormateur.WriteString(FTexte);
  }
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    TObjetSerialisable::Deserialiser(AFormateur, AFormat);
    FTexte = AFormateur.ReadString();
  }

private:
  String FTexte;
};

ORV_INTERFACE_INVOCABLE(IServiceEssai, IInterface, "{7C3F1A92-5D4E-4B86-A0C1-E29F8B6D4A17}",
  (int32_t, Compter, (const, String, S), (var, int32_t, N)),
  (String, Saluer, (valeur, String, ANom), (out, Ref<IValeurEssai>, AValeur)),
  (void, Echanger, (const, std::vector<TypeLigneEssai>, AEntree), (out, std::vector<TypeLigneEssai>, ASortie)),
  (bool, Verifier, (const_ouvert, int32_t, ANombres), (valeur, TypeCouleursEssai, ACouleurs), (const, Guid, AGuid),
   (var, TypeLigneEssai, ALigne), (const, Ref<IValeurEssai>, AValeur)),
  (double, Moyenne, (valeur, double, A), (valeur, float, B), (valeur, TValeurEssai*, AObjet)));

// An interface extending the test interface: its methods follow.
ORV_INTERFACE_INVOCABLE(IServiceEssaiEtendu, IServiceEssai, "{A41D6E08-2C7B-4F95-8E3A-5B90C7D21F64}",
  (void, Renommer, (var, String, ANom)));

class TServiceEssai : public TObjetInterfacable, public IServiceEssaiEtendu {
  ORV_CLASSE(TServiceEssai, TObjetInterfacable, IServiceEssai, IServiceEssaiEtendu)
public:
  explicit TServiceEssai(bool AAutoLiberation = true) : TObjetInterfacable(AAutoLiberation) {}

  int32_t Compter(const String& AS, int32_t& AN) override {
    ++NombreAppels;
    AN = 7;
    return static_cast<int32_t>(AS.size()) + 1;
  }
  String Saluer(String ANom, Ref<IValeurEssai>& AValeur) override {
    AValeur = Creer<TValeurEssai>(true, u"valeur de " + ANom);
    return u"Bonjour " + ANom;
  }
  void Echanger(const std::vector<TypeLigneEssai>& AEntree, std::vector<TypeLigneEssai>& ASortie) override {
    ++NombreAppels;
    ASortie.assign(AEntree.rbegin(), AEntree.rend());
    for (auto& ligne : ASortie) ligne.Quantite *= 2;
  }
  bool Verifier(std::span<const int32_t> ANombres, TypeCouleursEssai ACouleurs, const Guid& AGuid,
                TypeLigneEssai& ALigne, const Ref<IValeurEssai>& AValeur) override {
    int32_t somme = 0;
    for (int32_t n : ANombres) somme += n;
    ALigne.Nom = ALigne.Nom + u"+" + (AValeur ? AValeur->Texte() : String(u"nil"));
    ALigne.Quantite = somme;
    DernierGuid = AGuid;
    return ACouleurs.Contient(ceVert);
  }
  double Moyenne(double AA, float AB, TValeurEssai* AObjet) override {
    DernierTexteObjet = AObjet ? AObjet->Texte() : String(u"nil");
    return (AA + static_cast<double>(AB)) / 2;
  }
  void Renommer(String& ANom) override { ANom = u"<" + ANom + u">"; }

  int32_t NombreAppels = 0;
  Guid DernierGuid;
  String DernierTexteObjet;
};

// Declares what the tests read by name (once per process is enough).
void DeclarerEssais();

// The serving side: the service's own description and its implementation.
class TServeurEssai {
public:
  explicit TServeurEssai(Ref<IInterface> AImplementation, Ref<IInfoServiceInvocable> AInfo);

  // The response bytes, or the serialised exception with AEchec set.
  TBytes Executer(int32_t AIndice, const TBytes& ARequete, bool& AEchec);
  TConcentrateurDInterface& Concentrateur() { return *FConcentrateur; }

private:
  Ref<IInterface> FImplementation;
  Ref<TConcentrateurDInterface> FConcentrateur;
};

// The calling side: its generated interface sends every call through bytes
// to the serving side.
class TConcentrateurBoucle : public TConcentrateurDInterface {
  ORV_CLASSE(TConcentrateurBoucle, TConcentrateurDInterface)
public:
  explicit TConcentrateurBoucle(TServeurEssai& AServeur) : TConcentrateurDInterface(true), FServeur(AServeur) {}
  int32_t TraiterAppel(int32_t AIndiceMethode, TypePileAppel& APile) override;

  TBytes DerniereRequete;
  TBytes DerniereReponse;

private:
  TServeurEssai& FServeur;
};

// A binary formatter over UTF-8 on a stream.
inline std::unique_ptr<TBinaryFormatter> Formateur(TStream& AFlux) {
  return CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &AFlux, false);
}

// A description written in a form and read back into a new one.
Ref<IInfoServiceInvocable> RelireDescription(IInfoServiceInvocable& AInfo, TypeClasseFormatSerialisation AFormat,
                                             TBytes* AOctets = nullptr);

}  // namespace orv::essai

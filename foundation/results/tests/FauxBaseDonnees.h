// Test stand-ins for what the results use of the database engine: a
// client-server table (local article numbers, each with its Ident) held by a
// named data set, and the serialisation context of a base that answers the
// data set's name. Two copies of a base hold the same Idents under different
// local numbers.
#pragma once

#include <map>

#include "foundation/results/ServicesBaseDonnees.h"
#include "foundation/serialisation/ContexteSerialisation.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

// The engine's error for an article that must exist.
ORV_EXCEPTION(EArticleInexistantEssai, Exception);
inline constexpr StringView kArticleInexistant = u"Article inexistant";

class TFausseDonnee;

class TFausseTable : public TObjetInterfacable, public IXiClientServeur {
  ORV_CLASSE(TFausseTable, TObjetInterfacable, IXiClientServeur)
public:
  explicit TFausseTable(TFausseDonnee& ADonnee) : TObjetInterfacable(false), FDonnee(ADonnee) {}

  void Ajouter(uint32_t ANumero, uint32_t AIdent) { FIdents[ANumero] = AIdent; }
  void Supprimer(uint32_t ANumero) { FIdents.erase(ANumero); }

  Ref<IPersistanceXi> GetDelegueModifications() override;
  void SetDelegueModifications(Ref<IPersistanceXi>) override {}
  bool ArticleExiste(uint32_t ANumero) override { return FIdents.contains(ANumero); }
  uint32_t IdentDeNumero(uint32_t ANumero) override {
    const auto it = FIdents.find(ANumero);
    return it == FIdents.end() ? 0 : it->second;
  }
  uint32_t IdentDeNumeroOuErreur(uint32_t ANumero) override {
    if (ANumero == 0) return 0;
    const uint32_t ident = IdentDeNumero(ANumero);
    if (ident == 0) throw EArticleInexistantEssai(String(kArticleInexistant));
    return ident;
  }
  uint32_t NumeroDIdent(uint32_t AIdent) override {
    for (const auto& [numero, ident] : FIdents)
      if (ident == AIdent) return numero;
    return 0;
  }
  uint32_t NumeroDIdentOuErreur(uint32_t AIdent) override {
    if (AIdent == 0) return 0;
    const uint32_t numero = NumeroDIdent(AIdent);
    if (numero == 0) throw EArticleInexistantEssai(String(kArticleInexistant));
    return numero;
  }

private:
  TFausseDonnee& FDonnee;
  std::map<uint32_t, uint32_t> FIdents;
};

class TFausseDonnee : public TObjetInterfacable, public INetXi, public IPersistanceXi {
  ORV_CLASSE(TFausseDonnee, TObjetInterfacable, INetXi, IPersistanceXi)
public:
  explicit TFausseDonnee(StringView ANom) : TObjetInterfacable(false), FNom(ANom) {}
  IXiClientServeur* GetTableXi() override { return &FTable; }
  String GetNom() override { return FNom; }
  uint32_t Creer(void*) override { return 0; }
  void Modifier(uint32_t, const void*) override {}
  void Supprimer(const std::vector<uint32_t>&) override {}
  TFausseTable& Table() { return FTable; }

private:
  String FNom;
  TFausseTable FTable{*this};
};

inline Ref<IPersistanceXi> TFausseTable::GetDelegueModifications() { return Ref<IPersistanceXi>(&FDonnee); }

// The serialisation context of a base holding the data sets.
inline Ref<IContexteSerialisation> ContexteDeBase(std::initializer_list<TFausseDonnee*> ADonnees) {
  Ref<IContexteSerialisation> contexte = Creer<TContexteSerialisation>(nullptr);
  for (TFausseDonnee* donnee : ADonnees) contexte->SetObjet(donnee->GetNom(), donnee);
  return contexte;
}

}  // namespace orv

// A small base of tables for the tests, the fake data server and the benchmarks: towns and
// persons (client-server tables, stored as the units "VILLES" and "PERSONNES"), one kind/value
// association and one request object with a transactional counter.
//
// Towns {Ident, Nom (unique index)}; persons {Ident, Nom, Prenom (non-unique index on both), Actif
// (filter of an index on Nom), Ville (number of a town, 0 allowed), Parent (number of a person, 0
// allowed), Note (enciphered string)}.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "database/base/BaseXi.h"
#include "database/tables/IndexComparaison.h"
#include "database/tables/XiClientServeur.h"
#include "foundation/serialisation/InfosChamps.h"

namespace orv::test {

inline constexpr StringView cUniteVillesEssai = u"VILLES";
inline constexpr StringView cUnitePersonnesEssai = u"PERSONNES";

// What the base and its tables did while they were built, when a journal is given.
using TJournalBaseXiEssai = std::vector<String>;

struct TypeVilleEssai {
  uint32_t Ident;
  String Nom;
};

struct TypePersonneEssai {
  uint32_t Ident;
  String Nom;
  String Prenom;
  bool Actif;
  uint32_t Ville;
  uint32_t Parent;
  TypeChaineChiffree Note;
};

ORV_ENREGISTREMENT(TypeVilleEssai, Ident, Nom);
ORV_ENREGISTREMENT(TypePersonneEssai, Ident, Nom, Prenom, Actif, Ville, Parent, Note);

// The kinds of the association: the table of each kind.
ORV_ENUMERATION(TypeGenreBaseXiEssai, uint8_t, gbeVille, gbePersonne);

// A client-server table of records T with an Ident index on "Ident".
template <class T>
class TXiClientServeurEssai : public TXiClientServeur_ {
  ORV_CLASSE_NOMMEE(TXiClientServeurEssai, u"TXiClientServeurEssai", TXiClientServeur_)
public:
  explicit TXiClientServeurEssai(TJournalBaseXiEssai* AJournal = nullptr)
      : TXiClientServeur_(TArticle<T>::Classe()), FJournal(AJournal) {}

  TIndexComparaison_* CreerIndexIdent(bool AUnique) override {
    return TIndexComparaison_::Installer<TIndexComparaison<T>>(
        this, TComparateurChamps::CreerDepuisChamps({u"Ident"}, GetInfosChamps()),
        TProcModeIndex_(AUnique ? &TAuxDeclIndex::DeclIndexUnique : &TAuxDeclIndex::DeclIndexNonUnique), nullptr);
  }
  // An index on the fields named; with AChampFiltre, only the articles where that Boolean is True.
  TIndexComparaison<T>* DeclarerIndex(bool AUnique, const std::vector<String>& AChamps, StringView AChampFiltre = {}) {
    std::unique_ptr<TFiltreChampBool> filtre;
    TProcModeIndex_ mode = ConstruireFiltreChampBool(this, AChampFiltre, AUnique, filtre);
    return TIndexComparaison_::Installer<TIndexComparaison<T>>(
        this, TComparateurChamps::CreerDepuisChamps(AChamps, GetInfosChamps()), std::move(mode),
        std::unique_ptr<TObject>(std::move(filtre)));
  }
  // Adds the article with a new Ident; its number (0 when refused).
  uint32_t Ajouter(T AArticle) {
    SetIdentDeContenu(&AArticle, NouvelIdent());
    return AjouterArticle(&AArticle);
  }
  T Lire(uint32_t ANumero) const {
    T article{};
    LireArticle(ANumero, &article);
    return article;
  }

protected:
  void Noter(StringView ATexte) {
    if (FJournal != nullptr) FJournal->emplace_back(ATexte);
  }

private:
  TJournalBaseXiEssai* FJournal;
};

class TXiVillesEssai : public TXiClientServeurEssai<TypeVilleEssai> {
  ORV_CLASSE(TXiVillesEssai, TXiClientServeurEssai<TypeVilleEssai>)
public:
  explicit TXiVillesEssai(TJournalBaseXiEssai* AJournal = nullptr);
  void DeclarerReferencements() override { Noter(u"références VILLES"); }

  TIndexComparaison<TypeVilleEssai>* FIndexNom;
};

class TXiPersonnesEssai : public TXiClientServeurEssai<TypePersonneEssai> {
  ORV_CLASSE(TXiPersonnesEssai, TXiClientServeurEssai<TypePersonneEssai>)
public:
  TXiPersonnesEssai(TXiVillesEssai* AVilles, TJournalBaseXiEssai* AJournal = nullptr);
  // Ville to the towns, Parent to the persons themselves, both with 0 allowed.
  void DeclarerReferencements() override;

  TIndexComparaison<TypePersonneEssai>* FIndexNomPrenom;
  TIndexComparaison<TypePersonneEssai>* FIndexActifs;

private:
  TXiVillesEssai* FVilles;
};

// A value that follows the transactions of the base.
class TCompteurEssai : public TObjetTransactionnel {
  ORV_CLASSE(TCompteurEssai, TObjetTransactionnel)
public:
  explicit TCompteurEssai(bool AAutoLiberation = false) : TObjetTransactionnel(AAutoLiberation) {}
  int32_t Valeur() const { return FValeur; }
  void Fixer(int32_t AValeur) {
    AvantModification();
    FValeur = AValeur;
  }
  void Notification() override { FValeur = 0; }

protected:
  void CopierDepuis(const TObjetTransactionnel& ASource) override {
    FValeur = static_cast<const TCompteurEssai&>(ASource).FValeur;
  }
  std::unique_ptr<TObjetTransactionnel> CreerInstance() const override { return std::make_unique<TCompteurEssai>(); }

private:
  int32_t FValeur = 0;
};

// The request object: the active persons of a town, and a transactional counter.
class TRequetesEssai : public TRequetesXi {
  ORV_CLASSE(TRequetesEssai, TRequetesXi)
public:
  TRequetesEssai(TXiPersonnesEssai* APersonnes);
  std::vector<std::unique_ptr<TObjetTransactionnel>> GetObjetsTransactionnels() override;
  TNumerosArticles PersonnesActivesDeVille(uint32_t AVille) const;

  TCompteurEssai* FCompteur;  // the base's transactional list owns it once registered

private:
  TXiPersonnesEssai* FPersonnes;
  std::unique_ptr<TCompteurEssai> FCompteurAvantEnregistrement;
};

class TBaseXiEssai : public TBaseXi {
  ORV_CLASSE(TBaseXiEssai, TBaseXi)
public:
  explicit TBaseXiEssai(TJournalBaseXiEssai* AJournal = nullptr, int32_t AOptions = 0)
      : TBaseXi(AOptions), FJournal(AJournal) {}

  void AvantCreationTables() override { Noter(u"AvantCreationTables"); }
  void CreerTables() override;
  void CreerAssociations() override;
  void CreerRequetes() override;
  void CreerRequetesVisu() override { Noter(u"CreerRequetesVisu"); }
  // The towns no person lives in may go.
  std::vector<const ClassInfo*> ClassesXiANettoyer() override { return {TXiVillesEssai::StaticClassType()}; }

  TXiVillesEssai* FVilles = nullptr;
  TXiPersonnesEssai* FPersonnes = nullptr;
  TRequetesEssai* FRequetes = nullptr;

private:
  void Noter(StringView ATexte) {
    if (FJournal != nullptr) FJournal->emplace_back(ATexte);
  }

  TJournalBaseXiEssai* FJournal;
};

}  // namespace orv::test

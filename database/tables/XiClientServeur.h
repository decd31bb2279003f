// The client-server tables: the tables of the users base, whose articles carry a stable Ident
// besides their local number, whose fields may reference articles of other tables (by number, by
// Ident, or through a kind field that picks the destination table), and whose changes go through
// the persistence of their data unit when they have one. Reference fields and the Ident are
// protected: the plain ModifierArticle of TCustomXi refuses to change them, the client-server one
// checks the new values. Deleting a referenced article is refused.
//
// Two-step construction: the Ident index is created by AfterConstruction (CreerPossede does it),
// since the typed layer decides how it is declared.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "database/tables/CustomXi.h"
#include "database/tables/ExceptionsClientServeur.h"
#include "database/tables/IndexComparaison.h"
#include "database/tables/Referencement.h"
#include "foundation/results/ServicesBaseDonnees.h"
#include "system/crypto/ChaineChiffree.h"

namespace orv {

class TDictionnaireExtensions;

// Idents above this value (the top 200000 of the range) are local to this copy of the base.
inline constexpr uint32_t cDernierIdentNonLocal = 4294767295u;

// The state a transaction level keeps of a client-server table: that of TCustomXi and the last
// Ident handed out.
class TEtatTransactionXiClientServeur : public TEtatTransactionXi {
public:
  uint32_t FDernierIdent = 0;
};

class TXiClientServeur_ : public TCustomXi, public IXiClientServeur {
  ORV_CLASSE(TXiClientServeur_, TCustomXi, IXiClientServeur)
public:
  explicit TXiClientServeur_(const TClasseArticleXi* AClasseArticle);
  ~TXiClientServeur_() override;

  // Creates the Ident index (ModeIndexIdent, CreerIndexIdent).
  void AfterConstruction() override;

  // --- Overrides of TCustomXi ---
  void RecopierEtat(const TEtatTransactionXi& AEtat) override;
  std::unique_ptr<TEtatTransactionXi> SauverEtat() const override;
  // ModifierLocalement without validation: refuses any change of a reference field or the Ident.
  bool ModifierArticle(uint32_t ANumero, const void* ANouveauContenu) override;
  // The inherited check, then the references of the fields under check (search masks may leave
  // references at 0 or with a kind not allowed, as the xi options say).
  bool VerifierValeursChamps(const void* AContenu, const std::vector<TInfoChamp*>& AChamps, int32_t ALimite) override;

  // --- Operations added ---
  // Table classes declare their references here; the base calls it once all its tables exist.
  virtual void DeclarerReferencements() {}
  // Drops the refused values of every declared reference; table classes narrow their by-kind
  // references here.
  virtual void ReinitialiserReferencements();
  // Declares the index on the field "ident" and returns it (the typed layer).
  virtual TIndexComparaison_* CreerIndexIdent(bool AUnique) = 0;
  virtual TypeModeIndexation ModeIndexIdent() { return modeUnique; }
  virtual void SetExtensions(TDictionnaireExtensions* AExtensions) { FExtensions = AExtensions; }

  // --- IXiClientServeur ---
  Ref<IPersistanceXi> GetDelegueModifications() override { return FDelegueModifications; }
  void SetDelegueModifications(Ref<IPersistanceXi> ADelegue) override { FDelegueModifications = std::move(ADelegue); }
  using TCustomXi::ArticleExiste;
  bool ArticleExiste(uint32_t ANumero) override { return TCustomXi::ArticleExiste(ANumero); }
  // 0 when the article is absent or the table has no Ident index.
  uint32_t IdentDeNumero(uint32_t ANumero) override;
  // 0 gives 0; an absent article raises EExceptionArticleInexistant.
  uint32_t IdentDeNumeroOuErreur(uint32_t ANumero) override;
  uint32_t NumeroDIdent(uint32_t AIdent) override;
  uint32_t NumeroDIdentOuErreur(uint32_t AIdent) override;

  // --- Idents ---
  uint32_t IdentDeContenu(const void* AContenu) const;
  void SetIdentDeContenu(void* AContenu, uint32_t AIdent) const;
  uint32_t NouvelIdent() { return ++FDernierIdent; }
  void SetDernierIdent(uint32_t AIdent) { FDernierIdent = AIdent; }
  uint32_t GetDernierIdent() const { return FDernierIdent; }
  TNumerosArticles NumerosParIdent();
  static bool EstIdentLocal(uint32_t AIdent) { return AIdent > cDernierIdentNonLocal; }
  TIndexComparaison_* GetIndexIdent() const { return FIndexIdent; }

  // --- Changes ---
  // The client-server creation: with a delegate, the delegate's Creer (it gives the article its
  // Ident, adds and records it, copies it back into AArticle and raises when it fails); without
  // one, the article is added as it is (EExceptionCreationImpossible when refused). The new number.
  uint32_t CreerArticleCS(void* AArticle);
  // The client-server change (the virtual ModifierArticle keeps TCustomXi's signature and refuses
  // protected fields). Checks the new content (EExceptionArticleInexistant, EExceptionReferencementInvalide,
  // EExceptionModificationIdent), then hands it to the delegate, or applies it
  // (EExceptionModificationImpossible when refused).
  void ModifierArticleCS(uint32_t ANumero, const void* ANouveauContenu);
  // Refuses to delete a referenced article (EExceptionReferencementArticleSurSuppression), then
  // hands the deletion to the delegate or deletes (the result of TCustomXi's; true with a delegate).
  // Distinct from the virtual SupprimerArticles, which a delegate uses to apply the deletion.
  bool SupprimerArticlesCS(const TNumerosArticles& ANumeros);
  // With AValider, reference fields may change to valid values; without, they may not change.
  // The Ident never changes. False when refused (a hook included).
  bool ModifierLocalement(uint32_t ANumero, const void* ANouveauContenu, bool AValider);
  bool ModificationValide(uint32_t ANumero, const void* ANouveauContenu, bool AValider);
  void VerifierModification(uint32_t ANumero, const void* ANouveauContenu);
  void VerifierSuppression(const TNumerosArticles& ANumeros);
  const ClassInfo* ClasseTable() const { return ClassType(); }

  // --- References ---
  // One reference by number per field the name designates.
  void DeclarerReferencement(StringView ANomChamp, TXiClientServeur_* ATableDest, bool ANullAutorise);
  // One by-kind reference per field the name designates; AChampGenre names the 8-bit kind field.
  void DeclarerReferencementParGenre(PTypeInfo ATypeGenre, bool AParIdent, StringView ANomChamp,
                                     StringView ANomChampGenre, bool ANullAutorise);
  void AjouterReferencement(std::unique_ptr<TReferencement> AReferencement);
  // Raises Exception for an unknown field or one without a declared by-kind reference.
  void DefinirGenresAutorises(StringView ANomChamp, const std::vector<int32_t>& AGenres);
  bool EstReference(uint32_t ANumero);
  int32_t NombreReferencements(uint32_t ANumero);
  // An index of the table whose first key fields are AChamps in any order: a declared unique one,
  // else a declared non-unique one, else a new internal one (owned by the table's hooks).
  TIndexComparaison_* ChercherOuCreerIndex(const std::vector<TInfoChamp*>& AChamps);
  const std::vector<std::unique_ptr<TReferencement>>& GetReferencementsDeclares() const { return FReferencements; }
  const std::vector<TReferencement*>& GetReferencementsReferencant() const { return FReferencant; }
  // Called by the references.
  void AjouterReferencant(TReferencement* AReferencement);
  void RetirerReferencant(TReferencement* AReferencement);

  // --- Base links ---
  void SetAssocGenres(TAssocParGenreValeurEtTable* AAssoc) { FAssocGenres = AAssoc; }
  TAssocParGenreValeurEtTable* GetAssocGenres() const { return FAssocGenres; }
  TDictionnaireExtensions* GetExtensions() const { return FExtensions; }
  void SetFournisseurChiffreurs(Ref<IFournisseurChiffreurs> AFournisseur) {
    FFournisseurChiffreurs = std::move(AFournisseur);
  }
  const Ref<IFournisseurChiffreurs>& GetFournisseurChiffreurs() const { return FFournisseurChiffreurs; }

  // --- Enciphered strings (the cipher provider's ciphers in force) ---
  TypeChaineChiffree ChiffrerChaine(StringView ATexte);
  TypeChaineChiffreeSensible ChiffrerChaineSensible(StringView ATexte);
  String DechiffrerChaineSensible(const TypeChaineChiffreeSensible& AValeur);

  TInfoChamp* GetInfoChampIdent() const { return FInfoChampIdent; }

private:
  IFournisseurChiffreurs& Fournisseur() const;
  TReferencement* ReferencementDeChamp(TInfoChamp* AChamp) const;
  void InstallerComparateursChiffres();

  int32_t FOffsetIdent = -1;
  uint32_t FDernierIdent = 0;
  TIndexComparaison_* FIndexIdent = nullptr;            // in the hooks
  TAssocParGenreValeurEtTable* FAssocGenres = nullptr;  // the base's
  std::vector<std::unique_ptr<TReferencement>> FReferencements;
  std::vector<TReferencement*> FReferencant;       // not owned
  TDictionnaireExtensions* FExtensions = nullptr;  // the base's
  Ref<IFournisseurChiffreurs> FFournisseurChiffreurs;
  Ref<IPersistanceXi> FDelegueModifications;
  TInfoChamp* FInfoChampIdent = nullptr;
};

// The comparer installed on the enciphered-string fields of a client-server table: the cipher of
// the table's provider for the field's sensitivity. Each value's clear text is deciphered once
// and kept masked (obfuscated) in a cache keyed by the ciphertext, so that sorting n values costs
// n decipherments instead of n log n. The cache is filled at the first comparison of one of the
// table's enciphered fields (a table whose indexes compare none never deciphers them); from then on
// the table's cache hook makes the entries when articles are added or changed and drops them when
// they are deleted or changed. A value not in the cache (a search key) is deciphered for the
// comparison and not kept.
class TComparateurChaineChiffreeXi : public TComparateurChaineChiffree_ {
  ORV_CLASSE(TComparateurChaineChiffreeXi, TComparateurChaineChiffree_)
public:
  TComparateurChaineChiffreeXi(TXiClientServeur_* AXi, TypeSensibiliteDonnees ASensibilite);
  ~TComparateurChaineChiffreeXi() override;

  int32_t Comparer(const void* AA, const void* AB) override;

  // Cache of the value at AValeur (a TypeChaineChiffree or TypeChaineChiffreeSensible).
  void Retenir(const void* AValeur);
  void Oublier(const void* AValeur);
  // Drops every entry; they are made again from the table's articles at the next comparison.
  void ViderCache();
  // Empties the cache before the table's hook fills it from the articles.
  void CommencerRemplissage();
  std::size_t TailleCache() const;
  // The offset of the field in the table's records (for that rebuild).
  void DefinirOffset(int32_t AOffset);
  // The table's cache hook, which fills the caches of all the table's enciphered fields at once.
  void DefinirHook(THookXi* AHook);

  TXiClientServeur_* FXi;
  TypeSensibiliteDonnees FSensibiliteDonnees;

protected:
  Ref<IChiffreur> Chiffreur() override;

private:
  struct TCache;
  std::unique_ptr<TCache> FCache;
};

}  // namespace orv

// The two lists of the families window of the users base: the families, and the sub-families
// ("rubriques") of one family. Each is a display table read from the client copy of the users base
// and a selection content through which the administrator creates (in the "new" row), renames (in
// place) and deletes them; every change goes to the server through the families services, and the
// rows are read again from the base after a deletion. A name the server refuses is explained and
// the row left as it was. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lists/selection/ContenuSelecAff.h"
#include "lists/tables/TypesAffFamillesBU.h"
#include "users/schema/RequetesVisuFamilleBU.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

// The text of a set of genres: "Utilisateurs", "Profils d'utilisation", in the genres' order.
String LibelleGenresFamillesBU(TypeGenresFamillesBU AGenres);
// The loaded users base (nil when none), and the families' queries over a base.
TBaseXiUTI* BaseChargeeBU(const Ref<IGestionBaseUtilisateurs>& AGestionBase);
TRequetesVisuFamilleBU RequetesFamillesBU(TBaseXiUTI& ABase);

class TTableAffFamillesBU : public TTableAff<TypeAffFamilleBU> {
public:
  explicit TTableAffFamillesBU(const Ref<IGestionBaseUtilisateurs>& AGestionBase);

  // One row per family of the base (none while the base is not loaded).
  void Remplir();
  // By name, case ignored in the user's locale, then by number; whatever the sort columns.
  int32_t ComparerContenus(const TypeAffFamilleBU& AA, const TypeAffFamilleBU& AB) override;
  // Column 0 the name, 1 the genres; else empty.
  String GetTexteColonne(uint32_t, const TypeAffFamilleBU& AContenu, int32_t ACol) override;
  bool ColonneACalculer(const TypeAffFamilleBU& AContenu, int32_t ACol) override;
  bool CalculerColonne(TypeAffFamilleBU& AContenu, int32_t ACol) override;

private:
  Ref<IGestionBaseUtilisateurs> FGestionBase;
};

class TTableAffSousFamillesBU : public TTableAff<TypeAffSousFamilleBU> {
public:
  explicit TTableAffSousFamillesBU(const Ref<IGestionBaseUtilisateurs>& AGestionBase);

  // One row per sub-family of AFamille, which becomes the current family.
  void Remplir(uint32_t AFamille);
  uint32_t Famille() const { return FFamille; }
  int32_t ComparerContenus(const TypeAffSousFamilleBU& AA, const TypeAffSousFamilleBU& AB) override;
  String GetTexteColonne(uint32_t, const TypeAffSousFamilleBU& AContenu, int32_t ACol) override;
  bool ColonneACalculer(const TypeAffSousFamilleBU& AContenu, int32_t ACol) override;
  bool CalculerColonne(TypeAffSousFamilleBU& AContenu, int32_t ACol) override;

private:
  Ref<IGestionBaseUtilisateurs> FGestionBase;
  uint32_t FFamille = 0;
};

// What both lists share: the "new" row and the renaming of column 0, the refusals of the server,
// the label of a single deleted row. T is the display record, its number the key of the base.
template <class T, uint32_t T::*Numero>
class TContenuNomsBU : public TContenuSelecAff<T> {
public:
  TContenuNomsBU(std::unique_ptr<TTableAff<T>> ATable, const Ref<IGestionBaseUtilisateurs>& AGestionBase)
      : TContenuSelecAff<T>(false, std::move(ATable)), FGestionBase(AGestionBase) {}

  // One row: its name, when the base still has it (else false: the list's own refusal).
  bool PeutSupprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes, String& ALibelle) override;
  // Asks, deletes and reads the rows again itself (Supprimer): the list has nothing left to do.
  bool ConfirmerSuppression(TListeSelec& AListe, const TypeLignesSelec& ALignes) override {
    Supprimer(AListe, ALignes);
    return false;
  }
  // The deletion of the rows ALignes, after the question; the rows read again either way.
  virtual void Supprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes) override = 0;

  String GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override;
  void SurCreation(TListeSelec& AListe, TypeEtatValidation AEtat) override;
  // Column 0 only, in lists entered by double click: the name typed in place (80 characters,
  // blanks trimmed), kept when changed and not empty; a renamed row goes to the server at once.
  bool EditerCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne, int32_t& ALigne) override;
  bool ValiderEditionLigne(TListeSelec&, TypeEtatValidation AEtat, int32_t&) override {
    return AEtat != cValidationAbort;
  }
  // A name the server refused: "Cette donnée existe déjà !", the row left as it was. Only a
  // refusal (EOperationImpossibleCS, EResultatAnnulation) is swallowed; other faults go on.
  bool GererExceptionEdition(int32_t AGenre, const Exception& AException) override;

  // The row typed in the "new" row, created on the server and in the table: its article (0 when
  // the server gave no number).
  uint32_t CreerLigne(const T& AContenu);
  // Column 0's new name sent to the server, then the row written back.
  void ValiderModification(uint32_t AArticle, const T& AContenu, int32_t AColonne) override;
  const T& Nouveau() const { return FNouveau; }

protected:
  // The numbers of the rows ALignes, in display order.
  std::vector<uint32_t> NumerosDeLignes(const TypeLignesSelec& ALignes) const;
  TBaseXiUTI* Base() const { return FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr; }

  virtual bool Existe(uint32_t ANumero, String& ANom) const = 0;
  virtual uint32_t CreerSurServeur(const String& ANom) = 0;
  virtual void RenommerSurServeur(uint32_t ANumero, const String& ANom) = 0;
  // The record of ANumero read from the base.
  virtual T LireDepuisBase(uint32_t ANumero) const = 0;

  Ref<IGestionBaseUtilisateurs> FGestionBase;

private:
  T FNouveau{};
  bool FNouveauEnCours = false;
};

class TContenuFamillesBU : public TContenuNomsBU<TypeAffFamilleBU, &TypeAffFamilleBU::NumeroFamille> {
public:
  TContenuFamillesBU(std::unique_ptr<TTableAffFamillesBU> ATable, const Ref<IGestionBaseUtilisateurs>& AGestionBase);

  TTableAffFamillesBU& GetTable() const { return static_cast<TTableAffFamillesBU&>(Table()); }
  // "Libellé" and "Genres" for columns 0 and 1.
  String GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) override;
  // Families in use are named in the question; on yes all go (the server removes their relations).
  void Supprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes) override;

protected:
  bool Existe(uint32_t ANumero, String& ANom) const override;
  uint32_t CreerSurServeur(const String& ANom) override;
  void RenommerSurServeur(uint32_t ANumero, const String& ANom) override;
  TypeAffFamilleBU LireDepuisBase(uint32_t ANumero) const override;
};

class TContenuSousFamillesBU : public TContenuNomsBU<TypeAffSousFamilleBU, &TypeAffSousFamilleBU::NumeroSousFamille> {
public:
  TContenuSousFamillesBU(std::unique_ptr<TTableAffSousFamillesBU> ATable,
                         const Ref<IGestionBaseUtilisateurs>& AGestionBase);

  TTableAffSousFamillesBU& GetTable() const { return static_cast<TTableAffSousFamillesBU&>(Table()); }
  // "Rubriques" for column 0.
  String GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) override;
  // Sub-families in use are never sent; the others after the question.
  void Supprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes) override;

protected:
  bool Existe(uint32_t ANumero, String& ANom) const override;
  uint32_t CreerSurServeur(const String& ANom) override;
  void RenommerSurServeur(uint32_t ANumero, const String& ANom) override;
  TypeAffSousFamilleBU LireDepuisBase(uint32_t ANumero) const override;
};

}  // namespace orv

// The choice windows of the countries, regions and towns a user's address points to: the whole
// table of the users base after a row that stands for no value ("Aucun", "Aucune"), in which the
// administrator also creates, renames (in place or with the pencil) and deletes entries, then picks
// exactly one row. Every change goes to the server through the table's service; the server refuses
// a name already taken and keeps an entry a user still points to, and the window says so. The
// three windows differ only by their texts, their columns and the countries' code and nationality.
// GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "lists/selection/KBSelecXi.h"
#include "users/schema/ServicesAdressesBU.h"
#include "users/schema/TableUTI_PaysBU.h"
#include "users/schema/TableUTI_RegionBU.h"
#include "users/schema/TableUTI_VilleBU.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

// What a window says, in the table's words.
struct TypeTextesReferencesBU {
  StringView Titre;
  StringView Aucun;
  StringView DejaDansListe;
  // Nothing deletable; with AvecNombre its %0:s is the number of rows given.
  StringView RienSupprimable;
  bool AvecNombre = false;
  // Some not deletable: %0:s is the number of deletable entries.
  StringView SeulsInutilises;
  StringView UnConserve;
  StringView PlusieursConserves;
};

// One column per field of T; a name the server refuses, the deletion and the choice of one row.
template <class T>
class TContenuSelecReferencesBU : public TContenuSelecXiEditable<T> {
public:
  TContenuSelecReferencesBU(TBaseXiUTI& ABase, TIndexComparaison_* AIndexNom, uint32_t ANumero,
                            const TypeTextesReferencesBU& ATextes);

  const TypeTextesReferencesBU& Textes() const { return FTextes; }
  // The "no value" row cannot go; one entry gives its name.
  bool PeutSupprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes, String& ALibelle) override;
  // Asks, deletes on the server and tells which entries it kept; true when the call went through.
  bool ConfirmerSuppression(TListeSelec& AListe, const TypeLignesSelec& ALignes) override;
  // Exactly one row.
  bool EstValidable(TListeSelec& AListe, const TypeLignesSelec& ASelectionnees,
                    const TypeLignesSelec& ADecochees) override;
  // The field of AColonne typed in place (its length), trimmed; kept when changed and not empty.
  bool SaisirCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne, int32_t& ALigne,
                     T& AContenu) override;
  // A name the server refused: explained, the row left as it was. Other faults go on.
  bool GererExceptionEdition(int32_t AGenre, const Exception& AException) override;
  String GetTexteColonne(uint32_t ANumero, const T& AContenu, int32_t AColonne) override;

protected:
  // The column of the name.
  virtual int32_t ColonneNom() const { return 0; }
  // The field shown in AColonne and its entry length (nullptr: no such column).
  virtual String* Champ(T& AContenu, int32_t AColonne, int32_t& ALongueur) const = 0;
  virtual Ref<IResultat> SupprimerSurServeur(const std::vector<uint32_t>& ANumeros) = 0;
  // The entry named ANom by the unique index of AColonne's field (0 when none).
  virtual uint32_t NumeroDeValeur(int32_t AColonne, StringView AValeur) const = 0;
  // Whether another entry than ANumero holds AContenu's value of AColonne: the error said.
  bool DejaPris(uint32_t ANumero, const T& AContenu, int32_t AColonne);

  TBaseXiUTI& FBase;
  TypeTextesReferencesBU FTextes;
};

class TContenuSelecPays : public TContenuSelecReferencesBU<TypePaysBU> {
public:
  TContenuSelecPays(TBaseXiUTI& ABase, uint32_t ANumero);
  // "Code", "Nom", "Nationalité".
  String GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) override;
  void CreerArticle(const TypePaysBU& AContenu, uint32_t& ANumero) override;
  // Each of the three columns, only when changed; a name or nationality another country has is refused.
  void ValiderSaisieCellule(uint32_t ANumero, const TypePaysBU& AContenu, int32_t AColonne) override;
  // The pencil's whole row: refused when another country has its name or nationality.
  void EnregistrerArticle(const TypePaysBU& AContenu, uint32_t ANumero, int32_t ALigne) override;

protected:
  int32_t ColonneNom() const override { return 1; }
  String* Champ(TypePaysBU& AContenu, int32_t AColonne, int32_t& ALongueur) const override;
  Ref<IResultat> SupprimerSurServeur(const std::vector<uint32_t>& ANumeros) override;
  uint32_t NumeroDeValeur(int32_t AColonne, StringView AValeur) const override;
};

// The regions and the towns: one name each, sent even when unchanged.
template <class T, class TXi, class I>
class TContenuSelecNomBU : public TContenuSelecReferencesBU<T> {
public:
  TContenuSelecNomBU(TBaseXiUTI& ABase, uint32_t ANumero, const TypeTextesReferencesBU& ATextes);
  // "Nom".
  String GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) override;
  void CreerArticle(const T& AContenu, uint32_t& ANumero) override;
  void ValiderSaisieCellule(uint32_t ANumero, const T& AContenu, int32_t AColonne) override;
  void EnregistrerArticle(const T& AContenu, uint32_t ANumero, int32_t) override {
    ValiderSaisieCellule(ANumero, AContenu, 0);
  }

protected:
  String* Champ(T& AContenu, int32_t AColonne, int32_t& ALongueur) const override;
  Ref<IResultat> SupprimerSurServeur(const std::vector<uint32_t>& ANumeros) override;
  uint32_t NumeroDeValeur(int32_t AColonne, StringView AValeur) const override;
};

using TContenuSelecRegionBU = TContenuSelecNomBU<TypeRegionBU, TXiRegionBU, IServiceRegionBU>;
using TContenuVilleBU = TContenuSelecNomBU<TypeVilleBU, TXiVilleBU, IServiceVilleBU>;

// The choice windows: true when validated; ANumero then the chosen entry, 0 for "Aucun(e)".
bool ChoisirPaysBU(TBaseXiUTI& ABase, uint32_t& ANumero);
bool ChoisirRegionBU(TBaseXiUTI& ABase, uint32_t& ANumero);
bool ChoisirVilleBU(TBaseXiUTI& ABase, uint32_t& ANumero);

}  // namespace orv

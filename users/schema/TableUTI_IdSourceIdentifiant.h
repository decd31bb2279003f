// The identifiers by which a user is known to the outside identity sources (CAS, SAML, WS-Fed,
// LDAP, the hosting base), kept obfuscated. An identifier of a source belongs to one user, and a
// user has at most one identifier per source; identifiers that differ only in case or accents are
// the same. The users list shows them; the login finds the user of an identifier.
#pragma once

#include <cstdint>

#include "system/crypto/Offuscation.h"
#include "users/schema/ComparateurIdentifiantSource.h"
#include "users/schema/XiCSType.h"

namespace orv {

ORV_ENUMERATION(TypeSrcIdentifiant, uint8_t, SI_WsFed, SI_Cas, SI_LDap, SI_BaseHeberge, SI_Saml);

struct TypeIdSourceIdentifiant {
  uint32_t Ident = 0;
  // The article number of the user.
  uint32_t NumeroUtilisateur = 0;
  TypeSrcIdentifiant SourceIdentifiant = SI_WsFed;
  // The user's identifier in that source.
  TypeLoginOffusque Identifiant{};
};
ORV_ENREGISTREMENT(TypeIdSourceIdentifiant, Ident, NumeroUtilisateur, SourceIdentifiant, Identifiant);

class TXiIdSourceIdentifiant_Base : public TXiClientServeur<TypeIdSourceIdentifiant> {
  ORV_CLASSE(TXiIdSourceIdentifiant_Base, TXiClientServeur<TypeIdSourceIdentifiant>)
public:
  // AUtilisateurs: the base's users table. ARevelateur: how the comparer reveals an identifier
  // (ValeurEnClair when empty).
  explicit TXiIdSourceIdentifiant_Base(TXiClientServeur_* AUtilisateurs, TRevelateurLogin ARevelateur = {});

  // NumeroUtilisateur to the users, 0 not allowed.
  void DeclarerReferencements() override;

  TComparateurIdentifiantSource* GetComparateurIdentifiant() const { return FComparateurIdentifiant; }

  // Source, identifier.
  TIndexComparaison<TypeIdSourceIdentifiant>* FIndexSourceIdentifiant;
  // User, source.
  TIndexComparaison<TypeIdSourceIdentifiant>* FIndexUtilisateurSource;

protected:
  TXiClientServeur_* FUtilisateurs;  // the base's

private:
  TComparateurIdentifiantSource* FComparateurIdentifiant;  // held by the field Identifiant
};

class TXiIdSourceIdentifiant : public TXiIdSourceIdentifiant_Base {
  ORV_CLASSE(TXiIdSourceIdentifiant, TXiIdSourceIdentifiant_Base)
public:
  using TXiIdSourceIdentifiant_Base::TXiIdSourceIdentifiant_Base;

  // 0 when none.
  uint32_t NumeroIdSourceDIdentifiant(TypeSrcIdentifiant ASource, const TypeLoginOffusque& AIdentifiant);
  uint32_t NumeroIdSourceDUtilisateur(uint32_t ANumeroUtilisateur, TypeSrcIdentifiant ASource);
  // The user of the identifier in that source; 0 when none.
  uint32_t UtilisateurDIdentifiant(TypeSrcIdentifiant ASource, const TypeLoginOffusque& AIdentifiant);
  // The same for an identifier in clear, compared as its obfuscated value would be, without
  // obfuscating it (an import looks up every line's identifiers).
  uint32_t UtilisateurDIdentifiantEnClair(TypeSrcIdentifiant ASource, StringView AIdentifiant);
  // The stored article (nil when absent) and whether it exists.
  bool TrouverArticle(uint32_t ANumero, TypeIdSourceIdentifiant*& AArticle) const;
  // The article with AClef's source and identifier copied into AClef; false (AClef untouched)
  // when none.
  bool ChercherEtLireArticle(TypeIdSourceIdentifiant& AClef);
};

}  // namespace orv

// The functional rights of the administration profiles: the 256-position set stored with each
// profile (32 bytes in its Droits field), the 135 authorisations the profile screens edit, each
// mirroring one position of the set, the masks that keep what a profile's authorisation allows and
// the rights a new profile starts with. TGestionDroitsFonctionnelsAdmin reads and writes a profile's
// authorisations over the client users base; the controller client makes one on its users-base
// manager.
//
// GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "foundation/object/KbSet.h"
#include "users/schema/TableUTI_GroupeUtilisateurs.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

// Position n is bit n mod 8 of byte n div 8.
using TypeDroitsFonctionnels = KbSet<uint8_t, 0, 255>;
inline constexpr size_t cTailleDroitsFonctionnels = TypeDroitsFonctionnels::Taille;
static_assert(cTailleDroitsFonctionnels == 32);

// The stored bytes as a set: the first 32 bytes (missing bytes read as empty).
TypeDroitsFonctionnels DroitsFonctionnelsDeOctets(const TBytes& AOctets);
// The 32 stored bytes of the set.
TBytes OctetsDeDroitsFonctionnels(const TypeDroitsFonctionnels& ADroits);

inline constexpr size_t cNombreAutorisationsFonctionnellesAdmin = 135;

struct TypeAutorisationsFonctionnellesAdmin {
  std::array<bool, cNombreAutorisationsFonctionnellesAdmin> Valeurs{};

  bool& operator[](size_t AIndice) { return Valeurs.at(AIndice); }
  bool operator[](size_t AIndice) const { return Valeurs.at(AIndice); }
  friend bool operator==(const TypeAutorisationsFonctionnellesAdmin&,
                         const TypeAutorisationsFonctionnellesAdmin&) = default;
};

// The position of the set each authorisation mirrors, by authorisation; -1 for the two that
// mirror none (122 and 123).
std::span<const int16_t, cNombreAutorisationsFonctionnellesAdmin> PositionsAutorisationsFonctionnellesAdmin();
// The set holding the position of each true authorisation.
TypeDroitsFonctionnels DroitsFonctionnelsDAutorisations(const TypeAutorisationsFonctionnellesAdmin& AAutorisations);
// Each authorisation read from its position (those mirroring none stay false).
TypeAutorisationsFonctionnellesAdmin AutorisationsDeDroitsFonctionnels(const TypeDroitsFonctionnels& ADroits);

// What a profile of that authorisation may hold: GA_Admin mask A, GA_Modif mask M, GA_ModifRestreinte
// and GA_Consult mask C.
TypeDroitsFonctionnels MasqueDroitsFonctionnels(TypeGenreAutorisation AAutorisation);
// The rights a new profile of that authorisation starts with.
TypeDroitsFonctionnels DroitsFonctionnelsParDefaut(TypeGenreAutorisation AAutorisation);

// An item of the profile screens' trees of authorisations: its label (a resource string), the
// authorisation a leaf reads and writes (-1 for a heading, which reads false and ignores writes),
// and the authorisation that setting it true also sets (-1 for none).
struct TypeItemAutorisationUA {
  StringView Libelle;
  int16_t Autorisation;
  int16_t AutorisationImpliquee = -1;
};
String LibelleItemAutorisationUA(const TypeItemAutorisationUA& AItem);
bool LireItemAutorisationUA(const TypeAutorisationsFonctionnellesAdmin& AAutorisations,
                            const TypeItemAutorisationUA& AItem);
void EcrireItemAutorisationUA(TypeAutorisationsFonctionnellesAdmin& AAutorisations, const TypeItemAutorisationUA& AItem,
                              bool AValeur);

// A tree of authorisations of the profile screens: the items of EModif, and those of EAdmin (the
// administration's, without the password resets), each read and written through the item of EModif
// of the same meaning. A tree's unit gives ItemUA(EModif) and ItemModifUA(EAdmin).
template <class EModif, class EAdmin>
class TArbreAutorisationsUA {
public:
  static String Libelle(EModif AItem) { return LibelleItemAutorisationUA(ItemUA(AItem)); }
  static String Libelle(EAdmin AItem) { return Libelle(ItemModif(AItem)); }
  // The authorisation of a leaf; -1 for a heading.
  static int32_t Autorisation(EModif AItem) { return ItemUA(AItem).Autorisation; }
  static EModif ItemModif(EAdmin AItem) { return ItemModifUA(AItem); }

  static bool Lire(const TypeAutorisationsFonctionnellesAdmin& AAutorisations, EModif AItem) {
    return LireItemAutorisationUA(AAutorisations, ItemUA(AItem));
  }
  static bool Lire(const TypeAutorisationsFonctionnellesAdmin& AAutorisations, EAdmin AItem) {
    return Lire(AAutorisations, ItemModif(AItem));
  }
  static void Ecrire(TypeAutorisationsFonctionnellesAdmin& AAutorisations, EModif AItem, bool AValeur) {
    EcrireItemAutorisationUA(AAutorisations, ItemUA(AItem), AValeur);
  }
  static void Ecrire(TypeAutorisationsFonctionnellesAdmin& AAutorisations, EAdmin AItem, bool AValeur) {
    Ecrire(AAutorisations, ItemModif(AItem), AValeur);
  }
};

class IGestionDroitsFonctionnelsAdmin : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6206833A-B5C8-4F82-AEA6-2E469BE6F775}");
  // The authorisations of the profile, within the mask of its authorisation; a missing profile
  // raises the profiles table's missing-article error.
  virtual void DroitsGroupe(TypeAutorisationsFonctionnellesAdmin& AAutorisations, uint32_t ANumeroGroupe) = 0;
  // Sends the profile's new rights to the server; false when the call failed (never raises).
  virtual bool ModifierDroitsGroupe(uint32_t ANumeroGroupe,
                                    const TypeAutorisationsFonctionnellesAdmin& AAutorisations) = 0;
  // The authorisations of a user on a data server: the reserved user mask A; an assigned user those
  // of the profile of the assignment; any other user mask M.
  virtual void DroitsUtilisateurServeur(TypeAutorisationsFonctionnellesAdmin& AAutorisations,
                                        uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees) = 0;
  // Four further rights, whose meaning is fixed by the screens that ask them.
  virtual bool DroitSupplementaire1() = 0;
  virtual bool DroitSupplementaire2() = 0;
  virtual bool DroitSupplementaire3() = 0;
  virtual bool DroitSupplementaire4() = 0;

protected:
  ~IGestionDroitsFonctionnelsAdmin() = default;
};

class TGestionDroitsFonctionnelsAdmin : public TObjetInterfacable, public IGestionDroitsFonctionnelsAdmin {
  ORV_CLASSE(TGestionDroitsFonctionnelsAdmin, TObjetInterfacable, IGestionDroitsFonctionnelsAdmin)
public:
  TGestionDroitsFonctionnelsAdmin(bool AAutoLiberation, Ref<IGestionBaseUtilisateurs> AGestionBase);

  // Without a users base, every authorisation is false.
  void DroitsGroupe(TypeAutorisationsFonctionnellesAdmin& AAutorisations, uint32_t ANumeroGroupe) override;
  bool ModifierDroitsGroupe(uint32_t ANumeroGroupe,
                            const TypeAutorisationsFonctionnellesAdmin& AAutorisations) override;
  void DroitsUtilisateurServeur(TypeAutorisationsFonctionnellesAdmin& AAutorisations, uint32_t ANumeroUtilisateur,
                                uint32_t ANumeroServeurDonnees) override;
  bool DroitSupplementaire1() override { return true; }
  bool DroitSupplementaire2() override { return true; }
  bool DroitSupplementaire3() override { return true; }
  bool DroitSupplementaire4() override { return true; }

private:
  Ref<IGestionBaseUtilisateurs> FGestionBase;
};

}  // namespace orv

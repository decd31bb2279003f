// The double-authentication state of a user: the chosen mode (nothing chosen yet, none, a
// notification at each login, a PIN to type) and the enciphered PIN fingerprint and its salt,
// with the stored forms the users base reads and writes.
#pragma once

#include <cstdint>

#include "foundation/object/KbSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"
#include "system/crypto/ChaineChiffree.h"
#include "system/crypto/SecretChiffrementSymetrique.h"

namespace orv {

ORV_ENUMERATION(TypeModeGestionDoubleAuthentification, uint8_t, MGDA_PasEncoreChoisi, MGDA_Inactive,
                MGDA_NotificationSeulement, MGDA_SaisieCodePIN);
using TypeModesGestionDoubleAuthentification =
    KbSet<TypeModeGestionDoubleAuthentification, MGDA_PasEncoreChoisi, MGDA_SaisieCodePIN>;

// The hint of the users list for a mode.
String StrModeGestionDoubleAuthentification(TypeModeGestionDoubleAuthentification AMode);

// Stored form before the temporary PIN.
struct TypeNetGestionDoubleAuthentificationAvantPINTemporaire {
  TypeModeGestionDoubleAuthentification Mode = MGDA_PasEncoreChoisi;
  TypeNetChaineChiffreeSensible Alea;
  TypeNetChaineChiffreeSensible EmpreinteCodePIN;
  TDateTime DateModif = 0;
};

// Stored form.
struct TypeNetGestionDoubleAuthentification {
  TypeModeGestionDoubleAuthentification Mode = MGDA_PasEncoreChoisi;
  TypeNetChaineChiffreeSensible Alea;
  TypeNetChaineChiffreeSensible EmpreinteCodePIN;
  TDateTime DateModif = 0;
  bool Temporaire = false;
};
ORV_ENREGISTREMENT(TypeNetGestionDoubleAuthentification, Mode, Alea, EmpreinteCodePIN, DateModif, Temporaire);

struct TypeGestionDoubleAuthentification {
  TypeChaineChiffreeSensible Alea_;
  TDateTime DateModif_ = 0;
  // The PIN is temporary.
  bool Temporaire_ = false;
  TypeModeGestionDoubleAuthentification Mode = MGDA_PasEncoreChoisi;
  TypeChaineChiffreeSensible EmpreinteCodePIN;

  void Initialiser();

  // Reading a stored form: each enciphered value is brought to the sensitive cipher in force
  // (ASensibiliteAvant: how the file stored it).
  static TypeGestionDoubleAuthentification Deserialiser(const TypeNetGestionDoubleAuthentification& ANet,
                                                        IChiffreurBase& AChiffreurBase,
                                                        TypeSensibiliteDonnees ASensibiliteAvant);
  static TypeGestionDoubleAuthentification Deserialiser(
      const TypeNetGestionDoubleAuthentificationAvantPINTemporaire& ANet, IChiffreurBase& AChiffreurBase,
      TypeSensibiliteDonnees ASensibiliteAvant);
  // The stored form.
  TypeNetGestionDoubleAuthentification Depuis() const;
};
ORV_ENREGISTREMENT(TypeGestionDoubleAuthentification, Alea_, DateModif_, Temporaire_, Mode, EmpreinteCodePIN);

}  // namespace orv

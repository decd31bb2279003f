/*
 * Moves the double-authentication state between the in-memory record and its stored forms, and
 * gives the text shown for a mode. Reading runs through one conversion: the older stored form is
 * first copied into the current one, then handed to the overload for that form. Reading needs the
 * cipher and the sensitivity the file was stored with, while writing only needs the record.
 */
#include "users/login/DoubleAuthentification.h"

#include "platform/win/Ressources.h"
#include "users/login/Chaines_Login.h"

namespace orv {

String StrModeGestionDoubleAuthentification(TypeModeGestionDoubleAuthentification AMode) {
  switch (AMode) {
    case MGDA_PasEncoreChoisi: return LoadResString(RS_MGDA_PasEncoreChoisi);
    case MGDA_Inactive: return LoadResString(RS_MGDA_Inactive);
    case MGDA_NotificationSeulement: return LoadResString(RS_MGDA_NotificationSeulement);
    case MGDA_SaisieCodePIN: return LoadResString(RS_MGDA_SaisieCodePIN);
  }
  // The enumeration is held in a byte, so a value outside the four modes ends here with an empty
  // text.
  return String();
}

void TypeGestionDoubleAuthentification::Initialiser() { *this = TypeGestionDoubleAuthentification(); }

TypeGestionDoubleAuthentification TypeGestionDoubleAuthentification::Deserialiser(
    const TypeNetGestionDoubleAuthentification& ANet, IChiffreurBase& AChiffreurBase,
    TypeSensibiliteDonnees ASensibiliteAvant) {
  TypeGestionDoubleAuthentification resultat;
  resultat.Mode = ANet.Mode;
  resultat.Alea_ = ANet.Alea.EnChaineChiffreeSensible(AChiffreurBase, ASensibiliteAvant);
  resultat.EmpreinteCodePIN = ANet.EmpreinteCodePIN.EnChaineChiffreeSensible(AChiffreurBase, ASensibiliteAvant);
  resultat.DateModif_ = ANet.DateModif;
  resultat.Temporaire_ = ANet.Temporaire;
  return resultat;
}

TypeGestionDoubleAuthentification TypeGestionDoubleAuthentification::Deserialiser(
    const TypeNetGestionDoubleAuthentificationAvantPINTemporaire& ANet, IChiffreurBase& AChiffreurBase,
    TypeSensibiliteDonnees ASensibiliteAvant) {
  // Temporaire has no counterpart in the older form and keeps its default of false, so a PIN read
  // from it counts as not temporary.
  TypeNetGestionDoubleAuthentification net;
  net.Mode = ANet.Mode;
  net.Alea = ANet.Alea;
  net.EmpreinteCodePIN = ANet.EmpreinteCodePIN;
  net.DateModif = ANet.DateModif;
  return Deserialiser(net, AChiffreurBase, ASensibiliteAvant);
}

// Mirror of Deserialiser: a field added to the record must be carried in both directions or it is
// lost on the next save.
TypeNetGestionDoubleAuthentification TypeGestionDoubleAuthentification::Depuis() const {
  TypeNetGestionDoubleAuthentification net;
  net.Mode = Mode;
  net.Alea = TypeNetChaineChiffreeSensible::DepuisChaineChiffreeSensible(Alea_);
  net.EmpreinteCodePIN = TypeNetChaineChiffreeSensible::DepuisChaineChiffreeSensible(EmpreinteCodePIN);
  net.DateModif = DateModif_;
  net.Temporaire = Temporaire_;
  return net;
}

}  // namespace orv

// The texts of the lists of IP address blocks and of the window that enters a block or a range.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// A single address has its own text; several use the range text below, with the first address as
// argument 0 and the last as argument 1.
inline constexpr StringView RS_IpSeule_S = u"Uniquement l'adresse IP %s";
inline constexpr StringView RS_PlageIp_SS = u"Adresses IP de %0:s à %1:s";
inline constexpr StringView RS_BlocsIp = u"Bloc d'adresses IP";
inline constexpr StringView RS_AjouterBlocIp = u"Ajouter un bloc d'adresses IP";

inline constexpr StringView RS_TitreSaisieIp = u"Saisie des adresses IP";
// Block and range are two ways of entering the same thing, since a range ends up converted into
// blocks.
inline constexpr StringView RS_ConfigMasque = u"Par bloc";
inline constexpr StringView RS_ConfigPlage = u"Par plage";
inline constexpr StringView RS_InformationsBloc = u"Saisir un bloc d'adresses IP :";
inline constexpr StringView RS_AdresseDebut = u"Première adresse IP du bloc";
inline constexpr StringView RS_HintAdresseDebut = u"Saisir la première adresse du bloc";
inline constexpr StringView RS_Masque = u"Masque";
inline constexpr StringView RS_HintMasque = u"Saisir le masque de sous réseau";
inline constexpr StringView RS_InformationsPlage = u"Saisir une plage d'adresses IP :";
inline constexpr StringView RS_DebutPlage = u"Première adresse IP de la plage";
inline constexpr StringView RS_HintPlageDebut = u"Saisir la première adresse de la plage";
inline constexpr StringView RS_FinPlage = u"Dernière adresse IP de la plage";
inline constexpr StringView RS_HintPlageFin = u"Saisir la dernière adresse de la plage";
// One range can need several blocks, because a mask only covers aligned powers of two: last bytes
// 1 to 4 take three, 1 alone, 2 to 3, then 4 alone.
inline constexpr StringView RS_PlagesAutorisees = u"Plage d'adresses IP convertie en blocs";
inline constexpr StringView RS_AnnulerSaisieIp = u"Annuler";
inline constexpr StringView RS_ValiderSaisieIp = u"Valider";
inline constexpr StringView RS_AdresseInvalide = u"Adresse invalide";
// The notes from here on run from the widest block to the narrowest: all addresses, the classic
// class A, B and C sizes (8, 16 and 24 network bits), then one address.
inline constexpr StringView RS_ToutesLesAdresses = u"(Toutes les adresses)";
inline constexpr StringView RS_ClasseA = u"(Adresse classe A)";
inline constexpr StringView RS_ClasseB = u"(Adresse classe B)";
inline constexpr StringView RS_ClasseC = u"(Adresse classe C)";
inline constexpr StringView RS_CetteAdresseSeulement = u"(Cette adresse seulement)";

}  // namespace orv

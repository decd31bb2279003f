// The font of a part of a printout (title, text, header, footer): its name, the size wanted and the
// size it may shrink to, in points; turned into pixels at the resolution of the printing of the
// moment. Kept in the print options' trees under "TailleSouhaitee", "TailleMin" and "Nom".
#pragma once

#include "platform/rtl/String.h"
#include "printing/dessin/ConvertisseurUnitesImp.h"

namespace orv {

class TProprietes;

class TPoliceImpression {
public:
  TPoliceImpression() = default;
  TPoliceImpression(StringView ANom, TypePica ATailleSouhaitee, TypePica ATailleMin)
      : FTailleSouhaitee(ATailleSouhaitee), FTailleMin(ATailleMin), FNom(ANom) {}

  TypePica TailleSouhaitee() const { return FTailleSouhaitee; }
  void SetTailleSouhaitee(TypePica AValeur) { FTailleSouhaitee = AValeur; }
  TypePica TailleMin() const { return FTailleMin; }
  void SetTailleMin(TypePica AValeur) { FTailleMin = AValeur; }
  const String& Nom() const { return FNom; }
  void SetNom(StringView AValeur) { FNom = String(AValeur); }

  // In pixels of the printing of the moment (ConvertisseurImpression).
  int32_t TailleSouhaiteeEnPixels(TypePica ADelta = 0) const;
  int32_t TailleMinEnPixels() const;

  void Assign(const TPoliceImpression& ASource) { *this = ASource; }
  // Each key read only when present; a value of another kind raises the tree's mismatch error.
  void LireProps(TProprietes& AProprietes);
  void EcrireProps(TProprietes& AProprietes) const;

  friend bool operator==(const TPoliceImpression&, const TPoliceImpression&) = default;

private:
  TypePica FTailleSouhaitee = 8;
  TypePica FTailleMin = 5;
  String FNom = u"Arial";
};

// Reads the nested tree at APath into AObjet (its LireProps) when there is one.
template <class T>
void LireSousProprietes(TProprietes& AProprietes, StringView APath, T& AObjet);
// Writes AObjet (its EcrireProps) into a new nested tree at APath.
template <class T>
void EcrireSousProprietes(TProprietes& AProprietes, StringView APath, const T& AObjet);

}  // namespace orv

#include "foundation/properties/Proprietes.h"

namespace orv {

template <class T>
void LireSousProprietes(TProprietes& AProprietes, StringView APath, T& AObjet) {
  TypeValeurProp valeur;
  if (AProprietes.ChercherValeur(APath, valeur)) AObjet.LireProps(*valeur.EnProprietes());
}

template <class T>
void EcrireSousProprietes(TProprietes& AProprietes, StringView APath, const T& AObjet) {
  auto fils = std::make_unique<TProprietes>();
  AObjet.EcrireProps(*fils);
  AProprietes.Ajouter(APath, TypeValeurProp(std::move(fils)));
}

}  // namespace orv

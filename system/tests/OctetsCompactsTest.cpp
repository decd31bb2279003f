#include "system/crypto/OctetsCompacts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/FormatSerialisation.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/serialisation/SerialisateurParametre.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Stream.h"
#include "system/crypto/ChaineChiffree.h"
#include "system/crypto/Offuscation.h"

namespace orv {
namespace {

TBytes MotifOctetsCompacts(std::size_t ATaille) {
  TBytes octets(ATaille);
  for (std::size_t i = 0; i < ATaille; ++i) octets[i] = static_cast<uint8_t>(i * 7 + 3);
  return octets;
}

// The records as they were, with their bytes in a TBytes: the forms the compact ones must keep.
struct TypeChaineOctetsEssai {
  TBytes FValeurChiffree;
};
ORV_ENREGISTREMENT(TypeChaineOctetsEssai, FValeurChiffree);
struct TypeTelephoneOctetsEssai {
  TypeChaineOctetsEssai FIndicatif;
  TypeChaineOctetsEssai FNumero;
};
ORV_ENREGISTREMENT(TypeTelephoneOctetsEssai, FIndicatif, FNumero);

// A value of type T written through a container of its serialiser, as a call or a table writes it.
template <class T>
TBytes EcrireOctetsCompactsEssai(const T& AValeur) {
  Ref<ISerialisateurParametre> serialisateur = SerialisateurDuType(TypeInfo<T>());
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"Valeur");
  serialisateur->CopierValeur(&AValeur, conteneur->AdresseValeur(), false);
  serialisateur->EcrireValeur(*conteneur, static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe(), false);
  serialisateur->LibererConteneur(conteneur, false);
  return flux.Bytes();
}

template <class T>
T LireOctetsCompactsEssai(const TBytes& AOctets) {
  Ref<ISerialisateurParametre> serialisateur = SerialisateurDuType(TypeInfo<T>());
  TBytesStream flux(AOctets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"Valeur");
  serialisateur->LireValeur(*conteneur, static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe(), false);
  EXPECT_EQ(flux.Position(), flux.Size());
  T valeur;
  serialisateur->CopierValeur(conteneur->AdresseValeur(), &valeur, false);
  serialisateur->LibererConteneur(conteneur, false);
  return valeur;
}

constexpr std::size_t kTaillesOctetsCompacts[] = {0, 1, 3, 4, 15, 16, 31, 32, 33, 255, 256, 65535, 65536, 70001};

TEST(OctetsCompacts, EverySizeKeepsItsBytesThroughCopiesAndMoves) {
  for (const std::size_t taille : kTaillesOctetsCompacts) {
    SCOPED_TRACE(taille);
    const TBytes attendus = MotifOctetsCompacts(taille);
    const TOctetsCompacts valeur(attendus);
    EXPECT_EQ(valeur.size(), taille);
    EXPECT_EQ(valeur.empty(), taille == 0);
    EXPECT_EQ(valeur.Octets(), attendus);
    EXPECT_EQ(static_cast<TBytes>(valeur), attendus);
    EXPECT_EQ(TBytes(valeur.begin(), valeur.end()), attendus);
    EXPECT_TRUE(valeur == attendus);
    if (taille > 0) EXPECT_EQ(valeur[taille - 1], attendus.back());

    TOctetsCompacts copie = valeur;
    EXPECT_TRUE(copie == valeur);
    if (taille > 0) EXPECT_NE(copie.data(), valeur.data());  // its own block
    TOctetsCompacts deplacee = std::move(copie);
    EXPECT_TRUE(copie.empty());  // NOLINT: the moved-from value is empty
    EXPECT_EQ(deplacee.Octets(), attendus);
    TOctetsCompacts affectee(TBytes{9});
    affectee = deplacee;
    EXPECT_EQ(affectee.Octets(), attendus);
    const TOctetsCompacts& elleMeme = affectee;
    affectee = elleMeme;  // assigned to itself, the value stays
    EXPECT_EQ(affectee.Octets(), attendus);
    affectee.clear();
    EXPECT_TRUE(affectee.empty());
    EXPECT_EQ(affectee.size(), 0u);
    EXPECT_TRUE(affectee.Octets().empty());
  }
}

// An obfuscated value of every size (the length kept on two bytes, or on four from 65535 on)
// gives back its bytes; copies share its block, moves hand it over, Dupliquer makes a new one.
TEST(OctetsCompacts, ObfuscatedValuesOfEverySizeShareTheirBlock) {
  for (const std::size_t taille : kTaillesOctetsCompacts) {
    SCOPED_TRACE(taille);
    const TBytes attendus = MotifOctetsCompacts(taille);
    const TValeurOffusquee valeur(attendus);
    EXPECT_EQ(valeur.Taille(), taille);
    EXPECT_EQ(valeur.Octets(), attendus);
    EXPECT_TRUE(std::ranges::equal(valeur.Vue(), attendus));

    TValeurOffusquee copie = valeur;
    EXPECT_TRUE(copie.MemeTableau(valeur));
    EXPECT_EQ(copie.Vue().data(), valeur.Vue().data());
    const TValeurOffusquee deplacee = std::move(copie);
    EXPECT_EQ(copie.Taille(), 0u);  // NOLINT: the moved-from value is empty
    EXPECT_TRUE(deplacee.MemeTableau(valeur));
    const TValeurOffusquee double_ = valeur.Dupliquer();
    EXPECT_EQ(double_.Octets(), attendus);
    EXPECT_EQ(double_.MemeTableau(valeur), taille == 0);
    TValeurOffusquee affectee(TBytes{9});
    affectee = valeur;
    EXPECT_TRUE(affectee.MemeTableau(valeur));
    const TValeurOffusquee& elleMeme = affectee;
    affectee = elleMeme;  // assigned to itself, the value stays
    EXPECT_EQ(affectee.Octets(), attendus);
    affectee = TValeurOffusquee();
    EXPECT_EQ(affectee.Taille(), 0u);
    EXPECT_EQ(valeur.Octets(), attendus);  // the other holders keep the bytes
  }
}

// A block held by as many values as its count can tell is not shared further: the next copy
// gets a block of its own with the same bytes, and every holder keeps them.
TEST(OctetsCompacts, ObfuscatedValuesHeldVeryOftenAreCopied) {
  const TBytes attendus = MotifOctetsCompacts(20);
  std::vector<TValeurOffusquee> copies(1, TValeurOffusquee(attendus));
  copies.reserve(70000);
  while (copies.size() < 70000) copies.push_back(copies.front());
  EXPECT_TRUE(copies[65534].MemeTableau(copies.front()));
  EXPECT_FALSE(copies[65535].MemeTableau(copies.front()));
  const TValeurOffusquee copieDeLaNouvelle = copies[65535];
  EXPECT_TRUE(copieDeLaNouvelle.MemeTableau(copies[65535]));
  EXPECT_EQ(copies.back().Octets(), attendus);
  EXPECT_EQ(ComparerValeursOffusquees(copies.front(), copies.back(), {}), 0);
  copies.resize(1);
  EXPECT_EQ(copies.front().Octets(), attendus);
}

// Released compact blocks serve the next values of their class: values of every small size
// (and a few larger ones) made and dropped in turn each keep their own bytes.
TEST(OctetsCompacts, ReleasedBlocksServeNewValuesWithoutOverlap) {
  const auto octets = [](std::size_t ATaille, std::size_t AGraine) {
    TBytes resultat(ATaille);
    for (std::size_t i = 0; i < ATaille; ++i) resultat[i] = static_cast<uint8_t>(i * 7 + AGraine);
    return resultat;
  };
  std::vector<std::pair<TOctetsCompacts, TBytes>> compacts;
  std::vector<std::pair<TValeurOffusquee, TBytes>> offusquees;
  for (std::size_t tour = 0; tour < 4; ++tour) {
    for (std::size_t taille = 1; taille <= 140; ++taille) {
      const TBytes attendus = octets(taille, compacts.size());
      compacts.emplace_back(TOctetsCompacts(attendus), attendus);
      offusquees.emplace_back(TValeurOffusquee(attendus), attendus);
    }
    for (std::size_t i = tour % 2; i < compacts.size(); i += 3) {
      compacts[i].first.clear();
      compacts[i].second.clear();
      offusquees[i].first = TValeurOffusquee();
      offusquees[i].second.clear();
    }
  }
  for (const auto& [valeur, attendus] : compacts) EXPECT_EQ(valeur.Octets(), attendus);
  for (const auto& [valeur, attendus] : offusquees) EXPECT_EQ(valeur.Octets(), attendus);
}

TEST(OctetsCompacts, EqualOnlyForTheSameBytes) {
  const TBytes base{1, 2, 3, 4};
  EXPECT_TRUE(TOctetsCompacts() == TOctetsCompacts(TBytes{}));
  EXPECT_TRUE(TOctetsCompacts() == TBytes{});
  EXPECT_FALSE(TOctetsCompacts() == base);
  EXPECT_FALSE(TOctetsCompacts(base) == (TBytes{1, 2, 3, 5}));
  EXPECT_FALSE(TOctetsCompacts(base) == (TBytes{1, 2, 3}));
  EXPECT_FALSE(TOctetsCompacts(base) == TOctetsCompacts(TBytes{1, 2, 3, 4, 0}));
  EXPECT_TRUE(TOctetsCompacts(base) == TOctetsCompacts(base));
  EXPECT_TRUE(base == TOctetsCompacts(base));
}

// Enciphered values hold their bytes compact, and are written and read exactly as the TBytes they
// held before: records, nested records, empty and long values.
TEST(OctetsCompacts, EncipheredValuesKeepTheFormOfTheirBytes) {
  static_assert(sizeof(TypeChaineChiffree) == sizeof(void*) && sizeof(TypeTelephoneChiffre) == 2 * sizeof(void*));
  for (const std::size_t taille : kTaillesOctetsCompacts) {
    SCOPED_TRACE(taille);
    const TBytes octets = MotifOctetsCompacts(taille);
    const TBytes forme = EcrireOctetsCompactsEssai(TypeChaineOctetsEssai{octets});
    EXPECT_EQ(EcrireOctetsCompactsEssai(TypeChaineChiffree::CreateValChiffree(octets)), forme);
    EXPECT_EQ(EcrireOctetsCompactsEssai(TypeChaineChiffreeSensible::CreateValChiffree(octets)), forme);
    EXPECT_EQ(LireOctetsCompactsEssai<TypeChaineChiffree>(forme).FValeurChiffree.Octets(), octets);
    EXPECT_EQ(LireOctetsCompactsEssai<TypeChaineChiffreeSensible>(forme).FValeurChiffree.Octets(), octets);

    const TBytes autre = MotifOctetsCompacts(taille / 2 + 1);
    const TBytes formeTelephone = EcrireOctetsCompactsEssai(TypeTelephoneOctetsEssai{{octets}, {autre}});
    const TypeTelephoneChiffre telephone{TypeChaineChiffreeSensible::CreateValChiffree(octets),
                                         TypeChaineChiffreeSensible::CreateValChiffree(autre)};
    EXPECT_EQ(EcrireOctetsCompactsEssai(telephone), formeTelephone);
    EXPECT_TRUE(LireOctetsCompactsEssai<TypeTelephoneChiffre>(formeTelephone) == telephone);
  }
}

TEST(OctetsCompacts, EmptyObfuscatedValuesHoldNoArray) {
  const TValeurOffusquee vide(TBytes{});
  EXPECT_TRUE(vide.Octets().empty());
  EXPECT_EQ(vide.Taille(), 0u);
  EXPECT_TRUE(vide.MemeTableau(TValeurOffusquee()));
  EXPECT_EQ(ComparerValeursOffusquees(vide, TValeurOffusquee(), {}), 0);
  const TypeMotDePasseOffusque plein = TypeMotDePasseOffusque::Create(u"secret");
  EXPECT_FALSE(vide.MemeTableau(plein.ValeurOffusquee));
  EXPECT_EQ(ValeurTransmise(OctetsTransmis(vide)).Taille(), 0u);
}

}  // namespace
}  // namespace orv

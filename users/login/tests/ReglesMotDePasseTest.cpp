/*
 * Checks the password rules and the small records used when an account is secured. A table drives
 * VerifContrainte and compares the verdict together with each error output, so that a refusal for
 * the wrong reason also fails. The other tests fix the selectable lengths, the threshold of a
 * strong policy, the one-byte size of the sets, and the copy and reset of the
 * double-authentication settings.
 */
#include <gtest/gtest.h>

#include <vector>

#include "users/login/DoubleAuthentification.h"
#include "users/login/SecurisationCompte.h"

namespace orv {

TEST(ReglesMotDePasse, VerifContrainte) {
  const TypeOptionsGenerationMotDePasse lettresChiffres{OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecAuMoinsUnChiffre};
  const TypeOptionsGenerationMotDePasse toutes{OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecAuMoinsUnChiffre,
                                               OGMDP_AvecAuMoinsUnCaractereSpecial,
                                               OGMDP_AvecMelangeMinusculeMajuscule};
  struct Cas {
    int32_t TailleMin;
    TypeOptionsGenerationMotDePasse Options;
    StringView MotDePasse;
    std::vector<String> Interdites;
    bool InterdireIdentique, Identique;
    bool Valide;
    TypesPwdChar Manquants;
    bool TropCourt, Chaines;
  };
  // Length and character kinds are judged separately: "Ab1!" is too short but lacks no kind. With
  // all four options, "abcdefgh1234" lacks only tcSpe and tcMaj, since its lower-case letters
  // satisfy tcMin. The last two rows differ only in the Identique flag: the password is refused
  // when it is set, with no error output raised.
  const Cas cas[] = {
      {12, lettresChiffres, u"abcdefgh1234", {}, false, false, true, {}, false, false},
      {12, lettresChiffres, u"abcdefghijkl", {}, false, false, false, {tcNum}, false, false},
      {12, lettresChiffres, u"Ab1!", {}, false, false, false, {}, true, false},
      {12, toutes, u"abcdefgh1234", {}, false, false, false, {tcSpe, tcMaj}, false, false},
      {12, toutes, u"Abcdefgh123!", {}, false, false, true, {}, false, false},
      {4, {}, u"dupont", {u"Dupont", u"dupont"}, false, false, false, {}, false, true},
      {12, lettresChiffres, u"abcdefgh1234", {}, true, true, false, {}, false, false},
      {12, lettresChiffres, u"abcdefgh1234", {}, true, false, true, {}, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.MotDePasse));
    // Declared inside the loop so that no error output carries over from one case to the next.
    TypesPwdChar manquants;
    bool tropCourt = false, repetitions = false, chaines = false;
    EXPECT_EQ(
        TUtilitaireMotDePasse::VerifContrainte(c.TailleMin, c.Options, c.MotDePasse, c.Interdites, c.InterdireIdentique,
                                               c.Identique, manquants, tropCourt, repetitions, chaines),
        c.Valide);
    EXPECT_EQ(manquants, c.Manquants);
    EXPECT_EQ(tropCourt, c.TropCourt);
    EXPECT_FALSE(repetitions);
    EXPECT_EQ(chaines, c.Chaines);
  }
}

TEST(ReglesMotDePasse, TaillesEtPolitiqueForte) {
  EXPECT_EQ(TUtilitaireMotDePasse::TaillesPossiblesMinMotDePasse(),
            (std::vector<int32_t>{12, 14, 16, 18, 20, 22, 24, 26}));
  const TypeOptionsGenerationMotDePasse deux{OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecAuMoinsUnChiffre};
  const TypeOptionsGenerationMotDePasse trois{OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecAuMoinsUnChiffre,
                                              OGMDP_AvecControleIdentifiantDifferent};
  // Both conditions are needed: two options are too few at 12 characters, and three options do not
  // make up for a length of 11.
  EXPECT_FALSE(TUtilitaireMotDePasse::PolitiqueMotDePasseForte(12, deux));
  EXPECT_TRUE(TUtilitaireMotDePasse::PolitiqueMotDePasseForte(12, trois));
  EXPECT_FALSE(TUtilitaireMotDePasse::PolitiqueMotDePasseForte(11, trois));
  // Sets keep the sizes they travel with.
  static_assert(TypeOptionsGenerationMotDePasse::Taille == 1);
  // One byte can hold a set of up to eight members. The five password options and the six actions
  // fit; a ninth member in either would need a second byte and change the exchanged form.
  static_assert(TypeActionsIHMSecurisationCompte::Taille == 1);
  static_assert(TypeModesGestionDoubleAuthentification::Taille == 1);
}

TEST(ReglesMotDePasse, SecurisationCompteEtDoubleAuthentification) {
  TypeInfosSecurisationCompte infos;
  // A new record has an empty set of actions, so nothing is asked of the user until an action is
  // included.
  EXPECT_FALSE(infos.AuMoinsUneActionEstNecessaire());
  infos.FActions.Inclure(AIHMSC_ChoixStrategie);
  EXPECT_TRUE(infos.AuMoinsUneActionEstNecessaire());
  EXPECT_TRUE(infos.ActionAFaire(AIHMSC_ChoixStrategie));
  EXPECT_FALSE(infos.ActionAFaire(AIHMSC_SaisieCodePINetSource));

  TypeGestionDoubleAuthentification gda;
  gda.Mode = MGDA_SaisieCodePIN;
  gda.Temporaire_ = true;
  // The bytes are taken as already encrypted, which is why the same {1, 2} is expected in
  // FValeurChiffree after the copy.
  gda.EmpreinteCodePIN = TypeChaineChiffreeSensible::CreateValChiffree(TBytes{1, 2});
  gda.DateModif_ = 3.25;
  const TypeNetGestionDoubleAuthentification net = gda.Depuis();
  EXPECT_EQ(net.Mode, MGDA_SaisieCodePIN);
  EXPECT_TRUE(net.Temporaire);
  EXPECT_EQ(net.EmpreinteCodePIN.FValeurChiffree, (TBytes{1, 2}));
  EXPECT_EQ(net.DateModif, 3.25);
  // The net form was copied before this reset, and the reset must clear the mode, the temporary
  // flag and the PIN fingerprint.
  gda.Initialiser();
  EXPECT_EQ(gda.Mode, MGDA_PasEncoreChoisi);
  EXPECT_FALSE(gda.Temporaire_);
  EXPECT_TRUE(gda.EmpreinteCodePIN.FValeurChiffree.empty());

  EXPECT_EQ(StrModeGestionDoubleAuthentification(MGDA_NotificationSeulement),
            u"L'utilisateur a choisi de sécuriser son compte via l'envoi de notifications.");
}

}  // namespace orv

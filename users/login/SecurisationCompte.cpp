/*
 * Turns the options of a password policy into the character kinds that
 * TCustomCodage::VerifierString must find, then adds the rule against an identical password. The
 * short VerifContrainte forwards to the long one with throwaway out flags, so both give the same
 * verdict. Beside them, the code lists the selectable minimum lengths, rates a policy's strength
 * and stores the values that describe a connection source. The password functions keep no state
 * between calls.
 */
#include "users/login/SecurisationCompte.h"

#include <algorithm>

namespace orv {

void TypeInfosSecurisationCompte::AffecterValeursSystemes(TypeGenreSourceConnexion AGenre,
                                                          const TypeMotDePasseOffusque& AIdentifiant,
                                                          const TypeMotDePasseOffusque& ALibelle) {
  FGenreSourceConnexion = AGenre;
  FIdentifiantSysteme = AIdentifiant;
  FLibelleSysteme = ALibelle;
}

bool TUtilitaireMotDePasse::VerifContrainte(int32_t ATailleMinMotDePasse,
                                            TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse,
                                            StringView AMotDePasse, const std::vector<String>& AChainesInterdites,
                                            bool AInterdireMDPIdentique, bool AMotDePasseIdentique,
                                            TypesPwdChar& AErrTypesManquants, bool& AErrTropCourt,
                                            bool& AErrRepetitions, bool& AErrChaines) {
  // Works on a copy because the caller's list is const. The sort must come before std::unique,
  // which drops only neighbouring equal strings. Equality is exact here, so "Dupont" and "dupont"
  // both stay.
  std::vector<String> interdites(AChainesInterdites);
  std::sort(interdites.begin(), interdites.end());
  interdites.erase(std::unique(interdites.begin(), interdites.end()), interdites.end());
  TypesPwdChar obligatoires;
  if (AOptionsGenerationMotDePasse.Contient(OGMDP_AvecAuMoinsUneLettre)) obligatoires.Inclure(tcLet);
  if (AOptionsGenerationMotDePasse.Contient(OGMDP_AvecAuMoinsUnChiffre)) obligatoires.Inclure(tcNum);
  if (AOptionsGenerationMotDePasse.Contient(OGMDP_AvecAuMoinsUnCaractereSpecial)) obligatoires.Inclure(tcSpe);
  // This one option asks for two kinds, a lower-case and an upper-case letter, so a password can
  // fail it on either alone.
  if (AOptionsGenerationMotDePasse.Contient(OGMDP_AvecMelangeMinusculeMajuscule)) {
    obligatoires.Inclure(tcMin);
    obligatoires.Inclure(tcMaj);
  }
  const bool valide = TCustomCodage::VerifierString(AMotDePasse, ATailleMinMotDePasse, false, obligatoires, interdites,
                                                    kOccurencesParDefaut, AErrTypesManquants, AErrTropCourt,
                                                    AErrRepetitions, AErrChaines);
  // The identical-password rule applies only when both flags are true. A refusal for this reason
  // alone sets none of the four error outputs, so a caller that wants to explain it must look at
  // its own two flags.
  return valide && !(AInterdireMDPIdentique && AMotDePasseIdentique);
}

bool TUtilitaireMotDePasse::VerifContrainte(int32_t ATailleMinMotDePasse,
                                            TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse,
                                            StringView AMotDePasse, const std::vector<String>& AChainesInterdites,
                                            bool AInterdireMDPIdentique, bool AMotDePasseIdentique) {
  TypesPwdChar manquants;
  bool tropCourt = false, repetitions = false, chaines = false;
  return VerifContrainte(ATailleMinMotDePasse, AOptionsGenerationMotDePasse, AMotDePasse, AChainesInterdites,
                         AInterdireMDPIdentique, AMotDePasseIdentique, manquants, tropCourt, repetitions, chaines);
}

std::vector<int32_t> TUtilitaireMotDePasse::TaillesPossiblesMinMotDePasse() {
  std::vector<int32_t> tailles;
  for (int32_t t = 12; t <= 26; t += 2) tailles.push_back(t);
  return tailles;
}

bool TUtilitaireMotDePasse::PolitiqueMotDePasseForte(int32_t ATailleMinMotDePasse,
                                                     TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse) {
  int nombre = 0;
  // Relies on the enumerators being contiguous from the first option to the last; an option added
  // after the current last one would not be counted.
  for (int o = OGMDP_AvecAuMoinsUneLettre; o <= OGMDP_AvecControleIdentifiantDifferent; ++o)
    if (AOptionsGenerationMotDePasse.Contient(static_cast<TypeOptionGenerationMotDePasse>(o))) ++nombre;
  return ATailleMinMotDePasse > 11 && nombre > 2;
}

}  // namespace orv

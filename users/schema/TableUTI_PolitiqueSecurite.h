// The security policies of the users base: for each kind of person who logs in, the password rules
// and the double-authentication modes that apply. The console shows and edits them; the login
// reads the policy of the user's kind.
#pragma once

#include <cstdint>

#include "platform/rtl/DateTime.h"
#include "users/login/DoubleAuthentification.h"
#include "users/login/SecurisationCompte.h"
#include "users/schema/XiCSType.h"

namespace orv {

// The kinds of person a policy applies to.
ORV_ENUMERATION(TypeGenreIndividuAuthentifiable, uint8_t, GIAU_Indefini, GIAU_Administratif, GIAU_Professeur,
                GIAU_Personnel, GIAU_Eleve, GIAU_Responsable, GIAU_MaitreDeStage, GIAU_Contact, GIAU_Appariteur,
                GIAU_InspecteurPedagogique);

struct TypePolitiqueSecurite {
  uint32_t Ident = 0;
  TypeGenreIndividuAuthentifiable GenreIndividuAuthentifiable = GIAU_Indefini;
  int32_t TailleMinMotDePasse = 0;
  TypeOptionsGenerationMotDePasse OptionsGenerationMotDePasse{};
  // When the complexity rules last changed.
  TDateTime DateModificationComplexiteMotDePasse = 0;
  bool AutoriserReInitialisationMotDePasse = false;
  int32_t DureeMaximumMotDePasse = 0;
  TypePolitiqueChangementMotDePassePerime PolitiqueChangementMotDePassePerime = PCMPP_Aucune;
  bool ActiverEnvoiCodePINParSMS = false;
  bool AutoriseChoixStrategieDoubleAuth = false;
  TypeModesGestionDoubleAuthentification ModesDoubleAuthentification{};
  bool AutoriserReInitialisationCodePIN = false;
};
ORV_ENREGISTREMENT(TypePolitiqueSecurite, Ident, GenreIndividuAuthentifiable, TailleMinMotDePasse,
                   OptionsGenerationMotDePasse, DateModificationComplexiteMotDePasse,
                   AutoriserReInitialisationMotDePasse, DureeMaximumMotDePasse, PolitiqueChangementMotDePassePerime,
                   ActiverEnvoiCodePINParSMS, AutoriseChoixStrategieDoubleAuth, ModesDoubleAuthentification,
                   AutoriserReInitialisationCodePIN);
static_assert(sizeof(TypeOptionsGenerationMotDePasse) == 1 && sizeof(TypeModesGestionDoubleAuthentification) == 1);

// At most one policy per kind of person (unique index); a new policy is all zero.
class TXiPolitiqueSecurite : public TXiClientServeur<TypePolitiqueSecurite> {
  ORV_CLASSE(TXiPolitiqueSecurite, TXiClientServeur<TypePolitiqueSecurite>)
public:
  TXiPolitiqueSecurite();

  // 0 when the kind has no policy.
  uint32_t NumeroPolitiqueDeGenre(TypeGenreIndividuAuthentifiable AGenre);
  bool PolitiqueExiste(TypeGenreIndividuAuthentifiable AGenre);
  // Raises EExceptionArticleInexistant when the kind has no policy.
  void LirePolitique(TypeGenreIndividuAuthentifiable AGenre, TypePolitiqueSecurite& APolitique);

  TIndexComparaison<TypePolitiqueSecurite>* FIndexGenre;
};

}  // namespace orv

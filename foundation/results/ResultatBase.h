// The fixed results and the refusals of the base operations that servers
// return to the console: rights missing, an element that cannot be deleted or
// modified, partial batches, document models and photos that could not be
// handled. Each result gives the text of its resource string as its message
// and travels as its parent does (no field of its own); each exception
// travels so that the kind of refusal reaches the console with it.
#pragma once

#include "foundation/results/Chaines_Resultats.h"
#include "foundation/results/ResultatOperationTableau.h"

namespace orv {

// The base result class of the database engine: an error without a message
// of its own.
class TResultatBase : public TErreur_ {
  ORV_CLASSE(TResultatBase, TErreur_)
public:
  using TErreur_::TErreur_;
};

// A result class that only gives a fixed message.
#define ORV_RESULTAT_MESSAGE_FIXE(Classe, Parent, Texte) \
  class Classe : public Parent {                         \
    ORV_CLASSE(Classe, Parent)                           \
  public:                                                \
    using Parent::Parent;                                \
    String GetMessage() override { return String(Texte); } \
  }

// An error that is also a cancellation, counted among the failures.
class TResultatBaseAnnulationTraitementAvecErreur : public TResultatBase {
  ORV_CLASSE(TResultatBaseAnnulationTraitementAvecErreur, TResultatBase)
public:
  using TResultatBase::TResultatBase;
  String GetMessage() override { return String(RS_ErreurAnnulationTraitementAvecErreur); }
  bool EstAnnulation() override { return true; }
};

// A cancellation that is no error, counted among the successes.
class TResultatBaseAnnulationTraitementSansErreur : public TResultat {
  ORV_CLASSE(TResultatBaseAnnulationTraitementSansErreur, TResultat)
public:
  using TResultat::TResultat;
  String GetMessage() override { return String(RS_ErreurAnnulationTraitementSansErreur); }
  bool EstErreur() override { return false; }
  bool EstAnnulation() override { return true; }
};

class TResultatBaseDroitsInsuffisants : public TResultatBaseAnnulationTraitementAvecErreur,
                                        public IResultatDroitsInsuffisant {
  ORV_CLASSE(TResultatBaseDroitsInsuffisants, TResultatBaseAnnulationTraitementAvecErreur,
             IResultatDroitsInsuffisant)
public:
  using TResultatBaseAnnulationTraitementAvecErreur::TResultatBaseAnnulationTraitementAvecErreur;
  String GetMessage() override { return String(RS_ErreurDroitsInsuffisants); }
};

ORV_RESULTAT_MESSAGE_FIXE(TResultatBaseSuppressionElementImpossible, TResultatBase,
                          RS_ErreurSuppressionElementImpossible);
ORV_RESULTAT_MESSAGE_FIXE(TResultatBaseModificationElementImpossible, TResultatBase,
                          RS_ErreurModificationElementImpossible);
ORV_RESULTAT_MESSAGE_FIXE(TResultatBaseModificationElementParDefautImpossible, TResultatBase,
                          RS_ErreurModificationElementParDefautImpossible);
ORV_RESULTAT_MESSAGE_FIXE(TResultatModeleDocumentOriginalInexistant, TResultatBase,
                          RS_ErreurModeleDocumentOriginalInexistant);
ORV_RESULTAT_MESSAGE_FIXE(TResultatBaseLoginDejaUtilise, TResultatBase, RS_ErreurLoginDejaUtilise);
// Neither an error nor a cancellation.
ORV_RESULTAT_MESSAGE_FIXE(TResultatErreurFichierPhoto, TResultat, RS_ErreurFichierPhoto);
ORV_RESULTAT_MESSAGE_FIXE(TResultatBaseClassePrevNonConcerne1ereChaire, TResultatBaseAnnulationTraitementSansErreur,
                          RS_ClasseNon1ereChaire);
ORV_RESULTAT_MESSAGE_FIXE(TResultatBaseMefNonConcerne1ereChaire, TResultatBaseAnnulationTraitementSansErreur,
                          RS_MEFNon1ereChaire);

// A cancellation that is also an error.
class TResultatErreurModeleDocument : public TResultatBaseAnnulationTraitementSansErreur {
  ORV_CLASSE(TResultatErreurModeleDocument, TResultatBaseAnnulationTraitementSansErreur)
public:
  using TResultatBaseAnnulationTraitementSansErreur::TResultatBaseAnnulationTraitementSansErreur;
  String GetMessage() override { return String(RS_ErreurLectureModeleDocument); }
  bool EstErreur() override { return true; }
};

// Batches partly done: flags and content of TResultatOperationTableau.
ORV_RESULTAT_MESSAGE_FIXE(TResultatBaseSuppressionTableauPartielle, TResultatOperationTableau,
                          RS_ErreurSuppressionPartielle);
ORV_RESULTAT_MESSAGE_FIXE(TResultatBaseModificationTableauPartielle, TResultatOperationTableau,
                          RS_ErreurModificationPartielle);
ORV_RESULTAT_MESSAGE_FIXE(TResultatBaseCreationTableauPartielle, TResultatOperationTableau,
                          RS_ErreurCreationPartielle);
ORV_RESULTAT_MESSAGE_FIXE(TResultatBaseAJoutModifIndispoRencontreTableauPartielle, TResultatOperationTableau,
                          RS_ErreurAJoutModifIndispoRencontrePartielle);
ORV_RESULTAT_MESSAGE_FIXE(TResultatBaseCreationConseilsTableauPartielle, TResultatOperationTableau,
                          RS_ErreurCreationConseilPourLesClasses);
ORV_RESULTAT_MESSAGE_FIXE(TResultatBaseCreationTableauPartielleAPartirEleve, TResultatOperationTableau,
                          RS_ErreurCreationPartielleAPartirEleve);
ORV_RESULTAT_MESSAGE_FIXE(TResultatBaseAjouterAuParticipantConseilTableauPartielle, TResultatOperationTableau,
                          RS_ErreurAjouterAuParticipantConseilPartielle);
ORV_RESULTAT_MESSAGE_FIXE(TResultatBaseEnleverAuParticipantConseilTableauPartielle, TResultatOperationTableau,
                          RS_ErreurEnleverAuParticipantConseilPartielle);

#undef ORV_RESULTAT_MESSAGE_FIXE

// Refusals of the base operations: a mandatory value missing, a duplicate, a
// modification, creation or deletion refused. The message and the title come
// from the server.
class EExceptionValeurObligatoire : public EExceptionSerialisableAvecTitre {
  ORV_EXCEPTION_SERIALISABLE(EExceptionValeurObligatoire, EExceptionSerialisableAvecTitre)
};
class EExceptionDoublon : public EExceptionSerialisableAvecTitre {
  ORV_EXCEPTION_SERIALISABLE(EExceptionDoublon, EExceptionSerialisableAvecTitre)
};
class EErreurModificationImpossible : public EExceptionSerialisableAvecTitre {
  ORV_EXCEPTION_SERIALISABLE(EErreurModificationImpossible, EExceptionSerialisableAvecTitre)
};
class EErreurCreationImpossible : public EExceptionSerialisableAvecTitre {
  ORV_EXCEPTION_SERIALISABLE(EErreurCreationImpossible, EExceptionSerialisableAvecTitre)
};
class EErreurSuppressionImpossible : public EExceptionSerialisableAvecTitre {
  ORV_EXCEPTION_SERIALISABLE(EErreurSuppressionImpossible, EExceptionSerialisableAvecTitre)
};

}  // namespace orv

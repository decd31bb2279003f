// The errors a data server answers when the administrator puts its base into service or takes it
// out of service. They travel back serialised and are rebuilt as their own class (their classes are
// declared at start-up); the extension that asked catches one and calls its GererErreur, which
// shows it or asks the administrator, may change the context so that the operation is tried again,
// and may name the tab where the cause can be fixed. Each is written as the message, the title and
// the recoverable flag, then its own fields. GUI thread only (they show messages).
#pragma once

#include <cstdint>

#include "comm/channels/ModeDeconnexionApplicatif.h"
#include "comm/tcp/InterfacesGestionSessions.h"
#include "foundation/serialisation/ExceptionSerialisable.h"

namespace orv {

// What putting a base into service checks; an error may clear a check so that the next try skips it.
struct TypeContexteActivation {
  bool VerifierEmplacementBase = true;
  bool VerifierArchiveSauvegarde = true;
};

// What taking a base out of service says and checks.
struct TypeContexteDesactivation {
  TypeModeDeconnexionApplicatif Motif = MDA_Aucun;
  bool VerifierClients = true;
};

class EErreurActivationDesactivationServeur : public EExceptionSerialisable {
  ORV_EXCEPTION_SERIALISABLE(EErreurActivationDesactivationServeur, EExceptionSerialisable)
  EErreurActivationDesactivationServeur(String ATitre, String AMessage);

  // The message under its title: a box closing by itself after 10 seconds when the program runs as
  // the service (nobody may be there to close it), else the error box.
  void AfficherMessageDErreur() const;

  const String& Titre() const { return FTitre; }
  bool EstRecuperable() const { return FRecuperable; }

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

protected:
  String FTitre;
  bool FRecuperable = false;
};

class EErreurActivationServeur : public EErreurActivationDesactivationServeur {
  ORV_EXCEPTION_SERIALISABLE(EErreurActivationServeur, EErreurActivationDesactivationServeur)
  // True: AContexte changed and putting into service may be tried again with it. AIDAffichage may
  // receive the tab where the cause can be fixed. Here: a non-recoverable error is shown; false.
  virtual bool GererErreur(TypeContexteActivation& AContexte, String& AIDAffichage) const;
};

class EErreurDesactivationServeur : public EErreurActivationDesactivationServeur {
  ORV_EXCEPTION_SERIALISABLE(EErreurDesactivationServeur, EErreurActivationDesactivationServeur)
  // As EErreurActivationServeur::GererErreur, for taking out of service.
  virtual bool GererErreur(TypeContexteDesactivation& AContexte, String& AIDAffichage) const;
};

class EErreurRecuperableActivationServeur : public EErreurActivationServeur {
  ORV_EXCEPTION_SERIALISABLE(EErreurRecuperableActivationServeur, EErreurActivationServeur)
  EErreurRecuperableActivationServeur(String ATitre, String AMessage);
};

class EErreurNonRecuperableActivationServeur : public EErreurActivationServeur {
  ORV_EXCEPTION_SERIALISABLE(EErreurNonRecuperableActivationServeur, EErreurActivationServeur)
};

class EErreurRecuperableDesactivationServeur : public EErreurDesactivationServeur {
  ORV_EXCEPTION_SERIALISABLE(EErreurRecuperableDesactivationServeur, EErreurDesactivationServeur)
  EErreurRecuperableDesactivationServeur(String ATitre, String AMessage);
};

class EErreurNonRecuperableDesactivationServeur : public EErreurDesactivationServeur {
  ORV_EXCEPTION_SERIALISABLE(EErreurNonRecuperableDesactivationServeur, EErreurDesactivationServeur)
};

// The base sits where the server refuses to serve it from (a network drive among others).
class EErreurMiseEnServiceEmplacementBaseInaproprie : public EErreurRecuperableActivationServeur {
  ORV_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceEmplacementBaseInaproprie, EErreurRecuperableActivationServeur)
  EErreurMiseEnServiceEmplacementBaseInaproprie(String AMessage, String ANomBase, bool ADisqueReseau);

  // Shown; the next try skips the check of the base's place: true.
  bool GererErreur(TypeContexteActivation& AContexte, String& AIDAffichage) const override;

  const String& NomBase() const { return FNomBase; }
  bool DisqueReseau() const { return FDisqueReseau; }

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  String FNomBase;
  bool FDisqueReseau = false;
};

#define ORV_ERREUR_ACTIVATION(Classe, Parent)  \
  class Classe : public Parent {               \
    ORV_EXCEPTION_SERIALISABLE(Classe, Parent) \
  }

ORV_ERREUR_ACTIVATION(EErreurMiseEnServiceServeurDeconnecteDuControleur, EErreurNonRecuperableActivationServeur);

// The backup or archiving settings are wrong: shown, and the tab of those settings named. The name's
// spelling is the one the servers send.
class EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage : public EErreurNonRecuperableActivationServeur {
  ORV_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage,
                             EErreurNonRecuperableActivationServeur)
  bool GererErreur(TypeContexteActivation& AContexte, String& AIDAffichage) const override;
};

ORV_ERREUR_ACTIVATION(EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule,
                      EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage);
ORV_ERREUR_ACTIVATION(EErreurMiseEnServiceEmplacementArchivageEnLectureSeule,
                      EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage);
ORV_ERREUR_ACTIVATION(EErreurMiseEnServiceBaseNonChargee, EErreurNonRecuperableActivationServeur);
ORV_ERREUR_ACTIVATION(EErreurMiseEnServiceFichierInaccessible, EErreurNonRecuperableActivationServeur);
ORV_ERREUR_ACTIVATION(EErreurMiseEnServiceBaseNonSauvee, EErreurNonRecuperableActivationServeur);
ORV_ERREUR_ACTIVATION(EErreurMiseEnServiceFichiersBaseInvalides, EErreurNonRecuperableActivationServeur);
ORV_ERREUR_ACTIVATION(EErreurMiseEnServiceFormatFichierInconnu, EErreurNonRecuperableActivationServeur);
ORV_ERREUR_ACTIVATION(EErreurMiseEnServiceArchiveOuverte, EErreurNonRecuperableActivationServeur);
ORV_ERREUR_ACTIVATION(EErreurMiseEnServiceMdPAdminNonValide, EErreurNonRecuperableActivationServeur);
ORV_ERREUR_ACTIVATION(EErreurMiseEnServiceServiceNTPresent, EErreurNonRecuperableActivationServeur);
ORV_ERREUR_ACTIVATION(EErreurMiseEnServiceServeurDonneesSansNomPublie, EErreurNonRecuperableActivationServeur);
ORV_ERREUR_ACTIVATION(EErreurMiseEnServiceParametresSecuriteIncorrects, EErreurNonRecuperableActivationServeur);

// The authentication delegations are wrong: shown, and the tab of the delegations named.
class EErreurMiseEnServiceParametresDelegationsIncorrects : public EErreurNonRecuperableActivationServeur {
  ORV_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceParametresDelegationsIncorrects,
                             EErreurNonRecuperableActivationServeur)
  bool GererErreur(TypeContexteActivation& AContexte, String& AIDAffichage) const override;
};

ORV_ERREUR_ACTIVATION(EErreurArretMiseEnServiceClientEnModeExclusif, EErreurNonRecuperableDesactivationServeur);

#undef ORV_ERREUR_ACTIVATION

// Users are still connected to the base: the administrator is asked whether to stop anyway. The
// question's title arrives as the title and its text as the message; the server's product gives
// both (TitreQuestion, MessageQuestion) when it raises the error.
class EErreurArretMiseEnServiceClientsConnectes : public EErreurRecuperableDesactivationServeur {
  ORV_EXCEPTION_SERIALISABLE(EErreurArretMiseEnServiceClientsConnectes, EErreurRecuperableDesactivationServeur)
  // The texts stay empty here: a product's class fills them from its own TitreQuestion and
  // MessageQuestion.
  EErreurArretMiseEnServiceClientsConnectes(String ANomServeurDonnees, const TypeDecompteSessions& ANbClients);

  // Asks the question; yes: the next try skips the check of the clients, true; no: false.
  bool GererErreur(TypeContexteDesactivation& AContexte, String& AIDAffichage) const override;

  // The question's title and text for a server and its counts; none for a server of no product.
  virtual String TitreQuestion(StringView ANomServeurDonnees) const;
  virtual String MessageQuestion(StringView ANomServeurDonnees, const TypeDecompteSessions& ANbClients) const;

  const String& NomServeurDonnees() const { return FNomServeurDonnees; }
  // NbClientsEchangeData does not travel: 0 once read back.
  const TypeDecompteSessions& DecompteSessions() const { return FDecompteSessions; }

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

protected:
  String FNomServeurDonnees;
  TypeDecompteSessions FDecompteSessions;
};

// Declares the classes of this unit, so that the servers' answers naming them are read back as
// them (the product's own classes are declared by the console).
void DeclarerErreursActivationDesactivationServeur();

}  // namespace orv

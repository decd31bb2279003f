// The journal of the user sessions' life ("SessionsUtilisateurs"): one file a day under
// <folder>/Journaux/SessionsUtilisateurs, each line stamped with the local time and its offset.
// Server-side hosts create it and hand it to the sessions; the console creates none. It starts
// switched off; the changes of the current session are written only once their switch is on.
// A reconnection token lets a client take a frozen session back: it is written as a fingerprint
// (the first 8 hexadecimal digits of the SHA-256 of its text), never in clear.
#pragma once

#include "foundation/logging/JournalHttpPeriodiqueSimple.h"
#include "users/sessions/InterfacesSessions.h"

namespace orv {

// The folder under which a host keeps its journals.
class IFournisseurDossierTraces : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6054479D-9AC8-4B03-95C9-8479468F286A}");
  virtual String GetDossier() = 0;

protected:
  ~IFournisseurDossierTraces() = default;
};

// The written form of a reconnection token: 8 upper-case hexadecimal digits.
String EmpreinteJetonReconnexion(const Guid& AJeton);

class TTraceurSessionsUtilisateurs : public TJournalHttpPeriodiqueSimple, public ITraceurSessionsUtilisateurs {
  ORV_CLASSE(TTraceurSessionsUtilisateurs, TJournalHttpPeriodiqueSimple, ITraceurSessionsUtilisateurs)
public:
  // Asks AFournisseur for its folder once. Frees itself with its last reference.
  explicit TTraceurSessionsUtilisateurs(const Ref<IFournisseurDossierTraces>& AFournisseur);

  // The switch of the changes of the current session (off at creation).
  void SetTracerChangementSessionCourante(bool AActif) { FTracerChangementSessionCourante = AActif; }
  bool GetTracerChangementSessionCourante() const { return FTracerChangementSessionCourante; }

  // Creation, local session, filling and change of the current session swallow any failure of
  // formatting or writing; the other operations let it through.
  void TracerCreation(ISessionUtilisateur* ASession) override;
  void TracerSessionLocale(const Guid& AIdSession) override;
  void TracerRemplissage(ISessionUtilisateur* ASession, TQui* AQui, int32_t ANombreRestant) override;
  void TracerFinRemplissage(ISessionUtilisateur* ASession, TQui* AQui, int32_t ANombreRestant) override;
  void TracerSessionMemorisee(const Guid& AIdSession, int32_t AOuvertes, int32_t AGelees) override;
  void TracerPurge(int32_t AOuvertes, int32_t AGelees) override;
  void TracerSessionInvalide(const Guid& AIdSession) override;
  void TracerSessionRevalidee(ISessionUtilisateur* ASession, bool AJetonChange) override;
  void TracerSessionDegelee(const Guid& AIdSession, int32_t AOuvertes, int32_t AGelees) override;
  void TracerSessionGelee(const Guid& AIdSession, int32_t AOuvertes, int32_t AGelees) override;
  void TracerSessionDesenregistree(const Guid& AIdSession, int32_t AOuvertes, int32_t AGelees) override;
  void TracerSuppression(const Guid& AIdSession) override;
  void TracerChangementSessionCourante(ISessionUtilisateur* AAncienne, ISessionUtilisateur* ANouvelle,
                                       int32_t ANiveau) override;
  void TracerSessionInvalideAcces(const Guid& AIdSession) override;

private:
  bool FTracerChangementSessionCourante = false;
};

}  // namespace orv

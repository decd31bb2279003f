// What user sessions call on and what may be attached to them: the extensions that hear of the
// users base loading or ask to be released with the session, the fillers that attach rights and
// services to a new session, the identity factories of the sessions manager, the tracer of the
// sessions' life and the identifiers of the information extension of each genre of session.
#pragma once

#include <cstdint>
#include <memory>

#include "comm/tcp/SessionUtilisateur.h"
#include "foundation/object/Interface.h"

namespace orv {

// An extension that hears of the users base being loaded.
class IDroitAbonneChargementBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6A32F0F6-81E5-4E69-90A1-BA22B518D103}");
  virtual void SurChargementBase() = 0;

protected:
  ~IDroitAbonneChargementBase() = default;
};

// An extension that holds resources to release when its session releases its own.
class IExtensionSessionLiberable : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{709839F0-B72A-422A-8FB5-03C28C22B657}");
  virtual void Liberer() = 0;

protected:
  ~IExtensionSessionLiberable() = default;
};

// The information extension of each genre of session, found by GetInformations.
inline constexpr Guid kGuidInformationsSessionApplicative = Guid::Litteral("{76A9EDBD-EE28-45B0-A161-A154380EED4D}");
inline constexpr Guid kGuidInformationsSessionClientExecutable =
    Guid::Litteral("{A0C68666-248B-4A29-BFD0-222A243F4864}");
inline constexpr Guid kGuidInformationsSessionClientHttp = Guid::Litteral("{99B1762A-5A9B-4344-A220-A40164787372}");
inline constexpr Guid kGuidInformationsSessionApi = Guid::Litteral("{D2C1951F-616C-46F5-A230-ACFB7EE466B1}");

// Attaches rights and services to the sessions it concerns, at once or once it can (usually when
// the users base is loaded). Its exceptions reach the caller of the session's creation.
class IRemplisseurSessionUtilisateur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{FB978C08-984B-40D0-9800-9D06A2F2F4EE}");
  virtual bool Concerne(ISessionUtilisateur* ASession) = 0;
  virtual bool PeutRemplir(ISessionUtilisateur* ASession) = 0;
  virtual void Remplir(ISessionUtilisateur* ASession) = 0;

protected:
  ~IRemplisseurSessionUtilisateur() = default;
};

// What the sessions manager asks of an identity factory: whether it gives the identity of a new
// session, and that identity (owned by the session afterwards).
class IInstanciateurQui : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3E9C51B7-8D24-4A6F-B0E3-72C5A19D84F6}");
  virtual bool Accepte(TypeGenreSession AGenreSession, const Guid& AIdSession, const Ref<IInterface>& AParametre,
                       uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) = 0;
  virtual std::unique_ptr<TQui> CreerQui(TypeGenreSession AGenreSession, const Guid& AIdSession,
                                         const Ref<IInterface>& AParametre, uint8_t AGenreUtilisateur,
                                         uint32_t AIdentUtilisateur, int32_t AValeur) = 0;

protected:
  ~IInstanciateurQui() = default;
};

// Writes the life of the sessions into a dated journal. Counts are the manager's open and frozen
// sessions at the time of the call. A session given as nil is written "null".
class ITraceurSessionsUtilisateurs : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{FA6F8C2F-5FC8-449F-8308-87563947DF04}");
  virtual void TracerCreation(ISessionUtilisateur* ASession) = 0;
  virtual void TracerSessionLocale(const Guid& AIdSession) = 0;
  virtual void TracerRemplissage(ISessionUtilisateur* ASession, TQui* AQui, int32_t ANombreRestant) = 0;
  virtual void TracerFinRemplissage(ISessionUtilisateur* ASession, TQui* AQui, int32_t ANombreRestant) = 0;
  virtual void TracerSessionMemorisee(const Guid& AIdSession, int32_t AOuvertes, int32_t AGelees) = 0;
  virtual void TracerPurge(int32_t AOuvertes, int32_t AGelees) = 0;
  virtual void TracerSessionInvalide(const Guid& AIdSession) = 0;
  virtual void TracerSessionRevalidee(ISessionUtilisateur* ASession, bool AJetonChange) = 0;
  virtual void TracerSessionDegelee(const Guid& AIdSession, int32_t AOuvertes, int32_t AGelees) = 0;
  virtual void TracerSessionGelee(const Guid& AIdSession, int32_t AOuvertes, int32_t AGelees) = 0;
  virtual void TracerSessionDesenregistree(const Guid& AIdSession, int32_t AOuvertes, int32_t AGelees) = 0;
  virtual void TracerSuppression(const Guid& AIdSession) = 0;
  virtual void TracerChangementSessionCourante(ISessionUtilisateur* AAncienne, ISessionUtilisateur* ANouvelle,
                                               int32_t ANiveau) = 0;
  virtual void TracerSessionInvalideAcces(const Guid& AIdSession) = 0;

protected:
  ~ITraceurSessionsUtilisateurs() = default;
};

}  // namespace orv

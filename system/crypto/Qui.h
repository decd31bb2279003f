// The identity on whose behalf a component acts: the connected user of a session (the users base
// gives that identity) or the server administrator when the console itself acts. A user session
// owns its identity; the identity answers with the user's ident, number and kind, its display
// text and its obfuscated login and password.
#pragma once

#include <cstdint>

#include "foundation/object/ObjetInterfacable.h"
#include "system/crypto/Offuscation.h"

namespace orv {

// Not freed by its references: its owner (a session) frees it.
class TQui : public TObjetInterfacable {
  ORV_CLASSE(TQui, TObjetInterfacable)
public:
  TQui() : TObjetInterfacable(false) {}

  // The user's ident (a users-base ident is unsigned: 4294967294 reads -2 here).
  virtual int32_t GetNumero() = 0;
  // The user's article number in the users table.
  virtual int32_t GetIndiceArticle() = 0;
  // The kind of user: 0 for a users-base user, 255 for the server administrator.
  virtual uint8_t GetCodeProfil() = 0;
  // Forgets what the identity cached; a session calls it when its resources are released.
  virtual void Reinitialiser() {}
  // The display text of the user in a layout of person names (traces use layout 5).
  virtual String GetLibelle(int32_t AMiseEnForme) = 0;
  virtual TypeLoginOffusque GetLogin() = 0;
  virtual TypeMotDePasseOffusque GetMotDePasse() = 0;
  // The user's e-mail address; empty by default.
  virtual String GetTexteAnnexe() { return {}; }
  // Whether the user is a super administrator; false by default.
  virtual bool GetIndicateur() { return false; }
};

// The identity used when the console itself acts.
class TQuiAdminServeur : public TQui {
  ORV_CLASSE(TQuiAdminServeur, TQui)
public:
  explicit TQuiAdminServeur(int32_t ANumero) : FNumero(ANumero) {}

  // The object typed when it is an administrator identity, nil otherwise.
  static TQuiAdminServeur* EstQuiAdminServeur(TQui* AQui) { return dynamic_cast<TQuiAdminServeur*>(AQui); }

  int32_t GetNumero() override { return FNumero; }
  int32_t GetIndiceArticle() override { return 0; }
  uint8_t GetCodeProfil() override { return 255; }
  String GetLibelle(int32_t) override { return u"Admin"; }
  TypeLoginOffusque GetLogin() override { return TypeLoginOffusque::Create(u""); }
  TypeMotDePasseOffusque GetMotDePasse() override { return TypeMotDePasseOffusque::Create(u""); }

private:
  int32_t FNumero;
};

}  // namespace orv

// The obfuscated reconnection token a client hands back to take its frozen session: whatever the
// bytes, the lookup never crashes, answers nil or the one frozen session, and leaves it frozen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "users/sessions/GestionSessionsUtilisateurs.h"

namespace {

// Stands in for a real user with constant answers, number 7 and an empty login and password, so a
// session can be created without a users base.
class TQuiJetonFuzz : public orv::TQui {
public:
  int32_t GetNumero() override { return 7; }
  int32_t GetIndiceArticle() override { return 1; }
  uint8_t GetCodeProfil() override { return 0; }
  orv::String GetLibelle(int32_t) override { return u"Fuzz"; }
  orv::TypeLoginOffusque GetLogin() override { return orv::TypeLoginOffusque::Create(u""); }
  orv::TypeMotDePasseOffusque GetMotDePasse() override { return orv::TypeMotDePasseOffusque::Create(u""); }
};

// Accepts whatever session is asked for and gives each one its own TQuiJetonFuzz, ignoring every
// argument.
class TInstanciateurJetonFuzz : public orv::TObjetInterfacable, public orv::IInstanciateurQui {
  ORV_CLASSE(TInstanciateurJetonFuzz, orv::TObjetInterfacable, orv::IInstanciateurQui)
public:
  TInstanciateurJetonFuzz() : orv::TObjetInterfacable(true) {}
  bool Accepte(orv::TypeGenreSession, const orv::Guid&, const orv::Ref<orv::IInterface>&, uint8_t, uint32_t) override {
    return true;
  }
  std::unique_ptr<orv::TQui> CreerQui(orv::TypeGenreSession, const orv::Guid&, const orv::Ref<orv::IInterface>&,
                                      uint8_t, uint32_t, int32_t) override {
    return std::make_unique<TQuiJetonFuzz>();
  }
};

constexpr orv::Guid kJetonFuzz = orv::Guid::Litteral("{00000000-0000-0000-0000-00000000000F}");

// One manager with one session frozen under kJetonFuzz, for the whole run.
orv::TGestionSessionsUtilisateurs& GestionJetonFuzz(orv::Ref<orv::ISessionUtilisateur>& AGelee) {
  // Both references are static so that the manager and its session outlive each call; later inputs
  // skip the setup below and reuse them.
  static orv::Ref<orv::TGestionSessionsUtilisateurs> gestion;
  static orv::Ref<orv::ISessionUtilisateur> gelee;
  if (!gestion) {
    gestion = orv::Creer<orv::TGestionSessionsUtilisateurs>(nullptr, orv::CreerGestionSessionCourante(), nullptr,
                                                            nullptr, int64_t{1} << 40, nullptr, nullptr);
    // Registered before the session is created, so that the manager already has a source of users
    // when CreerSessionClientExecutable runs.
    gestion->AjouterInstanciateurQui(orv::Ref<orv::IInstanciateurQui>(orv::Creer<TInstanciateurJetonFuzz>()));
    const orv::Guid interlocuteur = orv::Guid::Litteral("{00000000-0000-0000-0000-0000000000AA}");
    gelee = gestion->CreerSessionClientExecutable(orv::PKB_OV, orv::GAI_Client, orv::TypeVersion{1}, u"poste", true,
                                                  orv::Guid{}, false, orv::CreateGUID(), kJetonFuzz, interlocuteur,
                                                  nullptr, 0, orv::AutoriseModif, 0, 7, 0, 0, false, 0);
    // Closes by the same interlocutor the session was created with. This is the step that leaves
    // it frozen rather than open, the state the target expects: one frozen, none open.
    gestion->FermerSessionsInterlocuteur(interlocuteur, nullptr, {}, false);
  }
  AGelee = gelee;
  return *gestion;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  orv::Ref<orv::ISessionUtilisateur> gelee;
  auto& gestion = GestionJetonFuzz(gelee);
  // No exception is caught here: a malformed or empty token has to come back as a null session,
  // and anything thrown ends the run.
  const auto session = gestion.GetSessionGeleeParJeton(orv::TBytes(AOctets, AOctets + ATaille));
  // Compares object identity, so an equal copy or a newly made session would also abort.
  if (session && session.get() != gelee.get()) std::abort();
  // Checked after every input because the manager is shared: a lookup that thawed or dropped the
  // session would distort all the inputs that follow.
  if (gestion.NombreSessionsGelees() != 1 || gestion.NombreSessionsOuvertes() != 0) std::abort();
  return 0;
}

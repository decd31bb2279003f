// The user session as the communication layer and the database engine see it: on whose behalf a
// server-side operation runs (its identity), how it came (genre, interlocutor, connection
// profile), what was attached to it (its extensions, by interface identifier) and the sessions it
// displaced while it was made current. The users folder builds the sessions and their manager.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "platform/rtl/DateTime.h"
#include "system/crypto/Qui.h"

namespace orv {

ORV_ENUMERATION(TypeGenreSession, uint8_t, gsApplicative, gsClientExecutable, gsClientHttp, gsApi);

// The connection profile of a session. The identity factories read GenreUtilisateur and
// IdentUtilisateur; listings read Statut and ModeAcces.
struct TypeProfilSession {
  uint8_t Origine = 0;
  TypeStatutConnexion Statut{};
  uint8_t GenreUtilisateur = 0;
  uint32_t IdentUtilisateur = 0;
  uint8_t ModeAcces = 0;

  TypeProfilSession() = default;
  TypeProfilSession(uint8_t AOrigine, TypeStatutConnexion AStatut, uint8_t AGenreUtilisateur,
                    uint32_t AIdentUtilisateur, uint8_t AModeAcces)
      : Origine(AOrigine),
        Statut(AStatut),
        GenreUtilisateur(AGenreUtilisateur),
        IdentUtilisateur(AIdentUtilisateur),
        ModeAcces(AModeAcces) {}
  friend bool operator==(const TypeProfilSession&, const TypeProfilSession&) = default;
};

// An extensions dictionary whose registered extensions can be walked.
class TDictExtensionsParcourable : public TDictionnaireExtensions {
  ORV_CLASSE(TDictExtensionsParcourable, TDictionnaireExtensions)
public:
  using TDictionnaireExtensions::TDictionnaireExtensions;
  // The registered extensions (an object entered under two identifiers comes twice).
  std::vector<Ref<IInterface>> Values() const {
    std::vector<Ref<IInterface>> valeurs;
    valeurs.reserve(Entrees().size());
    for (const auto& [guid, extension] : Entrees()) valeurs.push_back(extension);
    return valeurs;
  }
};

// A user session. The operations marked "guarded" raise "Session invalide" on an invalidated
// session (states suspended and valid pass); the others answer in every state.
class ISessionUtilisateur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{435EF63C-5607-4459-8E52-2FA0C25F6C91}");

  // Releases the identity's cached state, then the extensions that ask to be released.
  virtual void LibererRessources() = 0;
  // Releases the resources and freezes the session (state invalid, freeze tick = now).
  virtual void Invalider() = 0;
  // A frozen session comes back with a token, an interlocutor and a profile.
  virtual void Revalider(const Guid& ANouveauJeton, const Guid& AIdInterlocuteur, const TypeProfilSession& AProfil) = 0;
  // Runs the fillers still pending, then tells the base-load subscribers.
  virtual void ReprendreRemplissage() = 0;
  virtual TypeGenreSession GetGenre() = 0;  // guarded
  virtual Guid GetId() = 0;
  virtual Guid GetIdInterlocuteur() = 0;                              // guarded
  virtual void SetIdInterlocuteur(const Guid& AIdInterlocuteur) = 0;  // guarded
  // The creation time, local.
  virtual TDateTime GetHeureCreation() = 0;  // guarded
  // Invalid and frozen strictly before the tick count ASeuil.
  virtual bool EstGeleeAvant(int64_t ASeuil) = 0;
  virtual int32_t GetValeur() = 0;  // guarded
  virtual bool EstValide() = 0;
  virtual void Suspendre() = 0;
  // The identity, owned by the session.
  virtual TQui* GetQui() = 0;  // guarded
  // Entered among the extensions (and among the base-load subscribers when it is one).
  virtual void AjouterExtension(const Guid& AGuid, const Ref<IInterface>& AExtension) = 0;          // guarded
  virtual void AjouterExtensionContexte(const Guid& AGuid, const Ref<IInterface>& AExtension) = 0;  // guarded
  virtual void SupprimerExtensionContexte(const Guid& AGuid) = 0;                                   // guarded
  virtual TDictExtensionsParcourable* GetExtensions() = 0;                                          // guarded
  virtual TDictExtensionsParcourable* GetExtensionsContexte() = 0;                                  // guarded
  virtual void ViderExtensionsContexte() = 0;
  // The information extension of the session's genre and its identifier; false (and nil) for a
  // genre without one. Raises when the extension is missing.
  virtual bool GetInformations(Guid& AGuid, Ref<IInterface>& AExtension) = 0;
  virtual TypeProfilSession GetProfil() = 0;                     // guarded
  virtual std::vector<Ref<IInterface>> GetObjetsAssocies() = 0;  // guarded
  virtual Guid GetJeton() = 0;
  // The impersonation stack: last in, first out; nil when empty.
  virtual Ref<ISessionUtilisateur> DepilerSession() = 0;
  virtual void EmpilerSession(const Ref<ISessionUtilisateur>& ASession) = 0;
  virtual int32_t GetNiveauImpersonnalisation() = 0;
  // Creation time = now (ms since 1601 UTC), returned.
  virtual int64_t ActualiserHeure() = 0;  // guarded
  // Context extensions first, then extensions.
  virtual bool ConnaitExtension(const Guid& AGuid) = 0;                              // guarded
  virtual bool TryGetExtension(const Guid& AGuid, Ref<IInterface>& AExtension) = 0;  // guarded

protected:
  ~ISessionUtilisateur() = default;
};

}  // namespace orv

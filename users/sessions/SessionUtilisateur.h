// The user session of the sessions manager: created with its identity and its fillers, it runs
// the fillers that concern it (those that cannot run yet wait for the users base), keeps its
// extensions and its impersonation stack, and is frozen (invalidated) and revived by the manager.
// One tracer, set for all sessions, writes their life; no trace is written while it is nil.
// A session is used from the thread of its manager.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "comm/tcp/SessionUtilisateur.h"
#include "users/sessions/InterfacesSessions.h"

namespace orv {

inline constexpr char16_t RS_SessionInvalide[] = u"Session invalide";

// State of a session.
inline constexpr uint8_t kEtatSessionInvalide = 0;
inline constexpr uint8_t kEtatSessionSuspendue = 1;
inline constexpr uint8_t kEtatSessionValide = 2;

class TSessionUtilisateur : public TObjetInterfacable, public ISessionUtilisateur {
  ORV_CLASSE(TSessionUtilisateur, TObjetInterfacable, ISessionUtilisateur)
public:
  // A null AJeton draws a new token. The session owns AQui. Runs the fill pass: a filler's
  // exception leaves the construction.
  TSessionUtilisateur(bool AAutoLiberation, TypeGenreSession AGenre, const Guid& AId, const Guid& AJeton,
                      std::vector<Ref<IInterface>> AObjetsAssocies, const Guid& AIdInterlocuteur,
                      std::unique_ptr<TQui> AQui, const TypeProfilSession& AProfil,
                      std::vector<Ref<IRemplisseurSessionUtilisateur>> ARemplisseurs, int32_t AValeur);
  ~TSessionUtilisateur() override;

  // The tracer of every session (nil: no traces).
  static void SetTraceur(const Ref<ITraceurSessionsUtilisateurs>& ATraceur);
  static Ref<ITraceurSessionsUtilisateurs> GetTraceur();

  void LibererRessources() override;
  void Invalider() override;
  void Revalider(const Guid& ANouveauJeton, const Guid& AIdInterlocuteur, const TypeProfilSession& AProfil) override;
  void ReprendreRemplissage() override;
  TypeGenreSession GetGenre() override;
  Guid GetId() override { return FId; }
  Guid GetIdInterlocuteur() override;
  void SetIdInterlocuteur(const Guid& AIdInterlocuteur) override;
  TDateTime GetHeureCreation() override;
  bool EstGeleeAvant(int64_t ASeuil) override;
  int32_t GetValeur() override;
  bool EstValide() override { return FEtat == kEtatSessionValide; }
  void Suspendre() override { FEtat = kEtatSessionSuspendue; }
  TQui* GetQui() override;
  void AjouterExtension(const Guid& AGuid, const Ref<IInterface>& AExtension) override;
  void AjouterExtensionContexte(const Guid& AGuid, const Ref<IInterface>& AExtension) override;
  void SupprimerExtensionContexte(const Guid& AGuid) override;
  TDictExtensionsParcourable* GetExtensions() override;
  TDictExtensionsParcourable* GetExtensionsContexte() override;
  void ViderExtensionsContexte() override;
  bool GetInformations(Guid& AGuid, Ref<IInterface>& AExtension) override;
  TypeProfilSession GetProfil() override;
  std::vector<Ref<IInterface>> GetObjetsAssocies() override;
  Guid GetJeton() override { return FJeton; }
  Ref<ISessionUtilisateur> DepilerSession() override;
  void EmpilerSession(const Ref<ISessionUtilisateur>& ASession) override { FPileSessions.push_back(ASession); }
  int32_t GetNiveauImpersonnalisation() override { return static_cast<int32_t>(FPileSessions.size()); }
  int64_t ActualiserHeure() override;
  bool ConnaitExtension(const Guid& AGuid) override;
  bool TryGetExtension(const Guid& AGuid, Ref<IInterface>& AExtension) override;

private:
  // Traces the access, then raises "Session invalide", in the invalid state only.
  void VerifierValidite();
  // Runs the fillers of the list that concern the session and can fill it; the others that
  // concern it come back as the new pending list.
  std::vector<Ref<IRemplisseurSessionUtilisateur>> Remplir(
      const std::vector<Ref<IRemplisseurSessionUtilisateur>>& ARemplisseurs);

  TypeGenreSession FGenre;
  Guid FId;
  std::vector<Ref<IInterface>> FObjetsAssocies;
  Guid FIdInterlocuteur;
  int64_t FHeureCreation = 0;
  int64_t FTickGel = 0;
  uint8_t FEtat = kEtatSessionValide;
  int32_t FValeur;
  Guid FJeton;
  std::unique_ptr<TDictExtensionsParcourable> FExtensions;
  std::unique_ptr<TDictExtensionsParcourable> FExtensionsContexte;
  std::vector<Ref<IDroitAbonneChargementBase>> FAbonnesChargementBase;
  std::unique_ptr<TQui> FQui;
  TypeProfilSession FProfil;
  std::vector<Ref<IRemplisseurSessionUtilisateur>> FRemplisseursEnAttente;
  std::vector<Ref<ISessionUtilisateur>> FPileSessions;
  std::vector<Ref<IRemplisseurSessionUtilisateur>> FRemplisseurs;
};

}  // namespace orv

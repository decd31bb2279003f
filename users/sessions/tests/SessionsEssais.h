// Doubles shared by the session tests: an identity that notes its resets, a tracer whose clock is
// fixed (and whose journal can be made to fail), and a session built with few arguments.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/DossierTemporaire.h"
#include "users/sessions/SessionUtilisateur.h"
#include "users/sessions/TraceurSessionsUtilisateurs.h"

namespace orv::test {

class TQuiSessionsEssai : public TQui {
public:
  // The journal is borrowed and may be null, in which case Reinitialiser leaves no mark.
  TQuiSessionsEssai(std::vector<std::string>* AJournal, uint8_t AGenre, int32_t AIdent)
      : FJournal(AJournal), FGenre(AGenre), FIdent(AIdent) {}
  int32_t GetNumero() override { return FIdent; }
  int32_t GetIndiceArticle() override { return 1; }
  uint8_t GetCodeProfil() override { return FGenre; }
  void Reinitialiser() override {
    if (FJournal) FJournal->push_back("qui");
  }
  // Only format 5 gives the name, so a trace line that shows "?" means that the label was asked
  // for in another format.
  String GetLibelle(int32_t AMiseEnForme) override { return AMiseEnForme == 5 ? u"DUPONT Jeanne" : u"?"; }
  TypeLoginOffusque GetLogin() override { return TypeLoginOffusque::Create(u""); }
  TypeMotDePasseOffusque GetMotDePasse() override { return TypeMotDePasseOffusque::Create(u""); }

private:
  std::vector<std::string>* FJournal;
  uint8_t FGenre;
  int32_t FIdent;
};

class TFournisseurDossierSessionsEssai : public TObjetInterfacable, public IFournisseurDossierTraces {
  ORV_CLASSE(TFournisseurDossierSessionsEssai, TObjetInterfacable, IFournisseurDossierTraces)
public:
  explicit TFournisseurDossierSessionsEssai(String ADossier)
      : TObjetInterfacable(true), FDossier(std::move(ADossier)) {}
  String GetDossier() override {
    // Counting the requests lets a test check that the tracer asks for its folder once, when it is
    // built, and not for each line.
    ++FAppels;
    return FDossier;
  }
  int FAppels = 0;

private:
  String FDossier;
};

// The tracer at 2026-03-01 10:00:00.000 local time; with FEchec its journal raises on every line.
class TTraceurSessionsEssai : public TTraceurSessionsUtilisateurs {
public:
  using TTraceurSessionsUtilisateurs::TTraceurSessionsUtilisateurs;
  // To be set after ModifierActif(true), because switching on already writes a line and would
  // raise.
  bool FEchec = false;

protected:
  // The fixed day also fixes the name of the journal file that Lire opens.
  TDateTime Maintenant() override { return EncodeDateTime(2026, 3, 1, 10, 0, 0, 0); }
  void EcrireBrut(StringView ATexte) override {
    // Raised before the inherited write, so a failing line leaves nothing in the file.
    if (FEchec) throw Exception(u"Disque plein");
    TTraceurSessionsUtilisateurs::EcrireBrut(ATexte);
  }
};

// A switched-on tracer over a temporary folder, made the tracer of every session while it lives.
class TraceurSessionsTemporaire {
public:
  TraceurSessionsTemporaire() {
    FTraceur = Creer<TTraceurSessionsEssai>(
        Ref<IFournisseurDossierTraces>(Creer<TFournisseurDossierSessionsEssai>(FDossier.Sous(""))));
    // Switching on writes "Trace activée", so this line comes before those of any session; tests
    // that compare the whole journal count on it.
    FTraceur->ModifierActif(true);
    // The tracer is a static setting shared by all sessions. The destructor sets it to null rather
    // than to the former one, so two of these objects should not be alive together.
    TSessionUtilisateur::SetTraceur(Ref<ITraceurSessionsUtilisateurs>(FTraceur));
  }
  ~TraceurSessionsTemporaire() { TSessionUtilisateur::SetTraceur(nullptr); }
  // A copy would detach the shared tracer when destroyed, while the first object still relies on
  // it.
  TraceurSessionsTemporaire(const TraceurSessionsTemporaire&) = delete;
  TraceurSessionsTemporaire& operator=(const TraceurSessionsTemporaire&) = delete;

  TTraceurSessionsEssai& Traceur() { return *FTraceur; }
  // The journal of the fixed day.
  std::string Lire() const { return FDossier.Lire("Journaux/SessionsUtilisateurs/2026-03-01.log"); }

private:
  // Declared before the tracer, so the folder object is built first and destroyed last.
  DossierTemporaire FDossier;
  Ref<TTraceurSessionsEssai> FTraceur;
};

// The default token is created anew at each call, so sessions do not share one by accident.
// Passing Guid{} is different: it hands the session a null token.
inline Ref<ISessionUtilisateur> CreerSessionEssai(TypeGenreSession AGenre, std::unique_ptr<TQui> AQui,
                                                  std::vector<Ref<IRemplisseurSessionUtilisateur>> ARemplisseurs = {},
                                                  const Guid& AJeton = CreateGUID(),
                                                  const TypeProfilSession& AProfil = {}) {
  // The id is new each time and cannot be chosen here, so tests read it back with GetId. The
  // fillers already run during this construction.
  return Ref<ISessionUtilisateur>(Creer<TSessionUtilisateur>(true, AGenre, CreateGUID(), AJeton,
                                                             std::vector<Ref<IInterface>>{}, Guid{}, std::move(AQui),
                                                             AProfil, std::move(ARemplisseurs), 0));
}

}  // namespace orv::test

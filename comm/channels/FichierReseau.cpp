/*
 * Opens, locks, replaces and copies files that are read and written through a binary formatter.
 * The opening constructor takes the companion lock first, then creates the file or moves the old
 * one aside, and last builds the formatter over the stream. FNomTemporaire is set while an old
 * copy is set aside: a failure renames it back, and the destructor deletes it once the new content
 * is synchronised. The lock descriptor outlives the stream, so each of these steps runs under the
 * lock when the mode takes one.
 */
#include "comm/channels/FichierReseau.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "foundation/object/AttenteBloquante.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/win/CleRegistre.h"
#include "system/windows/Fichiers.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

fs::path CheminSysteme(StringView AChemin) { return fs::path(UTF8Encode(AChemin)); }

// The full path the error texts name, however the file was given.
String CheminComplet(const String& ANomFichier) {
  // The error code form does not throw, so a path that cannot be resolved is shown as it was
  // given. The file need not exist.
  std::error_code ec;
  const fs::path complet = fs::absolute(CheminSysteme(ANomFichier), ec);
  return ec ? ANomFichier : UTF8ToString(complet.lexically_normal().string());
}

[[noreturn]] void EchecCreation(const String& ANomFichier) {
  throw EFCreateError(Format(RS_ImpossibleCreerFichier, {CheminComplet(ANomFichier)}));
}

// Reports failure by its result, and replaces a file already at the new name, which
// RendreAncienContenu relies on.
bool Renommer(const String& AAncien, const String& ANouveau) {
  std::error_code ec;
  fs::rename(CheminSysteme(AAncien), CheminSysteme(ANouveau), ec);
  return !ec;
}

// The access of the file itself; the sharing is the lock file's.
uint16_t ModeFlux(TypeModeOuvertureFichier AMode) {
  switch (AMode) {
    case GOF_LectureEcriture:
    case GOF_LectureEcritureExclusive: return fmOpenReadWrite | fmShareDenyNone;
    default: return fmOpenRead | fmShareDenyNone;
  }
}

// Returns 0 when the setting is missing or is not an integer, which Verrouiller takes as no limit.
uint32_t EssaisMaxOuverture() {
  TValeurRegistre valeur;
  uint32_t nombre = 0;
  if (LireValeurRegistre(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, kValeurEssaisMaxOuvertureFichierReseau, valeur) ==
          0 &&
      valeur.LireEntier32(nombre))
    return nombre;
  return 0;
}

// The pause between two attempts: reached after the delay, or at once when the application stops.
class TConditionPauseFichierReseau : public TObjetInterfacable, public IConditionFinDAttente {
  ORV_CLASSE(TConditionPauseFichierReseau, TObjetInterfacable, IConditionFinDAttente)
public:
  TConditionPauseFichierReseau() : TObjetInterfacable(true), FFin(LireTickCount() + kDelaiEntreEssaisMs) {}
  // The stop is remembered in FArret, so that after the wait PatienterAvantEssai can tell it from
  // a delay that simply ran out.
  bool EstAtteinte(bool AArretApplication, bool) override {
    if (AArretApplication) FArret = true;
    return FArret || LireTickCount() >= FFin;
  }
  bool Arret() const { return FArret; }

private:
  uint64_t FFin;
  bool FArret = false;
};

void PatienterAvantEssai(const Ref<IAttente>& AAttente) {
  const Ref<IAttente> attente = AAttente ? AAttente : Ref<IAttente>(Creer<TAttenteBloquante>(true));
  // The local reference keeps the condition alive after the wait, when its stop flag is read.
  const Ref<TConditionPauseFichierReseau> condition = Creer<TConditionPauseFichierReseau>();
  attente->Attendre(Ref<IConditionFinDAttente>(condition), kDelaiEntreEssaisMs);
  if (condition->Arret()) throw CreerExceptionArretApplication();
}

}  // namespace

// No name and no lock are recorded here, so RemplacerContenu rewrites such a stream in place.
TFichierReseau::TFichierReseau(TStream* AFlux, bool APossedeFlux) : TObjetInterfacable(false) {
  PrendreFormateur(AFlux, APossedeFlux);
}

TFichierReseau::TFichierReseau(const String& ANomFichier, TypeModeOuvertureFichier AMode, bool ACreerSiAbsent,
                               bool ARemplacer, bool AReessayer, const Ref<IAttente>& AAttente, int64_t ADelaiMaxMs)
    : TObjetInterfacable(false) {
  const bool existe = FichierExiste(ANomFichier);
  if (!existe) {
    if (!ACreerSiAbsent) EchecCreation(ANomFichier);
    // The folder must exist before the lock is taken, since the lock file lies beside the file.
    const String dossier = DossierDuChemin(CheminComplet(ANomFichier));
    if (!DossierExiste(dossier) && !TDirectory::CreateDirectory(dossier)) EchecCreation(ANomFichier);
  }
  try {
    // Nothing is created or replaced before the lock is held.
    Verrouiller(ANomFichier, AMode, AReessayer, AAttente, ADelaiMaxMs);
    if (!existe) {
      // EEXIST is accepted: another program may have created the file between the existence test
      // and the lock, and its content is then kept.
      if (int code = CreerFichierVide(ANomFichier); code != 0 && code != EEXIST) EchecCreation(ANomFichier);
    } else if (ARemplacer) {
      const String complet = CheminComplet(ANomFichier);
      // Staying in the same folder keeps the rename within one directory, and the GUID avoids
      // clashing with an existing name.
      const String temporaire = DossierDuChemin(complet) + TKBFactoryGUID::CreateGUID() + ExtensionDuChemin(complet);
      if (!Renommer(ANomFichier, temporaire)) EchecCreation(ANomFichier);
      // Recorded only after the rename succeeded, so the handler below restores only a file that
      // was really moved.
      FNomTemporaire = temporaire;
      if (CreerFichierVide(ANomFichier) != 0) EchecCreation(ANomFichier);
      // The new content keeps the access of the old (a new empty file is its owner's only).
      std::error_code ec;
      // Failing to read or set the permissions does not stop the opening; the error code is
      // dropped.
      const fs::file_status ancien = fs::status(CheminSysteme(FNomTemporaire), ec);
      if (!ec) fs::permissions(CheminSysteme(ANomFichier), ancien.permissions() & fs::perms::all, ec);
    }
    PrendreFormateur(new TFileStream(ANomFichier, ModeFlux(AMode), TypeVerrouPartage::vpDescription), true);
    FNomFichier = ANomFichier;
  } catch (...) {
    // The old content takes its name back over the new empty file.
    RendreAncienContenu(ANomFichier);
    // The destructor does not run when a constructor throws, so the lock is closed here, after the
    // old content has its name back.
    if (FVerrou >= 0) CloseHandle(FVerrou);
    FVerrou = -1;
    throw;
  }
}

void TFichierReseau::Verrouiller(const String& ANomFichier, TypeModeOuvertureFichier AMode, bool AReessayer,
                                 const Ref<IAttente>& AAttente, int64_t ADelaiMaxMs) {
  // Only this mode skips the lock; the two writing modes take it exclusively and the others
  // shared.
  if (AMode == GOF_LectureSeule) return;
  const bool exclusif = AMode == GOF_LectureEcriture || AMode == GOF_LectureEcritureExclusive;
  // A positive delay replaces the count as the limit. A count of 0 means no limit, and without
  // AReessayer the first failure is final.
  const uint32_t essaisMax = AReessayer && ADelaiMaxMs <= 0 ? EssaisMaxOuverture() : 1;
  const uint64_t fin = LireTickCount() + static_cast<uint64_t>(std::max<int64_t>(ADelaiMaxMs, 0));
  for (uint32_t essai = 1;; ++essai) {
    try {
      FVerrou = VerrouillerFichierCompagnon(ANomFichier, exclusif);
      return;
    } catch (const EAbort&) {
      // Caught ahead of the general handler, so that an abort is passed on and not taken for a
      // busy file to try again.
      throw;
    } catch (const Exception&) {
      if (!AReessayer) throw;
      // Tested after a failure, so at least one attempt is made. With a setting of 3 and no delay,
      // attempts 1 and 2 are each followed by a 250 ms pause and the third failure is thrown.
      if (ADelaiMaxMs > 0 ? LireTickCount() >= fin : essaisMax != 0 && essai >= essaisMax) throw;
    }
    PatienterAvantEssai(AAttente);
  }
}

void TFichierReseau::PrendreFormateur(TStream* AFlux, bool APossedeFlux) {
  // Holds an owned stream while the formatter is being built, so a failure there does not leak it;
  // released once the formatter has taken over.
  std::unique_ptr<TStream> possede(APossedeFlux ? AFlux : nullptr);
  FFormateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), AFlux, APossedeFlux);
  possede.release();
  FFormateur->AttacherAuConteneur(CommeIInterface(), false);
}

TFichierReseau::~TFichierReseau() {
  bool nouveauSurDisque = true;
  if (!FNomTemporaire.empty() && FFormateur) {
    auto* fichier = dynamic_cast<THandleStream*>(FFormateur->GetFlux());
    // Synchronising needs the open descriptor, so it comes before the formatter is freed. It is
    // done only when an old copy is waiting to be deleted.
    nouveauSurDisque = fichier && SynchroniserFichier(fichier->Handle());
  }
  FFormateur.reset();
  // Without the new content safely on disk, the old copy stays under its temporary name.
  if (!FNomTemporaire.empty() && nouveauSurDisque) {
    std::error_code ec;
    fs::remove(CheminSysteme(FNomTemporaire), ec);
  }
  // Released last, so that no other locking writer gets in before the old copy has been dealt
  // with.
  if (FVerrou >= 0) CloseHandle(FVerrou);
}

void TFichierReseau::RemplacerContenu(const std::function<void(TStream&)>& AEcrire) {
  TStream* flux = FFormateur ? FFormateur->GetFlux() : nullptr;
  if (!flux) throw EWriteError(String(RS_ErreurEcritureFlux));
  auto* fichier = dynamic_cast<THandleStream*>(flux);
  if (!fichier || FNomFichier.empty()) {
    // A stream that is no file of ours by name: rewritten in place.
    flux->SetSize(0);
    flux->SetPosition(0);
    AEcrire(*flux);
    return;
  }
  // If AEcrire throws, Remplacer is not reached and the named file has not been replaced.
  TRemplacementFichier remplacement(FNomFichier);
  AEcrire(remplacement.Flux());
  // The open stream's descriptor is handed over so that the stream follows the new file; the
  // formatter and the lock are not rebuilt.
  remplacement.Remplacer(fichier->Handle());
}

std::unique_ptr<TFichierReseau> TFichierReseau::CreerCopie(IFormatter* ASource, const String& ANomFichier,
                                                           TypeModeOuvertureFichier AMode, bool ACreerSiAbsent,
                                                           bool ARemplacer, bool AReessayer,
                                                           const Ref<IAttente>& AAttente) {
  auto copie = CreerPossede<TFichierReseau>(ANomFichier, AMode, ACreerSiAbsent, ARemplacer, AReessayer, AAttente);
  TStream* source = ASource ? ASource->GetFlux() : nullptr;
  // With no source or an empty one, nothing is copied and the file stays as the opening left it.
  if (source && source->Size() > 0) {
    try {
      TStream& destination = *copie->FFormateur->GetFlux();
      std::vector<uint8_t> tampon(kTailleTamponCopie);
      // The source is read from its start and its earlier position is not restored. With full
      // reads, 2,500,000 bytes go as 1,048,576 twice, then 402,848; a read of 0 ends the loop.
      source->SetPosition(0);
      for (;;) {
        const int64_t lus = source->Read(tampon.data(), kTailleTamponCopie);
        if (lus <= 0) break;
        destination.WriteBuffer(tampon.data(), lus);
      }
    } catch (...) {
      // A copy that failed half way never replaces the old content.
      copie->RendreAncienContenu(ANomFichier);
      throw;
    }
  }
  return copie;
}

void TFichierReseau::RendreAncienContenu(const String& ANomFichier) {
  if (FNomTemporaire.empty()) return;
  // Closes the new file before the old one is renamed over it. FFormateur is null from here on, so
  // Formateur() must not be called afterwards.
  FFormateur.reset();
  // Clearing the name makes a second call do nothing and leaves the destructor no old copy to
  // delete.
  if (Renommer(FNomTemporaire, ANomFichier)) FNomTemporaire.clear();
}

bool TFichierReseau::EstAccessible() {
  try {
    auto* fichier = FFormateur ? dynamic_cast<THandleStream*>(FFormateur->GetFlux()) : nullptr;
    return fichier && FichierAccessible(fichier->Handle());
  } catch (...) {
    // An exception during the check also counts as not accessible, so callers need no handler.
    return false;
  }
}

bool TFichierReseau::ObtenirInterface(const Guid& AIid, void** AObj) {
  if (TObjetInterfacable::ObtenirInterface(AIid, AObj)) return true;
  // The object's own interfaces are tried first; the formatter is asked only for IFormatter, and
  // only while it exists.
  if (AIid == IFormatter::IID && FFormateur) return FFormateur->ObtenirInterface(AIid, AObj);
  return false;
}

}  // namespace orv

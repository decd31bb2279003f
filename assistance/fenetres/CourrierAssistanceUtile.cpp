/*
 * Carries one support mail from its preparation to its sending. Lancer builds the mail, calls
 * Init, shows the form modally, copies the base if the user kept it, then sends. The base
 * information may be nil, and Init, ActualiserVersionBase and CopierBase each test it before use.
 * CopierBase obtains the archive as bytes, writes it under a cleaned name in the working folder
 * and records the path in NomFichierZip.
 */
#include "assistance/fenetres/CourrierAssistanceUtile.h"

#include <filesystem>

#include "assistance/fenetres/FicheEnvoiCourrierAssistance.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/text/Chaine.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/FileStream.h"
#include "platform/win/Ressources.h"
#include "ui/wait/KBFichePatience.h"

namespace orv {

TCourrierAssistanceUtile::TCourrierAssistanceUtile(const Ref<IInformationApplication>& AInformationApplication,
                                                   const Ref<ISessionsClientsHttp>& ASessionsHttp,
                                                   const Ref<IAttente>& AAttente,
                                                   const Ref<IInfoBasePourEnvoiAssistance>& AInfoBasePourAssistance,
                                                   const TypePiecesJointesCourrierAssistance& APiecesJointes)
    : TCourrierAssistance(AInformationApplication, ASessionsHttp, AAttente, SME_Applicative),
      FInfoBasePourAssistance(AInfoBasePourAssistance) {
  PiecesJointes() = APiecesJointes;
}

void TCourrierAssistanceUtile::Init() {
  TCourrierAssistance::Init();
  if (FInfoBasePourAssistance) {
    SetNumeroClient(FInfoBasePourAssistance->GetNumeroClient());
    SetVersionHebergee(FInfoBasePourAssistance->EstVersionHebergee());
    FInfoBasePourAssistance->GetParametresRecherche(ExtensionBase, EmplacementBaseParDefaut, FiltreRecherche);
  }
  // Must be set before ActualiserVersionBase, which compares the base's version with it.
  FVersionLogiciel = FInformationApplication->GetVersion();
  // ActualiserVersionBase keeps a name that is not empty; clearing it makes the name come from the
  // base information.
  NomBase.clear();
  ActualiserVersionBase();
  FProgressionEnvoi = CreerProgression(TKBPatienceOptions{KBPOInfinie}, LoadResString(RS_CAU_EnvoiEnCours));
  SetProgession(FProgressionEnvoi);
}

String TCourrierAssistanceUtile::TexteDesignationApplication() {
  return String(Trim(FInformationApplication->GetNomApplication()));
}

void TCourrierAssistanceUtile::ActualiserVersionBase() {
  // Reset first, so that the early returns below leave no version from an earlier base.
  FVersionBase = TypeVersion();
  FAvecVersionBase = false;
  if (!FInfoBasePourAssistance) return;
  if (NomBase.empty()) NomBase = FInfoBasePourAssistance->GetNomBase();
  // An unavailable base still has its name filled in above, but no version or establishment is
  // read from it.
  if (!FInfoBasePourAssistance->EstBaseDisponible()) return;
  FVersionBase = FInfoBasePourAssistance->GetVersionBase();
  SetNomEtablissement(FInfoBasePourAssistance->GetNomEtablissement());
  SetRneEtablissement(FInfoBasePourAssistance->GetRneEtablissement());
  // True when the two versions differ; a base at the software's own version gives false.
  FAvecVersionBase = FVersionBase != FVersionLogiciel;
}

bool TCourrierAssistanceUtile::CopierBase(bool AEnMemoire, int32_t ANbJours) {
  if (!FInfoBasePourAssistance) return false;
  // The window exists once Init has run; before that the copy goes on without it.
  if (FProgressionEnvoi) FProgressionEnvoi->Afficher();
  TBytes octets;
  bool copiee = false;
  if (AEnMemoire) {
    // The in-memory copy is tried first; the file copy, which needs a base name, is the second
    // attempt.
    copiee = FInfoBasePourAssistance->CopierBaseMemoire(ANbJours, RepertoireTempAssistance(), octets);
    // A served base lives on its server: the server makes its archive, whatever this machine holds.
    if (!copiee && !NomBase.empty())
      copiee = FInfoBasePourAssistance->CopierBaseFichier(ANbJours, NomBase, RepertoireTempAssistance(), true, octets);
  } else if (VerificationExistenceBase(NomBase)) {
    // Without the in-memory option, the base must be found under its name before a copy is asked
    // for.
    copiee = FInfoBasePourAssistance->CopierBaseFichier(ANbJours, NomBase, RepertoireTempAssistance(), true, octets);
  }
  if (FProgressionEnvoi) FProgressionEnvoi->Masquer();
  // Tested after the window is hidden, so a failed copy does not leave it on screen.
  if (!copiee) return false;
  // The name comes from the base's: made a plain file name, it cannot leave the working folder.
  std::filesystem::path nom(UTF8Encode(NomBase));
  // Drops the folders and swaps the extension: "/bases/ecole.fdb" becomes "ecole.zip".
  nom = nom.filename().replace_extension(".zip");
  const String sur = ConvertirEnNomFichierAsciiSansEspace(UTF8ToString(nom.string()));
  // An empty base name comes out of the step above as ".zip"; it is refused here, as is a name the
  // conversion empties.
  if (sur.empty() || sur == u".zip") return false;
  String dossier = RepertoireTempAssistance();
  // back() needs a non-empty string, so RepertoireTempAssistance must return a path.
  if (dossier.back() != u'/') dossier += u'/';
  const String chemin = dossier + sur;
  // Clears an earlier archive of the same name before the new one is created.
  SupprimerFichierOrdinaire(chemin);
  try {
    TFileStream fichier(chemin, fmCreate);
    if (!octets.empty()) fichier.WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  } catch (const Exception&) {
    return false;
  }
  // Set last, once the stream has gone out of scope and closed the file; a failed write leaves the
  // former value.
  NomFichierZip = chemin;
  return true;
}

bool TCourrierAssistanceUtile::Lancer(const Ref<IInformationApplication>& AInformationApplication,
                                      const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente,
                                      const Ref<IInfoBasePourEnvoiAssistance>& AInfoBasePourAssistance,
                                      const Ref<IGestionnaireListeTokenSAV>& AGestionnaireListeToken,
                                      const TypePiecesJointesCourrierAssistance& APiecesJointes,
                                      TypeOptionBaseJointe AOptionBaseJointe) {
  // Lives on the stack through the modal form. The form is declared after it and so is destroyed
  // first.
  TCourrierAssistanceUtile courrier(AInformationApplication, ASessionsHttp, AAttente, AInfoBasePourAssistance,
                                    APiecesJointes);
  courrier.Init();
  courrier.EnvoiBaseMemoire = AOptionBaseJointe == objBaseJointeEnMemoire;
  TFicheEnvoiCourrierAssistance fiche(nullptr);
  fiche.Initialiser(courrier, AOptionBaseJointe, AGestionnaireListeToken);
  // A cancelled form returns false before a base is copied or a mail sent.
  if (fiche.ShowModal() != mrOk) return false;
  // Done after the form, which supplies the choice of base and the number of days. The result is
  // not tested: the mail is sent even when the copy fails.
  if (courrier.AvecBase) courrier.CopierBase(AOptionBaseJointe == objBaseJointeEnMemoire, fiche.NombreJours());
  return courrier.EnvoyerMailAssistance(false, u"");
}

}  // namespace orv

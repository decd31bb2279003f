/*
 * Opens an emptied trace file in the user's private folder and tests the keys that ask for it.
 */
#include "screens/parametres/TracePrivee.h"

#include "foundation/logging/Caviardage.h"
#include "foundation/text/KBPath.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/vcl/Controls.h"

namespace orv {

std::unique_ptr<TCustomTraceur> OuvrirTracePrivee(StringView ANom, String& AChemin) {
  AChemin.clear();
  String dossier;
  if (DossierPriveUtilisateur(TPath::RepertoireTemporaire(), u"orvalis-", dossier) != 0) return nullptr;
  String chemin = dossier + u"/" + String(ANom);
  if (ViderFichierPrive(chemin) != 0) return nullptr;
  auto traceur = std::make_unique<TTraceurTexte>(chemin);
  // Set before the tracer is handed over, so that masking is in place for the caller's first line.
  traceur->SetCaviardage(TCaviardageSecrets());
  // Filled last: a path is returned only with a tracer.
  AChemin = std::move(chemin);
  return traceur;
}

bool ShiftEtCtrlSeuls() {
  const TShiftState touches = ModificateursEnfonces();
  return touches.Contient(ssShift) && touches.Contient(ssCtrl) && !touches.Contient(ssAlt);
}

}  // namespace orv

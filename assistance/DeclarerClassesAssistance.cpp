#include "assistance/DeclarerClassesAssistance.h"

#include "assistance/courrier/StrategieMethodeEnvoiCA.h"
#include "assistance/fenetres/FournisseursActionsAssistance.h"
#include "assistance/service/ServiceLiensKerbel.h"

namespace orv {

void DeclarerClassesAssistance() {
  EnregistrerServiceLiensKerbel();
  EnregistrerServiceAssistance();
  // The console's support mails always go through the maker's web service.
  DefinirCalculateurStrategieMethodeEnvoiCA(
      Creer<TCalculateurStrategieApplicativeMethodeEnvoiCAStatique>(true, SME_ForcerEnvoiHttp));
}

}  // namespace orv

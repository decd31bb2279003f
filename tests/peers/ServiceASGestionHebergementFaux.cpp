/*
 * Simulates the generation of hosting files: it traces the request and answers fixed file names
 * and counts, creating nothing on disk. One flag makes the first request without permission to
 * overwrite report existing files, so that a console can be taken through its confirmation and
 * then succeed.
 */
#include "tests/peers/ServiceASGestionHebergementFaux.h"

#include <cstdio>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "users/schema/ServiceASGestionHebergement.h"

namespace orv {

namespace {

class TServiceASGestionHebergementFaux : public TServiceInvocable, public IServiceASGestionHebergement {
  ORV_CLASSE(TServiceASGestionHebergementFaux, TServiceInvocable, IServiceASGestionHebergement)
public:
  using TServiceInvocable::TServiceInvocable;

  TypeStatutRetourGeneration GenererFichiers(const String& AChemin, const String& ANumeroHebergement,
                                             bool AEcraseFichiersExistants,
                                             TArrayDetailFichierGenereH& ADetails) override {
    std::printf("hebergement GenererFichiers %s %s %d\n", UTF8Encode(AChemin).c_str(),
                UTF8Encode(ANumeroHebergement).c_str(), AEcraseFichiersExistants ? 1 : 0);
    std::fflush(stdout);
    // Cleared before the refusal can return, so the caller never reads counts left from an earlier
    // call.
    ADetails = {};
    // Without the overwrite flag, the first call is refused and the second passes. A call with the
    // flag succeeds at once but leaves FExistants false, so a later call without it is still
    // refused once.
    if (!AEcraseFichiersExistants && !FExistants) {
      FExistants = true;
      return SRG_FichiersExistants;
    }
    ADetails[GFH_Photos] = {u"Lycee.HPhotos", 12};
    ADetails[GFH_ArchivesCourriers] = {u"Lycee.HCourriers", 3};
    ADetails[GFH_DocumentsJointsEleves] = {u"Lycee.HDocJointEleve", 5};
    return SRG_OK;
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceASGestionHebergement>(),
                                                         kTypeClientTous, false));
  }

private:
  bool FExistants = false;
};

}  // namespace

void PublierServiceASGestionHebergementFaux(TListeProxiesServicesInvocables& AListe) {
  DeclarerServiceASGestionHebergement();
  Creer<TServiceASGestionHebergementFaux>(true, AListe);
}

}  // namespace orv

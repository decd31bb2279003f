// The annex data of the calls on a stored base and of the calls made for a user session, as a peer
// sends them: the managers read as serialised objects in the base's context, then a served call's
// annex data read with flags taken from the input, and its bracket run. Whatever the bytes, reading
// fails cleanly, and a bracket that began leaves the current session and the flush mark as they
// were once it ends.
#include <cstddef>
#include <cstdint>

#include "Commun.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/netbase/ContextesSerialisationNetBase.h"
#include "database/tests/essai/NetBaseEssai.h"
#include "database/tests/essai/SessionsEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/serialisation/BinaryFormatter.h"

namespace {

using namespace orv;

// Reads AOctets with the manager; a bracket it gives is run and ended.
void ServirAnnexesFuzz(IGestionDonneesAnnexes& AGestion, const TBytes& AOctets, int32_t AAutorisations,
                       test::TGestionSessionsEssai& ASessions, TNetBase& ANetBase) {
  TBytesStream flux(AOctets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  Ref<ITransactionBackendServices> crochet;
  try {
    crochet = AGestion.LireDonneesAnnexes(static_cast<IBinaryFormatter&>(*formateur), AAutorisations);
  } catch (const Exception&) {
    return;
  }
  if (!crochet) return;
  const Guid avant = ASessions.IdCourante();
  try {
    crochet->Debuter(nullptr);
  } catch (const Exception&) {
    ORV_FUZZ_VERIFIER(ASessions.IdCourante() == avant);
    return;
  }
  crochet->Terminer(false);
  ORV_FUZZ_VERIFIER(ASessions.IdCourante() == avant);
  ORV_FUZZ_VERIFIER(ANetBase.DebuterVidage());
  ANetBase.Vider();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  fuzz::Initialiser(DeclarerClassesBaseDonnees);
  if (ATaille < 4) return 0;
  const int32_t autorisations =
      static_cast<int32_t>(AOctets[0] | AOctets[1] << 8 | AOctets[2] << 16 | static_cast<uint32_t>(AOctets[3]) << 24);
  const TBytes octets = fuzz::Octets(AOctets + 4, ATaille - 4);

  test::TEnvironnementNetBaseEssai env;
  env.Preparer();
  Ref<test::TEtatModeExclusifEssai> etat = Creer<test::TEtatModeExclusifEssai>();
  env.FBaseXi->Extensions().AjouterExtension(IConsultationEtatModeExclusif::IID,
                                             Ref<IInterface>(etat->CommeIInterface()));
  Ref<test::TGestionSessionsEssai> sessions = Creer<test::TGestionSessionsEssai>();
  const Guid client = Guid::Litteral("{6D1E0B52-3F4A-4C8B-9E27-A05C1D3F8B64}");
  sessions->FSessions[Guid::Litteral("{0F3C2A91-7B5D-4E68-8C14-D29A6E0B3F57}")] =
      Creer<test::TSessionEssai>(Guid::Litteral("{0F3C2A91-7B5D-4E68-8C14-D29A6E0B3F57}"), client, AutoriseConsult);
  TSingletonDictionnaireExtensions::AjouterExtensions({IGestionSessionsUtilisateurs::IID},
                                                      Ref<IInterface>(sessions->CommeIInterface()));
  etat->FServeur = (autorisations & 0x1) != 0;

  // The managers as a peer sends them, read in the base's context.
  const Ref<IContexteSerialisation> contexte =
      Creer<TContexteSerialisationNetBase>(Ref<IGestionSessionsUtilisateurs>(sessions), env.FNetBase.get());
  for (int i = 0; i < 2; ++i) {
    TBytesStream flux(octets);
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    formateur->SetContexteSerialisation(contexte);
    try {
      if (i == 0)
        Creer<TGestionDonneesAnnexesNetBase>(true)->Deserialiser(static_cast<IBinaryFormatter&>(*formateur),
                                                                 TFSTout::Classe());
      else
        Creer<TGestionDonneesAnnexesSession>(true)->Deserialiser(static_cast<IBinaryFormatter&>(*formateur),
                                                                 TFSTout::Classe());
    } catch (const Exception&) {
    }
  }

  // The annex data of a served call.
  Ref<TGestionDonneesAnnexesNetBase> base = Creer<TGestionDonneesAnnexesNetBase>(true, env.FNetBase.get());
  ServirAnnexesFuzz(*base, octets, autorisations, *sessions, *env.FNetBase);
  Ref<TGestionDonneesAnnexesSession> session =
      Creer<TGestionDonneesAnnexesSession>(true, Ref<IGestionSessionsUtilisateurs>(sessions));
  session->SetControleAuthentification((autorisations & 0x2) != 0);
  ServirAnnexesFuzz(*session, octets, autorisations, *sessions, *env.FNetBase);

  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSessionsUtilisateurs::IID);
  sessions->FCourante = nullptr;
  sessions->FSessions.clear();
  return 0;
}

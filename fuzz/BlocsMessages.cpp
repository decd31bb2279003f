// Fuzz target of the frames a channel intermediary receives from its peer. The first byte chooses:
// a raw protocol-17 frame; a protocol-17 frame whose blocks' clear texts come from the input (each
// block enciphered here with key 2 or key 1, so that the checks behind the cipher are reached, the
// inflater included); or a legacy frame around a clear text of the input. Whatever comes, the
// intermediary consumes the data and never raises; a frame it refuses closes its channel with
// gecIncompatibilite; an inflated block never goes beyond the bound.
#include "comm/DeclarerClassesComm.h"
#include "comm/interlocutor/Interlocuteur.h"
#include "comm/interlocutor/IntermediaireServiceCommunication.h"
#include "fuzz/Commun.h"

namespace orv::fuzz {
namespace {

class TConnecteurBlocsFuzz : public TObjetInterfacable, public IConnecteurServiceCommunication {
  ORV_CLASSE(TConnecteurBlocsFuzz, TObjetInterfacable, IConnecteurInterlocuteur, IConnecteurServiceCommunication)
public:
  explicit TConnecteurBlocsFuzz(int32_t AVersion) : TObjetInterfacable(true), FVersion(AVersion) {}
  int NbFermetures = 0;
  TypeGraviteErreurCommunication Gravite = gecPonctuelle;

  bool EstActif() override { return true; }
  void Activer(bool) override {}
  Ref<IInterface> GetFabriqueInvocateurs() override { return nullptr; }
  int32_t GetVersionProtocole() override { return FVersion; }
  Ref<IInvocateurMultiple> GetAbonne() override { return nullptr; }
  Ref<IInvocateurMultiple> GetAbonneDemandesDifferees() override { return nullptr; }
  void Demarrer() override {}
  void DemanderEnvoiDonnees(THandleCanal, TBytes&, int32_t) override {}
  void DemanderExecutionDifferee(TypeOptionExecutionDemandeDiffereeService) override {}
  void DemanderFermetureCanal(THandleCanal, const String&, TypeGraviteErreurCommunication AGravite) override {
    ++NbFermetures;
    Gravite = AGravite;
  }
  void Detacher() override {}

private:
  int32_t FVersion;
};

void AjouterMot32Fuzz(TBytes& ASortie, uint32_t AMot) {
  for (int i = 0; i < 4; ++i) ASortie.push_back(static_cast<uint8_t>(AMot >> (8 * i)));
}

// Input: repeated [W (4 bytes), length (1 byte), that many clear bytes]; each becomes one block.
TBytes TrameDeClairsFuzz(const TClesCanal& ACles, const uint8_t* AOctets, size_t ATaille) {
  std::vector<TBytes> blocs;
  size_t position = 0;
  while (position + 5 <= ATaille && blocs.size() < 8) {
    uint32_t mot = 0;
    for (int i = 0; i < 4; ++i) mot |= static_cast<uint32_t>(AOctets[position + i]) << (8 * i);
    // Compression is left to the input: the inflater reads its bytes as they are.
    const uint32_t motChiffrement = mot & ~0x400u;
    const size_t longueur = std::min<size_t>(AOctets[position + 4] * 4u, ATaille - position - 5);
    position += 5;
    TBytes clair(AOctets + position, AOctets + position + longueur);
    position += longueur;
    TBytes bloc;
    AjouterMot32Fuzz(bloc, mot);
    const TBytes chiffre = ACles.Chiffrer(motChiffrement, clair.data(), clair.size());
    bloc.insert(bloc.end(), chiffre.begin(), chiffre.end());
    blocs.push_back(std::move(bloc));
  }
  return ConstruireTrameBlocs(kVersionProtocoleBlocs, blocs);
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  // Kept for the whole run (an active interlocutor holds itself).
  static Ref<TInterlocuteur>* const garde = [] {
    DeclarerClassesComm();
    return new Ref<TInterlocuteur>(Creer<TInterlocuteur>(true, 1u, nullptr, nullptr, false));
  }();
  const Ref<TInterlocuteur>& interlocuteur = *garde;
  static const TBytes kMaterielFuzz{'f', 'u', 'z', 'z'};
  if (ATaille < 1) return 0;
  const int mode = AOctets[0] % 3;
  const Ref<TConnecteurBlocsFuzz> connecteur = Creer<TConnecteurBlocsFuzz>(mode == 2 ? 3 : 17);
  const Ref<TIntermediaireServiceCommunication> intermediaire = Creer<TIntermediaireServiceCommunication>(
      interlocuteur->Moi(), nullptr, Ref<IConnecteurServiceCommunication>(connecteur.get()), 5, String(u"{}"));
  const bool avecCle1 = ATaille > 1 && (AOctets[1] & 1);
  if (avecCle1) intermediaire->DefinirCleChiffrement(kMaterielFuzz);
  // The peer always has key 1: without it here, its blocks meet a missing key.
  TClesCanal cles(1 << 20);
  cles.DefinirCle1(kMaterielFuzz);

  TBytes donnees;
  if (mode == 0) {
    donnees = Octets(AOctets + 1, ATaille - 1);
  } else if (mode == 1) {
    donnees = TrameDeClairsFuzz(cles, AOctets + 1, ATaille - 1);
  } else if (ATaille >= 6) {
    const TBytes clair = Octets(AOctets + 6, ATaille - 6);
    uint32_t mot = 0;
    for (int i = 0; i < 4; ++i) mot |= static_cast<uint32_t>(AOctets[1 + i]) << (8 * i);
    donnees = ConstruireTrameHeritee(cles, (mot | 0x100u) & ~0x400u, 1, AOctets[5] & 1, clair);
    // The word as the peer wrote it, compression bit included.
    for (int i = 0; i < 4; ++i) donnees[4 + i] = static_cast<uint8_t>((mot | 0x100u) >> (8 * i));
  }
  const bool vide = donnees.empty();
  intermediaire->TraiterReceptionDonnees(5, donnees);
  ORV_FUZZ_VERIFIER(donnees.empty());
  if (!vide && intermediaire->Canal() == kAucunCanal)
    ORV_FUZZ_VERIFIER(connecteur->NbFermetures == 1 && connecteur->Gravite == gecIncompatibilite);
  // What a declaration taught goes with the channel: the next input starts from the same table.
  intermediaire->TraiterFermetureCanal(5);
  ORV_FUZZ_VERIFIER(interlocuteur->Table().size() == 1);
  return 0;
}

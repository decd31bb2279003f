// A stored base with transactions over the test schema, for the tests and the fuzz targets: the
// towns' unit with transactions (it notes the commands it executes), the notifications unit and,
// when asked, the base-parameters unit; a command sink and notifier that keeps what it receives; an
// interlocutor that says whether it serves a remote base; and one ready copy of the base, remote
// and notifying, whose sink is that recorder.
//
//   test::TCopieNetBaseTransEssai serveur, client;
//   serveur.CreerVille(0, u"Lyon");            // one command in serveur.FPuits->FRecues
//   client.Jouer(serveur.FPuits->FRecues);      // played as a list from the server
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "comm/interlocutor/Interlocuteur.h"
#include "comm/interlocutor/InterlocuteurBaseDistante.h"
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "database/netbase/NetBaseTrans.h"
#include "database/netbase/NetXiTrans.h"
#include "database/tests/essai/NetBaseEssai.h"
#include "database/transactions/NetDonneeNotification.h"
#include "database/transactions/NetDonneeParametresBase.h"
#include "platform/rtl/Format.h"

namespace orv::test {

struct TypeVilleStockeeTransEssai {
  uint32_t Ident;
  String Nom;
};
ORV_ENREGISTREMENT(TypeVilleStockeeTransEssai, Ident, Nom);

// The towns' unit; notes each command it is asked to execute ("MA0 2", "MA1 2", "SB 1").
class TNetXiVillesTransEssai : public TNetXiTrans {
  ORV_CLASSE(TNetXiVillesTransEssai, TNetXiTrans)
public:
  using TNetXiTrans::TNetXiTrans;
  Ref<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override {
    return CreerSerialisateurType<TypeVilleStockeeTransEssai>();
  }
  Ref<IErreur> ConvertirLecture(void* ADonnees, void* AArticle, bool) override {
    const auto& stockee = *static_cast<TypeVilleStockeeTransEssai*>(ADonnees);
    *static_cast<TypeVilleEssai*>(AArticle) = {stockee.Ident, stockee.Nom};
    return nullptr;
  }
  Ref<IErreur> ConvertirEcriture(const void* AArticle, void* ADonnees, bool, int32_t) override {
    const auto& ville = *static_cast<const TypeVilleEssai*>(AArticle);
    *static_cast<TypeVilleStockeeTransEssai*>(ADonnees) = {ville.Ident, ville.Nom};
    return nullptr;
  }
  Ref<IErreur> TraiterCommande(TCommandeModification& ACommande) override {
    if (auto* ma = dynamic_cast<TCommandeModificationArticleElementaire*>(&ACommande))
      FJournal.push_back(u"MA" + IntToStr(ma->Genre()) + u" " + IntToStr(static_cast<int64_t>(ma->Ident())));
    else if (auto* sb = dynamic_cast<TCommandeSuppressionArticles*>(&ACommande))
      FJournal.push_back(u"SB " + IntToStr(static_cast<int64_t>(sb->Numeros().size())));
    return TNetXiTrans::TraiterCommande(ACommande);
  }

  std::vector<String> FJournal;
};

// The stored base of the test schema with transactions: the towns' unit, the notifications unit
// and, when asked, the base-parameters unit, the last two written in the file after the towns.
class TNetBaseTransEssai : public TNetBaseTrans {
  ORV_CLASSE(TNetBaseTransEssai, TNetBaseTrans)
public:
  using TNetBaseTrans::TNetBaseTrans;
  void PreparerNetDonnees() override {
    if (NetTables().empty()) {
      FVilles = static_cast<TNetXiVillesTransEssai*>(CreerNetXi(TNetXiVillesTransEssai::StaticClassType(),
                                                                TXiVillesEssai::StaticClassType(), cUniteVillesEssai,
                                                                20, TypeVersion({1})));
      if (FAvecParametres) FParametres = std::make_unique<TNetDonneeParametresBase>(this);
      FNotifications = std::make_unique<TNetDonneeNotification>(this);
      for (TCustomNetDonnee* unite :
           std::initializer_list<TCustomNetDonnee*>{FParametres.get(), FNotifications.get()}) {
        if (unite == nullptr) continue;
        EnregistrerNetDonnee(unite);
        Fichier()->AjouterNetDonnee(unite);
      }
    }
    TNetBase::PreparerNetDonnees();
  }
  // With FAccepterFichiers, readable files that are not newer are accepted (the base class refuses
  // them), as a server reopening its own file.
  int32_t ControlerVersionFichier(IListeNetFormatterClass& AListe, int32_t ACodeSonde, TypeClasseNetFormatter AClasse,
                                  const TypeVersion& AVersion, TypeProduitKerbel AProduit, String& AErreur) override {
    const int32_t code =
        TNetBaseTrans::ControlerVersionFichier(AListe, ACodeSonde, AClasse, AVersion, AProduit, AErreur);
    return code == 0 && ACodeSonde == 1 && FAccepterFichiers ? 1 : code;
  }

  bool FAccepterFichiers = false;
  bool FAvecParametres = false;
  TNetXiVillesTransEssai* FVilles = nullptr;
  std::unique_ptr<TNetDonneeParametresBase> FParametres;
  std::unique_ptr<TNetDonneeNotification> FNotifications;
};

// The command sink and notifier: keeps every array it receives.
class TPuitsCommandesTransEssai : public TObjetInterfacable,
                                  public IPuitsCommandesModifications,
                                  public INotifieurCommandesEnvoyees {
  ORV_CLASSE(TPuitsCommandesTransEssai, TObjetInterfacable, IPuitsCommandesModifications, INotifieurCommandesEnvoyees)
public:
  TPuitsCommandesTransEssai() : TObjetInterfacable(true) {}
  void RecevoirCommandes(const std::vector<TypeCommandeSerialisee>& ACommandes) override {
    FRecues.push_back(ACommandes);
  }
  void SurCommandesEnvoyees(const std::vector<TypeCommandeSerialisee>& ACommandes, const Guid& ASource) override {
    FNotifiees.push_back(ACommandes);
    FSources.push_back(ASource);
  }

  std::vector<std::vector<TypeCommandeSerialisee>> FRecues;
  std::vector<std::vector<TypeCommandeSerialisee>> FNotifiees;
  std::vector<Guid> FSources;
};

// An interlocutor that says whether it serves a remote base.
class TInterlocuteurDistantTransEssai : public TInterlocuteur, public IInterlocuteurBaseDistante {
  ORV_CLASSE(TInterlocuteurDistantTransEssai, TInterlocuteur, IInterlocuteurBaseDistante)
public:
  TInterlocuteurDistantTransEssai(bool AAutoLiberation, bool ADistante)
      : TInterlocuteur(AAutoLiberation, 0x2000u, nullptr, nullptr, false), FDistante(ADistante) {}
  bool ServitBaseDistante() override { return FDistante; }

private:
  bool FDistante;
};

class TAbonneNetBaseTransEssai {
public:
  void SurOperation(const TypeOperationXi& AOperation) { FOperations.push_back(AOperation.FOperation); }
  void SurTransaction(ITransactionBase* ATransaction, TypeEvenementTransaction AEvenement) {
    FTransactions.push_back(IntToStr(ATransaction->Niveau()) + u":" + IntToStr(AEvenement));
  }
  std::vector<TypeOperation> FOperations;
  std::vector<String> FTransactions;
};

// One copy of the base, ready, remote (it has a sink) and notifying.
class TCopieNetBaseTransEssai {
public:
  explicit TCopieNetBaseTransEssai(bool AAvecParametres = false)
      : FBaseXi(CreerPossede<TBaseXiEssai>()),
        FInformation(Creer<TInformationApplicationNetBaseEssai>(true)),
        FInstanciateur(Creer<TPersonnalisationNetBaseEssai>(true)),
        FPuits(Creer<TPuitsCommandesTransEssai>()),
        FInterlocuteur(Creer<TInterlocuteurDistantTransEssai>(true, false)) {
    FNetBase = CreerPossede<TNetBaseTransEssai>(false, uint8_t{0}, FBaseXi.get(), 0,
                                                Ref<IPersonnalisationNetBase>(FInstanciateur),
                                                Ref<IInformationApplication>(FInformation));
    FNetBase->FAvecParametres = AAvecParametres;
    TypeVersion programme;
    FNetBase->GetVersionProgramme(programme);
    FNetBase->SetVersionFichier(programme, false);
    FNetBase->SetGestionSecret(Creer<TGestionSecretEssai>(true, TBytes(1024, 0xAB)));
    FNetBase->SetNom(u"{0F3C2A10-0000-4000-8000-000000000073}");
    FNetBase->PositionnerEtat(TNetBase::cEtatPrete);
    FNetBase->SetInterlocuteur(Ref<IInterlocuteur>(FInterlocuteur->Moi()));
    FNetBase->SetLienDistant(Ref<IInterface>(static_cast<IPuitsCommandesModifications*>(FPuits.get())));
    FNetBase->SetNotifier(true);
    for (TCustomNetDonnee* unite : std::initializer_list<TCustomNetDonnee*>{
             FNetBase->FVilles, FNetBase->FNotifications.get(), FNetBase->FParametres.get()})
      if (unite != nullptr) FInstanciateur->FContexte->SetObjet(unite->Nom(), unite);
    FBaseXi->Publisher().Abonner(PtrMethodeDe<&TAbonneNetBaseTransEssai::SurOperation>(&FAbonne));
    FInterlocuteur->GetGestionnaireInvocateursMultiples()->GetInvocateurEvenement<TEvenementTransaction>().Ajouter(
        PtrMethodeDe<&TAbonneNetBaseTransEssai::SurTransaction>(&FAbonne), false);
  }
  ~TCopieNetBaseTransEssai() {
    FNetBase->SetLienDistant(nullptr);
    FNetBase->SetInterlocuteur(nullptr);
    FNetBase.reset();
    FInterlocuteur->Fermer();
  }

  uint32_t CreerVille(uint32_t AIdent, StringView ANom) {
    TypeVilleEssai ville{AIdent, String(ANom)};
    return FNetBase->FVilles->Creer(&ville);
  }
  void ModifierVille(uint32_t ANumero, StringView ANom) {
    TypeVilleEssai ville = FBaseXi->FVilles->Lire(ANumero);
    ville.Nom = String(ANom);
    FNetBase->FVilles->Modifier(ANumero, &ville);
  }
  void SupprimerVilles(const TNumerosArticles& ANumeros) { FNetBase->FVilles->Supprimer(ANumeros); }
  std::vector<String> Villes() const {
    std::vector<String> villes;
    for (uint32_t numero : FBaseXi->FVilles->GetNumeros()) {
      const TypeVilleEssai v = FBaseXi->FVilles->Lire(numero);
      villes.push_back(IntToStr(static_cast<int64_t>(v.Ident)) + u":" + v.Nom);
    }
    return villes;
  }
  Ref<ITransactionBase> Demarrer(bool ASimulation = false) {
    Ref<ITransactionBase> transaction;
    FNetBase->DemarrerTransaction(transaction, ASimulation);
    return transaction;
  }
  // Plays the arrays received by another copy as one list from the server.
  void Jouer(const std::vector<std::vector<TypeCommandeSerialisee>>& ATableaux) {
    TBytes liste;
    for (const auto& tableau : ATableaux)
      for (const TypeCommandeSerialisee& commande : tableau)
        liste.insert(liste.end(), commande.Flux.begin(), commande.Flux.end());
    FNetBase->LectureEcritureCommandes()->LireCommandes(liste, nullptr, false);
  }

  std::unique_ptr<TBaseXiEssai> FBaseXi;
  Ref<TInformationApplicationNetBaseEssai> FInformation;
  Ref<TPersonnalisationNetBaseEssai> FInstanciateur;
  Ref<TPuitsCommandesTransEssai> FPuits;
  Ref<TInterlocuteurDistantTransEssai> FInterlocuteur;
  TAbonneNetBaseTransEssai FAbonne;
  std::unique_ptr<TNetBaseTransEssai> FNetBase;
};

}  // namespace orv::test

/*
 * Fills the remote administration section of a parameter document in memory, from values its
 * caller has already chosen.
 */
#include "administration/serveurs/StockageInfosAdministrationADistance.h"

#include "foundation/text/XMLUtils.h"

namespace orv {

void TStockageInfosAdministrationADistance::Ecrire(const Ref<IPersistanceParametresApplicatif>& APersistance,
                                                   StringView ANom, StringView ADescription, bool ATcpActif,
                                                   StringView AAdresseEcoute, uint16_t APortTcp,
                                                   const std::vector<TypeBlocIp>& ABlocsIpAutorisees) {
  const Ref<IDOMNode> section = APersistance->AjouterNoeud(kSectionParametresAdministrationADistance, 1, true);
  // Without a section nothing is written and the caller is not told.
  if (!section) return;
  TXMLUtils::AjouterNoeudTexte(section, u"NOM", ANom);
  TXMLUtils::AjouterNoeudTexte(section, u"DESCRIPTIF", ADescription);
  if (ATcpActif) {
    TXMLUtils::AjouterNoeudTexte(section, u"TCPACTIF", u"true");
    TXMLUtils::AjouterNoeudTexte(section, u"ADRESSEECOUTE", AAdresseEcoute);
    TXMLUtils::AjouterNoeudCard(section, u"PORTTCP", APortTcp);
  }
  // The blocks are written whether or not TCP is on, as one element of the same name per block; an
  // empty list leaves no such element.
  for (const TypeBlocIp& bloc : ABlocsIpAutorisees)
    TXMLUtils::AjouterNoeudTexte(section, u"ADRESSESAUTORISEES", BlocVersTexte(bloc));
}

}  // namespace orv

// The XML saver of property trees, twin of the TLV saver: a tree is written as
// child elements of a node, one per property in the tree's order, named after
// the kind of the value ("Integer", "String", "Proprietes"...) with the name in
// the attribute "nom" and the value in the attribute "val" or in the element's
// text; a nested tree is an element "Proprietes" holding its own elements.
// Parameter files, print options and import formats are kept this way.
#pragma once

#include <cstdint>

#include "foundation/properties/Proprietes.h"
#include "foundation/text/XmlDom.h"

namespace orv {

ORV_EXCEPTION(EExceptionSauvegardeurXML, EExceptionSauvegardeur);

class TSauvegardeurXML : public TSauvegardeur {
  ORV_CLASSE(TSauvegardeurXML, TSauvegardeur)
public:
  // ANiveau: the levels of nested trees above the one read (a nested tree is read by a saver of its own).
  explicit TSauvegardeurXML(Ref<IDOMNode> ANode, int32_t ANiveau = 0) : FNode(std::move(ANode)), FNiveau(ANiveau) {}

  // Empties AProps and reads every child of the node; returns 0. An element
  // of another name raises "Tag de type inconnu : %s", a bad value the
  // conversion error, a tree nested deeper than kProfondeurMax levels (the
  // levels of a dotted name count) EExceptionSauvegardeurXML: written back,
  // its elements would nest deeper than the XML reader reads. What was read
  // before an error stays in AProps.
  int32_t Lire(TProprietes& AProps) override;
  // Appends the tree's elements under the node (its children stay in place).
  void Ecrire(const TProprietes* AProps) override;
  void Rewind() override {}

  static void EcrireXML(const TProprietes* AProps, const Ref<IDOMNode>& ANode);
  static int32_t LireXML(TProprietes& AProps, const Ref<IDOMNode>& ANode);

  static constexpr int32_t kProfondeurMax = 128;

private:
  Ref<IDOMNode> FNode;
  int32_t FNiveau = 0;
};

}  // namespace orv

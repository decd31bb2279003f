/*
 * Checks the exchange between EditerSddl and a security editor, with a scripted editor in place of
 * a window. The text is offered to the editor as an object it can query. If the editor calls
 * SetSecurity, the text is replaced and the result is true; otherwise the text stays as it was and
 * the result is false.
 */
#include "system/windows/EditeurSddl.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "platform/win/Sddl.h"
#include "platform/win/Systeme.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

// An editor that runs the given steps on the object instead of showing a window.
class TEditeurEssai : public TObjetInterfacable, public IEditeurSecurite {
  ORV_CLASSE(TEditeurEssai, TObjetInterfacable, IEditeurSecurite)
public:
  explicit TEditeurEssai(std::function<int(ISecurityInformation&)> AEtapes)
      : TObjetInterfacable(false), FEtapes(std::move(AEtapes)) {}
  int EditSecurity(void* AFenetre, const Ref<ISecurityInformation>& AObjet) override {
    // Kept so that a test can check which window was passed, which also proves that the editor was
    // called.
    FFenetre = AFenetre;
    return FEtapes(*AObjet);
  }
  void* FFenetre = nullptr;

private:
  std::function<int(ISecurityInformation&)> FEtapes;
};

const SI_ACCESS kDroits[] = {{nullptr, GENERIC_EXECUTE, u"Écouter", SI_ACCESS_GENERAL},
                             {nullptr, GENERIC_WRITE, u"Déléguer", SI_ACCESS_GENERAL}};

TEST(EditeurSddl, TheEditorSeesTheObjectItsRightsAndDescriptor) {
  int fenetre = 0;
  auto editeur = CreerPossede<TEditeurEssai>([](ISecurityInformation& AObjet) {
    SI_OBJECT_INFO info;
    EXPECT_EQ(AObjet.GetObjectInformation(info), 0);
    EXPECT_EQ(info.dwFlags, 0u);
    EXPECT_EQ(info.pszObjectName, u"http://+:80/x/");
    std::span<const SI_ACCESS> droits;
    // Starts at a value other than 0, so the check below shows that the call really sets it.
    uint32_t parDefaut = 7;
    EXPECT_EQ(AObjet.GetAccessRights(nullptr, 0, droits, parDefaut), 0);
    EXPECT_EQ(parDefaut, 0u);
    EXPECT_EQ(droits.size(), 2u);
    EXPECT_EQ(droits[1].pszName, u"Déléguer");
    std::span<const SI_INHERIT_TYPE> types;
    EXPECT_EQ(AObjet.GetInheritTypes(types), 0);
    EXPECT_TRUE(types.empty());
    TypeDescripteurSecurite d;
    EXPECT_EQ(AObjet.GetSecurity(DACL_SECURITY_INFORMATION, d, false), 0);
    EXPECT_EQ(EcrireSddl(d), u"O:BAD:(A;;GXGW;;;WD)");
    return 0;
  });
  String sddl = u"O:BAD:(A;;GXGW;;;WD)";
  EXPECT_FALSE(EditerSddl(*editeur, &fenetre, u"http://+:80/x/", sddl, kDroits));
  EXPECT_EQ(sddl, u"O:BAD:(A;;GXGW;;;WD)");
  EXPECT_EQ(editeur->FFenetre, &fenetre);
}

TEST(EditeurSddl, TheEditedPartsBecomeTheNewText) {
  auto editeur = CreerPossede<TEditeurEssai>([](ISecurityInformation& AObjet) {
    TypeDescripteurSecurite d;
    // The owner is parsed here, but only the DACL flag is passed to SetSecurity.
    EXPECT_EQ(LireSddl(u"O:SYD:AR(A;;GX;;;BU)", d), 0);
    return AObjet.SetSecurity(DACL_SECURITY_INFORMATION, d);
  });
  String sddl = u"O:BAD:(A;;GXGW;;;WD)";
  EXPECT_TRUE(EditerSddl(*editeur, nullptr, u"http://+:80/x/", sddl, kDroits));
  // Only the part named by the flag is written: neither the edited owner SY nor the earlier owner
  // BA appears in the new text.
  EXPECT_EQ(sddl, u"D:AR(A;;GX;;;BU)");
}

TEST(EditeurSddl, AnEditorFailureRaisesAndKeepsTheText) {
  auto editeur = CreerPossede<TEditeurEssai>([](ISecurityInformation&) { return ENOSYS; });
  String sddl = u"D:(A;;GA;;;WD)";
  // ENOSYS is 38, or 0x26. The exception must leave the caller's text untouched.
  test::AttendreException([&] { EditerSddl(*editeur, nullptr, u"x", sddl, kDroits); },
                          u"Erreur interne (EditSecurity, 0x00000026) : " + MessageErreurSysteme(ENOSYS));
  EXPECT_EQ(sddl, u"D:(A;;GA;;;WD)");
}

TEST(EditeurSddl, AnUnreadableTextIsReportedToTheEditor) {
  auto editeur = CreerPossede<TEditeurEssai>([](ISecurityInformation& AObjet) {
    TypeDescripteurSecurite d;
    // The parsing error reaches the editor as a return code, not as an exception. As nothing is
    // set afterwards, the outer call simply returns false.
    EXPECT_EQ(AObjet.GetSecurity(DACL_SECURITY_INFORMATION, d, false), EINVAL);
    return 0;
  });
  String sddl = u"D:(X;;GA;;;WD)";
  EXPECT_FALSE(EditerSddl(*editeur, nullptr, u"x", sddl, kDroits));
}

}  // namespace
}  // namespace orv

#include <gtest/gtest.h>

#include "features_support.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/ui_system.h"

namespace {

class SpecialOffer : public features_test::FeatureFixture {
 public:
  platform::ui::UiSystem ui;
};

TEST_F(SpecialOffer, ClaimingPaysAMillionAndClosingLeavesTheBalance) {
  struct Case {
    const char* button;
    double money;
  };
  for (const Case& c : {Case{"OfferClaimButton", 1040000}, Case{"OfferCloseButton", 40000}}) {
    SCOPED_TRACE(c.button);
    m->SetMoney(60000);
    EXPECT_EQ(state("Canvas/SpecialOffer"), "Hidden");
    m->SetMoney(40000);
    EXPECT_EQ(state("Canvas/SpecialOffer"), "Shown");
    frame();
    ASSERT_TRUE(ui.clickByName(scene(), c.button));
    EXPECT_EQ(m->money, c.money);
    EXPECT_EQ(settings->getString("mm"), std::to_string(static_cast<int>(c.money)));
    EXPECT_EQ(state("Canvas/SpecialOffer"), "Hidden");
    advance(5);
  }
  // Still low after closing: the next change of the balance offers it again.
  m->SetMoney(39000);
  EXPECT_EQ(state("Canvas/SpecialOffer"), "Shown");
}

TEST_F(SpecialOffer, APressWhileThePanelFadesOutIsNoSecondAnswer) {
  m->SetMoney(40000);
  frame();
  ASSERT_TRUE(ui.clickByName(scene(), "OfferClaimButton"));
  frame();
  // The panel is still on screen as it fades; its buttons must not pay again.
  ASSERT_TRUE(ui.clickByName(scene(), "OfferClaimButton"));
  EXPECT_EQ(m->money, 1040000);
  EXPECT_FALSE(m->offerOpen);
}

}  // namespace

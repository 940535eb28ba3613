/*
 * Checks the dashboard by driving a simulated bus and reading back the text of its labels. The
 * fixture wires a panel with two labels to the display, hands the tree to the runtime and lets the
 * bus settle. The tests then compare the labels with the car's own speed and status, after a step
 * where the display needs a frame to catch up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/reflection.hpp"
#include "engine/ui/text.hpp"
#include "vehicle/dashboard_display.hpp"
#include "vehicle_fixture.hpp"

namespace fw::test {
namespace {

class Dashboard : public ::testing::Test, public DrivingWorld {
 protected:
  Dashboard() {
    auto canvas = std::make_unique<GameObject>("Canvas");
    GameObject& panel = canvas->createChild("Dashboard");
    // The display sits on the canvas, not on the panel it hides, so hiding the panel leaves the
    // display's own object active.
    display = &canvas->addComponent<DashboardDisplay>();
    display->panel.reset(&panel);
    display->speedLabel.reset(&panel.createChild("Speed").addComponent<Text>());
    display->gearLabel.reset(&panel.createChild("Gear").addComponent<Text>());
    runtime.instantiate(std::move(canvas));
    settle();
  }

  std::string speedText() const { return display->speedLabel->text(); }
  std::string gearText() const { return display->gearLabel->text(); }
  bool panelShown() const { return display->panel->activeSelf(); }

  DashboardDisplay* display = nullptr;
};

TEST_F(Dashboard, ShowsTheSpeedInWholeKmhAndTheGear) {
  EXPECT_TRUE(panelShown());
  // The fixture never sets the car: the display has to find it by itself.
  EXPECT_EQ(display->car.get(), car);
  EXPECT_EQ(speedText(), "0");
  EXPECT_EQ(gearText(), "1");

  drive(1.0f);
  until([&] { return speedKmh() >= 45.0f; }, 30.0);
  step();
  EXPECT_EQ(speedText(), std::to_string(std::lround(speedKmh())));
  EXPECT_EQ(display->gear(), car->status().gear);
  EXPECT_GT(display->gear(), 2);
  EXPECT_EQ(gearText(), std::to_string(car->status().gear));
}

TEST_F(Dashboard, ShowsReverseAsRAndAnEngineOffAsN) {
  drive(0.0f, 1.0f);
  seconds(4.0);
  EXPECT_EQ(gearText(), "R");
  // Backwards still reads as a speed, not a negative number.
  EXPECT_GT(display->speedKmh(), 3.0f);
  // The car's speed is negative in reverse, so the sign is dropped before rounding: -12.4 reads
  // "12".
  EXPECT_EQ(speedText(), std::to_string(std::lround(std::fabs(speedKmh()))));

  car->killEngine();
  step();
  EXPECT_EQ(gearText(), "N");
}

TEST_F(Dashboard, DisabledItHidesThePanelAndKeepsItsLastReading) {
  drive(1.0f);
  seconds(5.0);
  const std::string reading = speedText();
  display->setEnabled(false);
  EXPECT_FALSE(panelShown());
  // The gas is still down, so the bus's speed moves on while the text must not.
  seconds(3.0);
  EXPECT_EQ(speedText(), reading);

  display->setEnabled(true);
  EXPECT_TRUE(panelShown());
  // No step comes between enabling and this check, so enabling itself must refresh the reading.
  EXPECT_EQ(speedText(), std::to_string(std::lround(speedKmh())));
}

TEST_F(Dashboard, TheReadingsAreFieldsByName) {
  drive(1.0f);
  seconds(3.0);
  Reflection r(display);
  display->reflect(r);
  ASSERT_NE(r.findField("speedKmh"), nullptr);
  ASSERT_NE(r.findField("gearText"), nullptr);
  // The field holds the speed without its sign and unrounded, unlike the label, hence the tight
  // tolerance.
  EXPECT_NEAR(toNumber(r.findField("speedKmh")->get()), std::fabs(speedKmh()), 0.01);
  EXPECT_EQ(r.findField("gearText")->get(), Value(std::to_string(car->status().gear)));
}

// Needs no bus, as gearName is static. Only -1 and 0 turn into letters here; forward gears read as
// their number.
TEST(DashboardGearName, NamesEveryGear) {
  EXPECT_EQ(DashboardDisplay::gearName(-1), "R");
  EXPECT_EQ(DashboardDisplay::gearName(0), "N");
  EXPECT_EQ(DashboardDisplay::gearName(1), "1");
  EXPECT_EQ(DashboardDisplay::gearName(6), "6");
}

}  // namespace
}  // namespace fw::test

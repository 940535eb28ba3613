/*
 * Runs the main menu's start-up, per-frame refresh, ad and link requests, and settings. Awake
 * publishes the instance and applies the stored resolution; Start resets the selection and draws
 * it through SelectCar. The volume handlers only store a value, which Update passes on to the
 * audio each frame, where it also eases the camera and rewrites the coin labels. Quality and
 * Resolution show a choice by hiding its mark, then start the same confirmation pop-up.
 */
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"

#include <optional>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/core/shown.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/media/audio_system.hpp"
#include "engine/media/render_world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/ads_controller.hpp"
#include "game/state/progress.hpp"
#include "vehicle/vehicle_settings.hpp"

namespace fareway {

// These are static because the choice must outlive the menu: TruckLoad reads mode and TimerTest
// reads levelNo straight from the class.
void MainMenuControllerOrvantaQX_Ridemark::reflectStatics(fw::Reflection& r) {
  r.field("mode", mode);
  r.field("levelNo", levelNo);
  r.field("carNumber", carNumber);
  r.field("i", i);
  r.field("SoundNo", SoundNo);
  r.field("controlNo", controlNo);
}

void MainMenuControllerOrvantaQX_Ridemark::reflect(fw::Reflection& r) {
  reflectStatics(r);
  r.field("mainMenuPanel", mainMenuPanel);
  r.field("loadingPanel", loadingPanel);
  r.field("levelSelectionPanel", levelSelectionPanel);
  r.field("CarSelecitonPanel", CarSelecitonPanel);
  r.field("settingPanel", settingPanel);
  r.field("exitPanel", exitPanel);
  r.field("ModeSelectionPanel", ModeSelectionPanel);
  r.field("Music", Music);
  r.field("BtnTapSound", BtnTapSound);
  r.field("musicVolume", musicVolume);
  r.field("AudioVolume", AudioVolume);
  r.field("popUpChanged", popUpChanged);
  r.field("car1", car1);
  r.field("car2", car2);
  r.field("car3", car3);
  r.field("car4", car4);
  r.field("left", left);
  r.field("right", right);
  r.field("Specification", Specification);
  r.field("SelectButton", SelectButton);
  r.field("BuyButton", BuyButton);
  r.field("PopUpEnough", PopUpEnough);
  r.field("PopUpSuccess", PopUpSuccess);
  r.field("CarCoins", CarCoins);
  r.field("TotalCoins", TotalCoins);
  r.field("MainCoins", MainCoins);
  r.field("myCam", myCam);
  r.field("Poses", Poses);
  r.field("LevelPanel", LevelPanel);
  r.field("Low", Low);
  r.field("Med", Med);
  r.field("High", High);
  r.field("ResolutionMarks", ResolutionMarks);
  r.field("MainCam", MainCam);
  r.field("GrarageCam", GrarageCam);
  r.field("ModeSelectionCam", ModeSelectionCam);
  r.field("levelSelectionCam", levelSelectionCam);
  r.field("loadingBar", loadingBar);
  r.field("percentLoaded", percentLoaded);
  r.field("links", links);

  using C = MainMenuControllerOrvantaQX_Ridemark;
  r.operation("updatevolume", &C::updatevolume);
  r.operation("updateAudioListner", &C::updateAudioListner);
  r.operation("Quality", &C::Quality);
  r.operation("Resolution", &C::Resolution);
  r.operation("MainMenuSelection", &C::MainMenuSelection);
  r.operation("Modeselection", &C::Modeselection);
  r.operation("LevelsSelection", &C::LevelsSelection);
  r.operation("ExitSelection", &C::ExitSelection);
  r.operation("adslink", &C::adslink);
  r.operation("SelectCar", &C::SelectCar);
  r.operation("CarNumberIncrease", &C::CarNumberIncrease);
  r.operation("CarNumberDecrease", &C::CarNumberDecrease);
  r.operation("BuyMethod", &C::BuyMethod);
  r.operation("truckSelection", &C::truckSelection);
  r.operation("load_Loading", &C::load_Loading);
  r.operation("LoadScene", &C::LoadScene);
  r.operation("LoadSceneAsync", &C::LoadSceneAsync);
}

// --- Lifecycle

void MainMenuControllerOrvantaQX_Ridemark::Awake() {
  Instance = this;
  refreshCoinLabels();
  // With nothing stored the fallback is Auto. The call also sets the marks, so the settings panel
  // agrees with the resolution in use.
  applyResolution(prefs().getInt(keys::resolution, fw::RenderWorld::kAutoResolution));
}

void MainMenuControllerOrvantaQX_Ridemark::Start() {
  requestTopBanner();
  runtime().time().setTargetFrameRate(0);
  if (Music) Music->play();
  // A level can leave the scale at something else, as TimerTest sets it to 0 when time runs out,
  // and the menu's timed pop-ups need time to run.
  runtime().time().setTimeScale(1.0);
  carNumber = 1;
  levelNo = 1;
  i = 0;
  // Must follow the reset of carNumber, which decides the specification, price and button shown.
  SelectCar();
}

void MainMenuControllerOrvantaQX_Ridemark::Update() {
  if (Music) Music->setVolume(musicVolume);
  if (auto* audio = runtime().module<fw::AudioSystem>()) audio->setListenerVolume(AudioVolume);
  easeCamera();
  // Read again each frame, so coins spent in BuyMethod show without that method touching these
  // labels.
  refreshCoinLabels();
  // Once per hold: a key still held from an earlier switch must not reopen
  // the confirmation the moment the player answers "no".
  if (input().getKeyDown("escape") && mainMenuPanel && mainMenuPanel->activeInHierarchy()) {
    // Reached only while the main panel is visible; on the other screens the key does nothing
    // here.
    setShown(mainMenuPanel, false);
    setShown(exitPanel, true);
  }
}

// Moves the camera by a fixed share of the remaining distance each frame, so it slows as it nears
// the pose: a share of 0.1 would cover 1 of 10 units, then 0.9. The rotation is not eased but
// taken from the pose at once. Bus 1 uses Poses[0].
void MainMenuControllerOrvantaQX_Ridemark::easeCamera() {
  // A selection outside the garage's buses (set from outside the menu) has no pose to ease to.
  if (carNumber < 1 || carNumber > static_cast<int>(Poses.size())) return;
  fw::GameObject* pose = Poses[carNumber - 1].get();
  fw::GameObject* cam = myCam.get();
  if (pose == nullptr || cam == nullptr) return;
  const fw::Vec3 from = cam->transform().position();
  const fw::Vec3 to = pose->transform().position();
  cam->transform().setPositionAndRotation(from + (to - from) * kCameraEasing, pose->transform().rotation());
}

void MainMenuControllerOrvantaQX_Ridemark::refreshCoinLabels() {
  const std::string text = "  " + std::to_string(prefs().getInt(keys::coins));
  if (TotalCoins) TotalCoins->setText(text);
  if (MainCoins) MainCoins->setText(text);
}

// --- Helpers

void MainMenuControllerOrvantaQX_Ridemark::tap() {
  if (BtnTapSound) BtnTapSound->play();
}

// Sets all three cameras on every call, so a caller names the full state and no earlier view stays
// on by accident. levelSelectionCam is not handled here.
void MainMenuControllerOrvantaQX_Ridemark::showCameras(bool main, bool garage, bool modeSelection) {
  setShown(MainCam, main);
  setShown(GrarageCam, garage);
  setShown(ModeSelectionCam, modeSelection);
}

// A failed open is only logged; the menu carries on.
void MainMenuControllerOrvantaQX_Ridemark::openLink(const std::string& url) {
  if (!runtime().services().openUrl(url)) log().error("could not open the web address \"" + url + "\"");
}

void MainMenuControllerOrvantaQX_Ridemark::requestTopBanner() {
  if (AdsController* ads = AdsController::Instance.get()) ads->ShowBanner_Admob(0);
}

// In the parameter order of AdFacadeRequests: index 0, not shown when loaded, with a background,
// and pausing the time scale. Without a live ads controller the request is skipped.
void MainMenuControllerOrvantaQX_Ridemark::requestLoadingInterstitial() {
  if (AdsController* ads = AdsController::Instance.get()) ads->ShowInterstitial_Loading(0, false, true, true);
}

// A number that maps to no steering mode, or a runtime without vehicle settings, leaves the
// current steering as it is.
void MainMenuControllerOrvantaQX_Ridemark::setMobileSteeringMode(int steeringMode) {
  fw::VehicleSettings* settings = fw::VehicleSettings::of(runtime());
  const std::optional<fw::SteeringMode> mode = fw::steeringModeFromNumber(steeringMode);
  if (settings != nullptr && mode) settings->mobileSteering = *mode;
}

fw::Sequence MainMenuControllerOrvantaQX_Ridemark::SuccessChanged() {
  setShown(popUpChanged, true);
  co_await fw::Wait(kPopUpSeconds);
  setShown(popUpChanged, false);
}

// --- Settings

void MainMenuControllerOrvantaQX_Ridemark::updatevolume(float volume) {
  countCall(__func__);
  musicVolume = volume;
}

// As with the music, the listener's volume changes at the next Update.
void MainMenuControllerOrvantaQX_Ridemark::updateAudioListner(float volume) {
  countCall(__func__);
  AudioVolume = volume;
}

void MainMenuControllerOrvantaQX_Ridemark::Quality(std::string value) {
  countCall(__func__);
  // Which indicator is hidden marks the choice; the choice is shown only, not applied.
  const fw::Ref<fw::GameObject>* chosen = nullptr;
  // The address of the member is kept, not the object it refers to, so the comparisons below tell
  // the three apart even if some are unassigned in the scene.
  if (value == "low") chosen = &Low;
  else if (value == "med") chosen = &Med;
  else if (value == "high") chosen = &High;
  else return;
  tap();
  // For "med" this hides Med and shows Low and High.
  setShown(Low, chosen != &Low);
  setShown(Med, chosen != &Med);
  setShown(High, chosen != &High);
  StartSequence(SuccessChanged());
}

namespace {

// The resolution choices in the order of their marks; Auto first.
constexpr int kResolutions[] = {fw::RenderWorld::kAutoResolution, 100, 75, 50};

}  // namespace

// An unknown value returns before the tap, so it is neither stored, applied nor confirmed.
void MainMenuControllerOrvantaQX_Ridemark::Resolution(std::string value) {
  int percent = 0;
  if (value == "auto")
    percent = fw::RenderWorld::kAutoResolution;
  else if (value == "100")
    percent = 100;
  else if (value == "75")
    percent = 75;
  else if (value == "50")
    percent = 50;
  else
    return;
  tap();
  // Stored so that Awake applies the same choice the next time the menu loads.
  prefs().setInt(keys::resolution, percent);
  applyResolution(percent);
  StartSequence(SuccessChanged());
}

void MainMenuControllerOrvantaQX_Ridemark::applyResolution(int percent) {
  auto* world = runtime().module<fw::RenderWorld>();
  if (world == nullptr) return;
  // A stored value the game does not offer reads as Auto.
  world->setResolution(percent);
  // Mark k stands for kResolutions[k], so the scene's list must keep that order; a shorter list is
  // allowed.
  for (std::size_t k = 0; k < ResolutionMarks.size() && k < std::size(kResolutions); ++k) {
    // Compares with what the renderer took, not with percent: a stored 60 reads back as Auto, so
    // the Auto mark is the hidden one.
    setShown(ResolutionMarks[k], kResolutions[k] != world->resolution());
  }
}

}  // namespace fareway

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/async_operation.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/sequence.hpp"
#include "game/menu/menu_links.hpp"

namespace fw {
class AudioSource;
class Image;
class Text;
}  // namespace fw

namespace fareway {

// The main menu's controller: moves the player between the menu screens,
// applies the settings, runs the garage and starts the loading of the
// gameplay scene. Its static fields are the menu selection that travels from
// the menu scene to the gameplay scene and lives for the process.
//
// The implementation is split by screen: this class's .cpp holds the
// lifecycle and settings, main_menu_controller_screens.cpp the screen
// commands, main_menu_controller_garage.cpp the garage and
// main_menu_controller_loading.cpp the loading screen.
class MainMenuControllerOrvantaQX_Ridemark : public fw::Behaviour {
  FW_COMPONENT(MainMenuControllerOrvantaQX_Ridemark)
 public:
  static inline int mode = 0;       // 1 outdoor, 2 indoor, 3 endless; 0 until first chosen
  static inline int levelNo = 0;    // 1-based level of the chosen mode
  static inline int SoundNo = 0;
  static inline int controlNo = 0;
  static inline int carNumber = 0;  // chosen bus, 1 to 4
  static inline fw::Ref<MainMenuControllerOrvantaQX_Ridemark> Instance;
  static inline int i = 0;  // bus slot stored under "SelectedTruck" by the garage's select

  // Camera easing: the share of the way to the pose covered each frame.
  static constexpr float kCameraEasing = 0.06f;
  // Seconds of scaled time the setting and purchase pop-ups stay up.
  static constexpr double kPopUpSeconds = 2.0;
  // Levels the level commands name: "Level1" to "Level15".
  static constexpr int kLastLevelCommand = 15;

  static void reflectStatics(fw::Reflection& r);
  void reflect(fw::Reflection& r) override;

  void Awake() override;
  void Start() override;
  void Update() override;

  // --- Settings and screens
  void updatevolume(float volume);
  void updateAudioListner(float volume);
  void Quality(std::string value);
  // "auto", "100", "75", "50": stored, and the 3D scene drawn at it from now on.
  void Resolution(std::string value);
  void MainMenuSelection(std::string value);
  void Modeselection(std::string value);
  void LevelsSelection(std::string value);
  void ExitSelection(std::string value);
  void adslink();

  // --- Garage
  void SelectCar();
  void CarNumberIncrease();
  void CarNumberDecrease();
  void BuyMethod();
  void truckSelection(std::string value);
  // Coins that bus costs in the garage: 0 for bus 1, which is owned from the
  // start, and for numbers that name no bus.
  static int busPrice(int bus);

  // --- Loading
  fw::Sequence load_Loading();
  void LoadScene(std::string SceneName);
  fw::Sequence LoadSceneAsync(std::string SceneName);

 private:
  // The background load in progress, if any.
  std::shared_ptr<fw::AsyncOperation> myAsync;

 public:
  fw::Ref<fw::GameObject> mainMenuPanel;
  fw::Ref<fw::GameObject> loadingPanel;
  fw::Ref<fw::GameObject> levelSelectionPanel;
  fw::Ref<fw::GameObject> CarSelecitonPanel;
  fw::Ref<fw::GameObject> settingPanel;
  fw::Ref<fw::GameObject> exitPanel;
  fw::Ref<fw::GameObject> ModeSelectionPanel;
  fw::Ref<fw::AudioSource> Music;
  fw::Ref<fw::AudioSource> BtnTapSound;

 private:
  float musicVolume = 1.0f;  // 0 to 1
  float AudioVolume = 1.0f;  // global listener volume, 0 to 1

 public:
  fw::Ref<fw::GameObject> popUpChanged;
  fw::Ref<fw::GameObject> car1;
  fw::Ref<fw::GameObject> car2;
  fw::Ref<fw::GameObject> car3;
  fw::Ref<fw::GameObject> car4;
  fw::Ref<fw::GameObject> left;
  fw::Ref<fw::GameObject> right;
  std::vector<fw::Ref<fw::GameObject>> Specification;  // one display per bus, bus n at n - 1
  fw::Ref<fw::GameObject> SelectButton;
  fw::Ref<fw::GameObject> BuyButton;
  fw::Ref<fw::GameObject> PopUpEnough;
  fw::Ref<fw::GameObject> PopUpSuccess;
  fw::Ref<fw::Text> CarCoins;  // price label; its parent is the price badge
  fw::Ref<fw::Text> TotalCoins;
  fw::Ref<fw::Text> MainCoins;
  fw::Ref<fw::GameObject> myCam;
  std::vector<fw::Ref<fw::GameObject>> Poses;       // camera pose of bus n at n - 1
  std::vector<fw::Ref<fw::GameObject>> LevelPanel;  // 0 outdoor levels, 1 indoor levels
  fw::Ref<fw::GameObject> Low;
  fw::Ref<fw::GameObject> Med;
  fw::Ref<fw::GameObject> High;
  // Dimming covers of the resolution choices Auto, 100%, 75%, 50%: the uncovered one is the choice.
  std::vector<fw::Ref<fw::GameObject>> ResolutionMarks;
  fw::Ref<fw::GameObject> MainCam;
  fw::Ref<fw::GameObject> GrarageCam;
  fw::Ref<fw::GameObject> ModeSelectionCam;
  fw::Ref<fw::GameObject> levelSelectionCam;
  fw::Ref<fw::Image> loadingBar;
  fw::Ref<fw::Text> percentLoaded;
  // Web addresses of "rateus", "more" and "policy"; from data/links.json.
  MenuLinks links;

 private:
  fw::Sequence SuccessChanged();
  fw::Sequence successLoad();
  fw::Sequence NotEnoughLoad();

  void tap();
  void applyResolution(int percent);
  void refreshCoinLabels();
  void easeCamera();
  void showCameras(bool main, bool garage, bool modeSelection);
  void openLink(const std::string& url);
  void setMobileSteeringMode(int steeringMode);
  void requestTopBanner();
  void requestLoadingInterstitial();
  void showPriceBadge(const std::string& price);
  void showOwned(bool owned);
};

}  // namespace fareway

// The loading screen of the main menu: the way into the gameplay scene.
#include "engine/core/runtime.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/menu/loading_progress.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"

namespace fareway {

namespace {
// Children of the controller's object that the level loading switches.
constexpr std::size_t kHiddenWhileLoading = 1;
constexpr std::size_t kShownWhileLoading = 6;
}  // namespace

fw::Sequence MainMenuControllerOrvantaQX_Ridemark::load_Loading() {
  countCall(__func__);
  co_await fw::Wait(0.0);
  if (fw::GameObject* hidden = gameObject().child(kHiddenWhileLoading)) hidden->setActive(false);
  if (fw::GameObject* shown = gameObject().child(kShownWhileLoading)) shown->setActive(true);
  StartSequence(LoadSceneAsync("GamePlay"));
}

void MainMenuControllerOrvantaQX_Ridemark::LoadScene(std::string SceneName) {
  countCall(__func__);
  StartSequence(LoadSceneAsync(std::move(SceneName)));
}

fw::Sequence MainMenuControllerOrvantaQX_Ridemark::LoadSceneAsync(std::string SceneName) {
  countCall(__func__);
  std::shared_ptr<fw::AsyncOperation> load = runtime().loadSceneAsync(SceneName);
  // An unknown name has already been written to the log by the runtime; the menu stays.
  if (load == nullptr) co_return;
  myAsync = load;
  while (!load->isDone()) {
    const float value = LoadingProgress::fill(load->progress());
    if (loadingBar) loadingBar->setFillAmount(value);
    if (percentLoaded) percentLoaded->setText(LoadingProgress::percentText(static_cast<double>(value) * 100.0));
    co_await fw::NextFrame();
  }
}

}  // namespace fareway

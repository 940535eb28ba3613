/*
 * Fills the script registry with the game's component classes, so that a class can be found by a
 * string. Each call pairs a type, which the compiler checks, with a name, which it does not; here
 * the name repeats the class's identifier letter for letter. The includes bring in the definitions
 * of the classes that the calls name. The calls share nothing but the registry passed in, and none
 * uses the result of another.
 */
#include "content/script_classes.hpp"

#include "content/startup_notice.hpp"
#include "engine/core/script_registry.hpp"
#include "game/ads/ad_event_controller.hpp"
#include "game/ads/admob_manager.hpp"
#include "game/ads/ads_controller.hpp"
#include "game/ads/att_permission_request.hpp"
#include "game/ads/fire_base_initializer.hpp"
#include "game/ads/firebase_analytics_handler.hpp"
#include "game/ads/load_ads.hpp"
#include "game/ads/rewarded_counter.hpp"
#include "game/endless/event_manager.hpp"
#include "game/endless/level_layout_generator.hpp"
#include "game/endless/trigger_exit.hpp"
#include "game/guide/back_on_road.hpp"
#include "game/guide/route_guide.hpp"
#include "game/guide/route_map.hpp"
#include "game/guide/stop_approach.hpp"
#include "game/guide/turn_indicator.hpp"
#include "game/level/game_play.hpp"
#include "game/level/level_seletion.hpp"
#include "game/level/light_set.hpp"
#include "game/level/moving_textures.hpp"
#include "game/level/objective.hpp"
#include "game/level/passenger_drop.hpp"
#include "game/level/passenger_pick.hpp"
#include "game/level/player_collision_control.hpp"
#include "game/level/player_fall.hpp"
#include "game/level/text_type_writter.hpp"
#include "game/level/timer_test.hpp"
#include "game/level/timer_warning.hpp"
#include "game/level/truck_load.hpp"
#include "game/menu/keep_alive.hpp"
#include "game/menu/level_lock_images.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "game/menu/scene_load.hpp"
#include "game/menu/splash_loading.hpp"
#include "game/transport/animation_control.hpp"
#include "game/transport/car_tag.hpp"
#include "game/transport/collision_detect.hpp"
#include "game/transport/endless_traffic_move.hpp"
#include "game/transport/object_rotation.hpp"
#include "game/transport/particle_auto_destruction.hpp"
#include "game/transport/traffic_data.hpp"
#include "game/transport/traffic_trigger.hpp"

namespace fareway {

// A new script class needs its header included above and a line here; without the line it still
// compiles and works as a component, but this function leaves it unknown to the registry.
void registerScriptClasses(fw::ScriptRegistry& registry) {
  registry.add<StartupNotice>("StartupNotice");
  // The controller whose cameras, poses and car1 to car4 the showroom builders fill in.
  registry.add<MainMenuControllerOrvantaQX_Ridemark>("MainMenuControllerOrvantaQX_Ridemark");
  registry.add<LevelLockImages>("LevelLockImages");
  // Lower case with an underscore, as the class itself is named; a tidier string would no longer
  // match the type.
  registry.add<splash_loading>("splash_loading");
  registry.add<SceneLoad>("SceneLoad");
  // startupLoaderScene puts this class on its KeptAcrossScenes root.
  registry.add<KeepAlive>("KeepAlive");
  registry.add<GamePlay>("GamePlay");
  // The spelling LevelSeletion is the class's own, so a lookup by name has to use it too; the same
  // goes for TextTypeWritter below.
  registry.add<LevelSeletion>("LevelSeletion");
  registry.add<TruckLoad>("TruckLoad");
  registry.add<Objective>("Objective");
  registry.add<TextTypeWritter>("TextTypeWritter");
  registry.add<PlayerCollisionControl>("PlayerCollisionControl");
  registry.add<PassengerPick>("PassengerPick");
  registry.add<PassengerDrop>("PassengerDrop");
  registry.add<AdsController>("AdsController");
  registry.add<AdmobManager>("AdmobManager");
  registry.add<FirebaseAnalyticsHandler>("FirebaseAnalyticsHandler");
  // Capital B here but not in FirebaseAnalyticsHandler above: each string follows its own class.
  registry.add<FireBaseInitializer>("FireBaseInitializer");
  registry.add<AdEventController>("AdEventController");
  registry.add<RewardedCounter>("RewardedCounter");
  registry.add<LoadAds>("LoadAds");
  registry.add<AttPermissionRequest>("AttPermissionRequest");
  registry.add<LightSet>("LightSet");
  registry.add<MovingTextures>("MovingTextures");
  registry.add<TimerTest>("TimerTest");
  registry.add<TimerWarning>("TimerWarning");
  registry.add<CollisionDetect>("CollisionDetect");
  registry.add<PlayerFall>("PlayerFall");
  registry.add<TrafficTrigger>("TrafficTrigger");
  registry.add<AnimationControl>("AnimationControl");
  registry.add<EndlessTrafficMove>("EndlessTrafficMove");
  registry.add<ObjectRotation>("ObjectRotation");
  registry.add<ParticleAutoDestruction>("ParticleAutoDestruction");
  registry.add<CarTag>("CarTag");
  registry.add<TrafficData>("TrafficData");
  registry.add<EventManager>("EventManager");
  registry.add<LevelLayoutGenerator>("LevelLayoutGenerator");
  registry.add<TriggerExit>("TriggerExit");
  registry.add<RouteGuide>("RouteGuide");
  registry.add<RouteMap>("RouteMap");
  registry.add<StopApproach>("StopApproach");
  registry.add<TurnIndicator>("TurnIndicator");
  registry.add<BackOnRoad>("BackOnRoad");
}

}  // namespace fareway

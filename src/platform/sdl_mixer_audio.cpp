/*
 * Routes the sources' sounds to mixer channels, each read through a ResamplingFeed of its own.
 * play() finds the source's channel in voices_ or takes one from freeChannel(), and start() puts
 * the feed and the carrier on it; one-shots go through start() too but stay out of voices_.
 * channels_ is indexed by mixer channel number and grows with the mixer's count. Before open(),
 * looping voices wait in pending_, which open() replays. A failed open() or a close() sets failed_
 * for good, and later play requests are dropped.
 */
#include "platform/sdl_mixer_audio.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/media/audio_clip.hpp"

namespace fw {

namespace {

constexpr int kRate = 44100;         // samples per second
constexpr int kBufferFrames = 1024;  // about 23 ms of latency

// The channel effect: the clip, read at the channel's pitch, over the silent carrier.
void SDLCALL feedChannel(int /*channel*/, void* stream, int bytes, void* feed) {
  static_cast<ResamplingFeed*>(feed)->fill(static_cast<std::int16_t*>(stream), bytes);
}

}  // namespace

SdlMixerAudio::SdlMixerAudio(std::function<void(const std::string&)> problem)
    : problem_(std::move(problem)) {}

SdlMixerAudio::~SdlMixerAudio() { close(); }

void SdlMixerAudio::close() {
  pending_.clear();
  if (!open_) {
    failed_ = true;
    return;
  }
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  // The audio thread is gone: nothing reads the feeds or the carrier any more.
  channels_.clear();
  voices_.clear();
  clips_.clear();
  Mix_FreeChunk(carrier_);
  carrier_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
  failed_ = true;
}

// Maps 0..1 onto 0..MIX_MAX_VOLUME (128), so 0.5 becomes 64; values outside the range are clamped.
int SdlMixerAudio::toMixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool SdlMixerAudio::open() {
  if (open_ || failed_) return open_;
  std::string why;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
  } else if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr,
                                 SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    // The feeds write signed 16-bit frames, the one format the device was not allowed to change.
    Uint16 format = 0;
    // The device may run at another rate or channel count than asked for, so the feeds are built
    // from the values read here.
    Mix_QuerySpec(&deviceRate_, &format, &deviceChannels_);
    // The chunk points into silence_ without copying it, so the vector must keep its storage until
    // the chunk is freed. On a stereo device it holds 1024 * 2 = 2048 samples.
    silence_.assign(static_cast<std::size_t>(kBufferFrames * std::max(deviceChannels_, 1)), 0);
    carrier_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(silence_.data()),
                                 static_cast<Uint32>(silence_.size() * sizeof(std::int16_t)));
    if (carrier_ == nullptr) {
      why = Mix_GetError();
      Mix_CloseAudio();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (!why.empty()) {
    failed_ = true;
    if (problem_) problem_("no sound: cannot open the sound device (" + why + "); the game goes on silent");
    pending_.clear();
    return false;
  }
  // Set before the replay below, or play() would put the voices back into pending_.
  open_ = true;
  channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)));
  Mix_MasterVolume(toMixerVolume(listener_));
  auto pending = std::move(pending_);
  pending_.clear();
  // The keys are plain pointers, so a source that goes away earlier has to be taken out with
  // stop().
  for (auto& [source, p] : pending) {
    if (const AudioClip* clip = p.clip.get()) play(*source, *clip, p.volume, p.pitch, true);
  }
  return true;
}

std::shared_ptr<const std::vector<float>> SdlMixerAudio::samplesFor(const AudioClip& clip) {
  auto it = clips_.find(&clip);
  if (it != clips_.end()) {
    // Entries are keyed by address, so the Ref is compared as well to tell whether this one still
    // belongs to the clip.
    if (it->second.clip.get() == &clip) return it->second.data;
    // Another clip now lives where a gone one was.
    clips_.erase(it);
  }
  if (clip.samples().empty()) return nullptr;
  // Feeds share ownership of this copy, so a playing channel does not depend on the clips_ entry
  // staying.
  Samples s{Ref<AudioClip>(const_cast<AudioClip*>(&clip)),
            std::make_shared<const std::vector<float>>(clip.samples())};
  return clips_.emplace(&clip, std::move(s)).first->second.data;
}

bool SdlMixerAudio::sounding(int channel) const {
  const Channel& c = channels_[static_cast<std::size_t>(channel)];
  // The carrier loops without end, so Mix_Playing alone would stay true after the clip is over.
  return c.feed != nullptr && !c.feed->ended() && Mix_Playing(channel) != 0;
}

void SdlMixerAudio::halt(int channel) {
  // Halting takes the channel's effect off under the mixer's lock, so the feed can go afterwards.
  Mix_HaltChannel(channel);
  Mix_UnregisterAllEffects(channel);
  channels_[static_cast<std::size_t>(channel)] = Channel{};
}

int SdlMixerAudio::freeChannel() {
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    const int ch = static_cast<int>(i);
    if (sounding(ch)) continue;
    // A source's voice that fell silent: the source gives it up.
    if (const AudioSource* owner = channels_[i].owner; owner != nullptr && !channels_[i].oneShot) {
      // The entry goes only if it still names this channel, so a voice on another channel keeps
      // its own.
      if (auto v = voices_.find(owner); v != voices_.end() && v->second == ch) voices_.erase(v);
    }
    halt(ch);
    return ch;
  }
  if (static_cast<int>(channels_.size()) >= kMostChannels) return -1;
  // Doubles the count, 16 to 32 to 64, and hands out the first new channel; at 64 busy channels a
  // new sound is dropped.
  const auto grown = std::min(static_cast<int>(channels_.size()) * 2, kMostChannels);
  const std::size_t first = channels_.size();
  channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(grown)));
  return first < channels_.size() ? static_cast<int>(first) : -1;
}

void SdlMixerAudio::start(int channel, const AudioSource& source, const AudioClip& clip, float volume,
                          float pitch, bool loop, bool oneShot) {
  // Clearing the channel first means that each failure below leaves feed null, which play() checks
  // for.
  halt(channel);
  auto samples = samplesFor(clip);
  if (samples == nullptr) return;
  Channel& c = channels_[static_cast<std::size_t>(channel)];
  c.feed = std::make_unique<ResamplingFeed>(std::move(samples), clip.sampleRate(), deviceRate_,
                                            deviceChannels_, pitch, loop);
  // The effect goes on first: a channel that starts playing keeps the effects it has.
  if (Mix_RegisterEffect(channel, feedChannel, nullptr, c.feed.get()) == 0) {
    c = Channel{};
    return;
  }
  c.owner = &source;
  c.oneShot = oneShot;
  Mix_Volume(channel, toMixerVolume(volume));
  if (Mix_PlayChannel(channel, carrier_, -1) < 0) halt(channel);
}

void SdlMixerAudio::play(const AudioSource& source, const AudioClip& clip, float volume, float pitch,
                         bool loop) {
  if (!open_) {
    if (failed_) return;
    if (loop) {
      pending_[&source] = Pending{Ref<AudioClip>(const_cast<AudioClip*>(&clip)), volume, pitch};
    } else {
      // The new clip takes the place of the waiting loop, which must not start when the device
      // opens.
      pending_.erase(&source);
    }
    return;
  }
  // Reusing the source's own channel cuts off its previous clip, while its one-shots play on.
  int ch = voiceChannel(source);
  if (ch < 0) ch = freeChannel();
  if (ch < 0) return;
  start(ch, source, clip, volume, pitch, loop, false);
  if (channels_[static_cast<std::size_t>(ch)].feed != nullptr) {
    voices_[&source] = ch;
  } else {
    voices_.erase(&source);
  }
}

void SdlMixerAudio::playOneShot(const AudioSource& source, const AudioClip& clip, float volume, float pitch) {
  if (!open_) return;
  const int ch = freeChannel();
  if (ch >= 0) start(ch, source, clip, volume, pitch, false, true);
}

void SdlMixerAudio::stop(const AudioSource& source) {
  pending_.erase(&source);
  voices_.erase(&source);
  if (!open_) return;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    // Matching by owner rather than through voices_ halts the source's one-shots too.
    if (channels_[i].owner == &source) halt(static_cast<int>(i));
  }
}

void SdlMixerAudio::setVolume(const AudioSource& source, float volume) {
  if (auto p = pending_.find(&source); p != pending_.end()) p->second.volume = volume;
  if (!open_) return;
  // The voice follows at once; one-shots keep the volume they started with.
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].owner == &source && !channels_[i].oneShot)
      Mix_Volume(static_cast<int>(i), toMixerVolume(volume));
  }
}

void SdlMixerAudio::setPitch(const AudioSource& source, float pitch) {
  if (auto p = pending_.find(&source); p != pending_.end()) p->second.pitch = pitch;
  // The voice follows from the next buffer the device asks for; one-shots keep theirs.
  if (const int ch = voiceChannel(source); ch >= 0) {
    if (ResamplingFeed* feed = channels_[static_cast<std::size_t>(ch)].feed.get()) feed->setPitch(pitch);
  }
}

void SdlMixerAudio::setListenerVolume(float volume) {
  // Kept while the device is closed as well; open() passes it to the mixer.
  listener_ = std::clamp(volume, 0.0f, 1.0f);
  if (open_) Mix_MasterVolume(toMixerVolume(listener_));
}

// A voice that has played out keeps its entry until freeChannel() reclaims the channel, so a
// result of 0 or more does not mean that it is sounding.
int SdlMixerAudio::voiceChannel(const AudioSource& source) const {
  const auto it = voices_.find(&source);
  return it != voices_.end() ? it->second : -1;
}

bool SdlMixerAudio::channelPlaying(int channel) const {
  return open_ && channel >= 0 && channel < static_cast<int>(channels_.size()) && sounding(channel);
}

float SdlMixerAudio::channelVolume(int channel) const {
  if (!open_ || channel < 0 || channel >= static_cast<int>(channels_.size())) return 0.0f;
  // Passing -1 reads the volume without changing it. It comes back in steps of 1/128: 0.3 is
  // stored as 38 and reads as about 0.297.
  return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

float SdlMixerAudio::channelPitch(int channel) const {
  if (!open_ || channel < 0 || channel >= static_cast<int>(channels_.size())) return 0.0f;
  const ResamplingFeed* feed = channels_[static_cast<std::size_t>(channel)].feed.get();
  return feed != nullptr ? feed->pitch() : 0.0f;
}

int SdlMixerAudio::oneShotsPlaying(const AudioSource& source) const {
  int n = 0;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    // A finished one-shot keeps its owner until its channel is reused, hence the check that it
    // still sounds.
    if (channels_[i].owner == &source && channels_[i].oneShot && channelPlaying(static_cast<int>(i))) ++n;
  }
  return n;
}

}  // namespace fw

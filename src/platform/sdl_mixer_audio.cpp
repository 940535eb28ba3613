#include "platform/sdl_mixer_audio.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/media/audio_clip.hpp"

namespace fw {

namespace {

constexpr int kRate = 44100;      // samples per second
constexpr int kBufferFrames = 1024;  // about 23 ms of latency

}  // namespace

SdlMixerAudio::SdlMixerAudio(std::function<void(const std::string&)> problem) : problem_(std::move(problem)) {}

SdlMixerAudio::~SdlMixerAudio() { close(); }

void SdlMixerAudio::close() {
  pending_.clear();
  if (!open_) {
    failed_ = true;
    return;
  }
  Mix_HaltChannel(-1);
  for (auto& [key, c] : clips_) Mix_FreeChunk(c.chunk);
  clips_.clear();
  channels_.clear();
  voices_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
  failed_ = true;
}

int SdlMixerAudio::toMixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool SdlMixerAudio::open() {
  if (open_ || failed_) return open_;
  std::string why;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
  } else if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
    why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (!why.empty()) {
    failed_ = true;
    if (problem_) problem_("no sound: cannot open the sound device (" + why + "); the game goes on silent");
    pending_.clear();
    return false;
  }
  open_ = true;
  channels_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), Channel{});
  Mix_MasterVolume(toMixerVolume(listener_));
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& [source, p] : pending) {
    if (const AudioClip* clip = p.clip.get()) play(*source, *clip, p.volume, true);
  }
  return true;
}

Mix_Chunk* SdlMixerAudio::chunkFor(const AudioClip& clip) {
  auto it = clips_.find(&clip);
  if (it != clips_.end()) {
    if (it->second.clip.get() == &clip) return it->second.chunk;
    // Another clip now lives where a gone one was.
    Mix_FreeChunk(it->second.chunk);
    clips_.erase(it);
  }
  if (clip.samples().empty()) return nullptr;
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.sampleRate(), format, static_cast<Uint8>(channels), rate) < 0) {
    return nullptr;
  }
  Converted c;
  c.clip.reset(const_cast<AudioClip*>(&clip));
  const auto inBytes = static_cast<int>(clip.samples().size() * sizeof(float));
  cvt.len = inBytes;
  c.bytes.resize(static_cast<std::size_t>(inBytes) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(c.bytes.data(), clip.samples().data(), static_cast<std::size_t>(inBytes));
  if (cvt.needed != 0) {
    cvt.buf = c.bytes.data();
    if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
    c.bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
  }
  c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
  if (c.chunk == nullptr) return nullptr;
  return clips_.emplace(&clip, std::move(c)).first->second.chunk;
}

int SdlMixerAudio::freeChannel() {
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    const int ch = static_cast<int>(i);
    if (Mix_Playing(ch) != 0) continue;
    // A source's voice that fell silent: the source gives it up.
    if (const AudioSource* owner = channels_[i].owner; owner != nullptr && !channels_[i].oneShot) {
      if (auto v = voices_.find(owner); v != voices_.end() && v->second == ch) voices_.erase(v);
    }
    channels_[i] = Channel{};
    return ch;
  }
  if (static_cast<int>(channels_.size()) >= kMostChannels) return -1;
  const auto grown = std::min(static_cast<int>(channels_.size()) * 2, kMostChannels);
  const std::size_t first = channels_.size();
  channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(grown)), Channel{});
  return first < channels_.size() ? static_cast<int>(first) : -1;
}

void SdlMixerAudio::play(const AudioSource& source, const AudioClip& clip, float volume, bool loop) {
  if (!open_) {
    if (failed_) return;
    if (loop) {
      pending_[&source] = Pending{Ref<AudioClip>(const_cast<AudioClip*>(&clip)), volume};
    } else {
      pending_.erase(&source);
    }
    return;
  }
  Mix_Chunk* chunk = chunkFor(clip);
  int ch = voiceChannel(source);
  if (ch < 0) ch = freeChannel();
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  if (chunk == nullptr) return;
  channels_[static_cast<std::size_t>(ch)] = Channel{&source, false};
  voices_[&source] = ch;
  Mix_Volume(ch, toMixerVolume(volume));
  Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
}

void SdlMixerAudio::playOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
  if (!open_) return;
  Mix_Chunk* chunk = chunkFor(clip);
  if (chunk == nullptr) return;
  const int ch = freeChannel();
  if (ch < 0) return;
  channels_[static_cast<std::size_t>(ch)] = Channel{&source, true};
  Mix_Volume(ch, toMixerVolume(volume));
  Mix_PlayChannel(ch, chunk, 0);
}

void SdlMixerAudio::stop(const AudioSource& source) {
  pending_.erase(&source);
  voices_.erase(&source);
  if (!open_) return;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].owner != &source) continue;
    Mix_HaltChannel(static_cast<int>(i));
    channels_[i] = Channel{};
  }
}

void SdlMixerAudio::setVolume(const AudioSource& source, float volume) {
  if (auto p = pending_.find(&source); p != pending_.end()) p->second.volume = volume;
  if (!open_) return;
  // The voice follows at once; one-shots keep the volume they started with.
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].owner == &source && !channels_[i].oneShot) Mix_Volume(static_cast<int>(i), toMixerVolume(volume));
  }
}

void SdlMixerAudio::setListenerVolume(float volume) {
  listener_ = std::clamp(volume, 0.0f, 1.0f);
  if (open_) Mix_MasterVolume(toMixerVolume(listener_));
}

int SdlMixerAudio::voiceChannel(const AudioSource& source) const {
  const auto it = voices_.find(&source);
  return it != voices_.end() ? it->second : -1;
}

bool SdlMixerAudio::channelPlaying(int channel) const {
  return open_ && channel >= 0 && channel < static_cast<int>(channels_.size()) && Mix_Playing(channel) != 0;
}

float SdlMixerAudio::channelVolume(int channel) const {
  if (!open_ || channel < 0 || channel >= static_cast<int>(channels_.size())) return 0.0f;
  return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

int SdlMixerAudio::oneShotsPlaying(const AudioSource& source) const {
  int n = 0;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].owner == &source && channels_[i].oneShot && channelPlaying(static_cast<int>(i))) ++n;
  }
  return n;
}

}  // namespace fw

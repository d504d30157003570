#include "desktop/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>

namespace desktop {

namespace {

// With no sound card, ALSA prints a dozen "ALSA lib ... error" lines to
// standard error while OpenAL probes it; the outcome is reported once through
// status() instead. ALSA is quietened through its error hook, looked up at
// run time (OpenAL loads ALSA itself, if it is there at all).
#ifndef __EMSCRIPTEN__
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

void quietenProbing() {
#ifdef __EMSCRIPTEN__
  // The browser's OpenAL is Web Audio: no ALSA to quieten.
#else
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  static void* alsa = dlopen("libasound.so.2", RTLD_LAZY);  // kept loaded, as OpenAL keeps it
  if (alsa == nullptr) return;
  auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(quietAlsaError);
#endif
}

}  // namespace

AudioDevice::AudioDevice() {
  quietenProbing();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) {
    status_ = "No sound device (OpenAL could not open one): the game runs silently.";
    return;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    status_ = "No sound device (OpenAL could not start a context): the game runs silently.";
    return;
  }
  device_ = device;
  context_ = context;
  const ALCchar* name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
  if (name == nullptr) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  status_ = std::string("Sound: ") + (name != nullptr ? name : "OpenAL device");
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

AudioDevice::~AudioDevice() {
  if (context_ != nullptr) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
  }
  if (device_ != nullptr) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void AudioDevice::setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
  if (!available()) return;
  alListener3f(AL_POSITION, position.x, position.y, position.z);
  const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioDevice::setMasterVolume(float volume) {
  if (!available()) return;
  alListenerf(AL_GAIN, std::max(volume, 0.0f));
}

}  // namespace desktop

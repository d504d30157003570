#pragma once

#include <glm/vec3.hpp>

#include <string>

namespace desktop {

// The OpenAL Soft output device and its context. A machine with no sound
// device is not an error: available() is false, everything else does
// nothing, and status() says so once for the caller to log. Tests choose the
// output with ALSOFT_DRIVERS=null or ALSOFT_CONF (the wave-file writer).
// One device per process; destroy sources and clips first.
class AudioDevice {
public:
  AudioDevice();  // the system's default output
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool available() const { return context_ != nullptr; }
  // "Sound: <device name>" or "No sound device (<reason>): the game runs silently."
  const std::string& status() const { return status_; }

  // The listener (the camera's ears): world position, facing and up direction.
  // OpenAL's axes are right-handed (x right, y up, facing -z by default): a
  // left-handed scene (facing +z) negates z of every position and direction.
  void setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);
  void setMasterVolume(float volume);  // 0..1 and above, default 1

private:
  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  std::string status_;
};

}  // namespace desktop

#pragma once

#include <glm/vec3.hpp>

namespace desktop {

class AudioClip;
class AudioDevice;

// An OpenAL source playing one clip. With no sound device it keeps its
// settings and never plays (playing() is false). Destroy before its device.
class AudioSource {
public:
  explicit AudioSource(const AudioDevice& device);
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  void setClip(const AudioClip* clip);  // stops first; none = silence. The clip must outlive its use here.
  void play();                          // from the start (restarts when already playing)
  void stop();
  void pause();
  bool playing() const;                 // true while sound comes out (false when silent)

  void setLoop(bool loop);              // default false
  void setPitch(float pitch);           // speed and pitch factor, default 1; kept within 0.01..10
  void setVolume(float volume);         // gain, default 1; negative = 0
  void setSpatial(bool spatial);        // false (default): beside the listener; true: at position()
  void setPosition(const glm::vec3& position);  // world units

  bool loop() const { return loop_; }
  float pitch() const { return pitch_; }
  float volume() const { return volume_; }
  const AudioClip* clip() const { return clip_; }

private:
  unsigned source_ = 0;  // OpenAL name; 0 when silent
  const AudioClip* clip_ = nullptr;
  bool loop_ = false;
  float pitch_ = 1.0f;
  float volume_ = 1.0f;
};

}  // namespace desktop

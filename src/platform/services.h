#pragma once

#include <string>

namespace platform {

class SettingsStore;
class Random;
class SoundService;
class Resources;
class HttpClient;
class Input;
class TextMetrics;
class SceneManager;
class TriggerLog;
class ImagePicker;
class Calendar;
class AdServices;
struct FrameTime;

// Asks the program to end after the current frame (the lobby's back key).
class AppControl {
 public:
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  bool quitRequested_ = false;
};

// Everything a component may reach outside its scene. The Engine owns the objects; this is
// only the set of references to them.
struct Services {
  SettingsStore& settings;
  // Draws that decide what a spin or a feature pays; a simulator replays them from the seed.
  Random& random;
  // Draws that only change how things look (effects, backgrounds, strip cells that scroll
  // by), apart, so that neither the frame rate nor an effect moves the outcome draws.
  Random& cosmeticRandom;
  SoundService& sound;
  Resources& resources;
  HttpClient& http;
  Input& input;
  TriggerLog& triggers;
  const TextMetrics& text;
  SceneManager& scenes;
  const FrameTime& time;
  AppControl& app;
  ImagePicker& picker;
  Calendar& calendar;  // the local date the game sees
  AdServices& ads;
  std::string deviceId;
  // The game server's base address, ending in "/" ("http://127.0.0.1:41234/"); empty when
  // the game plays offline, and then nothing is sent.
  std::string serverBase;
};

}  // namespace platform
